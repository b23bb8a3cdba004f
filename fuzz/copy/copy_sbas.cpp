// SBAS copy: every header item and message record to the SBAS writer input as it is read, as
// examples/rnxcopy does; comments and receivers after the first record become in-body records.

#include "IRnxWriterInputSbas.h"
#include "fuzz_copy.h"
#include "fuzz_oracle_kinds.h"

namespace {

class CSbasCopier : public IRnxReaderOutputSbas {
public:
    IRnxWriterInputSbas* pWriter = nullptr;
    CFuzzCalls* pCalls = nullptr;
    virtual ~CSbasCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Go(pWriter->SetRinexVersionType(r));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(pWriter->SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(pWriter->AddComment(r)); }
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override
    {
        return Go(pWriter->SetRecIndexTypeVers(r));
    }
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override
    {
        return Record(pWriter->WriteRecord(r));
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    // Header items and records, noted for the oracle.
    eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, true, eResult, pCall);
    }
    eRNX_READSTATUS Record(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        return FuzzCopyGo(*pCalls, false, eResult, pCall);
    }
};

class CSbasCopyDriver : public CFuzzCopyDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        if (!roWriter.CreateInputSbas(pInput) || pInput == nullptr)
            return false;
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder);
        if (uSettings & 4)
            oCalls.File(pInput->OpenFile("copy.rnx"));
        pRecording.reset(new readback::CRecordingInputSbas(*pInput, oAccepted));
        oCopier.pWriter = pRecording.get();
        oCopier.pCalls = &oCalls;
        return true;
    }

    void Connect(IRnxReader& roReader, uint32_t uOptions, uint32_t uOptions2) override
    {
        oAccepted.SetReaderOptions(uOptions, uOptions2);
        roReader.SetOutputSbas(&oCopier);
    }

    void ExpectReport(uint32_t uCode, uint32_t uLabel) override
    {
        oAccepted.ExpectReport(uCode, uLabel, "reading the source gave it");
    }

    void Release() override
    {
        // Does nothing when no input is held, so it can be called again.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override { FuzzCheckFiles<FuzzSbasKind>(rsFolder, oAccepted, oCalls, "copy"); }

private:
    IRnxWriterInputSbas* pInput = nullptr;
    readback::CExpectedSbas oAccepted;
    std::unique_ptr<readback::CRecordingInputSbas> pRecording;
    CSbasCopier oCopier;
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    // Each copy file defines this same function, so a program can link only one of them.
    return std::unique_ptr<CFuzzCopyDriver>(new CSbasCopyDriver());
}

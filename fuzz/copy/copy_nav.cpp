// Navigation copy: every header item and message to the navigation writer input as it is read, as
// examples/rnxcopy does; a template or a mixed writer, as the settings choose.

#include "IRnxWriterInputNav.h"
#include "fuzz_copy.h"
#include "fuzz_oracle_kinds.h"

namespace {

class CNavCopier : public IRnxReaderOutputNav {
public:
    IRnxWriterInputNav* pWriter = nullptr;
    CFuzzCalls* pCalls = nullptr;
    virtual ~CNavCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        if (!(r.fVersion >= 3.0f && r.fVersion <= 3.04f) || r.uFileType != eRNX_FILETYPE_NAV || r.uSatSystem < 1 ||
            r.uSatSystem > 8)
            pCalls->bUnchecked = true;
        return Go(pWriter->SetRinexVersionType(r));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(pWriter->SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(pWriter->AddComment(r, 0)); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { return Go(pWriter->SetIonosphericCorr(r)); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { return Go(pWriter->SetTimeSystemCorr(r)); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Go(pWriter->SetLeapSeconds(r)); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        return r < 0 ? eRNX_READ_CONTINUE : Go(pWriter->SetLeapSecondsValue(static_cast<uint32_t>(r), 0));
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Record(pWriter->WriteGpsEphemeris(r)); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { return Record(pWriter->WriteGlonassEphemeris(r)); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { return Record(pWriter->WriteGalileoEphemeris(r)); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { return Record(pWriter->WriteBeidouEphemeris(r)); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Record(pWriter->WriteQzssEphemeris(r)); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { return Record(pWriter->WriteIrnssEphemeris(r)); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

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

class CNavCopyDriver : public CFuzzCopyDriver {
public:
    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        // The template makes the file of each system read (and a mixed one for a mixed header).
        const uint32_t uMask = uSettings & 1 ? 1u << eRNX_SYS_MIXED : 1u;
        if (!roWriter.CreateInputNav(pInput, uMask) || pInput == nullptr)
            return false;
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder, 0);
        if (uSettings & 4)
            oCalls.File(pInput->OpenFile("copy.rnx"));
        // A template's files and the mixed one carry systems of their own, whatever the source's.
        oCalls.bSystemPerFile = true;
        pRecording.reset(new readback::CRecordingInputNav(*pInput, oAccepted));
        oCopier.pWriter = pRecording.get();
        oCopier.pCalls = &oCalls;
        return true;
    }

    void Connect(IRnxReader& roReader, uint32_t uOptions, uint32_t uOptions2) override
    {
        oAccepted.SetReaderOptions(uOptions, uOptions2);
        roReader.SetOutputNav(&oCopier);
    }

    void ExpectReport(uint32_t uCode, uint32_t uLabel) override
    {
        oAccepted.ExpectReport(uCode, uLabel, "reading the source gave it");
    }

    void Release() override
    {
        // Clearing the pointer afterwards makes a second call do nothing, and a call after a
        // failed Create is harmless when no input was set.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    void Check(const std::string& rsFolder) override { FuzzCheckFiles<FuzzNavKind>(rsFolder, oAccepted, oCalls, "copy"); }

private:
    IRnxWriterInputNav* pInput = nullptr;
    readback::CExpectedNav oAccepted;
    std::unique_ptr<readback::CRecordingInputNav> pRecording;
    CNavCopier oCopier;
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    return std::unique_ptr<CFuzzCopyDriver>(new CNavCopyDriver());
}

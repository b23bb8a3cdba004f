// SBAS copy: every header item and message record to the SBAS writer input as it is read, as
// examples/rnxcopy does; comments and receivers after the first record become in-body records.

#include "IRnxWriterInputSbas.h"
#include "fuzz_copy.h"

namespace {

// Sends SBAS records and header items from the reader directly into a writer input. The driver
// sets the input up from two settings bytes and lends the copier pointers to it and to the
// driver's counter and flag. Reading then drives everything: each callback makes its writer call,
// and only a file write error stops the reader. Create must succeed before the reader runs, and
// Release follows once reading is over.
class CSbasCopier : public IRnxReaderOutputSbas {
public:
    IRnxWriterInputSbas* pWriter = nullptr;
    uint64_t* puRecords = nullptr;
    bool* pbOutsideReadable = nullptr;
    virtual ~CSbasCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        // The version has to match exactly, not lie in a range as for observation and navigation
        // files: 2.10 with system 1 passes, 2.11 or system 0 sets the flag.
        if (r.fVersion != 2.10f || r.uFileType != eRNX_FILETYPE_SBAS || r.uSatSystem < 1 || r.uSatSystem > 8)
            *pbOutsideReadable = true;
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
        // Counts the records offered to the writer, including any it refuses.
        ++*puRecords;
        return Go(pWriter->WriteRecord(r));
    }
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER&) override { return eRNX_READ_CONTINUE; }

private:
    // A file that cannot be written ends the copy; other refusals have been reported already.
    static eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        FuzzTrace(pCall, eResult);
        return eResult == eRNX_E_FILE_WRITE_ERROR ? eRNX_READ_STOP : eRNX_READ_CONTINUE;
    }
};

class CSbasCopyDriver : public CFuzzCopyDriver {
public:
    uint32_t FileType() const override { return eRNX_FILETYPE_SBAS; }

    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        // No settings byte is consumed when the creation fails.
        if (!roWriter.CreateInputSbas(pInput) || pInput == nullptr)
            return false;
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        // Only the bits 2 and 4 of the settings are used here; 6 selects long names and also opens
        // the fixed file name.
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        // A period byte of 6 gives unit 1 with count 1, and 12 gives a single file.
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder);
        if (uSettings & 4)
            pInput->OpenFile("copy.rnx");
        oCopier.pWriter = pInput;
        oCopier.puRecords = &uRecordsWritten;
        oCopier.pbOutsideReadable = &bHostVersionOutsideReadable;
        return true;
    }

    void Connect(IRnxReader& roReader) override { roReader.SetOutputSbas(&oCopier); }

    void Release() override
    {
        // Does nothing when no input is held, so it can be called again.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    uint64_t RecordsRead(const CFuzzLog& roLog) const override { return roLog.uSbasRecords; }

private:
    IRnxWriterInputSbas* pInput = nullptr;
    CSbasCopier oCopier;
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    // Each copy file defines this same function, so a program can link only one of them.
    return std::unique_ptr<CFuzzCopyDriver>(new CSbasCopyDriver());
}

// Navigation copy: every header item and message to the navigation writer input as it is read, as
// examples/rnxcopy does; a template or a mixed writer, as the settings choose.

#include "IRnxWriterInputNav.h"
#include "fuzz_copy.h"

namespace {

// Passes what a reader delivers from a navigation file straight on to a writer input, without
// storing it. The driver creates and configures the input in Create, hands the copier pointers to
// it and to its own counters, and Connect registers the copier with the reader. Each callback then
// makes one writer call and turns its result into continue or stop. Create has to succeed before
// reading starts, since the copier uses its pointers unchecked, and Release belongs after reading
// has ended.
class CNavCopier : public IRnxReaderOutputNav {
public:
    IRnxWriterInputNav* pWriter = nullptr;
    uint64_t* puRecords = nullptr;
    uint64_t uPerMessage = 1;   // files a message reaches
    bool* pbOutsideReadable = nullptr;
    virtual ~CNavCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        // The negated range also catches a NaN version, which fails both comparisons. The flag is
        // only ever set, so one unreadable header marks the whole copy: 3.04 with system 1 leaves
        // it alone, 2.11 sets it.
        if (!(r.fVersion >= 3.0f && r.fVersion <= 3.04f) || r.uFileType != eRNX_FILETYPE_NAV || r.uSatSystem < 1 ||
            r.uSatSystem > 8)
            *pbOutsideReadable = true;
        return Go(pWriter->SetRinexVersionType(r));
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Go(pWriter->SetPgmRunByDate(r)); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(pWriter->AddComment(r, 0)); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { return Go(pWriter->SetIonosphericCorr(r)); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { return Go(pWriter->SetTimeSystemCorr(r)); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Go(pWriter->SetLeapSeconds(r)); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        // A negative value is left out because the cast would wrap it: -1 would become 4294967295.
        return r < 0 ? eRNX_READ_CONTINUE : Go(pWriter->SetLeapSecondsValue(static_cast<uint32_t>(r), 0));
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { return Message(pWriter->WriteGpsEphemeris(r)); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { return Message(pWriter->WriteGlonassEphemeris(r)); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { return Message(pWriter->WriteGalileoEphemeris(r)); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { return Message(pWriter->WriteBeidouEphemeris(r)); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { return Message(pWriter->WriteQzssEphemeris(r)); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { return Message(pWriter->WriteIrnssEphemeris(r)); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

private:
    // The default argument is evaluated where Message is called, so pCall names the callback, such
    // as OnGpsRecord. It is handed on to Go, as the trace would otherwise show Message. The count
    // rises whatever the writer answered.
    eRNX_READSTATUS Message(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        *puRecords += uPerMessage;
        return Go(eResult, pCall);
    }
    // A file that cannot be written ends the copy; other refusals have been reported already.
    static eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pCall = __builtin_FUNCTION())
    {
        FuzzTrace(pCall, eResult);
        return eResult == eRNX_E_FILE_WRITE_ERROR ? eRNX_READ_STOP : eRNX_READ_CONTINUE;
    }
};

class CNavCopyDriver : public CFuzzCopyDriver {
public:
    uint32_t FileType() const override { return eRNX_FILETYPE_NAV; }

    bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) override
    {
        // Both bytes are taken before the input exists because the first one decides the mask.
        const uint8_t uSettings = roIn.U8();
        const uint8_t uPeriod = roIn.U8();
        // The template makes the file of each system read (and a mixed one for a mixed header).
        const uint32_t uMask = uSettings & 1 ? 1u << eRNX_SYS_MIXED : 1u;
        if (!roWriter.CreateInputNav(pInput, uMask) || pInput == nullptr)
            return false;
        pInput->SetOptions(uSettings & 2 ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        // Multiples of 4 give a single file; other values give a unit of 1 to 3 and a count of 0
        // to 63. For example, 7 gives unit 2 and count 1.
        pInput->SetFilePeriod(uPeriod % 4 == 0 ? eRNX_FILEPERIOD_SINGLE : 1 + uPeriod % 3, static_cast<uint16_t>(uPeriod / 4));
        pInput->SetOutputDirectory(rsFolder, 0);
        if (uSettings & 4)
            pInput->OpenFile("copy.rnx");
        oCopier.pWriter = pInput;
        oCopier.puRecords = &uRecordsWritten;
        // Keeps the expected total in step with the mask: ten messages count as 20 with the
        // template and as 10 with the mixed writer.
        oCopier.uPerMessage = uMask == 1u ? 2 : 1;
        oCopier.pbOutsideReadable = &bHostVersionOutsideReadable;
        return true;
    }

    void Connect(IRnxReader& roReader) override { roReader.SetOutputNav(&oCopier); }

    void Release() override
    {
        // Clearing the pointer afterwards makes a second call do nothing, and a call after a
        // failed Create is harmless when no input was set.
        if (pInput)
            pInput->Release();
        pInput = nullptr;
    }

    uint64_t RecordsRead(const CFuzzLog& roLog) const override { return roLog.uNavRecords; }

private:
    IRnxWriterInputNav* pInput = nullptr;
    CNavCopier oCopier;
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    return std::unique_ptr<CFuzzCopyDriver>(new CNavCopyDriver());
}

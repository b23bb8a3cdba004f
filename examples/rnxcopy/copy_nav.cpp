// rnxcopy for navigation files: every header item and message the reader delivers goes to the
// navigation writer input of the file's system (or its mixed writer); every refusal of the writer is
// printed with its code and what was refused.

#include <cstdio>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputNav.h"
#include "KvoRinex.h"

namespace {

class CNavCopier : public IRnxReaderOutputNav {
public:
    explicit CNavCopier(IRnxWriterInputNav& roWriter) : oWriter(roWriter) {}
    virtual ~CNavCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Go(oWriter.SetRinexVersionType(r), "RINEX VERSION / TYPE");
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return Go(oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE");
    }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Go(oWriter.AddComment(r, 0), "COMMENT"); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override
    {
        return Go(oWriter.SetIonosphericCorr(r), "IONOSPHERIC CORR");
    }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        return Go(oWriter.SetTimeSystemCorr(r), "TIME SYSTEM CORR");
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return Go(oWriter.SetLeapSeconds(r), "LEAP SECONDS");
    }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message(oWriter.WriteGpsEphemeris(r), "GPS message", r.uSatellite);
    }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override
    {
        return Message(oWriter.WriteGlonassEphemeris(r), "GLONASS message", r.uSatellite);
    }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override
    {
        return Message(oWriter.WriteGalileoEphemeris(r), "Galileo message", r.uSatellite);
    }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override
    {
        return Message(oWriter.WriteBeidouEphemeris(r), "BeiDou message", r.uSatellite);
    }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message(oWriter.WriteQzssEphemeris(r), "QZSS message", r.uSatellite);
    }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override
    {
        return Message(oWriter.WriteIrnssEphemeris(r), "NavIC/IRNSS message", r.uSatellite);
    }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

    unsigned long uMessages = 0;
    unsigned long uRefused = 0;
    bool bWriteFailed = false;

private:
    eRNX_READSTATUS Message(eRNX_ERROR eResult, const char* pWhat, unsigned uSatellite)
    {
        ++uMessages;
        std::string sWhat = pWhat;
        sWhat += " of satellite " + std::to_string(uSatellite);
        return Go(eResult, sWhat.c_str());
    }
    // A file that cannot be written ends the copy; every other refusal is told and the copy goes on.
    eRNX_READSTATUS Go(eRNX_ERROR eResult, const char* pWhat)
    {
        if (eResult == eRNX_S_OK)
            return eRNX_READ_CONTINUE;
        ++uRefused;
        std::fprintf(stderr, "refused %s: code %u\n", pWhat, static_cast<unsigned>(eResult));
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }

    IRnxWriterInputNav& oWriter;
};

class CNavListener : public IRnxErrorListener {
public:
    virtual ~CNavListener() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        std::fprintf(stderr, "%s: error %u\n", rsName.c_str(), static_cast<unsigned>(reCode));
        ++uErrors;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        std::fprintf(stderr, "%s:%u: code %u (label %u)\n", roInfo.sFileName.c_str(),
                     static_cast<unsigned>(roInfo.uLineNumber), static_cast<unsigned>(roInfo.uCode),
                     static_cast<unsigned>(roInfo.uLabel));
        return eRNX_S_OK;
    }
    unsigned long uErrors = 0;
};

} // namespace

// Copies a navigation file into one file of its own system (a mixed one for a mixed file).
int CopyNavigationFile(const std::string& rsInput, const RNX_RINEXVERSIONTYPE2& roType, const std::string& rsFolder,
                       const std::string& rsName, const std::string& rsOutput)
{
    CNavListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    // The input's version decides which systems may be written; the file's own version comes later.
    if (roType.uVersionCode >= eRNX_VERSION_301 && roType.uVersionCode <= eRNX_VERSION_304)
        pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(roType.uVersionCode));
    IRnxWriterInputNav* pInput = nullptr;
    const uint32_t uSystem = roType.uSatSystem >= 1 && roType.uSatSystem <= 8 ? roType.uSatSystem : 8u;
    pWriter->CreateInputNav(pInput, 1u << uSystem);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(rsFolder, 0);
    pInput->OpenFile(rsName);

    CNavCopier oCopier(*pInput);
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputNav(&oCopier);
    pReader->SetInputFiles({rsInput});
    const eRNX_ERROR eRead = pReader->Convert();
    ReleaseRnxReader(pReader);

    const eRNX_ERROR eFlush = pInput->Flush();
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    std::printf("%s -> %s: %lu messages, %lu refused\n", rsInput.c_str(), rsOutput.c_str(), oCopier.uMessages,
                oCopier.uRefused);
    return eRead == eRNX_S_OK && eFlush == eRNX_S_OK && !oCopier.bWriteFailed && oListener.uErrors == 0 ? 0 : 1;
}

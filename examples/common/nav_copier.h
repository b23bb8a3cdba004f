#ifndef KVORINEX_EXAMPLES_NAV_COPIER_H
#define KVORINEX_EXAMPLES_NAV_COPIER_H

// Copies a navigation file from the reader to the writer: every header item and message the reader
// delivers goes to the navigation writer input (a given version number is written instead of the
// input's). Refusals are kept in the tally.

#include <string>

#include "IRnxReader.h"
#include "IRnxWriterInputNav.h"
#include "copy_tally.h"

class CNavCopier : public IRnxReaderOutputNav, public CCopyTally {
public:
    CNavCopier(IRnxWriterInputNav& roWriter, float fVersionNumber) : oWriter(roWriter), fVersion(fVersionNumber) {}
    virtual ~CNavCopier() = default;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        RNX_RINEXVERSIONTYPE oVersionType = r;
        if (fVersion > 0.0f)
            oVersionType.fVersion = fVersion;
        return TakeItem("SetRinexVersionType", oWriter.SetRinexVersionType(oVersionType), "RINEX VERSION / TYPE");
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override
    {
        return TakeItem("SetPgmRunByDate", oWriter.SetPgmRunByDate(r), "PGM / RUN BY / DATE");
    }
    eRNX_READSTATUS OnComment(const std::string& r) override
    {
        return TakeItem("AddComment", oWriter.AddComment(r, 0), "COMMENT");
    }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override
    {
        return TakeItem("SetIonosphericCorr", oWriter.SetIonosphericCorr(r), "IONOSPHERIC CORR");
    }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        return TakeItem("SetTimeSystemCorr", oWriter.SetTimeSystemCorr(r), "TIME SYSTEM CORR");
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override
    {
        return TakeItem("SetLeapSeconds", oWriter.SetLeapSeconds(r), "LEAP SECONDS");
    }
    // Comes first for every LEAP SECONDS line; OnLeapSeconds follows when the line gives more.
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        if (r < 0)
            return eRNX_READ_CONTINUE;
        return TakeItem("SetLeapSecondsValue", oWriter.SetLeapSecondsValue(static_cast<uint32_t>(r), 0),
                        "LEAP SECONDS");
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message("WriteGpsEphemeris", oWriter.WriteGpsEphemeris(r), 'G', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override
    {
        return Message("WriteGlonassEphemeris", oWriter.WriteGlonassEphemeris(r), 'R', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override
    {
        return Message("WriteGalileoEphemeris", oWriter.WriteGalileoEphemeris(r), 'E', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override
    {
        return Message("WriteBeidouEphemeris", oWriter.WriteBeidouEphemeris(r), 'C', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message("WriteQzssEphemeris", oWriter.WriteQzssEphemeris(r), 'J', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override
    {
        return Message("WriteIrnssEphemeris", oWriter.WriteIrnssEphemeris(r), 'I', r.uSatellite, r.oToc);
    }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

private:
    eRNX_READSTATUS Message(const char* pCall, eRNX_ERROR eResult, char cSystem, unsigned uSatellite,
                            const RNX_DATETIME& roToc)
    {
        ++uRecords;
        return Take(pCall, eResult, [&] {
            return std::string("message of ") + cSystem + (uSatellite < 10 ? "0" : "") + std::to_string(uSatellite) +
                   " at " + rnxexample::EpochText(roToc);
        });
    }

    IRnxWriterInputNav& oWriter;
    float fVersion;
};

#endif

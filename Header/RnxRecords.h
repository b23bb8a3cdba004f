#ifndef KVORINEX_RNXRECORDS_H
#define KVORINEX_RNXRECORDS_H

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RnxErrors.h"
#include "RnxKeywords.h"

// Calendar date and time of day in a named time system.
// All date and time fields zero means "unset", whatever the time system.
struct RNX_DATETIME {
    uint32_t uTimeSystem = 0;   // eRNX_TIMESYSTEM, 0 = not given
    uint16_t uYear = 0;
    uint8_t uMonth = 0;
    uint8_t uDay = 0;
    uint8_t uHour = 0;
    uint8_t uMinute = 0;
    double dSeconds = 0.0;

    // Years 1980-2100, real calendar days, hour up to 24, minute below 60, seconds in [0, 60).
    // A NaN seconds value is invalid.
    bool IsValid() const
    {
        if (uYear < 1980 || uYear > 2100 || uMonth < 1 || uMonth > 12 || uDay < 1)
            return false;
        static const uint8_t auDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        uint32_t uLength = auDays[uMonth - 1];
        if (uMonth == 2 && ((uYear % 4 == 0 && uYear % 100 != 0) || uYear % 400 == 0))
            uLength = 29;
        if (uDay > uLength || uHour > 24 || uMinute >= 60)
            return false;
        return dSeconds >= 0.0 && dSeconds < 60.0; // false for NaN
    }

    bool IsUnset() const
    {
        return uYear == 0 && uMonth == 0 && uDay == 0 && uHour == 0 && uMinute == 0 && dSeconds == 0.0;
    }
};

// RINEX VERSION / TYPE as readers parse it and writers take it.
struct RNX_RINEXVERSIONTYPE {
    float fVersion = 0.0f;       // as written (2.1, 3.04, ...); 0.0 = not given
    uint32_t uFileType = 0;      // eRNX_FILETYPE
    uint32_t uSatSystem = 0;     // eRNX_SATSYSTEM, 0 = none
};

// The identification result of IdentifyFile / IdentifyDataSource.
struct RNX_RINEXVERSIONTYPE2 {
    uint32_t uVersionCode = 0;   // eRNX_RINEXVERSION
    uint32_t uFileType = 0;      // eRNX_FILETYPE
    uint32_t uSatSystem = 0;     // eRNX_SATSYSTEM
};

// PGM / RUN BY / DATE. The time system of the date is its zone (UTC, LCL, or the system named).
struct RNX_PGMRUNBYDATE {
    std::string sProgram;
    std::string sRunBy;
    RNX_DATETIME oDate;
};

// LEAP SECONDS. Nothing given: 0, 0, -1, -1, 0xFFFF, 0xFF (see RnxLeapSecondsNotGiven).
struct RNX_LEAPSECONDS {
    uint32_t uTimeSystem = 0;      // system the values were last prepared for; 0 = not set
    uint32_t uLineTimeSystem = 0;  // time-system field of the line: BDT for "BDS", 0 for blank
    int32_t iCurrent = 0;          // -1 = not given (0 counts as not given as well)
    int32_t iFuture = 0;           // -1 = not given
    uint16_t uWeek = 0;            // 0xFFFF = not given
    uint8_t uDay = 0;              // 0xFF = not given
};

// A leap-seconds record in which nothing is given.
inline RNX_LEAPSECONDS RnxLeapSecondsNotGiven()
{
    RNX_LEAPSECONDS oLeap;
    oLeap.iCurrent = -1;
    oLeap.iFuture = -1;
    oLeap.uWeek = 0xFFFF;
    oLeap.uDay = 0xFF;
    return oLeap;
}

// SENSOR MOD/TYPE/ACC.
struct RNX_SENSOR {
    std::string sModel;
    std::string sType;
    double dAccuracy = 0.0;        // NaN = not given
    uint32_t uObsType = 0;         // eRNX_METOBSTYPE or eRNX_AUXOBSTYPE
};

// SENSOR POS XYZ/H.
struct RNX_SENSORPOS {
    uint32_t uCoordKind = 0;       // eRNX_COORDKIND; readers store 1 (X, Y, Z)
    double dX = 0.0;
    double dY = 0.0;
    double dZ = 0.0;
    double dH = 0.0;               // NaN = not given
    uint32_t uObsType = 0;
};

// Header of a meteorological or auxiliary-data file.
struct RNX_METAUXHEADER {
    std::string sSourceName;
    RNX_RINEXVERSIONTYPE oVersionType;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::vector<uint32_t> vObsTypes;          // order of the values in every data record
    std::vector<RNX_SENSOR> vSensors;
    std::string sMarkerName;
    std::string sMarkerNumber;
    std::vector<RNX_SENSORPOS> vSensorPositions;
    RNX_DATETIME oFirstEpoch;
    RNX_DATETIME oLastEpoch;
    uint32_t uNrOfRecords = 0;

    RNX_METAUXHEADER() = default;
    ~RNX_METAUXHEADER() = default;
    RNX_METAUXHEADER(const RNX_METAUXHEADER&) = default;
    RNX_METAUXHEADER(RNX_METAUXHEADER&&) = default;
    RNX_METAUXHEADER& operator=(const RNX_METAUXHEADER&) = default;
    RNX_METAUXHEADER& operator=(RNX_METAUXHEADER&&) = default;
};

// One data record of a meteorological or auxiliary file: (observation type, value) in column order,
// value NaN when blank or missing.
struct RNX_METAUXDATA {
    RNX_DATETIME oEpoch;
    std::vector<std::pair<uint32_t, double>> vValues;
};

// REC INDEX/TYPE/VERS of an SBAS broadcast file.
struct RNX_RECINDEXTYPEVERS {
    uint8_t uReceiverIndex = 0;
    std::string sReceiverType;
    std::string sReceiverVersion;
};

// Header of an SBAS broadcast file.
struct RNX_SBASHEADER {
    std::string sSourceName;
    RNX_RINEXVERSIONTYPE oVersionType;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::vector<RNX_RECINDEXTYPEVERS> vReceivers;   // at most one entry per receiver index
    RNX_DATETIME oFirstEpoch;
    RNX_DATETIME oLastEpoch;
    uint32_t uNrOfRecords = 0;
};

// One SBAS broadcast message.
struct RNX_SBASRECORD {
    uint16_t uSatelliteNumber = 0;
    RNX_DATETIME oEpoch;              // transmission time; readers set GPS time
    uint32_t uBand = 0;               // eRNX_SBASBAND
    uint8_t uMessageLength = 0;       // bytes announced by the record
    uint8_t uReceiverChannel = 0;
    uint32_t uSource = 0;             // eRNX_SBASSOURCE
    uint8_t uMessageType = 0;         // 0-63
    std::vector<uint8_t> vMessage;    // bytes in transmission order
};

// Where an indexed header's data lie in its source.
struct RNX_DATALOCATION {
    uint64_t uPosition = 0;      // source position right after the first epoch line of the stretch
    uint32_t uLineNumber = 0;    // line number of that epoch line
    std::string sText;           // that epoch line itself
    uint64_t uEnd = 0;           // source position right after the latest epoch line read while indexing
};

// A meteorological or auxiliary header with the location of its data.
struct RNX_METAUXHEADERENTRY {
    RNX_METAUXHEADER oHeader;
    RNX_DATALOCATION oLocation;
};

static_assert(sizeof(RNX_RINEXVERSIONTYPE) == 12, "RNX_RINEXVERSIONTYPE layout");
static_assert(sizeof(RNX_RINEXVERSIONTYPE2) == 12, "RNX_RINEXVERSIONTYPE2 layout");
static_assert(sizeof(RNX_LEAPSECONDS) == 20, "RNX_LEAPSECONDS layout");

#endif

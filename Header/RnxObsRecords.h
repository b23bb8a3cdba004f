#ifndef KVORINEX_RNXOBSRECORDS_H
#define KVORINEX_RNXOBSRECORDS_H

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "RnxRecords.h"

// One RINEX 3 observation code; all zero = blank, or all codes where a key allows it.
struct RNX_OBSCODE {
    uint32_t uType = 0;        // eRNX_OBSTYPE
    uint32_t uBand = 0;        // eRNX_OBSBAND (band digit plus one)
    uint32_t uAttribute = 0;   // eRNX_OBSATTRIBUTE

    bool operator==(const RNX_OBSCODE& roOther) const
    {
        return uType == roOther.uType && uBand == roOther.uBand && uAttribute == roOther.uAttribute;
    }
    bool operator!=(const RNX_OBSCODE& roOther) const { return !(*this == roOther); }
};

// A signal or a set of signals.
// Ordered by system; then, when the codes differ, band, attribute, type; then satellite.
struct RNX_OBSKEY {
    int32_t iSystem = 0;       // eRNX_SATSYSTEM
    uint8_t uSatellite = 0;    // 0 = all satellites; SBAS stored as 120-158
    RNX_OBSCODE oCode;         // all zero = all codes

    bool operator<(const RNX_OBSKEY& roOther) const
    {
        if (iSystem != roOther.iSystem)
            return iSystem < roOther.iSystem;
        if (oCode != roOther.oCode) {
            if (oCode.uBand != roOther.oCode.uBand)
                return static_cast<int32_t>(oCode.uBand) < static_cast<int32_t>(roOther.oCode.uBand);
            if (oCode.uAttribute != roOther.oCode.uAttribute)
                return static_cast<int32_t>(oCode.uAttribute) < static_cast<int32_t>(roOther.oCode.uAttribute);
            return static_cast<int32_t>(oCode.uType) < static_cast<int32_t>(roOther.oCode.uType);
        }
        return uSatellite < roOther.uSatellite;
    }
    bool operator==(const RNX_OBSKEY& roOther) const
    {
        return iSystem == roOther.iSystem && uSatellite == roOther.uSatellite && oCode == roOther.oCode;
    }
};

// One system's SYS / # / OBS TYPES entry.
struct RNX_SYSOBSTYPES {
    uint32_t uSystem = 0;                  // eRNX_SATSYSTEM
    std::vector<RNX_OBSCODE> vCodes;       // order of the data columns
};

// Frame of a three-component header item.
enum eRNX_COORDKIND : uint32_t {
    eRNX_COORD_NONE = 0,
    eRNX_COORD_XYZ = 1,
    eRNX_COORD_DELTA_XYZ = 2,
    eRNX_COORD_NEU = 3,
    eRNX_COORD_HEN = 4,        // held as north, east, height
    eRNX_COORD_UNIT_XYZ = 5,
    eRNX_COORD_UNIT_NEU = 6
};

// Three-component records: kind, then three components (0.0 when blank).
struct RNX_APPROXPOSITION {
    uint32_t uKind = 0;        // eRNX_COORDKIND; 1 once given, 0 = no position
    double dC1 = 0.0;
    double dC2 = 0.0;
    double dC3 = 0.0;
};

struct RNX_ANTENNADELTA {
    uint32_t uKind = 0;        // eRNX_COORD_HEN or eRNX_COORD_DELTA_XYZ
    double dC1 = 0.0;
    double dC2 = 0.0;
    double dC3 = 0.0;
};

struct RNX_ANTENNAXYZ {
    uint32_t uKind = 0;        // boresight/zero direction: 5 or 6; centre of mass: 1 or 3
    double dC1 = 0.0;
    double dC2 = 0.0;
    double dC3 = 0.0;
};

// One ANTENNA: PHASECENTER line.
struct RNX_ANTPHASECENTER {
    uint32_t uSystem = 0;
    RNX_OBSCODE oCode;
    RNX_ANTENNAXYZ oOffset;    // kind 1 or 3: north/X, east/Y, up/Z
};

// One SYS / DCBS APPLIED or SYS / PCVS APPLIED entry.
struct RNX_CORRAPPLIED {
    uint32_t uSystem = 0;
    std::string sProgram;
    std::string sSource;
};

// One SYS / SCALE FACTOR entry; the factor (1, 10, 100, 1000) travels beside it.
struct RNX_SCALEFACTOR {
    uint32_t uSystem = 0;
    std::vector<RNX_OBSCODE> vCodes;       // empty = every code of the system
};

// One SYS / PHASE SHIFT entry; the correction (cycles, NaN when blank) travels beside it.
struct RNX_PHASESHIFT {
    uint32_t uSystem = 0;
    RNX_OBSCODE oCode;
    std::vector<uint8_t> vSatellites;      // empty = all satellites of the system
};

// One GLONASS SLOT / FRQ # pair.
struct RNX_GLOSLOTFRQ {
    uint8_t uSlot = 0;                     // 1-24
    int8_t iFrequencyNumber = 0;           // -7 to +13
};

// GLONASS COD/PHS/BIS: biases in metres, NaN for a code the line does not give.
struct RNX_GLOCODPHSBIS {
    double dC1C = 0.0;
    double dC1P = 0.0;
    double dC2C = 0.0;
    double dC2P = 0.0;
};

struct RNX_OBSCOUNT {
    RNX_OBSCODE oCode;
    int32_t iCount = 0;
};

// One PRN / # OF OBS entry: the k-th count belongs to the k-th code of the system's types.
struct RNX_PRNOBSCOUNT {
    uint32_t uSystem = 0;
    uint8_t uSatellite = 0;
    std::vector<RNX_OBSCOUNT> vCounts;
};

// The part of an observation header that reader and writer share.
struct RNX_OBSHEADERBASE {
    std::string sSourceName;
    RNX_RINEXVERSIONTYPE oVersionType;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    std::string sObserver;
    std::string sAgency;
    std::string sReceiverNumber;
    std::string sReceiverType;
    std::string sReceiverVersion;
    std::string sAntennaNumber;
    std::string sAntennaType;
    RNX_ANTENNADELTA oAntennaDelta;
    RNX_ANTPHASECENTER oAntennaPhaseCenter;                      // the last one read
    std::map<RNX_OBSKEY, RNX_ANTENNAXYZ> mAntennaPhaseCenters;   // key: system and code, satellite 0
    RNX_ANTENNAXYZ oAntennaBoresight;
    double dAntennaZeroDirAzimuth = 0.0;                         // degrees
    RNX_ANTENNAXYZ oAntennaZeroDirXyz;
    RNX_ANTENNAXYZ oCenterOfMass;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    uint32_t uSignalStrengthUnit = 0;                            // eRNX_SIGNALSTRENGTHUNIT
    double dInterval = 0.0;                                      // seconds
    uint8_t uRcvClockOffsAppl = 0;                               // 1 = applied
    RNX_CORRAPPLIED oDcbsApplied;                                // the last one read
    std::vector<RNX_CORRAPPLIED> vDcbsApplied;
    RNX_CORRAPPLIED oPcvsApplied;
    std::vector<RNX_CORRAPPLIED> vPcvsApplied;
    uint8_t uPhaseShiftsPresent = 0;
    int32_t iLeapSeconds = 0;                                    // current count of LEAP SECONDS
    uint8_t uNrOfSatellites = 0;
    std::vector<RNX_PRNOBSCOUNT> vObsCounts;
};

namespace rnx_detail {
inline int CompareEpochForOrder(const RNX_DATETIME& a, const RNX_DATETIME& b)
{
    if (a.uTimeSystem != b.uTimeSystem)
        return static_cast<int32_t>(a.uTimeSystem) < static_cast<int32_t>(b.uTimeSystem) ? -1 : 1;
    if (a.uYear != b.uYear) return a.uYear < b.uYear ? -1 : 1;
    if (a.uMonth != b.uMonth) return a.uMonth < b.uMonth ? -1 : 1;
    if (a.uDay != b.uDay) return a.uDay < b.uDay ? -1 : 1;
    if (a.uHour != b.uHour) return a.uHour < b.uHour ? -1 : 1;
    if (a.uMinute != b.uMinute) return a.uMinute < b.uMinute ? -1 : 1;
    if (a.dSeconds < b.dSeconds) return -1;
    if (b.dSeconds < a.dSeconds) return 1;
    return 0;
}
} // namespace rnx_detail

// A whole observation header; ordered for the station index by first epoch, last epoch, then names.
struct RNX_OBSHEADER : RNX_OBSHEADERBASE {
    std::string sMarkerName;
    std::string sMarkerNumber;
    uint32_t uMarkerType = 0;              // eRNX_MARKERTYPE
    std::string sMarkerTypeText;           // writer's text for types it does not know
    RNX_APPROXPOSITION oApproxPosition;
    RNX_DATETIME oFirstEpoch;
    RNX_DATETIME oLastEpoch;
    uint8_t uKinematic = 0;
    uint32_t uNrOfEpochs = 0;

    bool operator<(const RNX_OBSHEADER& roOther) const
    {
        int iCmp = rnx_detail::CompareEpochForOrder(oFirstEpoch, roOther.oFirstEpoch);
        if (iCmp != 0) return iCmp < 0;
        iCmp = rnx_detail::CompareEpochForOrder(oLastEpoch, roOther.oLastEpoch);
        if (iCmp != 0) return iCmp < 0;
        const std::string* apMine[] = {&sMarkerName, &sMarkerNumber, &sSourceName, &sAntennaType,
                                       &sAntennaNumber, &sReceiverType, &sReceiverNumber,
                                       &sReceiverVersion, &sObserver, &sAgency};
        const std::string* apTheirs[] = {&roOther.sMarkerName, &roOther.sMarkerNumber, &roOther.sSourceName,
                                         &roOther.sAntennaType, &roOther.sAntennaNumber, &roOther.sReceiverType,
                                         &roOther.sReceiverNumber, &roOther.sReceiverVersion,
                                         &roOther.sObserver, &roOther.sAgency};
        for (size_t i = 0; i < sizeof(apMine) / sizeof(apMine[0]); ++i) {
            iCmp = apMine[i]->compare(*apTheirs[i]);
            if (iCmp != 0) return iCmp < 0;
        }
        return false;
    }
};

// One observation.
struct RNX_OBSVALUE {
    RNX_OBSCODE oCode;
    double dValue = 0.0;
    uint8_t uLLI = 0;          // loss of lock indicator 0-9 (0 also when blank)
    uint8_t uSSI = 0;          // signal strength indicator 0-9 (0 also when blank)
};

// The observations of one satellite in one epoch.
struct RNX_SATOBS {
    uint32_t uSystem = 0;
    uint8_t uSatellite = 0;    // SBAS 120-158
    std::vector<RNX_OBSVALUE> vValues;
};

// Bits of RNX_OBSEPOCH::uBits.
enum eRNX_EPOCHBITS : uint32_t {
    eRNX_EPOCH_CLOCK_OFFSET_GIVEN = 1,     // the epoch line gives a receiver clock offset
    eRNX_EPOCH_CLOCK_OFFSET_APPLIED = 2,   // that offset is applied to time and values
    eRNX_EPOCH_SSU_GIVEN = 4,              // signal strength unit given
    eRNX_EPOCH_PHASE_SHIFTS = 8,           // the header has SYS / PHASE SHIFT entries
    eRNX_EPOCH_PHASE_NOT_CORRECTED = 16    // such shifts exist and the values are not corrected
};

// One epoch of observations (flags 1 and 2).
struct RNX_OBSEPOCH {
    RNX_DATETIME oEpoch;
    uint32_t uFlag = 0;                    // eRNX_EPOCHFLAG
    uint32_t uBits = 0;                    // eRNX_EPOCHBITS
    uint32_t uSignalStrengthUnit = 0;      // eRNX_SIGNALSTRENGTHUNIT
    double dRcvClockOffset = 0.0;          // seconds, 0.0 when not given
    std::vector<RNX_SATOBS> vSatellites;
};

// Cycle-slip entry of one satellite in an event epoch.
struct RNX_CYCLESLIP {
    uint32_t uSystem = 0;
    uint8_t uSatellite = 0;
    std::vector<std::pair<RNX_OBSCODE, double>> vPhases;
};

// An epoch with any other flag (3 to 7).
struct RNX_OBSEVENT {
    RNX_DATETIME oEpoch;                   // all zero when the epoch line gives no time
    uint32_t uFlag = 0;                    // eRNX_EPOCHFLAG
    std::vector<RNX_CYCLESLIP> vSatellites;  // only for flag 7
};

static_assert(sizeof(RNX_OBSCODE) == 12, "RNX_OBSCODE layout");

#endif

/*
 * Holds the contents of a RINEX navigation file as plain value records: header corrections, one
 * message type per orbit model, and RNX_NAVFILE, which gathers them. The message structs do no
 * checking or conversion; their fields run in the order of the broadcast orbit lines. GPS and QZSS
 * share one struct, while GLONASS carries a position and velocity state instead of orbital
 * elements. Most fields start at zero, which for many of them is also a legal value, so only
 * fields with a marker of their own can show that nothing was given.
 */
#ifndef KVORINEX_RNXNAVRECORDS_H
#define KVORINEX_RNXNAVRECORDS_H

#include <cstdint>
#include <string>
#include <vector>

#include "RnxRecords.h"

// Time tag of an ionospheric correction; all ones = not given.
struct RNX_WEEKTIME {
    // Zero is a legal week and a legal time, hence all ones as the marker.
    uint16_t uWeek = 0xFFFF;
    uint32_t uMilliseconds = 0xFFFFFFFFu;

    // Both parts must be present; a week without a time counts as not given. Ranges are not
    // checked, so 700000000 ms passes although a week has 604800000.
    bool IsValid() const { return uWeek != 0xFFFF && uMilliseconds != 0xFFFFFFFFu; }
};

// One IONOSPHERIC CORR line.
struct RNX_IONOCORR {
    // As the largest uint32_t it sorts behind the known satellites of the same type.
    static constexpr uint32_t UnknownSatId = 0xFFFFFFFFu;

    uint32_t uType = 0;                        // eRNX_IONOCORRTYPE
    uint32_t uTransmittingSatId = UnknownSatId;
    RNX_WEEKTIME transmissionTime;
    // Empty until filled, so check the size before indexing; the count depends on uType.
    std::vector<double> vCoefficients;         // GAL: ai0-ai2; A types: alpha0-3; B types: beta0-3

    // Orders by type, then satellite: type 2 of satellite 9 comes before type 3 of satellite 1.
    // Time and coefficients do not take part, so two lines that differ only there are equivalent,
    // and a set or map keyed by this order would keep just one.
    bool operator<(const RNX_IONOCORR& roOther) const
    {
        if (uType != roOther.uType)
            return uType < roOther.uType;
        return uTransmittingSatId < roOther.uTransmittingSatId;
    }
};

// One TIME SYSTEM CORR line.
struct RNX_TIMESYSCORR {
    uint32_t uType = 0;            // eRNX_TIMESYSCORRTYPE
    // The correction in seconds is dA0 + dA1 * (t - T). With dA1 = 1e-14, one day after T adds
    // 86400 * 1e-14 = 8.64e-10 s.
    double dA0 = 0.0;
    double dA1 = 0.0;
    uint32_t uRefTime = 0;         // T, seconds into the reference week
    uint16_t uRefWeek = 0;         // W
    uint32_t uSbasProvider = 0;    // eRNX_SBASPROVIDER
    uint8_t uSbasSatellite = 0;    // number written after the letter S; 0 = none
    int32_t iUtcId = 0;
};

// One GPS or QZSS broadcast message.
struct RNX_GPSEPHEMERIS {
    // The only field that tells the two systems apart; it starts as none and must be set by
    // whoever fills the record.
    uint32_t uSystem = 0;          // eRNX_SYS_GPS or eRNX_SYS_QZSS
    uint8_t uSatellite = 0;
    RNX_DATETIME oToc;
    double dClockBias = 0.0;
    double dClockDrift = 0.0;
    double dClockDriftRate = 0.0;
    uint16_t uIODE = 0;
    double dCrs = 0.0;
    double dDeltaN = 0.0;
    double dM0 = 0.0;
    double dCuc = 0.0;
    double dE = 0.0;
    double dCus = 0.0;
    // Square root of the semi-major axis in metres: 5153.6 squared gives about 26560 km.
    double dSqrtA = 0.0;
    // Seconds into the week, meaningful only together with uWeek.
    double dToe = 0.0;
    double dCic = 0.0;
    double dOmega0 = 0.0;
    double dCis = 0.0;
    double dI0 = 0.0;
    double dCrc = 0.0;
    double dOmega = 0.0;
    double dOmegaDot = 0.0;
    double dIdot = 0.0;
    uint8_t uCodesOnL2 = 0;
    uint16_t uWeek = 0;
    uint8_t uL2PDataFlag = 0;
    float fSvAccuracy = 0.0f;
    uint8_t uSvHealth = 0;
    double dTgd = 0.0;
    // For GPS its low 8 bits normally equal uIODE, which ties clock and orbit data together.
    uint16_t uIODC = 0;
    double dTransmissionTime = 0.0;
    // Test for 0xFF before calculating, or it counts as 255 hours.
    uint8_t uFitInterval = 0;      // hours; 0 = not known; 0xFF = not given
    double dSpare1 = 0.0;
    double dSpare2 = 0.0;
};

// One GLONASS broadcast message.
struct RNX_GLOEPHEMERIS {
    uint32_t uSystem = 0;          // eRNX_SYS_GLONASS
    uint8_t uSatellite = 0;        // slot number
    RNX_DATETIME oToc;             // UTC
    // Stored with the sign already turned, so it is added like the clock bias of the other
    // systems.
    double dClockBias = 0.0;       // -TauN
    double dRelFreqBias = 0.0;     // +GammaN
    double dMessageFrameTime = 0.0;
    // Position, velocity and acceleration are in km, km/s and km/s², not metres.
    double dX = 0.0;
    double dXVelocity = 0.0;
    double dXAcceleration = 0.0;
    uint8_t uHealth = 0;
    double dY = 0.0;
    double dYVelocity = 0.0;
    double dYAcceleration = 0.0;
    // Signed channel number k: the L1 carrier is 1602 + k * 0.5625 MHz, so k = -7 gives 1598.0625
    // MHz.
    int8_t iFrequencyNumber = 0;
    double dZ = 0.0;
    double dZVelocity = 0.0;
    double dZAcceleration = 0.0;
    uint16_t uAgeOfOperation = 0;
};

// One Galileo broadcast message.
struct RNX_GALEPHEMERIS {
    uint32_t uSystem = 0;          // eRNX_SYS_GALILEO
    uint8_t uSatellite = 0;
    RNX_DATETIME oToc;
    double dClockBias = 0.0;
    double dClockDrift = 0.0;
    double dClockDriftRate = 0.0;
    uint16_t uIODnav = 0;
    double dCrs = 0.0;
    double dDeltaN = 0.0;
    double dM0 = 0.0;
    double dCuc = 0.0;
    double dE = 0.0;
    double dCus = 0.0;
    double dSqrtA = 0.0;
    double dToe = 0.0;
    double dCic = 0.0;
    double dOmega0 = 0.0;
    double dCis = 0.0;
    double dI0 = 0.0;
    double dCrc = 0.0;
    double dOmega = 0.0;
    double dOmegaDot = 0.0;
    double dIdot = 0.0;
    // A bit mask, to be tested bit by bit rather than compared as a number.
    uint16_t uDataSources = 0;
    uint16_t uWeek = 0;
    double dSpare1 = 0.0;
    double dSISA = 0.0;
    // Galileo health packs several signals into nine bits, too many for the uint8_t used for GPS.
    uint16_t uSvHealth = 0;
    double dBgdE5aE1 = 0.0;
    double dBgdE5bE1 = 0.0;
    double dTransmissionTime = 0.0;
    double dSpare2 = 0.0;
    double dSpare3 = 0.0;
    double dSpare4 = 0.0;
};

// One BeiDou broadcast message.
struct RNX_BDSEPHEMERIS {
    uint32_t uSystem = 0;          // eRNX_SYS_BEIDOU
    uint8_t uSatellite = 0;
    RNX_DATETIME oToc;             // BDT
    double dClockBias = 0.0;
    double dClockDrift = 0.0;
    double dClockDriftRate = 0.0;
    uint16_t uAODE = 0;
    double dCrs = 0.0;
    double dDeltaN = 0.0;
    double dM0 = 0.0;
    double dCuc = 0.0;
    double dE = 0.0;
    double dCus = 0.0;
    double dSqrtA = 0.0;
    double dToe = 0.0;
    double dCic = 0.0;
    double dOmega0 = 0.0;
    double dCis = 0.0;
    double dI0 = 0.0;
    double dCrc = 0.0;
    double dOmega = 0.0;
    double dOmegaDot = 0.0;
    double dIdot = 0.0;
    double dSpare1 = 0.0;
    // Counted in BDT, whose week 0 is GPS week 1356: week 800 here is GPS week 2156.
    uint16_t uWeek = 0;
    double dSpare2 = 0.0;
    double dSvAccuracy = 0.0;
    uint16_t uSatH1 = 0;
    double dTgd1 = 0.0;
    double dTgd2 = 0.0;
    double dTransmissionTime = 0.0;
    double dAODC = 0.0;
    double dSpare3 = 0.0;
    double dSpare4 = 0.0;
};

// One NavIC/IRNSS broadcast message.
struct RNX_IRNEPHEMERIS {
    uint32_t uSystem = 0;          // eRNX_SYS_IRNSS
    uint8_t uSatellite = 0;
    RNX_DATETIME oToc;
    double dClockBias = 0.0;
    double dClockDrift = 0.0;
    double dClockDriftRate = 0.0;
    // One issue number covers both ephemeris and clock, where GPS has uIODE and uIODC.
    uint16_t uIODEC = 0;
    double dCrs = 0.0;
    double dDeltaN = 0.0;
    double dM0 = 0.0;
    double dCuc = 0.0;
    double dE = 0.0;
    double dCus = 0.0;
    double dSqrtA = 0.0;
    double dToe = 0.0;
    double dCic = 0.0;
    double dOmega0 = 0.0;
    double dCis = 0.0;
    double dI0 = 0.0;
    double dCrc = 0.0;
    double dOmega = 0.0;
    double dOmegaDot = 0.0;
    double dIdot = 0.0;
    uint16_t uWeek = 0;
    double dSpare1 = 0.0;
    double dSpare2 = 0.0;
    float fUserRangeAccuracy = 0.0f;
    uint8_t uHealth = 0;
    double dTgd = 0.0;
    double dSpare3 = 0.0;
    double dTransmissionTime = 0.0;
    double dSpare4 = 0.0;
    double dSpare5 = 0.0;
    double dSpare6 = 0.0;
};

// A whole navigation file.
struct RNX_NAVFILE {
    std::string sSourceName;
    RNX_RINEXVERSIONTYPE oVersionType;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;
    // A plain vector: neither order nor uniqueness is enforced, although the entries can be sorted
    // with their operator<.
    std::vector<RNX_IONOCORR> vIonoCorr;
    std::vector<RNX_TIMESYSCORR> vTimeSysCorr;
    RNX_LEAPSECONDS oLeapSeconds;
    // Messages are split by system, so their sequence across systems in a file is not kept.
    std::vector<RNX_GPSEPHEMERIS> vGps;
    std::vector<RNX_GLOEPHEMERIS> vGlonass;
    std::vector<RNX_GALEPHEMERIS> vGalileo;
    std::vector<RNX_BDSEPHEMERIS> vBeidou;
    std::vector<RNX_GPSEPHEMERIS> vQzss;
    std::vector<RNX_IRNEPHEMERIS> vIrnss;

    // Sets the leap seconds explicitly to not given, so that a file without that line can be told
    // from one that states a value; the other members keep their own defaults.
    RNX_NAVFILE() : oLeapSeconds(RnxLeapSecondsNotGiven()) {}
};

#endif

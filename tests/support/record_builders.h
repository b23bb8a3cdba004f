#ifndef KVORINEX_TESTS_RECORD_BUILDERS_H
#define KVORINEX_TESTS_RECORD_BUILDERS_H

// Records built as a host builds them: times, observation codes, type lists and keys.

#include <cstdint>
#include <string>
#include <vector>

#include "RnxInterfaces.h"

inline RNX_DATETIME MakeEpoch(uint32_t uSystem, uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour = 0,
                              uint8_t uMinute = 0, double dSeconds = 0.0)
{
    RNX_DATETIME oEpoch;
    oEpoch.uTimeSystem = uSystem;
    oEpoch.uYear = uYear;
    oEpoch.uMonth = uMonth;
    oEpoch.uDay = uDay;
    oEpoch.uHour = uHour;
    oEpoch.uMinute = uMinute;
    oEpoch.dSeconds = dSeconds;
    return oEpoch;
}

inline RNX_DATETIME GpsEpoch(uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour = 0, uint8_t uMinute = 0,
                             double dSeconds = 0.0)
{
    return MakeEpoch(eRNX_TIME_GPS, uYear, uMonth, uDay, uHour, uMinute, dSeconds);
}

inline RNX_OBSCODE MakeCode(uint32_t uType, uint32_t uBand, uint32_t uAttribute)
{
    RNX_OBSCODE oCode;
    oCode.uType = uType;
    oCode.uBand = uBand;
    oCode.uAttribute = uAttribute;
    return oCode;
}

// "C1C" -> code: the tests' own reading of the three characters, independent of the library's. A
// shorter text ("L1", RINEX 2 style) or a blank leaves the rest of the code blank.
inline RNX_OBSCODE MakeCode(const char* pText)
{
    static const std::string sTypes = " CLDSIX";
    static const std::string sAttributes = " PCDYMNABIQSLXWZE";
    const std::string sText = std::string(pText) + "   ";
    const uint32_t uBand = sText[1] >= '0' && sText[1] <= '9' ? static_cast<uint32_t>(sText[1] - '0') + 1 : 0;
    return MakeCode(static_cast<uint32_t>(sTypes.find(sText[0])), uBand,
                    static_cast<uint32_t>(sAttributes.find(sText[2])));
}

inline std::vector<RNX_OBSCODE> MakeCodes(const std::vector<const char*>& rvTexts)
{
    std::vector<RNX_OBSCODE> vCodes;
    for (const char* pText : rvTexts)
        vCodes.push_back(MakeCode(pText));
    return vCodes;
}

inline RNX_SYSOBSTYPES MakeTypes(uint32_t uSystem, const std::vector<const char*>& rvTexts)
{
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = uSystem;
    oTypes.vCodes = MakeCodes(rvTexts);
    return oTypes;
}

inline RNX_OBSKEY MakeKey(int32_t iSystem, uint8_t uSatellite, const RNX_OBSCODE& roCode = RNX_OBSCODE())
{
    RNX_OBSKEY oKey;
    oKey.iSystem = iSystem;
    oKey.uSatellite = uSatellite;
    oKey.oCode = roCode;
    return oKey;
}

// A null text gives the key of all codes.
inline RNX_OBSKEY MakeKey(int32_t iSystem, uint8_t uSatellite, const char* pCode)
{
    return MakeKey(iSystem, uSatellite, pCode != nullptr ? MakeCode(pCode) : RNX_OBSCODE());
}

// A version type as a host gives it to a writer (uSystem 0: none).
inline RNX_RINEXVERSIONTYPE VersionType(float fVersion, uint32_t uFileType, uint32_t uSystem)
{
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = fVersion;
    oVersionType.uFileType = uFileType;
    oVersionType.uSatSystem = uSystem;
    return oVersionType;
}

// A SYS / PHASE SHIFT entry of one system and code; no satellites: all of the system.
inline RNX_PHASESHIFT MakePhaseShift(uint32_t uSystem, const char* pCode, const std::vector<uint8_t>& rvSatellites = {})
{
    RNX_PHASESHIFT oShift;
    oShift.uSystem = uSystem;
    oShift.oCode = MakeCode(pCode);
    oShift.vSatellites = rvSatellites;
    return oShift;
}

#endif

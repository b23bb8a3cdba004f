#ifndef KVORINEX_RNXOBSCODES_H
#define KVORINEX_RNXOBSCODES_H

// Observation codes and signal keys: their builders and the check against the code tables.

#include <cstdint>

#include "RnxObsRecords.h"
#include "RnxTables.h"

inline RNX_OBSCODE RnxMakeObsCode(uint32_t uType, uint32_t uBand, uint32_t uAttribute)
{
    RNX_OBSCODE oCode;
    oCode.uType = uType;
    oCode.uBand = uBand;
    oCode.uAttribute = uAttribute;
    return oCode;
}

// Satellite 0 and the all-zero code stand for all satellites and all codes of the system.
inline RNX_OBSKEY RnxMakeObsKey(uint32_t uSystem, uint8_t uSatellite, const RNX_OBSCODE& roCode = RNX_OBSCODE())
{
    RNX_OBSKEY oKey;
    oKey.iSystem = static_cast<int32_t>(uSystem);
    oKey.uSatellite = uSatellite;
    oKey.oCode = roCode;
    return oKey;
}

// Type, band and attribute each within their text tables (0 included).
inline bool RnxIsObsCodeKnown(const RNX_OBSCODE& roCode)
{
    return RnxTableEntry(RnxObsTypeTexts, roCode.uType) != nullptr &&
           RnxTableEntry(RnxObsBandTexts, roCode.uBand) != nullptr &&
           RnxTableEntry(RnxObsAttributeTexts, roCode.uAttribute) != nullptr;
}

#endif

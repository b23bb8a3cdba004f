/*
 * Serves per-system facts of navigation messages from a constant table indexed by the system code,
 * and from a switch where the answer also depends on the orbit line.
 */
#include "RnxNavTables.h"

#include <iterator>

#include "RnxKeywords.h"

namespace {

struct NavLayout {
    uint16_t uOrbitLines;
    uint32_t uTimeSystem;
};

// Indexed by eRNX_SATSYSTEM.
const NavLayout aLayouts[] = {
    {0, eRNX_TIME_NONE},   // none
    {7, eRNX_TIME_GPS},    // GPS
    {3, eRNX_TIME_UTC},    // GLONASS
    {7, eRNX_TIME_GAL},    // Galileo
    {7, eRNX_TIME_BDT},    // BeiDou
    {7, eRNX_TIME_QZS},    // QZSS
    {7, eRNX_TIME_IRN},    // NavIC/IRNSS
    {0, eRNX_TIME_NONE},   // SBAS
    {0, eRNX_TIME_NONE},   // mixed
};

} // namespace

uint16_t RnxGetNavOrbitLineCount(uint32_t uSystem)
{
    // The bound is tested before the table is read, so a code past its end yields 0.
    return uSystem < std::size(aLayouts) ? aLayouts[uSystem].uOrbitLines : 0;
}

uint32_t RnxGetNavTimeSystem(uint32_t uSystem)
{
    return uSystem < std::size(aLayouts) ? aLayouts[uSystem].uTimeSystem : 0;
}

uint32_t RnxGetNavOrbitBlankMask(uint32_t uSystem, uint16_t uLinesLeft)
{
    switch (uSystem) {
    case eRNX_SYS_GALILEO: return uLinesLeft == 3 ? 0x8u : 0u;
    // Three of seven lines left means the fifth orbit line; 0xA sets bits 1 and 3, so values 2 and
    // 4 may be blank.
    case eRNX_SYS_BEIDOU: return uLinesLeft == 3 ? 0xAu : 0u;
    case eRNX_SYS_QZSS: return uLinesLeft == 2 ? 0x4u : 0u;
    case eRNX_SYS_IRNSS: return uLinesLeft == 3 ? 0xAu : uLinesLeft == 2 ? 0x8u : 0u;
    default: return 0u;
    }
}

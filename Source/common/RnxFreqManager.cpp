#include "RnxFreqManager.h"

namespace {

constexpr double kSpeedOfLight = 299792458.0;

// Nominal carrier of a band that does not depend on the slot or the version; 0.0 when unknown.
double FixedFrequency(uint32_t uSystem, uint32_t uBand)
{
    switch (uSystem) {
    case eRNX_SYS_GPS:
    case eRNX_SYS_SBAS:
        switch (uBand) {
        case eRNX_BAND_1: return 1575.42e6;
        case eRNX_BAND_2: return 1227.60e6;
        case eRNX_BAND_5: return 1176.45e6;
        default: return 0.0;
        }
    case eRNX_SYS_GLONASS:
        switch (uBand) {
        case eRNX_BAND_3: return 1202.025e6;
        case eRNX_BAND_4: return 1600.995e6;
        case eRNX_BAND_6: return 1248.06e6;
        default: return 0.0;
        }
    case eRNX_SYS_GALILEO:
        switch (uBand) {
        case eRNX_BAND_1: return 1575.42e6;
        case eRNX_BAND_5: return 1176.45e6;
        case eRNX_BAND_6: return 1278.75e6;
        case eRNX_BAND_7: return 1207.14e6;
        case eRNX_BAND_8: return 1191.795e6;
        default: return 0.0;
        }
    case eRNX_SYS_BEIDOU:
        switch (uBand) {
        case eRNX_BAND_2: return 1561.098e6;
        case eRNX_BAND_5: return 1176.45e6;
        case eRNX_BAND_6: return 1268.52e6;
        case eRNX_BAND_7: return 1207.14e6;
        case eRNX_BAND_8: return 1191.795e6;
        default: return 0.0;
        }
    case eRNX_SYS_QZSS:
        switch (uBand) {
        case eRNX_BAND_1: return 1575.42e6;
        case eRNX_BAND_2: return 1227.60e6;
        case eRNX_BAND_5: return 1176.45e6;
        case eRNX_BAND_6: return 1278.75e6;
        default: return 0.0;
        }
    case eRNX_SYS_IRNSS:
        switch (uBand) {
        case eRNX_BAND_5: return 1176.45e6;
        case eRNX_BAND_9: return 2492.028e6;
        default: return 0.0;
        }
    default:
        return 0.0;
    }
}

} // namespace

CRnxFreqManager::CRnxFreqManager()
{
    for (int8_t& riNumber : aiGloFrequencyNumbers)
        riNumber = NoNumber;
}

// GLONASS L1/L2 need the slot's frequency number. A slot outside 1-24, or one without a number,
// has no carrier the manager can name: 0.0 Hz, as for any other signal it cannot resolve.
eRNX_ERROR CRnxFreqManager::GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                                         const uint32_t& ruVersionCode)
{
    rdFrequency = 0.0;
    const uint32_t uSystem = static_cast<uint32_t>(roSignal.iSystem);
    const uint32_t uBand = roSignal.oCode.uBand;

    // A channel number (type X) has no carrier.
    if (roSignal.oCode.uType == eRNX_OBSTYPE_X)
        return eRNX_S_OK;
    if (uSystem == eRNX_SYS_GLONASS && (uBand == eRNX_BAND_1 || uBand == eRNX_BAND_2)) {
        if (riSlot < 1 || riSlot > 24)
            return eRNX_S_OK;
        const int8_t iNumber = aiGloFrequencyNumbers[riSlot - 1];
        if (iNumber == NoNumber)
            return eRNX_S_OK;
        rdFrequency = uBand == eRNX_BAND_1 ? 1602.0e6 + iNumber * 562500.0 : 1246.0e6 + iNumber * 437500.0;
        return eRNX_S_OK;
    }
    if (uSystem == eRNX_SYS_BEIDOU && uBand == eRNX_BAND_1) {
        // Band digit 1 named B1-2 before 3.04 and B1C from 3.04 on.
        rdFrequency = static_cast<int32_t>(ruVersionCode) >= static_cast<int32_t>(eRNX_VERSION_304) ? 1575.42e6
                                                                                                   : 1561.098e6;
        return eRNX_S_OK;
    }
    rdFrequency = FixedFrequency(uSystem, uBand);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxFreqManager::GetWavelength(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdWavelength,
                                          const uint32_t& ruVersionCode)
{
    double dFrequency = 0.0;
    const eRNX_ERROR eResult = GetFrequency(roSignal, riSlot, dFrequency, ruVersionCode);
    if (eResult == eRNX_S_OK)
        rdWavelength = kSpeedOfLight / dFrequency;   // +infinity for an unknown carrier
    return eResult;
}

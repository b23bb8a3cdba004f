#ifndef KVORINEX_TESTS_NOMINAL_FREQUENCIES_H
#define KVORINEX_TESTS_NOMINAL_FREQUENCIES_H

// The carriers a writer converts by once GLONASS SLOT / FRQ # gave it numbers:
// the nominal RINEX 3 frequencies, GLONASS bands 1 and 2 by the slot's number,
// 0 Hz where none is known.

#include <cstdint>

#include "RnxInterfaces.h"
#include "RnxKeywords.h"

class CNominalFrequencies : public IRnxReaderFreqManager {
public:
    static constexpr int8_t kNoNumber = -111;

    CNominalFrequencies()
    {
        for (int8_t& ri : aiNumbers)
            ri = kNoNumber;
    }

    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roKey, const int8_t& riSlot, double& rdFrequency,
                            const uint32_t& ruVersionCode) override
    {
        rdFrequency = Of(roKey, riSlot, ruVersionCode);
        return eRNX_S_OK;
    }
    eRNX_ERROR GetWavelength(const RNX_OBSKEY& roKey, const int8_t& riSlot, double& rdWavelength,
                             const uint32_t& ruVersionCode) override
    {
        rdWavelength = 299792458.0 / Of(roKey, riSlot, ruVersionCode);
        return eRNX_S_OK;
    }

    int8_t aiNumbers[24]; // slot s at s - 1

private:
    double Of(const RNX_OBSKEY& roKey, int8_t iSlot, uint32_t uVersionCode) const
    {
        if (roKey.oCode.uType == eRNX_OBSTYPE_X)
            return 0.0;
        const uint32_t uBand = roKey.oCode.uBand;
        if (roKey.iSystem == eRNX_SYS_GLONASS && (uBand == eRNX_BAND_1 || uBand == eRNX_BAND_2)) {
            if (iSlot < 1 || iSlot > 24 || aiNumbers[iSlot - 1] == kNoNumber)
                return 0.0;
            const int iNumber = aiNumbers[iSlot - 1];
            return uBand == eRNX_BAND_1 ? 1602.0e6 + iNumber * 0.5625e6 : 1246.0e6 + iNumber * 0.4375e6;
        }
        // BeiDou band 1 is B1-2 before 3.04 and B1C from it on.
        if (roKey.iSystem == eRNX_SYS_BEIDOU && uBand == eRNX_BAND_1)
            return static_cast<int32_t>(uVersionCode) >= static_cast<int32_t>(eRNX_VERSION_304) ? 1575.42e6
                                                                                                : 1561.098e6;
        struct Carrier {
            int32_t iSystem;
            uint32_t uBand;
            double dHz;
        };
        static const Carrier kCarriers[] = {
            {eRNX_SYS_GPS, eRNX_BAND_1, 1575.42e6},      {eRNX_SYS_GPS, eRNX_BAND_2, 1227.60e6},
            {eRNX_SYS_GPS, eRNX_BAND_5, 1176.45e6},      {eRNX_SYS_SBAS, eRNX_BAND_1, 1575.42e6},
            {eRNX_SYS_SBAS, eRNX_BAND_2, 1227.60e6},     {eRNX_SYS_SBAS, eRNX_BAND_5, 1176.45e6},
            {eRNX_SYS_GLONASS, eRNX_BAND_3, 1202.025e6}, {eRNX_SYS_GLONASS, eRNX_BAND_4, 1600.995e6},
            {eRNX_SYS_GLONASS, eRNX_BAND_6, 1248.06e6},  {eRNX_SYS_GALILEO, eRNX_BAND_1, 1575.42e6},
            {eRNX_SYS_GALILEO, eRNX_BAND_5, 1176.45e6},  {eRNX_SYS_GALILEO, eRNX_BAND_6, 1278.75e6},
            {eRNX_SYS_GALILEO, eRNX_BAND_7, 1207.14e6},  {eRNX_SYS_GALILEO, eRNX_BAND_8, 1191.795e6},
            {eRNX_SYS_BEIDOU, eRNX_BAND_2, 1561.098e6},  {eRNX_SYS_BEIDOU, eRNX_BAND_5, 1176.45e6},
            {eRNX_SYS_BEIDOU, eRNX_BAND_6, 1268.52e6},   {eRNX_SYS_BEIDOU, eRNX_BAND_7, 1207.14e6},
            {eRNX_SYS_BEIDOU, eRNX_BAND_8, 1191.795e6},  {eRNX_SYS_QZSS, eRNX_BAND_1, 1575.42e6},
            {eRNX_SYS_QZSS, eRNX_BAND_2, 1227.60e6},     {eRNX_SYS_QZSS, eRNX_BAND_5, 1176.45e6},
            {eRNX_SYS_QZSS, eRNX_BAND_6, 1278.75e6},     {eRNX_SYS_IRNSS, eRNX_BAND_5, 1176.45e6},
            {eRNX_SYS_IRNSS, eRNX_BAND_9, 2492.028e6},
        };
        for (const Carrier& ro : kCarriers)
            if (ro.iSystem == roKey.iSystem && ro.uBand == uBand)
                return ro.dHz;
        return 0.0;
    }
};

#endif

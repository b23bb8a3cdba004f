#ifndef KVORINEX_RNXFREQMANAGER_H
#define KVORINEX_RNXFREQMANAGER_H

#include <cstdint>

#include "RnxInterfaces.h"

// Nominal carrier frequencies, with the GLONASS frequency numbers of the 24 slots.
class CRnxFreqManager : public IRnxReaderFreqManager {
public:
    static constexpr int8_t NoNumber = -111;

    CRnxFreqManager();   // all slots NoNumber, not filled

    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                            const uint32_t& ruVersionCode) override;
    eRNX_ERROR GetWavelength(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdWavelength,
                             const uint32_t& ruVersionCode) override;

    int8_t aiGloFrequencyNumbers[24];   // slot s at index s - 1
    uint8_t uFilled = 0;                // 1 once GLONASS SLOT / FRQ # set numbers
};

#endif

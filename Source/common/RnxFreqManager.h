#ifndef KVORINEX_RNXFREQMANAGER_H
#define KVORINEX_RNXFREQMANAGER_H

#include <cstdint>

#include "RnxInterfaces.h"

// Nominal carrier frequencies, with the GLONASS frequency numbers of the 24 slots.
class CRnxFreqManager : public IRnxReaderFreqManager {
public:
    static constexpr int8_t NoNumber = -111;

    CRnxFreqManager();   // all slots NoNumber, not filled

    // Always eRNX_S_OK; 0.0 Hz for a signal without a known carrier, which includes channel numbers
    // (type X) and GLONASS bands 1 and 2 for a slot outside 1-24 or one whose number is NoNumber.
    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdFrequency,
                            const uint32_t& ruVersionCode) override;
    eRNX_ERROR GetWavelength(const RNX_OBSKEY& roSignal, const int8_t& riSlot, double& rdWavelength,
                             const uint32_t& ruVersionCode) override;   // 299792458 / frequency, +inf for 0 Hz

    int8_t aiGloFrequencyNumbers[24];   // slot s at index s - 1
    uint8_t uFilled = 0;                // 1 once GLONASS SLOT / FRQ # set numbers
};

#endif

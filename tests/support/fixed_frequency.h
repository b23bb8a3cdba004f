#ifndef KVORINEX_TESTS_FIXED_FREQUENCY_H
#define KVORINEX_TESTS_FIXED_FREQUENCY_H

// A host frequency manager that gives the GPS L1 frequency for every signal.

#include "RnxInterfaces.h"

class CFixedFrequency : public IRnxReaderFreqManager {
public:
    eRNX_ERROR GetFrequency(const RNX_OBSKEY&, const int8_t&, double& rdFrequency, const uint32_t&) override
    {
        rdFrequency = 1575.42e6;
        return eRNX_S_OK;
    }
    eRNX_ERROR GetWavelength(const RNX_OBSKEY&, const int8_t&, double& rdWavelength, const uint32_t&) override
    {
        rdWavelength = 299792458.0 / 1575.42e6;
        return eRNX_S_OK;
    }
};

#endif

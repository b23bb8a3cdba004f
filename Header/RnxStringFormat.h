#ifndef KVORINEX_RNXSTRINGFORMAT_H
#define KVORINEX_RNXSTRINGFORMAT_H

#include <cstdint>

// Writes one right-aligned fixed-point field of rulWidth columns at the cursor (into a blank-filled
// buffer) and advances the cursor by the width.
inline void RnxFormatFixed(char*& rpCursor, const double& rdValue, const uint32_t& rulWidth,
                           const uint32_t& rulFractionDigits);

#endif

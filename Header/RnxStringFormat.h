#ifndef KVORINEX_RNXSTRINGFORMAT_H
#define KVORINEX_RNXSTRINGFORMAT_H

#include <cstdint>

// Writes the decimal digits of ruValue right-aligned so that the last one lands at pLast - 1, at least
// ruMinimumDigits of them (zero-padded on the left) and never more than ruWidth. Returns the position
// of the first digit written. Digits that would not fit in ruWidth are dropped from the left.
inline char* RnxWriteDigits(char* pLast, uint32_t ruValue, uint32_t ruWidth, uint32_t ruMinimumDigits)
{
    if (ruMinimumDigits > ruWidth) {
        ruMinimumDigits = ruWidth;
    }
    uint32_t uWritten = 0;
    while (uWritten < ruWidth && (uWritten < ruMinimumDigits || ruValue != 0 || uWritten == 0)) {
        *--pLast = static_cast<char>('0' + ruValue % 10u);
        ruValue /= 10u;
        ++uWritten;
    }
    return pLast;
}

// Number of decimal digits of a value (1 for 0).
inline uint32_t RnxDigitCount(uint32_t uValue)
{
    uint32_t uCount = 1;
    while (uValue >= 10u) {
        uValue /= 10u;
        ++uCount;
    }
    return uCount;
}

// Writes one right-aligned fixed-point field of rulWidth columns at the cursor (into a blank-filled
// buffer) and advances the cursor by the width. Rounds half away from zero; a negative value keeps its
// '-' even when it rounds to zero ("-0.0").
// A field that cannot hold the value is left as it is (blank), the cursor still advancing by the
// width: NaN, infinity, a rounded integer part of 2^32 or more, more than 9 fraction digits, or digits
// and sign wider than the field. Nothing outside the field is ever written.
inline void RnxFormatFixed(char*& rpCursor, const double& rdValue, const uint32_t& rulWidth,
                           const uint32_t& rulFractionDigits)
{
    static const double adHalfUnit[10] = {5e-1, 5e-2, 5e-3, 5e-4, 5e-5, 5e-6, 5e-7, 5e-8, 5e-9, 5e-10};
    static const uint32_t auPowerOf10[10] = {1u,      10u,      100u,      1000u,      10000u,
                                             100000u, 1000000u, 10000000u, 100000000u, 1000000000u};

    char* const pField = rpCursor;
    const uint32_t uWidth = rulWidth;
    const uint32_t uDecimals = rulFractionDigits;
    rpCursor += uWidth;
    if (uDecimals >= 10u) {
        return;
    }
    const bool bNegative = rdValue < 0.0;
    const double dRounded = (bNegative ? -rdValue : rdValue) + adHalfUnit[uDecimals];
    if (!(dRounded < 4294967296.0)) {   // also NaN and infinity
        return;
    }
    const uint32_t uInteger = static_cast<uint32_t>(dRounded);
    const uint32_t uIntegerDigits = RnxDigitCount(uInteger);
    const uint64_t uNeeded = static_cast<uint64_t>(uIntegerDigits) + (uDecimals > 0 ? uDecimals + 1u : 0u) +
                             (bNegative ? 1u : 0u);
    if (uNeeded > uWidth) {
        return;
    }
    char* pPos = pField + uWidth;
    if (uDecimals > 0) {
        uint32_t uFraction =
            static_cast<uint32_t>((dRounded - static_cast<double>(uInteger)) * static_cast<double>(auPowerOf10[uDecimals]));
        if (uFraction >= auPowerOf10[uDecimals]) {
            uFraction = auPowerOf10[uDecimals] - 1u;
        }
        pPos = RnxWriteDigits(pPos, uFraction, uDecimals, uDecimals);
        *--pPos = '.';
    }
    pPos = RnxWriteDigits(pPos, uInteger, uIntegerDigits, 1u);
    if (bNegative) {
        *--pPos = '-';
    }
}

#endif

#ifndef KVORINEX_RNXLINEFIELDS_H
#define KVORINEX_RNXLINEFIELDS_H

// Fixed-width fields cut from a line without copying, for the header-line parsers.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "RnxNumberFields.h"

namespace rnx_fields {

// A field cut from a line: the characters it took (fewer than its width where the line ends).
struct Field {
    const char* p = "";
    size_t n = 0;

    std::string Str() const { return std::string(p, n); }
};

// Fixed-width cutting in the manner of "%Nc" (width > 0, taken) and "%*Nc" (width < 0, skipped),
// starting at uStart; stops at the first element that begins at or after the end of the line and
// returns the number of fields taken.
inline size_t CutFixed(const std::string& rsLine, size_t uStart, std::initializer_list<int> aWidths,
                       Field* aFields)
{
    size_t uPos = uStart;
    size_t uTaken = 0;
    for (const int iWidth : aWidths) {
        if (uPos >= rsLine.size())
            break;
        const size_t uWidth = static_cast<size_t>(iWidth < 0 ? -iWidth : iWidth);
        const size_t uLength = rsLine.size() - uPos < uWidth ? rsLine.size() - uPos : uWidth;
        if (iWidth > 0) {
            aFields[uTaken].p = rsLine.data() + uPos;
            aFields[uTaken].n = uLength;
            ++uTaken;
        }
        uPos += uWidth;
    }
    return uTaken;
}

inline size_t CutFixed(const std::string& rsLine, std::initializer_list<int> aWidths, Field* aFields)
{
    return CutFixed(rsLine, 0, aWidths, aFields);
}

inline bool IsDelimiter(char c) { return c == ' ' || c == '\r' || c == '\n'; }

inline bool IsBlank(const Field& roField)
{
    for (size_t i = 0; i < roField.n; ++i) {
        if (roField.p[i] != ' ')
            return false;
    }
    return true;
}

// First run of characters without blank, CR or LF.
inline Field FirstToken(const Field& roField)
{
    size_t i = 0;
    while (i < roField.n && IsDelimiter(roField.p[i]))
        ++i;
    size_t j = i;
    while (j < roField.n && !IsDelimiter(roField.p[j]))
        ++j;
    return Field{roField.p + i, j - i};
}

// "%d" of the field's first token.
inline bool ReadInt(const Field& roField, int32_t& riValue)
{
    const Field oToken = FirstToken(roField);
    return RnxScanInt(oToken.p, oToken.n, riValue);
}

// "%d" of the field's first token stored into the target's width (a value outside it wraps); an
// unreadable field leaves the target.
template <class T>
bool ReadIntInto(const Field& roField, T& rTarget)
{
    int32_t iValue = 0;
    if (!ReadInt(roField, iValue))
        return false;
    rTarget = static_cast<T>(iValue);
    return true;
}

// No character but blanks in the columns [uFirst, uEnd) of the line; columns past its end count as blank.
inline bool IsBlankRange(const std::string& rsLine, size_t uFirst, size_t uEnd = std::string::npos)
{
    for (size_t i = uFirst; i < uEnd && i < rsLine.size(); ++i) {
        if (rsLine[i] != ' ')
            return false;
    }
    return true;
}

// The field's first token, D exponent turned into E, converted as atof does; false for an empty token.
inline bool ReadReal(const Field& roField, double& rdValue)
{
    const Field oToken = FirstToken(roField);
    if (oToken.n == 0)
        return false;
    std::string sToken = oToken.Str();
    RnxExponentDToE(sToken);
    rdValue = RnxAtof(sToken);
    return true;
}

} // namespace rnx_fields

#endif

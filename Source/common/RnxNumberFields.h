#ifndef KVORINEX_RNXNUMBERFIELDS_H
#define KVORINEX_RNXNUMBERFIELDS_H

// Fixed-column number fields: parsing, exponent fields, and locale-free conversions.
// (RnxFormatFixed lives in the public header RnxStringFormat.h.)

#include <cstddef>
#include <cstdint>
#include <string>

namespace rnx_number {

// A field whose columns all exist.
struct FullField {
    const char* pText;
    char operator[](size_t i) const { return pText[i]; }
};

constexpr double adPowerOf10[10] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};

// The one fixed-point parser (see RnxParseFixedPoint). All digits are gathered in one 64-bit integer
// and divided once by the power of ten, so the value is the double nearest to the text.
template <typename TField>
inline bool ParseFixedPoint(const TField& roField, uint32_t uWidth, int32_t iDecimals, double& rdValue)
{
    rdValue = 0.0;
    if (iDecimals < 0 || iDecimals > 9 || static_cast<uint32_t>(iDecimals) >= uWidth)
        return false;
    const size_t uPoint = uWidth - static_cast<uint32_t>(iDecimals) - 1;
    if (roField[uPoint] != '.')
        return false;
    size_t i = 0;
    while (i < uPoint && roField[i] == ' ')
        ++i;
    bool bNegative = false;
    if (i < uPoint && (roField[i] == '-' || roField[i] == '+')) {
        bNegative = roField[i] == '-';
        ++i;
    }
    // Up to 18 digits always fit; a wider field is refused once its digits no longer would.
    const bool bMayOverflow = uWidth > 19;
    int64_t iDigits = 0;
    auto fnTake = [&](char c) {
        int64_t iDigit;
        if (c >= '0' && c <= '9')
            iDigit = c - '0';
        else if (c == ' ')
            iDigit = 0;   // blanks between sign and last decimal count as zeros
        else
            return false;
        if (bMayOverflow && iDigits > (INT64_MAX - 9) / 10)
            return false;
        iDigits = iDigits * 10 + iDigit;
        return true;
    };
    for (; i < uPoint; ++i)
        if (!fnTake(roField[i]))
            return false;
    for (i = uPoint + 1; i < uWidth; ++i)
        if (!fnTake(roField[i]))
            return false;
    const double dMagnitude = static_cast<double>(iDigits) / adPowerOf10[iDecimals];
    rdValue = bNegative ? -dMagnitude : dMagnitude;
    return true;
}

} // namespace rnx_number

// Field of uWidth characters with its point at index uWidth - iDecimals - 1.
// The value is set in every case (0.0 on failure). Refused: decimals outside 0-9 or leaving no room
// for the point, characters other than digits and blanks after the sign, and more digits than a
// 64-bit integer holds.
bool RnxParseFixedPoint(const char* pField, uint32_t uWidth, int32_t iDecimals, double& rdValue);
// The F14.3 value of an observation cell whose 14 columns all exist: RnxParseFixedPoint's value,
// so an unreadable cell reads 0.0. Inline for the satellite lines, the library's hot path.
inline double RnxParseObsValue(const char* pCell)
{
    double dValue;
    rnx_number::ParseFixedPoint(rnx_number::FullField{pCell}, 14, 3, dValue);
    return dValue;
}
// Always yields a value: a number, an infinity (all nines, or an infinity word at the end) or NaN
// (empty, blank, unreadable, "nan").
void RnxParseReal(const char* pField, uint8_t uWidth, uint8_t uDecimals, double& rdValue);

// The same on a field of a line that may end before or inside the field: missing columns count as
// blanks and nothing beyond the line is read. uStart is the 0-based index of the field's first column.
bool RnxParseFixedPointAt(const std::string& rsLine, size_t uStart, uint32_t uWidth, int32_t iDecimals,
                          double& rdValue);
void RnxParseRealAt(const std::string& rsLine, size_t uStart, uint8_t uWidth, uint8_t uDecimals,
                    double& rdValue);

// Exponent field with a "D" exponent letter ("%W.PE" with E -> D), right-aligned, never cut to the
// width; NaN gives ruWidth blanks, an infinity "INF" / "-INF" right-aligned.
std::string RnxFormatExponentD(const double& rdValue, const uint8_t& ruWidth, const uint8_t& ruPrecision);
void RnxExponentDToE(std::string& rsText);   // first "D-" -> "E-", first "D+" -> "E+"
void RnxExponentEToD(std::string& rsText);   // first "E-" -> "D-", first "E+" -> "D+"

// Locale-free stand-ins for the C runtime conversions.
// As atof in the C locale: leading white space skipped, optional sign, digits, point, digits, E/e
// exponent ("inf", "infinity" and "nan" too); 0.0 when no number; an overflow gives an infinity.
// Only uLength characters are read.
double RnxAtof(const char* pText, size_t uLength);
inline double RnxAtof(const std::string& rsText) { return RnxAtof(rsText.data(), rsText.size()); }
// As sscanf "%d": leading white space, optional sign, digits; false when no digit. Never overflows:
// a number outside the 32-bit range fails. The value is 0 on failure.
bool RnxScanInt(const char* pText, size_t uLength, int32_t& riValue);
inline bool RnxScanInt(const std::string& rsText, int32_t& riValue)
{
    return RnxScanInt(rsText.data(), rsText.size(), riValue);
}

#endif

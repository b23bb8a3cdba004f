#ifndef KVORINEX_RNXNUMBERFIELDS_H
#define KVORINEX_RNXNUMBERFIELDS_H

// Fixed-column number fields: parsing, exponent fields, and locale-free conversions.
// (RnxFormatFixed lives in the public header RnxStringFormat.h.)

#include <cstddef>
#include <cstdint>
#include <string>

// Field of uWidth characters with its point at index uWidth - iDecimals - 1.
// The value is set in every case (0.0 on failure). Refused: decimals outside 0-9 or leaving no room
// for the point, and characters other than digits and blanks after the sign.
bool RnxParseFixedPoint(const char* pField, uint32_t uWidth, int32_t iDecimals, double& rdValue);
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

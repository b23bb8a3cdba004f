#include "RnxNumberFields.h"

#include <charconv>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <system_error>

#include "RnxPlatform.h"

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline char FoldLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
}

// A field of which only the first uAvailable columns exist; the missing ones read as blanks.
struct Field {
    const char* pText;
    size_t uAvailable;
    char operator[](size_t i) const { return i < uAvailable ? pText[i] : ' '; }
};

using rnx_number::FullField;

// The parser, with the constants of the observation value's width folded in for that width.
template <typename TField>
bool ParseFixedPointField(const TField& roField, uint32_t uWidth, int32_t iDecimals, double& rdValue)
{
    if (uWidth == 14 && iDecimals == 3)
        return rnx_number::ParseFixedPoint(roField, 14, 3, rdValue);
    return rnx_number::ParseFixedPoint(roField, uWidth, iDecimals, rdValue);
}

// The field ends with the word (case-insensitively; the word is lower case).
template <typename TField>
bool EndsWith(const TField& roField, size_t uWidth, const char* pWord, size_t uWordLength)
{
    if (uWordLength > uWidth) {
        return false;
    }
    const size_t uStart = uWidth - uWordLength;
    for (size_t i = 0; i < uWordLength; ++i) {
        if (FoldLower(roField[uStart + i]) != pWord[i]) {
            return false;
        }
    }
    return true;
}

template <typename TField>
void ParseReal(const TField& roField, uint8_t uWidth, uint8_t uDecimals, double& rdValue)
{
    if (uWidth == 0) {
        rdValue = kNaN;
        return;
    }
    // Decimals that leave no room for the point have no point column: the nines test then looks at
    // every character after the first, and the fixed-point parse refuses the field.
    const bool bHasPoint = uDecimals != 0 && uDecimals < uWidth;
    const size_t uPoint = bHasPoint ? static_cast<size_t>(uWidth - uDecimals - 1) : 0;
    bool bAllNines = true;
    for (size_t i = 1; i < uWidth; ++i) {
        if (roField[i] != '9' && !(bHasPoint && i == uPoint)) {
            bAllNines = false;
            break;
        }
    }
    if (bAllNines) {
        rdValue = roField[0] == '-' ? -kInfinity : kInfinity;
        return;
    }
    if (ParseFixedPointField(roField, uWidth, uDecimals, rdValue)) {
        return;
    }
    bool bBlank = true;
    for (size_t i = 0; i < uWidth; ++i) {
        if (roField[i] != ' ') {
            bBlank = false;
            break;
        }
    }
    if (bBlank) {
        rdValue = kNaN;
        return;
    }
    struct SpecialWord {
        const char* pWord;
        size_t uLength;
        double dValue;
    };
    static const SpecialWord aWords[] = {
        {"nan", 3, kNaN},        {"inf", 3, kInfinity},        {"-inf", 4, -kInfinity},
        {"+inf", 4, kInfinity},  {"infinity", 8, kInfinity},   {"-infinity", 9, -kInfinity},
        {"+infinity", 9, kInfinity}, {"-nan", 4, kNaN},
    };
    size_t uBest = 0;
    double dBest = kNaN;
    for (const SpecialWord& roWord : aWords) {
        if (roWord.uLength > uBest && EndsWith(roField, uWidth, roWord.pWord, roWord.uLength)) {
            uBest = roWord.uLength;
            dBest = roWord.dValue;
        }
    }
    rdValue = dBest;
}

Field FieldOfLine(const std::string& rsLine, size_t uStart, size_t uWidth)
{
    if (uStart >= rsLine.size()) {
        return Field{rsLine.data(), 0};
    }
    const size_t uRest = rsLine.size() - uStart;
    return Field{rsLine.data() + uStart, uRest < uWidth ? uRest : uWidth};
}

void ReplaceFirst(std::string& rsText, const char* pFrom, const char* pTo)
{
    const size_t uPos = rsText.find(pFrom, 0, 2);
    if (uPos != std::string::npos) {
        rsText[uPos] = pTo[0];
        rsText[uPos + 1] = pTo[1];
    }
}

}  // namespace

bool RnxParseFixedPoint(const char* pField, uint32_t uWidth, int32_t iDecimals, double& rdValue)
{
    return ParseFixedPointField(FullField{pField}, uWidth, iDecimals, rdValue);
}

void RnxParseReal(const char* pField, uint8_t uWidth, uint8_t uDecimals, double& rdValue)
{
    ParseReal(FullField{pField}, uWidth, uDecimals, rdValue);
}

bool RnxParseFixedPointAt(const std::string& rsLine, size_t uStart, uint32_t uWidth, int32_t iDecimals,
                          double& rdValue)
{
    if (uStart <= rsLine.size() && rsLine.size() - uStart >= uWidth) {
        return ParseFixedPointField(FullField{rsLine.data() + uStart}, uWidth, iDecimals, rdValue);
    }
    return ParseFixedPointField(FieldOfLine(rsLine, uStart, uWidth), uWidth, iDecimals, rdValue);
}

void RnxParseRealAt(const std::string& rsLine, size_t uStart, uint8_t uWidth, uint8_t uDecimals, double& rdValue)
{
    if (uStart <= rsLine.size() && rsLine.size() - uStart >= uWidth) {
        ParseReal(FullField{rsLine.data() + uStart}, uWidth, uDecimals, rdValue);
        return;
    }
    ParseReal(FieldOfLine(rsLine, uStart, uWidth), uWidth, uDecimals, rdValue);
}

std::string RnxFormatExponentD(const double& rdValue, const uint8_t& ruWidth, const uint8_t& ruPrecision)
{
    const size_t uWidth = ruWidth;
    if (rdValue != rdValue) {
        return std::string(uWidth, ' ');
    }
    // sign, digit, point, up to 255 decimals, "e+308"
    char acDigits[8 + 255 + 8];
    size_t uLength = 0;
    if (rdValue == kInfinity || rdValue == -kInfinity) {
        // as the C runtime prints an infinity with an upper-case conversion
        const char* pText = rdValue < 0 ? "-INF" : "INF";
        uLength = std::strlen(pText);
        std::memcpy(acDigits, pText, uLength);
    } else {
        const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), rdValue,
                                                           std::chars_format::scientific, ruPrecision);
        uLength = static_cast<size_t>(oResult.ptr - acDigits);
        for (size_t i = 0; i < uLength; ++i) {
            if (acDigits[i] == 'e') {
                acDigits[i] = 'D';   // the E of "%E", then E -> D
                break;
            }
        }
    }
    std::string sText;
    if (uLength < uWidth) {
        sText.assign(uWidth - uLength, ' ');
    }
    sText.append(acDigits, uLength);
    return sText;
}

void RnxExponentDToE(std::string& rsText)
{
    ReplaceFirst(rsText, "D-", "E-");
    ReplaceFirst(rsText, "D+", "E+");
}

void RnxExponentEToD(std::string& rsText)
{
    ReplaceFirst(rsText, "E-", "D-");
    ReplaceFirst(rsText, "E+", "D+");
}

namespace {

// Leading white space and one sign, as the C runtime's conversions skip them.
const char* SkipSpaceAndSign(const char* p, const char* pEnd, bool& rbNegative)
{
    while (p < pEnd && IsSpace(*p))
        ++p;
    if (p < pEnd && (*p == '+' || *p == '-')) {
        rbNegative = *p == '-';
        ++p;
    }
    return p;
}

} // namespace

double RnxAtof(const char* pText, size_t uLength)
{
    const char* const pEnd = pText + uLength;
    bool bNegative = false;
    const char* p = SkipSpaceAndSign(pText, pEnd, bNegative);
    if (p == pEnd || *p == '+' || *p == '-') {
        return 0.0;
    }
    // Decimal magnitude of the number, to tell an overflow from an underflow.
    const char* q = p;
    long lLeadingDigits = 0;
    bool bSeenNonZero = false;
    long lFractionZeros = 0;
    while (q < pEnd && *q >= '0' && *q <= '9') {
        if (*q != '0' || bSeenNonZero) {
            bSeenNonZero = true;
            ++lLeadingDigits;
        }
        ++q;
    }
    if (q < pEnd && *q == '.') {
        ++q;
        while (q < pEnd && *q >= '0' && *q <= '9') {
            if (!bSeenNonZero) {
                if (*q == '0') {
                    ++lFractionZeros;
                } else {
                    bSeenNonZero = true;
                }
            }
            ++q;
        }
    }
    double dValue = 0.0;
    const std::from_chars_result oResult = std::from_chars(p, pEnd, dValue, std::chars_format::general);
    if (oResult.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    if (oResult.ec == std::errc::result_out_of_range) {
        long lExponent = 0;
        if (q < pEnd && (*q == 'e' || *q == 'E')) {
            const char* r = q + 1;
            bool bExpNegative = false;
            if (r < pEnd && (*r == '+' || *r == '-')) {
                bExpNegative = *r == '-';
                ++r;
            }
            while (r < pEnd && *r >= '0' && *r <= '9') {
                if (lExponent < 100000) {
                    lExponent = lExponent * 10 + (*r - '0');
                }
                ++r;
            }
            if (bExpNegative) {
                lExponent = -lExponent;
            }
        }
        const long lMagnitude = lLeadingDigits > 0 ? lLeadingDigits + lExponent : lExponent - lFractionZeros;
        dValue = lMagnitude > 0 ? kInfinity : 0.0;
    }
    return bNegative ? -dValue : dValue;
}

bool RnxScanInt(const char* pText, size_t uLength, int32_t& riValue)
{
    riValue = 0;
    const char* const pEnd = pText + uLength;
    bool bNegative = false;
    const char* p = SkipSpaceAndSign(pText, pEnd, bNegative);
    if (p == pEnd || *p < '0' || *p > '9') {
        return false;
    }
    // Accumulated as a magnitude in 64 bits; stops as soon as it leaves the 32-bit range.
    const int64_t iLimit = bNegative ? 2147483648LL : 2147483647LL;
    int64_t iMagnitude = 0;
    for (; p < pEnd && *p >= '0' && *p <= '9'; ++p) {
        iMagnitude = iMagnitude * 10 + (*p - '0');
        if (iMagnitude > iLimit) {
            return false;
        }
    }
    riValue = static_cast<int32_t>(bNegative ? -iMagnitude : iMagnitude);
    return true;
}

bool RnxParseNumberStrict(const char* pText, size_t uLength, double& rdValue)
{
    size_t uFirst = 0;
    while (uFirst < uLength && pText[uFirst] == ' ')
        ++uFirst;
    size_t uEnd = uLength;
    while (uEnd > uFirst && pText[uEnd - 1] == ' ')
        --uEnd;
    // The shape first, so that the conversion below sees nothing it could stop short of.
    size_t i = uFirst;
    if (i < uEnd && (pText[i] == '+' || pText[i] == '-'))
        ++i;
    // The words the runtime prints for an infinity or NaN, whole.
    for (const char* pWord : {"inf", "infinity", "nan"}) {
        const size_t uWord = std::strlen(pWord);
        if (uEnd - i == uWord && RnxStrNICmp(pText + i, pWord, uWord) == 0) {
            rdValue = RnxAtof(pText + uFirst, uEnd - uFirst);
            return true;
        }
    }
    size_t uDigits = 0;
    while (i < uEnd && pText[i] >= '0' && pText[i] <= '9') {
        ++i;
        ++uDigits;
    }
    if (i < uEnd && pText[i] == '.') {
        ++i;
        while (i < uEnd && pText[i] >= '0' && pText[i] <= '9') {
            ++i;
            ++uDigits;
        }
    }
    if (uDigits == 0)
        return false;
    size_t uExponent = uEnd;
    if (i < uEnd && (pText[i] == 'E' || pText[i] == 'e' || pText[i] == 'D' || pText[i] == 'd')) {
        uExponent = i;
        ++i;
        if (i < uEnd && (pText[i] == '+' || pText[i] == '-'))
            ++i;
        const size_t uExponentDigits = i;
        while (i < uEnd && pText[i] >= '0' && pText[i] <= '9')
            ++i;
        if (i == uExponentDigits)
            return false;
    }
    if (i != uEnd)
        return false;
    std::string sText(pText + uFirst, uEnd - uFirst);
    if (uExponent != uEnd)
        sText[uExponent - uFirst] = 'E';
    rdValue = RnxAtof(sText);
    return true;
}

bool rnx_number::NavValueByConversion(const char* pField, bool bNegative, double& rdValue)
{
    // The conversion the strict reader ends in, on the same characters: from the first digit or the
    // point, the exponent letter as E.
    char acText[20];
    const size_t uFirst = pField[1] >= '0' && pField[1] <= '9' ? 1 : 2;
    const size_t uLength = 19 - uFirst;
    std::memcpy(acText, pField + uFirst, uLength);
    acText[15 - uFirst] = 'E';
    double dMagnitude = 0.0;
    const std::from_chars_result oResult =
        std::from_chars(acText, acText + uLength, dMagnitude, std::chars_format::general);
    if (oResult.ec != std::errc() || oResult.ptr != acText + uLength)
        return false;
    rdValue = bNegative ? -dMagnitude : dMagnitude;
    return true;
}

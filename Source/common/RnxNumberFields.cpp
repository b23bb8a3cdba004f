#include "RnxNumberFields.h"

#include <charconv>
#include <cmath>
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
    // Without this test the unsigned subtraction below would wrap for a word longer than the
    // field.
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

// Always stores a result: a number, an infinity, or NaN for blank and unreadable fields. The order
// of the tests matters, as each later one sees only what the earlier ones refused.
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
    // Width 5 with 2 decimals puts the point at index 2: "99.99" then gives +infinity and "-9.99"
    // gives -infinity.
    const size_t uPoint = bHasPoint ? static_cast<size_t>(uWidth - uDecimals - 1) : 0;
    bool bAllNines = true;
    // Starts at 1 because the first column may hold a sign; it is looked at only to choose the
    // sign of the infinity.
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
    // The longest matching word wins, whatever the table order: a field ending in "-inf" also ends
    // in "inf", but length 4 beats 3 and keeps the sign. With no match the NaN set here remains.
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
    // Keeps the subtraction below from wrapping when the field starts past the end. A line of 10
    // characters with a field at 8 of width 5 has 2 columns available; the other 3 read as blanks.
    if (uStart >= rsLine.size()) {
        return Field{rsLine.data(), 0};
    }
    const size_t uRest = rsLine.size() - uStart;
    return Field{rsLine.data() + uStart, uRest < uWidth ? uRest : uWidth};
}

void ReplaceFirst(std::string& rsText, const char* pFrom, const char* pTo)
{
    // Both strings must hold at least two characters; the replacement is made in place, so the
    // length of the text never changes.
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
    // A field wholly inside the line is read without a bounds test per column. The start is
    // compared first, since the size difference would wrap for a start past the end.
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

namespace {

#if defined(__SIZEOF_INT128__)
constexpr uint64_t auPowerOf10[20] = {
    1ULL, 10ULL, 100ULL, 1000ULL, 10000ULL, 100000ULL, 1000000ULL, 10000000ULL, 100000000ULL, 1000000000ULL,
    10000000000ULL, 100000000000ULL, 1000000000000ULL, 10000000000000ULL, 100000000000000ULL,
    1000000000000000ULL, 10000000000000000ULL, 100000000000000000ULL, 1000000000000000000ULL,
    10000000000000000000ULL};

constexpr uint64_t auPowerOf5[28] = {
    1ULL, 5ULL, 25ULL, 125ULL, 625ULL, 3125ULL, 15625ULL, 78125ULL, 390625ULL, 1953125ULL, 9765625ULL,
    48828125ULL, 244140625ULL, 1220703125ULL, 6103515625ULL, 30517578125ULL, 152587890625ULL, 762939453125ULL,
    3814697265625ULL, 19073486328125ULL, 95367431640625ULL, 476837158203125ULL, 2384185791015625ULL,
    11920928955078125ULL, 59604644775390625ULL, 298023223876953125ULL, 1490116119384765625ULL,
    7450580596923828125ULL};

__extension__ typedef unsigned __int128 Unsigned128;

// The significant digits of a finite, non-zero, normal magnitude rounded to uPrecision + 1 digits as
// "%E" rounds them (the exact binary value; a tie to the even digit), and its decimal exponent. The
// value times a power of ten is formed exactly in 128 bits; false where it would not fit, and the
// general conversion is taken.
bool ExponentDigits(double dMagnitude, unsigned uPrecision, uint64_t& ruDigits, int& riExponent)
{
    constexpr unsigned kMaxPrecision = 16;   // the digits, one more too, stay below 2^64
    constexpr int kMaxScale = 32;            // 2^53 * 5^32 < 2^128
    if (uPrecision > kMaxPrecision)
        return false;
    uint64_t uBits = 0;
    std::memcpy(&uBits, &dMagnitude, sizeof(uBits));
    const int iBiased = static_cast<int>((uBits >> 52) & 0x7FF);
    if (iBiased == 0 || iBiased == 0x7FF)
        return false;
    const uint64_t uMantissa = (uBits & ((1ULL << 52) - 1)) | (1ULL << 52);
    const int iBinary = iBiased - 1075;   // the magnitude is uMantissa * 2^iBinary
    // floor(log10) of the magnitude, or one less: floor(log2) times log10(2) as 78913 / 2^18.
    const int iLog2 = iBiased - 1023;
    int iExponent = iLog2 >= 0 ? (iLog2 * 78913) >> 18 : -((-iLog2 * 78913 + 262143) >> 18);
    const uint64_t uLimit = auPowerOf10[uPrecision + 1];
    for (;;) {
        // uMantissa * 2^iBinary * 10^iScale = uMantissa * 5^iScale * 2^(iScale + iBinary)
        const int iScale = static_cast<int>(uPrecision) - iExponent;
        if (iScale < 0 || iScale > kMaxScale)
            return false;
        const Unsigned128 uFive = iScale <= 27 ? Unsigned128(auPowerOf5[iScale])
                                               : Unsigned128(auPowerOf5[27]) * auPowerOf5[iScale - 27];
        const Unsigned128 uProduct = uFive * uMantissa;
        const int iShift = iScale + iBinary;
        uint64_t uWhole = 0;
        bool bUp = false;
        if (iShift >= 0) {
            if (iShift > 63 || uProduct > (Unsigned128(~0ULL) >> iShift))
                return false;
            uWhole = static_cast<uint64_t>(uProduct << iShift);
        } else {
            const int iDown = -iShift;
            if (iDown > 127)
                return false;
            const Unsigned128 uWholeWide = uProduct >> iDown;
            if (uWholeWide > ~0ULL)
                return false;
            uWhole = static_cast<uint64_t>(uWholeWide);
            const Unsigned128 uRest = uProduct - (uWholeWide << iDown);
            const Unsigned128 uHalf = Unsigned128(1) << (iDown - 1);
            bUp = uRest > uHalf || (uRest == uHalf && (uWhole & 1) != 0);
        }
        if (uWhole >= uLimit) {
            ++iExponent;
            continue;
        }
        if (uWhole < auPowerOf10[uPrecision]) {
            --iExponent;
            continue;
        }
        ruDigits = uWhole + (bUp ? 1 : 0);
        if (ruDigits == uLimit) {   // rounded up to the next power of ten
            ruDigits = auPowerOf10[uPrecision];
            ++iExponent;
        }
        riExponent = iExponent;
        return true;
    }
}
#endif

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The eight digits of a value below 10^8, leading zeros included.
void WriteEightDigits(char* pOut, uint32_t uValue)
{
#if defined(_MSC_VER) || (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    // Halves, quarters and digits side by side in one word (each step divides every lane at once by
    // a multiplication that is exact in its range), the first digit in the lowest byte.
    const uint64_t uHalves = uValue / 10000 | (static_cast<uint64_t>(uValue % 10000) << 32);
    const uint64_t uHundreds = ((uHalves * 10486) >> 20) & 0x0000007F0000007FULL;
    const uint64_t uQuarters = uHundreds | ((uHalves - uHundreds * 100) << 16);
    const uint64_t uTens = ((uQuarters * 103) >> 10) & 0x000F000F000F000FULL;
    const uint64_t uDigits = uTens | ((uQuarters - uTens * 10) << 8);
    const uint64_t uText = uDigits | 0x3030303030303030ULL;
    std::memcpy(pOut, &uText, sizeof(uText));
#else
    for (int i = 7; i >= 0; --i) {
        pOut[i] = static_cast<char>('0' + uValue % 10);
        uValue /= 10;
    }
#endif
}

// Writes the digits as "d.ddd", the point left out with no decimals; returns the end. Eight
// decimals at a time are split off; the rest fits 32 bits and is written in pairs.
char* WriteMantissa(char* pOut, uint64_t uDigits, unsigned uPrecision)
{
    char* const pEnd = pOut + uPrecision + (uPrecision > 0 ? 2 : 1);
    char* p = pEnd;
    unsigned uLeft = uPrecision;
    auto fnPairs = [&p](uint32_t uValue, unsigned uPairs) {
        for (; uPairs > 0; --uPairs) {
            const char* pPair = kDigitPairs + 2 * (uValue % 100);
            uValue /= 100;
            *--p = pPair[1];
            *--p = pPair[0];
        }
        return uValue;
    };
    for (; uLeft >= 8; uLeft -= 8) {
        p -= 8;
        WriteEightDigits(p, static_cast<uint32_t>(uDigits % 100000000u));
        uDigits /= 100000000u;
    }
    // At most eight decimals and the first digit are left: they fit 32 bits.
    uint32_t uRest = fnPairs(static_cast<uint32_t>(uDigits), uLeft / 2);
    if (uLeft % 2 == 1) {
        *--p = static_cast<char>('0' + uRest % 10);
        uRest /= 10;
    }
    if (uPrecision > 0)
        *--p = '.';
    *--p = static_cast<char>('0' + uRest);
    return pEnd;
}

// "D+dd", with a third digit where the exponent needs it.
char* WriteExponent(char* pOut, int iExponent)
{
    *pOut++ = 'D';
    *pOut++ = iExponent < 0 ? '-' : '+';
    unsigned uExponent = static_cast<unsigned>(iExponent < 0 ? -iExponent : iExponent);
    if (uExponent >= 100) {
        *pOut++ = static_cast<char>('0' + uExponent / 100);
        uExponent %= 100;
    }
    *pOut++ = kDigitPairs[2 * uExponent];
    *pOut++ = kDigitPairs[2 * uExponent + 1];
    return pOut;
}

// A number of uLength characters right-aligned in uWidth columns: the blanks before it; returns
// where the number starts.
char* PadTo(char* pOut, size_t uLength, size_t uWidth)
{
    while (uLength < uWidth) {
        *pOut++ = ' ';
        ++uLength;
    }
    return pOut;
}

// Sign, digits and exponent of a number from its digits and decimal exponent.
char* WriteNumber(char* pOut, bool bNegative, uint64_t uDigits, unsigned uPrecision, int iExponent, uint8_t uWidth)
{
    const size_t uLength = (bNegative ? 1u : 0u) + 1u + (uPrecision > 0 ? uPrecision + 1u : 0u) + 4u +
                           (iExponent >= 100 || iExponent <= -100 ? 1u : 0u);
    pOut = PadTo(pOut, uLength, uWidth);
    if (bNegative)
        *pOut++ = '-';
    return WriteExponent(WriteMantissa(pOut, uDigits, uPrecision), iExponent);
}

} // namespace

char* RnxWriteExponentD(char* pOut, double dValue, uint8_t uWidth, uint8_t uPrecision)
{
    if (dValue != dValue) {
        std::memset(pOut, ' ', uWidth);
        return pOut + uWidth;
    }
    if (dValue == 0.0)
        return WriteNumber(pOut, std::signbit(dValue), 0, uPrecision, 0, uWidth);
#if defined(__SIZEOF_INT128__)
    uint64_t uDigits = 0;
    int iExponent = 0;
    if (ExponentDigits(std::fabs(dValue), uPrecision, uDigits, iExponent))
        return WriteNumber(pOut, dValue < 0, uDigits, uPrecision, iExponent, uWidth);
#endif
    // sign, digit, point, up to 255 decimals, "e+308"
    char acDigits[RnxExponentDMaxLength(0, 255)];
    size_t uLength = 0;
    if (dValue == kInfinity || dValue == -kInfinity) {
        // as the C runtime prints an infinity with an upper-case conversion
        const char* pText = dValue < 0 ? "-INF" : "INF";
        uLength = std::strlen(pText);
        std::memcpy(acDigits, pText, uLength);
    } else {
        const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), dValue,
                                                           std::chars_format::scientific, uPrecision);
        uLength = static_cast<size_t>(oResult.ptr - acDigits);
        for (size_t i = 0; i < uLength; ++i) {
            if (acDigits[i] == 'e') {
                acDigits[i] = 'D';   // the E of "%E", then E -> D
                break;
            }
        }
    }
    pOut = PadTo(pOut, uLength, uWidth);
    std::memcpy(pOut, acDigits, uLength);
    return pOut + uLength;
}

std::string RnxFormatExponentD(const double& rdValue, const uint8_t& ruWidth, const uint8_t& ruPrecision)
{
    char acText[RnxExponentDMaxLength(255, 255)];
    const char* const pEnd = RnxWriteExponentD(acText, rdValue, ruWidth, ruPrecision);
    return std::string(acText, static_cast<size_t>(pEnd - acText));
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
    // The flag is written only when a sign is found, so callers set it to false beforehand.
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
    // A second sign makes the text unreadable; from_chars would otherwise accept a minus here and
    // read "+-5" as a number.
    if (p == pEnd || *p == '+' || *p == '-') {
        return 0.0;
    }
    // Decimal magnitude of the number, to tell an overflow from an underflow.
    const char* q = p;
    long lLeadingDigits = 0;
    bool bSeenNonZero = false;
    long lFractionZeros = 0;
    while (q < pEnd && *q >= '0' && *q <= '9') {
        // Leading zeros do not count, so "007" has one leading digit.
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
    // from_chars accepts neither leading white space nor a plus sign, which is why both were
    // skipped above. It stops at the first character that does not fit, so trailing text is
    // ignored.
    const std::from_chars_result oResult = std::from_chars(p, pEnd, dValue, std::chars_format::general);
    if (oResult.ec == std::errc::invalid_argument) {
        return 0.0;
    }
    // from_chars reports overflow and underflow with the same code and leaves the value untouched,
    // so the scanned magnitude has to tell them apart.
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
                // Stops growing at six digits at most, so a very long exponent cannot overflow the
                // long.
                if (lExponent < 100000) {
                    lExponent = lExponent * 10 + (*r - '0');
                }
                ++r;
            }
            if (bExpNegative) {
                lExponent = -lExponent;
            }
        }
        // "1e400" gives 1 + 400 = 401, hence infinity; "0.001e-400" gives -400 - 2 = -402, hence
        // zero.
        const long lMagnitude = lLeadingDigits > 0 ? lLeadingDigits + lExponent : lExponent - lFractionZeros;
        dValue = lMagnitude > 0 ? kInfinity : 0.0;
    }
    return bNegative ? -dValue : dValue;
}

bool RnxScanInt(const char* pText, size_t uLength, int32_t& riValue)
{
    // Cleared first, so the target holds 0 after every failure, not its former value.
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
        // Testing after each digit also keeps the 64-bit magnitude from overflowing, however many
        // digits follow.
        if (iMagnitude > iLimit) {
            return false;
        }
    }
    // Negated while still 64 bits wide, because 2147483648 does not fit the 32-bit target before
    // the sign is applied.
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

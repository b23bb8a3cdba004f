#ifndef KVORINEX_RNXNUMBERFIELDS_H
#define KVORINEX_RNXNUMBERFIELDS_H

// Fixed-column number fields: parsing, exponent fields, and locale-free conversions.
// (RnxFormatFixed lives in the public header RnxStringFormat.h.)

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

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
namespace rnx_number {

// Eight bytes with the first one lowest, whatever the byte order of the machine.
inline uint64_t LoadLittle8(const char* pText)
{
    uint64_t uWord = 0;
#if defined(_MSC_VER) || (defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__)
    std::memcpy(&uWord, pText, sizeof(uWord));
#else
    for (int i = 7; i >= 0; --i)
        uWord = (uWord << 8) | static_cast<unsigned char>(pText[i]);
#endif
    return uWord;
}

constexpr uint64_t kBytes01 = 0x0101010101010101ULL;
constexpr uint64_t kHighBits = 0x8080808080808080ULL;

// High bit of each byte that equals c.
inline uint64_t BytesEqual(uint64_t uWord, unsigned char c)
{
    const uint64_t uZero = uWord ^ (kBytes01 * c);
    return ~(((uZero & ~kHighBits) + ~kHighBits) | uZero) & kHighBits;
}

// High bit of each byte that is neither a digit nor a blank.
inline uint64_t BytesNotDigitOrBlank(uint64_t uWord)
{
    const uint64_t uOffset = uWord ^ (kBytes01 * '0');
    const uint64_t uNotDigit = (((uOffset & ~kHighBits) + kBytes01 * 0x76) | uOffset) & kHighBits;
    return uNotDigit & ~BytesEqual(uWord, ' ');
}

// Eight digit bytes (0-9 each, the first the most significant) as one number.
inline uint64_t EightDigits(uint64_t uDigits)
{
    uDigits = (uDigits * 10) + (uDigits >> 8);
    return (((uDigits & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
            (((uDigits >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >> 32;
}

// Digit bytes and blank bytes as digits 0-9 (a blank reads as zero).
inline uint64_t DigitValues(uint64_t uWord)
{
    return (uWord | (kBytes01 * 0x10)) - kBytes01 * '0';
}

// Index of the lowest byte whose high bit is set in a non-zero word of high bits.
inline unsigned LowestByte(uint64_t uHigh)
{
    unsigned uIndex = 0;
    while ((uHigh & 0x80u) == 0) {
        uHigh >>= 8;
        ++uIndex;
    }
    return uIndex;
}

// The cell's digits with a sign at byte uSign of the 13-column sequence (0-9 integer part), or false
// when the sign is refused: it must be '-' or '+' with only blanks before it.
inline bool SignedCell(const char* pCell, unsigned uSign, bool& rbNegative)
{
    const char cSign = pCell[uSign];
    if (uSign > 9 || (cSign != '-' && cSign != '+'))
        return false;
    for (unsigned i = 0; i < uSign; ++i)
        if (pCell[i] != ' ')
            return false;
    rbNegative = cSign == '-';
    return true;
}

} // namespace rnx_number

// Whether a value fits the F14.3 cell of an observation record as RnxFormatFixed writes it (more
// than 9 integer digits with a sign, 10 without, do not), with dMargin to spare; false for NaN.
inline bool RnxFitsObsCell(double dValue, double dMargin = 0.0)
{
    const bool bNegative = dValue < 0.0;
    const double dRounded = (bNegative ? -dValue : dValue) + 5e-4;
    return dRounded < (bNegative ? 1e9 : 1e10) - dMargin;
}

// The F14.3 value of an observation cell whose 14 columns all exist: RnxParseFixedPoint's value,
// bit for bit, so an unreadable cell reads 0.0. Inline for the satellite lines, the library's hot
// path: the 13 digit columns are checked and summed eight at a time; only a sign takes a branch.
inline double RnxParseObsValue(const char* pCell)
{
    using namespace rnx_number;
    if (pCell[10] != '.')
        return 0.0;
    // Columns 1-8 (head); three zero digits, then columns 9, 10, 12, 13, 14 (tail).
    uint64_t uHead = LoadLittle8(pCell);
    const uint64_t uBack = LoadLittle8(pCell + 6) >> 16;   // columns 9-14 in bytes 0-5
    uint64_t uTail = (((uBack & 0xFFFFULL) | ((uBack >> 8) & 0xFFFFFF0000ULL)) << 24) | 0x303030ULL;
    const uint64_t uOtherHead = BytesNotDigitOrBlank(uHead);
    const uint64_t uOtherTail = BytesNotDigitOrBlank(uTail);
    bool bNegative = false;
    if ((uOtherHead | uOtherTail) != 0) {
        // One sign may stand in the integer part; it reads as a zero digit.
        const unsigned uSign = uOtherHead != 0 ? LowestByte(uOtherHead) : 5 + LowestByte(uOtherTail);
        const uint64_t uSignBit = uint64_t(0x80) << (8 * (uOtherHead != 0 ? uSign : uSign - 5));
        if ((uOtherHead != 0 ? uOtherHead & ~uSignBit : uOtherTail & ~uSignBit) != 0 ||
            (uOtherHead != 0 && uOtherTail != 0) || !SignedCell(pCell, uSign, bNegative))
            return 0.0;
        const uint64_t uClear = ~(uint64_t(0xFF) << (8 * (uOtherHead != 0 ? uSign : uSign - 5))) ;
        if (uOtherHead != 0)
            uHead = (uHead & uClear) | (uint64_t(' ') << (8 * uSign));
        else
            uTail = (uTail & uClear) | (uint64_t(' ') << (8 * (uSign - 5)));
    }
    const uint64_t uDigits = EightDigits(DigitValues(uHead)) * 100000 + EightDigits(DigitValues(uTail));
    const double dMagnitude = static_cast<double>(uDigits) / adPowerOf10[3];
    return bNegative ? -dMagnitude : dMagnitude;
}

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
namespace rnx_number {

// The F14.3 value of the first 14 bytes of a loaded cell whose column 11 holds the point.
inline double ObsValueOfVector(__m128i vText)
{
    const __m128i vValue = _mm_sub_epi8(vText, _mm_set1_epi8('0'));
    const __m128i vDigit = _mm_cmpeq_epi8(_mm_min_epu8(vValue, _mm_set1_epi8(9)), vValue);
    const __m128i vBlank = _mm_cmpeq_epi8(vText, _mm_set1_epi8(' '));
    // Bit k for column k + 1: 0-9 integer part, 11-13 decimals.
    const unsigned kColumns = 0x3BFFu;
    const unsigned uPlain = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(vDigit, vBlank)));
    bool bNegative = false;
    if ((~uPlain & kColumns) != 0) {
        // Every column a digit or blank but one sign, which stands before the point with only blanks before it.
        const unsigned uBlank = static_cast<unsigned>(_mm_movemask_epi8(vBlank));
        const unsigned uMinus = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(vText, _mm_set1_epi8('-'))));
        const unsigned uPlus = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(vText, _mm_set1_epi8('+'))));
        const unsigned uSign = (uMinus | uPlus) & kColumns;
        const unsigned uOther = kColumns & ~uPlain;
        if ((uOther & ~uSign) != 0 || (uSign & (uSign - 1)) != 0 || (uSign & ~0x3FFu) != 0 ||
            (uSign != 0 && ((uSign - 1) & ~uBlank) != 0))
            return 0.0;
        bNegative = (uMinus & uSign) != 0;
    }
    // The 13 digits (blanks and the sign as zeros) behind three zeros, the point left out.
    const __m128i vDigits = _mm_and_si128(vValue, vDigit);
    const __m128i vLow = _mm_set_epi8(0, 0, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    const __m128i vSixteen = _mm_or_si128(_mm_and_si128(_mm_slli_si128(vDigits, 3), vLow),
                                          _mm_andnot_si128(vLow, _mm_slli_si128(vDigits, 2)));
    const __m128i vTens = _mm_set1_epi32(0x0001000A);   // 16-bit pairs (10, 1)
    const __m128i vPairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(vSixteen, _mm_setzero_si128()), vTens),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(vSixteen, _mm_setzero_si128()), vTens));
    const __m128i vFours = _mm_madd_epi16(vPairs, _mm_set1_epi32(0x00010064));   // (100, 1)
    const __m128i vEights = _mm_madd_epi16(_mm_packs_epi32(vFours, vFours), _mm_set1_epi32(0x00012710));   // (10000, 1)
    const uint64_t uHigh = static_cast<uint32_t>(_mm_cvtsi128_si32(vEights));
    const uint64_t uLowPart = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(vEights, 4)));
    const double dMagnitude = static_cast<double>(uHigh * 100000000u + uLowPart) / adPowerOf10[3];
    return bNegative ? -dMagnitude : dMagnitude;
}

} // namespace rnx_number
#endif

namespace rnx_number {

// A loss-of-lock or signal strength indicator column: its digit 1-9, else 0.
inline uint8_t IndicatorOf(unsigned uCharacter)
{
    const unsigned uDigit = (uCharacter & 0xFFu) - '1';
    return static_cast<uint8_t>(uDigit < 9u ? uDigit + 1u : 0u);
}

} // namespace rnx_number

// The same value for a cell whose 16 columns (its indicators included) can be read: with SSE2 the
// cell is checked and summed as one vector.
inline double RnxParseObsValueWide(const char* pCell)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    if (pCell[10] != '.')
        return 0.0;
    return rnx_number::ObsValueOfVector(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pCell)));
#else
    return RnxParseObsValue(pCell);
#endif
}

// A whole 16-column cell from one load: the value as RnxParseObsValueWide reads it, and the
// loss-of-lock (column 15) and signal strength (column 16) indicators, each a digit 1-9 or 0.
inline double RnxParseObsCell(const char* pCell, uint8_t& ruLLI, uint8_t& ruSSI)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    const __m128i vText = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pCell));
    const unsigned uIndicators = static_cast<unsigned>(_mm_extract_epi16(vText, 7));
    ruLLI = rnx_number::IndicatorOf(uIndicators);
    ruSSI = rnx_number::IndicatorOf(uIndicators >> 8);
    if (pCell[10] != '.')
        return 0.0;
    return rnx_number::ObsValueOfVector(vText);
#else
    ruLLI = rnx_number::IndicatorOf(static_cast<unsigned char>(pCell[14]));
    ruSSI = rnx_number::IndicatorOf(static_cast<unsigned char>(pCell[15]));
    return RnxParseObsValue(pCell);
#endif
}

// The same for the last cell of a line that ends inside its indicators: uAvailable (14 or 15) of its
// columns are on the line, the missing ones count as blanks, and nothing beyond them is read (the
// cell is gathered from two overlapping eight-byte loads).
inline double RnxParseObsCellShort(const char* pCell, size_t uAvailable, uint8_t& ruLLI, uint8_t& ruSSI)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    using namespace rnx_number;
    const unsigned uMissing = static_cast<unsigned>(16u - uAvailable);   // 1 or 2
    const uint64_t uLow = LoadLittle8(pCell);
    const uint64_t uHigh = (LoadLittle8(pCell + uAvailable - 8) >> (8u * uMissing)) |
                           (0x2020202020202020ULL << (8u * (8u - uMissing)));
    const __m128i vText = _mm_set_epi64x(static_cast<long long>(uHigh), static_cast<long long>(uLow));
    ruLLI = IndicatorOf(static_cast<unsigned>(uHigh >> 48));
    ruSSI = IndicatorOf(static_cast<unsigned>(uHigh >> 56));
    if (pCell[10] != '.')
        return 0.0;
    return ObsValueOfVector(vText);
#else
    ruLLI = uAvailable > 14 ? rnx_number::IndicatorOf(static_cast<unsigned char>(pCell[14])) : 0;
    ruSSI = 0;
    return RnxParseObsValue(pCell);
#endif
}

// Always yields a value: a number, an infinity (all nines, or an infinity word at the end) or NaN
// (empty, blank, unreadable, "nan").
void RnxParseReal(const char* pField, uint8_t uWidth, uint8_t uDecimals, double& rdValue);

// The F7.1 value of a meteorological field whose 7 columns all exist: RnxParseReal(pField, 7, 1, value),
// bit for bit. The usual field (blanks, an optional sign, digits, the point and its decimal) is read
// here; any other (nines, a word, blanks only, stray characters) the general way.
inline double RnxParseMetValue(const char* pField)
{
    const bool bNines = pField[1] == '9' && pField[2] == '9' && pField[3] == '9' && pField[4] == '9' && pField[6] == '9';
    if (pField[5] == '.' && pField[6] >= '0' && pField[6] <= '9' && !bNines) {
        size_t i = 0;
        while (i < 5 && pField[i] == ' ')
            ++i;
        bool bNegative = false;
        if (i < 5 && (pField[i] == '-' || pField[i] == '+')) {
            bNegative = pField[i] == '-';
            ++i;
        }
        uint32_t uDigits = 0;
        for (; i < 5 && pField[i] >= '0' && pField[i] <= '9'; ++i)
            uDigits = uDigits * 10 + static_cast<uint32_t>(pField[i] - '0');
        if (i == 5) {
            uDigits = uDigits * 10 + static_cast<uint32_t>(pField[6] - '0');
            const double dMagnitude = static_cast<double>(uDigits) / rnx_number::adPowerOf10[1];
            return bNegative ? -dMagnitude : dMagnitude;
        }
    }
    double dValue = 0.0;
    RnxParseReal(pField, 7, 1, dValue);
    return dValue;
}

// The same on a field of a line that may end before or inside the field: missing columns count as
// blanks and nothing beyond the line is read. uStart is the 0-based index of the field's first column.
bool RnxParseFixedPointAt(const std::string& rsLine, size_t uStart, uint32_t uWidth, int32_t iDecimals,
                          double& rdValue);
void RnxParseRealAt(const std::string& rsLine, size_t uStart, uint8_t uWidth, uint8_t uDecimals,
                    double& rdValue);

// Exponent field with a "D" exponent letter ("%W.PE" with E -> D), right-aligned, never cut to the
// width; NaN gives ruWidth blanks, an infinity "INF" / "-INF" right-aligned.
std::string RnxFormatExponentD(const double& rdValue, const uint8_t& ruWidth, const uint8_t& ruPrecision);

// The most characters RnxWriteExponentD writes: the field, or a number wider than it (sign, digit,
// point, the decimals, "D+308").
constexpr size_t RnxExponentDMaxLength(uint8_t uWidth, uint8_t uPrecision)
{
    return static_cast<size_t>(uWidth) > static_cast<size_t>(uPrecision) + 8u ? static_cast<size_t>(uWidth)
                                                                              : static_cast<size_t>(uPrecision) + 8u;
}
// RnxFormatExponentD's text, written at pOut (room for RnxExponentDMaxLength characters) without
// allocating; returns the end of the text.
char* RnxWriteExponentD(char* pOut, double dValue, uint8_t uWidth, uint8_t uPrecision);
void RnxExponentDToE(std::string& rsText);   // first "D-" -> "E-", first "D+" -> "E+"
void RnxExponentEToD(std::string& rsText);   // first "E-" -> "D-", first "E+" -> "D+"

// A field that holds one complete number and nothing else: blanks around it, an optional sign, digits
// with an optional point (at least one digit), and an optional exponent (E, e, D or d, an optional
// sign, at least one digit), or one of the words "inf", "infinity", "nan" in any case after an optional
// sign. The value is the double nearest to the text (an overflow gives an infinity). False, with the
// value untouched, for anything else, a blank field included.
bool RnxParseNumberStrict(const char* pText, size_t uLength, double& rdValue);

// A 19-column navigation value in the layout writers use: a blank or sign, a digit, the point, twelve
// digits, an exponent letter (D, d, E or e), a sign and two digits; or, without the digit before the
// point, a blank and then a blank or sign. Its value is RnxParseNumberStrict's on the same 19 columns,
// to the bit. False, with the value untouched, for any other text, which the caller reads the general way.
namespace rnx_number {

constexpr double adExactPowerOf10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool IsDigitChar(char c)
{
    return c >= '0' && c <= '9';
}

// The value of a well-formed navigation field whose scale is no exact power of ten.
bool NavValueByConversion(const char* pField, bool bNegative, double& rdValue);

// The twelve decimals of a navigation field (columns 4-15) as one number; false when one is no digit.
inline bool NavDecimals(const char* pField, uint64_t& ruValue)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    const __m128i vText = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pField + 3));
    const __m128i vValue = _mm_sub_epi8(vText, _mm_set1_epi8('0'));
    const __m128i vDigit = _mm_cmpeq_epi8(_mm_min_epu8(vValue, _mm_set1_epi8(9)), vValue);
    if ((_mm_movemask_epi8(vDigit) & 0x0FFF) != 0x0FFF)
        return false;
    // Four zeros, then the twelve digits: two numbers of eight digits each.
    const __m128i vSixteen = _mm_slli_si128(vValue, 4);
    const __m128i vTens = _mm_set1_epi32(0x0001000A);   // 16-bit pairs (10, 1)
    const __m128i vPairs = _mm_packs_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(vSixteen, _mm_setzero_si128()), vTens),
                                           _mm_madd_epi16(_mm_unpackhi_epi8(vSixteen, _mm_setzero_si128()), vTens));
    const __m128i vFours = _mm_madd_epi16(vPairs, _mm_set1_epi32(0x00010064));   // (100, 1)
    const __m128i vEights = _mm_madd_epi16(_mm_packs_epi32(vFours, vFours), _mm_set1_epi32(0x00012710));   // (10000, 1)
    const uint64_t uHigh = static_cast<uint32_t>(_mm_cvtsi128_si32(vEights));
    const uint64_t uLow = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(vEights, 4)));
    ruValue = uHigh * 100000000u + uLow;
    return true;
#else
    uint64_t uValue = 0;
    for (size_t i = 3; i < 15; ++i) {
        if (!IsDigitChar(pField[i]))
            return false;
        uValue = uValue * 10 + static_cast<uint64_t>(pField[i] - '0');
    }
    ruValue = uValue;
    return true;
#endif
}

} // namespace rnx_number

inline bool RnxParseNavValue(const char* pField, double& rdValue)
{
    using namespace rnx_number;
    const char cLetter = pField[15];
    if (pField[2] != '.' || (cLetter != 'D' && cLetter != 'd' && cLetter != 'E' && cLetter != 'e') ||
        (pField[16] != '-' && pField[16] != '+') || !IsDigitChar(pField[17]) || !IsDigitChar(pField[18]))
        return false;
    bool bNegative = false;
    uint64_t uLead = 0;
    if (IsDigitChar(pField[1])) {
        if (pField[0] != ' ' && pField[0] != '-' && pField[0] != '+')
            return false;
        bNegative = pField[0] == '-';
        uLead = static_cast<uint64_t>(pField[1] - '0');
    } else if (pField[0] != ' ' || (pField[1] != ' ' && pField[1] != '-' && pField[1] != '+')) {
        return false;
    } else {
        bNegative = pField[1] == '-';
    }
    uint64_t uDecimals = 0;
    if (!NavDecimals(pField, uDecimals))
        return false;
    const uint64_t uMantissa = uLead * 1000000000000ULL + uDecimals;
    if (uMantissa == 0) {
        rdValue = bNegative ? -0.0 : 0.0;
        return true;
    }
    const int iWritten = (pField[17] - '0') * 10 + (pField[18] - '0');
    const int iExponent = (pField[16] == '-' ? -iWritten : iWritten) - 12;
    if (iExponent < -22 || iExponent > 22)
        return NavValueByConversion(pField, bNegative, rdValue);
    // Both operands exact (at most 13 digits): one rounding gives the nearest double.
    const double dMantissa = static_cast<double>(uMantissa);
    const double dMagnitude =
        iExponent < 0 ? dMantissa / adExactPowerOf10[-iExponent] : dMantissa * adExactPowerOf10[iExponent];
    rdValue = bNegative ? -dMagnitude : dMagnitude;
    return true;
}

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

// Lines only navigation files have: IONOSPHERIC CORR, TIME SYSTEM CORR, and the first line and the
// broadcast-orbit lines of a message.

#include "RnxKeywordInterpreter.h"

#include <cassert>
#include <cstring>
#include <limits>

#include "RnxLineFields.h"
#include "RnxNavTables.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

using namespace rnx_fields;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Field of a line from a 0-based column, cut short where the line ends.
inline Field FieldAt(std::string_view rsLine, size_t uStart, size_t uWidth)
{
    if (uStart >= rsLine.size())
        return Field{rsLine.data() + rsLine.size(), 0};
    const size_t uRest = rsLine.size() - uStart;
    return Field{rsLine.data() + uStart, uRest < uWidth ? uRest : uWidth};
}

// Eight ASCII digits at p as a number, or false when any of them is no digit. Read as one 64-bit word
// where the byte order allows (one digit per byte, lowest address first).
inline bool EightDigits(const char* p, uint64_t& ruValue)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    uint64_t uWord = 0;
    std::memcpy(&uWord, p, 8);
    if ((uWord & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u ||
        ((uWord + 0x0606060606060606u) & 0xF0F0F0F0F0F0F0F0u) != 0x3030303030303030u)
        return false;
    uWord -= 0x3030303030303030u;
    uWord = uWord * 10u + (uWord >> 8);
    uWord = (((uWord & 0x000000FF000000FFu) * (100u + (1000000ull << 32))) +
             (((uWord >> 16) & 0x000000FF000000FFu) * (1u + (10000ull << 32)))) >> 32;
    ruValue = uWord;
    return true;
#else
    uint64_t uValue = 0;
    for (size_t i = 0; i < 8; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        uValue = uValue * 10u + static_cast<uint64_t>(p[i] - '0');
    }
    ruValue = uValue;
    return true;
#endif
}

// The usual navigation number ("-1.234567890123D-09") converted exactly without the runtime: at most
// 19 digits whose value needs no more than 53 bits, scaled by a power of ten of at most 22 (both exact
// doubles, so one division or multiplication rounds correctly). False for anything else.
bool FastReal(const char* p, size_t uLength, double& rdValue)
{
    static const double adPowers[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    size_t i = 0;
    bool bNegative = false;
    if (i < uLength && (p[i] == '-' || p[i] == '+')) {
        bNegative = p[i] == '-';
        ++i;
    }
    uint64_t uMantissa = 0;
    int iDigits = 0;
    int iExponent = 0;
    bool bAnyDigit = false;
    bool bFraction = false;
    for (; i < uLength; ++i) {
        const char c = p[i];
        if (c == '.' && !bFraction) {
            bFraction = true;
            // The fraction's digits eight at a time while the mantissa has room for them.
            uint64_t uEight = 0;
            while (i + 9 <= uLength && iDigits <= 11 && EightDigits(p + i + 1, uEight)) {
                if (uMantissa == 0 && uEight == 0) {
                    iExponent -= 8;
                } else {
                    uMantissa = uMantissa * 100000000u + uEight;
                    iDigits = uMantissa < 100000000u ? 8 : iDigits + 8;
                    iExponent -= 8;
                }
                bAnyDigit = true;
                i += 8;
            }
            continue;
        }
        if (c < '0' || c > '9')
            break;
        bAnyDigit = true;
        if (uMantissa != 0 || c != '0') {
            if (++iDigits > 19)
                return false;
            uMantissa = uMantissa * 10u + static_cast<uint64_t>(c - '0');
        }
        if (bFraction)
            --iExponent;
    }
    if (!bAnyDigit)
        return false;
    if (i < uLength && (p[i] == 'E' || p[i] == 'e' || p[i] == 'D' || p[i] == 'd')) {
        ++i;
        bool bExpNegative = false;
        if (i < uLength && (p[i] == '-' || p[i] == '+')) {
            bExpNegative = p[i] == '-';
            ++i;
        }
        if (i == uLength)
            return false;
        int iWritten = 0;
        for (; i < uLength && p[i] >= '0' && p[i] <= '9' && iWritten < 1000; ++i)
            iWritten = iWritten * 10 + (p[i] - '0');
        iExponent += bExpNegative ? -iWritten : iWritten;
    }
    if (i != uLength || uMantissa > (uint64_t(1) << 53))
        return false;
    double dValue = static_cast<double>(uMantissa);
    if (uMantissa != 0) {
        if (iExponent < -22 || iExponent > 22)
            return false;
        dValue = iExponent < 0 ? dValue / adPowers[-iExponent] : dValue * adPowers[iExponent];
    }
    rdValue = bNegative ? -dValue : dValue;
    return true;
}

// What a value field of a navigation line holds.
enum class EFieldValue { Blank, Number, Unreadable };

// The field read as a real: blank, one complete number (the exponent letter D or d reads as E, with or
// without a sign after it; no locale involved), or anything else, which is no value at all. The usual
// value goes through FastReal, the rest through the strict reader.
EFieldValue ReadRealField(const Field& roField, double& rdValue)
{
    const Field oToken = FirstToken(roField);
    if (oToken.n == 0)
        return EFieldValue::Blank;
    const size_t uAfter = static_cast<size_t>(oToken.p + oToken.n - roField.p);
    const bool bAlone = FirstToken(Field{oToken.p + oToken.n, roField.n - uAfter}).n == 0;
    if (bAlone && FastReal(oToken.p, oToken.n, rdValue))
        return EFieldValue::Number;
    return RnxParseNumberStrict(roField.p, roField.n, rdValue) ? EFieldValue::Number : EFieldValue::Unreadable;
}

// The same for a value field of a message: one in the writers' layout is read at once.
inline EFieldValue ReadMessageField(const Field& roField, double& rdValue)
{
    if (roField.n == 19 && RnxParseNavValue(roField.p, rdValue))
        return EFieldValue::Number;
    return ReadRealField(roField, rdValue);
}

// "%d" of a field of blanks followed by digits, the usual integer field; false for any other field,
// which ReadInt then reads.
inline bool ReadUsualInt(const Field& roField, int32_t& riValue)
{
    size_t i = 0;
    while (i < roField.n && roField.p[i] == ' ')
        ++i;
    if (i == roField.n || roField.n > 9)
        return false;
    int32_t iValue = 0;
    for (; i < roField.n; ++i) {
        const char c = roField.p[i];
        if (c < '0' || c > '9')
            return false;
        iValue = iValue * 10 + (c - '0');
    }
    riValue = iValue;
    return true;
}

// ReadInt and ReadIntInto with the usual field read at once.
inline bool ReadMessageInt(const Field& roField, int32_t& riValue)
{
    return ReadUsualInt(roField, riValue) || ReadInt(roField, riValue);
}

template <class T>
inline void ReadMessageIntInto(const Field& roField, T& rTarget)
{
    int32_t iValue = 0;
    if (ReadUsualInt(roField, iValue))
        rTarget = static_cast<T>(iValue);
    else
        ReadIntInto(roField, rTarget);
}

// The two columns of the transmitting satellite as an unsigned number: leading blanks allowed, the
// digits must end the text.
bool ReadSatelliteColumns(const Field& roField, uint32_t& ruValue)
{
    size_t i = 0;
    while (i < roField.n && roField.p[i] == ' ')
        ++i;
    if (i == roField.n)
        return false;
    uint32_t uValue = 0;
    for (; i < roField.n; ++i) {
        const char c = roField.p[i];
        if (c < '0' || c > '9')
            return false;
        uValue = uValue * 10u + static_cast<uint32_t>(c - '0');
    }
    ruValue = uValue;
    return true;
}

// A line short of values is accepted where its message may leave values out: once the values that
// may be left out there are all blank, the line's other values may be blank too. Writers leave out a
// trailing spare and still write the other one, so a line whose blanks are all such values passes too.
bool BlankAllowed(uint32_t uSystem, uint16_t uLinesLeft, const bool abPresent[4])
{
    const uint32_t uMayBeBlank = RnxGetNavOrbitBlankMask(uSystem, uLinesLeft);
    if (uMayBeBlank == 0)
        return false;
    uint32_t uBlank = 0;
    for (uint32_t u = 0; u < 4; ++u)
        if (!abPresent[u])
            uBlank |= 1u << u;
    return (uBlank & uMayBeBlank) == uMayBeBlank || (uBlank & ~uMayBeBlank) == 0;
}

} // namespace

// ---- IONOSPHERIC CORR ----

eRNX_ERROR CRnxKeywordInterpreter::ParseIonosphericCorr(const std::string& rsLine, RNX_IONOCORR& roRecord) const
{
    assert(roRecord.uTransmittingSatId == RNX_IONOCORR::UnknownSatId && !roRecord.transmissionTime.IsValid());
    if (rsLine.size() < 6)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    eRNX_ERROR eResult = eRNX_S_OK;
    roRecord.uType = RnxGetIonoCorrTypeFromText(RnxTrimmed(rsLine.substr(0, 4)));

    for (size_t uPiece = 0; uPiece < 4; ++uPiece) {
        double dValue = 0.0;
        const EFieldValue eValue = ReadRealField(FieldAt(rsLine, 5 + 12 * uPiece, 12), dValue);
        if (eValue == EFieldValue::Number) {
            roRecord.vCoefficients.push_back(dValue);
            continue;
        }
        if (eValue == EFieldValue::Unreadable) {
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
            continue;
        }
        // Galileo lines have three coefficients.
        if (roRecord.uType == eRNX_IONO_GAL && roRecord.vCoefficients.size() == 3)
            break;
        eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    }
    if (roRecord.uType == eRNX_IONO_GAL && roRecord.vCoefficients.size() == 4 && roRecord.vCoefficients[3] == 0.0)
        roRecord.vCoefficients.pop_back();

    if (rsLine.size() > 54 && rsLine[54] != ' ') {
        const char cMark = rsLine[54] >= 'a' && rsLine[54] <= 'z' ? static_cast<char>(rsLine[54] - 'a' + 'A')
                                                                 : rsLine[54];
        if (cMark >= 'A' && cMark <= 'X') {
            roRecord.transmissionTime.uWeek = 0;
            roRecord.transmissionTime.uMilliseconds = static_cast<uint32_t>(cMark - 'A') * 3600000u;
        } else {
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
        }
    }
    const Field oSatellite = FieldAt(rsLine, 56, 2);
    if (oSatellite.n != 0 && !IsBlank(oSatellite)) {
        uint32_t uSatellite = 0;
        if (ReadSatelliteColumns(oSatellite, uSatellite))
            roRecord.uTransmittingSatId = uSatellite;
        else
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    }
    const bool bBeidou = roRecord.uType == eRNX_IONO_BDSA || roRecord.uType == eRNX_IONO_BDSB;
    if (bBeidou && uVersionCode >= eRNX_VERSION_303 &&
        (!roRecord.transmissionTime.IsValid() || roRecord.uTransmittingSatId == RNX_IONOCORR::UnknownSatId))
        eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    return eResult;
}

// ---- TIME SYSTEM CORR ----

eRNX_ERROR CRnxKeywordInterpreter::ParseTimeSystemCorr(const std::string& rsLine, RNX_TIMESYSCORR& roRecord)
{
    if (rsLine.size() < 46)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    eRNX_ERROR eResult = eRNX_S_OK;
    roRecord.uType = RnxGetTimeSysCorrTypeFromText(RnxTrimmed(rsLine.substr(0, 4)));
    // A correction of a kind the library does not know cannot be used or written again.
    if (roRecord.uType == 0)
        eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    if (ReadRealField(FieldAt(rsLine, 5, 17), roRecord.dA0) == EFieldValue::Unreadable ||
        ReadRealField(FieldAt(rsLine, 22, 16), roRecord.dA1) == EFieldValue::Unreadable)
        eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    ReadIntInto(FieldAt(rsLine, 38, 7), roRecord.uRefTime);
    ReadIntInto(FieldAt(rsLine, 45, 5), roRecord.uRefWeek);

    const std::string sProvider = RnxTrimmed(FieldAt(rsLine, 51, 5).Str());
    const std::string sUtcId = RnxTrimmed(FieldAt(rsLine, 57, 2).Str());
    if (roRecord.uType != eRNX_TSC_SBUT) {
        if (!sProvider.empty() || !sUtcId.empty())
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
        return eResult;
    }
    roRecord.uSbasProvider = RnxGetSbasProviderFromText(sProvider);
    if (roRecord.uSbasProvider == 0) {
        // "Snn": the letter, then the satellite's two digits.
        const Field oDigits = FieldAt(sProvider, 1, 2);
        if (!ReadIntInto(oDigits, roRecord.uSbasSatellite))
            eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    }
    if (!ReadIntInto(Field{sUtcId.data(), sUtcId.size()}, roRecord.iUtcId))
        eResult = eRNX_W_HEADER_DATA_UNKNOWN;
    return eResult;
}

// ---- first line of a message ----

eRNX_ERROR CRnxKeywordInterpreter::ParseNavRecordFirstLine(const std::string& rsLine, uint32_t& ruSystem,
                                                           uint8_t& ruSatellite, RNX_DATETIME& roToc,
                                                           std::vector<double>& rvValues)
{
    eRNX_ERROR eResult = rsLine.size() < 62 ? eRNX_W_DATA_READ_ERROR : eRNX_S_OK;
    ruSystem = rsLine.empty() ? 0 : RnxGetSatSystemOfLetter(rsLine[0]);

    int32_t iSatellite = 0;
    if (ReadMessageInt(FieldAt(rsLine, 1, 2), iSatellite) && ruSystem != eRNX_SYS_SBAS &&
        IsSatelliteInRange(ruSystem, iSatellite))
        ruSatellite = static_cast<uint8_t>(iSatellite);
    else
        eResult = eRNX_W_DATA_READ_ERROR;

    ReadMessageIntInto(FieldAt(rsLine, 4, 4), roToc.uYear);
    ReadMessageIntInto(FieldAt(rsLine, 8, 3), roToc.uMonth);
    ReadMessageIntInto(FieldAt(rsLine, 11, 3), roToc.uDay);
    ReadMessageIntInto(FieldAt(rsLine, 14, 3), roToc.uHour);
    ReadMessageIntInto(FieldAt(rsLine, 17, 3), roToc.uMinute);
    int32_t iSeconds = 0;
    if (ReadMessageInt(FieldAt(rsLine, 20, 3), iSeconds))
        roToc.dSeconds = static_cast<double>(iSeconds);

    // A clock value that is no number is not given, as a blank one.
    double adClock[3] = {0.0, 0.0, 0.0};
    for (size_t u = 0; u < 3; ++u) {
        if (ReadMessageField(FieldAt(rsLine, 23 + 19 * u, 19), adClock[u]) != EFieldValue::Number) {
            adClock[u] = kNaN;
            eResult = eRNX_W_DATA_READ_ERROR;
            break;
        }
    }
    rvValues.insert(rvValues.end(), adClock, adClock + 3);
    return eResult;
}

// ---- broadcast-orbit line ----

eRNX_ERROR CRnxKeywordInterpreter::ParseNavOrbitLine(std::string_view rsLine, const uint32_t& ruSystem,
                                                     uint16_t& ruLinesLeft, std::vector<double>& rvValues)
{
    if (rsLine.size() < 5) {
        ruLinesLeft = 0;
        return eRNX_W_DATA_READ_ERROR;
    }
    // A line with text in its indent or after column 80 is refused, but still takes its place in the
    // message: its values count as not given, so the later lines keep their own fields.
    const bool bIndent = rsLine[0] != ' ' || rsLine[1] != ' ' || rsLine[2] != ' ' || rsLine[3] != ' ';
    if (bIndent || (rsLine.size() > 80 && rsLine.find_first_not_of(' ', 80) != std::string_view::npos)) {
        rvValues.insert(rvValues.end(), 4, kNaN);
        if (ruLinesLeft > 0)
            --ruLinesLeft;
        return eRNX_W_DATA_READ_ERROR;
    }
    // A value that is no number (text in its field, a sign of the next field at its end) is not
    // given, and the line is reported.
    double adValues[4];
    bool abPresent[4];
    size_t uPresent = 0;
    bool bUnreadable = false;
    bool bSignTaken = false;
    for (size_t u = 0; u < 4; ++u) {
        const Field oField = FieldAt(rsLine, 4 + 19 * u, 19);
        EFieldValue eValue = ReadMessageField(oField, adValues[u]);
        // A sign in the last column of a field belongs to the next value (a line in another layout):
        // that value has lost it and is no more given than the field it stands in.
        if (bSignTaken)
            eValue = EFieldValue::Unreadable;
        bSignTaken = eValue == EFieldValue::Unreadable && oField.n == 19 &&
                     (oField.p[18] == '-' || oField.p[18] == '+');
        abPresent[u] = eValue == EFieldValue::Number;
        bUnreadable = bUnreadable || eValue == EFieldValue::Unreadable;
        if (abPresent[u])
            ++uPresent;
        else
            adValues[u] = kNaN;
    }
    eRNX_ERROR eResult = bUnreadable ? eRNX_W_DATA_READ_ERROR : eRNX_S_OK;
    if (uPresent < 4 && ruLinesLeft > 1 && !BlankAllowed(ruSystem, ruLinesLeft, abPresent))
        eResult = eRNX_W_DATA_READ_ERROR;
    for (const double dValue : adValues)
        rvValues.push_back(dValue);
    if (ruLinesLeft > 0)
        --ruLinesLeft;
    return eResult;
}

#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RnxNumberFields.h"
#include "RnxStringFormat.h"
#include "allocation_counter.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Formats one field into a blank buffer with guard bytes on both sides.
std::string FormatFixed(double dValue, uint32_t uWidth, uint32_t uDecimals)
{
    std::string sBuffer = "####" + std::string(uWidth, ' ') + "####";
    char* const pField = &sBuffer[4];
    char* pCursor = pField;
    RnxFormatFixed(pCursor, dValue, uWidth, uDecimals);
    EXPECT_EQ(pCursor, pField + uWidth);
    EXPECT_EQ(sBuffer.substr(0, 4), "####");
    EXPECT_EQ(sBuffer.substr(4 + uWidth), "####");
    return sBuffer.substr(4, uWidth);
}

struct FixedCase {
    const char* pField;
    uint32_t uWidth;
    int32_t iDecimals;
    bool bOk;
    double dValue;
};

TEST(ParseFixedPoint, Table)
{
    const FixedCase aCases[] = {
        {"        12.345", 14, 3, true, 12.345},
        {"       12.345 ", 14, 3, false, 0.0},   // point one column to the left
        {"   -0.5", 7, 1, true, -0.5},
        {"  +12.5", 7, 1, true, 12.5},
        {"   -.5", 6, 1, true, -0.5},
        {"  123456789.123", 15, 3, true, 123456789.123},
        {"     7", 6, 0, false, 0.0},            // D 0: the point belongs in the last column
        {"    7.", 6, 0, true, 7.0},
        {"  1.2 ", 6, 2, true, 1.2},             // trailing blank decimal reads as zero
        {"  1.2x", 6, 2, false, 0.0},            // other characters make the field unreadable
        {" nan.0", 6, 1, false, 0.0},
        {"12.5", 4, 4, false, 0.0},              // no room for the point
        {"12.5", 4, 5, false, 0.0},
        {"12.5", 4, -1, false, 0.0},
        {"", 0, 0, false, 0.0},
        {"  0.1234567890", 14, 10, false, 0.0},  // beyond the 32-bit fraction scales
    };
    for (const FixedCase& roCase : aCases) {
        double dValue = -99.0;
        EXPECT_EQ(RnxParseFixedPoint(roCase.pField, roCase.uWidth, roCase.iDecimals, dValue), roCase.bOk)
            << '"' << roCase.pField << '"';
        EXPECT_DOUBLE_EQ(dValue, roCase.dValue) << '"' << roCase.pField << '"';
    }
}

// The integer part is 64 bits wide; the value is the double nearest to the text.
TEST(ParseFixedPoint, WideIntegerPartsAndNearestValue)
{
    const FixedCase aCases[] = {
        {"9999999999.999", 14, 3, true, 9999999999.999},
        {"4294967296.001", 14, 3, true, 4294967296.001},
        {"   12345678901.2345", 19, 4, true, 12345678901.2345},
        {"12345678901234567890123.4", 25, 1, false, 0.0},   // more digits than 64 bits hold
        {"  20x76608.780", 14, 3, false, 0.0},
        {"  2007-608.780", 14, 3, false, 0.0},
        {"      0.1", 9, 1, true, 0.1},
        {"  20076608.780", 14, 3, true, 20076608.780},
    };
    for (const FixedCase& roCase : aCases) {
        double dValue = -99.0;
        EXPECT_EQ(RnxParseFixedPoint(roCase.pField, roCase.uWidth, roCase.iDecimals, dValue), roCase.bOk)
            << '"' << roCase.pField << '"';
        EXPECT_EQ(dValue, roCase.dValue) << '"' << roCase.pField << '"';
        if (roCase.uWidth == 14 && roCase.iDecimals == 3) {
            EXPECT_EQ(RnxParseObsValue(roCase.pField), dValue) << '"' << roCase.pField << '"';
        }
    }
}

// Both observation cell parsers read every cell as the general parser does, to the bit (a negative
// zero included): each column of some cells replaced in turn by each character of a set.
TEST(ParseObsValue, SameBitsAsTheFixedPointParserColumnByColumn)
{
    const char* const apBases[] = {"  20076608.780", "     -1234.567", "-999999999.999", "          .   ",
                                   "        -0.000", "   123 456.7 8"};
    const char acCharacters[] = {' ', '0', '5', '9', '-', '+', '.', 'x', 'E', '\t', '\0', '/', ':', '\x80', '\xff'};
    for (const char* pBase : apBases) {
        for (size_t uColumn = 0; uColumn < 14; ++uColumn) {
            for (const char c : acCharacters) {
                char acCell[17] = "              79";   // the indicators are no part of the value
                std::memcpy(acCell, pBase, 14);
                acCell[uColumn] = c;
                double dExpected = 0.0;
                RnxParseFixedPoint(acCell, 14, 3, dExpected);
                const double dActual = RnxParseObsValue(acCell);
                const double dWide = RnxParseObsValueWide(acCell);
                uint8_t uLLI = 0, uSSI = 0;
                const double dCell = RnxParseObsCell(acCell, uLLI, uSSI);
                EXPECT_EQ(std::memcmp(&dCell, &dExpected, sizeof(double)), 0)
                    << '"' << pBase << "\" column " << uColumn << " char " << int(c);
                EXPECT_EQ(uLLI, 7);
                EXPECT_EQ(uSSI, 9);
                // A line that ends after the loss-of-lock column or right after the value.
                for (size_t uAvailable = 14; uAvailable <= 15; ++uAvailable) {
                    const std::string sShort(acCell, uAvailable);
                    const double dShort = RnxParseObsCellShort(sShort.data(), uAvailable, uLLI, uSSI);
                    EXPECT_EQ(std::memcmp(&dShort, &dExpected, sizeof(double)), 0)
                        << '"' << pBase << "\" column " << uColumn << " char " << int(c) << " of " << uAvailable;
                    EXPECT_EQ(uLLI, uAvailable == 15 ? 7 : 0);
                    EXPECT_EQ(uSSI, 0);
                }
                EXPECT_EQ(std::memcmp(&dActual, &dExpected, sizeof(double)), 0)
                    << '"' << pBase << "\" column " << uColumn << " char " << int(c) << ": " << dActual << " vs "
                    << dExpected;
                EXPECT_EQ(std::memcmp(&dWide, &dExpected, sizeof(double)), 0)
                    << '"' << pBase << "\" column " << uColumn << " char " << int(c) << ": " << dWide << " vs "
                    << dExpected;
            }
        }
    }
}

// The fast navigation value is the strict parser's, to the bit (a negative zero and the values whose
// scale is no exact power of ten included), wherever it takes a field; it takes the usual ones; and
// it leaves the value alone where it does not: each column of some fields replaced in turn by each
// character of a set, and many values printed as writers print them.
TEST(ParseNavValue, SameBitsAsTheStrictParserWhereverItTakesAField)
{
    const char* const apBases[] = {" 1.234567890123D-09", "-1.136868377216D-12", "-0.000000000000D+00",
                                   "  .426337239332e-03", " -.426337239332E+03", "+9.999999999999d+99",
                                   " 5.000000000000D-01", "  .000000000000D+00", "-1.000000000000e-99",
                                   " 4.294967295000D+09", " 2.000000000000E+10", " 7.450580596924D-09"};
    const char acCharacters[] = {' ', '0', '5', '9', '-', '+', '.', 'D', 'd', 'E', 'e', 'x', '\t', '\r', '\0', '\xff'};
    size_t uTaken = 0;
    auto fnCheck = [&uTaken](const char* pField, const std::string& rsWhat) {
        double dFast = 123.0;
        const bool bFast = RnxParseNavValue(pField, dFast);
        double dStrict = 0.0;
        const bool bStrict = RnxParseNumberStrict(pField, 19, dStrict);
        if (!bFast) {
            EXPECT_EQ(dFast, 123.0) << rsWhat;
            return false;
        }
        ++uTaken;
        EXPECT_TRUE(bStrict) << rsWhat;
        EXPECT_EQ(std::memcmp(&dFast, &dStrict, sizeof(double)), 0) << rsWhat << ": " << dFast << " vs " << dStrict;
        return true;
    };
    for (const char* pBase : apBases) {
        EXPECT_TRUE(fnCheck(pBase, pBase));
        for (size_t uColumn = 0; uColumn < 19; ++uColumn) {
            for (const char c : acCharacters) {
                char acField[20];
                std::memcpy(acField, pBase, 20);
                acField[uColumn] = c;
                fnCheck(acField, std::string("\"") + pBase + "\" column " + std::to_string(uColumn) + " char " +
                                     std::to_string(int(c)));
            }
        }
    }
    // Values over the whole range of the two exponent digits, in the writers' layout.
    uint64_t uState = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 20000; ++i) {
        uState = uState * 6364136223846793005ULL + 1442695040888963407ULL;
        const double dMantissa = static_cast<double>(uState >> 11) / 9007199254740992.0 * 9.0 + 1.0;
        const int iExponent = static_cast<int>((uState >> 3) % 199) - 99;
        char acField[32];
        std::snprintf(acField, sizeof(acField), "%19.12E", ((uState & 1) ? -dMantissa : dMantissa) * std::pow(10.0, iExponent));
        if (std::strlen(acField) != 19)
            continue;   // a three-digit exponent
        if (uState & 2)
            acField[15] = 'D';
        EXPECT_TRUE(fnCheck(acField, acField)) << acField;
    }
    EXPECT_GT(uTaken, 15000u);
}

// The meteorological value is RnxParseReal's F7.1 value, to the bit: each column of some fields
// replaced in turn by each character of a set.
TEST(ParseMetValue, SameBitsAsTheGeneralParserColumnByColumn)
{
    const char* const apBases[] = {" 1018.6", "   25.6", "  -10.5", "9999.9 ", " 9999.9", "-9999.9", "    0.0",
                                   "     .5", "    -.0", "   +3.4", "    nan", "   -inf", "       ", "12345.6"};
    const char acCharacters[] = {' ', '0', '5', '9', '-', '+', '.', 'x', 'n', '\t', '\0', '\xff'};
    for (const char* pBase : apBases) {
        for (size_t uColumn = 0; uColumn < 8; ++uColumn) {
            for (const char c : acCharacters) {
                char acField[8];
                std::memcpy(acField, pBase, 8);
                if (uColumn < 7)
                    acField[uColumn] = c;   // the last round keeps the base
                double dExpected = 0.0;
                RnxParseReal(acField, 7, 1, dExpected);
                const double dActual = RnxParseMetValue(acField);
                EXPECT_EQ(std::memcmp(&dActual, &dExpected, sizeof(double)), 0)
                    << '"' << pBase << "\" column " << uColumn << " char " << int(c) << ": " << dActual << " vs "
                    << dExpected;
            }
        }
    }
}

struct RealCase {
    const char* pField;
    uint8_t uWidth;
    uint8_t uDecimals;
    double dValue;   // NaN expected when NaN
};

void ExpectSame(double dActual, double dExpected, const std::string& rsWhat)
{
    if (std::isnan(dExpected)) {
        EXPECT_TRUE(std::isnan(dActual)) << rsWhat << " gave " << dActual;
    } else {
        EXPECT_EQ(dActual, dExpected) << rsWhat;
    }
}

TEST(ParseReal, Table)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const RealCase aCases[] = {
        {"9999.9", 6, 1, kInf},
        {"-9999.9", 7, 1, -kInf},
        {"-999.9", 6, 1, -kInf},
        {"x99999", 6, 1, kInf},      // the first character is not looked at
        {"9999x9", 6, 1, kInf},      // nor the one at the point's index
        {"99999x", 6, 1, dNaN},
        {"999999", 6, 0, kInf},
        {"5", 1, 0, kInf},           // one character: always infinite
        {"-", 1, 0, -kInf},
        {"  12.3", 6, 1, 12.3},
        {"      ", 6, 1, dNaN},
        {"   NaN", 6, 1, dNaN},
        {"   nAn", 6, 1, dNaN},
        {"  -inf", 6, 1, -kInf},
        {"   INF", 6, 1, kInf},
        {"inf   ", 6, 1, dNaN},      // trailing blanks: no word at the end
        {" -Infinity", 10, 1, -kInf},
        {"  Infinity", 10, 1, kInf},
        {" +infinity", 10, 1, kInf},
        {"  -nan", 6, 1, dNaN},
        {"  12.34", 7, 1, dNaN},     // misplaced point, no word
        {"  12.3", 6, 6, dNaN},      // no room for the point
        {"  12.3", 6, 9, dNaN},
        {"x99", 3, 3, kInf},         // no point column: every character after the first a nine
        {"-99", 3, 5, -kInf},
        {"9.9", 3, 3, dNaN},
        {"inf", 3, 3, kInf},         // the words are still tried
        {"-inf", 4, 7, -kInf},
        {"", 0, 0, dNaN},
    };
    for (const RealCase& roCase : aCases) {
        double dValue = -99.0;
        RnxParseReal(roCase.pField, roCase.uWidth, roCase.uDecimals, dValue);
        ExpectSame(dValue, roCase.dValue, std::string("\"") + roCase.pField + '"');
    }
}

TEST(ParseFieldAt, ShortLineReadsMissingColumnsAsBlanks)
{
    // Each line is built in a buffer of its exact size, so that AddressSanitizer sees any read beyond it.
    struct AtCase {
        const char* pLine;
        size_t uStart;
        uint8_t uWidth;
        uint8_t uDecimals;
        bool bFixedOk;
        double dReal;   // NaN expected when NaN
    };
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const AtCase aCases[] = {
        {"G01     12.345", 3, 11, 3, true, 12.345},      // field in full, at the end of the line
        {"G01     12.345", 3, 14, 3, false, dNaN},       // line ends inside the field: point misplaced
        {"G01", 3, 14, 3, false, dNaN},                  // line ends before the field
        {"G01", 30, 14, 3, false, dNaN},                 // far before
        {"xx   1.2", 2, 7, 2, true, 1.2},                // last decimal missing: blank
        {"  -inf", 0, 10, 1, false, dNaN},               // the word is followed by missing blanks
        {"A99999", 0, 8, 1, false, dNaN},                // nines stop where the line ends
        {"A9999999", 0, 8, 1, false, kInf},
    };
    for (const AtCase& roCase : aCases) {
        const std::string sLine(roCase.pLine);
        double dFixed = -99.0, dReal = -99.0;
        EXPECT_EQ(RnxParseFixedPointAt(sLine, roCase.uStart, roCase.uWidth, roCase.uDecimals, dFixed),
                  roCase.bFixedOk)
            << roCase.pLine;
        RnxParseRealAt(sLine, roCase.uStart, roCase.uWidth, roCase.uDecimals, dReal);
        ExpectSame(dReal, roCase.dReal, roCase.pLine);
    }
    // A field in full gives what the pointer form gives.
    const std::string sLine = "     -1234.567    999999.999";
    for (size_t uStart : {0u, 14u}) {
        double dAt = 0.0, dDirect = 0.0;
        RnxParseRealAt(sLine, uStart, 14, 3, dAt);
        RnxParseReal(sLine.data() + uStart, 14, 3, dDirect);
        EXPECT_EQ(dAt, dDirect);
    }
}

struct FormatCase {
    double dValue;
    uint32_t uWidth;
    uint32_t uDecimals;
    const char* pExpected;
};

TEST(FormatFixed, Table)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const FormatCase aCases[] = {
        {1.25, 8, 1, "     1.3"},            // half away from zero
        {-1.25, 8, 1, "    -1.3"},
        {-0.04, 8, 1, "    -0.0"},
        {0.0, 8, 3, "   0.000"},
        {7.0, 8, 0, "       7"},
        {0.05, 8, 2, "    0.05"},           // fraction zero-padded on the left
        {12.345, 14, 3, "        12.345"},
        {-12345678.9, 14, 3, " -12345678.900"},
        {0.999, 6, 2, "  1.00"},            // rounding carries into the integer part
        {4294967295.4, 12, 0, "  4294967295"},
        {4294967295.5, 12, 0, "            "},  // rounds to 2^32: left blank
        {1e12, 20, 3, "                    "},
        {dNaN, 8, 1, "        "},
        {kInf, 8, 1, "        "},
        {-kInf, 8, 1, "        "},
        {123456.0, 5, 0, "     "},           // wider than the field
        {-12345.0, 5, 0, "     "},           // sign does not fit
        {12345.0, 5, 0, "12345"},
        {-1.5, 4, 1, "-1.5"},
        {1.5, 2, 1, "  "},                   // no room for the point
        {1.5, 0, 0, ""},
        {1.5, 14, 10, "              "},     // more than 9 decimals
        {0.123456789, 12, 9, " 0.123456789"},
        {-0.0, 6, 1, "   0.0"},
    };
    for (const FormatCase& roCase : aCases) {
        EXPECT_EQ(FormatFixed(roCase.dValue, roCase.uWidth, roCase.uDecimals), roCase.pExpected)
            << roCase.dValue << " F" << roCase.uWidth << "." << roCase.uDecimals;
    }
}

TEST(FormatFixed, KeepsWhatTheBufferHeldAroundTheDigits)
{
    char acLine[] = "abcdefghij";
    char* pCursor = acLine;
    RnxFormatFixed(pCursor, 2.5, 4, 1);
    RnxFormatFixed(pCursor, -3.0, 6, 0);
    EXPECT_EQ(std::string(acLine), "a2.5efgh-3");
    EXPECT_EQ(pCursor, acLine + 10);
}

struct ExponentCase {
    double dValue;
    uint8_t uWidth;
    uint8_t uPrecision;
    const char* pExpected;
};

TEST(FormatExponentD, Table)
{
    const ExponentCase aCases[] = {
        {1.5, 19, 12, " 1.500000000000D+00"},
        {-0.000123, 19, 12, "-1.230000000000D-04"},
        {0.0, 19, 12, " 0.000000000000D+00"},
        {-0.0, 19, 12, "-0.000000000000D+00"},
        {1.0e100, 19, 12, "1.000000000000D+100"},
        {6.02214076e23, 12, 3, "   6.022D+23"},
        {-1.0e-5, 6, 2, "-1.00D-05"},      // wider than the width: not cut
        {2.5, 5, 0, "2D+00"},              // round half to even, as printf
        {kInf, 19, 12, "                INF"},
        {-kInf, 19, 12, "               -INF"},
        {std::numeric_limits<double>::quiet_NaN(), 19, 12, "                   "},
    };
    for (const ExponentCase& roCase : aCases) {
        EXPECT_EQ(RnxFormatExponentD(roCase.dValue, roCase.uWidth, roCase.uPrecision), roCase.pExpected)
            << roCase.dValue;
    }
}

TEST(ExponentLetters, FirstOccurrenceOnly)
{
    const struct {
        const char* pIn;
        const char* pDToE;
        const char* pEToD;
    } aCases[] = {
        {"1.0D-03", "1.0E-03", "1.0D-03"},
        {"1.0D-03 2.0D-04 3.0D+05 4.0D+06", "1.0E-03 2.0D-04 3.0E+05 4.0D+06", "1.0D-03 2.0D-04 3.0D+05 4.0D+06"},
        {"1.0E-03 2.0E+01 3.0E+02", "1.0E-03 2.0E+01 3.0E+02", "1.0D-03 2.0D+01 3.0E+02"},
        {"1.0d-03", "1.0d-03", "1.0d-03"},
        {"", "", ""},
    };
    for (const auto& roCase : aCases) {
        std::string sText = roCase.pIn;
        RnxExponentDToE(sText);
        EXPECT_EQ(sText, roCase.pDToE);
        sText = roCase.pIn;
        RnxExponentEToD(sText);
        EXPECT_EQ(sText, roCase.pEToD);
    }
}

TEST(Atof, AcceptsWhatTheRuntimeAccepts)
{
    const struct {
        const char* pText;
        double dValue;
    } aCases[] = {
        {"1.5", 1.5},
        {"  -.426e-03", -0.426e-03},
        {".5", 0.5},
        {"+2.5E+02", 250.0},
        {"\t 7", 7.0},
        {"12abc", 12.0},
        {"1.0e", 1.0},
        {"1.0e+", 1.0},
        {"-0.0", -0.0},
        {"abc", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"+-1", 0.0},
        {"-", 0.0},
        {".", 0.0},
        {"1e400", kInf},
        {"-1e400", -kInf},
        {"1e-400", 0.0},
        {"0.000001e-320", 0.0},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"inf", kInf},
        {"-Infinity", -kInf},
    };
    for (const auto& roCase : aCases) {
        EXPECT_EQ(RnxAtof(std::string(roCase.pText)), roCase.dValue) << '"' << roCase.pText << '"';
    }
    EXPECT_TRUE(std::isnan(RnxAtof(std::string("nan"))));
    // Only the given length is read.
    EXPECT_EQ(RnxAtof("12345", 3), 123.0);
}

TEST(ScanInt, ReadsLikePercentDWithoutOverflow)
{
    const struct {
        const char* pText;
        bool bOk;
        int32_t iValue;
    } aCases[] = {
        {"12", true, 12},
        {"  -7x", true, -7},
        {"+42", true, 42},
        {"12abc", true, 12},
        {"abc", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"+ 1", false, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"000000000000000000012", true, 12},
    };
    for (const auto& roCase : aCases) {
        int32_t iValue = -99;
        EXPECT_EQ(RnxScanInt(std::string(roCase.pText), iValue), roCase.bOk) << roCase.pText;
        EXPECT_EQ(iValue, roCase.iValue) << roCase.pText;
    }
}

TEST(FieldParsers, AllocateNothing)
{
    const std::string sLine = "    23629347.915 5   124173254.89454     -2345.123          44.250";
    const size_t uBefore = g_uAllocations.load();
    double dSum = 0.0, dValue = 0.0;
    for (size_t uStart = 0; uStart < sLine.size() + 20; uStart += 16) {
        RnxParseFixedPoint("    -12345.678", 14, 3, dValue);
        dSum += dValue;
        RnxParseReal("    9999999.999", 14, 3, dValue);
        RnxParseRealAt(sLine, uStart, 14, 3, dValue);
        RnxParseFixedPointAt(sLine, uStart, 14, 3, dValue);
        dSum += RnxAtof(sLine.data() + 4, 12);
        int32_t iValue = 0;
        RnxScanInt(sLine.data() + 16, 2, iValue);
        char acField[14];
        char* pCursor = acField;
        RnxFormatFixed(pCursor, dSum, 14, 3);
        RnxParseNavValue("-1.136868377216D-12", dValue);   // a scale that is no exact power of ten
        dSum += dValue;
        RnxParseNavValue(" 1.234567890123D-09", dValue);
        dSum += dValue + RnxParseMetValue(" 1018.6") + RnxParseMetValue("    -.5");
    }
    EXPECT_EQ(g_uAllocations.load(), uBefore);
    EXPECT_NE(dSum, 0.0);
}

// A host may switch LC_NUMERIC to a decimal-comma locale; nothing here may change.
TEST(LocaleIndependence, DecimalCommaLocale)
{
    const char* const apLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                                     "nl_NL.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8", "ru_RU.UTF-8"};
    const std::string sPrevious = std::setlocale(LC_NUMERIC, nullptr);
    const char* pFound = nullptr;
    for (const char* pLocale : apLocales) {
        if (std::setlocale(LC_NUMERIC, pLocale) != nullptr && std::localeconv()->decimal_point[0] == ',') {
            pFound = pLocale;
            break;
        }
    }
    if (pFound == nullptr) {
        std::setlocale(LC_NUMERIC, sPrevious.c_str());
        GTEST_SKIP() << "no decimal-comma locale installed";
    }
    double dFixed = 0.0, dReal = 0.0;
    EXPECT_TRUE(RnxParseFixedPoint("        12.345", 14, 3, dFixed));
    RnxParseReal("  -0.5", 6, 1, dReal);
    const double dAtof = RnxAtof(std::string(" -.426e-03"));
    const std::string sExponent = RnxFormatExponentD(1.5, 19, 12);
    const std::string sFixed = FormatFixed(-1.25, 8, 2);
    int32_t iValue = 0;
    const bool bInt = RnxScanInt(std::string(" 123"), iValue);
    std::setlocale(LC_NUMERIC, sPrevious.c_str());

    EXPECT_EQ(dFixed, 12.345);
    EXPECT_EQ(dReal, -0.5);
    EXPECT_EQ(dAtof, -0.426e-03);
    EXPECT_EQ(sExponent, " 1.500000000000D+00");
    EXPECT_EQ(sFixed, "   -1.25");
    EXPECT_TRUE(bInt);
    EXPECT_EQ(iValue, 123);
}

// The exponent field as "%*.*E" prints it (E -> D), made with std::to_chars as the library made it
// before it had a digit generation of its own.
std::string ReferenceExponentD(double dValue, uint8_t uWidth, uint8_t uPrecision)
{
    if (std::isnan(dValue))
        return std::string(uWidth, ' ');
    std::string sText;
    if (std::isinf(dValue)) {
        sText = dValue < 0 ? "-INF" : "INF";
    } else {
        char acText[300];
        const std::to_chars_result oResult =
            std::to_chars(acText, acText + sizeof(acText), dValue, std::chars_format::scientific, uPrecision);
        sText.assign(acText, oResult.ptr);
        sText[sText.find('e')] = 'D';
    }
    return sText.size() < uWidth ? std::string(uWidth - sText.size(), ' ') + sText : sText;
}

// Written into a buffer with guard bytes behind the room the header promises.
std::string WriteExponentD(double dValue, uint8_t uWidth, uint8_t uPrecision)
{
    const size_t uRoom = RnxExponentDMaxLength(uWidth, uPrecision);
    std::string sBuffer(uRoom + 4, '#');
    char* const pEnd = RnxWriteExponentD(&sBuffer[0], dValue, uWidth, uPrecision);
    const size_t uLength = static_cast<size_t>(pEnd - sBuffer.data());
    EXPECT_LE(uLength, uRoom) << dValue;
    EXPECT_EQ(sBuffer.substr(uRoom), "####") << dValue;
    return sBuffer.substr(0, uLength);
}

double Decimal(const std::string& rsText)
{
    double dValue = 0.0;
    std::from_chars(rsText.data(), rsText.data() + rsText.size(), dValue);
    return dValue;
}

std::vector<double> ExponentSamples()
{
    const double kMin = std::numeric_limits<double>::min();
    const double kMax = std::numeric_limits<double>::max();
    const double kDenorm = std::numeric_limits<double>::denorm_min();
    std::vector<double> vValues = {0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::quiet_NaN(),
                                   9.9999999999995e-1, 9.99999999999949e-1, 9.9999999999995e-13, 9.9999999999995e12,
                                   9.9999999999995e13, 1234567890123.5, 1234567890124.5, 0.5, 1.5, 2.5, 1e-5,
                                   kMin, kMax, kDenorm, 1e-310, -4.9406564584124654e-324, 2.2250738585072009e-308,
                                   1e100, -1e-100, 1e300, 1e-300, 5.587935447693e-09, -3.524291969370e-12,
                                   5.153670063019e+03, 1.512180000000e+05, 2.8f, 4.85f, 0.1, 1.0 / 3.0};
    // Every normal power of ten, with its neighbours on both sides.
    for (int iExponent = -307; iExponent <= 308; ++iExponent) {
        const double dPower = Decimal("1e" + std::to_string(iExponent));
        for (double dValue : {dPower, std::nextafter(dPower, 0.0), std::nextafter(dPower, kInf)})
            for (double dSigned : {dValue, -dValue})
                vValues.push_back(dSigned);
    }
    // Halfway points between 13-digit numbers (rounding up to the next power of ten among them) and
    // their neighbours.
    for (int iExponent = -30; iExponent <= 30; ++iExponent) {
        const double dHalf = Decimal("9.9999999999995e" + std::to_string(iExponent));
        vValues.push_back(dHalf);
        vValues.push_back(std::nextafter(dHalf, 0.0));
        vValues.push_back(std::nextafter(dHalf, kInf));
        vValues.push_back(Decimal("1.0000000000005e" + std::to_string(iExponent)));
    }
    // Bit patterns spread over the whole range, and values of the magnitudes navigation messages hold.
    uint64_t uState = 0x9E3779B97F4A7C15ULL;
    for (int i = 0; i < 200000; ++i) {
        uState = uState * 6364136223846793005ULL + 1442695040888963407ULL;
        double dValue = 0.0;
        const uint64_t uBits = uState ^ (uState >> 29);
        std::memcpy(&dValue, &uBits, sizeof(dValue));
        vValues.push_back(dValue);
        const double dUnit = static_cast<double>(uState >> 11) / 9007199254740992.0;   // [0, 1)
        vValues.push_back((dUnit - 0.5) * std::pow(10.0, static_cast<int>(uState % 40) - 20));
    }
    return vValues;
}

TEST(WriteExponentD, SameTextAsTheRuntimeForEveryWidthAndPrecision)
{
    const std::vector<double> vValues = ExponentSamples();
    struct Layout {
        uint8_t uWidth;
        uint8_t uPrecision;
    };
    // The navigation fields, header fields, no decimals, narrower than the number, the widest digits
    // kept exact, and beyond them.
    const Layout aLayouts[] = {{19, 12}, {12, 4}, {17, 10}, {16, 9}, {5, 0}, {0, 0}, {6, 2},
                               {26, 16}, {30, 17}, {40, 25}, {255, 255}};
    for (const Layout& roLayout : aLayouts) {
        size_t uDiffering = 0;
        for (double dValue : vValues) {
            const std::string sExpected = ReferenceExponentD(dValue, roLayout.uWidth, roLayout.uPrecision);
            const std::string sWritten = WriteExponentD(dValue, roLayout.uWidth, roLayout.uPrecision);
            if (sWritten != sExpected && ++uDiffering <= 5) {
                ADD_FAILURE() << std::hexfloat << dValue << " as " << int(roLayout.uWidth) << "."
                              << int(roLayout.uPrecision) << ": \"" << sWritten << "\", not \"" << sExpected << "\"";
            }
            if (roLayout.uWidth == 19 || roLayout.uWidth == 255) {
                EXPECT_EQ(RnxFormatExponentD(dValue, roLayout.uWidth, roLayout.uPrecision), sExpected);
            }
        }
        EXPECT_EQ(uDiffering, 0u) << int(roLayout.uWidth) << "." << int(roLayout.uPrecision);
    }
}

TEST(WriteExponentD, EdgesOfTheNavigationField)
{
    const ExponentCase aCases[] = {
        {9.9999999999995e-1, 19, 12, " 1.000000000000D+00"},   // rounds up into the next exponent
        {9.99999999999949e-1, 19, 12, " 9.999999999999D-01"},
        {1234567890123.5, 19, 12, " 1.234567890124D+12"},      // a tie goes to the even digit
        {1234567890124.5, 19, 12, " 1.234567890124D+12"},
        {-0.0, 19, 12, "-0.000000000000D+00"},
        {1e-310, 19, 12, "1.000000000000D-310"},              // subnormal, three exponent digits
        {std::numeric_limits<double>::denorm_min(), 19, 12, "4.940656458412D-324"},
        {-1e100, 19, 12, "-1.000000000000D+100"},            // too wide for the field: not cut
        {-kInf, 19, 12, "               -INF"},
        {std::numeric_limits<double>::quiet_NaN(), 19, 12, "                   "},
    };
    for (const ExponentCase& roCase : aCases) {
        EXPECT_EQ(WriteExponentD(roCase.dValue, roCase.uWidth, roCase.uPrecision), roCase.pExpected)
            << roCase.dValue;
    }
}

TEST(WriteExponentD, AllocatesNothing)
{
    char acField[RnxExponentDMaxLength(19, 12)];
    const size_t uBefore = g_uAllocations.load();
    size_t uLength = 0;
    for (double dValue : {1.5, -3.524291969370e-12, 0.0, 1e-310, 1e300, kInf})
        uLength += static_cast<size_t>(RnxWriteExponentD(acField, dValue, 19, 12) - acField);
    EXPECT_EQ(g_uAllocations.load(), uBefore);
    EXPECT_EQ(uLength, 19u * 6);
}

}  // namespace

// The navigation line parsers: IONOSPHERIC CORR, TIME SYSTEM CORR, the first line and the orbit lines.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "RnxKeywordInterpreter.h"

namespace {

// Pads or cuts the data to exactly 60 characters, so that the label starts at column 61. "GPSA"
// becomes four letters, 56 blanks and the label, 76 characters in all. Data beyond column 60 is
// dropped silently, so a new row has to keep its text within that width.
std::string HeaderLine(const std::string& rsData, const std::string& rsLabel)
{
    std::string sLine = rsData.substr(0, 60);
    sLine.resize(60, ' ');
    return sLine + rsLabel;
}

// ---- IONOSPHERIC CORR ----

struct IonoCase {
    // GoogleTest takes this as the last part of the test name, so it has to be unique within the
    // table and hold nothing but letters, digits and underscores.
    const char* pName;
    // Copied into the interpreter before the parse. It decides what may be missing: the same BDSA
    // line without a time mark expects eRNX_S_OK at 9 and a warning at 10.
    uint32_t uVersionCode;
    std::string sLine;
    eRNX_ERROR eResult;
    uint32_t uType;
    // The length matters as much as the values: a blank fourth coefficient is left out and not
    // filled with 0.0, so GpsaBlankFourth expects three entries.
    std::vector<double> vCoefficients;
    uint32_t uMilliseconds;   // 0xFFFFFFFF: no time mark
    uint32_t uSatellite;
};

// Stands for "not given" for both the time mark and the satellite. The parsed record has to hold
// this value when the line lacks the item or the item cannot be read.
const uint32_t kNone = 0xFFFFFFFFu;

const std::vector<IonoCase>& IonoCases()
{
    static const std::vector<IonoCase> v = {
        {"GalileoThree", 11, HeaderLine("GAL    1.3875e+02  1.2891e-01  1.8494e-02", "IONOSPHERIC CORR"), eRNX_S_OK, 1,
         {138.75, 0.12891, 0.018494}, kNone, kNone},
        {"GalileoFourthZeroDropped", 10, HeaderLine("GAL     .1248D+03   .5039D+00   .2377D-01   .0000D+00", "IONOSPHERIC CORR"),
         eRNX_S_OK, 1, {124.8, 0.5039, 0.02377}, kNone, kNone},
        {"GalileoFourthKept", 11, HeaderLine("GAL    6.6250e+01 -1.6410e-01 -2.4720e-03  1.0000e-03", "IONOSPHERIC CORR"),
         eRNX_S_OK, 1, {66.25, -0.1641, -0.002472, 0.001}, kNone, kNone},
        {"GpsaBlankFourth", 11, HeaderLine("GPSA   2.6077D-08  1.4901D-08 -1.1921D-07", "IONOSPHERIC CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, 2, {2.6077e-08, 1.4901e-08, -1.1921e-07}, kNone, kNone},
        {"GpsbLowerCaseD", 9, HeaderLine("GPSB   1.2902d+05  1.6384d+04 -2.6214d+05  3.2768d+05", "IONOSPHERIC CORR"),
         eRNX_S_OK, 3, {129020.0, 16384.0, -262140.0, 327680.0}, kNone, kNone},
        {"Bdsa302WithoutMark", 9, HeaderLine("BDSA   3.3528e-08  6.7055e-08 -1.0133e-06  1.6093e-06", "IONOSPHERIC CORR"),
         eRNX_S_OK, 4, {3.3528e-08, 6.7055e-08, -1.0133e-06, 1.6093e-06}, kNone, kNone},
        {"Bdsa303WithoutMark", 10, HeaderLine("BDSA   3.3528e-08  6.7055e-08 -1.0133e-06  1.6093e-06", "IONOSPHERIC CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, 4, {3.3528e-08, 6.7055e-08, -1.0133e-06, 1.6093e-06}, kNone, kNone},
        {"Bdsb303WithMark", 10, HeaderLine("BDSB   1.1878e+05  3.2768e+04  7.8643e+05 -7.8643e+05 b  7", "IONOSPHERIC CORR"),
         eRNX_S_OK, 5, {118780.0, 32768.0, 786430.0, -786430.0}, 3600000u, 7},
        {"MarkXAndSatellite", 11, HeaderLine("GPSA   1.0000e-08  2.0000e-08  3.0000e-08  4.0000e-08 X 12", "IONOSPHERIC CORR"),
         eRNX_S_OK, 2, {1e-08, 2e-08, 3e-08, 4e-08}, 23u * 3600000u, 12},
        {"MarkOutsideAtoX", 11, HeaderLine("GPSA   1.0000e-08  2.0000e-08  3.0000e-08  4.0000e-08 Y 12", "IONOSPHERIC CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, 2, {1e-08, 2e-08, 3e-08, 4e-08}, kNone, 12},
        {"SatelliteTrailingBlank", 11, HeaderLine("GPSA   1.0000e-08  2.0000e-08  3.0000e-08  4.0000e-08 A 5 ", "IONOSPHERIC CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, 2, {1e-08, 2e-08, 3e-08, 4e-08}, 0u, kNone},
        {"UnknownTypeIsNoError", 11, HeaderLine("XXXX   1.0000e-08  2.0000e-08  3.0000e-08  4.0000e-08", "IONOSPHERIC CORR"),
         eRNX_S_OK, 0, {1e-08, 2e-08, 3e-08, 4e-08}, kNone, kNone},
        {"ShortLine", 11, "GPSA", eRNX_W_HEADER_DATA_UNKNOWN, 0, {}, kNone, kNone},
        {"ParameterNoNumber", 11, HeaderLine("GPSA   2.6077D-08  1.4901D-08         abc  1.1921D-07", "IONOSPHERIC CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, 2, {2.6077e-08, 1.4901e-08, 1.1921e-07}, kNone, kNone},
    };
    return v;
}

class IonoCorr : public testing::TestWithParam<IonoCase> {};

TEST_P(IonoCorr, Parses)
{
    const IonoCase& c = GetParam();
    CRnxKeywordInterpreter oInterpreter;
    // Has to be set before the parse, because the expected result of the BDSA rows depends on it.
    oInterpreter.uVersionCode = c.uVersionCode;
    // A new record for each row, so that what the parser leaves alone shows up as the default; the
    // row ShortLine relies on that.
    RNX_IONOCORR oRecord;
    EXPECT_EQ(c.eResult, oInterpreter.ParseIonosphericCorr(c.sLine, oRecord));
    EXPECT_EQ(c.uType, oRecord.uType);
    // Exact comparison of length and values. The parser has to round .1248D+03 to the same double
    // the compiler makes of 124.8.
    EXPECT_EQ(c.vCoefficients, oRecord.vCoefficients);
    EXPECT_EQ(c.uMilliseconds, oRecord.transmissionTime.uMilliseconds);
    // A time mark carries no week: with a mark the week is expected as 0, without one it stays at
    // 0xFFFF together with the unset milliseconds.
    EXPECT_EQ(c.uMilliseconds == kNone ? 0xFFFF : 0, oRecord.transmissionTime.uWeek);
    EXPECT_EQ(c.uSatellite, oRecord.uTransmittingSatId);
}

// The row name is appended to the test name, as in Lines/IonoCorr.Parses/GalileoThree, so a single
// row can be run with a filter.
INSTANTIATE_TEST_SUITE_P(Lines, IonoCorr, testing::ValuesIn(IonoCases()),
                         [](const testing::TestParamInfo<IonoCase>& i) { return std::string(i.param.pName); });

// ---- TIME SYSTEM CORR ----

struct TimeCase {
    const char* pName;
    std::string sLine;
    eRNX_ERROR eResult;
    RNX_TIMESYSCORR oExpected;
};

// Fills the eight fields the test compares. The last three default to 0 because just the SBUT rows
// expect anything else there.
RNX_TIMESYSCORR Tsc(uint32_t uType, double dA0, double dA1, uint32_t uT, uint16_t uW, uint32_t uProvider = 0,
                    uint8_t uSatellite = 0, int32_t iUtc = 0)
{
    RNX_TIMESYSCORR o;
    o.uType = uType;
    o.dA0 = dA0;
    o.dA1 = dA1;
    o.uRefTime = uT;
    o.uRefWeek = uW;
    o.uSbasProvider = uProvider;
    o.uSbasSatellite = uSatellite;
    o.iUtcId = iUtc;
    return o;
}

const std::vector<TimeCase>& TimeCases()
{
    static const std::vector<TimeCase> v = {
        {"Gput", HeaderLine("GPUT -9.3132257462E-10-3.552713679E-15 405504 2006", "TIME SYSTEM CORR"), eRNX_S_OK,
         Tsc(2, -9.3132257462e-10, -3.552713679e-15, 405504, 2006)},
        {"GautNoLeadingZero", HeaderLine("GAUT   .3725290298D-08  .532907052D-14 345600 1849", "TIME SYSTEM CORR"),
         eRNX_S_OK, Tsc(1, 0.3725290298e-08, 0.532907052e-14, 345600, 1849)},
        {"GputWithProviderColumns", HeaderLine("GPUT  0.0000000000e+00-2.664535259e-15 405504 1721 1721   0", "TIME SYSTEM CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, Tsc(2, 0.0, -2.664535259e-15, 405504, 1721)},
        {"SbutEgnos", HeaderLine("SBUT  0.1331791282D-06 0.107469589D-12 552960 1025 EGNOS  5", "TIME SYSTEM CORR"),
         eRNX_S_OK, Tsc(3, 0.1331791282e-06, 0.107469589e-12, 552960, 1025, 1, 0, 5)},
        {"SbutWaas", HeaderLine("SBUT  1.0000000000E-09 2.000000000E-15 100000 2000 WAAS   2", "TIME SYSTEM CORR"),
         eRNX_S_OK, Tsc(3, 1e-09, 2e-15, 100000, 2000, 2, 0, 2)},
        {"SbutSatellite", HeaderLine("SBUT  1.0000000000E-09 2.000000000E-15 100000 2000 S20    1", "TIME SYSTEM CORR"),
         eRNX_S_OK, Tsc(3, 1e-09, 2e-15, 100000, 2000, 0, 20, 1)},
        {"SbutBlankUtcId", HeaderLine("SBUT  1.0000000000E-09 2.000000000E-15 100000 2000 WAAS", "TIME SYSTEM CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, Tsc(3, 1e-09, 2e-15, 100000, 2000, 2, 0, 0)},
        {"BlankA0KeepsZero", HeaderLine("BDUT                  9.769962617e-15     14  435", "TIME SYSTEM CORR"), eRNX_S_OK,
         Tsc(7, 0.0, 9.769962617e-15, 14, 435)},
        {"TypeOutsideTheList", HeaderLine("IRGL  5.6490534917e-08 7.904787935e-14 173088 2253", "TIME SYSTEM CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, Tsc(0, 5.6490534917e-08, 7.904787935e-14, 173088, 2253)},
        {"EndsBeforeWeek", "GPUT -9.3132257462E-10-3.552713679E-15 405504", eRNX_W_HEADER_DATA_UNKNOWN, Tsc(0, 0, 0, 0, 0)},
        {"A1NoNumber", HeaderLine("GPUT -9.3132257462E-10       3.55xE-15 405504 2006", "TIME SYSTEM CORR"),
         eRNX_W_HEADER_DATA_UNKNOWN, Tsc(2, -9.3132257462e-10, 0.0, 405504, 2006)},
    };
    return v;
}

class TimeSysCorr : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeSysCorr, Parses)
{
    const TimeCase& c = GetParam();
    RNX_TIMESYSCORR o;
    // Called without an interpreter object, so unlike the ionospheric lines the result cannot
    // depend on a version code set beforehand.
    EXPECT_EQ(c.eResult, CRnxKeywordInterpreter::ParseTimeSystemCorr(c.sLine, o));
    EXPECT_EQ(c.oExpected.uType, o.uType);
    EXPECT_EQ(c.oExpected.dA0, o.dA0);
    EXPECT_EQ(c.oExpected.dA1, o.dA1);
    EXPECT_EQ(c.oExpected.uRefTime, o.uRefTime);
    EXPECT_EQ(c.oExpected.uRefWeek, o.uRefWeek);
    EXPECT_EQ(c.oExpected.uSbasProvider, o.uSbasProvider);
    // The satellite keeps the number written in the line: S20 gives 20 here, whereas an
    // observation line turns S20 into 120.
    EXPECT_EQ(c.oExpected.uSbasSatellite, o.uSbasSatellite);
    EXPECT_EQ(c.oExpected.iUtcId, o.iUtcId);
}

INSTANTIATE_TEST_SUITE_P(Lines, TimeSysCorr, testing::ValuesIn(TimeCases()),
                         [](const testing::TestParamInfo<TimeCase>& i) { return std::string(i.param.pName); });

// ---- first line of a message ----

struct FirstCase {
    const char* pName;
    std::string sLine;
    eRNX_ERROR eResult;
    uint32_t uSystem;
    uint8_t uSatellite;
    std::vector<double> vClock;   // NaN compared as NaN
};

// Twenty characters, which together with the three of the satellite put the first clock value at
// column 24. The checks in NavFirstLine are fixed to this date and time, so changing it means
// changing them too.
const std::string kEpoch = " 2020 05 17 23 45 00";

const std::vector<FirstCase>& FirstCases()
{
    // A satellite number out of range, G33 or J10, costs the number alone: the warning comes with
    // satellite 0, but the system and the three clock values are still delivered. In ShortLine the
    // missing third value becomes NaN, so the vector keeps its length of three.
    static const std::vector<FirstCase> v = {
        {"Gps", "G05" + kEpoch + "-2.990722423419D-04-4.206412995700D-12 0.000000000000D+00", eRNX_S_OK, 1, 5,
         {-2.990722423419e-04, -4.206412995700e-12, 0.0}},
        {"GlonassNoLeadingZero", "R12" + kEpoch + "  .131594017148D-03  .272848410532D-11  .863700000000D+05", eRNX_S_OK,
         2, 12, {0.131594017148e-03, 0.272848410532e-11, 86370.0}},
        {"LowerCaseE", "C01" + kEpoch + " 2.969256602228e-04 2.196998138970e-11 0.000000000000e+00", eRNX_S_OK, 4, 1,
         {2.969256602228e-04, 2.196998138970e-11, 0.0}},
        {"IrnssLast", "I07" + kEpoch + " 1.000000000000E-04 2.000000000000E-12 3.000000000000E+00", eRNX_S_OK, 6, 7,
         {1e-04, 2e-12, 3.0}},
        {"SatelliteOutOfRange", "G33" + kEpoch + " 1.000000000000E-04 2.000000000000E-12 3.000000000000E+00",
         eRNX_W_DATA_READ_ERROR, 1, 0, {1e-04, 2e-12, 3.0}},
        {"QzssOutOfRange", "J10" + kEpoch + " 1.000000000000E-04 2.000000000000E-12 3.000000000000E+00",
         eRNX_W_DATA_READ_ERROR, 5, 0, {1e-04, 2e-12, 3.0}},
        {"BlankSecondClock", "E11" + kEpoch + " 1.000000000000E-04                    3.000000000000E+00",
         eRNX_W_DATA_READ_ERROR, 3, 11, {1e-04, std::nan(""), 0.0}},
        {"ShortLine", "G05" + kEpoch + " 1.000000000000E-04 2.000000000000E-12", eRNX_W_DATA_READ_ERROR, 1, 5,
         {1e-04, 2e-12, std::nan("")}},
    };
    return v;
}

class NavFirstLine : public testing::TestWithParam<FirstCase> {};

TEST_P(NavFirstLine, Parses)
{
    const FirstCase& c = GetParam();
    uint32_t uSystem = 0;
    uint8_t uSatellite = 0;
    RNX_DATETIME oToc;
    // Preset to a value the line does not contain. The check for 1 after the call shows that the
    // parser leaves the time system to its caller.
    oToc.uTimeSystem = 1;
    std::vector<double> vValues;
    EXPECT_EQ(c.eResult, CRnxKeywordInterpreter::ParseNavRecordFirstLine(c.sLine, uSystem, uSatellite, oToc, vValues));
    EXPECT_EQ(c.uSystem, uSystem);
    EXPECT_EQ(c.uSatellite, uSatellite);
    EXPECT_EQ(1u, oToc.uTimeSystem);
    // The date and time are checked for the rows with warnings as well: a bad satellite number or
    // a missing clock value must not cost the epoch.
    EXPECT_EQ(2020, oToc.uYear);
    EXPECT_EQ(5, oToc.uMonth);
    EXPECT_EQ(17, oToc.uDay);
    EXPECT_EQ(23, oToc.uHour);
    EXPECT_EQ(45, oToc.uMinute);
    EXPECT_EQ(0.0, oToc.dSeconds);
    // Has to stop the test on a mismatch, since the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(c.vClock.size(), vValues.size());
    for (size_t i = 0; i < vValues.size(); ++i) {
        // NaN compares unequal to itself, so EXPECT_EQ would fail even where both sides are NaN.
        if (std::isnan(c.vClock[i]))
            EXPECT_TRUE(std::isnan(vValues[i])) << i;
        else
            EXPECT_EQ(c.vClock[i], vValues[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, NavFirstLine, testing::ValuesIn(FirstCases()),
                         [](const testing::TestParamInfo<FirstCase>& i) { return std::string(i.param.pName); });

// ---- orbit lines ----

const char* const kV1 = " 1.000000000000E+00";
// Like its neighbours 19 characters wide including the leading blank, the width of one orbit
// field. Another width would move the fields behind it.
const char* const kV2 = " 2.000000000000E+00";
const char* const kV3 = " 3.000000000000E+00";
const char* const kV4 = " 4.000000000000E+00";
const char* const kBlank = "                   ";

// Four blanks and four fields of 19 make 80 columns. An empty string shortens the line, so it may
// stand only at the end: with two fields the line ends at column 42. For a gap in the middle use
// kBlank.
std::string Orbit(const char* p1, const char* p2, const char* p3, const char* p4)
{
    return std::string("    ") + p1 + p2 + p3 + p4;
}

struct OrbitCase {
    const char* pName;
    uint32_t uSystem;
    uint16_t uLinesLeft;
    std::string sLine;
    eRNX_ERROR eResult;
    // Normally one less than before. A line that ends before column 5 sets it to 0 instead, so no
    // further orbit lines are expected.
    uint16_t uLinesLeftAfter;
    std::string sValues;   // "1234" for the values 1-4, "n" for NaN, "" for nothing appended
};

const std::vector<OrbitCase>& OrbitCases()
{
    static const std::vector<OrbitCase> v = {
        {"Full", 1, 7, Orbit(kV1, kV2, kV3, kV4), eRNX_S_OK, 6, "1234"},
        {"GalileoLine5BlankSpare", 3, 3, Orbit(kV1, kV2, kV3, kBlank), eRNX_S_OK, 2, "123n"},
        {"GpsLine5BlankL2PFlag", 1, 3, Orbit(kV1, kV2, kV3, kBlank), eRNX_W_DATA_READ_ERROR, 2, "123n"},
        {"BeidouLine5BothSparesBlank", 4, 3, Orbit(kV1, kBlank, kV3, kBlank), eRNX_S_OK, 2, "1n3n"},
        {"BeidouLine5LastSpareBlank", 4, 3, Orbit(kV1, kV2, kV3, kBlank), eRNX_S_OK, 2, "123n"},
        {"BeidouLine5WeekBlank", 4, 3, Orbit(kV1, kV2, kBlank, kBlank), eRNX_W_DATA_READ_ERROR, 2, "12nn"},
        {"QzssLine6BlankTgd", 5, 2, Orbit(kV1, kV2, kBlank, kV4), eRNX_S_OK, 1, "12n4"},
        {"QzssLine5BlankTgdPlace", 5, 3, Orbit(kV1, kV2, kBlank, kV4), eRNX_W_DATA_READ_ERROR, 2, "12n4"},
        {"IrnssLine5SparesBlank", 6, 3, Orbit(kV1, kBlank, kV3, kBlank), eRNX_S_OK, 2, "1n3n"},
        {"IrnssLine6SpareBlank", 6, 2, Orbit(kV1, kV2, kV3, kBlank), eRNX_S_OK, 1, "123n"},
        // Once the values that may be left out are blank, the others may be blank too.
        {"GalileoLine5SpareAndDataSourcesBlank", 3, 3, Orbit(kV1, kBlank, kV3, kBlank), eRNX_S_OK, 2, "1n3n"},
        {"BeidouLine5SparesAndWeekBlank", 4, 3, Orbit(kV1, kBlank, kBlank, kBlank), eRNX_S_OK, 2, "1nnn"},
        {"QzssLine6TgdAndIodcBlank", 5, 2, Orbit(kV1, kV2, kBlank, kBlank), eRNX_S_OK, 1, "12nn"},
        {"IrnssLine6SpareAndTgdBlank", 6, 2, Orbit(kV1, kV2, kBlank, kBlank), eRNX_S_OK, 1, "12nn"},
        // One spare left out, the other written, as the writer does.
        {"BeidouLine5FirstSpareBlank", 4, 3, Orbit(kV1, kBlank, kV3, kV4), eRNX_S_OK, 2, "1n34"},
        // A field that is no whole number is not given, and the line is reported.
        {"FieldWithABlankInside", 1, 5, Orbit(kV1, " . 000000000000D+00", kV3, kV4), eRNX_W_DATA_READ_ERROR, 4, "1n34"},
        {"FieldOfText", 1, 5, Orbit(kV1, "                abc", kV3, kV4), eRNX_W_DATA_READ_ERROR, 4, "1n34"},
        {"FieldOfAPoint", 1, 5, Orbit(kV1, "                  .", kV3, kV4), eRNX_W_DATA_READ_ERROR, 4, "1n34"},
        {"NumberWithTextAfterIt", 1, 5, Orbit(kV1, " 2.00000000000E+00x", kV3, kV4), eRNX_W_DATA_READ_ERROR, 4,
         "1n34"},
        {"ExponentOfOneDigit", 1, 5, Orbit(kV1, " 2.000000000000E+0 ", kV3, kV4), eRNX_S_OK, 4, "1234"},
        {"ExponentLetterAlone", 1, 5, Orbit(kV1, "    2.000000000000E", kV3, kV4), eRNX_W_DATA_READ_ERROR, 4,
         "1n34"},
        // The layout of RINEX 2 (values from column 4): each minus sign ends the field before its value.
        {"SignOfTheNextValueAtTheFieldEnd", 1, 5,
         "    2.264976501465D-06-1.293282792903D-02 8.404254913330D-06-5.153646583557D+03", eRNX_W_DATA_READ_ERROR, 4,
         "nnnn"},
        {"LastLineOfTwoFields", 1, 1, Orbit(kV1, kV2, "", ""), eRNX_S_OK, 0, "12nn"},
        {"GlonassLastLineOfOneField", 2, 1, Orbit(kV1, "", "", ""), eRNX_S_OK, 0, "1nnn"},
        {"TextAfterColumn80", 1, 5, Orbit(kV1, kV2, kV3, kV4) + " X", eRNX_W_DATA_READ_ERROR, 4, "nnnn"},
        {"BlanksAfterColumn80", 1, 5, Orbit(kV1, kV2, kV3, kV4) + "     ", eRNX_S_OK, 4, "1234"},
        {"TextAtColumn4095", 1, 5, Orbit(kV1, kV2, kV3, kV4) + std::string(4014, ' ') + "X", eRNX_W_DATA_READ_ERROR,
         4, "nnnn"},
        {"Indent", 1, 5, "   5" + Orbit(kV1, kV2, kV3, kV4).substr(4), eRNX_W_DATA_READ_ERROR, 4, "nnnn"},
        {"EndsBeforeColumn5", 1, 5, "    ", eRNX_W_DATA_READ_ERROR, 0, ""},
    };
    return v;
}

class NavOrbitLine : public testing::TestWithParam<OrbitCase> {};

TEST_P(NavOrbitLine, Parses)
{
    const OrbitCase& c = GetParam();
    // A working copy, because the parser counts it down in place and the row is const.
    uint16_t uLinesLeft = c.uLinesLeft;
    std::vector<double> vValues;
    EXPECT_EQ(c.eResult, CRnxKeywordInterpreter::ParseNavOrbitLine(c.sLine, c.uSystem, uLinesLeft, vValues));
    EXPECT_EQ(c.uLinesLeftAfter, uLinesLeft);
    ASSERT_EQ(c.sValues.size(), vValues.size());
    for (size_t i = 0; i < vValues.size(); ++i) {
        // Turns one character into one expected value: 'n' asks for NaN, '3' minus '0' gives 3.0.
        if (c.sValues[i] == 'n')
            EXPECT_TRUE(std::isnan(vValues[i])) << i;
        else
            EXPECT_EQ(double(c.sValues[i] - '0'), vValues[i]) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, NavOrbitLine, testing::ValuesIn(OrbitCases()),
                         [](const testing::TestParamInfo<OrbitCase>& i) { return std::string(i.param.pName); });

// ---- number forms ----

double OrbitValue(const std::string& rsField)
{
    std::string sField = rsField;
    // Right-aligns the text in its 19 columns. The minimum keeps the unsigned subtraction from
    // wrapping; text longer than 19 would run into the second field.
    sField.insert(0, 19 - std::min<size_t>(19, sField.size()), ' ');
    std::vector<double> vValues;
    uint16_t uLinesLeft = 1;
    CRnxKeywordInterpreter::ParseNavOrbitLine("    " + sField, 1, uLinesLeft, vValues);
    return vValues.empty() ? std::nan("") : vValues[0];
}

TEST(NavNumbers, ExponentForms)
{
    // Covers a missing leading zero, both letters in both cases and an exponent without a sign
    // (1.5D03 is 1500). Overflow gives infinity, as strtod does, and the 19-digit integer has more
    // digits than a double can hold, so it has to be rounded correctly.
    const struct {
        const char* pText;
        double dValue;
    } aCases[] = {
        {"-.426337239332e-03", -0.426337239332e-03},
        {"1.0D+03", 1000.0},
        {"1.0d-03", 0.001},
        {"1.5D03", 1500.0},
        {"+2.5E+00", 2.5},
        {"-0.000000000000E+00", -0.0},
        {"1.234567890123E-30", 1.234567890123E-30},
        {"9.999999999999E+307", 9.999999999999E+307},
        {"1.0E+999", HUGE_VAL},
        {"1234567890123456789", 1234567890123456789.0},
        {"7", 7.0},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(c.dValue, OrbitValue(c.pText)) << c.pText;
}

// Every value as the C library's strtod reads the same text.
TEST(NavNumbers, RandomValuesAsStrtod)
{
    // The fixed seed makes a failure repeat on the next run with the same library.
    std::mt19937_64 oRandom(12345);
    std::uniform_real_distribution<double> oMantissa(-9.999999, 9.999999);
    std::uniform_int_distribution<int> oExponent(-40, 40);
    // Twelve digits are the limit: sign, digit, point, 12 digits and a four-character exponent
    // fill the 19 columns exactly.
    std::uniform_int_distribution<int> oDigits(8, 12);
    const char acLetters[] = "EeDd";
    for (int i = 0; i < 20000; ++i) {
        char acText[40];
        std::snprintf(acText, sizeof(acText), "%.*E", oDigits(oRandom), oMantissa(oRandom) * std::pow(10.0, oExponent(oRandom)));
        std::string sText = acText;
        // Has to be read before the letter is replaced, since strtod does not accept D as an
        // exponent.
        const double dExpected = std::strtod(sText.c_str(), nullptr);
        const size_t uLetter = sText.find('E');
        // Goes round E, e, D, d by the remainder of i, so each form gets 5000 of the 20000 values.
        sText[uLetter] = acLetters[i % 4];
        ASSERT_EQ(dExpected, OrbitValue(sText)) << sText;
    }
}

} // namespace

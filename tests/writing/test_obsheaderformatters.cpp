// Exact bytes of the observation header lines that carry lists.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RnxKeywordWriter.h"
#include "writer_test_support.h"

namespace {

// NaN plays two parts in these tests. The phase shift and code/phase bias writers accept it and
// leave the number blank or drop its cell, while a time whose seconds are NaN is refused.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Used to spell out padding by hand, so that a column count stands in the expectation itself, such
// as 6 + 54 = 60 for a short body.
std::string Blanks(size_t uCount)
{
    return std::string(uCount, ' ');
}

// The order matters, because the expected lines repeat it. There are 14 entries because a SYS / #
// / OBS TYPES line holds 13, so the last one, L1W, is the first that needs a continuation line.
const std::vector<const char*> k14Codes = {"C1C", "L1C", "D1C", "S1C", "C2W", "L2W", "D2W",
                                           "S2W", "C5Q", "L5Q", "D5Q", "S5Q", "C1W", "L1W"};

// uCount must not exceed 14, since the end iterator is computed without a check. The result copies
// only pointers to string literals, which live as long as the program.
std::vector<const char*> FirstCodes(size_t uCount)
{
    return std::vector<const char*>(k14Codes.begin(), k14Codes.begin() + static_cast<long>(uCount));
}

const char* const kTypesLabel = "SYS / # / OBS TYPES";

} // namespace

// One row of the table: the first uCodes entries of k14Codes go in, and sExpected holds the whole
// output, including the CR LF of each line.
struct SysObsTypesCase {
    const char* pName;
    size_t uCodes;
    std::string sExpected;
    uint8_t uLines;
};

TEST(ObsHeaderFormatters, SysObsTypesContinuation)
{
    // Each code takes a blank and three characters, so 13 codes fill 52 columns. With the 6
    // columns of letter and count that makes 58, and a 14th code would end at column 62, beyond
    // the 60 columns of the body.
    const std::string s13 = " C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q C1W";
    const std::vector<SysObsTypesCase> vCases = {
        {"none", 0, HeaderLine("G    0", kTypesLabel), 1},
        {"one", 1, HeaderLine("G    1 C1C", kTypesLabel), 1},
        {"thirteen", 13, HeaderLine("G   13" + s13, kTypesLabel), 1},
        {"fourteen", 14, HeaderLine("G   14" + s13, kTypesLabel) + HeaderLine(Blanks(6) + " L1W", kTypesLabel), 2},
    };
    CRnxKeywordWriter oWriter;
    for (const SysObsTypesCase& roCase : vCases) {
        RNX_SYSOBSTYPES oTypes;
        oTypes.uSystem = eRNX_SYS_GPS;
        oTypes.vCodes = MakeCodes(FirstCodes(roCase.uCodes));
        // Both outputs start with stale values. A writer that appended to the text or added to the
        // line count would leave "old" in front or return 100 instead of 1.
        std::string sOut = "old";
        uint8_t uLines = 99;
        EXPECT_EQ(oWriter.WriteSysObsTypes(sOut, uLines, oTypes), eRNX_S_OK) << roCase.pName;
        EXPECT_EQ(sOut, roCase.sExpected) << roCase.pName;
        EXPECT_EQ(uLines, roCase.uLines) << roCase.pName;
    }
    // The second line of 14 codes: 6 blanks, one code, 50 filling blanks and the label.
    EXPECT_EQ(vCases[3].sExpected.substr(81), Blanks(6) + " L1W" + Blanks(50) + kTypesLabel + "\r\n");
    // Zero codes: the letter, 2 blanks, 0 right-aligned in three columns, 54 blanks.
    EXPECT_EQ(vCases[0].sExpected, "G    0" + Blanks(54) + kTypesLabel + "\r\n");
}

// A refusal must leave both outputs as they were. The values "old" and 7 are set once and have to
// survive every refused call in this test.
TEST(ObsHeaderFormatters, SysObsTypesRefusesUnknownSystemsAndCodes)
{
    CRnxKeywordWriter oWriter;
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = 9;
    oTypes.vCodes = MakeCodes({"C1C"});
    std::string sOut = "old";
    uint8_t uLines = 7;
    EXPECT_EQ(oWriter.WriteSysObsTypes(sOut, uLines, oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");
    EXPECT_EQ(uLines, 7);

    // Each triple has one member that is too large, in a different position each time: 7 in the
    // first, 11 in the second, 17 in the third. This way the limit of each member is tested
    // separately.
    const RNX_OBSCODE aBadCodes[] = {{7, 2, 2}, {1, 11, 2}, {1, 2, 17}};
    for (const RNX_OBSCODE& roBad : aBadCodes) {
        oTypes.uSystem = eRNX_SYS_GPS;
        // The good code comes first, so the writer meets the bad one after it has already had
        // something to format. No partial line may reach sOut.
        oTypes.vCodes = {MakeCode("C1C"), roBad};
        EXPECT_EQ(oWriter.WriteSysObsTypes(sOut, uLines, oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(oWriter.WriteObsTypesComment(sOut, uLines, oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(sOut, "old");
        EXPECT_EQ(uLines, 7);
    }
}

TEST(ObsHeaderFormatters, AllSysObsTypes)
{
    CRnxKeywordWriter oWriter;
    std::string sOut = "old";
    // An empty list is reported as missing data and leaves sOut alone. Other list writers, such as
    // WriteSysCorrApplied, return success and clear the text instead.
    EXPECT_EQ(oWriter.WriteAllSysObsTypes(sOut, {}), eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(sOut, "old");

    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C"});
    RNX_SYSOBSTYPES oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    oGalileo.vCodes = MakeCodes({"C1X"});
    RNX_SYSOBSTYPES oBad;
    oBad.uSystem = 12;
    const std::string sExpected = HeaderLine("G    2 C1C L1C", kTypesLabel) + HeaderLine("E    1 C1X", kTypesLabel);
    EXPECT_EQ(oWriter.WriteAllSysObsTypes(sOut, {oGps, oGalileo}), eRNX_S_OK);
    EXPECT_EQ(sOut, sExpected);
    // A refused entry adds nothing; the result is that of the last entry.
    EXPECT_EQ(oWriter.WriteAllSysObsTypes(sOut, {oGps, oBad, oGalileo}), eRNX_S_OK);
    EXPECT_EQ(sOut, sExpected);
    // The same entries with the refused one last: the call returns a warning, yet sOut holds both
    // valid lines. A caller therefore can't take a result other than eRNX_S_OK to mean that there
    // is no text.
    EXPECT_EQ(oWriter.WriteAllSysObsTypes(sOut, {oGps, oGalileo, oBad}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, sExpected);
}

// In this layout a code is right-aligned in six columns, so nine codes after the 6 columns of
// letter and count give 6 + 54 = 60. The body is then full and the label follows C5Q with no blank
// between them.
TEST(ObsHeaderFormatters, ObsTypesCommentNineCodesALine)
{
    CRnxKeywordWriter oWriter;
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GLONASS;
    oTypes.vCodes = MakeCodes(FirstCodes(10));
    std::string sOut;
    uint8_t uLines = 0;
    ASSERT_EQ(oWriter.WriteObsTypesComment(sOut, uLines, oTypes), eRNX_S_OK);
    EXPECT_EQ(sOut, "R   10   C1C   L1C   D1C   S1C   C2W   L2W   D2W   S2W   C5QCOMMENT\r\n" +
                        HeaderLine(Blanks(6) + "   L5Q", "COMMENT"));
    EXPECT_EQ(uLines, 2);

    // Exactly nine codes is the boundary case: the line is full, but no empty continuation line
    // may follow, and uLines goes back from 2 to 1.
    oTypes.vCodes.resize(9);
    ASSERT_EQ(oWriter.WriteObsTypesComment(sOut, uLines, oTypes), eRNX_S_OK);
    EXPECT_EQ(sOut, "R    9   C1C   L1C   D1C   S1C   C2W   L2W   D2W   S2W   C5QCOMMENT\r\n");
    EXPECT_EQ(uLines, 1);

    oTypes.uSystem = 0;   // no system: blank letter
    oTypes.vCodes.clear();
    ASSERT_EQ(oWriter.WriteObsTypesComment(sOut, uLines, oTypes), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("     0", "COMMENT"));
}

// sBody is the text without label and padding. The same string serves for FormatObsTime directly
// and, through HeaderLine, for WriteTimeOfLastObs.
struct ObsTimeCase {
    const char* pName;
    RNX_DATETIME oTime;
    std::string sBody;
};

TEST(ObsHeaderFormatters, ObsTimeBodyAndTimeOfLastObs)
{
    // Seconds are rounded to seven decimals before the fields are printed. In the third case
    // 59.99999996 becomes 60.0000000, which must carry through minute, hour, day, month and year;
    // without the carry the line would show 60 seconds in 2020.
    const std::vector<ObsTimeCase> vCases = {
        {"plain", {eRNX_TIME_GPS, 2020, 3, 5, 7, 9, 1.25},
         "  2020    03    05    07    09    1.2500000     GPS"},
        {"rounded up", {eRNX_TIME_GAL, 2020, 3, 5, 7, 9, 1.23456789},
         "  2020    03    05    07    09    1.2345679     GAL"},
        {"carry into next year", {eRNX_TIME_UTC, 2020, 12, 31, 23, 59, 59.99999996},
         "  2021    01    01    00    00    0.0000000     UTC"},
        {"no time system", {eRNX_TIME_NONE, 2021, 1, 2, 3, 4, 5.0},
         "  2021    01    02    03    04    5.0000000        "},
    };
    CRnxKeywordWriter oWriter;
    for (const ObsTimeCase& roCase : vCases) {
        std::string sOut;
        ASSERT_EQ(oWriter.FormatObsTime(sOut, roCase.oTime), eRNX_S_OK) << roCase.pName;
        EXPECT_EQ(sOut, roCase.sBody) << roCase.pName;
        // The width is fixed: 6 columns for the year, four fields of 6, 13 for the seconds and 8
        // for the time system, 51 in all. A missing time system is printed as blanks and does not
        // shorten the body.
        EXPECT_EQ(sOut.size(), 51u) << roCase.pName;
        // sOut still holds the body from the call above, so this also shows that the full line
        // replaces the text and is not appended to it.
        ASSERT_EQ(oWriter.WriteTimeOfLastObs(sOut, roCase.oTime), eRNX_S_OK) << roCase.pName;
        EXPECT_EQ(sOut, HeaderLine(roCase.sBody, "TIME OF LAST OBS")) << roCase.pName;
    }
}

TEST(ObsHeaderFormatters, ObsTimeRefusesWhatDoesNotFit)
{
    // The members are time system, year, month, day, hour, minute and seconds. Each row spoils one
    // of them and keeps the rest valid.
    const RNX_DATETIME aBad[] = {
        {9, 2020, 1, 1, 0, 0, 0.0},                     // time system outside its table
        {eRNX_TIME_GPS, 2020, 100, 1, 0, 0, 0.0},        // month of three digits
        {eRNX_TIME_GPS, 2020, 1, 1, 0, 0, kNaN},
        {eRNX_TIME_GPS, 2020, 1, 1, 0, 0, -1.0},
    };
    CRnxKeywordWriter oWriter;
    for (const RNX_DATETIME& roTime : aBad) {
        std::string sOut = "old";
        EXPECT_EQ(oWriter.FormatObsTime(sOut, roTime), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(oWriter.WriteTimeOfLastObs(sOut, roTime), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(sOut, "old");
    }
}

TEST(ObsHeaderFormatters, SysCorrApplied)
{
    CRnxKeywordWriter oWriter;
    RNX_CORRAPPLIED oGps{eRNX_SYS_GPS, "CC2NONCC", "http://www.example.org/dcb"};
    // Both texts are too long on purpose. The line has the letter, a blank, 17 columns for the
    // program, a blank and 40 for the source, so the 22-character name is cut after "IS-L" and 5
    // of the 45 S characters are lost.
    RNX_CORRAPPLIED oLong{eRNX_SYS_GALILEO, "PROGRAM-NAME-IS-LONGER", std::string(45, 'S')};
    RNX_CORRAPPLIED oBad{9, "X", "Y"};
    std::string sOut;
    ASSERT_EQ(oWriter.WriteSysCorrApplied(sOut, {oGps, oLong}, eLABEL_SYS_DCBS_APPLIED), eRNX_S_OK);
    const std::string sExpected = "G CC2NONCC          http://www.example.org/dcb              SYS / DCBS APPLIED\r\n"
                                  "E PROGRAM-NAME-IS-L " +
                                  std::string(40, 'S') + "SYS / DCBS APPLIED\r\n";
    EXPECT_EQ(sOut, sExpected);
    ASSERT_EQ(oWriter.WriteSysCorrApplied(sOut, {oGps}, eLABEL_SYS_PCVS_APPLIED), eRNX_S_OK);
    EXPECT_EQ(sOut, "G CC2NONCC          http://www.example.org/dcb              SYS / PCVS APPLIED\r\n");
    // An empty list is a success here and clears the text left by the previous call.
    ASSERT_EQ(oWriter.WriteSysCorrApplied(sOut, {}, eLABEL_SYS_PCVS_APPLIED), eRNX_S_OK);
    EXPECT_EQ(sOut, "");

    // A system outside the letter table is left out and reported; another label is refused.
    EXPECT_EQ(oWriter.WriteSysCorrApplied(sOut, {oGps, oBad, oLong}, eLABEL_SYS_DCBS_APPLIED),
              eRNX_W_HEADER_DATA_UNKNOWN);
    // The warning survives although the valid oLong comes after oBad, unlike in
    // WriteAllSysObsTypes, where the last entry decides the result. The two valid lines are still
    // written.
    EXPECT_EQ(sOut, sExpected);
    sOut = "old";
    EXPECT_EQ(oWriter.WriteSysCorrApplied(sOut, {oGps}, eLABEL_COMMENT), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");
}

TEST(ObsHeaderFormatters, SysScaleFactorGroups)
{
    CRnxKeywordWriter oWriter;
    const char* const pLabel = "SYS / SCALE FACTOR";
    std::string sOut;

    // A factor without codes stands for all observation types. The count is then left blank in its
    // four columns, not printed as 0.
    RNX_SCALEFACTOR oAll;
    oAll.uSystem = eRNX_SYS_GPS;
    ASSERT_EQ(oWriter.WriteSysScaleFactor(sOut, oAll, 10), eRNX_S_OK);
    EXPECT_EQ(sOut, "G   10" + Blanks(4) + Blanks(50) + pLabel + "\r\n");

    // 15 codes: 12 on the first line (10 + 48 columns, 2 blanks), 3 on the second.
    RNX_SCALEFACTOR oMany;
    oMany.uSystem = eRNX_SYS_GPS;
    // WriteSysScaleFactor prints the codes in the order of this vector, so C1W, L1W and C2L come
    // last and fall on the continuation line.
    oMany.vCodes = MakeCodes(FirstCodes(14));
    oMany.vCodes.push_back(MakeCode("C2L"));
    ASSERT_EQ(oWriter.WriteSysScaleFactor(sOut, oMany, 100), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G  100  15 C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q", pLabel) +
                        HeaderLine(Blanks(10) + " C1W L1W C2L", pLabel));

    // From the map: one group per system and factor, in key order (band, attribute, type).
    std::map<RNX_OBSKEY, uint16_t> mFactors;
    // The same 15 codes now pass through the map, which sorts them by key. C1W, L1W and C2L move
    // ahead of C2W, and the codes of band 5 end up on the second line.
    for (const RNX_OBSCODE& roCode : oMany.vCodes) {
        RNX_OBSKEY oKey;
        oKey.iSystem = eRNX_SYS_GPS;
        oKey.oCode = roCode;
        mFactors[oKey] = 100;
    }
    mFactors[MakeKey(eRNX_SYS_GLONASS, 0, nullptr)] = 10;       // all GLONASS types
    mFactors[MakeKey(eRNX_SYS_GLONASS, 0, "C1C")] = 10;         // no code once the group is for all types
    // Two factors in one system give two groups. They follow their first key and not the size of
    // the factor: C1X sorts before L1X.
    mFactors[MakeKey(eRNX_SYS_GALILEO, 0, "C1X")] = 1000;
    mFactors[MakeKey(eRNX_SYS_GALILEO, 0, "L1X")] = 10;
    // This writer adds to the caller's count, where WriteSysObsTypes sets it. Starting from 3, the
    // two GPS lines, one GLONASS line and two Galileo lines give 8, so the caller must initialise
    // the variable.
    uint16_t uLines = 3;
    ASSERT_EQ(oWriter.WriteSysScaleFactors(sOut, uLines, mFactors, 0), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G  100  15 C1C L1C D1C S1C C1W L1W C2L C2W L2W D2W S2W C5Q", pLabel) +
                        HeaderLine(Blanks(10) + " L5Q D5Q S5Q", pLabel) + HeaderLine("R   10", pLabel) +
                        HeaderLine("E 1000   1 C1X", pLabel) + HeaderLine("E   10   1 L1X", pLabel));
    EXPECT_EQ(uLines, 3 + 5);

    uLines = 0;
    // The last argument selects one system, and 0, as in the call above, takes all of them.
    ASSERT_EQ(oWriter.WriteSysScaleFactors(sOut, uLines, mFactors, eRNX_SYS_GALILEO), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("E 1000   1 C1X", pLabel) + HeaderLine("E   10   1 L1X", pLabel));
    EXPECT_EQ(uLines, 2);

    uLines = 4;
    // A filter that matches nothing is not an error: the text is cleared and the count stays at 4.
    // An empty map, tested next, is reported as missing data and leaves the text alone.
    ASSERT_EQ(oWriter.WriteSysScaleFactors(sOut, uLines, mFactors, eRNX_SYS_BEIDOU), eRNX_S_OK);
    EXPECT_EQ(sOut, "");
    EXPECT_EQ(uLines, 4);

    sOut = "old";
    EXPECT_EQ(oWriter.WriteSysScaleFactors(sOut, uLines, {}, 0), eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(sOut, "old");
    EXPECT_EQ(uLines, 4);

    // A system outside the letter table: the group is left out, no table is read beyond its end.
    RNX_SCALEFACTOR oBad;
    oBad.uSystem = 9;
    EXPECT_EQ(oWriter.WriteSysScaleFactor(sOut, oBad, 10), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");
    // Keys on both sides of the valid range, 9 and -1, are skipped. The result is still eRNX_S_OK,
    // so from the map the caller gets no sign that groups were left out, and only the QZSS line is
    // counted.
    std::map<RNX_OBSKEY, uint16_t> mBad = {{MakeKey(9, 0, nullptr), 10}, {MakeKey(-1, 0, nullptr), 10}};
    mBad[MakeKey(eRNX_SYS_QZSS, 0, nullptr)] = 10;
    uLines = 0;
    ASSERT_EQ(oWriter.WriteSysScaleFactors(sOut, uLines, mBad, 0), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("J   10", pLabel));
    EXPECT_EQ(uLines, 1);
}

TEST(ObsHeaderFormatters, SysPhaseShiftLines)
{
    CRnxKeywordWriter oWriter;
    oWriter.uVersionCode = eRNX_VERSION_304;
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = MakeCode("L2S");
    std::string sOut;
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, -0.25, oShift), eRNX_S_OK);
    EXPECT_EQ(sOut, "G L2S -0.25000" + Blanks(4) + Blanks(42) + "SYS / PHASE SHIFT\r\n");
    oWriter.uVersionCode = eRNX_VERSION_301;
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, -0.25, oShift), eRNX_S_OK);
    EXPECT_EQ(sOut, "G L2S -0.25000" + Blanks(46) + "SYS / PHASE SHIFTS\r\n");
    oWriter.uVersionCode = eRNX_VERSION_302;

    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, kNaN, oShift), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G L2S", "SYS / PHASE SHIFT"));

    // 12 satellites: 10 cells on the first line (18 + 40 columns, 2 blanks), 2 on the second.
    oShift.vSatellites = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 32};
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, 0.25, oShift), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G L2S  0.25000  12 G01 G02 G03 G04 G05 G06 G07 G08 G09 G10", "SYS / PHASE SHIFT") +
                        HeaderLine(Blanks(18) + " G11 G32", "SYS / PHASE SHIFT"));

    // No phase-shift codes for the system: the letter and 59 blanks.
    RNX_PHASESHIFT oNone;
    oNone.uSystem = eRNX_SYS_GALILEO;
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, 0.0, oNone), eRNX_S_OK);
    EXPECT_EQ(sOut, "E" + Blanks(59) + "SYS / PHASE SHIFT\r\n");

    // SBAS satellites print modulo 100.
    RNX_PHASESHIFT oSbas;
    oSbas.uSystem = eRNX_SYS_SBAS;
    oSbas.oCode = MakeCode("L1C");
    oSbas.vSatellites = {120, 158};
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, 0.5, oSbas), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("S L1C  0.50000   2 S20 S58", "SYS / PHASE SHIFT"));

    sOut = "old";
    // A correction needs its five decimals in eight columns, or the reader would refuse the line.
    ASSERT_EQ(oWriter.WriteSysPhaseShift(sOut, 99.99999, oSbas), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("S L1C 99.99999   2 S20 S58", "SYS / PHASE SHIFT"));
    sOut = "old";
    for (const double dWide : {-10.0, 100.0, 1330.63, -367.284, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(oWriter.WriteSysPhaseShift(sOut, dWide, oSbas), eRNX_W_DATA_INVALID) << dWide;
    EXPECT_EQ(sOut, "old");
    oShift.uSystem = 9;
    EXPECT_EQ(oWriter.WriteSysPhaseShift(sOut, 0.0, oShift), eRNX_W_HEADER_DATA_UNKNOWN);
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = {2, 3, 40};
    EXPECT_EQ(oWriter.WriteSysPhaseShift(sOut, 0.0, oShift), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");
}

TEST(ObsHeaderFormatters, SysPhaseShiftsFromMap)
{
    CRnxKeywordWriter oWriter;
    oWriter.uVersionCode = eRNX_VERSION_303;
    const char* const pLabel = "SYS / PHASE SHIFT";
    std::map<RNX_OBSKEY, double> mShifts;
    // A key without a code and with satellite 0 gives the line with only the letter. It sorts
    // before the keys with codes, so it precedes the L2S line.
    mShifts[MakeKey(eRNX_SYS_GPS, 0, nullptr)] = 0.0;          // no corrections for GPS
    mShifts[MakeKey(eRNX_SYS_GPS, 0, "L2S")] = -0.25;          // all satellites ...
    mShifts[MakeKey(eRNX_SYS_GPS, 3, "L2S")] = -0.25;          // ... so these add nothing
    mShifts[MakeKey(eRNX_SYS_GPS, 5, "L2S")] = -0.25;
    // One code, corrections interleaved by satellite: three groups.
    mShifts[MakeKey(eRNX_SYS_GALILEO, 1, "L1C")] = 0.5;
    mShifts[MakeKey(eRNX_SYS_GALILEO, 2, "L1C")] = 0.5;
    mShifts[MakeKey(eRNX_SYS_GALILEO, 3, "L1C")] = 0.25;
    mShifts[MakeKey(eRNX_SYS_GALILEO, 4, "L1C")] = 0.5;
    mShifts[MakeKey(eRNX_SYS_GALILEO, 0, "L5Q")] = kNaN;
    // NaN never compares equal to itself, so a plain comparison would open a second L5Q group for
    // satellite 7. Treated as equal, it falls under satellite 0, which already covers all
    // satellites.
    mShifts[MakeKey(eRNX_SYS_GALILEO, 7, "L5Q")] = kNaN;       // NaN with NaN: same group
    std::string sOut = "old";
    ASSERT_EQ(oWriter.WriteSysPhaseShifts(sOut, mShifts), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G", pLabel) + HeaderLine("G L2S -0.25000", pLabel) + HeaderLine("E L1C  0.50000   2 E01 E02", pLabel) +
                        HeaderLine("E L1C  0.25000   1 E03", pLabel) + HeaderLine("E L1C  0.50000   1 E04", pLabel) +
                        HeaderLine("E L5Q", pLabel));
    ASSERT_EQ(oWriter.WriteSysPhaseShifts(sOut, {}), eRNX_S_OK);
    EXPECT_EQ(sOut, "");
}

TEST(ObsHeaderFormatters, GlonassSlots)
{
    CRnxKeywordWriter oWriter;
    const char* const pLabel = "GLONASS SLOT / FRQ #";
    std::string sOut;
    // An empty slot list still gives a line, with the count 0 in three columns. The phase shift
    // writer gives no text for an empty map.
    ASSERT_EQ(oWriter.WriteGlonassSlotFrq(sOut, {}), eRNX_S_OK);
    EXPECT_EQ(sOut, "  0" + Blanks(57) + pLabel + "\r\n");

    ASSERT_EQ(oWriter.WriteGlonassSlotFrq(sOut, {{1, -4}}), eRNX_S_OK);
    EXPECT_EQ(sOut, "  1 R01 -4" + Blanks(50) + pLabel + "\r\n");

    // Nine slots: eight cells (3 + 56 columns, 1 blank), then the ninth on a line indented by 3.
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    // Slot n gets frequency number n - 8, so the first eight run from -7 to 0 and cover both
    // signs. The subtraction is done in int, and the explicit cast is needed because braces don't
    // allow narrowing to int8_t.
    for (uint8_t uSlot = 1; uSlot <= 9; ++uSlot)
        vSlots.push_back({uSlot, static_cast<int8_t>(static_cast<int>(uSlot) - 8)});
    // The ninth slot would have received 1. The value 13 tests a positive number of two digits,
    // which fills its field just as -7 does.
    vSlots[8].iFrequencyNumber = 13;
    ASSERT_EQ(oWriter.WriteGlonassSlotFrq(sOut, vSlots), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("  9 R01 -7 R02 -6 R03 -5 R04 -4 R05 -3 R06 -2 R07 -1 R08  0", pLabel) +
                        HeaderLine("    R09 13", pLabel));
}

TEST(ObsHeaderFormatters, GlonassCodPhsBis)
{
    CRnxKeywordWriter oWriter;
    const char* const pLabel = "GLONASS COD/PHS/BIS";
    std::string sOut;
    // The four values belong to C1C, C1P, C2C and C2P in this order. A NaN drops the whole
    // 13-column cell, code included, so one value leaves 60 - 13 = 47 blanks.
    ASSERT_EQ(oWriter.WriteGlonassCodPhsBis(sOut, {-10.5, kNaN, kNaN, kNaN}), eRNX_S_OK);
    EXPECT_EQ(sOut, " C1C  -10.500" + Blanks(47) + pLabel + "\r\n");
    ASSERT_EQ(oWriter.WriteGlonassCodPhsBis(sOut, {kNaN, kNaN, kNaN, kNaN}), eRNX_S_OK);
    EXPECT_EQ(sOut, Blanks(60) + pLabel + "\r\n");
    // Zero is a value and is printed as 0.000; only NaN removes a cell. The last number is rounded
    // to three decimals, 12.3456 to 12.346.
    ASSERT_EQ(oWriter.WriteGlonassCodPhsBis(sOut, {1.0, -2.25, 0.0, 12.3456}), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine(" C1C    1.000 C1P   -2.250 C2C    0.000 C2P   12.346", pLabel));
    // The cells that are left close up: C2P moves to the start of the line and does not keep its
    // fourth place, so a reader has to go by the code.
    ASSERT_EQ(oWriter.WriteGlonassCodPhsBis(sOut, {kNaN, kNaN, kNaN, 0.5}), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine(" C2P    0.500", pLabel));
}

TEST(ObsHeaderFormatters, PrnNrOfObs)
{
    CRnxKeywordWriter oWriter;
    const char* const pLabel = "PRN / # OF OBS";
    RNX_PRNOBSCOUNT oEntry;
    oEntry.uSystem = eRNX_SYS_GPS;
    oEntry.uSatellite = 5;
    // Ten counts are one more than fits: 6 columns for the satellite and nine counts of 6 fill the
    // 60 exactly. The tenth, 10000, goes to a continuation line that starts with blanks and does
    // not repeat the satellite.
    for (int32_t iCount = 1; iCount <= 10; ++iCount)
        oEntry.vCounts.push_back({MakeCode("C1C"), iCount * 1000});
    std::string sOut;
    uint8_t uLines = 0;
    ASSERT_EQ(oWriter.WritePrnNrOfObs(sOut, uLines, oEntry), eRNX_S_OK);
    EXPECT_EQ(sOut, "   G05  1000  2000  3000  4000  5000  6000  7000  8000  9000PRN / # OF OBS\r\n" +
                        HeaderLine(Blanks(6) + " 10000", pLabel));
    EXPECT_EQ(uLines, 2);

    oEntry.vCounts.resize(9);
    ASSERT_EQ(oWriter.WritePrnNrOfObs(sOut, uLines, oEntry), eRNX_S_OK);
    EXPECT_EQ(uLines, 1);
    // One full line: 60 body columns, 14 label characters and CR LF. A trailing empty line after
    // exactly nine counts would show up here.
    EXPECT_EQ(sOut.size(), 60u + 14u + 2u);

    oEntry.uSystem = eRNX_SYS_SBAS;
    oEntry.uSatellite = 120;
    oEntry.vCounts.resize(1);
    ASSERT_EQ(oWriter.WritePrnNrOfObs(sOut, uLines, oEntry), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("   S20  1000", pLabel));

    sOut = "old";
    oEntry.uSystem = 9;
    EXPECT_EQ(oWriter.WritePrnNrOfObs(sOut, uLines, oEntry), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");
}

TEST(ObsHeaderFormatters, AllPrnNrOfObs)
{
    CRnxKeywordWriter oWriter;
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C"});
    RNX_SYSOBSTYPES oGlonass;
    oGlonass.uSystem = eRNX_SYS_GLONASS;
    oGlonass.vCodes = MakeCodes({"C1C"});
    RNX_SYSOBSTYPES oSbas;
    oSbas.uSystem = eRNX_SYS_SBAS;
    oSbas.vCodes = MakeCodes({"C1C"});
    RNX_SYSOBSTYPES oBad;
    oBad.uSystem = 11;
    oBad.vCodes = MakeCodes({"C1C"});

    // The declared code lists drive the output and this map is only looked up. Systems come in the
    // order of the lists, satellites by number, and a key that no list or satellite range reaches
    // has no effect.
    std::map<RNX_OBSKEY, uint32_t> mCounts;
    // The count for C1C is absent, so the G32 line shows 0 in that column. The columns must match
    // the codes named in the COMMENT line above them.
    mCounts[MakeKey(eRNX_SYS_GPS, 32, "L1C")] = 7;      // only the second code
    mCounts[MakeKey(eRNX_SYS_GPS, 1, "C1C")] = 120;
    mCounts[MakeKey(eRNX_SYS_GPS, 1, "L1C")] = 118;
    mCounts[MakeKey(eRNX_SYS_GPS, 5, "C1C")] = 0;       // all zero: not listed
    mCounts[MakeKey(eRNX_SYS_GPS, 33, "C1C")] = 9;      // outside the GPS numbers: not visited
    mCounts[MakeKey(eRNX_SYS_GPS, 2, "D1C")] = 9;       // not a declared code
    mCounts[MakeKey(eRNX_SYS_GLONASS, 3, "C1C")] = 0;   // no GLONASS satellite listed: no comment either
    mCounts[MakeKey(eRNX_SYS_SBAS, 120, "C1C")] = 4;
    mCounts[MakeKey(11, 1, "C1C")] = 4;
    std::string sOut;
    uint8_t uSatellites = 99;
    uint16_t uLines = 99;
    // oBad stands between valid lists to show that it is skipped without ending the loop or
    // changing the result.
    ASSERT_EQ(oWriter.WriteAllPrnNrOfObs(sOut, uSatellites, uLines, mCounts, {oGps, oGlonass, oBad, oSbas}),
              eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G    2   C1C   L1C", "COMMENT") + HeaderLine("   G01   120   118", "PRN / # OF OBS") +
                        HeaderLine("   G32     0     7", "PRN / # OF OBS") + HeaderLine("S    1   C1C", "COMMENT") +
                        HeaderLine("   S20     4", "PRN / # OF OBS"));
    // G01, G32 and S20 are listed. The five lines are these three and the COMMENT lines of GPS and
    // SBAS; both counters started at 99, so they are set and not added to.
    EXPECT_EQ(uSatellites, 3);
    EXPECT_EQ(uLines, 5);

    // Without counts even the COMMENT line of the declared GPS list is held back, and both
    // counters are reset to 0.
    ASSERT_EQ(oWriter.WriteAllPrnNrOfObs(sOut, uSatellites, uLines, {}, {oGps}), eRNX_S_OK);
    EXPECT_EQ(sOut, "");
    EXPECT_EQ(uSatellites, 0);
    EXPECT_EQ(uLines, 0);
}

TEST(ObsHeaderFormatters, AntennaPhaseCenters)
{
    CRnxKeywordWriter oWriter;
    const char* const pLabel = "ANTENNA: PHASECENTER";
    RNX_ANTPHASECENTER oCenter;
    oCenter.uSystem = eRNX_SYS_GPS;
    oCenter.oCode = MakeCode("L1C");
    oCenter.oOffset = {eRNX_COORD_NEU, 1.5, -2.25, 100.0};
    std::string sOut;
    ASSERT_EQ(oWriter.WriteAntennaPhaseCenter(sOut, oCenter), eRNX_S_OK);
    // The first offset takes 9 columns and the other two 14 each. With 5 for letter and code that
    // makes 42, which leaves 18 blanks before the label.
    EXPECT_EQ(sOut, "G L1C   1.5000       -2.2500      100.0000" + Blanks(18) + pLabel + "\r\n");

    sOut = "old";
    oCenter.uSystem = 9;
    EXPECT_EQ(oWriter.WriteAntennaPhaseCenter(sOut, oCenter), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "old");

    std::map<RNX_OBSKEY, RNX_ANTENNAXYZ> mCenters;
    // Galileo is inserted first, but the GPS line comes first in the output, because the order is
    // that of the map keys.
    mCenters[MakeKey(eRNX_SYS_GALILEO, 0, "L5Q")] = {eRNX_COORD_NEU, 0.0, 0.0, 0.1};
    mCenters[MakeKey(eRNX_SYS_GPS, 0, "L2W")] = {eRNX_COORD_NEU, 0.001, 0.0, -0.0001};
    mCenters[MakeKey(20, 0, "L2W")] = {eRNX_COORD_NEU, 0.0, 0.0, 0.0};   // left out
    // The entry with system 20 is dropped and the result stays eRNX_S_OK, whereas the single-line
    // writer above returns a warning for an unknown system.
    ASSERT_EQ(oWriter.WriteAntennaPhaseCenters(sOut, mCenters), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("G L2W   0.0010        0.0000       -0.0001", pLabel) +
                        HeaderLine("E L5Q   0.0000        0.0000        0.1000", pLabel));
    ASSERT_EQ(oWriter.WriteAntennaPhaseCenters(sOut, {}), eRNX_S_OK);
    EXPECT_EQ(sOut, "");
}

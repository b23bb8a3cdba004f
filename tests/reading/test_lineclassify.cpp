/*
 * Checks how CRnxKeywordInterpreter classifies single lines: the label in columns 61-80, the kind
 * of a data line, the satellite numbers a system allows, and the version, file type and system of
 * the first header line. Most tests walk a table of lines with expected results and print the line
 * or a reason when a row fails. Lines are built by column: At puts text at a 1-based column,
 * HeaderLine adds the label, and VersionLine combines the two. ParseFileType works on a record
 * whose fVersion is already set, so the tests call ParseFormatVersion or assign the version before
 * it.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "RnxKeywordInterpreter.h"
#include "r2_test_sources.h"
#include "RnxTables.h"

using r2test::HeaderLine;

namespace {

// Text placed at 1-based column uColumn of a blank line of at least that length.
std::string At(std::string sLine, size_t uColumn, const std::string& rsText)
{
    // Only grows the line, so a longer line keeps its tail. At("", 41, "M") needs 41 - 1 + 1 = 41
    // characters and gives 40 blanks and the M. uColumn must be 1 or more, because uColumn - 1 is
    // unsigned and wraps for 0.
    if (sLine.size() < uColumn - 1 + rsText.size())
        sLine.resize(uColumn - 1 + rsText.size(), ' ');
    // Overwrites as many characters as it inserts, so the columns to the right stay where they
    // are. The resize above has to come first: replace throws when the start lies beyond the end
    // of the line.
    sLine.replace(uColumn - 1, rsText.size(), rsText);
    return sLine;
}

// ---- labels ----

TEST(GetLabel, EveryLabelTextInEveryFileType)
{
    // Id 0 is left out. The index doubles as the expected eRNX_LABEL value, so the table must keep
    // the order of the enumeration; a text inserted in the wrong place fails here for the labels
    // after it.
    for (uint32_t uId = 1; uId < std::size(RnxLabelTexts); ++uId) {
        const std::string sLine = HeaderLine("some data 1.0", RnxLabelTexts[uId]);
        // A known label has to win for every value from 0 to 6, so the rule that takes some
        // navigation lines as data records must not get ahead of the label search.
        for (uint32_t uFileType = 0; uFileType <= 6; ++uFileType)
            EXPECT_EQ(CRnxKeywordInterpreter::GetLabel(sLine, uFileType), static_cast<eRNX_LABEL>(uId))
                << RnxLabelTexts[uId] << " file type " << uFileType;
    }
}

// One row of LabelAreas. pWhy is printed on failure, since many of the lines look alike in the
// output.
struct LabelCase {
    std::string sLine;
    uint32_t uFileType;
    eRNX_LABEL eExpected;
    const char* pWhy;
};

TEST(GetLabel, LabelAreas)
{
    // Fills columns 1-60 with letters, so text appended to it starts exactly at column 61, and a
    // result of eLABEL_DATA_RECORD shows that the letters before that column do not count.
    const std::string s60(60, 'x');
    // The three blanks put the number itself in columns 61-79. Its E, with digits after it, sets
    // it apart from the plain numbers that pass as data in an observation file: here the same text
    // is eLABEL_UNKNOWN for file types 0, 1 and 3.
    const std::string sNavNumbers = "   -1.234567890123E-09";   // columns 58-79 hold an exponent number
    // The rows fix the order of decisions. A label found inside the area wins, whatever its case
    // or the letters around it, and SYS / PHASE SHIFTS must not stop at the singular text it
    // contains. Without a label, an area that is empty, numeric or ends in its single letter is
    // data. Other text is eLABEL_UNKNOWN, unless the file type is 2 and the satellite field is
    // blank or in range: G05 makes a data record, G33 does not because GPS ends at 32.
    const LabelCase aCases[] = {
        {"", 1, eLABEL_DATA_RECORD, "empty line"},
        {"     3.04           OBSERVATION DATA", 1, eLABEL_DATA_RECORD, "shorter than 61"},
        {s60, 1, eLABEL_DATA_RECORD, "exactly 60 characters: empty area"},
        {s60 + "C", 1, eLABEL_DATA_RECORD, "area of one character"},
        {s60 + "  12345.678   -0.5", 1, eLABEL_DATA_RECORD, "numbers in the label columns"},
        {s60 + "1234567X", 1, eLABEL_DATA_RECORD, "digits with a letter last"},
        {HeaderLine("", "comment"), 1, eLABEL_COMMENT, "lower case"},
        {HeaderLine("", "xxCOMMENT"), 1, eLABEL_COMMENT, "text after other letters"},
        {HeaderLine("", "COMMENT MARKER NAME"), 1, eLABEL_COMMENT, "two labels: the smaller id"},
        {HeaderLine("", "SYS / PHASE SHIFTS"), 1, eLABEL_SYS_PHASE_SHIFTS, "plural"},
        {HeaderLine("", "SYS / PHASE SHIFT"), 1, eLABEL_SYS_PHASE_SHIFT, "singular"},
        {HeaderLine("", "WAVELENGTH FACT L1/2"), 1, eLABEL_UNKNOWN, "label of another version"},
        {HeaderLine("", "COMMENT             MARKER NAME"), 1, eLABEL_COMMENT, "only columns 61-80 count"},
        {HeaderLine("", std::string(20, ' ') + "COMMENT"), 1, eLABEL_DATA_RECORD, "label beyond column 80"},
        {HeaderLine("", "END OF HEADER"), 2, eLABEL_END_OF_HEADER, "label in a navigation file"},
        // Navigation records: exponent numbers in the label columns, the satellite field decides.
        {At("G05 2020 11 19 00 00 00", 58, sNavNumbers), 2, eLABEL_DATA_RECORD, "nav first record line"},
        {At("    ", 58, sNavNumbers), 2, eLABEL_DATA_RECORD, "nav broadcast-orbit line"},
        {At("G05 2020 11 19 00 00 00", 58, sNavNumbers), 1, eLABEL_UNKNOWN, "same line in an obs file"},
        {At("    ", 58, sNavNumbers), 3, eLABEL_UNKNOWN, "same line in a met file"},
        {At("G33 2020 11 19 00 00 00", 58, sNavNumbers), 2, eLABEL_UNKNOWN, "nav satellite out of range"},
        {At("X05 2020 11 19 00 00 00", 58, sNavNumbers), 2, eLABEL_UNKNOWN, "nav letter of no system"},
        {At("G05 2020 11 19 00 00 00", 58, sNavNumbers), 0, eLABEL_UNKNOWN, "file type 0: no data rule"},
    };
    for (const LabelCase& roCase : aCases)
        EXPECT_EQ(CRnxKeywordInterpreter::GetLabel(roCase.sLine, roCase.uFileType), roCase.eExpected) << roCase.pWhy;
}

// Compares two ways to the same answer, GetLabelOfArea and RnxGetLabelFromText, on equal text. It
// does not say which id is right; the two tests above do that with fixed expectations.
TEST(GetLabel, AreaRuleEqualsTheTableLookup)
{
    // Two entries depend on how they are written. The literal after \xC3\xA9 is split because the
    // C of COMMENT is a hex digit and would become part of the escape. The text with a null inside
    // is given its length of 8, since the constructor without a length would stop after COMM.
    std::vector<std::string> vAreas = {"", "A", "AB", "12", "1A", "A1", "  -.", " . -X", "-1.234567890123E-09",
                                       "SYS / PHASE SHIFTSX", "sys / phase shift", "COMMENTMARKER NAME",
                                       "MARKER NAME COMMENT", "\xC3\xA9" "COMMENT", "1 2 3 4 5 6 7 8 9 0",
                                       "PRN / # OF OBS      ", "# / TYPES OF OBSERV ", "ANTENNA: DELTA X/Y/",
                                       std::string("COMM\0ENT", 8), "RINEX VERSION / TYPE"};
    // Adds five variants of each label: whole, moved right by a blank, padded to the full 20
    // columns, one character short, and in lower case. The short one can be a label again: SYS /
    // PHASE SHIFTS loses its S and becomes the singular label.
    for (uint32_t uId = 1; uId < std::size(RnxLabelTexts); ++uId) {
        const std::string sText = RnxLabelTexts[uId];
        vAreas.push_back(sText);
        vAreas.push_back(" " + sText);
        vAreas.push_back((sText + "                    ").substr(0, 20));
        vAreas.push_back(sText.substr(0, sText.size() - 1));   // cut short: names no label (or a shorter one)
        std::string sLower = sText;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a signed char can hold.
        for (char& c : sLower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        vAreas.push_back(sLower);
    }
    // The area is handed over as pointer and length, so the entry with a null inside reaches the
    // function with all 8 characters.
    for (const std::string& rsArea : vAreas)
        EXPECT_EQ(CRnxKeywordInterpreter::GetLabelOfArea(rsArea.data(), rsArea.size()), RnxGetLabelFromText(rsArea))
            << '"' << rsArea << '"';
}

// ---- data-line kinds ----

struct KindCase {
    // In uExpected 0 means no data line. The other numbers have a meaning per file type: 1 is a
    // navigation line with a satellite or an observation line starting with >, while 2 is a
    // navigation line with a blank satellite field but any other non-blank start in an observation
    // file.
    std::string sLine;
    uint32_t uFileType;
    uint32_t uExpected;
};

TEST(GetDataLineKind, ByFileType)
{
    // Most rows sit on a boundary. S19 and S20 stand for 119 and 120, S58 and S59 for 158 and 159,
    // which are the two ends of the SBAS range. For type 3, four leading blanks give 3, a single
    // one gives 1 and none gives 0. For type 4, blanks in columns 4-7 decide between 1 and the
    // rest, and a blank satellite field then decides between 3 and 2; a line too short to reach
    // those columns gives 1.
    const KindCase aCases[] = {
        // any file type: an empty line is no data line
        {"", 1, 0}, {"", 2, 0}, {"", 3, 0}, {"", 4, 0}, {"", 5, 0},
        // navigation
        {"G05 2020 11 19 00 00 00", 2, 1},
        {"G33 2020 11 19 00 00 00", 2, 0},
        {"G32", 2, 1},
        {"G00", 2, 0},
        {"R24", 2, 1},
        {"R25", 2, 0},
        {"E50", 2, 1},
        {"C63", 2, 1},
        {"C64", 2, 0},
        {"J09", 2, 1},
        {"J10", 2, 0},
        {"I07", 2, 1},
        {"I08", 2, 0},
        {"S20", 2, 1},    // number 120
        {"S19", 2, 0},
        {"S58", 2, 1},
        {"S59", 2, 0},
        {"M01", 2, 0},
        {"X01", 2, 0},
        {"g05", 2, 1},    // the letter lookup ignores case
        {"G 5", 2, 1},
        {"G5", 2, 1},     // the satellite field as far as the line reaches
        {"G", 2, 0},
        {"GAB", 2, 0},
        {"    -1.234567890123E-09", 2, 2},
        {" ", 2, 2},
        {"  ", 2, 2},
        {" 05", 2, 0},    // blank system, satellite given
        // meteorological
        {"    1013.2", 3, 3},
        {" 20 11 19", 3, 1},
        {"   ", 3, 1},    // shorter than four columns: column 1 decides
        {"X", 3, 0},
        {"20 11 19", 3, 0},
        // SBAS broadcast
        {"       ", 4, 3},
        {"          4A 1F", 4, 3},
        {"S20    ", 4, 2},
        {"S20     1F", 4, 2},
        {"S20 20", 4, 1},
        {"S2", 4, 1},     // one or two characters: not blank in columns 4-7
        {"   ", 4, 1},
        // observation, auxiliary and any other value
        {"> 2020 11 19", 1, 1},
        {"G01  21000000.000", 1, 2},
        {" G01", 1, 0},
        {"> 2020 11 19", 5, 1},
        {"x", 5, 2},
        {"> 2020", 0, 1},
        {"G01", 9, 2},
        {" ", 9, 0},
    };
    for (const KindCase& roCase : aCases)
        EXPECT_EQ(CRnxKeywordInterpreter::GetDataLineKind(roCase.sLine, roCase.uFileType), roCase.uExpected)
            << '"' << roCase.sLine << "\" file type " << roCase.uFileType;
}

// ---- satellite ranges ----

TEST(SatelliteRange, BoundsOfEverySystem)
{
    // Both bounds are inclusive. SBAS uses 120 to 158 here, although a file writes S20 to S58, so
    // a caller has to add 100 before asking.
    struct RangeCase {
        uint32_t uSystem;
        int32_t iFirst;
        int32_t iLast;
    };
    const RangeCase aRanges[] = {{eRNX_SYS_GPS, 1, 32},     {eRNX_SYS_GLONASS, 1, 24}, {eRNX_SYS_GALILEO, 1, 50},
                                 {eRNX_SYS_BEIDOU, 1, 63},  {eRNX_SYS_QZSS, 1, 9},     {eRNX_SYS_IRNSS, 1, 7},
                                 {eRNX_SYS_SBAS, 120, 158}};
    // Five probes per system: just below, first, last, just above, and the first number negated.
    // For GPS these are 0, 1, 32, 33 and -1. The negative one fails if the sign is lost on the way
    // to the comparison.
    for (const RangeCase& roRange : aRanges) {
        EXPECT_FALSE(CRnxKeywordInterpreter::IsSatelliteInRange(roRange.uSystem, roRange.iFirst - 1)) << roRange.uSystem;
        EXPECT_TRUE(CRnxKeywordInterpreter::IsSatelliteInRange(roRange.uSystem, roRange.iFirst)) << roRange.uSystem;
        EXPECT_TRUE(CRnxKeywordInterpreter::IsSatelliteInRange(roRange.uSystem, roRange.iLast)) << roRange.uSystem;
        EXPECT_FALSE(CRnxKeywordInterpreter::IsSatelliteInRange(roRange.uSystem, roRange.iLast + 1)) << roRange.uSystem;
        EXPECT_FALSE(CRnxKeywordInterpreter::IsSatelliteInRange(roRange.uSystem, -roRange.iFirst)) << roRange.uSystem;
    }
    // Mixed, none and values beyond the enumeration have no valid number.
    for (const uint32_t uSystem : {0u, 8u, 9u, 1000u, 0xFFFFFFFFu})
        for (const int32_t iNumber : {-1, 0, 1, 20, 120, 158})
            EXPECT_FALSE(CRnxKeywordInterpreter::IsSatelliteInRange(uSystem, iNumber)) << uSystem << ' ' << iNumber;
    EXPECT_FALSE(CRnxKeywordInterpreter::IsSatelliteInRange(eRNX_SYS_SBAS, 20));   // SBAS numbers carry the 100
}

// ---- RINEX VERSION / TYPE ----

std::string VersionLine(const std::string& rsVersion, const std::string& rsType, const std::string& rsSystem)
{
    // Puts the version at column 1, the type at 21 and the system at 41, then adds the label. With
    // "     3.04", "O" and "M" the version digits land in columns 6-9. An empty type or system
    // leaves its columns blank, and a type longer than 20 characters would be overwritten from
    // column 41 on.
    std::string sLine = At(std::string(), 1, rsVersion);
    if (!rsType.empty())
        sLine = At(sLine, 21, rsType);
    if (!rsSystem.empty())
        sLine = At(sLine, 41, rsSystem);
    return HeaderLine(sLine, "RINEX VERSION / TYPE");
}

// Two kinds of unusable input stay apart: text that is no number gives 0.0, while a line with
// nothing but blanks or line ends gives NaN. Fortran's D exponent reads like E, and text after the
// number is ignored.
TEST(ParseFormatVersion, Tokens)
{
    EXPECT_FLOAT_EQ(CRnxKeywordInterpreter::ParseFormatVersion(VersionLine("     3.04", "OBSERVATION DATA", "M")),
                    3.04f);
    // Exact comparison from here on: the result has to be the very float the literal 3.04f gives,
    // where the check above tolerates a few units in the last place.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion(VersionLine("     3.04", "O", "M")), 3.04f);
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion("3.04D+00"), 3.04f);
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion("  2.11E+00 xx"), 2.11f);
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion("     2"), 2.0f);
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion("            3.02"), 3.02f);   // beyond column 9
    EXPECT_EQ(CRnxKeywordInterpreter::ParseFormatVersion("RINEX 3.04"), 0.0f);
    EXPECT_TRUE(std::isnan(CRnxKeywordInterpreter::ParseFormatVersion("")));
    EXPECT_TRUE(std::isnan(CRnxKeywordInterpreter::ParseFormatVersion("     \r\n")));
}

TEST(GetSatelliteSystem, Column41)
{
    // The order of the letters is the expectation: the letter at index u must give system u + 1,
    // so G is 1, S is 7 and M, for mixed, is 8.
    const char* const pLetters = "GRECJISM";
    for (uint32_t u = 0; u < 8; ++u) {
        EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(At(std::string(), 41, std::string(1, pLetters[u]))), u + 1);
        const char cLower = static_cast<char>(std::tolower(static_cast<unsigned char>(pLetters[u])));
        EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(At(std::string(), 41, std::string(1, cLower))), u + 1);
    }
    // The line ends one column before the system letter, so its many G must not be taken for one.
    EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(std::string(40, 'G')), 0u);   // 40 characters
    EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(At(std::string(), 41, " ")), 0u);
    EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(At(std::string(), 41, "X")), 0u);
    EXPECT_EQ(CRnxKeywordInterpreter::GetSatelliteSystem(At(std::string(), 41, "GPS")), 1u);   // one column only
}

// One row of the version table. In uFileType 1 is observation, 2 navigation, 3 meteorological, 4
// SBAS broadcast, 5 auxiliary and 0 none of these; in uSystem 0 means not given.
struct FileTypeCase {
    const char* pVersion;
    const char* pType;      // text from column 21
    const char* pSystem;    // text from column 41
    uint32_t uFileType;
    uint32_t uSystem;
};

TEST(ParseFileType, VersionsTypesAndSystems)
{
    // The version picks the rule set before the letter is read. With 3.04, "n" and "E" give type 2
    // and system 3; with 2.11, "n" gives type 0 because case matters there. Under the older rules
    // a navigation N is GPS even with R in column 41, G means GLONASS navigation, and an
    // observation file with a blank column 41 is GPS. 3.05 follows the older rules too, so N with
    // E gives system 1 instead of 3.
    const FileTypeCase aCases[] = {
        // RINEX 3 rules: letter of column 21, any case; system from column 41
        {"     3.04", "OBSERVATION DATA", "M: Mixed", 1, 8},
        {"     3.04", "o", "M", 1, 8},
        {"     3.00", "O", "G", 1, 1},
        {"     3.01", "N: GNSS NAV DATA", "R", 2, 2},
        {"     3.02", "n", "E", 2, 3},
        {"     3.03", "METEOROLOGICAL DATA", "", 3, 0},
        {"     3.03", "m", "C", 3, 4},    // the system is read whatever the type
        {"     3.04", "B", "S", 4, 7},
        {"     3.04", "b", "J", 4, 5},
        {"     3.04", "AUXILIARY DATA", "", 5, 0},
        {"     3.04", "a", "I", 5, 6},
        {"     3.04", "X", "G", 0, 1},
        {"     3.04", "", "G", 0, 1},
        {"     3.04", "O", "x", 1, 0},
        {"     3.04", "O", "", 1, 0},
        {"     3.04", "O", "g", 1, 1},
        {"     2.12", "N", "E", 2, 3},    // RINEX 3 rules from 2.12 on
        {"     2.12", "E: Galileo NAV DATA", "", 0, 0},
        {"     2.20", "A", "", 5, 0},
        {"     2.20", "a", "", 5, 0},
        // RINEX 2 rules: exact upper-case letter
        {"     2.11", "O", "", 1, 1},
        {"     2.11", "OBSERVATION DATA", "R", 1, 2},
        {"     2.11", "O", "M", 1, 8},
        {"     2.11", "o", "", 0, 0},
        {"     2.11", "N", "R", 2, 1},    // navigation: GPS whatever column 41 holds
        {"     2.11", "NAVIGATION DATA", "", 2, 1},
        {"     2.11", "G", "", 2, 2},
        {"     2.11", "GLONASS NAV DATA", "", 2, 2},
        {"     2.11", "H", "", 0, 0},    // GEO navigation file
        {"     2.11", "METEOROLOGICAL DATA", "G", 3, 0},
        {"     2.11", "A", "", 5, 0},
        {"     2.10", "B", "S", 4, 7},
        {"     2.10", "B", "", 4, 0},
        {"     2.00", "O", "", 1, 1},
        {"     2", "M", "", 3, 0},
        {"     3.05", "N", "E", 2, 1},    // no version code: RINEX 2 rules
        {"     3.05", "n", "E", 0, 0},
        {"     1.00", "O", "G", 1, 1},
    };
    for (const FileTypeCase& roCase : aCases) {
        const std::string sLine = VersionLine(roCase.pVersion, roCase.pType, roCase.pSystem);
        RNX_RINEXVERSIONTYPE oVersionType;
        // 99 is expected by no row, so a field that ParseFileType leaves untouched shows up as a
        // failure. fVersion must be filled before the call because it selects the rules.
        oVersionType.uFileType = 99;
        oVersionType.uSatSystem = 99;
        oVersionType.fVersion = CRnxKeywordInterpreter::ParseFormatVersion(sLine);
        CRnxKeywordInterpreter::ParseFileType(sLine, oVersionType);
        EXPECT_EQ(oVersionType.uFileType, roCase.uFileType) << sLine;
        EXPECT_EQ(oVersionType.uSatSystem, roCase.uSystem) << sLine;
    }
}

TEST(ParseFileType, ShortLines)
{
    // None of these lines reaches column 21, so there is no type letter to read, and both fields
    // must be reset from 99 to 0. The empty line also passes a NaN version through.
    for (const char* pLine : {"", "     3.04", "     3.04           ", "     2.11           "}) {
        RNX_RINEXVERSIONTYPE oVersionType;
        oVersionType.uFileType = 99;
        oVersionType.uSatSystem = 99;
        oVersionType.fVersion = CRnxKeywordInterpreter::ParseFormatVersion(pLine);
        CRnxKeywordInterpreter::ParseFileType(pLine, oVersionType);
        EXPECT_EQ(oVersionType.uFileType, 0u) << '"' << pLine << '"';
        EXPECT_EQ(oVersionType.uSatSystem, 0u) << '"' << pLine << '"';
    }
    // The line now ends exactly on the type letter, so the type is read but the system column is
    // missing. For 3.04 the system stays 0; for 2.11, through ParseFileType2x, a missing system in
    // an observation file means GPS, hence 1.
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = 3.04f;
    CRnxKeywordInterpreter::ParseFileType("     3.04           O", oVersionType);   // ends at column 21
    EXPECT_EQ(oVersionType.uFileType, 1u);
    EXPECT_EQ(oVersionType.uSatSystem, 0u);
    oVersionType.fVersion = 2.11f;
    CRnxKeywordInterpreter::ParseFileType2x("     2.11           O", oVersionType);
    EXPECT_EQ(oVersionType.uFileType, 1u);
    EXPECT_EQ(oVersionType.uSatSystem, 1u);
}

} // namespace

/*
 * Feeds single RINEX header lines to the static parsers of CRnxKeywordInterpreter and compares the
 * returned code and the parsed values with expected ones. The tables hold one input per row, and
 * each row is parsed into fresh output variables, so no row depends on an earlier one. Many
 * outputs are preset to marker values first, which shows whether a parser writes, clears or leaves
 * them. The last two tests take their lines from real files through HeaderLinesOf, which uses
 * GetLabel to find the end of the header, and they skip themselves when the data folder is absent.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <limits>
#include <string>

#include "RnxKeywordInterpreter.h"
#include "r2_test_sources.h"

using r2test::HeaderLine;

namespace {

// Marks a field that ParseXyz must leave alone. NaN is unequal to itself, so the test asks
// std::isnan and not EXPECT_EQ.
const double dNaN = std::numeric_limits<double>::quiet_NaN();

// Puts a date behind two fixed fields of 20 characters each, so it starts in column 41. The
// callers can then expect the same program and run-by text for every date they pass.
std::string PgmLine(const std::string& rsDate)
{
    std::string sDate = rsDate;
    // resize pads a short date with blanks and would cut a longer one to 20 characters. The
    // longest dates in the tables, such as "19-JAN-96  09:26 UTC", fill the 20 exactly, so no zone
    // is lost.
    sDate.resize(20, ' ');
    return HeaderLine("MyProgram 1.0       Some Agency         " + sDate, "PGM / RUN BY / DATE");
}

// ---- PGM / RUN BY / DATE ----

struct DateCase {
    const char* pDate;
    uint16_t uYear;
    uint8_t uMonth, uDay, uHour, uMinute;
    double dSeconds;
    // Checked apart from the date itself, because it depends on the layout as well as on the zone
    // text.
    uint32_t uTimeSystem;
    // Printed only when the time system differs. The other checks identify the row by its date
    // text.
    const char* pWhy;
};

TEST(ParsePgmRunByDate, DateLayoutsAndZones)
{
    // The rows fix three rules. A date without a zone is local, as is one whose zone names no time
    // system (GMT), but the compact form dd-mmm-yy hhmmss without colons is GPS time. A zone that
    // is written and known wins in the layouts that carry one. Two-digit years turn at 80: 79
    // becomes 2079 and 80 becomes 1980.
    const DateCase aCases[] = {
        {"20201119 101530 UTC", 2020, 11, 19, 10, 15, 30, eRNX_TIME_UTC, "RINEX 3 form with zone"},
        {"20201119 101530 LCL", 2020, 11, 19, 10, 15, 30, eRNX_TIME_LCL, "local zone"},
        {"20201119 101530", 2020, 11, 19, 10, 15, 30, eRNX_TIME_LCL, "no zone: local"},
        {"20201119 101530 GPS", 2020, 11, 19, 10, 15, 30, eRNX_TIME_GPS, "GPS zone"},
        {"20130508 065656 GMT", 2013, 5, 8, 6, 56, 56, eRNX_TIME_LCL, "a zone of no time system"},
        {"20210320 20:46:28UTC", 2021, 3, 20, 20, 46, 28, eRNX_TIME_UTC, "colons in the RINEX 3 form"},
        {"20150421 21:13:00UTC", 2015, 4, 21, 21, 13, 0, eRNX_TIME_UTC, "colons in the RINEX 3 form"},
        {"19-NOV-20 10:15", 2020, 11, 19, 10, 15, 0, eRNX_TIME_LCL, "RINEX 2 habit"},
        {"15-JAN-16 00:00:01", 2016, 1, 15, 0, 0, 1, eRNX_TIME_LCL, "with seconds"},
        {" 3-APR-96 00:10", 1996, 4, 3, 0, 10, 0, eRNX_TIME_LCL, "blank-padded day"},
        {"19-JAN-96  09:26:54", 1996, 1, 19, 9, 26, 54, eRNX_TIME_LCL, "two blanks before the time"},
        {"19-JAN-96    09:26", 1996, 1, 19, 9, 26, 0, eRNX_TIME_LCL, "four blanks before the time"},
        {"19-JAN-96  09:26 UTC", 1996, 1, 19, 9, 26, 0, eRNX_TIME_UTC, "zone after a time set off by blanks"},
        {"16-Jan-16 00:35 UTC", 2016, 1, 16, 0, 35, 0, eRNX_TIME_UTC, "zone after the RINEX 2 time kept"},
        {"19-NOV-20 10:15  GPS", 2020, 11, 19, 10, 15, 0, eRNX_TIME_GPS, "zone after the RINEX 2 time kept"},
        {"2020-11-19 10:15:30", 2020, 11, 19, 10, 15, 30, eRNX_TIME_LCL, "ISO with seconds"},
        {"2020-11-19 10:15", 2020, 11, 19, 10, 15, 0, eRNX_TIME_LCL, "ISO without seconds"},
        {"2020-11-19 10:15 UTC", 2020, 11, 19, 10, 15, 0, eRNX_TIME_UTC, "ISO zone UTC kept"},
        {"2020-11-19 10:15 GPS", 2020, 11, 19, 10, 15, 0, eRNX_TIME_GPS, "ISO zone GPS kept"},
        {"19-NOV-20 101530", 2020, 11, 19, 10, 15, 30, eRNX_TIME_GPS, "compact: no colon, not RINEX 2"},
        {"19-NOV-20 102959", 2020, 11, 19, 10, 29, 59, eRNX_TIME_GPS, "compact"},
        {"19-11-20 101530", 2020, 11, 19, 10, 15, 30, eRNX_TIME_GPS, "numeric month"},
        {"19-NOV-79 10:15", 2079, 11, 19, 10, 15, 0, eRNX_TIME_LCL, "year 79 is 2079"},
        {"19-NOV-80 10:15", 1980, 11, 19, 10, 15, 0, eRNX_TIME_LCL, "year 80 is 1980"},
    };
    for (const DateCase& roCase : aCases) {
        // A new record for each row keeps a value left by the previous date from hiding a field
        // that was not written.
        RNX_PGMRUNBYDATE oRecord;
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(PgmLine(roCase.pDate), oRecord), eRNX_S_OK) << roCase.pDate;
        const RNX_DATETIME& roDate = oRecord.oDate;
        EXPECT_EQ(roDate.uYear, roCase.uYear) << roCase.pDate;
        EXPECT_EQ(roDate.uMonth, roCase.uMonth) << roCase.pDate;
        EXPECT_EQ(roDate.uDay, roCase.uDay) << roCase.pDate;
        EXPECT_EQ(roDate.uHour, roCase.uHour) << roCase.pDate;
        EXPECT_EQ(roDate.uMinute, roCase.uMinute) << roCase.pDate;
        // Exact comparison is possible since the seconds in this table are whole numbers, which a
        // double holds without rounding.
        EXPECT_EQ(roDate.dSeconds, roCase.dSeconds) << roCase.pDate;
        EXPECT_EQ(roDate.uTimeSystem, roCase.uTimeSystem) << roCase.pDate << ": " << roCase.pWhy;
        EXPECT_EQ(oRecord.sProgram, "MyProgram 1.0");
        EXPECT_EQ(oRecord.sRunBy, "Some Agency");
    }
}

TEST(ParsePgmRunByDate, UnreadableDates)
{
    // Each text fails in another way: nothing there, a word, a month name that does not exist,
    // month 13, and hour 25 with minute 60. The last one ends in a valid UTC, yet the time system
    // must stay unset, so a zone counts only together with a readable date.
    for (const char* pDate : {"", "UNKNOWN", "19-XYZ-20 10:15", "2020-13-19 10:15:30", "20201119 256000 UTC"}) {
        RNX_PGMRUNBYDATE oRecord;
        // An unreadable date is a warning about that field and not a failure of the line, which is
        // why the program and run-by checks below still hold.
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(PgmLine(pDate), oRecord), eRNX_W_HEADER_DATA_UNKNOWN)
            << '"' << pDate << '"';
        EXPECT_EQ(oRecord.oDate.uTimeSystem, eRNX_TIME_NONE) << pDate;
        EXPECT_EQ(oRecord.sProgram, "MyProgram 1.0");   // program and run-by are still filled
        EXPECT_EQ(oRecord.sRunBy, "Some Agency");
    }
}

TEST(ParsePgmRunByDate, DateStartedBeforeItsColumns)
{
    // The date begins in column 40: the word across column 41 is the date, the run-by ends before it.
    RNX_PGMRUNBYDATE oRecord;
    // The run-by field is one character short here: 20 characters of program plus 19 of run-by put
    // the first digit of "19-JAN-96" in column 40. Cutting strictly at column 41 would leave "1"
    // at the end of the run-by and "9-JAN-96" as the date, so day 19 and the plain "CDDIS"
    // together prove that the word was kept whole.
    EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(
                  HeaderLine("MET V1.0            CDDIS              19-JAN-96  09:26:54  ", "PGM / RUN BY / DATE"),
                  oRecord),
              eRNX_S_OK);
    EXPECT_EQ(oRecord.sProgram, "MET V1.0");
    EXPECT_EQ(oRecord.sRunBy, "CDDIS");
    EXPECT_EQ(oRecord.oDate.uYear, 1996);
    EXPECT_EQ(oRecord.oDate.uMonth, 1);
    EXPECT_EQ(oRecord.oDate.uDay, 19);
    EXPECT_EQ(oRecord.oDate.uHour, 9);
    EXPECT_EQ(oRecord.oDate.uMinute, 26);
    EXPECT_EQ(oRecord.oDate.dSeconds, 54.0);
    EXPECT_EQ(oRecord.oDate.uTimeSystem, eRNX_TIME_LCL);

    // A word across column 41 that is no date leaves the run-by whole and the date unread.
    RNX_PGMRUNBYDATE oNoDate;
    // "Some Long AgencyName" is exactly 20 characters, so UNKNOWN follows it without a blank and
    // one word runs across the border. As that word is no date, the split falls back to the fixed
    // columns and the run-by keeps its last letters.
    EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(
                  HeaderLine("prog                Some Long AgencyNameUNKNOWN", "PGM / RUN BY / DATE"), oNoDate),
              eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oNoDate.sRunBy, "Some Long AgencyName");
}

TEST(ParsePgmRunByDate, EmptyAndShortLines)
{
    RNX_PGMRUNBYDATE oRecord;
    // Preset values show that an empty line returns before anything is written, the time system
    // included.
    oRecord.sProgram = "kept";
    oRecord.oDate.uTimeSystem = eRNX_TIME_UTC;
    EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate("", oRecord), eRNX_S_OK);   // empty: nothing changes
    EXPECT_EQ(oRecord.sProgram, "kept");
    EXPECT_EQ(oRecord.oDate.uTimeSystem, eRNX_TIME_UTC);

    RNX_PGMRUNBYDATE oShort;
    // The line is shorter than the program field. What is there is still used, with the blanks on
    // both sides removed, and the missing date gives the warning.
    EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate("  teqc  ", oShort), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oShort.sProgram, "teqc");
    EXPECT_EQ(oShort.sRunBy, "");
    // Reuses oShort, whose run-by is empty after the call above, so "run by" must come from this
    // line. The date has seven digits, one fewer than yyyymmdd needs.
    EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate("prog                run by              2020111", oShort),
              eRNX_W_HEADER_DATA_UNKNOWN);   // a date cut short
    EXPECT_EQ(oShort.sRunBy, "run by");
}

// ---- GetField ----

TEST(GetField, ColumnsAndTrailingBlanks)
{
    struct FieldCase {
        const char* pLine;
        // Counted from zero, unlike the column numbers in the comments of this file. It is signed,
        // as is the width, so that the table can pass negative values.
        int16_t iFirst;
        int16_t iWidth;
        const char* pExpected;
    };
    // In the first line the text "rest" starts at offset 13. Asking for 20 characters there
    // returns the four that exist, while 12 characters from offset 0 give "  MARKER A" once the
    // two trailing blanks are dropped. A start at or past the end, a negative start and a width of
    // zero or less are all answered with an empty text and no error.
    const FieldCase aCases[] = {
        {"  MARKER A   rest", 0, 12, "  MARKER A"},   // leading blanks stay
        {"  MARKER A   rest", 13, 20, "rest"},        // not beyond the line
        {"ABC", 3, 5, ""},                            // starts at the end
        {"ABC", 10, 5, ""},
        {"ABC", 0, 0, ""},
        {"ABC", 0, -1, ""},
        {"ABC", -1, 2, ""},
        {"    ", 0, 4, ""},
    };
    for (const FieldCase& roCase : aCases) {
        // The old content shows that a field without text clears the output. This differs from an
        // empty line, which leaves it, as the check after the loop demands.
        std::string sText = "previous";
        EXPECT_EQ(CRnxKeywordInterpreter::GetField(roCase.pLine, sText, roCase.iFirst, roCase.iWidth), eRNX_S_OK);
        EXPECT_EQ(sText, roCase.pExpected) << roCase.pLine << ' ' << roCase.iFirst << ' ' << roCase.iWidth;
    }
    std::string sText = "previous";
    CRnxKeywordInterpreter::GetField("", sText, 0, 20);
    EXPECT_EQ(sText, "previous");   // an empty line leaves the text
}

// ---- LEAP SECONDS ----

TEST(ParseLeapSeconds, Variants)
{
    struct LeapCase {
        std::string sLine;
        eRNX_ERROR eResult;
        int32_t iCurrent, iFuture;
        uint16_t uWeek;
        uint8_t uDay;
        // The time system named on the line itself, kept apart from uTimeSystem, which belongs to
        // the caller.
        uint32_t uLineTimeSystem;
    };
    // The numbers stand in fields of six characters at offsets 0, 6, 12 and 18, and the system
    // code takes three characters from offset 24. So "7BDS" is day 7 followed by BDS, and in
    // "7BDSX" the X is ignored. Fields are read independently: with the second one blank, week
    // 2185 is still found. A field that is blank or no number ends as -1, 0xFFFF or 0xFF without
    // turning the result into an error.
    const LeapCase aCases[] = {
        {HeaderLine("    18", "LEAP SECONDS"), eRNX_S_OK, 18, -1, 0xFFFF, 0xFF, 0},
        {"    18", eRNX_S_OK, 18, -1, 0xFFFF, 0xFF, 0},
        {HeaderLine("    18    18  2185     7", "LEAP SECONDS"), eRNX_S_OK, 18, 18, 2185, 7, 0},
        {HeaderLine("    18    18  2185     7BDS", "LEAP SECONDS"), eRNX_S_OK, 18, 18, 2185, 7, eRNX_TIME_BDT},
        {HeaderLine("     4     4  2185     7bds", "LEAP SECONDS"), eRNX_S_OK, 4, 4, 2185, 7, eRNX_TIME_BDT},
        {HeaderLine("    18    18  2185     7GPS", "LEAP SECONDS"), eRNX_S_OK, 18, 18, 2185, 7, eRNX_TIME_GPS},
        {HeaderLine("    18    18  2185     7GAL", "LEAP SECONDS"), eRNX_S_OK, 18, 18, 2185, 7, eRNX_TIME_GAL},
        {HeaderLine("    18    18  2185     7BDSX", "LEAP SECONDS"), eRNX_S_OK, 18, 18, 2185, 7, eRNX_TIME_BDT},
        {HeaderLine("    18" "      " "  2185", "LEAP SECONDS"), eRNX_S_OK, 18, -1, 2185, 0xFF, 0},
        {HeaderLine("    xx", "LEAP SECONDS"), eRNX_S_OK, -1, -1, 0xFFFF, 0xFF, 0},
        {"    18    18  2185     7BD", eRNX_S_OK, 18, 18, 2185, 7, 0},   // line ends inside the field
        {"", eRNX_W_DATA_READ_ERROR, -1, -1, 0xFFFF, 0xFF, 0},
    };
    for (const LeapCase& roCase : aCases) {
        // Starts from the "not given" values, which are also what the rows expect for fields that
        // the line does not fill.
        RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
        oLeap.uTimeSystem = eRNX_TIME_GPS;
        // 99 is no expected value in the table, so a line without a system code passes only if the
        // parser really writes 0.
        oLeap.uLineTimeSystem = 99;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseLeapSeconds(roCase.sLine, oLeap), roCase.eResult) << roCase.sLine;
        EXPECT_EQ(oLeap.iCurrent, roCase.iCurrent) << roCase.sLine;
        EXPECT_EQ(oLeap.iFuture, roCase.iFuture) << roCase.sLine;
        EXPECT_EQ(oLeap.uWeek, roCase.uWeek) << roCase.sLine;
        EXPECT_EQ(oLeap.uDay, roCase.uDay) << roCase.sLine;
        // After a read error the table makes no statement about this field, so it is compared for
        // lines that were read.
        if (roCase.eResult == eRNX_S_OK) {
            EXPECT_EQ(oLeap.uLineTimeSystem, roCase.uLineTimeSystem) << roCase.sLine;
        }
        EXPECT_EQ(oLeap.uTimeSystem, eRNX_TIME_GPS);   // the caller's field
    }
}

// ---- MARKER TYPE, SIGNAL STRENGTH UNIT ----

TEST(ParseMarkerType, Words)
{
    struct MarkerCase {
        const char* pData;
        // An unknown word is no error: SATELLITE returns OK with type NONE and keeps its text, so
        // the caller can still show it. Only an empty field gives the warning.
        eRNX_ERROR eResult;
        uint32_t uType;
        const char* pText;
    };
    // Matching ignores case and accepts the shortened "GEO", but the text comes back as written,
    // without its leading blanks.
    const MarkerCase aCases[] = {
        {"geodetic", eRNX_S_OK, eRNX_MARKER_GEODETIC, "geodetic"},
        {"GEO", eRNX_S_OK, eRNX_MARKER_GEODETIC, "GEO"},
        {"  NON_PHYSICAL", eRNX_S_OK, eRNX_MARKER_NON_PHYSICAL, "NON_PHYSICAL"},
        {"HUMAN", eRNX_S_OK, eRNX_MARKER_HUMAN, "HUMAN"},
        {"SATELLITE", eRNX_S_OK, eRNX_MARKER_NONE, "SATELLITE"},
        {"", eRNX_W_HEADER_DATA_UNKNOWN, eRNX_MARKER_NONE, ""},
    };
    for (const MarkerCase& roCase : aCases) {
        // Neither preset is an expected value, so both outputs must be written, for an empty field
        // too.
        uint32_t uType = 77;
        std::string sText = "x";
        EXPECT_EQ(CRnxKeywordInterpreter::ParseMarkerType(HeaderLine(roCase.pData, "MARKER TYPE"), uType, sText),
                  roCase.eResult);
        EXPECT_EQ(uType, roCase.uType) << roCase.pData;
        EXPECT_EQ(sText, roCase.pText);
    }
}

TEST(ParseSignalStrengthUnit, Words)
{
    struct UnitCase {
        const char* pData;
        eRNX_ERROR eResult;
        uint32_t uUnit;
    };
    // Case and leading blanks do not matter, and the shortened "DB" is taken as DBHZ. A text with
    // more letters than the unit, such as "DBHZX", is refused.
    const UnitCase aCases[] = {{"DBHZ", eRNX_S_OK, eRNX_SSU_DBHZ},  {"dbhz", eRNX_S_OK, eRNX_SSU_DBHZ},
                               {"  DB", eRNX_S_OK, eRNX_SSU_DBHZ},  {"", eRNX_W_HEADER_DATA_UNKNOWN, 0},
                               {"DBHZX", eRNX_W_HEADER_DATA_UNKNOWN, 0}};
    for (const UnitCase& roCase : aCases) {
        // A refused unit must set the output to 0, so 77 may not survive any row.
        uint32_t uUnit = 77;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseSignalStrengthUnit(HeaderLine(roCase.pData, "SIGNAL STRENGTH UNIT"),
                                                                  uUnit),
                  roCase.eResult) << roCase.pData;
        EXPECT_EQ(uUnit, roCase.uUnit) << roCase.pData;
    }
}

// ---- coordinates ----

TEST(ParseXyz, OrderByKindBlanksAndExponents)
{
    RNX_ANTENNADELTA oDelta;
    // The kind is input here: the caller sets it before the call, and ParseXyz uses it to decide
    // which field goes into which member.
    oDelta.uKind = eRNX_COORD_HEN;
    const std::string sHen = HeaderLine("        1.5000        0.1000        0.2000", "ANTENNA: DELTA H/E/N");
    // The line holds height 1.5, east 0.1 and north 0.2 in that order, but the record stores
    // north, east, height. The first and third values therefore change places.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseXyz(sHen, oDelta), eRNX_S_OK);
    EXPECT_EQ(oDelta.dC1, 0.2);   // north
    EXPECT_EQ(oDelta.dC2, 0.1);   // east
    EXPECT_EQ(oDelta.dC3, 1.5);   // height

    RNX_ANTENNADELTA oDeltaXyz;
    oDeltaXyz.uKind = eRNX_COORD_DELTA_XYZ;
    // The same line with another kind keeps the order of the fields, which shows that the swap
    // comes from the kind and not from the label.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseXyz(sHen, oDeltaXyz), eRNX_S_OK);
    EXPECT_EQ(oDeltaXyz.dC1, 1.5);
    EXPECT_EQ(oDeltaXyz.dC3, 0.2);

    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    // The middle field of the line below is blank, so this value has to survive.
    oPosition.dC2 = 7.0;
    // Takes both exponent letters: the Fortran form 1.0D+03 is 1000 and -2.5E+01 is -25.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseXyz(
                  HeaderLine("       1.0D+03                  -2.5E+01", "APPROX POSITION XYZ"), oPosition),
              eRNX_S_OK);
    EXPECT_EQ(oPosition.dC1, 1000.0);
    EXPECT_EQ(oPosition.dC2, 7.0);   // a blank field keeps the caller's value
    EXPECT_EQ(oPosition.dC3, -25.0);

    RNX_ANTENNAXYZ oShort;
    oShort.uKind = eRNX_COORD_UNIT_XYZ;
    oShort.dC1 = 3.0;
    // Two fields of 14 characters make 28, so the third is absent and not just blank. The length
    // is judged before anything is stored: dC1 keeps 3.0 although the first field could be read.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseXyz("        1.0000        2.0000", oShort), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oShort.dC1, 3.0);   // unchanged

    RNX_SENSORPOS oSensor;
    oSensor.uCoordKind = eRNX_COORD_XYZ;
    oSensor.dH = dNaN;
    // The line carries a fourth number, 76.0000, but ParseXyz fills the three coordinates only. A
    // caller who wants the height has to read it separately.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseXyz(
                  HeaderLine("  4433469.9520   362672.7800  4556211.6490       76.0000 PR", "SENSOR POS XYZ/H"),
                  oSensor),
              eRNX_S_OK);
    // EXPECT_DOUBLE_EQ allows a few units in the last place, as these decimals have no exact
    // binary form.
    EXPECT_DOUBLE_EQ(oSensor.dX, 4433469.952);
    EXPECT_DOUBLE_EQ(oSensor.dY, 362672.78);
    EXPECT_DOUBLE_EQ(oSensor.dZ, 4556211.649);
    EXPECT_TRUE(std::isnan(oSensor.dH));
}

TEST(ParseAntennaPhaseCenter, SystemCodeAndOffsets)
{
    RNX_ANTPHASECENTER oRecord;
    // Set by the caller before the parse and checked again at the end, since the parser must not
    // replace it.
    oRecord.oOffset.uKind = eRNX_COORD_NEU;
    // The first offset follows the code directly in a narrower field: five characters for "G L1C"
    // and nine for the number, then two fields of 14. With NEU the three numbers keep their order,
    // unlike the H/E/N case of ParseXyz.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseAntennaPhaseCenter(
                  HeaderLine("G L1C   0.1234        0.0012        0.0567", "ANTENNA: PHASECENTER"), oRecord),
              eRNX_S_OK);
    EXPECT_EQ(oRecord.uSystem, eRNX_SYS_GPS);
    EXPECT_EQ(oRecord.oCode.uType, eRNX_OBSTYPE_L);
    EXPECT_EQ(oRecord.oCode.uBand, eRNX_BAND_1);
    EXPECT_EQ(oRecord.oCode.uAttribute, eRNX_ATTR_C);
    EXPECT_DOUBLE_EQ(oRecord.oOffset.dC1, 0.1234);
    EXPECT_DOUBLE_EQ(oRecord.oOffset.dC2, 0.0012);
    EXPECT_DOUBLE_EQ(oRecord.oOffset.dC3, 0.0567);
    EXPECT_EQ(oRecord.oOffset.uKind, eRNX_COORD_NEU);

    RNX_ANTPHASECENTER oShort;
    // The line ends inside the observation code, before any offset, which gives the warning.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseAntennaPhaseCenter("G L1", oShort), eRNX_W_HEADER_DATA_UNKNOWN);
}

// ---- observation codes ----

TEST(ParseObsCode, Characters)
{
    struct CodeCase {
        const char* pText;
        uint32_t uType, uBand, uAttribute;
    };
    // The three characters are decoded one by one. An unknown type such as Q yields 0 while band
    // and attribute are still read, so a caller must test each part. Two characters are enough and
    // leave the attribute at NONE, but a single one is too short and gives 0 throughout, even for
    // the known type C.
    const CodeCase aCases[] = {
        {"C1C", eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C},
        {"L1", eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_NONE},
        {"l2w", eRNX_OBSTYPE_L, eRNX_BAND_2, eRNX_ATTR_W},
        {"X0E", eRNX_OBSTYPE_X, eRNX_BAND_0, eRNX_ATTR_E},
        {"S9Z", eRNX_OBSTYPE_S, eRNX_BAND_9, eRNX_ATTR_Z},
        {"L1 ", eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_NONE},
        {"Q1C", 0, eRNX_BAND_1, eRNX_ATTR_C},
        {"C1CX", eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C},   // three characters at most
        {"C", 0, 0, 0},
        {"", 0, 0, 0},
    };
    for (const CodeCase& roCase : aCases) {
        const RNX_OBSCODE oCode = CRnxKeywordInterpreter::ParseObsCode(std::string(roCase.pText));
        EXPECT_EQ(oCode.uType, roCase.uType) << roCase.pText;
        EXPECT_EQ(oCode.uBand, roCase.uBand) << roCase.pText;
        EXPECT_EQ(oCode.uAttribute, roCase.uAttribute) << roCase.pText;
    }
}

// ---- TIME OF FIRST OBS / TIME OF LAST OBS ----

TEST(ParseTimeOfObs, TimeSystemFromLineOrFile)
{
    const std::string sNoSystem = HeaderLine("  2020    11    19    10    15   30.5000000", "TIME OF FIRST OBS");
    const std::string sGal = HeaderLine("  2020    11    19    10    15   30.5000000     GAL", "TIME OF FIRST OBS");
    struct ObsTimeCase {
        // Points to one of the two strings above, which outlive the table.
        const std::string* pLine;
        uint32_t uFileSystem;
        eRNX_ERROR eResult;
        uint32_t uTimeSystem;
    };
    // A system written on the line wins over the system of the file: GAL stays GAL even when the
    // file is GPS. Without one the file decides, with SBAS and 0 counted as GPS. A mixed file
    // cannot decide, so that row expects the warning and no time system.
    const ObsTimeCase aCases[] = {
        {&sNoSystem, eRNX_SYS_GPS, eRNX_S_OK, eRNX_TIME_GPS},
        {&sNoSystem, eRNX_SYS_GLONASS, eRNX_S_OK, eRNX_TIME_GLO},
        {&sNoSystem, eRNX_SYS_GALILEO, eRNX_S_OK, eRNX_TIME_GAL},
        {&sNoSystem, eRNX_SYS_BEIDOU, eRNX_S_OK, eRNX_TIME_BDT},
        {&sNoSystem, eRNX_SYS_QZSS, eRNX_S_OK, eRNX_TIME_QZS},
        {&sNoSystem, eRNX_SYS_IRNSS, eRNX_S_OK, eRNX_TIME_IRN},
        {&sNoSystem, eRNX_SYS_SBAS, eRNX_S_OK, eRNX_TIME_GPS},
        {&sNoSystem, 0, eRNX_S_OK, eRNX_TIME_GPS},
        {&sNoSystem, eRNX_SYS_MIXED, eRNX_W_HEADER_DATA_UNKNOWN, eRNX_TIME_NONE},
        {&sGal, eRNX_SYS_MIXED, eRNX_S_OK, eRNX_TIME_GAL},
        {&sGal, eRNX_SYS_GPS, eRNX_S_OK, eRNX_TIME_GAL},
    };
    for (const ObsTimeCase& roCase : aCases) {
        RNX_DATETIME oEpoch;
        EXPECT_EQ(CRnxKeywordInterpreter::ParseTimeOfObs(*roCase.pLine, oEpoch, roCase.uFileSystem), roCase.eResult)
            << *roCase.pLine << ' ' << roCase.uFileSystem;
        EXPECT_EQ(oEpoch.uTimeSystem, roCase.uTimeSystem) << *roCase.pLine << ' ' << roCase.uFileSystem;
        // These checks also run for the row with the warning, so the date is stored even when its
        // time system stays unknown.
        EXPECT_EQ(oEpoch.uYear, 2020);
        EXPECT_EQ(oEpoch.uMonth, 11);
        EXPECT_EQ(oEpoch.uDay, 19);
        EXPECT_EQ(oEpoch.uHour, 10);
        EXPECT_EQ(oEpoch.uMinute, 15);
        EXPECT_EQ(oEpoch.dSeconds, 30.5);
    }
    RNX_DATETIME oEpoch;
    // The line stops after the hour, so the remaining fields are missing and not merely blank.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseTimeOfObs("  2020    11    19    10", oEpoch, eRNX_SYS_GPS),
              eRNX_W_HEADER_DATA_UNKNOWN);
    // The date is not checked here: a blank minute stays 0 and a bad month is stored as read.
    RNX_DATETIME oUnchecked;
    EXPECT_EQ(CRnxKeywordInterpreter::ParseTimeOfObs(
                  HeaderLine("  2020    13    19    10         00.0000000     GPS", "TIME OF LAST OBS"), oUnchecked, 8),
              eRNX_S_OK);
    EXPECT_EQ(oUnchecked.uMonth, 13);
    EXPECT_EQ(oUnchecked.uMinute, 0);
}

// ---- SYS / DCBS APPLIED, SYS / PCVS APPLIED ----

TEST(ParseSysCorrApplied, Fields)
{
    RNX_CORRAPPLIED oRecord;
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysCorrApplied(
                  HeaderLine("G CC2NONCC           ftp://igs.org/pub/dcb", "SYS / DCBS APPLIED"), oRecord),
              eRNX_S_OK);
    EXPECT_EQ(oRecord.uSystem, eRNX_SYS_GPS);
    EXPECT_EQ(oRecord.sProgram, "CC2NONCC");
    EXPECT_EQ(oRecord.sSource, "ftp://igs.org/pub/dcb");

    RNX_CORRAPPLIED oBlank;
    // Both texts are preset to prove that blank fields clear them and that the line still counts
    // as good. Only the system letter is needed.
    oBlank.sProgram = "x";
    oBlank.sSource = "y";
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysCorrApplied(HeaderLine("E", "SYS / PCVS APPLIED"), oBlank), eRNX_S_OK);
    EXPECT_EQ(oBlank.uSystem, eRNX_SYS_GALILEO);
    EXPECT_EQ(oBlank.sProgram, "");
    EXPECT_EQ(oBlank.sSource, "");

    RNX_CORRAPPLIED oShort;
    // Here the line itself is too short to contain all fields, which is reported, in contrast to
    // the blank fields above.
    EXPECT_EQ(CRnxKeywordInterpreter::ParseSysCorrApplied("G PROG", oShort), eRNX_W_HEADER_DATA_UNKNOWN);
}

// ---- real files: program dates and the labels of every header line ----

std::vector<std::string> HeaderLinesOf(const std::string& rsPath)
{
    std::vector<std::string> vLines;
    // Binary mode passes line ends through unchanged on every platform, so the carriage return of
    // CRLF files is removed by hand below.
    std::ifstream oFile(rsPath, std::ios::binary);
    for (std::string sLine; std::getline(oFile, sLine);) {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        // Tested after the carriage return is gone, so that empty lines of CRLF files are dropped
        // too.
        if (sLine.empty())
            continue;
        vLines.push_back(sLine);
        // The file type is not known yet, hence the 0. The line is stored before this test, so END
        // OF HEADER is part of the result. A file without that label is read to its end, and one
        // that cannot be opened gives an empty list.
        if (CRnxKeywordInterpreter::GetLabel(sLine, 0) == eLABEL_END_OF_HEADER)
            break;
    }
    return vLines;
}

TEST(RealFiles, ProgramDates)
{
    const std::string sDir = KVORINEX_REAL_DATA_DIR;
    // The real files are optional, so a missing folder skips the test instead of failing it.
    if (!std::filesystem::is_directory(sDir))
        GTEST_SKIP() << "no real data folder " << sDir;
    struct RealDate {
        const char* pFile;
        eRNX_ERROR eResult;
        uint16_t uYear;
        uint8_t uMonth, uDay, uHour, uMinute;
        double dSeconds;
        uint32_t uTimeSystem;
    };
    const RealDate aCases[] = {
        {"obs-304-mixed-z_tracking.rnx", eRNX_S_OK, 2023, 9, 7, 0, 10, 47, eRNX_TIME_UTC},
        {"nav-303-mixed-VILL00ESP.rnx", eRNX_S_OK, 2018, 6, 20, 0, 3, 32, eRNX_TIME_LCL},
        {"nav-302-mixed-BRDM00DLR-2013.rnx", eRNX_S_OK, 2013, 5, 8, 6, 56, 56, eRNX_TIME_LCL},   // GMT
        {"nav-302-qzss-30340780.rnx", eRNX_S_OK, 2021, 3, 20, 20, 46, 28, eRNX_TIME_UTC},        // hh:mm:ssUTC
        {"met-211-abvi0010.rnx", eRNX_S_OK, 2015, 4, 21, 21, 13, 0, eRNX_TIME_UTC},
        {"obs-300-mixed-sptu0150.rnx", eRNX_S_OK, 2016, 1, 15, 0, 0, 1, eRNX_TIME_LCL},          // 15-JAN-16 00:00:01
        {"met-210-cari0010.rnx", eRNX_S_OK, 1996, 4, 3, 0, 10, 0, eRNX_TIME_LCL},                // " 3-APR-96 00:10"
        {"obs-302-mixed-nrmg0150.rnx", eRNX_S_OK, 2016, 1, 16, 0, 35, 0, eRNX_TIME_UTC},         // 16-Jan-16 00:35 UTC
        // "19-JAN-96  09:26:54" from column 40, one column early, two blanks before the time.
        {"met-200-gode0030.rnx", eRNX_S_OK, 1996, 1, 19, 9, 26, 54, eRNX_TIME_LCL},
    };
    for (const RealDate& roCase : aCases) {
        const std::vector<std::string> vLines = HeaderLinesOf(sDir + "/" + roCase.pFile);
        // Points into vLines, which is not changed afterwards. If several lines carried the label,
        // the last one would be used.
        const std::string* pProgramLine = nullptr;
        for (const std::string& rsLine : vLines)
            if (CRnxKeywordInterpreter::GetLabel(rsLine, 0) == eLABEL_PGM_RUN_BY_DATE)
                pProgramLine = &rsLine;
        // Guards the dereference below. A file that is missing gives no lines and so also ends
        // here, and the assertion stops the whole test, not just this row.
        ASSERT_NE(pProgramLine, nullptr) << roCase.pFile;
        RNX_PGMRUNBYDATE oRecord;
        EXPECT_EQ(CRnxKeywordInterpreter::ParsePgmRunByDate(*pProgramLine, oRecord), roCase.eResult) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.uTimeSystem, roCase.uTimeSystem) << roCase.pFile;
        // A row that expects a warning has no date to compare. Its result code and time system are
        // checked before this point.
        if (roCase.eResult != eRNX_S_OK)
            continue;
        EXPECT_EQ(oRecord.oDate.uYear, roCase.uYear) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.uMonth, roCase.uMonth) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.uDay, roCase.uDay) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.uHour, roCase.uHour) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.uMinute, roCase.uMinute) << roCase.pFile;
        EXPECT_EQ(oRecord.oDate.dSeconds, roCase.dSeconds) << roCase.pFile;
        EXPECT_FALSE(oRecord.sProgram.empty()) << roCase.pFile;
    }
}

TEST(RealFiles, EveryHeaderLineHasAKnownLabel)
{
    const std::string sDir = KVORINEX_REAL_DATA_DIR;
    if (!std::filesystem::is_directory(sDir))
        GTEST_SKIP() << "no real data folder " << sDir;
    // Labels of RINEX 2 files that the library does not read.
    const std::set<std::string> setOtherVersions = {"ION ALPHA", "DELTA-UTC: A0,A1,T,W", "WAVELENGTH FACT L1/2"};
    // Counts the files examined, so that a folder without .rnx files fails at the end and does not
    // pass unnoticed.
    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sName = roEntry.path().filename().string();
        // extension() returns the last suffix, so a packed "name.rnx.gz" has ".gz" and is left
        // out.
        if (roEntry.path().extension() != ".rnx")
            continue;
        const std::vector<std::string> vLines = HeaderLinesOf(roEntry.path().string());
        // The calls to vLines[0] and vLines.back() below need at least one line.
        ASSERT_FALSE(vLines.empty()) << sName;
        RNX_RINEXVERSIONTYPE oVersionType;
        // The version is stored first, so ParseFileType receives a record that already holds it.
        // The file type found is then handed to GetLabel for every line.
        oVersionType.fVersion = CRnxKeywordInterpreter::ParseFormatVersion(vLines[0]);
        CRnxKeywordInterpreter::ParseFileType(vLines[0], oVersionType);
        EXPECT_EQ(CRnxKeywordInterpreter::GetLabel(vLines[0], oVersionType.uFileType), eLABEL_RINEX_VERSION_TYPE);
        // The label area starts in column 61, offset 60, and "END OF HEADER" is 13 characters
        // long. HeaderLinesOf stops at this label, so it must be the last line of the list.
        EXPECT_EQ(vLines.back().substr(60, 13), "END OF HEADER") << sName;
        for (const std::string& rsLine : vLines) {
            const eRNX_LABEL eLabel = CRnxKeywordInterpreter::GetLabel(rsLine, oVersionType.uFileType);
            // A line with no label area cannot be looked up in the set. It goes to the other
            // branch and fails there as unknown.
            if (eLabel == eLABEL_UNKNOWN && rsLine.size() > 60) {
                std::string sArea = rsLine.substr(60);
                // Labels are padded with blanks, while the set compares whole strings.
                while (!sArea.empty() && sArea.back() == ' ')
                    sArea.pop_back();
                EXPECT_EQ(setOtherVersions.count(sArea), 1u) << sName << ": " << rsLine;
            } else {
                // An unknown label is not the only failure: a header line must not be taken for a
                // data record either.
                EXPECT_NE(eLabel, eLABEL_DATA_RECORD) << sName << ": " << rsLine;
                EXPECT_NE(eLabel, eLABEL_UNKNOWN) << sName << ": " << rsLine;
            }
        }
        ++uFiles;
    }
    EXPECT_GT(uFiles, 0u);
}

} // namespace

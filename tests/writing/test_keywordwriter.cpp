#include "RnxKeywordWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "writer_test_support.h"

namespace {

struct VersionCase {
    float fVersion;
    uint32_t uFileType;
    eRNX_ERROR eResult;
    uint32_t uCode;   // expected code afterwards (the previous one, 8, when refused)
};

// The version number is sorted into ranges, so 2.0 and 2.19 share code 3, while 3.02, 3.03 and
// 3.04 each get their own. Version 2.2 is accepted for file type 5 but not for type 3. NaN
// compares false with every bound and ends at 11, like 3.05. A bad file type is refused before the
// code changes.
TEST(KeywordWriterVersion, SelectsTheCodeByRanges)
{
    const VersionCase aCases[] = {
        {1.0f, 1, eRNX_S_OK, 1},          {1.99f, 1, eRNX_S_OK, 1},
        {2.0f, 1, eRNX_S_OK, 3},          {2.11f, 1, eRNX_S_OK, 3},
        {2.19f, 3, eRNX_S_OK, 3},         {2.2f, 3, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED, 8},
        {2.2f, 5, eRNX_S_OK, 6},          {2.99f, 1, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED, 8},
        {3.0f, 1, eRNX_S_OK, 8},          {3.01f, 2, eRNX_S_OK, 8},
        {3.02f, 1, eRNX_S_OK, 9},         {3.03f, 1, eRNX_S_OK, 10},
        {3.04f, 1, eRNX_S_OK, 11},        {3.05f, 1, eRNX_S_OK, 11},
        {std::numeric_limits<float>::quiet_NaN(), 1, eRNX_S_OK, 11},
        {3.04f, 6, eRNX_W_HEADER_DATA_UNKNOWN, 8},
    };
    for (const VersionCase& roCase : aCases) {
        CRnxKeywordWriter oWriter(eRNX_VERSION_301);
        std::string sOut = "before";
        RNX_RINEXVERSIONTYPE oType;
        oType.fVersion = roCase.fVersion;
        oType.uFileType = roCase.uFileType;
        oType.uSatSystem = 8;
        EXPECT_EQ(oWriter.WriteRinexVersionType(sOut, oType), roCase.eResult) << roCase.fVersion;
        EXPECT_EQ(oWriter.uVersionCode, roCase.uCode) << roCase.fVersion;
        if (roCase.eResult != eRNX_S_OK) {
            EXPECT_EQ(sOut, "before");
        }
    }
}

TEST(KeywordWriterVersion, WritesTheGivenNumberNotTheCode)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_301);
    std::string sOut;
    RNX_RINEXVERSIONTYPE oType;
    oType.fVersion = 3.05f;
    oType.uFileType = 1;
    oType.uSatSystem = 8;
    ASSERT_EQ(oWriter.WriteRinexVersionType(sOut, oType), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("     3.05           OBSERVATION DATA    M: MIXED", "RINEX VERSION / TYPE"));

    oType.fVersion = 3.0f;
    oType.uFileType = 3;
    oType.uSatSystem = 0;
    ASSERT_EQ(oWriter.WriteRinexVersionType(sOut, oType), eRNX_S_OK);
    // The code follows each accepted record downwards too: 3.05 had set it to 11 and 3.0 brings it
    // back to 8. With satellite system 0 the system columns stay blank.
    EXPECT_EQ(oWriter.uVersionCode, 8u);
    EXPECT_EQ(sOut, HeaderLine("     3.00           METEOROLOGICAL DATA                     ", "RINEX VERSION / TYPE"));
}

TEST(KeywordWriterVersion, RefusesSystemsOutsideTheTable)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_302);
    std::string sOut = "kept";
    RNX_RINEXVERSIONTYPE oType;
    oType.fVersion = 3.04f;
    oType.uFileType = 1;
    oType.uSatSystem = 9;
    EXPECT_EQ(oWriter.WriteRinexVersionType(sOut, oType), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(sOut, "kept");
    // This 9 is the code the writer started with, not the satellite system. Version 3.04 alone
    // would have set 11, so the system is checked before the code is stored.
    EXPECT_EQ(oWriter.uVersionCode, 9u);
}

struct PgmCase {
    uint32_t uVersionCode;
    RNX_DATETIME oDate;
    const char* pDateField;
};

// The layout of codes 8 and above rounds to whole seconds and carries: 59.6 s on 31 December
// becomes midnight of 1 January, and 59.5 s on 28 February 2021 becomes 1 March. Codes 3 and 4
// print only hours and minutes and cut the seconds, so the same 59.6 s stays at 23:59.
TEST(KeywordWriterPgm, DateFieldWithCarriesAndBothLayouts)
{
    const PgmCase aCases[] = {
        {9, MakeEpoch(7, 2020, 12, 31, 23, 59, 59.6), "20210101 000000 UTC"},
        {9, MakeEpoch(7, 2020, 12, 31, 23, 59, 30.4), "20201231 235930 UTC"},
        {9, MakeEpoch(7, 2020, 12, 31, 12, 0, 7.5), "20201231 120008 UTC"},
        {11, MakeEpoch(8, 2021, 2, 28, 23, 59, 59.5), "20210301 000000 LCL"},
        {8, MakeEpoch(0, 2021, 3, 4, 5, 6, 7.0), "20210304 050607 "},
        {3, MakeEpoch(7, 2020, 12, 31, 23, 59, 59.6), "31-DEC-20 23:59"},
        {4, MakeEpoch(7, 2009, 1, 2, 3, 4, 5.0), "02-JAN-09 03:04"},
    };
    for (const PgmCase& roCase : aCases) {
        CRnxKeywordWriter oWriter(roCase.uVersionCode);
        RNX_PGMRUNBYDATE oPgm;
        oPgm.sProgram = "PROG";
        oPgm.sRunBy = "ME";
        oPgm.oDate = roCase.oDate;
        std::string sOut;
        ASSERT_EQ(oWriter.WritePgmRunByDate(sOut, oPgm), eRNX_S_OK);
        std::string sData = "PROG                ME                  ";
        sData += roCase.pDateField;
        EXPECT_EQ(sOut, HeaderLine(sData, "PGM / RUN BY / DATE")) << roCase.pDateField;
    }
}

TEST(KeywordWriterPgm, CutsProgramAndRunByToTwentyColumns)
{
    CRnxKeywordWriter oWriter(eRNX_VERSION_304);
    RNX_PGMRUNBYDATE oPgm;
    oPgm.sProgram = "ABCDEFGHIJKLMNOPQRSTUVWXY";   // 25 characters
    oPgm.sRunBy = "12345678901234567890123";
    oPgm.oDate = MakeEpoch(7, 2020, 1, 2, 3, 4, 5.0);
    std::string sOut;
    ASSERT_EQ(oWriter.WritePgmRunByDate(sOut, oPgm), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("ABCDEFGHIJKLMNOPQRST1234567890123456789020200102 030405 UTC", "PGM / RUN BY / DATE"));
}

TEST(KeywordWriterPgm, RefusesCodesOutsideTheTexts)
{
    std::string sOut = "kept";
    RNX_PGMRUNBYDATE oPgm;
    oPgm.oDate = MakeEpoch(9, 2020, 1, 2, 3, 4, 5.0);   // time system outside the table
    EXPECT_EQ(CRnxKeywordWriter(eRNX_VERSION_304).WritePgmRunByDate(sOut, oPgm), eRNX_W_DATA_INVALID);
    // The month matters here because this layout prints it as a name, and there is none for 13.
    oPgm.oDate = MakeEpoch(7, 2020, 13, 2, 3, 4, 5.0);  // month outside the table, RINEX 2 layout
    EXPECT_EQ(CRnxKeywordWriter(eRNX_VERSION_210).WritePgmRunByDate(sOut, oPgm), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sOut, "kept");
}

TEST(KeywordWriterComments, OneLinePerCommentInOrder)
{
    CRnxKeywordWriter oWriter;
    std::string sOut = "old";
    // Unlike the refusals elsewhere, an empty list clears the previous text.
    EXPECT_EQ(oWriter.WriteComments(sOut, {}), eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(sOut, "");

    const std::string sLong(65, 'x');
    ASSERT_EQ(oWriter.WriteComments(sOut, {"first", "", sLong}), eRNX_S_OK);
    // A comment never pushes its label out of columns 61-80: the rest goes on a line of its own.
    EXPECT_EQ(sOut, HeaderLine("first", "COMMENT") + HeaderLine("", "COMMENT") + HeaderLine(sLong.substr(0, 60), "COMMENT") +
                        HeaderLine("xxxxx", "COMMENT"));
}

struct LeapCase {
    const char* pName;
    uint32_t uVersionCode;
    uint32_t uFileSystem;
    uint32_t uFirst, uLine;
    int32_t iCurrent, iFuture;
    uint16_t uWeek;
    uint8_t uDay;
    const char* pData;   // the 60 data columns, nullptr = refused
};

TEST(KeywordWriterLeapSeconds, TheThreeFormsAndRefusals)
{
    const LeapCase aCases[] = {
        {"current only", 11, 0, 0, 0, 18, -1, 0xFFFF, 0xFF, "    18                                                      "},
        {"all fields", 11, 1, 0, 0, 18, 18, 2185, 7, "    18    18  2185     7                                    "},
        {"GPS record on a BeiDou file", 11, 4, 0, 0, 18, 18, 1929, 7,
         "     4     4   573     6BDS                                 "},
        {"BeiDou record on a mixed file", 11, 8, 4, 4, 4, 4, 573, 6,
         "    18    18  1929     7                                    "},
        {"BeiDou file's record naming GAL on a mixed file", 11, 8, 4, 3, 18, 18, 1929, 7,
         "    18    18  1929     7GAL                                 "},
        {"BeiDou record on a BeiDou file", 11, 4, 4, 4, 4, 4, 573, 6,
         "     4     4   573     6BDS                                 "},
        {"BeiDou base before 3.03 has no BDS", 9, 4, 4, 4, 4, 4, 573, 6,
         "     4     4   573     6                                    "},
        {"BeiDou day 0 kept on the BeiDou base", 11, 4, 4, 0, 4, 4, 573, 0,
         "     4     4   573     0BDS                                 "},
        // A blank future count reads back as the current count.
        {"week and day without a future count", 11, 0, 0, 0, 18, -1, 2185, 7, nullptr},
        {"current 0", 11, 0, 0, 0, 0, -1, 0xFFFF, 0xFF, nullptr},
        {"current -1", 11, 0, 0, 0, -1, -1, 0xFFFF, 0xFF, nullptr},
        {"BeiDou record with a GPS count", 11, 4, 4, 4, 18, 18, 573, 6, nullptr},
    };
    for (const LeapCase& roCase : aCases) {
        CRnxKeywordWriter oWriter(roCase.uVersionCode);
        RNX_LEAPSECONDS oLeap;
        oLeap.uTimeSystem = roCase.uFirst;
        oLeap.uLineTimeSystem = roCase.uLine;
        oLeap.iCurrent = roCase.iCurrent;
        oLeap.iFuture = roCase.iFuture;
        oLeap.uWeek = roCase.uWeek;
        oLeap.uDay = roCase.uDay;
        std::string sOut = "kept";
        const eRNX_ERROR eResult = oWriter.WriteLeapSeconds(sOut, oLeap, roCase.uFileSystem);
        if (roCase.pData == nullptr) {
            EXPECT_EQ(eResult, eRNX_W_DATA_INVALID) << roCase.pName;
            EXPECT_EQ(sOut, "kept") << roCase.pName;
        } else {
            EXPECT_EQ(eResult, eRNX_S_OK) << roCase.pName;
            EXPECT_EQ(sOut, HeaderLine(roCase.pData, "LEAP SECONDS")) << roCase.pName;
        }
    }
}

TEST(KeywordWriterEventLine, EpochAndEmptyForms)
{
    CRnxKeywordWriter oWriter;
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_HEADER_INFO;
    std::string sOut;
    ASSERT_EQ(oWriter.FormatEventEpochLine(sOut, oEvent), eRNX_S_OK);
    EXPECT_EQ(sOut, ">" + std::string(28, ' ') + "  4  0\r\n");

    oEvent.oEpoch = MakeEpoch(1, 2020, 1, 2, 3, 4, 5.5);
    oEvent.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
    ASSERT_EQ(oWriter.FormatEventEpochLine(sOut, oEvent), eRNX_S_OK);
    EXPECT_EQ(sOut, "> 2020 01 02 03 04  5.5000000  2  0\r\n");

    // The blank form is as wide as the printed time, 28 columns after '>', so flag and count keep
    // their columns in both.
    oEvent.oEpoch = MakeEpoch(0, 2020, 1, 2, 3, 4, 5.5);   // no time system: no epoch
    ASSERT_EQ(oWriter.FormatEventEpochLine(sOut, oEvent), eRNX_S_OK);
    EXPECT_EQ(sOut, ">" + std::string(28, ' ') + "  2  0\r\n");

    oEvent.uFlag = 8;   // outside the flag texts
    sOut = "kept";
    EXPECT_EQ(oWriter.FormatEventEpochLine(sOut, oEvent), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sOut, "kept");
}

// Width is a minimum: 123456 in two columns keeps all its digits and KLMNO in three keeps all its
// letters. Only the last flag of AppendText cuts, which turns EFGHIJ into EFG; the flag before it
// aligns to the right.
TEST(KeywordWriterHelpers, IntegersAndTexts)
{
    std::string s;
    CRnxKeywordWriter::AppendUnsigned(s, 7, 3, '0');
    CRnxKeywordWriter::AppendUnsigned(s, 42, 4);
    CRnxKeywordWriter::AppendUnsigned(s, 123456, 2);
    EXPECT_EQ(s, "007  42123456");
    s.clear();
    CRnxKeywordWriter::AppendText(s, "AB", 4, true);
    CRnxKeywordWriter::AppendText(s, "CD", 3);
    CRnxKeywordWriter::AppendText(s, "EFGHIJ", 3, false, true);
    CRnxKeywordWriter::AppendText(s, "KLMNO", 3);
    EXPECT_EQ(s, "  ABCD EFGKLMNO");
}

} // namespace

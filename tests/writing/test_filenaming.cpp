/*
 * Checks how output file names are put together from file type, satellite system, period, station
 * or marker, and start epoch. A writer without a base name builds a short name such as
 * ABCD0360.20O or, with the long-name option, one such as ABCD_R_20200360000_01D_00U_MO.rnx. Once
 * SetFileNameInfo has given a base name, names are counted instead, and the counter lives in the
 * writer, so the order of calls matters. The free builders, the choice of data type and the
 * joining of directory and name are also tested directly.
 */
#include "RnxWriterBase.h"

#include <gtest/gtest.h>

#include <string>

#include "writer_test_support.h"

namespace {

// One row of the table: the writer's settings, the start epoch and the name they must produce.
// Types, systems and periods are plain numbers, as the writer stores them.
struct NameCase {
    const char* pName;
    uint32_t uFileType;
    uint32_t uFileSystem;
    uint32_t uPeriod;
    // Non-zero only in rows with uPeriod 3, where it gives the file length: 15 shows as 15M and 5
    // as 05M in a long name.
    uint16_t uMinutes;
    bool bLong;
    // When this is empty, pMarker takes its place; each row fills just one of the two.
    const char* pStation;
    const char* pMarker;
    RNX_DATETIME oStart;
    const char* pExpected;
};

TEST(FileNaming, StandardNames)
{
    // 5 February is day 31 + 5 = 36 of the year, which gives the 036 in the names below.
    const RNX_DATETIME oDay36 = MakeEpoch(1, 2020, 2, 5, 0, 0, 0.0);
    // A short name is station, three-digit day, session, two-digit year and type letter. The
    // session is 0 for daily and single files and a letter for the hour otherwise: A for 00, N for
    // 13, X for 23, with the minutes added for 15-minute files (K45). Short names pad a station on
    // the left to four characters but do not cut a longer marker; long names do not pad. In
    // "../../etc/x" each of the first six characters becomes an underscore, and so does the slash
    // before the x.
    const NameCase aCases[] = {
        {"daily obs", 1, 0, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20O"},
        {"single obs", 1, 0, 4, 0, false, "ABCD", "", oDay36, "ABCD0360.20O"},
        {"hourly GLONASS nav", 2, 2, 2, 0, false, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 13, 0, 0.0),
         "ABCD036N.20G"},
        {"hour from 00:30", 1, 0, 2, 0, false, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 0, 30, 0.0), "ABCD036A.20O"},
        {"hour from 23:00", 1, 0, 2, 0, false, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 23, 0, 0.0), "ABCD036X.20O"},
        {"15 minutes", 1, 0, 3, 15, false, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 10, 45, 0.0), "ABCD036K45.20O"},
        {"two-character station", 1, 0, 1, 0, false, "XY", "", oDay36, "  XY0360.20O"},
        {"marker name in place of the station", 1, 0, 1, 0, false, "", "MARKER", oDay36, "MARKER0360.20O"},
        {"mixed nav", 2, 8, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20P"},
        {"SBAS nav", 2, 7, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20B"},
        {"GPS nav", 2, 1, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20N"},
        {"nav without system", 2, 0, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20N"},
        {"Galileo nav", 2, 3, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20L"},
        {"met", 3, 0, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20M"},
        {"SBAS broadcast", 4, 0, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20B"},
        {"aux", 5, 0, 1, 0, false, "ABCD", "", oDay36, "ABCD0360.20A"},
        {"day 366", 1, 0, 1, 0, false, "ABCD", "", MakeEpoch(1, 2020, 12, 31, 0, 0, 0.0), "ABCD3660.20O"},
        {"long daily obs", 1, 0, 1, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_01D_00U_MO.rnx"},
        {"long 15 minutes", 1, 0, 3, 15, true, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 10, 45, 0.0),
         "ABCD_R_20200361045_15M_00U_MO.rnx"},
        {"long 5 minutes", 1, 0, 3, 5, true, "ABCD", "", oDay36, "ABCD_R_20200360000_05M_00U_MO.rnx"},
        {"long hourly GPS nav", 2, 1, 2, 0, true, "ABCD", "", MakeEpoch(1, 2020, 2, 5, 13, 0, 0.0),
         "ABCD_R_20200361300_01H_GN.rnx"},
        {"long single obs", 1, 0, 4, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_00U_00U_MO.rnx"},
        {"long mixed nav", 2, 8, 1, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_01D_MN.rnx"},
        {"long SBAS nav", 2, 7, 1, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_01D_SB.rnx"},
        {"long met", 3, 0, 1, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_01D_MM.rnx"},
        {"long aux", 5, 0, 1, 0, true, "ABCD", "", oDay36, "ABCD_R_20200360000_01D_AX.rnx"},
        {"long marker name", 1, 0, 1, 0, true, "", "MARKER", oDay36, "MARKER_R_20200360000_01D_00U_MO.rnx"},
        {"long two-character station", 1, 0, 1, 0, true, "XY", "", oDay36, "XY_R_20200360000_01D_00U_MO.rnx"},
        {"long year 2085", 1, 0, 1, 0, true, "ABCD", "", MakeEpoch(1, 2085, 1, 1, 0, 0, 0.0),
         "ABCD_R_20850010000_01D_00U_MO.rnx"},
        // Header data never steer the path: separators, "..", control characters are replaced.
        {"marker name with a path", 1, 0, 1, 0, true, "", "../../etc/x", oDay36,
         "______etc_x_R_20200360000_01D_00U_MO.rnx"},
        {"station with a separator", 1, 0, 1, 0, false, "a/\\b", "", oDay36, "a__b0360.20O"},
        {"marker with control characters", 1, 0, 1, 0, false, "", "M\nK\x7f:", oDay36, "M_K__0360.20O"},
        {"a single dot stays", 1, 0, 1, 0, false, "", "A.B", oDay36, " A.B0360.20O"},
    };
    for (const NameCase& roCase : aCases) {
        // A new writer for each row, so no period, option or counter carries over from the row
        // before.
        CTestWriter oWriter;
        oWriter.uFileType = roCase.uFileType;
        oWriter.uFileSystem = roCase.uFileSystem;
        oWriter.SetFilePeriod(roCase.uPeriod, roCase.uMinutes);
        oWriter.SetOptions(roCase.bLong ? uint32_t(eRNX_WO_LONG_FILENAMES) : 0u);
        oWriter.sStationId = roCase.pStation;
        std::string sName;
        EXPECT_TRUE(oWriter.BuildFileName(sName, roCase.pMarker, roCase.oStart));
        EXPECT_EQ(sName, roCase.pExpected) << roCase.pName;
        // The writer also remembers the name it built, and this must match what it handed back.
        EXPECT_EQ(oWriter.sCurrentFileName, roCase.pExpected) << roCase.pName;
    }
}

// With a base name set, the marker passed to BuildFileName plays no part. The name is base,
// underscore, counter and extension; an empty extension is replaced by two-digit year and type
// letter, here 21O.
TEST(FileNaming, CountedNames)
{
    const RNX_DATETIME o2021 = MakeEpoch(1, 2021, 6, 1, 0, 0, 0.0);
    CTestWriter oWriter;
    // The last argument is the number the next name will carry, and each successful build then
    // adds one.
    oWriter.SetFileNameInfo("site", "", 7);
    std::string sName;
    ASSERT_TRUE(oWriter.BuildFileName(sName, "MARKER", o2021));
    EXPECT_EQ(sName, "site_7.21O");
    ASSERT_TRUE(oWriter.BuildFileName(sName, "MARKER", o2021));
    EXPECT_EQ(sName, "site_8.21O");
    EXPECT_EQ(oWriter.sCurrentFileName, "site_8.21O");

    // Setting the name again restarts the count: after site_7 and site_8 the counter stood at 9,
    // yet the next name has 7.
    oWriter.SetFileNameInfo("site", "obs", 7);
    ASSERT_TRUE(oWriter.BuildFileName(sName, "MARKER", o2021));
    EXPECT_EQ(sName, "site_7.obs");

    CTestWriter oSingle;
    // Period 4 means a single file, so the name has no number, and an empty extension adds
    // nothing, not even year and type letter.
    oSingle.SetFilePeriod(4, 0);
    oSingle.SetFileNameInfo("site", "", 3);
    ASSERT_TRUE(oSingle.BuildFileName(sName, "", o2021));
    EXPECT_EQ(sName, "site");
    EXPECT_EQ(oSingle.uFileCounter, 4u);   // counts on without showing
    oSingle.SetFileNameInfo("site", "obs", 3);
    ASSERT_TRUE(oSingle.BuildFileName(sName, "", o2021));
    EXPECT_EQ(sName, "site.obs");

    // The host's own base name is used as given.
    CTestWriter oHost;
    // This differs from a marker or station, where ".." and separators are replaced by
    // underscores.
    oHost.SetFileNameInfo("../up", "", 0);
    ASSERT_TRUE(oHost.BuildFileName(sName, "", MakeEpoch(1, 2020, 1, 1, 0, 0, 0.0)));
    EXPECT_EQ(sName, "../up_0.20O");

    // A wrapping counter.
    CTestWriter oWrap;
    // 65535 is the largest 16-bit value, so the name after it carries 0, not 65536.
    oWrap.SetFileNameInfo("w", "x", 65535);
    ASSERT_TRUE(oWrap.BuildFileName(sName, "", o2021));
    EXPECT_EQ(sName, "w_65535.x");
    ASSERT_TRUE(oWrap.BuildFileName(sName, "", o2021));
    EXPECT_EQ(sName, "w_0.x");
}

TEST(FileNaming, FreeBuildersRefuseUnknownDataTypes)
{
    const RNX_DATETIME oStart = MakeEpoch(1, 2020, 1, 1, 0, 0, 0.0);
    // Preset so the test can tell that a refused call leaves the caller's string untouched.
    std::string sName = "kept";
    // GetDataType yields no value above 14 in the table of the next test, so 15 and 99 stand for
    // types without a letter or code.
    EXPECT_EQ(RnxMakeShortFileName(sName, "ABCD", oStart, 1, 15), eRNX_W_DATA_INVALID);
    EXPECT_EQ(RnxMakeLongFileName(sName, "ABCD", oStart, 1, 0, 99), eRNX_W_DATA_INVALID);
    EXPECT_EQ(RnxMakeCountedFileName(sName, "b", "", 1, oStart, 1, 15), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sName, "kept");
    EXPECT_EQ(RnxMakeCountedFileName(sName, "b", "e", 1, oStart, 1, 15), eRNX_S_OK);   // no type letter needed
    EXPECT_EQ(sName, "b_1.e");
}

// The satellite system matters only for file type 2: {3, 2} still gives 3 and {1, 8} still gives
// 1. Within type 2 an unknown system such as 9 falls back to 2, the same as GPS. Unknown file
// types 0 and 9 fall back to 1. {2, 7} and {4, 0} share 11, which is why both short names end in
// B.
TEST(FileNaming, DataTypes)
{
    const struct {
        uint32_t uFileType;
        uint32_t uFileSystem;
        uint32_t uDataType;
    } aCases[] = {
        {2, 2, 4}, {2, 3, 5}, {2, 4, 6}, {2, 5, 7}, {2, 6, 8}, {2, 7, 11}, {2, 8, 9}, {2, 1, 2},
        {2, 0, 2}, {2, 9, 2}, {3, 2, 3}, {4, 0, 11}, {5, 1, 14}, {1, 8, 1}, {0, 0, 1}, {9, 0, 1},
    };
    for (const auto& roCase : aCases) {
        CTestWriter oWriter;
        oWriter.uFileType = roCase.uFileType;
        oWriter.uFileSystem = roCase.uFileSystem;
        EXPECT_EQ(oWriter.GetDataType(), roCase.uDataType) << roCase.uFileType << "/" << roCase.uFileSystem;
    }
}

TEST(FileNaming, PathJoin)
{
    CTestWriter oWriter;
    EXPECT_EQ(oWriter.BuildOutputPath("a.20O"), "a.20O");   // no directory: the current one
    // The expected path takes its separator from RnxPathSeparator, so the check does not depend on
    // the platform.
    oWriter.sOutputDirectory = "out";
    EXPECT_EQ(oWriter.BuildOutputPath("a.20O"), std::string("out") + RnxPathSeparator() + "a.20O");
}

} // namespace

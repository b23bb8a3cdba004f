/*
 * Exercises the platform layer against the real file system and clock: file streams, paths,
 * folders, time, string comparison, floating-point checks and the module version. The file tests
 * first get an emptied folder named after the running test and build their paths inside it. The
 * clock test replaces process-wide state, so it must put the live clock back before it ends. The
 * remaining tests compare return values with fixed expectations and leave nothing behind.
 */
#include "RnxPlatform.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>

namespace {

// A fresh, empty folder per test case, so discovered tests can run in parallel and again.
std::string ScratchDir()
{
    // Call this only from inside a running test, since current_test_info() is null elsewhere. The
    // folder takes the test name without its suite, so a test of the same name in another suite
    // would share it. Each call clears the folder again, including files made earlier in the same
    // test.
    const std::string sRoot = RnxJoinPath(KVORINEX_BINARY_DIR, "test_platform_tmp");
    // EXPECT is used because ASSERT returns without a value and does not compile in a function
    // that returns a string. The root may already exist from another test, which still counts as
    // 0.
    EXPECT_EQ(RnxMakeDirectory(sRoot), 0);
    const std::string sDir =
        RnxJoinPath(sRoot, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The error_code overload reports trouble through oError instead of throwing.
    std::error_code oError;
    std::filesystem::remove_all(sDir, oError);
    EXPECT_EQ(RnxMakeDirectory(sDir), 0);
    return sDir;
}

bool SameTime(const RNX_SYSTEMTIME& roA, const RNX_SYSTEMTIME& roB)
{
    // Compares raw bytes, so day of week and milliseconds must match too, as must any padding
    // between fields.
    return std::memcmp(&roA, &roB, sizeof(RNX_SYSTEMTIME)) == 0;
}

}  // namespace

TEST(RnxPlatform, CommitModesWriteThenAppend)
{
    const std::string sPath = RnxJoinPath(ScratchDir(), "out.txt");

    FILE* pFile = RnxFileOpen(sPath, "wbc");
    ASSERT_NE(pFile, nullptr);
    ASSERT_GE(std::fputs("first\r\n", pFile), 0);
    EXPECT_TRUE(RnxFileCommit(pFile));
    // Five letters plus "\r\n" make 7 bytes; the binary mode keeps the line end as written.
    EXPECT_EQ(RnxFileTell(pFile), 7);
    std::fclose(pFile);
    EXPECT_EQ(ReadFile(sPath), "first\r\n");

    pFile = RnxFileOpen(sPath, "a+bc");
    ASSERT_NE(pFile, nullptr);
    std::fputs("second\n", pFile);
    EXPECT_TRUE(RnxFileCommit(pFile));
    // The "+" of the mode survives: the file can be read back through the same stream.
    ASSERT_EQ(RnxFileSeek(pFile, 0, SEEK_SET), 0);
    // The sixth byte stays zero and terminates the five characters read, which EXPECT_STREQ needs.
    char aBuffer[6] = {};
    ASSERT_EQ(std::fread(aBuffer, 1, 5, pFile), 5u);
    EXPECT_STREQ(aBuffer, "first");
    // After the read the position is 5. Seeking to the end gives 7 + 7 = 14, which shows that the
    // second write was appended.
    ASSERT_EQ(RnxFileSeek(pFile, 0, SEEK_END), 0);
    EXPECT_EQ(RnxFileTell(pFile), 14);
    std::fclose(pFile);
    EXPECT_EQ(ReadFile(sPath), "first\r\nsecond\n");

    // "wbc" truncates like "wb".
    pFile = RnxFileOpen(sPath, "wbc");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);
    EXPECT_EQ(ReadFile(sPath), "");
}

TEST(RnxPlatform, FileHelpersRefuseNull)
{
    EXPECT_FALSE(RnxFileCommit(nullptr));
    EXPECT_EQ(RnxFileTell(nullptr), -1);
    EXPECT_NE(RnxFileSeek(nullptr, 0, SEEK_SET), 0);
    EXPECT_EQ(RnxFileOpen(RnxJoinPath(ScratchDir(), "x"), nullptr), nullptr);
    // The parent folder "missing" is never created, so the open fails for a path reason and not
    // because of the mode.
    EXPECT_EQ(RnxFileOpen(RnxJoinPath(ScratchDir(), "missing/x.txt"), "rb"), nullptr);
}

TEST(RnxPlatform, JoinPath)
{
    const std::string sSep(1, RnxPathSeparator());
    struct Case {
        std::string sDirectory, sName, sExpected;
    };
    // A separator is added only after a non-empty directory that does not already end in one. An
    // empty name still gets it, so "dir" and "" give "dir/" where the separator is '/'.
    const Case aCases[] = {
        {"", "a.rnx", "a.rnx"},
        {"dir", "a.rnx", "dir" + sSep + "a.rnx"},
        {"dir" + sSep, "a.rnx", "dir" + sSep + "a.rnx"},
        {sSep, "a.rnx", sSep + "a.rnx"},
        {"a" + sSep + "b", "c", "a" + sSep + "b" + sSep + "c"},
        {"dir", "", "dir" + sSep},
    };
    for (const Case& roCase : aCases)
        EXPECT_EQ(RnxJoinPath(roCase.sDirectory, roCase.sName), roCase.sExpected)
            << "'" << roCase.sDirectory << "' + '" << roCase.sName << "'";
#if !defined(_WIN32)
    EXPECT_EQ(RnxPathSeparator(), '/');
#endif
}

TEST(RnxPlatform, MakeDirectory)
{
    const std::string sDir = ScratchDir();
    const std::string sNew = RnxJoinPath(sDir, "new");
    EXPECT_FALSE(RnxIsDirectory(sNew));
    EXPECT_EQ(RnxMakeDirectory(sNew), 0);
    EXPECT_TRUE(RnxIsDirectory(sNew));
    EXPECT_EQ(RnxMakeDirectory(sNew), 0) << "an existing directory is success";

    const std::string sFile = RnxJoinPath(sDir, "plain.txt");
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // the checks below look at it.
    std::ofstream(sFile) << "x";
    EXPECT_FALSE(RnxIsDirectory(sFile));
    EXPECT_EQ(RnxMakeDirectory(sFile), EEXIST) << "an existing file is not a directory";

    // Only the last path component is created; a missing parent is reported as ENOENT. Failures
    // come back as errno values, with 0 for success.
    EXPECT_EQ(RnxMakeDirectory(RnxJoinPath(sDir, "no/such/parent")), ENOENT);
    EXPECT_FALSE(RnxIsDirectory(""));
}

TEST(RnxPlatform, FixedClock)
{
    // The third field is the day of the week, 0 for Sunday. Local time is one hour ahead, which
    // moves it past midnight to Monday the 15th, so mixing up the two clocks would show.
    const RNX_SYSTEMTIME oUtc = {2021, 3, 0, 14, 23, 59, 58, 999};
    const RNX_SYSTEMTIME oLocal = {2021, 3, 1, 15, 0, 59, 58, 999};
    RNX_SYSTEMTIME oRead = {};

    RnxSetFixedClock(&oUtc, &oLocal);
    RnxGetSystemTime(oRead);
    EXPECT_TRUE(SameTime(oRead, oUtc));
    RnxGetLocalTime(oRead);
    EXPECT_TRUE(SameTime(oRead, oLocal));

    // Only the UTC clock fixed: local time is live again.
    RnxSetFixedClock(&oUtc, nullptr);
    RnxGetSystemTime(oRead);
    EXPECT_TRUE(SameTime(oRead, oUtc));
    RnxGetLocalTime(oRead);
    EXPECT_FALSE(SameTime(oRead, oLocal));

    // Clears both fixed times so that later tests in the same process see the live clock. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    RnxSetFixedClock(nullptr, nullptr);
    RnxGetSystemTime(oRead);
    EXPECT_FALSE(SameTime(oRead, oUtc));
    EXPECT_GE(oRead.uYear, 2020);
    EXPECT_GE(oRead.uMonth, 1);
    EXPECT_LE(oRead.uMonth, 12);
    EXPECT_GE(oRead.uDay, 1);
    EXPECT_LE(oRead.uDay, 31);
    EXPECT_LE(oRead.uDayOfWeek, 6);
    EXPECT_LE(oRead.uHour, 23);
    EXPECT_LE(oRead.uMinute, 59);
    EXPECT_LE(oRead.uSecond, 59);
    EXPECT_LE(oRead.uMilliseconds, 999);
}

TEST(RnxPlatform, TickCountIsMonotonic)
{
    // A wrap from 0xFFFFFFF0 to 0x10 gives a difference of 32, while a step back by 1 gives
    // 4294967295 and fails the limit.
    const uint32_t uFirst = RnxGetTickCount();
    const uint32_t uSecond = RnxGetTickCount();
    // Unsigned difference stays right across a wrap.
    EXPECT_LT(static_cast<uint32_t>(uSecond - uFirst), 60000u);
}

TEST(RnxPlatform, StrNICmp)
{
    struct Case {
        const char* pA;
        const char* pB;
        size_t uCount;
        int iSign;
    };
    // Count 3 stops before the "X" of "gpsX" and gives equality; count 4 compares the end of "GPS"
    // with it and gives less. The last two rows use pairs that differ by 0x20, just like upper and
    // lower case letters, to catch folding by that bit alone.
    const Case aCases[] = {
        {"RINEX VERSION", "rinex version", 13, 0},
        {"GPS", "gpsX", 3, 0},
        {"GPS", "gpsX", 4, -1},
        {"abc", "ABD", 3, -1},
        {"abd", "ABC", 3, 1},
        {"abd", "ABC", 2, 0},
        {"", "", 5, 0},
        {"a", "", 1, 1},
        {"x", "y", 0, 0},
        {"[", "{", 1, -1},          // only letters fold: '[' < '{'
        {"\xC4", "\xE4", 1, -1},    // bytes beyond ASCII are compared as they are
    };
    for (const Case& roCase : aCases) {
        const int iResult = RnxStrNICmp(roCase.pA, roCase.pB, roCase.uCount);
        // Reduces the result to -1, 0 or 1, because only its sign is being tested: a result of -32
        // gives 0 - 1 = -1.
        const int iSign = (iResult > 0) - (iResult < 0);
        EXPECT_EQ(iSign, roCase.iSign) << "'" << roCase.pA << "' vs '" << roCase.pB << "' n=" << roCase.uCount;
    }
}

TEST(RnxPlatform, NaNAndFinite)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const double dInf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(RnxIsNaN(dNaN));
    EXPECT_FALSE(RnxIsNaN(0.0));
    EXPECT_FALSE(RnxIsNaN(dInf));
    // This value fits a double but not a float, so a check that narrowed its argument would
    // wrongly call it infinite.
    EXPECT_TRUE(RnxIsFinite(-1.5e300));
    EXPECT_FALSE(RnxIsFinite(dNaN));
    EXPECT_FALSE(RnxIsFinite(-dInf));
}

TEST(RnxPlatform, ModuleVersionIsProjectVersion)
{
    // Starting at 99 makes an output that the call leaves unwritten visible in the joined text.
    // The project version must have four parts without leading zeros to match.
    uint32_t uMajor = 99, uMinor = 99, uBuild = 99, uRevision = 99;
    RnxGetModuleFileVersion(uMajor, uMinor, uBuild, uRevision);
    const std::string sVersion = std::to_string(uMajor) + "." + std::to_string(uMinor) + "." +
                                 std::to_string(uBuild) + "." + std::to_string(uRevision);
    EXPECT_EQ(sVersion, KVORINEX_PROJECT_VERSION);
}

// Identification of sources and files, the support rule, and every real file of the test-data folder.

#include <gtest/gtest.h>

#include "real_data.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxIdentify.h"
#include "RnxPlatform.h"
#include "param_names.h"
#include "r2_test_sources.h"

using r2test::CMemorySource;
using r2test::HeaderLine;
using r2test::JoinLines;
using r2test::VersionLine;

namespace {

// Start value of the results. A failed identification must leave the caller's record as it was,
// and three different numbers also reveal fields that were mixed up.
const RNX_RINEXVERSIONTYPE2 Untouched{99, 98, 97};

struct IdentCase {
    const char* pName;
    // The complete content of the source, line ends included, so that a case can leave out the
    // last line feed.
    std::string sText;
    eRNX_ERROR eExpected;
    RNX_RINEXVERSIONTYPE2 oExpected;   // compared only on success
};

// Carries no state of its own. Each case builds its source and result inside the test body.
class IdentifySource : public ::testing::TestWithParam<IdentCase> {};

TEST_P(IdentifySource, CodeAndResult)
{
    const IdentCase& roCase = GetParam();
    CMemorySource oSource(roCase.sText);
    RNX_RINEXVERSIONTYPE2 oResult = Untouched;
    // Opening and closing belong to IdentifyDataSource. The counters below demand exactly one of
    // each, whether the identification succeeds or fails.
    EXPECT_EQ(IdentifyDataSource(&oSource, oResult), roCase.eExpected);
    EXPECT_EQ(oSource.iOpens, 1);
    EXPECT_EQ(oSource.iCloses, 1);
    // Both choices are const objects of the same type that outlive the test body, so the reference
    // binds without a copy. For a failed case the braces {} in the table are ignored and the start
    // values are expected back.
    const RNX_RINEXVERSIONTYPE2& roWanted = roCase.eExpected == eRNX_S_OK ? roCase.oExpected : Untouched;
    EXPECT_EQ(oResult.uVersionCode, roWanted.uVersionCode);
    EXPECT_EQ(oResult.uFileType, roWanted.uFileType);
    EXPECT_EQ(oResult.uSatSystem, roWanted.uSatSystem);
}

const std::string sObs304 = VersionLine("3.04", "OBSERVATION DATA", "M");
// Version 3.04 requires a system letter, so this line is refused. The same blank is accepted for
// versions that follow the RINEX 2 rules.
const std::string sObsNoSystem = VersionLine("3.04", "OBSERVATION DATA", "");
// The label is right but the version is unusable. Such a line is a failed attempt after which the
// next line is still tried.
const std::string sVersionZero = VersionLine("0.0", "OBSERVATION DATA", "M");
const std::string sMetWithSystem = VersionLine("3.04", "METEOROLOGICAL DATA", "G");
const std::string sNoType = VersionLine("3.04", "", "G");
const std::string sComment = HeaderLine("TEXT", "COMMENT");
const std::string sEnd = HeaderLine("", "END OF HEADER");
// Far longer than a header line. It stops the search without counting as an attempt: after a
// version of zero the result stays eRNX_W_DATA_INVALID, whereas a comment in the same place
// changes it to eRNX_E_HEADER_DATA_MISSING.
const std::string sLong(4096, 'x');

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifySource,
    ::testing::Values(
        IdentCase{"obs_lf", JoinLines({sObs304, sEnd}), eRNX_S_OK, {11, 1, 8}},
        IdentCase{"obs_crlf", JoinLines({sObs304, sEnd}, "\r\n"), eRNX_S_OK, {11, 1, 8}},
        IdentCase{"empty_lines_first", "\n\r\n\n" + JoinLines({sObs304}), eRNX_S_OK, {11, 1, 8}},
        // A last line without a line feed ends the search unexamined: the code so far counts.
        IdentCase{"only_line_without_lf", sObs304, eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"second_line_without_lf", sVersionZero + "\n" + sObs304, eRNX_W_DATA_INVALID, {}},
        IdentCase{"good_line_then_line_without_lf", sObs304 + "\n" + sComment, eRNX_S_OK, {11, 1, 8}},
        IdentCase{"version_zero_then_good", JoinLines({sVersionZero, sObs304}), eRNX_S_OK, {11, 1, 8}},
        IdentCase{"version_zero_then_comment", JoinLines({sVersionZero, sComment}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"version_zero_then_end", JoinLines({sVersionZero}), eRNX_W_DATA_INVALID, {}},
        IdentCase{"version_zero_without_lf", sVersionZero, eRNX_E_HEADER_DATA_MISSING, {}},
        // The code of the last failed attempt counts.
        IdentCase{"no_system_then_version_zero", JoinLines({sObsNoSystem, sVersionZero}), eRNX_W_DATA_INVALID, {}},
        IdentCase{"version_zero_then_no_system", JoinLines({sVersionZero, sObsNoSystem}), eRNX_E_HEADER_DATA_MISSING,
                  {}},
        IdentCase{"obs_without_system", JoinLines({sObsNoSystem}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"met_with_system", JoinLines({sMetWithSystem}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"no_file_type", JoinLines({sNoType}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"first_line_no_label", JoinLines({sComment, sObs304}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"empty_source", "", eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"line_ends_only", "\r\n\n", eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"long_line_first", JoinLines({sLong, sObs304}), eRNX_E_HEADER_DATA_MISSING, {}},
        IdentCase{"version_zero_then_long_line", JoinLines({sVersionZero, sLong, sObs304}), eRNX_W_DATA_INVALID, {}},
        // Versions without a code still identify; the RINEX 2 rules then decide the type.
        IdentCase{"version_305", JoinLines({VersionLine("3.05", "OBSERVATION DATA", "")}), eRNX_S_OK, {0, 1, 1}},
        IdentCase{"sbas_210", JoinLines({VersionLine("2.10", "B SBAS DATA", "S")}), eRNX_S_OK, {3, 4, 7}},
        IdentCase{"nav_212_galileo", JoinLines({VersionLine("2.12", "N: GNSS NAV DATA", "E")}), eRNX_S_OK, {5, 2, 3}},
        IdentCase{"glonass_nav_211", JoinLines({VersionLine("2.11", "GLONASS NAV DATA", "")}), eRNX_S_OK, {4, 2, 2}},
        IdentCase{"met_200", JoinLines({VersionLine("2", "METEOROLOGICAL DATA", "")}), eRNX_S_OK, {2, 3, 0}},
        IdentCase{"aux_220", JoinLines({VersionLine("2.20", "AUXILIARY DATA", "")}), eRNX_S_OK, {6, 5, 0}},
        // An infinite version is no version of any code, not one of 2.00.
        IdentCase{"met_infinite", JoinLines({VersionLine("-inf", "METEOROLOGICAL DATA", "")}), eRNX_S_OK, {0, 3, 0}}),
    CaseName());

TEST(Identify, NullSource)
{
    RNX_RINEXVERSIONTYPE2 oResult = Untouched;
    // Both entry points have to refuse a null source before using it, with the same code and
    // without touching the result.
    EXPECT_EQ(IdentifyDataSource(nullptr, oResult), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(RnxIdentifyVersionType(nullptr, oResult), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(oResult.uVersionCode, Untouched.uVersionCode);
}

TEST(Identify, FailedOpenStillCloses)
{
    CMemorySource oSource(JoinLines({sObs304}));
    // Makes Open fail although the content is good, so the error can only come from opening.
    oSource.bFailOpen = true;
    RNX_RINEXVERSIONTYPE2 oResult = Untouched;
    EXPECT_EQ(IdentifyDataSource(&oSource, oResult), eRNX_E_FILE_NOT_FOUND);
    // Close is called even though Open failed, so a source must accept a Close in that state.
    EXPECT_EQ(oSource.iCloses, 1);
    EXPECT_EQ(oResult.uFileType, Untouched.uFileType);
}

// The identification reads on from where the source stands and does not rewind.
TEST(Identify, SourceIsNotRewound)
{
    CMemorySource oSource(JoinLines({sComment, sObs304, sEnd}));
    // RnxIdentifyVersionType works on a source that is already open, so the test opens it here.
    // IdentifyDataSource does that itself.
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    std::string sLine;
    // Consumes the comment line. If the identification went back to the start it would meet that
    // comment first and fail, as in the case first_line_no_label.
    oSource.ReadLine(sLine);
    RNX_RINEXVERSIONTYPE2 oResult;
    EXPECT_EQ(RnxIdentifyVersionType(&oSource, oResult), eRNX_S_OK);
    uint64_t uPosition = 0;
    ASSERT_TRUE(oSource.GetPosition(uPosition));
    // Each line counts its length plus one for the line feed. The source stands right behind the
    // version line, and END OF HEADER has not been read, so a caller can continue with the rest of
    // the header.
    EXPECT_EQ(uPosition, sComment.size() + 1 + sObs304.size() + 1);
}

struct FileCase {
    // File name inside the fixture folder, joined with the folder path when the test runs.
    const char* pName;
    eRNX_ERROR eExpected;
    RNX_RINEXVERSIONTYPE2 oExpected;
};

class IdentifyFixture : public ::testing::TestWithParam<FileCase> {};

TEST_P(IdentifyFixture, File)
{
    const FileCase& roCase = GetParam();
    RNX_RINEXVERSIONTYPE2 oResult = Untouched;
    // Takes the same expectations as the in-memory cases through a real file, including the code
    // for a path that does not exist. The result must again stay untouched on failure.
    EXPECT_EQ(IdentifyFile(RnxJoinPath(KVORINEX_TEST_DATA_DIR, roCase.pName), oResult), roCase.eExpected);
    const RNX_RINEXVERSIONTYPE2& roWanted = roCase.eExpected == eRNX_S_OK ? roCase.oExpected : Untouched;
    EXPECT_EQ(oResult.uVersionCode, roWanted.uVersionCode);
    EXPECT_EQ(oResult.uFileType, roWanted.uFileType);
    EXPECT_EQ(oResult.uSatSystem, roWanted.uSatSystem);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, IdentifyFixture,
    ::testing::Values(FileCase{"obs-gps-station-a.rnx", eRNX_S_OK, {11, 1, 1}},
                      FileCase{"obs-gps-station-a-crlf.rnx", eRNX_S_OK, {11, 1, 1}},
                      FileCase{"ident-empty-lines-crlf.rnx", eRNX_S_OK, {11, 1, 8}},
                      FileCase{"ident-met-one-line-no-lf.rnx", eRNX_E_HEADER_DATA_MISSING, {}},
                      FileCase{"ident-comment-first.rnx", eRNX_E_HEADER_DATA_MISSING, {}},
                      FileCase{"nav-304-header-only.rnx", eRNX_S_OK, {11, 2, 1}},
                      FileCase{"does-not-exist.rnx", eRNX_E_FILE_NOT_FOUND, {}}),
    CaseName());

// ---- the support rule ----

TEST(IsRinexFileSupported, Table)
{
    // Accepted version codes per file type (navigation 2.12 only with Galileo, below).
    const std::map<uint32_t, std::vector<uint32_t>> mAccepted = {
        {1, {7, 8, 9, 10, 11}},
        {2, {7, 8, 9, 10, 11}},
        {3, {2, 3, 4, 7, 8, 9, 10, 11}},
        {4, {3}},
        {5, {4, 6, 7, 8, 9, 10, 11}},
    };
    // The ranges run past the listed values on purpose, so that unknown types, codes and systems
    // are tried too. That makes 8 * 14 * 10 = 1120 combinations, of which 261 are expected to be
    // supported: 26 pairs of type and code with ten systems each, plus the one exception below.
    for (uint32_t uType = 0; uType <= 7; ++uType) {
        for (uint32_t uCode = 0; uCode <= 13; ++uCode) {
            for (uint32_t uSystem = 0; uSystem <= 9; ++uSystem) {
                bool bExpected = false;
                const auto it = mAccepted.find(uType);
                // Types 0, 6 and 7 have no entry and stay unsupported with every code.
                if (it != mAccepted.end())
                    for (uint32_t uAccepted : it->second)
                        bExpected = bExpected || uAccepted == uCode;
                // The one place where the satellite system matters: navigation 2.12 is accepted
                // with Galileo and refused with the other systems.
                if (uType == 2 && uCode == 5 && uSystem == 3)
                    bExpected = true;
                // The braces fill the members in the order code, type, system, which is not the
                // order of the loops.
                EXPECT_EQ(IsRinexFileSupported({uCode, uType, uSystem}), bExpected)
                    << "type " << uType << " code " << uCode << " system " << uSystem;
            }
        }
    }
}

// ---- every real file, against its README row ----

struct RealCase {
    eRNX_ERROR eExpected;
    RNX_RINEXVERSIONTYPE2 oExpected;
    // Whether a reader may accept the file. It is false for a file that cannot be identified, and
    // also for some that can, such as version 3.05 with code 0.
    bool bSupported;
};

const std::map<std::string, RealCase>& RealFiles()
{
    // Built at the first call and shared afterwards. Because each call returns the same map, an
    // iterator from one call may be compared with end() from another.
    static const std::map<std::string, RealCase> mFiles = {
        {"obs-300-mixed-sptu0150.rnx", {eRNX_S_OK, {7, 1, 8}, true}},
        {"obs-301-mixed-demo3-glab.rnx", {eRNX_S_OK, {8, 1, 8}, true}},
        {"obs-302-gps-NOA10630.rnx", {eRNX_S_OK, {9, 1, 1}, true}},
        {"obs-302-mixed-flrs0010.rnx", {eRNX_S_OK, {9, 1, 8}, true}},
        {"obs-302-mixed-nrmg0150.rnx", {eRNX_S_OK, {9, 1, 8}, true}},
        {"obs-302-mixed-VLNS0010.rnx", {eRNX_S_OK, {9, 1, 8}, true}},
        {"obs-303-mixed-solo0150.rnx", {eRNX_S_OK, {10, 1, 8}, true}},
        {"obs-303-mixed-UCAL00CAN.rnx", {eRNX_S_OK, {10, 1, 8}, true}},
        {"obs-303-mixed-GEOP092I-android.rnx", {eRNX_S_OK, {10, 1, 8}, true}},
        {"obs-304-mixed-ACOR00ESP.rnx", {eRNX_S_OK, {11, 1, 8}, true}},
        {"obs-304-mixed-z_tracking.rnx", {eRNX_S_OK, {11, 1, 8}, true}},
        {"obs-304-mixed-SEPT078M-large.rnx", {eRNX_S_OK, {11, 1, 8}, true}},
        {"obs-304-mixed-OB712480-large.rnx.gz", {eRNX_S_OK, {11, 1, 8}, true}},
        {"neg-obs-211-mixed-barq071q.rnx", {eRNX_S_OK, {4, 1, 8}, false}},
        // "E" in column 21 and nothing in column 41: no file type under the identification rule.
        {"nav-212-galileo-ceda2100.rnx", {eRNX_E_HEADER_DATA_MISSING, {}, false}},
        {"nav-301-sbas-demo_nav3.rnx", {eRNX_S_OK, {8, 2, 7}, true}},
        {"nav-302-gps-ZIM200CHE.rnx", {eRNX_S_OK, {9, 2, 1}, true}},
        {"nav-302-glonass-ZIM200CHE.rnx", {eRNX_S_OK, {9, 2, 2}, true}},
        {"nav-302-qzss-30340780.rnx", {eRNX_S_OK, {9, 2, 5}, true}},
        {"nav-302-mixed-BRDM00DLR-2013.rnx", {eRNX_S_OK, {9, 2, 8}, true}},
        {"nav-303-galileo-galileo3.rnx", {eRNX_S_OK, {10, 2, 3}, true}},
        {"nav-303-mixed-VILL00ESP.rnx", {eRNX_S_OK, {10, 2, 8}, true}},
        {"nav-304-gps-HERT00GBR.rnx", {eRNX_S_OK, {11, 2, 1}, true}},
        {"nav-304-galileo-GOLD00USA.rnx", {eRNX_S_OK, {11, 2, 3}, true}},
        {"nav-304-qzss-qzsssampl.rnx", {eRNX_S_OK, {11, 2, 5}, true}},
        {"nav-304-mixed-beidou-BCEmerge.rnx", {eRNX_S_OK, {11, 2, 8}, true}},
        {"nav-304-mixed-BRDM00DLR_S-irnss.rnx", {eRNX_S_OK, {11, 2, 8}, true}},
        {"nav-304-mixed-SEPT1890.rnx", {eRNX_S_OK, {11, 2, 8}, true}},
        {"nav-304-mixed-AMEL00NLD.rnx", {eRNX_S_OK, {11, 2, 8}, true}},
        // 3.05 has no version code: the RINEX 2 rules read "N" as GPS navigation.
        {"neg-nav-305-mixed-WTZS00DEU.rnx", {eRNX_S_OK, {0, 2, 1}, false}},
        {"met-200-gode0030.rnx", {eRNX_S_OK, {2, 3, 0}, true}},
        {"met-210-cari0010.rnx", {eRNX_S_OK, {3, 3, 0}, true}},
        {"met-211-abvi0010.rnx", {eRNX_S_OK, {4, 3, 0}, true}},
        {"met-302-gnsstk-85408.rnx", {eRNX_S_OK, {9, 3, 0}, true}},
        {"neg-met-305-POTS00DEU.rnx", {eRNX_S_OK, {0, 3, 0}, false}},
    };
    return mFiles;
}

std::vector<std::string> ListRealFolder()
{
    std::vector<std::string> vNames;
    // directory_iterator throws when the folder is missing, so the caller checks for the folder
    // first. The order of the names is unspecified, which does no harm since they are looked up by
    // name.
    for (const auto& roEntry : std::filesystem::directory_iterator(KVORINEX_REAL_DATA_DIR)) {
        const std::string sName = roEntry.path().filename().string();
        // All other regular files are listed, so an extra file in the folder needs a row in the
        // table.
        if (roEntry.is_regular_file() && sName != "README.md")
            vNames.push_back(sName);
    }
    return vNames;
}

TEST(IdentifyRealFiles, EveryFileAsItsReadmeRowSays)
{
    if (!RnxIsDirectory(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "real test data folder not found: " << KVORINEX_REAL_DATA_DIR;
    const std::vector<std::string> vNames = ListRealFolder();
    ASSERT_FALSE(vNames.empty());
    size_t uChecked = 0;
    for (const std::string& rsName : vNames) {
        // Adds the file name to the message of every failed check in this pass of the loop.
        SCOPED_TRACE(rsName);
        const auto it = RealFiles().find(rsName);
        // Protects the use of it->second below. A file without a row ends the test at once.
        ASSERT_NE(it, RealFiles().end()) << "file without an expected row";
        std::string sPath = RnxJoinPath(KVORINEX_REAL_DATA_DIR, rsName);
        // The length test comes first because size() - 3 would wrap around for a shorter name and
        // compare would throw.
        if (rsName.size() > 3 && rsName.compare(rsName.size() - 3, 3, ".gz") == 0) {
            sPath = RealFilePath(rsName);
            // An empty path means that no unpacked copy could be made. The file is then reported
            // and passed over, and it does not count as checked.
            if (sPath.empty()) {
                std::printf("gzip is not available: %s not checked\n", rsName.c_str());
                continue;
            }
        }
        RNX_RINEXVERSIONTYPE2 oResult = Untouched;
        const RealCase& roCase = it->second;
        EXPECT_EQ(IdentifyFile(sPath, oResult), roCase.eExpected);
        const RNX_RINEXVERSIONTYPE2& roWanted = roCase.eExpected == eRNX_S_OK ? roCase.oExpected : Untouched;
        EXPECT_EQ(oResult.uVersionCode, roWanted.uVersionCode);
        EXPECT_EQ(oResult.uFileType, roWanted.uFileType);
        EXPECT_EQ(oResult.uSatSystem, roWanted.uSatSystem);
        // The support rule is asked only after a successful identification, since oResult
        // otherwise still holds the start values. The unidentified nav-212-galileo file therefore
        // expects false.
        EXPECT_EQ(roCase.eExpected == eRNX_S_OK && IsRinexFileSupported(oResult), roCase.bSupported);
        // A second check that depends on the file name and not on the table, so a wrong bSupported
        // in the row of a "neg-" file cannot hide an accepted file.
        if (rsName.compare(0, 4, "neg-") == 0) {
            EXPECT_FALSE(IsRinexFileSupported(oResult));
        }
        ++uChecked;
    }
    // Passing over packed files must not leave a test that has checked nothing. The loop after it
    // looks the other way, from table to folder, and so finds rows whose file is gone.
    EXPECT_GT(uChecked, 0u);
    // Every row of the table names a file of the folder.
    for (const auto& roRow : RealFiles())
        EXPECT_TRUE(std::find(vNames.begin(), vNames.end(), roRow.first) != vNames.end()) << roRow.first;
}

} // namespace

// Navigation header items through the public reader: order of the calls, LEAP SECONDS checks, labels
// that navigation files do not have, the header check, and the silent, DOM and skip-comments options.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nav_test_output.h"

namespace {

using r2test::CMemorySource;
using r2test::HeaderLine;
using r2test::JoinLines;

struct NavRun {
    CNavTestOutput oOut;
    CRecordingListener oListener;

    explicit NavRun(const std::vector<std::string>& rvLines, uint32_t uOptions = 8, uint32_t uOptions2 = 0)
    {
        CMemorySource oSource(JoinLines(rvLines), "nav.rnx");
        CNavTestRun oRun(oOut, oListener, uOptions, uOptions2);
        oRun.ConvertSources({&oSource});
    }
};

const std::vector<std::string> kItems = {
    HeaderLine("A COMMENT", "COMMENT"),
    HeaderLine("GPSA   2.6077D-08  1.4901D-08 -1.1921D-07 -5.9605D-08", "IONOSPHERIC CORR"),
    HeaderLine("GPUT -9.3132257462E-10-3.552713679E-15 405504 2006", "TIME SYSTEM CORR"),
    HeaderLine("    18    18  2185     7", "LEAP SECONDS"),
};

TEST(NavHeader, ItemsAreDeliveredInFileOrder)
{
    NavRun r(Joined({NavHeader("3.04", "G", kItems), NavMessage("G01", 7)}));
    // The single LEAP SECONDS line gives two calls, first the current value alone, then the full
    // set. OnState2 comes after the last header item and before the first record.
    EXPECT_EQ((std::vector<std::string>{"OnSource", "OnState1", "OnVersionType", "OnProgram", "OnComment", "OnIonoCorr",
                                        "OnTimeSystemCorr", "OnLeapSecondsCurrent", "OnLeapSeconds", "OnState2",
                                        "OnGpsRecord", "OnState4"}),
              r.oOut.vLog);
    EXPECT_EQ(std::vector<std::string>{"nav.rnx"}, r.oOut.vSources);
    EXPECT_EQ(3.04f, r.oOut.vVersionTypes.at(0).fVersion);
    EXPECT_EQ(1u, r.oOut.vVersionTypes.at(0).uSatSystem);
    EXPECT_EQ("kvotest", r.oOut.vPrograms.at(0).sProgram);
    EXPECT_EQ(std::vector<std::string>{"A COMMENT"}, r.oOut.vComments);
    EXPECT_EQ(2u, r.oOut.vIonoCorr.at(0).uType);
    EXPECT_EQ(2006u, r.oOut.vTimeSysCorr.at(0).uRefWeek);
    const RNX_LEAPSECONDS& roLeap = r.oOut.vLeapSeconds.at(0);
    // In a file for system G the leap seconds carry time system 1; the mixed file in the DOM test
    // gives 8.
    EXPECT_EQ(1u, roLeap.uTimeSystem);
    EXPECT_EQ(18, roLeap.iCurrent);
    EXPECT_EQ(18, roLeap.iFuture);
    EXPECT_EQ(2185u, roLeap.uWeek);
    EXPECT_EQ(7u, roLeap.uDay);
    EXPECT_TRUE(r.oListener.vMessages.empty());
}

// One LEAP SECONDS line and its outcome. uTimeSystem and iFuture are compared only when bFull is
// true, so in the other rows they have no effect.
struct LeapCase {
    const char* pName;
    const char* pSystem;
    const char* pLine;
    bool bFull;               // OnLeapSeconds called
    uint32_t uCode;           // reported for the line (line 3)
    uint32_t uTimeSystem;     // of the values
    int32_t iFuture;          // as delivered by OnLeapSeconds
};

class NavLeapSeconds : public testing::TestWithParam<LeapCase> {};

TEST_P(NavLeapSeconds, ChecksOfNavigationFiles)
{
    const LeapCase& c = GetParam();
    NavRun r(Joined({NavHeader("3.04", c.pSystem, {HeaderLine(c.pLine, "LEAP SECONDS")}), NavMessage("C01", 7)}));
    ASSERT_EQ(1u, r.oOut.vLeapCurrent.size());
    EXPECT_EQ(c.bFull ? 1u : 0u, r.oOut.vLeapSeconds.size());
    if (c.bFull) {
        EXPECT_EQ(c.uTimeSystem, r.oOut.vLeapSeconds[0].uTimeSystem);
        EXPECT_EQ(c.iFuture, r.oOut.vLeapSeconds[0].iFuture);
    }
    std::vector<LineReport> vExpected;
    if (c.uCode != 0)
        vExpected.push_back({c.uCode, 3, eLABEL_LEAP_SECONDS});
    EXPECT_EQ(vExpected, r.oListener.LineReports());
}

// The numbers stand in fields of six columns, followed by the system name from column 25. The day
// range depends on the system: G refuses 0 and accepts 7, C accepts 0 and refuses 7. In a mixed
// file the name BDS selects the BeiDou range, so day 0 passes there, while the time system stays
// 8. A missing future value takes the current one, 18. Named BDS in a C file, a current value of 4
// passes and 14 is reported.
INSTANTIATE_TEST_SUITE_P(
    Lines, NavLeapSeconds,
    testing::Values(LeapCase{"MixedCurrentOnly", "M", "    18", false, 0, 8, 0},
                    LeapCase{"MixedCurrentZero", "M", "     0", false, eRNX_W_DATA_INVALID, 8, 0},
                    LeapCase{"MixedFull", "M", "    18    19  2185     7GPS", true, 0, 8, 19},
                    LeapCase{"FutureMissingTakesCurrent", "G", "    18        2185     7", true, 0, 1, 18},
                    LeapCase{"DayZeroOutsideBeidou", "G", "    18    18  2185     0", false, eRNX_W_DATA_INVALID, 1, 0},
                    LeapCase{"DaySixtyFour", "G", "    15    15  1573    64", false, eRNX_W_DATA_INVALID, 1, 0},
                    LeapCase{"WeekWithoutDay", "G", "    18    18  2185", false, eRNX_W_DATA_INVALID, 1, 0},
                    LeapCase{"BeidouDayZero", "C", "     4     4   800     0", true, 0, 4, 4},
                    LeapCase{"BeidouDaySeven", "C", "     4     4   800     7", false, eRNX_W_DATA_INVALID, 4, 0},
                    LeapCase{"BdsNamedInMixedFile", "M", "     4     4   800     0BDS", true, 0, 8, 4},
                    LeapCase{"BdtValuesBelowFourteen", "C", "     4                  BDS", false, 0, 4, 0},
                    LeapCase{"BdtValuesFourteen", "C", "    14                  BDS", false, eRNX_W_DATA_INVALID, 4, 0}),
    [](const testing::TestParamInfo<LeapCase>& i) { return std::string(i.param.pName); });

TEST(NavHeader, LabelsOfOtherFileTypesAndUnknownLines)
{
    NavRun r(Joined({NavHeader("3.04", "G",
                               {HeaderLine("SITE", "MARKER NAME"), HeaderLine("something", "NO SUCH LABEL HERE"),
                                HeaderLine("GPSA   2.6077D-08  1.4901D-08 -1.1921D-07", "IONOSPHERIC CORR")}),
                     NavMessage("G01", 7), {"XYZ not a navigation line"}}));
    EXPECT_TRUE(r.oOut.vIonoCorr.empty());
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_HEADER_LABEL_UNKNOWN, 3, eLABEL_MARKER_NAME},
                                       {eRNX_W_HEADER_LABEL_UNKNOWN, 4, eLABEL_UNKNOWN},
                                       {eRNX_W_HEADER_DATA_UNKNOWN, 5, eLABEL_IONOSPHERIC_CORR},
                                       {eRNX_W_DATA_READ_ERROR, 15, eLABEL_DATA_RECORD}}),
              r.oListener.LineReports());
    EXPECT_EQ(1u, r.oOut.vGps.size());
}

TEST(NavHeader, MissingProgramAndEndOfHeaderAreReportedAtTheFirstMessage)
{
    NavRun r(Joined({{r2test::VersionLine("3.04", "N", "G")}, NavMessage("G01", 7)}));
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_HEADER_DATA_MISSING, 2, eLABEL_PGM_RUN_BY_DATE},
                                       {eRNX_W_HEADER_DATA_MISSING, 2, eLABEL_END_OF_HEADER}}),
              r.oListener.LineReports());
    EXPECT_EQ(1u, r.oOut.vGps.size());
}

TEST(NavHeader, SkipCommentsOption)
{
    // The option belongs to the second option word, hence the explicit 8 for the first.
    NavRun r(Joined({NavHeader("3.04", "G", kItems), NavMessage("G01", 7)}), 8, eRNX_RO2_SKIP_COMMENTS);
    EXPECT_TRUE(r.oOut.vComments.empty());
    // Only the comment is left out; the other items of the same header still arrive.
    EXPECT_EQ(1u, r.oOut.vIonoCorr.size());
}

TEST(NavHeader, SilentCallsOnlySourceAndEnd)
{
    // A value of 0 in a mixed file is reported when not silent, as in MixedCurrentZero, so the
    // empty message list below has something to prove.
    NavRun r(Joined({NavHeader("3.04", "M", {HeaderLine("     0", "LEAP SECONDS")}), NavMessage("G01", 7)}),
             eRNX_RO_SILENT | eRNX_RO_DOM);
    // Silent also wins over DOM here: OnNavFile is not in the log.
    EXPECT_EQ((std::vector<std::string>{"OnSource", "OnState4"}), r.oOut.vLog);
    EXPECT_TRUE(r.oListener.vMessages.empty());   // the LEAP SECONDS checks are not made
}

TEST(NavHeader, StopAnsweredToTheEndOfASourceEndsTheRunUnlessSilentWithDom)
{
    // Silent with DOM, the end of a source has no whole-file call to answer, and the next source is read.
    const struct {
        const char* pName;
        uint32_t uOptions;
        std::vector<std::string> vSources;
    } aCases[] = {
        {"silent", eRNX_RO_SILENT, {"first.rnx"}},
        {"dom", eRNX_RO_DOM, {"first.rnx", "second.rnx"}},   // OnNavFile answers go on
        {"silent_dom", eRNX_RO_SILENT | eRNX_RO_DOM, {"first.rnx", "second.rnx"}},
    };
    const std::string sText = JoinLines(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7)}));
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pName);
        CMemorySource oFirst(sText, "first.rnx");
        CMemorySource oSecond(sText, "second.rnx");
        CNavTestOutput oOut;
        oOut.fnAnswer = [](const std::string& rsCall) {
            return rsCall == "OnState4" ? eRNX_READ_STOP : eRNX_READ_CONTINUE;
        };
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener, c.uOptions);
        oRun.ConvertSources({&oFirst, &oSecond});
        EXPECT_EQ(c.vSources, oOut.vSources);
        EXPECT_EQ((c.uOptions & eRNX_RO_SILENT) != 0 ? 0u : c.vSources.size(), oOut.vNavFiles.size());
    }
}

// Each system gets one message and GPS a second one at the very end, which shows that messages are
// collected by system across the others and keep their file order.
TEST(NavHeader, DomDeliversEveryItemAndTheWholeFileAtTheEnd)
{
    NavRun r(Joined({NavHeader("3.04", "M", kItems), NavMessage("G01", 7), NavMessage("R02", 3),
                     NavMessage("E03", 7), NavMessage("C04", 7), NavMessage("J05", 7), NavMessage("I06", 7),
                     NavMessage("G07", 7)}),
             8 | eRNX_RO_DOM);
    ASSERT_EQ(1u, r.oOut.vNavFiles.size());
    EXPECT_EQ("OnNavFile", r.oOut.vLog.back());
    // The collected file is handed over after the end state, so a host must not take OnState4 as
    // the last call when DOM is set.
    EXPECT_EQ("OnState4", r.oOut.vLog[r.oOut.vLog.size() - 2]);
    const RNX_NAVFILE& f = r.oOut.vNavFiles[0];
    EXPECT_EQ("nav.rnx", f.sSourceName);
    EXPECT_EQ(8u, f.oVersionType.uSatSystem);
    EXPECT_EQ("kvotest", f.oProgram.sProgram);
    EXPECT_EQ(std::vector<std::string>{"A COMMENT"}, f.vComments);
    EXPECT_EQ(1u, f.vIonoCorr.size());
    EXPECT_EQ(1u, f.vTimeSysCorr.size());
    EXPECT_EQ(18, f.oLeapSeconds.iCurrent);
    EXPECT_EQ(8u, f.oLeapSeconds.uTimeSystem);
    ASSERT_EQ(2u, f.vGps.size());
    EXPECT_EQ(7, f.vGps[1].uSatellite);
    EXPECT_EQ(1u, f.vGlonass.size());
    EXPECT_EQ(1u, f.vGalileo.size());
    EXPECT_EQ(1u, f.vBeidou.size());
    EXPECT_EQ(1u, f.vQzss.size());
    EXPECT_EQ(1u, f.vIrnss.size());
    EXPECT_EQ(2u, r.oOut.vGps.size());   // also delivered one by one
}

TEST(NavHeader, WithoutNavigationOutputTheFileIsSkipped)
{
    CMemorySource oSource(JoinLines(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7)})), "nav.rnx");
    CRecordingListener oListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetInputSources({&oSource});
    EXPECT_EQ(eRNX_S_OK, pReader->Convert());
    ReleaseRnxReader(pReader);
    EXPECT_TRUE(oListener.vMessages.empty());
    EXPECT_TRUE(oListener.vErrors.empty());
}

} // namespace

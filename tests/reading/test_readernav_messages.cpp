// Navigation messages through the public reader: messages cut short, extra and refused lines, SBAS
// messages, integer fields, fit interval and L2 P flag rules, pause and resume, the time window.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "nav_test_output.h"

namespace {

using r2test::CMemorySource;
using r2test::HeaderLine;
using r2test::JoinLines;

// Label code that the reports on data lines carry in place of a header label.
const uint32_t kData = eLABEL_DATA_RECORD;

struct NavRun {
    CNavTestOutput oOut;
    CRecordingListener oListener;
    eRNX_ERROR eResult = eRNX_S_OK;

    explicit NavRun(const std::vector<std::string>& rvLines, uint32_t uOptions = 8, const char* pEnd = "\n")
    {
        CMemorySource oSource(JoinLines(rvLines, pEnd), "nav.rnx");
        CNavTestRun oRun(oOut, oListener, uOptions);
        eResult = oRun.ConvertSources({&oSource});
    }
};

// Header lines 1-3 (version, program, END OF HEADER): the first message starts on line 4.
TEST(NavMessages, CutShortByTheNextMessageKeepsItsValuesAndGivesZeros)
{
    std::vector<std::string> vFirst = NavMessage("G05", 7);
    vFirst.resize(6);   // orbit lines 1-5
    NavRun r(Joined({NavHeader("3.04", "G"), vFirst, NavMessage("G06", 7)}));
    ASSERT_EQ(2u, r.oOut.vGps.size());
    const RNX_GPSEPHEMERIS& g = r.oOut.vGps[0];
    EXPECT_EQ(5, g.uSatellite);
    EXPECT_EQ(4, g.uIODE);
    EXPECT_EQ(20.0, g.dIdot);
    EXPECT_EQ(22, g.uWeek);
    EXPECT_EQ(0.0f, g.fSvAccuracy);
    EXPECT_EQ(0, g.uSvHealth);
    EXPECT_EQ(0.0, g.dTgd);
    EXPECT_EQ(0.0, g.dTransmissionTime);
    EXPECT_EQ(0, g.uFitInterval);
    EXPECT_EQ(6, r.oOut.vGps[1].uSatellite);
    EXPECT_EQ(28.0, r.oOut.vGps[1].dTransmissionTime);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_OBS_MISSING, 4, kData}}), r.oListener.LineReports());
}

TEST(NavMessages, CutShortByAHeaderLineOrTheEndOfTheSource)
{
    std::vector<std::string> vShort = NavMessage("E11", 7);
    vShort.resize(4);
    NavRun r(Joined({NavHeader("3.04", "E"), vShort, {HeaderLine("A COMMENT INSIDE", "COMMENT")}, vShort}));
    ASSERT_EQ(2u, r.oOut.vGalileo.size());
    EXPECT_EQ(11.0, r.oOut.vGalileo[0].dSqrtA);
    EXPECT_EQ(12.0, r.oOut.vGalileo[0].dToe);
    EXPECT_EQ(0.0, r.oOut.vGalileo[0].dI0);
    EXPECT_EQ((std::vector<std::string>{"A COMMENT INSIDE"}), r.oOut.vComments);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_OBS_MISSING, 4, kData}, {eRNX_W_DATA_OBS_MISSING, 9, kData}}),
              r.oListener.LineReports());
}

TEST(NavMessages, LastLineWithoutLineFeedIsRead)
{
    for (const char* pEnd : {"\n", "\r\n"}) {
        std::string sText = JoinLines(Joined({NavHeader("3.04", "C"), NavMessage("C01", 7)}), pEnd);
        sText.resize(sText.size() - std::string(pEnd).size());
        CMemorySource oSource(sText, "nav.rnx");
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        oRun.ConvertSources({&oSource});
        ASSERT_EQ(1u, oOut.vBeidou.size());
        EXPECT_EQ(31.0, oOut.vBeidou[0].dSpare4);
        EXPECT_TRUE(oListener.vMessages.empty());
    }
}

TEST(NavMessages, GlonassThreeLinesThenAFourth)
{
    std::vector<std::string> vMessage = NavMessage("R03", 4);
    NavRun r(Joined({NavHeader("3.04", "R"), vMessage, NavMessage("R04", 3)}));
    ASSERT_EQ(2u, r.oOut.vGlonass.size());
    EXPECT_EQ(14.0, r.oOut.vGlonass[0].dZAcceleration);
    EXPECT_EQ(15, r.oOut.vGlonass[0].uAgeOfOperation);
    EXPECT_EQ(7u, r.oOut.vGlonass[0].oToc.uTimeSystem);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_READ_ERROR, 8, kData}}), r.oListener.LineReports());
}

TEST(NavMessages, SbasMessageInAMixedFileIsRefusedAndReadingGoesOn)
{
    NavRun r(Joined({NavHeader("3.04", "M"), NavMessage("G01", 7), NavMessage("S20", 3), NavMessage("J02", 7)}));
    EXPECT_EQ(1u, r.oOut.vGps.size());
    EXPECT_EQ(1u, r.oOut.vQzss.size());
    EXPECT_EQ((std::vector<LineReport>{{eRNX_E_NONIMPL, 12, kData},
                                       {eRNX_W_DATA_READ_ERROR, 13, kData},
                                       {eRNX_W_DATA_READ_ERROR, 14, kData},
                                       {eRNX_W_DATA_READ_ERROR, 15, kData}}),
              r.oListener.LineReports());
}

// A refused first line drops its message; its orbit lines are refused one by one.
TEST(NavMessages, MalformedFirstLines)
{
    std::vector<std::string> vShort = NavMessage("G05", 3);
    vShort[0].resize(61);
    std::vector<std::string> vBlankClock = NavMessage("G05", 3);
    vBlankClock[0].replace(42, 19, std::string(19, ' '));
    const struct {
        const char* pName;
        std::vector<std::string> vLines;
        uint32_t uFirstCode;
        uint32_t uFirstLabel;
    } aCases[] = {
        // Not a record start: an unknown line, still in the header section after END OF HEADER.
        {"satellite out of range", NavMessage("G33", 3), eRNX_W_HEADER_LABEL_UNKNOWN, eLABEL_UNKNOWN},
        {"short line", vShort, eRNX_W_DATA_READ_ERROR, kData},
        {"blank clock value", vBlankClock, eRNX_W_DATA_READ_ERROR, kData},
    };
    for (const auto& c : aCases) {
        NavRun r(Joined({NavHeader("3.04", "G"), c.vLines, NavMessage("G07", 7)}));
        ASSERT_EQ(1u, r.oOut.vGps.size()) << c.pName;
        EXPECT_EQ(7, r.oOut.vGps[0].uSatellite) << c.pName;
        EXPECT_EQ((std::vector<LineReport>{{c.uFirstCode, 4, c.uFirstLabel},
                                           {eRNX_W_DATA_READ_ERROR, 5, kData},
                                           {eRNX_W_DATA_READ_ERROR, 6, kData},
                                           {eRNX_W_DATA_READ_ERROR, 7, kData}}),
                  r.oListener.LineReports())
            << c.pName;
    }
}

// A refused orbit line keeps its place: its values are not given, and every later line lands in its
// own fields.
TEST(NavMessages, RefusedOrbitLineKeepsTheFieldsOfTheMessage)
{
    std::vector<std::string> vMessage = NavMessage("G05", 7);
    vMessage[3] += "  garbage";   // orbit line 3: text after column 80
    vMessage[6][3] = '7';         // orbit line 6: text in the indent
    NavRun r(Joined({NavHeader("3.04", "G"), vMessage}));
    ASSERT_EQ(1u, r.oOut.vGps.size());
    const RNX_GPSEPHEMERIS& g = r.oOut.vGps[0];
    EXPECT_EQ(11.0, g.dSqrtA);
    EXPECT_TRUE(std::isnan(g.dToe));
    EXPECT_TRUE(std::isnan(g.dCic));
    EXPECT_TRUE(std::isnan(g.dOmega0));
    EXPECT_TRUE(std::isnan(g.dCis));
    EXPECT_EQ(16.0, g.dI0);
    EXPECT_EQ(19.0, g.dOmegaDot);
    EXPECT_TRUE(std::isnan(g.fSvAccuracy));
    EXPECT_EQ(0, g.uSvHealth);
    EXPECT_TRUE(std::isnan(g.dTgd));
    EXPECT_EQ(0, g.uIODC);
    EXPECT_EQ(28.0, g.dTransmissionTime);
    EXPECT_EQ(29, g.uFitInterval);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_READ_ERROR, 7, kData}, {eRNX_W_DATA_READ_ERROR, 10, kData}}),
              r.oListener.LineReports());
}

// A value an integer field cannot hold gives the field's 0 and 106 for its line.
TEST(NavMessages, IntegerFieldsAreRangeChecked)
{
    const double dInf = HUGE_VAL;
    NavRun r(Joined({NavHeader("3.04", "M"),
                  NavMessage("G05", 7, {{3, 70000.0}, {21, -1.0}, {24, 1e300}, {26, dInf}}),
                  NavMessage("R05", 3, {{10, 200.0}, {6, 255.0}, {14, 65535.0}})}));
    ASSERT_EQ(1u, r.oOut.vGps.size());
    EXPECT_EQ(0, r.oOut.vGps[0].uIODE);
    EXPECT_EQ(0, r.oOut.vGps[0].uWeek);
    EXPECT_EQ(0, r.oOut.vGps[0].uSvHealth);
    EXPECT_EQ(0, r.oOut.vGps[0].uIODC);
    EXPECT_EQ(21, r.oOut.vGps[0].uCodesOnL2);
    ASSERT_EQ(1u, r.oOut.vGlonass.size());
    EXPECT_EQ(0, r.oOut.vGlonass[0].iFrequencyNumber);
    EXPECT_EQ(255, r.oOut.vGlonass[0].uHealth);
    EXPECT_EQ(65535, r.oOut.vGlonass[0].uAgeOfOperation);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_INVALID, 5, kData},
                                       {eRNX_W_DATA_INVALID, 9, kData},
                                       {eRNX_W_DATA_INVALID, 10, kData},
                                       {eRNX_W_DATA_INVALID, 10, kData},
                                       {eRNX_W_DATA_INVALID, 14, kData}}),
              r.oListener.LineReports());
}

// One pair of flag values under one version, with the expected fields. 0xFF in uFit means that no
// fit interval could be derived.
struct FitCase {
    const char* pName;
    const char* pVersion;
    const char* pSatellite;
    double dL2P;          // value 4 of orbit line 5
    double dFit;          // value 2 of orbit line 7
    uint8_t uL2P;
    uint8_t uFit;
    size_t uErrors;       // OnError(106, source name)
};

class NavFitInterval : public testing::TestWithParam<FitCase> {};

TEST_P(NavFitInterval, FollowsTheVersionRules)
{
    const FitCase& c = GetParam();
    NavRun r(Joined({NavHeader(c.pVersion, "M"), NavMessage(c.pSatellite, 7, {{22, c.dL2P}, {28, c.dFit}})}));
    const std::vector<RNX_GPSEPHEMERIS>& v = c.pSatellite[0] == 'G' ? r.oOut.vGps : r.oOut.vQzss;
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(c.uL2P, v[0].uL2PDataFlag);
    EXPECT_EQ(c.uFit, v[0].uFitInterval);
    EXPECT_EQ(std::vector<uint32_t>(c.uErrors, eRNX_W_DATA_INVALID), r.oListener.ErrorCodes());
    EXPECT_EQ(std::vector<std::string>(c.uErrors, "nav.rnx"), r.oListener.ErrorNames());
}

// NaN stands for a blank field. As a fit value it gives 0xFF without an error, whereas an invalid
// number such as -1.0 gives 0xFF with one.
const double kBlank = std::nan("");

// In 3.02 the GPS value is a flag: 0 gives 4 and 1 gives 6. In 3.04 it is taken as the interval
// itself, so 4 stays 4 and 0 stays 0. For QZSS it is a flag in both versions, 0 for 2 and 1 for 4,
// and 3.0 is refused. The L2 P flag of QZSS is 1 in 3.02 even when the file has 0; in 3.04 the
// file's value counts.
INSTANTIATE_TEST_SUITE_P(
    Versions, NavFitInterval,
    testing::Values(FitCase{"Gps302Zero", "3.02", "G01", 0.0, 0.0, 0, 4, 0},
                    FitCase{"Gps302One", "3.02", "G01", 1.0, 1.0, 1, 6, 0},
                    FitCase{"Gps304Four", "3.04", "G01", 0.0, 4.0, 0, 4, 0},
                    FitCase{"Gps304Zero", "3.04", "G01", 0.0, 0.0, 0, 0, 0},
                    FitCase{"Gps304Negative", "3.04", "G01", 0.0, -1.0, 0, 0xFF, 1},
                    FitCase{"Gps304Blank", "3.04", "G01", 0.0, kBlank, 0, 0xFF, 0},
                    FitCase{"Qzss302L2PAlwaysSet", "3.02", "J01", 0.0, 0.0, 1, 2, 0},
                    FitCase{"Qzss304L2PZero", "3.04", "J01", 0.0, 1.0, 0, 4, 0},
                    FitCase{"Qzss304L2POne", "3.04", "J01", 1.0, 0.0, 1, 2, 0},
                    FitCase{"QzssFlagOutside", "3.03", "J01", 0.0, 3.0, 0, 0xFF, 1},
                    FitCase{"QzssBlank", "3.04", "J01", 0.0, kBlank, 0, 0xFF, 0}),
    [](const testing::TestParamInfo<FitCase>& i) { return std::string(i.param.pName); });

TEST(NavMessages, GpsBlankL2PFlagIsSetAndReported)
{
    NavRun r(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7, {{22, kBlank}})}));
    ASSERT_EQ(1u, r.oOut.vGps.size());
    EXPECT_EQ(1, r.oOut.vGps[0].uL2PDataFlag);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_READ_ERROR, 9, kData}}), r.oListener.LineReports());
}

TEST(NavMessages, PauseInsideAMessageResumesWithTheNextMessage)
{
    CMemorySource oSource(JoinLines(Joined({NavHeader("3.04", "E"), NavMessage("E01", 7), NavMessage("E02", 7),
                                            NavMessage("E03", 7)})),
                          "nav.rnx");
    CNavTestOutput oOut;
    CRecordingListener oListener;
    oOut.fnAnswer = [&](const std::string& rsCall) {
        return rsCall == "OnGalileoRecord" && oOut.vGalileo.size() == 1 ? eRNX_READ_PAUSE : eRNX_READ_CONTINUE;
    };
    CNavTestRun oRun(oOut, oListener);
    EXPECT_EQ(eRNX_S_OK, oRun.ConvertSources({&oSource}));
    EXPECT_EQ(eRNX_STATE_PAUSED, oRun.pReader->GetState());
    ASSERT_EQ(1u, oOut.vGalileo.size());
    EXPECT_EQ(eRNX_S_OK, oRun.pReader->Convert());
    EXPECT_EQ(eRNX_STATE_FINISHED, oRun.pReader->GetState());
    ASSERT_EQ(3u, oOut.vGalileo.size());
    EXPECT_EQ(2, oOut.vGalileo[1].uSatellite);
    EXPECT_EQ(3, oOut.vGalileo[2].uSatellite);
    EXPECT_TRUE(oListener.vMessages.empty());
}

TEST(NavMessages, StopFromAMessageEndsTheSource)
{
    CMemorySource oSource(JoinLines(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7), NavMessage("G02", 7)})),
                          "nav.rnx");
    CNavTestOutput oOut;
    CRecordingListener oListener;
    oOut.fnAnswer = [](const std::string& rsCall) {
        return rsCall == "OnGpsRecord" ? eRNX_READ_STOP_FILE : eRNX_READ_CONTINUE;
    };
    CNavTestRun oRun(oOut, oListener);
    oRun.ConvertSources({&oSource});
    EXPECT_EQ(1u, oOut.vGps.size());
    EXPECT_EQ("OnState4", oOut.vLog.back());
}

TEST(NavMessages, TimeWindowDoesNotFilterMessages)
{
    CMemorySource oSource(JoinLines(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7)})), "nav.rnx");
    CNavTestOutput oOut;
    CRecordingListener oListener;
    CNavTestRun oRun(oOut, oListener);
    RNX_DATETIME oFirst;
    oFirst.uTimeSystem = eRNX_TIME_GPS;
    oFirst.uYear = 2021;
    oFirst.uMonth = 1;
    oFirst.uDay = 1;
    RNX_DATETIME oLast = oFirst;
    oLast.uDay = 2;
    ASSERT_EQ(eRNX_S_OK, oRun.pReader->SetEpochRange(oFirst, oLast));
    oRun.ConvertSources({&oSource});
    EXPECT_EQ(1u, oOut.vGps.size());
}

TEST(NavMessages, EverySystemGoesToItsOwnOperationWithItsTimeSystem)
{
    NavRun r(Joined({NavHeader("3.04", "M"), NavMessage("G01", 7), NavMessage("R02", 3), NavMessage("E03", 7),
                  NavMessage("C04", 7), NavMessage("J05", 7), NavMessage("I06", 7)}));
    // The records come in file order, each through the operation of its own system, after one
    // common header.
    EXPECT_EQ((std::vector<std::string>{"OnSource", "OnState1", "OnVersionType", "OnProgram", "OnState2",
                                        "OnGpsRecord", "OnGlonassRecord", "OnGalileoRecord", "OnBeidouRecord",
                                        "OnQzssRecord", "OnIrnssRecord", "OnState4"}),
              r.oOut.vLog);
    EXPECT_EQ(1u, r.oOut.vGps[0].oToc.uTimeSystem);
    EXPECT_EQ(3u, r.oOut.vGalileo[0].oToc.uTimeSystem);
    EXPECT_EQ(4u, r.oOut.vBeidou[0].oToc.uTimeSystem);
    EXPECT_EQ(5u, r.oOut.vQzss[0].oToc.uTimeSystem);
    // QZSS records share the GPS structure, so uSystem is what names their system inside the
    // record.
    EXPECT_EQ(5u, r.oOut.vQzss[0].uSystem);
    EXPECT_EQ(6u, r.oOut.vIrnss[0].oToc.uTimeSystem);
    // NavIC: the week (third value of line 5) comes before the spare that precedes it on the line.
    EXPECT_EQ(22, r.oOut.vIrnss[0].uWeek);
    EXPECT_EQ(21.0, r.oOut.vIrnss[0].dSpare1);
    EXPECT_EQ(27.0, r.oOut.vIrnss[0].dSpare3);
    EXPECT_TRUE(r.oListener.vMessages.empty());
}

} // namespace

namespace {

// A host source whose position queries fail from the given call on.
class CPositionFailingSource : public CMemorySource {
public:
    CPositionFailingSource(std::string sText, int iFailFrom) : CMemorySource(std::move(sText), "nav.rnx"), iFrom(iFailFrom) {}
    bool GetPosition(uint64_t& ruPosition) override
    {
        // Counts each query, also the failing ones. With iFrom = 3 the first two calls are
        // answered and the third fails, as do all later ones; with 1 the very first fails.
        return ++iCalls < iFrom && CMemorySource::GetPosition(ruPosition);
    }
    int iFrom;
    int iCalls = 0;
};

TEST(NavMessages, PositionThatCannotBeTakenDropsTheMessage)
{
    // The identification takes no position; the first message takes one before and one per orbit line.
    for (int iFailFrom : {1, 3}) {
        CPositionFailingSource oSource(JoinLines(Joined({NavHeader("3.04", "G"), NavMessage("G01", 7)})), iFailFrom);
        CNavTestOutput oOut;
        CRecordingListener oListener;
        CNavTestRun oRun(oOut, oListener);
        oRun.ConvertSources({&oSource});
        EXPECT_TRUE(oOut.vGps.empty()) << iFailFrom;
        ASSERT_FALSE(oListener.vMessages.empty()) << iFailFrom;
        EXPECT_EQ((LineReport{eRNX_E_FILE_READ_ERROR, 4, kData}), oListener.LineReports()[0]) << iFailFrom;
    }
}

TEST(NavMessages, LineTooLongInsideAMessageKeepsItsPlace)
{
    std::vector<std::string> vMessage = NavMessage("G05", 7);
    vMessage[2] += std::string(5000, ' ');   // orbit line 2: more than a source takes
    NavRun r(Joined({NavHeader("3.04", "G"), vMessage}));
    ASSERT_EQ(1u, r.oOut.vGps.size());
    EXPECT_TRUE(std::isnan(r.oOut.vGps[0].dSqrtA));
    EXPECT_EQ(12.0, r.oOut.vGps[0].dToe);
    EXPECT_EQ(28.0, r.oOut.vGps[0].dTransmissionTime);
    EXPECT_EQ((std::vector<LineReport>{{eRNX_E_FILE_READ_ERROR, 6, kData}}), r.oListener.LineReports());
}

} // namespace

namespace {

TEST(NavMessages, FileWhoseLastLineHasNoLineFeed)
{
    CNavTestOutput oOut;
    CRecordingListener oListener;
    CNavTestRun oRun(oOut, oListener);
    oRun.ConvertFiles({std::string(KVORINEX_TEST_DATA_DIR) + "/nav-no-final-lf.rnx"});
    ASSERT_EQ(1u, oOut.vGps.size());
    EXPECT_EQ(518515.0, oOut.vGps[0].dTransmissionTime);
    EXPECT_EQ(4, oOut.vGps[0].uFitInterval);
    EXPECT_EQ(91, oOut.vGps[0].uIODC);
    EXPECT_TRUE(oListener.vMessages.empty());
}

} // namespace

namespace {

// Values that are no whole number: ". 000000000000D+00" (line 10), an orbit line in the RINEX 2 layout
// whose minus signs end the fields before their values (line 14), "abc" and "." (line 23). Each line is
// reported, its unreadable values are not given, and every message is delivered with its other values.
TEST(NavMessages, FieldsThatAreNoNumberAreReportedAndNotGiven)
{
    CNavTestOutput oOut;
    CRecordingListener oListener;
    CNavTestRun oRun(oOut, oListener);
    ASSERT_EQ(eRNX_S_OK, oRun.ConvertFiles({std::string(KVORINEX_TEST_DATA_DIR) + "/nav-304-fields-no-number.rnx"}));
    EXPECT_EQ((std::vector<LineReport>{{eRNX_W_DATA_READ_ERROR, 10, kData},
                                       {eRNX_W_DATA_READ_ERROR, 14, kData},
                                       {eRNX_W_DATA_READ_ERROR, 23, kData}}),
              oListener.LineReports());
    ASSERT_EQ(3u, oOut.vGps.size());
    const RNX_GPSEPHEMERIS& a = oOut.vGps[0];
    EXPECT_EQ(-1.4e-08, a.dTgd);
    EXPECT_EQ(0, a.uIODC);   // not given
    EXPECT_EQ(0.01, a.dE);
    const RNX_GPSEPHEMERIS& b = oOut.vGps[1];
    EXPECT_TRUE(std::isnan(b.dCuc));
    EXPECT_TRUE(std::isnan(b.dE));   // not +1.293282792903e-02: its sign ended the field before
    EXPECT_TRUE(std::isnan(b.dCus));
    EXPECT_TRUE(std::isnan(b.dSqrtA));
    EXPECT_EQ(7200.0, b.dToe);
    const RNX_GPSEPHEMERIS& c = oOut.vGps[2];
    EXPECT_TRUE(std::isnan(c.dToe));
    EXPECT_EQ(8e-08, c.dCic);
    EXPECT_TRUE(std::isnan(c.dOmega0));
    EXPECT_EQ(1.1e-07, c.dCis);
    EXPECT_EQ(2297, c.uWeek);
}

} // namespace

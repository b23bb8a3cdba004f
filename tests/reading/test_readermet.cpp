// Meteorological and auxiliary readers on host sources built from the line layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "met_test_support.h"
#include "r2_test_sources.h"

namespace {

using r2test::CMemorySource;
using r2test::HeaderLine;
using r2test::JoinLines;

// Expected value for a field of all nines: 9999.9 must arrive as plus infinity and -9999.9 as
// minus infinity, which keeps them apart from a blank field, expected as NaN.
const double kInf = std::numeric_limits<double>::infinity();

std::string TypesLine(const std::string& rsData) { return HeaderLine(rsData, "# / TYPES OF OBSERV"); }

// Fills rsText with blanks to uWidth, on the left when bRight is set. "0.1" in 7 columns becomes
// four blanks and the text. Longer text is returned uncut and would push the later columns to the
// right. The size check matters because the subtraction is unsigned and would wrap to a huge blank
// count.
std::string Padded(const std::string& rsText, size_t uWidth, bool bRight = false)
{
    const std::string sPad(rsText.size() < uWidth ? uWidth - rsText.size() : 0, ' ');
    return bRight ? sPad + rsText : rsText + sPad;
}

// SENSOR MOD/TYPE/ACC: A20, A20, 6X, accuracy text in 7 columns, 4X, A2.
std::string SensorLine(const std::string& rsModel, const std::string& rsType, const std::string& rsAccuracy,
                       const std::string& rsCode)
{
    // The widths add up to 20 + 20 + 6 + 7 + 4 + 2 = 59 columns. The accuracy is right-aligned, so
    // an empty text leaves a blank field there, which the reader is expected to deliver as NaN.
    return HeaderLine(Padded(rsModel, 20) + Padded(rsType, 20) + std::string(6, ' ') + Padded(rsAccuracy, 7, true) +
                          std::string(4, ' ') + rsCode,
                      "SENSOR MOD/TYPE/ACC");
}

// SENSOR POS XYZ/H: four 14-column texts, 1X, A2.
std::string PositionLine(const std::string& rsX, const std::string& rsY, const std::string& rsZ,
                         const std::string& rsH, const std::string& rsCode)
{
    // Four times 14 columns, one blank and the two-letter code make 59 columns. An empty text
    // gives a blank field, which is how the tests leave out the coordinates or the height.
    return HeaderLine(Padded(rsX, 14, true) + Padded(rsY, 14, true) + Padded(rsZ, 14, true) + Padded(rsH, 14, true) +
                          " " + rsCode,
                      "SENSOR POS XYZ/H");
}

// A file of the type and version: version line, marker name, the types lines, a sensor and a
// sensor position (unless left out), END OF HEADER, the data lines.
std::string File(const std::string& rsVersion, const std::string& rsTypeWord, const std::vector<std::string>& rvTypes,
                 const std::vector<std::string>& rvData, const std::vector<std::string>& rvExtraHeader = {},
                 bool bSensorLines = true)
{
    std::vector<std::string> vLines = {r2test::VersionLine(rsVersion, rsTypeWord, ""),
                                       HeaderLine("PGM                 RUNBY               20200101 000000 UTC",
                                                  "PGM / RUN BY / DATE"),
                                       HeaderLine("SITE", "MARKER NAME")};
    vLines.insert(vLines.end(), rvTypes.begin(), rvTypes.end());
    if (bSensorLines) {
        vLines.push_back(SensorLine("MODEL", "TYPE", "0.1", "PR"));
        vLines.push_back(PositionLine("0.0000", "0.0000", "0.0000", "12.0000", "PR"));
    }
    vLines.insert(vLines.end(), rvExtraHeader.begin(), rvExtraHeader.end());
    vLines.push_back(HeaderLine("", "END OF HEADER"));
    vLines.insert(vLines.end(), rvData.begin(), rvData.end());
    return JoinLines(vLines);
}

std::string MetFile(const std::string& rsVersion, const std::vector<std::string>& rvTypes,
                    const std::vector<std::string>& rvData, const std::vector<std::string>& rvExtraHeader = {},
                    bool bSensorLines = true)
{
    return File(rsVersion, "M", rvTypes, rvData, rvExtraHeader, bSensorLines);
}

// Starts with the count, then the codes. The meteorological reader delivers these three as the
// numbers 1, 2 and 3.
const std::string kThreeTypes = TypesLine("     3    PR    TD    HR");

struct MetRun {
    mettest::CMetRecorder oOutput;
    CRecordingListener oListener;
};

// Runs one complete read of the text. The source lives only for this call, while the recorded
// calls and messages stay in roRun for the checks. An options argument replaces the default 8, so
// callers that add a flag pass 8 combined with it.
void ReadMet(const std::string& rsText, MetRun& roRun, uint32_t uOptions = 8, uint32_t uOptions2 = 0)
{
    CMemorySource oSource(rsText);
    mettest::Read({&oSource}, roRun.oOutput, roRun.oListener, uOptions, uOptions2);
}

// ---- # / TYPES OF OBSERV ----

struct TypesCase {
    const char* pName;
    std::vector<std::string> vTypes;
    std::vector<std::vector<uint32_t>> vDelivered;
    std::vector<LineReport> vMessages;
};

const TypesCase kTypesCases[] = {
    {"OneLine", {kThreeTypes}, {{1, 2, 3}}, {}},
    {"TenOverAContinuationLine",
     {TypesLine("    10    PR    TD    HR    ZW    ZD    ZT    WD    WS    RI"), TypesLine("          HI")},
     {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
     {{105, 9, 41}}},   // the record has no continuation line
    // Refused: nothing stored, and the header then lacks its types (the source stops).
    {"CodeTwice", {TypesLine("     3    PR    TD    PR")}, {}, {{101, 4, 37}, {5, 8, 37}}},
    {"MoreTypesThanCounted", {TypesLine("     2    PR    TD    HR")}, {}, {{101, 4, 37}, {5, 8, 37}}},
    // The next line is no continuation: reported with its number, then read as a line of its own.
    {"CountLargerThanTheTypes", {TypesLine("     4    PR    TD    HR")}, {{1, 2, 3}}, {{101, 5, 37}}},
    {"SecondRecord", {kThreeTypes, TypesLine("     1    PR")}, {{1, 2, 3}}, {{101, 5, 37}}},
    {"UnrecognisedType", {TypesLine("     2    PR    XX")}, {}, {{101, 4, 37}, {5, 8, 37}}},
    // A continuation line with a count of 0: refused, then read again as a record of its own.
    {"ContinuationWithCountZero",
     {TypesLine("     3    PR    TD"), TypesLine("     0    HR")},
     {{1, 2}},
     {{101, 5, 37}, {101, 5, 37}}},
};

class MetTypes : public ::testing::TestWithParam<TypesCase> {};

TEST_P(MetTypes, DeliversTheListOrRefusesIt)
{
    const TypesCase& roCase = GetParam();
    MetRun oRun;
    ReadMet(MetFile("3.04", roCase.vTypes, {" 2020  1  2  3  4  5 1013.2   10.5   50.0"}), oRun);
    EXPECT_EQ(oRun.oOutput.vObsTypes, roCase.vDelivered);
    EXPECT_EQ(oRun.oListener.LineReports(), roCase.vMessages);
    EXPECT_EQ(oRun.oOutput.vRecords.size(), roCase.vDelivered.empty() ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetTypes, ::testing::ValuesIn(kTypesCases),
                         [](const ::testing::TestParamInfo<TypesCase>& roInfo) { return roInfo.param.pName; });

// Ten values do not fit on one line: eight follow the epoch on the first, and the continuation
// line leaves four blank columns before the other two.
TEST(MetReader, TenTypesRecordOverTwoLines)
{
    MetRun oRun;
    ReadMet(MetFile("3.04",
                    {TypesLine("    10    PR    TD    HR    ZW    ZD    ZT    WD    WS    RI"), TypesLine("          HI")},
                    {" 2020  1  2  3  4  5    1.0    2.0    3.0    4.0    5.0    6.0    7.0    8.0",
                     "        9.0   10.0"}),
            oRun);
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
    ASSERT_EQ(oRun.oOutput.vRecords.size(), 1u);
    const auto& rvValues = oRun.oOutput.vRecords[0].vValues;
    ASSERT_EQ(rvValues.size(), 10u);
    for (size_t u = 0; u < 10; ++u) {
        // Type number and value are both u + 1, so a value that is skipped, swapped or assigned to
        // the wrong type shows up at once.
        EXPECT_EQ(rvValues[u].first, u + 1);
        EXPECT_DOUBLE_EQ(rvValues[u].second, double(u + 1));
    }
}

// ---- sensors ----

TEST(MetReader, SensorLines)
{
    MetRun oRun;
    ReadMet(MetFile("3.04", {kThreeTypes}, {},
                    {SensorLine("", "", "", "TD"), SensorLine("PAROSCIENTIFIC", "740-16B", "0.2", "XX"),
                     PositionLine("", "", "", "1234.5678", "TD"),
                     PositionLine("100.0000", "200.0000", "300.0000", "", "HR")}),
            oRun);
    ASSERT_EQ(oRun.oOutput.vSensors.size(), 3u);
    EXPECT_TRUE(std::isnan(oRun.oOutput.vSensors[1].dAccuracy));   // blank accuracy
    EXPECT_EQ(oRun.oOutput.vSensors[1].uObsType, 2u);
    EXPECT_EQ(oRun.oOutput.vSensors[2].uObsType, 0u);             // unrecognised type: no error
    EXPECT_DOUBLE_EQ(oRun.oOutput.vSensors[2].dAccuracy, 0.2);
    ASSERT_EQ(oRun.oOutput.vPositions.size(), 2u);
    const RNX_SENSORPOS& roBlankXyz = oRun.oOutput.vPositions[1];
    EXPECT_EQ(roBlankXyz.uCoordKind, 1u);
    EXPECT_EQ(roBlankXyz.dX, 0.0);
    EXPECT_EQ(roBlankXyz.dY, 0.0);
    EXPECT_EQ(roBlankXyz.dZ, 0.0);
    EXPECT_DOUBLE_EQ(roBlankXyz.dH, 1234.5678);
    EXPECT_EQ(roBlankXyz.uObsType, 2u);
    // A blank height: 101, the line is dropped.
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{101, 10, 39}}));
}

TEST(MetReader, PositionWithoutHeightIsNotSeen)
{
    MetRun oRun;
    ReadMet(MetFile("3.04", {kThreeTypes}, {" 2020  1  2  3  4  5 1013.2   10.5   50.0"},
                    {PositionLine("100.0000", "200.0000", "300.0000", "", "PR")}, false),
            oRun);
    EXPECT_TRUE(oRun.oOutput.vPositions.empty());
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{101, 5, 39}, {102, 7, 38}, {102, 7, 39}}));
    EXPECT_EQ(oRun.oOutput.vRecords.size(), 1u);
}

// ---- data records ----

struct RecordCase {
    const char* pName;
    const char* pVersion;
    std::vector<std::string> vData;
    std::vector<std::vector<double>> vValues;   // per record
    std::vector<LineReport> vMessages;
};

const double kNaN = std::numeric_limits<double>::quiet_NaN();

const RecordCase kRecordCases[] = {
    {"TwoDigitYearsUpTo301", "3.01", {" 20  1  2  3  4  5 1013.2   10.5   50.0"}, {{1013.2, 10.5, 50.0}}, {}},
    {"FourDigitYearsFrom302", "3.02", {" 2020  1  2  3  4  5 1013.2   10.5   50.0"}, {{1013.2, 10.5, 50.0}}, {}},
    {"ShortLastFieldIsNaN", "2.11", {" 20  1  2  3  4  5 1013.2   10.5"}, {{1013.2, 10.5, kNaN}}, {}},
    {"NinesAreInfinityBlankIsNaN", "2.11", {" 20  1  2  3  4  5 9999.9       -9999.9"}, {{kInf, kNaN, -kInf}}, {}},
    // An epoch-only line: the next line must continue the record.
    {"EpochOnlyThenAnotherRecord", "2.11", {" 20  1  2  3  4  5", " 20  1  2  3  4  6    1.0    2.0    3.0"},
     {{}, {1.0, 2.0, 3.0}}, {{105, 8, 41}}},
    {"EpochOnlyThenContinuation", "2.11", {" 20  1  2  3  4  5", "        1.0    2.0    3.0"}, {{1.0, 2.0, 3.0}}, {}},
    {"EpochOnlyAtTheEnd", "2.11", {" 20  1  2  3  4  5"}, {{}}, {{105, 8, 41}}},
    {"ColumnOneNotBlank", "2.11", {"X20  1  2  3  4  5 1013.2   10.5   50.0"}, {}, {{103, 8, 41}}},
    {"InvalidDate", "2.11", {" 20 13  2  3  4  5 1013.2   10.5   50.0"}, {}, {{103, 8, 41}}},
    {"ShorterThan18", "2.11", {" 20  1  2  3  4"}, {}, {{103, 8, 41}}},
};

class MetRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(MetRecords, ValuesByTheLayout)
{
    const RecordCase& roCase = GetParam();
    MetRun oRun;
    ReadMet(MetFile(roCase.pVersion, {kThreeTypes}, roCase.vData), oRun);
    EXPECT_EQ(oRun.oListener.LineReports(), roCase.vMessages);
    ASSERT_EQ(oRun.oOutput.vRecords.size(), roCase.vValues.size());
    for (size_t r = 0; r < roCase.vValues.size(); ++r) {
        const RNX_METAUXDATA& roRecord = oRun.oOutput.vRecords[r];
        EXPECT_EQ(roRecord.oEpoch.uYear, 2020);
        EXPECT_EQ(roRecord.oEpoch.uTimeSystem, uint32_t(eRNX_TIME_GPS));
        ASSERT_EQ(roRecord.vValues.size(), roCase.vValues[r].size());
        for (size_t u = 0; u < roCase.vValues[r].size(); ++u) {
            EXPECT_EQ(roRecord.vValues[u].first, u + 1);
            EXPECT_TRUE(mettest::SameValue(roRecord.vValues[u].second, roCase.vValues[r][u], 1e-9))
                << "value " << u << ": " << roRecord.vValues[u].second;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetRecords, ::testing::ValuesIn(kRecordCases),
                         [](const ::testing::TestParamInfo<RecordCase>& roInfo) { return roInfo.param.pName; });

// ---- header checks and labels ----

TEST(MetReader, MissingMarkerNameStopsTheSource)
{
    MetRun oRun;
    std::string sText = MetFile("2.11", {kThreeTypes}, {" 20  1  2  3  4  5 1013.2   10.5   50.0"});
    const size_t uStart = sText.find("SITE");
    sText.erase(uStart, sText.find('\n', uStart) - uStart + 1);
    ReadMet(sText, oRun);
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{5, 7, 4}}));
    EXPECT_TRUE(oRun.oOutput.vRecords.empty());
    EXPECT_EQ(oRun.oOutput.vCalls.back(), "OnState 4");
}

TEST(MetReader, LabelsOfOtherFileTypes)
{
    MetRun oRun;
    ReadMet(MetFile("2.11", {kThreeTypes}, {},
                    {HeaderLine("    18", "LEAP SECONDS"), HeaderLine("OBS", "OBSERVER / AGENCY"),
                     HeaderLine("SOMETHING", "NOT A LABEL AT ALL")}),
            oRun);
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{100, 7, 6}, {100, 8, 9}, {100, 9, 0}}));
}

TEST(MetReader, VersionOutsideTheReadVersions)
{
    // A 3.05 version line in a 2.11 file: reported after the output saw it.
    MetRun oRun;
    std::string sText = MetFile("2.11", {kThreeTypes}, {" 20  1  2  3  4  5 1013.2   10.5   50.0"});
    sText.insert(sText.find("PGM "), r2test::VersionLine("3.05", "M", "") + "\n");
    ReadMet(sText, oRun);
    EXPECT_EQ(oRun.oOutput.vVersions.size(), 2u);
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{3, 2, 1}}));
    ASSERT_EQ(oRun.oOutput.vRecords.size(), 1u);
    EXPECT_EQ(oRun.oOutput.vRecords[0].oEpoch.uYear, 2020);   // still the two-digit layout
}

// ---- modes ----

TEST(MetReader, SilentRunCallsOnlySourceAndEnd)
{
    MetRun oRun;
    ReadMet(MetFile("2.11", {kThreeTypes}, {" 20  1  2  3  4  5 1013.2   10.5   50.0", "X bad"}), oRun,
            8 | eRNX_RO_SILENT);
    EXPECT_EQ(oRun.oOutput.vCalls, (std::vector<std::string>{"OnSource", "OnState 4"}));
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{103, 9, 41}}));
}

// Pins the complete call sequence. OnState 1 comes before the first header call, OnState 2 between
// the header and the records, and OnState 4 last. The header calls follow the order of the lines
// in the file.
TEST(MetReader, DefaultRunCallOrder)
{
    MetRun oRun;
    ReadMet(MetFile("2.11", {kThreeTypes}, {" 20  1  2  3  4  5 1013.2   10.5   50.0"}, {HeaderLine("A", "COMMENT")}),
            oRun);
    EXPECT_EQ(oRun.oOutput.vCalls,
              (std::vector<std::string>{"OnSource", "OnState 1", "OnVersionType", "OnProgram", "OnMarkerName",
                                        "OnObsTypes", "OnSensor", "OnSensorPosition", "OnComment", "OnState 2",
                                        "OnRecord", "OnState 4"}));
    EXPECT_EQ(oRun.oOutput.sSource, "memory");
    EXPECT_EQ(oRun.oOutput.iReservedCalls, 0);
}

TEST(MetReader, SkipCommentsOption)
{
    MetRun oRun;
    ReadMet(MetFile("2.11", {kThreeTypes}, {}, {HeaderLine("A", "COMMENT")}), oRun, 8, eRNX_RO2_SKIP_COMMENTS);
    EXPECT_EQ(oRun.oOutput.Count("OnComment"), 0u);
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
}

// Epochs one minute apart, at minutes 4 to 7 and second 5, so the minute alone tells which record
// was read.
const std::vector<std::string> kFourRecords = {
    " 20  1  2  3  4  5 1013.2   10.5   50.0", " 20  1  2  3  5  5 1013.3   10.6   50.1",
    " 20  1  2  3  6  5 1013.4   10.7   50.2", " 20  1  2  3  7  5 1013.5   10.8   50.3"};

// In this mode the records are counted rather than delivered, and one header arrives at the end.
// Both window bounds are inclusive: they fall exactly on the second and third epochs, which gives
// a count of 2 with first minute 5 and last minute 6.
TEST(MetReader, DomCollectsTheHeaderAndCountsRecordsInsideTheWindow)
{
    MetRun oRun;
    CMemorySource oSource(MetFile("2.11", {kThreeTypes}, kFourRecords));
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oRun.oListener);
    pReader->SetOutputMet(&oRun.oOutput);
    pReader->SetOptions(8 | eRNX_RO_DOM);
    pReader->SetFirstEpoch(mettest::Epoch(2020, 1, 2, 3, 5, 5));
    pReader->SetLastEpoch(mettest::Epoch(2020, 1, 2, 3, 6, 5));
    pReader->SetInputSources({&oSource});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    // Released before the first ASSERT, which returns from the test on failure and would otherwise
    // leave the reader unreleased. The results stay available because they are held in the
    // recorder.
    ReleaseRnxReader(pReader);
    EXPECT_EQ(oRun.oOutput.Count("OnRecord"), 0u);
    ASSERT_EQ(oRun.oOutput.vHeaders.size(), 1u);
    const RNX_METAUXHEADER& roHeader = oRun.oOutput.vHeaders[0];
    EXPECT_EQ(roHeader.sSourceName, "memory");
    EXPECT_EQ(roHeader.sMarkerName, "SITE");
    EXPECT_EQ(roHeader.vObsTypes, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(roHeader.vSensors.size(), 1u);
    EXPECT_EQ(roHeader.vSensorPositions.size(), 1u);
    EXPECT_EQ(roHeader.uNrOfRecords, 2u);
    EXPECT_EQ(roHeader.oFirstEpoch.uMinute, 5);
    EXPECT_EQ(roHeader.oLastEpoch.uMinute, 6);
    // Past the window's end the source ends: the end follows at once.
    EXPECT_EQ(oRun.oOutput.vCalls.back(), "OnHeader");
    EXPECT_EQ(oRun.oOutput.vCalls[oRun.oOutput.vCalls.size() - 2], "OnState 4");
}

// The first header comes without a record count or last epoch but already knows the first epoch,
// at minute 4. The second holds the totals: 4 records, the last at minute 7.
TEST(MetReader, ScanOnlyWithDomDeliversTheHeaderTwice)
{
    MetRun oRun;
    ReadMet(MetFile("2.11", {kThreeTypes}, kFourRecords), oRun, 8 | eRNX_RO_DOM, eRNX_RO2_SCAN_ONLY);
    EXPECT_EQ(oRun.oOutput.Count("OnRecord"), 0u);
    ASSERT_EQ(oRun.oOutput.vHeaders.size(), 2u);
    EXPECT_EQ(oRun.oOutput.vHeaders[0].oFirstEpoch.uMinute, 4);
    EXPECT_TRUE(oRun.oOutput.vHeaders[0].oLastEpoch.IsUnset());
    EXPECT_EQ(oRun.oOutput.vHeaders[0].uNrOfRecords, 0u);
    EXPECT_EQ(oRun.oOutput.vHeaders[1].uNrOfRecords, 4u);
    EXPECT_EQ(oRun.oOutput.vHeaders[1].oLastEpoch.uMinute, 7);
}

// A record cut short in scan-only mode ends at the end of the source or at a line of another kind.
TEST(MetReader, ScanOnlyStopsAtTheEndAndAtForeignLines)
{
    const std::vector<std::string> vTen = {TypesLine("    10    PR    TD    HR    ZW    ZD    ZT    WD    WS    RI"),
                                           TypesLine("          HI")};
    for (const uint32_t uOptions : {8u, 8u | eRNX_RO_DOM}) {
        MetRun oRun;
        ReadMet(MetFile("2.11", vTen,
                        {" 20  1  2  3  4  5    1.0    2.0    3.0    4.0    5.0    6.0    7.0    8.0",
                         " 20  1  2  3  5  5    1.0    2.0    3.0    4.0    5.0    6.0    7.0    8.0",
                         "    ", " 20  1  2  3  6  5"}),
                oRun, uOptions, eRNX_RO2_SCAN_ONLY);
        EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{105, 9, 41}, {105, 10, 41}, {105, 12, 41}}));
        EXPECT_EQ(oRun.oOutput.vCalls.back(), uOptions == 8u ? "OnState 4" : "OnHeader");
        if (uOptions != 8u) {
            EXPECT_EQ(oRun.oOutput.vHeaders.back().uNrOfRecords, 3u);
        }
    }
}

// When the pause is requested at the very last call, the second Convert only moves the state to
// finished. The call list must not grow, so OnState 4 is not repeated, and the source must have
// been opened just once.
TEST(MetReader, PauseAtTheEndResumesWithoutReadingAgain)
{
    MetRun oRun;
    oRun.oOutput.fAnswer = [](const std::string& rsCall) {
        return rsCall == "OnState 4" ? eRNX_READ_PAUSE : eRNX_READ_CONTINUE;
    };
    CMemorySource oSource(MetFile("2.11", {kThreeTypes}, kFourRecords));
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oRun.oListener);
    pReader->SetOutputMet(&oRun.oOutput);
    pReader->SetInputSources({&oSource});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    // Convert returns eRNX_S_OK both for a pause and for a finished run, so only the state tells
    // the caller whether to call it again.
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    const std::vector<std::string> vFirstRun = oRun.oOutput.vCalls;
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    ReleaseRnxReader(pReader);
    EXPECT_EQ(oRun.oOutput.vCalls, vFirstRun);
    EXPECT_EQ(oRun.oOutput.vRecords.size(), 4u);
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
    EXPECT_EQ(oSource.iOpens, 1);
}

TEST(MetReader, PauseAtARecordResumesWithTheNext)
{
    MetRun oRun;
    // Requests a pause at each record. The calls of the other kinds continue, so every Convert but
    // the last stops right after delivering one record.
    oRun.oOutput.fAnswer = [](const std::string& rsCall) {
        return rsCall == "OnRecord" ? eRNX_READ_PAUSE : eRNX_READ_CONTINUE;
    };
    CMemorySource oSource(MetFile("2.11", {kThreeTypes}, kFourRecords));
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oRun.oListener);
    pReader->SetOutputMet(&oRun.oOutput);
    pReader->SetInputSources({&oSource});
    int iConverts = 0;
    do {
        EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
        ++iConverts;
    } while (pReader->GetState() == eRNX_STATE_PAUSED && iConverts < 10);
    ReleaseRnxReader(pReader);
    // Four runs each stop at a record, and a fifth finds no more data and finishes.
    EXPECT_EQ(iConverts, 5);
    ASSERT_EQ(oRun.oOutput.vRecords.size(), 4u);
    for (size_t u = 0; u < 4; ++u)
        EXPECT_EQ(oRun.oOutput.vRecords[u].oEpoch.uMinute, 4 + u);
}

// ---- auxiliary files ----

struct AuxRun {
    mettest::CAuxRecorder oOutput;
    CRecordingListener oListener;
};

void ReadAux(const std::string& rsText, AuxRun& roRun, uint32_t uOptions = 8)
{
    CMemorySource oSource(rsText);
    mettest::Read({&oSource}, roRun.oOutput, roRun.oListener, uOptions);
}

std::string AuxFile(const std::string& rsVersion, const std::vector<std::string>& rvData)
{
    // The default sensor lines are left out because they carry the meteorological code PR, which
    // is not among this file's types.
    std::string sText = File(rsVersion, "A", {TypesLine("     3    TN    TE    TT")}, rvData, {}, false);
    // The sensor lines name auxiliary types.
    const std::string sEnd = HeaderLine("", "END OF HEADER");
    sText.insert(sText.find(sEnd), SensorLine("MODEL", "TYPE", "0.1", "TT") + "\n" +
                                       PositionLine("1.0000", "2.0000", "3.0000", "4.0000", "TN") + "\n");
    return sText;
}

// In this layout the first two values take 11 columns each and the third 7, after an epoch whose
// seconds have two decimals.
TEST(AuxReader, Version220FieldsAndHundredths)
{
    AuxRun oRun;
    ReadAux(AuxFile("2.20", {" 20  1  2  3  4 30.25   1.500000  -2.250000  3.125"}), oRun);
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
    ASSERT_EQ(oRun.oOutput.vObsTypes.size(), 1u);
    // Type numbers are counted separately for each file type: here 1 to 3 mean TN, TE and TT,
    // while a meteorological file uses the same numbers for PR, TD and HR.
    EXPECT_EQ(oRun.oOutput.vObsTypes[0], (std::vector<uint32_t>{1, 2, 3}));
    ASSERT_EQ(oRun.oOutput.vSensors.size(), 1u);
    EXPECT_EQ(oRun.oOutput.vSensors[0].uObsType, 3u);
    ASSERT_EQ(oRun.oOutput.vPositions.size(), 1u);
    EXPECT_EQ(oRun.oOutput.vPositions[0].uObsType, 1u);
    ASSERT_EQ(oRun.oOutput.vRecords.size(), 1u);
    const RNX_METAUXDATA& roRecord = oRun.oOutput.vRecords[0];
    EXPECT_DOUBLE_EQ(roRecord.oEpoch.dSeconds, 30.25);
    ASSERT_EQ(roRecord.vValues.size(), 3u);
    EXPECT_DOUBLE_EQ(roRecord.vValues[0].second, 1.5);
    EXPECT_DOUBLE_EQ(roRecord.vValues[1].second, -2.25);
    EXPECT_DOUBLE_EQ(roRecord.vValues[2].second, 3.125);
    EXPECT_EQ(oRun.oOutput.iReservedCalls, 0);
}

TEST(AuxReader, Version302ShortLastFieldIs106AndTheRecordIsDelivered)
{
    AuxRun oRun;
    ReadAux(AuxFile("3.02", {" 2020  1  2  3  4  5.00    1.500000                2.00"}), oRun);
    EXPECT_EQ(oRun.oListener.LineReports(), (std::vector<LineReport>{{106, 8, 41}}));
    ASSERT_EQ(oRun.oOutput.vRecords.size(), 1u);
    const auto& rvValues = oRun.oOutput.vRecords[0].vValues;
    ASSERT_EQ(rvValues.size(), 3u);
    EXPECT_DOUBLE_EQ(rvValues[0].second, 1.5);
    EXPECT_TRUE(std::isnan(rvValues[1].second));   // a blank field
    EXPECT_TRUE(std::isnan(rvValues[2].second));   // cut short
}

// Here all three values take 7 columns, against 11, 11 and 7 in version 2.20, so the version must
// select the value widths as well. The collected header must also keep the auxiliary file type.
TEST(AuxReader, Version211FieldsAndDom)
{
    AuxRun oRun;
    ReadAux(AuxFile("2.11", {" 20  1  2  3  4  5.00  1.500 -2.250  3.125"}), oRun, 8 | eRNX_RO_DOM);
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
    ASSERT_EQ(oRun.oOutput.vHeaders.size(), 1u);
    EXPECT_EQ(oRun.oOutput.vHeaders[0].uNrOfRecords, 1u);
    EXPECT_EQ(oRun.oOutput.vHeaders[0].oVersionType.uFileType, uint32_t(eRNX_FILETYPE_AUX));
    EXPECT_EQ(oRun.oOutput.vCalls.back(), "OnHeader");
}

} // namespace

namespace {

// A program date in none of the layouts ("11/04/2015 20:26:15") is reported on its line; program and
// run-by still come through, with the date not given, also in the collected header, and the label
// counts as seen.
TEST(MetReader, UnreadableProgramDateKeepsProgramAndRunBy)
{
    const std::string sPath = std::string(KVORINEX_TEST_DATA_DIR) + "/met-302-program-date-unreadable.rnx";
    for (const uint32_t uOptions : {0u, uint32_t(eRNX_RO_DOM)}) {
        SCOPED_TRACE(uOptions);
        mettest::CMetRecorder oOutput;
        CRecordingListener oListener;
        EXPECT_EQ(mettest::ReadFile(sPath, oOutput, oListener, uOptions), eRNX_S_OK);
        EXPECT_EQ(oListener.LineReports(),
                  (std::vector<LineReport>{{eRNX_W_HEADER_DATA_UNKNOWN, 2, eLABEL_PGM_RUN_BY_DATE}}));
        ASSERT_EQ(oOutput.vPrograms.size(), 1u);
        EXPECT_EQ(oOutput.vPrograms[0].sProgram, "METLOGGER 2.1");
        EXPECT_EQ(oOutput.vPrograms[0].sRunBy, "Station Operator");
        EXPECT_TRUE(oOutput.vPrograms[0].oDate.IsUnset());
        EXPECT_EQ(oOutput.vPrograms[0].oDate.uTimeSystem, 0u);
        if (uOptions == eRNX_RO_DOM) {
            ASSERT_EQ(oOutput.vHeaders.size(), 1u);
            EXPECT_EQ(oOutput.vHeaders[0].oProgram.sRunBy, "Station Operator");
            EXPECT_EQ(oOutput.vHeaders[0].uNrOfRecords, 1u);
        } else {
            EXPECT_EQ(oOutput.vRecords.size(), 1u);
        }
    }
}

} // namespace

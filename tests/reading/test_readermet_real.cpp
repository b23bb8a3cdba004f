// Every real meteorological file read end to end through the public reader.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "met_test_support.h"
#include "real_data.h"

namespace {

// Gives an empty vector when the file cannot be opened, since the first getline fails at once. A
// last line without a line feed is still returned.
std::vector<std::string> LinesOf(const std::string& rsPath)
{
    // Binary mode keeps the line ends as stored on every platform, so the CR is removed below by
    // hand and not by the runtime.
    std::ifstream oFile(rsPath, std::ios::binary);
    std::vector<std::string> vLines;
    std::string sLine;
    while (std::getline(oFile, sLine)) {
        // A line holding only a CR becomes empty here, which DataLines relies on to drop it.
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        vLines.push_back(sLine);
    }
    return vLines;
}

// The data lines of a file: everything after END OF HEADER that is not empty.
std::vector<std::string> DataLines(const std::vector<std::string>& rvLines)
{
    std::vector<std::string> vData;
    bool bData = false;
    for (const std::string& rsLine : rvLines) {
        // Tested before the label search, so the END OF HEADER line itself is not taken as data:
        // the flag set by it only counts from the next line on.
        if (bData && !rsLine.empty())
            vData.push_back(rsLine);
        if (rsLine.find("END OF HEADER") != std::string::npos)
            bData = true;
    }
    return vData;
}

// Reads a data line as a host would without the library: blank-separated epoch fields, then F7.1
// fields from the first value column (blank = NaN).
void ExpectRecordMatchesLine(const RNX_METAUXDATA& roRecord, const std::string& rsLine, size_t uFirstValue,
                             const std::vector<uint32_t>& rvTypes)
{
    // Cutting at the first value column keeps the first value from running into the seconds when
    // no blank separates them.
    std::istringstream oEpoch(rsLine.substr(0, uFirstValue));
    int iYear = 0, iMonth = 0, iDay = 0, iHour = 0, iMinute = 0;
    double dSeconds = 0.0;
    oEpoch >> iYear >> iMonth >> iDay >> iHour >> iMinute >> dSeconds;
    // Two-digit years below 80 belong to 2000, the others to 1900: 15 gives 2015 and 96 gives
    // 1996. A four-digit year such as 2004 stays as it is.
    if (iYear < 100)
        iYear += iYear < 80 ? 2000 : 1900;
    EXPECT_EQ(roRecord.oEpoch.uYear, iYear) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.uMonth, iMonth) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.uDay, iDay) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.uHour, iHour) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.uMinute, iMinute) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.dSeconds, dSeconds) << rsLine;
    EXPECT_EQ(roRecord.oEpoch.uTimeSystem, uint32_t(eRNX_TIME_GPS));
    // The loop below indexes both vectors by the same u, so unequal sizes must end the check. The
    // assertion leaves only this helper, and the calling test goes on with its next record.
    ASSERT_EQ(roRecord.vValues.size(), rvTypes.size()) << rsLine;
    for (size_t u = 0; u < rvTypes.size(); ++u) {
        EXPECT_EQ(roRecord.vValues[u].first, rvTypes[u]);
        // With the first value at 18, field 2 starts at 18 + 14 = 32.
        const size_t uStart = uFirstValue + 7 * u;
        // A line may end before its last fields. Past the end, substr would throw, so such a field
        // counts as an empty string.
        std::string sField = uStart < rsLine.size() ? rsLine.substr(uStart, 7) : std::string();
        // Also true for an empty string, so a field cut off and a field of blanks are treated
        // alike.
        const bool bBlank = sField.find_first_not_of(' ') == std::string::npos;
        // A blank must not reach std::stod, which throws when there is no number. NaN needs isnan
        // because it compares unequal to itself.
        if (bBlank)
            EXPECT_TRUE(std::isnan(roRecord.vValues[u].second)) << rsLine << " field " << u;
        else
            EXPECT_DOUBLE_EQ(roRecord.vValues[u].second, std::stod(sField)) << rsLine << " field " << u;
    }
}

struct RealMetCase {
    const char* pName;
    float fVersion;
    const char* pMarkerName;
    std::vector<uint32_t> vTypes;
    size_t uSensors;
    size_t uPositions;
    size_t uComments;
    uint16_t uFirstYear;
    std::vector<LineReport> vMessages;   // with their reasons below
};

const RealMetCase kCases[] = {
    // The file has no SENSOR lines (102 each); its program date, one column early, is read.
    {"met-200-gode0030.rnx", 2.0f, "GODE", {1, 3, 2}, 0, 0, 1, 1996, {{102, 7, 38}, {102, 7, 39}}},
    {"met-210-cari0010.rnx", 2.1f, "A 9080", {1, 2, 3}, 3, 1, 1, 1996, {}},
    {"met-211-abvi0010.rnx", 2.11f, "ABVI", {1, 2, 3, 8, 7, 9, 10}, 7, 1, 1, 2015, {}},
    {"met-302-gnsstk-85408.rnx", 3.02f, "85408", {1, 2, 10}, 3, 2, 1, 2004, {}},
};

// Carries only the parameter. The instantiated tests run as Files/RealMet and so stay apart from
// the plain RealMet tests below.
class RealMet : public ::testing::TestWithParam<RealMetCase> {};

TEST_P(RealMet, ReadsEveryRecordAndTheHeaderItems)
{
    const RealMetCase& roCase = GetParam();
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    const std::string sPath = RealFilePath(roCase.pName);
    mettest::CMetRecorder oOutput;
    CRecordingListener oListener;
    EXPECT_EQ(mettest::ReadFile(sPath, oOutput, oListener), eRNX_S_OK);

    EXPECT_TRUE(oListener.vErrors.empty());
    EXPECT_EQ(oListener.LineReports(), roCase.vMessages);
    ASSERT_EQ(oOutput.vVersions.size(), 1u);
    EXPECT_FLOAT_EQ(oOutput.vVersions[0].fVersion, roCase.fVersion);
    EXPECT_EQ(oOutput.vVersions[0].uFileType, uint32_t(eRNX_FILETYPE_MET));
    EXPECT_EQ(oOutput.vVersions[0].uSatSystem, 0u);
    ASSERT_EQ(oOutput.vMarkerNames.size(), 1u);
    EXPECT_EQ(oOutput.vMarkerNames[0], roCase.pMarkerName);
    ASSERT_EQ(oOutput.vObsTypes.size(), 1u);
    EXPECT_EQ(oOutput.vObsTypes[0], roCase.vTypes);
    EXPECT_EQ(oOutput.vSensors.size(), roCase.uSensors);
    EXPECT_EQ(oOutput.vPositions.size(), roCase.uPositions);
    EXPECT_EQ(oOutput.vComments.size(), roCase.uComments);
    EXPECT_EQ(oOutput.vCalls.back(), "OnState 4");

    const std::vector<std::string> vData = DataLines(LinesOf(sPath));
    ASSERT_EQ(oOutput.vRecords.size(), vData.size());
    const size_t uFirstValue = roCase.fVersion >= 3.02f ? 20 : 18;
    for (size_t u = 0; u < vData.size(); ++u)
        ExpectRecordMatchesLine(oOutput.vRecords[u], vData[u], uFirstValue, roCase.vTypes);
    EXPECT_EQ(oOutput.vRecords.front().oEpoch.uYear, roCase.uFirstYear);
}

INSTANTIATE_TEST_SUITE_P(Files, RealMet, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<RealMetCase>& roInfo) {
                             // Test names may hold only letters, digits and underscores:
                             // met-200-gode0030.rnx becomes met_200_gode0030_rnx. File names must
                             // still differ after this replacement.
                             std::string sName = roInfo.param.pName;
                             for (char& c : sName)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return sName;
                         });

TEST(RealMet, HeaderItemsOfTheReadmeRows)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    CRecordingListener oListener;

    mettest::CMetRecorder oCari;
    mettest::ReadFile(RealFilePath("met-210-cari0010.rnx"), oCari, oListener);
    ASSERT_EQ(oCari.vSensors.size(), 3u);
    EXPECT_EQ(oCari.vSensors[0].sModel, "PAROSCIENTIFIC");
    EXPECT_EQ(oCari.vSensors[0].sType, "740-16B");
    EXPECT_DOUBLE_EQ(oCari.vSensors[0].dAccuracy, 0.2);
    EXPECT_EQ(oCari.vSensors[0].uObsType, 1u);
    EXPECT_EQ(oCari.vSensors[1].sType, "");
    EXPECT_EQ(oCari.vSensors[2].uObsType, 3u);
    ASSERT_EQ(oCari.vPositions.size(), 1u);
    EXPECT_EQ(oCari.vPositions[0].uCoordKind, 1u);
    EXPECT_EQ(oCari.vPositions[0].dX, 0.0);
    EXPECT_DOUBLE_EQ(oCari.vPositions[0].dH, 1234.5678);
    EXPECT_EQ(oCari.vPositions[0].uObsType, 1u);

    mettest::CMetRecorder oAbvi;
    mettest::ReadFile(RealFilePath("met-211-abvi0010.rnx"), oAbvi, oListener);
    ASSERT_EQ(oAbvi.vSensors.size(), 7u);
    EXPECT_EQ(oAbvi.vSensors[3].sModel, "");
    EXPECT_EQ(oAbvi.vSensors[3].dAccuracy, 0.0);
    EXPECT_EQ(oAbvi.vSensors[3].uObsType, 8u);   // WS
    ASSERT_EQ(oAbvi.vMarkerNumbers.size(), 1u);
    EXPECT_EQ(oAbvi.vMarkerNumbers[0], "");

    mettest::CMetRecorder oGnsstk;
    mettest::ReadFile(RealFilePath("met-302-gnsstk-85408.rnx"), oGnsstk, oListener);
    ASSERT_EQ(oGnsstk.vPositions.size(), 2u);
    EXPECT_DOUBLE_EQ(oGnsstk.vPositions[1].dX, -740289.8363);
    EXPECT_DOUBLE_EQ(oGnsstk.vPositions[1].dZ, 3207245.6207);
    EXPECT_EQ(oGnsstk.vPositions[1].uObsType, 2u);
    ASSERT_EQ(oGnsstk.vPrograms.size(), 1u);
    EXPECT_EQ(oGnsstk.vPrograms[0].oDate.uTimeSystem, uint32_t(eRNX_TIME_UTC));
    EXPECT_TRUE(oListener.vMessages.empty());
}

TEST(RealMet, Version305IsRefused)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    const std::string sPath = RealFilePath("neg-met-305-POTS00DEU.rnx");
    RNX_RINEXVERSIONTYPE2 oIdentified;
    EXPECT_EQ(IdentifyFile(sPath, oIdentified), eRNX_S_OK);
    EXPECT_EQ(oIdentified.uFileType, uint32_t(eRNX_FILETYPE_MET));
    EXPECT_FALSE(IsRinexFileSupported(oIdentified));

    mettest::CMetRecorder oOutput;
    CRecordingListener oListener;
    EXPECT_EQ(mettest::ReadFile(sPath, oOutput, oListener), eRNX_S_OK);
    EXPECT_EQ(oListener.ErrorCodes(), std::vector<uint32_t>{eRNX_E_FORMAT_VERSION_NOT_SUPPORTED});
    EXPECT_EQ(oListener.ErrorNames(), std::vector<std::string>{sPath});
    EXPECT_TRUE(oOutput.vCalls.empty());
}

} // namespace

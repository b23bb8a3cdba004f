// Meteorological and auxiliary files read, written back through the writer inputs and read again:
// header items and records come back as the layouts keep them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "IRnxWriter.h"
#include "RnxPlatform.h"
#include "met_test_support.h"
#include "real_data.h"

namespace {

using mettest::SameValue;

std::string FreshDir(const std::string& rsName)
{
    std::string sName = rsName;
    std::replace(sName.begin(), sName.end(), '/', '_');
    const std::string sDir = std::string(KVORINEX_BINARY_DIR) + "/roundtrip_met/" + sName;
    std::filesystem::remove_all(sDir);
    std::filesystem::create_directories(sDir);
    return sDir;
}

std::string OnlyFileIn(const std::string& rsDir)
{
    std::vector<std::string> vFiles;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vFiles.push_back(roEntry.path().string());
    EXPECT_EQ(vFiles.size(), 1u);
    return vFiles.empty() ? std::string() : vFiles[0];
}

// Half a unit of the last decimal of each value field.
double HalfUnit(bool bAux, uint32_t uVersionCode, uint32_t uType)
{
    if (!bAux)
        return 0.05;
    const bool bSixDecimals = uVersionCode >= eRNX_VERSION_302 || (uVersionCode >= eRNX_VERSION_220 && uType != 3);
    return bSixDecimals ? 0.5e-6 : 0.5e-3;
}

// What the writer keeps of what was read; bDefaultPosition: the file had no position, so the written
// header carries the default one and its comment.
template <class TRecorder>
void ExpectSameContent(const TRecorder& roFirst, const TRecorder& roSecond, bool bAux, uint32_t uVersionCode)
{
    ASSERT_EQ(roSecond.vVersions.size(), 1u);
    EXPECT_FLOAT_EQ(roSecond.vVersions[0].fVersion, roFirst.vVersions[0].fVersion);
    EXPECT_EQ(roSecond.vVersions[0].uFileType, roFirst.vVersions[0].uFileType);
    EXPECT_EQ(roSecond.vMarkerNames, roFirst.vMarkerNames);
    EXPECT_EQ(roSecond.vMarkerNumbers, roFirst.vMarkerNumbers);
    EXPECT_EQ(roSecond.vObsTypes, roFirst.vObsTypes);

    const bool bDefaultPosition = roFirst.vPositions.empty();
    std::vector<std::string> vComments = roFirst.vComments;
    if (bDefaultPosition)
        vComments.push_back("NO VALID RECEIVER POSITION -> SENSOR POS SET TO UNKOWN");
    EXPECT_EQ(roSecond.vComments, vComments);

    // PGM / RUN BY / DATE: dates before 3.01 are written to the minute, without their zone.
    if (!roFirst.vPrograms.empty()) {
        ASSERT_EQ(roSecond.vPrograms.size(), 1u);
        const RNX_PGMRUNBYDATE& roA = roFirst.vPrograms[0];
        const RNX_PGMRUNBYDATE& roB = roSecond.vPrograms[0];
        EXPECT_EQ(roB.sProgram, roA.sProgram);
        EXPECT_EQ(roB.sRunBy, roA.sRunBy);
        EXPECT_EQ(roB.oDate.uYear, roA.oDate.uYear);
        EXPECT_EQ(roB.oDate.uMonth, roA.oDate.uMonth);
        EXPECT_EQ(roB.oDate.uDay, roA.oDate.uDay);
        EXPECT_EQ(roB.oDate.uHour, roA.oDate.uHour);
        EXPECT_EQ(roB.oDate.uMinute, roA.oDate.uMinute);
        if (uVersionCode >= eRNX_VERSION_301) {
            EXPECT_EQ(roB.oDate.dSeconds, roA.oDate.dSeconds);
            EXPECT_EQ(roB.oDate.uTimeSystem, roA.oDate.uTimeSystem);
        }
    }

    // Sensors come back in the order of the types, an accuracy of 0.0 as 0.0.
    std::vector<RNX_SENSOR> vSensors;
    for (const uint32_t uType : roFirst.vObsTypes.at(0))
        for (const RNX_SENSOR& roSensor : roFirst.vSensors)
            if (roSensor.uObsType == uType)
                vSensors.push_back(roSensor);
    ASSERT_EQ(roSecond.vSensors.size(), vSensors.size());
    for (size_t u = 0; u < vSensors.size(); ++u) {
        EXPECT_EQ(roSecond.vSensors[u].sModel, vSensors[u].sModel);
        EXPECT_EQ(roSecond.vSensors[u].sType, vSensors[u].sType);
        EXPECT_EQ(roSecond.vSensors[u].uObsType, vSensors[u].uObsType);
        EXPECT_TRUE(SameValue(roSecond.vSensors[u].dAccuracy, vSensors[u].dAccuracy, 0.05)) << u;
    }

    if (bDefaultPosition) {
        ASSERT_EQ(roSecond.vPositions.size(), 1u);
        EXPECT_TRUE(std::isnan(roSecond.vPositions[0].dH));
        EXPECT_EQ(roSecond.vPositions[0].uObsType, 1u);
    } else {
        ASSERT_EQ(roSecond.vPositions.size(), roFirst.vPositions.size());
        for (size_t u = 0; u < roFirst.vPositions.size(); ++u) {
            const RNX_SENSORPOS& roA = roFirst.vPositions[u];
            const RNX_SENSORPOS& roB = roSecond.vPositions[u];
            EXPECT_EQ(roB.uCoordKind, roA.uCoordKind);
            for (const auto& oPair : {std::make_pair(roA.dX, roB.dX), std::make_pair(roA.dY, roB.dY),
                                      std::make_pair(roA.dZ, roB.dZ), std::make_pair(roA.dH, roB.dH)})
                EXPECT_TRUE(SameValue(oPair.second, oPair.first, 0.5e-4));
            EXPECT_EQ(roB.uObsType, roA.uObsType);
        }
    }

    ASSERT_EQ(roSecond.vRecords.size(), roFirst.vRecords.size());
    for (size_t r = 0; r < roFirst.vRecords.size(); ++r) {
        const RNX_METAUXDATA& roA = roFirst.vRecords[r];
        const RNX_METAUXDATA& roB = roSecond.vRecords[r];
        EXPECT_EQ(roB.oEpoch.uYear, roA.oEpoch.uYear);
        EXPECT_EQ(roB.oEpoch.uMonth, roA.oEpoch.uMonth);
        EXPECT_EQ(roB.oEpoch.uDay, roA.oEpoch.uDay);
        EXPECT_EQ(roB.oEpoch.uHour, roA.oEpoch.uHour);
        EXPECT_EQ(roB.oEpoch.uMinute, roA.oEpoch.uMinute);
        EXPECT_NEAR(roB.oEpoch.dSeconds, roA.oEpoch.dSeconds, 1e-9);
        ASSERT_EQ(roB.vValues.size(), roA.vValues.size()) << "record " << r;
        for (size_t u = 0; u < roA.vValues.size(); ++u) {
            EXPECT_EQ(roB.vValues[u].first, roA.vValues[u].first);
            EXPECT_TRUE(SameValue(roB.vValues[u].second, roA.vValues[u].second,
                                  HalfUnit(bAux, uVersionCode, roA.vValues[u].first)))
                << "record " << r << " value " << u << ": " << roA.vValues[u].second << " -> " << roB.vValues[u].second;
        }
    }
}

uint32_t VersionCodeOf(float fVersion)
{
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = fVersion;
    if (fVersion >= 3.02f)
        return fVersion >= 3.04f ? eRNX_VERSION_304 : fVersion >= 3.03f ? eRNX_VERSION_303 : eRNX_VERSION_302;
    if (fVersion >= 3.0f)
        return eRNX_VERSION_301;
    return fVersion >= 2.2f ? eRNX_VERSION_220 : eRNX_VERSION_210;
}

template <class TRecorder, class TCopier, class TInput>
void RoundTrip(const std::string& rsPath, bool bAux)
{
    TRecorder oFirst;
    CRecordingListener oFirstListener;
    ASSERT_EQ(mettest::ReadFile(rsPath, oFirst, oFirstListener), eRNX_S_OK);
    ASSERT_FALSE(oFirst.vRecords.empty());
    ASSERT_EQ(oFirst.vVersions.size(), 1u);

    const std::string sDir = FreshDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    CRecordingListener oWriterListener;
    pWriter->SetErrorListener(&oWriterListener);
    TInput* pInput = nullptr;
    if constexpr (std::is_same_v<TInput, IRnxWriterInputMet>)
        ASSERT_TRUE(pWriter->CreateInputMet(pInput));
    else
        ASSERT_TRUE(pWriter->CreateInputAux(pInput));
    pInput->SetOutputDirectory(sDir);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    {
        TCopier oCopier(pInput);
        CRecordingListener oListener;
        ASSERT_EQ(mettest::ReadFile(rsPath, oCopier, oListener), eRNX_S_OK);
        EXPECT_TRUE(oCopier.vRefusals.empty());
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    EXPECT_TRUE(oWriterListener.vErrors.empty());
    for (const LineReport& roMessage : oWriterListener.LineReports())
        EXPECT_EQ(roMessage.uCode, eRNX_W_HEADER_DATA_MISSING) << roMessage;

    TRecorder oSecond;
    CRecordingListener oSecondListener;
    ASSERT_EQ(mettest::ReadFile(OnlyFileIn(sDir), oSecond, oSecondListener), eRNX_S_OK);
    for (const LineReport& roMessage : oSecondListener.LineReports())
        EXPECT_EQ(roMessage.uCode, eRNX_W_HEADER_DATA_MISSING) << roMessage;
    ExpectSameContent(oFirst, oSecond, bAux, VersionCodeOf(oFirst.vVersions[0].fVersion));
}

class RealMetRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(RealMetRoundTrip, HeaderAndRecordsComeBack)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    RoundTrip<mettest::CMetRecorder, mettest::CMetCopier, IRnxWriterInputMet>(RealFilePath(GetParam()), false);
}

INSTANTIATE_TEST_SUITE_P(Files, RealMetRoundTrip,
                         ::testing::Values("met-200-gode0030.rnx", "met-210-cari0010.rnx", "met-211-abvi0010.rnx",
                                           "met-302-gnsstk-85408.rnx"),
                         [](const ::testing::TestParamInfo<const char*>& roInfo) {
                             std::string sName = roInfo.param;
                             for (char& c : sName)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return sName;
                         });

TEST(FixtureRoundTrip, MeteorologicalTenTypes)
{
    RoundTrip<mettest::CMetRecorder, mettest::CMetCopier, IRnxWriterInputMet>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/met-304-ten-types.rnx", false);
}

TEST(FixtureRoundTrip, Auxiliary220)
{
    RoundTrip<mettest::CAuxRecorder, mettest::CAuxCopier, IRnxWriterInputAux>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/aux-220.rnx", true);
}

TEST(FixtureRoundTrip, Auxiliary302)
{
    RoundTrip<mettest::CAuxRecorder, mettest::CAuxCopier, IRnxWriterInputAux>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/aux-302.rnx", true);
}

// The fixtures hold what their layouts say: checked once against the text.
TEST(FixtureRoundTrip, FixtureValues)
{
    mettest::CAuxRecorder oAux;
    CRecordingListener oListener;
    mettest::ReadFile(std::string(KVORINEX_TEST_DATA_DIR) + "/aux-220.rnx", oAux, oListener);
    EXPECT_TRUE(oListener.vMessages.empty());
    ASSERT_EQ(oAux.vRecords.size(), 4u);
    EXPECT_DOUBLE_EQ(oAux.vRecords[0].oEpoch.dSeconds, 30.25);
    EXPECT_DOUBLE_EQ(oAux.vRecords[1].vValues[0].second, 12.345678);
    EXPECT_TRUE(std::isnan(oAux.vRecords[1].vValues[1].second));
    EXPECT_DOUBLE_EQ(oAux.vRecords[2].oEpoch.dSeconds, 59.99);
    EXPECT_EQ(oAux.vRecords[3].vValues[0].second, std::numeric_limits<double>::infinity());
    EXPECT_EQ(oAux.vRecords[3].vValues[2].second, std::numeric_limits<double>::infinity());

    mettest::CMetRecorder oMet;
    mettest::ReadFile(std::string(KVORINEX_TEST_DATA_DIR) + "/met-304-ten-types.rnx", oMet, oListener);
    EXPECT_TRUE(oListener.vMessages.empty());
    ASSERT_EQ(oMet.vRecords.size(), 3u);
    ASSERT_EQ(oMet.vRecords[1].vValues.size(), 10u);
    EXPECT_TRUE(std::isnan(oMet.vRecords[1].vValues[1].second));
    EXPECT_EQ(oMet.vRecords[1].vValues[6].second, std::numeric_limits<double>::infinity());
    EXPECT_EQ(oMet.vRecords[1].vValues[9].second, -std::numeric_limits<double>::infinity());
}

// Records made by a host, written and read back.
TEST(WriterRoundTrip, AuxiliaryRecordsFromTheHost)
{
    const std::string sDir = FreshDir("AuxiliaryRecordsFromTheHost");
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetRinexVersion(eRNX_VERSION_303);
    IRnxWriterInputAux* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputAux(pInput));
    pInput->SetOutputDirectory(sDir);
    pInput->SetMarkerName("HOST");
    pInput->SetObsTypes({eRNX_AUX_TN, eRNX_AUX_TT});
    std::vector<RNX_METAUXDATA> vWritten;
    for (int i = 0; i < 5; ++i) {
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = mettest::Epoch(2021, 6, 30, 23, 59, 50.0 + i * 2.125);
        oRecord.vValues = {{eRNX_AUX_TN, 1.0 / (i + 3)}, {eRNX_AUX_TT, i == 2 ? std::nan("") : -1000.0 * i}};
        EXPECT_EQ(pInput->WriteRecord(oRecord), eRNX_S_OK);
        vWritten.push_back(oRecord);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    mettest::CAuxRecorder oRead;
    CRecordingListener oListener;
    mettest::ReadFile(OnlyFileIn(sDir), oRead, oListener);
    ASSERT_EQ(oRead.vRecords.size(), vWritten.size());
    for (size_t r = 0; r < vWritten.size(); ++r) {
        EXPECT_NEAR(oRead.vRecords[r].oEpoch.dSeconds, std::round(vWritten[r].oEpoch.dSeconds * 100) / 100, 1e-9);
        for (size_t u = 0; u < 2; ++u)
            EXPECT_TRUE(SameValue(oRead.vRecords[r].vValues[u].second, vWritten[r].vValues[u].second, 0.5e-6));
    }
}

} // namespace

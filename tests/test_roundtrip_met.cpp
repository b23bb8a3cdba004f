// Meteorological and auxiliary files read, written back through the copier of the examples, whose
// writer input notes what it accepted, and read back: the read-back comparison
// (tests/support/readback.h, where the rules of "equal" live) finds the written file equal to what
// was accepted. Hosts that write records by hand go through the same comparison.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "IRnxWriter.h"
#include "met_test_support.h"
#include "metaux_copier.h"
#include "param_names.h"
#include "readback.h"
#include "real_data.h"

namespace {

std::string FreshDir(const std::string& rsName)
{
    const std::string sDir = std::string(KVORINEX_BINARY_DIR) + "/roundtrip_met/" + TestNameOf(rsName);
    std::filesystem::remove_all(sDir);
    std::filesystem::create_directories(sDir);
    return sDir;
}

// The tests set only the output directory and leave the file name to the writer, so the copy is
// found by listing the folder.
std::string OnlyFileIn(const std::string& rsDir)
{
    std::vector<std::string> vFiles;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vFiles.push_back(roEntry.path().string());
    // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function that
    // returns a value. An empty folder therefore fails here and still returns an empty path.
    EXPECT_EQ(vFiles.size(), 1u);
    return vFiles.empty() ? std::string() : vFiles[0];
}

// Copies a file of the type through the examples' copier into one file of a fresh folder and
// compares the copy with what the writer accepted.
template <class TInput, class TCopier, class TRecording>
readback::Result CopyAndCompare(const std::string& rsPath, const std::string& rsCase, size_t& ruRecords)
{
    const bool bAux = std::is_same<TInput, IRnxWriterInputAux>::value;
    const std::string sDir = FreshDir(rsCase);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    CRecordingListener oWriterReports;
    pWriter->SetErrorListener(&oWriterReports);
    TInput* pInput = nullptr;
    if constexpr (std::is_same<TInput, IRnxWriterInputMet>::value)
        pWriter->CreateInputMet(pInput);
    else
        pWriter->CreateInputAux(pInput);
    if (pInput == nullptr)
        return readback::Differs("no writer input");
    pInput->SetOutputDirectory(sDir);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    readback::CExpectedMetAux oExpected(bAux ? eRNX_FILETYPE_AUX : eRNX_FILETYPE_MET);
    CRecordingListener oInputReports;
    std::vector<CopyRefusal> vRefusals;
    {
        TRecording oRecording(*pInput, oExpected);
        TCopier oCopier(oRecording);
        readback::ReadFile(rsPath, readback::kDefaultReaderOptions, 0, oInputReports, [&](IRnxReader& r) {
            if constexpr (std::is_same<TInput, IRnxWriterInputMet>::value)
                r.SetOutputMet(&oCopier);
            else
                r.SetOutputAux(&oCopier);
        });
        vRefusals = oCopier.vRefusals;
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    for (const CopyRefusal& roRefusal : vRefusals)
        ADD_FAILURE() << roRefusal.sCall << " refused " << roRefusal.sWhat << ": " << roRefusal.eCode;
    for (const ListenerCall& roReport : oWriterReports.vReports)
        EXPECT_EQ(roReport.uCode, eRNX_W_HEADER_DATA_MISSING) << "writer report at label " << roReport.uLabel;
    for (const ListenerCall& roReport : oInputReports.vReports)
        if (roReport.uCode == eRNX_W_HEADER_DATA_MISSING)
            oExpected.ExpectReport(roReport.uCode, roReport.uLabel, "the input lacks the label too");
    ruRecords = oExpected.vRecords.size();
    return bAux ? readback::CompareAux(OnlyFileIn(sDir), oExpected) : readback::CompareMet(OnlyFileIn(sDir), oExpected);
}

std::vector<std::string> RealFilesOf(const char* pPrefix)
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(KVORINEX_REAL_DATA_DIR, oError)) {
        const std::string sName = roEntry.path().filename().string();
        if (sName.rfind(pPrefix, 0) == 0)
            vNames.push_back(sName);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

} // namespace

TEST(RealMetData, RealFolderPresent)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    EXPECT_FALSE(RealFilesOf("met-").empty());
}

class RealMetRoundTrip : public ::testing::TestWithParam<std::string> {};

TEST_P(RealMetRoundTrip, TheCopyReadsBackAsWritten)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    size_t uRecords = 0;
    const readback::Result oResult = CopyAndCompare<IRnxWriterInputMet, CMetCopier, readback::CRecordingInputMet>(
        RealFilePath(GetParam()), GetParam(), uRecords);
    EXPECT_GT(uRecords, 0u) << "no record reached the copy";
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// Every real meteorological file (no real auxiliary file exists; the fixtures below stand for them).
INSTANTIATE_TEST_SUITE_P(Files, RealMetRoundTrip, ::testing::ValuesIn(RealFilesOf("met-")), TextName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RealMetRoundTrip);

TEST(FixtureRoundTrip, MeteorologicalTenTypes)
{
    size_t uRecords = 0;
    const readback::Result oResult = CopyAndCompare<IRnxWriterInputMet, CMetCopier, readback::CRecordingInputMet>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/met-304-ten-types.rnx", "met-304-ten-types.rnx", uRecords);
    EXPECT_EQ(uRecords, 3u);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

TEST(FixtureRoundTrip, Auxiliary220)
{
    size_t uRecords = 0;
    const readback::Result oResult = CopyAndCompare<IRnxWriterInputAux, CAuxCopier, readback::CRecordingInputAux>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/aux-220.rnx", "aux-220.rnx", uRecords);
    EXPECT_EQ(uRecords, 4u);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

TEST(FixtureRoundTrip, Auxiliary302)
{
    size_t uRecords = 0;
    const readback::Result oResult = CopyAndCompare<IRnxWriterInputAux, CAuxCopier, readback::CRecordingInputAux>(
        std::string(KVORINEX_TEST_DATA_DIR) + "/aux-302.rnx", "aux-302.rnx", uRecords);
    EXPECT_GT(uRecords, 0u);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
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

// Records made by a host, written and read back: seconds to hundredths (carried over midnight),
// values to six decimals, blank kept blank.
TEST(WriterRoundTrip, AuxiliaryRecordsFromTheHost)
{
    const std::string sDir = FreshDir("AuxiliaryRecordsFromTheHost");
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetRinexVersion(eRNX_VERSION_303);
    IRnxWriterInputAux* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputAux(pInput));
    pInput->SetOutputDirectory(sDir);
    readback::CExpectedAux oExpected;
    readback::CRecordingInputAux oRecording(*pInput, oExpected);
    EXPECT_EQ(oRecording.SetMarkerName("HOST"), eRNX_S_OK);
    EXPECT_EQ(oRecording.SetObsTypes({eRNX_AUX_TN, eRNX_AUX_TT}), eRNX_S_OK);
    for (int i = 0; i < 5; ++i) {
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = mettest::Epoch(2021, 6, 30, 23, 59, 50.0 + i * 2.125);
        oRecord.vValues = {{eRNX_AUX_TN, 1.0 / (i + 3)}, {eRNX_AUX_TT, i == 2 ? std::nan("") : -1000.0 * i}};
        EXPECT_EQ(oRecording.WriteRecord(oRecord), eRNX_S_OK);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    ASSERT_EQ(oExpected.vRecords.size(), 5u);
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives no sensor and no marker number");
    const readback::Result oResult = readback::CompareAux(OnlyFileIn(sDir), oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// A meteorological host through the comparison, and the comparison naming what differs.
TEST(WriterRoundTrip, MeteorologicalRecordsFromTheHost)
{
    const std::string sDir = FreshDir("MeteorologicalRecordsFromTheHost");
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputMet* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputMet(pInput));
    pInput->SetOutputDirectory(sDir);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    readback::CExpectedMet oExpected;
    readback::CRecordingInputMet oRecording(*pInput, oExpected);
    EXPECT_EQ(oRecording.SetMarkerName("METHOST"), eRNX_S_OK);
    EXPECT_EQ(oRecording.SetMarkerNumber("10001M001"), eRNX_S_OK);
    EXPECT_EQ(oRecording.SetObsTypes({eRNX_MET_PR, eRNX_MET_TD, eRNX_MET_HR}), eRNX_S_OK);
    for (uint32_t uType : {eRNX_MET_PR, eRNX_MET_TD, eRNX_MET_HR}) {
        RNX_SENSOR oSensor;
        oSensor.sModel = "MODEL";
        oSensor.sType = "TYPE";
        oSensor.dAccuracy = 0.5;
        oSensor.uObsType = uType;
        EXPECT_EQ(oRecording.SetSensor(oSensor), eRNX_S_OK);
    }
    RNX_SENSORPOS oPosition;
    oPosition.uCoordKind = eRNX_COORD_XYZ;
    oPosition.dX = 4027881.1234;
    oPosition.dY = 306998.5;
    oPosition.dZ = 4919498.25;
    oPosition.dH = 12.3456;
    oPosition.uObsType = eRNX_MET_PR;
    EXPECT_EQ(oRecording.SetSensorPosition(oPosition), eRNX_S_OK);
    EXPECT_EQ(oRecording.AddComment("a comment"), eRNX_S_OK);
    const RNX_DATETIME aEpochs[] = {mettest::Epoch(2024, 12, 31, 23, 59, 58.4), mettest::Epoch(2024, 12, 31, 23, 59, 59.6),
                                    mettest::Epoch(2025, 1, 1, 0, 0, 1.2)};
    for (int i = 0; i < 3; ++i) {
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = aEpochs[i];
        oRecord.vValues = {{eRNX_MET_PR, 1013.21 + i}, {eRNX_MET_TD, -3.45}, {eRNX_MET_HR, i == 1 ? std::nan("") : 80.0}};
        EXPECT_EQ(oRecording.WriteRecord(oRecord), eRNX_S_OK);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    const std::string sFile = OnlyFileIn(sDir);
    const readback::Result oResult = readback::CompareMet(sFile, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;

    readback::CExpectedMet oValue = oExpected;
    oValue.vRecords[2].vValues[0].second = 1015.4;
    EXPECT_EQ(readback::CompareMet(sFile, oValue).sDifference,
              "record 2025-01-01 00:00:01: PR written 1015.400 read 1015.200");
    readback::CExpectedMet oSensor = oExpected;
    oSensor.vSensors[1].dAccuracy = std::nan("");
    EXPECT_EQ(readback::CompareMet(sFile, oSensor).sDifference,
              "SENSOR MOD/TYPE/ACC of TD: accuracy written NaN (blank) read 0.5");
    readback::CExpectedMet oMissing = oExpected;
    oMissing.vRecords.pop_back();
    EXPECT_EQ(readback::CompareMet(sFile, oMissing).sDifference, "record 2025-01-01 00:00:01 read, not written");
}

// A comment keeps its leading blanks.
TEST(WriterRoundTrip, MeteorologicalCommentKeepsItsLeadingBlanks)
{
    const std::string sDir = FreshDir("MeteorologicalCommentKeepsItsLeadingBlanks");
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputMet* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputMet(pInput));
    pInput->SetOutputDirectory(sDir);
    readback::CExpectedMet oExpected;
    {
        readback::CRecordingInputMet oRecording(*pInput, oExpected);
        EXPECT_EQ(oRecording.AddComment("   three leading blanks"), eRNX_S_OK);
        EXPECT_EQ(oRecording.SetMarkerName("METHOST"), eRNX_S_OK);
        EXPECT_EQ(oRecording.SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
        RNX_METAUXDATA oRecord;
        oRecord.oEpoch = mettest::Epoch(2024, 6, 1, 12, 0, 0.0);
        oRecord.vValues = {{eRNX_MET_PR, 1000.5}};
        EXPECT_EQ(oRecording.WriteRecord(oRecord), eRNX_S_OK);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives no sensor and no marker number");
    const readback::Result oResult = readback::CompareMet(OnlyFileIn(sDir), oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

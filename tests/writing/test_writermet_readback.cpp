// Meteorological and auxiliary files as a host writes them and reads them back: what a writer
// call accepts comes back equal with no report; what the file cannot give back is refused and
// leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "IRnxWriter.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "met_test_support.h"
#include "param_names.h"
#include "readback.h"
#include "real_data.h"
#include "writer_test_support.h"

namespace {

using mettest::Epoch;

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

std::vector<std::string> FilesOf(const std::string& rsDir)
{
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

RNX_METAUXDATA Record(const RNX_DATETIME& roEpoch, const std::vector<std::pair<uint32_t, double>>& rvValues)
{
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = roEpoch;
    oRecord.vValues = rvValues;
    return oRecord;
}

RNX_RINEXVERSIONTYPE Version(float fVersion, uint32_t uFileType)
{
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = fVersion;
    oVersion.uFileType = uFileType;
    return oVersion;
}

template <class TInput>
bool CreateInput(IRnxWriter* pWriter, TInput*& rpInput);
template <>
bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputMet*& rpInput)
{
    return pWriter->CreateInputMet(rpInput);
}
template <>
bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputAux*& rpInput)
{
    return pWriter->CreateInputAux(rpInput);
}

// A host that writes one file type into a fresh folder through a recording input, which notes what
// the library's input accepted, and reads what it wrote: with the shared comparison, and with a
// recorder of its own for what a test looks at in particular.
template <class TInput, class TRecorder, class TRecording, uint32_t kFileType>
struct Host {
    explicit Host(eRNX_RINEXVERSION eVersion = eRNX_VERSION_301) : oExpected(kFileType)
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string sName = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
        std::replace(sName.begin(), sName.end(), '/', '_');
        const std::string sRoot = RnxJoinPath(KVORINEX_BINARY_DIR, "metreadback");
        RnxMakeDirectory(sRoot);
        sDir = RnxJoinPath(sRoot, sName);
        std::filesystem::remove_all(sDir);
        EXPECT_EQ(RnxMakeDirectory(sDir), 0);
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oWriterListener);
        pWriter->SetRinexVersion(eVersion);
        EXPECT_TRUE(CreateInput(pWriter, pInput));
        pRecording.reset(new TRecording(*pInput, oExpected));
        pIn = pRecording.get();
        pIn->SetOutputDirectory(sDir);
    }
    ~Host()
    {
        Close();
        ReleaseRnxWriter(pWriter);
    }
    void Close()
    {
        pIn = nullptr;
        pRecording.reset();
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
    }
    // A header the reader takes without a report: marker, types, one sensor and one position.
    void Header(const std::vector<uint32_t>& rvTypes)
    {
        EXPECT_EQ(pIn->SetMarkerName("HOST"), eRNX_S_OK);
        EXPECT_EQ(pIn->SetObsTypes(rvTypes), eRNX_S_OK);
        EXPECT_EQ(pIn->SetSensor({"MODEL", "TYPE", 0.1, rvTypes.front()}), eRNX_S_OK);
        EXPECT_EQ(pIn->SetSensorPosition({1, 1.0, 2.0, 3.0, 4.0, rvTypes.front()}), eRNX_S_OK);
    }
    // Closes the writer, compares the only file written with everything the writer accepted, and
    // reads it into the recorder.
    void ReadBack()
    {
        Close();
        const std::vector<std::string> vFiles = FilesOf(sDir);
        ASSERT_EQ(vFiles.size(), 1u);
        const std::string sPath = RnxJoinPath(sDir, vFiles[0]);
        const readback::Result oSame = kFileType == eRNX_FILETYPE_MET ? readback::CompareMet(sPath, oExpected)
                                                                      : readback::CompareAux(sPath, oExpected);
        EXPECT_EQ(oSame.sDifference, "") << sPath;
        mettest::ReadFile(sPath, oRead, oReadListener, 0);
    }

    std::string sDir;
    IRnxWriter* pWriter = nullptr;
    TInput* pInput = nullptr;
    readback::CExpectedMetAux oExpected;
    std::unique_ptr<TRecording> pRecording;
    TInput* pIn = nullptr;   // the recording input: every call of a test goes through it
    CRecordingListener oWriterListener;
    TRecorder oRead;
    CRecordingListener oReadListener;
};

using MetHost = Host<IRnxWriterInputMet, mettest::CMetRecorder, readback::CRecordingInputMet, eRNX_FILETYPE_MET>;
using AuxHost = Host<IRnxWriterInputAux, mettest::CAuxRecorder, readback::CRecordingInputAux, eRNX_FILETYPE_AUX>;

// ---- the marker of a named file and of a host's header ----

TEST(MetReadBack, NamedFileGetsTheDefaultMarker)
{
    MetHost oHost;
    ASSERT_EQ(oHost.pIn->OpenFile("named.met"), eRNX_S_OK);
    ASSERT_EQ(oHost.pIn->SetObsTypes({eRNX_MET_PR}), eRNX_S_OK);
    ASSERT_EQ(oHost.pIn->SetSensor({"M", "", 0.1, eRNX_MET_PR}), eRNX_S_OK);
    ASSERT_EQ(oHost.pIn->SetSensorPosition({1, 1.0, 2.0, 3.0, 4.0, eRNX_MET_PR}), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_MET_PR, 1013.2}})), eRNX_S_OK);
    oHost.ReadBack();
    EXPECT_TRUE(oHost.oReadListener.vMessages.empty());
    EXPECT_EQ(oHost.oRead.vMarkerNames, std::vector<std::string>{"MARKER"});
    ASSERT_EQ(oHost.oRead.vRecords.size(), 1u);
    EXPECT_EQ(oHost.oRead.vRecords[0].vValues[0].second, 1013.2);
}

TEST(MetReadBack, HeaderOfTheHostGivesItsMarkerLines)
{
    MetHost oHost;
    RNX_METAUXHEADER oHeader;
    oHeader.vObsTypes = {eRNX_MET_PR, eRNX_MET_TD};
    oHeader.sMarkerName = "FROM HEADER";
    oHeader.sMarkerNumber = "12345M001";
    oHeader.vSensors = {{"M", "", 0.0, eRNX_MET_PR}};
    oHeader.vSensorPositions = {{1, 1.0, 2.0, 3.0, kNaN, eRNX_MET_PR}};
    ASSERT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_MET_TD, 10.5}})), eRNX_S_OK);
    oHost.ReadBack();
    EXPECT_TRUE(oHost.oReadListener.vMessages.empty());
    EXPECT_EQ(oHost.oRead.vMarkerNames, std::vector<std::string>{"FROM HEADER"});
    EXPECT_EQ(oHost.oRead.vMarkerNumbers, std::vector<std::string>{"12345M001"});
    ASSERT_EQ(oHost.oRead.vSensors.size(), 1u);
    EXPECT_EQ(oHost.oRead.vSensors[0].dAccuracy, 0.0);
    ASSERT_EQ(oHost.oRead.vPositions.size(), 1u);
    EXPECT_TRUE(std::isnan(oHost.oRead.vPositions[0].dH));
    EXPECT_EQ(oHost.oRead.vRecords.size(), 1u);
}

TEST(MetReadBack, MarkerTextsTheLineWouldCutAreRefused)
{
    MetHost oHost;
    EXPECT_EQ(oHost.pIn->SetMarkerName(std::string(61, 'N')), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetMarkerNumber(std::string(21, '1')), eRNX_W_DATA_INVALID);
    RNX_METAUXHEADER oHeader;
    oHeader.vObsTypes = {eRNX_MET_PR};
    oHeader.sMarkerName = std::string(61, 'N');
    EXPECT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_W_DATA_INVALID);
}

// ---- values the fields cannot give back ----

struct ValueCase {
    const char* pName;
    bool bAux;
    float fVersion;
    double dValue;
    bool bWritten;
};

const ValueCase kValueCases[] = {
    {"MetFits", false, 3.04f, 99999.4, true},
    {"MetNegativeFits", false, 3.04f, -9999.8, true},
    {"MetInfinity", false, 3.04f, kInf, true},
    {"MetTooWide", false, 3.04f, 123456.7, false},
    {"MetTooWideNegative", false, 3.04f, -10000.0, false},
    {"MetAllNinesIsNoNumber", false, 3.04f, 9999.9, false},
    {"MetAllNinesNegative", false, 3.04f, -9999.9, false},
    {"AuxElevenColumnsTooWide", true, 2.20f, 12345.678, false},
    {"AuxElevenColumnsFit", true, 2.20f, 1234.5678, true},
    {"AuxTwelveColumnsFit", true, 3.02f, 12345.678, true},
    {"AuxTwelveColumnsTooWide", true, 3.02f, 123456.7, false},
    {"AuxMinusInfinity", true, 3.02f, -kInf, true},
};

class MetAuxValues : public ::testing::TestWithParam<ValueCase> {};

template <class THost>
void CheckValue(THost& roHost, const ValueCase& roCase, uint32_t uFileType, uint32_t uType)
{
    ASSERT_EQ(roHost.pIn->SetRinexVersionType(Version(roCase.fVersion, uFileType)), eRNX_S_OK);
    roHost.Header({uType});
    const eRNX_ERROR eResult = roHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{uType, roCase.dValue}}));
    if (!roCase.bWritten) {
        EXPECT_EQ(eResult, eRNX_W_DATA_INVALID);
        // Nothing at all: not even the header of the first record's file.
        EXPECT_TRUE(FilesOf(roHost.sDir).empty());
        EXPECT_EQ(roHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 6), {{uType, 1.0}})), eRNX_S_OK);
    } else {
        EXPECT_EQ(eResult, eRNX_S_OK);
    }
    roHost.ReadBack();
    EXPECT_TRUE(roHost.oReadListener.vMessages.empty());
    ASSERT_EQ(roHost.oRead.vRecords.size(), 1u);
    const double dExpected = roCase.bWritten ? roCase.dValue : 1.0;
    const double dRead = roHost.oRead.vRecords[0].vValues.at(0).second;
    EXPECT_TRUE(mettest::SameValue(dRead, dExpected, 0.5e-6)) << dRead;
}

TEST_P(MetAuxValues, ComeBackOrAreRefused)
{
    const ValueCase& roCase = GetParam();
    if (roCase.bAux) {
        AuxHost oHost;
        CheckValue(oHost, roCase, eRNX_FILETYPE_AUX, eRNX_AUX_TN);
    } else {
        MetHost oHost;
        CheckValue(oHost, roCase, eRNX_FILETYPE_MET, eRNX_MET_PR);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetAuxValues, ::testing::ValuesIn(kValueCases), CaseName());

TEST(MetReadBack, ValuesOfUndeclaredOrRepeatedTypesRefuseTheRecord)
{
    MetHost oHost;
    oHost.Header({eRNX_MET_PR, eRNX_MET_TD});
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_MET_PR, 1.0}, {eRNX_MET_WS, 2.0}})),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_MET_TD, 1.0}, {eRNX_MET_TD, 2.0}})),
              eRNX_W_DATA_INVALID);
    EXPECT_TRUE(FilesOf(oHost.sDir).empty());
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 6), {{eRNX_MET_TD, 2.0}, {eRNX_MET_PR, 1.0}})),
              eRNX_S_OK);
    // After the header too: the refused record leaves the file as it was.
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 7), {{0, 1.0}})), eRNX_W_DATA_INVALID);
    oHost.ReadBack();
    EXPECT_TRUE(oHost.oReadListener.vMessages.empty());
    ASSERT_EQ(oHost.oRead.vRecords.size(), 1u);
    const std::vector<std::pair<uint32_t, double>> vWanted = {{eRNX_MET_PR, 1.0}, {eRNX_MET_TD, 2.0}};
    EXPECT_EQ(oHost.oRead.vRecords[0].vValues, vWanted);

    AuxHost oAux;
    ASSERT_EQ(oAux.pIn->SetRinexVersionType(Version(3.02f, eRNX_FILETYPE_AUX)), eRNX_S_OK);
    oAux.Header({eRNX_AUX_TN});
    EXPECT_EQ(oAux.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_AUX_TT, 1.0}})), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oAux.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_AUX_TN, 1.0}, {eRNX_AUX_TN, 9.0}})),
              eRNX_W_DATA_INVALID);
    EXPECT_TRUE(FilesOf(oAux.sDir).empty());
}

// ---- sensors and positions ----

TEST(MetReadBack, SensorsAndPositionsComeBackOrAreRefused)
{
    MetHost oHost;
    ASSERT_EQ(oHost.pIn->SetMarkerName("HOST"), eRNX_S_OK);
    ASSERT_EQ(oHost.pIn->SetObsTypes({eRNX_MET_PR, eRNX_MET_TD, eRNX_MET_HR}), eRNX_S_OK);
    for (const double dAccuracy : {-0.5, kInf, 100000.0})
        EXPECT_EQ(oHost.pIn->SetSensor({"BAD", "", dAccuracy, eRNX_MET_PR}), eRNX_W_DATA_INVALID) << dAccuracy;
    EXPECT_EQ(oHost.pIn->SetSensor({std::string(21, 'M'), "", 0.1, eRNX_MET_PR}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetSensor({"", std::string(21, 'T'), 0.1, eRNX_MET_PR}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetSensor({"ZERO", "", 0.0, eRNX_MET_PR}), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetSensor({"NOT GIVEN", "", kNaN, eRNX_MET_TD}), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetSensor({"WIDEST", "", 99999.9, eRNX_MET_HR}), eRNX_S_OK);
    for (const double dValue : {1e12, -1e10, kInf, -kInf})
        EXPECT_EQ(oHost.pIn->SetSensorPosition({1, dValue, 0.0, 0.0, 0.0, eRNX_MET_PR}), eRNX_W_DATA_INVALID)
            << dValue;
    EXPECT_EQ(oHost.pIn->SetSensorPosition({1, 0.0, 0.0, 0.0, 1e12, eRNX_MET_PR}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetSensorPosition({1, 999999999.1234, -99999999.1234, 3.5, 12.25, eRNX_MET_PR}),
              eRNX_S_OK);
    RNX_METAUXHEADER oHeader;
    oHeader.vObsTypes = {eRNX_MET_PR};
    oHeader.vSensors = {{"BAD", "", -0.5, eRNX_MET_PR}};
    EXPECT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    oHeader.vSensors.clear();
    oHeader.vSensorPositions = {{1, 1e12, 0.0, 0.0, 0.0, eRNX_MET_PR}};
    EXPECT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{eRNX_MET_PR, 1.0}})), eRNX_S_OK);
    oHost.ReadBack();
    EXPECT_TRUE(oHost.oReadListener.vMessages.empty());
    ASSERT_EQ(oHost.oRead.vSensors.size(), 3u);
    EXPECT_EQ(oHost.oRead.vSensors[0].sModel, "ZERO");
    EXPECT_EQ(oHost.oRead.vSensors[0].dAccuracy, 0.0);
    EXPECT_TRUE(std::isnan(oHost.oRead.vSensors[1].dAccuracy));
    EXPECT_EQ(oHost.oRead.vSensors[2].dAccuracy, 99999.9);
    ASSERT_EQ(oHost.oRead.vPositions.size(), 1u);
    const RNX_SENSORPOS& roPosition = oHost.oRead.vPositions[0];
    EXPECT_EQ(roPosition.dX, 999999999.1234);
    EXPECT_EQ(roPosition.dY, -99999999.1234);
    EXPECT_EQ(roPosition.dZ, 3.5);
    EXPECT_EQ(roPosition.dH, 12.25);
}

// Real files whose sensors give an accuracy of 0.0, read in place and copied through the writer.
TEST(MetReadBack, RealZeroAccuraciesComeBackAsZero)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data not found at " << KVORINEX_REAL_DATA_DIR;
    const std::string sPath = RealFilePath("met-211-abvi0010.rnx");
    mettest::CMetRecorder oSource;
    CRecordingListener oSourceListener;
    mettest::ReadFile(sPath, oSource, oSourceListener, 0);
    size_t uZeros = 0;
    for (const RNX_SENSOR& roSensor : oSource.vSensors)
        uZeros += roSensor.dAccuracy == 0.0 ? 1 : 0;
    ASSERT_GT(uZeros, 0u);
    MetHost oHost;
    mettest::CMetCopier oCopier(oHost.pIn);
    CRecordingListener oListener;
    mettest::ReadFile(sPath, oCopier, oListener, 0);
    EXPECT_TRUE(oCopier.vRefusals.empty());
    oHost.ReadBack();
    EXPECT_TRUE(oHost.oReadListener.vMessages.empty());
    size_t uZerosBack = 0;
    for (const RNX_SENSOR& roSensor : oHost.oRead.vSensors)
        uZerosBack += roSensor.dAccuracy == 0.0 ? 1 : 0;
    EXPECT_EQ(uZerosBack, uZeros);
}

// ---- years of the two-digit layout ----

struct YearCase {
    const char* pName;
    bool bAux;
    float fVersion;
    RNX_DATETIME oEpoch;
    uint16_t uYearBack;   // 0: refused
};

const YearCase kYearCases[] = {
    {"MetTwoDigits2079", false, 3.01f, Epoch(2079, 12, 31, 23, 59, 59.0), 2079},
    {"MetTwoDigits2080", false, 3.01f, Epoch(2080, 1, 1, 0, 0, 0.0), 0},
    {"MetTwoDigits2093", false, 2.11f, Epoch(2093, 6, 1, 0, 0, 0.0), 0},
    {"MetTwoDigits1979", false, 2.11f, Epoch(1979, 6, 1, 0, 0, 0.0), 0},
    {"MetTwoDigits1980", false, 2.11f, Epoch(1980, 1, 1, 0, 0, 0.0), 1980},
    {"MetCarryInto2080", false, 3.01f, Epoch(2079, 12, 31, 23, 59, 59.6), 0},
    {"MetFourDigits2093", false, 3.02f, Epoch(2093, 6, 1, 0, 0, 0.0), 2093},
    {"MetFourDigits2101", false, 3.02f, Epoch(2101, 6, 1, 0, 0, 0.0), 0},
    {"AuxTwoDigits2093", true, 2.20f, Epoch(2093, 6, 1, 0, 0, 0.0), 0},
    {"AuxFourDigits2093", true, 3.02f, Epoch(2093, 6, 1, 0, 0, 0.0), 2093},
};

class MetAuxYears : public ::testing::TestWithParam<YearCase> {};

template <class THost>
void CheckYear(THost& roHost, const YearCase& roCase, uint32_t uFileType, uint32_t uType)
{
    ASSERT_EQ(roHost.pIn->SetRinexVersionType(Version(roCase.fVersion, uFileType)), eRNX_S_OK);
    roHost.Header({uType});
    const eRNX_ERROR eResult = roHost.pIn->WriteRecord(Record(roCase.oEpoch, {{uType, 1.0}}));
    if (roCase.uYearBack == 0) {
        EXPECT_EQ(eResult, eRNX_W_DATA_INVALID);
        EXPECT_TRUE(FilesOf(roHost.sDir).empty());
        return;
    }
    EXPECT_EQ(eResult, eRNX_S_OK);
    roHost.ReadBack();
    EXPECT_TRUE(roHost.oReadListener.vMessages.empty());
    ASSERT_EQ(roHost.oRead.vRecords.size(), 1u);
    EXPECT_EQ(roHost.oRead.vRecords[0].oEpoch.uYear, roCase.uYearBack);
}

TEST_P(MetAuxYears, ComeBackOrAreRefused)
{
    const YearCase& roCase = GetParam();
    if (roCase.bAux) {
        AuxHost oHost;
        CheckYear(oHost, roCase, eRNX_FILETYPE_AUX, eRNX_AUX_TN);
    } else {
        MetHost oHost;
        CheckYear(oHost, roCase, eRNX_FILETYPE_MET, eRNX_MET_PR);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetAuxYears, ::testing::ValuesIn(kYearCases), CaseName());

// ---- versions the reader reads ----

struct VersionCase {
    const char* pName;
    bool bAux;
    float fVersion;
    uint32_t uFileType;   // 0: the writer's own
    eRNX_ERROR eResult;
};

const VersionCase kVersionCases[] = {
    {"Met200", false, 2.00f, 0, eRNX_S_OK},
    {"Met210", false, 2.10f, 0, eRNX_S_OK},
    {"Met211", false, 2.11f, 0, eRNX_S_OK},
    {"Met300", false, 3.00f, 0, eRNX_S_OK},
    {"Met304", false, 3.04f, 0, eRNX_S_OK},
    {"Met212", false, 2.12f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Met305", false, 3.05f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Met400", false, 4.00f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Met3045", false, 3.045f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Met105", false, 1.05f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"MetObservationType", false, 3.04f, eRNX_FILETYPE_OBS, eRNX_E_FILE_TYPE_NOT_SUPPORTED},
    {"Aux211", true, 2.11f, 0, eRNX_S_OK},
    {"Aux220", true, 2.20f, 0, eRNX_S_OK},
    {"Aux302", true, 3.02f, 0, eRNX_S_OK},
    {"Aux210", true, 2.10f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Aux305", true, 3.05f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"Aux400", true, 4.00f, 0, eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
    {"AuxMeteorologicalType", true, 3.02f, eRNX_FILETYPE_MET, eRNX_E_FILE_TYPE_NOT_SUPPORTED},
};

class MetAuxVersions : public ::testing::TestWithParam<VersionCase> {};

template <class THost>
void CheckVersion(THost& roHost, const VersionCase& roCase, uint32_t uFileType, uint32_t uType)
{
    // 3.02 first: a refused version keeps it.
    ASSERT_EQ(roHost.pIn->SetRinexVersionType(Version(3.02f, uFileType)), eRNX_S_OK);
    const RNX_RINEXVERSIONTYPE oGiven = Version(roCase.fVersion, roCase.uFileType);
    EXPECT_EQ(roHost.pIn->SetRinexVersionType(oGiven), roCase.eResult);
    RNX_METAUXHEADER oHeader;
    oHeader.oVersionType = oGiven;
    oHeader.vObsTypes = {uType};
    EXPECT_EQ(roHost.pIn->SetHeader(oHeader), roCase.eResult);
    roHost.Header({uType});
    // Auxiliary records below 2.20 are refused, and nothing is written for them, not even a header.
    const bool bRecord = !(roCase.bAux && roCase.eResult == eRNX_S_OK && roCase.fVersion < 2.2f);
    EXPECT_EQ(roHost.pIn->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{uType, 1.0}})),
              bRecord ? eRNX_S_OK : eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    if (!bRecord) {
        roHost.Close();
        EXPECT_TRUE(FilesOf(roHost.sDir).empty());
        return;
    }
    roHost.ReadBack();
    EXPECT_TRUE(roHost.oReadListener.vMessages.empty());
    ASSERT_EQ(roHost.oRead.vVersions.size(), 1u);
    const float fWanted = roCase.eResult == eRNX_S_OK ? roCase.fVersion : 3.02f;
    EXPECT_FLOAT_EQ(roHost.oRead.vVersions[0].fVersion, fWanted);
    EXPECT_EQ(roHost.oRead.vVersions[0].uFileType, uFileType);
    EXPECT_EQ(roHost.oRead.vRecords.size(), bRecord ? 1u : 0u);
}

TEST_P(MetAuxVersions, WrittenOnlyWhenRead)
{
    const VersionCase& roCase = GetParam();
    if (roCase.bAux) {
        AuxHost oHost;
        CheckVersion(oHost, roCase, eRNX_FILETYPE_AUX, eRNX_AUX_TN);
    } else {
        MetHost oHost;
        CheckVersion(oHost, roCase, eRNX_FILETYPE_MET, eRNX_MET_PR);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MetAuxVersions, ::testing::ValuesIn(kVersionCases), CaseName());

} // namespace

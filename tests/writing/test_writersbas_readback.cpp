// SBAS broadcast files as a host writes them and reads them back: what a writer call accepts
// comes back equal with no report; what the file cannot give back is refused and writes nothing.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "param_names.h"
#include "readback.h"
#include "sbas_test_support.h"

namespace {

using sbastest::Epoch;
using sbastest::FilesIn;
using sbastest::ReadRun;
using sbastest::Record;

// A writer input of the facade writing into a fresh directory through a recording input, which
// notes what the library's input accepted, and the reading of what it wrote.
struct Host {
    CRecordingListener oListener;
    IRnxWriter* pFacade = nullptr;
    IRnxWriterInputSbas* pInput = nullptr;
    readback::CExpectedSbas oExpected;
    std::unique_ptr<readback::CRecordingInputSbas> pRecording;
    IRnxWriterInputSbas* pIn = nullptr;   // the recording input: every call of a test goes through it
    std::string sDirectory;

    Host()
    {
        const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string sName = std::string("readback-") + pInfo->test_suite_name() + "-" + pInfo->name();
        for (char& c : sName)
            c = c == '/' ? '-' : c;
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        pFacade->CreateInputSbas(pInput);
        pRecording.reset(new readback::CRecordingInputSbas(*pInput, oExpected));
        pIn = pRecording.get();
        sDirectory = sbastest::FreshDirectory(sName);
        pIn->SetOutputDirectory(sDirectory);
        RNX_PGMRUNBYDATE oProgram;
        oProgram.sProgram = "KvoTest";
        oProgram.oDate = Epoch(2024, 1, 20, 10, 15, 0.0);
        oProgram.oDate.uTimeSystem = eRNX_TIME_UTC;
        EXPECT_EQ(pIn->SetPgmRunByDate(oProgram), eRNX_S_OK);
    }
    ~Host()
    {
        Close();
        ReleaseRnxWriter(pFacade);
    }
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;
    void Close()
    {
        pIn = nullptr;
        pRecording.reset();
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
    }
    // Closes the writer, compares the file it wrote with everything it accepted, and reads it.
    ReadRun ReadBack()
    {
        Close();
        std::vector<std::string> vPaths;
        for (const std::string& rsName : FilesIn(sDirectory))
            vPaths.push_back(sDirectory + "/" + rsName);
        EXPECT_EQ(vPaths.size(), 1u);
        if (vPaths.size() == 1) {
            EXPECT_EQ(readback::CompareSbas(vPaths[0], oExpected).sDifference, "");
        }
        return ReadRun(vPaths);
    }
};

// ---- RINEX VERSION / TYPE ----

TEST(SbasReadBack, VersionTypeKeepsTypeAndSystem)
{
    Host oHost;
    // Neither file type nor system given: B and S are written.
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(2.10f, 0, 0)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(2.10f, eRNX_FILETYPE_SBAS, eRNX_SYS_GPS)),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(2.10f, eRNX_FILETYPE_OBS, eRNX_SYS_SBAS)),
              eRNX_E_FILE_TYPE_NOT_SUPPORTED);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2)), eRNX_S_OK);
    // After the first record: an observation file type would rewrite the line as another file's.
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(2.10f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS)),
              eRNX_E_FILE_TYPE_NOT_SUPPORTED);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(2.10f, eRNX_FILETYPE_SBAS, 0)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(121, Epoch(2024, 1, 20, 10, 0, 1.0), 2, 2)), eRNX_S_OK);
    const ReadRun oRead = oHost.ReadBack();
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_TRUE(oRead.oListener.vErrors.empty());
    ASSERT_EQ(oRead.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oRead.oOutput.vVersionTypes[0].fVersion, 2.10f);
    EXPECT_EQ(oRead.oOutput.vVersionTypes[0].uFileType, uint32_t(eRNX_FILETYPE_SBAS));
    EXPECT_EQ(oRead.oOutput.vVersionTypes[0].uSatSystem, uint32_t(eRNX_SYS_SBAS));
    EXPECT_EQ(oRead.oOutput.vRecords.size(), 2u);
}

struct VersionCase {
    const char* pName;
    float fVersion;
};

const VersionCase kRefusedVersions[] = {
    {"V200", 2.00f}, {"V211", 2.11f}, {"V212", 2.12f}, {"V301", 3.01f},
    {"V304", 3.04f}, {"V305", 3.05f}, {"V400", 4.00f}, {"Huge", 1234567.0f},
};

class SbasVersions : public ::testing::TestWithParam<VersionCase> {};

TEST_P(SbasVersions, NotReadIsRefusedAndTheVersionKept)
{
    Host oHost;
    const float fVersion = GetParam().fVersion;
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(fVersion, eRNX_FILETYPE_SBAS, eRNX_SYS_SBAS)),
              eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    RNX_SBASHEADER oHeader;
    oHeader.oVersionType = VersionType(fVersion, eRNX_FILETYPE_SBAS, eRNX_SYS_SBAS);
    EXPECT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2)), eRNX_S_OK);
    // After the header as well: the line in the file stays.
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(fVersion, eRNX_FILETYPE_SBAS, eRNX_SYS_SBAS)),
              eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    const ReadRun oRead = oHost.ReadBack();
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oRead.oOutput.vVersionTypes[0].fVersion, 2.10f);
    EXPECT_EQ(oRead.oOutput.vRecords.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SbasVersions, ::testing::ValuesIn(kRefusedVersions), CaseName());

// ---- records ----

struct RecordCase {
    const char* pName;
    RNX_SBASRECORD oRecord;
};

RNX_SBASRECORD WithType(RNX_SBASRECORD oRecord, uint8_t uType)
{
    oRecord.uMessageType = uType;
    return oRecord;
}

RNX_SBASRECORD WithLength(RNX_SBASRECORD oRecord, uint8_t uLength)
{
    oRecord.uMessageLength = uLength;
    return oRecord;
}

const RNX_DATETIME kEpoch = Epoch(2024, 1, 20, 10, 0, 0.0);

const RecordCase kRefusedRecords[] = {
    {"BandNone", Record(120, kEpoch, 2, 2, eRNX_SBASBAND_NONE, eRNX_SBASSOURCE_SBA)},
    {"SourceNone", Record(120, kEpoch, 2, 2, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_NONE)},
    {"BandOutsideTheTable", Record(120, kEpoch, 2, 2, 3, eRNX_SBASSOURCE_SBA)},
    {"SourceOutsideTheTable", Record(120, kEpoch, 2, 2, eRNX_SBASBAND_L1, 5)},
    {"Type64", WithType(Record(120, kEpoch, 2, 0), 64)},
    {"Type99", WithType(Record(120, kEpoch, 2, 0), 99)},
    {"TypeNotInTheBytes", WithType(Record(120, kEpoch, 2, 2), 3)},
    {"LengthNotTheBytes", WithLength(Record(120, kEpoch, 2, 2), 3)},
    {"Year2080", Record(120, Epoch(2080, 1, 1, 0, 0, 0.0), 2, 2)},
    {"Year1979", Record(120, Epoch(1979, 12, 31, 0, 0, 0.0), 2, 2)},
    {"CarryInto2080", Record(120, Epoch(2079, 12, 31, 23, 59, 59.96), 2, 2)},
};

class SbasRecords : public ::testing::TestWithParam<RecordCase> {};

TEST_P(SbasRecords, NotGivenBackIsRefusedBeforeAnything)
{
    Host oHost;
    EXPECT_EQ(oHost.pIn->WriteRecord(GetParam().oRecord), eRNX_W_DATA_INVALID);
    EXPECT_TRUE(FilesIn(oHost.sDirectory).empty());
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(120, kEpoch, 2, 2)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(GetParam().oRecord), eRNX_W_DATA_INVALID);
    const ReadRun oRead = oHost.ReadBack();
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vRecords.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, SbasRecords, ::testing::ValuesIn(kRefusedRecords), CaseName());

TEST(SbasReadBack, RecordsAtTheEdgesComeBackExact)
{
    const std::vector<RNX_SBASRECORD> vRecords = {
        Record(120, Epoch(1980, 1, 1, 0, 0, 0.0), 0, 0, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 0),
        // One byte: no second byte to carry the type.
        WithType(Record(158, Epoch(2079, 12, 31, 23, 59, 59.9), 0, 1, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_000, 255),
                 63),
        Record(133, Epoch(2024, 6, 1, 12, 0, 0.04), 63, 250, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_CDG, 7),
    };
    Host oHost;
    oHost.pIn->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    for (const RNX_SBASRECORD& roRecord : vRecords)
        EXPECT_EQ(oHost.pIn->WriteRecord(roRecord), eRNX_S_OK);
    const ReadRun oRead = oHost.ReadBack();
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vRecords.size(), vRecords.size());
    for (size_t u = 0; u < vRecords.size(); ++u) {
        SCOPED_TRACE(u);
        const RNX_SBASRECORD& roBack = oRead.oOutput.vRecords[u];
        RNX_DATETIME oTenth = vRecords[u].oEpoch;
        oTenth.dSeconds = u == 2 ? 0.0 : oTenth.dSeconds;
        EXPECT_TRUE(sbastest::SameEpoch(roBack.oEpoch, oTenth));
        EXPECT_EQ(roBack.uSatelliteNumber, vRecords[u].uSatelliteNumber);
        EXPECT_EQ(roBack.uBand, vRecords[u].uBand);
        EXPECT_EQ(roBack.uSource, vRecords[u].uSource);
        EXPECT_EQ(roBack.uReceiverChannel, vRecords[u].uReceiverChannel);
        EXPECT_EQ(roBack.uMessageType, vRecords[u].uMessageType);
        EXPECT_EQ(roBack.uMessageLength, vRecords[u].uMessageLength);
        EXPECT_EQ(roBack.vMessage, vRecords[u].vMessage);
    }
}

// ---- comments and receivers after the header ----

TEST(SbasReadBack, BodyCommentsAndReceiversReadWithoutReport)
{
    Host oHost;
    // Texts the line would cut are refused.
    EXPECT_EQ(oHost.pIn->SetRecIndexTypeVers({1, std::string(21, 'T'), "1"}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetRecIndexTypeVers({1, "T", std::string(21, 'V')}), eRNX_W_DATA_INVALID);
    RNX_SBASHEADER oHeader;
    oHeader.vReceivers = {{1, std::string(21, 'T'), "1"}};
    EXPECT_EQ(oHost.pIn->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.08.10"}), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->AddComment("right after the header"), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(120, kEpoch, 2, 20)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->AddComment("between records"), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetRecIndexTypeVers({2, "SEPT POLARX5", "5.5.0"}), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteRecord(Record(121, kEpoch, 2, 0)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->AddComment("after the last record"), eRNX_S_OK);
    const ReadRun oRead = oHost.ReadBack();
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vComments,
              (std::vector<std::string>{"right after the header", "between records", "after the last record"}));
    ASSERT_EQ(oRead.oOutput.vReceivers.size(), 2u);
    EXPECT_EQ(oRead.oOutput.vReceivers[1].uReceiverIndex, 2u);
    EXPECT_EQ(oRead.oOutput.vReceivers[1].sReceiverType, "SEPT POLARX5");
    ASSERT_EQ(oRead.oOutput.vRecords.size(), 2u);
    EXPECT_EQ(oRead.oOutput.vRecords[0].vMessage.size(), 20u);
}

} // namespace

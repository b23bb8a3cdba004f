// SBAS broadcast records written by the writer and read back: every fixture is copied through the
// copier of the examples, whose writer input notes what it accepted, and host-built records are
// written by hand; the read-back comparison (tests/support/readback.h, where the rules of "equal"
// live) finds the written file equal to what was accepted: epoch to the tenth, satellite, band,
// source, receiver channel, type and bytes. No real SBAS broadcast file exists; the fixtures stand
// for them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "readback.h"
#include "sbas_copier.h"
#include "sbas_test_support.h"

namespace {

using sbastest::Epoch;
using sbastest::Record;

const std::string kData = KVORINEX_TEST_DATA_DIR;

// Writes with a fresh writer input, through a recording input, into one named file of a fresh
// directory; returns its path.
template <typename Fill>
std::string WriteFile(const std::string& rsTest, readback::CExpectedSbas& roExpected, Fill&& fFill)
{
    CRecordingListener oListener;
    IRnxWriter* pFacade = nullptr;
    GetNewRnxWriter(pFacade);
    pFacade->SetErrorListener(&oListener);
    IRnxWriterInputSbas* pInput = nullptr;
    pFacade->CreateInputSbas(pInput);
    const std::string sDirectory = sbastest::FreshDirectory("roundtrip-" + rsTest);
    pInput->SetOutputDirectory(sDirectory);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->OpenFile("copy.rnx");
    {
        readback::CRecordingInputSbas oRecording(*pInput, roExpected);
        fFill(static_cast<IRnxWriterInputSbas&>(oRecording));
    }
    pInput->Release();
    ReleaseRnxWriter(pFacade);
    EXPECT_TRUE(oListener.vErrors.empty());
    EXPECT_TRUE(oListener.vMessages.empty());
    return sDirectory + "/copy.rnx";
}

} // namespace

TEST(RoundTripSbas, EveryFixture)
{
    const char* const apFixtures[] = {"sbas-records.rnx", "sbas-faults.rnx"};
    for (const char* pFixture : apFixtures) {
        SCOPED_TRACE(pFixture);
        readback::CExpectedSbas oExpected;
        std::vector<CopyRefusal> vRefusals;
        size_t uReadReports = 0;
        const std::string sCopy = WriteFile(pFixture, oExpected, [&](IRnxWriterInputSbas& roInput) {
            CSbasCopier oCopier(roInput);
            CRecordingListener oReports;
            readback::ReadFile(kData + "/" + pFixture, readback::kDefaultReaderOptions, 0, oReports,
                               [&](IRnxReader& r) { r.SetOutputSbas(&oCopier); });
            vRefusals = oCopier.vRefusals;
            uReadReports = oReports.vReports.size();
        });
        // A record the read delivered with a report (a message type that disagrees with its message,
        // a band outside the table) is one the writer refuses (106); any other refusal is a fault.
        size_t uValueRefusals = 0;
        for (const CopyRefusal& roRefusal : vRefusals) {
            if (roRefusal.eCode == eRNX_W_DATA_INVALID && uValueRefusals < uReadReports)
                ++uValueRefusals;
            else
                ADD_FAILURE() << roRefusal.sCall << " refused " << roRefusal.sWhat << ": " << roRefusal.eCode;
        }
        EXPECT_FALSE(oExpected.vRecords.empty()) << "no record reached the copy";
        const readback::Result oResult = readback::CompareSbas(sCopy, oExpected);
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    }
}

TEST(RoundTripSbas, HostRecordsWithTheDefaultHeader)
{
    const std::vector<RNX_SBASRECORD> vRecords = {
        Record(120, Epoch(2024, 12, 31, 12, 0, 1.0), 2, 32, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 4),
        Record(158, Epoch(2024, 12, 31, 12, 30, 59.97), 9, 18, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_000, 17),
        Record(133, Epoch(2024, 12, 31, 12, 31, 30.04), 0, 1, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SNT, 0),
        Record(121, Epoch(2024, 12, 31, 23, 59, 59.96), 63, 250 / 8 + 1, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_CDG, 255),
    };
    readback::CExpectedSbas oExpected;
    const std::string sCopy = WriteFile("host", oExpected, [&](IRnxWriterInputSbas& roInput) {
        EXPECT_EQ(roInput.SetRecIndexTypeVers({0, "RECEIVER ZERO", "1"}), eRNX_S_OK);
        EXPECT_EQ(roInput.AddComment("a comment in the header"), eRNX_S_OK);
        for (const RNX_SBASRECORD& roRecord : vRecords)
            EXPECT_EQ(roInput.WriteRecord(roRecord), eRNX_S_OK);
    });
    ASSERT_EQ(oExpected.vRecords.size(), vRecords.size());
    const readback::Result oResult = readback::CompareSbas(sCopy, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;

    // The comparison names what is not in the file.
    readback::CExpectedSbas oByte = oExpected;
    oByte.vRecords[1].vMessage[5] ^= 1;
    EXPECT_EQ(readback::CompareSbas(sCopy, oByte).sDifference,
              "record of S58 2024-12-31 12:31:00.0: byte 6 written 52 read 53");
    readback::CExpectedSbas oEpoch = oExpected;
    oEpoch.vRecords[3].oEpoch.dSeconds = 59.84;
    EXPECT_EQ(readback::CompareSbas(sCopy, oEpoch).sDifference,
              "record of S21 2024-12-31 23:59:59.8 missing (read record of S21 2025-01-01 00:00:00.0 in its place)");
}

TEST(RoundTripSbas, HostCommentsAfterTheHeader)
{
    readback::CExpectedSbas oExpected;
    const std::string sCopy = WriteFile("host-in-body", oExpected, [&](IRnxWriterInputSbas& roInput) {
        EXPECT_EQ(roInput.WriteRecord(Record(120, Epoch(2024, 12, 31, 12, 0, 1.0), 2, 32)), eRNX_S_OK);
        EXPECT_EQ(roInput.AddComment("comment in the body"), eRNX_S_OK);
        EXPECT_EQ(roInput.SetRecIndexTypeVers({1, "RECEIVER ONE", "2"}), eRNX_S_OK);
        EXPECT_EQ(roInput.WriteRecord(Record(122, Epoch(2024, 12, 31, 12, 0, 2.0), 3, 32)), eRNX_S_OK);
    });
    const readback::Result oResult = readback::CompareSbas(sCopy, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

TEST(RoundTripSbas, HostRecordOfBlankBandAndSource)
{
    readback::CExpectedSbas oExpected;
    const std::string sCopy = WriteFile("host-blank", oExpected, [&](IRnxWriterInputSbas& roInput) {
        // A writer that cannot write them refuses them and writes nothing, or they come back.
        roInput.WriteRecord(
            Record(133, Epoch(2024, 12, 31, 12, 31, 30.04), 0, 1, eRNX_SBASBAND_NONE, eRNX_SBASSOURCE_NONE, 0));
        EXPECT_EQ(roInput.WriteRecord(Record(122, Epoch(2024, 12, 31, 12, 31, 31.0), 3, 32)), eRNX_S_OK);
    });
    const readback::Result oResult = readback::CompareSbas(sCopy, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// SBAS broadcast records written by the writer and read back by the reader: every fixture and
// host-built records come back with their epoch (to the tenth), satellite, band, source, receiver
// channel, type and bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "sbas_test_support.h"

namespace {

using sbastest::Epoch;
using sbastest::ReadRun;
using sbastest::Record;

const std::string kData = KVORINEX_TEST_DATA_DIR;

// Replays what a reader delivered into a writer input, in the order it came. Records the writer
// refuses go to pRefused (with their result) when it is given; otherwise every call must give 0.
void Replay(const sbastest::COutput& roRead, IRnxWriterInputSbas& roInput,
            std::vector<std::pair<size_t, eRNX_ERROR>>* pRefused = nullptr)
{
    size_t uVersion = 0, uProgram = 0, uComment = 0, uReceiver = 0, uRecord = 0;
    for (const std::string& rsCall : roRead.vLog) {
        eRNX_ERROR eResult = eRNX_S_OK;
        if (rsCall == "version")
            eResult = roInput.SetRinexVersionType(roRead.vVersionTypes.at(uVersion++));
        else if (rsCall == "program")
            eResult = roInput.SetPgmRunByDate(roRead.vPrograms.at(uProgram++));
        else if (rsCall == "comment")
            eResult = roInput.AddComment(roRead.vComments.at(uComment++));
        else if (rsCall.rfind("receiver", 0) == 0)
            eResult = roInput.SetRecIndexTypeVers(roRead.vReceivers.at(uReceiver++));
        else if (rsCall == "record") {
            eResult = roInput.WriteRecord(roRead.vRecords.at(uRecord++));
            if (pRefused != nullptr && eResult != eRNX_S_OK) {
                pRefused->emplace_back(uRecord - 1, eResult);
                continue;
            }
        }
        EXPECT_EQ(eResult, eRNX_S_OK) << rsCall;
    }
}

// Writes with a fresh writer input into one named file of a fresh directory; returns its path.
template <typename Fill>
std::string WriteFile(const std::string& rsTest, Fill&& fFill, std::vector<std::pair<eRNX_ERROR, std::string>>* pErrors)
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
    fFill(*pInput);
    pInput->Release();
    ReleaseRnxWriter(pFacade);
    if (pErrors != nullptr)
        *pErrors = oListener.vErrors;
    EXPECT_TRUE(oListener.vMessages.empty());
    return sDirectory + "/copy.rnx";
}

// The epoch as the record's tenths of a second carry it.
RNX_DATETIME ToTenth(RNX_DATETIME oEpoch)
{
    oEpoch.dSeconds = std::floor(oEpoch.dSeconds * 10.0 + 0.5) / 10.0;
    return oEpoch;
}

void ExpectSameRecords(const std::vector<RNX_SBASRECORD>& rvBack, const std::vector<RNX_SBASRECORD>& rvWanted)
{
    ASSERT_EQ(rvBack.size(), rvWanted.size());
    for (size_t u = 0; u < rvBack.size(); ++u) {
        SCOPED_TRACE(u);
        const RNX_SBASRECORD& b = rvBack[u];
        const RNX_SBASRECORD& w = rvWanted[u];
        EXPECT_EQ(b.uSatelliteNumber, w.uSatelliteNumber);
        EXPECT_TRUE(sbastest::SameEpoch(b.oEpoch, w.oEpoch));
        EXPECT_EQ(b.uBand, w.uBand);
        EXPECT_EQ(b.uSource, w.uSource);
        EXPECT_EQ(b.uReceiverChannel, w.uReceiverChannel);
        EXPECT_EQ(b.uMessageType, w.uMessageType);
        EXPECT_EQ(b.vMessage, w.vMessage);
        EXPECT_EQ(b.uMessageLength, b.vMessage.size());
    }
}

TEST(RoundTripSbas, EveryFixture)
{
    // Records the reader delivered with a report (bytes missing, a type the bytes do not carry, a
    // byte that did not read) are refused by the writer: they would not come back as delivered.
    const struct {
        const char* pFixture;
        std::vector<std::pair<size_t, eRNX_ERROR>> vRefused;
    } aFixtures[] = {
        {"sbas-records.rnx", {}},
        {"sbas-faults.rnx", {{1, eRNX_W_DATA_INVALID}, {3, eRNX_W_DATA_INVALID}, {5, eRNX_W_DATA_INVALID}}},
    };
    for (const auto& roFixture : aFixtures) {
        const char* pFixture = roFixture.pFixture;
        SCOPED_TRACE(pFixture);
        ReadRun rFirst({kData + "/" + pFixture});
        ASSERT_FALSE(rFirst.oOutput.vRecords.empty());
        std::vector<std::pair<size_t, eRNX_ERROR>> vRefused;
        const std::string sCopy = WriteFile(
            pFixture, [&](IRnxWriterInputSbas& roInput) { Replay(rFirst.oOutput, roInput, &vRefused); }, nullptr);
        EXPECT_EQ(vRefused, roFixture.vRefused);
        std::vector<RNX_SBASRECORD> vWritten;
        for (size_t u = 0; u < rFirst.oOutput.vRecords.size(); ++u) {
            if (std::none_of(vRefused.begin(), vRefused.end(), [&](const auto& ro) { return ro.first == u; }))
                vWritten.push_back(rFirst.oOutput.vRecords[u]);
        }
        ReadRun rBack({sCopy});
        EXPECT_TRUE(rBack.oListener.vMessages.empty());
        ExpectSameRecords(rBack.oOutput.vRecords, vWritten);
        EXPECT_EQ(rBack.oOutput.vComments, rFirst.oOutput.vComments);
        ASSERT_EQ(rBack.oOutput.vReceivers.size(), rFirst.oOutput.vReceivers.size());
        for (size_t u = 0; u < rBack.oOutput.vReceivers.size(); ++u) {
            EXPECT_EQ(rBack.oOutput.vReceivers[u].uReceiverIndex, rFirst.oOutput.vReceivers[u].uReceiverIndex);
            EXPECT_EQ(rBack.oOutput.vReceivers[u].sReceiverType, rFirst.oOutput.vReceivers[u].sReceiverType);
            EXPECT_EQ(rBack.oOutput.vReceivers[u].sReceiverVersion, rFirst.oOutput.vReceivers[u].sReceiverVersion);
        }
        EXPECT_EQ(rBack.oOutput.vVersionTypes.size(), 1u);
        EXPECT_EQ(rBack.oOutput.vPrograms.at(0).sProgram, rFirst.oOutput.vPrograms.at(0).sProgram);
    }
}

TEST(RoundTripSbas, HostRecordsWithTheDefaultHeader)
{
    const std::vector<RNX_SBASRECORD> vRecords = {
        Record(120, Epoch(2024, 12, 31, 12, 0, 1.0), 2, 32, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 4),
        Record(158, Epoch(2024, 12, 31, 12, 30, 59.97), 9, 18, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_000, 17),
        Record(133, Epoch(2024, 12, 31, 12, 31, 30.04), 0, 0, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_SNT, 0),
        Record(121, Epoch(2024, 12, 31, 23, 59, 59.96), 63, 250 / 8 + 1, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_CDG, 255),
    };
    std::vector<std::pair<eRNX_ERROR, std::string>> vErrors;
    const std::string sCopy = WriteFile(
        "host",
        [&](IRnxWriterInputSbas& roInput) {
            roInput.SetRecIndexTypeVers({0, "RECEIVER ZERO", "1"});
            for (const RNX_SBASRECORD& roRecord : vRecords)
                EXPECT_EQ(roInput.WriteRecord(roRecord), eRNX_S_OK);
            roInput.AddComment("comment in the body");
            roInput.AddComment("and a second one");
        },
        &vErrors);
    EXPECT_TRUE(vErrors.empty());
    ReadRun rBack({sCopy});
    EXPECT_EQ(rBack.eResult, eRNX_S_OK);
    std::vector<RNX_SBASRECORD> vWanted = vRecords;
    vWanted[1].oEpoch = Epoch(2024, 12, 31, 12, 31, 0.0);
    vWanted[2].oEpoch = Epoch(2024, 12, 31, 12, 31, 30.0);
    vWanted[3].oEpoch = Epoch(2025, 1, 1, 0, 0, 0.0);
    vWanted[0].oEpoch = ToTenth(vWanted[0].oEpoch);
    ExpectSameRecords(rBack.oOutput.vRecords, vWanted);
    // The comments after the records are header lines again, read without a report.
    EXPECT_TRUE(rBack.oListener.vMessages.empty());
    EXPECT_EQ(rBack.oOutput.vComments, (std::vector<std::string>{"comment in the body", "and a second one"}));
    ASSERT_EQ(rBack.oOutput.vVersionTypes.size(), 1u);
    EXPECT_EQ(rBack.oOutput.vVersionTypes[0].uSatSystem, uint32_t(eRNX_SYS_SBAS));
    ASSERT_EQ(rBack.oOutput.vReceivers.size(), 1u);
    EXPECT_EQ(rBack.oOutput.vReceivers[0].sReceiverType, "RECEIVER ZERO");
    EXPECT_EQ(rBack.oOutput.vLog.back(), "state 4");
}

} // namespace

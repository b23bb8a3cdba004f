// SBAS broadcast files read through the public reader: header items, message records, faulty
// lines, the time window, silent, scan-only and in-memory header modes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "sbas_test_support.h"

namespace {

using sbastest::Epoch;
using sbastest::ReadRun;

const std::string kData = KVORINEX_TEST_DATA_DIR;
const std::string kRecords = kData + "/sbas-records.rnx";
const std::string kFaults = kData + "/sbas-faults.rnx";

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> aFirst, uint8_t uFrom, size_t uCount)
{
    std::vector<uint8_t> v(aFirst);
    for (size_t u = 0; u < uCount; ++u)
        v.push_back(static_cast<uint8_t>(uFrom + u));
    return v;
}

struct ExpectedRecord {
    uint16_t uSatellite;
    RNX_DATETIME oEpoch;
    uint32_t uBand, uSource;
    uint8_t uLength, uChannel, uType;
    std::vector<uint8_t> vMessage;
};

void ExpectRecords(const std::vector<RNX_SBASRECORD>& rvGot, const std::vector<ExpectedRecord>& rvWanted)
{
    ASSERT_EQ(rvGot.size(), rvWanted.size());
    for (size_t u = 0; u < rvGot.size(); ++u) {
        SCOPED_TRACE(u);
        const RNX_SBASRECORD& g = rvGot[u];
        const ExpectedRecord& w = rvWanted[u];
        EXPECT_EQ(g.uSatelliteNumber, w.uSatellite);
        EXPECT_EQ(g.oEpoch.uTimeSystem, uint32_t(eRNX_TIME_GPS));
        EXPECT_TRUE(sbastest::SameEpoch(g.oEpoch, w.oEpoch));
        EXPECT_EQ(g.uBand, w.uBand);
        EXPECT_EQ(g.uSource, w.uSource);
        EXPECT_EQ(g.uMessageLength, w.uLength);
        EXPECT_EQ(g.uReceiverChannel, w.uChannel);
        EXPECT_EQ(g.uMessageType, w.uType);
        EXPECT_EQ(g.vMessage, w.vMessage);
    }
}

const std::vector<ExpectedRecord>& RecordsOfFixture()
{
    static const std::vector<ExpectedRecord> v = {
        {122, Epoch(2024, 1, 20, 10, 15, 12.0), eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 32, 5, 2,
         Bytes({0x53, 0x09}, 0x10, 30)},
        {126, Epoch(2024, 1, 20, 10, 15, 13.0), eRNX_SBASBAND_L5, eRNX_SBASSOURCE_SNT, 18, 7, 9,
         Bytes({0x9A, 0x24}, 0xA0, 16)},
        {124, Epoch(2024, 1, 20, 10, 16, 14.5), eRNX_SBASBAND_L1, eRNX_SBASSOURCE_CDG, 0, 12, 0, {}},
        // Blank band and source.
        {138, Epoch(2024, 1, 20, 10, 17, 59.9), eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 32, 1, 63,
         Bytes({0xC6, 0xFC}, 0x40, 30)},
    };
    return v;
}

TEST(ReaderSbas, RecordsOfTheFixture)
{
    ReadRun r({kRecords});
    EXPECT_EQ(r.eResult, eRNX_S_OK);
    EXPECT_TRUE(r.oListener.vErrors.empty());
    // The in-body record's event line is no record line; the header lines after it are read as such.
    EXPECT_EQ(r.oListener.LineReports(), (std::vector<LineReport>{{103, 12, 41}}));
    ExpectRecords(r.oOutput.vRecords, RecordsOfFixture());

    const std::vector<std::string> vLog = {
        "source " + kRecords, "state 1", "version", "program", "comment", "receiver 1", "receiver 2",
        "state 2", "record", "record", "state 1", "comment", "receiver 1", "state 2", "record", "record",
        "state 4"};
    EXPECT_EQ(r.oOutput.vLog, vLog);
    ASSERT_EQ(r.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(r.oOutput.vVersionTypes[0].fVersion, 2.10f);
    EXPECT_EQ(r.oOutput.vVersionTypes[0].uFileType, uint32_t(eRNX_FILETYPE_SBAS));
    EXPECT_EQ(r.oOutput.vVersionTypes[0].uSatSystem, uint32_t(eRNX_SYS_SBAS));
    ASSERT_EQ(r.oOutput.vPrograms.size(), 1u);
    EXPECT_EQ(r.oOutput.vPrograms[0].sProgram, "KvoTest");
    EXPECT_EQ(r.oOutput.vPrograms[0].oDate.uTimeSystem, uint32_t(eRNX_TIME_GPS));   // LCL read as GPS
    EXPECT_EQ(r.oOutput.vComments, (std::vector<std::string>{"hand-made SBAS broadcast fixture",
                                                              "receiver 1 restarted"}));
    ASSERT_EQ(r.oOutput.vReceivers.size(), 3u);
    EXPECT_EQ(r.oOutput.vReceivers[0].sReceiverType, "NOVATEL OEM7");
    EXPECT_EQ(r.oOutput.vReceivers[0].sReceiverVersion, "7.08.10");
    EXPECT_EQ(r.oOutput.vReceivers[1].sReceiverType, "SEPT POLARX5");
    // A repeated index is delivered again without the in-memory header.
    EXPECT_EQ(r.oOutput.vReceivers[2].uReceiverIndex, 1);
    EXPECT_EQ(r.oOutput.vReceivers[2].sReceiverVersion, "7.09.00");
}

TEST(ReaderSbas, InMemoryHeader)
{
    struct Case {
        const char* pName;
        uint32_t uOptions2;
        std::vector<std::string> vLog;
    } aCases[] = {
        {"dom", 0,
         {"source " + kRecords, "state 1", "version", "program", "comment", "receiver 1", "receiver 2", "state 2",
          "first record header", "state 1", "comment", "state 2", "state 4", "header"}},
        {"dom_scan_only", eRNX_RO2_SCAN_ONLY,
         {"source " + kRecords, "state 1", "version", "program", "comment", "receiver 1", "receiver 2", "state 2",
          "header", "state 1", "comment", "state 2", "state 4", "header"}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        ReadRun r({kRecords}, eRNX_RO_DOM, c.uOptions2);
        EXPECT_EQ(r.oOutput.vLog, c.vLog);
        EXPECT_TRUE(r.oOutput.vRecords.empty());
        // The repeated receiver index is refused: the header keeps the first entry.
        EXPECT_EQ(r.oListener.LineReports(), (std::vector<LineReport>{{103, 12, 41}, {101, 14, 40}}));
        const RNX_SBASHEADER& h = r.oOutput.vHeaders.back();
        EXPECT_EQ(h.sSourceName, kRecords);
        EXPECT_EQ(h.oVersionType.uFileType, uint32_t(eRNX_FILETYPE_SBAS));
        EXPECT_EQ(h.oProgram.sRunBy, "Tester");
        EXPECT_EQ(h.vComments.size(), 2u);
        ASSERT_EQ(h.vReceivers.size(), 2u);
        EXPECT_EQ(h.vReceivers[0].sReceiverVersion, "7.08.10");
        EXPECT_TRUE(sbastest::SameEpoch(h.oFirstEpoch, Epoch(2024, 1, 20, 10, 15, 12.0)));
        EXPECT_TRUE(sbastest::SameEpoch(h.oLastEpoch, Epoch(2024, 1, 20, 10, 17, 59.9)));
        EXPECT_EQ(h.uNrOfRecords, 4u);
        // The first header call comes with the header read so far: the first epoch, the record not
        // yet counted.
        const RNX_SBASHEADER& f = c.uOptions2 == 0 ? r.oOutput.vFirstRecordHeaders.at(0) : r.oOutput.vHeaders.at(0);
        EXPECT_EQ(f.uNrOfRecords, 0u);
        EXPECT_EQ(f.vComments.size(), 1u);
        EXPECT_TRUE(sbastest::SameEpoch(f.oFirstEpoch, Epoch(2024, 1, 20, 10, 15, 12.0)));
        EXPECT_FALSE(f.oLastEpoch.IsValid());
    }
}

TEST(ReaderSbas, FaultyLines)
{
    ReadRun r({kFaults});
    const std::vector<LineReport> vMessages = {
        {103, 4, 41},    // first line shorter than 45 characters
        {103, 5, 41},    // its message line, read as a line of its own
        {105, 8, 41},    // 20 bytes announced, 18 on the one message line
        {106, 13, 41},   // type 5 on a message whose second byte says 2
        {103, 15, 41},   // a blank pair where a byte is due
        {103, 17, 41},   // a pair that is not hexadecimal
        {107, 18, 41},   // satellite 20 lies outside 120-158; its message line goes with it
    };
    EXPECT_EQ(r.oListener.LineReports(), vMessages);
    const RNX_DATETIME oBase = Epoch(2024, 1, 20, 11, 0, 0.0);
    auto At = [&](double dSeconds) {
        RNX_DATETIME o = oBase;
        o.dSeconds = dSeconds;
        return o;
    };
    const std::vector<ExpectedRecord> vWanted = {
        {120, At(2.0), 1, 1, 2, 3, 2, {0x53, 0x09}},
        {120, At(3.0), 1, 1, 20, 3, 2, Bytes({0x53, 0x09}, 0x10, 16)},
        {120, At(4.0), 1, 1, 2, 3, 2, {0x53, 0x09}},
        {120, At(5.0), 1, 1, 2, 3, 5, {0x53, 0x09}},
        // A byte that cannot be read is 0; the next byte keeps its own columns.
        {120, At(6.0), 1, 1, 3, 3, 2, {0x53, 0x09, 0x00}},
        {120, At(7.0), 1, 1, 3, 3, 2, {0x53, 0x00, 0x01}},
        {120, At(9.0), 1, 1, 2, 3, 2, {0x53, 0x09}},
    };
    ExpectRecords(r.oOutput.vRecords, vWanted);
}

TEST(ReaderSbas, ScanOnlyEndsAtEveryKindOfRecordEnd)
{
    // Short lines, short records and the end of the source: the scan always comes to an end.
    struct Case {
        const char* pName;
        std::string sPath;
        std::vector<LineReport> vMessages;
    } aCases[] = {
        {"records", kRecords, {{103, 12, 41}}},
        {"faults", kFaults, {{103, 4, 41}, {103, 5, 41}, {105, 8, 41}, {107, 18, 41}}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        ReadRun r({c.sPath}, 0, eRNX_RO2_SCAN_ONLY);
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
        EXPECT_TRUE(r.oOutput.vRecords.empty());
        EXPECT_EQ(r.oOutput.vStates.back(), uint32_t(eRNX_SECTION_END));
    }
}

TEST(ReaderSbas, TimeWindow)
{
    struct Case {
        const char* pName;
        RNX_DATETIME oFirst, oLast;
        std::vector<uint16_t> vSatellites;
        bool bReachedLastRecord;
    } aCases[] = {
        // The record before the start is skipped with its message lines.
        {"start", Epoch(2024, 1, 20, 10, 15, 13.0), RNX_DATETIME(), {126, 124, 138}, true},
        // The record after the end ends the source.
        {"end", RNX_DATETIME(), Epoch(2024, 1, 20, 10, 16, 30.0), {122, 126, 124}, false},
        {"both", Epoch(2024, 1, 20, 10, 15, 12.5), Epoch(2024, 1, 20, 10, 15, 13.0), {126}, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        ReadRun r({kRecords}, 0, 0, c.oFirst, c.oLast);
        std::vector<uint16_t> vSatellites;
        for (const RNX_SBASRECORD& roRecord : r.oOutput.vRecords)
            vSatellites.push_back(roRecord.uSatelliteNumber);
        EXPECT_EQ(vSatellites, c.vSatellites);
        EXPECT_EQ(r.oListener.LineReports(), (std::vector<LineReport>{{103, 12, 41}}));
        EXPECT_EQ(r.oOutput.vStates.back(), uint32_t(eRNX_SECTION_END));
    }
}

TEST(ReaderSbas, SilentAndSkippedComments)
{
    ReadRun rSilent({kRecords}, eRNX_RO_SILENT);
    EXPECT_EQ(rSilent.oOutput.vLog, (std::vector<std::string>{"source " + kRecords, "state 4"}));
    EXPECT_EQ(rSilent.oListener.LineReports(), (std::vector<LineReport>{{103, 12, 41}}));

    ReadRun rSkip({kRecords}, 0, eRNX_RO2_SKIP_COMMENTS);
    EXPECT_TRUE(rSkip.oOutput.vComments.empty());
    EXPECT_EQ(rSkip.oOutput.vRecords.size(), 4u);
}

TEST(ReaderSbas, StopFromTheOutput)
{
    // A stop at the second record ends the source there; the end-of-source call still comes.
    ReadRun r({kRecords}, 0, 0, RNX_DATETIME(), RNX_DATETIME(), [](const std::string& rsCall) {
        static int iRecords = 0;
        return rsCall == "record" && ++iRecords == 2 ? eRNX_READ_STOP_FILE : eRNX_READ_CONTINUE;
    });
    EXPECT_EQ(r.oOutput.vRecords.size(), 2u);
    EXPECT_EQ(r.oOutput.vLog.back(), "state 4");
}

std::string WriteTemporary(const std::string& rsName, const std::string& rsText)
{
    const std::string sPath = sbastest::FreshDirectory("reader-" + rsName) + "/" + rsName;
    std::ofstream(sPath, std::ios::binary) << rsText;
    return sPath;
}

TEST(ReaderSbas, HeaderCheckAndLabels)
{
    const std::string sVersion = "     2.10           B: SBAS DATA        S: SBAS             RINEX VERSION / TYPE\n";
    const std::string sRecord = "120 24 01 20 11 00  1.0  L1     2     3   SBA\n  2    53 09\n";
    struct Case {
        const char* pName;
        std::string sText;
        std::vector<LineReport> vMessages;
        size_t uRecords;
    } aCases[] = {
        // Without PGM / RUN BY / DATE and END OF HEADER: reported, the records are still read.
        {"no_pgm_no_end", sVersion + sRecord, {{102, 2, 2}, {102, 2, 7}}, 1},
        // Labels of other file types, and a receiver line without a readable index.
        {"foreign_labels",
         sVersion + "KvoTest             Tester              20240120 101500 UTC PGM / RUN BY / DATE\n" +
             "TEST                                                        MARKER NAME\n" +
             "    18                                                      LEAP SECONDS\n" +
             std::string("    xx") + std::string(54, ' ') + "REC INDEX/TYPE/VERS\n" +
             "                                                            END OF HEADER\n" + sRecord,
         {{100, 3, 4}, {100, 4, 6}, {101, 5, 40}}, 1},
        // A version the readers do not know is reported; the file is identified as 2.10 first.
        {"bad_version_later",
         sVersion + "     9.99           B: SBAS DATA        S: SBAS             RINEX VERSION / TYPE\n" +
             "KvoTest             Tester              20240120 101500 UTC PGM / RUN BY / DATE\n" +
             "                                                            END OF HEADER\n" + sRecord,
         {{3, 2, 1}}, 1},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        const std::string sPath = WriteTemporary(std::string(c.pName) + ".rnx", c.sText);
        ReadRun r({sPath});
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
        EXPECT_EQ(r.oOutput.vRecords.size(), c.uRecords);
    }
}

TEST(ReaderSbas, EveryCutOfTheFixturesEndsCleanly)
{
    // Files cut anywhere (inside a record, a byte pair or a label) are read to their end without a
    // record beyond what they hold.
    const std::string sPath = sbastest::FreshDirectory("reader-cuts") + "/cut.rnx";
    for (const std::string& rsFixture : {kRecords, kFaults}) {
        const std::string sText = sbastest::ReadText(rsFixture);
        for (size_t uLength = 0; uLength <= sText.size(); uLength += 5) {
            std::ofstream(sPath, std::ios::binary | std::ios::trunc) << sText.substr(0, uLength);
            for (const uint32_t uOptions2 : {0u, uint32_t(eRNX_RO2_SCAN_ONLY)}) {
                ReadRun r({sPath}, 0, uOptions2);
                EXPECT_LE(r.oOutput.vRecords.size(), 7u) << uLength;
                if (!r.oOutput.vStates.empty()) {
                    EXPECT_EQ(r.oOutput.vStates.back(), uint32_t(eRNX_SECTION_END)) << uLength;
                }
            }
        }
    }
}

} // namespace

namespace {

// Band "L2" (line 4) and source "XYZ" (line 6) are in no table, and 16 bytes are announced where the
// line holds 18 (line 9): each is reported, and the records come through with the band or source not
// given and the announced bytes, so that a copy does not turn them into L1, SBA or a shorter message
// without a word.
TEST(ReaderSbas, TextOutsideTheTablesAndBytesBeyondTheLengthAreReported)
{
    ReadRun r({kData + "/sbas-210-outside-tables.rnx"});
    EXPECT_EQ(r.oListener.LineReports(), (std::vector<LineReport>{{103, 4, 41}, {103, 6, 41}, {103, 9, 41}}));
    ASSERT_EQ(r.oOutput.vRecords.size(), 4u);
    EXPECT_EQ(r.oOutput.vRecords[0].uBand, uint32_t(eRNX_SBASBAND_NONE));
    EXPECT_EQ(r.oOutput.vRecords[0].uSource, uint32_t(eRNX_SBASSOURCE_SBA));
    EXPECT_EQ(r.oOutput.vRecords[1].uBand, uint32_t(eRNX_SBASBAND_L1));
    EXPECT_EQ(r.oOutput.vRecords[1].uSource, uint32_t(eRNX_SBASSOURCE_NONE));
    EXPECT_EQ(r.oOutput.vRecords[2].uMessageLength, 16u);
    EXPECT_EQ(r.oOutput.vRecords[2].vMessage, Bytes({0x53, 0x09}, 0x10, 14));
    EXPECT_EQ(r.oOutput.vRecords[3].uBand, uint32_t(eRNX_SBASBAND_L5));
    EXPECT_EQ(r.oOutput.vRecords[3].uSource, uint32_t(eRNX_SBASSOURCE_SNT));
    EXPECT_EQ(r.oOutput.vRecords[3].vMessage.size(), 18u);
}

} // namespace

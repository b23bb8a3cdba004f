// Navigation writer faults and buffered files, seen as a host sees them: what the calls return and
// report, the bytes on disk, and what a reader delivers of the written files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "nav_test_output.h"
#include "nav_writer_support.h"
#include "param_names.h"
#include "readback.h"

namespace {

const uint32_t kGps = 1u << eRNX_SYS_GPS;
const uint32_t kGalileo = 1u << eRNX_SYS_GALILEO;
const uint32_t kMixed = 1u << 8;
const uint32_t kTemplate = 1u << 0;

// Far more messages than one stream buffer holds.
const unsigned kMany = 300;

bool HasFullDevice()
{
    return std::filesystem::exists("/dev/full");
}

// The n-th message time of a day: one a minute from 02:00, in the time of the message's system.
RNX_DATETIME MessageTime(uint8_t uDay, unsigned uIndex, uint32_t uTimeSystem = eRNX_TIME_GPS)
{
    return MakeEpoch(uTimeSystem, 2020, 1, uDay, static_cast<uint8_t>(2 + uIndex / 60),
                     static_cast<uint8_t>(uIndex % 60), 0.0);
}

uint8_t Satellite(unsigned uIndex, unsigned uCount)
{
    return static_cast<uint8_t>(uIndex % uCount + 1);
}

RNX_IONOCORR GpsAlpha(double dFirst)
{
    RNX_IONOCORR oCorrection;
    oCorrection.uType = eRNX_IONO_GPSA;
    oCorrection.vCoefficients = {dFirst, 0.0, 0.0, 0.0};
    return oCorrection;
}

RNX_TIMESYSCORR GpsUtc(double dA0)
{
    RNX_TIMESYSCORR oCorrection;
    oCorrection.uType = eRNX_TSC_GPUT;
    oCorrection.dA0 = dA0;
    oCorrection.uRefTime = 61440;
    oCorrection.uRefWeek = 2086;
    return oCorrection;
}

RNX_PGMRUNBYDATE Program(const char* pName)
{
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = pName;
    oProgram.sRunBy = "TESTER";
    oProgram.oDate = MakeEpoch(eRNX_TIME_UTC, 2020, 1, 2, 3, 4, 5.0);
    return oProgram;
}

RNX_RINEXVERSIONTYPE GpsVersion()
{
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.04f;
    oVersion.uFileType = eRNX_FILETYPE_NAV;
    oVersion.uSatSystem = eRNX_SYS_GPS;
    return oVersion;
}

std::vector<std::string> FilesIn(const std::string& rsDirectory)
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDirectory, oError))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

size_t Count(const std::string& rsText, const std::string& rsPart)
{
    size_t uCount = 0;
    for (size_t u = rsText.find(rsPart); u != std::string::npos; u = rsText.find(rsPart, u + 1))
        ++uCount;
    return uCount;
}

// What a host's reader delivers from one file, and every report it made.
struct ReadBack {
    explicit ReadBack(const std::string& rsPath)
    {
        CNavTestRun oRun(oOutput, oListener, 0);
        eResult = oRun.ConvertFiles({rsPath});
    }
    bool Clean() const { return eResult == eRNX_S_OK && oListener.vErrors.empty() && oListener.vMessages.empty(); }

    CNavTestOutput oOutput;
    CRecordingListener oListener;
    eRNX_ERROR eResult = eRNX_S_OK;
};

// What one file of a host that writes several holds, for the shared comparison: the program line
// of FixedProgram and the messages given.
readback::CExpectedNav ExpectedFile(const char* pProgram = "TESTPGM")
{
    readback::CExpectedNav oExpected;
    oExpected.SetProgram(Program(pProgram));
    return oExpected;
}

using MessageKey = std::pair<unsigned, std::string>;

MessageKey Key(uint8_t uSatellite, const RNX_DATETIME& roToc)
{
    char acText[40];
    std::snprintf(acText, sizeof(acText), "%04u-%02u-%02u %02u:%02u", unsigned(roToc.uYear), unsigned(roToc.uMonth),
                  unsigned(roToc.uDay), unsigned(roToc.uHour), unsigned(roToc.uMinute));
    return {uSatellite, acText};
}

template <class TRecord>
std::vector<MessageKey> Keys(const std::vector<TRecord>& rvRecords)
{
    std::vector<MessageKey> vKeys;
    for (const TRecord& roRecord : rvRecords)
        vKeys.push_back(Key(roRecord.uSatellite, roRecord.oToc));
    return vKeys;
}

// A navigation input writing into /dev/full, the named file of the host.
struct FullDeviceHost : NavWriterHost {
    explicit FullDeviceHost(uint32_t uMask = kGps) : NavWriterHost(uMask)
    {
        pInput->SetOutputDirectory("/dev", 0);
        FixedProgram();
        EXPECT_EQ(pInput->OpenFile("full"), eRNX_S_OK);
    }
};

} // namespace

// ---- a full device: the call that first meets the lost data says so, once ----

TEST(NavWriterFaults, FailedWriteIsReturnedByTheMessageThatEmptiesTheBufferAndByEveryLaterCall)
{
    if (!HasFullDevice())
        GTEST_SKIP() << "no /dev/full";
    FullDeviceHost oHost;
    IRnxWriterInputNav* pInput = oHost.pInput;
    ASSERT_EQ(pInput->SetIonosphericCorr(GpsAlpha(1.0)), eRNX_S_OK);
    ASSERT_EQ(pInput->SetTimeSystemCorr(GpsUtc(1.0e-9)), eRNX_S_OK);
    ASSERT_EQ(pInput->SetLeapSecondsValue(17, eRNX_TIME_GPS), eRNX_S_OK);

    // Messages go into the file's buffer; the one that finds it full meets the failed write.
    unsigned uFirstFailure = kMany;
    for (unsigned u = 0; u < kMany; ++u) {
        const eRNX_ERROR eResult = pInput->WriteGpsEphemeris(NavGpsRecord(Satellite(u, 32), MessageTime(1, u)));
        if (uFirstFailure == kMany && eResult != eRNX_S_OK) {
            uFirstFailure = u;
            ASSERT_EQ(oHost.oListener.vErrors.size(), 1u) << u;
        }
        if (uFirstFailure == kMany) {
            EXPECT_EQ(eResult, eRNX_S_OK) << u;
            EXPECT_TRUE(oHost.oListener.vErrors.empty()) << u;
        } else {
            EXPECT_EQ(eResult, eRNX_E_FILE_WRITE_ERROR) << u;
        }
    }
    // Tens of messages go out in one write, not one write each.
    EXPECT_GE(uFirstFailure, 50u);
    EXPECT_LT(uFirstFailure, kMany);
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.oListener.vErrors[0].second, "/dev/full");

    // Nothing more can be put into that file.
    EXPECT_EQ(pInput->Flush(), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->SetIonosphericCorr(GpsAlpha(2.0)), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->SetTimeSystemCorr(GpsUtc(2.0e-9)), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->SetLeapSecondsValue(18, eRNX_TIME_GPS), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->SetPgmRunByDate(Program("OTHERPGM")), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->SetRinexVersionType(GpsVersion()), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(1, MessageTime(1, kMany))), eRNX_E_FILE_WRITE_ERROR);
    // A comment after the header is refused whatever the file's state.
    EXPECT_EQ(pInput->AddComment("LATE", 0), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->Flush(), eRNX_E_FILE_WRITE_ERROR);
    oHost.Release();
    EXPECT_EQ(oHost.oListener.vErrors.size(), 1u);   // one report per file
}

namespace {

// The call that first finds that a buffered message was lost.
struct FirstToMeetCase {
    const char* pName;
    eRNX_ERROR eExpected;   // what that call returns (release returns nothing)
    eRNX_ERROR (*pfnCall)(NavWriterHost&);
};

const FirstToMeetCase kFirstToMeet[] = {
    {"Flush", eRNX_E_FILE_WRITE_ERROR, [](NavWriterHost& roHost) { return roHost.pInput->Flush(); }},
    {"HeaderRewrite", eRNX_E_FILE_WRITE_ERROR,
     [](NavWriterHost& roHost) { return roHost.pInput->SetIonosphericCorr(GpsAlpha(2.0)); }},
    {"OpenFileClosesIt", eRNX_E_FILE_WRITE_ERROR, [](NavWriterHost& roHost) { return roHost.pInput->OpenFile(""); }},
    {"Release", eRNX_S_OK,
     [](NavWriterHost& roHost) {
         roHost.Release();
         return eRNX_S_OK;
     }},
};

class NavWriterFirstToMeet : public ::testing::TestWithParam<FirstToMeetCase> {};

} // namespace

TEST_P(NavWriterFirstToMeet, CallThatFindsTheLostMessageReturnsTheErrorAndItIsReportedOnce)
{
    if (!HasFullDevice())
        GTEST_SKIP() << "no /dev/full";
    const FirstToMeetCase& roCase = GetParam();
    FullDeviceHost oHost;
    ASSERT_EQ(oHost.pInput->SetIonosphericCorr(GpsAlpha(1.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, MessageTime(1, 0))), eRNX_S_OK);
    EXPECT_TRUE(oHost.oListener.vErrors.empty());
    EXPECT_EQ(roCase.pfnCall(oHost), roCase.eExpected);
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.oListener.vErrors[0].second, "/dev/full");
    oHost.Release();
    EXPECT_EQ(oHost.oListener.vErrors.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Calls, NavWriterFirstToMeet, ::testing::ValuesIn(kFirstToMeet), CaseName());

TEST(NavWriterFaults, FailedMixedFileLeavesTheSystemFilesWhole)
{
    if (!HasFullDevice())
        GTEST_SKIP() << "no /dev/full";
    const std::string sDirectory = NavScratchDir("navfaults");
    NavWriterHost oHost(kGps | kGalileo | kMixed);
    IRnxWriterInputNav* pInput = oHost.pInput;
    oHost.FixedProgram();
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(sDirectory, 0);
    pInput->SetOutputDirectory("/dev", 8);
    ASSERT_EQ(pInput->OpenFile("full"), eRNX_S_OK);   // the mixed writer's file

    std::vector<RNX_GPSEPHEMERIS> vGps;
    std::vector<RNX_GALEPHEMERIS> vGalileo;
    bool bFailed = false;
    for (unsigned u = 0; u < kMany; ++u) {
        vGps.push_back(NavGpsRecord(Satellite(u, 32), MessageTime(1, u)));
        vGalileo.push_back(NavGalileoRecord(Satellite(u, 36), MessageTime(1, u, eRNX_TIME_GAL)));
        const eRNX_ERROR eGps = pInput->WriteGpsEphemeris(vGps.back());
        const eRNX_ERROR eGalileo = pInput->WriteGalileoEphemeris(vGalileo.back());
        // Once the mixed file failed, every message that also goes there says so.
        bFailed = bFailed || eGps != eRNX_S_OK;
        EXPECT_EQ(eGps, bFailed ? eRNX_E_FILE_WRITE_ERROR : eRNX_S_OK) << u;
        bFailed = bFailed || eGalileo != eRNX_S_OK;
        EXPECT_EQ(eGalileo, bFailed ? eRNX_E_FILE_WRITE_ERROR : eRNX_S_OK) << u;
    }
    EXPECT_TRUE(bFailed);
    EXPECT_EQ(pInput->Flush(), eRNX_E_FILE_WRITE_ERROR);
    oHost.Release();
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].second, "/dev/full");

    // Each system file has its own buffer: all of its messages, in order, though the calls said the
    // mixed file had failed.
    readback::CExpectedNav oExpectedGps = ExpectedFile();
    for (const RNX_GPSEPHEMERIS& roMessage : vGps)
        oExpectedGps.AddGpsMessage(roMessage);
    readback::CExpectedNav oExpectedGalileo = ExpectedFile();
    for (const RNX_GALEPHEMERIS& roMessage : vGalileo)
        oExpectedGalileo.AddGalileoMessage(roMessage);
    const std::vector<std::string> vFiles = FilesIn(sDirectory);
    ASSERT_EQ(vFiles.size(), 2u);
    size_t uGpsFiles = 0, uGalileoFiles = 0;
    for (const std::string& rsName : vFiles) {
        SCOPED_TRACE(rsName);
        const ReadBack oRead(RnxJoinPath(sDirectory, rsName));
        EXPECT_TRUE(oRead.Clean());
        EXPECT_EQ(readback::CompareNav(RnxJoinPath(sDirectory, rsName),
                                       oRead.oOutput.vGps.empty() ? oExpectedGalileo : oExpectedGps)
                      .sDifference,
                  "");
        if (!oRead.oOutput.vGps.empty()) {
            ++uGpsFiles;
            EXPECT_EQ(Keys(oRead.oOutput.vGps), Keys(vGps));
            EXPECT_TRUE(oRead.oOutput.vGalileo.empty());
        } else {
            ++uGalileoFiles;
            EXPECT_EQ(Keys(oRead.oOutput.vGalileo), Keys(vGalileo));
        }
    }
    EXPECT_EQ(uGpsFiles, 1u);
    EXPECT_EQ(uGalileoFiles, 1u);
}

// ---- buffered data and the guarantees of the files ----

TEST(NavWriterFaults, HeaderRewrittenWhileMessagesAreBufferedGivesTheFileOfTheFinalHeader)
{
    // The same messages, once with the final header items from the start, once with items that
    // change half-way, when the stream holds written and unwritten messages: the same bytes.
    const auto Write = [](const std::string& rsDirectory, bool bChangeHalfWay) {
        NavWriterHost oHost(kGps | kMixed);
        IRnxWriterInputNav* pInput = oHost.pInput;
        pInput->SetOutputDirectory(rsDirectory, 0);
        pInput->SetStationId("ABCD", 0);
        const auto SetItems = [&](bool bFinal) {
            EXPECT_EQ(pInput->SetRinexVersionType(GpsVersion()), eRNX_S_OK);
            EXPECT_EQ(pInput->SetPgmRunByDate(Program(bFinal ? "OTHERPGM" : "TESTPGM")), eRNX_S_OK);
            EXPECT_EQ(pInput->SetIonosphericCorr(GpsAlpha(bFinal ? 2.0 : 1.0)), eRNX_S_OK);
            EXPECT_EQ(pInput->SetTimeSystemCorr(GpsUtc(bFinal ? 2.0e-9 : 1.0e-9)), eRNX_S_OK);
            EXPECT_EQ(pInput->SetLeapSecondsValue(bFinal ? 18 : 17, eRNX_TIME_GPS), eRNX_S_OK);
        };
        SetItems(!bChangeHalfWay);
        for (unsigned u = 0; u < kMany; ++u) {
            if (bChangeHalfWay && u == kMany / 2)
                SetItems(true);
            EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(Satellite(u, 32), MessageTime(1, u))), eRNX_S_OK) << u;
        }
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vErrors.empty());
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
    };
    const std::string sRoot = NavScratchDir("navfaults");
    const std::string sFinal = RnxJoinPath(sRoot, "final");
    const std::string sChanged = RnxJoinPath(sRoot, "changed");
    Write(sFinal, false);
    Write(sChanged, true);

    // Both files hold the final header items and every message.
    readback::CExpectedNav oExpected = ExpectedFile("OTHERPGM");
    RNX_RINEXVERSIONTYPE oVersion = GpsVersion();
    oVersion.uSatSystem = 0;   // the mixed file's is M
    oExpected.SetVersionType(oVersion);
    oExpected.SetIonosphericCorr(GpsAlpha(2.0));
    oExpected.SetTimeSystemCorr(GpsUtc(2.0e-9));
    oExpected.SetLeapSecondsValue(18);
    for (unsigned u = 0; u < kMany; ++u)
        oExpected.AddGpsMessage(NavGpsRecord(Satellite(u, 32), MessageTime(1, u)));
    const std::vector<std::string> vFiles = FilesIn(sFinal);
    ASSERT_EQ(vFiles.size(), 2u);   // the GPS file and the mixed one
    EXPECT_EQ(FilesIn(sChanged), vFiles);
    for (const std::string& rsName : vFiles) {
        SCOPED_TRACE(rsName);
        EXPECT_EQ(readback::CompareNav(RnxJoinPath(sChanged, rsName), oExpected).sDifference, "");
        const std::string sFile = ReadFile(RnxJoinPath(sChanged, rsName));
        EXPECT_EQ(sFile, ReadFile(RnxJoinPath(sFinal, rsName)));
        EXPECT_NE(sFile.find("OTHERPGM"), std::string::npos);
        const ReadBack oRead(RnxJoinPath(sChanged, rsName));
        EXPECT_TRUE(oRead.Clean());
        EXPECT_EQ(oRead.oOutput.vGps.size(), kMany);
        ASSERT_EQ(oRead.oOutput.vIonoCorr.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vIonoCorr[0].vCoefficients[0], 2.0);
        ASSERT_EQ(oRead.oOutput.vTimeSysCorr.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vTimeSysCorr[0].dA0, 2.0e-9);
        ASSERT_EQ(oRead.oOutput.vLeapCurrent.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vLeapCurrent[0], 18);
    }
}

TEST(NavWriterFaults, FilesReopenedForAppendingKeepEveryMessageInOrder)
{
    const std::string sDirectory = NavScratchDir("navfaults");
    NavWriterHost oHost(kGps | kMixed);
    IRnxWriterInputNav* pInput = oHost.pInput;
    oHost.FixedProgram();
    pInput->SetOutputDirectory(sDirectory, 0);
    pInput->SetStationId("ABCD", 0);
    std::vector<RNX_GPSEPHEMERIS> avDays[2];
    // Day 1, day 2, then day 1 again: its files are opened again to append.
    for (const std::pair<uint8_t, unsigned>& roStretch :
         {std::make_pair(uint8_t(1), 0u), std::make_pair(uint8_t(2), 0u), std::make_pair(uint8_t(1), kMany)}) {
        for (unsigned u = roStretch.second; u < roStretch.second + kMany; ++u) {
            const RNX_GPSEPHEMERIS oRecord = NavGpsRecord(Satellite(u, 32), MessageTime(roStretch.first, u));
            avDays[roStretch.first - 1].push_back(oRecord);
            EXPECT_EQ(pInput->WriteGpsEphemeris(oRecord), eRNX_S_OK) << u;
        }
    }
    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vErrors.empty());

    const std::vector<std::string> vFiles = FilesIn(sDirectory);
    ASSERT_EQ(vFiles.size(), 4u);   // GPS and mixed, two days each
    size_t auFilesOfDay[2] = {0, 0};
    for (const std::string& rsName : vFiles) {
        SCOPED_TRACE(rsName);
        const std::string sFile = ReadFile(RnxJoinPath(sDirectory, rsName));
        EXPECT_EQ(Count(sFile, "END OF HEADER"), 1u);
        const ReadBack oRead(RnxJoinPath(sDirectory, rsName));
        EXPECT_TRUE(oRead.Clean());
        ASSERT_FALSE(oRead.oOutput.vGps.empty());
        const size_t uDay = oRead.oOutput.vGps[0].oToc.uDay == 1 ? 0 : 1;
        ++auFilesOfDay[uDay];
        EXPECT_EQ(Keys(oRead.oOutput.vGps), Keys(avDays[uDay]));
        readback::CExpectedNav oExpected = ExpectedFile();
        for (const RNX_GPSEPHEMERIS& roMessage : avDays[uDay])
            oExpected.AddGpsMessage(roMessage);
        EXPECT_EQ(readback::CompareNav(RnxJoinPath(sDirectory, rsName), oExpected).sDifference, "");
    }
    EXPECT_EQ(auFilesOfDay[0], 2u);
    EXPECT_EQ(auFilesOfDay[1], 2u);
}

TEST(NavWriterFaults, HostFileTakenOverByTheFirstSystemWriterKeepsItsBufferedMessages)
{
    const std::string sDirectory = NavScratchDir("navfaults");
    NavWriterHost oHost(kTemplate);
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording(*oHost.pInput, oExpected);
    IRnxWriterInputNav* pInput = &oRecording;
    EXPECT_EQ(pInput->SetPgmRunByDate(Program("TESTPGM")), eRNX_S_OK);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(sDirectory, 0);
    ASSERT_EQ(pInput->OpenFile("host.nav"), eRNX_S_OK);
    std::vector<RNX_GPSEPHEMERIS> vGps;
    for (unsigned u = 0; u < kMany; ++u) {
        vGps.push_back(NavGpsRecord(Satellite(u, 32), MessageTime(1, u)));
        EXPECT_EQ(pInput->WriteGpsEphemeris(vGps.back()), eRNX_S_OK) << u;
    }

    // The file stays taken while the system writer holds it.
    NavWriterHost oSecond(kGps);
    oSecond.pInput->SetOutputDirectory(sDirectory, 0);
    EXPECT_EQ(oSecond.pInput->OpenFile("host.nav"), eRNX_E_FILE_WRITE_ERROR);
    oSecond.oListener.vErrors.clear();

    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vErrors.empty());
    EXPECT_EQ(FilesIn(sDirectory), std::vector<std::string>{"host.nav"});
    EXPECT_EQ(readback::CompareNav(RnxJoinPath(sDirectory, "host.nav"), oExpected).sDifference, "");
    const ReadBack oRead(RnxJoinPath(sDirectory, "host.nav"));
    EXPECT_TRUE(oRead.Clean());
    EXPECT_EQ(Keys(oRead.oOutput.vGps), Keys(vGps));

    // Released, it may be written again.
    EXPECT_EQ(oSecond.pInput->OpenFile("host.nav"), eRNX_S_OK);
    EXPECT_TRUE(oSecond.oListener.vErrors.empty());
}

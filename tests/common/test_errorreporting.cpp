#include "CErrorHandler.h"
#include "KvoRinex.h"
#include "RnxLineReader.h"
#include "RnxLineWriter.h"
#include "RnxModuleEntry.h"
#include "RnxPlatform.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "nav_test_output.h"
#include "r2_test_sources.h"
#include "record_builders.h"
#include "recording_listener.h"
#include "test_files.h"

using r2test::CMemorySource;
using r2test::JoinLines;

namespace {

// Returns a path in the scratch directory with no file left there from an earlier run. Several
// tests call this, so creating the directory must also return 0 when it already exists. The result
// of the remove is ignored because a missing file is the normal case.
std::string ScratchFile(const char* pName)
{
    const std::string sRoot = RnxJoinPath(KVORINEX_BINARY_DIR, "test_errorreporting_tmp");
    EXPECT_EQ(RnxMakeDirectory(sRoot), 0);
    const std::string sPath = RnxJoinPath(sRoot, pName);
    std::remove(sPath.c_str());
    return sPath;
}

} // namespace

TEST(ErrorHandler, StartsWithoutListeners)
{
    CErrorHandler oHandler;
    EXPECT_EQ(oHandler.pListener, nullptr);
    EXPECT_EQ(oHandler.pListener2, nullptr);
    EXPECT_TRUE(oHandler.sName.empty());
    // Nothing set: nothing reported, nothing breaks.
    RNX_ERRORINFO oInfo;
    oHandler.ReportError(eRNX_E_FILE_NOT_FOUND);
    oHandler.ReportMessage(oInfo, eRNX_W_DATA_INVALID);
    // The code is stored in the caller's struct even when no listener is there to receive it.
    EXPECT_EQ(oInfo.uCode, static_cast<uint32_t>(eRNX_W_DATA_INVALID));
}

TEST(ErrorHandler, ReachesEachSetListenerInOrder)
{
    struct Case {
        bool bFirst, bSecond;
        std::vector<int> vOrder;
    } aCases[] = {
        {false, false, {}},
        {true, false, {1}},
        {false, true, {2}},
        {true, true, {1, 2}},
    };
    for (const Case& c : aCases) {
        // Both listeners write to one log, so the order between them is visible, not just what
        // each received.
        std::vector<ListenerCall> vLog;
        CRecordingListener oFirst(1, vLog), oSecond(2, vLog);
        oFirst.eAnswer = oSecond.eAnswer = eRNX_E_NONIMPL;   // ignored by the library
        CErrorHandler oHandler;
        oHandler.pListener = c.bFirst ? &oFirst : nullptr;
        oHandler.pListener2 = c.bSecond ? &oSecond : nullptr;
        oHandler.sName = "current.rnx";

        oHandler.ReportError(eRNX_E_FILE_NOT_FOUND);
        // A name passed with the call takes the place of sName for that report only; the handler's
        // own name is what the first report carries.
        oHandler.ReportError(eRNX_E_FILE_WRITE_ERROR, "other.rnx");
        RNX_ERRORINFO oInfo;
        oInfo.sFileName = "current.rnx";
        oInfo.uLineNumber = 12;
        oInfo.uLabel = 7;
        oHandler.ReportMessage(oInfo, eRNX_W_DATA_INVALID);

        const size_t uPer = c.vOrder.size();
        // Three reports reach uPer listeners each. This has to stop the test on a mismatch, since
        // the loop below splits the log by position. With no listeners the log is empty, so the
        // modulo by uPer is never evaluated with zero.
        ASSERT_EQ(vLog.size(), 3 * uPer);
        for (size_t i = 0; i < vLog.size(); ++i) {
            const ListenerCall& r = vLog[i];
            // With both listeners set the log has six entries; entry 3 gives 3 % 2 = 1, so
            // listener 2, and lies in the second report (2 to 3).
            EXPECT_EQ(r.iListener, c.vOrder[i % uPer]);
            if (i < uPer) {
                EXPECT_FALSE(r.bMessage);
                EXPECT_EQ(r.uCode, static_cast<uint32_t>(eRNX_E_FILE_NOT_FOUND));
                EXPECT_EQ(r.sName, "current.rnx");
            } else if (i < 2 * uPer) {
                EXPECT_FALSE(r.bMessage);
                EXPECT_EQ(r.uCode, static_cast<uint32_t>(eRNX_E_FILE_WRITE_ERROR));
                EXPECT_EQ(r.sName, "other.rnx");
            } else {
                EXPECT_TRUE(r.bMessage);
                EXPECT_EQ(r.uCode, static_cast<uint32_t>(eRNX_W_DATA_INVALID));
                EXPECT_EQ(r.sName, "current.rnx");
                EXPECT_EQ(r.uLine, 12u);
                EXPECT_EQ(r.uLabel, 7u);
            }
        }
    }
}

// The line count as a host sees it: the line number of a report, with LF or CR LF line ends and a
// last line with or without its line feed.
TEST(LineReader, ReportsNameTheLineCountedWithEveryLineEnd)
{
    const std::vector<std::string> vLines =
        Joined({NavHeader("3.04", "G"), NavMessage("G05", 7), {"XYZ not a message"}, NavMessage("G06", 7)});
    struct Case {
        const char* pName;
        const char* pEnd;
        bool bLastFeed;
        bool bJunkLast;
    } aCases[] = {
        {"lf.rnx", "\n", true, false},        {"crlf.rnx", "\r\n", true, false},
        {"lf-last.rnx", "\n", true, true},    {"lf-last-no-feed.rnx", "\n", false, true},
        {"crlf-last-no-feed.rnx", "\r\n", false, true},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        std::string sText;
        const size_t uCount = c.bJunkLast ? 12 : vLines.size();
        for (size_t i = 0; i < uCount; ++i)
            sText += vLines[i] + (i + 1 < uCount || c.bLastFeed ? c.pEnd : "");
        const std::string sPath = ScratchFile(c.pName);
        {
            std::ofstream oOut(sPath, std::ios::binary);
            oOut << sText;
        }
        CNavTestOutput oOutput;
        CRecordingListener oListener;
        CNavTestRun oRun(oOutput, oListener);
        EXPECT_EQ(oRun.ConvertFiles({sPath}), eRNX_S_OK);
        ASSERT_EQ(oListener.vMessages.size(), 1u);
        EXPECT_EQ(oListener.vMessages[0].uCode, static_cast<uint32_t>(eRNX_W_DATA_READ_ERROR));
        EXPECT_EQ(oListener.vMessages[0].uLineNumber, 12u);   // 3 header lines, 8 of G05, then the line
        EXPECT_EQ(oOutput.vGps.size(), c.bJunkLast ? 1u : 2u);
    }
}

TEST(LineReader, FailedReadIsNotCounted)
{
    CMemorySource oSource(JoinLines({"one"}));
    oSource.Open();
    oSource.bFailReads = true;
    CRnxLineReader oReader(&oSource);
    std::string sLine;
    EXPECT_EQ(oReader.ReadLine(sLine), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(oReader.uLineNumber, 0u);
}

// A reader without a source reports a read error and refuses to save, and restoring leaves its
// counters at zero.
TEST(LineReader, NullSource)
{
    CRnxLineReader oReader;
    EXPECT_EQ(oReader.pSource, nullptr);
    EXPECT_EQ(oReader.uLineNumber, 0u);
    EXPECT_EQ(oReader.uSavedPosition, 0u);
    EXPECT_EQ(oReader.uSavedLineNumber, 0u);
    std::string sLine;
    EXPECT_EQ(oReader.ReadLine(sLine), eRNX_E_FILE_READ_ERROR);
    EXPECT_FALSE(oReader.SavePosition());
    oReader.RestorePosition();
    EXPECT_EQ(oReader.uLineNumber, 0u);
}

TEST(LineReader, LookAheadPutsTheLineBack)
{
    CMemorySource oSource(JoinLines({"epoch", "sat 1", "next epoch"}));
    oSource.Open();
    CRnxLineReader oReader(&oSource);
    std::string sLine;
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    ASSERT_TRUE(oReader.SavePosition());
    EXPECT_EQ(oReader.uSavedLineNumber, 1u);
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    ASSERT_TRUE(oReader.SavePosition());
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    EXPECT_EQ(sLine, "next epoch");
    EXPECT_EQ(oReader.uLineNumber, 3u);
    oReader.RestorePosition();
    EXPECT_EQ(oReader.uLineNumber, 2u);
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    EXPECT_EQ(sLine, "next epoch");
    EXPECT_EQ(oReader.uLineNumber, 3u);
}

TEST(LineReader, FailedPositionKeepsTheSavedOne)
{
    CMemorySource oSource(JoinLines({"a", "b"}));
    oSource.Open();
    CRnxLineReader oReader(&oSource);
    std::string sLine;
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    ASSERT_TRUE(oReader.SavePosition());
    ASSERT_EQ(oReader.ReadLine(sLine), eRNX_S_OK);
    oSource.bFailPosition = true;
    EXPECT_FALSE(oReader.SavePosition());
    EXPECT_EQ(oReader.uSavedPosition, 2u);   // the offset after "a\n"
    EXPECT_EQ(oReader.uSavedLineNumber, 1u);
}

TEST(LineWriter, WritesEveryBlockWhole)
{
    const std::string sPath = ScratchFile("count.txt");
    FILE* pFile = RnxFileOpen(sPath, "wbc");
    ASSERT_NE(pFile, nullptr);
    CRnxLineWriter* pWriter = new CRnxLineWriter(pFile);
    const std::string aCases[] = {
        "first line\r\n",
        "two\r\nlines\r\n",
        "",
        "no feed",
        "\n\n\n",
    };
    for (const std::string& rsText : aCases)
        EXPECT_TRUE(pWriter->Write(rsText.data(), rsText.size()));
    CRnxLineWriter::Release(pWriter);
    std::fclose(pFile);
    EXPECT_EQ(ReadFile(sPath), "first line\r\ntwo\r\nlines\r\nno feed\n\n\n");
}

// The count of lines written as a host sees it: a writer's report names the last line in the file
// so far, through headers and records of any length.
TEST(LineWriter, WriterReportsNameTheLinesWrittenSoFar)
{
    const RNX_OBSCODE oC1C = MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C);
    for (const size_t uComments : {size_t(0), size_t(4)}) {
        for (const size_t uEpochs : {size_t(1), size_t(3)}) {
            const std::string sName = "lines-" + std::to_string(uComments) + "-" + std::to_string(uEpochs) + ".rnx";
            SCOPED_TRACE(sName);
            const std::string sPath = ScratchFile(sName.c_str());
            CRecordingListener oListener;
            IRnxWriter* pWriter = nullptr;
            GetNewRnxWriter(pWriter);
            pWriter->SetErrorListener(&oListener);
            IRnxWriterInputObs* pInput = nullptr;
            ASSERT_TRUE(pWriter->CreateInputObs(pInput, 0));
            RNX_SYSOBSTYPES oTypes;
            oTypes.uSystem = eRNX_SYS_GPS;
            oTypes.vCodes = {oC1C};
            RNX_RINEXVERSIONTYPE oVersion;
            oVersion.fVersion = 3.04f;
            oVersion.uFileType = eRNX_FILETYPE_OBS;
            oVersion.uSatSystem = eRNX_SYS_GPS;
            EXPECT_EQ(pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
            EXPECT_EQ(pInput->SetSysObsTypes(oTypes), eRNX_S_OK);
            for (size_t u = 0; u < uComments; ++u)
                EXPECT_EQ(pInput->AddComment("comment " + std::to_string(u)), eRNX_S_OK);
            EXPECT_EQ(pInput->SetOutputDirectory(RnxJoinPath(KVORINEX_BINARY_DIR, "test_errorreporting_tmp")), eRNX_S_OK);
            EXPECT_EQ(pInput->OpenFile(sName), eRNX_S_OK);
            RNX_OBSEPOCH oEpoch;
            oEpoch.oEpoch = GpsEpoch(2020, 1, 1);
            oEpoch.uFlag = eRNX_EPOCHFLAG_OK;
            RNX_SATOBS oSatellite;
            oSatellite.uSystem = eRNX_SYS_GPS;
            oSatellite.uSatellite = 1;
            RNX_OBSVALUE oValue;
            oValue.oCode = oC1C;
            oValue.dValue = 20000000.0;
            oSatellite.vValues = {oValue};
            oEpoch.vSatellites = {oSatellite};
            for (size_t u = 0; u < uEpochs; ++u) {
                oEpoch.oEpoch.uMinute = static_cast<uint8_t>(u);
                EXPECT_EQ(pInput->WriteEpochCopy(oEpoch), eRNX_S_OK);
            }
            const size_t uBefore = oListener.vMessages.size();
            oEpoch.oEpoch.uMinute = static_cast<uint8_t>(uEpochs);
            oEpoch.vSatellites[0].uSatellite = 99;   // refused and reported
            EXPECT_EQ(pInput->WriteEpochCopy(oEpoch), eRNX_W_DATA_PRN_INVALID);
            ASSERT_EQ(oListener.vMessages.size(), uBefore + 1);
            const uint32_t uLine = oListener.vMessages.back().uLineNumber;
            pInput->Release();
            ReleaseRnxWriter(pWriter);

            // The last line written before the refused epoch: the satellite line of the last epoch.
            const std::vector<std::string> vLines = SplitLines(ReadFile(sPath));
            size_t uLast = 0;
            for (size_t i = 0; i < vLines.size(); ++i)
                if (vLines[i].compare(0, 3, "G01") == 0)
                    uLast = i + 1;
            EXPECT_EQ(uLine, uLast);
            EXPECT_GE(uLast, 2 * uEpochs + uComments + 3);
        }
    }
}

TEST(LineWriter, WithoutFileOrOnFailedWrite)
{
    CRnxLineWriter oNone;
    EXPECT_FALSE(oNone.Write("a\n", 2));
    EXPECT_EQ(oNone.uLinesWritten, 0u);

    // A stream opened for reading refuses writes: nothing is counted.
    const std::string sPath = ScratchFile("readonly.txt");
    {
        std::ofstream oOut(sPath, std::ios::binary);
        oOut << "x";
    }
    FILE* pFile = std::fopen(sPath.c_str(), "rb");
    ASSERT_NE(pFile, nullptr);
    CRnxLineWriter oWriter(pFile);
    EXPECT_FALSE(oWriter.Write("a\nb\n", 4));
    EXPECT_EQ(oWriter.uLinesWritten, 0u);
    // oWriter lives until the end of the test, past the fclose below. Clearing its pointer keeps
    // it from holding a closed stream when it is destroyed.
    oWriter.pFile = nullptr;
    std::fclose(pFile);
}

TEST(LineWriter, DeleteFlushesAndLeavesTheFileOpen)
{
    const std::string sPath = ScratchFile("flush.txt");
    FILE* pFile = RnxFileOpen(sPath, "wbc");
    ASSERT_NE(pFile, nullptr);
    // A large buffer keeps the text in memory until the flush.
    static char acBuffer[1 << 16];
    // setvbuf has to come before any other operation on the stream, and the buffer must outlive
    // the stream, hence the static array.
    ASSERT_EQ(std::setvbuf(pFile, acBuffer, _IOFBF, sizeof(acBuffer)), 0);
    CRnxLineWriter* pWriter = new CRnxLineWriter(pFile);
    ASSERT_TRUE(pWriter->Write("held\r\n", 6));
    // Six bytes fit easily into the 65536 byte buffer, so an empty file here shows that Write
    // itself does not flush and that the text seen after Release comes from the release.
    EXPECT_EQ(ReadFile(sPath), "");
    CRnxLineWriter::Release(pWriter);
    EXPECT_EQ(ReadFile(sPath), "held\r\n");
    // Still open: the owner goes on writing and closes it.
    EXPECT_GE(std::fputs("more\r\n", pFile), 0);
    EXPECT_EQ(std::fclose(pFile), 0);
    EXPECT_EQ(ReadFile(sPath), "held\r\nmore\r\n");
}

TEST(ModuleEntry, AttachSeedsFromTheTickCount)
{
    // The seed is a tick value somewhere between the two readings, so each candidate is tried
    // until one reproduces the first number drawn after attaching.
    const uint32_t uBefore = RnxGetTickCount();
    ASSERT_TRUE(RnxModuleEntry(eRNX_MODULE_ATTACH));
    const int iDrawn = std::rand();
    const uint32_t uAfter = RnxGetTickCount();
    bool bFound = false;
    // Ends on inequality, not on "less than", so that a tick counter wrapping past its 32 bits
    // still works: from 0xFFFFFFFF to 0 it tries both values and stops at 1.
    for (uint32_t uSeed = uBefore; !bFound && uSeed != uAfter + 1; ++uSeed) {
        std::srand(uSeed);
        bFound = std::rand() == iDrawn;
    }
    EXPECT_TRUE(bFound);
}

TEST(ModuleEntry, DetachLeavesTheGeneratorAlone)
{
    std::srand(5);
    const int iExpected = std::rand();
    // Seeding again restarts the sequence, so the draw after detaching must be its first number. A
    // detach that reseeded or drew a number itself would shift the result.
    std::srand(5);
    ASSERT_TRUE(RnxModuleEntry(eRNX_MODULE_DETACH));
    EXPECT_EQ(std::rand(), iExpected);
}

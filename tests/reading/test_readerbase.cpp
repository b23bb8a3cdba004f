// The reader framework through a small reader of its own: sections, header check, label mask,
// reporting, pause and resume, the end of the source, the time window and the skip helpers.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "RnxReaderBase.h"
#include "RnxReaderFileSource.h"
#include "param_names.h"
#include "r2_test_sources.h"
#include "record_builders.h"
#include "recording_listener.h"

using r2test::CMemorySource;
using r2test::HeaderLine;
using r2test::JoinLines;
using r2test::VersionLine;

namespace {

// A reader that records what the framework hands it. Lines containing "FAIL" are refused with 103,
// "PAUSE" / "STOPFILE" / "STOPRUN" answer that status; MARKER NAME is its one mandatory label.
class CTestReader : public CRnxReaderBase {
public:
    // The file type goes straight to the base. Most tests keep the observation type; the skip
    // tests pass others, because the skip helpers are tried with several file types.
    explicit CTestReader(uint32_t uType = eRNX_FILETYPE_OBS) : CRnxReaderBase(uType) {}

    // The base start runs first, and its failure returns before the counter moves, so iBegins
    // counts successful starts only. The pause tests rely on this: a value of 1 after two Read
    // calls proves that a resume does not start the source again.
    eRNX_ERROR Begin(uint32_t& ruStatus) override
    {
        const eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
        if (eResult != eRNX_S_OK)
            return eResult;
        ++iBegins;
        ruStatus = uSourceAnswer;
        return eRNX_S_OK;
    }
    // Counts the call and writes the prepared answer before the base gets its turn, so the base
    // sees that answer in ruStatus. With bBaseFinish off the base is not called at all and the
    // reader keeps its line reader; ReaderBasePauseAtEnd runs both ways.
    void Finish(uint32_t& ruStatus) override
    {
        ++iFinishes;
        ruStatus = uEndAnswer;
        if (bBaseFinish)
            CRnxReaderBase::Finish(ruStatus);
    }
    eRNX_ERROR InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pReader,
                              RNX_ERRORINFO& /*roInfo*/, uint32_t& ruStatus) override
    {
        // The line is stored before its words are examined, so refused, pausing and stopping lines
        // also appear in vHandled. Line numbers count from 1, which leaves 0 free to mean that no
        // line reader was passed.
        vHandled.push_back({rsLine, eLabel, pReader ? pReader->uLineNumber : 0});
        // The three tests are independent and run in order, so a line holding several of the words
        // gets the status of the last match. A line with none of them leaves ruStatus as the
        // caller set it.
        if (rsLine.find("PAUSE") != std::string::npos)
            ruStatus = eRNX_READ_PAUSE;
        if (rsLine.find("STOPFILE") != std::string::npos)
            ruStatus = eRNX_READ_STOP_FILE;
        if (rsLine.find("STOPRUN") != std::string::npos)
            ruStatus = eRNX_READ_STOP;
        // The result is separate from the status: a line with both FAIL and PAUSE is refused and
        // still asks for a pause.
        return rsLine.find("FAIL") != std::string::npos ? eRNX_W_DATA_READ_ERROR : eRNX_S_OK;
    }
    // Asks the label mask of the base whether MARKER NAME was accepted. A marker line that
    // InterpretLabel refused is not in the mask, so it counts as missing here.
    void CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo) override
    {
        ++iChecks;
        if (!IsLabelSeen(eLABEL_MARKER_NAME)) {
            // roInfo belongs to the caller and already carries the file name and line number of
            // the current line. Only the label is borrowed for this message and then put back,
            // otherwise later messages using the same structure would name the wrong label.
            const uint32_t uLabel = roInfo.uLabel;
            roInfo.uLabel = eLABEL_MARKER_NAME;
            ReportMessage(roInfo, eRNX_E_HEADER_DATA_MISSING);
            roInfo.uLabel = uLabel;
            // This status keeps the waiting data line away from InterpretLabel and ends the
            // source; Finish still runs.
            ruStatus = eRNX_READ_STOP_FILE;
        }
    }
    // Logs the section before looking up an answer, so a section that answers with a pause is in
    // vSections too. If the resume announced it again, the list would show it twice.
    void NotifyState(uint32_t& ruStatus, const uint32_t& ruSection) override
    {
        vSections.push_back(ruSection);
        const auto it = mSectionAnswers.find(ruSection);
        if (it != mSectionAnswers.end()) {
            // The value is copied out before the erase, which invalidates the iterator.
            ruStatus = it->second;
            mSectionAnswers.erase(it);   // answers once
        }
    }

    // The arguments of one InterpretLabel call, copied so that they can be compared after the run.
    struct Handled {
        std::string sLine;
        eRNX_LABEL eLabel;
        uint32_t uLineNumber;
    };
    std::vector<Handled> vHandled;
    std::vector<uint32_t> vSections;
    // Maps a section number to the status NotifyState gives at the next announcement of that
    // section. Sections without an entry leave the status alone.
    std::map<uint32_t, uint32_t> mSectionAnswers;
    uint32_t uSourceAnswer = eRNX_READ_CONTINUE;
    // Read at each Finish call, so a test can change it between two Read calls.
    uint32_t uEndAnswer = eRNX_READ_CONTINUE;
    bool bBaseFinish = false;
    int iBegins = 0;
    int iFinishes = 0;
    int iChecks = 0;

    // Drops labels and line numbers so that a whole run can be compared with the list of input
    // lines in one step.
    std::vector<std::string> HandledLines() const
    {
        std::vector<std::string> v;
        for (const Handled& roHandled : vHandled)
            v.push_back(roHandled.sLine);
        return v;
    }
};

const std::string sVersion = VersionLine("3.04", "OBSERVATION DATA", "G");
const std::string sMarker = HeaderLine("R2TA", "MARKER NAME");
const std::string sComment = HeaderLine("NOTE", "COMMENT");
const std::string sEnd = HeaderLine("", "END OF HEADER");
// Each epoch line carries flag 0 and a count of one satellite, and the satellite line belonging to
// it follows as a separate string. The test reader does not parse these fields; it just gets the
// lines as data records.
const std::string sEpoch1 = "> 2020 01 01 00 00  0.0000000  0  1";
const std::string sSat1 = "G01  20000000.000 7";
const std::string sEpoch2 = "> 2020 01 01 00 00 30.0000000  0  1";
const std::string sSat2 = "G01  20000001.000 7";

// Source, listener and reader wired together for one test. The reader holds pointers to the other
// two, so it is declared after them: members are destroyed in reverse order and the reader goes
// first.
struct ReadRun {
    CMemorySource oSource;
    CRecordingListener oListener;
    CTestReader oReader;
    uint32_t uStatus = 0;

    explicit ReadRun(const std::string& rsText, uint32_t uType = eRNX_FILETYPE_OBS) : oSource(rsText, "src"), oReader(uType)
    {
        // The source has to be open before Read. FailingSourcesEnd shows that the reader does not
        // open it but reports a read error instead.
        oSource.Open();
        oReader.pSource = &oSource;
        oReader.SetErrorListener(&oListener);
    }
    // Clears the status before every call, so a pause left by the previous call is not passed back
    // in and uStatus shows only what this call answered. Calling it again after a pause resumes
    // the same source.
    eRNX_ERROR Read()
    {
        uStatus = 0;
        return oReader.Read(uStatus);
    }
};

// Without a data line the header check has no trigger, so iChecks stays 0 even though END OF
// HEADER was read. Finish is still called once.
TEST(ReaderBase, HeaderOnlySource)
{
    ReadRun oRun(JoinLines({sVersion, sMarker, sComment, sEnd}));
    EXPECT_EQ(oRun.Read(), eRNX_S_OK);
    EXPECT_EQ(oRun.oReader.vSections, std::vector<uint32_t>({eRNX_SECTION_HEADER}));
    EXPECT_EQ(oRun.oReader.iChecks, 0);
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
    EXPECT_EQ(oRun.oReader.vHandled.size(), 4u);
    // Raw numbers instead of enumerators pin the values of the labels in this source; renumbering
    // them fails here.
    for (uint32_t uLabel : {1u, 3u, 4u, 7u})
        EXPECT_TRUE(oRun.oReader.IsLabelSeen(uLabel)) << uLabel;
    EXPECT_FALSE(oRun.oReader.IsLabelSeen(eLABEL_LEAP_SECONDS));
    EXPECT_EQ(oRun.oReader.sName, "src");
}

TEST(ReaderBase, SectionsCheckAndLineNumbers)
{
    // Empty lines are not counted; header lines after data switch back to the header section and
    // the next data line announces the data again without a second check.
    ReadRun oRun(JoinLines({sVersion, "", sMarker, sEnd, sEpoch1, sSat1, sComment, sEpoch2, sSat2}, "\r\n"));
    // Nine lines go in and eight are handled. MARKER NAME is the third line of the text but gets
    // number 2, because the empty line before it is skipped without counting.
    EXPECT_EQ(oRun.Read(), eRNX_S_OK);
    EXPECT_EQ(oRun.oReader.vSections, std::vector<uint32_t>({1, 2, 1, 2}));
    EXPECT_EQ(oRun.oReader.iChecks, 1);
    // Stops the test on a wrong size, since the loop below indexes eight entries.
    ASSERT_EQ(oRun.oReader.vHandled.size(), 8u);
    const eRNX_LABEL aeLabels[] = {eLABEL_RINEX_VERSION_TYPE, eLABEL_MARKER_NAME, eLABEL_END_OF_HEADER,
                                   eLABEL_DATA_RECORD,        eLABEL_DATA_RECORD, eLABEL_COMMENT,
                                   eLABEL_DATA_RECORD,        eLABEL_DATA_RECORD};
    for (size_t u = 0; u < 8; ++u) {
        EXPECT_EQ(oRun.oReader.vHandled[u].eLabel, aeLabels[u]) << u;
        EXPECT_EQ(oRun.oReader.vHandled[u].uLineNumber, u + 1) << u;
    }
    EXPECT_TRUE(oRun.oListener.vMessages.empty());
}

TEST(ReaderBase, RefusedLineIsReportedAndNotMarked)
{
    const std::string sBadComment = HeaderLine("FAIL", "COMMENT");
    ReadRun oRun(JoinLines({sVersion, sBadComment, sMarker, sEpoch1, "GFAIL"}));
    oRun.Read();
    ASSERT_EQ(oRun.oListener.vMessages.size(), 2u);
    const RNX_ERRORINFO& roFirst = oRun.oListener.vMessages[0];
    EXPECT_EQ(roFirst.uCode, uint32_t(eRNX_W_DATA_READ_ERROR));
    EXPECT_EQ(roFirst.sFileName, "src");
    EXPECT_EQ(roFirst.uLineNumber, 2u);
    EXPECT_EQ(roFirst.uLabel, uint32_t(eLABEL_COMMENT));
    EXPECT_EQ(oRun.oListener.vMessages[1].uLineNumber, 5u);
    EXPECT_EQ(oRun.oListener.vMessages[1].uLabel, uint32_t(eLABEL_DATA_RECORD));
    EXPECT_FALSE(oRun.oReader.IsLabelSeen(eLABEL_COMMENT));
    EXPECT_TRUE(oRun.oReader.IsLabelSeen(eLABEL_MARKER_NAME));
}

TEST(ReaderBase, MissingMandatoryLabelStopsTheSourceAtTheFirstDataLine)
{
    ReadRun oRun(JoinLines({sVersion, sEnd, sEpoch1, sSat1}));
    oRun.Read();
    ASSERT_EQ(oRun.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oRun.oListener.vMessages[0].uCode, uint32_t(eRNX_E_HEADER_DATA_MISSING));
    EXPECT_EQ(oRun.oListener.vMessages[0].uLabel, uint32_t(eLABEL_MARKER_NAME));
    EXPECT_EQ(oRun.oListener.vMessages[0].uLineNumber, 3u);
    EXPECT_EQ(oRun.oReader.HandledLines(), std::vector<std::string>({sVersion, sEnd}));
    EXPECT_EQ(oRun.oReader.vSections, std::vector<uint32_t>({1}));
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
}

// The silent option holds back the section announcements only. The marker is present, so the
// header check adds nothing and the single message comes from the refused comment.
TEST(ReaderBase, SilentModeAnnouncesNoSectionButStillReports)
{
    ReadRun oRun(JoinLines({sVersion, HeaderLine("FAIL", "COMMENT"), sMarker, sEpoch1}));
    oRun.oReader.uOptions = eRNX_RO_SILENT;
    oRun.Read();
    EXPECT_TRUE(oRun.oReader.vSections.empty());
    EXPECT_EQ(oRun.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
}

// A pause answered at a section change keeps the line that opened the section: the resume handles
// it first, so no line is lost.
struct PauseCase {
    // Used by CaseName() to label the generated test.
    const char* pName;
    uint32_t uSection;
};

class ReaderBasePauseAtSection : public ::testing::TestWithParam<PauseCase> {};

// Pauses at the announcement of one section, checks that nothing beyond the earlier lines was
// handled, then resumes and expects the complete list of lines without a gap or a repeat.
TEST_P(ReaderBasePauseAtSection, KeepsTheOpeningLine)
{
    const std::vector<std::string> vLines = {sVersion, sMarker, sEnd, sEpoch1, sSat1, sEpoch2, sSat2};
    ReadRun oRun(JoinLines(vLines));
    oRun.oReader.mSectionAnswers[GetParam().uSection] = eRNX_READ_PAUSE;
    EXPECT_EQ(oRun.Read(), eRNX_S_OK);
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_PAUSE));
    EXPECT_EQ(oRun.oReader.iFinishes, 0);
    // The header section opens with the very first line, so nothing has been handled at that
    // pause. The data section opens with sEpoch1, after version, marker and end of header, which
    // makes 3.
    const size_t uHandledBefore = GetParam().uSection == eRNX_SECTION_HEADER ? 0 : 3;
    EXPECT_EQ(oRun.oReader.vHandled.size(), uHandledBefore);

    EXPECT_EQ(oRun.Read(), eRNX_S_OK);
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_CONTINUE));
    EXPECT_EQ(oRun.oReader.HandledLines(), vLines);
    // The held line keeps the number it had when it was read: 1 in the header case, 4 in the data
    // case. Counting it again on resume would give 2 or 5.
    EXPECT_EQ(oRun.oReader.vHandled[uHandledBefore].uLineNumber, uHandledBefore + 1);
    EXPECT_EQ(oRun.oReader.vSections, std::vector<uint32_t>({1, 2}));
    EXPECT_EQ(oRun.oReader.iBegins, 1);
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
}

INSTANTIATE_TEST_SUITE_P(Sections, ReaderBasePauseAtSection,
                         ::testing::Values(PauseCase{"header", eRNX_SECTION_HEADER}, PauseCase{"data", eRNX_SECTION_DATA}),
                         CaseName());

TEST(ReaderBase, PauseFromALineResumesWithTheNextLine)
{
    const std::string sPauseSat = "G01  20000000.000 7 PAUSE";
    const std::vector<std::string> vLines = {sVersion, sMarker, sEpoch1, sPauseSat, sEpoch2, sSat2};
    ReadRun oRun(JoinLines(vLines));
    oRun.Read();
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_PAUSE));
    EXPECT_EQ(oRun.oReader.vHandled.size(), 4u);
    oRun.Read();
    EXPECT_EQ(oRun.oReader.HandledLines(), vLines);
    EXPECT_EQ(oRun.oReader.vHandled.back().uLineNumber, 6u);
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
}

// A pause answered by the end-of-source call: the resume neither finishes again nor reads the
// source again, whether the reader kept its line reader or not.
class ReaderBasePauseAtEnd : public ::testing::TestWithParam<bool> {};

// The first Read handles all four lines and pauses in Finish. The second may only report that the
// source is done.
TEST_P(ReaderBasePauseAtEnd, NoSecondFinishNoSecondPass)
{
    ReadRun oRun(JoinLines({sVersion, sMarker, sEpoch1, sSat1}));
    oRun.oReader.bBaseFinish = GetParam();
    oRun.oReader.uEndAnswer = eRNX_READ_PAUSE;
    oRun.Read();
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_PAUSE));
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
    // A second Finish would now answer CONTINUE as well, so the status alone could not reveal it;
    // the unchanged counter below does.
    oRun.oReader.uEndAnswer = eRNX_READ_CONTINUE;
    EXPECT_EQ(oRun.Read(), eRNX_S_OK);
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_CONTINUE));
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
    EXPECT_EQ(oRun.oReader.iBegins, 1);
    EXPECT_EQ(oRun.oReader.vHandled.size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(LineReader, ReaderBasePauseAtEnd, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& roInfo) {
                             // Googletest accepts only letters, digits and underscores in these
                             // names, and they must differ within the suite.
                             return std::string(roInfo.param ? "base_finish" : "own_finish");
                         });

// The stopping line counts as handled and sEpoch2 is never reached. Finish then overwrites the
// status, so the caller does not see the stop from the data: a stop lasts beyond the source only
// when the end-of-source answer asks for it.
TEST(ReaderBase, StopDuringDataEndsTheSourceAndFinishDecides)
{
    ReadRun oRun(JoinLines({sVersion, sMarker, sEpoch1, "G01 STOPRUN", sEpoch2}));
    oRun.Read();
    EXPECT_EQ(oRun.oReader.vHandled.size(), 4u);
    EXPECT_EQ(oRun.oReader.iFinishes, 1);
    EXPECT_EQ(oRun.uStatus, uint32_t(eRNX_READ_CONTINUE));   // the end-of-source answer
}

TEST(ReaderBase, LastLineWithoutLineFeedIsInterpreted)
{
    // The text is put together by hand to leave the last line without its line feed.
    ReadRun oRun(sVersion + "\n" + sMarker + "\n" + sEpoch1 + "\n" + sSat1);
    oRun.Read();
    EXPECT_EQ(oRun.oReader.HandledLines(), std::vector<std::string>({sVersion, sMarker, sEpoch1, sSat1}));
    EXPECT_EQ(oRun.oReader.vHandled.back().uLineNumber, 4u);
}

// Works on a real file, because the behaviour under test is that of CRnxReaderFileSource. The long
// line holds 5007 characters and ends in a header label, yet it must not reach InterpretLabel as a
// comment.
TEST(ReaderBase, OverLongLineIsReportedAndReadingGoesOn)
{
    const std::string sPath = std::string(KVORINEX_BINARY_DIR) + "/readerbase-long.rnx";
    // Binary mode keeps the line feeds as written; text mode on Windows would turn them into two
    // characters.
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    const std::string sText = JoinLines({sVersion, std::string(5000, 'x') + "COMMENT", sMarker, sEpoch1, sSat1});
    std::fwrite(sText.data(), 1, sText.size(), pFile);
    // Closing flushes the buffered text, so the source opened next finds the whole file.
    std::fclose(pFile);

    CRnxReaderFileSource oSource(sPath);
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    CRecordingListener oListener;
    CTestReader oReader;
    oReader.pSource = &oSource;
    oReader.SetErrorListener(&oListener);
    uint32_t uStatus = 0;
    EXPECT_EQ(oReader.Read(uStatus), eRNX_S_OK);
    ASSERT_EQ(oListener.vMessages.size(), 1u);
    EXPECT_EQ(oListener.vMessages[0].uCode, uint32_t(eRNX_E_FILE_READ_ERROR));
    EXPECT_EQ(oListener.vMessages[0].uLineNumber, 2u);
    EXPECT_EQ(oListener.vMessages[0].sFileName, sPath);
    EXPECT_EQ(oReader.HandledLines(), std::vector<std::string>({sVersion, sMarker, sEpoch1, sSat1}));
    EXPECT_EQ(oReader.vHandled[1].uLineNumber, 3u);
    EXPECT_EQ(oReader.iFinishes, 1);
}

// A source that fails without making progress ends the loop instead of spinning.
class CStuckSource : public CMemorySource {
public:
    CStuckSource() : CMemorySource("", "stuck") {}
    eRNX_ERROR ReadLine(std::string& rsLine) override
    {
        // Leaves no text from an earlier read in the caller's string, so nothing could be handled
        // by mistake.
        rsLine.clear();
        ++iReads;
        return eRNX_E_FILE_READ_ERROR;
    }
    int iReads = 0;
};

// Both sources fail at the read and not at the start, so Read returns success, the listener gets
// the errors and Finish runs once.
TEST(ReaderBase, FailingSourcesEnd)
{
    {
        CStuckSource oSource;
        oSource.Open();
        CRecordingListener oListener;
        CTestReader oReader;
        oReader.pSource = &oSource;
        oReader.SetErrorListener(&oListener);
        uint32_t uStatus = 0;
        EXPECT_EQ(oReader.Read(uStatus), eRNX_S_OK);
        // One repeated attempt is tolerated, more would mean the loop does not notice that the
        // source stands still. The next check ties each failed read to exactly one message.
        EXPECT_LE(oSource.iReads, 2);
        EXPECT_EQ(oListener.vMessages.size(), size_t(oSource.iReads));
        EXPECT_EQ(oReader.iFinishes, 1);
    }
    {
        CMemorySource oClosed(JoinLines({sVersion}), "closed");   // never opened
        CRecordingListener oListener;
        CTestReader oReader;
        oReader.pSource = &oClosed;
        oReader.SetErrorListener(&oListener);
        uint32_t uStatus = 0;
        EXPECT_EQ(oReader.Read(uStatus), eRNX_S_OK);
        EXPECT_EQ(oListener.vMessages.size(), 1u);
        EXPECT_EQ(oReader.iFinishes, 1);
    }
}

// Without a source the run fails before it begins: the error comes back as the result, Finish is
// not called and no line reader is left behind.
TEST(ReaderBase, NoSource)
{
    CTestReader oReader;
    uint32_t uStatus = 0;
    EXPECT_EQ(oReader.Read(uStatus), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(oReader.iFinishes, 0);
    EXPECT_EQ(oReader.pLineReader, nullptr);
}

// The source's name is fetched during the start, so a failure there ends the run before the first
// line is handled.
TEST(ReaderBase, NameFailureEndsTheRun)
{
    ReadRun oRun(JoinLines({sVersion}));
    oRun.oSource.bFailName = true;
    EXPECT_EQ(oRun.Read(), eRNX_E_FILE_READ_ERROR);
    EXPECT_TRUE(oRun.oReader.vHandled.empty());
}

// Marks the odd labels from 1 to 39 and then three numbers outside the range 1 to 40, which must
// leave no trace. An unchecked shift that wraps at 64 would turn 1000 into 40 and show an even
// label as seen.
TEST(ReaderBase, LabelMaskHoldsEveryLabelApart)
{
    CTestReader oReader;
    for (uint32_t uLabel = 1; uLabel <= 40; uLabel += 2)
        oReader.MarkLabelSeen(uLabel);
    oReader.MarkLabelSeen(0);
    oReader.MarkLabelSeen(41);
    oReader.MarkLabelSeen(1000);
    for (uint32_t uLabel = 0; uLabel <= 64; ++uLabel)
        EXPECT_EQ(oReader.IsLabelSeen(uLabel), uLabel <= 40 && uLabel % 2 == 1) << uLabel;
}

// ---- time window ----

TEST(ReaderBase, SetEpochRange)
{
    const RNX_DATETIME oZero;
    const RNX_DATETIME oGood = MakeEpoch(1, 2020, 1, 1, 0, 0, 0.0);
    const RNX_DATETIME oNoSystem = MakeEpoch(0, 2020, 1, 1, 0, 0, 0.0);
    const RNX_DATETIME oInvalid = MakeEpoch(1, 2020, 2, 30, 0, 0, 0.0);
    struct Case {
        RNX_DATETIME oFirst, oLast;
        eRNX_ERROR eResult;
        bool bFirstSet, bLastSet;
    };
    const Case aCases[] = {
        {oZero, oZero, eRNX_S_OK, false, false},
        {oGood, oZero, eRNX_S_OK, true, false},
        {oZero, oGood, eRNX_S_OK, false, true},
        {oNoSystem, oGood, eRNX_W_DATA_INVALID, false, true},
        {oGood, oInvalid, eRNX_W_DATA_INVALID, true, false},
        {oInvalid, oNoSystem, eRNX_W_DATA_INVALID, false, false},
    };
    for (const Case& roCase : aCases) {
        // A new reader for each case, so that an end stored by one case cannot satisfy the next.
        CTestReader oReader;
        EXPECT_EQ(oReader.SetEpochRange(roCase.oFirst, roCase.oLast), roCase.eResult);
        EXPECT_EQ(!oReader.oFirstEpoch.IsUnset(), roCase.bFirstSet);
        EXPECT_EQ(!oReader.oLastEpoch.IsUnset(), roCase.bLastSet);
    }
}

// The window runs from 01:00:00 to 02:00:00 and both limits belong to it: 02:00:00.000 is inside,
// 02:00:00.001 is not. An end that is not set leaves that side open.
TEST(ReaderBase, IsInTimeWindow)
{
    const RNX_DATETIME oFirst = MakeEpoch(1, 2020, 1, 1, 1, 0, 0.0);
    const RNX_DATETIME oLast = MakeEpoch(1, 2020, 1, 1, 2, 0, 0.0);
    struct Case {
        bool bFirst, bLast;
        RNX_DATETIME oEpoch;
        bool bInside;
    };
    const Case aCases[] = {
        {false, false, MakeEpoch(1, 2020, 1, 1, 0, 0, 0.0), true},
        {false, false, RNX_DATETIME(), false},                    // all zero: outside any window
        {false, true, MakeEpoch(1, 2020, 1, 1, 2, 0, 0.0), true},     // equal to the last epoch
        {false, true, MakeEpoch(1, 2020, 1, 1, 2, 0, 0.001), false},
        {true, false, MakeEpoch(1, 2020, 1, 1, 1, 0, 0.0), true},     // equal to the first epoch
        {true, false, MakeEpoch(1, 2020, 1, 1, 0, 59, 59.9), false},
        {true, true, MakeEpoch(5, 2020, 1, 1, 1, 30, 0.0), true},     // time systems are not compared
        {true, true, MakeEpoch(1, 2019, 12, 31, 23, 59, 59.0), false},
        {true, true, MakeEpoch(1, 2020, 1, 2, 0, 0, 0.0), false},
    };
    for (const Case& roCase : aCases) {
        CTestReader oReader;
        oReader.SetEpochRange(roCase.bFirst ? oFirst : RNX_DATETIME(), roCase.bLast ? oLast : RNX_DATETIME());
        EXPECT_EQ(oReader.IsInTimeWindow(roCase.oEpoch), roCase.bInside)
            << int(roCase.oEpoch.uHour) << ":" << int(roCase.oEpoch.uMinute) << ":" << roCase.oEpoch.dSeconds;
    }
}

// ---- skip helpers ----

struct SkipCase {
    const char* pName;
    uint32_t uFileType;
    int iHelper;         // 0 epoch, 1 record, 2 SBAS record
    uint32_t uFlag;      // epoch flag for the epoch helper
    int64_t iCount;
    std::vector<std::string> vLines;   // the lines after the record's first line
    eRNX_ERROR eResult;
    // What could not be skipped; 0 on success, so a caller can tell how much a short record lacks.
    int64_t iCountAfter;
    std::string sNextLine;             // what the source gives next
    uint32_t uLineNumberAfter;
};

class ReaderBaseSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(ReaderBaseSkip, Lines)
{
    // The text starts with the second line of the record, as if the caller had just read the
    // first.
    const SkipCase& roCase = GetParam();
    CMemorySource oSource(JoinLines(roCase.vLines), "skip");
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    CTestReader oReader(roCase.uFileType);
    oReader.pSource = &oSource;
    CRnxLineReader oLineReader(&oSource);
    // Starts at 10 so that the expected numbers show how many lines the helper consumed: 12 means
    // two. A line that ends the skip without belonging to the record must not be counted.
    oLineReader.uLineNumber = 10;
    eRNX_ERROR eResult = eRNX_S_OK;
    int64_t iCount = roCase.iCount;
    if (roCase.iHelper == 0) {
        // The epoch helper takes its count as a 16-bit reference, so it works on a narrowed copy
        // that is then copied back for the common checks. The counts in the table are small enough
        // to fit.
        int16_t iCount16 = int16_t(roCase.iCount);
        eResult = oReader.SkipEpochLines(iCount16, roCase.uFlag, oLineReader);
        iCount = iCount16;
    }
    else if (roCase.iHelper == 1) {
        eResult = oReader.SkipRecordLines(iCount, oLineReader);
    }
    else {
        eResult = oReader.SkipSbasRecordLines(iCount, oLineReader);
    }
    EXPECT_EQ(eResult, roCase.eResult);
    EXPECT_EQ(iCount, roCase.iCountAfter);
    EXPECT_EQ(oLineReader.uLineNumber, roCase.uLineNumberAfter);
    std::string sLine;
    // Reads from the source itself rather than the line reader. The line that ended the skip has
    // to come out again here, which shows that the helper went back to its start.
    oSource.ReadLine(sLine);
    EXPECT_EQ(sLine, roCase.sNextLine);
}

const std::string sMetValues = "    1013.2    12.3";   // 18 characters: (18 - 3) / 7 = 2 values
const std::string sMetFirst = " 20  1  1  0  0  0 1013.2";
const std::string sSbasBytes = "       9A 12 34 56";  // 18 characters: (18 - 6) / 3 = 4 bytes
const std::string sSbasFirst = "S20 20  1  1  0  0  0 L1  32  1 SBA";

INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderBaseSkip,
    ::testing::Values(
        SkipCase{"epoch_all_lines", 1, 0, 1, 2, {sSat1, sSat2, sEpoch2}, eRNX_S_OK, 0, sEpoch2, 12},
        SkipCase{"epoch_cut_short", 1, 0, 1, 3, {sSat1, sSat2, sEpoch2}, eRNX_W_DATA_OBS_MISSING, 1, sEpoch2, 12},
        SkipCase{"epoch_header_line_inside", 1, 0, 2, 2, {sSat1, sComment}, eRNX_W_DATA_OBS_MISSING, 1, sComment, 11},
        SkipCase{"epoch_end_of_source", 1, 0, 1, 3, {sSat1}, eRNX_W_DATA_OBS_MISSING, 2, "", 11},
        SkipCase{"cycle_slip_epoch", 1, 0, 7, 1, {sSat1, sEpoch2}, eRNX_S_OK, 0, sEpoch2, 11},
        SkipCase{"event_header_lines", 1, 0, 5, 2, {sComment, sMarker, sEpoch2}, eRNX_S_OK, 0, sEpoch2, 12},
        SkipCase{"event_cut_by_satellite", 1, 0, 4, 2, {sComment, sSat1}, eRNX_W_HEADER_DATA_MISSING, 1, sSat1, 11},
        SkipCase{"met_values", 3, 1, 0, 4, {sMetValues, sMetValues, sMetFirst}, eRNX_S_OK, 0, sMetFirst, 12},
        SkipCase{"met_cut_short", 3, 1, 0, 5, {sMetValues, sMetFirst}, eRNX_W_DATA_OBS_MISSING, 3, sMetFirst, 11},
        // The source ends before the record's values are all read: the record is short.
        SkipCase{"met_end_of_source", 3, 1, 0, 5, {sMetValues}, eRNX_W_DATA_OBS_MISSING, 3, "", 11},
        // A continuation line shorter than its fixed part counts no value and never wraps the count.
        SkipCase{"met_short_line", 3, 1, 0, 2, {"    ", sMetValues, sMetFirst}, eRNX_S_OK, 0, sMetFirst, 12},
        SkipCase{"aux_values", 5, 1, 0, 2, {sSat1, sEpoch2}, eRNX_S_OK, 0, sEpoch2, 11},
        SkipCase{"sbas_bytes", 4, 2, 0, 8, {sSbasBytes, sSbasBytes, sSbasFirst}, eRNX_S_OK, 0, sSbasFirst, 12},
        SkipCase{"sbas_short_lines", 4, 2, 0, 4, {"       ", sSbasBytes, sSbasFirst}, eRNX_S_OK, 0, sSbasFirst, 12},
        SkipCase{"sbas_cut_short", 4, 2, 0, 8, {sSbasBytes, sSbasFirst}, eRNX_W_DATA_OBS_MISSING, 4, sSbasFirst, 11},
        SkipCase{"sbas_end_of_source", 4, 2, 0, 8, {sSbasBytes}, eRNX_W_DATA_OBS_MISSING, 4, "", 11},
        SkipCase{"nothing_to_skip", 3, 1, 0, 0, {sMetValues}, eRNX_S_OK, 0, sMetValues, 10}),
    CaseName());

// The helpers need the source position to be able to return to a line they should not have taken.
// A closed source has none, so all three fail with the read error.
TEST(ReaderBase, SkipWithoutPositionFails)
{
    CMemorySource oSource(JoinLines({sSat1}), "closed");   // not open: no position
    CTestReader oReader;
    oReader.pSource = &oSource;
    CRnxLineReader oLineReader(&oSource);
    int16_t iCount = 1;
    int64_t iValues = 1;
    EXPECT_EQ(oReader.SkipEpochLines(iCount, 1, oLineReader), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(oReader.SkipRecordLines(iValues, oLineReader), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(oReader.SkipSbasRecordLines(iValues, oLineReader), eRNX_E_FILE_READ_ERROR);
}

} // namespace

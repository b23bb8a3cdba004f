/*
 * Checks, byte for byte, how header texts reach the output, by flushing and reading the file back.
 * Texts set before Header() are kept per label and written in a fixed order. Texts set after it
 * also go into the body as event records with flag 4. Such a record starts with count 0, takes in
 * lines from later setters and gets its real count when the next data line arrives. The fixture
 * shares one recording listener and one writer, and a path must be opened before output can
 * appear.
 */
#include "RnxWriterBase.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "writer_test_support.h"

namespace {

// The event line as it stands before its count is known. Marker and blanks fill 29 bytes and the
// flag three more, so the count occupies bytes 32 to 34 of a line of 37 bytes, CR LF included.
const std::string kEventLine = ">" + std::string(28, ' ') + "  4  0\r\n";

std::string EventLine(unsigned uCount)
{
    std::string sCount = std::to_string(uCount);
    // Holds for one to three digits: 3 gets two blanks in front, 998 gets none. With four digits
    // the unsigned difference 3 - 4 wraps to a huge length and insert throws.
    sCount.insert(0, 3 - sCount.size(), ' ');
    return ">" + std::string(28, ' ') + "  4" + sCount + "\r\n";
}

// Lines are numbered from 0, so a lost, doubled or swapped line changes the text: Comments(2, "c")
// gives c0 and c1. SetHeaderLine receives the line count separately, and the two must agree.
std::string Comments(size_t uCount, const char* pPrefix)
{
    std::string sText;
    for (size_t u = 0; u < uCount; ++u)
        sText += HeaderLine(pPrefix + std::to_string(u), "COMMENT");
    return sText;
}

class HeaderStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        sDir = ScratchDir("test_headerstore_tmp");
        sPath = RnxJoinPath(sDir, "w.20O");
    }
    std::string Content()
    {
        // The file is read back by name while the writer's stream is still open, so buffered bytes
        // have to go out first. Flushing does not finish a pending event record; its count still
        // reads 0 afterwards.
        oWriter.Flush(&oWriter.oLineWriter);
        return ReadFile(oWriter.sName);
    }

    std::string sDir;
    std::string sPath;
    // Declared before the writer that receives its address, so it is built first and destroyed
    // last.
    CRecordingListener oListener;
    CTestWriter oWriter{eRNX_VERSION_304, &oListener};
};

// The texts are set in a different order from the one expected in the file. Some labels drop out:
// two that no header holds, one foreign to observation files, a suppressed one and one whose text
// is empty.
TEST_F(HeaderStore, HeaderOrderSuppressedAndEmptyLabels)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    const std::string sVersion = HeaderLine("     3.04           OBSERVATION DATA    M: MIXED", "RINEX VERSION / TYPE");
    const std::string sComments = HeaderLine("one", "COMMENT") + HeaderLine("two", "COMMENT");
    oWriter.Store(eLABEL_LEAP_SECONDS, "    18");
    oWriter.Store(eLABEL_GLONASS_COD_PHS_BIS, " C1C    0.000");
    oWriter.Store(eLABEL_NR_OF_SATELLITES, "    12");                 // never in a header
    oWriter.Store(eLABEL_PRN_NR_OF_OBS, "   G01    10");              // never in a header
    oWriter.Store(eLABEL_IONOSPHERIC_CORR, "GPSA   1.0");             // not an observation label
    oWriter.Store(eLABEL_INTERVAL, "    30.000");
    oWriter.Store(eLABEL_MARKER_NAME, "MARK");
    oWriter.Store(eLABEL_MARKER_TYPE, "GEODETIC");                    // suppressed below
    oWriter.SetHeaderLine("", eLABEL_SIGNAL_STRENGTH_UNIT, &oWriter.oLineWriter, 0);   // present, empty
    // SetHeaderLine takes finished lines and their number, whereas Store takes the data columns
    // alone and the label is added for it.
    oWriter.SetHeaderLine(sComments, eLABEL_COMMENT, &oWriter.oLineWriter, 2);
    oWriter.SetHeaderLine(sVersion, eLABEL_RINEX_VERSION_TYPE, &oWriter.oLineWriter, 1);
    oWriter.SetHeaderLine("ignored", eLABEL_UNKNOWN, &oWriter.oLineWriter, 0);
    oWriter.uSuppressedLabels = uint64_t(1) << eLABEL_MARKER_TYPE;
    // An empty text still marks its label as present. The unknown label is not recorded, and it
    // leaves oErrorInfo at the version label set by the call before.
    EXPECT_EQ(oWriter.setLabelsPresent.count(eLABEL_SIGNAL_STRENGTH_UNIT), 1u);
    EXPECT_EQ(oWriter.setLabelsPresent.count(eLABEL_UNKNOWN), 0u);
    EXPECT_EQ(oWriter.oErrorInfo.uLabel, eLABEL_RINEX_VERSION_TYPE);

    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    const std::string sExpected = sVersion + sComments + HeaderLine("MARK", "MARKER NAME") +
                                  HeaderLine("    30.000", "INTERVAL") +
                                  HeaderLine(" C1C    0.000", "GLONASS COD/PHS/BIS") +
                                  HeaderLine("    18", "LEAP SECONDS") + HeaderLine("", "END OF HEADER");
    EXPECT_EQ(Content(), sExpected);
    EXPECT_EQ(oWriter.auLineOffsets[eLABEL_RINEX_VERSION_TYPE], 0u);
    // One line is 82 bytes here: 60 data columns, the 20 characters of the version label and CR
    // LF. A label with several lines keeps the offset of its first one.
    EXPECT_EQ(oWriter.auLineOffsets[eLABEL_COMMENT], 82u);
    EXPECT_EQ(oWriter.auLineOffsets[eLABEL_MARKER_NAME], sExpected.find("MARK "));
    EXPECT_EQ(oWriter.auLineOffsets[eLABEL_LEAP_SECONDS], sExpected.find("    18"));
    EXPECT_EQ(oWriter.auLineOffsets[eLABEL_END_OF_HEADER], sExpected.size() - HeaderLine("", "END OF HEADER").size());
    EXPECT_EQ(oWriter.oLineWriter.uLinesWritten, 8u);
    EXPECT_EQ(oWriter.oErrorInfo.uLineNumber, 8u);
    EXPECT_EQ(oWriter.oErrorInfo.uLabel, eLABEL_END_OF_HEADER);
    EXPECT_EQ(oWriter.uBodyState, CRnxWriterBase::BodyEmpty);
}

struct FileTypeCase {
    uint32_t uFileType;
    std::vector<eRNX_LABEL> vWritten;
};

// Every file type gets a fresh writer and the same eight labels; the table lists the survivors in
// file order. The marker number appears in each type, the interval only in observation files, and
// the two correction labels only in navigation files.
TEST_F(HeaderStore, LabelsOfEachFileType)
{
    const eRNX_LABEL aStored[] = {eLABEL_REC_INDEX_TYPE_VERS, eLABEL_SENSOR_POS_XYZ_H,  eLABEL_SENSOR_MOD_TYPE_ACC,
                                  eLABEL_NR_TYPES_OF_OBSERV,  eLABEL_TIME_SYSTEM_CORR,  eLABEL_IONOSPHERIC_CORR,
                                  eLABEL_INTERVAL,            eLABEL_MARKER_NUMBER};
    const FileTypeCase aCases[] = {
        {eRNX_FILETYPE_OBS, {eLABEL_MARKER_NUMBER, eLABEL_INTERVAL}},
        {eRNX_FILETYPE_NAV, {eLABEL_MARKER_NUMBER, eLABEL_IONOSPHERIC_CORR, eLABEL_TIME_SYSTEM_CORR}},
        {eRNX_FILETYPE_MET,
         {eLABEL_MARKER_NUMBER, eLABEL_NR_TYPES_OF_OBSERV, eLABEL_SENSOR_MOD_TYPE_ACC, eLABEL_SENSOR_POS_XYZ_H}},
        {eRNX_FILETYPE_AUX,
         {eLABEL_MARKER_NUMBER, eLABEL_NR_TYPES_OF_OBSERV, eLABEL_SENSOR_MOD_TYPE_ACC, eLABEL_SENSOR_POS_XYZ_H}},
        {eRNX_FILETYPE_SBAS, {eLABEL_MARKER_NUMBER, eLABEL_REC_INDEX_TYPE_VERS}},
    };
    for (const FileTypeCase& roCase : aCases) {
        CTestWriter oTyped;
        oTyped.uFileType = roCase.uFileType;
        ASSERT_TRUE(oTyped.Open(RnxJoinPath(sDir, "type" + std::to_string(roCase.uFileType))));
        for (eRNX_LABEL eLabel : aStored)
            oTyped.Store(eLabel, "L" + std::to_string(eLabel));
        ASSERT_EQ(oTyped.Header(), eRNX_S_OK);
        std::string sExpected;
        for (eRNX_LABEL eLabel : roCase.vWritten)
            sExpected += oTyped.asStoredTexts[eLabel];
        sExpected += HeaderLine("", "END OF HEADER");
        oTyped.Flush(&oTyped.oLineWriter);
        EXPECT_EQ(ReadFile(oTyped.sName), sExpected) << roCase.uFileType;
    }
}

TEST_F(HeaderStore, EventRecordBytesBeforeAndAfterThePatch)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    oWriter.Store(eLABEL_MARKER_NAME, "MARK");
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    const std::string sHeader = Content();
    ASSERT_TRUE(oWriter.Data("> DATA 1\r\n"));

    ASSERT_EQ(oWriter.Store(eLABEL_MARKER_NAME, "NEW"), eRNX_S_OK);
    EXPECT_EQ(oWriter.uBodyState, CRnxWriterBase::BodyEventRecord);
    EXPECT_EQ(oWriter.uLastEpochFlag, eRNX_EPOCHFLAG_HEADER_INFO);
    EXPECT_EQ(oWriter.uPendingRecordLines, 1u);
    // The offset counts from the start of the file: the header, 10 bytes for "> DATA 1" with CR
    // LF, then 32 bytes into the event line.
    EXPECT_EQ(oWriter.uCountFieldOffset, sHeader.size() + 10 + 32);
    EXPECT_EQ(Content(), sHeader + "> DATA 1\r\n" + kEventLine + HeaderLine("NEW", "MARKER NAME"));
    EXPECT_EQ(oWriter.asStoredTexts[eLABEL_MARKER_NAME], HeaderLine("NEW", "MARKER NAME"));

    // A second setter joins the same record.
    ASSERT_EQ(oWriter.SetHeaderLine(Comments(2, "c"), eLABEL_COMMENT, &oWriter.oLineWriter, 2), eRNX_S_OK);
    // Data closes the record before its own line counts for anything: one marker line plus two
    // comments make the patched count 3.
    ASSERT_TRUE(oWriter.Data("> DATA 2\r\n"));
    EXPECT_EQ(Content(), sHeader + "> DATA 1\r\n" + EventLine(3) + HeaderLine("NEW", "MARKER NAME") +
                             Comments(2, "c") + "> DATA 2\r\n");
    EXPECT_EQ(oWriter.uPendingRecordLines, 0u);
    // Two header lines, two data lines, the event line and its three header lines make 8. Patching
    // the count overwrites bytes and adds no line.
    EXPECT_EQ(oWriter.oLineWriter.uLinesWritten, 8u);
    EXPECT_TRUE(oListener.vErrors.empty());
}

TEST_F(HeaderStore, SuppressedLabelIsStoredButNotAppended)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    ASSERT_TRUE(oWriter.Data("> DATA\r\n"));
    const std::string sBefore = Content();
    oWriter.uSuppressedLabels = uint64_t(1) << eLABEL_COMMENT;
    ASSERT_EQ(oWriter.Store(eLABEL_COMMENT, "hidden"), eRNX_S_OK);
    EXPECT_EQ(Content(), sBefore);
    EXPECT_EQ(oWriter.asStoredTexts[eLABEL_COMMENT], HeaderLine("hidden", "COMMENT"));
    EXPECT_EQ(oWriter.uPendingRecordLines, 0u);
}

TEST_F(HeaderStore, TextRightAfterTheHeaderIsNeverPatchedIntoTheHeader)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    oWriter.Store(eLABEL_MARKER_NAME, "MARK");
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    const std::string sHeader = Content();
    // No data record yet: the text still goes into a record of its own, a bare header line after
    // END OF HEADER would not be read as one.
    ASSERT_EQ(oWriter.Store(eLABEL_COMMENT, "direct"), eRNX_S_OK);
    EXPECT_EQ(oWriter.uPendingRecordLines, 1u);
    ASSERT_TRUE(oWriter.Data("> DATA\r\n"));
    EXPECT_EQ(Content(), sHeader + ">" + std::string(28, ' ') + "  4  1\r\n" + HeaderLine("direct", "COMMENT") +
                             "> DATA\r\n");
}

// Every in-body record holds exactly the number of lines its count says.
void ExpectConsistentRecords(const std::string& rsBody, const std::vector<unsigned>& rvCounts)
{
    std::vector<unsigned> vCounts;
    size_t uPos = 0;
    while (uPos < rsBody.size()) {
        const size_t uEnd = rsBody.find('\n', uPos);
        ASSERT_NE(uEnd, std::string::npos);
        const std::string sLine = rsBody.substr(uPos, uEnd + 1 - uPos);
        uPos = uEnd + 1;
        // Only an event line has 28 blanks after '>'. A line such as "> DATA 1" already differs at
        // its third character and is skipped.
        if (sLine.compare(0, 29, ">" + std::string(28, ' ')) != 0)
            continue;
        ASSERT_EQ(sLine.size(), 37u);
        const unsigned uCount = static_cast<unsigned>(std::stoul(sLine.substr(32, 3)));
        vCounts.push_back(uCount);
        for (unsigned u = 0; u < uCount; ++u) {
            const size_t uNext = rsBody.find('\n', uPos);
            ASSERT_NE(uNext, std::string::npos);
            EXPECT_NE(rsBody[uPos], '>');
            uPos = uNext + 1;
        }
        // A count that is too small leaves a header line here, which does not start with '>'; one
        // that is too large runs into the next '>' line or the end of the text. The ASSERT macros
        // return from this helper only, so the calling test carries on.
        if (uPos < rsBody.size()) {
            EXPECT_EQ(rsBody[uPos], '>');
        }
    }
    EXPECT_EQ(vCounts, rvCounts);
}

TEST_F(HeaderStore, RecordsNeverExceed999Lines)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    const size_t uHeader = Content().size();
    ASSERT_TRUE(oWriter.Data("> DATA 1\r\n"));
    ASSERT_EQ(oWriter.SetHeaderLine(Comments(998, "a"), eLABEL_COMMENT, &oWriter.oLineWriter, 998), eRNX_S_OK);
    EXPECT_EQ(oWriter.uPendingRecordLines, 998u);
    // Two more lines would make 1000: the record is closed and a new one starts with them.
    ASSERT_EQ(oWriter.SetHeaderLine(Comments(2, "b"), eLABEL_COMMENT, &oWriter.oLineWriter, 2), eRNX_S_OK);
    EXPECT_EQ(oWriter.uPendingRecordLines, 2u);
    ASSERT_TRUE(oWriter.Data("> DATA 2\r\n"));
    // One text of 1500 lines goes out as 999 and 501.
    ASSERT_EQ(oWriter.SetHeaderLine(Comments(1500, "c"), eLABEL_COMMENT, &oWriter.oLineWriter, 1500), eRNX_S_OK);
    ASSERT_TRUE(oWriter.Data("> DATA 3\r\n"));
    const std::string sBody = Content().substr(uHeader);
    ExpectConsistentRecords(sBody, {998, 2, 999, 501});
    EXPECT_EQ(sBody.substr(0, 10 + 37), "> DATA 1\r\n" + EventLine(998));
}

TEST_F(HeaderStore, CountGoesOnlyIntoARecordOfTheCurrentFile)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    ASSERT_TRUE(oWriter.Data("> DATA\r\n"));
    ASSERT_EQ(oWriter.Store(eLABEL_COMMENT, "in the old file"), eRNX_S_OK);
    ASSERT_EQ(oWriter.uPendingRecordLines, 1u);

    // The file is closed without the record being closed; a new file takes its place.
    oWriter.oLineWriter.pFile = nullptr;
    ASSERT_EQ(oWriter.CloseOutputFile(oWriter.pFile), eRNX_S_OK);
    const std::string sOther = RnxJoinPath(sDir, "other.20O");
    oWriter.CreateOutputFile(sOther, oWriter.pFile);
    ASSERT_NE(oWriter.pFile, nullptr);
    oWriter.oLineWriter.pFile = oWriter.pFile;
    // Long enough to cover the old count field, which lay after the short header, 8 data bytes and
    // 32 bytes of event line. A patch applied to the wrong file would overwrite some of these x
    // characters.
    const std::string sText(300, 'x');
    ASSERT_TRUE(oWriter.WriteText(&oWriter.oLineWriter, sText));
    EXPECT_EQ(oWriter.PatchEventRecordCount(&oWriter.oLineWriter), eRNX_S_OK);
    EXPECT_EQ(oWriter.uPendingRecordLines, 0u);
    oWriter.Flush(&oWriter.oLineWriter);
    EXPECT_EQ(ReadFile(sOther), sText);
}

TEST_F(HeaderStore, RewriteOfAnEqualLengthLine)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    const std::string sOld = HeaderLine("    30.000", "INTERVAL");
    const std::string sNew = HeaderLine("     1.000", "INTERVAL");
    oWriter.Store(eLABEL_MARKER_NAME, "MARK");
    // Before the header nothing is written.
    EXPECT_EQ(oWriter.RewriteHeaderLine(sNew, eLABEL_INTERVAL, &oWriter.oLineWriter), eRNX_S_OK);
    EXPECT_EQ(Content(), "");
    oWriter.Store(eLABEL_INTERVAL, "    30.000");
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    ASSERT_TRUE(oWriter.Data("> DATA\r\n"));
    const std::string sBefore = Content();
    const uint64_t uLines = oWriter.oLineWriter.uLinesWritten;

    // The new line replaces the old bytes at the offset noted by Header(). The position must then
    // return to the end of the file, or the next data line would land inside the header.
    ASSERT_EQ(oWriter.RewriteHeaderLine(sNew, eLABEL_INTERVAL, &oWriter.oLineWriter), eRNX_S_OK);
    std::string sExpected = sBefore;
    sExpected.replace(oWriter.auLineOffsets[eLABEL_INTERVAL], sOld.size(), sNew);
    EXPECT_EQ(Content(), sExpected);
    EXPECT_EQ(Content().size(), sBefore.size());
    EXPECT_EQ(RnxFileTell(oWriter.pFile), static_cast<int64_t>(sBefore.size()));
    EXPECT_EQ(oWriter.asStoredTexts[eLABEL_INTERVAL], sOld);   // the store keeps its text
    EXPECT_EQ(oWriter.oLineWriter.uLinesWritten, uLines);
    ASSERT_TRUE(oWriter.Data("> NEXT\r\n"));
    EXPECT_EQ(Content(), sExpected + "> NEXT\r\n");
}

TEST_F(HeaderStore, RewriteOfAnotherLengthLeavesTheFileAlone)
{
    ASSERT_TRUE(oWriter.Open(sPath));
    oWriter.Store(eLABEL_INTERVAL, "    30.000");
    oWriter.Store(eLABEL_TIME_OF_LAST_OBS, "  2020");
    oWriter.uSuppressedLabels = uint64_t(1) << eLABEL_TIME_OF_LAST_OBS;
    ASSERT_EQ(oWriter.Header(), eRNX_S_OK);
    const std::string sBefore = Content();
    EXPECT_EQ(oWriter.RewriteHeaderLine(HeaderLine("    30.000", "INTERVAL") + "extra", eLABEL_INTERVAL,
                                        &oWriter.oLineWriter),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oWriter.RewriteHeaderLine("short\r\n", eLABEL_INTERVAL, &oWriter.oLineWriter), eRNX_W_DATA_INVALID);
    // A label that was never written (suppressed, or absent) is left alone without a report.
    EXPECT_EQ(oWriter.RewriteHeaderLine(HeaderLine("  2021", "TIME OF LAST OBS"), eLABEL_TIME_OF_LAST_OBS,
                                        &oWriter.oLineWriter),
              eRNX_S_OK);
    EXPECT_EQ(oWriter.RewriteHeaderLine(HeaderLine("x", "MARKER NAME"), eLABEL_MARKER_NAME, &oWriter.oLineWriter),
              eRNX_S_OK);
    // Label 42 is refused by return value alone. The two messages counted below come from the two
    // lines of the wrong length.
    EXPECT_EQ(oWriter.RewriteHeaderLine("x", static_cast<eRNX_LABEL>(42), &oWriter.oLineWriter),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(Content(), sBefore);
    ASSERT_EQ(oListener.vMessages.size(), 2u);
    EXPECT_EQ(oListener.vMessages[0].uCode, eRNX_W_DATA_INVALID);
    EXPECT_EQ(oListener.vMessages[0].uLabel, eLABEL_INTERVAL);
    EXPECT_EQ(oListener.vMessages[0].sFileName, sPath);
}

TEST_F(HeaderStore, ARecordLineThatCannotBeWrittenCountsNothing)
{
    std::FILE* pProbe = std::fopen("/dev/full", "wb");
    if (pProbe == nullptr)
        GTEST_SKIP() << "no /dev/full";
    std::fclose(pProbe);
    ASSERT_TRUE(oWriter.Open("/dev/full"));
    // Without a buffer each write reaches the full device and fails at once; with one, the failure
    // would show only at a later flush. The buffering has to be set before the first output on the
    // stream.
    ASSERT_EQ(setvbuf(oWriter.pFile, nullptr, _IONBF, 0), 0);
    EXPECT_EQ(oWriter.Header(), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_FALSE(oWriter.Data("> DATA\r\n"));
    EXPECT_EQ(oWriter.Store(eLABEL_COMMENT, "lost"), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oWriter.uPendingRecordLines, 0u);
    EXPECT_NE(oWriter.uBodyState, CRnxWriterBase::BodyEventRecord);
    EXPECT_EQ(oWriter.PatchEventRecordCount(&oWriter.oLineWriter), eRNX_S_OK);
    // Several writes failed above, but only one error reaches the listener.
    EXPECT_EQ(oListener.vErrors.size(), 1u);
}

TEST_F(HeaderStore, PatchWithoutPendingLinesOrWriter)
{
    EXPECT_EQ(oWriter.PatchEventRecordCount(nullptr), eRNX_S_OK);
    EXPECT_EQ(oWriter.PatchEventRecordCount(&oWriter.oLineWriter), eRNX_S_OK);
    EXPECT_EQ(oWriter.WriteHeader(nullptr), eRNX_S_OK);
    EXPECT_EQ(oWriter.SetHeaderLine("x", static_cast<eRNX_LABEL>(42), nullptr, 1), eRNX_W_DATA_INVALID);
}

} // namespace

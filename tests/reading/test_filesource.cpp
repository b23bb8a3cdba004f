// The file line source: line ends, carriage returns, the line-length limit, the end of the file,
// positions and rewinding, also across the blocks in which the file is read.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "RnxReaderFileSource.h"
#include "param_names.h"

namespace {

std::string TempPath(const std::string& rsName)
{
    // The name is the only thing that keeps the files of different tests apart, since writing to
    // an existing name replaces its content.
    return std::string(KVORINEX_BINARY_DIR) + "/filesource-" + rsName;
}

std::string WriteTemp(const std::string& rsName, const std::string& rsContent)
{
    const std::string sPath = TempPath(rsName);
    // Binary mode keeps the bytes as given. In text mode Windows would turn \n into \r\n and shift
    // the positions the tests expect.
    FILE* pFile = std::fopen(sPath.c_str(), "wb");
    // ASSERT_NE needs a function that returns void, so the check only records the failure and the
    // if below guards the null pointer.
    EXPECT_NE(pFile, nullptr) << sPath;
    if (pFile) {
        std::fwrite(rsContent.data(), 1, rsContent.size(), pFile);
        std::fclose(pFile);
    }
    return sPath;
}

// Result of one ReadLine call: its code, the line, and IsGood asked right after it.
struct Read {
    eRNX_ERROR eCode;
    std::string sLine;
    // False once the end was reached. The line of that same call can still hold text, namely a
    // last line without a line feed.
    bool bGood;
};

// Reads until the source reports its end (at most a few more calls than lines).
std::vector<Read> ReadAll(CRnxReaderFileSource& roSource, size_t uLimit = 100000)
{
    std::vector<Read> vReads;
    std::string sLine;
    // The limit ends the loop even if a source never reports its end.
    for (size_t u = 0; u < uLimit; ++u) {
        const eRNX_ERROR eCode = roSource.ReadLine(sLine);
        const bool bGood = roSource.IsGood();
        // Stored before the end check, because the call that reaches the end can deliver the last
        // line.
        vReads.push_back({eCode, sLine, bGood});
        if (!bGood)
            break;
    }
    return vReads;
}

struct LineCase {
    const char* pName;
    std::string sContent;
    std::vector<Read> vExpected;   // every call until the end state
};

class FileSourceLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(FileSourceLines, ReadsAsSpecified)
{
    const LineCase& roCase = GetParam();
    CRnxReaderFileSource oSource(WriteTemp(roCase.pName, roCase.sContent));
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    const std::vector<Read> vReads = ReadAll(oSource);
    // Has to stop the test on a mismatch, as the loop below indexes both vectors with the same
    // number.
    ASSERT_EQ(vReads.size(), roCase.vExpected.size());
    for (size_t u = 0; u < vReads.size(); ++u) {
        EXPECT_EQ(vReads[u].eCode, roCase.vExpected[u].eCode) << "call " << u;
        EXPECT_EQ(vReads[u].sLine, roCase.vExpected[u].sLine) << "call " << u;
        EXPECT_EQ(vReads[u].bGood, roCase.vExpected[u].bGood) << "call " << u;
    }
    EXPECT_EQ(oSource.Close(), eRNX_S_OK);
}

// A lent line is the line ReadLine copies, with the same codes, end states and positions.
TEST_P(FileSourceLines, LentLinesAreTheCopiedOnes)
{
    const LineCase& roCase = GetParam();
    // The prefix gives this test its own file. Otherwise it would write the one ReadsAsSpecified
    // uses for the same case, and the two could collide when run in parallel.
    CRnxReaderFileSource oSource(WriteTemp(std::string("lent-") + roCase.pName, roCase.sContent));
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    for (size_t u = 0; u < roCase.vExpected.size(); ++u) {
        std::string_view svLine;
        EXPECT_EQ(oSource.ReadLineView(svLine), roCase.vExpected[u].eCode) << "call " << u;
        EXPECT_EQ(std::string(svLine), roCase.vExpected[u].sLine) << "call " << u;
        EXPECT_EQ(oSource.IsGood(), roCase.vExpected[u].bGood) << "call " << u;
    }
}

TEST(FileSource, LentLinesAcrossBlocksKeepTheirPositions)
{
    std::string sContent;
    uint32_t uSeed = 777;
    while (sContent.size() < 2 * CRnxReaderFileSource::BlockSize + 5000) {
        uSeed = uSeed * 1103515245u + 12345u;
        size_t uLength = (uSeed >> 8) % 300;
        if ((uSeed & 0xFF) < 3)
            uLength = CRnxReaderFileSource::MaxLineLength + (uSeed & 1);
        std::string sLine(uLength, char('a' + (uSeed >> 3) % 26));
        if (uLength > 10 && (uSeed & 0x300) == 0)
            sLine[uLength / 2] = '\r';
        if ((uSeed & 0xC00) == 0)
            sLine += '\r';   // a carriage return at the end of the text as well ("\r\r\n", "\r\n")
        if ((uSeed & 0x3000) == 0)
            sLine.insert(0, 1, '\r');
        sContent += sLine;
        sContent += (uSeed & 0x10) ? "\r\n" : "\n";
    }
    const std::string sPath = WriteTemp("lent-large", sContent);
    CRnxReaderFileSource oCopying(sPath);
    CRnxReaderFileSource oLending(sPath);
    ASSERT_EQ(oCopying.Open(), eRNX_S_OK);
    ASSERT_EQ(oLending.Open(), eRNX_S_OK);
    std::string sLine;
    std::string_view svLine;
    for (size_t u = 0; oCopying.IsGood(); ++u) {
        ASSERT_EQ(oLending.ReadLineView(svLine), oCopying.ReadLine(sLine)) << u;
        ASSERT_EQ(std::string(svLine), sLine) << u;
        ASSERT_EQ(oLending.IsGood(), oCopying.IsGood()) << u;
        uint64_t uCopying = 0, uLending = 0;
        ASSERT_TRUE(oCopying.GetPosition(uCopying));
        ASSERT_TRUE(oLending.GetPosition(uLending));
        ASSERT_EQ(uLending, uCopying) << u;
    }
}

// The two sides of the length limit: 4095 characters are read, 4096 give an error and an empty
// line.
const std::string s4095(4095, 'x');
const std::string s4096(4096, 'y');

// Each expected list ends with the first call after which IsGood is false. If the file ends with a
// line feed, that is an extra call with code OK and an empty line; otherwise it is the call that
// gives the last line. Carriage returns don't count towards the limit, so 4095 characters with
// three of them still pass. A line of 8192 characters gives one error, not two. Lines without
// characters are skipped, but a line of two blanks is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSourceLines,
    ::testing::Values(
        LineCase{"lf", "AB\nC D\n", {{eRNX_S_OK, "AB", true}, {eRNX_S_OK, "C D", true}, {eRNX_S_OK, "", false}}},
        LineCase{"crlf", "AB\r\nC D\r\n",
                 {{eRNX_S_OK, "AB", true}, {eRNX_S_OK, "C D", true}, {eRNX_S_OK, "", false}}},
        LineCase{"cr-mid-line", "A\rB\r\rC\r\n\rD\n", {{eRNX_S_OK, "ABC", true}, {eRNX_S_OK, "D", true},
                                                      {eRNX_S_OK, "", false}}},
        LineCase{"empty-lines-skipped", "\n\r\n\r\r\n  \nE\n\n",
                 {{eRNX_S_OK, "  ", true}, {eRNX_S_OK, "E", true}, {eRNX_S_OK, "", false}}},
        LineCase{"last-line-without-lf", "A\nLAST", {{eRNX_S_OK, "A", true}, {eRNX_S_OK, "LAST", false}}},
        LineCase{"last-line-without-lf-cr", "A\r\nLAST\r", {{eRNX_S_OK, "A", true}, {eRNX_S_OK, "LAST", false}}},
        LineCase{"empty-file", "", {{eRNX_S_OK, "", false}}},
        LineCase{"only-line-ends", "\r\n\n\r", {{eRNX_S_OK, "", false}}},
        LineCase{"line-4095", s4095 + "\nB\n", {{eRNX_S_OK, s4095, true}, {eRNX_S_OK, "B", true}, {eRNX_S_OK, "", false}}},
        LineCase{"4095-plus-crs", "\r" + s4095 + "\r\r\nB\n",
                 {{eRNX_S_OK, s4095, true}, {eRNX_S_OK, "B", true}, {eRNX_S_OK, "", false}}},
        // The rest of an over-long line is dropped: its tail never comes back as a line.
        LineCase{"line-4096", s4096 + "\nB\n",
                 {{eRNX_E_FILE_READ_ERROR, "", true}, {eRNX_S_OK, "B", true}, {eRNX_S_OK, "", false}}},
        LineCase{"4096-twice", "A\n" + s4096 + s4096 + "\n" + s4096 + "\r\nB",
                 {{eRNX_S_OK, "A", true}, {eRNX_E_FILE_READ_ERROR, "", true}, {eRNX_E_FILE_READ_ERROR, "", true},
                  {eRNX_S_OK, "B", false}}},
        LineCase{"4096-last-without-lf", "A\n" + s4096, {{eRNX_S_OK, "A", true}, {eRNX_E_FILE_READ_ERROR, "", false}}}),
    CaseName());

TEST(FileSource, PositionIsTheOffsetOfTheNextUnreadByte)
{
    CRnxReaderFileSource oSource(WriteTemp("position", "\r\nAB\r\n\nCDE\nF"));
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    // Starts at 99 so that the 0 below must come from the call.
    uint64_t uPosition = 99;
    ASSERT_TRUE(oSource.GetPosition(uPosition));
    EXPECT_EQ(uPosition, 0u);
    std::string sLine;
    // The first call skips the empty line and reads AB, ending at 6. The line feed at offset 6 is
    // left for the second call, which skips it and reads CDE up to 11. F ends the file at 12, and
    // another call at the end stays there.
    const uint64_t auExpected[] = {6, 11, 12, 12};
    for (uint64_t uExpected : auExpected) {
        oSource.ReadLine(sLine);
        ASSERT_TRUE(oSource.GetPosition(uPosition));
        EXPECT_EQ(uPosition, uExpected) << sLine;
    }
    EXPECT_FALSE(oSource.IsGood());
}

// Position 5, taken after ONE and its line end, leads back to TWO even after the end was reached:
// SetPosition also makes IsGood true again. The last part opens the source a second time without
// closing it.
TEST(FileSource, SetPositionRewindsAndLeavesTheEndState)
{
    CRnxReaderFileSource oSource(WriteTemp("rewind", "ONE\r\nTWO\r\nTHREE"));
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    std::string sLine;
    oSource.ReadLine(sLine);
    uint64_t uAfterOne = 0;
    ASSERT_TRUE(oSource.GetPosition(uAfterOne));
    oSource.ReadLine(sLine);
    oSource.ReadLine(sLine);
    EXPECT_EQ(sLine, "THREE");
    EXPECT_FALSE(oSource.IsGood());

    oSource.SetPosition(uAfterOne);
    EXPECT_TRUE(oSource.IsGood());
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
    EXPECT_EQ(sLine, "TWO");

    oSource.SetPosition(0);
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
    EXPECT_EQ(sLine, "ONE");

    // Opening again starts over as well.
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
    EXPECT_EQ(sLine, "ONE");
}

// Lines of every length up to the limit, with both line ends, over several blocks: the source must
// split them exactly as the bytes say, and positions taken anywhere must lead back to the same line.
TEST(FileSource, LargeFileAcrossBlocks)
{
    std::string sContent;
    std::vector<std::string> vLines;
    // Offset of the first byte of each line, noted before the line is appended.
    std::vector<uint64_t> vStarts;
    uint32_t uSeed = 12345;
    while (sContent.size() < 3 * CRnxReaderFileSource::BlockSize + 1000) {
        uSeed = uSeed * 1103515245u + 12345u;
        // At least 1, because an empty line would be skipped when read and vLines would no longer
        // match call by call.
        size_t uLength = 1 + (uSeed >> 8) % 200;
        // The low byte takes each value once in 256 steps, so one line in 256 has the full
        // permitted length.
        if ((uSeed & 0xFF) == 7)
            uLength = CRnxReaderFileSource::MaxLineLength;
        std::string sLine(uLength, char('a' + (uSeed >> 3) % 26));
        // The capital letter follows the line number, so neighbouring lines differ even if their
        // length and filling are the same.
        sLine.front() = char('A' + vLines.size() % 26);
        vStarts.push_back(sContent.size());
        vLines.push_back(sLine);
        sContent += sLine;
        sContent += (uSeed & 0x10) ? "\r\n" : "\n";
    }
    CRnxReaderFileSource oSource(WriteTemp("large", sContent));
    ASSERT_EQ(oSource.Open(), eRNX_S_OK);
    std::string sLine;
    for (size_t u = 0; u < vLines.size(); ++u) {
        ASSERT_EQ(oSource.ReadLine(sLine), eRNX_S_OK) << u;
        ASSERT_EQ(sLine, vLines[u]) << u;
    }
    // The file ends with a line feed, so the end only shows in this extra call, which succeeds
    // with an empty line.
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
    EXPECT_TRUE(sLine.empty());
    EXPECT_FALSE(oSource.IsGood());

    // Jump back and forth: into the block in hand and far away from it.
    const size_t auTargets[] = {vLines.size() - 1, 0, vLines.size() / 2, 1, vLines.size() / 3, vLines.size() / 2 + 1};
    for (size_t uTarget : auTargets) {
        // The first jump starts from the end state left by the call above, so it has to clear that
        // state, too.
        oSource.SetPosition(vStarts[uTarget]);
        ASSERT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
        EXPECT_EQ(sLine, vLines[uTarget]) << uTarget;
        uint64_t uPosition = 0;
        ASSERT_TRUE(oSource.GetPosition(uPosition));
        // The last line has no successor to compare with. The read after it still returns OK, with
        // an empty line, as at the end of the first pass.
        if (uTarget + 1 < vLines.size()) {
            EXPECT_EQ(uPosition, vStarts[uTarget + 1]);
        }
        ASSERT_EQ(oSource.ReadLine(sLine), eRNX_S_OK);
        if (uTarget + 1 < vLines.size()) {
            EXPECT_EQ(sLine, vLines[uTarget + 1]);
        }
    }
}

// The constructor only takes the path, so the name is known before Open and even for a file that
// doesn't exist. Reading and asking for the position fail before Open, and reading still fails
// after an Open that found no file.
TEST(FileSource, WithoutAnOpenFile)
{
    CRnxReaderFileSource oSource(TempPath("does-not-exist"));
    std::string sName;
    EXPECT_EQ(oSource.GetName(sName), eRNX_S_OK);
    EXPECT_EQ(sName, TempPath("does-not-exist"));
    // The old content shows that a failed read empties the line and doesn't leave the previous
    // text to the caller.
    std::string sLine = "old";
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_E_FILE_READ_ERROR);
    EXPECT_TRUE(sLine.empty());
    uint64_t uPosition = 0;
    EXPECT_FALSE(oSource.GetPosition(uPosition));
    EXPECT_EQ(oSource.Open(), eRNX_E_FILE_NOT_FOUND);
    EXPECT_EQ(oSource.ReadLine(sLine), eRNX_E_FILE_READ_ERROR);
    // Close succeeds with nothing open and can be repeated.
    EXPECT_EQ(oSource.Close(), eRNX_S_OK);
    EXPECT_EQ(oSource.Close(), eRNX_S_OK);

    // After Close the source behaves as before Open, although the file exists and its line was
    // never read.
    CRnxReaderFileSource oClosed(WriteTemp("closed", "A\n"));
    ASSERT_EQ(oClosed.Open(), eRNX_S_OK);
    EXPECT_EQ(oClosed.Close(), eRNX_S_OK);
    EXPECT_EQ(oClosed.ReadLine(sLine), eRNX_E_FILE_READ_ERROR);
    EXPECT_FALSE(oClosed.GetPosition(uPosition));
}

} // namespace

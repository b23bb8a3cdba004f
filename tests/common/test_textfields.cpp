/*
 * Pins the helpers that take tokens, columns, booleans, numbers and years out of text, trim blanks
 * and count lines. Most tests run a table of inputs and expected results through one loop; the
 * CutToken test instead makes calls in sequence, where a call works on the rest that the one
 * before it left. The Cut and Trim helpers change the string they are given, while the Parse
 * helpers return success and write the value to a second argument, also on failure.
 */
#include <gtest/gtest.h>

#include <string>

#include "RnxTextFields.h"

namespace {

struct TokenCase {
    const char* pText;
    // This many characters are taken after the leading delimiters even if there are delimiters
    // among them.
    size_t uMinLength;
    // Where the delimiter list starts: 0 uses blank, CR and LF, 1 uses CR and LF, 2 uses LF alone,
    // and from 3 on nothing delimits.
    int32_t iDelimStart;
    const char* pToken;
};

TEST(GetToken, Table)
{
    const TokenCase aCases[] = {
        {"  C1C L1C", 0, 0, "C1C"},
        {"  C 1 X", 3, 0, "C 1"},          // the first three characters may hold blanks
        {"  C1", 3, 0, "C1"},              // shorter than the minimum: the whole remainder
        {"   ", 0, 0, ""},
        {"", 0, 0, ""},
        {"\r\n AB\r\nCD", 0, 0, "AB"},
        {"one two\r\nthree", 0, 1, "one two"},   // CR and LF only
        {"\r\none two\rthree", 0, 1, "one two"},
        {"a b\rc\nd", 0, 2, "a b\rc"},      // LF only
        {"  a b\r\n", 0, 3, "  a b\r\n"},   // no delimiter
        {" AB", 0, 7, " AB"},              // starts beyond the list count as none
        {" AB CD", 0, -2, "AB"},           // negative starts as 0
    };
    for (const TokenCase& roCase : aCases) {
        const std::string sText = roCase.pText;
        EXPECT_EQ(RnxGetToken(sText, roCase.uMinLength, roCase.iDelimStart), roCase.pToken) << '"' << roCase.pText << '"';
        EXPECT_EQ(sText, roCase.pText);
    }
}

TEST(CutToken, ConsumesTokenAndLeavesTheEndingDelimiter)
{
    std::string sText = "AB CD";
    // The blank that ended the token stays in front of CD, and the next call skips it as a leading
    // delimiter.
    EXPECT_EQ(RnxCutToken(sText, 0, 0), "AB");
    EXPECT_EQ(sText, " CD");
    EXPECT_EQ(RnxCutToken(sText, 0, 0), "CD");
    EXPECT_EQ(sText, "");
    EXPECT_EQ(RnxCutToken(sText, 0, 0), "");

    sText = "   ";   // only delimiters: unchanged
    // Nothing is consumed here, so a caller that cuts in a loop has to stop at an empty token and
    // not wait for an empty string.
    EXPECT_EQ(RnxCutToken(sText, 0, 0), "");
    EXPECT_EQ(sText, "   ");

    sText = "first line\r\nsecond line";
    EXPECT_EQ(RnxCutToken(sText, 0, 1), "first line");
    EXPECT_EQ(sText, "\r\nsecond line");
    EXPECT_EQ(RnxCutToken(sText, 0, 1), "second line");
    EXPECT_EQ(sText, "");

    sText = "  C 1 X";
    EXPECT_EQ(RnxCutToken(sText, 3, 0), "C 1");
    EXPECT_EQ(sText, " X");
}

TEST(CutColumns, Table)
{
    std::string sHundred;
    // Column n holds the digit n % 10, so a cut that is off by one shows in the result.
    for (int i = 0; i < 100; ++i) {
        sHundred += static_cast<char>('0' + i % 10);
    }
    const struct {
        // Columns count from 0 and both ends are included: 0 to 59 is 60 characters. A last column
        // past the end is limited to the text, so 90 to 150 gives ten. If the first column is past
        // the end, or the last is before the first, the text stays as it is.
        size_t uFirst;
        size_t uLast;
        std::string sResult;
        std::string sRest;
    } aCases[] = {
        {0, 59, sHundred.substr(0, 60), sHundred.substr(60)},
        {10, 19, sHundred.substr(10, 10), sHundred.substr(20)},   // columns before the first go as well
        {90, 150, sHundred.substr(90), ""},
        {99, 99, sHundred.substr(99), ""},
        {120, 150, "", sHundred},
        {20, 10, "", sHundred},
        {100, 200, "", sHundred},
    };
    for (const auto& roCase : aCases) {
        std::string sText = sHundred;
        EXPECT_EQ(RnxCutColumns(sText, roCase.uFirst, roCase.uLast), roCase.sResult) << roCase.uFirst;
        EXPECT_EQ(sText, roCase.sRest) << roCase.uFirst;
    }
    // Column 0 of an empty text is already past its end, the same case as column 100 of a hundred
    // characters.
    std::string sEmpty;
    EXPECT_EQ(RnxCutColumns(sEmpty, 0, 0), "");
    EXPECT_EQ(sEmpty, "");
}

TEST(ParseBool, Table)
{
    // The words are found anywhere in the text and in either case: "untrue" reads as true, and so
    // does "10", which holds both digits.
    const struct {
        const char* pText;
        bool bOk;
        bool bValue;
    } aCases[] = {
        {"true", true, true},    {"  TRUE  x", true, true}, {"1", true, true},   {"FALSE", true, false},
        {"0", true, false},      {"10", true, true},        {"yes", false, false}, {"", false, false},
        {"   ", false, false},   {"untrue", true, true},    {"false1", true, true},   // "1" is tried before "FALSE"
    };
    for (const auto& roCase : aCases) {
        // Starts as the opposite of the expected value, so a call that leaves the output untouched
        // fails, also where parsing is refused.
        bool bValue = !roCase.bValue;
        EXPECT_EQ(RnxParseBool(roCase.pText, bValue), roCase.bOk) << roCase.pText;
        EXPECT_EQ(bValue, roCase.bValue) << roCase.pText;
    }
}

// Reads the number at the start, after blanks and an optional sign, and ignores what follows.
// Numbers outside 32 bits fail and give 0; 2147483648 is the first one too large.
TEST(ParseInt, Table)
{
    const struct {
        const char* pText;
        bool bOk;
        int32_t iValue;
    } aCases[] = {
        {"12abc", true, 12},      {"abc", false, 0},      {"", false, 0},        {"   -42  7", true, -42},
        {"+5", true, 5},          {"2147483647", true, 2147483647},            {"2147483648", false, 0},
        {"-2147483648", true, INT32_MIN},                 {"-99999999999", false, 0}, {"- 5", false, 0},
    };
    for (const auto& roCase : aCases) {
        // No case expects -1, so an output that was not written is noticed.
        int32_t iValue = -1;
        EXPECT_EQ(RnxParseInt(roCase.pText, iValue), roCase.bOk) << roCase.pText;
        EXPECT_EQ(iValue, roCase.iValue) << roCase.pText;
    }
}

// Numbers 80 to 99 become 1980 to 1999, and 0 to 79 become 2000 to 2079. Other numbers must lie in
// 1980 to 2100. A refused number is still written, cut to 16 bits, so -1 arrives as 65535; one too
// large for the integer parser gives 0.
TEST(ParseYear, Table)
{
    const struct {
        const char* pText;
        bool bOk;
        uint16_t uYear;
    } aCases[] = {
        {"0", true, 2000},       {"79", true, 2079},      {"80", true, 1980},     {"99", true, 1999},
        {" 2100", true, 2100},   {"2101", false, 2101},   {"1979", false, 1979},  {"1980", true, 1980},
        {"100", false, 100},     {"", false, 0},          {"xx", false, 0},       {"-1", false, 65535},
        // 67536 cut to 16 bits is 2000: the range is checked on the number as read
        {"67536", false, 2000},
        {"99999999999", false, 0},
    };
    for (const auto& roCase : aCases) {
        uint16_t uYear = 1;
        EXPECT_EQ(RnxParseYear(roCase.pText, uYear), roCase.bOk) << roCase.pText;
        EXPECT_EQ(uYear, roCase.uYear) << roCase.pText;
    }
}

// Only the blank character is trimmed; a tab stays and also protects the blanks behind it.
TEST(Trim, OnlyBlanks)
{
    const struct {
        const char* pText;
        const char* pLeft;
        const char* pRight;
        const char* pBoth;
    } aCases[] = {
        {"  A B  ", "A B  ", "  A B", "A B"},
        {"    ", "", "", ""},
        {"", "", "", ""},
        {"\tA ", "\tA ", "\tA", "\tA"},
        {"AB", "AB", "AB", "AB"},
    };
    for (const auto& roCase : aCases) {
        std::string sLeft = roCase.pText, sRight = roCase.pText;
        RnxTrimLeft(sLeft);
        RnxTrimRight(sRight);
        EXPECT_EQ(sLeft, roCase.pLeft);
        EXPECT_EQ(sRight, roCase.pRight);
        EXPECT_EQ(RnxTrimmed(roCase.pText), roCase.pBoth);
    }
}

TEST(CountLines, LineFeedsAndLines)
{
    const struct {
        const char* pText;
        uint32_t uLineFeeds;
        // Equals the line feeds, plus one if there is text after the last of them: "A\r\nB" has
        // one line feed and two lines.
        uint32_t uLines;   // an unterminated last line counts
    } aCases[] = {
        {"", 0, 0},
        {"A\r\n", 1, 1},
        {"A\r\nB\r\n", 2, 2},
        {"A\r\nB", 1, 2},
        {"\n\n", 2, 2},
        {"A", 0, 1},
    };
    for (const auto& roCase : aCases) {
        const std::string sText = roCase.pText;
        EXPECT_EQ(RnxCountLineFeeds(sText), roCase.uLineFeeds) << sText;
        EXPECT_EQ(RnxCountLines(sText.data(), sText.size()), roCase.uLines) << sText;
    }
}

}  // namespace

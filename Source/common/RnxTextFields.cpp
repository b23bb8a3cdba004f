#include "RnxTextFields.h"

#include "RnxNumberFields.h"
#include "RnxTables.h"

#include <iterator>

namespace {

// The order matters: a delimiter set is a tail of this array, so start 1 drops the blank and start
// 2 the CR as well. The count leaves out the terminating zero.
const char acDelimiters[] = " \r\n";
constexpr size_t uDelimiterCount = 3;

// The set points into the static array above and is always used together with its count.
struct Delimiters {
    const char* pSet;
    size_t uCount;
};

// Delimiter set chosen by its start index into blank, CR, LF; out-of-range starts are clamped.
Delimiters GetDelimiters(int32_t iStart)
{
    const size_t uStart = iStart <= 0 ? 0 : (static_cast<size_t>(iStart) > uDelimiterCount ? uDelimiterCount
                                                                                             : static_cast<size_t>(iStart));
    return Delimiters{acDelimiters + uStart, uDelimiterCount - uStart};
}

// Position and length of the next token; false when the text holds no token.
bool FindToken(const std::string& rsText, size_t uMinLength, int32_t iDelimStart, size_t& ruPos, size_t& ruLength)
{
    if (rsText.empty()) {
        return false;
    }
    const Delimiters oDelims = GetDelimiters(iDelimStart);
    // Without delimiters the token is the whole text from position 0.
    const size_t uFirst = oDelims.uCount == 0 ? 0 : rsText.find_first_not_of(oDelims.pSet, 0, oDelims.uCount);
    if (uFirst == std::string::npos) {
        return false;
    }
    const size_t uRemainder = rsText.size() - uFirst;
    size_t uEnd = std::string::npos;
    // Delimiters within the first uMinLength characters belong to the token: "AB CD EF" with a
    // minimum of 4 is searched from index 4 and gives "AB CD". When no more than the minimum is
    // left, all of it is taken, trailing delimiters included.
    if (oDelims.uCount != 0 && uMinLength < uRemainder) {
        uEnd = rsText.find_first_of(oDelims.pSet, uFirst + uMinLength, oDelims.uCount);
    }
    ruPos = uFirst;
    ruLength = uEnd == std::string::npos ? uRemainder : uEnd - uFirst;
    return true;
}

inline char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The word must be upper case, as only the token is folded. An empty word would match any token.
bool TokenContains(const char* pToken, size_t uLength, const char* pWord)
{
    size_t uWordLength = 0;
    while (pWord[uWordLength] != '\0') {
        ++uWordLength;
    }
    if (uWordLength > uLength) {
        return false;
    }
    for (size_t uStart = 0; uStart + uWordLength <= uLength; ++uStart) {
        size_t i = 0;
        while (i < uWordLength && FoldUpper(pToken[uStart + i]) == pWord[i]) {
            ++i;
        }
        if (i == uWordLength) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string RnxGetToken(const std::string& rsText, const size_t& ruMinLength, const int32_t& riDelimStart)
{
    size_t uPos = 0, uLength = 0;
    if (!FindToken(rsText, ruMinLength, riDelimStart, uPos, uLength)) {
        return std::string();
    }
    return rsText.substr(uPos, uLength);
}

// Without a token the text stays as it is, even if it holds only blanks, so a loop must stop on
// the empty result and not wait for an empty text. "  AB CD" gives "AB" and leaves " CD".
std::string RnxCutToken(std::string& rsText, const size_t& ruMinLength, const int32_t& riDelimStart)
{
    size_t uPos = 0, uLength = 0;
    if (!FindToken(rsText, ruMinLength, riDelimStart, uPos, uLength)) {
        return std::string();
    }
    std::string sToken = rsText.substr(uPos, uLength);
    // The delimiter that ended the token stays in the text; the next call skips it.
    rsText.erase(0, uPos + uLength);
    return sToken;
}

std::string RnxCutColumns(std::string& rsText, const size_t& ruFirstColumn, const size_t& ruLastColumn)
{
    // The empty text is tested first because its size minus one would wrap around. A rejected
    // range leaves the text unchanged.
    if (rsText.empty() || ruFirstColumn > ruLastColumn || ruFirstColumn > rsText.size() - 1) {
        return std::string();
    }
    const size_t uLastIndex = rsText.size() - 1;
    // A last column past the end is cut back to the end. From "ABCDEFGH", columns 2 to 4 give
    // "CDE" and leave "FGH", whose F is then column 0.
    const size_t uEnd = ruLastColumn < uLastIndex ? ruLastColumn : uLastIndex;
    std::string sColumns = rsText.substr(ruFirstColumn, uEnd - ruFirstColumn + 1);
    rsText.erase(0, uEnd + 1);
    return sColumns;
}

// The words are searched inside the first token in table order, so "10" reads as true: "1" is
// tried before "0".
bool RnxParseBool(const std::string& rsText, bool& rbValue)
{
    rbValue = false;
    size_t uPos = 0, uLength = 0;
    if (!FindToken(rsText, 0, 0, uPos, uLength)) {
        return false;
    }
    for (size_t uWord = 0; uWord < std::size(RnxBoolWords) && RnxBoolWords[uWord][0] != '\0'; ++uWord) {
        if (TokenContains(rsText.data() + uPos, uLength, RnxBoolWords[uWord])) {
            rbValue = uWord < 2;
            return true;
        }
    }
    return false;
}

bool RnxParseInt(const std::string& rsText, int32_t& riValue)
{
    size_t uPos = 0, uLength = 0;
    if (!FindToken(rsText, 0, 0, uPos, uLength) || !RnxScanInt(rsText.data() + uPos, uLength, riValue)) {
        // Resets whatever the scan may have stored before it failed.
        riValue = 0;
        return false;
    }
    return true;
}

namespace {

// The years a data line may carry; two-digit years stand for the century from the first one.
constexpr int32_t kFirstYear = 1980;
constexpr int32_t kLastYear = 2100;

} // namespace

bool RnxParseYear(const std::string& rsText, uint16_t& ruYear)
{
    int32_t iNumber = 0;
    if (!RnxParseInt(rsText, iNumber)) {
        ruYear = 0;
        return false;
    }
    return RnxYearOfNumber(iNumber, ruYear);
}

bool RnxYearOfNumber(int32_t iNumber, uint16_t& ruYear)
{
    if (iNumber >= 0 && iNumber <= 79) {
        ruYear = static_cast<uint16_t>(iNumber + 2000);
        return true;
    }
    if (iNumber >= 80 && iNumber <= 99) {
        ruYear = static_cast<uint16_t>(iNumber + 1900);
        return true;
    }
    // The range is checked on the number as read, not on its 16-bit cut.
    ruYear = static_cast<uint16_t>(static_cast<uint32_t>(iNumber));
    return iNumber >= kFirstYear && iNumber <= kLastYear;
}

bool RnxIsYearReadable(uint32_t uYear, bool bTwoDigits)
{
    const uint32_t uFirst = static_cast<uint32_t>(kFirstYear);
    return uYear >= uFirst && uYear <= (bTwoDigits ? uFirst + 99u : static_cast<uint32_t>(kLastYear));
}

bool RnxIsPlainText(const std::string& rsText, bool bLineBreaks)
{
    for (size_t u = 0; u < rsText.size(); ++u) {
        const unsigned char c = static_cast<unsigned char>(rsText[u]);
        if (c >= 0x20 && c != 0x7F)
            continue;
        if (bLineBreaks && (c == '\n' || (c == '\r' && (u + 1 == rsText.size() || rsText[u + 1] == '\n'))))
            continue;
        return false;
    }
    return true;
}

bool RnxIsBlankText(const std::string& rsText)
{
    for (const char c : rsText) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u > 0x20 && u != 0x7F)
            return false;
    }
    return true;
}

// Only blanks are trimmed; tabs, CR and LF stay.
std::string RnxTrimmed(const std::string& rsText)
{
    const size_t uFirst = rsText.find_first_not_of(' ');
    if (uFirst == std::string::npos) {
        return std::string();
    }
    const size_t uLast = rsText.find_last_not_of(' ');
    return rsText.substr(uFirst, uLast - uFirst + 1);
}

void RnxTrimLeft(std::string& rsText)
{
    const size_t uFirst = rsText.find_first_not_of(' ');
    if (uFirst == std::string::npos) {
        rsText.clear();
    } else if (uFirst > 0) {
        rsText.erase(0, uFirst);
    }
}

void RnxTrimRight(std::string& rsText)
{
    const size_t uLast = rsText.find_last_not_of(' ');
    if (uLast == std::string::npos) {
        rsText.clear();
    } else {
        // With no trailing blanks the position equals the size, which erase accepts, removing
        // nothing.
        rsText.erase(uLast + 1);
    }
}

uint32_t RnxCountLineFeeds(const std::string& rsText)
{
    uint32_t uLines = 0;
    for (const char c : rsText)
        if (c == '\n')
            ++uLines;
    return uLines;
}

uint32_t RnxCountLines(const char* pText, size_t uLength)
{
    uint32_t uLines = 0;
    for (size_t u = 0; u < uLength; ++u)
        if (pText[u] == '\n')
            ++uLines;
    // "a\nb" counts 2 lines, "a\n" 1 and an empty text 0; the length test also keeps the index
    // from wrapping.
    if (uLength > 0 && pText[uLength - 1] != '\n')
        ++uLines;
    return uLines;
}

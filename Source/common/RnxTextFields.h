#ifndef KVORINEX_RNXTEXTFIELDS_H
#define KVORINEX_RNXTEXTFIELDS_H

// Cutting lines into tokens and columns, trimming, and the simplest conversions.
// Delimiter start: 0 = blank, CR and LF; 1 = CR and LF; 2 = LF; 3 = none.

#include <cstddef>
#include <cstdint>
#include <string>

std::string RnxGetToken(const std::string& rsText, const size_t& ruMinLength, const int32_t& riDelimStart);
std::string RnxCutToken(std::string& rsText, const size_t& ruMinLength, const int32_t& riDelimStart);
// Columns are 0-based and inclusive; everything up to the last column is removed from the text.
std::string RnxCutColumns(std::string& rsText, const size_t& ruFirstColumn, const size_t& ruLastColumn);
bool RnxParseBool(const std::string& rsText, bool& rbValue);
bool RnxParseInt(const std::string& rsText, int32_t& riValue);
bool RnxParseYear(const std::string& rsText, uint16_t& ruYear);
// A year that RnxParseYear reads back from the text a writer gives it: with two digits 1980-2079,
// with four 1980-2100.
bool RnxIsYearReadable(uint32_t uYear, bool bTwoDigits);
// The year of a number already read, by RnxParseYear's rule (two digits below 80: 20yy, else 19yy).
bool RnxYearOfNumber(int32_t iNumber, uint16_t& ruYear);
std::string RnxTrimmed(const std::string& rsText);
// False for a text holding a control character (below 0x20, or 0x7F), which no text field gives
// back; with bLineBreaks a line feed, and a carriage return before one or at the end, are allowed.
bool RnxIsPlainText(const std::string& rsText, bool bLineBreaks = false);
// True for a text of blanks and control characters only: written, it is a blank field.
bool RnxIsBlankText(const std::string& rsText);
void RnxTrimLeft(std::string& rsText);
void RnxTrimRight(std::string& rsText);
// Line feeds of a text (the lines of text built of whole lines).
uint32_t RnxCountLineFeeds(const std::string& rsText);
// Lines of a text: its line feeds, plus one for an unterminated last line.
uint32_t RnxCountLines(const char* pText, size_t uLength);

#endif

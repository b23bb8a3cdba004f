// Test helpers: a host data source over text in memory, and RINEX line builders.
#ifndef KVORINEX_TESTS_R2_TEST_SOURCES_H
#define KVORINEX_TESTS_R2_TEST_SOURCES_H

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "RnxInterfaces.h"

namespace r2test {

// A host data source over a text, with the rules of the library's file source: lines end at LF,
// every CR is dropped, empty lines are skipped, a line of more than 4095 characters is emptied and
// fails (its rest up to the LF is dropped), a position is the byte offset of the next unread byte.
// Counts the calls the library makes and can fail on demand. With a line budget, every ReadLine
// past it fails and ends the source, so that a runaway reader stops and a test can see it.
class CMemorySource : public IRnxReaderDataSource {
public:
    explicit CMemorySource(std::string sText, std::string sSourceName = "memory")
        : sContent(std::move(sText)), sName(std::move(sSourceName))
    {
    }

    eRNX_ERROR Open() override
    {
        ++iOpens;
        if (bFailOpen)
            return eRNX_E_FILE_NOT_FOUND;
        bOpen = true;
        uPos = 0;
        bEnd = false;
        return eRNX_S_OK;
    }
    eRNX_ERROR Close() override
    {
        ++iCloses;
        bOpen = false;
        return eRNX_S_OK;
    }
    eRNX_ERROR GetName(std::string& rsName) override
    {
        rsName = sName;
        return bFailName ? eRNX_E_FILE_READ_ERROR : eRNX_S_OK;
    }
    eRNX_ERROR ReadLine(std::string& rsLine) override
    {
        rsLine.clear();
        ++uReads;
        if (uBudget != 0 && uReads > uBudget) {
            bRunaway = true;
            bEnd = true;
            return eRNX_E_FILE_READ_ERROR;
        }
        if (!bOpen || bFailReads)
            return eRNX_E_FILE_READ_ERROR;
        for (;;) {
            while (uPos < sContent.size() && sContent[uPos] != '\n') {
                const char c = sContent[uPos++];
                if (c == '\r')
                    continue;
                rsLine += c;
                if (rsLine.size() > 4095) {
                    rsLine.clear();
                    if (!bLongLineRestUnread) {
                        const size_t uFeed = sContent.find('\n', uPos);
                        bEnd = uFeed == std::string::npos;
                        uPos = bEnd ? sContent.size() : uFeed + 1;
                    }
                    return eRNX_E_FILE_READ_ERROR;
                }
            }
            if (uPos >= sContent.size()) {
                bEnd = true;
                return eRNX_S_OK;
            }
            ++uPos;   // the line feed
            if (!rsLine.empty())
                return eRNX_S_OK;
        }
    }
    bool IsGood() override { return !bEnd; }
    bool GetPosition(uint64_t& ruPosition) override
    {
        if (!bOpen || bFailPosition)
            return false;
        ruPosition = uPos;
        return true;
    }
    void SetPosition(const uint64_t& ruPosition) override
    {
        bEnd = false;
        uPos = ruPosition < sContent.size() ? size_t(ruPosition) : sContent.size();
    }
    // A new line budget for the next run.
    void Rearm()
    {
        uReads = 0;
        bRunaway = false;
    }

    std::string sContent;
    std::string sName;
    size_t uPos = 0;
    bool bOpen = false;
    bool bEnd = false;
    bool bFailOpen = false;
    bool bFailName = false;
    bool bFailReads = false;
    bool bFailPosition = false;
    bool bLongLineRestUnread = false;   // a host source that leaves the rest of a long line unread
    bool bRunaway = false;              // a read past the budget was asked for
    int iOpens = 0;
    int iCloses = 0;
    uint64_t uReads = 0;
    uint64_t uBudget = 0;               // 0: no budget
};

// A header line: data padded or cut to 60 columns, then the label.
inline std::string HeaderLine(const std::string& rsData, const std::string& rsLabel)
{
    std::string sLine = rsData.substr(0, 60);
    sLine.resize(60, ' ');
    return sLine + rsLabel;
}

// RINEX VERSION / TYPE: version in columns 1-9, type letter in column 21, system in column 41.
inline std::string VersionLine(const std::string& rsVersion, const std::string& rsType, const std::string& rsSystem)
{
    std::string sData(60, ' ');
    std::string sVersion = std::string(9 - std::min<size_t>(9, rsVersion.size()), ' ') + rsVersion;
    sData.replace(0, sVersion.size(), sVersion);
    sData.replace(20, rsType.size(), rsType);
    sData.replace(40, rsSystem.size(), rsSystem);
    return HeaderLine(sData, "RINEX VERSION / TYPE");
}

inline std::string JoinLines(const std::vector<std::string>& rvLines, const char* pEnd = "\n")
{
    std::string sText;
    for (const std::string& rsLine : rvLines)
        sText += rsLine + pEnd;
    return sText;
}

} // namespace r2test

#endif

// A host data source over bytes in memory with the file source's rules: LF ends a line, every CR
// is dropped, empty lines are skipped, a line of more than 4095 characters is emptied and fails
// with the rest of it left unread, positions are byte offsets. Reads count against a budget that
// the harness renews before every top-level call: a reader that loops over its source ends the
// process with a message instead of running into the fuzzer's timeout.
#ifndef KVORINEX_FUZZ_SOURCE_H
#define KVORINEX_FUZZ_SOURCE_H

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "RnxInterfaces.h"

class CFuzzSource : public IRnxReaderDataSource {
public:
    CFuzzSource(std::string sContent, std::string sSourceName) : sText(std::move(sContent)), sName(std::move(sSourceName))
    {
        uint64_t uLines = 1;
        for (char c : sText)
            uLines += c == '\n' ? 1 : 0;
        uBudget = 200 * uLines + 1000;
    }

    eRNX_ERROR Open() override
    {
        if (bFailOpen)
            return eRNX_E_FILE_NOT_FOUND;
        bOpen = true;
        uPos = 0;
        bEnd = false;
        return eRNX_S_OK;
    }
    eRNX_ERROR Close() override
    {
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
        if (++uReads > uBudget) {
            std::fprintf(stderr, "fuzz: more than %llu line reads from source %s: the reader loops\n",
                         static_cast<unsigned long long>(uBudget), sName.c_str());
            std::abort();
        }
        if (!bOpen)
            return eRNX_E_FILE_READ_ERROR;
        for (;;) {
            while (uPos < sText.size() && sText[uPos] != '\n') {
                const char c = sText[uPos++];
                if (c == '\r')
                    continue;
                rsLine += c;
                if (rsLine.size() > 4095) {
                    rsLine.clear();
                    return eRNX_E_FILE_READ_ERROR;
                }
            }
            if (uPos >= sText.size()) {
                bEnd = true;
                return eRNX_S_OK;
            }
            ++uPos; // the line feed
            if (!rsLine.empty())
                return eRNX_S_OK;
        }
    }
    bool IsGood() override { return !bEnd; }
    bool GetPosition(uint64_t& ruPosition) override
    {
        if (!bOpen)
            return false;
        ruPosition = uPos;
        return true;
    }
    void SetPosition(const uint64_t& ruPosition) override
    {
        bEnd = false;
        uPos = ruPosition < sText.size() ? static_cast<size_t>(ruPosition) : sText.size();
    }

    void Rearm() { uReads = 0; }
    bool IsOpen() const { return bOpen; }

    bool bFailOpen = false;
    bool bFailName = false;

private:
    std::string sText;
    std::string sName;
    size_t uPos = 0;
    bool bOpen = false;
    bool bEnd = false;
    uint64_t uReads = 0;
    uint64_t uBudget = 0;
};

#endif

#ifndef KVORINEX_TESTS_ROBUSTNESS_SUPPORT_H
#define KVORINEX_TESTS_ROBUSTNESS_SUPPORT_H

// What the hostile-input tests share: a watchdog for loops that read nothing, a source with a line
// budget, a listener that counts and touches every report, and a mutator of RINEX texts.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "RnxInterfaces.h"
#include "r2_test_sources.h"
#include "test_files.h"

// ---------------------------------------------------------------------------------------------
// Watchdog: a loop that never asks its source for a line cannot be caught by the line budget, so a
// stalled case is named and the process ends instead of hanging the suite.
// ---------------------------------------------------------------------------------------------
class CWatchdog {
public:
    explicit CWatchdog(int iSeconds) : iLimit(iSeconds), oThread([this] { Run(); }) {}
    ~CWatchdog()
    {
        {
            std::lock_guard<std::mutex> oLock(oMutex);
            bDone = true;
        }
        oWake.notify_all();
        oThread.join();
    }
    void Beat(const std::string& rsCase)
    {
        std::lock_guard<std::mutex> oLock(oMutex);
        sCase = rsCase;
        ++uBeats;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> oLock(oMutex);
        uint64_t uSeen = uBeats;
        while (!bDone) {
            if (oWake.wait_for(oLock, std::chrono::seconds(iLimit), [&] { return bDone || uBeats != uSeen; })) {
                uSeen = uBeats;
                continue;
            }
            std::fprintf(stderr, "robustness: no progress for %d s in case %s\n", iLimit, sCase.c_str());
            std::fflush(stderr);
            std::abort();
        }
    }
    int iLimit;
    std::mutex oMutex;
    std::condition_variable oWake;
    std::string sCase;
    uint64_t uBeats = 0;
    bool bDone = false;
    std::thread oThread;
};

// ---------------------------------------------------------------------------------------------
// The memory source with a line budget of 50 reads a line of the text; past it the source fails
// and ends, so that a runaway reader stops and the test can fail on bRunaway. The rest of an
// over-long line is left unread, as a host's own source may do.
// ---------------------------------------------------------------------------------------------
class CBudgetSource : public r2test::CMemorySource {
public:
    explicit CBudgetSource(const std::string& rsText) : CMemorySource(rsText, "rob-memory")
    {
        uint64_t uLines = 1;
        for (char c : rsText)
            uLines += c == '\n' ? 1 : 0;
        uBudget = 50 * uLines + 100;
        bLongLineRestUnread = true;
    }
};

class CCountingListener : public IRnxErrorListener {
public:
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        ++uErrors;
        uTouched += uint32_t(reCode) + rsName.size();
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        ++uMessages;
        uTouched += roInfo.uCode + roInfo.uLineNumber + roInfo.uLabel + roInfo.sFileName.size();
        return eRNX_S_OK;
    }
    uint64_t uErrors = 0, uMessages = 0, uTouched = 0;
};

// ---------------------------------------------------------------------------------------------
// Mutations of a RINEX text, reproducible from their seed.
// ---------------------------------------------------------------------------------------------
class CMutator {
public:
    explicit CMutator(uint32_t uSeed) : oRandom(uSeed) {}

    size_t Below(size_t uLimit) { return uLimit == 0 ? 0 : size_t(oRandom() % uLimit); }
    char RandomByte()
    {
        switch (Below(3)) {
        case 0: return char(' ' + Below(95));            // printable
        case 1: return char(Below(32));                   // control, NUL included
        default: return char(0x80 + Below(128));          // high bit
        }
    }
    size_t EpochLine(const std::vector<std::string>& rv)
    {
        std::vector<size_t> vAt;
        for (size_t u = 0; u < rv.size(); ++u)
            if (!rv[u].empty() && rv[u][0] == '>')
                vAt.push_back(u);
        return vAt.empty() ? Below(rv.size()) : vAt[Below(vAt.size())];
    }
    static void Put(std::string& rsLine, size_t uAt, const std::string& rsText)
    {
        if (rsLine.size() < uAt + rsText.size())
            rsLine.resize(uAt + rsText.size(), ' ');
        rsLine.replace(uAt, rsText.size(), rsText);
    }

    // One mutation; returns its name.
    std::string Apply(std::string& rsText, size_t uKind)
    {
        std::vector<std::string> vLines = SplitLines(rsText);
        if (vLines.empty())
            vLines.push_back("");
        const size_t uLine = Below(vLines.size());
        switch (uKind) {
        case 0: {
            rsText.resize(Below(rsText.size() + 1));
            return "truncate";
        }
        case 1: {
            vLines[uLine].resize(Below(vLines[uLine].size() + 1));
            break;
        }
        case 2: {
            for (size_t u = 1 + Below(3); u > 0 && !vLines.empty(); --u)
                vLines.erase(vLines.begin() + long(Below(vLines.size())));
            break;
        }
        case 3: {
            const std::string sCopy = vLines[uLine];
            vLines.insert(vLines.begin() + long(Below(vLines.size() + 1)), 1 + Below(3), sCopy);
            break;
        }
        case 4: {
            for (size_t u = 1 + Below(12); u > 0 && !rsText.empty(); --u)
                rsText[Below(rsText.size())] = RandomByte();
            return "bytes";
        }
        case 5: {
            // Around the 4095-character limit and far beyond it.
            static const size_t auLengths[] = {4095, 4096, 5000, 9000};
            std::string sLong(auLengths[Below(4)], 'A');
            for (char& c : sLong)
                c = Below(4) == 0 ? char(' ' + Below(95)) : c;
            if (Below(2) == 0)
                sLong[0] = '>';
            else
                sLong.replace(60, 20, "COMMENT             ");
            vLines.insert(vLines.begin() + long(Below(vLines.size() + 1)), sLong);
            break;
        }
        case 6: {
            // Year, month, day, hour, minute, seconds, flag, count, clock offset of an epoch line.
            static const size_t auField[][2] = {{2, 4}, {7, 2}, {10, 2}, {13, 2}, {16, 2}, {18, 11}, {31, 1}, {32, 3}, {41, 15}};
            std::string& rs = vLines[EpochLine(vLines)];
            const auto& ro = auField[Below(9)];
            Put(rs, ro[0], std::string(ro[1], ' '));
            break;
        }
        case 7: {
            // Counts far beyond what follows (or negative).
            static const char* apValue[] = {"999", "-99", "99999999", "  0", "-1"};
            std::string& rs = vLines[uLine];
            const std::string sValue = apValue[Below(5)];
            if (!rs.empty() && rs[0] == '>')
                Put(rs, 32, sValue.substr(0, 3));
            else if (rs.size() >= 61 && rs.compare(60, 19, "SYS / # / OBS TYPES") == 0)
                Put(rs, 3, sValue.substr(0, 3));
            else if (rs.size() >= 61 && rs.compare(60, 20, "GLONASS SLOT / FRQ #") == 0)
                Put(rs, 0, sValue.substr(0, 3));
            else if (rs.size() >= 61 && rs.compare(60, 17, "SYS / PHASE SHIFT") == 0)
                Put(rs, 18, sValue.substr(0, 2));
            else if (rs.size() >= 61 && rs.compare(60, 18, "SYS / SCALE FACTOR") == 0)
                Put(rs, 8, sValue.substr(0, 2));
            else
                Put(vLines[EpochLine(vLines)], 32, sValue.substr(0, 3));
            break;
        }
        case 8: {
            // Letters in place of digits.
            std::string& rs = vLines[uLine];
            for (char& c : rs)
                if (c >= '0' && c <= '9' && Below(3) == 0)
                    c = "XeD+-.oO"[Below(8)];
            break;
        }
        case 9: {
            // Header lines in the data section.
            static const char* apLabel[] = {
                "G    3 C1C L1C D1C                                      SYS / # / OBS TYPES",
                "G  999 C1C L1C D1C                                      SYS / # / OBS TYPES",
                "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE",
                "                                                            END OF HEADER",
                "G L1C  0.25000  99 G01 G02                              SYS / PHASE SHIFT",
                " 99 R01  1 R02 -4                                           GLONASS SLOT / FRQ #",
                "G   10  99 C1C L1C                                          SYS / SCALE FACTOR",
                "STA9                                                        MARKER NAME"};
            size_t uAt = EpochLine(vLines) + 1 + Below(3);
            uAt = uAt > vLines.size() ? vLines.size() : uAt;
            vLines.insert(vLines.begin() + long(uAt), apLabel[Below(8)]);
            break;
        }
        case 10: {
            // CR-only line ends: all of them, or from a point on.
            const size_t uFrom = Below(2) == 0 ? 0 : Below(rsText.size() + 1);
            for (size_t u = uFrom; u < rsText.size(); ++u)
                if (rsText[u] == '\n')
                    rsText[u] = '\r';
            return "cr-only";
        }
        default: {
            // A satellite line with a hostile id or cells.
            static const char* apSat[] = {"G00", "G99", "Z01", "G-1", "   ", "S99", "R25", "E0A", "C  "};
            size_t uAt = EpochLine(vLines) + 1;
            if (uAt < vLines.size())
                Put(vLines[uAt], 0, apSat[Below(9)]);
            break;
        }
        }
        rsText = r2test::JoinLines(vLines);
        return "lines";
    }

    std::mt19937 oRandom;
};

// The names of the mutation kinds, by kind number.
constexpr const char* kKindNames[] = {"truncate", "cut-line", "delete-lines", "duplicate-line", "replace-bytes",
                                  "long-line", "blank-epoch-field", "huge-count", "letters", "header-after-data",
                                  "cr-only", "satellite-id"};
constexpr size_t kKinds = sizeof(kKindNames) / sizeof(kKindNames[0]);

// Optional filter for one case while chasing a failure: ROB_CASE=<seed>#<n>.
inline bool Selected(const std::string& rsCase)
{
    const char* pOnly = std::getenv("ROB_CASE");
    if (pOnly == nullptr)
        return true;
    return rsCase.compare(0, std::string(pOnly).size(), pOnly) == 0;
}

// ROB_SCALE=<n> multiplies the mutants per seed for a longer hunt outside CI; ROB_SEED=<n> varies them.
inline size_t Scale()
{
    const char* p = std::getenv("ROB_SCALE");
    const long l = p != nullptr ? std::strtol(p, nullptr, 10) : 1;
    return l > 0 ? size_t(l) : 1;
}

#endif

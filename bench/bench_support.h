#ifndef KVORINEX_BENCH_SUPPORT_H
#define KVORINEX_BENCH_SUPPORT_H

// What the whole-file benchmarks share: an observation output that goes on after every call (a
// benchmark overrides only what it measures; examples/common), a listener that counts reports, a
// file size, and the time `wc -l` takes on the same file (the line-scan floor the figures are set
// against).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "IRnxReader.h"
#include "obs_continue_output.h"

class CCountingListener : public IRnxErrorListener {
public:
    uint64_t uReports = 0;
    eRNX_ERROR OnError(const eRNX_ERROR&, const std::string&) override
    {
        ++uReports;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO&) override
    {
        ++uReports;
        return eRNX_S_OK;
    }
};

// CPU seconds of the process so far, kernel time included (what a read costs while other work
// shares the machine).
inline double CpuSeconds()
{
    timespec oTime;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &oTime);
    return static_cast<double>(oTime.tv_sec) + static_cast<double>(oTime.tv_nsec) * 1e-9;
}

inline uint64_t FileSize(const std::string& rsPath)
{
    struct stat oStat;
    return stat(rsPath.c_str(), &oStat) == 0 ? static_cast<uint64_t>(oStat.st_size) : 0;
}

// Seconds of one `wc -l` run on the file (the best of three), or 0 when it cannot be run. The path
// goes to wc as an argument of its own, never through a shell.
inline double WcLinesSeconds(const std::string& rsPath)
{
    double dBest = 0.0;
    for (int iRun = 0; iRun < 3; ++iRun) {
        const auto tStart = std::chrono::steady_clock::now();
        const pid_t iChild = fork();
        if (iChild < 0)
            return 0.0;
        if (iChild == 0) {
            const int iNull = open("/dev/null", O_WRONLY);
            if (iNull >= 0)
                dup2(iNull, STDOUT_FILENO);
            execlp("wc", "wc", "-l", "--", rsPath.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        int iStatus = 0;
        if (waitpid(iChild, &iStatus, 0) != iChild || !WIFEXITED(iStatus) || WEXITSTATUS(iStatus) != 0)
            return 0.0;
        const double dSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - tStart).count();
        dBest = iRun == 0 ? dSeconds : std::min(dBest, dSeconds);
    }
    return dBest;
}

// MB/s (10^6 bytes) of a case (uBytes in dSeconds) and its share of the `wc -l` rate on the same
// file (uFileBytes in dWcSeconds).
inline void ReportRates(benchmark::State& roState, uint64_t uBytes, double dSeconds, uint64_t uFileBytes,
                        double dWcSeconds, const char* pPrefix = "")
{
    const std::string sPrefix = pPrefix;
    const double dRate = dSeconds > 0.0 ? static_cast<double>(uBytes) / 1e6 / dSeconds : 0.0;
    roState.counters[sPrefix + "MB/s"] = dRate;
    if (dWcSeconds > 0.0 && dRate > 0.0)
        roState.counters[sPrefix + "of_wc-l"] = dRate / (static_cast<double>(uFileBytes) / 1e6 / dWcSeconds);
}

// Peak resident memory of the process: stays at a few MB whatever the size of the file.
inline void ReportPeakMemory(benchmark::State& roState)
{
    struct rusage oUsage;
    if (getrusage(RUSAGE_SELF, &oUsage) == 0)
        roState.counters["max_rss_MB"] = static_cast<double>(oUsage.ru_maxrss) / 1024.0;
}

// The floor of a whole-file benchmark: counting the lines of the same file. pGenerator names the
// script that makes the file.
inline void RunWcLinesBenchmark(benchmark::State& roState, const std::string& rsPath, const char* pGenerator)
{
    const uint64_t uBytes = FileSize(rsPath);
    if (uBytes == 0) {
        roState.SkipWithError(("missing " + rsPath + ": run " + pGenerator + " first").c_str());
        return;
    }
    double dSeconds = 0.0;
    for (auto _ : roState) {
        const double dRun = WcLinesSeconds(rsPath);
        if (dRun <= 0.0) {
            roState.SkipWithError("wc -l failed");
            return;
        }
        dSeconds += dRun;
    }
    roState.SetBytesProcessed(static_cast<int64_t>(uBytes * roState.iterations()));
    ReportRates(roState, uBytes * roState.iterations(), dSeconds, uBytes, 0.0);
}

#endif

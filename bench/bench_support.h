#ifndef KVORINEX_BENCH_SUPPORT_H
#define KVORINEX_BENCH_SUPPORT_H

// What the whole-file benchmarks share: an observation output that goes on after every call (a
// benchmark overrides only what it measures; examples/common), a listener that counts reports, and
// a file size.

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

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

inline uint64_t FileSize(const std::string& rsPath)
{
    struct stat oStat;
    return stat(rsPath.c_str(), &oStat) == 0 ? static_cast<uint64_t>(oStat.st_size) : 0;
}

#endif

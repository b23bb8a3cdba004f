// Read -> write -> read, as examples/rnxcopy does: a reader's output of one file type hands every
// item to a writer input of that type. Each file type brings a driver in a file of its own
// (copy_<type>.cpp, built into fuzz_copy_<type>).
#ifndef KVORINEX_FUZZ_COPY_H
#define KVORINEX_FUZZ_COPY_H

#include <cstdint>
#include <memory>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "fuzz_host.h"
#include "fuzz_input.h"

class CFuzzCopyDriver {
public:
    virtual ~CFuzzCopyDriver() = default;
    virtual uint32_t FileType() const = 0;
    // Creates and sets up the writer input (options and file naming from the bytes) in rsFolder.
    virtual bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) = 0;
    // Registers the output that forwards to the writer input.
    virtual void Connect(IRnxReader& roReader) = 0;
    virtual void Release() = 0;
    virtual uint64_t RecordsRead(const CFuzzLog& roLog) const = 0;

    uint64_t uRecordsWritten = 0;
    bool bHostVersionOutsideReadable = false;
};

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver();

// With KVORINEX_FUZZ_TRACE set, the copiers print each forwarding call and its result to stderr.
void FuzzTrace(const char* pCall, unsigned uResult);

#endif

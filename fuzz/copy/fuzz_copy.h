// Read -> write -> read, as examples/rnxcopy does: a reader's output of one file type hands every
// item to a writer input of that type, through the read-back comparison's recording input. Each
// file type brings a driver in a file of its own (copy_<type>.cpp, built into fuzz_copy_<type>).
#ifndef KVORINEX_FUZZ_COPY_H
#define KVORINEX_FUZZ_COPY_H

#include <cstdint>
#include <memory>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "fuzz_host.h"
#include "fuzz_input.h"
#include "fuzz_oracle.h"

class CFuzzCopyDriver {
public:
    virtual ~CFuzzCopyDriver() = default;
    // Creates and sets up the writer input (options and file naming from the bytes) in rsFolder.
    virtual bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) = 0;
    // Registers the output that forwards to the writer input; uOptions are the reader's, with
    // which the copy is read back too.
    virtual void Connect(IRnxReader& roReader, uint32_t uOptions, uint32_t uOptions2) = 0;
    virtual void Release() = 0;
    // A report that reading the source gave: the copy may give it too.
    virtual void ExpectReport(uint32_t uCode, uint32_t uLabel) = 0;
    // Compares every file below rsFolder with what the input accepted (fuzz_oracle.h).
    virtual void Check(const std::string& rsFolder) = 0;

    CFuzzCalls oCalls;
};

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver();

// With KVORINEX_FUZZ_TRACE set, the copiers print each forwarding call and its result to stderr.
void FuzzTrace(const char* pCall, unsigned uResult);

// What every copier does with a writer call's result: noted for the oracle, and a file that cannot
// be written ends the copy (other refusals have been reported already).
inline eRNX_READSTATUS FuzzCopyGo(CFuzzCalls& roCalls, bool bHeader, eRNX_ERROR eResult, const char* pCall)
{
    FuzzTrace(pCall, eResult);
    if (bHeader)
        roCalls.Header(eResult);
    else
        roCalls.File(eResult);
    return eResult == eRNX_E_FILE_WRITE_ERROR ? eRNX_READ_STOP : eRNX_READ_CONTINUE;
}

#endif

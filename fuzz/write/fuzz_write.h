// One writer input driven by the input bytes. Each file type brings a driver in a file of its own
// (writer_<type>.cpp, built into fuzz_write_<type>); the harness runs the driver's calls into a
// scratch folder, releases everything and has the driver check what was written.
#ifndef KVORINEX_FUZZ_WRITE_H
#define KVORINEX_FUZZ_WRITE_H

#include <cstdint>
#include <memory>
#include <string>

#include "IRnxWriter.h"
#include "fuzz_host.h"
#include "fuzz_input.h"
#include "fuzz_oracle.h"

class CFuzzWriterDriver {
public:
    virtual ~CFuzzWriterDriver() = default;
    // Creates the writer input on the facade and points it at rsFolder (without an output
    // directory a writer names its files relative to the working folder); false when refused.
    // The driver calls the input through the read-back comparison's recording input.
    virtual bool Create(IRnxWriter& roWriter, CFuzzInput& roIn, const std::string& rsFolder) = 0;
    // One call on the input, chosen and filled from the bytes; rsFolder is the output folder.
    virtual void Step(CFuzzInput& roIn, const std::string& rsFolder) = 0;
    // Releases the input, which finishes its file.
    virtual void Release() = 0;
    // Compares every file below rsFolder with what the input accepted (fuzz_oracle.h).
    virtual void Check(const std::string& rsFolder) = 0;

    CFuzzCalls oCalls;   // what the calls did that the oracle must know
    IRnxReaderFreqManager* pFreqManager = nullptr;   // the one the writer was given, if any
};

// With KVORINEX_FUZZ_TRACE set, the drivers print each call's number (their switch case; 100 for
// the common record call) to stderr, so that a reproducer can be read as a call sequence.
void FuzzTrace(int iCall);

// Defined by the driver file of the target.
std::unique_ptr<CFuzzWriterDriver> FuzzNewWriterDriver();

// A folder for SetOutputDirectory: the scratch folder, a new folder in it, a path too long to be
// created, or one with blanks around it; never a relative path.
std::string FuzzOutputFolder(CFuzzInput& roIn, const std::string& rsFolder);

#endif

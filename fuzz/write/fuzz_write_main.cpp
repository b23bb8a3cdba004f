// Harness of the writer targets: a facade with its listener, with or without a frequency manager, the
// version from the input, the driver's calls, then the read-back comparison of every file written.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_read_setup.h"
#include "fuzz_scratch.h"
#include "fuzz_write.h"

void FuzzTrace(int iCall)
{
    static const bool bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;
    if (bTrace)
        std::fprintf(stderr, "call %d\n", iCall);
}

namespace {

std::string OutputFolder(CFuzzInput& roIn, const std::string& rsFolder)
{
    switch (roIn.Pick(6)) {
    case 0:
        return rsFolder + "/" + roIn.SafeName(12);
    case 1:
        return rsFolder + "/" + std::string(250, 'L');   // 247 characters or more: reported, not created
    case 2:
        return "  " + rsFolder + "/out  ";
    case 3:
        return rsFolder + "/missing/" + roIn.SafeName(6);   // only the last component is created
    default:
        return rsFolder;
    }
}

} // namespace

std::string FuzzOutputFolder(CFuzzInput& roIn, const std::string& rsFolder)
{
    const std::string sFolder = OutputFolder(roIn, rsFolder);
    static const bool bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;
    if (bTrace)
        std::fprintf(stderr, "  folder \"%s\"\n", sFolder.c_str());
    return sFolder;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    CFuzzInput oIn(pData, uSize);
    const std::string sFolder = fuzzscratch::Fresh();
    const uint8_t uSetup = oIn.U8();

    std::unique_ptr<CFuzzWriterDriver> pDriver = FuzzNewWriterDriver();
    pDriver->oCalls.bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;

    CFuzzLog oLog;
    CFuzzListener oListener(oLog);
    // The listener is always set: what the writer told the host is part of the oracle.
    CFuzzWriterReports oWriterReports(oListener, pDriver->oCalls);
    CFuzzFreqManager oFreq;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oWriterReports);
    if (uSetup & 2) {
        pWriter->SetFreqManager(&oFreq);
        pDriver->pFreqManager = &oFreq;
    }
    if (uSetup & 4)
        pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(oIn.U8() % 14));
    if (pDriver->Create(*pWriter, oIn, sFolder)) {
        // Bounded, so that every input runs in well under a second.
        for (int iStep = 0; iStep < 400 && !oIn.Empty(); ++iStep)
            pDriver->Step(oIn, sFolder);
        pDriver->Release();
    }
    ReleaseRnxWriter(pWriter);

    if (fuzzscratch::Escaped()) {
        std::fprintf(stderr, "fuzz: writer: a file was written outside the output folder\n");
        std::abort();
    }
    // A write error reported to the listener promises nothing after it, as a returned one.
    for (uint32_t uError : oLog.vErrors)
        if (uError == eRNX_E_FILE_WRITE_ERROR)
            pDriver->oCalls.WriteFailed();
    if (oLog.Messages(eRNX_E_FILE_WRITE_ERROR) > 0)
        pDriver->oCalls.WriteFailed();
    try {
        pDriver->Check(sFolder);
    } catch (const fuzzoracle::FuzzOpenDifference&) {
    }
    return 0;
}

// Harness of the copy targets. Input: the reading targets' settings block, of which the copy
// takes the first 8 bytes (the reader's options, then the driver's settings), then the RINEX text
// as one source. What the copy wrote is checked like the writer targets' files.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_copy.h"
#include "fuzz_read_setup.h"
#include "fuzz_readback.h"
#include "fuzz_scratch.h"
#include "fuzz_source.h"

// Runs one fuzz input through a full copy and then checks the files it produced. Settings bytes
// configure first the reader and then the driver, the remaining text is the source, and the driver
// links reader and writer input. Reader and writer share one listener. The driver outlives both,
// because the final check still needs its counter and flag.
void FuzzTrace(const char* pCall, unsigned uResult)
{
    // The environment is read once per process, on the first call.
    static const bool bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;
    if (bTrace)
        std::fprintf(stderr, "%s -> %u\n", pCall, uResult);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    uint8_t auSettings[8] = {};
    // Short inputs leave the remaining settings at zero.
    for (size_t u = 0; u < 8 && u < uSize; ++u)
        auSettings[u] = pData[u];
    const size_t uBlock = FuzzReadSetup::kBlockSize;
    const std::string sText =
        uSize > uBlock ? std::string(reinterpret_cast<const char*>(pData) + uBlock, uSize - uBlock) : std::string();
    CFuzzInput oIn(auSettings, sizeof auSettings);
    const std::string sFolder = fuzzscratch::Fresh();
    // Must be taken before Create, which reads the bytes that follow.
    const uint8_t uReaderSettings = oIn.U8();

    CFuzzLog oLog;
    CFuzzListener oListener(oLog);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    std::unique_ptr<CFuzzCopyDriver> pDriver = FuzzNewCopyDriver();
    if (pDriver->Create(*pWriter, oIn, sFolder)) {
        CFuzzSource oSource(sText, "copy-source");
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pDriver->Connect(*pReader);
        uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS;
        if (uReaderSettings & 1)
            uOptions |= eRNX_RO_APPLY_CLOCK_OFFSET;
        if (uReaderSettings & 2)
            uOptions |= eRNX_RO_KEEP_ZERO_VALUES;
        // Phase shifts are on by default, and this bit removes them: 5 leaves only the clock
        // offset.
        if (uReaderSettings & 4)
            uOptions &= ~uint32_t(eRNX_RO_APPLY_PHASE_SHIFTS);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2((uReaderSettings & 8) ? eRNX_RO2_SKIP_COMMENTS : 0);
        pReader->SetInputSources({&oSource});
        oSource.Rearm();
        pReader->Convert();
        // The reader goes first, as it still refers to the driver's copier and to oSource.
        ReleaseRnxReader(pReader);
        pDriver->Release();
    }
    ReleaseRnxWriter(pWriter);

    // Also runs when Create failed, then with zero records expected.
    FuzzReadBackRules oRules;
    oRules.uFileType = pDriver->FileType();
    oRules.uRecordsWritten = pDriver->uRecordsWritten;
    oRules.bHostVersionOutsideReadable = pDriver->bHostVersionOutsideReadable;
    oRules.bSbasEventLines = pDriver->FileType() == eRNX_FILETYPE_SBAS;
    const CFuzzCopyDriver& roDriver = *pDriver;
    oRules.fnRecordsRead = [&roDriver](const CFuzzLog& roReadBack) { return roDriver.RecordsRead(roReadBack); };
    FuzzCheckWrittenFiles(sFolder, oRules, "copy");
    return 0;
}

// Harness of the copy targets. Input: the reading targets' settings block, of which the copy
// takes the first 8 bytes (the reader's options, then the driver's settings), then the RINEX text
// as one source. What the copy wrote is compared with what the writer accepted (fuzz_oracle.h).

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_copy.h"
#include "fuzz_read_setup.h"
#include "fuzz_scratch.h"
#include "fuzz_source.h"

namespace {

// The reader's reports of the source, handed on to the log; each code and label once to the driver.
class CSourceReports : public IRnxErrorListener {
public:
    CSourceReports(IRnxErrorListener& roNext, CFuzzCopyDriver& roDriver) : oNext(roNext), oDriver(roDriver) {}
    virtual ~CSourceReports() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        return oNext.OnError(reCode, rsName);
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        const uint64_t uKey = (uint64_t(roInfo.uCode) << 32) | roInfo.uLabel;
        if (std::find(vSeen.begin(), vSeen.end(), uKey) == vSeen.end()) {
            vSeen.push_back(uKey);
            oDriver.ExpectReport(roInfo.uCode, roInfo.uLabel);
        }
        return oNext.OnMessage(roInfo);
    }

private:
    IRnxErrorListener& oNext;
    CFuzzCopyDriver& oDriver;
    std::vector<uint64_t> vSeen;
};

} // namespace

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
    for (size_t u = 0; u < 8 && u < uSize; ++u)
        auSettings[u] = pData[u];
    const size_t uBlock = FuzzReadSetup::kBlockSize;
    const std::string sText =
        uSize > uBlock ? std::string(reinterpret_cast<const char*>(pData) + uBlock, uSize - uBlock) : std::string();
    CFuzzInput oIn(auSettings, sizeof auSettings);
    const std::string sFolder = fuzzscratch::Fresh();
    const uint8_t uReaderSettings = oIn.U8();

    CFuzzLog oLog;
    CFuzzListener oListener(oLog);
    std::unique_ptr<CFuzzCopyDriver> pDriver = FuzzNewCopyDriver();
    CFuzzWriterReports oWriterReports(oListener, pDriver->oCalls);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oWriterReports);
    if (pDriver->Create(*pWriter, oIn, sFolder)) {
        CFuzzSource oSource(sText, "copy-source");
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        CSourceReports oSourceReports(oListener, *pDriver);
        pReader->SetErrorListener(&oSourceReports);
        uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS;
        if (uReaderSettings & 1)
            uOptions |= eRNX_RO_APPLY_CLOCK_OFFSET;
        if (uReaderSettings & 2)
            uOptions |= eRNX_RO_KEEP_ZERO_VALUES;
        if (uReaderSettings & 4)
            uOptions &= ~uint32_t(eRNX_RO_APPLY_PHASE_SHIFTS);
        const uint32_t uOptions2 = (uReaderSettings & 8) ? uint32_t(eRNX_RO2_SKIP_COMMENTS) : 0u;
        pDriver->Connect(*pReader, uOptions, uOptions2);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2(uOptions2);
        pReader->SetInputSources({&oSource});
        oSource.Rearm();
        pReader->Convert();
        ReleaseRnxReader(pReader);
        pDriver->Release();
    }
    ReleaseRnxWriter(pWriter);

    if (fuzzscratch::Escaped()) {
        std::fprintf(stderr, "fuzz: copy: a file was written outside the output folder\n");
        std::abort();
    }
    for (uint32_t uError : oLog.vErrors)
        if (uError == eRNX_E_FILE_WRITE_ERROR)
            pDriver->oCalls.WriteFailed();
    try {
        pDriver->Check(sFolder);
    } catch (const fuzzoracle::FuzzOpenDifference&) {
    }
    return 0;
}

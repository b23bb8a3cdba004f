#include "fuzz_readback.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "IRnxReader.h"
#include "fuzz_scratch.h"

namespace {

class CReadBackListener : public IRnxErrorListener {
public:
    virtual ~CReadBackListener() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string&) override
    {
        vErrors.push_back(reCode);
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        if ((roInfo.uCode == eRNX_W_DATA_READ_ERROR || roInfo.uCode == eRNX_W_DATA_OBS_MISSING ||
             roInfo.uCode == eRNX_W_DATA_PRN_INVALID) && vBad.empty())
            vBad.push_back(roInfo);
        return eRNX_S_OK;
    }
    std::vector<uint32_t> vErrors;
    std::vector<RNX_ERRORINFO> vBad;
};

[[noreturn]] void Fail(const std::string& rsPath, const char* pWhat, const std::string& rsReason)
{
    std::fprintf(stderr, "fuzz: %s: written file %s: %s\n", pWhat, rsPath.c_str(), rsReason.c_str());
    // The head of the file shows what the writer made of the input.
    if (FILE* pFile = std::fopen(rsPath.c_str(), "rb")) {
        char ac[2048];
        const size_t uRead = std::fread(ac, 1, sizeof ac, pFile);
        std::fclose(pFile);
        std::fprintf(stderr, "---- first %zu bytes ----\n%.*s\n----\n", uRead, static_cast<int>(uRead), ac);
    }
    std::abort();
}

} // namespace

void FuzzCheckWrittenFiles(const std::string& rsFolder, const FuzzReadBackRules& roRules, const char* pWhat)
{
    namespace fs = std::filesystem;
    if (fuzzscratch::Escaped()) {
        std::fprintf(stderr, "fuzz: %s: a file was written outside the output folder\n", pWhat);
        std::abort();
    }
    uint64_t uRead = 0;
    std::vector<std::string> vCounts;
    std::error_code oError;
    for (fs::recursive_directory_iterator oIt(rsFolder, oError), oEnd; !oError && oIt != oEnd; oIt.increment(oError)) {
        if (!oIt->is_regular_file() || oIt->file_size() == 0)
            continue;
        const std::string sPath = oIt->path().string();
        RNX_RINEXVERSIONTYPE2 oType;
        const eRNX_ERROR eIdentified = IdentifyFile(sPath, oType);
        const bool bSupported = eIdentified == eRNX_S_OK && IsRinexFileSupported(oType);
        if (!roRules.bHostVersionOutsideReadable) {
            if (eIdentified != eRNX_S_OK)
                Fail(sPath, pWhat, "not identified, code " + std::to_string(eIdentified));
            if (oType.uFileType != roRules.uFileType)
                Fail(sPath, pWhat, "identified as file type " + std::to_string(oType.uFileType));
            if (!bSupported)
                Fail(sPath, pWhat, "version code " + std::to_string(oType.uVersionCode) + " is not read");
        }
        if (!bSupported || oType.uFileType != roRules.uFileType)
            continue;

        CFuzzHost oHost;
        CReadBackListener oListener;
        oHost.oLog.bKeepHeaders = false;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        oHost.Register(*pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetInputFiles({sPath});
        pReader->Convert();
        ReleaseRnxReader(pReader);
        if (!oListener.vErrors.empty())
            Fail(sPath, pWhat, "reading it reports error " + std::to_string(oListener.vErrors[0]));
        if (!oListener.vBad.empty())
            Fail(sPath, pWhat,
                 "message " + std::to_string(oListener.vBad[0].uCode) + " on line " +
                     std::to_string(oListener.vBad[0].uLineNumber) + " (label " +
                     std::to_string(oListener.vBad[0].uLabel) + ")");
        const uint64_t uInFile = roRules.fnRecordsRead(oHost.oLog);
        vCounts.push_back(sPath + ": " + std::to_string(uInFile));
        uRead += uInFile;
    }
    if (uRead > roRules.uRecordsWritten) {
        std::fprintf(stderr, "fuzz: %s: %llu records read back from the files, %llu written\n", pWhat,
                     static_cast<unsigned long long>(uRead), static_cast<unsigned long long>(roRules.uRecordsWritten));
        for (const std::string& rs : vCounts)
            std::fprintf(stderr, "  %s\n", rs.c_str());
        std::abort();
    }
}

/*
 * Reads back what a writer produced and aborts when the reader would not accept it.
 * FuzzCheckWrittenFiles walks the output folder, identifies each non-empty file, converts it with
 * a fresh reader and compares the total of records found with the number written. A
 * CReadBackListener collects errors and the messages that point to bad data, while a CFuzzHost log
 * supplies the counts. Any violation ends the process after a report on stderr.
 */
#include "fuzz_readback.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
        // Only these three codes mean that data was lost or misread, so other messages do not
        // count against the writer.
        if ((roInfo.uCode == eRNX_W_DATA_READ_ERROR || roInfo.uCode == eRNX_W_DATA_OBS_MISSING ||
             roInfo.uCode == eRNX_W_DATA_PRN_INVALID) && vBad.size() < 256)
            vBad.push_back(roInfo);
        return eRNX_S_OK;
    }
    std::vector<uint32_t> vErrors;
    std::vector<RNX_ERRORINFO> vBad;
};

// Line uNumber (1-based) of the file, without its line end.
std::string LineOf(const std::string& rsPath, uint32_t uNumber)
{
    std::ifstream oFile(rsPath, std::ios::binary);
    std::string sLine;
    for (uint32_t u = 0; u < uNumber && std::getline(oFile, sLine); ++u) {
    }
    // The file is opened in binary mode, so a CR before the line feed survives and would spoil the
    // exact length test in IsSbasEventLine.
    if (!sLine.empty() && sLine.back() == '\r')
        sLine.pop_back();
    return sLine;
}

// ">", 28 blanks, the flag 4 in column 32 and the count of header lines in columns 33-35.
bool IsSbasEventLine(const std::string& rsLine)
{
    if (rsLine.size() != 35 || rsLine.compare(0, 32, ">" + std::string(28, ' ') + "  4") != 0)
        return false;
    // Expects a right-aligned count: "  3" and " 12" pass, whereas three blanks or "1 2" fail,
    // since only digits may follow the first non-blank.
    const size_t uDigit = rsLine.find_first_not_of(' ', 32);
    return uDigit != std::string::npos && rsLine.find_first_not_of("0123456789", uDigit) == std::string::npos;
}

[[noreturn]] void Fail(const std::string& rsPath, const char* pWhat, const std::string& rsReason)
{
    std::fprintf(stderr, "fuzz: %s: written file %s: %s\n", pWhat, rsPath.c_str(), rsReason.c_str());
    // The head of the file shows what the writer made of the input.
    if (FILE* pFile = std::fopen(rsPath.c_str(), "rb")) {
        char ac[2048];
        const size_t uRead = std::fread(ac, 1, sizeof ac, pFile);
        std::fclose(pFile);
        // The buffer has no terminating zero, so the precision limits the print to the bytes
        // actually read.
        std::fprintf(stderr, "---- first %zu bytes ----\n%.*s\n----\n", uRead, static_cast<int>(uRead), ac);
    }
    std::abort();
}

} // namespace

void FuzzCheckWrittenFiles(const std::string& rsFolder, const FuzzReadBackRules& roRules, const char* pWhat)
{
    namespace fs = std::filesystem;
    // Checked first because the walk below sees only rsFolder and would miss a file placed
    // elsewhere.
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
        // When the host may choose a version the reader does not handle, an unreadable file is no
        // failure and is skipped further down instead.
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
        // Replaces the listener that Register has just set. Errors now go to oListener, while the
        // outputs still fill the log of oHost.
        pReader->SetErrorListener(&oListener);
        pReader->SetInputFiles({sPath});
        pReader->Convert();
        ReleaseRnxReader(pReader);
        if (!oListener.vErrors.empty())
            Fail(sPath, pWhat, "reading it reports error " + std::to_string(oListener.vErrors[0]));
        for (const RNX_ERRORINFO& roBad : oListener.vBad) {
            // A data read error is excused only if the line it names really is such an event line,
            // so the line is fetched from the file again. Line number 0 yields an empty text and
            // is not excused.
            if (roRules.bSbasEventLines && roBad.uCode == eRNX_W_DATA_READ_ERROR &&
                IsSbasEventLine(LineOf(sPath, roBad.uLineNumber)))
                continue;
            Fail(sPath, pWhat,
                 "message " + std::to_string(roBad.uCode) + " on line " + std::to_string(roBad.uLineNumber) +
                     " (label " + std::to_string(roBad.uLabel) + ")");
        }
        const uint64_t uInFile = roRules.fnRecordsRead(oHost.oLog);
        vCounts.push_back(sPath + ": " + std::to_string(uInFile));
        uRead += uInFile;
    }
    // Only a surplus fails, since fewer records than written are accepted. With 10 written, files
    // holding 6 and 5 give 11 and abort, while 6 and 3 pass.
    if (uRead > roRules.uRecordsWritten) {
        std::fprintf(stderr, "fuzz: %s: %llu records read back from the files, %llu written\n", pWhat,
                     static_cast<unsigned long long>(uRead), static_cast<unsigned long long>(roRules.uRecordsWritten));
        for (const std::string& rs : vCounts)
            std::fprintf(stderr, "  %s\n", rs.c_str());
        std::abort();
    }
}

// rnxcopy: copies a RINEX observation, navigation, meteorological, auxiliary-data or SBAS broadcast
// file through the library's reader and writer, then reads the copy back and compares it with the
// input. Every report of the reader and the writer and every refusal of the writer is printed with
// its code, like reports grouped into one line (-v: every report as it comes). An input the library
// cannot read gets one line that says what it is. The exit code is 0 only when the input was read
// without a loss and everything of it reached the copy.
//
//   rnxcopy [-v] INPUT OUTPUT

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "KvoRinex.h"
#include "example_report.h"
#include "file_summaries.h"
#include "input_check.h"
#include "rnxcopy.h"

using namespace rnxexample;

namespace {

template <class TSummary>
std::unique_ptr<CFileSummary> NewSummary()
{
    return std::unique_ptr<CFileSummary>(new TSummary);
}

// The summary and the copy of each file type.
struct CopyType {
    uint32_t uFileType;
    std::unique_ptr<CFileSummary> (*pNewSummary)();
    CopyFunction pCopy;
};
const CopyType kCopyTypes[] = {{eRNX_FILETYPE_OBS, &NewSummary<CObsSummary>, &CopyObs},
                               {eRNX_FILETYPE_NAV, &NewSummary<CNavSummary>, &CopyNav},
                               {eRNX_FILETYPE_MET, &NewSummary<CMetSummary>, &CopyMet},
                               {eRNX_FILETYPE_AUX, &NewSummary<CAuxSummary>, &CopyAux},
                               {eRNX_FILETYPE_SBAS, &NewSummary<CSbasSummary>, &CopySbas}};

// Splits a path into its folder and file name.
void SplitPath(const std::string& rsPath, std::string& rsFolder, std::string& rsName)
{
    const size_t uSlash = rsPath.find_last_of("/\\");
    rsFolder = uSlash == std::string::npos ? std::string(".") : rsPath.substr(0, uSlash == 0 ? 1 : uSlash);
    rsName = uSlash == std::string::npos ? rsPath : rsPath.substr(uSlash + 1);
}

} // namespace

int main(int argc, char** argv)
{
    const bool bEveryReport = argc == 4 && std::string(argv[1]) == "-v";
    if (argc != 3 && !bEveryReport) {
        std::fprintf(stderr, "usage: rnxcopy [-v] INPUT OUTPUT\n");
        return 2;
    }
    // The summary lines keep their place among the reports on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string sInput = argv[argc - 2];
    const std::string sOutput = argv[argc - 1];

    RNX_RINEXVERSIONTYPE2 oType;
    const eRNX_ERROR eIdentified = IdentifyFile(sInput, oType);
    const std::string sProblem = InputProblem(sInput, eIdentified == eRNX_S_OK);
    if (eIdentified != eRNX_S_OK || !sProblem.empty()) {
        std::fprintf(stderr, "%s: %s%s", sInput.c_str(), sProblem.c_str(), sProblem.empty() ? "" : "; ");
        if (eIdentified != eRNX_S_OK)
            std::fprintf(stderr, "not identified: code %u %s\n", static_cast<unsigned>(eIdentified), CodeName(eIdentified));
        else
            std::fprintf(stderr, "not copied\n");
        return 1;
    }
    const CopyType* pType = nullptr;
    for (const CopyType& roType : kCopyTypes)
        if (roType.uFileType == oType.uFileType)
            pType = &roType;
    if (pType == nullptr || !IsRinexFileSupported(oType)) {
        std::fprintf(stderr, "%s: %s\n", sInput.c_str(), VersionNotRead(sInput, oType).c_str());
        return 1;
    }
    // Writing over the input would destroy it while it is read.
    std::error_code oError;
    if (std::filesystem::equivalent(sInput, sOutput, oError)) {
        std::fprintf(stderr, "%s: the output is the input itself\n", sOutput.c_str());
        return 1;
    }
    std::string sFolder, sName;
    SplitPath(sOutput, sFolder, sName);

    // One read of the input copies it and tells what it holds, which decides the version of the copy
    // and is what the copy must give back. An input that shows a system the version chosen cannot
    // carry is copied again in the version of its systems; while that may come, the reports of the
    // copy are held back, so that those of the copy made are printed, once.
    uint32_t uSystems = 0;
    std::unique_ptr<CPrintingListener> pReadListener, pWriteListener;
    CCopyResult oResult;
    for (;;) {
        FILE* pReports = stderr;
        if (CopyMayStartAgain(oType, uSystems)) {
            pReports = std::tmpfile();
            if (pReports == nullptr) {
                // Nowhere to hold them: the input's systems are read first.
                CPrintingListener oQuiet("scan", nullptr);
                const std::unique_ptr<CFileSummary> pSystems = pType->pNewSummary();
                ReadSummary(sInput, *pSystems, oQuiet);
                uSystems |= pSystems->SystemMask();
                pReports = stderr;
            }
        }
        pReadListener.reset(new CPrintingListener("read", pReports, bEveryReport));
        pWriteListener.reset(new CPrintingListener("write", pReports, bEveryReport));
        pReadListener->SetFileType(oType.uFileType);
        const CCopyJob oJob{sInput, sFolder, sName, oType, uSystems, *pReadListener, *pWriteListener, pReports};
        oResult = pType->pCopy(oJob);
        if (!oResult.bAgain && !oResult.bInputWhole) {
            // The copy did not read the input to its end, or cannot count it as a plain read does.
            CPrintingListener oQuiet("scan", nullptr);
            oResult.pInput = pType->pNewSummary();
            ReadSummary(sInput, *oResult.pInput, oQuiet);
            const uint32_t uAll = uSystems | oResult.pInput->SystemMask();
            if ((oType.uFileType == eRNX_FILETYPE_OBS || oType.uFileType == eRNX_FILETYPE_NAV) &&
                CopyVersionCode(oType.uVersionCode, uAll) != CopyVersionCode(oType.uVersionCode, uSystems)) {
                oResult.bAgain = true;
                oResult.uSystems = uAll;
            }
        }
        if (pReports != stderr) {
            if (!oResult.bAgain) {
                std::rewind(pReports);
                char acBlock[4096];
                for (size_t uRead; (uRead = std::fread(acBlock, 1, sizeof(acBlock), pReports)) != 0;)
                    std::fwrite(acBlock, 1, uRead, stderr);
            }
            std::fclose(pReports);
        }
        if (!oResult.bAgain)
            break;
        uSystems = oResult.uSystems;
    }
    CPrintingListener& oReadListener = *pReadListener;
    CPrintingListener& oWriteListener = *pWriteListener;
    const CFileSummary* const pInput = oResult.pInput.get();
    oReadListener.PrintGroups(stderr, "  ");

    // An output that could not be made: its cause once, and nothing else follows from it.
    if (!std::filesystem::is_regular_file(sOutput, oError) && !oWriteListener.sFirstError.empty()) {
        const std::string sWhy = std::filesystem::is_directory(sOutput, oError) ? sOutput + " is a directory"
                                                                                : OutputFolderProblem(sFolder);
        std::fprintf(stderr, "  write: %s: %s\n", oWriteListener.sFirstError.c_str(),
                     sWhy.empty() ? "cannot be made" : sWhy.c_str());
        std::printf("%s -> %s: nothing was copied\n", sInput.c_str(), sOutput.c_str());
        return 1;
    }
    oWriteListener.PrintGroups(stderr, "  ");

    CPrintingListener oBackListener("copy", stderr, bEveryReport);
    oBackListener.SetFileType(oType.uFileType);
    const std::unique_ptr<CFileSummary> pCopy = pType->pNewSummary();
    const eRNX_ERROR eBack = ReadSummary(sOutput, *pCopy, oBackListener);
    oBackListener.PrintGroups(stderr, "  ");

    std::printf("%s -> %s (version %s): %s\n", sInput.c_str(), sOutput.c_str(), VersionText(oResult.uVersionCode),
                pCopy->Counts().c_str());
    std::vector<std::string> vLost = oResult.oTally.vNotes;
    if (oResult.eRead != eRNX_S_OK || oReadListener.uErrors != 0)
        vLost.push_back("the reader refused the input (code " + std::to_string(oResult.eRead) + ", " +
                        std::to_string(oReadListener.uErrors) + " errors)");
    if (oReadListener.uLosses != 0)
        vLost.push_back(std::to_string(oReadListener.uLosses) + " reports of the reader on items or records it did not deliver");
    if (!oResult.oTally.vRefusals.empty())
        vLost.push_back(std::to_string(oResult.oTally.vRefusals.size()) + " refusals of the writer");
    // The writer's warnings tell about the layout; what it left out shows in its refusals and in the copy.
    if (oResult.eFinish != eRNX_S_OK || oResult.oTally.bWriteFailed || oWriteListener.uErrors != 0)
        vLost.push_back("the writer failed or reported a problem (code " + std::to_string(oResult.eFinish) + ")");
    if (std::filesystem::is_regular_file(sOutput, oError) && std::filesystem::file_size(sOutput, oError) == 0)
        vLost.push_back("the copy is empty: the writer writes the header with the first record");
    else if (oResult.bReadBack && !oResult.oReadBack.bOk)
        vLost.push_back("the copy differs from what the writer accepted: " + oResult.oReadBack.sDifference);
    else if (eBack != eRNX_S_OK || oBackListener.uErrors != 0 || oBackListener.uLosses != 0)
        vLost.push_back("the copy does not read back cleanly (code " + std::to_string(eBack) + ")");
    if (pCopy->Counts() != pInput->Counts())
        vLost.push_back("the input holds " + pInput->Counts());
    for (const std::string& rsItem : MissingItems(*pInput, *pCopy))
        vLost.push_back("header items " + rsItem);
    for (const std::string& rsLost : vLost)
        std::printf("  not copied whole: %s\n", rsLost.c_str());
    return vLost.empty() ? 0 : 1;
}

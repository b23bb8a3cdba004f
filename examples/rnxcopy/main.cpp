// rnxcopy: copies a RINEX observation, navigation, meteorological, auxiliary-data or SBAS broadcast
// file through the library's reader and writer, then reads the copy back and compares it with the
// input. Every report of the reader and the writer and every refusal of the writer is printed with
// its code. The exit code is 0 only when the input was read without a loss and everything of it
// reached the copy.
//
//   rnxcopy INPUT OUTPUT

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "KvoRinex.h"
#include "example_report.h"
#include "file_summaries.h"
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
    if (argc != 3) {
        std::fprintf(stderr, "usage: rnxcopy INPUT OUTPUT\n");
        return 2;
    }
    // The summary lines keep their place among the reports on stderr.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const std::string sInput = argv[1];
    const std::string sOutput = argv[2];

    RNX_RINEXVERSIONTYPE2 oType;
    const eRNX_ERROR eIdentified = IdentifyFile(sInput, oType);
    if (eIdentified != eRNX_S_OK) {
        std::fprintf(stderr, "%s: not identified: code %u %s\n", sInput.c_str(), static_cast<unsigned>(eIdentified),
                     CodeName(eIdentified));
        return 1;
    }
    const CopyType* pType = nullptr;
    for (const CopyType& roType : kCopyTypes)
        if (roType.uFileType == oType.uFileType)
            pType = &roType;
    if (pType == nullptr || !IsRinexFileSupported(oType)) {
        std::fprintf(stderr, "%s: version %s %s file: not read by the library\n", sInput.c_str(),
                     VersionText(oType.uVersionCode), FileTypeText(oType.uFileType));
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

    // What the input holds decides the version of the copy and is what the copy must give back.
    CPrintingListener oQuiet("scan", nullptr);
    const std::unique_ptr<CFileSummary> pInput = pType->pNewSummary();
    ReadSummary(sInput, *pInput, oQuiet);

    CPrintingListener oReadListener("read", stderr);
    CPrintingListener oWriteListener("write", stderr);
    const CCopyJob oJob{sInput, sFolder, sName, oType, *pInput, oReadListener, oWriteListener};
    const CCopyResult oResult = pType->pCopy(oJob);

    CPrintingListener oBackListener("copy", stderr);
    const std::unique_ptr<CFileSummary> pCopy = pType->pNewSummary();
    const eRNX_ERROR eBack = ReadSummary(sOutput, *pCopy, oBackListener);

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

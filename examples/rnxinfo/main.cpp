// rnxinfo: identifies each RINEX file named on the command line, reads it through the library and
// prints a summary of its file type and every report of the library (code, line, label) as it comes.
// The exit code is 0 only when every file was read without an error.
//
//   rnxinfo FILE...

#include <cstdio>
#include <memory>
#include <string>

#include "KvoRinex.h"
#include "example_report.h"
#include "file_summaries.h"

using namespace rnxexample;

namespace {

template <class TSummary>
std::unique_ptr<CFileSummary> NewSummary()
{
    return std::unique_ptr<CFileSummary>(new TSummary);
}

// The summary of each file type.
struct InfoType {
    uint32_t uFileType;
    std::unique_ptr<CFileSummary> (*pNewSummary)();
};
const InfoType kInfoTypes[] = {
    {eRNX_FILETYPE_OBS, &NewSummary<CObsSummary>},  {eRNX_FILETYPE_NAV, &NewSummary<CNavSummary>},
    {eRNX_FILETYPE_MET, &NewSummary<CMetSummary>},  {eRNX_FILETYPE_AUX, &NewSummary<CAuxSummary>},
    {eRNX_FILETYPE_SBAS, &NewSummary<CSbasSummary>}};

// 0 when the file was read without an error.
int Report(const std::string& rsPath)
{
    std::printf("%s\n", rsPath.c_str());
    RNX_RINEXVERSIONTYPE2 oId;
    const eRNX_ERROR eId = IdentifyFile(rsPath, oId);
    if (eId != eRNX_S_OK) {
        std::printf("  not identified: code %u %s\n", static_cast<unsigned>(eId), CodeName(eId));
        return 1;
    }
    std::printf("  version %s, %s, system %c\n", VersionText(oId.uVersionCode), FileTypeText(oId.uFileType),
                SystemLetter(oId.uSatSystem));
    const InfoType* pType = nullptr;
    for (const InfoType& roType : kInfoTypes)
        if (roType.uFileType == oId.uFileType)
            pType = &roType;
    if (pType == nullptr || !IsRinexFileSupported(oId)) {
        std::printf("  not read: the library does not read this version and type\n");
        return 1;
    }

    CPrintingListener oListener("read", stdout);
    const std::unique_ptr<CFileSummary> pSummary = pType->pNewSummary();
    const eRNX_ERROR eRead = ReadSummary(rsPath, *pSummary, oListener);
    pSummary->Print(stdout);
    std::printf("  %lu messages, %lu errors\n", oListener.uMessages, oListener.uErrors);
    if (eRead != eRNX_S_OK)
        std::printf("  read: code %u %s\n", static_cast<unsigned>(eRead), CodeName(eRead));
    return eRead == eRNX_S_OK && oListener.uErrors == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: rnxinfo FILE...\n");
        return 2;
    }
    int iResult = 0;
    for (int i = 1; i < argc; ++i)
        iResult |= Report(argv[i]);
    return iResult;
}

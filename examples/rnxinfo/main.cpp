// rnxinfo: identifies each RINEX file named on the command line, reads it through the library and
// prints a summary of its file type and the library's reports, like ones grouped into one line with
// their count and first lines (-v: every report with its code, line and label as it comes). An input
// the library cannot read gets one line that says what it is. The exit code is 0 only when every
// file was read without an error.
//
//   rnxinfo [-v] FILE...

#include <cstdio>
#include <memory>
#include <string>

#include "KvoRinex.h"
#include "example_report.h"
#include "file_summaries.h"
#include "input_check.h"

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
int Report(const std::string& rsPath, bool bEveryReport)
{
    std::printf("%s\n", rsPath.c_str());
    RNX_RINEXVERSIONTYPE2 oId;
    const eRNX_ERROR eId = IdentifyFile(rsPath, oId);
    const std::string sProblem = InputProblem(rsPath, eId == eRNX_S_OK);
    if (eId != eRNX_S_OK) {
        std::printf("  %s%snot identified: code %u %s\n", sProblem.c_str(), sProblem.empty() ? "" : "; ",
                    static_cast<unsigned>(eId), CodeName(eId));
        return 1;
    }
    const InfoType* pType = nullptr;
    for (const InfoType& roType : kInfoTypes)
        if (roType.uFileType == oId.uFileType)
            pType = &roType;
    if (pType == nullptr || !IsRinexFileSupported(oId)) {
        std::printf("  %s\n", VersionNotRead(rsPath, oId).c_str());
        return 1;
    }
    std::printf("  version %s, %s, system %c\n", VersionText(oId.uVersionCode), FileTypeText(oId.uFileType),
                SystemLetter(oId.uSatSystem));
    // The library reads on where it can; what it read of such a file is shown with the problem.
    if (!sProblem.empty())
        std::printf("  %s\n", sProblem.c_str());

    CPrintingListener oListener("read", stdout, bEveryReport);
    oListener.SetFileType(oId.uFileType);
    const std::unique_ptr<CFileSummary> pSummary = pType->pNewSummary();
    const eRNX_ERROR eRead = ReadSummary(rsPath, *pSummary, oListener);
    pSummary->Print(stdout);
    std::printf("  %s reports, %s errors%s\n", CountText(oListener.uMessages).c_str(),
                CountText(oListener.uErrors).c_str(), oListener.uMessages != 0 && !bEveryReport ? " (-v: every report)" : "");
    oListener.PrintGroups(stdout, "  ");
    if (eRead != eRNX_S_OK)
        std::printf("  read: code %u %s\n", static_cast<unsigned>(eRead), CodeName(eRead));
    return eRead == eRNX_S_OK && oListener.uErrors == 0 && sProblem.empty() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    bool bEveryReport = false;
    int iFirst = 1;
    if (argc > 1 && std::string(argv[1]) == "-v") {
        bEveryReport = true;
        iFirst = 2;
    }
    if (argc <= iFirst) {
        std::fprintf(stderr, "usage: rnxinfo [-v] FILE...\n");
        return 2;
    }
    int iResult = 0;
    for (int i = iFirst; i < argc; ++i)
        iResult |= Report(argv[i], bEveryReport);
    return iResult;
}

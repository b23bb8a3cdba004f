#ifndef KVORINEX_EXAMPLES_COPY_TALLY_H
#define KVORINEX_EXAMPLES_COPY_TALLY_H

// What a reader-to-writer copier of any file type keeps: how much went across, and every refusal of
// the writer with what was refused. A copier of one file type (obs_copier.h, ...) derives from it.

#include <cstdio>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "example_report.h"

struct CopyRefusal {
    std::string sCall;   // the writer call that refused, e.g. "WriteEpochCopy"
    eRNX_ERROR eCode;
    std::string sWhat;   // what was refused, e.g. the epoch's time
};

class CCopyTally {
public:
    unsigned long uHeaderItems = 0;   // header items the writer took
    unsigned long uRecords = 0;       // data records (epochs, messages) read
    unsigned long uEvents = 0;        // event records read
    std::vector<CopyRefusal> vRefusals;
    bool bWriteFailed = false;        // the output could not be written: the copy stopped
    std::vector<std::string> vNotes;  // why the input cannot be copied, where a copier can tell
    FILE* pReport = nullptr;          // where each refusal is printed as it comes; none when null

protected:
    // Notes the writer's answer; describe() tells what was refused and runs only for a refusal. A file
    // that cannot be written ends the copy; other refusals are kept and the copy goes on.
    template <class TDescribe>
    eRNX_READSTATUS Take(const char* pCall, eRNX_ERROR eResult, TDescribe&& describe)
    {
        if (eResult == eRNX_S_OK)
            return eRNX_READ_CONTINUE;
        vRefusals.push_back({pCall, eResult, describe()});
        if (pReport != nullptr)
            std::fprintf(pReport, "  write: %s refused %s: code %u %s\n", pCall, vRefusals.back().sWhat.c_str(),
                         static_cast<unsigned>(eResult), rnxexample::CodeName(eResult));
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS Take(const char* pCall, eRNX_ERROR eResult, const char* pWhat)
    {
        return Take(pCall, eResult, [pWhat] { return std::string(pWhat); });
    }
    // A header item: pWhat names its label.
    eRNX_READSTATUS TakeItem(const char* pCall, eRNX_ERROR eResult, const char* pWhat)
    {
        if (eResult == eRNX_S_OK)
            ++uHeaderItems;
        return Take(pCall, eResult, pWhat);
    }
    // The host's own output may stop or pause the read; the writer's answer counts otherwise.
    static eRNX_READSTATUS Both(eRNX_READSTATUS eHost, eRNX_READSTATUS eWriter)
    {
        return eHost != eRNX_READ_CONTINUE ? eHost : eWriter;
    }
};

#endif

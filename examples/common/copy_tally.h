#ifndef KVORINEX_EXAMPLES_COPY_TALLY_H
#define KVORINEX_EXAMPLES_COPY_TALLY_H

// What a reader-to-writer copier of any file type keeps: how much went across, and every refusal of
// the writer. A copier of one file type (obs_copier.h, ...) derives from it.

#include <string>
#include <vector>

#include "IRnxReader.h"

struct CopyRefusal {
    std::string sCall;   // the writer call that refused, e.g. "WriteEpochCopy"
    eRNX_ERROR eCode;
};

class CCopyTally {
public:
    unsigned long uHeaderItems = 0;   // header items the writer took
    unsigned long uRecords = 0;       // data records (epochs) read
    unsigned long uEvents = 0;        // event records read
    std::vector<CopyRefusal> vRefusals;
    bool bWriteFailed = false;        // the output could not be written: the copy stopped

protected:
    // Notes the writer's answer. A file that cannot be written ends the copy; other refusals are
    // kept (the writer has reported them to its listener too) and the copy goes on.
    eRNX_READSTATUS Take(const char* pCall, eRNX_ERROR eResult)
    {
        if (eResult == eRNX_S_OK)
            return eRNX_READ_CONTINUE;
        vRefusals.push_back({pCall, eResult});
        if (eResult == eRNX_E_FILE_WRITE_ERROR) {
            bWriteFailed = true;
            return eRNX_READ_STOP;
        }
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS TakeItem(const char* pCall, eRNX_ERROR eResult)
    {
        if (eResult == eRNX_S_OK)
            ++uHeaderItems;
        return Take(pCall, eResult);
    }
    // The host's own output may stop or pause the read; the writer's answer counts otherwise.
    static eRNX_READSTATUS Both(eRNX_READSTATUS eHost, eRNX_READSTATUS eWriter)
    {
        return eHost != eRNX_READ_CONTINUE ? eHost : eWriter;
    }
};

#endif

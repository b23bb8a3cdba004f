// The oracle of the writer and copy targets: every file written from its start identifies as its
// type, and reading it back gives no more records than were written and no 103, 105 or 107
// message (a file this library wrote must be one it reads cleanly).
#ifndef KVORINEX_FUZZ_READBACK_H
#define KVORINEX_FUZZ_READBACK_H

#include <cstdint>
#include <functional>
#include <string>

#include "fuzz_host.h"

struct FuzzReadBackRules {
    uint32_t uFileType = 0;
    uint64_t uRecordsWritten = 0;
    // Records of this file type that a read-back log holds.
    std::function<uint64_t(const CFuzzLog&)> fnRecordsRead;
    // The host set a version or type that the readers do not read: identification and the
    // support test are not checked, only what a supported file gives.
    bool bHostVersionOutsideReadable = false;
    // SBAS: the in-body record's event line (flag 4) that the writer itself writes is no record
    // line to the reader, which reports 103 for it; that message alone is allowed on such a line.
    bool bSbasEventLines = false;
};

// Checks every non-empty file below rsFolder; aborts with the file and the reason on a failure.
void FuzzCheckWrittenFiles(const std::string& rsFolder, const FuzzReadBackRules& roRules, const char* pWhat);

#endif

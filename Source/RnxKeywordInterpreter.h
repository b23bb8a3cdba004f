#ifndef KVORINEX_RNXKEYWORDINTERPRETER_H
#define KVORINEX_RNXKEYWORDINTERPRETER_H

#include <cstdint>
#include <string>

#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxObsRecords.h"

// Line interpreter shared by the reader facade and every reader: classifies lines and parses one
// kind of line per member. Each block below is implemented in its own source file.
class CRnxKeywordInterpreter {
public:
    virtual ~CRnxKeywordInterpreter() = default;

    uint32_t uVersionCode = 0;   // eRNX_RINEXVERSION of the file being read

    // ---- line classification and RINEX VERSION / TYPE (RnxKeywordInterpreter.cpp) ----

    // ---- common header lines (RnxHeaderParsers.cpp) ----

    // ---- observation header lists (RnxObsHeaderParsers.cpp) ----

    // ---- observation epochs (RnxObsEpochParsers.cpp) ----
};

#endif

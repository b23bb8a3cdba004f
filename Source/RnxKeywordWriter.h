#ifndef KVORINEX_RNXKEYWORDWRITER_H
#define KVORINEX_RNXKEYWORDWRITER_H

#include <cstdint>
#include <string>

#include "RnxErrors.h"
#include "RnxRecords.h"
#include "RnxObsRecords.h"

// Formatting base of the writing side. Each block below is implemented in its own source file.
class CRnxKeywordWriter {
public:
    // ---- class, version selection and common header lines (RnxKeywordWriter.cpp) ----

    // ---- observation header lines (RnxObsHeaderFormatters.cpp) ----

    // ---- observation epoch record (RnxObsEpochFormatter.cpp) ----
};

#endif

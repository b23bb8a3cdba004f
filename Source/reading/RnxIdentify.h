#ifndef KVORINEX_RNXIDENTIFY_H
#define KVORINEX_RNXIDENTIFY_H

#include "RnxInterfaces.h"
#include "RnxRecords.h"

// Identifies an open source from its leading RINEX VERSION / TYPE line(s); the source is neither
// rewound before nor after. On success fills the result and returns 0; otherwise the code of the
// last failed attempt (eRNX_E_HEADER_DATA_MISSING when no line was examined) and the result is
// left as it was.
eRNX_ERROR RnxIdentifyVersionType(IRnxReaderDataSource* pSource, RNX_RINEXVERSIONTYPE2& roResult);


#endif

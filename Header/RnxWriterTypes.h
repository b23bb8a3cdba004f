#ifndef KVORINEX_RNXWRITERTYPES_H
#define KVORINEX_RNXWRITERTYPES_H

#include <cstdint>

#include "RnxErrors.h"

// How a writer cuts its output into files.
enum eRNX_FILEPERIOD : uint32_t {
    eRNX_FILEPERIOD_DAY = 1,       // one file per day (default); 1440 minutes
    eRNX_FILEPERIOD_HOUR = 2,      // one file per hour; 60 minutes
    eRNX_FILEPERIOD_MINUTES = 3,   // one file per N minutes (15 when 0 is given)
    eRNX_FILEPERIOD_SINGLE = 4     // one file, never cut
};

// Bits of a writer's option word (replaced as a whole by SetOptions).
enum eRNX_WRITEROPTION : uint32_t {
    eRNX_WO_NONE = 0,
    eRNX_WO_STATION_HEADER = 0x2,          // epochs with flags 3 and 4 act on the kept station header
    eRNX_WO_RCV_CLOCK_OFFS_APPL = 0x4,     // receiver clock offsets are applied
    eRNX_WO_NO_PHASE_SHIFTS = 0x8,         // set by the writer: data without phase-shift bit, shifts written as 0
    eRNX_WO_OBSTYPES_FROM_DATA = 0x10,     // header observation types are collected from the data
    eRNX_WO_SORT_OBSTYPES = 0x20,          // observation types are sorted before they are written
    eRNX_WO_ALL_INDICATORS = 0x40,         // LLI and SSI written for every observation
    eRNX_WO_LONG_FILENAMES = 0x80,         // RINEX 3 long file names instead of RINEX 2 short names
    eRNX_WO_NO_AUTO_HEADER = 0x200         // meteorological/auxiliary records do not write the header
};

// Bits of a writer's output mode: what is left out.
enum eRNX_OUTPUTMODE : uint32_t {
    eRNX_OM_ALL = 0,
    eRNX_OM_NO_COMMENTS = 0x1,   // COMMENT setters ignore their text
    eRNX_OM_NO_DATA = 0x2        // data records are dropped; headers are still written
};

// Result of every optional writer-input slot that a writer does not offer.
inline eRNX_ERROR RnxReturnNotImplemented()
{
    return eRNX_E_NONIMPL;
}

#endif

#ifndef KVORINEX_RNXREADERTYPES_H
#define KVORINEX_RNXREADERTYPES_H

#include <cstdint>

// Answer of every output operation of the host; it becomes the reader's status word.
enum eRNX_READSTATUS : uint32_t {
    eRNX_READ_CONTINUE = 0,
    eRNX_READ_STOP_FILE = 1,
    eRNX_READ_STOP = 2,
    eRNX_READ_PAUSE = 3
};

// Passed to the outputs' OnState.
enum eRNX_SECTION : uint32_t {
    eRNX_SECTION_NONE = 0,
    eRNX_SECTION_HEADER = 1,
    eRNX_SECTION_DATA = 2,
    eRNX_SECTION_END = 4
};

// Bits of the reader's option word (default 8).
enum eRNX_READEROPTION : uint32_t {
    eRNX_RO_SILENT = 0x1,
    eRNX_RO_DOM = 0x2,
    eRNX_RO_APPLY_CLOCK_OFFSET = 0x4,
    eRNX_RO_APPLY_PHASE_SHIFTS = 0x8,
    eRNX_RO_KEEP_ZERO_VALUES = 0x100
};

// Bits of the reader's second option word (default 0).
enum eRNX_READEROPTION2 : uint32_t {
    eRNX_RO2_SKIP_COMMENTS = 0x1,
    eRNX_RO2_SCAN_ONLY = 0x2
};

// Run state of the reader facade.
enum eRNX_RUNSTATE : uint32_t {
    eRNX_STATE_IDLE = 0,
    eRNX_STATE_RUNNING = 1,
    eRNX_STATE_PAUSED = 2,
    eRNX_STATE_FINISHED = 3
};

#endif

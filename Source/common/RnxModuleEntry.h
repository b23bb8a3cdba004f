#ifndef KVORINEX_RNXMODULEENTRY_H
#define KVORINEX_RNXMODULEENTRY_H

#include <cstdint>

// Reasons of the module entry, as the loader gives them.
enum eRNX_MODULEREASON : uint32_t {
    eRNX_MODULE_DETACH = 0,
    eRNX_MODULE_ATTACH = 1
};

// What loading and unloading the library does; called by the load and unload hooks. Always true.
bool RnxModuleEntry(uint32_t uReason);

#endif

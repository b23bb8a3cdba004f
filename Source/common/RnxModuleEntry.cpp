#include "RnxModuleEntry.h"

#include <cstdlib>

#include "RnxPlatform.h"

// The keyword tables are constant arrays: nothing to build on load or to free on unload. There are
// no per-thread notifications to turn off outside Windows. The library draws no random number
// itself; the seed is there for hosts that expect it.
bool RnxModuleEntry(uint32_t uReason)
{
    if (uReason == eRNX_MODULE_ATTACH)
        std::srand(RnxGetTickCount());
    return true;
}

#if defined(__GNUC__)
// Load and unload hooks of the shared library.
namespace {

__attribute__((constructor)) void RnxOnModuleLoad()
{
    RnxModuleEntry(eRNX_MODULE_ATTACH);
}

__attribute__((destructor)) void RnxOnModuleUnload()
{
    RnxModuleEntry(eRNX_MODULE_DETACH);
}

} // namespace
#endif

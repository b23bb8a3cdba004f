// Meteorological copy: read -> write -> read (fuzz_copy_metaux.h).

#include "fuzz_copy_metaux.h"

namespace {

// Copies meteorological data through the shared template; the reserved callbacks added here only
// let reading continue.
class CMetCopier final : public CMetAuxCopierT<IRnxReaderOutputMet, IRnxWriterInputMet> {
public:
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved12() override { return eRNX_READ_CONTINUE; }
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    // With the Met writer input as argument, the driver's kMet is true.
    return std::unique_ptr<CFuzzCopyDriver>(new CMetAuxCopyDriver<CMetCopier, IRnxWriterInputMet>());
}

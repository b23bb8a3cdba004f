// Auxiliary-data copy: read -> write -> read (fuzz_copy_metaux.h).

#include "fuzz_copy_metaux.h"

namespace {

// Copies auxiliary data through the shared template, which does the forwarding and counting; the
// class only adds reserved callbacks that let reading continue.
class CAuxCopier final : public CMetAuxCopierT<IRnxReaderOutputAux, IRnxWriterInputAux> {
public:
    eRNX_READSTATUS Reserved0() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved2() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved13() override { return eRNX_READ_CONTINUE; }
};

} // namespace

std::unique_ptr<CFuzzCopyDriver> FuzzNewCopyDriver()
{
    // The template arguments select the auxiliary branches at compile time.
    return std::unique_ptr<CFuzzCopyDriver>(new CMetAuxCopyDriver<CAuxCopier, IRnxWriterInputAux>());
}

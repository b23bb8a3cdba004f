// Auxiliary-data writer input: every setter, records, comments after the header, OpenFile and
// Flush, with values from the input (fuzz_write_metaux.h).

#include "fuzz_write_metaux.h"

std::unique_ptr<CFuzzWriterDriver> FuzzNewWriterDriver()
{
    return std::unique_ptr<CFuzzWriterDriver>(new CMetAuxWriterDriver<IRnxWriterInputAux>());
}

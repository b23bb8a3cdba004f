// rnxcopy for SBAS broadcast files: every header item and message record goes to the SBAS writer
// input as it is read.

#include <string>

#include "IRnxWriterInputSbas.h"
#include "sbas_copier.h"
#include "rnxcopy.h"

// The version is fixed, so the system mask of the input plays no part. With eRNX_VERSION_NONE as
// layout code, RunCopy does not call SetRinexVersion on the writer.
CCopyResult CopySbas(const CCopyJob& roJob)
{
    // The writer writes 2.10 only.
    return RunCopy<IRnxWriterInputSbas>(
        roJob, eRNX_VERSION_210, eRNX_VERSION_NONE,
        [](IRnxWriter& roWriter, IRnxWriterInputSbas*& rpInput) { return roWriter.CreateInputSbas(rpInput); },
        [&](IRnxWriterInputSbas& roInput) { return OpenIn(roInput, roJob); },
        [](IRnxWriterInputSbas& roInput) { return CSbasCopier(roInput); },
        [](IRnxWriterInputSbas& roInput) { return roInput.Flush(); });
}

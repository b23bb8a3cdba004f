// rnxcopy for observation files, with the copier of examples/common: every header item goes to the
// matching setter of the writer input, every epoch and event to the writer as it is read; the writer
// lays out the header in its own label order and ends the file with the satellite statistics.

#include <string>

#include "IRnxWriterInputObs.h"
#include "obs_copier.h"
#include "rnxcopy.h"

CCopyResult CopyObs(const CCopyJob& roJob)
{
    const uint32_t uVersionCode = CopyVersionCode(roJob.oType.uVersionCode, roJob.roInput.SystemMask());
    return RunCopy<IRnxWriterInputObs>(
        roJob, uVersionCode, uVersionCode,
        [](IRnxWriter& roWriter, IRnxWriterInputObs*& rpInput) { return roWriter.CreateInputObs(rpInput, 1u << 16); },
        [&](IRnxWriterInputObs& roInput) {
            // Indicators for every observation, as receivers write them.
            roInput.SetOptions(eRNX_WO_ALL_INDICATORS);
            return OpenIn(roInput, roJob);
        },
        [&](IRnxWriterInputObs& roInput) { return CObsCopier(roInput, nullptr, VersionNumber(uVersionCode)); },
        // Writes INTERVAL and TIME OF LAST OBS in place; the release adds the satellite statistics.
        [](IRnxWriterInputObs& roInput) { return roInput.Flush(true); });
}

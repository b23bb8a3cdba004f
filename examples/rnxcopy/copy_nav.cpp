// rnxcopy for navigation files: every header item and message the reader delivers goes to the
// navigation writer input of the file's system (or its mixed writer).

#include <string>

#include "IRnxWriterInputNav.h"
#include "nav_copier.h"
#include "rnxcopy.h"

CCopyResult CopyNav(const CCopyJob& roJob)
{
    const uint32_t uVersionCode = CopyVersionCode(roJob.oType.uVersionCode, roJob.roInput.SystemMask());
    // One file of the input's own system, a mixed one for a mixed input.
    const uint32_t uSystem = roJob.oType.uSatSystem >= 1 && roJob.oType.uSatSystem <= 8 ? roJob.oType.uSatSystem
                                                                                          : uint32_t(eRNX_SYS_MIXED);
    // The system number becomes a one-bit mask for CreateInputNav: system 3 gives 1u << 3, which
    // is 8. The range check above keeps the shift small.
    return RunCopy<IRnxWriterInputNav>(
        roJob, uVersionCode, uVersionCode,
        [&](IRnxWriter& roWriter, IRnxWriterInputNav*& rpInput) { return roWriter.CreateInputNav(rpInput, 1u << uSystem); },
        [&](IRnxWriterInputNav& roInput) {
            // OpenIn is not used because this call passes a second argument. A folder error is
            // returned before the file is opened, and RunCopy then skips both reading and
            // flushing.
            const eRNX_ERROR eFolder = roInput.SetOutputDirectory(roJob.sFolder, 0);
            return eFolder != eRNX_S_OK ? eFolder : roInput.OpenFile(roJob.sName);
        },
        [&](IRnxWriterInputNav& roInput) { return CNavCopier(roInput, VersionNumber(uVersionCode)); },
        [](IRnxWriterInputNav& roInput) { return roInput.Flush(); });
}

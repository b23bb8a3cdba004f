// rnxcopy for meteorological and auxiliary-data files: every header item and record goes to the
// matching operation of the writer input of the file type.

#include <string>
#include <vector>

#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "metaux_copier.h"
#include "rnxcopy.h"

// Supplies RunCopy with the steps that depend on the file type: create the writer input, open it,
// build the copier around it and flush it. The creating step hands the input back through a
// reference to a pointer. The opening step captures roJob by reference, so it may be called only
// while CopyMet runs.
CCopyResult CopyMet(const CCopyJob& roJob)
{
    return RunCopy<IRnxWriterInputMet>(
        roJob, roJob.oType.uVersionCode, eRNX_VERSION_NONE,
        [](IRnxWriter& roWriter, IRnxWriterInputMet*& rpInput) { return roWriter.CreateInputMet(rpInput); },
        [&](IRnxWriterInputMet& roInput) { return OpenIn(roInput, roJob); },
        [](IRnxWriterInputMet& roInput) { return CMetCopier(roInput); },
        [](IRnxWriterInputMet& roInput) { return roInput.Flush(); });
}

// Same steps as CopyMet with the auxiliary types; a change to one usually belongs in the other.
// The copier is returned by value and refers to roInput, so it must not be used after that input
// is gone.
CCopyResult CopyAux(const CCopyJob& roJob)
{
    return RunCopy<IRnxWriterInputAux>(
        roJob, roJob.oType.uVersionCode, eRNX_VERSION_NONE,
        [](IRnxWriter& roWriter, IRnxWriterInputAux*& rpInput) { return roWriter.CreateInputAux(rpInput); },
        [&](IRnxWriterInputAux& roInput) { return OpenIn(roInput, roJob); },
        [](IRnxWriterInputAux& roInput) { return CAuxCopier(roInput); },
        [](IRnxWriterInputAux& roInput) { return roInput.Flush(); });
}

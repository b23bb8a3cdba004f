// rnxcopy for observation files, with the copier of examples/common: every header item goes to the
// matching setter of the writer input, every epoch and event to the writer as it is read; the writer
// lays out the header in its own label order and ends the file with the satellite statistics.

#include <string>

#include "IRnxWriterInputObs.h"
#include "obs_copier.h"
#include "rnxcopy.h"

CCopyResult CopyObs(const CCopyJob& roJob)
{
    CCopyResult oResult;
    oResult.uVersionCode = CopyVersionCode(roJob.oType.uVersionCode, roJob.roInput.SystemMask());
    IRnxWriter* pWriter = NewCopyWriter(roJob, oResult.uVersionCode);
    IRnxWriterInputObs* pInput = nullptr;
    if (pWriter == nullptr || !pWriter->CreateInputObs(pInput, 1u << 16) || pInput == nullptr) {
        ReleaseRnxWriter(pWriter);
        oResult.eFinish = eRNX_E_FILE_WRITE_ERROR;
        return oResult;
    }
    // One output file, with indicators for every observation as receivers write them.
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    oResult.eFinish = pInput->SetOutputDirectory(roJob.sFolder);
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eFinish = pInput->OpenFile(roJob.sName);

    CObsCopier oCopier(*pInput);
    oCopier.pReport = stderr;
    oCopier.fVersion = VersionNumber(oResult.uVersionCode);
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eRead = ReadInto(roJob, [&](IRnxReader& roReader) { roReader.SetOutputObs(&oCopier); });

    // Finishing the file writes INTERVAL, TIME OF LAST OBS and the satellite statistics.
    if (oResult.eFinish == eRNX_S_OK)
        oResult.eFinish = pInput->Flush(true);
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    return oResult;
}

// rnxcopy for observation files, with the copier of examples/common: every header item goes to the
// matching setter of the writer input, every epoch and event to the writer as it is read; the writer
// lays out the header in its own label order and ends the file with the satellite statistics.
//
// The input is read with the copier's reader options, so that zero values that carry a signal
// strength, ionosphere values and cells holding only indicators are copied too; the copier forwards
// the input's scale factors itself.

#include <string>

#include "IRnxWriterInputObs.h"
#include "obs_copier.h"
#include "rnxcopy.h"

CCopyResult CopyObs(const CCopyJob& roJob)
{
    CCopyResult oResult;
    oResult.uVersionCode = CopyVersionCode(roJob.oType.uVersionCode, roJob.roInput.SystemMask());
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputObs* pInput = nullptr;
    if (pWriter != nullptr) {
        pWriter->SetErrorListener(&roJob.roWriteListener);
        if (oResult.uVersionCode >= eRNX_VERSION_300 && oResult.uVersionCode <= eRNX_VERSION_304)
            pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(
                oResult.uVersionCode < eRNX_VERSION_301 ? eRNX_VERSION_301 : oResult.uVersionCode));
    }
    if (pWriter == nullptr || !pWriter->CreateInputObs(pInput, 1u << 16) || pInput == nullptr) {
        ReleaseRnxWriter(pWriter);
        oResult.eFinish = eRNX_E_FILE_WRITE_ERROR;
        return oResult;
    }
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    // Indicators for every observation, as receivers write them.
    pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
    oResult.eFinish = OpenIn(*pInput, roJob);

    CObsCopier oCopier(*pInput, nullptr, VersionNumber(oResult.uVersionCode));
    oCopier.pReport = stderr;
    if (oResult.eFinish == eRNX_S_OK) {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        if (pReader == nullptr) {
            oResult.eRead = eRNX_E_FILE_READ_ERROR;
        } else {
            pReader->SetErrorListener(&roJob.roReadListener);
            pReader->SetOptions(CObsCopier::kReaderOptions);
            AttachCopier(*pReader, &oCopier);
            pReader->SetInputFiles({roJob.sInput});
            oResult.eRead = pReader->Convert();
            ReleaseRnxReader(pReader);
        }
        // Writes INTERVAL and TIME OF LAST OBS in place; the release adds the satellite statistics.
        oResult.eFinish = pInput->Flush(true);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    oResult.oTally = oCopier;
    return oResult;
}

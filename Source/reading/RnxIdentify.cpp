#include "RnxIdentify.h"

#include <string>

#include "IRnxReader.h"
#include "RnxEpoch.h"
#include "RnxKeywordInterpreter.h"
#include "RnxKeywords.h"
#include "RnxReaderFileSource.h"

eRNX_ERROR RnxIdentifyVersionType(IRnxReaderDataSource* pSource, RNX_RINEXVERSIONTYPE2& roResult)
{
    if (!pSource)
        return eRNX_E_FILE_READ_ERROR;

    eRNX_ERROR ePending = eRNX_E_HEADER_DATA_MISSING;
    std::string sLine;
    sLine.reserve(CRnxReaderFileSource::MaxLineLength + 1);
    for (;;) {
        // A last line without a line feed ends the search unexamined.
        if (pSource->ReadLine(sLine) != eRNX_S_OK || sLine.empty() || !pSource->IsGood())
            return ePending;

        if (CRnxKeywordInterpreter::GetLabel(sLine, 0) != eLABEL_RINEX_VERSION_TYPE)
            return eRNX_E_HEADER_DATA_MISSING;

        RNX_RINEXVERSIONTYPE oVersionType;
        oVersionType.fVersion = CRnxKeywordInterpreter::ParseFormatVersion(sLine);
        // NaN (no token) cannot occur on a line that carries the label; it counts as no version.
        if (oVersionType.fVersion == 0.0f || oVersionType.fVersion != oVersionType.fVersion) {
            ePending = eRNX_W_DATA_INVALID;
        }
        else {
            CRnxKeywordInterpreter::ParseFileType(sLine, oVersionType);
            const bool bSystemless = oVersionType.uFileType == eRNX_FILETYPE_MET ||
                                     oVersionType.uFileType == eRNX_FILETYPE_AUX;
            if (oVersionType.uFileType == 0 || bSystemless != (oVersionType.uSatSystem == 0)) {
                ePending = eRNX_E_HEADER_DATA_MISSING;
            }
            else {
                roResult.uVersionCode = RnxGetVersionCode(oVersionType);
                roResult.uFileType = oVersionType.uFileType;
                roResult.uSatSystem = oVersionType.uSatSystem;
                return eRNX_S_OK;
            }
        }
    }
}

eRNX_ERROR IdentifyFile(const std::string& rsPath, RNX_RINEXVERSIONTYPE2& roResult)
{
    CRnxReaderFileSource oSource(rsPath);
    eRNX_ERROR eResult = oSource.Open();
    if (eResult == eRNX_S_OK)
        eResult = RnxIdentifyVersionType(&oSource, roResult);
    // Runs after a failed Open too; eResult already holds the code to return.
    oSource.Close();
    return eResult;
}

eRNX_ERROR IdentifyDataSource(IRnxReaderDataSource* pSource, RNX_RINEXVERSIONTYPE2& roResult)
{
    if (!pSource)
        return eRNX_E_FILE_READ_ERROR;
    eRNX_ERROR eResult = pSource->Open();
    if (eResult == eRNX_S_OK)
        eResult = RnxIdentifyVersionType(pSource, roResult);
    pSource->Close();
    return eResult;
}

bool IsRinexFileSupported(const RNX_RINEXVERSIONTYPE2& roVersionType)
{
    return RnxIsSupportedVersionType(roVersionType);
}

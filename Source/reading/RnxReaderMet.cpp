// Meteorological and auxiliary readers: one body for both file types.

#include "RnxReaderMet.h"

#include <limits>

#include "RnxEpoch.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

template <class TOutput>
template <class FCall>
void CRnxReaderMetAux<TOutput>::Deliver(uint32_t& ruStatus, FCall&& fCall)
{
    if (pOutput == nullptr)
        return;
    ruStatus = eRNX_READ_CONTINUE;
    if (!IsSilent())
        ruStatus = fCall(*pOutput);
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::Begin(uint32_t& ruStatus)
{
    eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
    if (eResult != eRNX_S_OK)
        return eResult;
    std::string sSourceName;
    eResult = pSource->GetName(sSourceName);
    if (eResult != eRNX_S_OK)
        return eResult;
    oHeader = RNX_METAUXHEADER();
    oHeader.sSourceName = sSourceName;
    if (pOutput != nullptr)
        ruStatus = pOutput->OnSource(sSourceName);   // also when silent
    return eRNX_S_OK;
}

template <class TOutput>
void CRnxReaderMetAux<TOutput>::Finish(uint32_t& ruStatus)
{
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnState(eRNX_SECTION_END);
    }
    if (IsCollecting()) {
        if (pOutput != nullptr && !IsSilent()) {
            ruStatus = eRNX_READ_CONTINUE;
            ruStatus = pOutput->OnHeader(oHeader);
        }
        oHeader = RNX_METAUXHEADER();
    }
    CRnxReaderBase::Finish(ruStatus);
}

template <class TOutput>
void CRnxReaderMetAux<TOutput>::NotifyState(uint32_t& ruStatus, const uint32_t& ruSection)
{
    if (pOutput != nullptr)
        ruStatus = pOutput->OnState(ruSection);
}

template <class TOutput>
void CRnxReaderMetAux<TOutput>::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    const uint32_t uSavedLabel = roInfo.uLabel;
    const auto Report = [&](eRNX_LABEL eLabel, eRNX_ERROR eCode) {
        if (IsLabelSeen(eLabel))
            return false;
        roInfo.uLabel = eLabel;
        ReportMessage(roInfo, eCode);
        return true;
    };
    bool bMandatoryMissing = false;
    for (eRNX_LABEL eLabel : {eLABEL_RINEX_VERSION_TYPE, eLABEL_MARKER_NAME, eLABEL_NR_TYPES_OF_OBSERV})
        bMandatoryMissing = Report(eLabel, eRNX_E_HEADER_DATA_MISSING) || bMandatoryMissing;
    if (bMandatoryMissing)
        ruStatus = eRNX_READ_STOP_FILE;
    for (eRNX_LABEL eLabel :
         {eLABEL_PGM_RUN_BY_DATE, eLABEL_SENSOR_MOD_TYPE_ACC, eLABEL_SENSOR_POS_XYZ_H, eLABEL_END_OF_HEADER})
        Report(eLabel, eRNX_W_HEADER_DATA_MISSING);
    roInfo.uLabel = uSavedLabel;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel,
                                                     CRnxLineReader* pLineReader, RNX_ERRORINFO& roInfo,
                                                     uint32_t& ruStatus)
{
    switch (eLabel) {
    case eLABEL_UNKNOWN:
        if (rsLine.empty())
            return eRNX_S_OK;
        return uSection == eRNX_SECTION_DATA ? eRNX_W_DATA_READ_ERROR : eRNX_W_HEADER_LABEL_UNKNOWN;
    case eLABEL_RINEX_VERSION_TYPE:
        return InterpretVersionType(rsLine, ruStatus);
    case eLABEL_PGM_RUN_BY_DATE:
        return InterpretProgram(rsLine, ruStatus);
    case eLABEL_COMMENT:
        return InterpretComment(rsLine, ruStatus);
    case eLABEL_MARKER_NAME:
    case eLABEL_MARKER_NUMBER:
        return InterpretMarker(rsLine, eLabel, ruStatus);
    case eLABEL_END_OF_HEADER:
        return eRNX_S_OK;
    case eLABEL_NR_TYPES_OF_OBSERV:
        return ReadTypesOfObserv(rsLine, ruStatus, roInfo, pLineReader);
    case eLABEL_SENSOR_MOD_TYPE_ACC:
        return ReadSensorModTypeAcc(rsLine, ruStatus);
    case eLABEL_SENSOR_POS_XYZ_H:
        return InterpretSensorPosition(rsLine, ruStatus);
    case eLABEL_DATA_RECORD:
        return ReadDataRecord(rsLine, ruStatus, roInfo, pLineReader);
    default:
        // LEAP SECONDS and the labels of the other file types.
        return eRNX_W_HEADER_LABEL_UNKNOWN;
    }
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = ParseFormatVersion(rsLine);
    if (oVersionType.fVersion == 0.0f)
        return eRNX_W_DATA_INVALID;
    ParseFileType(rsLine, oVersionType);
    if (oVersionType.uFileType == eRNX_FILETYPE_NONE)
        return eRNX_E_HEADER_DATA_MISSING;
    const bool bNoSystemType =
        oVersionType.uFileType == eRNX_FILETYPE_MET || oVersionType.uFileType == eRNX_FILETYPE_AUX;
    if (bNoSystemType != (oVersionType.uSatSystem == eRNX_SYS_NONE))
        return eRNX_E_HEADER_DATA_MISSING;
    if (IsCollecting())
        oHeader.oVersionType = oVersionType;
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnVersionType(oVersionType); });
    // Reported after the output has seen the line; the layouts stay those of the version before.
    const uint32_t uCode = RnxGetVersionCode(oVersionType);
    if (uCode < eRNX_VERSION_200 || uCode > eRNX_VERSION_304)
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    uVersionCode = uCode;
    uSatSystem = oVersionType.uSatSystem;
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretProgram(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_PGMRUNBYDATE oProgram;
    const eRNX_ERROR eResult = ParsePgmRunByDate(rsLine, oProgram);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.oProgram = oProgram;
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnProgram(oProgram); });
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretComment(const std::string& rsLine, uint32_t& ruStatus)
{
    if ((uOptions2 & eRNX_RO2_SKIP_COMMENTS) != 0)
        return eRNX_S_OK;
    std::string sText;
    GetField(rsLine, sText, 0, 60);
    if (IsCollecting())
        oHeader.vComments.push_back(sText);
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnComment(sText); });
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretMarker(const std::string& rsLine, eRNX_LABEL eLabel,
                                                      uint32_t& ruStatus)
{
    std::string sText;
    if (eLabel == eLABEL_MARKER_NAME) {
        GetField(rsLine, sText, 0, 60);
        if (IsCollecting())
            oHeader.sMarkerName = sText;
        Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnMarkerName(sText); });
    } else {
        GetField(rsLine, sText, 0, 20);
        if (IsCollecting())
            oHeader.sMarkerNumber = sText;
        Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnMarkerNumber(sText); });
    }
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadTypesOfObserv(const std::string& rsLine, uint32_t& ruStatus,
                                                        RNX_ERRORINFO& roInfo, CRnxLineReader* pLineReader)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    std::vector<uint32_t> vTypes;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseMetAuxTypesOfObserv(uFileType, rsLine, vTypes, uRemaining);
    if (eFirst != eRNX_S_OK)
        return eFirst;

    while (uRemaining > 0) {
        if (pLineReader->ReadLine(sContinuation) != eRNX_S_OK || sContinuation.empty())
            break;
        std::vector<uint32_t> vMore(vTypes);
        const eRNX_ERROR eMore = ParseMetAuxTypesOfObservContinuation(uFileType, sContinuation, vMore, uRemaining);
        if (eMore != eRNX_S_OK) {
            // Not a continuation of this record: reported here, then read again as a line of its own.
            const uint32_t uLine = roInfo.uLineNumber;
            roInfo.uLineNumber = pLineReader->uLineNumber;
            ReportMessage(roInfo, eMore);
            roInfo.uLineNumber = uLine;
            pLineReader->RestorePosition();
            break;
        }
        vTypes.swap(vMore);
        if (uRemaining == 0)
            break;
        if (!pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }

    if (!vObsTypes.empty())
        return eRNX_W_HEADER_DATA_UNKNOWN;   // a second record: the first list stays
    vObsTypes = vTypes;
    if (IsCollecting())
        oHeader.vObsTypes = vObsTypes;
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnObsTypes(vObsTypes); });
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadSensorModTypeAcc(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_SENSOR oSensor;
    oSensor.dAccuracy = kNaN;
    const eRNX_ERROR eResult = ParseMetAuxSensorModTypeAcc(uFileType, rsLine, oSensor);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vSensors.push_back(oSensor);
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnSensor(oSensor); });
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretSensorPosition(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_SENSORPOS oPosition;
    oPosition.dH = kNaN;
    const eRNX_ERROR eResult = ParseMetAuxSensorPosXyzH(uFileType, rsLine, oPosition);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vSensorPositions.push_back(oPosition);
    Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnSensorPosition(oPosition); });
    return eRNX_S_OK;
}

template <class TOutput>
bool CRnxReaderMetAux<TOutput>::CountEpoch(const RNX_DATETIME& roEpoch)
{
    if (!roEpoch.IsValid())
        return false;
    const bool bFirst = !oHeader.oFirstEpoch.IsValid();
    if (bFirst)
        oHeader.oFirstEpoch = roEpoch;
    oHeader.oLastEpoch = roEpoch;
    ++oHeader.uNrOfRecords;
    return bFirst;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadContinuationValues(RNX_METAUXDATA& roRecord, int64_t& riRemaining,
                                                             RNX_ERRORINFO& roInfo, CRnxLineReader* pLineReader)
{
    while (riRemaining > 0) {
        if (pLineReader->ReadLine(sContinuation) != eRNX_S_OK)
            break;
        // The end of the source, another record or a header line: the record is short.
        const eRNX_LABEL eLabel = GetLabel(sContinuation, uFileType);
        const uint32_t uKind = GetDataLineKind(sContinuation, uFileType);
        if (sContinuation.empty() || (eLabel != eLABEL_DATA_RECORD && eLabel != eLABEL_UNKNOWN) ||
            (uKind != 2 && uKind != 3)) {
            pLineReader->RestorePosition();
            return eRNX_W_DATA_OBS_MISSING;
        }
        // Values from column 5; a shorter line holds none.
        const size_t uStart = sContinuation.size() < 4 ? sContinuation.size() : 4;
        const eRNX_ERROR eValues =
            ParseMetAuxDataValues(uFileType, sContinuation.c_str() + uStart, vObsTypes, riRemaining, roRecord);
        if (eValues != eRNX_S_OK) {
            const uint32_t uLine = roInfo.uLineNumber;
            roInfo.uLineNumber = pLineReader->uLineNumber;
            ReportMessage(roInfo, eValues);
            roInfo.uLineNumber = uLine;
        }
        if (riRemaining <= 0)
            break;
        if (!pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus,
                                                     RNX_ERRORINFO& roInfo, CRnxLineReader* pLineReader)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    oRecord.oEpoch = RNX_DATETIME();
    oRecord.oEpoch.uTimeSystem = eRNX_TIME_GPS;
    oRecord.vValues.clear();
    oRecord.vValues.reserve(vObsTypes.size());
    int64_t iRemaining = static_cast<int64_t>(vObsTypes.size());

    eRNX_ERROR eResult = ParseMetAuxDataRecord(uFileType, rsLine, vObsTypes, iRemaining, oRecord);
    // A value field the line cannot fill keeps the record (reported with its first line).
    if (eResult != eRNX_S_OK && eResult != eRNX_W_DATA_INVALID)
        return eResult;

    if ((uOptions2 & eRNX_RO2_SCAN_ONLY) != 0) {
        if (IsCollecting() && CountEpoch(oRecord.oEpoch)) {
            // The first record shows the header as collected so far.
            RNX_METAUXHEADER oSoFar(oHeader);
            oSoFar.oLastEpoch = RNX_DATETIME();
            oSoFar.uNrOfRecords = 0;
            Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnHeader(oSoFar); });
        }
        // Unexamined, but never past the end of the source or a line of another kind.
        const eRNX_ERROR eSkip = iRemaining > 0 ? SkipRecordLines(iRemaining, *pLineReader) : eRNX_S_OK;
        return eSkip != eRNX_S_OK ? eSkip : eResult;
    }

    if (!IsInTimeWindow(oRecord.oEpoch)) {
        if (!oLastEpoch.IsUnset() && RnxIsLaterThan(oRecord.oEpoch, oLastEpoch)) {
            ruStatus = eRNX_READ_STOP_FILE;
            return eRNX_S_OK;
        }
        return iRemaining > 0 ? SkipRecordLines(iRemaining, *pLineReader) : eRNX_S_OK;
    }

    const eRNX_ERROR eLines = ReadContinuationValues(oRecord, iRemaining, roInfo, pLineReader);
    if (eLines == eRNX_E_FILE_READ_ERROR)
        return eLines;
    if (eLines != eRNX_S_OK)
        eResult = eLines;

    if (IsCollecting())
        CountEpoch(oRecord.oEpoch);
    else
        Deliver(ruStatus, [&](TOutput& roOutput) { return roOutput.OnRecord(oRecord); });
    return eResult;
}

template class CRnxReaderMetAux<IRnxReaderOutputMet>;
template class CRnxReaderMetAux<IRnxReaderOutputAux>;

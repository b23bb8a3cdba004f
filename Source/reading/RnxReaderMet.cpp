// Meteorological and auxiliary readers: one body for both file types.

#include "RnxReaderMet.h"

#include <limits>

#include "RnxEpoch.h"

namespace {

// Turns the header and data lines of both file types into records for the host's output.
// InterpretLabel routes each line to one handler; the observation type list fixes the columns, and
// data records are then parsed against it. Lists and records may run over several lines, so their
// handlers read ahead and save the position first, which lets a line that does not belong be given
// back. Results go to the output through Deliver, into the collected header, or both. kNaN marks
// sensor values that a line leaves unset.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

template <class TOutput>
void CRnxReaderMetAux<TOutput>::Finish(uint32_t& ruStatus)
{
    // CRnxReaderBase::Finish deletes the line reader, so it has to come last.
    Base::FinishSource(ruStatus, &TOutput::OnHeader);
    CRnxReaderBase::Finish(ruStatus);
}

// Runs both checks even when the first one fails, so the host gets every missing label reported.
// Only a label of the first list stops the file; the second list yields warnings and leaves
// ruStatus alone.
template <class TOutput>
void CRnxReaderMetAux<TOutput>::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    if (ReportMissingLabels(roInfo, {eLABEL_RINEX_VERSION_TYPE, eLABEL_MARKER_NAME, eLABEL_NR_TYPES_OF_OBSERV},
                            eRNX_E_HEADER_DATA_MISSING))
        ruStatus = eRNX_READ_STOP_FILE;
    ReportMissingLabels(roInfo,
                        {eLABEL_PGM_RUN_BY_DATE, eLABEL_SENSOR_MOD_TYPE_ACC, eLABEL_SENSOR_POS_XYZ_H,
                         eLABEL_END_OF_HEADER},
                        eRNX_W_HEADER_DATA_MISSING);
}

// LEAP SECONDS and the labels of the other file types are foreign here.
template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel,
                                                     CRnxLineReader* pLineReader, RNX_ERRORINFO& roInfo,
                                                     uint32_t& ruStatus)
{
    using R = CRnxReaderMetAux<TOutput>;
    // Built on the first call and shared by all readers of the same output type, so the table must
    // hold no state of a single reader.
    static const CRnxLabelRouter<R> oRouter({
        {eLABEL_RINEX_VERSION_TYPE, &R::ReadVersionType},
        {eLABEL_PGM_RUN_BY_DATE, &R::ReadProgram},
        {eLABEL_COMMENT, &R::ReadComment},
        {eLABEL_MARKER_NAME, &R::ReadMarkerName},
        {eLABEL_MARKER_NUMBER, &R::ReadMarkerNumber},
        {eLABEL_END_OF_HEADER, &R::ReadNothing},
        {eLABEL_NR_TYPES_OF_OBSERV, &R::ReadTypesOfObserv},
        {eLABEL_SENSOR_MOD_TYPE_ACC, &R::ReadSensorModTypeAcc},
        {eLABEL_SENSOR_POS_XYZ_H, &R::ReadSensorPosition},
        {eLABEL_DATA_RECORD, &R::ReadDataRecord},
    });
    return oRouter.Route(*this, {rsLine, eLabel, pLineReader, roInfo, ruStatus});
}

// Gathers the whole type list in a local vector and adopts it only at the end, so an early error
// return leaves vObsTypes untouched.
template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadTypesOfObserv(const LabelLine& roLine)
{
    CRnxLineReader* pLineReader = roLine.pLineReader;
    RNX_ERRORINFO& roInfo = roLine.roInfo;
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    std::vector<uint32_t> vTypes;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseMetAuxTypesOfObserv(uFileType, roLine.rsLine, vTypes, uRemaining);
    if (eFirst != eRNX_S_OK)
        return eFirst;

    while (uRemaining > 0) {
        if (pLineReader->ReadLine(sContinuation) != eRNX_S_OK || sContinuation.empty())
            break;
        // Parsed into a copy: a refused line may already have added types, and these must not
        // reach vTypes.
        std::vector<uint32_t> vMore(vTypes);
        const eRNX_ERROR eMore = ParseMetAuxTypesOfObservContinuation(uFileType, sContinuation, vMore, uRemaining);
        if (eMore != eRNX_S_OK) {
            // Not a continuation of this record: reported here, then read again as a line of its own.
            const uint32_t uLine = roInfo.uLineNumber;
            // The report carries the continuation's own line number; the old number is put back
            // because the caller still uses roInfo for the record's first line.
            roInfo.uLineNumber = pLineReader->uLineNumber;
            ReportMessage(roInfo, eMore);
            roInfo.uLineNumber = uLine;
            pLineReader->RestorePosition();
            break;
        }
        vTypes.swap(vMore);
        if (uRemaining == 0)
            break;
        // Moves the restore point past the accepted line, so a later refusal gives back just the
        // refused one.
        if (!pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }

    // Tested after the loop, so the continuation lines of a refused second list are already
    // consumed and do not come back as lines of their own.
    if (!vObsTypes.empty())
        return eRNX_W_HEADER_DATA_UNKNOWN;   // a second record: the first list stays
    vObsTypes = vTypes;
    if (IsCollecting())
        oHeader.vObsTypes = vObsTypes;
    Deliver(roLine.ruStatus, &TOutput::OnObsTypes, vObsTypes);
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadSensorModTypeAcc(const LabelLine& roLine)
{
    RNX_SENSOR oSensor;
    // Set before parsing, so an accuracy the parser leaves alone cannot be mistaken for a real
    // number.
    oSensor.dAccuracy = kNaN;
    const eRNX_ERROR eResult = ParseMetAuxSensorModTypeAcc(uFileType, roLine.rsLine, oSensor);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vSensors.push_back(oSensor);
    Deliver(roLine.ruStatus, &TOutput::OnSensor, oSensor);
    return eRNX_S_OK;
}

template <class TOutput>
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadSensorPosition(const LabelLine& roLine)
{
    RNX_SENSORPOS oPosition;
    oPosition.dH = kNaN;
    const eRNX_ERROR eResult = ParseMetAuxSensorPosXyzH(uFileType, roLine.rsLine, oPosition);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsCollecting())
        oHeader.vSensorPositions.push_back(oPosition);
    Deliver(roLine.ruStatus, &TOutput::OnSensorPosition, oPosition);
    return eRNX_S_OK;
}

// First and last follow file order, not time: epochs 10:00 then 09:00 give first 10:00, last 09:00
// and a count of 2. An invalid epoch changes nothing.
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

// Appends values to roRecord until riRemaining reaches 0. The caller must have saved the position,
// since the first line read here may have to be given back.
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
        // A bad value is reported under its own line but does not end the record; the loop goes on
        // while values remain.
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
eRNX_ERROR CRnxReaderMetAux<TOutput>::ReadDataRecord(const LabelLine& roLine)
{
    CRnxLineReader* pLineReader = roLine.pLineReader;
    RNX_ERRORINFO& roInfo = roLine.roInfo;
    uint32_t& ruStatus = roLine.ruStatus;
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    oRecord.oEpoch = RNX_DATETIME();
    oRecord.oEpoch.uTimeSystem = eRNX_TIME_GPS;
    oRecord.vValues.clear();
    if (oRecord.vValues.capacity() < vObsTypes.size())
        oRecord.vValues.reserve(vObsTypes.size());
    int64_t iRemaining = static_cast<int64_t>(vObsTypes.size());

    eRNX_ERROR eResult = ParseMetAuxDataRecord(uFileType, roLine.rsLine, vObsTypes, iRemaining, oRecord);
    // A value field the line cannot fill keeps the record (reported with its first line).
    if (eResult != eRNX_S_OK && eResult != eRNX_W_DATA_INVALID)
        return eResult;

    if ((uOptions2 & eRNX_RO2_SCAN_ONLY) != 0) {
        if (IsCollecting() && CountEpoch(oRecord.oEpoch)) {
            // The first record shows the header as collected so far.
            RNX_METAUXHEADER oSoFar(oHeader);
            oSoFar.oLastEpoch = RNX_DATETIME();
            oSoFar.uNrOfRecords = 0;
            Deliver(ruStatus, &TOutput::OnHeader, oSoFar);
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

    const eRNX_ERROR eLines =
        iRemaining > 0 ? ReadContinuationValues(oRecord, iRemaining, roInfo, pLineReader) : eRNX_S_OK;
    if (eLines == eRNX_E_FILE_READ_ERROR)
        return eLines;
    if (eLines != eRNX_S_OK)
        eResult = eLines;

    if (IsCollecting())
        CountEpoch(oRecord.oEpoch);
    else
        Deliver(ruStatus, &TOutput::OnRecord, oRecord);
    return eResult;
}

// The member bodies are visible only here, so each output type needs its instantiation here,
// matching the extern declaration in the header.
template class CRnxReaderMetAux<IRnxReaderOutputMet>;
template class CRnxReaderMetAux<IRnxReaderOutputAux>;

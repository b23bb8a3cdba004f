// SBAS broadcast reader: header labels, message records and the in-memory header.

#include "RnxReaderSbas.h"

#include "RnxEpoch.h"

// Turns the labelled lines of one SBAS broadcast source into calls on the host's output.
// InterpretLabel routes a line by its label: header lines are parsed, kept while collecting and
// delivered, while a data line starts a record whose message lines ReadDataRecord pulls from the
// line reader itself. The record is built up in oRecord, which is reused from record to record and
// therefore reset before parsing. While collecting, records only move the header's epochs and
// count, and Finish hands over the whole header at the end. A line that turns out not to belong to
// a record is given back by restoring the reader's position.
CRnxReaderSbas::CRnxReaderSbas() : CRnxReaderOf(eRNX_FILETYPE_SBAS, eRNX_VERSION_BELOW_200) {}

CRnxReaderSbas::~CRnxReaderSbas() = default;

void CRnxReaderSbas::Finish(uint32_t& ruStatus)
{
    FinishSource(ruStatus, &IRnxReaderOutputSbas::OnHeader);
}

void CRnxReaderSbas::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    // Without the version label the rest of the file is not read; the two labels below only raise
    // a warning and reading goes on.
    if (ReportMissingLabels(roInfo, {eLABEL_RINEX_VERSION_TYPE}, eRNX_E_HEADER_DATA_MISSING))
        ruStatus = eRNX_READ_STOP_FILE;
    ReportMissingLabels(roInfo, {eLABEL_PGM_RUN_BY_DATE, eLABEL_END_OF_HEADER}, eRNX_W_HEADER_DATA_MISSING);
}

// ReadProgram calls this between parsing and storing, so the in-memory header and OnProgram get
// the same time system.
void CRnxReaderSbas::AdjustProgram(RNX_PGMRUNBYDATE& roProgram) const
{
    if (roProgram.oDate.uTimeSystem == eRNX_TIME_LCL)
        roProgram.oDate.uTimeSystem = eRNX_TIME_GPS;
}

eRNX_ERROR CRnxReaderSbas::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                          RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    using R = CRnxReaderSbas;
    // Built on the first call and shared by all readers of this class; it holds only member
    // pointers, and the reader to act on comes in through Route.
    static const CRnxLabelRouter<R> oRouter({
        {eLABEL_RINEX_VERSION_TYPE, &R::ReadVersionType},
        {eLABEL_PGM_RUN_BY_DATE, &R::ReadProgram},
        {eLABEL_COMMENT, &R::ReadComment},
        {eLABEL_END_OF_HEADER, &R::ReadNothing},
        {eLABEL_REC_INDEX_TYPE_VERS, &R::ReadRecIndexTypeVers},
        {eLABEL_DATA_RECORD, &R::ReadDataRecord},
    });
    return oRouter.Route(*this, {rsLine, eLabel, pLineReader, roInfo, ruStatus});
}

eRNX_ERROR CRnxReaderSbas::ReadRecIndexTypeVers(const LabelLine& roLine)
{
    RNX_RECINDEXTYPEVERS oEntry;
    const eRNX_ERROR eResult = ParseRecIndexTypeVers(roLine.rsLine, oEntry);
    if (eResult != eRNX_S_OK)
        return eResult;
    for (auto it = vReceivers.begin(); it != vReceivers.end(); ++it) {
        if (it->uReceiverIndex != oEntry.uReceiverIndex)
            continue;
        // The in-memory header keeps the first entry of an index.
        if (IsCollecting())
            return eRNX_W_HEADER_DATA_UNKNOWN;
        // While not collecting, a later entry replaces the earlier one of the same index and moves
        // to the end. Erasing invalidates the iterator, so the loop has to end here; with one
        // entry per index there is no second match to look for.
        vReceivers.erase(it);
        break;
    }
    vReceivers.push_back(oEntry);
    if (IsCollecting())
        oHeader.vReceivers.push_back(oEntry);
    Deliver(roLine.ruStatus, &IRnxReaderOutputSbas::OnRecIndexTypeVers, oEntry);
    return eRNX_S_OK;
}

void CRnxReaderSbas::CountRecord(uint32_t& ruStatus,
                                 eRNX_READSTATUS (IRnxReaderOutputSbas::*pfnFirst)(const RNX_SBASHEADER&))
{
    if (!oRecord.oEpoch.IsValid())
        return;
    if (!oHeader.oFirstEpoch.IsValid()) {
        oHeader.oFirstEpoch = oRecord.oEpoch;
        Deliver(ruStatus, pfnFirst, oHeader);
    }
    oHeader.oLastEpoch = oRecord.oEpoch;
    ++oHeader.uNrOfRecords;
}

eRNX_ERROR CRnxReaderSbas::ReadDataRecord(const LabelLine& roLine)
{
    if (roLine.pLineReader == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    CRnxLineReader& roLineReader = *roLine.pLineReader;
    RNX_ERRORINFO& roInfo = roLine.roInfo;
    uint32_t& ruStatus = roLine.ruStatus;
    if (!roLineReader.SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    oRecord.uSatelliteNumber = 0;
    oRecord.oEpoch = RNX_DATETIME();
    oRecord.oEpoch.uTimeSystem = eRNX_TIME_GPS;
    oRecord.uBand = 0;
    oRecord.uMessageLength = 0;
    oRecord.uReceiverChannel = 0;
    oRecord.uSource = 0;
    oRecord.uMessageType = 0;
    oRecord.vMessage.clear();
    int64_t iByteCount = 0;
    const eRNX_ERROR eFirst = ParseSbasRecordFirstLine(roLine.rsLine, iByteCount, oRecord);
    // A refused satellite still owns its message lines.
    if (eFirst == eRNX_W_DATA_PRN_INVALID) {
        const eRNX_ERROR eSkip = SkipMessageLines(iByteCount, roLineReader);
        return eSkip == eRNX_E_FILE_READ_ERROR ? eSkip : eFirst;
    }
    if (eFirst != eRNX_S_OK)
        return eFirst;
    // A band or source outside the tables is not given, and said so; the record is still read.
    if (oRecord.uBand == 0 || oRecord.uSource == 0)
        ReportMessage(roInfo, eRNX_W_DATA_READ_ERROR);

    if ((uOptions2 & eRNX_RO2_SCAN_ONLY) != 0) {
        if (IsCollecting())
            CountRecord(ruStatus, &IRnxReaderOutputSbas::OnHeader);
        return SkipMessageLines(iByteCount, roLineReader);
    }

    if (!IsInTimeWindow(oRecord.oEpoch)) {
        if (!oLastEpoch.IsUnset() && RnxIsLaterThan(oRecord.oEpoch, oLastEpoch)) {
            ruStatus = eRNX_READ_STOP_FILE;
            return eRNX_S_OK;
        }
        return SkipMessageLines(iByteCount, roLineReader);
    }

    const eRNX_ERROR eResult = ReadMessageLines(iByteCount, roInfo, roLineReader);
    if (eResult == eRNX_E_FILE_READ_ERROR)
        return eResult;

    if (IsCollecting()) {
        CountRecord(ruStatus, &IRnxReaderOutputSbas::OnFirstRecordHeader);
    } else {
        Deliver(ruStatus, &IRnxReaderOutputSbas::OnRecord, oRecord);
    }
    return eResult;
}

eRNX_ERROR CRnxReaderSbas::ReadMessageLines(int64_t& riByteCount, RNX_ERRORINFO& roInfo,
                                            CRnxLineReader& roLineReader)
{
    const uint32_t uRecordLine = roInfo.uLineNumber;
    eRNX_ERROR eResult = eRNX_S_OK;
    // A message of no bytes still has its first message line, the one with the type.
    bool bFirstLine = true;
    while (riByteCount > 0 || bFirstLine) {
        if (!roLineReader.SavePosition())
            return eRNX_E_FILE_READ_ERROR;
        if (roLineReader.ReadLine(sRecordLine) != eRNX_S_OK)
            break;
        // While bytes are outstanding, a type line or a continuation line will do; with a count of
        // zero only a type line belongs to the record.
        const bool bMessageLine = riByteCount > 0 ? IsSbasMessageLine(sRecordLine) : IsSbasTypeLine(sRecordLine);
        if (!bMessageLine) {
            // The line (or the end of the source) belongs to what follows the record.
            roLineReader.RestorePosition();
            if (riByteCount > 0)
                eResult = eRNX_W_DATA_OBS_MISSING;
            break;
        }
        bFirstLine = false;
        // The parser counts riByteCount down, which is what ends the loop. A faulty line is
        // reported on its own and does not end the record.
        const eRNX_ERROR eLine = ParseSbasMessageLine(sRecordLine, riByteCount, oRecord);
        if (eLine != eRNX_S_OK) {
            roInfo.uLineNumber = roLineReader.uLineNumber;
            ReportMessage(roInfo, eLine);
        }
    }
    // Messages above carried the number of their own message line; what is reported for the record
    // afterwards names its first line again.
    roInfo.uLineNumber = uRecordLine;
    return eResult;
}

eRNX_ERROR CRnxReaderSbas::SkipMessageLines(int64_t iByteCount, CRnxLineReader& roLineReader)
{
    if (iByteCount > 0)
        return SkipSbasRecordLines(iByteCount, roLineReader);
    // With no bytes announced there may still be one type line. It is consumed if present, any
    // other line is put back, and the end of the source is no error.
    if (!roLineReader.SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    if (roLineReader.ReadLine(sRecordLine) != eRNX_S_OK)
        return eRNX_S_OK;
    if (!IsSbasTypeLine(sRecordLine))
        roLineReader.RestorePosition();
    return eRNX_S_OK;
}

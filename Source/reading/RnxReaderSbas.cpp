// SBAS broadcast reader: header labels, message records and the in-memory header.

#include "RnxReaderSbas.h"

#include "RnxEpoch.h"

CRnxReaderSbas::CRnxReaderSbas() : CRnxReaderBase(eRNX_FILETYPE_SBAS) {}

CRnxReaderSbas::~CRnxReaderSbas() = default;

eRNX_ERROR CRnxReaderSbas::Begin(uint32_t& ruStatus)
{
    eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
    if (eResult != eRNX_S_OK)
        return eResult;
    std::string sSourceName;
    eResult = pSource->GetName(sSourceName);
    if (eResult != eRNX_S_OK)
        return eResult;
    oHeader = RNX_SBASHEADER();
    oHeader.sSourceName = sSourceName;
    if (pOutput != nullptr)
        ruStatus = pOutput->OnSource(sSourceName);
    return eRNX_S_OK;
}

void CRnxReaderSbas::Finish(uint32_t& ruStatus)
{
    if (pOutput != nullptr) {
        ruStatus = pOutput->OnState(eRNX_SECTION_END);
        if (IsDom() && !IsSilent())
            ruStatus = pOutput->OnHeader(oHeader);
    }
    oHeader = RNX_SBASHEADER();
}

void CRnxReaderSbas::NotifyState(uint32_t& ruStatus, const uint32_t& ruSection)
{
    if (pOutput != nullptr)
        ruStatus = pOutput->OnState(ruSection);
}

void CRnxReaderSbas::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    if (!IsLabelSeen(eLABEL_RINEX_VERSION_TYPE)) {
        ReportForLabel(roInfo, eLABEL_RINEX_VERSION_TYPE, eRNX_E_HEADER_DATA_MISSING);
        ruStatus = eRNX_READ_STOP_FILE;
    }
    if (!IsLabelSeen(eLABEL_PGM_RUN_BY_DATE))
        ReportForLabel(roInfo, eLABEL_PGM_RUN_BY_DATE, eRNX_W_HEADER_DATA_MISSING);
    if (!IsLabelSeen(eLABEL_END_OF_HEADER))
        ReportForLabel(roInfo, eLABEL_END_OF_HEADER, eRNX_W_HEADER_DATA_MISSING);
}

eRNX_ERROR CRnxReaderSbas::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                          RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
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
    case eLABEL_END_OF_HEADER:
        return eRNX_S_OK;
    case eLABEL_REC_INDEX_TYPE_VERS:
        return ReadRecIndexTypeVers(rsLine, ruStatus);
    case eLABEL_DATA_RECORD:
        if (pLineReader == nullptr)
            return eRNX_E_FILE_READ_ERROR;
        return ReadDataRecord(rsLine, ruStatus, roInfo, *pLineReader);
    default:
        // Labels of the other file types.
        return eRNX_W_HEADER_LABEL_UNKNOWN;
    }
}

eRNX_ERROR CRnxReaderSbas::InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_RINEXVERSIONTYPE oVersionType;
    const eRNX_ERROR eResult = ParseVersionTypeLine(rsLine, oVersionType);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsDom())
        oHeader.oVersionType = oVersionType;
    Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnVersionType(oVersionType); });
    return AdoptVersionType(oVersionType);
}

eRNX_ERROR CRnxReaderSbas::InterpretProgram(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_PGMRUNBYDATE oProgram;
    const eRNX_ERROR eResult = ParsePgmRunByDate(rsLine, oProgram);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (oProgram.oDate.uTimeSystem == eRNX_TIME_LCL)
        oProgram.oDate.uTimeSystem = eRNX_TIME_GPS;
    if (IsDom())
        oHeader.oProgram = oProgram;
    Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnProgram(oProgram); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderSbas::InterpretComment(const std::string& rsLine, uint32_t& ruStatus)
{
    if ((uOptions2 & eRNX_RO2_SKIP_COMMENTS) != 0)
        return eRNX_S_OK;
    std::string sText;
    GetField(rsLine, sText, 0, 60);
    if (IsDom())
        oHeader.vComments.push_back(sText);
    Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnComment(sText); });
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderSbas::ReadRecIndexTypeVers(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_RECINDEXTYPEVERS oEntry;
    const eRNX_ERROR eResult = ParseRecIndexTypeVers(rsLine, oEntry);
    if (eResult != eRNX_S_OK)
        return eResult;
    for (auto it = vReceivers.begin(); it != vReceivers.end(); ++it) {
        if (it->uReceiverIndex != oEntry.uReceiverIndex)
            continue;
        // The in-memory header keeps the first entry of an index.
        if (IsDom())
            return eRNX_W_HEADER_DATA_UNKNOWN;
        vReceivers.erase(it);
        break;
    }
    vReceivers.push_back(oEntry);
    if (IsDom())
        oHeader.vReceivers.push_back(oEntry);
    Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnRecIndexTypeVers(oEntry); });
    return eRNX_S_OK;
}

bool CRnxReaderSbas::CountRecord()
{
    if (!oRecord.oEpoch.IsValid())
        return false;
    const bool bFirst = !oHeader.oFirstEpoch.IsValid();
    if (bFirst)
        oHeader.oFirstEpoch = oRecord.oEpoch;
    oHeader.oLastEpoch = oRecord.oEpoch;
    ++oHeader.uNrOfRecords;
    return bFirst;
}

eRNX_ERROR CRnxReaderSbas::ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                          CRnxLineReader& roLineReader)
{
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
    const eRNX_ERROR eFirst = ParseSbasRecordFirstLine(rsLine, iByteCount, oRecord);
    // A refused satellite still owns its message lines.
    if (eFirst == eRNX_W_DATA_PRN_INVALID) {
        const eRNX_ERROR eSkip = SkipMessageLines(iByteCount, roLineReader);
        return eSkip == eRNX_E_FILE_READ_ERROR ? eSkip : eFirst;
    }
    if (eFirst != eRNX_S_OK)
        return eFirst;

    if ((uOptions2 & eRNX_RO2_SCAN_ONLY) != 0) {
        if (IsDom() && CountRecord())
            Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnHeader(oHeader); });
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

    if (IsDom()) {
        if (CountRecord())
            Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnFirstRecordHeader(oHeader); });
    } else {
        Deliver(ruStatus, [&](IRnxReaderOutputSbas& roOut) { return roOut.OnRecord(oRecord); });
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
        const bool bMessageLine = riByteCount > 0 ? IsSbasMessageLine(sRecordLine) : IsSbasTypeLine(sRecordLine);
        if (!bMessageLine) {
            // The line (or the end of the source) belongs to what follows the record.
            roLineReader.RestorePosition();
            if (riByteCount > 0)
                eResult = eRNX_W_DATA_OBS_MISSING;
            break;
        }
        bFirstLine = false;
        const eRNX_ERROR eLine = ParseSbasMessageLine(sRecordLine, riByteCount, oRecord);
        if (eLine != eRNX_S_OK) {
            roInfo.uLineNumber = roLineReader.uLineNumber;
            ReportMessage(roInfo, eLine);
        }
    }
    roInfo.uLineNumber = uRecordLine;
    return eResult;
}

eRNX_ERROR CRnxReaderSbas::SkipMessageLines(int64_t iByteCount, CRnxLineReader& roLineReader)
{
    if (iByteCount > 0)
        return SkipSbasRecordLines(iByteCount, roLineReader);
    if (!roLineReader.SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    if (roLineReader.ReadLine(sRecordLine) != eRNX_S_OK)
        return eRNX_S_OK;
    if (!IsSbasTypeLine(sRecordLine))
        roLineReader.RestorePosition();
    return eRNX_S_OK;
}

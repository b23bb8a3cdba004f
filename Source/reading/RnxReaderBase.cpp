#include "RnxReaderBase.h"

#include "RnxEpoch.h"

namespace {

// A line with a known label other than the data record one is no continuation; for the rest
// GetDataLineKind decides, and kinds 2 and 3 count. The skip methods use this to find where a
// record ends.
bool IsContinuationLine(const std::string& rsLine, uint32_t uFileType)
{
    const eRNX_LABEL eLabel = CRnxKeywordInterpreter::GetLabel(rsLine, uFileType);
    if (eLabel != eLABEL_DATA_RECORD && eLabel != eLABEL_UNKNOWN)
        return false;
    const uint32_t uKind = CRnxKeywordInterpreter::GetDataLineKind(rsLine, uFileType);
    return uKind == 2 || uKind == 3;
}

} // namespace

CRnxReaderBase::CRnxReaderBase(uint32_t uReaderFileType) : uFileType(uReaderFileType)
{
    oLeapSeconds.iCurrent = 0;
    oLeapSeconds.iFuture = -1;
    oLeapSeconds.uWeek = 0xFFFF;
    oLeapSeconds.uDay = 0xFF;
}

CRnxReaderBase::~CRnxReaderBase()
{
    delete pLineReader;
    pLineReader = nullptr;
}

// An existing pLineReader marks a resume, which keeps line count and position. The base Finish
// deletes it, so without uFinished another call would begin at position 0 and convert the source
// twice. A stop also passes through Finish; a pause in ReadLines does not.
eRNX_ERROR CRnxReaderBase::Read(uint32_t& ruStatus)
{
    // A pause answered by the end-of-source calls: the source is done, nothing is read or finished again.
    if (uFinished)
        return eRNX_S_OK;
    if (!pLineReader) {
        const eRNX_ERROR eBegin = Begin(ruStatus);
        if (eBegin != eRNX_S_OK)
            return eBegin;
    }
    const eRNX_ERROR eResult = ReadLines(ruStatus);
    if (ruStatus == eRNX_READ_PAUSE)
        return eResult;
    Finish(ruStatus);
    uFinished = 1;
    return eResult;
}

eRNX_ERROR CRnxReaderBase::Begin(uint32_t& /*ruStatus*/)
{
    delete pLineReader;
    pLineReader = nullptr;
    uPendingLine = 0;
    sPendingLine.clear();
    if (!pSource)
        return eRNX_E_FILE_READ_ERROR;
    pLineReader = new CRnxLineReader(pSource);
    pLineReader->pViewSource = pViewSource;
    pSource->SetPosition(0);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderBase::ReadLines(uint32_t& ruStatus)
{
    if (!pLineReader || !pSource)
        return eRNX_E_FILE_READ_ERROR;

    std::string sSourceName;
    const eRNX_ERROR eName = pSource->GetName(sSourceName);
    if (eName != eRNX_S_OK)
        return eName;

    RNX_ERRORINFO oInfo;
    oInfo.sFileName = sSourceName;
    sLine.reserve(4096);

    // The line that opened a section when the output paused there.
    if (uPendingLine && ruStatus == eRNX_READ_CONTINUE) {
        uPendingLine = 0;
        std::string sPending;
        sPending.swap(sPendingLine);
        InterpretLine(sPending, uHeaderChecked, pLineReader, oInfo, ruStatus);
    }
    if (ruStatus == eRNX_READ_CONTINUE)
        ResumeRecord(ruStatus, oInfo);

    bool bFailedBefore = false;
    bool bSourceEnded = false;
    uint64_t uFailPosition = 0;
    while (ruStatus == eRNX_READ_CONTINUE) {
        const eRNX_ERROR eRead = pSource->ReadLine(sLine);
        if (eRead != eRNX_S_OK) {
            // An over-long line or a failing source: reported, and reading goes on while the source
            // still makes progress.
            ++pLineReader->uLineNumber;
            oInfo.uLineNumber = pLineReader->uLineNumber;
            oInfo.uLabel = eLABEL_UNKNOWN;
            ReportMessage(oInfo, eRNX_E_FILE_READ_ERROR);
            uint64_t uPosition = 0;
            if (!pSource->IsGood() || !pSource->GetPosition(uPosition) ||
                (bFailedBefore && uPosition == uFailPosition))
                break;
            bFailedBefore = true;
            uFailPosition = uPosition;
            continue;
        }
        bFailedBefore = false;
        if (sLine.empty()) {
            bSourceEnded = true;
            break;
        }
        // A last line without a line feed is interpreted like any other.
        ++pLineReader->uLineNumber;
        InterpretLine(sLine, uHeaderChecked, pLineReader, oInfo, ruStatus);
    }
    // A source that ends inside its header (no END OF HEADER, no data line) has given nothing to read:
    // the header check tells the host what is missing, at the last line. A failing source has been
    // reported already.
    if (bSourceEnded && !uHeaderChecked && !IsLabelSeen(eLABEL_END_OF_HEADER)) {
        oInfo.uLineNumber = pLineReader->uLineNumber;
        oInfo.uLabel = eLABEL_UNKNOWN;
        CheckHeader(ruStatus, oInfo);
        uHeaderChecked = 1;
    }
    return eRNX_S_OK;
}

void CRnxReaderBase::ResumeRecord(uint32_t& /*ruStatus*/, RNX_ERRORINFO& /*roInfo*/)
{
}

void CRnxReaderBase::Finish(uint32_t& /*ruStatus*/)
{
    delete pLineReader;
    pLineReader = nullptr;
}

eRNX_ERROR CRnxReaderBase::InterpretLine(const std::string& rsLine, uint8_t& ruHeaderChecked,
                                         CRnxLineReader* pReader, RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    roInfo.uLineNumber = pReader ? pReader->uLineNumber : 0;
    const eRNX_LABEL eLabel = GetLabel(rsLine, uFileType);
    roInfo.uLabel = eLabel;
    // Relies on the header labels lying next to each other in the enumeration between these two
    // ends.
    const bool bHeaderLabel = eLabel >= eLABEL_RINEX_VERSION_TYPE && eLabel <= eLABEL_REC_INDEX_TYPE_VERS;

    if (eLabel == eLABEL_DATA_RECORD && uSection != eRNX_SECTION_DATA) {
        uSection = eRNX_SECTION_DATA;
        // The header is checked once per reader, before the first data line; a later change from a
        // header section back to data skips the check.
        if (!ruHeaderChecked) {
            CheckHeader(ruStatus, roInfo);
            ruHeaderChecked = 1;
            roInfo.uLabel = eLabel;
            if (ruStatus != eRNX_READ_CONTINUE)
                return eRNX_S_OK;
        }
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            NotifyState(ruStatus, eRNX_SECTION_DATA);
    }
    else if (bHeaderLabel && uSection != eRNX_SECTION_HEADER) {
        uSection = eRNX_SECTION_HEADER;
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            NotifyState(ruStatus, eRNX_SECTION_HEADER);
    }

    if (ruStatus != eRNX_READ_CONTINUE) {
        // A pause at a section change keeps the line; the resume handles it first.
        if (ruStatus == eRNX_READ_PAUSE) {
            // Only a pause keeps the line; after a stop it is dropped. As uSection is already
            // switched, the resumed line goes straight to InterpretLabel without a second
            // notification.
            sPendingLine = rsLine;
            uPendingLine = 1;
        }
        return eRNX_S_OK;
    }

    // A header label counts as seen only when its line was read without an error or warning, so
    // ReportMissingLabels still names a label whose line was bad.
    const eRNX_ERROR eResult = InterpretLabel(rsLine, eLabel, pReader, roInfo, ruStatus);
    if (eResult != eRNX_S_OK)
        ReportMessage(roInfo, eResult);
    else if (bHeaderLabel)
        MarkLabelSeen(eLabel);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderBase::AdoptVersionType(const RNX_RINEXVERSIONTYPE& roVersionType, uint32_t uLowestCode)
{
    const uint32_t uCode = RnxGetVersionCode(roVersionType);
    if (uCode == 0 || uCode < uLowestCode || uCode > eRNX_VERSION_304)
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    uVersionCode = uCode;
    uSatSystem = roVersionType.uSatSystem;
    return eRNX_S_OK;
}

void CRnxReaderBase::ReportForLabel(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel, eRNX_ERROR eCode) const
{
    const uint32_t uSavedLabel = roInfo.uLabel;
    roInfo.uLabel = eLabel;
    ReportMessage(roInfo, eCode);
    roInfo.uLabel = uSavedLabel;
}

bool CRnxReaderBase::ReportMissingLabels(RNX_ERRORINFO& roInfo, std::initializer_list<eRNX_LABEL> aLabels,
                                         eRNX_ERROR eCode) const
{
    bool bMissing = false;
    for (const eRNX_LABEL eLabel : aLabels) {
        if (IsLabelSeen(eLabel))
            continue;
        ReportForLabel(roInfo, eLabel, eCode);
        bMissing = true;
    }
    return bMissing;
}

eRNX_ERROR CRnxReaderBase::ReadUnknownLabel(const LabelLine& roLine)
{
    if (roLine.rsLine.empty())
        return eRNX_S_OK;
    return uSection == eRNX_SECTION_DATA ? eRNX_W_DATA_READ_ERROR : eRNX_W_HEADER_LABEL_UNKNOWN;
}

eRNX_ERROR CRnxReaderBase::ReadForeignLabel(const LabelLine& /*roLine*/)
{
    return eRNX_W_HEADER_LABEL_UNKNOWN;
}

// Success here still lets InterpretLine mark a header label as seen, although its line is not
// evaluated.
eRNX_ERROR CRnxReaderBase::ReadNothing(const LabelLine& /*roLine*/)
{
    return eRNX_S_OK;
}

void CRnxReaderBase::ReportLostLine(CRnxLineReader& roLineReader) const
{
    ++roLineReader.uLineNumber;
    RNX_ERRORINFO oInfo;
    if (pSource != nullptr)
        pSource->GetName(oInfo.sFileName);
    oInfo.uLineNumber = roLineReader.uLineNumber;
    oInfo.uLabel = eLABEL_UNKNOWN;
    ReportMessage(oInfo, eRNX_E_FILE_READ_ERROR);
}

void CRnxReaderBase::SetErrorListener(IRnxErrorListener* pErrorListener)
{
    pListener = pErrorListener;
    if (pSource)
        pSource->GetName(sName);
}

// Each end is cleared first, so an unset or an incomplete epoch leaves it open, the latter with a
// warning. An incomplete first and a complete last epoch give a window bounded at its end only.
eRNX_ERROR CRnxReaderBase::SetEpochRange(const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    auto Store = [&eResult](const RNX_DATETIME& roEpoch, RNX_DATETIME& roEnd) {
        roEnd = RNX_DATETIME();
        if (roEpoch.IsUnset())
            return;
        if (RnxIsCompleteEpoch(roEpoch))
            roEnd = roEpoch;
        else if (eResult == eRNX_S_OK)
            eResult = eRNX_W_DATA_INVALID;
    };
    Store(roFirst, oFirstEpoch);
    Store(roLast, oLastEpoch);
    return eResult;
}

bool CRnxReaderBase::IsInTimeWindow(const RNX_DATETIME& roEpoch) const
{
    return RnxIsInTimeWindow(roEpoch, oFirstEpoch, oLastEpoch);
}

// riCount holds the lines still to skip and is lowered in place, so the caller sees what is
// missing. Example: a data epoch with 5 lines due but only 3 present leaves riCount at 2, puts
// source and line number back to the start of the fourth line and returns eRNX_W_DATA_OBS_MISSING.
// A count below 1 reads nothing.
eRNX_ERROR CRnxReaderBase::SkipEpochLines(int16_t& riCount, const uint32_t& ruEpochFlag,
                                          CRnxLineReader& roLineReader)
{
    if (!pSource || !pSource->GetPosition(roLineReader.uSavedPosition))
        return eRNX_E_FILE_READ_ERROR;
    roLineReader.uSavedLineNumber = roLineReader.uLineNumber;
    const bool bDataEpoch = RnxIsDataEpochFlag(ruEpochFlag);
    bSkipReachedEnd = false;
    bool bLineLost = false;
    while (riCount >= 1) {
        if (pSource->ReadLine(sSkipLine) != eRNX_S_OK) {
            ReportLostLine(roLineReader);
            bLineLost = true;
            if (!pSource->IsGood() || !pSource->GetPosition(roLineReader.uSavedPosition))
                break;
            roLineReader.uSavedLineNumber = roLineReader.uLineNumber;
            // The lost line counts as one of the epoch's lines; otherwise the loop would expect
            // one line too many and run into the next epoch.
            --riCount;
            continue;
        }
        if (sSkipLine.empty()) {
            // The end of the source: a data epoch is short of satellite lines.
            bSkipReachedEnd = true;
            // An event epoch cut off by the end of the source is accepted; bSkipReachedEnd tells
            // this case apart from a complete skip.
            if (!bDataEpoch)
                return eRNX_S_OK;
            pSource->SetPosition(roLineReader.uSavedPosition);
            roLineReader.uLineNumber = roLineReader.uSavedLineNumber;
            return eRNX_W_DATA_OBS_MISSING;
        }
        ++roLineReader.uLineNumber;
        // A data epoch holds satellite lines, an event epoch header lines.
        if (IsContinuationLine(sSkipLine, uFileType) != bDataEpoch) {
            pSource->SetPosition(roLineReader.uSavedPosition);
            roLineReader.uLineNumber = roLineReader.uSavedLineNumber;
            return bDataEpoch ? eRNX_W_DATA_OBS_MISSING : eRNX_W_HEADER_DATA_MISSING;
        }
        if (!pSource->GetPosition(roLineReader.uSavedPosition))
            return eRNX_E_FILE_READ_ERROR;
        roLineReader.uSavedLineNumber = roLineReader.uLineNumber;
        --riCount;
    }
    return bLineLost && bDataEpoch ? eRNX_W_DATA_OBS_MISSING : eRNX_S_OK;
}

namespace {

// Values a continuation line holds: (length - iFixed) / iWidth, never negative.
int64_t ValuesOnLine(const std::string& rsLine, int64_t iFixed, int64_t iWidth)
{
    // The signed conversion gives a line shorter than iFixed a negative rest, and so no values,
    // instead of a huge unsigned length.
    const int64_t iRest = int64_t(rsLine.size()) - iFixed;
    return iRest > 0 ? iRest / iWidth : 0;
}

} // namespace

// riCount counts values here, not lines. With iFixed 3, iWidth 7 and 12 values due, a line of 66
// characters takes off (66 - 3) / 7 = 9 and leaves 3; a following line of 24 characters brings it
// to 0. The count ends below zero when the last line holds more than was due.
eRNX_ERROR CRnxReaderBase::SkipContinuationLines(int64_t& riCount, CRnxLineReader& roLineReader, int64_t iFixed,
                                                 int64_t iWidth)
{
    if (!pSource || !pSource->GetPosition(roLineReader.uSavedPosition))
        return eRNX_E_FILE_READ_ERROR;
    roLineReader.uSavedLineNumber = roLineReader.uLineNumber;
    while (riCount > 0) {
        if (pSource->ReadLine(sSkipLine) != eRNX_S_OK)
            return eRNX_S_OK;
        ++roLineReader.uLineNumber;
        // The end of the source (an empty line) is no continuation line either: the record is short.
        if (!IsContinuationLine(sSkipLine, uFileType)) {
            pSource->SetPosition(roLineReader.uSavedPosition);
            roLineReader.uLineNumber = roLineReader.uSavedLineNumber;
            return eRNX_W_DATA_OBS_MISSING;
        }
        if (!pSource->GetPosition(roLineReader.uSavedPosition))
            return eRNX_E_FILE_READ_ERROR;
        roLineReader.uSavedLineNumber = roLineReader.uLineNumber;
        riCount -= ValuesOnLine(sSkipLine, iFixed, iWidth);
    }
    return eRNX_S_OK;
}

// Meteorological and auxiliary continuation lines hold values of 7 columns after 3 blanks.
eRNX_ERROR CRnxReaderBase::SkipRecordLines(int64_t& riCount, CRnxLineReader& roLineReader)
{
    return SkipContinuationLines(riCount, roLineReader, 3, 7);
}

// SBAS message lines hold bytes of 3 columns after 6.
eRNX_ERROR CRnxReaderBase::SkipSbasRecordLines(int64_t& riCount, CRnxLineReader& roLineReader)
{
    // A line of 60 characters counts as (60 - 6) / 3 = 18 bytes.
    return SkipContinuationLines(riCount, roLineReader, 6, 3);
}

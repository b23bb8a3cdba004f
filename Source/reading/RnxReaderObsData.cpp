// Observation reader: epochs, events, the end of a source and the station index with its replay.

#include "RnxEpoch.h"
#include "RnxReaderObs.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

namespace {

// Whether the characters hold an ASCII letter of either case.
bool HasLetter(const char* pText, size_t uLength)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    if (uLength >= 16) {
        // The first and the last 16 characters cover an area of up to 32.
        auto fnLetters = [](__m128i vText) {
            const __m128i vOffset = _mm_sub_epi8(_mm_or_si128(vText, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            return _mm_cmpeq_epi8(_mm_min_epu8(vOffset, _mm_set1_epi8(25)), vOffset);
        };
        const __m128i vFirst = fnLetters(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pText)));
        const __m128i vLast = fnLetters(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pText + uLength - 16)));
        if (uLength <= 32)
            return _mm_movemask_epi8(_mm_or_si128(vFirst, vLast)) != 0;
    }
#endif
    for (size_t i = 0; i < uLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(pText[i] | 0x20);
        if (c >= 'a' && c <= 'z')
            return true;
    }
    return false;
}

// A data line of kind 2 (neither blank nor '>' in column 1) whose label area holds no header label.
bool IsSatelliteLine(std::string_view svLine)
{
    if (svLine.empty() || svLine[0] == ' ' || svLine[0] == '>')
        return false;
    const size_t uSize = svLine.size();
    const size_t uAreaLength = uSize > 60 ? (uSize < 80 ? uSize : 80) - 60 : 0;
    // Every label text holds letters: an area without one holds no label (the values of a satellite
    // line, the usual case, are told apart without the lookup).
    if (uAreaLength != 0 && !HasLetter(svLine.data() + 60, uAreaLength))
        return true;
    const eRNX_LABEL eLabel = CRnxKeywordInterpreter::GetLabelOfArea(svLine.data() + (uAreaLength ? 60 : 0), uAreaLength);
    return eLabel == eLABEL_DATA_RECORD || eLabel == eLABEL_UNKNOWN;
}

bool IsEpochLine(const std::string& rsLine)
{
    return CRnxKeywordInterpreter::GetDataLineKind(rsLine, eRNX_FILETYPE_OBS) == 1 &&
           CRnxKeywordInterpreter::GetLabel(rsLine, eRNX_FILETYPE_OBS) == eLABEL_DATA_RECORD;
}

// Restores a flag on every way out of a scope.
class CFlagRestorer {
public:
    CFlagRestorer(uint8_t& ruFlag, uint8_t uValue) : ruTarget(ruFlag), uSaved(ruFlag) { ruFlag = uValue; }
    ~CFlagRestorer() { ruTarget = uSaved; }
    CFlagRestorer(const CFlagRestorer&) = delete;
    CFlagRestorer& operator=(const CFlagRestorer&) = delete;

private:
    uint8_t& ruTarget;
    uint8_t uSaved;
};

} // namespace

void CRnxReaderObs::FileHeader(uint32_t& ruStatus)
{
    // An equal header filed before keeps its location.
    mStationIndex.emplace(oHeader, oDataLocation);
    Deliver(pOutput, ruStatus, &IRnxReaderOutputObs::OnHeader, oHeader);
}

void CRnxReaderObs::CountEpoch(const RNX_DATETIME& roEpoch, uint32_t& ruStatus)
{
    if (!roEpoch.IsValid())
        return;
    if (!oHeader.oFirstEpoch.IsValid()) {
        oHeader.oFirstEpoch = roEpoch;
        if (mStationIndex.empty())
            Deliver(pOutput, ruStatus, &IRnxReaderOutputObs::OnFirstEpochHeader, oHeader);
    }
    oHeader.oLastEpoch = roEpoch;
    ++oHeader.uNrOfEpochs;
}

void CRnxReaderObs::HandleKinematicEvent(const uint32_t& ruFlag, uint32_t& ruStatus)
{
    const bool bIndexing = IsIndexing();
    if (ruFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA) {
        if (bIndexing && oHeader.uNrOfEpochs >= 1) {
            FileHeader(ruStatus);
            oHeader.vComments.clear();
            oHeader.oFirstEpoch = RNX_DATETIME();
            oHeader.oLastEpoch = RNX_DATETIME();
        }
        uKinematic = 1;
        if (bIndexing)
            oHeader.uKinematic = 1;
    } else if (ruFlag == eRNX_EPOCHFLAG_NEW_SITE) {
        if (bIndexing) {
            FileHeader(ruStatus);
            // The event's header lines bring the new site's names.
            oHeader.vComments.clear();
            oHeader.sMarkerName.clear();
            oHeader.sMarkerNumber.clear();
            oHeader.oFirstEpoch = RNX_DATETIME();
            oHeader.oLastEpoch = RNX_DATETIME();
        }
        uKinematic = 0;
        if (bIndexing)
            oHeader.uKinematic = 0;
    }
}

eRNX_ERROR CRnxReaderObs::ScanEpochLines(uint16_t uCount, uint32_t uFlag, RNX_ERRORINFO& roInfo,
                                         CRnxLineReader* pLineReader, uint32_t& ruStatus)
{
    if (RnxIsDataEpochFlag(uFlag)) {
        int16_t iCount = static_cast<int16_t>(uCount > 0x7FFF ? 0x7FFF : uCount);
        const eRNX_ERROR eSkip = SkipEpochLines(iCount, uFlag, *pLineReader);
        // The source ended while lines were still expected.
        return bSkipReachedEnd && iCount > 0 ? eRNX_E_FILE_READ_ERROR : eSkip;
    }
    // An event's lines are header lines: they are handled as header items. The scan ends at the end of
    // the source or at the next epoch line, whatever the count announced.
    const uint32_t uLine = roInfo.uLineNumber;
    const uint32_t uLabel = roInfo.uLabel;
    uint8_t uChecked = 1;
    eRNX_ERROR eResult = eRNX_S_OK;
    while (uCount != 0 && ruStatus == eRNX_READ_CONTINUE) {
        if (!pLineReader->SavePosition()) {
            eResult = eRNX_E_FILE_READ_ERROR;
            break;
        }
        std::string sEventLine;
        const eRNX_ERROR eRead = pLineReader->ReadLine(sEventLine);
        if (eRead != eRNX_S_OK) {
            ReportLostLine(*pLineReader);
            eResult = eRNX_W_DATA_OBS_MISSING;
            if (!pSource->IsGood())
                break;
            --uCount;
            continue;
        }
        if (sEventLine.empty()) {
            eResult = eRNX_E_FILE_READ_ERROR;
            break;
        }
        if (IsEpochLine(sEventLine)) {
            pLineReader->RestorePosition();
            eResult = eRNX_W_HEADER_DATA_MISSING;
            break;
        }
        InterpretLine(sEventLine, uChecked, pLineReader, roInfo, ruStatus);
        --uCount;
    }
    if (ruStatus == eRNX_READ_PAUSE && uCount != 0) {
        uScanLinesLeft = uCount;
        uScanFlag = uFlag;
        uScanLineNumber = uLine;
    }
    roInfo.uLineNumber = uLine;
    roInfo.uLabel = uLabel;
    return eResult;
}

void CRnxReaderObs::ResumeRecord(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    if (uScanLinesLeft == 0)
        return;
    const uint16_t uCount = uScanLinesLeft;
    uScanLinesLeft = 0;
    roInfo.uLineNumber = uScanLineNumber;
    roInfo.uLabel = eLABEL_DATA_RECORD;
    const eRNX_ERROR eResult = ScanEpochLines(uCount, uScanFlag, roInfo, pLineReader, ruStatus);
    if (eResult != eRNX_S_OK)
        ReportMessage(roInfo, eResult);
}

eRNX_ERROR CRnxReaderObs::ReadSatelliteLines(uint16_t& ruCount, bool bCycleSlips, RNX_ERRORINFO& roInfo,
                                             CRnxLineReader* pLineReader)
{
    ObsLineContext oContext(vObsTypes, mScaleFactors, mPhaseShifts);
    oContext.bApplyClockOffset = (oEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED) != 0 && uClockOffsetApplied == 0;
    oContext.bApplyPhaseShifts = uPhaseShiftsPresent != 0 && (uOptions & eRNX_RO_APPLY_PHASE_SHIFTS) != 0;
    oContext.bKeepZeroValues = (uOptions & eRNX_RO_KEEP_ZERO_VALUES) != 0;
    oContext.pFreqManager = pFreqManager;
    oContext.pvSpare = &vSpareSatellites;
    oContext.pPlan = &oColumnPlan;
    eRNX_ERROR eResult = eRNX_S_OK;
    std::string_view svRecordLine;   // lent by the source until the next read
    while (ruCount != 0) {
        if (pLineReader->ReadLine(svRecordLine) != eRNX_S_OK) {
            // The lost line was one of the epoch's.
            ReportLostLine(*pLineReader);
            eResult = eRNX_W_DATA_OBS_MISSING;
            if (!pSource->IsGood())
                break;
            --ruCount;
            if (ruCount != 0 && !pLineReader->SavePosition())
                return eRNX_E_FILE_READ_ERROR;
            continue;
        }
        if (svRecordLine.empty()) {
            // The source ended inside the epoch: it is delivered with what was read.
            eResult = eRNX_W_DATA_OBS_MISSING;
            break;
        }
        if (!IsSatelliteLine(svRecordLine)) {
            pLineReader->RestorePosition();
            eResult = eRNX_W_DATA_OBS_MISSING;
            break;
        }
        const eRNX_ERROR eLine =
            bCycleSlips ? ParseObsCycleSlipLine(svRecordLine, oEvent, ruCount, vObsTypes)
                        : ParseObsSatelliteLine(svRecordLine, oEpoch, ruCount, oContext);
        if (eLine != eRNX_S_OK) {
            const uint32_t uLine = roInfo.uLineNumber;
            roInfo.uLineNumber = pLineReader->uLineNumber;
            ReportMessage(roInfo, eLine);
            roInfo.uLineNumber = uLine;
            roInfo.uCode = 0;
        }
        if (ruCount != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }
    return eResult;
}

eRNX_ERROR CRnxReaderObs::ReadDataRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                         CRnxLineReader* pLineReader)
{
    if (pLineReader == nullptr || pSource == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    const bool bIndexing = IsIndexing();
    uint64_t uPosition = 0;
    const uint64_t uEndBefore = oDataLocation.uEnd;
    if (bIndexing) {
        const bool bPosition = pSource->GetPosition(uPosition);
        oDataLocation.uEnd = uPosition;
        if (!bPosition || !oHeader.oFirstEpoch.IsValid()) {
            // A new stretch of data starts here.
            oDataLocation.uPosition = uPosition;
            oDataLocation.uLineNumber = pLineReader->uLineNumber;
            oDataLocation.sText = rsLine;
            oHeader.uNrOfEpochs = 0;
        }
    }
    if (GetDataLineKind(rsLine, eRNX_FILETYPE_OBS) != 1)
        return eRNX_W_DATA_READ_ERROR;
    if (!pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;

    RecycleSatellites(oEpoch, vSpareSatellites);
    oEpoch.oEpoch = RNX_DATETIME();
    oEpoch.oEpoch.uTimeSystem = uFileTimeSystem;
    oEpoch.uFlag = eRNX_EPOCHFLAG_NONE;
    oEpoch.uBits = 0;
    oEpoch.uSignalStrengthUnit = 0;
    oEpoch.dRcvClockOffset = 0.0;
    if (uSignalStrengthUnit != 0) {
        oEpoch.uSignalStrengthUnit = uSignalStrengthUnit;
        oEpoch.uBits |= eRNX_EPOCH_SSU_GIVEN;
    }
    oEvent.oEpoch = oEpoch.oEpoch;
    oEvent.uFlag = eRNX_EPOCHFLAG_NONE;
    oEvent.vSatellites.clear();

    uint16_t uCount = 0;
    const eRNX_ERROR eEpoch = ParseObsEpoch(rsLine, oEpoch, uCount, uClockOffsetApplied);
    if (eEpoch != eRNX_S_OK)
        return eEpoch;
    const uint32_t uFlag = oEpoch.uFlag;
    if (bIndexing && (uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || uFlag == eRNX_EPOCHFLAG_NEW_SITE)) {
        // The event opens the next stretch: the header it files ends before the event's line.
        oDataLocation.uEnd = uEndBefore;
        HandleKinematicEvent(uFlag, ruStatus);
        oDataLocation.uEnd = uPosition;
    } else {
        HandleKinematicEvent(uFlag, ruStatus);
    }
    if (bIndexing && !oHeader.oFirstEpoch.IsValid() &&
        (uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || uFlag == eRNX_EPOCHFLAG_NEW_SITE)) {
        // The filed header took the epochs counted so far; a scan counts this event as the first
        // epoch of the next header, so the next stretch starts here.
        oDataLocation.uPosition = uPosition;
        oDataLocation.uLineNumber = pLineReader->uLineNumber;
        oDataLocation.sText = rsLine;
        oDataLocation.uEnd = uPosition;
        oHeader.uNrOfEpochs = 0;
    }

    if (bIndexing && (uOptions2 & eRNX_RO2_SCAN_ONLY) != 0) {
        CountEpoch(oEpoch.oEpoch, ruStatus);
        return ScanEpochLines(uCount, uFlag, roInfo, pLineReader, ruStatus);
    }

    if ((oEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) != 0)
        CheckLabelSeen(roInfo, eLABEL_RCV_CLOCK_OFFS_APPL);
    if (RnxIsDataEpochFlag(uFlag) && !IsInTimeWindow(oEpoch.oEpoch)) {
        if (!oEpoch.oEpoch.IsUnset() && !oLastEpoch.IsUnset() && RnxIsLaterThan(oEpoch.oEpoch, oLastEpoch)) {
            ruStatus = eRNX_READ_STOP_FILE;
            return eRNX_S_OK;
        }
        int16_t iCount = static_cast<int16_t>(uCount > 0x7FFF ? 0x7FFF : uCount);
        return SkipEpochLines(iCount, uFlag, *pLineReader);
    }

    eRNX_ERROR eResult = eRNX_S_OK;
    const bool bData = uFlag == eRNX_EPOCHFLAG_OK || uFlag == eRNX_EPOCHFLAG_POWER_FAILURE;
    if (bData) {
        // The clock offset is applied only where the values can follow it: a frequency manager is needed.
        oEpoch.uBits &= ~static_cast<uint32_t>(eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
        if (uClockOffsetApplied != 0)
            oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        else if ((uOptions & eRNX_RO_APPLY_CLOCK_OFFSET) != 0 && pFreqManager != nullptr &&
                 (oEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) != 0) {
            RnxEpochAddSeconds(oEpoch.oEpoch, -oEpoch.dRcvClockOffset);
            oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        }
        if (uPhaseShiftsPresent != 0) {
            oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
            if ((uOptions & eRNX_RO_APPLY_PHASE_SHIFTS) != 0)
                oEpoch.uBits &= ~static_cast<uint32_t>(eRNX_EPOCH_PHASE_NOT_CORRECTED);
            else
                oEpoch.uBits |= eRNX_EPOCH_PHASE_NOT_CORRECTED;
        }
        eResult = ReadSatelliteLines(uCount, false, roInfo, pLineReader);
        if (eResult == eRNX_E_FILE_READ_ERROR)
            return eResult;
    } else {
        oEvent.oEpoch = oEpoch.oEpoch;
        oEvent.uFlag = uFlag;
        if (uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS) {
            eResult = ReadSatelliteLines(uCount, true, roInfo, pLineReader);
            if (eResult == eRNX_E_FILE_READ_ERROR)
                return eResult;
        }
        // The header lines of events 3-6 follow through the main loop.
    }

    if (bIndexing && bData)
        CountEpoch(oEpoch.oEpoch, ruStatus);
    if (!bIndexing) {
        if (bData)
            Deliver(pOutput, ruStatus, &IRnxReaderOutputObs::OnEpoch, oEpoch);
        else
            Deliver(pOutput, ruStatus, &IRnxReaderOutputObs::OnEventEpoch, oEvent);
    }
    return eResult;
}

void CRnxReaderObs::Finish(uint32_t& ruStatus)
{
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        ruStatus = pOutput->OnState(eRNX_SECTION_END);
    }
    if (IsIndexing()) {
        FileHeader(ruStatus);
        const std::string sSourceName = oHeader.sSourceName;
        oHeader = RNX_OBSHEADER();
        oHeader.sSourceName = sSourceName;
        oDataLocation = RNX_DATALOCATION();
    }
    // The line reader stays until the reader is destroyed.
}

eRNX_ERROR CRnxReaderObs::ReadStation(const RNX_OBSHEADER& roHeader)
{
    if ((uOptions & eRNX_RO_DOM) == 0 || uReplaying != 0)
        return eRNX_E_DOM_NOT_ENABLED;
    const auto it = mStationIndex.find(roHeader);
    if (it == mStationIndex.end())
        return eRNX_E_STATION_NOT_FOUND;
    if (pSource == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    const RNX_DATALOCATION oLocation = it->second;

    CFlagRestorer oReplaying(uReplaying, 1);
    CFlagRestorer oNotIndexing(uNotIndexing, 1);

    RNX_ERRORINFO oInfo;
    eRNX_ERROR eResult = pSource->GetName(oInfo.sFileName);
    if (eResult != eRNX_S_OK)
        return eResult;
    eResult = pSource->Open();
    if (eResult != eRNX_S_OK)
        return eResult;

    CRnxLineReader oLineReader(pSource);
    pSource->SetPosition(oLocation.uPosition);
    oLineReader.uLineNumber = oLocation.uLineNumber;
    uint32_t uStatus = eRNX_READ_CONTINUE;
    oInfo.uLineNumber = oLocation.uLineNumber;
    oInfo.uLabel = eLABEL_DATA_RECORD;
    uSection = eRNX_SECTION_DATA;
    eResult = InterpretLabel(oLocation.sText, eLABEL_DATA_RECORD, &oLineReader, oInfo, uStatus);
    if (eResult != eRNX_S_OK)
        ReportMessage(oInfo, eResult);

    uint8_t uChecked = 1;
    std::string sReplayLine;
    while (uStatus == eRNX_READ_CONTINUE) {
        if (oLineReader.ReadLine(sReplayLine) != eRNX_S_OK || sReplayLine.empty())
            break;
        uint64_t uPosition = 0;
        if (!pSource->GetPosition(uPosition) || uPosition > oLocation.uEnd)
            break;
        InterpretLine(sReplayLine, uChecked, &oLineReader, oInfo, uStatus);
    }
    pSource->Close();
    return eRNX_S_OK;
}

// Observation reader: object, start of a source, header labels and the header check.

#include <cmath>
#include <limits>

#include "RnxEpoch.h"
#include "RnxNumberFields.h"
#include "RnxObsCodes.h"
#include "RnxReaderObs.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();


} // namespace

CRnxReaderObs::CRnxReaderObs(CRnxFreqManager* pTable) : CRnxReaderBase(eRNX_FILETYPE_OBS), pFacadeTable(pTable)
{
}

CRnxReaderObs::~CRnxReaderObs() = default;

bool CRnxReaderObs::IsIndexing() const
{
    return (uOptions & eRNX_RO_DOM) != 0 && uNotIndexing == 0;
}

eRNX_ERROR CRnxReaderObs::Begin(uint32_t& ruStatus)
{
    eRNX_ERROR eResult = CRnxReaderBase::Begin(ruStatus);
    if (eResult != eRNX_S_OK)
        return eResult;
    if ((uOptions & eRNX_RO_DOM) == 0)
        uNotIndexing = 1;
    std::string sSourceName;
    eResult = pSource->GetName(sSourceName);
    if (eResult != eRNX_S_OK)
        return eResult;
    oHeader = RNX_OBSHEADER();
    oHeader.sSourceName = sSourceName;
    oDataLocation = RNX_DATALOCATION();
    mStationIndex.clear();
    if (pOutput != nullptr)
        ruStatus = pOutput->OnSource(sSourceName);
    return eRNX_S_OK;
}

void CRnxReaderObs::NotifyState(uint32_t& ruStatus, const uint32_t& ruSection)
{
    if (pOutput != nullptr)
        ruStatus = pOutput->OnState(ruSection);
}

void CRnxReaderObs::ReportMissing(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel, eRNX_ERROR eCode)
{
    const uint32_t uSavedLabel = roInfo.uLabel;
    roInfo.uLabel = eLabel;
    ReportMessage(roInfo, eCode);
    roInfo.uLabel = uSavedLabel;
}

void CRnxReaderObs::CheckLabelSeen(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel)
{
    if (IsLabelSeen(eLabel))
        return;
    ReportMissing(roInfo, eLabel, eRNX_W_HEADER_DATA_MISSING);
    MarkLabelSeen(eLabel);
}

void CRnxReaderObs::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    bool bMandatoryMissing = false;
    auto mandatory = [&](eRNX_LABEL eLabel) {
        if (!IsLabelSeen(eLabel)) {
            ReportMissing(roInfo, eLabel, eRNX_E_HEADER_DATA_MISSING);
            bMandatoryMissing = true;
        }
    };
    auto optional = [&](eRNX_LABEL eLabel) {
        if (!IsLabelSeen(eLabel))
            ReportMissing(roInfo, eLabel, eRNX_W_HEADER_DATA_MISSING);
    };

    mandatory(eLABEL_RINEX_VERSION_TYPE);
    mandatory(eLABEL_MARKER_NAME);
    if (uMarkerType < eRNX_MARKER_SPACEBORNE)
        mandatory(eLABEL_APPROX_POSITION_XYZ);
    mandatory(eLABEL_SYS_NR_OBS_TYPES);
    if (bMandatoryMissing)
        ruStatus = eRNX_READ_STOP_FILE;

    optional(eLABEL_PGM_RUN_BY_DATE);
    optional(eLABEL_OBSERVER_AGENCY);
    optional(eLABEL_REC_NR_TYPE_VERS);
    optional(eLABEL_ANT_NR_TYPE);
    optional(eLABEL_ANTENNA_DELTA_HEN);
    optional(eLABEL_TIME_OF_FIRST_OBS);
    optional(eLABEL_END_OF_HEADER);

    if (uVersionCode >= eRNX_VERSION_302) {
        for (const RNX_SYSOBSTYPES& roTypes : vObsTypes) {
            if (roTypes.uSystem == eRNX_SYS_GLONASS && !roTypes.vCodes.empty()) {
                optional(eLABEL_GLONASS_COD_PHS_BIS);
                optional(eLABEL_GLONASS_SLOT_FRQ_NR);
                break;
            }
        }
        // Files use both spellings of the label.
        if (!IsLabelSeen(eLABEL_SYS_PHASE_SHIFT) && !IsLabelSeen(eLABEL_SYS_PHASE_SHIFTS))
            ReportMissing(roInfo, eLABEL_SYS_PHASE_SHIFT, eRNX_W_HEADER_DATA_MISSING);
    }
}

// First blank-delimited token of the data columns; the label text never counts as a value.
eRNX_ERROR CRnxReaderObs::InterpretFirstToken(const std::string& rsLine, double& rdValue) const
{
    std::string sToken = RnxGetToken(rsLine.substr(0, 60), 0, 0);
    if (sToken.empty())
        return eRNX_W_HEADER_DATA_UNKNOWN;
    RnxExponentDToE(sToken);
    rdValue = RnxAtof(sToken);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                         RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    const bool bIndexing = IsIndexing();
    const bool bDeliver = pOutput != nullptr;
    const bool bCall = bDeliver && !IsSilent();
    // Delivery: status 0 with an output, then the output's answer unless silent.
#define RNX_DELIVER(call)                                                                                  \
    do {                                                                                                   \
        if (bDeliver) {                                                                                    \
            ruStatus = eRNX_READ_CONTINUE;                                                                 \
            if (bCall)                                                                                     \
                ruStatus = pOutput->call;                                                                  \
        }                                                                                                  \
    } while (0)

    eRNX_ERROR eResult = eRNX_S_OK;
    switch (eLabel) {
    case eLABEL_UNKNOWN:
        return uSection == eRNX_SECTION_DATA ? eRNX_W_DATA_READ_ERROR : eRNX_W_HEADER_LABEL_UNKNOWN;

    case eLABEL_RINEX_VERSION_TYPE:
        return InterpretVersionType(rsLine, ruStatus);

    case eLABEL_PGM_RUN_BY_DATE: {
        RNX_PGMRUNBYDATE oProgram;
        eResult = ParsePgmRunByDate(rsLine, oProgram);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing)
            oHeader.oProgram = oProgram;
        RNX_DELIVER(OnProgram(oProgram));
        return eRNX_S_OK;
    }

    case eLABEL_COMMENT: {
        if ((uOptions2 & eRNX_RO2_SKIP_COMMENTS) != 0)
            return eRNX_S_OK;
        std::string sText;
        eResult = GetField(rsLine, sText, 0, 60);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing)
            oHeader.vComments.push_back(sText);
        RNX_DELIVER(OnComment(sText));
        return eRNX_S_OK;
    }

    case eLABEL_MARKER_NAME: {
        std::string sText;
        GetField(rsLine, sText, 0, 60);
        if (bIndexing)
            oHeader.sMarkerName = sText;
        RNX_DELIVER(OnMarkerName(sText));
        return eRNX_S_OK;
    }

    case eLABEL_MARKER_NUMBER: {
        std::string sText;
        GetField(rsLine, sText, 0, 20);
        if (bIndexing)
            oHeader.sMarkerNumber = sText;
        RNX_DELIVER(OnMarkerNumber(sText));
        return eRNX_S_OK;
    }

    case eLABEL_LEAP_SECONDS:
        return InterpretLeapSeconds(rsLine, ruStatus);

    case eLABEL_END_OF_HEADER:
        return eRNX_S_OK;

    case eLABEL_MARKER_TYPE: {
        uint32_t uType = 0;
        std::string sText;
        eResult = ParseMarkerType(rsLine, uType, sText);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing) {
            oHeader.uMarkerType = uType;
            oHeader.sMarkerTypeText = sText;
        }
        RNX_DELIVER(OnMarkerType(uType));
        uMarkerType = uType;
        return eRNX_S_OK;
    }

    case eLABEL_OBSERVER_AGENCY: {
        std::string sObserver, sAgency;
        GetField(rsLine, sObserver, 0, 20);
        GetField(rsLine, sAgency, 20, 40);
        if (bIndexing) {
            oHeader.sObserver = sObserver;
            oHeader.sAgency = sAgency;
        }
        RNX_DELIVER(OnObserverAgency(sObserver, sAgency));
        return eRNX_S_OK;
    }

    case eLABEL_REC_NR_TYPE_VERS: {
        std::string sNumber, sType, sVersion;
        GetField(rsLine, sNumber, 0, 20);
        GetField(rsLine, sType, 20, 20);
        GetField(rsLine, sVersion, 40, 20);
        if (bIndexing) {
            oHeader.sReceiverNumber = sNumber;
            oHeader.sReceiverType = sType;
            oHeader.sReceiverVersion = sVersion;
        }
        RNX_DELIVER(OnReceiver(sNumber, sType, sVersion));
        return eRNX_S_OK;
    }

    case eLABEL_ANT_NR_TYPE: {
        std::string sNumber, sType;
        GetField(rsLine, sNumber, 0, 20);
        GetField(rsLine, sType, 20, 20);
        if (bIndexing) {
            oHeader.sAntennaNumber = sNumber;
            oHeader.sAntennaType = sType;
        }
        RNX_DELIVER(OnAntenna(sNumber, sType));
        return eRNX_S_OK;
    }

    case eLABEL_APPROX_POSITION_XYZ:
    case eLABEL_ANTENNA_DELTA_HEN:
    case eLABEL_ANTENNA_DELTA_XYZ:
    case eLABEL_ANTENNA_B_SIGHT_XYZ:
    case eLABEL_ANTENNA_ZERODIR_XYZ:
    case eLABEL_CENTER_OF_MASS_XYZ:
        return InterpretXyz(rsLine, eLabel, ruStatus);

    case eLABEL_ANTENNA_PHASECENTER: {
        RNX_ANTPHASECENTER oCenter;
        oCenter.oOffset.uKind = uMarkerType < eRNX_MARKER_SPACEBORNE ? eRNX_COORD_NEU : eRNX_COORD_XYZ;
        eResult = ParseAntennaPhaseCenter(rsLine, oCenter);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing) {
            oHeader.oAntennaPhaseCenter = oCenter;
            oHeader.mAntennaPhaseCenters[RnxMakeObsKey(oCenter.uSystem, 0, oCenter.oCode)] = oCenter.oOffset;
        }
        RNX_DELIVER(OnAntennaPhaseCenter(oCenter));
        return eRNX_S_OK;
    }

    case eLABEL_ANTENNA_ZERODIR_AZI: {
        double dAzimuth = 0.0;
        eResult = InterpretFirstToken(rsLine, dAzimuth);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing)
            oHeader.dAntennaZeroDirAzimuth = dAzimuth;
        RNX_DELIVER(OnAntennaZeroDirAzimuth(dAzimuth));
        return eRNX_S_OK;
    }

    case eLABEL_SYS_NR_OBS_TYPES:
        return InterpretSysObsTypes(rsLine, pLineReader, ruStatus);

    case eLABEL_SIGNAL_STRENGTH_UNIT: {
        uint32_t uUnit = 0;
        eResult = ParseSignalStrengthUnit(rsLine, uUnit);
        if (eResult != eRNX_S_OK)
            return eResult;
        uSignalStrengthUnit = uUnit;
        if (bIndexing)
            oHeader.uSignalStrengthUnit = uUnit;
        return eRNX_S_OK;
    }

    case eLABEL_INTERVAL: {
        double dValue = 0.0;
        eResult = InterpretFirstToken(rsLine, dValue);
        if (eResult != eRNX_S_OK)
            return eResult;
        dInterval = dValue;
        if (bIndexing)
            oHeader.dInterval = dInterval;
        RNX_DELIVER(OnInterval(dInterval));
        return eRNX_S_OK;
    }

    case eLABEL_TIME_OF_FIRST_OBS:
    case eLABEL_TIME_OF_LAST_OBS:
        return InterpretTimeOfObs(rsLine, eLabel, ruStatus);

    case eLABEL_RCV_CLOCK_OFFS_APPL: {
        bool bApplied = false;
        if (!RnxParseBool(rsLine.substr(0, 7), bApplied))
            return eRNX_W_HEADER_DATA_UNKNOWN;
        uClockOffsetApplied = bApplied ? 1 : 0;
        if (bIndexing)
            oHeader.uRcvClockOffsAppl = uClockOffsetApplied;
        RNX_DELIVER(OnRcvClockOffsAppl(uClockOffsetApplied));
        return eRNX_S_OK;
    }

    case eLABEL_SYS_DCBS_APPLIED:
    case eLABEL_SYS_PCVS_APPLIED: {
        RNX_CORRAPPLIED oCorr;
        eResult = ParseSysCorrApplied(rsLine, oCorr);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (eLabel == eLABEL_SYS_DCBS_APPLIED) {
            if (bIndexing) {
                oHeader.oDcbsApplied = oCorr;
                oHeader.vDcbsApplied.push_back(oCorr);
            }
            RNX_DELIVER(OnDcbsApplied(oCorr));
        } else {
            if (bIndexing) {
                oHeader.oPcvsApplied = oCorr;
                oHeader.vPcvsApplied.push_back(oCorr);
            }
            RNX_DELIVER(OnPcvsApplied(oCorr));
        }
        return eRNX_S_OK;
    }

    case eLABEL_SYS_SCALE_FACTOR:
        CheckLabelSeen(roInfo, eLABEL_SYS_NR_OBS_TYPES);
        return InterpretScaleFactor(rsLine, pLineReader, roInfo);

    case eLABEL_SYS_PHASE_SHIFTS:
    case eLABEL_SYS_PHASE_SHIFT:
        return InterpretPhaseShift(rsLine, pLineReader, ruStatus);

    case eLABEL_GLONASS_SLOT_FRQ_NR:
        return InterpretGlonassSlotFrq(rsLine, pLineReader, ruStatus);

    case eLABEL_GLONASS_COD_PHS_BIS:
        return InterpretGlonassCodPhsBis(rsLine, pLineReader, ruStatus);

    case eLABEL_NR_OF_SATELLITES: {
        const std::string sToken = RnxGetToken(rsLine.substr(0, 60), 0, 0);
        int32_t iValue = 0;
        if (sToken.empty() || !RnxScanInt(sToken, iValue) || iValue < 0)
            return eRNX_W_HEADER_DATA_UNKNOWN;
        const uint8_t uValue = static_cast<uint8_t>(iValue);
        if (bIndexing)
            oHeader.uNrOfSatellites = uValue;
        RNX_DELIVER(OnNrOfSatellites(uValue));
        return eRNX_S_OK;
    }

    case eLABEL_PRN_NR_OF_OBS:
        return InterpretPrnNrOfObs(rsLine, pLineReader, ruStatus);

    case eLABEL_DATA_RECORD:
        return ReadDataRecord(rsLine, ruStatus, roInfo, pLineReader);

    default:
        // Labels of the other file types.
        return eRNX_W_HEADER_LABEL_UNKNOWN;
    }
#undef RNX_DELIVER
}

eRNX_ERROR CRnxReaderObs::InterpretVersionType(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = ParseFormatVersion(rsLine);
    if (oVersionType.fVersion == 0.0f)
        return eRNX_W_DATA_INVALID;
    ParseFileType(rsLine, oVersionType);
    if (oVersionType.uFileType == 0)
        return eRNX_E_HEADER_DATA_MISSING;
    const bool bNoSystemType =
        oVersionType.uFileType == eRNX_FILETYPE_MET || oVersionType.uFileType == eRNX_FILETYPE_AUX;
    if (bNoSystemType != (oVersionType.uSatSystem == 0))
        return eRNX_E_HEADER_DATA_MISSING;
    if (IsIndexing())
        oHeader.oVersionType = oVersionType;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnVersionType(oVersionType);
    }
    const uint32_t uCode = RnxGetVersionCode(oVersionType);
    if (uCode == 0 || uCode > eRNX_VERSION_304)
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    uVersionCode = uCode;
    uSatSystem = oVersionType.uSatSystem;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretLeapSeconds(const std::string& rsLine, uint32_t& ruStatus)
{
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    const eRNX_ERROR eResult = ParseLeapSeconds(rsLine, oLeap);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing())
        oHeader.iLeapSeconds = oLeap.iCurrent;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent()) {
            ruStatus = pOutput->OnLeapSecondsCurrent(oLeap.iCurrent);
            const bool bWeekGiven = oLeap.uWeek != 0xFFFF;
            const bool bDayGiven = oLeap.uDay != 0xFF;
            if (bWeekGiven || bDayGiven) {
                const bool bBds = oLeap.uLineTimeSystem == eRNX_TIME_BDT ||
                                  (oLeap.uLineTimeSystem == 0 && oLeap.uTimeSystem == eRNX_TIME_BDT);
                const bool bDayOk = RnxIsLeapSecondsDayInRange(oLeap.uDay, bBds);
                if (!bWeekGiven || !bDayGiven || oLeap.uWeek < 1 || !bDayOk)
                    return eRNX_W_DATA_INVALID;
                if (oLeap.iFuture < 1 || oLeap.iFuture > 999999)
                    oLeap.iFuture = oLeap.iCurrent;
                ruStatus = eRNX_READ_CONTINUE;
                ruStatus = pOutput->OnLeapSeconds(oLeap);
            }
        }
    }
    RNX_LEAPSECONDS oOwn = RnxLeapSecondsNotGiven();
    oOwn.iCurrent = oLeap.iCurrent;
    oLeapSeconds = oOwn;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretXyz(const std::string& rsLine, eRNX_LABEL eLabel, uint32_t& ruStatus)
{
    const bool bFixed = uMarkerType < eRNX_MARKER_SPACEBORNE;
    const bool bIndexing = IsIndexing();
    const bool bCall = pOutput != nullptr && !IsSilent();
    eRNX_ERROR eResult = eRNX_S_OK;
    switch (eLabel) {
    case eLABEL_APPROX_POSITION_XYZ: {
        RNX_APPROXPOSITION oPosition;
        oPosition.uKind = eRNX_COORD_XYZ;
        eResult = ParseXyz(rsLine, oPosition);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing)
            oHeader.oApproxPosition = oPosition;
        if (pOutput != nullptr)
            ruStatus = bCall ? pOutput->OnApproxPosition(oPosition) : eRNX_READ_CONTINUE;
        return eRNX_S_OK;
    }
    case eLABEL_ANTENNA_DELTA_HEN:
    case eLABEL_ANTENNA_DELTA_XYZ: {
        RNX_ANTENNADELTA oDelta;
        oDelta.uKind = eLabel == eLABEL_ANTENNA_DELTA_HEN ? eRNX_COORD_HEN : eRNX_COORD_DELTA_XYZ;
        eResult = ParseXyz(rsLine, oDelta);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (bIndexing)
            oHeader.oAntennaDelta = oDelta;
        if (pOutput != nullptr)
            ruStatus = bCall ? pOutput->OnAntennaDelta(oDelta) : eRNX_READ_CONTINUE;
        return eRNX_S_OK;
    }
    default: {
        RNX_ANTENNAXYZ oXyz;
        if (eLabel == eLABEL_CENTER_OF_MASS_XYZ)
            oXyz.uKind = bFixed ? eRNX_COORD_NEU : eRNX_COORD_XYZ;
        else
            oXyz.uKind = bFixed ? eRNX_COORD_UNIT_NEU : eRNX_COORD_UNIT_XYZ;
        eResult = ParseXyz(rsLine, oXyz);
        if (eResult != eRNX_S_OK)
            return eResult;
        if (eLabel == eLABEL_ANTENNA_B_SIGHT_XYZ) {
            if (bIndexing)
                oHeader.oAntennaBoresight = oXyz;
            if (pOutput != nullptr)
                ruStatus = bCall ? pOutput->OnAntennaBoresight(oXyz) : eRNX_READ_CONTINUE;
        } else if (eLabel == eLABEL_ANTENNA_ZERODIR_XYZ) {
            if (bIndexing)
                oHeader.oAntennaZeroDirXyz = oXyz;
            if (pOutput != nullptr)
                ruStatus = bCall ? pOutput->OnAntennaZeroDirXyz(oXyz) : eRNX_READ_CONTINUE;
        } else {
            if (bIndexing)
                oHeader.oCenterOfMass = oXyz;
            if (pOutput != nullptr)
                ruStatus = bCall ? pOutput->OnCenterOfMass(oXyz) : eRNX_READ_CONTINUE;
        }
        return eRNX_S_OK;
    }
    }
}

eRNX_ERROR CRnxReaderObs::InterpretTimeOfObs(const std::string& rsLine, eRNX_LABEL eLabel, uint32_t& ruStatus)
{
    RNX_DATETIME oEpochOfLine;
    const eRNX_ERROR eResult = ParseTimeOfObs(rsLine, oEpochOfLine, uSatSystem);
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = eLabel == eLABEL_TIME_OF_FIRST_OBS ? pOutput->OnTimeOfFirstObs(oEpochOfLine)
                                                          : pOutput->OnTimeOfLastObs(oEpochOfLine);
    }
    if (eLabel == eLABEL_TIME_OF_FIRST_OBS) {
        uFileTimeSystem = oEpochOfLine.uTimeSystem;
        // The window is compared field by field, so it must be in the file's time system.
        if (uFileTimeSystem != 0) {
            if (!oFirstEpoch.IsUnset())
                RnxConvertTimeSystem(uFileTimeSystem, oLeapSeconds, oFirstEpoch);
            if (!oLastEpoch.IsUnset())
                RnxConvertTimeSystem(uFileTimeSystem, oLeapSeconds, oLastEpoch);
        }
    }
    return eResult;
}

eRNX_ERROR CRnxReaderObs::InterpretSysObsTypes(const std::string& rsLine, CRnxLineReader* pLineReader,
                                               uint32_t& ruStatus)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_SYSOBSTYPES oTypes;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseSysObsTypes(rsLine, oTypes, uRemaining);
    if (eFirst != eRNX_S_OK)
        return eFirst;
    while (uRemaining != 0) {
        if (pLineReader->ReadLine(sRecordLine) != eRNX_S_OK || sRecordLine.empty())
            break;
        if (ParseSysObsTypesContinuation(sRecordLine, oTypes, uRemaining) != eRNX_S_OK) {
            pLineReader->RestorePosition();
            break;
        }
        if (uRemaining != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }

    const bool bIndexing = IsIndexing();
    for (auto it = vObsTypes.begin(); it != vObsTypes.end(); ++it) {
        if (it->uSystem == oTypes.uSystem) {
            if (bIndexing)
                return eRNX_W_HEADER_DATA_UNKNOWN;
            vObsTypes.erase(it);
            break;
        }
    }
    vObsTypes.push_back(oTypes);
    oColumnPlan.Clear();
    if (bIndexing)
        oHeader.vObsTypes.push_back(oTypes);
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnSysObsTypes(oTypes);
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretScaleFactor(const std::string& rsLine, CRnxLineReader* pLineReader,
                                               RNX_ERRORINFO& /*roInfo*/)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    uint16_t uFactor = 0;
    RNX_SCALEFACTOR oScale;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseSysScaleFactor(rsLine, uFactor, oScale, uRemaining, vObsTypes);
    while (uRemaining != 0) {
        if (pLineReader->ReadLine(sRecordLine) != eRNX_S_OK || sRecordLine.empty())
            break;
        if (ParseSysScaleFactorContinuation(sRecordLine, uFactor, oScale, uRemaining, vObsTypes) != eRNX_S_OK) {
            pLineReader->RestorePosition();
            break;
        }
        if (uRemaining != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }

    oColumnPlan.Clear();
    // A refused factor would divide the values by something the file never said.
    if (uFactor == 1 || uFactor == 10 || uFactor == 100 || uFactor == 1000) {
        std::vector<RNX_OBSCODE> vCodes = oScale.vCodes;
        if (vCodes.empty())
            vCodes = GetObsTypesOfSystem(vObsTypes, oScale);
        for (const RNX_OBSCODE& roCode : vCodes) {
            if (!mScaleFactors.emplace(RnxMakeObsKey(oScale.uSystem, 0, roCode), uFactor).second)
                return eRNX_W_HEADER_DATA_UNKNOWN;
        }
    }
    return eFirst;
}

eRNX_ERROR CRnxReaderObs::InterpretPhaseShift(const std::string& rsLine, CRnxLineReader* pLineReader,
                                              uint32_t& ruStatus)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    double dCorrection = kNaN;
    RNX_PHASESHIFT oShift;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseSysPhaseShift(rsLine, dCorrection, oShift, uRemaining);
    if (eFirst != eRNX_S_OK && oShift.vSatellites.empty())
        return eFirst;
    eRNX_ERROR eResult = eFirst;
    const bool bContinuationExpected = uRemaining != 0;
    while (uRemaining != 0) {
        if (pLineReader->ReadLine(sRecordLine) != eRNX_S_OK || sRecordLine.empty())
            break;
        const eRNX_ERROR eNext = ParseSysPhaseShiftContinuation(sRecordLine, dCorrection, oShift, uRemaining);
        if (eNext == eRNX_W_DATA_PRN_INVALID) {
            if (eResult == eRNX_S_OK)
                eResult = eNext;
        } else if (eNext != eRNX_S_OK) {
            pLineReader->RestorePosition();
            eResult = eNext;
            break;
        }
        if (uRemaining != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }

    oColumnPlan.Clear();
    if (oShift.oCode.uType != 0 && oShift.oCode.uBand != 0)
        uPhaseShiftsPresent = 1;
    if (oShift.uSystem == 0 && !bContinuationExpected)
        return eFirst;
    if (oShift.uSystem != 0 && oShift.oCode.uType != 0 && oShift.oCode.uBand != 0) {
        RNX_OBSKEY oKey = RnxMakeObsKey(oShift.uSystem, 0, oShift.oCode);
        if (!oShift.vSatellites.empty()) {
            for (uint8_t uSatellite : oShift.vSatellites) {
                oKey.uSatellite = uSatellite;
                if (!mPhaseShifts.emplace(oKey, dCorrection).second)
                    return eRNX_W_HEADER_DATA_UNKNOWN;
            }
        } else {
            const RnxSatelliteRange oRange = RnxGetSatelliteRange(oShift.uSystem);
            for (int32_t i = oRange.iFirst; i <= oRange.iLast; ++i) {
                oKey.uSatellite = static_cast<uint8_t>(i);
                mPhaseShifts[oKey] = dCorrection;
            }
        }
    }
    if (IsIndexing())
        oHeader.uPhaseShiftsPresent = uPhaseShiftsPresent;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnPhaseShift(oShift, dCorrection);
    }
    return eResult;
}

eRNX_ERROR CRnxReaderObs::InterpretGlonassSlotFrq(const std::string& rsLine, CRnxLineReader* pLineReader,
                                                  uint32_t& ruStatus)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    std::vector<RNX_GLOSLOTFRQ> vEntries;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseGlonassSlotFrq(rsLine, vEntries, uRemaining);
    if (eFirst != eRNX_S_OK)
        return eFirst;
    while (uRemaining != 0) {
        if (pLineReader->ReadLine(sRecordLine) != eRNX_S_OK || sRecordLine.empty())
            break;
        if (ParseGlonassSlotFrqContinuation(sRecordLine, vEntries, uRemaining) != eRNX_S_OK) {
            pLineReader->RestorePosition();
            break;
        }
        if (uRemaining != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }
    if (pFacadeTable != nullptr) {
        for (const RNX_GLOSLOTFRQ& roEntry : vEntries)
            if (roEntry.uSlot >= 1 && roEntry.uSlot <= 24)
                pFacadeTable->aiGloFrequencyNumbers[roEntry.uSlot - 1] = roEntry.iFrequencyNumber;
        pFacadeTable->uFilled = 1;
        pFreqManager = pFacadeTable;
    }
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnGlonassSlotFrq(vEntries);
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretGlonassCodPhsBis(const std::string& rsLine, CRnxLineReader* pLineReader,
                                                    uint32_t& ruStatus)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_GLOCODPHSBIS oBiases;
    oBiases.dC1C = oBiases.dC1P = oBiases.dC2C = oBiases.dC2P = kNaN;
    const eRNX_ERROR eResult = ParseGlonassCodPhsBis(rsLine, oBiases);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnGlonassCodPhsBis(oBiases);
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::InterpretPrnNrOfObs(const std::string& rsLine, CRnxLineReader* pLineReader,
                                              uint32_t& ruStatus)
{
    if (pLineReader == nullptr || !pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_PRNOBSCOUNT oCount;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParsePrnNrOfObs(rsLine, oCount, uRemaining, vObsTypes);
    if (eFirst != eRNX_S_OK)
        return eFirst;
    while (uRemaining != 0) {
        if (pLineReader->ReadLine(sRecordLine) != eRNX_S_OK || sRecordLine.empty())
            break;
        if (ParsePrnNrOfObsContinuation(sRecordLine, oCount, uRemaining, vObsTypes) != eRNX_S_OK) {
            pLineReader->RestorePosition();
            break;
        }
        if (uRemaining != 0 && !pLineReader->SavePosition())
            return eRNX_E_FILE_READ_ERROR;
    }
    if (IsIndexing())
        oHeader.vObsCounts.push_back(oCount);
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent())
            ruStatus = pOutput->OnPrnNrOfObs(oCount);
    }
    return eRNX_S_OK;
}

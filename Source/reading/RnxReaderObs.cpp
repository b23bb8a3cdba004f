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

// Start value for phase corrections and GLONASS biases, so that one the parser does not set cannot
// pass for a real 0.0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Columns of a type list whose code did not read (held as the zero code).
size_t CountUnreadableCodes(const RNX_SYSOBSTYPES& roTypes)
{
    // Counts over the whole list, not one line. ReadSysObsTypes compares the totals before and
    // after a line to learn whether that line added an unreadable code.
    size_t uCount = 0;
    for (const RNX_OBSCODE& roCode : roTypes.vCodes) {
        if (roCode == RNX_OBSCODE())
            ++uCount;
    }
    return uCount;
}

} // namespace

// pTable may be null; ReadGlonassSlotFrq then delivers its entries without storing them. The
// reader keeps the pointer and does not delete the table, so the table must outlive the reader's
// use of it.
CRnxReaderObs::CRnxReaderObs(CRnxFreqManager* pTable)
    : CRnxReaderOf(eRNX_FILETYPE_OBS, eRNX_VERSION_BELOW_200), pFacadeTable(pTable)
{
}

CRnxReaderObs::~CRnxReaderObs() = default;

// Decides whether the header handlers also store their values in oHeader. Delivery to the host
// does not depend on it.
bool CRnxReaderObs::IsIndexing() const
{
    return (uOptions & eRNX_RO_DOM) != 0 && uNotIndexing == 0;
}

void CRnxReaderObs::StartSource()
{
    // Sets the flag but does not clear it: with eRNX_RO_DOM on, a value that is already there
    // stands.
    if ((uOptions & eRNX_RO_DOM) == 0)
        uNotIndexing = 1;
    oDataLocation = RNX_DATALOCATION();
    // Emptied together with the data location, so that no entry of an earlier source is found
    // while the new one is read.
    mStationIndex.clear();
}

// For handlers that depend on a label which should have come earlier. The warning appears at the
// point where the label was needed, and reading goes on.
void CRnxReaderObs::CheckLabelSeen(RNX_ERRORINFO& roInfo, eRNX_LABEL eLabel)
{
    if (IsLabelSeen(eLabel))
        return;
    ReportForLabel(roInfo, eLabel, eRNX_W_HEADER_DATA_MISSING);
    // Marking the label as seen keeps the same warning from being given again by the next line
    // that needs it.
    MarkLabelSeen(eLabel);
}

// Runs through the labels once the header is complete, and settles what depends on the whole
// header: the file's time system and the time window expressed in it.
void CRnxReaderObs::CheckHeader(uint32_t& ruStatus, RNX_ERRORINFO& roInfo)
{
    // The stop is decided after the last mandatory label has been checked, so the host hears of
    // every missing one and not just the first.
    bool bMandatoryMissing = false;
    auto mandatory = [&](eRNX_LABEL eLabel) {
        if (!IsLabelSeen(eLabel)) {
            ReportForLabel(roInfo, eLabel, eRNX_E_HEADER_DATA_MISSING);
            bMandatoryMissing = true;
        }
    };
    auto optional = [&](eRNX_LABEL eLabel) {
        if (!IsLabelSeen(eLabel))
            ReportForLabel(roInfo, eLabel, eRNX_W_HEADER_DATA_MISSING);
    };

    mandatory(eLABEL_RINEX_VERSION_TYPE);
    mandatory(eLABEL_MARKER_NAME);
    // Fixed markers must give a position. Marker types from eRNX_MARKER_SPACEBORNE on may leave it
    // out, so the check depends on what ReadMarkerType stored.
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

    // Without TIME OF FIRST OBS a single-system file's epochs are in its system's own time.
    if (uFileTimeSystem == eRNX_TIME_NONE && !IsLabelSeen(eLABEL_TIME_OF_FIRST_OBS))
        uFileTimeSystem = RnxGetSystemTimeSystem(uSatSystem);
    // The window is compared field by field, so it must be in the file's time system; the header is
    // complete now, LEAP SECONDS included whatever its place.
    if (uFileTimeSystem != eRNX_TIME_NONE) {
        // Needs uFileTimeSystem and oLeapSeconds in their final state, which is why it stands
        // after the fallback above. An unset bound means no limit on that side and must stay
        // unset.
        if (!oFirstEpoch.IsUnset())
            RnxConvertTimeSystem(uFileTimeSystem, oLeapSeconds, oFirstEpoch);
        if (!oLastEpoch.IsUnset())
            RnxConvertTimeSystem(uFileTimeSystem, oLeapSeconds, oLastEpoch);
    }

    // These labels are expected from 3.02 on; an older file without them gets no warning.
    if (uVersionCode >= eRNX_VERSION_302) {
        for (const RNX_SYSOBSTYPES& roTypes : vObsTypes) {
            // The GLONASS labels matter if the file holds GLONASS observations at all. An empty
            // type list does not count, and the search ends at the first match so that the labels
            // are not reported twice.
            if (roTypes.uSystem == eRNX_SYS_GLONASS && !roTypes.vCodes.empty()) {
                optional(eLABEL_GLONASS_COD_PHS_BIS);
                optional(eLABEL_GLONASS_SLOT_FRQ_NR);
                break;
            }
        }
        // Files use both spellings of the label.
        if (!IsLabelSeen(eLABEL_SYS_PHASE_SHIFT) && !IsLabelSeen(eLABEL_SYS_PHASE_SHIFTS))
            ReportForLabel(roInfo, eLABEL_SYS_PHASE_SHIFT, eRNX_W_HEADER_DATA_MISSING);
    }
}

// Sends a line to the handler of its label. Handlers return an error code for the line and write
// the host's answer to ruStatus; what they store, such as marker type, observation types and scale
// factors, is used by handlers of later lines, so the order of lines in the file matters.
eRNX_ERROR CRnxReaderObs::InterpretLabel(const std::string& rsLine, eRNX_LABEL eLabel, CRnxLineReader* pLineReader,
                                         RNX_ERRORINFO& roInfo, uint32_t& ruStatus)
{
    using R = CRnxReaderObs;
    // Built on the first call and then shared by all observation readers. Where several labels
    // lead to one handler, the handler looks at eLabel again to tell them apart.
    static const CRnxLabelRouter<R> oRouter({
        {eLABEL_RINEX_VERSION_TYPE, &R::ReadVersionType},
        {eLABEL_PGM_RUN_BY_DATE, &R::ReadProgram},
        {eLABEL_COMMENT, &R::ReadComment},
        {eLABEL_MARKER_NAME, &R::ReadMarkerName},
        {eLABEL_MARKER_NUMBER, &R::ReadMarkerNumber},
        {eLABEL_LEAP_SECONDS, &R::ReadLeapSeconds},
        {eLABEL_END_OF_HEADER, &R::ReadNothing},
        {eLABEL_MARKER_TYPE, &R::ReadMarkerType},
        {eLABEL_OBSERVER_AGENCY, &R::ReadObserverAgency},
        {eLABEL_REC_NR_TYPE_VERS, &R::ReadReceiver},
        {eLABEL_ANT_NR_TYPE, &R::ReadAntenna},
        {eLABEL_APPROX_POSITION_XYZ, &R::ReadApproxPosition},
        {eLABEL_ANTENNA_DELTA_HEN, &R::ReadAntennaDelta},
        {eLABEL_ANTENNA_DELTA_XYZ, &R::ReadAntennaDelta},
        {eLABEL_ANTENNA_B_SIGHT_XYZ, &R::ReadAntennaXyz},
        {eLABEL_ANTENNA_ZERODIR_XYZ, &R::ReadAntennaXyz},
        {eLABEL_CENTER_OF_MASS_XYZ, &R::ReadAntennaXyz},
        {eLABEL_ANTENNA_PHASECENTER, &R::ReadPhaseCenter},
        {eLABEL_ANTENNA_ZERODIR_AZI, &R::ReadZeroDirAzimuth},
        {eLABEL_SYS_NR_OBS_TYPES, &R::ReadSysObsTypes},
        {eLABEL_SIGNAL_STRENGTH_UNIT, &R::ReadSignalStrengthUnit},
        {eLABEL_INTERVAL, &R::ReadInterval},
        {eLABEL_TIME_OF_FIRST_OBS, &R::ReadTimeOfObs},
        {eLABEL_TIME_OF_LAST_OBS, &R::ReadTimeOfObs},
        {eLABEL_RCV_CLOCK_OFFS_APPL, &R::ReadClockOffsetApplied},
        {eLABEL_SYS_DCBS_APPLIED, &R::ReadCorrectionsApplied},
        {eLABEL_SYS_PCVS_APPLIED, &R::ReadCorrectionsApplied},
        {eLABEL_SYS_SCALE_FACTOR, &R::ReadScaleFactor},
        {eLABEL_SYS_PHASE_SHIFTS, &R::ReadPhaseShift},
        {eLABEL_SYS_PHASE_SHIFT, &R::ReadPhaseShift},
        {eLABEL_GLONASS_SLOT_FRQ_NR, &R::ReadGlonassSlotFrq},
        {eLABEL_GLONASS_COD_PHS_BIS, &R::ReadGlonassCodPhsBis},
        {eLABEL_NR_OF_SATELLITES, &R::ReadNrOfSatellites},
        {eLABEL_PRN_NR_OF_OBS, &R::ReadPrnNrOfObs},
        {eLABEL_DATA_RECORD, &R::ReadDataLine},
    });
    return oRouter.Route(*this, {rsLine, eLabel, pLineReader, roInfo, ruStatus});
}

eRNX_ERROR CRnxReaderObs::ReadDataLine(const LabelLine& roLine)
{
    return ReadDataRecord(roLine.rsLine, roLine.ruStatus, roLine.roInfo, roLine.pLineReader);
}

// Parses the line, informs the host and keeps the current count for time conversions. CheckHeader
// uses that count for the window.
eRNX_ERROR CRnxReaderObs::ReadLeapSeconds(const LabelLine& roLine)
{
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    const eRNX_ERROR eResult = ParseLeapSeconds(roLine.rsLine, oLeap);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The header record takes the current count alone; week, day and future count reach the host
    // through the callback.
    if (IsIndexing())
        oHeader.iLeapSeconds = oLeap.iCurrent;
    uint32_t& ruStatus = roLine.ruStatus;
    if (pOutput != nullptr) {
        ruStatus = eRNX_READ_CONTINUE;
        if (!IsSilent()) {
            ruStatus = pOutput->OnLeapSecondsCurrent(oLeap.iCurrent);
            // 0xFFFF and 0xFF mark a week and a day that the line did not give.
            const bool bWeekGiven = oLeap.uWeek != 0xFFFF;
            const bool bDayGiven = oLeap.uDay != 0xFF;
            if (bWeekGiven || bDayGiven) {
                const bool bDayOk = RnxIsLeapSecondsDayInRange(oLeap.uDay, RnxIsLeapSecondsWeekOfBdt(oLeap));
                // Week and day belong together: one without the other, week 0, or a day outside
                // the range of its time system makes the line invalid. The current count has been
                // delivered by then, but the return comes before oLeapSeconds is set.
                if (!bWeekGiven || !bDayGiven || oLeap.uWeek < 1 || !bDayOk)
                    return eRNX_W_DATA_INVALID;
                // An unusable future count is taken as no change: current 18 with future 0 is
                // delivered as 18 for both.
                if (oLeap.iFuture < 1 || oLeap.iFuture > 999999)
                    oLeap.iFuture = oLeap.iCurrent;
                // A pause or stop answered to the current count stands.
                const uint32_t uAnswer = pOutput->OnLeapSeconds(oLeap);
                if (ruStatus == eRNX_READ_CONTINUE)
                    ruStatus = uAnswer;
            }
        }
    }
    // A fresh record, so that week, day and future count do not enter the reader's own
    // conversions.
    RNX_LEAPSECONDS oOwn = RnxLeapSecondsNotGiven();
    oOwn.iCurrent = oLeap.iCurrent;
    oLeapSeconds = oOwn;
    return eRNX_S_OK;
}

// The stored type decides how later antenna lines are understood, as north/east/up or as XYZ, and
// whether CheckHeader asks for a position. MARKER TYPE therefore has to come before the antenna
// lines to have an effect on them.
eRNX_ERROR CRnxReaderObs::ReadMarkerType(const LabelLine& roLine)
{
    uint32_t uType = 0;
    std::string sText;
    const eRNX_ERROR eResult = ParseMarkerType(roLine.rsLine, uType, sText);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing()) {
        oHeader.uMarkerType = uType;
        oHeader.sMarkerTypeText = sText;
    }
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnMarkerType, uType);
    uMarkerType = uType;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadObserverAgency(const LabelLine& roLine)
{
    std::string sObserver, sAgency;
    GetField(roLine.rsLine, sObserver, 0, 20);
    // The agency field is 40 columns wide and ends at column 60, where the label begins.
    GetField(roLine.rsLine, sAgency, 20, 40);
    if (IsIndexing()) {
        oHeader.sObserver = sObserver;
        oHeader.sAgency = sAgency;
    }
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnObserverAgency, sObserver, sAgency);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadReceiver(const LabelLine& roLine)
{
    std::string sNumber, sType, sVersion;
    // Three fields of 20 columns fill the 60 data columns. They are taken by position and not by
    // blanks, since a receiver type may contain blanks itself.
    GetField(roLine.rsLine, sNumber, 0, 20);
    GetField(roLine.rsLine, sType, 20, 20);
    GetField(roLine.rsLine, sVersion, 40, 20);
    if (IsIndexing()) {
        oHeader.sReceiverNumber = sNumber;
        oHeader.sReceiverType = sType;
        oHeader.sReceiverVersion = sVersion;
    }
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnReceiver, sNumber, sType, sVersion);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadAntenna(const LabelLine& roLine)
{
    std::string sNumber, sType;
    GetField(roLine.rsLine, sNumber, 0, 20);
    GetField(roLine.rsLine, sType, 20, 20);
    if (IsIndexing()) {
        oHeader.sAntennaNumber = sNumber;
        oHeader.sAntennaType = sType;
    }
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntenna, sNumber, sType);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadApproxPosition(const LabelLine& roLine)
{
    RNX_APPROXPOSITION oPosition;
    // The kind is set before parsing, because it comes from the label and not from the numbers in
    // the line.
    oPosition.uKind = eRNX_COORD_XYZ;
    const eRNX_ERROR eResult = ParseXyz(roLine.rsLine, oPosition);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing())
        oHeader.oApproxPosition = oPosition;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnApproxPosition, oPosition);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadAntennaDelta(const LabelLine& roLine)
{
    RNX_ANTENNADELTA oDelta;
    // Both delta labels lead here. They share one field in oHeader, so if a file gives both, the
    // later line replaces the earlier one and uKind tells which it was.
    oDelta.uKind = roLine.eLabel == eLABEL_ANTENNA_DELTA_HEN ? eRNX_COORD_HEN : eRNX_COORD_DELTA_XYZ;
    const eRNX_ERROR eResult = ParseXyz(roLine.rsLine, oDelta);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing())
        oHeader.oAntennaDelta = oDelta;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntennaDelta, oDelta);
    return eRNX_S_OK;
}

// ANTENNA: B.SIGHT XYZ, ANTENNA: ZERODIR XYZ and CENTER OF MASS: XYZ; fixed markers give north/east/up.
eRNX_ERROR CRnxReaderObs::ReadAntennaXyz(const LabelLine& roLine)
{
    // Taken from the marker type known at this moment; a MARKER TYPE line further down does not
    // change vectors already read.
    const bool bFixed = uMarkerType < eRNX_MARKER_SPACEBORNE;
    RNX_ANTENNAXYZ oXyz;
    if (roLine.eLabel == eLABEL_CENTER_OF_MASS_XYZ)
        oXyz.uKind = bFixed ? eRNX_COORD_NEU : eRNX_COORD_XYZ;
    else
        oXyz.uKind = bFixed ? eRNX_COORD_UNIT_NEU : eRNX_COORD_UNIT_XYZ;
    const eRNX_ERROR eResult = ParseXyz(roLine.rsLine, oXyz);
    if (eResult != eRNX_S_OK)
        return eResult;
    const bool bIndexing = IsIndexing();
    if (roLine.eLabel == eLABEL_ANTENNA_B_SIGHT_XYZ) {
        if (bIndexing)
            oHeader.oAntennaBoresight = oXyz;
        Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntennaBoresight, oXyz);
    } else if (roLine.eLabel == eLABEL_ANTENNA_ZERODIR_XYZ) {
        if (bIndexing)
            oHeader.oAntennaZeroDirXyz = oXyz;
        Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntennaZeroDirXyz, oXyz);
    } else {
        if (bIndexing)
            oHeader.oCenterOfMass = oXyz;
        Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnCenterOfMass, oXyz);
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadPhaseCenter(const LabelLine& roLine)
{
    RNX_ANTPHASECENTER oCenter;
    // The offset follows the same rule as the other antenna vectors: north/east/up for a fixed
    // marker, XYZ otherwise.
    oCenter.oOffset.uKind = uMarkerType < eRNX_MARKER_SPACEBORNE ? eRNX_COORD_NEU : eRNX_COORD_XYZ;
    const eRNX_ERROR eResult = ParseAntennaPhaseCenter(roLine.rsLine, oCenter);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing()) {
        // oAntennaPhaseCenter holds the last line read, the map one offset per system and code.
        // Satellite 0 in the key stands for the whole system, and a repeated code overwrites its
        // earlier offset.
        oHeader.oAntennaPhaseCenter = oCenter;
        oHeader.mAntennaPhaseCenters[RnxMakeObsKey(oCenter.uSystem, 0, oCenter.oCode)] = oCenter.oOffset;
    }
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntennaPhaseCenter, oCenter);
    return eRNX_S_OK;
}

// First blank-delimited token of the data columns; the label text never counts as a value.
eRNX_ERROR CRnxReaderObs::ParseFirstToken(const std::string& rsLine, double& rdValue) const
{
    std::string sToken = RnxGetToken(rsLine.substr(0, 60), 0, 0);
    // Without this test a blank line would be read as the number 0.
    if (sToken.empty())
        return eRNX_W_HEADER_DATA_UNKNOWN;
    // RnxAtof gets the exponent with E: 3.0D+01 becomes 3.0E+01 and gives 30.
    RnxExponentDToE(sToken);
    rdValue = RnxAtof(sToken);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadZeroDirAzimuth(const LabelLine& roLine)
{
    double dAzimuth = 0.0;
    const eRNX_ERROR eResult = ParseFirstToken(roLine.rsLine, dAzimuth);
    if (eResult != eRNX_S_OK)
        return eResult;
    if (IsIndexing())
        oHeader.dAntennaZeroDirAzimuth = dAzimuth;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnAntennaZeroDirAzimuth, dAzimuth);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadSignalStrengthUnit(const LabelLine& roLine)
{
    uint32_t uUnit = 0;
    const eRNX_ERROR eResult = ParseSignalStrengthUnit(roLine.rsLine, uUnit);
    if (eResult != eRNX_S_OK)
        return eResult;
    // Kept in the reader whether or not a header is collected. This label has no callback, so a
    // host that is not collecting gets no call from here.
    uSignalStrengthUnit = uUnit;
    if (IsIndexing())
        oHeader.uSignalStrengthUnit = uUnit;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadInterval(const LabelLine& roLine)
{
    double dValue = 0.0;
    const eRNX_ERROR eResult = ParseFirstToken(roLine.rsLine, dValue);
    if (eResult != eRNX_S_OK)
        return eResult;
    // Stored after the parse has succeeded, so a blank INTERVAL line leaves the earlier value in
    // place.
    dInterval = dValue;
    if (IsIndexing())
        oHeader.dInterval = dInterval;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnInterval, dInterval);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadClockOffsetApplied(const LabelLine& roLine)
{
    bool bApplied = false;
    // Starting at column 0, substr also accepts a line shorter than seven characters, so no length
    // test is needed.
    if (!RnxParseBool(roLine.rsLine.substr(0, 7), bApplied))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    uClockOffsetApplied = bApplied ? 1 : 0;
    if (IsIndexing())
        oHeader.uRcvClockOffsAppl = uClockOffsetApplied;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnRcvClockOffsAppl, uClockOffsetApplied);
    return eRNX_S_OK;
}

// SYS / DCBS APPLIED and SYS / PCVS APPLIED.
eRNX_ERROR CRnxReaderObs::ReadCorrectionsApplied(const LabelLine& roLine)
{
    RNX_CORRAPPLIED oCorr;
    const eRNX_ERROR eResult = ParseSysCorrApplied(roLine.rsLine, oCorr);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The two labels have the same layout and differ in their target, so one flag selects header
    // fields and callback together.
    const bool bDcbs = roLine.eLabel == eLABEL_SYS_DCBS_APPLIED;
    // The single record keeps the last line, the list keeps every line, because the label may be
    // repeated for several systems.
    if (IsIndexing()) {
        (bDcbs ? oHeader.oDcbsApplied : oHeader.oPcvsApplied) = oCorr;
        (bDcbs ? oHeader.vDcbsApplied : oHeader.vPcvsApplied).push_back(oCorr);
    }
    Deliver(pOutput, roLine.ruStatus, bDcbs ? &IRnxReaderOutputObs::OnDcbsApplied : &IRnxReaderOutputObs::OnPcvsApplied,
            oCorr);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadNrOfSatellites(const LabelLine& roLine)
{
    const std::string sToken = RnxGetToken(roLine.rsLine.substr(0, 60), 0, 0);
    int32_t iValue = 0;
    // Takes the first token within the data columns; a blank field, text and a negative number are
    // refused before the conversion to an unsigned type.
    if (sToken.empty() || !RnxScanInt(sToken, iValue) || iValue < 0)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const uint8_t uValue = static_cast<uint8_t>(iValue);
    if (IsIndexing())
        oHeader.uNrOfSatellites = uValue;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnNrOfSatellites, uValue);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadTimeOfObs(const LabelLine& roLine)
{
    RNX_DATETIME oEpochOfLine;
    // The system of the file is passed along for lines that name no time system of their own.
    const eRNX_ERROR eResult = ParseTimeOfObs(roLine.rsLine, oEpochOfLine, uSatSystem);
    const bool bFirst = roLine.eLabel == eLABEL_TIME_OF_FIRST_OBS;
    Deliver(pOutput, roLine.ruStatus, bFirst ? &IRnxReaderOutputObs::OnTimeOfFirstObs : &IRnxReaderOutputObs::OnTimeOfLastObs,
            oEpochOfLine);
    // Just the first epoch sets the file's time system. CheckHeader converts the time window to it
    // and falls back to the system's own time if this label is absent.
    if (bFirst)
        uFileTimeSystem = oEpochOfLine.uTimeSystem;
    return eResult;
}

// Reads the type list of one system, which can run over several lines, and makes it the base for
// scale factors, observation counts and the reading of data records. The list is changed after the
// continuation lines have been read, so a read error leaves vObsTypes as it was.
eRNX_ERROR CRnxReaderObs::ReadSysObsTypes(const LabelLine& roLine)
{
    // Continuation lines are taken straight from the source, so the place behind the label line is
    // saved first. The same step opens the other handlers that read lists.
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_SYSOBSTYPES oTypes;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseSysObsTypes(roLine.rsLine, oTypes, uRemaining);
    if (eFirst != eRNX_S_OK)
        return eFirst;
    // Lines that hold a code which does not read: its column stays, and each such line is reported.
    std::vector<uint32_t> vUnreadableLines;
    // Baseline for the continuation lines. With one unreadable code in the first line the total is
    // 1; a next line that raises it to 3 is noted once, and one that leaves it at 3 is not noted.
    size_t uUnreadable = CountUnreadableCodes(oTypes);
    if (uUnreadable != 0)
        vUnreadableLines.push_back(roLine.roInfo.uLineNumber);
    // Only a read error gives up the list here. A refused continuation line does not, and the
    // codes gathered so far are used.
    if (ReadListLines(*roLine.pLineReader, uRemaining, roLine.roInfo, [&](const std::string& rsNext) {
            const eRNX_ERROR eNext = ParseSysObsTypesContinuation(rsNext, oTypes, uRemaining);
            const size_t uNow = CountUnreadableCodes(oTypes);
            if (eNext == eRNX_S_OK && uNow != uUnreadable)
                vUnreadableLines.push_back(roLine.pLineReader->uLineNumber);
            // Updated after refused lines too, so that their codes are not charged to the line
            // that follows.
            uUnreadable = uNow;
            return eNext;
        }) == eRNX_E_FILE_READ_ERROR)
        return eRNX_E_FILE_READ_ERROR;

    const bool bIndexing = IsIndexing();
    for (auto it = vObsTypes.begin(); it != vObsTypes.end(); ++it) {
        if (it->uSystem == oTypes.uSystem) {
            // While collecting, a second list for the same system is refused and the first stays.
            // Otherwise the new list replaces the old one, so vObsTypes has at most one entry per
            // system.
            if (bIndexing)
                return eRNX_W_HEADER_DATA_UNKNOWN;
            // erase invalidates the iterator, so the loop has to end right after it.
            vObsTypes.erase(it);
            break;
        }
    }
    // The reports below borrow roInfo to point at the continuation lines; the number of the label
    // line is put back afterwards for the caller.
    const uint32_t uLabelLine = roLine.roInfo.uLineNumber;
    for (const uint32_t uLine : vUnreadableLines) {
        roLine.roInfo.uLineNumber = uLine;
        ReportMessage(roLine.roInfo, eRNX_W_HEADER_DATA_UNKNOWN);
    }
    roLine.roInfo.uLineNumber = uLabelLine;
    vObsTypes.push_back(oTypes);
    // The plan depends on the type lists, scale factors and phase shifts. The three handlers that
    // change these clear it, so that data records are not read with an outdated one.
    oColumnPlan.Clear();
    if (bIndexing)
        oHeader.vObsTypes.push_back(oTypes);
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnSysObsTypes, oTypes);
    return eRNX_S_OK;
}

// Stores the factor under system and code, with satellite 0 for the whole system. It needs the
// type lists to know which codes a line without codes refers to, so SYS / # / OBS TYPES has to
// come first.
eRNX_ERROR CRnxReaderObs::ReadScaleFactor(const LabelLine& roLine)
{
    CheckLabelSeen(roLine.roInfo, eLABEL_SYS_NR_OBS_TYPES);
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    uint16_t uFactor = 0;
    RNX_SCALEFACTOR oScale;
    uint8_t uRemaining = 0;
    // The result is kept and returned at the end: even after a refused first line the continuation
    // lines are read, so that they are not left for the line loop.
    const eRNX_ERROR eFirst = ParseSysScaleFactor(roLine.rsLine, uFactor, oScale, uRemaining, vObsTypes);
    if (ReadListLines(*roLine.pLineReader, uRemaining, roLine.roInfo, [&](const std::string& rsNext) {
            return ParseSysScaleFactorContinuation(rsNext, uFactor, oScale, uRemaining, vObsTypes);
        }) == eRNX_E_FILE_READ_ERROR)
        return eRNX_E_FILE_READ_ERROR;

    oColumnPlan.Clear();
    // A refused factor would divide the values by something the file never said.
    if (uFactor == 1 || uFactor == 10 || uFactor == 100 || uFactor == 1000) {
        // Codes listed and all refused scale nothing.
        std::vector<RNX_OBSCODE> vCodes = oScale.vCodes;
        // A line that lists no codes applies to all types of its system. If codes were listed but
        // none could be read, the list stays empty and nothing is scaled.
        if (vCodes.empty() && !ListsScaleFactorCodes(roLine.rsLine))
            vCodes = GetObsTypesOfSystem(vObsTypes, oScale);
        for (const RNX_OBSCODE& roCode : vCodes) {
            // A column whose code did not read delivers nothing to scale, however often it occurs.
            if (roCode == RNX_OBSCODE())
                continue;
            // emplace does not overwrite, so the factor given first stands and a second one for
            // the same code is reported as a bad header line.
            if (!mScaleFactors.emplace(RnxMakeObsKey(oScale.uSystem, 0, roCode), uFactor).second)
                return eRNX_W_HEADER_DATA_UNKNOWN;
        }
    }
    return eFirst;
}

// Reads the correction for one signal, either for listed satellites or for a whole system, and
// stores it per satellite.
eRNX_ERROR CRnxReaderObs::ReadPhaseShift(const LabelLine& roLine)
{
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    double dCorrection = kNaN;
    RNX_PHASESHIFT oShift;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseSysPhaseShift(roLine.rsLine, dCorrection, oShift, uRemaining);
    // With at least one valid satellite the line is still useful: it is processed further and the
    // error returned at the end.
    if (eFirst != eRNX_S_OK && oShift.vSatellites.empty())
        return eFirst;
    eRNX_ERROR eResult = eFirst;
    // Noted now, because reading the continuation lines counts uRemaining down.
    const bool bContinuationExpected = uRemaining != 0;
    const eRNX_ERROR eList = ReadListLines(*roLine.pLineReader, uRemaining, roLine.roInfo, [&](const std::string& rsNext) {
        return ParseSysPhaseShiftContinuation(rsNext, dCorrection, oShift, uRemaining);
    });
    if (eList == eRNX_E_FILE_READ_ERROR)
        return eList;
    // A refused line decides the result; a refused satellite only when nothing else was wrong.
    if (eList != eRNX_W_DATA_PRN_INVALID ? eList != eRNX_S_OK : eResult == eRNX_S_OK)
        eResult = eList;

    oColumnPlan.Clear();
    // A type and a band of zero mean that no particular signal was named. Such a line stores no
    // shift and does not set the flag.
    if (oShift.oCode.uType != 0 && oShift.oCode.uBand != 0)
        uPhaseShiftsPresent = 1;
    // A line without a system and without further lines carries no correction, so there is nothing
    // to store or deliver.
    if (oShift.uSystem == 0 && !bContinuationExpected)
        return eFirst;
    if (oShift.uSystem != 0 && oShift.oCode.uType != 0 && oShift.oCode.uBand != 0) {
        RNX_OBSKEY oKey = RnxMakeObsKey(oShift.uSystem, 0, oShift.oCode);
        if (!oShift.vSatellites.empty()) {
            for (uint8_t uSatellite : oShift.vSatellites) {
                oKey.uSatellite = uSatellite;
                // A satellite listed again for the same signal keeps its first correction, and the
                // line is reported.
                if (!mPhaseShifts.emplace(oKey, dCorrection).second)
                    return eRNX_W_HEADER_DATA_UNKNOWN;
            }
        } else {
            // Without a satellite list the shift holds for the whole system, so it is written out
            // for each satellite number, the last one included. A lookup then needs no second
            // search for a system-wide entry.
            const RnxSatelliteRange oRange = RnxGetSatelliteRange(oShift.uSystem);
            // The counter is wider than the satellite number, so a range that ended at 255 would
            // still finish.
            for (int32_t i = oRange.iFirst; i <= oRange.iLast; ++i) {
                oKey.uSatellite = static_cast<uint8_t>(i);
                mPhaseShifts[oKey] = dCorrection;
            }
        }
    }
    if (IsIndexing())
        oHeader.uPhaseShiftsPresent = uPhaseShiftsPresent;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnPhaseShift, oShift, dCorrection);
    return eResult;
}

// Fills the frequency table that the reader was given and switches the reader over to it. An
// invalid slot costs its own entry and not the whole table.
eRNX_ERROR CRnxReaderObs::ReadGlonassSlotFrq(const LabelLine& roLine)
{
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    std::vector<RNX_GLOSLOTFRQ> vEntries;
    uint8_t uRemaining = 0;
    const eRNX_ERROR eFirst = ParseGlonassSlotFrq(roLine.rsLine, vEntries, uRemaining);
    // A slot out of range is no reason to give up: the other pairs of the line are kept and the
    // continuation lines still have to be read.
    if (eFirst != eRNX_S_OK && eFirst != eRNX_W_DATA_PRN_INVALID)
        return eFirst;
    const eRNX_ERROR eList = ReadListLines(*roLine.pLineReader, uRemaining, roLine.roInfo, [&](const std::string& rsNext) {
        return ParseGlonassSlotFrqContinuation(rsNext, vEntries, uRemaining);
    });
    if (eList == eRNX_E_FILE_READ_ERROR)
        return eRNX_E_FILE_READ_ERROR;
    // A slot out of range is reported here: the table of the valid pairs still counts as read.
    if (eFirst == eRNX_W_DATA_PRN_INVALID || eList == eRNX_W_DATA_PRN_INVALID)
        ReportMessage(roLine.roInfo, eRNX_W_DATA_PRN_INVALID);
    if (pFacadeTable != nullptr) {
        // Slots 1 to 24 go to places 0 to 23 of the table. Slots that the file does not list keep
        // the value they had.
        for (const RNX_GLOSLOTFRQ& roEntry : vEntries)
            if (roEntry.uSlot >= 1 && roEntry.uSlot <= 24)
                pFacadeTable->aiGloFrequencyNumbers[roEntry.uSlot - 1] = roEntry.iFrequencyNumber;
        pFacadeTable->uFilled = 1;
        // Comes after the table has been filled and marked, so the reader does not look up
        // frequencies in a table that is not ready.
        pFreqManager = pFacadeTable;
    }
    // The host gets the pairs as parsed, even when there is no table to fill.
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnGlonassSlotFrq, vEntries);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadGlonassCodPhsBis(const LabelLine& roLine)
{
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_GLOCODPHSBIS oBiases;
    // The four biases start as NaN, so a bias that the line leaves out can be told from one given
    // as 0.0.
    oBiases.dC1C = oBiases.dC1P = oBiases.dC2C = oBiases.dC2P = kNaN;
    const eRNX_ERROR eResult = ParseGlonassCodPhsBis(roLine.rsLine, oBiases);
    if (eResult != eRNX_S_OK)
        return eResult;
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnGlonassCodPhsBis, oBiases);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxReaderObs::ReadPrnNrOfObs(const LabelLine& roLine)
{
    if (roLine.pLineReader == nullptr || !roLine.pLineReader->SavePosition())
        return eRNX_E_FILE_READ_ERROR;
    RNX_PRNOBSCOUNT oCount;
    uint8_t uRemaining = 0;
    // The counts stand in the order of the system's observation types and are matched through
    // vObsTypes, so the type list must have been read before this label.
    const eRNX_ERROR eFirst = ParsePrnNrOfObs(roLine.rsLine, oCount, uRemaining, vObsTypes);
    if (eFirst != eRNX_S_OK)
        return eFirst;
    if (ReadListLines(*roLine.pLineReader, uRemaining, roLine.roInfo, [&](const std::string& rsNext) {
            return ParsePrnNrOfObsContinuation(rsNext, oCount, uRemaining, vObsTypes);
        }) == eRNX_E_FILE_READ_ERROR)
        return eRNX_E_FILE_READ_ERROR;
    // Reached after the last continuation line, so header and host get one complete record per
    // satellite and not one per line.
    if (IsIndexing())
        oHeader.vObsCounts.push_back(oCount);
    Deliver(pOutput, roLine.ruStatus, &IRnxReaderOutputObs::OnPrnNrOfObs, oCount);
    return eRNX_S_OK;
}

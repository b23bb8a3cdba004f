#include "RnxWriterObs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "RnxEpoch.h"
#include "RnxKeywords.h"
#include "RnxNumberFields.h"
#include "RnxObsCodes.h"
#include "RnxPlatform.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

const char* const kEquatorComment = "NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR";

bool AreTimesEqual(const RNX_DATETIME& a, const RNX_DATETIME& b)
{
    return a.uTimeSystem == b.uTimeSystem && a.uYear == b.uYear && a.uMonth == b.uMonth && a.uDay == b.uDay &&
           a.uHour == b.uHour && a.uMinute == b.uMinute && a.dSeconds == b.dSeconds;
}

// Field for field and bit for bit: a time left as it was is not stored again.
bool IsSameTime(const RNX_DATETIME& a, const RNX_DATETIME& b)
{
    return a.uTimeSystem == b.uTimeSystem && a.uYear == b.uYear && a.uMonth == b.uMonth && a.uDay == b.uDay &&
           a.uHour == b.uHour && a.uMinute == b.uMinute &&
           std::memcmp(&a.dSeconds, &b.dSeconds, sizeof(a.dSeconds)) == 0;
}

// Seconds as the epoch line shows them, to 0.1 us: 59.99999996 s becomes 0 s of the next minute.
void RoundToLineSeconds(RNX_DATETIME& roTime) { RnxRoundSeconds(roTime, 1e7); }

const RNX_SYSOBSTYPES* FindTypes(const std::vector<RNX_SYSOBSTYPES>& rvTypes, uint32_t uSystem)
{
    for (const RNX_SYSOBSTYPES& roEntry : rvTypes) {
        if (roEntry.uSystem == uSystem)
            return &roEntry;
    }
    return nullptr;
}

// Version condition of a row of the default phase-shift table.
enum eVersionRule : uint32_t { eANY, eBELOW_302, eFROM_302, eFROM_303, eONLY_304 };

struct DefaultShift {
    uint32_t uSystem;
    uint32_t uBand;
    uint32_t uAttribute;
    double dCorrection;
    eVersionRule eRule;
};

const DefaultShift kDefaultShifts[] = {
    {eRNX_SYS_GPS, eRNX_BAND_2, eRNX_ATTR_S, -0.25, eANY},
    {eRNX_SYS_GPS, eRNX_BAND_2, eRNX_ATTR_X, -0.25, eANY},
    {eRNX_SYS_GLONASS, eRNX_BAND_2, eRNX_ATTR_C, -0.25, eBELOW_302},
    {eRNX_SYS_GLONASS, eRNX_BAND_2, eRNX_ATTR_P, 0.25, eFROM_302},
    {eRNX_SYS_GLONASS, eRNX_BAND_3, eRNX_ATTR_Q, 0.25, eFROM_303},
    {eRNX_SYS_GALILEO, eRNX_BAND_8, eRNX_ATTR_Q, -0.25, eANY},
    {eRNX_SYS_GALILEO, eRNX_BAND_6, eRNX_ATTR_C, -0.5, eFROM_303},
    {eRNX_SYS_GPS, eRNX_BAND_1, eRNX_ATTR_L, 0.25, eONLY_304},
    {eRNX_SYS_GPS, eRNX_BAND_5, eRNX_ATTR_Q, -0.25, eONLY_304},
    {eRNX_SYS_GALILEO, eRNX_BAND_1, eRNX_ATTR_C, 0.5, eONLY_304},
    {eRNX_SYS_GALILEO, eRNX_BAND_5, eRNX_ATTR_Q, -0.25, eONLY_304},
    {eRNX_SYS_GALILEO, eRNX_BAND_7, eRNX_ATTR_Q, -0.25, eONLY_304},
    {eRNX_SYS_BEIDOU, eRNX_BAND_1, eRNX_ATTR_P, 0.25, eONLY_304},
    {eRNX_SYS_BEIDOU, eRNX_BAND_5, eRNX_ATTR_P, 0.25, eONLY_304},
    {eRNX_SYS_QZSS, eRNX_BAND_1, eRNX_ATTR_L, 0.25, eONLY_304},
    {eRNX_SYS_QZSS, eRNX_BAND_5, eRNX_ATTR_Q, -0.25, eONLY_304},
};

bool IsRuleMet(eVersionRule eRule, uint32_t uVersionCode)
{
    switch (eRule) {
    case eANY: return true;
    case eBELOW_302: return uVersionCode < eRNX_VERSION_302;
    case eFROM_302: return uVersionCode >= eRNX_VERSION_302;
    case eFROM_303: return uVersionCode >= eRNX_VERSION_303;
    case eONLY_304: return uVersionCode == eRNX_VERSION_304;
    }
    return false;
}

// NaN is a value not observed: a blank cell, which always fits.
bool FitsObsCell(double dValue, double dMargin = 0.0)
{
    return std::isnan(dValue) || RnxFitsObsCell(dValue, dMargin);
}

// What a phase correction can add to a scaled value at most: the correction's F8.5 field times the
// largest factor.
const double kPhaseCorrectionMargin = 1000.0 * 1000.0;
// The longest receiver clock shift of an epoch time: 28 days stay within one step of the month.
const double kLongestClockShift = 28.0 * 86400.0;

// The factor of the most general key that exists for the code of a system; null when none does.
const uint16_t* FindMostGeneralFactor(const std::map<RNX_OBSKEY, uint16_t>& rmFactors, uint32_t uSystem,
                                      const RNX_OBSCODE& roCode)
{
    const uint32_t auSystems[2] = {0, uSystem};
    const uint32_t auTypes[2] = {0, roCode.uType};
    const uint32_t auBands[2] = {0, roCode.uBand};
    const uint32_t auAttributes[2] = {0, roCode.uAttribute};
    for (int iS = 0; iS < 2; ++iS) {
        for (int iT = 0; iT < (roCode.uType != 0 ? 2 : 1); ++iT) {
            for (int iB = 0; iB < (roCode.uBand != 0 ? 2 : 1); ++iB) {
                for (int iA = 0; iA < (roCode.uAttribute != 0 ? 2 : 1); ++iA) {
                    const auto it = rmFactors.find(
                        RnxMakeObsKey(auSystems[iS], 0, RnxMakeObsCode(auTypes[iT], auBands[iB], auAttributes[iA])));
                    if (it != rmFactors.end())
                        return &it->second;
                }
            }
        }
    }
    return nullptr;
}

bool IsCodeDeclared(const std::vector<RNX_SYSOBSTYPES>& rvTypes, uint32_t uSystem, const RNX_OBSCODE& roCode)
{
    const RNX_SYSOBSTYPES* pTypes = FindTypes(rvTypes, uSystem);
    return pTypes != nullptr && std::find(pTypes->vCodes.begin(), pTypes->vCodes.end(), roCode) != pTypes->vCodes.end();
}

// The epoch line's 15 columns hold the offset with 12 decimals, fewer for a large one; an offset
// too large for them even without decimals would be left blank.
bool ClockOffsetFits(double dOffset)
{
    char aText[400];
    const auto oResult = std::to_chars(aText, aText + sizeof(aText), dOffset, std::chars_format::fixed, 0);
    return oResult.ec == std::errc() && oResult.ptr - aText <= 15;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Epochs

double CRnxWriterObs::ScaleFactorOf(uint32_t uSystem, const RNX_OBSCODE& roCode) const
{
    if (mScaleFactors.empty())
        return 1.0;
    // Once a header is written its resolved factors scale the values; before, the ones it will say.
    if (IsHeaderWritten()) {
        auto it = mResolvedScaleFactors.find(RnxMakeObsKey(uSystem, 0, RNX_OBSCODE()));
        if (it == mResolvedScaleFactors.end())
            it = mResolvedScaleFactors.find(RnxMakeObsKey(uSystem, 0, roCode));
        return it != mResolvedScaleFactors.end() ? static_cast<double>(it->second) : 1.0;
    }
    const auto itAll = mScaleFactors.find(RnxMakeObsKey(uSystem, 0, RNX_OBSCODE()));
    if (itAll != mScaleFactors.end())
        return static_cast<double>(itAll->second);
    const uint16_t* pFactor = FindMostGeneralFactor(mScaleFactors, uSystem, roCode);
    return pFactor != nullptr ? static_cast<double>(*pFactor) : 1.0;
}

bool CRnxWriterObs::IsValueRecorded(const RNX_SATOBS& roSatellite, const RNX_OBSCODE& roCode) const
{
    const uint32_t uSystem = roSatellite.uSystem;
    if (uSystem < eRNX_SYS_GPS || uSystem > eRNX_SYS_SBAS || !RnxIsSatelliteInRange(uSystem, roSatellite.uSatellite))
        return false;
    if (!setExclusions.empty()) {
        const int32_t iSystem = static_cast<int32_t>(uSystem);
        if (setExclusions.count(RnxMakeObsKey(iSystem, roSatellite.uSatellite)) != 0)
            return false;
        const uint8_t auSatellites[2] = {0, roSatellite.uSatellite};
        const uint32_t auTypes[2] = {0, roCode.uType};
        const uint32_t auBands[2] = {0, roCode.uBand};
        const uint32_t auAttributes[2] = {0, roCode.uAttribute};
        for (int iP = 0; iP < (roSatellite.uSatellite != 0 ? 2 : 1); ++iP) {
            for (int iT = 0; iT < (roCode.uType != 0 ? 2 : 1); ++iT) {
                for (int iB = 0; iB < (roCode.uBand != 0 ? 2 : 1); ++iB) {
                    for (int iA = 0; iA < (roCode.uAttribute != 0 ? 2 : 1); ++iA) {
                        const RNX_OBSCODE oKeyCode = RnxMakeObsCode(auTypes[iT], auBands[iB], auAttributes[iA]);
                        if (setExclusions.count(RnxMakeObsKey(iSystem, auSatellites[iP], oKeyCode)) != 0)
                            return false;
                    }
                }
            }
        }
    }
    if (IsCodeDeclared(vObsTypes, uSystem, roCode))
        return true;
    // Codes found in the data are declared before the record is formatted.
    return (uOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0 && roCode.uType != 0 && roCode.uBand != 0 &&
           roCode.uAttribute != 0 && RnxIsObsCodeKnown(roCode);
}

bool CRnxWriterObs::DoValuesFit(const RNX_OBSEPOCH& roEpoch, bool& rbNearTheLimit) const
{
    rbNearTheLimit = false;
    // Nearly every epoch holds only values far inside their cells and one-digit indicators: one
    // tight pass shows it, and only an epoch where it does not is looked at value by value.
    if (mScaleFactors.empty()) {
        // Below this, a value fits with the margin of a phase correction whatever its sign; NaN
        // (blank, which fits) never becomes the largest.
        const double dPlainLimit = 1e9 - kPhaseCorrectionMargin - 1.0;
        double dLargest = 0.0;
        uint32_t uIndicators = 0;
        for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
            for (const RNX_OBSVALUE& roValue : roSatellite.vValues) {
                const double dMagnitude = std::fabs(roValue.dValue);
                dLargest = dLargest < dMagnitude ? dMagnitude : dLargest;
                uIndicators = std::max(uIndicators, std::max<uint32_t>(roValue.uLLI, roValue.uSSI));
            }
        }
        if (dLargest < dPlainLimit && uIndicators <= 9)
            return true;
    }
    const bool bIndicatorsForAll = (uOptions & eRNX_WO_ALL_INDICATORS) != 0;
    for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
        for (const RNX_OBSVALUE& roValue : roSatellite.vValues) {
            // An indicator has one column: 10 and more would come back as another number. Those the
            // options leave out, and those of a blank cell, are not written.
            if ((roValue.uLLI > 9 || roValue.uSSI > 9) && !std::isnan(roValue.dValue) &&
                (bIndicatorsForAll || roValue.oCode.uType == eRNX_OBSTYPE_L) &&
                IsValueRecorded(roSatellite, roValue.oCode))
                return false;
            const double dScaled = mScaleFactors.empty()
                                       ? roValue.dValue
                                       : roValue.dValue * ScaleFactorOf(roSatellite.uSystem, roValue.oCode);
            if (FitsObsCell(dScaled, kPhaseCorrectionMargin))
                continue;
            if (!FitsObsCell(dScaled)) {
                if (IsValueRecorded(roSatellite, roValue.oCode))
                    return false;
            } else {
                rbNearTheLimit = true;
            }
        }
    }
    return true;
}

eRNX_ERROR CRnxWriterObs::WriteEpoch(RNX_OBSEPOCH& roEpoch)
{
    // Nothing of an epoch that cannot be written may open, split or change a file. Flag 0 (not given)
    // would print as "4" and turn the data record into a header record.
    if (roEpoch.oEpoch.uTimeSystem == 0 || roEpoch.oEpoch.uTimeSystem >= std::size(RnxTimeSystemTexts) ||
        !roEpoch.oEpoch.IsValid() || roEpoch.uFlag == eRNX_EPOCHFLAG_NONE ||
        roEpoch.uFlag >= std::size(RnxEpochFlagTexts))
        return eRNX_W_DATA_INVALID;
    // An event flag makes the record an event line, which cannot carry the satellites: refused
    // before anything of it is written.
    if (!RnxIsDataEpochFlag(roEpoch.uFlag) && !roEpoch.vSatellites.empty()) {
        RNX_ERRORINFO oInfo = oErrorInfo;
        oInfo.uLabel = eLABEL_DATA_RECORD;
        ReportMessage(oInfo, eRNX_W_DATA_INVALID);
        return eRNX_W_DATA_INVALID;
    }
    // A value that its cell cannot hold would be written blank, as not observed; an indicator of two
    // digits would not come back.
    bool bNearTheLimit = false;
    if (RnxIsDataEpochFlag(roEpoch.uFlag) && !DoValuesFit(roEpoch, bNearTheLimit))
        return eRNX_W_DATA_INVALID;
    // A satellite number outside its system's range would be read back as an invalid satellite: the
    // epoch is refused whole, and the host hears of each such satellite.
    if (RnxIsDataEpochFlag(roEpoch.uFlag)) {
        eRNX_ERROR eRange = eRNX_S_OK;
        for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
            if (roSatellite.uSystem >= eRNX_SYS_GPS && roSatellite.uSystem <= eRNX_SYS_SBAS &&
                !RnxIsSatelliteInRange(roSatellite.uSystem, roSatellite.uSatellite)) {
                RNX_ERRORINFO oInfo = oErrorInfo;
                oInfo.uLabel = eLABEL_DATA_RECORD;
                ReportMessage(oInfo, eRNX_W_DATA_PRN_INVALID);
                eRange = eRNX_W_DATA_PRN_INVALID;
            }
        }
        if (eRange != eRNX_S_OK)
            return eRange;
    }
    if (!RnxIsFinite(roEpoch.dRcvClockOffset)) {
        roEpoch.dRcvClockOffset = 0.0;
        roEpoch.uBits &= ~uint32_t(eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
    }
    if (RnxIsDataEpochFlag(roEpoch.uFlag) && !ClockOffsetFits(roEpoch.dRcvClockOffset))
        return eRNX_W_DATA_INVALID;

    // Before a header the field does not yet say what that header will: option 0x4 makes it 1 there
    // when a frequency manager exists or the epoch needs no conversion, and the epoch that begins
    // the file (the first, or one of a new period) must be treated the same way.
    uint8_t uApplied = uRcvClockOffsApplied;
    const bool bBeginsFile = !IsHeaderWritten() || IsNewFilePeriod(roEpoch.oEpoch, oHeader.oLastEpoch);
    if (bBeginsFile && (uOptions & eRNX_WO_RCV_CLOCK_OFFS_APPL) != 0 &&
        (pFreqManager != nullptr || !NeedsClockConversion(roEpoch, 1)))
        uApplied = 1;
    // Values that would have to follow the header's RCV CLOCK OFFS APPL cannot without carrier
    // frequencies: written unconverted they would be wrong without a word.
    if (pFreqManager == nullptr && NeedsClockConversion(roEpoch, uApplied)) {
        oErrorInfo.uLabel = eLABEL_GLONASS_SLOT_FRQ_NR;
        ReportMessage(oErrorInfo, eRNX_W_HEADER_DATA_MISSING);
        return eRNX_W_HEADER_DATA_MISSING;
    }
    // The facade's numbers may hold slots that this file does not list: a phase converted with one
    // of them could not be converted back by a reader of the file.
    if (pFreqManager != nullptr && pFreqManager == pOwnFreqManager && NeedsClockConversion(roEpoch, uApplied) &&
        HasUndeclaredGlonassPhase(roEpoch, bBeginsFile)) {
        oErrorInfo.uLabel = eLABEL_GLONASS_SLOT_FRQ_NR;
        ReportMessage(oErrorInfo, eRNX_W_HEADER_DATA_MISSING);
        return eRNX_W_HEADER_DATA_MISSING;
    }
    const uint32_t uClockBits = roEpoch.uBits & (eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
    RNX_DATETIME oShifted = roEpoch.oEpoch;
    if (roEpoch.dRcvClockOffset != 0.0 && pFreqManager != nullptr) {
        double dShift = 0.0;
        if (uApplied != 0 && uClockBits == eRNX_EPOCH_CLOCK_OFFSET_GIVEN)
            dShift = -roEpoch.dRcvClockOffset;
        else if (uApplied == 0 &&
                 uClockBits == (eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED))
            dShift = roEpoch.dRcvClockOffset;
        // The calendar carry steps one month at most: a longer shift would give another time.
        if (std::fabs(dShift) > kLongestClockShift)
            return eRNX_W_DATA_INVALID;
        if (dShift != 0.0)
            RnxEpochAddSeconds(oShifted, dShift);
    }
    RoundToLineSeconds(oShifted);
    // A clock offset can move the epoch out of the valid range: refused like any invalid epoch.
    if (!oShifted.IsValid())
        return eRNX_W_DATA_INVALID;
    if (!FitsFileTimeSystem(oShifted))
        return eRNX_W_DATA_INVALID;
    if (!IsSameTime(roEpoch.oEpoch, oShifted))
        roEpoch.oEpoch = oShifted;

    UpdateEpochFlagState(roEpoch.uFlag);

    if (RnxIsDataEpochFlag(roEpoch.uFlag) &&
        (!IsEpochInWindow(roEpoch.oEpoch) || !IsEpochDue(roEpoch.oEpoch) || (uOutputMode & eRNX_OM_NO_DATA) != 0))
        return eRNX_S_OK;

    // An epoch line with a clock offset needs RCV CLOCK OFFS APPL in its file's header: without it
    // the reader would complain. The line of a header already written, or the mask of the next.
    if (RnxIsDataEpochFlag(roEpoch.uFlag) && roEpoch.dRcvClockOffset != 0.0) {
        const bool bHeaderNext = !IsHeaderWritten() || IsNewFilePeriod(roEpoch.oEpoch, oHeader.oLastEpoch);
        const bool bLine = bHeaderNext ? !IsLabelSuppressed(eLABEL_RCV_CLOCK_OFFS_APPL)
                                       : auLineLengths[eLABEL_RCV_CLOCK_OFFS_APPL] != 0;
        if (!bLine) {
            RNX_ERRORINFO oInfo = oErrorInfo;
            oInfo.uLabel = eLABEL_RCV_CLOCK_OFFS_APPL;
            ReportMessage(oInfo, eRNX_W_HEADER_DATA_MISSING);
            return eRNX_W_HEADER_DATA_MISSING;
        }
    }
    if (IsNewFilePeriod(roEpoch.oEpoch, oHeader.oLastEpoch))
        CloseFile();

    // In a file, what follows the line of an event flag are header lines or nothing, never
    // observations: the epoch is written as an event line (one with satellites was refused).
    if (!RnxIsDataEpochFlag(roEpoch.uFlag)) {
        RNX_OBSEVENT oEvent;
        oEvent.oEpoch = roEpoch.oEpoch;
        oEvent.uFlag = roEpoch.uFlag;
        eRNX_ERROR eResult = IsHeaderWritten() ? eRNX_S_OK : WriteFileHeader(oEvent.oEpoch);
        if (!IsHeaderWritten())
            return eResult;
        if (pLineWriter == nullptr || pLineWriter->pFile == nullptr)
            return eRNX_E_FILE_WRITE_ERROR;
        const eRNX_ERROR eLine = WriteEventLine(oEvent);
        if (eResult == eRNX_S_OK)
            eResult = eLine;
        return eResult;
    }


    const bool bHeaderBefore = IsHeaderWritten();
    uint8_t uNewCodeSystems = 0;
    FilterEpoch(roEpoch, setCodesSeen, uNewCodeSystems);
    if ((uOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0 && uNewCodeSystems != 0) {
        auto it = setCodesSeen.begin();
        while (it != setCodesSeen.end()) {
            const int32_t iSystem = it->iSystem;
            RNX_SYSOBSTYPES oTypes;
            oTypes.uSystem = static_cast<uint32_t>(iSystem);
            for (; it != setCodesSeen.end() && it->iSystem == iSystem; ++it) {
                const RNX_OBSCODE& roCode = it->oCode;
                // A code without a letter would have the system's whole list refused.
                if (roCode.uType != 0 && roCode.uBand != 0 && roCode.uAttribute != 0 && RnxIsObsCodeKnown(roCode))
                    oTypes.vCodes.push_back(roCode);
            }
            if (iSystem > 0 && iSystem < 8 && (uNewCodeSystems & (1u << iSystem)) != 0 && !oTypes.vCodes.empty())
                SetSysObsTypes(oTypes);
        }
    }

    // Types taken from the data may have written the header of held events, without a time: the
    // epoch then goes as into any file begun so.
    if (!bHeaderBefore && IsHeaderWritten()) {
        if (IsNewFilePeriod(roEpoch.oEpoch, oHeader.oLastEpoch))
            CloseFile();
        else if (!FitsFileTimeSystem(roEpoch.oEpoch))
            return eRNX_W_DATA_INVALID;
    }

    PatchEventRecordCount(pLineWriter);

    if (!IsHeaderWritten()) {
        // Nothing of a refused epoch may reach the header of the next one.
        if (!CanDeclareTypes())
            return ReportTypesMissing();
        if (uSignalStrengthUnit == 0 && roEpoch.uSignalStrengthUnit != 0)
            SetSignalStrengthUnit(roEpoch.uSignalStrengthUnit, "DBHZ");
        if ((roEpoch.uBits & eRNX_EPOCH_PHASE_SHIFTS) == 0)
            uOptions |= eRNX_WO_NO_PHASE_SHIFTS;
        WriteFileHeader(roEpoch.oEpoch, &roEpoch);
        // A record opened by a listener during the header assembly closes before the data.
        PatchEventRecordCount(pLineWriter);
    }

    uBodyState = BodyDataRecord;
    uLastEpochFlag = roEpoch.uFlag;

    if (vObsTypes.empty())
        return ReportTypesMissing();

    // A file that is missing or broken has been reported already; nothing is formatted or counted.
    if (pLineWriter == nullptr || pLineWriter->pFile == nullptr || ferror(pLineWriter->pFile) != 0)
        return eRNX_E_FILE_WRITE_ERROR;

    RNX_OBSRECORDCONTEXT& roContext = oRecordContext;
    roContext.pFreqManager = pFreqManager;
    roContext.uRcvClockOffsAppl = uRcvClockOffsApplied;
    roContext.uPhaseShiftsApplied = uPhaseShiftsApplied;
    roContext.pPhaseShifts = bShiftsDeclaredZero ? nullptr : &mPhaseShifts;
    roContext.bIndicatorsForAll = (uOptions & eRNX_WO_ALL_INDICATORS) != 0;
    roContext.uRecordBegin = 0;
    roContext.uRecordEnd = 0;
    const eRNX_ERROR eResult = FormatObsEpochRecord(roContext, roEpoch);
    const size_t uBegin = roContext.uRecordBegin;
    const size_t uEnd = roContext.uRecordEnd;
    if (eResult != eRNX_S_OK && uEnd <= uBegin)
        return eResult;
    // The corrections made on the way can take a value out of its cell: a clock offset any value, a
    // phase shift only one near its limit. Otherwise the values were checked before.
    const bool bCorrected = bNearTheLimit || ((roEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) != 0 &&
                                              roEpoch.dRcvClockOffset != 0.0 && pFreqManager != nullptr);
    for (size_t uSatellite = 0; bCorrected && uSatellite < roEpoch.vSatellites.size(); ++uSatellite) {
        const RNX_SATOBS& roSatellite = roEpoch.vSatellites[uSatellite];
        for (const RNX_OBSVALUE& roValue : roSatellite.vValues) {
            if (!FitsObsCell(roValue.dValue) && IsCodeDeclared(vObsTypes, roSatellite.uSystem, roValue.oCode)) {
                UncountEpoch(roEpoch, vEpochArea.data() + uBegin, uEnd - uBegin);
                return eRNX_W_DATA_INVALID;
            }
        }
    }
    if (!WriteText(pLineWriter, vEpochArea.data() + uBegin, uEnd - uBegin)) {
        UncountEpoch(roEpoch, vEpochArea.data() + uBegin, uEnd - uBegin);
        return eRNX_E_FILE_WRITE_ERROR;
    }

    // The spacing is that of the epochs of observations: a cycle-slip record is read as an event.
    const bool bSpaced = roEpoch.uFlag != eRNX_EPOCHFLAG_CYCLE_SLIPS;
    const RNX_DATETIME& roLast = uSpacedEpochsInFile != 0 ? oLastSpacedEpoch : oHeader.oLastEpoch;
    const RNX_DATETIME& roTime = roEpoch.oEpoch;
    // Spaced as the file shows the times, to 0.1 us: a difference below that is no spacing.
    const auto Written = [](double dSeconds) { return std::round(dSeconds * 1e7) / 1e7; };
    const double dSpacing = static_cast<double>(RnxGetDayDifference(roLast, roTime)) * 86400.0 +
                            (Written(roTime.dSeconds) - Written(roLast.dSeconds)) +
                            static_cast<double>(static_cast<int32_t>(roTime.uMinute) - roLast.uMinute) * 60.0 +
                            static_cast<double>(static_cast<int32_t>(roTime.uHour) - roLast.uHour) * 3600.0;
    // The spacing is that of the epochs in this file: an event that began it is not one of them.
    if (bSpaced && uSpacedEpochsInFile != 0 && dSpacing > 0.0 &&
        (oHeader.dInterval > dSpacing || !(oHeader.dInterval > 0.0)))
        oHeader.dInterval = dSpacing;
    if (bSpaced) {
        oLastSpacedEpoch = roTime;
        ++uSpacedEpochsInFile;
    }
    oHeader.oLastEpoch = roTime;
    bSlipsLastInFile = false;
    ++oHeader.uNrOfEpochs;
    if (uEpochsInFile++ == 0 && !bSlipsFirstInFile)
        oFirstEpochInFile = roTime;
    if (dInterval > 0.0) {
        oLastDueEpoch = roTime;
        oNextDueEpoch = roTime;
        AdvanceDueEpoch(oNextDueEpoch, dInterval - dIntervalTolerance);
    }
    return eResult;
}

bool CRnxWriterObs::IsEpochWrittenUnchanged(const RNX_OBSEPOCH& roEpoch)
{
    // No header to assemble and no file to change: what the values need is settled already.
    if (!IsHeaderWritten() || IsNewFilePeriod(roEpoch.oEpoch, oHeader.oLastEpoch))
        return false;
    // Nothing to take out, no time to move, round or carry, no value to convert or scale. The time is
    // judged as WriteEpoch stores it, bit for bit (-0 s becomes 0 s); an invalid one it refuses
    // before it changes anything.
    RNX_DATETIME oLineTime = roEpoch.oEpoch;
    RoundToLineSeconds(oLineTime);
    if (!setExclusions.empty() || (uOptions & eRNX_WO_OBSTYPES_FROM_DATA) != 0 || !mScaleFactors.empty() ||
        !mResolvedScaleFactors.empty() || roEpoch.dRcvClockOffset != 0.0 || !IsSameTime(oLineTime, roEpoch.oEpoch))
        return false;
    // No phase shift to apply: the same test as the record formatter's, or only shifts of 0 (which
    // the formatter does not add).
    const uint32_t uBits = roEpoch.uBits;
    if ((uBits & eRNX_EPOCH_PHASE_SHIFTS) == 0 || mPhaseShifts.empty() || bShiftsDeclaredZero ||
        ((uBits & eRNX_EPOCH_PHASE_NOT_CORRECTED) != 0) == (uPhaseShiftsApplied != 0))
        return true;
    return !oRecordIndex.DoShiftsApply(mPhaseShifts);
}

eRNX_ERROR CRnxWriterObs::WriteEpochCopy(const RNX_OBSEPOCH& roEpoch)
{
    // An epoch that writing leaves as it is needs no copy: WriteEpoch then only reads it.
    if (IsEpochWrittenUnchanged(roEpoch))
        return WriteEpoch(const_cast<RNX_OBSEPOCH&>(roEpoch));
    // The copy goes into buffers kept from the last epoch, so that a copy allocates nothing once they
    // have grown; a call made while one is under way (from a listener) copies on its own.
    if (bEpochCopyInUse) {
        RNX_OBSEPOCH oCopy = roEpoch;
        return WriteEpoch(oCopy);
    }
    bEpochCopyInUse = true;
    oEpochCopy = roEpoch;
    const eRNX_ERROR eResult = WriteEpoch(oEpochCopy);
    bEpochCopyInUse = false;
    return eResult;
}

void CRnxWriterObs::UncountEpoch(const RNX_OBSEPOCH& roEpoch, const char* pRecord, size_t uLength)
{
    // The record is the epoch line and one line per satellite written, in epoch order; a value was
    // counted exactly when its cell holds text.
    const char* pEnd = pRecord + uLength;
    const char* pLine = static_cast<const char*>(std::memchr(pRecord, '\n', uLength));
    if (pLine == nullptr)
        return;
    ++pLine;
    for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
        const RNX_SYSOBSTYPES* pTypes = FindTypes(vObsTypes, roSatellite.uSystem);
        if (pTypes == nullptr || pTypes->vCodes.empty())
            continue;
        if (pLine >= pEnd)
            return;
        const char* pLineEnd = static_cast<const char*>(std::memchr(pLine, '\n', static_cast<size_t>(pEnd - pLine)));
        if (pLineEnd == nullptr)
            pLineEnd = pEnd;
        const size_t uLineLength = static_cast<size_t>(pLineEnd - pLine);
        for (const RNX_OBSVALUE& roValue : roSatellite.vValues) {
            const auto itCode = std::find(pTypes->vCodes.begin(), pTypes->vCodes.end(), roValue.oCode);
            if (itCode == pTypes->vCodes.end())
                continue;
            const size_t uCell = 3 + 16 * static_cast<size_t>(itCode - pTypes->vCodes.begin());
            bool bWritten = false;
            for (size_t u = uCell; u < uCell + 14 && u < uLineLength && !bWritten; ++u)
                bWritten = pLine[u] != ' ' && pLine[u] != '\r';
            if (!bWritten)
                continue;
            auto itCount = mObsCounts.find(RnxMakeObsKey(roSatellite.uSystem, roSatellite.uSatellite, roValue.oCode));
            if (itCount != mObsCounts.end() && --itCount->second == 0) {
                oRecordIndex.ClearEntries();
                mObsCounts.erase(itCount);
            }
        }
        pLine = pLineEnd + 1;
    }
}

void CRnxWriterObs::AdvanceDueEpoch(RNX_DATETIME& roEpoch, double dStep)
{
    // A step of no time leaves every later epoch due. A tolerance far below zero can make the step
    // longer than any file runs: nothing going forward is due then. Other steps go in parts the
    // calendar carry takes (it moves the date by one month at most).
    if (!(dStep > 0.0))
        return;
    if (!(dStep < 4e9)) {
        roEpoch.uYear = 9999;
        return;
    }
    const double dPart = 86400.0 * 27;
    for (; dStep > dPart; dStep -= dPart)
        RnxEpochAddSeconds(roEpoch, dPart);
    RnxEpochAddSeconds(roEpoch, dStep);
}

bool CRnxWriterObs::IsEpochDue(const RNX_DATETIME& roTime) const
{
    if (!(dInterval > 0.0) || roTime.IsUnset() || oNextDueEpoch.IsUnset())
        return true;
    // Decimation thins a run going forward; an epoch going back in time is not one it skips.
    if (RnxCompareCalendar(roTime, oLastDueEpoch) < 0)
        return true;
    return RnxCompareCalendar(roTime, oNextDueEpoch) >= 0;
}

void CRnxWriterObs::UpdateEpochFlagState(const uint32_t& ruFlag)
{
    if (ruFlag != eRNX_EPOCHFLAG_MOVING_ANTENNA && ruFlag != eRNX_EPOCHFLAG_NEW_SITE)
        return;
    const bool bStationHeader = (uOptions & eRNX_WO_STATION_HEADER) != 0;
    // With the station-header option a moving antenna announces itself before the change.
    const bool bCheck = ruFlag == eRNX_EPOCHFLAG_NEW_SITE || oHeader.uNrOfEpochs >= 1;
    // Never an event line before the header of a file: the header would be written over it.
    if (bStationHeader && bCheck && oHeader.uKinematic != 0 && uLastEpochFlag != eRNX_EPOCHFLAG_MOVING_ANTENNA &&
        IsHeaderWritten()) {
        RNX_OBSEVENT oMoving;
        oMoving.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
        WriteEventLine(oMoving);
    }
    if (oHeader.uNrOfEpochs >= 1) {
        oHeader.vComments.clear();
        if (ruFlag == eRNX_EPOCHFLAG_NEW_SITE)
            oHeader.uNrOfEpochs = 0;
    }
    uKinematic = ruFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA ? 1 : 0;
    if (bStationHeader)
        oHeader.uKinematic = uKinematic;
}

// ---------------------------------------------------------------------------------------------
// Events

eRNX_ERROR CRnxWriterObs::WriteEventLine(const RNX_OBSEVENT& roEvent)
{
    if (pLineWriter == nullptr || pLineWriter->pFile == nullptr)
        return eRNX_S_OK;
    std::string sLine;
    const eRNX_ERROR eFormat = FormatEventEpochLine(sLine, roEvent);
    if (eFormat != eRNX_S_OK || sLine.empty())
        return eFormat;
    // A record still open gets its count before the event line follows it.
    PatchEventRecordCount(pLineWriter);
    const int64_t iPosition = RnxFileTell(pLineWriter->pFile);
    if (iPosition < 0 || !WriteText(pLineWriter, sLine)) {
        ReportWriteError();
        return eRNX_E_FILE_WRITE_ERROR;
    }
    if (roEvent.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS) {
        // The lines counted by a cycle-slip record are observation lines: header lines set later
        // open a record of their own.
        uLastEpochFlag = roEvent.uFlag;
        uPendingRecordLines = 0;
        uBodyState = BodyDataRecord;
        pRecordFile = nullptr;
        return eRNX_S_OK;
    }
    StartEventRecord(pLineWriter, iPosition, roEvent.uFlag);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxWriterObs::WriteEvent(const RNX_OBSEVENT& roEvent)
{
    // Flags 1 and 2 are data epochs and 0 is no flag: neither is an event line.
    if (roEvent.uFlag < eRNX_EPOCHFLAG_MOVING_ANTENNA || roEvent.uFlag > eRNX_EPOCHFLAG_CYCLE_SLIPS ||
        roEvent.oEpoch.uTimeSystem >= std::size(RnxTimeSystemTexts))
        return eRNX_W_DATA_INVALID;
    // Cycle-slip entries are not written: the copy needs only time and flag.
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = roEvent.oEpoch;
    oEvent.uFlag = roEvent.uFlag;
    eRNX_ERROR eResult = eRNX_S_OK;
    const bool bTimed = RnxIsCompleteEpoch(oEvent.oEpoch);
    // A time without its system, or not a date, would be written blank: the event would come back
    // without it.
    if (!bTimed && !oEvent.oEpoch.IsUnset())
        return eRNX_W_DATA_INVALID;
    // A cycle-slip record is read as data of its epoch: without a time the reader passes it over.
    if (!bTimed && oEvent.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS)
        return eRNX_W_DATA_EPOCH_MISSING;
    // Without a time an event cannot start a file; until the header of the file is written it is
    // held and follows that header (written now, it would end up under the header). Held, it must
    // be able to reach a file: one that the host opened, since without a time none can be named,
    // and whose header can declare types.
    if (!bTimed && !IsHeaderWritten()) {
        if (!IsFileUsable())
            return eRNX_W_DATA_EPOCH_MISSING;
        if (!CanDeclareTypes())
            return ReportTypesMissing();
        vHeldEvents.push_back(oEvent);
        return eRNX_S_OK;
    }
    if (bTimed) {
        RoundToLineSeconds(oEvent.oEpoch);
        if (!FitsFileTimeSystem(oEvent.oEpoch))
            return eRNX_W_DATA_INVALID;
        if (!IsEpochInWindow(oEvent.oEpoch) || !IsEpochDue(oEvent.oEpoch))
            return eRNX_S_OK;
        if (IsNewFilePeriod(oEvent.oEpoch, oHeader.oLastEpoch))
            CloseFile();
        if (!IsHeaderWritten()) {
            eResult = WriteFileHeader(oEvent.oEpoch);
            if (!IsHeaderWritten())
                return eResult;
        }
    }
    const eRNX_ERROR eLine = WriteEventLine(oEvent);
    if (eResult == eRNX_S_OK)
        eResult = eLine;
    // A cycle-slip record is a data record however it was given: it may be the file's first or
    // last observation.
    if (eLine == eRNX_S_OK && bTimed && oEvent.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS && IsHeaderWritten()) {
        if (uEpochsInFile == 0 && !bSlipsFirstInFile) {
            oFirstEpochInFile = oEvent.oEpoch;
            bSlipsFirstInFile = true;
        }
        oLastSlipsInFile = oEvent.oEpoch;
        bSlipsLastInFile = true;
    }
    UpdateEpochFlagState(oEvent.uFlag);
    return eResult;
}

eRNX_ERROR CRnxWriterObs::SetStationHeader(const RNX_OBSHEADER& roHeader)
{
    // An antenna item with no line would be lost, and would take the host's own line with it: such
    // a station is refused before anything of it is taken.
    if (!CanWriteStationAntennaItems(roHeader))
        return eRNX_W_DATA_INVALID;
    // What the current file says at its end (TIME OF LAST OBS, INTERVAL, the satellite statistics)
    // and where its period ends come from the epochs written, never from the host's header.
    const RNX_DATETIME oLastEpochWritten = oHeader.oLastEpoch;
    const RNX_DATETIME oLastObsInFile = oLastObsWritten;
    const double dSmallestSpacing = oHeader.dInterval;
    const uint8_t uSatellitesCounted = oHeader.uNrOfSatellites;

    // The events mark a change inside a written file; before its header the new header itself
    // carries the station (and a moving antenna starts each file with its own event).
    const bool bInFile = IsHeaderWritten();
    // The first item that could not be written or stored is what the call returns.
    eRNX_ERROR eResult = eRNX_S_OK;
    const auto Keep = [&eResult](eRNX_ERROR eItem) {
        if (eResult == eRNX_S_OK)
            eResult = eItem;
    };
    const RNX_APPROXPOSITION& roMine = oHeader.oApproxPosition;
    const RNX_APPROXPOSITION& roTheirs = roHeader.oApproxPosition;
    const bool bPositionEqual = roMine.uKind == roTheirs.uKind && roMine.dC1 == roTheirs.dC1 &&
                                roMine.dC2 == roTheirs.dC2 && roMine.dC3 == roTheirs.dC3;
    const bool bEqual = oHeader.sMarkerName == roHeader.sMarkerName &&
                        oHeader.sMarkerNumber == roHeader.sMarkerNumber &&
                        oHeader.uMarkerType == roHeader.uMarkerType &&
                        oHeader.sMarkerTypeText == roHeader.sMarkerTypeText && bPositionEqual &&
                        AreTimesEqual(oHeader.oFirstEpoch, roHeader.oFirstEpoch) &&
                        AreTimesEqual(oHeader.oLastEpoch, roHeader.oLastEpoch);
    if (!bEqual) {
        // A station whose marker type or position the lines cannot say is refused whole, before
        // any event or line of it is written.
        const bool bTypeDiffers =
            oHeader.uMarkerType != roHeader.uMarkerType || oHeader.sMarkerTypeText != roHeader.sMarkerTypeText;
        const bool bTypeDropped =
            roHeader.uMarkerType == eRNX_MARKER_NONE && RnxTrimmed(roHeader.sMarkerTypeText).empty();
        if (bTypeDiffers && !bTypeDropped) {
            if (RnxTableEntry(RnxMarkerTypeTexts, roHeader.uMarkerType) == nullptr)
                return eRNX_W_HEADER_DATA_UNKNOWN;
            const eRNX_ERROR eType = MarkerTypeRefusal(roHeader.uMarkerType, roHeader.sMarkerTypeText);
            if (eType != eRNX_S_OK)
                return eType;
        }
        if (!bPositionEqual && !IsPositionWritable(roTheirs))
            return eRNX_W_DATA_INVALID;
    }
    // Its antenna delta goes to the next header as SetAntennaDelta writes it: one it would refuse
    // refuses the station whole.
    std::string sDeltaLine;
    eRNX_LABEL eDeltaLabel = eLABEL_ANTENNA_DELTA_HEN;
    if (roHeader.oAntennaDelta.uKind != eRNX_COORD_NONE &&
        !FormatAntennaDelta(sDeltaLine, eDeltaLabel, roHeader.oAntennaDelta))
        return eRNX_W_DATA_INVALID;
    if (bInFile && roHeader.uKinematic != 0 && uLastEpochFlag != eRNX_EPOCHFLAG_MOVING_ANTENNA) {
        RNX_OBSEVENT oMoving;
        oMoving.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
        Keep(WriteEvent(oMoving));
    }
    if (!bEqual) {
        bool bNewSite = false;
        if (bInFile && roHeader.uKinematic == 0 && uLastEpochFlag != eRNX_EPOCHFLAG_NEW_SITE) {
            RNX_OBSEVENT oNewSite;
            oNewSite.uFlag = eRNX_EPOCHFLAG_NEW_SITE;
            Keep(WriteEvent(oNewSite));
            bNewSite = true;
        }
        if (oHeader.sMarkerName != roHeader.sMarkerName || bNewSite)
            Keep(SetMarkerName(roHeader.sMarkerName));
        if (oHeader.sMarkerNumber != roHeader.sMarkerNumber)
            Keep(SetMarkerNumber(roHeader.sMarkerNumber));
        if (oHeader.uMarkerType != roHeader.uMarkerType || oHeader.sMarkerTypeText != roHeader.sMarkerTypeText) {
            // A station without a marker type has no line for it: the next header goes without.
            if (roHeader.uMarkerType == eRNX_MARKER_NONE && RnxTrimmed(roHeader.sMarkerTypeText).empty()) {
                uMarkerType = eRNX_MARKER_NONE;
                DropHeaderText(eLABEL_MARKER_TYPE);
            } else {
                Keep(SetMarkerType(roHeader.uMarkerType, roHeader.sMarkerTypeText));
            }
        }
        if (!bPositionEqual)
            Keep(SetApproxPosition(roHeader.oApproxPosition));
        if (!AreTimesEqual(oHeader.oFirstEpoch, roHeader.oFirstEpoch))
            SetTimeOfFirstObs(roHeader.oFirstEpoch);
        if (!AreTimesEqual(oHeader.oLastEpoch, roHeader.oLastEpoch))
            SetTimeOfLastObs(roHeader.oLastEpoch);
    }
    StoreStationItems(roHeader);
    // Taken after the events above: a new-site event restarts the count of epochs. A refused
    // position stays the one that the file says.
    const uint32_t uEpochsCounted = oHeader.uNrOfEpochs;
    const RNX_APPROXPOSITION oPositionKept = oHeader.oApproxPosition;
    const RNX_PGMRUNBYDATE oProgramKept = oHeader.oProgram;
    const RNX_RINEXVERSIONTYPE oVersionKept = oHeader.oVersionType;
    oHeader = roHeader;
    oHeader.oApproxPosition = oPositionKept;
    // A station names no program as a rule: the one the host set stays.
    if (roHeader.oProgram.sProgram.empty() && roHeader.oProgram.sRunBy.empty() && roHeader.oProgram.oDate.IsUnset())
        oHeader.oProgram = oProgramKept;
    // Nor, as a rule, a version: the one the host set stays.
    if (!(roHeader.oVersionType.fVersion > 0.0f))
        oHeader.oVersionType = oVersionKept;
    oHeader.oLastEpoch = oLastEpochWritten;
    oHeader.dInterval = dSmallestSpacing;
    oHeader.uNrOfSatellites = uSatellitesCounted;
    oHeader.uNrOfEpochs = uEpochsCounted;
    oLastObsWritten = oLastObsInFile;
    uKinematic = roHeader.uKinematic;
    return eResult;
}

void CRnxWriterObs::StoreStationItems(const RNX_OBSHEADER& roHeader)
{
    // The header assembly does not build these lines from the header record: what the station
    // gives reaches the next header (an item it does not give stays as set). The current file
    // keeps its own lines.
    CRnxLineWriter* const pFileWriter = pLineWriter;
    pLineWriter = nullptr;
    const auto StoreXyz = [this](const RNX_ANTENNAXYZ& roMine, const RNX_ANTENNAXYZ& roTheirs, eRNX_LABEL eLabel,
                                 eRNX_ERROR (CRnxWriterObs::*pSetter)(const RNX_ANTENNAXYZ&)) {
        const bool bDiffers = roMine.uKind != roTheirs.uKind || roMine.dC1 != roTheirs.dC1 ||
                              roMine.dC2 != roTheirs.dC2 || roMine.dC3 != roTheirs.dC3;
        if (bDiffers && roTheirs.uKind != eRNX_COORD_NONE && (this->*pSetter)(roTheirs) != eRNX_S_OK)
            DropHeaderText(eLabel);
    };
    if ((oHeader.sObserver != roHeader.sObserver || oHeader.sAgency != roHeader.sAgency) &&
        !(roHeader.sObserver.empty() && roHeader.sAgency.empty()))
        SetObserverAgency(roHeader.sObserver, roHeader.sAgency);
    if ((oHeader.sReceiverNumber != roHeader.sReceiverNumber || oHeader.sReceiverType != roHeader.sReceiverType ||
         oHeader.sReceiverVersion != roHeader.sReceiverVersion) &&
        !(roHeader.sReceiverNumber.empty() && roHeader.sReceiverType.empty() && roHeader.sReceiverVersion.empty()))
        SetReceiver(roHeader.sReceiverNumber, roHeader.sReceiverType, roHeader.sReceiverVersion);
    if ((oHeader.sAntennaNumber != roHeader.sAntennaNumber || oHeader.sAntennaType != roHeader.sAntennaType) &&
        !(roHeader.sAntennaNumber.empty() && roHeader.sAntennaType.empty()))
        SetAntenna(roHeader.sAntennaNumber, roHeader.sAntennaType);
    const RNX_ANTENNADELTA& roDelta = roHeader.oAntennaDelta;
    if ((oHeader.oAntennaDelta.uKind != roDelta.uKind || oHeader.oAntennaDelta.dC1 != roDelta.dC1 ||
         oHeader.oAntennaDelta.dC2 != roDelta.dC2 || oHeader.oAntennaDelta.dC3 != roDelta.dC3) &&
        roDelta.uKind != eRNX_COORD_NONE) {
        // One delta per station, of either kind.
        DropHeaderText(eLABEL_ANTENNA_DELTA_HEN);
        DropHeaderText(eLABEL_ANTENNA_DELTA_XYZ);
        SetAntennaDelta(roDelta);
    }
    StoreXyz(oHeader.oAntennaBoresight, roHeader.oAntennaBoresight, eLABEL_ANTENNA_B_SIGHT_XYZ,
             &CRnxWriterObs::SetAntennaBoresight);
    if (oHeader.dAntennaZeroDirAzimuth != roHeader.dAntennaZeroDirAzimuth && roHeader.dAntennaZeroDirAzimuth != 0.0 &&
        SetAntennaZeroDirAzimuth(roHeader.dAntennaZeroDirAzimuth) != eRNX_S_OK)
        DropHeaderText(eLABEL_ANTENNA_ZERODIR_AZI);
    StoreXyz(oHeader.oAntennaZeroDirXyz, roHeader.oAntennaZeroDirXyz, eLABEL_ANTENNA_ZERODIR_XYZ,
             &CRnxWriterObs::SetAntennaZeroDirXyz);
    StoreXyz(oHeader.oCenterOfMass, roHeader.oCenterOfMass, eLABEL_CENTER_OF_MASS_XYZ, &CRnxWriterObs::SetCenterOfMass);
    pLineWriter = pFileWriter;
}

// ---------------------------------------------------------------------------------------------
// Header assembly

bool CRnxWriterObs::IsFileUsable() const
{
    return pLineWriter != nullptr && pLineWriter->pFile != nullptr && ferror(pLineWriter->pFile) == 0 &&
           feof(pLineWriter->pFile) == 0;
}

bool CRnxWriterObs::NeedsClockConversion(const RNX_OBSEPOCH& roEpoch, uint8_t uApplied)
{
    if ((roEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) == 0 || roEpoch.dRcvClockOffset == 0.0 ||
        !std::isfinite(roEpoch.dRcvClockOffset))
        return false;
    const bool bValuesApplied = (roEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED) != 0;
    return (uApplied != 0) != bValuesApplied;
}

bool CRnxWriterObs::HasUndeclaredGlonassPhase(const RNX_OBSEPOCH& roEpoch, bool bBeginsFile) const
{
    const bool bListInHeader = setLabelsPresent.count(eLABEL_GLONASS_SLOT_FRQ_NR) != 0 &&
                               !IsLabelSuppressed(eLABEL_GLONASS_SLOT_FRQ_NR);
    const uint32_t uDeclared = bBeginsFile ? (bListInHeader ? uSlotsListed : 0u) : uSlotsInFile;
    for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites) {
        if (roSatellite.uSystem != eRNX_SYS_GLONASS || roSatellite.uSatellite < 1 || roSatellite.uSatellite > 24 ||
            (uDeclared >> (roSatellite.uSatellite - 1) & 1) != 0)
            continue;
        for (const RNX_OBSVALUE& roValue : roSatellite.vValues)
            if (roValue.oCode.uType == eRNX_OBSTYPE_L &&
                (roValue.oCode.uBand == eRNX_BAND_1 || roValue.oCode.uBand == eRNX_BAND_2) &&
                std::isfinite(roValue.dValue))
                return true;
    }
    return false;
}

bool CRnxWriterObs::CanDeclareTypes()
{
    RemoveExcludedObsTypes(vObsTypes);
    std::string sText;
    return !vObsTypes.empty() && WriteAllSysObsTypes(sText, vObsTypes) == eRNX_S_OK;
}

void CRnxWriterObs::WriteHeaderBeforeTypesGo(const std::vector<RNX_SYSOBSTYPES>& rvTypes,
                                             const std::set<RNX_OBSKEY>& rsetExclusions)
{
    if (bHeaderForHeldEvents || vHeldEvents.empty() || IsHeaderWritten() || !IsFileUsable() || !CanDeclareTypes())
        return;
    std::vector<RNX_SYSOBSTYPES> vTypesNow = rvTypes;
    std::set<RNX_OBSKEY> setExclusionsNow = rsetExclusions;
    vTypesNow.swap(vObsTypes);
    setExclusionsNow.swap(setExclusions);
    bExclusionsChanged = true;
    const bool bDeclarable = CanDeclareTypes();
    vTypesNow.swap(vObsTypes);
    setExclusionsNow.swap(setExclusions);
    // The types in force are those just found declarable: exclusions that reached no header yet
    // (a system-0 key taken before the types came) must not strip them now.
    bExclusionsChanged = false;
    if (!bDeclarable) {
        // A listener told of the header's missing labels may change the types again meanwhile.
        bHeaderForHeldEvents = true;
        WriteFileHeader(RNX_DATETIME());
        bHeaderForHeldEvents = false;
    }
}

uint32_t CRnxWriterObs::FileTimeSystem() const
{
    if (!IsHeaderWritten())
        return eRNX_TIME_NONE;
    if (!oFirstObsWritten.IsUnset() && oFirstObsWritten.uTimeSystem != eRNX_TIME_NONE)
        return oFirstObsWritten.uTimeSystem;
    // A header written without a time (for events without one) cannot get the line later: a reader
    // takes the epochs in the time of the file's system, and in a mixed file in none at all.
    return uHeaderTimeSystem;
}

bool CRnxWriterObs::FitsFileTimeSystem(const RNX_DATETIME& roTime) const
{
    // The epoch lines give no time system: a reader takes every time in the one of TIME OF FIRST
    // OBS. A time of another system stays out of the file, unless it starts a file of its own.
    return !IsHeaderWritten() || roTime.uTimeSystem == FileTimeSystem() || IsNewFilePeriod(roTime, oHeader.oLastEpoch);
}

eRNX_ERROR CRnxWriterObs::ReportTypesMissing()
{
    oErrorInfo.uLabel = eLABEL_SYS_NR_OBS_TYPES;
    ReportMessage(oErrorInfo, eRNX_E_HEADER_DATA_MISSING);
    return eRNX_E_HEADER_DATA_MISSING;
}

eRNX_ERROR CRnxWriterObs::WriteFileHeader(const RNX_DATETIME& roFirstTime, const RNX_OBSEPOCH* pFirstEpoch)
{
    // The reader takes no file without SYS / # / OBS TYPES: until there are types, no file is
    // opened and nothing is written, not even into a file the host opened.
    if (!CanDeclareTypes())
        return ReportTypesMissing();
    uEpochsInFile = 0;
    uSpacedEpochsInFile = 0;
    bSlipsFirstInFile = false;
    bSlipsLastInFile = false;
    SetInterval(dInterval, 0.0005);
    // The smallest spacing is that of this file's epochs only.
    oHeader.dInterval = 0.0;
    // Without a time (a file that holds only events without one) the times of an earlier file
    // must not stand in the header.
    if (SetTimeOfFirstObs(roFirstTime) != eRNX_S_OK)
        DropHeaderText(eLABEL_TIME_OF_FIRST_OBS);
    oFirstObsWritten = roFirstTime;
    if (SetTimeOfLastObs(roFirstTime) != eRNX_S_OK)
        DropHeaderText(eLABEL_TIME_OF_LAST_OBS);

    // A file the host named gets the defaults too: without MARKER NAME and APPROX POSITION XYZ the
    // reader would take none of its epochs.
    // A blank name the host gave would stand as a blank line, which reads back as no name.
    // A station header's name is kept as given, a blank one too.
    if (IsBlankMarkerName(oHeader.sMarkerName))
        SetMarkerName("MARKER");
    if (oHeader.oApproxPosition.uKind == eRNX_COORD_NONE) {
        // Once in the kept comments is enough: they come back in every later header.
        if ((uOutputMode & eRNX_OM_NO_COMMENTS) == 0 &&
            std::find(oHeader.vComments.begin(), oHeader.vComments.end(), kEquatorComment) == oHeader.vComments.end()) {
            AddComment(kEquatorComment);
            if (std::find(oHeader.vComments.begin(), oHeader.vComments.end(), kEquatorComment) ==
                oHeader.vComments.end())
                oHeader.vComments.push_back(kEquatorComment);
        }
        RNX_APPROXPOSITION oEquator;
        oEquator.uKind = eRNX_COORD_NONE;
        oEquator.dC1 = 6378000.0;
        SetApproxPosition(oEquator);
    }
    // A reader asks for APPROX POSITION XYZ unless a MARKER TYPE line names a marker that moves: a
    // type that gives no line, or a line left out, keeps the position in, whatever was suppressed.
    const char* pMarkerText = RnxTableEntry(RnxMarkerTypeTexts, uMarkerType);
    const bool bMovingMarkerLine = uMarkerType >= eRNX_MARKER_SPACEBORNE && pMarkerText != nullptr &&
                                   setLabelsPresent.count(eLABEL_MARKER_TYPE) != 0 &&
                                   !IsLabelSuppressed(eLABEL_MARKER_TYPE) &&
                                   (oHeader.sMarkerTypeText.empty() || oHeader.sMarkerTypeText == pMarkerText);
    if (!bMovingMarkerLine)
        uSuppressedLabels &= ~(uint64_t(1) << eLABEL_APPROX_POSITION_XYZ);

    if (!IsFileUsable()) {
        std::string sName;
        BuildFileName(sName, oHeader.sMarkerName, oHeader.oFirstEpoch);
        CRnxLineWriter::Release(pLineWriter);
        pLineWriter = nullptr;
        CloseOutputFile(pOutputFile);
        FILE* pFile = nullptr;
        OpenOutputFile(BuildOutputPath(sName), pFile);
        pOutputFile = pFile;
        pLineWriter = new CRnxLineWriter(pFile);
    }

    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = DefaultVersionNumber();
    oVersionType.uFileType = eRNX_FILETYPE_OBS;
    oVersionType.uSatSystem = eRNX_SYS_MIXED;
    if (!vObsTypes.empty()) {
        const uint32_t uFirstSystem = vObsTypes.front().uSystem;
        const bool bSingle = std::all_of(vObsTypes.begin(), vObsTypes.end(),
                                         [uFirstSystem](const RNX_SYSOBSTYPES& e) { return e.uSystem == uFirstSystem; });
        if (bSingle)
            oVersionType.uSatSystem = uFirstSystem;
    }
    // The host's number when the writer takes it (a station header may bring any number).
    RNX_RINEXVERSIONTYPE oHostVersion = oVersionType;
    oHostVersion.fVersion = oHeader.oVersionType.fVersion;
    if (!(oHostVersion.fVersion > 0.0f) || SetRinexVersionType(oHostVersion) != eRNX_S_OK)
        SetRinexVersionType(oVersionType);

    RNX_PGMRUNBYDATE oProgram;
    FillPgmRunByDate(oHeader.oProgram, oProgram);
    SetPgmRunByDate(oProgram);

    std::string sText;
    // Output mode 0x1 keeps every COMMENT line out, the station header's as well, and the line a
    // comment given before the mode stored.
    if ((uOutputMode & eRNX_OM_NO_COMMENTS) != 0)
        DropHeaderText(eLABEL_COMMENT);
    else if (WriteComments(sText, oHeader.vComments) == eRNX_S_OK)
        StoreHeaderText(sText, eLABEL_COMMENT);

    if (setLabelsPresent.count(eLABEL_OBSERVER_AGENCY) == 0)
        SetObserverAgency(std::string(), std::string());

    if (WriteAntennaPhaseCenters(sText, oHeader.mAntennaPhaseCenters) == eRNX_S_OK)
        StoreHeaderText(sText, eLABEL_ANTENNA_PHASECENTER);

    if (WriteAllSysObsTypes(sText, vObsTypes) == eRNX_S_OK)
        StoreHeaderText(sText, eLABEL_SYS_NR_OBS_TYPES);

    if ((uOptions & eRNX_WO_RCV_CLOCK_OFFS_APPL) != 0) {
        // Without carrier frequencies the host's value stands as long as nothing must be converted.
        if (pFreqManager != nullptr || pFirstEpoch == nullptr || !NeedsClockConversion(*pFirstEpoch, 1)) {
            uRcvClockOffsApplied = 1;
        } else {
            oErrorInfo.uLabel = eLABEL_GLONASS_SLOT_FRQ_NR;
            ReportMessage(oErrorInfo, eRNX_W_HEADER_DATA_MISSING);
        }
    }
    sText.clear();
    AppendSigned(sText, uRcvClockOffsApplied != 0 ? 1 : 0, 6);
    AppendLabel(sText, eLABEL_RCV_CLOCK_OFFS_APPL);
    StoreHeaderText(sText, eLABEL_RCV_CLOCK_OFFS_APPL);

    if (WriteSysCorrApplied(sText, oHeader.vDcbsApplied, eLABEL_SYS_DCBS_APPLIED) == eRNX_S_OK)
        StoreHeaderText(sText, eLABEL_SYS_DCBS_APPLIED);
    if (WriteSysCorrApplied(sText, oHeader.vPcvsApplied, eLABEL_SYS_PCVS_APPLIED) == eRNX_S_OK)
        StoreHeaderText(sText, eLABEL_SYS_PCVS_APPLIED);

    ResolveScaleFactors();
    uint16_t uLines = 0;
    // No factor for a code this header declares: no line, not the one of the file before.
    if (WriteSysScaleFactors(sText, uLines, mResolvedScaleFactors, 0) == eRNX_S_OK && !sText.empty())
        StoreHeaderText(sText, eLABEL_SYS_SCALE_FACTOR);
    else
        DropHeaderText(eLABEL_SYS_SCALE_FACTOR);

    std::map<RNX_OBSKEY, double> mShifts;
    PreparePhaseShifts(mShifts);
    // No shifts to declare (no phase codes from 3.04): no line, and the label counts as missing.
    if (WriteSysPhaseShifts(sText, mShifts) == eRNX_S_OK && !sText.empty())
        StoreHeaderText(sText, PhaseShiftLabel());
    else
        DropHeaderText(PhaseShiftLabel());

    // END OF HEADER is set just before the write, and the host hears of missing labels only
    // once the header is in the file, so that a setter called from a report lands behind it.
    sText.clear();
    AppendLabel(sText, eLABEL_END_OF_HEADER);
    StoreHeaderText(sText, eLABEL_END_OF_HEADER);
    const eRNX_ERROR eResult = WriteHeader(pLineWriter);
    uSlotsInFile = auLineLengths[eLABEL_GLONASS_SLOT_FRQ_NR] != 0 ? uSlotsListed : 0u;
    uHeaderTimeSystem = RnxGetSystemTimeSystem(oHeader.oVersionType.uSatSystem);

    const uint32_t uLabelBefore = oErrorInfo.uLabel;
    for (uint32_t uLabel = 1; uLabel <= 34; ++uLabel) {
        // A label suppressed while the version (or marker type) did not ask for it is missing too.
        const uint32_t uCode = RnxObsLabelRefusalCode(uLabel, uMarkerType, uVersionCode);
        if (uCode == 0 || (setLabelsPresent.count(static_cast<eRNX_LABEL>(uLabel)) != 0 && !IsLabelSuppressed(uLabel)))
            continue;
        oErrorInfo.uLabel = uLabel;
        ReportMessage(oErrorInfo, static_cast<eRNX_ERROR>(uCode));
    }
    oErrorInfo.uLabel = uLabelBefore;

    // Each file of a moving antenna begins with its event: the line only, as the antenna moves on
    // and the comments kept for the station stay.
    if (uKinematic != 0) {
        RNX_OBSEVENT oMoving;
        oMoving.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
        WriteEventLine(oMoving);
    }
    std::vector<RNX_OBSEVENT> vHeld;
    vHeld.swap(vHeldEvents);
    for (const RNX_OBSEVENT& roHeld : vHeld) {
        WriteEventLine(roHeld);
        UpdateEpochFlagState(roHeld.uFlag);
    }
    return eResult;
}

// ---------------------------------------------------------------------------------------------
// End of a file

eRNX_ERROR CRnxWriterObs::FinishFile()
{
    // Events without a time given to a file that the host opened wait for its header; when no
    // epoch came to bring one, the header is written now, so that they are not lost.
    if (!IsHeaderWritten() && !vHeldEvents.empty() && IsFileUsable())
        WriteFileHeader(RNX_DATETIME());
    UpdateIntervalAndLastObs();
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!mObsCounts.empty()) {
        std::string sText;
        uint8_t uSatellites = 0;
        uint16_t uLines = 0;
        const eRNX_ERROR eCounts = WriteAllPrnNrOfObs(sText, uSatellites, uLines, mObsCounts, vObsTypes);
        if (eCounts != eRNX_S_OK) {
            // Satellites whose counts do not fit are left out of the statistics: the host hears it.
            RNX_ERRORINFO oInfo = oErrorInfo;
            oInfo.uLabel = eLABEL_PRN_NR_OF_OBS;
            ReportMessage(oInfo, eCounts);
        }
        if (eCounts == eRNX_S_OK || eCounts == eRNX_W_DATA_INVALID) {
            oHeader.uNrOfSatellites = uSatellites;
            std::string sLine;
            AppendSigned(sLine, uSatellites, 6);
            AppendLabel(sLine, eLABEL_NR_OF_SATELLITES);
            eResult = SetHeaderLine(sLine, eLABEL_NR_OF_SATELLITES, pLineWriter, 1);
            const eRNX_ERROR eCounts = SetHeaderLine(sText, eLABEL_PRN_NR_OF_OBS, pLineWriter, uLines);
            if (eResult == eRNX_S_OK)
                eResult = eCounts;
        }
        oRecordIndex.ClearEntries();
        mObsCounts.clear();
    }
    if (uEpochsInFile != 0) {
        oHeader.uNrOfSatellites = 0;
        oHeader.dInterval = 0.0;
        uEpochsInFile = 0;
        uSpacedEpochsInFile = 0;
    }
    bSlipsFirstInFile = false;
    bSlipsLastInFile = false;
    const eRNX_ERROR ePatch = PatchEventRecordCount(pLineWriter);
    return eResult != eRNX_S_OK ? eResult : ePatch;
}

eRNX_ERROR CRnxWriterObs::UpdateIntervalAndLastObs()
{
    // Epochs whose values all went unwritten count no observation, but are in the file.
    if (mObsCounts.empty() && uEpochsInFile == 0)
        return eRNX_S_OK;
    std::string sLine;
    const bool bFits = AppendFixedFitted(sLine, oHeader.dInterval, 10, 3);
    AppendLabel(sLine, eLABEL_INTERVAL);
    // A file with a single epoch has no spacing: an interval the host gave stays as written, and
    // so does the unknown one of a file without observations.
    const bool bNoSpacing = !(oHeader.dInterval > 0.0) && (dIntervalWritten > 0.0 || mObsCounts.empty());
    eRNX_ERROR eResult = eRNX_S_OK;
    if (bFits && oHeader.dInterval != dIntervalWritten && !bNoSpacing) {
        eResult = RewriteHeaderLine(sLine, eLABEL_INTERVAL, pLineWriter);
        dIntervalWritten = oHeader.dInterval;
    }
    const RNX_DATETIME& roLast = bSlipsLastInFile ? oLastSlipsInFile : oHeader.oLastEpoch;
    if (WriteTimeOfLastObs(sLine, roLast) == eRNX_S_OK && !AreTimesEqual(roLast, oLastObsWritten)) {
        const eRNX_ERROR eRewrite = RewriteHeaderLine(sLine, eLABEL_TIME_OF_LAST_OBS, pLineWriter);
        if (eResult == eRNX_S_OK)
            eResult = eRewrite;
        oLastObsWritten = roLast;
    }
    // A file begun by an event says its time first; the first observation is the first data record.
    if ((uEpochsInFile != 0 || bSlipsFirstInFile) && !AreTimesEqual(oFirstEpochInFile, oFirstObsWritten) &&
        FormatObsTime(sLine, oFirstEpochInFile) == eRNX_S_OK) {
        AppendLabel(sLine, eLABEL_TIME_OF_FIRST_OBS);
        const eRNX_ERROR eRewrite = RewriteHeaderLine(sLine, eLABEL_TIME_OF_FIRST_OBS, pLineWriter);
        if (eResult == eRNX_S_OK)
            eResult = eRewrite;
        oFirstObsWritten = oFirstEpochInFile;
    }
    return eResult;
}

// ---------------------------------------------------------------------------------------------
// Scale factors and phase shifts

void CRnxWriterObs::ResolveScaleFactors()
{
    // Resolved afresh: a factor an earlier file resolved for a code must not stand beside a factor
    // for all codes of its system given since (the reader refuses a code given two factors).
    mResolvedScaleFactors.clear();
    if (mScaleFactors.empty() || vObsTypes.empty())
        return;
    for (const RNX_SYSOBSTYPES& roEntry : vObsTypes) {
        const uint32_t uSystem = roEntry.uSystem;
        const auto itAll = mScaleFactors.find(RnxMakeObsKey(uSystem, 0, RNX_OBSCODE()));
        if (itAll != mScaleFactors.end()) {
            mResolvedScaleFactors[itAll->first] = itAll->second;
            continue;
        }
        for (const RNX_OBSCODE& roCode : roEntry.vCodes) {
            // The most general key that exists wins.
            const uint16_t* pFactor = FindMostGeneralFactor(mScaleFactors, uSystem, roCode);
            if (pFactor != nullptr)
                mResolvedScaleFactors[RnxMakeObsKey(uSystem, 0, roCode)] = *pFactor;
        }
    }
}

void CRnxWriterObs::InitDefaultPhaseShifts()
{
    for (const DefaultShift& roRow : kDefaultShifts) {
        if (IsRuleMet(roRow.eRule, uVersionCode))
            mDefaultPhaseShifts[RnxMakeObsKey(roRow.uSystem, 0, RnxMakeObsCode(eRNX_OBSTYPE_L, roRow.uBand, roRow.uAttribute))] =
                roRow.dCorrection;
    }
}

void CRnxWriterObs::PreparePhaseShifts(std::map<RNX_OBSKEY, double>& rmPhaseShifts)
{
    oRecordIndex.ClearShifts();
    bShiftsDeclaredZero = (uOptions & eRNX_WO_NO_PHASE_SHIFTS) != 0;
    if (bShiftsDeclaredZero) {
        uPhaseShiftsApplied = 0;
        const bool bHostShifts = !mPhaseShifts.empty();
        for (uint32_t uSystem = eRNX_SYS_GPS; uSystem <= eRNX_SYS_IRNSS; ++uSystem) {
            const RNX_OBSKEY oKey = RnxMakeObsKey(uSystem, 0, RNX_OBSCODE());
            if (bHostShifts)
                rmPhaseShifts[oKey] = 0.0;
            else
                mPhaseShifts[oKey] = 0.0;
        }
        if (!bHostShifts)
            rmPhaseShifts = mPhaseShifts;
        return;
    }
    uPhaseShiftsApplied = 1;
    if (uVersionCode == eRNX_VERSION_304) {
        CollectPhaseShifts();
    } else if (mPhaseShifts.empty()) {
        // Copy first: each call spreads the row over the system's satellites.
        const std::map<RNX_OBSKEY, double> mDefaults = mDefaultPhaseShifts;
        for (const auto& roRow : mDefaults) {
            RNX_PHASESHIFT oShift;
            oShift.uSystem = static_cast<uint32_t>(roRow.first.iSystem);
            oShift.oCode = roRow.first.oCode;
            SetPhaseShift(oShift, roRow.second);
        }
    }
    rmPhaseShifts = mPhaseShifts;
}

void CRnxWriterObs::CollectPhaseShifts()
{
    oRecordIndex.ClearShifts();
    std::map<RNX_OBSKEY, double> mSource;
    if (!mPhaseShifts.empty()) {
        mSource.swap(mPhaseShifts);
    } else {
        mSource = mDefaultPhaseShifts;
    }
    for (const RNX_SYSOBSTYPES& roEntry : vObsTypes) {
        for (const RNX_OBSCODE& roCode : roEntry.vCodes) {
            if (roCode.uType != eRNX_OBSTYPE_L)
                continue;
            RNX_PHASESHIFT oShift;
            oShift.uSystem = roEntry.uSystem;
            oShift.oCode = roCode;
            const RNX_OBSKEY oAll = RnxMakeObsKey(roEntry.uSystem, 0, roCode);
            auto it = mSource.find(oAll);
            if (it != mSource.end()) {
                SetPhaseShift(oShift, it->second);
                continue;
            }
            // Shifts given for single satellites keep their satellites (the values were corrected
            // by them), one entry per correction; keys of one code follow each other by satellite.
            std::vector<std::pair<double, std::vector<uint8_t>>> vGroups;
            for (it = mSource.upper_bound(oAll);
                 it != mSource.end() && it->first.iSystem == oAll.iSystem && it->first.oCode == roCode; ++it) {
                auto itGroup = std::find_if(vGroups.begin(), vGroups.end(), [&it](const auto& roGroup) {
                    return roGroup.first == it->second || (std::isnan(roGroup.first) && std::isnan(it->second));
                });
                if (itGroup == vGroups.end())
                    itGroup = vGroups.insert(vGroups.end(), {it->second, {}});
                itGroup->second.push_back(it->first.uSatellite);
            }
            if (vGroups.empty())
                SetPhaseShift(oShift, std::numeric_limits<double>::quiet_NaN());
            for (const auto& roGroup : vGroups) {
                oShift.vSatellites = roGroup.second;
                SetPhaseShift(oShift, roGroup.first);
            }
        }
    }
}

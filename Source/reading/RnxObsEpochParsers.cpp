// Observation epoch records: epoch lines, satellite lines and cycle-slip lines.
// The satellite line is the hot path of the whole library: it runs once per line of almost every
// observation file, so it works on the characters in place and allocates nothing per value.

#include <cmath>
#include <cstring>
#include <limits>

#include "RnxKeywordInterpreter.h"
#include "RnxNumberFields.h"
#include "RnxObsCodes.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// In metres per second; turns the receiver clock offset in seconds into metres for code
// observations.
const double kSpeedOfLight = 299792458.0;

inline bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Satellite number of columns 2-3 as "%d" of their first token reads it.
inline bool SatelliteNumber(std::string_view rsLine, int32_t& riNumber)
{
    // Both characters are read unchecked, so callers must first make sure the line has at least 3
    // characters.
    const char c1 = rsLine[1];
    const char c2 = rsLine[2];
    // Two digits are the usual case and need no temporary string; forms such as a blank-padded "
    // 7" go to RnxParseInt below.
    if (IsDigit(c1) && IsDigit(c2)) {
        riNumber = (c1 - '0') * 10 + (c2 - '0');
        return true;
    }
    return RnxParseInt(std::string(rsLine.substr(1, 2)), riNumber);
}

// First token of a field (blank, CR, LF delimited) of at most 31 characters; its length, 0 when blank.
inline size_t FieldToken(const char* pField, size_t uWidth, const char*& rpToken)
{
    // Reads up to uWidth characters without knowing the line's end, so the caller must clip the
    // width to the line. A NUL is not skipped as a blank but ends the token, so a field starting
    // with one has length 0.
    size_t i = 0;
    while (i < uWidth && (pField[i] == ' ' || pField[i] == '\r' || pField[i] == '\n'))
        ++i;
    size_t j = i;
    while (j < uWidth && pField[j] != ' ' && pField[j] != '\r' && pField[j] != '\n' && pField[j] != '\0')
        ++j;
    // Points into the caller's text and is not terminated there; it is usable only together with
    // the returned length.
    rpToken = pField + i;
    return j - i;
}

// "%d" of the first token of a field; false for a blank or unreadable field.
inline bool FieldInt(const char* pField, size_t uWidth, int32_t& riValue)
{
    const char* pToken = nullptr;
    const size_t uLength = FieldToken(pField, uWidth, pToken);
    return uLength != 0 && RnxScanInt(pToken, uLength, riValue);
}

// atof of the first token of a field after its D exponent became E; false for a blank field.
bool FieldReal(const char* pField, size_t uWidth, double& rdValue)
{
    const char* pToken = nullptr;
    size_t uLength = FieldToken(pField, uWidth, pToken);
    if (uLength == 0)
        return false;
    // The token is copied because the line itself must stay unchanged while the exponent letter is
    // replaced.
    char acText[32];
    if (uLength > sizeof(acText))
        uLength = sizeof(acText);
    std::memcpy(acText, pToken, uLength);
    bool bMinus = false;
    bool bPlus = false;
    // An uppercase D becomes E only when a sign follows, so 1.5D+03 turns into 1.5E+03 while
    // 1.5D03 reaches RnxAtof as written. The bound leaves room to look at the next character.
    for (size_t i = 0; i + 1 < uLength; ++i) {
        if ((acText[i] == 'D' || acText[i] == 'd') && (acText[i + 1] == '-' || acText[i + 1] == '+')) {
            bool& rbDone = acText[i + 1] == '-' ? bMinus : bPlus;
            if (!rbDone && acText[i] == 'D') {
                acText[i] = 'E';
                rbDone = true;
            }
        }
    }
    // Any token that is not blank counts as read, whatever RnxAtof makes of it.
    rdValue = RnxAtof(acText, uLength);
    return true;
}

// The first entry of a system wins. The result points into rvObsTypes and holds only as long as
// that vector is not changed; it is null when the system has no entry.
const std::vector<RNX_OBSCODE>* TypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvObsTypes, uint32_t uSystem)
{
    for (const RNX_SYSOBSTYPES& roTypes : rvObsTypes)
        if (roTypes.uSystem == uSystem)
            return &roTypes.vCodes;
    return nullptr;
}

void BuildPlan(CRnxKeywordInterpreter::ObsColumnPlan& roPlan, const std::vector<RNX_SYSOBSTYPES>& rvObsTypes,
               const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors, const std::map<RNX_OBSKEY, double>& rmPhaseShifts)
{
    for (size_t s = 0; s < 9; ++s) {
        roPlan.avScale[s].clear();
        roPlan.avShift[s].clear();
    }
    bool abSeen[9] = {};
    for (const RNX_SYSOBSTYPES& roTypes : rvObsTypes) {
        if (roTypes.uSystem >= 9 || abSeen[roTypes.uSystem])
            continue;
        std::vector<double>& rvScale = roPlan.avScale[roTypes.uSystem];
        rvScale.assign(roTypes.vCodes.size(), 1.0);
        bool bAnyFactor = false;
        for (size_t k = 0; k < roTypes.vCodes.size(); ++k) {
            auto it = rmScaleFactors.find(RnxMakeObsKey(roTypes.uSystem, 0, roTypes.vCodes[k]));
            if (it != rmScaleFactors.end() && it->second != 0 && it->second != 1) {
                rvScale[k] = it->second;
                bAnyFactor = true;
            }
        }
        abSeen[roTypes.uSystem] = true;
        // Dividing by one changes no value: a system without other factors divides by nothing.
        if (!bAnyFactor)
            rvScale.clear();
    }
    for (const auto& roEntry : rmPhaseShifts) {
        const RNX_OBSKEY& roKey = roEntry.first;
        if (roKey.iSystem < 0 || roKey.iSystem >= 9 || std::isnan(roEntry.second))
            continue;
        const std::vector<RNX_OBSCODE>* pvTypes = TypesOfSystem(rvObsTypes, static_cast<uint32_t>(roKey.iSystem));
        if (pvTypes == nullptr)
            continue;
        std::vector<std::vector<double>>& rvBySatellite = roPlan.avShift[roKey.iSystem];
        if (rvBySatellite.empty())
            rvBySatellite.resize(256);
        std::vector<double>& rvShift = rvBySatellite[roKey.uSatellite];
        for (size_t k = 0; k < pvTypes->size(); ++k) {
            if ((*pvTypes)[k] != roKey.oCode)
                continue;
            if (rvShift.empty())
                rvShift.assign(pvTypes->size(), std::numeric_limits<double>::quiet_NaN());
            rvShift[k] = roEntry.second;
        }
    }
    roPlan.bValid = true;
}

} // namespace

// Reads the date, flag, satellite count and clock offset of an epoch line. ruCount then tells how
// many satellite lines are expected, and each line parser counts it down. A bad flag gives an
// error, but the remaining fields are still read.
eRNX_ERROR CRnxKeywordInterpreter::ParseObsEpoch(const std::string& rsLine, RNX_OBSEPOCH& roEpoch,
                                                 uint16_t& ruCount, const uint8_t& ruClockOffsetApplied)
{
    // Columns: '>' 1, year 3-6, month 7-9, day 10-12, hour 13-15, minute 16-18, seconds 19-29,
    // flag 32, satellites 33-35, clock offset 42-56. The flag must be on the line.
    if (rsLine.size() < 32 || rsLine[0] != '>')
        return eRNX_W_DATA_READ_ERROR;
    const char* p = rsLine.data();
    const size_t uLength = rsLine.size();
    // Clips a field to the end of the line: with 50 characters, width(41, 15) is 9, and a field
    // starting past the end gets 0. The fields up to the flag need no clipping, as 32 characters
    // are already assured.
    auto width = [uLength](size_t uStart, size_t uWidth) {
        return uStart >= uLength ? size_t(0) : (uLength - uStart < uWidth ? uLength - uStart : uWidth);
    };

    int32_t iValue = 0;
    // A date or time part that cannot be read leaves the value roEpoch came with.
    if (FieldInt(p + 2, 4, iValue))
        roEpoch.oEpoch.uYear = static_cast<uint16_t>(iValue);
    if (FieldInt(p + 6, 3, iValue))
        roEpoch.oEpoch.uMonth = static_cast<uint8_t>(iValue);
    if (FieldInt(p + 9, 3, iValue))
        roEpoch.oEpoch.uDay = static_cast<uint8_t>(iValue);
    if (FieldInt(p + 12, 3, iValue))
        roEpoch.oEpoch.uHour = static_cast<uint8_t>(iValue);
    if (FieldInt(p + 15, 3, iValue))
        roEpoch.oEpoch.uMinute = static_cast<uint8_t>(iValue);
    double dSeconds = 0.0;
    if (FieldReal(p + 18, 11, dSeconds))
        roEpoch.oEpoch.dSeconds = dSeconds;

    eRNX_ERROR eResult = eRNX_S_OK;
    roEpoch.uFlag = eRNX_EPOCHFLAG_NONE;
    // The flag is stored plus one, so '0' becomes 1 and '6' becomes 7, while an unreadable flag
    // stays at NONE.
    if (FieldInt(p + 31, 1, iValue) && iValue >= 0 && iValue <= 6)
        roEpoch.uFlag = static_cast<uint32_t>(iValue) + 1;
    else
        eResult = eRNX_W_DATA_READ_ERROR;

    ruCount = 0;
    if (FieldInt(p + 32, width(32, 3), iValue))
        ruCount = static_cast<uint16_t>(iValue);
    // The cap bounds the memory reserved ahead; 999 is the most that three digits can announce.
    roEpoch.vSatellites.reserve(ruCount < 999 ? ruCount : 999);

    double dOffset = 0.0;
    // The bit records that an offset was written, so a given 0.0 differs from a blank field.
    if (FieldReal(p + 41, width(41, 15), dOffset)) {
        roEpoch.dRcvClockOffset = dOffset;
        roEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    }
    if (ruClockOffsetApplied != 0)
        roEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
    return eResult;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseObsSatelliteLine(std::string_view rsLine, RNX_OBSEPOCH& roEpoch,
                                                         uint16_t& ruCount, const ObsLineContext& roContext)
{
    const std::vector<RNX_SYSOBSTYPES>& rvObsTypes = roContext.rvObsTypes;
    const std::map<RNX_OBSKEY, uint16_t>& rmScaleFactors = roContext.rmScaleFactors;
    const std::map<RNX_OBSKEY, double>& rmPhaseShifts = roContext.rmPhaseShifts;
    IRnxReaderFreqManager* const pFreqManager = roContext.pFreqManager;
    std::vector<RNX_SATOBS>* const pvSpare = roContext.pvSpare;
    ObsColumnPlan* const pPlan = roContext.pPlan;
    const bool bKeepZeroValues = roContext.bKeepZeroValues;
    if (rsLine.size() < 3)
        return eRNX_W_DATA_READ_ERROR;
    const uint32_t uSystem = RnxGetSatSystemOfLetter(rsLine[0]);
    int32_t iNumber = 0;
    if (!SatelliteNumber(rsLine, iNumber)) {
        if (ruCount > 0)
            --ruCount;
        return eRNX_W_DATA_PRN_INVALID;
    }
    if (uSystem == eRNX_SYS_SBAS)
        iNumber += 100;
    if (!IsSatelliteInRange(uSystem, iNumber)) {
        if (ruCount > 0)
            --ruCount;
        return eRNX_W_DATA_PRN_INVALID;
    }

    if (pvSpare != nullptr && !pvSpare->empty()) {
        roEpoch.vSatellites.push_back(std::move(pvSpare->back()));
        pvSpare->pop_back();
    } else {
        roEpoch.vSatellites.emplace_back();
    }
    RNX_SATOBS& roSat = roEpoch.vSatellites.back();
    roSat.uSystem = uSystem;
    roSat.uSatellite = static_cast<uint8_t>(iNumber);
    roSat.vValues.clear();

    const std::vector<RNX_OBSCODE>* pvTypes = TypesOfSystem(rvObsTypes, uSystem);
    if (pvTypes != nullptr && !pvTypes->empty()) {
        const size_t uCells = (rsLine.size() - 1) / 16;
        const size_t uTypes = pvTypes->size() < uCells ? pvTypes->size() : uCells;
        const char* pLine = rsLine.data();
        const size_t uLength = rsLine.size();
        bool bScale = !rmScaleFactors.empty();
        bool bShift = roContext.bApplyPhaseShifts && !rmPhaseShifts.empty();
        const double* pScales = nullptr;
        const double* pShifts = nullptr;
        if (pPlan != nullptr && uSystem < 9 && (bScale || bShift)) {
            if (!pPlan->bValid)
                BuildPlan(*pPlan, rvObsTypes, rmScaleFactors, rmPhaseShifts);
            const std::vector<double>& rvScale = pPlan->avScale[uSystem];
            pScales = rvScale.size() >= uTypes ? rvScale.data() : nullptr;
            const std::vector<std::vector<double>>& rvBySatellite = pPlan->avShift[uSystem];
            if (!rvBySatellite.empty() && rvBySatellite[static_cast<uint8_t>(iNumber)].size() >= uTypes)
                pShifts = rvBySatellite[static_cast<uint8_t>(iNumber)].data();
            if (!roContext.bApplyPhaseShifts)
                pShifts = nullptr;
            bScale = false;
            bShift = false;
        }
        const bool bClock = roContext.bApplyClockOffset && pFreqManager != nullptr;
        if (roSat.vValues.capacity() < uTypes)
            roSat.vValues.reserve(pvTypes->size());
        // Cells whose 16 columns are all on the line are read with one load each; only the last
        // cell of a line may be shorter.
        const size_t uWholeCells = (uLength - 3) / 16;
        for (size_t k = 0; k < uTypes; ++k) {
            const RNX_OBSCODE& roCode = (*pvTypes)[k];
            const size_t uStart = 3 + 16 * k;
            double dValue;
            uint8_t uLLI, uSSI;
            if (k < uWholeCells) {
                dValue = RnxParseObsCell(pLine + uStart, uLLI, uSSI);
            } else {
                // The line ends inside this cell's indicators (its 14 value columns are there).
                dValue = RnxParseObsCellShort(pLine + uStart, uLength - uStart, uLLI, uSSI);
            }
            // C, L, D, S: non-zero, or zero with a strength when zeros are kept; I only when zeros are kept.
            const uint32_t uType = roCode.uType;
            const bool bKeep = uType - eRNX_OBSTYPE_C <= eRNX_OBSTYPE_S - eRNX_OBSTYPE_C
                                   ? dValue != 0.0 || (bKeepZeroValues && uSSI != 0)
                                   : uType == eRNX_OBSTYPE_I && bKeepZeroValues && (dValue != 0.0 || uSSI != 0);
            if (!bKeep)
                continue;

            if (pScales != nullptr)
                dValue /= pScales[k];
            else if (bScale) {
                auto it = rmScaleFactors.find(RnxMakeObsKey(uSystem, 0, roCode));
                if (it != rmScaleFactors.end() && it->second != 0)
                    dValue /= it->second;
            }
            if (pShifts != nullptr) {
                if (!std::isnan(pShifts[k]))
                    dValue -= pShifts[k];
            } else if (bShift) {
                auto it = rmPhaseShifts.find(RnxMakeObsKey(uSystem, static_cast<uint8_t>(iNumber), roCode));
                if (it != rmPhaseShifts.end() && !std::isnan(it->second))
                    dValue -= it->second;
            }
            if (bClock) {
                if (uType == eRNX_OBSTYPE_C) {
                    dValue -= roEpoch.dRcvClockOffset * kSpeedOfLight;
                } else if (uType == eRNX_OBSTYPE_L) {
                    const RNX_OBSKEY oKey = RnxMakeObsKey(uSystem, static_cast<uint8_t>(iNumber), roCode);
                    // The slot only matters for GLONASS; SBAS numbers do not fit it.
                    const int8_t iSlot = iNumber <= 127 ? static_cast<int8_t>(iNumber) : int8_t(0);
                    double dFrequency = 0.0;
                    if (pFreqManager->GetFrequency(oKey, iSlot, dFrequency, uVersionCode) == eRNX_S_OK &&
                        std::isfinite(dFrequency))
                        dValue -= dFrequency * roEpoch.dRcvClockOffset;
                }
            }
            // Stored field by field: a whole record built aside would be copied through a stalled load.
            RNX_OBSVALUE& roValue = roSat.vValues.emplace_back();
            roValue.oCode = roCode;
            roValue.dValue = dValue;
            roValue.uLLI = uLLI;
            roValue.uSSI = uSSI;
        }
    }
    if (ruCount > 0)
        --ruCount;
    return eRNX_S_OK;
}

// Reads the phase values of one satellite from a cycle-slip record into roEvent. The early returns
// leave ruCount as it was; only a stored slip takes one off.
eRNX_ERROR CRnxKeywordInterpreter::ParseObsCycleSlipLine(std::string_view rsLine, RNX_OBSEVENT& roEvent,
                                                         uint16_t& ruCount,
                                                         const std::vector<RNX_SYSOBSTYPES>& rvObsTypes)
{
    if (rsLine.size() < 3)
        return eRNX_W_DATA_READ_ERROR;
    const uint32_t uSystem = RnxGetSatSystemOfLetter(rsLine[0]);
    int32_t iNumber = 0;
    if (!SatelliteNumber(rsLine, iNumber))
        return eRNX_W_DATA_READ_ERROR;
    if (uSystem == eRNX_SYS_SBAS)
        iNumber += 100;
    if (!IsSatelliteInRange(uSystem, iNumber))
        return eRNX_W_DATA_READ_ERROR;

    // Same cells as a satellite line: 16 columns from column 4, the value in the first 14.
    RNX_CYCLESLIP oSlip;
    oSlip.uSystem = uSystem;
    oSlip.uSatellite = static_cast<uint8_t>(iNumber);
    const std::vector<RNX_OBSCODE>* pvTypes = TypesOfSystem(rvObsTypes, uSystem);
    size_t uPos = 3;
    const size_t uLength = rsLine.size();
    bool bEndedEarly = false;
    if (pvTypes != nullptr) {
        for (const RNX_OBSCODE& roCode : *pvTypes) {
            // A line that ends early (trailing blank cells trimmed) holds no more values, as a satellite line.
            if (uLength < uPos + 14) {
                bEndedEarly = true;
                break;
            }
            double dValue = 0.0;
            // Each cell is read, but only phase values other than zero are stored, so a slip may
            // end up with an empty list.
            if (FieldReal(rsLine.data() + uPos, 14, dValue) && dValue != 0.0 && roCode.uType == eRNX_OBSTYPE_L)
                oSlip.vPhases.emplace_back(roCode, dValue);
            // Stopping at the line's end keeps a last cell without indicators from looking
            // incomplete: with 17 characters, the position becomes 17 rather than 19.
            uPos = uLength < uPos + 16 ? uLength : uPos + 16;
        }
    }
    roEvent.vSatellites.push_back(std::move(oSlip));
    if (ruCount > 0)
        --ruCount;
    // Text beyond the known types is reported although the slip is already stored: two types end
    // at 35, so a line of 40 characters gives the error. Without a type list, anything after
    // column 3 does.
    return !bEndedEarly && uPos < uLength ? eRNX_W_DATA_READ_ERROR : eRNX_S_OK;
}

// Hands the satellites of a finished epoch to the spare list from which ParseObsSatelliteLine
// takes them. Moving them carries their value buffers along, and roEpoch is left without
// satellites.
void CRnxKeywordInterpreter::RecycleSatellites(RNX_OBSEPOCH& roEpoch, std::vector<RNX_SATOBS>& rvSpare)
{
    for (RNX_SATOBS& roSat : roEpoch.vSatellites)
        rvSpare.push_back(std::move(roSat));
    roEpoch.vSatellites.clear();
}

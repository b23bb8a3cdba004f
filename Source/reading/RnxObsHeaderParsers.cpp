// Observation header items that are lists and may continue over further lines with the same label.

#include "RnxKeywordInterpreter.h"

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>

#include "RnxLineFields.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

using namespace rnx_fields;

using rnx_fields::ReadInt;
inline bool ReadInt(const std::string& rsText, int32_t& riValue) { return RnxScanInt(rsText, riValue); }

// System of a one-letter field; 0 for a blank or a letter that names no system.
inline uint32_t SystemOf(const Field& roField) { return RnxGetSatSystemFromText(roField.Str()); }

// A system letter of a continuation line must be blank or repeat the record's system.
inline bool LetterFits(const Field& roLetter, uint32_t uSystem)
{
    return IsBlank(roLetter) || SystemOf(roLetter) == uSystem;
}

// Splits a list field into tokens: trimmed, then cut with the given minimum token length.
class TokenList {
public:
    TokenList(const Field& roField, size_t uMinLength) : m_sRest(RnxTrimmed(roField.Str())), m_uMinLength(uMinLength) {}

    bool Next(std::string& rsToken)
    {
        if (m_sRest.empty())
            return false;
        rsToken = RnxCutToken(m_sRest, m_uMinLength, 0);
        return !rsToken.empty();
    }

private:
    std::string m_sRest;
    size_t m_uMinLength;
};

// Items still expected, held in the counter's 8 bits (no list comes near 255 items).
inline uint8_t ToCounter(int64_t iLeft)
{
    return static_cast<uint8_t>(iLeft > 255 ? 255 : iLeft);
}

// Shared last step of the first-line parsers: the items still expected after uRead of iCount; a line
// holding more items than its count is refused.
bool StartCountDown(int32_t iCount, size_t uRead, uint8_t& ruRemaining)
{
    const int64_t iLeft = static_cast<int64_t>(iCount) - static_cast<int64_t>(uRead);
    if (iLeft < 0) {
        ruRemaining = 0;
        return false;
    }
    ruRemaining = ToCounter(iLeft);
    return true;
}

// Shared last step of the continuation parsers: k items read against the count still expected.
eRNX_ERROR CountDown(uint8_t& ruRemaining, size_t uRead)
{
    if (uRead > ruRemaining) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    ruRemaining = static_cast<uint8_t>(ruRemaining - uRead);
    return eRNX_S_OK;
}

bool HasCode(const std::vector<RNX_OBSCODE>& rvCodes, const RNX_OBSCODE& roCode)
{
    for (const RNX_OBSCODE& roHeld : rvCodes) {
        if (roHeld == roCode)
            return true;
    }
    return false;
}

// One code cell of a SYS / # / OBS TYPES line: a blank and three characters (the last may be blank).
// A cell that does not read as a code (a blank or unknown type or band, an unknown attribute) gives
// the zero code.
RNX_OBSCODE ObsTypeCell(const char* pCell, size_t uLength)
{
    if (uLength < 3 || pCell[0] != ' ')
        return RNX_OBSCODE();
    const RNX_OBSCODE oCode = CRnxKeywordInterpreter::ParseObsCode(pCell + 1, uLength - 1);
    const bool bAttributeRead = oCode.uAttribute != 0 || uLength < 4 || pCell[3] == ' ';
    return oCode.uType != 0 && oCode.uBand != 0 && bAttributeRead ? oCode : RNX_OBSCODE();
}

// Codes of a SYS / # / OBS TYPES line appended to the record, one per cell up to the last one that is
// not blank; false on a repeated code. The cells are the data columns: a code that does not read keeps
// its column as the zero code, whose values are never delivered.
bool AppendObsTypes(const Field& roCodes, RNX_SYSOBSTYPES& roRecord, size_t& ruRead)
{
    size_t uEnd = roCodes.n;
    while (uEnd > 0 && roCodes.p[uEnd - 1] == ' ')
        --uEnd;
    for (size_t uCell = 0; uCell < uEnd; uCell += 4) {
        const RNX_OBSCODE oCode = ObsTypeCell(roCodes.p + uCell, uEnd - uCell < 4 ? uEnd - uCell : 4);
        if (oCode != RNX_OBSCODE() && HasCode(roRecord.vCodes, oCode))
            return false;
        roRecord.vCodes.push_back(oCode);
        ++ruRead;
    }
    return true;
}

// Codes of a SYS / SCALE FACTOR line: each token read counts; repeated or unknown codes are skipped.
bool AppendScaleFactorCodes(const Field& roCodes, RNX_SCALEFACTOR& roRecord,
                            const std::vector<RNX_OBSCODE>* pAllowed, size_t& ruRead)
{
    bool bOk = true;
    TokenList oTokens(roCodes, 3);
    std::string sToken;
    while (oTokens.Next(sToken)) {
        ++ruRead;
        const RNX_OBSCODE oCode = CRnxKeywordInterpreter::ParseObsCode(sToken);
        if (HasCode(roRecord.vCodes, oCode) || pAllowed == nullptr || !HasCode(*pAllowed, oCode)) {
            bOk = false;
            continue;
        }
        roRecord.vCodes.push_back(oCode);
    }
    return bOk;
}

// Satellites of a SYS / PHASE SHIFT line. 103 ends the list; a number outside the record system's
// range gives 107 and is skipped. Every token counts.
eRNX_ERROR AppendPhaseShiftSatellites(const Field& roSatellites, RNX_PHASESHIFT& roRecord, size_t& ruRead)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    TokenList oTokens(roSatellites, 0);
    std::string sToken;
    while (oTokens.Next(sToken)) {
        int32_t iNumber = 0;
        bool bSbas = false;
        if (sToken.size() >= 3) {
            bSbas = sToken[0] == 'S' || sToken[0] == 's';
            if (!RnxParseInt(sToken.substr(1, 2), iNumber))
                return eRNX_W_DATA_READ_ERROR;
        } else if (!RnxParseInt(sToken, iNumber)) {
            return eRNX_W_DATA_READ_ERROR;
        }
        ++ruRead;
        if (bSbas)
            iNumber += 100;
        if (!CRnxKeywordInterpreter::IsSatelliteInRange(roRecord.uSystem, iNumber)) {
            eResult = eRNX_W_DATA_PRN_INVALID;
            continue;
        }
        roRecord.vSatellites.push_back(static_cast<uint8_t>(iNumber));
    }
    return eResult;
}

// Slot/frequency pairs of a GLONASS SLOT / FRQ # line; 103 ends the list on an entry that does not read
// or has no system letter or a frequency number out of range. A slot outside the satellite range gives
// 107 and is skipped.
eRNX_ERROR AppendSlotFrequencies(const Field& roEntries, std::vector<RNX_GLOSLOTFRQ>& rvEntries, size_t& ruRead)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    TokenList oTokens(roEntries, 0);
    std::string sSatellite;
    std::string sFrequency;
    while (oTokens.Next(sSatellite)) {
        if (sSatellite.size() < 3)
            return eRNX_W_DATA_READ_ERROR;
        int32_t iSlot = 0;
        if (!ReadInt(sSatellite.substr(1, 2), iSlot))
            return eRNX_W_DATA_READ_ERROR;
        int32_t iFrequency = 0;
        if (!oTokens.Next(sFrequency) || !ReadInt(sFrequency, iFrequency))
            return eRNX_W_DATA_READ_ERROR;
        const uint32_t uSystem = RnxGetSatSystemFromText(sSatellite.substr(0, 1));
        if (uSystem == eRNX_SYS_NONE || iFrequency < -7 || iFrequency > 13)
            return eRNX_W_DATA_READ_ERROR;
        ++ruRead;
        if (!CRnxKeywordInterpreter::IsSatelliteInRange(uSystem, iSlot)) {
            eResult = eRNX_W_DATA_PRN_INVALID;
            continue;
        }
        RNX_GLOSLOTFRQ oEntry;
        oEntry.uSlot = static_cast<uint8_t>(iSlot);
        oEntry.iFrequencyNumber = static_cast<int8_t>(iFrequency);
        rvEntries.push_back(oEntry);
    }
    return eResult;
}

// The nine I6 count fields of a PRN / # OF OBS line (columns 7-60), matched with the system's types
// by position from the counts already held. A blank field before a later count on the line, or on a
// line that the record must continue beyond, is a count not given (-1); blank fields at the end of the
// record's last line give nothing, so a continuation line may still follow.
eRNX_ERROR AppendObsCounts(const std::string& rsLine, RNX_PRNOBSCOUNT& roRecord,
                           const std::vector<RNX_OBSCODE>* pTypes, size_t& ruRead)
{
    static const size_t uFields = 9;
    Field aFields[uFields];
    size_t uTaken = 0;
    for (size_t j = 0; j < uFields; ++j) {
        const size_t uStart = 6 + 6 * j;
        if (uStart >= rsLine.size())
            break;
        aFields[j].p = rsLine.data() + uStart;
        aFields[j].n = rsLine.size() - uStart < 6 ? rsLine.size() - uStart : 6;
        uTaken = j + 1;
    }
    size_t uLastGiven = 0;   // one past the last non-blank field
    for (size_t j = 0; j < uTaken; ++j) {
        if (!IsBlank(aFields[j]))
            uLastGiven = j + 1;
    }
    const size_t uTypes = pTypes != nullptr ? pTypes->size() : 0;
    const size_t uHeld = roRecord.vCounts.size();
    const bool bLineFull = uTypes > uHeld + uFields;
    const size_t uUsed = bLineFull ? uFields : uLastGiven;
    for (size_t j = 0; j < uUsed; ++j) {
        const size_t uType = uHeld + j;
        if (uType >= uTypes)
            return eRNX_W_HEADER_DATA_UNKNOWN;   // a count beyond the system's types
        RNX_OBSCOUNT oCount;
        oCount.oCode = (*pTypes)[uType];
        int32_t iValue = 0;
        oCount.iCount = (j < uTaken && ReadInt(aFields[j], iValue)) ? iValue : -1;
        roRecord.vCounts.push_back(oCount);
        ++ruRead;
    }
    return eRNX_S_OK;
}

} // namespace

const std::vector<RNX_OBSCODE>* CRnxKeywordInterpreter::FindObsTypesOfSystem(
    const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists, uint32_t uSystem)
{
    for (const RNX_SYSOBSTYPES& roList : rvHeaderLists) {
        if (roList.uSystem == uSystem)
            return &roList.vCodes;
    }
    return nullptr;
}

std::vector<RNX_OBSCODE> CRnxKeywordInterpreter::GetObsTypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists,
                                                                     const RNX_SCALEFACTOR& roRecord)
{
    const std::vector<RNX_OBSCODE>* pCodes = FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem);
    return pCodes != nullptr ? *pCodes : std::vector<RNX_OBSCODE>();
}

std::vector<RNX_OBSCODE> CRnxKeywordInterpreter::GetObsTypesOfSystem(const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists,
                                                                     const RNX_PRNOBSCOUNT& roRecord)
{
    const std::vector<RNX_OBSCODE>* pCodes = FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem);
    return pCodes != nullptr ? *pCodes : std::vector<RNX_OBSCODE>();
}

// ---- SYS / # / OBS TYPES ----

eRNX_ERROR CRnxKeywordInterpreter::ParseSysObsTypes(const std::string& rsLine, RNX_SYSOBSTYPES& roRecord,
                                                    uint8_t& ruRemaining)
{
    Field aFields[3];
    if (CutFixed(rsLine, {1, -2, 3, 54}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = SystemOf(aFields[0]);
    int32_t iCount = 0;
    if (!ReadInt(aFields[1], iCount)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    size_t uRead = 0;
    if (!AppendObsTypes(aFields[2], roRecord, uRead)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    if (!StartCountDown(iCount, uRead, ruRemaining))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSysObsTypesContinuation(const std::string& rsLine,
                                                                RNX_SYSOBSTYPES& roRecord, uint8_t& ruRemaining)
{
    if (GetLabel(rsLine, 0) != eLABEL_SYS_NR_OBS_TYPES)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    Field aFields[3];
    if (CutFixed(rsLine, {1, -2, 3, 52}, aFields) < 3 || !LetterFits(aFields[0], roRecord.uSystem))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    int32_t iCount = 0;
    if (ReadInt(aFields[1], iCount) && iCount <= 0)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    size_t uRead = 0;
    if (!AppendObsTypes(aFields[2], roRecord, uRead)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    return CountDown(ruRemaining, uRead);
}

// ---- SYS / SCALE FACTOR ----

eRNX_ERROR CRnxKeywordInterpreter::ParseSysScaleFactor(const std::string& rsLine, uint16_t& ruFactor,
                                                       RNX_SCALEFACTOR& roRecord, uint8_t& ruRemaining,
                                                       const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists)
{
    Field aFields[4];
    if (CutFixed(rsLine, {1, -1, 4, -2, 2, 50}, aFields) < 4)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = SystemOf(aFields[0]);
    int32_t iFactor = 0;
    if (!ReadInt(aFields[1], iFactor) || (iFactor != 1 && iFactor != 10 && iFactor != 100 && iFactor != 1000)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    ruFactor = static_cast<uint16_t>(iFactor);
    int32_t iCount = 0;
    if (!ReadInt(aFields[2], iCount))
        iCount = 0;
    ruRemaining = 0;
    size_t uRead = 0;
    const bool bCodesOk = AppendScaleFactorCodes(aFields[3], roRecord,
                                                 FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem), uRead);
    if (!StartCountDown(iCount, uRead, ruRemaining))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    return bCodesOk ? eRNX_S_OK : eRNX_W_HEADER_DATA_UNKNOWN;
}

bool CRnxKeywordInterpreter::ListsScaleFactorCodes(const std::string& rsLine)
{
    Field aFields[3];
    int32_t iCount = 0;
    return CutFixed(rsLine, {1, -1, 4, -2, 2}, aFields) == 3 && ReadInt(aFields[2], iCount) && iCount > 0;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSysScaleFactorContinuation(const std::string& rsLine,
                                                                   const uint16_t& ruFactor,
                                                                   RNX_SCALEFACTOR& roRecord, uint8_t& ruRemaining,
                                                                   const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists)
{
    Field aFields[3];
    if (CutFixed(rsLine, {1, -1, 4, -2, -2, 50}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    if (GetLabel(rsLine, 0) != eLABEL_SYS_SCALE_FACTOR || !LetterFits(aFields[0], roRecord.uSystem))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    bool bOk = true;
    int32_t iFactor = 0;
    if (ReadInt(aFields[1], iFactor) && iFactor != static_cast<int32_t>(ruFactor))
        bOk = false;
    size_t uRead = 0;
    if (!AppendScaleFactorCodes(aFields[2], roRecord, FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem), uRead))
        bOk = false;
    const eRNX_ERROR eCount = CountDown(ruRemaining, uRead);
    return (bOk && eCount == eRNX_S_OK) ? eRNX_S_OK : eRNX_W_HEADER_DATA_UNKNOWN;
}

// ---- SYS / PHASE SHIFT ----

eRNX_ERROR CRnxKeywordInterpreter::ParseSysPhaseShift(const std::string& rsLine, double& rdCorrection,
                                                      RNX_PHASESHIFT& roRecord, uint8_t& ruRemaining) const
{
    Field aFields[5];
    const size_t uTaken = CutFixed(rsLine, {1, -1, 3, -1, 8, -2, 2, 42}, aFields);
    if (uTaken < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = SystemOf(aFields[0]);

    const std::string sCode = RnxTrimmed(aFields[1].Str());
    // A line with the system alone (no code) says the system has no shifts; it is no error.
    if (!sCode.empty()) {
        roRecord.oCode = ParseObsCode(sCode);
        // From 3.02 on the code carries its attribute.
        if (roRecord.oCode.uType == eRNX_OBSTYPE_NONE || roRecord.oCode.uBand == eRNX_BAND_NONE ||
            (roRecord.oCode.uAttribute == eRNX_ATTR_NONE && uVersionCode >= eRNX_VERSION_302))
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }

    if (IsBlank(aFields[2])) {
        rdCorrection = std::numeric_limits<double>::quiet_NaN();
    } else if (!RnxParseFixedPointAt(rsLine, 6, 8, 5, rdCorrection)) {
        rdCorrection = std::numeric_limits<double>::quiet_NaN();
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }

    int32_t iCount = 0;
    if (uTaken < 4 || !ReadInt(aFields[3], iCount)) {
        iCount = 0;
        ruRemaining = 0;
    }
    size_t uRead = 0;
    const eRNX_ERROR eSatellites =
        uTaken > 4 ? AppendPhaseShiftSatellites(aFields[4], roRecord, uRead) : eRNX_S_OK;
    if (eSatellites == eRNX_W_DATA_READ_ERROR)
        return eSatellites;
    if (!StartCountDown(iCount, uRead, ruRemaining))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    return eSatellites;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSysPhaseShiftContinuation(const std::string& rsLine,
                                                                  const double& rdCorrection,
                                                                  RNX_PHASESHIFT& roRecord, uint8_t& ruRemaining)
{
    const eRNX_LABEL eLabel = GetLabel(rsLine, 0);
    if (eLabel != eLABEL_SYS_PHASE_SHIFT && eLabel != eLABEL_SYS_PHASE_SHIFTS)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    Field aFields[4];
    if (CutFixed(rsLine, {1, -1, 3, -1, 8, -2, -2, 42}, aFields) < 4 || !LetterFits(aFields[0], roRecord.uSystem))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    if (!IsBlank(aFields[1]) && ParseObsCode(aFields[1].p, aFields[1].n) != roRecord.oCode)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    if (!IsBlank(aFields[2])) {
        double dCorrection = 0.0;
        RnxParseFixedPointAt(rsLine, 6, 8, 5, dCorrection);
        if (!(dCorrection == rdCorrection))   // a NaN correction on the first line matches nothing
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    size_t uRead = 0;
    const eRNX_ERROR eSatellites = AppendPhaseShiftSatellites(aFields[3], roRecord, uRead);
    if (eSatellites == eRNX_W_DATA_READ_ERROR)
        return eSatellites;
    const eRNX_ERROR eCount = CountDown(ruRemaining, uRead);
    return eCount != eRNX_S_OK ? eCount : eSatellites;
}

// ---- GLONASS SLOT / FRQ # and COD/PHS/BIS ----

eRNX_ERROR CRnxKeywordInterpreter::ParseGlonassSlotFrq(const std::string& rsLine,
                                                       std::vector<RNX_GLOSLOTFRQ>& rvEntries, uint8_t& ruRemaining)
{
    Field aFields[2];
    if (CutFixed(rsLine, {3, 57}, aFields) < 2)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    int32_t iCount = 0;
    if (!ReadInt(aFields[0], iCount)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    size_t uRead = 0;
    const eRNX_ERROR eEntries = AppendSlotFrequencies(aFields[1], rvEntries, uRead);
    if (eEntries != eRNX_S_OK && eEntries != eRNX_W_DATA_PRN_INVALID)
        return eEntries;
    if (!StartCountDown(iCount, uRead, ruRemaining))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    return eEntries;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseGlonassSlotFrqContinuation(const std::string& rsLine,
                                                                   std::vector<RNX_GLOSLOTFRQ>& rvEntries,
                                                                   uint8_t& ruRemaining)
{
    if (GetLabel(rsLine, 0) != eLABEL_GLONASS_SLOT_FRQ_NR)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    Field aFields[2];
    const size_t uTaken = CutFixed(rsLine, {3, 57}, aFields);
    if (uTaken == 0)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    size_t uRead = 0;
    eRNX_ERROR eEntries = eRNX_S_OK;
    if (uTaken > 1) {
        eEntries = AppendSlotFrequencies(aFields[1], rvEntries, uRead);
        if (eEntries != eRNX_S_OK && eEntries != eRNX_W_DATA_PRN_INVALID)
            return eEntries;
    }
    const eRNX_ERROR eCount = CountDown(ruRemaining, uRead);
    return eCount != eRNX_S_OK ? eCount : eEntries;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseGlonassCodPhsBis(const std::string& rsLine, RNX_GLOCODPHSBIS& roBiases)
{
    if (GetLabel(rsLine, 0) != eLABEL_GLONASS_COD_PHS_BIS)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    const size_t uFirst = rsLine.find_first_not_of(' ');
    if (uFirst == 60) {   // data columns blank: no bias given
        const double dNaN = std::numeric_limits<double>::quiet_NaN();
        roBiases.dC1C = roBiases.dC1P = roBiases.dC2C = roBiases.dC2P = dNaN;
        return eRNX_S_OK;
    }
    Field aFields[8];
    if (CutFixed(rsLine, {-1, 3, -1, 8, -1, 3, -1, 8, -1, 3, -1, 8, -1, 3, -1, 8}, aFields) < 8)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    static const char* const apCodes[4] = {"C1C", "C1P", "C2C", "C2P"};
    double* const apBiases[4] = {&roBiases.dC1C, &roBiases.dC1P, &roBiases.dC2C, &roBiases.dC2P};
    bool bStored = false;
    for (size_t uPair = 0; uPair < 4; ++uPair) {
        const Field& roCode = aFields[2 * uPair];
        const Field& roBias = aFields[2 * uPair + 1];
        if (roCode.n != 3)
            continue;
        for (size_t uCode = 0; uCode < 4; ++uCode) {
            if (roCode.Str() != apCodes[uCode])
                continue;
            std::string sToken = RnxGetToken(roBias.Str(), 0, 0);
            if (!sToken.empty()) {
                RnxExponentDToE(sToken);
                *apBiases[uCode] = RnxAtof(sToken);
                bStored = true;
            }
            break;
        }
    }
    return bStored ? eRNX_S_OK : eRNX_W_DATA_READ_ERROR;
}

// ---- PRN / # OF OBS ----

eRNX_ERROR CRnxKeywordInterpreter::ParsePrnNrOfObs(const std::string& rsLine, RNX_PRNOBSCOUNT& roRecord,
                                                   uint8_t& ruRemaining,
                                                   const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists)
{
    Field aFields[3];
    if (CutFixed(rsLine, {-3, 1, 2, 54}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = SystemOf(aFields[0]);
    const std::vector<RNX_OBSCODE>* pTypes = FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem);
    const size_t uTypes = pTypes != nullptr ? pTypes->size() : 0;
    ruRemaining = ToCounter(static_cast<int64_t>(uTypes));

    int32_t iNumber = 0;
    if (!ReadInt(aFields[1], iNumber)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    if (roRecord.uSystem == eRNX_SYS_SBAS)
        iNumber += 100;
    if (!IsSatelliteInRange(roRecord.uSystem, iNumber)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    roRecord.uSatellite = static_cast<uint8_t>(iNumber);

    size_t uRead = 0;
    if (AppendObsCounts(rsLine, roRecord, pTypes, uRead) != eRNX_S_OK) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    return CountDown(ruRemaining, uRead);
}

eRNX_ERROR CRnxKeywordInterpreter::ParsePrnNrOfObsContinuation(const std::string& rsLine,
                                                               RNX_PRNOBSCOUNT& roRecord, uint8_t& ruRemaining,
                                                               const std::vector<RNX_SYSOBSTYPES>& rvHeaderLists)
{
    if (GetLabel(rsLine, 0) != eLABEL_PRN_NR_OF_OBS)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    Field aFields[3];
    if (CutFixed(rsLine, {-3, 1, 2, 54}, aFields) < 3 || !LetterFits(aFields[0], roRecord.uSystem))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    int32_t iNumber = 0;
    if (ReadInt(aFields[1], iNumber)) {
        // A satellite given here must be the record's own.
        if (IsBlank(aFields[0]))
            return eRNX_W_HEADER_DATA_UNKNOWN;
        const uint32_t uLetterSystem = SystemOf(aFields[0]);
        if (uLetterSystem == eRNX_SYS_SBAS)
            iNumber += 100;
        if (!IsSatelliteInRange(uLetterSystem, iNumber) || iNumber != static_cast<int32_t>(roRecord.uSatellite))
            return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    size_t uRead = 0;
    if (AppendObsCounts(rsLine, roRecord, FindObsTypesOfSystem(rvHeaderLists, roRecord.uSystem), uRead) !=
        eRNX_S_OK) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    return CountDown(ruRemaining, uRead);
}

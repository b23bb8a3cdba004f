// Lines of meteorological and auxiliary-data files: # / TYPES OF OBSERV, SENSOR MOD/TYPE/ACC,
// SENSOR POS XYZ/H and the data records. The two file types differ in the type table, the epoch
// layout and the value fields.

#include "RnxKeywordInterpreter.h"

#include <cstring>
#include <limits>

#include "RnxLineFields.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

using namespace rnx_fields;

// Fills a value entry until a number is read into it, so a missing measurement stays distinct from
// a real 0.0.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Every file type other than auxiliary uses the meteorological table. CutTypes takes a result of 0
// as an unknown type.
uint32_t LookupType(uint32_t uFileType, const std::string& rsText)
{
    return uFileType == eRNX_FILETYPE_AUX ? RnxGetAuxObsTypeFromText(rsText) : RnxGetMetObsTypeFromText(rsText);
}

// Cuts the type tokens of columns 7-60 into rvTypes. Returns the number of types found, or -1 when a
// code repeats (the line then stops); rbUnknown is set for an unrecognised token.
int32_t CutTypes(uint32_t uFileType, const Field& roText, std::vector<uint32_t>& rvTypes, bool& rbUnknown)
{
    std::string sText = roText.Str();
    RnxTrimRight(sText);
    RnxTrimLeft(sText);
    int32_t iFound = 0;
    while (!sText.empty()) {
        // The loop can end only because this call takes the token off the front of sText.
        const std::string sToken = RnxCutToken(sText, 0, 0);
        if (sToken.empty())
            break;
        const uint32_t uCode = LookupType(uFileType, sToken);
        if (uCode == 0)
            rbUnknown = true;
        // rvTypes still holds the types of earlier lines, so a repeat is caught across
        // continuation lines too. An unknown token is stored as 0, so a second one counts as a
        // repeat.
        for (const uint32_t uKnown : rvTypes) {
            if (uKnown == uCode)
                return -1;
        }
        rvTypes.push_back(uCode);
        ++iFound;
    }
    return iFound;
}

// "%d" of a two-column field of the usual form, a digit after a blank or a digit; rbUsual is cleared
// for any other text. Without branches: the blanks of these fields follow no pattern.
inline int32_t ReadUsualTwoDigits(const char* pField, bool& rbUsual)
{
    const uint32_t uTens = static_cast<uint32_t>(static_cast<unsigned char>(pField[0])) - '0';
    const uint32_t uOnes = static_cast<uint32_t>(static_cast<unsigned char>(pField[1])) - '0';
    const bool bTens = uTens <= 9;
    rbUsual = rbUsual & (uOnes <= 9) & (bTens | (pField[0] == ' '));
    return static_cast<int32_t>((bTens ? uTens * 10 : 0) + uOnes);
}

// The epoch of a meteorological data line of the usual form, whose epoch columns all exist: digits in
// every field (a two-column field may start with a blank) and a year inside the range. False, with the
// epoch untouched, for any other line, which the general reading then takes.
bool ReadUsualMetEpoch(const std::string& rsLine, bool bLongYear, RNX_DATETIME& roEpoch)
{
    const char* pText = rsLine.data() + 1;
    bool bUsual = true;
    int32_t iYear = 0;
    if (bLongYear) {
        iYear = ReadUsualTwoDigits(pText, bUsual) * 100 + ReadUsualTwoDigits(pText + 2, bUsual);
        bUsual = bUsual && pText[0] != ' ' && pText[2] != ' ';
        pText += 4;
    } else {
        iYear = ReadUsualTwoDigits(pText, bUsual);
        pText += 2;
    }
    // Month, day, hour, minute and seconds, each after one skipped column.
    int32_t aiFields[5];
    for (size_t u = 0; u < 5; ++u)
        aiFields[u] = ReadUsualTwoDigits(pText + 1 + 3 * u, bUsual);
    uint16_t uYear = 0;
    if (!bUsual || !RnxYearOfNumber(iYear, uYear))
        return false;
    roEpoch.uYear = uYear;
    roEpoch.uMonth = static_cast<uint8_t>(aiFields[0]);
    roEpoch.uDay = static_cast<uint8_t>(aiFields[1]);
    roEpoch.uHour = static_cast<uint8_t>(aiFields[2]);
    roEpoch.uMinute = static_cast<uint8_t>(aiFields[3]);
    roEpoch.dSeconds = static_cast<double>(aiFields[4]);
    return true;
}

// The epoch of any data line by its layout; false for a line that cannot hold one (the epoch is
// validated by the caller).
bool ReadMetAuxEpoch(bool bAux, bool bLongYear, const std::string& rsLine, RNX_DATETIME& roEpoch)
{
    Field aFields[8];
    const size_t uTaken = bLongYear ? CutFixed(rsLine, {1, 4, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2}, aFields)
                                    : CutFixed(rsLine, {1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2}, aFields);
    if (uTaken < (bAux ? 7u : 6u) || rsLine.size() < 18 || aFields[0].p[0] != ' ')
        return false;
    if (!RnxParseYear(aFields[1].Str(), roEpoch.uYear))
        return false;
    uint8_t* apTargets[4] = {&roEpoch.uMonth, &roEpoch.uDay, &roEpoch.uHour, &roEpoch.uMinute};
    for (size_t u = 0; u < 4; ++u) {
        int32_t iValue = 0;
        if (ReadInt(aFields[2 + u], iValue))
            *apTargets[u] = static_cast<uint8_t>(iValue);
    }
    double dSeconds = 0.0;
    if (uTaken > 6 && ReadReal(aFields[6], dSeconds))
        roEpoch.dSeconds = dSeconds;
    int32_t iHundredths = 0;
    if (bAux && uTaken > 7 && ReadInt(aFields[7], iHundredths))
        roEpoch.dSeconds += iHundredths / 100.0;
    return true;
}

} // namespace

// Leaves in ruRemaining how many types the continuation lines must still bring: a count of 11 with
// nine types on this line leaves 2. A line too short for both fields returns before ruRemaining is
// touched.
eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxTypesOfObserv(uint32_t uFileType, const std::string& rsLine,
                                                            std::vector<uint32_t>& rvTypes, uint8_t& ruRemaining)
{
    Field aFields[2];
    if (CutFixed(rsLine, {6, 54}, aFields) < 2)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    int32_t iCount = 0;
    if (!ReadInt(aFields[0], iCount)) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    bool bUnknown = false;
    const int32_t iFound = CutTypes(uFileType, aFields[1], rvTypes, bUnknown);
    // This also refuses a negative count, because iFound is at least 0 once the first test has
    // passed.
    if (iFound < 0 || iFound > iCount) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    const int32_t iLeft = iCount - iFound;
    // Capped because the cast would wrap: 300 declared and 9 found leave 291, which would become
    // 35.
    ruRemaining = static_cast<uint8_t>(iLeft > 255 ? 255 : iLeft);
    return bUnknown ? eRNX_W_HEADER_DATA_UNKNOWN : eRNX_S_OK;
}

// Appends to the list begun by ParseMetAuxTypesOfObserv and counts ruRemaining down. A line with
// another label returns with ruRemaining unchanged.
eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxTypesOfObservContinuation(uint32_t uFileType,
                                                                        const std::string& rsLine,
                                                                        std::vector<uint32_t>& rvTypes,
                                                                        uint8_t& ruRemaining)
{
    if (GetLabel(rsLine, 0) != eLABEL_NR_TYPES_OF_OBSERV)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    Field aFields[2];
    if (CutFixed(rsLine, {6, 54}, aFields) < 2)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    int32_t iNumber = 0;
    // An unreadable count is accepted on a continuation line; one that can be read must be
    // positive.
    if (ReadInt(aFields[0], iNumber) && iNumber <= 0)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    bool bUnknown = false;
    const int32_t iFound = CutTypes(uFileType, aFields[1], rvTypes, bUnknown);
    // Keeping iFound within ruRemaining stops the unsigned subtraction below from wrapping.
    if (iFound < 0 || iFound > ruRemaining) {
        ruRemaining = 0;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    ruRemaining = static_cast<uint8_t>(ruRemaining - iFound);
    return bUnknown ? eRNX_W_HEADER_DATA_UNKNOWN : eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxSensorModTypeAcc(uint32_t uFileType, const std::string& rsLine,
                                                               RNX_SENSOR& roSensor)
{
    Field aFields[4];
    // Negative widths skip columns: model 1-20, type 21-40, accuracy 47-53, observation type
    // 58-59.
    if (CutFixed(rsLine, {20, 20, -6, 7, -4, 2}, aFields) < 4)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roSensor.sModel = RnxTrimmed(aFields[0].Str());
    roSensor.sType = RnxTrimmed(aFields[1].Str());
    double dAccuracy = 0.0;
    // The accuracy is optional: if it cannot be read, roSensor keeps the value it came with and
    // the line still succeeds.
    if (ReadReal(aFields[2], dAccuracy))
        roSensor.dAccuracy = dAccuracy;
    roSensor.uObsType = LookupType(uFileType, aFields[3].Str());
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxSensorPosXyzH(uint32_t uFileType, const std::string& rsLine,
                                                            RNX_SENSORPOS& roPosition)
{
    Field aFields[3];
    // The first 42 columns are cut only to reach the height in 43-56 and the type in 58-59;
    // ParseXyz reads the coordinates from the whole line.
    if (CutFixed(rsLine, {42, 14, -1, 2}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roPosition.uCoordKind = eRNX_COORD_XYZ;
    const eRNX_ERROR eXyz = ParseXyz(rsLine, roPosition);
    if (eXyz != eRNX_S_OK)
        return eXyz;
    double dHeight = 0.0;
    // Unlike the sensor accuracy, the height is required.
    if (!ReadReal(aFields[1], dHeight))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roPosition.dH = dHeight;
    roPosition.uObsType = LookupType(uFileType, aFields[2].Str());
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxDataRecord(uint32_t uFileType, const std::string& rsLine,
                                                         const std::vector<uint32_t>& rvTypes, int64_t& riRemaining,
                                                         RNX_METAUXDATA& roRecord) const
{
    const bool bAux = uFileType == eRNX_FILETYPE_AUX;
    const bool bLongYear = RnxMetAuxHasLongYear(uVersionCode);
    const size_t uFirstValue = (bAux ? 21u : 18u) + (bLongYear ? 2u : 0u);
    RNX_DATETIME& roEpoch = roRecord.oEpoch;
    const bool bUsual =
        !bAux && rsLine.size() >= uFirstValue && rsLine[0] == ' ' && ReadUsualMetEpoch(rsLine, bLongYear, roEpoch);
    if (!bUsual && !ReadMetAuxEpoch(bAux, bLongYear, rsLine, roEpoch))
        return eRNX_W_DATA_READ_ERROR;
    if (!roEpoch.IsValid())
        return eRNX_W_DATA_READ_ERROR;

    if (rsLine.size() <= uFirstValue)
        return eRNX_S_OK;
    return ParseMetAuxDataValues(uFileType, rsLine.c_str() + uFirstValue, rvTypes, riRemaining, roRecord);
}

eRNX_ERROR CRnxKeywordInterpreter::ParseMetAuxDataValues(uint32_t uFileType, const char* pText,
                                                         const std::vector<uint32_t>& rvTypes, int64_t& riRemaining,
                                                         RNX_METAUXDATA& roRecord) const
{
    const size_t uTypes = rvTypes.size();
    const size_t uFirst = roRecord.vValues.size();
    if (pText == nullptr || uFirst >= uTypes)
        return eRNX_S_OK;
    const bool bAux = uFileType == eRNX_FILETYPE_AUX;
    static_assert(RnxMetValueWidth == 7 && RnxMetValueDecimals == 1, "meteorological values are F7.1 fields");
    // Meteorological values end at a line end left in the text; auxiliary ones use the whole rest.
    size_t uLeft = bAux ? std::strlen(pText) : std::strcspn(pText, "\r\n");
    const size_t uLast = uFirst + RnxMetValuesPerLine < uTypes ? uFirst + RnxMetValuesPerLine : uTypes;
    eRNX_ERROR eResult = eRNX_S_OK;
    for (size_t u = uFirst; u < uLast; ++u) {
        double dValue = kNaN;
        uint32_t uWidth = RnxMetValueWidth;
        uint32_t uDecimals = RnxMetValueDecimals;
        if (bAux && !RnxGetAuxValueLayout(uVersionCode, rvTypes[u], uWidth, uDecimals)) {
            eResult = eRNX_W_DATA_INVALID;   // a code of no known field: no columns consumed
        } else if (uLeft >= uWidth) {
            if (bAux) {
                double dAuxValue = kNaN;
                RnxParseReal(pText, static_cast<uint8_t>(uWidth), static_cast<uint8_t>(uDecimals), dAuxValue);
                dValue = dAuxValue;
            } else {
                dValue = RnxParseMetValue(pText);
            }
            pText += uWidth;
            uLeft -= uWidth;
        } else if (bAux) {
            pText += uLeft;   // the rest cannot fill the field
            uLeft = 0;
            eResult = eRNX_W_DATA_INVALID;
        }
        // Built in place: a pair assembled on the stack and copied whole would wait for its two stores.
        roRecord.vValues.emplace_back(rvTypes[u], dValue);
    }
    riRemaining -= static_cast<int64_t>(uLast - uFirst);
    return eResult;
}

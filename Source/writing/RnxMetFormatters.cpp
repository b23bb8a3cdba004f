// Header lines and data records of meteorological and auxiliary-data files.

#include "RnxKeywordWriter.h"

#include <cmath>
#include <cstring>

#include "RnxNumberFields.h"
#include "RnxStringFormat.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// A file type other than eRNX_FILETYPE_AUX is looked up in the meteorological table. A code
// without an entry yields two blanks, so callers can append the result without a null check.
const char* TypeText(uint32_t uFileType, uint32_t uCode)
{
    const char* pText = uFileType == eRNX_FILETYPE_AUX ? RnxTableEntry(RnxAuxObsTypeTexts, uCode)
                                                       : RnxTableEntry(RnxMetObsTypeTexts, uCode);
    return pText != nullptr ? pText : "  ";
}

// A fixed-point field of a blank buffer: NaN stays blank, an infinity gets the overflow text with
// its sign (read back as that infinity). False for a finite value the field does not give back to a
// reader: too wide, or all nines (read as an infinity); the field is then left blank.
bool FormatValueField(char*& rpCursor, double dValue, uint32_t uWidth, uint32_t uDecimals)
{
    if (std::isnan(dValue)) {
        rpCursor += uWidth;
        return true;
    }
    char* const pField = rpCursor;
    if (std::isinf(dValue)) {
        RnxFormatOverflow(rpCursor, uWidth, uDecimals, dValue > 0.0);
        return true;
    }
    RnxFormatFixed(rpCursor, dValue, uWidth, uDecimals);
    double dRead = 0.0;
    RnxParseReal(pField, static_cast<uint8_t>(uWidth), static_cast<uint8_t>(uDecimals), dRead);
    if (std::isfinite(dRead) && std::fabs(dRead - dValue) <= 0.5000001 * std::pow(10.0, -double(uDecimals)))
        return true;
    std::memset(pField, ' ', uWidth);
    return false;
}

// A fixed-point field of a header line that a reader reads as a number token: false for an
// infinity or a value too wide for the field (nothing appended); NaN as "nan" when bNaNText, else
// blanks.
bool AppendHeaderValue(std::string& rsLine, double dValue, uint32_t uWidth, uint32_t uDecimals, bool bNaNText)
{
    if (std::isnan(dValue)) {
        // Not left to the C library, which may print "-nan".
        rsLine.append(bNaNText ? uWidth - 3 : uWidth, ' ');
        if (bNaNText)
            rsLine += "nan";
        return true;
    }
    if (std::isinf(dValue))
        return false;
    char acField[16];
    std::memset(acField, ' ', sizeof(acField));
    char* pCursor = acField;
    RnxFormatFixed(pCursor, dValue, uWidth, uDecimals);
    if (acField[uWidth - 1] == ' ')
        return false;
    rsLine.append(acField, uWidth);
    return true;
}

// A value right-aligned in a field of uWidth columns that ends before pEnd; false when it needs more.
bool PutUnsigned(char* pEnd, uint32_t uValue, uint32_t uWidth)
{
    // The digits are counted before anything is written, so a refused value leaves the buffer as
    // it was. For example, 100 in two columns is refused.
    if (RnxDigitCount(uValue) > uWidth)
        return false;
    RnxWriteDigits(pEnd, uValue, uWidth, 1);
    return true;
}

} // namespace

// Fills the field with the largest pattern of nines it can hold, after one column kept for the
// sign. With width 7 and one decimal the result is " 9999.9", or "-9999.9" for a negative value.
// The cursor moves by exactly uWidth in either case.
void RnxFormatOverflow(char*& rpCursor, uint32_t uWidth, uint32_t uDecimals, bool bPositive)
{
    char* const pField = rpCursor;
    rpCursor += uWidth;
    if (uWidth == 0)
        return;
    pField[0] = bPositive ? ' ' : '-';
    const uint32_t uDigits = uWidth - 1;
    // The point needs more digit columns than decimals. Without this test the unsigned index of
    // the point below would wrap in a narrow field; such a field gets nines only.
    const bool bPoint = uDecimals != 0 && uDigits > uDecimals;
    for (uint32_t u = 0; u < uDigits; ++u)
        pField[1 + u] = (bPoint && u == uDigits - 1 - uDecimals) ? '.' : '9';
}

size_t CRnxKeywordWriter::MaxMetAuxTypes(uint32_t uFileType)
{
    // FormatMetAuxRecord sizes its local arrays for 10 types and relies on this limit, so a larger
    // value here needs larger arrays there.
    return uFileType == eRNX_FILETYPE_AUX ? 3 : 10;
}

eRNX_ERROR CRnxKeywordWriter::FormatObsTypesLines(std::string& rsOut, uint32_t uFileType,
                                                  const std::vector<uint32_t>& rvTypes)
{
    std::string sText;
    AppendUnsigned(sText, rvTypes.size(), 6);
    size_t uLineStart = 0;
    for (size_t u = 0; u < rvTypes.size(); ++u) {
        // Nine types fill a line: 6 columns for the count and 9 times 6 for the types give 60, and
        // the label follows. A tenth type closes the line and starts another, with blanks in place
        // of the count.
        if (u > 0 && u % 9 == 0) {
            AppendLabel(sText, eLABEL_NR_TYPES_OF_OBSERV, uLineStart);
            uLineStart = sText.size();
            sText.append(6, ' ');
        }
        sText.append(4, ' ');
        sText += TypeText(uFileType, rvTypes[u]);
    }
    // sText may already hold finished lines, so the label is given the start of the current one.
    // An empty type list still produces one line, with a count of 0.
    AppendLabel(sText, eLABEL_NR_TYPES_OF_OBSERV, uLineStart);
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatSensorLine(std::string& rsOut, uint32_t uFileType, const RNX_SENSOR& roSensor)
{
    // An accuracy is a magnitude: a sign would be written as another value; a text the line
    // would cut would come back another one.
    if (roSensor.dAccuracy < 0.0 || roSensor.sModel.size() > 20 || roSensor.sType.size() > 20)
        return eRNX_W_DATA_INVALID;
    std::string sLine;
    AppendText(sLine, roSensor.sModel, 20, false, true);
    AppendText(sLine, roSensor.sType, 20, false, true);
    sLine.append(6, ' ');
    if (!AppendHeaderValue(sLine, roSensor.dAccuracy, 7, 1, false))
        return eRNX_W_DATA_INVALID;
    sLine.append(4, ' ');
    AppendText(sLine, TypeText(uFileType, roSensor.uObsType), 2, true);
    sLine += ' ';
    AppendLabel(sLine, eLABEL_SENSOR_MOD_TYPE_ACC);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatSensorPositionLine(std::string& rsOut, uint32_t uFileType,
                                                       const RNX_SENSORPOS& roPosition)
{
    std::string sLine;
    for (const double dValue : {roPosition.dX, roPosition.dY, roPosition.dZ, roPosition.dH}) {
        if (!AppendHeaderValue(sLine, dValue, 14, 4, true))
            return eRNX_W_DATA_INVALID;
    }
    sLine += ' ';
    AppendText(sLine, TypeText(uFileType, roPosition.uObsType), 2, true);
    sLine += ' ';
    AppendLabel(sLine, eLABEL_SENSOR_POS_XYZ_H);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatMetAuxRecord(char* pBuffer, size_t& ruLength, uint32_t& ruLines,
                                                 uint32_t uFileType, const RNX_METAUXDATA& roRecord,
                                                 const std::vector<uint32_t>& rvTypes) const
{
    const bool bAux = uFileType == eRNX_FILETYPE_AUX;
    const size_t uTypes = rvTypes.size();
    if (uTypes > MaxMetAuxTypes(uFileType))
        return eRNX_W_DATA_INVALID;
    // Each value has the column of its type: a value of a type not declared, or a second one of a
    // type, would not come back.
    size_t auColumnOf[10];
    bool abGiven[10] = {};
    for (size_t uValue = 0; uValue < roRecord.vValues.size(); ++uValue) {
        size_t uColumn = 0;
        while (uColumn < uTypes && rvTypes[uColumn] != roRecord.vValues[uValue].first)
            ++uColumn;
        if (uColumn == uTypes || abGiven[uColumn])
            return eRNX_W_DATA_INVALID;
        abGiven[uColumn] = true;
        auColumnOf[uColumn] = uValue;
    }
    std::memset(pBuffer, ' ', MetAuxRecordSize);

    // Epoch: blank, year, month, day, hour, minute in 3-column fields, seconds.
    const RNX_DATETIME& roEpoch = roRecord.oEpoch;
    const bool bLongYear = RnxMetAuxHasLongYear(uVersionCode);
    char* pCursor = pBuffer + 1;
    bool bFits = RnxIsYearReadable(roEpoch.uYear, !bLongYear);
    if (bFits) {
        if (bLongYear)
            PutUnsigned(pCursor + 4, roEpoch.uYear, 4);
        else
            PutUnsigned(pCursor + 2, roEpoch.uYear % 100u, 2);
    }
    pCursor += bLongYear ? 4 : 2;
    for (const uint32_t uField : {uint32_t(roEpoch.uMonth), uint32_t(roEpoch.uDay), uint32_t(roEpoch.uHour),
                                  uint32_t(roEpoch.uMinute)}) {
        bFits = PutUnsigned(pCursor + 3, uField, 2) && bFits;
        pCursor += 3;
    }
    RnxFormatFixed(pCursor, roEpoch.dSeconds, bAux ? 6 : 3, bAux ? 2 : 0);
    if (!bFits || pCursor[-1] == ' ') {
        std::memset(pBuffer, ' ', MetAuxRecordSize);
        return eRNX_W_DATA_INVALID;
    }

    char* pEnd = pCursor;   // end of the first line's text
    uint32_t uLines = 1;
    bool bValuesFit = true;
    if (bAux) {
        for (size_t u = 0; u < uTypes; ++u) {
            uint32_t uWidth = 0;
            uint32_t uDecimals = 0;
            if (!RnxGetAuxValueLayout(uVersionCode, rvTypes[u], uWidth, uDecimals))
                continue;
            const double dValue = abGiven[u] ? roRecord.vValues[auColumnOf[u]].second : std::nan("");
            bValuesFit = FormatValueField(pCursor, dValue, uWidth, uDecimals) && bValuesFit;
        }
        pEnd = pCursor;
    } else {
        char* const pValues = pCursor;
        size_t uHighest = 0;   // highest position (from 1) that received a value
        for (size_t u = 0; u < uTypes; ++u) {
            if (abGiven[u] && !std::isnan(roRecord.vValues[auColumnOf[u]].second))
                uHighest = u + 1;
        }
        const size_t uPerLine = RnxMetValuesPerLine;
        const uint32_t uWidth = RnxMetValueWidth;
        const size_t uFirstLine = uTypes <= uPerLine ? (uHighest > 0 ? uHighest : 1) : uPerLine;
        for (size_t u = 0; u < uFirstLine; ++u) {
            pCursor = pValues + uWidth * u;
            if (u < uTypes && abGiven[u])
                bValuesFit = FormatValueField(pCursor, roRecord.vValues[auColumnOf[u]].second, uWidth,
                                              RnxMetValueDecimals) && bValuesFit;
        }
        pEnd = pValues + uWidth * uFirstLine;
        if (uTypes > uPerLine) {
            *pEnd++ = '\r';
            *pEnd++ = '\n';
            char* const pContinuation = pEnd + 4;
            pEnd = pContinuation;
            for (size_t u = uPerLine; u < uHighest; ++u) {
                pCursor = pContinuation + uWidth * (u - uPerLine);
                if (abGiven[u])
                    bValuesFit = FormatValueField(pCursor, roRecord.vValues[auColumnOf[u]].second, uWidth,
                                                  RnxMetValueDecimals) && bValuesFit;
                pEnd = pContinuation + uWidth * (u + 1 - uPerLine);
            }
            uLines = 2;
        }
    }
    if (!bValuesFit) {
        std::memset(pBuffer, ' ', MetAuxRecordSize);
        return eRNX_W_DATA_INVALID;
    }
    *pEnd++ = '\r';
    *pEnd++ = '\n';
    ruLength = static_cast<size_t>(pEnd - pBuffer);
    ruLines += uLines;
    return eRNX_S_OK;
}

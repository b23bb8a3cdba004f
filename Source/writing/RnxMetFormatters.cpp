// Header lines and data records of meteorological and auxiliary-data files.

#include "RnxKeywordWriter.h"

#include <cmath>
#include <cstring>

#include "RnxStringFormat.h"
#include "RnxTables.h"

namespace {

// A file type other than eRNX_FILETYPE_AUX is looked up in the meteorological table. A code
// without an entry yields two blanks, so callers can append the result without a null check.
const char* TypeText(uint32_t uFileType, uint32_t uCode)
{
    const char* pText = uFileType == eRNX_FILETYPE_AUX ? RnxTableEntry(RnxAuxObsTypeTexts, uCode)
                                                       : RnxTableEntry(RnxMetObsTypeTexts, uCode);
    return pText != nullptr ? pText : "  ";
}

// A fixed-point field of a blank buffer: NaN stays blank; an infinity, or a finite value the field
// cannot hold, gets the overflow text with its sign.
void FormatValueField(char*& rpCursor, double dValue, uint32_t uWidth, uint32_t uDecimals)
{
    // Nothing is written for NaN. The cursor only steps over the field, which therefore has to be
    // blank before the call.
    if (std::isnan(dValue)) {
        rpCursor += uWidth;
        return;
    }
    char* const pField = rpCursor;
    if (std::isfinite(dValue)) {
        RnxFormatFixed(rpCursor, dValue, uWidth, uDecimals);
        // A right-aligned number ends in the last column, so a blank there means that it did not
        // fit. The zero width is tested first because such a field has no last column to read.
        if (uWidth == 0 || pField[uWidth - 1] != ' ')
            return;
    }
    // The cursor goes back to the start of the field, because RnxFormatOverflow advances it by the
    // full width itself.
    rpCursor = pField;
    RnxFormatOverflow(rpCursor, uWidth, uDecimals, dValue > 0.0);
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
    std::string sLine;
    AppendText(sLine, roSensor.sModel, 20, false, true);
    AppendText(sLine, roSensor.sType, 20, false, true);
    sLine.append(6, ' ');
    char acAccuracy[7];
    std::memset(acAccuracy, ' ', sizeof(acAccuracy));
    const double dAccuracy = std::fabs(roSensor.dAccuracy);
    // The sign is dropped first. Zero and NaN leave the seven columns blank.
    if (dAccuracy != 0.0 && !std::isnan(dAccuracy)) {
        char* pCursor = acAccuracy;
        // The cap is the largest value that seven columns with one decimal can hold: five digits,
        // the point and one decimal. An infinite accuracy also ends up as 99999.9.
        RnxFormatFixed(pCursor, dAccuracy < 99999.9 ? dAccuracy : 99999.9, 7, 1);
    }
    sLine.append(acAccuracy, sizeof(acAccuracy));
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
    // Four fields of 14 columns. The array has no terminating null, so the string below is built
    // with an explicit length.
    char acValues[56];
    std::memset(acValues, ' ', sizeof(acValues));
    char* pCursor = acValues;
    for (const double dValue : {roPosition.dX, roPosition.dY, roPosition.dZ, roPosition.dH}) {
        // Not left to the C library, which may print "-nan".
        if (std::isnan(dValue)) {
            // Right-aligned by hand: 11 blanks and 3 letters make up the 14 columns.
            std::memcpy(pCursor + 11, "nan", 3);
            pCursor += 14;
        } else {
            FormatValueField(pCursor, dValue, 14, 4);
        }
    }
    std::string sLine(acValues, sizeof(acValues));
    sLine += ' ';
    AppendText(sLine, TypeText(uFileType, roPosition.uObsType), 2, true);
    sLine += ' ';
    AppendLabel(sLine, eLABEL_SENSOR_POS_XYZ_H);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

// pBuffer must have room for MetAuxRecordSize characters; the text is not null-terminated and its
// length is returned in ruLength. ruLines is a running total that grows by the lines written. When
// the record is refused, neither of them changes.
eRNX_ERROR CRnxKeywordWriter::FormatMetAuxRecord(char* pBuffer, size_t& ruLength, uint32_t& ruLines,
                                                 uint32_t uFileType, const RNX_METAUXDATA& roRecord,
                                                 const std::vector<uint32_t>& rvTypes) const
{
    const bool bAux = uFileType == eRNX_FILETYPE_AUX;
    const size_t uTypes = rvTypes.size();
    if (uTypes > MaxMetAuxTypes(uFileType))
        return eRNX_W_DATA_INVALID;
    std::memset(pBuffer, ' ', MetAuxRecordSize);

    // Epoch: blank, year, month, day, hour, minute in 3-column fields, seconds.
    const RNX_DATETIME& roEpoch = roRecord.oEpoch;
    const bool bLongYear = RnxMetAuxHasLongYear(uVersionCode);
    char* pCursor = pBuffer + 1;
    // PutUnsigned takes the end of a field, not its start. The short form keeps the last two
    // digits, so 2024 is written as 24.
    const bool bYear = bLongYear ? PutUnsigned(pCursor + 4, roEpoch.uYear, 4)
                                 : PutUnsigned(pCursor + 2, roEpoch.uYear % 100u, 2);
    pCursor += bLongYear ? 4 : 2;
    bool bFits = bYear;
    for (const uint32_t uField : {uint32_t(roEpoch.uMonth), uint32_t(roEpoch.uDay), uint32_t(roEpoch.uHour),
                                  uint32_t(roEpoch.uMinute)}) {
        // The call stands before the && so that it runs even after an earlier field has failed.
        // Two digits in a three-column field leave a separating blank.
        bFits = PutUnsigned(pCursor + 3, uField, 2) && bFits;
        pCursor += 3;
    }
    RnxFormatFixed(pCursor, roEpoch.dSeconds, bAux ? 6 : 3, bAux ? 2 : 0);
    // A blank last column shows that the seconds did not fit. The buffer is cleared again so that
    // no partial epoch stays in it.
    if (!bFits || pCursor[-1] == ' ') {
        std::memset(pBuffer, ' ', MetAuxRecordSize);
        return eRNX_W_DATA_INVALID;
    }

    char* pEnd = pCursor;   // end of the first line's text
    uint32_t uLines = 1;
    if (bAux) {
        for (const uint32_t uType : rvTypes) {
            uint32_t uWidth = 0;
            uint32_t uDecimals = 0;
            if (!RnxGetAuxValueLayout(uVersionCode, uType, uWidth, uDecimals))
                continue;
            // A type without a value stays NaN and becomes a blank field, which keeps later values
            // in their columns. If a type occurs twice in the record, the first value is used.
            double dValue = std::nan("");
            for (const auto& roValue : roRecord.vValues) {
                if (roValue.first == uType) {
                    dValue = roValue.second;
                    break;
                }
            }
            FormatValueField(pCursor, dValue, uWidth, uDecimals);
        }
        pEnd = pCursor;
    } else {
        char* const pValues = pCursor;
        double adValues[10];
        bool abGiven[10] = {};
        size_t uHighest = 0;   // highest position (from 1) that received a value
        // Values are placed by the position of their type in rvTypes, whatever their order in the
        // record. Types not in the list are ignored, and a later value for the same type replaces
        // an earlier one.
        for (const auto& roValue : roRecord.vValues) {
            for (size_t u = 0; u < uTypes; ++u) {
                if (rvTypes[u] == roValue.first) {
                    adValues[u] = roValue.second;
                    abGiven[u] = true;
                    if (!std::isnan(roValue.second) && u + 1 > uHighest)
                        uHighest = u + 1;
                    break;
                }
            }
        }
        const size_t uPerLine = RnxMetValuesPerLine;
        const uint32_t uWidth = RnxMetValueWidth;
        // A single line stops after the last value given, but has at least one field. With five
        // types on one line and values for the first and third only, three fields are written, the
        // second blank. When a second line follows, the first keeps its full width.
        const size_t uFirstLine = uTypes <= uPerLine ? (uHighest > 0 ? uHighest : 1) : uPerLine;
        for (size_t u = 0; u < uFirstLine; ++u) {
            // The position is computed from the index, because a skipped field does not move the
            // cursor.
            pCursor = pValues + uWidth * u;
            if (u < uTypes && abGiven[u])
                FormatValueField(pCursor, adValues[u], uWidth, RnxMetValueDecimals);
        }
        pEnd = pValues + uWidth * uFirstLine;
        // The number of types decides on the second line, not the values present. If no value
        // falls on it, it holds just its four leading blanks.
        if (uTypes > uPerLine) {
            *pEnd++ = '\r';
            *pEnd++ = '\n';
            char* const pContinuation = pEnd + 4;
            pEnd = pContinuation;
            for (size_t u = uPerLine; u < uHighest; ++u) {
                pCursor = pContinuation + uWidth * (u - uPerLine);
                if (abGiven[u])
                    FormatValueField(pCursor, adValues[u], uWidth, RnxMetValueDecimals);
                pEnd = pContinuation + uWidth * (u + 1 - uPerLine);
            }
            uLines = 2;
        }
    }
    *pEnd++ = '\r';
    *pEnd++ = '\n';
    ruLength = static_cast<size_t>(pEnd - pBuffer);
    ruLines += uLines;
    return eRNX_S_OK;
}

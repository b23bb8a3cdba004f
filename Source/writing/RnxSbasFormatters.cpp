// REC INDEX/TYPE/VERS lines, SBAS message records and COMMENT texts of the writers.

#include "RnxKeywordWriter.h"

#include <cmath>

#include "RnxEpoch.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

constexpr uint8_t kHighestMessageType = 63;   // six bits

} // namespace

// Each receiver fills 60 columns before its label: 3 blanks, the index in 3, 14 blanks, then type
// and version in 20 each. The text grows in a local string and is swapped into rsOut at the end,
// so an empty list gives an empty text and success.
eRNX_ERROR CRnxKeywordWriter::FormatSbasRecIndexTypeVers(std::string& rsOut,
                                                         const std::vector<RNX_RECINDEXTYPEVERS>& rvReceivers) const
{
    std::string sText;
    for (const RNX_RECINDEXTYPEVERS& roEntry : rvReceivers) {
        // sText holds all the lines so far, so the label needs the offset at which the current one
        // begins.
        const size_t uLineStart = sText.size();
        sText.append(3, ' ');
        AppendUnsigned(sText, roEntry.uReceiverIndex, 3);
        sText.append(14, ' ');
        AppendLeft(sText, roEntry.sReceiverType, 20, 20);
        AppendLeft(sText, roEntry.sReceiverVersion, 20, 20);
        AppendLabel(sText, eLABEL_REC_INDEX_TYPE_VERS, uLineStart);
    }
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatSbasDataRecord(std::string& rsOut, const RNX_SBASRECORD& roRecord) const
{
    const RNX_DATETIME& roGiven = roRecord.oEpoch;
    // Blank band and source fields would be read as L1 and SBA: 0 has no text.
    const char* pBand = roRecord.uBand != 0 ? RnxTableEntry(RnxSbasBandTexts, roRecord.uBand) : nullptr;
    const char* pSource = roRecord.uSource != 0 ? RnxTableEntry(RnxSbasSourceTexts, roRecord.uSource) : nullptr;
    const size_t uBytes = roRecord.vMessage.size();
    // A satellite outside the SBAS numbers would be read back as an invalid PRN.
    if (!RnxIsCompleteEpoch(roGiven) || pBand == nullptr || pSource == nullptr ||
        !RnxIsSatelliteInRange(eRNX_SYS_SBAS, roRecord.uSatelliteNumber) || uBytes > 255 ||
        roRecord.uMessageLength != uBytes)
        return eRNX_W_DATA_INVALID;
    // The type is the six bits after the preamble, as the reader checks it against the bytes.
    if (roRecord.uMessageType > kHighestMessageType ||
        (uBytes >= 2 && roRecord.uMessageType != (roRecord.vMessage[1] >> 2)))
        return eRNX_W_DATA_INVALID;

    // The carry is decided on the tenths that are written, so 59.95 s shows as the next minute.
    RNX_DATETIME oEpoch = roGiven;
    double dTenths = std::floor(roGiven.dSeconds * 10.0 + 0.5);
    if (dTenths >= 600.0) {
        oEpoch.dSeconds = 0.0;
        RnxEpochAddSeconds(oEpoch, 60.0);
        dTenths -= 600.0;
    }
    oEpoch.dSeconds = dTenths / 10.0;
    if (!RnxIsYearReadable(oEpoch.uYear, true))
        return eRNX_W_DATA_INVALID;

    std::string sText;
    sText.reserve(48 + 8 + uBytes * 3 + (uBytes / 18 + 1) * 8);
    AppendUnsigned(sText, roRecord.uSatelliteNumber, 3);
    sText += ' ';
    AppendUnsigned(sText, oEpoch.uYear % 100u, 2, '0');
    for (const uint8_t uField : {oEpoch.uMonth, oEpoch.uDay, oEpoch.uHour, oEpoch.uMinute}) {
        sText += ' ';
        AppendUnsigned(sText, uField, 2, '0');
    }
    AppendFixed(sText, oEpoch.dSeconds, 5, 1);
    sText += "  ";
    AppendText(sText, pBand, 2, true);
    sText += "   ";
    AppendUnsigned(sText, uBytes, 3);
    sText += "   ";
    AppendUnsigned(sText, roRecord.uReceiverChannel, 3);
    sText += "   ";
    AppendText(sText, pSource, 3, true);

    static const char kHex[] = "0123456789ABCDEF";
    sText += "\r\n ";
    AppendUnsigned(sText, roRecord.uMessageType, 2);
    sText += "   ";
    for (size_t u = 0; u < uBytes; ++u) {
        if (u > 0 && u % 18 == 0)
            sText += "\r\n      ";
        const uint8_t uByte = roRecord.vMessage[u];
        sText += ' ';
        sText += kHex[uByte >> 4];
        sText += kHex[uByte & 0x0F];
    }
    sText += "\r\n";
    rsOut.swap(sText);
    return eRNX_S_OK;
}

// Lines of SBAS broadcast files: REC INDEX/TYPE/VERS, the first line of a message record and its
// message lines.

#include "RnxKeywordInterpreter.h"

#include "RnxLineFields.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

using rnx_fields::CutFixed;
using rnx_fields::Field;
using rnx_fields::FirstToken;
using rnx_fields::IsBlankRange;
using rnx_fields::ReadInt;

namespace {

// "%d" of the field's first token when it lies in 0-255.
bool ReadByteValue(const Field& roField, uint8_t& ruValue)
{
    int32_t iValue = 0;
    // The range is tested before the cast, which would turn 256 into 0. On failure ruValue keeps
    // its old value, and the callers rely on that for their presets.
    if (!ReadInt(roField, iValue) || iValue < 0 || iValue > 255)
        return false;
    ruValue = static_cast<uint8_t>(iValue);
    return true;
}

// Returns -1 for anything that is not a hex digit, so callers must test the sign before they
// combine two digits.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A line carrying one of the other labels is refused here, so that a header line is not taken for
// message data whatever its columns look like.
bool HasDataLineLabel(const std::string& rsLine)
{
    const eRNX_LABEL eLabel = CRnxKeywordInterpreter::GetLabel(rsLine, eRNX_FILETYPE_SBAS);
    return eLabel == eLABEL_DATA_RECORD || eLabel == eLABEL_UNKNOWN;
}

} // namespace

eRNX_ERROR CRnxKeywordInterpreter::ParseRecIndexTypeVers(const std::string& rsLine, RNX_RECINDEXTYPEVERS& roEntry)
{
    Field aFields[3];
    // Negative widths are columns passed over, positive ones become fields: the index is in
    // columns 4 to 6, the type in 21 to 40 and the version in 41 to 60.
    if (CutFixed(rsLine, {-3, 3, -14, 20, 20}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    uint8_t uIndex = 0;
    if (!ReadByteValue(aFields[0], uIndex))
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roEntry.uReceiverIndex = uIndex;
    roEntry.sReceiverType = RnxTrimmed(aFields[1].Str());
    roEntry.sReceiverVersion = RnxTrimmed(aFields[2].Str());
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSbasRecordFirstLine(const std::string& rsLine, int64_t& riByteCount,
                                                            RNX_SBASRECORD& roRecord)
{
    Field aFields[11];
    // The widths add up to 45 columns and yield eleven fields, so a shorter line cannot hold them
    // all.
    if (rsLine.size() < 45 ||
        CutFixed(rsLine, {3, -1, 2, -1, 2, -1, 2, -1, 2, -1, 2, 5, -2, 2, -3, 3, -3, 3, -3, 3}, aFields) < 11)
        return eRNX_W_DATA_READ_ERROR;

    int32_t iSatellite = 0;
    // A number that is unreadable or does not fit 16 bits, such as 70000, leaves the record's
    // preset in place, and the range test at the end then judges that preset.
    if (ReadInt(aFields[0], iSatellite) && iSatellite >= 0 && iSatellite <= 0xFFFF)
        roRecord.uSatelliteNumber = static_cast<uint16_t>(iSatellite);
    else
        iSatellite = roRecord.uSatelliteNumber;

    RNX_DATETIME& roEpoch = roRecord.oEpoch;
    if (!RnxParseYear(aFields[1].Str(), roEpoch.uYear))
        return eRNX_W_DATA_READ_ERROR;
    // A field that cannot be read keeps its preset; the validity test below catches it.
    ReadByteValue(aFields[2], roEpoch.uMonth);
    ReadByteValue(aFields[3], roEpoch.uDay);
    ReadByteValue(aFields[4], roEpoch.uHour);
    ReadByteValue(aFields[5], roEpoch.uMinute);
    const Field oSeconds = FirstToken(aFields[6]);
    // Blank seconds keep the preset. A Fortran style exponent such as 1.5D1 is rewritten with E
    // first, because the conversion does not know D.
    if (oSeconds.n > 0) {
        std::string sSeconds = oSeconds.Str();
        RnxExponentDToE(sSeconds);
        roEpoch.dSeconds = RnxAtof(sSeconds);
    }

    roRecord.uBand = RnxGetSbasBandFromText(aFields[7].Str());

    eRNX_ERROR eResult = eRNX_S_OK;
    uint8_t uLength = 0;
    // An unreadable length leaves riByteCount as the caller set it. Parsing continues, so the
    // remaining fields are still filled in, and the error is returned at the end.
    if (ReadByteValue(aFields[8], uLength)) {
        riByteCount = uLength;
        roRecord.uMessageLength = uLength;
        roRecord.vMessage.reserve(uLength);
    } else {
        eResult = eRNX_W_DATA_READ_ERROR;
    }
    if (!ReadByteValue(aFields[9], roRecord.uReceiverChannel))
        eResult = eRNX_W_DATA_READ_ERROR;
    roRecord.uSource = RnxGetSbasSourceFromText(aFields[10].Str());

    if (!roEpoch.IsValid())
        return eRNX_W_DATA_READ_ERROR;
    // Tested last, and only when everything else was readable: the reader takes this code to mean
    // that riByteCount can be used to skip the message lines.
    if (eResult == eRNX_S_OK && !IsSatelliteInRange(eRNX_SYS_SBAS, iSatellite))
        return eRNX_W_DATA_PRN_INVALID;
    return eResult;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSbasMessageLine(const std::string& rsLine, int64_t& riByteCount,
                                                        RNX_SBASRECORD& roRecord)
{
    if (rsLine.size() < 3)
        return eRNX_W_DATA_READ_ERROR;
    eRNX_ERROR eResult = eRNX_S_OK;

    bool bTyped = false;
    const Field oTypeField{rsLine.data() + 1, 2};
    if (FirstToken(oTypeField).n > 0) {
        if (ReadByteValue(oTypeField, roRecord.uMessageType))
            bTyped = true;
        else
            eResult = eRNX_W_DATA_READ_ERROR;
    }

    // Each byte is its own two columns: a blank or broken pair never borrows the next byte's digits.
    size_t uTaken = 0;
    for (size_t uFirst = 7; riByteCount > 0 && uFirst < rsLine.size(); uFirst += 3) {
        const int iHigh = HexDigit(rsLine[uFirst]);
        const int iLow = uFirst + 1 < rsLine.size() ? HexDigit(rsLine[uFirst + 1]) : -1;
        uint8_t uByte = 0;
        if (iHigh >= 0 && iLow >= 0)
            uByte = static_cast<uint8_t>(iHigh * 16 + iLow);
        else
            eResult = eRNX_W_DATA_READ_ERROR;
        roRecord.vMessage.push_back(uByte);
        --riByteCount;
        ++uTaken;
    }

    // Bytes beyond the announced length would be lost.
    if (riByteCount <= 0 && !IsBlankRange(rsLine, 7 + 3 * uTaken))
        eResult = eRNX_W_DATA_READ_ERROR;
    // The six bits after the 8-bit preamble are the message type.
    if (eResult == eRNX_S_OK && bTyped && uTaken >= 2 && roRecord.vMessage.size() >= 2 &&
        (roRecord.vMessage[1] >> 2) != roRecord.uMessageType)
        eResult = eRNX_W_DATA_INVALID;
    return eResult;
}

bool CRnxKeywordInterpreter::IsSbasTypeLine(const std::string& rsLine)
{
    if (rsLine.size() < 3 || !HasDataLineLabel(rsLine))
        return false;
    if (rsLine.size() >= 7)
        return GetDataLineKind(rsLine, eRNX_FILETYPE_SBAS) == 2;
    // Lines of three to six characters are judged here by their columns: the first blank,
    // something in the next two, and blanks up to where the bytes would start.
    return rsLine[0] == ' ' && !IsBlankRange(rsLine, 1, 3) && IsBlankRange(rsLine, 3, 7);
}

bool CRnxKeywordInterpreter::IsSbasMessageLine(const std::string& rsLine)
{
    if (IsSbasTypeLine(rsLine))
        return true;
    return HasDataLineLabel(rsLine) && GetDataLineKind(rsLine, eRNX_FILETYPE_SBAS) == 3;
}

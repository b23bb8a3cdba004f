#include "RnxKeywordWriter.h"

#include <charconv>
#include <cmath>

#include "RnxEpoch.h"
#include "RnxStringFormat.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// FormatEventEpochLine spells out the same line end itself, so a change here has to be made there
// too.
const char* const kLineEnd = "\r\n";

} // namespace

// The buffer holds the 20 digits of the largest 64-bit value. With width 2 and pad '0', 7 becomes
// "07"; 1234 in width 3 stays "1234" and pushes the following columns to the right.
void CRnxKeywordWriter::AppendUnsigned(std::string& rsOut, uint64_t uValue, uint32_t uWidth, char cPad)
{
    char acDigits[24];
    const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), uValue);
    const size_t uLength = static_cast<size_t>(oResult.ptr - acDigits);
    if (uWidth > uLength)
        rsOut.append(uWidth - uLength, cPad);
    rsOut.append(acDigits, uLength);
}

namespace {

// The text with its control characters as blanks.
void AppendPrintable(std::string& rsOut, const std::string& rsText, size_t uLength)
{
    // Only the part added here is cleaned, so line ends already in the out string survive.
    const size_t uStart = rsOut.size();
    rsOut.append(rsText, 0, uLength);
    for (size_t u = uStart; u < rsOut.size(); ++u) {
        // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed,
        // and would be blanked as control characters.
        const unsigned char c = static_cast<unsigned char>(rsOut[u]);
        if (c < 0x20 || c == 0x7F)
            rsOut[u] = ' ';
    }
}

} // namespace

// Without bCut a long text moves everything after it: "ABCDE" in width 3 is written whole, while
// with bCut it becomes "ABC". The cut keeps the leading characters for right-aligned text too.
void CRnxKeywordWriter::AppendText(std::string& rsOut, const std::string& rsText, size_t uWidth, bool bRightAlign,
                                   bool bCut)
{
    size_t uLength = rsText.size();
    if (bCut && uLength > uWidth)
        uLength = uWidth;
    const size_t uPad = uWidth > uLength ? uWidth - uLength : 0;
    if (bRightAlign)
        rsOut.append(uPad, ' ');
    AppendPrintable(rsOut, rsText, uLength);
    if (!bRightAlign)
        rsOut.append(uPad, ' ');
}

// Width and precision are separate limits: "ABCDE" with width 10 and precision 3 gives "ABC" and
// seven blanks.
void CRnxKeywordWriter::AppendLeft(std::string& rsOut, const std::string& rsText, size_t uWidth, size_t uPrecision)
{
    const size_t uLength = rsText.size() < uPrecision ? rsText.size() : uPrecision;
    AppendPrintable(rsOut, rsText, uLength);
    if (uLength < uWidth)
        rsOut.append(uWidth - uLength, ' ');
}

// The sign counts towards the width, so -5 in width 4 gives two blanks and "-5".
void CRnxKeywordWriter::AppendSigned(std::string& rsOut, int64_t iValue, size_t uWidth)
{
    char acDigits[24];
    const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), iValue);
    const size_t uLength = static_cast<size_t>(oResult.ptr - acDigits);
    if (uLength < uWidth)
        rsOut.append(uWidth - uLength, ' ');
    rsOut.append(acDigits, uLength);
}

void CRnxKeywordWriter::AppendFixed(std::string& rsOut, double dValue, size_t uWidth, int iDecimals)
{
    // The largest double has 309 digits before the point, so with sign and point there is room for
    // 89 decimals. If the conversion fails, the length is zero and the field comes out blank.
    char acDigits[400];
    const std::to_chars_result oResult =
        std::to_chars(acDigits, acDigits + sizeof(acDigits), dValue, std::chars_format::fixed, iDecimals);
    const size_t uLength = oResult.ec == std::errc() ? static_cast<size_t>(oResult.ptr - acDigits) : 0;
    if (uLength < uWidth)
        rsOut.append(uWidth - uLength, ' ');
    rsOut.append(acDigits, uLength);
}

bool CRnxKeywordWriter::AppendFixedFitted(std::string& rsOut, double dValue, size_t uWidth, int iDecimals)
{
    if (!std::isfinite(dValue))
        return false;
    char acDigits[400];
    // Drops one decimal at a time until the text fits. 12345.678 in width 8 with 3 decimals needs
    // 9 columns, so it is written as "12345.68". With no decimals left the point disappears as
    // well.
    for (int iPlaces = iDecimals; iPlaces >= 0; --iPlaces) {
        const std::to_chars_result oResult =
            std::to_chars(acDigits, acDigits + sizeof(acDigits), dValue, std::chars_format::fixed, iPlaces);
        if (oResult.ec != std::errc())
            return false;
        const size_t uLength = static_cast<size_t>(oResult.ptr - acDigits);
        if (uLength <= uWidth) {
            rsOut.append(uWidth - uLength, ' ');
            rsOut.append(acDigits, uLength);
            return true;
        }
    }
    return false;
}

// Cuts at line breaks first and then by length. sRest holds the text not yet looked at, and
// sPending the remainder of a line that may be too long for one piece. The loop tests at its end,
// which is why an empty text still gives one piece.
void CRnxKeywordWriter::SplitComment(const std::string& rsText, std::vector<std::string>& rvPieces)
{
    std::string sRest = rsText;
    RnxTrimRight(sRest);
    std::string sPending;
    do {
        std::string sPiece;
        // The remainder of a long line goes out before the next line is taken, which keeps the
        // pieces in order: 130 characters give pieces of 60, 60 and 10.
        if (!sPending.empty()) {
            sPiece = RnxCutColumns(sPending, 0, 59);
        } else if (sRest.size() <= 60) {
            // A rest of at most 60 characters cannot hold a longer line, so no cut by length is
            // needed. An empty token clears the rest, which lets the loop end.
            sPiece = RnxCutToken(sRest, 0, 1);
            if (sPiece.empty())
                sRest.clear();
        } else {
            sPending = RnxCutToken(sRest, 0, 1);
            if (sPending.empty())
                sRest.clear();
            sPiece = RnxCutColumns(sPending, 0, 59);
        }
        std::string sPrintable;
        AppendPrintable(sPrintable, sPiece, sPiece.size());
        rvPieces.push_back(sPrintable);
    } while (!sRest.empty() || !sPending.empty());
}

void CRnxKeywordWriter::AppendLabel(std::string& rsLine, eRNX_LABEL eLabel, size_t uLineStart)
{
    // The length is measured from uLineStart, so a line can be finished inside a text that already
    // holds others. Data of 45 characters get 15 blanks, and the label begins in column 61.
    const size_t uLength = rsLine.size() - uLineStart;
    if (uLength < 60)
        rsLine.append(60 - uLength, ' ');
    rsLine += RnxGetLabelText(eLabel);
    rsLine += kLineEnd;
}

// The limits rise, and each branch relies on the earlier ones having failed: 2.11 gives
// eRNX_VERSION_210, 3.0 gives eRNX_VERSION_301 and 3.05 keeps the initial value. They are float
// literals because a float 3.02 compared with a double 3.02 would not be equal and could land in
// the wrong range.
bool CRnxKeywordWriter::SelectVersionCode(float fVersion, uint32_t uFileType, uint32_t& ruVersionCode)
{
    uint32_t uCode = eRNX_VERSION_304;   // also for a version that is not a number
    if (fVersion < 2.0f) {
        uCode = eRNX_VERSION_BELOW_200;
    } else if (fVersion < 2.2f) {
        uCode = eRNX_VERSION_210;
    } else if (fVersion < 3.0f) {
        if (uFileType != eRNX_FILETYPE_AUX)
            return false;
        uCode = eRNX_VERSION_220;
    } else if (fVersion < 3.02f) {
        uCode = eRNX_VERSION_301;
    } else if (fVersion < 3.03f) {
        uCode = eRNX_VERSION_302;
    } else if (fVersion < 3.04f) {
        uCode = eRNX_VERSION_303;
    }
    ruVersionCode = uCode;
    return true;
}

eRNX_ERROR CRnxKeywordWriter::WriteRinexVersionType(std::string& rsOut, const RNX_RINEXVERSIONTYPE& roVersionType)
{
    const char* pFileType = RnxTableEntry(RnxFileTypeTexts, roVersionType.uFileType);
    const char* pSystem = RnxTableEntry(RnxSystemNames, roVersionType.uSatSystem);
    if (pFileType == nullptr || pSystem == nullptr || roVersionType.uFileType > 5 || roVersionType.uSatSystem > 8)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    uint32_t uCode = 0;
    if (!SelectVersionCode(roVersionType.fVersion, roVersionType.uFileType, uCode))
        return eRNX_E_FORMAT_VERSION_NOT_SUPPORTED;
    uVersionCode = uCode;

    char acVersion[9];
    for (char& rc : acVersion)
        rc = ' ';
    char* pCursor = acVersion;
    RnxFormatFixed(pCursor, static_cast<double>(roVersionType.fVersion), 9, 2);
    std::string sLine(acVersion, sizeof(acVersion));
    // Nine version columns and 11 blanks make 20, which with the two texts of 20 fill the 60
    // columns before the label.
    sLine.append(11, ' ');
    AppendText(sLine, pFileType, 20);
    AppendText(sLine, pSystem, 20);
    AppendLabel(sLine, eLABEL_RINEX_VERSION_TYPE);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WritePgmRunByDate(std::string& rsOut, const RNX_PGMRUNBYDATE& roPgm) const
{
    const RNX_DATETIME& roDate = roPgm.oDate;
    // A date the reader would refuse is not written; an empty one is filled when the header is made.
    if (!roDate.IsUnset() && !roDate.IsValid())
        return eRNX_W_DATA_INVALID;
    // The two-digit year of the old layout reads back as 1980-2079.
    if (uVersionCode < eRNX_VERSION_301 && !roDate.IsUnset() && roDate.uYear >= 2080)
        return eRNX_W_DATA_INVALID;
    std::string sDate;
    if (uVersionCode >= eRNX_VERSION_301) {
        const char* pSystem = RnxTableEntry(RnxTimeSystemTexts, roDate.uTimeSystem);
        if (pSystem == nullptr)
            return eRNX_W_DATA_INVALID;
        RNX_DATETIME oDate = roDate;
        double dSeconds = std::floor(roDate.dSeconds + 0.5);
        if (!(dSeconds >= 0.0))   // negative or NaN
            dSeconds = 0.0;
        if (dSeconds >= 60.0) {
            oDate.dSeconds = 0.0;
            RnxEpochAddSeconds(oDate, 60.0);
            dSeconds = 0.0;
        }
        AppendUnsigned(sDate, oDate.uYear);
        AppendUnsigned(sDate, oDate.uMonth, 2, '0');
        AppendUnsigned(sDate, oDate.uDay, 2, '0');
        sDate += ' ';
        AppendUnsigned(sDate, oDate.uHour, 2, '0');
        AppendUnsigned(sDate, oDate.uMinute, 2, '0');
        AppendUnsigned(sDate, static_cast<uint64_t>(dSeconds), 2, '0');
        sDate += ' ';
        sDate += pSystem;
    } else {
        const char* pMonth = RnxTableEntry(RnxMonthTexts, roDate.uMonth);
        if (pMonth == nullptr)
            return eRNX_W_DATA_INVALID;
        AppendUnsigned(sDate, roDate.uDay, 2, '0');
        sDate += '-';
        AppendText(sDate, pMonth, 3, true);
        sDate += '-';
        AppendUnsigned(sDate, roDate.uYear % 100u, 2, '0');
        sDate += ' ';
        AppendUnsigned(sDate, roDate.uHour, 2, '0');
        sDate += ':';
        AppendUnsigned(sDate, roDate.uMinute, 2, '0');
    }

    // A date field wider than its 20 columns would move the label.
    if (sDate.size() > 20)
        return eRNX_W_DATA_INVALID;
    // The reader trims the fields: blanks before a long name would push its end out of the field.
    std::string sLine;
    AppendText(sLine, RnxTrimmed(roPgm.sProgram), 20, false, true);
    AppendText(sLine, RnxTrimmed(roPgm.sRunBy), 20, false, true);
    AppendText(sLine, sDate, 20);
    AppendLabel(sLine, eLABEL_PGM_RUN_BY_DATE);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteComments(std::string& rsOut, const std::vector<std::string>& rvComments) const
{
    rsOut.clear();
    if (rvComments.empty())
        return eRNX_W_HEADER_DATA_MISSING;
    std::vector<std::string> vPieces;
    for (const std::string& rsComment : rvComments)
        SplitComment(rsComment, vPieces);
    for (const std::string& rsPiece : vPieces) {
        std::string sLine(rsPiece);
        AppendLabel(sLine, eLABEL_COMMENT);
        rsOut += sLine;
    }
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::WriteLeapSeconds(std::string& rsOut, const RNX_LEAPSECONDS& roLeap,
                                               uint32_t uFileSystem) const
{
    const uint32_t uFirst = roLeap.uTimeSystem;
    const uint32_t uLine = roLeap.uLineTimeSystem;
    const uint32_t uBds = eRNX_TIME_BDT;
    if (roLeap.iCurrent < 1 || roLeap.iCurrent > 999999)
        return eRNX_W_DATA_INVALID;
    if (uFirst == uBds && uLine == uBds && roLeap.iCurrent >= kRnxBdtLeapSeconds)
        return eRNX_W_DATA_INVALID;
    // A system the line cannot name would come back as another one.
    if (uLine != 0 && RnxTableEntry(RnxTimeSystemTexts, uLine) == nullptr)
        return eRNX_W_DATA_INVALID;

    int64_t iCurrent = roLeap.iCurrent;
    int64_t iFuture = roLeap.iFuture;
    uint32_t uWeek = roLeap.uWeek;   // wider than the record: a shifted week never wraps
    uint32_t uDay = roLeap.uDay;
    uint32_t uBase = uLine;
    bool bConverted = false;
    const bool bDaysFromBds = uLine == uBds || (uLine == 0 && uFirst == uBds);
    auto InRange = [](int64_t iValue, int64_t iLow, int64_t iHigh) { return iValue >= iLow && iValue <= iHigh; };

    if (uFileSystem == eRNX_SYS_BEIDOU && !(uFirst == uBds && (uLine == 0 || uLine == uBds))) {
        if (iCurrent >= kRnxBdtLeapSeconds && static_cast<uint32_t>(roLeap.iFuture) >= uint32_t(kRnxBdtLeapSeconds) &&
            uWeek >= uint32_t(kRnxBdtWeekOffset) && uDay != 0) {
            iCurrent -= kRnxBdtLeapSeconds;
            if (InRange(iFuture, 1, 999999))
                iFuture -= kRnxBdtLeapSeconds;
            if (InRange(uWeek, 1, 65534))
                uWeek -= kRnxBdtWeekOffset;
            if (uDay != 255) {
                if (bDaysFromBds) {
                    if (RnxIsLeapSecondsDayInRange(uDay, true))
                        uDay = uDay == 0 ? 255 : uDay - 1;
                } else if (RnxIsLeapSecondsDayInRange(uDay, false)) {
                    uDay -= 1;
                }
            }
        }
        uBase = uBds;
        bConverted = true;
    } else if (uFileSystem != eRNX_SYS_BEIDOU && bDaysFromBds) {
        // Values on the BeiDou base (a line naming BDS, or a BeiDou file's blank one) move to the
        // GPS base; a line naming another system holds that system's values.
        iCurrent += kRnxBdtLeapSeconds;
        if (InRange(iFuture, 1, 999999))
            iFuture += kRnxBdtLeapSeconds;
        if (InRange(uWeek, 1, 65534))
            uWeek += kRnxBdtWeekOffset;
        if (uDay != 255) {
            if (bDaysFromBds) {
                if (RnxIsLeapSecondsDayInRange(uDay, true))
                    uDay += 1;
            } else if (RnxIsLeapSecondsDayInRange(uDay, false)) {
                uDay += 1;
            }
        }
        uBase = eRNX_TIME_GPS;
        bConverted = true;
    }
    const bool bOnBds = uBase == uBds || (uBase == 0 && uFirst == uBds);

    // What the line holds must pass the reader's checks and come back as given: a week or a day
    // that is given is written, the two together, and a future count that is given is written.
    const bool bWeekGiven = roLeap.uWeek != 0xFFFF;
    const bool bDayGiven = roLeap.uDay != 0xFF;
    const bool bWeekFits = InRange(uWeek, 1, 65534);
    const bool bDayFits = uDay != 255 && (bOnBds ? uDay <= 6 : (uDay >= 1 && uDay <= 7));
    if (bWeekGiven != bDayGiven || (bWeekGiven && !bWeekFits) || (bDayGiven && !bDayFits))
        return eRNX_W_DATA_INVALID;
    if (roLeap.iFuture != -1 && !InRange(iFuture, 1, 999999))
        return eRNX_W_DATA_INVALID;
    // A future count is read back only with the week and day it takes effect, and a week and
    // day only with a future count (a blank one reads back as the current count).
    if ((roLeap.iFuture != -1) != bWeekGiven)
        return eRNX_W_DATA_INVALID;
    if (!InRange(iCurrent, 1, 999999) || (bOnBds && iCurrent >= kRnxBdtLeapSeconds))
        return eRNX_W_DATA_INVALID;

    std::string sLine;
    AppendUnsigned(sLine, static_cast<uint64_t>(iCurrent), 6);
    if (InRange(iFuture, 1, 999999))
        AppendUnsigned(sLine, static_cast<uint64_t>(iFuture), 6);
    else
        sLine.append(6, ' ');
    if (bWeekGiven)
        AppendUnsigned(sLine, uWeek, 6);
    else
        sLine.append(6, ' ');
    if (bDayGiven)
        AppendUnsigned(sLine, uDay, 6);
    else
        sLine.append(6, ' ');
    // The system the line names: BDS for values on the BeiDou base, else the host's own (GPS ...)
    // when the values were not moved to another base.
    if (uVersionCode >= eRNX_VERSION_303 && bOnBds)
        sLine += "BDS";
    else if (uVersionCode >= eRNX_VERSION_303 && !bConverted && uLine != 0 && uLine != uBds)
        AppendText(sLine, RnxTableEntry(RnxTimeSystemTexts, uLine), 3);
    else
        sLine += "   ";
    AppendLabel(sLine, eLABEL_LEAP_SECONDS);
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

// Both forms of the epoch take 29 columns: ">" with 28 blanks, or 2 + 4 for the year, 4 times 3
// for month to minute and 11 for the seconds. StartEventRecord relies on this fixed length to find
// the count.
eRNX_ERROR CRnxKeywordWriter::FormatEventEpochLine(std::string& rsOut, const RNX_OBSEVENT& roEvent) const
{
    const char* pFlag = RnxTableEntry(RnxEpochFlagTexts, roEvent.uFlag);
    if (pFlag == nullptr)
        return eRNX_W_DATA_INVALID;
    const RNX_DATETIME& roEpoch = roEvent.oEpoch;
    std::string sLine;
    sLine.reserve(40);
    if (!RnxIsCompleteEpoch(roEpoch)) {
        sLine += '>';
        sLine.append(28, ' ');
    } else {
        sLine += "> ";
        AppendUnsigned(sLine, roEpoch.uYear, 4);
        sLine += ' ';
        AppendUnsigned(sLine, roEpoch.uMonth, 2, '0');
        sLine += ' ';
        AppendUnsigned(sLine, roEpoch.uDay, 2, '0');
        sLine += ' ';
        AppendUnsigned(sLine, roEpoch.uHour, 2, '0');
        sLine += ' ';
        AppendUnsigned(sLine, roEpoch.uMinute, 2, '0');
        char acSeconds[11];
        for (char& rc : acSeconds)
            rc = ' ';
        char* pCursor = acSeconds;
        // The seconds are right-aligned in blanks with 7 decimals, so 5.5 gives "  5.5000000",
        // which also separates them from the minutes.
        RnxFormatFixed(pCursor, roEpoch.dSeconds, 11, 7);
        sLine.append(acSeconds, sizeof(acSeconds));
    }
    AppendText(sLine, pFlag, 3, true);
    // The zero stands at offset 32 and is three columns wide with its blanks;
    // PatchEventRecordCount overwrites exactly these characters.
    sLine += "  0\r\n";
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

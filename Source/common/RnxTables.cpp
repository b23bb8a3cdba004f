/*
 * Maps RINEX keywords to numeric codes and back, where a code is the index of its text in a
 * constant array. Printing indexes the array; reading goes through shared scans that start at
 * entry 1 and take the first hit in table order, so 0 means that nothing matched and the order of
 * entries decides between texts that overlap. Some tables are matched by prefix, others by
 * searching the text for the entry. The remaining functions answer questions about such codes:
 * value layouts per version, satellite number ranges and the time system that belongs to a
 * satellite system.
 */
#include "RnxTables.h"

#include <array>
#include <cstring>
#include <iterator>

#include "RnxNumberFields.h"

// Every table is a constant array: it exists as soon as the module is mapped, nothing to build or free.

const char* const RnxLabelTexts[41] = {
    "",
    "RINEX VERSION / TYPE",
    "PGM / RUN BY / DATE",
    "COMMENT",
    "MARKER NAME",
    "MARKER NUMBER",
    "LEAP SECONDS",
    "END OF HEADER",
    "MARKER TYPE",
    "OBSERVER / AGENCY",
    "REC # / TYPE / VERS",
    "ANT # / TYPE",
    "APPROX POSITION XYZ",
    "ANTENNA: DELTA H/E/N",
    "ANTENNA: DELTA X/Y/Z",
    "ANTENNA: PHASECENTER",
    "ANTENNA: B.SIGHT XYZ",
    "ANTENNA: ZERODIR AZI",
    "ANTENNA: ZERODIR XYZ",
    "CENTER OF MASS: XYZ",
    "SYS / # / OBS TYPES",
    "SIGNAL STRENGTH UNIT",
    "INTERVAL",
    "TIME OF FIRST OBS",
    "TIME OF LAST OBS",
    "RCV CLOCK OFFS APPL",
    "SYS / DCBS APPLIED",
    "SYS / PCVS APPLIED",
    "SYS / SCALE FACTOR",
    "SYS / PHASE SHIFTS",
    "SYS / PHASE SHIFT",
    "GLONASS SLOT / FRQ #",
    "GLONASS COD/PHS/BIS",
    "# OF SATELLITES",
    "PRN / # OF OBS",
    "IONOSPHERIC CORR",
    "TIME SYSTEM CORR",
    "# / TYPES OF OBSERV",
    "SENSOR MOD/TYPE/ACC",
    "SENSOR POS XYZ/H",
    "REC INDEX/TYPE/VERS",
};

const char* const RnxFileTypeTexts[6] = {
    "", "OBSERVATION DATA", "N: GNSS NAV DATA", "METEOROLOGICAL DATA", "B: SBAS DATA", "AUXILIARY DATA"};
// Letters, names and the ranges in RnxGetSatelliteRange run in the same order, so a code found
// through the letters indexes the other two. A change of order has to be made in all of them.
const char* const RnxSystemLetters[9] = {" ", "G", "R", "E", "C", "J", "I", "S", "M"};
const char* const RnxSystemNames[9] = {" ",         "G: GPS",  "R: GLONASS", "E: GALILEO", "C: BEIDOU",
                                       "J: QZSS",   "I: NAVIC", "S: SBAS",   "M: MIXED"};
const char* const RnxTimeSystemTexts[9] = {"", "GPS", "GLO", "GAL", "BDT", "QZS", "IRN", "UTC", "LCL"};
const char* const RnxMonthTexts[13] = {"",    "JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                       "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
const char* const RnxMarkerTypeTexts[14] = {"",           "GEODETIC",     "NON_GEODETIC", "NON_PHYSICAL", "SPACEBORNE",
                                            "AIRBORNE",   "WATER_CRAFT",  "GROUND_CRAFT", "FIXED_BUOY",   "FLOATING_ICE",
                                            "GLACIER",    "BALLISTIC",    "ANIMAL",       "HUMAN"};
const char* const RnxObsTypeTexts[7] = {" ", "C", "L", "D", "S", "I", "X"};
// The code is the digit plus one, because entry 0 is the blank: band "1" has code 2.
const char* const RnxObsBandTexts[11] = {" ", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
const char* const RnxObsAttributeTexts[17] = {" ", "P", "C", "D", "Y", "M", "N", "A", "B",
                                              "I", "Q", "S", "L", "X", "W", "Z", "E"};
// The empty entry 2 can be printed but not read: a non-empty text is never a prefix of it.
const char* const RnxSignalStrengthUnitTexts[3] = {" ", "DBHZ", ""};
// Codes are the flag plus one, so flag 0 has code 1 and flag 6 has code 7. Code 0 prints as flag
// 4.
const char* const RnxEpochFlagTexts[8] = {"4", "0", "1", "2", "3", "4", "5", "6"};
const char* const RnxIonoCorrTypeTexts[10] = {" ",    "GAL",  "GPSA", "GPSB", "BDSA",
                                              "BDSB", "QZSA", "QZSB", "IRNA", "IRNB"};
const char* const RnxTimeSysCorrTypeTexts[13] = {" ",    "GAUT", "GPUT", "SBUT", "GLUT", "GPGA", "GLGP",
                                                 "BDUT", "QZGP", "QZUT", "IRUT", "IRGP", "GAGP"};
const char* const RnxSbasProviderTexts[4] = {" ", "EGNOS", "WAAS", "MSAS"};
const char* const RnxMetObsTypeTexts[11] = {"  ", "PR", "TD", "HR", "ZW", "ZD", "ZT", "WD", "WS", "RI", "HI"};
const char* const RnxAuxObsTypeTexts[4] = {"  ", "TN", "TE", "TT"};
const char* const RnxSbasBandTexts[3] = {" ", "L1", "L5"};
const char* const RnxSbasSourceTexts[5] = {" ", "SBA", "SNT", "CDG", "000"};
// Short and long codes are paired by index: type 2 is "N" here and "GN" in the long table.
const char* const RnxShortNameCodes[15] = {"", "O", "N", "M", "G", "L", "F", "Q", "I", "P", "H", "B", "C", "S", "A"};
const char* const RnxLongNameCodes[15] = {"XX", "MO", "GN", "MM", "RN", "EN", "CN", "JN",
                                          "IN", "MN", "SN", "SB", "CC", "SS", "AX"};
// RnxParseBool depends on this order: the first two words mean true, the next two false, and the
// empty entry ends its search.
const char* const RnxBoolWords[5] = {"TRUE", "1", "FALSE", "0", ""};
const char* const RnxBlanks3 = "   ";
const char* const RnxBlanks4 = "    ";
const char* const RnxBlanks6 = "      ";

namespace {

// ASCII case folding: the same as the C locale's toupper, whatever locale the host has set.
inline char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}

// The text, upper-cased, is a prefix of the entry (and no longer than it).
bool IsPrefixOf(const std::string& rsText, const char* pEntry)
{
    // The entry's terminator is tested before the characters are compared, so a text longer than
    // the entry fails there instead of reading past its end. An empty text would match everything,
    // which is why FindPrefix turns it away first. Only the text is folded, so the entries must be
    // upper case.
    const size_t uLength = rsText.size();
    for (size_t i = 0; i < uLength; ++i) {
        if (pEntry[i] == '\0' || FoldUpper(rsText[i]) != pEntry[i]) {
            return false;
        }
    }
    return true;
}

// The entry occurs somewhere in the upper-cased text.
bool Contains(const char* pText, size_t uLength, const char* pEntry, size_t uEntryLength)
{
    // Without this test the subtraction for the last start position below would wrap around.
    if (uEntryLength > uLength) {
        return false;
    }
    // The scan below begins comparing at index 1 and could never reach a length of 0, so the empty
    // entry is settled here.
    if (uEntryLength == 0) {
        return true;
    }
    // Most positions are ruled out by the first character alone; the inner loop then compares from
    // the second one on.
    const char cFirst = pEntry[0];
    const size_t uLastStart = uLength - uEntryLength;
    for (size_t uStart = 0; uStart <= uLastStart; ++uStart) {
        if (FoldUpper(pText[uStart]) != cFirst) {
            continue;
        }
        size_t i = 1;
        while (i < uEntryLength && FoldUpper(pText[uStart + i]) == pEntry[i]) {
            ++i;
        }
        if (i == uEntryLength) {
            return true;
        }
    }
    return false;
}

// Lowest code whose entry begins with the text, or 0. Entry 0 is never compared, so a blank gives
// 0 even where entry 0 is a blank. With several candidates the earlier entry wins: "G" as a marker
// type gives GEODETIC (1), not GROUND_CRAFT (7).
template <size_t N>
uint32_t FindPrefix(const std::string& rsText, const char* const (&aTable)[N], uint32_t uLast)
{
    if (rsText.empty()) {
        return 0;
    }
    for (uint32_t uCode = 1; uCode <= uLast && uCode < N; ++uCode) {
        if (IsPrefixOf(rsText, aTable[uCode])) {
            return uCode;
        }
    }
    return 0;
}

// Lowest code whose entry stands anywhere in the text, or 0. Table order decides, not the position
// in the text: "UTC GPS" read as a time system gives GPS (1), because GPS comes before UTC (7) in
// the table.
template <size_t N>
uint32_t FindContained(const std::string& rsText, const char* const (&aTable)[N], uint32_t uLast)
{
    if (rsText.empty()) {
        return 0;
    }
    for (uint32_t uCode = 1; uCode <= uLast && uCode < N; ++uCode) {
        if (Contains(rsText.data(), rsText.size(), aTable[uCode], std::strlen(aTable[uCode]))) {
            return uCode;
        }
    }
    return 0;
}

// A blank or partly blank field reads as the first entry.
template <size_t N>
uint32_t FindContainedOrBlank(const std::string& rsText, const char* const (&aTable)[N], uint32_t uLast)
{
    const uint32_t uCode = FindContained(rsText, aTable, uLast);
    if (uCode != 0) {
        return uCode;
    }
    // Entry 0 of the tables used here is a single blank, so one blank anywhere is enough. For the
    // SBAS bands "L5" gives 2, "L " gives 1, and "L7" or an empty text gives 0.
    return rsText.find(aTable[0]) != std::string::npos ? 1u : 0u;
}

inline bool IsNumericAreaChar(char c)
{
    return (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '.';
}

// IsNumericAreaChar of eight characters at once: false when one of them is not.
inline bool AreNumericAreaChars(const char* pText)
{
    using namespace rnx_number;
    // Eight bytes are read whatever the text holds, so the caller must have that many left. A byte
    // marked as neither digit nor blank is cleared again if it is a minus or a point; any mark
    // that remains is a foreign character.
    const uint64_t uWord = LoadLittle8(pText);
    return (BytesNotDigitOrBlank(uWord) & ~BytesEqual(uWord, '-') & ~BytesEqual(uWord, '.')) == 0;
}

}  // namespace

const char* RnxGetLabelText(eRNX_LABEL eLabel)
{
    // The unsigned value lets one comparison reject negative ids as well as those past the end.
    const uint32_t uId = static_cast<uint32_t>(eLabel);
    return uId < std::size(RnxLabelTexts) ? RnxLabelTexts[uId] : "";
}

// Works in two stages: an area of numeric characters is taken for a data record at once, and only
// the others are searched for a label. The label may stand anywhere in the area and in either
// case.
eRNX_LABEL RnxGetLabelFromText(const char* pArea, size_t uLength)
{
    if (uLength < 2) {
        return eLABEL_DATA_RECORD;
    }
    // The area of every satellite line is checked: eight characters at a time.
    bool bNumeric = true;
    // The strict comparisons leave the last character untested. With 20 characters the first loop
    // covers 0 to 15 and the second 16 to 18, so a letter in the last place alone still counts as
    // a data record.
    size_t i = 0;
    for (; i + 8 < uLength && bNumeric; i += 8)
        bNumeric = AreNumericAreaChars(pArea + i);
    for (; i + 1 < uLength && bNumeric; ++i)
        bNumeric = IsNumericAreaChar(pArea[i]);
    // Blanks are numeric characters too, so an entirely blank area is also reported as a data
    // record.
    if (bNumeric) {
        return eLABEL_DATA_RECORD;
    }
    // Lengths of the label texts, and per byte the ids whose text begins with it, so that only the
    // labels that can start somewhere in the area are searched.
    struct LabelIndex {
        // Each label id is one bit of a 64-bit mask, so the label table can grow to ids up to 63
        // before this type has to change.
        std::array<size_t, std::size(RnxLabelTexts)> auLength{};
        std::array<uint64_t, 256> auStartingWith{};
    };
    // Built on the first call that gets this far and only read afterwards; the language makes that
    // initialization happen once even when several threads arrive together.
    static const LabelIndex oIndex = [] {
        LabelIndex oNew;
        // Id 0 is left out because its empty text would be found in every area.
        for (size_t uId = 1; uId < std::size(RnxLabelTexts); ++uId) {
            oNew.auLength[uId] = std::strlen(RnxLabelTexts[uId]);
            oNew.auStartingWith[static_cast<unsigned char>(RnxLabelTexts[uId][0])] |= uint64_t{1} << uId;
        }
        return oNew;
    }();
    // A label found in the area must have its first character there, so collecting the ids for all
    // characters of the area cannot miss one. It may include labels that are not there, which the
    // search below sorts out.
    uint64_t uCandidates = 0;
    for (size_t i = 0; i < uLength; ++i) {
        uCandidates |= oIndex.auStartingWith[static_cast<unsigned char>(FoldUpper(pArea[i]))];
    }
    // Ids must be tried in rising order: "SYS / PHASE SHIFTS" (29) contains "SYS / PHASE SHIFT"
    // (30) and would be taken for it if the shorter text came first. The loop ends early once no
    // candidate bit is left.
    for (uint32_t uId = 1; uId < std::size(RnxLabelTexts) && uCandidates != 0; ++uId) {
        if ((uCandidates & (uint64_t{1} << uId)) == 0) {
            continue;
        }
        uCandidates &= ~(uint64_t{1} << uId);
        if (Contains(pArea, uLength, RnxLabelTexts[uId], oIndex.auLength[uId])) {
            return static_cast<eRNX_LABEL>(uId);
        }
    }
    return eLABEL_UNKNOWN;
}

// One letter is enough: "O" gives 1 and "N" gives 2. Trailing blanks are compared like other
// characters, so "O " gives 0 and the text should arrive trimmed.
uint32_t RnxGetFileTypeFromText(const std::string& rsText) { return FindPrefix(rsText, RnxFileTypeTexts, 5); }
// Entries are one letter long, so a longer text such as "GPS" gives 0.
uint32_t RnxGetSatSystemFromText(const std::string& rsText) { return FindPrefix(rsText, RnxSystemLetters, 8); }
uint32_t RnxGetTimeSystemFromText(const std::string& rsText) { return FindContained(rsText, RnxTimeSystemTexts, 8); }
// The code is the month number, and longer names work too, since "March" contains "MAR" and gives
// 3.
uint32_t RnxGetMonthFromText(const std::string& rsText) { return FindContained(rsText, RnxMonthTexts, 12); }
uint32_t RnxGetMarkerTypeFromText(const std::string& rsText) { return FindPrefix(rsText, RnxMarkerTypeTexts, 13); }
uint32_t RnxGetObsTypeFromText(const std::string& rsText) { return FindPrefix(rsText, RnxObsTypeTexts, 6); }
uint32_t RnxGetObsBandFromText(const std::string& rsText) { return FindPrefix(rsText, RnxObsBandTexts, 10); }
uint32_t RnxGetObsAttributeFromText(const std::string& rsText)
{
    return FindPrefix(rsText, RnxObsAttributeTexts, 16);
}
uint32_t RnxGetSignalStrengthUnitFromText(const std::string& rsText)
{
    return FindPrefix(rsText, RnxSignalStrengthUnitTexts, 2);
}
uint32_t RnxGetIonoCorrTypeFromText(const std::string& rsText)
{
    return FindContained(rsText, RnxIonoCorrTypeTexts, 9);
}
uint32_t RnxGetTimeSysCorrTypeFromText(const std::string& rsText)
{
    return FindContained(rsText, RnxTimeSysCorrTypeTexts, 12);
}
uint32_t RnxGetSbasProviderFromText(const std::string& rsText)
{
    return FindContained(rsText, RnxSbasProviderTexts, 3);
}
uint32_t RnxGetMetObsTypeFromText(const std::string& rsText) { return FindContained(rsText, RnxMetObsTypeTexts, 10); }
uint32_t RnxGetAuxObsTypeFromText(const std::string& rsText) { return FindContained(rsText, RnxAuxObsTypeTexts, 3); }
uint32_t RnxGetSbasBandFromText(const std::string& rsText) { return FindContainedOrBlank(rsText, RnxSbasBandTexts, 2); }
uint32_t RnxGetSbasSourceFromText(const std::string& rsText)
{
    return FindContainedOrBlank(rsText, RnxSbasSourceTexts, 4);
}

// Both outputs are left untouched when the type is rejected. The range test relies on the type
// codes running without gaps from TN to TT.
bool RnxGetAuxValueLayout(uint32_t uVersionCode, uint32_t uType, uint32_t& ruWidth, uint32_t& ruDecimals)
{
    if (uType < eRNX_AUX_TN || uType > eRNX_AUX_TT)
        return false;
    // The highest version is tested first, since each condition also holds for later ones. From
    // 2.20 until 3.02 the types differ: TN and TE take 11 columns with 6 decimals, while TT falls
    // through to 7 columns with 3.
    if (uVersionCode >= eRNX_VERSION_302) {
        ruWidth = 12;
        ruDecimals = 6;
    } else if (uVersionCode >= eRNX_VERSION_220 && uType != eRNX_AUX_TT) {
        ruWidth = 11;
        ruDecimals = 6;
    } else {
        ruWidth = 7;
        ruDecimals = 3;
    }
    return true;
}

// The year width is compared first and is all that matters for files other than auxiliary ones.
// Auxiliary values can still differ after that: a code below 2.20 and one at 2.20 both use
// two-digit years, but TN has 7 columns in one and 11 in the other, so the answer is false.
bool RnxIsSameMetAuxRecordLayout(uint32_t uFileType, uint32_t uVersionCodeA, uint32_t uVersionCodeB)
{
    if (RnxMetAuxHasLongYear(uVersionCodeA) != RnxMetAuxHasLongYear(uVersionCodeB))
        return false;
    if (uFileType != eRNX_FILETYPE_AUX)
        return true;
    for (uint32_t uType = eRNX_AUX_TN; uType <= eRNX_AUX_TT; ++uType) {
        uint32_t auWidth[2] = {0, 0};
        uint32_t auDecimals[2] = {0, 0};
        // The results need no check, because the loop runs over exactly the types that the
        // function accepts.
        RnxGetAuxValueLayout(uVersionCodeA, uType, auWidth[0], auDecimals[0]);
        RnxGetAuxValueLayout(uVersionCodeB, uType, auWidth[1], auDecimals[1]);
        if (auWidth[0] != auWidth[1] || auDecimals[0] != auDecimals[1])
            return false;
    }
    return true;
}

RnxSatelliteRange RnxGetSatelliteRange(uint32_t uSystem)
{
    // Indexed by eRNX_SATSYSTEM.
    static const RnxSatelliteRange aRanges[] = {
        {1, 0},      // none
        {1, 32},     // G
        {1, 24},     // R
        {1, 50},     // E
        {1, 63},     // C
        {1, 9},      // J
        {1, 7},      // I
        {120, 158},  // S
        {1, 0},      // M
    };
    // The range from 1 to 0 holds no number, so RnxIsSatelliteInRange rejects every satellite of
    // an unknown system without a test of its own.
    return uSystem < std::size(aRanges) ? aRanges[uSystem] : RnxSatelliteRange{1, 0};
}

// The number must already be in the range's own counting: for S, 120 is accepted but 20 is not.
bool RnxIsSatelliteInRange(uint32_t uSystem, int32_t iNumber)
{
    const RnxSatelliteRange oRange = RnxGetSatelliteRange(uSystem);
    return iNumber >= oRange.iFirst && iNumber <= oRange.iLast;
}

uint32_t RnxGetSystemTimeSystem(uint32_t uSystem)
{
    switch (uSystem) {
    case eRNX_SYS_GPS: return eRNX_TIME_GPS;
    case eRNX_SYS_GLONASS: return eRNX_TIME_GLO;
    case eRNX_SYS_GALILEO: return eRNX_TIME_GAL;
    case eRNX_SYS_BEIDOU: return eRNX_TIME_BDT;
    case eRNX_SYS_QZSS: return eRNX_TIME_QZS;
    case eRNX_SYS_IRNSS: return eRNX_TIME_IRN;
    case eRNX_SYS_SBAS: return eRNX_TIME_GPS;
    // ParseTimeOfObs relies on this value to see that the system implies no time, and then settles
    // on GPS itself.
    default: return eRNX_TIME_NONE;
    }
}

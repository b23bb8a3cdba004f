// Line classification, RINEX VERSION / TYPE and the satellite-number ranges.

#include "RnxKeywordInterpreter.h"

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>

#include "RnxEpoch.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

// ASCII case folding, whatever locale the host has set (the same as the C locale's toupper).
inline char FoldUpper(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Prefix lookup of a one-character text in a keyword table (entries 1 .. N-1): the same result as
// the RnxGet...FromText lookups give for a text of one character, without building a string.
template <size_t N>
uint32_t LookupOneChar(const char* const (&aTable)[N], char c)
{
    const char cUpper = FoldUpper(c);
    for (uint32_t u = 1; u < N; ++u) {
        if (aTable[u][0] != '\0' && aTable[u][0] == cUpper)
            return u;
    }
    return 0;
}

// True when every one of the characters [uFirst, uLast) of the line exists and is a blank.
inline bool AllBlank(const std::string& rsLine, size_t uFirst, size_t uLast)
{
    if (rsLine.size() < uLast)
        return false;
    for (size_t i = uFirst; i < uLast; ++i) {
        if (rsLine[i] != ' ')
            return false;
    }
    return true;
}

} // namespace

eRNX_LABEL CRnxKeywordInterpreter::GetLabelOfArea(const char* pArea, size_t uLength)
{
    return RnxGetLabelFromText(pArea, uLength);
}

eRNX_LABEL CRnxKeywordInterpreter::GetLabel(const std::string& rsLine, const uint32_t& ruFileType)
{
    const size_t uSize = rsLine.size();
    const size_t uAreaLength = uSize > 60 ? (uSize < 80 ? uSize : 80) - 60 : 0;
    const eRNX_LABEL eLabel = GetLabelOfArea(rsLine.data() + (uAreaLength ? 60 : 0), uAreaLength);
    if (eLabel != eLABEL_UNKNOWN)
        return eLabel;
    // Navigation records carry exponent letters in their label columns: the satellite field decides.
    if (ruFileType == eRNX_FILETYPE_NAV)
        return GetDataLineKind(rsLine, ruFileType) != 0 ? eLABEL_DATA_RECORD : eLABEL_UNKNOWN;
    return eLABEL_UNKNOWN;
}

uint32_t CRnxKeywordInterpreter::GetDataLineKind(const std::string& rsLine, const uint32_t& ruFileType)
{
    const size_t uSize = rsLine.size();
    if (uSize == 0)
        return 0;
    switch (ruFileType) {
    case eRNX_FILETYPE_NAV: {
        const char cSystem = rsLine[0];
        // Satellite field: columns 2-3 as far as the line reaches.
        const size_t uSatLength = uSize >= 3 ? 2 : uSize - 1;
        const char* const pSat = rsLine.data() + 1;
        bool bSatBlank = true;
        for (size_t i = 0; i < uSatLength; ++i) {
            if (pSat[i] != ' ') {
                bSatBlank = false;
                break;
            }
        }
        if (cSystem == ' ' && bSatBlank)
            return 2;
        const uint32_t uSystem = RnxGetSatSystemOfLetter(cSystem);
        if (uSystem == 0)
            return 0;
        // "%d" of the first token of a two-character field equals "%d" of the field itself.
        int32_t iNumber = 0;
        if (!RnxScanInt(pSat, uSatLength, iNumber))
            return 0;
        if (uSystem == eRNX_SYS_SBAS)
            iNumber += 100;
        return IsSatelliteInRange(uSystem, iNumber) ? 1 : 0;
    }
    case eRNX_FILETYPE_MET:
        if (AllBlank(rsLine, 0, 4))
            return 3;
        return rsLine[0] == ' ' ? 1 : 0;
    case eRNX_FILETYPE_SBAS:
        if (AllBlank(rsLine, 0, 7))
            return 3;
        if (AllBlank(rsLine, 3, 7))
            return 2;
        return 1;
    default:
        if (rsLine[0] == ' ')
            return 0;
        return rsLine[0] == '>' ? 1 : 2;
    }
}

eRNX_ERROR CRnxKeywordInterpreter::ParseVersionTypeLine(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType)
{
    roVersionType.fVersion = ParseFormatVersion(rsLine);
    if (roVersionType.fVersion == 0.0f)
        return eRNX_W_DATA_INVALID;
    ParseFileType(rsLine, roVersionType);
    if (roVersionType.uFileType == eRNX_FILETYPE_NONE)
        return eRNX_E_HEADER_DATA_MISSING;
    const bool bNoSystemType =
        roVersionType.uFileType == eRNX_FILETYPE_MET || roVersionType.uFileType == eRNX_FILETYPE_AUX;
    if (bNoSystemType != (roVersionType.uSatSystem == eRNX_SYS_NONE))
        return eRNX_E_HEADER_DATA_MISSING;
    return eRNX_S_OK;
}

float CRnxKeywordInterpreter::ParseFormatVersion(const std::string& rsLine)
{
    std::string sToken = RnxGetToken(rsLine, 0, 0);
    if (sToken.empty())
        return std::numeric_limits<float>::quiet_NaN();
    RnxExponentDToE(sToken);
    return static_cast<float>(RnxAtof(sToken));
}

uint32_t CRnxKeywordInterpreter::GetSatelliteSystem(const std::string& rsLine)
{
    if (rsLine.size() <= 40)
        return eRNX_SYS_NONE;
    return RnxGetSatSystemOfLetter(rsLine[40]);
}

void CRnxKeywordInterpreter::ParseFileType(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType)
{
    roVersionType.uFileType = eRNX_FILETYPE_NONE;
    roVersionType.uSatSystem = eRNX_SYS_NONE;
    const uint32_t uCode = RnxGetVersionCode(roVersionType);
    // From 2.12 on (codes above 2.11) the RINEX 3 letters apply.
    if (uCode > 4) {
        roVersionType.uFileType = rsLine.size() > 20 ? LookupOneChar(RnxFileTypeTexts, rsLine[20]) : 0;
        roVersionType.uSatSystem = GetSatelliteSystem(rsLine);
        return;
    }
    ParseFileType2x(rsLine, roVersionType);
}

void CRnxKeywordInterpreter::ParseFileType2x(const std::string& rsLine, RNX_RINEXVERSIONTYPE& roVersionType)
{
    roVersionType.uFileType = eRNX_FILETYPE_NONE;
    roVersionType.uSatSystem = eRNX_SYS_NONE;
    if (rsLine.size() <= 20)
        return;
    // The RINEX 2 type words are told apart by their first letter, upper case only.
    switch (rsLine[20]) {
    case 'O':
        roVersionType.uFileType = eRNX_FILETYPE_OBS;
        roVersionType.uSatSystem = GetSatelliteSystem(rsLine);
        if (roVersionType.uSatSystem == eRNX_SYS_NONE)
            roVersionType.uSatSystem = eRNX_SYS_GPS;
        break;
    case 'N':
        roVersionType.uFileType = eRNX_FILETYPE_NAV;
        roVersionType.uSatSystem = eRNX_SYS_GPS;
        break;
    case 'G':
        roVersionType.uFileType = eRNX_FILETYPE_NAV;
        roVersionType.uSatSystem = eRNX_SYS_GLONASS;
        break;
    case 'M':
        roVersionType.uFileType = eRNX_FILETYPE_MET;
        break;
    case 'A':
        roVersionType.uFileType = eRNX_FILETYPE_AUX;
        break;
    case 'B':
        roVersionType.uFileType = eRNX_FILETYPE_SBAS;
        roVersionType.uSatSystem = GetSatelliteSystem(rsLine);
        break;
    default:
        break;
    }
}

bool CRnxKeywordInterpreter::IsSatelliteInRange(uint32_t uSystem, int32_t iNumber)
{
    return RnxIsSatelliteInRange(uSystem, iNumber);
}

#ifndef KVORINEX_RNXTABLES_H
#define KVORINEX_RNXTABLES_H

// Label texts, keyword text tables and their lookups. Each table is indexed by its code; entry 0 is
// what code 0 prints as. Index a table only after checking the code against its size (std::size).

#include <cstddef>
#include <cstdint>
#include <string>

#include "RnxErrors.h"
#include "RnxKeywords.h"

extern const char* const RnxLabelTexts[41];                 // ids 0-40, entry 0 empty

extern const char* const RnxFileTypeTexts[6];
extern const char* const RnxSystemLetters[9];
extern const char* const RnxSystemNames[9];
extern const char* const RnxTimeSystemTexts[9];
extern const char* const RnxMonthTexts[13];
extern const char* const RnxMarkerTypeTexts[14];
extern const char* const RnxObsTypeTexts[7];
extern const char* const RnxObsBandTexts[11];
extern const char* const RnxObsAttributeTexts[17];
extern const char* const RnxSignalStrengthUnitTexts[3];
extern const char* const RnxEpochFlagTexts[8];
extern const char* const RnxIonoCorrTypeTexts[10];
extern const char* const RnxTimeSysCorrTypeTexts[13];
extern const char* const RnxSbasProviderTexts[4];
extern const char* const RnxMetObsTypeTexts[11];
extern const char* const RnxAuxObsTypeTexts[4];
extern const char* const RnxSbasBandTexts[3];
extern const char* const RnxSbasSourceTexts[5];
extern const char* const RnxShortNameCodes[15];            // eRNX_DATATYPE
extern const char* const RnxLongNameCodes[15];             // eRNX_DATATYPE
extern const char* const RnxBoolWords[5];                  // "TRUE", "1", "FALSE", "0", ""
extern const char* const RnxBlanks3;
extern const char* const RnxBlanks4;
extern const char* const RnxBlanks6;

// Entry uCode of a table, or nullptr when the code lies outside it.
template <size_t N>
inline const char* RnxTableEntry(const char* const (&aTable)[N], uint32_t uCode)
{
    return uCode < N ? aTable[uCode] : nullptr;
}

// System of a satellite letter in either case, as RnxGetSatSystemFromText reads a text of that one
// character; 0 for any other character. Without a string, for the data lines.
inline uint32_t RnxGetSatSystemOfLetter(char c)
{
    switch (c) {
    case 'G': case 'g': return eRNX_SYS_GPS;
    case 'R': case 'r': return eRNX_SYS_GLONASS;
    case 'E': case 'e': return eRNX_SYS_GALILEO;
    case 'C': case 'c': return eRNX_SYS_BEIDOU;
    case 'J': case 'j': return eRNX_SYS_QZSS;
    case 'I': case 'i': return eRNX_SYS_IRNSS;
    case 'S': case 's': return eRNX_SYS_SBAS;
    case 'M': case 'm': return eRNX_SYS_MIXED;
    default: return eRNX_SYS_NONE;
    }
}

// Satellite numbers of a system: G 1-32, R 1-24, E 1-50, C 1-63, J 1-9, I 1-7, S 120-158 (the
// file's two digits plus 100). Mixed, none and unknown systems have the empty range (first > last).
struct RnxSatelliteRange {
    int32_t iFirst;
    int32_t iLast;
};
RnxSatelliteRange RnxGetSatelliteRange(uint32_t uSystem);
bool RnxIsSatelliteInRange(uint32_t uSystem, int32_t iNumber);
// Time system of a satellite system's own time: G and S GPS, R GLO, E GAL, C BDT, J QZS, I IRN; mixed,
// none and unknown systems have none (0).
uint32_t RnxGetSystemTimeSystem(uint32_t uSystem);

// Label text of an id 0-40; the empty text for any other id.
const char* RnxGetLabelText(eRNX_LABEL eLabel);
// Label id of a label area (columns 61-80 of a line), read in place.
eRNX_LABEL RnxGetLabelFromText(const char* pArea, size_t uLength);
inline eRNX_LABEL RnxGetLabelFromText(const std::string& rsArea)
{
    return RnxGetLabelFromText(rsArea.data(), rsArea.size());
}

uint32_t RnxGetFileTypeFromText(const std::string& rsText);
uint32_t RnxGetSatSystemFromText(const std::string& rsText);
uint32_t RnxGetTimeSystemFromText(const std::string& rsText);
uint32_t RnxGetMonthFromText(const std::string& rsText);
uint32_t RnxGetMarkerTypeFromText(const std::string& rsText);
uint32_t RnxGetObsTypeFromText(const std::string& rsText);
uint32_t RnxGetObsBandFromText(const std::string& rsText);
uint32_t RnxGetObsAttributeFromText(const std::string& rsText);
uint32_t RnxGetSignalStrengthUnitFromText(const std::string& rsText);
uint32_t RnxGetIonoCorrTypeFromText(const std::string& rsText);
uint32_t RnxGetTimeSysCorrTypeFromText(const std::string& rsText);
uint32_t RnxGetSbasProviderFromText(const std::string& rsText);
uint32_t RnxGetMetObsTypeFromText(const std::string& rsText);
uint32_t RnxGetAuxObsTypeFromText(const std::string& rsText);
uint32_t RnxGetSbasBandFromText(const std::string& rsText);
uint32_t RnxGetSbasSourceFromText(const std::string& rsText);

// Meteorological data values, read and written alike: fields of 7 columns with 1 decimal, at most
// eight on a line; a record of more types continues on the next line.
constexpr uint32_t RnxMetValueWidth = 7;
constexpr uint32_t RnxMetValueDecimals = 1;
constexpr size_t RnxMetValuesPerLine = 8;

// Columns and decimals of an auxiliary-data value of the type at the version code (read and written
// alike); false for a code outside the type table.
bool RnxGetAuxValueLayout(uint32_t uVersionCode, uint32_t uType, uint32_t& ruWidth, uint32_t& ruDecimals);
// Meteorological and auxiliary records carry four-digit years from 3.02, two digits before.
inline bool RnxMetAuxHasLongYear(uint32_t uVersionCode) { return uVersionCode >= eRNX_VERSION_302; }
// True when records of the file type are written and read alike at both version codes.
bool RnxIsSameMetAuxRecordLayout(uint32_t uFileType, uint32_t uVersionCodeA, uint32_t uVersionCodeB);

#endif

// Navigation reader: the messages of the six systems, from their lines to their records.

#include <cmath>
#include <limits>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#endif

#include "RnxNavTables.h"
#include "RnxReaderNav.h"
#include "RnxTables.h"

namespace {

// List index of value p (1-4) of orbit line k (1-7): the three clock values come first.
constexpr size_t Orbit(size_t uLine, size_t uValue)
{
    // Orbit(1, 1) is 3, Orbit(5, 3) is 3 + 16 + 2 = 21 and Orbit(7, 4) is 3 + 24 + 3 = 30. Both
    // arguments count from 1; a 0 would wrap around, as size_t is unsigned.
    return 3 + 4 * (uLine - 1) + (uValue - 1);
}

// Characters of a navigation value: no label text can be made of them alone.
inline bool IsNumberChar(char c)
{
    // D and d are accepted beside E and e because RINEX files may write exponents in the Fortran
    // way, as in 1.0D-05.
    return (c >= '0' && c <= '9') || c == ' ' || c == '.' || c == '-' || c == '+' || c == 'D' || c == 'E' ||
           c == 'd' || c == 'e';
}

// IsNumberChar of the 20 label columns of a line that has them all.
inline bool AreNumberLabelColumns(const char* pArea)
{
#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
    // Columns 61-76 and 65-80.
    unsigned uMask = 0xFFFF;
    for (const char* pText : {pArea, pArea + 4}) {
        const __m128i vText = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pText));
        const __m128i vValue = _mm_sub_epi8(vText, _mm_set1_epi8('0'));
        __m128i vFits = _mm_cmpeq_epi8(_mm_min_epu8(vValue, _mm_set1_epi8(9)), vValue);
        for (const char c : {' ', '.', '-', '+', 'D', 'E', 'd', 'e'})
            vFits = _mm_or_si128(vFits, _mm_cmpeq_epi8(vText, _mm_set1_epi8(c)));
        uMask &= static_cast<unsigned>(_mm_movemask_epi8(vFits));
    }
    return uMask == 0xFFFF;
#else
    for (size_t i = 0; i < 20; ++i)
        if (!IsNumberChar(pArea[i]))
            return false;
    return true;
#endif
}

// A further line of a message: blank system and satellite columns (data-line kind 2), and no header
// label.
bool IsOrbitLine(std::string_view svLine)
{
    if (svLine.empty() || svLine[0] != ' ')
        return false;
    for (size_t i = 1; i < 3 && i < svLine.size(); ++i)
        if (svLine[i] != ' ')
            return false;
    // Orbit lines hold numbers in the label columns: they need no label lookup.
    const size_t uEnd = svLine.size() < 80 ? svLine.size() : 80;
    bool bNumbers = true;
    if (uEnd == 80) {
        bNumbers = AreNumberLabelColumns(svLine.data() + 60);
    } else {
        for (size_t i = 60; i < uEnd; ++i) {
            if (!IsNumberChar(svLine[i])) {
                bNumbers = false;
                break;
            }
        }
    }
    if (bNumbers)
        return true;
    // A label area that names no label leaves a line of this kind a data line.
    const size_t uAreaLength = uEnd > 60 ? uEnd - 60 : 0;
    const eRNX_LABEL eLabel =
        CRnxKeywordInterpreter::GetLabelOfArea(svLine.data() + (uAreaLength ? 60 : 0), uAreaLength);
    return eLabel == eLABEL_DATA_RECORD || eLabel == eLABEL_UNKNOWN;
}

} // namespace

eRNX_ERROR CRnxReaderNav::ReadNavRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                        CRnxLineReader* pLineReader)
{
    if (GetDataLineKind(rsLine, eRNX_FILETYPE_NAV) != 1)
        return eRNX_W_DATA_READ_ERROR;
    switch (RnxGetSatSystemOfLetter(rsLine[0])) {
    case eRNX_SYS_GPS: return ReadGpsRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_GLONASS: return ReadGlonassRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_GALILEO: return ReadGalileoRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_BEIDOU: return ReadBeidouRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_QZSS: return ReadQzssRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_IRNSS: return ReadIrnssRecord(rsLine, ruStatus, roInfo, pLineReader);
    case eRNX_SYS_SBAS: return eRNX_E_NONIMPL;
    default: return eRNX_W_DATA_READ_ERROR;
    }
}

bool CRnxReaderNav::ReadMessageLines(const std::string& rsLine, uint32_t uSystem, RNX_ERRORINFO& roInfo,
                                     CRnxLineReader* pLineReader, eRNX_ERROR& reResult)
{
    reResult = eRNX_S_OK;
    if (pLineReader == nullptr || pSource == nullptr || !pSource->GetPosition(pLineReader->uSavedPosition)) {
        reResult = eRNX_E_FILE_READ_ERROR;
        return false;
    }
    pLineReader->uSavedLineNumber = pLineReader->uLineNumber;
    const uint32_t uFirstLine = roInfo.uLineNumber;
    for (uint32_t& ruNumber : auOrbitLineNumbers)
        ruNumber = uFirstLine;

    uMessageSystem = 0;
    uMessageSatellite = 0;
    oMessageToc = RNX_DATETIME();
    oMessageToc.uTimeSystem = RnxGetNavTimeSystem(uSystem);
    vValues.clear();
    const eRNX_ERROR eFirst = ParseNavRecordFirstLine(rsLine, uMessageSystem, uMessageSatellite, oMessageToc, vValues);
    if (eFirst != eRNX_S_OK) {
        reResult = eFirst;
        return false;
    }

    const uint16_t uLines = RnxGetNavOrbitLineCount(uSystem);
    uint16_t uLinesLeft = uLines;
    std::string_view svOrbitLine;   // lent by the source until the next read
    while (uLinesLeft > 0) {
        const size_t uOrbitLine = uLines - uLinesLeft;
        if (pLineReader->ReadLine(svOrbitLine) != eRNX_S_OK) {
            // A line that cannot be read (longer than a source takes) is reported and keeps its place
            // like a refused line; a source that fails altogether ends the message with what was read.
            roInfo.uLineNumber = ++pLineReader->uLineNumber;
            ReportMessage(roInfo, eRNX_E_FILE_READ_ERROR);
            roInfo.uLineNumber = uFirstLine;
            if (!pSource->IsGood())
                break;
            auOrbitLineNumbers[uOrbitLine] = pLineReader->uLineNumber;
            vValues.insert(vValues.end(), 4, std::numeric_limits<double>::quiet_NaN());
            --uLinesLeft;
        } else if (!IsOrbitLine(svOrbitLine)) {
            // A header line, a new message, a foreign line or the end of the source: the line is read
            // again by the line loop.
            pLineReader->RestorePosition();
            reResult = eRNX_W_DATA_OBS_MISSING;
            break;
        } else {
            auOrbitLineNumbers[uOrbitLine] = pLineReader->uLineNumber;
            const eRNX_ERROR eOrbit = ParseNavOrbitLine(svOrbitLine, uSystem, uLinesLeft, vValues);
            if (eOrbit != eRNX_S_OK) {
                roInfo.uLineNumber = pLineReader->uLineNumber;
                ReportMessage(roInfo, eOrbit);
            }
        }
        roInfo.uLineNumber = uFirstLine;
        if (uLinesLeft == 0)
            break;
        if (!pLineReader->SavePosition()) {
            reResult = eRNX_E_FILE_READ_ERROR;
            return false;
        }
    }
    return true;
}

// Needs an index of 3 or more: the clock values have no entry in auOrbitLineNumbers, and the
// subtraction for the line number would wrap around.
template <class T>
T CRnxReaderNav::IntegerValue(size_t uIndex, RNX_ERRORINFO& roInfo)
{
    const double dValue = Value(uIndex);
    // Tested first because NaN fails the range comparisons and converting it to an integer is
    // undefined.
    if (std::isnan(dValue))
        return 0;
    // The fraction is cut before the range test, so for uint8_t 255.9 gives 255 and is accepted,
    // while 256.0 is refused.
    const double dWhole = std::trunc(dValue);
    if (!std::isfinite(dValue) || dWhole < static_cast<double>(std::numeric_limits<T>::min()) ||
        dWhole > static_cast<double>(std::numeric_limits<T>::max())) {
        const uint32_t uFirstLine = roInfo.uLineNumber;
        // Turns the list index back into an orbit line: Orbit(6, 2) is 24, and (24 - 3) / 4 is 5,
        // the entry of the sixth line.
        roInfo.uLineNumber = auOrbitLineNumbers[(uIndex - 3) / 4];
        ReportMessage(roInfo, eRNX_W_DATA_INVALID);
        roInfo.uLineNumber = uFirstLine;
        return 0;
    }
    return static_cast<T>(dWhole);
}

// Values beyond the float range become infinity by hand, since converting them directly is
// undefined in C++. NaN passes both comparisons and stays NaN, so a blank remains recognisable.
float CRnxReaderNav::FloatValue(size_t uIndex) const
{
    const double dValue = Value(uIndex);
    constexpr double dMax = std::numeric_limits<float>::max();
    if (dValue > dMax)
        return std::numeric_limits<float>::infinity();
    if (dValue < -dMax)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(dValue);
}

// Gives the interval in hours, or 0xFF when it is blank or out of range. A message that ended
// before this value gives 0.0, which is 4 in a 3.02 file and 0 in other versions.
uint8_t CRnxReaderNav::GpsFitInterval(size_t uIndex)
{
    const double dValue = Value(uIndex);
    if (std::isnan(dValue))
        return 0xFF;
    // Keeps the cast at the end within uint8_t. The fraction is dropped there, so 4.5 becomes 4.
    if (dValue < 0.0 || dValue > 255.0) {
        ReportError(eRNX_W_DATA_INVALID);
        return 0xFF;
    }
    // 3.02 files carry the flag of the fit interval: 0 = 4 hours, 1 = more than 4 (6) hours.
    if (uVersionCode == eRNX_VERSION_302) {
        if (dValue == 0.0)
            return 4;
        if (dValue == 1.0)
            return 6;
    }
    return static_cast<uint8_t>(dValue);
}

// The QZSS field is a flag in all versions handled here: 0 stands for 2 hours and 1 for 4. Other
// numbers give 0xFF with a warning, a blank gives 0xFF without one.
uint8_t CRnxReaderNav::QzssFitInterval(size_t uIndex)
{
    const double dValue = Value(uIndex);
    if (dValue == 0.0)
        return 2;
    if (dValue == 1.0)
        return 4;
    if (!std::isnan(dValue))
        ReportError(eRNX_W_DATA_INVALID);
    return 0xFF;
}

// Works for record types that name the three clock values bias, drift and drift rate. GLONASS
// gives the second and third another meaning and fills its head itself.
template <class TRecord>
void CRnxReaderNav::FillHead(TRecord& roRecord) const
{
    roRecord.uSystem = uMessageSystem;
    roRecord.uSatellite = uMessageSatellite;
    roRecord.oToc = oMessageToc;
    roRecord.dClockBias = Value(0);
    roRecord.dClockDrift = Value(1);
    roRecord.dClockDriftRate = Value(2);
}

// Copies the sixteen values that stand in the same place for the five Keplerian systems, from
// index 4 to index 19. Orbit(1, 1) is left to the caller, because each system stores its issue or
// age of data there in a field of its own.
template <class TRecord>
void CRnxReaderNav::FillKeplerian(TRecord& roRecord) const
{
    roRecord.dCrs = Value(Orbit(1, 2));
    roRecord.dDeltaN = Value(Orbit(1, 3));
    roRecord.dM0 = Value(Orbit(1, 4));
    roRecord.dCuc = Value(Orbit(2, 1));
    roRecord.dE = Value(Orbit(2, 2));
    roRecord.dCus = Value(Orbit(2, 3));
    roRecord.dSqrtA = Value(Orbit(2, 4));
    roRecord.dToe = Value(Orbit(3, 1));
    roRecord.dCic = Value(Orbit(3, 2));
    roRecord.dOmega0 = Value(Orbit(3, 3));
    roRecord.dCis = Value(Orbit(3, 4));
    roRecord.dI0 = Value(Orbit(4, 1));
    roRecord.dCrc = Value(Orbit(4, 2));
    roRecord.dOmega = Value(Orbit(4, 3));
    roRecord.dOmegaDot = Value(Orbit(4, 4));
    roRecord.dIdot = Value(Orbit(5, 1));
}

// The order holds for all the Read...Record methods: read the lines, fill the record from vValues,
// then keep and deliver it. Problems in single fields are reported on the way and do not stop the
// delivery; eResult returns what the reading of the lines found.
eRNX_ERROR CRnxReaderNav::ReadGpsRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                        CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_GPS, roInfo, pLineReader, eResult))
        return eResult;
    RNX_GPSEPHEMERIS oRecord;
    FillHead(oRecord);
    FillKeplerian(oRecord);
    oRecord.uIODE = IntegerValue<uint16_t>(Orbit(1, 1), roInfo);
    oRecord.uCodesOnL2 = IntegerValue<uint8_t>(Orbit(5, 2), roInfo);
    oRecord.uWeek = IntegerValue<uint16_t>(Orbit(5, 3), roInfo);
    // A blank flag counts as set; only 0.0 or a message cut short before it clears it.
    oRecord.uL2PDataFlag = Value(Orbit(5, 4)) == 0.0 ? 0 : 1;
    oRecord.fSvAccuracy = FloatValue(Orbit(6, 1));
    oRecord.uSvHealth = IntegerValue<uint8_t>(Orbit(6, 2), roInfo);
    oRecord.dTgd = Value(Orbit(6, 3));
    oRecord.uIODC = IntegerValue<uint16_t>(Orbit(6, 4), roInfo);
    oRecord.dTransmissionTime = Value(Orbit(7, 1));
    oRecord.uFitInterval = GpsFitInterval(Orbit(7, 2));
    oRecord.dSpare1 = Value(Orbit(7, 3));
    oRecord.dSpare2 = Value(Orbit(7, 4));
    KeepAndDeliver(oHeader.vGps, ruStatus, &IRnxReaderOutputNav::OnGpsRecord, oRecord);
    return eResult;
}

// Uses the GPS record type, since the layout is the same, but has its own list and callback. The
// L2 P flag and the fit interval follow different rules from GPS.
eRNX_ERROR CRnxReaderNav::ReadQzssRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                         CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_QZSS, roInfo, pLineReader, eResult))
        return eResult;
    RNX_GPSEPHEMERIS oRecord;
    FillHead(oRecord);
    FillKeplerian(oRecord);
    oRecord.uIODE = IntegerValue<uint16_t>(Orbit(1, 1), roInfo);
    oRecord.uCodesOnL2 = IntegerValue<uint8_t>(Orbit(5, 2), roInfo);
    oRecord.uWeek = IntegerValue<uint16_t>(Orbit(5, 3), roInfo);
    // Before 3.03 the QZSS flag is always set.
    oRecord.uL2PDataFlag = uVersionCode >= eRNX_VERSION_303 && Value(Orbit(5, 4)) == 0.0 ? 0 : 1;
    oRecord.fSvAccuracy = FloatValue(Orbit(6, 1));
    oRecord.uSvHealth = IntegerValue<uint8_t>(Orbit(6, 2), roInfo);
    oRecord.dTgd = Value(Orbit(6, 3));
    oRecord.uIODC = IntegerValue<uint16_t>(Orbit(6, 4), roInfo);
    oRecord.dTransmissionTime = Value(Orbit(7, 1));
    oRecord.uFitInterval = QzssFitInterval(Orbit(7, 2));
    oRecord.dSpare1 = Value(Orbit(7, 3));
    oRecord.dSpare2 = Value(Orbit(7, 4));
    KeepAndDeliver(oHeader.vQzss, ruStatus, &IRnxReaderOutputNav::OnQzssRecord, oRecord);
    return eResult;
}

// The twelve orbit values are position, velocity and acceleration of one axis per line, each line
// closed by one integer field, so FillKeplerian does not apply.
eRNX_ERROR CRnxReaderNav::ReadGlonassRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                            CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_GLONASS, roInfo, pLineReader, eResult))
        return eResult;
    RNX_GLOEPHEMERIS oRecord;
    oRecord.uSystem = uMessageSystem;
    oRecord.uSatellite = uMessageSatellite;
    oRecord.oToc = oMessageToc;
    oRecord.dClockBias = Value(0);
    oRecord.dRelFreqBias = Value(1);
    oRecord.dMessageFrameTime = Value(2);
    oRecord.dX = Value(Orbit(1, 1));
    oRecord.dXVelocity = Value(Orbit(1, 2));
    oRecord.dXAcceleration = Value(Orbit(1, 3));
    oRecord.uHealth = IntegerValue<uint8_t>(Orbit(1, 4), roInfo);
    oRecord.dY = Value(Orbit(2, 1));
    oRecord.dYVelocity = Value(Orbit(2, 2));
    oRecord.dYAcceleration = Value(Orbit(2, 3));
    // Signed, because GLONASS frequency numbers go below zero: -7.0 is stored as -7.
    oRecord.iFrequencyNumber = IntegerValue<int8_t>(Orbit(2, 4), roInfo);
    oRecord.dZ = Value(Orbit(3, 1));
    oRecord.dZVelocity = Value(Orbit(3, 2));
    oRecord.dZAcceleration = Value(Orbit(3, 3));
    oRecord.uAgeOfOperation = IntegerValue<uint16_t>(Orbit(3, 4), roInfo);
    KeepAndDeliver(oHeader.vGlonass, ruStatus, &IRnxReaderOutputNav::OnGlonassRecord, oRecord);
    return eResult;
}

eRNX_ERROR CRnxReaderNav::ReadGalileoRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                            CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_GALILEO, roInfo, pLineReader, eResult))
        return eResult;
    RNX_GALEPHEMERIS oRecord;
    FillHead(oRecord);
    FillKeplerian(oRecord);
    oRecord.uIODnav = IntegerValue<uint16_t>(Orbit(1, 1), roInfo);
    // Sixteen bits wide: this is a bit field, and values above 255 must pass the range test of
    // IntegerValue.
    oRecord.uDataSources = IntegerValue<uint16_t>(Orbit(5, 2), roInfo);
    oRecord.uWeek = IntegerValue<uint16_t>(Orbit(5, 3), roInfo);
    oRecord.dSpare1 = Value(Orbit(5, 4));
    // Kept as a double like the other plain values, so a blank is still NaN in the record and
    // differs from a written zero.
    oRecord.dSISA = Value(Orbit(6, 1));
    oRecord.uSvHealth = IntegerValue<uint16_t>(Orbit(6, 2), roInfo);
    oRecord.dBgdE5aE1 = Value(Orbit(6, 3));
    oRecord.dBgdE5bE1 = Value(Orbit(6, 4));
    oRecord.dTransmissionTime = Value(Orbit(7, 1));
    oRecord.dSpare2 = Value(Orbit(7, 2));
    oRecord.dSpare3 = Value(Orbit(7, 3));
    oRecord.dSpare4 = Value(Orbit(7, 4));
    KeepAndDeliver(oHeader.vGalileo, ruStatus, &IRnxReaderOutputNav::OnGalileoRecord, oRecord);
    return eResult;
}

eRNX_ERROR CRnxReaderNav::ReadBeidouRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                           CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_BEIDOU, roInfo, pLineReader, eResult))
        return eResult;
    RNX_BDSEPHEMERIS oRecord;
    FillHead(oRecord);
    FillKeplerian(oRecord);
    oRecord.uAODE = IntegerValue<uint16_t>(Orbit(1, 1), roInfo);
    oRecord.dSpare1 = Value(Orbit(5, 2));
    oRecord.uWeek = IntegerValue<uint16_t>(Orbit(5, 3), roInfo);
    oRecord.dSpare2 = Value(Orbit(5, 4));
    oRecord.dSvAccuracy = Value(Orbit(6, 1));
    oRecord.uSatH1 = IntegerValue<uint16_t>(Orbit(6, 2), roInfo);
    oRecord.dTgd1 = Value(Orbit(6, 3));
    oRecord.dTgd2 = Value(Orbit(6, 4));
    oRecord.dTransmissionTime = Value(Orbit(7, 1));
    // Stays a double, unlike uAODE: a blank one reaches the host as NaN, where IntegerValue would
    // have made it 0.
    oRecord.dAODC = Value(Orbit(7, 2));
    oRecord.dSpare3 = Value(Orbit(7, 3));
    oRecord.dSpare4 = Value(Orbit(7, 4));
    KeepAndDeliver(oHeader.vBeidou, ruStatus, &IRnxReaderOutputNav::OnBeidouRecord, oRecord);
    return eResult;
}

eRNX_ERROR CRnxReaderNav::ReadIrnssRecord(const std::string& rsLine, uint32_t& ruStatus, RNX_ERRORINFO& roInfo,
                                          CRnxLineReader* pLineReader)
{
    eRNX_ERROR eResult = eRNX_S_OK;
    if (!ReadMessageLines(rsLine, eRNX_SYS_IRNSS, roInfo, pLineReader, eResult))
        return eResult;
    RNX_IRNEPHEMERIS oRecord;
    FillHead(oRecord);
    FillKeplerian(oRecord);
    oRecord.uIODEC = IntegerValue<uint16_t>(Orbit(1, 1), roInfo);
    oRecord.dSpare1 = Value(Orbit(5, 2));
    oRecord.uWeek = IntegerValue<uint16_t>(Orbit(5, 3), roInfo);
    oRecord.dSpare2 = Value(Orbit(5, 4));
    oRecord.fUserRangeAccuracy = FloatValue(Orbit(6, 1));
    oRecord.uHealth = IntegerValue<uint8_t>(Orbit(6, 2), roInfo);
    oRecord.dTgd = Value(Orbit(6, 3));
    oRecord.dSpare3 = Value(Orbit(6, 4));
    oRecord.dTransmissionTime = Value(Orbit(7, 1));
    oRecord.dSpare4 = Value(Orbit(7, 2));
    oRecord.dSpare5 = Value(Orbit(7, 3));
    oRecord.dSpare6 = Value(Orbit(7, 4));
    KeepAndDeliver(oHeader.vIrnss, ruStatus, &IRnxReaderOutputNav::OnIrnssRecord, oRecord);
    return eResult;
}

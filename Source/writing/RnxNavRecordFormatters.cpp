// Navigation data records: SV / EPOCH / SV CLK and the BROADCAST ORBIT lines of every system.

#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "RnxEpoch.h"
#include "RnxKeywordWriter.h"
#include "RnxNavTables.h"
#include "RnxNumberFields.h"
#include "RnxTables.h"

namespace {

// Room for a D19.12 field, or for a number too wide for it.
constexpr size_t kFieldRoom = RnxExponentDMaxLength(19, 12);

// A number (not INF) that fills its D19.12 field, so that the reader reads it back.
bool FitsField(double dValue, size_t uFieldLength)
{
    return std::isfinite(dValue) && uFieldLength == 19;
}

// The value's digits, zeros before them up to the width (never cut); returns the end.
char* PutUnsigned(char* pOut, uint32_t uValue, size_t uWidth)
{
    char acDigits[10];
    const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), uValue);
    const auto uLength = static_cast<size_t>(oResult.ptr - acDigits);
    for (size_t u = uLength; u < uWidth; ++u)
        *pOut++ = '0';
    std::memcpy(pOut, acDigits, uLength);
    return pOut + uLength;
}

// Builds a record line by line; every field is D19.12. A NaN value is written blank, which the
// reader takes only where a message may leave a value out.
class CNavRecordText {
public:
    // Only a reference to the text is kept, so the string must outlive this object. It already
    // holds the epoch line when the orbit lines are added; that line is not counted in uLine.
    CNavRecordText(std::string& rsText, uint32_t uSystem)
        : rsOut(rsText), uSystem(uSystem), uOrbitLines(RnxGetNavOrbitLineCount(uSystem))
    {
    }

    void StartOrbit()
    {
        std::memcpy(acLine, RnxBlanks4, 4);
        pLine = acLine + 4;
        ++uLine;
        uField = 0;
    }
    void EndLine()
    {
        *pLine++ = '\r';
        *pLine++ = '\n';
        rsOut.append(acLine, static_cast<size_t>(pLine - acLine));
    }
    void Real(double dValue)
    {
        char* const pField = pLine;
        pLine = RnxWriteExponentD(pLine, dValue, 19, 12);
        const auto uLength = static_cast<size_t>(pLine - pField);
        bFits = bFits && (std::isnan(dValue) ? MayBeBlank() : FitsField(dValue, uLength));
        ++uField;
    }
    // False once a value was infinite, too wide for its field, or NaN where a value is required.
    bool Fits() const { return bFits; }
    void Integer(double dValue) { Real(dValue); }
    void Blank()
    {
        std::memset(pLine, ' ', 19);
        pLine += 19;
        ++uField;
    }
    // A 32-bit value with the digits it holds (0.85 as 0.85, not 0.850000023842), so that the reader's
    // 32-bit field takes back the same value.
    void Accuracy(float fValue)
    {
        if (!std::isfinite(fValue)) {
            Real(static_cast<double>(fValue));
            return;
        }
        char acDigits[32];
        const std::to_chars_result oResult = std::to_chars(acDigits, acDigits + sizeof(acDigits), fValue);
        Real(RnxAtof(acDigits, static_cast<size_t>(oResult.ptr - acDigits)));
    }
    void Flag(bool bSet) { Real(bSet ? 1.0 : 0.0); }

    // The four orbit values of orbit lines 1 to 4 shared by the Keplerian records, after the first field.
    template <class TRecord>
    void KeplerOrbits(double dFirst, const TRecord& roRecord)
    {
        // The template accepts any record type that has these member names. Each of the four lines
        // is closed here, so the caller goes on with StartOrbit for the fifth.
        StartOrbit();
        // The first value is a parameter because its member name differs between the record types,
        // such as uIODE, uIODnav or uAODE.
        Integer(dFirst);
        Real(roRecord.dCrs);
        Real(roRecord.dDeltaN);
        Real(roRecord.dM0);
        EndLine();
        StartOrbit();
        Real(roRecord.dCuc);
        Real(roRecord.dE);
        Real(roRecord.dCus);
        Real(roRecord.dSqrtA);
        EndLine();
        StartOrbit();
        Real(roRecord.dToe);
        Real(roRecord.dCic);
        Real(roRecord.dOmega0);
        Real(roRecord.dCis);
        EndLine();
        StartOrbit();
        Real(roRecord.dI0);
        Real(roRecord.dCrc);
        Real(roRecord.dOmega);
        Real(roRecord.dOmegaDot);
        EndLine();
    }

private:
    bool MayBeBlank() const
    {
        // On the last orbit line a NaN is accepted in any field, so the mask is needed only for
        // the lines before it.
        if (uLine >= uOrbitLines)
            return true;
        const auto uLinesLeft = static_cast<uint16_t>(uOrbitLines - uLine + 1);
        // Bit 0 stands for the first field of the line and bit 3 for the fourth.
        return (RnxGetNavOrbitBlankMask(uSystem, uLinesLeft) & (1u << uField)) != 0;
    }

    std::string& rsOut;
    // The orbit line being written: its blanks, four fields at most, the line end.
    char acLine[4 + 4 * kFieldRoom + 2];
    char* pLine = acLine;
    uint32_t uSystem;
    uint16_t uOrbitLines;
    uint16_t uLine = 0;   // the orbit line being written, from 1
    uint32_t uField = 0;  // the field of that line being written, from 0
    bool bFits = true;
};

// The optional spares at the end of a message's last line: a spare given as a number (0.0 too) is
// written, the line ends after the last one given, and one not given (NaN) before it is blank.
void OptionalSpares(CNavRecordText& roText, std::initializer_list<double> aSpares)
{
    size_t uWritten = 0;
    size_t u = 0;
    for (double dSpare : aSpares) {
        ++u;
        if (!std::isnan(dSpare))
            uWritten = u;
    }
    u = 0;
    for (double dSpare : aSpares)
        if (u++ < uWritten)
            roText.Real(dSpare);
}

// Shared by the GPS and QZSS layouts.
void GpsLikeOrbits(CNavRecordText& roText, const RNX_GPSEPHEMERIS& roRecord, bool bL2PFlag, double dFitInterval,
                   bool bFitBlank)
{
    roText.KeplerOrbits(roRecord.uIODE, roRecord);
    roText.StartOrbit();
    roText.Real(roRecord.dIdot);
    roText.Integer(roRecord.uCodesOnL2);
    roText.Integer(roRecord.uWeek);
    roText.Flag(bL2PFlag);
    roText.EndLine();
    roText.StartOrbit();
    roText.Accuracy(roRecord.fSvAccuracy);
    roText.Integer(roRecord.uSvHealth);
    roText.Real(roRecord.dTgd);
    roText.Integer(roRecord.uIODC);
    roText.EndLine();
    roText.StartOrbit();
    roText.Real(roRecord.dTransmissionTime);
    if (bFitBlank)
        roText.Blank();
    else
        roText.Real(dFitInterval);
    OptionalSpares(roText, {roRecord.dSpare1, roRecord.dSpare2});
    roText.EndLine();
}

const uint8_t kFitNotGiven = 0xFF;

// GPS, Galileo, QZSS and IRNSS times count the same seconds.
uint32_t TimeScale(uint32_t uTimeSystem)
{
    switch (uTimeSystem) {
    case eRNX_TIME_GAL:
    case eRNX_TIME_QZS:
    case eRNX_TIME_IRN:
        return eRNX_TIME_GPS;
    default:
        return uTimeSystem;
    }
}

} // namespace

eRNX_ERROR CRnxKeywordWriter::FormatSvEpochSvClk(std::string& rsOut, const uint32_t uSystem, const uint8_t uSatellite,
                                                 const RNX_DATETIME& roToc, const double dValue1,
                                                 const double dValue2, const double dValue3) const
{
    const char* pLetter = RnxTableEntry(RnxSystemLetters, uSystem);
    if (pLetter == nullptr)
        return eRNX_W_DATA_INVALID;
    // The date and the time up to the minute must be valid as given; seconds that round to 60 (a
    // file line may hold 60) are carried into the next minute, more are refused.
    RNX_DATETIME oToc = roToc;
    oToc.dSeconds = 0.0;
    if (!RnxIsCompleteEpoch(oToc) || !(roToc.dSeconds >= 0.0 && roToc.dSeconds < 60.5))
        return eRNX_W_DATA_INVALID;
    // The line holds no time system: a time of clock comes back in the system's own time, so one
    // in a time of another scale (UTC, BDT against GPS time) would come back another time.
    if (TimeScale(roToc.uTimeSystem) != TimeScale(RnxGetNavTimeSystem(uSystem)))
        return eRNX_W_DATA_INVALID;
    oToc.dSeconds = std::floor(roToc.dSeconds + 0.5);
    if (oToc.dSeconds >= 60.0) {
        oToc.dSeconds = std::floor(roToc.dSeconds - 60.0 + 0.5);
        RnxEpochAddSeconds(oToc, 60.0);
    }
    if (!RnxIsCompleteEpoch(oToc))
        return eRNX_W_DATA_INVALID;
    const double dSeconds = std::floor(oToc.dSeconds + 0.5);
    const uint32_t uSeconds = dSeconds < 60.0 ? static_cast<uint32_t>(dSeconds) : 59u;

    // Letter, satellite and time (a value wider than its columns widens the line), three fields, line end.
    char acLine[1 + 10 + 1 + 10 + 5 * 11 + 3 * kFieldRoom + 2];
    char* p = acLine;
    *p++ = pLetter[0];
    p = PutUnsigned(p, uSatellite, 2);
    *p++ = ' ';
    p = PutUnsigned(p, oToc.uYear, 4);
    const uint32_t auFields[5] = {oToc.uMonth, oToc.uDay, oToc.uHour, oToc.uMinute, uSeconds};
    for (uint32_t uField : auFields) {
        *p++ = ' ';
        p = PutUnsigned(p, uField, 2);
    }
    for (double dValue : {dValue1, dValue2, dValue3}) {
        char* const pField = p;
        p = RnxWriteExponentD(p, dValue, 19, 12);
        if (!FitsField(dValue, static_cast<size_t>(p - pField)))
            return eRNX_W_DATA_INVALID;
    }
    *p++ = '\r';
    *p++ = '\n';
    // Room for the orbit lines too, which the record formatters append to this line.
    std::string sLine;
    sLine.reserve(8 * 82);
    sLine.assign(acLine, static_cast<size_t>(p - acLine));
    rsOut.swap(sLine);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatGpsNavRecord(std::string& rsOut, const RNX_GPSEPHEMERIS& roRecord) const
{
    std::string sText;
    const eRNX_ERROR eResult = FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc,
                                                  roRecord.dClockBias, roRecord.dClockDrift, roRecord.dClockDriftRate);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The reader takes the flag as 0 or 1, and in 3.02 files a fit interval of 0 or 1 as the flag
    // of 4 or 6 hours: those values cannot be written there.
    if (roRecord.uL2PDataFlag > 1)
        return eRNX_W_DATA_INVALID;
    if (uVersionCode == eRNX_VERSION_302 && roRecord.uFitInterval <= 1)
        return eRNX_W_DATA_INVALID;
    CNavRecordText oText(sText, roRecord.uSystem);
    GpsLikeOrbits(oText, roRecord, roRecord.uL2PDataFlag != 0, roRecord.uFitInterval,
                  roRecord.uFitInterval == kFitNotGiven);
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatQzssNavRecord(std::string& rsOut, const RNX_GPSEPHEMERIS& roRecord) const
{
    std::string sText;
    const eRNX_ERROR eResult = FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc,
                                                  roRecord.dClockBias, roRecord.dClockDrift, roRecord.dClockDriftRate);
    if (eResult != eRNX_S_OK)
        return eResult;
    // The file carries the fit interval as a flag, which the reader takes as 2 or 4 hours; the L2 P
    // flag is read as 0 or 1, and before 3.03 always as 1.
    const uint8_t uFit = roRecord.uFitInterval;
    if (uFit != 2 && uFit != 4 && uFit != kFitNotGiven)
        return eRNX_W_DATA_INVALID;
    if (roRecord.uL2PDataFlag > 1 || (uVersionCode < eRNX_VERSION_303 && roRecord.uL2PDataFlag != 1))
        return eRNX_W_DATA_INVALID;
    CNavRecordText oText(sText, roRecord.uSystem);
    const double dFitFlag = uFit == 2 ? 0.0 : 1.0;
    GpsLikeOrbits(oText, roRecord, uVersionCode >= eRNX_VERSION_303 && roRecord.uL2PDataFlag != 0, dFitFlag,
                  uFit == kFitNotGiven);
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatGlonassNavRecord(std::string& rsOut, const RNX_GLOEPHEMERIS& roRecord) const
{
    std::string sText;
    // The three clock fields have other contents here than in the other systems: the bias is
    // followed by the relative frequency bias and the message frame time.
    const eRNX_ERROR eResult =
        FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc, roRecord.dClockBias,
                           roRecord.dRelFreqBias, roRecord.dMessageFrameTime);
    if (eResult != eRNX_S_OK)
        return eResult;
    CNavRecordText oText(sText, roRecord.uSystem);
    // One row for each orbit line: position, velocity and acceleration along one axis. adLast
    // supplies the fourth field, so the row order of both arrays has to match.
    const double adLines[3][3] = {{roRecord.dX, roRecord.dXVelocity, roRecord.dXAcceleration},
                                  {roRecord.dY, roRecord.dYVelocity, roRecord.dYAcceleration},
                                  {roRecord.dZ, roRecord.dZVelocity, roRecord.dZAcceleration}};
    // These come from integer members and can never be NaN, so the fourth field is always filled.
    const double adLast[3] = {static_cast<double>(roRecord.uHealth), static_cast<double>(roRecord.iFrequencyNumber),
                              static_cast<double>(roRecord.uAgeOfOperation)};
    for (size_t u = 0; u < 3; ++u) {
        oText.StartOrbit();
        for (double dValue : adLines[u])
            oText.Real(dValue);
        oText.Integer(adLast[u]);
        oText.EndLine();
    }
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatGalileoNavRecord(std::string& rsOut, const RNX_GALEPHEMERIS& roRecord) const
{
    std::string sText;
    const eRNX_ERROR eResult = FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc,
                                                  roRecord.dClockBias, roRecord.dClockDrift, roRecord.dClockDriftRate);
    if (eResult != eRNX_S_OK)
        return eResult;
    CNavRecordText oText(sText, roRecord.uSystem);
    oText.KeplerOrbits(roRecord.uIODnav, roRecord);
    oText.StartOrbit();
    oText.Real(roRecord.dIdot);
    oText.Integer(roRecord.uDataSources);
    oText.Integer(roRecord.uWeek);
    oText.Real(roRecord.dSpare1);
    oText.EndLine();
    oText.StartOrbit();
    oText.Real(roRecord.dSISA);
    oText.Integer(roRecord.uSvHealth);
    oText.Real(roRecord.dBgdE5aE1);
    oText.Real(roRecord.dBgdE5bE1);
    oText.EndLine();
    oText.StartOrbit();
    oText.Real(roRecord.dTransmissionTime);
    OptionalSpares(oText, {roRecord.dSpare2, roRecord.dSpare3, roRecord.dSpare4});
    oText.EndLine();
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatBeidouNavRecord(std::string& rsOut, const RNX_BDSEPHEMERIS& roRecord) const
{
    std::string sText;
    const eRNX_ERROR eResult = FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc,
                                                  roRecord.dClockBias, roRecord.dClockDrift, roRecord.dClockDriftRate);
    if (eResult != eRNX_S_OK)
        return eResult;
    CNavRecordText oText(sText, roRecord.uSystem);
    oText.KeplerOrbits(roRecord.uAODE, roRecord);
    oText.StartOrbit();
    oText.Real(roRecord.dIdot);
    // The spares of this record are written even when they are zero. NaN is the value that leaves
    // their field blank, where the mask allows it.
    oText.Real(roRecord.dSpare1);
    oText.Integer(roRecord.uWeek);
    oText.Real(roRecord.dSpare2);
    oText.EndLine();
    oText.StartOrbit();
    // Written as given, without the rounding to one decimal that Accuracy applies for GPS, QZSS
    // and IRNSS.
    oText.Real(roRecord.dSvAccuracy);
    oText.Integer(roRecord.uSatH1);
    oText.Real(roRecord.dTgd1);
    oText.Real(roRecord.dTgd2);
    oText.EndLine();
    oText.StartOrbit();
    oText.Real(roRecord.dTransmissionTime);
    // All four fields are put on the last line, with no test for zero spares as in the Galileo
    // record.
    oText.Real(roRecord.dAODC);
    oText.Real(roRecord.dSpare3);
    oText.Real(roRecord.dSpare4);
    oText.EndLine();
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordWriter::FormatIrnssNavRecord(std::string& rsOut, const RNX_IRNEPHEMERIS& roRecord) const
{
    std::string sText;
    const eRNX_ERROR eResult = FormatSvEpochSvClk(sText, roRecord.uSystem, roRecord.uSatellite, roRecord.oToc,
                                                  roRecord.dClockBias, roRecord.dClockDrift, roRecord.dClockDriftRate);
    if (eResult != eRNX_S_OK)
        return eResult;
    CNavRecordText oText(sText, roRecord.uSystem);
    oText.KeplerOrbits(roRecord.uIODEC, roRecord);
    oText.StartOrbit();
    oText.Real(roRecord.dIdot);
    // As in the BeiDou record, a zero spare is written as a number, and a NaN here depends on the
    // blank mask.
    oText.Real(roRecord.dSpare1);
    oText.Integer(roRecord.uWeek);
    oText.Real(roRecord.dSpare2);
    oText.EndLine();
    oText.StartOrbit();
    // The single-precision accuracy is cut to one decimal, as for GPS.
    oText.Accuracy(roRecord.fUserRangeAccuracy);
    oText.Integer(roRecord.uHealth);
    oText.Real(roRecord.dTgd);
    oText.Real(roRecord.dSpare3);
    oText.EndLine();
    oText.StartOrbit();
    oText.Real(roRecord.dTransmissionTime);
    oText.Real(roRecord.dSpare4);
    oText.Real(roRecord.dSpare5);
    oText.Real(roRecord.dSpare6);
    oText.EndLine();
    // One test covers all seven orbit lines, because a failure in any field is remembered until
    // here.
    if (!oText.Fits())
        return eRNX_W_DATA_INVALID;
    rsOut.swap(sText);
    return eRNX_S_OK;
}

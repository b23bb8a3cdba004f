// Header lines shared by the readers of every file type: program and date, text fields, leap seconds,
// marker type, coordinates, observation codes, time of first/last observation, corrections applied.

#include "RnxKeywordInterpreter.h"

#include <cstddef>
#include <initializer_list>

#include "RnxLineFields.h"
#include "RnxNumberFields.h"
#include "RnxPlatform.h"
#include "RnxTables.h"
#include "RnxTextFields.h"

namespace {

using namespace rnx_fields;

inline char At(const std::string& rsText, size_t uIndex) { return uIndex < rsText.size() ? rsText[uIndex] : '\0'; }

// Time system named anywhere in the text from uFrom on; 0 when none.
uint32_t ZoneOf(const std::string& rsText, size_t uFrom)
{
    if (uFrom >= rsText.size())
        return 0;
    return RnxGetTimeSystemFromText(rsText.substr(uFrom));
}

// Year, month and day of a yyyy-mm-dd layout (fields 0-2); a field that does not read leaves its value.
void ReadYmd(const Field* aFields, RNX_DATETIME& roDate)
{
    ReadIntInto(aFields[0], roDate.uYear);
    ReadIntInto(aFields[1], roDate.uMonth);
    ReadIntInto(aFields[2], roDate.uDay);
}

// Day, month (in letters or digits) and two-digit year of a dd-mm-yy layout (fields 0-2).
void ReadDmy(const Field* aFields, bool bMonthName, RNX_DATETIME& roDate)
{
    ReadIntInto(aFields[0], roDate.uDay);
    if (bMonthName)
        roDate.uMonth = static_cast<uint8_t>(RnxGetMonthFromText(aFields[1].Str()));
    else
        ReadIntInto(aFields[1], roDate.uMonth);
    RnxParseYear(aFields[2].Str(), roDate.uYear);
}

// Hour, minute and whole seconds (fields 3-5); a field absent or unreadable leaves its value.
void ReadHms(const Field* aFields, RNX_DATETIME& roDate)
{
    ReadIntInto(aFields[3], roDate.uHour);
    ReadIntInto(aFields[4], roDate.uMinute);
    int32_t iSeconds = 0;
    if (ReadInt(aFields[5], iSeconds))
        roDate.dSeconds = static_cast<double>(iSeconds);
}

eRNX_ERROR ParseThreeComponents(const std::string& rsLine, uint32_t uKind, double& rdC1, double& rdC2, double& rdC3)
{
    Field aFields[3];
    if (CutFixed(rsLine, 0, {14, 14, 14}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    double* apTargets[3] = {&rdC1, &rdC2, &rdC3};
    if (uKind == eRNX_COORD_HEN) {   // the line gives H, E, N; the record holds N, E, H
        apTargets[0] = &rdC3;
        apTargets[2] = &rdC1;
    }
    for (size_t i = 0; i < 3; ++i) {
        double dValue = 0.0;
        if (ReadReal(aFields[i], dValue))
            *apTargets[i] = dValue;
    }
    return eRNX_S_OK;
}

} // namespace

// ---- PGM / RUN BY / DATE ----

eRNX_ERROR CRnxKeywordInterpreter::ParsePgmRunByDate(const std::string& rsLine, RNX_PGMRUNBYDATE& roRecord)
{
    if (!rsLine.empty()) {
        const size_t uSize = rsLine.size();
        roRecord.sProgram = RnxTrimmed(rsLine.substr(0, 20));
        roRecord.sRunBy = uSize > 20 ? RnxTrimmed(rsLine.substr(20, 20)) : std::string();
        const std::string sDate = uSize > 40 ? rsLine.substr(40, 20) : std::string();
        roRecord.oDate = ParseDateYmdHmsZone(sDate);
        // Some RINEX 2 writers start the date a column or two early ("...CDDIS              19-JAN-96"):
        // a word running across column 41 is read whole as the date, and only when that reads.
        if (roRecord.oDate.uTimeSystem == eRNX_TIME_NONE && uSize > 40 && rsLine[39] != ' ' && rsLine[40] != ' ') {
            size_t uStart = 39;
            while (uStart > 20 && rsLine[uStart - 1] != ' ')
                --uStart;
            const RNX_DATETIME oSpilled = ParseDateYmdHmsZone(rsLine.substr(uStart, 60 - uStart));
            if (oSpilled.uTimeSystem != eRNX_TIME_NONE) {
                roRecord.oDate = oSpilled;
                roRecord.sRunBy = RnxTrimmed(rsLine.substr(20, uStart - 20));
            }
        }
    }
    return roRecord.oDate.uTimeSystem == eRNX_TIME_NONE ? eRNX_W_HEADER_DATA_UNKNOWN : eRNX_S_OK;
}

// yyyymmdd hhmmss zone
RNX_DATETIME CRnxKeywordInterpreter::ParseDateYmdHmsZone(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    if (CutFixed(rsDate, 0, {4, 2, 2, -1, 2, 2, 2}, aFields) < 6)
        return oDate;
    size_t uZoneStart = 15;
    // Written as "yyyymmdd hh:mm:ss" by some converters: read the time around its colons rather than
    // taking ":4" as the minute.
    if (At(rsDate, 11) == ':' && At(rsDate, 14) == ':') {
        CutFixed(rsDate, 9, {2, -1, 2, -1, 2}, aFields + 3);
        uZoneStart = 17;
    }
    ReadYmd(aFields, oDate);
    ReadHms(aFields, oDate);

    if (oDate.IsValid())
        oDate.uTimeSystem = eRNX_TIME_LCL;
    // Zone: up to five non-blank characters after the seconds.
    size_t uZone = uZoneStart;
    while (uZone < rsDate.size() && rsDate[uZone] == ' ')
        ++uZone;
    size_t uZoneEnd = uZone;
    while (uZoneEnd < rsDate.size() && uZoneEnd - uZone < 5 && rsDate[uZoneEnd] != ' ')
        ++uZoneEnd;
    if (uZoneEnd > uZone) {
        const uint32_t uZoneSystem = RnxGetTimeSystemFromText(rsDate.substr(uZone, uZoneEnd - uZone));
        if (uZoneSystem != eRNX_TIME_NONE)
            oDate.uTimeSystem = uZoneSystem;
    }
    if (!oDate.IsValid())
        return ParseDateDmonyHms(rsDate);
    return oDate;
}

// dd-MMM-yy hh:mm:ss
RNX_DATETIME CRnxKeywordInterpreter::ParseDateDmonyHms(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    if (CutFixed(rsDate, 0, {2, -1, 3, -1, 2, -1, 2, -1, 2, -1, 2}, aFields) < 5)
        return oDate;
    // The time may stand after more than one blank ("19-JAN-96  09:26:54"): the field is free-form.
    size_t uTime = 10;
    if (At(rsDate, 9) == ' ')
        while (At(rsDate, uTime) == ' ')
            ++uTime;
    if (uTime != 10) {
        aFields[3] = aFields[4] = aFields[5] = Field();
        CutFixed(rsDate, uTime, {2, -1, 2, -1, 2}, aFields + 3);
    }
    // Without its colon the text is not this layout: "19-NOV-20 101530" is the compact one.
    if (At(rsDate, uTime + 2) != ':')
        return ParseDateIsoZone(rsDate);
    ReadDmy(aFields, true, oDate);
    ReadHms(aFields, oDate);
    if (!oDate.IsValid())
        return ParseDateIsoZone(rsDate);
    // Local time unless a zone after the time names a system ("16-Jan-16 00:35 UTC").
    const uint32_t uZone = ZoneOf(rsDate, uTime + 5);
    oDate.uTimeSystem = uZone != eRNX_TIME_NONE ? uZone : static_cast<uint32_t>(eRNX_TIME_LCL);
    return oDate;
}

// yyyy-mm-dd hh:mm zzz (or ss)
RNX_DATETIME CRnxKeywordInterpreter::ParseDateIsoZone(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    const size_t uTaken = CutFixed(rsDate, 0, {4, -1, 2, -1, 2, -1, 2, -1, 2, -1, 3}, aFields);
    if (uTaken < 5)
        return oDate;
    ReadYmd(aFields, oDate);
    ReadIntInto(aFields[3], oDate.uHour);
    ReadIntInto(aFields[4], oDate.uMinute);
    const Field oSixth = uTaken > 5 ? aFields[5] : Field();
    int32_t iSeconds = 0;
    if (ReadInt(oSixth, iSeconds)) {
        oDate.dSeconds = static_cast<double>(iSeconds);
        if (oDate.IsValid())
            oDate.uTimeSystem = eRNX_TIME_LCL;
        return oDate;
    }
    const uint32_t uZone = RnxGetTimeSystemFromText(oSixth.Str());
    if (oDate.IsValid()) {
        // A zone that names a system is kept ("2020-11-19 10:15 UTC" stays UTC).
        oDate.uTimeSystem = uZone != eRNX_TIME_NONE ? uZone : static_cast<uint32_t>(eRNX_TIME_LCL);
        return oDate;
    }
    return ParseDateIso(rsDate);
}

// yyyy-mm-dd hh:mm:ss
RNX_DATETIME CRnxKeywordInterpreter::ParseDateIso(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    const size_t uTaken = CutFixed(rsDate, 0, {4, -1, 2, -1, 2, -1, 2, -1, 2, -1, 3}, aFields);
    if (uTaken < 5)
        return oDate;
    ReadYmd(aFields, oDate);
    ReadHms(aFields, oDate);
    if (!oDate.IsValid())
        return ParseDateDmonyHmsCompact(rsDate);
    oDate.uTimeSystem = eRNX_TIME_GPS;
    return oDate;
}

// dd-MMM-yy hhmmss
RNX_DATETIME CRnxKeywordInterpreter::ParseDateDmonyHmsCompact(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    const size_t uTaken = CutFixed(rsDate, 0, {2, -1, 3, -1, 2, -1, 2, 2, 2}, aFields);
    if (uTaken < 5)
        return oDate;
    ReadDmy(aFields, true, oDate);
    ReadHms(aFields, oDate);
    if (!oDate.IsValid())
        return ParseDateDmyHmsCompact(rsDate);
    oDate.uTimeSystem = eRNX_TIME_GPS;
    return oDate;
}

// dd-mm-yy hhmmss
RNX_DATETIME CRnxKeywordInterpreter::ParseDateDmyHmsCompact(const std::string& rsDate)
{
    RNX_DATETIME oDate;
    Field aFields[6];
    const size_t uTaken = CutFixed(rsDate, 0, {2, -1, 2, -1, 2, -1, 2, 2, 2}, aFields);
    if (uTaken < 5)
        return oDate;
    ReadDmy(aFields, false, oDate);
    ReadHms(aFields, oDate);
    if (oDate.IsValid())
        oDate.uTimeSystem = eRNX_TIME_GPS;
    return oDate;
}

// ---- plain fields, leap seconds, marker type ----

eRNX_ERROR CRnxKeywordInterpreter::GetField(const std::string& rsLine, std::string& rsText,
                                            const int16_t& riFirstColumn, const int16_t& riWidth)
{
    if (rsLine.empty())
        return eRNX_S_OK;
    if (riWidth <= 0 || riFirstColumn < 0 || static_cast<size_t>(riFirstColumn) >= rsLine.size()) {
        rsText.clear();
        return eRNX_S_OK;
    }
    rsText.assign(rsLine, static_cast<size_t>(riFirstColumn), static_cast<size_t>(riWidth));
    RnxTrimRight(rsText);
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseLeapSeconds(const std::string& rsLine, RNX_LEAPSECONDS& roLeapSeconds)
{
    Field aFields[5];
    const size_t uTaken = CutFixed(rsLine, 0, {6, 6, 6, 6, 3}, aFields);
    if (uTaken == 0)
        return eRNX_W_DATA_READ_ERROR;
    int32_t iValue = 0;
    if (ReadInt(aFields[0], iValue))
        roLeapSeconds.iCurrent = iValue;
    if (uTaken > 1 && ReadInt(aFields[1], iValue))
        roLeapSeconds.iFuture = iValue;
    if (uTaken > 2 && ReadInt(aFields[2], iValue))
        roLeapSeconds.uWeek = static_cast<uint16_t>(iValue);
    if (uTaken > 3 && ReadInt(aFields[3], iValue))
        roLeapSeconds.uDay = static_cast<uint8_t>(iValue);
    uint32_t uSystem = eRNX_TIME_NONE;
    if (uTaken > 4) {
        const Field& roSystem = aFields[4];
        // BeiDou files name their time "BDS"; the table holds "BDT".
        if (roSystem.n == 3 && RnxStrNICmp(roSystem.p, "BDS", 3) == 0)
            uSystem = eRNX_TIME_BDT;
        else
            uSystem = RnxGetTimeSystemFromText(roSystem.Str());
    }
    roLeapSeconds.uLineTimeSystem = uSystem;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseMarkerType(const std::string& rsLine, uint32_t& ruMarkerType,
                                                   std::string& rsText)
{
    rsText = RnxTrimmed(rsLine.substr(0, 21));
    if (rsText.empty()) {
        ruMarkerType = eRNX_MARKER_NONE;
        return eRNX_W_HEADER_DATA_UNKNOWN;
    }
    ruMarkerType = RnxGetMarkerTypeFromText(rsText);
    return eRNX_S_OK;
}

// ---- coordinates ----

eRNX_ERROR CRnxKeywordInterpreter::ParseXyz(const std::string& rsLine, RNX_APPROXPOSITION& roXyz)
{
    return ParseThreeComponents(rsLine, roXyz.uKind, roXyz.dC1, roXyz.dC2, roXyz.dC3);
}

eRNX_ERROR CRnxKeywordInterpreter::ParseXyz(const std::string& rsLine, RNX_ANTENNADELTA& roXyz)
{
    return ParseThreeComponents(rsLine, roXyz.uKind, roXyz.dC1, roXyz.dC2, roXyz.dC3);
}

eRNX_ERROR CRnxKeywordInterpreter::ParseXyz(const std::string& rsLine, RNX_ANTENNAXYZ& roXyz)
{
    return ParseThreeComponents(rsLine, roXyz.uKind, roXyz.dC1, roXyz.dC2, roXyz.dC3);
}

eRNX_ERROR CRnxKeywordInterpreter::ParseXyz(const std::string& rsLine, RNX_SENSORPOS& roXyz)
{
    return ParseThreeComponents(rsLine, roXyz.uCoordKind, roXyz.dX, roXyz.dY, roXyz.dZ);
}

eRNX_ERROR CRnxKeywordInterpreter::ParseAntennaPhaseCenter(const std::string& rsLine, RNX_ANTPHASECENTER& roRecord)
{
    Field aFields[3];
    if (CutFixed(rsLine, 0, {1, -1, 3, 37}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = RnxGetSatSystemFromText(aFields[0].Str());
    roRecord.oCode = ParseObsCode(aFields[1].p, aFields[1].n);
    // Five blanks in front widen the F9.4 north/X value to the 14 columns of the XYZ layout.
    std::string sValues(5, ' ');
    sValues.append(aFields[2].p, aFields[2].n);
    return ParseXyz(sValues, roRecord.oOffset);
}

// ---- observation codes, signal strength, time of observation, corrections ----

RNX_OBSCODE CRnxKeywordInterpreter::ParseObsCode(const std::string& rsCode)
{
    return ParseObsCode(rsCode.data(), rsCode.size());
}

RNX_OBSCODE CRnxKeywordInterpreter::ParseObsCode(const char* pCode, size_t uLength)
{
    RNX_OBSCODE oCode;
    if (pCode == nullptr || uLength < 2)
        return oCode;
    oCode.uType = RnxGetObsTypeFromText(std::string(1, pCode[0]));
    oCode.uBand = RnxGetObsBandFromText(std::string(1, pCode[1]));
    if (uLength >= 3)
        oCode.uAttribute = RnxGetObsAttributeFromText(std::string(1, pCode[2]));
    return oCode;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSignalStrengthUnit(const std::string& rsLine, uint32_t& ruUnit)
{
    ruUnit = RnxGetSignalStrengthUnitFromText(RnxTrimmed(rsLine.substr(0, 21)));
    return ruUnit == eRNX_SSU_NONE ? eRNX_W_HEADER_DATA_UNKNOWN : eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseTimeOfObs(const std::string& rsLine, RNX_DATETIME& roEpoch,
                                                  const uint32_t& ruSatSystem)
{
    Field aFields[7];
    const size_t uTaken = CutFixed(rsLine, 0, {6, 6, 6, 6, 6, 13, -5, 3}, aFields);
    if (uTaken < 6)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    ReadIntInto(aFields[0], roEpoch.uYear);
    ReadIntInto(aFields[1], roEpoch.uMonth);
    ReadIntInto(aFields[2], roEpoch.uDay);
    ReadIntInto(aFields[3], roEpoch.uHour);
    ReadIntInto(aFields[4], roEpoch.uMinute);
    double dSeconds = 0.0;
    if (ReadReal(aFields[5], dSeconds))
        roEpoch.dSeconds = dSeconds;
    roEpoch.uTimeSystem = uTaken > 6 ? RnxGetTimeSystemFromText(aFields[6].Str()) : 0;
    if (roEpoch.uTimeSystem != eRNX_TIME_NONE)
        return eRNX_S_OK;
    // No time system on the line: the system of a single-system file names it.
    if (ruSatSystem == eRNX_SYS_MIXED)
        return eRNX_W_HEADER_DATA_UNKNOWN;   // a mixed file must name it
    roEpoch.uTimeSystem = RnxGetSystemTimeSystem(ruSatSystem);
    if (roEpoch.uTimeSystem == eRNX_TIME_NONE)
        roEpoch.uTimeSystem = eRNX_TIME_GPS;
    return eRNX_S_OK;
}

eRNX_ERROR CRnxKeywordInterpreter::ParseSysCorrApplied(const std::string& rsLine, RNX_CORRAPPLIED& roRecord)
{
    Field aFields[3];
    if (CutFixed(rsLine, 0, {1, -1, 17, -1, 40}, aFields) < 3)
        return eRNX_W_HEADER_DATA_UNKNOWN;
    roRecord.uSystem = RnxGetSatSystemFromText(aFields[0].Str());
    roRecord.sProgram = RnxTrimmed(aFields[1].Str());
    roRecord.sSource = RnxTrimmed(aFields[2].Str());
    return eRNX_S_OK;
}

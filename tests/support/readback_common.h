#ifndef KVORINEX_TESTS_READBACK_COMMON_H
#define KVORINEX_TESTS_READBACK_COMMON_H

// What the read-back comparisons of every file type share (readback.h): the result, the reports, and
// the one place where "equal" is decided for numbers, texts and times. Only the exported surface is
// used, so that the examples (built against the shared library) and the fuzz targets include it too.

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "IRnxReader.h"
#include "RnxErrors.h"
#include "RnxInterfaces.h"
#include "RnxKeywords.h"
#include "RnxRecords.h"
#include "recording_listener.h"

namespace readback {

// The answer of a comparison: ok, or the first difference in one sentence.
struct Result {
    bool bOk = true;
    std::string sDifference;
    explicit operator bool() const { return bOk; }
};

inline Result Ok() { return Result(); }
inline Result Differs(const std::string& rsSentence)
{
    Result oResult;
    oResult.bOk = false;
    oResult.sDifference = rsSentence;
    return oResult;
}

// A report that a test expects from the read-back, with why; label 0 matches any label. Each one
// allows any number of reports of its code and label.
struct ExpectedReport {
    uint32_t uCode = 0;
    uint32_t uLabel = 0;
    std::string sReason;
};

// The label texts, for the sentences only.
inline const char* LabelText(uint32_t uLabel)
{
    static const char* const apTexts[] = {"unknown",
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
                                          "data record"};
    return uLabel < sizeof(apTexts) / sizeof(apTexts[0]) ? apTexts[uLabel] : "unknown";
}

// Two spellings of one path (a writer joins its folder and the name in its own way).
inline bool SamePath(const std::string& rsA, const std::string& rsB)
{
    if (rsA == rsB)
        return true;
    std::error_code oErrorA, oErrorB;
    const std::filesystem::path oA = std::filesystem::weakly_canonical(rsA, oErrorA);
    const std::filesystem::path oB = std::filesystem::weakly_canonical(rsB, oErrorB);
    if (!oErrorA && !oErrorB)
        return oA == oB;
    return std::filesystem::path(rsA).lexically_normal() == std::filesystem::path(rsB).lexically_normal();
}

// The first report that no expected report allows, as a sentence; empty when there is none.
inline std::string UnexpectedReport(const CRecordingListener& roLog, const std::vector<ExpectedReport>& rvExpected)
{
    for (const ListenerCall& roReport : roLog.vReports) {
        bool bAllowed = false;
        for (const ExpectedReport& roAllowed : rvExpected)
            bAllowed = bAllowed || (roAllowed.uCode == roReport.uCode &&
                                    (roAllowed.uLabel == 0 || roAllowed.uLabel == roReport.uLabel));
        if (bAllowed)
            continue;
        const std::string sWhat = rvExpected.empty() ? "no report expected" : "report not expected";
        if (!roReport.bMessage)
            return sWhat + ", got " + std::to_string(roReport.uCode) + " for the file (" + roReport.sName + ")";
        return sWhat + ", got " + std::to_string(roReport.uCode) + " at line " + std::to_string(roReport.uLine) +
               " (label " + LabelText(roReport.uLabel) + ")";
    }
    return std::string();
}

// Reads one file with the reader of its type into rpOutput (attached by attach()); the reader's
// result and reports go to the log.
template <class TAttach>
eRNX_ERROR ReadFile(const std::string& rsPath, uint32_t uOptions, uint32_t uOptions2, CRecordingListener& roLog,
                    TAttach&& attach)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    if (pReader == nullptr)
        return eRNX_E_FILE_READ_ERROR;
    pReader->SetErrorListener(&roLog);
    attach(*pReader);
    pReader->SetOptions(uOptions);
    pReader->SetOptions2(uOptions2);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eResult;
}

// The reader's options word when a host sets none.
constexpr uint32_t kDefaultReaderOptions = eRNX_RO_APPLY_PHASE_SHIFTS;

// ---------------------------------------------------------------------------------------------
// Texts of values in the sentences (never the C locale).
// ---------------------------------------------------------------------------------------------

inline std::string FixedText(double dValue, int iDecimals)
{
    if (std::isnan(dValue))
        return "NaN (blank)";
    std::ostringstream oText;
    oText.imbue(std::locale::classic());
    oText.setf(std::ios::fixed);
    oText.precision(iDecimals);
    oText << dValue;
    return oText.str();
}

inline std::string RealText(double dValue)
{
    if (std::isnan(dValue))
        return "NaN (not given)";
    std::ostringstream oText;
    oText.imbue(std::locale::classic());
    oText.precision(13);
    oText << dValue;
    return oText.str();
}

inline std::string Quoted(const std::string& rsText) { return "\"" + rsText + "\""; }

// ---------------------------------------------------------------------------------------------
// The rules of "equal". Writers put values into fixed fields: a value comes back as its field
// keeps it, and that is what equal means here.
// ---------------------------------------------------------------------------------------------

// A fixed-point field of iDecimals decimals: both values round to the same last digit. NaN (blank)
// equals only NaN; a blank field never stands for 0.0.
inline bool SameFixed(double dWritten, double dRead, int iDecimals)
{
    if (std::isnan(dWritten) || std::isnan(dRead))
        return std::isnan(dWritten) && std::isnan(dRead);
    if (std::isinf(dWritten) || std::isinf(dRead))
        return dWritten == dRead;
    const double dHalfUnit = 0.5 * std::pow(10.0, -iDecimals);
    return std::fabs(dWritten - dRead) <= dHalfUnit * (1.0 + 1e-9) + 1e-12 * std::fabs(dWritten);
}

// An exponent field with iMantissaDecimals decimals after one leading digit (D19.12: 12): within half
// a unit of the last mantissa digit, and the spacing of doubles there (next to a tie the text is half
// a unit away, and the double read from it may lie a spacing further). NaN, infinity and 0.0 equal
// only themselves.
inline bool SameDigits(double dWritten, double dRead, int iMantissaDecimals)
{
    if (std::isnan(dWritten) || std::isnan(dRead))
        return std::isnan(dWritten) && std::isnan(dRead);
    if (dWritten == 0.0 || dRead == 0.0 || std::isinf(dWritten) || std::isinf(dRead))
        return dWritten == dRead;
    const double dMagnitude = std::fabs(dWritten);
    const double dExponent = std::floor(std::log10(dMagnitude));
    const double dHalfUnit = 0.5 * std::pow(10.0, dExponent - iMantissaDecimals);
    const double dSpacing = std::nextafter(dMagnitude, std::numeric_limits<double>::infinity()) - dMagnitude;
    return std::fabs(dWritten - dRead) <= dHalfUnit * (1.0 + 1e-6) + 2.0 * dSpacing;
}

// A navigation real of a message: to 12 significant digits.
inline bool SameNavReal(double dWritten, double dRead) { return SameDigits(dWritten, dRead, 12); }

// Text of a field of rsWidth columns as a reader gives it back: cut to the field, control characters
// as the blanks the writers write for them, trailing blanks dropped. Leading blanks stay: they are
// part of what the host wrote.
inline std::string FieldText(const std::string& rsText, size_t uWidth)
{
    std::string sText = rsText.substr(0, uWidth);
    for (char& rc : sText)
        if (static_cast<unsigned char>(rc) < 0x20 || rc == 0x7F)
            rc = ' ';
    const size_t uLast = sText.find_last_not_of(' ');
    return uLast == std::string::npos ? std::string() : sText.substr(0, uLast + 1);
}

// A name field (program, marker, receiver, ...): the writers trim the blanks around it before they
// write control characters as blanks, so those before the first letter come back as leading blanks.
inline std::string NameText(const std::string& rsText, size_t uWidth)
{
    const size_t uFirst = rsText.find_first_not_of(' ');
    return uFirst == std::string::npos ? std::string() : FieldText(rsText.substr(uFirst), uWidth);
}

// COMMENT lines of a comment, as the writers cut it: at every carriage return and line feed (a run
// of them is one break) and every 60 columns; a text that ends in a break, or has nothing but
// breaks, gives a blank line after it.
inline std::vector<std::string> CommentLines(const std::string& rsText)
{
    // Blanks at the end of the text are not written.
    const size_t uLast = rsText.find_last_not_of(' ');
    std::string sRest = rsText.substr(0, uLast == std::string::npos ? 0 : uLast + 1);
    std::vector<std::string> vLines;
    while (true) {
        const size_t uStart = sRest.find_first_not_of("\r\n");
        if (uStart == std::string::npos) {
            vLines.push_back(std::string());
            break;
        }
        const size_t uEnd = sRest.find_first_of("\r\n", uStart);
        const std::string sPart = sRest.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
        for (size_t u = 0; u < sPart.size(); u += 60)
            vLines.push_back(FieldText(sPart.substr(u, 60), 60));
        if (uEnd == std::string::npos)
            break;
        sRest.erase(0, uEnd);
    }
    return vLines;
}

// The comments written must come back in their order; writers add comments of their own (default
// position, statistics), so others may lie between them. Empty when all are there.
inline std::string MissingComment(const std::vector<std::string>& rvWritten, const std::vector<std::string>& rvRead)
{
    size_t uRead = 0;
    for (const std::string& rsComment : rvWritten) {
        const std::string sWanted = FieldText(rsComment, 60);
        while (uRead < rvRead.size() && FieldText(rvRead[uRead], 60) != sWanted)
            ++uRead;
        if (uRead == rvRead.size())
            return "comment " + Quoted(sWanted) + " missing";
        ++uRead;
    }
    return std::string();
}

// ---------------------------------------------------------------------------------------------
// Times: a writer carries seconds of 60 and more into the next minute, and rounds them to its field.
// ---------------------------------------------------------------------------------------------

inline int64_t DaysFromCivil(int64_t iYear, int64_t iMonth, int64_t iDay)
{
    iYear -= iMonth <= 2 ? 1 : 0;
    const int64_t iEra = (iYear >= 0 ? iYear : iYear - 399) / 400;
    const int64_t iYearOfEra = iYear - iEra * 400;
    const int64_t iDayOfYear = (153 * (iMonth + (iMonth > 2 ? -3 : 9)) + 2) / 5 + iDay - 1;
    const int64_t iDayOfEra = iYearOfEra * 365 + iYearOfEra / 4 - iYearOfEra / 100 + iDayOfYear;
    return iEra * 146097 + iDayOfEra - 719468;
}

inline void CivilFromDays(int64_t iDays, int64_t& riYear, int64_t& riMonth, int64_t& riDay)
{
    iDays += 719468;
    const int64_t iEra = (iDays >= 0 ? iDays : iDays - 146096) / 146097;
    const int64_t iDayOfEra = iDays - iEra * 146097;
    const int64_t iYearOfEra = (iDayOfEra - iDayOfEra / 1460 + iDayOfEra / 36524 - iDayOfEra / 146096) / 365;
    const int64_t iDayOfYear = iDayOfEra - (365 * iYearOfEra + iYearOfEra / 4 - iYearOfEra / 100);
    const int64_t iMonthPrime = (5 * iDayOfYear + 2) / 153;
    riDay = iDayOfYear - (153 * iMonthPrime + 2) / 5 + 1;
    riMonth = iMonthPrime < 10 ? iMonthPrime + 3 : iMonthPrime - 9;
    riYear = iYearOfEra + iEra * 400 + (riMonth <= 2 ? 1 : 0);
}

// The time with its seconds rounded to iDecimals and every carry made (an unset time stays unset).
inline RNX_DATETIME RoundedTime(const RNX_DATETIME& roTime, int iDecimals)
{
    // Seconds no clock holds are left as they are (and stay unequal to any the reader gives).
    if (roTime.IsUnset() || !(std::fabs(roTime.dSeconds) < 1e12))
        return roTime;
    const double dScale = std::pow(10.0, iDecimals);
    double dSeconds = std::floor(roTime.dSeconds * dScale + 0.5) / dScale;
    int64_t iMinutes = static_cast<int64_t>(roTime.uHour) * 60 + roTime.uMinute;
    const double dCarry = std::floor(dSeconds / 60.0);
    iMinutes += static_cast<int64_t>(dCarry);
    dSeconds -= dCarry * 60.0;
    int64_t iDays = DaysFromCivil(roTime.uYear, roTime.uMonth, roTime.uDay);
    iDays += iMinutes >= 0 ? iMinutes / 1440 : -((1439 - iMinutes) / 1440);
    iMinutes -= (iMinutes >= 0 ? iMinutes / 1440 : -((1439 - iMinutes) / 1440)) * 1440;
    int64_t iYear = 0, iMonth = 0, iDay = 0;
    CivilFromDays(iDays, iYear, iMonth, iDay);
    RNX_DATETIME oTime = roTime;
    oTime.uYear = static_cast<uint16_t>(iYear);
    oTime.uMonth = static_cast<uint8_t>(iMonth);
    oTime.uDay = static_cast<uint8_t>(iDay);
    oTime.uHour = static_cast<uint8_t>(iMinutes / 60);
    oTime.uMinute = static_cast<uint8_t>(iMinutes % 60);
    oTime.dSeconds = dSeconds;
    return oTime;
}

// Seconds from a to b (same time system assumed).
inline double SecondsBetween(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    const double dDays = static_cast<double>(DaysFromCivil(roB.uYear, roB.uMonth, roB.uDay) -
                                             DaysFromCivil(roA.uYear, roA.uMonth, roA.uDay));
    return dDays * 86400.0 + (static_cast<double>(roB.uHour) - roA.uHour) * 3600.0 +
           (static_cast<double>(roB.uMinute) - roA.uMinute) * 60.0 + (roB.dSeconds - roA.dSeconds);
}

inline std::string TimeText(const RNX_DATETIME& roTime, int iDecimals = 0)
{
    char acText[80];
    if (!(std::fabs(roTime.dSeconds) < 1e9)) {
        std::snprintf(acText, sizeof(acText), "%04u-%02u-%02u %02u:%02u:", static_cast<unsigned>(roTime.uYear),
                      static_cast<unsigned>(roTime.uMonth), static_cast<unsigned>(roTime.uDay),
                      static_cast<unsigned>(roTime.uHour), static_cast<unsigned>(roTime.uMinute));
        return acText + RealText(roTime.dSeconds);
    }
    const double dSeconds = roTime.dSeconds;
    const int iWhole = static_cast<int>(std::floor(dSeconds));
    std::snprintf(acText, sizeof(acText), "%04u-%02u-%02u %02u:%02u:%02d", static_cast<unsigned>(roTime.uYear),
                  static_cast<unsigned>(roTime.uMonth), static_cast<unsigned>(roTime.uDay),
                  static_cast<unsigned>(roTime.uHour), static_cast<unsigned>(roTime.uMinute), iWhole);
    std::string sText = acText;
    if (iDecimals > 0) {
        const std::string sFraction = FixedText(dSeconds - iWhole, iDecimals);
        sText += sFraction.substr(sFraction.find('.'));
    }
    return sText;
}

// Equal as a field of iDecimals second decimals keeps them, time system included; iDecimals below 0:
// to the minute.
inline bool SameTime(const RNX_DATETIME& roWritten, const RNX_DATETIME& roRead, int iDecimals,
                     bool bTimeSystem = true)
{
    if (roWritten.IsUnset() || roRead.IsUnset())
        return roWritten.IsUnset() && roRead.IsUnset() && (!bTimeSystem || roWritten.uTimeSystem == roRead.uTimeSystem);
    RNX_DATETIME oA = roWritten, oB = roRead;
    if (iDecimals < 0) {
        oA.dSeconds = 0.0;
        oB.dSeconds = 0.0;
    }
    oA = RoundedTime(oA, iDecimals < 0 ? 0 : iDecimals);
    oB = RoundedTime(oB, iDecimals < 0 ? 0 : iDecimals);
    if (bTimeSystem && oA.uTimeSystem != oB.uTimeSystem)
        return false;
    return oA.uYear == oB.uYear && oA.uMonth == oB.uMonth && oA.uDay == oB.uDay && oA.uHour == oB.uHour &&
           oA.uMinute == oB.uMinute && SameFixed(oA.dSeconds, oB.dSeconds, iDecimals < 0 ? 0 : iDecimals);
}

// ---------------------------------------------------------------------------------------------
// Versions.
// ---------------------------------------------------------------------------------------------

// The version code of a version number as a header carries it (0 when none of the codes).
inline uint32_t VersionCodeOf(float fVersion)
{
    const double d = std::floor(static_cast<double>(fVersion) * 100.0 + 0.5);
    if (d >= 304) return eRNX_VERSION_304;
    if (d >= 303) return eRNX_VERSION_303;
    if (d >= 302) return eRNX_VERSION_302;
    if (d >= 301) return eRNX_VERSION_301;
    if (d >= 300) return eRNX_VERSION_300;
    if (d >= 220) return eRNX_VERSION_220;
    if (d >= 212) return eRNX_VERSION_212;
    if (d >= 211) return eRNX_VERSION_211;
    if (d >= 210) return eRNX_VERSION_210;
    if (d >= 200) return eRNX_VERSION_200;
    return d > 0 ? uint32_t(eRNX_VERSION_BELOW_200) : uint32_t(eRNX_VERSION_NONE);
}

inline bool SameVersion(float fWritten, float fRead) { return std::fabs(fWritten - fRead) < 0.005f; }

// PGM / RUN BY / DATE as its fields keep it: the first difference, or empty.
inline std::string CompareProgram(const RNX_PGMRUNBYDATE& roWritten, const RNX_PGMRUNBYDATE& roRead,
                                  bool bSecondsAndZone)
{
    // A host that gives no program gets the writer's name.
    if (!NameText(roWritten.sProgram, 20).empty() && NameText(roWritten.sProgram, 20) != roRead.sProgram)
        return "PGM / RUN BY / DATE: program written " + Quoted(NameText(roWritten.sProgram, 20)) + " read " +
               Quoted(roRead.sProgram);
    if (NameText(roWritten.sRunBy, 20) != roRead.sRunBy)
        return "PGM / RUN BY / DATE: run by written " + Quoted(NameText(roWritten.sRunBy, 20)) + " read " +
               Quoted(roRead.sRunBy);
    // A host that gives no date gets the time of writing. A date given without a zone is written
    // without one, which the reader takes as local time.
    RNX_DATETIME oDate = roWritten.oDate;
    if (bSecondsAndZone && oDate.uTimeSystem == eRNX_TIME_NONE)
        oDate.uTimeSystem = eRNX_TIME_LCL;
    if (!roWritten.oDate.IsUnset() && !SameTime(oDate, roRead.oDate, bSecondsAndZone ? 0 : -1, bSecondsAndZone))
        return "PGM / RUN BY / DATE: date written " + TimeText(roWritten.oDate) + " (zone " +
               std::to_string(roWritten.oDate.uTimeSystem) + ") read " + TimeText(roRead.oDate) + " (zone " +
               std::to_string(roRead.oDate.uTimeSystem) + ")";
    return std::string();
}

// A LEAP SECONDS record on the GPS base: a line that names BDS counts from BDT (14 s and 1356 weeks
// less, days one less), and writers may move a record to the other base.
inline RNX_LEAPSECONDS LeapSecondsOnGpsBase(RNX_LEAPSECONDS oLeap)
{
    if (oLeap.uLineTimeSystem != eRNX_TIME_BDT)
        return oLeap;
    oLeap.iCurrent += 14;
    if (oLeap.iFuture >= 1 && oLeap.iFuture <= 999999)
        oLeap.iFuture += 14;
    if (oLeap.uWeek >= 1 && oLeap.uWeek <= 65534)
        oLeap.uWeek = static_cast<uint16_t>(oLeap.uWeek + 1356);
    if (oLeap.uDay != 0xFF && oLeap.uDay < 7)
        oLeap.uDay = static_cast<uint8_t>(oLeap.uDay + 1);
    oLeap.uLineTimeSystem = 0;
    return oLeap;
}

// LEAP SECONDS: the record's fields when the host gave a record, all on the same base (a line the
// host gave as GPS keeps its GPS); the count given alone as the latest line's current count.
inline std::string CompareLeapSeconds(const RNX_LEAPSECONDS& roRecord, bool bRecord, bool bValueLast, int32_t iValue,
                                      const std::vector<int32_t>& rvCurrent,
                                      const std::vector<RNX_LEAPSECONDS>& rvRead)
{
    if (rvCurrent.empty())
        return "LEAP SECONDS missing";
    if (bValueLast && rvCurrent.back() != iValue)
        return "LEAP SECONDS: current written " + std::to_string(iValue) + " read " + std::to_string(rvCurrent.back());
    if (!bRecord)
        return std::string();
    // The system a line names comes back only with the record a week and day make the reader deliver.
    const bool bWeekOrDay = roRecord.uWeek != 0xFFFF || roRecord.uDay != 0xFF;
    const bool bMore = roRecord.iFuture != -1 || bWeekOrDay;
    if (!bMore) {
        if (!bValueLast && rvCurrent.back() != roRecord.iCurrent)
            return "LEAP SECONDS: current written " + std::to_string(roRecord.iCurrent) + " read " +
                   std::to_string(rvCurrent.back());
        return std::string();
    }
    if (rvRead.empty())
        return "LEAP SECONDS: future, week, day and time system missing";
    const RNX_LEAPSECONDS oWritten = LeapSecondsOnGpsBase(roRecord);
    const RNX_LEAPSECONDS oRead = LeapSecondsOnGpsBase(rvRead.back());
    const bool bBeidou = roRecord.uLineTimeSystem == eRNX_TIME_BDT || rvRead.back().uLineTimeSystem == eRNX_TIME_BDT;
    const std::string sBase = bBeidou ? " (on the GPS base)" : "";
    if (oRead.iCurrent != oWritten.iCurrent)
        return "LEAP SECONDS: current written " + std::to_string(oWritten.iCurrent) + " read " +
               std::to_string(oRead.iCurrent) + sBase;
    if (oRead.iFuture != oWritten.iFuture)
        return "LEAP SECONDS: future written " + std::to_string(oWritten.iFuture) + " read " +
               std::to_string(oRead.iFuture) + sBase;
    if (oRead.uWeek != oWritten.uWeek)
        return "LEAP SECONDS: week written " + std::to_string(oWritten.uWeek) + " read " + std::to_string(oRead.uWeek) +
               sBase;
    if (oRead.uDay != oWritten.uDay)
        return "LEAP SECONDS: day written " + std::to_string(oWritten.uDay) + " read " + std::to_string(oRead.uDay) +
               sBase;
    if (roRecord.uLineTimeSystem == eRNX_TIME_GPS && rvRead.back().uLineTimeSystem != eRNX_TIME_GPS)
        return "LEAP SECONDS: time system written " + std::to_string(roRecord.uLineTimeSystem) + " read " +
               std::to_string(rvRead.back().uLineTimeSystem);
    return std::string();
}

// What every expected object has: the reader's options for the read-back, the reports allowed,
// and the items of every header.
class CExpectedFile {
public:
    void ExpectReport(uint32_t uCode, uint32_t uLabel, const std::string& rsReason)
    {
        vReports.push_back({uCode, uLabel, rsReason});
    }
    bool IsReportExpected(uint32_t uCode, uint32_t uLabel) const
    {
        return std::any_of(vReports.begin(), vReports.end(),
                           [&](const ExpectedReport& r) { return r.uCode == uCode && r.uLabel == uLabel; });
    }
    // The options of the reader that reads the file back (those a copier read the input with).
    void SetReaderOptions(uint32_t uOptions, uint32_t uOptions2 = 0)
    {
        uReaderOptions = uOptions;
        uReaderOptions2 = uOptions2;
    }
    void SetVersionType(const RNX_RINEXVERSIONTYPE& roVersionType)
    {
        bVersionType = true;
        oVersionType = roVersionType;
    }
    void SetProgram(const RNX_PGMRUNBYDATE& roProgram)
    {
        bProgram = true;
        oProgram = roProgram;
    }
    void AddComment(const std::string& rsComment)
    {
        for (const std::string& rsLine : CommentLines(rsComment))
            vComments.push_back(rsLine);
    }
    // The labels the writer itself reported missing (102) for the file at rsPath, in roWriterLog,
    // the log the host set as the writer facade's listener: the host was told, so the read-back may
    // report them missing too, and nothing more.
    void ExpectReportedMissing(const CRecordingListener& roWriterLog, const std::string& rsPath)
    {
        for (const ListenerCall& roReport : roWriterLog.vReports)
            if (roReport.bMessage && roReport.uCode == eRNX_W_HEADER_DATA_MISSING && roReport.uLabel != 0 &&
                SamePath(roReport.sName, rsPath))
                ExpectReport(roReport.uCode, roReport.uLabel, "the writer reported it missing");
    }

    std::vector<ExpectedReport> vReports;
    uint32_t uReaderOptions = kDefaultReaderOptions;
    uint32_t uReaderOptions2 = 0;
    bool bVersionType = false;
    RNX_RINEXVERSIONTYPE oVersionType;
    bool bProgram = false;
    RNX_PGMRUNBYDATE oProgram;
    std::vector<std::string> vComments;   // as COMMENT lines
};

// Writers write the header with the first record: where no record was accepted, a file that is
// empty or missing is what was written.
inline bool NothingToRead(const std::string& rsPath, bool bRecords)
{
    if (bRecords)
        return false;
    std::ifstream oFile(rsPath, std::ios::binary);
    return !oFile || oFile.peek() == std::ifstream::traits_type::eof();
}

// Reads the file into the output, then checks the reader's result and the reports: the first
// difference, or empty.
template <class TAttach>
std::string ReadAndCheckReports(const std::string& rsPath, const CExpectedFile& roExpected, TAttach&& attach)
{
    CRecordingListener oLog;
    const eRNX_ERROR eRead = ReadFile(rsPath, roExpected.uReaderOptions, roExpected.uReaderOptions2, oLog, attach);
    const std::string sReport = UnexpectedReport(oLog, roExpected.vReports);
    if (!sReport.empty())
        return sReport;
    if (eRead != eRNX_S_OK)
        return "the reader returned " + std::to_string(eRead) + " for " + rsPath;
    return std::string();
}

} // namespace readback

#endif

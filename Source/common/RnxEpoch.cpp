#include "RnxEpoch.h"

#include <cmath>
#include <cstdlib>

namespace {

bool IsLeapYear(int64_t iYear)
{
    return (iYear % 4 == 0 && iYear % 100 != 0) || iYear % 400 == 0;
}

// Days since 1970-01-01 of a proleptic Gregorian date; a month outside 1-12 carries into the year.
int64_t DaysFromCivil(int64_t iYear, int64_t iMonth, int64_t iDay)
{
    int64_t iMonth0 = iMonth - 1;
    iYear += (iMonth0 >= 0 ? iMonth0 : iMonth0 - 11) / 12;
    iMonth0 -= 12 * ((iMonth0 >= 0 ? iMonth0 : iMonth0 - 11) / 12);
    const int64_t iM = iMonth0 + 1;
    const int64_t iY = iM <= 2 ? iYear - 1 : iYear;
    const int64_t iEra = (iY >= 0 ? iY : iY - 399) / 400;
    const int64_t iYoe = iY - iEra * 400;
    const int64_t iDoy = (153 * (iM > 2 ? iM - 3 : iM + 9) + 2) / 5 + iDay - 1;
    const int64_t iDoe = iYoe * 365 + iYoe / 4 - iYoe / 100 + iDoy;
    return iEra * 146097 + iDoe - 719468;
}

void CivilFromDays(int64_t iDays, int64_t& riYear, int64_t& riMonth, int64_t& riDay)
{
    iDays += 719468;
    const int64_t iEra = (iDays >= 0 ? iDays : iDays - 146096) / 146097;
    const int64_t iDoe = iDays - iEra * 146097;
    const int64_t iYoe = (iDoe - iDoe / 1460 + iDoe / 36524 - iDoe / 146096) / 365;
    const int64_t iDoy = iDoe - (365 * iYoe + iYoe / 4 - iYoe / 100);
    const int64_t iMp = (5 * iDoy + 2) / 153;
    riDay = iDoy - (153 * iMp + 2) / 5 + 1;
    riMonth = iMp < 10 ? iMp + 3 : iMp - 9;
    riYear = iYoe + iEra * 400 + (riMonth <= 2 ? 1 : 0);
}

int64_t FloorDiv(int64_t iA, int64_t iB)
{
    int64_t iQ = iA / iB;
    if ((iA % iB != 0) && ((iA < 0) != (iB < 0)))
        --iQ;
    return iQ;
}

bool IsGpsLike(uint32_t uSystem)
{
    return uSystem == eRNX_TIME_GPS || uSystem == eRNX_TIME_GAL || uSystem == eRNX_TIME_QZS ||
           uSystem == eRNX_TIME_IRN;
}

bool IsUtcLike(uint32_t uSystem)
{
    return uSystem == eRNX_TIME_GLO || uSystem == eRNX_TIME_UTC;
}

bool IsCountGiven(int32_t iCount)
{
    return iCount >= 1 && iCount <= 999999;
}

// Shifts whose result cannot be a 16-bit year are refused before any integer conversion.
constexpr double kMaxShiftSeconds = 4.0e12;

} // namespace

uint32_t RnxDaysInMonth(uint32_t uYear, uint32_t uMonth)
{
    static const uint8_t auDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (uMonth < 1 || uMonth > 12)
        return 0;
    if (uMonth == 2 && IsLeapYear(uYear))
        return 29;
    return auDays[uMonth - 1];
}

uint32_t RnxDayOfYear(const RNX_DATETIME& roEpoch)
{
    const uint32_t uLength = RnxDaysInMonth(roEpoch.uYear, roEpoch.uMonth);
    if (uLength == 0 || roEpoch.uDay < 1 || roEpoch.uDay > uLength)
        return 0;
    return static_cast<uint32_t>(DaysFromCivil(roEpoch.uYear, roEpoch.uMonth, roEpoch.uDay) -
                                 DaysFromCivil(roEpoch.uYear, 1, 1) + 1);
}

int RnxCompareCalendar(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    const uint32_t auA[5] = {roA.uYear, roA.uMonth, roA.uDay, roA.uHour, roA.uMinute};
    const uint32_t auB[5] = {roB.uYear, roB.uMonth, roB.uDay, roB.uHour, roB.uMinute};
    for (size_t u = 0; u < 5; ++u) {
        if (auA[u] != auB[u])
            return auA[u] < auB[u] ? -1 : 1;
    }
    if (roA.dSeconds < roB.dSeconds)
        return -1;
    if (roB.dSeconds < roA.dSeconds)
        return 1;
    return 0;
}

bool RnxIsInTimeWindow(const RNX_DATETIME& roEpoch, const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
{
    if (roEpoch.IsUnset())
        return false;
    if (!roFirst.IsUnset() && RnxCompareCalendar(roEpoch, roFirst) < 0)
        return false;
    if (roLast.IsUnset())
        return true;
    return !RnxIsLaterThan(roEpoch, roLast);
}

bool RnxIsLaterThan(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    if (&roA == &roB)
        return false;
    if (roA.uTimeSystem == roB.uTimeSystem && roA.uYear == roB.uYear && roA.uMonth == roB.uMonth &&
        roA.uDay == roB.uDay && roA.uHour == roB.uHour && roA.uMinute == roB.uMinute &&
        roA.dSeconds == roB.dSeconds)
        return false;
    if (roA.uYear != roB.uYear)
        return roA.uYear > roB.uYear;
    if (roA.uMonth != roB.uMonth)
        return roA.uMonth > roB.uMonth;
    if (roA.uDay != roB.uDay)
        return roA.uDay > roB.uDay;
    if (roA.uHour != roB.uHour)
        return roA.uHour > roB.uHour;
    if (roA.uMinute != roB.uMinute)
        return roA.uMinute > roB.uMinute;
    return roA.dSeconds >= roB.dSeconds;
}

int32_t RnxGetDayDifference(const RNX_DATETIME& roA, const RNX_DATETIME& roB)
{
    return static_cast<int32_t>(DaysFromCivil(roB.uYear, roB.uMonth, roB.uDay) -
                                DaysFromCivil(roA.uYear, roA.uMonth, roA.uDay));
}

void RnxRoundSeconds(RNX_DATETIME& roEpoch, double dPerSecond)
{
    if (!(roEpoch.dSeconds >= 0.0 && roEpoch.dSeconds < 120.0))
        return;
    roEpoch.dSeconds = std::floor(roEpoch.dSeconds * dPerSecond + 0.5) / dPerSecond;
    if (roEpoch.dSeconds >= 60.0) {
        roEpoch.dSeconds = std::floor((roEpoch.dSeconds - 60.0) * dPerSecond + 0.5) / dPerSecond;
        RnxEpochAddSeconds(roEpoch, 60.0);
    }
}

RNX_DATETIME& RnxEpochAddSeconds(RNX_DATETIME& roEpoch, double dSeconds)
{
    if (!std::isfinite(dSeconds) || !std::isfinite(roEpoch.dSeconds) || std::fabs(dSeconds) > kMaxShiftSeconds ||
        std::fabs(roEpoch.dSeconds) > kMaxShiftSeconds)
        return roEpoch;

    // Whole minutes of the shift first, so that a long shift keeps the fraction of the seconds:
    // the remainder s - 60 k is exact for |s| >= 60 (both terms lie within a factor of two). Cut
    // toward zero, a shift below a minute is added to the seconds as it is (k = 0).
    double dShiftMinutes = std::trunc(dSeconds / 60.0);
    double dRest = dSeconds - dShiftMinutes * 60.0;
    double dTotal = roEpoch.dSeconds + dRest;
    double dCarry = std::floor(dTotal / 60.0);
    double dNewSeconds = dTotal - dCarry * 60.0;
    if (dNewSeconds < 0.0) {
        dNewSeconds += 60.0;
        dCarry -= 1.0;
    }
    // Rounding can land on exactly 60.0 (59.9999999... plus a tiny shift): that is the next minute.
    if (dNewSeconds >= 60.0) {
        dNewSeconds -= 60.0;
        dCarry += 1.0;
    }

    const int64_t iMinutes = static_cast<int64_t>(roEpoch.uMinute) + static_cast<int64_t>(dShiftMinutes) +
                             static_cast<int64_t>(dCarry);
    const int64_t iHourCarry = FloorDiv(iMinutes, 60);
    const int64_t iNewMinute = iMinutes - 60 * iHourCarry;
    const int64_t iHours = static_cast<int64_t>(roEpoch.uHour) + iHourCarry;
    const int64_t iDayCarry = FloorDiv(iHours, 24);
    const int64_t iNewHour = iHours - 24 * iDayCarry;

    const int64_t iDayNumber = DaysFromCivil(roEpoch.uYear, roEpoch.uMonth, 1) + roEpoch.uDay - 1 + iDayCarry;
    int64_t iYear = 0, iMonth = 0, iDay = 0;
    CivilFromDays(iDayNumber, iYear, iMonth, iDay);
    if (iYear < 0 || iYear > 0xFFFF)
        return roEpoch;

    roEpoch.uYear = static_cast<uint16_t>(iYear);
    roEpoch.uMonth = static_cast<uint8_t>(iMonth);
    roEpoch.uDay = static_cast<uint8_t>(iDay);
    roEpoch.uHour = static_cast<uint8_t>(iNewHour);
    roEpoch.uMinute = static_cast<uint8_t>(iNewMinute);
    roEpoch.dSeconds = dNewSeconds;
    return roEpoch;
}

bool RnxIsDataEpochFlag(const uint32_t& ruFlag)
{
    return ruFlag == eRNX_EPOCHFLAG_OK || ruFlag == eRNX_EPOCHFLAG_POWER_FAILURE ||
           ruFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS;
}

// The base a record's values stand on is told by the system named on the line: BeiDou values
// (line "BDS", held as BDT) count from BDT, all others from GPS time. Every conversion rewrites
// the line system together with the values, so the record always says which base it holds and a
// second preparation for the same base changes nothing: a record is converted at most once, and
// afterwards its current count is (target base - UTC). The first field only remembers the system
// the record was last prepared for.
// The current count is converted on its own when it is given, so the one-number form of the line
// serves BDT too; future count, week and day are converted together when all three are given and
// fit the other base (a week before the BeiDou week 0 has no BeiDou week), else left as they are.
void RnxLeapSecondsToSystem(RNX_LEAPSECONDS& roLeap, uint32_t uTarget)
{
    roLeap.uTimeSystem = uTarget;
    if (uTarget == eRNX_TIME_NONE)
        return;

    const bool bFromBdt = roLeap.uLineTimeSystem == eRNX_TIME_BDT;
    const bool bToBdt = uTarget == eRNX_TIME_BDT;
    if (bFromBdt == bToBdt || !IsCountGiven(roLeap.iCurrent))
        return;

    const int32_t iSign = bToBdt ? -1 : 1;
    roLeap.uLineTimeSystem = bToBdt ? static_cast<uint32_t>(eRNX_TIME_BDT) : static_cast<uint32_t>(eRNX_TIME_GPS);
    roLeap.iCurrent += iSign * kRnxBdtLeapSeconds;

    if (!IsCountGiven(roLeap.iFuture) || roLeap.uWeek < 1 || roLeap.uWeek > 65534 || roLeap.uDay == 0xFF)
        return;
    const bool bDayInRange = RnxIsLeapSecondsDayInRange(roLeap.uDay, bFromBdt);
    const int32_t iWeek = static_cast<int32_t>(roLeap.uWeek) + iSign * kRnxBdtWeekOffset;
    if (!bDayInRange || iWeek < 0 || iWeek > 65534)
        return;
    roLeap.iFuture += iSign * kRnxBdtLeapSeconds;
    roLeap.uWeek = static_cast<uint16_t>(iWeek);
    roLeap.uDay = static_cast<uint8_t>(roLeap.uDay + iSign);
}

void RnxConvertTimeSystem(uint32_t uTarget, const RNX_LEAPSECONDS& roLeap, RNX_DATETIME& roEpoch)
{
    const uint32_t uSource = roEpoch.uTimeSystem;
    const bool bSourceGps = IsGpsLike(uSource), bTargetGps = IsGpsLike(uTarget);
    const bool bSourceBdt = uSource == eRNX_TIME_BDT, bTargetBdt = uTarget == eRNX_TIME_BDT;
    const bool bSourceUtc = IsUtcLike(uSource), bTargetUtc = IsUtcLike(uTarget);

    if ((bSourceGps && bTargetGps) || (bSourceUtc && bTargetUtc) || (bSourceBdt && bTargetBdt) ||
        (uSource == eRNX_TIME_LCL && uTarget == eRNX_TIME_LCL)) {
        roEpoch.uTimeSystem = uTarget;
        return;
    }
    if ((bSourceGps && bTargetBdt) || (bSourceBdt && bTargetGps)) {
        RnxEpochAddSeconds(roEpoch, bTargetBdt ? -kRnxBdtLeapSeconds : kRnxBdtLeapSeconds);
        roEpoch.uTimeSystem = uTarget;
        return;
    }
    const bool bToUtc = (bSourceGps || bSourceBdt) && bTargetUtc;
    const bool bFromUtc = bSourceUtc && (bTargetGps || bTargetBdt);
    if (!bToUtc && !bFromUtc)
        return;
    if (!IsCountGiven(roLeap.iCurrent))
        return;

    RNX_LEAPSECONDS oCopy = roLeap;
    const bool bBdtBase = bToUtc ? bSourceBdt : bTargetBdt;
    RnxLeapSecondsToSystem(oCopy, bBdtBase ? static_cast<uint32_t>(eRNX_TIME_BDT) : static_cast<uint32_t>(eRNX_TIME_GPS));
    const double dShift = static_cast<double>(oCopy.iCurrent);
    RnxEpochAddSeconds(roEpoch, bToUtc ? -dShift : dShift);
    roEpoch.uTimeSystem = uTarget;
}

bool RnxNearlyEqual(float fA, float fB, float fTolerance)
{
    if (fA == fB)
        return true;
    // An infinity would be near every number by the relative rule.
    if (!std::isfinite(fA) || !std::isfinite(fB))
        return false;
    const float fLarger = std::fabs(fA) > std::fabs(fB) ? std::fabs(fA) : std::fabs(fB);
    return std::fabs(fA - fB) <= fLarger * fTolerance;
}

namespace {

// Version numbers by code, from eRNX_VERSION_200 on.
const float kVersionNumbers[] = {2.00f, 2.10f, 2.11f, 2.12f, 2.20f, 3.00f, 3.01f, 3.02f, 3.03f, 3.04f};
const size_t kVersionCount = sizeof(kVersionNumbers) / sizeof(kVersionNumbers[0]);

} // namespace

uint32_t RnxGetVersionCode(const RNX_RINEXVERSIONTYPE& roVersionType)
{
    for (size_t i = 0; i < kVersionCount; ++i) {
        if (RnxNearlyEqual(roVersionType.fVersion, kVersionNumbers[i], 1e-6f))
            return static_cast<uint32_t>(eRNX_VERSION_200 + i);
    }
    return eRNX_VERSION_NONE;
}

float RnxGetVersionNumber(uint32_t uVersionCode)
{
    if (uVersionCode < eRNX_VERSION_200 || uVersionCode - eRNX_VERSION_200 >= kVersionCount)
        return 0.0f;
    return kVersionNumbers[uVersionCode - eRNX_VERSION_200];
}

bool RnxIsSupportedVersionType(const RNX_RINEXVERSIONTYPE2& roVersionType)
{
    const uint32_t uCode = roVersionType.uVersionCode;
    const bool bVersion3 = uCode >= eRNX_VERSION_300 && uCode <= eRNX_VERSION_304;
    switch (roVersionType.uFileType) {
    case eRNX_FILETYPE_OBS:
        return bVersion3;
    case eRNX_FILETYPE_NAV:
        return bVersion3 || (uCode == eRNX_VERSION_212 && roVersionType.uSatSystem == eRNX_SYS_GALILEO);
    case eRNX_FILETYPE_MET:
        return bVersion3 || uCode == eRNX_VERSION_200 || uCode == eRNX_VERSION_210 || uCode == eRNX_VERSION_211;
    case eRNX_FILETYPE_SBAS:
        return uCode == eRNX_VERSION_210;
    case eRNX_FILETYPE_AUX:
        return bVersion3 || uCode == eRNX_VERSION_211 || uCode == eRNX_VERSION_220;
    default:
        return false;
    }
}

#ifndef KVORINEX_RNXEPOCH_H
#define KVORINEX_RNXEPOCH_H

// Epoch comparison and arithmetic, time-system conversion and version codes.
// (RNX_DATETIME::IsValid and IsUnset are inline in RnxRecords.h.)

#include <cstdint>

#include "RnxRecords.h"

// BDT runs 14 s behind GPS time (the leap seconds between them), and BeiDou week 0 is GPS week 1356.
constexpr int32_t kRnxBdtLeapSeconds = 14;
constexpr int32_t kRnxBdtWeekOffset = 1356;
// Day of the week of a LEAP SECONDS line: 0-6 counted from BDT, 1-7 from GPS time.
inline bool RnxIsLeapSecondsDayInRange(uint32_t uDay, bool bBdtDays)
{
    return bBdtDays ? uDay <= 6 : (uDay >= 1 && uDay <= 7);
}

// Week and day of a LEAP SECONDS record count from BDT: its line names BDT, or names no system and
// the values stand in BDT.
inline bool RnxIsLeapSecondsWeekOfBdt(const RNX_LEAPSECONDS& roLeap)
{
    return roLeap.uLineTimeSystem == eRNX_TIME_BDT ||
           (roLeap.uLineTimeSystem == eRNX_TIME_NONE && roLeap.uTimeSystem == eRNX_TIME_BDT);
}

bool RnxIsLaterThan(const RNX_DATETIME& roA, const RNX_DATETIME& roB);
// -1, 0, 1 as a is before, equal to or after b, field by field from the year to the seconds; the time
// systems are not compared.
int RnxCompareCalendar(const RNX_DATETIME& roA, const RNX_DATETIME& roB);
// Time-window test of readers and writers: an unset epoch is never inside; an unset end is open; both
// ends belong to the window.
bool RnxIsInTimeWindow(const RNX_DATETIME& roEpoch, const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast);
// Calendar days from the date of a to the date of b (time of day and time system ignored).
int32_t RnxGetDayDifference(const RNX_DATETIME& roA, const RNX_DATETIME& roB);
// Adds seconds with calendar carry over any number of days, months and years; a non-finite shift,
// non-finite seconds in the epoch, or a result outside the years 0-65535 leave the epoch unchanged.
RNX_DATETIME& RnxEpochAddSeconds(RNX_DATETIME& roEpoch, double dSeconds);
// Seconds rounded half up to 1/dPerSecond, once: the field's text then holds that value whatever its
// binary neighbours (1.39551615 is 1.3955161499... and still shows 1.3955162), and seconds that round
// to 60 carry into the minute. Seconds outside [0, 120) are left for the validity check.
void RnxRoundSeconds(RNX_DATETIME& roEpoch, double dPerSecond);
bool RnxIsDataEpochFlag(const uint32_t& ruFlag);
// An epoch that names its time system and holds a valid date: the epochs windows and records take.
inline bool RnxIsCompleteEpoch(const RNX_DATETIME& roEpoch) { return roEpoch.uTimeSystem != 0 && roEpoch.IsValid(); }
// Converts the epoch in place (BDT = GPS - 14 s; GLO/UTC through the current leap seconds of the
// record, which is not changed); pairs that cannot be converted leave the epoch unchanged.
void RnxConvertTimeSystem(uint32_t uTarget, const RNX_LEAPSECONDS& roLeap, RNX_DATETIME& roEpoch);
// Brings the values of the record onto the base of the target (BDT for BDT, else GPS time); the
// system named on the line tells the base the values stand on (see RnxEpoch.cpp).
void RnxLeapSecondsToSystem(RNX_LEAPSECONDS& roLeap, uint32_t uTarget);
bool RnxNearlyEqual(float fA, float fB, float fTolerance);
uint32_t RnxGetVersionCode(const RNX_RINEXVERSIONTYPE& roVersionType);
// The version number of a version code (2.00 for eRNX_VERSION_200 ... 3.04); 0.0 for another code.
float RnxGetVersionNumber(uint32_t uVersionCode);
// The versions and file types the readers read (the rule of IsRinexFileSupported); a writer takes
// no version its reader would refuse.
bool RnxIsSupportedVersionType(const RNX_RINEXVERSIONTYPE2& roVersionType);
// Days in a month of a year (Gregorian); 0 for a month outside 1-12.
uint32_t RnxDaysInMonth(uint32_t uYear, uint32_t uMonth);
// Day of the year, 1-366; 0 for an invalid date.
uint32_t RnxDayOfYear(const RNX_DATETIME& roEpoch);

#endif

/*
 * Checks the epoch functions: validity, comparison, calendar numbers, adding seconds, conversion
 * between time systems, leap second records and version codes. Most tests loop over a table whose
 * rows pair an input with its expected result, so a new case is usually just a new row. The
 * conversion functions change their argument in place; the tests therefore work on a copy of the
 * row and compare that copy field by field through the two helpers at the top. The expected
 * numbers fix limits and signs that callers can depend on.
 */
#include "RnxEpoch.h"
#include "record_builders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Compares every field, the time system included, so a shifted epoch with the old label fails. The
// checks don't stop at the first mismatch, which shows all wrong fields of a bad carry at once.
void ExpectEpoch(const RNX_DATETIME& roActual, const RNX_DATETIME& roExpected, double dTolerance = 0.0)
{
    EXPECT_EQ(roActual.uTimeSystem, roExpected.uTimeSystem);
    EXPECT_EQ(roActual.uYear, roExpected.uYear);
    EXPECT_EQ(roActual.uMonth, roExpected.uMonth);
    EXPECT_EQ(roActual.uDay, roExpected.uDay);
    EXPECT_EQ(roActual.uHour, roExpected.uHour);
    EXPECT_EQ(roActual.uMinute, roExpected.uMinute);
    // Without a tolerance the seconds must be the identical double. Tests that permit rounding
    // have to pass a tolerance explicitly.
    if (dTolerance == 0.0)
        EXPECT_EQ(roActual.dSeconds, roExpected.dSeconds);
    else
        EXPECT_NEAR(roActual.dSeconds, roExpected.dSeconds, dTolerance);
}

// Builds a record from the system it was prepared for and the system its line is based on, in that
// order. The defaults -1, 0xFFFF and 0xFF stand for a future count, week and day that aren't
// given, so a call with three arguments makes a one-number record.
RNX_LEAPSECONDS Leap(uint32_t uPrepared, uint32_t uLine, int32_t iCurrent, int32_t iFuture = -1,
                     uint16_t uWeek = 0xFFFF, uint8_t uDay = 0xFF)
{
    RNX_LEAPSECONDS o;
    o.uTimeSystem = uPrepared;
    o.uLineTimeSystem = uLine;
    o.iCurrent = iCurrent;
    o.iFuture = iFuture;
    o.uWeek = uWeek;
    o.uDay = uDay;
    return o;
}

// The two system fields are compared as well as the numbers, because they decide whether a later
// call converts the record again.
void ExpectLeap(const RNX_LEAPSECONDS& roActual, const RNX_LEAPSECONDS& roExpected)
{
    EXPECT_EQ(roActual.uTimeSystem, roExpected.uTimeSystem);
    EXPECT_EQ(roActual.uLineTimeSystem, roExpected.uLineTimeSystem);
    EXPECT_EQ(roActual.iCurrent, roExpected.iCurrent);
    EXPECT_EQ(roActual.iFuture, roExpected.iFuture);
    EXPECT_EQ(roActual.uWeek, roExpected.uWeek);
    EXPECT_EQ(roActual.uDay, roExpected.uDay);
}

} // namespace

// Fixes the limits: years 1980 to 2100, real days of the month, and seconds from 0 up to but not
// including 60. Hour 24 passes even with minutes behind it, as in 24:59:59.9, while 25 fails.
// February 29 exists in 2000 but not in 2100, which is divisible by 100 and not by 400.
TEST(EpochValidity, Table)
{
    // Each ordered comparison with NaN is false, so a check that merely rejects seconds below 0 or
    // from 60 up would let it through.
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        RNX_DATETIME oEpoch;
        bool bValid;
    } aCases[] = {
        {GpsEpoch(2000, 2, 29), true},
        {GpsEpoch(2100, 2, 29), false},
        {GpsEpoch(2020, 2, 29), true},
        {GpsEpoch(2021, 2, 29), false},
        {GpsEpoch(2100, 12, 31, 24, 59, 59.9), true},
        {GpsEpoch(1979, 12, 31), false},
        {GpsEpoch(1980, 1, 1), true},
        {GpsEpoch(2101, 1, 1), false},
        {GpsEpoch(2020, 4, 31), false},
        {GpsEpoch(2020, 0, 1), false},
        {GpsEpoch(2020, 13, 1), false},
        {GpsEpoch(2020, 1, 0), false},
        {GpsEpoch(2020, 1, 1, 25), false},
        {GpsEpoch(2020, 1, 1, 0, 60), false},
        {GpsEpoch(2020, 1, 1, 0, 0, 60.0), false},
        {GpsEpoch(2020, 1, 1, 0, 0, -0.001), false},
        {GpsEpoch(2020, 1, 1, 0, 0, dNaN), false},
        {MakeEpoch(eRNX_TIME_NONE, 2020, 1, 1, 0, 0, 0.0), true},   // the time system is not tested
    };
    // The casts to int matter for the message: a uint8_t would be streamed as a character, not as
    // a number.
    for (const Case& c : aCases)
        EXPECT_EQ(c.oEpoch.IsValid(), c.bValid) << c.oEpoch.uYear << "-" << int(c.oEpoch.uMonth) << "-"
                                                << int(c.oEpoch.uDay) << " " << c.oEpoch.dSeconds;
}

// An epoch with just a time system still counts as unset, whereas half a second alone is enough to
// make it set.
TEST(EpochValidity, UnsetWhateverTheTimeSystem)
{
    EXPECT_TRUE(RNX_DATETIME().IsUnset());
    RNX_DATETIME o;
    o.uTimeSystem = eRNX_TIME_UTC;
    EXPECT_TRUE(o.IsUnset());
    o.dSeconds = 0.5;
    EXPECT_FALSE(o.IsUnset());
}

// The comparison is strict, so equal epochs aren't later, and a larger field wins over all smaller
// ones: January 1, 2021 is later than December 31, 2020, 23:59:59.9. Epochs that differ only in
// the time system are later in both directions, so the result is no ordering to sort mixed systems
// by.
TEST(EpochCompare, IsLaterThan)
{
    struct Case {
        RNX_DATETIME oA, oB;
        bool bLater;
    } aCases[] = {
        {GpsEpoch(2020, 1, 1, 12), GpsEpoch(2020, 1, 1, 12), false},
        {GpsEpoch(2020, 1, 1, 12), GpsEpoch(2020, 1, 1, 11, 59, 59.9), true},
        {GpsEpoch(2020, 1, 1, 11, 59, 59.9), GpsEpoch(2020, 1, 1, 12), false},
        {GpsEpoch(2021, 1, 1), GpsEpoch(2020, 12, 31, 23, 59, 59.9), true},
        {GpsEpoch(2020, 2, 1), GpsEpoch(2020, 1, 31), true},
        {GpsEpoch(2020, 1, 2), GpsEpoch(2020, 1, 3), false},
        {GpsEpoch(2020, 1, 1, 0, 1), GpsEpoch(2020, 1, 1, 0, 0, 59.0), true},
        // Only the time system differs: later in both orders.
        {MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 12, 0, 0.0), MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 12, 0, 0.0), true},
        {MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 12, 0, 0.0), MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 12, 0, 0.0), true},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(RnxIsLaterThan(c.oA, c.oB), c.bLater);
    const RNX_DATETIME o = GpsEpoch(2020, 1, 1);
    EXPECT_FALSE(RnxIsLaterThan(o, o));
}

// The result is the second date minus the first, in whole calendar days. Time of day and time
// system don't count: 23:59:59 and 00:00:00 of one date give 0. From January 6, 1980 to January 1,
// 2020 it is 40 * 365 + 10 leap days - 5 = 14605.
TEST(EpochCompare, DayDifference)
{
    struct Case {
        RNX_DATETIME oA, oB;
        int32_t iDays;
    } aCases[] = {
        {GpsEpoch(2020, 2, 28), GpsEpoch(2020, 3, 1), 2},
        {GpsEpoch(2021, 2, 28), GpsEpoch(2021, 3, 1), 1},
        {GpsEpoch(2021, 1, 1), GpsEpoch(2020, 12, 31), -1},
        {GpsEpoch(2020, 1, 1, 23, 59, 59.0), MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), 0},
        {GpsEpoch(2000, 1, 1), GpsEpoch(2001, 1, 1), 366},
        {GpsEpoch(2100, 1, 1), GpsEpoch(2101, 1, 1), 365},
        {GpsEpoch(1980, 1, 6), GpsEpoch(2020, 1, 1), 14605},
    };
    for (const Case& c : aCases)
        EXPECT_EQ(RnxGetDayDifference(c.oA, c.oB), c.iDays);
}

TEST(EpochCalendar, DaysInMonthAndDayOfYear)
{
    EXPECT_EQ(RnxDaysInMonth(2020, 2), 29u);
    EXPECT_EQ(RnxDaysInMonth(2100, 2), 28u);
    EXPECT_EQ(RnxDaysInMonth(2000, 2), 29u);
    EXPECT_EQ(RnxDaysInMonth(2021, 12), 31u);
    EXPECT_EQ(RnxDaysInMonth(2021, 4), 30u);
    // Months outside 1 to 12 give 0, so a caller that divides by the result or uses it as a table
    // size must test for that.
    EXPECT_EQ(RnxDaysInMonth(2021, 0), 0u);
    EXPECT_EQ(RnxDaysInMonth(2021, 13), 0u);

    EXPECT_EQ(RnxDayOfYear(GpsEpoch(2021, 1, 1)), 1u);
    // Counting starts at 1: 31 days of January, 29 of February and 1 make 61, one more than in
    // 2021.
    EXPECT_EQ(RnxDayOfYear(GpsEpoch(2020, 3, 1)), 61u);
    EXPECT_EQ(RnxDayOfYear(GpsEpoch(2021, 3, 1)), 60u);
    EXPECT_EQ(RnxDayOfYear(GpsEpoch(2020, 12, 31)), 366u);
    // A date that doesn't exist gives 0, as an unset epoch does, and 0 can't be mistaken for a
    // real day.
    EXPECT_EQ(RnxDayOfYear(GpsEpoch(2021, 2, 29)), 0u);
    EXPECT_EQ(RnxDayOfYear(RNX_DATETIME()), 0u);
}

// Covers carries in both directions through seconds, days, months and years. The long shifts can
// be checked by hand: 731 days are the 365 of 2019 plus the 366 of 2020, and 60 days from January
// 15, 2020 are 16 to the end of January, 29 in February and 15 in March. A shift of 0 still
// normalizes, turning hour 24 into hour 0 of the next day.
TEST(EpochAddSeconds, CalendarCarry)
{
    struct Case {
        RNX_DATETIME oStart;
        double dShift;
        RNX_DATETIME oResult;
    } aCases[] = {
        {GpsEpoch(2020, 12, 31, 23, 59, 59.0), 1.0, GpsEpoch(2021, 1, 1, 0, 0, 0.0)},
        {GpsEpoch(2021, 1, 1, 0, 0, 0.0), -1.0, GpsEpoch(2020, 12, 31, 23, 59, 59.0)},
        {GpsEpoch(2020, 2, 28, 23, 59, 50.0), 10.0, GpsEpoch(2020, 2, 29, 0, 0, 0.0)},
        {GpsEpoch(2021, 2, 28, 23, 59, 50.0), 10.0, GpsEpoch(2021, 3, 1, 0, 0, 0.0)},
        {GpsEpoch(2021, 3, 1, 0, 0, 10.0), -20.0, GpsEpoch(2021, 2, 28, 23, 59, 50.0)},
        {GpsEpoch(2020, 3, 1, 0, 0, 10.0), -20.0, GpsEpoch(2020, 2, 29, 23, 59, 50.0)},
        {GpsEpoch(2020, 6, 1, 12, 0, 30.0), -45.0, GpsEpoch(2020, 6, 1, 11, 59, 45.0)},
        {GpsEpoch(2020, 6, 1, 12, 0, 30.0), 0.0, GpsEpoch(2020, 6, 1, 12, 0, 30.0)},
        {GpsEpoch(2020, 6, 1, 24, 0, 0.0), 0.0, GpsEpoch(2020, 6, 2, 0, 0, 0.0)},   // hour 24 carries
        {GpsEpoch(2020, 6, 1, 0, 0, 0.5), 3600.25, GpsEpoch(2020, 6, 1, 1, 0, 0.75)},
        // Shifts of more than a month, across years and leap days.
        {GpsEpoch(2020, 1, 15), 86400.0 * 60, GpsEpoch(2020, 3, 15)},
        {GpsEpoch(2019, 1, 1), 86400.0 * 731, GpsEpoch(2021, 1, 1)},
        {GpsEpoch(2021, 1, 1), -86400.0 * 731, GpsEpoch(2019, 1, 1)},
        {GpsEpoch(2000, 2, 29, 12, 0, 0.0), 86400.0 * 365 * 4 + 86400.0, GpsEpoch(2004, 2, 29, 12, 0, 0.0)},
        {GpsEpoch(1999, 12, 31, 23, 59, 59.0), 86400.0 * 36525 + 1.0, GpsEpoch(2100, 1, 1, 0, 0, 0.0)},
    };
    for (const Case& c : aCases) {
        RNX_DATETIME o = c.oStart;
        RNX_DATETIME& r = RnxEpochAddSeconds(o, c.dShift);
        // The function must return its own argument, not a copy, so that a chained call goes on
        // changing the same epoch.
        EXPECT_EQ(&r, &o);
        ExpectEpoch(o, c.oResult, 1e-9);
    }
}

// The shift is 7300 days, and the five leap days from 2020 to 2036 make it end on December 27,
// 2039. A double near 630720000 has steps of about 1.2e-7, so adding the fraction to the whole
// shift in one sum would miss the tolerance of 1e-9. Whole days and the fraction have to be kept
// apart.
TEST(EpochAddSeconds, KeepsTheFractionOnLongShifts)
{
    RNX_DATETIME o = GpsEpoch(2020, 1, 1, 0, 0, 0.1234567);
    RnxEpochAddSeconds(o, 86400.0 * 365 * 20);
    ExpectEpoch(o, GpsEpoch(2039, 12, 27, 0, 0, 0.1234567), 1e-9);
}

// A shift below a minute is added to the seconds directly (seconds + shift, then 60 added on a
// borrow), so the result carries no rounding of its own.
TEST(EpochAddSeconds, ShortShiftAddsToTheSecondsDirectly)
{
    struct Case {
        double dStart, dShift;
    } aCases[] = {
        {27.0728942, -0.00095795154316654599},
        {25.1201118, -0.00050044415316658104},
        {47.3791182, -32.84722646877924},
        {0.0001, -0.0003},
        {59.9999999, 0.00012345},
        {12.3456789, 0.000123},
    };
    for (const Case& c : aCases) {
        RNX_DATETIME o = GpsEpoch(2020, 6, 15, 12, 30, c.dStart);
        RnxEpochAddSeconds(o, c.dShift);
        // Repeats the same double operations that the function has to use. For 0.0001 - 0.0003 the
        // total is -0.0002, so 59.9998 in minute 29 is expected; 59.9999999 + 0.00012345 passes 60
        // and lands in minute 31.
        const double dTotal = c.dStart + c.dShift;
        const double dExpected = dTotal < 0.0 ? dTotal + 60.0 : (dTotal >= 60.0 ? dTotal - 60.0 : dTotal);
        const uint8_t uMinute = dTotal < 0.0 ? 29 : (dTotal >= 60.0 ? 31 : 30);
        // No tolerance is passed, so even a difference in the last bit fails. Splitting the shift
        // or summing in another order could cause one.
        ExpectEpoch(o, GpsEpoch(2020, 6, 15, 12, uMinute, dExpected));
    }
}

TEST(EpochAddSeconds, NeverLandsOnSixtySeconds)
{
    // The largest double below 60. Neighbouring values there are about 7e-15 apart, so the shift
    // of 1e-15 is lost in rounding and must not push the seconds up to 60.
    const double dAlmost = std::nextafter(60.0, 0.0);
    RNX_DATETIME o = GpsEpoch(2020, 12, 31, 23, 59, dAlmost);
    RnxEpochAddSeconds(o, 1e-15);
    EXPECT_LT(o.dSeconds, 60.0);
    EXPECT_GE(o.dSeconds, 0.0);
    EXPECT_TRUE(o.IsValid());

    // The harder direction: the total is -1e-17, and adding 60 to it rounds to exactly 60.0, an
    // invalid number of seconds. The function has to catch this after the borrow. Only the range
    // is tested, not which neighbouring value it chooses.
    RNX_DATETIME oNeg = GpsEpoch(2021, 1, 1, 0, 0, 0.0);
    RnxEpochAddSeconds(oNeg, -1e-17);
    EXPECT_LT(oNeg.dSeconds, 60.0);
    EXPECT_GE(oNeg.dSeconds, 0.0);
    EXPECT_TRUE(oNeg.IsValid());
}

// The epoch must stay exactly as it was. The value 1e300 is finite, so a test for NaN and infinity
// alone isn't enough: its day count fits no integer type, and converting such a double is
// undefined in C++.
TEST(EpochAddSeconds, RefusesNonFiniteShifts)
{
    const RNX_DATETIME oStart = GpsEpoch(2020, 6, 1, 12, 0, 30.0);
    for (double dShift : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity(), 1e300}) {
        RNX_DATETIME o = oStart;
        RnxEpochAddSeconds(o, dShift);
        ExpectEpoch(o, oStart);
    }
}

// Of the codes 0 to 9 only 1, 2 and 7 may count as data flags. The loop tests the others too, so a
// range check such as 1 to 7 would fail.
TEST(EpochFlags, DataFlags)
{
    for (uint32_t uFlag = 0; uFlag <= 9; ++uFlag)
        EXPECT_EQ(RnxIsDataEpochFlag(uFlag), uFlag == 1 || uFlag == 2 || uFlag == 7) << uFlag;
}

// Rows show three outcomes: the time is shifted, only the label changes, or nothing changes. The
// last applies when a needed count is missing, when LCL meets another system, and for no system or
// an unknown one such as 9. The label then stays as well, so a caller can tell from uTimeSystem
// that no conversion took place. GPS and BDT are a fixed 14 s apart and need no leap count.
TEST(TimeSystem, ConvertTable)
{
    const RNX_LEAPSECONDS oGps18 = Leap(eRNX_TIME_GPS, eRNX_TIME_NONE, 18);
    const RNX_LEAPSECONDS oNotGiven = RnxLeapSecondsNotGiven();
    const RNX_LEAPSECONDS oZero;   // a current count of 0 counts as not given
    const RNX_LEAPSECONDS oFull = Leap(eRNX_TIME_NONE, eRNX_TIME_NONE, 18, 18, 1929, 7);
    // On the BDT base the count is the GPS count less 14, so this 4 means the same as 18 in
    // oGps18. Conversion from UTC to GPS with it must therefore add 4 + 14 = 18 s.
    const RNX_LEAPSECONDS oBdsLine = Leap(eRNX_TIME_NONE, eRNX_TIME_BDT, 4, 4, 573, 6);
    const RNX_LEAPSECONDS oBdsOnlyCurrent = Leap(eRNX_TIME_NONE, eRNX_TIME_BDT, 4);
    // Both fields name BDT, as after a call of RnxLeapSecondsToSystem. The numbers must be read on
    // that base and not reduced by 14 again.
    const RNX_LEAPSECONDS oBdtPrepared = Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 4, 573, 6);

    struct Case {
        const char* pName;
        RNX_DATETIME oStart;
        uint32_t uTarget;
        RNX_LEAPSECONDS oLeap;
        RNX_DATETIME oResult;
    } aCases[] = {
        {"GPS to BDT", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_BDT, oNotGiven,
         MakeEpoch(eRNX_TIME_BDT, 2019, 12, 31, 23, 59, 46.0)},
        {"BDT to GAL", MakeEpoch(eRNX_TIME_BDT, 2019, 12, 31, 23, 59, 46.0), eRNX_TIME_GAL, oNotGiven,
         MakeEpoch(eRNX_TIME_GAL, 2020, 1, 1, 0, 0, 0.0)},
        {"GPS to QZS relabels", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 1, 2, 3.0), eRNX_TIME_QZS, oNotGiven,
         MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 1, 2, 3.0)},
        {"UTC to GLO relabels", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 1, 2, 3.0), eRNX_TIME_GLO, oNotGiven,
         MakeEpoch(eRNX_TIME_GLO, 2020, 1, 1, 1, 2, 3.0)},
        {"LCL to LCL relabels", MakeEpoch(eRNX_TIME_LCL, 2020, 1, 1, 1, 2, 3.0), eRNX_TIME_LCL, oNotGiven,
         MakeEpoch(eRNX_TIME_LCL, 2020, 1, 1, 1, 2, 3.0)},
        {"UTC to GPS adds 18", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oGps18,
         MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 18.0)},
        {"GPS to UTC subtracts 18", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_UTC, oGps18,
         MakeEpoch(eRNX_TIME_UTC, 2019, 12, 31, 23, 59, 42.0)},
        {"UTC to GPS, count not given", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oNotGiven,
         MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0)},
        {"UTC to GPS, count 0", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oZero,
         MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0)},
        {"LCL to GPS", MakeEpoch(eRNX_TIME_LCL, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oGps18,
         MakeEpoch(eRNX_TIME_LCL, 2020, 1, 1, 0, 0, 0.0)},
        {"GPS to LCL", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_LCL, oGps18,
         MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0)},
        {"none to GPS", MakeEpoch(eRNX_TIME_NONE, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oGps18,
         MakeEpoch(eRNX_TIME_NONE, 2020, 1, 1, 0, 0, 0.0)},
        {"GPS to none", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_NONE, oGps18,
         MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0)},
        {"GPS to 9", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0), 9, oGps18,
         MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0)},
        // BDT and UTC differ by the GPS count minus 14, whichever form the record has.
        {"UTC to BDT, full GPS record", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_BDT, oFull,
         MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0)},
        {"UTC to BDT, one-number GPS record", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_BDT, oGps18,
         MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0)},
        {"BDT to UTC, one-number GPS record", MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0), eRNX_TIME_UTC, oGps18,
         MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0)},
        {"BDT to GLO, BDS line", MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0), eRNX_TIME_GLO, oBdsLine,
         MakeEpoch(eRNX_TIME_GLO, 2020, 1, 1, 0, 0, 0.0)},
        {"UTC to BDT, one-number BDS line", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_BDT,
         oBdsOnlyCurrent, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0)},
        {"UTC to GPS, BDS line", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_GPS, oBdsLine,
         MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 18.0)},
        {"UTC to BDT, record prepared for BDT", MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0), eRNX_TIME_BDT,
         oBdtPrepared, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 0, 0, 4.0)},
        {"GPS to UTC, record prepared for BDT", MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 18.0), eRNX_TIME_UTC,
         oBdtPrepared, MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 0, 0, 0.0)},
    };
    for (const Case& c : aCases) {
        // The helpers report their own lines, which are the same for every row, so the name is
        // what identifies the failing case.
        SCOPED_TRACE(c.pName);
        const RNX_LEAPSECONDS oBefore = c.oLeap;
        RNX_DATETIME o = c.oStart;
        RnxConvertTimeSystem(c.uTarget, c.oLeap, o);
        ExpectEpoch(o, c.oResult, 1e-9);
        ExpectLeap(c.oLeap, oBefore);   // the caller's record is never changed
    }
}

// Going to BDT takes 14 from both counts and 1356 from the week (1929 to 573), and the day changes
// from 1 to 7 to 0 to 6. Going back must restore every field.
TEST(TimeSystem, LeapSecondsToSystemRoundTrip)
{
    RNX_LEAPSECONDS o = Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18, 18, 1929, 7);
    RnxLeapSecondsToSystem(o, eRNX_TIME_BDT);
    ExpectLeap(o, Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 4, 573, 6));
    RnxLeapSecondsToSystem(o, eRNX_TIME_GPS);
    ExpectLeap(o, Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18, 18, 1929, 7));
}

// The target is stored in uTimeSystem in every row, but numbers change only when the line's base
// differs from the one needed, and uLineTimeSystem then names the new base. GAL shares the GPS
// base, so nothing else moves. A count of -1 or 0 isn't converted, and the base stays unmarked.
// The current count converts on its own: with a GPS day of 0 it still goes from 18 to 4, while
// future count, week and day stay as they were.
TEST(TimeSystem, LeapSecondsToSystemTable)
{
    struct Case {
        const char* pName;
        RNX_LEAPSECONDS oStart;
        uint32_t uTarget;
        RNX_LEAPSECONDS oResult;
    } aCases[] = {
        {"fresh GPS-based record to BDT", Leap(0, 0, 18, 18, 1929, 7), eRNX_TIME_BDT,
         Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 4, 573, 6)},
        {"one number to BDT", Leap(0, 0, 18), eRNX_TIME_BDT, Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4)},
        {"one number BDS line to GPS", Leap(0, eRNX_TIME_BDT, 4), eRNX_TIME_GPS,
         Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18)},
        {"GPS-based to GAL stays", Leap(0, 0, 18, 18, 1929, 7), eRNX_TIME_GAL,
         Leap(eRNX_TIME_GAL, 0, 18, 18, 1929, 7)},
        {"GPS-based to GPS stays", Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18), eRNX_TIME_GPS,
         Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18)},
        // A BDS line already stands on the BeiDou base: prepared for BDT it is not converted again.
        {"BDS line to BDT stays", Leap(0, eRNX_TIME_BDT, 4, 4, 573, 6), eRNX_TIME_BDT,
         Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 4, 573, 6)},
        {"BDS line to GPS", Leap(0, eRNX_TIME_BDT, 4, 4, 573, 6), eRNX_TIME_GPS,
         Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18, 18, 1929, 7)},
        {"BDS line day 0", Leap(0, eRNX_TIME_BDT, 4, 4, 573, 0), eRNX_TIME_GPS,
         Leap(eRNX_TIME_GPS, eRNX_TIME_GPS, 18, 18, 1929, 1)},
        {"target 0 converts nothing", Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4), eRNX_TIME_NONE,
         Leap(0, eRNX_TIME_BDT, 4)},
        {"count not given", Leap(0, 0, -1), eRNX_TIME_BDT, Leap(eRNX_TIME_BDT, 0, -1)},
        {"count 0", Leap(0, 0, 0, 0, 0, 0), eRNX_TIME_BDT, Leap(eRNX_TIME_BDT, 0, 0, 0, 0, 0)},
        // Future, week and day go together, only when all are given and fit the other base.
        {"GPS day 0 is out of range", Leap(0, 0, 18, 18, 1929, 0), eRNX_TIME_BDT,
         Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 18, 1929, 0)},
        {"week before BeiDou week 0", Leap(0, 0, 13, 14, 1300, 3), eRNX_TIME_BDT,
         Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, -1, 14, 1300, 3)},
        {"day not given", Leap(0, 0, 18, 18, 1929), eRNX_TIME_BDT,
         Leap(eRNX_TIME_BDT, eRNX_TIME_BDT, 4, 18, 1929)},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        RNX_LEAPSECONDS o = c.oStart;
        RnxLeapSecondsToSystem(o, c.uTarget);
        ExpectLeap(o, c.oResult);
    }
}

// The base kept in the record is what makes a repeated call harmless. Without it the second call
// would turn 4 into -10, and on the way back 18 into 32.
TEST(TimeSystem, PreparedTwiceConvertsOnce)
{
    // The loop variable has to be a copy, since the elements of a braced list are const and the
    // calls change the record.
    for (RNX_LEAPSECONDS o : {Leap(0, 0, 18, 18, 1929, 7), Leap(0, 0, 18), Leap(0, eRNX_TIME_BDT, 4)}) {
        RnxLeapSecondsToSystem(o, eRNX_TIME_BDT);
        RnxLeapSecondsToSystem(o, eRNX_TIME_BDT);
        EXPECT_EQ(o.iCurrent, 4);
        RnxLeapSecondsToSystem(o, eRNX_TIME_GPS);
        RnxLeapSecondsToSystem(o, eRNX_TIME_GPS);
        EXPECT_EQ(o.iCurrent, 18);
    }
}

// Equal values must pass even with tolerance 0, and two zeros must pass although a tolerance
// scaled by their size is 0 too; a strict less-than would refuse both. NaN equals nothing, however
// wide the tolerance.
TEST(Version, NearlyEqual)
{
    EXPECT_TRUE(RnxNearlyEqual(3.04f, 3.04f, 0.0f));
    EXPECT_TRUE(RnxNearlyEqual(0.0f, 0.0f, 1e-6f));
    EXPECT_TRUE(RnxNearlyEqual(1.0f, std::nextafter(1.0f, 2.0f), 1e-6f));
    EXPECT_FALSE(RnxNearlyEqual(1.0f, 1.00001f, 1e-6f));
    EXPECT_TRUE(RnxNearlyEqual(1.0f, 1.00001f, 1e-4f));
    EXPECT_FALSE(RnxNearlyEqual(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f));
}

// A version must match a known one almost exactly. The float next to 3.04 is accepted, but 3.0401,
// about 3.3e-5 away in relative terms, isn't, nor is 2.105 rounded to a neighbour. The literals
// 2.1f and 2.10f are the same float, so both rows expect one code. Unknown, zero and negative
// versions give eRNX_VERSION_NONE.
TEST(Version, CodeTable)
{
    struct Case {
        float fVersion;
        uint32_t uCode;
    } aCases[] = {
        {2.0f, eRNX_VERSION_200},  {2.1f, eRNX_VERSION_210},  {2.10f, eRNX_VERSION_210},
        {2.11f, eRNX_VERSION_211}, {2.12f, eRNX_VERSION_212}, {2.2f, eRNX_VERSION_220},
        {3.0f, eRNX_VERSION_300},  {3.01f, eRNX_VERSION_301}, {3.02f, eRNX_VERSION_302},
        {3.03f, eRNX_VERSION_303}, {3.04f, eRNX_VERSION_304}, {3.05f, eRNX_VERSION_NONE},
        {0.0f, eRNX_VERSION_NONE}, {1.0f, eRNX_VERSION_NONE}, {2.105f, eRNX_VERSION_NONE},
        {3.0401f, eRNX_VERSION_NONE}, {-3.04f, eRNX_VERSION_NONE},
        {std::nextafter(3.04f, 4.0f), eRNX_VERSION_304},   // within the relative tolerance
    };
    for (const Case& c : aCases) {
        RNX_RINEXVERSIONTYPE o;
        o.fVersion = c.fVersion;
        EXPECT_EQ(RnxGetVersionCode(o), c.uCode) << c.fVersion;
    }
}

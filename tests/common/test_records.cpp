#include "RnxNavRecords.h"
#include "RnxObsRecords.h"
#include "RnxRecords.h"
#include "nav_test_output.h"
#include "record_builders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cmath>
#include <set>
#include <type_traits>
#include <vector>

// Widths of the public fields the host compiles against.
#define RNX_EXPECT_TYPE(RECORD, FIELD, TYPE) \
    static_assert(std::is_same_v<decltype(RECORD::FIELD), TYPE>, #RECORD "::" #FIELD " width")

// The match is exact, signedness included: changing uint32_t to int32_t fails although the size
// stays the same. decltype only names the member, so no record object is needed.
RNX_EXPECT_TYPE(RNX_DATETIME, uTimeSystem, uint32_t);
RNX_EXPECT_TYPE(RNX_DATETIME, uYear, uint16_t);
RNX_EXPECT_TYPE(RNX_DATETIME, uMonth, uint8_t);
RNX_EXPECT_TYPE(RNX_DATETIME, uMinute, uint8_t);
RNX_EXPECT_TYPE(RNX_DATETIME, dSeconds, double);
RNX_EXPECT_TYPE(RNX_RINEXVERSIONTYPE, fVersion, float);
// Signed, because -1 is the default that marks a leap second count as not given.
RNX_EXPECT_TYPE(RNX_LEAPSECONDS, iCurrent, int32_t);
RNX_EXPECT_TYPE(RNX_LEAPSECONDS, iFuture, int32_t);
// The "not given" markers 0xFFFF for the week and 0xFF for the day are the largest values of these
// two widths, so widening a field means revisiting its marker.
RNX_EXPECT_TYPE(RNX_LEAPSECONDS, uWeek, uint16_t);
RNX_EXPECT_TYPE(RNX_LEAPSECONDS, uDay, uint8_t);
RNX_EXPECT_TYPE(RNX_SBASRECORD, uSatelliteNumber, uint16_t);
RNX_EXPECT_TYPE(RNX_SBASRECORD, uMessageLength, uint8_t);
RNX_EXPECT_TYPE(RNX_SBASRECORD, uReceiverChannel, uint8_t);
RNX_EXPECT_TYPE(RNX_SBASRECORD, uMessageType, uint8_t);
RNX_EXPECT_TYPE(RNX_RECINDEXTYPEVERS, uReceiverIndex, uint8_t);
RNX_EXPECT_TYPE(RNX_WEEKTIME, uWeek, uint16_t);
RNX_EXPECT_TYPE(RNX_WEEKTIME, uMilliseconds, uint32_t);
RNX_EXPECT_TYPE(RNX_IONOCORR, uTransmittingSatId, uint32_t);
RNX_EXPECT_TYPE(RNX_TIMESYSCORR, uRefTime, uint32_t);
RNX_EXPECT_TYPE(RNX_TIMESYSCORR, uRefWeek, uint16_t);
RNX_EXPECT_TYPE(RNX_TIMESYSCORR, uSbasSatellite, uint8_t);
RNX_EXPECT_TYPE(RNX_TIMESYSCORR, iUtcId, int32_t);
RNX_EXPECT_TYPE(RNX_GPSEPHEMERIS, uIODE, uint16_t);
RNX_EXPECT_TYPE(RNX_GPSEPHEMERIS, uCodesOnL2, uint8_t);
RNX_EXPECT_TYPE(RNX_GPSEPHEMERIS, fSvAccuracy, float);
RNX_EXPECT_TYPE(RNX_GPSEPHEMERIS, uIODC, uint16_t);
RNX_EXPECT_TYPE(RNX_GPSEPHEMERIS, uFitInterval, uint8_t);
// GLONASS frequency numbers go below zero, so this must stay signed.
RNX_EXPECT_TYPE(RNX_GLOEPHEMERIS, iFrequencyNumber, int8_t);
RNX_EXPECT_TYPE(RNX_GLOEPHEMERIS, uAgeOfOperation, uint16_t);
RNX_EXPECT_TYPE(RNX_GALEPHEMERIS, uSvHealth, uint16_t);
RNX_EXPECT_TYPE(RNX_GALEPHEMERIS, dSISA, double);
RNX_EXPECT_TYPE(RNX_BDSEPHEMERIS, uSatH1, uint16_t);
RNX_EXPECT_TYPE(RNX_BDSEPHEMERIS, dAODC, double);
RNX_EXPECT_TYPE(RNX_IRNEPHEMERIS, fUserRangeAccuracy, float);
RNX_EXPECT_TYPE(RNX_IRNEPHEMERIS, uHealth, uint8_t);
RNX_EXPECT_TYPE(RNX_OBSKEY, iSystem, int32_t);
// Unsigned 8 bits hold satellite 200, which a signed byte would turn into -56 and sort before
// satellite 1.
RNX_EXPECT_TYPE(RNX_OBSKEY, uSatellite, uint8_t);
RNX_EXPECT_TYPE(RNX_GLOSLOTFRQ, iFrequencyNumber, int8_t);
RNX_EXPECT_TYPE(RNX_OBSCOUNT, iCount, int32_t);
RNX_EXPECT_TYPE(RNX_OBSHEADERBASE, iLeapSeconds, int32_t);
RNX_EXPECT_TYPE(RNX_OBSHEADERBASE, uNrOfSatellites, uint8_t);
RNX_EXPECT_TYPE(RNX_OBSHEADER, uKinematic, uint8_t);
RNX_EXPECT_TYPE(RNX_OBSHEADER, uNrOfEpochs, uint32_t);
RNX_EXPECT_TYPE(RNX_OBSVALUE, uLLI, uint8_t);
RNX_EXPECT_TYPE(RNX_OBSVALUE, uSSI, uint8_t);
// A 32-bit position would wrap at 4294967296, so the width matters for large files.
RNX_EXPECT_TYPE(RNX_DATALOCATION, uPosition, uint64_t);
RNX_EXPECT_TYPE(RNX_DATALOCATION, uLineNumber, uint32_t);

// Declared order of the plain records (offsets grow field by field).
static_assert(offsetof(RNX_DATETIME, uYear) < offsetof(RNX_DATETIME, uMonth) &&
                  offsetof(RNX_DATETIME, uMinute) < offsetof(RNX_DATETIME, dSeconds),
              "RNX_DATETIME order");
static_assert(offsetof(RNX_LEAPSECONDS, uLineTimeSystem) < offsetof(RNX_LEAPSECONDS, iCurrent) &&
                  offsetof(RNX_LEAPSECONDS, uWeek) < offsetof(RNX_LEAPSECONDS, uDay),
              "RNX_LEAPSECONDS order");
// The 2-byte week and the 4-byte milliseconds need 6 bytes; aligning the latter to 4 rounds the
// size up to 8. Packing the struct would change this.
static_assert(sizeof(RNX_WEEKTIME) == 8, "RNX_WEEKTIME layout");
// One byte is the frequency number, which leaves a single byte for the rest of the record.
static_assert(sizeof(RNX_GLOSLOTFRQ) == 2, "RNX_GLOSLOTFRQ layout");

// The "not given" values of the records as a host receives them: the whole-file record of a
// navigation file without LEAP SECONDS, TIME SYSTEM CORR or messages, with one IONOSPHERIC CORR line
// that names no transmitting satellite.
TEST(Records, NotGivenAsAHostReceivesThem)
{
    CNavTestOutput oOutput;
    CRecordingListener oListener;
    {
        r2test::CMemorySource oSource(
            r2test::JoinLines(NavHeader(
                "3.04", "G", {r2test::HeaderLine("GPSA   2.6077D-08  1.4901D-08 -1.1921D-07 -5.9605D-08", "IONOSPHERIC CORR")})),
            "nav.rnx");
        CNavTestRun oRun(oOutput, oListener, 8 | eRNX_RO_DOM);
        EXPECT_EQ(oRun.ConvertSources({&oSource}), eRNX_S_OK);
    }
    EXPECT_TRUE(oListener.vErrors.empty());
    ASSERT_EQ(oOutput.vNavFiles.size(), 1u);
    const RNX_NAVFILE& f = oOutput.vNavFiles[0];
    EXPECT_EQ(f.oLeapSeconds.uTimeSystem, 0u);
    EXPECT_EQ(f.oLeapSeconds.uLineTimeSystem, 0u);
    EXPECT_EQ(f.oLeapSeconds.iCurrent, -1);
    EXPECT_EQ(f.oLeapSeconds.iFuture, -1);
    EXPECT_EQ(f.oLeapSeconds.uWeek, 0xFFFF);
    EXPECT_EQ(f.oLeapSeconds.uDay, 0xFF);
    EXPECT_TRUE(f.vTimeSysCorr.empty());
    EXPECT_TRUE(f.vGps.empty() && f.vGlonass.empty() && f.vGalileo.empty() && f.vBeidou.empty() && f.vQzss.empty() &&
                f.vIrnss.empty());
    ASSERT_EQ(f.vIonoCorr.size(), 1u);
    EXPECT_EQ(f.vIonoCorr[0].uTransmittingSatId, RNX_IONOCORR::UnknownSatId);
    EXPECT_EQ(RNX_IONOCORR::UnknownSatId, 0xFFFFFFFFu);
    EXPECT_FALSE(f.vIonoCorr[0].transmissionTime.IsValid());
    EXPECT_EQ(f.vIonoCorr[0].vCoefficients, (std::vector<double>{2.6077e-08, 1.4901e-08, -1.1921e-07, -5.9605e-08}));
}

TEST(Records, WeekTimeValidity)
{
    // Validity needs both fields. The test sets the week alone, then the milliseconds alone, then
    // both, which shows that either default is enough to make the time invalid.
    RNX_WEEKTIME o;
    EXPECT_FALSE(o.IsValid());
    // Week 0 is a legal week, so it must not be taken for "unset".
    o.uWeek = 0;
    EXPECT_FALSE(o.IsValid());
    // Starts again from the defaults; otherwise the week set above would already make the next
    // check true.
    o = RNX_WEEKTIME();
    o.uMilliseconds = 3600000;
    EXPECT_FALSE(o.IsValid());
    o.uWeek = 0;
    EXPECT_TRUE(o.IsValid());
}

TEST(Records, CopiesOwnTheirLists)
{
    RNX_METAUXHEADER oMet;
    oMet.vComments.push_back("one");
    oMet.vObsTypes.push_back(1);
    // The copy is changed in two ways, by growing one list and overwriting an element of another,
    // so storage shared with the original would show up in its size or in its value.
    RNX_METAUXHEADER oMetCopy = oMet;
    oMetCopy.vComments.push_back("two");
    oMetCopy.vObsTypes[0] = 5;
    EXPECT_EQ(oMet.vComments.size(), 1u);
    EXPECT_EQ(oMet.vObsTypes[0], 1u);

    RNX_SBASHEADER oSbas;
    oSbas.vReceivers.push_back(RNX_RECINDEXTYPEVERS{1, "RX", "1.0"});
    RNX_SBASHEADER oSbasCopy = oSbas;
    // Changes a string inside a list element, which checks that the copy reaches down to the
    // nested text as well.
    oSbasCopy.vReceivers[0].sReceiverType = "OTHER";
    oSbasCopy.vReceivers.push_back(RNX_RECINDEXTYPEVERS{});
    EXPECT_EQ(oSbas.vReceivers.size(), 1u);
    EXPECT_EQ(oSbas.vReceivers[0].sReceiverType, "RX");
}

TEST(Records, LeapSecondsNotGiven)
{
    // The result must equal the default leap seconds of a new RNX_NAVFILE, so a change to one set
    // of markers must be made in the other too.
    const RNX_LEAPSECONDS o = RnxLeapSecondsNotGiven();
    EXPECT_EQ(o.uTimeSystem, 0u);
    EXPECT_EQ(o.uLineTimeSystem, 0u);
    EXPECT_EQ(o.iCurrent, -1);
    EXPECT_EQ(o.iFuture, -1);
    EXPECT_EQ(o.uWeek, 0xFFFF);
    EXPECT_EQ(o.uDay, 0xFF);
}

TEST(Records, IonoCorrOrder)
{
    // oGpsaNone gets only a type and keeps the unknown satellite marker.
    RNX_IONOCORR oGpsb5, oGpsaNone, oGpsa3;
    oGpsb5.uType = eRNX_IONO_GPSB;
    oGpsb5.uTransmittingSatId = 5;
    oGpsaNone.uType = eRNX_IONO_GPSA;
    oGpsa3.uType = eRNX_IONO_GPSA;
    oGpsa3.uTransmittingSatId = 3;
    // Deliberately out of order: sorting must move the type that comes last away from the front
    // and swap the two GPSA records.
    std::vector<RNX_IONOCORR> v = {oGpsb5, oGpsaNone, oGpsa3};
    std::sort(v.begin(), v.end());
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].uType, static_cast<uint32_t>(eRNX_IONO_GPSA));
    EXPECT_EQ(v[0].uTransmittingSatId, 3u);
    EXPECT_EQ(v[1].uType, static_cast<uint32_t>(eRNX_IONO_GPSA));
    // Within a type the unknown satellite comes last, because 0xFFFFFFFF is compared as unsigned;
    // as a signed -1 it would come before 3.
    EXPECT_EQ(v[1].uTransmittingSatId, RNX_IONOCORR::UnknownSatId);
    EXPECT_EQ(v[2].uType, static_cast<uint32_t>(eRNX_IONO_GPSB));
    EXPECT_FALSE(oGpsa3 < oGpsa3);
}

TEST(Records, ObsKeyOrder)
{
    // Each key sorts strictly before the next.
    const RNX_OBSKEY aOrdered[] = {
        MakeKey(eRNX_SYS_GPS, 9, MakeCode(0, 0, 0)),                                          // all codes first
        MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C)),
        MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_D, eRNX_BAND_1, eRNX_ATTR_C)),        // then type
        MakeKey(eRNX_SYS_GPS, 1, MakeCode(eRNX_OBSTYPE_D, eRNX_BAND_1, eRNX_ATTR_C)),        // equal codes: satellite
        MakeKey(eRNX_SYS_GPS, 200, MakeCode(eRNX_OBSTYPE_D, eRNX_BAND_1, eRNX_ATTR_C)),      // satellite unsigned
        MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C + 1)),    // attribute before type
        MakeKey(eRNX_SYS_GPS, 0, MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_2, eRNX_ATTR_C)),        // band before all
        MakeKey(eRNX_SYS_GLONASS, 0, MakeCode(0, 0, 0)),                                      // system first
    };
    // Taken from the array, so a new key needs only a row at its place in the order.
    const size_t uCount = sizeof(aOrdered) / sizeof(aOrdered[0]);
    for (size_t i = 0; i < uCount; ++i) {
        EXPECT_FALSE(aOrdered[i] < aOrdered[i]) << i;
        // Compares a key with all later ones and not just its neighbour: 8 keys give 28 pairs,
        // each tried both ways. This catches an order that holds step by step but not across a
        // distance.
        for (size_t j = i + 1; j < uCount; ++j) {
            EXPECT_TRUE(aOrdered[i] < aOrdered[j]) << i << " " << j;
            EXPECT_FALSE(aOrdered[j] < aOrdered[i]) << j << " " << i;
        }
    }
    // A set keeps keys that differ only in the satellite apart, and finds equal ones.
    std::set<RNX_OBSKEY> set(std::begin(aOrdered), std::end(aOrdered));
    // A set drops keys that its order calls equivalent, so a smaller size would mean that the
    // order ignores a part of the key.
    EXPECT_EQ(set.size(), uCount);
    // The key is built afresh, so it is found by its contents.
    EXPECT_EQ(set.count(MakeKey(eRNX_SYS_GPS, 1, MakeCode(eRNX_OBSTYPE_D, eRNX_BAND_1, eRNX_ATTR_C))), 1u);
}

TEST(Records, ObsKeySignedSystem)
{
    // Compared as unsigned, -1 would become the largest system number and sort after GPS.
    EXPECT_TRUE(MakeKey(-1, 0, MakeCode(0, 0, 0)) < MakeKey(eRNX_SYS_GPS, 0, MakeCode(0, 0, 0)));
}

TEST(Records, ObsHeaderOrder)
{
    // The text fields keep their defaults, and the epochs leave room to be raised: the last epoch
    // is on day 2, and one case moves it to day 3.
    RNX_OBSHEADER oBase;
    oBase.oFirstEpoch = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 0, 0, 0.0);
    oBase.oLastEpoch = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 2, 0, 0, 0.0);

    // The row order is the priority order of the key, from the first epoch down to the agency. A
    // change raises exactly one field. A field added to the key needs a row at its own rank, or
    // the mixed comparisons below will not cover it.
    struct Case {
        const char* pName;
        void (*pChange)(RNX_OBSHEADER&);
    } aCases[] = {
        {"first epoch time system", [](RNX_OBSHEADER& r) { r.oFirstEpoch.uTimeSystem = eRNX_TIME_UTC; }},
        {"first epoch seconds", [](RNX_OBSHEADER& r) { r.oFirstEpoch.dSeconds = 1.0; }},
        {"last epoch time system", [](RNX_OBSHEADER& r) { r.oLastEpoch.uTimeSystem = eRNX_TIME_UTC; }},
        {"last epoch day", [](RNX_OBSHEADER& r) { r.oLastEpoch.uDay = 3; }},
        {"marker name", [](RNX_OBSHEADER& r) { r.sMarkerName = "B"; }},
        {"marker number", [](RNX_OBSHEADER& r) { r.sMarkerNumber = "B"; }},
        {"source name", [](RNX_OBSHEADER& r) { r.sSourceName = "B"; }},
        {"antenna type", [](RNX_OBSHEADER& r) { r.sAntennaType = "B"; }},
        {"antenna number", [](RNX_OBSHEADER& r) { r.sAntennaNumber = "B"; }},
        {"receiver type", [](RNX_OBSHEADER& r) { r.sReceiverType = "B"; }},
        {"receiver number", [](RNX_OBSHEADER& r) { r.sReceiverNumber = "B"; }},
        {"receiver version", [](RNX_OBSHEADER& r) { r.sReceiverVersion = "B"; }},
        {"observer", [](RNX_OBSHEADER& r) { r.sObserver = "B"; }},
        {"agency", [](RNX_OBSHEADER& r) { r.sAgency = "B"; }},
    };
    const size_t uCount = sizeof(aCases) / sizeof(aCases[0]);
    // Headers built so that the k-th differs from the base in field k only; a difference in an
    // earlier field must win over one in a later field set the other way.
    for (size_t i = 0; i < uCount; ++i) {
        // Adds the name of the changed field to failure messages in this pass, including those of
        // the inner loop.
        SCOPED_TRACE(aCases[i].pName);
        RNX_OBSHEADER oLater = oBase;
        aCases[i].pChange(oLater);
        EXPECT_TRUE(oBase < oLater);
        EXPECT_FALSE(oLater < oBase);
        for (size_t j = i + 1; j < uCount; ++j) {
            RNX_OBSHEADER oMixed = oBase;
            aCases[j].pChange(oMixed);
            // For "first epoch seconds" against "marker name", oMixed has 0.0 and "B" while oLater
            // has 1.0 and the base name. The seconds rank higher, so oMixed must come first
            // although its name is the greater one.
            EXPECT_TRUE(oMixed < oLater) << aCases[j].pName;
            EXPECT_FALSE(oLater < oMixed) << aCases[j].pName;
        }
    }
    EXPECT_FALSE(oBase < oBase);
    // Fields outside the key do not order.
    RNX_OBSHEADER oOther = oBase;
    // Neither header is less than the other, so a std::set using this order would keep only one of
    // them, even though their epoch counts and marker type texts differ.
    oOther.uNrOfEpochs = 7;
    oOther.sMarkerTypeText = "X";
    EXPECT_FALSE(oBase < oOther);
    EXPECT_FALSE(oOther < oBase);
}

// Observation header items, the list labels and the header check, read through the public reader.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "RnxKeywordInterpreter.h"
#include "obs_test_output.h"

namespace {

TEST(ObsHeader, MessagesOfTheHeaderFixture)
{
    // Line 12: ZERODIR AZI with blank data columns (the label text is no value); line 18: INTERVAL the
    // same, reached again after it ended the R list of SYS / # / OBS TYPES; line 20: LEAP SECONDS naming
    // BDS with day 7; line 23: a 3.02 file with GLONASS types and neither GLONASS line nor a phase shift.
    const std::vector<LineReport> vCommon = {
        {101, 12, 17}, {101, 18, 22}, {106, 20, 6}, {102, 23, 32}, {102, 23, 31}, {102, 23, 30}};
    struct Case {
        uint32_t uOptions;
        std::vector<LineReport> vMessages;
    } aCases[] = {
        {0, vCommon},
        // Indexed headers refuse a second SYS / # / OBS TYPES line of a system.
        {eRNX_RO_DOM, {{101, 12, 17}, {101, 15, 20}, {101, 18, 22}, {106, 20, 6}, {102, 23, 32}, {102, 23, 31},
                       {102, 23, 30}}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.uOptions);
        CObsFileReader r("obs-header.rnx", c.uOptions);
        r.Convert();
        EXPECT_EQ(r.result, eRNX_S_OK);
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
    }
}

TEST(ObsHeader, ItemsOfTheHeaderFixture)
{
    CObsFileReader r("obs-header.rnx");
    r.Convert();
    const CObsTestOutput& o = r.oOutput;
    EXPECT_EQ(o.oVersionType.uFileType, uint32_t(eRNX_FILETYPE_OBS));
    EXPECT_EQ(o.oVersionType.uSatSystem, uint32_t(eRNX_SYS_MIXED));
    EXPECT_EQ(o.oProgram.sProgram, "KvoTest");
    EXPECT_EQ(o.oProgram.sRunBy, "Tester");
    EXPECT_EQ(o.oProgram.oDate.uHour, 10);
    ASSERT_EQ(o.vComments.size(), 1u);
    EXPECT_EQ(o.vComments[0], "header comment");
    EXPECT_EQ(o.sObserver, "OBS");
    EXPECT_EQ(o.sAgency, "AGENCY");
    EXPECT_EQ(o.sRecType, "RECTYPE");
    EXPECT_EQ(o.sRecVersion, "1.0");
    EXPECT_EQ(o.sAntType, "ANTTYPE");
    EXPECT_EQ(o.oPosition.uKind, uint32_t(eRNX_COORD_XYZ));
    EXPECT_EQ(o.oPosition.dC3, 4800000.0);
    // H/E/N kept as north, east, height.
    EXPECT_EQ(o.oDelta.uKind, uint32_t(eRNX_COORD_HEN));
    EXPECT_EQ(o.oDelta.dC1, 0.2);
    EXPECT_EQ(o.oDelta.dC3, 1.5);
    // A fixed marker's phase centre is north/east/up.
    ASSERT_EQ(o.vPhaseCenters.size(), 1u);
    EXPECT_EQ(o.vPhaseCenters[0].oOffset.uKind, uint32_t(eRNX_COORD_NEU));
    EXPECT_EQ(o.vPhaseCenters[0].oOffset.dC1, 0.1234);
    ASSERT_EQ(o.vAzimuths.size(), 1u);
    EXPECT_EQ(o.vAzimuths[0], 90.5);
    EXPECT_TRUE(o.vIntervals.empty());
    // Both G lines are delivered; the second replaces the first one's columns.
    ASSERT_EQ(o.vObsTypes.size(), 3u);
    EXPECT_EQ(o.vObsTypes[2].vCodes.size(), 3u);   // R: first line and one continuation line
    ASSERT_EQ(o.vEpochs.size(), 1u);
    const RNX_OBSVALUE& v = o.vEpochs[0].vSatellites.at(0).vValues.at(0);
    EXPECT_EQ(v.oCode.uType, uint32_t(eRNX_OBSTYPE_S));
    EXPECT_EQ(v.dValue, 21000000.0);
    // LEAP SECONDS: the current value always; the whole record only for a valid week and day.
    EXPECT_EQ(o.vLeapCurrent, (std::vector<int32_t>{18, 18}));
    ASSERT_EQ(o.vLeapSeconds.size(), 1u);
    EXPECT_EQ(o.vLeapSeconds[0].uWeek, 2185);
    EXPECT_EQ(o.vLeapSeconds[0].uDay, 7);
    EXPECT_EQ(o.vLeapSeconds[0].iFuture, 18);
}

TEST(ObsHeader, SkippedCommentsCountAsSeen)
{
    CObsFileReader r("obs-header.rnx", 0, eRNX_RO2_SKIP_COMMENTS);
    r.Convert();
    EXPECT_TRUE(r.oOutput.vComments.empty());
    EXPECT_EQ(r.oListener.vMessages.size(), 6u);
}

TEST(ObsHeader, IndexedHeaderCopiesItems)
{
    CObsFileReader r("obs-header.rnx", eRNX_RO_DOM);
    r.Convert();
    ASSERT_EQ(r.oOutput.vHeaders.size(), 1u);
    const RNX_OBSHEADER& h = r.oOutput.vHeaders[0];
    EXPECT_EQ(h.sMarkerName, "STA1");
    EXPECT_EQ(h.uMarkerType, uint32_t(eRNX_MARKER_GEODETIC));
    EXPECT_EQ(h.oVersionType.uSatSystem, uint32_t(eRNX_SYS_MIXED));
    EXPECT_EQ(h.vComments.size(), 1u);
    EXPECT_EQ(h.vObsTypes.size(), 2u);   // the second G line was refused
    EXPECT_EQ(h.dAntennaZeroDirAzimuth, 90.5);
    EXPECT_EQ(h.iLeapSeconds, 18);
    EXPECT_EQ(h.uNrOfEpochs, 1u);
    EXPECT_EQ(h.oFirstEpoch.uYear, 2024);
    EXPECT_EQ(h.mAntennaPhaseCenters.size(), 1u);
    EXPECT_EQ(r.oOutput.vFirstEpochHeaders.size(), 1u);
}

TEST(ObsHeader, MandatoryLabelsMissing)
{
    CObsFileReader r("obs-missing.rnx");
    r.Convert();
    const std::vector<LineReport> vExpected = {
        {5, 5, 4},   {5, 5, 20},  {102, 5, 2},  {102, 5, 9},  {102, 5, 10},
        {102, 5, 11}, {102, 5, 13}, {102, 5, 23}, {102, 5, 30}};
    EXPECT_EQ(r.oListener.LineReports(), vExpected);
    // The source stops at the first data line; its end is still announced.
    EXPECT_TRUE(r.oOutput.vEpochs.empty());
    EXPECT_EQ(r.oOutput.vStates.back(), 4u);
    // A spaceborne marker needs no APPROX POSITION XYZ; its phase centre is X/Y/Z.
    ASSERT_EQ(r.oOutput.vPhaseCenters.size(), 1u);
    EXPECT_EQ(r.oOutput.vPhaseCenters[0].oOffset.uKind, uint32_t(eRNX_COORD_XYZ));
}

TEST(ObsHeader, PhaseShiftSpellings)
{
    // obs-stations.rnx writes "SYS / PHASE SHIFTS", obs-scale.rnx "SYS / PHASE SHIFT": no 102 for either.
    CObsFileReader a("obs-stations.rnx");
    a.Convert();
    EXPECT_TRUE(a.oListener.vMessages.empty());
    ASSERT_EQ(a.oOutput.vPhaseShifts.size(), 1u);
    EXPECT_TRUE(std::isnan(a.oOutput.vPhaseCorrections[0]));
    CObsFileReader b("obs-scale.rnx");
    b.Convert();
    EXPECT_EQ(b.oListener.vMessages.size(), 2u);   // the refused scale factors only
}

TEST(ObsHeader, PhaseShiftWithTheSystemAlone)
{
    // Receivers write "G" alone for a system without shifts: no error, no code, nothing applied.
    CRnxKeywordInterpreter oInterpreter;
    oInterpreter.uVersionCode = eRNX_VERSION_303;
    const std::string sLine = std::string("G") + std::string(59, ' ') + "SYS / PHASE SHIFT";
    double dCorrection = 0.0;
    RNX_PHASESHIFT oShift;
    uint8_t uRemaining = 0;
    EXPECT_EQ(oInterpreter.ParseSysPhaseShift(sLine, dCorrection, oShift, uRemaining), eRNX_S_OK);
    EXPECT_EQ(oShift.uSystem, uint32_t(eRNX_SYS_GPS));
    EXPECT_EQ(oShift.oCode.uType, 0u);
    EXPECT_TRUE(std::isnan(dCorrection));
    EXPECT_EQ(uRemaining, 0);
    // A code without its attribute is still refused from 3.02 on.
    const std::string sNoAttribute = std::string("G L2 ") + std::string(55, ' ') + "SYS / PHASE SHIFT";
    EXPECT_EQ(oInterpreter.ParseSysPhaseShift(sNoAttribute, dCorrection, oShift, uRemaining),
              eRNX_W_HEADER_DATA_UNKNOWN);
}

TEST(ObsHeader, SilentSeesSourceAndEndOnly)
{
    CObsFileReader r("obs-events.rnx", eRNX_RO_SILENT);
    r.Convert();
    EXPECT_EQ(r.oOutput.vLog, (std::vector<std::string>{"OnSource", "OnState4"}));
    EXPECT_EQ(r.oListener.vMessages.size(), 5u);
}

} // namespace

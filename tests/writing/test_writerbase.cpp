#include "RnxWriterBase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "writer_fault_support.h"
#include "writer_test_support.h"

namespace {

TEST(WriterBaseSettings, AFreshWriterCutsDailyFilesWithShortNames)
{
    // Nothing set but the station: one file per day, a RINEX 2 short name, the facade's version, no
    // LEAP SECONDS line, and loss-of-lock and signal strength only for phase values.
    writerfault::HostObsWriter oHost(writerfault::FreshDir("writerbase"), eRNX_VERSION_302);
    writerfault::SetStation(oHost.pInput);
    for (const RNX_DATETIME& roTime : {writerfault::Gps(2020, 2, 5, 23, 59, 30.0), writerfault::Gps(2020, 2, 6, 0, 0, 0.0)}) {
        RNX_OBSEPOCH oEpoch = writerfault::GpsEpoch(roTime);
        ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    oHost.Release();
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(oHost.sDir))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    ASSERT_EQ(vNames, (std::vector<std::string>{"TEST0360.20O", "TEST0370.20O"}));
    for (const std::string& rsName : vNames) {
        SCOPED_TRACE(rsName);
        const std::vector<std::string> vLines = oHost.FileLines(rsName);
        ASSERT_FALSE(vLines.empty());
        EXPECT_EQ(vLines[0], writerfault::Line("     3.02           OBSERVATION DATA    G: GPS", "RINEX VERSION / TYPE"));
        EXPECT_TRUE(writerfault::WithLabel(vLines, "LEAP SECONDS").empty());
        const size_t uEnd = writerfault::EndOfHeader(vLines);
        ASSERT_LT(uEnd + 2, vLines.size());
        EXPECT_EQ(vLines[uEnd + 2], "G01  20000001.000   100000001.25000");
        const writerfault::ReadBack oRead(oHost.Path(rsName));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    }
}

TEST(WriterBaseSettings, OptionsAndOutputModeAreReplacedWhole)
{
    CTestWriter oWriter;
    oWriter.SetOptions(0x80 | 0x20);
    // The first call stored 0xA0. Merging would now give 0xB0, so reading back exactly 0x10 shows
    // that the earlier bits are dropped.
    oWriter.SetOptions(0x10);
    uint32_t uOptions = 0;
    oWriter.GetOptions(uOptions);
    EXPECT_EQ(uOptions, 0x10u);
    oWriter.SetOutputMode(3);
    // Going down from 3 to 1 matters: 1 is contained in the bits of 3, so a merge would leave 3 in
    // place.
    oWriter.SetOutputMode(1);
    EXPECT_EQ(oWriter.uOutputMode, 1u);
}

// One call of SetFilePeriod with the period and minutes that must be stored afterwards, which
// often differ from the arguments.
struct PeriodCase {
    uint32_t uPeriod;
    uint16_t uMinutes;
    uint32_t uExpectedPeriod;
    uint16_t uExpectedMinutes;
};

TEST(WriterBaseSettings, FilePeriodAndItsMinutes)
{
    // Periods 1 and 2 ignore the minutes given and store 1440 and 60. Period 3 takes them, with 15
    // in place of 0. A period outside 1 to 4 is replaced according to the minutes: {7, 20} becomes
    // period 3 with 20 minutes, while {7, 0} becomes period 2 with 60.
    const PeriodCase aCases[] = {
        {1, 5, 1, 1440}, {2, 5, 2, 60}, {3, 0, 3, 15}, {3, 20, 3, 20},
        {4, 5, 4, 77},   // keeps the previous minutes
        {7, 20, 3, 20},  {7, 0, 2, 60}, {0, 0, 2, 60},
    };
    for (const PeriodCase& roCase : aCases) {
        CTestWriter oWriter;
        // No rule in the table yields 77, so finding it afterwards proves that the call left the
        // minutes alone.
        oWriter.uPeriodMinutes = 77;
        oWriter.SetFilePeriod(roCase.uPeriod, roCase.uMinutes);
        EXPECT_EQ(oWriter.uFilePeriod, roCase.uExpectedPeriod) << roCase.uPeriod;
        EXPECT_EQ(oWriter.uPeriodMinutes, roCase.uExpectedMinutes) << roCase.uPeriod;
    }
}

TEST(WriterBaseSettings, StationIdAndFileNameInfo)
{
    CTestWriter oWriter;
    // The id is cut after four characters, but a shorter one is not padded and blanks at either
    // end stay, unlike those around an output directory.
    oWriter.SetStationId("ABCDEFG");
    EXPECT_EQ(oWriter.sStationId, "ABCD");
    oWriter.SetStationId("XY");
    EXPECT_EQ(oWriter.sStationId, "XY");
    oWriter.SetStationId(" ab ");
    EXPECT_EQ(oWriter.sStationId, " ab ");

    oWriter.SetFileNameInfo("site", "obs", 7);
    // The base name and the counter are overwritten by each call; the extension alone has a rule
    // for empty input.
    oWriter.SetFileNameInfo("other", "", 9);
    EXPECT_EQ(oWriter.sFileBaseName, "other");
    EXPECT_EQ(oWriter.sFileExtension, "obs");   // an empty extension keeps the stored one
    EXPECT_EQ(oWriter.uFileCounter, 9u);
}

TEST(WriterBaseSettings, OutputDirectoryIsTrimmedCreatedOrReported)
{
    const std::string sDir = ScratchDir("test_writerbase_tmp");
    CRecordingListener oListener;
    CTestWriter oWriter(eRNX_VERSION_304, &oListener);

    const std::string sNew = RnxJoinPath(sDir, "made");
    // The path is trimmed before it is stored and before the directory is made; otherwise the
    // blanks would become part of the name on disk.
    EXPECT_EQ(oWriter.SetOutputDirectory("  " + sNew + "  "), eRNX_S_OK);
    EXPECT_EQ(oWriter.sOutputDirectory, sNew);
    EXPECT_TRUE(RnxIsDirectory(sNew));
    EXPECT_EQ(oWriter.SetOutputDirectory(sNew), eRNX_S_OK);   // exists already
    EXPECT_EQ(oWriter.SetOutputDirectory(""), eRNX_S_OK);     // the current directory
    // Only blanks are trimmed; a tab belongs to the name.
    const std::string sTab = RnxJoinPath(sDir, "tab\t");
    EXPECT_EQ(oWriter.SetOutputDirectory(" " + sTab + " "), eRNX_S_OK);
    EXPECT_EQ(oWriter.sOutputDirectory, sTab);
    EXPECT_TRUE(RnxIsDirectory(sTab));
    EXPECT_TRUE(oListener.vErrors.empty());

    // A regular file in the way: not a directory, so creation fails and is reported.
    const std::string sFile = RnxJoinPath(sDir, "plain");
    // Opening for writing and closing at once leaves an empty regular file under the name that is
    // then offered as a directory.
    std::FILE* pFile = std::fopen(sFile.c_str(), "wb");
    ASSERT_NE(pFile, nullptr);
    std::fclose(pFile);
    // The return value stays eRNX_S_OK although no directory can be made. The failure shows only
    // at the listener, so a caller who checks the result alone will miss it.
    EXPECT_EQ(oWriter.SetOutputDirectory(sFile), eRNX_S_OK);
    const std::string sBelow = RnxJoinPath(sFile, "sub");
    EXPECT_EQ(oWriter.SetOutputDirectory(sBelow), eRNX_S_OK);
    // The list was still empty after the successful calls, so these two entries belong to the two
    // blocked paths, in the order of the calls.
    ASSERT_EQ(oListener.vErrors.size(), 2u);
    EXPECT_EQ(oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oListener.vErrors[0].second, sFile);
    EXPECT_EQ(oListener.vErrors[1].second, sBelow);
    // A path that could not be created is stored all the same, and sName takes it too.
    EXPECT_EQ(oWriter.sOutputDirectory, sBelow);
    EXPECT_EQ(oWriter.sName, sBelow);
}

// Pins the longest accepted directory path at 246 characters, counted over the whole joined path
// and not over its last part.
TEST(WriterBaseSettings, OutputDirectoryLengthLimit)
{
    const std::string sDir = ScratchDir("test_writerbase_tmp");
    CRecordingListener oListener;
    CTestWriter oWriter(eRNX_VERSION_304, &oListener);
    // The extra 1 stands for the separator added by the join. With a scratch path of 20 characters
    // uBase is 21, the name gets 246 - 21 = 225 letters, and 20 + 1 + 225 gives 246.
    const size_t uBase = sDir.size() + 1;
    // Keeps the unsigned subtractions below from wrapping round when the scratch path is long, and
    // leaves more than ten letters for the name.
    ASSERT_LT(uBase + 10, 246u);
    const std::string s246 = RnxJoinPath(sDir, std::string(246 - uBase, 'd'));
    const std::string s247 = RnxJoinPath(sDir, std::string(247 - uBase, 'e'));
    ASSERT_EQ(s246.size(), 246u);
    ASSERT_EQ(s247.size(), 247u);

    EXPECT_EQ(oWriter.SetOutputDirectory(s246), eRNX_S_OK);
    EXPECT_TRUE(RnxIsDirectory(s246));
    EXPECT_TRUE(oListener.vErrors.empty());

    // One character over the limit is handled like a failed creation: a report to the listener,
    // eRNX_S_OK as the result, and the path stored.
    EXPECT_EQ(oWriter.SetOutputDirectory(s247), eRNX_S_OK);
    EXPECT_FALSE(RnxIsDirectory(s247));   // not even tried
    ASSERT_EQ(oListener.vErrors.size(), 1u);
    EXPECT_EQ(oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oWriter.sOutputDirectory, s247);
}

// A bound is replaced only by a valid date. An unset one is accepted without effect, while an
// impossible one gives eRNX_W_DATA_INVALID and leaves the stored bound as it was.
TEST(WriterBaseWindow, SettingTheBounds)
{
    CTestWriter oWriter;
    const RNX_DATETIME oFirst = MakeEpoch(1, 2020, 3, 1, 0, 0, 0.0);
    EXPECT_EQ(oWriter.SetFirstEpoch(oFirst), eRNX_S_OK);
    EXPECT_EQ(oWriter.SetFirstEpoch(RNX_DATETIME()), eRNX_S_OK);   // empty: nothing changes
    EXPECT_EQ(oWriter.oFirstEpoch.uMonth, 3u);
    EXPECT_EQ(oWriter.SetFirstEpoch(MakeEpoch(1, 2020, 13, 1, 0, 0, 0.0)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oWriter.SetLastEpoch(MakeEpoch(0, 2020, 3, 2, 0, 0, 0.0)), eRNX_W_DATA_INVALID);   // no time system
    EXPECT_EQ(oWriter.oFirstEpoch.uMonth, 3u);
    EXPECT_TRUE(oWriter.oLastEpoch.IsUnset());

    // A refused first bound does not keep a valid last bound out.
    EXPECT_EQ(oWriter.SetEpochRange(MakeEpoch(1, 2020, 2, 30, 0, 0, 0.0), MakeEpoch(1, 2020, 3, 5, 0, 0, 0.0)),
              eRNX_W_DATA_INVALID);
    // 2020 is a leap year, but 30 February still does not exist. The first bound therefore keeps
    // the March date from the start of the test, while the last bound is taken from the same call.
    EXPECT_EQ(oWriter.oFirstEpoch.uMonth, 3u);
    EXPECT_EQ(oWriter.oLastEpoch.uDay, 5u);
    EXPECT_EQ(oWriter.SetEpochRange(RNX_DATETIME(), RNX_DATETIME()), eRNX_S_OK);
}

TEST(WriterBaseWindow, InsideAndOutside)
{
    CTestWriter oWriter;
    EXPECT_TRUE(oWriter.IsEpochInWindow(MakeEpoch(1, 2020, 1, 1, 0, 0, 1.0)));   // open window
    // An unset epoch is outside even when no bounds are set, so the check for it cannot be skipped
    // for an open window.
    EXPECT_FALSE(oWriter.IsEpochInWindow(RNX_DATETIME()));
    ASSERT_EQ(oWriter.SetEpochRange(MakeEpoch(1, 2020, 3, 1, 12, 0, 30.0), MakeEpoch(1, 2020, 3, 2, 12, 0, 30.0)),
              eRNX_S_OK);
    // Both bounds belong to the window, and seconds are compared with their fraction: 29.9 is too
    // early and 30.1 too late. The row of 29 February has a larger day, hour, minute and second
    // than the first bound, yet lies before it, so the month must decide before the smaller
    // fields.
    struct {
        RNX_DATETIME oEpoch;
        bool bInside;
    } aCases[] = {
        {MakeEpoch(1, 2020, 3, 1, 12, 0, 30.0), true},    // equal to the first bound
        {MakeEpoch(7, 2020, 3, 1, 12, 0, 30.0), true},    // time systems are not compared
        {MakeEpoch(1, 2020, 3, 1, 12, 0, 29.9), false},
        {MakeEpoch(1, 2020, 2, 29, 23, 59, 59.0), false},
        {MakeEpoch(1, 2020, 3, 2, 12, 0, 30.0), true},    // equal to the last bound
        {MakeEpoch(1, 2020, 3, 2, 12, 0, 30.1), false},
        {RNX_DATETIME(), false},
    };
    for (const auto& roCase : aCases)
        EXPECT_EQ(oWriter.IsEpochInWindow(roCase.oEpoch), roCase.bInside)
            << int(roCase.oEpoch.uDay) << " " << roCase.oEpoch.dSeconds;
}

// The epoch last written, the one about to be written, and whether a new file has to begin between
// them under the given period.
struct NewPeriodCase {
    uint32_t uPeriod;
    uint16_t uMinutes;
    RNX_DATETIME oLast;
    RNX_DATETIME oNew;
    bool bNew;
};

// Period 4 never cuts in this table: its row runs from January 2020 to July 2021 without a new
// file, so the month rule noted in the table holds for periods 1 to 3. The year counts as well, as
// the row from 31 January 2020 to the same day of 2021 shows.
TEST(WriterBasePeriods, NewPeriodArithmetic)
{
    // The 25-minute rows fit day * 1440 + hour * 60 + minute, divided by 25, with the day number
    // used as it stands. The 3rd at 23:50 gives 5750 and the 4th at 00:05 gives 5765, both period
    // 230. The 4th at 23:50 gives 7190, period 287, and the 5th at 00:05 gives 7205, period 288.
    // Taking 1 off the day first would reverse both expectations.
    const NewPeriodCase aCases[] = {
        // 25-minute periods count from the start of the month and run across midnight.
        {3, 25, MakeEpoch(1, 2020, 1, 3, 23, 50, 0.0), MakeEpoch(1, 2020, 1, 4, 0, 5, 0.0), false},
        {3, 25, MakeEpoch(1, 2020, 1, 4, 23, 50, 0.0), MakeEpoch(1, 2020, 1, 5, 0, 5, 0.0), true},
        {3, 15, MakeEpoch(1, 2020, 1, 4, 10, 44, 59.0), MakeEpoch(1, 2020, 1, 4, 10, 45, 0.0), true},
        {3, 15, MakeEpoch(1, 2020, 1, 4, 10, 45, 0.0), MakeEpoch(1, 2020, 1, 4, 10, 59, 59.0), false},
        // A month change always cuts, whatever the period.
        {3, 1440, MakeEpoch(1, 2020, 1, 31, 23, 59, 0.0), MakeEpoch(1, 2020, 2, 1, 0, 0, 0.0), true},
        {1, 1440, MakeEpoch(1, 2020, 1, 31, 12, 0, 0.0), MakeEpoch(1, 2020, 2, 1, 12, 0, 0.0), true},
        {1, 1440, MakeEpoch(1, 2020, 1, 31, 12, 0, 0.0), MakeEpoch(1, 2021, 1, 31, 12, 0, 0.0), true},
        {1, 1440, MakeEpoch(1, 2020, 1, 5, 0, 0, 0.0), MakeEpoch(1, 2020, 1, 5, 23, 59, 59.0), false},
        {1, 1440, MakeEpoch(1, 2020, 1, 5, 23, 59, 59.0), MakeEpoch(1, 2020, 1, 6, 0, 0, 0.0), true},
        {2, 60, MakeEpoch(1, 2020, 1, 5, 10, 0, 0.0), MakeEpoch(1, 2020, 1, 5, 10, 59, 59.0), false},
        {2, 60, MakeEpoch(1, 2020, 1, 5, 10, 59, 59.0), MakeEpoch(1, 2020, 1, 5, 11, 0, 0.0), true},
        {2, 60, MakeEpoch(1, 2020, 1, 5, 10, 0, 0.0), MakeEpoch(1, 2020, 1, 6, 10, 0, 0.0), true},
        {4, 60, MakeEpoch(1, 2020, 1, 5, 10, 0, 0.0), MakeEpoch(1, 2021, 7, 6, 10, 0, 0.0), false},
    };
    for (const NewPeriodCase& roCase : aCases) {
        CTestWriter oWriter;
        oWriter.SetFilePeriod(roCase.uPeriod, roCase.uMinutes);
        // IsNewFilePeriod looks for this label in the set, so inserting it by hand stands in for a
        // header that has been written.
        oWriter.setLabelsPresent.insert(eLABEL_END_OF_HEADER);
        EXPECT_EQ(oWriter.IsNewFilePeriod(roCase.oNew, roCase.oLast), roCase.bNew)
            << roCase.uPeriod << " " << int(roCase.oLast.uDay) << " -> " << int(roCase.oNew.uDay);
        // Before the header nothing is ever a new period.
        oWriter.setLabelsPresent.erase(eLABEL_END_OF_HEADER);
        EXPECT_FALSE(oWriter.IsNewFilePeriod(roCase.oNew, roCase.oLast));
    }
}

RNX_SATOBS Satellite(uint32_t uSystem, uint8_t uNumber, const std::vector<RNX_OBSCODE>& rvCodes)
{
    RNX_SATOBS oSat;
    oSat.uSystem = uSystem;
    oSat.uSatellite = uNumber;
    for (const RNX_OBSCODE& roCode : rvCodes) {
        RNX_OBSVALUE oValue;
        oValue.oCode = roCode;
        oValue.dValue = 1.0;
        oSat.vValues.push_back(oValue);
    }
    return oSat;
}

// Each code differs from a neighbour in one part: kC1C and kL1C in the type, kL1C and kL1W in the
// attribute, kL1W and kL2W in the band. A key that matches on too few or too many parts is thereby
// noticed.
const RNX_OBSCODE kC1C = MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C);
const RNX_OBSCODE kL1C = MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C);
const RNX_OBSCODE kL1W = MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_W);
const RNX_OBSCODE kL2W = MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_2, eRNX_ATTR_W);

TEST(WriterBaseExclusions, SystemZeroKeyActsOnTheHeaderTypesOnly)
{
    CTestWriter oWriter;
    // A zero in a key matches anything in that place. With the attribute left at 0 this key takes
    // L1C and L1W, but not C1C, which has another type, nor L2W, which has another band.
    oWriter.setExclusions.insert(MakeKey(0, 0, MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, 0)));
    // The key went straight into the set, so the flag has to be raised by hand.
    // RemoveExcludedObsTypes lowers it again, as checked below.
    oWriter.bExclusionsChanged = true;

    std::vector<RNX_SYSOBSTYPES> vTypes(3);
    vTypes[0].uSystem = 1;
    vTypes[0].vCodes = {kC1C, kL1C, kL1W, kL2W};
    vTypes[1].uSystem = 2;
    vTypes[1].vCodes = {kL1C};   // left empty: removed
    vTypes[2].uSystem = 3;
    vTypes[2].vCodes = {kC1C};
    oWriter.RemoveExcludedObsTypes(vTypes);
    ASSERT_EQ(vTypes.size(), 2u);
    EXPECT_EQ(vTypes[0].uSystem, 1u);
    ASSERT_EQ(vTypes[0].vCodes.size(), 2u);
    EXPECT_EQ(vTypes[0].vCodes[0], kC1C);
    EXPECT_EQ(vTypes[0].vCodes[1], kL2W);
    EXPECT_EQ(vTypes[1].uSystem, 3u);
    EXPECT_FALSE(oWriter.bExclusionsChanged);

    RNX_OBSEPOCH oEpoch;
    oEpoch.vSatellites = {Satellite(1, 3, {kC1C, kL1C})};
    std::set<RNX_OBSKEY> setSeen;
    uint8_t uNew = 0;
    oWriter.FilterEpoch(oEpoch, setSeen, uNew);
    ASSERT_EQ(oEpoch.vSatellites.size(), 1u);
    // If the key without a system were applied here too, L1C would be gone and a single value
    // left.
    EXPECT_EQ(oEpoch.vSatellites[0].vValues.size(), 2u);
}

TEST(WriterBaseExclusions, SatelliteKeyActsOnTheEpochsOnly)
{
    CTestWriter oWriter;
    // Three reaches of a key: a whole satellite, one band on every satellite of a system, and a
    // single signal of a single satellite.
    oWriter.setExclusions.insert(MakeKey(1, 5));
    oWriter.setExclusions.insert(MakeKey(3, 0, MakeCode(0, eRNX_BAND_1, 0)));
    oWriter.setExclusions.insert(MakeKey(2, 7, kL1C));
    oWriter.bExclusionsChanged = true;

    std::vector<RNX_SYSOBSTYPES> vTypes(1);
    vTypes[0].uSystem = 1;
    vTypes[0].vCodes = {kC1C, kL1C};
    // The only key for system 1 names satellite 5. The header list serves the whole system, so
    // dropping codes there would also hit satellites that are still written.
    oWriter.RemoveExcludedObsTypes(vTypes);
    ASSERT_EQ(vTypes.size(), 1u);
    EXPECT_EQ(vTypes[0].vCodes.size(), 2u);

    RNX_OBSEPOCH oEpoch;
    oEpoch.vSatellites = {Satellite(1, 4, {kC1C}), Satellite(1, 5, {kC1C, kL1C}), Satellite(3, 11, {kC1C, kL1C}),
                          Satellite(3, 12, {kL2W, kL1C}), Satellite(2, 7, {kC1C, kL1C}), Satellite(2, 8, {kL1C})};
    std::set<RNX_OBSKEY> setSeen;
    uint8_t uNew = 0;
    // Six satellites become four. 1/5 goes as a whole and 3/11 goes because no value is left; 3/12
    // keeps L2W and 2/7 keeps C1C. 1/4 and 2/8 match no key, and the order of the remaining ones
    // does not change.
    oWriter.FilterEpoch(oEpoch, setSeen, uNew);
    ASSERT_EQ(oEpoch.vSatellites.size(), 4u);
    EXPECT_EQ(oEpoch.vSatellites[0].uSatellite, 4u);
    EXPECT_EQ(oEpoch.vSatellites[1].uSatellite, 12u);   // E11 lost all its band-1 values
    ASSERT_EQ(oEpoch.vSatellites[1].vValues.size(), 1u);
    EXPECT_EQ(oEpoch.vSatellites[1].vValues[0].oCode, kL2W);
    EXPECT_EQ(oEpoch.vSatellites[2].uSatellite, 7u);
    ASSERT_EQ(oEpoch.vSatellites[2].vValues.size(), 1u);
    EXPECT_EQ(oEpoch.vSatellites[2].vValues[0].oCode, kC1C);
    EXPECT_EQ(oEpoch.vSatellites[3].uSatellite, 8u);

    EXPECT_TRUE(oWriter.IsSatelliteExcluded(1, 5));
    EXPECT_FALSE(oWriter.IsSatelliteExcluded(1, 4));
    EXPECT_FALSE(oWriter.IsSatelliteExcluded(2, 7));   // only a signal of it is excluded
    // Satellite 0 without a code covers the whole system, so number 33 is excluded without having
    // a key of its own.
    oWriter.setExclusions.insert(MakeKey(4, 0));
    EXPECT_TRUE(oWriter.IsSatelliteExcluded(4, 33));
}

TEST(WriterBaseExclusions, CodesSeenAndTheirSystems)
{
    CTestWriter oWriter;
    RNX_OBSEPOCH oEpoch;
    oEpoch.vSatellites = {Satellite(1, 4, {kC1C, kL1C}), Satellite(2, 1, {kC1C})};
    std::set<RNX_OBSKEY> setSeen;
    uint8_t uNew = 0;
    oWriter.FilterEpoch(oEpoch, setSeen, uNew);   // no exclusions, no collecting: nothing
    EXPECT_TRUE(setSeen.empty());

    oWriter.SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
    oWriter.FilterEpoch(oEpoch, setSeen, uNew);
    // Satellites are not told apart: the keys are stored with satellite 0. The epoch gives C1C and
    // L1C for system 1 and C1C for system 2, hence three.
    EXPECT_EQ(setSeen.size(), 3u);
    // Each system that brought a code not seen before sets the bit of its own number: 2 | 4 = 6.
    EXPECT_EQ(uNew, (1u << 1) | (1u << 2));
    EXPECT_EQ(setSeen.count(MakeKey(1, 0, kL1C)), 1u);
    // Cleared by the caller so that the second pass shows only its own additions. The same epoch
    // brings no new code, and no bit is set.
    uNew = 0;
    oWriter.FilterEpoch(oEpoch, setSeen, uNew);
    EXPECT_EQ(uNew, 0u);
}

TEST(WriterBasePgm, DefaultsFromTheModuleAndTheClock)
{
    RNX_SYSTEMTIME oUtc{2021, 3, 0, 4, 5, 6, 7, 250};
    // The two clocks differ in hour (5 and 7) and milliseconds (250 and 500), so the result tells
    // which one was read. 7 s and 250 ms become 7.25 seconds.
    RNX_SYSTEMTIME oLocal{2021, 3, 0, 4, 7, 6, 7, 500};
    RnxSetFixedClock(&oUtc, &oLocal);
    CTestWriter oWriter;
    RNX_PGMRUNBYDATE oGiven;
    RNX_PGMRUNBYDATE oResult;
    // Only the time system is given and the date itself stays empty, which asks for the current
    // UTC time. With time system 0, further down, the local clock is used and the result is marked
    // eRNX_TIME_LCL.
    oGiven.oDate.uTimeSystem = eRNX_TIME_UTC;
    ASSERT_EQ(oWriter.FillPgmRunByDate(oGiven, oResult), eRNX_S_OK);
    EXPECT_EQ(oResult.sProgram, std::string("KvoRinex v") + KVORINEX_PROJECT_VERSION);
    EXPECT_EQ(oResult.sRunBy, "");
    EXPECT_EQ(oResult.oDate.uTimeSystem, eRNX_TIME_UTC);
    EXPECT_EQ(oResult.oDate.uHour, 5u);
    EXPECT_DOUBLE_EQ(oResult.oDate.dSeconds, 7.25);

    oGiven.oDate.uTimeSystem = 0;
    oGiven.sProgram = "HOST";
    oGiven.sRunBy = "ME";
    ASSERT_EQ(oWriter.FillPgmRunByDate(oGiven, oResult), eRNX_S_OK);
    EXPECT_EQ(oResult.sProgram, "HOST");
    EXPECT_EQ(oResult.sRunBy, "ME");
    EXPECT_EQ(oResult.oDate.uTimeSystem, eRNX_TIME_LCL);
    EXPECT_EQ(oResult.oDate.uHour, 7u);
    EXPECT_DOUBLE_EQ(oResult.oDate.dSeconds, 7.5);

    // A complete date is passed through with its own time system, and the clock plays no part.
    oGiven.oDate = MakeEpoch(1, 2019, 1, 2, 3, 4, 5.0);
    ASSERT_EQ(oWriter.FillPgmRunByDate(oGiven, oResult), eRNX_S_OK);
    EXPECT_EQ(oResult.oDate.uYear, 2019u);
    EXPECT_EQ(oResult.oDate.uTimeSystem, 1u);
    // The fixed clock is not tied to a writer and would otherwise stay in force for later tests in
    // the same process.
    RnxSetFixedClock(nullptr, nullptr);
}

TEST(WriterBaseFiles, CreateWithOwnBufferAndClose)
{
    const std::string sPath = RnxJoinPath(ScratchDir("test_writerbase_tmp"), "a.20O");
    CRecordingListener oListener;
    CTestWriter oWriter(eRNX_VERSION_304, &oListener);
    ASSERT_TRUE(oWriter.Open(sPath, 4096));
    EXPECT_NE(oWriter.pStreamBuffer, nullptr);
    EXPECT_EQ(oWriter.sName, sPath);
    EXPECT_EQ(oWriter.oErrorInfo.sFileName, sPath);
    EXPECT_TRUE(oWriter.WriteText(&oWriter.oLineWriter, "line 1\r\nline 2\r\n"));
    // Two line ends were written, so the count is 2; it follows the text and not the number of
    // calls.
    EXPECT_EQ(oWriter.oErrorInfo.uLineNumber, 2u);
    // The file is read while still open, so the buffered text has to be pushed out first.
    EXPECT_EQ(oWriter.Flush(&oWriter.oLineWriter), eRNX_S_OK);
    EXPECT_EQ(ReadFile(sPath), "line 1\r\nline 2\r\n");
    EXPECT_EQ(oWriter.Close(), eRNX_S_OK);
    EXPECT_EQ(oWriter.pStreamBuffer, nullptr);
    EXPECT_EQ(oWriter.Flush(&oWriter.oLineWriter), eRNX_S_OK);   // no file: nothing to do
    EXPECT_TRUE(oListener.vErrors.empty());
}

// A writer avoids names under which it has itself written data. The number goes before the
// extension, or to the end of a name without one, and rises until a name is free.
TEST(WriterBaseFiles, ARecurringNameNeverTruncatesAnEarlierFile)
{
    const std::string sDir = ScratchDir("test_writerbase_tmp");
    const std::string sPath = RnxJoinPath(sDir, "ABCD0360.20O");
    const std::string sBare = RnxJoinPath(sDir, "site");
    CTestWriter oWriter;
    ASSERT_TRUE(oWriter.Open(sPath));
    oWriter.WriteText(&oWriter.oLineWriter, "first\r\n");
    // Opened again without a Close in between; the text of the first file must still arrive
    // complete, as the reads at the end confirm.
    ASSERT_TRUE(oWriter.Open(sPath));   // the same period comes back
    EXPECT_EQ(oWriter.sName, RnxJoinPath(sDir, "ABCD0360_1.20O"));
    EXPECT_EQ(oWriter.sCurrentFileName, "ABCD0360_1.20O");
    oWriter.WriteText(&oWriter.oLineWriter, "second\r\n");
    ASSERT_TRUE(oWriter.Open(sPath));
    EXPECT_EQ(oWriter.sName, RnxJoinPath(sDir, "ABCD0360_2.20O"));
    ASSERT_TRUE(oWriter.Open(sBare));   // a name without extension
    ASSERT_TRUE(oWriter.Open(sBare));   // still empty: nothing to keep, the same file is begun again
    EXPECT_EQ(oWriter.sName, sBare);
    oWriter.WriteText(&oWriter.oLineWriter, "bare\r\n");
    ASSERT_TRUE(oWriter.Open(sBare));
    EXPECT_EQ(oWriter.sName, sBare + "_1");
    oWriter.Close();
    EXPECT_EQ(ReadFile(sPath), "first\r\n");
    EXPECT_EQ(ReadFile(RnxJoinPath(sDir, "ABCD0360_1.20O")), "second\r\n");
    EXPECT_EQ(ReadFile(sBare), "bare\r\n");

    // Another writer has its own run: it may replace the file.
    CTestWriter oOther;
    // The file exists and has content, yet the name is used unchanged. What counts is what this
    // writer wrote, not what lies on disk.
    ASSERT_TRUE(oOther.Open(sPath));
    EXPECT_EQ(oOther.sName, sPath);
}

TEST(WriterBaseFiles, FailedOpenIsReported)
{
    const std::string sDir = ScratchDir("test_writerbase_tmp");
    const std::string sFile = RnxJoinPath(sDir, "plain");
    std::FILE* pPlain = std::fopen(sFile.c_str(), "wb");
    ASSERT_NE(pPlain, nullptr);
    std::fclose(pPlain);
    // A regular file used as a directory stops even root.
    const std::string sPath = RnxJoinPath(sFile, "x.20O");
    CRecordingListener oListener;
    CTestWriter oWriter(eRNX_VERSION_304, &oListener);
    // A non-null start value that is never used as a file. It shows that CreateOutputFile itself
    // sets the pointer to null on failure, and since the result is eRNX_S_OK, the pointer is what
    // a caller has to check.
    FILE* pFile = reinterpret_cast<FILE*>(&oListener);
    EXPECT_EQ(oWriter.CreateOutputFile(sPath, pFile), eRNX_S_OK);
    EXPECT_EQ(pFile, nullptr);
    ASSERT_EQ(oListener.vErrors.size(), 1u);
    EXPECT_EQ(oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oListener.vErrors[0].second, sPath);
    EXPECT_EQ(oWriter.sName, sPath);
}

TEST(WriterBaseFiles, AFullDeviceGivesOneWriteErrorPerFile)
{
    // On Linux this device can be opened, but writes to it fail as if the disk were full. Where it
    // does not exist the test is skipped.
    std::FILE* pProbe = std::fopen("/dev/full", "wb");
    if (pProbe == nullptr)
        GTEST_SKIP() << "no /dev/full";
    std::fclose(pProbe);
    CRecordingListener oListener;
    CTestWriter oWriter(eRNX_VERSION_304, &oListener);
    ASSERT_TRUE(oWriter.Open("/dev/full"));
    oWriter.Store(eLABEL_COMMENT, "buffered first");
    EXPECT_EQ(oWriter.Header(), eRNX_S_OK);   // still in the stream buffer
    // The flush is the first moment at which the bytes reach the device, so the error appears here
    // and not in Header. Data and Close then fail as well, but add no second report for the same
    // file.
    EXPECT_EQ(oWriter.Flush(&oWriter.oLineWriter), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_FALSE(oWriter.Data("after the failure\r\n"));
    EXPECT_EQ(oWriter.Close(), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_EQ(oListener.vErrors.size(), 1u);
    EXPECT_EQ(oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oListener.vErrors[0].second, "/dev/full");

    // The next file is reported again; a device is no file that a new open could truncate, so
    // its name is used as given.
    ASSERT_TRUE(oWriter.Open("/dev/full"));
    EXPECT_EQ(oWriter.sName, "/dev/full");
    // setvbuf has to come before any other operation on the stream. Without a buffer the write
    // fails inside Header itself, and the total of two reports is one for each opening.
    ASSERT_EQ(setvbuf(oWriter.pFile, nullptr, _IONBF, 0), 0);
    EXPECT_EQ(oWriter.Header(), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oListener.vErrors.size(), 2u);
}

TEST(WriterBaseCopy, CloneCopiesTheSettingsAndReportsThroughItsOwnHandler)
{
    CRecordingListener oFirst;
    CRecordingListener oSecond;
    CTestWriter oTemplate(eRNX_VERSION_303, &oFirst);
    oTemplate.SetStationId("ABCD");
    oTemplate.SetFilePeriod(3, 20);
    oTemplate.setExclusions.insert(MakeKey(1, 5));
    oTemplate.asStoredTexts[eLABEL_COMMENT] = "text";
    oTemplate.setLabelsPresent.insert(eLABEL_COMMENT);

    CErrorHandler oHandler;
    oHandler.pListener2 = &oSecond;
    // The copy takes over settings, stored texts and labels, but not the error route: that comes
    // from the handler passed in.
    CRnxWriterBase oClone(oTemplate, oHandler);
    EXPECT_EQ(oClone.uVersionCode, 10u);
    EXPECT_EQ(oClone.sStationId, "ABCD");
    EXPECT_EQ(oClone.uPeriodMinutes, 20u);
    EXPECT_EQ(oClone.setExclusions.size(), 1u);
    EXPECT_EQ(oClone.asStoredTexts[eLABEL_COMMENT], "text");
    EXPECT_EQ(oClone.setLabelsPresent.count(eLABEL_COMMENT), 1u);
    EXPECT_EQ(oClone.pReporter, &oHandler);
    // 300 characters exceed the limit for a directory path, which forces a report without touching
    // the disk. It must reach oSecond and leave the listener of the template empty.
    oClone.SetOutputDirectory(std::string(300, 'x'));
    EXPECT_TRUE(oFirst.vErrors.empty());
    EXPECT_EQ(oSecond.vErrors.size(), 1u);
}

} // namespace

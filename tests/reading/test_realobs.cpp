// Every real observation file read end to end through the public reader.

#include <gtest/gtest.h>

#include "real_data.h"

#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "obs_test_output.h"
#include "param_names.h"

namespace {

// Reads a set of real observation files through the reader interface and compares what the
// listener and output objects recorded with known facts. One table, Files(), names the files and
// the messages expected from them; it drives a parameterized test that reads a file twice, once
// with phase shifts applied for messages and counts, once without options for values against the
// raw text. A second group of tests picks single header and epoch items per file and shares its
// reads through the cache in ReadOnce. Tests skip themselves when the data folder is absent, so
// the folder check has to come before a file is touched.
const std::string kRealDir = KVORINEX_REAL_DATA_DIR;

// True for a folder as well as for a file, because stat only has to succeed; the fixtures use it
// on the data folder itself. A stat that fails for another cause, such as missing rights, also
// counts as absent.
bool Exists(const std::string& rsPath)
{
    struct stat oStat;
    return stat(rsPath.c_str(), &oStat) == 0;
}

std::string PathOf(const std::string& rsName) { return RealFilePath(rsName); }

// Reads the bytes as they are, without unpacking, so the path must lead to plain text. A file that
// cannot be opened gives an empty vector rather than an error.
std::vector<std::string> LinesOf(const std::string& rsPath)
{
    // Binary mode keeps line ends the same on each platform; the '\r' of a CR LF file is then
    // removed by hand below, so column checks on line length do not count it.
    std::ifstream oFile(rsPath, std::ios::binary);
    std::vector<std::string> vLines;
    std::string sLine;
    while (std::getline(oFile, sLine)) {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        vLines.push_back(sLine);
    }
    return vLines;
}

struct ReadRun {
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    eRNX_ERROR eResult = eRNX_S_OK;
};

// Does one complete read with a fresh reader, which is released before returning. The result code
// is only stored in roRun; judging it is left to the caller, as ReadsEndToEnd does.
void Read(const std::string& rsPath, uint32_t uOptions, ReadRun& roRun)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&roRun.oListener);
    // Listener, output, options and input are set before Convert, which does the reading and
    // reports into roRun.
    pReader->SetOutputObs(&roRun.oOutput);
    pReader->SetOptions(uOptions);
    pReader->SetInputFiles({rsPath});
    roRun.eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
}

struct Expected {
    std::string sName;
    // The messages the file really earns: {code, line, label}, each with its reason.
    std::vector<LineReport> vMessages;
    // Free text for people, not matched one to one with vMessages: the demo3 entry has 31 messages
    // but 8 reasons, the last of which covers 24 lines.
    std::vector<std::string> vReasons;
};

// Built on the first call and shared afterwards, so the parameterized test and the coverage test
// work from the same list.
const std::vector<Expected>& Files()
{
    static const std::vector<Expected> v = {
        {"obs-300-mixed-sptu0150.rnx",
         {{102, 24, 25}},
         {"every epoch line gives a receiver clock offset, the header has no RCV CLOCK OFFS APPL"}},
        {"obs-301-mixed-demo3-glab.rnx",
         {{101, 32, 28}, {101, 33, 28}, {101, 34, 28}, {101, 35, 29}, {101, 36, 29}, {103, 39, 31},
          {106, 40, 6},  {101, 42, 34}, {101, 43, 34}, {101, 44, 34}, {101, 45, 34}, {101, 46, 34},
          {101, 47, 34}, {101, 48, 34}, {101, 49, 34}, {101, 50, 34}, {101, 51, 34}, {101, 52, 34},
          {101, 53, 34}, {101, 54, 34}, {101, 55, 34}, {101, 56, 34}, {101, 57, 34}, {101, 58, 34},
          {101, 59, 34}, {101, 60, 34}, {101, 61, 34}, {101, 62, 34}, {101, 63, 34}, {101, 64, 34},
          {101, 65, 34}},
         {"SYS / SCALE FACTOR G lists S2D, D1C, D2P (not G types) and S1C twice",
          "SYS / SCALE FACTOR R lists S1C twice", "SYS / SCALE FACTOR S lists S1C twice",
          "SYS / PHASE SHIFTS G L1C announces 9 satellites and lists 10",
          "SYS / PHASE SHIFTS G L2P announces 9 satellites and lists 10",
          "GLONASS SLOT / FRQ # entries run together without their blanks ('-5R19')",
          "LEAP SECONDS gives day 64, not a day of the week",
          "PRN / # OF OBS: G declares 7 types but every G satellite has 12 counts, R and S 3 types and 4 counts; "
          "each first line and each orphaned continuation line is refused (24 lines)"}},
        {"obs-302-gps-NOA10630.rnx", {}, {}},
        {"obs-302-mixed-flrs0010.rnx", {}, {}},
        {"obs-302-mixed-nrmg0150.rnx",
         {{102, 109, 32}, {102, 109, 31}},
         {"3.02 file with GLONASS types and no GLONASS COD/PHS/BIS",
          "3.02 file with GLONASS types and no GLONASS SLOT / FRQ #"}},
        {"obs-302-mixed-VLNS0010.rnx",
         {{102, 23, 32}, {102, 23, 31}, {102, 23, 30}},
         {"3.02 file with GLONASS types and no GLONASS COD/PHS/BIS",
          "3.02 file with GLONASS types and no GLONASS SLOT / FRQ #", "3.02 file without SYS / PHASE SHIFT"}},
        {"obs-303-mixed-GEOP092I-android.rnx", {}, {}},
        {"obs-303-mixed-UCAL00CAN.rnx",
         {{101, 7, 8}},
         {"MARKER TYPE line with a blank field"}},
        {"obs-303-mixed-solo0150.rnx",
         {{102, 165, 31}, {102, 165, 25}},
         {"3.03 file with GLONASS types and no GLONASS SLOT / FRQ #",
          "every epoch line gives a receiver clock offset, the header has no RCV CLOCK OFFS APPL"}},
        {"obs-304-mixed-ACOR00ESP.rnx",
         {{102, 35, 30}},
         {"3.04 file without SYS / PHASE SHIFT"}},
        {"obs-304-mixed-SEPT078M-large.rnx", {}, {}},
        {"obs-304-mixed-z_tracking.rnx", {}, {}},
        {"obs-304-mixed-OB712480-large.rnx.gz", {}, {}},
    };
    return v;
}

// The satellites of the first data epoch (flag 0) as the text gives them: every non-zero C, L, D or S
// value of a full cell, with its indicators.
void CheckFirstEpochAgainstText(const std::vector<std::string>& rvLines, const CObsTestOutput& roOutput)
{
    // Event lines with another flag are passed over, as they are not what vEpochs.front() holds:
    // the GEOP092I file starts with a flag 2 line that lands in vEvents. The length test comes
    // first so that index 31 exists.
    size_t uAt = 0;
    while (uAt < rvLines.size() && !(rvLines[uAt].size() >= 32 && rvLines[uAt][0] == '>' && rvLines[uAt][31] == '0'))
        ++uAt;
    ASSERT_LT(uAt, rvLines.size());
    ASSERT_FALSE(roOutput.vEpochs.empty());
    const RNX_OBSEPOCH& roEpoch = roOutput.vEpochs.front();
    const std::string& rsEpoch = rvLines[uAt];
    // Fixed columns: year at 2 to 5, then three characters per field including the blank before
    // it. stoi skips leading blanks and reads base 10, so ' 01', '  1' and ' 08' give 1, 1 and 8.
    EXPECT_EQ(roEpoch.oEpoch.uYear, std::stoi(rsEpoch.substr(2, 4)));
    EXPECT_EQ(roEpoch.oEpoch.uMonth, std::stoi(rsEpoch.substr(6, 3)));
    EXPECT_EQ(roEpoch.oEpoch.uDay, std::stoi(rsEpoch.substr(9, 3)));
    EXPECT_EQ(roEpoch.oEpoch.uHour, std::stoi(rsEpoch.substr(12, 3)));
    EXPECT_EQ(roEpoch.oEpoch.uMinute, std::stoi(rsEpoch.substr(15, 3)));
    EXPECT_DOUBLE_EQ(roEpoch.oEpoch.dSeconds, std::strtod(rsEpoch.substr(18, 11).c_str(), nullptr));
    const int iCount = std::stoi(rsEpoch.substr(32, 3));
    // Has to stop here on a mismatch, because the loop indexes vSatellites by the count from the
    // text. The satellite lines are taken from directly below the epoch line, in the same order as
    // the reader's.
    ASSERT_EQ(roEpoch.vSatellites.size(), static_cast<size_t>(iCount));
    // Indexed by uSystem: 1 is 'G', 2 is 'R', up to 7 for 'S'; the blank fills index 0. The string
    // has 8 characters, hence the check that uSystem is below 8.
    const char* pLetters = " GRECJIS";
    for (int i = 0; i < iCount; ++i) {
        const std::string& rsSat = rvLines[uAt + 1 + i];
        const RNX_SATOBS& roSat = roEpoch.vSatellites[i];
        SCOPED_TRACE(rsSat.substr(0, 3));
        ASSERT_LT(roSat.uSystem, 8u);
        EXPECT_EQ(pLetters[roSat.uSystem], rsSat[0]);
        // The text has two digits for the number, so hundreds in uSatellite are dropped before
        // comparing: 120 would match '20', and 7 matches both '07' and ' 7'.
        EXPECT_EQ(roSat.uSatellite % 100, std::stoi(rsSat.substr(1, 2)));
        // Finds the type list of this satellite's system; its order gives the order of the cells
        // on the line.
        const std::vector<RNX_OBSCODE>* pvTypes = nullptr;
        for (const RNX_SYSOBSTYPES& roTypes : roOutput.vObsTypes)
            if (roTypes.uSystem == roSat.uSystem)
                pvTypes = &roTypes.vCodes;
        ASSERT_NE(pvTypes, nullptr);
        std::vector<RNX_OBSVALUE> vExpected;
        for (size_t k = 0; k < pvTypes->size(); ++k) {
            // A cell is 16 characters wide after the 3 character satellite id: 14 for the value,
            // then one each for LLI and SSI. Cell 0 starts at 3, cell 1 at 19, cell 2 at 35.
            const size_t uStart = 3 + 16 * k;
            // Trailing cells may be cut off, so a line that ends before the 14 value characters
            // are complete ends the list. The two indicators may be missing, which the lambda
            // below handles.
            if (rsSat.size() < uStart + 14)
                break;
            const std::string sCell = rsSat.substr(uStart, 14);
            const double dValue = std::strtod(sCell.c_str(), nullptr);
            const uint32_t uType = (*pvTypes)[k].uType;
            // A blank cell also parses to 0.0, so blank and zero values are both left out. The
            // range test relies on the C, L, D and S types lying between these two enum values.
            if (dValue == 0.0 || uType < eRNX_OBSTYPE_C || uType > eRNX_OBSTYPE_S)
                continue;
            RNX_OBSVALUE oValue;
            oValue.oCode = (*pvTypes)[k];
            oValue.dValue = dValue;
            // Digits 1 to 9 give their value; a blank, a '0', another character or a column past
            // the line end gives 0.
            auto indicator = [&](size_t uColumn) -> uint8_t {
                return uColumn < rsSat.size() && rsSat[uColumn] >= '1' && rsSat[uColumn] <= '9'
                           ? static_cast<uint8_t>(rsSat[uColumn] - '0')
                           : 0;
            };
            oValue.uLLI = indicator(uStart + 14);
            oValue.uSSI = indicator(uStart + 15);
            vExpected.push_back(oValue);
        }
        // Values are paired by position below, so equal sizes are required first. One value too
        // many or too few stops the check for this epoch.
        ASSERT_EQ(roSat.vValues.size(), vExpected.size());
        for (size_t k = 0; k < vExpected.size(); ++k) {
            EXPECT_TRUE(roSat.vValues[k].oCode == vExpected[k].oCode);
            // Exact equality on purpose, not a tolerance: both sides come from the same decimal
            // text, provided the run was read without corrections.
            EXPECT_EQ(roSat.vValues[k].dValue, vExpected[k].dValue) << "value " << k;
            EXPECT_EQ(roSat.vValues[k].uLLI, vExpected[k].uLLI);
            EXPECT_EQ(roSat.vValues[k].uSSI, vExpected[k].uSSI);
        }
    }
}

class RealObsFile : public ::testing::TestWithParam<Expected> {
protected:
    void SetUp() override
    {
        if (!Exists(kRealDir))
            GTEST_SKIP() << "real data folder absent: " << kRealDir;
    }
};

TEST_P(RealObsFile, ReadsEndToEnd)
{
    const Expected& roCase = GetParam();
    const std::string sPath = PathOf(roCase.sName);
    ASSERT_FALSE(sPath.empty());
    const std::vector<std::string> vLines = LinesOf(sPath);
    size_t uEpochLines = 0;
    for (const std::string& rsLine : vLines)
        if (!rsLine.empty() && rsLine[0] == '>')
            ++uEpochLines;

    ReadRun oRun;
    Read(sPath, eRNX_RO_APPLY_PHASE_SHIFTS, oRun);
    EXPECT_EQ(oRun.eResult, eRNX_S_OK);
    EXPECT_TRUE(oRun.oListener.vErrors.empty());
    EXPECT_EQ(oRun.oOutput.vEpochs.size() + oRun.oOutput.vEvents.size(), uEpochLines);
    EXPECT_EQ(oRun.oListener.LineReports(), roCase.vMessages);
    ASSERT_FALSE(oRun.oOutput.vStates.empty());
    EXPECT_EQ(oRun.oOutput.vStates.back(), 4u);

    // Values against the text, without corrections.
    ReadRun oPlain;
    Read(sPath, 0, oPlain);
    CheckFirstEpochAgainstText(vLines, oPlain.oOutput);
}

INSTANTIATE_TEST_SUITE_P(AllObsFiles, RealObsFile, ::testing::ValuesIn(Files()),
                         [](const ::testing::TestParamInfo<Expected>& roInfo) {
                             // gtest wants unique names made of letters, digits and underscores,
                             // so a file name with '-' and '.' cannot be used directly.
                             return TestNameOf(roInfo.param.sName);
                         });

// Every obs-* file of the folder is in the table above.
TEST(RealObsFiles, TableCoversTheFolder)
{
    if (!Exists(kRealDir))
        GTEST_SKIP() << "real data folder absent: " << kRealDir;
    // The folder's content is taken from the table in README.md, not from a directory listing, so
    // a new file counts once it has a row there.
    std::ifstream oReadme(kRealDir + "/README.md");
    std::set<std::string> setListed;
    for (const Expected& roCase : Files())
        setListed.insert(roCase.sName);
    std::string sLine;
    std::set<std::string> setInReadme;
    while (std::getline(oReadme, sLine)) {
        // The name starts at index 2 and runs to the next blank. In '| obs-302-gps-NOA10630.rnx |'
        // that blank is at 26, which gives 24 characters.
        if (sLine.rfind("| obs-", 0) == 0)
            setInReadme.insert(sLine.substr(2, sLine.find(' ', 2) - 2));
    }
    // Works in both directions: a name in just one of the two sets fails. A README that cannot be
    // opened leaves setInReadme empty and fails too.
    EXPECT_EQ(setInReadme, setListed);
}

// Reads a file on its first request and hands out the same run afterwards, so tests should treat
// it as read-only. std::map keeps references valid when more files are added, which LargeFiles
// needs while it holds two results.
ReadRun& ReadOnce(const std::string& rsName)
{
    static std::map<std::string, ReadRun> mRuns;
    auto it = mRuns.find(rsName);
    if (it == mRuns.end()) {
        // The entry is stored before reading, so the reader fills the run at its final address and
        // nothing is copied afterwards.
        it = mRuns.emplace(rsName, ReadRun()).first;
        Read(PathOf(rsName), eRNX_RO_APPLY_PHASE_SHIFTS, it->second);
    }
    return it->second;
}

class RealObsItems : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Exists(kRealDir))
            GTEST_SKIP() << "real data folder absent: " << kRealDir;
    }
};

TEST_F(RealObsItems, Sptu0150)
{
    const CObsTestOutput& o = ReadOnce("obs-300-mixed-sptu0150.rnx").oOutput;
    // '15-JAN-16 00:00:01' is read by the dd-MMM-yy hh:mm:ss layout.
    EXPECT_EQ(o.oProgram.oDate.uYear, 2016);
    EXPECT_EQ(o.oProgram.oDate.uMonth, 1);
    EXPECT_EQ(o.oProgram.oDate.uDay, 15);
    EXPECT_EQ(o.oProgram.oDate.dSeconds, 1.0);
    EXPECT_TRUE(o.vLastObs.empty());
    ASSERT_EQ(o.vIntervals.size(), 1u);
    for (const RNX_OBSEPOCH& e : o.vEpochs) {
        // Compares the masked bits with the full mask, so both must be set; a plain non-zero test
        // would pass with one of them.
        EXPECT_EQ(e.uBits & (eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_SSU_GIVEN),
                  uint32_t(eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_SSU_GIVEN));
        EXPECT_EQ(e.uSignalStrengthUnit, uint32_t(eRNX_SSU_DBHZ));
        EXPECT_EQ(e.dRcvClockOffset, 0.0);
    }
    // Epoch dates are not zero-padded ('2016  1 15').
    EXPECT_EQ(o.vEpochs.front().oEpoch.uMonth, 1);
    EXPECT_GE(o.vComments.size(), 1u);
}

TEST_F(RealObsItems, Demo3)
{
    // The file with the longest message list in Files(). These checks show that the refused lines
    // do not keep the other header items and both epochs from arriving.
    const CObsTestOutput& o = ReadOnce("obs-301-mixed-demo3-glab.rnx").oOutput;
    EXPECT_EQ(o.vDcbs.size(), 1u);
    EXPECT_EQ(o.vPcvs.size(), 1u);
    EXPECT_EQ(o.vPhaseShifts.size(), 4u);   // old spelling SYS / PHASE SHIFTS
    ASSERT_EQ(o.vClockApplied.size(), 1u);
    EXPECT_EQ(o.vClockApplied[0], 1);
    EXPECT_EQ(o.vAzimuths.size(), 1u);
    EXPECT_EQ(o.vPhaseCenters.size(), 1u);
    ASSERT_EQ(o.vNrOfSatellites.size(), 1u);
    EXPECT_EQ(o.vNrOfSatellites[0], 14);
    ASSERT_EQ(o.vEpochs.size(), 2u);
    EXPECT_DOUBLE_EQ(o.vEpochs[0].dRcvClockOffset, -0.123456789012);
    // The shifted second epoch line still reads 8 satellites.
    EXPECT_EQ(o.vEpochs[1].vSatellites.size(), 8u);
    // Satellite id 'G 7'.
    bool bFound = false;
    // Searches both epochs, since the test does not fix where the satellite with the blank in its
    // id appears.
    for (const RNX_OBSEPOCH& e : o.vEpochs)
        for (const RNX_SATOBS& s : e.vSatellites)
            bFound = bFound || (s.uSystem == eRNX_SYS_GPS && s.uSatellite == 7);
    EXPECT_TRUE(bFound);
}

TEST_F(RealObsItems, Noa10630)
{
    const CObsTestOutput& o = ReadOnce("obs-302-gps-NOA10630.rnx").oOutput;
    EXPECT_EQ(o.oVersionType.uSatSystem, uint32_t(eRNX_SYS_GPS));
    EXPECT_EQ(o.vPhaseShifts.size(), 4u);
    ASSERT_EQ(o.vClockApplied.size(), 1u);
    // A 0 that was reported differs from no report at all, which would leave the vector empty;
    // hence the size check before it.
    EXPECT_EQ(o.vClockApplied[0], 0);
    EXPECT_FALSE(o.vLeapCurrent.empty());
    EXPECT_EQ(o.vEpochs.front().oEpoch.dSeconds, 0.0);
}

TEST_F(RealObsItems, Flrs0010)
{
    const CObsTestOutput& o = ReadOnce("obs-302-mixed-flrs0010.rnx").oOutput;
    EXPECT_EQ(o.vEpochs.size(), 69u);
    EXPECT_GE(o.vComments.size(), 15u);
    // vLog holds callback names in call order, so fixed indexes pin down the order at the start of
    // the file.
    EXPECT_EQ(o.vLog[1], "OnState1");
    EXPECT_EQ(o.vLog[3], "OnComment");   // comments before PGM
    EXPECT_EQ(o.vBiases.size(), 1u);
    EXPECT_EQ(o.vPhaseShifts.size(), 4u);
    EXPECT_FALSE(o.vSlots.empty());
}

TEST_F(RealObsItems, Nrmg0150)
{
    const CObsTestOutput& o = ReadOnce("obs-302-mixed-nrmg0150.rnx").oOutput;
    EXPECT_EQ(o.vObsTypes.size(), 6u);
    EXPECT_EQ(o.vNrOfSatellites.size(), 1u);
    EXPECT_FALSE(o.vObsCounts.empty());
    EXPECT_EQ(o.vLeapCurrent.size(), 1u);
    EXPECT_TRUE(o.vLeapSeconds.empty());   // one field only
}

TEST_F(RealObsItems, Vlns0010)
{
    const CObsTestOutput& o = ReadOnce("obs-302-mixed-VLNS0010.rnx").oOutput;
    ASSERT_EQ(o.vFirstObs.size(), 1u);
    EXPECT_EQ(o.vFirstObs[0].uYear, 2022);
    for (const RNX_OBSEPOCH& e : o.vEpochs)
        EXPECT_NE(e.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN, 0u);
    // Unpadded hour and minute ('01  0  0').
    EXPECT_EQ(o.vEpochs.front().oEpoch.uDay, 1);
    EXPECT_EQ(o.vEpochs.front().oEpoch.uHour, 0);
    EXPECT_EQ(o.vEpochs.back().oEpoch.dSeconds, 0.0);
}

TEST_F(RealObsItems, Solo0150)
{
    const CObsTestOutput& o = ReadOnce("obs-303-mixed-solo0150.rnx").oOutput;
    EXPECT_EQ(o.vPhaseShifts.size(), 4u);   // system-only lines
    EXPECT_EQ(o.vBiases.size(), 1u);
    EXPECT_EQ(o.vFirstObs.size(), 1u);
    EXPECT_EQ(o.vLastObs.size(), 1u);
    EXPECT_EQ(o.vIntervals.size(), 1u);
    // Checks that an offset was given, not its value.
    for (const RNX_OBSEPOCH& e : o.vEpochs)
        EXPECT_NE(e.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN, 0u);
}

TEST_F(RealObsItems, Ucal00can)
{
    const CObsTestOutput& o = ReadOnce("obs-303-mixed-UCAL00CAN.rnx").oOutput;
    EXPECT_EQ(o.vPhaseShifts.size(), 23u);
    // GLONASS COD/PHS/BIS with blank data columns, GLONASS SLOT / FRQ # with a count of 0.
    ASSERT_EQ(o.vBiases.size(), 1u);
    // Blank columns must come out as NaN, unlike a real zero such as dC1C in Geop092iAndroid. NaN
    // is unequal to itself, so isnan is needed instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(o.vBiases[0].dC1C) && std::isnan(o.vBiases[0].dC2P));
    // The log shows that the line was reported once even though it carried no slots; the empty
    // vSlots alone could also mean that the line was missing.
    EXPECT_EQ(std::count(o.vLog.begin(), o.vLog.end(), "OnGlonassSlotFrq"), 1);
    EXPECT_TRUE(o.vSlots.empty());
    EXPECT_TRUE(o.vLastObs.empty());
}

TEST_F(RealObsItems, Geop092iAndroid)
{
    const CObsTestOutput& o = ReadOnce("obs-303-mixed-GEOP092I-android.rnx").oOutput;
    // The first epoch line has flag 2 (start of moving antenna) and no records.
    ASSERT_EQ(o.vEvents.size(), 1u);
    EXPECT_EQ(o.vEvents[0].uFlag, uint32_t(eRNX_EPOCHFLAG_MOVING_ANTENNA));
    EXPECT_EQ(o.vEpochs.size(), 599u);
    EXPECT_EQ(o.vSlots.size(), 24u);
    ASSERT_EQ(o.vBiases.size(), 1u);
    EXPECT_EQ(o.vBiases[0].dC1C, 0.0);
    EXPECT_EQ(o.vPhaseShifts.size(), 9u);
    EXPECT_DOUBLE_EQ(o.vEpochs.front().oEpoch.dSeconds, 16.4427602);
}

TEST_F(RealObsItems, Acor00esp)
{
    const CObsTestOutput& o = ReadOnce("obs-304-mixed-ACOR00ESP.rnx").oOutput;
    EXPECT_EQ(o.vSlots.size(), 22u);
    ASSERT_EQ(o.vBiases.size(), 1u);
    EXPECT_DOUBLE_EQ(o.vBiases[0].dC1C, -71.940);
    // Agrees with the table, where this file earns a message for having no SYS / PHASE SHIFT.
    EXPECT_TRUE(o.vPhaseShifts.empty());
    EXPECT_EQ(o.vEpochs.size(), 25u);
}

TEST_F(RealObsItems, ZTracking)
{
    // The reader opens the file itself and sees its CR LF ends; the stripping in LinesOf plays no
    // part in these counts.
    const CObsTestOutput& o = ReadOnce("obs-304-mixed-z_tracking.rnx").oOutput;   // CR LF
    EXPECT_EQ(o.vObsTypes.size(), 6u);
    EXPECT_EQ(o.vPhaseShifts.size(), 17u);
    EXPECT_EQ(o.vNrOfSatellites.size(), 1u);
    ASSERT_EQ(o.vEpochs.size(), 2u);
    EXPECT_EQ(o.vEpochs[0].vSatellites.size(), 45u);
    EXPECT_EQ(o.vEpochs[1].vSatellites.size(), 45u);
}

TEST_F(RealObsItems, LargeFiles)
{
    const CObsTestOutput& a = ReadOnce("obs-304-mixed-SEPT078M-large.rnx").oOutput;
    EXPECT_EQ(a.vEpochs.size(), 900u);
    EXPECT_EQ(a.vPhaseShifts.size(), 11u);
    EXPECT_EQ(a.sRecNumber, "");
    // Fetched while a is still in use; adding this entry to the cache does not move the first one.
    const CObsTestOutput& b = ReadOnce("obs-304-mixed-OB712480-large.rnx.gz").oOutput;
    EXPECT_EQ(b.vEpochs.size(), 2880u);
    EXPECT_EQ(b.vPhaseShifts.size(), 17u);
    EXPECT_TRUE(b.vIntervals.empty());
}

// One run over many files of different sizes hands each file's items and reports exactly as a run
// over that file alone: nothing of one file is seen in the next.
TEST_F(RealObsItems, ManyFilesInOneRunReadAsEachAlone)
{
    const std::vector<std::string> vNames = {"obs-304-mixed-SEPT078M-large.rnx", "obs-302-gps-NOA10630.rnx",
                                             "obs-302-mixed-flrs0010.rnx", "obs-304-mixed-z_tracking.rnx",
                                             "obs-302-gps-NOA10630.rnx"};
    std::vector<std::string> vPaths;
    std::vector<std::string> vLog;
    std::vector<LineReport> vMessages;
    uint64_t uValues = 0;
    for (const std::string& rsName : vNames) {
        vPaths.push_back(PathOf(rsName));
        ReadRun oAlone;
        Read(vPaths.back(), eRNX_RO_APPLY_PHASE_SHIFTS, oAlone);
        vLog.insert(vLog.end(), oAlone.oOutput.vLog.begin(), oAlone.oOutput.vLog.end());
        const std::vector<LineReport> vAlone = oAlone.oListener.LineReports();
        vMessages.insert(vMessages.end(), vAlone.begin(), vAlone.end());
        uValues += oAlone.oOutput.uValueCount;
    }
    ReadRun oRun;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oRun.oListener);
    pReader->SetOutputObs(&oRun.oOutput);
    pReader->SetOptions(eRNX_RO_APPLY_PHASE_SHIFTS);
    pReader->SetInputFiles(vPaths);
    for (int iRun = 0; iRun < 2; ++iRun) {
        oRun.oOutput.vLog.clear();
        oRun.oOutput.uValueCount = 0;
        oRun.oListener.vMessages.clear();
        EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
        EXPECT_EQ(oRun.oOutput.vLog, vLog);
        EXPECT_EQ(oRun.oListener.LineReports(), vMessages);
        EXPECT_EQ(oRun.oOutput.uValueCount, uValues);
    }
    ReleaseRnxReader(pReader);
}

} // namespace

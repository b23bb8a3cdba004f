// Observation epochs, events, cycle slips, corrections, the time window, pause and resume, and the
// station index, read through the public reader from small fixtures.

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <string>
#include <vector>

#include "RnxKeywordInterpreter.h"
#include "fixed_frequency.h"
#include "obs_test_output.h"
#include "record_builders.h"

namespace {

// Needed only where a test passes whole paths to SetInputFiles; CObsFileReader is given bare file
// names.
const std::string kData = KVORINEX_TEST_DATA_DIR;

const RNX_OBSCODE kC1C = MakeCode("C1C");
const RNX_OBSCODE kL1C = MakeCode("L1C");
const RNX_OBSCODE kD1C = MakeCode("D1C");
const RNX_OBSCODE kS1C = MakeCode("S1C");
const RNX_OBSCODE kI1C = MakeCode("I1C");
const RNX_OBSCODE kL2W = MakeCode("L2W");

// Messages of obs-events.rnx: G33 out of range; an epoch announcing 3 satellites with 2 lines; a clock offset
// without RCV CLOCK OFFS APPL; an epoch line with flag 9 and its satellite line.
const std::vector<LineReport> kEventsMessages = {
    {eRNX_W_DATA_PRN_INVALID, 22, eLABEL_DATA_RECORD},
    {eRNX_W_DATA_OBS_MISSING, 24, eLABEL_DATA_RECORD},
    {eRNX_W_HEADER_DATA_MISSING, 38, eLABEL_RCV_CLOCK_OFFS_APPL},
    {eRNX_W_DATA_READ_ERROR, 40, eLABEL_DATA_RECORD},
    {eRNX_W_DATA_READ_ERROR, 41, eLABEL_DATA_RECORD},
};

TEST(ObsEpochs, EventsFixtureLfAndCrLf)
{
    for (const char* pFile : {"obs-events.rnx", "obs-events-crlf.rnx"}) {
        SCOPED_TRACE(pFile);
        CObsFileReader r(pFile);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        EXPECT_EQ(r.oListener.LineReports(), kEventsMessages);
        // Eleven epoch lines: five data epochs, five events, one epoch line that cannot be read.
        ASSERT_EQ(r.oOutput.vEpochs.size(), 5u);
        ASSERT_EQ(r.oOutput.vEvents.size(), 5u);
        const uint32_t auEpochFlags[] = {1, 1, 2, 1, 1};
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(r.oOutput.vEpochs[i].uFlag, auEpochFlags[i]);
        for (size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(r.oOutput.vEvents[i].uFlag, i + 3);   // RINEX flags 2-6
            EXPECT_EQ(r.oOutput.vEvents[i].oEpoch.uMinute, (90 + 30 * i) / 60);
        }
        // An event's header lines are handled as header items between the event and the next epoch.
        const std::vector<std::string> vTail(r.oOutput.vLog.end() - 17, r.oOutput.vLog.end());
        const std::vector<std::string> vExpected = {
            "OnEpoch", "OnEpoch", "OnEventEpoch", "OnEventEpoch", "OnState1",
            "OnMarkerName", "OnComment", "OnState2", "OnEventEpoch", "OnState1", "OnComment",
            "OnState2", "OnEventEpoch", "OnEventEpoch", "OnEpoch", "OnEpoch", "OnState4"};
        EXPECT_EQ(vTail, vExpected);
        EXPECT_EQ(r.oOutput.vStates.back(), 4u);
        EXPECT_EQ(r.oOutput.vMarkerNames.back(), "STA2");
        EXPECT_EQ(r.oOutput.vComments.back(), "HEADER INFO");
    }
}

// Follows the first epoch from the file to the output with the default options of CObsFileReader,
// under which phase shifts are applied.
TEST(ObsEpochs, SatellitesOfAnEpoch)
{
    CObsFileReader r("obs-events.rnx");
    ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
    const RNX_OBSEPOCH& e = r.oOutput.vEpochs.at(0);
    EXPECT_EQ(e.oEpoch.uTimeSystem, uint32_t(eRNX_TIME_GPS));
    EXPECT_EQ(e.uBits, uint32_t(eRNX_EPOCH_PHASE_SHIFTS));   // shifts in the header, applied
    ASSERT_EQ(e.vSatellites.size(), 2u);                     // G33 is out of range
    const RNX_SATOBS& g01 = e.vSatellites[0];
    EXPECT_EQ(g01.uSystem, uint32_t(eRNX_SYS_GPS));
    EXPECT_EQ(g01.uSatellite, 1);
    // Three of the seven observation types remain. The others are dropped by the rules tested in
    // KeepRulesAndPhaseShifts.
    ASSERT_EQ(g01.vValues.size(), 3u);
    // The largest F14.3 value does not wrap.
    EXPECT_TRUE(g01.vValues[0].oCode == kC1C);
    // Counted in thousandths or in whole units, this value exceeds 32 bits (4294967295), so any
    // step through a 32-bit integer would show here.
    EXPECT_EQ(g01.vValues[0].dValue, 9999999999.999);
    EXPECT_EQ(g01.vValues[0].uSSI, 7);
    EXPECT_TRUE(g01.vValues[1].oCode == kL1C);
    EXPECT_EQ(g01.vValues[1].dValue, 110000000.125);
    EXPECT_EQ(g01.vValues[1].uLLI, 1);
    EXPECT_TRUE(g01.vValues[2].oCode == kS1C);
    // R L1C has a phase shift of 0.25 cycles for every GLONASS satellite.
    const RNX_SATOBS& r05 = e.vSatellites[1];
    EXPECT_EQ(r05.uSystem, uint32_t(eRNX_SYS_GLONASS));
    ASSERT_EQ(r05.vValues.size(), 2u);
    // The shift is subtracted from the phase. Halves and quarters are exact in binary, so the
    // comparison can be exact.
    EXPECT_EQ(r05.vValues[1].dValue, 100000000.5 - 0.25);
    // The epoch that lacks a satellite line keeps the satellites read.
    EXPECT_EQ(r.oOutput.vEpochs.at(1).vSatellites.size(), 2u);
}

struct KeepCase {
    uint32_t uOptions;
    std::vector<RNX_OBSCODE> vCodes;   // kept codes of G01 in the first epoch
    // Phase of the second satellite, 100000000.5 as written and 100000000.25 with the 0.25 cycle
    // shift applied.
    double dR05Phase;
};

TEST(ObsEpochs, KeepRulesAndPhaseShifts)
{
    // G01: C1C, L1C, D1C 0 with SSI, S1C, L2W 0 without SSI, I1C, X1.
    const KeepCase aCases[] = {
        {0, {kC1C, kL1C, kS1C}, 100000000.5},
        {eRNX_RO_APPLY_PHASE_SHIFTS, {kC1C, kL1C, kS1C}, 100000000.25},
        {eRNX_RO_KEEP_ZERO_VALUES, {kC1C, kL1C, kD1C, kS1C, kI1C}, 100000000.5},
    };
    for (const KeepCase& c : aCases) {
        SCOPED_TRACE(c.uOptions);
        CObsFileReader r("obs-events.rnx", c.uOptions);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        const RNX_OBSEPOCH& e = r.oOutput.vEpochs.at(0);
        const std::vector<RNX_OBSVALUE>& v = e.vSatellites.at(0).vValues;
        ASSERT_EQ(v.size(), c.vCodes.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_TRUE(v[i].oCode == c.vCodes[i]) << i;
        // Two options act independently: keeping zeros leaves the phase at 100000000.5, and
        // applying shifts leaves the list of kept codes as it was. With zeros kept, D1C comes back
        // because it has a signal strength, while L2W, which has none, stays out.
        EXPECT_EQ(e.vSatellites.at(1).vValues.at(1).dValue, c.dR05Phase);
        // The header's shifts are reported in the bits in both cases. The second bit tells the
        // receiver of the data that they have not been applied yet.
        const uint32_t uNotCorrected =
            (c.uOptions & eRNX_RO_APPLY_PHASE_SHIFTS) ? 0u : uint32_t(eRNX_EPOCH_PHASE_NOT_CORRECTED);
        EXPECT_EQ(e.uBits, eRNX_EPOCH_PHASE_SHIFTS | uNotCorrected);
    }
}

TEST(ObsEpochs, CycleSlipRecord)
{
    CObsFileReader r("obs-events.rnx");
    ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
    // The fifth event, the one with file flag 6. Its satellites arrive in the event record and not
    // in an epoch, which is why vEpochs is not looked at here.
    const RNX_OBSEVENT& ev = r.oOutput.vEvents.at(4);
    EXPECT_EQ(ev.uFlag, uint32_t(eRNX_EPOCHFLAG_CYCLE_SLIPS));
    ASSERT_EQ(ev.vSatellites.size(), 1u);
    EXPECT_EQ(ev.vSatellites[0].uSatellite, 1);
    // Only non-zero phase values are kept.
    ASSERT_EQ(ev.vSatellites[0].vPhases.size(), 2u);
    EXPECT_TRUE(ev.vSatellites[0].vPhases[0].first == kL1C);
    EXPECT_EQ(ev.vSatellites[0].vPhases[0].second, 5.0);
    EXPECT_TRUE(ev.vSatellites[0].vPhases[1].first == kL2W);
    EXPECT_EQ(ev.vSatellites[0].vPhases[1].second, -2.0);
}

TEST(ObsEpochParsers, CycleSlipLineLayout)
{
    std::vector<RNX_SYSOBSTYPES> vTypes(1);
    vTypes[0].uSystem = eRNX_SYS_GPS;
    vTypes[0].vCodes = {kC1C, kL1C};
    // Two cells of 16 columns, 14 for the value and 2 for the indicators. The first, for C1C, is
    // blank; the second gives L1C the value 1.500.
    const std::string sCells = std::string(16, ' ') + "         1.500  ";
    struct Case {
        // The rows cut the line at different places. Cut after 30 cell columns, the second value
        // is complete and merely its indicators are missing; cut after 20, the second cell ends
        // too early, which is still accepted.
        std::string sLine;
        eRNX_ERROR eResult;
        size_t uEntries;
        // Satellite lines still due after the call, starting from 2. A line whose satellite cannot
        // be used, such as G33 or the single letter G, is not counted and leaves 2.
        uint16_t uCountAfter;
    } aCases[] = {
        {"G01" + sCells, eRNX_S_OK, 1, 1},
        {"G01" + sCells.substr(0, 30), eRNX_S_OK, 1, 1},            // last cell without its indicators
        {"G01" + sCells + "   ", eRNX_W_DATA_READ_ERROR, 1, 1},     // text after the last type
        {"G01" + sCells.substr(0, 20), eRNX_S_OK, 1, 1},             // ends early: later types absent
        {"G33" + sCells, eRNX_W_DATA_READ_ERROR, 0, 2},
        {"G", eRNX_W_DATA_READ_ERROR, 0, 2},
    };
    CRnxKeywordInterpreter oInterpreter;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.sLine);
        // Created anew for each row, since the parser appends satellites and the size is compared
        // with 0 or 1.
        RNX_OBSEVENT oEvent;
        uint16_t uCount = 2;
        EXPECT_EQ(oInterpreter.ParseObsCycleSlipLine(c.sLine, oEvent, uCount, vTypes), c.eResult);
        EXPECT_EQ(oEvent.vSatellites.size(), c.uEntries);
        EXPECT_EQ(uCount, c.uCountAfter);
    }
}

TEST(ObsEpochParsers, EpochLines)
{
    struct Case {
        std::string sLine;
        eRNX_ERROR eResult;
        // One more than the digit in the line: 0 gives 1 and 6 gives 7. The digit 7 and a blank
        // are refused and give 0.
        uint32_t uFlag;
        uint16_t uCount;
        // Bit 1 says that the line carries a clock offset. It depends on the field being filled,
        // not on its value, so an offset of .000000000000 sets it too.
        uint32_t uBits;
        // Shows how far the parser got. A bad flag in a line of 32 columns or more still leaves
        // the seconds at 30.0; a line of 31 columns, or one without '>', leaves them at 0.0.
        double dSeconds;
    } aCases[] = {
        {"> 2024 01 01 00 00  0.0000000  0 12", eRNX_S_OK, 1, 12, 0, 0.0},
        {"> 2024 01 01 00 00 16.4427602  6  3", eRNX_S_OK, 7, 3, 0, 16.4427602},
        {"> 2024 01 01 00 00 30.0000000  0  2      -0.123456789012", eRNX_S_OK, 1, 2, 1, 30.0},
        {"> 2024  1  1  0  0 30.0000000  1  2        .000000000000", eRNX_S_OK, 2, 2, 1, 30.0},
        {"> 2024 01 01 00 00 30.0000000  7  2", eRNX_W_DATA_READ_ERROR, 0, 2, 0, 30.0},
        {"> 2024 01 01 00 00 30.0000000   ", eRNX_W_DATA_READ_ERROR, 0, 0, 0, 30.0},
        {"> 2024 01 01 00 00 30.0000000 0", eRNX_W_DATA_READ_ERROR, 0, 0, 0, 0.0},   // 31 columns
        {"  2024 01 01 00 00 30.0000000  0  2", eRNX_W_DATA_READ_ERROR, 0, 0, 0, 0.0},
    };
    CRnxKeywordInterpreter oInterpreter;
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.sLine);
        RNX_OBSEPOCH oEpoch;
        uint16_t uCount = 0;
        // The last argument says whether the receiver clock offset was already applied; 0 here
        // keeps that bit out of the table.
        EXPECT_EQ(oInterpreter.ParseObsEpoch(c.sLine, oEpoch, uCount, 0), c.eResult);
        EXPECT_EQ(oEpoch.uFlag, c.uFlag);
        EXPECT_EQ(uCount, c.uCount);
        EXPECT_EQ(oEpoch.uBits, c.uBits);
        EXPECT_EQ(oEpoch.oEpoch.dSeconds, c.dSeconds);
    }
    RNX_OBSEPOCH oEpoch;
    uint16_t uCount = 0;
    // With 1 as last argument the applied bit is set even though the line has no offset field.
    EXPECT_EQ(oInterpreter.ParseObsEpoch("> 2024 01 01 00 00  0.0000000  0  1", oEpoch, uCount, 1), eRNX_S_OK);
    EXPECT_EQ(oEpoch.uBits, uint32_t(eRNX_EPOCH_CLOCK_OFFSET_APPLIED));
}

TEST(ObsEpochParsers, SatelliteLineCells)
{
    // Two systems with types of their own; Galileo is left out on purpose for the E01 row, which
    // yields a satellite without values.
    std::vector<RNX_SYSOBSTYPES> vTypes(2);
    vTypes[0].uSystem = eRNX_SYS_GPS;
    vTypes[0].vCodes = {kC1C, kL1C};
    vTypes[1].uSystem = eRNX_SYS_SBAS;
    vTypes[1].vCodes = {kC1C};
    // With empty maps nothing is scaled or shifted, so the values come out as they stand in the
    // line.
    const std::map<RNX_OBSKEY, uint16_t> mNoScale;
    const std::map<RNX_OBSKEY, double> mNoShift;
    struct Case {
        std::string sLine;
        eRNX_ERROR eResult;
        size_t uSatellites;
        uint8_t uSatellite;
        // Expected values after the zero rule: a cell whose decimal point is out of place reads as
        // 0.0 and is dropped, so the list is empty although the satellite is kept.
        std::vector<double> vValues;
    } aCases[] = {
        {"G01  21000000.12317 110000000.000  ", eRNX_S_OK, 1, 1, {21000000.123, 110000000.0}},
        {"G 7  -1234567.890", eRNX_S_OK, 1, 7, {-1234567.890}},
        {"G019999999999.999", eRNX_S_OK, 1, 1, {9999999999.999}},
        {"G014294967296.001", eRNX_S_OK, 1, 1, {4294967296.001}},
        {"G01  21000000.12", eRNX_S_OK, 1, 1, {}},                  // cell cut short
        {"G01 21000000.1234", eRNX_S_OK, 1, 1, {}},                 // point out of place reads 0.0
        {"S20  21000000.000", eRNX_S_OK, 1, 120, {21000000.0}},
        {"E01  21000000.000", eRNX_S_OK, 1, 1, {}},                 // a system without types
        {"G33  21000000.000", eRNX_W_DATA_PRN_INVALID, 0, 0, {}},
        {"G00  21000000.000", eRNX_W_DATA_PRN_INVALID, 0, 0, {}},
        {"S19  21000000.000", eRNX_W_DATA_PRN_INVALID, 0, 0, {}},
        {"X01  21000000.000", eRNX_W_DATA_PRN_INVALID, 0, 0, {}},
        {"G0", eRNX_W_DATA_READ_ERROR, 0, 0, {}},
    };
    CRnxKeywordInterpreter oInterpreter;
    const CRnxKeywordInterpreter::ObsLineContext oContext(vTypes, mNoScale, mNoShift);
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.sLine);
        RNX_OBSEPOCH oEpoch;
        uint16_t uCount = 3;
        EXPECT_EQ(oInterpreter.ParseObsSatelliteLine(c.sLine, oEpoch, uCount, oContext), c.eResult);
        // An invalid satellite number still uses up its line, so 3 goes down to 2. A line too
        // short to hold a number, "G0", is not counted. In cycle slip lines an invalid number is
        // not counted either.
        EXPECT_EQ(uCount, c.eResult == eRNX_W_DATA_READ_ERROR ? 3 : 2);
        ASSERT_EQ(oEpoch.vSatellites.size(), c.uSatellites);
        if (c.uSatellites == 0)
            continue;
        // SBAS numbers are raised by 100, so S20 arrives as 120; S19 is already out of range.
        EXPECT_EQ(oEpoch.vSatellites[0].uSatellite, c.uSatellite);
        ASSERT_EQ(oEpoch.vSatellites[0].vValues.size(), c.vValues.size());
        for (size_t i = 0; i < c.vValues.size(); ++i)
            EXPECT_EQ(oEpoch.vSatellites[0].vValues[i].dValue, c.vValues[i]);
    }
}

TEST(ObsEpochParsers, RecycledStorageIsReused)
{
    std::vector<RNX_SYSOBSTYPES> vTypes(1);
    vTypes[0].uSystem = eRNX_SYS_GPS;
    vTypes[0].vCodes = {kC1C, kL1C};
    const std::map<RNX_OBSKEY, uint16_t> mNoScale;
    const std::map<RNX_OBSKEY, double> mNoShift;
    CRnxKeywordInterpreter oInterpreter;
    RNX_OBSEPOCH oEpoch;
    std::vector<RNX_SATOBS> vSpare;
    CRnxKeywordInterpreter::ObsLineContext oContext(vTypes, mNoScale, mNoShift);
    // Hands the parser a pool of used satellite records. The context holds just the pointer, so
    // vSpare has to outlive the calls made with it.
    oContext.pvSpare = &vSpare;
    uint16_t uCount = 1;
    oInterpreter.ParseObsSatelliteLine("G01  21000000.000 110000000.000", oEpoch, uCount, oContext);
    // Remembered before recycling, so that the last check can tell whether the same buffer came
    // back.
    const RNX_OBSVALUE* pValues = oEpoch.vSatellites.at(0).vValues.data();
    // Empties the epoch and passes its satellite records, with their allocated value vectors, to
    // the pool.
    CRnxKeywordInterpreter::RecycleSatellites(oEpoch, vSpare);
    EXPECT_TRUE(oEpoch.vSatellites.empty());
    // Set again because the first satellite line has counted it down.
    uCount = 1;
    oInterpreter.ParseObsSatelliteLine("G02  22000000.000", oEpoch, uCount, oContext);
    ASSERT_EQ(oEpoch.vSatellites.size(), 1u);
    EXPECT_EQ(oEpoch.vSatellites[0].uSatellite, 2);
    // The recycled record held two values. One is expected now, so the old contents must be gone
    // while the memory stays.
    EXPECT_EQ(oEpoch.vSatellites[0].vValues.size(), 1u);
    // The same address means no new allocation. That can hold because one value fits into the
    // buffer that held two; a second line with more values than the first could move it.
    EXPECT_EQ(oEpoch.vSatellites[0].vValues.data(), pValues);
}


TEST(ObsEpochs, ClockOffset)
{
    const double dOffset = 0.000123456789;
    CFixedFrequency oFrequency;
    struct Case {
        uint32_t uOptions;
        bool bManager;
        bool bApplied;
    } aCases[] = {{0, true, false}, {eRNX_RO_APPLY_CLOCK_OFFSET, false, false}, {eRNX_RO_APPLY_CLOCK_OFFSET, true, true}};
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.uOptions + 10 * c.bManager);
        CObsFileReader r("obs-clock.rnx", c.uOptions);
        if (c.bManager)
            r.pReader->SetFreqManager(&oFrequency);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        EXPECT_EQ(r.oListener.LineReports(), (std::vector<LineReport>{{102, 13, 25}}));
        const RNX_OBSEPOCH& e = r.oOutput.vEpochs.at(0);
        EXPECT_EQ(e.dRcvClockOffset, dOffset);
        const RNX_OBSVALUE& c1 = e.vSatellites.at(0).vValues.at(0);
        const RNX_OBSVALUE& l1 = e.vSatellites.at(0).vValues.at(1);
        if (!c.bApplied) {
            EXPECT_EQ(e.uBits, uint32_t(eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED));
            EXPECT_EQ(e.oEpoch.uMinute, 4);
            EXPECT_EQ(e.oEpoch.dSeconds, 0.0);
            EXPECT_EQ(c1.dValue, 21000000.0);
            EXPECT_EQ(l1.dValue, 100000000.0);
        } else {
            EXPECT_EQ(e.uBits, uint32_t(eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED |
                                        eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED));
            EXPECT_EQ(e.oEpoch.uMinute, 3);
            EXPECT_NEAR(e.oEpoch.dSeconds, 60.0 - dOffset, 1e-9);
            EXPECT_DOUBLE_EQ(c1.dValue, 21000000.0 - dOffset * 299792458.0);
            EXPECT_DOUBLE_EQ(l1.dValue, 100000000.0 - dOffset * 1575.42e6);
        }
    }
}

TEST(ObsEpochs, GlonassSlotsSwitchTheFacadeTableIntoUseForLaterFiles)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetOptions(eRNX_RO_APPLY_CLOCK_OFFSET);
    pReader->SetInputFiles({kData + "/obs-clock.rnx", kData + "/obs-events.rnx", kData + "/obs-clock.rnx"});
    ASSERT_EQ(pReader->Convert(), eRNX_S_OK);
    ReleaseRnxReader(pReader);
    ASSERT_EQ(oOutput.vEpochs.size(), 7u);
    // No manager for the first file; the GLONASS SLOT / FRQ # of the second fills the facade's table.
    EXPECT_EQ(oOutput.vEpochs.front().uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED, 0u);
    EXPECT_NE(oOutput.vEpochs.back().uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED, 0u);
    EXPECT_EQ(oOutput.vEpochs.back().oEpoch.uMinute, 3);
}

TEST(ObsEpochs, ScaleFactors)
{
    struct Case {
        const char* pFile;
        std::vector<LineReport> vMessages;
        std::vector<double> vValues;
    } aCases[] = {
        // The third SYS / SCALE FACTOR line names L1C again; the fourth gives factor 20, which is refused
        // and divides nothing.
        {"obs-scale.rnx", {{101, 12, 28}, {101, 13, 28}}, {21000000.0, 110000000.05, 45.0}},
        // Before SYS / # / OBS TYPES: one 102 for it (no 5 later), and the factor has no codes to act on.
        {"obs-scale-first.rnx", {{102, 9, 20}, {101, 9, 28}}, {2100000000.0, 1100000000.5, 45.0}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pFile);
        CObsFileReader r(c.pFile);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
        const std::vector<RNX_OBSVALUE>& v = r.oOutput.vEpochs.at(0).vSatellites.at(0).vValues;
        ASSERT_EQ(v.size(), c.vValues.size());
        for (size_t i = 0; i < v.size(); ++i)
            EXPECT_DOUBLE_EQ(v[i].dValue, c.vValues[i]);
    }
}

TEST(ObsEpochs, TimeWindowEdges)
{
    struct Case {
        RNX_DATETIME oFirst, oLast;
        std::vector<uint32_t> vMinuteSeconds;   // minute * 100 + seconds of the data epochs delivered
        std::vector<LineReport> vMessages;
    } aCases[] = {
        // The epochs at both ends are inside; the first data epoch after the end stops the source.
        {GpsEpoch(2024, 1, 1, 0, 1, 0.0), GpsEpoch(2024, 1, 1, 0, 4, 0.0), {100, 400},
         {{105, 24, 41}, {102, 38, 25}, {103, 40, 41}, {103, 41, 41}}},
        // Only an end: the epoch equal to it is inside.
        {RNX_DATETIME(), GpsEpoch(2024, 1, 1, 0, 0, 30.0), {0, 30}, {{107, 22, 41}, {105, 24, 41}}},
        // Only a start.
        {GpsEpoch(2024, 1, 1, 0, 4, 0.0), RNX_DATETIME(), {400, 500}, {{105, 24, 41}, {102, 38, 25}, {103, 40, 41}, {103, 41, 41}}},
    };
    for (const Case& c : aCases) {
        CObsFileReader r("obs-events.rnx");
        r.pReader->SetEpochRange(c.oFirst, c.oLast);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        std::vector<uint32_t> vGot;
        for (const RNX_OBSEPOCH& e : r.oOutput.vEpochs)
            vGot.push_back(e.oEpoch.uMinute * 100 + static_cast<uint32_t>(e.oEpoch.dSeconds));
        EXPECT_EQ(vGot, c.vMinuteSeconds);
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
        EXPECT_EQ(r.oOutput.vStates.back(), 4u);
        // Events are handled whatever the window says, up to where the source stopped.
        if (c.oFirst.uMinute == 1) {
            EXPECT_EQ(r.oOutput.vEvents.size(), 5u);
        }
    }
}

TEST(ObsEpochs, EpochOutsideTheWindowCutShortByTheEndOfTheSource)
{
    // The last epoch announces two satellites and the file ends after one: skipping it outside the
    // window reports the missing line.
    CObsFileReader r("obs-truncated.rnx");
    r.pReader->SetEpochRange(GpsEpoch(2024, 1, 1, 0, 2, 0.0), RNX_DATETIME());
    ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
    EXPECT_TRUE(r.oOutput.vEpochs.empty());
    const LineReport oShort{eRNX_W_DATA_OBS_MISSING, 17, eLABEL_DATA_RECORD};
    const std::vector<LineReport> vReports = r.oListener.LineReports();
    EXPECT_NE(std::find(vReports.begin(), vReports.end(), oShort), vReports.end());
}

// Skipped outside the window or read inside it, an epoch cut short by the end of the source gives
// the same report; read, it is delivered with what was read.
TEST(ObsEpochs, EpochCutShortByTheEndOfTheSourceReadOrSkipped)
{
    const LineReport oShort{eRNX_W_DATA_OBS_MISSING, 17, eLABEL_DATA_RECORD};
    auto fnAtLine17 = [](const std::vector<LineReport>& rvMessages) {
        std::vector<LineReport> v;
        for (const LineReport& ro : rvMessages)
            if (ro.uLine == 17)
                v.push_back(ro);
        return v;
    };
    CObsFileReader oRead("obs-truncated.rnx");
    ASSERT_EQ(oRead.Convert(), eRNX_S_OK);
    ASSERT_FALSE(oRead.oOutput.vEpochs.empty());
    const RNX_OBSEPOCH& roLast = oRead.oOutput.vEpochs.back();
    EXPECT_EQ(roLast.oEpoch.uMinute, 1);
    ASSERT_EQ(roLast.vSatellites.size(), 1u);
    EXPECT_EQ(roLast.vSatellites[0].uSatellite, 1);
    EXPECT_EQ(fnAtLine17(oRead.oListener.LineReports()), std::vector<LineReport>{oShort});

    CObsFileReader oSkip("obs-truncated.rnx");
    oSkip.pReader->SetEpochRange(GpsEpoch(2024, 1, 1, 0, 2, 0.0), RNX_DATETIME());
    ASSERT_EQ(oSkip.Convert(), eRNX_S_OK);
    EXPECT_EQ(fnAtLine17(oSkip.oListener.LineReports()), fnAtLine17(oRead.oListener.LineReports()));
}

TEST(ObsEpochs, PauseAnywhereAndResume)
{
    CObsFileReader oPlain("obs-events.rnx");
    ASSERT_EQ(oPlain.pReader->Convert(), eRNX_S_OK);

    // Every output call answers pause; each Convert goes on where the last one stopped.
    CObsFileReader r("obs-events.rnx");
    r.oOutput.fnAnswer = [](const std::string&) { return eRNX_READ_PAUSE; };
    size_t uCalls = 0;
    while (uCalls < 1000) {
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        ++uCalls;
        if (r.pReader->GetState() != eRNX_STATE_PAUSED)
            break;
    }
    EXPECT_EQ(r.pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_GT(uCalls, oPlain.oOutput.vEpochs.size());
    EXPECT_EQ(r.oOutput.vLog, oPlain.oOutput.vLog);
    EXPECT_EQ(r.oListener.LineReports(), oPlain.oListener.LineReports());
    ASSERT_EQ(r.oOutput.vEpochs.size(), oPlain.oOutput.vEpochs.size());
    for (size_t i = 0; i < r.oOutput.vEpochs.size(); ++i)
        EXPECT_EQ(r.oOutput.vEpochs[i].vSatellites.size(), oPlain.oOutput.vEpochs[i].vSatellites.size());
}

TEST(ObsStationIndex, ThreeHeadersAndReplay)
{
    // With eRNX_RO_DOM, Convert delivers one header per station stretch and holds back the epochs
    // and events; ReadStation fetches them later.
    CObsFileReader r("obs-stations.rnx", eRNX_RO_DOM | eRNX_RO_APPLY_PHASE_SHIFTS);
    ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
    // "SYS / PHASE SHIFTS" counts for the phase-shift label.
    EXPECT_TRUE(r.oListener.vMessages.empty());
    EXPECT_TRUE(r.oOutput.vEpochs.empty());
    EXPECT_TRUE(r.oOutput.vEvents.empty());
    EXPECT_EQ(r.oOutput.vFirstEpochHeaders.size(), 1u);
    // A copy, because the headers serve as keys for ReadStation while the same output object
    // receives the replayed data.
    const std::vector<RNX_OBSHEADER> vHeaders = r.oOutput.vHeaders;
    ASSERT_EQ(vHeaders.size(), 3u);
    // Two stretches share the marker STA1 and differ in the kinematic mark and the first epoch, so
    // the name alone would not find the right one.
    struct Expect {
        const char* pMarker;
        const char* pNumber;
        uint8_t uKinematic;
        uint8_t uFirstMinute;
    } aExpected[] = {{"STA1", "", 0, 0}, {"STA1", "", 1, 1}, {"STA2", "20002M002", 0, 3}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(vHeaders[i].sMarkerName, aExpected[i].pMarker);
        EXPECT_EQ(vHeaders[i].sMarkerNumber, aExpected[i].pNumber);
        EXPECT_EQ(vHeaders[i].uKinematic, aExpected[i].uKinematic);
        EXPECT_EQ(vHeaders[i].uNrOfEpochs, 2u);
        EXPECT_EQ(vHeaders[i].oFirstEpoch.uMinute, aExpected[i].uFirstMinute);
        EXPECT_EQ(vHeaders[i].vObsTypes.size(), 1u);
    }

    // Each stretch observes a different satellite, which shows that the replay returned the
    // stretch asked for.
    const uint8_t auSatellite[] = {1, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // The output collects across calls; without this the count of 2 would hold for the first
        // replay only.
        r.oOutput.vEpochs.clear();
        EXPECT_EQ(r.pReader->ReadStation(vHeaders[i]), eRNX_S_OK);
        ASSERT_EQ(r.oOutput.vEpochs.size(), 2u);
        for (const RNX_OBSEPOCH& e : r.oOutput.vEpochs)
            EXPECT_EQ(e.vSatellites.at(0).uSatellite, auSatellite[i]);
        EXPECT_EQ(r.oOutput.vEpochs[0].vSatellites[0].vValues.size(), 2u);
    }
    RNX_OBSHEADER oOther = vHeaders[0];
    // Changing the name alone is enough to make the header unknown.
    oOther.sMarkerName = "NONE";
    EXPECT_EQ(r.pReader->ReadStation(oOther), eRNX_E_STATION_NOT_FOUND);

    // A replay asked for from inside a replay of the same reader is refused.
    std::vector<eRNX_ERROR> vNested;
    // Runs inside the outer ReadStation, once per epoch. Its two epochs give two refusals, and the
    // outer replay still has to deliver both.
    r.oOutput.fnAnswer = [&](const std::string& rsCall) {
        if (rsCall == "OnEpoch")
            vNested.push_back(r.pReader->ReadStation(vHeaders[1]));
        return eRNX_READ_CONTINUE;
    };
    r.oOutput.vEpochs.clear();
    EXPECT_EQ(r.pReader->ReadStation(vHeaders[0]), eRNX_S_OK);
    EXPECT_EQ(r.oOutput.vEpochs.size(), 2u);
    EXPECT_EQ(vNested, (std::vector<eRNX_ERROR>{eRNX_E_DOM_NOT_ENABLED, eRNX_E_DOM_NOT_ENABLED}));
    // The lambda refers to vNested, which is destroyed before r at the end of the test, so it is
    // taken out here.
    r.oOutput.fnAnswer = nullptr;

    CObsFileReader oNoDom("obs-stations.rnx");
    ASSERT_EQ(oNoDom.pReader->Convert(), eRNX_S_OK);
    // Without the index the same file is read straight through: three stretches of two epochs, and
    // the two events that open the second and third.
    EXPECT_EQ(oNoDom.oOutput.vEpochs.size(), 6u);
    EXPECT_EQ(oNoDom.oOutput.vEvents.size(), 2u);
    // Headers obtained from another reader do not help; this reader was not told to build an
    // index.
    EXPECT_EQ(oNoDom.pReader->ReadStation(vHeaders[0]), eRNX_E_DOM_NOT_ENABLED);
}

// A replay gives the epochs and events of the station's own stretch and stops before the event
// that opened the next station.
TEST(ObsStationIndex, ReplayHoldsOnlyTheStationsOwnStretch)
{
    CObsFileReader r("obs-stations.rnx", eRNX_RO_DOM | eRNX_RO_APPLY_PHASE_SHIFTS);
    ASSERT_EQ(r.Convert(), eRNX_S_OK);
    const std::vector<RNX_OBSHEADER> vHeaders = r.oOutput.vHeaders;
    ASSERT_EQ(vHeaders.size(), 3u);
    // Seconds of the day: the epochs of each stretch, and the event that opens the next station.
    auto fnSeconds = [](const RNX_DATETIME& ro) { return int(ro.uHour) * 3600 + int(ro.uMinute) * 60 + int(ro.dSeconds); };
    // In seconds, the second stretch is opened by an event at 60 and has epochs at 90 and 120. The
    // last stretch has no successor, so its bound of 100000 lies beyond the 86400 seconds of a
    // day.
    const struct {
        std::vector<int> vEpochs;
        int iNextOpensAt;
    } aStretch[] = {{{0, 30}, 60}, {{90, 120}, 150}, {{180, 210}, 100000}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        r.oOutput.vEpochs.clear();
        // Events have to be cleared as well, or those of an earlier replay would be judged against
        // the next stretch's bound.
        r.oOutput.vEvents.clear();
        EXPECT_EQ(r.pReader->ReadStation(vHeaders[i]), eRNX_S_OK);
        std::vector<int> vEpochs;
        for (const RNX_OBSEPOCH& e : r.oOutput.vEpochs)
            vEpochs.push_back(fnSeconds(e.oEpoch));
        EXPECT_EQ(vEpochs, aStretch[i].vEpochs);
        // The comparison is strict: an event exactly at the bound belongs to the next station. A
        // stretch without events passes.
        for (const RNX_OBSEVENT& e : r.oOutput.vEvents)
            EXPECT_LT(fnSeconds(e.oEpoch), aStretch[i].iNextOpensAt) << "event with flag " << e.uFlag;
    }
}

TEST(ObsStationIndex, ScanOnlyEndsAtTheEndOfTheSource)
{
    struct Case {
        const char* pFile;
        std::vector<LineReport> vMessages;
    } aCases[] = {
        {"obs-stations.rnx", {}},
        // The event announcing 3 lines meets an epoch line after one; the last epoch lacks a satellite
        // line when the source ends.
        {"obs-truncated.rnx", {{eRNX_W_HEADER_DATA_MISSING, 15, eLABEL_DATA_RECORD},
                               {eRNX_E_FILE_READ_ERROR, 17, eLABEL_DATA_RECORD}}},
        // The last event announces 2 header lines and the source ends after one.
        {"obs-event-at-end.rnx", {{eRNX_E_FILE_READ_ERROR, 15, eLABEL_DATA_RECORD}}},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pFile);
        CObsFileReader r(c.pFile, eRNX_RO_DOM, eRNX_RO2_SCAN_ONLY);
        ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
        EXPECT_EQ(r.pReader->GetState(), eRNX_STATE_FINISHED);
        EXPECT_TRUE(r.oOutput.vEpochs.empty());
        ASSERT_FALSE(r.oOutput.vHeaders.empty());
        EXPECT_EQ(r.oOutput.vStates.back(), 4u);
        EXPECT_EQ(r.oListener.LineReports(), c.vMessages);
    }
    CObsFileReader r("obs-stations.rnx", eRNX_RO_DOM, eRNX_RO2_SCAN_ONLY);
    ASSERT_EQ(r.pReader->Convert(), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vHeaders.size(), 3u);
    EXPECT_EQ(r.oOutput.vHeaders[2].sMarkerName, "STA2");
    // Scanning counts every valid epoch line of a stretch, events included.
    EXPECT_EQ(r.oOutput.vHeaders[0].uNrOfEpochs, 2u);
    EXPECT_EQ(r.oOutput.vHeaders[1].uNrOfEpochs, 3u);
    EXPECT_EQ(r.oOutput.vHeaders[2].uNrOfEpochs, 3u);
}

} // namespace

// A SYS / # / OBS TYPES code that does not read (" 9M", "C M") keeps its data column: it is reported,
// its values are not delivered, and every other value stays under its own code.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "obs_test_output.h"
#include "record_builders.h"

namespace {

const std::vector<const char*> kGalileoCodes = {"C1C", "L1C", "D1C", "S1C", "C5Q", "L5Q", "D5Q", "S5Q",
                                                "C7Q", "L7Q", "D7Q", "S7Q", "C8Q", "L8Q", "   ", "S8Q"};

std::vector<std::pair<RNX_OBSCODE, double>> ValuesOf(const RNX_SATOBS& roSat)
{
    std::vector<std::pair<RNX_OBSCODE, double>> v;
    for (const RNX_OBSVALUE& roValue : roSat.vValues)
        v.emplace_back(roValue.oCode, roValue.dValue);
    return v;
}

// Line 9 holds " 9M" and "C M" on a first line, with a scale factor of 10 for all its columns on line 10;
// line 12 holds "C M" on a continuation line. The Galileo cells hold 1000 + column; a cycle-slip record
// follows.
TEST(ObsUnreadableCode, KeepsItsColumnAndIsReported)
{
    for (const uint32_t uOptions : {uint32_t(eRNX_RO_APPLY_PHASE_SHIFTS), uint32_t(eRNX_RO_DOM)}) {
        SCOPED_TRACE(uOptions);
        CObsFileReader r("obs-types-unreadable-code.rnx", uOptions);
        r.Convert();
        EXPECT_EQ(r.result, eRNX_S_OK);
        EXPECT_EQ(r.oListener.LineReports(),
                  (std::vector<LineReport>{{101, 9, eLABEL_SYS_NR_OBS_TYPES}, {101, 12, eLABEL_SYS_NR_OBS_TYPES}}));

        const CObsTestOutput& o = r.oOutput;
        ASSERT_EQ(o.vObsTypes.size(), 2u);
        EXPECT_EQ(o.vObsTypes[0].uSystem, uint32_t(eRNX_SYS_GPS));
        EXPECT_EQ(o.vObsTypes[0].vCodes, MakeCodes({"C1C", "   ", "L1C", "   ", "D1C"}));
        EXPECT_EQ(o.vObsTypes[1].uSystem, uint32_t(eRNX_SYS_GALILEO));
        EXPECT_EQ(o.vObsTypes[1].vCodes, MakeCodes(kGalileoCodes));
        if (uOptions == eRNX_RO_DOM) {
            ASSERT_EQ(o.vHeaders.size(), 1u);
            EXPECT_EQ(o.vHeaders[0].vObsTypes.size(), 2u);
            continue;
        }

        ASSERT_EQ(o.vEpochs.size(), 1u);
        const std::vector<RNX_SATOBS>& rvSats = o.vEpochs[0].vSatellites;
        ASSERT_EQ(rvSats.size(), 2u);
        EXPECT_EQ(ValuesOf(rvSats[0]), (std::vector<std::pair<RNX_OBSCODE, double>>{
                                           {MakeCode("C1C"), 20000000.1},
                                           {MakeCode("L1C"), 105000000.2},
                                           {MakeCode("D1C"), -1000.3}}));
        ASSERT_EQ(rvSats[0].vValues.size(), 3u);
        EXPECT_EQ(rvSats[0].vValues[1].uLLI, 1);
        EXPECT_EQ(rvSats[0].vValues[1].uSSI, 7);
        std::vector<std::pair<RNX_OBSCODE, double>> vGalileo;
        for (size_t k = 0; k < kGalileoCodes.size(); ++k) {
            if (k != 14)
                vGalileo.emplace_back(MakeCode(kGalileoCodes[k]), 1000.0 + double(k));
        }
        EXPECT_EQ(ValuesOf(rvSats[1]), vGalileo);

        // The cycle-slip lines come out even with the types: phases only, each under its own code.
        ASSERT_EQ(o.vEvents.size(), 1u);
        const RNX_OBSEVENT& roEvent = o.vEvents[0];
        EXPECT_EQ(roEvent.uFlag, uint32_t(eRNX_EPOCHFLAG_CYCLE_SLIPS));
        ASSERT_EQ(roEvent.vSatellites.size(), 2u);
        EXPECT_EQ(roEvent.vSatellites[0].vPhases,
                  (std::vector<std::pair<RNX_OBSCODE, double>>{{MakeCode("L1C"), 3.25}}));
        EXPECT_EQ(roEvent.vSatellites[1].vPhases, (std::vector<std::pair<RNX_OBSCODE, double>>{
                                                      {MakeCode("L1C"), 2001.0},
                                                      {MakeCode("L5Q"), 2005.0},
                                                      {MakeCode("L7Q"), 2009.0},
                                                      {MakeCode("L8Q"), 2013.0}}));
    }
}

} // namespace

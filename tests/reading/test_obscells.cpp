// Observation value cells as a host receives them: one F14.3 rule for every cell, and an unreadable
// cell reads 0.0 (and is then dropped like a blank one), never a value made from its other digits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "obs_test_output.h"
#include "r2_test_sources.h"

namespace {

using r2test::HeaderLine;
using r2test::VersionLine;

struct CellCase {
    const char* pCell;   // columns 1-14 of the cell
    bool bDelivered;
    double dValue;
};

const CellCase kCells[] = {
    {"  20076608.780", true, 20076608.780},
    {"  20x76608.780", false, 0.0},
    {"  20076608.78x", false, 0.0},
    {"\t 20076608.780", false, 0.0},
    {"  2007-608.780", false, 0.0},   // a sign inside the digits
    {"  20076608,780", false, 0.0},
    {" 20076608.7800", false, 0.0},   // point out of place
    {"9999999999.999", true, 9999999999.999},
    {"4294967296.001", true, 4294967296.001},   // beyond a 32-bit integer part
    {"  -1234567.890", true, -1234567.890},
    {"  +1234567.890", true, 1234567.890},
    {"  20076608.7  ", true, 20076608.7},     // blank decimals count as zeros
    {"  -       .001", true, -0.001},
    {"         0.000", false, 0.0},
    {"              ", false, 0.0},
};

std::string EpochLine(size_t uSecond)
{
    std::string sSeconds = std::to_string(uSecond) + ".0000000";
    sSeconds.insert(0, 11 - sSeconds.size(), ' ');
    return "> 2024 01 01 00 00" + sSeconds + "  0  1";
}

TEST(ObsCells, OneRuleForEveryCell)
{
    std::vector<std::string> vLines = {
        VersionLine("3.04", "OBSERVATION DATA", "G"),
        HeaderLine("STA1", "MARKER NAME"),
        HeaderLine("  4000000.0000  1000000.0000  4800000.0000", "APPROX POSITION XYZ"),
        HeaderLine("G    1 C1C", "SYS / # / OBS TYPES"),
        HeaderLine("  2024     1     1     0     0    0.0000000     GPS", "TIME OF FIRST OBS"),
        HeaderLine("", "END OF HEADER"),
    };
    for (size_t u = 0; u < std::size(kCells); ++u) {
        vLines.push_back(EpochLine(u));
        vLines.push_back(std::string("G01") + kCells[u].pCell + " 7");
    }
    r2test::CMemorySource oSource(r2test::JoinLines(vLines));
    CObsTestListener oListener;
    CObsTestOutput oOutput;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetInputSources({&oSource});
    pReader->Convert();
    ReleaseRnxReader(pReader);

    ASSERT_EQ(oOutput.vEpochs.size(), std::size(kCells));
    for (size_t u = 0; u < std::size(kCells); ++u) {
        SCOPED_TRACE(kCells[u].pCell);
        ASSERT_EQ(oOutput.vEpochs[u].vSatellites.size(), 1u);
        const std::vector<RNX_OBSVALUE>& rvValues = oOutput.vEpochs[u].vSatellites[0].vValues;
        ASSERT_EQ(rvValues.size(), kCells[u].bDelivered ? 1u : 0u);
        if (kCells[u].bDelivered) {
            EXPECT_EQ(rvValues[0].dValue, kCells[u].dValue);
            EXPECT_EQ(rvValues[0].uSSI, 7);
        }
    }
    // Missing optional labels only; a cell is never reported.
    for (const ObsMessage& roMessage : oListener.vMessages)
        EXPECT_EQ(roMessage.uCode, eRNX_W_HEADER_DATA_MISSING) << roMessage;
}

}  // namespace

// Observation reading where data used to be lost or altered without a word: value cells with stray
// characters, truncated epochs, lines over 4095 characters inside records, refused scale-factor codes,
// status answers, replay stretches, trimmed cycle-slip lines, GLONASS slots out of range, the time
// window and files without TIME OF FIRST OBS.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RnxStringFormat.h"
#include "obs_test_output.h"
#include "r2_test_sources.h"

namespace {

using r2test::HeaderLine;
using r2test::JoinLines;
using r2test::VersionLine;

const std::string kData = KVORINEX_TEST_DATA_DIR;
// At 5003 characters this is past the 4095 a line may have, yet it begins like a line of satellite
// G02, so a reader that kept the start or the rest of it would show up as a wrong satellite or a
// shifted line count.
const std::string kLongLine = "G02" + std::string(5000, '1');

// A host reading a text from its own data source, or one of the fixtures.
struct CHostRun {
    r2test::CMemorySource oSource{""};
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    IRnxReader* pReader = nullptr;

    explicit CHostRun(uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS)
    {
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetOptions(uOptions);
    }
    ~CHostRun() { ReleaseRnxReader(pReader); }
    // A copy would release the same reader a second time, and that reader would still report to
    // the members of the first object.
    CHostRun(const CHostRun&) = delete;
    CHostRun& operator=(const CHostRun&) = delete;

    eRNX_ERROR Text(const std::vector<std::string>& rvLines)
    {
        oSource.sContent = JoinLines(rvLines);
        pReader->SetInputSources({&oSource});
        return pReader->Convert();
    }
    eRNX_ERROR File(const std::string& rsName)
    {
        pReader->SetInputFiles({kData + "/" + rsName});
        return pReader->Convert();
    }
    // The messages but the optional labels missing from these short headers (102).
    std::vector<LineReport> Reports() const
    {
        std::vector<LineReport> vReports;
        for (const LineReport& roMessage : oListener.LineReports())
            if (roMessage.uCode != eRNX_W_HEADER_DATA_MISSING)
                vReports.push_back(roMessage);
        return vReports;
    }
    bool HasMessage(uint32_t uCode, uint32_t uLine, uint32_t uLabel) const
    {
        const LineReport oWanted{uCode, uLine, uLabel};
        const std::vector<LineReport> vReports = oListener.LineReports();
        return std::find(vReports.begin(), vReports.end(), oWanted) != vReports.end();
    }
};

// Header of a file of one system (5 lines without TIME OF FIRST OBS, 6 with it); types C1C L1C.
std::vector<std::string> Header(const char* pSystem = "G", const char* pTimeLine = "GPS", bool bTimeOfFirstObs = true)
{
    std::vector<std::string> vLines = {
        VersionLine("3.04", "OBSERVATION DATA", pSystem),
        HeaderLine("STA1", "MARKER NAME"),
        HeaderLine("  4000000.0000  1000000.0000  4800000.0000", "APPROX POSITION XYZ"),
        HeaderLine(std::string(pSystem[0] == 'M' ? "G" : pSystem) + "    2 C1C L1C", "SYS / # / OBS TYPES"),
    };
    if (bTimeOfFirstObs)
        vLines.push_back(HeaderLine(std::string("  2024     1     1     0     0    0.0000000     ") + pTimeLine,
                                    "TIME OF FIRST OBS"));
    vLines.push_back(HeaderLine("", "END OF HEADER"));
    return vLines;
}

std::string Epoch(const char* pTime, char cFlag, int iCount)
{
    // The count follows two blanks without padding, so iCount must be a single digit to stay
    // within its three columns. pTime carries hour, minute and seconds already laid out, as in "00
    // 00 30.0000000".
    return std::string("> 2024 01 01 ") + pTime + "  " + cFlag + "  " + std::to_string(iCount);
}

// A satellite line with C1C = dBase and L1C = 5 * dBase.
std::string Sat(const char* pSatellite, double dBase)
{
    // Three columns for the satellite, then two cells of 16: 14 for the value and two left blank
    // for the loss-of-lock and signal strength digits, which the step of 2 below passes over. Five
    // times dBase must fit 14 columns with three decimals, so it has to stay below 1e10; 2e7 gives
    // 100000000.000, 13 characters.
    std::string sLine(3 + 32, ' ');
    sLine.replace(0, 3, pSatellite);
    char* pCursor = &sLine[3];
    RnxFormatFixed(pCursor, dBase, 14, 3);
    pCursor += 2;
    RnxFormatFixed(pCursor, dBase * 5.0, 14, 3);
    return sLine;
}

RNX_DATETIME Time(uint32_t uSystem, uint8_t uMinute, double dSeconds)
{
    // The hour is not set here, and the windows built from this value count on it being midnight.
    RNX_DATETIME o;
    o.uTimeSystem = uSystem;
    o.uYear = 2024;
    o.uMonth = 1;
    o.uDay = 1;
    o.uMinute = uMinute;
    o.dSeconds = dSeconds;
    return o;
}

// One F14.3 rule for every cell: an unreadable cell reads 0.0 (and is then dropped like a blank one),
// never a value made from its other digits.
TEST(ObsNothingLost, OneRuleForEveryValueCell)
{
    const struct {
        const char* pCell;   // columns 1-14 of the cell
        bool bDelivered;
        double dValue;
    } aCells[] = {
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
    std::vector<std::string> vLines = Header();
    // With a single type a satellite line holds one cell, so a dropped cell shows as an empty
    // value list.
    vLines[3] = HeaderLine("G    1 C1C", "SYS / # / OBS TYPES");
    // Every cell gets an epoch of its own, one second after the last, so that vEpochs[u] belongs
    // to aCells[u] even when the value is dropped.
    for (size_t u = 0; u < std::size(aCells); ++u) {
        std::string sSeconds = std::to_string(u) + ".0000000";
        // Pads the seconds to 11 columns: "0.0000000" has 9 characters and gets two blanks,
        // "14.0000000" has 10 and gets one.
        sSeconds.insert(0, 11 - sSeconds.size(), ' ');
        vLines.push_back("> 2024 01 01 00 00" + sSeconds + "  0  1");
        // The blank after the cell is the loss-of-lock digit and the 7 is the signal strength,
        // which must arrive along with a value that is read.
        vLines.push_back(std::string("G01") + aCells[u].pCell + " 7");
    }
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vEpochs.size(), std::size(aCells));
    for (size_t u = 0; u < std::size(aCells); ++u) {
        SCOPED_TRACE(aCells[u].pCell);
        // The satellite itself is delivered even if its one cell was dropped.
        ASSERT_EQ(r.oOutput.vEpochs[u].vSatellites.size(), 1u);
        const std::vector<RNX_OBSVALUE>& rvValues = r.oOutput.vEpochs[u].vSatellites[0].vValues;
        ASSERT_EQ(rvValues.size(), aCells[u].bDelivered ? 1u : 0u);
        if (aCells[u].bDelivered) {
            // Exact equality is intended: the value read must be the same double as the literal,
            // without a rounding error from joining integer and decimal part.
            EXPECT_EQ(rvValues[0].dValue, aCells[u].dValue);
            EXPECT_EQ(rvValues[0].uSSI, 7);
        }
    }
    EXPECT_TRUE(r.Reports().empty());   // a cell is never reported
}

TEST(ObsNothingLost, EpochCutShortByTheEndOfTheSource)
{
    CHostRun r;
    ASSERT_EQ(r.File("obs-truncated.rnx"), eRNX_S_OK);
    ASSERT_FALSE(r.oOutput.vEpochs.empty());
    // The incomplete epoch is handed over with the satellite it still has, and the shortfall is
    // reported besides.
    const RNX_OBSEPOCH& roLast = r.oOutput.vEpochs.back();
    EXPECT_EQ(roLast.oEpoch.uMinute, 1);
    EXPECT_EQ(roLast.vSatellites.size(), 1u);
    EXPECT_TRUE(r.HasMessage(eRNX_W_DATA_OBS_MISSING, 17, eLABEL_DATA_RECORD));
}

TEST(ObsNothingLost, OverlongLineInsideAnEpochCountsAsOneLine)
{
    std::vector<std::string> vLines = Header();   // 6 lines
    for (const std::string& rsLine : {Epoch("00 00  0.0000000", '0', 3), Sat("G01", 2e7), kLongLine,
                                      Sat("G03", 2.1e7), Epoch("00 00 30.0000000", '0', 1), Sat("G33", 2e7)})
        vLines.push_back(rsLine);
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vEpochs.size(), 2u);
    ASSERT_EQ(r.oOutput.vEpochs[0].vSatellites.size(), 2u);
    EXPECT_EQ(r.oOutput.vEpochs[0].vSatellites[1].uSatellite, 3);
    const std::vector<LineReport> vExpected = {{eRNX_E_FILE_READ_ERROR, 9, eLABEL_UNKNOWN},
                                               {eRNX_W_DATA_OBS_MISSING, 7, eLABEL_DATA_RECORD},
                                               {eRNX_W_DATA_PRN_INVALID, 12, eLABEL_DATA_RECORD}};
    EXPECT_EQ(r.Reports(), vExpected);
}

TEST(ObsNothingLost, OverlongLineInsideASkippedEpoch)
{
    std::vector<std::string> vLines = Header();
    for (const std::string& rsLine : {Epoch("00 00  0.0000000", '0', 2), kLongLine, Sat("G03", 2e7),
                                      Epoch("00 00 30.0000000", '0', 1), Sat("G33", 2e7)})
        vLines.push_back(rsLine);
    CHostRun r;
    r.pReader->SetEpochRange(Time(eRNX_TIME_GPS, 0, 10.0), RNX_DATETIME());
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vEpochs.size(), 1u);
    const std::vector<LineReport> vExpected = {{eRNX_E_FILE_READ_ERROR, 8, eLABEL_UNKNOWN},
                                               {eRNX_W_DATA_OBS_MISSING, 7, eLABEL_DATA_RECORD},
                                               {eRNX_W_DATA_PRN_INVALID, 11, eLABEL_DATA_RECORD}};
    EXPECT_EQ(r.Reports(), vExpected);
}

TEST(ObsNothingLost, OverlongLineInsideAHeaderList)
{
    // 15 types announce a continuation line; the line read in its place is lost.
    std::vector<std::string> vLines = {
        VersionLine("3.04", "OBSERVATION DATA", "G"),
        HeaderLine("STA1", "MARKER NAME"),
        HeaderLine("  4000000.0000  1000000.0000  4800000.0000", "APPROX POSITION XYZ"),
        HeaderLine("G   15 C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q C1W", "SYS / # / OBS TYPES"),
        kLongLine,
        HeaderLine("  2024     1     1     0     0    0.0000000     GPS", "TIME OF FIRST OBS"),
        HeaderLine("", "END OF HEADER"),
        Epoch("00 00  0.0000000", '0', 1),
        Sat("G33", 2e7),
    };
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vObsTypes.size(), 1u);
    EXPECT_EQ(r.oOutput.vObsTypes[0].vCodes.size(), 13u);
    EXPECT_EQ(r.oOutput.vEpochs.size(), 1u);
    const std::vector<LineReport> vExpected = {{eRNX_E_FILE_READ_ERROR, 5, eLABEL_UNKNOWN},
                                               {eRNX_W_DATA_OBS_MISSING, 4, eLABEL_SYS_NR_OBS_TYPES},
                                               {eRNX_W_DATA_PRN_INVALID, 9, eLABEL_DATA_RECORD}};
    EXPECT_EQ(r.Reports(), vExpected);
}

TEST(ObsNothingLost, ScaleFactorWhoseCodesAreAllRefusedScalesNothing)
{
    std::vector<std::string> vLines = Header();
    // C5X is not among the types C1C and L1C, so no code is left for the factor 10. An empty code
    // list otherwise means all types of the system, and the refused line must not be mistaken for
    // that.
    vLines.insert(vLines.begin() + 4, HeaderLine("G   10  1 C5X", "SYS / SCALE FACTOR"));
    vLines.push_back(Epoch("00 00  0.0000000", '0', 1));
    vLines.push_back(Sat("G01", 2e7));
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vEpochs.size(), 1u);
    const std::vector<RNX_OBSVALUE>& rvValues = r.oOutput.vEpochs[0].vSatellites.at(0).vValues;
    ASSERT_EQ(rvValues.size(), 2u);
    // Both values are as written, 2e7 and five times that; a factor of 10 applied to the whole
    // system would have changed them.
    EXPECT_EQ(rvValues[0].dValue, 2e7);
    EXPECT_EQ(rvValues[1].dValue, 1e8);
    EXPECT_TRUE(r.HasMessage(eRNX_W_HEADER_DATA_UNKNOWN, 5, eLABEL_SYS_SCALE_FACTOR));
}

TEST(ObsNothingLost, StatusOfTheCurrentLeapSecondsStands)
{
    std::vector<std::string> vLines = Header();
    vLines.insert(vLines.begin() + 4, HeaderLine("    18    18  2185     7", "LEAP SECONDS"));
    vLines.push_back(Epoch("00 00  0.0000000", '0', 1));
    vLines.push_back(Sat("G01", 2e7));
    for (const eRNX_READSTATUS eAnswer : {eRNX_READ_PAUSE, eRNX_READ_STOP}) {
        SCOPED_TRACE(eAnswer);
        CHostRun r;
        // One LEAP SECONDS line leads to two calls. Only the current value is answered with pause
        // or stop; the CONTINUE given to the full record must not override it.
        r.oOutput.fnAnswer = [&](const std::string& rsCall) {
            return rsCall == "OnLeapSecondsCurrent" ? eAnswer : eRNX_READ_CONTINUE;
        };
        r.Text(vLines);
        EXPECT_EQ(r.oOutput.vLeapSeconds.size(), 1u);   // the full record is still delivered
        EXPECT_TRUE(r.oOutput.vEpochs.empty());
        // Both answers hold the reader back before the first epoch, and the state tells them
        // apart.
        EXPECT_EQ(r.pReader->GetState(), eAnswer == eRNX_READ_PAUSE ? eRNX_STATE_PAUSED : eRNX_STATE_FINISHED);
    }
}

TEST(ObsNothingLost, ReplayStopsBeforeTheEventOfTheNextStation)
{
    CHostRun r(eRNX_RO_DOM | eRNX_RO_APPLY_PHASE_SHIFTS);
    ASSERT_EQ(r.File("obs-stations.rnx"), eRNX_S_OK);
    // A copy, so that the output filled during the replays cannot disturb the headers being
    // iterated over.
    const std::vector<RNX_OBSHEADER> vHeaders = r.oOutput.vHeaders;
    ASSERT_EQ(vHeaders.size(), 3u);
    // Each stretch holds its own two epochs; the new-site event after the second stretch, with the
    // next station's MARKER NAME, belongs to none of them.
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Convert and the earlier replays wrote to the same output, so the lists are emptied to
        // count one stretch alone.
        r.oOutput.vEpochs.clear();
        r.oOutput.vEvents.clear();
        r.oOutput.vMarkerNames.clear();
        ASSERT_EQ(r.pReader->ReadStation(vHeaders[i]), eRNX_S_OK);
        EXPECT_EQ(r.oOutput.vEpochs.size(), 2u);
        EXPECT_TRUE(r.oOutput.vEvents.empty());
        EXPECT_TRUE(r.oOutput.vMarkerNames.empty());
    }
}

TEST(ObsNothingLost, TrimmedCycleSlipLineIsRead)
{
    std::vector<std::string> vLines = Header();
    vLines.push_back(Epoch("00 00  0.0000000", '6', 2));
    vLines.push_back("G01" + std::string(16, ' ') + "         1.500");   // both cells
    vLines.push_back("G02         2.500");                                 // the L1C cell trimmed away
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vEvents.size(), 1u);
    const RNX_OBSEVENT& roEvent = r.oOutput.vEvents[0];
    ASSERT_EQ(roEvent.vSatellites.size(), 2u);
    EXPECT_EQ(roEvent.vSatellites[0].vPhases.size(), 1u);
    EXPECT_EQ(roEvent.vSatellites[1].uSatellite, 2);
    // A slip given for C1C is no phase, so G02 is listed with an empty phase list, and the short
    // line raises no message.
    EXPECT_TRUE(roEvent.vSatellites[1].vPhases.empty());
    EXPECT_TRUE(r.Reports().empty());
}

TEST(ObsNothingLost, GlonassSlotOutOfRangeKeepsTheValidPairs)
{
    std::vector<std::string> vLines = Header("R", "GLO");
    vLines.insert(vLines.begin() + 4, HeaderLine("  3 R01  1 R25  1 R02 -4", "GLONASS SLOT / FRQ #"));
    vLines.push_back(Epoch("00 00  0.0000000", '0', 1));
    vLines.push_back(Sat("R01", 2e7));
    CHostRun r;
    ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
    ASSERT_EQ(r.oOutput.vSlots.size(), 2u);
    EXPECT_EQ(r.oOutput.vSlots[0].uSlot, 1);
    EXPECT_EQ(r.oOutput.vSlots[1].uSlot, 2);
    EXPECT_EQ(r.oOutput.vSlots[1].iFrequencyNumber, -4);
    const std::vector<LineReport> vExpected = {{eRNX_W_DATA_PRN_INVALID, 5, eLABEL_GLONASS_SLOT_FRQ_NR}};
    EXPECT_EQ(r.Reports(), vExpected);
}

TEST(ObsNothingLost, UtcWindowIsConvertedWhateverTheLabelOrder)
{
    const std::string sLeap = HeaderLine("    18", "LEAP SECONDS");
    for (const size_t uLeapAt : {4u, 6u}) {   // before and after TIME OF FIRST OBS
        SCOPED_TRACE(uLeapAt);
        std::vector<std::string> vLines = Header();
        vLines.insert(vLines.begin() + static_cast<std::ptrdiff_t>(uLeapAt), sLeap);
        // Epochs at 0, 30, 60 and 90 seconds. The converted window begins and ends exactly on the
        // second and third, so both limits are inclusive; read as GPS time, 12 to 42 seconds would
        // hold just the one at 30.
        for (const char* pTime : {"00 00  0.0000000", "00 00 30.0000000", "00 01  0.0000000", "00 01 30.0000000"}) {
            vLines.push_back(Epoch(pTime, '0', 1));
            vLines.push_back(Sat("G01", 2e7));
        }
        CHostRun r;
        // 00:00:12 to 00:00:42 UTC are 00:00:30 to 00:01:00 GPS.
        r.pReader->SetEpochRange(Time(eRNX_TIME_UTC, 0, 12.0), Time(eRNX_TIME_UTC, 0, 42.0));
        ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
        ASSERT_EQ(r.oOutput.vEpochs.size(), 2u);
        EXPECT_EQ(r.oOutput.vEpochs[0].oEpoch.dSeconds, 30.0);
        EXPECT_EQ(r.oOutput.vEpochs[1].oEpoch.uMinute, 1);
    }
}

TEST(ObsNothingLost, TimeSystemWithoutTimeOfFirstObs)
{
    const struct {
        const char* pSystem;
        uint32_t uTimeSystem;
    } aCases[] = {{"G", eRNX_TIME_GPS}, {"R", eRNX_TIME_GLO}, {"E", eRNX_TIME_GAL}, {"C", eRNX_TIME_BDT},
                  {"J", eRNX_TIME_QZS}, {"I", eRNX_TIME_IRN}, {"S", eRNX_TIME_GPS}, {"M", eRNX_TIME_NONE}};
    for (const auto& roCase : aCases) {
        SCOPED_TRACE(roCase.pSystem);
        // Without the label the time system has to come from the system in the version line: SBAS
        // falls back to GPS time, and a mixed file gives no answer, hence eRNX_TIME_NONE.
        std::vector<std::string> vLines = Header(roCase.pSystem, "", false);
        vLines.push_back(Epoch("00 00  0.0000000", '0', 1));
        vLines.push_back(Sat("G01", 2e7));
        CHostRun r;
        ASSERT_EQ(r.Text(vLines), eRNX_S_OK);
        // The satellite is G01 whatever the system of the file, so the checks look at the epoch
        // and not at its satellites.
        ASSERT_EQ(r.oOutput.vEpochs.size(), 1u);
        EXPECT_EQ(r.oOutput.vEpochs[0].oEpoch.uTimeSystem, roCase.uTimeSystem);
        EXPECT_TRUE(r.HasMessage(eRNX_W_HEADER_DATA_MISSING, 6, eLABEL_TIME_OF_FIRST_OBS));
    }
}

}  // namespace

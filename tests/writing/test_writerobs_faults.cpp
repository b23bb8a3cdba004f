// Observation writer faults, seen as a host sees them: what the calls return and report, the bytes
// on disk, and what a reader delivers of the written file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RnxKeywordWriter.h"
#include "writer_fault_support.h"

using namespace writerfault;

namespace {

// A NaN means "not given" for a bias or a phase correction and is a plain fault elsewhere, so
// tests that loop over bad numbers have to treat it apart from the infinities.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// A test whose writers must meet in one folder calls this once and keeps the string, as the test
// with a second writer does; a test that loops calls it again for the next pass.
std::string Dir()
{
    return FreshDir("w4-faults");
}

// Every line ends with CR LF, holds no other control character and keeps its label in columns 61-80.
void ExpectCleanLines(const std::string& rsFile)
{
    // The search is for the pair CR LF, so a lone CR or LF stays inside sLine and is caught by the
    // control character check below. A fatal assertion leaves this helper but not the calling
    // test, which goes on with its own checks.
    size_t uStart = 0;
    while (uStart < rsFile.size()) {
        const size_t uEnd = rsFile.find("\r\n", uStart);
        ASSERT_NE(uEnd, std::string::npos) << "unterminated line at " << uStart;
        const std::string sLine = rsFile.substr(uStart, uEnd - uStart);
        // The cast matters where char is signed: a byte from 0x80 up would be negative there,
        // hence below 0x20, and would be reported as a control character.
        for (const char c : sLine)
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F) << sLine;
        // Epoch lines, which start with '>', are exempt from the width limit. Satellite lines are
        // not: at 3 columns for the satellite and 16 per value, four values take 67 columns and
        // five would take 83, so the helper suits files with few observation types.
        if (sLine.empty() || sLine[0] != '>') {
            EXPECT_LE(sLine.size(), 80u) << sLine;
        }
        uStart = uEnd + 2;
    }
}

} // namespace

// ---- 11, 22: invalid epochs and events are refused before anything is written ----

TEST(WriterObsFaults, EpochWithATimeSystemOutsideTheTableIsRefused)
{
    // The time system is the one thing wrong in both calls: the event copies the epoch's time but
    // has a valid flag. The file that must not exist is the one a good epoch would have opened:
    // TEST for the station, 036 for 5 February (31 + 5), 0 for the whole day, 20 for the year and
    // O for observations.
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    oEpoch.oEpoch.uTimeSystem = 9;
    EXPECT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_W_DATA_INVALID);
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = oEpoch.oEpoch;
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_W_DATA_INVALID);
    oHost.Release();
    EXPECT_FALSE(std::filesystem::exists(oHost.Path("TEST0360.20O")));
}

// Four bad flags are tried, first without a time and then with one, because an event without a
// time can take another path in the writer: before the header it is held back. The exact line
// positions checked afterwards prove that the eight refused calls left no trace between the two
// good epochs.
TEST(WriterObsFaults, EventFlagsOutsideThreeToSevenAreRefusedAndWriteNothing)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_OBSEPOCH oFirst = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oFirst), eRNX_S_OK);
    for (uint32_t uFlag : {0u, 1u, 2u, 8u}) {
        RNX_OBSEVENT oEvent;
        oEvent.uFlag = uFlag;
        EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_W_DATA_INVALID) << uFlag;
        // This time lies between the two epochs of the test, so the flag remains the reason for
        // the refusal.
        oEvent.oEpoch = Gps(2020, 2, 5, 1, 0, 10.0);
        EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_W_DATA_INVALID) << uFlag;
    }
    // A header setter now must open a record of its own, not land in a data epoch.
    EXPECT_EQ(oHost.pInput->SetMarkerNumber("M1"), eRNX_S_OK);
    RNX_OBSEPOCH oSecond = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oSecond), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vLines = oHost.FileLines("TEST0360.20O");
    const size_t uEnd = EndOfHeader(vLines);
    // Expected after the end of the header: the epoch line at +1 with its two satellites at +2 and
    // +3, the flag-4 record at +4 with its one header line at +5, then the second epoch at +6 with
    // satellites at +7 and +8. The guard covers the last of these before the lines are indexed.
    ASSERT_LT(uEnd + 8, vLines.size());
    // The first 35 columns of an epoch line run from '>' through the date, the time and the flag
    // to the number of satellites, here flag 0 and 2 satellites. Cutting there keeps the
    // comparison free of whatever may follow, such as a clock offset.
    EXPECT_EQ(vLines[uEnd + 1].substr(0, 35), "> 2020 02 05 01 00  0.0000000  0  2");
    EXPECT_EQ(vLines[uEnd + 4], RecordLine("4", 1));
    EXPECT_EQ(vLines[uEnd + 5], Line("M1", "MARKER NUMBER"));
    EXPECT_EQ(vLines[uEnd + 6].substr(0, 35), "> 2020 02 05 01 00 30.0000000  0  2");

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    // The refused events and the marker number record must not count as epochs, and the reader
    // must have nothing to report about the record between them.
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 2u);
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
}

// ---- 16: RINEX 2 versions and setters that store nothing ----

TEST(WriterObsFaults, RinexTwoVersionsAndBadValuesAreRefusedAndNotStored)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    struct Case {
        float fVersion;
        eRNX_ERROR eResult;
    };
    // Two kinds of refusal are told apart: a real number that names a version the writer does not
    // produce is "not supported", while NaN and infinity are not versions at all and count as
    // invalid data. Since nothing may be stored, the first line of the file still has to show
    // 3.04.
    for (const Case& roCase : {Case{2.11f, eRNX_E_NOT_SUPPORTED_BY_VERSION}, Case{2.20f, eRNX_E_NOT_SUPPORTED_BY_VERSION},
                               Case{1.0f, eRNX_E_NOT_SUPPORTED_BY_VERSION},
                               Case{std::numeric_limits<float>::quiet_NaN(), eRNX_W_DATA_INVALID},
                               Case{std::numeric_limits<float>::infinity(), eRNX_W_DATA_INVALID}}) {
        RNX_RINEXVERSIONTYPE oVersion;
        oVersion.fVersion = roCase.fVersion;
        oVersion.uFileType = eRNX_FILETYPE_OBS;
        oVersion.uSatSystem = eRNX_SYS_GPS;
        EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), roCase.eResult) << roCase.fVersion;
    }
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "HOSTPGM";
    oProgram.oDate = Gps(2020, 2, 5, 1, 0, 0.0);
    // 20 is outside the time system table. The assignment of a new date two lines further replaces
    // it, so the second call fails for its width alone.
    oProgram.oDate.uTimeSystem = 20;
    EXPECT_EQ(oHost.pInput->SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID);
    // The usual form "yyyymmdd hhmmss zzz" takes 19 of the 20 columns. A year of five digits and a
    // month of three give 5 + 3 + 2 + 1 + 6 + 1 + 3 = 21, one too many.
    oProgram.oDate = Gps(12020, 100, 5, 1, 0, 0.0);   // a date field of 21 columns
    EXPECT_EQ(oHost.pInput->SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID);

    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vLines = oHost.FileLines("TEST0360.20O");
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(vLines[0], Line("     3.04           OBSERVATION DATA    G: GPS", "RINEX VERSION / TYPE"));
    // The header still has its program line, one of the writer's own making, so the proof of the
    // refusal is that the host's program name is absent from it, not that the line is.
    ASSERT_EQ(WithLabel(vLines, "PGM / RUN BY / DATE").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "PGM / RUN BY / DATE")[0].find("HOSTPGM"), std::string::npos);
}

// ---- 12: one phase-shift label per header ----

TEST(WriterObsFaults, VersionChangeBeforeTheHeaderLeavesOnePhaseShiftLabel)
{
    // The phase shift is given while the writer is set to 3.01, whose label has the plural form,
    // and the version then changes to 3.04, whose label is singular. What was stored under the old
    // label must move to the new one, or the header would carry both or keep one that does not
    // belong to its version.
    HostObsWriter oHost(Dir(), eRNX_VERSION_301);
    SetStation(oHost.pInput);
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GPS;
    oTypes.vCodes = {Code("C1C"), Code("L2X")};
    oHost.pInput->SetSysObsTypes(oTypes);
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = Code("L2X");
    ASSERT_EQ(oHost.pInput->SetPhaseShift(oShift, -0.25), eRNX_S_OK);   // stored as SYS / PHASE SHIFTS
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.04f;
    oVersion.uFileType = eRNX_FILETYPE_OBS;
    oVersion.uSatSystem = eRNX_SYS_GPS;
    ASSERT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vLines = oHost.FileLines("TEST0360.20O");
    EXPECT_TRUE(WithLabel(vLines, "SYS / PHASE SHIFTS").empty());
    const std::vector<std::string> vShifts = WithLabel(vLines, "SYS / PHASE SHIFT");
    ASSERT_EQ(vShifts.size(), 1u);
    // The 18 columns are the system, a blank, the code, a blank, the correction in 8 columns, two
    // blanks and a satellite count in 2 columns. The count is blank because no satellites were
    // listed, which makes the shift hold for the whole system.
    EXPECT_EQ(vShifts[0].substr(0, 18), "G L2X -0.25000    ");

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vPhaseCorrections.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vPhaseCorrections[0], -0.25);
}

// ---- 13, 25: comment text never breaks a line ----

TEST(WriterObsFaults, CommentsOfAddCommentAndOfAStationHeaderFollowOneRule)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "TEST";
    oStation.sReceiverType = "RECEIVER";
    oStation.sAntennaType = "ANTENNA";
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = 4000000.0;
    // The literal is split after \x01 because a hex escape takes in as many hex digits as follow,
    // and the B and E of BELL are hex digits. The 70 x's are longer than the 60 columns a comment
    // has, so they need a second line.
    oStation.vComments = {"FIRST\r\nSECOND", "TAB\tAND\x01" "BELL", std::string(70, 'x')};
    ASSERT_EQ(oHost.pInput->SetStationHeader(oStation), eRNX_S_OK);
    // Split for the same reason: the E after \x1b would otherwise become part of the escape. The
    // lone CR must start a new comment line just as CR LF does, while the escape character becomes
    // a blank.
    EXPECT_EQ(oHost.pInput->AddComment("HOST\x1b" "ESC\rNEXT"), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    // By now the header is written, so this comment goes into the body. The vertical tab must turn
    // into a blank there too and not break the line.
    EXPECT_EQ(oHost.pInput->AddComment("LATE\vLINE"), eRNX_S_OK);
    oHost.Release();

    const std::string sFile = ReadFile(oHost.Path("TEST0360.20O"));
    ExpectCleanLines(sFile);
    const std::vector<std::string> vComments = WithLabel(Lines(sFile), "COMMENT");
    // One rule for both ways in: a line break starts a new COMMENT line, another control character
    // turns into a single blank, and text beyond 60 columns continues on the next line, so 70 x's
    // become 60 and 10. The station header's comments come first because it was set before
    // AddComment was called.
    const std::vector<std::string> vExpected = {
        Line("FIRST", "COMMENT"),         Line("SECOND", "COMMENT"),   Line("TAB AND BELL", "COMMENT"),
        Line(std::string(60, 'x'), "COMMENT"), Line(std::string(10, 'x'), "COMMENT"),
        Line("HOST ESC", "COMMENT"),      Line("NEXT", "COMMENT"),     Line("LATE LINE", "COMMENT")};
    // More comments may follow these, so the count is a lower bound and the comparison covers the
    // leading lines. It must be fatal, as the iterator range below would otherwise run past the
    // end.
    ASSERT_GE(vComments.size(), vExpected.size());
    EXPECT_EQ(std::vector<std::string>(vComments.begin(), vComments.begin() + vExpected.size()), vExpected);

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
}

// ---- 17, 24: values that a line cannot hold ----

TEST(WriterObsFaults, HeaderValuesThatDoNotFitAreRefusedAndNothingIsStored)
{
    HostObsWriter oHost(Dir());
    IRnxWriterInputObs* pInput = oHost.pInput;
    SetStation(pInput);
    const auto Xyz = [](double dC1, double dC2, double dC3) {
        RNX_ANTENNAXYZ oXyz;
        oXyz.uKind = eRNX_COORD_XYZ;
        oXyz.dC1 = dC1;
        oXyz.dC2 = dC2;
        oXyz.dC3 = dC3;
        return oXyz;
    };
    // 1e14 is the nearest miss: it has 15 digits before the decimal point, one more than the 14
    // columns of a coordinate, so dropping decimals cannot make it fit. 1e300 is finite but far
    // beyond any column, and the rest are not finite.
    for (double dBad : {kNaN, kInf, -kInf, 1e300, 1e14}) {
        SCOPED_TRACE(dBad);
        RNX_APPROXPOSITION oPosition;
        oPosition.uKind = eRNX_COORD_XYZ;
        // The bad value changes place from call to call: second component here, first in the
        // delta, third in the boresight. A range check that looks at one component would let some
        // of these through.
        oPosition.dC2 = dBad;
        EXPECT_EQ(pInput->SetApproxPosition(oPosition), eRNX_W_DATA_INVALID);
        RNX_ANTENNADELTA oDelta;
        oDelta.uKind = eRNX_COORD_HEN;
        oDelta.dC1 = dBad;
        EXPECT_EQ(pInput->SetAntennaDelta(oDelta), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pInput->SetAntennaBoresight(Xyz(0.0, 0.0, dBad)), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pInput->SetAntennaZeroDirXyz(Xyz(dBad, 0.0, 1.0)), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pInput->SetCenterOfMass(Xyz(0.0, dBad, 0.0)), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pInput->SetAntennaZeroDirAzimuth(dBad), eRNX_W_DATA_INVALID);
        RNX_ANTPHASECENTER oCenter;
        oCenter.uSystem = eRNX_SYS_GPS;
        oCenter.oCode = Code("L1C");
        oCenter.oOffset.dC1 = dBad;
        EXPECT_EQ(pInput->SetAntennaPhaseCenter(oCenter), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pInput->SetInterval(dBad, 0.0), eRNX_W_DATA_INVALID);
        if (!std::isnan(dBad)) {   // NaN is a bias or correction not given
            RNX_GLOCODPHSBIS oBiases;
            oBiases.dC1C = dBad;
            EXPECT_EQ(pInput->SetGlonassCodPhsBis(oBiases), eRNX_W_DATA_INVALID);
            RNX_PHASESHIFT oShift;
            oShift.uSystem = eRNX_SYS_GPS;
            oShift.oCode = Code("L1C");
            EXPECT_EQ(pInput->SetPhaseShift(oShift, dBad), eRNX_W_DATA_INVALID);
        }
    }
    // What the reader accepts comes back in a line that it accepts: fewer decimals.
    RNX_APPROXPOSITION oFar;
    oFar.uKind = eRNX_COORD_XYZ;
    // Eleven digits, a point and the usual four decimals need 16 columns where 14 are available,
    // so the writer drops to two: 11 + 1 + 2 = 14. The interval below has 10 columns: 12345678.500
    // would take 12, and 12345678.5 takes exactly 10.
    oFar.dC1 = 34567890120.0;
    oFar.dC2 = -1.5;
    EXPECT_EQ(pInput->SetApproxPosition(oFar), eRNX_S_OK);
    EXPECT_EQ(pInput->SetInterval(12345678.5, 0.0), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();

    const std::string sFile = ReadFile(oHost.Path("TEST0360.20O"));
    ExpectCleanLines(sFile);
    // The text "nan" or "inf" is what formatting a value that is not finite would put into a line,
    // so the whole file is searched and not just the labels checked below.
    EXPECT_EQ(sFile.find("nan"), std::string::npos);
    EXPECT_EQ(sFile.find("inf"), std::string::npos);
    const std::vector<std::string> vLines = Lines(sFile);
    // These labels were given nothing but bad values, so their lines must be missing altogether.
    // The position and the interval are checked separately, because a good value was set for them
    // after the refusals.
    for (const char* pLabel : {"ANTENNA: B.SIGHT XYZ", "ANTENNA: ZERODIR XYZ",
                               "CENTER OF MASS: XYZ", "ANTENNA: ZERODIR AZI", "ANTENNA: PHASECENTER",
                               "GLONASS COD/PHS/BIS"})
        EXPECT_TRUE(WithLabel(vLines, pLabel).empty()) << pLabel;
    ASSERT_EQ(WithLabel(vLines, "APPROX POSITION XYZ").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "APPROX POSITION XYZ")[0],
              Line("34567890120.00       -1.5000        0.0000", "APPROX POSITION XYZ"));
    ASSERT_EQ(WithLabel(vLines, "INTERVAL").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "INTERVAL")[0], Line("12345678.5", "INTERVAL"));

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    // Exact comparison is sound: the position is a whole number and the interval ends in .5, so
    // neither lost anything with the dropped decimals and both are exact as doubles.
    EXPECT_EQ(oRead.oOutput.oPosition.dC1, 34567890120.0);
    ASSERT_EQ(oRead.oOutput.vIntervals.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vIntervals[0], 12345678.5);
}

// ---- 23: GLONASS slots that the reader refuses are left out ----

TEST(WriterObsFaults, GlonassPairsOutsideTheReaderRangesRefuseTheList)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    const auto Pair = [](uint8_t uSlot, int8_t iNumber) {
        RNX_GLOSLOTFRQ oPair;
        oPair.uSlot = uSlot;
        oPair.iFrequencyNumber = iNumber;
        return oPair;
    };
    for (const RNX_GLOSLOTFRQ& roBad : {Pair(25, 5), Pair(2, 14), Pair(0, 1), Pair(4, -8)})
        EXPECT_EQ(oHost.pInput->SetGlonassSlotFrq({Pair(1, -4), roBad, Pair(3, 13)}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oHost.pInput->SetGlonassSlotFrq({Pair(30, 0)}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    EXPECT_EQ(oHost.pInput->SetGlonassSlotFrq({Pair(1, -4), Pair(3, 13)}), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vSlots = WithLabel(oHost.FileLines("TEST0360.20O"), "GLONASS SLOT / FRQ #");
    ASSERT_EQ(vSlots.size(), 1u);
    EXPECT_EQ(vSlots[0], Line("  2 R01 -4 R03 13", "GLONASS SLOT / FRQ #"));

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vSlots.size(), 2u);
    EXPECT_EQ(oRead.oOutput.vSlots[1].uSlot, 3u);
    EXPECT_EQ(oRead.oOutput.vSlots[1].iFrequencyNumber, 13);
}

// An empty table says that there are no slots, which differs from a table not given. It therefore
// gets a line of its own with the count 0 instead of no line.
TEST(WriterObsFaults, EmptyGlonassTableIsWrittenWithCountZeroAndReadBack)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    EXPECT_EQ(oHost.pInput->SetGlonassSlotFrq({}), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vSlots = WithLabel(oHost.FileLines("TEST0360.20O"), "GLONASS SLOT / FRQ #");
    ASSERT_EQ(vSlots.size(), 1u);
    EXPECT_EQ(vSlots[0], Line("  0", "GLONASS SLOT / FRQ #"));

    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    // The empty vSlots below would look the same if the reader had skipped the line. The count in
    // the log shows that the callback did come, once.
    EXPECT_EQ(std::count(oRead.oOutput.vLog.begin(), oRead.oOutput.vLog.end(), "OnGlonassSlotFrq"), 1);
    EXPECT_TRUE(oRead.oOutput.vSlots.empty());
}

// ---- 21: events without a time before the header ----

TEST(WriterObsFaults, EventWithoutTimeBeforeTheHeaderFollowsTheHeader)
{
    for (bool bOpened : {true, false}) {
        SCOPED_TRACE(bOpened ? "host opened the file" : "writer names the file");
        HostObsWriter oHost(Dir());
        SetStation(oHost.pInput);
        const std::string sName = bOpened ? "host.rnx" : "TEST0360.20O";
        if (bOpened) {
            ASSERT_EQ(oHost.pInput->OpenFile(sName), eRNX_S_OK);
        }
        RNX_OBSEVENT oEvent;
        oEvent.uFlag = eRNX_EPOCHFLAG_NEW_SITE;
        // Without a time no file can be named for it: with none open, nothing may promise it one.
        EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), bOpened ? eRNX_S_OK : eRNX_W_DATA_EPOCH_MISSING);
        EXPECT_EQ(oHost.pInput->AddComment("AFTER EVENT"), eRNX_S_OK);
        RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
        ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
        oHost.Release();
        const std::vector<std::string> vLines = oHost.FileLines(sName);
        ASSERT_FALSE(vLines.empty());
        EXPECT_EQ(LabelOf(vLines[0]), "RINEX VERSION / TYPE");
        const size_t uEnd = EndOfHeader(vLines);
        ASSERT_LT(uEnd + 2, vLines.size());
        if (bOpened) {
            EXPECT_EQ(vLines[uEnd + 1], RecordLine("3", 0));
            EXPECT_EQ(vLines[uEnd + 2].substr(0, 35), "> 2020 02 05 01 00  0.0000000  0  2");
        } else {
            EXPECT_EQ(vLines[uEnd + 1].substr(0, 35), "> 2020 02 05 01 00  0.0000000  0  2");
        }

        const ReadBack oRead(oHost.Path(sName));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        ASSERT_FALSE(oRead.oOutput.vEvents.empty());   // then the statistics at the end
        EXPECT_EQ(oRead.oOutput.vEvents[0].uFlag,
                  uint32_t(bOpened ? eRNX_EPOCHFLAG_NEW_SITE : eRNX_EPOCHFLAG_HEADER_INFO));
        EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    }
}

// The same rule as for a held event, reached through WriteEpoch: a flag-3 epoch without satellites
// of a moving station is itself an event record, here one with a time. The host opens the file
// first and no data epoch has been written when it arrives.
TEST(WriterObsFaults, NewSiteEpochOfAMovingStationBeforeTheHeaderFollowsTheHeader)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    oHost.pInput->SetOptions(eRNX_WO_STATION_HEADER);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "TEST";
    oStation.uKinematic = 1;
    ASSERT_EQ(oHost.pInput->SetStationHeader(oStation), eRNX_S_OK);
    ASSERT_EQ(oHost.pInput->OpenFile("host.rnx"), eRNX_S_OK);
    RNX_OBSEPOCH oNewSite = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    oNewSite.uFlag = eRNX_EPOCHFLAG_NEW_SITE;
    oNewSite.vSatellites.clear();
    EXPECT_EQ(oHost.pInput->WriteEpoch(oNewSite), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vLines = oHost.FileLines("host.rnx");
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(LabelOf(vLines[0]), "RINEX VERSION / TYPE");
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 2, vLines.size());
    // Compared as a whole line: the time is kept, the flag is 3 and the count is 0. The reader
    // then delivers one epoch and not two, since this record holds no observations.
    EXPECT_EQ(vLines[uEnd + 1], "> 2020 02 05 01 00  0.0000000  3  0");
    const ReadBack oRead(oHost.Path("host.rnx"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
}

// The first epoch goes into the file that the writer names itself, so the writer knows a first and
// a last time when the host changes files. The new file receives one event without a time and no
// epoch, and its header must still be written although no epoch ever triggers it.
TEST(WriterObsFaults, FileOfEventsWithoutTimeGetsAHeaderWithoutTimes)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    ASSERT_EQ(oHost.pInput->OpenFile("events.rnx"), eRNX_S_OK);
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_NEW_SITE;
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vLines = oHost.FileLines("events.rnx");
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(LabelOf(vLines[0]), "RINEX VERSION / TYPE");
    // The times of the first file do not stand for this one.
    EXPECT_TRUE(WithLabel(vLines, "TIME OF FIRST OBS").empty());
    EXPECT_TRUE(WithLabel(vLines, "TIME OF LAST OBS").empty());
    const size_t uEnd = EndOfHeader(vLines);
    // The event's record has to be the last line: with no epochs in the file, no statistics record
    // follows it.
    ASSERT_EQ(uEnd + 2, vLines.size());
    EXPECT_EQ(vLines[uEnd + 1], RecordLine("3", 0));
    const ReadBack oRead(oHost.Path("events.rnx"));
    ASSERT_EQ(oRead.oOutput.vEvents.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vEvents[0].uFlag, uint32_t(eRNX_EPOCHFLAG_NEW_SITE));
}

TEST(WriterObsFaults, EventHeldIsWrittenBeforeItsTypesGo)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    ASSERT_EQ(oHost.pInput->OpenFile("host.rnx"), eRNX_S_OK);
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_S_OK);
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    // Without types no header could be written for it later: it is written before they go.
    RNX_SYSOBSTYPES oNone;
    oNone.uSystem = eRNX_SYS_GPS;
    ASSERT_EQ(oHost.pInput->SetSysObsTypes(oNone), eRNX_S_OK);
    oHost.Release();
    for (const RNX_ERRORINFO& roInfo : oHost.oListener.vMessages)
        EXPECT_NE(roInfo.uCode, uint32_t(eRNX_W_DATA_INVALID)) << "the event was written";
    const ReadBack oRead(oHost.Path("host.rnx"));
    ASSERT_EQ(oRead.oOutput.vEvents.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vEvents[0].uFlag, uint32_t(eRNX_EPOCHFLAG_EXTERNAL_EVENT));
}

TEST(WriterObsFaults, EventWithoutTimeIsRefusedWhereNoFileCanTakeIt)
{
    HostObsWriter oHost(Dir());
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    // Neither types nor a file: no file can be named without a time.
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_W_DATA_EPOCH_MISSING);
    // A file the host opened, but no types: no header can be written for it.
    ASSERT_EQ(oHost.pInput->OpenFile("host.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_E_HEADER_DATA_MISSING);
    // A time without its time system cannot be written on the event line.
    SetStation(oHost.pInput);
    oEvent.oEpoch = Gps(2020, 2, 5, 1, 0, 0.0);
    oEvent.oEpoch.uTimeSystem = 0;
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_W_DATA_INVALID);
    oHost.Release();
    EXPECT_TRUE(oHost.FileLines("host.rnx").empty());
}

// ---- 15: a setter called from a report about the header ----

namespace {

// Answers each missing-label report with a comment, as a host logging into the file would.
class CCommentingListener : public CRecordingListener {
public:
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        // The base class records the message first, so the report is kept whatever the call back
        // into the writer does.
        CRecordingListener::OnMessage(roInfo);
        // This calls the writer from inside its own WriteEpoch, while it is checking the header.
        // Reacting to a single label limits it to the case under test, and the null check lets the
        // test switch the reaction off.
        if (pInput != nullptr && roInfo.uLabel == eLABEL_MARKER_TYPE)
            pInput->AddComment("MARKER TYPE MISSING");
        return eRNX_S_OK;
    }
    // Not owned. The test sets it once the writer input exists and clears it before that input is
    // released, so that reports made during Release do not call back into it.
    IRnxWriterInputObs* pInput = nullptr;
};

} // namespace

// The facade is built by hand because the test needs its own listener, and the listener needs the
// writer input in turn. Hence the order: listener to the facade, then the input from the facade,
// then the input to the listener, and the reverse at the end.
TEST(WriterObsFaults, LineStoredFromAReportAboutTheHeaderGoesIntoARecord)
{
    const std::string sDir = Dir();
    CCommentingListener oListener;
    IRnxWriter* pFacade = nullptr;
    GetNewRnxWriter(pFacade);
    pFacade->SetErrorListener(&oListener);
    IRnxWriterInputObs* pInput = nullptr;
    pFacade->CreateInputObs(pInput, 0);
    oListener.pInput = pInput;
    pInput->SetOutputDirectory(sDir);
    SetStation(pInput);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oListener.pInput = nullptr;
    pInput->Release();
    ReleaseRnxWriter(pFacade);

    const std::string sPath = RnxJoinPath(sDir, "TEST0360.20O");
    const std::vector<std::string> vLines = Lines(ReadFile(sPath));
    const size_t uEnd = EndOfHeader(vLines);
    // The comment came too late for the header that was being reported on. It must be neither lost
    // nor squeezed in, but wait for a flag-4 record of one line between the end of the header and
    // the first epoch.
    ASSERT_LT(uEnd + 3, vLines.size());
    EXPECT_EQ(vLines[uEnd + 1], RecordLine("4", 1));
    EXPECT_EQ(vLines[uEnd + 2], Line("MARKER TYPE MISSING", "COMMENT"));
    EXPECT_EQ(vLines[uEnd + 3].substr(0, 35), "> 2020 02 05 01 00  0.0000000  0  2");

    const ReadBack oRead(sPath);
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
}

// ---- 10: a host's station header after the first epoch ----

TEST(WriterObsFaults, StationHeaderFromAReaderNeverDamagesTheCurrentFile)
{
    // The host indexes the stations of a file and writes them one after the other, each with the
    // header that the reader delivered for it.
    struct CStationHost : public CObsTestOutput {
        eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
        {
            if (pInput != nullptr)
                vResults.push_back(pInput->WriteEpochCopy(roEpoch));
            return CObsTestOutput::OnEpoch(roEpoch);
        }
        IRnxWriterInputObs* pInput = nullptr;
        std::vector<eRNX_ERROR> vResults;
    } oSource;
    CRecordingListener oReadListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oReadListener);
    pReader->SetOutputObs(&oSource);
    pReader->SetOptions(eRNX_RO_DOM);
    pReader->SetInputFiles({std::string(KVORINEX_TEST_DATA_DIR) + "/obs-stations.rnx"});
    ASSERT_EQ(pReader->Convert(), eRNX_S_OK);
    const std::vector<RNX_OBSHEADER> vStations = oSource.vHeaders;
    ASSERT_FALSE(vStations.empty());
    ASSERT_EQ(vStations.back().sMarkerName, "STA2");

    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput, "STA1");
    oSource.pInput = oHost.pInput;
    for (const RNX_OBSHEADER& roStation : vStations) {
        EXPECT_EQ(oHost.pInput->SetStationHeader(roStation), eRNX_S_OK);
        EXPECT_EQ(pReader->ReadStation(roStation), eRNX_S_OK);
    }
    ReleaseRnxReader(pReader);
    oHost.Release();
    for (const eRNX_ERROR eResult : oSource.vResults)
        EXPECT_EQ(eResult, eRNX_S_OK);

    // One file for the day, with what the epochs written say.
    const std::vector<std::string> vNames = {"STA10010.24O"};
    std::vector<std::string> vFound;
    for (const auto& roEntry : std::filesystem::directory_iterator(oHost.sDir))
        vFound.push_back(roEntry.path().filename().string());
    ASSERT_EQ(vFound, vNames);
    const std::vector<std::string> vLines = oHost.FileLines(vNames[0]);
    ASSERT_EQ(WithLabel(vLines, "TIME OF LAST OBS").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "TIME OF LAST OBS")[0],
              Line("  2024    01    01    00    03   30.0000000     GPS", "TIME OF LAST OBS"));
    ASSERT_EQ(WithLabel(vLines, "INTERVAL").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "INTERVAL")[0], Line("    30.000", "INTERVAL"));
    ASSERT_EQ(WithLabel(vLines, "# OF SATELLITES").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "# OF SATELLITES")[0], Line("     3", "# OF SATELLITES"));
    EXPECT_EQ(WithLabel(vLines, "MARKER NAME").back(), Line("STA2", "MARKER NAME"));

    const ReadBack oRead(oHost.Path(vNames[0]));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), oSource.vResults.size());
    // The stretches: STA1, STA1 moving (after the flag-2 event of the source), STA2.
    ASSERT_EQ(vStations.size(), 3u);
    std::vector<uint32_t> vFlags;
    for (const RNX_OBSEVENT& roEvent : oRead.oOutput.vEvents)
        vFlags.push_back(roEvent.uFlag);
    EXPECT_EQ(vFlags, (std::vector<uint32_t>{eRNX_EPOCHFLAG_MOVING_ANTENNA, eRNX_EPOCHFLAG_NEW_SITE,
                                             eRNX_EPOCHFLAG_HEADER_INFO}));
    EXPECT_EQ(oRead.oOutput.vMarkerNames, (std::vector<std::string>{"STA1", "STA2"}));
}

// ---- 14: one file, one stream ----

TEST(WriterObsFaults, SecondWriterOfAnOpenFileIsRefusedWhateverThePath)
{
    const std::string sDir = Dir();
    HostObsWriter oFirst(sDir);
    SetStation(oFirst.pInput);
    ASSERT_EQ(oFirst.pInput->OpenFile("same.rnx"), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oFirst.pInput->WriteEpoch(oEpoch), eRNX_S_OK);

    // Another facade, another spelling of the folder: the same file.
    HostObsWriter oSecond(RnxJoinPath(sDir, "."));
    SetStation(oSecond.pInput);
    EXPECT_EQ(oSecond.pInput->OpenFile("same.rnx"), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_EQ(oSecond.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oSecond.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    // The error reports the path as this host spelled it, with the "." in it, although the file
    // was recognised as the one already open. The host can thus match the report with its own
    // call.
    EXPECT_EQ(oSecond.oListener.vErrors[0].second, RnxJoinPath(RnxJoinPath(sDir, "."), "same.rnx"));

    // A name the writer builds itself is refused the same way.
    HostObsWriter oNamed(sDir);
    HostObsWriter oSameName(sDir);
    // Both writers get the same marker and their epochs fall on the same day, so both build the
    // name NAME0360.20O. The one that writes first holds the file.
    for (HostObsWriter* pHost : {&oNamed, &oSameName})
        SetStation(pHost->pInput, "NAME");
    RNX_OBSEPOCH oNamedEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oNamed.pInput->WriteEpoch(oNamedEpoch), eRNX_S_OK);
    RNX_OBSEPOCH oSameEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    EXPECT_EQ(oSameName.pInput->WriteEpoch(oSameEpoch), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_EQ(oSameName.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oSameName.oListener.vErrors[0].second, RnxJoinPath(sDir, "NAME0360.20O"));

    RNX_OBSEPOCH oSecondEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    // The refusals must not have disturbed the stream of the first writer, which goes on with its
    // second epoch. Both holders are released before the files are read back, so that what is read
    // is complete.
    ASSERT_EQ(oFirst.pInput->WriteEpoch(oSecondEpoch), eRNX_S_OK);
    oFirst.Release();
    oNamed.Release();
    for (const char* pName : {"same.rnx", "NAME0360.20O"}) {
        SCOPED_TRACE(pName);
        const ReadBack oRead(RnxJoinPath(sDir, pName));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        // same.rnx has the epochs from before and after the refusal, hence 2. The other file has
        // 1, since the epoch at 30 seconds belonged to the refused writer.
        EXPECT_EQ(oRead.oOutput.vEpochs.size(), std::string(pName) == "same.rnx" ? 2u : 1u);
    }

    // Once the first writer has closed it, the file may be written again.
    EXPECT_EQ(oSecond.pInput->OpenFile("same.rnx"), eRNX_S_OK);
}

// ---- 18: a full disk ----

TEST(WriterObsFaults, AfterAFailedWriteEveryCallOfTheFileFails)
{
    // /dev/full is a Linux device on which writes fail for lack of space, which gives a full disk
    // without filling one. Platforms without it skip the test.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    HostObsWriter oHost("/dev", eRNX_VERSION_304, 4096);
    SetStation(oHost.pInput);
    ASSERT_EQ(oHost.pInput->OpenFile("full"), eRNX_S_OK);
    // The record goes into the stream buffer: the loss is known only when the buffer is written.
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    EXPECT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    EXPECT_TRUE(oHost.oListener.vErrors.empty());
    // The flush is the first moment at which the buffered bytes reach the device, so it brings
    // both the error code and the report to the listener.
    EXPECT_EQ(oHost.pInput->Flush(false), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);

    // From here on the calls go through the ways into the file in turn: epoch, copied epoch,
    // event, setter, comment and the flushes. Accepting one of them would let a host believe that
    // data is being saved after the earlier record was lost.
    RNX_OBSEPOCH oNext = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    EXPECT_EQ(oHost.pInput->WriteEpoch(oNext), eRNX_E_FILE_WRITE_ERROR);
    RNX_OBSEPOCH oCopy = GpsEpoch(Gps(2020, 2, 5, 1, 1, 0.0));
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(oCopy), eRNX_E_FILE_WRITE_ERROR);
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    // Tried without a time and then with one, because an event without a time could otherwise be
    // held or handled apart and come back as a success.
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_E_FILE_WRITE_ERROR);
    oEvent.oEpoch = Gps(2020, 2, 5, 1, 1, 30.0);
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->SetMarkerNumber("LATE"), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->AddComment("LATE"), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->Flush(false), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->Flush(true), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->FlushAll(), eRNX_E_FILE_WRITE_ERROR);
    oHost.Release();
    EXPECT_EQ(oHost.oListener.vErrors.size(), 1u);   // one report per file
}

// ---- 19: phase shifts of single satellites ----

namespace {

// Hands what it reads to a writer, as a copying host does.
class CForwardingOutput : public CObsTestOutput {
public:
    // The writer input is borrowed and must outlive the reading. The overrides pass the value to
    // the writer, keep its result in vResults for the test to check, and then let the base class
    // record the value, so that source and copy can be compared later. Header data without an
    // override here is not handed on.
    explicit CForwardingOutput(IRnxWriterInputObs* pWriterInput) : pInput(pWriterInput) {}
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { vResults.push_back(pInput->SetMarkerName(r)); return CObsTestOutput::OnMarkerName(r); }
    eRNX_READSTATUS OnReceiver(const std::string& a, const std::string& b, const std::string& c) override
    {
        vResults.push_back(pInput->SetReceiver(a, b, c));
        return CObsTestOutput::OnReceiver(a, b, c);
    }
    eRNX_READSTATUS OnAntenna(const std::string& a, const std::string& b) override
    {
        vResults.push_back(pInput->SetAntenna(a, b));
        return CObsTestOutput::OnAntenna(a, b);
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override { vResults.push_back(pInput->SetApproxPosition(r)); return CObsTestOutput::OnApproxPosition(r); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override { vResults.push_back(pInput->SetAntennaDelta(r)); return CObsTestOutput::OnAntennaDelta(r); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override { vResults.push_back(pInput->SetSysObsTypes(r)); return CObsTestOutput::OnSysObsTypes(r); }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        vResults.push_back(pInput->SetPhaseShift(r, d));
        return CObsTestOutput::OnPhaseShift(r, d);
    }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override
    {
        // The file has a number and the writer takes a yes or no, so any value other than 0 counts
        // as applied.
        vResults.push_back(pInput->SetRcvClockOffsApplied(u != 0));
        return CObsTestOutput::OnRcvClockOffsAppl(u);
    }
    // The epoch arrives as const, which is why the copying form of the write call is used.
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override { vResults.push_back(pInput->WriteEpochCopy(r)); return CObsTestOutput::OnEpoch(r); }

    IRnxWriterInputObs* pInput;
    std::vector<eRNX_ERROR> vResults;
};

// The phase values of every epoch, in order.
std::vector<double> PhaseValues(const CObsTestOutput& roOutput)
{
    // The order is that of delivery: epochs, then satellites, then values. Two results can be
    // compared element by element if both readers deliver in the same order. A NaN among the
    // values would make the comparison fail, as NaN is not equal to itself.
    std::vector<double> vValues;
    for (const RNX_OBSEPOCH& roEpoch : roOutput.vEpochs)
        for (const RNX_SATOBS& roSatellite : roEpoch.vSatellites)
            for (const RNX_OBSVALUE& roValue : roSatellite.vValues)
                if (roValue.oCode.uType == eRNX_OBSTYPE_L)
                    vValues.push_back(roValue.dValue);
    return vValues;
}

// Reads a file and writes what it delivers through a new writer of the given version.
struct Copy {
    Copy(const std::string& rsSource, const std::string& rsDir, uint32_t uReadOptions,
         eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
        : oHost(rsDir, eVersion), oForward(oHost.pInput)
    {
        oHost.pInput->SetFileNameInfo("copy", "rnx", 0);
        oHost.pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oReadListener);
        pReader->SetOutputObs(&oForward);
        pReader->SetOptions(uReadOptions);
        pReader->SetInputFiles({rsSource});
        eRead = pReader->Convert();
        ReleaseRnxReader(pReader);
        oHost.Release();
    }
    HostObsWriter oHost;
    CForwardingOutput oForward;
    CRecordingListener oReadListener;
    eRNX_ERROR eRead = eRNX_S_OK;
};

} // namespace

TEST(WriterObsFaults, PhaseShiftsOfSingleSatellitesSurviveARoundTrip)
{
    const std::string sSource = std::string(KVORINEX_TEST_DATA_DIR) + "/obs-phase-shift-satellites.rnx";
    // Both ways of reading are tried, with the shifts left as they are and with the shifts applied
    // by the reader. The header line of the copy has to be the same in both cases.
    for (uint32_t uOptions : {0u, uint32_t(eRNX_RO_APPLY_PHASE_SHIFTS)}) {
        SCOPED_TRACE(uOptions);
        const Copy oCopy(sSource, Dir(), uOptions);
        for (const eRNX_ERROR eResult : oCopy.oForward.vResults)
            EXPECT_EQ(eResult, eRNX_S_OK);
        const std::vector<std::string> vShifts = WithLabel(oCopy.oHost.FileLines("copy.rnx"), "SYS / PHASE SHIFT");
        ASSERT_EQ(vShifts.size(), 1u);
        // The count 2 and the list G01 G02 have to be kept. With a blank count the line would
        // extend the shift to the whole system and change the meaning of the other satellites'
        // phases.
        EXPECT_EQ(vShifts[0], Line("G L1X  0.12500   2 G01 G02", "SYS / PHASE SHIFT"));

        const ReadBack oRead(oCopy.oHost.Path("copy.rnx"), uOptions);
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        // The copy is read with the same options as the source. If the shift was applied on the
        // first read and the writer neither took it out nor accounted for it, the second read
        // would apply it again and the values would differ.
        EXPECT_EQ(PhaseValues(oRead.oOutput), PhaseValues(oCopy.oForward));
        ASSERT_EQ(oRead.oOutput.vPhaseShifts.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vPhaseShifts[0].vSatellites, (std::vector<uint8_t>{1, 2}));
        EXPECT_EQ(oRead.oOutput.vPhaseCorrections[0], 0.125);
    }
}

// ---- 20: RCV CLOCK OFFS APPL without a frequency manager ----

TEST(WriterObsFaults, CorrectedFileCopiedWithoutFrequenciesStaysCorrected)
{
    // The source states that the receiver clock offset is already applied. Such data can be passed
    // on unchanged, so the writer needs no frequencies; to add or remove the offset in the phases
    // it would need them.
    const Copy oCopy(std::string(KVORINEX_TEST_DATA_DIR) + "/obs-clock-applied.rnx", Dir(), 0);
    for (const eRNX_ERROR eResult : oCopy.oForward.vResults)
        EXPECT_EQ(eResult, eRNX_S_OK);
    const std::vector<std::string> vLines = oCopy.oHost.FileLines("copy.rnx");
    ASSERT_EQ(WithLabel(vLines, "RCV CLOCK OFFS APPL").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "RCV CLOCK OFFS APPL")[0], Line("     1", "RCV CLOCK OFFS APPL"));

    const ReadBack oRead(oCopy.oHost.Path("copy.rnx"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vClockApplied, std::vector<uint8_t>{1});
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 2u);
    // Time and offset are compared exactly along with the phases below. Applying the offset a
    // second time would move the epoch's seconds, and dropping it would show in dRcvClockOffset.
    for (size_t u = 0; u < 2; ++u) {
        EXPECT_EQ(oRead.oOutput.vEpochs[u].dRcvClockOffset, oCopy.oForward.vEpochs[u].dRcvClockOffset);
        EXPECT_EQ(oRead.oOutput.vEpochs[u].oEpoch.dSeconds, oCopy.oForward.vEpochs[u].oEpoch.dSeconds);
    }
    EXPECT_EQ(PhaseValues(oRead.oOutput), PhaseValues(oCopy.oForward));
}

// A phase counts cycles, so correcting it for a clock offset takes the frequency: 0.000123 s at
// 1575.42 MHz is 193776.66 cycles. The file is declared as corrected, so an epoch already
// corrected passes, and a raw one has to be converted or refused.
TEST(WriterObsFaults, EpochThatNeedsFrequenciesToBeConvertedIsRefusedWithoutThem)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    oHost.pInput->SetRcvClockOffsApplied(true);
    RNX_OBSEPOCH oApplied = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    oApplied.dRcvClockOffset = 0.000123;
    oApplied.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
    ASSERT_EQ(oHost.pInput->WriteEpoch(oApplied), eRNX_S_OK);
    oHost.oListener.vMessages.clear();   // the labels missing from the header
    RNX_OBSEPOCH oRaw = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    oRaw.dRcvClockOffset = 0.000123;
    // Given but not marked as applied, this offset contradicts the file's statement that offsets
    // are applied. Without frequencies the writer cannot convert the epoch, and the message names
    // the GLONASS slot table as the header data it lacks.
    oRaw.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    EXPECT_EQ(oHost.pInput->WriteEpoch(oRaw), eRNX_W_HEADER_DATA_MISSING);
    ASSERT_EQ(oHost.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oHost.oListener.vMessages[0].uCode, uint32_t(eRNX_W_HEADER_DATA_MISSING));
    EXPECT_EQ(oHost.oListener.vMessages[0].uLabel, uint32_t(eLABEL_GLONASS_SLOT_FRQ_NR));
    oHost.Release();
    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
}

// ---- 24: counts that a line cannot hold ----

TEST(WriterObsFaults, ListsWhoseCountsDoNotFitTheirColumnsAreRefused)
{
    HostObsWriter oHost(Dir());
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GPS;
    // One more than fits: the number of observation types has 3 columns, so it ends at 999, and
    // the counts of scale factor codes and phase shift satellites have 2, so they end at 99. The
    // refusal concerns the length of the list, since the repeated code is itself valid.
    oTypes.vCodes.assign(1000, Code("C1C"));
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    RNX_SCALEFACTOR oScale;
    oScale.uSystem = eRNX_SYS_GPS;
    oScale.vCodes.assign(100, Code("C1C"));
    EXPECT_EQ(oHost.pInput->SetScaleFactor(oScale, 10), eRNX_W_HEADER_DATA_UNKNOWN);
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = Code("L1C");
    for (uint8_t u = 0; u < 100; ++u)
        oShift.vSatellites.push_back(static_cast<uint8_t>(u + 1));
    EXPECT_EQ(oHost.pInput->SetPhaseShift(oShift, 0.25), eRNX_W_HEADER_DATA_UNKNOWN);

    // A satellite observed a million times keeps its line out of PRN / # OF OBS rather than widen it.
    CRnxKeywordWriter oFormatter(eRNX_VERSION_304);
    RNX_PRNOBSCOUNT oCount;
    oCount.uSystem = eRNX_SYS_GPS;
    oCount.uSatellite = 1;
    oCount.vCounts.resize(1);
    oCount.vCounts[0].oCode = Code("C1C");
    oCount.vCounts[0].iCount = 1000000;
    // The text put in beforehand shows what happens to the output string: a refused line leaves it
    // as it was, while a good line replaces it and does not append to it.
    std::string sOut = "kept";
    uint8_t uLines = 0;
    EXPECT_EQ(oFormatter.WritePrnNrOfObs(sOut, uLines, oCount), eRNX_W_DATA_INVALID);
    EXPECT_EQ(sOut, "kept");
    // The largest count that fits the 6 columns. It fills them completely and so follows the
    // satellite without a blank, as G01999999; one more digit would push the rest of the line out
    // of its columns.
    oCount.vCounts[0].iCount = 999999;
    EXPECT_EQ(oFormatter.WritePrnNrOfObs(sOut, uLines, oCount), eRNX_S_OK);
    EXPECT_EQ(sOut, HeaderLine("   G01999999", "PRN / # OF OBS"));
}

TEST(WriterObsFaults, StationHeaderWithAPositionTheLineCannotHoldSaysSo)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "NEXT";
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = kNaN;
    EXPECT_EQ(oHost.pInput->SetStationHeader(oStation), eRNX_W_DATA_INVALID);
    oHost.Release();
    // Refused whole: neither the station's event nor its marker name is in the file.
    const std::string sFile = ReadFile(oHost.Path("TEST0360.20O"));
    EXPECT_EQ(sFile.find("nan"), std::string::npos);
    EXPECT_EQ(sFile.find("NEXT"), std::string::npos);
    const ReadBack oRead(oHost.Path("TEST0360.20O"));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vMarkerNames, std::vector<std::string>{"TEST"});
}

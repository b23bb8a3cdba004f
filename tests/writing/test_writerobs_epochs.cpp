// Observation writer: header assembly, epochs, events, file periods and the end of a file.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "RnxEpoch.h"
#include "RnxFreqManager.h"
#include "RnxWriterObs.h"
#include "obs_test_output.h"
#include "writer_test_support.h"

namespace {

// Drives an observation writer with epochs, events and station headers and checks the RINEX text
// it leaves, line by line. A test empties the shared folder with FreshDir, builds an ObsWriter on
// it, adds settings and sends records made by Epoch. What is set before the first written record
// lands in the file header; later changes land in records inside the body or in the next file.
// Release finishes the file, after which Lines, FindLabel and EndOfHeader locate what is to be
// compared. The two types given here are the ones Epoch fills, so the writer has a column for each
// value.
RNX_SYSOBSTYPES GpsTypes()
{
    return MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"});
}

// An epoch of GPS satellites 1 and 2 with C1C and L1C, the phase-shift bit set.
RNX_OBSEPOCH Epoch(const RNX_DATETIME& roTime, uint32_t uFlag = eRNX_EPOCHFLAG_OK)
{
    RNX_OBSEPOCH oEpoch;
    oEpoch.oEpoch = roTime;
    oEpoch.uFlag = uFlag;
    oEpoch.uBits = eRNX_EPOCH_PHASE_SHIFTS;
    // The satellite number is added to both values, so satellite 1 has code 20000001.0 and phase
    // 100000001.25. Two satellites with two values make four observations per epoch, the figure
    // the count checks rest on.
    for (uint8_t uSatellite = 1; uSatellite <= 2; ++uSatellite) {
        RNX_SATOBS oSatellite;
        oSatellite.uSystem = eRNX_SYS_GPS;
        oSatellite.uSatellite = uSatellite;
        RNX_OBSVALUE oCode;
        oCode.oCode = MakeCode("C1C");
        oCode.dValue = 20000000.0 + uSatellite;
        RNX_OBSVALUE oPhase;
        oPhase.oCode = MakeCode("L1C");
        oPhase.dValue = 100000000.25 + uSatellite;
        oSatellite.vValues = {oCode, oPhase};
        oEpoch.vSatellites.push_back(oSatellite);
    }
    return oEpoch;
}

// The lines of a text without their CR LF.
std::vector<std::string> Lines(const std::string& rsText)
{
    std::vector<std::string> vLines = SplitLines(rsText);
    for (std::string& rsLine : vLines)
        if (!rsLine.empty() && rsLine.back() == '\r')
            rsLine.pop_back();
    return vLines;
}

std::string Label(const std::string& rsLine)
{
    // Header labels start at index 60. Shorter lines give an empty string, which matches no label.
    // The comparison made by the callers is exact, so a label padded with blanks would not be
    // found.
    return rsLine.size() > 60 ? rsLine.substr(60) : std::string();
}

size_t CountLabel(const std::vector<std::string>& rvLines, const std::string& rsLabel)
{
    size_t uCount = 0;
    for (const std::string& rsLine : rvLines)
        uCount += Label(rsLine) == rsLabel ? 1 : 0;
    return uCount;
}

// Gives the first match as a pointer into the caller's vector, or null. The vector must stay alive
// and unchanged while the pointer is in use.
const std::string* FindLabel(const std::vector<std::string>& rvLines, const std::string& rsLabel)
{
    for (const std::string& rsLine : rvLines) {
        if (Label(rsLine) == rsLabel)
            return &rsLine;
    }
    return nullptr;
}

size_t EndOfHeader(const std::vector<std::string>& rvLines)
{
    for (size_t u = 0; u < rvLines.size(); ++u) {
        if (Label(rvLines[u]) == "END OF HEADER")
            return u;
    }
    // With no end line the result is the number of lines, so a caller's check that uEnd plus an
    // offset is below the size fails before anything is indexed.
    return rvLines.size();
}

// Lists one level only, sorted because the iteration order is not defined. A subfolder such as
// "station" would be listed by its name as well.
std::vector<std::string> FilesIn(const std::string& rsDir)
{
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

// Stands for the date and time of a record that has none. With the ">" it fills 29 columns, the
// same width as "> 2020 02 05 01 00 30.0000000".
const std::string kEventBlank(28, ' ');

// The test's own empty folder.
std::string FreshDir()
{
    const std::string sDir = ScratchDir("writerobs-epochs");
    // Removes subfolders too, since some tests make them. Call this before creating a writer: a
    // second call, as in the loops below, wipes the files of the round before.
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        std::filesystem::remove_all(roEntry.path());
    return sDir;
}

// A header line as Lines() gives it (without CR LF).
std::string Line(const std::string& rsData, const std::string& rsLabel)
{
    const std::string sLine = HeaderLine(rsData, rsLabel);
    // HeaderLine ends its text with CR LF, and these two characters are cut off to match what
    // Lines() returns.
    return sLine.substr(0, sLine.size() - 2);
}

// Owns one writer together with the frequency manager and listener it points to. The listener
// stays readable after Release, so a test can finish the file first and look at the reports
// afterwards.
struct ObsWriter {
    // Passes no host frequency manager. The addresses of two members are handed over here, which
    // is sound because both are declared before pWriter and so are already constructed.
    explicit ObsWriter(const std::string& rsDir, uint32_t uVersion = eRNX_VERSION_304)
        : pWriter(new CRnxWriterObs(nullptr, &oOwnFrequencies, &oListener, 0, uVersion)), sDir(rsDir)
    {
        pWriter->SetOutputDirectory(rsDir);
        pWriter->SetSysObsTypes(GpsTypes());
    }
    ~ObsWriter() { Release(); }
    // Finishes the file: the tests call it before they read the closing statistics. Clearing the
    // pointer lets the destructor call it again without a second release.
    void Release()
    {
        if (pWriter != nullptr)
            pWriter->Release();
        pWriter = nullptr;
    }
    std::string Path(const std::string& rsName) const { return RnxJoinPath(sDir, rsName); }

    // Must stay above pWriter, as must the listener, so that both are constructed before the
    // writer is given their addresses.
    CRnxFreqManager oOwnFrequencies;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter;
    std::string sDir;
};

// The in-body record that starts at line uAt: its count and the lines it announces.
void ExpectRecord(const std::vector<std::string>& rvLines, size_t uAt, const std::string& rsFlag,
                  size_t uCount)
{
    // A failed ASSERT leaves only this helper, not the test that called it, so callers check their
    // own later indexes themselves.
    ASSERT_LT(uAt, rvLines.size());
    const std::string& rsLine = rvLines[uAt];
    // 29 columns of blank epoch, 3 for the flag and 3 for the count.
    ASSERT_EQ(rsLine.size(), 35u) << rsLine;
    EXPECT_EQ(rsLine.substr(0, 29), ">" + kEventBlank);
    // Two blanks are fixed in front, so the flag has to be passed as a single character.
    EXPECT_EQ(rsLine.substr(29, 3), "  " + rsFlag);
    char acCount[8];
    // The count is right-aligned in three columns: 1 becomes "  1". A count of 1000 or more would
    // be wider than the field and fail the comparison.
    std::snprintf(acCount, sizeof(acCount), "%3zu", uCount);
    EXPECT_EQ(rsLine.substr(32, 3), acCount) << rsLine;
}

// The station of the station-header tests: a marker and its position.
void SetStation(CRnxWriterObs& roWriter, const std::string& rsMarker)
{
    roWriter.SetMarkerName(rsMarker);
    // Without a position the writer puts its equator comment into the header, and a test that
    // looks for the first COMMENT line could then meet that one.
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4000000.0;
    oPosition.dC2 = 1000000.0;
    oPosition.dC3 = 4800000.0;
    roWriter.SetApproxPosition(oPosition);
}

// The station header as a host has it: the writer writes a file of one epoch at 2020-02-05 01:00
// for the station into rsDir/station, and the public reader reads it back.
RNX_OBSHEADER StationAsRead(const std::string& rsDir, const std::string& rsMarker)
{
    const std::string sDir = RnxJoinPath(rsDir, "station");
    {
        // The inner block ends this writer's life before the file is read, so the reader sees a
        // finished file.
        ObsWriter oWriter(sDir);
        SetStation(*oWriter.pWriter, rsMarker);
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
        EXPECT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    const std::vector<std::string> vFiles = FilesIn(sDir);
    EXPECT_EQ(vFiles.size(), 1u);
    // If no file was made, an empty path goes to the reader, so the test fails on the checks and
    // not on an index into an empty list.
    CObsFileReader oRead(vFiles.empty() ? std::string() : RnxJoinPath(sDir, vFiles[0]),
                         eRNX_RO_DOM | eRNX_RO_APPLY_PHASE_SHIFTS);
    EXPECT_EQ(oRead.Convert(), eRNX_S_OK);
    EXPECT_EQ(oRead.oOutput.vHeaders.size(), 1u);
    return oRead.oOutput.vHeaders.empty() ? RNX_OBSHEADER() : oRead.oOutput.vHeaders[0];
}

// The writer's first epoch, 2020-02-05 01:00, for station SITE; gives SITE's header as a host reads it.
RNX_OBSHEADER FirstEpochOfSite(ObsWriter& roWriter, const std::string& rsDir)
{
    // The same marker and position go to this writer and to the one whose file is read back. The
    // returned header therefore matches what the writer holds, and a test that changes one field
    // has made the only difference that matters.
    SetStation(*roWriter.pWriter, "SITE");
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    EXPECT_EQ(roWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    return StationAsRead(rsDir, "SITE");
}

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(WriterObsEpochs, DayOfEpochsWithInterval)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    oWriter.pWriter->SetInterval(30.0, 0.0);
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 1.0;
    oWriter.pWriter->SetApproxPosition(oPosition);
    RNX_DATETIME oTime = GpsEpoch(2020, 2, 5, 0, 0, 0.0);
    // 2880 steps of 30 s are 86400 s, so the last epoch is at 23:59:30 and the whole run stays
    // within one daily file.
    for (int i = 0; i < 2880; ++i) {
        RNX_OBSEPOCH oEpoch = Epoch(oTime);
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
        RnxEpochAddSeconds(oTime, 30.0);
    }
    oWriter.Release();
    // The name joins the marker, day of year 036 (31 + 5), a 0 and the year 20.
    ASSERT_EQ(FilesIn(sDir), std::vector<std::string>{"TEST0360.20O"});
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("TEST0360.20O")));
    ASSERT_NE(FindLabel(vLines, "INTERVAL"), nullptr);
    EXPECT_EQ(*FindLabel(vLines, "INTERVAL"), Line("    30.000", "INTERVAL"));
    EXPECT_EQ(*FindLabel(vLines, "TIME OF FIRST OBS"),
              Line("  2020    02    05    00    00    0.0000000     GPS", "TIME OF FIRST OBS"));
    EXPECT_EQ(*FindLabel(vLines, "TIME OF LAST OBS"),
              Line("  2020    02    05    23    59   30.0000000     GPS", "TIME OF LAST OBS"));
    // Counted over the whole file: the statistics come once, at its end, and not in the header as
    // well.
    EXPECT_EQ(CountLabel(vLines, "# OF SATELLITES"), 1u);
    // The file ends with the satellite statistics in an in-body record whose count covers them.
    size_t uRecord = vLines.size();
    for (size_t u = 0; u < vLines.size(); ++u) {
        // No break, so the last record without a time wins; that is the one holding the
        // statistics.
        if (vLines[u].rfind(">" + kEventBlank, 0) == 0)
            uRecord = u;
    }
    ASSERT_LT(uRecord, vLines.size());
    // The record line itself is not counted, nor is an empty last element that splitting may leave
    // after the final line end.
    const size_t uFollowing = vLines.size() - uRecord - 1 - (vLines.back().empty() ? 1 : 0);
    ExpectRecord(vLines, uRecord, "4", uFollowing);
    EXPECT_EQ(Label(vLines[uRecord + 1]), "# OF SATELLITES");
    EXPECT_EQ(vLines[uRecord + 1].substr(0, 6), "     2");
    EXPECT_EQ(CountLabel(vLines, "PRN / # OF OBS"), 2u);
    const std::string* pPrn = FindLabel(vLines, "PRN / # OF OBS");
    ASSERT_NE(pPrn, nullptr);
    // One count per observation type, C1C and L1C, each met in all 2880 epochs.
    EXPECT_EQ(pPrn->substr(0, 18), "   G01  2880  2880");
}

TEST(WriterObsEpochs, IntervalWithoutHostValueBecomesTheSmallestSpacing)
{
    struct Case {
        std::vector<double> vSeconds;
        std::string sInterval;
    };
    // The spacings are 10, 5 and 10 s, so the smallest is 5. A single epoch has no spacing and
    // gives 0.
    const std::vector<Case> vCases = {{{0.0, 10.0, 15.0, 25.0}, "     5.000"}, {{0.0}, "     0.000"}};
    for (const Case& roCase : vCases) {
        const std::string sDir = FreshDir() + "/" + std::to_string(roCase.vSeconds.size());
        RnxMakeDirectory(sDir);
        ObsWriter oWriter(sDir);
        oWriter.pWriter->SetMarkerName("TEST");
        for (double dSeconds : roCase.vSeconds) {
            RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, dSeconds));
            ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
        }
        // Puts the data on disk but leaves the header with its placeholder of -1.000, since the
        // interval is not settled yet.
        oWriter.pWriter->Flush(false);
        const std::string sBefore = ReadFile(oWriter.Path("TEST0360.20O"));
        EXPECT_NE(sBefore.find(HeaderLine("    -1.000", "INTERVAL")), std::string::npos);
        // The rewrite in place keeps the length of the file.
        oWriter.pWriter->Flush(true);
        const std::string sAfter = ReadFile(oWriter.Path("TEST0360.20O"));
        // The new value must fill exactly the columns of the placeholder; a longer or shorter line
        // would shift or overwrite the epochs behind it.
        EXPECT_EQ(sAfter.size(), sBefore.size());
        EXPECT_NE(sAfter.find(HeaderLine(roCase.sInterval, "INTERVAL")), std::string::npos);
        // From the end of the header onwards the text must be the same before and after, so the
        // rewrite touches header lines only.
        EXPECT_EQ(sAfter.substr(sAfter.find("END OF HEADER")), sBefore.substr(sBefore.find("END OF HEADER")));
    }
}

TEST(WriterObsEpochs, DailySplitFinishesTheFileAndTruncatesNothing)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    oWriter.pWriter->SetInterval(30.0, 0.0);
    const std::vector<RNX_DATETIME> vTimes = {GpsEpoch(2020, 2, 5, 23, 59, 0.0), GpsEpoch(2020, 2, 5, 23, 59, 30.0),
                                              GpsEpoch(2020, 2, 6, 0, 0, 0.0), GpsEpoch(2020, 2, 6, 0, 0, 30.0)};
    // The third epoch is the first of the next day and makes the writer change files. The fourth
    // is held back until the first file has been read.
    for (size_t u = 0; u < 3; ++u) {
        RNX_OBSEPOCH oEpoch = Epoch(vTimes[u]);
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    // Read while the writer is still alive: the split itself must have completed the first file.
    // The comparison after Release shows that nothing touched it later.
    const std::string sFirstAtSplit = ReadFile(oWriter.Path("TEST0360.20O"));
    RNX_OBSEPOCH oLast = Epoch(vTimes[3]);
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oLast), eRNX_S_OK);
    oWriter.Release();

    ASSERT_EQ(FilesIn(sDir), (std::vector<std::string>{"TEST0360.20O", "TEST0370.20O"}));
    const std::string sFirst = ReadFile(oWriter.Path("TEST0360.20O"));
    EXPECT_EQ(sFirst, sFirstAtSplit);
    const std::vector<std::string> vFirst = Lines(sFirst);
    const std::vector<std::string> vSecond = Lines(ReadFile(oWriter.Path("TEST0370.20O")));

    // The first file: two epochs, then the statistics record with its patched count.
    const size_t uEnd = EndOfHeader(vFirst);
    ASSERT_LT(uEnd + 7, vFirst.size());
    EXPECT_EQ(vFirst[uEnd + 1].substr(0, 35), "> 2020 02 05 23 59  0.0000000  0  2");
    EXPECT_EQ(vFirst[uEnd + 4].substr(0, 35), "> 2020 02 05 23 59 30.0000000  0  2");
    // Each epoch takes three lines, its own and one per satellite. Two epochs fill uEnd + 1 to
    // uEnd + 6, and the statistics record follows.
    const size_t uRecord = uEnd + 7;
    ExpectRecord(vFirst, uRecord, "4", vFirst.size() - uRecord - 1);
    EXPECT_EQ(Label(vFirst[uRecord + 1]), "# OF SATELLITES");
    EXPECT_EQ(Label(vFirst[uRecord + 2]), "COMMENT");
    EXPECT_EQ(*FindLabel(vFirst, "TIME OF LAST OBS"),
              Line("  2020    02    05    23    59   30.0000000     GPS", "TIME OF LAST OBS"));

    // The second file has a complete header of its own, without the statistics (which come at its end).
    std::vector<std::string> vSecondHeader(vSecond.begin(), vSecond.begin() + EndOfHeader(vSecond) + 1);
    EXPECT_EQ(CountLabel(vSecondHeader, "# OF SATELLITES"), 0u);
    EXPECT_EQ(CountLabel(vSecondHeader, "PRN / # OF OBS"), 0u);
    EXPECT_EQ(CountLabel(vSecond, "# OF SATELLITES"), 1u);
    for (const char* pLabel : {"RINEX VERSION / TYPE", "PGM / RUN BY / DATE", "MARKER NAME", "SYS / # / OBS TYPES",
                               "INTERVAL", "RCV CLOCK OFFS APPL", "END OF HEADER"})
        EXPECT_EQ(CountLabel(vSecondHeader, pLabel), 1u) << pLabel;
    EXPECT_EQ(*FindLabel(vSecond, "TIME OF FIRST OBS"),
              Line("  2020    02    06    00    00    0.0000000     GPS", "TIME OF FIRST OBS"));
    // The second header repeats the run line of the first, so both files of one run carry the same
    // date and time.
    EXPECT_EQ(*FindLabel(vFirst, "PGM / RUN BY / DATE"), *FindLabel(vSecond, "PGM / RUN BY / DATE"));
}

TEST(WriterObsEpochs, ARecurringFileNameNeverTruncatesAnEarlierFile)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    ASSERT_EQ(oWriter.pWriter->OpenFile("same.rnx"), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    // Asking for the name again finishes the first file, which is why it can be read on the next
    // line, and the second must go to a different name.
    ASSERT_EQ(oWriter.pWriter->OpenFile("same.rnx"), eRNX_S_OK);
    const std::string sFirst = ReadFile(oWriter.Path("same.rnx"));
    RNX_OBSEPOCH oNext = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oNext), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vFiles = FilesIn(sDir);
    // Two files although one name was asked for twice. The check for the 01:00:00 epoch below
    // confirms that "same.rnx" holds the older data.
    ASSERT_EQ(vFiles.size(), 2u);
    EXPECT_EQ(ReadFile(oWriter.Path("same.rnx")), sFirst);
    EXPECT_NE(sFirst.find("> 2020 02 05 01 00  0.0000000"), std::string::npos);
}

TEST(WriterObsEpochs, Decimation)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    oWriter.pWriter->SetInterval(30.0, 0.0);
    struct Step {
        double dSeconds;
        bool bWritten;
    };
    // The grid is 30 s with a small tolerance: 29.9996 is 0.4 ms off and is kept, 29.9994 is 0.6
    // ms off and is dropped.
    const std::vector<Step> vSteps = {{0.0, true}, {15.0, false}, {29.9994, false}, {29.9996, true}, {45.0, false}};
    for (const Step& roStep : vSteps) {
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 0, 0, roStep.dSeconds));
        // A skipped epoch is no error, so dropped and written ones return the same code; only the
        // file tells them apart.
        EXPECT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    oWriter.Release();
    const std::string sFile = ReadFile(oWriter.Path("TEST0360.20O"));
    EXPECT_NE(sFile.find("> 2020 02 05 00 00  0.0000000  0  2"), std::string::npos);
    // The kept epoch is written with its own time and is not moved onto the 30 s mark.
    EXPECT_NE(sFile.find("> 2020 02 05 00 00 29.9996000  0  2"), std::string::npos);
    EXPECT_EQ(sFile.find("> 2020 02 05 00 00 15.0000000"), std::string::npos);
    EXPECT_EQ(sFile.find("> 2020 02 05 00 00 29.9994000"), std::string::npos);
    EXPECT_EQ(sFile.find("> 2020 02 05 00 00 45.0000000"), std::string::npos);
}

TEST(WriterObsEpochs, SecondsCarryIntoTheNextMinute)
{
    struct Case {
        RNX_DATETIME oTime;
        const char* pLine;
    };
    // Seconds are printed with seven decimals. 59.99999996 rounds to 60.0000000 and has to carry,
    // in the second case through minute, hour, day, month and year. 59.99999994 rounds to
    // 59.9999999 and stays.
    const std::vector<Case> vCases = {
        {GpsEpoch(2020, 2, 5, 12, 59, 59.99999996), "> 2020 02 05 13 00  0.0000000"},
        {GpsEpoch(2020, 12, 31, 23, 59, 59.99999996), "> 2021 01 01 00 00  0.0000000"},
        {GpsEpoch(2020, 2, 5, 12, 59, 59.99999994), "> 2020 02 05 12 59 59.9999999"},
    };
    for (const Case& roCase : vCases) {
        SCOPED_TRACE(roCase.pLine);
        const std::string sDir = FreshDir();
        ObsWriter oWriter(sDir);
        oWriter.pWriter->SetMarkerName("TEST");
        // One file with a fixed name, so the test can find it whatever day the rounded epoch falls
        // on.
        oWriter.pWriter->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        oWriter.pWriter->OpenFile("carry.rnx");
        RNX_OBSEPOCH oEpoch = Epoch(roCase.oTime);
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
        oWriter.Release();
        EXPECT_NE(ReadFile(oWriter.Path("carry.rnx")).find(roCase.pLine), std::string::npos);
    }
}

TEST(WriterObsEpochs, EventsInsideAndOutsideTheWindow)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    ASSERT_EQ(oWriter.pWriter->SetEpochRange(GpsEpoch(2020, 2, 5, 1, 0, 0.0), GpsEpoch(2020, 2, 5, 2, 0, 0.0)), eRNX_S_OK);

    // Half an hour before the window opens. The power-failure flag does not exempt an epoch from
    // the window: it is dropped with an OK result, like the external event at 00:40.
    RNX_OBSEPOCH oPowerFailure = Epoch(GpsEpoch(2020, 2, 5, 0, 30, 0.0), eRNX_EPOCHFLAG_POWER_FAILURE);
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oPowerFailure), eRNX_S_OK);
    RNX_OBSEVENT oOutside;
    oOutside.oEpoch = GpsEpoch(2020, 2, 5, 0, 40, 0.0);
    oOutside.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oWriter.pWriter->WriteEvent(oOutside), eRNX_S_OK);
    // Dropped records must not open a file either.
    EXPECT_TRUE(FilesIn(sDir).empty());

    // Epochs with other flags are written whatever their time, and open the file; as event lines,
    // since no observation may follow them.
    RNX_OBSEPOCH oHeaderInfo = Epoch(GpsEpoch(2020, 2, 5, 0, 50, 0.0), eRNX_EPOCHFLAG_HEADER_INFO);
    oHeaderInfo.vSatellites.clear();
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oHeaderInfo), eRNX_S_OK);
    RNX_OBSEPOCH oData = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oData), eRNX_S_OK);
    RNX_OBSEVENT oInside;
    oInside.oEpoch = GpsEpoch(2020, 2, 5, 1, 30, 0.0);
    oInside.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oWriter.pWriter->WriteEvent(oInside), eRNX_S_OK);
    RNX_OBSEVENT oSlips;
    oSlips.oEpoch = GpsEpoch(2020, 2, 5, 1, 31, 0.0);
    oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
    // The two entries are left as constructed, without system or number, and the record expected
    // below announces 0 satellites.
    oSlips.vSatellites.resize(2);
    EXPECT_EQ(oWriter.pWriter->WriteEvent(oSlips), eRNX_S_OK);
    oWriter.Release();

    const std::string sFile = ReadFile(oWriter.Path("TEST0360.20O"));
    EXPECT_EQ(sFile.find("> 2020 02 05 00 30"), std::string::npos);
    EXPECT_EQ(sFile.find("> 2020 02 05 00 40"), std::string::npos);
    EXPECT_NE(sFile.find("> 2020 02 05 00 50  0.0000000  4  0\r\n"), std::string::npos);
    EXPECT_NE(sFile.find("> 2020 02 05 01 30  0.0000000  5  0\r\n"), std::string::npos);
    // Header lines never join a cycle-slip record: the statistics open a record of their own.
    EXPECT_NE(sFile.find("> 2020 02 05 01 31  0.0000000  6  0\r\n>" + kEventBlank + "  4"), std::string::npos);
}

TEST(WriterObsEpochs, OutputModeNoDataStillWritesHeaderAndEvents)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    oWriter.pWriter->SetOutputMode(eRNX_OM_NO_DATA);
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    // The epoch is accepted but dropped, and the check below shows that it does not even open a
    // file. That is left to the event.
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    EXPECT_TRUE(FilesIn(sDir).empty());
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = GpsEpoch(2020, 2, 5, 1, 0, 30.0);
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oWriter.pWriter->WriteEvent(oEvent), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("TEST0360.20O")));
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 1, vLines.size());
    // Only the event: its record count is patched to 0 at the end, no statistics.
    EXPECT_EQ(vLines[uEnd + 1], "> 2020 02 05 01 00 30.0000000  5  0");
    EXPECT_EQ(CountLabel(vLines, "# OF SATELLITES"), 0u);
}

TEST(WriterObsEpochs, KinematicStationStartsEveryFileMoving)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "ROVR";
    // Makes the writer put a flag 2 record at the start of each file, not only in the first one;
    // the two epochs lie on either side of midnight for that reason.
    oStation.uKinematic = 1;
    EXPECT_EQ(oWriter.pWriter->SetStationHeader(oStation), eRNX_S_OK);
    for (const RNX_DATETIME& roTime : {GpsEpoch(2020, 2, 5, 23, 59, 30.0), GpsEpoch(2020, 2, 6, 0, 0, 0.0)}) {
        RNX_OBSEPOCH oEpoch = Epoch(roTime);
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    oWriter.Release();
    for (const char* pName : {"ROVR0360.20O", "ROVR0370.20O"}) {
        SCOPED_TRACE(pName);
        const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path(pName)));
        const size_t uEnd = EndOfHeader(vLines);
        ASSERT_LT(uEnd + 2, vLines.size());
        ExpectRecord(vLines, uEnd + 1, "2", 0);
        EXPECT_EQ(vLines[uEnd + 2].substr(0, 1), ">");
        // The line after the flag 2 record must be a real epoch: it starts with ">" too, but its
        // date columns are not blank.
        EXPECT_NE(vLines[uEnd + 2].substr(0, 29), ">" + kEventBlank);
    }
}

TEST(WriterObsEpochs, StationChangeAfterDataGoesIntoAnEventRecord)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    RNX_OBSHEADER oStation = FirstEpochOfSite(oWriter, sDir);
    // The marker is the one field changed, so exactly one header line may follow in the record.
    // The file keeps its SITE name because it is already open.
    oStation.sMarkerName = "NEXT";
    EXPECT_EQ(oWriter.pWriter->SetStationHeader(oStation), eRNX_S_OK);
    RNX_OBSEPOCH oNext = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oNext), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("SITE0360.20O")));
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 6, vLines.size());
    // The first epoch fills uEnd + 1 to uEnd + 3. The record has flag 3 and not 4, because a new
    // marker means a new site.
    ExpectRecord(vLines, uEnd + 4, "3", 1);
    EXPECT_EQ(vLines[uEnd + 5], Line("NEXT", "MARKER NAME"));
    EXPECT_EQ(vLines[uEnd + 6].substr(0, 35), "> 2020 02 05 01 00 30.0000000  0  2");
}

TEST(WriterObsEpochs, WriteEpochCopyLeavesTheHostRecordAlone)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    RNX_OBSKEY oExcluded;
    oExcluded.iSystem = eRNX_SYS_GPS;
    oExcluded.uSatellite = 2;
    oWriter.pWriter->AddExclusion(oExcluded);

    const RNX_OBSEPOCH oOriginal = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    RNX_OBSEPOCH oCopy = oOriginal;
    // The exclusion is applied to a copy inside the writer, so the caller's record keeps satellite
    // 2.
    EXPECT_EQ(oWriter.pWriter->WriteEpochCopy(oCopy), eRNX_S_OK);
    EXPECT_EQ(oCopy.vSatellites.size(), 2u);
    EXPECT_EQ(oCopy.vSatellites[1].uSatellite, 2u);

    RNX_OBSEPOCH oChanged = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 30.0));
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oChanged), eRNX_S_OK);
    // WriteEpoch filters the record it is given: satellite 2 is gone from the caller's object
    // afterwards. Callers that still need the full record have to use WriteEpochCopy.
    ASSERT_EQ(oChanged.vSatellites.size(), 1u);
    EXPECT_EQ(oChanged.vSatellites[0].uSatellite, 1u);
    oWriter.Release();
    const std::string sFile = ReadFile(oWriter.Path("TEST0360.20O"));
    EXPECT_EQ(sFile.find("G02"), std::string::npos);
}

// Field for field and bit for bit, values included.
bool SameEpoch(const RNX_OBSEPOCH& roA, const RNX_OBSEPOCH& roB)
{
    if (roA.oEpoch.uTimeSystem != roB.oEpoch.uTimeSystem || roA.oEpoch.uYear != roB.oEpoch.uYear ||
        roA.oEpoch.uMonth != roB.oEpoch.uMonth || roA.oEpoch.uDay != roB.oEpoch.uDay ||
        roA.oEpoch.uHour != roB.oEpoch.uHour || roA.oEpoch.uMinute != roB.oEpoch.uMinute ||
        std::memcmp(&roA.oEpoch.dSeconds, &roB.oEpoch.dSeconds, sizeof(double)) != 0 || roA.uFlag != roB.uFlag ||
        roA.uBits != roB.uBits || std::memcmp(&roA.dRcvClockOffset, &roB.dRcvClockOffset, sizeof(double)) != 0 ||
        roA.vSatellites.size() != roB.vSatellites.size())
        return false;
    for (size_t u = 0; u < roA.vSatellites.size(); ++u) {
        const RNX_SATOBS& roSatA = roA.vSatellites[u];
        const RNX_SATOBS& roSatB = roB.vSatellites[u];
        if (roSatA.uSystem != roSatB.uSystem || roSatA.uSatellite != roSatB.uSatellite ||
            roSatA.vValues.size() != roSatB.vValues.size())
            return false;
        for (size_t v = 0; v < roSatA.vValues.size(); ++v) {
            const RNX_OBSVALUE& roValueA = roSatA.vValues[v];
            const RNX_OBSVALUE& roValueB = roSatB.vValues[v];
            if (!(roValueA.oCode == roValueB.oCode) ||
                std::memcmp(&roValueA.dValue, &roValueB.dValue, sizeof(double)) != 0 ||
                roValueA.uLLI != roValueB.uLLI || roValueA.uSSI != roValueB.uSSI)
                return false;
        }
    }
    return true;
}

TEST(WriterObsEpochs, WriteEpochCopyAfterTheHeaderLeavesTheHostRecordAloneWhateverTheWriterChanges)
{
    // Each case changes the second epoch on its way into the file; the host's record stays as given.
    struct Case {
        const char* pName;
        std::function<void(CRnxWriterObs&)> fnBeforeHeader;
        std::function<void(CRnxWriterObs&)> fnAfterHeader;
        std::function<void(RNX_OBSEPOCH&)> fnEpoch;
        const char* pWritten;   // text of the second epoch's record in the file
    };
    const auto Nothing = [](CRnxWriterObs&) {};
    const auto AsGiven = [](RNX_OBSEPOCH&) {};
    const std::vector<Case> vCases = {
        {"nothing changes", Nothing, Nothing, AsGiven,
         "> 2020 02 05 01 00 30.0000000  0  2\r\nG01  20000001.000   100000001.25000"},
        {"phase shift", Nothing,
         [](CRnxWriterObs& roWriter) {
             RNX_PHASESHIFT oShift;
             oShift.uSystem = eRNX_SYS_GPS;
             oShift.oCode = MakeCode("L1C");
             roWriter.SetPhaseShift(oShift, 0.25);
         },
         AsGiven, "G01  20000001.000   100000001.50000"},
        {"excluded satellite",
         Nothing,
         [](CRnxWriterObs& roWriter) {
             RNX_OBSKEY oExcluded;
             oExcluded.iSystem = eRNX_SYS_GPS;
             oExcluded.uSatellite = 2;
             roWriter.AddExclusion(oExcluded);
         },
         AsGiven, "> 2020 02 05 01 00 30.0000000  0  1\r\nG01 "},
        {"scale factor", Nothing,
         [](CRnxWriterObs& roWriter) {
             RNX_SCALEFACTOR oFactor;
             oFactor.uSystem = eRNX_SYS_GPS;
             roWriter.SetScaleFactor(oFactor, 10);
         },
         AsGiven, "G01 200000010.000  1000000012.50000"},
        {"sixty-second carry", Nothing, Nothing,
         [](RNX_OBSEPOCH& roEpoch) { roEpoch.oEpoch.dSeconds = 59.99999996; },
         "> 2020 02 05 01 01  0.0000000  0  2\r\n"},
        {"clock offset",
         [](CRnxWriterObs& roWriter) {
             RNX_GLOSLOTFRQ oPair;
             oPair.uSlot = 1;
             oPair.iFrequencyNumber = 1;
             roWriter.SetGlonassSlotFrq({oPair});
             roWriter.SetRcvClockOffsApplied(true);
         },
         Nothing,
         [](RNX_OBSEPOCH& roEpoch) {
             roEpoch.dRcvClockOffset = 1e-6;
             roEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
         },
         "> 2020 02 05 01 00 29.9999990  0  2       0.000001000000\r\nG01  19999701.208    99998425.83000"},
    };
    for (const Case& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        const std::string sDir = FreshDir();
        ObsWriter oWriter(sDir);
        oWriter.pWriter->SetMarkerName("TEST");
        roCase.fnBeforeHeader(*oWriter.pWriter);
        RNX_OBSEPOCH oFirst = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oFirst), eRNX_S_OK);
        roCase.fnAfterHeader(*oWriter.pWriter);
        RNX_OBSEPOCH oSecond = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 30.0));
        roCase.fnEpoch(oSecond);
        const RNX_OBSEPOCH oGiven = oSecond;
        EXPECT_EQ(oWriter.pWriter->WriteEpochCopy(oSecond), eRNX_S_OK);
        EXPECT_TRUE(SameEpoch(oSecond, oGiven));
        oWriter.Release();
        const std::string sFile = ReadFile(oWriter.Path("TEST0360.20O"));
        const size_t uSecond = sFile.find("> 2020 02 05 01 0", sFile.find("> 2020 02 05 01 00  0.0000000") + 1);
        ASSERT_NE(uSecond, std::string::npos);
        EXPECT_NE(sFile.find(roCase.pWritten, uSecond > 40 ? uSecond - 40 : 0), std::string::npos) << sFile.substr(uSecond);
    }
}

TEST(WriterObsEpochs, NoObservationTypes)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    RNX_SYSOBSTYPES oNone;
    oNone.uSystem = eRNX_SYS_GPS;
    oWriter.pWriter->SetSysObsTypes(oNone);
    oWriter.pWriter->asStoredTexts[eLABEL_SYS_NR_OBS_TYPES].clear();
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_E_HEADER_DATA_MISSING);
    ASSERT_FALSE(oWriter.oListener.vMessages.empty());
    EXPECT_EQ(oWriter.oListener.vMessages.back().uLabel, uint32_t(eLABEL_SYS_NR_OBS_TYPES));
    EXPECT_EQ(oWriter.oListener.vMessages.back().uCode, uint32_t(eRNX_E_HEADER_DATA_MISSING));
    oWriter.Release();
    // A header without types would not be read back: no file is opened.
    EXPECT_FALSE(std::filesystem::exists(oWriter.Path("TEST0360.20O")));
}

TEST(WriterObsEpochs, DefaultsAndMissingLabels)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    oWriter.Release();
    // The default marker is "MARKER", and its first four letters go into the file name.
    ASSERT_EQ(FilesIn(sDir), std::vector<std::string>{"MARK0360.20O"});
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("MARK0360.20O")));
    EXPECT_EQ(*FindLabel(vLines, "MARKER NAME"), Line("MARKER", "MARKER NAME"));
    EXPECT_EQ(*FindLabel(vLines, "APPROX POSITION XYZ"),
              Line("  6378000.0000        0.0000        0.0000", "APPROX POSITION XYZ"));
    EXPECT_EQ(*FindLabel(vLines, "COMMENT"),
              Line("NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR", "COMMENT"));
    std::vector<std::pair<uint32_t, uint32_t>> vReports;
    for (const RNX_ERRORINFO& roInfo : oWriter.oListener.vMessages)
        vReports.emplace_back(roInfo.uLabel, roInfo.uCode);
    const std::vector<std::pair<uint32_t, uint32_t>> vExpected = {
        {eLABEL_MARKER_TYPE, 102},      {eLABEL_REC_NR_TYPE_VERS, 102},   {eLABEL_ANT_NR_TYPE, 102},
        {eLABEL_ANTENNA_DELTA_HEN, 102}, {eLABEL_GLONASS_SLOT_FRQ_NR, 102}, {eLABEL_GLONASS_COD_PHS_BIS, 102}};
    // Comparing the whole list fixes the order of the reports too, and a report for another label
    // would fail the test.
    EXPECT_EQ(vReports, vExpected);
}

// ---- mended faults ----

TEST(WriterObsEpochs, InvalidEpochOpensAndSplitsNothing)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    std::vector<RNX_OBSEPOCH> vBad = {Epoch(GpsEpoch(2020, 13, 5, 1, 0, 0.0)), Epoch(GpsEpoch(2020, 2, 30, 1, 0, 0.0)),
                                      Epoch(GpsEpoch(2020, 2, 5, 1, 0, 60.0)), Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0), 8),
                                      // flag 0 would be written as "4", a header record
                                      Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0), eRNX_EPOCHFLAG_NONE)};
    // Time system 0 takes the place of GPS here; the date itself is valid, so only the system can
    // cause the refusal.
    vBad.push_back(Epoch(MakeEpoch(0, 2020, 2, 5, 1, 0, 0.0)));
    vBad.push_back(Epoch(GpsEpoch(2020, 2, 5, 1, 0, std::numeric_limits<double>::quiet_NaN())));
    for (RNX_OBSEPOCH& roEpoch : vBad)
        EXPECT_EQ(oWriter.pWriter->WriteEpoch(roEpoch), eRNX_W_DATA_INVALID);
    // The check must come before any file is opened: a bad first record may not leave an empty
    // file or one named after a nonsense date.
    EXPECT_TRUE(FilesIn(sDir).empty());

    RNX_OBSEPOCH oGood = Epoch(GpsEpoch(2020, 2, 5, 23, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oGood), eRNX_S_OK);
    // The date alone would call for a new daily file. The record is refused before the split, so
    // the current file stays open, as the header flag below confirms.
    RNX_OBSEPOCH oNextDayBad = Epoch(MakeEpoch(0, 2020, 2, 6, 1, 0, 0.0));
    EXPECT_EQ(oWriter.pWriter->WriteEpoch(oNextDayBad), eRNX_W_DATA_INVALID);
    EXPECT_EQ(FilesIn(sDir).size(), 1u);
    EXPECT_TRUE(oWriter.pWriter->IsHeaderWritten());
}

TEST(WriterObsEpochs, WriteFailureIsReturnedAndReportedOnce)
{
    // Writes to this Linux device fail for lack of space, which gives a repeatable write error.
    // Where it does not exist the test is skipped.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    CRnxFreqManager oOwn;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter = new CRnxWriterObs(nullptr, &oOwn, &oListener, 4096, eRNX_VERSION_304);
    pWriter->SetSysObsTypes(GpsTypes());
    pWriter->SetMarkerName("FULL");
    pWriter->SetOutputDirectory("/dev");
    // Together with the directory this gives /dev/full.
    pWriter->OpenFile("full");
    size_t uWritten = 0;
    size_t uFailed = 0;
    RNX_DATETIME oTime = GpsEpoch(2020, 2, 5, 1, 0, 0.0);
    for (int i = 0; i < 200; ++i) {
        RNX_OBSEPOCH oEpoch = Epoch(oTime);
        const eRNX_ERROR eResult = pWriter->WriteEpoch(oEpoch);
        if (eResult == eRNX_S_OK) {
            // After the first failure no later epoch may report success, since its record would
            // follow a gap.
            EXPECT_EQ(uFailed, 0u);
            ++uWritten;
        } else {
            EXPECT_EQ(eResult, eRNX_E_FILE_WRITE_ERROR);
            ++uFailed;
        }
        RnxEpochAddSeconds(oTime, 1.0);
    }
    EXPECT_GT(uFailed, 0u);
    // The counts cover exactly the epochs whose records were handed to the file.
    uint32_t uCounted = 0;
    for (const auto& roCount : pWriter->mObsCounts)
        uCounted += roCount.second;
    // Four observations per written epoch, two satellites with two types each. Epochs that failed
    // must add nothing, or the statistics would claim data the file lacks.
    EXPECT_EQ(uCounted, uWritten * 4);
    EXPECT_EQ(pWriter->oHeader.uNrOfEpochs, uWritten);
    // Released before the reports are counted, so a failure while closing the file is covered by
    // the limit of one report as well.
    pWriter->Release();
    size_t uReports = 0;
    for (const auto& roError : oListener.vErrors)
        uReports += roError.first == eRNX_E_FILE_WRITE_ERROR ? 1 : 0;
    EXPECT_EQ(uReports, 1u);
}

TEST(WriterObsEpochs, EventPatchesTheOpenRecordFirst)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    // Set after data, so it opens a record in the body whose line count is still unknown when the
    // event arrives.
    oWriter.pWriter->SetMarkerNumber("12345");
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = GpsEpoch(2020, 2, 5, 1, 0, 10.0);
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    // The event starts a record of its own, so the open one has to get its final count, 1, before
    // this line is written; otherwise later header lines would be counted for the wrong record.
    EXPECT_EQ(oWriter.pWriter->WriteEvent(oEvent), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("TEST0360.20O")));
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 6, vLines.size());
    ExpectRecord(vLines, uEnd + 4, "4", 1);
    EXPECT_EQ(Label(vLines[uEnd + 5]), "MARKER NUMBER");
    // The event's own record then takes the statistics of the end of the file.
    EXPECT_EQ(vLines[uEnd + 6].substr(0, 32), "> 2020 02 05 01 00 10.0000000  5");
    EXPECT_EQ(Label(vLines[uEnd + 7]), "# OF SATELLITES");
}

TEST(WriterObsEpochs, NonFiniteClockOffsetCountsAsNotGiven)
{
    for (const double dOffset : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const std::string sDir = FreshDir();
        ObsWriter oWriter(sDir);
        oWriter.pWriter->SetMarkerName("TEST");
        oWriter.pWriter->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        oWriter.pWriter->OpenFile(std::isnan(dOffset) ? "nan.rnx" : "inf.rnx");
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
        oEpoch.dRcvClockOffset = dOffset;
        oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
        // The writer clears the value in the caller's record, not just in the output.
        EXPECT_EQ(oEpoch.dRcvClockOffset, 0.0);
        oWriter.Release();
        const std::vector<std::string> vLines =
            Lines(ReadFile(oWriter.Path(std::isnan(dOffset) ? "nan.rnx" : "inf.rnx")));
        // The line ends right after the satellite count, with no offset field, although both
        // offset bits were set.
        EXPECT_EQ(vLines.at(EndOfHeader(vLines) + 1), "> 2020 02 05 01 00  0.0000000  0  2");
    }
}

TEST(WriterObsEpochs, EquatorCommentOncePerHeader)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetFilePeriod(eRNX_FILEPERIOD_HOUR, 0);
    // Hours 0, 1 and 2 with an hourly period give three files, each with a header of its own. No
    // position is set, so each header needs the comment.
    for (uint8_t uHour = 0; uHour < 3; ++uHour) {
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, uHour, 0, 0.0));
        ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    }
    oWriter.Release();
    const std::vector<std::string> vFiles = FilesIn(sDir);
    ASSERT_EQ(vFiles.size(), 3u);
    for (const std::string& rsName : vFiles) {
        SCOPED_TRACE(rsName);
        std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path(rsName)));
        // Cut to the header, so that only comments written there are counted.
        vLines.resize(EndOfHeader(vLines));
        size_t uComments = 0;
        for (const std::string& rsLine : vLines)
            uComments += rsLine.rfind("NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR", 0) == 0 ? 1 : 0;
        // Exactly one: a writer that kept the comment in its own list and added it again would
        // show two in the second file and three in the third.
        EXPECT_EQ(uComments, 1u);
    }
}

namespace {

// Calls a setter from inside the report of a missing label, and notes what the file held then.
class CReentrantListener : public CRecordingListener {
public:
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        // Acts on the first report only, because the base class records a message after this block
        // and the list is no longer empty the next time. A null writer, the state before the test
        // sets it, is skipped.
        if (pWriter != nullptr && vMessages.empty()) {
            bHeaderWritten = pWriter->IsHeaderWritten();
            // Gives the write position inside the report, or -1 if no file is open, so the test
            // can tell that the header was already out.
            iPosition = pWriter->pOutputFile != nullptr ? RnxFileTell(pWriter->pOutputFile) : -1;
            pWriter->SetMarkerNumber("FROM REPORT");
        }
        return CRecordingListener::OnMessage(roInfo);
    }
    CRnxWriterObs* pWriter = nullptr;
    bool bHeaderWritten = false;
    int64_t iPosition = -1;
};

} // namespace

TEST(WriterObsEpochs, MissingLabelsAreReportedOnceTheHeaderIsInTheFile)
{
    const std::string sDir = FreshDir();
    CRnxFreqManager oOwn;
    CReentrantListener oListener;
    CRnxWriterObs* pWriter = new CRnxWriterObs(nullptr, &oOwn, &oListener, 0, eRNX_VERSION_304);
    // Connected before any setting or epoch is sent, so the very first report already meets the
    // writer.
    oListener.pWriter = pWriter;
    pWriter->SetOutputDirectory(sDir);
    pWriter->SetSysObsTypes(GpsTypes());
    pWriter->SetMarkerName("TEST");
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    pWriter->Release();
    EXPECT_TRUE(oListener.bHeaderWritten);
    const std::string sFile = ReadFile(RnxJoinPath(sDir, "TEST0360.20O"));
    const size_t uEnd = sFile.find("END OF HEADER\r\n");
    ASSERT_NE(uEnd, std::string::npos);
    // "END OF HEADER" and CR LF are 13 + 2 = 15 characters, so the position must be the first byte
    // after the header.
    EXPECT_EQ(oListener.iPosition, static_cast<int64_t>(uEnd + 15));
    // The line of the setter follows the header inside a record; the header itself is whole.
    EXPECT_EQ(sFile.substr(uEnd + 15, 37), ">" + kEventBlank + "  4  1\r\n");
    // The record line takes 29 + 6 + 2 = 37 characters, hence 15 + 37 = 52. The header line itself
    // is 60 data columns, 13 label characters and the line end, 75 in all.
    EXPECT_EQ(sFile.substr(uEnd + 52, 75), HeaderLine("FROM REPORT", "MARKER NUMBER"));
    EXPECT_EQ(sFile.rfind("RINEX VERSION / TYPE", 80), 60u);
}

TEST(WriterObsEpochs, FirstEpochOfARunIsTreatedAsTheHeaderWillSay)
{
    // Offsets applied (option 0x4 with a frequency manager): the first epoch must not be moved by
    // its offset before its own header says RCV CLOCK OFFS APPL 1.
    const std::string sDir = FreshDir();
    CRnxFreqManager oHost;
    CRnxFreqManager oOwn;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter = new CRnxWriterObs(&oHost, &oOwn, &oListener, 0, eRNX_VERSION_304);
    pWriter->SetOutputDirectory(sDir);
    pWriter->SetSysObsTypes(GpsTypes());
    pWriter->SetMarkerName("TEST");
    pWriter->SetRcvClockOffsApplied(true);
    for (double dSeconds : {0.0, 30.0}) {
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, dSeconds));
        oEpoch.dRcvClockOffset = -0.123456789012;
        // The host states that the time already contains the offset, which is what the header will
        // say, so the writer has nothing to move.
        oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        ASSERT_EQ(pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
        // Checked for both epochs, because the first is handled before its header is written and
        // could be treated differently from the second.
        EXPECT_EQ(oEpoch.oEpoch.dSeconds, dSeconds);
    }
    pWriter->Release();
    const std::string sFile = ReadFile(RnxJoinPath(sDir, "TEST0360.20O"));
    EXPECT_NE(sFile.find(HeaderLine("     1", "RCV CLOCK OFFS APPL")), std::string::npos);
    EXPECT_NE(sFile.find("> 2020 02 05 01 00  0.0000000  0  2      -0.123456789012\r\n"), std::string::npos);
    EXPECT_NE(sFile.find("> 2020 02 05 01 00 30.0000000  0  2      -0.123456789012\r\n"), std::string::npos);
}

TEST(WriterObsEpochs, ClockOffsetThatMovesTheEpochOutOfRangeIsRefused)
{
    const std::string sDir = FreshDir();
    CRnxFreqManager oHost;
    CRnxFreqManager oOwn;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter = new CRnxWriterObs(&oHost, &oOwn, &oListener, 0, eRNX_VERSION_304);
    pWriter->SetOutputDirectory(sDir);
    pWriter->SetSysObsTypes(GpsTypes());
    pWriter->SetMarkerName("TEST");
    pWriter->SetRcvClockOffsApplied(true);
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2100, 12, 31, 23, 59, 0.0));
    // About 317 years in seconds, enough to carry the year 2100 out of range whichever way the
    // epoch is moved.
    oEpoch.dRcvClockOffset = -9999999999.999;
    // Only the given bit is set, not the applied one, so the writer has to move the epoch itself
    // to match its header.
    oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    EXPECT_EQ(pWriter->WriteEpoch(oEpoch), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oEpoch.oEpoch.uYear, 2100) << "a refused epoch is left as it was";
    pWriter->Release();
    // The refusal comes before the file is opened.
    EXPECT_TRUE(FilesIn(sDir).empty());
}

TEST(WriterObsEpochs, SingleEpochFileKeepsTheHostInterval)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    oWriter.pWriter->SetMarkerName("TEST");
    oWriter.pWriter->SetInterval(30.0, 0.0);
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("TEST0360.20O")));
    ASSERT_NE(FindLabel(vLines, "INTERVAL"), nullptr);
    // One epoch has no spacing to measure, and without a host value the interval would be 0.000.
    // The 30 s set by the host must not be replaced by that.
    EXPECT_EQ(*FindLabel(vLines, "INTERVAL"), Line("    30.000", "INTERVAL"));
}

TEST(WriterObsEpochs, EqualStationHeaderChangesNoLine)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    RNX_OBSHEADER oStation = FirstEpochOfSite(oWriter, sDir);
    // A different observer and comment do not count as a change of station, so no record may
    // appear in the current file.
    oStation.sObserver = "SOMEONE ELSE";
    oStation.vComments = {"NEW COMMENT"};
    EXPECT_EQ(oWriter.pWriter->SetStationHeader(oStation), eRNX_S_OK);
    RNX_OBSEPOCH oNext = Epoch(GpsEpoch(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oNext), eRNX_S_OK);
    // The next day's file starts with the comment the host gave.
    RNX_OBSEPOCH oNextDay = Epoch(GpsEpoch(2020, 2, 6, 0, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oNextDay), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vLines = Lines(ReadFile(oWriter.Path("SITE0360.20O")));
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 4, vLines.size());
    // The second epoch follows the three lines of the first directly, with no record between them.
    EXPECT_EQ(vLines[uEnd + 4].substr(0, 35), "> 2020 02 05 01 00 30.0000000  0  2");
    const std::vector<std::string> vNextDay = Lines(ReadFile(oWriter.Path("SITE0370.20O")));
    ASSERT_NE(FindLabel(vNextDay, "COMMENT"), nullptr);
    EXPECT_EQ(*FindLabel(vNextDay, "COMMENT"), Line("NEW COMMENT", "COMMENT"));
}

// What a station header set after the first epoch says reaches the header of the next file.
TEST(WriterObsEpochs, StationHeaderAfterDataReachesTheNextFile)
{
    const std::string sDir = FreshDir();
    ObsWriter oWriter(sDir);
    RNX_OBSHEADER oStation = FirstEpochOfSite(oWriter, sDir);
    oStation.sObserver = "SOMEONE ELSE";
    oStation.sAntennaType = "OTHER ANTENNA";
    oStation.oAntennaDelta.uKind = eRNX_COORD_HEN;
    // For a height, east and north offset the third coordinate is the height, and it is printed
    // first: 1.5 appears in the first field of the line expected below.
    oStation.oAntennaDelta.dC3 = 1.5;
    EXPECT_EQ(oWriter.pWriter->SetStationHeader(oStation), eRNX_S_OK);
    // The first epoch of the next day makes the writer start a new file, whose header is built
    // from the changed station.
    RNX_OBSEPOCH oNextDay = Epoch(GpsEpoch(2020, 2, 6, 0, 0, 0.0));
    ASSERT_EQ(oWriter.pWriter->WriteEpoch(oNextDay), eRNX_S_OK);
    oWriter.Release();
    const std::vector<std::string> vNextDay = Lines(ReadFile(oWriter.Path("SITE0370.20O")));
    ASSERT_NE(FindLabel(vNextDay, "OBSERVER / AGENCY"), nullptr);
    // Compared with its padding, since the observer field is 20 columns wide; the antenna type
    // below takes columns 20 to 39 in the same way.
    EXPECT_EQ(FindLabel(vNextDay, "OBSERVER / AGENCY")->substr(0, 20), "SOMEONE ELSE        ");
    ASSERT_NE(FindLabel(vNextDay, "ANT # / TYPE"), nullptr);
    EXPECT_EQ(FindLabel(vNextDay, "ANT # / TYPE")->substr(20, 20), "OTHER ANTENNA       ");
    ASSERT_NE(FindLabel(vNextDay, "ANTENNA: DELTA H/E/N"), nullptr);
    EXPECT_EQ(*FindLabel(vNextDay, "ANTENNA: DELTA H/E/N"),
              Line("        1.5000        0.0000        0.0000", "ANTENNA: DELTA H/E/N"));
    // The current file keeps what it said.
    const std::vector<std::string> vFirstDay = Lines(ReadFile(oWriter.Path("SITE0360.20O")));
    // The first header had no antenna line at all, and the later change must not add one to it or
    // to the body of that file.
    EXPECT_EQ(FindLabel(vFirstDay, "ANT # / TYPE"), nullptr);
    EXPECT_EQ(CountLabel(vFirstDay, "OBSERVER / AGENCY"), 1u);
    EXPECT_EQ(FindLabel(vFirstDay, "OBSERVER / AGENCY")->substr(0, 20), std::string(20, ' '));
}

TEST(WriterObsEpochs, FileThatCannotBeOpenedIsReportedOnceAndEpochsFail)
{
    const std::string sDir = FreshDir();
    // Two folder levels are missing, so the file below them cannot be opened.
    ObsWriter oWriter(RnxJoinPath(sDir, "missing/deeper"));
    oWriter.pWriter->SetMarkerName("TEST");
    // Taken after the constructor has set the directory, so a report about the folder is not
    // mistaken for one about the file.
    const size_t uReportsBefore = oWriter.oListener.vErrors.size();   // the directory itself
    for (double dSeconds : {0.0, 30.0}) {
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2020, 2, 5, 1, 0, dSeconds));
        EXPECT_EQ(oWriter.pWriter->WriteEpoch(oEpoch), eRNX_E_FILE_WRITE_ERROR);
    }
    // Both epochs fail, yet only one report is added: the error is returned each time but
    // announced once.
    ASSERT_EQ(oWriter.oListener.vErrors.size(), uReportsBefore + 1);
    EXPECT_EQ(oWriter.oListener.vErrors.back().first, eRNX_E_FILE_WRITE_ERROR);
    // Epochs that never reached a file may not enter the statistics.
    EXPECT_TRUE(oWriter.pWriter->mObsCounts.empty());
    oWriter.Release();
    EXPECT_TRUE(FilesIn(sDir).empty());
}

// Navigation files as a host writes them: header, periods and reopening, header changes after the
// header, refusals and write failures, checked by the bytes on disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nav_writer_support.h"

namespace {

// The first two epochs share a calendar day and the third lies on the next one. With daily files,
// 2020-01-01 gives ABCD0010.20N (day of year 001, year 20) and 2020-01-02 gives ABCD0020.20N, so
// the epoch decides whether a record stays in the open file or goes to another.
const RNX_DATETIME kDay1 = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0);
const RNX_DATETIME kDay1Later = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 4, 0, 0.0);
const RNX_DATETIME kDay2 = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 2, 2, 0, 0.0);

// This line, the program line and the end line form the shortest header the tests expect, hence
// the 3u in the line counts. They are compared byte by byte, so the blanks inside the texts count.
const std::string kVersionLine =
    HeaderLine("     3.04           N: GNSS NAV DATA    G: GPS", "RINEX VERSION / TYPE");
const std::string kProgramLine = HeaderLine("TESTPGM             TESTER              20200102 030405 UTC",
                                            "PGM / RUN BY / DATE");
const std::string kEndLine = HeaderLine("", "END OF HEADER");

// directory_iterator gives entries in an unspecified order, so the names are sorted before they
// are compared with a fixed list. It does not descend: a subfolder appears under its own name,
// which the sub/host.nav test relies on.
std::vector<std::string> FilesIn(const std::string& rsDirectory)
{
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDirectory))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

// The search resumes one character after the last hit, so overlapping hits count too: "aa" in
// "aaa" gives 2.
size_t Count(const std::string& rsText, const std::string& rsPart)
{
    size_t uCount = 0;
    for (size_t u = rsText.find(rsPart); u != std::string::npos; u = rsText.find(rsPart, u + 1))
        ++uCount;
    return uCount;
}

// uSatellite must be 0 to 9, as it becomes one digit after "G0". With a 19-character epoch the
// line has 82 bytes: 23 for satellite and epoch, 3 x 19 for the clock values and 2 for CR LF. The
// clock values must agree with those in the records of NavGpsRecord.
std::string FirstLineOfGps(uint8_t uSatellite, const char* pEpoch)
{
    std::string sLine = "G0";
    sLine += static_cast<char>('0' + uSatellite);
    return sLine + " " + pEpoch + "-1.234500000000D-04 2.500000000000D-12 0.000000000000D+00\r\n";
}

// The transmitting satellite stays at its default, so the lines expected for these records carry
// no satellite number unless a test sets one.
RNX_IONOCORR GpsAlpha(double dFirst)
{
    RNX_IONOCORR oCorrection;
    oCorrection.uType = eRNX_IONO_GPSA;
    oCorrection.vCoefficients = {dFirst, 0.0, 0.0, 0.0};
    return oCorrection;
}

// A GPS file writer input with a fixed program line in its own folder.
struct GpsFiles : NavWriterHost {
    // The base is constructed first, so pInput is ready for use in the body. The station id
    // supplies the ABCD of the generated names, and the fixed program line makes the header
    // comparable byte by byte.
    explicit GpsFiles(const std::string& rsDirectory) : NavWriterHost(1u << eRNX_SYS_GPS), sDirectory(rsDirectory)
    {
        pInput->SetOutputDirectory(sDirectory, 0);
        pInput->SetStationId("ABCD", 0);
        FixedProgram();
    }
    // This reads what is on disk, so call it after Release() or Flush(); before that, records may
    // still sit in the writer's buffer. rsName may contain a subfolder.
    std::string File(const std::string& rsName) const { return ReadFile(RnxJoinPath(sDirectory, rsName)); }

    std::string sDirectory;
};

} // namespace

TEST(NavWriterFiles, HeaderItemsInOrderThenTheRecord)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    IRnxWriterInputNav* pInput = oHost.pInput;
    // A control character would come back a blank: refused.
    EXPECT_EQ(pInput->AddComment("  first\tcomment  ", 0), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->AddComment("  first comment  ", 0), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    oLeap.uTimeSystem = eRNX_TIME_GPS;
    oLeap.iCurrent = 18;
    EXPECT_EQ(pInput->SetLeapSeconds(oLeap), eRNX_S_OK);
    RNX_TIMESYSCORR oTime;
    oTime.uType = eRNX_TSC_GPUT;
    oTime.dA0 = 1.0e-9;
    oTime.uRefTime = 61440;
    oTime.uRefWeek = 2086;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oTime), eRNX_S_OK);
    EXPECT_EQ(pInput->SetIonosphericCorr(GpsAlpha(1.5e-8)), eRNX_S_OK);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(7, kDay1)), eRNX_S_OK);
    oHost.Release();

    EXPECT_EQ(FilesIn(oHost.sDirectory), std::vector<std::string>{"ABCD0010.20N"});
    const std::string sFile = oHost.File("ABCD0010.20N");
    const std::string sHeader =
        kVersionLine + kProgramLine + HeaderLine("  first comment", "COMMENT") +
        HeaderLine("GPSA   1.5000D-08  0.0000D+00  0.0000D+00  0.0000D+00", "IONOSPHERIC CORR") +
        HeaderLine("GPUT  1.0000000000D-09 0.000000000D+00  61440 2086", "TIME SYSTEM CORR") +
        HeaderLine("    18", "LEAP SECONDS") + kEndLine;
    EXPECT_EQ(sFile.substr(0, sHeader.size()), sHeader);
    EXPECT_EQ(sFile.substr(sHeader.size(), 82), FirstLineOfGps(7, "2020 01 01 02 00 00"));
    EXPECT_EQ(NavLines(sFile).size(), NavLines(sHeader).size() + 8);
    EXPECT_TRUE(oHost.oListener.vErrors.empty());
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
}

// Type and satellite together form the key. The calls for satellites 5, 3 and 3 leave two records,
// and they come out as 03 before 05, by satellite and not by call order.
TEST(NavWriterFiles, OneCorrectionPerTypeAndSatelliteAndProgramRewrittenInPlace)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    IRnxWriterInputNav* pInput = oHost.pInput;
    RNX_IONOCORR oCorrection = GpsAlpha(1.0);
    oCorrection.uTransmittingSatId = 5;
    EXPECT_EQ(pInput->SetIonosphericCorr(oCorrection), eRNX_S_OK);
    oCorrection.uTransmittingSatId = 3;
    EXPECT_EQ(pInput->SetIonosphericCorr(oCorrection), eRNX_S_OK);
    oCorrection.vCoefficients[0] = 2.0;
    EXPECT_EQ(pInput->SetIonosphericCorr(oCorrection), eRNX_S_OK);   // replaces the satellite-3 record
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    // The header has already gone out when the program and version change. Each new line is as
    // long as the one it replaces, so nothing behind it moves and the file stays at 5 header lines
    // plus 8 record lines.
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "OTHERPGM";
    oProgram.sRunBy = "TESTER";
    oProgram.oDate = MakeEpoch(eRNX_TIME_UTC, 2021, 6, 7, 8, 9, 10.0);
    EXPECT_EQ(pInput->SetPgmRunByDate(oProgram), eRNX_S_OK);
    // A record without file type and system still gives the line of this file.
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.03f;
    EXPECT_EQ(pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    oHost.Release();
    const std::string sHeader =
        HeaderLine("     3.03           N: GNSS NAV DATA    G: GPS", "RINEX VERSION / TYPE") + HeaderLine("OTHERPGM            TESTER              20210607 080910 UTC", "PGM / RUN BY / DATE") +
        HeaderLine("GPSA   2.0000D+00  0.0000D+00  0.0000D+00  0.0000D+00   03", "IONOSPHERIC CORR") +
        HeaderLine("GPSA   1.0000D+00  0.0000D+00  0.0000D+00  0.0000D+00   05", "IONOSPHERIC CORR") + kEndLine;
    const std::string sFile = oHost.File("ABCD0010.20N");
    EXPECT_EQ(sFile.substr(0, sHeader.size()), sHeader);
    EXPECT_EQ(NavLines(sFile).size(), 5u + 8u);
}

// Going back to day 1 must append to the existing file. Truncating it would lose satellite 1, and
// treating it as new would put a second header between the records. The expected 19 lines are 3 of
// header and 2 x 8 of records.
TEST(NavWriterFiles, DaysOneTwoOneReopensTheFirstFileWithoutSecondHeader)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay2)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(3, kDay1Later)), eRNX_S_OK);
    oHost.Release();

    EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"ABCD0010.20N", "ABCD0020.20N"}));
    const std::string sFirst = oHost.File("ABCD0010.20N");
    const std::string sHeader = kVersionLine + kProgramLine + kEndLine;
    EXPECT_EQ(sFirst.substr(0, sHeader.size()), sHeader);
    EXPECT_EQ(Count(sFirst, "END OF HEADER"), 1u);
    EXPECT_EQ(Count(sFirst, FirstLineOfGps(1, "2020 01 01 02 00 00")), 1u);
    EXPECT_EQ(Count(sFirst, FirstLineOfGps(3, "2020 01 01 04 00 00")), 1u);
    // The counts above have shown that both records are present, so find() does not return npos
    // here and the comparison really tests the order of writing.
    EXPECT_LT(sFirst.find("G01 2020"), sFirst.find("G03 2020"));
    EXPECT_EQ(NavLines(sFirst).size(), 3u + 16u);
    const std::string sSecond = oHost.File("ABCD0020.20N");
    EXPECT_EQ(sSecond.substr(0, sHeader.size()), sHeader);
    EXPECT_EQ(NavLines(sSecond).size(), 3u + 8u);
}

TEST(NavWriterFiles, RefusedMessagesNeverOpenOrCloseAFile)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    // Minute 60 is out of range while the date is valid. The record must be checked before a file
    // is created for it.
    RNX_GPSEPHEMERIS oBad = NavGpsRecord(1, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 2, 0, 60, 0.0));
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oBad), eRNX_W_DATA_INVALID);
    EXPECT_TRUE(FilesIn(oHost.sDirectory).empty());
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    // The record now lacks only its time system and still lies on day 2. If the writer changed
    // files before checking, ABCD0020.20N would appear here.
    oBad.oToc.uTimeSystem = 0;
    oBad.oToc.uMinute = 0;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oBad), eRNX_W_DATA_INVALID);   // day 2, no time system
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay1Later)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDirectory), std::vector<std::string>{"ABCD0010.20N"});
    EXPECT_EQ(NavLines(oHost.File("ABCD0010.20N")).size(), 3u + 16u);
}

TEST(NavWriterFiles, FailedOpenIsReportedOnceRefusesMessagesAndIsRetriedWithAHeader)
{
    const std::string sRoot = NavScratchDir("navfiles");
    const std::string sDirectory = RnxJoinPath(sRoot, "out");
    // The writer gets its folder first and the obstacle is put there afterwards, so the failure
    // comes when a file is opened.
    GpsFiles oHost(sDirectory);
    // The folder is replaced by a file: no file can be created in it.
    std::filesystem::remove(sDirectory);
    // The temporary stream is closed at the end of this statement, so the blocking file is
    // complete before the writer tries the path.
    std::ofstream(sDirectory) << "blocker";
    const std::string sDay1Path = RnxJoinPath(sDirectory, "ABCD0010.20N");

    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_E_FILE_WRITE_ERROR);
    // The same day leads to the same path. The record is refused with the same error, but the
    // listener is not told a second time.
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay1Later)), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.oListener.vErrors[0].second, sDay1Path);

    // The blocking file has to go first, because a folder cannot be created under a name that a
    // file holds.
    std::filesystem::remove(sDirectory);
    std::filesystem::create_directory(sDirectory);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(3, kDay2)), eRNX_S_OK);
    // Day 1 failed earlier, so its path is tried again. No header ever reached it; if the writer
    // took that file as already begun, the record would stand there without one.
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(4, kDay1)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(oHost.oListener.vErrors.size(), 1u);
    const std::string sHeader = kVersionLine + kProgramLine + kEndLine;
    for (const char* pName : {"ABCD0010.20N", "ABCD0020.20N"}) {
        const std::string sFile = oHost.File(pName);
        EXPECT_EQ(sFile.substr(0, sHeader.size()), sHeader) << pName;
        // One record per file: satellites 1 and 2 were refused and are not kept for a later file.
        EXPECT_EQ(NavLines(sFile).size(), 3u + 8u) << pName;
    }
}

TEST(NavWriterFiles, HostNamedFileThatCannotBeOpenedIsRefusedUntilRetried)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    EXPECT_EQ(oHost.pInput->OpenFile("sub/host.nav"), eRNX_E_FILE_WRITE_ERROR);
    // With no usable host file the record is refused, not diverted to a generated name; the folder
    // listing at the end shows just "sub". Both failing calls together give one error report.
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.oListener.vErrors.size(), 1u);
    std::filesystem::create_directory(RnxJoinPath(oHost.sDirectory, "sub"));
    // The blanks around the name are trimmed. This second OpenFile() ends the refusal, now that
    // the folder exists.
    EXPECT_EQ(oHost.pInput->OpenFile(" sub/host.nav "), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay1)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDirectory), std::vector<std::string>{"sub"});
    const std::string sFile = oHost.File("sub/host.nav");
    EXPECT_EQ(sFile.substr(0, kVersionLine.size()), kVersionLine);
    EXPECT_EQ(NavLines(sFile).size(), 3u + 8u);
}

TEST(NavWriterFiles, CommentsAfterTheHeaderAreRefusedAndTheCommentOptionDropsThem)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    // The text area in front of the label is 60 columns wide, so 70 characters become one line of
    // 60 and one of 10.
    EXPECT_EQ(oHost.pInput->AddComment(std::string(70, 'x'), 0), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    // Another comment would lengthen a header that is already written. It is refused outright and
    // not saved for the next file, so "late" must be absent from day 2 as well.
    EXPECT_EQ(oHost.pInput->AddComment("late", 0), eRNX_W_DATA_INVALID);
    // The option acts on later AddComment() calls, which return success while the text is dropped.
    // Comments accepted earlier stay: the day 2 header still has both x lines.
    oHost.pInput->SetOutputMode(eRNX_OM_NO_COMMENTS);
    EXPECT_EQ(oHost.pInput->AddComment("ignored", 0), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay2)), eRNX_S_OK);
    oHost.Release();
    // A long comment keeps the label in its columns.
    const std::string sComments = HeaderLine(std::string(60, 'x'), "COMMENT") + HeaderLine("xxxxxxxxxx", "COMMENT");
    for (const char* pName : {"ABCD0010.20N", "ABCD0020.20N"}) {
        const std::string sFile = oHost.File(pName);
        EXPECT_EQ(sFile.substr(kVersionLine.size() + kProgramLine.size(), sComments.size()), sComments) << pName;
        EXPECT_EQ(sFile.find("late"), std::string::npos);
        EXPECT_EQ(sFile.find("ignored"), std::string::npos);
    }
}

TEST(NavWriterFiles, HeaderChangesAfterTheHeaderAreRewrittenInPlaceOrReachTheNextFile)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    IRnxWriterInputNav* pInput = oHost.pInput;
    EXPECT_EQ(pInput->SetIonosphericCorr(GpsAlpha(1.0)), eRNX_S_OK);
    EXPECT_EQ(pInput->SetLeapSecondsValue(17, eRNX_TIME_GPS), eRNX_S_OK);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    // Flush() brings header and record to disk, so the length taken here is the reference for the
    // rewrite below.
    pInput->Flush();
    const size_t uLength = oHost.File("ABCD0010.20N").size();

    // Same type and satellite: the block keeps its length and is written over the old one.
    EXPECT_EQ(pInput->SetIonosphericCorr(GpsAlpha(2.0)), eRNX_S_OK);
    EXPECT_EQ(pInput->SetLeapSecondsValue(18, eRNX_TIME_GPS), eRNX_S_OK);
    // A new type would grow the block: it waits for the next file, like the time-system correction
    // whose label this header does not have.
    RNX_IONOCORR oBeta = GpsAlpha(3.0);
    oBeta.uType = eRNX_IONO_GPSB;
    EXPECT_EQ(pInput->SetIonosphericCorr(oBeta), eRNX_S_OK);
    RNX_TIMESYSCORR oTime;
    oTime.uType = eRNX_TSC_GPUT;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oTime), eRNX_S_OK);
    // A refused version changes nothing.
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 2.5f;
    oVersion.uFileType = eRNX_FILETYPE_NAV;
    EXPECT_EQ(pInput->SetRinexVersionType(oVersion), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    pInput->Flush();

    std::string sFirst = oHost.File("ABCD0010.20N");
    // An equal length shows that nothing was appended or inserted; the header comparison then
    // shows that the values themselves were replaced.
    EXPECT_EQ(sFirst.size(), uLength);
    const std::string sHeader = kVersionLine + kProgramLine +
                                HeaderLine("GPSA   2.0000D+00  0.0000D+00  0.0000D+00  0.0000D+00", "IONOSPHERIC CORR") +
                                HeaderLine("    18", "LEAP SECONDS") + kEndLine;
    EXPECT_EQ(sFirst.substr(0, sHeader.size()), sHeader);

    // The next header is built from everything accepted so far: the replaced GPSA values and leap
    // seconds as well as GPSB and GPUT, which had to wait. GPUT shows zeros because only its type
    // was set.
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay2)), eRNX_S_OK);
    oHost.Release();
    const std::string sSecond = oHost.File("ABCD0020.20N");
    const std::string sNextHeader =
        kVersionLine + kProgramLine +
        HeaderLine("GPSA   2.0000D+00  0.0000D+00  0.0000D+00  0.0000D+00", "IONOSPHERIC CORR") +
        HeaderLine("GPSB   3.0000D+00  0.0000D+00  0.0000D+00  0.0000D+00", "IONOSPHERIC CORR") +
        HeaderLine("GPUT  0.0000000000D+00 0.000000000D+00      0    0", "TIME SYSTEM CORR") +
        HeaderLine("    18", "LEAP SECONDS") + kEndLine;
    EXPECT_EQ(sSecond.substr(0, sNextHeader.size()), sNextHeader);
}

TEST(NavWriterFiles, AFullDeviceGivesTheWriteErrorOnce)
{
    // /dev/full is a Linux device that can be opened but fails each write as if no space were
    // left.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full on this machine";
    NavWriterHost oHost(1u << eRNX_SYS_GPS);
    oHost.pInput->SetOutputDirectory("/dev", 0);
    EXPECT_EQ(oHost.pInput->OpenFile("full"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);   // still buffered
    // The buffered record goes to the device only now, so the failure shows here and not in the
    // write call that returned success.
    EXPECT_EQ(oHost.pInput->Flush(), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(2, kDay1)), eRNX_E_FILE_WRITE_ERROR);
    // Closing must not report the same failure again, hence the single entry below.
    oHost.Release();
    ASSERT_EQ(oHost.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.oListener.vErrors[0].second, "/dev/full");
}

TEST(NavWriterFiles, MissingMandatoryLabelsAreReportedWhenSuppressionIsRefused)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    // Each label is one bit. The shift is done in 64 bits so that label numbers above 31 still
    // fit.
    const uint64_t uMask = (uint64_t(1) << eLABEL_RINEX_VERSION_TYPE) | (uint64_t(1) << eLABEL_PGM_RUN_BY_DATE) |
                           (uint64_t(1) << eLABEL_COMMENT) | (uint64_t(1) << eLABEL_END_OF_HEADER);
    oHost.pInput->SetSuppressedLabels(uMask);
    // Version, program and end of header each give a message, in this order, and are written all
    // the same. COMMENT is optional, so its bit takes effect silently and "hidden" does not reach
    // the file.
    ASSERT_EQ(oHost.oListener.vMessages.size(), 3u);
    EXPECT_EQ(oHost.oListener.vMessages[0].uCode, uint32_t(eRNX_E_HEADER_DATA_MISSING));
    EXPECT_EQ(oHost.oListener.vMessages[0].uLabel, uint32_t(eLABEL_RINEX_VERSION_TYPE));
    EXPECT_EQ(oHost.oListener.vMessages[1].uCode, uint32_t(eRNX_W_HEADER_DATA_MISSING));
    EXPECT_EQ(oHost.oListener.vMessages[1].uLabel, uint32_t(eLABEL_PGM_RUN_BY_DATE));
    EXPECT_EQ(oHost.oListener.vMessages[2].uLabel, uint32_t(eLABEL_END_OF_HEADER));
    oHost.pInput->AddComment("hidden", 0);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);
    oHost.Release();
    const std::string sHeader = kVersionLine + kProgramLine + kEndLine;
    EXPECT_EQ(oHost.File("ABCD0010.20N").substr(0, sHeader.size()), sHeader);
}

TEST(NavWriterFiles, WindowExclusionsAndNoDataModeSkipMessages)
{
    GpsFiles oHost(NavScratchDir("navfiles"));
    IRnxWriterInputNav* pInput = oHost.pInput;
    // The window opens at 03:00, so kDay1 (02:00) falls before it and kDay1Later (04:00) inside.
    // Skipped messages return success like written ones; the files alone tell them apart.
    EXPECT_EQ(pInput->SetFirstEpoch(MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 3, 0, 0.0)), eRNX_S_OK);
    // Month 13 without a time system is refused as a window end, and the record at 04:00 is still
    // written afterwards.
    EXPECT_EQ(pInput->SetLastEpoch(MakeEpoch(0, 2020, 13, 1, 3, 0, 0.0)), eRNX_W_DATA_INVALID);
    RNX_OBSKEY oKey;
    oKey.iSystem = eRNX_SYS_GPS;
    oKey.uSatellite = 5;
    pInput->AddExclusion(oKey);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(1, kDay1)), eRNX_S_OK);        // before the window
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(5, kDay1Later)), eRNX_S_OK);   // excluded
    // A skipped message must not leave a file behind that holds nothing but a header.
    EXPECT_TRUE(FilesIn(oHost.sDirectory).empty());
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(6, kDay1Later)), eRNX_S_OK);
    // The exclusion takes a bit mask of systems and acts on later messages: satellite 6 stays in
    // the file, satellite 7 is skipped, leaving 3 + 8 lines.
    pInput->ExcludeSystems(1u << eRNX_SYS_GPS);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(7, kDay1Later)), eRNX_S_OK);
    oHost.Release();
    const std::string sFile = oHost.File("ABCD0010.20N");
    EXPECT_EQ(NavLines(sFile).size(), 3u + 8u);
    EXPECT_NE(sFile.find("G06 2020"), std::string::npos);
}

// Findings of the fuzz targets (fuzz/), each as the smallest host program that shows it. The
// fuzzer's own input for each is kept in tests/data/fuzz/ (run it with the target named in its
// file name to see the original report).
// This file: the SBAS broadcast writer.

#include <gtest/gtest.h>

#include "fuzz_regression_support.h"

namespace {

RNX_SBASRECORD SbasRecord(const RNX_DATETIME& roEpoch)
{
    RNX_SBASRECORD o;
    o.oEpoch = roEpoch;
    o.uSatelliteNumber = 138;
    o.uBand = eRNX_SBASBAND_L1;
    o.uSource = eRNX_SBASSOURCE_SBA;
    o.vMessage.assign(32, 0x53);
    o.uMessageLength = 32;
    o.uMessageType = 0x53 >> 2;
    return o;
}

} // namespace

// A message record of satellite 0 (outside the SBAS numbers 120-158) is written, and read back
// as an invalid PRN (107). Fuzz input: tests/data/fuzz/write_sbas-satellite-range.bin
TEST(FuzzRegressions, SbasRecordOfASatelliteOutOfRangeIsNotWritten)
{
    const std::string sDir = FreshDir();
    CSbasHost oHost(sDir);
    RNX_SBASRECORD oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 1, 20, 23, 59, 0.0);
    oRecord.uBand = eRNX_SBASBAND_L1;
    oRecord.uSource = eRNX_SBASSOURCE_SBA;
    oRecord.vMessage.assign(32, 0x53);
    oRecord.uMessageLength = 32;
    oRecord.uMessageType = 0x53 >> 2;   // the type bits of the second byte
    for (uint16_t uSatellite : {0, 119, 159}) {
        oRecord.uSatelliteNumber = uSatellite;
        EXPECT_EQ(oHost.pInput->WriteRecord(oRecord), eRNX_W_DATA_INVALID) << uSatellite;
    }
    oRecord.uSatelliteNumber = 158;
    EXPECT_EQ(oHost.pInput->WriteRecord(oRecord), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_SBAS);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// A time window refused for one end (106) keeps the other, valid end: a record after that end is
// outside the host's window, returns 0 and is not written. The fuzz oracle took the refused range for
// no window at all and reported the record lost. Fuzz input: tests/data/fuzz/write_sbas-record-lost.bin
TEST(FuzzRegressions, SbasWindowKeepsTheValidEndOfARefusedRange)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_DATETIME oFirst = MakeEpoch(eRNX_TIME_GPS, 2022, 7, 1, 0, 0, 0.0);
    oFirst.uMonth = 13;
    EXPECT_EQ(oHost.In().SetEpochRange(oFirst, MakeEpoch(eRNX_TIME_GPS, 2022, 7, 2, 8, 0, 0.75)), eRNX_W_DATA_INVALID);
    // Outside the window: accepted, and not written (the comparison is not told of it).
    EXPECT_EQ(oHost.pInput->WriteRecord(SbasRecord(MakeEpoch(eRNX_TIME_GPS, 2024, 1, 20, 23, 59, 30.0))), eRNX_S_OK);
    EXPECT_EQ(FilesIn(oHost.sDir), 0u);
    EXPECT_EQ(oHost.In().WriteRecord(SbasRecord(MakeEpoch(eRNX_TIME_GPS, 2022, 7, 2, 7, 59, 30.0))), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// Comments of SetHeader were left out when the output mode without comments was set later, though
// SetHeader had returned 0 for them; AddComment applies the mode when the comment is given. Both
// roads now apply it then.
// Fuzz input: tests/data/fuzz/write_sbas-header-comment-mode.bin
TEST(FuzzRegressions, SbasHeaderCommentsFollowTheModeWhenGiven)
{
    for (const bool bModeFirst : {false, true}) {
        SCOPED_TRACE(bModeFirst ? "mode before SetHeader" : "mode after SetHeader");
        const std::string sDir = FreshDir();
        CSbasHost oHost(sDir);
        IRnxWriterInputSbas& r = oHost.In();
        if (bModeFirst)
            r.SetOutputMode(eRNX_OM_NO_COMMENTS);
        RNX_SBASHEADER oHeader;
        oHeader.vComments.push_back("HOST COMMENT");
        EXPECT_EQ(r.SetHeader(oHeader), eRNX_S_OK);
        r.SetOutputMode(eRNX_OM_NO_COMMENTS);
        EXPECT_EQ(r.WriteRecord(sbastest::Record(122, sbastest::Epoch(2024, 1, 20, 23, 59, 30.0), 20, 32)),
                  eRNX_S_OK);
        oHost.Release();
        const std::string sPath = OnlyFileIn(sDir);
        const readback::Result oResult = readback::CompareSbas(sPath, oHost.oExpected);
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
        EXPECT_EQ(sbastest::ReadText(sPath).find("HOST COMMENT") != std::string::npos, !bModeFirst);
    }
}

// A program or run-by text with blanks before it and more than 20 columns was cut with its blanks,
// so its end was lost or, after 20 blanks, all of it. The blanks are dropped before the text is fitted.
// Fuzz input: tests/data/fuzz/write_sbas-program-leading-blanks.bin
TEST(FuzzRegressions, ProgramTextsAfterLeadingBlanksKeepTheirColumns)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = std::string(19, ' ') + "aaaaaaaaaaaa";
    oProgram.sRunBy = std::string(20, ' ') + "*  **************";
    EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteRecord(sbastest::Record(122, sbastest::Epoch(2024, 1, 20, 23, 59, 30.0), 20, 32)),
              eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
    EXPECT_EQ(sbastest::Lines(sbastest::ReadText(sPath)).at(1).substr(0, 40),
              "aaaaaaaaaaaa        *  **************   ");
}

// SetHeader returned 0 for a program date the line cannot carry (no month, a year the two-digit
// field does not give back); the header then kept the line stored before, with an unset date the
// reader refused (101). SetHeader refuses such a date (106) and keeps the header it had.
// Fuzz input: tests/data/fuzz/write_sbas-header-program-date.bin
TEST(FuzzRegressions, SbasHeaderProgramDateTheLineCannotCarryIsRefused)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "HOST";
    EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_S_OK);
    RNX_SBASHEADER oHeader;
    oHeader.oProgram.sProgram = "OTHER";
    oHeader.oProgram.oDate = sbastest::Epoch(2024, 1, 20, 0, 0, 0.0);
    oHeader.oProgram.oDate.uMonth = 0;
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_W_DATA_INVALID);
    oHeader.oProgram.oDate = sbastest::Epoch(2093, 1, 20, 0, 0, 0.0);
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().WriteRecord(sbastest::Record(122, sbastest::Epoch(2024, 1, 20, 23, 59, 30.0), 20, 32)),
              eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
    EXPECT_EQ(sbastest::Lines(sbastest::ReadText(sPath)).at(1).substr(0, 5), "HOST ");
}

// SetHeader gives the whole header: its receivers and comments take the place of those set before,
// as the writer writes them. The comparison added them to the earlier ones and missed receiver 1.
// A comment that ends in blanks past column 60 gives no empty COMMENT line; the comparison expected
// one. Fuzz inputs: tests/data/fuzz/write_sbas-header-receivers-replaced.bin,
// tests/data/fuzz/write_sbas-comment-trailing-blanks.bin
TEST(FuzzRegressions, SbasHeaderReceiversAndCommentsReplaceThoseSetBefore)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_RECINDEXTYPEVERS oFirst;
    oFirst.uReceiverIndex = 1;
    oFirst.sReceiverType = "FIRST RECEIVER";
    oFirst.sReceiverVersion = "1.0";
    EXPECT_EQ(oHost.In().SetRecIndexTypeVers(oFirst), eRNX_S_OK);
    EXPECT_EQ(oHost.In().AddComment("FIRST COMMENT"), eRNX_S_OK);
    RNX_SBASHEADER oHeader;
    RNX_RECINDEXTYPEVERS oOther = oFirst;
    oOther.uReceiverIndex = 3;
    oOther.sReceiverType = "OTHER RECEIVER";
    oHeader.vReceivers.push_back(oOther);
    oHeader.vComments.push_back(std::string(60, 'c') + "      ");
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteRecord(sbastest::Record(122, sbastest::Epoch(2024, 1, 20, 23, 59, 30.0), 20, 32)),
              eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
    const std::string sText = sbastest::ReadText(sPath);
    EXPECT_EQ(sText.find("FIRST"), std::string::npos);
    EXPECT_NE(sText.find("OTHER RECEIVER"), std::string::npos);
    size_t uComments = 0;
    for (const std::string& rsLine : sbastest::Lines(sText))
        uComments += rsLine.find("COMMENT") == 60 ? 1 : 0;
    EXPECT_EQ(uComments, 1u);
}

// Two messages of one satellite and tenth of a second, the first in the default file and the second
// in a file the host named after it: each file holds its own, as the fuzz oracle now pairs them (it
// took the first for the named file, whose name sorts first).
// Fuzz input: tests/data/fuzz/write_sbas-same-record-key-two-files.bin
TEST(FuzzRegressions, SbasMessagesOfOneSatelliteAndTimeStayInTheirOwnFiles)
{
    const std::string sDir = FreshDir();
    CSbasHost oHost(sDir);
    ASSERT_TRUE(oHost.bMade);
    const RNX_DATETIME oEpoch = sbastest::Epoch(2025, 3, 5, 15, 27, 51.5);
    readback::CExpectedSbas oDefault;
    readback::CRecordingInputSbas oToDefault(*oHost.pInput, oDefault);
    EXPECT_EQ(oToDefault.WriteRecord(sbastest::Record(128, oEpoch, 27, 32, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_SBA, 0)),
              eRNX_S_OK);
    readback::CExpectedSbas oNamed;
    readback::CRecordingInputSbas oToNamed(*oHost.pInput, oNamed);
    EXPECT_EQ(oToNamed.OpenFile("22wUeO"), eRNX_S_OK);
    EXPECT_EQ(oToNamed.WriteRecord(sbastest::Record(128, oEpoch, 27, 32, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_SBA, 126)),
              eRNX_S_OK);
    oHost.ReleaseInput();
    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sPath = roEntry.path().string();
        readback::CExpectedSbas& roExpected = roEntry.path().filename() == "22wUeO" ? oNamed : oDefault;
        roExpected.ExpectReportedMissing(oHost.oListener, sPath);
        const readback::Result oResult = readback::CompareSbas(sPath, roExpected);
        EXPECT_TRUE(oResult) << sPath << ": " << oResult.sDifference;
        ++uFiles;
    }
    EXPECT_EQ(uFiles, 2u);
}

// A header given whole with two receivers of one index wrote both lines; a receiver of that index
// set afterwards replaced the first only, and the reader took the second, older one last. The
// header keeps one entry per index, the later one, as the setter does.
// Fuzz input: tests/data/fuzz/write_sbas-receiver-index-twice.bin
TEST(FuzzRegressions, SbasHeaderKeepsOneReceiverPerIndex)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    RNX_SBASHEADER oHeader;
    RNX_RECINDEXTYPEVERS oReceiver;
    oReceiver.uReceiverIndex = 0;
    oReceiver.sReceiverVersion = "OLD 1.0";
    oHeader.vReceivers.push_back(oReceiver);
    oReceiver.sReceiverVersion = "OLD 2.0";
    oHeader.vReceivers.push_back(oReceiver);
    EXPECT_EQ(oHost.In().SetHeader(oHeader), eRNX_S_OK);
    oReceiver.sReceiverType = "NEW RECEIVER";
    oReceiver.sReceiverVersion.clear();
    EXPECT_EQ(oHost.In().SetRecIndexTypeVers(oReceiver), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteRecord(SbasRecord(MakeEpoch(eRNX_TIME_GPS, 2024, 1, 20, 23, 59, 30.0))), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
    const std::string sText = ReadFile(sPath);
    EXPECT_EQ(sText.find("OLD"), std::string::npos) << sText;
}

// A comment's leading line breaks and the empty lines between its lines give no COMMENT line; only
// a text ending in a line break gives one blank line more. The comparison expected a blank line
// for each of them and took the comment as missing.
// Fuzz input: tests/data/fuzz/write_sbas-comment-line-breaks.bin
TEST(FuzzRegressions, CommentLineBreaksGiveTheLinesTheWriterWrites)
{
    CSbasHost oHost(FreshDir());
    ASSERT_TRUE(oHost.bMade);
    EXPECT_EQ(oHost.In().AddComment("\nLEADING"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().AddComment("FIRST\r\n\n\nSECOND"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().AddComment("ENDS\n"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().AddComment("\n\n"), eRNX_S_OK);
    RNX_SBASRECORD oRecord;
    oRecord.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 1, 20, 23, 59, 0.0);
    oRecord.uBand = eRNX_SBASBAND_L1;
    oRecord.uSource = eRNX_SBASSOURCE_SBA;
    oRecord.vMessage.assign(32, 0x53);
    oRecord.uMessageLength = 32;
    oRecord.uMessageType = 0x53 >> 2;
    oRecord.uSatelliteNumber = 120;
    EXPECT_EQ(oHost.In().WriteRecord(oRecord), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    const std::string sText = ReadFile(sPath);
    const std::string sBlank = std::string(60, ' ') + "COMMENT";
    const std::string sExpected = std::string("LEADING") + std::string(53, ' ') + "COMMENT\r\n" + "FIRST" +
                                  std::string(55, ' ') + "COMMENT\r\n" + "SECOND" + std::string(54, ' ') +
                                  "COMMENT\r\n" + "ENDS" + std::string(56, ' ') + "COMMENT\r\n" + sBlank + "\r\n" +
                                  sBlank + "\r\n" + std::string(60, ' ') + "END OF HEADER";
    EXPECT_NE(sText.find(sExpected), std::string::npos) << sText;
    const readback::Result oResult = readback::CompareSbas(sPath, oHost.oExpected);
    EXPECT_TRUE(oResult) << oResult.sDifference;
}

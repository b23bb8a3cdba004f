// SBAS broadcast files written through the public writer input: header, records, in-body
// records, file names and periods, refusals and write failures.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sbas_test_support.h"

namespace {

using sbastest::Epoch;
using sbastest::FilesIn;
using sbastest::Lines;
using sbastest::ReadText;
using sbastest::Record;

// The first line of an SBAS file in version 2.10. Tests compare it as a whole, so its column
// positions count: the label starts after 60 columns.
const std::string kVersionLine = "     2.10           B: SBAS DATA        S: SBAS             RINEX VERSION / TYPE";
// The line that results from the program, user and date set in the constructor of Writer. Both
// have to be changed together.
const std::string kProgramLine = "KvoTest             Tester              20-JAN-24 10:15     PGM / RUN BY / DATE";
// Closes the header. Body looks for exactly this text to find where the records begin.
const std::string kEndLine = std::string(60, ' ') + "END OF HEADER";

// A writer input made by the facade, writing into a fresh directory of its own.
struct Writer {
    CRecordingListener oListener;
    IRnxWriter* pFacade = nullptr;
    IRnxWriterInputSbas* pInput = nullptr;
    std::string sDirectory;

    // Sets up the chain facade, listener, input and a fresh output directory. The program line is
    // given a fixed date so that whole files can be compared; with bProgram false that line is
    // left to the test.
    explicit Writer(const std::string& rsTest, bool bProgram = true)
    {
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        pFacade->CreateInputSbas(pInput);
        sDirectory = sbastest::FreshDirectory("writer-" + rsTest);
        pInput->SetOutputDirectory(sDirectory);
        if (bProgram) {
            RNX_PGMRUNBYDATE oProgram;
            oProgram.sProgram = "KvoTest";
            oProgram.sRunBy = "Tester";
            oProgram.oDate = Epoch(2024, 1, 20, 10, 15, 0.0);
            oProgram.oDate.uTimeSystem = eRNX_TIME_UTC;
            pInput->SetPgmRunByDate(oProgram);
        }
    }
    ~Writer()
    {
        // The input is released before the facade that made it. Tests may have released it
        // already, and Release copes with that.
        Release();
        ReleaseRnxWriter(pFacade);
    }
    // A copy would hold the same two pointers and release them a second time.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // Ends the writing, so that the files are complete before a test reads them. It may be called
    // more than once: the pointer is set to null, and the destructor then skips the input.
    void Release()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
    }
    // Lines of a file of the directory (the only one when no name is given).
    std::vector<std::string> FileLines(const std::string& rsName = std::string()) const
    {
        std::string sName = rsName;
        if (sName.empty()) {
            const std::vector<std::string> vNames = FilesIn(sDirectory);
            // EXPECT is used because ASSERT returns without a value and so can't stand in a
            // function that returns one. The check for an empty list below then keeps vNames[0]
            // from being read when there is no file.
            EXPECT_EQ(vNames.size(), 1u);
            if (vNames.empty())
                return {};
            sName = vNames[0];
        }
        return Lines(ReadText(sDirectory + "/" + sName));
    }
};

// The lines after END OF HEADER.
std::vector<std::string> Body(const std::vector<std::string>& rvLines)
{
    // Stops at the first header end. A text without one gives an empty list, the same as a file
    // with no records.
    for (size_t u = 0; u < rvLines.size(); ++u)
        if (rvLines[u] == kEndLine)
            return std::vector<std::string>(rvLines.begin() + static_cast<std::ptrdiff_t>(u) + 1, rvLines.end());
    return {};
}

// Goes through the facade without the Writer helper, to see what happens when a host sets nothing
// but the directory.
TEST(WriterSbas, FacadeCreatesInputsIn210)
{
    IRnxWriter* pFacade = nullptr;
    GetNewRnxWriter(pFacade);
    // The version set on the facade is 3.04, yet the file below starts with the 2.10 line: SBAS
    // input doesn't take over this setting.
    ASSERT_TRUE(pFacade->SetRinexVersion(eRNX_VERSION_304));
    IRnxWriterInputSbas* pInput = nullptr;
    ASSERT_TRUE(pFacade->CreateInputSbas(pInput));
    ASSERT_NE(pInput, nullptr);
    IRnxWriterInputSbas* pKept = pInput;
    // Asking again fails and must leave the caller's pointer alone, or the first input could no
    // longer be released through it.
    EXPECT_FALSE(pFacade->CreateInputSbas(pInput));
    EXPECT_EQ(pInput, pKept);
    EXPECT_EQ(pInput->Reserved14(), eRNX_E_NONIMPL);
    EXPECT_EQ(pInput->Reserved20(), eRNX_E_NONIMPL);
    const std::string sDirectory = sbastest::FreshDirectory("writer-facade");
    pInput->SetOutputDirectory(sDirectory);
    EXPECT_EQ(pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2)), eRNX_S_OK);
    // Released before the directory is read, so that the file is closed and complete.
    pInput->Release();
    ReleaseRnxWriter(pFacade);
    // No station and no base name: BRDC with the day of year, in the output directory.
    ASSERT_EQ(FilesIn(sDirectory), (std::vector<std::string>{"BRDC0200.24B"}));
    const std::vector<std::string> vLines = Lines(ReadText(sDirectory + "/BRDC0200.24B"));
    ASSERT_GE(vLines.size(), 3u);
    // The default header names the system, so that the file is identified when read.
    EXPECT_EQ(vLines[0], kVersionLine);
    // No program was set here, so the writer fills in a line of its own. Only its start and its
    // label are compared.
    EXPECT_EQ(vLines[1].substr(0, 10), "KvoRinex v");
    EXPECT_EQ(vLines[1].substr(60), "PGM / RUN BY / DATE");
    EXPECT_EQ(vLines[2], kEndLine);
}

TEST(WriterSbas, HeaderAndRecordLines)
{
    Writer w("records");
    w.pInput->SetStationId("ABCD");
    w.pInput->AddComment("a first comment");
    w.pInput->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.08.10"});
    // A type the line would cut is refused.
    EXPECT_EQ(w.pInput->SetRecIndexTypeVers({2, "A RECEIVER TYPE LONGER THAN TWENTY", "1.0"}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(w.pInput->SetRecIndexTypeVers({2, "A RECEIVER TYPE LONG", "1.0"}), eRNX_S_OK);
    w.pInput->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.09.00"});   // replaces index 1 in its place
    const RNX_DATETIME oEpoch = Epoch(2024, 1, 20, 10, 15, 12.0);
    EXPECT_EQ(w.pInput->WriteRecord(Record(122, oEpoch, 2, 32, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_SBA, 5)), eRNX_S_OK);
    EXPECT_EQ(w.pInput->WriteRecord(Record(126, oEpoch, 9, 18, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_SNT, 7)), eRNX_S_OK);
    EXPECT_EQ(w.pInput->WriteRecord(Record(124, oEpoch, 0, 0, eRNX_SBASBAND_L1, eRNX_SBASSOURCE_CDG, 12)), eRNX_S_OK);
    EXPECT_EQ(w.pInput->WriteRecord(Record(138, oEpoch, 63, 1, eRNX_SBASBAND_L5, eRNX_SBASSOURCE_000, 255)),
              eRNX_S_OK);
    w.Release();
    EXPECT_EQ(FilesIn(w.sDirectory), (std::vector<std::string>{"ABCD0200.24B"}));
    const std::vector<std::string> vWanted = {
        kVersionLine,
        kProgramLine,
        "a first comment                                             COMMENT",
        "     1              NOVATEL OEM7        7.09.00             REC INDEX/TYPE/VERS",
        "     2              A RECEIVER TYPE LONG1.0                 REC INDEX/TYPE/VERS",
        kEndLine,
        "122 24 01 20 10 15 12.0  L1    32     5   SBA",
        "  2    53 09 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41",
        "       42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 4F",
        "126 24 01 20 10 15 12.0  L5    18     7   SNT",
        "  9    53 25 32 33 34 35 36 37 38 39 3A 3B 3C 3D 3E 3F 40 41",
        "124 24 01 20 10 15 12.0  L1     0    12   CDG",
        "  0   ",
        "138 24 01 20 10 15 12.0  L5     1   255   000",
        " 63    53",
    };
    EXPECT_EQ(w.FileLines(), vWanted);
    EXPECT_TRUE(w.oListener.vMessages.empty());
    EXPECT_TRUE(w.oListener.vErrors.empty());
}

TEST(WriterSbas, SecondsRoundedToTenthsWithCarry)
{
    struct Case {
        RNX_DATETIME oEpoch;
        std::string sTime;
    } aCases[] = {
        {Epoch(2024, 1, 20, 12, 30, 59.97), "24 01 20 12 31  0.0"},
        {Epoch(2024, 1, 20, 12, 30, 59.95), "24 01 20 12 31  0.0"},
        {Epoch(2024, 1, 20, 12, 30, 59.94), "24 01 20 12 30 59.9"},
        {Epoch(2024, 1, 20, 12, 30, 0.05), "24 01 20 12 30  0.1"},
        {Epoch(2024, 12, 31, 23, 59, 59.96), "25 01 01 00 00  0.0"},
    };
    Writer w("rounding");
    // One file for everything. The default daily files would put the record of 31 December
    // elsewhere, and FileLines without a name expects a single file.
    w.pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    for (const Case& c : aCases)
        EXPECT_EQ(w.pInput->WriteRecord(Record(120, c.oEpoch, 2, 0)), eRNX_S_OK);
    w.Release();
    const std::vector<std::string> vBody = Body(w.FileLines());
    ASSERT_EQ(vBody.size(), 2 * std::size(aCases));
    for (size_t u = 0; u < std::size(aCases); ++u)
        EXPECT_EQ(vBody[2 * u].substr(4, 19), aCases[u].sTime) << u;
}

// A record is checked in full before the file is opened. A refused one therefore costs nothing,
// and the writer goes on working with the next good record.
TEST(WriterSbas, RecordsThatCannotBeWrittenAreRefusedBeforeAnything)
{
    RNX_DATETIME oNoSystem = Epoch(2024, 1, 20, 10, 0, 0.0);
    oNoSystem.uTimeSystem = eRNX_TIME_NONE;
    RNX_SBASRECORD oTooLong = Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0);
    oTooLong.vMessage.assign(256, 0);
    // Each entry has one thing wrong with it: no time system, 30 February, second 60, an unknown
    // band, an unknown source, a satellite number of four digits, message type 100, and a message
    // of 256 bytes.
    const RNX_SBASRECORD aRecords[] = {
        Record(120, oNoSystem, 2, 2),
        Record(120, Epoch(2024, 2, 30, 10, 0, 0.0), 2, 2),
        Record(120, Epoch(2024, 1, 20, 10, 0, 60.0), 2, 2),
        Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2, 3, eRNX_SBASSOURCE_SBA),
        Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2, eRNX_SBASBAND_L1, 5),
        Record(1200, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2),
        Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 100, 0),
        oTooLong,
    };
    Writer w("refused");
    for (const RNX_SBASRECORD& roRecord : aRecords)
        EXPECT_EQ(w.pInput->WriteRecord(roRecord), eRNX_W_DATA_INVALID);
    // Neither a file nor a header was written.
    EXPECT_TRUE(FilesIn(w.sDirectory).empty());
    // The same record without a fault is accepted afterwards. Its two lines are the whole body, so
    // nothing of the refused records was left waiting.
    EXPECT_EQ(w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2)), eRNX_S_OK);
    w.Release();
    EXPECT_EQ(Body(w.FileLines()).size(), 2u);
}

TEST(WriterSbas, CommentsAndReceiversAfterTheHeaderStandBetweenTheRecords)
{
    Writer w("events");
    w.pInput->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.08.10"});
    const RNX_DATETIME oEpoch = Epoch(2024, 1, 20, 10, 0, 0.0);
    w.pInput->WriteRecord(Record(120, oEpoch, 2, 0));
    w.pInput->AddComment("one comment");
    w.pInput->WriteRecord(Record(121, oEpoch, 2, 0));
    w.pInput->AddComment("two");
    w.pInput->SetRecIndexTypeVers({2, "SEPT POLARX5", "5.5.0"});
    w.pInput->WriteRecord(Record(122, oEpoch, 2, 0));
    // A comment of more than 60 characters continues on a further line, as does one with a line break.
    w.pInput->AddComment(std::string(60, 'x') + "yz\nsecond line");
    w.Release();
    // No event line before them: the reader takes header lines between records as such.
    const std::vector<std::string> vWanted = {
        "120 24 01 20 10 00  0.0  L1     0     1   SBA",
        "  2   ",
        "one comment                                                 COMMENT",
        "121 24 01 20 10 00  0.0  L1     0     1   SBA",
        "  2   ",
        "two                                                         COMMENT",
        "     2              SEPT POLARX5        5.5.0               REC INDEX/TYPE/VERS",
        "122 24 01 20 10 00  0.0  L1     0     1   SBA",
        "  2   ",
        std::string(60, 'x') + "COMMENT",
        "yz                                                          COMMENT",
        "second line                                                 COMMENT",
    };
    EXPECT_EQ(Body(w.FileLines()), vWanted);
}

TEST(WriterSbas, SuppressedLabels)
{
    struct Case {
        uint64_t uMask;
        std::vector<LineReport> vMessages;
        bool bReceivers;
    } aCases[] = {
        {(1u << 1) | (1u << 2) | (1u << 7), {{5, 0, 1}, {102, 0, 2}, {5, 0, 7}}, true},
        {uint64_t(1) << 40, {}, false},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.uMask);
        Writer w("suppressed");
        w.pInput->SetSuppressedLabels(c.uMask);
        EXPECT_EQ(w.oListener.LineReports(), c.vMessages);
        w.pInput->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.08.10"});
        w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
        w.pInput->SetRecIndexTypeVers({2, "SEPT POLARX5", "5.5.0"});
        w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 1.0), 2, 0));
        w.Release();
        const std::vector<std::string> vLines = w.FileLines();
        EXPECT_EQ(vLines.front(), kVersionLine);
        EXPECT_EQ(vLines[1], kProgramLine);
        size_t uReceiverLines = 0;
        for (const std::string& rsLine : vLines)
            uReceiverLines += rsLine.find("REC INDEX/TYPE/VERS") != std::string::npos ? 1 : 0;
        EXPECT_EQ(uReceiverLines, c.bReceivers ? 2u : 0u);
        EXPECT_EQ(std::count(vLines.begin(), vLines.end(), kEndLine), 1);
    }
}

TEST(WriterSbas, VersionTypeOfTheHost)
{
    Writer w("version");
    RNX_RINEXVERSIONTYPE oVersionType;
    oVersionType.fVersion = 2.10f;
    oVersionType.uFileType = eRNX_FILETYPE_SBAS;
    oVersionType.uSatSystem = eRNX_SYS_SBAS;
    EXPECT_EQ(w.pInput->SetRinexVersionType(oVersionType), eRNX_S_OK);
    // Refused by the formatter: nothing stored, the result says so.
    RNX_RINEXVERSIONTYPE oBad = oVersionType;
    oBad.uFileType = 9;
    EXPECT_EQ(w.pInput->SetRinexVersionType(oBad), eRNX_W_HEADER_DATA_UNKNOWN);
    oBad = oVersionType;
    oBad.fVersion = 2.5f;
    EXPECT_EQ(w.pInput->SetRinexVersionType(oBad), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
    ASSERT_EQ(w.pInput->Flush(), eRNX_S_OK);
    ASSERT_FALSE(w.FileLines().empty());
    EXPECT_EQ(w.FileLines().front(), kVersionLine);

    // After the header: rewritten in place; a version the reader does not read is refused.
    EXPECT_EQ(w.pInput->SetRinexVersionType(oVersionType), eRNX_S_OK);
    EXPECT_EQ(w.pInput->Flush(), eRNX_S_OK);
    EXPECT_EQ(w.FileLines().front(), kVersionLine);
    oVersionType.fVersion = 1234567.0f;
    EXPECT_EQ(w.pInput->SetRinexVersionType(oVersionType), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    EXPECT_TRUE(w.oListener.vMessages.empty());
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 1.0), 2, 0));
    w.Release();
    const std::vector<std::string> vLines = w.FileLines();
    EXPECT_EQ(vLines.front(), kVersionLine);
    EXPECT_EQ(Body(vLines).size(), 4u);
}

TEST(WriterSbas, DailyFilesRebuildTheHeader)
{
    Writer w("daily");
    w.pInput->AddComment("kept comment");
    w.pInput->SetRecIndexTypeVers({1, "NOVATEL OEM7", "7.08.10"});
    // Written as the next day's 00:00:00.0, yet it belongs to the file of 31 December.
    w.pInput->WriteRecord(Record(120, Epoch(2024, 12, 31, 23, 59, 59.96), 2, 0));
    w.pInput->AddComment("body only");
    w.pInput->SetRecIndexTypeVers({2, "SEPT POLARX5", "5.5.0"});
    w.pInput->WriteRecord(Record(120, Epoch(2025, 1, 1, 0, 0, 1.0), 2, 0));
    w.Release();
    EXPECT_EQ(FilesIn(w.sDirectory), (std::vector<std::string>{"BRDC0010.25B", "BRDC3660.24B"}));
    const std::vector<std::string> vFirst = w.FileLines("BRDC3660.24B");
    // The comment and receiver given after the record close the first file.
    ASSERT_EQ(Body(vFirst).size(), 4u);
    EXPECT_EQ(Body(vFirst)[0].substr(4, 19), "25 01 01 00 00  0.0");
    EXPECT_EQ(Body(vFirst)[2], "body only                                                   COMMENT");
    const std::vector<std::string> vWanted = {
        kVersionLine,
        kProgramLine,
        "kept comment                                                COMMENT",
        "     1              NOVATEL OEM7        7.08.10             REC INDEX/TYPE/VERS",
        "     2              SEPT POLARX5        5.5.0               REC INDEX/TYPE/VERS",
        kEndLine,
        "120 25 01 01 00 00  1.0  L1     0     1   SBA",
        "  2   ",
    };
    EXPECT_EQ(w.FileLines("BRDC0010.25B"), vWanted);
}

// The hour is written as a letter, with K for 10 and L for 11. When the third record returns to
// hour 10, its name has already been used by this writer. A file with _1 in its name is opened
// instead, so record 120 is not overwritten.
TEST(WriterSbas, PeriodThatComesBackNeverTruncates)
{
    Writer w("period-back");
    w.pInput->SetFilePeriod(eRNX_FILEPERIOD_HOUR, 0);
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
    w.pInput->WriteRecord(Record(121, Epoch(2024, 1, 20, 11, 0, 0.0), 2, 0));
    w.pInput->WriteRecord(Record(122, Epoch(2024, 1, 20, 10, 30, 0.0), 2, 0));
    w.Release();
    EXPECT_EQ(FilesIn(w.sDirectory), (std::vector<std::string>{"BRDC020K.24B", "BRDC020K_1.24B", "BRDC020L.24B"}));
    EXPECT_EQ(Body(w.FileLines("BRDC020K.24B")).front().substr(0, 3), "120");
    EXPECT_EQ(Body(w.FileLines("BRDC020K_1.24B")).front().substr(0, 3), "122");
}

// A name passed to OpenFile is trimmed and used as it is, with no period in it. After the file is
// closed by the empty name, the next record opens one named from the base name, the number 7 and
// the year.
TEST(WriterSbas, OpenFileNamesAndBaseNames)
{
    Writer w("names");
    EXPECT_EQ(w.pInput->OpenFile("  chosen.rnx "), eRNX_S_OK);
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
    EXPECT_EQ(w.pInput->OpenFile(""), eRNX_S_OK);   // closes only
    w.pInput->SetFileNameInfo("base", "", 7);
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 1.0), 2, 0));
    w.Release();
    EXPECT_EQ(FilesIn(w.sDirectory), (std::vector<std::string>{"base_7.24B", "chosen.rnx"}));
    EXPECT_EQ(w.FileLines("chosen.rnx").front(), kVersionLine);
}

TEST(WriterSbas, HeaderRecordOfTheHost)
{
    RNX_SBASHEADER oHeader;
    oHeader.oVersionType.fVersion = 2.10f;
    oHeader.oProgram.sProgram = "FromHeader";
    oHeader.vComments = {"header comment"};
    oHeader.vReceivers = {{3, "RECEIVER", "9.9"}};
    struct Case {
        const char* pName;
        bool bStoreLines;
        size_t uHeaderLines;
    } aCases[] = {
        // Its comments and receivers are written also when no line of their label was given.
        {"alone", false, 5},
        {"with_lines", true, 6},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        Writer w(c.pName, false);
        EXPECT_EQ(w.pInput->SetHeader(oHeader), eRNX_S_OK);
        if (c.bStoreLines) {
            w.pInput->AddComment("another comment");
            w.pInput->SetRecIndexTypeVers({3, "RECEIVER", "9.9"});
        }
        w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
        w.Release();
        const std::vector<std::string> vLines = w.FileLines();
        ASSERT_EQ(vLines.size(), c.uHeaderLines + 2);
        EXPECT_EQ(vLines[0], kVersionLine);
        EXPECT_EQ(vLines[1].substr(0, 20), "FromHeader          ");
        EXPECT_EQ(vLines[2], "header comment                                              COMMENT");
        EXPECT_EQ(vLines[c.uHeaderLines - 2],
                  "     3              RECEIVER            9.9                 REC INDEX/TYPE/VERS");
    }
}

// Changes the mode between records. What is left out, by mode or by first epoch, still returns
// eRNX_S_OK, so the result doesn't tell whether a record was written.
TEST(WriterSbas, OutputModes)
{
    Writer w("modes");
    w.pInput->SetOutputMode(eRNX_OM_NO_COMMENTS);
    w.pInput->AddComment("not written");
    w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, 0.0), 2, 0));
    w.pInput->SetOutputMode(eRNX_OM_NO_DATA);
    EXPECT_EQ(w.pInput->WriteRecord(Record(121, Epoch(2024, 1, 20, 10, 0, 1.0), 2, 0)), eRNX_S_OK);
    w.pInput->SetOutputMode(eRNX_OM_ALL);
    RNX_DATETIME oFirst = Epoch(2024, 1, 20, 10, 0, 5.0);
    EXPECT_EQ(w.pInput->SetFirstEpoch(oFirst), eRNX_S_OK);
    // Two seconds past the hour is before the first epoch of five seconds, so the record is
    // skipped although all output is on again.
    EXPECT_EQ(w.pInput->WriteRecord(Record(122, Epoch(2024, 1, 20, 10, 0, 2.0), 2, 0)), eRNX_S_OK);
    w.Release();
    const std::vector<std::string> vLines = w.FileLines();
    // Version, program and header end, then the two lines of record 120: neither 121 nor 122 got
    // through.
    ASSERT_EQ(vLines.size(), 5u);
    EXPECT_EQ(vLines[3].substr(0, 3), "120");
}

TEST(WriterSbas, WriteFailuresAreReportedOnceAndReturned)
{
    // A directory that cannot be created: every record is refused with the write error, reported once.
    {
        // A plain file is put where a directory is needed, so the path below it can't be created.
        // Setting the directory already reports one error. The three records then fail one after
        // the other but add a single report between them.
        Writer w("unwritable");
        const std::string sFile = w.sDirectory + "/plain-file";
        std::ofstream(sFile) << "x";
        w.pInput->SetOutputDirectory(sFile + "/sub");
        const size_t uReported = w.oListener.vErrors.size();
        EXPECT_EQ(uReported, 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, i), 2, 0)),
                      eRNX_E_FILE_WRITE_ERROR);
        ASSERT_EQ(w.oListener.vErrors.size(), uReported + 1);
        EXPECT_EQ(w.oListener.vErrors.back().first, eRNX_E_FILE_WRITE_ERROR);
        EXPECT_EQ(w.oListener.vErrors.back().second, sFile + "/sub/BRDC0200.24B");
    }
    // A full device: the failure is returned from the write that meets it and reported once.
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    // The device /dev/full can be opened, but data written to it fails as if the disk were full.
    // This leads to a failure in the middle of writing instead of at opening.
    Writer w("full");
    w.pInput->SetOutputDirectory("/dev");
    ASSERT_EQ(w.pInput->OpenFile("full"), eRNX_S_OK);
    size_t uFailed = 0;
    // Output is buffered, so the first records may seem to succeed. 2000 records of about 150
    // characters make some 300 KB, enough to force real writes.
    for (int i = 0; i < 2000; ++i) {
        // The seconds are kept below 60, because a second of 60 would be refused as invalid data
        // and hide the write error.
        const eRNX_ERROR eResult = w.pInput->WriteRecord(Record(120, Epoch(2024, 1, 20, 10, 0, i % 60), 2, 32));
        if (eResult != eRNX_S_OK) {
            EXPECT_EQ(eResult, eRNX_E_FILE_WRITE_ERROR);
            ++uFailed;
        }
    }
    EXPECT_GT(uFailed, 0u);
    // Released before the reports are counted: closing the file must not report the same failure
    // again.
    w.Release();
    ASSERT_EQ(w.oListener.vErrors.size(), 1u);
    EXPECT_EQ(w.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(w.oListener.vErrors[0].second, "/dev/full");
}

} // namespace

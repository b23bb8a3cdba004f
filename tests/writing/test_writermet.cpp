// Meteorological and auxiliary writers through their public inputs: header defaults, lines, records,
// files and refusals.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "IRnxWriter.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "met_test_support.h"
#include "writer_test_support.h"

namespace {

using mettest::Epoch;

// Marks an absent value in records and sensors. It compares unequal to itself, so the tests look
// at the printed text instead of comparing numbers.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Returns bare names without the folder, subfolders included. Throws if the folder does not exist.
std::vector<std::string> FilesIn(const std::string& rsDir)
{
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vNames.push_back(roEntry.path().filename().string());
    // directory_iterator promises no order, and callers compare the result with fixed lists or
    // index into it, so the names have to be sorted.
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

// Splits on CRLF and drops the terminators. "a\r\n\r\n" gives "a" and "", because a terminator at
// the very end opens no further line. A bare "\n" does not split and stays inside its line, so a
// wrong line ending shows up in the comparisons.
std::vector<std::string> LinesOf(const std::string& rsText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        const size_t uEnd = rsText.find("\r\n", uStart);
        // Text after the last CRLF is kept as a line of its own, so an unterminated last line is
        // still seen.
        if (uEnd == std::string::npos) {
            vLines.push_back(rsText.substr(uStart));
            break;
        }
        vLines.push_back(rsText.substr(uStart, uEnd - uStart));
        uStart = uEnd + 2;
    }
    return vLines;
}

// The lines after END OF HEADER.
std::vector<std::string> BodyOf(const std::string& rsText)
{
    const std::vector<std::string> vLines = LinesOf(rsText);
    auto it = std::find_if(vLines.begin(), vLines.end(),
                           [](const std::string& rs) { return rs.find("END OF HEADER") != std::string::npos; });
    // Without the label the whole text comes back, so a file that lacks its header fails a body
    // comparison instead of passing as empty. An empty file and a file that ends with its header
    // both give an empty list.
    return it == vLines.end() ? vLines : std::vector<std::string>(it + 1, vLines.end());
}

// One expected header line in the form LinesOf returns it: the last two characters cut off are the
// CRLF. Tests that search the raw text use HeaderLine itself, so that neighbouring lines can be
// joined into one search string.
std::string Line(const std::string& rsData, const std::string& rsLabel)
{
    std::string sLine = HeaderLine(rsData, rsLabel);
    return sLine.substr(0, sLine.size() - 2);
}

// Takes type code and value pairs exactly as given. Order, duplicates and undeclared codes are
// passed on untouched, since several cases depend on them.
RNX_METAUXDATA Record(const RNX_DATETIME& roEpoch, const std::vector<std::pair<uint32_t, double>>& rvValues)
{
    RNX_METAUXDATA oRecord;
    oRecord.oEpoch = roEpoch;
    oRecord.vValues = rvValues;
    return oRecord;
}

// A fresh folder per test; parameterised test names carry a '/'.
std::string FreshDir(const char* pSuite)
{
    // The root is shared by all tests that pass the same name and may already be there, so its
    // result is not checked; the test's own folder below is.
    const std::string sRoot = RnxJoinPath(KVORINEX_BINARY_DIR, pSuite);
    RnxMakeDirectory(sRoot);
    // Null outside a running test, so this function, and with it the fixture's constructor, can be
    // used only from within a test body.
    const ::testing::TestInfo* pInfo = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string sName = std::string(pInfo->test_suite_name()) + "_" + pInfo->name();
    // "Cases/MetLines" and "RecordLayout/BelowHalfStays" become the single folder name
    // "Cases_MetLines_RecordLayout_BelowHalfStays"; a '/' left in would ask for nested folders.
    std::replace(sName.begin(), sName.end(), '/', '_');
    const std::string sDir = RnxJoinPath(sRoot, sName);
    // Tests compare the complete listing, so files left by an earlier run have to go. The path
    // depends only on the suite folder and the test name: a second fixture in the same test needs
    // another pSuite, or it would wipe the first one's files.
    std::filesystem::remove_all(sDir);
    EXPECT_EQ(RnxMakeDirectory(sDir), 0);
    return sDir;
}

// A writer facade with a listener and one input of the file type, writing into a fresh folder.
template <class TInput>
struct WriterFixture {
    // The order matters: the listener and the version are set on the facade before the input is
    // created, so the input starts out with both. The output directory belongs to the input and
    // can be set only after Create().
    explicit WriterFixture(const char* pSuite, eRNX_RINEXVERSION eVersion = eRNX_VERSION_301)
    {
        sDir = FreshDir(pSuite);
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oListener);
        pWriter->SetRinexVersion(eVersion);
        Create();
        pInput->SetOutputDirectory(sDir);
    }
    // The input goes before the facade that created it. This body runs before the members are
    // destroyed, so oListener is still alive for anything reported while the file is being closed.
    // A test that releases the input itself must set pInput to nullptr, or it is released twice
    // here.
    ~WriterFixture()
    {
        if (pInput)
            pInput->Release();
        ReleaseRnxWriter(pWriter);
    }
    // Has no general definition, only the two specialisations below; a fixture for another input
    // type would not link until it gets its own.
    void Create();
    // Releases the input (closing its file) and returns the text of the only file written.
    std::string Finish()
    {
        pInput->Release();
        // Keeps the destructor from releasing the input a second time. No test may use pInput
        // after Finish().
        pInput = nullptr;
        const std::vector<std::string> vFiles = FilesIn(sDir);
        // The ASSERT macros work only in functions returning void, so the check is an EXPECT and
        // the next line has to cope with an empty list. With several files the check fails and the
        // first name in sorted order is read.
        EXPECT_EQ(vFiles.size(), 1u);
        return vFiles.empty() ? std::string() : ReadFile(RnxJoinPath(sDir, vFiles[0]));
    }

    std::string sDir;
    IRnxWriter* pWriter = nullptr;
    // Must be null when Create() runs: the facade refuses an out pointer that already holds
    // something.
    TInput* pInput = nullptr;
    // Collects what the writer reports: vMessages holds codes with their header label, vErrors
    // holds pairs of an error code and a file path.
    CRecordingListener oListener;
};

// An explicit specialisation has to be declared before the first use that would instantiate the
// member, so both stand ahead of the tests.
template <>
void WriterFixture<IRnxWriterInputMet>::Create()
{
    EXPECT_TRUE(pWriter->CreateInputMet(pInput));
}

template <>
void WriterFixture<IRnxWriterInputAux>::Create()
{
    EXPECT_TRUE(pWriter->CreateInputAux(pInput));
}

using MetFixture = WriterFixture<IRnxWriterInputMet>;
using AuxFixture = WriterFixture<IRnxWriterInputAux>;

// The codes 1, 2 and 3 used in the records below, in this order. The order given to SetObsTypes is
// the order of the columns.
const std::vector<uint32_t> kPrTdHr = {eRNX_MET_PR, eRNX_MET_TD, eRNX_MET_HR};

// Holds the clock for one scope, so that the date in the header is predictable. The destructor
// passes null for both times, so that the setting does not outlast the test.
struct FixedClock {
    FixedClock()
    {
        // The header prints this as 20210304 050607: year 2021, month 3, then a field the header
        // does not show, day 4, and the time 5, 6, 7.
        RNX_SYSTEMTIME oTime{2021, 3, 0, 4, 5, 6, 7, 0};
        RnxSetFixedClock(&oTime, &oTime);
    }
    ~FixedClock() { RnxSetFixedClock(nullptr, nullptr); }
};

// ---- header defaults ----

TEST(MetWriter, DefaultHeaderFromTypesAndOneRecord)
{
    // Declared before the fixture and so destroyed after it; the clock stays fixed for as long as
    // the writer exists.
    FixedClock oClock;
    MetFixture oFixture("metwriter");
    EXPECT_EQ(oFixture.pInput->SetObsTypes(kPrTdHr), eRNX_S_OK);
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1013.2}, {2, 10.5}, {3, 50.0}})),
              eRNX_S_OK);
    // No marker name was set, so the default MARKER supplies the four letters; then day 002 of the
    // year, 0 for a daily file and the year 20. The file exists as soon as the first record is
    // written, before the input is released.
    EXPECT_EQ(FilesIn(oFixture.sDir), std::vector<std::string>{"MARK0020.20M"});
    const std::vector<std::string> vLines = LinesOf(oFixture.Finish());
    std::string sProgram = std::string("KvoRinex v") + KVORINEX_PROJECT_VERSION;
    // Program and agency take 20 columns each and the agency is blank, so the date starts at
    // column 41.
    sProgram.resize(40, ' ');
    // The exact header in its order, defaults included. Without a position the writer adds a
    // comment and a line of zeros with height nan for PR. The body line is an epoch of 18 columns
    // followed by fields of 7 columns with one decimal.
    const std::vector<std::string> vExpected = {
        Line("     3.01           METEOROLOGICAL DATA", "RINEX VERSION / TYPE"),
        Line(sProgram + "20210304 050607 LCL", "PGM / RUN BY / DATE"),
        Line("NO VALID RECEIVER POSITION -> SENSOR POS SET TO UNKOWN", "COMMENT"),
        Line("MARKER", "MARKER NAME"),
        Line("     3    PR    TD    HR", "# / TYPES OF OBSERV"),
        Line("        0.0000        0.0000        0.0000           nan PR", "SENSOR POS XYZ/H"),
        Line("", "END OF HEADER"),
        " 20  1  2  3  4  5 1013.2   10.5   50.0",
    };
    EXPECT_EQ(vLines, vExpected);
    // The marker name and the position are filled with defaults without a message; the sensor
    // model is the one gap that is reported, and as a warning to the listener, not as an error.
    ASSERT_EQ(oFixture.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oFixture.oListener.vMessages[0].uCode, eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(oFixture.oListener.vMessages[0].uLabel, uint32_t(eLABEL_SENSOR_MOD_TYPE_ACC));
    EXPECT_TRUE(oFixture.oListener.vErrors.empty());
}

TEST(MetWriter, FacadeVersionAndRefusedOutPointer)
{
    MetFixture oFixture("metwriter", eRNX_VERSION_304);
    // A copy, so that the refused call works on a variable of its own and the fixture's pointer is
    // not put at stake.
    IRnxWriterInputMet* pSame = oFixture.pInput;
    EXPECT_FALSE(oFixture.pWriter->CreateInputMet(pSame));
    IRnxWriterInputAux* pAux = nullptr;
    EXPECT_TRUE(oFixture.pWriter->CreateInputAux(pAux));
    // Refused because pAux now holds the input created one line above.
    EXPECT_FALSE(oFixture.pWriter->CreateInputAux(pAux));
    EXPECT_EQ(pAux->Reserved14(), eRNX_E_NONIMPL);
    EXPECT_EQ(pAux->Reserved24(), eRNX_E_NONIMPL);
    pAux->Release();
    EXPECT_EQ(oFixture.pInput->Reserved14(), eRNX_E_NONIMPL);
    oFixture.pInput->SetMarkerName("ABCD");
    oFixture.pInput->SetObsTypes(kPrTdHr);
    oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1013.2}}));
    const std::vector<std::string> vLines = LinesOf(oFixture.Finish());
    // The version given to the facade before the input was created reaches the header.
    EXPECT_EQ(vLines.front().substr(0, 9), "     3.04");
    // Under 3.04 the year has four digits, under 3.01 two. TD and HR have no value and come last,
    // so the line ends after PR.
    EXPECT_EQ(vLines.back(), " 2020  1  2  3  4  5 1013.2");
}

struct NameCase {
    const char* pName;
    bool bAux;
    uint32_t uOptions;
    uint32_t uPeriod;
    uint16_t uMinutes;
    const char* pFile;
};

// 5 February is day 31 + 5 = 036. Short names keep four letters of the marker and put 0 for a
// daily file or a letter for the hour, A for 0 up to K for 10. Long names carry the full start
// 2020 036 10:45, even for a daily file, then the period and the file type.
const NameCase kNames[] = {
    {"MetShort", false, 0, eRNX_FILEPERIOD_DAY, 0, "ABCD0360.20M"},
    {"MetLong", false, eRNX_WO_LONG_FILENAMES, eRNX_FILEPERIOD_DAY, 0, "ABCD_R_20200361045_01D_MM.rnx"},
    {"AuxShortHourly", true, 0, eRNX_FILEPERIOD_HOUR, 0, "ABCD036K.20A"},
    {"AuxLongMinutes", true, eRNX_WO_LONG_FILENAMES, eRNX_FILEPERIOD_MINUTES, 15, "ABCD_R_20200361045_15M_AX.rnx"},
};

class MetAuxNames : public ::testing::TestWithParam<NameCase> {};

// Named after the marker's station and the first record's epoch, 2020-02-05 10:45.
TEST_P(MetAuxNames, FileName)
{
    const NameCase& roCase = GetParam();
    const RNX_METAUXDATA oRecord = Record(Epoch(2020, 2, 5, 10, 45, 0), {{1, 1.0}});
    std::string sDir;
    // The input type is a template argument and cannot be chosen at run time, hence two branches
    // with the same steps.
    if (roCase.bAux) {
        AuxFixture oFixture("metnames");
        oFixture.pInput->SetOptions(roCase.uOptions);
        oFixture.pInput->SetFilePeriod(roCase.uPeriod, roCase.uMinutes);
        oFixture.pInput->SetMarkerName("ABCDEF");
        oFixture.pInput->SetObsTypes({1});
        oFixture.pInput->WriteRecord(oRecord);
        // The folder path is copied out because the fixture ends with this block. That releases
        // the input and closes the file, while the folder itself stays on disk to be listed.
        sDir = oFixture.sDir;
    } else {
        MetFixture oFixture("metnames");
        oFixture.pInput->SetOptions(roCase.uOptions);
        oFixture.pInput->SetFilePeriod(roCase.uPeriod, roCase.uMinutes);
        oFixture.pInput->SetMarkerName("ABCDEF");
        oFixture.pInput->SetObsTypes({1});
        oFixture.pInput->WriteRecord(oRecord);
        sDir = oFixture.sDir;
    }
    EXPECT_EQ(FilesIn(sDir), std::vector<std::string>{roCase.pFile});
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// and underscores. It also gives each case a folder of its own.
INSTANTIATE_TEST_SUITE_P(Cases, MetAuxNames, ::testing::ValuesIn(kNames),
                         [](const ::testing::TestParamInfo<NameCase>& roInfo) { return roInfo.param.pName; });

// ---- records ----

struct MetLineCase {
    const char* pName;
    eRNX_RINEXVERSION eVersion;
    std::vector<uint32_t> vTypes;
    double dSeconds;
    // Given to the record unsorted and unchecked; columns follow vTypes, not this list.
    std::vector<std::pair<uint32_t, double>> vValues;
    std::vector<std::string> vBody;
};

const MetLineCase kMetLines[] = {
    {"HalfSecondRollsOver", eRNX_VERSION_301, kPrTdHr, 59.5, {{1, 1.0}}, {" 20  1  2 12  1  0    1.0"}},
    {"BelowHalfStays", eRNX_VERSION_301, kPrTdHr, 59.4, {{1, 1.0}}, {" 20  1  2 12  0 59    1.0"}},
    {"NaNLeavesItsFieldBlank", eRNX_VERSION_301, kPrTdHr, 0.0, {{1, 1.0}, {2, kNaN}, {3, 3.0}},
     {" 20  1  2 12  0  0    1.0           3.0"}},
    {"OnlyTheFirstType", eRNX_VERSION_301, kPrTdHr, 0.0, {{1, 1.0}}, {" 20  1  2 12  0  0    1.0"}},
    {"NoValueGivesOneBlankField", eRNX_VERSION_301, kPrTdHr, 0.0, {{1, kNaN}}, {" 20  1  2 12  0  0       "}},
    {"ByTypeNotByOrder", eRNX_VERSION_302, kPrTdHr, 0.0, {{3, 3.0}, {1, 1.0}},
     {" 2020  1  2 12  0  0    1.0           3.0"}},
    {"Infinities", eRNX_VERSION_302, kPrTdHr, 0.0, {{1, kInf}, {2, -kInf}, {3, 99999.4}},
     {" 2020  1  2 12  0  0 9999.9-9999.999999.4"}},
    {"TenTypesOverTwoLines", eRNX_VERSION_301, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.0,
     {{1, 1.0}, {10, 10.0}},
     {" 20  1  2 12  0  0    1.0                                                 ", "              10.0"}},
    {"TenTypesWithoutTheLastTwo", eRNX_VERSION_301, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0.0, {{2, 2.0}},
     {" 20  1  2 12  0  0           2.0                                          ", "    "}},
};

class MetLines : public ::testing::TestWithParam<MetLineCase> {};

TEST_P(MetLines, RecordLayout)
{
    const MetLineCase& roCase = GetParam();
    MetFixture oFixture("metlines", roCase.eVersion);
    oFixture.pInput->SetMarkerName("ABCD");
    // An ASSERT, since without declared types no record would be written and the layout check
    // would say nothing.
    ASSERT_EQ(oFixture.pInput->SetObsTypes(roCase.vTypes), eRNX_S_OK);
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 12, 0, roCase.dSeconds), roCase.vValues)),
              eRNX_S_OK);
    EXPECT_EQ(BodyOf(oFixture.Finish()), roCase.vBody);
}

INSTANTIATE_TEST_SUITE_P(Cases, MetLines, ::testing::ValuesIn(kMetLines),
                         [](const ::testing::TestParamInfo<MetLineCase>& roInfo) { return roInfo.param.pName; });

struct AuxLineCase {
    const char* pName;
    // A number rather than the facade's enum, because these tests set the version on the input
    // itself.
    float fVersion;
    double dSeconds;
    std::vector<std::pair<uint32_t, double>> vValues;
    const char* pBody;
};

const AuxLineCase kAuxLines[] = {
    {"Version302", 3.02f, 5.0, {{1, 1.5}, {2, kNaN}, {3, 2.0}},
     " 2020  1  2 12  0  5.00    1.500000                2.000000"},
    {"Version220", 2.20f, 5.0, {{1, 1.5}, {2, kNaN}, {3, 2.0}}, " 20  1  2 12  0  5.00   1.500000             2.000"},
    {"Version301", 3.01f, 5.0, {{3, 2.0}, {1, 1.5}}, " 20  1  2 12  0  5.00   1.500000             2.000"},
    {"HundredthsRollOver", 3.02f, 59.996, {{1, 1.0}}, " 2020  1  2 12  1  0.00    1.000000                        "},
    {"HundredthsStay", 3.02f, 59.994, {{1, 1.0}}, " 2020  1  2 12  0 59.99    1.000000                        "},
    {"MinusInfinity", 3.02f, 0.0, {{1, -kInf}, {2, kInf}, {3, kInf}},
     " 2020  1  2 12  0  0.00-9999.999999 9999.999999 9999.999999"},
};

class AuxLines : public ::testing::TestWithParam<AuxLineCase> {};

TEST_P(AuxLines, RecordLayout)
{
    const AuxLineCase& roCase = GetParam();
    AuxFixture oFixture("auxlines");
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = roCase.fVersion;
    oVersion.uFileType = eRNX_FILETYPE_AUX;
    // Replaces the 3.01 the fixture gave the facade. No file is open yet, so nothing has to be
    // rewritten.
    ASSERT_EQ(oFixture.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    oFixture.pInput->SetMarkerName("ABCD");
    // These three have the codes 1, 2 and 3 used in the table.
    ASSERT_EQ(oFixture.pInput->SetObsTypes({eRNX_AUX_TN, eRNX_AUX_TE, eRNX_AUX_TT}), eRNX_S_OK);
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 12, 0, roCase.dSeconds), roCase.vValues)),
              eRNX_S_OK);
    EXPECT_EQ(BodyOf(oFixture.Finish()), std::vector<std::string>{roCase.pBody});
}

INSTANTIATE_TEST_SUITE_P(Cases, AuxLines, ::testing::ValuesIn(kAuxLines),
                         [](const ::testing::TestParamInfo<AuxLineCase>& roInfo) { return roInfo.param.pName; });

TEST(AuxWriter, Version211WritesNoRecordsAndNoHeader)
{
    AuxFixture oFixture("auxwriter");
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 2.11f;
    oVersion.uFileType = eRNX_FILETYPE_AUX;
    EXPECT_EQ(oFixture.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    oFixture.pInput->SetObsTypes({eRNX_AUX_TN});
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 12, 0, i), {{1, 1.0}})),
                  eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    oFixture.pInput->Release();
    oFixture.pInput = nullptr;
    EXPECT_TRUE(FilesIn(oFixture.sDir).empty());
}

TEST(MetWriter, InvalidEpochIsRefusedBeforeAnyFile)
{
    MetFixture oFixture("metwriter");
    oFixture.pInput->SetObsTypes(kPrTdHr);
    RNX_DATETIME oNaNSeconds = Epoch(2020, 1, 2, 3, 4, 0);
    // Set afterwards, so that every other field of the epoch is valid and the seconds alone cause
    // the refusal.
    oNaNSeconds.dSeconds = kNaN;
    // An epoch refused by its last argument 0, a day that does not exist, seconds that are not a
    // number, and a last second whose .6 would round up into the year 2101.
    for (const RNX_DATETIME& roEpoch : {Epoch(2020, 1, 2, 3, 4, 5, 0), Epoch(2020, 2, 30, 3, 4, 5), oNaNSeconds,
                                        Epoch(2100, 12, 31, 23, 59, 59.6)})
        EXPECT_EQ(oFixture.pInput->WriteRecord(Record(roEpoch, {{1, 1.0}})), eRNX_W_DATA_INVALID);
    // The file is named after the epoch, so the epoch has to be checked before anything is
    // created.
    EXPECT_TRUE(FilesIn(oFixture.sDir).empty());
}

TEST(MetWriter, RecordWithoutTypesIs5)
{
    MetFixture oFixture("metwriter");
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})),
              eRNX_E_HEADER_DATA_MISSING);
    EXPECT_EQ(oFixture.oListener.vMessages.back().uCode, eRNX_E_HEADER_DATA_MISSING);
    EXPECT_EQ(oFixture.oListener.vMessages.back().uLabel, uint32_t(eLABEL_NR_TYPES_OF_OBSERV));
    // Nothing is written for it, not even a header.
    oFixture.pInput->Release();
    oFixture.pInput = nullptr;
    EXPECT_TRUE(FilesIn(oFixture.sDir).empty());
}

// ---- header setters ----

TEST(MetWriter, ObsTypesRefusals)
{
    MetFixture oFixture("metwriter");
    // Refused in turn: a repeated code, a code above 10, and two lists longer than the ten codes
    // there are, one with a repeat and one with 0.
    EXPECT_EQ(oFixture.pInput->SetObsTypes({1, 2, 1}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oFixture.pInput->SetObsTypes({1, 11}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oFixture.pInput->SetObsTypes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oFixture.pInput->SetObsTypes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0}), eRNX_W_DATA_INVALID);
    // A refused list is dropped as a whole. Had the valid codes of one of the lists been kept,
    // this record would be accepted.
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})),
              eRNX_E_HEADER_DATA_MISSING);

    // Another suite name, because the test name is the same and the folder would otherwise be the
    // one the first fixture is using. Auxiliary codes end at 3.
    AuxFixture oAux("metwriter_aux");
    EXPECT_EQ(oAux.pInput->SetObsTypes({4}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oAux.pInput->SetObsTypes({1, 1}), eRNX_W_DATA_INVALID);
}

TEST(MetWriter, SortedTypesAndTheContinuationLine)
{
    MetFixture oFixture("metwriter");
    oFixture.pInput->SetOptions(eRNX_WO_SORT_OBSTYPES);
    oFixture.pInput->SetMarkerName("ABCD");
    EXPECT_EQ(oFixture.pInput->SetObsTypes({10, 9, 8, 7, 6, 5, 4, 3, 2, 1}), eRNX_S_OK);
    oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{10, 10.0}}));
    const std::string sText = oFixture.Finish();
    // Given in descending order, written in ascending order. The count and nine types of 6 columns
    // each fill the 60 columns before the label (6 + 9 * 6), so the tenth type moves to a second
    // line that starts with a blank count.
    EXPECT_NE(sText.find(HeaderLine("    10    PR    TD    HR    ZW    ZD    ZT    WD    WS    RI",
                                    "# / TYPES OF OBSERV") +
                         HeaderLine("          HI", "# / TYPES OF OBSERV")),
              std::string::npos);
}

TEST(MetWriter, SensorsAndPositions)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    // A number the line would cut is refused.
    EXPECT_EQ(pInput->SetMarkerNumber("1234567890123456789012345"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetMarkerNumber("12345678901234567890"), eRNX_S_OK);
    pInput->SetObsTypes(kPrTdHr);
    EXPECT_EQ(pInput->SetSensor({"M", "T", 0.1, 11}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetSensor({"", "", kNaN, 0}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetSensor({"PAROSCIENTIFIC", "740-16B", 0.5, 1}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensor({"HAENNI", "", 0.0, 2}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensor({"ROTRONIC", "I-240W", 99999.9, 3}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensor({"UNDECLARED", "", 1.0, 4}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensor({"HAENNI2", "", kNaN, 2}), eRNX_S_OK);   // replaces the TD sensor
    RNX_SENSORPOS oPosition{1, 999999999.0, -std::nan(""), 3.0, 4.0, 1};
    EXPECT_EQ(pInput->SetSensorPosition(oPosition), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensorPosition({1, 5.0, 6.0, 7.0, 8.0, 2}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensorPosition({1, 5.0, 6.0, 7.0, 8.0, 11}), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetSensorPosition({0, 0.0, 0.0, 0.0, 0.0, 2}), eRNX_S_OK);   // removes TD's
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    const std::string sText = oFixture.Finish();
    EXPECT_NE(sText.find(HeaderLine("12345678901234567890", "MARKER NUMBER")), std::string::npos);
    EXPECT_NE(sText.find(HeaderLine("PAROSCIENTIFIC      740-16B                       0.5    PR",
                                    "SENSOR MOD/TYPE/ACC") +
                         HeaderLine("HAENNI2                                                  TD",
                                    "SENSOR MOD/TYPE/ACC") +
                         HeaderLine("ROTRONIC            I-240W                    99999.9    HR",
                                    "SENSOR MOD/TYPE/ACC") +
                         HeaderLine("999999999.0000           nan        3.0000        4.0000 PR",
                                    "SENSOR POS XYZ/H") +
                         HeaderLine("", "END OF HEADER")),
              std::string::npos);
    EXPECT_EQ(sText.find("UNDECLARED"), std::string::npos);
    EXPECT_EQ(sText.find("-nan"), std::string::npos);
}

TEST(MetWriter, ClearedSensorsAndPositionsLeaveNothingInTheNextHeader)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->SetSensor({"MODEL", "", 0.1, 1});
    pInput->SetSensorPosition({1, 5.0, 6.0, 7.0, 8.0, 2});
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    // Type 0 addresses all sensors at once, and the same goes for the position in the next line.
    // The first file already has its header and is not changed by it.
    EXPECT_EQ(pInput->SetSensor({"", "", 0.0, 0}), eRNX_S_OK);
    EXPECT_EQ(pInput->SetSensorPosition({0, 0.0, 0.0, 0.0, 0.0, 0}), eRNX_S_OK);
    // A new day opens a new file, and its header is built from the settings as they stand now.
    pInput->WriteRecord(Record(Epoch(2020, 1, 3, 3, 4, 5), {{1, 1.0}}));
    // Removing a position never declared leaves no line of it either.
    pInput->SetSensorPosition({0, 0.0, 0.0, 0.0, 0.0, 3});
    pInput->WriteRecord(Record(Epoch(2020, 1, 4, 3, 4, 5), {{1, 1.0}}));
    pInput->Release();
    oFixture.pInput = nullptr;
    const std::vector<std::string> vFiles = FilesIn(oFixture.sDir);
    ASSERT_EQ(vFiles, (std::vector<std::string>{"ABCD0020.20M", "ABCD0030.20M", "ABCD0040.20M"}));
    const std::string sFirst = ReadFile(RnxJoinPath(oFixture.sDir, vFiles[0]));
    EXPECT_NE(sFirst.find("MODEL"), std::string::npos);
    EXPECT_NE(sFirst.find("        5.0000        6.0000"), std::string::npos);
    for (size_t u = 1; u < 3; ++u) {
        const std::string sNext = ReadFile(RnxJoinPath(oFixture.sDir, vFiles[u]));
        EXPECT_EQ(sNext.find("SENSOR MOD/TYPE/ACC"), std::string::npos) << vFiles[u];
        EXPECT_EQ(sNext.find("        5.0000"), std::string::npos) << vFiles[u];
        // The default position of a header without one.
        EXPECT_NE(sNext.find(HeaderLine("        0.0000        0.0000        0.0000           nan PR",
                                        "SENSOR POS XYZ/H")),
                  std::string::npos)
            << vFiles[u];
        // The position removed for type 3 must not come back as a line of zeros for HR.
        EXPECT_EQ(sNext.find("0.0000        0.0000 HR"), std::string::npos) << vFiles[u];
    }
}

TEST(MetWriter, CommentsAndOutputMode)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->SetSensorPosition({1, 5.0, 6.0, 7.0, 8.0, 1});
    pInput->SetOutputMode(eRNX_OM_NO_COMMENTS);
    pInput->AddComment("DROPPED");
    pInput->SetOutputMode(0);
    pInput->AddComment("  FIRST  ");
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    pInput->AddComment("LATE");
    pInput->WriteRecord(Record(Epoch(2020, 1, 3, 3, 4, 5), {{1, 1.0}}));
    pInput->Release();
    oFixture.pInput = nullptr;
    const std::vector<std::string> vFiles = FilesIn(oFixture.sDir);
    ASSERT_EQ(vFiles.size(), 2u);
    for (const std::string& rsName : vFiles) {
        const std::string sText = ReadFile(RnxJoinPath(oFixture.sDir, rsName));
        EXPECT_NE(sText.find(HeaderLine("  FIRST", "COMMENT")), std::string::npos);   // leading blanks kept
        EXPECT_EQ(sText.find("DROPPED"), std::string::npos);
        EXPECT_EQ(sText.find("LATE"), std::string::npos);
    }
}

TEST(MetWriter, LongCommentAfterARecordKeepsTheLabelInItsColumns)
{
    // Given after the first record and with no other comment, it stands in the next file's header.
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->SetSensorPosition({1, 5.0, 6.0, 7.0, 8.0, 1});
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    // 62 characters, a line break and more text. The first 60 fill the columns before the label,
    // "yz" goes to a line of its own, and the break starts a third.
    pInput->AddComment(std::string(60, 'x') + "yz\nnext line");
    pInput->WriteRecord(Record(Epoch(2020, 1, 3, 3, 4, 5), {{1, 1.0}}));
    pInput->Release();
    oFixture.pInput = nullptr;
    const std::vector<std::string> vFiles = FilesIn(oFixture.sDir);
    ASSERT_EQ(vFiles.size(), 2u);
    const std::string sText = ReadFile(RnxJoinPath(oFixture.sDir, vFiles[1]));
    EXPECT_NE(sText.find(HeaderLine(std::string(60, 'x'), "COMMENT") + HeaderLine("yz", "COMMENT") +
                         HeaderLine("next line", "COMMENT")),
              std::string::npos);
}

TEST(MetWriter, SuppressedLabels)
{
    MetFixture oFixture("metwriter");
    // Each label is a bit at the position of its own value. The cast to 64 bits is needed because
    // shifting a plain int would fail for labels of 31 and above.
    oFixture.pInput->SetSuppressedLabels((uint64_t(1) << eLABEL_PGM_RUN_BY_DATE) | (uint64_t(1) << eLABEL_COMMENT) |
                                         (uint64_t(1) << eLABEL_NR_TYPES_OF_OBSERV));
    const auto& rvMessages = oFixture.oListener.vMessages;
    // The messages come from the call itself, before any file exists. Suppressing a comment is
    // accepted silently; the other two labels are required and are reported, the program line as a
    // warning and the types as an error.
    ASSERT_EQ(rvMessages.size(), 2u);
    EXPECT_EQ(rvMessages[0].uCode, eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(rvMessages[0].uLabel, uint32_t(eLABEL_PGM_RUN_BY_DATE));
    EXPECT_EQ(rvMessages[1].uCode, eRNX_E_HEADER_DATA_MISSING);
    EXPECT_EQ(rvMessages[1].uLabel, uint32_t(eLABEL_NR_TYPES_OF_OBSERV));
    oFixture.pInput->SetObsTypes(kPrTdHr);
    oFixture.pInput->AddComment("HIDDEN");
    oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    const std::string sText = oFixture.Finish();
    // The search is for the label, so it also covers the comment the writer adds by itself when
    // there is no position.
    EXPECT_EQ(sText.find("COMMENT"), std::string::npos);
    // The two required lines are written in spite of the request.
    EXPECT_NE(sText.find("PGM / RUN BY / DATE"), std::string::npos);
    EXPECT_NE(sText.find("# / TYPES OF OBSERV"), std::string::npos);
}

TEST(MetWriter, VersionTypeAfterTheHeaderIsRewrittenInPlace)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    // Brings the buffered text to disk, so that the size read next is that of the complete file so
    // far.
    pInput->Flush();
    const std::string sPath = RnxJoinPath(oFixture.sDir, "ABCD0020.20M");
    const size_t uLength = ReadFile(sPath).size();
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.0f;
    oVersion.uFileType = eRNX_FILETYPE_MET;
    EXPECT_EQ(pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    pInput->Flush();
    EXPECT_EQ(ReadFile(sPath).size(), uLength);
    // Written after the rewrite at the start of the file: it has to land behind the first record,
    // not behind the changed header line.
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 5, 5), {{1, 2.0}}));
    const std::string sText = oFixture.Finish();
    EXPECT_EQ(sText.substr(0, 9), "     3.00");
    EXPECT_EQ(BodyOf(sText), (std::vector<std::string>{" 20  1  2  3  4  5    1.0", " 20  1  2  3  5  5    2.0"}));
    // A meteorological 2.20 does not exist.
    oVersion.fVersion = 2.2f;
}

TEST(MetWriter, VersionTypeRefusals)
{
    MetFixture oFixture("metwriter");
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 2.2f;
    oVersion.uFileType = eRNX_FILETYPE_MET;
    // Auxiliary files accept 2.20, meteorological ones do not, so the version is judged together
    // with the file type.
    EXPECT_EQ(oFixture.pInput->SetRinexVersionType(oVersion), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED);
    oVersion.uFileType = 6;
    // The version is still 2.2, yet the code differs: the file type is judged first.
    EXPECT_EQ(oFixture.pInput->SetRinexVersionType(oVersion), eRNX_W_HEADER_DATA_UNKNOWN);
}

// ---- whole headers and header on request ----

TEST(MetWriter, SetHeaderTakesItsTypesAndRefusesUnknownCodes)
{
    MetFixture oFixture("metwriter");
    RNX_METAUXHEADER oHeader;
    oHeader.vObsTypes = {1, 12};
    // One unknown code is enough to refuse the whole header; the same holds for the sensor with
    // type 11 below.
    EXPECT_EQ(oFixture.pInput->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    oHeader.vObsTypes = {2, 1};
    oHeader.vSensors = {{"M", "", 0.1, 11}};
    EXPECT_EQ(oFixture.pInput->SetHeader(oHeader), eRNX_W_DATA_INVALID);
    oHeader.vSensors = {{"M", "", 0.1, 2}};
    oHeader.vComments = {"FROM THE HEADER"};
    oHeader.sMarkerName = "IGNORED";
    EXPECT_EQ(oFixture.pInput->SetHeader(oHeader), eRNX_S_OK);
    oFixture.pInput->SetMarkerName("ABCD");
    // The values are given as PR, TD and written as TD, PR, following the order of the types in
    // the header.
    EXPECT_EQ(oFixture.pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}, {2, 2.0}})), eRNX_S_OK);
    const std::string sText = oFixture.Finish();
    EXPECT_NE(sText.find(HeaderLine("     2    TD    PR", "# / TYPES OF OBSERV")), std::string::npos);
    EXPECT_NE(sText.find(HeaderLine("FROM THE HEADER", "COMMENT")), std::string::npos);
    EXPECT_EQ(BodyOf(sText), std::vector<std::string>{" 20  1  2  3  4  5    2.0    1.0"});
}

TEST(MetWriter, HeaderOnRequestWithOption200)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetOptions(eRNX_WO_NO_AUTO_HEADER);
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    // The extra 0 makes the epoch invalid, as in the record test above, and the header is refused
    // without harm to the valid call that follows.
    EXPECT_EQ(pInput->WriteHeader(Epoch(2020, 1, 2, 0, 0, 0, 0)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->WriteHeader(Epoch(2020, 1, 2, 0, 0, 0)), eRNX_S_OK);
    // Another time on the same day, so it joins the file the header was written to; Finish()
    // expects just one.
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})), eRNX_S_OK);
    // Never over what the file holds.
    EXPECT_EQ(pInput->WriteHeader(Epoch(2020, 1, 2, 0, 0, 0)), eRNX_W_DATA_INVALID);
    const std::string sText = oFixture.Finish();
    EXPECT_EQ(sText.substr(0, 9), "     3.01");
    EXPECT_EQ(BodyOf(sText), std::vector<std::string>{" 20  1  2  3  4  5    1.0"});
}

TEST(MetWriter, Option200WithoutHeaderAndWriteHeaderAfterRecords)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetOptions(eRNX_WO_NO_AUTO_HEADER);
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})), eRNX_S_OK);
    // The file already holds a record, and a header can stand only at its start.
    EXPECT_EQ(pInput->WriteHeader(Epoch(2020, 1, 2, 3, 4, 5)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 3, 3, 4, 5), {{1, 2.0}})), eRNX_S_OK);
    // With this option the change of day opens no new file: both records are in one. There is no
    // header to skip, so the whole text is compared, line ends included.
    EXPECT_EQ(oFixture.Finish(), " 20  1  2  3  4  5    1.0\r\n 20  1  3  3  4  5    2.0\r\n");
}

// ---- files ----

TEST(MetWriter, DailyPeriodAndAReturningPeriodNeverTruncates)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    pInput->WriteRecord(Record(Epoch(2020, 1, 3, 0, 0, 0), {{1, 2.0}}));
    // Goes back to a day whose file is already closed. It gets a new file with the suffix _1, so
    // the first record is neither overwritten nor joined.
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 4, 0, 0), {{1, 3.0}}));
    pInput->Release();
    oFixture.pInput = nullptr;
    const std::vector<std::string> vFiles = FilesIn(oFixture.sDir);
    // '.' sorts before '_', which puts the file with the suffix second, though it was written
    // last.
    ASSERT_EQ(vFiles, (std::vector<std::string>{"ABCD0020.20M", "ABCD0020_1.20M", "ABCD0030.20M"}));
    const std::vector<std::string> vBodies[] = {BodyOf(ReadFile(RnxJoinPath(oFixture.sDir, vFiles[0]))),
                                                BodyOf(ReadFile(RnxJoinPath(oFixture.sDir, vFiles[1]))),
                                                BodyOf(ReadFile(RnxJoinPath(oFixture.sDir, vFiles[2])))};
    EXPECT_EQ(vBodies[0], std::vector<std::string>{" 20  1  2  3  4  5    1.0"});
    EXPECT_EQ(vBodies[1], std::vector<std::string>{" 20  1  2  4  0  0    3.0"});
    EXPECT_EQ(vBodies[2], std::vector<std::string>{" 20  1  3  0  0  0    2.0"});
}

TEST(MetWriter, OpenFileNamesTheFileAndBlanksOnlyClose)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    // The blanks around the name are cut off, and the file is placed in the output directory.
    EXPECT_EQ(pInput->OpenFile("  own.met  "), eRNX_S_OK);
    pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}}));
    // A name of blanks closes the current file and opens no other, which is why own.met is
    // complete and alone in the listing.
    EXPECT_EQ(pInput->OpenFile("   "), eRNX_S_OK);
    EXPECT_EQ(FilesIn(oFixture.sDir), std::vector<std::string>{"own.met"});
    EXPECT_EQ(BodyOf(oFixture.Finish()), std::vector<std::string>{" 20  1  2  3  4  5    1.0"});
}

TEST(MetWriter, UnwritableDirectoryGivesTheWriteError)
{
    MetFixture oFixture("metwriter");
    // A directory below a regular file can never be created, whoever runs the test.
    const std::string sBlocker = RnxJoinPath(oFixture.sDir, "blocker");
    { FILE* pFile = std::fopen(sBlocker.c_str(), "w"); ASSERT_NE(pFile, nullptr); std::fclose(pFile); }
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetOutputDirectory(RnxJoinPath(sBlocker, "sub"));
    // The directory is tried as soon as it is set, so the first error arrives before there is any
    // record.
    ASSERT_EQ(oFixture.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oFixture.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    // Each record returns the error to its caller, while the listener hears of the file just once.
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 5, 5), {{1, 1.0}})), eRNX_E_FILE_WRITE_ERROR);
    // The file is reported once.
    ASSERT_EQ(oFixture.oListener.vErrors.size(), 2u);
    EXPECT_EQ(oFixture.oListener.vErrors[1].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oFixture.oListener.vErrors[1].second, RnxJoinPath(RnxJoinPath(sBlocker, "sub"), "ABCD0020.20M"));
}

TEST(MetWriter, FullDeviceIsReportedOnce)
{
    struct stat oStat;
    if (stat("/dev/full", &oStat) != 0)
        GTEST_SKIP() << "no /dev/full";
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    // Directory and file name together give /dev/full, which can be opened but fails every write
    // for lack of space.
    pInput->SetOutputDirectory("/dev");
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    pInput->OpenFile("full");
    eRNX_ERROR eLast = eRNX_S_OK;
    // Output is buffered, so the first records may still succeed and the error appears once the
    // buffer is written out. The limit only ends the loop; the seconds run from 0 to 59 to keep
    // the epochs valid.
    for (int i = 0; i < 2000 && eLast == eRNX_S_OK; ++i)
        eLast = pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, i % 60), {{1, 1.0}, {2, 2.0}, {3, 3.0}}));
    // The failure stays with the file: the flush and a further record both return it, without a
    // second report to the listener.
    EXPECT_EQ(pInput->Flush(), eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 4, 5), {{1, 1.0}})), eRNX_E_FILE_WRITE_ERROR);
    pInput->Release();
    oFixture.pInput = nullptr;
    ASSERT_EQ(oFixture.oListener.vErrors.size(), 1u);
    EXPECT_EQ(oFixture.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oFixture.oListener.vErrors[0].second, "/dev/full");
}

TEST(MetWriter, WindowAndNoDataMode)
{
    MetFixture oFixture("metwriter");
    IRnxWriterInputMet* pInput = oFixture.pInput;
    pInput->SetMarkerName("ABCD");
    pInput->SetObsTypes(kPrTdHr);
    // Both ends belong to the window: of the minutes 4 to 7, the records at 5 and 6 are written.
    // Those outside are skipped and still return eRNX_S_OK, so the return value does not tell
    // whether a line was written.
    EXPECT_EQ(pInput->SetEpochRange(Epoch(2020, 1, 2, 3, 5, 0), Epoch(2020, 1, 2, 3, 6, 0)), eRNX_S_OK);
    for (int iMinute = 4; iMinute <= 7; ++iMinute)
        EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, iMinute, 0), {{1, double(iMinute)}})), eRNX_S_OK);
    pInput->SetOutputMode(eRNX_OM_NO_DATA);
    // Lies inside the window, so it is the output mode alone that keeps it out of the file.
    EXPECT_EQ(pInput->WriteRecord(Record(Epoch(2020, 1, 2, 3, 5, 30), {{1, 9.0}})), eRNX_S_OK);
    EXPECT_EQ(BodyOf(oFixture.Finish()),
              (std::vector<std::string>{" 20  1  2  3  5  0    5.0", " 20  1  2  3  6  0    6.0"}));
}

} // namespace

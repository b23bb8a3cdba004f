// Observation writer: settings and header setters (what they keep, the lines they store, what they refuse).

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "RnxFreqManager.h"
#include "RnxWriterObs.h"
#include "writer_test_support.h"

namespace {

// Owns one writer together with the frequency manager and listener it points to. The host
// frequency manager is passed as null, so the writer has to work with oOwnFrequencies. The
// defaults are version 3.04 and a buffer size of 0; a test passes its own values where the version
// or the buffer matters.
struct WriterFixture {
    explicit WriterFixture(uint32_t uVersion = eRNX_VERSION_304, uint32_t uBuffer = 0)
        : pWriter(new CRnxWriterObs(nullptr, &oOwnFrequencies, &oListener, uBuffer, uVersion))
    {
    }
    // The destructor body runs before the members are destroyed, so the writer is released while
    // the frequency manager and the listener it points to still exist.
    ~WriterFixture() { pWriter->Release(); }

    // The text kept for a label, read straight from the writer's array. An empty string means that
    // no line was stored for it, which HeaderLines relies on for refused input.
    std::string Stored(eRNX_LABEL eLabel) const { return pWriter->asStoredTexts[eLabel]; }
    // Tells whether the label was marked as given. This set is kept apart from the stored texts,
    // so tests check both: ScaleFactors, for one, expects a label to stay absent after a call that
    // succeeded.
    bool Present(eRNX_LABEL eLabel) const { return pWriter->setLabelsPresent.count(eLabel) != 0; }

    // The order of these three members matters: members are built in the order of declaration, so
    // both objects exist before the writer receives their addresses.
    CRnxFreqManager oOwnFrequencies;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter;
};

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(WriterObsSetters, ConstructionTakesTheFacadeSettings)
{
    // All three objects are locals declared before the writer, and the writer is released at the
    // end of the test, so its pointers stay valid for its whole life.
    CRnxFreqManager oHost;
    CRnxFreqManager oOwn;
    CRecordingListener oListener;
    CRnxWriterObs* pWriter = new CRnxWriterObs(&oHost, &oOwn, &oListener, 100, eRNX_VERSION_303);
    // The listener given to the constructor lands in pListener2; pListener stays null after
    // construction.
    EXPECT_EQ(pWriter->pListener, nullptr);
    EXPECT_EQ(pWriter->pListener2, &oListener);
    EXPECT_EQ(pWriter->pHostFreqManager, &oHost);
    // With a host manager present it is the active one, and the own manager is just remembered
    // beside it. GlonassSlotsGoToTheFacadeTable shows the other case, where the host is null and
    // the own manager is active.
    EXPECT_EQ(pWriter->pFreqManager, &oHost);
    EXPECT_EQ(pWriter->pOwnFreqManager, &oOwn);
    EXPECT_EQ(pWriter->uVersionCode, uint32_t(eRNX_VERSION_303));
    EXPECT_EQ(pWriter->uFileType, uint32_t(eRNX_FILETYPE_OBS));
    // The small size is kept as given here. It is raised to 4096 when a file is opened, as the
    // last test of this file checks.
    EXPECT_EQ(pWriter->uOutputBufferSize, 100u);
    // A negative value marks that no interval has been set yet; 0 would not do, since SetInterval
    // can store it.
    EXPECT_EQ(pWriter->dInterval, -1.0);
    EXPECT_TRUE(pWriter->sName.empty());
    // The remaining calls go through the interface, the way a host uses the writer. The object is
    // also released through it, so there must be no second release through pWriter.
    IRnxWriterInputObs* pInput = pWriter;
    EXPECT_EQ(pInput->Reserved48(), eRNX_E_NONIMPL);
    pInput->Release();
}

// One text given to AddComment and the lines that must come out of it. vLines must not be empty,
// because the test reads its last element.
struct CommentCase {
    const char* pName;
    std::string sText;
    std::vector<std::string> vLines;
};

// Runs each text through a writer of its own and compares both results of AddComment: the list of
// lines in the header record and the formatted line stored for the label.
TEST(WriterObsSetters, CommentsAreCutAtLineBreaksAndSixtyColumns)
{
    const std::string s60(60, 'a');
    const std::string s70(70, 'b');
    // Cuts are made at line breaks first and then every 60 characters: 130 characters give 60 + 60
    // + 10, and 70 characters, CR LF and XY give 60 + 10 and then XY. Trailing blanks go while
    // leading ones stay. A text ending in a break leaves an empty last line, but a text of nothing
    // but breaks gives a single empty line instead of one for each break.
    const std::vector<CommentCase> vCases = {
        {"empty", "", {""}},
        {"short", "HELLO", {"HELLO"}},
        {"trailing blanks", "  x   ", {"  x"}},
        {"130 characters", std::string(130, 'c'), {std::string(60, 'c'), std::string(60, 'c'), std::string(10, 'c')}},
        {"two lines CR LF", "AB\r\nCD", {"AB", "CD"}},
        {"two lines LF", "AB\nCD", {"AB", "CD"}},
        {"ending in a break", "AB\r\n", {"AB", ""}},
        {"only breaks", std::string(70, '\n'), {""}},
        {"long line then short", s70 + "\r\nXY", {std::string(60, 'b'), std::string(10, 'b'), "XY"}},
        {"exactly 60", s60, {s60}},
    };
    for (const CommentCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        // A new writer for each case, so that vComments holds the lines of this case alone and can
        // be compared as a whole.
        WriterFixture oFixture;
        EXPECT_EQ(oFixture.pWriter->AddComment(roCase.sText), eRNX_S_OK);
        EXPECT_EQ(oFixture.pWriter->oHeader.vComments, roCase.vLines);
        // The stored text is the last line.
        EXPECT_EQ(oFixture.Stored(eLABEL_COMMENT), HeaderLine(roCase.vLines.back(), "COMMENT"));
    }
}

TEST(WriterObsSetters, CommentsAreIgnoredInOutputModeNoComments)
{
    WriterFixture oFixture;
    // The mode has to be set before the comment is given, because AddComment drops the text at the
    // time of the call. The caller still gets eRNX_S_OK, so a dropped comment can't be told from a
    // kept one by the result.
    oFixture.pWriter->SetOutputMode(eRNX_OM_NO_COMMENTS);
    EXPECT_EQ(oFixture.pWriter->AddComment("SOMETHING"), eRNX_S_OK);
    EXPECT_TRUE(oFixture.pWriter->oHeader.vComments.empty());
    EXPECT_FALSE(oFixture.Present(eLABEL_COMMENT));
}

// A version, a satellite system and the result expected when observation types are declared for
// that pair.
struct SystemCase {
    uint32_t uVersion;
    uint32_t uSystem;
    eRNX_ERROR eResult;
};

// Pins the version from which a system may be declared: BeiDou and QZSS are refused in 3.01 and
// accepted in 3.02, IRNSS is refused in 3.02 and accepted in 3.03. NONE, MIXED and numbers outside
// the systems are refused even in 3.04.
TEST(WriterObsSetters, ObservationTypesPerVersion)
{
    const std::vector<SystemCase> vCases = {
        {eRNX_VERSION_301, eRNX_SYS_GPS, eRNX_S_OK},          {eRNX_VERSION_301, eRNX_SYS_GLONASS, eRNX_S_OK},
        {eRNX_VERSION_301, eRNX_SYS_GALILEO, eRNX_S_OK},      {eRNX_VERSION_301, eRNX_SYS_SBAS, eRNX_S_OK},
        {eRNX_VERSION_301, eRNX_SYS_BEIDOU, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_302, eRNX_SYS_BEIDOU, eRNX_S_OK},
        {eRNX_VERSION_301, eRNX_SYS_QZSS, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_302, eRNX_SYS_QZSS, eRNX_S_OK},
        {eRNX_VERSION_302, eRNX_SYS_IRNSS, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_303, eRNX_SYS_IRNSS, eRNX_S_OK},
        {eRNX_VERSION_304, eRNX_SYS_NONE, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_304, eRNX_SYS_MIXED, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_304, 9, eRNX_E_NOT_SUPPORTED_BY_VERSION},
        {eRNX_VERSION_304, 0xFFFFFFFFu, eRNX_E_NOT_SUPPORTED_BY_VERSION},
    };
    for (const SystemCase& roCase : vCases) {
        SCOPED_TRACE(testing::Message() << "version " << roCase.uVersion << " system " << roCase.uSystem);
        WriterFixture oFixture(roCase.uVersion);
        EXPECT_EQ(oFixture.pWriter->SetSysObsTypes(MakeTypes(roCase.uSystem, {"C1C", "L1C"})), roCase.eResult);
        // A refused call must leave no trace: no entry in the list and no label marked as present.
        // Otherwise the header would declare a system that its version doesn't know.
        EXPECT_EQ(oFixture.pWriter->vObsTypes.size(), roCase.eResult == eRNX_S_OK ? 1u : 0u);
        EXPECT_EQ(oFixture.Present(eLABEL_SYS_NR_OBS_TYPES), roCase.eResult == eRNX_S_OK);
    }
}

// Too many codes are a matter for a warning, not a refusal. The call returns eRNX_S_OK, the
// listener gets one message naming the label, and the list keeps its full length.
TEST(WriterObsSetters, ObservationTypesOverTheLimitAreReportedAndKept)
{
    WriterFixture oFixture;
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GLONASS;
    // Builds 15 different codes: the letter cycles through C, L, D, S and the digit goes up after
    // every four. So i = 0 gives C1C, i = 5 gives L2C and i = 14 gives D4C. They must differ so
    // that the number of codes is the one thing out of the ordinary.
    for (int i = 0; i < 15; ++i)
        oTypes.vCodes.push_back(MakeCode(std::string{"CLDS"[i % 4], static_cast<char>('1' + i / 4), 'C'}.c_str()));
    EXPECT_EQ(oFixture.pWriter->SetSysObsTypes(oTypes), eRNX_S_OK);
    // An ASSERT, since the next lines read element 0, which doesn't exist when nothing was
    // reported.
    ASSERT_EQ(oFixture.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oFixture.oListener.vMessages[0].uCode, uint32_t(eRNX_W_HEADER_DATA_UNKNOWN));
    EXPECT_EQ(oFixture.oListener.vMessages[0].uLabel, uint32_t(eLABEL_SYS_NR_OBS_TYPES));
    ASSERT_EQ(oFixture.pWriter->vObsTypes.size(), 1u);
    EXPECT_EQ(oFixture.pWriter->vObsTypes[0].vCodes.size(), 15u);
}

// The list keeps the order in which the systems were first declared, and a system has at most one
// entry. Declaring it again replaces its codes without moving it, and an empty code list takes the
// entry out.
TEST(WriterObsSetters, ObservationTypesKeepTheSystemOrder)
{
    WriterFixture oFixture;
    CRnxWriterObs& roWriter = *oFixture.pWriter;
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C"}));
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {"C1X"}));
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GLONASS, {"C1C"}));
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {"C5X", "L5X"}));   // replaced in place
    // Four calls but three entries: the second Galileo call took over position 1 instead of adding
    // a fourth entry.
    ASSERT_EQ(roWriter.vObsTypes.size(), 3u);
    EXPECT_EQ(roWriter.vObsTypes[1].uSystem, uint32_t(eRNX_SYS_GALILEO));
    EXPECT_EQ(roWriter.vObsTypes[1].vCodes.size(), 2u);
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {}));              // removed
    // With Galileo gone from the middle, GLONASS moves up from position 2 to 1, so positions in
    // this list must not be remembered across calls.
    ASSERT_EQ(roWriter.vObsTypes.size(), 2u);
    EXPECT_EQ(roWriter.vObsTypes[0].uSystem, uint32_t(eRNX_SYS_GPS));
    EXPECT_EQ(roWriter.vObsTypes[1].uSystem, uint32_t(eRNX_SYS_GLONASS));
}

// Declares the same codes without and with the sort option. Without it the order of the caller has
// to survive.
TEST(WriterObsSetters, ObservationTypesSortedOnlyWithTheOption)
{
    for (const bool bSorted : {false, true}) {
        SCOPED_TRACE(bSorted);
        WriterFixture oFixture;
        // The option is set before the types are declared, so it is in force when the codes are
        // stored.
        oFixture.pWriter->SetOptions(bSorted ? uint32_t(eRNX_WO_SORT_OBSTYPES) : 0u);
        oFixture.pWriter->SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"L1C", "C1C", "L2W", "C1W"}));
        // The sorted order is not the alphabetical one, which would be C1C, C1W, L1C, L2W. Codes
        // of the same signal stay side by side, C1C with L1C, ahead of C1W. The system number 0
        // has no effect here because just the codes are taken from the result.
        const std::vector<RNX_OBSCODE> vExpected =
            bSorted ? MakeTypes(0, {"C1C", "L1C", "C1W", "L2W"}).vCodes : MakeTypes(0, {"L1C", "C1C", "L2W", "C1W"}).vCodes;
        EXPECT_EQ(oFixture.pWriter->vObsTypes.at(0).vCodes, vExpected);
    }
}

// Puts a type and then an attribute out of range. Both calls give the header warning instead of
// the version error that an unsupported system gets.
TEST(WriterObsSetters, ObservationCodesOutsideTheTablesAreRefused)
{
    WriterFixture oFixture;
    RNX_SYSOBSTYPES oTypes = MakeTypes(eRNX_SYS_GPS, {"C1C"});
    oTypes.vCodes[0].uType = 7;
    EXPECT_EQ(oFixture.pWriter->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    // Restores a valid code first, so that the attribute is the single wrong part in the second
    // call.
    oTypes.vCodes[0] = MakeCode("C1C");
    oTypes.vCodes[0].uAttribute = 17;
    EXPECT_EQ(oFixture.pWriter->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_TRUE(oFixture.pWriter->vObsTypes.empty());
}

// One request to suppress labels: the bits asked for, the bits that may stay in the mask, and the
// messages expected for those taken out.
struct SuppressCase {
    const char* pName;
    uint32_t uVersion;
    // The value 0 means that SetMarkerType is not called at all, so the writer keeps its initial
    // marker type.
    uint32_t uMarkerType;
    std::vector<uint32_t> vBits;
    std::vector<uint32_t> vSuppressed;
    std::vector<std::pair<uint32_t, uint32_t>> vReports;   // label, code
};

// Bit n of the mask stands for label n. A refused bit is cleared and reported, in rising order of
// labels, with code 5 for mandatory labels and 102 for recommended ones. Bits that belong to no
// label, such as 0, 41 and 63, are kept without a message.
TEST(WriterObsSetters, SuppressionRefusesMandatoryAndRecommendedLabels)
{
    // In the first case bits 3 and 12 are asked for, a mask of 8 + 4096 = 4104. The position, 12,
    // is refused with code 5, so 8 remains. A spaceborne marker lifts that refusal and the mask
    // stays 4104. Labels 29 and 30 change roles with the version: 3.01 refuses 29 and accepts 30,
    // 3.02 does the reverse.
    const std::vector<SuppressCase> vCases = {
        {"comment and position, marker 0", eRNX_VERSION_304, 0, {3, 12}, {3}, {{12, 5}}},
        {"comment and position, spaceborne", eRNX_VERSION_304, eRNX_MARKER_SPACEBORNE, {3, 12}, {3, 12}, {}},
        {"mandatory", eRNX_VERSION_304, 0, {1, 4, 7, 20}, {}, {{1, 5}, {4, 5}, {7, 5}, {20, 5}}},
        {"recommended",
         eRNX_VERSION_304,
         0,
         {2, 8, 9, 10, 11, 13, 23, 31, 32},
         {},
         {{2, 102}, {8, 102}, {9, 102}, {10, 102}, {11, 102}, {13, 102}, {23, 102}, {31, 102}, {32, 102}}},
        {"phase shifts 3.01", eRNX_VERSION_301, 0, {29, 30}, {30}, {{29, 102}}},
        {"phase shifts 3.02", eRNX_VERSION_302, 0, {29, 30}, {29}, {{30, 102}}},
        {"optional", eRNX_VERSION_304, 0, {5, 14, 22, 24, 33, 34}, {5, 14, 22, 24, 33, 34}, {}},
        {"bits outside the labels", eRNX_VERSION_304, 0, {0, 41, 63}, {0, 41, 63}, {}},
    };
    for (const SuppressCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        WriterFixture oFixture(roCase.uVersion);
        // The marker type must be known before the mask is given, because SetSuppressedLabels
        // decides about the position with the type set at that moment.
        if (roCase.uMarkerType != 0)
            oFixture.pWriter->SetMarkerType(roCase.uMarkerType, "");
        // The 1 is widened to 64 bits before it is shifted. The cases use bits up to 63, and
        // shifting a plain int that far would be undefined.
        uint64_t uMask = 0;
        for (uint32_t uBit : roCase.vBits)
            uMask |= uint64_t(1) << uBit;
        uint64_t uExpected = 0;
        for (uint32_t uBit : roCase.vSuppressed)
            uExpected |= uint64_t(1) << uBit;
        // Remembers the label of the error record. Reporting refused labels must not leave another
        // label behind in it, which the last check of the loop verifies.
        const uint32_t uLabelBefore = oFixture.pWriter->oErrorInfo.uLabel;
        oFixture.pWriter->SetSuppressedLabels(uMask);
        EXPECT_EQ(oFixture.pWriter->uSuppressedLabels, uExpected);
        // Must be an ASSERT, because the loop below reads the messages by the index of the
        // expected reports.
        ASSERT_EQ(oFixture.oListener.vMessages.size(), roCase.vReports.size());
        for (size_t u = 0; u < roCase.vReports.size(); ++u) {
            EXPECT_EQ(oFixture.oListener.vMessages[u].uLabel, roCase.vReports[u].first);
            EXPECT_EQ(oFixture.oListener.vMessages[u].uCode, roCase.vReports[u].second);
        }
        EXPECT_EQ(oFixture.pWriter->oErrorInfo.uLabel, uLabelBefore);
    }
}

// A version and its rows of system, code and shift. The test turns each row into a key with
// satellite 0, which stands for the whole system.
struct DefaultShiftCase {
    uint32_t uVersion;
    std::vector<std::pair<std::pair<uint32_t, const char*>, double>> vRows;
};

TEST(WriterObsSetters, DefaultPhaseShiftsPerVersion)
{
    const std::vector<DefaultShiftCase> vCases = {
        {eRNX_VERSION_301,
         {{{eRNX_SYS_GPS, "L2S"}, -0.25}, {{eRNX_SYS_GPS, "L2X"}, -0.25}, {{eRNX_SYS_GLONASS, "L2C"}, -0.25},
          {{eRNX_SYS_GALILEO, "L8Q"}, -0.25}}},
        {eRNX_VERSION_302,
         {{{eRNX_SYS_GPS, "L2S"}, -0.25}, {{eRNX_SYS_GPS, "L2X"}, -0.25}, {{eRNX_SYS_GLONASS, "L2P"}, 0.25},
          {{eRNX_SYS_GALILEO, "L8Q"}, -0.25}}},
        {eRNX_VERSION_303,
         {{{eRNX_SYS_GPS, "L2S"}, -0.25}, {{eRNX_SYS_GPS, "L2X"}, -0.25}, {{eRNX_SYS_GLONASS, "L2P"}, 0.25},
          {{eRNX_SYS_GLONASS, "L3Q"}, 0.25}, {{eRNX_SYS_GALILEO, "L8Q"}, -0.25}, {{eRNX_SYS_GALILEO, "L6C"}, -0.5}}},
        {eRNX_VERSION_304,
         {{{eRNX_SYS_GPS, "L2S"}, -0.25},    {{eRNX_SYS_GPS, "L2X"}, -0.25},    {{eRNX_SYS_GLONASS, "L2P"}, 0.25},
          {{eRNX_SYS_GLONASS, "L3Q"}, 0.25}, {{eRNX_SYS_GALILEO, "L8Q"}, -0.25}, {{eRNX_SYS_GALILEO, "L6C"}, -0.5},
          {{eRNX_SYS_GPS, "L1L"}, 0.25},     {{eRNX_SYS_GPS, "L5Q"}, -0.25},    {{eRNX_SYS_GALILEO, "L1C"}, 0.5},
          {{eRNX_SYS_GALILEO, "L5Q"}, -0.25}, {{eRNX_SYS_GALILEO, "L7Q"}, -0.25}, {{eRNX_SYS_BEIDOU, "L1P"}, 0.25},
          {{eRNX_SYS_BEIDOU, "L5P"}, 0.25},  {{eRNX_SYS_QZSS, "L1L"}, 0.25},    {{eRNX_SYS_QZSS, "L5Q"}, -0.25}}},
    };
    for (const DefaultShiftCase& roCase : vCases) {
        SCOPED_TRACE(roCase.uVersion);
        WriterFixture oFixture(roCase.uVersion);
        // The maps are compared as a whole, so an extra row in the writer fails as well as a
        // missing one. Exact comparison is fine here: quarters and halves have an exact binary
        // form.
        std::map<RNX_OBSKEY, double> mExpected;
        for (const auto& roRow : roCase.vRows)
            mExpected[MakeKey(roRow.first.first, 0, MakeCode(roRow.first.second))] = roRow.second;
        EXPECT_EQ(oFixture.pWriter->mDefaultPhaseShifts, mExpected);
    }
}

// In 3.04 the rows follow the declared types: pseudorange codes are skipped and each phase code
// gets a row. A code with no default shift is entered as NaN, while a code with one is entered
// with its value and also spread over the satellites.
TEST(WriterObsSetters, PhaseShiftsOfTheHeaderFor304NameTheDeclaredPhaseCodes)
{
    {
        WriterFixture oFixture(eRNX_VERSION_304);
        oFixture.pWriter->SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "C2W", "L2W"}));
        std::map<RNX_OBSKEY, double> mShifts;
        oFixture.pWriter->PreparePhaseShifts(mShifts);
        // Four codes are declared but two rows come out, for L1C and L2W. Neither is in the
        // default table for GPS.
        ASSERT_EQ(mShifts.size(), 2u);
        // NaN compares unequal even to itself, so it has to be tested with isnan and not with
        // EXPECT_EQ.
        EXPECT_TRUE(std::isnan(mShifts.at(MakeKey(eRNX_SYS_GPS, 0, MakeCode("L1C")))));
        EXPECT_TRUE(std::isnan(mShifts.at(MakeKey(eRNX_SYS_GPS, 0, MakeCode("L2W")))));
        EXPECT_EQ(oFixture.pWriter->uPhaseShiftsApplied, 1u);
    }
    {
        WriterFixture oFixture(eRNX_VERSION_304);
        oFixture.pWriter->SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "C2X", "L2X"}));
        std::map<RNX_OBSKEY, double> mShifts;
        oFixture.pWriter->PreparePhaseShifts(mShifts);
        // One NaN row for L1C, one system row for L2X and 32 satellite rows for L2X, which makes
        // 34.
        EXPECT_EQ(mShifts.size(), 1u + 1u + 32u);
        EXPECT_EQ(mShifts.at(MakeKey(eRNX_SYS_GPS, 0, MakeCode("L2X"))), -0.25);
        // Satellite 0 is the row of the whole system, checked just above; the numbers 1 to 32 are
        // the single GPS satellites.
        for (uint8_t uSatellite = 1; uSatellite <= 32; ++uSatellite)
            EXPECT_EQ(mShifts.at(MakeKey(eRNX_SYS_GPS, uSatellite, MakeCode("L2X"))), -0.25);
    }
}

// Below 3.04 the declared types play no part: GPS L1C is declared but gets no row, and GLONASS and
// Galileo appear though they were not declared. The total is 4 system rows, 32 for each of the two
// GPS codes, 24 for GLONASS and 50 for Galileo, 142 in all.
TEST(WriterObsSetters, PhaseShiftsOfTheHeaderBelow304AreTheDefaultRows)
{
    WriterFixture oFixture(eRNX_VERSION_302);
    oFixture.pWriter->SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"}));
    std::map<RNX_OBSKEY, double> mShifts;
    oFixture.pWriter->PreparePhaseShifts(mShifts);
    // Four rows, each spread over its system's satellites.
    EXPECT_EQ(mShifts.size(), 4u + 32u + 32u + 24u + 50u);
    EXPECT_EQ(mShifts.at(MakeKey(eRNX_SYS_GLONASS, 0, MakeCode("L2P"))), 0.25);
    // 50 is the highest Galileo satellite of the spread, so this checks its upper end.
    EXPECT_EQ(mShifts.at(MakeKey(eRNX_SYS_GALILEO, 50, MakeCode("L8Q"))), -0.25);
    // Preparing the shifts also marks the label. Of the two labels with nearly the same name, just
    // the singular one may be set here.
    EXPECT_TRUE(oFixture.Present(eLABEL_SYS_PHASE_SHIFT));
    EXPECT_FALSE(oFixture.Present(eLABEL_SYS_PHASE_SHIFTS));
}

// With this option the default table of 3.04 is left aside. Each system gets a single row with an
// empty code and a shift of 0, and uPhaseShiftsApplied stays 0.
TEST(WriterObsSetters, PhaseShiftsWithoutThePhaseBitAreZero)
{
    WriterFixture oFixture(eRNX_VERSION_304);
    oFixture.pWriter->SetOptions(eRNX_WO_NO_PHASE_SHIFTS);
    std::map<RNX_OBSKEY, double> mShifts;
    oFixture.pWriter->PreparePhaseShifts(mShifts);
    std::map<RNX_OBSKEY, double> mExpected;
    // Relies on the systems from GPS to IRNSS having consecutive numbers.
    for (uint32_t uSystem = eRNX_SYS_GPS; uSystem <= eRNX_SYS_IRNSS; ++uSystem)
        mExpected[MakeKey(uSystem, 0, RNX_OBSCODE())] = 0.0;
    EXPECT_EQ(mShifts, mExpected);
    EXPECT_EQ(oFixture.pWriter->uPhaseShiftsApplied, 0u);
}

// Follows the size of mPhaseShifts through a chain of calls on one writer. A new code is used for
// each successful step, so rows add up instead of overwriting one another: 33, 34, 36, and still
// 36 after the refusal.
TEST(WriterObsSetters, PhaseShiftSpreadAndRepeats)
{
    WriterFixture oFixture(eRNX_VERSION_304);
    CRnxWriterObs& roWriter = *oFixture.pWriter;
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = MakeCode("L2X");
    // No satellites are listed, so the shift applies to the whole system and is spread: one system
    // row plus 32 satellites gives 33.
    EXPECT_EQ(roWriter.SetPhaseShift(oShift, -0.25), eRNX_S_OK);
    EXPECT_EQ(roWriter.mPhaseShifts.size(), 33u);
    EXPECT_EQ(oFixture.Stored(eLABEL_SYS_PHASE_SHIFT), HeaderLine("G L2X -0.25000", "SYS / PHASE SHIFT"));

    oShift.oCode = MakeCode("L5Q");
    // An unknown shift is accepted but not spread. It adds one row, where a number would have
    // added 33.
    EXPECT_EQ(roWriter.SetPhaseShift(oShift, std::numeric_limits<double>::quiet_NaN()), eRNX_S_OK);
    EXPECT_EQ(roWriter.mPhaseShifts.size(), 34u);

    oShift.oCode = MakeCode("L1C");
    // Satellite 3 comes twice. The repeat turns the result into a warning, yet the rows entered
    // before it are not taken back, so the call adds two rows in spite of its result.
    oShift.vSatellites = {3, 4, 3};
    EXPECT_EQ(roWriter.SetPhaseShift(oShift, 0.5), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(roWriter.mPhaseShifts.size(), 36u);   // 3 and 4 stay

    oShift.uSystem = eRNX_SYS_MIXED;
    // Emptied so that the repeated satellite can't be the reason for the refusal; the system MIXED
    // is the one thing wrong now.
    oShift.vSatellites.clear();
    EXPECT_EQ(roWriter.SetPhaseShift(oShift, 0.5), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(roWriter.mPhaseShifts.size(), 36u);
}

// Goes through the refusals first, then checks what a factor for one type and a factor for
// everything give when both cover the same code.
TEST(WriterObsSetters, ScaleFactors)
{
    WriterFixture oFixture(eRNX_VERSION_304);
    CRnxWriterObs& roWriter = *oFixture.pWriter;
    RNX_SCALEFACTOR oFactor;
    oFactor.uSystem = eRNX_SYS_GPS;
    // The factor 50 is refused, while 10, 100 and 1000 are accepted in this and the next test.
    EXPECT_EQ(roWriter.SetScaleFactor(oFactor, 50), eRNX_W_HEADER_DATA_UNKNOWN);
    oFactor.uSystem = eRNX_SYS_MIXED;
    // The factor is a valid one this time, so the refusal comes from the system.
    EXPECT_EQ(roWriter.SetScaleFactor(oFactor, 10), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_TRUE(roWriter.mScaleFactors.empty());

    oFactor.uSystem = eRNX_SYS_GPS;
    // A code with just its type set covers the pseudoranges of GPS as a group; band and attribute
    // stay at their defaults.
    oFactor.vCodes = {RNX_OBSCODE()};
    oFactor.vCodes[0].uType = eRNX_OBSTYPE_C;
    EXPECT_EQ(roWriter.SetScaleFactor(oFactor, 10), eRNX_S_OK);
    EXPECT_EQ(roWriter.SetScaleFactor(oFactor, 10), eRNX_W_HEADER_DATA_UNKNOWN);   // the same key again
    EXPECT_FALSE(oFixture.Present(eLABEL_SYS_SCALE_FACTOR));                     // built with the header

    RNX_SCALEFACTOR oAll;
    EXPECT_EQ(roWriter.SetScaleFactor(oAll, 100), eRNX_S_OK);   // system 0: every system, every code
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"}));
    // Has to come after the types are declared, since the factors are matched against them. C1C is
    // covered by the GPS factor 10 for type C and by the factor 100 for everything, and it gets
    // 100.
    roWriter.ResolveScaleFactors();
    // The most general key that exists wins.
    EXPECT_EQ(roWriter.mResolvedScaleFactors.at(MakeKey(eRNX_SYS_GPS, 0, MakeCode("C1C"))), 100);
    EXPECT_EQ(roWriter.mResolvedScaleFactors.at(MakeKey(eRNX_SYS_GPS, 0, MakeCode("L1C"))), 100);
}

// Shows the form of the resolved table. A factor for one code gives a row for that code, and a
// factor for a whole system stays a single row with an empty code.
TEST(WriterObsSetters, ScaleFactorsResolvedAgainstTheDeclaredTypes)
{
    WriterFixture oFixture(eRNX_VERSION_304);
    CRnxWriterObs& roWriter = *oFixture.pWriter;
    RNX_SCALEFACTOR oFactor;
    oFactor.uSystem = eRNX_SYS_GPS;
    oFactor.vCodes = {MakeCode("L1C")};
    roWriter.SetScaleFactor(oFactor, 10);
    RNX_SCALEFACTOR oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    roWriter.SetScaleFactor(oGalileo, 1000);
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"}));
    roWriter.SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {"C1X", "L1X"}));
    roWriter.ResolveScaleFactors();
    // C1C of GPS has no factor and therefore no row. Galileo has one row with 1000 and not one
    // each for C1X and L1X.
    std::map<RNX_OBSKEY, uint16_t> mExpected = {{MakeKey(eRNX_SYS_GPS, 0, MakeCode("L1C")), 10},
                                                {MakeKey(eRNX_SYS_GALILEO, 0, RNX_OBSCODE()), 1000}};
    EXPECT_EQ(roWriter.mResolvedScaleFactors, mExpected);
}

// One setter call, wrapped so that it can run on any writer, with the result and the stored line
// it must lead to.
struct LineCase {
    const char* pName;
    std::function<eRNX_ERROR(CRnxWriterObs&)> fSet;
    eRNX_ERROR eResult;
    eRNX_LABEL eLabel;
    std::string sLine;   // empty: no line stored
};

// Calls one header setter for each case on a fresh 3.04 writer and checks the result, the label
// and the exact line. The records that several cases need are filled first.
TEST(WriterObsSetters, HeaderLines)
{
    RNX_ANTENNADELTA oHen;
    oHen.uKind = eRNX_COORD_HEN;
    oHen.dC1 = 1.0;
    oHen.dC2 = 2.0;
    oHen.dC3 = 3.0;
    // The same three numbers with another kind. The line for H/E/N starts with dC3 and gives 3, 2,
    // 1, while the line for X/Y/Z gives 1, 2, 3. Three different values are needed to catch a
    // swapped order.
    RNX_ANTENNADELTA oXyz = oHen;
    oXyz.uKind = eRNX_COORD_DELTA_XYZ;
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4027893.7734;
    oPosition.dC2 = 307045.6046;
    oPosition.dC3 = -4919474.9124;
    RNX_CORRAPPLIED oDcbs;
    oDcbs.uSystem = eRNX_SYS_GPS;
    // The blanks around both texts are there on purpose: they must be gone before the fields are
    // padded to their columns.
    oDcbs.sProgram = "  CC2NONCC  ";
    oDcbs.sSource = " http://example.org ";
    // Equal to the valid record except for the system number, so the refusal can have no other
    // cause.
    RNX_CORRAPPLIED oBadSystem = oDcbs;
    oBadSystem.uSystem = 9;
    RNX_ANTPHASECENTER oBadCenter;
    oBadCenter.uSystem = 9;
    RNX_GLOCODPHSBIS oBiases;
    oBiases.dC1C = -10.5;
    // NaN marks a bias that is not known. Such biases are left out of the line, which therefore
    // holds C1C alone.
    oBiases.dC1P = oBiases.dC2C = oBiases.dC2P = std::numeric_limits<double>::quiet_NaN();

    // The lambdas capture the records by value, so a case doesn't depend on the locals above. A
    // warning doesn't always mean that nothing was stored: SetInterval warns about 0.0 and about a
    // tolerance above the interval but keeps the line, while a marker type, strength unit or
    // system outside its table leaves none. Unit 1 writes DBHZ and ignores the text given with it;
    // unit 2 uses the text.
    const std::vector<LineCase> vCases = {
        {"marker name", [](CRnxWriterObs& w) { return w.SetMarkerName("  ABCDEFG  "); }, eRNX_S_OK,
         eLABEL_MARKER_NAME, HeaderLine("ABCDEFG", "MARKER NAME")},
        {"marker number cut to 20", [](CRnxWriterObs& w) { return w.SetMarkerNumber(std::string(25, '7')); },
         eRNX_S_OK, eLABEL_MARKER_NUMBER, HeaderLine(std::string(20, '7'), "MARKER NUMBER")},
        {"marker type text of the table", [](CRnxWriterObs& w) { return w.SetMarkerType(1, ""); }, eRNX_S_OK,
         eLABEL_MARKER_TYPE, HeaderLine("GEODETIC", "MARKER TYPE")},
        {"marker type own text", [](CRnxWriterObs& w) { return w.SetMarkerType(1, " MINE "); }, eRNX_S_OK,
         eLABEL_MARKER_TYPE, HeaderLine("MINE", "MARKER TYPE")},
        {"marker type outside the table", [](CRnxWriterObs& w) { return w.SetMarkerType(14, "X"); },
         eRNX_W_HEADER_DATA_UNKNOWN, eLABEL_MARKER_TYPE, ""},
        {"observer and agency", [](CRnxWriterObs& w) { return w.SetObserverAgency(" OBS ", " AGENCY "); }, eRNX_S_OK,
         eLABEL_OBSERVER_AGENCY, HeaderLine(std::string("OBS") + std::string(17, ' ') + "AGENCY", "OBSERVER / AGENCY")},
        {"receiver", [](CRnxWriterObs& w) { return w.SetReceiver("1", "TYPE", "1.0"); }, eRNX_S_OK,
         eLABEL_REC_NR_TYPE_VERS,
         HeaderLine("1" + std::string(19, ' ') + "TYPE" + std::string(16, ' ') + "1.0", "REC # / TYPE / VERS")},
        {"antenna", [](CRnxWriterObs& w) { return w.SetAntenna("12", "ANT"); }, eRNX_S_OK, eLABEL_ANT_NR_TYPE,
         HeaderLine("12" + std::string(18, ' ') + "ANT", "ANT # / TYPE")},
        {"position", [oPosition](CRnxWriterObs& w) { return w.SetApproxPosition(oPosition); }, eRNX_S_OK,
         eLABEL_APPROX_POSITION_XYZ, HeaderLine("  4027893.7734   307045.6046 -4919474.9124", "APPROX POSITION XYZ")},
        {"delta H/E/N", [oHen](CRnxWriterObs& w) { return w.SetAntennaDelta(oHen); }, eRNX_S_OK,
         eLABEL_ANTENNA_DELTA_HEN, HeaderLine("        3.0000        2.0000        1.0000", "ANTENNA: DELTA H/E/N")},
        {"delta X/Y/Z", [oXyz](CRnxWriterObs& w) { return w.SetAntennaDelta(oXyz); }, eRNX_S_OK,
         eLABEL_ANTENNA_DELTA_XYZ, HeaderLine("        1.0000        2.0000        3.0000", "ANTENNA: DELTA X/Y/Z")},
        {"zero direction azimuth", [](CRnxWriterObs& w) { return w.SetAntennaZeroDirAzimuth(12.5); }, eRNX_S_OK,
         eLABEL_ANTENNA_ZERODIR_AZI, HeaderLine("       12.5000", "ANTENNA: ZERODIR AZI")},
        {"signal strength unit", [](CRnxWriterObs& w) { return w.SetSignalStrengthUnit(1, "x"); }, eRNX_S_OK,
         eLABEL_SIGNAL_STRENGTH_UNIT, HeaderLine("DBHZ", "SIGNAL STRENGTH UNIT")},
        {"signal strength unit own text", [](CRnxWriterObs& w) { return w.SetSignalStrengthUnit(2, " DB "); },
         eRNX_S_OK, eLABEL_SIGNAL_STRENGTH_UNIT, HeaderLine("DB", "SIGNAL STRENGTH UNIT")},
        {"signal strength unit outside the table",
         [](CRnxWriterObs& w) { return w.SetSignalStrengthUnit(3, "DB"); }, eRNX_W_HEADER_DATA_UNKNOWN,
         eLABEL_SIGNAL_STRENGTH_UNIT, ""},
        {"interval", [](CRnxWriterObs& w) { return w.SetInterval(30.0, 0.0); }, eRNX_S_OK, eLABEL_INTERVAL,
         HeaderLine("    30.000", "INTERVAL")},
        {"interval not above 0 is stored all the same", [](CRnxWriterObs& w) { return w.SetInterval(0.0, 0.0); },
         eRNX_W_HEADER_DATA_UNKNOWN, eLABEL_INTERVAL, HeaderLine("     0.000", "INTERVAL")},
        {"tolerance above the interval", [](CRnxWriterObs& w) { return w.SetInterval(1.0, 2.0); },
         eRNX_W_HEADER_DATA_UNKNOWN, eLABEL_INTERVAL, HeaderLine("     1.000", "INTERVAL")},
        {"clock offsets applied", [](CRnxWriterObs& w) { return w.SetRcvClockOffsApplied(true); }, eRNX_S_OK,
         eLABEL_RCV_CLOCK_OFFS_APPL, HeaderLine("     1", "RCV CLOCK OFFS APPL")},
        {"clock offsets not applied on a fresh writer",
         [](CRnxWriterObs& w) { return w.SetRcvClockOffsApplied(false); }, eRNX_S_OK, eLABEL_RCV_CLOCK_OFFS_APPL, ""},
        {"DCBS applied", [oDcbs](CRnxWriterObs& w) { return w.SetDcbsApplied(oDcbs); }, eRNX_S_OK,
         eLABEL_SYS_DCBS_APPLIED,
         HeaderLine("G CC2NONCC          http://example.org", "SYS / DCBS APPLIED")},
        {"DCBS system outside the table", [oBadSystem](CRnxWriterObs& w) { return w.SetDcbsApplied(oBadSystem); },
         eRNX_W_HEADER_DATA_UNKNOWN, eLABEL_SYS_DCBS_APPLIED, ""},
        {"PCVS system outside the table", [oBadSystem](CRnxWriterObs& w) { return w.SetPcvsApplied(oBadSystem); },
         eRNX_W_HEADER_DATA_UNKNOWN, eLABEL_SYS_PCVS_APPLIED, ""},
        {"phase centre system outside the table",
         [oBadCenter](CRnxWriterObs& w) { return w.SetAntennaPhaseCenter(oBadCenter); }, eRNX_W_HEADER_DATA_UNKNOWN,
         eLABEL_ANTENNA_PHASECENTER, ""},
        {"GLONASS biases", [oBiases](CRnxWriterObs& w) { return w.SetGlonassCodPhsBis(oBiases); }, eRNX_S_OK,
         eLABEL_GLONASS_COD_PHS_BIS, HeaderLine(" C1C  -10.500", "GLONASS COD/PHS/BIS")},
        {"leap seconds value", [](CRnxWriterObs& w) { return w.SetLeapSecondsValue(18); }, eRNX_S_OK,
         eLABEL_LEAP_SECONDS, HeaderLine("    18", "LEAP SECONDS")},
        {"leap seconds refused", [](CRnxWriterObs& w) { return w.SetLeapSecondsValue(0); }, eRNX_W_DATA_INVALID,
         eLABEL_LEAP_SECONDS, ""},
    };
    for (const LineCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        WriterFixture oFixture(eRNX_VERSION_304);
        EXPECT_EQ(roCase.fSet(*oFixture.pWriter), roCase.eResult);
        // Label and text must agree: either both are there or neither is. The case "clock offsets
        // not applied" has neither although its call succeeds.
        EXPECT_EQ(oFixture.Present(roCase.eLabel), !roCase.sLine.empty());
        EXPECT_EQ(oFixture.Stored(roCase.eLabel), roCase.sLine);
    }
}

// The label is unknown to 3.01, so the call fails on the version before the content of the record
// matters. HeaderLines has the accepted call in 3.04.
TEST(WriterObsSetters, GlonassBiasesNeed302)
{
    WriterFixture oFixture(eRNX_VERSION_301);
    RNX_GLOCODPHSBIS oBiases;
    EXPECT_EQ(oFixture.pWriter->SetGlonassCodPhsBis(oBiases), eRNX_E_NOT_SUPPORTED_BY_VERSION);
    EXPECT_FALSE(oFixture.Present(eLABEL_GLONASS_COD_PHS_BIS));
}

// The station id is taken from the first four characters of the trimmed marker name, and just
// while it is still empty. ABCDEFG gives ABCD, and a later marker name doesn't change it. A name
// shorter than four characters is used whole, without padding.
TEST(WriterObsSetters, MarkerNameGivesTheStationIdOnce)
{
    WriterFixture oFixture;
    oFixture.pWriter->SetMarkerName("  ABCDEFG ");
    EXPECT_EQ(oFixture.pWriter->oHeader.sMarkerName, "ABCDEFG");
    EXPECT_EQ(oFixture.pWriter->sStationId, "ABCD");
    oFixture.pWriter->SetMarkerName("WXYZ1234");
    EXPECT_EQ(oFixture.pWriter->sStationId, "ABCD");

    WriterFixture oShort;
    oShort.pWriter->SetMarkerName("AB");
    EXPECT_EQ(oShort.pWriter->sStationId, "AB");
}

// The setter warns about type 14 and stores no line, but the number is kept all the same. It
// counts as a type other than the initial one, so the position may now be suppressed without a
// message; with the initial marker type that is refused with code 5.
TEST(WriterObsSetters, MarkerTypeOutsideTheTableStillDecidesThePosition)
{
    WriterFixture oFixture;
    EXPECT_EQ(oFixture.pWriter->SetMarkerType(14, ""), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oFixture.pWriter->uMarkerType, 14u);
    oFixture.pWriter->SetSuppressedLabels(uint64_t(1) << eLABEL_APPROX_POSITION_XYZ);
    EXPECT_TRUE(oFixture.oListener.vMessages.empty());
    EXPECT_EQ(oFixture.pWriter->uSuppressedLabels, uint64_t(1) << eLABEL_APPROX_POSITION_XYZ);
}

// The two kinds of antenna delta are stored under separate labels, and giving the second doesn't
// withdraw the first.
TEST(WriterObsSetters, BothAntennaDeltaLabelsCanBePresent)
{
    WriterFixture oFixture;
    RNX_ANTENNADELTA oDelta;
    oDelta.uKind = eRNX_COORD_HEN;
    oFixture.pWriter->SetAntennaDelta(oDelta);
    oDelta.uKind = eRNX_COORD_DELTA_XYZ;
    oFixture.pWriter->SetAntennaDelta(oDelta);
    EXPECT_TRUE(oFixture.Present(eLABEL_ANTENNA_DELTA_HEN));
    EXPECT_TRUE(oFixture.Present(eLABEL_ANTENNA_DELTA_XYZ));
}

// Entries are found by their system. GPS with A, GLONASS and then GPS with B leave two entries:
// the second GPS call changes the program in position 0 and adds nothing at the end.
TEST(WriterObsSetters, CorrectionsAppliedKeepOneEntryPerSystem)
{
    WriterFixture oFixture;
    RNX_CORRAPPLIED oEntry;
    oEntry.uSystem = eRNX_SYS_GPS;
    oEntry.sProgram = "A";
    oFixture.pWriter->SetPcvsApplied(oEntry);
    oEntry.uSystem = eRNX_SYS_GLONASS;
    oFixture.pWriter->SetPcvsApplied(oEntry);
    oEntry.uSystem = eRNX_SYS_GPS;
    oEntry.sProgram = "B";
    oFixture.pWriter->SetPcvsApplied(oEntry);
    const std::vector<RNX_CORRAPPLIED>& rvList = oFixture.pWriter->oHeader.vPcvsApplied;
    ASSERT_EQ(rvList.size(), 2u);
    EXPECT_EQ(rvList[0].uSystem, uint32_t(eRNX_SYS_GPS));
    EXPECT_EQ(rvList[0].sProgram, "B");
    EXPECT_EQ(rvList[1].uSystem, uint32_t(eRNX_SYS_GLONASS));
}

// Slot numbers start at 1 and the table at 0, so slot 1 goes to element 0 and slot 24 to element
// 23. Slot 25 would fall outside and is passed over without affecting the result.
TEST(WriterObsSetters, GlonassSlotsGoToTheFacadeTable)
{
    WriterFixture oFixture;
    std::vector<RNX_GLOSLOTFRQ> vSlots(3);
    vSlots[0].uSlot = 1;
    vSlots[0].iFrequencyNumber = -4;
    vSlots[1].uSlot = 24;
    vSlots[1].iFrequencyNumber = 2;
    vSlots[2].uSlot = 25;   // ignored
    vSlots[2].iFrequencyNumber = 5;
    EXPECT_EQ(oFixture.pWriter->SetGlonassSlotFrq(vSlots), eRNX_S_OK);
    EXPECT_EQ(oFixture.oOwnFrequencies.aiGloFrequencyNumbers[0], -4);
    EXPECT_EQ(oFixture.oOwnFrequencies.aiGloFrequencyNumbers[23], 2);
    EXPECT_EQ(oFixture.oOwnFrequencies.uFilled, 1u);
    // The fixture gives no host manager, so the table that was filled is also the one the writer
    // looks up.
    EXPECT_EQ(oFixture.pWriter->pFreqManager, &oFixture.oOwnFrequencies);
    EXPECT_TRUE(oFixture.Present(eLABEL_GLONASS_SLOT_FRQ_NR));
}

// Bit n of the mask stands for system n. Bits 0 and 9 belong to no system that can be excluded and
// are dropped in silence. Each remaining bit becomes one key with satellite 0 and an empty code,
// which covers the system as a whole.
TEST(WriterObsSetters, ExclusionsOfSystems)
{
    WriterFixture oFixture;
    oFixture.pWriter->ExcludeSystems((1u << eRNX_SYS_GLONASS) | (1u << eRNX_SYS_SBAS) | 1u | (1u << 9));
    std::set<RNX_OBSKEY> setExpected = {MakeKey(eRNX_SYS_GLONASS, 0, RNX_OBSCODE()), MakeKey(eRNX_SYS_SBAS, 0, RNX_OBSCODE())};
    EXPECT_EQ(oFixture.pWriter->setExclusions, setExpected);
    EXPECT_TRUE(oFixture.pWriter->bExclusionsChanged);
}

// OpenFile trims the name first. If nothing is left, it closes the current file, opens no other
// and still returns eRNX_S_OK.
TEST(WriterObsSetters, OpenFileWithBlanksOnlyOpensNothing)
{
    const std::string sDir = ScratchDir("writerobs-setters");
    WriterFixture oFixture(eRNX_VERSION_304, 100);
    oFixture.pWriter->SetOutputDirectory(sDir);
    EXPECT_EQ(oFixture.pWriter->OpenFile("  one.rnx "), eRNX_S_OK);
    // An ASSERT, because the later checks for null would prove nothing if no file had been opened
    // before.
    ASSERT_NE(oFixture.pWriter->pOutputFile, nullptr);
    EXPECT_EQ(oFixture.pWriter->uOutputBufferSize, 4096u);   // raised when the file was opened
    EXPECT_EQ(oFixture.pWriter->sCurrentFileName, "one.rnx");
    EXPECT_EQ(oFixture.pWriter->OpenFile("   "), eRNX_S_OK);
    EXPECT_EQ(oFixture.pWriter->pOutputFile, nullptr);
    // The line writer works on the output file, so it has to go together with it.
    EXPECT_EQ(oFixture.pWriter->pLineWriter, nullptr);
}

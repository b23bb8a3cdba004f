// Observation writer: settings and header setters, seen as a host sees them: what the calls return
// and report, and the header lines that reach the file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "RnxTables.h"
#include "fixed_frequency.h"
#include "writer_fault_support.h"

using namespace writerfault;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char* const kFile = "TEST0360.20O";

std::string Dir()
{
    return FreshDir("writerobs-setters");
}

RNX_SYSOBSTYPES Types(uint32_t uSystem, const std::vector<const char*>& rvCodes)
{
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = uSystem;
    for (const char* pCode : rvCodes)
        oTypes.vCodes.push_back(Code(pCode));
    return oTypes;
}

// An epoch of GPS satellites 1 and 2 with the given codes, each value 1000 m or cycles plus the
// satellite number; the source header had phase shifts and corrected the values (bit 8 only).
RNX_OBSEPOCH SmallEpoch(const std::vector<const char*>& rvCodes, const RNX_DATETIME& roTime = Gps(2020, 2, 5, 1, 0, 0.0))
{
    RNX_OBSEPOCH oEpoch;
    oEpoch.oEpoch = roTime;
    oEpoch.uFlag = eRNX_EPOCHFLAG_OK;
    oEpoch.uBits = eRNX_EPOCH_PHASE_SHIFTS;
    for (uint8_t uSatellite = 1; uSatellite <= 2; ++uSatellite) {
        RNX_SATOBS oSatellite;
        oSatellite.uSystem = eRNX_SYS_GPS;
        oSatellite.uSatellite = uSatellite;
        for (const char* pCode : rvCodes) {
            RNX_OBSVALUE oValue;
            oValue.oCode = Code(pCode);
            oValue.dValue = 1000.0 + uSatellite;
            oSatellite.vValues.push_back(oValue);
        }
        oEpoch.vSatellites.push_back(oSatellite);
    }
    return oEpoch;
}

// Writes one epoch of the GPS types of SetStation, releases the writer and gives the file's lines.
std::vector<std::string> Written(HostObsWriter& roHost, RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C", "L1C"}))
{
    EXPECT_EQ(roHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    roHost.Release();
    return roHost.FileLines(kFile);
}

std::vector<std::string> Header(const std::vector<std::string>& rvLines)
{
    const size_t uEnd = EndOfHeader(rvLines);
    return std::vector<std::string>(rvLines.begin(), rvLines.begin() + static_cast<std::ptrdiff_t>(uEnd));
}

// The data lines of the first epoch record.
std::vector<std::string> FirstRecord(const std::vector<std::string>& rvLines)
{
    const size_t uEnd = EndOfHeader(rvLines);
    std::vector<std::string> vRecord;
    for (size_t u = uEnd + 2; u < rvLines.size() && !rvLines[u].empty() && rvLines[u][0] != '>'; ++u)
        vRecord.push_back(rvLines[u]);
    return vRecord;
}

std::vector<std::string> LinesOf(std::initializer_list<std::pair<std::string, std::string>> vDataAndLabels)
{
    std::vector<std::string> vLines;
    for (const auto& roPair : vDataAndLabels)
        vLines.push_back(Line(roPair.first, roPair.second));
    return vLines;
}

} // namespace

// ---------------------------------------------------------------------------------------------

TEST(WriterObsSetters, ConstructionTakesTheFacadeSettings)
{
    // The facade's version, listener and frequency manager: the header says 3.03, the receiver
    // clock offsets are applied (the frequencies come from the host's manager), and what the header
    // lacks is reported to the facade's listener.
    CFixedFrequency oFrequencies;
    HostObsWriter oHost(Dir(), eRNX_VERSION_303);
    oHost.pInput->Release();
    oHost.pInput = nullptr;
    oHost.pFacade->SetFreqManager(&oFrequencies);
    ASSERT_TRUE(oHost.pFacade->CreateInputObs(oHost.pInput, 100));
    oHost.pInput->SetOutputDirectory(oHost.sDir);
    EXPECT_EQ(oHost.pInput->Reserved48(), eRNX_E_NONIMPL);
    SetStation(oHost.pInput);
    ASSERT_EQ(oHost.pInput->SetRcvClockOffsApplied(true), eRNX_S_OK);
    const std::vector<std::string> vLines = Written(oHost);
    ASSERT_FALSE(vLines.empty());
    EXPECT_EQ(vLines[0], Line("     3.03           OBSERVATION DATA    G: GPS", "RINEX VERSION / TYPE"));
    EXPECT_EQ(WithLabel(vLines, "RCV CLOCK OFFS APPL"), LinesOf({{"     1", "RCV CLOCK OFFS APPL"}}));
    bool bMarkerTypeReported = false;
    for (const RNX_ERRORINFO& roInfo : oHost.oListener.vMessages)
        bMarkerTypeReported |= roInfo.uLabel == eLABEL_MARKER_TYPE && roInfo.uCode == eRNX_W_HEADER_DATA_MISSING;
    EXPECT_TRUE(bMarkerTypeReported);
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
}

// One text given to AddComment and the lines that must come out of it. vLines must not be empty,
// because the test reads its last element.
struct CommentCase {
    const char* pName;
    std::string sText;
    std::vector<std::string> vLines;
};

TEST(WriterObsSetters, CommentsAreCutAtLineBreaksAndSixtyColumns)
{
    const std::string s60(60, 'a');
    const std::string s70(70, 'b');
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
        HostObsWriter oHost(Dir());
        SetStation(oHost.pInput);
        EXPECT_EQ(oHost.pInput->AddComment(roCase.sText), eRNX_S_OK);
        std::vector<std::string> vExpected;
        for (const std::string& rsLine : roCase.vLines)
            vExpected.push_back(Line(rsLine, "COMMENT"));
        EXPECT_EQ(WithLabel(Header(Written(oHost)), "COMMENT"), vExpected);
    }
}

TEST(WriterObsSetters, CommentsAreIgnoredInOutputModeNoComments)
{
    HostObsWriter oHost(Dir());
    oHost.pInput->SetOutputMode(eRNX_OM_NO_COMMENTS);
    SetStation(oHost.pInput);
    EXPECT_EQ(oHost.pInput->AddComment("SOMETHING"), eRNX_S_OK);
    EXPECT_TRUE(WithLabel(Header(Written(oHost)), "COMMENT").empty());
}

struct SystemCase {
    eRNX_RINEXVERSION eVersion;
    uint32_t uSystem;
    eRNX_ERROR eResult;
};

TEST(WriterObsSetters, ObservationTypesPerVersion)
{
    const std::vector<SystemCase> vCases = {
        {eRNX_VERSION_301, eRNX_SYS_GLONASS, eRNX_S_OK},     {eRNX_VERSION_301, eRNX_SYS_GALILEO, eRNX_S_OK},
        {eRNX_VERSION_301, eRNX_SYS_SBAS, eRNX_S_OK},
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
        SCOPED_TRACE(testing::Message() << "version " << roCase.eVersion << " system " << roCase.uSystem);
        HostObsWriter oHost(Dir(), roCase.eVersion);
        SetStation(oHost.pInput);   // GPS, taken at every version
        EXPECT_EQ(oHost.pInput->SetSysObsTypes(Types(roCase.uSystem, {"C1C", "L1C"})), roCase.eResult);
        std::vector<std::string> vExpected = LinesOf({{"G    2 C1C L1C", "SYS / # / OBS TYPES"}});
        if (roCase.eResult == eRNX_S_OK)
            vExpected.push_back(Line(std::string(1, RnxSystemLetters[roCase.uSystem][0]) + "    2 C1C L1C",
                                     "SYS / # / OBS TYPES"));
        EXPECT_EQ(WithLabel(Written(oHost), "SYS / # / OBS TYPES"), vExpected);
    }
}

TEST(WriterObsSetters, ObservationTypesOverTheLimitAreReportedAndKept)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GLONASS;
    std::string sCodes;
    for (int i = 0; i < 15; ++i) {
        const std::string sCode{"CLDS"[i % 4], static_cast<char>('1' + i / 4), 'C'};
        oTypes.vCodes.push_back(Code(sCode.c_str()));
        sCodes += " " + sCode;
    }
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_S_OK);
    ASSERT_EQ(oHost.oListener.vMessages.size(), 1u);
    EXPECT_EQ(oHost.oListener.vMessages[0].uCode, uint32_t(eRNX_W_HEADER_DATA_UNKNOWN));
    EXPECT_EQ(oHost.oListener.vMessages[0].uLabel, uint32_t(eLABEL_SYS_NR_OBS_TYPES));
    const std::vector<std::string> vLines = Written(oHost);
    EXPECT_EQ(WithLabel(vLines, "SYS / # / OBS TYPES"),
              LinesOf({{"G    2 C1C L1C", "SYS / # / OBS TYPES"},
                     {"R   15" + sCodes.substr(0, 52), "SYS / # / OBS TYPES"},
                     {"      " + sCodes.substr(52), "SYS / # / OBS TYPES"}}));
}

TEST(WriterObsSetters, ObservationTypesKeepTheSystemOrder)
{
    for (const bool bRemoveGalileo : {false, true}) {
        SCOPED_TRACE(bRemoveGalileo);
        HostObsWriter oHost(Dir());
        SetStation(oHost.pInput);   // GPS first
        oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GALILEO, {"C1X"}));
        oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GLONASS, {"C1C"}));
        oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GALILEO, {"C5X", "L5X"}));   // replaced in place
        if (bRemoveGalileo)
            oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GALILEO, {}));
        std::vector<std::string> vExpected = LinesOf({{"G    2 C1C L1C", "SYS / # / OBS TYPES"}});
        if (!bRemoveGalileo)
            vExpected.push_back(Line("E    2 C5X L5X", "SYS / # / OBS TYPES"));
        vExpected.push_back(Line("R    1 C1C", "SYS / # / OBS TYPES"));
        EXPECT_EQ(WithLabel(Written(oHost), "SYS / # / OBS TYPES"), vExpected);
    }
}

TEST(WriterObsSetters, ObservationTypesSortedOnlyWithTheOption)
{
    for (const bool bSorted : {false, true}) {
        SCOPED_TRACE(bSorted);
        HostObsWriter oHost(Dir());
        oHost.pInput->SetOptions(bSorted ? uint32_t(eRNX_WO_SORT_OBSTYPES) : 0u);
        SetStation(oHost.pInput);
        oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GPS, {"L1C", "C1C", "L2W", "C1W"}));
        const std::string sData = bSorted ? "G    4 C1C L1C C1W L2W" : "G    4 L1C C1C L2W C1W";
        EXPECT_EQ(WithLabel(Written(oHost, SmallEpoch({"C1C"})), "SYS / # / OBS TYPES"),
                  LinesOf({{sData, "SYS / # / OBS TYPES"}}));
    }
}

TEST(WriterObsSetters, ObservationCodesOutsideTheTablesAreRefused)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_SYSOBSTYPES oTypes = Types(eRNX_SYS_GPS, {"C1C"});
    oTypes.vCodes[0].uType = 7;
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    oTypes.vCodes[0] = Code("C1C");
    oTypes.vCodes[0].uAttribute = 17;
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    // The types given before stay.
    EXPECT_EQ(WithLabel(Written(oHost), "SYS / # / OBS TYPES"), LinesOf({{"G    2 C1C L1C", "SYS / # / OBS TYPES"}}));
}

struct SuppressCase {
    const char* pName;
    eRNX_RINEXVERSION eVersion;
    // The value 0 means that SetMarkerType is not called at all, so the writer keeps its initial
    // marker type.
    uint32_t uMarkerType;
    std::vector<uint32_t> vBits;
    std::vector<uint32_t> vSuppressed;
    std::vector<std::pair<uint32_t, uint32_t>> vReports;   // label, code
};

TEST(WriterObsSetters, SuppressionRefusesMandatoryAndRecommendedLabels)
{
    const std::vector<SuppressCase> vCases = {
        {"comment and position, marker 1", eRNX_VERSION_304, eRNX_MARKER_GEODETIC, {3, 12}, {3}, {{12, 5}}},
        {"comment and position, spaceborne", eRNX_VERSION_304, eRNX_MARKER_SPACEBORNE, {3, 12}, {3, 12}, {}},
        {"mandatory", eRNX_VERSION_304, eRNX_MARKER_GEODETIC, {1, 4, 7, 20}, {}, {{1, 5}, {4, 5}, {7, 5}, {20, 5}}},
        {"recommended",
         eRNX_VERSION_304,
         eRNX_MARKER_GEODETIC,
         {2, 8, 9, 10, 11, 13, 23, 31, 32},
         {},
         {{2, 102}, {8, 102}, {9, 102}, {10, 102}, {11, 102}, {13, 102}, {23, 102}, {31, 102}, {32, 102}}},
        {"phase shifts 3.02", eRNX_VERSION_302, eRNX_MARKER_GEODETIC, {29, 30}, {29}, {{30, 102}}},
        {"optional", eRNX_VERSION_304, eRNX_MARKER_GEODETIC, {5, 14, 22, 24, 33, 34}, {5, 14, 22, 24, 33, 34}, {}},
    };
    for (const SuppressCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        HostObsWriter oHost(Dir(), roCase.eVersion);
        IRnxWriterInputObs* pInput = oHost.pInput;
        SetStation(pInput);
        // Every label of the cases is given.
        pInput->SetMarkerType(roCase.uMarkerType, "");
        pInput->AddComment("A COMMENT");
        pInput->SetMarkerNumber("NUMBER");
        pInput->SetObserverAgency("OBSERVER", "AGENCY");
        RNX_ANTENNADELTA oXyz;
        oXyz.uKind = eRNX_COORD_DELTA_XYZ;
        pInput->SetAntennaDelta(oXyz);
        std::vector<RNX_GLOSLOTFRQ> vSlots(1);
        vSlots[0].uSlot = 1;
        vSlots[0].iFrequencyNumber = 1;
        pInput->SetGlonassSlotFrq(vSlots);
        RNX_GLOCODPHSBIS oBiases;
        oBiases.dC1C = 1.0;
        pInput->SetGlonassCodPhsBis(oBiases);
        pInput->SetInterval(30.0, 0.0);

        uint64_t uMask = 0;
        for (uint32_t uBit : roCase.vBits)
            uMask |= uint64_t(1) << uBit;
        pInput->SetSuppressedLabels(uMask);
        ASSERT_EQ(oHost.oListener.vMessages.size(), roCase.vReports.size());
        for (size_t u = 0; u < roCase.vReports.size(); ++u) {
            EXPECT_EQ(oHost.oListener.vMessages[u].uLabel, roCase.vReports[u].first);
            EXPECT_EQ(oHost.oListener.vMessages[u].uCode, roCase.vReports[u].second);
        }
        const std::vector<std::string> vLines = Written(oHost);
        for (const uint32_t uBit : roCase.vBits) {
            const bool bSuppressed = std::find(roCase.vSuppressed.begin(), roCase.vSuppressed.end(), uBit) !=
                                     roCase.vSuppressed.end();
            // The satellite statistics come at the end of the file; the rest in the header.
            const bool bAtTheEnd =
                uBit == eLABEL_END_OF_HEADER || uBit == eLABEL_NR_OF_SATELLITES || uBit == eLABEL_PRN_NR_OF_OBS;
            EXPECT_EQ(WithLabel(bAtTheEnd ? vLines : Header(vLines), RnxLabelTexts[uBit]).empty(), bSuppressed)
                << RnxLabelTexts[uBit];
        }
    }
}

TEST(WriterObsSetters, SuppressionWhileTheMarkerTypeIsOutsideTheTable)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    // A type outside the table gives no line, so a reader asks for the position: it stays.
    EXPECT_EQ(oHost.pInput->SetMarkerType(14, ""), eRNX_W_HEADER_DATA_UNKNOWN);
    oHost.pInput->SetSuppressedLabels(uint64_t(1) << eLABEL_APPROX_POSITION_XYZ);
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    const std::vector<std::string> vLines = Written(oHost);
    EXPECT_TRUE(WithLabel(vLines, "MARKER TYPE").empty());
    EXPECT_EQ(WithLabel(vLines, "APPROX POSITION XYZ").size(), 1u);
}

struct ShiftCase {
    eRNX_RINEXVERSION eVersion;
    std::vector<RNX_SYSOBSTYPES> vTypes;
    std::vector<std::string> vLines;   // data of the phase-shift lines
};

TEST(WriterObsSetters, PhaseShiftsOfAHeaderWithoutHostShifts)
{
    // Below 3.04 every default row of the version, whatever the declared types; for 3.04 exactly
    // the declared phase codes, with the default correction or blank.
    const std::vector<ShiftCase> vCases = {
        {eRNX_VERSION_301, {}, {"G L2S -0.25000", "G L2X -0.25000", "R L2C -0.25000", "E L8Q -0.25000"}},
        {eRNX_VERSION_302, {}, {"G L2S -0.25000", "G L2X -0.25000", "R L2P  0.25000", "E L8Q -0.25000"}},
        {eRNX_VERSION_303,
         {},
         {"G L2S -0.25000", "G L2X -0.25000", "R L2P  0.25000", "R L3Q  0.25000", "E L6C -0.50000",
          "E L8Q -0.25000"}},
        {eRNX_VERSION_304,
         {Types(eRNX_SYS_GPS, {"C1C", "L1C", "C2W", "L2W"})},
         {"G L1C", "G L2W"}},
        {eRNX_VERSION_304,
         {Types(eRNX_SYS_GPS, {"C1C", "L1C", "L1L", "L2S", "L2X", "L5Q"}),
          Types(eRNX_SYS_GLONASS, {"L2P", "L3Q"}),
          Types(eRNX_SYS_GALILEO, {"L1C", "L5Q", "L6C", "L7Q", "L8Q"}),
          Types(eRNX_SYS_BEIDOU, {"L1P", "L5P"}),
          Types(eRNX_SYS_QZSS, {"L1L", "L5Q"})},
         {"G L1C", "G L1L  0.25000", "G L2S -0.25000", "G L2X -0.25000", "G L5Q -0.25000", "R L2P  0.25000",
          "R L3Q  0.25000", "E L1C  0.50000", "E L5Q -0.25000", "E L6C -0.50000", "E L7Q -0.25000",
          "E L8Q -0.25000", "C L1P  0.25000", "C L5P  0.25000", "J L1L  0.25000", "J L5Q -0.25000"}},
    };
    for (const ShiftCase& roCase : vCases) {
        SCOPED_TRACE(roCase.eVersion);
        HostObsWriter oHost(Dir(), roCase.eVersion);
        SetStation(oHost.pInput);
        for (const RNX_SYSOBSTYPES& roTypes : roCase.vTypes)
            ASSERT_EQ(oHost.pInput->SetSysObsTypes(roTypes), eRNX_S_OK);
        const char* pLabel = roCase.eVersion < eRNX_VERSION_302 ? "SYS / PHASE SHIFTS" : "SYS / PHASE SHIFT";
        std::vector<std::string> vExpected;
        for (const std::string& rsData : roCase.vLines)
            vExpected.push_back(Line(rsData, pLabel));
        const std::vector<std::string> vLines = Written(oHost, SmallEpoch({"C1C"}));
        EXPECT_EQ(WithLabel(vLines, pLabel), vExpected);
        EXPECT_TRUE(WithLabel(vLines, roCase.eVersion < eRNX_VERSION_302 ? "SYS / PHASE SHIFT" : "SYS / PHASE SHIFTS")
                        .empty());
        // Only the GLONASS items that a file with GLONASS types should have are missing.
        const ReadBack oRead(oHost.Path(kFile));
        for (const LineReport& roMessage : oRead.oListener.LineReports())
            EXPECT_TRUE(roMessage.uCode == eRNX_W_HEADER_DATA_MISSING &&
                        (roMessage.uLabel == eLABEL_GLONASS_SLOT_FRQ_NR || roMessage.uLabel == eLABEL_GLONASS_COD_PHS_BIS))
                << roMessage;
    }
}

TEST(WriterObsSetters, ValuesCorrectedByTheReaderAreWrittenUncorrected)
{
    // The reader corrected the values (bit 8 without bit 16); the file holds them uncorrected.
    HostObsWriter oHost(Dir(), eRNX_VERSION_304);
    SetStation(oHost.pInput);
    oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GPS, {"C1C", "L1C", "C2X", "L2X"}));
    const std::vector<std::string> vLines = Written(oHost, SmallEpoch({"L1C", "L2X"}));
    EXPECT_EQ(WithLabel(vLines, "SYS / PHASE SHIFT"),
              LinesOf({{"G L1C", "SYS / PHASE SHIFT"}, {"G L2X -0.25000", "SYS / PHASE SHIFT"}}));
    EXPECT_EQ(FirstRecord(vLines), (std::vector<std::string>{
                                       "G01" + std::string(16, ' ') + "      1001.00000" + std::string(16, ' ') +
                                           "      1000.75000",
                                       "G02" + std::string(16, ' ') + "      1002.00000" + std::string(16, ' ') +
                                           "      1001.75000"}));
    const ReadBack oRead(oHost.Path(kFile), eRNX_RO_APPLY_PHASE_SHIFTS);
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vEpochs[0].vSatellites.at(0).vValues.at(1).dValue, 1001.0);
}

TEST(WriterObsSetters, PhaseShiftsWithoutThePhaseBitAreZero)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_304);
    SetStation(oHost.pInput);
    RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C", "L1C"});
    oEpoch.uBits = 0;   // the source header had no phase shifts
    const std::vector<std::string> vLines = Written(oHost, oEpoch);
    std::vector<std::string> vExpected;
    for (const char* pLetter : {"G", "R", "E", "C", "J", "I"})
        vExpected.push_back(Line(pLetter, "SYS / PHASE SHIFT"));
    EXPECT_EQ(WithLabel(vLines, "SYS / PHASE SHIFT"), vExpected);
    // Nothing is taken out of the values.
    EXPECT_EQ(FirstRecord(vLines).at(0), "G01      1001.000        1001.00000");
}

TEST(WriterObsSetters, PhaseShiftSpreadAndRepeats)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_303);
    IRnxWriterInputObs* pInput = oHost.pInput;
    SetStation(pInput);
    pInput->SetSysObsTypes(Types(eRNX_SYS_GPS, {"C1C", "L1C", "L2X"}));
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = Code("L2X");
    EXPECT_EQ(pInput->SetPhaseShift(oShift, -0.25), eRNX_S_OK);   // spread over every GPS satellite
    oShift.oCode = Code("L5Q");
    EXPECT_EQ(pInput->SetPhaseShift(oShift, kNaN), eRNX_S_OK);
    oShift.oCode = Code("L1C");
    oShift.vSatellites = {2, 4, 2};
    EXPECT_EQ(pInput->SetPhaseShift(oShift, 0.5), eRNX_W_DATA_INVALID);   // a repeat: nothing is kept
    oShift.vSatellites = {2, 4};
    EXPECT_EQ(pInput->SetPhaseShift(oShift, 0.5), eRNX_S_OK);
    oShift.uSystem = eRNX_SYS_MIXED;
    oShift.vSatellites.clear();
    EXPECT_EQ(pInput->SetPhaseShift(oShift, 0.5), eRNX_W_HEADER_DATA_UNKNOWN);
    const std::vector<std::string> vLines = Written(oHost, SmallEpoch({"L1C", "L2X"}));
    EXPECT_EQ(WithLabel(vLines, "SYS / PHASE SHIFT"),
              LinesOf({{"G L1C  0.50000   2 G02 G04", "SYS / PHASE SHIFT"},
                     {"G L2X -0.25000", "SYS / PHASE SHIFT"},
                     {"G L5Q", "SYS / PHASE SHIFT"}}));
    // Each satellite's values follow its own shifts.
    EXPECT_EQ(FirstRecord(vLines), (std::vector<std::string>{
                                       "G01" + std::string(16, ' ') + "      1001.00000      1000.75000",
                                       "G02" + std::string(16, ' ') + "      1002.50000      1001.75000"}));
}

TEST(WriterObsSetters, ScaleFactors)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_304);
    IRnxWriterInputObs* pInput = oHost.pInput;
    SetStation(pInput);
    RNX_SCALEFACTOR oFactor;
    oFactor.uSystem = eRNX_SYS_GPS;
    EXPECT_EQ(pInput->SetScaleFactor(oFactor, 50), eRNX_W_HEADER_DATA_UNKNOWN);
    oFactor.uSystem = eRNX_SYS_MIXED;
    EXPECT_EQ(pInput->SetScaleFactor(oFactor, 10), eRNX_W_HEADER_DATA_UNKNOWN);

    oFactor.uSystem = eRNX_SYS_GPS;
    oFactor.vCodes = {RNX_OBSCODE()};
    oFactor.vCodes[0].uType = eRNX_OBSTYPE_C;
    EXPECT_EQ(pInput->SetScaleFactor(oFactor, 10), eRNX_S_OK);
    EXPECT_EQ(pInput->SetScaleFactor(oFactor, 10), eRNX_W_HEADER_DATA_UNKNOWN);   // the same key again

    RNX_SCALEFACTOR oAll;
    EXPECT_EQ(pInput->SetScaleFactor(oAll, 100), eRNX_S_OK);   // system 0: every system, every code
    // The most general key that exists wins.
    const std::vector<std::string> vLines = Written(oHost);
    EXPECT_EQ(WithLabel(vLines, "SYS / SCALE FACTOR"), LinesOf({{"G  100   2 C1C L1C", "SYS / SCALE FACTOR"}}));
    EXPECT_EQ(FirstRecord(vLines).at(0), "G01    100100.000      100100.00000");
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vEpochs[0].vSatellites.at(0).vValues.at(0).dValue, 1001.0);
}

TEST(WriterObsSetters, ScaleFactorsResolvedAgainstTheDeclaredTypes)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_304);
    IRnxWriterInputObs* pInput = oHost.pInput;
    SetStation(pInput);
    RNX_SCALEFACTOR oFactor;
    oFactor.uSystem = eRNX_SYS_GPS;
    oFactor.vCodes = {Code("L1C")};
    pInput->SetScaleFactor(oFactor, 10);
    RNX_SCALEFACTOR oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    pInput->SetScaleFactor(oGalileo, 1000);
    pInput->SetSysObsTypes(Types(eRNX_SYS_GALILEO, {"C1X", "L1X"}));
    const std::vector<std::string> vLines = Written(oHost);
    EXPECT_EQ(WithLabel(vLines, "SYS / SCALE FACTOR"),
              LinesOf({{"G   10   1 L1C", "SYS / SCALE FACTOR"}, {"E 1000", "SYS / SCALE FACTOR"}}));
    EXPECT_EQ(FirstRecord(vLines).at(0), "G01      1001.000       10010.00000");
}

struct LineCase {
    const char* pName;
    std::function<eRNX_ERROR(IRnxWriterInputObs&)> fSet;
    eRNX_ERROR eResult;
    const char* pLabel;
    std::string sLine;   // empty: no line of the label in the file
};

TEST(WriterObsSetters, HeaderLines)
{
    RNX_ANTENNADELTA oHen;
    oHen.uKind = eRNX_COORD_HEN;
    oHen.dC1 = 1.0;
    oHen.dC2 = 2.0;
    oHen.dC3 = 3.0;
    RNX_ANTENNADELTA oXyz = oHen;
    oXyz.uKind = eRNX_COORD_DELTA_XYZ;
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4027893.7734;
    oPosition.dC2 = 307045.6046;
    oPosition.dC3 = -4919474.9124;
    RNX_CORRAPPLIED oDcbs;
    oDcbs.uSystem = eRNX_SYS_GPS;
    oDcbs.sProgram = "  CC2NONCC  ";
    oDcbs.sSource = " http://example.org ";
    RNX_CORRAPPLIED oBadSystem = oDcbs;
    oBadSystem.uSystem = 9;
    RNX_ANTPHASECENTER oBadCenter;
    oBadCenter.uSystem = 9;
    RNX_GLOCODPHSBIS oBiases;
    oBiases.dC1C = -10.5;
    oBiases.dC1P = oBiases.dC2C = oBiases.dC2P = kNaN;

    using W = IRnxWriterInputObs;
    const std::vector<LineCase> vCases = {
        {"marker name", [](W& w) { return w.SetMarkerName("  ABCDEFG  "); }, eRNX_S_OK, "MARKER NAME",
         Line("ABCDEFG", "MARKER NAME")},
        {"marker number cut to 20", [](W& w) { return w.SetMarkerNumber(std::string(25, '7')); }, eRNX_S_OK,
         "MARKER NUMBER", Line(std::string(20, '7'), "MARKER NUMBER")},
        {"marker type text of the table", [](W& w) { return w.SetMarkerType(1, ""); }, eRNX_S_OK, "MARKER TYPE",
         Line("GEODETIC", "MARKER TYPE")},
        {"marker type own text", [](W& w) { return w.SetMarkerType(1, " geodetic "); }, eRNX_S_OK, "MARKER TYPE",
         Line("geodetic", "MARKER TYPE")},
        {"marker type own text naming no type", [](W& w) { return w.SetMarkerType(1, " MINE "); },
         eRNX_W_DATA_INVALID, "MARKER TYPE", ""},
        {"marker type own text naming another type", [](W& w) { return w.SetMarkerType(1, "AIRBORNE"); },
         eRNX_W_DATA_INVALID, "MARKER TYPE", ""},
        {"marker type outside the table", [](W& w) { return w.SetMarkerType(14, "X"); },
         eRNX_W_HEADER_DATA_UNKNOWN, "MARKER TYPE", ""},
        {"observer and agency", [](W& w) { return w.SetObserverAgency(" OBS ", " AGENCY "); }, eRNX_S_OK,
         "OBSERVER / AGENCY", Line(std::string("OBS") + std::string(17, ' ') + "AGENCY", "OBSERVER / AGENCY")},
        {"receiver", [](W& w) { return w.SetReceiver("1", "TYPE", "1.0"); }, eRNX_S_OK, "REC # / TYPE / VERS",
         Line("1" + std::string(19, ' ') + "TYPE" + std::string(16, ' ') + "1.0", "REC # / TYPE / VERS")},
        {"antenna", [](W& w) { return w.SetAntenna("12", "ANT"); }, eRNX_S_OK, "ANT # / TYPE",
         Line("12" + std::string(18, ' ') + "ANT", "ANT # / TYPE")},
        {"position", [oPosition](W& w) { return w.SetApproxPosition(oPosition); }, eRNX_S_OK, "APPROX POSITION XYZ",
         Line("  4027893.7734   307045.6046 -4919474.9124", "APPROX POSITION XYZ")},
        {"delta H/E/N", [oHen](W& w) { return w.SetAntennaDelta(oHen); }, eRNX_S_OK, "ANTENNA: DELTA H/E/N",
         Line("        3.0000        2.0000        1.0000", "ANTENNA: DELTA H/E/N")},
        {"delta X/Y/Z", [oXyz](W& w) { return w.SetAntennaDelta(oXyz); }, eRNX_S_OK, "ANTENNA: DELTA X/Y/Z",
         Line("        1.0000        2.0000        3.0000", "ANTENNA: DELTA X/Y/Z")},
        {"zero direction azimuth", [](W& w) { return w.SetAntennaZeroDirAzimuth(12.5); }, eRNX_S_OK,
         "ANTENNA: ZERODIR AZI", Line("       12.5000", "ANTENNA: ZERODIR AZI")},
        {"signal strength unit", [](W& w) { return w.SetSignalStrengthUnit(1, "x"); }, eRNX_S_OK,
         "SIGNAL STRENGTH UNIT", Line("DBHZ", "SIGNAL STRENGTH UNIT")},
        {"signal strength unit own text", [](W& w) { return w.SetSignalStrengthUnit(2, " DB "); }, eRNX_S_OK,
         "SIGNAL STRENGTH UNIT", Line("DB", "SIGNAL STRENGTH UNIT")},
        {"signal strength unit outside the table", [](W& w) { return w.SetSignalStrengthUnit(3, "DB"); },
         eRNX_W_HEADER_DATA_UNKNOWN, "SIGNAL STRENGTH UNIT", ""},
        {"interval", [](W& w) { return w.SetInterval(30.0, 0.0); }, eRNX_S_OK, "INTERVAL",
         Line("    30.000", "INTERVAL")},
        {"interval not above 0 is stored all the same", [](W& w) { return w.SetInterval(0.0, 0.0); },
         eRNX_W_HEADER_DATA_UNKNOWN, "INTERVAL", Line("     0.000", "INTERVAL")},
        {"tolerance above the interval", [](W& w) { return w.SetInterval(1.0, 2.0); }, eRNX_W_HEADER_DATA_UNKNOWN,
         "INTERVAL", Line("     1.000", "INTERVAL")},
        {"clock offsets not applied on a fresh writer", [](W& w) { return w.SetRcvClockOffsApplied(false); },
         eRNX_S_OK, "RCV CLOCK OFFS APPL", Line("     0", "RCV CLOCK OFFS APPL")},
        {"DCBS applied", [oDcbs](W& w) { return w.SetDcbsApplied(oDcbs); }, eRNX_S_OK, "SYS / DCBS APPLIED",
         Line("G CC2NONCC          http://example.org", "SYS / DCBS APPLIED")},
        {"DCBS system outside the table", [oBadSystem](W& w) { return w.SetDcbsApplied(oBadSystem); },
         eRNX_W_HEADER_DATA_UNKNOWN, "SYS / DCBS APPLIED", ""},
        {"PCVS system outside the table", [oBadSystem](W& w) { return w.SetPcvsApplied(oBadSystem); },
         eRNX_W_HEADER_DATA_UNKNOWN, "SYS / PCVS APPLIED", ""},
        {"phase centre system outside the table", [oBadCenter](W& w) { return w.SetAntennaPhaseCenter(oBadCenter); },
         eRNX_W_HEADER_DATA_UNKNOWN, "ANTENNA: PHASECENTER", ""},
        {"GLONASS biases", [oBiases](W& w) { return w.SetGlonassCodPhsBis(oBiases); }, eRNX_S_OK,
         "GLONASS COD/PHS/BIS", Line(" C1C  -10.500", "GLONASS COD/PHS/BIS")},
        {"leap seconds value", [](W& w) { return w.SetLeapSecondsValue(18); }, eRNX_S_OK, "LEAP SECONDS",
         Line("    18", "LEAP SECONDS")},
        {"leap seconds refused", [](W& w) { return w.SetLeapSecondsValue(0); }, eRNX_W_DATA_INVALID,
         "LEAP SECONDS", ""},
    };
    for (const LineCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        HostObsWriter oHost(Dir(), eRNX_VERSION_304);
        SetStation(oHost.pInput);
        EXPECT_EQ(roCase.fSet(*oHost.pInput), roCase.eResult);
        // Marker and station come from the writer's own first epoch.
        RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C", "L1C"});
        ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
        oHost.Release();
        std::vector<std::string> vNames;
        for (const auto& roEntry : std::filesystem::directory_iterator(oHost.sDir))
            vNames.push_back(roEntry.path().filename().string());
        ASSERT_EQ(vNames.size(), 1u);
        const std::vector<std::string> vLines = Header(oHost.FileLines(vNames[0]));
        const std::vector<std::string> vFound = WithLabel(vLines, roCase.pLabel);
        if (roCase.sLine.empty())
            EXPECT_TRUE(vFound.empty());
        else
            EXPECT_EQ(vFound, std::vector<std::string>{roCase.sLine});
        const ReadBack oRead(oHost.Path(vNames[0]));
        EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    }
}

TEST(WriterObsSetters, GlonassBiasesNeed302)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_301);
    SetStation(oHost.pInput);
    RNX_GLOCODPHSBIS oBiases;
    oBiases.dC1C = 1.0;
    EXPECT_EQ(oHost.pInput->SetGlonassCodPhsBis(oBiases), eRNX_E_NOT_SUPPORTED_BY_VERSION);
    EXPECT_TRUE(WithLabel(Written(oHost), "GLONASS COD/PHS/BIS").empty());
}

TEST(WriterObsSetters, MarkerNameGivesTheStationIdOnce)
{
    struct NameCase {
        std::vector<const char*> vNames;
        const char* pFile;
    };
    for (const NameCase& roCase : {NameCase{{"  ABCDEFG ", "WXYZ1234"}, "ABCD0360.20O"}, NameCase{{"AB"}, "  AB0360.20O"}}) {
        SCOPED_TRACE(roCase.pFile);
        HostObsWriter oHost(Dir());
        SetStation(oHost.pInput, roCase.vNames[0]);
        for (const char* pName : roCase.vNames)
            oHost.pInput->SetMarkerName(pName);
        RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C"});
        ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
        oHost.Release();
        std::vector<std::string> vNames;
        for (const auto& roEntry : std::filesystem::directory_iterator(oHost.sDir))
            vNames.push_back(roEntry.path().filename().string());
        EXPECT_EQ(vNames, std::vector<std::string>{roCase.pFile});
    }
}

TEST(WriterObsSetters, BothAntennaDeltaLabelsCanBePresent)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);   // H/E/N
    RNX_ANTENNADELTA oDelta;
    oDelta.uKind = eRNX_COORD_DELTA_XYZ;
    oHost.pInput->SetAntennaDelta(oDelta);
    const std::vector<std::string> vLines = Written(oHost);
    EXPECT_EQ(WithLabel(vLines, "ANTENNA: DELTA H/E/N").size(), 1u);
    EXPECT_EQ(WithLabel(vLines, "ANTENNA: DELTA X/Y/Z").size(), 1u);
}

TEST(WriterObsSetters, CorrectionsAppliedKeepOneEntryPerSystem)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    RNX_CORRAPPLIED oEntry;
    oEntry.uSystem = eRNX_SYS_GPS;
    oEntry.sProgram = "A";
    oHost.pInput->SetPcvsApplied(oEntry);
    oEntry.uSystem = eRNX_SYS_GLONASS;
    oHost.pInput->SetPcvsApplied(oEntry);
    oEntry.uSystem = eRNX_SYS_GPS;
    oEntry.sProgram = "B";
    oHost.pInput->SetPcvsApplied(oEntry);
    EXPECT_EQ(WithLabel(Written(oHost), "SYS / PCVS APPLIED"),
              LinesOf({{"G B", "SYS / PCVS APPLIED"}, {"R A", "SYS / PCVS APPLIED"}}));
}

TEST(WriterObsSetters, GlonassSlotsGiveTheWriterItsFrequencies)
{
    // Without a frequency manager of the host the receiver clock offsets cannot be applied to the
    // values (the header says 0, and the host hears why); the slots make the writer's own table the
    // one in use.
    for (const bool bSlots : {false, true}) {
        SCOPED_TRACE(bSlots);
        HostObsWriter oHost(Dir());
        SetStation(oHost.pInput);
        oHost.pInput->SetOptions(eRNX_WO_RCV_CLOCK_OFFS_APPL);
        if (bSlots) {
            std::vector<RNX_GLOSLOTFRQ> vSlots(2);
            vSlots[0].uSlot = 1;
            vSlots[0].iFrequencyNumber = -4;
            vSlots[1].uSlot = 24;
            vSlots[1].iFrequencyNumber = 2;
            EXPECT_EQ(oHost.pInput->SetGlonassSlotFrq(vSlots), eRNX_S_OK);
        }
        // The offset is given and not applied to the values.
        RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C", "L1C"});
        oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
        oEpoch.dRcvClockOffset = 0.000001;
        const std::vector<std::string> vLines = Written(oHost, oEpoch);
        EXPECT_EQ(WithLabel(vLines, "RCV CLOCK OFFS APPL"), LinesOf({{bSlots ? "     1" : "     0", "RCV CLOCK OFFS APPL"}}));
        bool bReported = false;
        for (const RNX_ERRORINFO& roInfo : oHost.oListener.vMessages)
            bReported |= roInfo.uLabel == eLABEL_GLONASS_SLOT_FRQ_NR && roInfo.uCode == eRNX_W_HEADER_DATA_MISSING;
        EXPECT_EQ(bReported, !bSlots);
        // With the offset applied, 1e-6 s of light is taken off the code value.
        EXPECT_EQ(FirstRecord(vLines).at(0).substr(0, 17), bSlots ? "G01       701.208" : "G01      1001.000");
        if (bSlots) {
            EXPECT_EQ(WithLabel(vLines, "GLONASS SLOT / FRQ #"),
                      LinesOf({{"  2 R01 -4 R24  2", "GLONASS SLOT / FRQ #"}}));
        }
    }
}

TEST(WriterObsSetters, ExclusionsOfSystems)
{
    HostObsWriter oHost(Dir());
    SetStation(oHost.pInput);
    oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_GLONASS, {"C1C"}));
    oHost.pInput->SetSysObsTypes(Types(eRNX_SYS_SBAS, {"C1C"}));
    // Bit 0 and bits above 8 name no system.
    oHost.pInput->ExcludeSystems((1u << eRNX_SYS_GLONASS) | (1u << eRNX_SYS_SBAS) | 1u | (1u << 9));
    RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C"});
    for (const uint32_t uSystem : {uint32_t(eRNX_SYS_GLONASS), uint32_t(eRNX_SYS_SBAS)}) {
        RNX_SATOBS oSatellite = oEpoch.vSatellites[0];
        oSatellite.uSystem = uSystem;
        oSatellite.uSatellite = uSystem == eRNX_SYS_SBAS ? 120 : 1;
        oEpoch.vSatellites.push_back(oSatellite);
    }
    const std::vector<std::string> vLines = Written(oHost, oEpoch);
    EXPECT_EQ(WithLabel(vLines, "SYS / # / OBS TYPES"), LinesOf({{"G    2 C1C L1C", "SYS / # / OBS TYPES"}}));
    EXPECT_EQ(FirstRecord(vLines), (std::vector<std::string>{"G01      1001.000  ", "G02      1002.000  "}));
}

TEST(WriterObsSetters, OpenFileWithBlanksOnlyClosesTheFileAndOpensNothing)
{
    HostObsWriter oHost(Dir(), eRNX_VERSION_304, 100);
    SetStation(oHost.pInput);
    EXPECT_EQ(oHost.pInput->OpenFile("  one.rnx "), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = SmallEpoch({"C1C"});
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("   "), eRNX_S_OK);
    // one.rnx is finished; the next epoch opens a file of the writer's own name.
    const std::vector<std::string> vOne = oHost.FileLines("one.rnx");
    EXPECT_EQ(WithLabel(vOne, "# OF SATELLITES").size(), 1u);
    oEpoch = SmallEpoch({"C1C"}, Gps(2020, 2, 5, 1, 0, 30.0));
    ASSERT_EQ(oHost.pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(oHost.sDir))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    EXPECT_EQ(vNames, (std::vector<std::string>{"TEST0360.20O", "one.rnx"}));
    EXPECT_EQ(ReadBack(oHost.Path("one.rnx")).oOutput.vEpochs.size(), 1u);
    EXPECT_EQ(ReadBack(oHost.Path(kFile)).oOutput.vEpochs.size(), 1u);
}

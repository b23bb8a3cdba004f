// Round trip of observation files: every real observation file is read and written back through the
// copier of the examples, whose writer input notes what it accepted; the written file is then read
// back and compared with that by the read-back comparison (tests/support/readback.h, where the rules
// of "equal" live). Hosts that write epochs by hand go through the same comparison, and the
// comparison itself is shown to name what a writer left out or changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "fixed_frequency.h"
#include "obs_copier.h"
#include "param_names.h"
#include "readback.h"
#include "real_data.h"
#include "record_builders.h"
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

std::string Scratch(const std::string& rsName)
{
    const fs::path oWork = fs::path(KVORINEX_BINARY_DIR) / "roundtrip-obs" / TestNameOf(rsName);
    std::error_code oError;
    fs::remove_all(oWork, oError);
    fs::create_directories(oWork, oError);
    return oWork.string();
}

// A writer facade with one observation input writing one file into its own folder.
class CObsWriter {
public:
    explicit CObsWriter(const std::string& rsFolder, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
    {
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        pFacade->SetFreqManager(&oFrequencies);
        pFacade->SetRinexVersion(eVersion);
        pFacade->CreateInputObs(pInput, 1u << 16);
        // Indicators for every observation, as receivers write them (and rnxcopy copies them).
        pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
        pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        pInput->SetOutputDirectory(rsFolder);
        pInput->OpenFile("written.rnx");
        sPath = rsFolder + "/written.rnx";
    }
    ~CObsWriter() { Close(); }
    CObsWriter(const CObsWriter&) = delete;
    CObsWriter& operator=(const CObsWriter&) = delete;

    void Close()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
        ReleaseRnxWriter(pFacade);
    }

    // Nominal frequency for every signal: with it the writer may say RCV CLOCK OFFS APPL 1 as an
    // original does. No value is corrected.
    CFixedFrequency oFrequencies;
    CRecordingListener oListener;
    IRnxWriter* pFacade = nullptr;
    IRnxWriterInputObs* pInput = nullptr;
    std::string sPath;
};

std::vector<std::string> RealObservationFiles()
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : fs::directory_iterator(KVORINEX_REAL_DATA_DIR, oError)) {
        const std::string sName = roEntry.path().filename().string();
        if (sName.rfind("obs-", 0) == 0)
            vNames.push_back(sName);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

// Copies a file through the examples' copier into the writer; the expected object gets what the
// writer accepted and, as reports the copy may give too, the labels the input itself lacks.
readback::Result CopyAndCompare(const std::string& rsSource, const std::string& rsFolder, size_t& ruEpochs,
                                std::string& rsRefusal)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(rsFolder);
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    CObsCopier oCopier(oRecording);
    CRecordingListener oInputReports;
    const eRNX_ERROR eRead = readback::ReadFile(rsSource, readback::kDefaultReaderOptions, 0, oInputReports,
                                                [&](IRnxReader& r) { r.SetOutputObs(&oCopier); });
    oWriter.Close();
    if (eRead != eRNX_S_OK)
        return readback::Differs("the input was not read: " + std::to_string(eRead));
    for (const ListenerCall& roReport : oInputReports.vReports)
        if (roReport.uCode == eRNX_W_HEADER_DATA_MISSING)
            oExpected.ExpectReport(roReport.uCode, roReport.uLabel, "the input lacks the label too");
    // A system that the file's version does not have (BeiDou or QZSS before 3.02) is refused.
    for (const CopyRefusal& roRefusal : oCopier.vRefusals)
        if (rsRefusal.empty() && roRefusal.eCode != eRNX_E_NOT_SUPPORTED_BY_VERSION)
            rsRefusal = roRefusal.sCall + " refused " + roRefusal.sWhat + ": " + std::to_string(roRefusal.eCode);
    ruEpochs = oExpected.vEpochs.size();
    return readback::CompareObs(oWriter.sPath, oExpected);
}

} // namespace

TEST(RoundTripObsData, RealFolderPresent)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    EXPECT_FALSE(RealObservationFiles().empty());
}

class RoundTripObs : public testing::TestWithParam<std::string> {};

TEST_P(RoundTripObs, TheCopyReadsBackAsWritten)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    const std::string sName = GetParam();
    const std::string sSource = RealFilePath(sName);
    ASSERT_FALSE(sSource.empty()) << "cannot decompress " << sName;
    size_t uEpochs = 0;
    std::string sRefusal;
    const readback::Result oResult = CopyAndCompare(sSource, Scratch(sName), uEpochs, sRefusal);
    // A dead reader or writer copies nothing: that is a failure, not a pass.
    EXPECT_GT(uEpochs, 0u) << "no epoch of " << sName << " was written";
    EXPECT_TRUE(sRefusal.empty()) << sRefusal;
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RoundTripObs, testing::ValuesIn(RealObservationFiles()), TextName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundTripObs);

namespace {

RNX_OBSVALUE Value(const char* pCode, double dValue, uint8_t uLLI = 0, uint8_t uSSI = 0)
{
    RNX_OBSVALUE oValue;
    oValue.oCode = MakeCode(pCode);
    oValue.dValue = dValue;
    oValue.uLLI = uLLI;
    oValue.uSSI = uSSI;
    return oValue;
}

RNX_SATOBS Satellite(uint32_t uSystem, uint8_t uNumber, std::vector<RNX_OBSVALUE> vValues)
{
    RNX_SATOBS oSatellite;
    oSatellite.uSystem = uSystem;
    oSatellite.uSatellite = uNumber;
    oSatellite.vValues = std::move(vValues);
    return oSatellite;
}

RNX_OBSEPOCH Epoch(const RNX_DATETIME& roTime, std::vector<RNX_SATOBS> vSatellites)
{
    RNX_OBSEPOCH oEpoch;
    oEpoch.oEpoch = roTime;
    oEpoch.uFlag = eRNX_EPOCHFLAG_OK;
    oEpoch.vSatellites = std::move(vSatellites);
    return oEpoch;
}

// A host's header and three epochs of GPS and Galileo, with indicators and values rounded by the
// field: what the recording input accepted reads back equal.
void WriteHostEpochs(IRnxWriterInputObs& roInput)
{
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C", "S1C"});
    RNX_SYSOBSTYPES oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    oGalileo.vCodes = MakeCodes({"C1X", "L5X"});
    EXPECT_EQ(roInput.SetSysObsTypes(oGps), eRNX_S_OK);
    EXPECT_EQ(roInput.SetSysObsTypes(oGalileo), eRNX_S_OK);
    EXPECT_EQ(roInput.SetMarkerName("HOST"), eRNX_S_OK);
    EXPECT_EQ(roInput.SetMarkerNumber("12345M001"), eRNX_S_OK);
    EXPECT_EQ(roInput.SetMarkerType(eRNX_MARKER_GEODETIC, ""), eRNX_S_OK);
    EXPECT_EQ(roInput.SetReceiver("4711", "SOME RECEIVER", "1.0"), eRNX_S_OK);
    EXPECT_EQ(roInput.SetAntenna("0815", "SOME ANTENNA    NONE"), eRNX_S_OK);
    EXPECT_EQ(roInput.SetObserverAgency("OBSERVER", "AGENCY"), eRNX_S_OK);
    RNX_ANTENNADELTA oDelta;
    oDelta.uKind = eRNX_COORD_HEN;
    oDelta.dC1 = 0.1234;
    EXPECT_EQ(roInput.SetAntennaDelta(oDelta), eRNX_S_OK);
    EXPECT_EQ(roInput.AddComment("  a comment that keeps its leading blanks"), eRNX_S_OK);
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4027881.8;
    oPosition.dC2 = 306998.2;
    oPosition.dC3 = 4919498.1;
    EXPECT_EQ(roInput.SetApproxPosition(oPosition), eRNX_S_OK);
    for (int i = 0; i < 3; ++i) {
        RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2024, 2, 29, 23, 59, 29.0 + 15.0 * i),
                                    {Satellite(eRNX_SYS_GPS, 5,
                                               {Value("C1C", 21000000.12345 + i, 0, 7), Value("L1C", 110356789.5556, 1, 7),
                                                Value("S1C", 45.25)}),
                                     Satellite(eRNX_SYS_GALILEO, 11, {Value("C1X", 23456789.001), Value("L5X", -1.5, 2, 0)})});
        EXPECT_EQ(roInput.WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
}

} // namespace

TEST(RoundTripObsHost, WhatTheWriterAcceptedReadsBackEqual)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch("host-epochs"));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    WriteHostEpochs(oRecording);
    oWriter.Close();
    // The writer may warn about labels it writes without (GLONASS SLOT / FRQ #), never fail.
    for (const ListenerCall& roReport : oWriter.oListener.vReports)
        EXPECT_EQ(roReport.uCode, eRNX_W_HEADER_DATA_MISSING) << "writer report at label " << roReport.uLabel;
    ASSERT_EQ(oExpected.vEpochs.size(), 3u);
    const readback::Result oResult = readback::CompareObs(oWriter.sPath, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// The comparison is no weaker than the file: an epoch, a value or an indicator that is not what
// the file holds is named as the first difference.
TEST(RoundTripObsHost, TheComparisonNamesTheFirstDifference)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch("host-differences"));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    WriteHostEpochs(oRecording);
    oWriter.Close();
    ASSERT_TRUE(readback::CompareObs(oWriter.sPath, oExpected).bOk);

    readback::CExpectedObs oValue = oExpected;
    oValue.vEpochs[1].vSatellites[0].vValues[0].dValue += 0.001;
    EXPECT_EQ(readback::CompareObs(oWriter.sPath, oValue).sDifference,
              "epoch 2024-02-29 23:59:44.0000000 G05: C1C written 21000001.124450 read 21000001.123000");

    readback::CExpectedObs oLli = oExpected;
    oLli.vEpochs[0].vSatellites[1].vValues[1].uLLI = 0;
    EXPECT_EQ(readback::CompareObs(oWriter.sPath, oLli).sDifference,
              "epoch 2024-02-29 23:59:29.0000000 E11: L5X LLI written 0 read 2");

    readback::CExpectedObs oMore = oExpected;
    oMore.vEpochs.push_back(oMore.vEpochs.back());
    oMore.vEpochs.back().oEpoch.dSeconds = 74.0;   // carried into the next day
    EXPECT_EQ(readback::CompareObs(oWriter.sPath, oMore).sDifference,
              "epoch 2024-03-01 00:00:14.0000000 missing (3 epochs read of 4 written)");

    readback::CExpectedObs oName = oExpected;
    oName.SetMarkerName("OTHER");
    EXPECT_EQ(readback::CompareObs(oWriter.sPath, oName).sDifference,
              "MARKER NAME written \"OTHER\" read \"HOST\"");

    readback::CExpectedObs oComment = oExpected;
    oComment.AddComment("never written");
    EXPECT_EQ(readback::CompareObs(oWriter.sPath, oComment).sDifference, "comment \"never written\" missing");
}

TEST(RoundTripObsHost, AReportOfTheReadIsADifferenceUnlessNamed)
{
    // A file whose epoch has one satellite line too few: the reader reports it.
    readback::CExpectedObs oExpected;
    const readback::Result oResult =
        readback::CompareObs(std::string(KVORINEX_TEST_DATA_DIR) + "/obs-truncated.rnx", oExpected);
    ASSERT_FALSE(oResult.bOk);
    EXPECT_EQ(oResult.sDifference.rfind("no report expected, got ", 0), 0u) << oResult.sDifference;
}

TEST(RoundTripObsHost, RefusedItemsAreNotExpected)
{
    // A value too wide for its field is refused by a sound writer; what it accepted still reads back.
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch("host-refused"));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C"});
    ASSERT_EQ(oRecording.SetSysObsTypes(oGps), eRNX_S_OK);
    ASSERT_EQ(oRecording.SetMarkerName("REFUSALS"), eRNX_S_OK);
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 6378000.0;
    ASSERT_EQ(oRecording.SetApproxPosition(oPosition), eRNX_S_OK);
    RNX_SYSOBSTYPES oBlank;
    oBlank.uSystem = 99;
    oBlank.vCodes = MakeCodes({"C1C"});
    EXPECT_NE(oRecording.SetSysObsTypes(oBlank), eRNX_S_OK);
    EXPECT_EQ(oRecording.WriteEpochCopy(Epoch(GpsEpoch(2024, 1, 1), {Satellite(eRNX_SYS_GPS, 1, {Value("C1C", 2e7)})})),
              eRNX_S_OK);
    oWriter.Close();
    EXPECT_EQ(oExpected.vObsTypes.size(), 1u);
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives only the mandatory items");
    const readback::Result oResult = readback::CompareObs(oWriter.sPath, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

namespace {

// Columns 1-60 of the lines of a file that carry the label.
std::vector<std::string> LinesWithLabel(const std::string& rsPath, const std::string& rsLabel)
{
    std::vector<std::string> vLines;
    for (std::string sLine : SplitLines(ReadFile(rsPath))) {
        if (!sLine.empty() && sLine.back() == '\r')
            sLine.pop_back();
        if (sLine.size() > 60 && sLine.compare(60, std::string::npos, rsLabel) == 0)
            vLines.push_back(sLine.substr(0, 60));
    }
    return vLines;
}

} // namespace

// A host that names its file and gives no marker and no position gets the defaults of a file the
// writer names: the file reads back with them.
TEST(RoundTripObsHost, ANamedFileWithoutMarkerReadsBackWithTheDefaults)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch("host-named-defaults"));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C"});
    ASSERT_EQ(oRecording.SetSysObsTypes(oGps), eRNX_S_OK);
    for (uint8_t u = 0; u < 2; ++u)
        ASSERT_EQ(oRecording.WriteEpochCopy(Epoch(GpsEpoch(2024, 1, 1, 0, u),
                                                  {Satellite(eRNX_SYS_GPS, 3, {Value("C1C", 2e7), Value("L1C", 1e8, 0, 5)})})),
                  eRNX_S_OK);
    oWriter.Close();
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives only the mandatory items");
    const readback::Result oResult = readback::CompareObs(oWriter.sPath, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    EXPECT_EQ(LinesWithLabel(oWriter.sPath, "MARKER NAME"), std::vector<std::string>{std::string("MARKER").append(54, ' ')});
    EXPECT_EQ(LinesWithLabel(oWriter.sPath, "APPROX POSITION XYZ"),
              std::vector<std::string>{"  6378000.0000        0.0000        0.0000" + std::string(18, ' ')});
    const std::vector<std::string> vComments = LinesWithLabel(oWriter.sPath, "COMMENT");
    EXPECT_NE(std::find(vComments.begin(), vComments.end(),
                        std::string("NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR").append(9, ' ')),
              vComments.end());
}

namespace {

struct OneEpoch {
    eRNX_ERROR eWrite;               // what WriteEpochCopy said of the epoch of the case
    readback::Result oReadBack;      // of the file, with a plain epoch 30 s later
};

// One GPS epoch through the comparison, with the writer's options, and a plain one after it.
OneEpoch WriteOneEpoch(const std::string& rsCase, uint32_t uOptions, const std::vector<RNX_OBSVALUE>& rvValues,
                       bool bAllIndicatorsExpected = false)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch(rsCase));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    oRecording.SetOptions(uOptions);
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C", "D1C", "S1C"});
    oRecording.SetSysObsTypes(oGps);
    oRecording.SetMarkerName("INDICATORS");
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 6378000.0;
    oRecording.SetApproxPosition(oPosition);
    OneEpoch oOne;
    oOne.eWrite = oRecording.WriteEpochCopy(Epoch(GpsEpoch(2024, 1, 1), {Satellite(eRNX_SYS_GPS, 5, rvValues)}));
    oRecording.WriteEpochCopy(Epoch(GpsEpoch(2024, 1, 1, 0, 0, 30.0),
                                    {Satellite(eRNX_SYS_GPS, 5, {Value("C1C", 2e7), Value("L1C", 1e8, 0, 6)})}));
    oWriter.Close();
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives only the mandatory items");
    // A comparison that believes every indicator written, whatever the options.
    if (bAllIndicatorsExpected)
        for (auto& roState : oExpected.vEpochStates)
            roState.bIndicatorsForAll = true;
    oOne.oReadBack = readback::CompareObs(oWriter.sPath, oExpected);
    return oOne;
}

const std::vector<RNX_OBSVALUE> kIndicatorValues = {Value("C1C", 2e7, 1, 7), Value("L1C", 1e8, 2, 6),
                                                    Value("D1C", -5.25, 0, 4), Value("S1C", 41.0, 0, 6)};

} // namespace

// With eRNX_WO_ALL_INDICATORS every indicator comes back; without it only those of phase values are
// written, as the option says, and the comparison expects the others to come back 0.
TEST(RoundTripObsHost, IndicatorsComeBackAsTheAllIndicatorsOptionSays)
{
    const OneEpoch oAll = WriteOneEpoch("host-indicators-all", eRNX_WO_ALL_INDICATORS, kIndicatorValues);
    EXPECT_EQ(oAll.eWrite, eRNX_S_OK);
    EXPECT_TRUE(oAll.oReadBack.bOk) << oAll.oReadBack.sDifference;

    const OneEpoch oPhase = WriteOneEpoch("host-indicators-phase", 0, kIndicatorValues);
    EXPECT_EQ(oPhase.eWrite, eRNX_S_OK);
    EXPECT_TRUE(oPhase.oReadBack.bOk) << oPhase.oReadBack.sDifference;

    // The file without the option holds no code indicators: a comparison blind to the option names it.
    const OneEpoch oBlind = WriteOneEpoch("host-indicators-blind", 0, kIndicatorValues, true);
    EXPECT_EQ(oBlind.oReadBack.sDifference, "epoch 2024-01-01 00:00:00.0000000 G05: C1C LLI written 1 read 0");
}

// An indicator has one column: one above 9 that would be written refuses the epoch, which leaves
// nothing in the file; one the options leave out is no reason.
TEST(RoundTripObsHost, AnIndicatorAboveNineThatWouldBeWrittenIsRefused)
{
    const struct {
        const char* pCase;
        uint32_t uOptions;
        RNX_OBSVALUE oValue;
        eRNX_ERROR eWrite;
    } aCases[] = {
        {"phase-lli-12", 0, Value("L1C", 1e8, 12, 7), eRNX_W_DATA_INVALID},
        {"phase-ssi-10-all", eRNX_WO_ALL_INDICATORS, Value("L1C", 1e8, 0, 10), eRNX_W_DATA_INVALID},
        {"code-lli-200-all", eRNX_WO_ALL_INDICATORS, Value("C1C", 2e7, 200, 0), eRNX_W_DATA_INVALID},
        {"code-ssi-10-not-written", 0, Value("C1C", 2e7, 0, 10), eRNX_S_OK},
        {"blank-phase-lli-12", eRNX_WO_ALL_INDICATORS, Value("L1C", std::nan(""), 12, 0), eRNX_S_OK},
    };
    for (const auto& roCase : aCases) {
        SCOPED_TRACE(roCase.pCase);
        const OneEpoch oOne = WriteOneEpoch(std::string("host-indicator-") + roCase.pCase, roCase.uOptions,
                                            {roCase.oValue, Value("S1C", 41.0, 0, 6)});
        EXPECT_EQ(oOne.eWrite, roCase.eWrite);
        EXPECT_TRUE(oOne.oReadBack.bOk) << oOne.oReadBack.sDifference;
    }
}

// Without observation types a header is not read back: an epoch or an event that would write it is
// refused (5) and leaves the host's file empty; once types are given the file reads back whole.
TEST(RoundTripObsHost, NothingIsWrittenUntilThereAreTypes)
{
    readback::CExpectedObs oExpected;
    CObsWriter oWriter(Scratch("host-no-types"));
    readback::CRecordingInputObs oRecording(*oWriter.pInput, oExpected);
    ASSERT_EQ(oRecording.SetMarkerName("NOTYPES"), eRNX_S_OK);
    RNX_SYSOBSTYPES oBlank;
    oBlank.uSystem = eRNX_SYS_GPS;
    oBlank.vCodes = {MakeCode("C1C"), RNX_OBSCODE()};   // a code the reader delivers for one it cannot read
    EXPECT_NE(oRecording.SetSysObsTypes(oBlank), eRNX_S_OK);
    const RNX_OBSEPOCH oFirst = Epoch(GpsEpoch(2024, 1, 1), {Satellite(eRNX_SYS_GPS, 3, {Value("C1C", 2e7)})});
    EXPECT_EQ(oRecording.WriteEpochCopy(oFirst), eRNX_E_HEADER_DATA_MISSING);
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = GpsEpoch(2024, 1, 1, 0, 0, 10.0);
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oRecording.WriteEvent(oEvent), eRNX_E_HEADER_DATA_MISSING);
    RNX_OBSEPOCH oEventEpoch = Epoch(GpsEpoch(2024, 1, 1, 0, 0, 20.0), {});
    oEventEpoch.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oRecording.WriteEpochCopy(oEventEpoch), eRNX_E_HEADER_DATA_MISSING);
    oWriter.pInput->Flush(true);
    EXPECT_TRUE(ReadFile(oWriter.sPath).empty());
    EXPECT_TRUE(readback::CompareObs(oWriter.sPath, oExpected).bOk);

    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C"});
    ASSERT_EQ(oRecording.SetSysObsTypes(oGps), eRNX_S_OK);
    RNX_OBSEPOCH oLater = oFirst;
    oLater.oEpoch.dSeconds = 30.0;
    EXPECT_EQ(oRecording.WriteEpochCopy(oLater), eRNX_S_OK);
    oWriter.Close();
    oExpected.ExpectReport(eRNX_W_HEADER_DATA_MISSING, 0, "the host gives only the mandatory items");
    const readback::Result oResult = readback::CompareObs(oWriter.sPath, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// A file whose types do not read (" 9M", "C M") gives a copy no types: nothing of it is written, and
// what is on disk (nothing) is what the writer accepted.
TEST(RoundTripObsHost, ACopyWithoutWritableTypesLeavesNoUnreadableFile)
{
    size_t uEpochs = 0;
    std::string sRefusal;
    const std::string sFolder = Scratch("copy-types-unreadable");
    const readback::Result oResult = CopyAndCompare(std::string(KVORINEX_TEST_DATA_DIR) + "/obs-types-unreadable-code.rnx",
                                                    sFolder, uEpochs, sRefusal);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    EXPECT_EQ(uEpochs, 0u);
    EXPECT_FALSE(sRefusal.empty());
    EXPECT_TRUE(ReadFile(sFolder + "/written.rnx").empty());
}

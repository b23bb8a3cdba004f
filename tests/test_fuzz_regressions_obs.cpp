// Findings of the fuzz targets (fuzz/), each as the smallest host program that shows it. The
// fuzzer's own input for each is kept in tests/data/fuzz/ (run it with the target named in its
// file name to see the original report).
// This file: the observation reader and writer.

#include <cstring>

#include <gtest/gtest.h>

#include "fuzz_regression_support.h"

namespace {

// What reading every file in a folder gives a host.
struct ReadBack {
    std::vector<std::string> vFiles;
    std::vector<eRNX_ERROR> vIdentified;   // per file
    std::vector<uint32_t> vFileTypes;      // per file
    std::vector<LineReport> vMessages;     // all files
    std::vector<std::pair<eRNX_ERROR, std::string>> vErrors;
    uint64_t uEpochs = 0;
    std::vector<uint32_t> vEventFlags;   // all files
};

ReadBack ReadFolder(const std::string& rsDir)
{
    ReadBack o;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir)) {
        if (!roEntry.is_regular_file() || roEntry.file_size() == 0)
            continue;
        const std::string sPath = roEntry.path().string();
        o.vFiles.push_back(roEntry.path().filename().string());
        RNX_RINEXVERSIONTYPE2 oType;
        o.vIdentified.push_back(IdentifyFile(sPath, oType));
        o.vFileTypes.push_back(oType.uFileType);
        CRecordingListener oListener;
        CObsTestOutput oOutput;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetInputFiles({sPath});
        pReader->Convert();
        ReleaseRnxReader(pReader);
        const std::vector<LineReport> vReports = oListener.LineReports();
        o.vMessages.insert(o.vMessages.end(), vReports.begin(), vReports.end());
        o.vErrors.insert(o.vErrors.end(), oListener.vErrors.begin(), oListener.vErrors.end());
        o.uEpochs += oOutput.vEpochs.size();
        for (const RNX_OBSEVENT& roEvent : oOutput.vEvents)
            o.vEventFlags.push_back(roEvent.uFlag);
    }
    return o;
}

// A file this library wrote must be one it reads cleanly. bSomeFile: at least one file holds data.
void ExpectReadsCleanly(const ReadBack& ro, bool bSomeFile = true)
{
    if (bSomeFile) {
        ASSERT_FALSE(ro.vFiles.empty());
    }
    for (size_t u = 0; u < ro.vFiles.size(); ++u) {
        EXPECT_EQ(ro.vIdentified[u], eRNX_S_OK) << ro.vFiles[u];
        EXPECT_EQ(ro.vFileTypes[u], uint32_t(eRNX_FILETYPE_OBS)) << ro.vFiles[u];
    }
    EXPECT_TRUE(ro.vErrors.empty());
    for (const LineReport& roMessage : ro.vMessages) {
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_READ_ERROR)) << roMessage;
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_OBS_MISSING)) << roMessage;
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_PRN_INVALID)) << roMessage;
    }
}

RNX_OBSEPOCH OneSatellite(uint32_t uSystem, uint8_t uSatellite, uint8_t uMinute)
{
    RNX_OBSEPOCH o;
    o.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, uMinute, 0.0);
    o.uFlag = eRNX_EPOCHFLAG_OK;
    RNX_SATOBS oSat;
    oSat.uSystem = uSystem;
    oSat.uSatellite = uSatellite;
    RNX_OBSVALUE oValue;
    oValue.oCode = MakeCode(eRNX_OBSTYPE_C, 2, eRNX_ATTR_C);
    oValue.dValue = 20000000.0;
    oSat.vValues.push_back(oValue);
    o.vSatellites.push_back(oSat);
    return o;
}

std::string FixtureText(const std::string& rsName)
{
    std::ifstream oIn(std::string(KVORINEX_TEST_DATA_DIR) + "/fuzz/" + rsName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
}

// Everything a station-index scan gives, in order, pausing at the calls fnPause names and resuming.
std::vector<std::string> ScanLog(const std::string& rsText, const std::function<bool(const std::string&)>& fnPause)
{
    r2test::CMemorySource oSource(rsText, "scan");
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    oOutput.fnAnswer = [&](const std::string& rsCall) {
        return fnPause && fnPause(rsCall) ? eRNX_READ_PAUSE : eRNX_READ_CONTINUE;
    };
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetOptions(eRNX_RO_DOM);
    pReader->SetOptions2(eRNX_RO2_SCAN_ONLY);
    pReader->SetInputSources({&oSource});
    pReader->Convert();
    for (int i = 0; i < 100 && pReader->GetState() == eRNX_STATE_PAUSED; ++i)
        pReader->Convert();
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    ReleaseRnxReader(pReader);
    std::vector<std::string> vLog = oOutput.vLog;
    for (const LineReport& roMessage : oListener.LineReports())
        vLog.push_back("message " + std::to_string(roMessage.uCode) + " line " + std::to_string(roMessage.uLine));
    return vLog;
}

RNX_OBSVALUE ValueOf(const char* pCode, double dValue)
{
    RNX_OBSVALUE o;
    o.oCode = MakeCode(pCode);
    o.dValue = dValue;
    return o;
}

// An epoch of GPS satellites 10, 11, ... at 2016-01-15 01:22:00 plus the seconds (whole minutes below 60 s).
RNX_OBSEPOCH GpsEpochOf(double dSeconds, std::vector<std::vector<RNX_OBSVALUE>> vSatellites)
{
    RNX_OBSEPOCH o;
    const int iMinutes = static_cast<int>(dSeconds / 60.0);
    o.oEpoch = GpsEpoch(2016, 1, 15, 1, static_cast<uint8_t>(22 + iMinutes), dSeconds - 60.0 * iMinutes);
    o.uFlag = eRNX_EPOCHFLAG_OK;
    uint8_t uNumber = 10;
    for (std::vector<RNX_OBSVALUE>& rvValues : vSatellites) {
        RNX_SATOBS oSatellite;
        oSatellite.uSystem = eRNX_SYS_GPS;
        oSatellite.uSatellite = uNumber++;
        oSatellite.vValues = std::move(rvValues);
        o.vSatellites.push_back(std::move(oSatellite));
    }
    return o;
}

// G05 with C1C and L1C at the given seconds after 2024-03-28 00:00:00 GPS.
RNX_OBSEPOCH GpsEpochAt(double dSeconds)
{
    RNX_OBSEPOCH o;
    o.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, static_cast<uint8_t>(dSeconds / 60.0),
                         dSeconds - 60.0 * static_cast<int>(dSeconds / 60.0));
    o.uFlag = eRNX_EPOCHFLAG_OK;
    RNX_SATOBS oSat;
    oSat.uSystem = eRNX_SYS_GPS;
    oSat.uSatellite = 5;
    for (const char* pCode : {"C1C", "L1C"}) {
        RNX_OBSVALUE oValue;
        oValue.oCode = MakeCode(pCode);
        oValue.dValue = 21000000.125 + dSeconds;
        oSat.vValues.push_back(oValue);
    }
    o.vSatellites.push_back(oSat);
    return o;
}

// What the host's settings leave out: the expected object without the epoch accepted as uIndex.
readback::CExpectedObs WithoutEpoch(readback::CExpectedObs o, size_t uIndex)
{
    o.vEpochs.erase(o.vEpochs.begin() + static_cast<std::ptrdiff_t>(uIndex));
    if (uIndex < o.vEpochStates.size())
        o.vEpochStates.erase(o.vEpochStates.begin() + static_cast<std::ptrdiff_t>(uIndex));
    return o;
}

void ExpectReadBackEqual(const std::string& rsPath, const readback::CExpectedObs& roExpected)
{
    ASSERT_FALSE(rsPath.empty());
    const readback::Result oResult = readback::CompareObs(rsPath, roExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

RNX_OBSEVENT EventAt(uint32_t uFlag, const RNX_DATETIME& roTime = RNX_DATETIME())
{
    RNX_OBSEVENT o;
    o.uFlag = uFlag;
    o.oEpoch = roTime;
    return o;
}

std::string TextOf(const std::string& rsPath)
{
    std::ifstream oFile(rsPath, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
}

RNX_OBSEPOCH WithClockOffset(RNX_OBSEPOCH o, double dOffset, uint32_t uBits)
{
    o.uBits |= uBits;
    o.dRcvClockOffset = dOffset;
    return o;
}

// The INTERVAL value of the first header line with that label, or "" when there is none.
std::string IntervalField(const std::string& rsPath)
{
    const std::string sText = ReadFile(rsPath);
    const size_t uLabel = sText.find("INTERVAL");
    if (uLabel == std::string::npos || uLabel < 60)
        return std::string();
    const size_t uLine = sText.rfind('\n', uLabel) + 1;
    std::string sField = sText.substr(uLine, 10);
    sField.erase(0, sField.find_first_not_of(' '));
    return sField;
}

// A station header with the marker and position that CObsHost::SetStation gives.
RNX_OBSHEADER StationLikeTheHost()
{
    RNX_OBSHEADER o;
    o.sMarkerName = "FUZZ";
    o.sMarkerNumber = "10001M001";
    o.uMarkerType = eRNX_MARKER_GEODETIC;
    o.oApproxPosition.uKind = eRNX_COORD_XYZ;
    o.oApproxPosition.dC1 = 4027881.8;
    o.oApproxPosition.dC2 = 306998.2;
    o.oApproxPosition.dC3 = 4919498.1;
    return o;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Observation reader.

// A pause answered to a header line inside an event record of a scan lost the rest of the record:
// its remaining lines were read as lines of their own (a new header section) and the report of a
// record cut short by the end of the source was missing.
// Fuzz input: tests/data/fuzz/read_pause-scan-event-pause.bin
TEST(FuzzRegressions, PauseInsideAScannedEventRecordResumesTheRecord)
{
    const std::string sText = FixtureText("read-scan-event-cut-short.rnx");
    const std::vector<std::string> vPlain = ScanLog(sText, nullptr);
    ASSERT_FALSE(vPlain.empty());
    EXPECT_EQ(vPlain.back(), "message 2 line 22");
    // At the header section that the record's first line opens, at its first comment (one line
    // still to come) and at its last one.
    const std::vector<std::pair<std::string, int>> vPauses = {{"OnState1", 2}, {"OnComment", 1}, {"OnComment", 2}};
    for (const auto& roPause : vPauses) {
        int iSeen = 0;
        EXPECT_EQ(ScanLog(sText, [&](const std::string& rsCall) { return rsCall == roPause.first && ++iSeen == roPause.second; }),
                  vPlain)
            << "pause at " << roPause.first << " " << roPause.second;
    }
}

// ---------------------------------------------------------------------------------------------
// Observation writer

// GLONASS SLOT / FRQ # entries out of range (slot 71, frequency number 85) push the following
// fields and the label out of their columns. Fuzz input: tests/data/fuzz/write_obs-glonass-slot-range.bin
TEST(FuzzRegressions, GlonassSlotsOutOfRangeKeepTheLineReadable)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    std::vector<RNX_GLOSLOTFRQ> vSlots(10);
    for (size_t u = 0; u < vSlots.size(); ++u) {
        vSlots[u].uSlot = static_cast<uint8_t>(u == 3 ? 71 : 1 + u);
        vSlots[u].iFrequencyNumber = static_cast<int8_t>(u == 5 ? 85 : u == 6 ? -117 : -3);
    }
    oHost.pInput->SetGlonassSlotFrq(vSlots);
    oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GLONASS, 1, 0));
    oHost.Release();
    ExpectReadsCleanly(ReadFolder(sDir));
}

// Satellite numbers outside their system's range (E91) were written, and read back as 107. The
// epoch is now refused whole, so nothing of it is in the file. Fuzz input: tests/data/fuzz/write_obs-satellite-range.bin
TEST(FuzzRegressions, SatelliteOutOfRangeIsNotWritten)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    RNX_OBSEPOCH oEpoch = OneSatellite(eRNX_SYS_GALILEO, 91, 0);
    oEpoch.vSatellites.push_back(OneSatellite(eRNX_SYS_GALILEO, 2, 0).vSatellites[0]);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(oEpoch), eRNX_W_DATA_PRN_INVALID);
    EXPECT_EQ(oHost.oListener.MessageCount(eRNX_W_DATA_PRN_INVALID), 1u);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GALILEO, 1, 1)), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 1u) << "a refused epoch leaves nothing in the file";
}

// The same for a system whose types come from the data (option 0x10): S05 (SBAS numbers are
// 120-158). Fuzz input: tests/data/fuzz/write_obs-satellite-range-types-from-data.bin
TEST(FuzzRegressions, SatelliteOutOfRangeIsNotWrittenWithTypesFromTheData)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    oHost.pInput->SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_SBAS, 5, 0)), eRNX_W_DATA_PRN_INVALID);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_SBAS, 120, 1)), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 1u);
}

// An epoch record with an event flag (new site, header information) is written with observation
// lines where the reader expects header lines. Fuzz input: tests/data/fuzz/write_obs-event-flag-epoch.bin
TEST(FuzzRegressions, EpochWithEventFlagKeepsTheFileReadable)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 0)), eRNX_S_OK);
    // The satellites of an event cannot be written: refused with 106, and nothing of it is in the
    // file; those of a cycle-slip record are observations.
    for (uint32_t uFlag : {eRNX_EPOCHFLAG_NEW_SITE, eRNX_EPOCHFLAG_HEADER_INFO, eRNX_EPOCHFLAG_CYCLE_SLIPS}) {
        RNX_OBSEPOCH oEpoch = OneSatellite(eRNX_SYS_GPS, 2, 1);
        oEpoch.uFlag = uFlag;
        EXPECT_EQ(oHost.pInput->WriteEpochCopy(oEpoch),
                  uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS ? eRNX_S_OK : eRNX_W_DATA_INVALID)
            << uFlag;
    }
    oHost.Release();
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 1u);
    // The last record holds the statistics of the file.
    EXPECT_EQ(oRead.vEventFlags, (std::vector<uint32_t>{eRNX_EPOCHFLAG_CYCLE_SLIPS, eRNX_EPOCHFLAG_HEADER_INFO}));
}

// A phase shift for satellites R03 and R66 puts R66 into SYS / PHASE SHIFTS, whose line a reader
// refuses. Fuzz input: tests/data/fuzz/write_obs-phase-shift-satellite-range.bin
TEST(FuzzRegressions, PhaseShiftForASatelliteOutOfRangeIsRefused)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GLONASS;
    oShift.oCode = MakeCode(eRNX_OBSTYPE_L, 3, eRNX_ATTR_P);
    oShift.vSatellites = {3, 66};
    EXPECT_EQ(oHost.pInput->SetPhaseShift(oShift, 0.25), eRNX_W_HEADER_DATA_UNKNOWN);
    oShift.vSatellites = {3, 7};
    EXPECT_EQ(oHost.pInput->SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = OneSatellite(eRNX_SYS_GLONASS, 3, 0);
    oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;   // the host's shifts go into the header
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 1u);
}

// A code with a blank character (" 9M") declared in SYS / # / OBS TYPES is not read back as
// written, and the cells of the codes after it are read under the wrong codes.
// Fuzz input: tests/data/fuzz/write_obs-code-with-blank.bin
TEST(FuzzRegressions, CodeWithABlankOrGivenTwiceIsNotDeclared)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GALILEO;
    oTypes.vCodes = {MakeCode(eRNX_OBSTYPE_C, 2, eRNX_ATTR_C), MakeCode(0, 10, eRNX_ATTR_C)};
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    // Nor a code given twice, which a reader refuses with the whole line (fuzz input:
    // tests/data/fuzz/write_obs-code-twice.bin).
    oTypes.vCodes = {MakeCode(eRNX_OBSTYPE_C, 2, eRNX_ATTR_C), MakeCode(eRNX_OBSTYPE_L, 2, eRNX_ATTR_C),
                     MakeCode(eRNX_OBSTYPE_C, 2, eRNX_ATTR_C)};
    EXPECT_EQ(oHost.pInput->SetSysObsTypes(oTypes), eRNX_W_HEADER_DATA_UNKNOWN);
    // Types taken from the data leave such a code out.
    oHost.pInput->SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
    RNX_OBSEPOCH oEpoch = OneSatellite(eRNX_SYS_GALILEO, 1, 0);
    RNX_OBSVALUE oValue = oEpoch.vSatellites[0].vValues[0];
    oValue.oCode = MakeCode(eRNX_OBSTYPE_L, 2, 0);
    oEpoch.vSatellites[0].vValues.insert(oEpoch.vSatellites[0].vValues.begin(), oValue);
    EXPECT_EQ(oHost.pInput->WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 1u);
}

// A station header taken over while a file is open but its header not yet written puts the
// new-site event line at the start of the file, which then has no header at all.
// Fuzz input: tests/data/fuzz/write_obs-station-before-header.bin
TEST(FuzzRegressions, StationHeaderBeforeTheFileHeaderKeepsTheFileIdentifiable)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 0));
    oHost.pInput->OpenFile("second.rnx");
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "OTHER";
    oHost.pInput->SetStationHeader(oStation);
    oHost.Release();
    ExpectReadsCleanly(ReadFolder(sDir));
}

// An in-body header event without time (flag 4 in the file) handed over before the first epoch
// is written at the start of the file, without a header.
// Fuzz input: tests/data/fuzz/copy_obs-header-event-first.bin
TEST(FuzzRegressions, HeaderEventBeforeTheFirstEpochKeepsTheFileIdentifiable)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    // A file the host opens gets no default position, and a reader stops at the header without one.
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = eRNX_COORD_XYZ;
    oPosition.dC1 = 4000000.0;
    oHost.pInput->SetApproxPosition(oPosition);
    oHost.pInput->OpenFile("copy.rnx");
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_HEADER_INFO;
    EXPECT_EQ(oHost.pInput->WriteEvent(oEvent), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(oHost.oListener.MessageCount(eRNX_W_DATA_INVALID), 0u) << "the event was written";
    const ReadBack oRead = ReadFolder(sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.vEventFlags, std::vector<uint32_t>{eRNX_EPOCHFLAG_HEADER_INFO});
}

// Header values too wide for their fields push the following fields and the label out of their
// columns: INTERVAL in the header, and every item set after the header (into an in-body record).
// Fuzz input: tests/data/fuzz/copy_obs-header-value-width.bin
TEST(FuzzRegressions, WideHeaderValuesKeepTheHeaderReadable)
{
    for (double dValue : {1e15, -1e300}) {
        for (int iSetter = 0; iSetter < 16; ++iSetter) {
            SCOPED_TRACE("value " + std::to_string(dValue) + ", setter " + std::to_string(iSetter));
            const std::string sDir = FreshDir();
            CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
            // The second half sets the item after the header, into an in-body record.
            if (iSetter >= 8)
                oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 2, 0));
            RNX_ANTENNAXYZ oXyz;
            oXyz.uKind = eRNX_COORD_UNIT_XYZ;
            oXyz.dC1 = dValue;
            oXyz.dC2 = 1.0;
            RNX_APPROXPOSITION oPosition;
            oPosition.uKind = eRNX_COORD_XYZ;
            oPosition.dC1 = dValue;
            RNX_ANTENNADELTA oDelta;
            oDelta.uKind = eRNX_COORD_HEN;
            oDelta.dC1 = dValue;
            RNX_GLOCODPHSBIS oBiases;
            oBiases.dC1C = dValue;
            switch (iSetter % 8) {
            case 0: oHost.pInput->SetAntennaBoresight(oXyz); break;
            case 1: oXyz.uKind = eRNX_COORD_XYZ; oHost.pInput->SetCenterOfMass(oXyz); break;
            case 2: oHost.pInput->SetApproxPosition(oPosition); break;
            case 3: oHost.pInput->SetAntennaDelta(oDelta); break;
            case 4: oHost.pInput->SetAntennaZeroDirAzimuth(dValue); break;
            case 5: oHost.pInput->SetInterval(dValue, 0.0); break;
            case 6: oHost.pInput->SetGlonassCodPhsBis(oBiases); break;
            case 7: oHost.pInput->SetAntennaZeroDirXyz(oXyz); break;
            }
            oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 1));
            oHost.Release();
            ExpectReadsCleanly(ReadFolder(sDir));
        }
    }
}

// An event line with a data flag (power failure, or OK) is written without refusal; header items
// set afterwards are added to it as if it were an in-body header record, so that the reader takes
// them for satellite lines. Fuzz input: tests/data/fuzz/write_obs-event-data-flag.bin
TEST(FuzzRegressions, EventWithADataFlagIsNotWritten)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 0));
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_POWER_FAILURE;
    oHost.pInput->WriteEvent(oEvent);
    oHost.pInput->SetMarkerNumber("10001M001");
    oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 1));
    oHost.Release();
    ExpectReadsCleanly(ReadFolder(sDir));
}

// While the antenna is moving, a file opened with OpenFile before any epoch reached the file (here
// all were outside the time window) begins with the start-moving record and has no header.
// Fuzz input: tests/data/fuzz/write_obs-moving-before-header.bin
TEST(FuzzRegressions, MovingAntennaRecordComesAfterTheHeaderOfANamedFile)
{
    const std::string sDir = FreshDir();
    CObsHost oHost(sDir, CObsHost::Start::ThreeSystems);
    oHost.pInput->SetFirstEpoch(MakeEpoch(eRNX_TIME_GPS, 2024, 3, 29, 0, 0, 0.0));
    oHost.pInput->OpenFile("first.rnx");
    oHost.pInput->WriteEpochCopy(OneSatellite(eRNX_SYS_GPS, 1, 0));
    RNX_OBSEVENT oEvent;
    oEvent.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 0, 0, 30.0);
    oEvent.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
    oHost.pInput->WriteEvent(oEvent);
    oHost.pInput->OpenFile("second.rnx");
    oHost.Release();
    // No epoch reached either file: both may stay empty, but none may begin without its header.
    ExpectReadsCleanly(ReadFolder(sDir), false);
}

// ---------------------------------------------------------------------------------------------
// Observation writer: header statistics and a system's types given again, checked with the
// shared read-back comparison.

// Epochs without any satellite were left out of TIME OF LAST OBS and INTERVAL (the file said
// -1.000 and the time of the last epoch with one), though the reader gives them back as epochs.
// Fuzz inputs: tests/data/fuzz/copy_obs-last-obs-time.bin, copy_obs-phase-shift-of-undeclared-system.bin
TEST(FuzzRegressions, EpochsWithoutSatellitesCountInTheHeaderTimes)
{
    struct Case {
        const char* pName;
        std::vector<bool> vWithSatellite;   // per epoch, 30 s apart
        const char* pInterval;              // the INTERVAL line's field
        const char* pLastObs;               // the TIME OF LAST OBS line's field
    };
    const Case aCases[] = {
        {"last epoch empty", {true, true, false}, "    30.000", "  2016    01    15    01    23    0.0000000"},
        {"all empty", {false, false}, "    30.000", "  2016    01    15    01    22   30.0000000"},
        {"a single empty one", {false}, "    -1.000", "  2016    01    15    01    22    0.0000000"},
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pName);
        CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
        IRnxWriterInputObs& r = oHost.In();
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C"})), eRNX_S_OK);
        for (size_t u = 0; u < c.vWithSatellite.size(); ++u) {
            RNX_OBSEPOCH oEpoch = GpsEpochOf(30.0 * double(u), {});
            if (c.vWithSatellite[u])
                oEpoch = GpsEpochOf(30.0 * double(u), {{ValueOf("C1C", 21995804.906), ValueOf("L1C", 115588790.948)}});
            EXPECT_EQ(r.WriteEpochCopy(oEpoch), eRNX_S_OK);
        }
        oHost.Release();
        const readback::Result oResult = oHost.Compare();
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
        EXPECT_EQ(oHost.HeaderLine("INTERVAL").substr(0, 10), c.pInterval);
        EXPECT_EQ(oHost.HeaderLine("TIME OF LAST OBS").substr(0, 43), c.pLastObs);
    }
}

// A second SYS / # / OBS TYPES of a system: before the header it replaces the first list in the
// header and in the epochs, after it the new list goes into the file ahead of the epochs it
// formats; a list that is refused leaves the first one for both. Values a host gives in another
// order than the columns are written under their codes and read back equal.
// Fuzz input: tests/data/fuzz/copy_obs-second-obs-types.bin
TEST(FuzzRegressions, ObsTypesGivenAgainReadBackEqual)
{
    const std::vector<RNX_OBSVALUE> vValues = {ValueOf("S1C", 46.2), ValueOf("L1C", 115588790.948),
                                               ValueOf("C2W", 21995810.477), ValueOf("C1C", 21995804.906)};
    {
        CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
        IRnxWriterInputObs& r = oHost.In();
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "S1C"})), eRNX_S_OK);
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C2W", "S1C", "C1C", "L1C"})), eRNX_S_OK);
        EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(0.0, {vValues})), eRNX_S_OK);
        oHost.Release();
        const readback::Result oResult = oHost.Compare();
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
        EXPECT_EQ(oHost.HeaderLine("SYS / # / OBS TYPES").substr(0, 22), "G    4 C2W S1C C1C L1C");
    }
    {
        CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
        IRnxWriterInputObs& r = oHost.In();
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "S1C"})), eRNX_S_OK);
        RNX_SYSOBSTYPES oBlank = MakeTypes(eRNX_SYS_GPS, {"C2W", "L1C"});
        oBlank.vCodes[1].uAttribute = 0;
        EXPECT_EQ(r.SetSysObsTypes(oBlank), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(0.0, {vValues})), eRNX_S_OK);
        oHost.Release();
        const readback::Result oResult = oHost.Compare();
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
        EXPECT_EQ(oHost.HeaderLine("SYS / # / OBS TYPES").substr(0, 18), "G    3 C1C L1C S1C");
    }
    {
        CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
        IRnxWriterInputObs& r = oHost.In();
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "S1C"})), eRNX_S_OK);
        EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(0.0, {{ValueOf("L1C", 115588790.948), ValueOf("C1C", 21995804.906)}})),
                  eRNX_S_OK);
        ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C2W", "S1C", "C1C", "L1C"})), eRNX_S_OK);
        EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(30.0, {vValues})), eRNX_S_OK);
        oHost.Release();
        const readback::Result oResult = oHost.Compare();
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    }
}

// ---------------------------------------------------------------------------------------------
// Observation writer: the epochs and events a host's calls promise a file, read back with the
// shared comparison

// With an interval of 30 s, an epoch earlier than the one written before it was dropped as not due
// and 0 returned: a copy of a file whose epochs begin again lost them. Decimation thins a run going
// forward; an epoch going back in time is written, and the epochs after it are thinned from it.
// Fuzz input: tests/data/fuzz/copy_obs-epoch-back-in-time.bin
TEST(FuzzRegressions, EpochBackInTimeIsNotDecimated)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetInterval(30.0, 0.0), eRNX_S_OK);
    for (double dSeconds : {30.0, 300.0, 0.0, 15.0, 30.0})
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(dSeconds)), eRNX_S_OK) << dSeconds;
    oHost.Release();
    // 00:00:15 is within the interval after 00:00:00: the host's interval leaves it out.
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), WithoutEpoch(oHost.oExpected, 3));
}

// Going back is judged on the times as the lines show them (to 0.1 us): an epoch a hair before the
// last one, printed at the same time, is that time again, and not due.
// Fuzz input: tests/data/fuzz/write_obs-same-printed-time-not-back.bin
TEST(FuzzRegressions, EpochAtThePrintedTimeOfTheLastIsNotBackInTime)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetInterval(30.0, 0.0), eRNX_S_OK);
    for (double dSeconds : {0.1234568 + 1e-12, 0.1234568 - 1e-12, 30.1234568})
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(dSeconds)), eRNX_S_OK) << dSeconds;
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), WithoutEpoch(oHost.oExpected, 1));
}

// A copy of a mixed file without TIME OF FIRST OBS hands on events whose time has no time system;
// they were held for a header that never came (every epoch was refused for the same reason) and
// lost with 0 returned. An event time that an event line cannot show (no time system, or not a
// date) is refused as an epoch time is, and nothing of it is written.
// Fuzz input: tests/data/fuzz/copy_obs-held-events-lost.bin
TEST(FuzzRegressions, EventTimeWithoutTimeSystemIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, MakeEpoch(0, 2024, 3, 28, 0, 1, 30.0))),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, MakeEpoch(eRNX_TIME_GPS, 2024, 13, 28))),
              eRNX_W_DATA_INVALID);
    EXPECT_TRUE(ReadFolder(oHost.sDir).vFiles.empty());
    // With its time system the event is written.
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, GpsEpochAt(90.0).oEpoch)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(120.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// SetEpochRange with a valid first end and an invalid last one returns 106 and keeps the valid end,
// as the writer's rule says; the oracle took the refused range for no window and the epochs before
// that end for lost. Fuzz input: tests/data/fuzz/write_obs-epochs-lost.bin
TEST(FuzzRegressions, RefusedEpochRangeKeepsItsValidEnd)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetEpochRange(GpsEpochAt(60.0).oEpoch, MakeEpoch(eRNX_TIME_GPS, 2024, 3, 28, 25)),
              eRNX_W_DATA_INVALID);
    for (double dSeconds : {0.0, 60.0, 120.0})
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(dSeconds)), eRNX_S_OK) << dSeconds;
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), WithoutEpoch(oHost.oExpected, 0));
}

// An event without a time given to a file the host opened, before any observation type was
// declared, returned 0 and was held for a header that cannot be written without SYS / # / OBS
// TYPES. It is refused with 5 (reported with that label); with types it follows the header.
// Fuzz input: tests/data/fuzz/write_obs-phase-shift-satellite-range.bin
TEST(FuzzRegressions, EventWithoutTimeBeforeAnyTypeIsRefused)
{
    CObsHost oHost(FreshDir());
    ASSERT_EQ(oHost.In().OpenFile("named.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_E_HEADER_DATA_MISSING);
    ASSERT_FALSE(oHost.oListener.vMessages.empty());
    EXPECT_EQ(oHost.oListener.vMessages.back().uCode, uint32_t(eRNX_E_HEADER_DATA_MISSING));
    EXPECT_EQ(oHost.oListener.vMessages.back().uLabel, uint32_t(eLABEL_SYS_NR_OBS_TYPES));
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(oHost.sDir + "/named.rnx", oHost.oExpected);
}

// An event without a time as the only record: no file was open and none can be named without a
// time, so it was held and lost with 0 returned. It is refused with 104; once a file is open, such
// an event goes into it. Fuzz input: tests/data/fuzz/write_obs-untimed-event-lost.bin
TEST(FuzzRegressions, EventWithoutTimeAndWithoutFileIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_W_DATA_EPOCH_MISSING);
    EXPECT_TRUE(ReadFolder(oHost.sDir).vFiles.empty());
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A copy of a MARKER TYPE whose text the reader does not know ("GEODETIC     E36") hands on type 0,
// and SetMarkerType with type 0 and no text wrote a blank MARKER TYPE line, which the reader
// reports with 101. With nothing to write it is refused (106) and the type given before stays.
// Fuzz input: tests/data/fuzz/copy_obs-blank-marker-type.bin
TEST(FuzzRegressions, MarkerTypeWithoutTypeOrTextIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_NONE, "  "), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// An epoch given with an event flag and satellites was written as its event line and then refused
// (106) for the satellites the line cannot carry: a refused call left a record in the file. It is
// refused before anything of it is written. Fuzz input: tests/data/fuzz/write_obs-refused-event-epoch-written.bin
TEST(FuzzRegressions, RefusedEpochWithAnEventFlagLeavesNothing)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    RNX_OBSEPOCH oEvent = GpsEpochAt(30.0);
    oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEvent), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// Epochs whose values are all of codes the header does not declare are written without
// satellites and count no observation; the end of the file then left INTERVAL at -1.000 and TIME
// OF LAST OBS at the first epoch. Fuzz input: tests/data/fuzz/write_obs-interval-of-epochs-without-values.bin
TEST(FuzzRegressions, EpochsWithoutWrittenValuesKeepIntervalAndLastTime)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    for (double dSeconds : {0.0, 30.0, 60.0}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(dSeconds);
        for (RNX_OBSVALUE& roValue : oEpoch.vSatellites[0].vValues)
            roValue.oCode = MakeCode("C2W");
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A file begun by an event with a time has that time as TIME OF FIRST OBS, so the header named an
// observation earlier than the first epoch. The end of the file rewrites it with the first epoch
// written, as it does TIME OF LAST OBS. Fuzz input: tests/data/fuzz/copy_obs-event-before-first-epoch.bin
TEST(FuzzRegressions, FileBegunByAnEventGetsTheFirstEpochAsFirstObservation)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, GpsEpochAt(0.0).oEpoch)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(90.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A marker type the reader gives without a text (0) was written as a blank MARKER TYPE field, and
// a signal strength unit of the host's own text as a text the reader refuses: both read back
// with 101. The writer refuses them (106) and keeps what it had.
// Fuzz inputs: tests/data/fuzz/copy_obs-blank-marker-type.bin, write_obs-unit-text-not-read.bin
TEST(FuzzRegressions, MarkerTypeAndUnitTheReaderRefusesAreRefused)
{
    CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
    IRnxWriterInputObs& r = oHost.In();
    ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "S1C"})), eRNX_S_OK);
    EXPECT_EQ(r.SetMarkerType(0, ""), eRNX_W_DATA_INVALID);
    EXPECT_EQ(r.SetMarkerType(0, "   "), eRNX_W_DATA_INVALID);
    EXPECT_EQ(r.SetSignalStrengthUnit(2, "WATT"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(r.SetSignalStrengthUnit(2, ""), eRNX_W_DATA_INVALID);
    EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(0.0, {{ValueOf("C1C", 21995804.906), ValueOf("S1C", 46.2)}})), eRNX_S_OK);
    EXPECT_EQ(r.SetMarkerType(0, ""), eRNX_W_DATA_INVALID);
    EXPECT_EQ(r.WriteEpochCopy(GpsEpochOf(30.0, {{ValueOf("C1C", 21995805.906)}})), eRNX_S_OK);
    oHost.Release();
    const readback::Result oResult = oHost.Compare();
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    EXPECT_EQ(oHost.HeaderLine("MARKER TYPE").substr(0, 20), "GEODETIC            ");
    EXPECT_EQ(oHost.HeaderLine("SIGNAL STRENGTH UNIT"), "");
    // A text the reader takes is written as given.
    CObsHost oOther(FreshDir(), CObsHost::Start::NamedStation);
    IRnxWriterInputObs& o = oOther.In();
    ASSERT_EQ(o.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C"})), eRNX_S_OK);
    EXPECT_EQ(o.SetSignalStrengthUnit(2, " DB "), eRNX_S_OK);
    EXPECT_EQ(o.WriteEpochCopy(GpsEpochOf(0.0, {{ValueOf("C1C", 21995804.906)}})), eRNX_S_OK);
    oOther.Release();
    const readback::Result oBack = oOther.Compare();
    EXPECT_TRUE(oBack.bOk) << oBack.sDifference;
    EXPECT_EQ(oOther.HeaderLine("SIGNAL STRENGTH UNIT").substr(0, 20), "DB                  ");
}

// A SYS / PHASE SHIFT entry with a blank correction covers every satellite of its system and code
// for the reader, which refuses (101) a later line naming one of them; the writer took that line.
// It refuses it now (106), as it does after an entry with a correction. An entry given again replaces
// the first in the header.
// Fuzz input: tests/data/fuzz/copy_obs-phase-shift-of-shifted-satellite.bin
TEST(FuzzRegressions, PhaseShiftOfACoveredSatelliteIsRefused)
{
    CObsHost oHost(FreshDir(), CObsHost::Start::NamedStation);
    IRnxWriterInputObs& r = oHost.In();
    ASSERT_EQ(r.SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "L2X"})), eRNX_S_OK);
    RNX_PHASESHIFT oShift = MakePhaseShift(eRNX_SYS_GPS, "L1C");
    EXPECT_EQ(r.SetPhaseShift(oShift, std::numeric_limits<double>::quiet_NaN()), eRNX_S_OK);
    RNX_PHASESHIFT oTwice = oShift;
    oTwice.oCode = MakeCode("L2X");
    EXPECT_EQ(r.SetPhaseShift(oTwice, -0.25), eRNX_S_OK);
    EXPECT_EQ(r.SetPhaseShift(oTwice, 0.0), eRNX_S_OK);
    // Epochs of a source whose header has phase shifts: the writer writes the host's.
    RNX_OBSEPOCH oFirst = GpsEpochOf(0.0, {{ValueOf("C1C", 21995804.906), ValueOf("L1C", 115588790.948)}});
    oFirst.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(r.WriteEpochCopy(oFirst), eRNX_S_OK);
    RNX_PHASESHIFT oOne = oShift;
    oOne.vSatellites = {7, 9};
    EXPECT_EQ(r.SetPhaseShift(oOne, 0.0), eRNX_W_DATA_INVALID);
    RNX_OBSEPOCH oSecond = GpsEpochOf(30.0, {{ValueOf("C1C", 21995805.906)}});
    oSecond.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(r.WriteEpochCopy(oSecond), eRNX_S_OK);
    oHost.Release();
    const readback::Result oResult = oHost.Compare();
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// The comparison expected a NaN receiver clock offset back; the writer leaves it blank as none
// given, and the reader delivers 0.0. Phases given as not corrected are written as given under the
// default SYS / PHASE SHIFT lines, and a reader that applies the shifts delivers them corrected;
// the comparison expected the host's value. Both are what the comparison now expects.
// Fuzz inputs: tests/data/fuzz/write_obs-clock-offset-changed.bin, write_obs-phase-corrected-value.bin
TEST(FuzzRegressions, NaNClockOffsetComesBackAsNoneGiven)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    oEpoch.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    oEpoch.dRcvClockOffset = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

TEST(FuzzRegressions, PhasesGivenAsNotCorrectedComeBackCorrectedByTheHeaderShift)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C", "L2X"});
    EXPECT_EQ(oHost.In().SetSysObsTypes(oGps), eRNX_S_OK);
    for (double dSeconds : {0.0, 30.0}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(dSeconds);
        oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED;
        RNX_OBSVALUE oValue;
        oValue.oCode = MakeCode("L2X");
        oValue.dValue = 16000000.5 + dSeconds;
        oEpoch.vSatellites[0].vValues.push_back(oValue);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
    oHost.Release();
    std::ifstream oFile(OnlyFileIn(oHost.sDir), std::ios::binary);
    const std::string sText((std::istreambuf_iterator<char>(oFile)), std::istreambuf_iterator<char>());
    EXPECT_NE(sText.find("G L2X -0.25000"), std::string::npos);
    EXPECT_NE(sText.find("16000000.500"), std::string::npos);
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A cycle-slip event without a time returned 0 and was written as a record without a time, which
// the reader passes over (a cycle-slip record is data of its epoch); held for a file the host
// named, it was then in no file read back. It is refused with 104 whether held or not.
// Fuzz input: tests/data/fuzz/write_obs-held-event-in-other-file.bin
TEST(FuzzRegressions, CycleSlipEventWithoutTimeIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().OpenFile("NAMED.24O"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS)), eRNX_W_DATA_EPOCH_MISSING);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS)), eRNX_W_DATA_EPOCH_MISSING);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, GpsEpochAt(15.0).oEpoch)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// SYS / PHASE SHIFT(S) lines the reader refuses were accepted: a code without its type letter, and a
// satellite list for a code whose whole-system line was given before. Both are refused (106) and
// the file reads back with the shifts that were taken. Fuzz inputs:
// tests/data/fuzz/write_obs-phase-shifts-line-refused.bin, copy_obs-phase-shift-line-refused.bin
TEST(FuzzRegressions, PhaseShiftLinesTheReaderRefusesAreRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oNoType = MakePhaseShift(eRNX_SYS_GPS, "L1C");
    oNoType.oCode.uType = 0;
    EXPECT_EQ(oHost.In().SetPhaseShift(oNoType, 0.25), eRNX_W_DATA_INVALID);
    RNX_PHASESHIFT oWhole = MakePhaseShift(eRNX_SYS_GPS, "L1C");
    EXPECT_EQ(oHost.In().SetPhaseShift(oWhole, std::numeric_limits<double>::quiet_NaN()), eRNX_S_OK);
    RNX_PHASESHIFT oListed = oWhole;
    oListed.vSatellites = {1, 2};
    EXPECT_EQ(oHost.In().SetPhaseShift(oListed, -0.25), eRNX_W_DATA_INVALID);
    RNX_PHASESHIFT oTwice = MakePhaseShift(eRNX_SYS_GPS, "L1X", {3, 3});
    EXPECT_EQ(oHost.In().SetPhaseShift(oTwice, 0.5), eRNX_W_DATA_INVALID);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A SYS / SCALE FACTOR given after the header rewrote every factor of its system, so a code got a
// second factor and the reader refused the line (101). Now the line holds the new factor alone, and
// a factor for a code that has one, or that the system did not declare, is refused (106).
// Fuzz input: tests/data/fuzz/write_obs-scale-factor-line-refused.bin
TEST(FuzzRegressions, ScaleFactorAfterTheHeaderIsWrittenOnceForEachCode)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    RNX_SCALEFACTOR oPhase;
    oPhase.uSystem = eRNX_SYS_GPS;
    oPhase.vCodes = MakeCodes({"L1C"});
    EXPECT_EQ(oHost.In().SetScaleFactor(oPhase, 10), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetScaleFactor(oPhase, 10), eRNX_W_DATA_INVALID);
    RNX_SCALEFACTOR oWhole;
    oWhole.uSystem = eRNX_SYS_GPS;
    EXPECT_EQ(oHost.In().SetScaleFactor(oWhole, 100), eRNX_W_DATA_INVALID);
    RNX_SCALEFACTOR oUndeclared = oPhase;
    oUndeclared.vCodes = MakeCodes({"L2W"});
    EXPECT_EQ(oHost.In().SetScaleFactor(oUndeclared, 10), eRNX_W_DATA_INVALID);
    RNX_SCALEFACTOR oCode = oPhase;
    oCode.vCodes = MakeCodes({"C1C"});
    EXPECT_EQ(oHost.In().SetScaleFactor(oCode, 100), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A marker type outside the table gives no MARKER TYPE line but made APPROX POSITION XYZ optional, so
// its suppression was taken and the reader refused the file (5). The position stays in the header
// unless a MARKER TYPE line names a moving marker.
// Fuzz input: tests/data/fuzz/write_obs-approx-position-missing.bin
TEST(FuzzRegressions, ApproxPositionStaysWithoutAMovingMarkerLine)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetMarkerType(200, ""), eRNX_W_HEADER_DATA_UNKNOWN);
    oHost.In().SetSuppressedLabels(uint64_t(1) << eLABEL_APPROX_POSITION_XYZ);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A station header with an item the writer refused (a marker type its text does not name, one
// outside the table, a position the line cannot hold) returned that code, yet its event and marker
// lines were written, and before the header its marker name named the file. It is refused whole.
// Fuzz inputs: tests/data/fuzz/write_obs-station-header-refused-whole.bin,
// write_obs-station-header-unknown-marker-type.bin
TEST(FuzzRegressions, StationHeaderWithARefusedItemIsRefusedWhole)
{
    RNX_OBSHEADER oNext;
    oNext.sMarkerName = "NEXT";
    oNext.uMarkerType = eRNX_MARKER_BALLISTIC;
    oNext.sMarkerTypeText = "L#o";
    RNX_OBSHEADER oUnknownType = oNext;
    oUnknownType.uMarkerType = 200;
    oUnknownType.sMarkerTypeText.clear();
    RNX_OBSHEADER oNoPosition = oNext;
    oNoPosition.uMarkerType = eRNX_MARKER_NONE;
    oNoPosition.sMarkerTypeText.clear();
    oNoPosition.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oNoPosition.oApproxPosition.dC1 = std::numeric_limits<double>::quiet_NaN();
    for (const bool bAfterData : {false, true}) {
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        if (bAfterData) {
            EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        }
        EXPECT_EQ(oHost.In().SetStationHeader(oNext), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().SetStationHeader(oUnknownType), eRNX_W_HEADER_DATA_UNKNOWN);
        EXPECT_EQ(oHost.In().SetStationHeader(oNoPosition), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        EXPECT_EQ(std::filesystem::path(sPath).filename().string(), "FUZZ0880.24O");
        EXPECT_EQ(ReadFile(sPath).find("NEXT"), std::string::npos);
        ExpectReadBackEqual(sPath, oHost.oExpected);
    }
}

// MARKER TYPE was written with the host's text, which the reader takes as the type it names: a
// text naming another type (or none) came back as that type, and a text of control characters as
// a blank field (101). Such a type and text are refused (106).
// Fuzz inputs: tests/data/fuzz/write_obs-marker-type-text.bin, write_obs-marker-type-blank.bin
TEST(FuzzRegressions, MarkerTypeTextMustNameItsType)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_BALLISTIC, "DATAB"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_NON_PHYSICAL, "NON"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_AIRBORNE, "airb"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_NONE, "\x01\x02"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_GEODETIC, "SPACEBORNE"), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetMarkerType(eRNX_MARKER_WATER_CRAFT, ""), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// GLONASS SLOT / FRQ # with a pair outside the reader's ranges (R07 84) returned 0 with that pair
// left out. A list with such a pair is refused whole (101) and the list taken later is the file's.
// Fuzz input: tests/data/fuzz/write_obs-glonass-pair-refused.bin
TEST(FuzzRegressions, GlonassListWithAPairOutOfRangeIsRefusedWhole)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const auto Pair = [](uint8_t uSlot, int8_t iNumber) {
        RNX_GLOSLOTFRQ o;
        o.uSlot = uSlot;
        o.iFrequencyNumber = iNumber;
        return o;
    };
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq({Pair(8, 0), Pair(7, 84)}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq({Pair(12, -65)}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq({Pair(1, 1), Pair(2, -4)}), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq({Pair(3, 5), Pair(25, 1)}), eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(ReadFile(OnlyFileIn(oHost.sDir)).find("R03"), std::string::npos);
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A phase-shift correction too wide for five decimals in its eight columns was written with fewer
// (1330.630), which the reader refuses (101). It is refused (106), before and after the header.
// Fuzz input: tests/data/fuzz/write_obs-phase-shift-correction-width.bin
TEST(FuzzRegressions, PhaseShiftCorrectionNeedsItsFiveDecimals)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oShift = MakePhaseShift(eRNX_SYS_GPS, "L1C", {2, 7});
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 1330.63), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, -12.5), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, -0.25), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    RNX_PHASESHIFT oLater = oShift;
    oLater.oCode = MakeCode("L2W");
    oLater.vSatellites = {9};
    EXPECT_EQ(oHost.In().SetPhaseShift(oLater, -367.284), eRNX_W_DATA_INVALID);
    oEpoch = GpsEpochAt(30.0);
    oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(ReadFile(OnlyFileIn(oHost.sDir)).find("367"), std::string::npos);
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// A first epoch without eRNX_EPOCH_PHASE_SHIFTS makes the writer declare corrections of 0 in place
// of the host's shifts, and say so in its options (eRNX_WO_NO_PHASE_SHIFTS); the read-back
// comparison expected the host's shifts all the same. It now follows the writer's options.
// Fuzz input: tests/data/fuzz/write_obs-phase-shifts-written-as-zero.bin
TEST(FuzzRegressions, PhaseShiftsWrittenAsZeroFollowTheWriterOptions)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oShift = MakePhaseShift(eRNX_SYS_GPS, "L1C");
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    uint32_t uOptions = 0;
    oHost.In().GetOptions(uOptions);
    EXPECT_NE(uOptions & eRNX_WO_NO_PHASE_SHIFTS, 0u);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sText = ReadFile(OnlyFileIn(oHost.sDir));
    EXPECT_EQ(sText.find("0.25000"), std::string::npos);
    EXPECT_NE(sText.find("G" + std::string(59, ' ') + "SYS / PHASE SHIFTS"), std::string::npos);
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// SYS / PHASE SHIFT suppressed while the version did not ask for it (3.01), then the version set to
// 3.03: the header left it out without a word, and the reader reported it missing (102). The
// writer now reports it missing too, so the host hears of it.
// Fuzz input: tests/data/fuzz/write_obs-phase-shift-label-suppressed.bin
TEST(FuzzRegressions, SuppressedLabelTheVersionAsksForIsReportedMissing)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    oHost.In().SetSuppressedLabels(uint64_t(1) << eLABEL_SYS_PHASE_SHIFT);
    const RNX_RINEXVERSIONTYPE oVersion = VersionType(3.03f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(ReadFile(sPath).find("SYS / PHASE SHIFT"), std::string::npos);
    EXPECT_GE(oHost.oListener.MessageCount(eRNX_W_HEADER_DATA_MISSING, eLABEL_SYS_PHASE_SHIFT), 1u);
    oHost.oExpected.ExpectReportedMissing(oHost.oListener, sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// From 3.04 the header names the phase shifts of the declared phase codes; with none declared it
// held an empty SYS / PHASE SHIFT entry that wrote no line, so the writer said nothing while the
// reader reported the label missing (102). The label now counts as missing for the writer too.
// Fuzz input: tests/data/fuzz/write_obs-phase-shift-without-phase-codes.bin
TEST(FuzzRegressions, PhaseShiftLabelWithoutPhaseCodesIsReportedMissing)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const RNX_RINEXVERSIONTYPE oVersion = VersionType(3.04f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    RNX_SYSOBSTYPES oCodeOnly;
    oCodeOnly.uSystem = eRNX_SYS_GPS;
    oCodeOnly.vCodes = MakeCodes({"C1C"});
    EXPECT_EQ(oHost.In().SetSysObsTypes(oCodeOnly), eRNX_S_OK);
    for (const double dSeconds : {0.0, 30.0}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(dSeconds);
        oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(ReadFile(sPath).find("SYS / PHASE SHIFT"), std::string::npos);
    EXPECT_GE(oHost.oListener.MessageCount(eRNX_W_HEADER_DATA_MISSING, eLABEL_SYS_PHASE_SHIFT), 1u);
    oHost.oExpected.ExpectReportedMissing(oHost.oListener, sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A factor for a code, resolved for one file, stayed beside a factor for all codes of the system
// given before the next file: its header held both, and the reader refused the code's line (101).
// Fuzz input: tests/data/fuzz/write_obs-scale-factor-of-an-earlier-file.bin
TEST(FuzzRegressions, ScaleFactorsAreResolvedAfreshForEachFile)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_SCALEFACTOR oPhase;
    oPhase.uSystem = eRNX_SYS_GPS;
    oPhase.vCodes = MakeCodes({"L1C"});
    EXPECT_EQ(oHost.In().SetScaleFactor(oPhase, 10), eRNX_S_OK);
    EXPECT_EQ(oHost.In().OpenFile("FIRST.24O"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().OpenFile("SECOND.24O"), eRNX_S_OK);
    RNX_SCALEFACTOR oWhole;
    oWhole.uSystem = eRNX_SYS_GPS;
    EXPECT_EQ(oHost.In().SetScaleFactor(oWhole, 100), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sText = ReadFile(oHost.sDir + "/SECOND.24O");
    EXPECT_EQ(sText.find("   1 L1C"), std::string::npos);
    readback::CExpectedObs oSecond = WithoutEpoch(oHost.oExpected, 0);
    oSecond.vScaleFactors.erase(oSecond.vScaleFactors.begin());
    ExpectReadBackEqual(oHost.sDir + "/SECOND.24O", oSecond);
}

// ---------------------------------------------------------------------------------------------
// Observation epochs: values near zero, receiver clock offsets, cycle-slip records

// A value nearer 0 than its last decimal is written as 0.000 (or -0.000), which the reader takes as
// not observed, as it does a 0; the comparison expected the value back. It now expects what the
// cell holds. Fuzz input: tests/data/fuzz/write_obs-value-rounds-to-zero.bin
TEST(FuzzRegressions, ValueThatRoundsToZeroComesBackAsNotObserved)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    oEpoch.vSatellites[0].vValues[0].dValue = 0.0004;
    oEpoch.vSatellites[0].vValues[1].dValue = -0.0003;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_NE(TextOf(sPath).find("G05         0.000          -0.00000"), std::string::npos) << TextOf(sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// An epoch with a clock offset was written into a file whose RCV CLOCK OFFS APPL line the host had
// suppressed, and the reader reported the line missing (102). Such an epoch is refused with 102 and
// reported with that label; one without an offset is written. An offset too wide for its 15 columns
// was written blank and came back as none: refused (106); a wide one that fits with fewer decimals
// comes back to those. Fuzz inputs: tests/data/fuzz/write_obs-clock-offset-without-its-label.bin,
// write_obs-clock-offset-too-wide.bin
TEST(FuzzRegressions, ClockOffsetsTheFileCannotCarryAreRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    oHost.In().SetSuppressedLabels(uint64_t(1) << eLABEL_RCV_CLOCK_OFFS_APPL);
    const RNX_OBSEPOCH oOffset = WithClockOffset(GpsEpochAt(0.0), 0.000123, eRNX_EPOCH_CLOCK_OFFSET_GIVEN);
    EXPECT_EQ(oHost.In().WriteEpochCopy(oOffset), eRNX_W_HEADER_DATA_MISSING);
    EXPECT_EQ(FilesIn(oHost.sDir), 0u);
    ASSERT_FALSE(oHost.oListener.vMessages.empty());
    EXPECT_EQ(oHost.oListener.vMessages.back().uCode, uint32_t(eRNX_W_HEADER_DATA_MISSING));
    EXPECT_EQ(oHost.oListener.vMessages.back().uLabel, uint32_t(eLABEL_RCV_CLOCK_OFFS_APPL));
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(WithClockOffset(GpsEpochAt(60.0), -0.5, eRNX_EPOCH_CLOCK_OFFSET_GIVEN)),
              eRNX_W_HEADER_DATA_MISSING);
    oHost.In().SetSuppressedLabels(0);
    EXPECT_EQ(oHost.In().WriteEpochCopy(WithClockOffset(GpsEpochAt(90.0), 0.25, eRNX_EPOCH_CLOCK_OFFSET_GIVEN)),
              eRNX_W_HEADER_DATA_MISSING);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);

    CObsHost oWide(FreshDir());
    oWide.SetStation();
    for (double dOffset : {1e20, -1e15})
        EXPECT_EQ(oWide.In().WriteEpochCopy(WithClockOffset(GpsEpochAt(0.0), dOffset, eRNX_EPOCH_CLOCK_OFFSET_GIVEN)),
                  eRNX_W_DATA_INVALID);
    EXPECT_EQ(FilesIn(oWide.sDir), 0u);
    EXPECT_EQ(oWide.In().WriteEpochCopy(WithClockOffset(GpsEpochAt(0.0), 1234.5678901234, eRNX_EPOCH_CLOCK_OFFSET_GIVEN)),
              eRNX_S_OK);
    EXPECT_EQ(oWide.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oWide.Release();
    EXPECT_NE(TextOf(OnlyFileIn(oWide.sDir)).find(" 1234.5678901234"), std::string::npos);
    ExpectReadBackEqual(OnlyFileIn(oWide.sDir), oWide.oExpected);
}

// With a frequency manager, an epoch whose offset bits say "applied" goes into a file that says
// RCV CLOCK OFFS APPL 0 at its time plus the offset, its code and phase values moved with it; the
// comparison and the fuzz oracle expected the host's time. They now expect the file's terms.
// Fuzz input: tests/data/fuzz/write_obs-clock-offset-moves-epoch.bin
TEST(FuzzRegressions, EpochMovedToTheFileClockTermsComesBackInThem)
{
    CFixedFrequency oFrequency;
    CObsHost oHost(FreshDir(), CObsHost::Start::Bare, &oFrequency);
    ASSERT_NE(oHost.pInput, nullptr);
    oHost.SetStation();
    {
        IRnxWriterInputObs& oIn = oHost.In();
        const uint32_t uApplied = eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        EXPECT_EQ(oIn.WriteEpochCopy(WithClockOffset(GpsEpochAt(0.0), 0.001, uApplied)), eRNX_S_OK);
        EXPECT_EQ(oIn.WriteEpochCopy(WithClockOffset(GpsEpochAt(30.0), 0.001, eRNX_EPOCH_CLOCK_OFFSET_GIVEN)),
                  eRNX_S_OK);
    }
    const std::string sPath = oHost.Finish();
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("> 2024 03 28 00 00  0.0010000  0  1"), std::string::npos) << sText;
    EXPECT_NE(sText.find("G05  21299792.583    22575420.125"), std::string::npos) << sText;
    EXPECT_NE(sText.find("> 2024 03 28 00 00 30.0000000  0  1"), std::string::npos) << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A cycle-slip record before the first data epoch gave TIME OF FIRST OBS its time, and one after
// the last gave TIME OF LAST OBS its time, and the comparison expected those of the data epochs: a
// cycle-slip record is a data record too. Fuzz inputs:
// tests/data/fuzz/write_obs-first-record-cycle-slips.bin, write_obs-last-record-cycle-slips.bin
TEST(FuzzRegressions, CycleSlipRecordMayGiveTheFirstObservationTime)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSEPOCH oSlips = GpsEpochAt(0.0);
    oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oSlips), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.5)), eRNX_S_OK);
    oHost.Release();
    const std::string sText = TextOf(OnlyFileIn(oHost.sDir));
    EXPECT_NE(sText.find("  2024    03    28    00    00    0.0000000     GPS         TIME OF FIRST OBS"),
              std::string::npos)
        << sText;
    // The reader delivers the cycle-slip record as an event.
    readback::CExpectedObs oExpected = WithoutEpoch(oHost.oExpected, 0);
    oExpected.AddEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, oSlips.oEpoch));
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oExpected);

    CObsHost oLast(FreshDir());
    oLast.SetStation();
    EXPECT_EQ(oLast.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oLast.In().WriteEpochCopy(GpsEpochAt(0.5)), eRNX_S_OK);
    oSlips = GpsEpochAt(0.25);
    oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
    EXPECT_EQ(oLast.In().WriteEpochCopy(oSlips), eRNX_S_OK);
    oLast.Release();
    EXPECT_NE(TextOf(OnlyFileIn(oLast.sDir))
                  .find("  2024    03    28    00    00    0.2500000     GPS         TIME OF LAST OBS"),
              std::string::npos)
        << TextOf(OnlyFileIn(oLast.sDir));
    oExpected = WithoutEpoch(oLast.oExpected, 2);
    oExpected.AddEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, oSlips.oEpoch));
    ExpectReadBackEqual(OnlyFileIn(oLast.sDir), oExpected);
}

// A satellite given twice in one epoch whose first entry had no value left once the exclusions
// were taken out: the writer leaves that entry out, and the comparison paired the second entry's
// values with it. An entry the writer leaves out is not one of those read.
// Fuzz input: tests/data/fuzz/write_obs-satellite-left-empty.bin
TEST(FuzzRegressions, SatelliteLeftWithoutValuesIsNotPairedWithTheNextEntry)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSKEY oPhase;
    oPhase.iSystem = eRNX_SYS_GPS;
    oPhase.uSatellite = 5;
    oPhase.oCode = MakeCode("L1C");
    oHost.In().AddExclusion(oPhase);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    RNX_SATOBS oOnlyPhase = oEpoch.vSatellites[0];
    oOnlyPhase.vValues.erase(oOnlyPhase.vValues.begin());
    oEpoch.vSatellites.insert(oEpoch.vSatellites.begin(), oOnlyPhase);
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sText = TextOf(OnlyFileIn(oHost.sDir));
    EXPECT_NE(sText.find("> 2024 03 28 00 00  0.0000000  0  1\r\nG05  21000000.125"), std::string::npos) << sText;
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// With the types collected from the data, the comparison took the values of a satellite of a system
// without a letter as declared, and expected them back; the writer declares and writes no such
// system. Fuzz input: tests/data/fuzz/write_obs-collected-types-unlettered-system.bin
TEST(FuzzRegressions, CollectedTypesLeaveOutSystemsWithoutALetter)
{
    CObsHost oHost(FreshDir());
    uint32_t uOptions = 0;
    oHost.In().GetOptions(uOptions);
    oHost.In().SetOptions(uOptions | eRNX_WO_OBSTYPES_FROM_DATA);
    oHost.SetStationItems("FUZZ", "10001M001", "RECEIVER", "ANTENNA");
    for (double dSeconds : {0.0, 30.0}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(dSeconds);
        RNX_SATOBS oUnlettered = oEpoch.vSatellites[0];
        oUnlettered.uSystem = 12;
        oUnlettered.uSatellite = 7;
        oEpoch.vSatellites.push_back(oUnlettered);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
    oHost.Release();
    const std::string sText = TextOf(OnlyFileIn(oHost.sDir));
    EXPECT_NE(sText.find("G    2 C1C L1C"), std::string::npos) << sText;
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
}

// ---------------------------------------------------------------------------------------------
// Observation INTERVAL and decimation

// A file begun by a timed event took the event's time as that of an epoch, so the spacing from the
// event to the first epoch became INTERVAL. The spacing is that of the epochs alone.
// Fuzz input: tests/data/fuzz/copy_obs-interval-from-an-event.bin
TEST(FuzzRegressions, IntervalIsTheSpacingOfTheEpochsNotOfAnEventBeforeThem)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, GpsEpochAt(0.0).oEpoch)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(90.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_EQ(IntervalField(sPath), "60.000");
}

// An interval the writer refuses (101) after the header went into the file in a header record, and
// the reader took it as the file's. It is refused and the file keeps the spacing of its epochs.
// Fuzz input: tests/data/fuzz/write_obs-interval-refused-in-the-body.bin
TEST(FuzzRegressions, IntervalRefusedAfterTheHeaderIsNotWritten)
{
    for (const double dInterval : {-2332.396, -0.0001, 0.0}) {
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetInterval(dInterval, 0.0), eRNX_W_HEADER_DATA_UNKNOWN) << dInterval;
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        ExpectReadBackEqual(sPath, oHost.oExpected);
        EXPECT_EQ(ReadFile(sPath).find("INTERVAL", ReadFile(sPath).find("END OF HEADER")), std::string::npos)
            << dInterval;
    }
}

// Epochs more than a million seconds apart: the 10 columns of INTERVAL hold their spacing with two
// decimals, and that is what the reader gives back.
// Fuzz input: tests/data/fuzz/copy_obs-interval-wider-than-its-field.bin
TEST(FuzzRegressions, IntervalWiderThanItsFieldKeepsTheDecimalsThatFit)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    oHost.In().SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    RNX_OBSEPOCH oFirst = GpsEpochAt(16.4427602);
    RNX_OBSEPOCH oLater = GpsEpochAt(17.4437602);
    oLater.oEpoch.uMonth = 6;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oFirst), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(oLater), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_EQ(IntervalField(sPath), "7948801.00");
}

// Without a frequency manager a receiver clock offset does not move an epoch, so decimation drops
// one at the time of the last epoch written whatever its offset.
// Fuzz input: tests/data/fuzz/copy_obs-clock-offset-keeps-the-time.bin
TEST(FuzzRegressions, ClockOffsetWithoutFrequenciesLeavesDecimationAlone)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetInterval(29.0, 0.0), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
    RNX_OBSEPOCH oOffset = GpsEpochAt(60.0);
    oOffset.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    oOffset.dRcvClockOffset = -5.000000000001;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oOffset), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(120.0)), eRNX_S_OK);
    oHost.Release();
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), WithoutEpoch(oHost.oExpected, 1));
}

// Decimation drops an epoch at the time of the last one written; the same time coming back after
// another day's file is written again, into a file of its own.
TEST(FuzzRegressions, EpochOfADecimatedTimeComingBackIsWrittenAgain)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetInterval(30.0, 0.0), eRNX_S_OK);
    RNX_OBSEPOCH oNextDay = GpsEpochAt(0.0);
    oNextDay.oEpoch.uDay = 29;
    for (const RNX_OBSEPOCH& roEpoch : {GpsEpochAt(60.0), GpsEpochAt(60.0), oNextDay, GpsEpochAt(60.0)})
        EXPECT_EQ(oHost.In().WriteEpochCopy(roEpoch), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDir), 3u);
    const readback::CExpectedObs oFirst = WithoutEpoch(WithoutEpoch(WithoutEpoch(oHost.oExpected, 3), 2), 1);
    ExpectReadBackEqual(oHost.sDir + "/FUZZ0880.24O", oFirst);
    ExpectReadBackEqual(oHost.sDir + "/FUZZ0890.24O", WithoutEpoch(WithoutEpoch(WithoutEpoch(oHost.oExpected, 3), 1), 0));
    ExpectReadBackEqual(oHost.sDir + "/FUZZ0880_1.24O", oFirst);
}

// Two epochs that differ by less than the 0.1 us the file shows are one time there: INTERVAL is the
// spacing of the times as written, not a sliver of a microsecond printed as 0.000.
// Fuzz input: tests/data/fuzz/write_obs-spacing-below-the-written-time.bin
TEST(FuzzRegressions, SpacingBelowTheWrittenTimeIsNoInterval)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    for (const double dSeconds : {0.0000001, 0.0000001 + 1e-12, 30.0000001})
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(dSeconds)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_EQ(IntervalField(sPath), "30.000");
}

// A cycle-slip record counted in the smallest spacing of the file's epochs, as the last epoch
// before the next one: INTERVAL came out as the spacing from the record to an epoch. The reader
// delivers the record as an event; the spacing is that of the epochs of observations.
// Fuzz input: tests/data/fuzz/write_obs-interval-from-a-slip-record.bin
TEST(FuzzRegressions, IntervalIsNotTheSpacingToACycleSlipRecord)
{
    struct Case {
        double dSlips;                 // the cycle-slip record's time
        std::vector<double> vEpochs;   // the epochs' times; the record goes before the first later one
    };
    for (const Case& c : {Case{0.0, {0.5, 30.5}}, Case{10.0, {0.0, 30.0}}}) {
        SCOPED_TRACE(c.dSlips);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        RNX_OBSEPOCH oSlips = GpsEpochAt(c.dSlips);
        oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
        size_t uSlipsAt = c.vEpochs.size();
        for (size_t u = 0; u < c.vEpochs.size(); ++u) {
            if (uSlipsAt == c.vEpochs.size() && c.vEpochs[u] > c.dSlips) {
                uSlipsAt = u;
                EXPECT_EQ(oHost.In().WriteEpochCopy(oSlips), eRNX_S_OK);
            }
            EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(c.vEpochs[u])), eRNX_S_OK);
        }
        const std::string sPath = oHost.Finish();
        EXPECT_EQ(IntervalField(sPath), "30.000") << TextOf(sPath);
        readback::CExpectedObs oExpected = WithoutEpoch(oHost.oExpected, uSlipsAt);
        oExpected.AddEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, oSlips.oEpoch));
        ExpectReadBackEqual(sPath, oExpected);
    }
}

// A tolerance far below zero made the step to the next due epoch longer than the calendar carry
// takes, and epochs within the interval came out written. No epoch after the one that set the step
// is due then; a tolerance above the interval leaves every epoch due.
// Fuzz input: tests/data/fuzz/write_obs-interval-tolerance-far-below-zero.bin
TEST(FuzzRegressions, IntervalWithAToleranceFarBelowZeroDecimatesEverythingAfter)
{
    for (const double dTolerance : {-8.5e51, -1e12, 31.0, 1e52}) {
        SCOPED_TRACE(dTolerance);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        const eRNX_ERROR eInterval = oHost.In().SetInterval(30.0, dTolerance);
        EXPECT_EQ(eInterval, dTolerance > 30.0 ? eRNX_W_HEADER_DATA_UNKNOWN : eRNX_S_OK);
        for (const double dSeconds : {30.0, 45.0, 59.5})
            EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(dSeconds)), eRNX_S_OK);
        oHost.Release();
        const std::string sText = TextOf(OnlyFileIn(oHost.sDir));
        const bool bAllDue = dTolerance > 30.0;
        // The first epoch after the interval is due; it sets the step to the next.
        EXPECT_NE(sText.find("> 2024 03 28 00 00 30.0000000"), std::string::npos) << sText;
        EXPECT_EQ(sText.find("> 2024 03 28 00 00 45.0000000") != std::string::npos, bAllDue) << sText;
        ExpectReadBackEqual(OnlyFileIn(oHost.sDir),
                            bAllDue ? oHost.oExpected : WithoutEpoch(WithoutEpoch(oHost.oExpected, 3), 2));
    }
}

// The observation writer wrote control characters in PGM / RUN BY / DATE and in the DCBS and PCVS
// program and source fields as blanks, and the reader trims those fields on both sides: a control
// character before the text came back as nothing. Such texts are refused, as the other writers
// refuse them in PGM / RUN BY / DATE; blanks around a text are trimmed and read back.
// Fuzz inputs: tests/data/fuzz/write_obs-control-character-program.bin,
// write_obs-control-character-pcvs-program.bin, write_obs-control-character-pcvs-source.bin
TEST(FuzzRegressions, ObservationProgramAndCorrectionTextsWithControlCharactersAreRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "PROG";
    for (const std::string& rsText : {std::string("\x01\x02  OPERATOR"), std::string("RUN\tBY"), std::string("\x7F")}) {
        oProgram.sRunBy = rsText;
        EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_W_DATA_INVALID) << rsText;
        RNX_PGMRUNBYDATE oBadProgram;
        oBadProgram.sProgram = rsText;
        EXPECT_EQ(oHost.In().SetPgmRunByDate(oBadProgram), eRNX_W_DATA_INVALID) << rsText;
        RNX_CORRAPPLIED oCorrection;
        oCorrection.uSystem = eRNX_SYS_GPS;
        oCorrection.sProgram = "PCV";
        oCorrection.sSource = rsText;
        EXPECT_EQ(oHost.In().SetPcvsApplied(oCorrection), eRNX_W_DATA_INVALID) << rsText;
        oCorrection.sProgram = rsText;
        oCorrection.sSource = "SOURCE";
        EXPECT_EQ(oHost.In().SetDcbsApplied(oCorrection), eRNX_W_DATA_INVALID) << rsText;
    }
    oProgram.sRunBy = "  OPERATOR  ";
    EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_S_OK);
    RNX_CORRAPPLIED oCorrection;
    oCorrection.uSystem = eRNX_SYS_GPS;
    oCorrection.sProgram = " PCV";
    oCorrection.sSource = " SOURCE ";
    EXPECT_EQ(oHost.In().SetPcvsApplied(oCorrection), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_NE(ReadFile(sPath).find("PROG                OPERATOR"), std::string::npos);
}

// A marker name of blanks and control characters was written as a blank MARKER NAME line, which
// reads back as no name; an empty name left the host's blank line in the file too. Either is no
// name, and the file gets the default one.
// Fuzz inputs: tests/data/fuzz/write_obs-control-character-marker-name.bin,
// tests/data/fuzz/copy_obs-blank-marker-name.bin
TEST(FuzzRegressions, BlankObservationMarkerNameGivesTheDefault)
{
    for (const std::string& rsName : {std::string(), std::string("   "), std::string("\x01\x1F \x7F")}) {
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        EXPECT_EQ(oHost.In().SetMarkerName(rsName), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        ExpectReadBackEqual(sPath, oHost.oExpected);
        EXPECT_NE(ReadFile(sPath).find("MARKER" + std::string(54, ' ') + "MARKER NAME"), std::string::npos)
            << rsName.size();
    }
}

// A station header that gives none of the observer, receiver or antenna fields keeps those set
// before, as the writer documents; the comparison took them as emptied.
// Fuzz input: tests/data/fuzz/write_obs-station-without-antenna.bin
TEST(FuzzRegressions, StationHeaderWithoutAntennaKeepsTheOneSet)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "NEXT";
    oStation.uMarkerType = eRNX_MARKER_GEODETIC;
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = 4027881.8;
    oStation.oApproxPosition.dC2 = 306998.2;
    oStation.oApproxPosition.dC3 = 4919498.1;
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("0815                ANTENNA"), std::string::npos);
    EXPECT_NE(sText.find("4711                RECEIVER"), std::string::npos);
    EXPECT_NE(sText.find("OBSERVER            AGENCY"), std::string::npos);
}

// An event without a time given to a file the host opened is held for that file's header. When
// the host then took away the last observation types (an empty type list, or an exclusion of the
// system), no header could be written any more and the event, accepted with 0, was lost with the
// file. The header is written before such a change, with the event after it.
// Fuzz inputs: tests/data/fuzz/write_obs-held-event-types-removed.bin,
// tests/data/fuzz/write_obs-held-event-system-excluded.bin
TEST(FuzzRegressions, HeldEventReachesItsFileWhenTheTypesGo)
{
    const std::vector<std::pair<const char*, std::function<void(IRnxWriterInputObs&)>>> vCases = {
        {"types removed",
         [](IRnxWriterInputObs& ro) {
             RNX_SYSOBSTYPES oNone;
             oNone.uSystem = eRNX_SYS_GPS;
             EXPECT_EQ(ro.SetSysObsTypes(oNone), eRNX_S_OK);
         }},
        {"system excluded", [](IRnxWriterInputObs& ro) { ro.ExcludeSystems(1u << eRNX_SYS_GPS); }},
        {"code excluded",
         [](IRnxWriterInputObs& ro) {
             RNX_OBSKEY oKey;
             oKey.oCode = MakeCode("C1C");
             ro.AddExclusion(oKey);
             oKey.oCode = MakeCode("L1C");
             ro.AddExclusion(oKey);
         }},
    };
    for (const auto& roCase : vCases) {
        SCOPED_TRACE(roCase.first);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        ASSERT_EQ(oHost.In().OpenFile("named.rnx"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_S_OK);
        roCase.second(oHost.In());
        oHost.Release();
        const ReadBack oRead = ReadFolder(oHost.sDir);
        ExpectReadsCleanly(oRead);
        EXPECT_EQ(oRead.vFiles, std::vector<std::string>{"named.rnx"});
        // A file of events alone has no first observation time: the writer said so for its header.
        for (const LineReport& roMessage : oRead.vMessages) {
            const bool bTold = oHost.oListener.MessageCount(roMessage.uCode, roMessage.uLabel) > 0;
            EXPECT_TRUE(roMessage.uCode == eRNX_W_HEADER_DATA_MISSING && bTold) << roMessage;
        }
        EXPECT_EQ(oRead.vEventFlags, std::vector<uint32_t>{eRNX_EPOCHFLAG_EXTERNAL_EVENT});
    }
}

// Phases in a file whose header declares a shift: those given without the shift bit are written as
// given, so a reader that takes the shifts off hands them out moved by the correction; a value
// that the writer's shift brings to a zero cell is one the file does not hold, as a zero given.
// The comparison judged both on the host's values.
// Fuzz run: the write target's short exploration with seed 1
TEST(FuzzRegressions, PhasesInAFileWithShiftsReadBackAsGiven)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oShift = MakePhaseShift(eRNX_SYS_GPS, "L1C");
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, -0.25), eRNX_S_OK);
    struct Case {
        uint32_t uBits;
        double dPhase;
    };
    const Case aCases[] = {
        {eRNX_EPOCH_PHASE_SHIFTS, 20000000.5},
        {eRNX_EPOCH_PHASE_SHIFTS, 0.25},
        {eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED, 0.0},
        {0u, 20000000.0},
    };
    for (size_t u = 0; u < std::size(aCases); ++u) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(60.0 * static_cast<double>(u));
        oEpoch.uBits = aCases[u].uBits;
        oEpoch.vSatellites[0].vValues[1].dValue = aCases[u].dPhase;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK) << u;
    }
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("    20000000.25000"), std::string::npos) << sText;
    EXPECT_NE(sText.find("    20000000.00000"), std::string::npos) << sText;
}

// The satellites of a phase shift are written in their order, not in the host's: the comparison
// took the list given out of order as missing.
// Fuzz inputs: tests/data/fuzz/write_obs-phase-shift-satellite-order.bin,
// tests/data/fuzz/copy_obs-phase-shift-satellite-order.bin
TEST(FuzzRegressions, PhaseShiftSatellitesGivenOutOfOrderReadBack)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oShift = MakePhaseShift(eRNX_SYS_GPS, "L1C", {12, 5, 30});
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    oEpoch.uBits = eRNX_EPOCH_PHASE_SHIFTS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_NE(ReadFile(sPath).find("G05 G12 G30"), std::string::npos) << ReadFile(sPath);
}

// The observation types of a station header are not the writer's: the file keeps the types set
// before, which the comparison took as replaced.
// Fuzz input: tests/data/fuzz/write_obs-station-types-stay.bin
TEST(FuzzRegressions, StationHeaderKeepsTheWritersObservationTypes)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "FUZZ";
    oStation.sMarkerNumber = "10001M001";
    oStation.uMarkerType = eRNX_MARKER_GEODETIC;
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = 4027881.8;
    oStation.oApproxPosition.dC2 = 306998.2;
    oStation.oApproxPosition.dC3 = 4919498.1;
    RNX_SYSOBSTYPES oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    oGalileo.vCodes = MakeCodes({"C1C"});
    oStation.vObsTypes.push_back(oGalileo);
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_EQ(ReadFile(sPath).find("E    1 C1C"), std::string::npos) << ReadFile(sPath);
}

// An epoch line has no time system: the reader takes every epoch of a file in the one of its TIME
// OF FIRST OBS. An epoch or event of another system was written as given and came back in the
// file's; it is refused (106) and leaves the file as it was. Fuzz input:
// tests/data/fuzz/write_obs-epoch-time-system.bin
TEST(FuzzRegressions, TimeOfAnotherSystemStaysOutOfTheFile)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    for (uint32_t uSystem : {eRNX_TIME_BDT, eRNX_TIME_GAL, eRNX_TIME_UTC}) {
        RNX_OBSEPOCH oOther = GpsEpochAt(30.0);
        oOther.oEpoch.uTimeSystem = uSystem;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oOther), eRNX_W_DATA_INVALID) << uSystem;
        EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, oOther.oEpoch)), eRNX_W_DATA_INVALID)
            << uSystem;
    }
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(60.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(TextOf(sPath).find("> 2024 03 28 00 00 30.0000000"), std::string::npos) << TextOf(sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A receiver clock offset of years moved the epoch time through a calendar carry made for seconds
// to hours, which gave another time than the offset says; such a shift is refused (106). Fuzz
// input: tests/data/fuzz/write_obs-clock-shift-too-long.bin
TEST(FuzzRegressions, ClockShiftLongerThanTheCalendarCarryIsRefused)
{
    CFixedFrequency oFrequency;
    CObsHost oHost(FreshDir(), CObsHost::Start::Bare, &oFrequency);
    ASSERT_NE(oHost.pInput, nullptr);
    oHost.SetStation();
    {
        IRnxWriterInputObs& oIn = oHost.In();
        const uint32_t uApplied = eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED;
        EXPECT_EQ(oIn.WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        // Without values to move, only the time tells.
        RNX_OBSEPOCH oEmpty = GpsEpochAt(30.0);
        oEmpty.vSatellites.clear();
        for (double dOffset : {-466354485566.136, 3.0e7, -29.0 * 86400.0})
            EXPECT_EQ(oIn.WriteEpochCopy(WithClockOffset(oEmpty, dOffset, uApplied)), eRNX_W_DATA_INVALID) << dOffset;
        // Within the month the carry is right.
        oEmpty.oEpoch = GpsEpochAt(60.0).oEpoch;
        EXPECT_EQ(oIn.WriteEpochCopy(WithClockOffset(oEmpty, 2.0 * 3600.0, uApplied)), eRNX_S_OK);
        EXPECT_EQ(oIn.WriteEpochCopy(WithClockOffset(GpsEpochAt(90.0), 0.5, uApplied)), eRNX_S_OK);
    }
    const std::string sPath = oHost.Finish();
    EXPECT_NE(TextOf(sPath).find("> 2024 03 28 02 01  0.0000000  0  0"), std::string::npos) << TextOf(sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// RCV CLOCK OFFS APPL follows the option word when the header is written, whether SetOptions or
// SetRcvClockOffsApplied changed it last; the comparison followed the setter alone. Fuzz input:
// tests/data/fuzz/write_obs-clock-applied-option.bin
TEST(FuzzRegressions, ClockOffsetsAppliedFollowsTheOptionWord)
{
    for (const bool bSetter : {true, false}) {
        SCOPED_TRACE(bSetter);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        EXPECT_EQ(oHost.In().SetRcvClockOffsApplied(bSetter), eRNX_S_OK);
        uint32_t uOptions = 0;
        oHost.In().GetOptions(uOptions);
        oHost.In().SetOptions(bSetter ? uOptions & ~uint32_t(eRNX_WO_RCV_CLOCK_OFFS_APPL)
                                      : uOptions | eRNX_WO_RCV_CLOCK_OFFS_APPL);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        const std::string sLine = std::string(bSetter ? "     0" : "     1") + std::string(54, ' ') + "RCV CLOCK OFFS APPL";
        EXPECT_NE(TextOf(sPath).find(sLine), std::string::npos) << TextOf(sPath);
        ExpectReadBackEqual(sPath, oHost.oExpected);
    }
}

// LEAP SECONDS of an observation file stand on the GPS base: values prepared for BDT are taken to
// it where the line names no other system, and before 3.03 the line names no system. The comparison
// took the values as given and expected a GPS named on a 3.01 line; later it moved the values of a
// BDT record whose line names another system (QZS), which holds that system's values as given.
// Fuzz inputs: tests/data/fuzz/write_obs-leap-seconds-prepared-for-bdt.bin,
// tests/data/fuzz/write_obs-leap-seconds-gps-before-303.bin,
// tests/data/fuzz/write_obs-leap-seconds-bdt-record-other-line.bin
TEST(FuzzRegressions, LeapSecondsComeBackOnTheGpsBase)
{
    struct Case {
        const char* pName;
        uint32_t uTimeSystem, uLineTimeSystem;
        int32_t iCurrent, iFuture;
        uint16_t uWeek;
        uint8_t uDay;
        const char* pLine;
    };
    const Case aCases[] = {
        {"prepared for BDT", eRNX_TIME_BDT, eRNX_TIME_NONE, 4, 4, 573, 6, "    18    18  1929     7   "},
        {"line names GPS", eRNX_TIME_NONE, eRNX_TIME_GPS, 18, 18, 1929, 7, "    18    18  1929     7   "},
        {"BDT record, line names QZS", eRNX_TIME_BDT, eRNX_TIME_QZS, 15, 8, 771, 3, "    15     8   771     3   "},
    };
    for (const Case& roCase : aCases) {
        SCOPED_TRACE(roCase.pName);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        RNX_LEAPSECONDS oLeap;
        oLeap.uTimeSystem = roCase.uTimeSystem;
        oLeap.uLineTimeSystem = roCase.uLineTimeSystem;
        oLeap.iCurrent = roCase.iCurrent;
        oLeap.iFuture = roCase.iFuture;
        oLeap.uWeek = roCase.uWeek;
        oLeap.uDay = roCase.uDay;
        EXPECT_EQ(oHost.In().SetLeapSeconds(oLeap), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        EXPECT_NE(TextOf(sPath).find(std::string("     3.01")), std::string::npos) << TextOf(sPath);
        EXPECT_NE(TextOf(sPath).find(std::string(roCase.pLine) + std::string(33, ' ') + "LEAP SECONDS"),
                  std::string::npos)
            << TextOf(sPath);
        ExpectReadBackEqual(sPath, oHost.oExpected);
    }
}

// A program date given without a zone is written without one, and the reader takes a date without
// a zone as local time; the comparison expected no zone back. Fuzz input:
// tests/data/fuzz/write_obs-program-date-without-zone.bin
TEST(FuzzRegressions, ProgramDateWithoutZoneComesBackAsLocalTime)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "HOST";
    oProgram.sRunBy = "FUZZ";
    oProgram.oDate = MakeEpoch(eRNX_TIME_NONE, 2023, 3, 18, 14, 14, 9.0);
    EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_NE(TextOf(sPath).find("20230318 141409     PGM / RUN BY / DATE"), std::string::npos) << TextOf(sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A version given while a file is written is the next file's: the lines the open file still takes
// (a phase shift after its header) kept its form, and came with the other version's label.
// Fuzz inputs: tests/data/fuzz/write_obs-version-while-a-file-is-open.bin
TEST(FuzzRegressions, VersionGivenWhileAFileIsOpenLeavesItsLines)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_RINEXVERSIONTYPE oVersion = VersionType(3.04f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oVersion.fVersion = 3.01f;
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = MakeCode(eRNX_OBSTYPE_L, 2, 0);   // no attribute: a 3.01 code only
    EXPECT_NE(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    oShift.oCode = MakeCode("L1C");
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(oHost.sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_TRUE(oRead.vMessages.empty()) << oRead.vMessages.front();
    EXPECT_EQ(oRead.uEpochs, 2u);
    const std::string sText = ReadFile(OnlyFileIn(oHost.sDir));
    EXPECT_EQ(sText.find("     3.04"), 0u) << sText;
    EXPECT_NE(sText.find("G L1C  0.25000"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("SYS / PHASE SHIFTS"), std::string::npos) << sText;
    // The shift reaches the epoch after it only.
    readback::CExpectedObs oInFile = oHost.oExpected;
    oInFile.oVersionType.fVersion = 3.04f;
    ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oInFile);
}

// The version given while a file was open is the one of the file opened next.
TEST(FuzzRegressions, VersionGivenWhileAFileIsOpenIsTheNextFiles)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_RINEXVERSIONTYPE oVersion = VersionType(3.04f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    ASSERT_EQ(oHost.In().OpenFile("first.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oVersion.fVersion = 3.01f;
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    ASSERT_EQ(oHost.In().OpenFile("second.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(oHost.sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_EQ(oRead.uEpochs, 2u);
    const std::string sSecond = ReadFile(oHost.sDir + "/second.rnx");
    EXPECT_EQ(sSecond.find("     3.01"), 0u) << sSecond;
    EXPECT_NE(sSecond.find("SYS / PHASE SHIFTS"), std::string::npos) << sSecond;
}

// A code given twice for one satellite has one cell: the last value given that is not NaN. The
// comparison paired the first with it.
// Fuzz input: tests/data/fuzz/write_obs-code-given-twice-in-a-line.bin
TEST(FuzzRegressions, CodeGivenTwiceForASatelliteKeepsTheLastValue)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    oHost.In().SetOptions(eRNX_WO_ALL_INDICATORS);
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<std::pair<double, uint8_t>>> vCases = {
        {{21000000.125, 0}, {21000001.5, 1}},
        {{21000000.125, 2}, {kNaN, 0}},
        {{kNaN, 0}, {21000002.25, 3}, {kNaN, 0}},
    };
    for (size_t u = 0; u < vCases.size(); ++u) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(30.0 * static_cast<double>(u));
        std::vector<RNX_OBSVALUE>& rvValues = oEpoch.vSatellites[0].vValues;
        rvValues.erase(rvValues.begin());   // the phase stays
        for (const auto& roGiven : vCases[u]) {
            RNX_OBSVALUE oValue;
            oValue.oCode = MakeCode("C1C");
            oValue.dValue = roGiven.first;
            oValue.uSSI = roGiven.second;
            rvValues.push_back(oValue);
        }
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK) << u;
    }
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    for (const char* pCell : {"  21000001.50001", "  21000000.12502", "  21000002.25003"})
        EXPECT_NE(sText.find(pCell), std::string::npos) << pCell << "\n" << sText;
}

// Types collected from the data: a code without a letter had the whole list of its system refused,
// so the system's satellites were left out of epochs accepted; now the code alone stays out. A
// system the version cannot declare (QZSS before 3.02) stays out as a whole, as the comparison
// now knows.
// Fuzz inputs: tests/data/fuzz/write_obs-collected-code-without-a-letter.bin,
// tests/data/fuzz/write_obs-collected-system-of-a-later-version.bin
TEST(FuzzRegressions, TypesFromTheDataLeaveOutWhatCannotBeDeclared)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const RNX_RINEXVERSIONTYPE oVersion = VersionType(3.01f, eRNX_FILETYPE_OBS, eRNX_SYS_MIXED);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    RNX_SYSOBSTYPES oNone;
    oNone.uSystem = eRNX_SYS_GPS;
    EXPECT_EQ(oHost.In().SetSysObsTypes(oNone), eRNX_S_OK);
    oHost.In().SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    for (const uint32_t uSystem : {uint32_t(eRNX_SYS_GLONASS), uint32_t(eRNX_SYS_QZSS)}) {
        RNX_SATOBS oSat = oEpoch.vSatellites[0];
        oSat.uSystem = uSystem;
        oSat.uSatellite = 3;
        RNX_OBSVALUE oUnlettered = oSat.vValues[0];
        oUnlettered.oCode = MakeCode(eRNX_OBSTYPE_D, 11, 2);   // band 11 has no letter
        oSat.vValues.push_back(oUnlettered);
        oEpoch.vSatellites.push_back(oSat);
    }
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    // Collected from the data, the types are the ones the values have.
    readback::CExpectedObs oFromData = oHost.oExpected;
    oFromData.vObsTypes.clear();
    ExpectReadBackEqual(sPath, oFromData);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("R    2 C1C L1C"), std::string::npos) << sText;
    EXPECT_NE(sText.find("R03  21000000.125"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("J03"), std::string::npos) << sText;
}

// A mask bit of no system with a letter excludes nothing, so the writer keeps a satellite given
// without values as a line of its own; the comparison took it as left out and paired a second
// entry of the satellite with that blank line.
// Fuzz input: tests/data/fuzz/write_obs-exclusion-of-no-system.bin
TEST(FuzzRegressions, ExclusionOfNoSystemKeepsEmptySatelliteLines)
{
    for (const uint32_t uMask : {1u << 0, 1u << 9}) {
        SCOPED_TRACE(uMask);
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        oHost.In().ExcludeSystems(uMask);
        RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
        RNX_SATOBS oEmpty = oEpoch.vSatellites[0];
        oEmpty.vValues.clear();
        oEpoch.vSatellites.insert(oEpoch.vSatellites.begin(), oEmpty);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
        oHost.Release();
        ExpectReadBackEqual(OnlyFileIn(oHost.sDir), oHost.oExpected);
    }
}

// A GLONASS bias that needs more than its 8 columns with 3 decimals is written with fewer; the
// comparison asked for all 3.
// Fuzz input: tests/data/fuzz/write_obs-glonass-bias-with-fewer-decimals.bin
TEST(FuzzRegressions, GlonassBiasKeepsTheDecimalsItsColumnsHold)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const RNX_RINEXVERSIONTYPE oVersion = VersionType(3.04f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS);
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    RNX_GLOCODPHSBIS oBiases;
    oBiases.dC1C = -98765.432;
    oBiases.dC1P = 1234.5678;
    oBiases.dC2C = 0.0;
    oBiases.dC2P = 0.0;
    EXPECT_EQ(oHost.In().SetGlonassCodPhsBis(oBiases), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_NE(ReadFile(sPath).find(" C1C -98765.4 C1P 1234.568"), std::string::npos) << ReadFile(sPath);
}

// The observation writer writes a comment's control characters as blanks and cuts it at every
// carriage return, as it documents; the comparison took a lone carriage return for a blank, and so
// expected one line where the file has two. Bytes from 0x80, a comment of 60 characters, the empty
// one and runs of line breaks read back as the writer cut them.
// Fuzz input: tests/data/fuzz/write_obs-comment-lone-carriage-return.bin
TEST(FuzzRegressions, ObservationCommentsReadBackAsTheWriterCutsThem)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const std::string sSixty(60, 'D');
    for (const std::string& rsComment :
         {std::string("\xff\xff\xff\rNEXT LINE"), std::string("TAB\tAND\x01" "BELL\x7f"),
          std::string("\xe4\xf6\xfc HIGH BYTES \xff"), sSixty, std::string(), std::string("A\r\n\r\nB\n"),
          std::string("\n\r")})
        EXPECT_EQ(oHost.In().AddComment(rsComment), eRNX_S_OK) << rsComment;
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("\xff\xff\xff" + std::string(57, ' ') + "COMMENT\r\nNEXT LINE"), std::string::npos) << sText;
    EXPECT_NE(sText.find("TAB AND BELL "), std::string::npos) << sText;
    EXPECT_NE(sText.find(sSixty + "COMMENT"), std::string::npos) << sText;
    EXPECT_NE(sText.find("\r\n" + std::string(60, ' ') + "COMMENT"), std::string::npos) << sText;
}

// The header record's comments are replaced by a station header's and emptied by a start-moving
// or new-site flag after an epoch, as the writer documents: the comparison expected the comments
// given before in every later header.
// Fuzz inputs: tests/data/fuzz/write_obs-comments-of-the-station.bin,
// tests/data/fuzz/write_obs-comments-before-moving-antenna.bin
TEST(FuzzRegressions, StationHeaderAndMovingAntennaChangeTheComments)
{
    {
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        EXPECT_EQ(oHost.In().AddComment("GIVEN BEFORE THE STATION"), eRNX_S_OK);
        RNX_OBSHEADER oStation = StationLikeTheHost();
        oStation.vComments.push_back("OF THE STATION");
        EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        ExpectReadBackEqual(sPath, oHost.oExpected);
        const std::string sText = ReadFile(sPath);
        EXPECT_NE(sText.find("OF THE STATION"), std::string::npos) << sText;
        EXPECT_EQ(sText.find("GIVEN BEFORE THE STATION"), std::string::npos) << sText;
    }
    {
        // No position: each header gets the writer's own comment, after the move the only one.
        CObsHost oHost(FreshDir());
        RNX_SYSOBSTYPES oGps;
        oGps.uSystem = eRNX_SYS_GPS;
        oGps.vCodes = MakeCodes({"C1C", "L1C"});
        EXPECT_EQ(oHost.In().SetSysObsTypes(oGps), eRNX_S_OK);
        EXPECT_EQ(oHost.In().AddComment("GIVEN BEFORE THE FIRST EPOCH"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
        RNX_OBSEVENT oMoving;
        oMoving.oEpoch = GpsEpochAt(30.0).oEpoch;
        oMoving.uFlag = eRNX_EPOCHFLAG_MOVING_ANTENNA;
        EXPECT_EQ(oHost.In().WriteEvent(oMoving), eRNX_S_OK);
        RNX_OBSEPOCH oNextDay = GpsEpochAt(0.0);
        oNextDay.oEpoch.uDay = 29;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oNextDay), eRNX_S_OK);
        oHost.Release();
        const std::vector<std::string> vPaths = SortedFilesIn(oHost.sDir);
        ASSERT_EQ(vPaths.size(), 2u);
        EXPECT_NE(ReadFile(vPaths[0]).find("GIVEN BEFORE THE FIRST EPOCH"), std::string::npos);
        const std::string sSecond = ReadFile(vPaths[1]);
        EXPECT_EQ(sSecond.find("GIVEN BEFORE THE FIRST EPOCH"), std::string::npos) << sSecond;
        EXPECT_NE(sSecond.find("NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR"), std::string::npos) << sSecond;
        // The second file with its own epoch; it begins with the writer's start-moving line.
        readback::CExpectedObs oSecond = oHost.oExpected;
        oSecond.vEpochs.erase(oSecond.vEpochs.begin());
        oSecond.vEpochStates.erase(oSecond.vEpochStates.begin());
        oSecond.vEvents.clear();
        oSecond.bPassUntimedStationEvents = true;
        oSecond.ExpectReportedMissing(oHost.oListener, vPaths[1]);
        ExpectReadBackEqual(vPaths[1], oSecond);
    }
}

// A marker name whose first 60 characters write as blanks (control characters, the rest cut off)
// was written as a blank MARKER NAME line, which reads back as no name: it is none, and the file
// gets the default one.
// Fuzz input: tests/data/fuzz/write_obs-marker-name-blank-in-its-columns.bin
TEST(FuzzRegressions, MarkerNameBlankInItsColumnsGivesTheDefault)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetMarkerName(std::string(70, '\x13') + "NAME"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    EXPECT_NE(ReadFile(sPath).find("MARKER" + std::string(54, ' ') + "MARKER NAME"), std::string::npos);
}

// A station header's antenna delta replaces the one set before, of either kind; the comparison
// kept the one set before. A delta the setter would refuse refuses the station whole: before, both
// delta lines were dropped and none written.
// Fuzz input: tests/data/fuzz/write_obs-station-antenna-delta.bin
TEST(FuzzRegressions, StationHeaderAntennaDeltaReplacesTheOneSet)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_OBSHEADER oStation = StationLikeTheHost();
    oStation.oAntennaDelta.uKind = 99;
    oStation.oAntennaDelta.dC1 = 1.0;
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_W_DATA_INVALID);
    oStation.oAntennaDelta.uKind = eRNX_COORD_XYZ;
    oStation.oAntennaDelta.dC2 = 2.0;
    oStation.oAntennaDelta.dC3 = 3.0;
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    // The reader asks for the H/E/N line, which the writer reported missing.
    oHost.oExpected.ExpectReportedMissing(oHost.oListener, sPath);
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("        1.0000        2.0000        3.0000                  ANTENNA: DELTA X/Y/Z"),
              std::string::npos)
        << sText;
    EXPECT_EQ(sText.find("ANTENNA: DELTA H/E/N"), std::string::npos) << sText;
}

// Systems and codes the host excludes for every satellite are not declared: the comparison
// expected the host's types, and the system of the version line from them.
// Fuzz inputs: tests/data/fuzz/write_obs-excluded-code-not-declared.bin,
// tests/data/fuzz/write_obs-excluded-system-not-in-version.bin
TEST(FuzzRegressions, ExcludedTypesAreNotDeclared)
{
    for (const bool bSystem : {false, true}) {
        CObsHost oHost(FreshDir());
        oHost.SetStation();
        RNX_SYSOBSTYPES oGalileo;
        oGalileo.uSystem = eRNX_SYS_GALILEO;
        oGalileo.vCodes = MakeCodes({"C1C", "C5Q", "L5Q"});
        EXPECT_EQ(oHost.In().SetSysObsTypes(oGalileo), eRNX_S_OK);
        RNX_OBSKEY oKey;
        oKey.iSystem = eRNX_SYS_GALILEO;
        oKey.oCode = MakeCode("C5Q");
        oKey.oCode.uAttribute = 0;
        if (bSystem)
            oHost.In().ExcludeSystems(1u << eRNX_SYS_GPS);
        else
            oHost.In().AddExclusion(oKey);
        RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
        RNX_SATOBS oSat;
        oSat.uSystem = eRNX_SYS_GALILEO;
        oSat.uSatellite = 11;
        for (const char* pCode : {"C1C", "C5Q", "L5Q"}) {
            RNX_OBSVALUE oValue;
            oValue.oCode = MakeCode(pCode);
            oValue.dValue = 23000000.5;
            oSat.vValues.push_back(oValue);
        }
        oEpoch.vSatellites.push_back(oSat);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
        const std::string sPath = oHost.Finish();
        ExpectReadBackEqual(sPath, oHost.oExpected);
        const std::string sText = ReadFile(sPath);
        EXPECT_NE(sText.find(bSystem ? "E    3 C1C C5Q L5Q" : "E    2 C1C L5Q"), std::string::npos) << sText;
        EXPECT_EQ(sText.find("E: GALILEO") != std::string::npos, bSystem) << sText;
    }
}

// A phase centre value that needs more than its 9 or 14 columns with four decimals is written with
// fewer, as every three-component item is, so that the label keeps its columns; the comparison
// expected the four decimals back.
// Fuzz input: tests/data/fuzz/write_obs-phase-centre-fewer-decimals.bin
TEST(FuzzRegressions, PhaseCentreTooWideForItsDecimalsReadsBackToThoseItKeeps)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_ANTPHASECENTER oCenter;
    oCenter.uSystem = eRNX_SYS_GPS;
    oCenter.oCode = MakeCode("L1C");
    oCenter.oOffset.uKind = eRNX_COORD_NEU;
    oCenter.oOffset.dC1 = 123456.789;
    oCenter.oOffset.dC2 = 750.89;
    oCenter.oOffset.dC3 = 0.0;
    EXPECT_EQ(oHost.In().SetAntennaPhaseCenter(oCenter), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("G L1C123456.79      750.8900        0.0000"), std::string::npos) << sText;
}

// A station header takes the place of the whole header record, its corrections applied and phase
// centres too: the comparison kept those the host had set before, which the next header no longer
// names. Fuzz inputs: tests/data/fuzz/write_obs-station-replaces-corrections.bin,
// write_obs-station-replaces-phase-centres.bin
TEST(FuzzRegressions, StationHeaderReplacesCorrectionsAndPhaseCentres)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_CORRAPPLIED oCorrection;
    oCorrection.uSystem = eRNX_SYS_GPS;
    oCorrection.sProgram = "HOSTPROG";
    oCorrection.sSource = "host.atx";
    EXPECT_EQ(oHost.In().SetPcvsApplied(oCorrection), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetDcbsApplied(oCorrection), eRNX_S_OK);
    RNX_ANTPHASECENTER oCenter;
    oCenter.uSystem = eRNX_SYS_GPS;
    oCenter.oCode = MakeCode("L1C");
    oCenter.oOffset.uKind = eRNX_COORD_NEU;
    oCenter.oOffset.dC1 = 0.1;
    EXPECT_EQ(oHost.In().SetAntennaPhaseCenter(oCenter), eRNX_S_OK);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "FUZZ";
    oStation.sMarkerNumber = "10001M001";
    oStation.uMarkerType = eRNX_MARKER_GEODETIC;
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = 4027881.8;
    oStation.oApproxPosition.dC2 = 306998.2;
    oStation.oApproxPosition.dC3 = 4919498.1;
    RNX_CORRAPPLIED oStationPcvs = oCorrection;
    oStationPcvs.sProgram = "STATIONPROG";
    oStationPcvs.sSource = "station.atx";
    oStation.vPcvsApplied.push_back(oStationPcvs);
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    ExpectReadBackEqual(sPath, oHost.oExpected);
    const std::string sText = ReadFile(sPath);
    EXPECT_NE(sText.find("G STATIONPROG       station.atx"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("host.atx"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("SYS / DCBS APPLIED"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("ANTENNA: PHASECENTER"), std::string::npos) << sText;
}

// A cycle-slip record is a data record however the host gives it: a file begun by one given as an
// event kept its time as TIME OF FIRST OBS only until a cycle-slip record given as an epoch put
// that one's time in its place. Fuzz input: tests/data/fuzz/write_obs-first-obs-of-slip-event.bin
TEST(FuzzRegressions, CycleSlipEventThatBeginsAFileKeepsItsTimeAsFirstObservation)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const RNX_OBSEVENT oSlipEvent = EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, GpsEpochAt(0.0).oEpoch);
    EXPECT_EQ(oHost.In().WriteEvent(oSlipEvent), eRNX_S_OK);
    RNX_OBSEPOCH oSlips = GpsEpochAt(15.0);
    oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oSlips), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("  2024    03    28    00    00    0.0000000     GPS         TIME OF FIRST OBS"),
              std::string::npos)
        << sText;
    // The reader delivers the cycle-slip record given as an epoch as an event.
    readback::CExpectedObs oExpected = WithoutEpoch(oHost.oExpected, 0);
    oExpected.AddEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, oSlips.oEpoch));
    ExpectReadBackEqual(sPath, oExpected);
}

// An epoch whose clock offset the host gave as applied goes into a file that says it is not at
// its time plus the offset, and INTERVAL and TIME OF FIRST OBS follow the times the file shows;
// read back with the offset applied, the epoch is at the host's time again, and the comparison
// took the header times from those. Fuzz inputs: tests/data/fuzz/copy_obs-interval-of-moved-epochs.bin,
// copy_obs-first-obs-of-moved-epoch.bin
TEST(FuzzRegressions, HeaderTimesFollowEpochsMovedByTheirClockOffset)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    std::vector<RNX_GLOSLOTFRQ> vSlots(1);
    vSlots[0].uSlot = 1;
    vSlots[0].iFrequencyNumber = 1;
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq(vSlots), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(WithClockOffset(GpsEpochAt(0.5), 0.25,
                                                        eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED)),
              eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(1.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("> 2024 03 28 00 00  0.7500000  0  1"), std::string::npos) << sText;
    EXPECT_NE(sText.find("     0.250                                                  INTERVAL"), std::string::npos)
        << sText;
    EXPECT_NE(sText.find("  2024    03    28    00    00    0.7500000     GPS         TIME OF FIRST OBS"),
              std::string::npos)
        << sText;
    readback::CExpectedObs oExpected = oHost.oExpected;
    oExpected.SetReaderOptions(eRNX_RO_APPLY_CLOCK_OFFSET);
    ExpectReadBackEqual(sPath, oExpected);
}

// The same at the end of a file: a cycle-slip record given as an event after the last epoch is the
// last observation, also after a cycle-slip record given as an epoch, whose time TIME OF LAST OBS
// kept. Fuzz input: tests/data/fuzz/write_obs-last-obs-of-slip-event.bin
TEST(FuzzRegressions, CycleSlipEventAfterTheLastEpochGivesTheLastObservation)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    RNX_OBSEPOCH oSlips = GpsEpochAt(31.0);
    oSlips.uFlag = eRNX_EPOCHFLAG_CYCLE_SLIPS;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oSlips), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, GpsEpochAt(90.0).oEpoch)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("  2024    03    28    00    01   30.0000000     GPS         TIME OF LAST OBS"),
              std::string::npos)
        << sText;
    // The reader delivers the cycle-slip record given as an epoch as an event, before the other.
    readback::CExpectedObs oExpected = WithoutEpoch(oHost.oExpected, 2);
    oExpected.vEvents.insert(oExpected.vEvents.begin(), EventAt(eRNX_EPOCHFLAG_CYCLE_SLIPS, oSlips.oEpoch));
    ExpectReadBackEqual(sPath, oExpected);
}

// While the writer collects the types from the data it leaves out a satellite given with no value;
// with the option given for part of the run only, the comparison looked at the options of the end
// and expected the entry back. Fuzz input: tests/data/fuzz/write_obs-empty-satellite-while-types-collected.bin
TEST(FuzzRegressions, SatelliteWithoutValuesLeftOutWhileTypesAreCollected)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    oHost.In().SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
    RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
    RNX_SATOBS oEmpty;
    oEmpty.uSystem = eRNX_SYS_GPS;
    oEmpty.uSatellite = 5;
    oEpoch.vSatellites.insert(oEpoch.vSatellites.begin(), oEmpty);
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.In().SetOptions(0);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("> 2024 03 28 00 00  0.0000000  0  1"), std::string::npos) << sText;
    readback::CExpectedObs oExpected = oHost.oExpected;
    oExpected.bTypesAsRead = true;
    ExpectReadBackEqual(sPath, oExpected);
}

// Output mode 0x1 keeps every COMMENT line out of the header: a comment given before the mode left
// the line it stored there (the last one of its lines), and the comparison expected all of them.
// Fuzz input: tests/data/fuzz/write_obs-comment-before-no-comments-mode.bin
TEST(FuzzRegressions, CommentGivenBeforeTheNoCommentModeStaysOut)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().AddComment("FIRST LINE\nSECOND LINE"), eRNX_S_OK);
    oHost.In().SetOutputMode(eRNX_OM_NO_COMMENTS);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_EQ(sText.find("FIRST LINE"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("SECOND LINE"), std::string::npos) << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A station header of the marker name given (a position too, unless bPosition is false), then one
// epoch: the file that the host's station and these give.
std::string FileAfterStationHeader(CObsHost& roHost, const char* pName, bool bPosition = true)
{
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = pName;
    if (bPosition) {
        oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
        oStation.oApproxPosition.dC1 = 4027881.8;
    }
    EXPECT_EQ(roHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(roHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    roHost.Release();
    return OnlyFileIn(roHost.sDir);
}

// A station header's position stands in place of the one set before, also where it gives none: the
// next header then puts the marker on the equator. The comparison kept the host's position.
// Fuzz input: tests/data/fuzz/write_obs-station-without-position.bin
TEST(FuzzRegressions, StationHeaderWithoutPositionPutsTheMarkerOnTheEquator)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const std::string sPath = FileAfterStationHeader(oHost, "FUZZ", false);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("NO VALID RECEIVER POSITION -> MARKER SET TO EQUATOR"), std::string::npos) << sText;
    EXPECT_NE(sText.find("  6378000.0000        0.0000        0.0000                  APPROX POSITION XYZ"),
              std::string::npos)
        << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A value that the clock offset brings to zero in the file's terms is a zero cell, which the reader
// does not deliver, as with a phase that its shift brings to zero; the comparison, keeping the
// host's terms where the writer converts with frequencies of its own, asked for it.
// Fuzz input: tests/data/fuzz/copy_obs-value-moved-to-zero-cell.bin
TEST(FuzzRegressions, ValueTheClockOffsetBringsToZeroIsAZeroCell)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    std::vector<RNX_GLOSLOTFRQ> vSlots(1);
    vSlots[0].uSlot = 1;
    vSlots[0].iFrequencyNumber = 1;
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq(vSlots), eRNX_S_OK);
    RNX_OBSEPOCH oEpoch =
        WithClockOffset(GpsEpochAt(0.0), 0.001, eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
    oEpoch.vSatellites[0].vValues[0].dValue = -0.001 * 299792458.0;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(oHost.sDir);
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("\nG05         0.000"), std::string::npos) << sText;
    readback::CExpectedObs oExpected = oHost.oExpected;
    oExpected.SetReaderOptions(eRNX_RO_APPLY_CLOCK_OFFSET);
    ExpectReadBackEqual(sPath, oExpected);
}

// A station header that names no program (as a station does) took the host's away: the next header
// named the library's. Fuzz input: tests/data/fuzz/write_obs-station-keeps-the-program.bin
TEST(FuzzRegressions, StationHeaderWithoutProgramKeepsTheOneSet)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PGMRUNBYDATE oProgram;
    oProgram.sProgram = "HOSTPROG";
    oProgram.sRunBy = "HOST";
    EXPECT_EQ(oHost.In().SetPgmRunByDate(oProgram), eRNX_S_OK);
    const std::string sPath = FileAfterStationHeader(oHost, "FUZZ");
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("\nHOSTPROG            HOST  "), std::string::npos) << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A station header whose marker name is blanks gives the default name too, as SetMarkerName does:
// the header kept the station's name as given and wrote a blank MARKER NAME line, which reads
// back as no name. Fuzz input: tests/data/fuzz/write_obs-station-with-blank-marker-name.bin
TEST(FuzzRegressions, StationHeaderWithBlankMarkerNameGivesTheDefault)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    const std::string sPath = FileAfterStationHeader(oHost, "    ");
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("\nMARKER                                                      MARKER NAME"), std::string::npos)
        << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// SYS / PHASE SHIFT is for phases: the writer shifts nothing else, while a reader shifts whatever
// code a line names. A shift given for a Doppler code had no line from 3.04 on; a copied C1C shift
// of a 3.03 file was written, and the reader that applies the shifts moved the ranges by it (C1C
// 20176608.250 came back 20176608.500). A shift of a code that is not a phase is refused (106).
// Fuzz inputs: tests/data/fuzz/copy_obs-shift-of-a-doppler-code.bin,
// tests/data/fuzz/copy_obs-shift-of-a-range-moves-it-back.bin
TEST(FuzzRegressions, ShiftOfACodeThatIsNotAPhaseIsRefused)
{
    for (const float fVersion : {3.03f, 3.04f}) {
        for (const char* pCode : {"C1C", "D1C"}) {
            SCOPED_TRACE(std::string(pCode) + " in " + std::to_string(fVersion));
            CObsHost oHost(FreshDir());
            oHost.SetStation();
            EXPECT_EQ(oHost.In().SetRinexVersionType(VersionType(fVersion, eRNX_FILETYPE_OBS, eRNX_SYS_GPS)), eRNX_S_OK);
            EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C", "L1C", "D1C"})), eRNX_S_OK);
            RNX_PHASESHIFT oShift;
            oShift.uSystem = eRNX_SYS_GPS;
            oShift.oCode = MakeCode(pCode);
            EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_W_DATA_INVALID);
            RNX_OBSEPOCH oEpoch = GpsEpochAt(0.0);
            oEpoch.uBits |= eRNX_EPOCH_PHASE_SHIFTS;
            EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
            oHost.Release();
            const std::string sPath = OnlyFileIn(oHost.sDir);
            const std::string sText = TextOf(sPath);
            EXPECT_EQ(sText.find(std::string("G ") + pCode), std::string::npos) << sText;
            // From 3.04 the declared phase code is named all the same.
            if (fVersion >= 3.04f) {
                EXPECT_NE(sText.find("G L1C"), std::string::npos) << sText;
            }
            readback::CExpectedObs oExpected = oHost.oExpected;
            for (const uint32_t uOptions : {0u, uint32_t(eRNX_RO_APPLY_PHASE_SHIFTS)}) {
                oExpected.SetReaderOptions(uOptions);
                ExpectReadBackEqual(sPath, oExpected);
            }
        }
    }
}

// A scale factor whose codes the next file no longer declares has no line there: the header kept
// the line of the file before, which the reader refuses (101), its code not being declared.
// Fuzz input: tests/data/fuzz/write_obs-scale-factor-of-codes-gone.bin
TEST(FuzzRegressions, ScaleFactorOfCodesNoLongerDeclaredHasNoLine)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_SCALEFACTOR oScale;
    oScale.uSystem = eRNX_SYS_GPS;
    oScale.vCodes = MakeCodes({"L1C"});
    EXPECT_EQ(oHost.In().SetScaleFactor(oScale, 10), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    ASSERT_EQ(oHost.In().OpenFile("second.rnx"), eRNX_S_OK);
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C"});
    EXPECT_EQ(oHost.In().SetSysObsTypes(oGps), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(30.0)), eRNX_S_OK);
    oHost.Release();
    const ReadBack oRead = ReadFolder(oHost.sDir);
    ExpectReadsCleanly(oRead);
    EXPECT_TRUE(oRead.vMessages.empty()) << oRead.vMessages.front();
    EXPECT_EQ(oRead.uEpochs, 2u);
    const std::string sSecond = ReadFile(oHost.sDir + "/second.rnx");
    EXPECT_EQ(sSecond.find("SYS / SCALE FACTOR"), std::string::npos) << sSecond;
    ExpectReadBackEqual(oHost.sDir + "/second.rnx", WithoutEpoch(oHost.oExpected, 0));
}

// A phase shift of a code without attribute, taken in 3.01, has no line from 3.02 on: the version
// was taken, and the reader refused the shift line of the file (101). The version is refused (10).
// Fuzz input: tests/data/fuzz/write_obs-shift-without-attribute-then-302.bin
TEST(FuzzRegressions, VersionInWhichATakenShiftHasNoLineIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = MakeCode(eRNX_OBSTYPE_L, 2, 0);
    EXPECT_EQ(oHost.In().SetPhaseShift(oShift, 0.25), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_OBS, eRNX_SYS_GPS)),
              eRNX_E_NOT_SUPPORTED_BY_VERSION);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(ReadFile(sPath).find("     3.01"), 0u);
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// An epoch that begins the file of a new period is written in the terms of that file's header: with
// option 0x4 set since the file before, that header says the offsets are applied, and an epoch
// whose offset the host applied stays at its time. It was moved by the offset, as for the file before.
// Fuzz input: tests/data/fuzz/write_obs-clock-applied-from-the-next-file.bin
TEST(FuzzRegressions, EpochBeginningANewPeriodFollowsThatFilesClockOffsetLine)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    uint32_t uOptions = 0;
    oHost.In().GetOptions(uOptions);
    oHost.In().SetOptions(uOptions | eRNX_WO_RCV_CLOCK_OFFS_APPL);
    RNX_OBSEPOCH oNextDay = GpsEpochAt(0.0);
    oNextDay.oEpoch.uDay = 29;
    EXPECT_EQ(oHost.In().WriteEpochCopy(
                  WithClockOffset(oNextDay, 0.5, eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED)),
              eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vPaths = SortedFilesIn(oHost.sDir);
    ASSERT_EQ(vPaths.size(), 2u);
    const std::string sSecond = TextOf(vPaths[1]);
    EXPECT_NE(sSecond.find("     1                                                      RCV CLOCK OFFS APPL"),
              std::string::npos)
        << sSecond;
    EXPECT_NE(sSecond.find("> 2024 03 29 00 00  0.0000000  0  1       0.500000000000"), std::string::npos) << sSecond;
    ExpectReadBackEqual(vPaths[1], WithoutEpoch(oHost.oExpected, 0));
}

// An exclusion of every code taken while there were no types reaches no header until the exclusions
// change again. An event held for a file the host opened is written with that file's header before
// an exclusion takes the types away; that header was judged with the exclusion applied, so it
// could not be written and the event, which had returned 0, was in no file.
// Fuzz input: tests/data/fuzz/write_obs-header-event-in-no-file.bin
TEST(FuzzRegressions, HeldEventIsWrittenBeforeAnExclusionTakesTheTypes)
{
    CObsHost oHost(FreshDir());
    RNX_OBSKEY oEveryCode;
    oEveryCode.iSystem = 0;
    oHost.In().AddExclusion(oEveryCode);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_E_HEADER_DATA_MISSING);
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().OpenFile("HELD"), eRNX_S_OK);
    RNX_OBSEVENT oEvent;
    oEvent.uFlag = eRNX_EPOCHFLAG_HEADER_INFO;
    EXPECT_EQ(oHost.In().WriteEvent(oEvent), eRNX_S_OK);
    oHost.In().ExcludeSystems(1u << eRNX_SYS_GALILEO);
    oHost.Release();
    EXPECT_EQ(oHost.oListener.MessageCount(eRNX_W_DATA_INVALID), 0u) << "the held event was written";
    ExpectReadsCleanly(ReadFolder(oHost.sDir));
    EXPECT_NE(TextOf(oHost.sDir + "/HELD").find(">                              4  0"), std::string::npos)
        << TextOf(oHost.sDir + "/HELD");
    // A header without an epoch has no TIME OF FIRST OBS: the writer said so.
    readback::CExpectedObs oHeld = WithoutEpoch(oHost.oExpected, 0);
    oHeld.ExpectReportedMissing(oHost.oListener, oHost.sDir + "/HELD");
    ExpectReadBackEqual(oHost.sDir + "/HELD", oHeld);
}

// Each file of a moving antenna begins with the writer's own moving-antenna event; taken as the
// host's, it let go of the comments kept for the station, and every file from the third on lost
// the host's comment (once the header's own comment on a station without a position came in).
// Fuzz input: tests/data/fuzz/write_obs-own-moving-event-drops-comments.bin
TEST(FuzzRegressions, MovingAntennaKeepsTheCommentsInEveryFile)
{
    CObsHost oHost(FreshDir());
    RNX_SYSOBSTYPES oGps;
    oGps.uSystem = eRNX_SYS_GPS;
    oGps.vCodes = MakeCodes({"C1C", "L1C"});
    EXPECT_EQ(oHost.In().SetSysObsTypes(oGps), eRNX_S_OK);
    EXPECT_EQ(oHost.In().AddComment("KEPT FOR THE STATION"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_MOVING_ANTENNA, GpsEpochAt(0.0).oEpoch)), eRNX_S_OK);
    for (uint8_t uDay : {28, 29, 30}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(30.0);
        oEpoch.oEpoch.uDay = uDay;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
    }
    oHost.Release();
    const std::vector<std::string> vPaths = SortedFilesIn(oHost.sDir);
    ASSERT_EQ(vPaths.size(), 3u);
    for (const std::string& rsPath : vPaths)
        EXPECT_NE(TextOf(rsPath).find("KEPT FOR THE STATION"), std::string::npos) << TextOf(rsPath);
    // The third file holds its epoch and the writer's event, without a time, before it.
    readback::CExpectedObs oThird = WithoutEpoch(WithoutEpoch(oHost.oExpected, 0), 0);
    oThird.vEvents.assign(1, EventAt(eRNX_EPOCHFLAG_MOVING_ANTENNA));
    oThird.ExpectReportedMissing(oHost.oListener, vPaths[2]);
    ExpectReadBackEqual(vPaths[2], oThird);
}

// A station header's antenna items (boresight, zero direction, centre of mass) that it gives are
// the next header's; one that has no line was dropped, the host's own line with it, and the call
// returned 0. Such a station is refused, and nothing of it is taken.
// Fuzz input: tests/data/fuzz/write_obs-station-antenna-items.bin
TEST(FuzzRegressions, StationHeaderAntennaItemsAreTheNextHeadersOrTheStationIsRefused)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetAntennaZeroDirAzimuth(-384.678), eRNX_S_OK);
    RNX_OBSHEADER oWide;
    oWide.sMarkerName = "WIDE";
    oWide.dAntennaZeroDirAzimuth = 1e20;
    EXPECT_EQ(oHost.In().SetStationHeader(oWide), eRNX_W_DATA_INVALID);
    RNX_OBSHEADER oStation;
    oStation.sMarkerName = "NEXT";
    oStation.oApproxPosition.uKind = eRNX_COORD_XYZ;
    oStation.oApproxPosition.dC1 = 4027881.8;
    oStation.dAntennaZeroDirAzimuth = -1.0;
    oStation.oCenterOfMass.uKind = eRNX_COORD_XYZ;
    oStation.oCenterOfMass.dC1 = 0.25;
    EXPECT_EQ(oHost.In().SetStationHeader(oStation), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("NEXT"), std::string::npos) << sText;
    EXPECT_NE(sText.find("       -1.0000                                              ANTENNA: ZERODIR AZI"),
              std::string::npos)
        << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

namespace {

// One satellite with one value, at 00:00 GPS plus the seconds of the day in March 2024.
RNX_OBSEPOCH OneValueEpoch(uint32_t uSystem, uint8_t uSatellite, const char* pCode, double dValue, uint8_t uDay = 28,
                           double dSeconds = 0.0)
{
    RNX_OBSEPOCH o;
    o.oEpoch = MakeEpoch(eRNX_TIME_GPS, 2024, 3, uDay, 0, 0, dSeconds);
    o.uFlag = eRNX_EPOCHFLAG_OK;
    RNX_SATOBS oSatellite;
    oSatellite.uSystem = uSystem;
    oSatellite.uSatellite = uSatellite;
    RNX_OBSVALUE oValue;
    oValue.oCode = MakeCode(pCode);
    oValue.dValue = dValue;
    oSatellite.vValues.push_back(oValue);
    o.vSatellites.push_back(oSatellite);
    return o;
}

RNX_OBSEPOCH GlonassEpochWithOffset(uint8_t uSatellite, double dPhase, double dOffset)
{
    return WithClockOffset(OneValueEpoch(eRNX_SYS_GLONASS, uSatellite, "L1C", dPhase), dOffset,
                           eRNX_EPOCH_CLOCK_OFFSET_GIVEN | eRNX_EPOCH_CLOCK_OFFSET_APPLIED);
}

std::vector<RNX_GLOSLOTFRQ> SlotList(uint8_t uSlot, int8_t iNumber)
{
    std::vector<RNX_GLOSLOTFRQ> v(1);
    v[0].uSlot = uSlot;
    v[0].iFrequencyNumber = iNumber;
    return v;
}

} // namespace

// Once GLONASS SLOT / FRQ # gave it numbers, the writer converts by its own carriers, not by the
// host's manager: the comparison converted the host's epoch by the host's manager.
// Fuzz inputs: tests/data/fuzz/write_obs-clock-offset-glonass-phase.bin, and
// tests/data/fuzz/write_obs-clock-offset-epoch-time-moved.bin for the epoch's time
TEST(FuzzRegressions, SlotNumbersGiveTheWriterItsOwnCarriers)
{
    CFixedFrequency oFrequency;
    CObsHost oHost(FreshDir(), CObsHost::Start::Bare, &oFrequency);
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GLONASS, {"L1C"})), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq(SlotList(5, -4)), eRNX_S_OK);
    // In a file that says RCV CLOCK OFFS APPL 0: 0.001 s later, and 1599.75 MHz * 0.001 s more cycles.
    EXPECT_EQ(oHost.In().WriteEpochCopy(GlonassEpochWithOffset(5, 100000000.125, 0.001)), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find(" 101599750.125"), std::string::npos) << sText;
    EXPECT_NE(sText.find("> 2024 03 28 00 00  0.0010000"), std::string::npos) << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// The facade keeps the numbers of every list given, but a reader of the file knows those of the
// lists the file holds: a phase converted by a number of another list could not be converted back,
// and such an epoch is refused.
// Fuzz input: tests/data/fuzz/copy_obs-clock-offset-glonass-phase.bin
TEST(FuzzRegressions, PhaseOfASlotTheFileDoesNotListIsNotConverted)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GLONASS, {"L1C"})), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq(SlotList(23, 3)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetGlonassSlotFrq(SlotList(5, 1)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GlonassEpochWithOffset(23, 100000000.125, 0.001)),
              eRNX_W_HEADER_DATA_MISSING);
    EXPECT_GE(oHost.oListener.MessageCount(eRNX_W_HEADER_DATA_MISSING, eLABEL_GLONASS_SLOT_FRQ_NR), 1u);
    RNX_OBSEPOCH oListed = GlonassEpochWithOffset(5, 100000000.125, 0.001);
    oListed.oEpoch.dSeconds = 30.0;
    EXPECT_EQ(oHost.In().WriteEpochCopy(oListed), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    EXPECT_EQ(TextOf(sPath).find("R23"), std::string::npos) << TextOf(sPath);
    for (uint32_t uOptions : {readback::kDefaultReaderOptions, readback::kDefaultReaderOptions | eRNX_RO_APPLY_CLOCK_OFFSET}) {
        readback::CExpectedObs oExpected = oHost.oExpected;
        oExpected.SetReaderOptions(uOptions);
        ExpectReadBackEqual(sPath, oExpected);
    }
}

// Nor does a station header name a version as a rule: one without took the host's 3.00 away, and
// the next header named the library's 3.01.
// Fuzz input: tests/data/fuzz/write_obs-station-keeps-the-version.bin
TEST(FuzzRegressions, StationHeaderWithoutVersionKeepsTheOneSet)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.00f;
    oVersion.uFileType = eRNX_FILETYPE_OBS;
    oVersion.uSatSystem = eRNX_SYS_GPS;
    EXPECT_EQ(oHost.In().SetRinexVersionType(oVersion), eRNX_S_OK);
    const std::string sPath = FileAfterStationHeader(oHost, "FUZZ");
    const std::string sText = TextOf(sPath);
    EXPECT_EQ(sText.compare(0, 9, "     3.00"), 0) << sText;
    ExpectReadBackEqual(sPath, oHost.oExpected);
}

// A file begun by an epoch without phase shift bits declares corrections of 0, and its phases are
// the host's. Where the host's shifts were set before (here the defaults, taken for the file
// before), its phases given as not corrected were still shifted by them, against the header.
// Fuzz input: tests/data/fuzz/write_obs-shifts-declared-zero.bin
TEST(FuzzRegressions, FileDeclaringShiftsOfZeroKeepsThePhasesGiven)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {"L8Q"})), eRNX_S_OK);
    const auto GalileoAt = [](uint8_t uDay, double dSeconds, uint32_t uBits) {
        RNX_OBSEPOCH o = OneValueEpoch(eRNX_SYS_GALILEO, 1, "L8Q", 20000000.0, uDay, dSeconds);
        o.uBits = uBits;
        return o;
    };
    EXPECT_EQ(oHost.In().WriteEpochCopy(GalileoAt(27, 0.0, eRNX_EPOCH_PHASE_SHIFTS)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(GalileoAt(28, 0.0, 0)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteEpochCopy(
                  GalileoAt(28, 30.0, eRNX_EPOCH_PHASE_SHIFTS | eRNX_EPOCH_PHASE_NOT_CORRECTED)),
              eRNX_S_OK);
    oHost.Release();
    const std::vector<std::string> vFiles = SortedFilesIn(oHost.sDir);
    ASSERT_EQ(vFiles.size(), 2u);
    const std::string sPath = vFiles[1];
    const std::string sText = TextOf(sPath);
    EXPECT_NE(sText.find("\nE                                                           SYS / PHASE SHIFTS"),
              std::string::npos)
        << sText;
    EXPECT_EQ(sText.find("20000000.250"), std::string::npos) << sText;
    readback::CExpectedObs oExpected = oHost.oExpected;
    oExpected.vEpochs.erase(oExpected.vEpochs.begin());
    oExpected.vEpochStates.erase(oExpected.vEpochStates.begin());
    ExpectReadBackEqual(sPath, oExpected);
}

// An event without a time given to a file the host opened waits for its header. As the types
// go, that header is written at once, without TIME OF FIRST OBS, and cannot get the line later: a
// reader takes the file's epochs in the time of its system, a mixed file's in none. An epoch in
// GPS time was taken into such a Galileo file and came back in Galileo time. The file takes only
// epochs in the time a reader gives them. (In the fuzz input the epoch's own types, collected from
// the data, took the last declarable type away and so had the header written.)
// Fuzz input: tests/data/fuzz/write_obs-header-without-time-epoch-system.bin
TEST(FuzzRegressions, FileWhoseHeaderHasNoTimeTakesEpochsInTheTimeOfItsSystem)
{
    struct Case {
        const char* pName;
        std::vector<uint32_t> vSystems;
        uint32_t uFileTime;
    };
    const Case aCases[] = {{"Galileo", {eRNX_SYS_GALILEO}, eRNX_TIME_GAL},
                           {"mixed", {eRNX_SYS_GPS, eRNX_SYS_GALILEO}, eRNX_TIME_NONE}};
    for (const Case& roCase : aCases) {
        SCOPED_TRACE(roCase.pName);
        CObsHost oHost(FreshDir());
        for (uint32_t uSystem : roCase.vSystems)
            EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(uSystem, {"C1C"})), eRNX_S_OK);
        oHost.SetStationItems("FUZZ", "10001M001", "RECEIVER", "ANTENNA");
        // In one file: an epoch of a new period would begin a file of its own.
        oHost.In().SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        ASSERT_EQ(oHost.In().OpenFile("named.rnx"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_S_OK);
        // The header is written as the last type goes, and the types come back with another code.
        RNX_OBSKEY oEverySystem;
        oEverySystem.oCode = MakeCode("C1C");
        oHost.In().AddExclusion(oEverySystem);
        for (uint32_t uSystem : roCase.vSystems)
            EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(uSystem, {"C5Q"})), eRNX_S_OK);
        const RNX_OBSEPOCH oGpsTime = OneValueEpoch(eRNX_SYS_GALILEO, 11, "C5Q", 21000000.125);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oGpsTime), eRNX_W_DATA_INVALID);
        if (roCase.uFileTime != eRNX_TIME_NONE) {
            RNX_OBSEPOCH oFileTime = oGpsTime;
            oFileTime.oEpoch.uTimeSystem = roCase.uFileTime;
            EXPECT_EQ(oHost.In().WriteEpochCopy(oFileTime), eRNX_S_OK);
        }
        oHost.Release();
        const std::string sPath = oHost.sDir + "/named.rnx";
        EXPECT_EQ(TextOf(sPath).find("TIME OF FIRST OBS"), std::string::npos) << TextOf(sPath);
        readback::CExpectedObs oExpected = oHost.oExpected;
        oExpected.ExpectReportedMissing(oHost.oListener, sPath);
        ExpectReadBackEqual(sPath, oExpected);
    }
}

// The same header can be written by the epoch itself, when the types collected from its data take
// the last declarable one away for a moment (a code excluded for every system before the types
// came): the epoch then went on into that file. In one file it is refused now; with periods it
// begins a file of its own, as after a header written before the call.
TEST(FuzzRegressions, EpochWhoseTypesWriteAHeaderWithoutTimeFollowsItsTime)
{
    for (const uint32_t uPeriod : {uint32_t(eRNX_FILEPERIOD_SINGLE), uint32_t(eRNX_FILEPERIOD_DAY)}) {
        SCOPED_TRACE(uPeriod);
        CObsHost oHost(FreshDir());
        RNX_OBSKEY oEverySystem;
        oEverySystem.oCode = MakeCode("C5Q");
        oHost.In().AddExclusion(oEverySystem);
        EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GALILEO, {"C1C"})), eRNX_S_OK);
        oHost.SetStationItems("FUZZ", "10001M001", "RECEIVER", "ANTENNA");
        oHost.In().SetOptions(eRNX_WO_OBSTYPES_FROM_DATA);
        oHost.In().SetFilePeriod(uPeriod, 0);
        ASSERT_EQ(oHost.In().OpenFile("named.rnx"), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT)), eRNX_S_OK);
        const bool bOneFile = uPeriod == eRNX_FILEPERIOD_SINGLE;
        EXPECT_EQ(oHost.In().WriteEpochCopy(OneValueEpoch(eRNX_SYS_GALILEO, 11, "C5Q", 21000000.125)),
                  bOneFile ? eRNX_W_DATA_INVALID : eRNX_S_OK);
        oHost.Release();
        const std::string sNamed = oHost.sDir + "/named.rnx";
        EXPECT_EQ(TextOf(sNamed).find("TIME OF FIRST OBS"), std::string::npos) << TextOf(sNamed);
        const std::vector<std::string> vPaths = SortedFilesIn(oHost.sDir);
        for (const std::string& sPath : vPaths) {
            // The types are those collected from the data; the named file holds the event only.
            readback::CExpectedObs oExpected = oHost.oExpected;
            oExpected.vObsTypes = {MakeTypes(eRNX_SYS_GALILEO, {"C5Q"})};
            if (sPath == sNamed)
                oExpected.vEpochs.clear();
            else
                oExpected.vEvents.clear();
            oExpected.ExpectReportedMissing(oHost.oListener, sPath);
            ExpectReadBackEqual(sPath, oExpected);
        }
        EXPECT_EQ(vPaths.size(), bOneFile ? 1u : 2u);
    }
}

// Seconds with more digits than the line holds are rounded half up to 0.1 us, as the comparison and a
// reader of the text take them: 1.39551615 is the double 1.3955161499..., which digit-by-digit
// formatting showed as 1.3955161. The epoch line, the event line and TIME OF FIRST OBS agree.
// Fuzz input: tests/data/fuzz/copy_obs-seconds-rounded-half-up.bin
TEST(FuzzRegressions, SecondsBeyondTheLinesDigitsAreRoundedHalfUp)
{
    struct Case {
        double dSeconds;
        const char* pLine;   // the epoch line's time
    };
    const Case aCases[] = {{1.39551615, "2024 03 28 00 00  1.3955162"},
                           {59.99999996, "2024 03 28 00 01  0.0000000"},
                           {12.5, "2024 03 28 00 00 12.5000000"}};
    for (const Case& roCase : aCases) {
        SCOPED_TRACE(roCase.pLine);
        CObsHost oHost(FreshDir());
        EXPECT_EQ(oHost.In().SetSysObsTypes(MakeTypes(eRNX_SYS_GPS, {"C1C"})), eRNX_S_OK);
        oHost.SetStationItems("FUZZ", "10001M001", "RECEIVER", "ANTENNA");
        oHost.In().SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        ASSERT_EQ(oHost.In().OpenFile("rounded.rnx"), eRNX_S_OK);
        const RNX_OBSEPOCH oEpoch = OneValueEpoch(eRNX_SYS_GPS, 3, "C1C", 21000000.125, 28, roCase.dSeconds);
        EXPECT_EQ(oHost.In().WriteEpochCopy(oEpoch), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteEvent(EventAt(eRNX_EPOCHFLAG_EXTERNAL_EVENT, oEpoch.oEpoch)), eRNX_S_OK);
        oHost.Release();
        const std::string sPath = oHost.sDir + "/rounded.rnx";
        const std::string sText = TextOf(sPath);
        EXPECT_NE(sText.find(std::string("> ") + roCase.pLine + "  0  1"), std::string::npos) << sText;
        EXPECT_NE(sText.find(std::string("> ") + roCase.pLine + "  5"), std::string::npos) << sText;
        ExpectReadBackEqual(sPath, oHost.oExpected);
    }
}

// A copied epoch is the host's: the writer rounds a copy of its time, never the epoch itself, also
// where the rounding only changes the bits (-0 s) or carries into the next minute.
TEST(FuzzRegressions, CopiedEpochIsLeftAsTheHostGaveIt)
{
    CObsHost oHost(FreshDir());
    oHost.SetStation();
    EXPECT_EQ(oHost.In().WriteEpochCopy(GpsEpochAt(0.0)), eRNX_S_OK);
    for (double dSeconds : {-0.0, 1.39551615, 59.99999996}) {
        RNX_OBSEPOCH oEpoch = GpsEpochAt(60.0);
        oEpoch.oEpoch.dSeconds = dSeconds;
        const RNX_OBSEPOCH oGiven = oEpoch;
        EXPECT_EQ(oHost.In().WriteEpochCopy(oGiven), eRNX_S_OK) << dSeconds;
        EXPECT_EQ(std::memcmp(&oGiven.oEpoch.dSeconds, &oEpoch.oEpoch.dSeconds, sizeof(double)), 0) << dSeconds;
    }
    ExpectReadBackEqual(oHost.Finish(), oHost.oExpected);
}

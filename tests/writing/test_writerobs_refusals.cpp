// Observation writer: what it cannot write so that its reader reads it back equal, it refuses with a
// code and writes nothing of (versions, values too wide for their cells, items without a frame or a
// system). Seen as a host sees it: results, the bytes on disk and a second read.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fixed_frequency.h"
#include "readback.h"
#include "writer_fault_support.h"

using namespace writerfault;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const char* const kFile = "TEST0360.20O";

std::string Dir()
{
    return FreshDir("writerobs-refusals");
}

RNX_RINEXVERSIONTYPE VersionType(float fVersion, uint32_t uFileType = eRNX_FILETYPE_OBS)
{
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = fVersion;
    oVersion.uFileType = uFileType;
    oVersion.uSatSystem = eRNX_SYS_GPS;
    return oVersion;
}

// The host's writer with every call of a test going through a recording input (pIn), which notes
// what the library's input accepted; Compare reads a file back and compares every item with that.
struct Host : HostObsWriter {
    explicit Host(const std::string& rsDir, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
        : HostObsWriter(rsDir, eVersion)
    {
        Record();
    }
    // Records the calls to the input the host holds now.
    void Record()
    {
        pRecording.reset(new readback::CRecordingInputObs(*pInput, oExpected));
        pIn = pRecording.get();
    }
    readback::Result Compare(const std::string& rsName) const { return readback::CompareObs(Path(rsName), oExpected); }

    readback::CExpectedObs oExpected;
    std::unique_ptr<readback::CRecordingInputObs> pRecording;
    IRnxWriterInputObs* pIn = nullptr;
};

// The GPS epoch of the support with the C1C value dCode for satellite 1 and 2000 m for satellite 2.
RNX_OBSEPOCH EpochWithCode(const RNX_DATETIME& roTime, double dCode)
{
    RNX_OBSEPOCH oEpoch = GpsEpoch(roTime);
    oEpoch.vSatellites[0].vValues[0].dValue = dCode;
    oEpoch.vSatellites[1].vValues[0].dValue = 2000.0;
    return oEpoch;
}

} // namespace

// ---- versions ----

struct VersionCase {
    const char* pName;
    RNX_RINEXVERSIONTYPE oVersion;
    eRNX_ERROR eResult;
};

TEST(WriterObsRefusals, VersionsTheReaderDoesNotReadAreRefusedAndThePreviousOneKept)
{
    const std::vector<VersionCase> vCases = {
        {"3.05", VersionType(3.05f), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        {"4.00", VersionType(4.00f), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        {"3.045", VersionType(3.045f), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        {"navigation file type", VersionType(3.04f, eRNX_FILETYPE_NAV), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        {"no file type", VersionType(3.04f, 0), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED},
        {"RINEX 2", VersionType(2.11f), eRNX_E_NOT_SUPPORTED_BY_VERSION},
    };
    for (const VersionCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        Host oHost(Dir());
        SetStation(oHost.pIn);
        ASSERT_EQ(oHost.pIn->SetRinexVersionType(VersionType(3.03f)), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->SetRinexVersionType(roCase.oVersion), roCase.eResult);
        RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
        ASSERT_EQ(oHost.pIn->WriteEpoch(oEpoch), eRNX_S_OK);
        oHost.Release();
        const std::vector<std::string> vLines = oHost.FileLines(kFile);
        ASSERT_FALSE(vLines.empty());
        EXPECT_EQ(vLines[0], Line("     3.03           OBSERVATION DATA    G: GPS", "RINEX VERSION / TYPE"));
        EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
        const ReadBack oRead(oHost.Path(kFile));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        EXPECT_EQ(oRead.oOutput.oVersionType.fVersion, 3.03f);
        EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    }
}

TEST(WriterObsRefusals, EveryVersionTheReaderReadsIsTaken)
{
    for (const float fVersion : {3.00f, 3.01f, 3.02f, 3.03f, 3.04f}) {
        SCOPED_TRACE(fVersion);
        Host oHost(Dir());
        SetStation(oHost.pIn);
        EXPECT_EQ(oHost.pIn->SetRinexVersionType(VersionType(fVersion)), eRNX_S_OK);
        RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
        ASSERT_EQ(oHost.pIn->WriteEpoch(oEpoch), eRNX_S_OK);
        oHost.Release();
        EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
        const ReadBack oRead(oHost.Path(kFile));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        EXPECT_EQ(oRead.oOutput.oVersionType.fVersion, fVersion);
    }
}

// ---- values too wide for their cells ----

struct WideCase {
    const char* pName;
    double dValue;
    uint16_t uFactor;   // scale factor of GPS C1C, 0 for none
};

TEST(WriterObsRefusals, EpochWithAValueTooWideForItsCellIsRefusedAndNothingIsWritten)
{
    const std::vector<WideCase> vCases = {
        {"1e15", 1e15, 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
        {"eleven integer digits", 12345678901.0, 0},
        {"ten integer digits and a sign", -1234567890.0, 0},
        {"wide once scaled", 20000001.0, 1000},
    };
    for (const WideCase& roCase : vCases) {
        SCOPED_TRACE(roCase.pName);
        Host oHost(Dir());
        SetStation(oHost.pIn);
        if (roCase.uFactor != 0) {
            RNX_SCALEFACTOR oFactor;
            oFactor.uSystem = eRNX_SYS_GPS;
            oFactor.vCodes = {Code("C1C")};
            ASSERT_EQ(oHost.pIn->SetScaleFactor(oFactor, roCase.uFactor), eRNX_S_OK);
        }
        // The first epoch of a run opens no file when it is refused.
        RNX_OBSEPOCH oWide = EpochWithCode(Gps(2020, 2, 5, 1, 0, 0.0), roCase.dValue);
        EXPECT_EQ(oHost.pIn->WriteEpoch(oWide), eRNX_W_DATA_INVALID);
        EXPECT_FALSE(std::filesystem::exists(oHost.Path(kFile)));
        RNX_OBSEPOCH oFits = EpochWithCode(Gps(2020, 2, 5, 1, 0, 30.0), 2000.0);
        ASSERT_EQ(oHost.pIn->WriteEpoch(oFits), eRNX_S_OK);
        // Nor does a later one leave anything in the file.
        oWide = EpochWithCode(Gps(2020, 2, 5, 1, 1, 0.0), roCase.dValue);
        EXPECT_EQ(oHost.pIn->WriteEpochCopy(oWide), eRNX_W_DATA_INVALID);
        oHost.Release();

        const std::vector<std::string> vLines = oHost.FileLines(kFile);
        size_t uEpochLines = 0;
        for (const std::string& rsLine : vLines)
            uEpochLines += rsLine.compare(0, 2, "> ") == 0 && rsLine.size() > 31 && rsLine[31] == '0' ? 1 : 0;
        EXPECT_EQ(uEpochLines, 1u);
        // Satellite 1 has one C1C value in the file.
        const std::vector<std::string> vCounts = WithLabel(vLines, "PRN / # OF OBS");
        ASSERT_FALSE(vCounts.empty());
        EXPECT_EQ(vCounts[0], Line("   G01     1     1", "PRN / # OF OBS"));
        EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
        const ReadBack oRead(oHost.Path(kFile));
        EXPECT_TRUE(oRead.oListener.vMessages.empty());
        ASSERT_EQ(oRead.oOutput.vEpochs.size(), 1u);
        EXPECT_NEAR(oRead.oOutput.vEpochs[0].vSatellites.at(0).vValues.at(0).dValue, 2000.0, 1e-9);
    }
}

TEST(WriterObsRefusals, ValuesAtTheEdgesOfTheCellAreWrittenAndReadBack)
{
    Host oHost(Dir());
    SetStation(oHost.pIn);
    RNX_OBSEPOCH oEpoch = EpochWithCode(Gps(2020, 2, 5, 1, 0, 0.0), 9999999999.999);
    oEpoch.vSatellites[1].vValues[0].dValue = -999999999.999;
    ASSERT_EQ(oHost.pIn->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    EXPECT_NEAR(oRead.oOutput.vEpochs[0].vSatellites.at(0).vValues.at(0).dValue, 9999999999.999, 1e-5);
    EXPECT_NEAR(oRead.oOutput.vEpochs[0].vSatellites.at(1).vValues.at(0).dValue, -999999999.999, 1e-5);
}

TEST(WriterObsRefusals, NaNIsABlankCellAndAWideValueOfAnUndeclaredOrExcludedCodeIsNoReason)
{
    Host oHost(Dir());
    SetStation(oHost.pIn);
    RNX_OBSKEY oExcluded;
    oExcluded.iSystem = eRNX_SYS_GPS;
    oExcluded.uSatellite = 2;
    oExcluded.oCode = Code("L1C");
    oHost.pIn->AddExclusion(oExcluded);
    RNX_OBSEPOCH oEpoch = EpochWithCode(Gps(2020, 2, 5, 1, 0, 0.0), kNaN);
    oEpoch.vSatellites[1].vValues[1].dValue = 1e15;   // excluded
    RNX_OBSVALUE oUndeclared;
    oUndeclared.oCode = Code("D1C");
    oUndeclared.dValue = 1e15;
    oEpoch.vSatellites[1].vValues.push_back(oUndeclared);
    ASSERT_EQ(oHost.pIn->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();

    const std::vector<std::string> vLines = oHost.FileLines(kFile);
    const size_t uEnd = EndOfHeader(vLines);
    ASSERT_LT(uEnd + 3, vLines.size());
    EXPECT_EQ(vLines[uEnd + 2], "G01" + std::string(16, ' ') + " 100000001.25000");
    EXPECT_EQ(vLines[uEnd + 3], "G02      2000.000  ");
    EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 1u);
    const RNX_SATOBS& roFirst = oRead.oOutput.vEpochs[0].vSatellites.at(0);
    ASSERT_EQ(roFirst.vValues.size(), 1u);
    EXPECT_EQ(roFirst.vValues[0].oCode, Code("L1C"));
}

TEST(WriterObsRefusals, ValueThatTheClockCorrectionTakesOutOfItsCellIsRefused)
{
    CFixedFrequency oFrequencies;
    Host oHost(Dir());
    oHost.pFacade->SetFreqManager(&oFrequencies);
    oHost.pInput->Release();
    oHost.pInput = nullptr;
    ASSERT_TRUE(oHost.pFacade->CreateInputObs(oHost.pInput, 0));
    oHost.Record();
    oHost.pIn->SetOutputDirectory(oHost.sDir);
    SetStation(oHost.pIn);
    ASSERT_EQ(oHost.pIn->SetRcvClockOffsApplied(true), eRNX_S_OK);
    RNX_OBSEPOCH oFirst = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pIn->WriteEpoch(oFirst), eRNX_S_OK);
    // The offset is given and not applied to the values; the header says applied: the code value
    // gains 0.001 s of light, 299792.458 m, and no longer fits.
    RNX_OBSEPOCH oCorrected = EpochWithCode(Gps(2020, 2, 5, 1, 0, 30.0), 9999900000.0);
    oCorrected.uBits |= eRNX_EPOCH_CLOCK_OFFSET_GIVEN;
    oCorrected.dRcvClockOffset = -0.001;
    EXPECT_EQ(oHost.pIn->WriteEpochCopy(oCorrected), eRNX_W_DATA_INVALID);
    oHost.Release();

    const std::vector<std::string> vLines = oHost.FileLines(kFile);
    EXPECT_EQ(WithLabel(vLines, "PRN / # OF OBS").at(0), Line("   G01     1     1", "PRN / # OF OBS"));
    EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    EXPECT_EQ(oRead.oOutput.vEpochs.size(), 1u);
}

TEST(WriterObsRefusals, ValueThatAPhaseCorrectionTakesOutOfItsCellIsRefused)
{
    Host oHost(Dir(), eRNX_VERSION_303);
    SetStation(oHost.pIn);
    RNX_PHASESHIFT oShift;
    oShift.uSystem = eRNX_SYS_GPS;
    oShift.oCode = Code("L1C");
    ASSERT_EQ(oHost.pIn->SetPhaseShift(oShift, 0.5), eRNX_S_OK);
    RNX_OBSEPOCH oFirst = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(oHost.pIn->WriteEpoch(oFirst), eRNX_S_OK);
    // The values were corrected by the reader (bit 8 without bit 16): the file holds the phase with
    // the shift put back, 0.5 cycles more than its cell holds.
    RNX_OBSEPOCH oNearTheLimit = GpsEpoch(Gps(2020, 2, 5, 1, 0, 30.0));
    oNearTheLimit.vSatellites[0].vValues[1].dValue = 9999999999.7;
    EXPECT_EQ(oHost.pIn->WriteEpochCopy(oNearTheLimit), eRNX_W_DATA_INVALID);
    oNearTheLimit.vSatellites[0].vValues[1].dValue = 9999999999.4;
    EXPECT_EQ(oHost.pIn->WriteEpochCopy(oNearTheLimit), eRNX_S_OK);
    oHost.Release();

    EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
    const ReadBack oRead(oHost.Path(kFile), eRNX_RO_APPLY_PHASE_SHIFTS);
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vEpochs.size(), 2u);
    EXPECT_NEAR(oRead.oOutput.vEpochs[1].vSatellites.at(0).vValues.at(1).dValue, 9999999999.4, 1e-5);
}

// ---- items the lines cannot represent ----

TEST(WriterObsRefusals, ItemsWithoutAFrameOrASystemAreRefusedAndNotWritten)
{
    Host oHost(Dir());
    IRnxWriterInputObs* pInput = oHost.pIn;
    SetStation(pInput);
    RNX_APPROXPOSITION oPosition;
    oPosition.uKind = 7;
    oPosition.dC1 = 1.0;
    EXPECT_EQ(pInput->SetApproxPosition(oPosition), eRNX_W_DATA_INVALID);
    RNX_ANTENNADELTA oDelta;
    oDelta.dC1 = 9.0;
    for (const uint32_t uKind : {0u, 7u, 99u}) {
        oDelta.uKind = uKind;
        EXPECT_EQ(pInput->SetAntennaDelta(oDelta), eRNX_W_DATA_INVALID) << uKind;
    }
    RNX_ANTENNAXYZ oXyz;
    oXyz.uKind = 7;
    oXyz.dC3 = 1.0;
    EXPECT_EQ(pInput->SetAntennaBoresight(oXyz), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetAntennaZeroDirXyz(oXyz), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetCenterOfMass(oXyz), eRNX_W_DATA_INVALID);
    RNX_ANTPHASECENTER oCenter;
    oCenter.oCode = Code("L1C");
    oCenter.oOffset.uKind = eRNX_COORD_NEU;
    EXPECT_EQ(pInput->SetAntennaPhaseCenter(oCenter), eRNX_W_DATA_INVALID);   // system 0
    oCenter.uSystem = eRNX_SYS_GPS;
    oCenter.oOffset.uKind = 7;
    EXPECT_EQ(pInput->SetAntennaPhaseCenter(oCenter), eRNX_W_DATA_INVALID);
    RNX_CORRAPPLIED oCorrection;
    oCorrection.sProgram = "PROGRAM";
    oCorrection.sSource = "SOURCE";
    EXPECT_EQ(pInput->SetDcbsApplied(oCorrection), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pInput->SetPcvsApplied(oCorrection), eRNX_W_DATA_INVALID);
    RNX_OBSEPOCH oEpoch = GpsEpoch(Gps(2020, 2, 5, 1, 0, 0.0));
    ASSERT_EQ(pInput->WriteEpoch(oEpoch), eRNX_S_OK);
    oHost.Release();

    const std::vector<std::string> vLines = oHost.FileLines(kFile);
    for (const char* pLabel : {"ANTENNA: DELTA X/Y/Z", "ANTENNA: B.SIGHT XYZ", "ANTENNA: ZERODIR XYZ",
                               "CENTER OF MASS: XYZ", "ANTENNA: PHASECENTER", "SYS / DCBS APPLIED",
                               "SYS / PCVS APPLIED"})
        EXPECT_TRUE(WithLabel(vLines, pLabel).empty()) << pLabel;
    // The items set before stay as they were.
    EXPECT_EQ(WithLabel(vLines, "APPROX POSITION XYZ").at(0),
              Line("  4000000.0000  1000000.0000  4800000.0000", "APPROX POSITION XYZ"));
    EXPECT_EQ(WithLabel(vLines, "ANTENNA: DELTA H/E/N").at(0),
              Line("        0.0000        0.0000        0.0000", "ANTENNA: DELTA H/E/N"));
    EXPECT_EQ(oHost.Compare(kFile).sDifference, "");
    const ReadBack oRead(oHost.Path(kFile));
    EXPECT_TRUE(oRead.oListener.vMessages.empty());
}

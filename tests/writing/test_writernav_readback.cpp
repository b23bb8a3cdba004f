// What the navigation writer accepts, the library's reader reads back equal and without a report;
// what it cannot write so, it refuses and keeps out of the file. Each test writes through
// IRnxWriterInputNav and reads the file back through IRnxReader, as a host would.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "IRnxWriterInputObs.h"
#include "IRnxWriterInputSbas.h"
#include "nav_test_output.h"
#include "nav_writer_support.h"
#include "readback.h"
#include "real_data.h"
#include "sbas_test_support.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const RNX_DATETIME kGpsTime = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0);
const uint32_t kTemplate = 1u << 0;
const uint32_t kGpsOnly = 1u << eRNX_SYS_GPS;
const uint32_t kMixed = 1u << 8;

// What a host's reader delivers from one file, and every report it made.
struct ReadBack {
    explicit ReadBack(const std::string& rsPath) : sPath(rsPath)
    {
        CNavTestRun oRun(oOutput, oListener, 0);
        oRun.ConvertFiles({rsPath});
    }
    bool Clean() const { return oListener.vErrors.empty() && oListener.vMessages.empty(); }

    std::string sPath;
    CNavTestOutput oOutput;
    CRecordingListener oListener;
};

std::vector<std::string> FilesIn(const std::string& rsDirectory)
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDirectory, oError))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

// A host writing through a recording input: what the library's input accepted is noted in
// oExpected, and Compare reads a file back and compares every item of it with that.
struct Host : NavWriterHost {
    explicit Host(uint32_t uMask, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
        : NavWriterHost(uMask, eVersion), sDirectory(NavScratchDir("navreadback")), oRecording(*pInput, oExpected)
    {
        EXPECT_EQ(pIn->SetOutputDirectory(sDirectory, 0), eRNX_S_OK);
        EXPECT_EQ(pIn->SetPgmRunByDate(Program()), eRNX_S_OK);
    }
    // The program line of every file, fixed so that the files are free of the clock.
    static RNX_PGMRUNBYDATE Program()
    {
        RNX_PGMRUNBYDATE oProgram;
        oProgram.sProgram = "TESTPGM";
        oProgram.sRunBy = "TESTER";
        oProgram.oDate = MakeEpoch(eRNX_TIME_UTC, 2020, 1, 2, 3, 4, 5.0);
        return oProgram;
    }
    // An expected object for one of several files, filled by hand: the program line it carries.
    static readback::CExpectedNav ExpectedFile()
    {
        readback::CExpectedNav oFile;
        oFile.SetProgram(Program());
        return oFile;
    }
    readback::Result Compare(const std::string& rsPath) const { return readback::CompareNav(rsPath, oExpected); }
    // The input released, the one file written: it compares equal with oExpected and reads without a
    // report, and this is what the reader gives of it.
    ReadBack Finish()
    {
        Release();
        const std::string sFile = OnlyFile();
        EXPECT_EQ(Compare(sFile).sDifference, "");
        ReadBack oRead(sFile);
        EXPECT_TRUE(oRead.Clean());
        return oRead;
    }
    std::string Path(const std::string& rsName) const { return RnxJoinPath(sDirectory, rsName); }
    // The one file written.
    std::string OnlyFile() const
    {
        const std::vector<std::string> vFiles = FilesIn(sDirectory);
        EXPECT_EQ(vFiles.size(), 1u);
        return vFiles.empty() ? std::string() : Path(vFiles[0]);
    }
    RNX_RINEXVERSIONTYPE Version(float fVersion, uint32_t uSystem = 0)
    {
        return VersionType(fVersion, eRNX_FILETYPE_NAV, uSystem);
    }

    std::string sDirectory;
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording;
    IRnxWriterInputNav* pIn = &oRecording;
};

RNX_TIMESYSCORR TimeCorr(uint32_t uType, double dA0, double dA1, uint32_t uRefTime, uint16_t uRefWeek)
{
    RNX_TIMESYSCORR oCorrection;
    oCorrection.uType = uType;
    oCorrection.dA0 = dA0;
    oCorrection.dA1 = dA1;
    oCorrection.uRefTime = uRefTime;
    oCorrection.uRefWeek = uRefWeek;
    return oCorrection;
}

RNX_IONOCORR Iono(uint32_t uType, std::vector<double> vValues, uint32_t uSatellite = RNX_IONOCORR::UnknownSatId,
                  uint32_t uHour = 0xFFFFFFFFu)
{
    RNX_IONOCORR oCorrection;
    oCorrection.uType = uType;
    oCorrection.vCoefficients = std::move(vValues);
    oCorrection.uTransmittingSatId = uSatellite;
    if (uHour != 0xFFFFFFFFu) {
        oCorrection.transmissionTime.uWeek = 0;
        oCorrection.transmissionTime.uMilliseconds = uHour * 3600000u;
    }
    return oCorrection;
}

bool SameReal(double dA, double dB, double dRelative)
{
    return std::fabs(dA - dB) <= dRelative * std::fabs(dA);
}

RNX_LEAPSECONDS Leap(int32_t iCurrent, int32_t iFuture, uint16_t uWeek, uint8_t uDay, uint32_t uLineSystem = 0)
{
    RNX_LEAPSECONDS oLeap;
    oLeap.uTimeSystem = 0;
    oLeap.uLineTimeSystem = uLineSystem;
    oLeap.iCurrent = iCurrent;
    oLeap.iFuture = iFuture;
    oLeap.uWeek = uWeek;
    oLeap.uDay = uDay;
    return oLeap;
}

} // namespace

TEST(NavWriterReadBack, TimeSystemCorrTooWideOrBlankIsRefusedAndTheRestComesBack)
{
    Host oHost(kGpsOnly);
    // A three-digit exponent, a blank a0 or a1, a reference time of eight digits: refused, not kept.
    EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(TimeCorr(eRNX_TSC_GPUT, -1.021405183e+241, 0.0, 503808, 2086)),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(TimeCorr(eRNX_TSC_GPUT, 0.0, -1.0e-300, 503808, 2086)),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(TimeCorr(eRNX_TSC_GPUT, kNaN, 0.0, 503808, 2086)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(TimeCorr(eRNX_TSC_GPUT, 0.0, 0.0, 10000000u, 2086)),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(TimeCorr(eRNX_TSC_GPUT, -1.021405183e+24, 5.3e-15, 503808, 2086)),
              eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    ASSERT_EQ(oRead.oOutput.vTimeSysCorr.size(), 1u);
    const RNX_TIMESYSCORR& roBack = oRead.oOutput.vTimeSysCorr[0];
    EXPECT_TRUE(SameReal(-1.021405183e+24, roBack.dA0, 1e-10));
    EXPECT_TRUE(SameReal(5.3e-15, roBack.dA1, 1e-9));
    EXPECT_EQ(roBack.uRefTime, 503808u);
    EXPECT_EQ(roBack.uRefWeek, 2086u);
    EXPECT_EQ(oRead.oOutput.vGps.size(), 1u);
}

TEST(NavWriterReadBack, GlonassTimeCorrectionsOfARealFileKeepTheirReferenceTimeAndWeek)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "no real data";
    ReadBack oOriginal(RealFilePath("nav-304-mixed-BRDM00DLR_S-irnss.rnx"));
    std::vector<RNX_TIMESYSCORR> vGlonass;
    for (const RNX_TIMESYSCORR& roCorrection : oOriginal.oOutput.vTimeSysCorr)
        if (roCorrection.uType == eRNX_TSC_GLUT || roCorrection.uType == eRNX_TSC_GLGP)
            vGlonass.push_back(roCorrection);
    ASSERT_EQ(vGlonass.size(), 2u);
    ASSERT_FALSE(oOriginal.oOutput.vGlonass.empty());

    Host oHost(1u << eRNX_SYS_GLONASS);
    for (const RNX_TIMESYSCORR& roCorrection : vGlonass)
        EXPECT_EQ(oHost.pIn->SetTimeSystemCorr(roCorrection), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGlonassEphemeris(oOriginal.oOutput.vGlonass[0]), eRNX_S_OK);
    ReadBack oCopy = oHost.Finish();
    ASSERT_EQ(oCopy.oOutput.vTimeSysCorr.size(), vGlonass.size());
    for (size_t u = 0; u < vGlonass.size(); ++u) {
        EXPECT_EQ(oCopy.oOutput.vTimeSysCorr[u].uType, vGlonass[u].uType);
        EXPECT_EQ(oCopy.oOutput.vTimeSysCorr[u].uRefTime, 259200u);
        EXPECT_EQ(oCopy.oOutput.vTimeSysCorr[u].uRefWeek, 2253u);
        EXPECT_TRUE(SameReal(vGlonass[u].dA0, oCopy.oOutput.vTimeSysCorr[u].dA0, 1e-10));
    }
}

TEST(NavWriterReadBack, BeidouIonosphericCorrFrom303NeedsItsTimeMarkAndSatellite)
{
    {
        Host oHost(1u << eRNX_SYS_BEIDOU);
        EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_BDSA, {1e-8, 2e-8, 3e-8, 4e-8})),
                  eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_BDSB, {1e5, 2e5, 3e5, 4e5}, 12)), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_BDSA, {1e-8, 2e-8, 3e-8, 4e-8}, 12, 5)), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->WriteBeidouEphemeris(NavBeidouRecord(1, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1))),
                  eRNX_S_OK);
        ReadBack oRead = oHost.Finish();
        ASSERT_EQ(oRead.oOutput.vIonoCorr.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vIonoCorr[0].uTransmittingSatId, 12u);
        EXPECT_EQ(oRead.oOutput.vIonoCorr[0].transmissionTime.uMilliseconds, 5u * 3600000u);
    }
    {
        // Taken at 3.02: 3.04 would leave the line out, so the file stays 3.02 and keeps it.
        Host oHost(1u << eRNX_SYS_BEIDOU, eRNX_VERSION_302);
        EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_BDSB, {1e5, 2e5, 3e5, 4e5})), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(3.04f, eRNX_SYS_BEIDOU)),
                  eRNX_E_NOT_SUPPORTED_BY_VERSION);
        EXPECT_EQ(oHost.pIn->WriteBeidouEphemeris(NavBeidouRecord(1, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1))),
                  eRNX_S_OK);
        ReadBack oRead = oHost.Finish();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        ASSERT_EQ(oRead.oOutput.vIonoCorr.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vIonoCorr[0].uType, uint32_t(eRNX_IONO_BDSB));
        EXPECT_EQ(oRead.oOutput.vBeidou.size(), 1u);
    }
}

TEST(NavWriterReadBack, ProgramDateTheReaderRefusesIsRefusedByEveryWriter)
{
    RNX_PGMRUNBYDATE oGood;
    oGood.sProgram = "GOODPGM";
    oGood.sRunBy = "HOST";
    oGood.oDate = MakeEpoch(eRNX_TIME_UTC, 2021, 3, 4, 5, 6, 7.0);
    RNX_PGMRUNBYDATE oBad = oGood;
    oBad.sProgram = "BADPGM";
    oBad.oDate = MakeEpoch(eRNX_TIME_UTC, 2101, 1, 1, 25, 7, 0.0);
    RNX_PGMRUNBYDATE oBadDay = oGood;
    oBadDay.oDate = MakeEpoch(eRNX_TIME_UTC, 2021, 2, 30, 1, 2, 3.0);

    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputObs* pObs = nullptr;
    IRnxWriterInputMet* pMet = nullptr;
    IRnxWriterInputAux* pAux = nullptr;
    IRnxWriterInputSbas* pSbas = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pObs, 0));
    ASSERT_TRUE(pWriter->CreateInputMet(pMet));
    ASSERT_TRUE(pWriter->CreateInputAux(pAux));
    ASSERT_TRUE(pWriter->CreateInputSbas(pSbas));
    for (const RNX_PGMRUNBYDATE* pBad : {&oBad, &oBadDay}) {
        EXPECT_EQ(pObs->SetPgmRunByDate(*pBad), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pMet->SetPgmRunByDate(*pBad), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pAux->SetPgmRunByDate(*pBad), eRNX_W_DATA_INVALID);
        EXPECT_EQ(pSbas->SetPgmRunByDate(*pBad), eRNX_W_DATA_INVALID);
    }
    EXPECT_EQ(pObs->SetPgmRunByDate(oGood), eRNX_S_OK);
    EXPECT_EQ(pMet->SetPgmRunByDate(oGood), eRNX_S_OK);
    EXPECT_EQ(pAux->SetPgmRunByDate(oGood), eRNX_S_OK);
    EXPECT_EQ(pSbas->SetPgmRunByDate(oGood), eRNX_S_OK);
    pObs->Release();
    pMet->Release();
    pAux->Release();
    pSbas->Release();
    ReleaseRnxWriter(pWriter);

    Host oHost(kGpsOnly);
    EXPECT_EQ(oHost.pIn->SetPgmRunByDate(oGood), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetPgmRunByDate(oBad), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vPrograms.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vPrograms[0].sProgram, "GOODPGM");
    EXPECT_EQ(oRead.oOutput.vPrograms[0].oDate.uYear, 2021u);
}

TEST(NavWriterReadBack, LeapSecondsTheReaderRefusesOrReadsOtherwiseAreRefused)
{
    struct Case {
        const char* pName;
        RNX_LEAPSECONDS oLeap;
    };
    const Case aCases[] = {{"week without day", Leap(18, 18, 2185, 0xFF)},
                           {"day without week", Leap(18, 18, 0xFFFF, 7)},
                           {"week 0", Leap(18, 18, 0, 7)},
                           {"day 9", Leap(18, 18, 2185, 9)},
                           {"day 0 from GPS time", Leap(18, 18, 2185, 0)},
                           {"future 0", Leap(18, 0, 2185, 7)},
                           {"current 0", Leap(0, -1, 0xFFFF, 0xFF)},
                           {"unknown line system", Leap(18, -1, 0xFFFF, 0xFF, 9)}};

    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputObs* pObs = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pObs, 0));
    Host oHost(kGpsOnly);
    EXPECT_EQ(oHost.pIn->SetLeapSeconds(Leap(17, 18, 1929, 7)), eRNX_S_OK);
    for (const Case& roCase : aCases) {
        RNX_LEAPSECONDS oLeap = roCase.oLeap;
        EXPECT_EQ(pObs->SetLeapSeconds(oLeap), eRNX_W_DATA_INVALID) << roCase.pName;
        oLeap.uTimeSystem = eRNX_TIME_GPS;
        EXPECT_EQ(oHost.pIn->SetLeapSeconds(oLeap), eRNX_W_DATA_INVALID) << roCase.pName;
    }
    EXPECT_EQ(pObs->SetLeapSeconds(Leap(18, 18, 2185, 7)), eRNX_S_OK);
    pObs->Release();
    ReleaseRnxWriter(pWriter);

    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vLeapSeconds.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vLeapSeconds[0].iCurrent, 17);
    EXPECT_EQ(oRead.oOutput.vLeapSeconds[0].uWeek, 1929u);
}

TEST(NavWriterReadBack, LeapSecondsKeepTheGpsTimeSystemOfTheirLine)
{
    Host oHost(kGpsOnly);
    RNX_LEAPSECONDS oLeap = Leap(18, 18, 2185, 7, eRNX_TIME_GPS);
    oLeap.uTimeSystem = eRNX_TIME_GPS;
    EXPECT_EQ(oHost.pIn->SetLeapSeconds(oLeap), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vLeapSeconds.size(), 1u);
    const RNX_LEAPSECONDS& roBack = oRead.oOutput.vLeapSeconds[0];
    EXPECT_EQ(roBack.uLineTimeSystem, uint32_t(eRNX_TIME_GPS));
    EXPECT_EQ(roBack.uTimeSystem, uint32_t(eRNX_TIME_GPS));
    EXPECT_EQ(roBack.iCurrent, 18);
    EXPECT_EQ(roBack.iFuture, 18);
    EXPECT_EQ(roBack.uWeek, 2185u);
    EXPECT_EQ(roBack.uDay, 7u);
}

TEST(NavWriterReadBack, IonosphericCorrTheReaderCannotTakeBackIsRefusedAndNotKept)
{
    Host oHost(1u << eRNX_SYS_GALILEO);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GAL, {1.0, 2.0, 3.0, 4.0})), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GAL, {1.0, kNaN, 3.0})), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GAL, {124.8, 0.5039, 0.02377})), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGalileoEphemeris(NavGalileoRecord(4, MakeEpoch(eRNX_TIME_GAL, 2020, 1, 1))),
              eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vIonoCorr.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vIonoCorr[0].vCoefficients, (std::vector<double>{124.8, 0.5039, 0.02377}));
}

TEST(NavWriterReadBack, ACloneFormatsInTheVersionOfItsHeader)
{
    Host oHost(kTemplate, eRNX_VERSION_302);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(3.04f)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oQzss = NavGpsRecord(3, MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 2), eRNX_SYS_QZSS);
    oQzss.uL2PDataFlag = 1;
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oQzss), eRNX_S_OK);
    oQzss.uSatellite = 4;
    oQzss.uL2PDataFlag = 0;
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oQzss), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oRead.oOutput.vVersionTypes[0].fVersion, 3.04f);
    ASSERT_EQ(oRead.oOutput.vQzss.size(), 2u);
    EXPECT_EQ(oRead.oOutput.vQzss[0].uL2PDataFlag, 1u);
    EXPECT_EQ(oRead.oOutput.vQzss[1].uL2PDataFlag, 0u);
}

TEST(NavWriterReadBack, AMessageTheMixedWriterWroteIsNotRefused)
{
    Host oHost(kTemplate, eRNX_VERSION_301);
    // The BeiDou writer, cloned from the template before the version is given, stays at 3.01.
    oHost.pIn->SetStationId("BRDC", eRNX_SYS_BEIDOU);
    EXPECT_EQ(oHost.pIn->AddComment("mixed file", eRNX_SYS_MIXED), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(3.04f, eRNX_SYS_MIXED)), eRNX_S_OK);
    // The BeiDou writer refuses; the mixed one writes it.
    EXPECT_EQ(oHost.pIn->WriteBeidouEphemeris(NavBeidouRecord(1, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1))), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    EXPECT_EQ(oRead.oOutput.vBeidou.size(), 1u);
    ASSERT_EQ(oRead.oOutput.vVersionTypes.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vVersionTypes[0].uSatSystem, uint32_t(eRNX_SYS_MIXED));
}

TEST(NavWriterReadBack, AFileOpenedAgainByNameIsAppendedTo)
{
    Host oHost(kGpsOnly);
    const RNX_GPSEPHEMERIS aMessages[] = {NavGpsRecord(1, kGpsTime),
                                          NavGpsRecord(2, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 10)),
                                          NavGpsRecord(3, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 20))};
    EXPECT_EQ(oHost.pIn->OpenFile("a.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(aMessages[0]), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->OpenFile("b.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(aMessages[1]), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->OpenFile("a.rnx"), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(aMessages[2]), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"a.rnx", "b.rnx"}));
    // Two files: what each of them holds, by hand.
    readback::CExpectedNav oExpectedA = Host::ExpectedFile();
    oExpectedA.AddGpsMessage(aMessages[0]);
    oExpectedA.AddGpsMessage(aMessages[2]);
    EXPECT_EQ(readback::CompareNav(oHost.Path("a.rnx"), oExpectedA).sDifference, "");
    readback::CExpectedNav oExpectedB = Host::ExpectedFile();
    oExpectedB.AddGpsMessage(aMessages[1]);
    EXPECT_EQ(readback::CompareNav(oHost.Path("b.rnx"), oExpectedB).sDifference, "");
    ReadBack oA(oHost.Path("a.rnx"));
    EXPECT_TRUE(oA.Clean());
    ASSERT_EQ(oA.oOutput.vGps.size(), 2u);
    EXPECT_EQ(oA.oOutput.vGps[0].uSatellite, 1u);
    EXPECT_EQ(oA.oOutput.vGps[1].uSatellite, 3u);
    EXPECT_EQ(oA.oOutput.vVersionTypes.size(), 1u);
    ReadBack oB(oHost.Path("b.rnx"));
    EXPECT_TRUE(oB.Clean());
    EXPECT_EQ(oB.oOutput.vGps.size(), 1u);
}

TEST(NavWriterReadBack, SixtySecondsOfATimeOfClockAreTheNextMinute)
{
    Host oHost(kGpsOnly);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 1, 59, 60.0))),
              eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vGps.size(), 1u);
    const RNX_DATETIME& roToc = oRead.oOutput.vGps[0].oToc;
    EXPECT_EQ(roToc.uHour, 2u);
    EXPECT_EQ(roToc.uMinute, 0u);
    EXPECT_EQ(roToc.dSeconds, 0.0);
}

TEST(NavWriterReadBack, AnOutputDirectoryThatCannotBeMadeIsRefusedAndNothingIsWrittenElsewhere)
{
    const std::string sScratch = NavScratchDir("navreadback");
    const std::string sMissing = RnxJoinPath(RnxJoinPath(sScratch, "missing"), "deeper");
    NavWriterHost oHost(kGpsOnly);
    oHost.FixedProgram();
    oHost.pInput->SetStationId("NOWR", 0);
    EXPECT_EQ(oHost.pInput->SetOutputDirectory(sMissing, 0), eRNX_E_FILE_WRITE_ERROR);
    ASSERT_FALSE(oHost.oListener.vErrors.empty());
    EXPECT_EQ(oHost.oListener.vErrors[0].first, eRNX_E_FILE_WRITE_ERROR);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_E_FILE_WRITE_ERROR);
    oHost.Release();
    EXPECT_TRUE(FilesIn(sScratch).empty());
    std::error_code oError;
    EXPECT_FALSE(std::filesystem::exists("NOWR0010.20N", oError));
}

TEST(NavWriterReadBack, SparesFitIntervalsAndAccuraciesComeBackAsGiven)
{
    for (eRNX_RINEXVERSION eVersion : {eRNX_VERSION_303, eRNX_VERSION_304}) {
        Host oHost(kMixed, eVersion);
        RNX_GPSEPHEMERIS oFirst = NavGpsRecord(1, kGpsTime);
        oFirst.dSpare1 = 0.0;
        oFirst.dSpare2 = kNaN;
        oFirst.uFitInterval = 0;
        oFirst.fSvAccuracy = 0.85f;
        RNX_GPSEPHEMERIS oSecond = NavGpsRecord(2, kGpsTime);
        oSecond.dSpare1 = kNaN;
        oSecond.dSpare2 = 0.0;
        oSecond.uFitInterval = 0xFF;
        oSecond.fSvAccuracy = 4.85f;
        RNX_GALEPHEMERIS oGalileo = NavGalileoRecord(3, MakeEpoch(eRNX_TIME_GAL, 2020, 1, 1, 2));
        oGalileo.dSpare1 = 0.0;
        oGalileo.dSpare2 = 0.0;
        oGalileo.dSpare3 = kNaN;
        oGalileo.dSpare4 = 0.0;
        RNX_IRNEPHEMERIS oIrnss;
        oIrnss.uSystem = eRNX_SYS_IRNSS;
        oIrnss.uSatellite = 2;
        oIrnss.oToc = MakeEpoch(eRNX_TIME_IRN, 2020, 1, 1, 2);
        oIrnss.fUserRangeAccuracy = 2.85f;
        oIrnss.dSpare6 = kNaN;
        EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(oFirst), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(oSecond), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->WriteGalileoEphemeris(oGalileo), eRNX_S_OK);
        EXPECT_EQ(oHost.pIn->WriteIrnssEphemeris(oIrnss), eRNX_S_OK);
        ReadBack oRead = oHost.Finish();
        ASSERT_EQ(oRead.oOutput.vGps.size(), 2u);
        const RNX_GPSEPHEMERIS& roFirst = oRead.oOutput.vGps[0];
        const RNX_GPSEPHEMERIS& roSecond = oRead.oOutput.vGps[1];
        EXPECT_EQ(roFirst.dSpare1, 0.0);
        EXPECT_TRUE(std::isnan(roFirst.dSpare2));
        EXPECT_EQ(roFirst.uFitInterval, 0u);
        EXPECT_EQ(roFirst.fSvAccuracy, 0.85f);
        EXPECT_TRUE(std::isnan(roSecond.dSpare1));
        EXPECT_EQ(roSecond.dSpare2, 0.0);
        EXPECT_EQ(roSecond.uFitInterval, 0xFFu);
        EXPECT_EQ(roSecond.fSvAccuracy, 4.85f);
        ASSERT_EQ(oRead.oOutput.vGalileo.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vGalileo[0].dSpare1, 0.0);
        EXPECT_EQ(oRead.oOutput.vGalileo[0].dSpare2, 0.0);
        EXPECT_TRUE(std::isnan(oRead.oOutput.vGalileo[0].dSpare3));
        EXPECT_EQ(oRead.oOutput.vGalileo[0].dSpare4, 0.0);
        ASSERT_EQ(oRead.oOutput.vIrnss.size(), 1u);
        EXPECT_EQ(oRead.oOutput.vIrnss[0].fUserRangeAccuracy, 2.85f);
        EXPECT_EQ(oRead.oOutput.vIrnss[0].dSpare5, 0.0);
        EXPECT_TRUE(std::isnan(oRead.oOutput.vIrnss[0].dSpare6));
    }
}

TEST(NavWriterReadBack, CommentsKeepTheirLeadingBlanks)
{
    Host oHost(kGpsOnly);
    EXPECT_EQ(oHost.pIn->AddComment("   indented three", 0), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->AddComment(" one  ", 0), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    EXPECT_EQ(oRead.oOutput.vComments, (std::vector<std::string>{"   indented three", " one"}));

    // The SBAS writer does the same.
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputSbas* pSbas = nullptr;
    ASSERT_TRUE(pWriter->CreateInputSbas(pSbas));
    readback::CExpectedSbas oExpectedSbas;
    const std::string sDirectory = sbastest::FreshDirectory("navreadback-sbas-comments");
    {
        readback::CRecordingInputSbas oRecording(*pSbas, oExpectedSbas);
        oRecording.SetOutputDirectory(sDirectory);
        EXPECT_EQ(oRecording.AddComment("  two blanks"), eRNX_S_OK);
        EXPECT_EQ(oRecording.WriteRecord(sbastest::Record(120, sbastest::Epoch(2024, 1, 20, 10, 0, 0.0), 2, 2)),
                  eRNX_S_OK);
    }
    pSbas->Release();
    ReleaseRnxWriter(pWriter);
    const std::vector<std::string> vFiles = sbastest::FilesIn(sDirectory);
    ASSERT_EQ(vFiles.size(), 1u);
    EXPECT_EQ(readback::CompareSbas(sDirectory + "/" + vFiles[0], oExpectedSbas).sDifference, "");
    sbastest::ReadRun oSbas({sDirectory + "/" + vFiles[0]});
    EXPECT_EQ(oSbas.oOutput.vComments, std::vector<std::string>{"  two blanks"});
}

TEST(NavWriterReadBack, AVersionTheReaderDoesNotReadIsRefusedAndThePreviousKept)
{
    Host oHost(kGpsOnly);
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(3.03f)), eRNX_S_OK);
    for (float fVersion : {4.00f, 3.05f, 3.045f, 2.11f, 2.10f})
        EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(fVersion)), eRNX_E_FORMAT_VERSION_NOT_SUPPORTED)
            << fVersion;
    // No version given: the writer's own stays.
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(0.0f, eRNX_SYS_GPS)), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oRead.oOutput.vVersionTypes[0].fVersion, 3.03f);
    EXPECT_EQ(oRead.oOutput.vGps.size(), 1u);
}

TEST(NavWriterReadBack, LeapSecondsABeidouFileCannotCarryAreRefusedByTheTemplate)
{
    Host oHost(kTemplate, eRNX_VERSION_304);
    // The template may still begin a BeiDou file: there the count would be 0.
    EXPECT_EQ(oHost.pIn->SetLeapSecondsValue(14, 0), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->WriteBeidouEphemeris(NavBeidouRecord(1, MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1))), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    EXPECT_TRUE(oRead.oOutput.vLeapCurrent.empty());
    EXPECT_EQ(oRead.oOutput.vBeidou.size(), 1u);
}

TEST(NavWriterReadBack, AVersionOfAnotherLayoutAfterTheHeaderWaitsForTheNextFile)
{
    Host oHost(1u << eRNX_SYS_QZSS);
    // Two files: what each of them holds, by hand.
    readback::CExpectedNav oExpectedFirst = Host::ExpectedFile();
    oExpectedFirst.SetVersionType(oHost.Version(3.04f));
    readback::CExpectedNav oExpectedSecond = Host::ExpectedFile();
    oExpectedSecond.SetVersionType(oHost.Version(3.02f));
    RNX_GPSEPHEMERIS oQzss = NavGpsRecord(3, MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 2), eRNX_SYS_QZSS);
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oQzss), eRNX_S_OK);
    oExpectedFirst.AddQzssMessage(oQzss);
    // A 3.02 header would make the reader take the flag of 0 written above as 1.
    EXPECT_EQ(oHost.pIn->SetRinexVersionType(oHost.Version(3.02f)), eRNX_S_OK);
    oQzss.uSatellite = 4;
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oQzss), eRNX_S_OK);
    oExpectedFirst.AddQzssMessage(oQzss);
    // The next day's file is a 3.02 file.
    RNX_GPSEPHEMERIS oNextDay = NavGpsRecord(5, MakeEpoch(eRNX_TIME_QZS, 2020, 1, 2, 2), eRNX_SYS_QZSS);
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oNextDay), eRNX_W_DATA_INVALID);
    oNextDay.uL2PDataFlag = 1;
    EXPECT_EQ(oHost.pIn->WriteQzssEphemeris(oNextDay), eRNX_S_OK);
    oExpectedSecond.AddQzssMessage(oNextDay);
    oHost.Release();

    const std::vector<std::string> vFiles = FilesIn(oHost.sDirectory);
    ASSERT_EQ(vFiles.size(), 2u);
    EXPECT_EQ(readback::CompareNav(oHost.Path(vFiles[0]), oExpectedFirst).sDifference, "");
    EXPECT_EQ(readback::CompareNav(oHost.Path(vFiles[1]), oExpectedSecond).sDifference, "");
    ReadBack oFirst(oHost.Path(vFiles[0]));
    EXPECT_TRUE(oFirst.Clean());
    ASSERT_EQ(oFirst.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oFirst.oOutput.vVersionTypes[0].fVersion, 3.04f);
    ASSERT_EQ(oFirst.oOutput.vQzss.size(), 2u);
    EXPECT_EQ(oFirst.oOutput.vQzss[0].uL2PDataFlag, 0u);
    EXPECT_EQ(oFirst.oOutput.vQzss[1].uL2PDataFlag, 0u);
    ReadBack oSecond(oHost.Path(vFiles[1]));
    EXPECT_TRUE(oSecond.Clean());
    ASSERT_EQ(oSecond.oOutput.vVersionTypes.size(), 1u);
    EXPECT_FLOAT_EQ(oSecond.oOutput.vVersionTypes[0].fVersion, 3.02f);
    ASSERT_EQ(oSecond.oOutput.vQzss.size(), 1u);
    EXPECT_EQ(oSecond.oOutput.vQzss[0].uL2PDataFlag, 1u);
}

TEST(NavWriterReadBack, UpTo302AnIonosphericCorrWithSatelliteOrTimeMarkIsRefused)
{
    Host oHost(kGpsOnly, eRNX_VERSION_302);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GPSA, {1e-8, 2e-8, 3e-8, 4e-8}, 5)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GPSB, {1e5, 2e5, 3e5, 4e5}, RNX_IONOCORR::UnknownSatId, 3)),
              eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pIn->SetIonosphericCorr(Iono(eRNX_IONO_GPSA, {1e-8, 2e-8, 3e-8, 4e-8})), eRNX_S_OK);
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    ReadBack oRead = oHost.Finish();
    ASSERT_EQ(oRead.oOutput.vIonoCorr.size(), 1u);
    EXPECT_EQ(oRead.oOutput.vIonoCorr[0].uType, uint32_t(eRNX_IONO_GPSA));
    EXPECT_EQ(oRead.oOutput.vIonoCorr[0].uTransmittingSatId, RNX_IONOCORR::UnknownSatId);
}

TEST(NavWriterReadBack, ATimeOfClockInAnotherSystemsTimeIsRefusedOrComesBackEqual)
{
    // A Galileo and a BeiDou message whose time of clock a host gave in GPS time: the file holds
    // each in its own system's time, so either the writer refuses them or they come back equal.
    Host oHost(kMixed);
    const eRNX_ERROR eGalileo = oHost.pIn->WriteGalileoEphemeris(NavGalileoRecord(3, kGpsTime));
    const eRNX_ERROR eBeidou = oHost.pIn->WriteBeidouEphemeris(NavBeidouRecord(4, kGpsTime));
    EXPECT_EQ(oHost.pIn->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(eGalileo == eRNX_S_OK || eGalileo == eRNX_W_DATA_INVALID) << eGalileo;
    EXPECT_TRUE(eBeidou == eRNX_S_OK || eBeidou == eRNX_W_DATA_INVALID) << eBeidou;
    EXPECT_EQ(oHost.Compare(oHost.OnlyFile()).sDifference, "");
}

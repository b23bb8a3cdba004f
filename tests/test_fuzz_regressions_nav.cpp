// Findings of the fuzz targets (fuzz/), each as the smallest host program that shows it. The
// fuzzer's own input for each is kept in tests/data/fuzz/ (run it with the target named in its
// file name to see the original report).
// This file: the navigation writer.

#include <gtest/gtest.h>

#include "fuzz_regression_support.h"

namespace {

RNX_GPSEPHEMERIS GpsMessage(uint8_t uSatellite)
{
    RNX_GPSEPHEMERIS o;
    o.uSystem = eRNX_SYS_GPS;
    o.uSatellite = uSatellite;
    o.oToc = MakeEpoch(eRNX_TIME_GPS, 2022, 1, 1, 0, 0, 0.0);
    return o;
}

RNX_GLOEPHEMERIS GlonassMessage(uint8_t uSatellite, uint32_t uDay = 1)
{
    RNX_GLOEPHEMERIS o;
    o.uSystem = eRNX_SYS_GLONASS;
    o.uSatellite = uSatellite;
    o.oToc = MakeEpoch(eRNX_TIME_UTC, 2022, 1, uDay, 0, 15, 0.0);
    o.dClockBias = 1.5e-5;
    o.dX = 12345.678;
    o.iFrequencyNumber = -3;
    return o;
}

RNX_GALEPHEMERIS GalileoMessage(uint8_t uSatellite)
{
    RNX_GALEPHEMERIS o;
    o.uSystem = eRNX_SYS_GALILEO;
    o.uSatellite = uSatellite;
    o.oToc = MakeEpoch(eRNX_TIME_GAL, 2022, 1, 1, 0, 10, 0.0);
    o.dClockBias = -2.5e-4;
    o.dSqrtA = 5440.6;
    o.uWeek = 2190;
    return o;
}

// Every navigation file in the folder against what the recording input took, as the file of its
// system holds it: that system's messages (a mixed file all) and the leap seconds picked for it.
void ExpectNavFilesEqual(const std::string& rsDir, const readback::CExpectedNav& roTaken, size_t uFiles)
{
    size_t uSeen = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir)) {
        if (roEntry.file_size() == 0)
            continue;
        const std::string sPath = roEntry.path().string();
        RNX_RINEXVERSIONTYPE2 oType;
        ASSERT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK) << sPath;
        readback::CExpectedNav oExpected = roTaken;
        oExpected.vMessages.clear();
        for (const readback::NavMessage& roMessage : roTaken.vMessages)
            if (oType.uSatSystem == eRNX_SYS_MIXED || roMessage.uSystem == oType.uSatSystem)
                oExpected.vMessages.push_back(roMessage);
        oExpected.SelectLeapSeconds(oType.uSatSystem);
        const readback::Result oResult = readback::CompareNav(sPath, oExpected);
        EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
        ++uSeen;
    }
    EXPECT_EQ(uSeen, uFiles);
}

// The messages one file holds, in their order, compared value by value.
void ExpectNavFileHolds(const std::string& rsPath, const std::vector<RNX_GLOEPHEMERIS>& rvGlonass,
                        const std::vector<RNX_GPSEPHEMERIS>& rvGps = {})
{
    readback::CExpectedNav oExpected;
    for (const RNX_GLOEPHEMERIS& roMessage : rvGlonass)
        oExpected.AddGlonassMessage(roMessage);
    for (const RNX_GPSEPHEMERIS& roMessage : rvGps)
        oExpected.AddGpsMessage(roMessage);
    const readback::Result oResult = readback::CompareNav(rsPath, oExpected);
    EXPECT_TRUE(oResult.bOk) << rsPath << ": " << oResult.sDifference;
}

// The LEAP SECONDS line of the one file of the system in the folder; empty when it has none.
std::string NavLeapLine(const std::string& rsDir, uint32_t uSystem)
{
    std::string sLine;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir)) {
        RNX_RINEXVERSIONTYPE2 oType;
        if (IdentifyFile(roEntry.path().string(), oType) != eRNX_S_OK || oType.uSatSystem != uSystem)
            continue;
        const std::string sText = ReadFile(roEntry.path().string());
        const size_t uLabel = sText.find("LEAP SECONDS");
        if (uLabel != std::string::npos && uLabel >= 60)
            sLine = sText.substr(uLabel - 60, 60);
    }
    return sLine;
}

// Every file in the folder reads back equal, holding only messages of R10 (GlonassMessage(10, day)),
// and each message the host wrote is in one GLONASS file and one mixed file: uWritten[day] of each day.
void ExpectR10InGlonassAndMixedFiles(const std::string& rsDir, const std::map<uint32_t, size_t>& rmWritten)
{
    std::map<uint32_t, size_t> mInGlonassFiles, mInMixedFiles;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir)) {
        if (roEntry.file_size() == 0)
            continue;
        const std::string sPath = roEntry.path().string();
        RNX_RINEXVERSIONTYPE2 oType;
        ASSERT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK) << sPath;
        ASSERT_TRUE(oType.uSatSystem == eRNX_SYS_GLONASS || oType.uSatSystem == eRNX_SYS_MIXED) << sPath;
        const std::string sText = ReadFile(sPath);
        readback::CExpectedNav oExpected;
        for (size_t uAt = sText.find("\nR10 2022 01 "); uAt != std::string::npos;
             uAt = sText.find("\nR10 2022 01 ", uAt + 1)) {
            const uint32_t uDay = static_cast<uint32_t>(std::stoul(sText.substr(uAt + 13, 2)));
            oExpected.AddGlonassMessage(GlonassMessage(10, uDay));
            ++(oType.uSatSystem == eRNX_SYS_MIXED ? mInMixedFiles : mInGlonassFiles)[uDay];
        }
        oExpected.SelectLeapSeconds(oType.uSatSystem);
        const readback::Result oResult = readback::CompareNav(sPath, oExpected);
        EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
    }
    EXPECT_EQ(mInGlonassFiles, rmWritten);
    EXPECT_EQ(mInMixedFiles, rmWritten);
}

RNX_BDSEPHEMERIS BeidouMessage(uint8_t uSatellite)
{
    RNX_BDSEPHEMERIS oMessage;
    oMessage.uSystem = eRNX_SYS_BEIDOU;
    oMessage.uSatellite = uSatellite;
    oMessage.oToc = MakeEpoch(eRNX_TIME_BDT, 2023, 7, 8, 0, 0, 0.0);
    return oMessage;
}

// The messages of one navigation file, as a host reads them.
eRNX_ERROR ReadNavFile(const std::string& rsPath, CNavTestOutput& roNav)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetOutputNav(&roNav);
    pReader->SetInputFiles({rsPath});
    const eRNX_ERROR eResult = pReader->Convert();
    ReleaseRnxReader(pReader);
    return eResult;
}

} // namespace

// A message of a satellite outside its system's range (G33) is written, and its file reads back
// with 103. Fuzz input: tests/data/fuzz/write_nav-satellite-range.bin
TEST(FuzzRegressions, NavMessageOfASatelliteOutOfRangeIsNotWritten)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(33)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(32)), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// A GLONASS message whose record names another system (Galileo) is written under that system's
// letter with the GLONASS layout, and read back as a broken Galileo message.
// Fuzz input: tests/data/fuzz/write_nav-message-system.bin
TEST(FuzzRegressions, NavMessageUnderAnotherSystemIsNotWritten)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GLONASS);
    RNX_GLOEPHEMERIS oMessage;
    oMessage.uSystem = eRNX_SYS_GALILEO;
    oMessage.uSatellite = 4;
    oMessage.oToc = MakeEpoch(eRNX_TIME_UTC, 2022, 1, 1, 0, 0, 0.0);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(oMessage), eRNX_W_DATA_INVALID);
    oMessage.uSystem = eRNX_SYS_GLONASS;
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(oMessage), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// Infinite values and values too wide for their D19.12 field (-1e300 takes 20 characters) are
// written as "INF" or push the later fields out of their columns. Found while fixing
// write_nav-nan-clock.bin.
TEST(FuzzRegressions, NavValuesThatDoNotFitTheirFieldAreNotWritten)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    RNX_GPSEPHEMERIS oWide = GpsMessage(1);
    oWide.dClockDrift = -1e300;
    RNX_GPSEPHEMERIS oInfinite = GpsMessage(2);
    oInfinite.dOmega = std::numeric_limits<double>::infinity();
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oWide), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oInfinite), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oHuge = GpsMessage(3);
    oHuge.dCrs = 1e300;   // 19 characters: fits
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oHuge), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// A file opened twice by name before any message was taken for one that holds its header, and the
// messages went into it without one. Fuzz input: tests/data/fuzz/write_nav-reopened-empty-file.bin
TEST(FuzzRegressions, NavFileOpenedAgainBeforeAnyMessageGetsItsHeader)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    EXPECT_EQ(oHost.pInput->OpenFile("brdc.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("other.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("brdc.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(5)), eRNX_S_OK);
    oHost.Release();
    const std::string sText = ReadFile(sDir + "/brdc.nav");
    EXPECT_EQ(sText.substr(60, 20), "RINEX VERSION / TYPE");
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// A NaN clock bias was written as blanks, which the reader refuses (103) on the first line of a
// message; so were NaN orbit values in most fields, and a copy handed on the NaN the reader gives
// for a field it could not read. Such messages are refused now; a NaN where a message may leave a
// value out (the last orbit line) is still written blank. Fuzz inputs:
// tests/data/fuzz/write_nav-nan-clock.bin, tests/data/fuzz/copy_nav-unread-field.bin
TEST(FuzzRegressions, NavNotANumberWhereAValueIsRequiredIsNotWritten)
{
    const double dNaN = std::numeric_limits<double>::quiet_NaN();
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    RNX_GPSEPHEMERIS oClock = GpsMessage(9);
    oClock.dClockBias = dNaN;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oClock), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oOrbit = GpsMessage(10);
    oOrbit.dTgd = dNaN;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oOrbit), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oSpare = GpsMessage(11);
    oSpare.dSpare1 = dNaN;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oSpare), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 1u);
}

// ---------------------------------------------------------------------------------------------
// Navigation copies through a template

// A version whose record named one system (the Galileo or mixed header of the file a host copies)
// reached that system's writer only: the files of the other systems, cloned from the template
// later, named the facade's 3.01 and refused a BeiDou message (10). Every file names the version
// now, and its messages are formatted in it. Fuzz input: tests/data/fuzz/copy_nav-version-of-one-system.bin
TEST(FuzzRegressions, NavVersionNamingOneSystemHeadsTheFilesOfEverySystem)
{
    struct Case {
        float fVersion;
        uint32_t uSystem;
    };
    for (const Case& roCase : {Case{3.03f, eRNX_SYS_GALILEO}, Case{3.04f, eRNX_SYS_MIXED}, Case{3.02f, eRNX_SYS_GPS}}) {
        SCOPED_TRACE(std::to_string(roCase.fVersion) + " of system " + std::to_string(roCase.uSystem));
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, 1u);
        EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(roCase.fVersion, eRNX_FILETYPE_NAV, roCase.uSystem)),
                  eRNX_S_OK);
        RNX_GPSEPHEMERIS oGps = GpsMessage(3);
        oGps.uFitInterval = 4;   // 0 has no 3.02 form
        RNX_BDSEPHEMERIS oBeidou;
        oBeidou.uSystem = eRNX_SYS_BEIDOU;
        oBeidou.uSatellite = 6;
        oBeidou.oToc = MakeEpoch(eRNX_TIME_BDT, 2022, 1, 1, 0, 0, 0.0);
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oGps), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());

        // Each file carries its own system; the mixed one (for a mixed record) both messages.
        std::map<uint32_t, readback::CExpectedNav> mExpected;
        const auto Expect = [&](uint32_t uFileSystem) -> readback::CExpectedNav& {
            readback::CExpectedNav& roExpected = mExpected[uFileSystem];
            roExpected.SetVersionType(VersionType(roCase.fVersion, eRNX_FILETYPE_NAV, uFileSystem));
            return roExpected;
        };
        Expect(eRNX_SYS_GPS).AddGpsMessage(oGps);
        Expect(eRNX_SYS_BEIDOU).AddBeidouMessage(oBeidou);
        if (roCase.uSystem == eRNX_SYS_MIXED) {
            Expect(eRNX_SYS_MIXED).AddGpsMessage(oGps);
            mExpected[eRNX_SYS_MIXED].AddBeidouMessage(oBeidou);
        }
        size_t uFiles = 0;
        for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
            const std::string sPath = roEntry.path().string();
            RNX_RINEXVERSIONTYPE2 oType;
            ASSERT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK) << sPath;
            ASSERT_EQ(mExpected.count(oType.uSatSystem), 1u) << sPath << " of system " << oType.uSatSystem;
            const readback::Result oResult = readback::CompareNav(sPath, mExpected[oType.uSatSystem]);
            EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
            ++uFiles;
        }
        EXPECT_EQ(uFiles, mExpected.size());
    }
}

// A version for a system the input writes no file of returned 0 and reached no file; it is refused,
// and the file keeps the version it had.
TEST(FuzzRegressions, NavVersionOfASystemWithoutAFileIsRefused)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_GALILEO)),
              eRNX_W_HEADER_DATA_UNKNOWN);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.03f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)),
              eRNX_W_HEADER_DATA_UNKNOWN);
    const RNX_GPSEPHEMERIS oGps = GpsMessage(7);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oGps), eRNX_S_OK);
    oHost.Release();
    readback::CExpectedNav oExpected;
    oExpected.SetVersionType(VersionType(3.01f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS));
    oExpected.AddGpsMessage(oGps);
    const readback::Result oResult = readback::CompareNav(OnlyFileIn(sDir), oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// Galileo 2.12 heads Galileo files only: the template leaves it to the Galileo writer, which takes it.
TEST(FuzzRegressions, NavGalileoVersionThroughATemplateHeadsTheGalileoFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(2.12f, eRNX_FILETYPE_NAV, eRNX_SYS_GALILEO)), eRNX_S_OK);
    RNX_GALEPHEMERIS oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    oGalileo.uSatellite = 11;
    oGalileo.oToc = MakeEpoch(eRNX_TIME_GAL, 2022, 1, 1, 0, 0, 0.0);
    EXPECT_EQ(oHost.pInput->WriteGalileoEphemeris(oGalileo), eRNX_S_OK);
    oHost.Release();
    readback::CExpectedNav oExpected;
    oExpected.SetVersionType(VersionType(2.12f, eRNX_FILETYPE_NAV, eRNX_SYS_GALILEO));
    oExpected.AddGalileoMessage(oGalileo);
    const readback::Result oResult = readback::CompareNav(OnlyFileIn(sDir), oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// An input of one system (Galileo) returned 0 for a message of another (BeiDou) that no file of it
// takes, and wrote nothing; a comment for such a system returned 0 and reached no file either. Such
// a message, correction or comment and an SBAS message are refused with eRNX_E_NONIMPL, as messages
// no navigation file takes are. Fuzz inputs: tests/data/fuzz/write_nav-other-system-message.bin,
// tests/data/fuzz/write_nav-comment-other-system.bin
TEST(FuzzRegressions, NavItemNoFileTakesIsRefused)
{
    CNavHost oHost(FreshDir(), 1u << eRNX_SYS_GALILEO, eRNX_VERSION_304);
    ASSERT_TRUE(oHost.bMade);
    RNX_BDSEPHEMERIS oBeidou;
    oBeidou.uSystem = eRNX_SYS_BEIDOU;
    oBeidou.uSatellite = 6;
    oBeidou.oToc = MakeEpoch(eRNX_TIME_BDT, 2025, 8, 20, 0, 12, 51.0);
    EXPECT_EQ(oHost.In().WriteBeidouEphemeris(oBeidou), eRNX_E_NONIMPL);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GPSA;
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_E_NONIMPL);
    EXPECT_EQ(oHost.pInput->WriteSbasEphemeris(nullptr), eRNX_E_NONIMPL);
    EXPECT_EQ(oHost.In().AddComment("FOR GPS FILES", eRNX_SYS_GPS), eRNX_E_NONIMPL);
    EXPECT_EQ(FilesIn(oHost.sDir), 0u);

    RNX_GALEPHEMERIS oGalileo;
    oGalileo.uSystem = eRNX_SYS_GALILEO;
    oGalileo.uSatellite = 11;
    oGalileo.oToc = MakeEpoch(eRNX_TIME_GAL, 2025, 8, 20, 0, 10, 0.0);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(oGalileo), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// A message whose time of clock was given in a time of another scale (a GLONASS message in GPS time,
// a GPS message in UTC) was written with the digits as given, and read back in the system's own time:
// another time. It is refused (106); GPS, Galileo, QZSS and IRNSS times count the same seconds and
// stay interchangeable. Fuzz input: tests/data/fuzz/write_nav-toc-other-time-system.bin
TEST(FuzzRegressions, NavTimeOfClockOfAnotherTimeScaleIsRefused)
{
    CNavHost oHost(FreshDir(), 1u << eRNX_SYS_MIXED, eRNX_VERSION_304);
    ASSERT_TRUE(oHost.bMade);
    RNX_GLOEPHEMERIS oGlonass;
    oGlonass.uSystem = eRNX_SYS_GLONASS;
    oGlonass.uSatellite = 24;
    oGlonass.oToc = MakeEpoch(eRNX_TIME_GPS, 2025, 3, 12, 10, 58, 24.0);
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(oGlonass), eRNX_W_DATA_INVALID);
    oGlonass.oToc.uTimeSystem = eRNX_TIME_GLO;
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(oGlonass), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oGps = GpsMessage(19);
    oGps.oToc = MakeEpoch(eRNX_TIME_UTC, 2025, 3, 12, 12, 0, 0.0);
    EXPECT_EQ(oHost.In().WriteGpsEphemeris(oGps), eRNX_W_DATA_INVALID);
    oGps.oToc.uTimeSystem = eRNX_TIME_BDT;
    EXPECT_EQ(oHost.In().WriteGpsEphemeris(oGps), eRNX_W_DATA_INVALID);

    oGlonass.oToc.uTimeSystem = eRNX_TIME_UTC;
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(oGlonass), eRNX_S_OK);
    oGps.oToc.uTimeSystem = eRNX_TIME_GAL;
    EXPECT_EQ(oHost.In().WriteGpsEphemeris(oGps), eRNX_S_OK);
    const std::string sPath = oHost.Finish();
    oHost.ExpectReadBackEqual(sPath);
}

// A GPS message the mixed file's 3.02 cannot hold (fit interval 0) was refused (106) and still
// written into the GPS file of 3.04. A message refused by one of its files is in neither now.
// Fuzz input: tests/data/fuzz/write_nav-refused-by-the-mixed-file.bin
TEST(FuzzRegressions, NavMessageRefusedByTheMixedFileIsInNoFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, (1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_MIXED));
    ASSERT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)), eRNX_S_OK);
    ASSERT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oRefused = GpsMessage(15);
    oRefused.uFitInterval = 0;
    RNX_GPSEPHEMERIS oTaken = GpsMessage(16);
    oTaken.uFitInterval = 4;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oRefused), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oTaken), eRNX_S_OK);
    oHost.Release();
    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sPath = roEntry.path().string();
        RNX_RINEXVERSIONTYPE2 oType;
        ASSERT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK) << sPath;
        readback::CExpectedNav oExpected;
        oExpected.SetVersionType(VersionType(oType.uSatSystem == eRNX_SYS_GPS ? 3.04f : 3.02f, eRNX_FILETYPE_NAV,
                                             oType.uSatSystem));
        oExpected.AddGpsMessage(oTaken);
        const readback::Result oResult = readback::CompareNav(sPath, oExpected);
        EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
        ++uFiles;
    }
    EXPECT_EQ(uFiles, 2u);
}

// Leap seconds given for one system are in that system's file (and a mixed one), those given for
// every file in the others: the read-back expected the last ones given in every file.
// Fuzz input: tests/data/fuzz/write_nav-leap-of-one-system.bin
TEST(FuzzRegressions, NavLeapSecondsGivenForOneSystemAreInItsFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.In().SetLeapSecondsValue(18, eRNX_TIME_GLO), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetLeapSecondsValue(17, 0), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(GlonassMessage(1)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(2)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GLONASS).substr(0, 6), "    18");
    EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GALILEO).substr(0, 6), "    17");
    ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
}

// A count given for every file stands on the BeiDou base in a BeiDou file (18 on the GPS base is 4
// there); before 3.03 the line does not say so, and the read-back compared the 4 with the 18.
// Fuzz input: tests/data/fuzz/copy_nav-leap-beidou-base.bin
TEST(FuzzRegressions, NavLeapSecondsOfABeidouFileStandOnItsBase)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_BEIDOU);
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetLeapSecondsValue(18, 0), eRNX_S_OK);
    RNX_BDSEPHEMERIS oMessage;
    oMessage.uSystem = eRNX_SYS_BEIDOU;
    oMessage.uSatellite = 5;
    oMessage.oToc = MakeEpoch(eRNX_TIME_BDT, 2021, 1, 1, 0, 0, 0.0);
    EXPECT_EQ(oHost.In().WriteBeidouEphemeris(oMessage), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_BEIDOU).substr(0, 6), "     4");
    ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
}

// Before 3.03 the LEAP SECONDS line names no time system: a record whose line named GPS (read
// from a file that had it) comes back blank, which is GPS there.
// Fuzz input: tests/data/fuzz/copy_nav-leap-time-system-before-303.bin
TEST(FuzzRegressions, NavLeapSecondsTimeSystemBefore303IsItsBlank)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap;
    oLeap.uTimeSystem = eRNX_TIME_GPS;
    oLeap.uLineTimeSystem = eRNX_TIME_GPS;
    oLeap.iCurrent = 18;
    oLeap.iFuture = 18;
    oLeap.uWeek = 2185;
    oLeap.uDay = 7;
    EXPECT_EQ(oHost.In().SetLeapSeconds(oLeap), eRNX_S_OK);
    RNX_GPSEPHEMERIS oMessage = GpsMessage(1);
    oMessage.uFitInterval = 4;
    EXPECT_EQ(oHost.In().WriteGpsEphemeris(oMessage), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GPS), "    18    18  2185     7" + std::string(36, ' '));
    ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
}

// OpenFile gave a name to the first writer of the input; when that was another writer than the one
// that had written the file, it began the file again and the messages in it were lost.
// Fuzz input: tests/data/fuzz/write_nav-open-file-of-other-writer.bin
TEST(FuzzRegressions, NavFileNamedAgainGoesOnWithTheWriterThatWroteIt)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(GlonassMessage(1)), eRNX_S_OK);
    EXPECT_EQ(oHost.In().OpenFile("named.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(GlonassMessage(2)), eRNX_S_OK);
    oHost.In().SetStationId("GPSS", eRNX_SYS_GPS);   // a GPS writer comes first from now on
    EXPECT_EQ(oHost.In().OpenFile("named.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGlonassEphemeris(GlonassMessage(3, 2)), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 3u);
    const std::string sNamed = ReadFile(sDir + "/named.nav");
    EXPECT_NE(sNamed.find("R02 2022 01 01"), std::string::npos);
    EXPECT_NE(sNamed.find("R03 2022 01 02"), std::string::npos);
}

// A correction of one system went to that system's writer; a mixed writer the template made later
// left it out of its header. Fuzz input: tests/data/fuzz/write_nav-mixed-writer-made-later.bin
TEST(FuzzRegressions, NavMixedWriterMadeLaterHoldsTheCorrectionsGivenBefore)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GAL;
    oIono.vCoefficients = {32.9, 0.0, 0.125};
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetLeapSecondsValue(18, eRNX_TIME_GAL), eRNX_S_OK);
    oHost.In().SetStationId("MIXD", eRNX_SYS_MIXED);   // makes the mixed writer
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(4)), eRNX_S_OK);
    oHost.Release();
    ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
}

// A GPS message that began a new mixed file was formatted for the check in the old file's 3.04 but
// written in the 3.02 the host had set since, which refused it after the GPS file had taken it.
// Fuzz input: tests/data/fuzz/write_nav-message-version-of-new-file.bin
TEST(FuzzRegressions, NavMessageIsCheckedInTheVersionOfTheFileItBegins)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, (1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_MIXED));
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(1)), eRNX_S_OK);
    ASSERT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oRefused = GpsMessage(2);
    oRefused.oToc = MakeEpoch(eRNX_TIME_GPS, 2022, 1, 2, 0, 0, 0.0);
    oRefused.uFitInterval = 0;   // 3.02 cannot hold it
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oRefused), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oTaken = oRefused;
    oTaken.uSatellite = 3;
    oTaken.uFitInterval = 4;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oTaken), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 4u);   // each message taken in the GPS and the mixed file
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        EXPECT_EQ(ReadFile(roEntry.path().string()).find("G02 2022 01 02"), std::string::npos) << roEntry.path();
}

// Blanks at the end of a comment are not written; the read-back expected a COMMENT line of them
// when they ran past the last 60 columns. Fuzz input: tests/data/fuzz/write_nav-comment-trailing-blanks.bin
TEST(FuzzRegressions, NavCommentEndingInBlanksHasNoBlankLine)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GALILEO);
    EXPECT_EQ(oHost.In().AddComment(std::string(135, 'Z') + std::string(88, ' '), 0), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(1)), eRNX_S_OK);
    oHost.Release();
    ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
    const std::string sText = ReadFile(OnlyFileIn(sDir));
    size_t uComments = 0;
    for (size_t u = sText.find("COMMENT"); u != std::string::npos; u = sText.find("COMMENT", u + 1))
        ++uComments;
    EXPECT_EQ(uComments, 3u);
}

// A writer cloned from the template counted the paths the template had opened as its own: a mixed
// writer made later took a Galileo file named again, and the Galileo writer went on in a file of
// its own. The path goes with the file the template hands over, to that writer alone.
// Fuzz input: tests/data/fuzz/write_nav-template-path-in-a-clone.bin
TEST(FuzzRegressions, NavPathOpenedByTheTemplateStaysWithTheWriterItWentTo)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.In().OpenFile("named.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(6)), eRNX_S_OK);
    oHost.In().SetStationId("MIXD", eRNX_SYS_MIXED);   // makes the mixed writer
    EXPECT_EQ(oHost.In().OpenFile("named.nav"), eRNX_S_OK);
    RNX_GALEPHEMERIS oSecond = GalileoMessage(7);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(oSecond), eRNX_S_OK);
    oHost.Release();
    std::map<uint32_t, size_t> mFiles;   // by the system of the file
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        RNX_RINEXVERSIONTYPE2 oType;
        ASSERT_EQ(IdentifyFile(roEntry.path().string(), oType), eRNX_S_OK);
        ++mFiles[oType.uSatSystem];
    }
    EXPECT_EQ(mFiles[eRNX_SYS_GALILEO], 1u);
    EXPECT_EQ(mFiles[eRNX_SYS_MIXED], 1u);
    const std::string sNamed = ReadFile(sDir + "/named.nav");
    EXPECT_NE(sNamed.find("E06 2022 01 01"), std::string::npos);
    EXPECT_NE(sNamed.find("E07 2022 01 01"), std::string::npos);
    readback::CExpectedNav oMixed;
    oMixed.AddGalileoMessage(oSecond);
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        if (roEntry.path().filename() != "named.nav") {
            const readback::Result oResult = readback::CompareNav(roEntry.path().string(), oMixed);
            EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
        }
}

// A correction value next to the largest double was written rounded past it ("1.7977D+308") and
// read back infinite; such values are refused, the largest that rounds within stays.
// Fuzz input: tests/data/fuzz/write_nav-correction-rounds-to-infinity.bin
TEST(FuzzRegressions, NavCorrectionThatRoundsToInfinityIsRefused)
{
    const double dLargest = std::numeric_limits<double>::max();
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GALILEO);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GAL;
    oIono.vCoefficients = {1.0, 2.0, dLargest};
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_W_DATA_INVALID);
    oIono.vCoefficients[2] = -dLargest;
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_W_DATA_INVALID);
    oIono.vCoefficients[2] = 1.7976e308;
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_S_OK);
    RNX_TIMESYSCORR oTime;
    oTime.uType = eRNX_TSC_GAUT;
    oTime.dA0 = dLargest;
    EXPECT_EQ(oHost.In().SetTimeSystemCorr(oTime), eRNX_W_DATA_INVALID);
    oTime.dA0 = 1.0e-9;
    oTime.dA1 = -dLargest;
    EXPECT_EQ(oHost.In().SetTimeSystemCorr(oTime), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(8)), eRNX_S_OK);
    oHost.Release();
    ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
}

// ---------------------------------------------------------------------------------------------
// Equal navigation messages over files that begin alike

// Equal messages of one satellite and time, some into a file the host named: each file holds the
// copies written to it, and they read back equal. Fuzz input:
// tests/data/fuzz/write_nav-equal-messages-named-file.bin
TEST(FuzzRegressions, NavEqualMessagesIntoANamedFileAndTheDefaultOne)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    oHost.pInput->SetStationId("MIXD", eRNX_SYS_MIXED);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("named.nav"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10)), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(std::filesystem::exists(sDir + "/named.nav"));
    ExpectR10InGlonassAndMixedFiles(sDir, {{1u, 3u}});
}

// A station changed while writing: the files of one day of both stations begin alike, with equal
// messages, and every message is in one of them. Fuzz input:
// tests/data/fuzz/write_nav-equal-messages-alike-files.bin
TEST(FuzzRegressions, NavEqualMessagesOverTheFilesOfTwoStations)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    oHost.pInput->SetStationId("MIXD", eRNX_SYS_MIXED);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10, 1)), eRNX_S_OK);
    for (const char* pStation : {"EQCS", "BRDC"}) {
        oHost.pInput->SetStationId(pStation, eRNX_SYS_GLONASS);
        oHost.pInput->SetStationId(pStation, eRNX_SYS_MIXED);
        EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10, 2)), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10, 1)), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10, 1)), eRNX_S_OK);
    }
    oHost.Release();
    EXPECT_TRUE(std::filesystem::exists(sDir + "/EQCS0010.22G"));
    ExpectR10InGlonassAndMixedFiles(sDir, {{1u, 5u}, {2u, 2u}});
}

// A correction with a time mark went to the mixed 3.04 file, and the GPS file in 3.02 refused it:
// the call returned 106, yet in the mixed header it had taken the place of the one given before
// without the mark. A correction one of its files refuses is now kept by none.
// Fuzz input: tests/data/fuzz/write_nav-correction-refused-by-one-file.bin
TEST(FuzzRegressions, NavCorrectionRefusedByOneFileIsKeptByNone)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, (1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_MIXED));
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)), eRNX_S_OK);
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GPSA;
    oIono.vCoefficients = {1.0e-8, 2.0e-8, -3.0e-8, 4.0e-8};
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_S_OK);
    oIono.transmissionTime.uWeek = 2190;
    oIono.transmissionTime.uMilliseconds = 6u * 3600000u;   // the mark G
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_W_DATA_INVALID);
    RNX_GPSEPHEMERIS oMessage = GpsMessage(1);
    oMessage.uFitInterval = 4;   // one 3.02 holds
    EXPECT_EQ(oHost.In().WriteGpsEphemeris(oMessage), eRNX_S_OK);
    oHost.Release();
    // Each file names the version given for its own system.
    oHost.oExpected.bVersionType = false;
    ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sText = ReadFile(roEntry.path().string());
        const size_t uLine = sText.find("GPSA ");
        ASSERT_NE(uLine, std::string::npos) << roEntry.path();
        EXPECT_EQ(sText.find("GPSA ", uLine + 1), std::string::npos) << sText;
        EXPECT_NE(sText.compare(uLine + 54, 1, "G"), 0) << sText;
    }
}

// ---------------------------------------------------------------------------------------------
// Navigation header items that a later version or a later file could not carry.

// A BeiDou correction without time mark taken in a 3.00 mixed file, then a second version line of
// 3.04: the header left the correction out (3.04 reads a BeiDou line only with its mark) though it
// had been taken. A version in which a correction taken would have no line is refused (10), and
// so is 3.02 after a correction with its mark. Fuzz input: tests/data/fuzz/copy_nav-version-drops-correction.bin
TEST(FuzzRegressions, NavVersionThatWouldDropACorrectionIsRefused)
{
    struct Case {
        float fFirst, fLater;
        uint32_t uType, uSatellite, uHour;
    };
    const Case aCases[] = {{3.00f, 3.04f, eRNX_IONO_BDSA, RNX_IONOCORR::UnknownSatId, 0xFFFFFFFFu},
                           {3.04f, 3.02f, eRNX_IONO_GPSA, 7, 5}};
    for (const Case& roCase : aCases) {
        SCOPED_TRACE(std::to_string(roCase.fFirst) + " then " + std::to_string(roCase.fLater));
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, 1u << eRNX_SYS_MIXED);
        ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(roCase.fFirst, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
        RNX_IONOCORR oIono;
        oIono.uType = roCase.uType;
        oIono.vCoefficients = {6.3528e-08, 6.7055e-08, -1.0133e-06, 1.6093e-06};
        oIono.uTransmittingSatId = roCase.uSatellite;
        if (roCase.uHour != 0xFFFFFFFFu) {
            oIono.transmissionTime.uWeek = 0;
            oIono.transmissionTime.uMilliseconds = roCase.uHour * 3600000u;
        }
        EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetRinexVersionType(VersionType(roCase.fLater, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)),
                  eRNX_E_NOT_SUPPORTED_BY_VERSION);
        RNX_GPSEPHEMERIS oMessage = GpsMessage(9);
        oMessage.uFitInterval = 4;
        EXPECT_EQ(oHost.In().WriteGpsEphemeris(oMessage), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
        const std::string sText = ReadFile(OnlyFileIn(sDir));
        EXPECT_NE(sText.find(roCase.uType == eRNX_IONO_BDSA ? "BDSA " : "GPSA "), std::string::npos) << sText;
    }
}

// LEAP SECONDS on the BeiDou base, 14 s below GPS time: a count given for every file that a
// BeiDou file the template made later could not carry (14 would be 0 there) was taken and left out
// of that file; a count one existing file refused (85 would be 71 there) was still taken by the
// others; and a count below 14, which stands on the BeiDou base as given, was compared as a GPS
// count. Fuzz inputs: tests/data/fuzz/copy_nav-leap-14-for-a-later-beidou-file.bin,
// tests/data/fuzz/copy_nav-leap-refused-by-one-file.bin, tests/data/fuzz/copy_nav-leap-below-14.bin
TEST(FuzzRegressions, NavLeapSecondsABeidouFileCannotCarryAreRefusedByEveryFile)
{
    {
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, 1u);
        ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, 0)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetLeapSecondsValue(14, 0), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().SetLeapSecondsValue(18, 0), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(2)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteBeidouEphemeris(BeidouMessage(5)), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GALILEO).substr(0, 6), "    18");
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_BEIDOU).substr(0, 6), "     4");
        ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
    }
    {
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, (1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_BEIDOU));
        ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, 0)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetLeapSecondsValue(18, 0), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetLeapSecondsValue(85, 0), eRNX_W_DATA_INVALID);
        EXPECT_EQ(oHost.In().WriteGpsEphemeris(GpsMessage(9)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteBeidouEphemeris(BeidouMessage(5)), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GPS).substr(0, 6), "    18");
        ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
    }
    {
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, 1u);
        ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, 0)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().SetLeapSecondsValue(9, 0), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteGalileoEphemeris(GalileoMessage(2)), eRNX_S_OK);
        EXPECT_EQ(oHost.In().WriteBeidouEphemeris(BeidouMessage(5)), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_GALILEO).substr(0, 6), "     9");
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_BEIDOU).substr(0, 6), "     9");
        EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_BEIDOU).substr(24, 3), "BDS");
        ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
    }
}

// With a template, a mixed writer made later takes the template's version and the corrections the
// system writers hold: a version given after a BeiDou correction without time mark named 3.04 for
// the template, and the mixed file made then left the correction out without a word. Such a
// version is refused; the mixed file is 3.02 with the correction.
TEST(FuzzRegressions, NavTemplateVersionAMixedFileMadeLaterCouldNotCarryIsRefused)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_BDSA;
    oIono.vCoefficients = {6.3528e-08, 6.7055e-08, -1.0133e-06, 1.6093e-06};
    EXPECT_EQ(oHost.In().SetIonosphericCorr(oIono), eRNX_S_OK);
    EXPECT_EQ(oHost.In().SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)),
              eRNX_E_NOT_SUPPORTED_BY_VERSION);
    oHost.In().SetStationId("MIXD", eRNX_SYS_MIXED);   // makes the mixed writer
    EXPECT_EQ(oHost.In().WriteBeidouEphemeris(BeidouMessage(5)), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    oHost.oExpected.bVersionType = false;
    ExpectNavFilesEqual(sDir, oHost.oExpected, 2);
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sText = ReadFile(roEntry.path().string());
        EXPECT_EQ(sText.compare(0, 9, "     3.02"), 0) << sText;
        EXPECT_NE(sText.find("BDSA "), std::string::npos) << sText;
    }
}

// A version given after the header that writes corrections otherwise (3.02 after 3.04) heads the
// next file; a correction with a time mark given then was taken and left out of that file. It is
// refused now; one without the mark is in the next file.
TEST(FuzzRegressions, NavCorrectionTheNextFilesVersionCannotCarryIsRefused)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_GPS);
    ASSERT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oFirst = GpsMessage(9);
    oFirst.uFitInterval = 4;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oFirst), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS)), eRNX_S_OK);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GPSA;
    oIono.vCoefficients = {1.0e-8, 2.0e-8, -3.0e-8, 4.0e-8};
    oIono.transmissionTime.uWeek = 0;
    oIono.transmissionTime.uMilliseconds = 6u * 3600000u;
    EXPECT_EQ(oHost.pInput->SetIonosphericCorr(oIono), eRNX_W_DATA_INVALID);
    oIono.transmissionTime = RNX_WEEKTIME();
    EXPECT_EQ(oHost.pInput->SetIonosphericCorr(oIono), eRNX_S_OK);
    RNX_GPSEPHEMERIS oNext = oFirst;
    oNext.oToc.uDay = 2;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oNext), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        const std::string sPath = roEntry.path().string();
        const std::string sText = ReadFile(sPath);
        const bool bNext = sText.compare(0, 9, "     3.02") == 0;
        readback::CExpectedNav oExpected;
        oExpected.SetVersionType(VersionType(bNext ? 3.02f : 3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_GPS));
        if (bNext) {
            oExpected.SetIonosphericCorr(oIono);
            oExpected.AddGpsMessage(oNext);
        } else {
            oExpected.AddGpsMessage(oFirst);
        }
        const readback::Result oResult = readback::CompareNav(sPath, oExpected);
        EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
        ++uFiles;
    }
    EXPECT_EQ(uFiles, 2u);
}

// A BeiDou file's LEAP SECONDS read from a line that names GPS: the writer moves the values to the
// BeiDou base and its line names BDS, where the comparison wanted the GPS kept and then took the
// values for BeiDou ones. Fuzz input: tests/data/fuzz/copy_nav-leap-gps-line-in-beidou-file.bin
TEST(FuzzRegressions, NavLeapSecondsNamingGpsMoveToTheBeidouBaseOfABeidouFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    ASSERT_EQ(oHost.In().SetRinexVersionType(VersionType(3.03f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap;
    oLeap.uTimeSystem = eRNX_TIME_BDT;   // as the reader gives it for a BeiDou file
    oLeap.uLineTimeSystem = eRNX_TIME_GPS;
    oLeap.iCurrent = 18;
    oLeap.iFuture = 18;
    oLeap.uWeek = 2185;
    oLeap.uDay = 7;
    EXPECT_EQ(oHost.In().SetLeapSeconds(oLeap), eRNX_S_OK);
    EXPECT_EQ(oHost.In().WriteBeidouEphemeris(BeidouMessage(8)), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vMessages.empty());
    EXPECT_EQ(NavLeapLine(sDir, eRNX_SYS_BEIDOU), "     4     4   829     6BDS" + std::string(33, ' '));
    ExpectNavFilesEqual(sDir, oHost.oExpected, 1);
}

// A file a writer goes on with after a new version was set keeps the version of its header: the
// mixed file begun in 3.02 took a GPS message in 3.03, whose fit interval of 0 the reader of a
// 3.02 file takes as the flag of 4 hours. Written in the file's version, the message is refused
// (106) as that version cannot carry it, and nothing is written for it.
// Fuzz input: tests/data/fuzz/write_nav-appended-file-keeps-its-version.bin
TEST(FuzzRegressions, NavFileGoneOnWithKeepsTheVersionOfItsHeader)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, (1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_GLONASS) | (1u << eRNX_SYS_MIXED));
    RNX_RINEXVERSIONTYPE oVersion = VersionType(3.02f, eRNX_FILETYPE_NAV, 0);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(10, 2)), eRNX_S_OK);
    oVersion.fVersion = 3.03f;
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(1, 1)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oGps = GpsMessage(16);
    oGps.oToc = MakeEpoch(eRNX_TIME_GPS, 2022, 1, 2, 0, 0, 0.0);
    oGps.uFitInterval = 0;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oGps), eRNX_W_DATA_INVALID);
    oGps.uFitInterval = 6;
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oGps), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    // Two GLONASS messages in their file and the mixed one, the GPS message in its file and the
    // mixed one of its day.
    EXPECT_EQ(oRead.uRecords, 6u);
    for (const std::string& rsFile : oRead.vFiles) {
        CNavTestOutput oNav;
        ASSERT_EQ(ReadNavFile(sDir + "/" + rsFile, oNav), eRNX_S_OK) << rsFile;
        for (const RNX_GPSEPHEMERIS& roMessage : oNav.vGps)
            EXPECT_EQ(roMessage.uFitInterval, 6u) << rsFile;
    }
    EXPECT_NE(ReadFile(sDir + "/BRDC0020.22P").find("     3.02"), std::string::npos);
    ExpectNavFileHolds(sDir + "/BRDC0020.22G", {GlonassMessage(10, 2)});
    ExpectNavFileHolds(sDir + "/BRDC0020.22P", {GlonassMessage(10, 2)}, {oGps});
    ExpectNavFileHolds(sDir + "/BRDC0010.22G", {GlonassMessage(1, 1)});
    ExpectNavFileHolds(sDir + "/BRDC0010.22P", {GlonassMessage(1, 1)});
    ExpectNavFileHolds(sDir + "/BRDC0020.22N", {}, {oGps});
}

// After a system writer's directory changed, the host opened again a named file that writer had
// written: the writer first in line, whose directory still held the file, began it again and the
// messages in it were lost. The writer that wrote it goes on with it.
// Fuzz input: tests/data/fuzz/write_nav-named-file-of-another-writer.bin
TEST(FuzzRegressions, NavNamedFileWrittenByAnotherWriterIsGoneOnWith)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(1, 1)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(2, 1)), eRNX_S_OK);
    // A refused GPS message still gives GPS a writer, in the template's directory.
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(33)), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->SetOutputDirectory(sDir + "/sub", eRNX_SYS_GLONASS), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(3, 1)), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.uRecords, 3u);
    CNavTestOutput oNamed;
    ASSERT_EQ(ReadNavFile(sDir + "/NAMED", oNamed), eRNX_S_OK);
    ASSERT_EQ(oNamed.vGlonass.size(), 2u);
    EXPECT_EQ(oNamed.vGlonass[0].uSatellite, 2u);
    EXPECT_EQ(oNamed.vGlonass[1].uSatellite, 3u);
    ExpectNavFileHolds(sDir + "/NAMED", {GlonassMessage(2, 1), GlonassMessage(3, 1)});
    ExpectNavFileHolds(sDir + "/BRDC0010.22G", {GlonassMessage(1, 1)});
}

// A LEAP SECONDS record without week and day: the reader gives back the count alone (the record
// with its future count and system only comes with a week and day). A line naming the system is
// written and reads back as the count, which the comparison took as the record missing; a future
// count was written and lost on reading: it is refused.
// Fuzz input: tests/data/fuzz/write_nav-leap-without-week.bin
TEST(FuzzRegressions, NavLeapSecondsWithoutWeekAndDayReadBackAsTheCount)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_MIXED);
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording(*oHost.pInput, oExpected);
    EXPECT_EQ(oRecording.SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    oLeap.uTimeSystem = eRNX_TIME_GPS;
    oLeap.iCurrent = 15;
    oLeap.iFuture = 16;
    EXPECT_EQ(oRecording.SetLeapSeconds(oLeap), eRNX_W_DATA_INVALID);
    oLeap.iFuture = -1;
    oLeap.uLineTimeSystem = eRNX_TIME_GPS;
    EXPECT_EQ(oRecording.SetLeapSeconds(oLeap), eRNX_S_OK);
    EXPECT_EQ(oRecording.WriteGlonassEphemeris(GlonassMessage(8, 1)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(sDir);
    EXPECT_NE(ReadFile(sPath).find("    15                  GPS"), std::string::npos) << ReadFile(sPath);
    CNavTestOutput oNav;
    ASSERT_EQ(ReadNavFile(sPath, oNav), eRNX_S_OK);
    EXPECT_TRUE(oNav.vLeapSeconds.empty());
    EXPECT_EQ(oNav.vLeapCurrent, std::vector<int32_t>{15});
    const readback::Result oResult = readback::CompareNav(sPath, oExpected);
    EXPECT_TRUE(oResult) << oResult.sDifference;
}

// A BeiDou message that the BeiDou file's version cannot carry (3.01) is written to the mixed file
// alone, and the call returns 0; an equal message after the version allows it is in both. The
// record check paired the first with both files and found the second in none.
// Fuzz input: tests/data/fuzz/write_nav-message-in-one-of-its-files.bin
TEST(FuzzRegressions, NavMessageOneFileRefusesForItsVersionIsInTheOther)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, (1u << eRNX_SYS_BEIDOU) | (1u << eRNX_SYS_MIXED));
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.01f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.03f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_BDSEPHEMERIS oBeidou;
    oBeidou.uSystem = eRNX_SYS_BEIDOU;
    oBeidou.uSatellite = 22;
    oBeidou.oToc = MakeEpoch(eRNX_TIME_BDT, 2022, 1, 1, 0, 0, 0.0);
    EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.03f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
    oHost.Release();
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    size_t uMixed = 0, uBeidou = 0;
    for (const std::string& rsFile : oRead.vFiles) {
        RNX_RINEXVERSIONTYPE2 oType;
        ASSERT_EQ(IdentifyFile(sDir + "/" + rsFile, oType), eRNX_S_OK);
        CNavTestOutput oNav;
        ASSERT_EQ(ReadNavFile(sDir + "/" + rsFile, oNav), eRNX_S_OK) << rsFile;
        (oType.uSatSystem == eRNX_SYS_MIXED ? uMixed : uBeidou) += oNav.vBeidou.size();
    }
    EXPECT_EQ(uMixed, 2u);
    EXPECT_EQ(uBeidou, 1u);
}

// Writers given the same counted names began again a file another writer had written (the mixed
// writer's next name was the GLONASS writer's last one), and the messages there were lost. A name
// another writer of the input has written gets a numbered sibling instead.
// Fuzz input: tests/data/fuzz/write_nav-counted-name-of-another-writer.bin
TEST(FuzzRegressions, NavCountedNameAnotherWriterWroteIsNotBegunAgain)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    oHost.pInput->SetFileNameInfo("NAV", "rnx", 1, eRNX_SYS_GLONASS);
    oHost.pInput->SetFileNameInfo("NAV", "rnx", 0, eRNX_SYS_MIXED);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(1, 1)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(2, 2)), eRNX_S_OK);
    oHost.Release();
    EXPECT_TRUE(oHost.oListener.vErrors.empty());
    const TypedReadBack oRead = ReadTyped(sDir);
    ExpectTypedReadsCleanly(oRead, eRNX_FILETYPE_NAV);
    EXPECT_EQ(oRead.vFiles.size(), 4u);
    EXPECT_EQ(oRead.uRecords, 4u);
    // The GLONASS writer counts from 1, the mixed one from 0: its second name is taken.
    ExpectNavFileHolds(sDir + "/NAV_1.rnx", {GlonassMessage(1, 1)});
    ExpectNavFileHolds(sDir + "/NAV_2.rnx", {GlonassMessage(2, 2)});
    ExpectNavFileHolds(sDir + "/NAV_0.rnx", {GlonassMessage(1, 1)});
    ExpectNavFileHolds(sDir + "/NAV_1_1.rnx", {GlonassMessage(2, 2)});
}

// A leap seconds count for every file that the BeiDou file cannot carry was refused (106), yet the
// GLONASS file's line was written over with it. A record one of its files refuses is kept by none.
// Fuzz input: tests/data/fuzz/write_nav-leap-refused-by-one-file.bin
TEST(FuzzRegressions, NavLeapSecondsOneFileRefusesChangesNoFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    RNX_BDSEPHEMERIS oBeidou;
    oBeidou.uSystem = eRNX_SYS_BEIDOU;
    oBeidou.uSatellite = 22;
    oBeidou.oToc = MakeEpoch(eRNX_TIME_BDT, 2022, 1, 1, 0, 0, 0.0);
    // Refused by the default version, it still gives BeiDou its writer.
    EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(oBeidou), eRNX_E_NOT_SUPPORTED_BY_VERSION);
    EXPECT_EQ(oHost.pInput->SetLeapSecondsValue(1, 0), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(8, 1)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->SetLeapSecondsValue(165, 0), eRNX_W_DATA_INVALID);
    oHost.Release();
    const std::string sPath = OnlyFileIn(sDir);
    CNavTestOutput oNav;
    ASSERT_EQ(ReadNavFile(sPath, oNav), eRNX_S_OK);
    EXPECT_EQ(oNav.vLeapCurrent, std::vector<int32_t>{1}) << ReadFile(sPath);
}

// A version given after the header (3.02 after 3.04) heads the next file; a message of an earlier
// period then went back to the file written before, appended in the next file's version under the
// old header: a QZSS L2 P flag of 1 came back 0, and one of 0 was refused. The file appended to
// keeps the version its header names. Fuzz inputs: tests/data/fuzz/copy_nav-file-appended-keeps-its-version.bin,
// tests/data/fuzz/copy_nav-file-appended-keeps-its-version-2.bin
TEST(FuzzRegressions, NavFileAppendedAfterAVersionChangeKeepsItsVersion)
{
    for (const uint8_t uL2PFlag : {uint8_t(1), uint8_t(0)}) {
        SCOPED_TRACE("L2 P flag " + std::to_string(uL2PFlag));
        const std::string sDir = FreshDir();
        CNavHost oHost(sDir, 1u);
        ASSERT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
        RNX_GPSEPHEMERIS oFirst = GpsMessage(7);
        oFirst.uSystem = eRNX_SYS_QZSS;
        oFirst.uFitInterval = 4;
        oFirst.uL2PDataFlag = 1;
        EXPECT_EQ(oHost.pInput->WriteQzssEphemeris(oFirst), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.02f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
        RNX_GPSEPHEMERIS oNextDay = GpsMessage(9);
        oNextDay.uFitInterval = 4;
        oNextDay.oToc.uDay = 2;
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(oNextDay), eRNX_S_OK);
        RNX_GPSEPHEMERIS oBack = oFirst;
        oBack.dClockDriftRate = 2.2481e-12;
        oBack.uL2PDataFlag = uL2PFlag;
        EXPECT_EQ(oHost.pInput->WriteQzssEphemeris(oBack), eRNX_S_OK);
        oHost.Release();
        EXPECT_TRUE(oHost.oListener.vMessages.empty());
        size_t uFiles = 0;
        for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
            const std::string sPath = roEntry.path().string();
            RNX_RINEXVERSIONTYPE2 oType;
            ASSERT_EQ(IdentifyFile(sPath, oType), eRNX_S_OK) << sPath;
            const bool bNext = ReadFile(sPath).compare(0, 9, "     3.02") == 0;
            readback::CExpectedNav oExpected;
            oExpected.SetVersionType(VersionType(bNext ? 3.02f : 3.04f, eRNX_FILETYPE_NAV, oType.uSatSystem));
            if (bNext) {
                oExpected.AddGpsMessage(oNextDay);
            } else {
                oExpected.AddQzssMessage(oFirst);
                oExpected.AddQzssMessage(oBack);
            }
            const readback::Result oResult = readback::CompareNav(sPath, oExpected);
            EXPECT_TRUE(oResult.bOk) << sPath << ": " << oResult.sDifference;
            ++uFiles;
        }
        EXPECT_EQ(uFiles, 4u);
    }
}

// A writer that created a named file and left it empty, which another writer then began, took it
// for its own when the host opened the name again: its messages went into the other writer's file
// (a GPS message into a mixed file). The path is the writer's that opened it last.
// Fuzz input: tests/data/fuzz/write_nav-named-file-begun-again-by-another-writer.bin
TEST(FuzzRegressions, NavNamedFileBegunAgainByAnotherWriterIsThatWritersOnly)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u | (1u << eRNX_SYS_GPS));
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    // A mixed writer made from the template begins the name again.
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(1, 1)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->SetOutputDirectory(sDir + "/sub", eRNX_SYS_MIXED), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(GpsMessage(5)), eRNX_S_OK);
    oHost.Release();
    ExpectNavFileHolds(sDir + "/NAMED", {GlonassMessage(1, 1)});
    ExpectNavFileHolds(sDir + "/sub/NAMED", {}, {GpsMessage(5)});
}

// Opening no name (the default files again) made the writers forget the named file of another one:
// a writer cloned from the template still carried that name, and the others took it for the path
// just opened. Opened again, the named file was begun anew and its message lost.
// Fuzz input: tests/data/fuzz/write_nav-no-name-keeps-the-named-file.bin
TEST(FuzzRegressions, NavOpeningNoNameKeepsTheNamedFileOfAnotherWriter)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGlonassEphemeris(GlonassMessage(1, 1)), eRNX_S_OK);
    // A GPS writer cloned from the template.
    EXPECT_EQ(oHost.pInput->SetLeapSecondsValue(18, eRNX_SYS_GPS), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile(""), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->OpenFile("NAMED"), eRNX_S_OK);
    oHost.Release();
    ExpectNavFileHolds(sDir + "/NAMED", {GlonassMessage(1, 1)});
}

// A LEAP SECONDS record with a week and a day but no future count was written with a blank future
// field, which the reader gives back as the current count: it is refused, as a future count
// without a week and a day is.
// Fuzz input: tests/data/fuzz/write_nav-leap-week-without-future.bin
TEST(FuzzRegressions, NavLeapSecondsWeekAndDayWithoutFutureCountRefused)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u << eRNX_SYS_MIXED);
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording(*oHost.pInput, oExpected);
    EXPECT_EQ(oRecording.SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    oLeap.uTimeSystem = eRNX_TIME_GPS;
    oLeap.iCurrent = 15;
    oLeap.uWeek = 2185;
    oLeap.uDay = 7;
    EXPECT_EQ(oRecording.SetLeapSeconds(oLeap), eRNX_W_DATA_INVALID);
    oLeap.iFuture = 16;
    EXPECT_EQ(oRecording.SetLeapSeconds(oLeap), eRNX_S_OK);
    EXPECT_EQ(oRecording.WriteGlonassEphemeris(GlonassMessage(8, 1)), eRNX_S_OK);
    oHost.Release();
    const std::string sPath = OnlyFileIn(sDir);
    EXPECT_NE(ReadFile(sPath).find("    15    16  2185     7"), std::string::npos) << ReadFile(sPath);
    const readback::Result oResult = readback::CompareNav(sPath, oExpected);
    EXPECT_TRUE(oResult) << oResult.sDifference;
}

// A BeiDou file's LEAP SECONDS record whose line names another system (GAL) holds that system's
// values, as the BeiDou file writes them; a mixed file begun later took them as BeiDou values,
// moved them to the GPS base past the days of a week and refused them unseen: the call had returned
// 0 and the mixed file had the count only.
// Fuzz input: tests/data/fuzz/copy_nav-leap-record-after-count-lost.bin
TEST(FuzzRegressions, NavLeapRecordOfAnotherSystemsLineReachesALaterMixedFile)
{
    const std::string sDir = FreshDir();
    CNavHost oHost(sDir, 1u);
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording(*oHost.pInput, oExpected);
    EXPECT_EQ(oRecording.SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_BEIDOU)), eRNX_S_OK);
    EXPECT_EQ(oRecording.SetLeapSecondsValue(18, 0), eRNX_S_OK);
    RNX_LEAPSECONDS oLeap = RnxLeapSecondsNotGiven();
    oLeap.uTimeSystem = eRNX_SYS_BEIDOU;
    oLeap.uLineTimeSystem = eRNX_TIME_GAL;
    oLeap.iCurrent = 18;
    oLeap.iFuture = 18;
    oLeap.uWeek = 1929;
    oLeap.uDay = 7;
    EXPECT_EQ(oRecording.SetLeapSeconds(oLeap), eRNX_S_OK);
    EXPECT_EQ(oRecording.SetRinexVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, eRNX_SYS_MIXED)), eRNX_S_OK);
    RNX_GPSEPHEMERIS oQzss = GpsMessage(1);
    oQzss.uSystem = eRNX_SYS_QZSS;
    oQzss.uFitInterval = 4;
    EXPECT_EQ(oRecording.WriteQzssEphemeris(oQzss), eRNX_S_OK);
    oHost.Release();
    const std::string sMixed = ReadFile(sDir + "/BRDC0010.22P");
    EXPECT_NE(sMixed.find("    18    18  1929     7GAL"), std::string::npos) << sMixed;
    for (const auto& [pName, uSystem] : {std::pair<const char*, uint32_t>{"BRDC0010.22P", eRNX_SYS_MIXED},
                                         std::pair<const char*, uint32_t>{"BRDC0010.22Q", eRNX_SYS_QZSS}}) {
        readback::CExpectedNav oFile = oExpected;
        oFile.SetVersionType(VersionType(3.04f, eRNX_FILETYPE_NAV, uSystem));
        oFile.SelectLeapSeconds(uSystem);
        const readback::Result oResult = readback::CompareNav(sDir + "/" + pName, oFile);
        EXPECT_TRUE(oResult) << pName << ": " << oResult.sDifference;
    }
}

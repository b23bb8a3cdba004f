// The navigation writer input: which files its system mask gives, clones of the template, the
// routing of header items and the version minimum of each system.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "nav_writer_support.h"

namespace {

const RNX_DATETIME kGpsTime = MakeEpoch(eRNX_TIME_GPS, 2020, 1, 1, 2, 0, 0.0);
const RNX_DATETIME kGalTime = MakeEpoch(eRNX_TIME_GAL, 2020, 1, 1, 2, 10, 0.0);
const RNX_DATETIME kBdsTime = MakeEpoch(eRNX_TIME_BDT, 2020, 1, 1, 2, 20, 0.0);
const RNX_DATETIME kQzsTime = MakeEpoch(eRNX_TIME_QZS, 2020, 1, 1, 2, 20, 0.0);
const uint32_t kTemplate = 1u << 0;
const uint32_t kMixed = 1u << 8;

// Directory iteration has no defined order, so the names are sorted before a test compares them.
// Expected lists must be in byte order, where capitals precede small letters: "BRDC0010.20L" comes
// before "host.nav".
std::vector<std::string> FilesIn(const std::string& rsDirectory)
{
    std::vector<std::string> vNames;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDirectory))
        vNames.push_back(roEntry.path().filename().string());
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

size_t RecordsOf(const std::string& rsFile, char cSystem)
{
    size_t uCount = 0;
    // A record's first line starts with the satellite and a blank, as in "G01 ". Testing column 3
    // keeps header text out of the count: "GPUT" also starts with G but has T there. The length
    // test comes first so that the index is valid.
    for (const std::string& rsLine : NavLines(rsFile))
        if (!rsLine.empty() && rsLine[0] == cSystem && rsLine.size() > 4 && rsLine[3] == ' ')
            ++uCount;
    return uCount;
}

struct InputHost : NavWriterHost {
    InputHost(uint32_t uMask, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
        : NavWriterHost(uMask, eVersion), sDirectory(NavScratchDir("navinput"))
    {
        // Set before a test sends anything, so that writers cloned later from the template also
        // write here.
        pInput->SetOutputDirectory(sDirectory, 0);
        FixedProgram();
    }
    // Works after Release too, because the directory name belongs to this host and not to the
    // writer.
    std::string File(const std::string& rsName) const { return ReadFile(RnxJoinPath(sDirectory, rsName)); }

    std::string sDirectory;
};

} // namespace

TEST(NavWriterInput, FacadeRefusesAnOutPointerThatIsSet)
{
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputNav* pInput = nullptr;
    // The pointer has to be null on entry; that is the state the first call needs to succeed.
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, kTemplate));
    IRnxWriterInputNav* pFirst = pInput;
    // The second call must fail and leave the pointer as it was, otherwise the first input would
    // be lost without a Release.
    EXPECT_FALSE(pWriter->CreateInputNav(pInput, kTemplate));
    EXPECT_EQ(pInput, pFirst);
    pInput->Release();
    ReleaseRnxWriter(pWriter);
}

TEST(NavWriterInput, MaskZeroHasNoWriterAndRefusesMessages)
{
    // No file takes them: refused, not accepted into nowhere.
    InputHost oHost(0);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_E_NONIMPL);
    EXPECT_EQ(oHost.pInput->WriteSbasEphemeris(nullptr), eRNX_E_NONIMPL);
    uint32_t uOptions = 7;
    oHost.pInput->GetOptions(uOptions);
    EXPECT_EQ(uOptions, 0u);
    oHost.Release();
    EXPECT_TRUE(FilesIn(oHost.sDirectory).empty());
}

TEST(NavWriterInput, TemplateClonesAWriterPerSystemOnItsFirstMessage)
{
    InputHost oHost(kTemplate);
    // Given while no system writer exists yet; the long names of both files below show that the
    // clones take over the template's options.
    oHost.pInput->SetOptions(eRNX_WO_LONG_FILENAMES);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGalileoEphemeris(NavGalileoRecord(2, kGalTime)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteSbasEphemeris(nullptr), eRNX_E_NONIMPL);
    uint32_t uOptions = 0;
    oHost.pInput->GetOptions(uOptions);
    EXPECT_EQ(uOptions, uint32_t(eRNX_WO_LONG_FILENAMES));
    oHost.Release();
    // The name holds year, day of year and time of the first record: 2020, 001 and 0200 for GPS,
    // 0210 for Galileo. The refused SBAS call must leave no third file.
    EXPECT_EQ(FilesIn(oHost.sDirectory),
              (std::vector<std::string>{"BRDC_R_20200010200_01D_GN.rnx", "BRDC_R_20200010210_01D_EN.rnx"}));
    const std::string sGalileo = oHost.File("BRDC_R_20200010210_01D_EN.rnx");
    EXPECT_EQ(sGalileo.substr(0, 80), "     3.04           N: GNSS NAV DATA    E: GALILEO          RINEX VERSION / TYPE");
    EXPECT_EQ(RecordsOf(sGalileo, 'E'), 1u);
}

TEST(NavWriterInput, SystemAndMixedWritersWithoutClones)
{
    // Without the template bit nothing is cloned, so the Galileo record below has just the mixed
    // file to go to.
    InputHost oHost((1u << eRNX_SYS_GPS) | kMixed);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGalileoEphemeris(NavGalileoRecord(2, kGalTime)), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->AddComment("only these two", 3), eRNX_W_DATA_INVALID);   // after the mixed header
    oHost.Release();
    // The short names are built from the station, day 001, a 0, the two-digit year 20 and a type
    // letter, N for GPS and P for mixed.
    EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"BRDC0010.20N", "BRDC0010.20P"}));
    const std::string sMixed = oHost.File("BRDC0010.20P");
    EXPECT_EQ(sMixed.substr(0, 80), "     3.04           N: GNSS NAV DATA    M: MIXED            RINEX VERSION / TYPE");
    EXPECT_EQ(RecordsOf(sMixed, 'G'), 1u);
    EXPECT_EQ(RecordsOf(sMixed, 'E'), 1u);
    EXPECT_EQ(RecordsOf(oHost.File("BRDC0010.20N"), 'E'), 0u);
}

TEST(NavWriterInput, NamingTheMixedSystemClonesAMixedWriter)
{
    InputHost oHost(kTemplate);
    // A header item is enough to make the mixed writer, before any record arrives. From then on
    // the GPS record goes both to its own clone and to the mixed file.
    EXPECT_EQ(oHost.pInput->AddComment("mixed only", eRNX_SYS_MIXED), eRNX_S_OK);
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"BRDC0010.20N", "BRDC0010.20P"}));
    EXPECT_NE(oHost.File("BRDC0010.20P").find("mixed only"), std::string::npos);
    // An item addressed to the mixed system stays there and is not handed on to the GPS clone.
    EXPECT_EQ(oHost.File("BRDC0010.20N").find("mixed only"), std::string::npos);
    EXPECT_EQ(RecordsOf(oHost.File("BRDC0010.20P"), 'G'), 1u);
}

TEST(NavWriterInput, BeidouNeedsVersion302OfItsOwnWriter)
{
    {
        // A writer cloned from the template formats in the version its header names: the template's.
        InputHost oHost(kTemplate, eRNX_VERSION_301);
        EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(NavBeidouRecord(1, kBdsTime)), eRNX_E_NOT_SUPPORTED_BY_VERSION);
        RNX_RINEXVERSIONTYPE oVersion;
        oVersion.fVersion = 3.02f;
        oVersion.uFileType = eRNX_FILETYPE_NAV;
        // Raises the template and the BeiDou writer cloned above.
        EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(NavBeidouRecord(1, kBdsTime)), eRNX_S_OK);
        // A 3.02 reader gives every QZSS L2 P flag back as 1: a flag of 0 cannot be written there.
        RNX_GPSEPHEMERIS oQzss = NavGpsRecord(1, kQzsTime, eRNX_SYS_QZSS);
        EXPECT_EQ(oHost.pInput->WriteQzssEphemeris(oQzss), eRNX_W_DATA_INVALID);
        oQzss.uL2PDataFlag = 1;
        EXPECT_EQ(oHost.pInput->WriteQzssEphemeris(oQzss), eRNX_S_OK);
        oHost.Release();
        const std::vector<std::string> vFiles = FilesIn(oHost.sDirectory);
        ASSERT_EQ(vFiles.size(), 2u);
        for (const std::string& rsName : vFiles)
            EXPECT_EQ(oHost.File(rsName).substr(0, 9), "     3.02") << rsName;
        EXPECT_EQ(RecordsOf(oHost.File(vFiles[0]), 'C') + RecordsOf(oHost.File(vFiles[1]), 'C'), 1u);
    }
    {
        InputHost oHost(kTemplate, eRNX_VERSION_301);
        RNX_RINEXVERSIONTYPE oVersion;
        oVersion.fVersion = 3.02f;
        oVersion.uFileType = eRNX_FILETYPE_NAV;
        EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(NavBeidouRecord(1, kBdsTime)), eRNX_S_OK);
        oHost.Release();
        const std::vector<std::string> vFiles = FilesIn(oHost.sDirectory);
        ASSERT_EQ(vFiles.size(), 1u);
        EXPECT_EQ(oHost.File(vFiles[0]).substr(0, 9), "     3.02");
    }
    {
        InputHost oHost(kTemplate, eRNX_VERSION_302);
        EXPECT_EQ(oHost.pInput->WriteBeidouEphemeris(NavBeidouRecord(1, kBdsTime)), eRNX_S_OK);
        RNX_IRNEPHEMERIS oIrnss;
        oIrnss.uSystem = eRNX_SYS_IRNSS;
        oIrnss.uSatellite = 1;
        oIrnss.oToc = MakeEpoch(eRNX_TIME_IRN, 2020, 1, 1, 0, 0, 0.0);
        EXPECT_EQ(oHost.pInput->WriteIrnssEphemeris(oIrnss), eRNX_E_NOT_SUPPORTED_BY_VERSION);
    }
}

TEST(NavWriterInput, CorrectionsGoToTheirSystemAndTheMixedFile)
{
    InputHost oHost((1u << eRNX_SYS_GPS) | (1u << eRNX_SYS_GLONASS) | kMixed);
    IRnxWriterInputNav* pInput = oHost.pInput;
    RNX_TIMESYSCORR oCorrection;
    oCorrection.uType = eRNX_TSC_GPUT;
    oCorrection.uRefTime = 100;
    oCorrection.uRefWeek = 2000;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oCorrection), eRNX_S_OK);
    oCorrection.uType = eRNX_TSC_GLUT;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oCorrection), eRNX_S_OK);
    oCorrection.uType = eRNX_TSC_SBUT;
    oCorrection.uSbasProvider = eRNX_SBASPROVIDER_EGNOS;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oCorrection), eRNX_S_OK);
    oCorrection.uType = 13;
    EXPECT_EQ(pInput->SetTimeSystemCorr(oCorrection), eRNX_E_NONIMPL);
    RNX_IONOCORR oIono;
    oIono.uType = 10;
    EXPECT_EQ(pInput->SetIonosphericCorr(oIono), eRNX_E_NONIMPL);

    RNX_GLOEPHEMERIS oGlonass;
    oGlonass.uSystem = eRNX_SYS_GLONASS;
    oGlonass.uSatellite = 3;
    oGlonass.oToc = MakeEpoch(eRNX_TIME_UTC, 2020, 1, 1, 2, 15, 0.0);
    EXPECT_EQ(pInput->WriteGlonassEphemeris(oGlonass), eRNX_S_OK);
    EXPECT_EQ(pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    oHost.Release();

    const std::string sGput = HeaderLine("GPUT  0.0000000000D+00 0.000000000D+00    100 2000", "TIME SYSTEM CORR");
    const std::string sGlut = HeaderLine("GLUT  0.0000000000D+00 0.000000000D+00    100 2000", "TIME SYSTEM CORR");
    const std::string sSbut =
        HeaderLine("SBUT  0.0000000000D+00 0.000000000D+00    100 2000 EGNOS  0 ", "TIME SYSTEM CORR");
    const std::string sGps = oHost.File("BRDC0010.20N");
    const std::string sGlo = oHost.File("BRDC0010.20G");
    const std::string sMixed = oHost.File("BRDC0010.20P");
    EXPECT_NE(sGps.find(sGput), std::string::npos);
    EXPECT_EQ(sGps.find("GLUT"), std::string::npos);
    EXPECT_NE(sGlo.find(sGlut), std::string::npos);
    EXPECT_EQ(sGlo.find("GPUT"), std::string::npos);
    EXPECT_NE(sMixed.find(sGput + sGlut + sSbut), std::string::npos);
    EXPECT_EQ(FilesIn(oHost.sDirectory).size(), 3u);   // the SBAS writer writes no file
}

TEST(NavWriterInput, ASystemAboveEightIsRefused)
{
    InputHost oHost(kTemplate);
    EXPECT_EQ(oHost.pInput->AddComment("x", 9), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->SetLeapSecondsValue(18, 9), eRNX_W_DATA_INVALID);
    EXPECT_EQ(oHost.pInput->SetOutputDirectory(oHost.sDirectory, 0xFFFFFFFFu), eRNX_W_DATA_INVALID);
    // This setter and the next are given systems above 8 as well. Their effect is judged by the
    // file name at the end, which must still start with BRDC.
    oHost.pInput->SetStationId("XYZW", 9);
    oHost.pInput->SetFileNameInfo("name", "", 0, 200);
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 3.04f;
    oVersion.uFileType = eRNX_FILETYPE_NAV;
    oVersion.uSatSystem = 9;
    EXPECT_EQ(oHost.pInput->SetRinexVersionType(oVersion), eRNX_W_DATA_INVALID);
    // The refusals must leave the input usable: a normal record still produces its file under the
    // default name.
    EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
    oHost.Release();
    EXPECT_EQ(FilesIn(oHost.sDirectory), std::vector<std::string>{"BRDC0010.20N"});
}

TEST(NavWriterInput, CountedNamesOfClonesStayDistinct)
{
    struct Case {
        const char* pExtension;
        uint32_t uPeriod;
        std::vector<std::string> vFiles;
    };
    // Two clones share one host name, so something must tell them apart. Without an extension the
    // type letter does it (.20L, .20N); with "nav" the system letter moves into the name. A
    // single-file period has neither count nor extension, which leaves site_E and site_G.
    const Case aCases[] = {{"", eRNX_FILEPERIOD_DAY, {"site_4.20L", "site_4.20N"}},
                           {"nav", eRNX_FILEPERIOD_DAY, {"site_E_4.nav", "site_G_4.nav"}},
                           {"", eRNX_FILEPERIOD_SINGLE, {"site_E", "site_G"}}};
    for (const Case& roCase : aCases) {
        InputHost oHost(kTemplate);
        oHost.pInput->SetFilePeriod(roCase.uPeriod, 0);
        oHost.pInput->SetFileNameInfo("site", roCase.pExtension, 4, 0);
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGalileoEphemeris(NavGalileoRecord(2, kGalTime)), eRNX_S_OK);
        oHost.Release();
        EXPECT_EQ(FilesIn(oHost.sDirectory), roCase.vFiles) << roCase.pExtension;
    }
}

TEST(NavWriterInput, OpenFileGivesThePathToOneWriter)
{
    {
        // Before any system writer exists the file goes to the first one made.
        InputHost oHost(kTemplate);
        EXPECT_EQ(oHost.pInput->OpenFile("host.nav"), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGalileoEphemeris(NavGalileoRecord(2, kGalTime)), eRNX_S_OK);
        oHost.Release();
        // The path is used up by the GPS writer, which came first; Galileo falls back to its
        // default name.
        EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"BRDC0010.20L", "host.nav"}));
        EXPECT_EQ(RecordsOf(oHost.File("host.nav"), 'G'), 1u);
    }
    {
        // Here both writers exist when OpenFile is called, and the path goes to the mixed one
        // while GPS keeps its default name.
        InputHost oHost((1u << eRNX_SYS_GPS) | kMixed);
        EXPECT_EQ(oHost.pInput->OpenFile("host.nav"), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
        oHost.Release();
        EXPECT_EQ(FilesIn(oHost.sDirectory), (std::vector<std::string>{"BRDC0010.20N", "host.nav"}));
        const std::string sHost = oHost.File("host.nav");
        EXPECT_EQ(sHost.substr(40, 8), "M: MIXED");
        EXPECT_EQ(RecordsOf(sHost, 'G'), 1u);
    }
}

TEST(NavWriterInput, LeapSecondsOfAMixedFilePreferGps)
{
    // Both orders are tried, so neither "first wins" nor "last wins" could pass: the line must
    // show 18 from GPS and not 4 from BeiDou.
    for (bool bGpsFirst : {true, false}) {
        InputHost oHost(kMixed);
        RNX_LEAPSECONDS oGps = RnxLeapSecondsNotGiven();
        oGps.uTimeSystem = eRNX_TIME_GPS;
        oGps.iCurrent = 18;
        RNX_LEAPSECONDS oBds = RnxLeapSecondsNotGiven();
        oBds.uTimeSystem = eRNX_TIME_BDT;
        oBds.uLineTimeSystem = eRNX_TIME_BDT;
        oBds.iCurrent = 4;
        EXPECT_EQ(oHost.pInput->SetLeapSeconds(bGpsFirst ? oGps : oBds), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->SetLeapSeconds(bGpsFirst ? oBds : oGps), eRNX_S_OK);
        EXPECT_EQ(oHost.pInput->SetLeapSeconds(oGps), eRNX_S_OK);   // the same record again changes nothing
        EXPECT_EQ(oHost.pInput->WriteGpsEphemeris(NavGpsRecord(1, kGpsTime)), eRNX_S_OK);
        oHost.Release();
        EXPECT_NE(oHost.File("BRDC0010.20P").find(HeaderLine("    18", "LEAP SECONDS")), std::string::npos)
            << bGpsFirst;
    }
}

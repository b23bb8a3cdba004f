// Round trip of navigation files: every real navigation file is read and written back through the
// copier of the examples (one file of the original's system, or a mixed one), whose writer input
// notes what it accepted; the written file is read back and compared with that by the read-back
// comparison (tests/support/readback.h, where the rules of "equal" live). Then Debian's RTKLIB reads
// the original and the copy and must keep as many messages of each system from both, less those
// the library refused on the first read (reported, such as GLONASS slots above 24).
//
// A dead reader or writer fails here: every real file either gives messages that reach the copy, or
// is one of the two files named below with what the library does with it instead.
//
// Hosts that build messages go through the same comparison, and RTKLIB keeps all of them.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputNav.h"
#include "RnxInterfaces.h"
#include "nav_copier.h"
#include "param_names.h"
#include "readback.h"
#include "real_data.h"

namespace fs = std::filesystem;

namespace {

// Real files that give the writer no message, and what the library does with them instead.
struct NoMessages {
    const char* pFile;
    eRNX_ERROR eReport;   // what the first read reports
    const char* pWhy;
};
const NoMessages kNoMessages[] = {
    {"nav-212-galileo-ceda2100.rnx", eRNX_E_HEADER_DATA_MISSING,
     "column 21 holds E and column 41 no system: not a navigation file by its identification"},
    {"nav-301-sbas-demo_nav3.rnx", eRNX_E_NONIMPL, "SBAS messages only, which the reader does not read"},
};

std::vector<std::string> RealNavFiles()
{
    std::vector<std::string> vNames;
    std::error_code oError;
    for (const auto& roEntry : fs::directory_iterator(KVORINEX_REAL_DATA_DIR, oError)) {
        const std::string sName = roEntry.path().filename().string();
        if (sName.rfind("nav-", 0) == 0)
            vNames.push_back(sName);
    }
    std::sort(vNames.begin(), vNames.end());
    return vNames;
}

std::string ScratchFolder(const std::string& rsName)
{
    const fs::path oFolder = fs::path(KVORINEX_BINARY_DIR) / "roundtrip-nav" / rsName;
    std::error_code oError;
    fs::remove_all(oFolder, oError);
    fs::create_directories(oFolder, oError);
    return oFolder.string();
}

// One real file read and copied into its own scratch folder, with what the writer accepted.
struct RoundTrip {
    std::string sOriginal;
    std::string sCopy;
    readback::CNavReadBack oFirst;        // what the first read delivered
    CRecordingListener oFirstReports;
    readback::CExpectedNav oExpected;     // what the writer accepted
    std::vector<CopyRefusal> vRefusals;   // what it refused, system not in the version aside
    CRecordingListener oWriterReports;
};

void RunRoundTrip(const std::string& rsName, const std::string& rsScratch, RoundTrip& roTrip)
{
    roTrip.sOriginal = std::string(KVORINEX_REAL_DATA_DIR) + "/" + rsName;
    readback::ReadFile(roTrip.sOriginal, readback::kDefaultReaderOptions, 0, roTrip.oFirstReports,
                       [&](IRnxReader& r) { r.SetOutputNav(&roTrip.oFirst); });
    if (roTrip.oFirst.vMessages.empty())
        return;
    const std::string sFolder = ScratchFolder(rsScratch + "/" + TestNameOf(rsName));
    roTrip.sCopy = sFolder + "/copy.rnx";
    const uint32_t uSystem = roTrip.oFirst.oVersion.uSatSystem >= 1 && roTrip.oFirst.oVersion.uSatSystem <= 8
                                 ? roTrip.oFirst.oVersion.uSatSystem
                                 : uint32_t(eRNX_SYS_MIXED);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&roTrip.oWriterReports);
    IRnxWriterInputNav* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, 1u << uSystem));
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    ASSERT_EQ(pInput->SetOutputDirectory(sFolder, 0), eRNX_S_OK);
    ASSERT_EQ(pInput->OpenFile("copy.rnx"), eRNX_S_OK);
    {
        readback::CRecordingInputNav oRecording(*pInput, roTrip.oExpected);
        CNavCopier oCopier(oRecording, 0.0f);
        CRecordingListener oReports;
        readback::ReadFile(roTrip.sOriginal, readback::kDefaultReaderOptions, 0, oReports,
                           [&](IRnxReader& r) { r.SetOutputNav(&oCopier); });
        // A message below its system's minimum version (BeiDou and QZSS before 3.02, NavIC/IRNSS
        // before 3.03) is refused, and so is a correction type the version does not have.
        for (const CopyRefusal& roRefusal : oCopier.vRefusals)
            if (roRefusal.eCode != eRNX_E_NOT_SUPPORTED_BY_VERSION)
                roTrip.vRefusals.push_back(roRefusal);
        EXPECT_EQ(pInput->Flush(), eRNX_S_OK);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
}

// ---- RTKLIB ----

// The interop reader built once into the build tree; empty (with the reason) when it cannot be built,
// rbAbsent telling whether RTKLIB or the interop reader is simply not on this machine.
std::string RtklibReader(std::string& rsReason, bool& rbAbsent)
{
    const fs::path oScript = fs::path(KVORINEX_REAL_DATA_DIR).parent_path().parent_path() / "interop" / "build.sh";
    const std::string sProgram = std::string(KVORINEX_BINARY_DIR) + "/rtklib_read";
    std::error_code oError;
    if (fs::is_regular_file(sProgram, oError))
        return sProgram;
    rbAbsent = true;
    if (!fs::is_regular_file(oScript, oError)) {
        rsReason = "no interop reader at " + oScript.string();
        return std::string();
    }
    // Parallel test processes build under their own names and rename into place.
    const std::string sTemporary = sProgram + ".tmp" + std::to_string(static_cast<long>(getpid()));
    const std::string sCommand = "sh '" + oScript.string() + "' '" + sTemporary + "' 2>&1";
    FILE* pPipe = popen(sCommand.c_str(), "r");
    std::string sOutput;
    if (pPipe != nullptr) {
        char acBuffer[256];
        while (fgets(acBuffer, sizeof(acBuffer), pPipe) != nullptr)
            sOutput += acBuffer;
    }
    const int iStatus = pPipe != nullptr ? pclose(pPipe) : -1;
    if (iStatus != 0 || std::rename(sTemporary.c_str(), sProgram.c_str()) != 0) {
        std::remove(sTemporary.c_str());
        rsReason = "RTKLIB interop reader not available (apt-get install -y librtklib-dev): " + sOutput;
        // Only a missing package is absence; a reader that does not build is a failure.
        rbAbsent = sOutput.find("is not installed") != std::string::npos;
        return std::string();
    }
    return sProgram;
}

// Messages RTKLIB keeps from a file for one system letter: eph (or geph for GLONASS); -1 when refused.
int RtklibCount(const std::string& rsProgram, const std::string& rsFile, char cSystem)
{
    const std::string sCommand = "'" + rsProgram + "' -x '-SYS=" + std::string(1, cSystem) + "' '" + rsFile + "'";
    FILE* pPipe = popen(sCommand.c_str(), "r");
    if (pPipe == nullptr)
        return -1;
    std::string sOutput;
    char acBuffer[256];
    while (fgets(acBuffer, sizeof(acBuffer), pPipe) != nullptr)
        sOutput += acBuffer;
    pclose(pPipe);
    if (sOutput.find(": status 1") == std::string::npos)
        return -1;
    const size_t uAt = sOutput.find(cSystem == 'R' ? "geph=" : "eph=");
    if (uAt == std::string::npos)
        return -1;
    return std::atoi(sOutput.c_str() + uAt + (cSystem == 'R' ? 5 : 4));
}

const char kSystemLetters[] = {'G', 'R', 'E', 'C', 'J', 'I'};
const uint32_t kSystems[] = {eRNX_SYS_GPS, eRNX_SYS_GLONASS, eRNX_SYS_GALILEO,
                             eRNX_SYS_BEIDOU, eRNX_SYS_QZSS, eRNX_SYS_IRNSS};

size_t MessagesOf(const std::vector<readback::NavMessage>& rvMessages, uint32_t uSystem)
{
    return static_cast<size_t>(std::count_if(rvMessages.begin(), rvMessages.end(),
                                             [uSystem](const readback::NavMessage& m) { return m.uSystem == uSystem; }));
}

// First lines of messages in a file's data section, by system letter.
std::map<char, size_t> FirstLinesInFile(const std::string& rsPath)
{
    std::map<char, size_t> mCount;
    FILE* pFile = std::fopen(rsPath.c_str(), "rb");
    if (pFile == nullptr)
        return mCount;
    char acLine[4096];
    bool bData = false;
    while (std::fgets(acLine, sizeof(acLine), pFile) != nullptr) {
        const std::string sLine(acLine);
        if (!bData) {
            bData = sLine.find("END OF HEADER") != std::string::npos;
            continue;
        }
        if (sLine.size() > 3 && std::string("GRECJI").find(sLine[0]) != std::string::npos &&
            std::isdigit(static_cast<unsigned char>(sLine[2])))
            ++mCount[sLine[0]];
    }
    std::fclose(pFile);
    return mCount;
}

} // namespace

TEST(RoundTripNavData, RealFolderPresent)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    EXPECT_FALSE(RealNavFiles().empty());
}

class RoundTripNav : public testing::TestWithParam<std::string> {};

TEST_P(RoundTripNav, TheCopyReadsBackAsWritten)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    const std::string sName = GetParam();
    RoundTrip oTrip;
    RunRoundTrip(sName, "copies", oTrip);
    for (const NoMessages& roCase : kNoMessages) {
        if (sName != roCase.pFile)
            continue;
        // Not a dead reader: the file is refused or its messages are reported, as named.
        EXPECT_TRUE(oTrip.oFirst.vMessages.empty()) << roCase.pWhy;
        bool bReported = false;
        for (const ListenerCall& roReport : oTrip.oFirstReports.vReports)
            bReported = bReported || roReport.uCode == static_cast<uint32_t>(roCase.eReport);
        EXPECT_TRUE(bReported) << roCase.pWhy << ": no report " << roCase.eReport;
        return;
    }
    ASSERT_FALSE(oTrip.oFirst.vMessages.empty()) << "no message read from " << sName;
    ASSERT_FALSE(oTrip.oExpected.vMessages.empty()) << "no message of " << sName << " reached the copy";
    // A message the first read delivered with a value it could not read (reported with 103, the value
    // not given) is refused (106) where the layout needs that value; any other refusal is a fault.
    size_t uUnreadValues = 0;
    for (const ListenerCall& roReport : oTrip.oFirstReports.vReports)
        uUnreadValues += roReport.bMessage && roReport.uCode == static_cast<uint32_t>(eRNX_W_DATA_READ_ERROR);
    size_t uValueRefusals = 0;
    for (const CopyRefusal& roRefusal : oTrip.vRefusals) {
        if (roRefusal.eCode == eRNX_W_DATA_INVALID && uValueRefusals < uUnreadValues)
            ++uValueRefusals;
        else
            ADD_FAILURE() << roRefusal.sCall << " refused " << roRefusal.sWhat << ": " << roRefusal.eCode;
    }
    for (const ListenerCall& roReport : oTrip.oWriterReports.vReports)
        if (!roReport.bMessage)
            ADD_FAILURE() << "the writer failed with " << roReport.uCode << " on " << roReport.sName;
    const readback::Result oResult = readback::CompareNav(oTrip.sCopy, oTrip.oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RoundTripNav, testing::ValuesIn(RealNavFiles()), TextName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundTripNav);

TEST(RoundTripNavRtklib, RtklibKeepsAsManyMessagesFromEveryCopy)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    std::string sReason;
    bool bAbsent = false;
    const std::string sRtklib = RtklibReader(sReason, bAbsent);
    if (sRtklib.empty() && bAbsent)
        GTEST_SKIP() << sReason;
    ASSERT_FALSE(sRtklib.empty()) << sReason;
    size_t uCompared = 0;
    for (const std::string& rsName : RealNavFiles()) {
        SCOPED_TRACE(rsName);
        RoundTrip oTrip;
        RunRoundTrip(rsName, "rtklib", oTrip);
        if (oTrip.oExpected.vMessages.empty())
            continue;   // the files of kNoMessages; the round-trip test holds them
        std::map<char, size_t> mInFile = FirstLinesInFile(oTrip.sOriginal);
        for (size_t s = 0; s < 6; ++s) {
            if (MessagesOf(oTrip.oExpected.vMessages, kSystems[s]) == 0)
                continue;
            const int iOriginal = RtklibCount(sRtklib, oTrip.sOriginal, kSystemLetters[s]);
            if (iOriginal < 0)
                continue;   // RTKLIB does not read the original either
            // A message the library refused on the first read (reported; GLONASS slots above 24 in
            // VILL00ESP), or the writer refused for a value the read could not read (galileo3), is not
            // in the copy, though RTKLIB keeps it from the original.
            const int iRefused = static_cast<int>(mInFile[kSystemLetters[s]]) -
                                 static_cast<int>(MessagesOf(oTrip.oExpected.vMessages, kSystems[s]));
            EXPECT_EQ(RtklibCount(sRtklib, oTrip.sCopy, kSystemLetters[s]), iOriginal - iRefused)
                << kSystemLetters[s];
            ++uCompared;
        }
    }
    // A dead reader or writer leaves nothing to compare: that fails.
    EXPECT_GT(uCompared, 0u) << "no copy was compared";
}

TEST(RoundTripNavRtklib, RtklibKeepsEveryMessageAHostWrote)
{
    std::string sReason;
    bool bAbsent = false;
    const std::string sRtklib = RtklibReader(sReason, bAbsent);
    if (sRtklib.empty() && bAbsent)
        GTEST_SKIP() << sReason;
    ASSERT_FALSE(sRtklib.empty()) << sReason;
    const std::string sFolder = ScratchFolder("host-messages");
    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputNav* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, 1u << 8));
    pInput->SetOutputDirectory(sFolder, 0);
    ASSERT_EQ(pInput->OpenFile("host.rnx"), eRNX_S_OK);
    readback::CExpectedNav oExpected;
    readback::CRecordingInputNav oRecording(*pInput, oExpected);
    RNX_IONOCORR oIono;
    oIono.uType = eRNX_IONO_GPSA;
    oIono.vCoefficients = {0.1118e-07, -0.7451e-08, -0.5960e-07, 0.1192e-06};
    EXPECT_EQ(oRecording.SetIonosphericCorr(oIono), eRNX_S_OK);
    RNX_TIMESYSCORR oTime;
    oTime.uType = eRNX_TSC_GPUT;
    oTime.dA0 = -0.9313225746e-09;
    oTime.dA1 = -0.888178419700e-15;
    oTime.uRefTime = 233472;
    oTime.uRefWeek = 2253;
    EXPECT_EQ(oRecording.SetTimeSystemCorr(oTime), eRNX_S_OK);
    EXPECT_EQ(oRecording.AddComment("messages of every system a host builds", 0), eRNX_S_OK);
    const auto Toc = [](uint32_t uTimeSystem, uint8_t uHour) {
        RNX_DATETIME oToc;
        oToc.uTimeSystem = uTimeSystem;
        oToc.uYear = 2023;
        oToc.uMonth = 3;
        oToc.uDay = 14;
        oToc.uHour = uHour;
        return oToc;
    };
    for (uint8_t uSatellite = 1; uSatellite <= 3; ++uSatellite) {
        for (uint8_t uHour = 0; uHour < 4; uHour += 2) {
            RNX_GPSEPHEMERIS oGps;
            oGps.uSystem = eRNX_SYS_GPS;
            oGps.uSatellite = uSatellite;
            oGps.oToc = Toc(eRNX_TIME_GPS, uHour);
            oGps.dSqrtA = 5153.7;
            oGps.dToe = 2 * 86400.0 + uHour * 3600.0;
            oGps.uWeek = 2253;
            oGps.uIODE = static_cast<uint16_t>(uHour + uSatellite);
            oGps.uFitInterval = 4;
            EXPECT_EQ(oRecording.WriteGpsEphemeris(oGps), eRNX_S_OK);
            RNX_GPSEPHEMERIS oQzss = oGps;
            oQzss.uSystem = eRNX_SYS_QZSS;
            oQzss.oToc.uTimeSystem = eRNX_TIME_QZS;
            EXPECT_EQ(oRecording.WriteQzssEphemeris(oQzss), eRNX_S_OK);
            RNX_GLOEPHEMERIS oGlonass;
            oGlonass.uSystem = eRNX_SYS_GLONASS;
            oGlonass.uSatellite = uSatellite;
            oGlonass.oToc = Toc(eRNX_TIME_UTC, uHour);
            oGlonass.dX = 10000.0;
            oGlonass.iFrequencyNumber = static_cast<int8_t>(-uSatellite);
            EXPECT_EQ(oRecording.WriteGlonassEphemeris(oGlonass), eRNX_S_OK);
            RNX_GALEPHEMERIS oGalileo;
            oGalileo.uSystem = eRNX_SYS_GALILEO;
            oGalileo.uSatellite = uSatellite;
            oGalileo.oToc = Toc(eRNX_TIME_GAL, uHour);
            oGalileo.dSqrtA = 5440.6;
            oGalileo.uWeek = 2253;
            oGalileo.uDataSources = 517;
            oGalileo.uIODnav = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(oRecording.WriteGalileoEphemeris(oGalileo), eRNX_S_OK);
            RNX_BDSEPHEMERIS oBeidou;
            oBeidou.uSystem = eRNX_SYS_BEIDOU;
            oBeidou.uSatellite = uSatellite;
            oBeidou.oToc = Toc(eRNX_TIME_BDT, uHour);
            oBeidou.dSqrtA = 6493.4;
            oBeidou.uWeek = 897;
            oBeidou.uAODE = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(oRecording.WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
            RNX_IRNEPHEMERIS oIrnss;
            oIrnss.uSystem = eRNX_SYS_IRNSS;
            oIrnss.uSatellite = uSatellite;
            oIrnss.oToc = Toc(eRNX_TIME_IRN, uHour);
            oIrnss.dSqrtA = 6493.4;
            oIrnss.uWeek = 1229;
            oIrnss.uIODEC = static_cast<uint16_t>(uHour + uSatellite);
            EXPECT_EQ(oRecording.WriteIrnssEphemeris(oIrnss), eRNX_S_OK);
        }
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    for (const ListenerCall& roReport : oListener.vReports)
        EXPECT_TRUE(roReport.bMessage) << "the writer failed with " << roReport.uCode;
    EXPECT_EQ(oExpected.vMessages.size(), 36u);
    const readback::Result oResult = readback::CompareNav(sFolder + "/host.rnx", oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    for (char cSystem : kSystemLetters)
        EXPECT_EQ(RtklibCount(sRtklib, sFolder + "/host.rnx", cSystem), 6) << cSystem;
}

// A host's header items of every kind the writer takes, and messages of four systems: what the
// writer accepted reads back equal; the comparison names a coefficient that differs.
TEST(RoundTripNavHost, HeaderItemsAndMessagesReadBackEqual)
{
    const std::string sFolder = ScratchFolder("host-header");
    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetErrorListener(&oListener);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputNav* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputNav(pInput, 1u << eRNX_SYS_MIXED));
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    ASSERT_EQ(pInput->SetOutputDirectory(sFolder, 0), eRNX_S_OK);
    ASSERT_EQ(pInput->OpenFile("host.rnx"), eRNX_S_OK);
    readback::CExpectedNav oExpected;
    {
        readback::CRecordingInputNav oRecording(*pInput, oExpected);
        RNX_PGMRUNBYDATE oProgram;
        oProgram.sProgram = "HOSTPROGRAM";
        oProgram.sRunBy = "HOST";
        oProgram.oDate.uTimeSystem = eRNX_TIME_UTC;
        oProgram.oDate.uYear = 2024;
        oProgram.oDate.uMonth = 2;
        oProgram.oDate.uDay = 29;
        oProgram.oDate.uHour = 12;
        oProgram.oDate.uMinute = 34;
        oProgram.oDate.dSeconds = 56.0;
        EXPECT_EQ(oRecording.SetPgmRunByDate(oProgram), eRNX_S_OK);
        EXPECT_EQ(oRecording.AddComment("a comment longer than the sixty columns of one COMMENT line, cut by the writer", 0),
                  eRNX_S_OK);
        for (uint32_t uType = eRNX_IONO_GAL; uType <= eRNX_IONO_IRNB; ++uType) {
            RNX_IONOCORR oIono;
            oIono.uType = uType;
            oIono.vCoefficients = uType == eRNX_IONO_GAL ? std::vector<double>{81.25, 0.5, 0.0078125}
                                                         : std::vector<double>{1.1176e-08, -1.4901e-08, -5.9605e-08, 0.0};
            if (uType == eRNX_IONO_BDSA || uType == eRNX_IONO_BDSB) {
                oIono.uTransmittingSatId = 5;
                oIono.transmissionTime.uWeek = 944;
                oIono.transmissionTime.uMilliseconds = 3u * 3600000u;
            }
            EXPECT_EQ(oRecording.SetIonosphericCorr(oIono), eRNX_S_OK) << uType;
        }
        for (uint32_t uType : {eRNX_TSC_GAUT, eRNX_TSC_GPUT, eRNX_TSC_GPGA, eRNX_TSC_BDUT, eRNX_TSC_QZUT, eRNX_TSC_IRUT}) {
            RNX_TIMESYSCORR oTime;
            oTime.uType = uType;
            oTime.dA0 = -1.2345678901e-9 * uType;
            oTime.dA1 = 9.87654321e-15;
            oTime.uRefTime = 61440 * uType;
            oTime.uRefWeek = 2300;
            EXPECT_EQ(oRecording.SetTimeSystemCorr(oTime), eRNX_S_OK) << uType;
        }
        RNX_TIMESYSCORR oSbas;
        oSbas.uType = eRNX_TSC_SBUT;
        oSbas.dA0 = 1.5e-9;
        oSbas.uRefTime = 184320;
        oSbas.uRefWeek = 2300;
        oSbas.uSbasProvider = eRNX_SBASPROVIDER_EGNOS;
        oSbas.iUtcId = 7;
        EXPECT_EQ(oRecording.SetTimeSystemCorr(oSbas), eRNX_S_OK);
        EXPECT_EQ(oRecording.SetLeapSecondsValue(18, 0), eRNX_S_OK);
        RNX_GPSEPHEMERIS oGps;
        oGps.uSystem = eRNX_SYS_GPS;
        oGps.uSatellite = 5;
        oGps.oToc.uTimeSystem = eRNX_TIME_GPS;
        oGps.oToc.uYear = 2024;
        oGps.oToc.uMonth = 2;
        oGps.oToc.uDay = 29;
        oGps.oToc.uHour = 23;
        oGps.oToc.uMinute = 59;
        oGps.oToc.dSeconds = 59.6;   // written as the next day's first second
        oGps.dClockBias = -1.234567890123e-4;
        oGps.dSqrtA = 5153.612345678901;
        oGps.dE = 0.0123456789012;
        oGps.dCrs = -0.0;
        oGps.uWeek = 2304;
        oGps.uIODE = 77;
        oGps.uIODC = 333;
        oGps.fSvAccuracy = 2.8f;
        oGps.uFitInterval = 4;
        oGps.dSpare1 = std::nan("");
        oGps.dSpare2 = std::nan("");
        EXPECT_EQ(oRecording.WriteGpsEphemeris(oGps), eRNX_S_OK);
        RNX_GLOEPHEMERIS oGlonass;
        oGlonass.uSystem = eRNX_SYS_GLONASS;
        oGlonass.uSatellite = 24;
        oGlonass.oToc = oGps.oToc;
        oGlonass.oToc.uTimeSystem = eRNX_TIME_UTC;
        oGlonass.oToc.dSeconds = 0.0;
        oGlonass.dX = -12345.678901234;
        oGlonass.iFrequencyNumber = -7;
        oGlonass.uHealth = 1;
        oGlonass.uAgeOfOperation = 31;
        EXPECT_EQ(oRecording.WriteGlonassEphemeris(oGlonass), eRNX_S_OK);
        RNX_BDSEPHEMERIS oBeidou;
        oBeidou.uSystem = eRNX_SYS_BEIDOU;
        oBeidou.uSatellite = 59;
        oBeidou.oToc = oGlonass.oToc;
        oBeidou.oToc.uTimeSystem = eRNX_TIME_BDT;
        oBeidou.uAODE = 1;
        oBeidou.dAODC = 12.0;
        oBeidou.uWeek = 948;
        oBeidou.dSpare2 = std::nan("");
        oBeidou.dSpare3 = std::nan("");
        oBeidou.dSpare4 = std::nan("");
        EXPECT_EQ(oRecording.WriteBeidouEphemeris(oBeidou), eRNX_S_OK);
    }
    ASSERT_EQ(pInput->Flush(), eRNX_S_OK);
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    for (const ListenerCall& roReport : oListener.vReports)
        EXPECT_TRUE(roReport.bMessage) << "the writer failed with " << roReport.uCode;
    ASSERT_EQ(oExpected.vMessages.size(), 3u);
    const std::string sFile = sFolder + "/host.rnx";
    const readback::Result oResult = readback::CompareNav(sFile, oExpected);
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;

    readback::CExpectedNav oChanged = oExpected;
    oChanged.vIono[1].vCoefficients[0] = 1.1177e-08;
    EXPECT_EQ(readback::CompareNav(sFile, oChanged).sDifference,
              "IONOSPHERIC CORR of type 2: coefficient 1 written 1.1177e-08 read 1.1176e-08");
    oChanged = oExpected;
    oChanged.vMessages[0].oGps.dSqrtA = 5153.6123457;
    EXPECT_EQ(readback::CompareNav(sFile, oChanged).sDifference,
              "message G05 2024-03-01 00:00:00: sqrt(A) written 5153.6123457 read 5153.612345679");
}

namespace {

// One header item through a mixed 3.04 writer with one GPS message, read back and compared.
template <class TItem>
readback::Result WriteOneItem(const std::string& rsCase, TItem&& item)
{
    const std::string sFolder = ScratchFolder(TestNameOf(rsCase));
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    pWriter->SetRinexVersion(eRNX_VERSION_304);
    IRnxWriterInputNav* pInput = nullptr;
    pWriter->CreateInputNav(pInput, 1u << eRNX_SYS_MIXED);
    pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
    pInput->SetOutputDirectory(sFolder, 0);
    pInput->OpenFile("item.rnx");
    readback::CExpectedNav oExpected;
    {
        readback::CRecordingInputNav oRecording(*pInput, oExpected);
        item(static_cast<IRnxWriterInputNav&>(oRecording));
        RNX_GPSEPHEMERIS oGps;
        oGps.uSystem = eRNX_SYS_GPS;
        oGps.uSatellite = 1;
        oGps.oToc.uTimeSystem = eRNX_TIME_GPS;
        oGps.oToc.uYear = 2024;
        oGps.oToc.uMonth = 5;
        oGps.oToc.uDay = 1;
        oGps.dSqrtA = 5153.7;
        oGps.uWeek = 2312;
        oGps.uFitInterval = 4;
        oGps.dSpare1 = std::nan("");
        oGps.dSpare2 = std::nan("");
        oRecording.WriteGpsEphemeris(oGps);
    }
    pInput->Release();
    ReleaseRnxWriter(pWriter);
    return readback::CompareNav(sFolder + "/item.rnx", oExpected);
}

} // namespace

// The line holds two digits of transmitting satellite: 105 is refused, or comes back.
TEST(RoundTripNavHost, ATransmittingSatelliteAbove99IsRefusedOrComesBack)
{
    const readback::Result oResult = WriteOneItem("host: iono satellite 105", [](IRnxWriterInputNav& r) {
        RNX_IONOCORR oIono;
        oIono.uType = eRNX_IONO_BDSA;
        oIono.uTransmittingSatId = 105;
        oIono.transmissionTime.uWeek = 948;
        oIono.transmissionTime.uMilliseconds = 0;
        oIono.vCoefficients = {1.1176e-08, -1.4901e-08, -5.9605e-08, 1.1921e-07};
        r.SetIonosphericCorr(oIono);
    });
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

// Provider and satellite share the columns of an SBUT line: both at once are refused, or come back.
TEST(RoundTripNavHost, SbutWithProviderAndSatelliteIsRefusedOrComesBack)
{
    const readback::Result oResult = WriteOneItem("host: SBUT provider and satellite", [](IRnxWriterInputNav& r) {
        RNX_TIMESYSCORR oSbas;
        oSbas.uType = eRNX_TSC_SBUT;
        oSbas.dA0 = 1.5e-9;
        oSbas.uRefTime = 184320;
        oSbas.uRefWeek = 2312;
        oSbas.uSbasProvider = eRNX_SBASPROVIDER_EGNOS;
        oSbas.uSbasSatellite = 23;
        oSbas.iUtcId = 7;
        r.SetTimeSystemCorr(oSbas);
    });
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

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

// Real files whose copy a writer fault still spoils, with the start of the first difference it gives;
// emptied as the faults are mended.
struct KnownFault {
    const char* pFile;
    const char* pDifference;
};
const KnownFault kKnownFaults[] = {
    // Comments are written without their leading blanks.
    {"nav-304-galileo-GOLD00USA.rnx", "comment \" -2353614.3160 -4641385.3523  3676976.4340\" missing"},
    // LEAP SECONDS loses its GPS time-system field.
    {"nav-304-mixed-AMEL00NLD.rnx", "LEAP SECONDS: time system written 1 read 0"},
    // TIME SYSTEM CORR GLGP and GLUT are written with T and W of 0.
    {"nav-304-mixed-BRDM00DLR_S-irnss.rnx", "TIME SYSTEM CORR of type 6: T and W written 259200 2253 read 0 0"},
    // A spare given as 0.0 is left out and reads back as not given.
    {"host: messages of every system", "message G01 2023-03-14 00:00:00: spare 1 written 0 read NaN"},
};

const char* KnownFaultOf(const std::string& rsName)
{
    for (const KnownFault& roFault : kKnownFaults)
        if (rsName == roFault.pFile)
            return roFault.pDifference;
    return nullptr;
}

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
    readback::CReportLog oFirstReports;
    readback::CExpectedNav oExpected;     // what the writer accepted
    std::vector<CopyRefusal> vRefusals;   // what it refused, system not in the version aside
    readback::CReportLog oWriterReports;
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
        readback::CReportLog oReports;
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

// The interop reader built once into the build tree; empty (with the reason) when it cannot be built.
std::string RtklibReader(std::string& rsReason)
{
    const fs::path oScript = fs::path(KVORINEX_REAL_DATA_DIR).parent_path().parent_path() / "interop" / "build.sh";
    const std::string sProgram = std::string(KVORINEX_BINARY_DIR) + "/rtklib_read";
    std::error_code oError;
    if (fs::is_regular_file(sProgram, oError))
        return sProgram;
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
        for (const readback::CReportLog::Report& roReport : oTrip.oFirstReports.vReports)
            bReported = bReported || roReport.uCode == static_cast<uint32_t>(roCase.eReport);
        EXPECT_TRUE(bReported) << roCase.pWhy << ": no report " << roCase.eReport;
        return;
    }
    ASSERT_FALSE(oTrip.oFirst.vMessages.empty()) << "no message read from " << sName;
    ASSERT_FALSE(oTrip.oExpected.vMessages.empty()) << "no message of " << sName << " reached the copy";
    for (const CopyRefusal& roRefusal : oTrip.vRefusals)
        ADD_FAILURE() << roRefusal.sCall << " refused " << roRefusal.sWhat << ": " << roRefusal.eCode;
    for (const readback::CReportLog::Report& roReport : oTrip.oWriterReports.vReports)
        if (!roReport.bMessage)
            ADD_FAILURE() << "the writer failed with " << roReport.uCode << " on " << roReport.sName;
    const readback::Result oResult = readback::CompareNav(oTrip.sCopy, oTrip.oExpected);
    if (const char* pKnown = KnownFaultOf(sName)) {
        EXPECT_FALSE(oResult.bOk) << sName << " is listed as spoilt (" << pKnown << ") but reads back whole";
        EXPECT_EQ(oResult.sDifference.rfind(pKnown, 0), 0u) << oResult.sDifference;
        return;
    }
    EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
}

INSTANTIATE_TEST_SUITE_P(RealFiles, RoundTripNav, testing::ValuesIn(RealNavFiles()), TextName());
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(RoundTripNav);

TEST(RoundTripNavRtklib, RtklibKeepsAsManyMessagesFromEveryCopy)
{
    if (!RealDataAvailable())
        GTEST_SKIP() << "real data folder absent: " << KVORINEX_REAL_DATA_DIR;
    std::string sReason;
    const std::string sRtklib = RtklibReader(sReason);
    if (sRtklib.empty())
        GTEST_SKIP() << sReason;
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
            // VILL00ESP) is not in the copy, though RTKLIB keeps it from the original.
            const int iRefused = static_cast<int>(mInFile[kSystemLetters[s]]) -
                                 static_cast<int>(MessagesOf(oTrip.oFirst.vMessages, kSystems[s]));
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
    const std::string sRtklib = RtklibReader(sReason);
    if (sRtklib.empty())
        GTEST_SKIP() << sReason;
    const std::string sFolder = ScratchFolder("host-messages");
    readback::CReportLog oListener;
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
    for (const readback::CReportLog::Report& roReport : oListener.vReports)
        EXPECT_TRUE(roReport.bMessage) << "the writer failed with " << roReport.uCode;
    EXPECT_EQ(oExpected.vMessages.size(), 36u);
    const readback::Result oResult = readback::CompareNav(sFolder + "/host.rnx", oExpected);
    if (const char* pKnown = KnownFaultOf("host: messages of every system")) {
        EXPECT_EQ(oResult.sDifference.rfind(pKnown, 0), 0u) << oResult.sDifference;
    } else {
        EXPECT_TRUE(oResult.bOk) << oResult.sDifference;
    }
    for (char cSystem : kSystemLetters)
        EXPECT_EQ(RtklibCount(sRtklib, sFolder + "/host.rnx", cSystem), 6) << cSystem;
}

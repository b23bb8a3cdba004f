#ifndef KVORINEX_TESTS_NAV_WRITER_SUPPORT_H
#define KVORINEX_TESTS_NAV_WRITER_SUPPORT_H

// Navigation messages as a host builds them, and a writer input made through the facade.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "IRnxWriter.h"
#include "IRnxWriterInputNav.h"
#include "RnxNavRecords.h"
#include "writer_test_support.h"

inline RNX_GPSEPHEMERIS NavGpsRecord(uint8_t uSatellite, const RNX_DATETIME& roToc, uint32_t uSystem = eRNX_SYS_GPS)
{
    RNX_GPSEPHEMERIS oRecord;
    oRecord.uSystem = uSystem;
    oRecord.uSatellite = uSatellite;
    oRecord.oToc = roToc;
    oRecord.dClockBias = -1.2345e-4;
    oRecord.dClockDrift = 2.5e-12;
    oRecord.dClockDriftRate = 0.0;
    oRecord.uIODE = 17;
    oRecord.dCrs = 12.5;
    oRecord.dSqrtA = 5153.65;
    oRecord.dE = 0.0123;
    oRecord.dToe = 86400.0;
    oRecord.uCodesOnL2 = 1;
    oRecord.uWeek = 2086;
    oRecord.fSvAccuracy = 2.0f;
    oRecord.uIODC = 273;
    oRecord.dTransmissionTime = 79200.0;
    oRecord.uFitInterval = 4;
    return oRecord;
}

inline RNX_GALEPHEMERIS NavGalileoRecord(uint8_t uSatellite, const RNX_DATETIME& roToc)
{
    RNX_GALEPHEMERIS oRecord;
    oRecord.uSystem = eRNX_SYS_GALILEO;
    oRecord.uSatellite = uSatellite;
    oRecord.oToc = roToc;
    oRecord.dClockBias = 3.5e-4;
    oRecord.uIODnav = 55;
    oRecord.uDataSources = 517;
    oRecord.uWeek = 2086;
    oRecord.dSISA = 3.12;
    oRecord.dTransmissionTime = 80000.0;
    return oRecord;
}

inline RNX_BDSEPHEMERIS NavBeidouRecord(uint8_t uSatellite, const RNX_DATETIME& roToc)
{
    RNX_BDSEPHEMERIS oRecord;
    oRecord.uSystem = eRNX_SYS_BEIDOU;
    oRecord.uSatellite = uSatellite;
    oRecord.oToc = roToc;
    oRecord.uAODE = 1;
    oRecord.uWeek = 730;
    oRecord.dSvAccuracy = 2.0;
    return oRecord;
}

// Facade and input made as a host makes them; both released at the end.
struct NavWriterHost {
    explicit NavWriterHost(uint32_t uMask, eRNX_RINEXVERSION eVersion = eRNX_VERSION_304)
    {
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oListener);
        pWriter->SetRinexVersion(eVersion);
        EXPECT_TRUE(pWriter->CreateInputNav(pInput, uMask));
    }
    ~NavWriterHost()
    {
        Release();
        ReleaseRnxWriter(pWriter);
    }
    void Release()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
    }
    // A fixed program line keeps the files free of the clock.
    void FixedProgram()
    {
        RNX_PGMRUNBYDATE oProgram;
        oProgram.sProgram = "TESTPGM";
        oProgram.sRunBy = "TESTER";
        oProgram.oDate = MakeEpoch(eRNX_TIME_UTC, 2020, 1, 2, 3, 4, 5.0);
        pInput->SetPgmRunByDate(oProgram);
    }

    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    IRnxWriterInputNav* pInput = nullptr;
};

// An empty folder of its own for the running test (files of an earlier run removed).
inline std::string NavScratchDir(const char* pSuite)
{
    const std::string sDirectory = ScratchDir(pSuite);
    std::error_code oError;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDirectory, oError))
        std::filesystem::remove_all(roEntry.path(), oError);
    return sDirectory;
}

// The lines of a text, each with its CR LF.
inline std::vector<std::string> NavLines(const std::string& rsText)
{
    std::vector<std::string> vLines;
    size_t uStart = 0;
    while (uStart < rsText.size()) {
        size_t uEnd = rsText.find('\n', uStart);
        uEnd = uEnd == std::string::npos ? rsText.size() : uEnd + 1;
        vLines.push_back(rsText.substr(uStart, uEnd - uStart));
        uStart = uEnd;
    }
    return vLines;
}

#endif

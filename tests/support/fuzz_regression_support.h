// What the fuzz regression tests share: the hosts that drive each writer as a host does, and what
// reading back the files they leave gives.

#ifndef KVORINEX_TESTS_FUZZ_REGRESSION_SUPPORT_H
#define KVORINEX_TESTS_FUZZ_REGRESSION_SUPPORT_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputAux.h"
#include "IRnxWriterInputMet.h"
#include "IRnxWriterInputNav.h"
#include "IRnxWriterInputObs.h"
#include "IRnxWriterInputSbas.h"
#include "RnxInterfaces.h"
#include "fixed_frequency.h"
#include "obs_test_output.h"
#include "met_test_support.h"
#include "nav_test_output.h"
#include "r2_test_sources.h"
#include "readback.h"
#include "record_builders.h"
#include "sbas_test_support.h"
#include "test_files.h"
#include "writer_test_support.h"

// The running test's own folder, emptied.
inline std::string FreshDir()
{
    const std::string sDir = ScratchDir("fuzz-regressions");
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        std::filesystem::remove_all(roEntry.path());
    return sDir;
}

// The path of the one file a writer left in the folder; empty when there is not exactly one.
// The paths of the files in a folder, in name order (a writer's period files in time order).
inline std::vector<std::string> SortedFilesIn(const std::string& rsDir)
{
    std::vector<std::string> vPaths;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vPaths.push_back(roEntry.path().string());
    std::sort(vPaths.begin(), vPaths.end());
    return vPaths;
}

inline std::string OnlyFileIn(const std::string& rsDir)
{
    const std::vector<std::string> vPaths = SortedFilesIn(rsDir);
    EXPECT_EQ(vPaths.size(), 1u);
    return vPaths.size() == 1 ? vPaths[0] : std::string();
}

// What reading back the files a writer made gives a host, for any file type.
struct TypedReadBack {
    std::vector<std::string> vFiles;
    std::vector<uint32_t> vFileTypes;   // per file, 0 when not identified
    std::vector<RNX_ERRORINFO> vMessages;
    size_t uErrors = 0;
    size_t uRecords = 0;                // of every type
};

inline TypedReadBack ReadTyped(const std::string& rsDir)
{
    TypedReadBack o;
    for (const auto& roEntry : std::filesystem::recursive_directory_iterator(rsDir)) {
        if (!roEntry.is_regular_file() || roEntry.file_size() == 0)
            continue;
        const std::string sPath = roEntry.path().string();
        o.vFiles.push_back(roEntry.path().filename().string());
        RNX_RINEXVERSIONTYPE2 oType;
        o.vFileTypes.push_back(IdentifyFile(sPath, oType) == eRNX_S_OK ? oType.uFileType : 0u);
        CRecordingListener oListener;
        CNavTestOutput oNav;
        mettest::CMetRecorder oMet;
        mettest::CAuxRecorder oAux;
        sbastest::COutput oSbas;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputNav(&oNav);
        pReader->SetOutputMet(&oMet);
        pReader->SetOutputAux(&oAux);
        pReader->SetOutputSbas(&oSbas);
        pReader->SetInputFiles({sPath});
        pReader->Convert();
        ReleaseRnxReader(pReader);
        o.vMessages.insert(o.vMessages.end(), oListener.vMessages.begin(), oListener.vMessages.end());
        o.uErrors += oListener.vErrors.size();
        o.uRecords += oNav.vGps.size() + oNav.vQzss.size() + oNav.vGlonass.size() + oNav.vGalileo.size() +
                      oNav.vBeidou.size() + oNav.vIrnss.size() + oMet.vRecords.size() + oAux.vRecords.size() +
                      oSbas.vRecords.size();
    }
    return o;
}

// Every file identifies as uFileType and reads without 103, 105 or 107.
inline void ExpectTypedReadsCleanly(const TypedReadBack& ro, uint32_t uFileType)
{
    ASSERT_FALSE(ro.vFiles.empty());
    for (size_t u = 0; u < ro.vFiles.size(); ++u)
        EXPECT_EQ(ro.vFileTypes[u], uFileType) << ro.vFiles[u];
    EXPECT_EQ(ro.uErrors, 0u);
    for (const RNX_ERRORINFO& roMessage : ro.vMessages) {
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_READ_ERROR)) << "line " << roMessage.uLineNumber;
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_OBS_MISSING)) << "line " << roMessage.uLineNumber;
        EXPECT_NE(roMessage.uCode, uint32_t(eRNX_W_DATA_PRN_INVALID)) << "line " << roMessage.uLineNumber;
    }
}

// A writer facade whose reports a host keeps, as the read-back comparison takes them.
class CReportingWriter {
public:
    CReportingWriter()
    {
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oReports);
    }
    ~CReportingWriter() { ReleaseRnxWriter(pWriter); }
    CReportingWriter(const CReportingWriter&) = delete;
    CReportingWriter& operator=(const CReportingWriter&) = delete;
    size_t Count(uint32_t uCode, uint32_t uLabel) const { return oReports.MessageCount(uCode, uLabel); }
    CRecordingListener oReports;
    IRnxWriter* pWriter = nullptr;
};

inline size_t FilesIn(const std::string& rsDir)
{
    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::recursive_directory_iterator(rsDir))
        uFiles += roEntry.is_regular_file() ? 1 : 0;
    return uFiles;
}

// An observation writer input into the test's folder, as a host sets one up. The calls made through
// In() are noted in oExpected for the read-back comparison; those made on pInput are not.
class CObsHost {
public:
    // What the host has done before the test's own calls.
    enum class Start {
        Bare,           // made the input for the folder
        ThreeSystems,   // marker FUZZ and C1C for G, R and E, on pInput
        NamedStation,   // a 3.04 facade, one file "compared.rnx" and a whole station header
    };
    // pFrequencies: the facade's frequency manager, which the comparison then minds too.
    explicit CObsHost(const std::string& rsDir, Start eStart = Start::Bare,
                      IRnxReaderFreqManager* pFrequencies = nullptr)
        : sDir(rsDir)
    {
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oListener);
        if (pFrequencies != nullptr)
            pWriter->SetFreqManager(pFrequencies);
        oExpected.pWriterFreqManager = pFrequencies;
        if (eStart == Start::NamedStation)
            pWriter->SetRinexVersion(eRNX_VERSION_304);
        pWriter->CreateInputObs(pInput, 0);
        if (eStart == Start::NamedStation)
            pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        pInput->SetOutputDirectory(rsDir);
        if (eStart == Start::ThreeSystems) {
            pInput->SetMarkerName("FUZZ");
            for (uint32_t uSystem : {eRNX_SYS_GPS, eRNX_SYS_GLONASS, eRNX_SYS_GALILEO}) {
                RNX_SYSOBSTYPES oTypes;
                oTypes.uSystem = uSystem;
                oTypes.vCodes.push_back(MakeCode(eRNX_OBSTYPE_C, 2, eRNX_ATTR_C));
                pInput->SetSysObsTypes(oTypes);
            }
        }
        if (eStart == Start::NamedStation) {
            sPath = rsDir + "/compared.rnx";
            pInput->OpenFile("compared.rnx");
        }
        pRecording.reset(new readback::CRecordingInputObs(*pInput, oExpected));
        if (eStart == Start::NamedStation)
            SetStationItems("HOST", "12345M001", "SOME RECEIVER", "SOME ANTENNA    NONE");
    }
    ~CObsHost() { Release(); }
    CObsHost(const CObsHost&) = delete;
    CObsHost& operator=(const CObsHost&) = delete;

    IRnxWriterInputObs& In() { return *pRecording; }
    // A GPS station with C1C and L1C whose header has every item the reader asks for.
    void SetStation()
    {
        RNX_SYSOBSTYPES oGps;
        oGps.uSystem = eRNX_SYS_GPS;
        oGps.vCodes = MakeCodes({"C1C", "L1C"});
        EXPECT_EQ(In().SetSysObsTypes(oGps), eRNX_S_OK);
        SetStationItems("FUZZ", "10001M001", "RECEIVER", "ANTENNA");
    }
    void SetStationItems(const char* pMarker, const char* pNumber, const char* pReceiver, const char* pAntenna)
    {
        EXPECT_EQ(In().SetMarkerName(pMarker), eRNX_S_OK);
        EXPECT_EQ(In().SetMarkerNumber(pNumber), eRNX_S_OK);
        EXPECT_EQ(In().SetMarkerType(eRNX_MARKER_GEODETIC, ""), eRNX_S_OK);
        EXPECT_EQ(In().SetObserverAgency("OBSERVER", "AGENCY"), eRNX_S_OK);
        EXPECT_EQ(In().SetReceiver("4711", pReceiver, "1.0"), eRNX_S_OK);
        EXPECT_EQ(In().SetAntenna("0815", pAntenna), eRNX_S_OK);
        RNX_ANTENNADELTA oDelta;
        oDelta.uKind = eRNX_COORD_HEN;
        EXPECT_EQ(In().SetAntennaDelta(oDelta), eRNX_S_OK);
        RNX_APPROXPOSITION oPosition;
        oPosition.uKind = eRNX_COORD_XYZ;
        oPosition.dC1 = 4027881.8;
        oPosition.dC2 = 306998.2;
        oPosition.dC3 = 4919498.1;
        EXPECT_EQ(In().SetApproxPosition(oPosition), eRNX_S_OK);
    }
    void Release()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
        ReleaseRnxWriter(pWriter);
    }
    // Both go; the path of the one file left in the folder.
    std::string Finish()
    {
        Release();
        return OnlyFileIn(sDir);
    }
    // For the named file.
    readback::Result Compare() const { return readback::CompareObs(sPath, oExpected); }
    // The named file's header line of the label, empty when the file has none.
    std::string HeaderLine(const std::string& rsLabel) const
    {
        std::ifstream oIn(sPath, std::ios::binary);
        std::string sLine;
        while (std::getline(oIn, sLine)) {
            if (!sLine.empty() && sLine.back() == '\r')
                sLine.pop_back();
            if (sLine.size() > 60 && sLine.compare(60, std::string::npos, rsLabel) == 0)
                return sLine;
        }
        return std::string();
    }

    std::string sDir;
    std::string sPath;   // the named file
    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    IRnxWriterInputObs* pInput = nullptr;
    readback::CExpectedObs oExpected;
    std::unique_ptr<readback::CRecordingInputObs> pRecording;
};

// Making a writer input of each file type and pointing it at a folder, as a host does (uMask: the
// systems of a navigation input).
inline bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputNav*& rpInput, uint32_t uMask)
{
    return pWriter->CreateInputNav(rpInput, uMask);
}
inline bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputMet*& rpInput, uint32_t)
{
    return pWriter->CreateInputMet(rpInput);
}
inline bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputAux*& rpInput, uint32_t)
{
    return pWriter->CreateInputAux(rpInput);
}
inline bool CreateInput(IRnxWriter* pWriter, IRnxWriterInputSbas*& rpInput, uint32_t)
{
    return pWriter->CreateInputSbas(rpInput);
}
inline void SetFolder(IRnxWriterInputNav* pInput, const std::string& rsDir) { pInput->SetOutputDirectory(rsDir, 0); }
template <class TInput>
void SetFolder(TInput* pInput, const std::string& rsDir)
{
    pInput->SetOutputDirectory(rsDir);
}

// The read-back comparison of a file of each type.
inline readback::Result CompareFile(const std::string& rsPath, const readback::CExpectedNav& roExpected)
{
    return readback::CompareNav(rsPath, roExpected);
}
inline readback::Result CompareFile(const std::string& rsPath, const readback::CExpectedMet& roExpected)
{
    return readback::CompareMet(rsPath, roExpected);
}
inline readback::Result CompareFile(const std::string& rsPath, const readback::CExpectedAux& roExpected)
{
    return readback::CompareAux(rsPath, roExpected);
}
inline readback::Result CompareFile(const std::string& rsPath, const readback::CExpectedSbas& roExpected)
{
    return readback::CompareSbas(rsPath, roExpected);
}

// A navigation, meteorological, auxiliary or SBAS writer input into the test's folder, as a host
// sets one up, on a facade whose reports are kept. The calls made through In() are noted in
// oExpected for the read-back comparison; those made on pInput are not.
template <class TInput, class TExpected, class TRecording>
class CWriterHost {
public:
    // uVersion: the facade's version set before the input is made (0: the writer's own).
    explicit CWriterHost(const std::string& rsDir, uint32_t uMask = 0, uint32_t uVersion = 0) : sDir(rsDir)
    {
        GetNewRnxWriter(pWriter);
        pWriter->SetErrorListener(&oListener);
        if (uVersion != 0)
            pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(uVersion));
        bMade = CreateInput(pWriter, pInput, uMask);
        if (pInput != nullptr)
            SetFolder(pInput, rsDir);
        if (pInput != nullptr)
            pRecording.reset(new TRecording(*pInput, oExpected));
    }
    ~CWriterHost() { Release(); }
    CWriterHost(const CWriterHost&) = delete;
    CWriterHost& operator=(const CWriterHost&) = delete;

    TInput& In() { return *pRecording; }
    // The input goes, the facade stays for more inputs.
    void ReleaseInput()
    {
        if (pInput != nullptr)
            pInput->Release();
        pInput = nullptr;
    }
    void Release()
    {
        ReleaseInput();
        ReleaseRnxWriter(pWriter);
    }
    size_t Count(uint32_t uCode, uint32_t uLabel) const { return oListener.MessageCount(uCode, uLabel); }
    // The input goes (the facade stays); the path of the one file it left in the folder.
    std::string Finish()
    {
        ReleaseInput();
        return OnlyFileIn(sDir);
    }
    // The file reads back as the calls through In() promise, with no report but those the writer gave.
    void ExpectReadBackEqual(const std::string& rsPath)
    {
        oExpected.ExpectReportedMissing(oListener, rsPath);
        const readback::Result oResult = CompareFile(rsPath, oExpected);
        EXPECT_TRUE(oResult) << oResult.sDifference;
    }

    std::string sDir;
    CRecordingListener oListener;
    IRnxWriter* pWriter = nullptr;
    TInput* pInput = nullptr;
    bool bMade = false;   // what creating the input returned
    TExpected oExpected;
    std::unique_ptr<TRecording> pRecording;
};

using CNavHost = CWriterHost<IRnxWriterInputNav, readback::CExpectedNav, readback::CRecordingInputNav>;
using CMetHost = CWriterHost<IRnxWriterInputMet, readback::CExpectedMet, readback::CRecordingInputMet>;
using CAuxHost = CWriterHost<IRnxWriterInputAux, readback::CExpectedAux, readback::CRecordingInputAux>;
using CSbasHost = CWriterHost<IRnxWriterInputSbas, readback::CExpectedSbas, readback::CRecordingInputSbas>;

#endif

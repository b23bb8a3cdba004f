// What the fuzz regression tests share: the hosts that drive each writer as a host does, and what
// reading back the files they leave gives.

#ifndef KVORINEX_TESTS_FUZZ_REGRESSION_SUPPORT_H
#define KVORINEX_TESTS_FUZZ_REGRESSION_SUPPORT_H

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <cstddef>
#include <map>
#include <memory>
#include <functional>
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

inline std::string FreshDir()
{
    const std::string sDir = ScratchDir("fuzz-regressions");
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir))
        std::filesystem::remove_all(roEntry.path());
    return sDir;
}

// The path of the one file a writer left in the folder; empty when there is not exactly one.
inline std::string OnlyFileIn(const std::string& rsDir)
{
    std::vector<std::string> vPaths;
    for (const auto& roEntry : std::filesystem::directory_iterator(rsDir))
        vPaths.push_back(roEntry.path().string());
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

inline RNX_RINEXVERSIONTYPE VersionType(float fVersion, uint32_t uFileType, uint32_t uSystem)
{
    RNX_RINEXVERSIONTYPE o;
    o.fVersion = fVersion;
    o.uFileType = uFileType;
    o.uSatSystem = uSystem;
    return o;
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
    size_t Count(uint32_t uCode, uint32_t uLabel) const
    {
        return static_cast<size_t>(std::count_if(oReports.vReports.begin(), oReports.vReports.end(), [&](const auto& r) {
            return r.bMessage && r.uCode == uCode && r.uLabel == uLabel;
        }));
    }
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

#endif

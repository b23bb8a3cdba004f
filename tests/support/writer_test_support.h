#ifndef KVORINEX_TESTS_WRITER_TEST_SUPPORT_H
#define KVORINEX_TESTS_WRITER_TEST_SUPPORT_H

// A minimal writer on CRnxWriterBase and a recording listener, for the tests of the writer base.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "CErrorHandler.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxPlatform.h"
#include "RnxWriterBase.h"

class CRecordingListener : public IRnxErrorListener {
public:
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        vErrors.emplace_back(reCode, rsName);
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        vMessages.push_back(roInfo);
        return eRNX_S_OK;
    }
    virtual ~CRecordingListener() = default;

    std::vector<std::pair<eRNX_ERROR, std::string>> vErrors;
    std::vector<RNX_ERRORINFO> vMessages;
};

// Derives like the real writers: CErrorHandler first, then the base with that handler.
class CTestWriter : public CErrorHandler, public CRnxWriterBase {
public:
    explicit CTestWriter(uint32_t uVersion = eRNX_VERSION_304, IRnxErrorListener* pErrorListener = nullptr)
        : CErrorHandler(), CRnxWriterBase(uVersion, static_cast<CErrorHandler&>(*this))
    {
        pListener2 = pErrorListener;
        uFileType = eRNX_FILETYPE_OBS;
    }
    ~CTestWriter() override { Close(); }

    bool Open(const std::string& rsPath, uint32_t uBufferSize = 0)
    {
        Close();
        CreateOutputFile(rsPath, pFile, uBufferSize);
        oLineWriter.pFile = pFile;
        oLineWriter.uLinesWritten = 0;
        return pFile != nullptr;
    }
    eRNX_ERROR Close()
    {
        PatchEventRecordCount(&oLineWriter);
        oLineWriter.pFile = nullptr;
        setLabelsPresent.erase(eLABEL_END_OF_HEADER);
        return CloseOutputFile(pFile);
    }
    // Stores END OF HEADER and writes the header, as the writers' header assembly does.
    eRNX_ERROR Header()
    {
        std::string sEnd;
        AppendLabel(sEnd, eLABEL_END_OF_HEADER);
        SetHeaderLine(sEnd, eLABEL_END_OF_HEADER, &oLineWriter, 1);
        return WriteHeader(&oLineWriter);
    }
    // A data record: closes an open in-body record first, like the record writers.
    bool Data(const std::string& rsText)
    {
        PatchEventRecordCount(&oLineWriter);
        const bool bDone = WriteText(&oLineWriter, rsText);
        uBodyState = BodyDataRecord;
        return bDone;
    }
    // A header line of the given label with the data text.
    eRNX_ERROR Store(eRNX_LABEL eLabel, const std::string& rsData)
    {
        std::string sLine(rsData);
        AppendLabel(sLine, eLabel);
        return SetHeaderLine(sLine, eLabel, &oLineWriter, 1);
    }

    FILE* pFile = nullptr;
    CRnxLineWriter oLineWriter;
};

inline std::string ReadFile(const std::string& rsPath)
{
    std::ifstream oIn(rsPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oIn), std::istreambuf_iterator<char>());
}

inline std::string HeaderLine(const std::string& rsData, const std::string& rsLabel)
{
    std::string sLine(rsData);
    if (sLine.size() < 60)
        sLine.append(60 - sLine.size(), ' ');
    return sLine + rsLabel + "\r\n";
}

// A fresh folder per test, so that tests may run in parallel.
inline std::string ScratchDir(const char* pSuite)
{
    const std::string sRoot = RnxJoinPath(KVORINEX_BINARY_DIR, pSuite);
    EXPECT_EQ(RnxMakeDirectory(sRoot), 0);
    const std::string sDir = RnxJoinPath(sRoot, ::testing::UnitTest::GetInstance()->current_test_info()->name());
    EXPECT_EQ(RnxMakeDirectory(sDir), 0);
    return sDir;
}

inline RNX_DATETIME MakeEpoch(uint32_t uSystem, uint16_t uYear, uint8_t uMonth, uint8_t uDay, uint8_t uHour,
                              uint8_t uMinute, double dSeconds)
{
    RNX_DATETIME oEpoch;
    oEpoch.uTimeSystem = uSystem;
    oEpoch.uYear = uYear;
    oEpoch.uMonth = uMonth;
    oEpoch.uDay = uDay;
    oEpoch.uHour = uHour;
    oEpoch.uMinute = uMinute;
    oEpoch.dSeconds = dSeconds;
    return oEpoch;
}

#endif

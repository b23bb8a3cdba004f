#ifndef KVORINEX_TESTS_WRITER_TEST_SUPPORT_H
#define KVORINEX_TESTS_WRITER_TEST_SUPPORT_H

// A minimal writer on CRnxWriterBase, header lines as the writers end them, scratch folders; with
// the recording listener, the record builders and the file helpers that every writer test uses.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CErrorHandler.h"
#include "RnxInterfaces.h"
#include "RnxLineWriter.h"
#include "RnxPlatform.h"
#include "RnxWriterBase.h"
#include "record_builders.h"
#include "recording_listener.h"
#include "test_files.h"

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

// A header line as the writers end it: the data padded to 60 columns, the label, CR LF.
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

#endif

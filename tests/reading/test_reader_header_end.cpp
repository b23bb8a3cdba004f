// Sources that end inside their header, through the public reader: whatever the file type, the host
// hears what is missing at the last line, so that a run that read nothing does not look like a success.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "met_test_support.h"
#include "nav_test_output.h"
#include "obs_test_output.h"
#include "param_names.h"
#include "recording_listener.h"
#include "sbas_test_support.h"
#include "test_files.h"

namespace {

const std::string kData = KVORINEX_TEST_DATA_DIR;

struct Report {
    uint32_t uCode;
    uint32_t uLine;
    uint32_t uLabel;
    bool operator==(const Report& o) const { return uCode == o.uCode && uLine == o.uLine && uLabel == o.uLabel; }
};

std::ostream& operator<<(std::ostream& os, const Report& r)
{
    return os << "{" << r.uCode << ", line " << r.uLine << ", label " << r.uLabel << "}";
}

// A reader with an output of every file type, as a host that reads whatever it is given.
struct EveryOutputRun {
    CRecordingListener oListener;
    CObsTestOutput oObs;
    CNavTestOutput oNav;
    mettest::CMetRecorder oMet;
    mettest::CAuxRecorder oAux;
    sbastest::COutput oSbas;
    eRNX_ERROR eResult = eRNX_S_OK;

    explicit EveryOutputRun(IRnxReaderDataSource* pSource)
    {
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oObs);
        pReader->SetOutputNav(&oNav);
        pReader->SetOutputMet(&oMet);
        pReader->SetOutputAux(&oAux);
        pReader->SetOutputSbas(&oSbas);
        pReader->SetInputSources({pSource});
        eResult = pReader->Convert();
        ReleaseRnxReader(pReader);
    }
    std::vector<Report> Reports() const
    {
        std::vector<Report> v;
        for (const RNX_ERRORINFO& r : oListener.vMessages)
            v.push_back({r.uCode, r.uLineNumber, r.uLabel});
        return v;
    }
};

// The header lines of a fixture up to END OF HEADER, which is left out with all that follows.
std::string HeaderWithoutItsEnd(const std::string& rsFixture)
{
    std::string sText;
    for (const std::string& rsLine : SplitLines(ReadFile(kData + "/" + rsFixture))) {
        if (rsLine.find("END OF HEADER") != std::string::npos)
            break;
        sText += rsLine + "\n";
    }
    return sText;
}

struct UnendedCase {
    const char* pName;
    const char* pFixture;
    std::vector<Report> vReports;
};

void PrintTo(const UnendedCase& c, std::ostream* pOut) { *pOut << c.pName; }

const std::vector<UnendedCase>& UnendedCases()
{
    static const std::vector<UnendedCase> v = {
        {"observation", "obs-gps-station-a.rnx", {{102, 12, eLABEL_END_OF_HEADER}, {102, 12, eLABEL_SYS_PHASE_SHIFT}}},
        {"navigation", "nav-304-header-only.rnx", {{102, 2, eLABEL_END_OF_HEADER}}},
        {"meteorological", "met-304-ten-types.rnx", {{102, 8, eLABEL_END_OF_HEADER}}},
        {"auxiliary", "aux-302.rnx", {{102, 6, eLABEL_END_OF_HEADER}}},
        {"sbas", "sbas-records.rnx", {{102, 5, eLABEL_END_OF_HEADER}}},
    };
    return v;
}

class SourceEndingInItsHeader : public testing::TestWithParam<UnendedCase> {};

TEST_P(SourceEndingInItsHeader, IsReportedAtItsLastLine)
{
    const UnendedCase& c = GetParam();
    r2test::CMemorySource oSource(HeaderWithoutItsEnd(c.pFixture), c.pName);
    EveryOutputRun r(&oSource);
    EXPECT_EQ(r.eResult, eRNX_S_OK);
    EXPECT_TRUE(r.oListener.vErrors.empty());
    EXPECT_EQ(r.Reports(), c.vReports);
    for (const RNX_ERRORINFO& roInfo : r.oListener.vMessages)
        EXPECT_EQ(roInfo.sFileName, c.pName);
}

INSTANTIATE_TEST_SUITE_P(FileTypes, SourceEndingInItsHeader, testing::ValuesIn(UnendedCases()), CaseName());

// A header that ends, with no data after it, is a header-only file: nothing to report.
TEST(SourceEndingInItsHeader, HeaderOnlyFileIsNoFault)
{
    r2test::CMemorySource oSource(ReadFile(kData + "/nav-304-header-only.rnx"), "header-only");
    EveryOutputRun r(&oSource);
    EXPECT_TRUE(r.oListener.vMessages.empty());
    EXPECT_TRUE(r.oListener.vErrors.empty());
}

// A meteorological file with CR-only line ends and a CR LF after its last record is one line for a
// reader: it identifies as 3.03 and is reported as a header without its labels, not read as empty.
TEST(SourceEndingInItsHeader, CarriageReturnOnlyFileIsReported)
{
    mettest::CMetRecorder oOutput;
    CRecordingListener oListener;
    EXPECT_EQ(mettest::ReadFile(kData + "/met-303-cr-line-ends.rnx", oOutput, oListener), eRNX_S_OK);
    EXPECT_TRUE(oListener.vErrors.empty());
    EXPECT_EQ(oListener.LineReports(), (std::vector<LineReport>{{5, 1, eLABEL_MARKER_NAME},
                                                                {5, 1, eLABEL_NR_TYPES_OF_OBSERV},
                                                                {102, 1, eLABEL_PGM_RUN_BY_DATE},
                                                                {102, 1, eLABEL_SENSOR_MOD_TYPE_ACC},
                                                                {102, 1, eLABEL_SENSOR_POS_XYZ_H},
                                                                {102, 1, eLABEL_END_OF_HEADER}}));
    EXPECT_TRUE(oOutput.vRecords.empty());

    // Without that last line feed the only line has none: the source is not identified.
    std::string sText = ReadFile(kData + "/met-303-cr-line-ends.rnx");
    sText.pop_back();
    r2test::CMemorySource oSource(sText, "cr-only");
    EveryOutputRun r(&oSource);
    ASSERT_EQ(r.oListener.vErrors.size(), 1u);
    EXPECT_EQ(r.oListener.vErrors[0].first, eRNX_E_HEADER_DATA_MISSING);
    EXPECT_EQ(r.oListener.vErrors[0].second, "cr-only");
    EXPECT_TRUE(r.oMet.vCalls.empty());
}

} // namespace

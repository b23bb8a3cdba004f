#ifndef KVORINEX_TESTS_NAV_TEST_OUTPUT_H
#define KVORINEX_TESTS_NAV_TEST_OUTPUT_H

// Recording navigation output and a helper that reads sources through the public reader.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "obs_test_output.h"   // CObsTestListener, ObsMessage

// Keeps what it is given; vLog names every call in order. fnAnswer may answer a call with a status.
class CNavTestOutput : public IRnxReaderOutputNav {
public:
    std::vector<std::string> vLog;
    std::vector<std::string> vSources, vComments;
    std::vector<uint32_t> vStates;
    std::vector<RNX_RINEXVERSIONTYPE> vVersionTypes;
    std::vector<RNX_PGMRUNBYDATE> vPrograms;
    std::vector<RNX_IONOCORR> vIonoCorr;
    std::vector<RNX_TIMESYSCORR> vTimeSysCorr;
    std::vector<RNX_LEAPSECONDS> vLeapSeconds;
    std::vector<int32_t> vLeapCurrent;
    std::vector<RNX_GPSEPHEMERIS> vGps, vQzss;
    std::vector<RNX_GLOEPHEMERIS> vGlonass;
    std::vector<RNX_GALEPHEMERIS> vGalileo;
    std::vector<RNX_BDSEPHEMERIS> vBeidou;
    std::vector<RNX_IRNEPHEMERIS> vIrnss;
    std::vector<RNX_NAVFILE> vNavFiles;
    std::function<eRNX_READSTATUS(const std::string&)> fnAnswer;

    eRNX_READSTATUS Log(const char* pName)
    {
        vLog.push_back(pName);
        return fnAnswer ? fnAnswer(pName) : eRNX_READ_CONTINUE;
    }
    size_t Messages() const
    {
        return vGps.size() + vQzss.size() + vGlonass.size() + vGalileo.size() + vBeidou.size() + vIrnss.size();
    }

    eRNX_READSTATUS OnSource(const std::string& r) override { vSources.push_back(r); return Log("OnSource"); }
    eRNX_READSTATUS Reserved1() override { return Log("Reserved1"); }
    eRNX_READSTATUS OnState(const uint32_t& r) override
    {
        vStates.push_back(r);
        return Log(r == 1 ? "OnState1" : r == 2 ? "OnState2" : r == 4 ? "OnState4" : "OnState?");
    }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { vVersionTypes.push_back(r); return Log("OnVersionType"); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { vPrograms.push_back(r); return Log("OnProgram"); }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return Log("OnComment"); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { vIonoCorr.push_back(r); return Log("OnIonoCorr"); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override { vTimeSysCorr.push_back(r); return Log("OnTimeSystemCorr"); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { vLeapSeconds.push_back(r); return Log("OnLeapSeconds"); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override { vLeapCurrent.push_back(r); return Log("OnLeapSecondsCurrent"); }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override { vGps.push_back(r); return Log("OnGpsRecord"); }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override { vGlonass.push_back(r); return Log("OnGlonassRecord"); }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override { vGalileo.push_back(r); return Log("OnGalileoRecord"); }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override { vBeidou.push_back(r); return Log("OnBeidouRecord"); }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override { vQzss.push_back(r); return Log("OnQzssRecord"); }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override { vIrnss.push_back(r); return Log("OnIrnssRecord"); }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE& r) override { vNavFiles.push_back(r); return Log("OnNavFile"); }
};

// A reader facade with the output and listener registered and the options set; released on exit.
class CNavTestRun {
public:
    CNavTestRun(CNavTestOutput& roOutput, CObsTestListener& roListener, uint32_t uOptions = 8,
                uint32_t uOptions2 = 0)
    {
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&roListener);
        pReader->SetOutputNav(&roOutput);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2(uOptions2);
    }
    ~CNavTestRun() { ReleaseRnxReader(pReader); }
    CNavTestRun(const CNavTestRun&) = delete;
    CNavTestRun& operator=(const CNavTestRun&) = delete;

    eRNX_ERROR ConvertFiles(const std::vector<std::string>& rvPaths)
    {
        pReader->SetInputFiles(rvPaths);
        return pReader->Convert();
    }
    eRNX_ERROR ConvertSources(const std::vector<IRnxReaderDataSource*>& rvSources)
    {
        pReader->SetInputSources(rvSources);
        return pReader->Convert();
    }

    IRnxReader* pReader = nullptr;
};

#endif

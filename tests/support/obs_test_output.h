#ifndef KVORINEX_TESTS_OBS_TEST_OUTPUT_H
#define KVORINEX_TESTS_OBS_TEST_OUTPUT_H

// Recording observation output shared by the observation-reader tests, and a reader over one
// fixture of tests/data that reports to it and to a recording listener.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "RnxInterfaces.h"
#include "recording_listener.h"

// Keeps what it is given; vLog names every call in order. fnAnswer may answer a call with a status.
class CObsTestOutput : public IRnxReaderOutputObs {
public:
    std::vector<std::string> vLog;
    std::vector<RNX_OBSEPOCH> vEpochs;
    std::vector<RNX_OBSEVENT> vEvents;
    std::vector<RNX_OBSHEADER> vHeaders;          // OnHeader
    // Kept apart from vHeaders because a different callback, OnFirstEpochHeader, delivers these.
    std::vector<RNX_OBSHEADER> vFirstEpochHeaders;
    std::vector<uint32_t> vStates;
    std::vector<std::string> vComments, vMarkerNames;
    std::vector<RNX_SYSOBSTYPES> vObsTypes;
    std::vector<RNX_PHASESHIFT> vPhaseShifts;
    std::vector<double> vPhaseCorrections;
    std::vector<RNX_LEAPSECONDS> vLeapSeconds;
    std::vector<int32_t> vLeapCurrent;
    std::vector<RNX_PRNOBSCOUNT> vObsCounts;
    std::vector<RNX_GLOSLOTFRQ> vSlots;
    std::vector<RNX_GLOCODPHSBIS> vBiases;
    std::vector<RNX_ANTPHASECENTER> vPhaseCenters;
    std::vector<double> vIntervals, vAzimuths;
    std::vector<RNX_DATETIME> vFirstObs, vLastObs;
    std::vector<RNX_CORRAPPLIED> vDcbs, vPcvs;
    std::vector<uint8_t> vClockApplied, vNrOfSatellites;
    std::vector<uint32_t> vMarkerTypes;
    // This and the other single members are overwritten by each call, so they show the last value
    // delivered; use vLog to see whether the call came at all, or came twice.
    RNX_RINEXVERSIONTYPE oVersionType;
    RNX_PGMRUNBYDATE oProgram;
    RNX_APPROXPOSITION oPosition;
    RNX_ANTENNADELTA oDelta;
    std::string sMarkerNumber, sObserver, sAgency, sRecNumber, sRecType, sRecVersion, sAntNumber, sAntType;
    // Set it before Convert. False suppresses vLog, vEpochs and vEvents; the other vectors and the
    // single members are still filled.
    bool bKeep = true;                              // false: count only
    // These run whatever bKeep says, so totals can be checked without holding the epochs in
    // memory.
    uint64_t uEpochCount = 0, uEventCount = 0, uValueCount = 0;
    std::function<eRNX_READSTATUS(const std::string&)> fnAnswer;

    // Consults fnAnswer even when names are not being kept, so a test can still stop a count-only
    // read. Without fnAnswer the reader is told to continue.
    eRNX_READSTATUS Log(const char* pName)
    {
        if (bKeep)
            vLog.push_back(pName);
        return fnAnswer ? fnAnswer(pName) : eRNX_READ_CONTINUE;
    }

    // The source name is not kept; only the call is logged.
    eRNX_READSTATUS OnSource(const std::string&) override { return Log("OnSource"); }
    eRNX_READSTATUS Reserved1() override { return Log("Reserved1"); }
    eRNX_READSTATUS OnState(const uint32_t& ruSection) override
    {
        vStates.push_back(ruSection);
        // Sections 1, 2 and 4 get their own names; for another number the log says "OnState?" and
        // vStates has the value.
        return Log(ruSection == 1 ? "OnState1" : ruSection == 2 ? "OnState2" : ruSection == 4 ? "OnState4" : "OnState?");
    }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override { oVersionType = r; return Log("OnVersionType"); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { oProgram = r; return Log("OnProgram"); }
    eRNX_READSTATUS OnComment(const std::string& r) override { vComments.push_back(r); return Log("OnComment"); }
    eRNX_READSTATUS OnMarkerName(const std::string& r) override { vMarkerNames.push_back(r); return Log("OnMarkerName"); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override { sMarkerNumber = r; return Log("OnMarkerNumber"); }
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override { vMarkerTypes.push_back(r); return Log("OnMarkerType"); }
    // The first string is stored as the observer and the second as the agency; the parameter types
    // would not reveal a swap.
    eRNX_READSTATUS OnObserverAgency(const std::string& a, const std::string& b) override
    {
        sObserver = a;
        sAgency = b;
        return Log("OnObserverAgency");
    }
    // The order is number, type, version, and all three are strings, so nothing but the order
    // tells them apart.
    eRNX_READSTATUS OnReceiver(const std::string& a, const std::string& b, const std::string& c) override
    {
        sRecNumber = a;
        sRecType = b;
        sRecVersion = c;
        return Log("OnReceiver");
    }
    eRNX_READSTATUS OnAntenna(const std::string& a, const std::string& b) override
    {
        sAntNumber = a;
        sAntType = b;
        return Log("OnAntenna");
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override { oPosition = r; return Log("OnApproxPosition"); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override { oDelta = r; return Log("OnAntennaDelta"); }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override
    {
        vPhaseCenters.push_back(r);
        return Log("OnAntennaPhaseCenter");
    }
    // The coordinates are dropped here, as they are for the zero direction vector and the centre
    // of mass; a test can only see that the call came.
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return Log("OnAntennaBoresight"); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override { vAzimuths.push_back(r); return Log("OnAntennaZeroDirAzimuth"); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return Log("OnAntennaZeroDirXyz"); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return Log("OnCenterOfMass"); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override { vObsTypes.push_back(r); return Log("OnSysObsTypes"); }
    eRNX_READSTATUS OnInterval(const double& r) override { vIntervals.push_back(r); return Log("OnInterval"); }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override { vFirstObs.push_back(r); return Log("OnTimeOfFirstObs"); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override { vLastObs.push_back(r); return Log("OnTimeOfLastObs"); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override { vClockApplied.push_back(u); return Log("OnRcvClockOffsAppl"); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override { vDcbs.push_back(r); return Log("OnDcbsApplied"); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override { vPcvs.push_back(r); return Log("OnPcvsApplied"); }
    // The two vectors grow together: vPhaseCorrections[i] is the correction delivered with
    // vPhaseShifts[i].
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override
    {
        vPhaseShifts.push_back(r);
        vPhaseCorrections.push_back(d);
        return Log("OnPhaseShift");
    }
    // Flattens the lists of several calls into one. Calls with 8 and 3 slots leave 11 entries, and
    // only vLog shows that there were two.
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        vSlots.insert(vSlots.end(), r.begin(), r.end());
        return Log("OnGlonassSlotFrq");
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override { vBiases.push_back(r); return Log("OnGlonassCodPhsBis"); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { vLeapSeconds.push_back(r); return Log("OnLeapSeconds"); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override { vLeapCurrent.push_back(r); return Log("OnLeapSecondsCurrent"); }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t& r) override { vNrOfSatellites.push_back(r); return Log("OnNrOfSatellites"); }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) override { vObsCounts.push_back(r); return Log("OnPrnNrOfObs"); }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        ++uEpochCount;
        // Adds up the values over the satellites of the epoch: satellites with 5 and 3 values add
        // 8. The size of the list is counted, whatever the values are.
        for (const RNX_SATOBS& s : r.vSatellites)
            uValueCount += s.vValues.size();
        // The copy of a whole epoch is the costly part, so this is what bKeep avoids; the counters
        // above are already updated.
        if (bKeep)
            vEpochs.push_back(r);
        return Log("OnEpoch");
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override
    {
        // Events have their own counter and do not add to uEpochCount.
        ++uEventCount;
        if (bKeep)
            vEvents.push_back(r);
        return Log("OnEventEpoch");
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& r) override
    {
        // Not subject to bKeep, so the header is available in a count-only read too.
        vFirstEpochHeaders.push_back(r);
        return Log("OnFirstEpochHeader");
    }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& r) override { vHeaders.push_back(r); return Log("OnHeader"); }
};

// Reads the fixture named (a name in tests/data, or an absolute path) with the options given;
// Convert() runs it and keeps the result.
struct CObsFileReader {
    IRnxReader* pReader = nullptr;
    CRecordingListener oListener;
    CObsTestOutput oOutput;
    // Starts as success, so it says nothing until Convert has run.
    eRNX_ERROR result = eRNX_S_OK;

    // Does everything short of converting, which leaves room to set oOutput.bKeep or fnAnswer
    // first.
    explicit CObsFileReader(const std::string& rsFile, uint32_t uOptions = eRNX_RO_APPLY_PHASE_SHIFTS,
                            uint32_t uOptions2 = 0)
    {
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetOptions(uOptions);
        pReader->SetOptions2(uOptions2);
        // "/tmp/a.obs" is used as it stands, while "a.obs" becomes KVORINEX_TEST_DATA_DIR +
        // "/a.obs". Only a leading slash marks a path as absolute.
        pReader->SetInputFiles({!rsFile.empty() && rsFile[0] == '/' ? rsFile
                                                                   : std::string(KVORINEX_TEST_DATA_DIR) + "/" + rsFile});
    }
    ~CObsFileReader() { ReleaseRnxReader(pReader); }
    // A copy would share the reader, which still reports to the members of the original, and both
    // destructors would release it.
    CObsFileReader(const CObsFileReader&) = delete;
    CObsFileReader& operator=(const CObsFileReader&) = delete;

    // The assignment yields the stored value, so the caller can check the result at once or later
    // through the member.
    eRNX_ERROR Convert() { return result = pReader->Convert(); }
};

#endif

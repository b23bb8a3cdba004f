// The host side of a fuzzed reading run: an error listener and one output per file type. Every
// call is logged as a digest of its name and arguments, in call order, so that two runs can be
// compared call by call; what each call answers is left to a hook of the harness.
#ifndef KVORINEX_FUZZ_HOST_H
#define KVORINEX_FUZZ_HOST_H

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "RnxInterfaces.h"
#include "fuzz_digest.h"

// Records what a reader reports while it parses, so that a run can be replayed and compared or its
// records counted. The listener and the five output classes each hold a reference to one CFuzzLog,
// so calls for different file types end up in a single sequence. CFuzzHost owns that log together
// with the objects writing to it, and its Register hands their addresses to a reader before the
// run starts. Afterwards the harness reads the counters, or passes two logs to FuzzCompareLogs.
// The host has to stay alive and in place for as long as the reader may call back.
class CFuzzLog {
public:
    // Calls made while iNested > 0 (a replay started from inside a callback) are counted but not
    // logged and always answered with "go on".
    int iNested = 0;
    uint64_t uCalls = 0;                       // logged callbacks so far
    std::vector<uint64_t> vEntries;            // digest per logged call or report
    // Only the pointers are kept, so a name passed in must live at least as long as the log, as a
    // string literal does.
    std::vector<const char*> vNames;
    // Decides the answer of the uCalls-th callback; null: always go on.
    std::function<eRNX_READSTATUS(uint64_t uCall, const char* pName)> fnAnswer;

    // What a read-back check looks at.
    uint64_t uEpochs = 0;
    // Kept apart from uUntimedEvents and uHeaderRecords because a writer can add untimed events of
    // its own, which would upset a comparison with the number of timed events the host supplied.
    uint64_t uEvents = 0;                      // timed event epochs other than in-body header records
    uint64_t uUntimedEvents = 0;               // writers add these themselves (start moving, new site)
    uint64_t uHeaderRecords = 0;
    uint64_t uNavRecords = 0, uMetRecords = 0, uAuxRecords = 0, uSbasRecords = 0;
    uint64_t auMessageCodes[128] = {};         // OnMessage per code (codes above 127 in the last slot)
    std::vector<uint32_t> vErrors;             // OnError codes
    // Held by value, so the headers remain usable after the callback that delivered them has
    // returned.
    std::vector<RNX_OBSHEADER> vObsHeaders;    // OnHeader of observation files, for ReadStation
    // FuzzCheckWrittenFiles clears this before its run, since it asks the log for a record count
    // and has no use for stored headers.
    bool bKeepHeaders = true;

    // The read status given back suits the output methods, which all return one. Report has no
    // result because the listener methods answer with an eRNX_ERROR instead.
    eRNX_READSTATUS Call(const char* pName, const CFuzzDigest& roDigest);
    void Report(const char* pName, const CFuzzDigest& roDigest);
    // Uses the same clamping as the table: Messages(5) reads slot 5 alone, while Messages(127) and
    // Messages(300) both return the shared total of slot 127. The clamp also keeps any 32-bit code
    // inside the array.
    uint64_t Messages(uint32_t uCode) const { return auMessageCodes[uCode < 127 ? uCode : 127]; }
};

// Logs through the same CFuzzLog as the outputs, which fixes where an error or message falls
// relative to the data callbacks around it.
class CFuzzListener : public IRnxErrorListener {
public:
    explicit CFuzzListener(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzListener() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override;
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override;

private:
    // A reference, not a copy: the log must outlive the listener, and the listener cannot be
    // pointed at another log later.
    CFuzzLog& oLog;
};

// Every method carries override, so a signature that drifts from the interface stops the build.
// Without it the method would become an unrelated overload and the reader's call would no longer
// reach the log.
class CFuzzObsOutput : public IRnxReaderOutputObs {
public:
    explicit CFuzzObsOutput(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzObsOutput() = default;
    eRNX_READSTATUS OnSource(const std::string& r) override;
    eRNX_READSTATUS Reserved1() override;
    eRNX_READSTATUS OnState(const uint32_t& r) override;
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override;
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override;
    eRNX_READSTATUS OnComment(const std::string& r) override;
    eRNX_READSTATUS OnMarkerName(const std::string& r) override;
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override;
    eRNX_READSTATUS OnMarkerType(const uint32_t& r) override;
    eRNX_READSTATUS OnObserverAgency(const std::string& a, const std::string& b) override;
    eRNX_READSTATUS OnReceiver(const std::string& a, const std::string& b, const std::string& c) override;
    eRNX_READSTATUS OnAntenna(const std::string& a, const std::string& b) override;
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION& r) override;
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA& r) override;
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r) override;
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ& r) override;
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double& r) override;
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) override;
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ& r) override;
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& r) override;
    eRNX_READSTATUS OnInterval(const double& r) override;
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& r) override;
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& r) override;
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t u) override;
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& r) override;
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& r) override;
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) override;
    // Takes the whole list in one call, so the number of log entries does not tell how many slots
    // were delivered.
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override;
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) override;
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override;
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override;
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t& r) override;
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) override;
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override;
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& r) override;
    // Has the same parameter type as OnHeader, so the two can be told apart only by the method
    // called. The headers kept in vObsHeaders are those of OnHeader.
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& r) override;
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& r) override;

private:
    CFuzzLog& oLog;
};

class CFuzzNavOutput : public IRnxReaderOutputNav {
public:
    explicit CFuzzNavOutput(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzNavOutput() = default;
    eRNX_READSTATUS OnSource(const std::string& r) override;
    eRNX_READSTATUS Reserved1() override;
    eRNX_READSTATUS OnState(const uint32_t& r) override;
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override;
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override;
    eRNX_READSTATUS OnComment(const std::string& r) override;
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override;
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override;
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override;
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override;
    // Each satellite system has its own record callback, while the log has a single uNavRecords
    // counter for navigation records.
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override;
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override;
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override;
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override;
    // Shares RNX_GPSEPHEMERIS with OnGpsRecord. The argument type therefore does not separate the
    // two systems, and the method name in the log has to.
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override;
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override;
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE& r) override;

private:
    CFuzzLog& oLog;
};

class CFuzzMetOutput : public IRnxReaderOutputMet {
public:
    explicit CFuzzMetOutput(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzMetOutput() = default;
    eRNX_READSTATUS OnSource(const std::string& r) override;
    eRNX_READSTATUS Reserved1() override;
    eRNX_READSTATUS OnState(const uint32_t& r) override;
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override;
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override;
    eRNX_READSTATUS OnComment(const std::string& r) override;
    eRNX_READSTATUS OnMarkerName(const std::string& r) override;
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override;
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override;
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override;
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override;
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override;
    // The number in a reserved name is the method's zero-based place in the class: OnSource is 0,
    // Reserved1 is 1 and this one is 12. Keep the order when adding methods.
    eRNX_READSTATUS Reserved12() override;
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& r) override;

private:
    CFuzzLog& oLog;
};

class CFuzzAuxOutput : public IRnxReaderOutputAux {
public:
    explicit CFuzzAuxOutput(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzAuxOutput() = default;
    // This extra leading slot moves every later method one place on from CFuzzMetOutput, which is
    // why Reserved1 and Reserved12 there correspond to Reserved2 and Reserved13 here.
    eRNX_READSTATUS Reserved0() override;
    eRNX_READSTATUS OnSource(const std::string& r) override;
    eRNX_READSTATUS Reserved2() override;
    eRNX_READSTATUS OnState(const uint32_t& r) override;
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override;
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override;
    eRNX_READSTATUS OnComment(const std::string& r) override;
    eRNX_READSTATUS OnMarkerName(const std::string& r) override;
    eRNX_READSTATUS OnMarkerNumber(const std::string& r) override;
    eRNX_READSTATUS OnObsTypes(const std::vector<uint32_t>& r) override;
    eRNX_READSTATUS OnSensor(const RNX_SENSOR& r) override;
    eRNX_READSTATUS OnSensorPosition(const RNX_SENSORPOS& r) override;
    // Receives the same RNX_METAUXDATA type as CFuzzMetOutput::OnRecord. Only the receiving class
    // tells the two file types apart, hence the separate uMetRecords and uAuxRecords counters.
    eRNX_READSTATUS OnRecord(const RNX_METAUXDATA& r) override;
    eRNX_READSTATUS Reserved13() override;
    eRNX_READSTATUS OnHeader(const RNX_METAUXHEADER& r) override;

private:
    CFuzzLog& oLog;
};

class CFuzzSbasOutput : public IRnxReaderOutputSbas {
public:
    explicit CFuzzSbasOutput(CFuzzLog& roLog) : oLog(roLog) {}
    virtual ~CFuzzSbasOutput() = default;
    eRNX_READSTATUS OnSource(const std::string& r) override;
    eRNX_READSTATUS Reserved1() override;
    eRNX_READSTATUS OnState(const uint32_t& r) override;
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override;
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override;
    eRNX_READSTATUS OnComment(const std::string& r) override;
    eRNX_READSTATUS OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) override;
    eRNX_READSTATUS OnRecord(const RNX_SBASRECORD& r) override;
    // Takes the same type as OnHeader below, so the call name is what distinguishes the two in the
    // log.
    eRNX_READSTATUS OnFirstRecordHeader(const RNX_SBASHEADER& r) override;
    eRNX_READSTATUS OnHeader(const RNX_SBASHEADER& r) override;

private:
    CFuzzLog& oLog;
};

// Every output and the listener over one log, registered on a reader in one call.
class CFuzzHost {
public:
    // Must stay the first member: members are constructed in declaration order and destroyed in
    // reverse, so the log exists before and after everything that refers to it.
    CFuzzLog oLog;
    // The initializer binds to this host's own log. Do not copy a host, because a copied reference
    // would still name the log of the original.
    CFuzzListener oListener{oLog};
    CFuzzObsOutput oObs{oLog};
    CFuzzNavOutput oNav{oLog};
    CFuzzMetOutput oMet{oLog};
    CFuzzAuxOutput oAux{oLog};
    CFuzzSbasOutput oSbas{oLog};

    // Registers all five outputs whatever the input is, so the caller need not know the file type
    // beforehand. The reader receives plain addresses and no ownership; release it before the host
    // goes out of scope, as FuzzCheckWrittenFiles does.
    void Register(IRnxReader& roReader, bool bListener = true)
    {
        // With bListener false the reader gets a null listener, which exercises a run without one.
        // A caller may also set a different listener after Register, as the read-back check does.
        roReader.SetErrorListener(bListener ? &oListener : nullptr);
        roReader.SetOutputObs(&oObs);
        roReader.SetOutputNav(&oNav);
        roReader.SetOutputMet(&oMet);
        roReader.SetOutputAux(&oAux);
        roReader.SetOutputSbas(&oSbas);
    }
};

// Aborts with both positions when two logs differ; pWhat names the comparison.
void FuzzCompareLogs(const CFuzzLog& roExpected, const CFuzzLog& roActual, const char* pWhat);

#endif

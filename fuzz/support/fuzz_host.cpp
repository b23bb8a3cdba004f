/*
 * Turns callbacks from the reader into a log that two runs can be compared by. An output callback
 * digests its arguments and goes through CFuzzLog::Call, which records an entry, numbers the call
 * and lets fnAnswer decide whether the run continues, pauses or stops. Listener callbacks use
 * Report alone: they are recorded in the same sequence but are neither numbered nor answered by
 * fnAnswer. While iNested is above zero, callbacks leave the log and its counters untouched, so a
 * replay started inside a run doesn't disturb it. FuzzCompareLogs then looks for the first entry
 * where two logs part.
 */
#include "fuzz_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A reserved slot is never called: doing so would call whatever the host put there.
eRNX_READSTATUS ReservedCalled(const char* pName)
{
    std::fprintf(stderr, "fuzz: the library called the reserved slot %s\n", pName);
    // abort doesn't return, which is why no status is returned here, and the fuzzer reports the
    // input as a crash.
    std::abort();
}

} // namespace

// Common way out of the output callbacks that aren't reserved. What it returns is handed straight
// back to the library as the answer of the callback.
eRNX_READSTATUS CFuzzLog::Call(const char* pName, const CFuzzDigest& roDigest)
{
    // A nested callback must not reach fnAnswer: the replay may have been started from there, and
    // would otherwise use up call numbers and trigger scheduled actions again. Its arguments have
    // still been read in full, since the caller builds the digest first.
    if (iNested > 0)
        return eRNX_READ_CONTINUE;
    // Recorded before the answer is asked for, so vEntries.size() seen inside fnAnswer already
    // includes this callback. The pause harness relies on that when it notes the log length at a
    // stop.
    Report(pName, roDigest);
    // Raised before it is passed on, so the first callback is number 1. With uPauseEvery at 3, the
    // pauses fall on calls 3, 6 and 9. Listener entries don't count, so this number can be lower
    // than the length of the log.
    ++uCalls;
    return fnAnswer ? fnAnswer(uCalls, pName) : eRNX_READ_CONTINUE;
}

// Appends one entry without asking for an answer. The listener calls it directly, which puts
// errors and messages in their true place between the output callbacks, so a comparison also
// checks that order.
void CFuzzLog::Report(const char* pName, const CFuzzDigest& roDigest)
{
    if (iNested > 0)
        return;
    // The name is mixed with the digest of the arguments, so the same comment text sent to
    // obs.OnComment and nav.OnComment gives two different entries.
    CFuzzDigest oEntry;
    oEntry.Add(std::string(pName));
    oEntry.Add(roDigest.uValue);
    vEntries.push_back(oEntry.uValue);
    // Must grow in step with vEntries, since the comparison uses one index for both. Only the
    // pointer is kept, so a name has to outlive the log; the callers here pass string literals.
    vNames.push_back(pName);
}

// Returns quietly when both logs are identical, otherwise reports the first difference and aborts.
// pWhat only describes the comparison in the message.
void FuzzCompareLogs(const CFuzzLog& roExpected, const CFuzzLog& roActual, const char* pWhat)
{
    // Only the common length can be compared entry by entry. With 5 expected entries and 3 actual
    // ones that all match, u stops at 3.
    const size_t uCount = std::min(roExpected.vEntries.size(), roActual.vEntries.size());
    size_t u = 0;
    while (u < uCount && roExpected.vEntries[u] == roActual.vEntries[u])
        ++u;
    // Reaching the end of the shorter log isn't enough: in the case of 5 against 3, the unequal
    // sizes make it a difference at entry 3.
    if (u == uCount && roExpected.vEntries.size() == roActual.vEntries.size())
        return;
    // The index may lie just past the end of one log, so each name is checked against its own size
    // and shown as (end) when there is none.
    std::fprintf(stderr, "fuzz: %s: the runs differ at entry %zu of %zu/%zu: %s against %s\n", pWhat, u,
                 roExpected.vEntries.size(), roActual.vEntries.size(),
                 u < roExpected.vNames.size() ? roExpected.vNames[u] : "(end)",
                 u < roActual.vNames.size() ? roActual.vNames[u] : "(end)");
    std::abort();
}

// Body of an output callback: digests the arguments in order and returns the answer of the log. It
// contains the return, so counters and copies have to be dealt with before it. It expects a member
// oLog in the class that uses it.
#define FUZZ_CALL(NAME, ...)          \
    do {                              \
        CFuzzDigest oDigest;          \
        oDigest.Add(__VA_ARGS__);     \
        return oLog.Call(NAME, oDigest); \
    } while (0)

// ---- listener ----
eRNX_ERROR CFuzzListener::OnError(const eRNX_ERROR& reCode, const std::string& rsName)
{
    CFuzzDigest oDigest;
    oDigest.Add(reCode, rsName);
    // Report has its own check for nesting, but vErrors is filled outside it and needs the same
    // one, or errors from a replay would be mixed with those of the run.
    if (oLog.iNested == 0)
        oLog.vErrors.push_back(reCode);
    oLog.Report("OnError", oDigest);
    return eRNX_S_OK;
}

eRNX_ERROR CFuzzListener::OnMessage(const RNX_ERRORINFO& roInfo)
{
    CFuzzDigest oDigest;
    oDigest.Add(roInfo);
    // Codes from 127 upwards share the last slot, so the index stays within 0 to 127: code 12
    // counts in slot 12, code 300 in slot 127.
    if (oLog.iNested == 0)
        ++oLog.auMessageCodes[roInfo.uCode < 127 ? roInfo.uCode : 127];
    // The digest holds the full code, so two codes that share the last slot still give different
    // log entries.
    oLog.Report("OnMessage", oDigest);
    return eRNX_S_OK;
}

// ---- observation ----
eRNX_READSTATUS CFuzzObsOutput::OnSource(const std::string& r) { FUZZ_CALL("obs.OnSource", r); }
// Reserved slots bypass the log and end the process even during a nested replay.
eRNX_READSTATUS CFuzzObsOutput::Reserved1() { return ReservedCalled("obs.Reserved1"); }
eRNX_READSTATUS CFuzzObsOutput::OnState(const uint32_t& r) { FUZZ_CALL("obs.OnState", r); }
eRNX_READSTATUS CFuzzObsOutput::OnVersionType(const RNX_RINEXVERSIONTYPE& r) { FUZZ_CALL("obs.OnVersionType", r); }
eRNX_READSTATUS CFuzzObsOutput::OnProgram(const RNX_PGMRUNBYDATE& r) { FUZZ_CALL("obs.OnProgram", r); }
eRNX_READSTATUS CFuzzObsOutput::OnComment(const std::string& r) { FUZZ_CALL("obs.OnComment", r); }
eRNX_READSTATUS CFuzzObsOutput::OnMarkerName(const std::string& r) { FUZZ_CALL("obs.OnMarkerName", r); }
eRNX_READSTATUS CFuzzObsOutput::OnMarkerNumber(const std::string& r) { FUZZ_CALL("obs.OnMarkerNumber", r); }
eRNX_READSTATUS CFuzzObsOutput::OnMarkerType(const uint32_t& r) { FUZZ_CALL("obs.OnMarkerType", r); }
eRNX_READSTATUS CFuzzObsOutput::OnObserverAgency(const std::string& a, const std::string& b)
{
    // The strings stay separate arguments, so text that slips from one field into the other is
    // seen: "AB" with an empty string differs from "A" with "B".
    FUZZ_CALL("obs.OnObserverAgency", a, b);
}
eRNX_READSTATUS CFuzzObsOutput::OnReceiver(const std::string& a, const std::string& b, const std::string& c)
{
    FUZZ_CALL("obs.OnReceiver", a, b, c);
}
eRNX_READSTATUS CFuzzObsOutput::OnAntenna(const std::string& a, const std::string& b) { FUZZ_CALL("obs.OnAntenna", a, b); }
eRNX_READSTATUS CFuzzObsOutput::OnApproxPosition(const RNX_APPROXPOSITION& r) { FUZZ_CALL("obs.OnApproxPosition", r); }
eRNX_READSTATUS CFuzzObsOutput::OnAntennaDelta(const RNX_ANTENNADELTA& r) { FUZZ_CALL("obs.OnAntennaDelta", r); }
eRNX_READSTATUS CFuzzObsOutput::OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& r)
{
    FUZZ_CALL("obs.OnAntennaPhaseCenter", r);
}
eRNX_READSTATUS CFuzzObsOutput::OnAntennaBoresight(const RNX_ANTENNAXYZ& r) { FUZZ_CALL("obs.OnAntennaBoresight", r); }
eRNX_READSTATUS CFuzzObsOutput::OnAntennaZeroDirAzimuth(const double& r) { FUZZ_CALL("obs.OnAntennaZeroDirAzimuth", r); }
eRNX_READSTATUS CFuzzObsOutput::OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ& r) { FUZZ_CALL("obs.OnAntennaZeroDirXyz", r); }
eRNX_READSTATUS CFuzzObsOutput::OnCenterOfMass(const RNX_ANTENNAXYZ& r) { FUZZ_CALL("obs.OnCenterOfMass", r); }
eRNX_READSTATUS CFuzzObsOutput::OnSysObsTypes(const RNX_SYSOBSTYPES& r) { FUZZ_CALL("obs.OnSysObsTypes", r); }
eRNX_READSTATUS CFuzzObsOutput::OnInterval(const double& r) { FUZZ_CALL("obs.OnInterval", r); }
eRNX_READSTATUS CFuzzObsOutput::OnTimeOfFirstObs(const RNX_DATETIME& r) { FUZZ_CALL("obs.OnTimeOfFirstObs", r); }
eRNX_READSTATUS CFuzzObsOutput::OnTimeOfLastObs(const RNX_DATETIME& r) { FUZZ_CALL("obs.OnTimeOfLastObs", r); }
eRNX_READSTATUS CFuzzObsOutput::OnRcvClockOffsAppl(uint8_t u) { FUZZ_CALL("obs.OnRcvClockOffsAppl", u); }
eRNX_READSTATUS CFuzzObsOutput::OnDcbsApplied(const RNX_CORRAPPLIED& r) { FUZZ_CALL("obs.OnDcbsApplied", r); }
eRNX_READSTATUS CFuzzObsOutput::OnPcvsApplied(const RNX_CORRAPPLIED& r) { FUZZ_CALL("obs.OnPcvsApplied", r); }
// The shift value arrives beside the record and is digested after it, so a change in either one
// shows.
eRNX_READSTATUS CFuzzObsOutput::OnPhaseShift(const RNX_PHASESHIFT& r, const double& d) { FUZZ_CALL("obs.OnPhaseShift", r, d); }
eRNX_READSTATUS CFuzzObsOutput::OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r)
{
    // The whole table is one callback and so one entry and one call number, however many slots it
    // holds; their order matters.
    FUZZ_CALL("obs.OnGlonassSlotFrq", r);
}
eRNX_READSTATUS CFuzzObsOutput::OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS& r) { FUZZ_CALL("obs.OnGlonassCodPhsBis", r); }
eRNX_READSTATUS CFuzzObsOutput::OnLeapSeconds(const RNX_LEAPSECONDS& r) { FUZZ_CALL("obs.OnLeapSeconds", r); }
eRNX_READSTATUS CFuzzObsOutput::OnLeapSecondsCurrent(const int32_t& r) { FUZZ_CALL("obs.OnLeapSecondsCurrent", r); }
eRNX_READSTATUS CFuzzObsOutput::OnNrOfSatellites(const uint8_t& r) { FUZZ_CALL("obs.OnNrOfSatellites", r); }
eRNX_READSTATUS CFuzzObsOutput::OnPrnNrOfObs(const RNX_PRNOBSCOUNT& r) { FUZZ_CALL("obs.OnPrnNrOfObs", r); }
eRNX_READSTATUS CFuzzObsOutput::OnEpoch(const RNX_OBSEPOCH& r)
{
    // Counted here because Call sees only a name and a digest, and before FUZZ_CALL because that
    // returns.
    if (oLog.iNested == 0)
        ++oLog.uEpochs;
    FUZZ_CALL("obs.OnEpoch", r);
}
eRNX_READSTATUS CFuzzObsOutput::OnEventEpoch(const RNX_OBSEVENT& r)
{
    // Exactly one of three counters is raised. The flag is tested first, so a header record
    // without a time counts in uHeaderRecords and not as an untimed event. The conditional yields
    // the counter itself, not a copy, which is what lets ++ apply to it.
    if (oLog.iNested == 0)
        ++(r.uFlag == eRNX_EPOCHFLAG_HEADER_INFO ? oLog.uHeaderRecords
           : r.oEpoch.IsUnset()                  ? oLog.uUntimedEvents
                                                 : oLog.uEvents);
    FUZZ_CALL("obs.OnEventEpoch", r);
}
// Digested but not kept: only OnHeader fills vObsHeaders, from which the harnesses take their
// stations for ReadStation.
eRNX_READSTATUS CFuzzObsOutput::OnFirstEpochHeader(const RNX_OBSHEADER& r) { FUZZ_CALL("obs.OnFirstEpochHeader", r); }
eRNX_READSTATUS CFuzzObsOutput::OnHeader(const RNX_OBSHEADER& r)
{
    // Enough headers to replay a few stations; the rest only go into the digest.
    if (oLog.iNested == 0 && oLog.bKeepHeaders && oLog.vObsHeaders.size() < 16)
        oLog.vObsHeaders.push_back(r);
    // Comes after the header is stored, so an answer that starts a nested replay from this very
    // callback already finds it at the back of vObsHeaders. From the 17th header on nothing more
    // is stored, and back() stays at the 16th unless the list is cleared.
    FUZZ_CALL("obs.OnHeader", r);
}

// ---- navigation ----
eRNX_READSTATUS CFuzzNavOutput::OnSource(const std::string& r) { FUZZ_CALL("nav.OnSource", r); }
eRNX_READSTATUS CFuzzNavOutput::Reserved1() { return ReservedCalled("nav.Reserved1"); }
eRNX_READSTATUS CFuzzNavOutput::OnState(const uint32_t& r) { FUZZ_CALL("nav.OnState", r); }
eRNX_READSTATUS CFuzzNavOutput::OnVersionType(const RNX_RINEXVERSIONTYPE& r) { FUZZ_CALL("nav.OnVersionType", r); }
eRNX_READSTATUS CFuzzNavOutput::OnProgram(const RNX_PGMRUNBYDATE& r) { FUZZ_CALL("nav.OnProgram", r); }
eRNX_READSTATUS CFuzzNavOutput::OnComment(const std::string& r) { FUZZ_CALL("nav.OnComment", r); }
eRNX_READSTATUS CFuzzNavOutput::OnIonoCorr(const RNX_IONOCORR& r) { FUZZ_CALL("nav.OnIonoCorr", r); }
eRNX_READSTATUS CFuzzNavOutput::OnTimeSystemCorr(const RNX_TIMESYSCORR& r) { FUZZ_CALL("nav.OnTimeSystemCorr", r); }
eRNX_READSTATUS CFuzzNavOutput::OnLeapSeconds(const RNX_LEAPSECONDS& r) { FUZZ_CALL("nav.OnLeapSeconds", r); }
eRNX_READSTATUS CFuzzNavOutput::OnLeapSecondsCurrent(const int32_t& r) { FUZZ_CALL("nav.OnLeapSecondsCurrent", r); }
// Defines a complete callback for one constellation. All of them raise the same uNavRecords, so
// that counter gives the total and not a split by system.
#define FUZZ_NAV_RECORD(FN, TYPE, NAME)                     \
    eRNX_READSTATUS CFuzzNavOutput::FN(const TYPE& r)       \
    {                                                       \
        if (oLog.iNested == 0)                              \
            ++oLog.uNavRecords;                             \
        FUZZ_CALL(NAME, r);                                 \
    }
// The GPS and QZSS callbacks take the same record type and so the same digest overload; besides
// the record's own fields, the name keeps their entries apart.
FUZZ_NAV_RECORD(OnGpsRecord, RNX_GPSEPHEMERIS, "nav.OnGpsRecord")
FUZZ_NAV_RECORD(OnGlonassRecord, RNX_GLOEPHEMERIS, "nav.OnGlonassRecord")
FUZZ_NAV_RECORD(OnGalileoRecord, RNX_GALEPHEMERIS, "nav.OnGalileoRecord")
FUZZ_NAV_RECORD(OnBeidouRecord, RNX_BDSEPHEMERIS, "nav.OnBeidouRecord")
FUZZ_NAV_RECORD(OnQzssRecord, RNX_GPSEPHEMERIS, "nav.OnQzssRecord")
FUZZ_NAV_RECORD(OnIrnssRecord, RNX_IRNEPHEMERIS, "nav.OnIrnssRecord")
eRNX_READSTATUS CFuzzNavOutput::OnNavFile(const RNX_NAVFILE& r) { FUZZ_CALL("nav.OnNavFile", r); }

// ---- meteorological ----
eRNX_READSTATUS CFuzzMetOutput::OnSource(const std::string& r) { FUZZ_CALL("met.OnSource", r); }
eRNX_READSTATUS CFuzzMetOutput::Reserved1() { return ReservedCalled("met.Reserved1"); }
eRNX_READSTATUS CFuzzMetOutput::OnState(const uint32_t& r) { FUZZ_CALL("met.OnState", r); }
eRNX_READSTATUS CFuzzMetOutput::OnVersionType(const RNX_RINEXVERSIONTYPE& r) { FUZZ_CALL("met.OnVersionType", r); }
eRNX_READSTATUS CFuzzMetOutput::OnProgram(const RNX_PGMRUNBYDATE& r) { FUZZ_CALL("met.OnProgram", r); }
eRNX_READSTATUS CFuzzMetOutput::OnComment(const std::string& r) { FUZZ_CALL("met.OnComment", r); }
eRNX_READSTATUS CFuzzMetOutput::OnMarkerName(const std::string& r) { FUZZ_CALL("met.OnMarkerName", r); }
eRNX_READSTATUS CFuzzMetOutput::OnMarkerNumber(const std::string& r) { FUZZ_CALL("met.OnMarkerNumber", r); }
eRNX_READSTATUS CFuzzMetOutput::OnObsTypes(const std::vector<uint32_t>& r) { FUZZ_CALL("met.OnObsTypes", r); }
eRNX_READSTATUS CFuzzMetOutput::OnSensor(const RNX_SENSOR& r) { FUZZ_CALL("met.OnSensor", r); }
eRNX_READSTATUS CFuzzMetOutput::OnSensorPosition(const RNX_SENSORPOS& r) { FUZZ_CALL("met.OnSensorPosition", r); }
eRNX_READSTATUS CFuzzMetOutput::OnRecord(const RNX_METAUXDATA& r)
{
    // Like the other record counters, this leaves out replayed records, so it reflects the run
    // itself.
    if (oLog.iNested == 0)
        ++oLog.uMetRecords;
    FUZZ_CALL("met.OnRecord", r);
}
eRNX_READSTATUS CFuzzMetOutput::Reserved12() { return ReservedCalled("met.Reserved12"); }
eRNX_READSTATUS CFuzzMetOutput::OnHeader(const RNX_METAUXHEADER& r) { FUZZ_CALL("met.OnHeader", r); }

// ---- auxiliary ----
eRNX_READSTATUS CFuzzAuxOutput::Reserved0() { return ReservedCalled("aux.Reserved0"); }
eRNX_READSTATUS CFuzzAuxOutput::OnSource(const std::string& r) { FUZZ_CALL("aux.OnSource", r); }
eRNX_READSTATUS CFuzzAuxOutput::Reserved2() { return ReservedCalled("aux.Reserved2"); }
eRNX_READSTATUS CFuzzAuxOutput::OnState(const uint32_t& r) { FUZZ_CALL("aux.OnState", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnVersionType(const RNX_RINEXVERSIONTYPE& r) { FUZZ_CALL("aux.OnVersionType", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnProgram(const RNX_PGMRUNBYDATE& r) { FUZZ_CALL("aux.OnProgram", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnComment(const std::string& r) { FUZZ_CALL("aux.OnComment", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnMarkerName(const std::string& r) { FUZZ_CALL("aux.OnMarkerName", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnMarkerNumber(const std::string& r) { FUZZ_CALL("aux.OnMarkerNumber", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnObsTypes(const std::vector<uint32_t>& r) { FUZZ_CALL("aux.OnObsTypes", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnSensor(const RNX_SENSOR& r) { FUZZ_CALL("aux.OnSensor", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnSensorPosition(const RNX_SENSORPOS& r) { FUZZ_CALL("aux.OnSensorPosition", r); }
eRNX_READSTATUS CFuzzAuxOutput::OnRecord(const RNX_METAUXDATA& r)
{
    // Records of this output have the same type as the meteorological ones but a counter of their
    // own, so the two kinds can be told apart in the totals.
    if (oLog.iNested == 0)
        ++oLog.uAuxRecords;
    FUZZ_CALL("aux.OnRecord", r);
}
eRNX_READSTATUS CFuzzAuxOutput::Reserved13() { return ReservedCalled("aux.Reserved13"); }
eRNX_READSTATUS CFuzzAuxOutput::OnHeader(const RNX_METAUXHEADER& r) { FUZZ_CALL("aux.OnHeader", r); }

// ---- SBAS ----
eRNX_READSTATUS CFuzzSbasOutput::OnSource(const std::string& r) { FUZZ_CALL("sbas.OnSource", r); }
eRNX_READSTATUS CFuzzSbasOutput::Reserved1() { return ReservedCalled("sbas.Reserved1"); }
eRNX_READSTATUS CFuzzSbasOutput::OnState(const uint32_t& r) { FUZZ_CALL("sbas.OnState", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnVersionType(const RNX_RINEXVERSIONTYPE& r) { FUZZ_CALL("sbas.OnVersionType", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnProgram(const RNX_PGMRUNBYDATE& r) { FUZZ_CALL("sbas.OnProgram", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnComment(const std::string& r) { FUZZ_CALL("sbas.OnComment", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnRecIndexTypeVers(const RNX_RECINDEXTYPEVERS& r) { FUZZ_CALL("sbas.OnRecIndexTypeVers", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnRecord(const RNX_SBASRECORD& r)
{
    if (oLog.iNested == 0)
        ++oLog.uSbasRecords;
    FUZZ_CALL("sbas.OnRecord", r);
}
// Takes the same type as OnHeader. The two names differ, so equal headers passed to both still
// make two distinct entries.
eRNX_READSTATUS CFuzzSbasOutput::OnFirstRecordHeader(const RNX_SBASHEADER& r) { FUZZ_CALL("sbas.OnFirstRecordHeader", r); }
eRNX_READSTATUS CFuzzSbasOutput::OnHeader(const RNX_SBASHEADER& r) { FUZZ_CALL("sbas.OnHeader", r); }

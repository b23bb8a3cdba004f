// Hostile input for the observation reader and writer: every call returns, nothing crashes, reads
// out of bounds or loops. Meant to run under AddressSanitizer and UndefinedBehaviorSanitizer.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "IRnxReader.h"
#include "IRnxReaderOutputObs.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "RnxInterfaces.h"
#include "RnxPlatform.h"
#include "record_builders.h"
#include "robustness_support.h"
#include "test_files.h"

namespace {

// Counts every call and walks every record it is given, so that a dangling or half-built record
// shows under the sanitizers. May pause every n-th call.
class CCountingOutput : public IRnxReaderOutputObs {
public:
    // uCalls numbers the callbacks from 1. uEpochs and uEvents are kept apart from it because
    // their sum is what ReadThroughAllModes returns as proof that data was read.
    uint64_t uCalls = 0, uEpochs = 0, uEvents = 0;
    // A sink for the Touch overloads. Nothing compares its value, so it may become NaN or
    // infinite; what matters is that each addition has to load the field from memory.
    double dTouched = 0.0;
    // Zero means that the output never pauses.
    uint32_t uPauseEvery = 0;
    // Copies of the headers given to OnHeader, kept after the callback ends so that they can be
    // handed to ReadStation later.
    std::vector<RNX_OBSHEADER> vHeaders;
    std::function<void(uint64_t)> fnHook;   // runs inside every call: nested calls on the reader

    // Each reader callback ends here, so counting, the nested calls and the pause decision follow
    // one order. The counter goes up first, which lets the hook see the number of the current
    // call. With uPauseEvery at 7, calls 7, 14 and 21 return eRNX_READ_PAUSE and the others
    // continue.
    eRNX_READSTATUS Count()
    {
        ++uCalls;
        // Calling an empty std::function throws std::bad_function_call, and most modes install no
        // hook.
        if (fnHook)
            fnHook(uCalls);
        // The test for zero comes first and short-circuits, since a modulo by zero would be
        // undefined.
        return uPauseEvery != 0 && uCalls % uPauseEvery == 0 ? eRNX_READ_PAUSE : eRNX_READ_CONTINUE;
    }
    // Reads the length and the last character, so both the string object and its buffer are
    // visited. The empty case is split off because back() on an empty string is undefined.
    void Touch(const std::string& rs) { dTouched += double(rs.size()) + (rs.empty() ? 0 : rs.back()); }
    // Multiplying by 0.0 still loads the seconds but keeps any finite value out of the sum.
    void Touch(const RNX_DATETIME& ro) { dTouched += ro.uYear + ro.uMonth + ro.uDay + ro.dSeconds * 0.0; }
    void Touch(const RNX_OBSCODE& ro) { dTouched += ro.uType + ro.uBand + ro.uAttribute; }
    // Walks the strings and nested vectors of a header, so that a member whose storage is already
    // gone is reported at this read and not at some later one.
    void Touch(const RNX_OBSHEADER& ro)
    {
        // The list holds pointers because a list of std::string would copy all eight texts first,
        // and the loop would then walk the copies.
        for (const std::string* p : {&ro.sMarkerName, &ro.sMarkerNumber, &ro.sSourceName, &ro.sObserver,
                                     &ro.sAgency, &ro.sReceiverNumber, &ro.sReceiverType, &ro.sAntennaType})
            Touch(*p);
        for (const std::string& rs : ro.vComments)
            Touch(rs);
        for (const RNX_SYSOBSTYPES& roTypes : ro.vObsTypes)
            for (const RNX_OBSCODE& roCode : roTypes.vCodes)
                Touch(roCode);
        // The count is only loaded and multiplied away; the code's type is added to reach into the
        // nested record as well.
        for (const RNX_PRNOBSCOUNT& roCount : ro.vObsCounts)
            for (const RNX_OBSCOUNT& roOne : roCount.vCounts)
                dTouched += roOne.iCount * 0.0 + roOne.oCode.uType;
        Touch(ro.oFirstEpoch);
        Touch(ro.oLastEpoch);
    }

    eRNX_READSTATUS OnSource(const std::string& rs) override { Touch(rs); return Count(); }
    // The reader has no reason to call this slot. The failure is non-fatal, so the run goes on and
    // the rest of the case is still exercised.
    eRNX_READSTATUS Reserved1() override { ADD_FAILURE() << "reserved slot called"; return Count(); }
    eRNX_READSTATUS OnState(const uint32_t&) override { return Count(); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return Count(); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& ro) override
    {
        Touch(ro.sProgram);
        Touch(ro.sRunBy);
        return Count();
    }
    eRNX_READSTATUS OnComment(const std::string& rs) override { Touch(rs); return Count(); }
    eRNX_READSTATUS OnMarkerName(const std::string& rs) override { Touch(rs); return Count(); }
    eRNX_READSTATUS OnMarkerNumber(const std::string& rs) override { Touch(rs); return Count(); }
    eRNX_READSTATUS OnMarkerType(const uint32_t&) override { return Count(); }
    eRNX_READSTATUS OnObserverAgency(const std::string& a, const std::string& b) override
    {
        Touch(a);
        Touch(b);
        return Count();
    }
    eRNX_READSTATUS OnReceiver(const std::string& a, const std::string& b, const std::string& c) override
    {
        Touch(a);
        Touch(b);
        Touch(c);
        return Count();
    }
    eRNX_READSTATUS OnAntenna(const std::string& a, const std::string& b) override
    {
        Touch(a);
        Touch(b);
        return Count();
    }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION&) override { return Count(); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA&) override { return Count(); }
    // Only the code is walked here, as Touch has an overload for it and the offset is plain
    // numbers.
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER& ro) override { Touch(ro.oCode); return Count(); }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return Count(); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double&) override { return Count(); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return Count(); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return Count(); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES& ro) override
    {
        for (const RNX_OBSCODE& roCode : ro.vCodes)
            Touch(roCode);
        return Count();
    }
    eRNX_READSTATUS OnInterval(const double&) override { return Count(); }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME& ro) override { Touch(ro); return Count(); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME& ro) override { Touch(ro); return Count(); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t) override { return Count(); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED& ro) override { Touch(ro.sProgram); return Count(); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED& ro) override { Touch(ro.sSource); return Count(); }
    // The satellite list is read element by element, which covers a count in the header that is
    // larger than the satellites actually listed, as in the case phase-shift-sat-count-99.
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT& ro, const double&) override
    {
        dTouched += double(ro.vSatellites.size());
        for (uint8_t u : ro.vSatellites)
            dTouched += u;
        return Count();
    }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& rv) override
    {
        for (const RNX_GLOSLOTFRQ& ro : rv)
            dTouched += ro.uSlot + ro.iFrequencyNumber;
        return Count();
    }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS&) override { return Count(); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS&) override { return Count(); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return Count(); }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return Count(); }
    // Takes only the size of the list; the single counts are walked when the complete header
    // passes through Touch.
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT& ro) override
    {
        dTouched += double(ro.vCounts.size());
        return Count();
    }
    // The epoch is counted before Count() runs, so uEpochs already includes it when the hook is
    // called or a pause is returned.
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& ro) override
    {
        ++uEpochs;
        Touch(ro.oEpoch);
        for (const RNX_SATOBS& roSat : ro.vSatellites)
            for (const RNX_OBSVALUE& roValue : roSat.vValues) {
                Touch(roValue.oCode);
                // isfinite reads the value and turns it into 0 or 1, so NaN or infinite
                // observations do not swallow the rest of the sum.
                dTouched += roValue.uLLI + roValue.uSSI + (std::isfinite(roValue.dValue) ? 0.0 : 1.0);
            }
        return Count();
    }
    // Cycle slip records carry their own satellite list, so each phase code is visited. An event
    // without satellites just adds to the counters.
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT& ro) override
    {
        ++uEvents;
        Touch(ro.oEpoch);
        for (const RNX_CYCLESLIP& roSlip : ro.vSatellites)
            for (const auto& roPhase : roSlip.vPhases)
                Touch(roPhase.first);
        return Count();
    }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER& ro) override { Touch(ro); return Count(); }
    // The header is stored before Count(), so a hook run by this very call already finds it at the
    // back of vHeaders.
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& ro) override
    {
        Touch(ro);
        vHeaders.push_back(ro);
        return Count();
    }
};

// ---------------------------------------------------------------------------------------------
// Running one text through the reader with every option set.
// ---------------------------------------------------------------------------------------------
// A host manager that knows no frequency: zero, NaN and failure codes.
class CHostileFreqManager : public IRnxReaderFreqManager {
public:
    // Value and return code vary independently with the system number, so the reader and writer
    // meet useless values under a success code too. System 1 gives NaN with eRNX_S_OK, 2 gives 0.0
    // with eRNX_S_OK, 3 gives NaN with eRNX_E_NONIMPL and 6 gives 0.0 with eRNX_E_NONIMPL.
    eRNX_ERROR GetFrequency(const RNX_OBSKEY& roSignal, const int8_t&, double& rdFrequency, const uint32_t&) override
    {
        rdFrequency = roSignal.iSystem % 2 == 0 ? 0.0 : std::numeric_limits<double>::quiet_NaN();
        return roSignal.iSystem % 3 == 0 ? eRNX_E_NONIMPL : eRNX_S_OK;
    }
    // Follows the same pattern as GetFrequency, with negative infinity in place of NaN. A zero
    // wavelength matters because dividing by it gives infinity or NaN.
    eRNX_ERROR GetWavelength(const RNX_OBSKEY& roSignal, const int8_t&, double& rdWavelength, const uint32_t&) override
    {
        rdWavelength = roSignal.iSystem % 2 == 0 ? 0.0 : -std::numeric_limits<double>::infinity();
        return roSignal.iSystem % 3 == 0 ? eRNX_E_NONIMPL : eRNX_S_OK;
    }
};

// One row of kModes. The rows are filled by position, so a new field belongs at the end, or every
// row has to be changed with it.
struct ReadMode {
    const char* pName;
    // Handed to SetOptions as it stands. The eRNX_RO_DOM bit also makes ReadThroughAllModes read
    // the stations back through ReadStation.
    uint32_t uOptions;
    uint32_t uOptions2;
    uint32_t uPauseEvery;   // non-zero: the output pauses, Convert resumes
    bool bWindow;           // a time window inside the seeds' span
    bool bHostileFreq;      // the host's frequency manager knows nothing
    bool bReentrant;        // the output calls Convert, ReadStation and GetState from inside
};

// The plain mode has to stay first: ReadThroughAllModes returns the record count of row 0, and
// MutateAndRead relies on that count being above zero for the unchanged seeds.
const ReadMode kModes[] = {
    {"plain", 0, 0, 0, false, false, false},
    {"phase-shifts", eRNX_RO_APPLY_PHASE_SHIFTS, 0, 0, false, false, false},
    {"dom", eRNX_RO_DOM, 0, 0, false, false, false},
    {"dom-scan", eRNX_RO_DOM, eRNX_RO2_SCAN_ONLY, 0, false, false, false},
    {"clock-offset", eRNX_RO_APPLY_CLOCK_OFFSET, 0, 0, false, false, false},
    {"keep-zero", eRNX_RO_KEEP_ZERO_VALUES | eRNX_RO_APPLY_PHASE_SHIFTS, eRNX_RO2_SKIP_COMMENTS, 0, false, false, false},
    {"paused", eRNX_RO_APPLY_PHASE_SHIFTS, 0, 7, false, false, false},
    {"window-freq", eRNX_RO_APPLY_PHASE_SHIFTS | eRNX_RO_APPLY_CLOCK_OFFSET, 0, 0, true, true, false},
    {"reentrant-dom", eRNX_RO_DOM, 0, 0, false, false, true},
};

// Every Convert and ReadStation returns within its line budget. Failures name the case. Gives the
// epochs and events of the first mode, so that a caller can see the harness really reads.
uint64_t ReadThroughAllModes(const std::string& rsText, const std::string& rsCase, CWatchdog& roDog)
{
    // Filled by the first mode only. It stays zero for a text that yields no records, which is a
    // normal result for damaged input.
    uint64_t uRecords = 0;
    {
        // Identification runs in its own block with its own source, so nothing it does to that
        // source can carry over into the modes below.
        roDog.Beat(rsCase + " [identify]");
        CBudgetSource oSource(rsText);
        RNX_RINEXVERSIONTYPE2 oType;
        IdentifyDataSource(&oSource, oType);
        EXPECT_FALSE(oSource.bRunaway) << rsCase << ": identification ran away";
        EXPECT_FALSE(oSource.bOpen) << rsCase << ": identification left the source open";
    }
    // Each mode builds a new source, listener, output and reader, so a failure in one mode cannot
    // be caused by state that another left behind.
    for (const ReadMode& roMode : kModes) {
        // The mode name is appended to the case name, so a failure or a watchdog report tells both
        // which text and which options were in use.
        const std::string sCase = rsCase + " [" + roMode.pName + "]";
        roDog.Beat(sCase);
        CBudgetSource oSource(rsText);
        CCountingListener oListener;
        CCountingOutput oOutput;
        oOutput.uPauseEvery = roMode.uPauseEvery;
        // Declared ahead of the reader, like the source, listener and output. All of them are
        // locals that live until after ReleaseRnxReader, so the addresses given to the reader stay
        // valid for its whole life.
        CHostileFreqManager oFreq;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        // This function returns a value, so the ASSERT macros of GoogleTest, which need a void
        // function, cannot be used. The failure is recorded by hand and the function leaves before
        // the null pointer is used.
        if (pReader == nullptr) {
            ADD_FAILURE() << "no reader";
            return 0;
        }
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetOptions(roMode.uOptions);
        pReader->SetOptions2(roMode.uOptions2);
        if (roMode.bHostileFreq)
            pReader->SetFreqManager(&oFreq);
        // The window opens at second 30 and closes at minute 3 of 1 January 2024. Only these
        // fields are set; the remaining ones keep the defaults of RNX_DATETIME.
        if (roMode.bWindow) {
            RNX_DATETIME oFirst, oLast;
            oFirst.uTimeSystem = oLast.uTimeSystem = eRNX_TIME_GPS;
            oFirst.uYear = oLast.uYear = 2024;
            oFirst.uMonth = oLast.uMonth = oFirst.uDay = oLast.uDay = 1;
            oFirst.dSeconds = 30.0;
            oLast.uMinute = 3;
            pReader->SetEpochRange(oFirst, oLast);
        }
        if (roMode.bReentrant) {
            // The hook captures by reference and runs inside callbacks, while Convert is still on
            // the stack. Callbacks 5, 10, 15 and so on try a second Convert, which must be turned
            // down with eRNX_W_ALREADY_CONVERTING.
            oOutput.fnHook = [&](uint64_t uCall) {
                if (uCall % 5 == 0) {
                    EXPECT_EQ(pReader->Convert(), eRNX_W_ALREADY_CONVERTING) << sCase;
                }
                // The result does not matter here; the call only has to return while a conversion
                // is running.
                pReader->GetState();
                // ReadStation is tried on callbacks 11, 22 and so on. Before the first header has
                // arrived there is nothing to pass, and back() on an empty vector would be
                // undefined.
                if (uCall % 11 == 0 && !oOutput.vHeaders.empty())
                    pReader->ReadStation(oOutput.vHeaders.back());
            };
        }
        pReader->SetInputSources({&oSource});
        // Rearm comes before every call that reads, so the line budget applies to that one call
        // and not to the sum of all of them.
        oSource.Rearm();
        // The return code is ignored on purpose of the test: damaged text may be refused with an
        // error. What counts is that the call returns within the budget.
        pReader->Convert();
        EXPECT_FALSE(oSource.bRunaway) << sCase << ": more than " << oSource.uBudget << " line reads";
        // Resuming after every pause ends; each call has its own budget.
        for (int iResume = 0; roMode.uPauseEvery != 0 && pReader->GetState() == eRNX_STATE_PAUSED; ++iResume) {
            // The per-call budget cannot catch a reader that pauses for ever without making
            // progress, so the number of resumes is limited too. The limit is far above what these
            // short texts need.
            if (iResume > 100000) {
                ADD_FAILURE() << sCase << ": the paused run never ends";
                break;
            }
            oSource.Rearm();
            pReader->Convert();
            // Leaves the loop on the first runaway, since further resumes would only repeat the
            // same failure.
            if (oSource.bRunaway) {
                ADD_FAILURE() << sCase << ": runaway after resume " << iResume;
                break;
            }
        }
        // The hook expects the answer that belongs to a running Convert. It is removed here so
        // that callbacks set off by ReadStation below are not judged by that rule.
        oOutput.fnHook = nullptr;
        if (roMode.uOptions & eRNX_RO_DOM) {
            // Works on a copy, because ReadStation may deliver a header again and OnHeader would
            // then append to oOutput.vHeaders during the loop.
            const std::vector<RNX_OBSHEADER> vHeaders = oOutput.vHeaders;
            for (size_t u = 0; u < vHeaders.size(); ++u) {
                // Each station gets a fresh budget, just like each Convert.
                oSource.Rearm();
                pReader->ReadStation(vHeaders[u]);
                EXPECT_FALSE(oSource.bRunaway) << sCase << ": ReadStation " << u << " ran away";
            }
        }
        // Takes the pointer by reference and is expected to set it to null, which the next line
        // checks.
        ReleaseRnxReader(pReader);
        EXPECT_EQ(pReader, nullptr);
        // Compares addresses to recognise the first row. This works because roMode is a reference
        // into kModes; with a copy the test would never be true and the function would always
        // return zero.
        if (&roMode == &kModes[0])
            uRecords = oOutput.uEpochs + oOutput.uEvents;
    }
    return uRecords;
}

// ---------------------------------------------------------------------------------------------
// Seeds and mutations.
// ---------------------------------------------------------------------------------------------
bool Exists(const std::string& rsPath)
{
    // stat succeeds for folders as well as files, so the same helper serves for single test files
    // and for the real data folder.
    struct stat oStat;
    return stat(rsPath.c_str(), &oStat) == 0;
}

// The name ends up in case names and, in the file source test, in file names; the text is the
// unchanged content that every mutant starts from.
struct Seed {
    std::string sName;
    std::string sText;
};

// Small real files are cut after a few hundred lines: the mutants hit the header and the first
// epochs, and the whole sweep stays short under the sanitizers.
std::string FirstLines(const std::string& rsText, size_t uMax)
{
    // uAt is the position just after the last line break found, or npos once the text has run out.
    // For "a\nb\nc" and two lines it moves to 2 and then 4, which gives "a\nb\n". Asking for three
    // lines finds no third break and returns the whole text.
    size_t uAt = 0;
    for (size_t u = 0; u < uMax && uAt != std::string::npos; ++u) {
        uAt = rsText.find('\n', uAt);
        if (uAt != std::string::npos)
            ++uAt;
    }
    return uAt == std::string::npos ? rsText : rsText.substr(0, uAt);
}

// A file that is not there is skipped without a message, so callers assert that the list is not
// empty.
std::vector<Seed> HandMadeSeeds()
{
    std::vector<Seed> v;
    for (const char* pName : {"obs-events.rnx", "obs-stations.rnx", "obs-scale.rnx", "obs-clock.rnx",
                              "obs-header.rnx", "obs-header-lists.rnx", "obs-mixed-every-system.rnx"}) {
        const std::string sPath = RnxJoinPath(KVORINEX_TEST_DATA_DIR, pName);
        if (Exists(sPath))
            v.push_back({pName, ReadFile(sPath)});
    }
    return v;
}

// Loads the first 250 lines of each real file. As with the hand-made seeds, missing files are left
// out and the caller checks for an empty list.
std::vector<Seed> RealSeeds()
{
    std::vector<Seed> v;
    for (const char* pName : {"obs-300-mixed-sptu0150.rnx", "obs-301-mixed-demo3-glab.rnx",
                              "obs-302-gps-NOA10630.rnx", "obs-302-mixed-flrs0010.rnx", "obs-302-mixed-nrmg0150.rnx",
                              "obs-302-mixed-VLNS0010.rnx", "obs-303-mixed-UCAL00CAN.rnx",
                              "obs-303-mixed-solo0150.rnx", "obs-304-mixed-ACOR00ESP.rnx",
                              "obs-304-mixed-z_tracking.rnx", "neg-obs-211-mixed-barq071q.rnx"}) {
        const std::string sPath = RnxJoinPath(KVORINEX_REAL_DATA_DIR, pName);
        if (Exists(sPath))
            v.push_back({pName, FirstLines(ReadFile(sPath), 250)});
    }
    return v;
}

void MutateAndRead(const std::vector<Seed>& rvSeeds, size_t uPerSeed, uint32_t uSeed)
{
    // One watchdog covers the whole sweep. ReadThroughAllModes beats it before every mode, so the
    // time allowed applies to a single step and not to the sum of them.
    CWatchdog oDog(120);
    // The value is read as a decimal number and mixed into the test's own seed by exclusive or.
    // Text that is not a number reads as 0 and leaves the default sweep unchanged.
    const char* pSeed = std::getenv("ROB_SEED");   // another deterministic sweep
    CMutator oMutator(pSeed != nullptr ? uSeed ^ uint32_t(std::strtoul(pSeed, nullptr, 10)) : uSeed);
    const bool bVerbose = std::getenv("ROB_VERBOSE") != nullptr;
    // Scale() stretches only the number of mutants per seed; the unchanged seeds are read once in
    // any case.
    uPerSeed *= Scale();
    // The unchanged seeds give records: the harness reads what it is given.
    uint64_t uRecords = 0;
    for (const Seed& roSeed : rvSeeds)
        uRecords += ReadThroughAllModes(roSeed.sText, roSeed.sName, oDog);
    // The check is on the sum over all seeds, so one seed without records goes unnoticed as long
    // as another one has some.
    EXPECT_GT(uRecords, 0u);
    for (const Seed& roSeed : rvSeeds) {
        for (size_t u = 0; u < uPerSeed; ++u) {
            // Every mutant starts from the unchanged seed, so damage does not pile up from one to
            // the next.
            std::string sText = roSeed.sText;
            // Every kind once per seed in turn, then random pairs and triples.
            std::string sKinds;
            // While u is below kKinds, exactly one mutation is made, namely kind u. Later mutants
            // combine two or three random kinds. When uPerSeed is smaller than kKinds, the kinds
            // from uPerSeed upwards are not tried on their own.
            const size_t uRounds = u < kKinds ? 1 : 2 + oMutator.Below(2);
            for (size_t r = 0; r < uRounds; ++r) {
                const size_t uKind = u < kKinds ? u : oMutator.Below(kKinds);
                oMutator.Apply(sText, uKind);
                // Joins the names in the order they were applied, with a plus sign between them
                // but none in front of the first.
                sKinds += std::string(r ? "+" : "") + kKindNames[uKind];
            }
            const std::string sCase = roSeed.sName + "#" + std::to_string(u) + " " + sKinds;
            // The filter comes after the mutations, so the mutator has moved on just as far as in
            // a full run. A case picked out by name therefore gets the same text as in the full
            // sweep.
            if (!Selected(sCase))
                continue;
            // Printed before the text is read, so after a crash the last line on stderr names the
            // case that caused it.
            if (bVerbose)
                std::fprintf(stderr, "%s\n", sCase.c_str());
            ReadThroughAllModes(sText, sCase, oDog);
        }
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Reader
// ---------------------------------------------------------------------------------------------

// Short texts aimed at one rule each.
TEST(RobustnessReader, DirectedCases)
{
    // A minimal valid header that declares two GPS codes, C1C and L1C. Its first line is 80
    // columns and a line feed, so substr(0, 81) in the case line-10000-in-header cuts exactly
    // after the version line.
    const std::string sHead =
        "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
        "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
        "                                                            END OF HEADER\n";
    // Flag 0 and a count of one satellite, which fits the single line of sSat. Together with sHead
    // they form a valid text, and most cases spoil one part of it.
    const std::string sEpoch = "> 2024 01 01 00 00  0.0000000  0  1\n";
    // A satellite line has three columns of identifier and then cells of 16: a value of 14 columns
    // and two for indicators. The two values here fill the cells of C1C and L1C.
    const std::string sSat = "G01  21000000.000   110000000.500\n";
    // The array type is unnamed and takes its length from the list, so a new case needs only a new
    // entry. The long line cases sit on both sides of a limit: "G01" and 4092 digits make 4095
    // characters, while 4093 digits make 4096.
    const struct {
        const char* pName;
        // Has to be a std::string, as some texts contain NUL bytes. Those entries pass the length
        // explicitly (37 and 18 bytes), because construction from a plain literal would stop at
        // the first NUL.
        std::string sText;
    } aCases[] = {
        {"empty", ""},
        {"only-blank-lines", "\n\n\r\n  \n"},
        {"version-only", "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE"},
        {"no-end-of-header", sHead.substr(0, sHead.size() - 81) + sEpoch + sSat},
        {"header-only", sHead},
        {"bare-epoch-marker", sHead + ">\n" + sSat},
        {"epoch-count-999-then-eof", sHead + "> 2024 01 01 00 00  0.0000000  0999\n" + sSat},
        {"event-count-999-then-eof", sHead + "> 2024 01 01 00 00  0.0000000  4999\nCOMMENTS\n"},
        {"cycle-slips-999", sHead + "> 2024 01 01 00 00  0.0000000  6999\n" + sSat},
        {"flag-letter", sHead + "> 2024 01 01 00 00  0.0000000  X  1\n" + sSat},
        {"flag-9", sHead + "> 2024 01 01 00 00  0.0000000  9  1\n" + sSat},
        {"negative-count", sHead + "> 2024 01 01 00 00  0.0000000  0 -5\n" + sSat},
        {"types-999-no-continuation",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "G  999 C1C L1C                                              SYS / # / OBS TYPES\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"types-all-letters",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "G   13 ZZZ L9Z C0C D1 S1? ??? C1C L1C C2C L2C C5Q L5Q X1C  SYS / # / OBS TYPES\n"
         "       Q9Q                                                  SYS / # / OBS TYPES\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"satellite-ids", sHead + "> 2024 01 01 00 00  0.0000000  0  6\n"
                                  "G00  1.0\nG99  1.0\nZ01  1.0\n   1.0\nS99 1.0\n" "\xff\xfe\xfd  1.0\n"},
        {"value-overflow", sHead + sEpoch + "G019999999999999999999999999999999999999999999999999999\n"},
        {"nul-bytes", sHead + std::string("> 2024 01\0 01 00 00  0.0000000  0  1\n", 37) +
                          std::string("G01\0 21000000.000\n", 18)},
        {"line-4095", sHead + sEpoch + "G01" + std::string(4092, '1') + "\n" + sEpoch + sSat},
        {"line-4096", sHead + sEpoch + "G01" + std::string(4093, '1') + "\n" + sEpoch + sSat},
        {"line-10000-in-header", sHead.substr(0, 81) + std::string(10000, 'x') + "\n" + sHead.substr(81) + sEpoch + sSat},
        {"cr-only", [&] {
             // Builds a valid text first and then swaps every line feed for a carriage return, so
             // the source sees no line feed at all.
             std::string s = sHead + sEpoch + sSat;
             for (char& c : s)
                 c = c == '\n' ? '\r' : c;
             return s;
         }()},
        {"header-after-data", sHead + sEpoch + sSat +
                                  "G  999 C1C L1C                                              SYS / # / OBS TYPES\n" +
                                  "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n" +
                                  sEpoch + sSat},
        {"second-file-in-one", sHead + sEpoch + sSat + sHead + sEpoch + sSat},
        {"date-out-of-range", sHead + "> 9999 99 99 99 99 99.9999999  0  1\n" + sSat + "> 0000 00 00 00 00  0.0000000  0  1\n" + sSat},
        {"seconds-nan-text", sHead + "> 2024 01 01 00 00        nan  0  1\n" + sSat + "> 2024 01 01 00 00        inf  0  1\n" + sSat},
        {"clock-offset-garbage", sHead + "> 2024 01 01 00 00  0.0000000  0  1      1e999999999999\n" + sSat},
        {"phase-shift-sat-count-99",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
         "G L1C  0.25000  99 G01 G02                                  SYS / PHASE SHIFT\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"glonass-slots-99",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "R    2 C1C L1C                                              SYS / # / OBS TYPES\n"
         " 99 R99 99 R00-99 R-1  7                                    GLONASS SLOT / FRQ #\n"
         "                                                            END OF HEADER\n"
         "> 2024 01 01 00 00  0.0000000  0  1\nR99  21000000.000   110000000.500\n"},
        {"scale-factor-garbage",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
         "G 9999 99 C1C L1C                                          SYS / SCALE FACTOR\n"
         "G    0                                                      SYS / SCALE FACTOR\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"prn-obs-garbage",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
         "   G99999999999999999999999999999999999999999999999999999999PRN / # OF OBS\n"
         "      99999999999999999999999999999999999999999999999999999PRN / # OF OBS\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"types-changed-in-event-record", sHead + sEpoch + sSat +
             "> 2024 01 01 00 01  0.0000000  4  4\n"
             "G   20 C1C L1C D1C S1C C2W L2W D2W S2W C5Q L5Q D5Q S5Q C1W  SYS / # / OBS TYPES\n"
             "       L1W S1W C7Q L7Q D7Q S7Q X1C                          SYS / # / OBS TYPES\n"
             "G  999 C1C                                                  SYS / # / OBS TYPES\n"
             "                                                            END OF HEADER\n" +
             "> 2024 01 01 00 01 30.0000000  0  1\nG01" + std::string(20 * 16, '1') + "\n" + sEpoch + sSat},
        {"version-line-in-new-site-record", sHead + sEpoch + sSat +
             "> 2024 01 01 00 01  0.0000000  3  3\n"
             "     2.11           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
             "STA9                                                        MARKER NAME\n"
             "X    2 C1C L1C                                              SYS / # / OBS TYPES\n" + sEpoch + sSat},
        {"epoch-lines-where-satellites-are-expected", sHead + "> 2024 01 01 00 00  0.0000000  0 99\n" + sEpoch + sSat +
             sEpoch + sSat},
        {"continuation-lines-first",
         "     3.04           OBSERVATION DATA    M                   RINEX VERSION / TYPE\n"
         "       L1W S1W                                              SYS / # / OBS TYPES\n"
         "         2     2     2     2     2     2                    PRN / # OF OBS\n"
         "     G01 G02                                                SYS / PHASE SHIFT\n"
         "    R01  1 R02 -4                                           GLONASS SLOT / FRQ #\n"
         "G    2 C1C L1C                                              SYS / # / OBS TYPES\n"
         "                                                            END OF HEADER\n" + sEpoch + sSat},
        {"255-cells", sHead + sEpoch + "G01" + std::string(255 * 16, '2') + "\n" + sEpoch + sSat},
        {"cycle-slip-values", sHead + "> 2024 01 01 00 00  0.0000000  6  3\n" + "G01" + std::string(100, '9') + "\n"
             "R99  1e308 nan inf\n" + "\x01\x02\x03\n" + sEpoch + sSat},
        {"stations-in-dom-with-broken-headers", sHead + sEpoch + sSat +
             "> 2024 01 01 00 01  0.0000000  3  2\n" + std::string(60, '\xff') + "MARKER NAME\n" +
             "G    2 C1C L1C                                              SYS / # / OBS TYPES\n" + sEpoch + sSat +
             ">                              4  1\n" + "     0     0     0     0     0     TIME OF FIRST OBS\n" +
             sEpoch + sSat},
    };
    CWatchdog oDog(120);
    // The record count is not looked at, since many of these texts rightly give no records. Only
    // termination, the budget and the sanitizers decide.
    for (const auto& roCase : aCases) {
        if (Selected(roCase.pName))
            ReadThroughAllModes(roCase.sText, roCase.pName, oDog);
    }
}

TEST(RobustnessReader, MutantsOfHandMadeFiles)
{
    const std::vector<Seed> vSeeds = HandMadeSeeds();
    ASSERT_FALSE(vSeeds.empty());
    // Gives 30 mutants per seed before Scale(). The last argument is the fixed start of the random
    // sequence, so each run repeats the same mutants unless ROB_SEED is set.
    MutateAndRead(vSeeds, 30, 20240101u);
}

TEST(RobustnessReader, MutantsOfRealFiles)
{
    // The real data is optional, so a missing folder skips the test. A folder that is there but
    // holds none of the expected files fails at the assertion below.
    if (!Exists(KVORINEX_REAL_DATA_DIR))
        GTEST_SKIP() << "no real data folder " << KVORINEX_REAL_DATA_DIR;
    const std::vector<Seed> vSeeds = RealSeeds();
    ASSERT_FALSE(vSeeds.empty());
    // Fewer mutants per seed than for the hand-made files, as there are more seeds here and each
    // may have up to 250 lines.
    MutateAndRead(vSeeds, 12, 20260101u);
}

// The file source of the library itself on hostile bytes (NUL, CR only, lines far beyond 4095).
TEST(RobustnessReader, MutantsThroughTheFileSource)
{
    const std::string sDir = RnxJoinPath(RnxJoinPath(KVORINEX_BINARY_DIR, "rob-out"), "reader-files");
    // Starts from an empty folder, so files from an earlier run cannot hide that a step failed to
    // write its own.
    std::filesystem::remove_all(sDir);
    std::filesystem::create_directories(sDir);
    const std::vector<Seed> vSeeds = HandMadeSeeds();
    // Uses a fixed seed and ignores ROB_SEED and Scale(), so the set of files is the same on every
    // run.
    CMutator oMutator(77u);
    CWatchdog oDog(120);
    std::vector<std::string> vPaths;
    for (const Seed& roSeed : vSeeds) {
        // The numbers are indices into kKindNames. If the mutation kinds are reordered, these four
        // have to be chosen again.
        for (size_t uKind : {size_t(0), size_t(4), size_t(5), size_t(10)}) {
            std::string sText = roSeed.sText;
            oMutator.Apply(sText, uKind);
            const std::string sPath = RnxJoinPath(sDir, roSeed.sName + "." + kKindNames[uKind]);
            // The temporary stream is closed at the end of the statement, so the bytes are on disk
            // before the reader opens the file. Binary mode keeps line ends as the mutator left
            // them, on Windows too.
            std::ofstream(sPath, std::ios::binary) << sText;
            vPaths.push_back(sPath);
        }
    }
    // A folder, an empty file and a missing file among them.
    std::filesystem::create_directories(RnxJoinPath(sDir, "a-folder"));
    // Opening for output and closing at once leaves a file of zero bytes.
    std::ofstream(RnxJoinPath(sDir, "empty"), std::ios::binary);
    // The unreadable entries, with an empty path among them, go into the middle of the list. The
    // reader therefore has good files before them and must carry on to the files after them.
    vPaths.insert(vPaths.begin() + long(vPaths.size() / 2),
                  {RnxJoinPath(sDir, "a-folder"), RnxJoinPath(sDir, "empty"), RnxJoinPath(sDir, "missing"), ""});
    // The first run uses no options, the second eRNX_RO_DOM. The cast gives both list elements the
    // same type, which the braced list needs.
    for (uint32_t uOptions : {0u, uint32_t(eRNX_RO_DOM)}) {
        oDog.Beat("file source, options " + std::to_string(uOptions));
        CCountingListener oListener;
        CCountingOutput oOutput;
        IRnxReader* pReader = nullptr;
        GetNewRnxReader(pReader);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
        pReader->SetOptions(uOptions);
        pReader->SetInputFiles(vPaths);
        pReader->Convert();
        // Paths that cannot be read must not stop the conversion half way: it has to reach the
        // finished state with the whole list behind it.
        EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
        // Loops over a temporary copy, because ReadStation may call OnHeader, which appends to
        // oOutput.vHeaders. The loop keeps the temporary alive until it ends.
        for (const RNX_OBSHEADER& roHeader : std::vector<RNX_OBSHEADER>(oOutput.vHeaders))
            pReader->ReadStation(roHeader);
        ReleaseRnxReader(pReader);
    }
}

// ---------------------------------------------------------------------------------------------
// Writer
// ---------------------------------------------------------------------------------------------
namespace {

// These two codes are the ones that DeclareGps announces and Epoch fills in, so a record matches
// its header unless a case spoils one of them.
const RNX_OBSCODE kC1C = MakeCode(eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C);
const RNX_OBSCODE kL1C = MakeCode(eRNX_OBSTYPE_L, eRNX_BAND_1, eRNX_ATTR_C);

// Builds an epoch with one GPS satellite, number 1. Values go to C1C and L1C in turn, so a list of
// three produces C1C twice and thereby a duplicate code within one satellite.
RNX_OBSEPOCH Epoch(const RNX_DATETIME& roTime, std::vector<double> vValues = {21000000.0, 110000000.5})
{
    RNX_OBSEPOCH o;
    o.oEpoch = roTime;
    o.uFlag = eRNX_EPOCHFLAG_OK;
    RNX_SATOBS oSat;
    oSat.uSystem = eRNX_SYS_GPS;
    oSat.uSatellite = 1;
    for (size_t u = 0; u < vValues.size(); ++u) {
        RNX_OBSVALUE oValue;
        oValue.oCode = u % 2 == 0 ? kC1C : kL1C;
        oValue.dValue = vValues[u];
        oSat.vValues.push_back(oValue);
    }
    o.vSatellites.push_back(oSat);
    return o;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
// Several entries sit on the edge of a 14-column field with three decimals. 9999999999.999 and
// -999999999.999 just fit, while 10000000000.000 and -1000000000.000 need 15 columns. The others
// bring in non-finite numbers, the smallest subnormal, negative zero and the ends of the double
// range.
const std::vector<double> kHostileValues = {kNaN, kInf, -kInf, 1e300, -1e300, 9999999999.999, 10000000000.0,
                                            -999999999.999, -1000000000.0, 5e-324, -0.0,
                                            std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};

// Repeats a pattern of 11 characters that holds CR LF, a lone LF, NUL, the byte 0xFF and a tab.
// Characters are taken by index and appended one at a time, so the NUL becomes part of the string
// and the result has exactly uLength characters.
std::string Hostile(size_t uLength)
{
    std::string s;
    for (size_t u = 0; u < uLength; ++u)
        s += "ab\r\ncd\n\0\xff\t "[u % 11];
    return s;
}

// The setters, all with values outside their tables or ranges.
void HostileHeader(IRnxWriterInputObs* p)
{
    // The setters' return codes are not looked at in this function: refusing a value and storing a
    // trimmed one are both acceptable. What reaches the output is checked afterwards in the
    // written files.
    RNX_RINEXVERSIONTYPE oVersion;
    oVersion.fVersion = 99.9f;
    oVersion.uFileType = 77;
    oVersion.uSatSystem = 99;
    p->SetRinexVersionType(oVersion);
    oVersion.fVersion = std::numeric_limits<float>::quiet_NaN();
    p->SetRinexVersionType(oVersion);
    RNX_PGMRUNBYDATE oPgm;
    oPgm.sProgram = Hostile(300);
    oPgm.sRunBy = Hostile(300);
    // Every date field is at the top of its unsigned range and the seconds are NaN, so a formatter
    // meets numbers wider than a normal date has.
    oPgm.oDate = MakeEpoch(99, 65535, 255, 255, 255, 255, kNaN);
    p->SetPgmRunByDate(oPgm);
    p->AddComment(Hostile(10000));
    p->AddComment("");
    // A comment of nothing but line breaks, which gives 10000 empty pieces if it is split at them.
    p->AddComment(std::string(10000, '\n'));
    p->SetMarkerName(Hostile(1000));
    p->SetMarkerNumber(Hostile(1000));
    p->SetMarkerType(9999, Hostile(500));
    p->SetMarkerType(0xFFFFFFFFu, "");
    p->SetObserverAgency(Hostile(500), Hostile(500));
    p->SetReceiver(Hostile(500), Hostile(500), Hostile(500));
    p->SetAntenna(Hostile(500), Hostile(500));
    // Puts the same extreme number through every setter that takes a double, together with kinds
    // and systems that no table has.
    for (double d : kHostileValues) {
        RNX_APPROXPOSITION oPos;
        oPos.uKind = 99;
        oPos.dC1 = oPos.dC2 = oPos.dC3 = d;
        p->SetApproxPosition(oPos);
        RNX_ANTENNADELTA oDelta;
        oDelta.uKind = 99;
        oDelta.dC1 = oDelta.dC2 = oDelta.dC3 = d;
        p->SetAntennaDelta(oDelta);
        RNX_ANTENNAXYZ oXyz;
        oXyz.uKind = 77;
        oXyz.dC1 = oXyz.dC2 = oXyz.dC3 = d;
        p->SetAntennaBoresight(oXyz);
        p->SetAntennaZeroDirXyz(oXyz);
        p->SetCenterOfMass(oXyz);
        p->SetAntennaZeroDirAzimuth(d);
        RNX_ANTPHASECENTER oCenter;
        oCenter.uSystem = 99;
        oCenter.oCode = MakeCode(50, 77, 99);
        oCenter.oOffset = oXyz;
        p->SetAntennaPhaseCenter(oCenter);
        p->SetInterval(d, d);
        // NaN and negative zero are not greater than zero, so they take the int32 minimum along
        // with the negative values.
        p->SetLeapSecondsValue(d > 0 ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
        RNX_GLOCODPHSBIS oBias;
        oBias.dC1C = oBias.dC1P = oBias.dC2C = oBias.dC2P = d;
        p->SetGlonassCodPhsBis(oBias);
        RNX_PHASESHIFT oShift;
        oShift.uSystem = eRNX_SYS_GPS;
        oShift.oCode = kL1C;
        // Puts the two ends of the 8-bit range around an ordinary satellite number.
        oShift.vSatellites = {0, 255, 1};
        p->SetPhaseShift(oShift, d);
    }
    // Mixes ordinary system numbers with zero, numbers beyond the tables and the uint32 maximum,
    // which would show up any use as an index or shift count without a range check.
    for (uint32_t uSystem : {0u, 1u, 2u, 7u, 8u, 99u, 0xFFFFFFFFu}) {
        RNX_SYSOBSTYPES oTypes;
        oTypes.uSystem = uSystem;
        // Two valid codes come first, then codes with exactly one bad part: type 50, band 77 and
        // attribute 99. The last one is zero throughout.
        oTypes.vCodes = {kC1C, kL1C, MakeCode(50, 2, 2), MakeCode(1, 77, 2), MakeCode(1, 2, 99), MakeCode(0, 0, 0)};
        p->SetSysObsTypes(oTypes);
        RNX_CORRAPPLIED oCorr;
        oCorr.uSystem = uSystem;
        oCorr.sProgram = Hostile(200);
        oCorr.sSource = Hostile(200);
        p->SetDcbsApplied(oCorr);
        p->SetPcvsApplied(oCorr);
        RNX_SCALEFACTOR oScale;
        oScale.uSystem = uSystem;
        oScale.vCodes = {MakeCode(50, 77, 99), kC1C};
        // RINEX knows the factors 1, 10, 100 and 1000, so 1000 is the one valid entry. Zero is the
        // one that would hurt in a division.
        for (uint16_t uFactor : {uint16_t(0), uint16_t(7), uint16_t(1000), uint16_t(65535)})
            p->SetScaleFactor(oScale, uFactor);
        RNX_PHASESHIFT oShift;
        oShift.uSystem = uSystem;
        oShift.oCode = MakeCode(50, 77, 99);
        // Satellite 7 is repeated 300 times, which tests duplicates and a list longer than an
        // 8-bit counter can hold.
        oShift.vSatellites.assign(300, 7);
        p->SetPhaseShift(oShift, kNaN);
    }
    // A system that is declared without a single code.
    RNX_SYSOBSTYPES oEmpty;
    oEmpty.uSystem = eRNX_SYS_BEIDOU;
    p->SetSysObsTypes(oEmpty);
    // GLONASS shifts need the slot's frequency: satellites 0 and 255 must not index past the table.
    RNX_PHASESHIFT oGlonass;
    // This shift lists no satellites; numbers 0 and 255 come later from HostileEpochs, which pairs
    // them with each system from 0 to 8. The call also comes before SetGlonassSlotFrq below has
    // supplied any slots.
    oGlonass.uSystem = eRNX_SYS_GLONASS;
    oGlonass.oCode = kL1C;
    p->SetPhaseShift(oGlonass, 0.25);
    RNX_SCALEFACTOR oScale;
    oScale.uSystem = eRNX_SYS_GPS;
    p->SetScaleFactor(oScale, 1000);
    RNX_SYSOBSTYPES oMany;
    oMany.uSystem = eRNX_SYS_GALILEO;
    // The same code 500 times, so the list is both far too long and full of duplicates.
    oMany.vCodes.assign(500, kC1C);
    p->SetSysObsTypes(oMany);
    p->SetSignalStrengthUnit(99, Hostile(100));
    p->SetSignalStrengthUnit(2, Hostile(100));
    p->SetRcvClockOffsApplied(true);
    // The 300 entries overflow the 8-bit slot, so 256 becomes slot 0 again and slots 0 to 43 occur
    // twice. The frequency numbers wrap as well: entry 4 gives 148, which is stored as -108.
    std::vector<RNX_GLOSLOTFRQ> vSlots(300);
    for (size_t u = 0; u < vSlots.size(); ++u) {
        vSlots[u].uSlot = uint8_t(u);
        vSlots[u].iFrequencyNumber = int8_t(u * 37);
    }
    p->SetGlonassSlotFrq(vSlots);
    RNX_LEAPSECONDS oLeap;
    oLeap.uTimeSystem = 99;
    oLeap.uLineTimeSystem = 99;
    // The two values lie at opposite ends of int32, so a plain difference between them would
    // overflow.
    oLeap.iCurrent = std::numeric_limits<int32_t>::max();
    oLeap.iFuture = std::numeric_limits<int32_t>::min();
    oLeap.uWeek = 65535;
    oLeap.uDay = 255;
    p->SetLeapSeconds(oLeap);
}

// Epochs of every hostile kind; returns after each call whatever its code.
void HostileEpochs(IRnxWriterInputObs* p)
{
    // An ordinary epoch comes first, so every pass has one well-formed record before the damaged
    // ones arrive.
    const RNX_DATETIME oStart = GpsEpoch(2024, 1, 1, 0, 0, 0.0);
    RNX_OBSEPOCH oEpoch = Epoch(oStart);
    p->WriteEpoch(oEpoch);
    for (double d : kHostileValues) {
        // All of these epochs carry the same time, 00:01, so they also test repeated times. Each
        // has d as C1C, L1C and C1C again, and as the clock offset.
        RNX_OBSEPOCH o = Epoch(GpsEpoch(2024, 1, 1, 0, 1, 0.0), {d, d, d});
        o.dRcvClockOffset = d;
        o.uBits = 0xFFFFFFFFu;
        p->WriteEpochCopy(o);
    }
    // Codes outside their tables, satellites 0 and 255, indicators 200.
    {
        RNX_OBSEPOCH o = Epoch(GpsEpoch(2024, 1, 1, 0, 2, 0.0));
        // Ten systems with three satellite numbers each give 30 satellites, on top of the one that
        // Epoch puts in. Every one has a valid code and three codes with one bad part.
        for (uint32_t uSystem : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 99u}) {
            for (uint8_t uSatellite : {uint8_t(0), uint8_t(119), uint8_t(255)}) {
                RNX_SATOBS oSat;
                oSat.uSystem = uSystem;
                oSat.uSatellite = uSatellite;
                for (const RNX_OBSCODE& roCode : {kC1C, MakeCode(50, 2, 2), MakeCode(1, 77, 2), MakeCode(1, 2, 99)}) {
                    RNX_OBSVALUE oValue;
                    oValue.oCode = roCode;
                    oValue.dValue = 123.456;
                    oValue.uLLI = 200;
                    oValue.uSSI = 200;
                    oSat.vValues.push_back(oValue);
                }
                o.vSatellites.push_back(oSat);
            }
        }
        p->WriteEpochCopy(o);
    }
    // Flags outside 1 and 2, through both record kinds.
    for (uint32_t uFlag : {0u, 3u, 4u, 5u, 6u, 7u, 8u, 99u, 0xFFFFFFFFu}) {
        RNX_OBSEPOCH o = Epoch(GpsEpoch(2024, 1, 1, 0, 3, 0.0));
        o.uFlag = uFlag;
        p->WriteEpochCopy(o);
        RNX_OBSEVENT oEvent;
        oEvent.oEpoch = GpsEpoch(2024, 1, 1, 0, 3, 0.0);
        oEvent.uFlag = uFlag;
        RNX_CYCLESLIP oSlip;
        oSlip.uSystem = 99;
        oSlip.uSatellite = 255;
        // Fifty phases in each of 200 equal slips make 10000 NaN values in one event.
        oSlip.vPhases.assign(50, {MakeCode(50, 77, 99), kNaN});
        oEvent.vSatellites.assign(200, oSlip);
        p->WriteEvent(oEvent);
    }
    // Invalid dates and epochs going backwards.
    const RNX_DATETIME aBad[] = {GpsEpoch(2024, 13, 1, 0, 0, 0.0),  GpsEpoch(2024, 2, 30, 0, 0, 0.0),
                                 GpsEpoch(2024, 1, 0, 0, 0, 0.0),   GpsEpoch(2024, 1, 1, 25, 0, 0.0),
                                 GpsEpoch(2024, 1, 1, 0, 61, 0.0),  GpsEpoch(2024, 1, 1, 0, 0, kNaN),
                                 GpsEpoch(2024, 1, 1, 0, 0, -1.0),  GpsEpoch(2024, 1, 1, 0, 0, 60.0),
                                 GpsEpoch(2024, 1, 1, 0, 0, 1e20),  GpsEpoch(2024, 1, 1, 0, 0, kInf),
                                 GpsEpoch(0, 0, 0, 0, 0, 0.0),      GpsEpoch(65535, 255, 255, 255, 255, 1e300),
                                 MakeEpoch(99, 2024, 1, 1, 0, 0, 0.0), GpsEpoch(1979, 12, 31, 23, 59, 59.0),
                                 GpsEpoch(2023, 12, 31, 23, 0, 0.0), GpsEpoch(2000, 1, 1, 0, 0, 0.0)};
    for (const RNX_DATETIME& ro : aBad) {
        RNX_OBSEPOCH o = Epoch(ro);
        p->WriteEpoch(o);
        RNX_OBSEVENT oEvent;
        oEvent.oEpoch = ro;
        oEvent.uFlag = eRNX_EPOCHFLAG_EXTERNAL_EVENT;
        p->WriteEvent(oEvent);
    }
    // 1000 satellites in one epoch; satellites without values; an epoch without satellites.
    {
        RNX_OBSEPOCH o = Epoch(GpsEpoch(2024, 1, 1, 0, 5, 0.0));
        // Copied before the list is cleared, as it serves as the pattern for the thousand
        // satellites.
        RNX_SATOBS oSat = o.vSatellites[0];
        o.vSatellites.clear();
        // A thousand is one more than the three columns of the satellite count can show. The
        // number wraps at 256 while the system changes with i % 7, so no pair of system and number
        // repeats within the thousand.
        for (int i = 0; i < 1000; ++i) {
            oSat.uSystem = 1 + uint32_t(i % 7);
            oSat.uSatellite = uint8_t(i);
            o.vSatellites.push_back(oSat);
        }
        p->WriteEpochCopy(o);
        RNX_OBSEPOCH oHollow = Epoch(GpsEpoch(2024, 1, 1, 0, 6, 0.0));
        oHollow.vSatellites[0].vValues.clear();
        // Grows the single satellite without values into five equal ones, so the same satellite
        // also appears more than once.
        oHollow.vSatellites.resize(5, oHollow.vSatellites[0]);
        p->WriteEpoch(oHollow);
        RNX_OBSEPOCH oNone = Epoch(GpsEpoch(2024, 1, 1, 0, 7, 0.0));
        oNone.vSatellites.clear();
        p->WriteEpoch(oNone);
    }
}

// One scripted use of the writer. RunWriterCase creates the input, runs fnRun on it and releases
// it, so fnRun must not release it or keep the pointer.
struct WriterCase {
    // Also serves as the folder name below the test's root, so it has to be unique and valid as a
    // path. HostileRecordsAndReadBack looks for "station-header" by this name.
    const char* pName;
    uint32_t uVersion;
    std::function<void(IRnxWriterInputObs*)> fnRun;
    bool bHostileText;   // host text and values in the header: see HostileTextNeverBreaksAHeaderLine
};

std::vector<std::string> WrittenFiles(const std::string& rsDir)
{
    std::vector<std::string> vPaths;
    // The iterator below throws on a missing folder, whereas a case that wrote nothing should
    // simply give an empty list.
    if (!std::filesystem::exists(rsDir))
        return vPaths;
    for (const auto& roEntry : std::filesystem::recursive_directory_iterator(rsDir))
        if (roEntry.is_regular_file())
            vPaths.push_back(roEntry.path().string());
    return vPaths;
}

void ReadBackEverything(const std::string& rsDir, CWatchdog& roDog)
{
    // Output made from hostile records is again input for the reader, and it has to pass all modes
    // within the same budgets. What was read is not compared with what was written.
    for (const std::string& rsPath : WrittenFiles(rsDir)) {
        const std::string sText = ReadFile(rsPath);
        ReadThroughAllModes(sText, "written " + rsPath, roDog);
    }
}

// What is wrong with the header of a written file: a line that does not end in CR LF, that is too
// short for its label or longer than 80 columns, or that holds a control character.
std::vector<std::string> HeaderFaults(const std::string& rsPath)
{
    // Goes line by line up to END OF HEADER and leaves the data records alone. If that line is
    // missing, the whole file is checked, and short data lines then show up as faults.
    std::vector<std::string> vFaults;
    size_t uLine = 0;
    for (const std::string& rsRaw : SplitLines(ReadFile(rsPath))) {
        ++uLine;
        // Lines are taken as split at the line feed only, so a correct line still has its carriage
        // return at the end.
        const bool bCrLf = !rsRaw.empty() && rsRaw.back() == '\r';
        const std::string sLine = bCrLf ? rsRaw.substr(0, rsRaw.size() - 1) : rsRaw;
        std::string sFault;
        // Only one fault is named per line, in this order. A label starts in column 61, so fewer
        // than 61 characters means that there is none. The character test casts to unsigned
        // because bytes from 0x80 up would be negative in a signed char and would count as control
        // characters.
        if (!bCrLf)
            sFault = "no CR LF";
        else if (sLine.size() < 61 || sLine.size() > 80)
            sFault = std::to_string(sLine.size()) + " columns";
        else
            for (char c : sLine)
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    sFault = "control character";
        // After five faults the sixth entry is only a mark, which keeps the failure message short
        // for a file that is broken throughout.
        if (!sFault.empty() && vFaults.size() == 5) {
            vFaults.push_back("...");   // enough to show what is wrong
            break;
        }
        if (!sFault.empty())
            vFaults.push_back(rsPath + ":" + std::to_string(uLine) + ": " + sFault);
        // The length is tested first because compare throws when the start position is beyond the
        // end. The rest of the line must be exactly the label, without trailing blanks.
        if (sLine.size() > 60 && sLine.compare(60, std::string::npos, "END OF HEADER") == 0)
            break;
    }
    return vFaults;
}

// The files hold a MARKER NAME line of that name.
bool MarkerNameWritten(const std::vector<std::string>& rvPaths, const std::string& rsName)
{
    // Builds the complete expected line: the name padded to 60 columns, the label and the carriage
    // return that stays on after splitting. "ROB3" is followed by 56 blanks. Comparing whole lines
    // keeps a comment that contains the name from matching.
    std::string sLine = rsName;
    sLine.resize(60, ' ');
    sLine += "MARKER NAME\r";
    for (const std::string& rsPath : rvPaths)
        for (const std::string& rsRaw : SplitLines(ReadFile(rsPath)))
            if (rsRaw == sLine)
                return true;
    return false;
}

// The ordinary start for the cases that are not about the header: two GPS codes and a plain marker
// name.
void DeclareGps(IRnxWriterInputObs* p)
{
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GPS;
    oTypes.vCodes = {kC1C, kL1C};
    p->SetSysObsTypes(oTypes);
    p->SetMarkerName("ROB1");
}

std::vector<WriterCase> WriterCases()
{
    return {
        {"hostile-header-then-epochs", eRNX_VERSION_304,
         [&](IRnxWriterInputObs* p) {
             // Types the hostile ones cannot replace, so that the hostile header reaches a file.
             DeclareGps(p);
             HostileHeader(p);
             HostileEpochs(p);
         }, true},
        {"epochs-then-hostile-header", eRNX_VERSION_302,
         [&](IRnxWriterInputObs* p) {
             DeclareGps(p);
             HostileEpochs(p);
             HostileHeader(p);   // after the header: in-body records
             HostileEpochs(p);
         }, true},
        {"no-obs-types", eRNX_VERSION_303, [&](IRnxWriterInputObs* p) { HostileEpochs(p); }, false},
        {"types-from-data", eRNX_VERSION_304,
         [&](IRnxWriterInputObs* p) {
             p->SetOptions(eRNX_WO_OBSTYPES_FROM_DATA | eRNX_WO_SORT_OBSTYPES | eRNX_WO_ALL_INDICATORS |
                           eRNX_WO_LONG_FILENAMES | eRNX_WO_RCV_CLOCK_OFFS_APPL);
             p->SetMarkerName("ROB4");
             HostileEpochs(p);
         }, false},
        {"all-options-and-modes", eRNX_VERSION_301,
         [&](IRnxWriterInputObs* p) {
             p->SetOptions(0xFFFFFFFFu);
             p->SetOutputMode(0u);
             p->SetSuppressedLabels(~uint64_t(0));
             p->ExcludeSystems(0x7Eu);
             RNX_OBSKEY oKey;
             oKey.iSystem = 99;
             oKey.uSatellite = 255;
             oKey.oCode = MakeCode(50, 77, 99);
             p->AddExclusion(oKey);
             DeclareGps(p);
             HostileEpochs(p);
             p->SetOptions(eRNX_WO_OBSTYPES_FROM_DATA | eRNX_WO_SORT_OBSTYPES | eRNX_WO_ALL_INDICATORS);
             HostileEpochs(p);
         }, false},
        {"file-periods-and-names", eRNX_VERSION_304,
         [&](IRnxWriterInputObs* p) {
             DeclareGps(p);
             p->SetFilePeriod(99, 0);
             p->SetFilePeriod(eRNX_FILEPERIOD_MINUTES, 0);
             p->SetFilePeriod(eRNX_FILEPERIOD_MINUTES, 65535);
             p->SetFilePeriod(eRNX_FILEPERIOD_MINUTES, 1);
             p->SetStationId(Hostile(40));
             p->SetFileNameInfo("", "", 65535);
             p->SetFileNameInfo(std::string(300, 'N'), std::string(300, 'E'), 0);
             RNX_DATETIME oTime = GpsEpoch(2024, 1, 1, 23, 58, 0.0);
             for (int i = 0; i < 10; ++i) {
                 RNX_OBSEPOCH o = Epoch(oTime);
                 p->WriteEpoch(o);
                 oTime.uMinute = uint8_t((oTime.uMinute + 1) % 60);
                 if (oTime.uMinute == 0) {
                     oTime.uHour = 0;
                     oTime.uDay = 2;
                 }
             }
             p->Flush(true);
             p->FlushAll();
             p->OpenFile("");
             HostileEpochs(p);
             p->OpenFile("ROB2-explicit.24O");
             HostileEpochs(p);
             p->Flush(false);
         }, false},
        {"time-window", eRNX_VERSION_304,
         [&](IRnxWriterInputObs* p) {
             DeclareGps(p);
             p->SetEpochRange(GpsEpoch(2024, 13, 40, 99, 99, kNaN), GpsEpoch(0, 0, 0, 0, 0, 0.0));
             p->SetFirstEpoch(GpsEpoch(2025, 1, 1, 0, 0, 0.0));
             p->SetLastEpoch(GpsEpoch(2023, 1, 1, 0, 0, 0.0));
             p->SetEpochRange(GpsEpoch(2024, 1, 1, 0, 0, 0.0), GpsEpoch(2024, 1, 1, 0, 4, 0.0));
             HostileEpochs(p);
         }, false},
        {"station-header", eRNX_VERSION_304,
         [&](IRnxWriterInputObs* p) {
             // The writer keeps its own types through a station header's (which are refused here).
             DeclareGps(p);
             p->SetOptions(eRNX_WO_STATION_HEADER);
             RNX_OBSHEADER oHeader;
             oHeader.sMarkerName = Hostile(100);
             oHeader.sMarkerNumber = Hostile(100);
             oHeader.uMarkerType = 999;
             oHeader.sMarkerTypeText = Hostile(100);
             oHeader.vComments.assign(50, Hostile(200));
             RNX_SYSOBSTYPES oTypes;
             oTypes.uSystem = 99;
             oTypes.vCodes = {MakeCode(50, 77, 99)};
             oHeader.vObsTypes = {oTypes, oTypes};
             oHeader.dInterval = kNaN;
             oHeader.uSignalStrengthUnit = 99;
             oHeader.oFirstEpoch = GpsEpoch(65535, 255, 255, 255, 255, kNaN);
             oHeader.uNrOfSatellites = 255;
             RNX_PRNOBSCOUNT oCount;
             oCount.uSystem = 99;
             oCount.uSatellite = 255;
             oCount.vCounts.assign(100, RNX_OBSCOUNT{MakeCode(50, 77, 99), -1});
             oHeader.vObsCounts.assign(10, oCount);
             p->SetStationHeader(oHeader);
             HostileEpochs(p);
             // A marker type outside the table refuses the station whole; without one it is taken.
             oHeader.sMarkerName = "ROB3";
             oHeader.uMarkerType = 0;
             oHeader.sMarkerTypeText.clear();
             p->SetStationHeader(oHeader);
             HostileEpochs(p);
         }, true},
    };
}

// Writes one case into its folder below rsRoot and reads every file written back; gives the folder.
std::string RunWriterCase(const WriterCase& roCase, const std::string& rsRoot, CWatchdog& roDog)
{
    // Gives the folder back even when no writer could be made, so the callers can list its files
    // in every case.
    roDog.Beat(std::string("writer ") + roCase.pName);
    const std::string sDir = RnxJoinPath(rsRoot, roCase.pName);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    if (pWriter == nullptr) {
        ADD_FAILURE() << "no writer";
        return sDir;
    }
    // Listener and frequency manager live on the stack until the function returns, which is after
    // the writer has been released.
    CCountingListener oListener;
    CHostileFreqManager oFreq;
    pWriter->SetErrorListener(&oListener);
    pWriter->SetFreqManager(&oFreq);
    pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(roCase.uVersion));
    IRnxWriterInputObs* pInput = nullptr;
    EXPECT_TRUE(pWriter->CreateInputObs(pInput, 0));
    // The input is released before the writer that made it, and both are gone before the files are
    // read back, so the reading does not depend on output that was still pending.
    if (pInput != nullptr) {
        pInput->SetOutputDirectory(sDir);
        roCase.fnRun(pInput);
        pInput->Release();
    }
    ReleaseRnxWriter(pWriter);
    ReadBackEverything(sDir, roDog);
    return sDir;
}

} // namespace

TEST(RobustnessWriter, HostileRecordsAndReadBack)
{
    const std::string sWriterRoot = RnxJoinPath(RnxJoinPath(KVORINEX_BINARY_DIR, "rob-out"), "writer");
    std::filesystem::remove_all(sWriterRoot);
    std::filesystem::create_directories(sWriterRoot);
    CWatchdog oDog(120);
    for (const WriterCase& roCase : WriterCases()) {
        SCOPED_TRACE(roCase.pName);
        const std::vector<std::string> vFiles = WrittenFiles(RunWriterCase(roCase, sWriterRoot, oDog));
        // Without observation types nothing is written: the reader takes no file without them.
        const bool bWithoutTypes = std::string(roCase.pName) == "no-obs-types" ||
                                   std::string(roCase.pName) == "all-options-and-modes";
        EXPECT_EQ(vFiles.empty(), bWithoutTypes);
        // Whatever the records, the header of every file is made of whole, labelled lines.
        if (!roCase.bHostileText) {
            for (const std::string& rsPath : vFiles)
                EXPECT_EQ(HeaderFaults(rsPath), std::vector<std::string>());
        }
        // The second station header reaches the output.
        if (std::string(roCase.pName) == "station-header") {
            EXPECT_TRUE(MarkerNameWritten(vFiles, "ROB3"));
        }
    }
}

// Host text with control characters and values too wide for their fields, in the header setters
// and in a station header, never break a header line.
TEST(RobustnessWriter, HostileTextNeverBreaksAHeaderLine)
{
    // Has its own root folder, as the same case names are used as in the test above and each test
    // clears its root first.
    const std::string sWriterRoot = RnxJoinPath(RnxJoinPath(KVORINEX_BINARY_DIR, "rob-out"), "writer-text");
    std::filesystem::remove_all(sWriterRoot);
    std::filesystem::create_directories(sWriterRoot);
    CWatchdog oDog(120);
    for (const WriterCase& roCase : WriterCases()) {
        if (!roCase.bHostileText)
            continue;
        SCOPED_TRACE(roCase.pName);
        for (const std::string& rsPath : WrittenFiles(RunWriterCase(roCase, sWriterRoot, oDog)))
            EXPECT_EQ(HeaderFaults(rsPath), std::vector<std::string>());
    }
}

// Host text with line breaks must not split a header line: today the text setters copy CR and LF
// into columns 1-60, so the file holds lines without a label (e.g. "MK" alone, then
// "X ... MARKER NAME"). Fails until the text fields drop or blank their line breaks.
TEST(RobustnessWriter, LineBreaksInHeaderTextKeepTheLineStructure)
{
    const std::string sDir = RnxJoinPath(RnxJoinPath(KVORINEX_BINARY_DIR, "rob-out"), "line-breaks");
    // Anything left from an earlier run would upset the file count at the end.
    std::filesystem::remove_all(sDir);
    IRnxWriter* pWriter = nullptr;
    GetNewRnxWriter(pWriter);
    IRnxWriterInputObs* pInput = nullptr;
    ASSERT_TRUE(pWriter->CreateInputObs(pInput, 0));
    pInput->SetOutputDirectory(sDir);
    RNX_SYSOBSTYPES oTypes;
    oTypes.uSystem = eRNX_SYS_GPS;
    oTypes.vCodes = {kC1C};
    pInput->SetSysObsTypes(oTypes);
    // The texts cover CR LF, a lone LF and a lone CR, each with an X behind it that would start a
    // new line if the break were copied through.
    pInput->SetMarkerName("MK\r\nX");
    pInput->SetMarkerNumber("NUM\nX");
    pInput->SetObserverAgency("OBS\nX", "AG\rX");
    pInput->SetReceiver("R1\nX", "R2", "R3");
    pInput->SetAntenna("A1\nX", "A2");
    RNX_PGMRUNBYDATE oPgm;
    oPgm.sProgram = "PG\nX";
    pInput->SetPgmRunByDate(oPgm);
    RNX_CORRAPPLIED oDcbs;
    oDcbs.uSystem = eRNX_SYS_GPS;
    oDcbs.sProgram = "DP\nX";
    pInput->SetDcbsApplied(oDcbs);
    pInput->SetSignalStrengthUnit(2, "SS\nX");
    // One value only, to match the single code declared above.
    RNX_OBSEPOCH oEpoch = Epoch(GpsEpoch(2024, 1, 1, 0, 0, 0.0), {21000000.0});
    pInput->WriteEpoch(oEpoch);
    pInput->Release();
    ReleaseRnxWriter(pWriter);

    size_t uFiles = 0;
    for (const auto& roEntry : std::filesystem::directory_iterator(sDir)) {
        ++uFiles;
        const std::string sText = ReadFile(roEntry.path().string());
        for (const std::string& rsRaw : SplitLines(sText)) {
            // Removes the carriage return that belongs to the line end, so one that is still found
            // came from the text.
            const std::string sLine = !rsRaw.empty() && rsRaw.back() == '\r' ? rsRaw.substr(0, rsRaw.size() - 1) : rsRaw;
            EXPECT_EQ(sLine.find('\r'), std::string::npos) << sLine;
            EXPECT_GT(sLine.size(), 60u) << "header line without a label: " << sLine;
            // Stops at the end of the header, because data lines carry no label and may be shorter
            // than 60 columns.
            if (sLine.size() > 60 && sLine.compare(60, std::string::npos, "END OF HEADER") == 0)
                break;
        }
    }
    // Also makes sure that the loop had something to look at, since an empty folder would pass
    // every check above.
    EXPECT_EQ(uFiles, 1u);
}

// Random sequences of setters, epochs, events, flushes and file switches with hostile values, in
// any order; every written file is read back afterwards.
TEST(RobustnessWriter, RandomCallSequences)
{
    const std::string sRoot = RnxJoinPath(RnxJoinPath(KVORINEX_BINARY_DIR, "rob-out"), "writer-random");
    std::filesystem::remove_all(sRoot);
    std::filesystem::create_directories(sRoot);
    CWatchdog oDog(120);
    const char* pSeed = std::getenv("ROB_SEED");
    // The sequence of std::mt19937 is fixed by the C++ standard, so a given seed yields the same
    // numbers everywhere. ROB_SEED is mixed in just as in MutateAndRead.
    std::mt19937 oRandom(pSeed != nullptr ? 4242u ^ uint32_t(std::strtoul(pSeed, nullptr, 10)) : 4242u);
    // Gives 0 to u - 1. The argument must not be zero, as that would be a modulo by zero.
    auto fnBelow = [&](uint32_t u) { return uint32_t(oRandom() % u); };
    // Adds two parts that are each switched on or off at random, which gives a hostile value,
    // zero, a plausible number near 20000000 or a mixture. NaN and the infinities become NaN even
    // when multiplied by 0.0, so they are not switched off.
    auto fnValue = [&]() { return kHostileValues[fnBelow(uint32_t(kHostileValues.size()))] * (fnBelow(2) ? 1.0 : 0.0) +
                                  (fnBelow(2) ? 20000000.0 + fnBelow(1000) : 0.0); };
    // Six draws in ten step forward by 0 to 150 seconds. The others set one field and may leave
    // its range: minute up to 69, hour up to 25, day up to 32 or seconds at -30.
    auto fnTime = [&](RNX_DATETIME& roTime) {
        const uint32_t u = fnBelow(10);
        if (u < 6)
            roTime.dSeconds += 30.0 * u;   // forwards, or the same epoch again
        else if (u == 6)
            roTime.uMinute = uint8_t(fnBelow(70));
        else if (u == 7)
            roTime.uHour = uint8_t(fnBelow(26));
        else if (u == 8)
            roTime.uDay = uint8_t(1 + fnBelow(32));
        else
            roTime.dSeconds = -30.0;
        // Carries full minutes out of the seconds: 30 plus 150 becomes 0 seconds and three more
        // minutes. The hour is not raised, so passing minute 59 jumps back to the start of the
        // same hour. Negative seconds are left as they are.
        while (roTime.dSeconds >= 60.0) {
            roTime.dSeconds -= 60.0;
            roTime.uMinute = uint8_t((roTime.uMinute + 1) % 60);
        }
    };
    for (uint32_t uSequence = 0; uSequence < 16 * Scale(); ++uSequence) {
        const std::string sCase = "writer sequence " + std::to_string(uSequence);
        oDog.Beat(sCase);
        SCOPED_TRACE(sCase);
        // Each sequence has its own folder, so reading back covers exactly the files of that
        // sequence.
        const std::string sDir = RnxJoinPath(sRoot, std::to_string(uSequence));
        IRnxWriter* pWriter = nullptr;
        GetNewRnxWriter(pWriter);
        CCountingListener oListener;
        pWriter->SetErrorListener(&oListener);
        // Goes through four versions in turn, which relies on their values following each other
        // from eRNX_VERSION_301.
        pWriter->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(eRNX_VERSION_301 + uSequence % 4));
        IRnxWriterInputObs* p = nullptr;
        // Every third sequence passes 0 as the second argument, the others a random number from 1
        // to 100000.
        ASSERT_TRUE(pWriter->CreateInputObs(p, uSequence % 3 == 0 ? 0 : 1 + fnBelow(100000)));
        p->SetOutputDirectory(sDir);
        // Starts ten minutes before midnight and is shared by all calls of the sequence, so each
        // epoch continues from the time the previous one left.
        RNX_DATETIME oTime = GpsEpoch(2024, 1, 1, 23, 50, 0.0);
        for (int iCall = 0; iCall < 80; ++iCall) {
            // Three draws in four give a system from 1 to 7, the fourth any number below 300.
            // System and code are drawn for every call, even when the chosen branch does not use
            // them.
            const uint32_t uSystem = fnBelow(4) == 0 ? fnBelow(300) : 1 + fnBelow(7);
            const RNX_OBSCODE oCode = fnBelow(4) == 0 ? MakeCode(fnBelow(60), fnBelow(80), fnBelow(100))
                                                      : MakeCode(1 + fnBelow(4), 2 + fnBelow(8), 1 + fnBelow(16));
            // Branches 0 to 11 have one draw each, and the default takes 12 and 13, so epochs come
            // twice as often as any single other call.
            switch (fnBelow(14)) {
            case 0: {
                RNX_SYSOBSTYPES oTypes;
                oTypes.uSystem = uSystem;
                // The length is drawn once, in the loop's start clause, and counted down. Drawing
                // it in the condition would give a new limit on every pass.
                for (uint32_t u = fnBelow(30); u > 0; --u)
                    oTypes.vCodes.push_back(fnBelow(3) == 0 ? oCode : MakeCode(1 + fnBelow(4), 2 + fnBelow(8), 1 + fnBelow(16)));
                p->SetSysObsTypes(oTypes);
                break;
            }
            case 1: p->SetMarkerName(Hostile(fnBelow(100))); break;
            case 2: p->AddComment(Hostile(fnBelow(3000))); break;
            // Any combination of option bits, and it may change in the middle of a file.
            case 3: p->SetOptions(oRandom()); break;
            case 4: p->SetFilePeriod(fnBelow(6), uint16_t(fnBelow(3) == 0 ? 0 : fnBelow(2000))); break;
            case 5: {
                RNX_PHASESHIFT oShift;
                oShift.uSystem = uSystem;
                oShift.oCode = oCode;
                for (uint32_t u = fnBelow(40); u > 0; --u)
                    oShift.vSatellites.push_back(uint8_t(oRandom()));
                p->SetPhaseShift(oShift, fnValue());
                break;
            }
            case 6: {
                RNX_SCALEFACTOR oScale;
                oScale.uSystem = uSystem;
                for (uint32_t u = fnBelow(20); u > 0; --u)
                    oScale.vCodes.push_back(oCode);
                // One draw in three is any 16-bit number; the others are 1 or 10.
                p->SetScaleFactor(oScale, uint16_t(fnBelow(3) == 0 ? oRandom() : 1 + 9 * fnBelow(2)));
                break;
            }
            case 7: {
                RNX_OBSEVENT oEvent;
                // Events take the current time without moving it, so they often share the time of
                // the epoch before them.
                oEvent.oEpoch = oTime;
                oEvent.uFlag = fnBelow(12);
                for (uint32_t u = fnBelow(5); u > 0; --u) {
                    RNX_CYCLESLIP oSlip;
                    oSlip.uSystem = uSystem;
                    oSlip.uSatellite = uint8_t(oRandom());
                    oSlip.vPhases.assign(fnBelow(5), {oCode, fnValue()});
                    oEvent.vSatellites.push_back(oSlip);
                }
                p->WriteEvent(oEvent);
                break;
            }
            case 8: {
                // Half of these draws switch files: 2 passes an empty name, 3 a name with the call
                // number in it, so names differ within a sequence.
                const uint32_t u = fnBelow(4);
                if (u == 0)
                    p->Flush(fnBelow(2) == 0);
                else if (u == 1)
                    p->FlushAll();
                else
                    p->OpenFile(u == 2 ? std::string() : "RND" + std::to_string(iCall) + ".24O");
                break;
            }
            case 9: {
                std::vector<RNX_GLOSLOTFRQ> vSlots(fnBelow(40));
                for (RNX_GLOSLOTFRQ& ro : vSlots) {
                    ro.uSlot = uint8_t(fnBelow(3) == 0 ? oRandom() : 1 + fnBelow(24));
                    // The ordinary range is -7 to 13. fnBelow returns an unsigned number, so 0 - 7
                    // wraps to 4294967289, and the cast to int8_t brings it back to -7.
                    ro.iFrequencyNumber = int8_t(fnBelow(3) == 0 ? oRandom() : fnBelow(21) - 7);
                }
                p->SetGlonassSlotFrq(vSlots);
                break;
            }
            case 10: p->SetInterval(fnValue(), fnValue()); break;
            case 11: {
                RNX_OBSKEY oKey;
                oKey.iSystem = int32_t(uSystem);
                oKey.uSatellite = uint8_t(oRandom());
                oKey.oCode = oCode;
                p->AddExclusion(oKey);
                break;
            }
            default: {
                // The time moves only here, before the epoch is built, and it stays moved for the
                // calls that follow.
                fnTime(oTime);
                RNX_OBSEPOCH oEpoch;
                oEpoch.oEpoch = oTime;
                oEpoch.uFlag = fnBelow(8) == 0 ? fnBelow(10) : eRNX_EPOCHFLAG_OK;
                oEpoch.uBits = fnBelow(4) == 0 ? oRandom() : 0;
                oEpoch.dRcvClockOffset = fnBelow(4) == 0 ? fnValue() : 0.0;
                // One epoch in ten may have up to 399 satellites, the others up to 11. Zero is
                // possible as well and gives an epoch without satellites.
                for (uint32_t u = fnBelow(fnBelow(10) == 0 ? 400 : 12); u > 0; --u) {
                    RNX_SATOBS oSat;
                    // System and number are drawn anew for each satellite, so an epoch mixes
                    // systems and may hold the same satellite twice.
                    oSat.uSystem = fnBelow(8) == 0 ? fnBelow(300) : 1 + fnBelow(7);
                    oSat.uSatellite = uint8_t(fnBelow(8) == 0 ? oRandom() : 1 + fnBelow(40));
                    for (uint32_t k = fnBelow(20); k > 0; --k) {
                        RNX_OBSVALUE oValue;
                        oValue.oCode = fnBelow(3) == 0 ? oCode : MakeCode(1 + fnBelow(4), 2 + fnBelow(3), 2);
                        oValue.dValue = fnValue();
                        // Ordinary indicators are one digit. One draw in four is any byte, which
                        // can need three digits in a column made for one.
                        oValue.uLLI = uint8_t(fnBelow(4) == 0 ? oRandom() : fnBelow(10));
                        oValue.uSSI = uint8_t(fnBelow(4) == 0 ? oRandom() : fnBelow(10));
                        oSat.vValues.push_back(oValue);
                    }
                    oEpoch.vSatellites.push_back(oSat);
                }
                if (fnBelow(2) == 0)
                    p->WriteEpoch(oEpoch);
                else
                    p->WriteEpochCopy(oEpoch);
                break;
            }
            }
        }
        // Input first, then writer, as in RunWriterCase, and both before the files are read.
        p->Release();
        ReleaseRnxWriter(pWriter);
        // A sequence may end without any output, for example when its random calls never lead to a
        // record being written, so a missing folder is not a failure here.
        if (std::filesystem::exists(sDir))
            ReadBackEverything(sDir, oDog);
    }
}

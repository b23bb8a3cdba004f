// What an observation writer leaves out on purpose, by the settings the host gave it: data epochs
// and timed events outside its time window, and those its interval (decimation) does not take.
// The calls that decide it are noted in the order made (CFuzzRecordingInputObs) and replayed here
// by the writer's own rules:
// - a window end is stored when it is a complete epoch (time system and valid date), an empty one
//   changes nothing; SetEpochRange stores each valid end, also when the other is refused;
// - an epoch is in the window when it is not before the first end and not after the last one (an
//   epoch equal to the last end but in another time system counts as after it);
// - with an interval above 0, an epoch is due when it is not earlier than the epoch last written
//   plus the interval less the tolerance, or when it is earlier than that epoch (it goes back in
//   time); the tolerance is 0.0005 s from each header on, the host's own until then; a step of
//   4e9 s or more leaves nothing due going forward;
// - only data epochs (flags 1, 2, 7) written move the next due time; events are only filtered.
// Each accepted record is then written, dropped, or either: a time within a microsecond of an
// edge, moved by a receiver clock offset, or after a tolerance whose header the oracle cannot
// place.
#ifndef KVORINEX_FUZZ_OBS_FILTER_H
#define KVORINEX_FUZZ_OBS_FILTER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "readback.h"

namespace fuzzobs {

enum class Fate { eWritten, eDropped, eEither };

// One noted call.
struct Step {
    enum Kind { eFirst, eLast, eInterval, eRecordCall, eEpoch, eEvent } eKind = eRecordCall;
    RNX_DATETIME oTime;
    double dInterval = 0.0;
    double dTolerance = 0.0;
    size_t uIndex = 0;
};

// The accepted records with the calls noted between them.
class CExpected : public readback::CExpectedObs {
public:
    std::vector<Step> vSteps;
    // A station header or a flag 3 or 4 was given: the writer may add start-moving and new-site
    // lines without a time of its own.
    bool bOwnEvents = false;
    // The writer may have carrier frequencies (the host's manager, or GLONASS slots it was given),
    // with which a receiver clock offset may move an epoch's time; without them the time stays the
    // host's.
    bool bClockMovesTimes = true;
    // The option RCV CLOCK OFFS APPL was set, or clear, when a record was given (a header may
    // have been written for it).
    bool bClockOptionSet = false, bClockOptionClear = false;
    // Exclusions, types collected from the data or a station header's types may keep a satellite
    // of a declared system out of its epoch; otherwise every one is written.
    bool bSatellitesMayGo = false;
};

inline bool IsComplete(const RNX_DATETIME& r) { return r.uTimeSystem != 0 && r.IsValid(); }

inline bool IsDataFlag(uint32_t uFlag)
{
    return uFlag == eRNX_EPOCHFLAG_OK || uFlag == eRNX_EPOCHFLAG_POWER_FAILURE || uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS;
}

// Seconds rounded half up to 0.1 us, as the writer takes a time before it compares it (seconds
// outside [0, 120) it leaves as given).
inline RNX_DATETIME Carried(const RNX_DATETIME& r)
{
    if (!(r.dSeconds >= 0.0 && r.dSeconds < 120.0))
        return r;
    return readback::RoundedTime(r, 7);
}

inline int CompareCalendar(const RNX_DATETIME& a, const RNX_DATETIME& b)
{
    const uint32_t auA[5] = {a.uYear, a.uMonth, a.uDay, a.uHour, a.uMinute};
    const uint32_t auB[5] = {b.uYear, b.uMonth, b.uDay, b.uHour, b.uMinute};
    for (size_t u = 0; u < 5; ++u)
        if (auA[u] != auB[u])
            return auA[u] < auB[u] ? -1 : 1;
    return a.dSeconds < b.dSeconds ? -1 : b.dSeconds < a.dSeconds ? 1 : 0;
}

// Yes, no, or either of the two.
enum class Tri { eNo, eYes, eEither };

// Whether d (seconds, known to within dMargin) is at least dLimit.
inline Tri AtLeast(double d, double dLimit, double dMargin)
{
    return d >= dLimit + dMargin ? Tri::eYes : d < dLimit - dMargin ? Tri::eNo : Tri::eEither;
}

class CFilter {
public:
    explicit CFilter(const CExpected& e) : oExpected(e)
    {
        vEpochs.assign(e.vEpochs.size(), Fate::eWritten);
        vEvents.assign(e.vEvents.size(), Fate::eWritten);
        vStates.emplace_back();
        for (const Step& r : e.vSteps)
            Replay(r);
    }

    std::vector<Fate> vEpochs, vEvents;

private:
    // What the writer may hold as the epoch its next due time follows.
    struct DueState {
        bool bBase = false;
        RNX_DATETIME oBase;
        double dUncertain = 0.0;         // the base's time is known to within this
        double dStepLo = 0.0, dStepHi = 0.0;   // next due time less the base
        bool operator==(const DueState& o) const
        {
            return bBase == o.bBase && (!bBase || (CompareCalendar(oBase, o.oBase) == 0 && dUncertain == o.dUncertain &&
                                                   dStepLo == o.dStepLo && dStepHi == o.dStepHi));
        }
    };
    static constexpr double kEps = 1e-6;
    static constexpr double kHeaderTolerance = 0.0005;
    static constexpr size_t kMaxStates = 16;

    void Replay(const Step& r)
    {
        switch (r.eKind) {
        case Step::eFirst:
            bFirst = true;
            oFirst = r.oTime;
            break;
        case Step::eLast:
            bLast = true;
            oLast = r.oTime;
            break;
        case Step::eInterval:
            dInterval = r.dInterval;
            // Before any record the first header sets the tolerance before anything is written.
            dTolLo = bRecordCalled ? std::min(r.dTolerance, kHeaderTolerance) : kHeaderTolerance;
            dTolHi = bRecordCalled ? std::max(r.dTolerance, kHeaderTolerance) : kHeaderTolerance;
            break;
        case Step::eRecordCall:
            bRecordCalled = true;
            break;
        case Step::eEpoch:
            Epoch(r.uIndex);
            break;
        case Step::eEvent:
            Event(r.uIndex);
            break;
        }
    }

    // The time the writer compares is the host's, moved by a clock offset it may apply.
    double Uncertainty(const RNX_OBSEPOCH& r) const
    {
        const bool bOffset = oExpected.bClockMovesTimes && (r.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) != 0 &&
                             std::isfinite(r.dRcvClockOffset) && r.dRcvClockOffset != 0.0;
        return bOffset ? std::fabs(r.dRcvClockOffset) : 0.0;
    }

    Tri InWindow(const RNX_DATETIME& roTime, double dUncertain) const
    {
        const RNX_DATETIME t = Carried(roTime);
        Tri eAfterFirst = Tri::eYes, eBeforeLast = Tri::eYes;
        if (bFirst)
            eAfterFirst = dUncertain == 0.0 ? (CompareCalendar(t, oFirst) >= 0 ? Tri::eYes : Tri::eNo)
                                            : AtLeast(readback::SecondsBetween(oFirst, t), 0.0, dUncertain + kEps);
        if (bLast) {
            if (dUncertain == 0.0) {
                const int iCompare = CompareCalendar(t, oLast);
                eBeforeLast = iCompare < 0 || (iCompare == 0 && t.uTimeSystem == oLast.uTimeSystem) ? Tri::eYes
                                                                                                    : Tri::eNo;
            } else {
                eBeforeLast = AtLeast(readback::SecondsBetween(t, oLast), 0.0, dUncertain + kEps);
            }
        }
        if (eAfterFirst == Tri::eNo || eBeforeLast == Tri::eNo)
            return Tri::eNo;
        return eAfterFirst == Tri::eYes && eBeforeLast == Tri::eYes ? Tri::eYes : Tri::eEither;
    }

    Tri IsDue(const DueState& s, const RNX_DATETIME& roTime, double dUncertain) const
    {
        if (!(dInterval > 0.0) || !s.bBase)
            return Tri::eYes;
        const RNX_DATETIME t = Carried(roTime);
        const double dMargin = kEps + dUncertain + s.dUncertain;
        const double d = readback::SecondsBetween(s.oBase, t);
        Tri eBack = Tri::eNo;
        if (dUncertain == 0.0 && s.dUncertain == 0.0)
            eBack = CompareCalendar(t, s.oBase) < 0 ? Tri::eYes : Tri::eNo;
        else
            eBack = d < -dMargin ? Tri::eYes : d > dMargin ? Tri::eNo : Tri::eEither;
        if (eBack == Tri::eYes)
            return Tri::eYes;
        Tri eStep = Tri::eEither;
        // The writer's far due time is a date in the last year it writes, not beyond it.
        if (std::isinf(s.dStepHi) && t.uYear >= 9999)
            eStep = Tri::eEither;
        else if (d >= s.dStepHi + dMargin)
            eStep = Tri::eYes;
        else if (d < s.dStepLo - dMargin)
            eStep = Tri::eNo;
        if (eBack == Tri::eNo)
            return eStep;
        return eStep == Tri::eYes ? Tri::eYes : Tri::eEither;
    }

    // The next due time less the base: a step longer than any file runs (the writer's limit)
    // leaves nothing due going forward; a step of no time leaves the base itself due.
    double DueStep(double dTolerance) const
    {
        const double d = dInterval - dTolerance;
        if (!(d > 0.0))
            return 0.0;
        return d < kLongestStep ? d : std::numeric_limits<double>::infinity();
    }
    static constexpr double kLongestStep = 4.0e9;

    static Fate FateOf(bool bWritten, bool bDropped)
    {
        return bWritten && bDropped ? Fate::eEither : bWritten ? Fate::eWritten : Fate::eDropped;
    }

    void Epoch(size_t u)
    {
        const RNX_OBSEPOCH& r = oExpected.vEpochs[u];
        if (!IsDataFlag(r.uFlag))
            return;   // event lines: no filter, no due time
        const double dUncertain = Uncertainty(r);
        const Tri eWindow = InWindow(r.oEpoch, dUncertain);
        bool bWritten = false, bDropped = eWindow != Tri::eYes;
        std::vector<DueState> vNext;
        for (const DueState& s : vStates) {
            const Tri eDue = bLost ? (dInterval > 0.0 ? Tri::eEither : Tri::eYes) : IsDue(s, r.oEpoch, dUncertain);
            if (eWindow != Tri::eNo && eDue != Tri::eNo) {
                bWritten = true;
                DueState o = s;
                if (dInterval > 0.0) {
                    o.bBase = true;
                    o.oBase = Carried(r.oEpoch);
                    o.dUncertain = dUncertain;
                    o.dStepLo = std::min(DueStep(dTolHi), DueStep(dTolLo));
                    o.dStepHi = std::max(DueStep(dTolHi), DueStep(dTolLo));
                }
                Add(vNext, o);
            }
            if (eWindow != Tri::eYes || eDue != Tri::eYes) {
                bDropped = true;
                Add(vNext, s);
            }
        }
        vEpochs[u] = FateOf(bWritten, bDropped);
        if (vNext.size() > kMaxStates) {
            bLost = true;
            vNext.resize(1);
        }
        vStates.swap(vNext);
    }

    void Event(size_t u)
    {
        const RNX_OBSEVENT& r = oExpected.vEvents[u];
        if (!IsComplete(r.oEpoch))
            return;   // without a time: written as given
        const Tri eWindow = InWindow(r.oEpoch, 0.0);
        bool bWritten = false, bDropped = eWindow != Tri::eYes;
        for (const DueState& s : vStates) {
            const Tri eDue = bLost ? (dInterval > 0.0 ? Tri::eEither : Tri::eYes) : IsDue(s, r.oEpoch, 0.0);
            bWritten = bWritten || (eWindow != Tri::eNo && eDue != Tri::eNo);
            bDropped = bDropped || eDue != Tri::eYes;
        }
        vEvents[u] = FateOf(bWritten, bDropped);
    }

    static void Add(std::vector<DueState>& rv, const DueState& s)
    {
        if (std::find(rv.begin(), rv.end(), s) == rv.end())
            rv.push_back(s);
    }

    const CExpected& oExpected;
    bool bFirst = false, bLast = false;
    RNX_DATETIME oFirst, oLast;
    double dInterval = -1.0;
    double dTolLo = kHeaderTolerance, dTolHi = kHeaderTolerance;
    bool bRecordCalled = false;
    bool bLost = false;   // too many possible due states: decimation decides nothing any more
    std::vector<DueState> vStates;
};

// The recording input of the comparison, noting in call order what the filter replays.
class CRecordingInput : public readback::CRecordingInputObs {
public:
    CRecordingInput(IRnxWriterInputObs& roInput, CExpected& roExpected)
        : readback::CRecordingInputObs(roInput, roExpected), oExpected(roExpected)
    {
    }

    eRNX_ERROR SetFirstEpoch(const RNX_DATETIME& r) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetFirstEpoch(r);
        End(Step::eFirst, r);
        return e;
    }
    eRNX_ERROR SetLastEpoch(const RNX_DATETIME& r) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetLastEpoch(r);
        End(Step::eLast, r);
        return e;
    }
    eRNX_ERROR SetEpochRange(const RNX_DATETIME& a, const RNX_DATETIME& b) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetEpochRange(a, b);
        End(Step::eFirst, a);
        End(Step::eLast, b);
        return e;
    }
    // Slots taken give the writer frequencies of its own.
    eRNX_ERROR SetGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>& r) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetGlonassSlotFrq(r);
        if (e != eRNX_W_DATA_INVALID && !r.empty())
            oExpected.bClockMovesTimes = true;
        return e;
    }
    // The values are kept also with 101; 106 (not writable) changes nothing.
    eRNX_ERROR SetInterval(const double& d, const double& t) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetInterval(d, t);
        if (e != eRNX_W_DATA_INVALID) {
            Step o;
            o.eKind = Step::eInterval;
            o.dInterval = d;
            o.dTolerance = t;
            oExpected.vSteps.push_back(o);
        }
        return e;
    }
    eRNX_ERROR WriteEpoch(RNX_OBSEPOCH& r) override
    {
        ClockOption();
        Flag(r.uFlag);
        const size_t uBefore = Record();
        return Accepted(readback::CRecordingInputObs::WriteEpoch(r), uBefore, Step::eEpoch);
    }
    eRNX_ERROR WriteEpochCopy(const RNX_OBSEPOCH& r) override
    {
        ClockOption();
        Flag(r.uFlag);
        const size_t uBefore = Record();
        return Accepted(readback::CRecordingInputObs::WriteEpochCopy(r), uBefore, Step::eEpoch);
    }
    eRNX_ERROR WriteEvent(const RNX_OBSEVENT& r) override
    {
        ClockOption();
        Flag(r.uFlag);
        oExpected.vSteps.emplace_back();
        const size_t uBefore = oExpected.vEvents.size();
        const eRNX_ERROR e = readback::CRecordingInputObs::WriteEvent(r);
        if (oExpected.vEvents.size() > uBefore)
            Note(Step::eEvent, uBefore);
        bUntimedEventTaken |= e == eRNX_S_OK && r.oEpoch.IsUnset();
        return e;
    }
    // An event without a time may wait for a header written later (as the types go, or at the
    // file's end), which says what the option word says then.
    void SetOptions(const uint32_t& r) override
    {
        readback::CRecordingInputObs::SetOptions(r);
        if (bUntimedEventTaken)
            ClockOption();
        oExpected.bSatellitesMayGo |= (r & (eRNX_WO_OBSTYPES_FROM_DATA | eRNX_WO_STATION_HEADER)) != 0;
    }
    void ExcludeSystems(const uint32_t& r) override
    {
        readback::CRecordingInputObs::ExcludeSystems(r);
        oExpected.bSatellitesMayGo |= r != 0;
    }
    void AddExclusion(const RNX_OBSKEY& r) override
    {
        readback::CRecordingInputObs::AddExclusion(r);
        oExpected.bSatellitesMayGo = true;
    }
    eRNX_ERROR SetRcvClockOffsApplied(const bool& b) override
    {
        const eRNX_ERROR e = readback::CRecordingInputObs::SetRcvClockOffsApplied(b);
        if (bUntimedEventTaken)
            ClockOption();
        return e;
    }

    // Refused or not, a station header may have written its events.
    eRNX_ERROR SetStationHeader(const RNX_OBSHEADER& r) override
    {
        oExpected.bOwnEvents = true;
        oExpected.bSatellitesMayGo = true;
        return readback::CRecordingInputObs::SetStationHeader(r);
    }

    // Whether a window end call stores this end.
    static bool Stored(const RNX_DATETIME& r) { return !r.IsUnset() && IsComplete(r); }

private:
    bool bUntimedEventTaken = false;

    void ClockOption()
    {
        uint32_t uOptions = 0;
        GetOptions(uOptions);
        ((uOptions & eRNX_WO_RCV_CLOCK_OFFS_APPL) != 0 ? oExpected.bClockOptionSet : oExpected.bClockOptionClear) = true;
    }
    void Flag(uint32_t uFlag)
    {
        if (uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || uFlag == eRNX_EPOCHFLAG_NEW_SITE)
            oExpected.bOwnEvents = true;
    }
    void End(Step::Kind eKind, const RNX_DATETIME& r)
    {
        if (!Stored(r))
            return;
        Step o;
        o.eKind = eKind;
        o.oTime = r;
        oExpected.vSteps.push_back(o);
    }
    size_t Record()
    {
        oExpected.vSteps.emplace_back();
        return oExpected.vEpochs.size();
    }
    eRNX_ERROR Accepted(eRNX_ERROR e, size_t uBefore, Step::Kind eKind)
    {
        if (oExpected.vEpochs.size() > uBefore)
            Note(eKind, uBefore);
        return e;
    }
    void Note(Step::Kind eKind, size_t uIndex)
    {
        Step o;
        o.eKind = eKind;
        o.uIndex = uIndex;
        oExpected.vSteps.push_back(o);
    }

    CExpected& oExpected;
};

} // namespace fuzzobs

#endif

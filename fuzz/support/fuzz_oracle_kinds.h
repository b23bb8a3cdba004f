// What the oracle (fuzz_oracle.h) needs to know of each file type: its expected and read-back
// objects, the records with their keys, which of them may be missing, and the comparison.
#ifndef KVORINEX_FUZZ_ORACLE_KINDS_H
#define KVORINEX_FUZZ_ORACLE_KINDS_H

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fuzz_obs_filter.h"
#include "fuzz_oracle.h"

namespace fuzzoracle {

inline std::string TimeKey(const RNX_DATETIME& roTime, int iDecimals)
{
    return roTime.IsUnset() ? std::string("(no time)")
                            : readback::TimeText(readback::RoundedTime(roTime, iDecimals), iDecimals);
}

} // namespace fuzzoracle

// Observation files: epochs (list 0) and events (list 1); the writer's own in-body header records
// carry no time and are passed over, as the comparison does. What the host's window and interval
// leave out is replayed by fuzz_obs_filter.h: a record dropped there must not be in a file.
struct FuzzObsKind {
    using Expected = fuzzobs::CExpected;
    using ReadBack = readback::CObsReadBack;
    static constexpr uint32_t kFileType = eRNX_FILETYPE_OBS;
    static constexpr size_t kLists = 2;
    static constexpr bool kShared = false;

    static void Attach(IRnxReader& r, ReadBack& o) { r.SetOutputObs(&o); }
    // An epoch with a clock offset (one that its field does not hold as 0) is known by it: the
    // writer may move its time to the file's RCV CLOCK OFFS APPL, which the comparison follows.
    static std::string EpochKey(const RNX_OBSEPOCH& r)
    {
        if (std::isfinite(r.dRcvClockOffset) && r.dRcvClockOffset != 0.0) {
            const std::string sOffset =
                readback::FixedText(r.dRcvClockOffset, readback::obsdetail::ClockOffsetDecimals(r.dRcvClockOffset));
            if (sOffset.find_first_of("123456789") != std::string::npos)
                return "epoch with clock offset " + sOffset;
        }
        return "epoch " + fuzzoracle::TimeKey(r.oEpoch, 7);
    }
    // Set by the driver before the check: start-moving and new-site lines without a time that the
    // writer may have added are passed over too, on both sides.
    static inline bool bOwnEvents = false;
    static void Prepare(const Expected& e) { bOwnEvents = e.bOwnEvents; }
    static bool Passed(const RNX_OBSEVENT& r)
    {
        if (!r.oEpoch.IsUnset())
            return false;
        return r.uFlag == eRNX_EPOCHFLAG_HEADER_INFO ||
               (bOwnEvents && (r.uFlag == eRNX_EPOCHFLAG_MOVING_ANTENNA || r.uFlag == eRNX_EPOCHFLAG_NEW_SITE));
    }
    static std::string EventKey(const RNX_OBSEVENT& r)
    {
        return "event of flag " + std::to_string(static_cast<int>(r.uFlag) - 1) + " at " + fuzzoracle::TimeKey(r.oEpoch, 7);
    }
    // Exclusions as the host set them at any time.
    static Expected WithExclusions(const Expected& e, const CFuzzCalls& c)
    {
        Expected o = e;
        o.ExcludeSystems(e.uExcludedSystems | c.uExcludedEver);
        return o;
    }
    // An epoch with no value the reader would deliver need not be written.
    static bool NothingToDeliver(const Expected& e, const RNX_OBSEPOCH& r)
    {
        for (const RNX_SATOBS& s : r.vSatellites) {
            if (readback::obsdetail::Excluded(e, s.uSystem, s.uSatellite, nullptr))
                continue;
            for (const RNX_OBSVALUE& v : readback::obsdetail::CellValues(e, s).vValues)
                if (readback::obsdetail::Delivered(readback::obsdetail::WrittenIndicators(e, v), e.uReaderOptions,
                                                   readback::obsdetail::ValueDecimals(e, s.uSystem, v.oCode)) &&
                    readback::obsdetail::Declared(e, s.uSystem, v.oCode) &&
                    !readback::obsdetail::Excluded(e, s.uSystem, s.uSatellite, &v.oCode))
                    return false;
        }
        return true;
    }
    static std::vector<FuzzItem> Accepted(const Expected& e, const CFuzzCalls& c)
    {
        Expected oFilter = WithExclusions(e, c);
        oFilter.SetWriterOptions(c.AlwaysOption(eRNX_WO_ALL_INDICATORS) ? uint32_t(eRNX_WO_ALL_INDICATORS) : 0u);
        const fuzzobs::CFilter oFates(e);
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < e.vEpochs.size(); ++u)
            if (fuzzobs::IsDataFlag(e.vEpochs[u].uFlag) && !IsSlipRecord(e.vEpochs[u]) &&
                oFates.vEpochs[u] != fuzzobs::Fate::eDropped)
                v.push_back({0, u, EpochKey(e.vEpochs[u]),
                             oFates.vEpochs[u] == fuzzobs::Fate::eEither || NothingToDeliver(oFilter, e.vEpochs[u])});
        // Events in the order given: the host's, and epochs given with an event flag, which the
        // writer writes as event lines.
        for (const fuzzobs::Step& r : e.vSteps) {
            if (r.eKind == fuzzobs::Step::eEpoch && IsSlipRecord(e.vEpochs[r.uIndex])) {
                if (oFates.vEpochs[r.uIndex] != fuzzobs::Fate::eDropped)
                    v.push_back(EventItem(e, r.uIndex, oFates.vEpochs[r.uIndex] == fuzzobs::Fate::eEither));
            } else if (r.eKind == fuzzobs::Step::eEpoch && !fuzzobs::IsDataFlag(e.vEpochs[r.uIndex].uFlag)) {
                if (!Passed(EventOf(e.vEpochs[r.uIndex])))
                    v.push_back(EventItem(e, r.uIndex, false));
            } else if (r.eKind == fuzzobs::Step::eEvent) {
                const size_t u = r.uIndex;
                if (!Passed(e.vEvents[u]) && oFates.vEvents[u] != fuzzobs::Fate::eDropped)
                    v.push_back({1, u, EventKey(e.vEvents[u]), oFates.vEvents[u] == fuzzobs::Fate::eEither});
            }
        }
        return v;
    }
    static std::vector<FuzzItem> Read(const ReadBack& r)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < r.vEpochs.size(); ++u)
            v.push_back({0, u, EpochKey(r.vEpochs[u]), false});
        for (size_t u = 0; u < r.vEvents.size(); ++u)
            if (!Passed(r.vEvents[u]))
                v.push_back({1, u, EventKey(r.vEvents[u]), false});
        return v;
    }
    static Expected Header(const Expected& e, const CFuzzCalls& c, uint32_t)
    {
        Expected o = WithExclusions(e, c);
        o.SetWriterOptions(c.AlwaysOption(eRNX_WO_ALL_INDICATORS) ? uint32_t(eRNX_WO_ALL_INDICATORS) : 0u);
        o.vEpochs.clear();
        o.vEpochStates.clear();
        o.vEvents.clear();
        o.vSteps.clear();
        o.bPassUntimedStationEvents = e.bOwnEvents;
        // RCV CLOCK OFFS APPL is what the option word says when a header is written (SetOptions
        // and SetRcvClockOffsApplied alike set it), unless the writer said it lacked the carrier
        // frequencies to convert by; it is not set back when the option goes. Set at every record
        // it says 1, never set 0; otherwise the files may differ.
        if (e.bClockOptionSet || e.bClockOptionClear) {
            const bool bFrequencies = e.FrequenciesNow() != nullptr;
            const bool bLacking = std::any_of(c.oWriterReports.vMessages.begin(), c.oWriterReports.vMessages.end(),
                                              [](const RNX_ERRORINFO& r) {
                                                  return r.uCode == eRNX_W_HEADER_DATA_MISSING &&
                                                         r.uLabel == eLABEL_GLONASS_SLOT_FRQ_NR;
                                              });
            o.bRcvClockOffsAppl = !e.bClockOptionSet || (!e.bClockOptionClear && (bFrequencies || !bLacking));
            o.bRcvClockOffsApplied = e.bClockOptionSet;
        }
        // Types collected from the data are the data's; collected for part of the run only, they
        // are what the file declares.
        if (c.uOptionsEver & eRNX_WO_OBSTYPES_FROM_DATA) {
            o.vObsTypes.clear();
            o.bTypesAsRead = !c.AlwaysOption(eRNX_WO_OBSTYPES_FROM_DATA);
        }
        return o;
    }
    static void Add(Expected& o, const Expected& e, const FuzzItem& i)
    {
        if (i.iList == 0) {
            // With the options and types the writer had as it was accepted.
            o.AddEpoch(e.vEpochs[i.uIndex]);
            o.vEpochStates.back() = e.StateOf(i.uIndex);
        } else if (i.uIndex >= kEventEpoch)
            o.AddEvent(i.bAsOther ? MovedEventOf(e, i.uIndex - kEventEpoch)
                                  : EventOf(e.vEpochs[i.uIndex - kEventEpoch]));
        else
            o.AddEvent(e.vEvents[i.uIndex]);
    }
    // An epoch of flag 7 is filtered as data but written as a cycle-slip record, which the reader
    // delivers as an event.
    static bool IsSlipRecord(const RNX_OBSEPOCH& r) { return r.uFlag == eRNX_EPOCHFLAG_CYCLE_SLIPS; }
    // Items of list 1 from this index on are epochs given with an event flag.
    static constexpr size_t kEventEpoch = size_t(1) << 40;
    static RNX_OBSEVENT EventOf(const RNX_OBSEPOCH& r)
    {
        RNX_OBSEVENT o;
        o.oEpoch = fuzzobs::Carried(r.oEpoch);
        o.uFlag = r.uFlag;
        return o;
    }
    // The event line the writer makes of an epoch given with a clock offset: at the host's time, or
    // moved by the offset where the RCV CLOCK OFFS APPL in force says the other of its bits.
    static RNX_OBSEVENT MovedEventOf(const Expected& e, size_t uEpoch)
    {
        RNX_OBSEPOCH oEpoch = e.vEpochs[uEpoch];
        oEpoch.vSatellites.clear();
        const bool bAppliedMoves = (oEpoch.uBits & eRNX_EPOCH_CLOCK_OFFSET_APPLIED) == 0;
        return EventOf(readback::obsdetail::InFileClockTerms(e.StateOf(uEpoch).pFrequencies, oEpoch, bAppliedMoves, 0));
    }
    static FuzzItem EventItem(const Expected& e, size_t uEpoch, bool bMayVanish)
    {
        FuzzItem o{1, kEventEpoch + uEpoch, EventKey(EventOf(e.vEpochs[uEpoch])), bMayVanish};
        const std::string sMoved = EventKey(MovedEventOf(e, uEpoch));
        if (sMoved != o.sKey)
            o.sOtherKey = sMoved;
        return o;
    }
    // Sorted types, and a station header that flag 3 and 4 events change, are not followed item by item.
    static bool HeaderKnown(const Expected& e, const CFuzzCalls& c)
    {
        if (c.uOptionsEver & (eRNX_WO_SORT_OBSTYPES | eRNX_WO_STATION_HEADER))
            return false;
        for (const RNX_OBSEVENT& r : e.vEvents)
            if (r.uFlag == eRNX_EPOCHFLAG_NEW_SITE || r.uFlag == eRNX_EPOCHFLAG_HEADER_INFO)
                return false;
        for (const RNX_OBSEPOCH& r : e.vEpochs)
            if (r.uFlag == eRNX_EPOCHFLAG_NEW_SITE || r.uFlag == eRNX_EPOCHFLAG_HEADER_INFO)
                return false;
        return true;
    }
    // Epochs of one time in several files (a file the host opened, a period coming back, a copied
    // file that repeats a time) are told apart by their flags and their satellites: every one read
    // was given in the epoch, with each of its codes read, and every Doppler, strength or ionosphere
    // value read was given for it (these the writer never moves, unlike phases under phase shifts),
    // and so was every range, unless a clock offset may have moved it. Where no satellite of a
    // declared system can stay out, each comes back as often as it was given.
    static bool Same(const Expected& e, const FuzzItem& i, const ReadBack& r, size_t uRead)
    {
        if (i.iList != 0)
            return true;
        // Epochs known by their clock offset are told apart by their time: the host's, or moved
        // by the offset either way (by the writer, or by a reader that applies it).
        const RNX_OBSEPOCH& roGiven = e.vEpochs[i.uIndex];
        if (roGiven.uFlag != r.vEpochs[uRead].uFlag)
            return false;
        const double dOffset = roGiven.dRcvClockOffset;
        if (EpochKey(roGiven) != "epoch " + fuzzoracle::TimeKey(roGiven.oEpoch, 7)) {
            const double d = readback::SecondsBetween(roGiven.oEpoch, r.vEpochs[uRead].oEpoch);
            const bool bTime = std::fabs(d) < 1e-6 || std::fabs(d - dOffset) < 1e-6 || std::fabs(d + dOffset) < 1e-6;
            if (!bTime)
                return false;
        }
        const std::vector<RNX_SATOBS>& rvGiven = roGiven.vSatellites;
        if (!e.bSatellitesMayGo &&
            (!SameSatelliteCounts(e, i.uIndex, r.vEpochs[uRead]) || !ClearValuesKept(e, i.uIndex, r.vEpochs[uRead])))
            return false;
        const bool bRangesKept = (roGiven.uBits & eRNX_EPOCH_CLOCK_OFFSET_GIVEN) == 0 || !std::isfinite(dOffset) ||
                                 dOffset == 0.0;
        for (const RNX_SATOBS& b : r.vEpochs[uRead].vSatellites) {
            bool bGiven = false;
            for (const RNX_SATOBS& g : rvGiven)
                if (g.uSystem == b.uSystem && g.uSatellite == b.uSatellite && ValuesGiven(e, g, b, bRangesKept, r))
                    bGiven = true;
            if (!bGiven)
                return false;
        }
        return true;
    }
    // The types in force when the epoch was given (an epoch's state holds them for as long as e lives).
    static const std::vector<RNX_SYSOBSTYPES>& TypesAt(const Expected& e, size_t uEpoch)
    {
        const auto pTypes = e.StateOf(uEpoch).pTypes;
        return pTypes != nullptr ? *pTypes : e.vObsTypes;
    }
    static bool SameSatelliteCounts(const Expected& e, size_t uEpoch, const RNX_OBSEPOCH& roRead)
    {
        const std::vector<RNX_SYSOBSTYPES>& rvTypes = TypesAt(e, uEpoch);
        const auto Declared = [&](uint32_t uSystem) {
            return std::any_of(rvTypes.begin(), rvTypes.end(), [&](const RNX_SYSOBSTYPES& t) {
                return t.uSystem == uSystem && !t.vCodes.empty();
            });
        };
        // Every satellite of a declared system is written, and only those.
        const auto Written = [&](const RNX_SATOBS& g) { return g.uSystem < 9 && Declared(g.uSystem); };
        const std::vector<RNX_SATOBS>& rvGiven = e.vEpochs[uEpoch].vSatellites;
        const std::vector<RNX_SATOBS>& rvRead = roRead.vSatellites;
        if (static_cast<size_t>(std::count_if(rvGiven.begin(), rvGiven.end(), Written)) != rvRead.size())
            return false;
        for (const RNX_SATOBS& b : rvRead) {
            const auto Same = [&](const RNX_SATOBS& o) {
                return o.uSystem == b.uSystem && o.uSatellite == b.uSatellite;
            };
            const auto SameWritten = [&](const RNX_SATOBS& o) { return Same(o) && Written(o); };
            if (std::count_if(rvGiven.begin(), rvGiven.end(), SameWritten) !=
                std::count_if(rvRead.begin(), rvRead.end(), Same))
                return false;
        }
        return true;
    }
    // Each value of a declared code that no reader option or scale leaves out (a range, phase,
    // Doppler or strength of at least 0.5) comes back with its satellite.
    static bool ClearValuesKept(const Expected& e, size_t uEpoch, const RNX_OBSEPOCH& roRead)
    {
        const std::vector<RNX_SYSOBSTYPES>& rvTypes = TypesAt(e, uEpoch);
        for (const RNX_SATOBS& g : e.vEpochs[uEpoch].vSatellites) {
            const auto itTypes = std::find_if(rvTypes.begin(), rvTypes.end(),
                                              [&](const RNX_SYSOBSTYPES& t) { return t.uSystem == g.uSystem; });
            if (itTypes == rvTypes.end())
                continue;
            for (const RNX_OBSVALUE& w : g.vValues) {
                const uint32_t uType = w.oCode.uType;
                const bool bClear = std::isfinite(w.dValue) && std::fabs(w.dValue) >= 0.5 &&
                                    (uType == eRNX_OBSTYPE_C || uType == eRNX_OBSTYPE_L || uType == eRNX_OBSTYPE_D ||
                                     uType == eRNX_OBSTYPE_S);
                if (!bClear || std::find(itTypes->vCodes.begin(), itTypes->vCodes.end(), w.oCode) == itTypes->vCodes.end())
                    continue;
                const bool bBack = std::any_of(roRead.vSatellites.begin(), roRead.vSatellites.end(), [&](const RNX_SATOBS& b) {
                    return b.uSystem == g.uSystem && b.uSatellite == g.uSatellite &&
                           std::any_of(b.vValues.begin(), b.vValues.end(),
                                       [&](const RNX_OBSVALUE& v) { return v.oCode == w.oCode; });
                });
                if (!bBack)
                    return false;
            }
        }
        return true;
    }
    // A phase's indicators are written as given; another value's as given or not at all.
    static bool IndicatorsKept(const RNX_OBSVALUE& w, const RNX_OBSVALUE& v)
    {
        const bool bAsGiven = w.uLLI == v.uLLI && w.uSSI == v.uSSI;
        return bAsGiven || (v.oCode.uType != eRNX_OBSTYPE_L && v.uLLI == 0 && v.uSSI == 0);
    }
    static bool ValuesGiven(const Expected& e, const RNX_SATOBS& g, const RNX_SATOBS& b, bool bRangesKept,
                            const ReadBack& r)
    {
        for (const RNX_OBSVALUE& v : b.vValues) {
            const uint32_t uType = v.oCode.uType;
            // Phases too, where no clock offset moved them: as given, or moved by a shift the file
            // declares for the code (by the writer or by the reader).
            if (uType == eRNX_OBSTYPE_L && bRangesKept) {
                const int iDecimals = readback::obsdetail::ValueDecimals(e, b.uSystem, v.oCode);
                const auto Kept = [&](const RNX_OBSVALUE& w) {
                    if (w.oCode != v.oCode || !IndicatorsKept(w, v))
                        return false;
                    const double dGiven = std::isnan(w.dValue) ? 0.0 : w.dValue;
                    if (readback::SameFixed(dGiven, v.dValue, iDecimals))
                        return true;
                    for (const auto& roShift : r.vPhaseShifts)
                        if (roShift.first.uSystem == b.uSystem && roShift.first.oCode == v.oCode &&
                            std::isfinite(roShift.second) &&
                            (readback::SameFixed(dGiven + roShift.second, v.dValue, iDecimals) ||
                             readback::SameFixed(dGiven - roShift.second, v.dValue, iDecimals)))
                            return true;
                    return false;
                };
                if (std::none_of(g.vValues.begin(), g.vValues.end(), Kept))
                    return false;
                continue;
            }
            if (uType != eRNX_OBSTYPE_D && uType != eRNX_OBSTYPE_S && uType != eRNX_OBSTYPE_I &&
                !(uType == eRNX_OBSTYPE_C && bRangesKept)) {
                if (std::none_of(g.vValues.begin(), g.vValues.end(),
                                 [&](const RNX_OBSVALUE& w) { return w.oCode == v.oCode && IndicatorsKept(w, v); }))
                    return false;
                continue;
            }
            const int iDecimals = readback::obsdetail::ValueDecimals(e, b.uSystem, v.oCode);
            if (std::none_of(g.vValues.begin(), g.vValues.end(), [&](const RNX_OBSVALUE& w) {
                    return w.oCode == v.oCode && IndicatorsKept(w, v) &&
                           readback::SameFixed(std::isnan(w.dValue) ? 0.0 : w.dValue, v.dValue, iDecimals);
                }))
                return false;
        }
        return true;
    }
    static readback::Result Compare(const std::string& s, const Expected& o) { return readback::CompareObs(s, o); }
};

// Navigation files: messages, each in its system's file and the mixed one where the host has them.
struct FuzzNavKind {
    using Expected = readback::CExpectedNav;
    using ReadBack = readback::CNavReadBack;
    static constexpr uint32_t kFileType = eRNX_FILETYPE_NAV;
    static constexpr size_t kLists = 1;
    static constexpr bool kShared = true;

    static void Attach(IRnxReader& r, ReadBack& o) { r.SetOutputNav(&o); }
    static std::vector<FuzzItem> Accepted(const Expected& e, const CFuzzCalls& c)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < e.vMessages.size(); ++u) {
            const readback::NavMessage& m = e.vMessages[u];
            v.push_back({0, u, m.Name(), c.Outside(m.Toc()) || c.Excluded(m.uSystem, m.Satellite())});
        }
        return v;
    }
    static std::vector<FuzzItem> Read(const ReadBack& r)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < r.vMessages.size(); ++u)
            v.push_back({0, u, r.vMessages[u].Name(), false});
        return v;
    }
    // A correction goes to the file of its type's system and the mixed one; a leap seconds record
    // of one time system to that system's file and the mixed one.
    static uint32_t IonoSystem(uint32_t u)
    {
        static const uint32_t a[] = {0, eRNX_SYS_GALILEO, eRNX_SYS_GPS, eRNX_SYS_GPS, eRNX_SYS_BEIDOU, eRNX_SYS_BEIDOU,
                                     eRNX_SYS_QZSS, eRNX_SYS_QZSS, eRNX_SYS_IRNSS, eRNX_SYS_IRNSS};
        return u < sizeof a / sizeof a[0] ? a[u] : 0;
    }
    static uint32_t TimeSystem(uint32_t u)
    {
        static const uint32_t a[] = {0, eRNX_SYS_GALILEO, eRNX_SYS_GPS, eRNX_SYS_SBAS, eRNX_SYS_GLONASS,
                                     eRNX_SYS_GALILEO, eRNX_SYS_GLONASS, eRNX_SYS_BEIDOU, eRNX_SYS_QZSS,
                                     eRNX_SYS_QZSS, eRNX_SYS_IRNSS, eRNX_SYS_IRNSS, eRNX_SYS_GALILEO};
        return u < sizeof a / sizeof a[0] ? a[u] : 0;
    }
    static Expected Header(const Expected& e, const CFuzzCalls& c, uint32_t uFileSystem)
    {
        Expected o = e;
        o.vMessages.clear();
        o.SelectLeapSeconds(uFileSystem);
        if (!c.bSystemPerFile)
            return o;
        // A version given for one system is that system's file's (and the mixed one's); the others
        // keep the version they had. Comments of one system go to that system's file and the mixed
        // one: left to the record check.
        if (o.oVersionType.uSatSystem != 0)
            o.bVersionType = false;
        if (c.bCommentsPerSystem)
            o.vComments.clear();
        o.oVersionType.uSatSystem = 0;
        if (uFileSystem == eRNX_SYS_MIXED)
            return o;
        o.vIono.erase(std::remove_if(o.vIono.begin(), o.vIono.end(),
                                     [&](const RNX_IONOCORR& r) { return IonoSystem(r.uType) != uFileSystem; }),
                      o.vIono.end());
        o.vTime.erase(std::remove_if(o.vTime.begin(), o.vTime.end(),
                                     [&](const RNX_TIMESYSCORR& r) { return TimeSystem(r.uType) != uFileSystem; }),
                      o.vTime.end());
        return o;
    }
    static void Add(Expected& o, const Expected& e, const FuzzItem& i) { o.vMessages.push_back(e.vMessages[i.uIndex]); }
    // A message goes to one file of its system's writer and one of the mixed writer.
    static int Group(const ReadBack& r) { return r.oVersion.uSatSystem == eRNX_SYS_MIXED ? 1 : 0; }
    static bool Same(const Expected& e, const FuzzItem& i, const ReadBack& r, size_t uRead)
    {
        return readback::navdetail::CompareMessage(e.vMessages[i.uIndex], r.vMessages[uRead],
                                                   readback::VersionCodeOf(r.oVersion.fVersion))
            .empty();
    }
    static bool HeaderKnown(const Expected&, const CFuzzCalls&) { return true; }
    static readback::Result Compare(const std::string& s, const Expected& o) { return readback::CompareNav(s, o); }
};

// Meteorological and auxiliary files: records by their epoch in the seconds their field keeps.
template <uint32_t kType>
struct FuzzMetAuxKind {
    using Expected = readback::CExpectedMetAux;
    using ReadBack = typename std::conditional<kType == eRNX_FILETYPE_MET, readback::CMetReadBack,
                                               readback::CAuxReadBack>::type;
    static constexpr uint32_t kFileType = kType;
    static constexpr size_t kLists = 1;
    static constexpr bool kShared = false;
    static constexpr int kDecimals = kType == eRNX_FILETYPE_MET ? 0 : 2;

    static void Attach(IRnxReader& r, ReadBack& o)
    {
        if constexpr (kType == eRNX_FILETYPE_MET)
            r.SetOutputMet(&o);
        else
            r.SetOutputAux(&o);
    }
    static std::string Key(const RNX_METAUXDATA& r) { return "record " + fuzzoracle::TimeKey(r.oEpoch, kDecimals); }
    static std::vector<FuzzItem> Accepted(const Expected& e, const CFuzzCalls& c)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < e.vRecords.size(); ++u)
            v.push_back({0, u, Key(e.vRecords[u]), c.Outside(e.vRecords[u].oEpoch)});
        return v;
    }
    static std::vector<FuzzItem> Read(const ReadBack& r)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < r.vRecords.size(); ++u)
            v.push_back({0, u, Key(r.vRecords[u]), false});
        return v;
    }
    static Expected Header(const Expected& e, const CFuzzCalls&, uint32_t)
    {
        Expected o = e;
        o.vRecords.clear();
        return o;
    }
    static void Add(Expected& o, const Expected& e, const FuzzItem& i) { o.AddRecord(e.vRecords[i.uIndex]); }
    // Two records of one epoch, in two files, are told apart by their values.
    static bool Same(const Expected& e, const FuzzItem& i, const ReadBack& r, size_t uRead)
    {
        return readback::metauxdetail::CompareValues(kType, readback::VersionCodeOf(r.oVersion.fVersion),
                                                     e.vRecords[i.uIndex], r.vRecords[uRead], std::string())
            .empty();
    }
    static bool HeaderKnown(const Expected&, const CFuzzCalls&) { return true; }
    static readback::Result Compare(const std::string& s, const Expected& o)
    {
        return kType == eRNX_FILETYPE_MET ? readback::CompareMet(s, o) : readback::CompareAux(s, o);
    }
};

using FuzzMetKind = FuzzMetAuxKind<eRNX_FILETYPE_MET>;
using FuzzAuxKind = FuzzMetAuxKind<eRNX_FILETYPE_AUX>;

// SBAS broadcast files: records by satellite and epoch to 0.1 s.
struct FuzzSbasKind {
    using Expected = readback::CExpectedSbas;
    using ReadBack = readback::CSbasReadBack;
    static constexpr uint32_t kFileType = eRNX_FILETYPE_SBAS;
    static constexpr size_t kLists = 1;
    static constexpr bool kShared = false;

    static void Attach(IRnxReader& r, ReadBack& o) { r.SetOutputSbas(&o); }
    static std::vector<FuzzItem> Accepted(const Expected& e, const CFuzzCalls& c)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < e.vRecords.size(); ++u)
            v.push_back({0, u, readback::sbasdetail::RecordName(e.vRecords[u]), c.Outside(e.vRecords[u].oEpoch)});
        return v;
    }
    static std::vector<FuzzItem> Read(const ReadBack& r)
    {
        std::vector<FuzzItem> v;
        for (size_t u = 0; u < r.vRecords.size(); ++u)
            v.push_back({0, u, readback::sbasdetail::RecordName(r.vRecords[u]), false});
        return v;
    }
    static Expected Header(const Expected& e, const CFuzzCalls&, uint32_t)
    {
        Expected o = e;
        o.vRecords.clear();
        return o;
    }
    static void Add(Expected& o, const Expected& e, const FuzzItem& i) { o.AddRecord(e.vRecords[i.uIndex]); }
    // Two messages of one satellite and tenth of a second, in two files, are told apart by their values.
    static bool Same(const Expected& e, const FuzzItem& i, const ReadBack& r, size_t uRead)
    {
        const RNX_SBASRECORD& w = e.vRecords[i.uIndex];
        const RNX_SBASRECORD& b = r.vRecords[uRead];
        return w.uBand == b.uBand && w.uReceiverChannel == b.uReceiverChannel && w.uSource == b.uSource &&
               w.uMessageType == b.uMessageType && w.vMessage == b.vMessage;
    }
    static bool HeaderKnown(const Expected&, const CFuzzCalls&) { return true; }
    static readback::Result Compare(const std::string& s, const Expected& o) { return readback::CompareSbas(s, o); }
};

#endif

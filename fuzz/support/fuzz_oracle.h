// The oracle of the writer and copy targets: the host's calls go through the recording inputs of
// the read-back comparison (tests/support/readback.h), so that an expected object holds every item a
// call returned 0 for. After the run every file written is read back; the oracle finds out which
// file each accepted record went to (a period split, OpenFile of another name, a template's file per
// system, the mixed file too), and then
// - every file reads with no report and the reader returns 0 (a label the writer reported missing
//   while writing the file's header may be reported missing: the host was told);
// - every accepted record is in a file, and nothing is read that was not accepted, in the order
//   written; a record may be missing only where nothing was promised for it: outside a time window
//   the host set, of an excluded system or satellite, with no value to deliver, or after a call
//   returned 9;
// - when the header could not have changed while files were written (no header item accepted
//   after the first record, Flush or OpenFile), each file is compared item by item with its own
//   expected object: the header the host set and the records that went to it.
// Any difference aborts with a "fuzz:" line, the first difference and the head of the file.
#ifndef KVORINEX_FUZZ_ORACLE_H
#define KVORINEX_FUZZ_ORACLE_H

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "readback.h"

// What the host's calls did, as far as the oracle must know it to tell a lost item from one that
// was never promised.
class CFuzzCalls {
public:
    // A header item: once a file may have begun, it goes into the body or the next file.
    eRNX_ERROR Header(eRNX_ERROR eResult)
    {
        if (eResult == eRNX_S_OK && bFileTouched)
            bHeaderMoved = true;
        return Note(eResult);
    }
    // A record, Flush, FlushAll, OpenFile or WriteHeader: a file may begin.
    eRNX_ERROR File(eRNX_ERROR eResult)
    {
        bFileTouched = true;
        return Note(eResult);
    }
    eRNX_ERROR Other(eRNX_ERROR eResult) { return Note(eResult); }
    // The host's time window: records outside it need not come back, and the header times follow it.
    eRNX_ERROR Window(eRNX_ERROR eResult, const RNX_DATETIME& roFirst, const RNX_DATETIME& roLast)
    {
        if (bTrace)
            std::fprintf(stderr, "  window %s - %s (time systems %u %u)\n", readback::TimeText(roFirst, 7).c_str(),
                         readback::TimeText(roLast, 7).c_str(), static_cast<unsigned>(roFirst.uTimeSystem),
                         static_cast<unsigned>(roLast.uTimeSystem));
        if (eResult == eRNX_S_OK) {
            vWindows.emplace_back(roFirst, roLast);
            bHeaderMoved = true;
        } else {
            // A range refused for one end keeps the other end, when that one is valid.
            const auto Kept = [](const RNX_DATETIME& ro) { return ro.uTimeSystem != 0 && ro.IsValid() ? ro : RNX_DATETIME(); };
            const RNX_DATETIME oFirst = Kept(roFirst), oLast = Kept(roLast);
            if (!oFirst.IsUnset() || !oLast.IsUnset()) {
                vWindows.emplace_back(oFirst, oLast);
                bHeaderMoved = true;
            }
        }
        return Note(eResult);
    }
    void Options(uint32_t uOptions)
    {
        if (!bFileTouched)
            uOptionsAtStart = uOptions;
        else
            uOptionsLost |= ~uOptions;
        uOptionsEver |= uOptions;
    }
    // An option in force for every record: set before the first and never cleared.
    bool AlwaysOption(uint32_t uOption) const
    {
        return (uOptionsAtStart & uOption) != 0 && (uOptionsLost & uOption) == 0;
    }
    // An exclusion takes its types out of the headers after it: once a file may have begun, the
    // files no longer declare the same types.
    void Exclude(uint32_t uMask)
    {
        uExcludedEver |= uMask;
        bHeaderMoved |= bFileTouched;
    }
    void Exclude(const RNX_OBSKEY& roKey)
    {
        vExclusions.push_back(roKey);
        bHeaderMoved |= bFileTouched;
    }
    void WriteFailed() { bWriteFailed = true; }

    // Outside a window accepted at any time (a buffered record meets a later one), or within a
    // second of its edge.
    bool Outside(const RNX_DATETIME& roTime) const
    {
        for (const auto& roWindow : vWindows) {
            if (!roWindow.first.IsUnset() && !(readback::SecondsBetween(roWindow.first, roTime) >= 1.0))
                return true;
            if (!roWindow.second.IsUnset() && !(readback::SecondsBetween(roTime, roWindow.second) >= 1.0))
                return true;
        }
        return false;
    }
    // A system or satellite the host excluded at some time.
    bool Excluded(uint32_t uSystem, uint32_t uSatellite) const
    {
        if (uSystem < 32 && (uExcludedEver & (1u << uSystem)) != 0)
            return true;
        for (const RNX_OBSKEY& roKey : vExclusions)
            if ((roKey.iSystem == 0 || static_cast<uint32_t>(roKey.iSystem) == uSystem) &&
                (roKey.uSatellite == 0 || roKey.uSatellite == uSatellite))
                return true;
        return false;
    }

    // What the writer told the host (the facade's listener): a label it reported missing while
    // writing a file's header may be reported missing when that file is read back.
    CRecordingListener oWriterReports;

    bool bFileTouched = false;    // a file may have begun
    bool bHeaderMoved = false;    // a header item was accepted after that, or a window was set
    bool bWriteFailed = false;    // a call returned 9 or 9 was reported: nothing is promised after it
    bool bUnchecked = false;      // the host asked for files no reader reads (records without a header)
    bool bSystemPerFile = false;  // the files carry systems of their own (a template, several writers)
    bool bCommentsPerSystem = false;  // comments were given for one system: each file has its own
    bool bTrace = false;          // print each noted result (KVORINEX_FUZZ_TRACE)
    uint32_t uOptionsEver = 0, uOptionsAtStart = 0, uOptionsLost = 0;
    uint32_t uExcludedEver = 0;
    std::vector<RNX_OBSKEY> vExclusions;

private:
    eRNX_ERROR Note(eRNX_ERROR eResult)
    {
        if (bTrace)
            std::fprintf(stderr, "  -> %u\n", static_cast<unsigned>(eResult));
        if (eResult == eRNX_E_FILE_WRITE_ERROR)
            bWriteFailed = true;
        return eResult;
    }
    std::vector<std::pair<RNX_DATETIME, RNX_DATETIME>> vWindows;
};

// The writer facade's listener in the writer and copy targets: every report goes to the oracle's
// log of what the host was told, and on to the target's own listener.
class CFuzzWriterReports : public IRnxErrorListener {
public:
    CFuzzWriterReports(IRnxErrorListener& roNext, CFuzzCalls& roCalls) : oNext(roNext), oCalls(roCalls) {}
    virtual ~CFuzzWriterReports() = default;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        oCalls.oWriterReports.OnError(reCode, rsName);
        return oNext.OnError(reCode, rsName);
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& roInfo) override
    {
        static const bool bTrace = std::getenv("KVORINEX_FUZZ_TRACE") != nullptr;
        if (bTrace)
            std::fprintf(stderr, "  writer reports %u (label %u) for %s\n", static_cast<unsigned>(roInfo.uCode),
                         static_cast<unsigned>(roInfo.uLabel), roInfo.sFileName.c_str());
        oCalls.oWriterReports.OnMessage(roInfo);
        return oNext.OnMessage(roInfo);
    }

private:
    IRnxErrorListener& oNext;
    CFuzzCalls& oCalls;
};

// A record as the oracle follows it: its list (observation epochs and events are two), its place
// in that list, and the key that finds it in a file.
struct FuzzItem {
    FuzzItem() = default;
    FuzzItem(int i, size_t u, std::string s, bool b) : iList(i), uIndex(u), sKey(std::move(s)), bMayVanish(b) {}
    int iList = 0;
    size_t uIndex = 0;
    std::string sKey;
    bool bMayVanish = false;
    // A second form the record may take in a file (an event whose time the writer may move), and
    // whether the file holds it so.
    std::string sOtherKey;
    bool bAsOther = false;
    bool KnownBy(const std::string& s) const { return s == sKey || (!sOtherKey.empty() && s == sOtherKey); }
};

namespace fuzzoracle {

// With KVORINEX_FUZZ_REPORT_DIFFERENCES set, a difference of the read-back comparison is printed
// ("fuzz: open difference: ...") and ends only the input (FuzzOpenDifference), not the run: the
// exploring CI run then fails on crashes and sanitizer reports while writer faults are open. A
// campaign, and the replay of past findings, run without it: every difference is a finding.
struct FuzzOpenDifference {};

inline bool ReportOnly()
{
    static const bool bReport = std::getenv("KVORINEX_FUZZ_REPORT_DIFFERENCES") != nullptr;
    return bReport;
}

[[noreturn]] inline void Fail(const char* pWhat, const std::string& rsPath, const std::string& rsDifference)
{
    if (ReportOnly()) {
        std::fprintf(stderr, "fuzz: open difference: %s: %s\n", pWhat, rsDifference.c_str());
        throw FuzzOpenDifference{};
    }
    std::fprintf(stderr, "fuzz: %s: written file %s: %s\n", pWhat, rsPath.c_str(), rsDifference.c_str());
    if (FILE* pFile = std::fopen(rsPath.c_str(), "rb")) {
        char ac[2048];
        const size_t uRead = std::fread(ac, 1, sizeof ac, pFile);
        std::fclose(pFile);
        std::fprintf(stderr, "---- first %zu bytes ----\n%.*s\n----\n", uRead, static_cast<int>(uRead), ac);
    }
    std::abort();
}

// The non-empty files below the folder, in name order.
inline std::vector<std::string> WrittenFiles(const std::string& rsFolder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> vFiles;
    std::error_code oError;
    for (fs::recursive_directory_iterator oIt(rsFolder, oError), oEnd; !oError && oIt != oEnd; oIt.increment(oError)) {
        std::error_code oSizeError;
        if (oIt->is_regular_file(oSizeError) && oIt->file_size(oSizeError) > 0 && !oSizeError)
            vFiles.push_back(oIt->path().string());
    }
    std::sort(vFiles.begin(), vFiles.end());
    return vFiles;
}

// A kind with a Same(expected, accepted item, read back, index read) compares an accepted record
// with one read by its values; the others are paired by their keys alone.
template <class TKind, class = void>
struct HasSame : std::false_type {};
template <class TKind>
struct HasSame<TKind, std::void_t<decltype(TKind::Same(std::declval<const typename TKind::Expected&>(),
                                                       std::declval<const FuzzItem&>(),
                                                       std::declval<const typename TKind::ReadBack&>(), size_t()))>>
    : std::true_type {};

template <class TKind>
bool SameValues(const typename TKind::Expected& roAccepted, const FuzzItem& roItem,
                const typename TKind::ReadBack& roRead, size_t uRead)
{
    if constexpr (HasSame<TKind>::value)
        return TKind::Same(roAccepted, roItem, roRead, uRead);
    else
        return true;
}

} // namespace fuzzoracle

// Checks every file written below rsFolder against what the recording input accepted (roAccepted);
// TKind knows the file type (fuzz_oracle_kinds.h).
template <class TKind>
void FuzzCheckFiles(const std::string& rsFolder, const typename TKind::Expected& roAccepted,
                    const CFuzzCalls& roCalls, const char* pWhat)
{
    using TExpected = typename TKind::Expected;
    using TReadBack = typename TKind::ReadBack;

    struct File {
        explicit File(TExpected o) : oExpected(std::move(o)) {}
        std::string sPath;
        TReadBack oRead;
        std::vector<FuzzItem> vItems;
        std::vector<size_t> vCursor = std::vector<size_t>(TKind::kLists, 0);
        TExpected oExpected;
    };
    std::vector<std::unique_ptr<File>> vFiles;
    for (const std::string& rsPath : fuzzoracle::WrittenFiles(rsFolder)) {
        RNX_RINEXVERSIONTYPE2 oType;
        const eRNX_ERROR eIdentified = IdentifyFile(rsPath, oType);
        const bool bOurs = eIdentified == eRNX_S_OK && oType.uFileType == TKind::kFileType && IsRinexFileSupported(oType);
        if (!bOurs) {
            if (roCalls.bUnchecked)
                continue;
            if (eIdentified != eRNX_S_OK)
                fuzzoracle::Fail(pWhat, rsPath, "not identified, code " + std::to_string(eIdentified));
            if (oType.uFileType != TKind::kFileType)
                fuzzoracle::Fail(pWhat, rsPath, "identified as file type " + std::to_string(oType.uFileType));
            fuzzoracle::Fail(pWhat, rsPath, "version code " + std::to_string(oType.uVersionCode) + " is not read");
        }
        vFiles.emplace_back(new File(TKind::Header(roAccepted, roCalls, oType.uSatSystem)));
        File& roFile = *vFiles.back();
        roFile.sPath = rsPath;
        roFile.oExpected.ExpectReportedMissing(roCalls.oWriterReports, rsPath);
        const std::string sReports = readback::ReadAndCheckReports(rsPath, roFile.oExpected,
                                                                   [&](IRnxReader& r) { TKind::Attach(r, roFile.oRead); });
        if (!sReports.empty())
            fuzzoracle::Fail(pWhat, rsPath, sReports);
        roFile.vItems = TKind::Read(roFile.oRead);
    }

    // Each accepted record goes to the file whose next record it is; several files only where a
    // record is written to several (a navigation message to its system's file and the mixed one).
    const std::vector<FuzzItem> vAccepted = TKind::Accepted(roAccepted, roCalls);
    std::vector<size_t> vLastFile(TKind::kLists, 0);
    std::map<int, size_t> mLastOfGroup;
    const bool bNothingPromised = roCalls.bWriteFailed || roCalls.bUnchecked;
    std::string sMissing;
    const bool bMayHoldRefused = TKind::kShared && roCalls.bWriteFailed;

    // Which of several files that begin alike took a record often shows only records later. So
    // first a search for a pairing that holds: each accepted record in the files whose next record
    // it is, with equal values, one file of each group, every record read paired and none missing
    // that was promised. It is bounded; where it finds none, the choice below by the records that
    // follow names the difference.
    const size_t uLists = TKind::kLists;
    using Cursors = std::vector<size_t>;
    const auto NextAt = [&](const Cursors& c, size_t f, int iList) {
        const std::vector<FuzzItem>& vItems = vFiles[f]->vItems;
        size_t uAt = c[f * uLists + static_cast<size_t>(iList)];
        while (uAt < vItems.size() && vItems[uAt].iList != iList)
            ++uAt;
        return uAt;
    };
    // The records read numbered through the files, and for each key the accepted records known by it.
    std::vector<size_t> vFirstRead(vFiles.size() + 1, 0);
    for (size_t f = 0; f < vFiles.size(); ++f)
        vFirstRead[f + 1] = vFirstRead[f] + vFiles[f]->vItems.size();
    std::map<std::string, size_t> mKeyIds;
    std::vector<std::vector<size_t>> vKnowing;
    const auto KeyId = [&](const std::string& rsKey) {
        const auto it = mKeyIds.emplace(rsKey, vKnowing.size()).first;
        if (it->second == vKnowing.size())
            vKnowing.emplace_back();
        return it->second;
    };
    for (size_t uItem = 0; uItem < vAccepted.size(); ++uItem) {
        vKnowing[KeyId(vAccepted[uItem].sKey)].push_back(uItem);
        if (!vAccepted[uItem].sOtherKey.empty() && vAccepted[uItem].sOtherKey != vAccepted[uItem].sKey)
            vKnowing[KeyId(vAccepted[uItem].sOtherKey)].push_back(uItem);
    }
    std::vector<size_t> vReadKey(vFirstRead.back());
    for (size_t f = 0; f < vFiles.size(); ++f)
        for (size_t uAt = 0; uAt < vFiles[f]->vItems.size(); ++uAt)
            vReadKey[vFirstRead[f] + uAt] = KeyId(vFiles[f]->vItems[uAt].sKey);
    // Whether record uAt of file f is accepted record uItem, by key and values (each pair compared once).
    std::unordered_map<uint64_t, bool> mSame;
    const auto Same = [&](size_t uItem, size_t f, size_t uAt) {
        const FuzzItem& roItem = vAccepted[uItem];
        const FuzzItem& roRead = vFiles[f]->vItems[uAt];
        if (roRead.iList != roItem.iList || !roItem.KnownBy(roRead.sKey))
            return false;
        const uint64_t uKey = uint64_t(uItem) * vFirstRead.back() + vFirstRead[f] + uAt;
        const auto it = mSame.find(uKey);
        if (it != mSame.end())
            return it->second;
        return mSame[uKey] = fuzzoracle::SameValues<TKind>(roAccepted, roItem, vFiles[f]->oRead, roRead.uIndex);
    };
    const auto Holds = [&](const Cursors& c, size_t f, size_t uItem) {
        const size_t uAt = NextAt(c, f, vAccepted[uItem].iList);
        return uAt < vFiles[f]->vItems.size() && Same(uItem, f, uAt);
    };
    // The files an accepted record could go to, as sets of one file per group, those that go on
    // longest with the records accepted next first.
    const auto Options = [&](size_t uItem, const Cursors& c) {
        const FuzzItem& roItem = vAccepted[uItem];
        std::vector<std::pair<size_t, size_t>> vHolding;  // run, file
        for (size_t f = 0; f < vFiles.size(); ++f) {
            if (!Holds(c, f, uItem))
                continue;
            Cursors oAfter = c;
            oAfter[f * uLists + static_cast<size_t>(roItem.iList)] = NextAt(c, f, roItem.iList) + 1;
            size_t uRun = 0;
            for (size_t uNext = uItem + 1; uNext < vAccepted.size() && uRun < 64; ++uNext) {
                if (vAccepted[uNext].iList != roItem.iList)
                    continue;
                if (!Holds(oAfter, f, uNext))
                    break;
                oAfter[f * uLists + static_cast<size_t>(roItem.iList)] = NextAt(oAfter, f, roItem.iList) + 1;
                ++uRun;
            }
            vHolding.emplace_back(uRun, f);
        }
        // Of files that go on alike, the one whose next record fewer of the records accepted from
        // here on could be first: a record that fits anywhere is left to the one it must take.
        std::map<size_t, size_t> mTakers;
        if (!TKind::kShared && vHolding.size() > 1)
            for (const auto& ro : vHolding) {
                const size_t uAt = NextAt(c, ro.second, roItem.iList);
                const std::vector<size_t>& vOfKey = vKnowing[vReadKey[vFirstRead[ro.second] + uAt]];
                for (auto it = std::lower_bound(vOfKey.begin(), vOfKey.end(), uItem); it != vOfKey.end(); ++it)
                    mTakers[ro.second] += Same(*it, ro.second, uAt);
            }
        std::stable_sort(vHolding.begin(), vHolding.end(), [&](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : mTakers[a.second] < mTakers[b.second];
        });
        std::vector<std::vector<size_t>> vOptions;
        if (vHolding.empty()) {
            if (roItem.bMayVanish || bNothingPromised)
                vOptions.emplace_back();
            return vOptions;
        }
        // Files that hold the same records from here on, each taken by the same records accepted
        // from here on, are alike: trying one of them (of a group, where records are shared) is
        // enough.
        const auto Rest = [&](size_t f) {
            std::vector<std::pair<int, size_t>> v;
            for (size_t u = 0; u < uLists; ++u)
                for (size_t uAt = c[f * uLists + u]; uAt < vFiles[f]->vItems.size(); ++uAt)
                    if (vFiles[f]->vItems[uAt].iList == static_cast<int>(u))
                        v.emplace_back(static_cast<int>(u), uAt);
            return v;
        };
        const auto Alike = [&](size_t f, size_t g) {
            const auto vOfF = Rest(f), vOfG = Rest(g);
            if (vOfF.size() != vOfG.size())
                return false;
            for (size_t u = 0; u < vOfF.size(); ++u) {
                const FuzzItem& roOfF = vFiles[f]->vItems[vOfF[u].second];
                const FuzzItem& roOfG = vFiles[g]->vItems[vOfG[u].second];
                if (vOfF[u].first != vOfG[u].first || roOfF.sKey != roOfG.sKey)
                    return false;
                const std::vector<size_t>& vOfKey = vKnowing[vReadKey[vFirstRead[f] + vOfF[u].second]];
                for (auto it = std::lower_bound(vOfKey.begin(), vOfKey.end(), uItem); it != vOfKey.end(); ++it)
                    if (Same(*it, f, vOfF[u].second) != Same(*it, g, vOfG[u].second))
                        return false;
            }
            return true;
        };
        if constexpr (!TKind::kShared) {
            std::vector<size_t> vTried;
            for (const auto& ro : vHolding) {
                if (std::any_of(vTried.begin(), vTried.end(), [&](size_t g) { return Alike(ro.second, g); }))
                    continue;
                vTried.push_back(ro.second);
                vOptions.push_back({ro.second});
            }
        } else {
            std::vector<std::vector<size_t>> vByGroup;
            std::vector<int> vGroups;
            for (const auto& ro : vHolding) {
                const int iGroup = TKind::Group(vFiles[ro.second]->oRead);
                const auto it = std::find(vGroups.begin(), vGroups.end(), iGroup);
                if (it == vGroups.end()) {
                    vGroups.push_back(iGroup);
                    vByGroup.push_back({ro.second});
                } else {
                    std::vector<size_t>& vOf = vByGroup[static_cast<size_t>(it - vGroups.begin())];
                    if (std::none_of(vOf.begin(), vOf.end(), [&](size_t g) { return Alike(ro.second, g); }))
                        vOf.push_back(ro.second);
                }
            }
            vOptions.emplace_back();
            for (const std::vector<size_t>& vOf : vByGroup) {
                std::vector<std::vector<size_t>> vWider;
                for (const std::vector<size_t>& vSoFar : vOptions)
                    for (size_t f : vOf) {
                        vWider.push_back(vSoFar);
                        vWider.back().push_back(f);
                    }
                vOptions.swap(vWider);
            }
            // A message one of its two writers refused for its version (10) is in the other's file
            // alone, and the call returned 0: where an equal message follows, the file of the
            // other group may hold that one.
            if (vByGroup.size() > 1)
                for (const std::vector<size_t>& vOf : vByGroup)
                    for (size_t f : vOf)
                        vOptions.push_back({f});
        }
        // A record that may be missing may also have been left out where a file could hold it:
        // that record read may be a later one's.
        if (roItem.bMayVanish || bNothingPromised)
            vOptions.emplace_back();
        return vOptions;
    };
    const auto Complete = [&](const Cursors& c) {
        for (size_t f = 0; f < vFiles.size() && !bMayHoldRefused; ++f)
            for (size_t uList = 0; uList < uLists; ++uList)
                if (NextAt(c, f, static_cast<int>(uList)) < vFiles[f]->vItems.size())
                    return false;
        return true;
    };
    struct Step {
        size_t uItem;
        Cursors oCursors;
        std::vector<std::vector<size_t>> vOptions;
        size_t uNext;
    };
    std::vector<Step> vPath;
    struct StateHash {
        size_t operator()(const std::pair<size_t, Cursors>& ro) const
        {
            size_t uHash = ro.first;
            for (size_t u : ro.second)
                uHash = uHash * 1000003u ^ u;
            return uHash;
        }
    };
    std::unordered_set<std::pair<size_t, Cursors>, StateHash> sSeen;
    // A pairing can still hold only where what is left of every file is, record by record and in
    // its order, among the records accepted from here on: a wrong early choice shows at once, not
    // after every choice of the records that follow has been tried.
    // Where a record goes to one file only, the records read of one key that are left need as many
    // accepted from here on that know that key: records that may vanish are not left out beyond that.
    std::vector<size_t> vLeft(vKnowing.size());
    const auto Enough = [&](size_t uItem, const Cursors& c) {
        std::fill(vLeft.begin(), vLeft.end(), 0);
        for (size_t f = 0; f < vFiles.size(); ++f)
            for (size_t uList = 0; uList < uLists; ++uList) {
                const std::vector<FuzzItem>& vItems = vFiles[f]->vItems;
                for (size_t uAt = c[f * uLists + uList]; uAt < vItems.size(); ++uAt)
                    if (vItems[uAt].iList == static_cast<int>(uList))
                        ++vLeft[vReadKey[vFirstRead[f] + uAt]];
            }
        for (size_t uKey = 0; uKey < vLeft.size(); ++uKey) {
            const std::vector<size_t>& vOfKey = vKnowing[uKey];
            if (vLeft[uKey] > 0 && static_cast<size_t>(vOfKey.end() - std::lower_bound(vOfKey.begin(), vOfKey.end(),
                                                                                      uItem)) < vLeft[uKey])
                return false;
        }
        return true;
    };
    const auto Reachable = [&](size_t uItem, const Cursors& c) {
        if (bMayHoldRefused)
            return true;
        if (!TKind::kShared && !Enough(uItem, c))
            return false;
        for (size_t f = 0; f < vFiles.size(); ++f)
            for (size_t uList = 0; uList < uLists; ++uList) {
                const int iList = static_cast<int>(uList);
                const std::vector<FuzzItem>& vItems = vFiles[f]->vItems;
                size_t uNext = uItem;
                for (size_t uAt = NextAt(c, f, iList); uAt < vItems.size(); ++uAt) {
                    if (vItems[uAt].iList != iList)
                        continue;
                    // Only records known by its key can be it.
                    const std::vector<size_t>& vOfKey = vKnowing[vReadKey[vFirstRead[f] + uAt]];
                    auto it = std::lower_bound(vOfKey.begin(), vOfKey.end(), uNext);
                    while (it != vOfKey.end() && !Same(*it, f, uAt))
                        ++it;
                    if (it == vOfKey.end())
                        return false;
                    uNext = *it + 1;
                }
            }
        return true;
    };
    const auto Enter = [&](size_t uItem, Cursors c) {
        if (uItem == vAccepted.size())
            return Complete(c);
        if (!Reachable(uItem, c))
            return false;
        if (sSeen.insert({uItem, c}).second) {
            std::vector<std::vector<size_t>> vOptions = Options(uItem, c);
            vPath.push_back({uItem, std::move(c), std::move(vOptions), 0});
        }
        return false;
    };
    bool bPlanned = Enter(0, Cursors(vFiles.size() * uLists, 0));
    for (size_t uSteps = 0; !bPlanned && !vPath.empty() && uSteps < 500000; ++uSteps) {
        Step& roStep = vPath.back();
        if (roStep.uNext == roStep.vOptions.size()) {
            vPath.pop_back();
            continue;
        }
        const size_t uItem = roStep.uItem;
        const int iList = vAccepted[uItem].iList;
        Cursors oAfter = roStep.oCursors;
        for (size_t f : roStep.vOptions[roStep.uNext])
            oAfter[f * uLists + static_cast<size_t>(iList)] = NextAt(roStep.oCursors, f, iList) + 1;
        ++roStep.uNext;
        bPlanned = Enter(uItem + 1, std::move(oAfter));
    }
    std::vector<std::vector<size_t>> vPlan(bPlanned ? vAccepted.size() : 0);
    if (bPlanned)
        for (const Step& roStep : vPath)
            vPlan[roStep.uItem] = roStep.vOptions[roStep.uNext - 1];

    for (size_t uItem = 0; uItem < vAccepted.size(); ++uItem) {
        const FuzzItem& roItem = vAccepted[uItem];
        std::vector<size_t> vCandidates;
        std::vector<size_t> vSameValues;
        for (size_t f = 0; f < vFiles.size(); ++f) {
            File& roFile = *vFiles[f];
            size_t uAt = roFile.vCursor[roItem.iList];
            while (uAt < roFile.vItems.size() && roFile.vItems[uAt].iList != roItem.iList)
                ++uAt;
            roFile.vCursor[roItem.iList] = uAt;
            if (uAt < roFile.vItems.size() && roItem.KnownBy(roFile.vItems[uAt].sKey)) {
                vCandidates.push_back(f);
                if (fuzzoracle::SameValues<TKind>(roAccepted, roItem, roFile.oRead, roFile.vItems[uAt].uIndex))
                    vSameValues.push_back(f);
            }
        }
        // Where every file takes the record, two of one key (a satellite's messages of one time)
        // are told apart by their values, else a file would be paired with the wrong one of them;
        // so are files of one record each that hold two of one key. Left by their keys alone where
        // no file holds it unchanged, so that the difference is named.
        if (!vSameValues.empty() && (TKind::kShared || vSameValues.size() < vCandidates.size()))
            vCandidates.swap(vSameValues);
        if (bPlanned)
            vCandidates = vPlan[uItem];
        else {
            // A record that may be missing leaves the records read of its key to the later ones of that
            // key that must be there, where these need them all.
            if constexpr (!TKind::kShared) {
                if (roItem.bMayVanish && !vCandidates.empty()) {
                    size_t uMust = 0, uHeld = 0;
                    for (size_t uNext = uItem + 1; uNext < vAccepted.size(); ++uNext)
                        if (vAccepted[uNext].iList == roItem.iList && !vAccepted[uNext].bMayVanish &&
                            vAccepted[uNext].KnownBy(roItem.sKey))
                            ++uMust;
                    for (const auto& pFile : vFiles)
                        for (size_t u = pFile->vCursor[roItem.iList]; u < pFile->vItems.size(); ++u)
                            if (pFile->vItems[u].iList == roItem.iList && roItem.KnownBy(pFile->vItems[u].sKey))
                                ++uHeld;
                    if (uHeld <= uMust)
                        continue;
                }
            }
        }
        if (vCandidates.empty()) {
            if (roItem.bMayVanish || bNothingPromised || !sMissing.empty())
                continue;
            // Told after the records read that were not accepted: one of them is often the cause.
            sMissing = roItem.sKey + " accepted (returned 0), in no file written (" + std::to_string(vFiles.size()) +
                       " files";
            for (const auto& pFile : vFiles) {
                const size_t uAt = pFile->vCursor[roItem.iList];
                sMissing += "; " + pFile->sPath + " holds next " +
                            (uAt < pFile->vItems.size() ? pFile->vItems[uAt].sKey : std::string("nothing"));
            }
            sMissing += ")";
            continue;
        }
        // Files that begin alike (a period coming back, a named file and a default one): the one
        // that goes on with the records accepted next, then the one the last record went to.
        const auto Run = [&](size_t f) {
            const File& roFile = *vFiles[f];
            size_t uAt = roFile.vCursor[roItem.iList] + 1, uRun = 0;
            for (size_t uNext = uItem + 1; uNext < vAccepted.size() && uRun < 64; ++uNext) {
                if (vAccepted[uNext].iList != roItem.iList)
                    continue;
                while (uAt < roFile.vItems.size() && roFile.vItems[uAt].iList != roItem.iList)
                    ++uAt;
                if (uAt >= roFile.vItems.size() || !vAccepted[uNext].KnownBy(roFile.vItems[uAt].sKey))
                    break;
                // Records of one key written to several files are told apart by their values.
                if (TKind::kShared && !fuzzoracle::SameValues<TKind>(roAccepted, vAccepted[uNext], roFile.oRead,
                                                                     roFile.vItems[uAt].uIndex))
                    break;
                ++uRun;
                ++uAt;
            }
            return uRun;
        };
        const auto Choose = [&](const std::vector<size_t>& vOf) {
            const size_t uLast = vLastFile[roItem.iList];
            size_t uChosen = vOf[0], uBest = vOf.size() > 1 ? Run(vOf[0]) : 0;
            for (size_t f : vOf) {
                if (vOf.size() == 1)
                    break;
                const size_t uRun = Run(f);
                if (uRun > uBest || (uRun == uBest && f == uLast)) {
                    uChosen = f;
                    uBest = uRun;
                }
            }
            return uChosen;
        };
        if (bPlanned) {
            // Paired by the search above.
        } else if constexpr (!TKind::kShared) {
            vCandidates.assign(1, Choose(vCandidates));
        } else {
            // A record written to several files goes to one file of each group (its system's file
            // and the mixed one), never to two files of one group: the file its writer went on
            // with, else the one that goes on with the records accepted next.
            std::vector<size_t> vChosen;
            std::vector<int> vGroups;
            for (size_t f : vCandidates) {
                const int iGroup = TKind::Group(vFiles[f]->oRead);
                if (std::find(vGroups.begin(), vGroups.end(), iGroup) != vGroups.end())
                    continue;
                vGroups.push_back(iGroup);
                std::vector<size_t> vOf;
                for (size_t g : vCandidates)
                    if (TKind::Group(vFiles[g]->oRead) == iGroup)
                        vOf.push_back(g);
                const auto itLast = mLastOfGroup.find(iGroup);
                const bool bGoesOn =
                    itLast != mLastOfGroup.end() && std::find(vOf.begin(), vOf.end(), itLast->second) != vOf.end();
                const size_t uChosen = bGoesOn ? itLast->second : Choose(vOf);
                mLastOfGroup[iGroup] = uChosen;
                vChosen.push_back(uChosen);
            }
            vCandidates.swap(vChosen);
        }
        if (!TKind::kShared)
            vLastFile[roItem.iList] = vCandidates[0];
        for (size_t f : vCandidates) {
            File& roFile = *vFiles[f];
            FuzzItem oItem = roItem;
            oItem.bAsOther = roFile.vItems[roFile.vCursor[roItem.iList]].sKey != roItem.sKey;
            TKind::Add(roFile.oExpected, roAccepted, oItem);
            ++roFile.vCursor[roItem.iList];
        }
    }
    // A message refused with a write error (9) may be in the one of its two files that could be
    // written: the host was told.
    for (const auto& pFile : vFiles)
        for (size_t uList = 0; uList < TKind::kLists && !bMayHoldRefused; ++uList)
            for (size_t u = pFile->vCursor[uList]; u < pFile->vItems.size(); ++u)
                if (pFile->vItems[u].iList == static_cast<int>(uList))
                    fuzzoracle::Fail(pWhat, pFile->sPath, pFile->vItems[u].sKey + " read, not written (or not in the order written)");
    if (!sMissing.empty()) {
        if (fuzzoracle::ReportOnly()) {
            std::fprintf(stderr, "fuzz: open difference: %s: %s\n", pWhat, sMissing.c_str());
            throw fuzzoracle::FuzzOpenDifference{};
        }
        std::fprintf(stderr, "fuzz: %s: %s\n", pWhat, sMissing.c_str());
        if (!vFiles.empty())
            fuzzoracle::Fail(pWhat, vFiles.front()->sPath, "a record accepted is missing");
        std::abort();
    }

    // Item by item where the header is known for every file.
    if (roCalls.bHeaderMoved || bNothingPromised || !TKind::HeaderKnown(roAccepted, roCalls))
        return;
    for (const auto& pFile : vFiles) {
        const readback::Result oResult = TKind::Compare(pFile->sPath, pFile->oExpected);
        if (!oResult)
            fuzzoracle::Fail(pWhat, pFile->sPath, oResult.sDifference);
    }
}

#endif

// The reader facade: run states, failed and skipped sources, stop and pause from the outputs,
// resume and restart, the time window, the station index and replacing the inputs at any time.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "RnxPlatform.h"
#include "r2_test_sources.h"
#include "recording_listener.h"
#include "test_files.h"

using r2test::CMemorySource;

namespace {

// Full path of a file in the test data directory.
std::string Fixture(const char* pName)
{
    return RnxJoinPath(KVORINEX_TEST_DATA_DIR, pName);
}

// Records every call; answers chosen per operation and per call number (1-based); a hook runs
// inside each call (nested calls on the facade).
class COutput : public IRnxReaderOutputObs {
public:
    // The order of entries is the order of the calls. Tests clear this list between runs without
    // touching the counters.
    std::vector<std::string> vCalls;           // "source:<name>", "state:<n>", "epoch:<seconds>", ...
    // Outer key is the kind as passed to Call, inner key the number of that call. Numbers run on
    // over several Convert calls, so an entry fires once unless mCounts is cleared.
    std::map<std::string, std::map<int, eRNX_READSTATUS>> mAnswers;
    std::map<std::string, int> mCounts;
    // Stays installed until it is replaced, so it also runs for later Convert and ReadStation
    // calls.
    std::function<void(const std::string&)> fHook;
    std::vector<RNX_OBSHEADER> vHeaders;
    int iEpochs = 0;

    // Every override ends here. The call is logged and counted before the hook runs, and the
    // answer is looked up after it, so a hook sees up-to-date lists and could still change the
    // answer of the current call.
    eRNX_READSTATUS Call(const std::string& rsKind, const std::string& rsDetail = "")
    {
        vCalls.push_back(rsDetail.empty() ? rsKind : rsKind + ":" + rsDetail);
        // A missing entry starts at 0, so the first call gets number 1.
        const int iNumber = ++mCounts[rsKind];
        if (fHook)
            fHook(rsKind);
        const auto itKind = mAnswers.find(rsKind);
        if (itKind != mAnswers.end()) {
            const auto it = itKind->second.find(iNumber);
            if (it != itKind->second.end())
                return it->second;
        }
        // Calls without a prepared answer let the reading go on.
        return eRNX_READ_CONTINUE;
    }
    // Total since mCounts was last cleared, whereas Filtered looks at vCalls. After clearing just
    // vCalls, the two differ.
    int Count(const std::string& rsKind) const
    {
        const auto it = mCounts.find(rsKind);
        return it == mCounts.end() ? 0 : it->second;
    }
    // Compares the beginning of the entry only: "epoch" finds "epoch:30/2" but not
    // "firstepochheader", while "marker" would also find "markertype".
    std::vector<std::string> Filtered(const std::string& rsPrefix) const
    {
        std::vector<std::string> v;
        for (const std::string& rs : vCalls)
            if (rs.compare(0, rsPrefix.size(), rsPrefix) == 0)
                v.push_back(rs);
        return v;
    }

    // Most of these overrides log the kind alone. The source name, section, marker name, epoch and
    // header also leave a detail that tests compare.
    eRNX_READSTATUS OnSource(const std::string& rsName) override { return Call("source", rsName); }
    eRNX_READSTATUS Reserved1() override { return Call("reserved"); }
    eRNX_READSTATUS OnState(const uint32_t& ruSection) override { return Call("state", std::to_string(ruSection)); }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE&) override { return Call("version"); }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE&) override { return Call("program"); }
    eRNX_READSTATUS OnComment(const std::string&) override { return Call("comment"); }
    eRNX_READSTATUS OnMarkerName(const std::string& rs) override { return Call("marker", rs); }
    eRNX_READSTATUS OnMarkerNumber(const std::string&) override { return Call("number"); }
    eRNX_READSTATUS OnMarkerType(const uint32_t&) override { return Call("markertype"); }
    eRNX_READSTATUS OnObserverAgency(const std::string&, const std::string&) override { return Call("observer"); }
    eRNX_READSTATUS OnReceiver(const std::string&, const std::string&, const std::string&) override
    {
        return Call("receiver");
    }
    eRNX_READSTATUS OnAntenna(const std::string&, const std::string&) override { return Call("antenna"); }
    eRNX_READSTATUS OnApproxPosition(const RNX_APPROXPOSITION&) override { return Call("position"); }
    eRNX_READSTATUS OnAntennaDelta(const RNX_ANTENNADELTA&) override { return Call("delta"); }
    eRNX_READSTATUS OnAntennaPhaseCenter(const RNX_ANTPHASECENTER&) override { return Call("phasecenter"); }
    eRNX_READSTATUS OnAntennaBoresight(const RNX_ANTENNAXYZ&) override { return Call("boresight"); }
    eRNX_READSTATUS OnAntennaZeroDirAzimuth(const double&) override { return Call("zerodirazi"); }
    eRNX_READSTATUS OnAntennaZeroDirXyz(const RNX_ANTENNAXYZ&) override { return Call("zerodirxyz"); }
    eRNX_READSTATUS OnCenterOfMass(const RNX_ANTENNAXYZ&) override { return Call("centerofmass"); }
    eRNX_READSTATUS OnSysObsTypes(const RNX_SYSOBSTYPES&) override { return Call("obstypes"); }
    eRNX_READSTATUS OnInterval(const double&) override { return Call("interval"); }
    eRNX_READSTATUS OnTimeOfFirstObs(const RNX_DATETIME&) override { return Call("firstobs"); }
    eRNX_READSTATUS OnTimeOfLastObs(const RNX_DATETIME&) override { return Call("lastobs"); }
    eRNX_READSTATUS OnRcvClockOffsAppl(uint8_t) override { return Call("clockoffs"); }
    eRNX_READSTATUS OnDcbsApplied(const RNX_CORRAPPLIED&) override { return Call("dcbs"); }
    eRNX_READSTATUS OnPcvsApplied(const RNX_CORRAPPLIED&) override { return Call("pcvs"); }
    eRNX_READSTATUS OnPhaseShift(const RNX_PHASESHIFT&, const double&) override { return Call("phaseshift"); }
    eRNX_READSTATUS OnGlonassSlotFrq(const std::vector<RNX_GLOSLOTFRQ>&) override { return Call("slotfrq"); }
    eRNX_READSTATUS OnGlonassCodPhsBis(const RNX_GLOCODPHSBIS&) override { return Call("codphsbis"); }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS&) override { return Call("leap"); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t&) override { return Call("leapcurrent"); }
    eRNX_READSTATUS OnNrOfSatellites(const uint8_t&) override { return Call("nrofsat"); }
    eRNX_READSTATUS OnPrnNrOfObs(const RNX_PRNOBSCOUNT&) override { return Call("prnnrofobs"); }
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
    {
        ++iEpochs;
        // Gives seconds within the hour and the number of satellites: 00:01:00 with two satellites
        // becomes "epoch:60/2". The hour is left out and fractions are cut off, which is enough
        // for the short fixtures.
        return Call("epoch", std::to_string(int(roEpoch.oEpoch.uMinute) * 60 + int(roEpoch.oEpoch.dSeconds)) + "/" +
                                 std::to_string(roEpoch.vSatellites.size()));
    }
    eRNX_READSTATUS OnEventEpoch(const RNX_OBSEVENT&) override { return Call("event"); }
    eRNX_READSTATUS OnFirstEpochHeader(const RNX_OBSHEADER&) override { return Call("firstepochheader"); }
    eRNX_READSTATUS OnHeader(const RNX_OBSHEADER& roHeader) override
    {
        // Kept as a copy, because tests hand the header back to ReadStation after this call has
        // returned.
        vHeaders.push_back(roHeader);
        return Call("header", roHeader.sMarkerName);
    }
};

// A new facade for each test with listener and observation output already registered. Observation
// sources need both: without a listener they are skipped.
class ReaderFacade : public ::testing::Test {
protected:
    void SetUp() override
    {
        GetNewRnxReader(pReader);
        ASSERT_NE(pReader, nullptr);
        pReader->SetErrorListener(&oListener);
        pReader->SetOutputObs(&oOutput);
    }
    // Runs after the test body, when sources local to the body no longer exist. Releasing a paused
    // facade closes its source, so a test that pauses on such a source must finish the run or
    // replace the input before it returns.
    void TearDown() override { ReleaseRnxReader(pReader); }

    IRnxReader* pReader = nullptr;
    CRecordingListener oListener;
    COutput oOutput;
};

// The three epochs of station A, each with two satellites, as OnEpoch writes them.
const std::vector<std::string> vEpochsA = {"epoch:0/2", "epoch:30/2", "epoch:60/2"};

// Station B with its second epoch at 00:00:45, written into the build tree; empty when that fails.
std::string StationBWithOtherEpochs()
{
    std::string sText = ReadFile(Fixture("obs-gps-station-b.rnx"));
    const std::string sFrom = "> 2020 01 01 00 00 30.0000000";
    const size_t uAt = sText.find(sFrom);
    // An unchanged file would have the same epoch times as station A and make the replay test
    // meaningless, so a missing pattern gives the empty result that the caller asserts against.
    if (uAt == std::string::npos)
        return std::string();
    sText.replace(uAt, sFrom.size(), "> 2020 01 01 00 00 45.0000000");
    const std::string sPath = RnxJoinPath(KVORINEX_BINARY_DIR, "readerfacade-station-b.rnx");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is read back.
    std::ofstream(sPath, std::ios::binary) << sText;
    // Reading back catches a file that could not be created or was written only in part.
    return ReadFile(sPath) == sText ? sPath : std::string();
}

// GetOptions gives the value both as result and through its argument, and SetOptions returns what
// was set. Convert without inputs succeeds, calls no output and leaves the state idle.
TEST_F(ReaderFacade, NewFacade)
{
    uint32_t uOptions = 0;
    EXPECT_EQ(pReader->GetOptions(uOptions), 8u);
    EXPECT_EQ(uOptions, 8u);
    EXPECT_EQ(pReader->SetOptions(3u), 3u);
    EXPECT_EQ(pReader->GetOptions(uOptions), 3u);
    EXPECT_EQ(pReader->SetOptions2(1u), 1u);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_IDLE);
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_IDLE);
    EXPECT_TRUE(oOutput.vCalls.empty());
}

// The source name comes before anything else, and the call for section 4 comes last. Between them
// the header and data sections are announced once each.
TEST_F(ReaderFacade, ReadsAFileFromSourceToEnd)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    ASSERT_FALSE(oOutput.vCalls.empty());
    EXPECT_EQ(oOutput.vCalls.front(), "source:" + Fixture("obs-gps-station-a.rnx"));
    EXPECT_EQ(oOutput.Filtered("state"), std::vector<std::string>({"state:1", "state:2", "state:4"}));
    EXPECT_EQ(oOutput.vCalls.back(), "state:4");
    EXPECT_EQ(oOutput.Filtered("epoch"), vEpochsA);
    EXPECT_TRUE(oListener.vErrors.empty());
}

// Line ends do not matter, and a last line without a line feed loses nothing.
TEST_F(ReaderFacade, LineEndVariantsGiveTheSameCalls)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    pReader->Convert();
    // A copy, because the loop clears the list before each variant.
    const std::vector<std::string> vReference = oOutput.vCalls;
    for (const char* pName : {"obs-gps-station-a-crlf.rnx", "obs-gps-station-a-no-final-lf.rnx"}) {
        oOutput.vCalls.clear();
        pReader->SetInputFiles({Fixture(pName)});
        pReader->Convert();
        // Equal sizes are asserted first, as the loop below indexes both lists.
        ASSERT_EQ(oOutput.vCalls.size(), vReference.size()) << pName;
        // Starts at 1 because entry 0 holds the path, which differs for each file.
        for (size_t u = 1; u < vReference.size(); ++u)
            EXPECT_EQ(oOutput.vCalls[u], vReference[u]) << pName;
    }
}

// Four inputs fail in different ways before a reader runs: a null pointer, a failing open, content
// without identification and an unsupported version. Each gives one error in input order, the null
// source with an empty name, and the fifth is read normally.
TEST_F(ReaderFacade, FailedSourcesAreReportedWithTheirOwnNamesAndSkipped)
{
    CMemorySource oNoOpen("", "cannot-open");
    oNoOpen.bFailOpen = true;
    CMemorySource oComment(ReadFile(Fixture("ident-comment-first.rnx")), "not-identified");
    CMemorySource oOld(ReadFile(Fixture("obs-211-header-only.rnx")), "rinex-211");
    CMemorySource oGood(ReadFile(Fixture("obs-gps-station-a.rnx")), "good");
    pReader->SetInputSources({nullptr, &oNoOpen, &oComment, &oOld, &oGood});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    const std::vector<std::pair<eRNX_ERROR, std::string>> vExpected = {
        {eRNX_E_FILE_NOT_FOUND, ""},
        {eRNX_E_FILE_NOT_FOUND, "cannot-open"},
        {eRNX_E_HEADER_DATA_MISSING, "not-identified"},
        {eRNX_E_FORMAT_VERSION_NOT_SUPPORTED, "rinex-211"}};
    EXPECT_EQ(oListener.vErrors, vExpected);
    // Opens and closes must balance even for the sources that were opened for identification and
    // then rejected.
    for (CMemorySource* pSource : {&oNoOpen, &oComment, &oOld, &oGood}) {
        EXPECT_EQ(pSource->iCloses, pSource->iOpens) << pSource->sName;
        EXPECT_FALSE(pSource->bOpen) << pSource->sName;
    }
    // A rejected source is never announced to the output.
    EXPECT_EQ(oOutput.Filtered("source"), std::vector<std::string>({"source:good"}));
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
}

// Convert gives the result of the last reader run: here its start failed on the source's name.
TEST_F(ReaderFacade, ResultOfTheLastReader)
{
    CMemorySource oNameless(ReadFile(Fixture("obs-gps-station-a.rnx")), "nameless");
    oNameless.bFailName = true;
    pReader->SetInputSources({&oNameless});
    // Unlike the failures above, which are only reported, this one occurs after a reader was
    // chosen, so its result becomes the result of Convert. The run still counts as finished, the
    // source is closed and not even OnSource was called.
    EXPECT_EQ(pReader->Convert(), eRNX_E_FILE_READ_ERROR);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_FALSE(oNameless.bOpen);
    EXPECT_TRUE(oOutput.vCalls.empty());
}

// The missing file goes to the listener with its own path. Convert returns success because the
// second file was read after it.
TEST_F(ReaderFacade, MissingFirstFileThenTheSecondIsRead)
{
    pReader->SetInputFiles({Fixture("missing.rnx"), Fixture("obs-gps-station-b.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    ASSERT_EQ(oListener.vErrors.size(), 1u);
    EXPECT_EQ(oListener.vErrors[0].first, eRNX_E_FILE_NOT_FOUND);
    EXPECT_EQ(oListener.vErrors[0].second, Fixture("missing.rnx"));
    EXPECT_EQ(oOutput.Filtered("source"), std::vector<std::string>({"source:" + Fixture("obs-gps-station-b.rnx")}));
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
}

// A source whose kind has no registered output is passed over without an error. The second half
// takes away the listener, which leaves the observation file without a reader too.
TEST_F(ReaderFacade, SourcesWithoutAReaderAreSkippedSilently)
{
    // No navigation output; then an observation file while no listener is registered.
    pReader->SetInputFiles({Fixture("nav-304-header-only.rnx"), Fixture("obs-gps-station-a.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_TRUE(oListener.vErrors.empty());
    EXPECT_EQ(oOutput.Count("source"), 1);

    oOutput.vCalls.clear();
    // The counters are cleared along with the list, so both describe only the next run.
    oOutput.mCounts.clear();
    pReader->SetErrorListener(nullptr);
    // A run that starts no reader leaves the state as it was, so the value is taken before
    // Convert.
    const eRNX_RUNSTATE eBefore = pReader->GetState();
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_TRUE(oOutput.vCalls.empty());
    EXPECT_EQ(pReader->GetState(), eBefore);
}

// Calls Convert from inside outputs of the running Convert. The inner calls return at once with a
// warning, the state remains running, and the outer run loses nothing.
TEST_F(ReaderFacade, NestedConvertIsRefused)
{
    std::vector<eRNX_ERROR> vNested;
    std::vector<eRNX_RUNSTATE> vStates;
    oOutput.fHook = [&](const std::string& rsKind) {
        if (rsKind == "epoch" || rsKind == "source") {
            vNested.push_back(pReader->Convert());
            vStates.push_back(pReader->GetState());
        }
    };
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    // One call from the source announcement and three from the epochs. The hook fills both vectors
    // together, so this size also covers vStates.
    ASSERT_EQ(vNested.size(), 4u);
    for (size_t u = 0; u < vNested.size(); ++u) {
        EXPECT_EQ(vNested[u], eRNX_W_ALREADY_CONVERTING);
        EXPECT_EQ(vStates[u], eRNX_STATE_RUNNING);
    }
    EXPECT_EQ(oOutput.Filtered("epoch"), vEpochsA);
}

// The second epoch is delivered and then answered with a pause. The resume continues with the
// third and neither announces the source again nor repeats an epoch: 3 from a and 3 from b make 6.
TEST_F(ReaderFacade, PauseAndResume)
{
    CMemorySource oA(ReadFile(Fixture("obs-gps-station-a.rnx")), "a");
    CMemorySource oB(ReadFile(Fixture("obs-gps-station-b.rnx")), "b");
    pReader->SetInputSources({&oA, &oB});
    oOutput.mAnswers["epoch"][2] = eRNX_READ_PAUSE;
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    EXPECT_EQ(oOutput.Filtered("epoch"), std::vector<std::string>({"epoch:0/2", "epoch:30/2"}));
    EXPECT_TRUE(oA.bOpen);   // the paused source stays open

    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_EQ(oOutput.Filtered("source"), std::vector<std::string>({"source:a", "source:b"}));
    EXPECT_EQ(oOutput.Count("epoch"), 6);
    EXPECT_EQ(oOutput.Filtered("state:4").size(), 2u);
    EXPECT_FALSE(oA.bOpen);
    EXPECT_FALSE(oB.bOpen);
}

// The pause falls between two sources. The resume must go on to the second file, with one end call
// per file and no epoch of the first read again.
TEST_F(ReaderFacade, PauseAtTheEndOfASourceDoesNotFinishItTwice)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), Fixture("obs-gps-station-b.rnx")});
    oOutput.mAnswers["state"][3] = eRNX_READ_PAUSE;   // 1, 2, then 4 of the first file
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    EXPECT_EQ(oOutput.Count("source"), 1);
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_EQ(oOutput.Count("source"), 2);
    EXPECT_EQ(oOutput.Filtered("state:4").size(), 2u);
    EXPECT_EQ(oOutput.Count("epoch"), 6);
}

// A stop at the end of a source ends the whole run and leaves it finished rather than paused. The
// next Convert therefore starts again with the first file: 1 source from the first run and 3 from
// the second make 4.
TEST_F(ReaderFacade, StopAtTheEndOfTheFirstOfThreeThenRestart)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), Fixture("obs-gps-station-b.rnx"), Fixture("obs-gps-station-a-crlf.rnx")});
    oOutput.mAnswers["state"][3] = eRNX_READ_STOP;
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_EQ(oOutput.Count("source"), 1);
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(oOutput.Count("source"), 4);
    EXPECT_EQ(oOutput.Filtered("source")[1], "source:" + Fixture("obs-gps-station-a.rnx"));
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
}

// A stop answered during the data ends that source; the run ends only when the end-of-source
// answer says so.
TEST_F(ReaderFacade, StopDuringTheDataEndsOnlyTheSource)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), Fixture("obs-gps-station-b.rnx")});
    oOutput.mAnswers["epoch"][1] = eRNX_READ_STOP;
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(oOutput.Count("source"), 2);
    // One epoch from the first file, which the stop ended early, and all three from the second.
    EXPECT_EQ(oOutput.Count("epoch"), 4);
}

// A finished run is not remembered as done: the same inputs are opened and read again from the
// first, giving 2 × 3 epochs.
TEST_F(ReaderFacade, RestartAfterFinish)
{
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(oOutput.Count("source"), 2);
    EXPECT_EQ(oOutput.Count("epoch"), 6);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
}

TEST_F(ReaderFacade, TimeWindow)
{
    RNX_DATETIME oZero;
    RNX_DATETIME oFirst;
    // Start of the window: 00:00:30 on the first day of the fixture, with hour and minute left at
    // zero. The two copies below each break one condition, the time system and the day.
    oFirst.uTimeSystem = 1;
    oFirst.uYear = 2020;
    oFirst.uMonth = 1;
    oFirst.uDay = 1;
    oFirst.dSeconds = 30.0;
    RNX_DATETIME oNoSystem = oFirst;
    oNoSystem.uTimeSystem = 0;
    RNX_DATETIME oInvalid = oFirst;
    oInvalid.uDay = 32;
    // The single setters refuse an end that is not a usable epoch, and for them an all-zero value
    // is refused as well. Nothing is stored by these three calls.
    EXPECT_EQ(pReader->SetFirstEpoch(oNoSystem), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pReader->SetFirstEpoch(oInvalid), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pReader->SetLastEpoch(oZero), eRNX_W_DATA_INVALID);
    EXPECT_EQ(pReader->SetEpochRange(oFirst, oNoSystem), eRNX_W_DATA_INVALID);   // the first end is stored
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    pReader->Convert();
    // The epoch at 0 s lies before the window. The one at exactly 30 s is kept because the limit
    // belongs to the window.
    EXPECT_EQ(oOutput.Filtered("epoch"), std::vector<std::string>({"epoch:30/2", "epoch:60/2"}));

    // Once set, the window cannot be cleared with an all-zero epoch.
    EXPECT_EQ(pReader->SetFirstEpoch(oZero), eRNX_W_DATA_INVALID);
    oOutput.vCalls.clear();
    pReader->Convert();
    EXPECT_EQ(oOutput.Filtered("epoch"), std::vector<std::string>({"epoch:30/2", "epoch:60/2"}));
}

// With eRNX_RO_DOM set, Convert delivers headers and keeps the readers, and ReadStation later
// replays the epochs of the station whose header it is given.
TEST_F(ReaderFacade, StationIndex)
{
    RNX_OBSHEADER oUnknown;
    // Without the option the call is refused before any search. With it, an index that is still
    // empty gives the not-found error instead.
    EXPECT_EQ(pReader->ReadStation(oUnknown), eRNX_E_DOM_NOT_ENABLED);
    pReader->SetOptions(eRNX_RO_DOM | eRNX_RO_APPLY_PHASE_SHIFTS);
    EXPECT_EQ(pReader->ReadStation(oUnknown), eRNX_E_STATION_NOT_FOUND);
    // Station B's second epoch is 15 s later than A's, so that a replay shows whose epochs it gives.
    const std::string sB = StationBWithOtherEpochs();
    ASSERT_FALSE(sB.empty());
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), sB});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    // The epochs are held back until a replay asks for them.
    EXPECT_EQ(oOutput.Count("epoch"), 0);
    ASSERT_EQ(oOutput.vHeaders.size(), 2u);
    // An empty header matches neither station, even now that the index has entries.
    EXPECT_EQ(pReader->ReadStation(oUnknown), eRNX_E_STATION_NOT_FOUND);
    // A separate copy, so the headers passed to ReadStation stay in place whatever the output adds
    // to its own list during a replay.
    const std::vector<RNX_OBSHEADER> vHeaders = oOutput.vHeaders;
    const std::vector<std::string> vEpochsB = {"epoch:0/2", "epoch:45/2", "epoch:60/2"};
    // In either order, each replay gives its own station's epochs and nothing of the other.
    for (size_t u : {1u, 0u, 1u}) {
        // Leaves only the calls of this replay. The order B, A, B covers going back to an earlier
        // source and replaying a station a second time.
        oOutput.vCalls.clear();
        EXPECT_EQ(pReader->ReadStation(vHeaders[u]), eRNX_S_OK);
        EXPECT_EQ(oOutput.Filtered("epoch"), u == 0 ? vEpochsA : vEpochsB) << vHeaders[u].sMarkerName;
        EXPECT_EQ(oOutput.Count("event"), 0);
    }
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    // Taking the option away blocks the replay although the index was filled before.
    pReader->SetOptions(eRNX_RO_APPLY_PHASE_SHIFTS);
    EXPECT_EQ(pReader->ReadStation(oOutput.vHeaders[0]), eRNX_E_DOM_NOT_ENABLED);
}

// Replacing the inputs while paused ends the paused run: its source is closed and the next
// Convert starts with the new inputs.
TEST_F(ReaderFacade, ReplacingTheInputsWhilePaused)
{
    CMemorySource oA(ReadFile(Fixture("obs-gps-station-a.rnx")), "a");
    CMemorySource oB(ReadFile(Fixture("obs-gps-station-b.rnx")), "b");
    pReader->SetInputSources({&oA});
    oOutput.mAnswers["epoch"][1] = eRNX_READ_PAUSE;
    pReader->Convert();
    ASSERT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    pReader->SetInputSources({&oB});
    // Closed by the replacement itself, not by the next Convert. The host owns this source, so the
    // facade must be done with it once the call returns.
    EXPECT_FALSE(oA.bOpen);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    // Epoch calls now stand at 4, one from a and three from b, so the next file's first epoch is
    // call number 5.
    pReader->Convert();
    EXPECT_EQ(oOutput.Filtered("source"), std::vector<std::string>({"source:a", "source:b"}));

    // The same with file sources that the facade owns and deletes.
    oOutput.mAnswers["epoch"][5] = eRNX_READ_PAUSE;
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    pReader->Convert();
    ASSERT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    pReader->SetInputFiles({Fixture("obs-gps-station-b.rnx")});
    pReader->Convert();
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_FINISHED);
    EXPECT_EQ(oOutput.Filtered("source").back(), "source:" + Fixture("obs-gps-station-b.rnx"));
}

// Kept readers refer to the file sources; new files drop them first.
TEST_F(ReaderFacade, ReplacingTheFilesDropsTheKeptReaders)
{
    pReader->SetOptions(eRNX_RO_DOM);
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    pReader->Convert();
    ASSERT_EQ(oOutput.vHeaders.size(), 1u);
    // Taken out of the output's list before the inputs change.
    const RNX_OBSHEADER oHeader = oOutput.vHeaders[0];
    pReader->SetInputFiles({Fixture("obs-gps-station-b.rnx")});
    EXPECT_EQ(pReader->ReadStation(oHeader), eRNX_E_STATION_NOT_FOUND);
}

// From inside an output: the replacement waits until the running Convert returns, which then ends
// after the running reader.
TEST_F(ReaderFacade, ReplacingTheInputsFromInsideAnOutput)
{
    // The hook runs at every epoch, so this flag limits the replacement to the first one.
    bool bDone = false;
    oOutput.fHook = [&](const std::string& rsKind) {
        if (rsKind == "epoch" && !bDone) {
            bDone = true;
            pReader->SetInputFiles({Fixture("obs-gps-station-b.rnx")});
        }
    };
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), Fixture("obs-gps-station-a-crlf.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    // The first file is read to its end although the inputs were replaced at its first epoch.
    EXPECT_EQ(oOutput.Count("epoch"), 3);
    // The second of the old files is not started any more; the next Convert goes directly to the
    // new one.
    EXPECT_EQ(oOutput.Count("source"), 1);
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(oOutput.Filtered("source").back(), "source:" + Fixture("obs-gps-station-b.rnx"));
    EXPECT_EQ(oOutput.Count("source"), 2);
}

// Uses its own facade instead of the fixture, because the release is what is tested. Source,
// listener and output are declared first and outlive the facade.
TEST(ReaderFacadeRelease, ClosesAPausedHostSource)
{
    CMemorySource oA(ReadFile(Fixture("obs-gps-station-a.rnx")), "a");
    CRecordingListener oListener;
    COutput oOutput;
    oOutput.mAnswers["epoch"][1] = eRNX_READ_PAUSE;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetInputSources({&oA});
    pReader->Convert();
    ASSERT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    ReleaseRnxReader(pReader);
    // ReleaseRnxReader takes the pointer by reference and clears it, so a second call with the
    // same variable does no harm.
    EXPECT_EQ(pReader, nullptr);
    EXPECT_FALSE(oA.bOpen);
    ReleaseRnxReader(pReader);   // null: nothing happens
}

// Paused on owned files with a kept reader: Release deletes the readers before the sources they
// read (the sanitizers watch).
TEST(ReaderFacadeRelease, PausedOnOwnedFilesWithKeptReaders)
{
    CRecordingListener oListener;
    COutput oOutput;
    // The second header belongs to station B. At that pause the reader of station A is already
    // kept and the one for B is in the middle of its source.
    oOutput.mAnswers["header"][2] = eRNX_READ_PAUSE;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetOptions(eRNX_RO_DOM);
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx"), Fixture("obs-gps-station-b.rnx")});
    EXPECT_EQ(pReader->Convert(), eRNX_S_OK);
    EXPECT_EQ(pReader->GetState(), eRNX_STATE_PAUSED);
    ASSERT_EQ(oOutput.vHeaders.size(), 2u);
    // A replay of the first station is allowed while the run is paused on the second.
    EXPECT_EQ(pReader->ReadStation(oOutput.vHeaders[0]), eRNX_S_OK);
    ReleaseRnxReader(pReader);
    EXPECT_EQ(pReader, nullptr);
}

// Release called from inside an output must not delete the facade under the running call. Convert,
// and later ReadStation, first complete their work and the facade goes away as they return.
TEST(ReaderFacadeRelease, FromInsideAnOutputWaitsForTheCall)
{
    CRecordingListener oListener;
    COutput oOutput;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    oOutput.fHook = [&](const std::string& rsKind) {
        // The null test makes sure that Release is called once, since the hook runs again for the
        // remaining epochs.
        if (rsKind == "epoch" && pReader) {
            pReader->Release();
            pReader = nullptr;
        }
    };
    // Released when Convert returns, after the rest of the file (the sanitizers see any use after
    // free or leak).
    IRnxReader* pRunning = pReader;
    EXPECT_EQ(pRunning->Convert(), eRNX_S_OK);
    EXPECT_EQ(oOutput.Count("epoch"), 3);
    // Header, data and end of source: the file was completed after the release.
    EXPECT_EQ(oOutput.Count("state"), 3);

    // The same from inside a replay.
    oOutput.fHook = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetOptions(eRNX_RO_DOM);
    pReader->SetInputFiles({Fixture("obs-gps-station-a.rnx")});
    pReader->Convert();
    // The one header comes from the run with eRNX_RO_DOM; the plain Convert above delivered none
    // through OnHeader.
    ASSERT_EQ(oOutput.vHeaders.size(), 1u);
    oOutput.fHook = [&](const std::string& rsKind) {
        if (rsKind == "epoch" && pReader) {
            pReader->Release();
            pReader = nullptr;
        }
    };
    pRunning = pReader;
    oOutput.vCalls.clear();
    EXPECT_EQ(pRunning->ReadStation(oOutput.vHeaders.back()), eRNX_S_OK);
    // The counters were not cleared: three epochs from the first facade's Convert and three from
    // this replay.
    EXPECT_EQ(oOutput.Count("epoch"), 6);
    // The replay gave the station's three epochs and no event.
    EXPECT_EQ(oOutput.Filtered("epoch"), vEpochsA);
    EXPECT_EQ(oOutput.Count("event"), 0);
}

TEST(ReaderFacadeInterface, ConstructorsAndAssignmentsAreExported)
{
    IRnxReader* pA = nullptr;
    IRnxReader* pB = nullptr;
    GetNewRnxReader(pA);
    GetNewRnxReader(pB);
    // Remembers the first facade, because the next call overwrites pA without releasing it and the
    // object could no longer be reached.
    IRnxReader* pOld = pA;
    GetNewRnxReader(pA);   // stores a new facade whatever the reference held
    EXPECT_NE(pA, pOld);
    *pA = *pB;             // copies nothing
    uint32_t uOptions = 0;
    // The new facade still answers with its own default after the assignment.
    EXPECT_EQ(pA->GetOptions(uOptions), 8u);
    // Three facades were created, so three are released.
    ReleaseRnxReader(pOld);
    ReleaseRnxReader(pA);
    ReleaseRnxReader(pB);
}

} // namespace

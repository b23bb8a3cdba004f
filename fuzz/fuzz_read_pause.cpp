// The same reading run twice on fresh readers: once uninterrupted, once with outputs that pause,
// stop or call back into the facade at callbacks the input chooses. A run paused and resumed
// delivers the same callbacks, messages and errors, in the same order, as the uninterrupted run;
// a stopped run delivers the same up to the stop. Calls made back into the facade from a
// callback (Convert gives 108, GetState says running, ReadStation replays a kept station) and
// replays between the pauses change nothing in the run itself.
//
// Input: the reader settings block, whose harness bytes are the schedule, then the texts.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "IRnxReader.h"
#include "fuzz_host.h"
#include "fuzz_input.h"
#include "fuzz_read_setup.h"
#include "fuzz_scratch.h"

namespace {

enum Action : uint8_t { ePause, eStopFile, eStop, eNestedConvert, eNestedReplay, eActionCount };

struct Schedule {
    uint16_t auCall[5] = {};      // callback numbers (1-based) with an action
    uint8_t auAction[5] = {};
    uint8_t uPauseEvery = 0;      // also pause every n-th callback; 0 = never
    bool bReplayBetween = false;  // ReadStation between a pause and its resume

    void Parse(const uint8_t* pData, size_t uSize)
    {
        CFuzzInput oIn(pData, uSize);
        for (int i = 0; i < 5; ++i) {
            auCall[i] = static_cast<uint16_t>(oIn.U8() | (oIn.U8() & 0x0F) << 8);
            auAction[i] = oIn.U8() % eActionCount;
        }
        const uint8_t uLast = oIn.U8();
        uPauseEvery = uLast & 0x7F;
        bReplayBetween = (uLast & 0x80) != 0;
    }
};

IRnxReader* NewReader(const FuzzReadSetup& roSetup, CFuzzHost& roHost, CFuzzInputs& roInputs,
                      CFuzzFreqManager& roFreq)
{
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    roHost.Register(*pReader, roSetup.bListener);
    roSetup.Apply(*pReader, roFreq);
    roInputs.Register(*pReader, roSetup);
    return pReader;
}

void Nested(CFuzzLog& roLog, IRnxReader& roReader, CFuzzInputs& roInputs)
{
    if (roLog.vObsHeaders.empty())
        return;
    ++roLog.iNested;
    roInputs.Rearm();
    roReader.ReadStation(roLog.vObsHeaders.back());
    --roLog.iNested;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzReadSetup oSetup;
    oSetup.Parse(pData, uSize);
    Schedule oSchedule;
    oSchedule.Parse(oSetup.auHarness, sizeof oSetup.auHarness);
    const std::string sFolder = oSetup.bFiles ? fuzzscratch::Fresh() : std::string();
    CFuzzFreqManager oFreq;

    // The uninterrupted run.
    CFuzzHost oPlain;
    {
        CFuzzInputs oInputs(oSetup, sFolder);
        IRnxReader* pReader = NewReader(oSetup, oPlain, oInputs, oFreq);
        oInputs.Rearm();
        pReader->Convert();
        if (pReader->GetState() == eRNX_STATE_PAUSED) {
            std::fprintf(stderr, "fuzz: paused though no output paused\n");
            std::abort();
        }
        ReleaseRnxReader(pReader);
    }

    // The interrupted run.
    CFuzzHost oBroken;
    CFuzzInputs oInputs(oSetup, sFolder);
    IRnxReader* pReader = NewReader(oSetup, oBroken, oInputs, oFreq);
    size_t uStoppedAt = 0;   // log length when a stop was answered; 0 = no stop
    oBroken.oLog.fnAnswer = [&](uint64_t uCall, const char*) -> eRNX_READSTATUS {
        CFuzzLog& roLog = oBroken.oLog;
        eRNX_READSTATUS eAnswer = eRNX_READ_CONTINUE;
        if (oSchedule.uPauseEvery != 0 && uCall % oSchedule.uPauseEvery == 0)
            eAnswer = eRNX_READ_PAUSE;
        for (int i = 0; i < 5; ++i) {
            if (oSchedule.auCall[i] != uCall)
                continue;
            switch (oSchedule.auAction[i]) {
            case ePause:
                eAnswer = eRNX_READ_PAUSE;
                break;
            case eStopFile:
            case eStop:
                if (uStoppedAt == 0)
                    uStoppedAt = roLog.vEntries.size();
                eAnswer = oSchedule.auAction[i] == eStop ? eRNX_READ_STOP : eRNX_READ_STOP_FILE;
                break;
            case eNestedConvert: {
                const eRNX_ERROR eNested = pReader->Convert();
                const eRNX_RUNSTATE eState = pReader->GetState();
                if (eNested != eRNX_W_ALREADY_CONVERTING || eState != eRNX_STATE_RUNNING) {
                    std::fprintf(stderr, "fuzz: Convert from a callback gave %u in state %u\n", unsigned(eNested),
                                 unsigned(eState));
                    std::abort();
                }
                break;
            }
            case eNestedReplay:
                Nested(roLog, *pReader, oInputs);
                break;
            }
        }
        return eAnswer;
    };
    oInputs.Rearm();
    pReader->Convert();
    // A stop ends this Convert; only pauses are resumed.
    uint64_t uResumed = 0;
    for (uint64_t uResumes = 0; pReader->GetState() == eRNX_STATE_PAUSED; ++uResumes, ++uResumed) {
        if (uResumes > oBroken.oLog.uCalls + 16) {
            std::fprintf(stderr, "fuzz: %llu resumes for %llu callbacks: the run makes no progress\n",
                         static_cast<unsigned long long>(uResumes), static_cast<unsigned long long>(oBroken.oLog.uCalls));
            std::abort();
        }
        if (oSchedule.bReplayBetween)
            Nested(oBroken.oLog, *pReader, oInputs);
        if (uStoppedAt != 0)
            break;
        oInputs.Rearm();
        pReader->Convert();
    }
    oBroken.oLog.fnAnswer = nullptr;
    ReleaseRnxReader(pReader);
    if (std::getenv("KVORINEX_FUZZ_TRACE"))
        std::fprintf(stderr, "%zu entries uninterrupted, %zu interrupted, %llu resumes, stop at %zu\n",
                     oPlain.oLog.vEntries.size(), oBroken.oLog.vEntries.size(), static_cast<unsigned long long>(uResumed),
                     uStoppedAt);
    if (std::getenv("KVORINEX_FUZZ_TRACE")) {
        for (const CFuzzLog* pLog : {&oPlain.oLog, &oBroken.oLog}) {
            for (size_t u = 0; u < pLog->vNames.size(); ++u)
                std::fprintf(stderr, " %zu:%s", u, pLog->vNames[u]);
            std::fprintf(stderr, "\n");
        }
    }

    if (uStoppedAt == 0) {
        FuzzCompareLogs(oPlain.oLog, oBroken.oLog, "paused and resumed against uninterrupted");
    } else {
        // Up to and including the callback that answered the stop.
        CFuzzLog oPrefix;
        oPrefix.vEntries.assign(oPlain.oLog.vEntries.begin(),
                                oPlain.oLog.vEntries.begin() + static_cast<long>(std::min(uStoppedAt, oPlain.oLog.vEntries.size())));
        oPrefix.vNames.assign(oPlain.oLog.vNames.begin(), oPlain.oLog.vNames.begin() + static_cast<long>(oPrefix.vEntries.size()));
        CFuzzLog oStopped;
        oStopped.vEntries.assign(oBroken.oLog.vEntries.begin(), oBroken.oLog.vEntries.begin() + static_cast<long>(uStoppedAt));
        oStopped.vNames.assign(oBroken.oLog.vNames.begin(), oBroken.oLog.vNames.begin() + static_cast<long>(uStoppedAt));
        FuzzCompareLogs(oPrefix, oStopped, "stopped against uninterrupted, up to the stop");
    }
    return 0;
}

// A full reading run through the facade with every output registered: options, time window and
// inputs from the settings block, every observation header replayed with ReadStation, then a
// second Convert and replays again. Nothing may crash, leak or loop, and every host source is
// closed once the reader is released.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "IRnxReader.h"
#include "fuzz_host.h"
#include "fuzz_read_setup.h"
#include "fuzz_scratch.h"

namespace {

// Resumes a run that an output paused (none does here, but the facade decides).
void RunToEnd(IRnxReader& roReader, CFuzzInputs& roInputs)
{
    roInputs.Rearm();
    roReader.Convert();
    for (int i = 0; roReader.GetState() == eRNX_STATE_PAUSED; ++i) {
        if (i > 1000) {
            std::fprintf(stderr, "fuzz: the run stays paused though no output pauses\n");
            std::abort();
        }
        roInputs.Rearm();
        roReader.Convert();
    }
}

void Replay(IRnxReader& roReader, CFuzzHost& roHost, CFuzzInputs& roInputs, size_t uMax)
{
    const std::vector<RNX_OBSHEADER> vHeaders = roHost.oLog.vObsHeaders;
    for (size_t u = 0; u < vHeaders.size() && u < uMax; ++u) {
        roInputs.Rearm();
        roReader.ReadStation(vHeaders[u]);
    }
    // A header the reader never saw.
    RNX_OBSHEADER oUnknown;
    oUnknown.sMarkerName = "NOWHERE";
    roReader.ReadStation(oUnknown);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t uSize)
{
    FuzzReadSetup oSetup;
    oSetup.Parse(pData, uSize);
    CFuzzInputs oInputs(oSetup, oSetup.bFiles ? fuzzscratch::Fresh() : std::string());
    CFuzzHost oHost;
    CFuzzFreqManager oFreq;

    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    oHost.Register(*pReader, oSetup.bListener);
    oSetup.Apply(*pReader, oFreq);
    oInputs.Register(*pReader, oSetup);

    RunToEnd(*pReader, oInputs);
    Replay(*pReader, oHost, oInputs, oSetup.uReplays);
    oHost.oLog.vObsHeaders.clear();
    RunToEnd(*pReader, oInputs);
    Replay(*pReader, oHost, oInputs, 1);
    ReleaseRnxReader(pReader);

    if (oInputs.AnyOpen()) {
        std::fprintf(stderr, "fuzz: a host source is still open after the reader was released\n");
        std::abort();
    }
    return 0;
}

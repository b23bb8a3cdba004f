// first_read FILE: prints the C1C pseudorange of G01 in every epoch of an observation file.
#include <cstdio>

#include "KvoRinex.h"
#include "obs_continue_output.h"

// The library reports here and reads on. A code below 100 is an error: the file, or the rest of it,
// is not read (eRNX_E_FILE_NOT_FOUND, eRNX_E_HEADER_DATA_MISSING, ...); from 100 up only a line.
struct CErrors : IRnxErrorListener {
    unsigned uErrors = 0;
    eRNX_ERROR OnError(const eRNX_ERROR& reCode, const std::string& rsName) override
    {
        std::fprintf(stderr, "%s: not read, code %u\n", rsName.c_str(), static_cast<unsigned>(reCode));
        ++uErrors;
        return eRNX_S_OK;
    }
    eRNX_ERROR OnMessage(const RNX_ERRORINFO& ro) override
    {
        std::fprintf(stderr, "%s:%u: code %u\n", ro.sFileName.c_str(), ro.uLineNumber, ro.uCode);
        uErrors += ro.uCode < 100 ? 1 : 0;
        return eRNX_S_OK;
    }
};
// The do-nothing output of examples/common: override only what you need.
struct CFirstSignal : CContinueOutputObs {
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& ro) override
    {
        for (const RNX_SATOBS& roSat : ro.vSatellites)
            for (const RNX_OBSVALUE& roValue : roSat.vValues)
                if (roSat.uSystem == eRNX_SYS_GPS && roSat.uSatellite == 1 &&
                    roValue.oCode == RNX_OBSCODE{eRNX_OBSTYPE_C, eRNX_BAND_1, eRNX_ATTR_C})
                    std::printf("%02u:%02u:%06.3f G01 C1C %.3f\n", ro.oEpoch.uHour, ro.oEpoch.uMinute,
                                ro.oEpoch.dSeconds, roValue.dValue);
        return eRNX_READ_CONTINUE;   // eRNX_READ_STOP_FILE ends this file, eRNX_READ_STOP the run
    }
};
int main(int argc, char** argv)
{
    CErrors oErrors;
    CFirstSignal oOutput;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oErrors);   // observation files are read only with a listener
    pReader->SetOutputObs(&oOutput);
    pReader->SetInputFiles({argc > 1 ? argv[1] : ""});
    const eRNX_ERROR eRun = pReader->Convert();   // eRNX_W_ALREADY_CONVERTING from an output
    ReleaseRnxReader(pReader);
    return eRun == eRNX_S_OK && oErrors.uErrors == 0 ? 0 : 1;
}

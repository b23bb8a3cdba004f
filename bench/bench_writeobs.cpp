// Writing a large observation file: the epochs of the large real file, read once into memory, are
// written again and again (each round one day later) through IRnxWriterInputObs::WriteEpoch until
// the output holds at least 200 MB; the header is the source's, copied by the copier of the
// examples. Reports the output rate. Each epoch is formatted into the
// writer's one reused text area and written with one write.
//
//   <build>/bench_writeobs [--benchmark_filter=...]
// The output goes to bench-writeobs.rnx in the build directory (KVORINEX_BENCH_OUT overrides it).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "RnxEpoch.h"
#include "bench_support.h"
#include "obs_copier.h"

namespace {

const uint64_t kTargetBytes = 200u * 1000u * 1000u;

std::string SourceFile()
{
    return std::string(KVORINEX_REAL_DATA_DIR) + "/obs-304-mixed-SEPT078M-large.rnx";
}

std::string OutputFile()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_OUT");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-writeobs.rnx";
}

// Reads the source file into the output given.
void ReadSource(IRnxReaderOutputObs& roOutput)
{
    CCountingListener oListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&roOutput);
    pReader->SetInputFiles({SourceFile()});
    pReader->Convert();
    ReleaseRnxReader(pReader);
}

// Keeps the data epochs of a file.
class CEpochCollector : public CContinueOutputObs {
public:
    std::vector<RNX_OBSEPOCH> vEpochs;

    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& r) override
    {
        vEpochs.push_back(r);
        return eRNX_READ_CONTINUE;
    }
};

const CEpochCollector& Source()
{
    static CEpochCollector oSource;
    static bool bRead = false;
    if (!bRead) {
        bRead = true;
        ReadSource(oSource);
    }
    return oSource;
}

// The header of the source goes to the writer as a copy of the file gives it.
void CopyHeader(IRnxWriterInputObs& roInput)
{
    CObsCopier oCopier(roInput);
    oCopier.bHeaderOnly = true;
    ReadSource(oCopier);
}

void BM_WriteLargeObsFile(benchmark::State& roState)
{
    const CEpochCollector& roSource = Source();
    if (roSource.vEpochs.empty()) {
        roState.SkipWithError(("no epochs read from " + SourceFile()).c_str());
        return;
    }
    const std::string sOutput = OutputFile();
    const size_t uSlash = sOutput.find_last_of('/');
    const std::string sFolder = uSlash == std::string::npos ? std::string(".") : sOutput.substr(0, uSlash);
    const std::string sName = uSlash == std::string::npos ? sOutput : sOutput.substr(uSlash + 1);

    uint64_t uBytes = 0;
    uint64_t uEpochs = 0;
    uint64_t uFailures = 0;
    std::vector<RNX_OBSEPOCH> vEpochs;
    for (auto _ : roState) {
        roState.PauseTiming();
        vEpochs = roSource.vEpochs;   // the writer corrects values in place; start from the originals
        std::remove(sOutput.c_str());
        CCountingListener oListener;
        IRnxWriter* pFacade = nullptr;
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        IRnxWriterInputObs* pInput = nullptr;
        pFacade->CreateInputObs(pInput, 1u << 20);
        pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
        pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        CopyHeader(*pInput);
        pInput->SetOutputDirectory(sFolder);
        pInput->OpenFile(sName);
        roState.ResumeTiming();

        // The size of one round is taken once (a flush commits the file to disk, which is not
        // what is measured); the other rounds follow without a flush.
        uint64_t uRounds = 1;
        for (uint64_t uRound = 0; uRound < uRounds; ++uRound) {
            for (RNX_OBSEPOCH& roEpoch : vEpochs) {
                if (pInput->WriteEpoch(roEpoch) != eRNX_S_OK)
                    ++uFailures;
                ++uEpochs;
            }
            // The next round one day later, so that the epochs keep ascending.
            for (RNX_OBSEPOCH& roEpoch : vEpochs)
                RnxEpochAddSeconds(roEpoch.oEpoch, 86400.0);
            if (uRound == 0) {
                roState.PauseTiming();
                pInput->Flush(false);
                const uint64_t uFirst = FileSize(sOutput);
                uRounds = uFirst > 0 ? (kTargetBytes + uFirst - 1) / uFirst : 1;
                roState.ResumeTiming();
            }
        }
        pInput->Release();
        ReleaseRnxWriter(pFacade);

        roState.PauseTiming();
        uBytes += FileSize(sOutput);
        roState.ResumeTiming();
    }
    std::remove(sOutput.c_str());
    roState.SetBytesProcessed(static_cast<int64_t>(uBytes));
    roState.counters["epochs/s"] = benchmark::Counter(static_cast<double>(uEpochs), benchmark::Counter::kIsRate);
    roState.counters["MB/file"] =
        benchmark::Counter(static_cast<double>(uBytes) / 1e6, benchmark::Counter::kAvgIterations);
    roState.counters["failures"] = benchmark::Counter(static_cast<double>(uFailures));
}
BENCHMARK(BM_WriteLargeObsFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();

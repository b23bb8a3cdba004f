// Copy of a large observation file, as rnxcopy does it: the reader hands every header item and
// epoch to the writer through the copier of the examples, with indicators for every observation and
// the satellite statistics of the header. The file is the one bench_readobs reads
// (KVORINEX_BENCH_OBS, default bench-large-obs.rnx in the build directory); the copy goes to
// bench-copyobs.rnx there (KVORINEX_BENCH_OUT overrides it).
//
// Reported beside the copy's wall time (durable flush at the end included):
//   write_MB/s  the write side alone, CPU: the copy's CPU time less that of reading the same file
//               into an output that only counts (measured in the same iteration),
//   copy_MB/s   input bytes over the copy's wall time, the final flush to disk included,
//   of_wc-l     each rate over that of `wc -l` on the input.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputObs.h"
#include "bench_support.h"
#include "obs_copier.h"

namespace {

std::string BenchFile()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_OBS");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-large-obs.rnx";
}

std::string OutputFile()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_OUT");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-copyobs.rnx";
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class CCountingOutput : public CContinueOutputObs {
public:
    uint64_t uValues = 0;
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
    {
        for (const RNX_SATOBS& roSat : roEpoch.vSatellites)
            uValues += roSat.vValues.size();
        return eRNX_READ_CONTINUE;
    }
};

void Read(const std::string& rsPath, IRnxReaderOutputObs& roOutput)
{
    CCountingListener oListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&roOutput);
    pReader->SetInputFiles({rsPath});
    pReader->Convert();
    ReleaseRnxReader(pReader);
}

void BM_CopyLargeObsFile(benchmark::State& roState)
{
    const std::string sPath = BenchFile();
    const uint64_t uBytes = FileSize(sPath);
    if (uBytes == 0) {
        roState.SkipWithError(("missing " + sPath + ": run bench/make_large_obs.py first").c_str());
        return;
    }
    const std::string sOutput = OutputFile();
    const size_t uSlash = sOutput.find_last_of('/');
    const std::string sFolder = uSlash == std::string::npos ? std::string(".") : sOutput.substr(0, uSlash);
    const std::string sName = uSlash == std::string::npos ? sOutput : sOutput.substr(uSlash + 1);
    const double dWcSeconds = WcLinesSeconds(sPath);

    double dReadCpu = 0.0, dCopyCpu = 0.0, dCopyWall = 0.0;
    uint64_t uWritten = 0, uEpochs = 0, uFailures = 0;
    for (auto _ : roState) {
        std::remove(sOutput.c_str());
        const double dReadStart = CpuSeconds();
        CCountingOutput oCounting;
        Read(sPath, oCounting);
        dReadCpu += CpuSeconds() - dReadStart;
        benchmark::DoNotOptimize(oCounting.uValues);

        const double dWallStart = WallSeconds();
        const double dCpuStart = CpuSeconds();
        CCountingListener oListener;
        IRnxWriter* pFacade = nullptr;
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        IRnxWriterInputObs* pInput = nullptr;
        pFacade->CreateInputObs(pInput, 1u << 16);
        pInput->SetOptions(eRNX_WO_ALL_INDICATORS);
        pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        pInput->SetOutputDirectory(sFolder);
        pInput->OpenFile(sName);
        CObsCopier oCopier(*pInput);
        Read(sPath, oCopier);
        // Releasing the input finishes the file (statistics, header patches) and commits it to disk.
        pInput->Release();
        ReleaseRnxWriter(pFacade);
        dCopyCpu += CpuSeconds() - dCpuStart;
        dCopyWall += WallSeconds() - dWallStart;

        uWritten += FileSize(sOutput);
        uEpochs += oCopier.uRecords + oCopier.uEvents;
        uFailures += oCopier.bWriteFailed ? 1 : 0;
        roState.SetIterationTime(WallSeconds() - dWallStart);
    }
    std::remove(sOutput.c_str());
    const uint64_t uRead = uBytes * roState.iterations();
    roState.SetBytesProcessed(static_cast<int64_t>(uRead));
    const double dWriteCpu = dCopyCpu - dReadCpu;
    ReportRates(roState, uWritten, dWriteCpu, uBytes, dWcSeconds, "write_");
    ReportRates(roState, uRead, dCopyWall, uBytes, dWcSeconds, "copy_");
    roState.counters["write_epochs/s"] = dWriteCpu > 0.0 ? static_cast<double>(uEpochs) / dWriteCpu : 0.0;
    roState.counters["read_MB/s"] = dReadCpu > 0.0 ? static_cast<double>(uRead) / 1e6 / dReadCpu : 0.0;
    roState.counters["failures"] = static_cast<double>(uFailures);
}
BENCHMARK(BM_CopyLargeObsFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();

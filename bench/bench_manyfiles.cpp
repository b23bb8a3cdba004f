// Many small observation files in one run against the same bytes in one file: what a file costs
// beyond its bytes (opening, identifying, a reader and its line source per file). The inputs are made
// by bench/make_many_obs.py in the folder KVORINEX_BENCH_MANY (default bench-many-obs in the build
// directory):
//
//   python3 bench/make_many_obs.py <real-data> <build>/bench-many-obs
//   <build>/bench_manyfiles
//
// Reported, CPU time of the process (kernel time included), both runs alternating in each iteration:
//   us_per_file_more  (CPU of the run over the files - CPU of the one file) / number of files,
//   ratio             CPU of the run over the files / CPU of the one file,
//   files_MB/s, one_MB/s  the input rate of each run.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "IRnxReader.h"
#include "bench_support.h"

namespace {

std::string Folder()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_MANY");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-many-obs";
}

class CCountingOutput : public CContinueOutputObs {
public:
    uint64_t uEpochs = 0, uValues = 0;
    eRNX_READSTATUS OnEpoch(const RNX_OBSEPOCH& roEpoch) override
    {
        ++uEpochs;
        for (const RNX_SATOBS& roSat : roEpoch.vSatellites)
            uValues += roSat.vValues.size();
        return eRNX_READ_CONTINUE;
    }
};

// CPU seconds of one run over the inputs.
double ReadRun(const std::vector<std::string>& rvPaths, uint64_t& ruValues)
{
    const double dStart = CpuSeconds();
    CCountingOutput oOutput;
    CCountingListener oListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputObs(&oOutput);
    pReader->SetInputFiles(rvPaths);
    pReader->Convert();
    ReleaseRnxReader(pReader);
    ruValues += oOutput.uValues;
    return CpuSeconds() - dStart;
}

void BM_ManyFilesAgainstOneFile(benchmark::State& roState)
{
    const std::string sFolder = Folder();
    std::vector<std::string> vFiles;
    std::ifstream oList(sFolder + "/list.txt");
    uint64_t uBytes = 0;
    for (std::string sLine; std::getline(oList, sLine);)
        if (!sLine.empty()) {
            vFiles.push_back(sLine);
            uBytes += FileSize(sLine);
        }
    const std::string sOne = sFolder + "/all.rnx";
    if (vFiles.empty() || FileSize(sOne) != uBytes) {
        roState.SkipWithError(("missing or stale " + sFolder + ": run bench/make_many_obs.py first").c_str());
        return;
    }
    double dFiles = 0.0, dOne = 0.0;
    uint64_t uFileValues = 0, uOneValues = 0;
    for (auto _ : roState) {
        dFiles += ReadRun(vFiles, uFileValues);
        dOne += ReadRun({sOne}, uOneValues);
    }
    const double dIterations = static_cast<double>(roState.iterations());
    roState.SetBytesProcessed(static_cast<int64_t>(uBytes * roState.iterations()));
    roState.counters["files"] = static_cast<double>(vFiles.size());
    roState.counters["us_per_file_more"] = (dFiles - dOne) / dIterations / static_cast<double>(vFiles.size()) * 1e6;
    roState.counters["ratio"] = dOne > 0.0 ? dFiles / dOne : 0.0;
    roState.counters["files_MB/s"] = dFiles > 0.0 ? static_cast<double>(uBytes) * dIterations / 1e6 / dFiles : 0.0;
    roState.counters["one_MB/s"] = dOne > 0.0 ? static_cast<double>(uBytes) * dIterations / 1e6 / dOne : 0.0;
    ReportPeakMemory(roState);
}
BENCHMARK(BM_ManyFilesAgainstOneFile)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();

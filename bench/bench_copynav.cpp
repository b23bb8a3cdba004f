// Copy of a large navigation file, as rnxcopy does it: every header item and message the reader
// delivers goes to a navigation writer input with a mixed file. The file is the one bench_readnav
// reads (KVORINEX_BENCH_NAV, default bench-large-nav.rnx in the build directory, made by
// bench/make_large_nav.py); the copy goes to bench-copynav.rnx there (KVORINEX_BENCH_OUT overrides it).
//
// Reported as bench_copyobs does:
//   write_MB/s  the write side alone, CPU: the copy's CPU time less that of reading the same file
//               into an output that only counts (measured in the same iteration),
//   read_MB/s   that read, CPU,
//   copy_MB/s   input bytes over the copy's wall time, the final flush included.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "IRnxReader.h"
#include "IRnxWriter.h"
#include "IRnxWriterInputNav.h"
#include "bench_support.h"

namespace {

std::string BenchFile()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_NAV");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-large-nav.rnx";
}

std::string OutputFile()
{
    const char* pPath = std::getenv("KVORINEX_BENCH_OUT");
    return pPath ? std::string(pPath) : std::string(KVORINEX_BINARY_DIR) + "/bench-copynav.rnx";
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Header items and messages as a navigation output delivers them; pWriter null: only counted.
class CNavCopyOutput : public IRnxReaderOutputNav {
public:
    explicit CNavCopyOutput(IRnxWriterInputNav* pWriter) : pTo(pWriter) {}
    uint64_t uMessages = 0, uFailures = 0;
    double dChecksum = 0.0;

    eRNX_READSTATUS OnSource(const std::string&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS Reserved1() override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnState(const uint32_t&) override { return eRNX_READ_CONTINUE; }
    eRNX_READSTATUS OnVersionType(const RNX_RINEXVERSIONTYPE& r) override
    {
        return Item(pTo ? pTo->SetRinexVersionType(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnProgram(const RNX_PGMRUNBYDATE& r) override { return Item(pTo ? pTo->SetPgmRunByDate(r) : eRNX_S_OK); }
    eRNX_READSTATUS OnComment(const std::string& r) override { return Item(pTo ? pTo->AddComment(r, 0) : eRNX_S_OK); }
    eRNX_READSTATUS OnIonoCorr(const RNX_IONOCORR& r) override { return Item(pTo ? pTo->SetIonosphericCorr(r) : eRNX_S_OK); }
    eRNX_READSTATUS OnTimeSystemCorr(const RNX_TIMESYSCORR& r) override
    {
        return Item(pTo ? pTo->SetTimeSystemCorr(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnLeapSeconds(const RNX_LEAPSECONDS& r) override { return Item(pTo ? pTo->SetLeapSeconds(r) : eRNX_S_OK); }
    eRNX_READSTATUS OnLeapSecondsCurrent(const int32_t& r) override
    {
        if (r < 0 || !pTo)
            return eRNX_READ_CONTINUE;
        return Item(pTo->SetLeapSecondsValue(static_cast<uint32_t>(r), 0));
    }
    eRNX_READSTATUS OnGpsRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message(r.dSqrtA, pTo ? pTo->WriteGpsEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnGlonassRecord(const RNX_GLOEPHEMERIS& r) override
    {
        return Message(r.dZ, pTo ? pTo->WriteGlonassEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnGalileoRecord(const RNX_GALEPHEMERIS& r) override
    {
        return Message(r.dSqrtA, pTo ? pTo->WriteGalileoEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnBeidouRecord(const RNX_BDSEPHEMERIS& r) override
    {
        return Message(r.dSqrtA, pTo ? pTo->WriteBeidouEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnQzssRecord(const RNX_GPSEPHEMERIS& r) override
    {
        return Message(r.dSqrtA, pTo ? pTo->WriteQzssEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnIrnssRecord(const RNX_IRNEPHEMERIS& r) override
    {
        return Message(r.dSqrtA, pTo ? pTo->WriteIrnssEphemeris(r) : eRNX_S_OK);
    }
    eRNX_READSTATUS OnNavFile(const RNX_NAVFILE&) override { return eRNX_READ_CONTINUE; }

private:
    eRNX_READSTATUS Item(eRNX_ERROR eResult)
    {
        if (eResult != eRNX_S_OK)
            ++uFailures;
        return eRNX_READ_CONTINUE;
    }
    eRNX_READSTATUS Message(double dValue, eRNX_ERROR eResult)
    {
        ++uMessages;
        dChecksum += dValue;
        return Item(eResult);
    }

    IRnxWriterInputNav* pTo;
};

void Read(const std::string& rsPath, IRnxReaderOutputNav& roOutput)
{
    CCountingListener oListener;
    IRnxReader* pReader = nullptr;
    GetNewRnxReader(pReader);
    pReader->SetErrorListener(&oListener);
    pReader->SetOutputNav(&roOutput);
    pReader->SetInputFiles({rsPath});
    pReader->Convert();
    ReleaseRnxReader(pReader);
}

void BM_CopyLargeNavFile(benchmark::State& roState)
{
    const std::string sPath = BenchFile();
    const uint64_t uBytes = FileSize(sPath);
    if (uBytes == 0) {
        roState.SkipWithError(("missing " + sPath + ": run bench/make_large_nav.py first").c_str());
        return;
    }
    const std::string sOutput = OutputFile();
    const size_t uSlash = sOutput.find_last_of('/');
    const std::string sFolder = uSlash == std::string::npos ? std::string(".") : sOutput.substr(0, uSlash);
    const std::string sName = uSlash == std::string::npos ? sOutput : sOutput.substr(uSlash + 1);
    const double dWcSeconds = WcLinesSeconds(sPath);
    // The copy is laid out in the input's version, as rnxcopy does it.
    RNX_RINEXVERSIONTYPE2 oType;
    IdentifyFile(sPath, oType);

    double dReadCpu = 0.0, dCopyCpu = 0.0, dCopyWall = 0.0;
    uint64_t uWritten = 0, uMessages = 0, uFailures = 0, uWriteReports = 0;
    for (auto _ : roState) {
        std::remove(sOutput.c_str());
        const double dReadStart = CpuSeconds();
        CNavCopyOutput oCounting(nullptr);
        Read(sPath, oCounting);
        dReadCpu += CpuSeconds() - dReadStart;
        benchmark::DoNotOptimize(oCounting.dChecksum);

        const double dWallStart = WallSeconds();
        const double dCpuStart = CpuSeconds();
        CCountingListener oListener;
        IRnxWriter* pFacade = nullptr;
        GetNewRnxWriter(pFacade);
        pFacade->SetErrorListener(&oListener);
        if (oType.uVersionCode >= eRNX_VERSION_301 && oType.uVersionCode <= eRNX_VERSION_304)
            pFacade->SetRinexVersion(static_cast<eRNX_RINEXVERSION>(oType.uVersionCode));
        IRnxWriterInputNav* pInput = nullptr;
        pFacade->CreateInputNav(pInput, 1u << eRNX_SYS_MIXED);
        pInput->SetFilePeriod(eRNX_FILEPERIOD_SINGLE, 0);
        pInput->SetOutputDirectory(sFolder, 0);
        pInput->OpenFile(sName);
        CNavCopyOutput oCopier(pInput);
        Read(sPath, oCopier);
        pInput->Flush();
        pInput->Release();
        ReleaseRnxWriter(pFacade);
        dCopyCpu += CpuSeconds() - dCpuStart;
        dCopyWall += WallSeconds() - dWallStart;

        uWritten += FileSize(sOutput);
        uMessages += oCopier.uMessages;
        uFailures += oCopier.uFailures;
        uWriteReports += oListener.uReports;
        roState.SetIterationTime(WallSeconds() - dWallStart);
    }
    std::remove(sOutput.c_str());
    const uint64_t uRead = uBytes * roState.iterations();
    roState.SetBytesProcessed(static_cast<int64_t>(uRead));
    const double dWriteCpu = dCopyCpu - dReadCpu;
    ReportRates(roState, uWritten, dWriteCpu, uBytes, dWcSeconds, "write_");
    ReportRates(roState, uRead, dCopyWall, uBytes, dWcSeconds, "copy_");
    roState.counters["read_MB/s"] = dReadCpu > 0.0 ? static_cast<double>(uRead) / 1e6 / dReadCpu : 0.0;
    roState.counters["messages"] =
        benchmark::Counter(static_cast<double>(uMessages), benchmark::Counter::kAvgIterations);
    roState.counters["failures"] = static_cast<double>(uFailures);
    roState.counters["write_reports"] = static_cast<double>(uWriteReports);
    ReportPeakMemory(roState);
}
BENCHMARK(BM_CopyLargeNavFile)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();

// Line source throughput: a large generated RINEX-like file read through CRnxReaderFileSource,
// next to a plain read() loop over the same file (with and without finding the line feeds).
// Bytes per second are reported as the "bytes_per_second" counter (MB/s in the console output).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "RnxReaderFileSource.h"

namespace {

// About 64 MiB of observation-like lines; every fourth line ends with CR LF.
const std::string& LargeFile()
{
    // The static is initialised by one run of the lambda, so the file is generated on the first
    // call and later calls just return the path. Callers fetch the path before their timed loop,
    // which keeps the generation out of the figures. The path comes back even when the file cannot
    // be created.
    static const std::string sPath = [] {
        const std::string sFile = std::string(KVORINEX_BINARY_DIR) + "/bench-filesource.rnx";
        FILE* pFile = std::fopen(sFile.c_str(), "wb");
        if (!pFile)
            return sFile;
        std::string sBlock;
        uint32_t uSeed = 1;
        for (int iLine = 0; iLine < 20000; ++iLine) {
            // A fixed start value and unsigned arithmetic that wraps modulo 2^32 give the same
            // sequence, and so the same file, on every run.
            uSeed = uSeed * 1103515245u + 12345u;
            if (iLine % 40 == 0) {
                sBlock += "> 2021 03 19 00 00  0.0000000  0 38";
            }
            else {
                sBlock += 'G';
                sBlock += char('0' + (iLine / 10) % 4);
                sBlock += char('0' + iLine % 10);
                // Gives 4 to 15 cells of 16 characters each, so a satellite line is 3 + 64 = 67 to
                // 3 + 240 = 243 characters long before its line end.
                const int iCells = 4 + int((uSeed >> 10) % 12);
                for (int iCell = 0; iCell < iCells; ++iCell)
                    sBlock += "  23456789.123 7";
            }
            sBlock += (iLine % 4 == 0) ? "\r\n" : "\n";
        }
        size_t uWritten = 0;
        // Only whole blocks are written, so the total passes 64 MiB by less than one block and no
        // line is cut at the end.
        while (uWritten < 64u * 1024u * 1024u) {
            std::fwrite(sBlock.data(), 1, sBlock.size(), pFile);
            uWritten += sBlock.size();
        }
        std::fclose(pFile);
        return sFile;
    }();
    return sPath;
}

int64_t FileSize(const std::string& rsPath)
{
    FILE* pFile = std::fopen(rsPath.c_str(), "rb");
    if (!pFile)
        return 0;
    std::fseek(pFile, 0, SEEK_END);
    const long lSize = std::ftell(pFile);
    std::fclose(pFile);
    return lSize;
}

void ReadThroughSource(benchmark::State& roState, const std::string& rsPath)
{
    const int64_t iSize = FileSize(rsPath);
    // Covers a missing file (0 from FileSize), an empty one and the -1 that ftell gives on
    // failure.
    if (iSize <= 0) {
        roState.SkipWithError("file missing");
        return;
    }
    CRnxReaderFileSource oSource(rsPath);
    std::string sLine;
    sLine.reserve(4096);
    for (auto _ : roState) {
        // Opening and closing belong to the timed part, and each iteration reads the file from its
        // start.
        if (oSource.Open() != eRNX_S_OK) {
            roState.SkipWithError("open failed");
            return;
        }
        size_t uLines = 0;
        // An empty line string ends the loop just as a result other than eRNX_S_OK does.
        while (oSource.ReadLine(sLine) == eRNX_S_OK && !sLine.empty())
            ++uLines;
        oSource.Close();
        // Marks the count as used, so that the compiler cannot drop the work that produced it.
        benchmark::DoNotOptimize(uLines);
    }
    roState.SetBytesProcessed(roState.iterations() * iSize);
}

void BM_FileSourceReadLine(benchmark::State& roState)
{
    ReadThroughSource(roState, LargeFile());
}
BENCHMARK(BM_FileSourceReadLine)->Unit(benchmark::kMillisecond);

// The floor: the same bytes through read() alone.
void BM_PlainRead(benchmark::State& roState)
{
    const std::string& rsPath = LargeFile();
    const int64_t iSize = FileSize(rsPath);
    // Requests are as large as the BlockSize of the source class, which keeps the two figures
    // comparable.
    std::vector<char> vBuffer(CRnxReaderFileSource::BlockSize);
    for (auto _ : roState) {
        const int iFile = ::open(rsPath.c_str(), O_RDONLY);
        if (iFile < 0) {
            roState.SkipWithError("open failed");
            return;
        }
        int64_t iTotal = 0;
        ssize_t iRead = 0;
        // read() may return fewer bytes than asked for, so the results are summed; 0 at the end of
        // the file and -1 on an error both end the loop.
        while ((iRead = ::read(iFile, vBuffer.data(), vBuffer.size())) > 0)
            iTotal += iRead;
        ::close(iFile);
        benchmark::DoNotOptimize(iTotal);
    }
    roState.SetBytesProcessed(roState.iterations() * iSize);
}
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);

// read() plus memchr over every line feed, without building lines.
void BM_PlainReadMemchr(benchmark::State& roState)
{
    const std::string& rsPath = LargeFile();
    const int64_t iSize = FileSize(rsPath);
    std::vector<char> vBuffer(CRnxReaderFileSource::BlockSize);
    for (auto _ : roState) {
        const int iFile = ::open(rsPath.c_str(), O_RDONLY);
        if (iFile < 0) {
            roState.SkipWithError("open failed");
            return;
        }
        size_t uLines = 0;
        ssize_t iRead = 0;
        while ((iRead = ::read(iFile, vBuffer.data(), vBuffer.size())) > 0) {
            const char* p = vBuffer.data();
            const char* const pEnd = p + iRead;
            // After a line feed in the last byte p equals pEnd, so memchr searches zero bytes and
            // returns null. A line that spans two blocks counts once, because only its line feed
            // is counted.
            while ((p = static_cast<const char*>(std::memchr(p, '\n', size_t(pEnd - p)))) != nullptr) {
                ++uLines;
                ++p;
            }
        }
        ::close(iFile);
        benchmark::DoNotOptimize(uLines);
    }
    roState.SetBytesProcessed(roState.iterations() * iSize);
}
BENCHMARK(BM_PlainReadMemchr)->Unit(benchmark::kMillisecond);

// A real observation file, when the folder is there.
void BM_FileSourceRealObservationFile(benchmark::State& roState)
{
    // Without the file FileSize gives 0, and this case is skipped with an error while the other
    // benchmarks still run.
    ReadThroughSource(roState, std::string(KVORINEX_REAL_DATA_DIR) + "/obs-304-mixed-SEPT078M-large.rnx");
}
BENCHMARK(BM_FileSourceRealObservationFile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();

// Nanoseconds per field of the fixed-column number parsers and formatters, and per line of the
// header-label lookup.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "RnxNumberFields.h"
#include "RnxStringFormat.h"
#include "RnxTables.h"

namespace {

// An observation data line: satellite, then F14.3 values each followed by the two indicator columns.
const std::string& ObservationLine()
{
    // Built once, on the first call, and alive until the program ends, so the returned reference
    // stays valid. The benchmarks fetch it before their loops, which keeps the building out of the
    // timings.
    static const std::string sLine = [] {
        const double adValues[] = {23629347.915,  124173254.894, -2345.123, 44.25,
                                   23629350.214,  96758380.677,  -1827.364, 41.0};
        // Three columns for the satellite and 16 for each value: 3 + 16 * 8 = 131 characters,
        // blank at first.
        std::string sText(3 + 16 * std::size(adValues), ' ');
        sText.replace(0, 3, "G01");
        char* pCursor = &sText[3];
        for (const double& rdValue : adValues) {
            // Advances pCursor past the 14 columns it fills, so pCursor[0] below is the first
            // indicator column. The second stays blank, and the step of 2 leads to the next value.
            RnxFormatFixed(pCursor, rdValue, 14, 3);
            pCursor[0] = '5';
            pCursor += 2;
        }
        return sText;
    }();
    return sLine;
}

// Gives the column where each value begins: 3, 19, 35 and so on up to 115, eight in all. The next
// candidate, 131, fails the test because 131 + 14 exceeds the line's 131 characters.
std::vector<size_t> FieldStarts()
{
    std::vector<size_t> vStarts;
    for (size_t uStart = 3; uStart + 14 <= ObservationLine().size(); uStart += 16) {
        vStarts.push_back(uStart);
    }
    return vStarts;
}

// One iteration parses all eight fields. Both the returned result and dValue go through
// DoNotOptimize, so that the compiler cannot drop the parse.
void BM_ParseFixedPoint_F14_3(benchmark::State& roState)
{
    const std::string& rsLine = ObservationLine();
    const std::vector<size_t> vStarts = FieldStarts();
    for (auto _ : roState) {
        for (size_t uStart : vStarts) {
            double dValue = 0.0;
            benchmark::DoNotOptimize(RnxParseFixedPoint(rsLine.data() + uStart, 14, 3, dValue));
            benchmark::DoNotOptimize(dValue);
        }
    }
    // Counts fields, not iterations, so the item rate is per field although the time shown covers
    // eight of them.
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * vStarts.size()));
}
BENCHMARK(BM_ParseFixedPoint_F14_3);

// The satellite lines' entry to the same parser, inline with its width fixed.
void BM_ParseObsValue_F14_3(benchmark::State& roState)
{
    const std::string& rsLine = ObservationLine();
    const std::vector<size_t> vStarts = FieldStarts();
    for (auto _ : roState) {
        for (size_t uStart : vStarts) {
            // Takes only the pointer and returns the value directly, so no output variable is
            // involved.
            benchmark::DoNotOptimize(RnxParseObsValue(rsLine.data() + uStart));
        }
    }
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * vStarts.size()));
}
BENCHMARK(BM_ParseObsValue_F14_3);

// Uses the same line and columns as the fixed-point benchmarks, so the rates can be compared
// directly.
void BM_ParseReal_F14_3(benchmark::State& roState)
{
    const std::string& rsLine = ObservationLine();
    const std::vector<size_t> vStarts = FieldStarts();
    for (auto _ : roState) {
        for (size_t uStart : vStarts) {
            double dValue = 0.0;
            RnxParseReal(rsLine.data() + uStart, 14, 3, dValue);
            benchmark::DoNotOptimize(dValue);
        }
    }
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * vStarts.size()));
}
BENCHMARK(BM_ParseReal_F14_3);

// Passes the whole string and a start column where BM_ParseReal_F14_3 passes a pointer to the
// field; the difference between the two is the cost of that entry.
void BM_ParseRealAt_F14_3(benchmark::State& roState)
{
    const std::string& rsLine = ObservationLine();
    const std::vector<size_t> vStarts = FieldStarts();
    for (auto _ : roState) {
        for (size_t uStart : vStarts) {
            double dValue = 0.0;
            RnxParseRealAt(rsLine, uStart, 14, 3, dValue);
            benchmark::DoNotOptimize(dValue);
        }
    }
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * vStarts.size()));
}
BENCHMARK(BM_ParseRealAt_F14_3);

void BM_FormatFixed_F14_3(benchmark::State& roState)
{
    // Some values have more than three decimals and need rounding: 124173254.89454 becomes
    // 124173254.895. The value -0.0004 rounds to zero while carrying a minus sign.
    const double adValues[] = {23629347.915, 124173254.89454, -2345.123, 44.25, -0.0004, 96758380.67747};
    // Exactly 6 * 14 = 84 characters, with no gaps and no terminator, so it must not be used as a
    // C string.
    char acLine[14 * std::size(adValues)];
    for (auto _ : roState) {
        // Restores the blanks before each pass and is part of the measured time.
        std::memset(acLine, ' ', sizeof(acLine));
        char* pCursor = acLine;
        for (const double& rdValue : adValues) {
            RnxFormatFixed(pCursor, rdValue, 14, 3);
        }
        benchmark::DoNotOptimize(acLine);
        // Together with the line above, makes the compiler treat the buffer as read, so the writes
        // are kept.
        benchmark::ClobberMemory();
    }
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * std::size(adValues)));
}
BENCHMARK(BM_FormatFixed_F14_3);

void BM_FormatExponentD_19_12(benchmark::State& roState)
{
    const double adValues[] = {-1.234567890123e-04, 2.65590089345e+07, 4.41599998623e-03, -7.45058059692e-09};
    for (auto _ : roState) {
        for (const double& rdValue : adValues) {
            // The result is a new std::string each time, so its construction and destruction are
            // measured too.
            std::string sField = RnxFormatExponentD(rdValue, 19, 12);
            benchmark::DoNotOptimize(sField.data());
        }
    }
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * std::size(adValues)));
}
BENCHMARK(BM_FormatExponentD_19_12);

// Columns 61-80 of a data line settle at the numeric test.
void BM_LabelOfDataLine(benchmark::State& roState)
{
    const std::string sArea = "    -1827.364        ";
    // One lookup per iteration, so the time shown is already per line and no item count is set.
    for (auto _ : roState) {
        benchmark::DoNotOptimize(RnxGetLabelFromText(sArea));
    }
}
BENCHMARK(BM_LabelOfDataLine);

// A header line whose label comes late in the table runs most of the searches.
void BM_LabelOfHeaderLine(benchmark::State& roState)
{
    // Each text is padded with blanks to 20 characters, the width of a RINEX label area.
    const std::string asAreas[] = {"SYS / # / OBS TYPES ", "SYS / PHASE SHIFT   ", "REC INDEX/TYPE/VERS ",
                                   "COMMENT             "};
    for (auto _ : roState) {
        for (const std::string& rsArea : asAreas) {
            benchmark::DoNotOptimize(RnxGetLabelFromText(rsArea));
        }
    }
    // Four lookups per iteration, so only the item rate is per line.
    roState.SetItemsProcessed(static_cast<int64_t>(roState.iterations() * std::size(asAreas)));
}
BENCHMARK(BM_LabelOfHeaderLine);

}  // namespace

// Supplies main, which runs the benchmarks registered above; --benchmark_filter selects some of
// them.
BENCHMARK_MAIN();

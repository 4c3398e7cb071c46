// Field extraction on the log reader's path, over generated log lines.
// Counters: lines per second and heap allocations per line.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "engine/log_fields.h"
#include "engine/log_generator.h"
#include "engine/report_format.h"
#include "kit/textfile.h"

namespace {
std::atomic<long long> allocations{0};
}

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// 100000 lines of a generated TermLink log, read as the reader reads them.
const std::vector<String>& Lines() {
    static const std::vector<String> lines = [] {
        const String path = String("/tmp/log_fields_bench_" + std::to_string(::getpid()) + ".log");
        LogGeneratorOptions options;
        options.lines = 100000;
        if (!GenerateLog(path, options)) std::abort();
        std::vector<String> read;
        TextFile file;
        if (file.Open(path, TEXT_READ) != 0) std::abort();
        String line;
        while (file.ReadTextLine(line)) read.push_back(line);
        file.Close();
        std::remove(path.c_str());
        UseGeneratedLogFormat(String("bench.log"));
        return read;
    }();
    return lines;
}

template <typename Body>
void OverLines(benchmark::State& state, Body body) {
    const std::vector<String>& lines = Lines();
    String result;
    result.Reserve(256);
    std::size_t i = 0;
    long long lineCount = 0;
    const long long allocationsBefore = allocations.load();
    for (auto _ : state) {
        body(lines[i].View(), result);
        benchmark::DoNotOptimize(result.c_str());
        if (++i == lines.size()) i = 0;
        ++lineCount;
    }
    state.SetItemsProcessed(lineCount);
    state.counters["allocs/line"] = benchmark::Counter(
        static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(lineCount ? lineCount : 1));
}

void BM_ExtractFieldByColumn(benchmark::State& state) {
    OverLines(state, [](std::string_view line, String& out) { ExtractField("13", "20", "", "", line, out); });
}
BENCHMARK(BM_ExtractFieldByColumn);

void BM_ExtractFieldByMarker(benchmark::State& state) {
    OverLines(state, [](std::string_view line, String& out) {
        ExtractField("Connected to ", " at ", "", "", line, out);
    });
}
BENCHMARK(BM_ExtractFieldByMarker);

void BM_ExtractFieldByMarkerOccurrenceOffset(benchmark::State& state) {
    OverLines(state, [](std::string_view line, String& out) { ExtractField(":@#2{1}", "20", "", "", line, out); });
}
BENCHMARK(BM_ExtractFieldByMarkerOccurrenceOffset);

void BM_ExtractFieldReturningString(benchmark::State& state) {
    const String first = "13", last = "20", none = "";
    const std::vector<String>& lines = Lines();
    std::size_t i = 0;
    long long lineCount = 0;
    const long long allocationsBefore = allocations.load();
    for (auto _ : state) {
        String field = ExtractField(first, last, none, none, lines[i]);
        benchmark::DoNotOptimize(field.c_str());
        if (++i == lines.size()) i = 0;
        ++lineCount;
    }
    state.SetItemsProcessed(lineCount);
    state.counters["allocs/line"] =
        benchmark::Counter(static_cast<double>(allocations.load() - allocationsBefore) / static_cast<double>(lineCount));
}
BENCHMARK(BM_ExtractFieldReturningString);

void BM_ExtractLineDate(benchmark::State& state) {
    OverLines(state, [](std::string_view line, String& out) { ExtractLineDate(line, out); });
}
BENCHMARK(BM_ExtractLineDate);

// What the reader does for every line: its date and its time of day.
void BM_LineDateAndTime(benchmark::State& state) {
    const ReportFormatRecord& f = ReportFormat;
    thread_local String time;
    OverLines(state, [&f](std::string_view line, String& out) {
        ExtractLineDate(line, out);
        ExtractField(f.timecor1.View(), f.timecorL.View(), f.timecorB.View(), f.timecorE.View(), line, time);
        benchmark::DoNotOptimize(TimeToSeconds(time));
    });
}
BENCHMARK(BM_LineDateAndTime);

}  // namespace

BENCHMARK_MAIN();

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
// Atomic because any thread may allocate; relaxed order is enough, as only the total matters.
std::atomic<long long> allocations{0};
}

// Replaces the allocator for the whole program, the benchmark library included. The total
// therefore means little by itself, and the benchmarks use the difference across their loop.
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure, so at least one byte is asked
    // for.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Has to be replaced together with operator new, because memory from malloc must go back through
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// 100000 lines of a generated TermLink log, back to back in one buffer as in
// the reader's file buffer, walked in order.
struct LogLines {
    // The views in lines point into this buffer, so it must not change once they exist, and a copy
    // of the struct would still point into the original.
    std::string text;
    std::vector<std::string_view> lines;
};

const std::vector<std::string_view>& Lines() {
    // Built once, on the first call, and shared by the benchmarks. Callers fetch it ahead of their
    // timed loop, so making the log is not measured.
    static const LogLines log = [] {
        const String path = String("/tmp/log_fields_bench_" + std::to_string(::getpid()) + ".log");
        LogGeneratorOptions options;
        options.lines = 100000;
        if (!GenerateLog(path, options)) std::abort();
        LogLines read;
        // End offsets are collected first, because text may move in memory while it grows and
        // would leave earlier views dangling.
        std::vector<std::size_t> ends;
        TextFile file;
        if (file.Open(path, TEXT_READ) != 0) std::abort();
        String line;
        while (file.ReadTextLine(line)) {
            read.text += line.View();
            ends.push_back(read.text.size());
        }
        file.Close();
        std::remove(path.c_str());
        std::size_t begin = 0;
        for (const std::size_t end : ends) {
            // Each line begins where the one before it ended: ends of 5 and 12 give the views 0 to
            // 5 and 5 to 12.
            read.lines.push_back(std::string_view(read.text).substr(begin, end - begin));
            begin = end;
        }
        UseGeneratedLogFormat(String("bench.log"));
        return read;
    }();
    return log.lines;
}

template <typename Body>
void OverLines(benchmark::State& state, Body body) {
    const std::vector<std::string_view>& lines = Lines();
    String result;
    // Room is reserved before the allocation count is read, so growing the result up to 256 bytes
    // does not show up as a cost of the extraction.
    result.Reserve(256);
    std::size_t i = 0;
    long long lineCount = 0;
    const long long allocationsBefore = allocations.load();
    for (auto _ : state) {
        body(lines[i], result);
        benchmark::DoNotOptimize(result.c_str());
        // Wraps to the first line, since the library may ask for more rounds than there are lines.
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

// Measures the form that returns a new String, so it has its own loop: it needs String lines, and
// the result must not be reused between rounds.
void BM_ExtractFieldReturningString(benchmark::State& state) {
    const String first = "13", last = "20", none = "";
    std::vector<String> lines;
    // The copies are made before the count is read and so stay out of allocs/line.
    for (const std::string_view line : Lines()) lines.emplace_back(line);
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
    // A reference, not a copy: if this benchmark runs first, the format is set up only when
    // OverLines calls Lines().
    const ReportFormatRecord& f = ReportFormat;
    // Keeps its storage from line to line, so that the time field need not allocate each round.
    thread_local String time;
    OverLines(state, [&f](std::string_view line, String& out) {
        ExtractLineDate(line, out);
        ExtractField(f.timecor1.View(), f.timecorL.View(), f.timecorB.View(), f.timecorE.View(), line, time);
        // Keeps the compiler from dropping the conversion, whose result is otherwise unused.
        benchmark::DoNotOptimize(TimeToSeconds(time));
    });
}
BENCHMARK(BM_LineDateAndTime);

}  // namespace

BENCHMARK_MAIN();

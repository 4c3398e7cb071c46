// Reading a generated log of QV_BENCH_LOG_LINES lines (default 1,000,000)
// with pricing, against a bare count of its lines (memchr over 1 MiB reads)
// of the same file in the same run. QV_BENCH_LOG names an existing log to
// read instead; the generated one goes to the temporary directory and is
// removed at the end.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/log_generator.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"

namespace {

namespace fs = std::filesystem;

struct BenchLog {
    std::string path;
    bool generated = false;
    std::int64_t lines = 0;
    double megabytes = 0.0;
    double bareSeconds = 0.0;  // best of several bare counts

    ~BenchLog() {
        if (generated) fs::remove(path);
    }
};

std::int64_t CountLines(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    constexpr std::size_t kChunk = 1 << 20;
    auto buffer = std::make_unique<char[]>(kChunk);
    std::int64_t lines = 0;
    ssize_t n;
    while ((n = ::read(fd, buffer.get(), kChunk)) > 0) {
        const char* p = buffer.get();
        const char* end = p + n;
        while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))))) {
            ++lines;
            ++p;
        }
    }
    ::close(fd);
    return lines;
}

double Seconds(void (*work)(const BenchLog&), const BenchLog& log) {
    auto start = std::chrono::steady_clock::now();
    work(log);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const BenchLog& Log() {
    static BenchLog log = [] {
        BenchLog made;
        if (const char* given = std::getenv("QV_BENCH_LOG")) {
            made.path = given;
        } else {
            LogGeneratorOptions options;
            if (const char* lines = std::getenv("QV_BENCH_LOG_LINES")) options.lines = std::atoll(lines);
            else options.lines = 1000000;
            made.path = (fs::temp_directory_path() / ("log_reader_bench_" + std::to_string(::getpid()) + ".log"))
                            .string();
            GeneratedLog result;
            if (!GenerateLog(String(made.path), options, &result)) std::abort();
            made.generated = true;
        }
        made.lines = CountLines(made.path);
        made.megabytes = static_cast<double>(fs::file_size(made.path)) / 1e6;
        made.bareSeconds = 1e30;
        for (int i = 0; i < 5; ++i) {
            double s = Seconds([](const BenchLog& l) { benchmark::DoNotOptimize(CountLines(l.path)); }, made);
            if (s < made.bareSeconds) made.bareSeconds = s;
        }
        InitAnalysisTables();
        return made;
    }();
    return log;
}

void SetUpRead(const BenchLog& log) {
    UseGeneratedLogFormat(String(log.path));
    UseGeneratedLogCosts();
}

void Report(benchmark::State& state, const BenchLog& log, double seconds, int reads) {
    double perRead = seconds / reads;
    state.counters["lines_per_s"] = static_cast<double>(log.lines) / perRead;
    state.counters["bare_lines_per_s"] = static_cast<double>(log.lines) / log.bareSeconds;
    state.counters["x_bare_time"] = perRead / log.bareSeconds;
    state.counters["log_MB"] = log.megabytes;
}

// The bare count alone, for reference.
void BM_BareLineCount(benchmark::State& state) {
    const BenchLog& log = Log();
    for (auto _ : state) benchmark::DoNotOptimize(CountLines(log.path));
    state.SetItemsProcessed(state.iterations() * log.lines);
}

// Every line in the window: dates, times, the interpreter and pricing.
void BM_ReadLogPriced(benchmark::State& state) {
    const BenchLog& log = Log();
    SetUpRead(log);
    double seconds = 0;
    int reads = 0;
    for (auto _ : state) {
        LogReadPendingFlag = 1;
        auto start = std::chrono::steady_clock::now();
        ReadLogFile();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++reads;
    }
    benchmark::DoNotOptimize(ServiceTotals.connectSeconds[0]);
    state.SetItemsProcessed(state.iterations() * log.lines);
    Report(state, log, seconds, reads);
}

// Every line before the start date: passed over block by block.
void BM_ReadLogAllBeforeStart(benchmark::State& state) {
    const BenchLog& log = Log();
    SetUpRead(log);
    ReportFormat.filtdatef = "01/01/9999";
    ReportFormat.filtdatet = "31/12/9999";
    double seconds = 0;
    int reads = 0;
    for (auto _ : state) {
        LogReadPendingFlag = 1;
        auto start = std::chrono::steady_clock::now();
        ReadLogFile();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++reads;
    }
    if (EventTable.lastIndex != -1) state.SkipWithError("a line was interpreted");
    state.SetItemsProcessed(state.iterations() * log.lines);
    Report(state, log, seconds, reads);
}

// The same log read line by line: no block is skipped and every line's date
// and time are taken, but the time window lets almost none of them reach the
// interpreter.
void BM_ReadLogLineByLineNoneSkipped(benchmark::State& state) {
    const BenchLog& log = Log();
    SetUpRead(log);
    ReportFormat.filttimef = "23:59:59";  // the time window lets almost nothing through
    ReportFormat.filttimet = "23:59:59";
    double seconds = 0;
    int reads = 0;
    for (auto _ : state) {
        LogReadPendingFlag = 1;
        auto start = std::chrono::steady_clock::now();
        ReadLogFile();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++reads;
    }
    state.SetItemsProcessed(state.iterations() * log.lines);
    Report(state, log, seconds, reads);
}

BENCHMARK(BM_BareLineCount)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLogPriced)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLogLineByLineNoneSkipped)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadLogAllBeforeStart)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

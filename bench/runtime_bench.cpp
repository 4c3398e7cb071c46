// The kit runtime's hot paths of the log reader: line reading into a reused
// buffer, field cutting and number reading.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "kit/string.h"
#include "kit/textfile.h"

namespace {

constexpr int kLines = 1000000;

// The static makes the first call write the log and later calls return the same path. The process
// id in the name keeps runs at the same time apart.
const std::string& LogFile() {
    static const std::string path = [] {
        const std::string name = "/tmp/runtime_bench-" + std::to_string(getpid()) + ".log";
        // Binary mode keeps the written "\r\n" as it is on every platform.
        std::FILE* f = std::fopen(name.c_str(), "wb");
        for (int i = 0; i < kLines; ++i)
            std::fprintf(f, "%02d/%02d/%02d %02d:%02d:%02d Connected to SERVICE%d at 14400 baud\r\n",
                         i % 28 + 1, i % 12 + 1, 95, i % 24, i % 60, i % 60, i % 50);
        std::fclose(f);
        // The name is built again because atexit takes a plain function, so the lambda cannot
        // capture it.
        std::atexit([] { std::remove(("/tmp/runtime_bench-" + std::to_string(getpid()) + ".log").c_str()); });
        return name;
    }();
    return path;
}

void BM_ReadTextLine(benchmark::State& state) {
    // Asking for the path here writes the log before the timed loop starts.
    const String path(LogFile());
    // Declared outside the loop so that one string serves every line of every pass.
    String line;
    for (auto _ : state) {
        TextFile file;
        file.Open(path, TEXT_READ);
        long n = 0;
        while (file.ReadTextLine(line)) ++n;
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadTextLine)->Unit(benchmark::kMillisecond);

void BM_ReadCutAndRead(benchmark::State& state) {
    const String path(LogFile());
    String line;
    for (auto _ : state) {
        TextFile file;
        file.Open(path, TEXT_READ);
        double sum = 0;
        while (file.ReadTextLine(line)) {
            // The line layout is fixed: the first number at 0, the time at 9 to 16 and "Connected"
            // at 18, so Find adds 18 per line.
            const String day = line.Mid(0, 2);
            const String time = line.Mid(9, 8);
            sum += GuiVal(day) + GuiVal(time.View()) + line.Find("Connected");
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadCutAndRead)->Unit(benchmark::kMillisecond);

void BM_GuiVal(benchmark::State& state) {
    const std::string_view texts[] = {"14400", "  12.50", "-3.2e2", "abc", "0012:30"};
    double sum = 0;
    for (auto _ : state)
        for (const auto text : texts) sum += GuiVal(text);
    benchmark::DoNotOptimize(sum);
    // The 5 is the number of texts above and has to change with them.
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_GuiVal);

}  // namespace

BENCHMARK_MAIN();

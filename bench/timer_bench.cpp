// How close to their time the kit's timer control ticks: the earliest and
// the latest tick of a 2 s timer, against its interval.
#include <benchmark/benchmark.h>

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <vector>

#include "kit/components.h"
#include "kit/resources.h"
#include "kit/window.h"
#include "kit/window/test_support.h"

namespace {

constexpr int kDialog = 910;
constexpr int kTimer = 11;
constexpr long kIntervalMs = 2000;

const ControlResource kControls[] = {
    {WC_TIMER_KIT, kTimer, "", 0, 0, 0, 0, WS_DISABLED, nullptr, -1, -1, "2000"},
};
const DialogResource kDialogs[] = {{kDialog, "Timer", 0, 0, 60, 40, 0, 0, nullptr, kControls, 1}};

using Clock = std::chrono::steady_clock;
std::vector<Clock::time_point> ticks;

MRESULT Proc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT2FROMMP(mp1) == KIT_NOTIFY_TIMER_TICK) {
        ticks.push_back(Clock::now());
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// Each iteration: five ticks of a 2 s timer; counters in per cent of the
// interval (below 100: a tick came early).
void BM_TimerTickAgainstItsInterval(benchmark::State& state) {
    kit::test::EnsureGui();
    GuiTimerWndProc(0, 0, 0, 0);
    GuiRegisterDialogs(kDialogs, 1, 78);
    _WINDOW dialog, timer;
    dialog.Set(78, kDialog, "Dialog", Proc);
    dialog.Load(GuiDesktopWindow());
    timer.Set(dialog, kTimer);
    double earliest = 1e9, latest = 0;
    for (auto _ : state) {
        ticks.clear();
        const Clock::time_point start = Clock::now();
        timer.SetProperty(KIT_PROP_ENABLED, 1);
        kit::test::ProcessEventsUntil([] { return ticks.size() >= 5; }, 1 << 30);
        timer.SetProperty(KIT_PROP_ENABLED, 0);
        Clock::time_point before = start;
        for (const Clock::time_point& tick : ticks) {
            const double percent =
                std::chrono::duration<double, std::milli>(tick - before).count() * 100.0 / kIntervalMs;
            earliest = std::min(earliest, percent);
            latest = std::max(latest, percent);
            before = tick;
        }
    }
    state.counters["earliest_percent"] = earliest;
    state.counters["latest_percent"] = latest;
    dialog.Unload();
}
BENCHMARK(BM_TimerTickAgainstItsInterval)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of a window call from a worker thread: marshalled to the GUI thread,
// which serves it from its event loop or while it waits for the worker.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "kit/resources.h"
#include "kit/thread.h"
#include "kit/window.h"
#include "kit/window/test_support.h"

namespace {

const ControlResource kControls[] = {
    {WC_LISTBOX, 10, "", 0, 0, 100, 100, LS_MULTIPLESEL | LS_EXTENDEDSEL | WS_VISIBLE},
};
const DialogResource kDialogs[] = {{900, "Bench", 0, 0, 120, 120, 0, 0, nullptr, kControls, 1}};

MRESULT Proc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

struct Fixture {
    _WINDOW dialog, list;
    Fixture() {
        kit::test::EnsureGui();
        GuiRegisterDialogs(kDialogs, 1, 77);
        dialog.Set(77, 900, "Dialog", Proc);
        dialog.Load(GuiDesktopWindow());
        list.Set(dialog, 10);
    }
};

Fixture& Window() {
    static Fixture fixture;
    return fixture;
}

// A worker inserts n items while the GUI thread waits for it.
void BM_WorkerInsertWhileGuiWaits(benchmark::State& state) {
    Fixture& f = Window();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        f.list.ClearItems();
        Thread worker = GuiCreateThread(
            [&] {
                for (int i = 0; i < n; ++i) f.list.InsertItem("A summary report line of some length");
            },
            0, nullptr);
        worker.Wait();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_WorkerInsertWhileGuiWaits)->Arg(1000)->Arg(32747)->Unit(benchmark::kMillisecond);

// The same calls made on the GUI thread itself.
void BM_GuiThreadInsert(benchmark::State& state) {
    Fixture& f = Window();
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        f.list.ClearItems();
        for (int i = 0; i < n; ++i) f.list.InsertItem("A summary report line of some length");
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_GuiThreadInsert)->Arg(32747)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

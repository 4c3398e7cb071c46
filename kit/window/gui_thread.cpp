// The GUI thread: application start and end, calls from other threads, the
// wait pump and the thread-ended notice.
#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <QSessionManager>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "kit/app.h"
#include "kit/thread.h"
#include "window_internal.h"

namespace kit {
void InstallQtMessageBackend();
void RemoveQtMessageBackend();
void EndAllLoops();
}  // namespace kit

namespace {

// A call waiting for the GUI thread. The caller owns it and waits on done.
struct SentCall {
    std::function<void()> fn;
    std::atomic<bool> done{false};
};

// A call and its answer usually follow each other within microseconds:
// both sides look a little while before they sleep.
constexpr int kSpinRounds = 200;

struct GuiState {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<SentCall*> sent;
    std::atomic<int> pending{0};
    std::atomic<bool> started{false};
    bool running = false;  // GUI thread serving calls
    QObject* dispatcher = nullptr;
    std::unique_ptr<QApplication> ownApp;
    // Destroying the application during static destruction crashes inside
    // Qt (its own statics are gone by then); the process is ending anyway.
    ~GuiState() { (void)ownApp.release(); }
};

GuiState& State() {
    // Never destroyed: a worker may still wait on its condition variable when
    // the process exits, and destroying a waited-on condition blocks for ever.
    static GuiState& state = *new GuiState;
    return state;
}

// Runs every waiting sent call; any nesting level of the GUI thread may do it.
void DrainSentCalls() {
    GuiState& s = State();
    for (;;) {
        SentCall* call = nullptr;
        {
            std::lock_guard lock(s.mutex);
            if (s.sent.empty()) return;
            call = s.sent.front();
            s.sent.pop_front();
            s.pending.fetch_sub(1);
        }
        call->fn();
        {
            std::lock_guard lock(s.mutex);
            call->done.store(true);
        }
        s.changed.notify_all();
    }
}

// Serves sent calls for the whole slice: a worker that sends call after
// call (filling a list) is not held up between them.
void WaitPump(int milliseconds) {
    GuiState& s = State();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        DrainSentCalls();
        for (int i = 0; i < kSpinRounds && s.pending.load() == 0; ++i) std::this_thread::yield();
        if (s.pending.load() != 0) continue;
        std::unique_lock lock(s.mutex);
        if (!s.changed.wait_until(lock, deadline, [&] { return !s.sent.empty(); })) return;
    }
}

std::atomic<bool> ending{false};

void ThreadEnded(const _WINDOW* owner, const Thread& thread, int exitCode) {
    if (owner == nullptr || owner->IsNull()) return;
    // The owner's handle is looked up on the GUI thread: the window may have
    // been unloaded meanwhile, and then nobody hears of the end.
    const ThreadState* record = thread.Record();
    kit::PostToGuiThread([owner, record, exitCode] {
        HWND handle = owner->Handle();
        if (handle != 0)
            kit::SendKitMessage(handle, KIT_MSG_THREAD_ENDED, reinterpret_cast<MPARAM>(record), exitCode);
    });
}

}  // namespace

namespace kit {

bool ProcessEnding() { return ending.load(); }

bool GuiReady() {
    GuiState& s = State();
    std::lock_guard lock(s.mutex);
    return s.running && s.dispatcher != nullptr;
}

void RunOnGuiThread(const std::function<void()>& fn) {
    GuiState& s = State();
    if (IsGuiThread()) {
        fn();
        return;
    }
    if (!GuiReady()) {
        // Before the GUI starts no widget exists and the call touches none;
        // after it has ended a late worker's call is dropped, as no widget
        // may be touched from another thread.
        if (!s.started.load()) fn();
        return;
    }
    SentCall call;
    call.fn = fn;
    {
        std::lock_guard lock(s.mutex);
        s.sent.push_back(&call);
        s.pending.fetch_add(1);
    }
    s.changed.notify_all();
    QMetaObject::invokeMethod(s.dispatcher, [] { DrainSentCalls(); }, Qt::QueuedConnection);
    for (int i = 0; i < kSpinRounds && !call.done.load(); ++i) std::this_thread::yield();
    std::unique_lock lock(s.mutex);
    s.changed.wait(lock, [&] { return call.done.load() || !s.running; });
    if (!call.done.load()) {
        // The GUI has ended: the call is dropped.
        for (auto it = s.sent.begin(); it != s.sent.end(); ++it)
            if (*it == &call) {
                s.sent.erase(it);
                s.pending.fetch_sub(1);
                break;
            }
    }
}

void PostToGuiThread(std::function<void()> fn) {
    GuiState& s = State();
    QObject* dispatcher = nullptr;
    {
        std::lock_guard lock(s.mutex);
        if (s.running) dispatcher = s.dispatcher;
    }
    if (dispatcher == nullptr) return;
    QMetaObject::invokeMethod(dispatcher, std::move(fn), Qt::QueuedConnection);
}

}  // namespace kit

int GuiInitWindows(_APPINFO* app) {
    GuiState& s = State();
    const String program = app != nullptr && !app->programName.IsEmpty() ? app->programName : String("kit");
    if (QApplication::instance() == nullptr) {
        // The program name is argv[0]: the X window class's instance part.
        static std::string name;
        static int argc = 1;
        static char* argv[] = {nullptr, nullptr};
        name = program.Std();
        argv[0] = name.data();
        s.ownApp = std::make_unique<QApplication>(argc, argv);
    }
    // Before any window: the window class and the desktop's application id
    // come from these. The display name stays unset, as Qt would add it to
    // every window title.
    QCoreApplication::setApplicationName(QString::fromUtf8(program.c_str()));
    QGuiApplication::setDesktopFileName(QString::fromUtf8(program.c_str()));
    kit::MarkGuiThread();
    {
        std::lock_guard lock(s.mutex);
        if (s.dispatcher == nullptr) s.dispatcher = new QObject(QApplication::instance());
        s.running = true;
    }
    s.started.store(true);
    kit::SetWaitPumpHook(&WaitPump);
    kit::SetThreadEndedHook(&ThreadEnded);
    kit::InstallQtMessageBackend();
    if (app != nullptr) app->anchorBlock = QApplication::instance();
    // A system shutdown asks the main window first (KIT_MSG_QUERY_QUIT).
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager& manager) {
        HWND main = static_cast<HWND>(GuiAppInfo().mainWindow);
        if (main != 0 && kit::SendKitMessage(main, KIT_MSG_QUERY_QUIT, 0, 0) == 0) manager.cancel();
    });
    static const bool registered = [] {
        std::atexit([] { ending.store(true); });
        return true;
    }();
    (void)registered;
    return 1;
}

void GuiExitWindows() {
    GuiState& s = State();
    kit::EndAllLoops();
    DrainSentCalls();
    kit::SetWaitPumpHook(nullptr);
    kit::SetThreadEndedHook(nullptr);
    kit::RemoveQtMessageBackend();
    {
        std::lock_guard lock(s.mutex);
        s.running = false;
    }
    s.changed.notify_all();
    // The application object stays: static window objects and tests may
    // still refer to widgets until the process ends.
}

void GuiInitDLLs() {}
void GuiExitDLLs() {}

void GuiExitApp(int code) {
    kit::RunOnGuiThread([code] {
        GuiAppInfo().exitCode = static_cast<short>(code);
        kit::EndAllLoops();
    });
}

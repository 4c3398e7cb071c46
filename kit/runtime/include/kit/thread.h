// Threads with an owner window that hears of their end.
#pragma once

#include <functional>
#include <memory>

class _WINDOW;
struct ThreadState;

// A shared, counted reference to a started thread; empty when none.
class Thread {
public:
    Thread() = default;
    bool IsEmpty() const { return !state_; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    // Blocks until the thread has ended. On the GUI thread the wait keeps
    // serving calls that other threads make on windows, so it cannot deadlock.
    void Wait() const;
    bool HasEnded() const;
    int ExitCode() const;
    // Identifies the thread record (KIT_MSG_THREAD_ENDED's first parameter).
    const ThreadState* Record() const { return state_.get(); }
    void Release() { state_.reset(); }
    friend bool operator==(const Thread& a, const Thread& b) { return a.state_ == b.state_; }

private:
    friend Thread GuiCreateThread(std::function<void()> body, unsigned stackBytes, const _WINDOW* owner);
    friend struct ThreadAccess;
    std::shared_ptr<ThreadState> state_;
};

// Starts body on a new thread. stackBytes 0 means the kit's default; the
// stack is never smaller than kMinimumStackBytes. When body returns and an
// owner is given, the thread-ended hook tells the owner (the window library
// posts KIT_MSG_THREAD_ENDED). A null owner hears nothing.
inline constexpr unsigned kDefaultStackBytes = 16384;
inline constexpr unsigned kMinimumStackBytes = 512 * 1024;
Thread GuiCreateThread(std::function<void()> body, unsigned stackBytes, const _WINDOW* owner = nullptr);

namespace kit {
// Installed by the window library: called on the ended thread.
using ThreadEndedHook = void (*)(const _WINDOW* owner, const Thread& thread, int exitCode);
void SetThreadEndedHook(ThreadEndedHook hook);
// Installed by the window library: while the GUI thread waits, this is run
// repeatedly to serve calls from other threads. Returns after at most the
// given milliseconds.
using WaitPumpHook = void (*)(int milliseconds);
void SetWaitPumpHook(WaitPumpHook hook);
bool IsGuiThread();
void MarkGuiThread();  // the calling thread becomes the GUI thread
}  // namespace kit

// Sleeps the calling thread.
void DosSleep(unsigned milliseconds);
// Best-effort niceness change of the calling thread (no privilege: ignored).
void SetThreadNice(int nice);

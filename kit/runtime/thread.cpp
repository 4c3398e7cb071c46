/*
 * Starts detached pthreads and lets callers wait for their end through a shared record instead of
 * pthread_join. GuiCreateThread builds the record, passes a heap copy of its shared_ptr to Run and
 * returns a Thread on the same record, which therefore lives until the thread and the last handle
 * are done with it. Run executes the body, marks the end under the record's mutex, wakes the
 * waiters and then tells the ended hook. Wait blocks on that signal, or keeps calling the pump
 * hook when it is on the marked GUI thread.
 */
#include "kit/thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

struct ThreadState {
    std::function<void()> body;
    const _WINDOW* owner = nullptr;
    std::mutex mutex;
    std::condition_variable endedSignal;
    bool ended = false;
    // Set by Run together with handle and cleared with the end, so handle names a live thread
    // whenever this is true.
    bool running = false;
    pthread_t handle{};
    int exitCode = 0;
};

// Lets the start routine build a Thread from its record.
struct ThreadAccess {
    static Thread Make(std::shared_ptr<ThreadState> state) {
        Thread thread;
        thread.state_ = std::move(state);
        return thread;
    }
};

namespace {

std::atomic<kit::ThreadEndedHook> endedHook{nullptr};
std::atomic<kit::WaitPumpHook> waitPumpHook{nullptr};
std::atomic<bool> guiThreadMarked{false};
std::atomic<pthread_t> guiThread{};

constexpr int kPumpSliceMilliseconds = 10;

void* Run(void* argument) {
    std::unique_ptr<std::shared_ptr<ThreadState>> holder(
        static_cast<std::shared_ptr<ThreadState>*>(argument));
    // The local shared_ptr keeps the record alive for the whole run, even if every Thread handle
    // is dropped meanwhile.
    std::shared_ptr<ThreadState> state = std::move(*holder);
    holder.reset();
    {
        std::lock_guard lock(state->mutex);
        state->handle = pthread_self();
        state->running = true;
    }
    // Nothing may escape a thread body unseen: report it and end the program.
    try {
        state->body();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "Unhandled exception in a thread: %s\n", error.what());
        std::fflush(stderr);
        std::_Exit(1);
    } catch (...) {
        std::fprintf(stderr, "Unhandled exception in a thread\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
    // Destroys the body's captures before the end is announced, so a caller returning from Wait
    // finds them already gone.
    state->body = nullptr;
    int exitCode = 0;
    {
        std::lock_guard lock(state->mutex);
        state->ended = true;
        state->running = false;
        exitCode = state->exitCode;
    }
    state->endedSignal.notify_all();
    // Runs on the ending thread with the mutex released and ended already true, so the hook can
    // call HasEnded or Wait on the handle without deadlock.
    if (state->owner != nullptr) {
        if (kit::ThreadEndedHook hook = endedHook.load()) hook(state->owner, ThreadAccess::Make(state), exitCode);
    }
    return nullptr;
}

}  // namespace

Thread GuiCreateThread(std::function<void()> body, unsigned stackBytes, const _WINDOW* owner) {
    if (!body) return Thread();
    auto state = std::make_shared<ThreadState>();
    state->body = std::move(body);
    state->owner = owner;

    std::size_t stack = stackBytes == 0 ? kDefaultStackBytes : stackBytes;
    stack = std::max<std::size_t>(stack, kMinimumStackBytes);
    const long page = sysconf(_SC_PAGESIZE);
    // Rounds up to whole pages: with 4096-byte pages, 100000 becomes 102400.
    if (page > 0) stack = (stack + static_cast<std::size_t>(page) - 1) / static_cast<std::size_t>(page) * static_cast<std::size_t>(page);

    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return Thread();
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_attr_setstacksize(&attributes, stack);
    auto holder = std::make_unique<std::shared_ptr<ThreadState>>(state);
    pthread_t handle{};
    const int rc = pthread_create(&handle, &attributes, Run, holder.get());
    pthread_attr_destroy(&attributes);
    if (rc != 0) return Thread();
    holder.release();  // now owned by the new thread
    return ThreadAccess::Make(std::move(state));
}

void Thread::Wait() const {
    if (!state_) return;
    std::unique_lock lock(state_->mutex);
    // A thread cannot wait for its own end.
    if (state_->running && pthread_equal(state_->handle, pthread_self())) return;
    const kit::WaitPumpHook pump = waitPumpHook.load();
    if (pump != nullptr && kit::IsGuiThread()) {
        while (!state_->ended) {
            // Run needs this mutex to set ended, so it must be free while the hook works. The
            // timed wait below keeps the loop from spinning when the hook returns at once.
            lock.unlock();
            pump(kPumpSliceMilliseconds);
            lock.lock();
            if (!state_->ended) state_->endedSignal.wait_for(lock, std::chrono::milliseconds(1));
        }
        return;
    }
    state_->endedSignal.wait(lock, [this] { return state_->ended; });
}

bool Thread::HasEnded() const {
    if (!state_) return true;
    std::lock_guard lock(state_->mutex);
    return state_->ended;
}

int Thread::ExitCode() const {
    if (!state_) return 0;
    std::lock_guard lock(state_->mutex);
    return state_->exitCode;
}

namespace kit {

void SetThreadEndedHook(ThreadEndedHook hook) { endedHook.store(hook); }

void SetWaitPumpHook(WaitPumpHook hook) { waitPumpHook.store(hook); }

bool IsGuiThread() {
    return guiThreadMarked.load() && pthread_equal(guiThread.load(), pthread_self());
}

void MarkGuiThread() {
    // The id is stored before the flag, so a reader that sees the flag set also gets the id.
    guiThread.store(pthread_self());
    guiThreadMarked.store(true);
}

}  // namespace kit

void DosSleep(unsigned milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void SetThreadNice(int nice) {
    // Raising priority needs privileges; without them this silently does nothing.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), nice);
}

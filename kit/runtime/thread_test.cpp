/*
 * Checks thread start, waiting, stack size, the ended and pump hooks, self-waiting and the fate of
 * escaping exceptions. The hooks and the GUI mark are process-wide, so tests that install a hook
 * take it out again before they finish. Results cross threads through atomics, through the mutex
 * in the shared end log, or through plain locals read after Wait.
 */
#include "kit/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// Log of hook calls; the three vectors grow together, so one index describes one call. The mutex
// is needed because the hook runs on the thread that ended.
struct Ended {
    std::mutex mutex;
    std::condition_variable signal;
    std::vector<const _WINDOW*> owners;
    std::vector<const ThreadState*> records;
    std::vector<bool> endedWhenTold;
};
Ended ended;

void RecordEnd(const _WINDOW* owner, const Thread& thread, int exitCode) {
    EXPECT_EQ(exitCode, 0);
    std::lock_guard lock(ended.mutex);
    ended.owners.push_back(owner);
    ended.records.push_back(thread.Record());
    ended.endedWhenTold.push_back(thread.HasEnded());
    ended.signal.notify_all();
}

std::atomic<int> pumps{0};
void CountPump(int milliseconds) {
    EXPECT_LE(milliseconds, 100);
    ++pumps;
}

// Gives a distinct address to stand for a window; n must be 0 or 1, and the result serves for
// comparison only.
const _WINDOW* FakeWindow(int n) {
    static int windows[2];
    return reinterpret_cast<const _WINDOW*>(&windows[n]);
}

}  // namespace

TEST(Thread, WaitForTheEnd) {
    std::atomic<bool> ran{false};
    Thread t = GuiCreateThread([&] { ran = true; }, 0);
    ASSERT_TRUE(t);
    t.Wait();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(t.HasEnded());
    EXPECT_EQ(t.ExitCode(), 0);
    Thread empty;
    EXPECT_TRUE(empty.IsEmpty());
    empty.Wait();  // nothing to wait for
    Thread copy = t;
    EXPECT_TRUE(copy == t);
    copy.Release();
    EXPECT_TRUE(copy.IsEmpty());
}

TEST(Thread, StackIsAtLeastTheMinimum) {
    std::size_t stack = 0;
    Thread t = GuiCreateThread(
        [&] {
            pthread_attr_t attributes;
            pthread_getattr_np(pthread_self(), &attributes);
            pthread_attr_getstacksize(&attributes, &stack);
            pthread_attr_destroy(&attributes);
        },
        16384);
    t.Wait();
    EXPECT_GE(stack, kMinimumStackBytes);
}

TEST(Thread, OwnerHearsOfTheEndOnlyWhenGiven) {
    kit::SetThreadEndedHook(RecordEnd);
    Thread withOwner = GuiCreateThread([] {}, 0, FakeWindow(0));
    Thread withoutOwner = GuiCreateThread([] {}, 0, nullptr);
    withoutOwner.Wait();
    {
        // Waiting for the thread itself would not be enough: Run signals the end before it calls
        // the hook, so the test waits for the log entry.
        std::unique_lock lock(ended.mutex);
        ended.signal.wait(lock, [] { return !ended.owners.empty(); });
        ASSERT_EQ(ended.owners.size(), 1u);
        EXPECT_EQ(ended.owners[0], FakeWindow(0));
        EXPECT_EQ(ended.records[0], withOwner.Record());
        EXPECT_TRUE(ended.endedWhenTold[0]);
    }
    kit::SetThreadEndedHook(nullptr);
}

TEST(Thread, WaitOnTheGuiThreadKeepsPumping) {
    kit::MarkGuiThread();
    EXPECT_TRUE(kit::IsGuiThread());
    kit::SetWaitPumpHook(CountPump);
    std::atomic<bool> release{false};
    // The body finishes only after three pumps, so a Wait that blocked without pumping would hang
    // here.
    Thread t = GuiCreateThread(
        [&] {
            while (pumps < 3) DosSleep(1);
            release = true;
        },
        0);
    t.Wait();
    EXPECT_TRUE(release);
    EXPECT_GE(pumps.load(), 3);
    kit::SetWaitPumpHook(nullptr);
    bool otherIsGui = true;
    // Waits on the temporary handle, so otherIsGui is written before it is read.
    GuiCreateThread([&] { otherIsGui = kit::IsGuiThread(); }, 0).Wait();
    EXPECT_FALSE(otherIsGui);
}

TEST(Thread, AThreadWaitingForItselfDoesNotHang) {
    std::mutex mutex;
    Thread self;
    std::atomic<bool> done{false};
    {
        // Held until self is assigned; the body takes the same mutex to copy it and so cannot see
        // an empty handle.
        std::lock_guard lock(mutex);
        self = GuiCreateThread(
            [&] {
                Thread me;
                {
                    std::lock_guard inner(mutex);
                    me = self;
                }
                me.Wait();
                done = true;
            },
            0);
    }
    self.Wait();
    EXPECT_TRUE(done);
}

TEST(ThreadDeathTest, AnEscapingExceptionEndsTheProgramWithAMessage) {
    // The threadsafe style runs the statement in a freshly started copy of the test program. Exit
    // code 0 there would mean that the exception did not end it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GuiCreateThread([] { throw std::runtime_error("broken body"); }, 0).Wait();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "broken body");
}

TEST(Thread, SleepAndNice) {
    DosSleep(0);
    DosSleep(1);
    SetThreadNice(5);
    SetThreadNice(-20);  // may be refused; must not fail
    SUCCEED();
}

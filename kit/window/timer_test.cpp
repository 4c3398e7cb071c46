// The timer control: intervals from the resource, ticks as WM_CONTROL,
// stopping, and a fresh count on every enable. A fast timer of the same
// dialog serves as the clock, so no test reads the time.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

constexpr int kTimerDialog = 9700;
constexpr int kClock = 9701;    // 1 ms
constexpr int kHint = 9702;     // 4000 ms, created stopped
constexpr int kDefault = 9703;  // no interval given

const ControlResource kTimerControls[] = {
    {WC_TIMER_KIT, kClock, "", 0, 0, 0, 0, WS_VISIBLE, nullptr, -1, -1, "1"},
    {WC_TIMER_KIT, kHint, "", 0, 0, 0, 0, WS_DISABLED, nullptr, -1, -1, "4000"},
    {WC_TIMER_KIT, kDefault, "", 0, 0, 0, 0, 0},
};
const DialogResource kTimerDialogs[] = {
    {kTimerDialog, "Timers", 10, 10, 60, 40, 0, FCF_TITLEBAR, "8.Helv", kTimerControls, 3},
};

int ticks[3] = {};
_WINDOW* restartOnClock = nullptr;  // enabled again at every clock tick

MRESULT TimerProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_CONTROL && SHORT2FROMMP(mp1) == KIT_NOTIFY_TIMER_TICK) {
        const int id = SHORT1FROMMP(mp1);
        if (id >= kClock && id <= kDefault) ++ticks[id - kClock];
        if (id == kClock && restartOnClock != nullptr) restartOnClock->SetProperty(KIT_PROP_ENABLED, 1);
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testres::Register();
        GuiTimerWndProc(0, 0, 0, 0);
        GuiRegisterDialogs(kTimerDialogs, 1);
        std::fill(std::begin(ticks), std::end(ticks), 0);
        restartOnClock = nullptr;
        dialog.Set(0, kTimerDialog, "Dialog", TimerProc);
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        clock.Set(dialog, kClock);
        hint.Set(dialog, kHint);
        plain.Set(dialog, kDefault);
        kit::test::WidgetOf(dialog)->show();
    }
    void TearDown() override {
        restartOnClock = nullptr;
        dialog.Unload();
        kit::test::ProcessEvents();
    }
    // Pumps until the clock has ticked n more times.
    bool WaitClock(int n) {
        const int until = ticks[0] + n;
        return kit::test::ProcessEventsUntil([&] { return ticks[0] >= until; }, 100000000);
    }

    _WINDOW dialog;
    _WINDOW clock;
    _WINDOW hint;
    _WINDOW plain;
};

TEST_F(TimerTest, IntervalsAndStateComeFromTheResource) {
    EXPECT_EQ(clock.GetProperty(KIT_PROP_TIMER_INTERVAL), 1);
    EXPECT_EQ(hint.GetProperty(KIT_PROP_TIMER_INTERVAL), 4000);
    EXPECT_EQ(plain.GetProperty(KIT_PROP_TIMER_INTERVAL), 1000);
    EXPECT_EQ(clock.GetProperty(KIT_PROP_ENABLED), 1);
    EXPECT_EQ(hint.GetProperty(KIT_PROP_ENABLED), 0);
    for (_WINDOW* t : {&clock, &hint, &plain}) {
        t->SetProperty(KIT_PROP_VISIBLE, 1);  // never shown
        EXPECT_EQ(t->GetProperty(KIT_PROP_VISIBLE), 0);
        EXPECT_FALSE(kit::test::WidgetOf(*t)->isVisible());
    }
}

// Ticks never come before their time, whatever the interval.
TEST_F(TimerTest, EveryTimerIsAPreciseOne) {
    for (_WINDOW* t : {&clock, &hint, &plain}) {
        t->SetProperty(KIT_PROP_TIMER_INTERVAL, 2000L);
        t->SetProperty(KIT_PROP_ENABLED, 1);
        const QList<QTimer*> timers = kit::test::WidgetOf(*t)->findChildren<QTimer*>();
        ASSERT_EQ(timers.size(), 1);
        EXPECT_EQ(timers[0]->timerType(), Qt::PreciseTimer);
    }
}

TEST_F(TimerTest, TicksArriveUntilStoppedAndStartAgainWhenEnabled) {
    ASSERT_TRUE(WaitClock(5));
    EXPECT_EQ(ticks[1], 0);  // created stopped
    hint.SetProperty(KIT_PROP_TIMER_INTERVAL, 2L);
    hint.SetProperty(KIT_PROP_ENABLED, 1);
    ASSERT_TRUE(kit::test::ProcessEventsUntil([] { return ticks[1] >= 3; }, 100000000));
    hint.SetProperty(KIT_PROP_ENABLED, 0);
    EXPECT_EQ(hint.GetProperty(KIT_PROP_ENABLED), 0);
    const int stoppedAt = ticks[1];
    ASSERT_TRUE(WaitClock(20));
    EXPECT_EQ(ticks[1], stoppedAt);
}

TEST_F(TimerTest, EveryEnableStartsTheCountAnew) {
    // A 250 ms timer enabled again at every 1 ms clock tick never comes due.
    hint.SetProperty(KIT_PROP_TIMER_INTERVAL, 250L);
    hint.SetProperty(KIT_PROP_ENABLED, 1);
    restartOnClock = &hint;
    ASSERT_TRUE(WaitClock(600));
    EXPECT_EQ(ticks[1], 0);
    // Left alone, it ticks.
    restartOnClock = nullptr;
    ASSERT_TRUE(kit::test::ProcessEventsUntil([] { return ticks[1] >= 1; }, 100000000));
}

}  // namespace

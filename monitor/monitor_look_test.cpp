// What Sentrel's main window shows: counts and times of any size whole in
// their fields, and the colours a person picks in its context menu, kept in
// Sentrel.INI for the next start.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <cstdlib>
#include <thread>

#include "monitor/monitor_test_support.h"

namespace {

using namespace monitor_test;
using namespace monitor_ids;

class LookTest : public MonitorTest {
protected:
    static QLabel* Label(int id) {
        _WINDOW control;
        control.Set(MonitorMainWindow, id);
        return qobject_cast<QLabel*>(kit::test::WidgetOf(control));
    }
    // Pictures go where QV_SHOTS_DIR names: the window, and on a desktop
    // also the whole screen with the window manager's frame.
    static void Picture(const std::string& name) {
        const char* out = std::getenv("QV_SHOTS_DIR");
        if (out == nullptr) return;
        QWidget* window = kit::test::WidgetOf(MonitorMainWindow);
        ASSERT_NE(window, nullptr);
        if (QGuiApplication::platformName() == QStringLiteral("xcb")) window->move(40, 40);  // all of it on the screen
        window->raise();
        window->activateWindow();
        for (int i = 0; i < 30; ++i) {  // the window manager maps and frames it
            kit::test::ProcessEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(window->grab().save(QString::fromStdString(std::string(out) + "/" + name + ".png"), "PNG"));
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            QGuiApplication::primaryScreen()->grabWindow(0).save(
                QString::fromStdString(std::string(out) + "/" + name + "-desktop.png"), "PNG");
    }
};

TEST_F(LookTest, ByteCountsAndTimesOfAnySizeShowWhole) {
    StartManual();
    // The largest total a connection can have.
    AddConnection("Office", "<NONE>", 2147483647);
    Select(0);
    SetOnline(1);
    const struct {
        std::int32_t received;
        double receiveCps;
        std::int32_t sent;
        double sendCps;
        const char* recvText;
        const char* picture;
    } cases[] = {
        {12345, 3200.0, 4567, 320.0, "12345 / 3200", "fonts-sentrel-5-digits"},
        {1234567, 65536.0, 98765, 2048.0, "1234567 / 65536", "fonts-sentrel-7-digits"},
        // The most: a count that stops at the largest 32-bit number, and
        // 65535 characters found at one poll, in the general format.
        {2147483647, 2097120.0, 2147483647, 2097120.0, "2147483647 / 2.09712e+06", nullptr},
    };
    for (const auto& c : cases) {
        TrafficCounters.receiveBytes = c.received;
        TrafficCounters.receiveCps = c.receiveCps;
        TrafficCounters.sendBytes = c.sent;
        TrafficCounters.sendCps = c.sendCps;
        Tick();
        kit::test::ProcessEvents();
        EXPECT_EQ(Text(kRecvText), String(c.recvText));
        for (int id : {kRecvText, kSendText, kTotalText, kCurrentText, kDaysText, kBytesHeading}) {
            QLabel* label = Label(id);
            ASSERT_NE(label, nullptr);
            EXPECT_LE(kit::test::LabelTextWidth(label), kit::test::LabelRoom(label))
                << label->text().toStdString() << " in control " << id;
        }
        if (c.picture != nullptr) Picture(c.picture);
    }
    EXPECT_EQ(Text(kTotalText), String("596523:14:07"));
}

TEST_F(LookTest, ColoursPickedInTheContextMenuAreThereAfterARestart) {
    Start();
    hook_.AnswerNextColourDialog(0x336699);
    ASSERT_TRUE(kit::test::ChooseContextMenuItem(MonitorMainWindow, 0, "Colours/Background..."))
        << kit::test::DriverError().Std();
    hook_.AnswerNextColourDialog(0xFFFFE0);
    ASSERT_TRUE(kit::test::ChooseContextMenuItem(MonitorMainWindow, 0, "Colours/Foreground..."));
    kit::test::ProcessEvents();
    EXPECT_EQ(MonitorMainWindow.GetColour(3), 0x336699);
    EXPECT_EQ(kit::test::WidgetOf(MonitorMainWindow)->palette().color(QPalette::Window), QColor(0x33, 0x66, 0x99));
    EXPECT_EQ(CloseMonitorMainWindow(), 1);
    MonitorMainWindow.Unload();

    Start();
    EXPECT_EQ(MonitorMainWindow.GetColour(3), 0x336699);
    EXPECT_EQ(MonitorMainWindow.GetColour(1), 0xFFFFE0);
}

}  // namespace

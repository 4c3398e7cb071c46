// The main window as main loads it: first start, carrier mode, the alarm,
// closing, the launched program's end and the Launch button's picture.
#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextList>

#include "monitor/monitor_test_support.h"

namespace monitor_test {
namespace {

using namespace monitor_ids;
using MainWindowTest = MonitorTest;

// Runs the start with no Sentrel.INI in the directory, so each value checked is a default from
// InitMonitorMainWindow and not something read back.
TEST_F(MainWindowTest, FirstStartWithoutAProfile) {
    Start();
    EXPECT_EQ(Title(), String("Sentrel - No Connection"));
    EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_X), 10);
    EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_Y), 10);
    EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 1);
    EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 2);
    EXPECT_EQ(MonitorSettings.flags[FLAG_TITLE_NAME], 1);
    EXPECT_EQ(MonitorSettings.flags[FLAG_TITLE_CURRENT], 1);
    EXPECT_EQ(MainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE), 0);
    EXPECT_EQ(MainControlProperty(kAlarmSpin, KIT_PROP_SPIN_HIGH), 999);
    EXPECT_EQ(MainControlProperty(kTimer, KIT_PROP_TIMER_INTERVAL), 1000);
    // The interval is set at start, but the timer stays disabled while the monitor is offline.
    EXPECT_EQ(MainControlProperty(kTimer, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(CurrentConnection.load(), -1);
    EXPECT_EQ(MonitorSettings.logPath, String(dir_.string() + "/"));
    EXPECT_EQ(ProfilePath, String((dir_ / "Sentrel.INI").string()));
    EXPECT_EQ(MonitorSettings.alarmSound, String("<BEEP>"));
    // Offline: Online on, Offline off; with carrier detection on both hidden.
    EXPECT_EQ(MainControlProperty(kMenuOnline, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(MainControlProperty(kMenuOffline, KIT_PROP_ENABLED), 0);
    EXPECT_FALSE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).visible);
    EXPECT_FALSE(kit::test::FindControl(MonitorMainWindow, kOfflineButton).visible);
    // The carrier thread watches COM2.
    ASSERT_TRUE(WaitUntil([this] { return port_->modemPolls > 0; }));
    // The wait above matters here: the device list is filled by the carrier thread, and front()
    // needs at least one entry.
    EXPECT_EQ(port_->Devices().front(), "COM2");
    // Once connections exist the title names the one chosen.
    AddConnection("Office", "<NONE>");
    Select(0);
    EXPECT_EQ(Title(), String("Office C000:00:00 "));
    if (const char* out = std::getenv("QV_SHOTS_DIR")) {
        EXPECT_TRUE(kit::test::SavePicture(MonitorMainWindow, (fs::path(out) / "sentrel-main.png").c_str()));
    }
}

// The carrier thread is stopped first because ApplyCarrierMode changes only the flag and the
// buttons. Left running, the thread could change the online state while the buttons are being
// checked.
TEST_F(MainWindowTest, CarrierModeShowsOrHidesTheButtons) {
    Start();
    StopCarrierThread();
    ApplyCarrierMode(0);
    kit::test::ProcessEvents();
    EXPECT_TRUE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).visible);
    EXPECT_TRUE(kit::test::FindControl(MonitorMainWindow, kOfflineButton).visible);
    // Showing the buttons does not alter which of them is enabled: the start left the monitor
    // offline, so only Online can be pressed.
    EXPECT_TRUE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).enabled);
    EXPECT_FALSE(kit::test::FindControl(MonitorMainWindow, kOfflineButton).enabled);
    ApplyCarrierMode(1);
    kit::test::ProcessEvents();
    EXPECT_FALSE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).visible);
    EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 1);
}

// Follows AlarmFired through a whole cycle: armed, fired, armed by a changed spin value, fired
// again and cleared by a new session. The clock is moved by hand and Tick stands for the timer, so
// no real minute passes.
TEST_F(MainWindowTest, TheAlarmSoundsOncePerSessionUntilTheSpinChanges) {
    StartManual();
    MonitorSettings.alarmSound = "<DEFAULT>";  // the note alarm, at once
    // Counts only beeps of kind 1, the alarm's notes, so that error beeps cannot be mistaken for
    // an alarm.
    const auto notes = [this] {
        int n = 0;
        for (const kit::RecordedBeep& beep : hook_.Beeps()) n += beep.kind == 1 ? 1 : 0;
        return n;
    };
    AddConnection("Home", "<NONE>");
    Select(0);
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE, 1);
    kit::test::ProcessEvents();
    SetOnline(1);
    // 59 s is 0 whole minutes, one below the alarm's 1. The single second added next makes it 60
    // s, or 1 minute, which is enough.
    clock_.Advance(59);
    Tick();
    EXPECT_EQ(AlarmFired.load(), 0);
    clock_.Advance(1);
    Tick();
    EXPECT_EQ(AlarmFired.load(), 1);
    // The flag is set by the tick itself, but the sound comes from another thread and has to be
    // waited for.
    ASSERT_TRUE(WaitUntil([&] { return notes() == 1; }));
    Tick();
    EXPECT_EQ(AlarmFired.load(), 1);  // once
    // A new value arms it again.
    ASSERT_TRUE(kit::test::PressKey(MonitorMainWindow, kAlarmSpin, kit::test::Key::Up)) << kit::test::DriverError().Std();
    kit::test::ProcessEvents();
    // The key press raised the value from 1 to 2 and sent the change notice that clears
    // AlarmFired.
    EXPECT_EQ(MainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE), 2);
    EXPECT_EQ(AlarmFired.load(), 0);
    Tick();  // 60 s: below the new 2 minutes
    EXPECT_EQ(AlarmFired.load(), 0);
    // The alarm is still armed, so lowering the value to 1 lets the same 60 s reach it without the
    // clock moving.
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE, 1);
    Tick();
    EXPECT_EQ(AlarmFired.load(), 1);
    // The count covers the whole test, so two means one sound for each time the alarm fired.
    ASSERT_TRUE(WaitUntil([&] { return notes() == 2; }));
    // A new session starts unarmed.
    SetOnline(0);
    SetOnline(1);
    EXPECT_EQ(AlarmFired.load(), 0);
}

// The clock moves 999 hours, which is 59,940 minutes and far above the spin's highest value of
// 999. Only the special meaning of zero keeps the alarm silent.
TEST_F(MainWindowTest, AlarmZeroNeverSounds) {
    StartManual();
    SetOnline(1);
    clock_.Advance(999 * 3600);
    Tick();
    EXPECT_EQ(AlarmFired.load(), 0);
}

// Takes one launched program from a refused close to its end, then through the save and a second
// start. The program is only a number in LaunchedProgram; nothing is really started.
TEST_F(MainWindowTest, ClosingWhileTheLaunchedProgramRunsBeepsAndStays) {
    StartManual();
    AddConnection("Home", "home.log");
    Select(0);
    LaunchedProgram = 4711;
    UpdateLaunchState(0);
    SetOnline(1);
    // The close is sent as a message so that the window procedure's part is tested too: it must
    // not dismiss the window when closing is refused.
    MonitorMainWindow.SendMsg(WM_CLOSE, 0, 0);
    EXPECT_TRUE(MonitorMainWindow.IsLoaded());
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_TRUE(Online());

    // The end of another program changes nothing.
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 99, 0);
    EXPECT_TRUE(Online());
    EXPECT_EQ(LaunchedProgram.load(), 4711u);

    // Its own end takes the monitor offline and lets Launch work again.
    clock_.Advance(42);
    // The handle matches this time, so the session ends with the 42 s that the clock has advanced
    // since SetOnline.
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 4711, 0);
    EXPECT_FALSE(Online());
    EXPECT_EQ(LaunchedProgram.load(), 0u);
    EXPECT_EQ(QueueMonitorStop.load(), 1);
    EXPECT_EQ(MainControlProperty(kLaunchButton, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(MainControlProperty(kMenuLaunch, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 42);
    // Going offline updates the total in memory only; no profile has been written yet.
    EXPECT_FALSE(fs::exists(dir_ / "Sentrel.INI"));
    EXPECT_EQ(CloseMonitorMainWindow(), 1);
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_TRUE(fs::exists(dir_ / "Sentrel.INI"));  // the profile is written on closing
    // The next start reads it back.
    MonitorMainWindow.Unload();
    // The table is global and outlives the window. Emptied here, it can hold the connection and
    // its 42 s later only if they were read from the file.
    ClearConnectionTable();
    Start();
    _WINDOW list;
    list.Set(MonitorMainWindow, kConnectionList);
    EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), 1);
    EXPECT_EQ(list.GetItemText(0), String("Home"));
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 42);
    EXPECT_EQ(ConnectionTable.logFile[0], String("home.log"));
    // The manual mode was saved as well: a missing value would have given the default of 1 and
    // hidden the buttons.
    EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 0);
    EXPECT_TRUE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).visible);
}

// The connection starts with 5 s and the session lasts 65 s, so the total must be 70. The log
// shows the same session: 09:05:03 plus 65 s is 09:06:08, written as 000:01:05.
TEST_F(MainWindowTest, ClosingGoesOfflineFirstSoTheSessionIsCountedAndLogged) {
    Start();
    AddConnection("Home", "home.log", 5);
    Select(0);
    SetOnline(1);
    clock_.Advance(65);
    EXPECT_EQ(CloseMonitorMainWindow(), 1);
    // Closing must also have ended the polling thread, which Start had set going in carrier mode.
    EXPECT_TRUE(CarrierThread.HasEnded());
    EXPECT_FALSE(Online());
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 70);
    EXPECT_EQ(ReadBytes(dir_ / "home.log"),
              "19/12/97 09:05:03 Connected Home\r\n19/12/97 09:06:08 Disconnected, Online 000:01:05\r\n");
}

// An error beep serves as the sign that a launch was tried, since "<NONE>" names no program that
// can start. No beep means that Enter was ignored.
TEST_F(MainWindowTest, EnterOnTheListLaunchesOnlyWhileLaunchIsAvailable) {
    StartManual();
    AddConnection("Home", "<NONE>");
    AddConnection("Work", "<NONE>");
    // A nonzero handle together with the disabled state is how the monitor looks while a program
    // runs.
    LaunchedProgram = 5;
    UpdateLaunchState(0);
    // A choice from the drop-down ends with Enter.
    ASSERT_TRUE(kit::test::SelectListItem(MonitorMainWindow, kConnectionList, 1)) << kit::test::DriverError().Std();
    kit::test::ProcessEvents();
    // The selection itself still works while Launch is disabled; only the launch is held back.
    EXPECT_EQ(CurrentConnection.load(), 1);
    EXPECT_EQ(ErrorBeeps(), 0);  // Launch was not tried
    LaunchedProgram = 0;
    UpdateLaunchState(1);
    ASSERT_TRUE(kit::test::SelectListItem(MonitorMainWindow, kConnectionList, 0));
    kit::test::ProcessEvents();
    EXPECT_EQ(CurrentConnection.load(), 0);
    EXPECT_EQ(ErrorBeeps(), 1);  // tried: "<NONE>" cannot be started
    EXPECT_EQ(LaunchedProgram.load(), 0u);
}

// The letters alternate between Online and Offline, so each key press has to change the state and
// none can pass by leaving it alone.
TEST_F(MainWindowTest, EveryAcceleratorInBothCases) {
    StartManual();
    struct Key {
        char letter;
        bool online;  // the state it leaves
    };
    for (const Key& key : {Key{'n', true}, Key{'F', false}, Key{'N', true}, Key{'f', false}}) {
        ASSERT_TRUE(kit::test::PressChar(MonitorMainWindow, 0, key.letter, kit::test::kCtrl)) << key.letter;
        kit::test::ProcessEvents();
        EXPECT_EQ(Online(), key.online) << key.letter;
    }
    // With the focus in the Alarm spin, Ctrl+V is the spin's own paste key;
    // from the connection list it is the menu's.
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(MonitorMainWindow.Handle(), kConnectionList));
    kit::test::ProcessEvents();
    ASSERT_TRUE(kit::test::PressChar(MonitorMainWindow, 0, 'v', kit::test::kCtrl));
    kit::test::ProcessEvents();
    EXPECT_EQ(ErrorBeeps(), 1);  // View without a connection
}

// Reaches the range check through the menu, with the current connection still at -1 from the
// start.
TEST_F(MainWindowTest, ViewWithoutAConnectionBeeps) {
    StartManual();
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuView));
    EXPECT_EQ(ErrorBeeps(), 1);
}

// Compares pictures of the button: with no connection, disabled, with a program that does not
// exist and with one that has no icon of its own.
TEST_F(MainWindowTest, TheLaunchButtonShowsItsOwnPictureWithoutAConnection) {
    StartManual();
    QWidget* button = nullptr;
    {
        _WINDOW launch;
        launch.Set(MonitorMainWindow, kLaunchButton);
        button = kit::test::WidgetOf(launch);
    }
    ASSERT_NE(button, nullptr);
    // Kept as the reference for the later comparisons, where an equal picture means the button
    // fell back to its own.
    const QImage enabled = button->grab().toImage();
    UpdateLaunchState(0);
    kit::test::ProcessEvents();
    const QImage disabled = button->grab().toImage();
    EXPECT_NE(enabled, disabled);  // halftoned
    EXPECT_EQ(MainControlProperty(kMenuLaunch, KIT_PROP_ENABLED), 0);
    // A program that is not there has no icon: the button keeps its own picture.
    AddConnection("Home", "<NONE>");
    ConnectionTable.program[0] = "/no/such/term -d";
    UpdateLaunchState(1);
    // Selecting the connection again redraws the button. Changing the program in the table does
    // not do so by itself.
    Select(0);
    EXPECT_EQ(button->grab().toImage(), enabled);
    // One without an icon beside it: the generic program icon.
    ConnectionTable.program[0] = "/bin/sh -c true";
    Select(0);
    EXPECT_NE(button->grab().toImage(), enabled);
}

// Each quarter of the icon has its own colour, so a cropped, shifted or mirrored drawing shows up
// as a quarter that is missing or out of place.
TEST_F(MainWindowTest, TheLaunchButtonShowsTheProgramsWholeIconCentred) {
    StartManual();
    // A program with a 32 x 32 icon beside it, one colour to each quarter.
    fs::create_directories(dir_ / "comm");
    const fs::path program = dir_ / "comm" / "term";
    std::ofstream(program) << "#!/bin/sh\n";
    fs::permissions(program, fs::perms::owner_all);
    // The order is top left, top right, bottom left, bottom right. The pixel at x 20, y 5 gets
    // index 0 + 1, which is the top right colour.
    const QRgb colours[4] = {qRgb(255, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    QImage icon(32, 32, QImage::Format_ARGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) icon.setPixel(x, y, colours[(y < 16 ? 0 : 2) + (x < 16 ? 0 : 1)]);
    ASSERT_TRUE(icon.save(QString::fromStdString((dir_ / "comm" / "term.png").string()), "PNG"));
    AddConnection("Office", "<NONE>");
    // The arguments after the path check that the icon is looked up for the executable alone and
    // not for the whole command line.
    ConnectionTable.program[0] = String(program.string()) + " -d COM2";
    Select(0);
    _WINDOW launch;
    launch.Set(MonitorMainWindow, kLaunchButton);
    QWidget* button = kit::test::WidgetOf(launch);
    const QImage shown = button->grab().toImage();
    if (const char* out = std::getenv("QV_SHOTS_DIR")) shown.save(QString::fromLocal8Bit(out) + "/sentrel-launch.png");
    QRect quarter[4];
    QRect all;
    // Each channel may be off by up to 39, which allows for colours blended a little when the icon
    // is scaled. The four colours lie much further apart, so no pixel can match two of them.
    auto near = [](QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) < 40 && std::abs(qGreen(a) - qGreen(b)) < 40 &&
               std::abs(qBlue(a) - qBlue(b)) < 40;
    };
    // Every matching pixel widens its colour's rectangle, which ends up as the smallest one
    // holding all of them.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            for (int q = 0; q < 4; ++q)
                if (near(shown.pixel(x, y), colours[q])) quarter[q] |= QRect(x, y, 1, 1);
    for (const QRect& q : quarter) {
        // An empty rectangle means that the colour was never found, and the position checks below
        // would have nothing to compare.
        ASSERT_FALSE(q.isEmpty());
        all |= q;
    }
    // All four quarters, each where it belongs, within the button and centred.
    EXPECT_LT(quarter[0].right(), quarter[1].left());
    EXPECT_LT(quarter[0].bottom(), quarter[2].top());
    EXPECT_LT(quarter[2].right(), quarter[3].left());
    EXPECT_LE(std::abs(quarter[0].width() - quarter[3].width()), 1);
    EXPECT_LE(std::abs(quarter[0].height() - quarter[3].height()), 1);
    // The icon must leave at least one pixel free on every side of the button.
    EXPECT_TRUE(shown.rect().adjusted(1, 1, -1, -1).contains(all));
    // QRect's right() is the last pixel inside, hence the 1 taken off. In a width of 60 with the
    // icon from 14 to 45, the margins are 14 and 60 - 1 - 45 = 14. One pixel of difference is
    // allowed for odd sizes.
    EXPECT_LE(std::abs(all.left() - (shown.width() - 1 - all.right())), 1);
    EXPECT_LE(std::abs(all.top() - (shown.height() - 1 - all.bottom())), 1);
}

// The help instance is made here because RunSentrel, which normally makes it, is not run by the
// tests. The hook records which help was asked for, in order.
TEST_F(MainWindowTest, HelpIsChosenFromTheMenu) {
    StartManual();
    CreateMonitorHelpInstance();
    ASSERT_NE(GuiAppInfo().helpInstance, nullptr);
    EXPECT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuHelpIndex));
    EXPECT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuHelpContents));
    EXPECT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuUsingHelp));
    EXPECT_EQ(hook_.HelpShown(), (std::vector<String>{"index", "contents", "using"}));
}

// Finds the help window that is open now, or gives null when none is visible. Hidden ones are
// passed over, since a closed window may still exist.
QTextBrowser* HelpText() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String("kitHelpWindow") && top->isVisible())
            return top->findChild<QTextBrowser*>(QStringLiteral("kitHelpText"));
    return nullptr;
}

// An entry of the help index: its text, where it links to, and a position
// inside it.
struct IndexEntry {
    QString text;
    // Stays empty when the entry is not a link, and becomes "(mixed)" when its pieces disagree.
    // Neither begins with "panel:", so the test rejects both.
    QString link;
    // Counted in characters from the start of the document; -1 until a piece with visible text is
    // found.
    int position;
};
// Walks the document block by block and takes list items as entries, so headings and plain
// paragraphs are left out.
std::vector<IndexEntry> IndexEntries(QTextBrowser* browser) {
    std::vector<IndexEntry> entries;
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        if (block.textList() == nullptr) continue;
        IndexEntry entry{block.text(), QString(), -1};
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Pieces of blank space alone are skipped, as they need not carry the link.
            if (fragment.text().trimmed().isEmpty()) continue;
            // Every piece of the entry is a link, and all to one place.
            const QString link = fragment.charFormat().isAnchor() ? fragment.charFormat().anchorHref() : QString();
            if (entry.position < 0) {
                entry.link = link;
                // The middle of the first piece is taken, so a click there lands well inside the
                // link. A piece at 120 with 10 characters gives 125.
                entry.position = fragment.position() + fragment.length() / 2;
            } else if (link != entry.link) {
                entry.link = QStringLiteral("(mixed)");
            }
        }
        entries.push_back(entry);
    }
    return entries;
}

// Each entry of the index is a link to a panel that exists and speaks of
// the entry's subject; no panel number shows anywhere.
TEST_F(MainWindowTest, TheHelpIndexLinksEachSubjectToItsPanel) {
    // Follows every index entry with a real mouse click, so the link, the click handling and the
    // panel behind it are all checked.
    StartManual();
    CreateMonitorHelpInstance();
    ASSERT_NE(GuiAppInfo().helpInstance, nullptr);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuHelpIndex));
    QTextBrowser* browser = HelpText();
    ASSERT_NE(browser, nullptr);
    // Matches a whole number from 5000 to 5099, or the word "panel" in any case. Longer numbers
    // that merely contain such digits do not match.
    const QRegularExpression panelNumber(QStringLiteral("\\b50[0-9][0-9]\\b|panel"),
                                         QRegularExpression::CaseInsensitiveOption);
    EXPECT_FALSE(browser->toPlainText().contains(panelNumber)) << browser->toPlainText().toStdString();
    const std::vector<IndexEntry> entries = IndexEntries(browser);
    // The lower bound keeps the loop from passing on an index that is empty or was not recognised
    // as a list.
    ASSERT_GE(entries.size(), 15u);
    for (const IndexEntry& entry : entries) {
        SCOPED_TRACE(entry.text.toStdString());
        ASSERT_TRUE(entry.link.startsWith(QLatin1String("panel:"))) << entry.link.toStdString();
        // The click of the previous round left the index, so it is shown again before the stored
        // position is used. The position still fits because the index text is the same.
        GuiShowHelpIndex();  // back to the index
        browser = HelpText();
        ASSERT_NE(browser, nullptr);
        QTextCursor cursor(browser->document());
        cursor.setPosition(entry.position);
        browser->ensureCursorVisible();
        browser->setTextCursor(cursor);
        // The cursor's rectangle is given in the visible area's coordinates, so the entry must be
        // scrolled into view first. A click on an entry further down would otherwise miss it.
        browser->ensureCursorVisible();
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, browser->cursorRect(cursor).center());
        kit::test::ProcessEvents();
        // The first 6 characters are "panel:", and what follows them is the panel that should now
        // be shown.
        EXPECT_EQ(kit::ShownHelpPanel(), String(entry.link.mid(6).toStdString()));
        const QString shown = browser->toPlainText();
        EXPECT_FALSE(shown.contains(QLatin1String("No help is available")));
        EXPECT_FALSE(shown.contains(panelNumber)) << shown.toStdString();
        // The panel speaks of the subject: its first word or that of the
        // subject's last part appears in it.
        const QString subject = entry.text.section(QRegularExpression(QStringLiteral("\\W+")), 0, 0);
        EXPECT_TRUE(shown.contains(subject, Qt::CaseInsensitive)) << subject.toStdString();
    }
}

}  // namespace
}  // namespace monitor_test

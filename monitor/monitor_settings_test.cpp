// Sentrel.INI read back at start and written at close, and the Properties
// notebook driven through its pages.
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <memory>

#include "kit/profile.h"
#include "monitor/monitor_settings.h"
#include "monitor/monitor_test_support.h"
#include "monitor/program_launching.h"

using namespace monitor_test;
using namespace settings_ids;

namespace {

// A dialog that was never loaded, or has no widget yet, counts as not showing, so this can be
// asked at any time: to wait for a dialog to open and to check that it has gone.
bool Showing(const _WINDOW& dialog) {
    QWidget* widget = kit::test::WidgetOf(dialog);
    return dialog.IsLoaded() && widget != nullptr && widget->isVisible();
}

// Runs action once the dialog is shown (from inside its modal loop).
void WhenShown(const _WINDOW& dialog, std::shared_ptr<std::function<void()>> action) {
    // The zero timer fires from whatever event loop is running, and the check posts itself again
    // until the dialog's own modal loop runs it. So WhenShown has to be called before the call
    // that opens the dialog. The action is shared because each new timer needs its own hold on it.
    // The dialog is held by reference and must outlive the wait.
    QTimer::singleShot(0, [&dialog, action] {
        if (!Showing(dialog)) {
            WhenShown(dialog, action);
            return;
        }
        (*action)();
    });
}

MRESULT NotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2) {
    _WINDOW notebook;
    notebook.Set(MonitorPropertiesNotebook, kNotebook);
    return notebook.SendMsg(message, mp1, mp2);
}
// Page ids in tab order: asks for the first page, then for the one after the last id found, until
// the answer is 0. A notebook without pages gives an empty list.
std::vector<std::uint32_t> NotebookPages() {
    std::vector<std::uint32_t> pages;
    auto page = static_cast<std::uint32_t>(NotebookMsg(BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    while (page != 0) {
        pages.push_back(page);
        page = static_cast<std::uint32_t>(NotebookMsg(BKM_QUERYPAGEID, page, MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return pages;
}
// Turns to page index (0 Window, 1 Time, 2 Log, 3 Port).
void TurnTo(int index) {
    // Page ids are given out by the notebook, so an index has to be translated through the current
    // page order. The assertion stops an index past the end before it is used.
    const std::vector<std::uint32_t> pages = NotebookPages();
    ASSERT_GT(pages.size(), static_cast<std::size_t>(index));
    NotebookMsg(BKM_TURNTOPAGE, pages[static_cast<std::size_t>(index)], 0);
    // Handles the events of the page turn before the caller works on the controls of that page.
    kit::test::ProcessEvents();
}
void Click(const _WINDOW& page, int id) {
    // A failed assertion here ends only this helper. The calling test goes on, with the failure
    // recorded.
    ASSERT_TRUE(kit::test::Click(page, id)) << kit::test::DriverError().Std();
}

// Profile values as stored.
std::vector<std::uint8_t> Stored(const char* key) {
    // Opens the profile anew on each call, so the answer is what was stored and not what
    // MonitorSettings holds. If the profile cannot be opened the result is an empty list, which
    // then fails a comparison instead of crashing.
    std::unique_ptr<Profile> profile = OpenProfile("Sentrel.INI");
    return profile ? profile->Query("Sentrel", key) : std::vector<std::uint8_t>();
}
// Reads the signed 16-bit value number i, low byte first: value 5 is bytes 10 and 11, and FD FF
// gives -3. at() throws when the value is too short, so a missing entry fails the test instead of
// reading past the end.
std::int16_t Short(const std::vector<std::uint8_t>& bytes, int i) {
    return static_cast<std::int16_t>(bytes.at(2 * i) | (bytes.at(2 * i + 1) << 8));
}
void Store(const char* key, const std::vector<std::uint8_t>& bytes) {
    std::unique_ptr<Profile> profile = OpenProfile("Sentrel.INI");
    ASSERT_TRUE(profile);
    // Replaces this one key. Others stored before it stay, which lets a test build a profile from
    // several calls before Start reads it.
    profile->Write("Sentrel", key, bytes.data(), bytes.size());
    ASSERT_TRUE(profile->Save());
}
// The reverse of Short: two bytes for each value, low byte first, so 300 becomes 2C 01 and -3
// becomes FD FF.
std::vector<std::uint8_t> Shorts(std::initializer_list<int> values) {
    std::vector<std::uint8_t> bytes;
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}
std::vector<std::uint8_t> Texts(std::initializer_list<const char*> texts) {
    std::vector<std::uint8_t> bytes;
    // The + 1 takes the closing zero along, which is what separates the texts. "a.log" and
    // "<NONE>" make 6 + 7 = 13 bytes, and an empty text is a single zero byte.
    for (const char* t : texts) bytes.insert(bytes.end(), t, t + std::strlen(t) + 1);
    return bytes;
}
// Opt1 with the given values first, the rest 0.
std::vector<std::uint8_t> Opt1(std::initializer_list<int> first) {
    std::vector<int> all(first);
    // 18 values of two bytes make the 36 bytes a full Opt1 has. The tests rely on these places: 0
    // is the window's x, 2 the number of connections, 3 the selected one, 5 the update time in
    // seconds and 17 the COM port.
    all.resize(18, 0);
    std::vector<std::uint8_t> bytes;
    for (int v : all) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    return bytes;
}

int ListCount() { return static_cast<int>(MainControlProperty(monitor_ids::kConnectionList, KIT_PROP_ITEM_COUNT)); }
String ListItem(int i) {
    _WINDOW list;
    list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
    return list.GetItemText(i);
}
bool ButtonsShown() {
    return kit::test::FindControl(MonitorMainWindow, monitor_ids::kOnlineButton).visible &&
           kit::test::FindControl(MonitorMainWindow, monitor_ids::kOfflineButton).visible;
}

class SettingsTest : public MonitorTest {
protected:
    void TearDown() override {
        // A test may have pointed the sound library at a name that does not exist. The empty name
        // is set again so that the choice does not carry over into the next test.
        SetSoundLibrary(String());
        MonitorTest::TearDown();
    }
    // File > Properties..., whileOpen inside, then the notebook's Close.
    void RunProperties(const std::function<void()>& whileOpen) {
        bool ran = false;
        auto action = std::make_shared<std::function<void()>>([&] {
            // A failed ASSERT inside whileOpen returns only from whileOpen. The lines below still
            // run and close the notebook, so the modal loop ends and the test does not hang.
            whileOpen();
            ran = true;
            // whileOpen may have closed the notebook itself, so it is closed here only while it is
            // still visible.
            if (QWidget* dialog = kit::test::WidgetOf(MonitorPropertiesNotebook);
                dialog != nullptr && dialog->isVisible())
                dialog->close();
        });
        // Must come before the menu choice, which opens the notebook and runs its modal loop. An
        // action posted afterwards would come too late to work inside it.
        WhenShown(MonitorPropertiesNotebook, action);
        EXPECT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuProperties))
            << kit::test::DriverError().Std();
        kit::test::ProcessEvents();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(Showing(MonitorPropertiesNotebook));
        // The pages go away with the notebook, so their controls can be read or set only inside
        // whileOpen.
        EXPECT_FALSE(MonitorWindowPage.IsLoaded());
    }
    // Saves as closing the main window does, then starts again.
    void Restart() {
        // Saving comes first, while the window and the table still hold the values. The table is
        // then emptied, so connections found after Start can only have come from the profile.
        SaveMonitorProfile();
        Stop();
        ClearConnectionTable();
        Start();
    }
};

TEST_F(SettingsTest, EverythingSavedReadsBackAtTheNextStart) {
    Start();
    AddConnection("Office", "office.log", 3723, MakeDateValue(1998, 2, 14));
    // The empty log file name is on purpose: it is saved as "<NONE>" and also reads back as
    // "<NONE>", checked below in Opt6 and in the table.
    AddConnection("Home", "", 59, MakeDateValue(1998, 3, 1));
    ConnectionTable.program[0] = "/comm/term /d COM2";
    ConnectionTable.programType[0] = PROGRAM_OS2_WINDOW;
    ConnectionTable.program[1] = "<NONE>";
    ConnectionTable.programType[1] = PROGRAM_DOS_FULLSCREEN;
    Select(1);
    MonitorMainWindow.SetProperty(KIT_PROP_X, 33);
    MonitorMainWindow.SetProperty(KIT_PROP_Y, 44);
    MonitorMainWindow.SetColour(3, 0x102030);
    SetMainControlProperty(monitor_ids::kAlarmSpin, KIT_PROP_SPIN_VALUE, 7);
    SetMainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL, 5000);
    // The values are mixed so that a shifted or swapped flag shows up. The last of the twelve, 3,
    // is the one expected as value 17 of Opt1.
    const std::int16_t flags[kMonitorFlagCount] = {1, 0, 1, 1, 1, 0, 1, 0, 1, 1, 0, 3};
    std::copy(std::begin(flags), std::end(flags), MonitorSettings.flags);
    MonitorSettings.logPath = "/logs/";
    MonitorSettings.editor = "/usr/bin/vi";
    MonitorSettings.alarmSound = "/sounds/ring.wav";
    MonitorSettings.reportingProgram = "/opt/quorvant/quorvant home.cfg";
    Restart();

    const std::vector<std::uint8_t> opt1 = Stored("Opt1");
    ASSERT_EQ(opt1.size(), 36u);
    EXPECT_EQ(Short(opt1, 2), 2);
    EXPECT_EQ(Short(opt1, 3), 1);
    // The timer runs in milliseconds but is stored in seconds: 5000 is saved as 5 and becomes 5000
    // again at the next start.
    EXPECT_EQ(Short(opt1, 5), 5);
    EXPECT_EQ(Short(opt1, 17), 3);
    EXPECT_EQ(Stored("Opt4"), Texts({"<NONE>", "/logs/", "/usr/bin/vi", "/sounds/ring.wav",
                                     "/opt/quorvant/quorvant home.cfg"}));
    EXPECT_EQ(Stored("Opt6"), Texts({"office.log", "<NONE>"}));
    // Two connections at 4 bytes each. Opt10 takes 8 bytes for each, so 16.
    EXPECT_EQ(Stored("Opt9").size(), 8u);
    EXPECT_EQ(Stored("Opt10").size(), 16u);

    ASSERT_EQ(ListCount(), 2);
    EXPECT_EQ(ListItem(0), "Office");
    EXPECT_EQ(ListItem(1), "Home");
    EXPECT_EQ(CurrentConnection, 1);
    EXPECT_EQ(MainControlProperty(monitor_ids::kConnectionList, KIT_PROP_SELECTED), 1);
    EXPECT_EQ(ConnectionTable.logFile[0], "office.log");
    EXPECT_EQ(ConnectionTable.logFile[1], "<NONE>");
    EXPECT_EQ(ConnectionTable.program[0], "/comm/term /d COM2");
    EXPECT_EQ(ConnectionTable.programType[0], PROGRAM_OS2_WINDOW);
    EXPECT_EQ(ConnectionTable.programType[1], PROGRAM_DOS_FULLSCREEN);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 3723);
    EXPECT_EQ(ConnectionTable.nextResetDate[1], MakeDateValue(1998, 3, 1));
    EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_X), 33);
    EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_Y), 44);
    EXPECT_EQ(MonitorMainWindow.GetColour(3), 0x102030);
    // Only colour 3 was set. A colour nobody chose has to come back as -1 and not as a stored 0,
    // which would be black.
    EXPECT_EQ(MonitorMainWindow.GetColour(1), -1);
    EXPECT_EQ(MainControlProperty(monitor_ids::kAlarmSpin, KIT_PROP_SPIN_VALUE), 7);
    EXPECT_EQ(MainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL), 5000);
    EXPECT_TRUE(std::equal(std::begin(flags), std::end(flags), MonitorSettings.flags));
    EXPECT_TRUE(ButtonsShown());  // carrier detection off
    EXPECT_EQ(MonitorSettings.alarmSound, "/sounds/ring.wav");
    EXPECT_EQ(MonitorSettings.reportingProgram, "/opt/quorvant/quorvant home.cfg");
    EXPECT_EQ(Text(monitor_ids::kConnectionList), "Home");
}

TEST_F(SettingsTest, NoProfileOrADamagedOneKeepsTheDefaults) {
    static constexpr char kGarbage[] = "garbage\0\xff\x01 not a profile at all";
    // The length is given because the garbage has a zero byte after its first word. Built from the
    // pointer alone, the string would end there, at 7 characters.
    const std::string garbage(kGarbage, sizeof kGarbage - 1);
    const std::string* contents[] = {nullptr, &garbage};
    for (const std::string* bytes : contents) {
        SCOPED_TRACE(bytes == nullptr ? "missing" : "garbage");
        fs::remove("Sentrel.INI");
        if (bytes != nullptr) std::ofstream("Sentrel.INI", std::ios::binary) << *bytes;
        // The table is global and outlives Stop, so it is emptied before each round.
        ClearConnectionTable();
        Start();
        EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_X), 10);
        EXPECT_EQ(ListCount(), 0);
        EXPECT_EQ(CurrentConnection, -1);
        EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 1);
        EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 2);
        EXPECT_EQ(MonitorSettings.alarmSound, "<BEEP>");
        EXPECT_EQ(MainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL), 1000);
        EXPECT_EQ(Title(), "Sentrel - No Connection");
        Stop();
    }
}

// Zeros are not the defaults: without a profile, carrier detection starts as 1, here it must be 0.
// Opt5 always holds a name, so the number of list entries shows whether the count in Opt1 was
// used.
TEST_F(SettingsTest, AnOpt1OfAnotherSizeReadsAsZeros) {
    struct Case {
        std::vector<std::uint8_t> opt1;
        int x;
        int count;
    };
    std::vector<std::uint8_t> tooLong = Opt1({5, 6, 1, 0, 0, 2, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2});
    // Two values more than fit: 36 + 4 = 40 bytes. Although x is 5 and the count 1 in these bytes,
    // nothing of them may be taken.
    tooLong.insert(tooLong.end(), {1, 0, 1, 0});
    std::vector<std::uint8_t> odd = Opt1({5, 6, 1});
    // One byte less than a full Opt1, 35 bytes, so the last value is cut in half.
    odd.pop_back();
    const Case cases[] = {
        {tooLong, 0, 0},
        {odd, 0, 0},
        {Shorts({5, 6, 1}), 5, 1},  // a shorter one is read as far as it goes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opt1.size());
        fs::remove("Sentrel.INI");
        Store("Opt1", c.opt1);
        Store("Opt5", Texts({"Office"}));
        ClearConnectionTable();
        Start();
        EXPECT_EQ(MonitorMainWindow.GetProperty(KIT_PROP_X), c.x);
        EXPECT_EQ(ListCount(), c.count);
        // The short Opt1 ends before the selected connection, which therefore reads as 0 and
        // selects the first entry. With an empty list there is nothing to select, so it is -1.
        EXPECT_EQ(CurrentConnection, c.count == 1 ? 0 : -1);
        EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 0);
        EXPECT_EQ(MonitorSettings.flags[FLAG_TITLE_NAME], 0);
        EXPECT_TRUE(ButtonsShown());
        // The update time reads as 0 in all three cases, and the timer must still run at one
        // second rather than at an interval of 0.
        EXPECT_EQ(MainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL), 1000);
        // Colours that were never stored stay the system's.
        EXPECT_EQ(MonitorMainWindow.GetColour(3), -1);
        Stop();
    }
}

TEST_F(SettingsTest, ZeroConnectionsReadBackEmptyWhateverOlderKeysRemain) {
    Start();
    AddConnection("Office", "office.log");
    Select(0);
    Restart();
    ASSERT_EQ(ListCount(), 1);
    _WINDOW list;
    list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
    list.DeleteItem(0);
    list.SetProperty(KIT_PROP_SELECTED, -1);
    Restart();
    // Saving an empty list leaves the old names in the profile. The count of 0 in Opt1 alone keeps
    // "Office" from coming back.
    EXPECT_EQ(Stored("Opt5"), Texts({"Office"}));
    EXPECT_EQ(ListCount(), 0);
    EXPECT_EQ(CurrentConnection, -1);
}

TEST_F(SettingsTest, ACountOutsideZeroToFiftyIsKeptInside) {
    std::vector<std::uint8_t> names;
    for (int i = 0; i < 60; ++i) {
        const std::string name = "N" + std::to_string(i);
        names.insert(names.end(), name.begin(), name.end());
        names.push_back(0);
    }
    // 60 connections with number 55 selected. The count is cut to 50, entries 0 to 49, so 55
    // points at no entry and the selection becomes -1.
    Store("Opt1", Opt1({0, 0, 60, 55}));
    Store("Opt5", names);
    Start();
    EXPECT_EQ(ListCount(), 50);
    EXPECT_EQ(ListItem(49), "N49");
    EXPECT_EQ(CurrentConnection, -1);
    Stop();
    // The 60 names are still stored, so the empty list below comes from the negative count being
    // taken as 0.
    Store("Opt1", Opt1({0, 0, -3, 0}));
    ClearConnectionTable();
    Start();
    EXPECT_EQ(ListCount(), 0);
}

TEST_F(SettingsTest, ShortConnectionListsLeaveTheRestEmptyAndZero) {
    Store("Opt1", Opt1({0, 0, 2, 1}));
    Store("Opt5", Texts({"A", "B"}));
    Store("Opt6", Texts({"a.log"}));  // one text short
    Store("Opt9", {1, 0, 0, 0});      // not 2 x 4 bytes
    Start();
    ASSERT_EQ(ListCount(), 2);
    EXPECT_EQ(ConnectionTable.logFile[0], "a.log");
    EXPECT_EQ(ConnectionTable.logFile[1], "");
    // The four stored bytes would make 1 second for the first connection. A value of the wrong
    // size is dropped whole, not read as far as it goes.
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 0);
    EXPECT_EQ(CurrentConnection, 1);
    // Written back, the empty text cannot end the list early.
    Restart();
    EXPECT_EQ(Stored("Opt6"), Texts({"a.log", "<NONE>"}));
}

TEST_F(SettingsTest, ThePagesComeInOrderWithTheirTabsStatusTextsAndSettings) {
    Start();
    RunProperties([&] {
        const std::vector<std::uint32_t> pages = NotebookPages();
        ASSERT_EQ(pages.size(), 4u);
        const char* tabs[] = {"~Window", "~Time", "~Log", "~Port"};
        const char* statuses[] = {"Window Properties ", "Time Properties ", "Log File Properties ", "Port Properties "};
        for (std::size_t i = 0; i < pages.size(); ++i) {
            String tab, status;
            // The notebook writes the text into the String whose address travels in the message
            // parameter, so the String must live until the call returns.
            NotebookMsg(BKM_QUERYTABTEXT, pages[i], reinterpret_cast<MPARAM>(&tab));
            NotebookMsg(BKM_QUERYSTATUSLINETEXT, pages[i], reinterpret_cast<MPARAM>(&status));
            EXPECT_EQ(tab, tabs[i]);
            EXPECT_EQ(status, statuses[i]);
        }
        // Pictures of the pages are taken only when the environment names a folder for them. Page
        // 0 is turned to again so that the checks below start from the same page either way.
        if (const char* shots = std::getenv("QV_SHOTS_DIR"); shots != nullptr) {
            for (int i = 0; i < 4; ++i) {
                TurnTo(i);
                kit::test::SavePicture(MonitorPropertiesNotebook,
                                       (std::string(shots) + "/properties" + std::to_string(i) + ".png").c_str());
            }
            TurnTo(0);
        }
        EXPECT_EQ(ControlProperty(MonitorWindowPage, kTitleName, KIT_PROP_CHECKED), 1);
        EXPECT_EQ(ControlProperty(MonitorWindowPage, kTitleCurrent, KIT_PROP_CHECKED), 1);
        EXPECT_EQ(ControlProperty(MonitorWindowPage, kTitleTotal, KIT_PROP_CHECKED), 0);
        EXPECT_EQ(ControlProperty(MonitorWindowPage, kMinimiseOnConnect, KIT_PROP_CHECKED), 0);
        EXPECT_EQ(ControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_VALUE), 1);
        EXPECT_EQ(ControlText(MonitorTimePage, kAlarmSound), "<BEEP>");
        EXPECT_EQ(ControlText(MonitorLogPage, kLogPath), ProfileDirectory);
        EXPECT_EQ(ControlText(MonitorLogPage, kEditor), DefaultEditor());
        EXPECT_EQ(ControlProperty(MonitorPortPage, kCarrierEnable, KIT_PROP_CHECKED), 1);
        EXPECT_EQ(ControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE), 2);
        // Neither Enter nor Escape closes the notebook.
        ASSERT_TRUE(kit::test::PressKey(MonitorPropertiesNotebook, 0, kit::test::Key::Escape));
        ASSERT_TRUE(kit::test::PressKey(MonitorPropertiesNotebook, 0, kit::test::Key::Enter));
        kit::test::ProcessEvents();
        // Has to be checked in here, since RunProperties closes the notebook as soon as this
        // returns.
        EXPECT_TRUE(Showing(MonitorPropertiesNotebook));
    });
}

TEST_F(SettingsTest, ClosingTheNotebookAppliesEveryPage) {
    Start();
    AddConnection("Office", "office.log", 3600);
    Select(0);
    RunProperties([&] {
        // Clicking toggles. Name and current time start checked, so these two clicks clear them,
        // while minimising starts unchecked and is switched on. That leaves it as the only flag
        // set in the loop below.
        Click(MonitorWindowPage, kTitleName);
        Click(MonitorWindowPage, kTitleCurrent);
        Click(MonitorWindowPage, kMinimiseOnConnect);
        TurnTo(1);
        SetControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_VALUE, 5);
        // Fields left empty fall back to their defaults when the notebook closes: "<BEEP>" for the
        // sound, and further down the profile folder for the logs and the default editor.
        SetControlText(MonitorTimePage, kAlarmSound, String::Empty());
        Click(MonitorTimePage, kResetMonthly);
        TurnTo(2);
        SetControlText(MonitorLogPage, kLogPath, String::Empty());
        SetControlText(MonitorLogPage, kEditor, String::Empty());
        // End puts the cursor behind the default program, so the typed " -x" is added to it and
        // does not land in front.
        ASSERT_TRUE(kit::test::PressKey(MonitorLogPage, kReportProgram, kit::test::Key::End));
        ASSERT_TRUE(kit::test::TypeText(MonitorLogPage, kReportProgram, " -x"));
        TurnTo(3);
        Click(MonitorPortPage, kCarrierDisable);
        SetControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE, 3);
    });
    for (int flag = 0; flag <= FLAG_TITLE_SEND_CPS; ++flag)
        EXPECT_EQ(MonitorSettings.flags[flag], flag == FLAG_MINIMISE_ON_CONNECT ? 1 : 0) << flag;
    // With no title contents the title is the program name.
    EXPECT_EQ(Title(), "Sentrel");
    EXPECT_EQ(MainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL), 5000);
    EXPECT_EQ(MonitorSettings.alarmSound, "<BEEP>");
    EXPECT_EQ(MonitorSettings.flags[FLAG_RESET_MONTHLY], 1);
    EXPECT_EQ(MonitorSettings.logPath, ProfileDrive + ProfileDirectory);
    EXPECT_EQ(MonitorSettings.editor, DefaultEditor());
    EXPECT_EQ(MonitorSettings.reportingProgram, DefaultReportingProgram() + " -x");
    EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 0);
    EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 3);
    EXPECT_TRUE(ButtonsShown());
    EXPECT_TRUE(CarrierThread.HasEnded());
    SaveMonitorProfile();
    EXPECT_EQ(Short(Stored("Opt1"), 5), 5);

    // Carrier detection back on hides the buttons and starts the thread.
    RunProperties([&] {
        TurnTo(3);
        Click(MonitorPortPage, kCarrierEnable);
    });
    EXPECT_EQ(MonitorSettings.flags[FLAG_CARRIER_DETECTION], 1);
    EXPECT_FALSE(ButtonsShown());
    ASSERT_TRUE(CarrierThread);
    EXPECT_FALSE(CarrierThread.HasEnded());
    // The port is opened by the carrier thread, so the test has to wait for it. COM3 was set in
    // the first round and must have survived while detection was off.
    ASSERT_TRUE(WaitUntil([&] { return port_->Devices().back() == "COM3"; }));
}

// A log folder typed without its trailing "/" holds the logs; a text that
// names no folder is put in front of the log's name, as it always was.
struct LogPathCase {
    const char* typed;    // under the test's folder
    const char* written;  // where the log is then
};
TEST_F(SettingsTest, ALogFolderTypedWithoutItsSlashHoldsTheLogs) {
    // The first two cases must lead to the same file. In the third, "run-" is no folder, so it
    // becomes the start of the file name: "run-" and "run8h.log" give "run-run8h.log".
    const LogPathCase cases[] = {
        {"logs jürgen", "logs jürgen/run8h.log"},
        {"logs jürgen/", "logs jürgen/run8h.log"},
        {"logs jürgen/run-", "logs jürgen/run-run8h.log"},
    };
    fs::create_directories(dir_ / "logs jürgen");
    for (const LogPathCase& c : cases) {
        SCOPED_TRACE(c.typed);
        StartManual();
        AddConnection("Office", "run8h.log");
        Select(0);
        RunProperties([&] {
            TurnTo(2);
            SetControlText(MonitorLogPage, kLogPath, String::Empty());
            ASSERT_TRUE(kit::test::TypeText(MonitorLogPage, kLogPath, (dir_ / c.typed).string()));
        });
        // The setting keeps the text exactly as typed. The missing slash is supplied only when the
        // log's path is put together.
        EXPECT_EQ(MonitorSettings.logPath, (dir_ / c.typed).string());
        SetOnline(1);
        // Five seconds online: connected at 09:05:03, disconnected at 09:05:08, which gives the
        // 000:00:05 in the second line.
        clock_.Advance(5);
        SetOnline(0);
        EXPECT_EQ(ReadBytes(dir_ / c.written),
                  "19/12/97 09:05:03 Connected Office\r\n19/12/97 09:05:08 Disconnected, Online 000:00:05\r\n");
        // The first two cases share this file. Removing it makes each round prove its own two
        // lines.
        fs::remove(dir_ / c.written);
        // This is the name that plain joining of folder and file would give without a slash
        // between them.
        EXPECT_FALSE(fs::exists(dir_ / "logs jürgenrun8h.log"));
        EXPECT_EQ(ErrorBeeps(), 0);
        Stop();
        // Each round moves the clock on by five seconds, so it is set back to give the next one
        // the same times in its log.
        clock_.Set(1997, 12, 19, 9, 5, 3);
    }
}

// The port Sentrel was started with stays watched and is saved when the
// notebook closes without its field being touched.
struct StartPortCase {
    const char* argument;
    short port;
    long shown;
};
TEST_F(SettingsTest, ThePortStartedWithIsKeptWhenItsFieldIsNotChanged) {
    // "COM" has no number, so the port is 0 while the field can show no less than 1. Closing the
    // notebook untouched must keep the 0 and not take the 1 on display. Each round also leaves its
    // port in the profile, so the next one shows that the argument wins over the stored port.
    const StartPortCase cases[] = {{"COM12", 12, 12}, {"com3", 3, 3}, {"COM", 0, 1}};
    for (const StartPortCase& c : cases) {
        SCOPED_TRACE(c.argument);
        Start(c.argument);
        RunProperties([&] {
            TurnTo(3);
            EXPECT_EQ(ControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE), c.shown);
        });
        EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], c.port);
        // With port 0 there is no device name to wait for.
        if (c.port > 0) {
            ASSERT_TRUE(WaitUntil([&] { return port_->Devices().back() == "COM" + std::to_string(c.port); }));
        }
        EXPECT_EQ(CloseMonitorMainWindow(), 1);
        EXPECT_EQ(Short(Stored("Opt1"), 17), c.port);
        Stop();
    }
    // Changed, the field is taken; the spin reaches the port started with.
    Start("COM12");
    RunProperties([&] {
        TurnTo(3);
        EXPECT_EQ(ControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_HIGH), 12);
        // One step down from 12 makes 11. That is a real change of the field, so this time the
        // port started with is replaced.
        ASSERT_TRUE(kit::test::PressKey(MonitorPortPage, kComPort, kit::test::Key::Down));
    });
    EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 11);
}

TEST_F(SettingsTest, TestPlaysTheEnteredSoundAtOnceEvenAnEmptyOne) {
    // With no library of this name to load, playing a sound file has to end in the error beep that
    // is counted below.
    SetSoundLibrary("libno-such-sound-library.so.9");
    Start();
    RunProperties([&] {
        TurnTo(1);
        SetControlText(MonitorTimePage, kAlarmSound, String::Empty());
        Click(MonitorTimePage, kTestSound);
        // The Test button puts the field into the setting at once and as it is. The default
        // replaces an empty name only when the notebook closes, as the last check shows.
        EXPECT_EQ(MonitorSettings.alarmSound, "");
        // The empty name fails as a sound file: the library is missing here.
        ASSERT_TRUE(WaitUntil([&] { return ErrorBeeps() == 1; }));
    });
    EXPECT_EQ(MonitorSettings.alarmSound, "<BEEP>");
}

TEST_F(SettingsTest, FindButtonsPutTheChosenFileInTheirFields) {
    Start();
    RunProperties([&] {
        TurnTo(1);
        // The answer is laid ready before the click, because the file dialog opens and is answered
        // while the click is being handled.
        hook_.AnswerNextFileDialog("/sounds/bell.wav");
        Click(MonitorTimePage, kFindSound);
        EXPECT_EQ(ControlText(MonitorTimePage, kAlarmSound), "/sounds/bell.wav");
        TurnTo(2);
        hook_.AnswerNextFileDialog("/usr/bin/nano");
        Click(MonitorLogPage, kFindEditor);
        // An empty answer stands for a dialog left without a choice. The field must keep the
        // default program it had.
        hook_.AnswerNextFileDialog(String());
        Click(MonitorLogPage, kFindReport);
        EXPECT_EQ(ControlText(MonitorLogPage, kEditor), "/usr/bin/nano");
        EXPECT_EQ(ControlText(MonitorLogPage, kReportProgram), DefaultReportingProgram());
    });
    const std::vector<String> expected = {"Find Multimedia File", "Find Editor", "Find Quorvant"};
    EXPECT_EQ(hook_.FileDialogs(), expected);
    EXPECT_EQ(MonitorSettings.alarmSound, "/sounds/bell.wav");
    EXPECT_EQ(MonitorSettings.editor, "/usr/bin/nano");
}

TEST_F(SettingsTest, ProductInformationClosesWithOk) {
    Start();
    bool shown = false;
    // Works like RunProperties, except that the dialog is closed by clicking its own button, so
    // nothing else may close it. Without that click the menu choice below would not return.
    auto action = std::make_shared<std::function<void()>>([&] {
        shown = true;
        if (const char* shots = std::getenv("QV_SHOTS_DIR"); shots != nullptr)
            kit::test::SavePicture(MonitorProductInfoDialog, (std::string(shots) + "/info.png").c_str());
        EXPECT_EQ(ControlText(MonitorProductInfoDialog, kInfoTitle), "Sentrel");
        Click(MonitorProductInfoDialog, 1);
    });
    // Set up before the menu choice for the same reason as in RunProperties: the dialog runs its
    // own loop until it is closed.
    WhenShown(MonitorProductInfoDialog, action);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuProductInfo));
    kit::test::ProcessEvents();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(Showing(MonitorProductInfoDialog));
}

}  // namespace

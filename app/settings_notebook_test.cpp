// The settings notebook offscreen: its title and place per mode, keys that
// must not close it, and what closing it starts.
#include <gtest/gtest.h>

#include <vector>

#include "app/settings_test_fixture.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/preferences.h"
#include "app/format_properties_pages.h"
#include "engine/report_format.h"

namespace {

using namespace settings_test;
namespace drv = kit::test;

// RunNotebook is modal: its callback runs inside the dialog's own loop, and the dialog is closed
// before the call returns. The tests therefore read live windows in the callback and copy what
// they need into locals, then check after it what closing has started or left alone.
class SettingsNotebookTest : public SettingsFixture {
protected:
    // The first lines of the demo log only, so that a new reading of the
    // log shows in the event table.
    static void ShortenLog(int lines) {
        // The whole part to keep is in memory before the same file is opened again with trunc,
        // which empties it. A log with fewer lines than asked for is kept whole. Call it after
        // OpenDemo, so that the event table still holds the longer log.
        std::ifstream in("TERMLINK.LOG");
        std::vector<std::string> kept;
        std::string line;
        while (static_cast<int>(kept.size()) < lines && std::getline(in, line)) kept.push_back(line);
        in.close();
        std::ofstream out("TERMLINK.LOG", std::ios::trunc);
        for (const std::string& text : kept) out << text << '\n';
    }

    // The address of the newest reader's record as a number, used only to compare: the same value
    // before and after means that no newer reader has turned up.
    static std::uintptr_t NewestReader() {
        return reinterpret_cast<std::uintptr_t>(NewestNotifyingReader().Record());
    }
};

TEST_F(SettingsNotebookTest, ModeGivesTheTitleAndTheDialogIsCentredOverTheMainWindow) {
    Start();
    MainWindow.SetProperty(KIT_PROP_X, 37);
    MainWindow.SetProperty(KIT_PROP_Y, 51);
    MainWindow.SetProperty(KIT_PROP_WIDTH, 701);
    MainWindow.SetProperty(KIT_PROP_HEIGHT, 523);
    kit::test::ProcessEvents();
    struct Case {
        int mode;
        const char* title;
    };
    // The last three modes have no page set, yet the notebook must still open, centred like the
    // others.
    const Case cases[] = {{1, "Properties"}, {2, "Costs"}, {3, "Preferences"}, {0, ""}, {4, ""}, {-1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        long x = 0, y = 0, width = 0, height = 0;
        String title;
        // The title and place are copied while the dialog is up; once RunNotebook returns the
        // window is no longer loaded.
        RunNotebook(c.mode, [&] {
            title = SettingsNotebook.GetString(KIT_PROP_TEXT);
            x = SettingsNotebook.GetProperty(KIT_PROP_X);
            y = SettingsNotebook.GetProperty(KIT_PROP_Y);
            width = SettingsNotebook.GetProperty(KIT_PROP_WIDTH);
            height = SettingsNotebook.GetProperty(KIT_PROP_HEIGHT);
        });
        EXPECT_EQ(title.Std(), c.title);
        EXPECT_GT(width, 0);
        // The halves are integer divisions: 701 / 2 is 350 and 523 / 2 is 261. A notebook 400 wide
        // would thus have to stand at x = 37 + 350 - 200 = 187.
        EXPECT_EQ(x, 37 + 701 / 2 - width / 2);
        EXPECT_EQ(y, 51 + 523 / 2 - height / 2);
        EXPECT_FALSE(SettingsNotebook.IsLoaded());
    }
}

TEST_F(SettingsNotebookTest, AModeOutsideTheThreeOpensEmptyAndClosesWithoutChangingAnything) {
    Start();
    OpenDemo();
    const PreferencesRecord before = Preferences;
    const std::uintptr_t reader = NewestReader();
    const int events = EventTable.lastIndex;
    // Taken away first, so that a COST.INI found after the loop could only have been written by
    // one of the closings.
    fs::remove("COST.INI");
    FormatModifiedFlag = 0;
    for (int mode : {0, 4, 7, -2}) {
        SCOPED_TRACE(mode);
        // Starts at -1, so that the 0 expected below has to come from the notebook and not from a
        // callback that never ran.
        int pages = -1;
        RunNotebook(mode, [&] { pages = static_cast<int>(SettingsNotebookMsg(BKM_QUERYPAGECOUNT, 0, 0)); });
        EXPECT_EQ(pages, 0);
        EXPECT_EQ(SettingsNotebookMode, mode);  // no page set took it
    }
    EXPECT_FALSE(fs::exists("COST.INI"));
    EXPECT_EQ(FormatModifiedFlag, 0);
    EXPECT_EQ(NewestReader(), reader);
    EXPECT_EQ(EventTable.lastIndex, events);
    EXPECT_EQ(Preferences.DateFormat, before.DateFormat);
    EXPECT_EQ(Preferences.CurrencySymbol, before.CurrencySymbol);
    // Checked once after all four modes, so a message from any of the rounds would show here.
    EXPECT_TRUE(hook_.Boxes().empty());
}

TEST_F(SettingsNotebookTest, EnterAndEscapeLeaveTheNotebookOpen) {
    Start();
    struct Step {
        const _WINDOW* window;
        int control;
        drv::Key key;
    };
    bool stayedOpen = true;
    int steps = 0;
    RunNotebook(3, [&] {
        // Three keys go to the notebook control itself and two to controls on a page, since a key
        // can reach the dialog by either way.
        const Step keys[] = {
            {&SettingsNotebook, kSettingsNotebookControl, drv::Key::Enter},
            {&SettingsNotebook, kSettingsNotebookControl, drv::Key::Escape},
            {&SettingsNotebook, kSettingsNotebookControl, drv::Key::PadEnter},
            {&FilePreferencesPage, 3256, drv::Key::Enter},
            {&FilePreferencesPage, 3257, drv::Key::Escape},
        };
        for (const Step& step : keys) {
            // A key that could not be delivered fails here; otherwise it would look like one the
            // notebook had rightly ignored.
            EXPECT_TRUE(drv::PressKey(*step.window, step.control, step.key)) << drv::DriverError().c_str();
            drv::PumpEvents();
            QWidget* dialog = drv::WidgetOf(SettingsNotebook);
            // The earlier result is carried along, so one closing is enough to make the outcome
            // false for good. The mode is looked at too, because removing the page set puts it
            // back to 0.
            stayedOpen = stayedOpen && dialog != nullptr && dialog->isVisible() && SettingsNotebookMode == 3;
            ++steps;
        }
    });
    // Shows that the callback got through the whole list and that stayedOpen is not true merely
    // for want of steps.
    EXPECT_EQ(steps, 5);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(SettingsNotebookMode, 0);
    EXPECT_FALSE(FilePreferencesPage.IsLoaded());
}

TEST_F(SettingsNotebookTest, ClosingCostsWritesCostIniAndReadsTheLogAgainEvenUnchanged) {
    Start();
    OpenDemo();
    const int events = EventTable.lastIndex;
    // Without enough events from the full log, the smaller count expected at the end would prove
    // nothing.
    ASSERT_GT(events, 10);
    fs::remove("COST.INI");
    FormatModifiedFlag = 0;
    // The table was filled from the full log, so only a new reading can bring its count down.
    // Nothing is edited in the notebook: closing alone must start that reading.
    ShortenLog(12);
    int pages = 0;
    RunNotebook(2, [&] { pages = static_cast<int>(SettingsNotebookMsg(BKM_QUERYPAGECOUNT, 0, 0)); });
    EXPECT_EQ(pages, 5);
    EXPECT_EQ(SettingsNotebookMode, 0);
    EXPECT_TRUE(fs::exists("COST.INI"));
    // Both conditions are needed: the flag shows that no reading is still asked for, the thread
    // count that no worker is still busy with one.
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1 && LogReadPendingFlag == 0; }));
    kit::test::ProcessEvents(10);
    EXPECT_LT(EventTable.lastIndex, events);
    // Costs are not part of the report format, so closing their pages must not mark it as
    // modified.
    EXPECT_EQ(FormatModifiedFlag, 0);
}

// COST.INI that cannot be written (a folder of that name): closing the
// Costs pages says so once and goes on with the costs in memory.
TEST_F(SettingsNotebookTest, ClosingCostsWhenCostIniCannotBeWrittenSaysSoOnce) {
    // A folder of that name cannot be opened as a file for writing, which makes the save fail
    // whatever rights the test runs with.
    fs::create_directory("COST.INI");
    Start();
    OpenDemo();
    // Forgets messages from opening the demo, so that the count below covers the closing alone.
    hook_.Clear();
    RunNotebook(2, [] {});
    EXPECT_EQ(SettingsNotebookMode, 0);
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents(10);
    const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    // An assertion that ends the test, because the lines below read boxes[0].
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, 21);
    EXPECT_EQ(boxes[0].style, 0x4040);
    EXPECT_EQ(boxes[0].text.Std(), "The costs could not be saved in " + (dir_ / "COST.INI").string() +
                                       ".  Check that the disk is not full and that you may write there.");
    EXPECT_TRUE(fs::is_directory("COST.INI"));
    EXPECT_EQ(ProviderTable.lastIndex, 0);  // the default provider stays in use
}

TEST_F(SettingsNotebookTest, ClosingPropertiesMarksTheFormatModifiedAndReadsTheLogAgain) {
    Start();
    OpenDemo();
    const int events = EventTable.lastIndex;
    FormatModifiedFlag = 0;
    ShortenLog(12);
    int pages = 0;
    RunNotebook(1, [&] { pages = static_cast<int>(SettingsNotebookMsg(BKM_QUERYPAGECOUNT, 0, 0)); });
    EXPECT_EQ(pages, 8);
    EXPECT_EQ(SettingsNotebookMode, 0);
    EXPECT_FALSE(LogFilePage.IsLoaded());
    // Set although no field was touched: closing the Properties pages counts as a change by
    // itself, unlike closing the Costs pages.
    EXPECT_EQ(FormatModifiedFlag, 1);
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1 && LogReadPendingFlag == 0; }));
    kit::test::ProcessEvents(10);
    EXPECT_LT(EventTable.lastIndex, events);
}

TEST_F(SettingsNotebookTest, SelectingAPageActivatesIt) {
    Start();
    bool focusedInPage = false;
    RunNotebook(3, [&] {
        const std::vector<std::uint32_t> pages = NotebookPages();
        // A failed ASSERT leaves only this callback. RunNotebook then still closes the dialog, so
        // the modal loop ends and the test does not hang.
        ASSERT_EQ(pages.size(), 5u);
        // Qt reports a focus widget only for the active window, so the dialog is activated before
        // the page is turned.
        drv::WidgetOf(SettingsNotebook)->activateWindow();
        SettingsNotebookMsg(BKM_TURNTOPAGE, pages[2], 0);
        drv::PumpEvents();
        QWidget* page = drv::WidgetOf(DatePreferencesPage);
        QWidget* focus = QApplication::focusWidget();
        // The focus may sit on the page itself or on a control inside it; both count as the page
        // being active.
        focusedInPage = page != nullptr && focus != nullptr && (focus == page || page->isAncestorOf(focus));
    });
    EXPECT_TRUE(focusedInPage);
}

TEST_F(SettingsNotebookTest, TurningToTheLogPageListsTheLogOfTheFormat) {
    Start();
    OpenDemo();
    int listed = 0;
    RunNotebook(1, [&] {
        const std::uint32_t logPage = PageIdOf(LogContentsPage);
        ASSERT_NE(logPage, 0u);
        // The list is still empty although its page is loaded: it is turning to the page that
        // fills it, not inserting it.
        EXPECT_EQ(Property(LogContentsPage, props_ids::kLogContentsList, KIT_PROP_ITEM_COUNT), 0);
        SettingsNotebookMsg(BKM_TURNTOPAGE, logPage, 0);
        // The ruler and the log's lines.
        EXPECT_TRUE(WaitUntil([] { return Property(LogContentsPage, props_ids::kLogContentsList, KIT_PROP_ITEM_COUNT) > 10; }));
        listed = static_cast<int>(Property(LogContentsPage, props_ids::kLogContentsList, KIT_PROP_ITEM_COUNT));
        // Waits for the lister while the dialog is still open, so that closing does not cut it
        // short.
        EXPECT_TRUE(WaitUntil([] { return LogChangedFlag == 0 && KitThreads() <= 1; }));
    });
    EXPECT_GT(listed, 10);
}

}  // namespace

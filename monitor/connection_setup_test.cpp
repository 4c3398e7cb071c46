// The Connection Setup dialog driven through its widgets, opened from the
// main window's menu as a person opens it.
#include <QAbstractButton>
#include <QLabel>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "monitor/connection_setup.h"
#include "monitor/monitor_test_support.h"
#include "monitor/program_launching.h"

using namespace monitor_test;
using namespace setup_ids;

namespace {

// Runs action once the dialog is shown (from inside its modal loop).
void WhenShown(const _WINDOW& dialog, std::shared_ptr<std::function<void()>> action) {
    // Each try that finds no visible dialog queues another and returns to the event loop, which
    // needs the time to show it. The shared pointer keeps the action alive from one try to the
    // next; the dialog is held by reference and must outlive them all.
    QTimer::singleShot(0, [&dialog, action] {
        QWidget* widget = kit::test::WidgetOf(dialog);
        if (!dialog.IsLoaded() || widget == nullptr || !widget->isVisible()) {
            WhenShown(dialog, action);
            return;
        }
        (*action)();
    });
}

// Looks at the loaded state, the widget and its visibility, so it also answers false, without
// touching a null widget, once the dialog has gone.
bool Showing(const _WINDOW& dialog) {
    QWidget* widget = kit::test::WidgetOf(dialog);
    return dialog.IsLoaded() && widget != nullptr && widget->isVisible();
}

long Get(int id, int property) { return ControlProperty(ConnectionSetupDialog, id, property); }
void Put(int id, int property, long value) { SetControlProperty(ConnectionSetupDialog, id, property, value); }
String FieldText(int id) { return ControlText(ConnectionSetupDialog, id); }
int ListCount() { return static_cast<int>(MainControlProperty(monitor_ids::kConnectionList, KIT_PROP_ITEM_COUNT)); }
String ListItem(int i) {
    _WINDOW list;
    list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
    return list.GetItemText(i);
}

class ConnectionSetupTest : public MonitorTest {
protected:
    // Opens the dialog with Connection > Setup..., runs whileOpen in it and
    // returns once it has closed; true when it closed by itself.
    bool RunSetup(const std::function<void()>& whileOpen) {
        bool closedByItself = false;
        auto action = std::make_shared<std::function<void()>>([&] {
            whileOpen();
            // Lets the effects of the last click arrive before the dialog is looked at.
            kit::test::ProcessEvents();
            closedByItself = !Showing(ConnectionSetupDialog);
            // Without this click a dialog left open would keep the modal loop running and the test
            // would hang. The result was taken before it, so closing by this Cancel does not count
            // as closing by itself.
            if (!closedByItself) {
                EXPECT_TRUE(kit::test::Click(ConnectionSetupDialog, kCancel));
            }
        });
        WhenShown(ConnectionSetupDialog, action);
        EXPECT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuSetup))
            << kit::test::DriverError().Std();
        kit::test::ProcessEvents();
        EXPECT_FALSE(ConnectionSetupDialog.IsLoaded());
        return closedByItself;
    }
    // A failed ASSERT in a helper like this one leaves only the helper: the calling test is marked
    // failed but goes on with its next statement.
    void Type(int id, const char* text) {
        ASSERT_TRUE(kit::test::TypeText(ConnectionSetupDialog, id, text)) << kit::test::DriverError().Std();
    }
    void ClickButton(int id) {
        ASSERT_TRUE(kit::test::Click(ConnectionSetupDialog, id)) << kit::test::DriverError().Std();
    }
    // Sets the spin buttons by property and not by keys; nothing reaches the table until a button
    // stores the fields.
    void EnterTotal(long hours, long minutes, long seconds, long resetDay) {
        Put(kHours, KIT_PROP_SPIN_VALUE, hours);
        Put(kMinutes, KIT_PROP_SPIN_VALUE, minutes);
        Put(kSeconds, KIT_PROP_SPIN_VALUE, seconds);
        Put(kResetDay, KIT_PROP_SPIN_VALUE, resetDay);
    }
    // n connections named C0, C1, ... with log files L0, L1, ...
    void AddConnections(int n) {
        for (int i = 0; i < n; ++i) {
            const std::string name = "C" + std::to_string(i);
            const std::string log = "L" + std::to_string(i);
            AddConnection(name.c_str(), log.c_str(), 100 * i, MakeDateValue(1998, 1, i % 28 + 1));
        }
    }
};

// Stores one connection, checks the list, the table and the main window, then opens the dialog
// again to see that the fields come back from the stored values.
TEST_F(ConnectionSetupTest, AddStoresEveryFieldSelectsTheConnectionAndShowsItAgain) {
    clock_.Set(1997, 3, 15, 10);
    Start();
    const bool closed = RunSetup([&] {
        EXPECT_EQ(FieldText(kName), "");
        EXPECT_EQ(Get(kProgramType, KIT_PROP_ITEM_COUNT), 8);
        EXPECT_EQ(FieldText(kProgramType), "Default");
        Type(kName, "Office");
        Type(kLogFile, "office.log");
        Type(kProgram, "/comm/term /d COM2");
        ASSERT_TRUE(kit::test::SelectListItem(ConnectionSetupDialog, kProgramType, 6));
        EnterTotal(10, 5, 7, 20);
        ClickButton(kAdd);
    });
    EXPECT_TRUE(closed);
    // Saves a picture only when the environment variable names a directory; this extra opening
    // ends by Cancel and leaves the table as it was.
    if (const char* shots = std::getenv("QV_SHOTS_DIR"); shots != nullptr)
        RunSetup([&] { kit::test::SavePicture(ConnectionSetupDialog, (std::string(shots) + "/setup.png").c_str()); });
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListItem(0), "Office");
    EXPECT_EQ(ConnectionTable.logFile[0], "office.log");
    EXPECT_EQ(ConnectionTable.program[0], "/comm/term /d COM2");
    EXPECT_EQ(ConnectionTable.programType[0], 6);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 10 * 3600 + 5 * 60 + 7);
    // It is 15 March, so day 20 is still to come and falls in the same month.
    EXPECT_EQ(ConnectionTable.nextResetDate[0], MakeDateValue(1997, 3, 20));
    EXPECT_EQ(CurrentConnection, 0);
    EXPECT_EQ(Text(monitor_ids::kTotalText), "010:05:07");
    EXPECT_EQ(Title().Left(7), "Office ");

    // The new connection is current, so this opening is filled from it. The stored 36307 seconds
    // must split into 10, 5 and 7 again.
    RunSetup([&] {
        EXPECT_EQ(FieldText(kName), "Office");
        EXPECT_EQ(FieldText(kLogFile), "office.log");
        EXPECT_EQ(FieldText(kProgram), "/comm/term /d COM2");
        EXPECT_EQ(Get(kProgramType, KIT_PROP_SELECTED), 6);
        EXPECT_EQ(Get(kHours, KIT_PROP_SPIN_VALUE), 10);
        EXPECT_EQ(Get(kMinutes, KIT_PROP_SPIN_VALUE), 5);
        EXPECT_EQ(Get(kSeconds, KIT_PROP_SPIN_VALUE), 7);
        EXPECT_EQ(Get(kResetDay, KIT_PROP_SPIN_VALUE), 20);
    });
}

// Add accepts a dialog nobody has typed in: no beep, the marker text in place of each empty text,
// and type 0.
TEST_F(ConnectionSetupTest, EmptyFieldsAreStoredAsNone) {
    Start();
    RunSetup([&] { ClickButton(kAdd); });
    ASSERT_EQ(ListCount(), 1);
    EXPECT_EQ(ListItem(0), "<NONE>");
    EXPECT_EQ(ConnectionTable.logFile[0], "<NONE>");
    EXPECT_EQ(ConnectionTable.program[0], "<NONE>");
    EXPECT_EQ(ConnectionTable.programType[0], 0);
    EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(ConnectionSetupTest, TheFiftiethConnectionIsAddedTheFiftyFirstBeepsAndCloses) {
    Start();
    // Fills indices 0 to 48, so that the first Add through the dialog takes the last free row, 49.
    AddConnections(49);
    EXPECT_TRUE(RunSetup([&] {
        Type(kName, "Fiftieth");
        ClickButton(kAdd);
    }));
    ASSERT_EQ(ListCount(), 50);
    EXPECT_EQ(ListItem(49), "Fiftieth");
    EXPECT_EQ(CurrentConnection, 49);
    EXPECT_EQ(ErrorBeeps(), 0);
    // The refused Add still closes the dialog, hence the true result; only the beep and the
    // unchanged list tell it from a successful one.
    EXPECT_TRUE(RunSetup([&] {
        Type(kName, "Too many");
        ClickButton(kAdd);
    }));
    EXPECT_EQ(ListCount(), 50);
    EXPECT_EQ(ListItem(49), "Fiftieth");
    EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(ConnectionSetupTest, ChangeRewritesTheCurrentConnectionAndItsShownName) {
    clock_.Set(1997, 3, 5);
    Start();
    AddConnections(2);
    Select(1);
    EXPECT_TRUE(RunSetup([&] {
        EXPECT_EQ(FieldText(kName), "C1");
        // C1 starts with 100 seconds, which show as 1 minute and 40 seconds.
        EXPECT_EQ(Get(kMinutes, KIT_PROP_SPIN_VALUE), 1);
        EXPECT_EQ(Get(kSeconds, KIT_PROP_SPIN_VALUE), 40);
        // Moves the caret behind the filled-in name, so that the typed letter is appended and
        // gives C1x.
        ASSERT_TRUE(kit::test::PressKey(ConnectionSetupDialog, kName, kit::test::Key::End));
        Type(kName, "x");
        ASSERT_TRUE(kit::test::SelectListItem(ConnectionSetupDialog, kProgramType, 1));
        // The highest values the spin buttons allow, to see that the top of the range is stored
        // and shown whole.
        EnterTotal(999, 59, 59, 28);
        ClickButton(kChange);
    }));
    ASSERT_EQ(ListCount(), 2);
    EXPECT_EQ(ListItem(1), "C1x");
    // Checks the text the list shows as well as its item: Change sets the two separately.
    EXPECT_EQ(Text(monitor_ids::kConnectionList), "C1x");
    EXPECT_EQ(ListItem(0), "C0");
    EXPECT_EQ(ConnectionTable.logFile[1], "L1");
    EXPECT_EQ(ConnectionTable.programType[1], 1);
    EXPECT_EQ(ConnectionTable.totalSeconds[1], 999 * 3600 + 59 * 60 + 59);
    EXPECT_EQ(ConnectionTable.nextResetDate[1], MakeDateValue(1997, 3, 28));
    EXPECT_EQ(Text(monitor_ids::kTotalText), "999:59:59");
    EXPECT_EQ(Title().Left(4), "C1x ");
}

// The list has an item but none is selected. Change then has no target and keeps the dialog open,
// so RunSetup has to cancel it and returns false.
TEST_F(ConnectionSetupTest, WithoutACurrentConnectionFieldsAreEmptyChangeBeepsAndStaysOpen) {
    Start();
    AddConnections(1);
    bool stayedOpen = false;
    EXPECT_FALSE(RunSetup([&] {
        EXPECT_EQ(FieldText(kName), "");
        EXPECT_EQ(FieldText(kLogFile), "");
        ClickButton(kChange);
        kit::test::ProcessEvents();
        // Has to be noted in here, as the dialog is closed by the time RunSetup returns.
        stayedOpen = Showing(ConnectionSetupDialog);
    }));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_EQ(ListItem(0), "C0");
    // Delete with nothing to delete beeps and closes.
    EXPECT_TRUE(RunSetup([&] { ClickButton(kDelete); }));
    // The beeps add up over the whole test: one from Change, one from Delete.
    EXPECT_EQ(ErrorBeeps(), 2);
    EXPECT_EQ(ListCount(), 1);
}

// Both ways out must drop the entries. C0 starts with a total of 0, so the entered 1:01:01, which
// is 3661 seconds, would be seen if it were stored.
TEST_F(ConnectionSetupTest, CancelAndEscapeChangeNothing) {
    Start();
    AddConnections(1);
    Select(0);
    EXPECT_TRUE(RunSetup([&] {
        Type(kName, "changed");
        EnterTotal(1, 1, 1, 1);
        ClickButton(kCancel);
    }));
    EXPECT_TRUE(RunSetup([&] {
        Type(kName, "changed");
        ASSERT_TRUE(kit::test::PressKey(ConnectionSetupDialog, 0, kit::test::Key::Escape));
    }));
    EXPECT_EQ(ListItem(0), "C0");
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 0);
    EXPECT_EQ(ListCount(), 1);
}

// The letters of the dialog's mnemonics, one per control that has one.
std::vector<char> MnemonicLetters() {
    std::vector<char> letters;
    QWidget* dialog = kit::test::WidgetOf(ConnectionSetupDialog);
    std::vector<QString> texts;
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) texts.push_back(button->text());
    for (const QLabel* label : dialog->findChildren<QLabel*>()) texts.push_back(label->text());
    for (const QString& text : texts) {
        const qsizetype at = text.indexOf(QLatin1Char('&'));
        // A doubled ampersand is Qt's way to show the sign itself and marks no letter. Lower case
        // makes letters that differ only in case count as the same.
        if (at >= 0 && at + 1 < text.size() && text[at + 1] != QLatin1Char('&'))
            letters.push_back(static_cast<char>(text[at + 1].toLower().toLatin1()));
    }
    return letters;
}

TEST_F(ConnectionSetupTest, EveryMnemonicIsOneControlsAltCChangesAltECancels) {
    Start();
    AddConnections(1);
    Select(0);
    EXPECT_TRUE(RunSetup([&] {
        std::vector<char> letters = MnemonicLetters();
        // Eight buttons and six labels of the dialog carry a letter. The lower bound stops the
        // check for duplicates from passing on an empty or short list.
        EXPECT_GE(letters.size(), 14u);
        // Sorting brings equal letters together, which adjacent_find needs to find a duplicate.
        std::sort(letters.begin(), letters.end());
        EXPECT_EQ(std::adjacent_find(letters.begin(), letters.end()), letters.end())
            << std::string(letters.begin(), letters.end());
        ASSERT_TRUE(kit::test::PressKey(ConnectionSetupDialog, kName, kit::test::Key::End));
        // The umlaut also takes a character outside ASCII from the keyboard through the field into
        // the list.
        Type(kName, " büro");
        ASSERT_TRUE(kit::test::PressChar(ConnectionSetupDialog, 0, 'c', kit::test::kAlt));
        // A mnemonic presses its button as a click does, which shows first.
        EXPECT_TRUE(WaitUntil([] { return !Showing(ConnectionSetupDialog); }));
    }));
    EXPECT_EQ(ListItem(0), "C0 büro");
    // Alt+E must work as Cancel: the dialog closes, and the name stays as the first part left it.
    EXPECT_TRUE(RunSetup([&] {
        Type(kName, "changed");
        ASSERT_TRUE(kit::test::PressChar(ConnectionSetupDialog, 0, 'e', kit::test::kAlt));
        EXPECT_TRUE(WaitUntil([] { return !Showing(ConnectionSetupDialog); }));
    }));
    EXPECT_EQ(ListItem(0), "C0 büro");
    EXPECT_EQ(ErrorBeeps(), 0);
}

// Names and log files are listed apart because different code moves them: the list drops its own
// item, while DeleteConnection shifts the table's rows. A currentAfter of -1 stands for no current
// connection.
struct DeleteCase {
    int count;
    int deleted;
    int currentAfter;
    std::vector<const char*> namesAfter;
    std::vector<const char*> logsAfter;
};

// The cases take the last, a middle, the first and the sole connection, so the shift loop runs
// zero, one, two and zero times.
TEST_F(ConnectionSetupTest, DeleteShiftsTheEntriesAndSelectsTheOneBefore) {
    const DeleteCase cases[] = {
        {3, 2, 1, {"C0", "C1"}, {"L0", "L1"}},
        {3, 1, 0, {"C0", "C2"}, {"L0", "L2"}},
        {3, 0, -1, {"C1", "C2"}, {"L1", "L2"}},
        {1, 0, -1, {}, {}},
    };
    for (const DeleteCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " connections, deleting " << c.deleted);
        // The table is shared by all the cases, so each one begins by clearing it.
        ClearConnectionTable();
        Start();
        AddConnections(c.count);
        Select(c.deleted);
        EXPECT_TRUE(RunSetup([&] { ClickButton(kDelete); }));
        ASSERT_EQ(ListCount(), static_cast<int>(c.namesAfter.size()));
        for (std::size_t i = 0; i < c.namesAfter.size(); ++i) {
            EXPECT_EQ(ListItem(static_cast<int>(i)), c.namesAfter[i]);
            EXPECT_EQ(ConnectionTable.logFile[i], c.logsAfter[i]);
        }
        EXPECT_EQ(CurrentConnection, c.currentAfter);
        // The program's index and the list's own choice are compared separately, as they could
        // drift apart when the list moves its choice after a deletion.
        EXPECT_EQ(MainControlProperty(monitor_ids::kConnectionList, KIT_PROP_SELECTED), c.currentAfter);
        // With nothing current, the name, the title and the total must not go on showing the
        // deleted connection.
        if (c.currentAfter < 0) {
            EXPECT_EQ(Text(monitor_ids::kConnectionList), "");
            EXPECT_EQ(Title(), "Sentrel - No Connection");
            EXPECT_EQ(Text(monitor_ids::kTotalText), "000:00:00");
        } else {
            EXPECT_EQ(Text(monitor_ids::kConnectionList), c.namesAfter[c.currentAfter]);
        }
        Stop();
    }
}

// The dates follow from March 1997. On the 1st, day 1 is already taken and gives 1 April; on the
// 5th, day 28 is ahead and gives 28 March; on the 30th, day 28 has passed and gives 28 April.
struct ResetCase {
    int today;
    int dayEntered;
    DateValue nextReset;
};

TEST_F(ConnectionSetupTest, ResetZeroesTheTotalAndTakesTodayNothingStoredUntilAdd) {
    const ResetCase cases[] = {
        {1, 1, MakeDateValue(1997, 4, 1)},
        {5, 28, MakeDateValue(1997, 3, 28)},
        {30, 28, MakeDateValue(1997, 4, 28)},
    };
    for (const ResetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "today the " << c.today);
        ClearConnectionTable();
        clock_.Set(1997, 3, c.today, 12);
        Start();
        AddConnection("Home", "home.log", 5000, MakeDateValue(1997, 3, 10));
        Select(0);
        EXPECT_TRUE(RunSetup([&] {
            ClickButton(kReset);
            EXPECT_EQ(Get(kHours, KIT_PROP_SPIN_VALUE), 0);
            EXPECT_EQ(Get(kMinutes, KIT_PROP_SPIN_VALUE), 0);
            EXPECT_EQ(Get(kSeconds, KIT_PROP_SPIN_VALUE), 0);
            // On the 30th the field shows 28, the highest day it accepts.
            EXPECT_EQ(Get(kResetDay, KIT_PROP_SPIN_VALUE), std::min(c.today, 28));
            // Read while the dialog is still open: Reset has emptied the fields, but the table
            // keeps its 5000 seconds.
            EXPECT_EQ(ConnectionTable.totalSeconds[0], 5000);
            Put(kResetDay, KIT_PROP_SPIN_VALUE, c.dayEntered);
            // Add makes a second connection from the reset fields, so the first must still have
            // its total afterwards.
            ClickButton(kAdd);
        }));
        ASSERT_EQ(ListCount(), 2);
        EXPECT_EQ(ConnectionTable.totalSeconds[0], 5000);
        EXPECT_EQ(ConnectionTable.totalSeconds[1], 0);
        EXPECT_EQ(ConnectionTable.nextResetDate[1], c.nextReset);
        Stop();
    }
}

// The chosen path replaces the whole field, parameters included: nothing of the typed -x remains.
TEST_F(ConnectionSetupTest, FindPutsTheChosenProgramInTheFieldCancelLeavesIt) {
    Start();
    RunSetup([&] {
        Type(kProgram, "/comm/term -x");
        hook_.AnswerNextFileDialog("/usr/local/bin/minicom");
        ClickButton(kFind);
        EXPECT_EQ(FieldText(kProgram), "/usr/local/bin/minicom");
        hook_.AnswerNextFileDialog(String());
        ClickButton(kFind);
        EXPECT_EQ(FieldText(kProgram), "/usr/local/bin/minicom");
    });
    const std::vector<String> titles = hook_.FileDialogs();
    // Both openings are counted, including the one that left the field alone.
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[0], "Find Communication Program");
}

// Replaces the program starter by one that only records, so that no editor is launched and the
// command can be compared.
TEST_F(ConnectionSetupTest, ViewShowsTheEnteredLogAndBeepsOnNone) {
    std::vector<ProgramStart> started;
    SetProgramStarter([&](const ProgramStart& start) {
        started.push_back(start);
        return 77u;
    });
    Start();
    MonitorSettings.editor = "/usr/bin/editor";
    MonitorSettings.logPath = "/logs/";
    RunSetup([&] {
        Type(kLogFile, "new.log");
        ClickButton(kView);
        ASSERT_TRUE(kit::test::PressKey(ConnectionSetupDialog, kLogFile, kit::test::Key::End));
        // Seven presses from the end remove the seven characters of new.log.
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(kit::test::PressKey(ConnectionSetupDialog, kLogFile, kit::test::Key::Backspace));
        Type(kLogFile, "<NONE>");
        ClickButton(kView);
    });
    // The recorder refers to the local vector, so it is taken out before the test returns and the
    // vector is destroyed.
    SetProgramStarter({});
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0].executable, "/usr/bin/editor");
    // The name from the field is appended to the log path of the settings.
    EXPECT_EQ(started[0].parameters, "/logs/new.log");
    EXPECT_EQ(ErrorBeeps(), 1);
    // Viewing a log adds no connection, even though one was typed in.
    EXPECT_EQ(ListCount(), 0);
}

}  // namespace

// A carrier that comes while the dialog is open starts the session there:
// the table then stays as it is, so that the session ends on its own entry.
TEST_F(ConnectionSetupTest, ASessionBegunWhileTheDialogIsOpenKeepsTheTable) {
    StartManual();
    AddConnections(2);
    Select(1);
    // The session starts after the dialog has opened, so the refusal must come from a check made
    // at the click. Add beeps and closes without adding.
    EXPECT_TRUE(RunSetup([&] {
        SetOnline(1);
        Type(kName, "New");
        ClickButton(kAdd);
    }));
    EXPECT_TRUE(Online());
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_EQ(ListCount(), 2);
    // Ends the first session so that the second dialog, too, opens offline and goes online only
    // while it is shown.
    SetOnline(0);
    EXPECT_TRUE(RunSetup([&] {
        SetOnline(1);
        ClickButton(kDelete);
    }));
    EXPECT_EQ(ErrorBeeps(), 2);
    EXPECT_EQ(ListCount(), 2);
    EXPECT_EQ(CurrentConnection.load(), 1);
    SetOnline(0);
}

// A session that begins and ends while the dialog is open adds to the total;
// Change keeps that time unless the user entered a total of their own.
TEST_F(ConnectionSetupTest, ASessionWhileTheDialogIsOpenKeepsItsTimeThroughChange) {
    clock_.Set(1997, 3, 5);
    StartManual();
    AddConnections(2);
    Select(1);  // 100 seconds so far
    EXPECT_TRUE(RunSetup([&] {
        SetOnline(1);
        clock_.Advance(600);
        SetOnline(0);
        // Changes a field other than the total, so Change has something to store while the total
        // fields stay as they were filled.
        ASSERT_TRUE(kit::test::SelectListItem(ConnectionSetupDialog, kProgramType, 1));
        ClickButton(kChange);
    }));
    EXPECT_EQ(ErrorBeeps(), 0);
    EXPECT_EQ(ConnectionTable.programType[1], 1);
    // The 100 seconds from before plus the session's 600; the fields still showed 100 when Change
    // was clicked.
    EXPECT_EQ(ConnectionTable.totalSeconds[1], 700);
    EXPECT_EQ(Text(monitor_ids::kTotalText), "000:11:40");

    // Here the fields are filled from 700 and the table rises to 760. Reset makes the fields
    // differ from what was shown, which counts as a total of the user's own, so 0 is stored and
    // the session's 60 seconds go too.
    EXPECT_TRUE(RunSetup([&] {
        SetOnline(1);
        clock_.Advance(60);
        SetOnline(0);
        ClickButton(kReset);
        ClickButton(kChange);
    }));
    EXPECT_EQ(ConnectionTable.totalSeconds[1], 0);
}

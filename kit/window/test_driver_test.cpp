// The test driver against real widgets: what it reaches, keys, menus,
// message boxes, help and pictures.
#include "kit/test_driver.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTimer>

#include <cstdio>
#include <fstream>

#include "gallery/gallery_resources.h"
#include "kit/test_hook.h"
#include "test_resources.h"
#include "test_support.h"

using namespace testres;
namespace drv = kit::test;

namespace {

// Drives live dialogs and frames with simulated input, then checks the outcome from two sides: the
// state of the controls and the messages logged on the way. Each fixture loads and activates its
// window, pumps events and clears the log, so a test starts with no messages from loading. The log
// then grows until ClearLog, which makes counts within a test running totals. Modal calls block,
// so tests that need input during one queue it on a zero timer beforehand.
std::vector<Message> Notices(int id, USHORT code) {
    std::vector<Message> out;
    // mp1 packs two values, the control's id in the low half and the notification code in the high
    // half, and both must match.
    for (const Message& m : Heard(WM_CONTROL))
        if (SHORT1FROMMP(m.mp1) == id && SHORT2FROMMP(m.mp1) == code) out.push_back(m);
    return out;
}

// Keeps order and repeats, so comparing the whole vector checks which commands came, how many and
// in what sequence.
std::vector<int> Commands() {
    std::vector<int> ids;
    for (const Message& m : Heard(WM_COMMAND)) ids.push_back(SHORT1FROMMP(m.mp1));
    return ids;
}

class DriverDialog : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        dialog.Set(0, kDialog, "Dialog", DialogProc);
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        dialog.Activate();
        // Delivers what loading and activation left queued. Cleared without this, the log could
        // still receive those messages during the test.
        drv::PumpEvents();
        ClearLog();
    }
    void TearDown() override {
        // A test may end with a menu still open, so menus go before the window they belong to.
        drv::CloseMenus();
        dialog.Unload();
    }
    _WINDOW dialog;
};

TEST_F(DriverDialog, FindsControlsAndReachesOnlyWhatAPersonCould) {
    drv::ControlInfo list = drv::FindControl(dialog, 103);
    EXPECT_TRUE(list.found);
    EXPECT_EQ(list.className, String(WC_LISTBOX));
    EXPECT_EQ(list.kind, String("list box"));
    EXPECT_TRUE(list.visible);
    EXPECT_EQ(drv::FindControl(dialog, 105).kind, String("check box"));
    EXPECT_EQ(drv::FindControl(dialog, 106).kind, String("radio button"));
    EXPECT_EQ(drv::FindControl(dialog, 109).kind, String("drop-down"));
    EXPECT_EQ(drv::FindControl(dialog, 110).kind, String("group box"));
    // A missing control is reported through found, while a disabled one such as 111 is still found
    // and only marked as not enabled.
    EXPECT_FALSE(drv::FindControl(dialog, 999).found);
    EXPECT_FALSE(drv::FindControl(dialog, 111).enabled);

    struct Case {
        int id;
        const char* reason;
    } cases[] = {{999, "no control"}, {111, "disabled"}};
    for (const Case& c : cases) {
        EXPECT_FALSE(drv::Click(dialog, c.id)) << c.id;
        EXPECT_TRUE(drv::DriverError().Contains(c.reason)) << drv::DriverError().c_str();
    }
    _WINDOW check;
    check.Set(dialog, 105);
    ASSERT_TRUE(drv::Click(dialog, 105)) << drv::DriverError().c_str();
    // The loop above left "disabled" as the last error, so null here shows that a successful
    // action resets it.
    EXPECT_TRUE(drv::DriverError().IsNull());
    EXPECT_EQ(check.GetProperty(KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Notices(105, BN_CLICKED).size(), 1u);
    // A hidden window takes no input.
    check.SetProperty(KIT_PROP_VISIBLE, 0);
    EXPECT_FALSE(drv::Click(dialog, 105));
    EXPECT_TRUE(drv::DriverError().Contains("not on screen"));
    // Only the dialog is hidden, yet its entry field becomes unreachable too.
    dialog.SetProperty(KIT_PROP_VISIBLE, 0);
    EXPECT_FALSE(drv::TypeText(dialog, 102, "x"));
}

TEST_F(DriverDialog, DialogKeysReachTheProcedure) {
    // Enter presses the default button, Esc is Cancel: both end the dialog.
    struct Case {
        drv::Key key;
        int command;
    } cases[] = {{drv::Key::Enter, 1}, {drv::Key::PadEnter, 1}, {drv::Key::Escape, 2}};
    for (const Case& c : cases) {
        // The previous round's key dismissed the dialog, so it has to be activated again before it
        // can take the next one.
        dialog.Activate();
        ClearLog();
        // The key goes to entry field 102, not to a button, so the command comes from the dialog's
        // own key handling.
        ASSERT_TRUE(drv::PressKey(dialog, 102, c.key)) << drv::DriverError().c_str();
        EXPECT_EQ(Commands(), std::vector<int>{c.command});
        EXPECT_FALSE(drv::FindControl(dialog, 102).visible);  // dismissed
    }
}

TEST_F(DriverDialog, TabMovesTheFocusAndTypingFillsTheEntry) {
    // Eleven characters are sent and eight stay. TypeText still reports success, because it is the
    // field that drops the rest.
    ASSERT_TRUE(drv::TypeText(dialog, 102, "abc12345678"));
    _WINDOW entry;
    entry.Set(dialog, 102);
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("abc12345"));  // the limit of 8
    EXPECT_FALSE(Notices(102, EN_CHANGE).empty());
    EXPECT_EQ(drv::FocusedControl(dialog), 102);
    // Id 0 names no control, so the key goes wherever the focus is. Naming 102 here would put the
    // focus back and hide the movement.
    ASSERT_TRUE(drv::PressKey(dialog, 0, drv::Key::Tab));
    int next = drv::FocusedControl(dialog);
    EXPECT_NE(next, 102);
    EXPECT_NE(next, 0);
    ASSERT_TRUE(drv::PressKey(dialog, 0, drv::Key::Tab));
    EXPECT_NE(drv::FocusedControl(dialog), next);  // a second Tab moves on again
    ASSERT_TRUE(drv::PressKey(dialog, 0, drv::Key::Tab, drv::kShift));
    EXPECT_EQ(drv::FocusedControl(dialog), next);
    // Backspace edits what was typed.
    ASSERT_TRUE(drv::PressKey(dialog, 102, drv::Key::Backspace));
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("abc1234"));
    EXPECT_FALSE(drv::TypeText(dialog, 103, "x"));  // a list takes no typing
}

TEST_F(DriverDialog, ListsByClickArrowsAndDoubleClick) {
    _WINDOW single, extended, combo;
    single.Set(dialog, 103);
    extended.Set(dialog, 104);
    combo.Set(dialog, 109);
    for (int i = 0; i < 40; ++i) {
        single.InsertItem("single " + GuiStr(i));
        extended.InsertItem("extended " + GuiStr(i));
    }
    // Positions follow insertion: Low is 0, Medium 1 and High 2, which the text checks below rely
    // on.
    for (const char* text : {"Low", "Medium", "High"}) combo.InsertItem(text);

    ASSERT_TRUE(drv::SelectListItem(dialog, 103, 30)) << drv::DriverError().c_str();  // scrolled to first
    EXPECT_EQ(single.GetProperty(KIT_PROP_SELECTED), 30);
    ASSERT_TRUE(drv::PressKey(dialog, 103, drv::Key::Down));
    EXPECT_EQ(single.GetProperty(KIT_PROP_SELECTED), 31);
    EXPECT_FALSE(Notices(103, LN_SELECT).empty());
    ASSERT_TRUE(drv::DoubleClickListItem(dialog, 103, 5));
    EXPECT_EQ(single.GetProperty(KIT_PROP_SELECTED), 5);
    // Totals for LN_ENTER run on from here: the double click makes one, the Enter key after it
    // makes two.
    EXPECT_EQ(Notices(103, LN_ENTER).size(), 1u);
    ASSERT_TRUE(drv::PressKey(dialog, 103, drv::Key::Enter));  // Enter on a list is its own
    EXPECT_EQ(Notices(103, LN_ENTER).size(), 2u);
    // In the entry field Enter produces command 1. In a list it must not reach the default button.
    EXPECT_TRUE(Commands().empty());

    // Extended selection: Ctrl adds single items, Shift a range.
    ASSERT_TRUE(drv::SelectListItem(dialog, 104, 2));
    ASSERT_TRUE(drv::SelectListItem(dialog, 104, 4, drv::kCtrl));
    // The range starts at item 4, the last one clicked, and runs to 7. Item 2, selected earlier,
    // stays, which gives 2, 4, 5, 6, 7.
    ASSERT_TRUE(drv::SelectListItem(dialog, 104, 7, drv::kShift));
    std::vector<int> selected;
    // The search starts after the given index, so -1 begins at the top, and a negative result ends
    // the loop.
    for (int i = extended.NextSelection(-1); i >= 0; i = extended.NextSelection(i)) selected.push_back(i);
    EXPECT_EQ(selected, (std::vector<int>{2, 4, 5, 6, 7}));
    // Forty items have the indexes 0 to 39, so 40 is the first one past the end.
    EXPECT_FALSE(drv::SelectListItem(dialog, 104, 40));

    ASSERT_TRUE(drv::SelectListItem(dialog, 109, 2)) << drv::DriverError().c_str();
    EXPECT_EQ(combo.GetProperty(KIT_PROP_SELECTED), 2);
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String("High"));
    EXPECT_FALSE(Notices(109, LN_SELECT).empty());
    ASSERT_TRUE(drv::SelectListItem(dialog, 109, 0));
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String("Low"));
}

// PickListItem chooses with the mouse and SelectListItem finishes with Enter. LN_ENTER therefore
// stays at 0 through two picks, becomes 1 with SelectListItem, 2 with Enter on the closed list,
// and is still 2 after the last pick.
TEST_F(DriverDialog, ADropDownSendsEnterOnlyForEnterNotForAMousePick) {
    _WINDOW combo;
    combo.Set(dialog, 109);
    for (const char* text : {"Low", "Medium", "Hoch €"}) combo.InsertItem(text);
    ASSERT_TRUE(drv::PickListItem(dialog, 109, 2)) << drv::DriverError().c_str();
    EXPECT_EQ(combo.GetProperty(KIT_PROP_SELECTED), 2);
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String("Hoch €"));
    EXPECT_EQ(Notices(109, LN_SELECT).size(), 1u);
    EXPECT_TRUE(Notices(109, LN_ENTER).empty());
    // A pick of the item already chosen is no Enter either.
    ASSERT_TRUE(drv::PickListItem(dialog, 109, 2));
    EXPECT_TRUE(Notices(109, LN_ENTER).empty());
    // Enter in the opened list, and on the closed one.
    ASSERT_TRUE(drv::SelectListItem(dialog, 109, 1));
    EXPECT_EQ(Notices(109, LN_ENTER).size(), 1u);
    ASSERT_TRUE(drv::PressKey(dialog, 109, drv::Key::Enter));
    EXPECT_EQ(Notices(109, LN_ENTER).size(), 2u);
    ASSERT_TRUE(drv::PickListItem(dialog, 109, 0));
    EXPECT_EQ(Notices(109, LN_ENTER).size(), 2u);
    EXPECT_TRUE(Commands().empty());
}

// Qt widgets belong to the GUI thread, which sits in Wait meanwhile. The test passes only if the
// worker's input gets through to them during that wait.
TEST_F(DriverDialog, AWorkerDrivesWhileTheGuiThreadWaits) {
    bool typed = false, clicked = false;
    Thread worker = GuiCreateThread(
        [&] {
            typed = drv::TypeText(dialog, 102, "w");
            clicked = drv::Click(dialog, 105);
        },
        0, nullptr);
    // The lambda holds references to typed and clicked, so they may be read, or go out of scope,
    // only after the worker has ended.
    worker.Wait();
    EXPECT_TRUE(typed && clicked);
    _WINDOW entry, check;
    entry.Set(dialog, 102);
    check.Set(dialog, 105);
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("w"));
    EXPECT_EQ(check.GetProperty(KIT_PROP_CHECKED), 1);
}

TEST_F(DriverDialog, PicturesAreWrittenAsPng) {
    const char* path = "driver_dialog.png";
    ASSERT_TRUE(drv::GrabPng(dialog, path));
    QImage image(QString::fromLatin1(path));
    EXPECT_EQ(image.size(), kit::test::WidgetOf(dialog)->size());  // the window, not its frame
    // QImage has already read the whole file into memory, so it can go.
    std::remove(path);
    // Set without Load leaves no widget to take a picture of.
    _WINDOW unloaded;
    unloaded.Set(0, kSecondDialog, "Dialog", DialogProc);
    EXPECT_FALSE(drv::GrabPng(unloaded, path));
    EXPECT_FALSE(drv::GrabPng(dialog, "/nonexistent-folder/x.png"));
}

TEST_F(DriverDialog, F1ShowsHelpThatTheHookRecords) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // help instance is created.
    std::ofstream("DRIVER.HLP") << "<!-- panel 5011 -->\n<h1>Test Dialog</h1>\n";
    HELPINIT init;
    // In Presentation Manager, 0xFFFF in the high half says that the low half is a resource id,
    // here 4000, and not part of a pointer.
    init.phtHelpTable = 0xFFFF0000u | 4000;
    init.pszHelpLibraryName = "DRIVER.HLP";
    GuiAppInfo().helpInstance = WinCreateHelpInstance(nullptr, &init);
    ASSERT_NE(GuiAppInfo().helpInstance, nullptr);
    {
        kit::TestHook hook;
        ASSERT_TRUE(drv::PressKey(dialog, 102, drv::Key::F1));
        GuiShowHelpIndex();
        // Entries appear in the order shown: panel 5011 from F1 on the entry field, then the
        // index.
        EXPECT_EQ(hook.HelpShown(), (std::vector<String>{"5011", "index"}));
        hook.Clear();
        EXPECT_TRUE(hook.HelpShown().empty());
    }
    WinDestroyHelpInstance(GuiAppInfo().helpInstance);
    // The application info outlives this test, so a handle left here would point later tests at a
    // destroyed instance.
    GuiAppInfo().helpInstance = nullptr;
    std::remove("DRIVER.HLP");
}

TEST_F(DriverDialog, ARealMessageBoxIsAnsweredByItsButton) {
    String seen;
    bool clicked = false;
    // GuiShowMsg returns only once the box is answered. The timer is queued first and fires inside
    // the box's event loop, while the captured locals are still alive.
    QTimer::singleShot(0, [&] {
        seen = drv::ShownMessageBoxText();
        // A label the box lacks is refused and leaves the box open, so the next click can still
        // answer it.
        EXPECT_FALSE(drv::ClickMessageBoxButton("Maybe"));
        clicked = drv::ClickMessageBoxButton("No");
    });
    int answer = GuiShowMsg(5, MB_YESNO | MB_QUERY, &dialog, "Driver", "Keep the changes?");
    EXPECT_EQ(seen, String("Keep the changes?"));
    EXPECT_TRUE(clicked);
    EXPECT_EQ(answer, MBID_NO);
    EXPECT_TRUE(drv::ShownMessageBoxText().IsNull());
    EXPECT_FALSE(drv::ClickMessageBoxButton("OK"));
}

// A thread's end or a timer may unload the owner while its box waits.
TEST_F(DriverDialog, AnOwnerUnloadedUnderItsBoxEndsTheBox) {
    bool shown = false;
    QTimer::singleShot(0, [&] {
        shown = !drv::ShownMessageBoxText().IsNull();
        // The box loses its owner while GuiShowMsg is still running, and the call returns
        // MBID_ERROR, not a button. TearDown unloads the dialog again, so Unload has to accept a
        // window that is already unloaded.
        dialog.Unload();
    });
    int answer = GuiShowMsg(5, MB_YESNO | MB_QUERY, &dialog, "Driver", "Keep the changes?");
    EXPECT_TRUE(shown);
    EXPECT_EQ(answer, MBID_ERROR);
    EXPECT_TRUE(drv::ShownMessageBoxText().IsNull());
}

class DriverFrame : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        frame.Set(0, kFrame, "Frame", FrameWindowProc);
        ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
        frame.Activate();
        drv::PumpEvents();
        ClearLog();
    }
    void TearDown() override {
        drv::CloseMenus();
        frame.Unload();
    }
    // Repeats are kept, so tests check the first and last id or compare each one, not an exact
    // list.
    std::vector<int> Selects() {
        std::vector<int> ids;
        for (const Message& m : Heard(WM_MENUSELECT)) ids.push_back(SHORT1FROMMP(m.mp1));
        return ids;
    }
    _WINDOW frame;
};

TEST_F(DriverFrame, KeyboardHighlightSendsMenuSelectOnTheWay) {
    ASSERT_TRUE(drv::HighlightMenuItem(frame, 2011)) << drv::DriverError().c_str();
    // The bar item, then the cursor down onto the item.
    std::vector<int> selects = Selects();
    ASSERT_FALSE(selects.empty());
    EXPECT_EQ(selects.front(), 2010);
    EXPECT_EQ(selects.back(), 2011);
    for (const Message& m : Heard(WM_MENUSELECT)) EXPECT_EQ(m.window, frame.Handle());
    EXPECT_TRUE(Commands().empty());  // highlighting chooses nothing

    ClearLog();
    ASSERT_TRUE(drv::HighlightMenuItem(frame, 2001));
    EXPECT_EQ(Selects().back(), 2001);
    ClearLog();
    // A bar item is reached without entering its menu, so no id other than 2000 may appear.
    ASSERT_TRUE(drv::HighlightMenuItem(frame, 2000));  // a bar item
    selects = Selects();
    ASSERT_FALSE(selects.empty());
    for (int id : selects) EXPECT_EQ(id, 2000);
}

// Uses the gallery's frame in place of the fixture's, so it registers, loads and unloads the
// window itself.
TEST(DriverMenus, SubmenusOpenOnTheWayDown) {
    Register();
    gallery::Register();
    _WINDOW frame;
    frame.Set(0, gallery::kFrame, "Frame", FrameWindowProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    frame.Activate();
    ClearLog();
    ASSERT_TRUE(drv::HighlightMenuItem(frame, gallery::kSortByDate)) << drv::DriverError().c_str();
    std::vector<int> selects;
    // Drops an id equal to the one before it, so a repeated message does not matter: View, View,
    // Sort becomes View, Sort.
    for (const Message& m : Heard(WM_MENUSELECT))
        if (selects.empty() || selects.back() != SHORT1FROMMP(m.mp1)) selects.push_back(SHORT1FROMMP(m.mp1));
    EXPECT_EQ(selects, (std::vector<int>{gallery::kMenuView, gallery::kMenuSort, gallery::kSortByName,
                                         gallery::kSortByDate}));
    // The log was not cleared, so a single command afterwards also shows that the highlighting
    // above sent none.
    ASSERT_TRUE(drv::ChooseMenuItem(frame, gallery::kSortByName));
    EXPECT_EQ(Commands(), std::vector<int>{gallery::kSortByName});
    EXPECT_TRUE(drv::ChooseMenuItem(frame, gallery::kMenuControls));  // a menu closed before opens anew
    EXPECT_EQ(Commands(), (std::vector<int>{gallery::kSortByName, gallery::kMenuControls}));
    frame.Unload();
}

TEST_F(DriverFrame, ChoosingAnItemSendsItsCommandFromTheMenu) {
    ASSERT_TRUE(drv::ChooseMenuItem(frame, 2001)) << drv::DriverError().c_str();
    std::vector<Message> commands = Heard(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 2001);
    // The low half of mp2 tells where a command came from. The accelerator test expects a
    // different source for the same ids.
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp2), CMDSRC_MENU);
    ASSERT_TRUE(drv::ChooseMenuItem(frame, 2011));
    EXPECT_EQ(Commands(), (std::vector<int>{2001, 2011}));

    struct Case {
        int id;
        const char* reason;
    } refused[] = {{2002, "disabled"}, {2000, "opens a menu"}, {4242, "no menu item"}};
    for (const Case& c : refused) {
        EXPECT_FALSE(drv::ChooseMenuItem(frame, c.id)) << c.id;
        EXPECT_TRUE(drv::DriverError().Contains(c.reason)) << drv::DriverError().c_str();
    }
    // Still the two commands from before, so the three refusals sent nothing.
    EXPECT_EQ(Commands().size(), 2u);
}

TEST_F(DriverFrame, CtrlLetterAndFunctionKeysAreAccelerators) {
    ASSERT_TRUE(drv::PressChar(frame, 0, 'o', drv::kCtrl));
    ASSERT_TRUE(drv::PressKey(frame, 0, drv::Key::F2));
    // PressChar succeeds because the key was delivered. That no command follows shows only in the
    // list below, which holds just the other two.
    ASSERT_TRUE(drv::PressChar(frame, 0, 's', drv::kCtrl));  // its menu item is disabled
    EXPECT_EQ(Commands(), (std::vector<int>{2001, 2011}));
    for (const Message& m : Heard(WM_COMMAND)) EXPECT_EQ(SHORT1FROMMP(m.mp2), CMDSRC_ACCELERATOR);
}

TEST_F(DriverFrame, AModalDialogKeepsInputFromItsOwner) {
    _WINDOW dialog;
    dialog.Set(0, kSecondDialog, "Dialog", DialogProc);
    // Each flag starts at the opposite of what is expected, so the test fails if the timer never
    // fires.
    bool frameTookClick = true, frameTookMenu = true, dialogTookKey = false;
    String reason;
    QTimer::singleShot(0, [&] {
        frameTookClick = drv::SelectListItem(frame, 3264, 0);
        // Copied at once, since the next driver call sets its own error.
        reason = drv::DriverError();
        frameTookMenu = drv::ChooseMenuItem(frame, 2001);
        // Must come last: Enter ends the dialog, and Invoke below returns only then.
        dialogTookKey = drv::PressKey(dialog, 301, drv::Key::Enter);
    });
    EXPECT_EQ(dialog.Invoke(frame), 1);
    EXPECT_FALSE(frameTookClick);
    EXPECT_TRUE(reason.Contains("modal")) << reason.c_str();
    EXPECT_FALSE(frameTookMenu);
    EXPECT_TRUE(dialogTookKey);
    EXPECT_TRUE(Commands() == std::vector<int>{1});  // the dialog's OK only
}

}  // namespace

// The gallery's dialog of every standard control driven as a person would,
// a worker filling a list and asking while the GUI thread waits for it, and
// a modal dialog over a modeless one ended from the modeless one's handler.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QScrollBar>
#include <QTimer>

#include <cstdio>

#include "gallery/gallery_resources.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "test_resources.h"
#include "window_internal.h"

namespace drv = kit::test;
using testres::ClearLog;
using testres::Heard;
using testres::Message;

namespace {

// Each test calls this, but a function-local static is initialised once per process, so the
// gallery's resources are registered the first time only. testres::Register stands outside the
// static and runs on each call.
void RegisterGallery() {
    testres::Register();
    static const bool done = [] {
        gallery::Register();
        return true;
    }();
    (void)done;
}

// Records every message; fills the lists at the start; Apply does not end
// the dialog.
MRESULT ControlsProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    {
        // The inner block drops the lock before the message is handled. Handling can send further
        // messages to this same procedure, and each of them takes the lock again to be logged.
        std::lock_guard lock(testres::LogMutex());
        testres::Log().push_back({window, message, mp1, mp2});
    }
    // The lists are filled here, while the dialog is being loaded, so the tests find their rows as
    // soon as Load returns.
    if (message == KIT_MSG_INIT_WINDOW) {
        if (_WINDOW* dialog = WindowFromHandle(window)) gallery::Fill(*dialog);
        return 0;
    }
    // Returning 0 here keeps the command away from WinDefDlgProc, which is why Apply leaves the
    // dialog open. OK is not caught, so it reaches the default handling and ends the dialog.
    if (message == WM_COMMAND && SHORT1FROMMP(mp1) == gallery::kApply) {
        _WINDOW* dialog = WindowFromHandle(window);
        _WINDOW name, result;
        name.Set(*dialog, gallery::kNameEntry);
        result.Set(*dialog, gallery::kResult);
        result.SetProperty(KIT_PROP_TEXT, "Hello " + name.GetString(KIT_PROP_TEXT));
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// Gives the ids of the controls that sent this code, in the order heard. Only repeats next to each
// other are merged: senders 5, 5, 7, 5 give 5, 7, 5. So typing a whole name counts as one entry
// for the field, however many changes it reports.
std::vector<int> Notified(USHORT code) {
    std::vector<int> ids;
    for (const Message& m : Heard(WM_CONTROL))
        if (SHORT2FROMMP(m.mp1) == code && (ids.empty() || ids.back() != SHORT1FROMMP(m.mp1)))
            ids.push_back(SHORT1FROMMP(m.mp1));
    return ids;
}

// NextSelection takes the row to search after, so -1 starts at the top and each found row is fed
// back in. A negative result ends the walk, and an empty selection gives an empty vector.
std::vector<int> Selection(const _WINDOW& list) {
    std::vector<int> rows;
    for (int i = list.NextSelection(-1); i >= 0; i = list.NextSelection(i)) rows.push_back(i);
    return rows;
}

// Widgets given to deleteLater still exist until their deferred delete event is handled. Sending
// those events first keeps hosts that are already on their way out from being counted.
int HostCount() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int count = 0;
    for (QWidget* widget : QApplication::allWidgets())
        if (qobject_cast<kit::HostWidget*>(widget) != nullptr) ++count;
    return count;
}

// Loads the controls dialog without a modal loop, so that a test can drive it from outside and
// read it between steps.
class GalleryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterGallery();
        dialog.Set(0, gallery::kControlsDialog, "Dialog", ControlsProc);
        // A fatal failure in SetUp makes gtest skip the test body, so no test drives a dialog that
        // did not load.
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        dialog.Activate();
        // Loading and activating produce messages of their own. They are pumped through and then
        // cleared, so a test's log starts with its own actions.
        drv::PumpEvents();
        ClearLog();
    }
    void TearDown() override { dialog.Unload(); }
    // Each call makes a new wrapper bound to the control id, even for an id asked for before, and
    // the fixture keeps it until the test ends.
    _WINDOW& Control(int id) {
        controls.emplace_back(std::make_unique<_WINDOW>());
        controls.back()->Set(dialog, id);
        return *controls.back();
    }
    _WINDOW dialog;
    // Held by pointer so that a reference from Control stays valid when the vector grows. Declared
    // after dialog, so the wrappers are destroyed before it.
    std::vector<std::unique_ptr<_WINDOW>> controls;
};

TEST_F(GalleryDialog, EveryStandardControlDrivenAndReadBack) {
    const struct {
        int id;
        const char* kind;
    } kinds[] = {
        {gallery::kNameLabel, "static"},      {gallery::kNameEntry, "entry"},
        {gallery::kRepeatGroup, "group box"}, {gallery::kWrapCheck, "check box"},
        {gallery::kDaily, "radio button"},    {gallery::kColourList, "list box"},
        {gallery::kLineList, "list box"},     {gallery::kLevelCombo, "drop-down"},
        {gallery::kApply, "push button"},
    };
    for (const auto& k : kinds) {
        drv::ControlInfo info = drv::FindControl(dialog, k.id);
        EXPECT_TRUE(info.visible && info.enabled) << k.id;
        EXPECT_EQ(info.kind, String(k.kind)) << k.id;
    }

    // The mnemonic of the label takes the focus to the entry.
    ASSERT_TRUE(drv::PressChar(dialog, 0, 'n', drv::kAlt));
    EXPECT_EQ(drv::FocusedControl(dialog), gallery::kNameEntry);
    ASSERT_TRUE(drv::TypeText(dialog, gallery::kNameEntry, "Ada Lovelace"));
    ASSERT_TRUE(drv::Click(dialog, gallery::kWrapCheck));
    ASSERT_TRUE(drv::Click(dialog, gallery::kDaily));
    ASSERT_TRUE(drv::Click(dialog, gallery::kMonthly));
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kColourList, 3));
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kColourList, 6));  // single selection moves
    // A plain click selects row 1 alone. Ctrl adds row 4 and makes it the start of the next range,
    // and Ctrl with Shift adds rows 4 to 25 without dropping row 1. That makes 23 rows, which the
    // expectation below builds as 1 followed by 4 to 25.
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kLineList, 1));
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kLineList, 4, drv::kCtrl));
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kLineList, 25, drv::kCtrl | drv::kShift));
    ASSERT_TRUE(drv::SelectListItem(dialog, gallery::kLevelCombo, 1)) << drv::DriverError().c_str();
    ASSERT_TRUE(drv::Click(dialog, gallery::kApply));

    EXPECT_EQ(Control(gallery::kNameEntry).GetString(KIT_PROP_TEXT), String("Ada Lovelace"));
    EXPECT_EQ(Control(gallery::kWrapCheck).GetProperty(KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Control(gallery::kDaily).GetProperty(KIT_PROP_CHECKED), 0);  // one of the group
    EXPECT_EQ(Control(gallery::kWeekly).GetProperty(KIT_PROP_CHECKED), 0);
    EXPECT_EQ(Control(gallery::kMonthly).GetProperty(KIT_PROP_CHECKED), 1);
    EXPECT_EQ(Selection(Control(gallery::kColourList)), std::vector<int>{6});
    EXPECT_EQ(Control(gallery::kColourList).GetString(KIT_PROP_TEXT), String("Violet"));
    std::vector<int> lines = {1};
    for (int i = 4; i <= 25; ++i) lines.push_back(i);
    EXPECT_EQ(Selection(Control(gallery::kLineList)), lines);
    EXPECT_EQ(Control(gallery::kLevelCombo).GetProperty(KIT_PROP_SELECTED), 1);
    EXPECT_EQ(Control(gallery::kLevelCombo).GetString(KIT_PROP_TEXT), String("Medium"));
    EXPECT_EQ(Control(gallery::kResult).GetString(KIT_PROP_TEXT), String("Hello Ada Lovelace"));

    // What the procedure heard, control by control.
    EXPECT_EQ(Notified(EN_CHANGE), std::vector<int>{gallery::kNameEntry});
    // Button clicks and list selections share one code value, so a single Notified call returns
    // both kinds in one sequence. Were the values to differ, the expectation below would have to
    // be split. Apply is absent from it because it reports through WM_COMMAND, not WM_CONTROL.
    static_assert(BN_CLICKED == LN_SELECT);
    EXPECT_EQ(Notified(BN_CLICKED), (std::vector<int>{gallery::kWrapCheck, gallery::kDaily, gallery::kMonthly,
                                                      gallery::kColourList, gallery::kLineList, gallery::kLevelCombo}));
    // Stepping the drop-down by a key selects without choosing; Enter chooses.
    ClearLog();
    // The drop-down stood at item 1, so one step down selects item 2.
    ASSERT_TRUE(drv::PressKey(dialog, gallery::kLevelCombo, drv::Key::Down));
    EXPECT_EQ(Control(gallery::kLevelCombo).GetProperty(KIT_PROP_SELECTED), 2);
    EXPECT_EQ(Notified(LN_SELECT), std::vector<int>{gallery::kLevelCombo});
    EXPECT_TRUE(Notified(LN_ENTER).empty());
    ASSERT_TRUE(drv::PressKey(dialog, gallery::kLevelCombo, drv::Key::Enter));
    EXPECT_EQ(Notified(LN_ENTER), std::vector<int>{gallery::kLevelCombo});
    // Deleting the selected item leaves none selected.
    Control(gallery::kLevelCombo).DeleteItem(2);
    EXPECT_EQ(Control(gallery::kLevelCombo).GetProperty(KIT_PROP_SELECTED), -1);

    // The wide lines scroll sideways.
    auto* lineList = qobject_cast<QListWidget*>(drv::WidgetOf(Control(gallery::kLineList)));
    // A fatal check, because the scroll bar lines below dereference the pointer.
    ASSERT_NE(lineList, nullptr);
    EXPECT_TRUE(lineList->horizontalScrollBar()->isVisible());
    EXPECT_GT(lineList->horizontalScrollBar()->maximum(), 0);
    EXPECT_TRUE(drv::GrabPng(dialog, "gallery_controls.png"));
    // Only the success of the grab is checked, so the picture is removed again.
    std::remove("gallery_controls.png");

    // OK ends the dialog with its id.
    ClearLog();
    ASSERT_TRUE(drv::Click(dialog, 1));
    std::vector<Message> commands = Heard(WM_COMMAND);
    // The log was cleared after Apply, so OK must be the single command in it. The check is fatal
    // because the next line reads element 0.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 1);
    // The dialog has already ended by now, so Process has only to hand back the id it ended with.
    EXPECT_EQ(dialog.Process(), 1);
    EXPECT_FALSE(drv::FindControl(dialog, 1).visible);  // an ended dialog stays hidden
}

TEST_F(GalleryDialog, TabWalksTheControlsInTheirOrder) {
    ASSERT_TRUE(drv::Click(dialog, gallery::kNameEntry));
    ASSERT_EQ(drv::FocusedControl(dialog), gallery::kNameEntry);
    std::vector<int> visited;
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(drv::PressKey(dialog, 0, drv::Key::Tab));
        visited.push_back(drv::FocusedControl(dialog));
    }
    // The radio buttons count as one stop: Tab enters at Daily and the next Tab leaves for the
    // colour list, without visiting Weekly or Monthly.
    EXPECT_EQ(visited, (std::vector<int>{gallery::kLevelCombo, gallery::kWrapCheck, gallery::kDaily,
                                         gallery::kColourList}));
    ASSERT_TRUE(drv::PressKey(dialog, 0, drv::Key::BackTab));
    EXPECT_EQ(drv::FocusedControl(dialog), gallery::kDaily);
}

// A worker fills a list with 10,000 items and then asks; the GUI thread
// waits for the worker all the while.
class WorkerAsks : public GalleryDialog {
protected:
    // Runs on the GUI thread and returns the button that answered the worker's question. How the
    // box gets answered must be arranged before the call, since Run does not return until the
    // worker is done.
    int Run() {
        // The wrapper is made before the thread starts, because Control changes the fixture's
        // vector. The worker uses only this reference.
        _WINDOW& list = Control(gallery::kColourList);
        list.ClearItems();
        int answer = 0;
        Thread worker = GuiCreateThread(
            [&] {
                for (int i = 0; i < 10000; ++i) list.InsertItem("Record " + GuiStr(i));
                // The count is read back by the worker itself, so the number in the question shows
                // that its insertions had arrived before it asked.
                answer = GuiShowMsg(20, MB_YESNO | MB_QUERY | MB_MOVEABLE, &dialog, "Gallery",
                                    "Keep all " + GuiStr(list.GetProperty(KIT_PROP_ITEM_COUNT)) + " records?");
            },
            0, nullptr);
        // The worker writes to locals of this function through references, so Run must not return
        // before the worker ends. The wait also has to keep handling GUI events: the timer in
        // APersonAnswersTheRealBox can click the button only if it fires during this call.
        worker.Wait();
        EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), 10000);
        EXPECT_EQ(list.GetItemText(9999), String("Record 9999"));
        return answer;
    }
};

TEST_F(WorkerAsks, TheTestHookAnswers) {
    kit::TestHook hook;
    // The answer is queued before Run, because the box comes up while Run is still waiting. The
    // hook also records the box, which lets its text be checked afterwards.
    hook.AnswerNextBox(MBID_NO);
    EXPECT_EQ(Run(), MBID_NO);
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].text, String("Keep all 10000 records?"));
}

TEST_F(WorkerAsks, APersonAnswersTheRealBox) {
    String asked;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        String text = drv::ShownMessageBoxText();
        // A timer of interval 0 fires on each pass of the event loop, so this returns at once
        // until a box is up.
        if (text.IsNull()) return;
        asked = text;
        // Stopped before the click, so that events handled during the click cannot bring the timer
        // back in here.
        poll.stop();
        EXPECT_TRUE(drv::ClickMessageBoxButton("No"));
    });
    poll.start(0);
    EXPECT_EQ(Run(), MBID_NO);
    EXPECT_EQ(asked, String("Keep all 10000 records?"));
    EXPECT_FALSE(poll.isActive());
}

// A modeless dialog with a modal one over it; a command posted to the
// modeless one ends both from its procedure, in either order.
struct Nested {
    _WINDOW outer;
    _WINDOW inner;
    bool innerFirst = true;
    bool outerBlocked = false;
    bool innerReachable = false;
};
// OuterProc is a plain function and gets no pointer to the test's data, so it finds the dialogs
// here. It must be set before a command can reach OuterProc, and is cleared at the end of each
// round.
Nested* nested = nullptr;

// Ends both dialogs from the handler of the outer one while the inner one's loop is the one
// running. innerFirst picks the order of the two calls; the results must be the same either way.
MRESULT OuterProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (message == WM_COMMAND && SHORT1FROMMP(mp1) == gallery::kApply) {
        if (nested->innerFirst) nested->inner.Dismiss(3);
        nested->outer.Dismiss(7);
        if (!nested->innerFirst) nested->inner.Dismiss(3);
        return 0;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

TEST(NestedLoops, AModalOverAModelessDialogEndsFromTheOuterHandler) {
    RegisterGallery();
    const int hostsBefore = HostCount();
    for (bool innerFirst : {true, false}) {
        Nested n;
        nested = &n;
        n.innerFirst = innerFirst;
        n.outer.Set(0, gallery::kControlsDialog, "Dialog", OuterProc);
        n.inner.Set(0, testres::kSecondDialog, "Dialog", testres::DialogProc);
        // Stays -1 if the inner dialog never returns a code, which the check for 3 would show.
        int innerCode = -1;
        // The timer is started before outer.Invoke but can fire only once that call runs its loop.
        // The second timer does the same for inner.Invoke. The inner call thus sits on the stack
        // of the outer one, and the outer can return 7 only after the inner has returned 3.
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                // The click is expected to fail, since a modal dialog keeps user input from the
                // dialog below it. The posted command is not user input and still gets through.
                n.outerBlocked = !drv::Click(n.outer, gallery::kApply);
                n.innerReachable = drv::TypeText(n.inner, 301, "x");
                n.outer.PostMsg(WM_COMMAND, MPFROM2SHORT(gallery::kApply, 0), MPFROM2SHORT(CMDSRC_OTHER, 0));
            });
            innerCode = n.inner.Invoke(n.outer);
        });
        EXPECT_EQ(n.outer.Invoke(GuiNullWindow()), 7) << innerFirst;
        EXPECT_EQ(innerCode, 3) << innerFirst;
        EXPECT_TRUE(n.outerBlocked);
        EXPECT_TRUE(n.innerReachable);
        EXPECT_FALSE(n.inner.IsLoaded());
        EXPECT_FALSE(n.outer.IsLoaded());
        // No host widget may outlive its round, whichever dialog was dismissed first.
        EXPECT_EQ(HostCount(), hostsBefore) << innerFirst;
        nested = nullptr;
    }
}

}  // namespace

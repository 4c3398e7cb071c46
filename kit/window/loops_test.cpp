// Loops, dismissing, calls from worker threads, thread-ended notices and
// message boxes from workers.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <atomic>

#include "kit/test_hook.h"
#include "test_resources.h"

using namespace testres;

namespace {

// The two loops nest on one call stack: the first timer fires inside frame.Process() and blocks in
// dialog.Invoke(), so Process() cannot return before Invoke() does. Dismissing the frame with 7
// must therefore only be remembered until the dialog ends with 3; the results are then 3 from the
// inner loop and 7 from the outer.
TEST(Loops, DismissingAnOuterWindowFromAnInnerLoopEndsBothInTurn) {
    Register();
    _WINDOW frame, dialog;
    frame.Set(0, kFrame, "Frame", FrameWindowProc);
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    int innerCode = -1;
    bool innerRunning = false;
    bool innerStillLoadedAfterOuterDismiss = false;
    Qt::WindowModality modality = Qt::ApplicationModal;
    QTimer::singleShot(0, [&] {
        // Queued before Invoke() blocks, so it is the dialog's own loop that runs it, at a time
        // when the dialog is loaded.
        QTimer::singleShot(0, [&] {
            innerRunning = dialog.IsLoaded();
            modality = kit::test::WidgetOf(dialog)->windowModality();
            frame.Dismiss(7);  // the outer window first: the inner loop keeps going
            // One more turn of the event loop gives the frame's dismissal time to take effect. If
            // it ended the inner loop as well, the dialog would no longer be loaded here.
            QTimer::singleShot(0, [&] {
                innerStillLoadedAfterOuterDismiss = dialog.IsLoaded();
                dialog.Dismiss(3);
            });
        });
        innerCode = dialog.Invoke(GuiNullWindow());
    });
    EXPECT_EQ(frame.Process(), 7);
    EXPECT_TRUE(innerRunning);
    EXPECT_TRUE(innerStillLoadedAfterOuterDismiss);
    EXPECT_EQ(innerCode, 3);
    EXPECT_EQ(modality, Qt::NonModal);  // the null owner leaves the frame usable
    EXPECT_FALSE(dialog.IsLoaded());     // Invoke unloads what it loaded
    frame.Unload();
}

TEST(Loops, InvokeOverAnOwnerIsModalAndGivesTheDismissCode) {
    Register();
    _WINDOW frame, dialog;
    frame.Set(0, kFrame, "Frame", FrameWindowProc);
    dialog.Set(0, kSecondDialog, "Dialog", DialogProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    Qt::WindowModality modality = Qt::NonModal;
    QTimer::singleShot(0, [&] {
        // Read while the dialog is up, because Invoke() unloads it before returning.
        modality = kit::test::WidgetOf(dialog)->windowModality();
        // The OK button: default processing dismisses with its id.
        _WINDOW ok;
        ok.Set(dialog, 1);
        static_cast<QPushButton*>(kit::test::WidgetOf(ok))->click();
    });
    EXPECT_EQ(dialog.Invoke(frame), 1);
    EXPECT_EQ(modality, Qt::WindowModal);
    frame.Unload();
}

TEST(Loops, ADialogGoesWithTheOwnerItWasLoadedOver) {
    Register();
    _WINDOW frame, dialog;
    frame.Set(0, kFrame, "Frame", FrameWindowProc);
    dialog.Set(0, kSecondDialog, "Dialog", DialogProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    ASSERT_NE(dialog.Load(frame), 0);
    frame.Unload();
    // Carries out pending deleteLater() deletions now, since no event loop runs between the unload
    // and the checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.IsLoaded());
    EXPECT_EQ(dialog.Handle(), 0u);
    // Unloading a dialog that already went with its owner must be harmless, and the same object
    // must be usable again for the Invoke() below.
    dialog.Unload();

    // Its loop ends with it.
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    QTimer::singleShot(0, [&] { frame.Unload(); });
    // No Dismiss() supplies a code here: the loop ends because its window is gone, and the result
    // is 0.
    EXPECT_EQ(dialog.Invoke(frame), 0);
    EXPECT_FALSE(dialog.IsLoaded());
}

TEST(Loops, CloseOfADialogIsCancelAndExitAppEndsEveryLoop) {
    Register();
    _WINDOW dialog;
    dialog.Set(0, kSecondDialog, "Dialog", DialogProc);
    // Closes the widget itself, not through Dismiss(), so the code 2 has to come from the handling
    // of the close.
    QTimer::singleShot(0, [&] { kit::test::WidgetOf(dialog)->close(); });
    EXPECT_EQ(dialog.Invoke(GuiDesktopWindow()), 2);

    _WINDOW frame;
    frame.Set(0, kFrame, "Frame", FrameWindowProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    // Ends Process() although nobody dismisses the frame, which is why the frame is still unloaded
    // by hand afterwards.
    QTimer::singleShot(0, [&] { GuiExitApp(0); });
    EXPECT_EQ(frame.Process(), 0);
    frame.Unload();
}

TEST(Threads, WorkerCallsRunWhileTheGuiThreadWaits) {
    Register();
    _WINDOW dialog, list, entry;
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    list.Set(dialog, 103);
    entry.Set(dialog, 102);
    String lastRead;
    Thread worker = GuiCreateThread(
        [&] {
            // Each round makes two calls that the GUI thread must carry out, 1000 in all. The last
            // round has i = 499, leaving "item 499" at index 499 and 499 % 10 = "9" in the entry.
            for (int i = 0; i < 500; ++i) {
                list.InsertItem("item " + GuiStr(i));
                entry.SetProperty(KIT_PROP_TEXT, GuiStr(i % 10));
            }
            lastRead = list.GetItemText(499);
        },
        0, nullptr);
    worker.Wait();  // on the GUI thread: must keep serving the worker
    EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), 500);
    EXPECT_EQ(lastRead, String("item 499"));
    EXPECT_EQ(entry.GetString(KIT_PROP_TEXT), String("9"));
    dialog.Unload();
}

TEST(Threads, TheOwnerHearsOfTheEnd) {
    Register();
    static _WINDOW dialog;
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    // Drops what was logged during loading, so that front() below is a message from after this
    // point.
    ClearLog();
    Thread thread = GuiCreateThread([] {}, 0, &dialog);
    // The notice arrives through the GUI thread's events, so they are run until it is logged. The
    // ASSERT also keeps front() from being called on an empty list.
    ASSERT_TRUE(kit::test::ProcessEventsUntil([] { return !Heard(KIT_MSG_THREAD_ENDED).empty(); }));
    Message ended = Heard(KIT_MSG_THREAD_ENDED).front();
    EXPECT_EQ(ended.window, dialog.Handle());
    EXPECT_EQ(ended.mp1, reinterpret_cast<MPARAM>(thread.Record()));
    EXPECT_EQ(ended.mp2, thread.ExitCode());
    // The null owner hears nothing.
    ClearLog();
    Thread quiet = GuiCreateThread([] {}, 0, &GuiNullWindow());
    quiet.Wait();
    // Gives a stray notice the chance to arrive; without this the empty log would prove little.
    kit::test::ProcessEvents();
    EXPECT_TRUE(Heard(KIT_MSG_THREAD_ENDED).empty());
    dialog.Unload();
}

TEST(MessageBoxes, AWorkerWaitsForTheAnswerOfARealBox) {
    Register();
    int answer = 0;
    // The box appears on the GUI thread while it waits for the worker.
    QTimer::singleShot(0, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
                // EXPECT, not ASSERT: a failed ASSERT would leave the lambda before the click, and
                // the box would stay open with the worker still waiting for its answer.
                EXPECT_EQ(box->text(), QStringLiteral("Delete X?"));
                EXPECT_EQ(box->icon(), QMessageBox::Question);
                // Yes/No with No as the default (MB_DEFBUTTON2).
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
                box->button(QMessageBox::No)->click();
            }
    });
    Thread worker = GuiCreateThread(
        [&] { answer = GuiShowMsg(13, MB_MOVEABLE | MB_QUERY | MB_YESNO | MB_DEFBUTTON2, nullptr, "Delete", "Delete X?"); },
        0, nullptr);
    // The worker writes answer through a reference, so it may be read only after this wait.
    worker.Wait();
    EXPECT_EQ(answer, MBID_NO);
}

// A file name is outside text: markup in it is shown as it stands.
TEST(MessageBoxes, TextIsShownAsItStandsNotAsMarkup) {
    Register();
    const QString text = QStringLiteral("Delete <b>x</b> & <img src=/y>.CFG?");
    QString shown;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
                EXPECT_EQ(box->textFormat(), Qt::PlainText);
                // The box has other labels too, such as its icon, so the text is searched for
                // among them all. If no label holds it unchanged, shown stays empty and the last
                // check fails.
                for (QLabel* label : box->findChildren<QLabel*>())
                    if (label->text() == text) shown = label->text();
                box->button(QMessageBox::No)->click();
            }
    });
    Thread worker = GuiCreateThread(
        [&] { GuiShowMsg(13, MB_MOVEABLE | MB_QUERY | MB_YESNO, nullptr, "Delete", text.toUtf8().constData()); }, 0,
        nullptr);
    worker.Wait();
    EXPECT_EQ(shown, text);
}

TEST(MessageBoxes, TheTestHookAnswersBoxesDialogsAndTakesClipboardAndBeeps) {
    Register();
    kit::TestHook hook;
    // Both answers are set before the worker starts, as it asks for them straight away. Each
    // serves one request, so the second file dialog at the end finds none left.
    hook.AnswerNextBox(MBID_YES);
    hook.AnswerNextFileDialog("/tmp/chosen.cfg");
    int answer = 0;
    String file;
    Thread worker = GuiCreateThread(
        [&] {
            answer = GuiShowMsg(1, 0x4015, &GuiNullWindow(), "Quorvant", "Save changes to A.CFG?");
            file = FileDialog(GuiNullWindow(), "Open Report Format", "*.CFG", FDS_OPEN_DIALOG);
            CopyTextToClipboard("line 1\r\nline 2");
            GuiBeep(2);
        },
        0, nullptr);
    worker.Wait();
    EXPECT_EQ(answer, MBID_YES);
    EXPECT_EQ(file, String("/tmp/chosen.cfg"));
    // ASSERT, because the next line indexes the first entry; the same holds for the lists below.
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].text, String("Save changes to A.CFG?"));
    ASSERT_EQ(hook.FileDialogs().size(), 1u);
    EXPECT_EQ(hook.FileDialogs()[0], String("Open Report Format"));
    ASSERT_EQ(hook.Clipboard().size(), 1u);
    EXPECT_EQ(hook.Clipboard()[0], String("line 1\r\nline 2"));
    ASSERT_EQ(hook.Beeps().size(), 1u);
    EXPECT_EQ(hook.Beeps()[0].kind, 2);
    // Without a scripted answer a file dialog is cancelled.
    EXPECT_TRUE(FileDialog(GuiNullWindow(), "Save", "*.CFG", FDS_SAVEAS_DIALOG).IsNull());
}

TEST(MessageBoxes, AnOwnerUnloadedUnderItsFileDialogEndsTheDialog) {
    Register();
    _WINDOW dialog;
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        // Proves that the dialog was really open. A null result alone could also mean that it
        // never appeared.
        shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()) != nullptr;
        dialog.Unload();
    });
    EXPECT_TRUE(FileDialog(dialog, "Open Report Format", "*.CFG", FDS_OPEN_DIALOG).IsNull());
    EXPECT_TRUE(shown);
    // A modal dialog left behind would go on blocking input to the other windows.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MessageBoxes, TheRuntimeErrorBoxShowsItsCause) {
    Register();
    // Takes the box in place of the screen, so GuiRuntimeError() returns without anyone clicking.
    kit::TestHook hook;
    GuiRuntimeError("Divide by zero");
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].title, String("Runtime Error"));
    // Find() gives -1 when the text is absent; the cause may stand among other words.
    EXPECT_NE(hook.Boxes()[0].text.Find("Divide by zero"), -1);
}

}  // namespace

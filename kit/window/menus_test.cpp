// Menus, highlight notices, accelerators, menu items by id, and help.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTextBrowser>
#include <QtTest/QTest>

#include <cstdio>
#include <fstream>
#include <string>

#include "test_resources.h"

using namespace testres;

namespace {

// Each test starts with a loaded, shown and active frame and an empty message log. The helpers
// read the real Qt menu bar and the messages heard by the window procedure, so the tests cover the
// path from the resource table to the message.
class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        frame.Set(0, kFrame, "Frame", FrameWindowProc);
        ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
        QWidget* host = kit::test::WidgetOf(frame);
        // Shortcuts of window context need an active window, so the frame is shown and activated
        // before a test presses keys.
        host->show();
        host->activateWindow();
        QApplication::setActiveWindow(host);
        kit::test::ProcessEvents();
        // Cleared after the pending events have run, so messages from loading and showing the
        // frame do not count in a test.
        ClearLog();
    }
    void TearDown() override { frame.Unload(); }

    QMenuBar* Bar() { return kit::test::WidgetOf(frame)->findChild<QMenuBar*>(); }
    // Finds an action anywhere below the bar by the id that AttachMenu stored on it. An unknown id
    // gives null, which the tests use without checking, so pass ids of the table.
    QAction* Item(int id) {
        for (QAction* action : Bar()->findChildren<QAction*>())
            if (action->property("kitId").toInt() == id) return action;
        return nullptr;
    }
    // The command ids in order of arrival, taken from the low half of mp1, where PostCommand puts
    // them.
    std::vector<int> Commands() {
        std::vector<int> ids;
        for (const Message& m : Heard(WM_COMMAND)) ids.push_back(SHORT1FROMMP(m.mp1));
        return ids;
    }

    _WINDOW frame;
};

TEST_F(FrameTest, MenuFromTheTableWithMnemonicsAndKeyTexts) {
    ASSERT_NE(Bar(), nullptr);
    ASSERT_EQ(Bar()->actions().size(), 2);
    EXPECT_EQ(Bar()->actions()[0]->text(), QStringLiteral("&File"));
    QMenu* file = Bar()->actions()[0]->menu();
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(file->actions().size(), 3);
    // The tab character separates the item's text from the key shown beside it. It is display
    // text, while the key itself works through the accelerator table.
    EXPECT_EQ(file->actions()[0]->text(), QStringLiteral("&Open\tCtrl+O"));
    EXPECT_TRUE(file->actions()[1]->isSeparator());
    EXPECT_FALSE(file->actions()[2]->isEnabled());  // MIA_DISABLED
    // The client lies under the menu bar.
    _WINDOW::Rect client = frame.GetClientRect();
    EXPECT_EQ(client.height, kit::test::WidgetOf(frame)->height() - Bar()->height());
}

// A menu item is reached like a control, by setting a window object to the frame and the item's
// id. Item 2002 starts out disabled by its resource attribute.
TEST_F(FrameTest, ItemsEnabledAndDisabledById) {
    _WINDOW save, open;
    save.Set(frame, 2002);
    open.Set(frame, 2001);
    EXPECT_EQ(save.GetProperty(KIT_PROP_ENABLED), 0);
    save.SetProperty(KIT_PROP_ENABLED, 1);
    EXPECT_EQ(save.GetProperty(KIT_PROP_ENABLED), 1);
    EXPECT_TRUE(Item(2002)->isEnabled());
    open.SetProperty(KIT_PROP_ENABLED, 0);
    EXPECT_FALSE(Item(2001)->isEnabled());
    // The text reads back with the tilde of the resource, although the Qt action holds it with an
    // ampersand.
    EXPECT_EQ(open.GetString(KIT_PROP_TEXT), String("~Open\tCtrl+O"));
}

TEST_F(FrameTest, HighlightByMouseOrKeyboardSendsMenuSelect) {
    QMenu* file = Bar()->actions()[0]->menu();
    Item(2011)->hover();  // the pointer moves onto the item
    file->popup(QPoint(0, 0));
    kit::test::ProcessEvents();
    // Nothing is highlighted when the menu opens, so the first press of Down lands on its first
    // item, 2001.
    QTest::keyClick(file, Qt::Key_Down);  // the cursor keys move the highlight
    file->hide();
    std::vector<Message> selects = Heard(WM_MENUSELECT);
    // A lower bound, since showing the menu may highlight more than once. The checks below look at
    // the first and last notices alone.
    ASSERT_GE(selects.size(), 2u);
    EXPECT_EQ(SHORT1FROMMP(selects[0].mp1), 2011);
    EXPECT_EQ(SHORT1FROMMP(selects.back().mp1), 2001);
    EXPECT_EQ(selects[0].window, frame.Handle());
    // Choosing an item sends its command.
    Item(2001)->trigger();
    // Commands are posted, so the log has none until the event loop has run.
    kit::test::ProcessEvents();
    EXPECT_EQ(Commands(), std::vector<int>{2001});
}

// Ctrl+O gives 2001, while Ctrl+/ and F2 both give 2011, so two keys can share one command. Ctrl+S
// belongs to the disabled item 2002 and adds nothing to the list.
TEST_F(FrameTest, AcceleratorsSendTheirCommands) {
    QWidget* host = kit::test::WidgetOf(frame);
    QTest::keyClick(host, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(host, Qt::Key_Slash, Qt::ControlModifier);
    QTest::keyClick(host, Qt::Key_F2);
    QTest::keyClick(host, Qt::Key_S, Qt::ControlModifier);  // its menu item is disabled
    kit::test::ProcessEvents();
    EXPECT_EQ(Commands(), (std::vector<int>{2001, 2011, 2011}));
}

// Another shortcut of the window on the same key makes Qt call it ambiguous;
// the accelerator still sends its command, and still not for a disabled item.
TEST_F(FrameTest, AmbiguousAcceleratorsKeepTheDisabledCheck) {
    QWidget* host = kit::test::WidgetOf(frame);
    // These two shortcuts repeat the accelerators' keys in the same window, so each key press
    // below takes the activatedAmbiguously path.
    QShortcut save(QKeySequence(Qt::CTRL | Qt::Key_S), host);
    QShortcut open(QKeySequence(Qt::CTRL | Qt::Key_O), host);
    QTest::keyClick(host, Qt::Key_S, Qt::ControlModifier);  // its menu item is disabled
    QTest::keyClick(host, Qt::Key_O, Qt::ControlModifier);
    kit::test::ProcessEvents();
    EXPECT_EQ(Commands(), std::vector<int>{2001});
}

TEST_F(FrameTest, ChildrenKeepTheirBottomDistanceWhenTheFrameGrows) {
    _WINDOW status, field;
    status.Set(frame, 3011);
    field.Set(frame, 3013);  // a field inside the status bar
    // Y is the distance from the frame's bottom edge, so a status bar at 0 must still read 0 after
    // the frame has grown by 50.
    EXPECT_EQ(status.GetProperty(KIT_PROP_Y), 0);
    field.SetProperty(KIT_PROP_TEXT, "Reading log");
    EXPECT_EQ(field.GetString(KIT_PROP_TEXT), String("Reading log"));
    frame.SetProperty(KIT_PROP_HEIGHT, frame.GetProperty(KIT_PROP_HEIGHT) + 50);
    kit::test::ProcessEvents();
    EXPECT_EQ(status.GetProperty(KIT_PROP_Y), 0);
    std::vector<Message> moves = Heard(WM_WINDOWPOSCHANGED);
    ASSERT_FALSE(moves.empty());
    bool sized = false;
    // Some position messages may report a move without a new size. One with SWP_SIZE is enough.
    for (const Message& m : moves) sized = sized || (m.mp1 & SWP_SIZE) != 0;
    EXPECT_TRUE(sized);
}

// Each test gets a small help file in the working folder with panels 5011 and 5001, and the global
// help instance is destroyed afterwards so that none leaks into the next test.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        // A name of this process's own: ctest runs the help tests side by
        // side in one folder.
        const std::string id = std::to_string(::getpid());
        // The file is written under the upper-case name, and a test asks for the lower-case one.
        // On a file system that tells case apart, this proves the lookup ignores it.
        upper_ = "TEST" + id + ".HLP";
        lower_ = "test" + id + ".hlp";
        std::ofstream file(upper_);
        file << "<!-- panel 5011 -->\n<h1>Product Information</h1><p>About.</p>\n"
                "<!-- panel 5001 -->\n<h1>Main Window</h1>\n";
    }
    void TearDown() override {
        if (GuiAppInfo().helpInstance != nullptr) WinDestroyHelpInstance(GuiAppInfo().helpInstance);
        GuiAppInfo().helpInstance = nullptr;
        std::remove(upper_.c_str());
    }
    std::string upper_, lower_;
    void* Create(const char* file) {
        HELPINIT init;
        init.phtHelpTable = 0xFFFF0000u | 4000;
        init.pszHelpWindowTitle = "Test";
        init.pszHelpLibraryName = file;
        void* instance = WinCreateHelpInstance(nullptr, &init);
        // The return code and the pointer must agree: zero with an instance, nonzero with null.
        EXPECT_EQ(init.ulReturnCode == 0, instance != nullptr);
        return instance;
    }
};

// F1 is pressed in an entry field, yet the panel shown is the dialog's own, 5011. Asking for 5001
// and then for the index replaces what is shown.
TEST_F(HelpTest, F1ShowsTheExtendedPanelOfTheDialog) {
    GuiAppInfo().helpInstance = Create(lower_.c_str());  // the name matches without regard to case
    ASSERT_NE(GuiAppInfo().helpInstance, nullptr);
    _WINDOW dialog, entry;
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    entry.Set(dialog, 102);
    QTest::keyClick(kit::test::WidgetOf(entry), Qt::Key_F1);
    EXPECT_EQ(kit::ShownHelpPanel(), String("5011"));
    GuiShowHelp(5001);
    EXPECT_EQ(kit::ShownHelpPanel(), String("5001"));
    GuiShowHelpIndex();
    EXPECT_EQ(kit::ShownHelpPanel(), String("index"));
    dialog.Unload();
}

// The file is read in pieces up to its limit of 16 MB: a panel within it is
// shown, a panel beyond it is not there.
TEST_F(HelpTest, AHelpFileBeyondTheLimitIsCutThere) {
    const std::string big = "BIG" + std::to_string(::getpid()) + ".HLP";
    {
        std::ofstream file(big, std::ios::binary);
        // The bytes are UTF-8 for an umlaut and the euro sign, so the check below also proves how
        // the file is decoded.
        file << "<!-- panel 5001 -->\n<h1>J\xc3\xbcrgen \xe2\x82\xac</h1>\n";
        // The spaces alone fill 16 MB, so the comment that opens panel 5002 starts past the limit
        // whatever the length of the first panel.
        file << std::string(16 * 1024 * 1024, ' ') << "\n<!-- panel 5002 -->\n<h1>Beyond</h1>\n";
    }
    GuiAppInfo().helpInstance = Create(big.c_str());
    ASSERT_NE(GuiAppInfo().helpInstance, nullptr);
    // The help window belongs to the library, so its text is found by object name among the
    // top-level windows.
    const auto shownText = [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* text = top->findChild<QTextBrowser*>(QStringLiteral("kitHelpText"))) return text->toPlainText();
        return QString();
    };
    GuiShowHelp(5001);
    EXPECT_TRUE(shownText().startsWith(QString::fromUtf8("J\xc3\xbcrgen \xe2\x82\xac"))) << shownText().toStdString();
    GuiShowHelp(5002);
    EXPECT_TRUE(shownText().contains(QStringLiteral("No help is available"))) << shownText().left(80).toStdString();
    // TearDown removes the file named in upper_, not this one.
    std::remove(big.c_str());
}

// A missing file yields no instance, and the help calls must then return without showing a panel.
// The null panel name tells this apart from an empty one.
TEST_F(HelpTest, WithoutAnInstanceHelpDoesNothing) {
    EXPECT_EQ(Create("MISSING.HLP"), nullptr);
    GuiAppInfo().helpInstance = nullptr;
    GuiShowHelpContents();
    GuiShowHelpForHelp();
    GuiShowHelp(5011);
    EXPECT_TRUE(kit::ShownHelpPanel().IsNull());
}

}  // namespace

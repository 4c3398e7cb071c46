// Dialogs from resource tables: geometry, properties, items, notifications
// and dialog keys, through real widgets.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QWindow>
#include <QtTest/QTest>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "kit/test_hook.h"
#include "test_resources.h"
#include "window_internal.h"

using namespace testres;

namespace {

// Gives each test a freshly loaded kDialog and an emptied message log. The tests act through
// _WINDOW objects or through the Qt widgets underneath, then read from the log what the dialog's
// procedure was sent.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Register();
        dialog.Set(0, kDialog, "Dialog", DialogProc);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests may take a loaded
        // dialog for granted. TearDown still runs then.
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        // Tests count messages exactly, so anything logged while loading must be gone before they
        // start.
        ClearLog();
    }
    void TearDown() override { dialog.Unload(); }

    // Binds a new object to the control on every call, so several objects may stand for one
    // control. The vector holds pointers, so a returned reference stays good when later calls make
    // it grow; tests keep "list" across such calls.
    _WINDOW& Control(int id) {
        controls.emplace_back(std::make_unique<_WINDOW>());
        controls.back()->Set(dialog, id);
        return *controls.back();
    }
    // Callers cast the result statically to the Qt class they expect, so the id must belong to a
    // control of that kind: 1 a push button, 103 a list, 109 a combination box.
    QWidget* Widget(int id) { return kit::test::WidgetOf(Control(id)); }
    // Picks the notifications of one control and one code: mp1 carries the id in its low half and
    // the code in its high half. Reading does not empty the log, so counts add up until ClearLog.
    std::vector<Message> Controls(int id, USHORT code) {
        std::vector<Message> out;
        for (const Message& m : Heard(WM_CONTROL))
            if (SHORT1FROMMP(m.mp1) == id && SHORT2FROMMP(m.mp1) == code) out.push_back(m);
        return out;
    }

    _WINDOW dialog;
    // Declared after dialog and so destroyed before it: the control objects go before the window
    // they were bound to.
    std::vector<std::unique_ptr<_WINDOW>> controls;
};

TEST_F(DialogTest, DialogUnitsBecomePixelsWithTheOriginAtTheBottomLeft) {
    kit::DialogMetrics m = kit::MetricsOf(kit::FontFromKitName("10.Helv"));
    _WINDOW& list = Control(103);
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the character height. The product comes before the division, which truncates: with a width
    // of 7, 5 * 7 / 4 is 8, while 5 / 4 * 7 would give 7.
    EXPECT_EQ(list.GetProperty(KIT_PROP_X), 5 * m.avgCharWidth / 4);
    EXPECT_EQ(list.GetProperty(KIT_PROP_Y), 30 * m.charHeight / 8);
    EXPECT_EQ(list.GetProperty(KIT_PROP_WIDTH), 90 * m.avgCharWidth / 4);
    EXPECT_EQ(list.GetProperty(KIT_PROP_HEIGHT), 60 * m.charHeight / 8);
    _WINDOW::Rect client = dialog.GetClientRect();
    EXPECT_EQ(client.width, 200 * m.avgCharWidth / 4);
    EXPECT_EQ(client.height, 112 * m.charHeight / 8);
    // Qt's top edge is the client height less the bottom distance and height.
    QWidget* widget = kit::test::WidgetOf(list);
    // With a character height of 16 the client is 112 * 16 / 8 = 224 high, the list starts 60
    // above the bottom and is 120 high, so Qt's y is 224 - 60 - 120 = 44.
    EXPECT_EQ(widget->y(), client.height - list.GetProperty(KIT_PROP_Y) - list.GetProperty(KIT_PROP_HEIGHT));

    list.SetProperty(KIT_PROP_Y, 0);
    EXPECT_EQ(widget->y() + widget->height(), client.height);
    list.SetProperty(KIT_PROP_HEIGHT, 40);  // the bottom edge stays
    EXPECT_EQ(list.GetProperty(KIT_PROP_Y), 0);
    EXPECT_EQ(widget->height(), 40);

    // The desktop has the screen's size; windows sit on it bottom-left, the
    // frame's bottom edge on the screen's.
    EXPECT_GT(GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH), 0);
    dialog.SetProperty(KIT_PROP_Y, 0);
    QWidget* host = kit::test::WidgetOf(dialog);
    const QMargins frame = host->windowHandle()->frameMargins();
    // QRect::bottom() is the last row inside the rectangle, hence the + 1. The frame's lower
    // margin lies below the client, and the sum must reach the full screen height.
    EXPECT_EQ(host->geometry().bottom() + 1 + frame.bottom(), GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT));
    // For a top-level window the height property counts the decorations, which Qt's height()
    // leaves out.
    EXPECT_EQ(dialog.GetProperty(KIT_PROP_HEIGHT), host->height() + frame.top() + frame.bottom());
}

TEST_F(DialogTest, PropertiesByNumberPerControlKind) {
    struct Case {
        int id;
        int property;
        long set;
        long expected;
    };
    // The rows run in order on one dialog and leave their state behind: 102 and 1 end enabled and
    // visible again, while 106 stays checked, which the radio button check further down relies on.
    // List 103 is still empty, so -1 means no selection.
    const Case cases[] = {
        {105, KIT_PROP_CHECKED, 1, 1}, {105, KIT_PROP_CHECKED, 0, 0}, {106, KIT_PROP_CHECKED, 1, 1},
        {102, KIT_PROP_ENABLED, 0, 0}, {102, KIT_PROP_ENABLED, 1, 1}, {1, KIT_PROP_VISIBLE, 0, 0},
        {1, KIT_PROP_VISIBLE, 1, 1},   {103, KIT_PROP_SELECTED, -1, -1},
    };
    for (const Case& c : cases) {
        // Setting and reading go through two different objects, so the value has to come from the
        // control itself.
        Control(c.id).SetProperty(c.property, c.set);
        EXPECT_EQ(Control(c.id).GetProperty(c.property), c.expected) << "control " << c.id << " property " << c.property;
    }
    EXPECT_EQ(Control(111).GetProperty(KIT_PROP_ENABLED), 0);  // WS_DISABLED
    EXPECT_EQ(Control(111).GetColour(1), 0x000080);
    EXPECT_EQ(Control(101).GetColour(3), -1);

    struct TextCase {
        int id;
        const char* text;
    };
    for (const TextCase& c : std::initializer_list<TextCase>{{101, "~Path:"}, {102, "abc"}, {1, "~Apply"}, {105, "Box"}}) {
        Control(c.id).SetProperty(KIT_PROP_TEXT, c.text);
        // The text comes back with its "~", although the widget holds Qt's "&" in its place.
        EXPECT_EQ(Control(c.id).GetString(KIT_PROP_TEXT), String(c.text)) << c.id;
    }
    // Mnemonics show as Qt's.
    EXPECT_EQ(static_cast<QPushButton*>(Widget(1))->text(), QStringLiteral("&Apply"));
    // The title.
    dialog.SetProperty(KIT_PROP_TEXT, "Properties");
    EXPECT_EQ(dialog.GetString(KIT_PROP_TEXT), String("Properties"));
    // The entry's text limit from the control data.
    Control(102).SetProperty(KIT_PROP_TEXT, "1234567890");
    // Ten characters are set and the first eight remain.
    EXPECT_EQ(Control(102).GetString(KIT_PROP_TEXT), String("12345678"));
    // A radio of the same group goes off; another group keeps its own.
    Control(108).SetProperty(KIT_PROP_CHECKED, 1);
    // 106 is still checked from the table above. Checking 107 must clear it, while 108, checked
    // just before, shows that the other group is left alone.
    Control(107).SetProperty(KIT_PROP_CHECKED, 1);
    EXPECT_EQ(Control(106).GetProperty(KIT_PROP_CHECKED), 0);
    EXPECT_EQ(Control(108).GetProperty(KIT_PROP_CHECKED), 1);
    // Fonts by kit name.
    GuiSetFont(Control(101), "24.Helv Bold");
    EXPECT_EQ(GuiGetFont(Control(101)), String("24.Helv Bold"));
    EXPECT_TRUE(Widget(101)->font().bold());
    EXPECT_EQ(Widget(101)->font().pointSize(), 24);
    // A control without a font of its own answers with a null String. 104 has one although this
    // test never set it.
    EXPECT_TRUE(GuiGetFont(Control(102)).IsNull());
    EXPECT_EQ(GuiGetFont(Control(104)), String("5.System VIO"));
    // QFontInfo describes the font Qt really found, where QFont would only repeat what was asked
    // for.
    EXPECT_TRUE(QFontInfo(Widget(104)->font()).fixedPitch());
}

TEST_F(DialogTest, ListBoxItemsSelectionAndTopIndex) {
    _WINDOW& list = Control(103);
    EXPECT_EQ(list.InsertItem("b"), 0);
    EXPECT_EQ(list.InsertItem("c"), 1);
    EXPECT_EQ(list.InsertItem("a", 0), 0);  // before item 0
    EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), 3);
    EXPECT_EQ(list.GetItemText(0), String("a"));
    EXPECT_EQ(list.GetItemText(2), String("c"));
    // An index outside the list on either side gives a null String, which differs from an item
    // with empty text.
    EXPECT_TRUE(list.GetItemText(3).IsNull());
    EXPECT_TRUE(list.GetItemText(-1).IsNull());
    EXPECT_EQ(list.GetProperty(KIT_PROP_SELECTED), -1);
    list.SetProperty(KIT_PROP_SELECTED, 2);
    EXPECT_EQ(list.GetProperty(KIT_PROP_SELECTED), 2);
    // A selection set by the program is notified just as a user's would be, and only once.
    EXPECT_EQ(Controls(103, LN_SELECT).size(), 1u);
    list.SetItemText(1, "B");
    EXPECT_EQ(list.GetItemText(1), String("B"));
    list.DeleteItem(0);
    EXPECT_EQ(list.GetItemText(0), String("B"));
    list.ClearItems();
    EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), 0);

    for (int i = 0; i < 200; ++i) list.InsertItem(GuiStr(i));
    EXPECT_EQ(list.GetProperty(KIT_PROP_TOP_INDEX), 0);
    list.SetProperty(KIT_PROP_TOP_INDEX, 50);
    EXPECT_EQ(list.GetProperty(KIT_PROP_TOP_INDEX), 50);
    list.SetProperty(KIT_PROP_TOP_INDEX, 200);  // the count: the end shows
    auto* widget = static_cast<QListWidget*>(kit::test::WidgetOf(list));
    // The last page starts at 200 less the rows that fit, which depends on the font. The bound of
    // 150 holds while fewer than 50 rows are visible; the scroll bar check below is the exact one.
    EXPECT_GT(list.GetProperty(KIT_PROP_TOP_INDEX), 150);
    EXPECT_EQ(widget->verticalScrollBar()->value(), widget->verticalScrollBar()->maximum());
    EXPECT_EQ(widget->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(DialogTest, ExtendedSelectionAndTheItemCeiling) {
    _WINDOW& list = Control(104);
    for (int i = 0; i < 10; ++i) list.InsertItem(GuiStr(i));
    list.SelectItem(2);
    list.SelectItem(5);
    list.SelectItem(7);
    list.SelectItem(5, 0);
    // NextSelection looks after the index given, so -1 starts at the top and a result of -1 ends
    // the walk. Item 5 was selected and taken back, so the walk goes 2, 7, -1.
    EXPECT_EQ(list.NextSelection(-1), 2);
    EXPECT_EQ(list.NextSelection(2), 7);
    EXPECT_EQ(list.NextSelection(7), -1);
    EXPECT_EQ(list.GetProperty(KIT_PROP_SELECTED), 2);

    list.ClearItems();
    // ASSERT stops at the first wrong index; EXPECT would report a failure for every item that
    // follows.
    for (int i = 0; i < kListBoxMaxItems; ++i) ASSERT_EQ(list.InsertItem("line"), i);
    // A full list refuses the item with -1 and keeps its count.
    EXPECT_EQ(list.InsertItem("one too many"), -1);
    EXPECT_EQ(list.GetProperty(KIT_PROP_ITEM_COUNT), kListBoxMaxItems);
    list.ClearItems();
}

TEST_F(DialogTest, DropDownListKeepsItsClosedText) {
    _WINDOW& combo = Control(109);
    combo.InsertItem("COM1");
    combo.InsertItem("COM2");
    EXPECT_EQ(combo.GetProperty(KIT_PROP_SELECTED), -1);
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String(""));
    combo.SetProperty(KIT_PROP_SELECTED, 1);
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String("COM2"));
    EXPECT_EQ(Controls(109, LN_SELECT).size(), 1u);
    // Clearing the closed text must not touch the selection: the text reads empty while item 1
    // stays selected.
    combo.SetProperty(KIT_PROP_TEXT, "");
    EXPECT_EQ(combo.GetString(KIT_PROP_TEXT), String(""));
    EXPECT_EQ(combo.GetProperty(KIT_PROP_SELECTED), 1);
    EXPECT_EQ(combo.GetItemText(0), String("COM1"));
}

TEST_F(DialogTest, NotificationsReachTheProcedure) {
    Control(102).SetProperty(KIT_PROP_TEXT, "x");  // a set raises the change too
    ASSERT_EQ(Controls(102, EN_CHANGE).size(), 1u);
    EXPECT_EQ(Heard(WM_CONTROL).front().window, dialog.Handle());

    QTest::mouseClick(Widget(105), Qt::LeftButton);
    EXPECT_EQ(Controls(105, BN_CLICKED).size(), 1u);
    EXPECT_EQ(Control(105).GetProperty(KIT_PROP_CHECKED), 1);
    Control(105).SetProperty(KIT_PROP_CHECKED, 0);  // not a click
    // Still the one click from before, since the log was not cleared in between.
    EXPECT_EQ(Controls(105, BN_CLICKED).size(), 1u);
    QTest::mouseClick(Widget(107), Qt::LeftButton);
    EXPECT_EQ(Controls(107, BN_CLICKED).size(), 1u);
    EXPECT_EQ(Control(107).GetProperty(KIT_PROP_CHECKED), 1);

    _WINDOW& list = Control(103);
    list.InsertItem("first");
    list.InsertItem("second");
    list.SetProperty(KIT_PROP_SELECTED, 1);
    QWidget* listWidget = Widget(103);
    QTest::keyClick(listWidget, Qt::Key_Return);
    EXPECT_EQ(Controls(103, LN_ENTER).size(), 1u);
    auto* qlist = static_cast<QListWidget*>(listWidget);
    // visualItemRect gives viewport coordinates, so the clicks go to the viewport and not to the
    // list widget.
    QRect itemRect = qlist->visualItemRect(qlist->item(0));
    QTest::mouseClick(qlist->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect.center());
    QTest::mouseDClick(qlist->viewport(), Qt::LeftButton, Qt::NoModifier, itemRect.center());
    // One from the Enter key and one from the double click; the single click before it adds none.
    EXPECT_EQ(Controls(103, LN_ENTER).size(), 2u);
    // Enter on a list is the list's: no button was pressed.
    EXPECT_TRUE(Heard(WM_COMMAND).empty());
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscSendsButtonTwo) {
    QWidget* entry = Widget(102);
    QTest::keyClick(entry, Qt::Key_Return);
    std::vector<Message> commands = Heard(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 1);
    ClearLog();
    QTest::keyClick(entry, Qt::Key_Escape);
    commands = Heard(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(commands[0].mp1), 2);
    ClearLog();
    // A hidden button 2 is still reached by Esc; a disabled default is not pressed.
    Control(2).SetProperty(KIT_PROP_VISIBLE, 0);
    Control(1).SetProperty(KIT_PROP_ENABLED, 0);
    // Key_Enter is the keypad's key, Key_Return above the main one; both count as Enter.
    QTest::keyClick(entry, Qt::Key_Enter);
    EXPECT_TRUE(Heard(WM_COMMAND).empty());
    QTest::keyClick(entry, Qt::Key_Escape);
    ASSERT_EQ(Heard(WM_COMMAND).size(), 1u);
    // Clicking a push button sends its id.
    ClearLog();
    Control(1).SetProperty(KIT_PROP_ENABLED, 1);
    QTest::mouseClick(Widget(1), Qt::LeftButton);
    ASSERT_EQ(Heard(WM_COMMAND).size(), 1u);
    EXPECT_EQ(SHORT1FROMMP(Heard(WM_COMMAND)[0].mp1), 1);
}

TEST_F(DialogTest, KitMessagesOfDefaultProcessing) {
    EXPECT_EQ(WinSendMsg(dialog.Handle(), KIT_MSG_QUERY_WINDOW, 0, 0), reinterpret_cast<MRESULT>(&dialog));
    EXPECT_EQ(WinSendMsg(dialog.Handle(), KIT_MSG_QUERY_QUIT, 0, 0), 1);
    EXPECT_EQ(WindowFromHandle(dialog.Handle()), &dialog);
    EXPECT_EQ(WinWindowFromID(dialog.Handle(), 103), Control(103).Handle());
    EXPECT_TRUE(dialog.IsLoaded());
    EXPECT_FALSE(dialog.IsNull());
    EXPECT_TRUE(GuiNullWindow().IsNull());
    GuiBroadcastMsg(dialog, KIT_MSG_RELAYOUT, 0, 0);  // controls take it quietly
    dialog.SetColour(3, 0xCCCCCC);
    EXPECT_EQ(dialog.GetColour(3), 0xCCCCCC);
    EXPECT_EQ(Heard(WM_PRESPARAMCHANGED).size(), 1u);
}

TEST_F(DialogTest, PropertyMessagesAndSystemCodePageTexts) {
    // KIT_MSG_SET/GET_PROPERTY through default processing: id and property in mp1.
    EXPECT_EQ(WinSendMsg(dialog.Handle(), KIT_MSG_SET_PROPERTY, MPFROM2SHORT(105, KIT_PROP_CHECKED), 1), 1);
    EXPECT_EQ(WinSendMsg(dialog.Handle(), KIT_MSG_GET_PROPERTY, MPFROM2SHORT(105, KIT_PROP_CHECKED), 0), 1);
    // Id 0 addresses the dialog itself instead of a control.
    EXPECT_EQ(WinSendMsg(dialog.Handle(), KIT_MSG_GET_PROPERTY, MPFROM2SHORT(0, KIT_PROP_WIDTH), 0),
              dialog.GetProperty(KIT_PROP_WIDTH));
    // The arrows of the code page survive the trip through the widgets.
    const String title = String("Sentrel ") + GuiChr(0x1F) + GuiChr(0x19) + GuiChr(0x1E) + GuiChr(0x18) + " \xe9";
    dialog.SetProperty(KIT_PROP_TEXT, title);
    EXPECT_EQ(dialog.GetString(KIT_PROP_TEXT), title);
    // U+25BC, a solid triangle pointing down, is how code page 437 shows byte 0x1F.
    EXPECT_TRUE(kit::test::WidgetOf(dialog)->windowTitle().contains(QChar(0x25BC)));
    Control(103).InsertItem(title);
    EXPECT_EQ(Control(103).GetItemText(0), title);
}

TEST_F(DialogTest, EscInAnOpenDropDownOnlyClosesIt) {
    auto* combo = static_cast<QComboBox*>(Widget(109));
    Control(109).InsertItem("COM1");
    dialog.Activate();
    combo->showPopup();
    kit::test::ProcessEvents();
    // The key goes to the popup, which is where Qt delivers keys while one is open. Esc sent to
    // the dialog would raise WM_COMMAND.
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_Escape);
    EXPECT_TRUE(Heard(WM_COMMAND).empty());
    EXPECT_TRUE(dialog.IsLoaded());
}

TEST(DialogLoad, FailureWritesTheReasonToTheDebugFile) {
    Register();
    // Lines are appended to the file, so text left by an earlier run could satisfy the searches
    // below.
    std::remove("GUIKIT.DBG");
    _WINDOW missing;
    missing.Set(0, 999, "Dialog", DialogProc);
    EXPECT_EQ(missing.Load(GuiDesktopWindow()), 0);
    EXPECT_FALSE(missing.IsLoaded());
    EXPECT_EQ(missing.Handle(), 0u);
    _WINDOW bad;
    bad.Set(0, kBadClassDialog, "Dialog", DialogProc);
    EXPECT_EQ(bad.Load(GuiDesktopWindow()), 0);
    EXPECT_EQ(bad.Invoke(GuiDesktopWindow()), 0);
    std::ifstream file("GUIKIT.DBG");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("999"), std::string::npos);
    EXPECT_NE(text.str().find("NOSUCHCLASS"), std::string::npos);
}

TEST(DialogLoad, AProgramWithoutItsMainWindowSaysWhereToLook) {
    kit::TestHook hook;
    GuiMainWindowNotLoaded();
    const std::vector<kit::RecordedBox> boxes = hook.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, String("GUI kit runtime error"));
    EXPECT_EQ(boxes[0].text, String("The application main window could not be loaded.  See GUIKIT.DBG for details."));
    EXPECT_EQ(boxes[0].style, MB_MOVEABLE | MB_ERROR | MB_CANCEL);
}

TEST(DialogLoad, InitMessageComesAfterTheHandleAndControlsExist) {
    Register();
    // The procedure is a plain function pointer, so the lambda can capture nothing; it reaches the
    // window and its results through statics.
    static _WINDOW window;
    static long countAtInit = -1;
    static HWND handleAtInit = 0;
    window.Set(0, kDialog, "Dialog", [](HWND hwnd, ULONG message, MPARAM mp1, MPARAM mp2) -> MRESULT {
        if (message == KIT_MSG_INIT_WINDOW) {
            // Load has not returned yet at this point, so the handle must already be stored in the
            // object.
            handleAtInit = window.Handle();
            _WINDOW list;
            list.Set(window, 103);
            list.InsertItem("x");
            countAtInit = list.GetProperty(KIT_PROP_ITEM_COUNT);
            return 0;
        }
        return GuiDefFrameProc(hwnd, message, mp1, mp2, WinDefDlgProc);
    });
    ASSERT_NE(window.Load(GuiDesktopWindow()), 0);
    EXPECT_EQ(handleAtInit, window.Handle());
    // The count starts at -1, so 1 proves both that the message came and that the list took the
    // item.
    EXPECT_EQ(countAtInit, 1);
    // No fixture unloads this window, and being static it outlives the test.
    window.Unload();
    EXPECT_FALSE(window.IsLoaded());
}

TEST(DialogPicture, SavesAPng) {
    Register();
    _WINDOW dialog;
    dialog.Set(0, kDialog, "Dialog", DialogProc);
    ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
    _WINDOW list, entry, field;
    list.Set(dialog, 103);
    entry.Set(dialog, 102);
    for (const char* text : {"Summary line one", "Summary line two", "A long line that needs the horizontal bar"})
        list.InsertItem(text);
    entry.SetProperty(KIT_PROP_TEXT, "entry");
    dialog.Activate();
    // Lets pending show, layout and paint events run before the picture is taken.
    kit::test::ProcessEvents();
    EXPECT_TRUE(kit::test::SavePicture(dialog, "window_dialog.png"));
    dialog.Unload();

    _WINDOW frame, summary, status;
    frame.Set(0, kFrame, "Frame", FrameWindowProc);
    ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
    summary.Set(frame, 3264);
    status.Set(frame, 3013);
    summary.InsertItem("Provider      Connections   Time");
    status.SetProperty(KIT_PROP_TEXT, "Reading log");
    frame.Activate();
    kit::test::ProcessEvents();
    EXPECT_TRUE(kit::test::SavePicture(frame, "window_frame.png"));
    frame.Unload();
}

}  // namespace

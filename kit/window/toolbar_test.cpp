// The tool bar with picture buttons in a sizeable frame: showing and hiding,
// height, buttons staying put when the window is sized; pictures of it.
#include <gtest/gtest.h>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// Loads a sizeable frame from static resource tables, with a tool bar and picture buttons inside
// it, and checks it both through the property interface and through the Qt widgets underneath. The
// fixture registers icons, control classes and the dialog before it loads the frame, because
// loading looks all of them up. The bar and button objects are bound to the loaded frame by
// control id. The tests then size the window, change the bar's height and visibility, and compare
// pictures of the bar with buttons enabled and disabled.
constexpr int kToolFrame = 9600;
constexpr int kToolBar = 9601;
constexpr int kFirstButton = 9602;
// Counts the icons and the buttons alike; the control table holds one row more, the bar itself.
constexpr int kButtons = 8;
constexpr int kFirstIcon = 9605;

// Small pictures in the manner of the tool bar's: a page, a disk, a cross...
const char* const kPage[] = {
    "....kkkkkkk.....", "....kwwwwwkk....", "....kwwwwwkwk...", "....kwkkkwkkkk..", "....kwwwwwwwwk..",
    "....kwkkkkkkwk..", "....kwwwwwwwwk..", "....kwkkkkkkwk..", "....kwwwwwwwwk..", "....kwkkkkkkwk..",
    "....kwwwwwwwwk..", "....kwkkkkkkwk..", "....kwwwwwwwwk..", "....kkkkkkkkkk..", "................",
    "................",
};
const char* const kDisk[] = {
    "..kkkkkkkkkkkk..", "..kBaaaaaaaaBk..", "..kBaaaaaaaaBk..", "..kBaaaaaaaaBk..", "..kBaaaaaaaaBk..",
    "..kBBBBBBBBBBk..", "..kBBBBBBBBBBk..", "..kBBkkkkkkBBk..", "..kBBkwwkkkBBk..", "..kBBkwwkkkBBk..",
    "..kBBkwwkkkBBk..", "..kBBkkkkkkBBk..", "..kkkkkkkkkkkk..", "................", "................",
    "................",
};
const char* const kCross[] = {
    "................", "..rr........rr..", "..rrr......rrr..", "...rrr....rrr...", "....rrr..rrr....",
    ".....rrrrrr.....", "......rrrr......", "......rrrr......", ".....rrrrrr.....", "....rrr..rrr....",
    "...rrr....rrr...", "..rrr......rrr..", "..rr........rr..", "................", "................",
    "................",
};
const char* const kStar[] = {
    "................", ".......yy.......", ".......yy.......", "......yyyy......", "yyyyyyyyyyyyyyyy",
    ".yyyyyyyyyyyyyy.", "...yyyyyyyyyy...", "....yyyyyyyy....", "....yyyyyyyy....", "...yyyy..yyyy...",
    "...yyy....yyy...", "..yyy......yyy..", "..yy........yy..", "................", "................",
    "................",
};
const char* const* const kPictures[] = {kPage, kDisk, kCross, kStar};
// The four pictures repeat, so buttons 0 to 7 show page, disk, cross, star and then the same
// again. The picture test relies on button 2 being the cross.
const IconResource kIcons[] = {
    {kFirstIcon + 0, 16, 16, kPage}, {kFirstIcon + 1, 16, 16, kDisk},  {kFirstIcon + 2, 16, 16, kCross},
    {kFirstIcon + 3, 16, 16, kStar}, {kFirstIcon + 4, 16, 16, kPage},  {kFirstIcon + 5, 16, 16, kDisk},
    {kFirstIcon + 6, 16, 16, kCross}, {kFirstIcon + 7, 16, 16, kStar},
};

constexpr unsigned long V = WS_VISIBLE;
// The bar's row has to come first: a button names the bar as its parent, and loading finds a
// parent only among the controls created before it. Button places are therefore counted inside the
// bar.
const ControlResource kToolControls[] = {
    {WC_TOOLBAR_KIT, kToolBar, "", 0, 32, 289, 19, V},  // docks at the top
    {WC_PICBUTTON_KIT, kFirstButton + 0, "9605", 0, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 1, "9606", 25, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 2, "9607", 50, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 3, "9608", 75, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 4, "9609", 110, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 5, "9610", 135, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 6, "9611", 160, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
    {WC_PICBUTTON_KIT, kFirstButton + 7, "9612", 185, 1, 24, 17, V, nullptr, -1, -1, nullptr, kToolBar},
};
// The size border matters here, since loading fixes the size of a window without one and the
// sizing test could not stretch it. The 9 is the bar plus eight buttons.
const DialogResource kToolDialogs[] = {
    {kToolFrame, "Tools", 10, 10, 289, 60, 0, FCF_TITLEBAR | FCF_SIZEBORDER, "8.Helv", kToolControls, 9},
};

MRESULT ToolProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

class ToolBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        testres::Register();
        GuiRegisterIcons(kIcons, kButtons);
        GuiRegisterToolBar(nullptr);
        GuiRegisterPicButton(nullptr);
        GuiRegisterDialogs(kToolDialogs, 1);
        frame.Set(0, kToolFrame, "Frame", ToolProc);
        // A failed load ends SetUp with a fatal failure, and googletest then skips the test body.
        ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
        bar.Set(frame, kToolBar);
        // The buttons are bound to the frame although they sit in the bar: a host keeps its
        // controls in one flat list, whatever their parent.
        for (int i = 0; i < kButtons; ++i) buttons[i].Set(frame, kFirstButton + i);
        kit::test::WidgetOf(frame)->show();
        kit::test::ProcessEvents();
    }
    void TearDown() override {
        frame.Unload();
        // Unload only schedules the deletion of the host widget, so events are pumped before the
        // next test loads its own frame.
        kit::test::ProcessEvents();
    }
    QWidget* Bar() { return kit::test::WidgetOf(bar); }
    // The cast holds because the frame is bound as a dialog, whose widget is a HostWidget.
    QWidget* Client() { return static_cast<kit::HostWidget*>(kit::test::WidgetOf(frame))->Client(); }

    _WINDOW frame;
    _WINDOW bar;
    _WINDOW buttons[kButtons];
};

TEST_F(ToolBarTest, BarLiesAlongTheTopAndItsButtonsStayWhenSized) {
    // Y is the distance of the bar's bottom edge from the client's bottom. In a client 100 high, a
    // bar 30 high at the top has Y 70, and 70 + 30 gives 100.
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y) + bar.GetProperty(KIT_PROP_HEIGHT), Client()->height());
    std::vector<QRect> places;
    for (auto& b : buttons) {
        QWidget* w = kit::test::WidgetOf(b);
        EXPECT_EQ(w->parentWidget(), Bar());
        EXPECT_TRUE(Bar()->rect().contains(w->geometry()));
        places.push_back(w->geometry());
    }
    // QRect::right() is the last column inside the rectangle, so neighbours may touch but not
    // overlap.
    for (size_t i = 1; i < places.size(); ++i) EXPECT_GT(places[i].left(), places[i - 1].right()) << i;
    QWidget* host = kit::test::WidgetOf(frame);
    // The added height makes the host shift its client's children down by 50, which the bar has to
    // undo. The added width makes it stretch.
    host->resize(host->width() + 200, host->height() + 50);
    kit::test::ProcessEvents();
    EXPECT_EQ(Bar()->width(), Client()->width());
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y) + bar.GetProperty(KIT_PROP_HEIGHT), Client()->height());
    for (int i = 0; i < kButtons; ++i) EXPECT_EQ(kit::test::WidgetOf(buttons[i])->geometry(), places[size_t(i)]) << i;
}

TEST_F(ToolBarTest, VisibleAndHeight) {
    const long height = bar.GetProperty(KIT_PROP_HEIGHT);
    EXPECT_GT(height, kit::test::WidgetOf(buttons[0])->height());
    // With the top edge fixed, 10 more in height takes 10 from Y, so their sum still equals the
    // client height.
    bar.SetProperty(KIT_PROP_HEIGHT, height + 10);  // grows downwards
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y) + height + 10, Client()->height());
    bar.SetProperty(KIT_PROP_HEIGHT, height);
    EXPECT_EQ(bar.GetProperty(KIT_PROP_VISIBLE), 1);
    bar.SetProperty(KIT_PROP_VISIBLE, 0);
    EXPECT_EQ(bar.GetProperty(KIT_PROP_VISIBLE), 0);
    // The button's own property was not touched: Qt reports a child as invisible while its parent
    // is hidden.
    EXPECT_FALSE(kit::test::WidgetOf(buttons[3])->isVisible());
    bar.SetProperty(KIT_PROP_VISIBLE, 1);
    EXPECT_TRUE(kit::test::WidgetOf(buttons[3])->isVisible());
    EXPECT_EQ(bar.GetProperty(KIT_PROP_HEIGHT), height);
}

TEST_F(ToolBarTest, PicturesOfTheBarEnabledAndDisabled) {
    ASSERT_TRUE(kit::test::SavePicture(frame, "tool_bar.png"));
    const QImage enabled = Bar()->grab().toImage();
    for (int i : {1, 2, 5}) buttons[i].SetProperty(KIT_PROP_ENABLED, 0);
    ASSERT_TRUE(kit::test::SavePicture(frame, "tool_bar_disabled.png"));
    const QImage disabled = Bar()->grab().toImage();
    // The cross of button 2 is red when enabled, grey when not.
    const QRect cross = kit::test::WidgetOf(buttons[2])->geometry();
    int redBefore = 0;
    int redAfter = 0;
    // Button geometry is relative to the bar, as is the grabbed picture. QRect's bottom and right
    // belong to the rectangle, hence the <= in both loops.
    for (int y = cross.top(); y <= cross.bottom(); ++y)
        for (int x = cross.left(); x <= cross.right(); ++x) {
            redBefore += qRed(enabled.pixel(x, y)) > 200 && qGreen(enabled.pixel(x, y)) < 60;
            redAfter += qRed(disabled.pixel(x, y)) > 200 && qGreen(disabled.pixel(x, y)) < 60;
        }
    // The cross has 64 cells marked r, so a limit of 40 leaves room for differences in drawing.
    EXPECT_GT(redBefore, 40);
    EXPECT_EQ(redAfter, 0);
    (void)kPictures;
}

}  // namespace

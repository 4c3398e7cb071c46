// Top-level places are those of the whole frame with y up from the screen's
// bottom edge, through real windows framed as a window manager would frame
// them; places that would leave a window unreachable come onto the screen.
#include <gtest/gtest.h>

#include <QWidget>

#include "kit/test_driver.h"
#include "test_resources.h"
#include "test_support.h"

using namespace testres;
namespace drv = kit::test;

namespace {

// Decorations like those of the desktop the fault was seen on (openbox:
// a 20-pixel title bar, a 5-pixel handle below; the sides are 2 pixels
// here, as the offscreen platform keeps a window that far inside the screen).
constexpr int kLeft = 2, kTop = 20, kRight = 2, kBottom = 5;

class PlacementTest : public ::testing::Test {
public:
    struct Place {
        long x, y, width, height;
        bool operator==(const Place&) const = default;
    };

protected:
    void SetUp() override { Register(); }
    void TearDown() override {
        window.Unload();
        drv::EndWindowFrames();
    }
    void LoadFrame(bool knownAtOnce = true) {
        drv::SimulateWindowFrames(kLeft, kTop, kRight, kBottom, knownAtOnce);
        window.Set(0, kFrame, "Frame", nullptr);
        ASSERT_NE(window.Load(GuiDesktopWindow()), 0);
    }
    void SetPlace(long x, long y, long width, long height) {
        window.SetProperty(KIT_PROP_X, x);
        window.SetProperty(KIT_PROP_Y, y);
        window.SetProperty(KIT_PROP_WIDTH, width);
        window.SetProperty(KIT_PROP_HEIGHT, height);
    }
    void Show() {
        window.Activate();
        drv::PumpEvents();
    }
    Place Read() const {
        return {window.GetProperty(KIT_PROP_X), window.GetProperty(KIT_PROP_Y), window.GetProperty(KIT_PROP_WIDTH),
                window.GetProperty(KIT_PROP_HEIGHT)};
    }
    // Where the frame is on the screen, top-down as Qt has it.
    QRect Frame() const {
        const QRect client = drv::WidgetOf(window)->geometry();
        return client.adjusted(-kLeft, -kTop, kRight, kBottom);
    }
    static long ScreenWidth() { return GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH); }
    static long ScreenHeight() { return GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT); }

    _WINDOW window;
};

void PrintTo(const PlacementTest::Place& p, std::ostream* os) {
    *os << p.x << "," << p.y << " " << p.width << "x" << p.height;
}

TEST_F(PlacementTest, YZeroPutsTheFrameOnTheScreensBottomEdge) {
    LoadFrame();
    SetPlace(0, 0, 600, 480);
    Show();
    const QRect frame = Frame();
    EXPECT_EQ(frame, QRect(0, static_cast<int>(ScreenHeight()) - 480, 600, 480));
    EXPECT_EQ(drv::WidgetOf(window)->size(), QSize(600 - kLeft - kRight, 480 - kTop - kBottom));
    EXPECT_EQ(Read(), (Place{0, 0, 600, 480}));
    // A place set while shown comes back as set too.
    SetPlace(30, 45, 500, 400);
    EXPECT_EQ(Read(), (Place{30, 45, 500, 400}));
    EXPECT_EQ(Frame().bottom() + 1, ScreenHeight() - 45);
    EXPECT_EQ(Frame().left(), 30);
}

TEST_F(PlacementTest, AFrameToldOnlyAfterMappingStillEndsWhereThePlaceSays) {
    LoadFrame(false);
    SetPlace(10, 10, 600, 480);
    Show();
    // Until the window manager tells its frame the place reads as given.
    EXPECT_EQ(Read(), (Place{10, 10, 600, 480}));
    drv::TellWindowFrames();
    EXPECT_EQ(Frame(), QRect(10, static_cast<int>(ScreenHeight()) - 10 - 480, 600, 480));
    EXPECT_EQ(Read(), (Place{10, 10, 600, 480}));
}

TEST_F(PlacementTest, AFixedSizeDialogKeepsItsSizeAndGainsItsFrame) {
    drv::SimulateWindowFrames(kLeft, kTop, kRight, kBottom, false);
    window.Set(0, kDialog, "Dialog", nullptr);
    ASSERT_NE(window.Load(GuiDesktopWindow()), 0);
    const QSize client = drv::WidgetOf(window)->size();
    window.SetProperty(KIT_PROP_X, 0);
    window.SetProperty(KIT_PROP_Y, 10);
    Show();
    drv::TellWindowFrames();
    EXPECT_EQ(drv::WidgetOf(window)->size(), client);
    EXPECT_EQ(Frame().bottom() + 1, ScreenHeight() - 10);  // wholly on the screen, buttons too
    EXPECT_EQ(Frame().left(), 0);
    EXPECT_EQ(Read(), (Place{0, 10, client.width() + kLeft + kRight, client.height() + kTop + kBottom}));
}

TEST_F(PlacementTest, PlacesThatLeaveTheWindowUnreachableComeOntoTheScreen) {
    struct Case {
        const char* what;
        Place stored;
        bool kept;  // shown where stored
    };
    const long w = ScreenWidth(), h = ScreenHeight();
    const Case cases[] = {
        {"first start", {0, 0, 600, 480}, true},
        {"partly off to the right", {w - 300, 20, 600, 400}, true},
        {"title bar at the screen's top", {0, h - 400, 600, 400}, true},
        {"right of the screen", {w + 50, 0, 600, 400}, false},
        {"left of the screen", {-2000, 0, 600, 400}, false},
        {"below the screen", {0, -1000, 600, 400}, false},
        {"above the screen", {0, h + 10, 600, 400}, false},
        {"no size", {0, 0, 0, 0}, false},
        {"larger than the screen", {0, 0, w + 400, h + 300}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LoadFrame();
        SetPlace(c.stored.x, c.stored.y, c.stored.width, c.stored.height);
        Show();
        const Place shown = Read();
        if (c.kept) {
            EXPECT_EQ(shown, c.stored);
        } else {
            EXPECT_NE(shown, c.stored);
            const QRect frame = Frame();
            EXPECT_TRUE(QRect(0, 0, static_cast<int>(w), static_cast<int>(h)).contains(frame)) << frame.x() << ","
                                                                                               << frame.y();
            EXPECT_GE(shown.width, 200);
            EXPECT_GE(shown.height, 150);
            EXPECT_TRUE(drv::WidgetOf(window)->isVisible());
        }
        window.Unload();
        drv::PumpEvents();
    }
}

}  // namespace

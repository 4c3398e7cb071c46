// The status bar and its fields in a sizeable frame: placement inside the
// bar, texts from other threads, the bar and fields following the width.
#include <gtest/gtest.h>

#include <QLabel>

#include <thread>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// Loads one frame with a bar and three fields from resources and checks the Qt widgets behind them
// against the properties the kit's window objects report. The fixture registers the classes and
// the dialog, loads and shows the frame, and gives the tests handles to the bar and the fields.
// The tests then set texts or resize the host widget, run the event loop, and compare geometry,
// text or painted pixels. Events have to run between a change and its check, or the widgets may
// not have caught up.
constexpr int kStatusFrame = 9400;
constexpr int kBar = 9411;
constexpr int kFields[3] = {9412, 9413, 9414};

// The last value makes the bar the parent of each field, so field positions count from the bar's
// corner. The fields cover 2 to 95, 97 to 191 and 193 to 286 of the bar's 289, which leaves gaps
// of 2 and a right margin of 3. The bar is as wide as the frame resource below, and so it counts
// as spanning the window when it is loaded.
const ControlResource kStatusControls[] = {
    {WC_STATUSBAR_KIT, kBar, "", 0, 0, 289, 12, WS_VISIBLE},
    {WC_STATUSFIELD_KIT, kFields[0], "UNTITLED.CFG", 2, 2, 93, 8, WS_VISIBLE, "8.Helv", -1, -1, nullptr, kBar},
    {WC_STATUSFIELD_KIT, kFields[1], "", 97, 2, 94, 8, WS_VISIBLE, "8.Helv", -1, -1, nullptr, kBar},
    {WC_STATUSFIELD_KIT, kFields[2], "", 193, 2, 93, 8, WS_VISIBLE, "8.Helv", -1, -1, nullptr, kBar},
};
const DialogResource kStatusDialogs[] = {
    {kStatusFrame, "Status", 10, 10, 289, 60, 0, FCF_TITLEBAR | FCF_SIZEBORDER, "8.Helv", kStatusControls, 4},
};

MRESULT StatusProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

class StatusBarTest : public ::testing::Test {
protected:
    // The classes and the dialog must be registered before Load, which builds the controls from
    // them. The assertion stops a test whose frame did not load before it uses a missing widget.
    void SetUp() override {
        testres::Register();
        GuiRegisterStatusBar(nullptr);
        GuiRegisterStatusField(nullptr);
        GuiRegisterDialogs(kStatusDialogs, 1);
        frame.Set(0, kStatusFrame, "Frame", StatusProc);
        ASSERT_NE(frame.Load(GuiDesktopWindow()), 0);
        bar.Set(frame, kBar);
        for (int i = 0; i < 3; ++i) fields[i].Set(frame, kFields[i]);
        kit::test::WidgetOf(frame)->show();
        kit::test::ProcessEvents();
    }
    void TearDown() override {
        frame.Unload();
        kit::test::ProcessEvents();
    }
    QWidget* Bar() { return kit::test::WidgetOf(bar); }
    QLabel* Field(int i) { return qobject_cast<QLabel*>(kit::test::WidgetOf(fields[i])); }
    QWidget* Client() { return static_cast<kit::HostWidget*>(kit::test::WidgetOf(frame))->Client(); }
    // The fields lie inside the bar, left to right, apart from each other.
    void ExpectFieldsInsideBar() {
        // Starting at 0 makes the first field begin at column 1 or later, clear of the bar's left
        // edge.
        int right = 0;
        for (int i = 0; i < 3; ++i) {
            const QRect r = Field(i)->geometry();
            EXPECT_EQ(Field(i)->parentWidget(), Bar()) << i;
            EXPECT_TRUE(Bar()->rect().contains(r)) << i;
            EXPECT_GT(r.left(), right) << i;
            EXPECT_GT(r.width(), 0) << i;
            right = r.right();
        }
    }

    _WINDOW frame;
    _WINDOW bar;
    _WINDOW fields[3];
};

TEST_F(StatusBarTest, FieldsSitInsideTheBarAlongTheBottom) {
    // Y counts upwards from the bottom edge, so 0 means the bar stands on it.
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y), 0);
    EXPECT_EQ(bar.GetProperty(KIT_PROP_WIDTH), Client()->width());
    EXPECT_GT(bar.GetProperty(KIT_PROP_HEIGHT), Field(0)->height());
    ExpectFieldsInsideBar();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Field(i)->font().pointSize(), 8) << i;
    EXPECT_EQ(fields[0].GetString(KIT_PROP_TEXT), String("UNTITLED.CFG"));
    EXPECT_EQ(fields[1].GetString(KIT_PROP_TEXT), String(""));
    // A taller bar keeps its bottom edge.
    bar.SetProperty(KIT_PROP_HEIGHT, 30L);
    EXPECT_EQ(bar.GetProperty(KIT_PROP_HEIGHT), 30);
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y), 0);
}

TEST_F(StatusBarTest, FieldTextsCanBeSetFromAnyThread) {
    std::thread worker([&] {
        fields[1].SetProperty(KIT_PROP_TEXT, "Reading the log: 42%");
        fields[2].SetProperty(KIT_PROP_TEXT, String("21/12/26"));
    });
    // The main thread keeps running events while the worker sets the texts. Joining first could
    // leave both waiting for each other. Field 2 is set last, so once its text shows, field 1 has
    // been set too.
    kit::test::ProcessEventsUntil([&] { return Field(2)->text() == QStringLiteral("21/12/26"); });
    worker.join();
    EXPECT_EQ(Field(1)->text(), QStringLiteral("Reading the log: 42%"));
    String read;
    std::thread reader([&] { read = fields[1].GetString(KIT_PROP_TEXT); });
    kit::test::ProcessEventsUntil([&] { return !read.IsNull(); });
    reader.join();
    EXPECT_EQ(read, String("Reading the log: 42%"));
    fields[1].SetProperty(KIT_PROP_TEXT, String());  // null clears
    EXPECT_EQ(fields[1].GetString(KIT_PROP_TEXT), String(""));
}

TEST_F(StatusBarTest, BarSpansTheWindowAndFieldsKeepTheirShares) {
    const int before = Client()->width();
    const double share = static_cast<double>(Field(1)->width()) / Bar()->width();
    const int right = Bar()->width() - Field(2)->geometry().right();
    QWidget* host = kit::test::WidgetOf(frame);
    host->resize(host->width() * 2, host->height() + 40);
    kit::test::ProcessEvents();
    ASSERT_GT(Client()->width(), before);
    EXPECT_EQ(Bar()->width(), Client()->width());
    EXPECT_EQ(bar.GetProperty(KIT_PROP_Y), 0);  // still along the bottom
    ExpectFieldsInsideBar();
    // The gaps do not grow, so the share moves a little. With the resource figures taken as
    // pixels, 94 of 289 (0.325) becomes 192 of 578 (0.332).
    EXPECT_NEAR(static_cast<double>(Field(1)->width()) / Bar()->width(), share, 0.03);
    // This holds exactly, without rounding loss: the last field's shift and share add up to the
    // whole of the extra width.
    EXPECT_EQ(Bar()->width() - Field(2)->geometry().right(), right);  // the margin stays
    fields[0].SetProperty(KIT_PROP_TEXT, "QUORVANT.CFG");
    fields[1].SetProperty(KIT_PROP_TEXT, "Daily connections");
    fields[2].SetProperty(KIT_PROP_TEXT, "21/12/26");
    // Asks for the first size again. Field positions are worked out from the loaded layout each
    // time, so rounding does not build up over resizes.
    host->resize(host->width() / 2, host->height() - 40);
    kit::test::ProcessEvents();
    EXPECT_EQ(Bar()->width(), Client()->width());
    ExpectFieldsInsideBar();
    ASSERT_TRUE(kit::test::SavePicture(frame, "status_bar.png"));
}

// A field is one line of its font high, frame included: the letters that
// reach below the line and those above it are drawn whole all the same.
TEST_F(StatusBarTest, TextsShowTheirAscendersAndDescendersWhole) {
    fields[1].SetProperty(KIT_PROP_TEXT, "Deselect the typography");
    kit::test::ProcessEvents();
    QLabel* field = Field(1);
    const QImage picture = field->grab().toImage();
    // The rows that hold ink of the text, between the frame's side lines.
    int top = -1, bottom = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = field->frameWidth() + 1; x < picture.width() - field->frameWidth() - 1; ++x)
            if (qGray(picture.pixel(x, y)) < 100) {
                // The first dark row sets top and each later one moves bottom. One dark pixel is
                // enough for a row.
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    // Without any ink both stay at -1 and the height below would come out as 1, so the test stops
    // here.
    ASSERT_GE(top, 0);
    const QRect ink = QFontMetrics(field->font()).tightBoundingRect(QStringLiteral("Deselect the typography"));
    EXPECT_GE(bottom - top + 1, ink.height()) << "drawn " << bottom - top + 1 << " of " << ink.height() << " rows";
}

}  // namespace

// The graph control through a loaded dialog: items, scale, titles, hiding,
// and pictures of bars and a pie.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QImage>

#include <cmath>
#include <functional>
#include <map>

#include "kit/components.h"
#include "test_resources.h"
#include "window_internal.h"

namespace {

// The dialog table and the fixture both use these ids: SetUp loads the dialog by the first and
// finds the control inside it by the second, so table and lookup have to agree.
constexpr int kGraphDialog = 9100;
constexpr int kGraph = 9101;

const ControlResource kGraphControls[] = {
    {WC_GRAPH_KIT, kGraph, "", 3, 12, 220, 130, WS_VISIBLE},
};
const DialogResource kGraphDialogs[] = {
    {kGraphDialog, "Graph", 10, 10, 230, 150, 0, FCF_TITLEBAR, "8.Helv", kGraphControls, 1},
};

class GraphTest : public ::testing::Test {
protected:
    // The order matters: resources, dialog table and window class are registered before Load,
    // which builds the dialog from them, and the graph is looked up by id in the dialog once that
    // is loaded.
    void SetUp() override {
        testres::Register();
        GuiRegisterDialogs(kGraphDialogs, 1);
        WinRegisterClass(nullptr, WC_GRAPH_KIT, GuiGraphWndProc, CS_SYNCPAINT | CS_SIZEREDRAW, 24);
        dialog.Set(0, kGraphDialog, "Dialog", testres::DialogProc);
        // A failed load ends SetUp here, and gtest then skips the test body but still runs
        // TearDown.
        ASSERT_NE(dialog.Load(GuiDesktopWindow()), 0);
        graph.Set(dialog, kGraph);
    }
    void TearDown() override {
        dialog.Unload();
        // Events left over from the unloaded dialog are handled here, so that they do not run into
        // the next test.
        kit::test::ProcessEvents();
    }

    // Handles waiting events first, so changes a test has just made are in the picture. The grab
    // renders the widget itself and needs nothing visible on a screen. The result of save is not
    // looked at: a path that cannot be written does not fail the test.
    QImage Picture(const char* path) {
        kit::test::ProcessEvents();
        QImage image = kit::test::WidgetOf(graph)->grab().toImage();
        image.save(QString::fromLocal8Bit(path), "PNG");
        return image;
    }
    // Pixels of roughly this colour in the picture.
    static int CountColour(const QImage& image, QRgb colour) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                QRgb p = image.pixel(x, y);
                // Each channel may differ by at most 11 either way, so a red of 0x2E (46) matches
                // 35 to 57. Alpha is not compared.
                if (std::abs(qRed(p) - qRed(colour)) < 12 && std::abs(qGreen(p) - qGreen(colour)) < 12 &&
                    std::abs(qBlue(p) - qBlue(colour)) < 12)
                    ++n;
            }
        return n;
    }

    _WINDOW dialog;
    _WINDOW graph;
};

TEST_F(GraphTest, CountAcceptsOneToHundredOnly) {
    struct Case {
        // The rows build on each other: a refused count leaves the one before it in place, so 0,
        // 101 and -3 still read 5 from the first row. 100 and 1 are the accepted ends of the
        // range.
        long set;
        long expect;
    } cases[] = {{5, 5}, {0, 5}, {101, 5}, {-3, 5}, {100, 100}, {1, 1}};
    for (const Case& c : cases) {
        graph.SetProperty(KIT_PROP_GRAPH_COUNT, c.set);
        EXPECT_EQ(graph.GetProperty(KIT_PROP_GRAPH_COUNT), c.expect) << c.set;
    }
}

TEST_F(GraphTest, ValuesOutsideTheCountOrNegativeAreIgnored) {
    // With a count of 3 the valid items are 0 to 2, so 3 is the first index outside. Reading
    // outside gives 0 or an empty label, and the refused -5 leaves item 1 at its initial 0.
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 3);
    GraphSetValue(graph, 0, 10);
    GraphSetValue(graph, 1, -5);
    GraphSetValue(graph, 3, 99);
    GraphSetValue(graph, -1, 99);
    GraphSetLabel(graph, 0, "first");
    GraphSetLabel(graph, 3, "outside");
    EXPECT_EQ(GraphValue(graph, 0), 10);
    EXPECT_EQ(GraphValue(graph, 1), 0);
    EXPECT_EQ(GraphValue(graph, 3), 0);
    EXPECT_EQ(GraphLabel(graph, 0), String("first"));
    EXPECT_TRUE(GraphLabel(graph, 3).IsEmpty());
}

TEST_F(GraphTest, LoweringTheScaleClearsValuesAndEachValueRaisesIt) {
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 4);
    // Starting from 1 lets the first value lift the scale to 40; the 25 that follows is smaller
    // and must not pull it down again.
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 1);
    GraphSetValue(graph, 0, 40);
    GraphSetValue(graph, 1, 25);
    EXPECT_EQ(graph.GetProperty(KIT_PROP_GRAPH_SCALE), 40);
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 40);  // not lower: values stay
    EXPECT_EQ(GraphValue(graph, 0), 40);
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 1);   // lower: cleared
    EXPECT_EQ(GraphValue(graph, 0), 0);
    EXPECT_EQ(GraphValue(graph, 1), 0);
    EXPECT_EQ(graph.GetProperty(KIT_PROP_GRAPH_SCALE), 1);
}

TEST_F(GraphTest, TitlesKeepThirtyCharacters) {
    graph.SetProperty(KIT_PROP_GRAPH_YTITLE, "Duration (Mins.)");
    // The 40 characters are cut to the first 30, while the 16 of the other title come back
    // unchanged.
    graph.SetProperty(KIT_PROP_GRAPH_XTITLE, String::Repeat('x', 40));
    EXPECT_EQ(graph.GetString(KIT_PROP_GRAPH_YTITLE), String("Duration (Mins.)"));
    EXPECT_EQ(graph.GetString(KIT_PROP_GRAPH_XTITLE), String::Repeat('x', 30));
}

TEST_F(GraphTest, HiddenWhileValuesAreSetThenShown) {
    WinShowWindow(graph.Handle(), false);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 2);
    GraphSetValue(graph, 1, 7);
    QWidget* widget = kit::test::WidgetOf(graph);
    // isVisibleTo asks whether the graph itself is hidden within its parent; isVisible would also
    // be false whenever the dialog is not on screen.
    EXPECT_FALSE(widget->isVisibleTo(widget->parentWidget()));
    EXPECT_EQ(GraphValue(graph, 1), 7);
    GraphShow(graph);
    EXPECT_TRUE(widget->isVisibleTo(widget->parentWidget()));
    GraphShow(graph);  // already shown: stays shown
    EXPECT_TRUE(widget->isVisibleTo(widget->parentWidget()));
}

TEST_F(GraphTest, BarsUseTheColourIndex) {
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0);
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 1);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 12);
    const char* labels[] = {"CompuNet", "MailBox", "NewsLine", "Archie", "BBS One", "Gopher",
                            "FidoNet", "Telnet", "Usenet", "IRC", "WAIS", "Veronica"};
    for (int i = 0; i < 12; ++i) {
        // Spreads the values between 5 and 84 without a visible order: items 0 to 3 get 5, 42, 79
        // and 26. The scale set to 1 above grows with them.
        GraphSetValue(graph, i, (i * 37) % 90 + 5);
        GraphSetLabel(graph, i, labels[i]);
    }
    graph.SetProperty(KIT_PROP_GRAPH_YTITLE, "Duration (Mins.)");
    graph.SetProperty(KIT_PROP_GRAPH_XTITLE, "Service");
    struct Case {
        int index;
        QRgb colour;
        const char* file;
    } cases[] = {{0, qRgb(0x2E, 0xA0, 0x44), "/tmp/qv-graph-bars-green.png"},
                 {2, qRgb(0x2B, 0x6C, 0xD0), "/tmp/qv-graph-bars-blue.png"},
                 {4, qRgb(0xC8, 0xC8, 0xC8), "/tmp/qv-graph-bars-grey.png"}};
    for (const Case& c : cases) {
        // Only the colour changes between the pictures; values and labels stay from the loop
        // above.
        graph.SetProperty(KIT_PROP_GRAPH_COLOUR, c.index);
        QImage image = Picture(c.file);
        // A lower bound and not an exact count, because the bars' area depends on the space that
        // fonts and labels leave.
        EXPECT_GT(CountColour(image, c.colour), 500) << c.index;
    }
}

TEST_F(GraphTest, ManyNarrowBarsStillPaint) {
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0);
    graph.SetProperty(KIT_PROP_GRAPH_COLOUR, 2);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 100);
    for (int i = 0; i < 100; ++i) {
        // Values run from 30 to 99, so even the lowest of the 100 bars has some height to be
        // counted.
        GraphSetValue(graph, i, 30 + (i * 13) % 70);
        GraphSetLabel(graph, i, String("$") + GuiStr(i + 1) + "/01/99");
    }
    graph.SetProperty(KIT_PROP_GRAPH_XTITLE, "CPS");
    QImage image = Picture("/tmp/qv-graph-bars-100.png");
    EXPECT_GT(CountColour(image, qRgb(0x2B, 0x6C, 0xD0)), 300);
}

TEST_F(GraphTest, PieOfAtMostTwentySlicesSkipsZeroValues) {
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 1);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 25);
    for (int i = 0; i < 25; ++i) {
        const int value = i == 3 ? 0 : 5 + i;  // item 3 costs nothing: no slice
        GraphSetValue(graph, i, value);
        GraphSetLabel(graph, i, String("Service ") + GuiStr(i) + " $" + GuiStr(value));
    }
    // The count property still reports all 25 items, whatever the pie draws.
    EXPECT_EQ(graph.GetProperty(KIT_PROP_GRAPH_COUNT), 25);
    QImage image = Picture("/tmp/qv-graph-pie.png");
    EXPECT_GT(CountColour(image, qRgb(0x2B, 0x6C, 0xD0)), 50);   // slice 0
    // Zero pixels also means that no other slice or label may come within the tolerance of this
    // colour.
    EXPECT_EQ(CountColour(image, qRgb(0xD0, 0x3A, 0x30)), 0);    // slice 3 has value 0
}

TEST_F(GraphTest, SmallPieWithFewSlices) {
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 1);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 3);
    // Of the sum 43 the second item takes 30, about 70 percent of the circle, while the last gets
    // a sliver of roughly 8 degrees.
    const int values[] = {12, 30, 1};
    const char* labels[] = {"CompuNet $12", "Internet Prov $30", "MailBox $1"};
    for (int i = 0; i < 3; ++i) {
        GraphSetValue(graph, i, values[i]);
        GraphSetLabel(graph, i, labels[i]);
    }
    QImage image = Picture("/tmp/qv-graph-pie-3.png");
    EXPECT_GT(CountColour(image, qRgb(0xE0, 0x8A, 0x1E)), 300);  // the biggest slice
}

// Every label drawn is whole, inside the graph and clear of the others;
// when not all fit, every n-th one is drawn, from the first.
TEST_F(GraphTest, LabelsAreDrawnWholeAndThinnedWhenTheyCannotAllFit) {
    // The text repeats after 18 items (0 and 18 both give "$10/10/26"), so a label is identified
    // by its item and not by its text.
    auto date = [](int i) { return String("$") + GuiStr(10 + i % 18) + "/" + GuiStr(10 + i % 3) + "/26"; };
    // The umlaut and the euro sign put the text's conversion to QString and back to the test in
    // the comparison below.
    auto service = [](int i) { return String("Jürgen's €uro Mailbox Net ") + GuiStr(i); };
    const char* names[] = {"Nightowl Exchange", "Harbour Net", "CompuLink BBS"};
    struct Case {
        const char* what;
        int count;
        std::function<String(int)> label;
        bool all;
    };
    const Case cases[] = {
        {"20 dates", 20, date, true},
        {"100 dates", 100, date, false},
        {"3 services", 3, [&](int i) { return String(names[i]); }, true},
        {"12 long names", 12, service, false},
    };
    QWidget* widget = kit::test::WidgetOf(graph);
    // The widths checked below are measured in the widget's own font, so they hold for labels
    // drawn in that font.
    const QFontMetricsF fm(widget->font());
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0);
    graph.SetProperty(KIT_PROP_GRAPH_YTITLE, "Duration (Mins.)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The values of the case before reach above 1, so this lowers the scale and clears them;
        // no old bar carries over.
        graph.SetProperty(KIT_PROP_GRAPH_SCALE, 1);
        graph.SetProperty(KIT_PROP_GRAPH_COUNT, c.count);
        for (int i = 0; i < c.count; ++i) {
            GraphSetValue(graph, i, 5 + (i * 7) % 40);
            GraphSetLabel(graph, i, c.label(i));
        }
        // Has to come before GraphLabelsShown, which reports the last painting: the grab paints
        // the current labels.
        Picture((std::string("/tmp/qv-graph-labels-") + std::to_string(c.count) + ".png").c_str());
        const std::vector<kit::ShownGraphLabel> shown = kit::GraphLabelsShown(graph.Handle());
        // Fatal, because the step is taken from the first two entries.
        ASSERT_GE(shown.size(), 2u);
        const int every = shown[1].item - shown[0].item;
        EXPECT_EQ(shown[0].item, 0);
        // Rounds up, as item 0 counts too: 100 items at a step of 7 would give 106 / 7 = 15
        // labels, items 0 to 98.
        EXPECT_EQ(shown.size(), static_cast<std::size_t>((c.count + every - 1) / every));
        if (c.all)
            EXPECT_EQ(every, 1);
        else
            EXPECT_GT(every, 1);
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const kit::ShownGraphLabel& label = shown[k];
            SCOPED_TRACE(label.text.toStdString());
            EXPECT_EQ(label.item, static_cast<int>(k) * every);
            EXPECT_EQ(kit::FromQt(label.text), c.label(label.item));
            // An upright label's text runs along the height of its box. The half pixel allowed
            // below absorbs rounding.
            const double length = label.upright ? label.box.height() : label.box.width();
            EXPECT_GE(length + 0.5, fm.horizontalAdvance(label.text));
            EXPECT_GE(label.box.left(), -0.5);
            EXPECT_LE(label.box.right(), widget->width() + 0.5);
            EXPECT_LE(label.box.bottom(), widget->height() + 0.5);
            if (k > 0) {
                // Boxes that merely touch at an edge do not intersect for QRectF, so labels may
                // stand edge to edge.
                EXPECT_FALSE(label.box.intersects(shown[k - 1].box));
            }
        }
    }
}

// The plot's background sets the bars off: kept where they already stand
// out on the page's colour, else one they do.
TEST_F(GraphTest, BarsStandOutOnThePlotWhateverThePagesColour) {
    // kept tells whether the plot should have the page's own colour. Grey bars on 0xCCCCCC have a
    // contrast of about 1.04 and on white about 1.67, both under the 2.0 asked below, so the plot
    // must differ; on black they reach about 12.5 and it stays.
    struct Case {
        int index;
        long page;
        bool kept;
    } cases[] = {{4, 0xCCCCCC, false}, {0, 0xCCCCCC, true}, {2, 0xCCCCCC, true},
                 {4, 0xFFFFFF, false}, {2, 0x2060C0, false}, {4, 0x000000, true}};
    // Indexed by the colour property; the zeros at 1 and 3 fill places that no case uses.
    const QRgb bars[] = {qRgb(0x2E, 0xA0, 0x44), 0, qRgb(0x2B, 0x6C, 0xD0), 0, qRgb(0xC8, 0xC8, 0xC8)};
    // Relative luminance from 0 for black to 1 for white: the sRGB channels are made linear first,
    // then weighted, green heaviest.
    auto luminance = [](QRgb c) {
        auto linear = [](int v) {
            const double x = v / 255.0;
            return x <= 0.04045 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, 10);
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 100);
    for (const Case& c : cases) {
        // Prints in decimal: 0xCCCCCC appears as 13421772 in a failure.
        SCOPED_TRACE(c.page);
        SCOPED_TRACE(c.index);
        graph.SetColour(3, c.page);
        graph.SetProperty(KIT_PROP_GRAPH_COLOUR, c.index);
        // Half of the scale of 100, which leaves the upper half of the plot free for the sampling
        // below.
        for (int i = 0; i < 10; ++i) GraphSetValue(graph, i, 50);
        const QImage image = Picture("/tmp/qv-graph-plot.png");
        // Above the half-high bars: the plot's background, grid lines aside.
        std::map<QRgb, int> seen;
        // Samples the middle fifth of the width, between a sixth and a third of the height. In a
        // 600 by 300 picture that is x 240 to 359 and y 50 to 99. The most frequent colour is
        // taken, so thin grid lines are outvoted.
        for (int y = image.height() / 6; y < image.height() / 3; ++y)
            for (int x = image.width() * 2 / 5; x < image.width() * 3 / 5; ++x) ++seen[image.pixel(x, y)];
        const QRgb plot = std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) {
                              return a.second < b.second;
                          })->first;
        // QImage::pixel returns opaque pixels with alpha 0xFF; without it the comparison with the
        // plot's colour could never match.
        const QRgb page = static_cast<QRgb>(0xFF000000u | static_cast<unsigned long>(c.page));
        EXPECT_EQ(plot == page, c.kept) << std::hex << plot;
        const double a = luminance(plot);
        const double b = luminance(bars[c.index]);
        // The lighter colour goes on top, so the ratio is at least 1 whichever of the two it is,
        // and the 0.05 keeps the divisor above zero for black.
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 2.0) << std::hex << plot;
        EXPECT_GT(CountColour(image, bars[c.index]), 500);
    }
}

}  // namespace

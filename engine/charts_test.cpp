/*
 * Tests the charts through the real page controls: a test fills the tables, sets the radio buttons
 * and the spin control, calls DrawChart and reads back graph and caption. SetUp plants marker
 * texts in the caption and titles, so a test can tell "left alone" from "set". The later tests run
 * the report worker or the detail builder on a thread of its own, while the test's thread plays
 * the GUI thread and keeps processing events. They check the finished lists, that the GUI stays
 * responsive, and that StopFlag ends a report early.
 */
#include "engine/charts.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <limits>

#include "engine/detail_report.h"
#include "engine/report_test_support.h"
#include "engine/summary_report.h"

namespace {

using namespace report_test;

// The control numbers must agree with those in charts.cpp, which are local to that file. The costs
// button appears only here, since DrawChart takes costs as the case left over.
enum : int {
    kSummary = 3141,
    kDetail = 3142,
    kCosts = 3143,
    kTransfers = 3144,
    kPoints = 3146,
    kSecs = 3147,
    kMins = 3148,
    kHrs = 3149,
    kGraph = 3151,
    kCaption = 3152,
};

class ChartTest : public ::testing::Test {
protected:
    // Every test starts from the summary chart in seconds with up to 100 points. A test that names
    // no kind or unit relies on this.
    void SetUp() override {
        EnsurePages();
        UsualPreferences();
        Preferences.IncludeDayOfWeek = 0;
        graph_.Set(ChartPage, kGraph);
        caption_.Set(ChartPage, kCaption);
        Choose(kSummary);
        Unit(kSecs);
        Points(100);
        // Marker texts: a caption still reading "previous" after DrawChart proves that the drawing
        // function returned before setting it.
        caption_.SetProperty(KIT_PROP_TEXT, "previous");
        graph_.SetProperty(KIT_PROP_GRAPH_XTITLE, "old x");
        graph_.SetProperty(KIT_PROP_GRAPH_YTITLE, "old y");
    }
    void TearDown() override { NoCosts(); }

    static void Check(int id, int on) {
        _WINDOW button;
        button.Set(ChartPage, id);
        button.SetProperty(KIT_PROP_CHECKED, static_cast<long>(on));
    }
    // Sets all four buttons, one on and the others off, because DrawChart takes the first checked
    // one it finds.
    static void Choose(int kind) {
        for (int id : {kSummary, kDetail, kCosts, kTransfers}) Check(id, id == kind ? 1 : 0);
    }
    // A unit of 0 matches none of the buttons and so clears all three.
    static void Unit(int unit) {
        for (int id : {kSecs, kMins, kHrs}) Check(id, id == unit ? 1 : 0);
    }
    static void Points(long points) {
        _WINDOW spin;
        spin.Set(ChartPage, kPoints);
        spin.SetProperty(KIT_PROP_SPIN_VALUE, points);
    }

    bool Shown() const { return graph_.GetProperty(KIT_PROP_VISIBLE) != 0; }
    long Count() const { return graph_.GetProperty(KIT_PROP_GRAPH_COUNT); }
    int Value(int item) const { return GraphValue(graph_, item); }
    std::string Label(int item) const { return GraphLabel(graph_, item).Std(); }
    std::string Caption() const { return caption_.GetString(KIT_PROP_TEXT).Std(); }
    std::string YTitle() const { return graph_.GetString(KIT_PROP_GRAPH_YTITLE).Std(); }
    std::string XTitle() const { return graph_.GetString(KIT_PROP_GRAPH_XTITLE).Std(); }

    // Constructed before SetUp runs and, as the first member, destroyed last, after TearDown and
    // after both window objects.
    SavedReportState saved_;
    _WINDOW graph_;
    _WINDOW caption_;
};

// Units are cut, not rounded: 7199 seconds are 1 hour and 7200 are 2. The last case checks no unit
// at all, which must give the value 0 and leave the axis title as it was.
TEST_F(ChartTest, ChartUnitsAndAxisTitles) {
    struct Case {
        int unit;  // 0: none checked
        std::int32_t seconds;
        std::int32_t value;
        const char* title;
    };
    const Case cases[] = {
        {kSecs, 119, 119, "Duration (Secs.)"}, {kMins, 119, 1, "Duration (Mins.)"},
        {kMins, 59, 0, "Duration (Mins.)"},    {kHrs, 7199, 1, "Duration (Hrs.)"},
        {kHrs, 7200, 2, "Duration (Hrs.)"},    {0, 7200, 0, "old y"},
    };
    for (const Case& c : cases) {
        Unit(c.unit);
        // Put back for each case, otherwise the last one would find the title of the case before
        // it.
        graph_.SetProperty(KIT_PROP_GRAPH_YTITLE, "old y");
        EXPECT_EQ(SecondsToChartUnit(c.seconds), c.value) << c.unit << " " << c.seconds;
        SetDurationAxisTitle();
        EXPECT_EQ(YTitle(), c.title);
    }
}

TEST_F(ChartTest, ScaleKeepsValuesWithin16Bits) {
    EXPECT_EQ(ChartScaleFor(0), 1);
    EXPECT_EQ(ChartScaleFor(32767), 1);
    EXPECT_EQ(ChartScaleFor(32768), 10);
    // The edge: 327674 plus 5, divided by 10, is 32767 and just fits.
    EXPECT_EQ(ChartScaleFor(327674), 10);
    EXPECT_EQ(ChartScaleFor(327675), 100);  // 32768 after rounding
    // The largest 32-bit value: dividing by 10000 still leaves 214748, by 100000 it leaves 21475.
    EXPECT_EQ(ChartScaleFor(2147483647), 100000);
}

// ALPHANET's connections of 1800, 1200 and 600 seconds add up to 60 minutes, BETANET's 300 seconds
// are 5.
TEST_F(ChartTest, SummaryChart) {
    ReadFixtureLog();
    Preferences.IncludeDayOfWeek = 0;
    Unit(kMins);
    DrawChart();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(graph_.GetProperty(KIT_PROP_GRAPH_TYPE), 0);
    EXPECT_EQ(graph_.GetProperty(KIT_PROP_GRAPH_COLOUR), 0);
    EXPECT_EQ(Value(0), 60);
    EXPECT_EQ(Value(1), 5);
    EXPECT_EQ(Label(0), "ALPHANET");
    EXPECT_EQ(Label(1), "BETANET");
    EXPECT_EQ(XTitle(), "");
    EXPECT_EQ(YTitle(), "Duration (Mins.)");
    // Both end days count: 30 March, 31 March and 1 April make 3.
    EXPECT_EQ(Caption(), "03/30/1996 - 04/01/1996 (3 days)");
}

// Three points out of four connections: the oldest, of 600 seconds, is left out until the spin
// control allows 5.
TEST_F(ChartTest, DetailChartTakesTheMostRecentConnections) {
    ReadFixtureLog();
    Preferences.IncludeDayOfWeek = 0;
    Choose(kDetail);
    Points(3);
    DrawChart();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(graph_.GetProperty(KIT_PROP_GRAPH_COLOUR), 2);
    EXPECT_EQ(Value(0), 1800);  // 1 April
    EXPECT_EQ(Value(1), 1200);  // 31 March
    EXPECT_EQ(Value(2), 300);   // BETANET on 30 March
    // Labels put the day first, the caption puts the month first: both mean 1 April here.
    EXPECT_EQ(Label(0), "$01/04/96");
    EXPECT_EQ(Caption(), "03/30/1996 - 04/01/1996 (3 days)");

    // Points 5 with four connections: four bars.
    Points(5);
    DrawChart();
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(Value(3), 600);
}

// A cost of exactly 0 leaves the currency symbol out. A single connection is both the oldest and
// the newest, so the caption has the same date twice and counts 1 day.
TEST_F(ChartTest, DetailLabelHasNoCurrencyWithoutCost) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 90, 0.0f, EVENT_CONNECTION);
    Choose(kDetail);
    DrawChart();
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(Label(0), "04/03/96");
    EXPECT_EQ(Caption(), "03/04/1996 - 03/04/1996 (1 days)");
}

// Bar and label measure different things: the bar is the duration, 30 seconds, and the label the
// rate, 100 bytes per second.
TEST_F(ChartTest, TransferChart) {
    ReadFixtureLog();
    Preferences.IncludeDayOfWeek = 0;
    Choose(kTransfers);
    DrawChart();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(graph_.GetProperty(KIT_PROP_GRAPH_COLOUR), 4);
    EXPECT_EQ(XTitle(), "CPS");
    EXPECT_EQ(Value(0), 30);
    EXPECT_EQ(Label(0), "100");
    EXPECT_EQ(Value(1), 40);
    EXPECT_EQ(Label(1), "300");
    EXPECT_EQ(Caption(), "03/30/1996 - 03/31/1996 (2 days)");
}

// The table isn't empty here, but holds only a connection. The drawing function finds this out
// after its walk through the events and must still return before it touches the caption.
TEST_F(ChartTest, TransfersWithoutAnyTransferLeaveTheGraphHidden) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 90, 0.0f, EVENT_CONNECTION);
    Choose(kTransfers);
    DrawChart();
    EXPECT_FALSE(Shown());
    EXPECT_EQ(Caption(), "previous");
}

TEST_F(ChartTest, NoDataLeavesTheGraphHidden) {
    EmptyTables();
    for (int kind : {kSummary, kDetail, kCosts, kTransfers}) {
        Choose(kind);
        // Without this the graph would already be hidden from the round before, and the check
        // couldn't show that DrawChart hides it.
        GraphShow(graph_);  // as a previous chart left it
        DrawChart();
        EXPECT_FALSE(Shown()) << kind;
        EXPECT_EQ(Caption(), "previous");
    }
}

// Costs of 0.10, 0 and 2.50 become slices of 1, 0 and 3. All names share their first 12
// characters, so the labels differ only in the amount.
TEST_F(ChartTest, CostsChartShowsTwentyOfTwentyFiveServices) {
    EmptyTables();
    for (int i = 0; i < 25; ++i) {
        const std::string name = "SERVICE-NUMBER-" + std::to_string(i);
        const int s = AddService(name.c_str());
        AddEvent(s, MakeDateValue(1996, 3, 4), 3600, 60, i == 0 ? 0.10f : i == 1 ? 0.0f : 2.5f, EVENT_CONNECTION);
    }
    Choose(kCosts);
    DrawChart();
    ASSERT_TRUE(Shown());
    EXPECT_EQ(graph_.GetProperty(KIT_PROP_GRAPH_TYPE), 1);
    // The count covers all 25 services, though only items 0 to 19 receive a value.
    EXPECT_EQ(Count(), 25);
    EXPECT_EQ(Value(0), 1);  // 0.10 rounded up
    EXPECT_EQ(Label(0), "SERVICE-NUMB $1");
    EXPECT_EQ(Value(1), 0);
    EXPECT_EQ(Label(1), "SERVICE-NUMB $0");
    EXPECT_EQ(Value(19), 3);
    EXPECT_EQ(Label(19), "SERVICE-NUMB $3");
    // The first item past the limit: never set, so it reads 0 although its service cost 2.50.
    EXPECT_EQ(Value(20), 0);
    EXPECT_EQ(ChargedProviderList, String::Empty());
}

// One set of events taken through all four number paths: seconds that need a scale, minutes that
// don't, costs that do, and a transfer rate that appears only as text.
TEST_F(ChartTest, ValuesBeyond16BitsAreScaledAndSaySo) {
    EmptyTables();
    const int a = AddService("LONGNET");
    const int b = AddService("SHORTNET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 0, 40000, 50000.0f, EVENT_CONNECTION);
    AddEvent(b, MakeDateValue(1996, 3, 5), 0, 4000, 5000.0f, EVENT_CONNECTION);
    AddEvent(b, MakeDateValue(1996, 3, 5), 0, 1, 0.0f, EVENT_DOWNLOAD, "FAST.BIN", 100000);
    DrawChart();
    // 40000 seconds exceed 32767, so both bars are divided by 10, SHORTNET's 4000 becoming 400.
    EXPECT_EQ(Value(0), 4000);
    EXPECT_EQ(Value(1), 400);
    EXPECT_EQ(YTitle(), "Duration (Secs. x 10)");

    Unit(kMins);
    DrawChart();
    // 40000 / 60 is 666, which fits, so the title loses its "x 10" again.
    EXPECT_EQ(Value(0), 666);
    EXPECT_EQ(YTitle(), "Duration (Mins.)");

    Choose(kCosts);
    DrawChart();
    EXPECT_EQ(Value(0), 5000);  // proportions kept
    EXPECT_EQ(Value(1), 500);
    EXPECT_EQ(Label(0), "LONGNET $50000");  // the label keeps the true amount

    Choose(kTransfers);
    DrawChart();
    EXPECT_EQ(Label(0), "100000");  // a rate beyond 16 bits is not wrapped
}

// Ten times 0.10 in float ends slightly above 1. Rounded to 100 cents first, it gives a slice of
// 1, where rounding up directly would give 2. A true 2.01 must still become 3.
TEST_F(ChartTest, CostsAreRoundedUpFromTheirCents) {
    EmptyTables();
    const int a = AddService("TENCALLS");
    for (int i = 0; i < 10; ++i) AddEvent(a, MakeDateValue(1996, 3, 4), 3600 + i * 100, 60, 0.10f, EVENT_CONNECTION);
    const int b = AddService("JUSTOVER");
    AddEvent(b, MakeDateValue(1996, 3, 4), 9000, 60, 2.01f, EVENT_CONNECTION);
    // Makes sure the drift is really there: with a sum of exactly 1 this test would prove nothing.
    ASSERT_GT(ServiceTotals.cost[a], 1.0f);  // float sums drift above the whole amount
    Choose(kCosts);
    DrawChart();
    EXPECT_EQ(Value(0), 1);
    EXPECT_EQ(Label(0), "TENCALLS $1");
    EXPECT_EQ(Value(1), 3);
}

// The limit is 12 characters, not bytes. In the second name, 12 bytes would end inside the second
// euro sign, which takes three bytes in UTF-8.
TEST_F(ChartTest, CostLabelsCutNamesAtWholeCharacters) {
    EmptyTables();
    const int a = AddService("Nürnberg Online");
    const int b = AddService("Grüße €€€€€€€€€");
    const int c = AddService("M\xfcnchen Latin-1 Netz");  // an old code page's byte: one character
    for (int s : {a, b, c}) AddEvent(s, MakeDateValue(1996, 3, 4), 3600, 60, 1.0f, EVENT_CONNECTION);
    Choose(kCosts);
    DrawChart();
    EXPECT_EQ(Label(0), "Nürnberg Onl $1");
    EXPECT_EQ(Label(1), "Grüße €€€€€€ $1");
    EXPECT_EQ(Label(2), "München Lati $1");  // as the graph shows it
}

// Infinity is clamped to 2147483647, which at a scale of 100000 draws as 21475. Infinity plus
// minus infinity is not a number and must come out as 0 before it is converted to an integer.
TEST_F(ChartTest, CostsBeyondFloatRangeGiveWholeSlices) {
    EmptyTables();
    const float inf = std::numeric_limits<float>::infinity();
    const int a = AddService("ENDLESS");
    const int b = AddService("NOCOST");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 60, inf, EVENT_CONNECTION);
    AddEvent(b, MakeDateValue(1996, 3, 4), 7200, 60, inf, EVENT_CONNECTION);
    AddEvent(b, MakeDateValue(1996, 3, 4), 9000, 60, -inf, EVENT_CONNECTION);  // the sum is no number
    Choose(kCosts);
    DrawChart();
    EXPECT_EQ(Label(0), "ENDLESS $2147483647");
    EXPECT_EQ(Value(0), 21475);
    EXPECT_EQ(Label(1), "NOCOST $0");
    EXPECT_EQ(Value(1), 0);
}

// Both services use the same provider, so its monthly charge goes into the first slice, 11, and
// not into the second, 2.
TEST_F(ChartTest, MonthlyChargesCountOnceInTheCostsChart) {
    TwoServicesSharingAChargedProvider();
    Choose(kCosts);
    DrawChart();
    EXPECT_EQ(Value(0), 11);
    EXPECT_EQ(Value(1), 2);
    // Drawn again: the list starts empty, so the charge is counted again.
    DrawChart();
    EXPECT_EQ(Value(0), 11);
}

// ---- Pictures of every chart kind (looked at by a person) ----

TEST_F(ChartTest, PicturesOfEveryChart) {
    ReadFixtureLog();
    Preferences.IncludeDayOfWeek = 0;  // so the caption fits under the graph
    // A few more events so that the bars and slices differ visibly.
    const int c = AddService("CompuLink BBS");
    const DateValue day = MakeDateValue(1996, 4, 2);
    AddEvent(c, day, 7 * 3600, 2700, 4.75f, EVENT_CONNECTION);
    // Labelled 2000, from 190000 bytes in 95 seconds. The upload below gives 5244 / 12 = 437.
    AddEvent(c, day, 7 * 3600 + 300, 95, 0.0f, EVENT_DOWNLOAD, "LHA213.ZIP", 190000);
    AddEvent(c, day, 7 * 3600 + 900, 12, 0.0f, EVENT_UPLOAD, "COMPU.REP", 5244);
    // Service 0 comes from the fixture log. A day later than the others, this connection becomes
    // the newest.
    AddEvent(0, day + 1, 20 * 3600, 1500, 1.80f, EVENT_CONNECTION);
    ChartPage.SetProperty(KIT_PROP_VISIBLE, 1L);
    struct Picture {
        int kind;
        int unit;
        const char* file;
    };
    const Picture pictures[] = {
        {kSummary, kMins, "/tmp/chart-summary.png"},
        {kDetail, kSecs, "/tmp/chart-detail.png"},
        {kCosts, kMins, "/tmp/chart-costs.png"},
        {kTransfers, kSecs, "/tmp/chart-transfers.png"},
    };
    for (const Picture& p : pictures) {
        Choose(p.kind);
        Unit(p.unit);
        DrawChart();
        // Lets the pending paint events run, so that the picture shows this chart and not the one
        // before.
        kit::test::ProcessEvents();
        EXPECT_TRUE(Shown());
        EXPECT_TRUE(kit::test::SavePicture(ChartPage, p.file)) << p.file;
    }
}

// ---- The worker on its threads, into the pages ----

class ReportWorkerTest : public ChartTest {};

TEST_F(ReportWorkerTest, BuildsSummaryChartAndDetailIntoThePages) {
    ReadFixtureLog();
    ReportFormat.prefsubses = ReportFormat.prefsubday = ReportFormat.prefsubwee = ReportFormat.prefsubyea = 1;
    Preferences.IncludeDayOfWeek = 1;
    Unit(kMins);
    StopFlag = 1;  // as the main window sets it before starting the worker
    const Thread worker = GuiCreateThread(ReportWorker, 0, GuiNullWindow());
    // Events must be processed while waiting: the lists are Qt widgets, which belong to this
    // thread, and the worker's lines have to reach them here.
    ASSERT_TRUE(kit::test::ProcessEventsUntil([&] { return worker.HasEnded(); }, 10000000));

    _WINDOW summary;
    summary.Set(SummaryPage, 3264);
    _WINDOW detail;
    detail.Set(DetailPage, 3264);
    ExpectGolden(ListLines(summary), "summary.txt");
    ExpectGolden(ListLines(detail), "detail_base.txt");
    // Both lists were scrolled to their ends.
    EXPECT_GT(summary.GetProperty(KIT_PROP_TOP_INDEX), 0);
    EXPECT_GT(detail.GetProperty(KIT_PROP_TOP_INDEX), 0);
    EXPECT_EQ(StopFlag, 0);  // cleared by the detail builder
    EXPECT_TRUE(Shown());
    EXPECT_EQ(Value(0), 60);

    // No accepted connection: the summary keeps its lines, the detail report
    // still runs on the events there are.
    const std::vector<String> before = ListLines(summary);
    // With no current service the summary has nothing to build from, while the event table stays
    // filled.
    ServiceTotals.currentIndex = -1;
    const Thread again = GuiCreateThread(ReportWorker, 0, GuiNullWindow());
    ASSERT_TRUE(kit::test::ProcessEventsUntil([&] { return again.HasEnded(); }, 10000000));
    EXPECT_EQ(Joined(ListLines(summary)), Joined(before));
    EXPECT_EQ(detail.GetProperty(KIT_PROP_ITEM_COUNT), 57);
}

// Two events a day for half the table's size in days, so 1750 days fill all 3500 entries. Every
// third day belongs to BETANET.
TEST_F(ReportWorkerTest, FullTableIsBuiltWhileTheGuiThreadRuns) {
    // 3500 events: a connection and a transfer each day.
    EmptyTables();
    const int a = AddService("ALPHANET");
    const int b = AddService("BETANET");
    const DateValue first = MakeDateValue(1995, 1, 2);
    for (int i = 0; i < kEventTableSize / 2; ++i) {
        AddEvent(i % 3 == 0 ? b : a, first + i, 3600, 600 + i, 0.5f, EVENT_CONNECTION);
        AddEvent(i % 3 == 0 ? b : a, first + i, 3700, 60, 0.0f, EVENT_DOWNLOAD, "DAILY.ZIP", 60000);
    }
    // The loop must have filled the table to its last entry, or the test wouldn't cover the full
    // size.
    ASSERT_EQ(EventTable.lastIndex, kEventTableSize - 1);
    ReportFormat.logdescrip = "Full table";
    for (std::int16_t* key : {&ReportFormat.prefdetser, &ReportFormat.prefdetupl, &ReportFormat.prefdetdow,
                              &ReportFormat.prefsubday, &ReportFormat.prefsubmon, &ReportFormat.prefsubgra}) {
        *key = 1;
    }
    ReportFormat.prefsubses = ReportFormat.prefsubwee = ReportFormat.prefsubyea = 0;
    ReportFormat.prefdetbla = ReportFormat.prefdettot = 0;

    _WINDOW detail;
    detail.Set(DetailPage, 3264);
    // The GUI thread's own timer keeps firing while the worker writes.
    int ticks = 0;
    // Counts only ticks that saw the list longer than at the tick before, and past its first ten
    // lines. Ticks before the building starts or after it ends don't count.
    int ticksWhileBuilding = 0;
    long lastCount = -1;
    QTimer timer;
    // An interval of 0 fires each time the event loop has dealt with its waiting events, so a gap
    // between ticks measures how long the loop was held up.
    timer.setInterval(0);
    auto previous = std::chrono::steady_clock::now();
    std::chrono::steady_clock::duration longestGap{};
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const auto now = std::chrono::steady_clock::now();
        longestGap = std::max(longestGap, now - previous);
        previous = now;
        ++ticks;
        const long count = detail.GetProperty(KIT_PROP_ITEM_COUNT);
        if (count > 10 && count != lastCount) ++ticksWhileBuilding;
        lastCount = count;
    });
    // Also keeps the loop below turning: it waits for events, and without the timer it could sleep
    // on after the worker's last one and not look at HasEnded again.
    timer.start();
    const Thread worker = GuiCreateThread(ReportWorker, 0, GuiNullWindow());
    while (!worker.HasEnded()) QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    timer.stop();
    // For the record only: the longest time the GUI thread went without a tick.
    std::printf("[ measure  ] %d ticks, longest gap %.1f ms\n", ticks,
                std::chrono::duration<double, std::milli>(longestGap).count());

    const std::vector<String> lines = ListLines(detail);
    ASSERT_GT(lines.size(), 3u * kEventTableSize);
    // The row of asterisks closes a complete report, so the builder ran to its end.
    EXPECT_EQ(lines.back().Std(), std::string(10, ' ') + std::string(61, '*'));
    // The timer saw the list grow many times: no single long stall.
    EXPECT_GT(ticksWhileBuilding, 100) << ticks;
    EXPECT_EQ(detail.GetProperty(KIT_PROP_TOP_INDEX) > 0, true);
}

// Runs the detail builder alone, with 1000 connections, far more than it needs to reach the
// hundredth line.
TEST_F(ReportWorkerTest, StopFlagFromTheGuiThreadEndsTheDetailReport) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    for (int i = 0; i < 1000; ++i) AddEvent(a, MakeDateValue(1995, 1, 2) + i, 3600, 60, 0.0f, EVENT_CONNECTION);
    ReportFormat.prefdetser = 1;
    ReportFormat.prefsubgra = 1;
    ReportFormat.prefdettot = 0;
    _WINDOW detail;
    detail.Set(DetailPage, 3264);
    // The GUI thread sets the flag as the hundredth line arrives; the builder
    // then ends within the event it is writing.
    auto* widget = qobject_cast<QListWidget*>(kit::test::WidgetOf(detail));
    // The row signal comes from the list's model, so the test needs the Qt widget behind the
    // window object.
    ASSERT_NE(widget, nullptr);
    const QMetaObject::Connection stopper =
        QObject::connect(widget->model(), &QAbstractItemModel::rowsInserted, [widget] {
            // Lines arrive one by one, so the count passes through 100 and the flag is set there
            // once.
            if (widget->count() == 100) StopFlag = 1;
        });
    const Thread builder = GuiCreateThread(BuildDetailReport, 0, GuiNullWindow());
    ASSERT_TRUE(kit::test::ProcessEventsUntil([&] { return builder.HasEnded(); }, 10000000));
    // The handler must go before anything fills this list again, or it would set StopFlag in the
    // middle of another report.
    QObject::disconnect(stopper);
    const long count = detail.GetProperty(KIT_PROP_ITEM_COUNT);
    EXPECT_GE(count, 100);
    EXPECT_LE(count, 103);  // the rest of one connection: its two lines and a date line
    // The closing row of asterisks is missing, which shows that the report was cut short and
    // didn't finish by itself.
    EXPECT_NE(detail.GetItemText(static_cast<int>(count) - 1).Std(), std::string(10, ' ') + std::string(61, '*'));
    // The flag is global and would otherwise stay set for whatever runs next.
    StopFlag = 0;
}

}  // namespace

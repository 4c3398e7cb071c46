/*
 * Checks the detail report line by line against hand-built event tables, a fixture log and a log
 * read through the interpreter. Each test fills the tables, picks switches with BaseSwitches or
 * AllOff, then calls Run, which writes the report into a vector instead of a list box. Many
 * expectations are indexed from the front or the back of the lines, so a change in the number of
 * header lines or in the closing block shifts them. The fixture sets the preferences and title
 * that the expected texts rely on.
 */
#include "engine/detail_report.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/report_test_support.h"

namespace {

using namespace report_test;

// Report lines carry a left margin of ten blanks; expected texts are written without it and pass
// through here.
std::string L(const std::string& text) { return std::string(10, ' ') + text; }

// Pairs a format switch with its name, so that a loop can flip the field and name the matching
// golden file.
struct Switch {
    const char* key;
    std::int16_t ReportFormatRecord::*field;
};
// BaseSwitches and AllOff reach the switches through this table alone. A switch left out would
// keep its value from an earlier step and would get no golden comparison.
const Switch kSwitches[] = {
    {"prefdetser", &ReportFormatRecord::prefdetser}, {"prefdetupl", &ReportFormatRecord::prefdetupl},
    {"prefdetdow", &ReportFormatRecord::prefdetdow}, {"prefdetbla", &ReportFormatRecord::prefdetbla},
    {"prefdettot", &ReportFormatRecord::prefdettot}, {"prefsubses", &ReportFormatRecord::prefsubses},
    {"prefsubday", &ReportFormatRecord::prefsubday}, {"prefsubwee", &ReportFormatRecord::prefsubwee},
    {"prefsubmon", &ReportFormatRecord::prefsubmon}, {"prefsubyea", &ReportFormatRecord::prefsubyea},
    {"prefsubgra", &ReportFormatRecord::prefsubgra},
};

// Everything shown, every subtotal, no blank lines, not totals only.
void BaseSwitches() {
    // Sets everything first; the two exceptions must follow the loop or it would turn them on
    // again.
    for (const Switch& s : kSwitches) ReportFormat.*s.field = 1;
    ReportFormat.prefdetbla = 0;
    ReportFormat.prefdettot = 0;
}

void AllOff() {
    for (const Switch& s : kSwitches) ReportFormat.*s.field = 0;
}

class DetailReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The usual preferences come first, as the next line overrides one of them: without a
        // weekday in front, dates read "03/04/1996".
        UsualPreferences();
        Preferences.IncludeDayOfWeek = 0;
        StopFlag = 0;
        ReportFormat.logdescrip = "Test";
    }

    std::vector<std::string> Run() {
        // Several tests run the report more than once, so the lines of the previous run are
        // dropped here. The result is a copy and stays usable after the next run.
        lines_.clear();
        WriteDetailReport(list_);
        std::vector<std::string> out;
        for (const String& line : lines_) out.push_back(line.Std());
        return out;
    }

    SavedReportState saved_;
    std::vector<String> lines_;
    // Built from lines_, which is therefore declared before it.
    ReportList list_{lines_};
};

TEST_F(DetailReportTest, FixtureLogGoldenForEachSwitch) {
    ReadFixtureLog();
    // Six events. If the fixture log were read differently, every golden comparison below would
    // fail for the same reason, so the test ends here instead.
    ASSERT_EQ(EventTable.lastIndex, 5);
    BaseSwitches();
    Run();
    ExpectGolden(lines_, "detail_base.txt");
    for (const Switch& s : kSwitches) {
        // Back to the base before each flip, so that a golden file shows the effect of one switch
        // and flips do not pile up.
        BaseSwitches();
        ReportFormat.*s.field = ReportFormat.*s.field != 0 ? 0 : 1;
        Run();
        // The suffix is the state after the flip: prefdetbla is off in the base and gives
        // "detail_prefdetbla_on.txt", while prefdetser gives "detail_prefdetser_off.txt".
        const std::string name =
            std::string("detail_") + s.key + (ReportFormat.*s.field != 0 ? "_on" : "_off") + ".txt";
        ExpectGolden(lines_, name);
    }
}

// With all three event kinds off nothing is shown or counted. The day blocks shrink to their
// headings and the grand total to its range and length, without lines for calls, files or average
// cost.
TEST_F(DetailReportTest, NothingShownLeavesHeadingsOfTheEnabledBlocks) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(a, MakeDateValue(1996, 3, 4), 3700, 60, 0.0f, EVENT_DOWNLOAD, "A.ZIP", 6000);
    AddEvent(a, MakeDateValue(1996, 3, 5), 3600, 600, 1.0f, EVENT_CONNECTION);
    AllOff();
    ReportFormat.prefsubday = 1;
    ReportFormat.prefsubgra = 1;
    ReportFormat.prefdetbla = 1;
    const std::string stars(61, '*');
    EXPECT_EQ(Run(), (std::vector<std::string>{
                         L(std::string(28, ' ') + "Test"),
                         L(std::string(18, ' ') + "03/04/1996 to 03/05/1996"),
                         L(""),
                         L("DATE"),
                         L(""),
                         L("03/04/1996"),
                         L(""),
                         L("03/05/1996"),
                         L(""),
                         L(stars),
                         L("03/04/1996 - 03/05/1996"),
                         L("1 Months, 1 Weeks, 2 Days"),
                         L(stars),
                     }));
}

// The event lines disappear while the counts stay. The month has calls of 600 and 1200 seconds,
// 00:30:00 together and 00:15:00 on average, costing 1.00 + 2.00; the file's rate is 6000 bytes /
// 60 seconds = 100.
TEST_F(DetailReportTest, TotalsOnlyKeepsTheCompleteBlocks) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(a, MakeDateValue(1996, 3, 4), 3700, 60, 0.0f, EVENT_DOWNLOAD, "A.ZIP", 6000);
    AddEvent(a, MakeDateValue(1996, 3, 5), 3600, 1200, 2.0f, EVENT_CONNECTION);
    BaseSwitches();
    ReportFormat.prefdettot = 1;
    ReportFormat.prefsubses = 0;
    ReportFormat.prefsubwee = 0;
    ReportFormat.prefsubyea = 0;
    const std::string stars(61, '*');
    EXPECT_EQ(Run(), (std::vector<std::string>{
                         L(std::string(28, ' ') + "Test"),
                         L(std::string(18, ' ') + "03/04/1996 to 03/05/1996"),
                         L(""),
                         L("DATE"),
                         L("  CALLS          TIME/AVERAGE          DURATION          COST"),
                         L("    FILES               SIZE   DURATION      CPS"),
                         L("03/04/1996"),
                         L("  1 Calls        00:10:00              0000:10:00       $1.00"),
                         L("    1 Files             6000   0000:01:00    100"),
                         L("03/05/1996"),
                         L("  1 Calls        00:20:00              0000:20:00       $2.00"),
                         L("MONTH 3/1996"),
                         L("  2 Calls        00:15:00              0000:30:00       $3.00"),
                         L("    1 Files             6000   0000:01:00    100"),
                         L(stars),
                         L("03/04/1996 - 03/05/1996"),
                         L("1 Months, 1 Weeks, 2 Days"),
                         L("  2 Calls        00:15:00              0000:30:00       $3.00"),
                         L("    1 Files             6000   0000:01:00    100"),
                         L("Average Monthly Cost $3.00"),
                         L(stars),
                     }));
}

// The first session ends when BETANET connects. Its heading takes the start of the last download,
// 3900 seconds or 0001:05:00, not that of the call. The rate comes from the sums: 3600 bytes / 90
// seconds = 40. The second session starts on the same day, so no second date line appears.
TEST_F(DetailReportTest, SessionIsHeadedByItsLastTransfer) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    const int b = AddService("BETANET");
    const DateValue day = MakeDateValue(1996, 3, 4);
    AddEvent(a, day, 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(a, day, 3700, 60, 0.0f, EVENT_UPLOAD, "UP.REP", 600);
    AddEvent(a, day, 3900, 30, 0.0f, EVENT_DOWNLOAD, "DOWN.ZIP", 3000);
    AddEvent(b, day, 7200, 60, 0.5f, EVENT_CONNECTION);
    AllOff();
    ReportFormat.prefdetser = 1;
    ReportFormat.prefdetupl = 1;
    ReportFormat.prefdetdow = 1;
    ReportFormat.prefsubses = 1;
    const std::vector<std::string> lines = Run();
    // Skips the title, the date range, a blank line, "DATE" and the two column headers.
    const std::vector<std::string> body(lines.begin() + 6, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{
                        L("03/04/1996"),
                        L("  ALPHANET"),
                        L("                 01:00:00              0000:10:00       $1.00"),
                        L("    UP.REP               600   0000:01:00     10   Sent"),
                        L("    DOWN.ZIP            3000   0000:00:30    100   Recv"),
                        L("ALPHANET 03/04/1996 0001:05:00"),
                        L("  1 Calls        00:10:00              0000:10:00       $1.00"),
                        L("    2 Files             3600   0000:01:30     40"),
                        L("  BETANET"),
                        L("                 02:00:00              0000:01:00       $0.50"),
                        L("BETANET 03/04/1996 0002:00:00"),
                        L("  1 Calls        00:01:00              0000:01:00       $0.50"),
                    }));
}

// Each case puts two events on either side of a possible boundary and enables one subtotal. Two
// headings mean that the block was closed between them, one heading that both events share it.
TEST_F(DetailReportTest, BreaksBetweenEvents) {
    struct Case {
        const char* what;
        DateValue first, second;
        std::int16_t ReportFormatRecord::*key;
        std::vector<std::string> headings;  // the subtotal headings, in order
    };
    const Case cases[] = {
        // A first event on a Sunday: its week began on the Monday before.
        {"sunday", MakeDateValue(1996, 3, 31), MakeDateValue(1996, 4, 1), &ReportFormatRecord::prefsubwee,
         {L("WEEK 03/25/1996"), L("WEEK 04/01/1996")}},
        {"saturday to sunday", MakeDateValue(1996, 3, 30), MakeDateValue(1996, 3, 31),
         &ReportFormatRecord::prefsubwee, {L("WEEK 03/25/1996")}},
        {"month a year apart", MakeDateValue(1995, 3, 10), MakeDateValue(1996, 3, 5),
         &ReportFormatRecord::prefsubmon, {L("MONTH 3/1995"), L("MONTH 3/1996")}},
        {"year", MakeDateValue(1995, 3, 10), MakeDateValue(1996, 3, 5), &ReportFormatRecord::prefsubyea,
         {L("YEAR 1995"), L("YEAR 1996")}},
        {"new year's days", MakeDateValue(1996, 1, 1), MakeDateValue(1997, 1, 1), &ReportFormatRecord::prefsubday,
         {L("01/01/1996"), L("01/01/1997")}},
        {"same day", MakeDateValue(1996, 1, 1), MakeDateValue(1996, 1, 1), &ReportFormatRecord::prefsubday,
         {L("01/01/1996")}},
        {"same month", MakeDateValue(1996, 1, 1), MakeDateValue(1996, 1, 31), &ReportFormatRecord::prefsubmon,
         {L("MONTH 1/1996")}},
    };
    for (const Case& c : cases) {
        EmptyTables();
        const int a = AddService("ALPHANET");
        AddEvent(a, c.first, 3600, 60, 0.0f, EVENT_CONNECTION);
        AddEvent(a, c.second, 3600, 60, 0.0f, EVENT_CONNECTION);
        AllOff();
        ReportFormat.*c.key = 1;
        ReportFormat.prefdettot = 1;
        std::vector<std::string> headings;
        for (const std::string& line : Run()) {
            // Removes the title, the range, the headers and blank lines, leaving the subtotal
            // headings. The range is recognised by " to ", so a heading containing that text would
            // be lost as well.
            if (line.find("Calls") == std::string::npos && line.find("DATE") == std::string::npos &&
                line.find(" to ") == std::string::npos && line.find("Test") == std::string::npos &&
                line != L("")) {
                headings.push_back(line);
            }
        }
        // The case name is added to the failure message, as all cases share this one check.
        EXPECT_EQ(headings, c.headings) << c.what;
    }
}

// The connection opens the date but is switched off. The pending date line must wait for the
// download instead of being lost with the hidden event.
TEST_F(DetailReportTest, DateLineStandsBeforeTheFirstEventShown) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    const DateValue day = MakeDateValue(1996, 3, 4);
    AddEvent(a, day, 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(a, day, 3700, 60, 0.0f, EVENT_DOWNLOAD, "A.ZIP", 6000);
    AllOff();
    ReportFormat.prefdetdow = 1;
    const std::vector<std::string> lines = Run();
    // Five header lines here, since the calls header is left out with prefdetser off.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 5, lines.end()),
              (std::vector<std::string>{L("03/04/1996"), L("    A.ZIP               6000   0000:01:00    100   Recv")}));
}

// Two transfers of 2 GB: the day and the grand total count them in 64 bits,
// and the rate is the sum's.
TEST_F(DetailReportTest, CountersAddUpBeyond32Bits) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    const DateValue day = MakeDateValue(1996, 3, 4);
    AddEvent(a, day, 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(a, day, 3700, 1000, 0.0f, EVENT_DOWNLOAD, "BIG.ISO", 2000000000);
    AddEvent(a, day, 5700, 1000, 0.0f, EVENT_DOWNLOAD, "BIG2.ISO", 2000000000);
    AllOff();
    ReportFormat.prefdetdow = 1;
    ReportFormat.prefdettot = 1;
    ReportFormat.prefsubday = 1;
    ReportFormat.prefsubgra = 1;
    // Each size fits in 32 signed bits, but their sum of 4000000000 does not. Over 2000 seconds
    // (0000:33:20) that is 2000000 per second, whose seven digits fill the column and leave no
    // blank after the duration.
    const std::string full = L("    2 Files        4000000000   0000:33:20" "2000000");
    const std::vector<std::string> lines = Run();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[5], L("03/04/1996"));
    EXPECT_EQ(lines[6], full);                 // day
    // The last line is the row of stars, so the files line of the grand total stands just before
    // it.
    EXPECT_EQ(lines[lines.size() - 2], full);  // grand total
}

// 3000 calls of 0.10 in one day: summed in binary one by one, the day and
// the grand total would show 300.01.
TEST_F(DetailReportTest, CostCountersAreTheSumOfTheCallsToTheCent) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    // 3000 calls of 60 seconds are 180000 seconds, the 0050:00:00 expected below.
    for (int i = 0; i < 3000; ++i) AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 60, 0.10f, EVENT_CONNECTION);
    AllOff();
    ReportFormat.prefdetser = 1;
    ReportFormat.prefdettot = 1;
    ReportFormat.prefsubday = 1;
    ReportFormat.prefsubgra = 1;
    const std::string calls = L("  3000 Calls     00:01:00              0050:00:00     $300.00");
    const std::vector<std::string> lines = Run();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[6], calls);                // day
    // After the calls line of the grand total come the average monthly cost and the stars, hence
    // the third line from the end.
    EXPECT_EQ(lines[lines.size() - 3], calls);  // grand total
}

// Read through the interpreter, 3000 calls priced at 100.13 (about all the
// event table holds) and a call of 40 minutes reach 304395.20: the day and
// the grand total keep the cents (summed in float they lose about 8.40), and
// three downloads of 1 GB keep their bytes and rate.
TEST_F(DetailReportTest, LongLogSumsToTheCentAndTheByte) {
    // The 40-minute call costs 40 * 100.13 = 4005.20; with 3000 * 100.13 = 300390.00 that makes
    // 304395.20. The time is 3000 minutes plus 40, or 0050:40:00.
    InterpretPricedCalls(3000, "100.13", 3, 1000000000);
    AllOff();
    ReportFormat.prefdetser = 1;
    ReportFormat.prefdetdow = 1;
    ReportFormat.prefdettot = 1;
    ReportFormat.prefsubday = 1;
    ReportFormat.prefsubgra = 1;
    const std::string calls = L("  3001 Calls     00:01:00              0050:40:00  $304395.20");
    const std::string files = L("    3 Files        3000000000   0000:25:00" "2000000");
    const std::vector<std::string> lines = Run();
    ASSERT_GE(lines.size(), 12u);
    EXPECT_EQ(lines[7], calls);  // day
    EXPECT_EQ(lines[8], files);
    EXPECT_EQ(lines[lines.size() - 4], calls);  // grand total
    EXPECT_EQ(lines[lines.size() - 3], files);
}

// Many days, each with every subtotal and blank lines: more lines than a
// list box holds.
void FillDailyEvents(int count) {
    EmptyTables();
    const int a = AddService("ALPHANET");
    const DateValue first = MakeDateValue(1990, 1, 1);
    // Adding i moves the date by whole days, so every event starts a new day and triggers a day
    // break.
    for (int i = 0; i < count; ++i) AddEvent(a, first + i, 3600, 60, 0.25f, EVENT_CONNECTION);
}

// The first run must pass the limit and the second, with fewer blocks over the same events, must
// stay under it. Together they show that the grand total is missing because of the limit and not
// because of the data.
TEST_F(DetailReportTest, LineLimitEndsTheReportWithoutClosingBlocks) {
    FillDailyEvents(kEventTableSize);
    BaseSwitches();
    ReportFormat.prefdetbla = 1;
    const std::vector<std::string> lines = Run();
    ASSERT_GT(lines.size(), static_cast<std::size_t>(kDetailReportLineLimit));
    // The limit is checked between events, so the list may exceed it by what one event and its
    // blocks add; 30 lines leave room for that.
    EXPECT_LT(lines.size(), static_cast<std::size_t>(kDetailReportLineLimit + 30));
    EXPECT_NE(lines.back(), L(std::string(61, '*')));

    // Fewer lines: complete, ending with the grand total.
    ReportFormat.prefdetbla = 0;
    ReportFormat.prefsubses = 0;
    ReportFormat.prefsubday = 0;
    const std::vector<std::string> complete = Run();
    EXPECT_LT(complete.size(), static_cast<std::size_t>(kDetailReportLineLimit));
    EXPECT_EQ(complete.back(), L(std::string(61, '*')));
    // 3500 calls of one minute are 58 hours 20 minutes, and 3500 * 0.25 = 875.00.
    EXPECT_EQ(complete[complete.size() - 3], L("  3500 Calls     00:01:00              0058:20:00     $875.00"));
}

TEST_F(DetailReportTest, StopFlagStopsBeforeTheNextEvent) {
    FillDailyEvents(10);
    BaseSwitches();
    // Works because Run calls WriteDetailReport, which leaves the flag alone; BuildDetailReport
    // would clear it first.
    StopFlag = 1;
    const std::vector<std::string> lines = Run();
    EXPECT_EQ(lines.size(), 6u);  // title and headings only
    EXPECT_EQ(lines.back(), L("    FILES               SIZE   DURATION      CPS"));
}

TEST(WeekStartTest, MondayOnOrBefore) {
    const DateValue monday = MakeDateValue(1996, 3, 25);
    // All seven days from Monday to Sunday lead back to the same Monday; the next check makes sure
    // that the following Monday starts its own week.
    for (int d = 0; d < 7; ++d) EXPECT_EQ(WeekStart(monday + d), monday) << d;
    EXPECT_EQ(WeekStart(monday + 7), monday + 7);
}

}  // namespace

/*
 * Compares report lines as whole texts, blanks included, so that a field shifted by one column
 * fails a test. The lines go into a plain vector through a ReportList, which needs no window. The
 * fixture saves the global preferences, report format and date range, sets known values and puts
 * the old ones back after each test. Many tests walk a table of cases and clear the vector before
 * each one; a setting changed midway stays in force until the test ends.
 */
#include "engine/report_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/event_table.h"
#include "engine/preferences.h"
#include "engine/report_format.h"

namespace {

// A report line as stored: the indent, then the text.
std::string L(const std::string& text) { return std::string(10, ' ') + text; }

// Converted to std::string so that whole lists can be compared in one step and printed readably
// when they differ.
std::vector<std::string> Texts(const std::vector<String>& lines) {
    std::vector<std::string> out;
    for (const String& line : lines) out.push_back(line.Std());
    return out;
}

// Holds the vector, the list that writes to it and the saved globals. The code under test reads
// process-wide records, so without the restore one test's currency symbol or blank-line switch
// would reach the next.
class ReportLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copies must be taken before the assignments below, or TearDown would put back the
        // test values.
        savedPreferences_ = Preferences;
        savedFormat_ = ReportFormat;
        savedRange_ = ReportDateRange;
        // With these two settings dates appear as 03/05/1996, the form the expected texts use.
        Preferences.DateFormat = 4;
        Preferences.IncludeDayOfWeek = 0;
        Preferences.CurrencySymbol = "$";
        ReportFormat.prefdetbla = 0;
        ReportFormat.logdescrip = "";
        // Equal dates make a range of one day; tests about the range set their own.
        ReportDateRange.first = MakeDateValue(1996, 3, 4);
        ReportDateRange.last = MakeDateValue(1996, 3, 4);
    }
    void TearDown() override {
        Preferences = savedPreferences_;
        ReportFormat = savedFormat_;
        ReportDateRange = savedRange_;
    }

    std::vector<String> lines_;
    // Refers to lines_ and keeps no lines itself, so clearing lines_ is enough to start a new
    // case.
    ReportList list_{lines_};

private:
    PreferencesRecord savedPreferences_;
    ReportFormatRecord savedFormat_;
    ReportDateRangeRecord savedRange_;
};

TEST_F(ReportLinesTest, HeadingWordsStandAtTheirColumns) {
    AddCallsHeader(list_);
    AddFilesHeader(list_);
    AddDateHeader(list_);
    AddServiceHeader(list_);
    ASSERT_EQ(lines_.size(), 4u);
    struct Word {
        int line;
        const char* word;
        int column;
    };
    // Columns count after the indent, hence the 10 added in the check.
    const Word words[] = {
        {0, "CALLS", 2},  {0, "TIME/AVERAGE", 17}, {0, "DURATION", 39}, {0, "COST", 57},
        {1, "FILES", 4},  {1, "SIZE", 24},         {1, "DURATION", 31}, {1, "CPS", 45},
        {2, "DATE", 0},   {3, "SERVICE", 0},
    };
    for (const Word& w : words) {
        EXPECT_EQ(lines_[w.line].Find(w.word), 10 + w.column) << w.word;
    }
    // The header widths equal those of full data lines: 17 + 8 + 14 + 10 + 12 = 61 for calls and
    // 19 + 9 + 3 + 10 + 7 = 48 for files.
    EXPECT_EQ(lines_[0].Length(), 10 + 61);
    EXPECT_EQ(lines_[1].Length(), 10 + 48);
}

TEST_F(ReportLinesTest, CallsLines) {
    struct Case {
        std::int32_t calls, seconds;
        float cost;
        std::vector<std::string> lines;
    };
    // The average is cut to whole seconds: 10 / 3 gives 3, and 3661 / 12 gives 305, shown as
    // 00:05:05. With no seconds the $4.00 is not shown. In the last case the amount differs from
    // the one passed in because floats of that size are 128 apart, and 1234567936 is the nearest
    // to 1234567890.
    const Case cases[] = {
        {0, 100, 1.0f, {}},
        {-1, 100, 1.0f, {}},
        {3, 0, 4.0f, {L("  3 Calls")}},
        {3, 10, 1.5f, {L("  3 Calls        00:00:03              0000:00:10       $1.50")}},
        {12, 3661, 0.0f, {L("  12 Calls       00:05:05              0001:01:01          $0")}},
        // An average of 100 hours keeps only its last 8 characters.
        {1, 360061, 2.0f, {L("  1 Calls        00:01:01              0100:01:01       $2.00")}},
        // A calls text of ten digits leaves no blanks before the average.
        {1234567890, 1234567890, 0.0f, {L("  1234567890 Calls00:00:01              342935:31:30          $0")}},
        // Money wider than its field moves nothing to its left and is not cut.
        {1, 60, 1234567890.0f, {L("  1 Calls        00:01:00              0000:01:00$1234567936.00")}},
    };
    for (const Case& c : cases) {
        lines_.clear();
        AddCallsLine(c.calls, c.seconds, c.cost, list_);
        EXPECT_EQ(Texts(lines_), c.lines) << c.calls << " " << c.seconds;
    }
}

TEST_F(ReportLinesTest, FilesLines) {
    struct Case {
        std::int32_t files, bytes, seconds;
        std::vector<std::string> lines;
    };
    // Covers each reason for a short or zero field: no files gives no line, neither bytes nor time
    // gives the count alone, and bytes without time give a rate of 0. The full case is 40000 / 8 =
    // 5000.
    const Case cases[] = {
        {0, 1000, 10, {}},
        {2, 0, 0, {L("    2 Files")}},
        {1, 1000, 0, {L("    1 Files             1000   0000:00:00      0")}},
        {1, 0, 5, {L("    1 Files                0   0000:00:05      0")}},
        {3, 40000, 8, {L("    3 Files            40000   0000:00:08   5000")}},
        // Ten digits of bytes push the rest one column right.
        {1, 1234567890, 1, {L("    1 Files        1234567890   0000:00:011234567890")}},
    };
    for (const Case& c : cases) {
        lines_.clear();
        AddFilesLine(c.files, c.bytes, c.seconds, list_);
        EXPECT_EQ(Texts(lines_), c.lines) << c.files << " " << c.bytes << " " << c.seconds;
    }
    lines_.clear();
    AddFilesLine(3, 40000, 8, list_);
    // The size field is columns 19 to 27, so five digits start at 19 + 9 - 5 = 23.
    EXPECT_EQ(lines_[0].Find("40000"), 10 + 23);  // right-aligned, ending at column 27
}

TEST_F(ReportLinesTest, SessionLines) {
    // The start is given in seconds since midnight, and 754 seconds are 12 minutes 34.
    AddSessionLines("ALPHANET", 9 * 3600 + 5 * 60 + 7, 754, 1.25f, list_);
    EXPECT_EQ(Texts(lines_), (std::vector<std::string>{
                                 L("  ALPHANET"),
                                 L("                 09:05:07              0000:12:34       $1.25"),
                             }));
    lines_.clear();
    // The second half has the blank line switched on, a three-character symbol and a session
    // without time or cost. The money "DM 0" still ends at column 61, and no field is dropped.
    ReportFormat.prefdetbla = 1;
    Preferences.CurrencySymbol = "DM ";
    AddSessionLines("B", 0, 0, 0.0f, list_);
    EXPECT_EQ(Texts(lines_), (std::vector<std::string>{
                                 L(""),
                                 L("  B"),
                                 L("                 00:00:00              0000:00:00        DM 0"),
                             }));
}

TEST_F(ReportLinesTest, TransferLines) {
    struct Case {
        const char* name;
        std::int32_t bytes, seconds;
        std::int16_t kind;
        std::string line;
        int directionColumn;
    };
    // The direction's column is the sum of the fields before it: 4 + 15 + 32 = 51 with figures, 4
    // + 15 + 31 = 50 without. The 20-character name is 5 over its field and moves the direction to
    // 56. Kind 7 shows that a value other than 1 reads "Recv".
    const Case cases[] = {
        {"FILE.ZIP", 40000, 8, 2, L("    FILE.ZIP           40000   0000:00:08   5000   Recv"), 51},
        {"UP.TXT", 1000, 0, 1, L("    UP.TXT              1000   0000:00:00      0   Sent"), 51},
        // Neither bytes nor time: the direction one column further left.
        {"EMPTY", 0, 0, 1, L("    EMPTY" + std::string(10 + 31, ' ') + "Sent"), 50},
        {"ODD", 0, 0, 7, L("    ODD" + std::string(12 + 31, ' ') + "Recv"), 50},
        // A rate beyond 16 bits is shown as it is, not wrapped.
        {"FAST.BIN", 100000, 1, 2, L("    FAST.BIN          100000   0000:00:01 100000   Recv"), 51},
        // A name longer than its field is kept whole.
        {"A-VERY-LONG-NAME.ZIP", 5, 1, 2, L("    A-VERY-LONG-NAME.ZIP        5   0000:00:01      5   Recv"), 56},
    };
    for (const Case& c : cases) {
        lines_.clear();
        AddTransferLine(c.name, c.bytes, c.seconds, c.kind, list_);
        ASSERT_EQ(lines_.size(), 1u) << c.name;
        EXPECT_EQ(lines_[0].Std(), c.line) << c.name;
        // Both direction words have four letters, so the length less 4 is where the word starts.
        EXPECT_EQ(lines_[0].Length() - 4, 10 + c.directionColumn) << c.name;
    }
    lines_.clear();
    ReportFormat.prefdetbla = 1;
    AddTransferLine("X", 1, 1, 1, list_);
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(lines_[0].Std(), L(""));
}

TEST_F(ReportLinesTest, SubtotalBlocksHeadAndZeroTheirCounters) {
    const DateValue date = MakeDateValue(1996, 3, 5);
    struct Case {
        SubtotalKind kind;
        const char* heading;  // nullptr: none
    };
    // Kind 9 is not in the enum and, like a session, gets no heading.
    const Case cases[] = {
        {SUBTOTAL_SESSION, nullptr}, {SUBTOTAL_DAY, "03/05/1996"},  {SUBTOTAL_WEEK, "WEEK 03/05/1996"},
        {SUBTOTAL_MONTH, "MONTH 3/1996"}, {SUBTOTAL_YEAR, "YEAR 1996"}, {9, nullptr},
    };
    for (const bool blank : {false, true}) {
        ReportFormat.prefdetbla = blank ? 1 : 0;
        for (const Case& c : cases) {
            lines_.clear();
            // Made anew for each case, because the block zeroes it. The values follow the order of
            // the fields, with transfer seconds before bytes: 10 seconds and 2000 bytes, hence the
            // rate of 200.
            ReportCounters counters{2, 120, 3.5f, 1, 10, 2000};
            AddSubtotalBlock(c.kind, date, counters, list_);
            std::vector<std::string> expected;
            if (blank) expected.push_back(L(""));
            if (c.heading != nullptr) expected.push_back(L(c.heading));
            expected.push_back(L("  2 Calls        00:01:00              0000:02:00       $3.50"));
            expected.push_back(L("    1 Files             2000   0000:00:10    200"));
            EXPECT_EQ(Texts(lines_), expected) << c.kind;
            EXPECT_EQ(counters.calls, 0);
            EXPECT_EQ(counters.connectSeconds, 0);
            EXPECT_EQ(counters.cost, 0.0f);
            EXPECT_EQ(counters.files, 0);
            EXPECT_EQ(counters.transferSeconds, 0);
            EXPECT_EQ(counters.transferBytes, 0);
        }
    }
    // Empty counters: the heading alone.
    lines_.clear();
    ReportFormat.prefdetbla = 0;
    // With zero calls and files, AddCallsLine and AddFilesLine add nothing.
    ReportCounters none;
    AddSubtotalBlock(SUBTOTAL_YEAR, MakeDateValue(2001, 1, 1), none, list_);
    EXPECT_EQ(Texts(lines_), (std::vector<std::string>{L("YEAR 2001")}));
}

TEST_F(ReportLinesTest, TotalsBlockCountsDaysWeeksAndMonths) {
    struct Case {
        int days;  // last - first + 1
        const char* counts;
    };
    // The values lie around the steps: 6 and 7 days for the weeks, 29 and 30 for the months. 40000
    // days is more than a signed 16-bit number holds and gives 40000 / 30 + 1 = 1334 months.
    const Case cases[] = {
        {1, "1 Months, 1 Weeks, 1 Days"},   {6, "1 Months, 1 Weeks, 6 Days"},
        {7, "1 Months, 2 Weeks, 7 Days"},   {29, "1 Months, 5 Weeks, 29 Days"},
        {30, "2 Months, 5 Weeks, 30 Days"}, {40000, "1334 Months, 5715 Weeks, 40000 Days"},
    };
    const DateValue first = MakeDateValue(1996, 3, 1);
    for (const Case& c : cases) {
        lines_.clear();
        ReportDateRange.first = first;
        // Both end days count, so the last date is one less than the number of days after the
        // first.
        ReportDateRange.last = first + c.days - 1;
        AddTotalsBlock(ReportCounters{}, list_);
        // Stars, dates, counts and stars; empty counters add no calls, files or average line.
        ASSERT_EQ(lines_.size(), 4u) << c.days;
        EXPECT_EQ(lines_[2].Std(), L(c.counts));
    }
    // The order of the dates does not matter.
    lines_.clear();
    // The range runs backwards by 29 days, which still counts as 30.
    ReportDateRange.first = first + 29;
    ReportDateRange.last = first;
    AddTotalsBlock(ReportCounters{}, list_);
    EXPECT_EQ(lines_[2].Std(), L("2 Months, 5 Weeks, 30 Days"));
}

TEST_F(ReportLinesTest, TotalsBlockLines) {
    ReportDateRange.first = MakeDateValue(1996, 3, 1);
    ReportDateRange.last = MakeDateValue(1996, 4, 14);  // 45 days: 2 months
    // Worked through: 3600 / 4 is 900 seconds, or 00:15:00; 6000 bytes / 30 seconds is 200; $10.00
    // / 2 months is $5.00.
    ReportCounters sums{4, 3600, 10.0f, 2, 30, 6000};
    AddTotalsBlock(sums, list_);
    const std::string stars(61, '*');
    EXPECT_EQ(Texts(lines_), (std::vector<std::string>{
                                 L(stars),
                                 L("03/01/1996 - 04/14/1996"),
                                 L("2 Months, 7 Weeks, 45 Days"),
                                 L("  4 Calls        00:15:00              0001:00:00      $10.00"),
                                 L("    2 Files             6000   0000:00:30    200"),
                                 L("Average Monthly Cost $5.00"),
                                 L(stars),
                             }));
    EXPECT_EQ(sums.calls, 4);  // left as it was

    // No cost: no average line; nothing else changes with blank lines on.
    lines_.clear();
    // Subtotal blocks put an empty line first when this is on; the totals block does not read it,
    // so the stars stay first.
    ReportFormat.prefdetbla = 1;
    AddTotalsBlock(ReportCounters{1, 60, 0.0f, 0, 0, 0}, list_);
    EXPECT_EQ(Texts(lines_), (std::vector<std::string>{
                                 L(stars),
                                 L("03/01/1996 - 04/14/1996"),
                                 L("2 Months, 7 Weeks, 45 Days"),
                                 L("  1 Calls        00:01:00              0000:01:00          $0"),
                                 L(stars),
                             }));
}

TEST_F(ReportLinesTest, MissingLastDateShowsTheFirstDayOnly) {
    ReportDateRange.first = MakeDateValue(1996, 3, 4);
    // 0.0 stands for a missing date. The totals and the title are both checked, since each asks
    // ShownReportDates for the range.
    ReportDateRange.last = 0.0;
    AddTotalsBlock(ReportCounters{}, list_);
    EXPECT_EQ(lines_[1].Std(), L("03/04/1996 - 03/04/1996"));
    EXPECT_EQ(lines_[2].Std(), L("1 Months, 1 Weeks, 1 Days"));
    lines_.clear();
    AddReportTitle(list_);
    EXPECT_EQ(lines_[1].Std(), L(std::string(18, ' ') + "03/04/1996 to 03/04/1996"));
}

TEST_F(ReportLinesTest, TitleIsCentredOnColumn30) {
    struct Case {
        std::string description;
        int column;
    };
    // The column is 30 less half the trimmed length, rounded down and not below 0: 18 characters
    // give 21, and 59 give 30 - 29 = 1. At 60 the blanks run out, and 90 would need -15. An empty
    // description leaves a line of 30 blanks after the indent.
    const Case cases[] = {
        {"AB", 29},
        {"  Padded description  ", 30 - 9},
        {std::string(59, 'x'), 1},
        {std::string(60, 'x'), 0},
        {std::string(61, 'x'), 0},
        {std::string(90, 'x'), 0},
        {"", 30},
    };
    ReportDateRange.first = MakeDateValue(1996, 3, 1);
    ReportDateRange.last = MakeDateValue(1996, 3, 31);
    for (const Case& c : cases) {
        lines_.clear();
        ReportFormat.logdescrip = c.description;
        AddReportTitle(list_);
        ASSERT_EQ(lines_.size(), 3u);
        const std::string trimmed = String(c.description).Trim().Std();
        EXPECT_EQ(lines_[0].Std(), L(std::string(c.column, ' ') + trimmed)) << c.description;
        // The range text has 24 characters, so it gets 30 - 12 = 18 blanks whatever the
        // description.
        EXPECT_EQ(lines_[1].Std(), L(std::string(18, ' ') + "03/01/1996 to 03/31/1996"));
        EXPECT_EQ(lines_[2].Std(), L(""));
    }
}

// Fields count characters as the screen shows them, so a name or currency
// of more than one UTF-8 byte (or a byte of an old code page) keeps the
// columns of the lines below it; ASCII lines are as before.
TEST_F(ReportLinesTest, NonAsciiTextsKeepTheColumns) {
    AddTransferLine("FILE.ZIP", 40000, 8, 2, list_);
    // All that follows the name field, taken from a plain ASCII line; the names below must leave
    // it unchanged.
    const std::string tail = lines_[0].Std().substr(10 + 4 + 15);
    // The names include two- and three-byte characters and a lone \xfc, which is not valid UTF-8.
    // "Bericht für.txt" fills the field with exactly 15 characters. A name added here must not be
    // longer, or 15 - shown turns negative and std::string takes it as a huge length.
    for (const char* name : {"N\xc3\xbcrnberg.zip", "N\xfcrnberg.zip", "Bericht f\xc3\xbcr.txt", "\xe2\x82\xac.txt"}) {
        lines_.clear();
        AddTransferLine(name, 40000, 8, 2, list_);
        const int shown = ShownLength(String(name));
        EXPECT_EQ(lines_[0].Std(), L("    " + std::string(name) + std::string(15 - shown, ' ') + tail)) << name;
    }

    lines_.clear();
    AddCallsLine(3, 210, 12.5f, list_);
    Preferences.CurrencySymbol = "\xe2\x82\xac";
    AddCallsLine(3, 210, 12.5f, list_);
    AddSessionLines("N\xc3\xbcrnberg Online", 3600, 754, 1.25f, list_);
    ASSERT_EQ(lines_.size(), 4u);
    EXPECT_EQ(lines_[0].Std(), L("  3 Calls        00:01:10              0000:03:30      $12.50"));
    // The symbol is three bytes but one column wide, so the blanks equal those of the "$" line.
    // The literal is split because a hex escape would take the digits after it as its own.
    EXPECT_EQ(lines_[1].Std(), L("  3 Calls        00:01:10              0000:03:30      \xe2\x82\xac" "12.50"));
    EXPECT_EQ(lines_[2].Std(), L("  N\xc3\xbcrnberg Online"));
    EXPECT_EQ(lines_[3].Std(), L("                 01:00:00              0000:12:34       \xe2\x82\xac" "1.25"));

    lines_.clear();
    ReportFormat.logdescrip = "N\xc3\xbcrnberg Online";
    AddReportTitle(list_);
    // The name shows 15 characters in 16 bytes. Counting bytes would give 30 - 8 = 22 blanks
    // instead of 23.
    EXPECT_EQ(lines_[0].Std(), L(std::string(30 - 15 / 2, ' ') + "N\xc3\xbcrnberg Online"));
}

// Uses a list over a vector of its own. An empty text still gets the indent, so a blank report
// line is ten blanks and not an empty string.
TEST_F(ReportLinesTest, ListBoxLinesKeepTheirIndent) {
    std::vector<String> other;
    ReportList plain(other);
    AddReportLine("", plain);
    ASSERT_EQ(other.size(), 1u);
    EXPECT_EQ(other[0].Std(), std::string(10, ' '));
    EXPECT_EQ(plain.Count(), 1);
    plain.Clear();
    EXPECT_EQ(plain.Count(), 0);
}

}  // namespace

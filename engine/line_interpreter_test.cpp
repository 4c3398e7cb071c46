/*
 * Feeds made-up log lines one at a time to InterpretLogLine and compares the global result tables
 * with numbers worked out by hand. The fixture writes its markers into ReportFormat, resets the
 * tables and the interpreter, and the helpers then build the connect and hangup lines. A call
 * opens an entry in EventTable, transfers add entries of their own, and ServiceTotals sums both
 * per service. Since all of this state is global, a test that changes ReportFormat calls Reread
 * before its first line. The last tests check the word list filter MatchesWordList on its own,
 * without the fixture.
 */
#include "engine/line_interpreter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/call_pricing.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/report_format.h"
#include "kit/date.h"

namespace {

// Lines of the test log look like "CONNECT Alpha|", "FILE=C:\X.ZIP|" and
// "HANGUP COST=1.25|": every field runs from its marker to the next "|".
class LineInterpreterTest : public ::testing::Test {
protected:
    // Order matters here: the format texts are filled in first and ResetInterpreterForRead comes
    // last, because it takes the presence flags from the format as it stands at that moment.
    void SetUp() override {
        ResetReportFormat();
        ReportFormatRecord& f = ReportFormat;
        f.connectmsg = "CONNECT ";
        f.dconnectmsg = "HANGUP";
        // The connect message doubles as the marker in front of the service name, so a single
        // "CONNECT Alpha|" line both opens the connection and names its service.
        f.servicecor1 = "CONNECT ";
        f.servicecorL = "|";
        f.upmsg = "SENDING";
        f.downmsg = "RECEIVING";
        f.beginmsg = "XFER-START";
        f.endmsg = "XFER-DONE";
        f.namecor1 = "FILE=";
        f.namecorL = "|";
        f.namecorM = "FILE=";
        f.sizecor1 = "SIZE=";
        f.sizecorL = "|";
        f.sizecorM = "SIZE=";
        InitAnalysisTables();
        ClearCostTables();
        ResetInterpreterForRead();
    }

    // Re-reads the presence flags after a test changed the format.
    void Reread() { ResetInterpreterForRead(); }

    // The multiplier scales the size field of the line. The log reader passes 1024 when
    // ReportFormat.sizeformat is non-zero and 1 otherwise.
    static void Line(DateValue date, std::int32_t time, const std::string& text, std::int16_t multiplier = 1) {
        InterpretLogLine(date, time, String(text), multiplier);
    }
    static void Connect(DateValue date, std::int32_t time, const std::string& service) {
        Line(date, time, "CONNECT " + service + "|");
    }
    // The rest follows on the same line, so fields such as "COST=1.25|" are read together with the
    // hangup that closes the call.
    static void Hangup(DateValue date, std::int32_t time, const std::string& rest = "") {
        Line(date, time, "HANGUP " + rest);
    }

    const DateValue day1 = MakeDateValue(1997, 3, 3);  // a Monday
    // The day after day1, for hangups that come past midnight or belong to no open call.
    const DateValue day2 = MakeDateValue(1997, 3, 4);
};

TEST_F(LineInterpreterTest, FirstServiceKeepsItsTextAndContainedTextsCountForIt) {
    Connect(day1, 3600, "Alpha Net");
    Hangup(day1, 3700);
    Connect(day1, 4000, "Net");  // contained in "Alpha Net"
    Hangup(day1, 4100);
    Connect(day1, 5000, "");  // the empty text is contained in every name
    Hangup(day1, 5100);
    Connect(day1, 6000, "alpha");  // case matters: a new service
    Hangup(day1, 6100);

    // lastIndex is the zero-based index of the last used entry, not a count: 1 means two services,
    // and an empty table has -1. The first service collects three calls of 100 seconds, hence 300.
    ASSERT_EQ(ServiceTotals.lastIndex, 1);
    EXPECT_EQ(ServiceTotals.name[0], "Alpha Net");
    EXPECT_EQ(ServiceTotals.connections[0], 3);
    EXPECT_EQ(ServiceTotals.connectSeconds[0], 300);
    EXPECT_EQ(ServiceTotals.name[1], "alpha");
    EXPECT_EQ(ServiceTotals.connections[1], 1);
    EXPECT_EQ(ServiceTotals.currentIndex, 1);
    ASSERT_EQ(EventTable.lastIndex, 3);
    EXPECT_EQ(EventTable.service[2], 0);
    EXPECT_EQ(EventTable.service[3], 1);
}

TEST_F(LineInterpreterTest, RejectedServiceLeavesTheOpenConnection) {
    // The filter word is compared without regard to case, so "ALPHA" lets "Alpha" through. Beta's
    // connect at 2000 is ignored as a whole, and the hangup at 2500 closes Alpha's call from 1000:
    // 1500 seconds.
    ReportFormat.filtserv = "ALPHA";
    Reread();
    Connect(day1, 1000, "Alpha");
    Connect(day1, 2000, "Beta");  // rejected: nothing of the connect step happens
    Hangup(day1, 2500);

    ASSERT_EQ(ServiceTotals.lastIndex, 0);
    EXPECT_EQ(ServiceTotals.connections[0], 1);
    EXPECT_EQ(ServiceTotals.connectSeconds[0], 1500);
    EXPECT_EQ(EventTable.lastIndex, 0);
    EXPECT_EQ(EventTable.duration[0], 1500);
}

TEST_F(LineInterpreterTest, RejectedServiceWithNothingOpenRecordsNothing) {
    ReportFormat.filtserv = "BETA";
    // With 0 the list names the services to leave out instead of those to keep, so "beta-dial",
    // which contains BETA, is rejected.
    ReportFormat.filtservinc = 0;
    Reread();
    Connect(day1, 1000, "beta-dial");
    Hangup(day1, 1500);
    EXPECT_EQ(ServiceTotals.currentIndex, -1);
    EXPECT_EQ(EventTable.lastIndex, -1);
    // 0.0 stands for "no date yet" in the range; HandOverStatistics in the log reader tests for
    // the same value.
    EXPECT_EQ(ReportDateRange.first, 0.0);
    EXPECT_EQ(ReportDateRange.last, 0.0);
}

// The duration is hangup minus connect, plus 86400 when that is zero or negative. For 86000 and
// 400 it is -85600 + 86400 = 800.
TEST_F(LineInterpreterTest, DurationsFromTheTimesOfTheLines) {
    struct Case {
        std::int32_t connect, hangup, duration;
    } cases[] = {
        {3600, 3660, 60},
        {3600, 3600, 86400},          // same time of day: a whole day
        {86000, 400, 800},            // midnight passed
        {0, 86399, 86399},
    };
    for (const Case& c : cases) {
        // Empties the tables between cases. Without it the new call would not be event 0 and
        // connectSeconds would add up over the cases.
        Reread();
        Connect(day1, c.connect, "Alpha");
        Hangup(day1, c.hangup);
        EXPECT_EQ(EventTable.duration[0], c.duration) << c.connect << " " << c.hangup;
        EXPECT_EQ(ServiceTotals.connectSeconds[0], c.duration);
    }
}

TEST_F(LineInterpreterTest, EndTimeFieldAndTwelveHourClock) {
    ReportFormat.etimecor1 = "END=";
    ReportFormat.etimecorL = "|";
    ReportFormat.eampmcor1 = "AMPM=";
    ReportFormat.eampmcorL = "|@#2";  // the second "|" of the line
    ReportFormat.etimeformat = 1;
    Reread();
    // A PM time below 43200 gets 43200 added: 11:30:00 is 41400, becomes 84600, and less the
    // connect time 3600 leaves 81000. 12:30:00 is 45000, already past noon, and stays. In the last
    // case 1800 - 3600 is negative, so a day is added, giving 84600.
    struct Case {
        const char* rest;
        std::int32_t duration;
    } cases[] = {
        {"END=11:30:00|AMPM=pm|", 41400 + 43200 - 3600},  // 23:30 after 01:00
        {"END=12:30:00|AMPM=PM|", 45000 - 3600},          // noon hour stays
        {"END=02:00:00|AMPM=AM|", 3600},
        {"END=00:30:00|AMPM=|", 1800 - 3600 + 86400},     // before the connect time
    };
    for (const Case& c : cases) {
        Reread();
        Connect(day1, 3600, "Alpha");
        Hangup(day1, 50000, c.rest);  // the line's own time is not used
        EXPECT_EQ(EventTable.duration[0], c.duration) << c.rest;
    }
}

// With no end time field the hangup line's own time takes the PM correction, and only for
// etimeformat 1. 7200 becomes 50400, less 3600 is 46800; under formats 0 and 2 the same line gives
// 7200 - 3600 = 3600.
TEST_F(LineInterpreterTest, TwelveHourClockWithoutAnEndTimeFieldCorrectsTheLinesTime) {
    ReportFormat.eampmcor1 = "AMPM=";
    ReportFormat.eampmcorL = "|";
    struct Case {
        std::int16_t etimeformat;
        std::int32_t hangup;
        const char* rest;
        std::int32_t duration;
    } cases[] = {
        {1, 7200, "AMPM=Pm|", 7200 + 43200 - 3600},
        {1, 50000, "AMPM=PM|", 50000 - 3600},  // already past noon
        {1, 7200, "AMPM=AM|", 3600},
        {0, 7200, "AMPM=PM|", 3600},  // 24-hour end times ignore the field
        {2, 7200, "AMPM=PM|", 3600},
    };
    for (const Case& c : cases) {
        ReportFormat.etimeformat = c.etimeformat;
        Reread();
        Connect(day1, 3600, "Alpha");
        Hangup(day1, c.hangup, c.rest);
        EXPECT_EQ(EventTable.duration[0], c.duration) << c.etimeformat << " " << c.rest;
    }
}

TEST_F(LineInterpreterTest, OneLineBothConnectsAndHangsUp) {
    // The connect step runs before the hangup step on one line, so the call opens and closes at
    // 5000. Equal times count as a whole day, hence 86400.
    Line(day1, 5000, "CONNECT Alpha| HANGUP");
    EXPECT_EQ(InterpreterState.connected, 0);
    ASSERT_EQ(EventTable.lastIndex, 0);
    EXPECT_EQ(EventTable.duration[0], 86400);
    EXPECT_EQ(ServiceTotals.connections[0], 1);
    EXPECT_EQ(ReportDateRange.last, day1);
}

TEST_F(LineInterpreterTest, HangupWithoutAnOpenConnectionChangesNothing) {
    Connect(day1, 1000, "Alpha");
    Hangup(day1, 1100);
    // The call is already closed, so this line must add neither time nor a connection, and day2
    // must not reach the end of the date range.
    Hangup(day2, 1200);
    EXPECT_EQ(ServiceTotals.connections[0], 1);
    EXPECT_EQ(ServiceTotals.connectSeconds[0], 100);
    EXPECT_EQ(EventTable.duration[0], 100);
    EXPECT_EQ(ReportDateRange.last, day1);
}

// The three sources would give different results, which shows the one used: the equal line times a
// day, END 18000 - 3600 = 14400, and DUR 10 * 60 + 30 = 630.
TEST_F(LineInterpreterTest, DurationFieldWinsOverTimes) {
    ReportFormat.durcor1 = "DUR=";
    ReportFormat.durcorL = "|";
    ReportFormat.etimecor1 = "END=";
    ReportFormat.etimecorL = "|";
    Reread();
    Connect(day1, 3600, "Alpha");
    Hangup(day1, 3600, "DUR=0:10:30|END=05:00:00|");
    EXPECT_EQ(EventTable.duration[0], 630);
}

// Each connect makes an event, but a call enters the service totals only when it is closed. The
// first event therefore stays at duration 0 and cost 0, while the second gets 2600 - 2000 = 600
// seconds and the cost.
TEST_F(LineInterpreterTest, TwoConnectsWithoutHangupCountOnlyTheSecond) {
    ReportFormat.costcor1 = "COST=";
    ReportFormat.costcorL = "|";
    Reread();
    Connect(day1, 1000, "Alpha");
    Connect(day1, 2000, "Alpha");
    Hangup(day1, 2600, "COST=1.25|");
    ASSERT_EQ(EventTable.lastIndex, 1);
    EXPECT_EQ(EventTable.duration[0], 0);
    EXPECT_EQ(EventTable.cost[0], 0.0f);
    EXPECT_EQ(EventTable.duration[1], 600);
    EXPECT_FLOAT_EQ(EventTable.cost[1], 1.25f);
    EXPECT_EQ(ServiceTotals.connections[0], 1);
    EXPECT_FLOAT_EQ(ServiceTotals.cost[0], 1.25f);
}

TEST_F(LineInterpreterTest, CostFromTheLog) {
    ReportFormat.costcor1 = "COST=";
    ReportFormat.costcorL = "|";
    Reread();
    // The cost is read as a number from the start of the field: a leading blank is skipped and an
    // exponent accepted, so " 1e2" is 100, but "$" is no part of a number and gives 0.
    struct Case {
        const char* rest;
        float cost;
    } cases[] = {{"COST=2.50|", 2.5f}, {"COST=$2.50|", 0.0f}, {"COST=|", 0.0f}, {"COST= 1e2|", 100.0f}};
    float sum = 0;
    // The tables are not reset between these cases, so each call is found at lastIndex and the
    // service total grows to 2.5 + 100 = 102.5.
    for (const Case& c : cases) {
        Connect(day1, 1000, "Alpha");
        Hangup(day1, 1100, c.rest);
        EXPECT_FLOAT_EQ(EventTable.cost[EventTable.lastIndex], c.cost) << c.rest;
        sum += c.cost;
    }
    EXPECT_FLOAT_EQ(ServiceTotals.cost[0], sum);
}

// Summed one call at a time in binary, 3000 calls of 0.10 would come to
// 300.01 in the reports.
TEST_F(LineInterpreterTest, ServiceCostIsTheSumOfItsCallsToTheCent) {
    ReportFormat.costcor1 = "COST=";
    ReportFormat.costcorL = "|";
    Reread();
    for (int i = 0; i < 3000; ++i) {
        Connect(day1, 1000, "Alpha");
        Hangup(day1, 1100, "COST=0.10|");
    }
    EXPECT_EQ(ServiceTotals.connections[0], 3000);
    // Compared exactly on purpose: EXPECT_FLOAT_EQ would let a small rounding difference pass.
    EXPECT_EQ(ServiceTotals.cost[0], 300.0f);
}

// No cost field is set, so the calls are priced from the cost tables. The first call begins on a
// free Saturday and ends on a charged Sunday; a price of 14 * .05 = .70 can only come from the
// hangup date. The second lies wholly on Saturday and costs nothing.
TEST_F(LineInterpreterTest, CallsArePricedWithTheDateOfTheHangupLine) {
    SetupDefaultCosts();
    // Only Sundays are charged, without free hours.
    String* field = ProviderTable.records[0].field;
    field[RatePeriod::Field(0, RatePeriod::kWeekdays)] = "0";
    field[RatePeriod::Field(0, RatePeriod::kSaturday)] = "0";
    field[RatePeriod::Field(0, RatePeriod::kApplyFreeHours)] = "0";
    ServiceLinks.names[0] = "Alpha";
    BuildServiceProviderIndex();
    const DateValue saturday = MakeDateValue(1997, 3, 8);
    const DateValue sunday = MakeDateValue(1997, 3, 9);
    Connect(saturday, 86000, "Alpha");
    Hangup(sunday, 400);  // 800 seconds: 14 units of .05
    EXPECT_FLOAT_EQ(EventTable.cost[0], 0.70f);
    EXPECT_FLOAT_EQ(ServiceTotals.cost[0], 0.70f);
    Connect(saturday, 1000, "Alpha");
    Hangup(saturday, 1800);
    EXPECT_FLOAT_EQ(EventTable.cost[1], 0.0f);
}

// The connect sets the first date and the hangup sets the last one, to the date on which its call
// began. Both ends count as days: March 3 to March 31 is 31 - 3 + 1 = 29.
TEST_F(LineInterpreterTest, ReportDateRange) {
    Connect(day1, 1000, "Alpha");
    EXPECT_EQ(ReportDateRange.first, day1);
    EXPECT_EQ(ReportDateRange.last, 0.0);
    EXPECT_EQ(DaysBetweenEvents(), 1);  // no connection closed yet
    Hangup(day2, 500);                  // past midnight: the connect date counts
    EXPECT_EQ(ReportDateRange.last, day1);
    const DateValue later = MakeDateValue(1997, 3, 31);
    Connect(later, 1000, "Alpha");
    Hangup(later, 2000);
    EXPECT_EQ(ReportDateRange.first, day1);
    EXPECT_EQ(ReportDateRange.last, later);
    EXPECT_EQ(DaysBetweenEvents(), 29);
}

// A transfer goes through three steps: the announcement gives its direction, the start message its
// start time, the end message records it. Name and size may arrive on lines in between. The event
// is written at once, without waiting for the hangup, as entry 1 behind the connection's entry 0.
TEST_F(LineInterpreterTest, UploadWithNameAndSize) {
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "SENDING");
    Line(day1, 1200, "XFER-START");
    Line(day1, 1210, "FILE=C:\\DOWNLOAD\\FILE.ZIP|");
    // The multiplier is applied before the fraction is lost: 1.5 * 1024 = 1536 bytes.
    Line(day1, 1220, "SIZE=1.5|", 1024);
    Line(day1, 1300, "XFER-DONE");
    ASSERT_EQ(EventTable.lastIndex, 1);
    EXPECT_EQ(EventTable.kind[1], EVENT_UPLOAD);
    EXPECT_EQ(EventTable.text[1], "FILE.ZIP");
    EXPECT_EQ(EventTable.bytes[1], 1536);
    EXPECT_EQ(EventTable.start[1], 1200);
    EXPECT_EQ(EventTable.duration[1], 100);
    EXPECT_EQ(EventTable.date[1], day1);
    EXPECT_EQ(EventTable.cost[1], 0.0f);
    EXPECT_EQ(ServiceTotals.transfers[0], 1);
    EXPECT_EQ(ServiceTotals.transferSeconds[0], 100);
    EXPECT_EQ(ServiceTotals.transferBytes[0], 1536);
    EXPECT_EQ(InterpreterState.transferState, TRANSFER_NONE);
    // The size is cleared after recording, so a following transfer without a size field does not
    // inherit it.
    EXPECT_EQ(InterpreterState.transferSize, 0);
}

// Trailing blanks go first, then the last 12 characters are kept, then what precedes and includes
// the first backslash among them is dropped. "C:\DOWNLOAD\FILE.ZIP" leaves "OAD\FILE.ZIP" and then
// "FILE.ZIP". Only one backslash is handled, which is why "A\B\FILE.ZIP" still keeps its "B\".
TEST_F(LineInterpreterTest, FileNameCutToTwelveCharacters) {
    struct Case {
        const char* field;
        const char* name;
    } cases[] = {
        {"C:\\DOWNLOAD\\FILE.ZIP", "FILE.ZIP"},
        {"C:\\A\\B\\FILE.ZIP", "B\\FILE.ZIP"},  // last 12: A\B\FILE.ZIP
        {"LONGFILENAME.TXT  ", "FILENAME.TXT"},  // trailing blanks go first
        {"X.Y", "X.Y"},
        {"", ""},
    };
    for (const Case& c : cases) {
        Reread();
        Connect(day1, 1000, "Alpha");
        Line(day1, 1100, "RECEIVING XFER-START");
        Line(day1, 1110, std::string("FILE=") + c.field + "|");
        Line(day1, 1200, "XFER-DONE");
        ASSERT_EQ(EventTable.lastIndex, 1) << c.field;
        EXPECT_EQ(EventTable.kind[1], EVENT_DOWNLOAD);
        EXPECT_EQ(EventTable.text[1], c.name) << c.field;
    }
}

TEST_F(LineInterpreterTest, TransferStates) {
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "XFER-START");  // no announcement: no transfer
    Line(day1, 1200, "XFER-DONE");
    EXPECT_EQ(EventTable.lastIndex, 0);

    Line(day1, 1300, "SENDING XFER-START FILE=A.TXT|");
    // The start message first ends the running transfer under its own name; B.TXT is taken only
    // afterwards and belongs to the new upload.
    Line(day1, 1400, "XFER-START FILE=B.TXT|");  // records A, starts B
    EXPECT_EQ(EventTable.lastIndex, 1);
    EXPECT_EQ(EventTable.text[1], "A.TXT");
    EXPECT_EQ(InterpreterState.transferState, TRANSFER_UPLOAD_RUNNING);
    // The state goes from a running upload to an announced download, so the end message that
    // follows finds nothing running and records no event.
    Line(day1, 1450, "RECEIVING");  // a new announcement drops B
    Line(day1, 1500, "XFER-DONE");
    EXPECT_EQ(EventTable.lastIndex, 1);

    Line(day1, 1600, "XFER-START");  // announced download: begins, keeps the old name
    Line(day1, 1600, "XFER-DONE");   // equal times: a day
    ASSERT_EQ(EventTable.lastIndex, 2);
    EXPECT_EQ(EventTable.kind[2], EVENT_DOWNLOAD);
    EXPECT_EQ(EventTable.text[2], "B.TXT");
    EXPECT_EQ(EventTable.duration[2], 86400);

    Line(day1, 1700, "SENDING XFER-START FILE=C.TXT|");
    // The steps run in a fixed order, not in the order of the texts: HANGUP stands first on the
    // line, yet the transfer is still recorded before the connection closes.
    Hangup(day1, 1800, "XFER-DONE");  // ends the transfer, then the connection
    ASSERT_EQ(EventTable.lastIndex, 3);
    EXPECT_EQ(EventTable.text[3], "C.TXT");
    EXPECT_EQ(EventTable.duration[0], 800);
    EXPECT_EQ(ServiceTotals.transfers[0], 3);

    Line(day1, 1900, "SENDING XFER-START XFER-DONE");  // not connected: ignored
    EXPECT_EQ(EventTable.lastIndex, 3);
}

// A transfer without its end message leaves no event and no totals, even when name and size are
// known, and the state goes back to none so that it cannot run on into the next call.
TEST_F(LineInterpreterTest, HangupDropsARunningTransfer) {
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "SENDING XFER-START FILE=A.TXT|SIZE=10|");
    Hangup(day1, 1200);
    EXPECT_EQ(EventTable.lastIndex, 0);
    EXPECT_EQ(ServiceTotals.transfers[0], 0);
    EXPECT_EQ(InterpreterState.transferState, TRANSFER_NONE);
}

// The file filter is applied when the name is read and cancels the transfer at once, so the later
// end message has nothing to record. Case does not matter: "B.zip" passes the word ZIP.
TEST_F(LineInterpreterTest, RejectedFileNameIsNotRecorded) {
    ReportFormat.filtfile = "ZIP";
    Reread();
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "SENDING XFER-START FILE=A.TXT|");
    EXPECT_EQ(InterpreterState.transferState, TRANSFER_NONE);
    Line(day1, 1200, "XFER-DONE");
    Line(day1, 1300, "SENDING XFER-START FILE=B.zip|");
    Line(day1, 1400, "XFER-DONE");
    ASSERT_EQ(EventTable.lastIndex, 1);
    EXPECT_EQ(EventTable.text[1], "B.zip");
}

TEST_F(LineInterpreterTest, TransferTimeField) {
    ReportFormat.transtimecor1 = "TIME=";
    ReportFormat.transtimecorL = "|";
    Reread();
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "SENDING XFER-START");
    // The field wins over the line times: 2 * 60 + 5 = 125, where 1200 - 1100 would give 100.
    Line(day1, 1200, "XFER-DONE TIME=0:02:05|");
    EXPECT_EQ(EventTable.duration[1], 125);
}

// Sizes stop at the ends of the 32-bit range instead of wrapping. The total adds the stopped
// values: 2147483647 - 2147483648 + 2000000000 = 1999999999.
TEST_F(LineInterpreterTest, HugeSizesSaturate) {
    Connect(day1, 1000, "Alpha");
    Line(day1, 1100, "SENDING XFER-START SIZE=1e30|XFER-DONE", 1024);
    Line(day1, 1200, "SENDING XFER-START SIZE=-1e30|XFER-DONE");
    Line(day1, 1300, "SENDING XFER-START SIZE=2000000000|XFER-DONE");
    EXPECT_EQ(EventTable.bytes[1], 2147483647);
    // Written as a subtraction because 2147483648 does not fit a 32-bit int.
    EXPECT_EQ(EventTable.bytes[2], -2147483647 - 1);
    EXPECT_EQ(ServiceTotals.transferBytes[0], 2000000000 - 1);
}

TEST_F(LineInterpreterTest, FullEventTableNeverRewritesAnEarlierEvent) {
    ReportFormat.costcor1 = "COST=";
    ReportFormat.costcorL = "|";
    Reread();
    // A small capacity reaches the full table with three calls instead of thousands.
    EventTable.capacity = 2;
    Connect(day1, 1000, "Alpha");
    Hangup(day1, 1100, "COST=1|");
    Connect(day1, 2000, "Alpha");
    Hangup(day1, 2200, "COST=2|");
    Connect(day1, 3000, "Alpha");  // no room: no event
    Line(day1, 3100, "SENDING XFER-START XFER-DONE");
    // The third call has no event, so its duration and cost must not land in entry 1, the last one
    // stored. The service totals still take it: 100 + 200 + 500 = 800 seconds and 1 + 2 + 4 = 7.
    Hangup(day1, 3500, "COST=4|");

    ASSERT_EQ(EventTable.lastIndex, 1);
    EXPECT_EQ(EventTable.duration[1], 200);
    EXPECT_FLOAT_EQ(EventTable.cost[1], 2.0f);
    EXPECT_EQ(ServiceTotals.connections[0], 3);  // still counted
    EXPECT_EQ(ServiceTotals.connectSeconds[0], 800);
    EXPECT_FLOAT_EQ(ServiceTotals.cost[0], 7.0f);
    EXPECT_EQ(ServiceTotals.transfers[0], 1);
    InitAnalysisTables();
}

// Unlike a full event table, a full service table drops the call entirely: Gamma gets no event and
// no totals, and its transfer must not be credited to Beta, the service before it. Alpha is still
// found and reaches 100 + 10 = 110 seconds.
TEST_F(LineInterpreterTest, FullServiceTableCountsAnUnknownServiceForNone) {
    ServiceTotals.capacity = 2;
    Connect(day1, 1000, "Alpha");
    Hangup(day1, 1100);
    Connect(day1, 2000, "Beta");
    Hangup(day1, 2100);
    Connect(day1, 3000, "Gamma");  // no room for a third service
    Line(day1, 3100, "SENDING XFER-START XFER-DONE");
    Hangup(day1, 3500);
    Connect(day1, 4000, "Alpha");  // known services still count
    Hangup(day1, 4010);

    EXPECT_EQ(ServiceTotals.lastIndex, 1);
    EXPECT_EQ(ServiceTotals.connections[0], 2);
    EXPECT_EQ(ServiceTotals.connectSeconds[0], 110);
    EXPECT_EQ(ServiceTotals.connections[1], 1);
    EXPECT_EQ(ServiceTotals.connectSeconds[1], 100);
    EXPECT_EQ(ServiceTotals.transfers[1], 0);
    ASSERT_EQ(EventTable.lastIndex, 2);
    EXPECT_EQ(EventTable.duration[1], 100);
    EXPECT_EQ(EventTable.service[2], 0);
    EXPECT_EQ(ReportDateRange.last, day1);
    InitAnalysisTables();
}

TEST_F(LineInterpreterTest, FiftyServicesAtMost) {
    for (int i = 0; i < 60; ++i) {
        // Starting at 1000 keeps the names the same length, so none is contained in another. "S1"
        // after "S10" would count for "S10" instead of making a new service.
        Connect(day1, 1000 + i, "S" + std::to_string(1000 + i));
        Hangup(day1, 2000);
    }
    EXPECT_EQ(ServiceTotals.lastIndex, 49);
    EXPECT_EQ(ServiceTotals.name[49], "S1049");
    EXPECT_EQ(EventTable.lastIndex, 49);
}

// Each round makes two events, one connection and one transfer, so 1800 rounds ask for 3600 and
// the table stops at 3500. The totals go on counting past that point.
TEST_F(LineInterpreterTest, ThirtyFiveHundredEventsAtMost) {
    for (int i = 0; i < 1800; ++i) {
        Connect(day1, 1000, "Alpha");
        Line(day1, 1100, "SENDING XFER-START XFER-DONE");
        Hangup(day1, 1200);
    }
    EXPECT_EQ(EventTable.lastIndex, 3499);
    EXPECT_EQ(ServiceTotals.connections[0], 1800);
    EXPECT_EQ(ServiceTotals.transfers[0], 1800);
}

TEST_F(LineInterpreterTest, MessagesAreCaseSensitiveAndEmptyOnesNeverMatch) {
    Line(day1, 1000, "connect Alpha|");
    EXPECT_EQ(InterpreterState.connected, 0);
    // An ordinary search finds the empty text in every line, which would open a connection on each
    // one; an empty message is therefore treated as absent.
    ReportFormat.connectmsg = "";
    Reread();
    Line(day1, 1000, "CONNECT Alpha|");
    EXPECT_EQ(InterpreterState.connected, 0);
}

// The list is split at commas without trimming, and up to ten words are looked for anywhere in the
// text, ignoring case. A hit returns 1 when include is non-zero (7 works like 1) and 0 when it is
// 0; no hit gives the opposite. An empty list is no filter and accepts in both modes, whereas an
// empty word within a list is a hit.
TEST(MatchesWordList, Cases) {
    struct Case {
        const char* list;
        const char* text;
        std::int16_t include;
        std::int16_t result;
    } cases[] = {
        {"ALPHA,BETA", "beta-dial", 1, 1},
        {"ALPHA,BETA", "GAMMA", 1, 0},
        {"ALPHA,BETA", "beta-dial", 0, 0},
        {"ALPHA,BETA", "GAMMA", 0, 1},
        {"ALPHA,", "GAMMA", 1, 1},          // an empty word matches everything
        {"ALPHA,,BETA", "GAMMA", 0, 0},
        {"ALPHA, BETA", "BETA-DIAL", 1, 0},  // the blank belongs to the word
        {"ALPHA, BETA", "X BETA", 1, 1},
        {"", "anything", 1, 1},
        {"", "anything", 0, 1},
        {"A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,ZED", "ZED", 1, 0},  // an eleventh word is ignored
        {"A1,A2,A3,A4,A5,A6,A7,A8,A9,ZED,", "ZED", 1, 1},
        {"A1,A2,A3,A4,A5,A6,A7,A8,A9,A10,", "Q", 1, 0},      // the empty eleventh word too
        {"net", "INTERNET", 7, 1},
        {"x", "", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesWordList(c.list, c.text, c.include), c.result)
            << c.list << " / " << c.text << " / " << c.include;
}

TEST(MatchesWordList, LongTexts) {
    // The word sits at the very end of 1006 characters, so the whole text has to be searched.
    // "NEEDLES" needs one character more than is left there and must fail.
    const std::string text = std::string(1000, 'x') + "needle";
    EXPECT_EQ(MatchesWordList("NEEDLE", String(text), 1), 1);
    EXPECT_EQ(MatchesWordList("NEEDLES", String(text), 1), 0);
}

}  // namespace

// Going online and offline, the totals, the monthly reset, the title and
// the connection log, through the main window's real controls.
#include <sys/resource.h>

#include <csignal>
#include <cmath>

#include "monitor/connection_log.h"
#include "monitor/monitor_test_support.h"

namespace monitor_test {
namespace {

using namespace monitor_ids;

struct DurationCase {
    std::int32_t seconds;
    const char* text;
};
class DurationTextTest : public ::testing::TestWithParam<DurationCase> {};
// Hours, minutes and seconds are padded separately, to widths 3, 2 and 2. Hours beyond 999 simply
// grow wider, so 3600000 seconds reads 1000:00:00.
TEST_P(DurationTextTest, HoursPadToThreeAndSignsStayInFront) {
    EXPECT_EQ(MonitorDurationText(GetParam().seconds), String(GetParam().text));
}
// Division truncates toward zero, so each part of a negative duration that is not zero carries its
// own minus. The smallest 32-bit value splits into -596523 hours, -14 minutes and -8 seconds. 4240
// is 3600 + 600 + 40, hence 001:10:40.
INSTANTIATE_TEST_SUITE_P(Cases, DurationTextTest,
                         ::testing::Values(DurationCase{0, "000:00:00"}, DurationCase{999 * 3600 + 59 * 60 + 59, "999:59:59"},
                                           DurationCase{1000 * 3600, "1000:00:00"}, DurationCase{-5, "000:00:-5"},
                                           DurationCase{-3600, "-01:00:00"}, DurationCase{4240, "001:10:40"},
                                           DurationCase{-2147483647 - 1, "-596523:-14:-8"}));

// The width includes the minus: "-7" at width 3 gets one zero, and a lone "-" gets two. Blanks
// around the number are trimmed before padding, a number already wider than the width is never
// cut, and an empty one becomes all zeros.
TEST(ZeroPadSignedTest, PadsWithTheMinusInFront) {
    EXPECT_EQ(ZeroPadSigned("7", 2), String("07"));
    EXPECT_EQ(ZeroPadSigned("-7", 3), String("-07"));
    EXPECT_EQ(ZeroPadSigned(" 123 ", 2), String("123"));
    EXPECT_EQ(ZeroPadSigned("-", 3), String("-00"));
    EXPECT_EQ(ZeroPadSigned("", 2), String("00"));
    EXPECT_EQ(ZeroPadSigned(String(), 2), String("00"));
}

// Puts a settable clock behind MonitorNow. The installed function reads clock_ through this
// fixture, so TearDown must take it out before the fixture is destroyed, or later calls would
// reach a dead object.
class ClockedTest : public ::testing::Test {
protected:
    // No offset function is given, so the distance from UTC counts as 0 in these tests.
    void SetUp() override { SetMonitorClock([this] { return clock_.now.load(); }); }
    void TearDown() override { SetMonitorClock({}); }
    TestClock clock_;
};

// Today's date, the wanted day of the month, and the date NextResetDate must give for them.
struct ResetCase {
    int todayYear, todayMonth, todayDay;
    short day;
    int year, month, dayOut;
};
// A day equal to today's already belongs to the next month: on 15 March, day 15 gives 15 April.
// The day is first held within 1 to 28, so 31 becomes 28 March, still ahead, while 0 and -4 become
// 1 and move on to 1 April. From December the year moves on too.
TEST_F(ClockedTest, NextResetDateCountsFromToday) {
    const ResetCase cases[] = {
        {1997, 3, 15, 20, 1997, 3, 20}, {1997, 3, 15, 15, 1997, 4, 15}, {1997, 3, 15, 0, 1997, 4, 1},
        {1997, 3, 15, 31, 1997, 3, 28}, {1997, 12, 31, 5, 1998, 1, 5},  {1997, 3, 15, -4, 1997, 4, 1},
        {1997, 12, 15, 15, 1998, 1, 15},
    };
    for (const ResetCase& c : cases) {
        // Half past one in the afternoon must not show up in the result, which lies at midnight.
        clock_.Set(c.todayYear, c.todayMonth, c.todayDay, 13, 30);
        EXPECT_EQ(NextResetDate(c.day), MakeDateValue(c.year, c.month, c.dayOut)) << c.todayDay << " " << c.day;
    }
}

// The count runs from one month before the next reset date, and the reset day itself is day 1.
// With 20 April as the next date it starts at 20 March, so 25 March at 10:00 gives 5.4 + 1,
// truncated to 6.
TEST_F(ClockedTest, DaysSinceResetIsOneOnTheResetDay) {
    clock_.Set(1997, 3, 20);
    EXPECT_EQ(DaysSinceReset(MakeDateValue(1997, 4, 20)), 1);
    clock_.Set(1997, 3, 25, 10);
    EXPECT_EQ(DaysSinceReset(MakeDateValue(1997, 4, 20)), 6);
    clock_.Set(1997, 1, 3);
    // The start is 1 December 1996; 3 January lies 33 days later, and the reset day makes it 34.
    EXPECT_EQ(DaysSinceReset(MakeDateValue(1997, 1, 1)), 34);  // the month before January is December
    // No date at all (a connection never reset) gives a day count, not a trap.
    clock_.Set(2026, 12, 21);
    // Some 46,000 days have passed since the zero date, more than a short holds, so the count
    // stops at the largest short.
    EXPECT_EQ(DaysSinceReset(0.0), 32767);
    // Dates of a damaged profile give some day count, never a trap.
    for (double damaged : {std::nan(""), HUGE_VAL, -HUGE_VAL, 1e300, -1e300, 4e9}) (void)DaysSinceReset(damaged);
}

TEST(ResolveLogFileNameTest, PlainNamesLieUnderTheLogPath) {
    // A path that ends in a separator is used as it stands, without asking whether the folder
    // exists.
    MonitorSettings.logPath = "/var/log/sentrel/";
    EXPECT_EQ(ResolveLogFileName("office.log"), String("/var/log/sentrel/office.log"));
    EXPECT_EQ(ResolveLogFileName("/home/me/office.log"), String("/home/me/office.log"));
    // Either kind of slash marks a text as a path of its own, which then passes through unchanged.
    EXPECT_EQ(ResolveLogFileName("logs\\office.log"), String("logs\\office.log"));
    EXPECT_EQ(ResolveLogFileName("<NONE>"), String::Empty());
    // The marker means no log wherever it appears in the text, not just when it is the whole of
    // it.
    EXPECT_EQ(ResolveLogFileName("x<NONE>y"), String::Empty());
}

TEST(ConnectionLogTest, LinesEndInCarriageReturnAndLineFeedAndAppend) {
    // The stamp's date uses this process-wide separator. It is set back to "/" at the end, because
    // other tests compare log bytes written with slashes.
    SetNationalDateSeparator(".");
    const auto path = fs::temp_directory_path() / ("sentrel-log-" + std::to_string(::getpid()) + ".log");
    // A file left by an earlier run would be appended to and spoil the byte comparison.
    fs::remove(path);
    // The 60 hundredths are dropped, not rounded: the stamp still says second 05.
    ASSERT_TRUE(AppendConnectionLogLine(path.string(), MakeDateValue(2003, 1, 2, 3, 4, 5, 60), "Connected A"));
    ASSERT_TRUE(AppendConnectionLogLine(path.string(), MakeDateValue(2003, 1, 2, 23, 59, 59, 99), "B"));
    EXPECT_EQ(ReadBytes(path), "02.01.03 03:04:05 Connected A\r\n02.01.03 23:59:59 B\r\n");
    fs::remove(path);
    // A folder cannot be a log.
    EXPECT_FALSE(AppendConnectionLogLine(fs::temp_directory_path().string(), 1.0, "x"));
    SetNationalDateSeparator("/");
}

// The second line needs 32 bytes but only ten fit. AppendConnectionLogLine has to report the
// failure and bring the file back to the size it had before.
TEST(ConnectionLogTest, ALineThatDoesNotFitLeavesNoPieceBehind) {
    const auto path = fs::temp_directory_path() / ("sentrel-full-" + std::to_string(::getpid()) + ".log");
    fs::remove(path);
    ASSERT_TRUE(AppendConnectionLogLine(path.string(), MakeDateValue(2003, 1, 2, 3, 4, 5), "Connected A"));
    const std::string first = ReadBytes(path);
    // The disk fills up ten bytes into the next line.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit full = saved;
    // Lowering just the soft limit lets the process raise it again afterwards without special
    // rights.
    full.rlim_cur = first.size() + 10;
    // Going past the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write fail with an error instead, so this must come before the limit is set.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &full), 0);
    // The result is kept and checked after the limit and the signal handler are restored, so a
    // failed check cannot leave either of them changed for the tests that follow.
    const bool written = AppendConnectionLogLine(path.string(), MakeDateValue(2003, 1, 2, 4, 0, 0), "Disconnected");
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(ReadBytes(path), first);
    // Once there is room again the next line stands on a line of its own.
    ASSERT_TRUE(AppendConnectionLogLine(path.string(), MakeDateValue(2003, 1, 2, 5, 0, 0), "Connected B"));
    EXPECT_EQ(ReadBytes(path), first + "02/01/03 05:00:00 Connected B\r\n");
    fs::remove(path);
}

using SessionTest = MonitorTest;

// One whole session through the real buttons: the stored total of 100 seconds is shown as 1:40,
// grows on display while online, and is written back to the table when the session ends.
TEST_F(SessionTest, ASessionWritesBothLinesByteForByteAndAddsToTheTotal) {
    StartManual();
    AddConnection("Office", "office.log", 100);
    Select(0);
    EXPECT_EQ(CurrentConnection.load(), 0);
    // Each title piece adds a space after itself, so the title ends in one.
    EXPECT_EQ(Title(), String("Office C000:00:00 "));
    EXPECT_EQ(Text(kTotalText), String("000:01:40"));

    clock_.Set(1997, 12, 19, 9, 5, 3);
    ASSERT_TRUE(kit::test::Click(MonitorMainWindow, kOnlineButton)) << kit::test::DriverError().Std();
    ASSERT_TRUE(Online());
    EXPECT_EQ(MainControlProperty(kTimer, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(MainControlProperty(kOnlineLight, KIT_PROP_PICTURE_INDEX), 1);
    EXPECT_EQ(MainControlProperty(kConnectionList, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(MainControlProperty(kMenuSetup, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(MainControlProperty(kMenuProperties, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(MainControlProperty(kMenuOnline, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(MainControlProperty(kMenuOffline, KIT_PROP_ENABLED), 1);

    clock_.Advance(75);
    Tick();
    EXPECT_EQ(ElapsedSeconds.load(), 75);
    EXPECT_EQ(Text(kCurrentText), String("000:01:15"));
    // 100 stored seconds plus 75 running ones make 175, or 2:55. The table itself still holds 100
    // at this point.
    EXPECT_EQ(Text(kTotalText), String("000:02:55"));  // the running session counts in
    EXPECT_EQ(Title(), String("Office C000:01:15 "));

    clock_.Set(1997, 12, 19, 10, 15, 43);
    ASSERT_TRUE(kit::test::Click(MonitorMainWindow, kOfflineButton));
    EXPECT_FALSE(Online());
    // From 09:05:03 to 10:15:43 is 1:10:40, or 4240 seconds; with the 100 from before, the total
    // becomes 4340, or 1:12:20.
    EXPECT_EQ(ElapsedSeconds.load(), 4240);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 4340);
    EXPECT_EQ(Text(kTotalText), String("001:12:20"));
    EXPECT_EQ(MainControlProperty(kTimer, KIT_PROP_ENABLED), 0);
    EXPECT_EQ(MainControlProperty(kOnlineLight, KIT_PROP_PICTURE_INDEX), 0);
    EXPECT_EQ(MainControlProperty(kConnectionList, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(MainControlProperty(kMenuSetup, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(MainControlProperty(kMenuProperties, KIT_PROP_ENABLED), 1);
    EXPECT_EQ(ReadBytes(dir_ / "office.log"),
              "19/12/97 09:05:03 Connected Office\r\n19/12/97 10:15:43 Disconnected, Online 001:10:40\r\n");
    EXPECT_EQ(ErrorBeeps(), 0);
}

// SetOnline does nothing unless the button for the wanted state is enabled, so a repeated call
// neither writes a line nor restarts the clock.
TEST_F(SessionTest, RepeatedTransitionsChangeNothing) {
    StartManual();
    AddConnection("Home", "home.log");
    Select(0);
    SetOnline(0);  // offline already
    EXPECT_FALSE(fs::exists(dir_ / "home.log"));
    SetOnline(1);
    clock_.Advance(10);
    // Were this second call to start a new session, the ten seconds before it would be lost from
    // the total and the log would hold another "Connected" line.
    SetOnline(1);
    EXPECT_FALSE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuOnline));  // disabled while online
    SetOnline(0);
    SetOnline(0);
    const std::string log = ReadBytes(dir_ / "home.log");
    EXPECT_EQ(log, "19/12/97 09:05:03 Connected Home\r\n19/12/97 09:05:13 Disconnected, Online 000:00:10\r\n");
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 10);
}

// SetOnline asks whether a button is enabled, not whether it is visible, so hidden buttons still
// carry the online state for the menu.
TEST_F(SessionTest, TheMenuGoesOnlineAndOfflineWhileTheButtonsAreHidden) {
    Start();  // carrier detection on: the buttons are hidden
    EXPECT_FALSE(kit::test::FindControl(MonitorMainWindow, kOnlineButton).visible);
    AddConnection("Home", "home.log");
    Select(0);
    ASSERT_TRUE(kit::test::PressChar(MonitorMainWindow, 0, 'n', kit::test::kCtrl));
    EXPECT_TRUE(Online());
    clock_.Advance(3);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuOffline));
    EXPECT_FALSE(Online());
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 3);
}

// Covers a bare name, a full path, no log at all, and a name that belongs to a folder and so
// cannot be opened.
TEST_F(SessionTest, LogFilesOfEveryKind) {
    StartManual();
    fs::create_directories(dir_ / "sub");
    fs::create_directories(dir_ / "folder.log");
    AddConnection("Plain", "plain.log");
    AddConnection("Full", (dir_ / "sub" / "full.log").c_str());
    AddConnection("None", "<NONE>");
    AddConnection("Folder", "folder.log");
    for (int i = 0; i < 4; ++i) {
        Select(i);
        SetOnline(1);
        clock_.Advance(1);
        SetOnline(0);
    }
    EXPECT_NE(ReadBytes(dir_ / "plain.log").find("Connected Plain\r\n"), std::string::npos);
    EXPECT_NE(ReadBytes(dir_ / "sub" / "full.log").find("Connected Full\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "<NONE>"));
    // A log that cannot be opened sounds the error alarm for each line; the
    // session still counts.
    EXPECT_EQ(ErrorBeeps(), 2);
    EXPECT_EQ(ConnectionTable.totalSeconds[3], 1);
}

// A log that cannot be written (a full disk, a folder that is gone) is told
// once per session, naming the file and why; each line still beeps.
struct LogTroubleCase {
    const char* name;
    const char* logFile;  // under the test's folder unless it starts with "/"
    const char* why;
};
// Going online clears the mark that the trouble was told, so two sessions give four beeps but two
// boxes.
TEST_F(SessionTest, ALogThatCannotBeWrittenIsToldOncePerSession) {
    const LogTroubleCase cases[] = {
        {"full disk", "/dev/full", "No space left on device"},
        {"folder gone", "gone €/office.log", "No such file or directory"},
    };
    for (const LogTroubleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // /dev/full, whose writes fail for lack of space, does not exist on every system; the case
        // is passed over there.
        if (c.logFile[0] == '/' && !fs::exists(c.logFile)) continue;
        hook_.Clear();
        StartManual();
        const std::string file = c.logFile[0] == '/' ? std::string(c.logFile) : (dir_ / c.logFile).string();
        AddConnection("Office", file.c_str());
        Select(0);
        for (int session = 1; session <= 2; ++session) {
            SetOnline(1);
            clock_.Advance(60);
            SetOnline(0);
            // The notice is shown later rather than inside SetOnline, so events must run before
            // the boxes are counted.
            kit::test::ProcessEvents();
            EXPECT_EQ(ErrorBeeps(), 2 * session);
            const std::vector<kit::RecordedBox> boxes = hook_.Boxes();
            ASSERT_EQ(boxes.size(), static_cast<std::size_t>(session));
            EXPECT_NE(boxes.back().text.Find(file), -1) << boxes.back().text.Std();
            EXPECT_NE(boxes.back().text.Find(c.why), -1) << boxes.back().text.Std();
            // The start line fails first and uses up the session's one notice, so the box speaks
            // of the start even though the end line is lost too.
            EXPECT_NE(boxes.back().text.Find("start of this connection"), -1) << boxes.back().text.Std();
            EXPECT_EQ(ConnectionTable.totalSeconds[0], 60 * session);
        }
        Stop();
    }
    // A session whose first line is written and whose last is not tells it
    // for the end.
    hook_.Clear();
    StartManual();
    fs::create_directories(dir_ / "logs");
    AddConnection("Office", (dir_ / "logs" / "office.log").c_str());
    Select(0);
    SetOnline(1);
    // The log is opened anew for each line, so removing its folder during the session makes the
    // end line fail. The start line went well, which leaves the notice still to be given.
    fs::remove_all(dir_ / "logs");
    SetOnline(0);
    kit::test::ProcessEvents();
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_NE(hook_.Boxes()[0].text.Find("end of this connection"), -1);
}

// No connection is selected, so the displays stay at zero while ElapsedSeconds still runs to 30.
// The listed connection keeps its 50 seconds and gets no log file.
TEST_F(SessionTest, WithoutAConnectionTheTimeCountsForNoTotal) {
    StartManual();
    AddConnection("Home", "home.log", 50);
    EXPECT_EQ(Title(), String("Sentrel - No Connection"));
    SetOnline(1);
    clock_.Advance(30);
    Tick();
    EXPECT_EQ(Text(kCurrentText), String("000:00:00"));
    EXPECT_EQ(Title(), String("Sentrel - No Connection"));
    SetOnline(0);
    EXPECT_EQ(ElapsedSeconds.load(), 30);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 50);
    EXPECT_FALSE(fs::exists(dir_ / "home.log"));
}

// A reset needs the flag, a selected connection and a reset date no later than the session's
// start. Choosing a connection alone changes nothing.
TEST_F(SessionTest, TheMonthlyResetHappensWhenASessionBegins) {
    StartManual();
    clock_.Set(1997, 3, 15, 12);
    AddConnection("Due", "<NONE>", 500, MakeDateValue(1997, 3, 10));
    AddConnection("Later", "<NONE>", 600, MakeDateValue(1997, 4, 10));
    AddConnection("Never", "<NONE>", 700, 0.0);
    MonitorSettings.flags[FLAG_RESET_MONTHLY] = 1;
    Select(0);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 500);  // not before a session
    SetOnline(1);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 0);
    // Day 10 has passed on 15 March, so the next reset moves to 10 April. Counted from 10 March,
    // noon on the 15th is 5.5 + 1, shown as day 6.
    EXPECT_EQ(ConnectionTable.nextResetDate[0], MakeDateValue(1997, 4, 10));
    EXPECT_EQ(Text(kDaysText), String("6"));
    clock_.Advance(20);
    SetOnline(0);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 20);

    Select(1);
    SetOnline(1);
    // The clock stands still between the two calls, so the session adds nothing and the total
    // shows whether a reset took place.
    SetOnline(0);
    EXPECT_EQ(ConnectionTable.totalSeconds[1], 600);
    EXPECT_EQ(ConnectionTable.nextResetDate[1], MakeDateValue(1997, 4, 10));

    Select(2);
    SetOnline(1);
    EXPECT_EQ(ConnectionTable.totalSeconds[2], 0);
    // The zero date falls on a day above 28, which is held at 28; that day is still ahead on 15
    // March, so the month stays.
    EXPECT_EQ(ConnectionTable.nextResetDate[2], MakeDateValue(1997, 3, 28));
    SetOnline(0);

    // With the flag off nothing is reset.
    MonitorSettings.flags[FLAG_RESET_MONTHLY] = 0;
    ConnectionTable.nextResetDate[1] = MakeDateValue(1997, 1, 1);
    Select(1);
    SetOnline(1);
    SetOnline(0);
    EXPECT_EQ(ConnectionTable.totalSeconds[1], 600);
}

// SetOnline turns a date that is not a number into 0.0 before comparing, since a comparison with
// NaN is false and the reset would never come due.
TEST_F(SessionTest, DamagedTotalsAndDatesFromTheProfileStayInRange) {
    StartManual();
    AddConnection("Big", "<NONE>", 2147483600, std::nan(""));
    MonitorSettings.flags[FLAG_RESET_MONTHLY] = 1;
    Select(0);
    SetOnline(1);  // a date that is not a date is not later than now: reset
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 0);
    EXPECT_EQ(ConnectionTable.nextResetDate[0], MakeDateValue(1997, 12, 28));  // day 31 of 1900 counts as 28
    SetOnline(0);
    // 2147483600 + 100 is 53 more than a 32-bit total can hold, so both the display and the stored
    // total stop at 2147483647.
    ConnectionTable.totalSeconds[0] = 2147483600;
    MonitorSettings.flags[FLAG_RESET_MONTHLY] = 0;
    SetOnline(1);
    clock_.Advance(100);
    Tick();
    EXPECT_EQ(Text(kTotalText), String("596523:14:07"));  // the largest total, not a wrapped one
    SetOnline(0);
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 2147483647);
    // A connection index beyond the table (from a damaged profile) counts as none.
    CurrentConnection = 70;
    UpdateMonitorDisplay();
    EXPECT_EQ(Title(), String("Sentrel - No Connection"));
}

// The time online is the difference of the local times plus the start offset minus the end offset.
// First case: 02:50 to 02:10 is -2400 seconds, plus 7200 - 3600, gives 1200. Second case: 01:55 to
// 03:05 is 4200 seconds, plus 3600 - 7200, gives 600.
TEST_F(SessionTest, ASessionOverAChangeOfSummerTimeCountsTheTimeReallySpent) {
    StartManual();
    AddConnection("Office", "office.log", 100);
    Select(0);
    struct Case {
        int startHour, startMinute, startOffset, endHour, endMinute, endOffset;
        std::int32_t seconds;
    };
    // The clocks go back from 03:00 summer time to 02:00, and forward from
    // 02:00 to 03:00.
    const Case cases[] = {{2, 50, 7200, 2, 10, 3600, 1200}, {1, 55, 3600, 3, 5, 7200, 600}};
    std::int32_t total = 100;
    for (const Case& c : cases) {
        clock_.Set(1997, 10, 26, c.startHour, c.startMinute);
        clock_.utcOffset = c.startOffset;
        SetOnline(1);
        clock_.Set(1997, 10, 26, c.endHour, c.endMinute);
        clock_.utcOffset = c.endOffset;
        Tick();
        EXPECT_EQ(ElapsedSeconds.load(), c.seconds);
        EXPECT_EQ(Text(kCurrentText), MonitorDurationText(c.seconds));
        SetOnline(0);
        total += c.seconds;
        EXPECT_EQ(ConnectionTable.totalSeconds[0], total);
    }
    // The stamps keep plain local time, so the first session's end line shows an earlier hour than
    // its start, while its duration is right.
    EXPECT_EQ(ReadBytes(dir_ / "office.log"),
              "26/10/97 02:50:00 Connected Office\r\n26/10/97 02:10:00 Disconnected, Online 000:20:00\r\n"
              "26/10/97 01:55:00 Connected Office\r\n26/10/97 03:05:00 Disconnected, Online 000:10:00\r\n");
}

// With all title flags set, the order is name, current time, total, days, then bytes and speed
// received and sent. The total is 3600 + 61 seconds, or 1:01:01.
TEST_F(SessionTest, TheTitleShowsWhatTheFlagsAskInItsOwnOrder) {
    StartManual();
    clock_.Set(1997, 3, 25, 10);
    AddConnection("Office", "<NONE>", 3600, MakeDateValue(1997, 4, 20));
    Select(0);
    for (int flag = FLAG_TITLE_NAME; flag <= FLAG_TITLE_SEND_CPS; ++flag) MonitorSettings.flags[flag] = 1;
    SetOnline(1);
    TrafficCounters.receiveBytes = 1234;
    // Speeds are truncated for display, so 320.9 must appear as 320.
    TrafficCounters.receiveCps = 320.9;
    TrafficCounters.sendBytes = 56;
    TrafficCounters.sendCps = 64.0;
    clock_.Advance(61);
    Tick();
    // The literals are split after each hex escape, because the digits that follow would otherwise
    // be read as part of it. The send speed comes last and adds no space after itself.
    EXPECT_EQ(Title(), String("Office C000:01:01 T001:01:01 D6 \x1F" "1234 \x19" "320 \x1E" "56 \x18" "64"));
    EXPECT_EQ(Text(kRecvText), String("1234 / 320"));
    EXPECT_EQ(Text(kSendText), String("56 / 64"));
    EXPECT_EQ(Text(kDaysText), String("6"));
    for (int flag = FLAG_TITLE_NAME; flag <= FLAG_TITLE_SEND_CPS; ++flag) MonitorSettings.flags[flag] = 0;
    Tick();
    // When no flag contributes a piece, the program's name stands in for the empty title.
    EXPECT_EQ(Title(), String("Sentrel"));
    MonitorSettings.flags[FLAG_TITLE_DAYS] = 1;
    Tick();
    EXPECT_EQ(Title(), String("D6 "));
}

TEST_F(SessionTest, MinimiseOnConnectMinimisesAndRestores) {
    StartManual();
    MonitorSettings.flags[FLAG_MINIMISE_ON_CONNECT] = 1;
    QWidget* frame = kit::test::WidgetOf(MonitorMainWindow);
    ASSERT_NE(frame, nullptr);
    SetOnline(1);
    // Events run before each check so that the window's change of state has reached the widget.
    kit::test::ProcessEvents();
    EXPECT_TRUE(frame->isMinimized());
    SetOnline(0);
    kit::test::ProcessEvents();
    EXPECT_FALSE(frame->isMinimized());
}

}  // namespace
}  // namespace monitor_test

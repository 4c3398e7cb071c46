/*
 * Writes logs to a temporary directory, has them read by ReadLogFile or StartLogReader, and
 * compares the global event and service tables, the recorded status texts, the message boxes and
 * the statistics handed over with expected values. Most tests read on their own thread through
 * Read, so the results are complete when it returns. The tests with threads wait for a progress
 * text before they act, and can hold a hand-over back with a gate. Format, tables and flags are
 * globals that outlive a test, so the fixture's SetUp must reset them before a test changes what
 * it needs. One test checks random logs against a plain second implementation of the reading
 * steps.
 */
#include "engine/log_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/line_interpreter.h"
#include "engine/log_fields.h"
#include "engine/log_generator.h"
#include "engine/report_format.h"
#include "engine/status_text.h"
#include "kit/test_hook.h"

// The test's own record of the format-file list.
struct FormatFileRecord {
    // The tests tell the record by its address; UpdateRecord compares the pointer and not this
    // number.
    int id;
};

namespace {

namespace fs = std::filesystem;

// What one UpdateRecord call was given, together with the path of the latest FindRecord call,
// since UpdateRecord itself gets no path.
struct HandOver {
    String path;
    String iconFile;
    String fileText;
    String totalTime;
    DateValue lastConnect;
    std::uint32_t days;
    // Counted at the moment of the hand-over; 0 proves that the watched older threads were still
    // alive when a newer read had finished.
    int watchedThreadsEnded;
};

// Guards handOvers and lastFoundPath, which a reader thread writes while the test thread may be
// copying the list.
std::mutex handOverMutex;
std::vector<HandOver> handOvers;
FormatFileRecord theRecord{7};
String lastFoundPath;
// Points at threads that are locals of a test, so the test must clear the list before they go out
// of scope.
std::vector<const Thread*> watchedThreads;

// Gives the same record for whatever path is asked for, and keeps the path for the UpdateRecord
// call that follows.
FormatFileRecord* FindRecord(const String& path) {
    std::lock_guard lock(handOverMutex);
    lastFoundPath = path;
    return &theRecord;
}

// While closed, a hand-over waits: the reader that makes it has not ended.
std::mutex gateMutex;
// Wakes the hand-overs waiting in UpdateRecord; the condition they wait for is gateOpen, read and
// written under gateMutex.
std::condition_variable gateChanged;
bool gateOpen = true;
void SetGate(bool open) {
    {
        // The flag changes under the mutex, so a waiter cannot miss the change between testing
        // gateOpen and going to sleep.
        std::lock_guard lock(gateMutex);
        gateOpen = open;
    }
    // Called after the lock has been released, so that a woken reader does not at once block on
    // gateMutex again.
    gateChanged.notify_all();
}

// Takes the place of the format-file list's update and runs on the thread of the reader. It waits
// at the gate first and takes handOverMutex only afterwards; held the other way round, a closed
// gate would also block a test that calls HandOvers.
void UpdateRecord(FormatFileRecord* record, const String& icon, const String& text, const String& total,
                  DateValue date, std::uint32_t days) {
    {
        // This lock ends with the inner block, so the two mutexes are never held together and
        // cannot deadlock.
        std::unique_lock gate(gateMutex);
        gateChanged.wait(gate, [] { return gateOpen; });
    }
    std::lock_guard lock(handOverMutex);
    EXPECT_EQ(record, &theRecord);
    int ended = 0;
    for (const Thread* thread : watchedThreads) ended += thread->HasEnded() ? 1 : 0;
    handOvers.push_back({lastFoundPath, icon, text, total, date, days, ended});
}

// Returns a copy made under the lock, because another reader may add a hand-over while the test
// looks at the result.
std::vector<HandOver> HandOvers() {
    std::lock_guard lock(handOverMutex);
    return handOvers;
}

// The defaulted comparison compares dates exactly; that works because the expected dates are made
// by the same date functions as the read ones.
struct Event {
    DateValue date;
    std::int32_t start;
    bool operator==(const Event&) const = default;
};

// lastIndex is the index of the last used row and -1 for an empty table, hence the comparison with
// <= and an empty result for -1.
std::vector<Event> Events() {
    std::vector<Event> events;
    for (int i = 0; i <= EventTable.lastIndex; ++i) events.push_back({EventTable.date[i], EventTable.start[i]});
    return events;
}

// Also checks that each recorded text went to the text field, so a test need only compare the
// words.
std::vector<String> StatusTexts() {
    std::vector<String> texts;
    for (const RecordedStatusText& t : RecordedStatusTexts()) {
        EXPECT_EQ(t.fieldId, STATUS_FIELD_TEXT);
        texts.push_back(t.text);
    }
    return texts;
}

// "dd/mm/yyyy hh:mm:ss CONNECT service": every line that reaches the
// interpreter is a connection event with its date and time.
std::string Line(int day, int month, int year, const char* time, const char* rest = "CONNECT Alpha") {
    // Counted from 1, the date takes columns 1 to 10, the time 12 to 19, and rest begins in column
    // 21; the coordinates in SetUp rely on this. snprintf cuts a text that does not fit into the
    // 128 bytes, so tests append long service names to the result instead of passing them as rest.
    char text[128];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %s %s", day, month, year, time, rest);
    return text;
}

// Gives a test a directory of its own, a format that fits the lines of Line, and cleared tables,
// flags and records. A test then changes only the format fields it is about.
class LogReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // directory.
        directory_ = fs::temp_directory_path() / ("log_reader_test_" + std::to_string(::getpid()));
        fs::create_directories(directory_);
        InitAnalysisTables();
        ClearCostTables();
        ResetReportFormat();
        ReportFormatRecord& f = ReportFormat;
        f.logdescrip = "Test log";
        f.logfile = Path("comm.log");
        // A coordinate that is a number names a column, first and last included: day 1 to 2, month
        // 4 to 5, year 7 to 10, time 12 to 19.
        f.datecor1 = "1";
        f.datecorL = "2";
        f.monthcor1 = "4";
        f.monthcorL = "5";
        f.yearcor1 = "7";
        f.yearcorL = "10";
        f.timecor1 = "12";
        f.timecorL = "19";
        f.connectmsg = "CONNECT ";
        // A coordinate that is other text is searched for in the line: the service name starts
        // after "CONNECT " and here runs to column 80 at most.
        f.servicecor1 = "CONNECT ";
        f.servicecorL = "80";
        f.dconnectmsg = "BYE";
        // The window is wide enough for the dates used below, including undated lines, which fall
        // on the first day of the current century. Tests about the window narrow it.
        f.filtdatef = "01/01/1990";
        f.filtdatet = "31/12/2030";
        CurrentFormatFile = "TEST.CFG";
        SetFormatFileRecordFunctions(FindRecord, UpdateRecord);
        {
            std::lock_guard lock(handOverMutex);
            handOvers.clear();
        }
        RecordStatusTexts(true);
        StopFlag = 0;
        // With nothing pending ReadLogFile would only hand over statistics; Read sets the flag
        // when a test wants a real read.
        LogReadPendingFlag = 0;
    }
    void TearDown() override {
        RecordStatusTexts(false);
        SetFormatFileRecordFunctions(nullptr, nullptr);
        // The overload with an error code does not throw, so a directory that cannot be removed
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(directory_, ignored);
    }

    String Path(const char* name) const { return String((directory_ / name).string()); }

    // Opens the file in binary mode, so the line ends reach the file as given, and replaces an
    // earlier log. The last line gets a line end too; tests that need a log without one write the
    // bytes themselves.
    void WriteLog(const std::vector<std::string>& lines, const char* end = "\r\n") const {
        std::ofstream out((directory_ / "comm.log").string(), std::ios::binary);
        for (const std::string& line : lines) out << line << end;
    }

    // Reads on the calling thread. The flag must be set each time, because a read that was not
    // stopped clears it.
    static void Read() {
        LogReadPendingFlag = 1;
        ReadLogFile();
    }

    DateValue Day(int day, int month, int year) const { return MakeDateValue(year, month, day); }

    fs::path directory_;
    // Collects the message boxes a read raises; a test that reads several times clears it to count
    // the boxes of each read.
    kit::TestHook hook_;
};

// One second outside either limit is enough to lose a line: 07:59:59 is 28799 against the limit
// 28800, and 17:00:01 is 61201 against 61200.
TEST_F(LogReaderTest, TimeWindowIncludesBothLimits) {
    ReportFormat.filttimef = "08:00:00";
    ReportFormat.filttimet = "17:00:00";
    WriteLog({Line(2, 3, 1997, "07:59:59"), Line(2, 3, 1997, "08:00:00"), Line(2, 3, 1997, "12:00:00"),
              Line(2, 3, 1997, "17:00:00"), Line(2, 3, 1997, "17:00:01")});
    Read();
    DateValue day = Day(2, 3, 1997);
    EXPECT_EQ(Events(), (std::vector<Event>{{day, 8 * 3600}, {day, 12 * 3600}, {day, 17 * 3600}}));
    EXPECT_EQ(LogReadPendingFlag, 0);
}

TEST_F(LogReaderTest, TwelveHourTimes) {
    ReportFormat.timeformat = 1;
    // Columns 21 and 22 are the first two characters of the rest given to Line.
    ReportFormat.ampmcor1 = "21";
    ReportFormat.ampmcorL = "22";
    struct Case {
        const char* time;
        const char* ampm;
        std::int32_t seconds;
    };
    // A "P" of either case adds 43200 seconds to a time before noon: 11:30:00 PM is 41400 + 43200
    // = 84600. 12:30:00 PM is already 45000 and stays as it is, and a blank field adds nothing.
    const std::vector<Case> cases = {
        {"11:30:00", "PM", 23 * 3600 + 1800}, {"12:30:00", "AM", 12 * 3600 + 1800},
        {"12:30:00", "PM", 12 * 3600 + 1800}, {"11:30:00", "AM", 11 * 3600 + 1800},
        {"01:00:00", "pm", 13 * 3600},        {"01:00:00", "  ", 3600},
    };
    std::vector<std::string> lines;
    std::vector<Event> expected;
    for (const Case& c : cases) {
        // The temporary string lives until the end of the whole statement, so the pointer from
        // c_str is still valid while Line copies the text.
        lines.push_back(Line(2, 3, 1997, c.time, (std::string(c.ampm) + " CONNECT A").c_str()));
        expected.push_back({Day(2, 3, 1997), c.seconds});
    }
    WriteLog(lines);
    Read();
    EXPECT_EQ(Events(), expected);
}

TEST_F(LogReaderTest, TimeFormatOtherThanOneIsTheTwentyFourHourClock) {
    ReportFormat.ampmcor1 = "21";
    ReportFormat.ampmcorL = "22";
    for (std::int16_t format : {0, 2, -1}) {
        SCOPED_TRACE(format);
        ReportFormat.timeformat = format;
        WriteLog({Line(2, 3, 1997, "11:30:00", "PM CONNECT A")});
        Read();
        EXPECT_EQ(Events(), (std::vector<Event>{{Day(2, 3, 1997), 11 * 3600 + 1800}}));
    }
    // With 12-hour times the AM/PM field's before text counts as its first
    // character.
    ReportFormat.timeformat = 1;
    // The field now reads "pAM". Its first character makes the time an afternoon one, 41400 +
    // 43200 = 84600, although the line itself says AM.
    ReportFormat.ampmcorB = "p";
    WriteLog({Line(2, 3, 1997, "11:30:00", "AM CONNECT A")});
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(2, 3, 1997), 23 * 3600 + 1800}}));
}

TEST_F(LogReaderTest, SizeFormatOtherThanZeroMeansKilobytes) {
    ReportFormat.upmsg = "UPLOAD";
    ReportFormat.beginmsg = "BEGIN";
    ReportFormat.endmsg = "END";
    ReportFormat.sizecor1 = "size ";
    ReportFormat.sizecorL = " END";
    const std::vector<std::string> lines = {Line(2, 3, 1997, "10:00:00"),
                                            Line(2, 3, 1997, "10:01:00", "UPLOAD BEGIN size 3 END")};
    // The size 3 in the line counts as 3 bytes for format 0 and as 3 * 1024 = 3072 for the other
    // values, the negative one included.
    for (const auto& [format, bytes] : {std::pair<std::int16_t, std::int32_t>{0, 3}, {1, 3072}, {2, 3072}, {-1, 3072}}) {
        SCOPED_TRACE(format);
        ReportFormat.sizeformat = format;
        WriteLog(lines);
        Read();
        // The connect line is event 0 and the upload is event 1.
        ASSERT_EQ(EventTable.lastIndex, 1);
        EXPECT_EQ(EventTable.kind[1], 1);
        EXPECT_EQ(EventTable.bytes[1], bytes);
    }
}

TEST_F(LogReaderTest, PassedOverBlocksShowTheirProgressToo) {
    // The lines of 1997 all lie before this start, so the two full blocks are passed over and the
    // 50 lines left are read without adding an event. The lines are equally long: 100 of 250 give
    // 40% and 200 give 80%.
    ReportFormat.filtdatef = "01/01/2000";
    // Two full blocks before the start, passed over, then a part block.
    WriteLog(std::vector<std::string>(250, Line(2, 3, 1997, "10:00:00")));
    Read();
    EXPECT_EQ(EventTable.lastIndex, -1);
    EXPECT_EQ(StatusTexts(), (std::vector<String>{"Reading log file (40%)...", "Reading log file (80%)...",
                                                  "Reading log file (100%)...", "Test log"}));
}

TEST_F(LogReaderTest, FullBlockEndingBeforeStartIsSkippedWhole) {
    ReportFormat.filtdatef = "01/06/1997";
    // Block 1: a line inside the window, but the block's last dated line
    // (passing over the empty and undated lines after it) is before the start.
    std::vector<std::string> lines(100, Line(1, 5, 1997, "10:00:00"));
    // Inside the window and still missing from the expected events, because the decision is made
    // for the whole block by its last dated line.
    lines[40] = Line(2, 6, 1997, "10:00:00");
    lines[97] = "no date here";
    lines[98] = "";
    lines[99] = "";
    // Block 2: its last line is inside the window, so it is read line by line.
    for (int i = 0; i < 100; ++i) lines.push_back(Line(1, 5, 1997, "11:00:00"));
    // Index 199 is the last line of block 2. It saves the block from being passed over, but the 99
    // lines before it are still dropped one by one for their early date.
    lines[199] = Line(3, 6, 1997, "11:00:00");
    // Block 3, not full: never skipped, although its last line is early.
    lines.push_back(Line(4, 6, 1997, "12:00:00"));
    // The block holds only two lines, so this early last line does not cost the line of 4 June
    // before it.
    lines.push_back(Line(1, 5, 1997, "12:00:00"));
    WriteLog(lines);
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(3, 6, 1997), 11 * 3600}, {Day(4, 6, 1997), 12 * 3600}}));
}

TEST_F(LogReaderTest, BlocksAfterPassedOverOnesAreReadAlike) {
    ReportFormat.filtdatef = "01/06/1997";
    std::vector<std::string> lines(400, Line(1, 5, 1997, "10:00:00"));  // blocks 1, 2 and 4 passed over
    lines[150] = "01/05/1997 10:00:00\tCONNECT Alpha";
    lines[160] = "";
    lines[200] = Line(2, 6, 1997, "09:00:00");
    // An unused place in a block is marked by "^" as well, so a block that ends in a caret line
    // counts as not full and is never passed over.
    lines[299] = "^";  // block 3 ends in a caret: read, up to the caret
    lines.push_back(Line(3, 6, 1997, "10:00:00"));
    // The tab stands after the time columns, so date and time are found as usual, and once
    // expanded to blanks it still matches "CONNECT ".
    lines.push_back("03/06/1997 11:00:00\tCONNECT Beta");
    lines.push_back(Line(4, 6, 1997, "12:00:00"));
    const std::vector<Event> expected = {{Day(2, 6, 1997), 9 * 3600},
                                         {Day(3, 6, 1997), 10 * 3600},
                                         {Day(3, 6, 1997), 11 * 3600},
                                         {Day(4, 6, 1997), 12 * 3600}};
    for (const char* end : {"\r\n", "\n"}) {
        // The last line has no line end.
        std::string bytes;
        for (const std::string& line : lines) bytes += line + end;
        // Takes off one or two bytes, according to the line end in use, so that the log ends in
        // the middle of its last line.
        bytes.resize(bytes.size() - std::string_view(end).size());
        std::ofstream((directory_ / "comm.log").string(), std::ios::binary) << bytes;
        Read();
        EXPECT_EQ(Events(), expected) << (end[0] == '\r' ? "CR LF" : "LF");
    }
}

TEST_F(LogReaderTest, BlocksAfterAPassedOverOneAreSkippedByTheirLastDatedLine) {
    ReportFormat.filtdatef = "01/06/1997";
    const std::string undated = "xx/xx/xxxx 10:00:00 CONNECT A";
    // Block 1 passed over; block 2 too, although it holds a line inside the
    // window: its last dated line (before the undated and empty ones) is early.
    std::vector<std::string> lines(200, Line(1, 5, 1997, "10:00:00"));
    lines[120] = Line(2, 6, 1997, "10:00:00");
    lines[197] = undated;
    lines[198] = "";
    lines[199] = "";
    // Block 3 has no dated line: "00/00/00" is the first day of the century,
    // not before the start, so it is read and its lines interpreted.
    for (int i = 0; i < 100; ++i) lines.push_back(undated);
    lines.push_back(Line(3, 6, 1997, "11:00:00"));
    // The first day of the current century lies after the start in 1997 and before the end in
    // 2030, so the 100 undated lines all become events.
    std::vector<Event> expected(100, Event{Day(1, 1, CurrentCenturyYear()), 10 * 3600});
    expected.push_back({Day(3, 6, 1997), 11 * 3600});
    for (const char* end : {"\r\n", "\n"}) {
        WriteLog(lines, end);
        Read();
        EXPECT_EQ(Events(), expected) << (end[0] == '\r' ? "CR LF" : "LF");
    }
}

// The reader's steps followed literally over the lines of a log: which lines
// reach the interpreter, with their dates and times.
std::vector<Event> InterpretedByTheSteps(const std::vector<std::string>& lines) {
    const ReportFormatRecord& f = ReportFormat;
    // Dates come from the line as it is given, so the caller decides whether tabs are expanded
    // before the columns are counted.
    auto dateOf = [](const String& line) { return ParseDateText(ExtractLineDate(line)); };
    DateValue start;
    if (f.filtdatef != String("00/00/00")) {
        start = ParseDateText(f.filtdatef);
    } else {
        // Without a start date the first line with a date sets the start. If no line has one, the
        // text stays "00/00/00" and the start is the century's first day.
        String text = "00/00/00";
        for (const std::string& line : lines)
            if ((text = ExtractLineDate(String(line))) != String("00/00/00")) break;
        start = ParseDateText(text);
    }
    const DateValue end = ParseDateText(f.filtdatet);
    const std::int32_t earliest = TimeToSeconds(f.filttimef);
    const std::int32_t latest = TimeToSeconds(f.filttimet);
    std::vector<Event> events;
    std::size_t next = 0;
    // Declared outside the loop because the test after a block needs the date of the last line
    // looked at. The value 0.0 covers a log whose first block has no line to look at.
    DateValue date = 0.0;
    do {
        // Places that get no line keep "^", so the end of the log and a caret line both end a
        // block in the same way.
        std::vector<String> block(100, String("^"));
        for (std::size_t i = 0; i < 100 && next < lines.size(); ++i) block[i] = String(lines[next++]);
        // Only a block whose hundredth place holds a line other than "^" may be passed over. Its
        // last dated line is searched from the end, leaving out empty and undated lines, and in
        // the lines as read, with their tabs.
        if (block[99] != String("^")) {
            String last = "00/00/00";
            for (int i = 99; i >= 0; --i) {
                if (block[i].IsEmpty()) continue;
                if ((last = ExtractLineDate(block[i])) != String("00/00/00")) break;
            }
            // In a do-while loop continue jumps to the condition, so the next block follows or, at
            // the end of the lines, the loop ends.
            if (ParseDateText(last) < start) continue;
        }
        for (const String& entry : block) {
            if (entry == String("^")) break;
            if (entry.IsEmpty()) continue;
            // Tabs are expanded here and not for the block check above; a tab before the year
            // therefore shifts the year columns for the line but not for the check.
            const String line = ExpandTabs(entry);
            date = dateOf(line);
            std::int32_t time = TimeToSeconds(ExtractField(f.timecor1, f.timecorL, f.timecorB, f.timecorE, line));
            const String ampm = ExtractField(f.ampmcor1, f.ampmcorL, f.ampmcorB, f.ampmcorE, line);
            if (f.timeformat == 1 && !ampm.IsEmpty() && std::toupper(static_cast<unsigned char>(ampm.View()[0])) == 'P' &&
                time < 43200)
                time += 43200;
            // Leaves only the loop over the block; the same comparison after that loop then ends
            // the whole read.
            if (date > end) break;
            // Every line here is a connect line unless a tab split its message.
            if (date >= start && time >= earliest && time <= latest && line.View().find("CONNECT ") != std::string_view::npos)
                events.push_back({date, time});
        }
        if (date > end) break;
    } while (next < lines.size());
    return events;
}

TEST_F(LogReaderTest, RandomLogsReadAsTheStepsSay) {
    // The fixed seed makes a run repeatable, so a failing round can be run again with the same
    // log.
    std::mt19937 random(105);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        // The start is open in about one round of four and otherwise 10 to 18 May; the end is 10
        // to 19 June.
        ReportFormat.filtdatef = pick(4) == 0 ? "00/00/00" : "1" + std::to_string(pick(9)) + "/05/2001";
        ReportFormat.filtdatet = "1" + std::to_string(pick(10)) + "/06/2001";
        ReportFormat.filttimef = "0" + std::to_string(pick(10)) + ":00:00";
        ReportFormat.filttimet = std::to_string(12 + pick(12)) + ":30:00";
        // Every other round with 12-hour times and an AM/PM field.
        ReportFormat.timeformat = static_cast<std::int16_t>(round % 2);
        ReportFormat.ampmcor1 = "21";
        ReportFormat.ampmcorL = "22";
        const char* const rests[] = {"AM CONNECT Alpha", "PM CONNECT Alpha", "pm CONNECT Alpha", "CONNECT Alpha"};
        // Mostly in date order, running from April into July, in runs of
        // blocks before the start, with undated, empty, caret, tab and short
        // lines (undated lines lie on the first day of 2000, before the start).
        std::vector<std::string> lines;
        // From 50 to 1249 lines, so a log has between one block that is not full and thirteen
        // blocks.
        const int count = 50 + pick(1200);
        // Offset 115 is 26 April and 134 is 15 May, so the first blocks often lie before the start
        // and longer logs run on towards the end date.
        int day = 115 + pick(20);  // days from 1 January 2001
        for (int i = 0; i < count; ++i) {
            if (pick(30) == 0) day += 1 + pick(2);
            // About one line in 200 is moved by 30 days back to 9 days forward. Such strays test
            // that a block is judged by its last dated line and that one late line ends the read.
            const DateValue date = MakeDateValue(2001, 1, 1) + day + (pick(200) == 0 ? pick(40) - 30 : 0);
            const CalendarDate c = DateToCalendar(date);
            char time[16];
            std::snprintf(time, sizeof time, "%02d:%02d:%02d", pick(24), pick(60), pick(60));
            std::string line = Line(c.day, c.month, c.year, time, rests[pick(4)]);
            // Of 100 lines about 3 become empty, 1 a caret, 3 undated, 3 get a tab inside, 1 a tab
            // in front, and 2 are cut to at most 9 characters; the other 87 stay as they are.
            const int kind = pick(100);
            if (kind < 3)
                line = "";
            else if (kind < 4)
                line = "^";
            else if (kind < 7)
                line.replace(0, 10, "xx/xx/xxxx");
            else if (kind < 10)
                line.insert(static_cast<std::size_t>(pick(static_cast<int>(line.size()))), "\t");
            else if (kind < 11)
                line.insert(0, "\t");
            else if (kind < 13)
                line.resize(static_cast<std::size_t>(pick(10)));  // ends inside the date
            lines.push_back(line);
        }
        const char* end = pick(2) == 0 ? "\r\n" : "\n";
        std::string bytes;
        for (const std::string& line : lines) bytes += line + end;
        if (pick(2) == 0) bytes.resize(bytes.size() - std::string_view(end).size());
        std::ofstream((directory_ / "comm.log").string(), std::ios::binary | std::ios::trunc) << bytes;
        Read();
        ASSERT_EQ(Events(), InterpretedByTheSteps(lines))
            << ReportFormat.filtdatef.Std() << " to " << ReportFormat.filtdatet.Std() << ", "
            << lines.size() << " lines";
    }
}

// Fails if a reader goes on using column positions worked out for an earlier read after the format
// has changed.
TEST_F(LogReaderTest, CoordinatesChangedBetweenReadsTakeEffect) {
    WriteLog({Line(2, 6, 1997, "10:20:30"), Line(2, 6, 1997, "10:20:31")});
    Read();
    // 10:20:30 is 36000 + 1200 + 30 = 37230 seconds.
    const std::vector<Event> first = {{Day(2, 6, 1997), 37230}, {Day(2, 6, 1997), 37231}};
    EXPECT_EQ(Events(), first);
    // The day now read from the month's columns, the time without seconds
    // ("10:20" reads as 10 hours and, after the missing second colon, 10
    // seconds).
    ReportFormat.datecor1 = "4";
    ReportFormat.datecorL = "5";
    ReportFormat.timecorL = "16";
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(6, 6, 1997), 36010}, {Day(6, 6, 1997), 36010}}));
    // With the old coordinates back the first result must return, so nothing of the second read
    // may be left over either.
    ReportFormat.datecor1 = "1";
    ReportFormat.datecorL = "2";
    ReportFormat.timecorL = "19";
    Read();
    EXPECT_EQ(Events(), first);
}

TEST_F(LogReaderTest, LogEntirelyBeforeStartLeavesTablesEmpty) {
    ReportFormat.filtdatef = "01/01/2000";
    std::vector<std::string> lines;
    // The 1050 lines make ten full blocks, which are passed over, and 50 more that are read and
    // dropped one by one. Days stop at 28, so each date exists in its month.
    for (int i = 0; i < 1050; ++i) lines.push_back(Line(1 + i % 28, 1 + i / 100 % 12, 1998, "10:00:00"));
    WriteLog(lines);
    Read();
    EXPECT_EQ(EventTable.lastIndex, -1);
    EXPECT_EQ(ServiceTotals.currentIndex, -1);
    EXPECT_EQ(LogReadPendingFlag, 0);
}

TEST_F(LogReaderTest, CaretLineEndsTheLinesOfItsBlock) {
    // Empty lines fill the block to 100, which puts the 12:00 line first in the next block. The
    // 11:00 line after the caret is lost, and the 12:00 one is not.
    std::vector<std::string> lines = {Line(2, 3, 1997, "10:00:00"), "^", Line(2, 3, 1997, "11:00:00")};
    while (lines.size() < 100) lines.push_back("");
    lines.push_back(Line(2, 3, 1997, "12:00:00"));  // the next block is read again
    WriteLog(lines);
    Read();
    DateValue day = Day(2, 3, 1997);
    EXPECT_EQ(Events(), (std::vector<Event>{{day, 10 * 3600}, {day, 12 * 3600}}));
}

TEST_F(LogReaderTest, UndatedLogIsReadWithTheCenturysFirstDay) {
    ReportFormat.filtdatef = "00/00/00";
    // An open end means today, so the century's first day, which the undated lines get, lies
    // inside the window. Only the 08:00 line drops out, for its time.
    ReportFormat.filtdatet = "00/00/00";
    ReportFormat.filttimef = "09:00:00";
    WriteLog({"xx/xx/xxxx 10:00:00 CONNECT A", "", "xx/xx/xxxx 08:00:00 CONNECT A",
              "xx/xx/xxxx 11:00:00 CONNECT A"});
    Read();
    DateValue day = Day(1, 1, CurrentCenturyYear());
    EXPECT_EQ(Events(), (std::vector<Event>{{day, 10 * 3600}, {day, 11 * 3600}}));
}

TEST_F(LogReaderTest, StartDateIsTheFirstDatedLine) {
    ReportFormat.filtdatef = "00/00/00";
    // Undated lines before the first dated one lie before that start.
    WriteLog({"", "xx/xx/xxxx 10:00:00 CONNECT A", Line(5, 3, 2005, "10:00:00"), Line(6, 3, 2005, "10:00:00")});
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(5, 3, 2005), 36000}, {Day(6, 3, 2005), 36000}}));
}

TEST_F(LogReaderTest, LineAfterEndDateStopsTheRead) {
    ReportFormat.filtdatet = "10/03/1997";
    // The line of 11 March ends the read, so the 12:00 line after it is missing from the events
    // although its own date is within the window.
    std::vector<std::string> lines = {Line(9, 3, 1997, "10:00:00"), Line(10, 3, 1997, "23:59:59"),
                                      Line(11, 3, 1997, "00:00:00"), Line(10, 3, 1997, "12:00:00")};
    while (lines.size() < 150) lines.push_back(Line(10, 3, 1997, "13:00:00"));  // next block: not read
    WriteLog(lines);
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(9, 3, 1997), 36000}, {Day(10, 3, 1997), 86399}}));
    std::vector<String> texts = StatusTexts();
    ASSERT_GE(texts.size(), 2u);
    // The progress still closes with 100%, although the second block was never read.
    EXPECT_EQ(texts[texts.size() - 2], "Reading log file (100%)...");
    EXPECT_EQ(texts.back(), "Test log");
}

TEST_F(LogReaderTest, OpenEndDateReadsTodaysLines) {
    ReportFormat.filtdatet = "00/00/00";
    // Both dates come from one reading of the clock, and adding 1.0 moves a date value on by one
    // day.
    DateValue now = CurrentDateValue();
    CalendarDate today = DateToCalendar(now);
    CalendarDate tomorrow = DateToCalendar(now + 1.0);
    WriteLog({Line(today.day, today.month, today.year, "00:00:01"),
              Line(tomorrow.day, tomorrow.month, tomorrow.year, "00:00:01")});
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(today.day, today.month, today.year), 1}}));
}

TEST_F(LogReaderTest, TabsExpandedForInterpretingOnly) {
    ReportFormat.filtdatef = "00/00/00";
    // As read, "01/03\t1997" has the year 1997 in columns 7 to 10; with its
    // tab expanded the year columns hold " 199".
    std::vector<std::string> lines = {"01/03\t1997 10:00:00 CONNECT A", Line(2, 3, 1997, "10:00:00")};
    WriteLog(lines);
    Read();
    // The start is 1 March 1997 (from the line as read); the first line's own
    // date, taken after expansion, is the year 199 and lies before it.
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(2, 3, 1997), 36000}}));

    // The block skip reads the last line as read too: not skipped.
    ReportFormat.filtdatef = "01/02/1997";
    lines.assign(99, Line(5, 2, 1997, "10:00:00", "CONNECT\tBeta"));
    lines.push_back("01/03\t1997 10:00:00 CONNECT A");
    WriteLog(lines);
    Read();
    // The first 99 lines are events 0 to 98. The hundredth kept the block from being passed over
    // by its date as read, but with its tab expanded it lies before the start.
    ASSERT_EQ(EventTable.lastIndex, 98);
    EXPECT_EQ(ServiceTotals.name[0], " Beta");  // "CONNECT " found after the tab became two blanks
}

TEST_F(LogReaderTest, ProgressOncePerBlockThenDescription) {
    std::vector<std::string> lines(250, Line(2, 3, 1997, "10:00:00"));
    WriteLog(lines);
    Read();
    EXPECT_EQ(StatusTexts(), (std::vector<String>{"Reading log file (40%)...", "Reading log file (80%)...",
                                                  "Reading log file (100%)...", "Test log"}));
}

TEST_F(LogReaderTest, MissingEmptyAndUnreadableLogs) {
    struct Case {
        const char* name;
        int message;  // 0: none
    };
    fs::create_directories(directory_ / "a-directory");
    std::ofstream((directory_ / "empty.log").string()).close();
    for (const Case& c : {Case{"missing.log", MSG_LOG_MISSING}, Case{"empty.log", 0},
                          Case{"a-directory", MSG_LOG_OPEN_FAILED}}) {
        SCOPED_TRACE(c.name);
        // Without this the boxes of the earlier cases would be counted again.
        hook_.Clear();
        ReportFormat.logfile = Path(c.name);
        // A value no empty log could give, so that the -1 checked below shows that the tables are
        // reset even when no line is read.
        EventTable.lastIndex = 5;  // left from an earlier read
        Read();
        std::vector<kit::RecordedBox> boxes = hook_.Boxes();
        if (c.message == 0) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].id, c.message);
            EXPECT_EQ(boxes[0].style, 0x4020);
        }
        // The read stays pending after an empty log as well, although that case shows no message.
        EXPECT_EQ(LogReadPendingFlag, 1);
        EXPECT_EQ(EventTable.lastIndex, -1);  // reset for the read
    }
    // Every path hands the statistics over.
    std::vector<HandOver> h = HandOvers();
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[2].totalTime, "0000:00:00");
    EXPECT_EQ(h[2].lastConnect, 0.0);
    EXPECT_EQ(h[2].days, 1u);
    EXPECT_TRUE(StatusTexts().empty());
}

TEST_F(LogReaderTest, LogWithoutReadPermissionGivesMessage8) {
    // File permissions do not hold root back, so the read would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    WriteLog({Line(2, 3, 1997, "10:00:00")});
    fs::permissions(directory_ / "comm.log", fs::perms::none);
    Read();
    // Given back before the first ASSERT, which would leave the test at once.
    fs::permissions(directory_ / "comm.log", fs::perms::owner_all);
    std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, MSG_LOG_OPEN_FAILED);
    EXPECT_EQ(boxes[0].style, 0x4020);
    EXPECT_EQ(EventTable.lastIndex, -1);
    EXPECT_EQ(LogReadPendingFlag, 1);
    EXPECT_TRUE(StatusTexts().empty());
    EXPECT_EQ(HandOvers().size(), 1u);
}

// A log damaged in the middle: megabytes without a line feed. The lines
// around it are read, and the long line as its first kLogLineLimit bytes: its
// date and connect message still count, its service text ends at no "|" and
// is empty, so it counts for the first service. A service text of 10000
// bytes goes into the service table as its first kServiceTextLimit.
TEST_F(LogReaderTest, ALineWithoutEndIsCutAndTheLinesAfterItAreRead) {
    ReportFormat.servicecorL = "|";
    // Five megabytes of filling follow a line that begins correctly, so its date, time and connect
    // message lie within the first 65536 bytes.
    const std::string huge = Line(3, 3, 1997, "10:00:00", "CONNECT Gamma") + std::string(5 << 20, 'x');
    const std::string longName = "J\xc3\xbcrgen\xe2\x82\xac" + std::string(10000, 'x');
    for (const char* end : {"\r\n", "\n"}) {
        SCOPED_TRACE(end[0] == '\r' ? "CR LF" : "LF");
        WriteLog({Line(2, 3, 1997, "09:00:00", "CONNECT Alpha|"), Line(2, 3, 1997, "09:10:00", "BYE"), huge,
                  Line(3, 3, 1997, "10:20:00", "BYE"),
                  Line(4, 3, 1997, "11:00:00", "CONNECT ") + longName + "|",
                  Line(4, 3, 1997, "11:30:00", "BYE")},
                 end);
        Read();
        EXPECT_EQ(LogReadPendingFlag, 0);
        EXPECT_TRUE(hook_.Boxes().empty());
        EXPECT_EQ(Events(), (std::vector<Event>{{Day(2, 3, 1997), 9 * 3600},
                                                {Day(3, 3, 1997), 10 * 3600},
                                                {Day(4, 3, 1997), 11 * 3600}}));
        ASSERT_EQ(ServiceTotals.lastIndex, 1);
        EXPECT_EQ(ServiceTotals.name[0], "Alpha");
        // Ten minutes of Alpha's own connection, 09:00 to 09:10, and the twenty from 10:00 to
        // 10:20 of the cut line, which counts for the first service.
        EXPECT_EQ(ServiceTotals.connectSeconds[0], 30 * 60);
        EXPECT_EQ(ServiceTotals.name[1], String(longName.substr(0, kServiceTextLimit)));
        EXPECT_EQ(ServiceTotals.connectSeconds[1], 30 * 60);
    }
}

// The same without a date range: the search for the first dated line reads
// line by line, and a log that is one long line without any end reads as
// that line, cut.
TEST_F(LogReaderTest, ALogWithoutAnyLineEndIsOneCutLine) {
    ReportFormat.filtdatef = "00/00/00";
    ReportFormat.servicecorL = "|";
    {
        std::ofstream out((directory_ / "comm.log").string(), std::ios::binary);
        // The first line has neither a date nor a message, so the search for the start date must
        // get past three megabytes to reach 2 March 1997.
        out << std::string(3 << 20, '\0') << "\n"
            << Line(2, 3, 1997, "09:00:00", "CONNECT Alpha|") << "\n"
            << Line(2, 3, 1997, "09:10:00", "BYE") << "\n"
            << Line(2, 3, 1997, "09:20:00", "CONNECT Beta ") << std::string(4 << 20, 'y');
    }
    Read();
    EXPECT_EQ(Events(), (std::vector<Event>{{Day(2, 3, 1997), 9 * 3600}, {Day(2, 3, 1997), 9 * 3600 + 1200}}));
    ASSERT_EQ(ServiceTotals.lastIndex, 0);
    // There are two connect events, but no BYE line follows the second one, and the count stays at
    // 1.
    EXPECT_EQ(ServiceTotals.connections[0], 1);
    EXPECT_EQ(LogReadPendingFlag, 0);
}

// Running out of memory in the middle of a read ends that read with message
// 12, keeps it pending and hands over what was read; the next read is whole.
TEST_F(LogReaderTest, AReadThatRunsOutOfMemoryEndsWithAMessage) {
    std::vector<std::string> lines;
    for (int i = 0; i < 250; ++i) lines.push_back(Line(2, 3, 1997, "10:00:00"));
    WriteLog(lines);
    // The hook is a plain function pointer, so the lambda can capture nothing and the counter has
    // to be static. It is set to 0 before the read because a static keeps its value when the test
    // is repeated.
    static int blocks = 0;
    blocks = 0;
    SetLogBlockHook([] {
        // The hook runs before a block is read, so throwing at the second call leaves the first
        // 100 lines in the table, events 0 to 99.
        if (++blocks == 2) throw std::bad_alloc();
    });
    Read();
    // Taken out before the checks, so that neither a failing ASSERT nor the second read meets it.
    SetLogBlockHook(nullptr);
    std::vector<kit::RecordedBox> boxes = hook_.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].id, MSG_LOG_READ_FAILED);
    EXPECT_EQ(boxes[0].style, 0x4020);
    EXPECT_EQ(EventTable.lastIndex, 99);  // the first block
    EXPECT_EQ(LogReadPendingFlag, 1);
    ASSERT_EQ(HandOvers().size(), 1u);
    ASSERT_FALSE(StatusTexts().empty());
    EXPECT_EQ(StatusTexts().back(), "Test log");

    hook_.Clear();
    Read();
    EXPECT_TRUE(hook_.Boxes().empty());
    // 249 and not 349: the second read starts from reset tables instead of adding to the 100
    // events left by the failed one.
    EXPECT_EQ(EventTable.lastIndex, 249);
    EXPECT_EQ(LogReadPendingFlag, 0);
}

TEST_F(LogReaderTest, NothingPendingOnlyHandsOver) {
    WriteLog({Line(2, 3, 1997, "10:00:00")});
    Read();
    ASSERT_EQ(EventTable.lastIndex, 0);
    // The table keeps its one event, while the statistics are handed over a second time.
    ReadLogFile();  // LogReadPendingFlag is 0 now
    EXPECT_EQ(EventTable.lastIndex, 0);
    EXPECT_EQ(HandOvers().size(), 2u);
}

TEST_F(LogReaderTest, HandsOverTotalLastConnectAndDays) {
    WriteLog({Line(2, 3, 1997, "10:00:00", "CONNECT Alpha"), Line(2, 3, 1997, "10:30:00", "BYE"),
              Line(11, 3, 1997, "22:00:00", "CONNECT Beta"), Line(12, 3, 1997, "01:00:05", "BYE")});
    Read();
    std::vector<HandOver> h = HandOvers();
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].path, "TEST.CFG");
    EXPECT_TRUE(h[0].iconFile.IsNull());
    EXPECT_TRUE(h[0].fileText.IsNull());
    // 30 minutes and, across midnight, 3 hours and 5 seconds: 1800 + 10805 = 12605 seconds.
    EXPECT_EQ(h[0].totalTime, "0003:30:05");
    EXPECT_EQ(h[0].lastConnect, Day(11, 3, 1997));
    // From 2 to 11 March with both days counted; the BYE line on the 12th does not add a day.
    EXPECT_EQ(h[0].days, 10u);
}

TEST_F(LogReaderTest, AnyBytesAndLongLines) {
    std::string nul = Line(2, 3, 1997, "10:00:00", "CONNECT A");
    // The length is given because the text begins with a zero byte, where a plain C string would
    // end.
    nul += std::string("\0B\xff\xfe", 4);
    // The lines here end in a line feed, so the carriage return alone must not split this one.
    std::string crAlone = Line(2, 3, 1997, "11:00:00", "CONNECT C\rD");
    std::string huge = Line(2, 3, 1997, "12:00:00", "CONNECT ") + std::string(3 << 20, 'x');
    WriteLog({nul, crAlone, std::string("\x80\x81\x00\x01", 4), huge, Line(2, 3, 1997, "13:00:00")}, "\n");
    ReportFormat.servicecorL = "40";
    Read();
    // Four of the five lines are events 0 to 3; the one of four odd bytes holds no connect
    // message. The event at 13:00 shows that the reader finds its place again after the
    // three-megabyte line.
    ASSERT_EQ(EventTable.lastIndex, 3);
    EXPECT_EQ(EventTable.start[3], 13 * 3600);
    EXPECT_EQ(ServiceTotals.name[0], String(std::string("A\0B\xff\xfe", 5)));
}

TEST_F(LogReaderTest, StartLogReaderArguments) {
    struct Case {
        std::int16_t modified, read, notify;
        std::int16_t modifiedAfter, pendingAfter;
    };
    // An empty and, further down, a null log name both mean that no reader is started. The flags
    // are still set from the arguments, and StopFlag is left alone.
    ReportFormat.logfile = String::Empty();
    for (const Case& c : {Case{0, 1, 1, 0, 1}, Case{1, 1, 1, 1, 1}, Case{1, 0, 1, 1, 0}, Case{0, 0, 1, 0, 0},
                          Case{0, 1, 0, 0, 1}}) {
        FormatModifiedFlag = 0;
        // Cleared before each call, so that an argument of 0 is seen to leave its flag as it was.
        LogReadPendingFlag = 0;
        StopFlag = 0;
        Thread thread = StartLogReader(c.modified, c.read, c.notify);
        EXPECT_TRUE(thread.IsEmpty());
        EXPECT_EQ(FormatModifiedFlag, c.modifiedAfter);
        EXPECT_EQ(LogReadPendingFlag, c.pendingAfter);
        EXPECT_EQ(StopFlag, 0);
    }
    ReportFormat.logfile = String();
    EXPECT_TRUE(StartLogReader(0, 1, 0).IsEmpty());

    ReportFormat.logfile = Path("comm.log");
    WriteLog({Line(2, 3, 1997, "10:00:00")});
    LogReadPendingFlag = 0;
    Thread thread = StartLogReader(0, 1, 0);
    ASSERT_FALSE(thread.IsEmpty());
    thread.Wait();
    EXPECT_EQ(EventTable.lastIndex, 0);
    EXPECT_EQ(LogReadPendingFlag, 0);
    // StartLogReader sets the flag for an older reader; it must be 0 again here, or the new reader
    // would have stopped itself.
    EXPECT_EQ(StopFlag, 0);
}

TEST_F(LogReaderTest, ParseDateText) {
    const int century = CurrentCenturyYear();
    struct Case {
        const char* text;
        int year, month, day;
    };
    // A year below 100 is added to the century, so "7/3/5" is its year 5, while "0100" is 100 and
    // stands as it is. 31 February becomes the 28th in 1997, month 13 becomes December, and an
    // empty text counts as "00/00/00".
    for (const Case& c : {Case{"07/03/97", century + 97, 3, 7}, Case{"07/03/1997", 1997, 3, 7},
                          Case{"7/3/5", century + 5, 3, 7}, Case{"00/00/00", century, 1, 1},
                          Case{"31/02/1997", 1997, 2, 28}, Case{"29/02/1996", 1996, 2, 29},
                          Case{"15/13/1997", 1997, 12, 15}, Case{"", century, 1, 1},
                          Case{"01/01/0100", 100, 1, 1}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseDateText(String(c.text)), MakeDateValue(c.year, c.month, c.day));
    }
}

// A log big enough that a read is still running when the test acts on it.
class LongLogTest : public LogReaderTest {
protected:
    // The log of 300000 lines is written once for all tests of the class, which only read it.
    static void SetUpTestSuite() {
        path_ = (fs::temp_directory_path() / ("long_log_" + std::to_string(::getpid()) + ".log")).string();
        LogGeneratorOptions options;
        options.lines = 300000;
        ASSERT_TRUE(GenerateLog(String(path_), options, &generated_));
    }
    static void TearDownTestSuite() { fs::remove(path_); }

    void SetUp() override {
        // Must come first: it resets the format and the costs, and would wipe out the settings for
        // the generated log made after it.
        LogReaderTest::SetUp();
        UseGeneratedLogFormat(String(path_));
        UseGeneratedLogCosts();
        CurrentFormatFile = "TEST.CFG";
    }

    // Looks every millisecond until a progress text shows that a read has begun. It has no time
    // limit, so it may be called only after a reader with something to read was started.
    static void WaitForProgress() {
        for (;;) {
            for (const String& text : StatusTexts())
                if (text.View().starts_with("Reading log file")) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    static std::string path_;
    // What the generator reports about the log it wrote; the expected connections and first date
    // are taken from here.
    static GeneratedLog generated_;
};
std::string LongLogTest::path_;
GeneratedLog LongLogTest::generated_;

TEST_F(LongLogTest, WholeLogReadAndPriced) {
    Read();
    std::int64_t connections = 0;
    float cost = 0;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i) {
        connections += ServiceTotals.connections[i];
        cost += ServiceTotals.cost[i];
    }
    EXPECT_EQ(connections, generated_.connections);
    EXPECT_GT(cost, 0.0f);
    EXPECT_EQ(ReportDateRange.first, generated_.firstDate);
}

TEST_F(LongLogTest, StoppedReadKeepsPendingAndHandsOverWhatItRead) {
    Read();
    // The total of an undisturbed read, against which the tests tell a read that was stopped from
    // a whole one.
    const String fullTotal = HandOvers().back().totalTime;
    // Recording is started again so that WaitForProgress waits for the new reader and is not
    // satisfied by texts of the first read.
    RecordStatusTexts(true);

    Thread reader = StartLogReader(0, 1, 0);
    WaitForProgress();
    StopFlag = 1;
    // The results may be looked at only after the reader has ended, since it hands over after it
    // has seen the flag.
    reader.Wait();
    EXPECT_EQ(LogReadPendingFlag, 1);
    std::vector<HandOver> h = HandOvers();
    ASSERT_EQ(h.size(), 2u);
    EXPECT_NE(h[1].totalTime, fullTotal);
    EXPECT_EQ(StatusTexts().back(), "TermLink/2 session log");
}

TEST_F(LongLogTest, NewReadBeginsAfterTheOlderHasStopped) {
    Read();
    const String fullTotal = HandOvers().back().totalTime;
    RecordStatusTexts(true);

    Thread older = StartLogReader(0, 1, 0);
    // From here on a hand-over also notes whether the older thread had ended when it was made.
    watchedThreads = {&older};
    WaitForProgress();
    Thread newer = StartLogReader(0, 1, 0);  // returns at once
    // The older thread has not ended although the call has returned, so the caller did not wait
    // for it.
    EXPECT_FALSE(older.HasEnded());
    newer.Wait();
    older.Wait();
    watchedThreads.clear();

    std::vector<HandOver> h = HandOvers();
    // One from the undisturbed read, one from the stopped reader and one from the newer reader, in
    // this order.
    ASSERT_EQ(h.size(), 3u);
    EXPECT_NE(h[1].totalTime, fullTotal);  // the older one stopped early
    EXPECT_EQ(h[2].totalTime, fullTotal);  // the newer one read everything
    // The older thread ends only after the newer read, so that whoever
    // hears of its end cannot stop the newer one.
    EXPECT_EQ(h[2].watchedThreadsEnded, 0);
    EXPECT_EQ(LogReadPendingFlag, 0);
}

TEST_F(LongLogTest, QueuedReadOvertakenByANewerOneReadsNothing) {
    Read();
    const String fullTotal = HandOvers().back().totalTime;
    RecordStatusTexts(true);

    // The first reader will wait in UpdateRecord and so cannot end, which keeps the second in the
    // queue until the third has been asked for.
    SetGate(false);  // the first reader cannot end before the third is asked for
    Thread first = StartLogReader(0, 1, 0);
    // The first must really be reading before the second is asked for; otherwise it could be
    // stopped before its first line too.
    WaitForProgress();
    Thread second = StartLogReader(0, 1, 0);
    Thread third = StartLogReader(0, 1, 0);
    watchedThreads = {&first, &second};
    // Opened only after both older threads are watched, so that the third reader's hand-over can
    // count them.
    SetGate(true);
    third.Wait();
    second.Wait();
    first.Wait();
    watchedThreads.clear();

    std::vector<HandOver> h = HandOvers();
    // The overtaken second reader hands over as well, with a total of zero, so the three readers
    // and the undisturbed read make four.
    ASSERT_EQ(h.size(), 4u);
    EXPECT_NE(h[1].totalTime, fullTotal);
    EXPECT_EQ(h[2].totalTime, "0000:00:00");  // stopped before its first line
    EXPECT_EQ(h[3].totalTime, fullTotal);
    EXPECT_EQ(h[3].watchedThreadsEnded, 0);
    EXPECT_EQ(LogReadPendingFlag, 0);
}

}  // namespace

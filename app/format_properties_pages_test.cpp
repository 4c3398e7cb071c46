// The report format's properties pages offscreen: File > Properties opened
// as the menu opens it, the pages driven through their widgets, and what the
// report format holds once the notebook is closed.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QImage>
#include <QScrollBar>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "app/format_properties_pages.h"
#include "app/settings_test_fixture.h"
#include "app/shown_log_lines.h"
#include "engine/report_format.h"
#include "kit/files.h"
#include "kit/resources.h"

namespace {

using namespace settings_test;
using namespace props_ids;
namespace drv = kit::test;

// The expected ruler is spelled out here, not taken from ColumnRuler, so a change to that constant
// makes the Log page tests fail. It is 80 columns wide: eight groups of ten, each ending in its
// tens digit.
const char* const kRuler = "....'....1....'....2....'....3....'....4....'....5....'....6....'....7....'....8";

// One static window is aimed anew at each call, so the returned reference is good only until the
// next call. Use it within the same expression; a reference kept from an earlier call would then
// act on the later control.
_WINDOW& Control(const _WINDOW& page, int id) {
    static _WINDOW control;
    control.Set(page, id);
    return control;
}
// The ruler is an item too, so a log of four lines counts as 5.
int ListItems() { return static_cast<int>(Property(LogContentsPage, kLogContentsList, KIT_PROP_ITEM_COUNT)); }
String ListItem(int index) { return Control(LogContentsPage, kLogContentsList).GetItemText(index); }
// Reads the live list, so it must be called inside the RunNotebook body. Results to be checked
// after closing are copied out first.
std::vector<std::string> ListedLines() {
    std::vector<std::string> lines;
    for (int index = 0; index < ListItems(); ++index) lines.push_back(ListItem(index).Std());
    return lines;
}

// Turns the notebook as a click on a tab does (the notebook tells its dialog).
void TurnTo(const _WINDOW& page) {
    // Setting the page property takes the place of the mouse click. The events are then served
    // before returning, so that what the turn sets off, such as starting the lister, is under way
    // when the caller goes on.
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(PageIdOf(page)));
    drv::PumpEvents();
}

// Clears an entry as a person would (all selected, deleted) and types text.
void Retype(const _WINDOW& page, int id, const String& text) {
    // A failed ASSERT leaves Retype alone, not the test that called it, so later steps of the test
    // still run. An empty text stops after the deletion and thereby leaves the entry cleared.
    ASSERT_TRUE(drv::PressChar(page, id, 'a', drv::kCtrl)) << drv::DriverError().c_str();
    ASSERT_TRUE(drv::PressKey(page, id, drv::Key::Delete)) << drv::DriverError().c_str();
    EXPECT_TRUE(Text(page, id).IsEmpty());
    if (!text.IsEmpty()) {
        ASSERT_TRUE(drv::TypeText(page, id, text)) << drv::DriverError().c_str();
    }
}

// Adds to the settings fixture what the Log page tests need: a quiet start, log files with exact
// bytes, and a wait for the lister thread.
class PropertiesPagesTest : public SettingsFixture {
protected:
    // The program started with no worker left running: a statistics read
    // still going could start a reader that stops the Log page's lister
    // (everyone who starts work sets StopFlag).
    void Start() {
        SettingsFixture::Start();
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    }
    // Binary mode keeps the \r\n and \n of the test data as they are given. The stream closes on
    // return, so the whole file can be read as soon as the page is turned to.
    void Write(const char* name, const std::string& bytes) {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    // Serves the GUI thread until the lister has filled the list with
    // lines items.
    static bool Listed(int lines) {
        // All three conditions are needed. The count alone could match an earlier listing or one
        // still growing, and LogChangedFlag can be 0 while the lister is still reading, as the
        // /dev/zero case below shows. The last condition waits for its thread to end.
        return WaitUntil([lines] { return ListItems() == lines && LogChangedFlag == 0 && KitThreads() <= 1; });
    }
};

// Checks both directions: format to entries when the pages are filled, and entries to format when
// the notebook closes. Four keys are changed by typing; the others must survive the round trip.
TEST_F(PropertiesPagesTest, EveryKeyShowsInItsEntryAndTypedTextsAreStoredOnClose) {
    Start();
    ResetReportFormat();
    // Each text key holds its own name, so that a key shown in the wrong
    // entry or stored from one is caught.
    for (const FormatKey& key : FormatKeys)
        if (key.text) ReportFormat.*key.text = key.name;
    ReportFormat.logfile = "NOSUCH.LOG";
    // Both clocks must be nonzero here. With a 24-hour clock the AM/PM keys are stored empty, and
    // the check below that each untouched key still holds its own name would fail.
    ReportFormat.timeformat = 1;
    ReportFormat.etimeformat = 1;
    ReportFormat.filtserv = "kept";
    // Cleared so that the 1 expected at the end comes from this run of the notebook.
    FormatModifiedFlag = 0;
    // Mismatches are gathered and reported after closing, with their number and the first key.
    std::vector<std::string> wrong;
    RunNotebook(1, [&] {
        struct Shown {
            const _WINDOW* page;
            int id;
            const char* key;
        };
        // Within a row the ids follow the order 1st, Last, Begin, End and, for transfers, Msg,
        // which matches the key endings 1, L, B, E and M. For example 3176 is kDurationFirst + 3,
        // hence durcorE, and 3225 is kNameFirst + 4, hence namecorM.
        const Shown shown[] = {
            {&LogFilePage, kDescription, "logdescrip"},
            {&LogFilePage, kIconFile, "logicon"},
            {&ConnectMessagesPage, kConnectMessage, "connectmsg"},
            {&ConnectMessagesPage, kDisconnectMessage, "dconnectmsg"},
            {&ConnectCoordinatesPage, 3168, "servicecor1"},
            {&ConnectCoordinatesPage, 3176, "durcorE"},
            {&ConnectCoordinatesPage, 3179, "costcorL"},
            {&DateCoordinatesPage, 3188, "monthcor1"},
            {&DateCoordinatesPage, 3196, "datecorE"},
            {&DateCoordinatesPage, 3200, "yearcorB"},
            {&DateCoordinatesPage, 3204, "timecorL"},
            {&DateCoordinatesPage, 3213, "ampmcorE"},
            {&OfflineDateCoordinatesPage, 3189, "emonthcorL"},
            {&OfflineDateCoordinatesPage, 3193, "edatecor1"},
            {&OfflineDateCoordinatesPage, 3201, "eyearcorE"},
            {&OfflineDateCoordinatesPage, 3205, "etimecorB"},
            {&OfflineDateCoordinatesPage, 3210, "eampmcor1"},
            {&TransferMessagesPage, kUploadMessage, "upmsg"},
            {&TransferMessagesPage, kDownloadMessage, "downmsg"},
            {&TransferMessagesPage, kBeginMessage, "beginmsg"},
            {&TransferMessagesPage, kEndMessage, "endmsg"},
            {&TransferCoordinatesPage, 3225, "namecorM"},
            {&TransferCoordinatesPage, 3227, "sizecor1"},
            {&TransferCoordinatesPage, 3231, "sizecorM"},
            {&TransferCoordinatesPage, 3238, "transtimecorE"},
            {&TransferCoordinatesPage, 3239, "transtimecorM"},
        };
        for (const Shown& s : shown)
            if (Text(*s.page, s.id) != String(s.key)) wrong.push_back(s.key);
        EXPECT_EQ(Text(LogFilePage, kLogFile), String("NOSUCH.LOG"));
        // A person's changes: a log file, a coordinate, a message with blanks.
        Retype(LogFilePage, kLogFile, "C:\\LOGS\\COMM.LOG");
        TurnTo(ConnectCoordinatesPage);
        // 3173 is kDurationFirst, the entry for durcor1.
        Retype(ConnectCoordinatesPage, 3173, "27");
        TurnTo(TransferMessagesPage);
        Retype(TransferMessagesPage, kUploadMessage, " Upload of ");
        Retype(TransferMessagesPage, kEndMessage, "");
    });
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " wrong, first " << (wrong.empty() ? "" : wrong.front());
    // These checks stand after RunNotebook because the typed texts reach ReportFormat on closing,
    // not while the pages are open.
    EXPECT_EQ(ReportFormat.logfile, String("C:\\LOGS\\COMM.LOG"));
    EXPECT_EQ(ReportFormat.durcor1, String("27"));
    EXPECT_EQ(ReportFormat.upmsg, String(" Upload of "));  // as typed, blanks kept
    EXPECT_EQ(ReportFormat.endmsg, String(""));
    // Every other key the pages show came back unchanged.
    for (const FormatKey& key : FormatKeys) {
        // A key without a text has a null member pointer here, and applying it to ReportFormat
        // would be undefined.
        if (!key.text) continue;
        const std::string name = key.name;
        // Left out are the four keys typed over or set to a file name, and filtserv, which was
        // given the value "kept" and is checked on its own below.
        if (name == "logfile" || name == "durcor1" || name == "upmsg" || name == "endmsg" || name == "filtserv")
            continue;
        EXPECT_EQ((ReportFormat.*key.text).Std(), name);
    }
    EXPECT_EQ(ReportFormat.filtserv, String("kept"));  // no page edits the criteria
    EXPECT_EQ(FormatModifiedFlag, 1);
    EXPECT_EQ(SettingsNotebookMode, 0);
    EXPECT_FALSE(LogFilePage.IsLoaded());
    EXPECT_FALSE(TransferCoordinatesPage.IsLoaded());
}

// Compares the notebook's own page list, by position, with the table. A page inserted out of order
// therefore fails even if its texts are right.
TEST_F(PropertiesPagesTest, PagesStandInNotebookOrderWithTheirTabsAndStatusTexts) {
    Start();
    const ExpectedPage expected[] = {
        {&LogFilePage, "~Log file", "Log File Information "},
        {&LogContentsPage, "L~og", "Log File Contents "},
        {&DateCoordinatesPage, "~Date", "Date/Time Data Coordinates - Page 1 of 2 "},
        {&OfflineDateCoordinatesPage, "", "Date/Time Data Coordinates (Offline) - Page 2 of 2 "},
        {&ConnectMessagesPage, "~Connect", "Connect Messages - Page 1 of 2 "},
        {&ConnectCoordinatesPage, "", "Connect Data Coordinates - Page 2 of 2 "},
        {&TransferMessagesPage, "~Transfer", "File Transfer Messages - Page 1 of 2 "},
        {&TransferCoordinatesPage, "", "File Transfer Data Coordinates - Page 2 of 2 "},
    };
    RunNotebook(1, [&] {
        const std::vector<std::uint32_t> pages = NotebookPages();
        // Ends the body early when the count is wrong. The table and the indexes 2 and 4 used
        // below rely on there being eight pages.
        ASSERT_EQ(pages.size(), 8u);
        for (std::size_t index = 0; index < pages.size(); ++index) {
            SCOPED_TRACE(index);
            ExpectPage(pages[index], expected[index]);
        }
        // A page without a tab follows its tabbed page: Right on the
        // notebook moves from tab to tab, passing over it.
        _WINDOW notebook;
        notebook.Set(SettingsNotebook, kSettingsNotebookControl);
        // Starts on the date page, index 2. The offline date page at index 3 has no tab, so one
        // press of Right must land on index 4, the connect messages.
        notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(pages[2]));
        ASSERT_TRUE(drv::PressKey(SettingsNotebook, kSettingsNotebookControl, drv::Key::Right));
        EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), pages[4]);
        Picture(SettingsNotebook, "properties-connect.png");
        for (const _WINDOW* page : {&LogFilePage, &DateCoordinatesPage, &TransferCoordinatesPage}) {
            TurnTo(*page);
            Picture(SettingsNotebook, (std::string("properties-") + std::to_string(page->Id()) + ".png").c_str());
        }
    });
}

// Each case goes through a whole open and close without touching a button, so what is stored comes
// from how the pages showed the values.
TEST_F(PropertiesPagesTest, ClockAndSizeButtonsShowTheFormatAndStoreZeroOrOne) {
    Start();
    struct Case {
        std::int16_t timeformat, etimeformat, sizeformat;
        std::int16_t storedTime, storedOffline, storedSize;
    };
    // Values other than 0 and 1 show as 12 hr and Kbytes and come back as 1.
    const Case cases[] = {{0, 1, 0, 0, 1, 0}, {1, 0, 1, 1, 0, 1}, {7, -3, 2, 1, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeformat);
        ResetReportFormat();
        ReportFormat.timeformat = c.timeformat;
        ReportFormat.etimeformat = c.etimeformat;
        ReportFormat.sizeformat = c.sizeformat;
        // One AM/PM key is filled on each date page, so that each page's clearing can be seen to
        // follow its own clock and not the other's.
        ReportFormat.ampmcor1 = "40";
        ReportFormat.eampmcorE = "AM";
        RunNotebook(1, [&] {
            for (const auto& [page, format] : {std::pair{&DateCoordinatesPage, c.timeformat},
                                               std::pair{&OfflineDateCoordinatesPage, c.etimeformat}}) {
                // Any nonzero value counts as 12 hr: both 7 and -3 give 1 here.
                const long twelve = format == 0 ? 0 : 1;
                EXPECT_EQ(Property(*page, kTwelveHour, KIT_PROP_CHECKED), twelve);
                // Exactly one of the two buttons may be checked, so this one must show the
                // opposite of the 12 hr button.
                EXPECT_EQ(Property(*page, kTwentyFourHour, KIT_PROP_CHECKED), 1 - twelve);
                // Runs over ids 3209 to 3213, the row's label and its four entries, which are
                // turned on and off together.
                for (int id = kAmPmLabel; id <= kAmPmFirst + 3; ++id)
                    EXPECT_EQ(Property(*page, id, KIT_PROP_ENABLED), twelve) << id;
            }
            EXPECT_EQ(Property(TransferCoordinatesPage, kBytes, KIT_PROP_CHECKED), c.sizeformat == 0 ? 1 : 0);
            EXPECT_EQ(Property(TransferCoordinatesPage, kKbytes, KIT_PROP_CHECKED), c.sizeformat == 0 ? 0 : 1);
        });
        EXPECT_EQ(ReportFormat.timeformat, c.storedTime);
        EXPECT_EQ(ReportFormat.etimeformat, c.storedOffline);
        EXPECT_EQ(ReportFormat.sizeformat, c.storedSize);
        // A 24-hour clock has no AM/PM field, whatever its entry held.
        EXPECT_EQ(ReportFormat.ampmcor1.Std(), c.storedTime == 0 ? "" : "40");
        // In the first case the clocks are 0 and 1, so ampmcor1 comes back empty while eampmcorE
        // keeps "AM". The second case is the reverse, and in the third both texts are kept.
        EXPECT_EQ(ReportFormat.eampmcorE.Std(), c.storedOffline == 0 ? "" : "AM");
    }
}

TEST_F(PropertiesPagesTest, ClickingTheClockButtonsTurnsTheAmPmRowAndItsKeys) {
    Start();
    ResetReportFormat();
    // The clocks start opposite to each other so that one test covers both directions: the first
    // page goes from 12 to 24 hr, the offline page from 24 to 12 hr.
    ReportFormat.timeformat = 1;
    ReportFormat.etimeformat = 0;
    ReportFormat.ampmcor1 = "21";
    ReportFormat.ampmcorL = "22";
    ReportFormat.sizeformat = 0;
    RunNotebook(1, [] {
        TurnTo(DateCoordinatesPage);
        ASSERT_TRUE(drv::Click(DateCoordinatesPage, kTwentyFourHour)) << drv::DriverError().c_str();
        EXPECT_EQ(Property(DateCoordinatesPage, kAmPmFirst, KIT_PROP_ENABLED), 0);
        EXPECT_EQ(Property(DateCoordinatesPage, kAmPmLabel, KIT_PROP_ENABLED), 0);
        EXPECT_EQ(Text(DateCoordinatesPage, kAmPmFirst), String("21"));  // still shown
        // The offline page: 12 hr turns its row on, and it takes typing.
        TurnTo(OfflineDateCoordinatesPage);
        // With the 24-hour clock the entry is disabled, and the driver must report that it could
        // not type there. The same entry accepts "30" once 12 hr is clicked.
        EXPECT_FALSE(drv::TypeText(OfflineDateCoordinatesPage, kAmPmFirst, "x"));
        ASSERT_TRUE(drv::Click(OfflineDateCoordinatesPage, kTwelveHour)) << drv::DriverError().c_str();
        EXPECT_EQ(Property(OfflineDateCoordinatesPage, kAmPmFirst + 3, KIT_PROP_ENABLED), 1);
        ASSERT_TRUE(drv::TypeText(OfflineDateCoordinatesPage, kAmPmFirst, "30"));
        TurnTo(TransferCoordinatesPage);
        ASSERT_TRUE(drv::Click(TransferCoordinatesPage, kKbytes)) << drv::DriverError().c_str();
        // The first page has not changed its own clock.
        EXPECT_EQ(Property(DateCoordinatesPage, kTwelveHour, KIT_PROP_CHECKED), 0);
    });
    EXPECT_EQ(ReportFormat.timeformat, 0);
    // The entry still showed "21" while the page was open. The text is dropped when it is stored,
    // not when the button is clicked.
    EXPECT_EQ(ReportFormat.ampmcor1, String(""));
    EXPECT_EQ(ReportFormat.ampmcorL, String(""));
    EXPECT_EQ(ReportFormat.etimeformat, 1);
    EXPECT_EQ(ReportFormat.eampmcor1, String("30"));
    EXPECT_EQ(ReportFormat.sizeformat, 1);
}

// Follows one list through four visits: a first listing, a new file name, no change, and a name
// that cannot be opened.
TEST_F(PropertiesPagesTest, TheLogPageListsTheTypedLogUnderTheRulerOnceItChanged) {
    Start();
    // Mixes both line ends, an empty line and a last line without an end. That makes four lines,
    // so with the ruler the list must reach 5 items.
    Write("FIRST.LOG", "one\r\ntwo\n\nfour");
    Write("SECOND.LOG", "second 1\nsecond 2\n");
    ResetReportFormat();
    ReportFormat.logfile = "FIRST.LOG";
    std::vector<std::string> first, second, unchanged, kept;
    RunNotebook(1, [&] {
        TurnTo(LogContentsPage);
        ASSERT_TRUE(Listed(5));
        first = ListedLines();
        EXPECT_EQ(Property(LogContentsPage, kLogContentsList, KIT_PROP_VISIBLE), 1);  // filled hidden, then shown
        Picture(SettingsNotebook, "properties-log.png");
        // A new name typed, not yet stored: the Log page lists it.
        TurnTo(LogFilePage);
        Retype(LogFilePage, kLogFile, "SECOND.LOG");
        TurnTo(LogContentsPage);
        // The old list had 5 items, so reaching 3 also shows that it was emptied before the new
        // lines went in.
        ASSERT_TRUE(Listed(3));
        second = ListedLines();
        // Turning to it again without a change keeps the list as it is.
        Control(LogContentsPage, kLogContentsList).DeleteItem(2);
        TurnTo(LogFilePage);
        TurnTo(LogContentsPage);
        // Serves more events before looking, so that an unwanted new listing has a chance to show.
        drv::PumpEvents(10);
        unchanged = ListedLines();
        // A name that cannot be opened leaves the lines there.
        TurnTo(LogFilePage);
        Retype(LogFilePage, kLogFile, "NOSUCH.LOG");
        TurnTo(LogContentsPage);
        // Listed cannot be used here, because LogChangedFlag stays 1 when the file does not open.
        // The wait is for the lister's thread alone.
        ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
        drv::PumpEvents(10);
        kept = ListedLines();
        // The flag is still set: what the list shows is not the log named on the Log file page.
        EXPECT_EQ(LogChangedFlag, 1);
        EXPECT_EQ(ReportFormat.logfile, String("FIRST.LOG"));  // nothing stored while open
    });
    EXPECT_EQ(first, (std::vector<std::string>{kRuler, "one", "two", "", "four"}));
    EXPECT_EQ(second, (std::vector<std::string>{kRuler, "second 1", "second 2"}));
    EXPECT_EQ(unchanged, (std::vector<std::string>{kRuler, "second 1"}));
    EXPECT_EQ(kept, unchanged);
    EXPECT_EQ(ReportFormat.logfile, String("NOSUCH.LOG"));
}

// Expects the ruler to be inserted at the selected index, which pushes the selected line down by
// one.
TEST_F(PropertiesPagesTest, EnterOnALinePutsTheRulerAboveItAndWithoutSelectionAtTheEnd) {
    Start();
    Write("RULER.LOG", "a\nb\nc\n");
    ResetReportFormat();
    ReportFormat.logfile = "RULER.LOG";
    std::vector<std::string> lines;
    RunNotebook(1, [&] {
        TurnTo(LogContentsPage);
        ASSERT_TRUE(Listed(4));
        ASSERT_TRUE(drv::SelectListItem(LogContentsPage, kLogContentsList, 2));  // "b"
        ASSERT_TRUE(drv::PressKey(LogContentsPage, kLogContentsList, drv::Key::Enter));
        // The first Enter put a ruler at index 2 and moved "b" to 3. Selecting 2 again therefore
        // puts the next ruler above the new one, which leaves "b" at 4.
        ASSERT_TRUE(drv::SelectListItem(LogContentsPage, kLogContentsList, 2));  // the new ruler
        ASSERT_TRUE(drv::PressKey(LogContentsPage, kLogContentsList, drv::Key::Enter));
        // Enter once the line is deselected: the ruler goes to the end.
        Control(LogContentsPage, kLogContentsList).SetProperty(KIT_PROP_SELECTED, -1L);
        // Makes sure that the selection is really gone, since otherwise the next Enter would test
        // the first case again.
        ASSERT_EQ(Property(LogContentsPage, kLogContentsList, KIT_PROP_SELECTED), -1);
        ASSERT_TRUE(drv::PressKey(LogContentsPage, kLogContentsList, drv::Key::Enter));
        lines = ListedLines();
    });
    EXPECT_EQ(lines, (std::vector<std::string>{kRuler, "a", kRuler, kRuler, "b", "c", kRuler}));
}

// Covers bytes that are not text, a line far longer than the list shows, and input that never
// reaches a line end.
TEST_F(PropertiesPagesTest, BinaryAndEndlessLinesAreListedCutAndClosingStopsAnEndlessLog) {
    Start();
    std::string binary = "start\n";
    // Puts every byte value except the line feed into one line, 255 bytes in all. The last is
    // 0xFF, so no carriage return stands before the line end to be taken off.
    for (int byte = 0; byte < 256; ++byte)
        if (byte != '\n') binary.push_back(static_cast<char>(byte));
    binary += "\n";
    binary += std::string(3'000'000, 'x') + "\r\n";  // one long line
    binary += "end";
    Write("BINARY.LOG", binary);
    ResetReportFormat();
    ReportFormat.logfile = "BINARY.LOG";
    std::vector<std::string> lines;
    RunNotebook(1, [&] {
        TurnTo(LogContentsPage);
        // The ruler, "start", the binary line, the cut line of x and "end".
        ASSERT_TRUE(Listed(5));
        lines = ListedLines();
        // A log without any line end never ends: the lister keeps going
        // until the notebook is closed.
        TurnTo(LogFilePage);
        Retype(LogFilePage, kLogFile, "/dev/zero");
        TurnTo(LogContentsPage);
        // The flag is cleared although this listing cannot finish, so 0 means that the new log was
        // taken up, not that all of it is listed.
        ASSERT_TRUE(WaitUntil([] { return LogChangedFlag == 0; }));
        // An idle program has at most 1, so a second thread shows that the lister is still reading
        // when the notebook closes.
        EXPECT_GE(KitThreads(), 2);
    });
    // Closed: the lister has given up, though the log reader started on
    // closing cleared StopFlag again.
    EXPECT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "start");
    EXPECT_EQ(lines[2].size(), 255u);
    // The length is given because the text begins with a zero byte; without it the expected string
    // would be empty.
    EXPECT_EQ(lines[2].substr(0, 3), std::string("\x00\x01\x02", 3));
    // The 3,000,000 bytes come out as a single item holding the first kShownLogLineBytes of them,
    // and the rest does not spill over into further items.
    EXPECT_EQ(lines[3], std::string(kShownLogLineBytes, 'x'));
    EXPECT_EQ(lines[4], "end");
}

TEST_F(PropertiesPagesTest, TheListScrollsSidewaysToTheEndOfItsWidestLine) {
    Start();
    Write("WIDE.LOG", std::string(300, 'w') + "\nshort\n");
    ResetReportFormat();
    ReportFormat.logfile = "WIDE.LOG";
    // Both start at -1, so a body that ends early on a failed ASSERT cannot pass the comparisons
    // below.
    int range = -1, rangeOfRulerOnly = -1;
    RunNotebook(1, [&] {
        TurnTo(LogContentsPage);
        ASSERT_TRUE(Listed(3));
        // The scroll bar's range is read after the pending events, so that the widget has laid out
        // the new items.
        drv::PumpEvents(10);
        auto* list = qobject_cast<QAbstractScrollArea*>(drv::WidgetOf(Control(LogContentsPage, kLogContentsList)));
        ASSERT_NE(list, nullptr);
        range = list->horizontalScrollBar()->maximum();
        // Cleared, only the ruler: the range shrinks to it.
        Control(LogContentsPage, kLogContentsList).ClearItems();
        // Called directly on an empty list, it leaves the ruler as the one item. Its 80 columns
        // are narrower than the 300 letters before, so a range kept from the removed line would be
        // noticed.
        InsertColumnRuler();
        drv::PumpEvents(10);
        rangeOfRulerOnly = list->horizontalScrollBar()->maximum();
    });
    EXPECT_GT(range, 0);
    EXPECT_LT(rangeOfRulerOnly, range);
}

TEST_F(PropertiesPagesTest, ALogLongerThanTheListFillsItAndTheListingEnds) {
    Start();
    std::string log;
    // Writes more lines than the list can hold, and each carries its number so that the last one
    // listed can be told.
    for (int line = 1; line <= 40'000; ++line) log += "line " + std::to_string(line) + "\n";
    Write("LONG.LOG", log);
    ResetReportFormat();
    ReportFormat.logfile = "LONG.LOG";
    std::string last;
    RunNotebook(1, [&] {
        TurnTo(LogContentsPage);
        ASSERT_TRUE(Listed(kListBoxMaxItems));
        last = ListItem(kListBoxMaxItems - 1).Std();
    });
    EXPECT_EQ(last, "line 32766");  // the ruler is the first item
}

// The file dialogs are answered by the hook. Each answer has to be set before the key or click
// that opens the dialog.
TEST_F(PropertiesPagesTest, FindButtonsOpenTheFileDialogsAndCancelChangesNothing) {
    Start();
    ResetReportFormat();
    ReportFormat.logfile = "TERMLINK.LOG";
    ReportFormat.logicon = "NOSUCH.ICO";
    QImage programIcon, termlinkIcon, afterMissing;
    // Gives a null image when the control has no widget, which the isNull check after closing
    // catches.
    const auto preview = [] {
        QWidget* widget = drv::WidgetOf(Control(LogFilePage, kIconPreview));
        return widget != nullptr ? widget->grab().toImage() : QImage();
    };
    RunNotebook(1, [&] {
        // Taken while the icon entry names no existing file, as the picture to compare the chosen
        // icon with.
        programIcon = preview();
        // Enter in an entry presses the page's default button, Find...
        hook_.AnswerNextFileDialog(String());
        ASSERT_TRUE(drv::PressKey(LogFilePage, kDescription, drv::Key::Enter));
        EXPECT_EQ(Text(LogFilePage, kLogFile), String("TERMLINK.LOG"));
        hook_.AnswerNextFileDialog((dir_ / "OTHER.LOG").string());
        ASSERT_TRUE(drv::Click(LogFilePage, kFindLogFile));
        EXPECT_EQ(Text(LogFilePage, kLogFile).Std(), (dir_ / "OTHER.LOG").string());
        // The icon's Find...: the chosen icon shows beside it.
        hook_.AnswerNextFileDialog(String());
        ASSERT_TRUE(drv::Click(LogFilePage, kFindIconFile));
        EXPECT_EQ(Text(LogFilePage, kIconFile), String("NOSUCH.ICO"));
        hook_.AnswerNextFileDialog((dir_ / "TERMLINK.ICO").string());
        ASSERT_TRUE(drv::Click(LogFilePage, kFindIconFile));
        drv::PumpEvents();
        termlinkIcon = preview();
        // A name of no file leaves the picture as it was.
        Retype(LogFilePage, kIconFile, "GONE.ICO");
        drv::PumpEvents();
        afterMissing = preview();
    });
    const std::vector<String> titles = hook_.FileDialogs();
    // One dialog came from Enter and three from clicks. The count has to be right before the
    // titles are indexed.
    ASSERT_EQ(titles.size(), 4u);
    EXPECT_EQ(titles[0], String("Find Communication Program Log File"));
    EXPECT_EQ(titles[1], String("Find Communication Program Log File"));
    EXPECT_EQ(titles[2], String("Find Icon File"));
    EXPECT_EQ(titles[3], String("Find Icon File"));
    EXPECT_EQ(ReportFormat.logfile.Std(), (dir_ / "OTHER.LOG").string());
    // The name is stored as typed even though it never gave a picture.
    EXPECT_EQ(ReportFormat.logicon, String("GONE.ICO"));
    ASSERT_FALSE(programIcon.isNull());
    EXPECT_NE(termlinkIcon, programIcon);
    // Equal to the chosen icon, so the failed name did not bring back the first picture either.
    EXPECT_EQ(afterMissing, termlinkIcon);
}

// The four coordinate pages share panel 5029 and the two message pages share 5028, while the log
// file and log pages have one each.
TEST_F(PropertiesPagesTest, F1OnEachPageShowsItsOwnHelpPanel) {
    Start();
    struct Case {
        const _WINDOW* page;
        int control;
        const char* panel;
    };
    const Case cases[] = {
        {&LogFilePage, kDescription, "5026"},
        {&LogContentsPage, kLogContentsList, "5027"},
        {&DateCoordinatesPage, kMonthFirst, "5029"},
        {&OfflineDateCoordinatesPage, kTimeFirst, "5029"},
        {&ConnectMessagesPage, kConnectMessage, "5028"},
        {&ConnectCoordinatesPage, kCostFirst, "5029"},
        {&TransferMessagesPage, kEndMessage, "5028"},
        {&TransferCoordinatesPage, kSizeFirst, "5029"},
    };
    std::vector<std::string> shown;
    RunNotebook(1, [&] {
        for (const Case& c : cases) {
            TurnTo(*c.page);
            // Forgets the panels shown so far, so that the last one found below belongs to this
            // page's F1.
            hook_.Clear();
            EXPECT_TRUE(drv::PressKey(*c.page, c.control, drv::Key::F1)) << drv::DriverError().c_str();
            drv::PumpEvents();
            const std::vector<String> panels = hook_.HelpShown();
            // A page that shows nothing adds "none", which keeps the results in step with the
            // cases.
            shown.push_back(panels.empty() ? std::string("none") : panels.back().Std());
        }
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) expected.push_back(c.panel);
    EXPECT_EQ(shown, expected);
    // Every panel is in the help file.
    std::ifstream help(kSource / "app" / "QUORVANT.HLP");
    // Should the help file not open, the text is empty and each panel below is reported as not
    // found.
    const std::string text((std::istreambuf_iterator<char>(help)), std::istreambuf_iterator<char>());
    for (const char* panel : {"5026", "5027", "5028", "5029"})
        EXPECT_NE(text.find(std::string("<!-- panel ") + panel + " -->"), std::string::npos) << panel;
}

// Runs the line reader on its own, without a window or a thread.
TEST(ShownLineReaderTest, SplitsLinesAndCutsLongOnes) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const std::string longLine(kShownLogLineBytes + 10, 'L');
    const std::string exact(kShownLogLineBytes, 'E');
    // An empty file has no lines, and a final line end adds no empty one: "a" and "a\n" both give
    // one line. A carriage return is dropped before a line feed but kept inside a line, as in
    // "a\rb". A zero byte is ordinary content.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"\n\n", {"", ""}},
        {"a\rb\n", {"a\rb"}},
        {std::string("n\0l\n", 4), {std::string("n\0l", 3)}},
        {longLine + "\nnext", {longLine.substr(0, kShownLogLineBytes), "next"}},
        {exact + "\r\n", {exact}},
        {exact + "\r\r\n", {exact}},
        {std::string(200'000, 'p') + "\r\nq", {std::string(kShownLogLineBytes, 'p'), "q"}},
    };
    for (const Case& c : cases) {
        std::FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(c.bytes.data(), 1, c.bytes.size(), file);
        // Changing from writing to reading on the same stream needs a repositioning, which also
        // brings the reader to the first byte.
        std::rewind(file);
        ShownLineReader reader(file, [] { return false; });
        std::vector<std::string> lines;
        String line;
        while (reader.Next(line)) lines.push_back(line.Std());
        std::fclose(file);
        EXPECT_EQ(lines, c.lines) << c.bytes.substr(0, 20);
    }
}

TEST(ShownLineReaderTest, StopGivesUpInsideAnEndlessLine) {
    FileHandle file = OpenShownLog("/dev/zero");
    ASSERT_TRUE(file);
    int asked = 0;
    // Says stop at the 50th question and at no other. A reader that ignored it would be told to go
    // on and would never return from /dev/zero.
    ShownLineReader reader(file.get(), [&asked] { return ++asked == 50; });
    String line;
    EXPECT_FALSE(reader.Next(line));
    // No further question was asked after the one answered with stop.
    EXPECT_EQ(asked, 50);
    // A missing name, a directory and a file that does not exist all give an empty handle, so
    // callers have just that to test.
    EXPECT_FALSE(OpenShownLog(""));
    EXPECT_FALSE(OpenShownLog("/"));
    EXPECT_FALSE(OpenShownLog("/no/such/file"));
    // A named pipe without a writer opens at once and reads as empty.
    const std::string pipe = (std::filesystem::temp_directory_path() / ("qv-pipe-" + std::to_string(::getpid()))).string();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A plain blocking open for reading would wait here until some writer came, and the test would
    // hang.
    FileHandle fifo = OpenShownLog(pipe);
    ASSERT_TRUE(fifo);
    ShownLineReader empty(fifo.get(), [] { return false; });
    EXPECT_FALSE(empty.Next(line));
    fifo.reset();
    std::filesystem::remove(pipe);
}

}  // namespace

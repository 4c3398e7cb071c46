// The preferences pages offscreen: what they show, what a person changes on
// them, and what closing the notebook stores and refreshes.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "app/preferences_pages.h"
#include "app/settings_test_fixture.h"
#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/preferences.h"
#include "kit/date.h"

namespace {

using namespace settings_test;
using namespace prefs_ids;
namespace drv = kit::test;

// A copy of the controls' state taken while the notebook is open. The two arrays keep all four
// radio buttons apart, not one index, so that a page with none of them checked can be told from
// one showing the first choice.
struct Shown {
    bool loadStatistics, openLast;
    std::array<bool, 4> report;  // None, Summary, Detail, Chart
    bool confirmations;
    std::array<bool, 4> date;
    bool dayOfWeek;
    String currency;
    bool noButtonBar, noHelpMessages;
};

bool IsChecked(const _WINDOW& page, int id) { return Property(page, id, KIT_PROP_CHECKED) != 0; }

// Must run inside the body given to RunNotebook, as the pages are no longer loaded once it
// returns. The radio buttons are read as first id plus 0 to 3, so their ids must stay consecutive.
// Index 0 stands for DefaultReport 0 but for DateFormat 1, since date formats count from one.
Shown ShownOnPages() {
    Shown shown{};
    shown.loadStatistics = IsChecked(FilePreferencesPage, kLoadFileStatistics);
    shown.openLast = IsChecked(FilePreferencesPage, kOpenLastFile);
    for (int i = 0; i < 4; ++i) {
        shown.report[i] = IsChecked(FilePreferencesPage, kDefaultNone + i);
        shown.date[i] = IsChecked(DatePreferencesPage, kDateFormat1 + i);
    }
    shown.confirmations = IsChecked(SavePreferencesPage, kConfirmations);
    shown.dayOfWeek = IsChecked(DatePreferencesPage, kIncludeDayOfWeek);
    shown.currency = Text(CountryPreferencesPage, kCurrencySymbol);
    shown.noButtonBar = IsChecked(ProgramPreferencesPage, kDisableButtonBar);
    shown.noHelpMessages = IsChecked(ProgramPreferencesPage, kDisableHelpMessages);
    return shown;
}

// Gives all six flags the same value, which keeps the case tables short; a test that needs mixed
// flags sets the odd ones afterwards. The report and the date are stored unchecked, so that values
// out of range can be given on purpose.
PreferencesRecord Record(std::int16_t flags, std::int16_t report, std::int16_t date, const char* currency) {
    PreferencesRecord record;
    record.LoadFileStatistics = record.OpenLastFile = record.Confirmations = flags;
    record.IncludeDayOfWeek = record.DisableButtonBar = record.DisableHelpMessages = flags;
    record.DefaultReport = report;
    record.DateFormat = date;
    record.CurrencySymbol = currency;
    return record;
}

// Compares field by field with the global Preferences, so a failure names the field that differs.
// A field added to the record needs a line here, or the tests will not notice it.
void ExpectPreferences(const PreferencesRecord& expected) {
    EXPECT_EQ(Preferences.LoadFileStatistics, expected.LoadFileStatistics);
    EXPECT_EQ(Preferences.OpenLastFile, expected.OpenLastFile);
    EXPECT_EQ(Preferences.DefaultReport, expected.DefaultReport);
    EXPECT_EQ(Preferences.Confirmations, expected.Confirmations);
    EXPECT_EQ(Preferences.DateFormat, expected.DateFormat);
    EXPECT_EQ(Preferences.IncludeDayOfWeek, expected.IncludeDayOfWeek);
    EXPECT_EQ(Preferences.DisableButtonBar, expected.DisableButtonBar);
    EXPECT_EQ(Preferences.DisableHelpMessages, expected.DisableHelpMessages);
    EXPECT_EQ(Preferences.CurrencySymbol.Std(), expected.CurrencySymbol.Std());
}

class PreferencesPagesTest : public SettingsFixture {
protected:
    // Turns the notebook to the page as a click on its tab does.
    static void TurnTo(const _WINDOW& page) {
        // Without a page id no message is sent; the events are pumped either way.
        if (const std::uint32_t id = PageIdOf(page); id != 0) SettingsNotebookMsg(BKM_TURNTOPAGE, id, 0);
        // Handles what the turn has queued before the caller presses keys or clicks on the page.
        drv::PumpEvents();
    }
    // Goes to the end of the field first, because Backspace removes what stands before the cursor.
    // Eight presses clear at most eight characters, enough for the symbols used here; a longer one
    // needs a higher count. A failing ASSERT leaves only this helper, not the test that called it.
    static void ClearCurrency() {
        TurnTo(CountryPreferencesPage);
        ASSERT_TRUE(drv::PressKey(CountryPreferencesPage, kCurrencySymbol, drv::Key::End)) << drv::DriverError().c_str();
        for (int i = 0; i < 8; ++i) drv::PressKey(CountryPreferencesPage, kCurrencySymbol, drv::Key::Backspace);
    }
};

TEST_F(PreferencesPagesTest, FivePagesInNotebookOrderWithTabsStatusLinesAndTheirObjects) {
    Start();
    const ExpectedPage expected[] = {
        {&FilePreferencesPage, "~File", "File Preferences "},
        {&SavePreferencesPage, "~Save", "Save Preferences "},
        {&DatePreferencesPage, "~Date", "Date Preferences "},
        {&CountryPreferencesPage, "~Country", "Country Preferences "},
        {&ProgramPreferencesPage, "~Program", "Program Preferences "},
    };
    // Counts the pages gone through. An ASSERT that fails in the body leaves only the lambda, so
    // the count compared after closing shows whether the loop reached its end.
    int checked = 0;
    RunNotebook(3, [&] {
        EXPECT_EQ(SettingsNotebookMode, 3);
        const std::vector<std::uint32_t> pages = NotebookPages();
        // Has to hold before the loop, which uses the same index for both lists.
        ASSERT_EQ(pages.size(), std::size(expected));
        for (std::size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE(expected[i].tab);
            ExpectPage(pages[i], expected[i]);
            SettingsNotebookMsg(BKM_TURNTOPAGE, pages[i], 0);
            Picture(SettingsNotebook, (std::string("preferences-") + std::to_string(i + 1) + ".png").c_str());
            ++checked;
        }
    });
    EXPECT_EQ(checked, 5);
    // Closing must unload each page and set the mode back from 3 to 0.
    for (const ExpectedPage& e : expected) EXPECT_FALSE(e.page->IsLoaded()) << e.tab;
    EXPECT_EQ(SettingsNotebookMode, 0);
}

// Opens and closes the notebook once per case without touching a control. What the pages show and
// what closing stores are checked apart, since a value out of range shows one thing and stores
// another.
TEST_F(PreferencesPagesTest, PagesShowTheRecordAndUntouchedStoreItBackOrItsNearestValue) {
    Start();
    struct Case {
        const char* name;
        PreferencesRecord given;
        Shown shown;
        PreferencesRecord stored;
    };
    // The first four cases together go through reports 0 to 3 and date formats 1 to 4, with the
    // flags both on and off. In the last two, values below the range end at the last choice just
    // as those above it do: report -1 becomes 3 like 7, and date 0 becomes 4 like 5.
    const Case cases[] = {
        {"all on", Record(1, 0, 1, "DM"),
         {true, true, {true, false, false, false}, true, {true, false, false, false}, true, "DM", true, true},
         Record(1, 0, 1, "DM")},
        {"all off", Record(0, 3, 4, " Fr. "),
         {false, false, {false, false, false, true}, false, {false, false, false, true}, false, " Fr. ", false, false},
         Record(0, 3, 4, " Fr. ")},
        {"middle choices", Record(1, 1, 2, "$"),
         {true, true, {false, true, false, false}, true, {false, true, false, false}, true, "$", true, true},
         Record(1, 1, 2, "$")},
        {"middle choices 2", Record(0, 2, 3, "$"),
         {false, false, {false, false, true, false}, false, {false, false, true, false}, false, "$", false, false},
         Record(0, 2, 3, "$")},
        // Flags of 2 show off and store 0; choices out of range show none and
        // store the last choice.
        {"out of range", Record(2, 7, 0, "$"),
         {false, false, {false, false, false, false}, false, {false, false, false, false}, false, "$", false, false},
         Record(0, 3, 4, "$")},
        {"negative", Record(-1, -1, 5, "$"),
         {false, false, {false, false, false, false}, false, {false, false, false, false}, false, "$", false, false},
         Record(0, 3, 4, "$")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole record, so nothing stored by the case before carries over.
        Preferences = c.given;
        Shown shown{};
        // The state is copied out in the body and compared later, when the pages are gone. By the
        // time RunNotebook returns, closing has stored the record that ExpectPreferences reads.
        RunNotebook(3, [&] { shown = ShownOnPages(); });
        EXPECT_EQ(shown.loadStatistics, c.shown.loadStatistics);
        EXPECT_EQ(shown.openLast, c.shown.openLast);
        EXPECT_EQ(shown.report, c.shown.report);
        EXPECT_EQ(shown.confirmations, c.shown.confirmations);
        EXPECT_EQ(shown.date, c.shown.date);
        EXPECT_EQ(shown.dayOfWeek, c.shown.dayOfWeek);
        EXPECT_EQ(shown.currency.Std(), c.shown.currency.Std());
        EXPECT_EQ(shown.noButtonBar, c.shown.noButtonBar);
        EXPECT_EQ(shown.noHelpMessages, c.shown.noHelpMessages);
        ExpectPreferences(c.stored);
    }
}

// Follows one set of changes all the way: clicked on the pages, held back while the notebook is
// open, stored on closing, shown by the main window and the criteria page, and finally written to
// the file and read back.
TEST_F(PreferencesPagesTest, ChangesMadeOnThePagesReachThePreferencesTheMainWindowAndTheCriteria) {
    Start();
    const String title = MainWindow.GetString(KIT_PROP_TEXT);
    // These starting values matter: the clicks below toggle check boxes, and the checks after
    // closing need a date format, a spin limit and a tool bar that really change.
    ASSERT_EQ(Preferences.DateFormat, 4);
    ASSERT_EQ(Property(CriteriaPage, ids::kFirstDateSpin1, KIT_PROP_SPIN_HIGH), 12);  // month first
    ASSERT_EQ(Property(MainWindow, ids::kToolBar, KIT_PROP_VISIBLE), 1);
    bool changed = false;
    RunNotebook(3, [&] {
        struct Click {
            const _WINDOW* page;
            int id;
        };
        // A check box click flips the value it finds, so the result depends on the defaults. A
        // radio button is the first id plus an offset: kDateFormat1 + 2 is the third button and
        // stores DateFormat 3, while kDefaultNone + 1 stores report 1.
        const Click clicks[] = {
            {&FilePreferencesPage, kLoadFileStatistics},  // 1 -> 0
            {&FilePreferencesPage, kOpenLastFile},        // 0 -> 1
            {&FilePreferencesPage, kDefaultNone + 1},     // Summary
            {&SavePreferencesPage, kConfirmations},       // 1 -> 0
            {&DatePreferencesPage, kDateFormat1 + 2},     // day/month/year
            {&DatePreferencesPage, kIncludeDayOfWeek},    // 1 -> 0
            {&ProgramPreferencesPage, kDisableButtonBar},
            {&ProgramPreferencesPage, kDisableHelpMessages},
        };
        for (const Click& click : clicks) {
            TurnTo(*click.page);
            ASSERT_TRUE(drv::Click(*click.page, click.id)) << click.id << ": " << drv::DriverError().c_str();
        }
        ClearCurrency();
        ASSERT_TRUE(drv::TypeText(CountryPreferencesPage, kCurrencySymbol, "DM "));
        // Nothing is stored before the notebook closes.
        changed = Preferences.DateFormat != 4 || Preferences.DisableButtonBar != 0 ||
                  Property(MainWindow, ids::kToolBar, KIT_PROP_VISIBLE) != 1;
    });
    EXPECT_FALSE(changed);
    // The two flags that started at 1 and the day of the week are now 0, as Record sets them; the
    // other three went from 0 to 1 and are raised one by one. The blank after DM must survive.
    PreferencesRecord expected = Record(0, 1, 3, "DM ");
    expected.OpenLastFile = 1;
    expected.DisableButtonBar = expected.DisableHelpMessages = 1;
    ExpectPreferences(expected);

    EXPECT_EQ(MainWindow.GetString(KIT_PROP_TEXT), title);
    EXPECT_EQ(Property(MainWindow, ids::kToolBar, KIT_PROP_VISIBLE), 0);
    EXPECT_EQ(Text(MainWindow, ids::kDateField), FormatDisplayDate(CurrentDateValue()));
    EXPECT_EQ(Property(CriteriaPage, ids::kFirstDateSpin1, KIT_PROP_SPIN_HIGH), 31);  // day first now

    // QUORVANT.INI keeps what the pages gave.
    SavePreferences();
    // Overwrites the record in memory between saving and loading, so that the changed values can
    // only come back from the file.
    SetDefaultPreferences();
    LoadPreferences();
    ExpectPreferences(expected);
}

TEST_F(PreferencesPagesTest, TheCurrencySymbolIsKeptAsTypedAndNeverEmpty) {
    Start();
    struct Case {
        const char* typed;
        const char* stored;
    };
    // An empty field is stored as one blank, yet two typed blanks stay two and a leading blank
    // stays too: nothing is trimmed.
    for (const Case& c : {Case{"", " "}, Case{"  ", "  "}, Case{" EUR", " EUR"}, Case{"kr", "kr"}}) {
        SCOPED_TRACE(c.typed);
        // Starts each round from a symbol that no case expects, so a result left over from the
        // round before cannot pass.
        Preferences.CurrencySymbol = "$";
        RunNotebook(3, [&] {
            ClearCurrency();
            // Proves that the backspaces emptied the field; otherwise the typed text would be
            // added to the rest of the old symbol.
            ASSERT_EQ(Text(CountryPreferencesPage, kCurrencySymbol).Std(), "");
            if (*c.typed != '\0') {
                ASSERT_TRUE(drv::TypeText(CountryPreferencesPage, kCurrencySymbol, c.typed));
            }
        });
        EXPECT_EQ(Preferences.CurrencySymbol.Std(), c.stored);
    }
}

// Takes away the log and empties the lists, then changes a preference. Lines that appear
// afterwards must come from the events already in EventTable.
TEST_F(PreferencesPagesTest, ClosingRebuildsTheReportsWithoutReadingTheLogAgain) {
    Start();
    OpenDemo();
    const int events = EventTable.lastIndex;
    ASSERT_GT(events, 10);
    // A new reading would now find nothing.
    fs::remove("TERMLINK.LOG");
    // With both lists emptied, a line found at the end was put there by the rebuild.
    for (const _WINDOW* page : {&SummaryPage, &DetailPage}) {
        _WINDOW list;
        list.Set(*page, ids::kReportList);
        list.ClearItems();
    }
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    // Puts the criteria page on top, so that finding the summary page there at the end shows that
    // closing turned to the newly chosen default report.
    notebook.SetProperty(KIT_PROP_PAGE, static_cast<long>(ReportPageIds.criteria));
    const PreferencesRecord before = Preferences;
    RunNotebook(3, [&] {
        TurnTo(FilePreferencesPage);
        ASSERT_TRUE(drv::Click(FilePreferencesPage, kDefaultNone + 1));  // Summary
        ClearCurrency();
        ASSERT_TRUE(drv::TypeText(CountryPreferencesPage, kCurrencySymbol, "DM "));
    });
    // The reports are not complete as soon as RunNotebook returns, so the test waits for them and
    // then for the thread count to fall before it reads any result.
    ASSERT_TRUE(WaitUntil(ReportsComplete));
    ASSERT_TRUE(WaitUntil([] { return KitThreads() <= 1; }));
    kit::test::ProcessEvents(10);
    EXPECT_EQ(EventTable.lastIndex, events);
    EXPECT_TRUE(hook_.Boxes().empty());  // no box about a missing log
    EXPECT_EQ(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)), ReportPageIds.summary);
    bool newSymbol = false;
    _WINDOW summary;
    summary.Set(SummaryPage, ids::kReportList);
    // One line with the new symbol is enough, as not every line need hold an amount.
    for (int line = 0; line < ListCount(SummaryPage); ++line) newSymbol = newSymbol || summary.GetItemText(line).Contains("DM ");
    EXPECT_TRUE(newSymbol);
    EXPECT_EQ(Preferences.DateFormat, before.DateFormat);
}

TEST_F(PreferencesPagesTest, F1OnAPageShowsItsPanel) {
    Start();
    struct Case {
        const _WINDOW* page;
        int control;
        const char* panel;
    };
    std::vector<String> shown;
    RunNotebook(3, [&] {
        const Case cases[] = {
            {&FilePreferencesPage, kOpenLastFile, "5013"},       {&SavePreferencesPage, kConfirmations, "5014"},
            {&DatePreferencesPage, kIncludeDayOfWeek, "5015"},   {&CountryPreferencesPage, kCurrencySymbol, "5016"},
            {&ProgramPreferencesPage, kDisableButtonBar, "5017"},
        };
        for (const Case& c : cases) {
            TurnTo(*c.page);
            // Forgets the help shown for the page before, so the count of one below belongs to
            // this key press alone.
            hook_.Clear();
            EXPECT_TRUE(drv::PressKey(*c.page, c.control, drv::Key::F1)) << drv::DriverError().c_str();
            drv::PumpEvents();
            const std::vector<String> help = hook_.HelpShown();
            EXPECT_EQ(help.size(), 1u) << c.panel;
            // EXPECT_EQ does not stop the test, and back() on an empty vector is undefined.
            if (!help.empty()) {
                EXPECT_EQ(help.back().Std(), c.panel);
            }
        }
    });
}

}  // namespace

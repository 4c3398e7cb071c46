// The Costs notebook driven through its widgets: opened from Setup > Costs
// of the main window, edited as a person would, closed with the window's
// close button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "app/app_module.h"
#include "app/app_test_fixture.h"
#include "app/cost_setup_pages.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "app/settings_notebook.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/report_format.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace fs = std::filesystem;
namespace drive = kit::test;

// Opens the cost settings notebook through the real menu, works its controls with simulated clicks
// and keys, and compares three things: what the widgets show, what the cost tables hold, and what
// is left after closing. A test fills the global tables first, then hands its steps to the
// fixture, which runs them while the notebook is open and closes it afterwards. Page and control
// helpers work on the loaded notebook, so they belong inside those steps, while the table helpers
// work at any time. Checks placed after the steps see the state left by closing: the saved file,
// the joined link text and a new reading of the log.
void PrintTo(const String& text, std::ostream* out);

namespace {

// A short-lived handle that binds itself to one control of a page on construction, so a helper can
// read or set a control in a single expression.
struct Control : _WINDOW {
    Control(const _WINDOW& page, int id) { Set(page, id); }
};

String TextOf(const _WINDOW& page, int id) { return Control(page, id).GetString(KIT_PROP_TEXT); }
long PropertyOf(const _WINDOW& page, int id, int property) { return Control(page, id).GetProperty(property); }
// The property is cut to 16 bits and read as signed, so "nothing selected" compares as -1 even if
// it arrives as 65535.
long SelectedOf(const _WINDOW& page, int id) { return static_cast<short>(PropertyOf(page, id, KIT_PROP_SELECTED)); }
// Reads the items through the widget and not from the tables, so a list that was not refilled
// after a table change shows up as a difference.
std::vector<String> ItemsOf(const _WINDOW& page, int id) {
    Control list(page, id);
    std::vector<String> items;
    for (long i = 0; i < list.GetProperty(KIT_PROP_ITEM_COUNT); ++i) items.push_back(list.GetItemText(static_cast<int>(i)));
    return items;
}
std::vector<String> Strings(std::initializer_list<const char*> texts) {
    std::vector<String> out;
    for (const char* text : texts) out.emplace_back(text);
    return out;
}

// Binds to the notebook control anew for each message, so no handle outlives one opening of the
// notebook.
MRESULT Notebook(ULONG message, MPARAM mp1 = 0, MPARAM mp2 = 0) {
    Control notebook(SettingsNotebook, kSettingsNotebookControl);
    return notebook.SendMsg(message, mp1, mp2);
}
// Page ids in notebook order.
std::vector<std::uint32_t> PageIds() {
    // Asks for the first page and then for the one after each id found; an id of 0 ends the walk.
    // The position in the result is the 0-based page number the tests use.
    std::vector<std::uint32_t> pages;
    auto id = static_cast<std::uint32_t>(Notebook(BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    while (id != 0) {
        pages.push_back(id);
        id = static_cast<std::uint32_t>(Notebook(BKM_QUERYPAGEID, static_cast<MPARAM>(id), MPFROM2SHORT(BKA_NEXT, 0)));
    }
    return pages;
}
// The message hands its answer back through the address in the second parameter, so the String has
// to live until the call returns.
String StatusText(std::uint32_t page) {
    String text;
    Notebook(BKM_QUERYSTATUSLINETEXT, static_cast<MPARAM>(page), reinterpret_cast<MPARAM>(&text));
    return text;
}
String TabText(std::uint32_t page) {
    String text;
    Notebook(BKM_QUERYTABTEXT, static_cast<MPARAM>(page), reinterpret_cast<MPARAM>(&text));
    return text;
}
// Turns to the n-th page (0-based) as the page arrows do.
void TurnTo(int n) {
    // A page number outside the notebook throws from at() and does not turn to some other page.
    // The events are pumped afterwards so that the page change is done before the next click or
    // key.
    Notebook(BKM_TURNTOPAGE, static_cast<MPARAM>(PageIds().at(static_cast<size_t>(n))));
    drive::PumpEvents();
}

// Refers straight into the live table, so a value read before an edit changes with it; copy the
// record when a before-and-after comparison is needed. Neither index is checked.
const String& Field(int provider, int field) { return ProviderTable.records[provider].field[field]; }

// Writes one slot without touching lastIndex, which the caller sets to make the slot count. The
// charge goes in after the loop, since the loop puts the placeholder into every field, the
// charge's own included.
void SetProvider(int index, const char* name, const char* charge) {
    ProviderTable.names[index] = name;
    for (String& field : ProviderTable.records[index].field) field = kEmptyFieldPlaceholder;
    ProviderTable.records[index].field[PROVIDER_MONTHLY_CHARGE] = charge;
}
// Stores the provider number as given, even when no such provider exists; some tests depend on
// such a dangling link.
void SetService(int index, const char* name, std::int16_t provider) {
    ServiceLinks.names[index] = name;
    ServiceLinks.providerIndex[index] = provider;
}

using app_test::KitThreads;

// The demo format with its logged costs taken away, so that the cost model
// prices every call.
void WriteDemoWithoutLoggedCosts(int logCopies) {
    const fs::path demo = fs::path(QV_SOURCE_DIR) / "demo";
    // Opened as binary so that line ends pass through unchanged: getline takes off the newline but
    // leaves the carriage return on the line.
    std::ifstream in(demo / "TERMLINK.CFG", std::ios::binary);
    std::ofstream out("TERMLINK.CFG", std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // The replacement carries its own carriage return, because the whole line, old one
        // included, is thrown away; the newline is added by the write below.
        if (line.rfind("costcor1 = ", 0) == 0) line = "costcor1 = ''\r";
        out << line << '\n';
    }
    std::ifstream logIn(demo / "TERMLINK.LOG", std::ios::binary);
    const std::string log((std::istreambuf_iterator<char>(logIn)), std::istreambuf_iterator<char>());
    std::ofstream logOut("TERMLINK.LOG", std::ios::binary);
    // Repeats the same log end to end. One copy gives a quick reading, and 400 copies give one
    // long enough to be caught still running.
    for (int i = 0; i < logCopies; ++i) logOut << log;
}

// What opening it from the format-file list does.
void OpenFormat() {
    // A failed ASSERT leaves just this helper, not the test that called it, so the test goes on to
    // its own checks.
    ASSERT_EQ(SetCurrentFormatFile("TERMLINK.CFG"), 1);
    LoadFormatFile(CurrentFormatFile);
    StartLogReader(0, 1, 1);
}

// Gives -1 both for totals that hold nothing yet and for a name that is not found. lastIndex is
// itself a used slot, hence the inclusive bound.
int ServiceTotalsIndex(const char* name) {
    if (ServiceTotals.currentIndex < 0) return -1;
    for (int i = 0; i <= ServiceTotals.lastIndex; ++i)
        if (ServiceTotals.name[i] == name) return i;
    return -1;
}

// Counts the recorded beeps of kind 2. The count runs on through a test, so successive checks
// expect growing totals, such as 1 and then 2.
int ErrorBeeps(const kit::TestHook& hook) {
    int count = 0;
    for (const kit::RecordedBeep& beep : hook.Beeps()) count += beep.kind == 2 ? 1 : 0;
    return count;
}

// Common ground for the tests: a started application with default cost tables, and a way to run
// steps inside the open notebook.
class CostSetupTest : public app_test::AppFixture {
protected:
    CostSetupTest() : AppFixture("qv-costs-", false) {}

    // The main window as main loads it, with no COST.INI: the default
    // provider and service.
    void SetUp() override {
        // Both run before the test body, so tables a test fills itself replace the defaults and
        // are what the notebook shows when it opens.
        AppFixture::SetUp();
        Start();
    }

    // A reader queued behind a stopped one clears the flag when it begins,
    // so the flag is set until every worker has ended.
    void StopWorkers() override {
        EXPECT_TRUE(drive::ProcessEventsUntil(
            [] {
                // Set again on each pass, as setting it once before the wait would not hold
                // against a reader that clears it.
                StopFlag = 1;
                return KitThreads() <= 1;
            },
            100000000));
    }

    // Setup > Costs; steps run inside the open notebook, which is then
    // closed with its close button.
    void WithCosts(const std::function<void()>& steps) {
        // Set when the steps start, so that a notebook that never opened fails the test and does
        // not pass with no checks made.
        bool ran = false;
        // The menu runs events of its own before the command opens the
        // notebook, so the steps wait for it to be there.
        std::function<void()> whenOpen = [&] {
            if (!SettingsNotebook.IsLoaded()) {
                // Tries again from the event loop and does not wait here, since the menu and the
                // command need that loop to get the notebook open.
                QTimer::singleShot(1, whenOpen);
                return;
            }
            ran = true;
            drive::PumpEvents();
            steps();
            // Reached even when an ASSERT in the steps fails, because that returns from the steps'
            // function alone. The notebook is thus closed in either case, unless the steps have
            // closed it themselves.
            if (SettingsNotebook.IsLoaded()) drive::WidgetOf(SettingsNotebook)->close();
        };
        // Armed before the menu item is chosen, so the steps can run even if that call does not
        // return until the notebook is closed.
        QTimer::singleShot(1, whenOpen);
        ASSERT_TRUE(drive::ChooseMenuItem(MainWindow, ids::kMenuCosts)) << drive::DriverError().Std();
        // Waits for both conditions: before the notebook opens it is not loaded either, so that
        // alone would end the wait too early.
        drive::ProcessEventsUntil([&] { return ran && !SettingsNotebook.IsLoaded(); });
        EXPECT_TRUE(ran);
        EXPECT_FALSE(SettingsNotebook.IsLoaded());
        // The mode is 2 while the cost notebook is open, and closing has to put it back to 0.
        EXPECT_EQ(SettingsNotebookMode, 0);
    }
};

// Checks the state right after opening: page order, tabs and status lines, the default provider on
// its four pages and the default service. Showing the values must not alter the record behind
// them.
TEST_F(CostSetupTest, OpensWithTheFirstProviderAndServiceShown) {
    // lastIndex is the index of the last used slot, so 0 means one provider and -1 means none.
    ASSERT_EQ(ProviderTable.lastIndex, 0);
    WithCosts([] {
        EXPECT_EQ(SettingsNotebook.GetString(KIT_PROP_TEXT), String("Costs"));
        EXPECT_EQ(SettingsNotebookMode, 2);
        const std::vector<std::uint32_t> pages = PageIds();
        ASSERT_EQ(pages.size(), 5u);
        const _WINDOW* order[] = {&ProvidersPage, &ProviderChargesPage, &RatePeriods1To4Page, &RatePeriods5To8Page,
                                  &ServiceLinksPage};
        const char* tabs[] = {"~Provider", "", "", "", "~Service"};
        const char* status[] = {"Internet Provider - Page 1 of 4 ", "Internet Provider - Page 2 of 4 ",
                                "Internet Provider - Page 3 of 4 ", "Internet Provider - Page 4 of 4 ",
                                "Service/Provider Links "};
        for (size_t i = 0; i < pages.size(); ++i) {
            // Each page carries the address of its window object as page data, which ties a
            // position in the notebook to a particular page.
            EXPECT_EQ(Notebook(BKM_QUERYPAGEDATA, static_cast<MPARAM>(pages[i])), reinterpret_cast<MPARAM>(order[i]));
            EXPECT_EQ(TabText(pages[i]), String(tabs[i])) << i;
            EXPECT_EQ(StatusText(pages[i]), String(status[i])) << i;
        }

        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList), Strings({"Internet Provider"}));
        EXPECT_EQ(SelectedOf(ProvidersPage, kProviderList), 0);
        EXPECT_EQ(TextOf(ProvidersPage, kProviderNameEntry), String("Internet Provider"));
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthlyChargeEntry), String("9.95"));
        EXPECT_EQ(TextOf(ProviderChargesPage, kFreeHoursEntry), String("3"));
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthBeginEntry), String("1"));
        // Period 1 on every day, all day; period 2 held as "." shows empty.
        for (int id : {3281, 3282, 3283, 3288}) EXPECT_EQ(PropertyOf(RatePeriods1To4Page, id, KIT_PROP_CHECKED), 1) << id;
        // Control ids turn into fields by the page's offset: 3284 - 3279 = 5, the start of period
        // 1. A period takes eight fields, so period 1 is 2 to 9 and period 2 is 10 to 17.
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3284), String("00:00:00"));
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3285), String("23:59:59"));
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3286), String(".05"));
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3287), String("60"));
        // This is field 10, the first check box of period 2. It holds the placeholder, which
        // counts as not checked.
        EXPECT_EQ(PropertyOf(RatePeriods1To4Page, 3289, KIT_PROP_CHECKED), 0);
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3292), String(""));
        // 3341 - 3280 = 61, the start time of period 8, whose fields run from 58 to 65.
        EXPECT_EQ(TextOf(RatePeriods5To8Page, 3341), String(""));
        // Showing leaves the placeholder in the record.
        EXPECT_EQ(Field(0, 10), String("."));
        EXPECT_EQ(Field(0, 65), String("."));
        EXPECT_EQ(Field(0, 7), String(".05"));

        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList), Strings({"Service name from report"}));
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceProviderCombo), Strings({"Internet Provider"}));
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceList), 0);
        EXPECT_EQ(TextOf(ServiceLinksPage, kServiceNameEntry), String("Service name from report"));
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceProviderCombo), 0);

        // Enter and Esc on a page close nothing.
        ASSERT_TRUE(drive::PressKey(ProvidersPage, kProviderNameEntry, drive::Key::Enter));
        ASSERT_TRUE(drive::PressKey(ProvidersPage, kProviderList, drive::Key::Escape));
        drive::PumpEvents();
        EXPECT_TRUE(SettingsNotebook.IsLoaded());
        EXPECT_TRUE(ProvidersPage.IsLoaded());
        // Enter in the name entry must not have worked the Add button either.
        EXPECT_EQ(ProviderTable.lastIndex, 0);
    });
    // Closing without a change still writes COST.INI and unloads the pages.
    EXPECT_TRUE(fs::exists("COST.INI"));
    for (const _WINDOW* page : {&ProvidersPage, &ProviderChargesPage, &RatePeriods1To4Page, &RatePeriods5To8Page,
                                &ServiceLinksPage})
        EXPECT_FALSE(page->IsLoaded());
    // The joined text is each service's name, a comma and its provider number in two digits, with
    // nothing between one entry and the next.
    EXPECT_EQ(ServiceProviderIndex, String("Service name from report,00"));
}

// Follows one new provider and one new service all the way: through the widgets into the tables,
// into COST.INI at closing, and back into emptied tables.
TEST_F(CostSetupTest, AProviderWithChargesRatesAndAServiceReachTheTablesAndCostIni) {
    WithCosts([this] {
        // Emptied first, so that the entry ends up holding just the typed name and not a mix with
        // the provider shown at opening.
        Control(ProvidersPage, kProviderNameEntry).SetProperty(KIT_PROP_TEXT, "");
        ASSERT_TRUE(drive::TypeText(ProvidersPage, kProviderNameEntry, "Metro"));
        EXPECT_EQ(ProviderTable.names[0], String("Internet Provider"));  // typing alone changes nothing
        ASSERT_TRUE(drive::Click(ProvidersPage, kAddProviderButton));
        ASSERT_EQ(ProviderTable.lastIndex, 1);
        EXPECT_EQ(ProviderTable.names[1], String("Metro"));
        EXPECT_EQ(SelectedOf(ProvidersPage, kProviderList), 1);
        // The provider combo on the service page has to follow a change made on the provider page,
        // as its positions are used as provider numbers.
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceProviderCombo), Strings({"Internet Provider", "Metro"}));
        // The new provider is shown empty, its check boxes clear, its
        // fields all ".".
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthlyChargeEntry), String(""));
        EXPECT_EQ(PropertyOf(RatePeriods1To4Page, 3281, KIT_PROP_CHECKED), 0);
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3284), String(""));
        for (int f = 0; f < kProviderFieldCount; ++f) EXPECT_EQ(Field(1, f), String(".")) << f;
        EXPECT_EQ(StatusText(PageIds()[1]), String("Metro - Page 2 of 4 "));

        TurnTo(1);
        // Unlike names, which wait for a button, these entries store their text as it changes.
        ASSERT_TRUE(drive::TypeText(ProviderChargesPage, kMonthlyChargeEntry, "4.50"));
        ASSERT_TRUE(drive::TypeText(ProviderChargesPage, kMonthBeginEntry, "15"));
        EXPECT_EQ(Field(1, 0), String("4.50"));
        EXPECT_EQ(Field(1, 66), String("15"));
        // Edits must reach the selected provider alone; provider 0 keeps its charge.
        EXPECT_EQ(Field(0, 0), String("9.95"));

        TurnTo(2);
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3281));  // period 1 M-F
        EXPECT_EQ(Field(1, 2), String("1"));
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3283));  // period 1 Su, on and off again
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3283));
        // A box switched on and off again holds "0", while one never touched keeps ".". The record
        // thus tells the two apart, though both are shown clear.
        EXPECT_EQ(Field(1, 4), String("0"));
        EXPECT_EQ(Field(1, 3), String("."));  // never clicked
        ASSERT_TRUE(drive::TypeText(RatePeriods1To4Page, 3284, "08:00:00"));
        ASSERT_TRUE(drive::TypeText(RatePeriods1To4Page, 3285, "17:59:59"));
        ASSERT_TRUE(drive::TypeText(RatePeriods1To4Page, 3286, ".10"));
        ASSERT_TRUE(drive::TypeText(RatePeriods1To4Page, 3287, "30"));
        // 3312 - 3279 = 33, the last field of the first rate page.
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3312));  // period 4 apply free
        EXPECT_EQ(Field(1, 5), String("08:00:00"));
        EXPECT_EQ(Field(1, 6), String("17:59:59"));
        EXPECT_EQ(Field(1, 7), String(".10"));
        EXPECT_EQ(Field(1, 8), String("30"));
        EXPECT_EQ(Field(1, 33), String("1"));

        TurnTo(3);
        ASSERT_TRUE(drive::Click(RatePeriods5To8Page, 3315));  // period 5 Sa
        // 3343 - 3280 = 63, which is the sixth field of period 8 (58 + 5), just as field 7 is the
        // sixth of period 1 (2 + 5).
        ASSERT_TRUE(drive::TypeText(RatePeriods5To8Page, 3343, ".02"));  // period 8 cost
        EXPECT_EQ(Field(1, 35), String("1"));
        EXPECT_EQ(Field(1, 63), String(".02"));
        // Emptied by the user: held as ".".
        ASSERT_TRUE(drive::PressKey(RatePeriods5To8Page, 3343, drive::Key::Backspace));
        ASSERT_TRUE(drive::PressKey(RatePeriods5To8Page, 3343, drive::Key::Backspace));
        ASSERT_TRUE(drive::PressKey(RatePeriods5To8Page, 3343, drive::Key::Backspace));
        EXPECT_EQ(Field(1, 63), String("."));
        // Filled again so that the file read later holds a real value in this field, one that
        // differs from the first typed.
        ASSERT_TRUE(drive::TypeText(RatePeriods5To8Page, 3343, ".03"));

        TurnTo(4);
        Control(ServiceLinksPage, kServiceNameEntry).SetProperty(KIT_PROP_TEXT, "");
        // The two trailing spaces are deliberate: the table and COST.INI must keep them, while the
        // joined text checked after closing leaves them out.
        ASSERT_TRUE(drive::TypeText(ServiceLinksPage, kServiceNameEntry, "NEWS  "));
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceProviderCombo, 1));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kAddServiceButton));
        ASSERT_EQ(ServiceLinks.lastIndex, 1);
        EXPECT_EQ(ServiceLinks.names[1], String("NEWS  "));
        EXPECT_EQ(ServiceLinks.providerIndex[1], 1);
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceList), 1);
        EXPECT_EQ(ErrorBeeps(hook_), 0);
    });
    // Service 1 is linked to provider 1, hence "NEWS,01", and it follows the first entry without a
    // separator.
    EXPECT_EQ(ServiceProviderIndex, String("Service name from report,00NEWS,01"));

    // What COST.INI holds comes back into emptied tables.
    ClearCostTables();
    // The slots are blanked by hand as well, so that whatever is found after loading can only have
    // come from the file.
    for (int p = 0; p < 2; ++p) {
        ProviderTable.names[p] = String();
        for (String& field : ProviderTable.records[p].field) field = String();
    }
    ServiceLinks.names[1] = String();
    ServiceLinks.providerIndex[1] = 0;
    LoadCostFile();
    ASSERT_EQ(ProviderTable.lastIndex, 1);
    EXPECT_EQ(ProviderTable.names[1], String("Metro"));
    // Covers typed texts, set and cleared boxes, and untouched fields, whose placeholder must also
    // come back from the file.
    const std::pair<int, const char*> expected[] = {{0, "4.50"}, {2, "1"},   {3, "."},   {4, "0"},
                                                    {5, "08:00:00"}, {8, "30"}, {33, "1"}, {35, "1"},
                                                    {63, ".03"}, {66, "15"}, {10, "."}};
    for (const auto& [field, text] : expected) EXPECT_EQ(Field(1, field), String(text)) << field;
    EXPECT_EQ(Field(0, 0), String("9.95"));
    ASSERT_EQ(ServiceLinks.lastIndex, 1);
    EXPECT_EQ(ServiceLinks.names[1], String("NEWS  "));
    EXPECT_EQ(ServiceLinks.providerIndex[1], 1);
}

// Moving the focus through entries may change how a text is displayed, but must not write the
// displayed form back. Only a real edit may change the record.
TEST_F(CostSetupTest, TabbingThroughRateFieldsStoresNothingButTypingDoes) {
    // A text the fields' display formatting would trim.
    ProviderTable.records[0].field[8] = " 60 ";
    // Field 40 is control 3320 (40 + 3280), used further down for both the tab check and the
    // typing check.
    ProviderTable.records[0].field[40] = "15";
    // Longer texts than any field needs are shown and kept whole.
    ProviderTable.records[0].field[66] = "1234567890";
    ProviderTable.records[0].field[7] = "0.000123456789012345";
    WithCosts([] {
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthBeginEntry), String("1234567890"));
        EXPECT_EQ(Field(0, 66), String("1234567890"));
        EXPECT_EQ(Field(0, 7), String("0.000123456789012345"));
        TurnTo(2);
        // A copy, not a reference: the later comparisons would otherwise compare the record with
        // itself.
        const ProviderRecord before = ProviderTable.records[0];
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3284));
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(drive::PressKey(RatePeriods1To4Page, 0, drive::Key::Tab));
        EXPECT_EQ(TextOf(RatePeriods1To4Page, 3287), String("60"));  // shown trimmed
        // Field 8 shows the difference: the entry now reads "60" while the record still holds " 60
        // " with its spaces.
        for (int f = 0; f < kProviderFieldCount; ++f) EXPECT_EQ(Field(0, f), before.field[f]) << f;
        TurnTo(3);
        ASSERT_TRUE(drive::Click(RatePeriods5To8Page, 3320));
        ASSERT_TRUE(drive::PressKey(RatePeriods5To8Page, 0, drive::Key::Tab));
        for (int f = 0; f < kProviderFieldCount; ++f) EXPECT_EQ(Field(0, f), before.field[f]) << f;
        // Focus selects the whole text, so the typed text replaces it.
        ASSERT_TRUE(drive::TypeText(RatePeriods5To8Page, 3320, "30"));
        // Had the old text not been selected, "15" would still be part of the result.
        EXPECT_EQ(Field(0, 40), String("30"));
    });
}

// With both tables filled to their last slot, Add has to refuse with a beep and leave table and
// list as they were.
TEST_F(CostSetupTest, FullTablesAndMissingSelectionsBeepAndChangeNothing) {
    ProviderTable.lastIndex = kProviderCapacity - 1;
    for (int p = 0; p < kProviderCapacity; ++p) SetProvider(p, ("P" + std::to_string(p)).c_str(), "1");
    ServiceLinks.lastIndex = kServiceLinkCapacity - 1;
    for (int s = 0; s < kServiceLinkCapacity; ++s) SetService(s, ("S" + std::to_string(s)).c_str(), 0);
    WithCosts([this] {
        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList).size(), 10u);
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList).size(), 50u);
        ASSERT_TRUE(drive::Click(ProvidersPage, kAddProviderButton));
        // One beep for the refused provider; the service below brings the total to 2.
        EXPECT_EQ(ErrorBeeps(hook_), 1);
        EXPECT_EQ(ProviderTable.lastIndex, 9);
        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList).size(), 10u);
        TurnTo(4);
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kAddServiceButton));
        EXPECT_EQ(ErrorBeeps(hook_), 2);
        EXPECT_EQ(ServiceLinks.lastIndex, 49);
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList).size(), 50u);
    });
}

// An empty provider table leaves nothing to select, so commands that need a provider beep and do
// nothing, while typing into a field is dropped without a beep.
TEST_F(CostSetupTest, WithoutProvidersNothingIsSelectedAndEveryCommandBeeps) {
    ProviderTable.lastIndex = -1;
    // Left in the unused slot 0 as a marker: a command that worked on slot 0 without a selection
    // would overwrite it.
    ProviderTable.names[0] = "Old";
    WithCosts([this] {
        EXPECT_TRUE(ItemsOf(ProvidersPage, kProviderList).empty());
        // With no provider name to show, the status line falls back to the word "Providers".
        EXPECT_EQ(StatusText(PageIds()[0]), String("Providers - Page 1 of 4 "));
        EXPECT_EQ(StatusText(PageIds()[3]), String("Providers - Page 4 of 4 "));
        ASSERT_TRUE(drive::Click(ProvidersPage, kModifyProviderButton));
        ASSERT_TRUE(drive::Click(ProvidersPage, kRemoveProviderButton));
        EXPECT_EQ(ProviderTable.names[0], String("Old"));
        TurnTo(1);
        ASSERT_TRUE(drive::TypeText(ProviderChargesPage, kMonthlyChargeEntry, "5"));
        // Slot 0 still holds the default record, so its old charge shows that the typed "5" went
        // nowhere.
        EXPECT_EQ(Field(0, 0), String("9.95"));  // no provider selected: not stored
        TurnTo(4);
        // The service links provider 0, which is not in the list.
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceList), 0);
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceProviderCombo), -1);
        // A service needs a provider chosen in the combo, which has none to offer, so both
        // commands are refused although a service is selected.
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kAddServiceButton));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kModifyServiceButton));
        EXPECT_EQ(ServiceLinks.lastIndex, 0);
        // Modify and Remove on the provider page, Add and Modify on the service page. The typed
        // charge adds none.
        EXPECT_EQ(ErrorBeeps(hook_), 4);
    });
    EXPECT_EQ(ProviderTable.lastIndex, -1);
}

// Removal closes the gap in the provider table but does not renumber the links, so a service can
// end up on another provider or on none.
TEST_F(CostSetupTest, RemovingAProviderMovesTheLaterOnesDownAndKeepsTheServicesNumbers) {
    ProviderTable.lastIndex = 3;
    SetProvider(0, "A", "1");
    SetProvider(1, "B", "2");
    SetProvider(2, "C", "3");
    SetProvider(3, "D", "4");
    ServiceLinks.lastIndex = 3;
    SetService(0, "SA", 0);
    SetService(1, "SB", 1);
    SetService(2, "SC", 2);
    SetService(3, "SD", 3);
    WithCosts([] {
        ASSERT_TRUE(drive::SelectListItem(ProvidersPage, kProviderList, 1));
        EXPECT_EQ(TextOf(ProvidersPage, kProviderNameEntry), String("B"));
        ASSERT_TRUE(drive::Click(ProvidersPage, kRemoveProviderButton));
        EXPECT_EQ(ProviderTable.lastIndex, 2);
        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList), Strings({"A", "C", "D"}));
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceProviderCombo), Strings({"A", "C", "D"}));
        EXPECT_EQ(ProviderTable.names[1], String("C"));
        // The record has to move together with its name: C and its charge "3" go to slot 1, D and
        // its charge "4" to slot 2.
        EXPECT_EQ(Field(1, 0), String("3"));
        EXPECT_EQ(Field(2, 0), String("4"));
        EXPECT_EQ(ProviderTable.names[3], String("D"));  // the freed slot keeps its contents
        // The one before is selected and shown.
        EXPECT_EQ(SelectedOf(ProvidersPage, kProviderList), 0);
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthlyChargeEntry), String("1"));
        EXPECT_EQ(StatusText(PageIds()[0]), String("A - Page 1 of 4 "));
        // SB now names C, SC names D, SD points past the last provider.
        TurnTo(4);
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceList, 1));
        // SB still holds number 1, which was B and is now C.
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceProviderCombo), 1);
        EXPECT_EQ(TextOf(ServiceLinksPage, kServiceProviderCombo), String("C"));
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceList, 3));
        // SD holds 3 while the last provider is now 2, so the combo shows no selection.
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceProviderCombo), -1);
    });
    for (int s = 0; s < 4; ++s) EXPECT_EQ(ServiceLinks.providerIndex[s], s);
    // The number past the end is written out unchanged too.
    EXPECT_EQ(ServiceProviderIndex, String("SA,00SB,01SC,02SD,03"));
}

// Removing index 0 leaves no index before it to select. The pages then show a provider that is not
// selected, and edits to them must not reach its record.
TEST_F(CostSetupTest, RemovingTheFirstProviderLeavesNoneSelectedAndStoresNothingUntilOneIs) {
    ProviderTable.lastIndex = 1;
    SetProvider(0, "A", "1");
    SetProvider(1, "B", "2");
    WithCosts([] {
        ASSERT_TRUE(drive::Click(ProvidersPage, kRemoveProviderButton));
        EXPECT_EQ(ProviderTable.lastIndex, 0);
        // 0 - 1 gives -1, the value for no selection.
        EXPECT_EQ(SelectedOf(ProvidersPage, kProviderList), -1);
        // The provider moved to the front is shown.
        EXPECT_EQ(TextOf(ProvidersPage, kProviderNameEntry), String("B"));
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthlyChargeEntry), String("2"));
        EXPECT_EQ(StatusText(PageIds()[2]), String("B - Page 3 of 4 "));
        TurnTo(1);
        ASSERT_TRUE(drive::TypeText(ProviderChargesPage, kMonthlyChargeEntry, "5"));
        TurnTo(2);
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3281));
        // The typed "5" and the clicked box both fell away, since storing goes by the selection
        // and not by what is shown.
        EXPECT_EQ(Field(0, 0), String("2"));
        EXPECT_EQ(Field(0, 2), String("."));
        TurnTo(0);
        // Selecting the provider makes the same entries store again.
        ASSERT_TRUE(drive::SelectListItem(ProvidersPage, kProviderList, 0));
        TurnTo(1);
        Control(ProviderChargesPage, kMonthlyChargeEntry).SetProperty(KIT_PROP_TEXT, "");
        // Setting the text from code runs the same change handling as typing, and an empty text is
        // stored as the placeholder.
        EXPECT_EQ(Field(0, 0), String("."));
        ASSERT_TRUE(drive::TypeText(ProviderChargesPage, kMonthlyChargeEntry, "7"));
        EXPECT_EQ(Field(0, 0), String("7"));

        // Removing the only provider: the pages keep showing the freed slot.
        TurnTo(0);
        ASSERT_TRUE(drive::Click(ProvidersPage, kRemoveProviderButton));
        EXPECT_EQ(ProviderTable.lastIndex, -1);
        EXPECT_TRUE(ItemsOf(ProvidersPage, kProviderList).empty());
        EXPECT_TRUE(ItemsOf(ServiceLinksPage, kServiceProviderCombo).empty());
        // The list is empty, yet the entry still shows what slot 0 held when it was removed.
        EXPECT_EQ(TextOf(ProviderChargesPage, kMonthlyChargeEntry), String("7"));
        // A new one can be added (named as the entry shows).
        ASSERT_TRUE(drive::Click(ProvidersPage, kAddProviderButton));
        EXPECT_EQ(ProviderTable.lastIndex, 0);
        EXPECT_EQ(ProviderTable.names[0], String("B"));
        // Slot 0 is used again, but its old charge "7" must not carry over into the new provider.
        EXPECT_EQ(Field(0, 0), String("."));
    });
}

// Renaming touches the name alone. Entries are told apart by position, so equal and empty names
// are accepted.
TEST_F(CostSetupTest, ModifyKeepsRecordSelectionAndLinksAndNamesNeedNotBeUniqueOrNonEmpty) {
    WithCosts([] {
        Control(ProvidersPage, kProviderNameEntry).SetProperty(KIT_PROP_TEXT, "");
        ASSERT_TRUE(drive::TypeText(ProvidersPage, kProviderNameEntry, "Net"));
        ASSERT_TRUE(drive::Click(ProvidersPage, kModifyProviderButton));
        EXPECT_EQ(ProviderTable.names[0], String("Net"));
        EXPECT_EQ(Field(0, 0), String("9.95"));
        EXPECT_EQ(SelectedOf(ProvidersPage, kProviderList), 0);
        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList), Strings({"Net"}));
        // A rename has to refresh the service page's combo as well as the provider list.
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceProviderCombo), Strings({"Net"}));
        // The same name again adds a second provider; an empty name is taken.
        ASSERT_TRUE(drive::Click(ProvidersPage, kAddProviderButton));
        Control(ProvidersPage, kProviderNameEntry).SetProperty(KIT_PROP_TEXT, "");
        ASSERT_TRUE(drive::Click(ProvidersPage, kAddProviderButton));
        EXPECT_EQ(ItemsOf(ProvidersPage, kProviderList), Strings({"Net", "Net", ""}));
        EXPECT_EQ(ProviderTable.lastIndex, 2);
        // An empty name is still a selected provider, so the status line starts with the separator
        // and not with "Providers".
        EXPECT_EQ(StatusText(PageIds()[0]), String(" - Page 1 of 4 "));

        TurnTo(4);
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceProviderCombo, 2));
        Control(ServiceLinksPage, kServiceNameEntry).SetProperty(KIT_PROP_TEXT, "MAIL");
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kModifyServiceButton));
        EXPECT_EQ(ServiceLinks.names[0], String("MAIL"));
        // Position 2 in the combo is the provider with the empty name; the link stores that
        // position, not the name.
        EXPECT_EQ(ServiceLinks.providerIndex[0], 2);
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList), Strings({"MAIL"}));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kAddServiceButton));
        // Add takes the entry and combo as they stand, so pressing it right after Modify makes a
        // second identical link.
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList), Strings({"MAIL", "MAIL"}));
    });
    EXPECT_EQ(ServiceProviderIndex, String("MAIL,02MAIL,02"));
}

// Removing works as for providers, with one difference: once the first service is gone, the entry
// and combo are cleared and do not show the service moved to the front.
TEST_F(CostSetupTest, RemovingServicesMovesTheLaterOnesDownAndTheFirstLeavesNoneSelected) {
    ProviderTable.lastIndex = 1;
    SetProvider(0, "A", "1");
    SetProvider(1, "B", "2");
    ServiceLinks.lastIndex = 2;
    SetService(0, "S0", 0);
    SetService(1, "S1", 1);
    SetService(2, "S2", 0);
    WithCosts([this] {
        TurnTo(4);
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceList, 1));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kRemoveServiceButton));
        EXPECT_EQ(ServiceLinks.lastIndex, 1);
        EXPECT_EQ(ServiceLinks.names[1], String("S2"));
        // S2 brings its own provider number 0 along into slot 1, replacing the 1 of S1.
        EXPECT_EQ(ServiceLinks.providerIndex[1], 0);
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceList), 0);
        EXPECT_EQ(TextOf(ServiceLinksPage, kServiceNameEntry), String("S0"));

        ASSERT_TRUE(drive::Click(ServiceLinksPage, kRemoveServiceButton));
        EXPECT_EQ(ItemsOf(ServiceLinksPage, kServiceList), Strings({"S2"}));
        EXPECT_EQ(SelectedOf(ServiceLinksPage, kServiceList), -1);
        EXPECT_EQ(TextOf(ServiceLinksPage, kServiceNameEntry), String(""));
        EXPECT_EQ(TextOf(ServiceLinksPage, kServiceProviderCombo), String(""));
        EXPECT_EQ(ErrorBeeps(hook_), 0);
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kModifyServiceButton));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kRemoveServiceButton));
        // With nothing selected, both commands beep and the remaining service S2 stays.
        EXPECT_EQ(ErrorBeeps(hook_), 2);
        EXPECT_EQ(ServiceLinks.lastIndex, 0);
    });
    EXPECT_EQ(ServiceProviderIndex, String("S2,00"));
}

// A check box shows its field as a number, where nonzero means checked. Each case becomes a
// provider of its own, which is then selected and looked at.
TEST_F(CostSetupTest, CheckBoxesFollowTheirFieldsReadAsNumbers) {
    // The large values fit a reading that keeps 16 bits: 65536 leaves 0 and is clear, 70000 leaves
    // 4464 and is checked. Text that is no number counts as 0.
    const std::pair<const char*, long> cases[] = {{"1", 1}, {"0", 0}, {".", 0}, {"", 0}, {"2", 1}, {"x", 0},
                                                   {"65536", 0}, {"70000", 1}, {"-1", 1}, {"1e30", 0}};
    // The ten cases fill the ten slots of the provider table, so another case needs either a
    // larger table or a second round.
    ProviderTable.lastIndex = static_cast<std::int16_t>(std::size(cases) - 1);
    for (size_t p = 0; p < std::size(cases); ++p) {
        SetProvider(static_cast<int>(p), "P", "0");
        ProviderTable.records[p].field[2] = cases[p].first;
        // Fields 2 and 65 are the first and last check boxes, one on each rate page, so both page
        // offsets are covered.
        ProviderTable.records[p].field[65] = cases[p].first;
    }
    WithCosts([&cases] {
        for (size_t p = 0; p < std::size(cases); ++p) {
            ASSERT_TRUE(drive::SelectListItem(ProvidersPage, kProviderList, static_cast<int>(p)));
            EXPECT_EQ(PropertyOf(RatePeriods1To4Page, 3281, KIT_PROP_CHECKED), cases[p].second) << cases[p].first;
            EXPECT_EQ(PropertyOf(RatePeriods5To8Page, 3345, KIT_PROP_CHECKED), cases[p].second) << cases[p].first;
            // Showing stores nothing into a check box's field.
            const String kept = *cases[p].first == '\0' ? String(".") : String(cases[p].first);
            // The empty text is the one case that reads back differently, as the placeholder; the
            // others must come back exactly as set.
            EXPECT_EQ(Field(static_cast<int>(p), 2), kept);
        }
    });
}

// Closing the notebook must start a new reading of the log that uses the edited tables. The
// expected cost is worked out here from the events and compared with the service total.
TEST_F(CostSetupTest, ClosingReadsTheLogAgainPricedWithTheNewCosts) {
    WriteDemoWithoutLoggedCosts(1);
    OpenFormat();
    auto readerEnded = [] {
        // Looked up on each call, so the same check serves for the first reader and for the one
        // started by closing the notebook.
        const Thread reader = NewestNotifyingReader();
        return !reader.IsEmpty() && reader.HasEnded();
    };
    ASSERT_TRUE(drive::ProcessEventsUntil(readerEnded, 10000000));
    const int before = ServiceTotalsIndex("Nightowl Exchange");
    ASSERT_GE(before, 0);
    // The format no longer supplies logged costs, and without a link there is no provider to price
    // the calls with.
    EXPECT_EQ(ServiceTotals.cost[before], 0.0f);  // no service of that name is linked yet

    WithCosts([] {
        TurnTo(2);
        // 3288 is field 9, which starts as "1", so this click clears it. Otherwise the provider's
        // free hours would lower the total and the plain per-minute sum below would not match.
        ASSERT_TRUE(drive::Click(RatePeriods1To4Page, 3288));  // period 1 no longer uses free hours
        EXPECT_EQ(Field(0, 9), String("0"));
        TurnTo(4);
        Control(ServiceLinksPage, kServiceNameEntry).SetProperty(KIT_PROP_TEXT, "");
        ASSERT_TRUE(drive::TypeText(ServiceLinksPage, kServiceNameEntry, "Nightowl Exchange"));
        ASSERT_TRUE(drive::SelectListItem(ServiceLinksPage, kServiceProviderCombo, 0));
        ASSERT_TRUE(drive::Click(ServiceLinksPage, kAddServiceButton));
    });
    ASSERT_TRUE(drive::ProcessEventsUntil(readerEnded, 10000000));
    // Looked up again, as the new reading builds the totals anew and the service need not keep its
    // old index.
    const int service = ServiceTotalsIndex("Nightowl Exchange");
    ASSERT_GE(service, 0);
    // Every call: .05 for each minute it starts.
    double expected = 0;
    int calls = 0;
    for (int e = 0; e <= EventTable.lastIndex; ++e) {
        if (EventTable.kind[e] != EVENT_CONNECTION || EventTable.service[e] != service) continue;
        // Whole-number division rounds up to full minutes: 60 seconds give 119 / 60 = 1 and cost
        // .05, while 61 seconds give 120 / 60 = 2 and cost .10.
        expected += 0.05 * ((EventTable.duration[e] + 59) / 60);
        ++calls;
    }
    // Makes sure there were calls to price; with none, a total of zero would match an expected
    // zero.
    EXPECT_GT(calls, 10);
    // Half a cent of leeway, because the total is kept as a float and the sum here is a double.
    EXPECT_NEAR(ServiceTotals.cost[service], expected, 0.005);
}

// A reader uses the tables the pages edit, so opening the notebook has to end a running one first.
TEST_F(CostSetupTest, AReadingStillRunningIsStoppedBeforeThePagesChangeTheTables) {
    WriteDemoWithoutLoggedCosts(400);
    OpenFormat();
    // Keeps hold of this particular reader, so it can be checked inside the notebook and told from
    // its successor afterwards.
    const Thread reader = NewestNotifyingReader();
    ASSERT_FALSE(reader.IsEmpty());
    // The test needs a reading still under way at this point; with a finished one the check inside
    // the notebook would prove nothing.
    EXPECT_FALSE(reader.HasEnded());
    WithCosts([&reader] { EXPECT_TRUE(reader.HasEnded()); });
    // Closing started a new reading.
    EXPECT_FALSE(NewestNotifyingReader() == reader);
}

// Pictures of the five pages go where QV_SHOTS_DIR names, when it does.
TEST_F(CostSetupTest, PicturesOfThePages) {
    const char* out = std::getenv("QV_SHOTS_DIR");
    // Skipped, not failed, when the variable is not set, as the pictures are for looking at and
    // are compared with nothing.
    if (out == nullptr) GTEST_SKIP() << "QV_SHOTS_DIR not set";
    WithCosts([out] {
        for (int page = 0; page < 5; ++page) {
            TurnTo(page);
            drive::PumpEvents(10);
            // File names count from 1, so page 0 becomes costs-page-1.png.
            const fs::path file = fs::path(out) / ("costs-page-" + std::to_string(page + 1) + ".png");
            EXPECT_TRUE(drive::SavePicture(SettingsNotebook, file.string().c_str()));
        }
    });
}

// Presses F1 in a control of each page and checks which help panel is asked for, then checks that
// the help file has those panels.
TEST_F(CostSetupTest, F1OnEachPageShowsItsPanel) {
    WithCosts([this] {
        // Each case gives the page number, its window, the control that gets the key and the
        // expected panel. The two rate pages share panel 5021.
        const std::tuple<int, const _WINDOW*, int, const char*> cases[] = {
            {0, &ProvidersPage, kProviderNameEntry, "5019"},     {1, &ProviderChargesPage, kFreeHoursEntry, "5020"},
            {2, &RatePeriods1To4Page, 3286, "5021"},             {3, &RatePeriods5To8Page, 3338, "5021"},
            {4, &ServiceLinksPage, kServiceNameEntry, "5022"},
        };
        for (const auto& [page, window, control, panel] : cases) {
            TurnTo(page);
            // Cleared before each key press, so that the panel found afterwards cannot be left
            // over from the page before.
            hook_.Clear();
            ASSERT_TRUE(drive::PressKey(*window, control, drive::Key::F1));
            ASSERT_FALSE(hook_.HelpShown().empty()) << panel;
            EXPECT_EQ(hook_.HelpShown().back(), String(panel));
        }
    });
    std::ifstream help(fs::path(QV_SOURCE_DIR) / "app" / "QUORVANT.HLP");
    const std::string text((std::istreambuf_iterator<char>(help)), std::istreambuf_iterator<char>());
    // The markers are searched for as text, so a panel removed or renumbered in the help file
    // fails here even though F1 still asks for it.
    for (const char* panel : {"5019", "5020", "5021", "5022"})
        EXPECT_NE(text.find(std::string("<!-- panel ") + panel + " -->"), std::string::npos) << panel;
}

}  // namespace

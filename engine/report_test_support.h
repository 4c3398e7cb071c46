// Shared by the report and chart tests: the fixture log, hand-made tables,
// golden files and minimal report pages with the real control ids.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "engine/call_pricing.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/line_interpreter.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_lines.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/resources.h"
#include "kit/window.h"
#include "kit/window/test_support.h"

namespace report_test {

// The path ends in a slash, so a bare file name can be appended to it directly.
inline const std::string kDataDir = std::string(QV_SOURCE_DIR) + "/engine/testdata/reports/";

// Everything the reports read, saved and restored around each test.
class SavedReportState {
public:
    // Copies are taken when the object is made, so it must exist before a test changes these
    // globals. The event, service and cost tables are not among them; each test fills or empties
    // those itself.
    SavedReportState()
        : preferences_(Preferences), format_(ReportFormat), range_(ReportDateRange), stop_(StopFlag.load()) {}
    ~SavedReportState() {
        Preferences = preferences_;
        ReportFormat = format_;
        ReportDateRange = range_;
        StopFlag = stop_;
    }

private:
    PreferencesRecord preferences_;
    ReportFormatRecord format_;
    ReportDateRangeRecord range_;
    // A plain integer, because StopFlag is read with load() and the value, not the flag object, is
    // kept.
    std::int16_t stop_;
};

// Expected report texts contain "$" amounts, so they depend on this setup. Preferences not named
// here keep their current values.
inline void UsualPreferences() {
    Preferences.DateFormat = 4;
    Preferences.IncludeDayOfWeek = 1;
    Preferences.CurrencySymbol = "$";
}

// The index is derived from the service links, so it is rebuilt after the clearing; otherwise it
// would still describe the previous test's links.
inline void NoCosts() {
    ClearCostTables();
    BuildServiceProviderIndex();
}

// Reads FIXTURE.LOG with FIXTURE.CFG through the log reader.
inline void ReadFixtureLog() {
    InitAnalysisTables();
    NoCosts();
    UsualPreferences();
    LoadFormatFile(String(kDataDir + "FIXTURE.CFG"));
    // Set after the format is loaded, so that this path stands whatever log file the format names.
    ReportFormat.logfile = String(kDataDir + "FIXTURE.LOG");
    LogReadPendingFlag = 1;
    ReadLogFile();
}

// Hand-made tables.
inline void EmptyTables() {
    // Leaves the cost tables and ReportFormat alone; a test that depends on them sets them up
    // separately. The blank date range lets AddEvent recognise the first event.
    InitAnalysisTables();
    EmptyAnalysisTables();
    ReportDateRange = ReportDateRangeRecord{};
}

// Returns the slot number that AddEvent expects. The number is not checked against
// kServiceTotalsSize, so a test may add at most that many services after EmptyTables.
inline int AddService(const char* name) {
    ServiceTotalsRecord& t = ServiceTotals;
    // An index of -1 means no service yet: the first call fills slot 0 and returns 0, the next
    // fills slot 1. Both indexes end on the new service.
    if (t.currentIndex == -1) {
        t.currentIndex = 0;
        t.lastIndex = 0;
    } else {
        ++t.lastIndex;
        t.currentIndex = t.lastIndex;
    }
    const int i = t.lastIndex;
    t.name[i] = name;
    // Emptying the tables need not wipe each slot, so the counters start from zero here, as do the
    // exact sums below, from which the summary report takes its figures.
    t.connections[i] = t.connectSeconds[i] = t.transfers[i] = t.transferSeconds[i] = t.transferBytes[i] = 0;
    t.cost[i] = 0.0f;
    ServiceExactSums[i] = ExactSums{};
    return i;
}

// Appends an event and counts it in its service's totals.
inline void AddEvent(int service, DateValue date, std::int32_t start, std::int32_t duration, float cost,
                     std::int16_t kind, const char* file = "", std::int32_t bytes = 0) {
    EventTableRecord& e = EventTable;
    // lastIndex is -1 while the table is empty, so the first event lands in slot 0.
    const int i = ++e.lastIndex;
    e.service[i] = static_cast<std::int16_t>(service);
    e.date[i] = date;
    e.start[i] = start;
    e.duration[i] = duration;
    e.cost[i] = cost;
    e.kind[i] = kind;
    e.text[i] = file;
    e.bytes[i] = bytes;
    ServiceTotalsRecord& t = ServiceTotals;
    // Any kind other than EVENT_CONNECTION counts as a transfer. A transfer's cost is stored with
    // the event but enters neither set of totals.
    if (kind == EVENT_CONNECTION) {
        t.connections[service] += 1;
        t.connectSeconds[service] += duration;
        t.cost[service] += cost;
        // The same call is counted a second time in the exact sums. Both sets must be kept in
        // step, since the reports and the tests read one or the other.
        ServiceExactSums[service].calls += 1;
        ServiceExactSums[service].connectSeconds += duration;
        ServiceExactSums[service].AddCost(cost);
        // Only connections move the end of the range, and the date is taken as given without
        // comparison, so connections should be added in date order.
        ReportDateRange.last = date;
    } else {
        t.transfers[service] += 1;
        t.transferSeconds[service] += duration;
        t.transferBytes[service] = CounterSum(t.transferBytes[service], bytes);  // held, as the reader holds it
        ServiceExactSums[service].files += 1;
        ServiceExactSums[service].transferSeconds += duration;
        // Takes the full count where the 32-bit record cannot: two files of 2,000,000,000 bytes in
        // one service make 4,000,000,000 here, above the record's limit of 2,147,483,647.
        ServiceExactSums[service].transferBytes += bytes;
    }
    // Zero stands for a date not yet set. The first event of either kind fixes the start, and an
    // earlier date added later does not move it.
    if (ReportDateRange.first == 0.0) ReportDateRange.first = date;
}

// The table's only provider: a monthly charge, its month from the 1st, every
// other field empty ("."). Its fields, for the caller to add to.
inline String* OnlyProvider(const char* name, const char* monthlyCharge) {
    // The returned pointer leads into the table itself, so writing through it changes provider 0
    // directly. A second call overwrites the same record.
    ProviderTable.lastIndex = 0;
    ProviderTable.names[0] = name;
    String* fields = ProviderTable.records[0].field;
    // Runs before the two assignments below, which it would otherwise erase.
    for (String& field : ProviderTable.records[0].field) field = ".";
    fields[PROVIDER_MONTHLY_CHARGE] = monthlyCharge;
    fields[PROVIDER_MONTH_BEGIN_DAY] = "1";
    return fields;
}

// The services, and only they, priced by provider 0.
inline void LinkToOnlyProvider(std::initializer_list<const char*> services) {
    // This is the index of the last link, not a count: two services give 1.
    ServiceLinks.lastIndex = static_cast<std::int16_t>(services.size() - 1);
    std::int16_t i = 0;
    for (const char* service : services) {
        ServiceLinks.names[i] = service;
        ServiceLinks.providerIndex[i] = 0;
        ++i;
    }
    // Must follow the filling of the links, because the index is built from them.
    BuildServiceProviderIndex();
}

// Two services linked to one provider with a monthly charge of 10, one call
// each (costs 1.00 and 2.00): the charge must count once.
inline void TwoServicesSharingAChargedProvider() {
    // EmptyTables does not touch providers or links, hence the separate ClearCostTables. The call
    // costs are stored as passed, not computed from the provider. Both dates lie in one month, so
    // the report should show 10 + 1 = 11.00, then 2.00, and 13.00 in total.
    EmptyTables();
    ClearCostTables();
    OnlyProvider("Harbour", "10");
    LinkToOnlyProvider({"ALPHANET", "BETANET"});
    const int a = AddService("ALPHANET");
    const int b = AddService("BETANET");
    AddEvent(a, MakeDateValue(1996, 3, 4), 3600, 600, 1.0f, EVENT_CONNECTION);
    AddEvent(b, MakeDateValue(1996, 3, 5), 3600, 600, 2.0f, EVENT_CONNECTION);
}

// Through the interpreter, as a long log reads: calls of one minute to
// ALPHANET, each priced by its provider at the rate per minute, and then
// downloads of transferBytes bytes, 500 seconds each, in one more call.
inline void InterpretPricedCalls(int calls, const char* rate, int downloads = 0, std::int32_t transferBytes = 0) {
    // Replaces the tables, the costs and ReportFormat, so the caller needs a SavedReportState and
    // should clear the costs afterwards.
    InitAnalysisTables();
    ClearCostTables();
    String* period = OnlyProvider("Flat", "0");
    period[PROVIDER_FREE_HOURS] = "0";
    // One rate period covers every day and the whole clock, with no free hours and no monthly
    // charge. Each call of 60 seconds is then exactly one unit and costs the rate: 3,000,000 calls
    // at 0.10 make 300000.00.
    period[RatePeriod::Field(0, RatePeriod::kWeekdays)] = "1";
    period[RatePeriod::Field(0, RatePeriod::kSaturday)] = "1";
    period[RatePeriod::Field(0, RatePeriod::kSunday)] = "1";
    period[RatePeriod::Field(0, RatePeriod::kFrom)] = "00:00:00";
    period[RatePeriod::Field(0, RatePeriod::kTo)] = "23:59:59";
    period[RatePeriod::Field(0, RatePeriod::kCostPerUnit)] = rate;
    period[RatePeriod::Field(0, RatePeriod::kSecondsPerUnit)] = "60";
    period[RatePeriod::Field(0, RatePeriod::kApplyFreeHours)] = "0";
    LinkToOnlyProvider({"ALPHANET"});

    ResetReportFormat();
    ReportFormatRecord& f = ReportFormat;
    f.logdescrip = "Long log";
    f.connectmsg = "CONNECT ";
    f.dconnectmsg = "HANGUP";
    // The service name stands between these two markers: "CONNECT ALPHANET|" gives ALPHANET. The
    // size is cut from "SIZE=...|" in the same way.
    f.servicecor1 = "CONNECT ";
    f.servicecorL = "|";
    f.downmsg = "RECEIVING";
    f.beginmsg = "XFER-START";
    f.endmsg = "XFER-DONE";
    f.sizecor1 = "SIZE=";
    f.sizecorL = "|";
    f.sizecorM = "SIZE=";
    ResetInterpreterForRead();

    const DateValue day = MakeDateValue(1996, 3, 4);
    // Built once outside the loop, which one test runs 3,000,000 times.
    const String connect("CONNECT ALPHANET|");
    const String hangup("HANGUP");
    for (int i = 0; i < calls; ++i) {
        InterpretLogLine(day, 3600, connect, 1);
        InterpretLogLine(day, 3660, hangup, 1);
    }
    // Without downloads no further call is opened, so the number of calls is exactly the one asked
    // for.
    if (downloads == 0) return;
    const String size("SIZE=" + GuiStr(transferBytes) + "|");
    InterpretLogLine(day, 7200, connect, 1);
    for (int i = 0; i < downloads; ++i) {
        // Downloads start 600 seconds apart and last 500, so they never overlap. Three of them
        // start at 7300, 7900 and 8500.
        const std::int32_t start = 7300 + i * 600;
        InterpretLogLine(day, start, String("RECEIVING"), 1);
        InterpretLogLine(day, start, String("XFER-START"), 1);
        InterpretLogLine(day, start, size, 1);
        InterpretLogLine(day, start + 500, String("XFER-DONE"), 1);
    }
    // The last download ends at 7200 + 600 * downloads, and the hang-up comes 600 seconds later.
    // With three downloads that is 9000 and 9600, so every transfer ends inside the call.
    InterpretLogLine(day, 7200 + 600 * (downloads + 1), hangup, 1);
}

// The last line gets a line feed too, so a search for a whole line with its end also finds the
// last one.
inline std::string Joined(const std::vector<String>& lines) {
    std::string text;
    for (const String& line : lines) text += line.Std() + "\n";
    return text;
}

// Compares with the golden file; QV_UPDATE_GOLDEN=1 writes it instead.
inline void ExpectGolden(const std::vector<String>& lines, const std::string& name) {
    const std::string path = kDataDir + name;
    const std::string text = Joined(lines);
    // Only the exact value "1" switches to writing. Nothing is compared then, so the test passes
    // whatever the report holds.
    if (const char* update = std::getenv("QV_UPDATE_GOLDEN"); update != nullptr && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT leaves this function only; the calling test goes on with its next statement.
    ASSERT_TRUE(in.good()) << "missing golden file " << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << "differs from " << path;
}

// ---- Minimal report pages with the ids the builders use ----

inline MRESULT TestPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // WinDefDlgProc answers WM_COMMAND by dismissing the dialog, so the message stops here and the
    // page stays loaded.
    if (message == WM_COMMAND) return 0;
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

inline constexpr unsigned long kVisible = WS_VISIBLE;
inline constexpr unsigned long kListStyle = LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL | WS_VISIBLE;
inline constexpr unsigned long kRadio = BS_AUTORADIOBUTTON | WS_VISIBLE;
// WS_GROUP opens a new group, and an automatic radio button clears only the others in its own
// group.
inline constexpr unsigned long kFirstRadio = BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE;

inline const ControlResource kSummaryControls[] = {
    {WC_LISTBOX, 3264, "", 0, 0, 354, 99, kListStyle, "8.System VIO"},
};
inline const ControlResource kDetailControls[] = {
    {WC_LISTBOX, 3264, "", 0, 0, 350, 99, kListStyle, "8.System VIO"},
};
// Buttons 3141 to 3144 form one choice and 3147 to 3149 another; the spin button between them
// starts a group of its own and so keeps them apart.
inline const ControlResource kChartControls[] = {
    {WC_BUTTON, 3141, "~Summary", 174, 85, 50, 10, kFirstRadio},
    {WC_BUTTON, 3142, "~Detail", 224, 85, 36, 10, kRadio},
    {WC_BUTTON, 3143, "~Costs", 174, 75, 36, 10, kRadio},
    {WC_BUTTON, 3144, "~Transfers", 209, 75, 50, 10, kRadio},
    {"GUISPINBUTTON", 3146, "", 179, 31, 32, 10, WS_GROUP | WS_VISIBLE, nullptr, -1, -1, "1 100"},
    {WC_BUTTON, 3147, "S~ecs.", 219, 30, 35, 10, kFirstRadio},
    {WC_BUTTON, 3148, "~Mins.", 219, 40, 35, 10, kRadio},
    {WC_BUTTON, 3149, "~Hrs.", 219, 50, 35, 10, kRadio},
    {"GUIGRAPH", 3151, "", 3, 12, 160, 95, 0},
    {WC_STATIC, 3152, "", 3, 2, 160, 8, SS_TEXT | DT_CENTER | DT_VCENTER | WS_VISIBLE, "8.Helv"},
};
// The ids must match those EnsurePages gives to the page objects, and a page added here also
// changes the count passed to GuiRegisterDialogs.
inline const DialogResource kPages[] = {
    {3263, "", 0, 0, 354, 99, 0, 0, "8.Helv", kSummaryControls, 1},
    {3265, "", 0, 0, 350, 99, 0, 0, "8.Helv", kDetailControls, 1},
    {3139, "", 0, 0, 270, 110, 0, 0, "8.Helv", kChartControls,
     static_cast<int>(sizeof(kChartControls) / sizeof(kChartControls[0]))},
};

// Loads the three pages once for the whole test program (GUI thread).
inline void EnsurePages() {
    // The static's initialiser runs on the first call only. Control classes are registered before
    // the pages load, since a control can be created only from a known class.
    static const bool loaded = [] {
        kit::test::EnsureGui();
        GuiRegisterButton(nullptr);
        GuiRegisterListbox(nullptr);
        GuiRegisterStatic(nullptr);
        GuiRegisterSpinButton(nullptr);
        WinRegisterClass(nullptr, WC_GRAPH_KIT, GuiGraphWndProc, CS_SYNCPAINT | CS_SIZEREDRAW, 24);
        GuiRegisterDialogs(kPages, 3);
        for (_WINDOW* page : {&SummaryPage, &DetailPage, &ChartPage}) {
            const int id = page == &SummaryPage ? 3263 : page == &DetailPage ? 3265 : 3139;
            page->Set(0, id, "Dialog", TestPageProc);
            // A failed load is reported in the first test that calls this; it is not tried again
            // later.
            EXPECT_NE(page->Load(GuiNullWindow()), 0) << "page " << id;
        }
        return true;
    }();
    (void)loaded;
}

inline std::vector<String> ListLines(const _WINDOW& list) {
    std::vector<String> lines;
    const long count = list.GetProperty(KIT_PROP_ITEM_COUNT);
    for (int i = 0; i < count; ++i) lines.push_back(list.GetItemText(i));
    return lines;
}

}  // namespace report_test

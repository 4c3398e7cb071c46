/*
 * Runs the six pages of the report notebook in the main window: loading and inserting them,
 * answering their controls, laying them out. One table ties each page to its dialog, procedure,
 * tab and the place that keeps its page id. Two pages edit ReportFormat: the Show functions fill
 * the controls from it when a page is set up, and button 1 stores the controls back before the log
 * reader is started. ShowCriteria must run before StoreCriteria, because both depend on the spin
 * order it records.
 */
#include "app/report_pages.h"

#include <array>
#include <vector>

#include "app/control_access.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/frame_pattern.h"
#include "app/notebook_pages.h"
#include "app/report_notebook.h"
#include "app/resource_ids.h"
#include "engine/charts.h"
#include "engine/display_texts.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/components.h"

ReportPageIdsRecord ReportPageIds;

namespace {

// The order in which ShowCriteria last arranged the first two date spins of
// each row; StoreCriteria reads them in the same order, so that the keys
// always get what the page shows even when DateFormat changed since.
bool criteriaDayFirst = false;

// Ties a check box to a key of ReportFormat through a member pointer, so showing and storing walk
// the same table and a new entry works both ways.
struct CheckKey {
    int id;
    std::int16_t ReportFormatRecord::*key;
};
// The ids leave out 3061 and 3064, so a key cannot be worked out from its id. The count must match
// the entries: a larger one would compile and leave null member pointers for the loops to use.
const std::array<CheckKey, 11> kDetailFormatChecks = {{
    {3058, &ReportFormatRecord::prefdetser},
    {3059, &ReportFormatRecord::prefdetupl},
    {3060, &ReportFormatRecord::prefdetdow},
    {3062, &ReportFormatRecord::prefdetbla},
    {3063, &ReportFormatRecord::prefdettot},
    {3065, &ReportFormatRecord::prefsubses},
    {3066, &ReportFormatRecord::prefsubday},
    {3067, &ReportFormatRecord::prefsubwee},
    {3068, &ReportFormatRecord::prefsubmon},
    {3069, &ReportFormatRecord::prefsubyea},
    {3070, &ReportFormatRecord::prefsubgra},
}};


// The range goes in before the value. The same spin may hold months up to 12 under one date order
// and days up to 31 under the other. Low is 0 because ResetCriteria sets days and months to 0.
void SetSpin(int id, long high, long value) {
    SetControlProperty(CriteriaPage, id, KIT_PROP_SPIN_LOW, 0);
    SetControlProperty(CriteriaPage, id, KIT_PROP_SPIN_HIGH, high);
    SetControlProperty(CriteriaPage, id, KIT_PROP_SPIN_VALUE, value);
}

long Number(const String& text) { return static_cast<long>(GuiVal(text)); }

// Day, month and year spins of one row from a dd/mm/yy key.
void ShowDateRow(int first, const String& key) {
    // The key is cut at fixed places: "05/11/97" gives day 5, month 11 and year 97. This works
    // only while both parts in front have two digits, which SpinPart sees to when a key is stored.
    const long day = Number(key.Mid(0, 2));
    const long month = Number(key.Mid(3, 2));
    const long year = Number(key.Right(2));
    if (criteriaDayFirst) {
        SetSpin(first, 31, day);
        SetSpin(first + 1, 12, month);
    } else {
        SetSpin(first, 12, month);
        SetSpin(first + 1, 31, day);
    }
    SetSpin(first + 2, 99, year);
}
// Takes the three spins to have consecutive ids from first on. "08:30:05" gives 8, 30 and 5.
void ShowTimeRow(int first, const String& key) {
    SetSpin(first, 23, Number(key.Mid(0, 2)));
    SetSpin(first + 1, 59, Number(key.Mid(3, 2)));
    SetSpin(first + 2, 59, Number(key.Right(2)));
}

// Pads to two digits, "5" to "05", to keep the fixed places at which ShowDateRow and ShowTimeRow
// cut the keys.
String SpinPart(int id) { return ZeroPad(ControlText(CriteriaPage, id), 2); }

// The reverse of ShowDateRow. The key is day first however the page shows it: with the month in
// front, spins 11, 5 and 97 give "05/11/97".
String StoredDate(int first) {
    const int dayId = criteriaDayFirst ? first : first + 1;
    const int monthId = criteriaDayFirst ? first + 1 : first;
    return SpinPart(dayId) + "/" + SpinPart(monthId) + "/" + SpinPart(first + 2);
}
String StoredTime(int first) {
    return SpinPart(first) + ":" + SpinPart(first + 1) + ":" + SpinPart(first + 2);
}

String TrimmedText(const String& text) { return GuiStrLTrim(GuiStrRTrim(text)); }

// Fillers for pages that have nothing to set up, no commands or no control notices. NoControl
// returns false, meaning that the notice was not handled.
void Nothing() {}
void NoCommand(int) {}
bool NoControl(int, int, MPARAM) { return false; }

}  // namespace

// Only the value 1 shows as checked. A key with some other value shows unchecked and becomes 0 at
// the next StoreDetailFormat.
void ShowDetailFormat() {
    for (const CheckKey& check : kDetailFormatChecks)
        SetControlProperty(DetailFormatPage, check.id, KIT_PROP_CHECKED, ReportFormat.*check.key == 1 ? 1 : 0);
}

void StoreDetailFormat() {
    for (const CheckKey& check : kDetailFormatChecks)
        ReportFormat.*check.key = ControlProperty(DetailFormatPage, check.id, KIT_PROP_CHECKED) != 0 ? 1 : 0;
}

void ShowCriteria() {
    SetControlText(CriteriaPage, ids::kServicesEntry, ReportFormat.filtserv);
    // Only the chosen button of the pair is set; its partner is not cleared here, so the two must
    // exclude each other as radio buttons do.
    SetControlProperty(CriteriaPage, ReportFormat.filtservinc != 0 ? ids::kServicesYes : ids::kServicesNo,
                       KIT_PROP_CHECKED, 1);
    SetControlText(CriteriaPage, ids::kFilesEntry, ReportFormat.filtfile);
    SetControlProperty(CriteriaPage, ReportFormat.filtfileinc != 0 ? ids::kFilesYes : ids::kFilesNo,
                       KIT_PROP_CHECKED, 1);
    // Must be settled before the two ShowDateRow calls, which place day and month by it.
    criteriaDayFirst = Preferences.DateFormat == 2 || Preferences.DateFormat == 3;
    ShowDateRow(ids::kFirstDateSpin1, ReportFormat.filtdatef);
    ShowDateRow(ids::kLastDateSpin1, ReportFormat.filtdatet);
    ShowTimeRow(ids::kFromHours, ReportFormat.filttimef);
    ShowTimeRow(ids::kToHours, ReportFormat.filttimet);
}

void StoreCriteria() {
    ReportFormat.filtserv = TrimmedText(ControlText(CriteriaPage, ids::kServicesEntry));
    // Reading the Yes button is enough: when it is off, the No button is taken to be on and the
    // key becomes 0.
    ReportFormat.filtservinc = ControlProperty(CriteriaPage, ids::kServicesYes, KIT_PROP_CHECKED) != 0 ? 1 : 0;
    ReportFormat.filtfile = TrimmedText(ControlText(CriteriaPage, ids::kFilesEntry));
    ReportFormat.filtfileinc = ControlProperty(CriteriaPage, ids::kFilesYes, KIT_PROP_CHECKED) != 0 ? 1 : 0;
    ReportFormat.filtdatef = StoredDate(ids::kFirstDateSpin1);
    ReportFormat.filtdatet = StoredDate(ids::kLastDateSpin1);
    ReportFormat.filttimef = StoredTime(ids::kFromHours);
    ReportFormat.filttimet = StoredTime(ids::kToHours);
}

// Changes the controls only; ReportFormat keeps its old criteria until button 1 stores the page.
// The times then span the whole day, 00:00:00 to 23:59:59, and both dates would be stored as
// "00/00/00". As day and month are both 0, their order does not matter here.
void ResetCriteria() {
    SetControlText(CriteriaPage, ids::kServicesEntry, "");
    SetControlText(CriteriaPage, ids::kFilesEntry, "");
    SetControlProperty(CriteriaPage, ids::kServicesYes, KIT_PROP_CHECKED, 1);
    SetControlProperty(CriteriaPage, ids::kFilesYes, KIT_PROP_CHECKED, 1);
    for (int id : {ids::kFirstDateSpin1, ids::kFirstDateSpin2, ids::kFirstDateSpin3, ids::kLastDateSpin1,
                   ids::kLastDateSpin2, ids::kLastDateSpin3, ids::kFromHours, ids::kFromMinutes, ids::kFromSeconds})
        SetControlProperty(CriteriaPage, id, KIT_PROP_SPIN_VALUE, 0);
    SetControlProperty(CriteriaPage, ids::kToHours, KIT_PROP_SPIN_VALUE, 23);
    SetControlProperty(CriteriaPage, ids::kToMinutes, KIT_PROP_SPIN_VALUE, 59);
    SetControlProperty(CriteriaPage, ids::kToSeconds, KIT_PROP_SPIN_VALUE, 59);
}

// Makes the selected summary lines the services filter and reads the log again. Lines "AB " and "
// CD" are trimmed and joined to "AB,CD,", and the last comma is then cut off.
void DrillDownSummarySelection() {
    _WINDOW list;
    list.Set(SummaryPage, ids::kReportList);
    int line = static_cast<int>(list.GetProperty(KIT_PROP_SELECTED));
    // Leaves the criteria alone when nothing is selected. It also ensures that the filter has a
    // last comma to cut.
    if (line == -1) return;
    const int count = static_cast<int>(list.GetProperty(KIT_PROP_ITEM_COUNT));
    String filter = "";
    // Either -1 or the item count is taken as the end of the selection.
    while (line != -1 && line != count) {
        filter += TrimmedText(list.GetItemText(line)) + ",";
        line = list.NextSelection(line);
    }
    ReportFormat.filtserv = GuiStrLeft(filter, filter.Length() - 1);
    // Brings the criteria page in line with the new filter. Without it a later StoreCriteria would
    // write the old entry text back over the filter.
    ShowCriteria();
    StartLogReader(1, 1, 1);
}

MRESULT FormatFilesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // An in-place edit that outgrows its text: the kit's standard answer.
    if (message == WM_CONTROL && FormatFilesPage.Handle() != 0 && SHORT1FROMMP(mp1) == ids::kFormatFileList &&
        SHORT2FROMMP(mp1) == CN_REALLOCPSZ)
        return CnrDefaultReallocPsz(mp2);
    return PageProcedure(
        FormatFilesPage, window, message, mp1, mp2, [] { SetupFormatFileColumns(); },
        [](int id) {
            // Merely raises the flag; nothing is stopped at this point.
            if (id == 2) StopFlag = 1;
        },
        [](int id, int code, MPARAM data) {
            if (id != ids::kFormatFileList) return false;
            if (code == CN_ENTER) {
                OpenFormatRecord(EnteredFormatFileRecord(data));
                return true;
            }
            return false;
        });
}

MRESULT SummaryPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(SummaryPage, window, message, mp1, mp2, Nothing, NoCommand,
                         [](int id, int code, MPARAM) {
                             // Other notices of the list return false as not handled; only Enter
                             // on a line drills down.
                             if (id != ids::kReportList || code != LN_ENTER) return false;
                             DrillDownSummarySelection();
                             return true;
                         });
}

MRESULT DetailPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(DetailPage, window, message, mp1, mp2, Nothing, NoCommand, NoControl);
}

MRESULT ChartPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(
        ChartPage, window, message, mp1, mp2,
        [] {
            SetControlProperty(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_LOW, 1);
            SetControlProperty(ChartPage, ids::kPointsSpin, KIT_PROP_SPIN_HIGH, 100);
        },
        [](int id) {
            if (id == 1) DrawChart();
        },
        [](int id, int code, MPARAM) {
            // The range tests rely on the option ids being numbered without foreign ids in
            // between. An option placed outside these ranges would not redraw the chart.
            const bool option = (id >= ids::kChartSummary && id <= ids::kChartTransfers) ||
                                (id >= ids::kUnitSecs && id <= ids::kUnitHrs);
            if (!option || code != BN_CLICKED) return false;
            DrawChart();
            return true;
        });
}

MRESULT CriteriaPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(CriteriaPage, window, message, mp1, mp2, [] { ShowCriteria(); },
                         [](int id) {
                             if (id == ids::kResetButton) {
                                 ResetCriteria();
                             } else if (id == 1) {
                                 // Stored before the reader starts, so that the new run finds the
                                 // criteria shown on the page. Reset, by contrast, starts no run.
                                 StoreCriteria();
                                 StartLogReader(1, 1, 1);
                             }
                         },
                         NoControl);
}

MRESULT DetailFormatPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PageProcedure(DetailFormatPage, window, message, mp1, mp2, [] { ShowDetailFormat(); },
                         [](int id) {
                             if (id == 1) {
                                 StoreDetailFormat();
                                 StartLogReader(1, 0, 1);
                             }
                         },
                         NoControl);
}

namespace {

struct PageEntry {
    _WINDOW* page;
    int dialog;
    FrameProc procedure;
    const char* tab;
    const char* status;  // nullptr: none
    std::uint32_t* id;   // where the page id is kept; nullptr: not kept
};

// The order here is the order in which the pages are handed to the notebook. The tilde marks the
// letter that selects a tab, and the six letters differ, so a new tab needs one that is still
// free. The id of the file page is not kept.
std::array<PageEntry, 6> Pages() {
    return {{
        {&FormatFilesPage, ids::kFormatFilesPage, FormatFilesPageProc, "~File", nullptr, nullptr},
        {&SummaryPage, ids::kSummaryPage, SummaryPageProc, "~Summary", nullptr, &ReportPageIds.summary},
        {&DetailPage, ids::kDetailPage, DetailPageProc, "~Detail", nullptr, &ReportPageIds.detail},
        {&ChartPage, ids::kChartPage, ChartPageProc, "~Chart", nullptr, &ReportPageIds.chart},
        {&CriteriaPage, ids::kCriteriaPage, CriteriaPageProc, "~Report", "Report Criteria ", &ReportPageIds.criteria},
        {&DetailFormatPage, ids::kDetailFormatPage, DetailFormatPageProc, "Forma~t", "Detail Report Format ",
         &ReportPageIds.detailFormat},
    }};
}

MRESULT NotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2) {
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    return notebook.SendMsg(message, mp1, mp2);
}

// Moves a control of a page to x; the other values stay.
long Prop(const _WINDOW& page, int id, int property) { return ControlProperty(page, id, property); }
void MoveX(const _WINDOW& page, int id, long x) { SetControlProperty(page, id, KIT_PROP_X, x); }

}  // namespace

// Every page is loaded before the first is inserted, so the notebook gets windows that exist. The
// entries carry pointers to the fields of ReportPageIds, which live on after the local tables are
// gone.
void InsertReportPages() {
    const auto pages = Pages();
    for (const PageEntry& entry : pages) {
        entry.page->Set(0, entry.dialog, "Dialog", entry.procedure);
        entry.page->Load(GuiNullWindow());
    }
    std::vector<NotebookPage> entries;
    for (const PageEntry& entry : pages)
        entries.push_back(
            {entry.page, BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, entry.tab, entry.status, entry.id});
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    InsertNotebookPages(notebook, entries);
}

void RemoveReportPages() {
    for (_WINDOW* page : {&FormatFilesPage, &DetailFormatPage, &CriteriaPage, &SummaryPage, &DetailPage, &ChartPage})
        page->Unload();
}

_WINDOW* ReportPageWindow(std::uint32_t pageId) {
    if (pageId == 0) return nullptr;
    // The cast holds only as long as the data stored with each page is the pointer to its _WINDOW,
    // so whatever inserts pages has to keep to that.
    return reinterpret_cast<_WINDOW*>(NotebookMsg(BKM_QUERYPAGEDATA, static_cast<MPARAM>(pageId), 0));
}

PageSelection PageSelectionOf(MPARAM mp2) {
    const auto* notice = reinterpret_cast<const PAGESELECTNOTIFY*>(mp2);
    if (notice == nullptr) return {};
    return {static_cast<std::uint32_t>(notice->ulPageIdCur), static_cast<std::uint32_t>(notice->ulPageIdNew)};
}

// Fits the pages to the notebook's present page size. The three list pages are filled by their
// lists; on the chart page the controls keep to the right edge and the graph takes what is left.
// The two pages for criteria and detail format are not changed.
void LayoutReportNotebookPages() {
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    const auto [w, h] = NotebookPageSize(notebook);

    for (auto [page, control] : {std::pair{&FormatFilesPage, ids::kFormatFileList}, std::pair{&SummaryPage, ids::kReportList},
                                 std::pair{&DetailPage, ids::kReportList}}) {
        page->SetProperty(KIT_PROP_WIDTH, w);
        page->SetProperty(KIT_PROP_HEIGHT, h);
        SetControlProperty(*page, control, KIT_PROP_WIDTH, w);
        SetControlProperty(*page, control, KIT_PROP_HEIGHT, h);
    }

    const _WINDOW& chart = ChartPage;
    const long right = w - 10;
    MoveX(chart, ids::kChartDetail, right - Prop(chart, ids::kChartDetail, KIT_PROP_WIDTH));
    // Reads the x that the line above has just set, so the order counts. With a page 600 wide,
    // right is 590; a Detail button 80 wide goes to 510 and a Summary button 90 wide to 420.
    MoveX(chart, ids::kChartSummary, Prop(chart, ids::kChartDetail, KIT_PROP_X) - Prop(chart, ids::kChartSummary, KIT_PROP_WIDTH));
    MoveX(chart, ids::kChartTransfers, right - Prop(chart, ids::kChartTransfers, KIT_PROP_WIDTH));
    MoveX(chart, ids::kChartCosts, Prop(chart, ids::kChartTransfers, KIT_PROP_X) - Prop(chart, ids::kChartCosts, KIT_PROP_WIDTH));
    MoveX(chart, ids::kChartOptions, right - Prop(chart, ids::kChartOptions, KIT_PROP_WIDTH));
    // Has to be read after the group box has moved, since the label, the spin, button 1 and the
    // graph are all placed by it.
    const long groupX = Prop(chart, ids::kChartOptions, KIT_PROP_X);
    const long groupWidth = Prop(chart, ids::kChartOptions, KIT_PROP_WIDTH);
    MoveX(chart, ids::kPointsLabel, groupX + 10);
    MoveX(chart, ids::kPointsSpin, groupX + 10);
    for (int unit : {ids::kUnitSecs, ids::kUnitMins, ids::kUnitHrs})
        MoveX(chart, unit, right - Prop(chart, unit, KIT_PROP_WIDTH) - 10);
    // Centres the button in the group: a group at 450 and 140 wide with a button 60 wide gives 450
    // + 70 - 30 = 490.
    MoveX(chart, 1, groupX + groupWidth / 2 - Prop(chart, 1, KIT_PROP_WIDTH) / 2);
    const long graphX = Prop(chart, ids::kGraph, KIT_PROP_X);
    // The graph keeps its own x and ends 10 before the group: from 10 to a group at 450 it gets
    // 430. The caption below copies this width, so it must come after.
    SetControlProperty(chart, ids::kGraph, KIT_PROP_WIDTH, groupX - graphX - 10);
    SetControlProperty(chart, ids::kGraph, KIT_PROP_HEIGHT, h - Prop(chart, ids::kGraph, KIT_PROP_Y) - 10);
    SetControlProperty(chart, ids::kGraphCaption, KIT_PROP_WIDTH, Prop(chart, ids::kGraph, KIT_PROP_WIDTH));
}

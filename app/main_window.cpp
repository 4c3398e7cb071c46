/*
 * Turns the main window's messages into work: MainWindowProc sends commands, button clicks,
 * control notifications, size changes and thread ends to the functions in front of it. Starting
 * takes two steps, InitMainWindow for defaults, pages and stored preferences, then
 * OnMainWindowFirstShow for costs, the command line and the thread that fills the format-file
 * list. When the newest notifying log reader ends, OnLogReaderEnded queues a report worker behind
 * the previous one and turns to the preferred page. The steps share the global windows,
 * Preferences, ReportFormat and StopFlag, through which running workers are asked to stop. Closing
 * goes through QueryExit, which takes nothing down until the question about unsaved changes is
 * settled.
 */
#include "app/main_window.h"

#include <iterator>

#include "app/app_module.h"
#include "app/control_access.h"
#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/frame_pattern.h"
#include "app/preferences_file.h"
#include "app/report_notebook.h"
#include "app/report_output.h"
#include "app/report_pages.h"
#include "app/report_selection.h"
#include "app/resource_ids.h"
#include "app/settings_notebook.h"
#include "engine/cost_tables.h"
#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/status_text.h"
#include "engine/summary_report.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/date.h"
#include "kit/messages.h"
#include "kit/profile.h"

// Starts at 0, so a WM_SHOW that comes before InitMainWindow has run starts no first-display work.
std::int16_t FirstShowFlag = 0;

namespace {

// The first-display work runs once per main window, also when the window is
// shown again before the format-file list has cleared FirstShowFlag.
bool firstShowDone = false;

// The report worker started last. The next one waits for it: the summary
// builder and the chart do not stop, and a detail build that starts after
// StopFlag was set clears it, so two workers would fill the same lists at
// once.
Thread lastReportWorker;

// Several ids may share one text, as Save and Save As do with 1013.
struct Hint {
    int id;        // menu item or tool bar button
    int stringId;  // its hint text
};
// A tool bar button repeats the string number of its menu item (kOpenButton and kMenuOpen both
// have 1011), so a changed hint has to be changed in both entries. The order is free because
// OnCommandHint searches from the front.
const Hint kHints[] = {
    {ids::kMenuNew, 1012},          {ids::kMenuOpen, 1011},         {ids::kMenuSave, 1013},
    {ids::kMenuSaveAs, 1013},       {ids::kMenuDelete, 1040},       {ids::kMenuProperties, 1033},
    {ids::kMenuCopy, 1039},         {ids::kMenuSelectAll, 1029},    {ids::kMenuDeselectAll, 1030},
    {ids::kMenuFind, 1025},         {ids::kMenuFindNext, 1026},     {ids::kMenuSummary, 1019},
    {ids::kMenuDetail, 1020},       {ids::kMenuChart, 1037},        {ids::kMenuCriteria, 1017},
    {ids::kMenuDetailFormat, 1018}, {ids::kMenuPrint, 1014},        {ids::kMenuReportSaveAs, 1038},
    {ids::kMenuCosts, 1016},        {ids::kMenuPreferences, 1027},  {ids::kMenuHelpIndex, 1028},
    {ids::kMenuGeneralHelp, 1021},  {ids::kMenuUsingHelp, 1034},    {ids::kMenuProductInfo, 1022},
    {ids::kOpenButton, 1011},       {ids::kSaveFormatButton, 1013}, {ids::kDeleteButton, 1040},
    {ids::kNewButton, 1012},        {ids::kPrintButton, 1014},      {ids::kSaveReportButton, 1038},
    {ids::kCopyButton, 1039},       {ids::kFindButton, 1025},
};

// One hint handler per menu item and tool bar button; 0 when the id has none.
int OnCommandHint(int id) {
    for (const Hint& hint : kHints) {
        if (hint.id != id) continue;
        ShowStatusHint(GuiStrTable(hint.stringId, 0));
        return 1;
    }
    // With 0 the WM_MENUSELECT case goes on to the default frame procedure; with 1 it ends there.
    return 0;
}

void SetMainControl(int id, int property, long value) { SetControlProperty(MainWindow, id, property, value); }
long GetMainControl(int id, int property) { return ControlProperty(MainWindow, id, property); }

// The notebook reports the turned page as BKN_PAGESELECTED, which comes back through OnMainControl
// to OnReportPageSelected. The report menu items are switched there, so callers need not do it.
void TurnToReportPage(std::uint32_t pageId) { SetMainControl(ids::kReportNotebook, KIT_PROP_PAGE, static_cast<long>(pageId)); }

// Lets the tool bar follow the state that EnableFormatMenuItems gives the menu.
bool MenuItemEnabled(int id) { return GetMainControl(id, KIT_PROP_ENABLED) != 0; }

// These three commands open the same notebook and differ only in the number they pass.
void OpenFormatProperties() { RunSettingsNotebook(1); }
void OpenCostSetup() { RunSettingsNotebook(2); }
void OpenPreferences() { RunSettingsNotebook(3); }

// The five report commands only turn the notebook; they build nothing. An id without a case is
// dropped, as MainWindowProc answers WM_COMMAND with 0 in any event.
void OnMainCommand(int id) {
    switch (id) {
        case ids::kMenuNew: NewFormatFile(); break;
        case ids::kMenuOpen: OpenCurrentFormat(); break;
        case ids::kMenuSave: SaveFormatFile(); break;
        case ids::kMenuSaveAs: SaveFormatFileAs(); break;
        case ids::kMenuDelete: DeleteFormatFile(); break;
        case ids::kMenuProperties: OpenFormatProperties(); break;
        case ids::kMenuCopy: CopyReportSelection(); break;
        case ids::kMenuSelectAll: SelectAllLines(); break;
        case ids::kMenuDeselectAll: DeselectAllLines(); break;
        case ids::kMenuFind: OpenFindDialog(); break;
        case ids::kMenuFindNext: FindNextInReport(); break;
        case ids::kMenuSummary: TurnToReportPage(ReportPageIds.summary); break;
        case ids::kMenuDetail: TurnToReportPage(ReportPageIds.detail); break;
        case ids::kMenuChart: TurnToReportPage(ReportPageIds.chart); break;
        case ids::kMenuCriteria: TurnToReportPage(ReportPageIds.criteria); break;
        case ids::kMenuDetailFormat: TurnToReportPage(ReportPageIds.detailFormat); break;
        case ids::kMenuPrint: OpenPrintDialog(); break;
        case ids::kMenuReportSaveAs: SaveReportText(); break;
        case ids::kMenuCosts: OpenCostSetup(); break;
        case ids::kMenuPreferences: OpenPreferences(); break;
        case ids::kMenuHelpIndex:
            GuiSetHlpFile(0, nullptr);
            GuiShowHelpIndex();
            break;
        case ids::kMenuGeneralHelp:
            GuiSetHlpFile(0, nullptr);
            GuiShowHelpContents();
            break;
        case ids::kMenuUsingHelp:
            GuiSetHlpFile(0, nullptr);
            GuiShowHelpForHelp();
            break;
        case ids::kMenuProductInfo: ShowProductInfo(); break;
        default: break;
    }
}

// The Save and Delete buttons can be clicked while their menu items are disabled, so these two ask
// the menu first and beep if the command is off. The others run their command directly.
void OnToolBarClick(int id) {
    switch (id) {
        case ids::kOpenButton: OpenCurrentFormat(); break;
        case ids::kSaveFormatButton:
            if (MenuItemEnabled(ids::kMenuSave)) SaveFormatFile(); else GuiBeep(2);
            break;
        case ids::kDeleteButton:
            if (MenuItemEnabled(ids::kMenuDelete)) DeleteFormatFile(); else GuiBeep(2);
            break;
        case ids::kNewButton: NewFormatFile(); break;
        case ids::kPrintButton: OpenPrintDialog(); break;
        case ids::kSaveReportButton: SaveReportText(); break;
        case ids::kCopyButton: CopyReportSelection(); break;
        case ids::kFindButton: OpenFindDialog(); break;
        default: break;
    }
}

void OnMainControl(int id, int code, MPARAM data) {
    // The buttons are recognised as one id range. A new button must get an id between kPrintButton
    // and kDeleteButton, or neither its clicks nor its hints arrive.
    if (id >= ids::kPrintButton && id <= ids::kDeleteButton) {
        if (code == PICBUTTON_CLICKED) OnToolBarClick(id);
        else if (code == PICBUTTON_POINTER_OVER) OnCommandHint(id);
    } else if (id == ids::kReportNotebook) {
        if (code == BKN_NEWPAGESIZE) {
            LayoutReportNotebookPages();
        } else if (code == BKN_PAGESELECTED) {
            const PageSelection selection = PageSelectionOf(data);
            OnReportPageSelected(selection.previousPage, selection.newPage);
        }
    } else if (id == ids::kHintTimer && code == KIT_NOTIFY_TIMER_TICK) {
        OnStatusTimer();
    }
}

// An end still queued from a reader that a newer notifying read has
// replaced must neither stop the new read nor build reports from a stopped
// one. The record's address alone could be a freed one reused, so the newest
// must also have ended.
bool IsNewestLogReaderEnd(MPARAM record) {
    // Empty after a read that does not notify, such as one for the list's statistics. Ends still
    // queued from earlier readers then match nothing and are ignored.
    const Thread newest = NewestNotifyingReader();
    return !newest.IsEmpty() && reinterpret_cast<MPARAM>(newest.Record()) == record && newest.HasEnded();
}

void FillFormatFileListThread() { FillFormatFileList(); }

// The builders leave the lists alone when the tables are empty; the reports
// of an earlier read must not stay on view as if they were this one's.
void ShowNothingToReport() {
    // Only these two pages hold a kReportList; the chart page is left as it is.
    for (_WINDOW* page : {&SummaryPage, &DetailPage}) {
        _WINDOW list;
        list.Set(*page, ids::kReportList);
        list.ClearItems();
    }
    SetStatusField(STATUS_FIELD_TEXT, kNothingToReportText);
}

}  // namespace

// The order matters. LoadPreferences comes after SetDefaultPreferences, so stored values replace
// defaults, and after InsertReportPages, because it also sets fonts, colours and chart options in
// the pages' controls. RefreshMainWindow comes last, as it reads the loaded DisableButtonBar.
void InitMainWindow() {
    FirstShowFlag = 1;
    firstShowDone = false;
    // The untitled name stands until LoadPreferences or ReadCommandLine puts another in its place.
    CurrentFormatFile = GuiStrTable(1007);
    EmptyAnalysisTables();
    ResetReportFormat();
    SetDefaultPreferences();
    ClearCostTables();
    InsertReportPages();
    LoadPreferences();
    RefreshMainWindow();
}

void OnMainWindowFirstShow() {
    if (FirstShowFlag == 0 || firstShowDone) return;
    // Set before the work instead of after it: a message box below lets messages through, and a
    // second WM_SHOW arriving then must find the work taken.
    firstShowDone = true;
    LoadCostFile();
    // Follows LoadCostFile so that a damaged COST.INI is told of in the same start as a damaged
    // QUORVANT.INI.
    TellProfilesSetAside(&MainWindow);
    SetupDefaultCosts();
    // Runs after the preferences are loaded, so a file named on the command line wins over the
    // remembered one, and before the list thread, whose first run may open the current file.
    ReadCommandLine();
    // With the null window as owner, the end of this thread does not reach MainWindowProc as if a
    // log reader had ended.
    Thread filler = GuiCreateThread(FillFormatFileListThread, 0, GuiNullWindow());
    filler.Release();
}

void OnLogReaderEnded() {
    StopFlag = 1;
    // Captured by value, since lastReportWorker is replaced in the next statement. Workers thus
    // form a chain: a third waits for the second, which waits for the first.
    const Thread previous = lastReportWorker;
    lastReportWorker = GuiCreateThread(
        [previous] {
            previous.Wait();
            // An index of -1 means an empty table. The check sits after the wait, because an
            // earlier worker could otherwise fill the lists again once they were cleared.
            if (ServiceTotals.currentIndex == -1 && EventTable.lastIndex == -1) ShowNothingToReport();
            ReportWorker();
        },
        0, nullptr);  // the null window: no end message
    // The page turns at once, while the worker may still be building. A DefaultReport outside 1 to
    // 3, such as 0, leaves the page on top.
    switch (Preferences.DefaultReport) {
        case 1: TurnToReportPage(ReportPageIds.summary); break;
        case 2: TurnToReportPage(ReportPageIds.detail); break;
        case 3: TurnToReportPage(ReportPageIds.chart); break;
        default: break;
    }
}

void OnReportPageSelected(std::uint32_t, std::uint32_t newPage) {
    _WINDOW* page = ReportPageWindow(newPage);
    // An id without a loaded window activates nothing, but the menu items below are still set for
    // it.
    if (page != nullptr && !page->IsNull()) page->Activate();
    EnableReportMenuItems(newPage == ReportPageIds.summary || newPage == ReportPageIds.detail ? 1 : 0);
}

// Returns 0 to keep the window open and 1 when it may go. A cancelled question leaves before
// StopFlag, the preferences or the pages are touched.
int QueryExit() {
    if (ConfirmSaveChanges(GuiNullWindow()) == MBID_CANCEL) return 0;
    StopFlag = 1;
    if (FindDialogOpen) FindTextDialog.Dismiss(1);
    // Saved while the pages still exist, because fonts, colours and chart options are read from
    // their controls.
    SavePreferences();
    // Records go before the columns their fields belong to, and the pages go last because the list
    // sits on one of them.
    ClearFormatFileList();
    FreeFormatFileColumns();
    RemoveReportPages();
    return 1;
}

void LayoutMainWindow() {
    const _WINDOW::Rect client = MainWindow.GetClientRect();
    const long statusHeight = GetMainControl(ids::kStatusBar, KIT_PROP_HEIGHT);
    long height = client.height - statusHeight;
    // The notebook gets what the status bar and tool bar leave, less one unit between. With a
    // client height of 480, a status bar of 20 and a tool bar of 30 it is 480 - 20 - 31 = 429, or
    // 460 when the tool bar is hidden.
    if (Preferences.DisableButtonBar == 0) height -= GetMainControl(ids::kToolBar, KIT_PROP_HEIGHT) + 1;
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    notebook.SetProperty(KIT_PROP_X, 0);
    notebook.SetProperty(KIT_PROP_Y, statusHeight);
    notebook.SetProperty(KIT_PROP_WIDTH, client.width);
    notebook.SetProperty(KIT_PROP_HEIGHT, height);
}

// Has to be called again after DisableButtonBar changes, as both the bar's visibility and the
// notebook's height come from it.
void RefreshMainWindow() {
    MainWindow.SetProperty(KIT_PROP_TEXT, GuiStrTable(1004));
    SetMainControl(ids::kToolBar, KIT_PROP_VISIBLE, Preferences.DisableButtonBar != 0 ? 0 : 1);
    SetStatusField(STATUS_FIELD_DATE, FormatDisplayDate(CurrentDateValue()));
    LayoutMainWindow();
}

void ShowMainWindowHint(const String& text) {
    if (Preferences.DisableHelpMessages != 0) return;
    // Switching the timer off and on starts its interval afresh. A hint at 0 seconds followed by
    // one at 3 stays until 7, not 4.
    SetMainControl(ids::kHintTimer, KIT_PROP_ENABLED, 0);
    SetStatusField(STATUS_FIELD_TEXT, text);
    SetMainControl(ids::kHintTimer, KIT_PROP_ENABLED, 1);
}

void OnStatusTimer() {
    // Switched off at the first tick, so each hint is followed by one return to the log's
    // description.
    SetMainControl(ids::kHintTimer, KIT_PROP_ENABLED, 0);
    SetStatusField(STATUS_FIELD_TEXT, ReportFormat.logdescrip);
}

// New and Open are left out, as they need no open format.
void EnableFormatMenuItems(int flag) {
    for (int id : {ids::kMenuSave, ids::kMenuSaveAs, ids::kMenuDelete, ids::kMenuProperties})
        SetMainControl(id, KIT_PROP_ENABLED, flag != 0 ? 1 : 0);
}

void EnableReportMenuItems(int flag) {
    for (int id : {ids::kMenuCopy, ids::kMenuSelectAll, ids::kMenuDeselectAll, ids::kMenuFind, ids::kMenuFindNext,
                   ids::kMenuPrint, ids::kMenuReportSaveAs})
        SetMainControl(id, KIT_PROP_ENABLED, flag != 0 ? 1 : 0);
}

// The current file is opened through its record in the format-file list, not by its path.
void OpenCurrentFormat() { OpenFormatRecord(FindFormatFileRecord(CurrentFormatFile)); }

void SelectAllLines() {
    if (!SelectCurrentReportList()) return;
    const int count = static_cast<int>(CurrentReportList.GetProperty(KIT_PROP_ITEM_COUNT));
    for (int line = 0; line < count; ++line) CurrentReportList.SelectItem(line);
}

void DeselectAllLines() {
    if (!SelectCurrentReportList()) return;
    int line = static_cast<int>(CurrentReportList.GetProperty(KIT_PROP_SELECTED));
    while (line != -1) {
        CurrentReportList.SelectItem(line, 0);
        line = CurrentReportList.NextSelection(line);
    }
}

void OpenPrintDialog() {
    if (!SelectCurrentReportList()) return;
    if (CurrentReportList.GetProperty(KIT_PROP_ITEM_COUNT) < 1) {
        GuiBeep(2);
        return;
    }
    RunPrintReportDialog();
}

void OpenFindDialog() {
    if (!SelectCurrentReportList()) return;
    // At most one Find dialog is open; asking again brings the open one forward.
    if (FindDialogOpen) {
        FindTextDialog.Activate();
        return;
    }
    RunFindTextDialog();
}

void ShowProductInfo() {
    ProductInfoDialog.Set(0, ids::kProductInfo, "Dialog", ProductInfoDialogProc);
    // Returns only when the dialog has been dismissed.
    ProductInfoDialog.Invoke(MainWindow);
}

MRESULT MainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // These messages are answered even while MainWindow has no handle yet; the handlers in the
    // second switch need one.
    switch (message) {
        case WM_APPTERMINATENOTIFY: return 0;
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&MainWindow);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(MainWindow.Module());
        default: break;
    }
    if (MainWindow.Handle() == 0) return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
    switch (message) {
        case WM_SHOW:
            if (mp1 == 1) OnMainWindowFirstShow();
            break;
        case WM_COMMAND:
            OnMainCommand(SHORT1FROMMP(mp1));
            return 0;
        case WM_PAINT:
            return GuiPaintBackground(window);
        case WM_CLOSE:
            // Returning 0 without the default procedure leaves closing to Dismiss, so a refusal
            // from QueryExit keeps the window.
            if (QueryExit() != 0) MainWindow.Dismiss(0);
            return 0;
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(window, true);
            return 0;
        case WM_CONTROL:
            OnMainControl(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), mp2);
            return 0;
        case WM_MENUSELECT:
            if (OnCommandHint(SHORT1FROMMP(mp1)) != 0) return 1;
            break;
        case WM_WINDOWPOSCHANGED:
            if (WindowSizeChanged(mp1, mp2)) {
                GuiBroadcastMsg(MainWindow, KIT_MSG_RELAYOUT, 0, 0);
                LayoutMainWindow();
            }
            break;
        case WM_CHAR:
            if (GuiTabbing(window, mp1, mp2)) return 1;
            break;
        case KIT_MSG_GET_PROPERTY:
        case KIT_MSG_SET_PROPERTY:
            return GuiDefFrameProc(MainWindow.Handle(), message, mp1, mp2, WinDefWindowProc);
        case KIT_MSG_INIT_WINDOW:
            InitMainWindow();
            LayoutMainWindow();
            return 0;
        case KIT_MSG_THREAD_ENDED:
            // The only threads the main window owns are notifying log readers.
            if (IsNewestLogReaderEnd(mp1)) OnLogReaderEnded();
            break;
        case KIT_MSG_SELECT_HELP:
            GuiSetHlpFile(0, nullptr);
            return 1;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

MRESULT ProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    const auto init = [] {
        const long width = ProductInfoDialog.GetProperty(KIT_PROP_WIDTH);
        const long height = ProductInfoDialog.GetProperty(KIT_PROP_HEIGHT);
        // Both halves are whole-number divisions: a dialog 301 wide on a desktop 1024 wide gets x
        // = 512 - 150 = 362.
        ProductInfoDialog.SetProperty(KIT_PROP_X, GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH) / 2 - width / 2);
        ProductInfoDialog.SetProperty(KIT_PROP_Y, GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT) / 2 - height / 2);
    };
    return FrameProcedure(ProductInfoDialog, window, message, mp1, mp2, init,
                          [](ULONG kind, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                              // An empty result means the message was not handled here. Commands
                              // other than button 1 are answered with 0 and leave the dialog open.
                              if (kind != WM_COMMAND) return std::nullopt;
                              if (SHORT1FROMMP(first) == 1) ProductInfoDialog.Dismiss(1);
                              return 0;
                          });
}

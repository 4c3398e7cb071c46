/*
 * Runs the one dialog that serves as the Properties, Costs and Preferences notebook.
 * RunSettingsNotebook stores a mode and opens the dialog, InitSettingsNotebook picks the title and
 * pages by that mode, and closing the window makes ApplySettingsNotebook store the values, remove
 * the pages and start the log reader. The mode is shared state between these steps, so their order
 * matters.
 */
#include "app/settings_notebook.h"

#include <iterator>
#include <vector>

#include "app/cost_setup_pages.h"
#include "app/dialog_placement.h"
#include "app/format_properties_pages.h"
#include "app/frame_pattern.h"
#include "app/main_window.h"
#include "app/notebook_pages.h"
#include "app/preferences_file.h"
#include "app/preferences_pages.h"
#include "app/report_notebook.h"
#include "app/report_pages.h"
#include "engine/cost_tables.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/messages.h"
#include "kit/resources.h"

// 1 is Properties, 2 Costs, 3 Preferences; 0 selects none of them, and the switches then do
// nothing.
std::int16_t SettingsNotebookMode = 0;

namespace {

constexpr unsigned long V = WS_VISIBLE;

// The notebook is the only control, so the dialog is left through its frame.
const ControlResource kSettingsNotebookControls[] = {
    {"GUINOTEBOOK", kSettingsNotebookControl, "", 10, 6, 295, 178,
     0UL | BKS_MAJORTABTOP | BKS_TABTEXTCENTER | BKS_STATUSTEXTRIGHT | WS_TABSTOP | V},
};

// The title is set when the dialog is initialised.
const DialogResource kSettingsNotebookDialogs[] = {
    {kSettingsNotebookDialog, "", 8, 36, 313, 190, V, 0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, "8.Helv",
     kSettingsNotebookControls, static_cast<int>(std::size(kSettingsNotebookControls))},
};

}  // namespace

// RunSettingsNotebook names this dialog by id alone, so this must have run before it.
void RegisterSettingsNotebookResources() {
    GuiRegisterDialogs(kSettingsNotebookDialogs, static_cast<int>(std::size(kSettingsNotebookDialogs)));
}

// The mode is set before Invoke because InitSettingsNotebook takes no argument and reads it from
// the global.
void RunSettingsNotebook(int mode) {
    SettingsNotebookMode = static_cast<std::int16_t>(mode);
    SettingsNotebook.Set(0, kSettingsNotebookDialog, "Dialog", SettingsNotebookProc);
    SettingsNotebook.Invoke(MainWindow);
}

// Binds the control afresh on each call, so no handle is kept from one opening of the dialog to
// the next.
MRESULT SettingsNotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2) {
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    return notebook.SendMsg(message, mp1, mp2);
}

// Each page becomes a major page with its own tab and status text, sized with the notebook. The
// order of the array is the order handed on, and a count of 0 gives an empty list.
void InsertSettingsPages(const SettingsPage* pages, int count) {
    std::vector<NotebookPage> entries;
    for (int index = 0; index < count; ++index)
        entries.push_back({pages[index].page, BKA_MAJOR | BKA_AUTOPAGESIZE | BKA_STATUSTEXTON, pages[index].tab,
                           pages[index].status});
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    InsertNotebookPages(notebook, entries);
}

void InitSettingsNotebook() {
    CentreOverMainWindow(SettingsNotebook, CentreArithmetic::ShortThrough);
    switch (SettingsNotebookMode) {
        case 1:
            SettingsNotebook.SetProperty(KIT_PROP_TEXT, "Properties");
            LogChangedFlag = 1;  // the Log page lists the log when first shown
            SettingsNotebookMode = 0;
            InsertPropertiesPages();
            // Follows the insertion, so the pages are in the notebook before their controls are
            // filled.
            FillPropertiesPages();
            break;
        case 2:
            SettingsNotebook.SetProperty(KIT_PROP_TEXT, "Costs");
            SettingsNotebookMode = 0;
            InsertCostPages();
            break;
        case 3:
            SettingsNotebook.SetProperty(KIT_PROP_TEXT, "Preferences");
            SettingsNotebookMode = 0;
            InsertPreferencesPages();
            break;
        default: break;
    }
}

void OnSettingsPageSelected(std::uint32_t pageId) {
    // An id of 0 stands for no page, so there is no page data to ask for.
    if (pageId == 0) return;
    // The page data is read as the address of a _WINDOW, so that object must outlive its page in
    // the notebook.
    auto* page = reinterpret_cast<_WINDOW*>(SettingsNotebookMsg(BKM_QUERYPAGEDATA, static_cast<MPARAM>(pageId), 0));
    if (page != nullptr && !page->IsNull()) page->Activate();
}

// Values are stored before the pages are removed, since they come from the pages' controls, and
// the log reader starts last so that it works from the new settings.
short ApplySettingsNotebook() {
    // The remove operations set the mode to 0, so it is read once.
    const std::int16_t mode = SettingsNotebookMode;
    switch (mode) {
        case 1:
            StorePropertiesPages();
            RemovePropertiesPages();
            UpdateFormatFileRecord(FindFormatFileRecord(CurrentFormatFile), ReportFormat.logicon, String(), String(),
                                   0.0, 0);
            StartLogReader(1, 1, 1);
            break;
        case 2:
            // A failed write is reported but does not stop the rest: the index is rebuilt, the
            // pages go and the notebook still closes.
            if (!SaveCostFile()) ProfileWriteFailed("costs", CostFileName());
            BuildServiceProviderIndex();
            RemoveCostPages();
            StartLogReader(0, 1, 1);
            break;
        case 3:
            StorePreferencesPages();
            RemovePreferencesPages();
            RefreshMainWindow();
            ShowCriteria();
            StartLogReader(0, 0, 1);
            break;
        default: break;
    }
    return 1;
}

// The handler's value ends a message, while nullopt leaves it to FrameProcedure. Closing applies
// the settings first and dismisses on a nonzero result, so there is no way out here that drops the
// changes.
MRESULT SettingsNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return FrameProcedure(SettingsNotebook, window, message, mp1, mp2, InitSettingsNotebook,
                          [](ULONG kind, MPARAM first, MPARAM second) -> std::optional<MRESULT> {
                              switch (kind) {
                                  case WM_CLOSE:
                                      if (ApplySettingsNotebook() != 0) SettingsNotebook.Dismiss(0);
                                      return 0;
                                  case WM_CONTROL:
                                      // Both the control id and the notification code must match;
                                      // other notifications are answered with 0.
                                      if (SHORT1FROMMP(first) == kSettingsNotebookControl &&
                                          SHORT2FROMMP(first) == BKN_PAGESELECTED)
                                          OnSettingsPageSelected(PageSelectionOf(second).newPage);
                                      return 0;
                                  case WM_COMMAND:
                                      // No button closes the notebook, Enter and Esc included.
                                      return 0;
                                  default: return std::nullopt;
                              }
                          });
}

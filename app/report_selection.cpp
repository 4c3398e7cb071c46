/*
 * Binds the shared list window to the list of the summary or detail page, whichever the notebook
 * has on top, so that report commands act on the list in view.
 */
#include "app/report_selection.h"

#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/window_objects.h"
#include "kit/messages.h"

_WINDOW CurrentReportList;
std::int16_t FindDialogOpen = 0;

short SelectCurrentReportList() {
    _WINDOW notebook;
    notebook.Set(MainWindow, ids::kReportNotebook);
    const _WINDOW* page = ReportPageWindow(static_cast<std::uint32_t>(notebook.GetProperty(KIT_PROP_PAGE)));
    if (page == &SummaryPage || page == &DetailPage) {
        CurrentReportList.Set(*page, ids::kReportList);
        return 1;
    }
    // CurrentReportList keeps its earlier binding here, so callers must test the result before
    // using it.
    GuiInvokeMsg(MSG_NO_REPORT_PAGE, MB_MOVEABLE | MB_WARNING, MainWindow);
    return 0;
}

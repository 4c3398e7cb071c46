/*
 * Drives a notebook control by BKM_ messages. Each insertion answers with a page id that the
 * window, data and text messages for the page need and that places the next page; the page size is
 * worked out by the control itself.
 */
#include "app/notebook_pages.h"

#include "kit/components.h"

void InsertNotebookPages(const _WINDOW& notebook, std::span<const NotebookPage> pages) {
    std::uint32_t previous = 0;
    for (const NotebookPage& entry : pages) {
        const USHORT order = previous == 0 ? BKA_FIRST : BKA_NEXT;
        const auto pageId = static_cast<std::uint32_t>(
            notebook.SendMsg(BKM_INSERTPAGE, static_cast<MPARAM>(previous), MPFROM2SHORT(entry.style, order)));
        if (entry.id != nullptr) *entry.id = pageId;
        // Leaving previous alone puts the next page after the last accepted one; while none is
        // accepted, the next is again sent as BKA_FIRST.
        if (pageId == 0) continue;
        notebook.SendMsg(BKM_SETPAGEWINDOWHWND, pageId, static_cast<MPARAM>(entry.page->Handle()));
        notebook.SendMsg(BKM_SETPAGEDATA, pageId, reinterpret_cast<MPARAM>(entry.page));
        if (entry.tab != nullptr) notebook.SendMsg(BKM_SETTABTEXT, pageId, reinterpret_cast<MPARAM>(entry.tab));
        if (entry.status != nullptr)
            notebook.SendMsg(BKM_SETSTATUSLINETEXT, pageId, reinterpret_cast<MPARAM>(entry.status));
        previous = pageId;
    }
}

PageSize NotebookPageSize(const _WINDOW& notebook) {
    RECTL rect;
    rect.xRight = notebook.GetProperty(KIT_PROP_WIDTH);
    rect.yTop = notebook.GetProperty(KIT_PROP_HEIGHT);
    notebook.SendMsg(BKM_CALCPAGERECT, reinterpret_cast<MPARAM>(&rect), 1);
    return {rect.xRight - rect.xLeft, rect.yTop - rect.yBottom};
}

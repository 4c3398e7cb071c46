// The Log page of the properties notebook: the log file's lines under a
// column ruler, listed by a worker thread.
#include <atomic>
#include <mutex>

#include "app/format_properties_pages.h"
#include "app/notebook_pages.h"
#include "app/settings_notebook.h"
#include "app/shown_log_lines.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/thread.h"

using namespace props_ids;

namespace {

// Listers never list at once: each waits for the one before it, which has
// been told to stop, and one that a newer lister has overtaken gives up.
std::mutex listingMutex;
std::atomic<unsigned> newestLister{0};

void ListLogContentsAs(unsigned ticket) {
    _WINDOW entry;
    entry.Set(LogFilePage, kLogFile);
    const String name = entry.GetString(KIT_PROP_TEXT);
    const FileHandle file = OpenShownLog(name);
    if (!file) return;
    const std::lock_guard lock(listingMutex);
    if (ticket != newestLister) return;
    StopFlag = 0;
    LogChangedFlag = 0;
    _WINDOW list;
    list.Set(LogContentsPage, kLogContentsList);
    list.ClearItems();
    // A shown list lays out all its items again after each one added, so it
    // is filled hidden and shown again however the listing ends.
    list.SetProperty(KIT_PROP_VISIBLE, 0L);
    const struct ShowAgain {
        _WINDOW& list;
        ~ShowAgain() { list.SetProperty(KIT_PROP_VISIBLE, 1L); }
    } showAgain{list};
    // A list that takes no more (full, or its page gone) ends the listing.
    if (list.InsertItem(String(ColumnRuler)) < 0) return;
    const auto stop = [ticket] { return StopFlag != 0 || ticket != newestLister; };
    ShownLineReader reader(file.get(), stop);
    String line;
    while (reader.Next(line)) {
        if (list.InsertItem(line) < 0) break;
        if (stop()) break;
    }
}

}  // namespace

void LoadLogContents() {
    if (LogChangedFlag == 0) return;
    StopFlag = 1;
    const unsigned ticket = ++newestLister;
    GuiCreateThread([ticket] { ListLogContentsAs(ticket); }, 0, nullptr).Release();
}

void StopLogContentsListing() { ++newestLister; }

void ListLogContents() { ListLogContentsAs(++newestLister); }

void InsertColumnRuler() {
    _WINDOW list;
    list.Set(LogContentsPage, kLogContentsList);
    const int selected = static_cast<int>(list.GetProperty(KIT_PROP_SELECTED));
    list.InsertItem(String(ColumnRuler), selected);
}

void SizeLogContentsPage() {
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    const auto [width, height] = NotebookPageSize(notebook);
    LogContentsPage.SetProperty(KIT_PROP_WIDTH, width);
    LogContentsPage.SetProperty(KIT_PROP_HEIGHT, height);
    _WINDOW list;
    list.Set(LogContentsPage, kLogContentsList);
    list.SetProperty(KIT_PROP_WIDTH, width);
    list.SetProperty(KIT_PROP_HEIGHT, height);
}

#include "app/format_file_list.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "app/format_file_commands.h"
#include "app/main_window.h"
#include "app/resource_ids.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/format_file_stats.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/status_text.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/date.h"
#include "kit/files.h"
#include "kit/messages.h"

std::atomic<int> FormatFileListRuns{0};

namespace {

// The order is shared by the kinds and titles in SetupFormatFileColumns and by the slots;
// kColumnCount has to stay last.
enum Column { kIconColumn, kFileColumn, kTotalTimeColumn, kLastConnectColumn, kDaysColumn, kColumnCount };

// The column descriptions, kept so that fields can be set by column.
std::array<PFIELDINFO, kColumnCount> columns{};

// One run of the list at a time: a second run (after Save As or Delete)
// waits for the one still reading statistics, so that it neither frees that
// run's records under it nor keeps as current the file it has taken for a
// moment. Only list threads take it; the GUI thread never waits for it.
std::mutex listRunMutex;
// A run writes its records' texts and follows their chain itself. Every
// clear counts the generation up first, under the lock; a run that finds it
// changed (the main window closing) leaves its records alone.
std::mutex recordsMutex;
std::uint64_t listGeneration = 0;

std::uint64_t ListGeneration() {
    const std::lock_guard lock(recordsMutex);
    return listGeneration;
}

RECORDCORE* Core(FormatFileRecord* record) { return reinterpret_cast<RECORDCORE*>(record); }
FormatFileRecord* Record(RECORDCORE* core) { return reinterpret_cast<FormatFileRecord*>(core); }

// The container, bound for each use: the list is driven from several threads.
struct Container {
    Container() { window.Set(FormatFilesPage, ids::kFormatFileList); }
    _WINDOW window;
};

String StatusFieldText(int id) {
    _WINDOW field;
    field.Set(MainWindow, id);
    return field.GetString(KIT_PROP_TEXT);
}

// Takes the last four characters of the search pattern, so "*.CFG" gives ".CFG" and both come from
// one string.
String CfgExtension() { return GuiStrTable(1000).Right(4); }

// Whether path names a file of the current directory, however the folder is
// spelled (through a link too).
bool InCurrentDirectory(const String& path) {
    if (path.FindLastOf("/\\") < 0) return true;
    const String folder = PathDirectory(FullPath(path));
    struct stat here {}, there {};
    if (::stat(".", &here) != 0 || ::stat(folder.IsEmpty() ? "/" : folder.c_str(), &there) != 0)
        return folder + "/" == CurrentDirectory();
    return here.st_dev == there.st_dev && here.st_ino == there.st_ino;
}

// The record of exactly that file. The container's own search takes the
// first record beginning with it, which for A.CFG can be AB's: opening, the
// in-use mark and the statistics would then go to AB.
FormatFileRecord* FindListedFormatFile(const String& path) {
    // Only files of the current directory are listed: a format saved
    // elsewhere under a listed name is not that record.
    if (!InCurrentDirectory(path)) return nullptr;
    Container container;
    const String name = PathBaseName(path);
    for (RECORDCORE* record = CnrSearchString(container.window, name); record != nullptr;
         record = CnrNextRecord(container.window, record)) {
        const std::lock_guard lock(recordsMutex);
        if (record->pszText == name) return Record(record);
    }
    return nullptr;
}

void UpdateListedFormatFile(FormatFileRecord* record, const String& iconFile, const String& fileText,
                            const String& totalTimeText, DateValue lastConnect, std::uint32_t days) {
    // Without a record or before the columns are set up there is nothing to write to.
    if (record == nullptr || columns[kIconColumn] == nullptr) return;
    Container container;
    RECORDCORE* core = Core(record);
    // A null string, a zero date or a zero day count leaves its column as it is, so a caller can
    // update one column alone.
    if (!iconFile.IsNull()) CnrSetFieldImage(container.window, core, columns[kIconColumn], LoadIconImage(iconFile));
    if (!fileText.IsNull()) CnrSetFieldText(container.window, core, columns[kFileColumn], fileText);
    if (!totalTimeText.IsNull()) CnrSetFieldText(container.window, core, columns[kTotalTimeColumn], totalTimeText);
    if (lastConnect != 0.0) {
        const CalendarDate date = DateToCalendar(lastConnect);
        CnrSetFieldDate(container.window, core, columns[kLastConnectColumn], CDATE{date.day, date.month, date.year});
    }
    if (days != 0) CnrSetFieldNumber(container.window, core, columns[kDaysColumn], days);
    CnrRefreshRecord(container.window, core);
}

void StartFillingList() {
    Thread filler = GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
    filler.Release();
}

}  // namespace

void InitFormatFileColumnSlots() { columns.fill(nullptr); }

// Any index outside 0 to 4 gives nullptr instead of reading past the array.
FIELDINFO* FormatFileColumn(int index) { return index >= 0 && index < kColumnCount ? columns[index] : nullptr; }

void InstallFormatFileList() { SetFormatFileRecordFunctions(FindListedFormatFile, UpdateListedFormatFile); }

void SetupFormatFileColumns() {
    Container container;
    PFIELDINFO first = CnrAllocColumns(container.window, kColumnCount);
    const ULONG kinds[kColumnCount] = {CFA_BITMAPORICON, CFA_STRING, CFA_STRING, CFA_DATE, CFA_ULONG};
    const char* titles[kColumnCount] = {nullptr, "File", "Total Time", "Last Connect", "Days"};
    PFIELDINFO column = first;
    // The descriptions come as a linked chain; a chain that is short or missing ends the loop and
    // leaves the remaining slots null.
    for (int i = 0; i < kColumnCount && column != nullptr; ++i, column = column->pNextFieldInfo) {
        column->flData = kinds[i];
        column->title = titles[i];
        columns[i] = column;
    }
    CnrInsertColumns(container.window, first, kColumnCount, true);
}

void FreeFormatFileColumns() {
    Container container;
    CnrFreeColumns(container.window);
    // The slots would otherwise point at freed descriptions, and the null checks in this code
    // would no longer protect their users.
    columns.fill(nullptr);
}

void ClearFormatFileList() {
    {
        const std::lock_guard lock(recordsMutex);
        ++listGeneration;
    }
    Container container;
    CnrFreeAllRecords(container.window);
}

String FormatFileRecordName(FormatFileRecord* record) {
    if (record == nullptr || columns[kFileColumn] == nullptr) return String();
    Container container;
    return CnrFieldText(container.window, Core(record), columns[kFileColumn]);
}

FormatFileRecord* EnteredFormatFileRecord(MPARAM mp2) { return Record(reinterpret_cast<RECORDCORE*>(mp2)); }

String FormatFilePath(const String& name) { return ResolveNameIgnoringCase(".", name + CfgExtension()); }

void MarkCurrentFormatFile() {
    Container container;
    // The old mark is taken off before the new one is set, so no earlier record keeps it.
    RECORDCORE* inUse = CnrRecordOf(container.window.GetProperty(KIT_PROP_CNR_INUSE));
    if (inUse != nullptr) CnrSetEmphasis(container.window, inUse, CRA_INUSE, false);
    FormatFileRecord* record = FindFormatFileRecord(CurrentFormatFile);
    // The record found by the search counts only if its text equals the name in the status field
    // exactly.
    if (record != nullptr && FormatFileRecordName(record) == StatusFieldText(STATUS_FIELD_FILE))
        CnrSetEmphasis(container.window, Core(record), CRA_INUSE, true);
}

Image LoadIconImage(const String& name) {
    if (name.Right(4).Upper() == ".ICO") {
        Image icon = GuiReadIconFile(name);
        // An icon file that cannot be read falls through to the program's icon, as a name without
        // .ICO does.
        if (!icon.IsNull()) return icon;
    }
    return GuiProgramIcon();
}

namespace {
struct CountRun {
    // Counting in the destructor covers the early return of the first show as well as the normal
    // end.
    ~CountRun() { ++FormatFileListRuns; }
};
}  // namespace

namespace {

// A listed file made current for its statistics: as SetCurrentFormatFile,
// but the format commands stay as the run left them.
void ListAsCurrentFormatFile(const String& path) {
    CurrentFormatFile = path;
    SetStatusField(STATUS_FIELD_FILE, PathBaseName(path));
    SetStatusField(STATUS_FIELD_TEXT, ReportFormat.logdescrip);
}

bool FormatCommandsEnabled() {
    _WINDOW save;
    save.Set(MainWindow, ids::kMenuSave);
    return save.GetProperty(KIT_PROP_ENABLED) != 0;
}

}  // namespace

void FillFormatFileList() {
    const CountRun counted;
    const std::lock_guard run(listRunMutex);
    const String keptFile = CurrentFormatFile;
    const String keptName = StatusFieldText(STATUS_FIELD_FILE);
    const String keptMessage = StatusFieldText(STATUS_FIELD_TEXT);
    // Every listed format passes through ReportFormat. The user's own comes
    // back after each one, so that a later File > Save writes what the user
    // sees, also when the current file is not listed (saved in another
    // folder, not saved at all, or shadowed by a longer name); meanwhile no
    // format command can reach a listed one.
    const ReportFormatRecord keptFormat = ReportFormat;
    const bool commandsOn = FormatCommandsEnabled();
    EnableFormatMenuItems(0);
    ClearFormatFileList();
    const std::uint64_t generation = ListGeneration();

    // One directory search: the records allocated are exactly the files found.
    const std::vector<String> files = FindFiles(CurrentDirectory(), GuiStrTable(1000));
    Container container;
    RECORDCORE* next = CnrAllocRecords(container.window, static_cast<int>(files.size()));
    RECORDCORE* inUse = nullptr;
    for (const String& file : files) {
        RECORDCORE* record = next;
        if (record == nullptr) break;
        const String name = PathBaseName(file);
        {
            const std::lock_guard lock(recordsMutex);
            if (listGeneration != generation) return;
            next = record->preccNextRecord;
            record->pszIcon = name;
            record->pszName = name;
            record->pszText = name;
            record->pszTree = name;
        }
        if (name == PathBaseName(keptFile)) inUse = record;
        CnrInsertRecord(container.window, record);
        ListAsCurrentFormatFile(FormatFilePath(name));
        // A file that cannot be loaded is listed with the defaults.
        ResetReportFormat();
        LoadFormatFile(CurrentFormatFile);
        UpdateFormatFileRecord(Record(record), ReportFormat.logicon, name, "0000:00:00", 0.0, 0);
        if (Preferences.LoadFileStatistics == 1) {
            Thread reader = StartLogReader(0, 1, 0);
            if (!reader.IsEmpty()) reader.Wait();
        }
        CurrentFormatFile = keptFile;
        SetStatusField(STATUS_FIELD_FILE, keptName);
        SetStatusField(STATUS_FIELD_TEXT, keptMessage);
        ReportFormat = keptFormat;
    }
    // Cleared meanwhile: the program is closing.
    if (ListGeneration() != generation) return;
    if (inUse != nullptr) CnrSetEmphasis(container.window, inUse, CRA_SELECTED, true);

    if (FirstShowFlag != 0) {
        FirstShowFlag = 0;
        EnableFormatMenuItems(0);
        if (Preferences.OpenLastFile != 0 && !CurrentFormatFile.IsNull())
            OpenFormatRecord(FindFormatFileRecord(CurrentFormatFile));
        else
            EmptyAnalysisTables();
        return;
    }
    EnableFormatMenuItems(commandsOn ? 1 : 0);
    MarkCurrentFormatFile();
    // The format in use is already back in memory. The tables hold the last
    // listed log: read its own again, unless its file is gone (deleted).
    FormatFileRecord* current = FindFormatFileRecord(CurrentFormatFile);
    const bool listed = current != nullptr && FormatFileRecordName(current) == StatusFieldText(STATUS_FIELD_FILE);
    if (listed || FileExists(CurrentFormatFile)) {
        if (Preferences.LoadFileStatistics == 1) StartLogReader(0, 1, 0);
    } else {
        EmptyAnalysisTables();
    }
}

void DeleteFormatFile() {
    if (!FileExists(CurrentFormatFile)) return;
    // The second button, No, is the default, so a hasty Enter deletes nothing.
    const int answer = GuiShowMsg(MSG_CONFIRM_DELETE, MB_MOVEABLE | MB_QUERY | MB_YESNO | MB_DEFBUTTON2, MainWindow,
                                  "Delete Report Format", "Delete " + CurrentFormatFile + "?");
    if (answer != MBID_YES) return;
    DeleteFile(CurrentFormatFile);
    // The list is rebuilt from the directory rather than by removing one record.
    StartFillingList();
}

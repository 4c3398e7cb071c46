#include "app/format_file_commands.h"

#include "app/control_access.h"
#include "app/format_file_list.h"
#include "app/main_window.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "engine/format_file.h"
#include "engine/log_reader.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/status_text.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/files.h"

namespace {
FrameProc createReportFormatProcedure = nullptr;
}

void SetCreateReportFormatProcedure(FrameProc procedure) { createReportFormatProcedure = procedure; }

short SetCurrentFormatFile(const String& path) {
    // Compares the last three characters without the dot, both sides in upper case, so "home.cfg"
    // passes.
    if (path.Right(3).Upper() != GuiStrTable(1001).Upper()) {
        GuiInvokeMsg(MSG_NOT_FORMAT_FILE, MB_MOVEABLE | MB_WARNING, MainWindow);
        return 0;
    }
    CurrentFormatFile = path;
    EnableFormatMenuItems(1);
    SetStatusField(STATUS_FIELD_FILE, PathBaseName(path));
    SetStatusField(STATUS_FIELD_TEXT, ReportFormat.logdescrip);
    return 1;
}

short ConfirmSaveChanges(const _WINDOW& owner) {
    if (FormatModifiedFlag == 0 || Preferences.Confirmations == 0) return MBID_YES;
    // File > Save disabled: no format has been opened or created since the
    // start, and CurrentFormatFile only names the remembered file. The format
    // in memory is not that file's; saving it would empty the file.
    if (ControlProperty(MainWindow, ids::kMenuSave, KIT_PROP_ENABLED) == 0 && FileExists(CurrentFormatFile))
        return MBID_YES;
    const int answer = GuiShowMsg(MSG_SAVE_CHANGES, MB_MOVEABLE | MB_QUERY | MB_YESNOCANCEL, owner,
                                  GuiStrTable(1002), GuiStrTable(1003) + CurrentFormatFile + "?");
    if (answer == MBID_YES) {
        SaveFormatFile();
        // The save failed and said so: going on would lose the changes.
        if (FormatModifiedFlag != 0) return MBID_CANCEL;
    } else if (answer == MBID_NO) {
        FormatModifiedFlag = 0;
    }
    return static_cast<short>(answer);
}

void OpenFormatRecord(FormatFileRecord* record) {
    if (ConfirmSaveChanges(MainWindow) == MBID_CANCEL) return;
    if (record == nullptr) return;
    // The directory may spell the extension in another case (home.cfg).
    const String path = FormatFilePath(FormatFileRecordName(record));
    // A refused path leaves the old format loaded and current.
    if (!SetCurrentFormatFile(path)) return;
    MarkCurrentFormatFile();
    LoadFormatFile(CurrentFormatFile);
    ShowDetailFormat();
    ShowCriteria();
    StartLogReader(0, 1, 1);
}

void SaveFormatFileAs() {
    const String name = FileDialog(MainWindow, GuiStrTable(1005), GuiStrTable(1006),
                                   FDS_SAVEAS_DIALOG | FDS_CENTER | FDS_ENABLEFILELB);
    if (name.IsEmpty()) return;
    if (FileExists(name) &&
        GuiShowMsg(MSG_CONFIRM_OVERWRITE, MB_MOVEABLE | MB_QUERY | MB_YESNO, MainWindow, "File Exists",
                   name + " already exists.  Overwrite the file?") != MBID_YES)
        return;
    const String previousFile = CurrentFormatFile;
    const String previousName = ControlText(MainWindow, STATUS_FIELD_FILE);
    if (!SetCurrentFormatFile(name)) return;
    if (!SaveFormatFile()) {
        // Nothing was written (and the user was told): the format stays with
        // the file it came from, so that File > Save does not aim at a file
        // that holds something else or nothing.
        CurrentFormatFile = previousFile;
        SetStatusField(STATUS_FIELD_FILE, previousName);
        return;
    }
    GuiCreateThread(FillFormatFileList, 0, GuiNullWindow());
}

void NewFormatFile() {
    if (ConfirmSaveChanges(MainWindow) == MBID_CANCEL) return;
    // Checked after the question, so unsaved changes are dealt with even when no dialog can open.
    if (createReportFormatProcedure == nullptr) return;
    CreateReportFormatDialog.Set(0, ids::kCreateReportFormat, "Dialog", createReportFormatProcedure);
    CreateReportFormatDialog.Invoke(MainWindow);
}

// Which report format file is current, and the commands that protect its
// unsaved changes: open, save as, new.
#pragma once

#include "kit/string.h"
#include "kit/window.h"

struct FormatFileRecord;

enum : int {
    MSG_SAVE_CHANGES = 1,
    MSG_NOT_FORMAT_FILE = 2,
    MSG_CONFIRM_OVERWRITE = 16,
};

// Makes path the current format file when it ends in CFG (any case): 1;
// otherwise MSG_NOT_FORMAT_FILE and 0, nothing changed.
short SetCurrentFormatFile(const String& path);
// Asks whether to save a changed format: 6 Yes (saved), 7 No (changes
// dropped), 2 Cancel; 6 when nothing was asked.
short ConfirmSaveChanges(const _WINDOW& owner);
// Opens the format of a record of the format-file list (nullptr: none).
void OpenFormatRecord(FormatFileRecord* record);
// File > Save As.
void SaveFormatFileAs();
// File > New: the Create Report Format dialog, when the program has it.
void NewFormatFile();

// The procedure of the Create Report Format dialog (3267); until it is
// installed, File > New asks about unsaved changes and opens nothing.
void SetCreateReportFormatProcedure(FrameProc procedure);

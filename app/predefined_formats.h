// File > New: a report format begun from one of the predefined formats
// of QUORVANT.INS.
#pragma once

#include <vector>

#include "kit/string.h"
#include "kit/window.h"

enum : int { MSG_PREDEFINED_OPEN_FAILED = 14 };

// Read from the current directory.
inline constexpr const char* kPredefinedFormatsFile = "QUORVANT.INS";

// Dialog 3267, and installs its procedure as File > New's.
void RegisterPredefinedFormatResources();

// The program names of QUORVANT.INS in file order (the run of each entry's
// fourth line from position 14 up to its last character); false when the
// file cannot be opened.
bool ReadPredefinedFormatNames(std::vector<String>& names);
// Fills list box 3268: "<Not listed>", then the names; selects its top item.
void ListPredefinedFormats();
// Loads the keys of the first entry called name on top of ReportFormat; an
// empty name becomes "<Not listed>", which names no entry.
void LoadPredefinedFormat(String& name);
// OK of the dialog: a new UNTITLED.CFG from the selected entry, then the
// properties pages.
void CreateFormatFromPredefined();
MRESULT CreateReportFormatDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

/*
 * Lists the entries of the predefined formats file in a dialog and turns the chosen one into the
 * current report format. The dialog procedure fills the list when the dialog opens; OK, Enter or a
 * double click then leads to CreateFormatFromPredefined, which resets the format, loads the entry
 * on top and opens the settings notebook. An entry is found again by its text, not by its
 * position, so listing and loading both cut the name out with NameRun. The file is opened anew for
 * each of the two.
 */
#include "app/predefined_formats.h"

#include <iterator>

#include "app/format_file_commands.h"
#include "app/format_file_list.h"
#include "app/dialog_placement.h"
#include "app/frame_pattern.h"
#include "app/report_pages.h"
#include "app/resource_ids.h"
#include "app/settings_notebook.h"
#include "engine/format_file.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/resources.h"
#include "kit/textfile.h"

namespace {

constexpr int kProgramList = 3268;
constexpr int kNameStart = 14;  // after "logdescrip = '"
constexpr const char* kNotListed = "<Not listed>";

constexpr unsigned long V = WS_VISIBLE;
// The y values count from the bottom edge: buttons at 3, the list from 22 to 92, the heading at
// 94, in a dialog 108 high.
const ControlResource kCreateReportFormatControls[] = {
    {WC_STATIC, 3089, "Select the Communication Program", 6, 94, 150, 10,
     0UL | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | V},
    {WC_LISTBOX, kProgramList, "", 6, 22, 150, 70, 0UL | WS_TABSTOP | WS_GROUP | V},
    {WC_BUTTON, 1, "~Ok", 6, 3, 40, 14, 0UL | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | V},
    {WC_BUTTON, 2, "~Cancel", 50, 3, 40, 14, 0UL | BS_PUSHBUTTON | WS_TABSTOP | V},
};
const DialogResource kCreateReportFormatDialogs[] = {
    {ids::kCreateReportFormat, "Create Report Format", 0, 0, 162, 108, V,
     0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, "8.Helv", kCreateReportFormatControls,
     static_cast<int>(std::size(kCreateReportFormatControls))},
};

// Without the program's string table every line would begin with an empty
// text, so the comment mark has its own fallback.
String CommentMark() {
    String mark = GuiStrTable(1008);
    return mark.IsEmpty() ? String("*") : mark;
}

// The file as the current directory spells it (quorvant.ins too).
String PredefinedFormatsPath() { return ResolveNameIgnoringCase(CurrentDirectory(), kPredefinedFormatsFile); }

bool IsComment(const String& line, const String& mark) { return line.View().starts_with(mark.View()); }

// A line shorter than 15 characters has no such run: null, equal to no name.
String NameRun(const String& line) { return line.Mid(kNameStart, line.Length() - kNameStart - 1); }

_WINDOW& ProgramList() {
    static _WINDOW list;
    // Bound on every call, so the object follows the dialog that is open now.
    list.Set(CreateReportFormatDialog, kProgramList);
    return list;
}

void OnCreateReportFormatCommand(int id) {
    if (id == 1)
        CreateFormatFromPredefined();
    else if (id == 2)
        CreateReportFormatDialog.Dismiss(1);
}

}  // namespace

void RegisterPredefinedFormatResources() {
    GuiRegisterDialogs(kCreateReportFormatDialogs, static_cast<int>(std::size(kCreateReportFormatDialogs)));
    SetCreateReportFormatProcedure(CreateReportFormatDialogProc);
}

bool ReadPredefinedFormatNames(std::vector<String>& names) {
    TextFile file;
    if (file.Open(PredefinedFormatsPath(), TEXT_READ) != 0) return false;
    const String mark = CommentMark();
    String line;
    String entry[3];
    while (file.ReadTextLine(line)) {
        // A whole entry begins with three marked lines. This one starts it and the other two are
        // taken into entry[0] and entry[1], so they do not start entries of their own.
        if (!IsComment(line, mark)) continue;
        // The two header lines and the name line are taken at once; what
        // they hold is not looked at, so a short entry lists nothing.
        if (file.ReadTextLines(entry, 3) < 3) break;
        // "logdescrip = 'X'" is 16 characters long: 16 - 14 - 1 = 1 character from position 14,
        // "X". The last character is dropped whatever it is.
        const String name = NameRun(entry[2]);
        names.push_back(name.IsNull() ? String::Empty() : name);
    }
    file.Close();
    return true;
}

void ListPredefinedFormats() {
    _WINDOW& list = ProgramList();
    // Inserted before the file is read, so there is a row to choose even when the file cannot be
    // opened.
    list.InsertItem(kNotListed);
    std::vector<String> names;
    if (ReadPredefinedFormatNames(names)) {
        for (const String& name : names) list.InsertItem(name);
    } else {
        GuiInvokeMsg(MSG_PREDEFINED_OPEN_FAILED, MB_MOVEABLE | MB_WARNING, CreateReportFormatDialog);
    }
    list.SelectItem(static_cast<int>(list.GetProperty(KIT_PROP_TOP_INDEX)));
}

void LoadPredefinedFormat(String& name) {
    if (name.IsEmpty()) name = kNotListed;
    TextFile file;
    if (file.Open(PredefinedFormatsPath(), TEXT_READ) != 0) return;
    const String mark = CommentMark();
    String line;
    while (file.ReadTextLine(line)) {
        if (NameRun(line) != name) continue;
        // The name line is a key line too. Keys the entry does not give keep the values they had.
        ParseFormatLine(line);
        while (file.ReadTextLine(line) && !IsComment(line, mark)) ParseFormatLine(line);
        break;
    }
    file.Close();
}

void CreateFormatFromPredefined() {
    // The reset comes before the load, since an entry sets just the keys it holds; without it the
    // former format would show through.
    ResetReportFormat();
    SetCurrentFormatFile(GuiStrTable(1007));
    MarkCurrentFormatFile();
    _WINDOW& list = ProgramList();
    // Read while the dialog is still loaded. With no row selected no entry is found, and the
    // format stays at its defaults.
    String name = list.GetItemText(static_cast<int>(list.GetProperty(KIT_PROP_SELECTED)));
    LoadPredefinedFormat(name);
    ShowDetailFormat();
    ShowCriteria();
    // Dismissed first, because RunSettingsNotebook would otherwise put the notebook up with this
    // dialog still showing beneath it.
    CreateReportFormatDialog.Dismiss(1);
    RunSettingsNotebook(1);
}

MRESULT CreateReportFormatDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    const auto init = [] {
        CentreOverMainWindow(CreateReportFormatDialog);
        ListPredefinedFormats();
    };
    return FrameProcedure(CreateReportFormatDialog, window, message, mp1, mp2, init,
                          [](ULONG kind, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                              if (kind == WM_COMMAND) {
                                  OnCreateReportFormatCommand(SHORT1FROMMP(first));
                                  return 0;
                              }
                              // A list box sends LN_ENTER for the Enter key and for a double click
                              // alike, so both act as OK does.
                              if (kind == WM_CONTROL && SHORT1FROMMP(first) == kProgramList &&
                                  SHORT2FROMMP(first) == LN_ENTER) {
                                  CreateFormatFromPredefined();
                                  return 0;
                              }
                              return std::nullopt;
                          });
}

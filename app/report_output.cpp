/*
 * Prints, searches, saves and copies the lines of the list in CurrentReportList, and defines the
 * Print Report and Find Text dialogs. The commands read their options from the dialog controls
 * while they run, so printing and finding need their dialog to be there. Finding, saving and
 * copying first call SelectCurrentReportList and go on only when it gives 1, whereas printing uses
 * the list already chosen. FindStartLine carries the search position from one find to the next,
 * and FindDialogOpen tells whether the Find Text dialog is up. Printer calls go through a
 * replaceable table, reportPrinter.
 */
#include "app/report_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>

#include "app/control_access.h"
#include "app/dialog_placement.h"
#include "app/format_file_commands.h"
#include "app/frame_pattern.h"
#include "app/report_selection.h"
#include "engine/file_paths.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/control_styles.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/print.h"
#include "kit/resources.h"
#include "kit/textfile.h"

// Zero-based line at which the next search begins, and after a hit the line found. A failed search
// leaves it just outside the report: -1 in reverse, the line count forwards.
std::int16_t FindStartLine = 0;

namespace {

using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;
// The leading 0UL makes the whole OR an unsigned long, also where the style constants have a
// narrower type.
constexpr unsigned long kIcon = 0UL | SS_ICON | V;
constexpr unsigned long kDefaultButton = 0UL | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | V;
constexpr unsigned long kDialogFrame = 0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;

// Vertical positions count from the bottom, so Ok at 4 is in the lowest row and "All text" at 46
// stands above "Selected text" at 32. The ids 1 and 2 are the command numbers that
// PrintReportDialogProc tests, and InitPrintReportDialog sets the limits 1 and 99 again.
const ControlResource kPrintReportControls[] = {
    {WC_STATIC, ids::kPrintOptions, "Options", 6, 24, 84, 44, kGroupBox},
    {WC_BUTTON, ids::kPrintAllText, "~All text", 12, 46, 74, 10, kFirstRadio},
    {WC_BUTTON, ids::kPrintSelectedText, "~Selected text", 12, 32, 74, 10, kRadio},
    {WC_STATIC, ids::kPrintCopies, "Copies", 96, 24, 58, 44, kGroupBox},
    {"GUISPINBUTTON", ids::kPrintCopiesSpin, "", 104, 38, 36, 12, kSpin, nullptr, -1, -1, "1 99"},
    {WC_STATIC, ids::kPrintIcon, "#1008", 164, 40, 20, 20, kIcon},
    {WC_BUTTON, 1, "~Ok", 44, 4, 40, 14, kDefaultButton | WS_GROUP},
    {WC_BUTTON, 2, "~Cancel", 92, 4, 40, 14, kButton},
};

// Find Next starts disabled because there is no hit to go on from; FindInReport enables it after a
// hit and disables it after a miss.
const ControlResource kFindTextControls[] = {
    {WC_STATIC, ids::kFindTextGroup, "Text", 6, 74, 196, 26, kGroupBox},
    {WC_ENTRYFIELD, ids::kFindTextEntry, "", 12, 80, 184, 10, kEntry},
    {WC_STATIC, ids::kFindOptions, "Options", 6, 22, 150, 48, kGroupBox},
    {WC_BUTTON, ids::kFindCaseSensitive, "C~ase sensitive", 12, 50, 138, 10, kCheck | WS_GROUP},
    {WC_BUTTON, ids::kFindFromSelection, "~From selection", 12, 39, 138, 10, kCheck},
    {WC_BUTTON, ids::kFindReverse, "~Reverse search", 12, 28, 138, 10, kCheck},
    {WC_STATIC, ids::kFindIcon, "#1005", 170, 36, 20, 20, kIcon},
    {WC_BUTTON, 1, "~Ok", 6, 4, 40, 14, kDefaultButton | WS_GROUP},
    {WC_BUTTON, ids::kFindNextButton, "Find ~Next", 52, 4, 50, 14, kButton | WS_DISABLED},
    {WC_BUTTON, 2, "~Cancel", 108, 4, 40, 14, kButton},
};

// The control counts come from std::size, so a control added to an array above needs no change
// here.
const DialogResource kReportOutputDialogs[] = {
    {ids::kPrintReport, "Print Report", 0, 0, 190, 74, V, kDialogFrame, "8.Helv", kPrintReportControls,
     static_cast<int>(std::size(kPrintReportControls))},
    {ids::kFindText, "Find Text", 0, 10, 208, 104, V, kDialogFrame, "8.Helv", kFindTextControls,
     static_cast<int>(std::size(kFindTextControls))},
};

const ReportPrinter kPrintLibrary{OpenPrinter, PrintText, ClosePrinter};
// Never null, as SetReportPrinter puts the library's table in place of a null one, so
// PrintReportText may dereference it unchecked.
const ReportPrinter* reportPrinter = &kPrintLibrary;


// Asked of the control at each call, so the count follows the list when the report changes between
// two finds.
int LineCount() { return static_cast<int>(CurrentReportList.GetProperty(KIT_PROP_ITEM_COUNT)); }

// The application's own message and help files for the boxes of these
// commands.
int ShowMessage(int number, int style, const _WINDOW& owner) {
    GuiSetMsgFile(String());
    GuiSetHlpFile(0, nullptr);
    return GuiInvokeMsg(number, style, owner);
}
// Unlike ShowMessage, it takes title and text from the caller, for messages that name a file. The
// result is the button pressed, which SaveReportText compares with MBID_YES.
int ShowOwnMessage(int number, int style, const String& title, const String& text) {
    GuiSetMsgFile(String());
    GuiSetHlpFile(0, nullptr);
    return GuiShowMsg(number, style, MainWindow, title, text);
}

constexpr int kErrorStyle = MB_MOVEABLE | MB_ERROR | MB_OK;        // 0x4040
constexpr int kWarningStyle = MB_MOVEABLE | MB_WARNING | MB_OK;    // 0x4020
constexpr int kYesNoStyle = MB_MOVEABLE | MB_QUERY | MB_YESNO;     // 0x4014

void InitPrintReportDialog() {
    CentreOverMainWindow(PrintReportDialog, CentreArithmetic::ShortInputs);
    SetControlProperty(PrintReportDialog, ids::kPrintAllText, KIT_PROP_CHECKED, 1);
    // The limits go in before the value, so that 1 is set within a range that already holds.
    SetControlProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_HIGH, 99);
    SetControlProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_LOW, 1);
    SetControlProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_VALUE, 1);
}

void InitFindTextDialog() {
    FindTextDialog.SetProperty(KIT_PROP_X, 0);
    FindTextDialog.SetProperty(KIT_PROP_Y, 10);
    // FindNextInReport does nothing until this is set, as the text and options it needs are in
    // this dialog.
    FindDialogOpen = 1;
}

// ---- Saving ----

// 0 when an existing file can be opened for writing; else why not
// (directories and read-only files cannot).
int WriteError(const String& path) {
    errno = 0;
    // The mode "r+b" neither creates the file nor empties it, so the test leaves its contents
    // alone; a "w" mode would already destroy the old report here.
    std::FILE* file = std::fopen(path.c_str(), "r+b");
    // A failure must not come back as 0, which means success, so EACCES stands in when the system
    // left no reason.
    if (file == nullptr) return errno != 0 ? errno : EACCES;
    std::fclose(file);
    return 0;
}

// 0 when every line was written; else why not.
int WriteReportLines(TextFile& file) {
    const int count = LineCount();
    errno = 0;
    bool ok = true;
    for (int line = 0; line < count && ok; ++line) ok = file.WriteTextLine(CurrentReportList.GetItemText(line));
    // Flush runs even after a failed line, and its result counts: buffered text may meet a full
    // disk only at this point.
    ok = file.Flush() && ok;
    if (ok) return 0;
    return errno != 0 ? errno : EIO;
}

// Names the file and, as the system gives it, the reason.
void ReportWriteFailed(const String& name, int error) {
    String text = "The report could not be written to " + name;
    // Only a positive code is turned into words; with another the message leaves the reason out.
    if (error > 0) text += String(": ") + std::strerror(error);
    text += ".  Check that the folder exists, that the disk is not full and that you may write there.";
    ShowOwnMessage(MSG_REPORT_WRITE_FAILED, kErrorStyle, "Save Report", text);
}

// Every line goes to a temporary file beside the chosen one, which takes its
// place only when all of it was written, so a full disk never costs the file
// that was there. Where no temporary file can be made nothing is written: a
// write in place could leave half a report.
void WriteReportFile(const String& name) {
    const String target = SaveTarget(name);
    // Replacing a file may need no right to write the old file itself, so a read-only target has
    // to be refused before any work starts.
    if (FileExists(target)) {
        if (const int error = WriteError(target); error != 0) {
            ReportWriteFailed(name, error);
            return;
        }
    }
    // Cleared so that a value found after a null name comes from CreateTemporaryBeside and not
    // from an earlier call.
    errno = 0;
    const String temporary = CreateTemporaryBeside(target);
    TextFile file;
    // One error value covers both steps: a missing temporary name gives errno, or EIO if that is
    // 0, and otherwise the result of opening the file counts.
    if (const int error = temporary.IsNull() ? (errno != 0 ? errno : EIO) : OpenTextFile(file, temporary, TEXT_WRITE);
        error != 0) {
        if (!temporary.IsNull()) DeleteFile(temporary);
        ReportWriteFailed(name, error);
        return;
    }
    int error = WriteReportLines(file);
    // Closed before the file is deleted or moved into place, so neither happens to a file still
    // open here.
    CloseTextFile(file);
    if (error != 0) DeleteFile(temporary);
    if (error == 0) error = ReplaceWithTemporary(temporary, target);
    if (error != 0) ReportWriteFailed(name, error);
}

}  // namespace

void RegisterReportOutputResources() {
    GuiRegisterDialogs(kReportOutputDialogs, static_cast<int>(std::size(kReportOutputDialogs)));
}

// Keeps the pointer and not a copy, so the table passed in must outlive its use. Null brings back
// the print library.
void SetReportPrinter(const ReportPrinter* printer) { reportPrinter = printer != nullptr ? printer : &kPrintLibrary; }

void RunPrintReportDialog() {
    PrintReportDialog.Set(0, ids::kPrintReport, "Dialog", PrintReportDialogProc);
    PrintReportDialog.Invoke(MainWindow);
}

void RunFindTextDialog() {
    FindTextDialog.Set(0, ids::kFindText, "Dialog", FindTextDialogProc);
    FindTextDialog.Invoke(GuiNullWindow());
    // Also when closed from elsewhere (the main window's close).
    FindDialogOpen = 0;
}

void PrintReportText() {
    const ReportPrinter& printer = *reportPrinter;
    const int handle = printer.open(0);
    if (handle == -1) {
        // The dialog owns this box, which is why it is dismissed only at the end, after a failure
        // as well as after printing.
        ShowMessage(MSG_PRINTER_FAILED, kErrorStyle, PrintReportDialog);
    } else {
        const String lineEnd = "\r\n";
        // Each copy is a full pass over the lines followed by a form feed: 2 copies of a 3-line
        // report send 6 lines and 2 form feeds in one job.
        for (int copy = 1; copy <= ControlProperty(PrintReportDialog, ids::kPrintCopiesSpin, KIT_PROP_SPIN_VALUE);
             ++copy) {
            if (ControlChecked(PrintReportDialog, ids::kPrintAllText)) {
                const int count = LineCount();
                for (int line = 0; line < count; ++line)
                    printer.print(handle, CurrentReportList.GetItemText(line) + lineEnd);
            } else {
                // Walks the selected lines in list order until -1. They need not be adjacent, and
                // with none selected the copy is the form feed alone.
                for (int line = static_cast<int>(CurrentReportList.GetProperty(KIT_PROP_SELECTED)); line != -1;
                     line = CurrentReportList.NextSelection(line))
                    printer.print(handle, CurrentReportList.GetItemText(line) + lineEnd);
            }
            // Character 12 is the form feed. It ends the page, so the next copy starts on a new
            // one.
            printer.print(handle, GuiChr(12));
        }
        printer.close(handle);
    }
    PrintReportDialog.Dismiss(1);
}

void StartFind() {
    if (SelectCurrentReportList() != 1) return;
    if (ControlChecked(FindTextDialog, ids::kFindFromSelection)) {
        // "From selection" is tested before "Reverse search", so with both checked the search runs
        // backwards from the first selected line. That line is itself searched.
        const long first = CurrentReportList.GetProperty(KIT_PROP_SELECTED);
        FindStartLine = static_cast<std::int16_t>(first == -1 ? 0 : first);
    } else if (ControlChecked(FindTextDialog, ids::kFindReverse)) {
        // One past the last line: with 40 lines the search starts at 40, which ReportLineMatches
        // rejects, and goes on to 39.
        FindStartLine = static_cast<std::int16_t>(LineCount());
    } else {
        FindStartLine = 0;
    }
    FindInReport();
}

// Searches from FindStartLine inclusive and leaves it on the hit. Callers must therefore set or
// move it first, or the same line is found again.
void FindInReport() {
    bool found = false;
    if (ControlChecked(FindTextDialog, ids::kFindReverse)) {
        for (; FindStartLine >= 0; --FindStartLine)
            if (ReportLineMatches() != 0) {
                found = true;
                break;
            }
    } else {
        const int count = LineCount();
        for (; FindStartLine < count; ++FindStartLine)
            if (ReportLineMatches() != 0) {
                found = true;
                break;
            }
    }
    if (found) {
        SetControlProperty(FindTextDialog, ids::kFindNextButton, KIT_PROP_ENABLED, 1);
        // Scrolls the hit to the top of the list before selecting it, so that it is in view.
        CurrentReportList.SetProperty(KIT_PROP_TOP_INDEX, static_cast<long>(FindStartLine));
        CurrentReportList.SelectItem(FindStartLine, 1);
    } else {
        SetControlProperty(FindTextDialog, ids::kFindNextButton, KIT_PROP_ENABLED, 0);
        ShowMessage(MSG_TEXT_NOT_FOUND, kWarningStyle, MainWindow);
    }
}

void FindNextInReport() {
    if (SelectCurrentReportList() != 1 || FindDialogOpen == 0) return;
    if (ControlChecked(FindTextDialog, ids::kFindReverse)) {
        if (FindStartLine > 0) --FindStartLine;
    } else if (FindStartLine < LineCount()) {
        // After a hit in the last of 40 lines this gives 40, where the forward loop has nothing to
        // test and the not-found message follows. Further calls stay at 40.
        ++FindStartLine;
    }
    FindInReport();
}

short ReportLineMatches() {
    // Lets the search start one past the end and keeps the list from being asked for a line it
    // does not have.
    if (FindStartLine < 0 || FindStartLine >= LineCount()) return 0;
    String line = CurrentReportList.GetItemText(FindStartLine);
    if (line.IsNull()) return 0;
    _WINDOW entry;
    entry.Set(FindTextDialog, ids::kFindTextEntry);
    String text = entry.GetString(KIT_PROP_TEXT);
    // Both sides are put in upper case, on local strings only, so neither the list nor the entry
    // field changes.
    if (!ControlChecked(FindTextDialog, ids::kFindCaseSensitive)) {
        line = GuiStrUpper(line);
        text = GuiStrUpper(text);
    }
    // The search gives a position, so 0 is a match at the start of the line and only a negative
    // number means none.
    return GuiStrSearch(line, text, 0) >= 0 ? 1 : 0;
}

void SaveReportText() {
    if (SelectCurrentReportList() != 1) return;
    // An empty report ends with a beep before a file name is asked for, so saving cannot replace a
    // file with an empty one.
    if (LineCount() < 1) {
        GuiBeep(2);
        return;
    }
    const String name = FileDialog(MainWindow, "Save Report", "*.*", FDS_SAVEAS_DIALOG | FDS_CENTER);
    // An empty name means that no file was chosen.
    if (name.IsEmpty()) return;
    // The question is asked only for an existing file, and any answer but Yes, closing the box
    // included, leaves that file alone.
    if (FileExists(name) &&
        ShowOwnMessage(MSG_CONFIRM_OVERWRITE, kYesNoStyle, "File exists", name + " already exists.  Overwrite the file?") !=
            MBID_YES)
        return;
    WriteReportFile(name);
}

void CopyReportSelection() {
    if (SelectCurrentReportList() != 1) return;
    int line = static_cast<int>(CurrentReportList.GetProperty(KIT_PROP_SELECTED));
    if (line == -1) {
        ShowMessage(MSG_NO_SELECTION, kWarningStyle, MainWindow);
        return;
    }
    String text;
    for (; line != -1; line = CurrentReportList.NextSelection(line)) {
        text += CurrentReportList.GetItemText(line);
        text += "\r\n";
    }
    CopyTextToClipboard(text);
}

MRESULT PrintReportDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return FrameProcedure(PrintReportDialog, window, message, mp1, mp2, InitPrintReportDialog,
                          [](ULONG kind, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                              // An empty result leaves the message to FrameProcedure, while the 0
                              // below marks a command as dealt with, including numbers that do
                              // nothing here.
                              if (kind != WM_COMMAND) return std::nullopt;
                              switch (SHORT1FROMMP(first)) {
                                  // No Dismiss is needed here, since PrintReportText closes the
                                  // dialog itself once it has read the options.
                                  case 1: PrintReportText(); break;
                                  case 2: PrintReportDialog.Dismiss(1); break;
                                  default: break;
                              }
                              return 0;
                          });
}

MRESULT FindTextDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return FrameProcedure(FindTextDialog, window, message, mp1, mp2, InitFindTextDialog,
                          [](ULONG kind, MPARAM first, MPARAM) -> std::optional<MRESULT> {
                              switch (kind) {
                                  case WM_COMMAND:
                                      switch (SHORT1FROMMP(first)) {
                                          // The dialog stays open after Ok, so that Find Next can
                                          // go on with the same text and options.
                                          case 1: StartFind(); break;
                                          case 2:
                                              FindTextDialog.Dismiss(1);
                                              FindDialogOpen = 0;
                                              break;
                                          case ids::kFindNextButton: FindNextInReport(); break;
                                          default: break;
                                      }
                                      return 0;
                                  // Closing the window clears the flag just as Cancel does, so
                                  // FindNextInReport stops reading the controls of a dialog that
                                  // is gone.
                                  case WM_CLOSE:
                                      FindDialogOpen = 0;
                                      FindTextDialog.Dismiss(0);
                                      return 0;
                                  default: return std::nullopt;
                              }
                          });
}

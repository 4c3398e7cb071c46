// Printing, finding, copying and saving the text of the report on top.
#pragma once

#include <cstdint>

#include "kit/string.h"
#include "kit/window.h"

enum : int {
    MSG_PRINTER_FAILED = 10,
    MSG_TEXT_NOT_FOUND = 11,
    MSG_NO_SELECTION = 15,
    // Own text: the report text could not be written (the file and why).
    MSG_REPORT_WRITE_FAILED = 18,
};

// Dialogs and their controls.
namespace ids {
inline constexpr int kPrintReport = 3109;
inline constexpr int kPrintOptions = 3110;
inline constexpr int kPrintAllText = 3111;
inline constexpr int kPrintSelectedText = 3112;
inline constexpr int kPrintCopies = 3113;
inline constexpr int kPrintCopiesSpin = 3114;
inline constexpr int kPrintIcon = 3117;
inline constexpr int kFindText = 3118;
inline constexpr int kFindTextGroup = 3119;
inline constexpr int kFindTextEntry = 3120;
inline constexpr int kFindOptions = 3121;
inline constexpr int kFindCaseSensitive = 3122;
inline constexpr int kFindFromSelection = 3123;
inline constexpr int kFindReverse = 3124;
inline constexpr int kFindNextButton = 3125;
inline constexpr int kFindIcon = 3128;
}  // namespace ids

// Index of the line the next search step starts at.
extern std::int16_t FindStartLine;

void RegisterReportOutputResources();

// Print Report, modal over the main window.
void RunPrintReportDialog();
// Find Text, with the null window as owner so the main window stays usable.
void RunFindTextDialog();

void PrintReportText();
void StartFind();
void FindInReport();
void FindNextInReport();
short ReportLineMatches();
void SaveReportText();
void CopyReportSelection();

MRESULT PrintReportDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT FindTextDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Where printed reports go: the kit's print library unless a test puts its
// own stand-in in place (nullptr: the print library again).
struct ReportPrinter {
    int (*open)(int queue);
    bool (*print)(int printer, const String& text);
    int (*close)(int printer);
};
void SetReportPrinter(const ReportPrinter* printer);

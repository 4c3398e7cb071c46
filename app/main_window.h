// Quorvant's main window: menu, tool bar, report notebook and status bar.
#pragma once

#include <cstdint>

#include "kit/string.h"
#include "kit/window.h"

// 1 from the main window's initialisation until the format-file list has
// done its first run.
extern std::int16_t FirstShowFlag;

// The message field when a read took no call for the reports.
inline constexpr const char* kNothingToReportText = "No calls in the log match the report criteria";

MRESULT MainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

void InitMainWindow();
void OnMainWindowFirstShow();
void OnLogReaderEnded();
void OnReportPageSelected(std::uint32_t previousPage, std::uint32_t newPage);
int QueryExit();
void LayoutMainWindow();
void RefreshMainWindow();
// The status hint handler (installed for ShowStatusHint): the text in field
// 3013 for four seconds.
void ShowMainWindowHint(const String& text);
void OnStatusTimer();
void EnableFormatMenuItems(int flag);
void EnableReportMenuItems(int flag);
void OpenCurrentFormat();
void SelectAllLines();
void DeselectAllLines();
void OpenPrintDialog();
void OpenFindDialog();
void ShowProductInfo();

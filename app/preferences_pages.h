// The five pages of the settings notebook that edit the program preferences.
#pragma once

#include "kit/window.h"

// Call once before the first InsertPreferencesPages, which loads the dialogs by their ids.
void RegisterPreferencesPagesResources();
// Does nothing while SettingsNotebookMode is non-zero.
void InsertPreferencesPages();
// Unloads the pages and closes the notebook without storing; edits not yet taken by
// StorePreferencesPages are lost.
void RemovePreferencesPages();
void StorePreferencesPages();  // the pages into Preferences

// One procedure for each page, set on it when InsertPreferencesPages loads it.
MRESULT FilePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT SavePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT DatePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT CountryPreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ProgramPreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Each page shows the Preferences values it edits.
void InitFilePreferencesPage();
void InitSavePreferencesPage();
void InitDatePreferencesPage();
void InitCountryPreferencesPage();
void InitProgramPreferencesPage();

namespace prefs_ids {
// The ids fill 3240 to 3262 without a gap. 3246 to 3248 and 3260 to 3262 have no name but belong
// to the radio rows, so don't give them to new controls.
inline constexpr int kFilePage = 3255;
inline constexpr int kLoadFileStatistics = 3256;
inline constexpr int kOpenLastFile = 3257;
inline constexpr int kDefaultReportGroup = 3258;
inline constexpr int kDefaultNone = 3259;  // DefaultReport 0; 3260..3262 are 1..3
inline constexpr int kSavePage = 3253;
inline constexpr int kConfirmations = 3254;
inline constexpr int kDatePage = 3243;
inline constexpr int kDateFormatGroup = 3244;
inline constexpr int kDateFormat1 = 3245;  // DateFormat 1; 3246..3248 are 2..4
inline constexpr int kIncludeDayOfWeek = 3249;
inline constexpr int kCountryPage = 3250;
inline constexpr int kCurrencySymbol = 3251;
inline constexpr int kCurrencyLabel = 3252;
inline constexpr int kProgramPage = 3240;
inline constexpr int kDisableButtonBar = 3241;
inline constexpr int kDisableHelpMessages = 3242;
}  // namespace prefs_ids

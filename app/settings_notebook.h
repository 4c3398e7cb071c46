// The settings notebook: one modal dialog for the report format's
// properties, the cost model and the program preferences.
#pragma once

#include <cstdint>

#include "kit/window.h"

inline constexpr int kSettingsNotebookDialog = 3160;
inline constexpr int kSettingsNotebookControl = 3161;

// Which page set is loaded: 0 none, 1 properties, 2 costs, 3 preferences.
// The openers set it before the dialog runs; each page set's insert sets it
// to its own value and its remove back to 0.
extern std::int16_t SettingsNotebookMode;

void RegisterSettingsNotebookResources();
void RunSettingsNotebook(int mode);  // 1 properties, 2 costs, 3 preferences

MRESULT SettingsNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
void InitSettingsNotebook();
void OnSettingsPageSelected(std::uint32_t pageId);
// Stores and removes the page set in use and starts what it changed; 1
// always, so that closing always ends the dialog.
short ApplySettingsNotebook();

// Sends a message to notebook 3161 of SettingsNotebook.
MRESULT SettingsNotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2);

// One page of a page set, already loaded.
struct SettingsPage {
    _WINDOW* page;
    const char* tab;
    const char* status;
};
// Inserts loaded pages into notebook 3161, the first page first and each
// later one right after the one before it, each with a major tab, a status
// line, automatic page size and its window object as page data.
void InsertSettingsPages(const SettingsPage* pages, int count);

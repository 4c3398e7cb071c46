// Sentrel.INI, the Properties notebook (3057) and its pages, and the
// Product Information dialog (3048).
#pragma once

#include "kit/window.h"

void LoadMonitorProfile();
void SaveMonitorProfile();
MRESULT MonitorPropertiesNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
// Registers the dialogs' resources with the kit.
void RegisterMonitorSettingsResources();

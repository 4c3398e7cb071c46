#include "monitor/monitor_settings.h"

#include "monitor/window_objects.h"

void LoadMonitorProfile() {}
void SaveMonitorProfile() {}

MRESULT MonitorPropertiesNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&MonitorPropertiesNotebook);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(MonitorPropertiesNotebook.Module());
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

MRESULT MonitorProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&MonitorProductInfoDialog);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(MonitorProductInfoDialog.Module());
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

void RegisterMonitorSettingsResources() {}

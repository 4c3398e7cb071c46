/*
 * Holds the monitor's shared window objects and the message handling its dialogs have in common.
 * The control helpers bind a temporary window object to a control id and read or write one
 * property through it; the Main variants do so on MonitorMainWindow. SimpleDialogProc passes a
 * message to CommonDialogMessage first, and only when that leaves it unhandled runs the dialog's
 * init or command, or default processing.
 */
#include "monitor/window_objects.h"

_WINDOW MonitorMainWindow;
_WINDOW ConnectionSetupDialog;
_WINDOW MonitorLogPage;
_WINDOW MonitorProductInfoDialog;
_WINDOW MonitorPropertiesNotebook;
_WINDOW MonitorPortPage;
_WINDOW MonitorWindowPage;
_WINDOW MonitorTimePage;

long ControlProperty(const _WINDOW& window, int id, int property) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetProperty(property);
}

void SetControlProperty(const _WINDOW& window, int id, int property, long value) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(property, value);
}

String ControlText(const _WINDOW& window, int id) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetString(KIT_PROP_TEXT);
}

void SetControlText(const _WINDOW& window, int id, const String& text) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(KIT_PROP_TEXT, text);
}

long MainControlProperty(int id, int property) { return ControlProperty(MonitorMainWindow, id, property); }

void SetMainControlProperty(int id, int property, long value) {
    SetControlProperty(MonitorMainWindow, id, property, value);
}

void SetMainControlText(int id, const String& text) { SetControlText(MonitorMainWindow, id, text); }

String MainControlText(int id) { return ControlText(MonitorMainWindow, id); }

// A null pointer counts as no change, and so does a pure move, which does not set SWP_SIZE.
bool WindowSizeChanged(MPARAM mp1) {
    const auto* swp = reinterpret_cast<const SWP*>(mp1);
    return swp != nullptr && (swp[0].fl & SWP_SIZE) != 0;
}

MRESULT CommonDialogMessage(_WINDOW& dialog, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, bool& handled) {
    handled = true;
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&dialog);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(dialog.Module());
        default: break;
    }
    // The two queries above are answered even before the object has its window. Everything below,
    // init included, can rely on a handle.
    if (dialog.Handle() == 0) return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
    switch (message) {
        case KIT_MSG_SELECT_HELP:
            GuiSetHlpFile(0, nullptr);
            return 1;
        case WM_WINDOWPOSCHANGED:
            if (WindowSizeChanged(mp1)) GuiBroadcastMsg(dialog, KIT_MSG_RELAYOUT, 0, 0);
            return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
        default: break;
    }
    // The 0 returned here is no answer; the caller must look at handled first.
    handled = false;
    return 0;
}

MRESULT SimpleDialogProc(_WINDOW& dialog, void (*init)(), void (*command)(int), HWND window, ULONG message,
                         MPARAM mp1, MPARAM mp2) {
    bool handled = false;
    const MRESULT result = CommonDialogMessage(dialog, window, message, mp1, mp2, handled);
    if (handled) return result;
    switch (message) {
        case KIT_MSG_INIT_WINDOW:
            init();
            return 0;
        case WM_COMMAND:
            // A missing command function still ends in 0, which keeps WM_COMMAND from the default
            // procedure.
            if (command != nullptr) command(SHORT1FROMMP(mp1));
            return 0;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

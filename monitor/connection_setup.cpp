#include "monitor/connection_setup.h"

#include "monitor/window_objects.h"

MRESULT ConnectionSetupDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&ConnectionSetupDialog);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(ConnectionSetupDialog.Module());
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

void RegisterConnectionSetupResources() {}

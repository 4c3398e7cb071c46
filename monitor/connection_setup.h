// The Connection Setup dialog (3024).
#pragma once

#include "kit/window.h"

MRESULT ConnectionSetupDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
// Registers the dialog's resources with the kit.
void RegisterConnectionSetupResources();

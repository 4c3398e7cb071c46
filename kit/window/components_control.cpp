// The all-in-one entry of the kit's components.
#include "kit/components.h"

// Hands the anchor to the GuiRegister functions one by one; the two window procedures at the end
// are called with zeros instead.
void GuiRegisterComponents(HAB anchor) {
    GuiRegisterSpinButton(anchor);
    GuiRegisterNotebook(anchor);
    GuiRegisterContainer(anchor);
    GuiRegisterStatusBar(anchor);
    GuiRegisterStatusField(anchor);
    GuiRegisterToolBar(anchor);
    GuiRegisterPicButton(anchor);
    GuiRegisterXEntryField(anchor);
    GuiGraphWndProc(0, 0, 0, 0);
    GuiTimerWndProc(0, 0, 0, 0);
}

/*
 * Centres a dialog over the main window by one sum per axis, both worked out before either
 * coordinate is set.
 */
#include "app/dialog_placement.h"

#include "engine/window_objects.h"

long CentredOver(long position, long size, long dialogSize, CentreArithmetic arithmetic) {
    if (arithmetic == CentreArithmetic::Long) return position + size / 2 - dialogSize / 2;
    // The operands are promoted to int, so the sum itself does not wrap: 32767 + 2 / 2 is 32768,
    // and only the ShortThrough cast makes it -32768.
    const long centred = static_cast<short>(position) + static_cast<short>(size) / 2 - static_cast<short>(dialogSize) / 2;
    return arithmetic == CentreArithmetic::ShortThrough ? static_cast<short>(centred) : centred;
}

void CentreOverMainWindow(_WINDOW& dialog, CentreArithmetic arithmetic) {
    const long x = CentredOver(MainWindow.GetProperty(KIT_PROP_X), MainWindow.GetProperty(KIT_PROP_WIDTH),
                               dialog.GetProperty(KIT_PROP_WIDTH), arithmetic);
    const long y = CentredOver(MainWindow.GetProperty(KIT_PROP_Y), MainWindow.GetProperty(KIT_PROP_HEIGHT),
                               dialog.GetProperty(KIT_PROP_HEIGHT), arithmetic);
    dialog.SetProperty(KIT_PROP_X, x);
    dialog.SetProperty(KIT_PROP_Y, y);
}

// Where Quorvant's dialogs are placed when they open.
#pragma once

#include "kit/window.h"

// How the numbers of a centring are carried. Some dialogs keep the 16-bit
// window coordinates they were first written with; wider values only tell
// the ways apart.
enum class CentreArithmetic {
    Long,          // the kit's values as they are
    ShortInputs,   // the main window's place and each size cut to 16 bits first
    ShortThrough,  // as ShortInputs, and the result cut to 16 bits as well
};

// One axis: position + size / 2 - dialogSize / 2, each halving truncated toward zero.
long CentredOver(long position, long size, long dialogSize, CentreArithmetic arithmetic = CentreArithmetic::Long);

// Centres dialog over MainWindow (KIT_PROP_X/Y/WIDTH/HEIGHT).
void CentreOverMainWindow(_WINDOW& dialog, CentreArithmetic arithmetic = CentreArithmetic::Long);

// Small pieces of the frame-procedure pattern shared by Quorvant's windows.
#pragma once

#include "kit/window.h"

// WM_WINDOWPOSCHANGED: does the new position (the first SWP) change the size?
inline bool WindowSizeChanged(MPARAM mp1, MPARAM) {
    const auto* swp = reinterpret_cast<const SWP*>(mp1);
    return swp != nullptr && (swp[0].fl & SWP_SIZE) != 0;
}

// Styles of the usual visible controls, for the rows of resource tables. A
// control with other needs spells its style out.
#pragma once

#include "kit/resources.h"

namespace kit::styles {

inline constexpr unsigned long kText = 0UL | SS_TEXT | DT_LEFT | DT_VCENTER | DT_MNEMONIC | WS_VISIBLE;
inline constexpr unsigned long kGroupBox = 0UL | SS_GROUPBOX | DT_MNEMONIC | WS_VISIBLE;
inline constexpr unsigned long kEntry =
    0UL | ES_LEFT | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | WS_GROUP | WS_VISIBLE;
inline constexpr unsigned long kSpin = 0UL | WS_TABSTOP | WS_GROUP | WS_VISIBLE;
inline constexpr unsigned long kCheck = 0UL | BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE;
// The first radio button of a group starts it and takes the tab stop.
inline constexpr unsigned long kFirstRadio = 0UL | BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE;
inline constexpr unsigned long kRadio = 0UL | BS_AUTORADIOBUTTON | WS_VISIBLE;
inline constexpr unsigned long kButton = 0UL | BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE;

}  // namespace kit::styles

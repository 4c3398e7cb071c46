// The program options (kept in QUORVANT.INI by the shell).
#pragma once

#include <cstdint>

#include "kit/string.h"

struct PreferencesRecord {
    std::int16_t LoadFileStatistics = 0;  // default 1
    std::int16_t OpenLastFile = 0;        // default 0
    std::int16_t DefaultReport = 0;       // default 2: 0 none, 1 Summary, 2 Detail, 3 Chart
    std::int16_t Confirmations = 0;       // default 1
    std::int16_t DateFormat = 0;          // default 4; 1 to 4
    std::int16_t IncludeDayOfWeek = 0;    // default 1
    std::int16_t DisableButtonBar = 0;    // default 0
    std::int16_t DisableHelpMessages = 0; // default 0
    String CurrencySymbol;                // default "$", never stored empty
};

// Zero and null until the shell sets the defaults.
extern PreferencesRecord Preferences;

// Texts of MainWindow's status fields, reachable from the engine.
#pragma once

#include <functional>
#include <vector>

#include "kit/string.h"

enum : int {
    STATUS_FIELD_FILE = 3012,
    STATUS_FIELD_TEXT = 3013,
    STATUS_FIELD_DATE = 3014,
};

// Puts text into a status field of MainWindow when it is loaded.
void SetStatusField(int fieldId, const String& text);

// A command hint or confirmation in field 3013. Without a handler it is put
// there directly (nothing when Preferences.DisableHelpMessages is set); the
// shell installs its own, which also restarts the hint timer.
void ShowStatusHint(const String& text);
using StatusHintHandler = std::function<void(const String&)>;
void SetStatusHintHandler(StatusHintHandler handler);  // empty: the direct form

// For tests: while recording, hints and field texts are kept (and still shown).
struct RecordedStatusText {
    int fieldId;  // 0 for a hint
    String text;
};
void RecordStatusTexts(bool on);  // on also clears what was kept
std::vector<RecordedStatusText> RecordedStatusTexts();

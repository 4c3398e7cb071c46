/*
 * Keeps a copy of a status text while recording is on, then shows it: a field text goes straight
 * to its control, a hint to the installed handler or, without one, to field 3013. One mutex guards
 * the handler, the recording flag and the kept texts. It is released before a handler or window is
 * called.
 */
#include "engine/status_text.h"

#include <mutex>

#include "engine/preferences.h"
#include "engine/window_objects.h"

namespace {

std::mutex statusMutex;
StatusHintHandler hintHandler;
bool recording = false;
std::vector<RecordedStatusText> recorded;

void Record(int fieldId, const String& text) {
    std::lock_guard lock(statusMutex);
    if (recording) recorded.push_back({fieldId, text});
}

void PutIntoField(int fieldId, const String& text) {
    if (!MainWindow.IsLoaded()) return;
    _WINDOW field;
    field.Set(MainWindow, fieldId);
    field.SetProperty(KIT_PROP_TEXT, text);
}

}  // namespace

void SetStatusField(int fieldId, const String& text) {
    Record(fieldId, text);
    PutIntoField(fieldId, text);
}

void ShowStatusHint(const String& text) {
    Record(0, text);
    StatusHintHandler handler;
    {
        // Copied under the lock but called after it: statusMutex is not recursive, so a handler
        // that calls SetStatusField would otherwise deadlock.
        std::lock_guard lock(statusMutex);
        handler = hintHandler;
    }
    if (handler) {
        handler(text);
        return;
    }
    if (Preferences.DisableHelpMessages != 0) return;
    PutIntoField(STATUS_FIELD_TEXT, text);
}

void SetStatusHintHandler(StatusHintHandler handler) {
    std::lock_guard lock(statusMutex);
    hintHandler = std::move(handler);
}

void RecordStatusTexts(bool on) {
    std::lock_guard lock(statusMutex);
    recording = on;
    // Runs for off as well, so kept texts must be fetched before recording stops.
    recorded.clear();
}

std::vector<RecordedStatusText> RecordedStatusTexts() {
    std::lock_guard lock(statusMutex);
    return recorded;
}

// A control of a window, by its id, read or set through a window object
// bound for the one call.
#pragma once

#include "kit/string.h"
#include "kit/window.h"

inline long ControlProperty(const _WINDOW& window, int id, int property) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetProperty(property);
}
inline void SetControlProperty(const _WINDOW& window, int id, int property, long value) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(property, value);
}
inline String ControlText(const _WINDOW& window, int id) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetString(KIT_PROP_TEXT);
}
inline void SetControlText(const _WINDOW& window, int id, const String& text) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(KIT_PROP_TEXT, text);
}
inline bool ControlChecked(const _WINDOW& window, int id) { return ControlProperty(window, id, KIT_PROP_CHECKED) != 0; }

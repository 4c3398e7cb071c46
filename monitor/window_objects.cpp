#include "monitor/window_objects.h"

_WINDOW MonitorMainWindow;
_WINDOW ConnectionSetupDialog;
_WINDOW MonitorLogPage;
_WINDOW MonitorProductInfoDialog;
_WINDOW MonitorPropertiesNotebook;
_WINDOW MonitorPortPage;
_WINDOW MonitorWindowPage;
_WINDOW MonitorTimePage;

long ControlProperty(const _WINDOW& window, int id, int property) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetProperty(property);
}

void SetControlProperty(const _WINDOW& window, int id, int property, long value) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(property, value);
}

String ControlText(const _WINDOW& window, int id) {
    _WINDOW control;
    control.Set(window, id);
    return control.GetString(KIT_PROP_TEXT);
}

void SetControlText(const _WINDOW& window, int id, const String& text) {
    _WINDOW control;
    control.Set(window, id);
    control.SetProperty(KIT_PROP_TEXT, text);
}

long MainControlProperty(int id, int property) { return ControlProperty(MonitorMainWindow, id, property); }

void SetMainControlProperty(int id, int property, long value) {
    SetControlProperty(MonitorMainWindow, id, property, value);
}

void SetMainControlText(int id, const String& text) { SetControlText(MonitorMainWindow, id, text); }

String MainControlText(int id) { return ControlText(MonitorMainWindow, id); }

#include "monitor/window_objects.h"

_WINDOW MonitorMainWindow;
_WINDOW ConnectionSetupDialog;
_WINDOW MonitorLogPage;
_WINDOW MonitorProductInfoDialog;
_WINDOW MonitorPropertiesNotebook;
_WINDOW MonitorPortPage;
_WINDOW MonitorWindowPage;
_WINDOW MonitorTimePage;

long MainControlProperty(int id, int property) {
    _WINDOW control;
    control.Set(MonitorMainWindow, id);
    return control.GetProperty(property);
}

void SetMainControlProperty(int id, int property, long value) {
    _WINDOW control;
    control.Set(MonitorMainWindow, id);
    control.SetProperty(property, value);
}

void SetMainControlText(int id, const String& text) {
    _WINDOW control;
    control.Set(MonitorMainWindow, id);
    control.SetProperty(KIT_PROP_TEXT, text);
}

String MainControlText(int id) {
    _WINDOW control;
    control.Set(MonitorMainWindow, id);
    return control.GetString(KIT_PROP_TEXT);
}

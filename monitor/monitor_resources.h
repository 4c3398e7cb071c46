// Sentrel's window resources: the main window, its menu, accelerators,
// help table and pictures; the other dialogs register their own.
#pragma once

void RegisterMonitorResources();

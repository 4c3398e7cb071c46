// The settings notebook: one modal dialog for the report format's
// properties, the cost model and the program preferences.
#pragma once

void RegisterSettingsNotebookResources();
void RunSettingsNotebook(int mode);  // 1 properties, 2 costs, 3 preferences

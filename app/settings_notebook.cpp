#include "app/settings_notebook.h"

void RegisterSettingsNotebookResources() {}
void RunSettingsNotebook(int) {}

#include "app/preferences_pages.h"

void RegisterPreferencesPagesResources() {}
void InsertPreferencesPages() {}
void RemovePreferencesPages() {}
void StorePreferencesPages() {}

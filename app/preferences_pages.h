// The five pages of the settings notebook that edit the program preferences.
#pragma once

void RegisterPreferencesPagesResources();
void InsertPreferencesPages();
void RemovePreferencesPages();
void StorePreferencesPages();  // the pages into Preferences

/*
 * Defines the one options record shared by users of the header.
 */
#include "engine/preferences.h"

PreferencesRecord Preferences;

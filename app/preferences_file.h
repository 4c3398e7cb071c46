// The program options and the window settings kept in QUORVANT.INI.
#pragma once

#include <cstdint>

#include "kit/string.h"

// What QUORVANT.INI keeps besides the Preferences record and the current
// format file: the main window's place, four windows' fonts and colours and
// the chart options. The defaults are those of a first start.
struct StoredWindowSettings {
    String summaryFont = "5.System VIO";
    String detailFont = "5.System VIO";
    String notebookFont = "defaultfnt";
    String containerFont = "defaultfnt";
    // Background and foreground of the summary list, the detail list, the
    // report notebook and the format-file container.
    std::int32_t colours[8] = {0x008000, 0xFFFFFF, 0x000080, 0xFFFFFF, 0xCCCCCC, 0x000000, 0xFFFFFF, 0x000000};
    std::int16_t x = 0, y = 0, width = 600, height = 480;
    std::int16_t chartPoints = 20;
    std::int16_t chartUnit = 1;  // 0 Hrs, 1 Mins, 2 Secs
    std::int16_t chartKind = 1;  // 0 Summary, 1 Detail, 2 Transfers, 3 Costs
};

// Every field of Preferences to its default.
void SetDefaultPreferences();
// Reads QUORVANT.INI of the current directory when there is one and applies
// it (or the defaults) to the record and the windows.
void LoadPreferences();
// Collects the values from the record and the windows and writes the profile;
// a profile that cannot be written is said once, in MSG_PROFILE_WRITE_FAILED.
void SavePreferences();

// Own text: a profile (QUORVANT.INI, COST.INI) could not be written.
enum : int { MSG_PROFILE_WRITE_FAILED = 21 };
// Tells that what (as "settings" or "costs") could not be saved in path.
void ProfileWriteFailed(const String& what, const String& path);

// The profile halves, without windows. Reading fills Preferences,
// CurrentFormatFile and settings with what the file holds and leaves the rest
// as it was; false when there is no file or it cannot be opened.
bool ReadPreferencesProfile(const String& path, StoredWindowSettings& settings);
bool WritePreferencesProfile(const String& path, const StoredWindowSettings& settings);
// The full name of QUORVANT.INI in the current directory.
String PreferencesProfilePath();

/*
 * Defines the globals that the monitor's other sources read and write, with the values they hold
 * before a profile is loaded. SetProfilePath builds the profile's location from ProgramName and
 * the current directory, so it must run before the profile is opened through ProfilePath.
 */
#include "monitor/monitor_records.h"

#include <filesystem>
#include <system_error>

const char* const ProgramTypeTexts[kProgramTypeCount] = {
    "Default",         "OS/2 PM",        "OS/2 window", "OS/2 full screen",
    "Win window",      "Win full screen", "DOS window",  "DOS full screen",
};

ConnectionTableRecord ConnectionTable;
// The flags are positional by MonitorFlag: the title shows name and current time, carrier
// detection is on and the COM port is 2.
MonitorSettingsRecord MonitorSettings = {{0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2}, String(), String(), String(),
                                         String(), -1, -1};
String ProgramName = "Sentrel";
String ProfilePath;
String ProfileDrive;
String ProfileDirectory;
std::atomic<std::uint32_t> LaunchedProgram{0};
HSWITCH SwitchEntryHandle = 0;
String SwitchEntryTitle;

void ClearConnectionTable() {
    for (int i = 0; i < MAX_CONNECTIONS; ++i) {
        ConnectionTable.logFile[i] = String();
        ConnectionTable.program[i] = String();
        ConnectionTable.programType[i] = 0;
        ConnectionTable.totalSeconds[i] = 0;
        ConnectionTable.nextResetDate[i] = 0.0;
    }
}

// The system editor is the desktop's opener; the reporting program lies
// where the installer puts it by default.
String DefaultEditor() { return String("xdg-open"); }
String DefaultReportingProgram() { return String("/Quorvant/quorvant"); }

void SetProfilePath() {
    std::error_code error;
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) current = "/";
    const std::filesystem::path full = current / (ProgramName.Std() + ".INI");
    ProfilePath = String(full.string());
    ProfileDrive = String::Empty();  // no drive letters
    std::string directory = full.parent_path().string();
    // Ensures the closing slash: /home/x becomes /home/x/, while the root is already "/" and stays
    // a single slash.
    if (directory.empty() || directory.back() != '/') directory += '/';
    ProfileDirectory = String(directory);
}

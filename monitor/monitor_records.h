// The records the whole monitor shares: the connection table, the monitor
// settings and the process-wide state of the program.
#pragma once

#include <atomic>
#include <cstdint>

#include "kit/date.h"
#include "kit/string.h"
#include "kit/window.h"

inline constexpr int MAX_CONNECTIONS = 50;

// Program types of a connection's communication program.
enum ProgramType : std::int16_t {
    PROGRAM_DEFAULT = 0,
    PROGRAM_OS2_PM = 1,
    PROGRAM_OS2_WINDOW = 2,
    PROGRAM_OS2_FULLSCREEN = 3,
    PROGRAM_WIN_WINDOW = 4,
    PROGRAM_WIN_FULLSCREEN = 5,
    PROGRAM_DOS_WINDOW = 6,
    PROGRAM_DOS_FULLSCREEN = 7,
};
inline constexpr int kProgramTypeCount = 8;
// The texts of the program types, in value order.
extern const char* const ProgramTypeTexts[kProgramTypeCount];

// Parallel arrays indexed by the position in the connection list 3001; the
// connection's name is only the item text of that list. The number of
// connections is the number of items in the list.
struct ConnectionTableRecord {
    String logFile[MAX_CONNECTIONS];        // "<NONE>": no log
    String program[MAX_CONNECTIONS];        // executable, a blank, parameters
    std::int16_t programType[MAX_CONNECTIONS];
    std::int32_t totalSeconds[MAX_CONNECTIONS];
    DateValue nextResetDate[MAX_CONNECTIONS];
};
extern ConnectionTableRecord ConnectionTable;
// Zeroes the program types, totals and next reset dates and nulls the texts.
void ClearConnectionTable();

// The twelve 16-bit flags of the settings, in their stored order.
enum MonitorFlag : int {
    FLAG_MINIMISE_ON_CONNECT = 0,
    FLAG_TITLE_NAME = 1,
    FLAG_TITLE_TOTAL = 2,
    FLAG_TITLE_CURRENT = 3,
    FLAG_TITLE_DAYS = 4,
    FLAG_TITLE_RECV_BYTES = 5,
    FLAG_TITLE_RECV_CPS = 6,
    FLAG_TITLE_SEND_BYTES = 7,
    FLAG_TITLE_SEND_CPS = 8,
    FLAG_RESET_MONTHLY = 9,
    FLAG_CARRIER_DETECTION = 10,
    FLAG_COM_PORT = 11,
};
inline constexpr int kMonitorFlagCount = 12;

// The window position lives in the main window, the alarm minutes in spin
// 3006 and the update interval in the timer control (milliseconds).
struct MonitorSettingsRecord {
    std::int16_t flags[kMonitorFlagCount];
    String logPath;           // ends in "/"
    String editor;
    String alarmSound;        // "<BEEP>", "<DEFAULT>" or a sound file
    String reportingProgram;
    std::int32_t backgroundColour;  // 0xRRGGBB, -1 not set
    std::int32_t foregroundColour;
};
extern MonitorSettingsRecord MonitorSettings;

// Defaults of the texts (the boot drive is the root, no drive letter).
inline constexpr const char* kDefaultAlarmSound = "<BEEP>";
String DefaultEditor();
String DefaultReportingProgram();

// "Sentrel": title, switch-list title, profile application and file name.
extern String ProgramName;
// The profile's full path and its drive ("" here) and directory (with its
// trailing "/"), taken at start-up.
extern String ProfilePath;
extern String ProfileDrive;
extern String ProfileDirectory;
// Sets the three from ProgramName + ".INI" in the current directory.
void SetProfilePath();

// Handle of the communication program started by Launch; 0 none.
extern std::atomic<std::uint32_t> LaunchedProgram;

// The switch-list entry.
extern HSWITCH SwitchEntryHandle;
extern String SwitchEntryTitle;

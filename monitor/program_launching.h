// Starting the communication program, the reporting program and the editor;
// the alarm sound; the helpers the dialogs share (command-line split, the
// first text of a file dialog, centring on the desktop).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "kit/string.h"
#include "kit/window.h"

// Session categories of the program starter, one per program type.
enum SessionCategory : int {
    PROG_DEFAULT = 0,
    PROG_PM,
    PROG_WINDOWABLEVIO,
    PROG_FULLSCREEN,
    PROG_31_ENHSEAMLESSCOMMON,
    PROG_31_ENH,
    PROG_WINDOWEDVDM,
    PROG_VDM,
};
SessionCategory SessionCategoryOf(int programType);
// Text-mode sessions run in the desktop's terminal emulator.
bool IsTextModeSession(SessionCategory category);

inline constexpr int ALARM_BEEP_COUNT = 4;
inline constexpr int ALARM_BEEP_HZ = 523;
inline constexpr int ALARM_BEEP_MS = 500;
inline constexpr int kAlarmStackBytes = 20480;

// What the program starter is asked; a missing start directory is empty.
struct ProgramStart {
    String executable;
    String parameters;
    String startDirectory;
    SessionCategory category = PROG_DEFAULT;
    // The parameters are one argument (a file name), not split at blanks.
    bool oneArgument = false;
};
// The application handle of the started program, 0 when it could not be
// started. Its end is posted to the main window as WM_APPTERMINATENOTIFY
// with the handle as the first parameter.
std::uint32_t StartProgram(const String& executable, const String& parameters, const String& startDirectory,
                           int programType, bool oneArgument = false);
// The starter StartProgram uses; an empty one restores the system's (tests
// put their own in).
using ProgramStarter = std::function<std::uint32_t(const ProgramStart&)>;
void SetProgramStarter(ProgramStarter starter);
// The system's starter: spawns the program with an argument vector (the
// executable, then the parameters split at blanks, double quotes grouping),
// in the start directory when it exists, in a terminal for text sessions.
std::uint32_t SystemStartProgram(const ProgramStart& start);
// The argument vector of a start (without the terminal).
std::vector<String> ProgramArguments(const String& executable, const String& parameters);

void LaunchCommProgram();
void LaunchReportProgram();
void ViewConnectionLog(const String& logFileText);
String ProgramExecutable(const String& commandLine);
String ProgramParameters(const String& commandLine);

// First text of a file dialog for a field's path: its directory + "/*.*",
// the profile's drive + "/*.*" when the path holds no separator.
String FileDialogMask(const String& path);
// The file dialog of a Find button, starting at FileDialogMask of the
// field's path: a chosen file replaces the field.
void FindInto(const _WINDOW& dialog, int field, const char* title);
short CentreX(long width);
short CentreY(long height);
// Moves a dialog to the middle of the desktop.
void CentreOnScreen(_WINDOW& dialog);

// Thread body: plays MonitorSettings' alarm sound.
void SoundAlarm();
// Replaces the alarm sound while alarm threads may be reading it (a text
// copied while it is being replaced would be torn).
void SetAlarmSound(const String& sound);
// Plays a sound file through the sound library, loaded for this play only:
// one error beep when the library is missing, two when it lacks a function,
// three when the file cannot be played.
void PlaySoundFile(const String& fileName);
// The sound library's file name (tests point it elsewhere); null restores it.
void SetSoundLibrary(const String& libraryName);

#include "monitor/program_launching.h"

void LaunchCommProgram() {}
void LaunchReportProgram() {}
void ViewConnectionLog(const String&) {}

String ProgramExecutable(const String& commandLine) {
    const int blank = commandLine.Find(' ');
    return blank < 0 ? commandLine : commandLine.Left(blank);
}

String ProgramParameters(const String& commandLine) {
    const int blank = commandLine.Find(' ');
    return blank < 0 ? String::Empty() : commandLine.Mid(blank + 1);
}

void SoundAlarm() {}

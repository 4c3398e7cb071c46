// Starting the communication program, the reporting program and the editor;
// the alarm sound.
#pragma once

#include "kit/string.h"

void LaunchCommProgram();
void LaunchReportProgram();
void ViewConnectionLog(const String& logFileText);
String ProgramExecutable(const String& commandLine);
String ProgramParameters(const String& commandLine);
// Thread body: plays MonitorSettings' alarm sound.
void SoundAlarm();

// Report format files (*.CFG): loading, parsing and saving ReportFormat.
#pragma once

#include <cstdint>

#include "kit/string.h"

// Message numbers of the message file.
enum : int {
    MSG_FORMAT_OPEN_FAILED = 3,
    MSG_FORMAT_WRITE_FAILED = 4,
};

// The report format file in use; a bare name is in the current directory.
extern String CurrentFormatFile;
// 1 while ReportFormat holds changes that are not saved.
extern std::int16_t FormatModifiedFlag;

// Resets ReportFormat and fills it from the file; when the file cannot be
// opened, shows MSG_FORMAT_OPEN_FAILED and leaves the record as it was.
void LoadFormatFile(const String& path);
// Stores the value of one "key = 'value'" line into its field.
void ParseFormatLine(const String& line);
// Writes ReportFormat to CurrentFormatFile, shows "Format file saved" and
// clears FormatModifiedFlag; MSG_FORMAT_WRITE_FAILED when it cannot be opened.
// False when nothing was saved.
bool SaveFormatFile();

// The connection log: one line appended per session start and end.
#pragma once

#include "kit/date.h"
#include "kit/string.h"

// "dd/mm/yy hh:mm:ss " + text appended to the file as one line; false when
// the file could not be opened or written, and then error (when given) is
// the system's error number.
bool AppendConnectionLogLine(const String& fileName, DateValue moment, const String& text, int* error = nullptr);
// The date and time of day of a moment as the log writes them.
String ConnectionLogStamp(DateValue moment);

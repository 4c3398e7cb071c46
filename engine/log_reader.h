// The log reader: reads the log of the report format in use on a worker
// thread and feeds the line interpreter with the lines of the date and time
// window.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "kit/date.h"
#include "kit/string.h"
#include "kit/thread.h"

// Message numbers of the message file.
enum : int {
    MSG_LOG_OPEN_FAILED = 8,
    MSG_LOG_MISSING = 9,
    MSG_LOG_READ_FAILED = 12,
};

// The most bytes of a log line that are read; the rest of a longer line (a
// damaged log, a file that is no log) is passed over up to its line end.
inline constexpr std::size_t kLogLineLimit = 64 * 1024;

// Lines per block: the unit of reading, of the progress text and of the skip.
inline constexpr int kLogBlockLines = 100;

// 1: the log must be read (again). Cleared by a read that was not stopped.
extern std::atomic<std::int16_t> LogReadPendingFlag;
// 1 stops the log reader, the detail report builder and the log contents
// lister. Atomic because other threads set it while a worker polls it.
extern std::atomic<std::int16_t> StopFlag;

// modified not 0 becomes FormatModifiedFlag, read not 0 LogReadPendingFlag.
// When the format names a log, sets StopFlag and starts a reader owned by
// MainWindow (notify 1) or by no window; otherwise gives an empty Thread.
// A reader that is still running stops at its next line, and the new one
// begins only after it has ended; the caller never waits.
Thread StartLogReader(std::int16_t modified, std::int16_t read, std::int16_t notify);
// The reader of the newest StartLogReader that started one, when that call
// had notify 1; empty otherwise (also before the first). The main window
// acts only on its end.
Thread NewestNotifyingReader();

// The reader's body: reads the log of ReportFormat when LogReadPendingFlag is
// set, then hands the statistics to the format-file list.
void ReadLogFile();
// For tests: runs before each block a read takes; what it throws fails the
// read as running out of memory does. Null for none.
void SetLogBlockHook(void (*hook)());

// A DateValue at midnight from "day/month/year". A year of 0 to 99 lies in the
// century of today's date; "00/00/00" gives 1 January of the century's year
// 00. A month outside 1..12 is taken as the nearest of them, a day outside
// its month as the nearest day of the month.
DateValue ParseDateText(const String& text);
// The same with the century's first year given (for example 2000).
DateValue ParseDateText(std::string_view text, int centuryYear);
// The first year of the century of today's date.
int CurrentCenturyYear();

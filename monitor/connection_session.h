// Going online and offline, the session's timing, the connection's total
// with its monthly reset, and the main window's displays and title.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "kit/date.h"
#include "kit/string.h"

// Session state. The carrier thread and the main thread both run SetOnline,
// so the words are atomic (a plain word shared by threads is a data race).
extern std::atomic<DateValue> SessionStart;
extern std::atomic<std::int32_t> ElapsedSeconds;
extern std::atomic<std::int16_t> CurrentConnection;  // -1: none
extern std::atomic<std::int16_t> AlarmFired;

// 1: go online; any other value: go offline.
void SetOnline(short online);
// Whether a session runs: the connection table and the port then stay as
// they are, even from a dialog that was opened before the carrier came.
bool SessionOnline();
// Statics 3009, 3011, 3013, 3017, 3019, the title and the switch-list title.
void UpdateMonitorDisplay();

String MonitorDurationText(std::int32_t seconds);
String ZeroPadSigned(const String& number, short width);
DateValue NextResetDate(short day);
short DaysSinceReset(DateValue nextReset);
// The file to open for a log file text, empty for no log.
String ResolveLogFileName(const String& logFileText);

// Whole seconds from SessionStart to now, truncated toward zero. utcOffset
// is local time's distance from UTC at now: a change to or from summer time
// during the session does not count as time online.
std::int32_t SessionSecondsAt(DateValue now, std::int32_t utcOffset);

// The monitor's clock: the local date and time (tests set their own).
DateValue MonitorNow();
// The same, with local time's distance from UTC at that moment in seconds.
DateValue MonitorNow(std::int32_t& utcOffset);
// utcOffset: how far local time is ahead of UTC, in seconds (0 when not given).
void SetMonitorClock(std::function<DateValue()> clock,  // empty: the real clock
                     std::function<std::int32_t()> utcOffset = {});

#include "monitor/connection_session.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <system_error>

#include "kit/files.h"
#include "kit/messages.h"
#include "kit/thread.h"
#include "kit/window.h"
#include "monitor/connection_log.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/port_monitor.h"
#include "monitor/window_objects.h"

using namespace monitor_ids;

// Each value is atomic by itself, not the group: a reader on another thread can see a new
// SessionStart beside the ElapsedSeconds of the session before.
std::atomic<DateValue> SessionStart{0.0};
std::atomic<std::int32_t> ElapsedSeconds{0};
std::atomic<std::int16_t> CurrentConnection{-1};
std::atomic<std::int16_t> AlarmFired{0};

namespace {

std::mutex clockMutex;
std::function<DateValue()> testClock;
std::function<std::int32_t()> testUtcOffset;
// Local time's distance from UTC when the session began.
std::atomic<std::int32_t> sessionStartUtcOffset{0};

// A whole number of the given type, truncated toward zero and held inside
// the type's range (a damaged date or total must not wrap or trap).
template <typename T>
T ClampTruncate(long double value) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it. The
    // limits are tested before the cast for the same reason: 2147483650 as a 32-bit value gives
    // 2147483647.
    if (std::isnan(value)) return 0;
    const long double truncated = std::trunc(value);
    if (truncated <= static_cast<long double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (truncated >= static_cast<long double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(truncated);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    return ClampTruncate<std::int32_t>(static_cast<long double>(a) + static_cast<long double>(b));
}

// The current connection when it names an entry of the table, else -1.
int ValidConnection() {
    // Loaded once, so the value tested is the value returned even if another thread changes the
    // connection in between.
    const int c = CurrentConnection.load();
    return c >= 0 && c < MAX_CONNECTIONS ? c : -1;
}

bool IsOnline() { return MainControlProperty(kOnlineButton, KIT_PROP_ENABLED) == 0; }

String CpsText(double cps) { return GuiStr(static_cast<double>(ClampTruncate<std::int64_t>(cps))); }

void EnableSessionLockedControls(long enabled) {
    SetMainControlProperty(kConnectionList, KIT_PROP_ENABLED, enabled);
    SetMainControlProperty(kMenuSetup, KIT_PROP_ENABLED, enabled);
    SetMainControlProperty(kMenuProperties, KIT_PROP_ENABLED, enabled);
}

// A log that cannot be written is told once per session (both of its lines
// may fail); the next session tells it again.
bool logTroubleTold = false;

// The session's log line, when the connection keeps a log.
void WriteSessionLine(int c, DateValue moment, const String& text, bool start) {
    if (c == -1 || ConnectionTable.logFile[c] == String("<NONE>")) return;
    const String name = ResolveLogFileName(ConnectionTable.logFile[c]);
    int error = 0;
    if (AppendConnectionLogLine(name, moment, text, &error)) return;
    GuiBeep(2);  // the line is lost
    if (logTroubleTold) return;
    logTroubleTold = true;
    ShowNoticeLater("Sentrel cannot write to the connection log " + name + " (" +
                    String(std::generic_category().message(error)) + "), so the line for the " +
                    (start ? "start" : "end") +
                    " of this connection is missing from it. The time online still counts in the connection's "
                    "total. Sentrel says no more about the log until the next connection.");
}

// The log path as the start of a log file's name. A folder typed without
// its trailing "/" still holds the logs; a text that names no folder is
// put in front of the name as it stands.
String LogPathPrefix() {
    const String& path = MonitorSettings.logPath;
    if (path.IsEmpty() || path.FindLastOf("/\\") == path.Length() - 1) return path;
    return DirectoryExists(path) ? path + "/" : path;
}

// The clock counts hundredths, but a date as a day count cannot hold every
// hundredth exactly: half a hundredth toward the sign keeps a whole second
// from truncating to the one below it.
std::int32_t SecondsSince(DateValue start, DateValue now) {
    const long double seconds = (static_cast<long double>(now) - start) * 60 * 60 * 24;
    // For example, 9.9999999 seconds become 10.0049999 and truncate to 10, while a real 9.99
    // becomes 9.995 and still gives 9. A clock set back gives a negative count.
    return ClampTruncate<std::int32_t>(seconds + (seconds < 0 ? -0.005L : 0.005L));
}

}  // namespace

std::int32_t SessionSecondsAt(DateValue now, std::int32_t utcOffset) {
    return SaturatingAdd(SecondsSince(SessionStart, now), sessionStartUtcOffset - utcOffset);
}

DateValue MonitorNow() {
    std::lock_guard<std::mutex> lock(clockMutex);
    return testClock ? testClock() : CurrentDateValue();
}

DateValue MonitorNow(std::int32_t& utcOffset) {
    std::lock_guard<std::mutex> lock(clockMutex);
    if (testClock) {
        utcOffset = testUtcOffset ? testUtcOffset() : 0;
        return testClock();
    }
    return CurrentDateValue(utcOffset);
}

void SetMonitorClock(std::function<DateValue()> clock, std::function<std::int32_t()> utcOffset) {
    std::lock_guard<std::mutex> lock(clockMutex);
    testClock = std::move(clock);
    testUtcOffset = std::move(utcOffset);
}

bool SessionOnline() { return IsOnline(); }

void SetOnline(short online) {
    // A whole transition runs on the main thread, one at a time: the carrier
    // thread's and a button's (or the launched program's end) can neither
    // both pass the buttons' test nor interleave their steps and log lines.
    if (!kit::IsGuiThread()) {
        MonitorMainWindow.SendMsg(kMsgSetOnline, online);
        return;
    }
    const int button = online == 1 ? kOnlineButton : kOfflineButton;
    if (MainControlProperty(button, KIT_PROP_ENABLED) != 1) return;
    UpdateOnlineControls(online == 1 ? 0 : 1);
    if (online == 1) {
        std::int32_t utcOffset = 0;
        const DateValue start = MonitorNow(utcOffset);
        SessionStart = start;
        sessionStartUtcOffset = utcOffset;
        ElapsedSeconds = 0;
        AlarmFired = 0;
        const int c = ValidConnection();
        // A date that is not a number (a damaged profile) is as due as none.
        if (c != -1 && !std::isfinite(ConnectionTable.nextResetDate[c])) ConnectionTable.nextResetDate[c] = 0.0;
        if (MonitorSettings.flags[FLAG_RESET_MONTHLY] == 1 && c != -1 && ConnectionTable.nextResetDate[c] <= start) {
            ConnectionTable.totalSeconds[c] = 0;
            ConnectionTable.nextResetDate[c] =
                NextResetDate(static_cast<short>(DateDay(ConnectionTable.nextResetDate[c])));
        }
        UpdateMonitorDisplay();
        SetMainControlProperty(kTimer, KIT_PROP_ENABLED, 1);
        SetMainControlProperty(kOnlineLight, KIT_PROP_PICTURE_INDEX, 1);
        EnableSessionLockedControls(0);
        logTroubleTold = false;
        WriteSessionLine(c, start, "Connected " + MainControlText(kConnectionList), true);
        if (MonitorSettings.flags[FLAG_MINIMISE_ON_CONNECT] != 0) MonitorMainWindow.Minimise();
        return;
    }
    SetMainControlProperty(kTimer, KIT_PROP_ENABLED, 0);
    std::int32_t utcOffset = 0;
    const DateValue now = MonitorNow(utcOffset);
    ElapsedSeconds = SessionSecondsAt(now, utcOffset);
    const int c = ValidConnection();
    if (c != -1) ConnectionTable.totalSeconds[c] = SaturatingAdd(ConnectionTable.totalSeconds[c], ElapsedSeconds);
    UpdateMonitorDisplay();
    SetMainControlProperty(kOnlineLight, KIT_PROP_PICTURE_INDEX, 0);
    SetMainControlProperty(kReceiveLight, KIT_PROP_PICTURE_INDEX, 0);
    SetMainControlProperty(kSendLight, KIT_PROP_PICTURE_INDEX, 0);
    EnableSessionLockedControls(1);
    WriteSessionLine(c, now, "Disconnected, Online " + MonitorDurationText(ElapsedSeconds), false);
    if (MonitorSettings.flags[FLAG_MINIMISE_ON_CONNECT] != 0) MonitorMainWindow.Restore();
}

void UpdateMonitorDisplay() {
    String title;
    const int c = ValidConnection();
    if (c == -1) {
        title = ProgramName + " - No Connection";
        SetMainControlText(kTotalText, MonitorDurationText(0));
        SetMainControlText(kCurrentText, MonitorDurationText(0));
        SetMainControlText(kDaysText, "0");
    } else {
        // Read once, so the title and the text fields show the same second.
        const std::int32_t elapsed = ElapsedSeconds;
        const std::int32_t total = IsOnline() ? SaturatingAdd(ConnectionTable.totalSeconds[c], elapsed)
                                              : ConnectionTable.totalSeconds[c];
        const short days = DaysSinceReset(ConnectionTable.nextResetDate[c]);
        const std::int16_t* flags = MonitorSettings.flags;
        title = String::Empty();
        if (flags[FLAG_TITLE_NAME] != 0) {
            _WINDOW list;
            list.Set(MonitorMainWindow, kConnectionList);
            title += list.GetItemText(c) + " ";
        }
        if (flags[FLAG_TITLE_CURRENT] != 0) title += "C" + MonitorDurationText(elapsed) + " ";
        if (flags[FLAG_TITLE_TOTAL] != 0) title += "T" + MonitorDurationText(total) + " ";
        if (flags[FLAG_TITLE_DAYS] != 0) title += "D" + GuiStr(days) + " ";
        if (flags[FLAG_TITLE_RECV_BYTES] != 0) title += GuiChr(0x1F) + GuiStr(TrafficCounters.receiveBytes.load()) + " ";
        if (flags[FLAG_TITLE_RECV_CPS] != 0) title += GuiChr(0x19) + CpsText(TrafficCounters.receiveCps) + " ";
        if (flags[FLAG_TITLE_SEND_BYTES] != 0) title += GuiChr(0x1E) + GuiStr(TrafficCounters.sendBytes.load()) + " ";
        if (flags[FLAG_TITLE_SEND_CPS] != 0) title += GuiChr(0x18) + CpsText(TrafficCounters.sendCps);
        // With every title flag off, or nothing to show, the program name keeps the title from
        // being blank.
        if (title.IsEmpty()) title = ProgramName;
        SetMainControlText(kTotalText, MonitorDurationText(total));
        SetMainControlText(kCurrentText, MonitorDurationText(elapsed));
        SetMainControlText(kDaysText, GuiStr(days));
    }
    SetMainControlText(kRecvText,
                       GuiStr(TrafficCounters.receiveBytes.load()) + " / " + CpsText(TrafficCounters.receiveCps));
    SetMainControlText(kSendText, GuiStr(TrafficCounters.sendBytes.load()) + " / " + CpsText(TrafficCounters.sendCps));
    MonitorMainWindow.SetProperty(KIT_PROP_TEXT, title);
    SetSwitchTitle(title);
}

// 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 3725 - 3600 - 120 = 5 seconds, shown as
// "001:02:05". From 1000 hours on the first part simply grows wider.
String MonitorDurationText(std::int32_t s) {
    const std::int32_t h = (s / 60) / 60;
    const std::int32_t m = s / 60 - h * 60;
    const std::int32_t r = s - h * 3600 - m * 60;
    return ZeroPadSigned(GuiStr(static_cast<long>(h)), 3) + ":" + ZeroPadSigned(GuiStr(static_cast<long>(m)), 2) +
           ":" + ZeroPadSigned(GuiStr(static_cast<long>(r)), 2);
}

// The sign counts towards the width and stays in front of the zeros: "5" at width 3 gives "005",
// "-5" at width 4 gives "-005". Text already wider is not cut.
String ZeroPadSigned(const String& number, short width) {
    const String text = number.Trim();
    if (text.At(0) != '-') return String::Repeat('0', std::max(0, width - text.Length())) + text;
    const String rest = text.Mid(1);
    return "-" + String::Repeat('0', std::max(0, width - 1 - rest.Length())) + rest;
}

// The day is held to 1 to 28 so that it exists in every month. Today counts as past: on 15
// December, day 15 gives 15 January of the next year, while day 20 gives 20 December.
DateValue NextResetDate(short day) {
    if (day < 1) day = 1;
    if (day > 28) day = 28;
    const DateValue today = MonitorNow();
    int year = DateYear(today);
    int month = DateMonth(today);
    if (day <= DateDay(today)) {
        if (++month == 13) {
            month = 1;
            ++year;
        }
    }
    return MakeDateValue(year, month, day, 0, 0, 0, 0);
}

// The period starts one month before the next reset, and its first day counts as day 1. With a
// reset due on 15 March, noon on 20 February is 5.5 days after 15 February; adding 1 gives 6.5,
// truncated to 6.
short DaysSinceReset(DateValue next) {
    int year = DateYear(next);
    int month = DateMonth(next) - 1;
    if (month == 0) {
        month = 12;
        --year;
    }
    const DateValue start = MakeDateValue(year, month, DateDay(next), 0, 0, 0, 0);
    return ClampTruncate<short>(static_cast<long double>(MonitorNow()) - start + 1);
}

String ResolveLogFileName(const String& text) {
    if (text.Contains("<NONE>")) return String::Empty();
    if (text.Find('\\') < 0 && text.Find('/') < 0) return LogPathPrefix() + text;
    return text;
}

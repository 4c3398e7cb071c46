// Sentrel.INI: read once at start, written once when the main window closes.
#include "monitor/monitor_settings.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#include "kit/files.h"
#include "kit/profile.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_records.h"
#include "monitor/window_objects.h"

using namespace monitor_ids;

namespace {

// Stored in place of an empty text. Loading does not turn it back, so a connection saved without a
// program has this marker as its program text after the next start.
constexpr const char* kNone = "<NONE>";

// Numbers are stored little-endian whatever the machine.
template <typename T>
T ReadLittleEndian(const std::uint8_t* bytes) {
    // Each byte is widened to 64 bits before the shift, as a shift of 32 or more would be
    // undefined on an int. The bytes FE FF read as a 16-bit number give 0xFFFE, which the casts
    // below turn into -2.
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    // Eight-byte values include double, for which make_unsigned_t does not exist. Their bit
    // pattern is copied instead, and if constexpr keeps the other branch from being compiled for
    // them.
    if constexpr (sizeof(T) == sizeof(std::uint64_t)) {
        T result;
        std::memcpy(&result, &value, sizeof result);
        return result;
    } else {
        return static_cast<T>(static_cast<std::make_unsigned_t<T>>(value));
    }
}
// The inverse of ReadLittleEndian: the lowest byte goes out first, so a 16-bit -2 is appended as
// FE FF.
template <typename T>
void AppendLittleEndian(std::vector<std::uint8_t>& out, T value) {
    std::uint64_t bits = 0;
    if constexpr (sizeof(T) == sizeof(std::uint64_t))
        std::memcpy(&bits, &value, sizeof value);
    else
        bits = static_cast<std::make_unsigned_t<T>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
}

// count values of type T when the key holds exactly that many; else none.
template <typename T>
bool ReadNumbers(const Profile& profile, const char* key, T* out, int count) {
    // The size must match exactly: three 32-bit totals need 12 bytes. A missing key or another
    // length returns before out is touched, so callers fill their arrays with defaults first and
    // can ignore the result.
    if (profile.ValueSize(ProgramName, key) != static_cast<long>(sizeof(T)) * count) return false;
    const std::vector<std::uint8_t> bytes = profile.Query(ProgramName, key);
    for (int i = 0; i < count; ++i) out[i] = ReadLittleEndian<T>(bytes.data() + sizeof(T) * static_cast<std::size_t>(i));
    return true;
}
// The bytes are gathered first and stored with one Write, so the key's size is exactly sizeof(T) *
// count, the size ReadNumbers insists on.
template <typename T>
void WriteNumbers(Profile& profile, const char* key, const T* values, int count) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(sizeof(T) * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) AppendLittleEndian(bytes, values[i]);
    profile.Write(ProgramName, key, bytes.data(), bytes.size());
}

// An empty text would end the list when it is read back.
String NoneWhenEmpty(const String& text) { return text.IsEmpty() ? String(kNone) : text; }

// Set binds the one static object to the list again on every call, so no binding from an earlier
// window is relied on. Callers share that object and should not keep the reference as a handle of
// their own.
_WINDOW& ConnectionList() {
    static _WINDOW list;
    list.Set(MonitorMainWindow, kConnectionList);
    return list;
}

}  // namespace

// Works in two stages: everything is read into local arrays, then the profile is closed and the
// values go to the window, the settings and the table. The result is 1 on every path, so a caller
// cannot tell a loaded profile from a missing one. The connection list should be empty beforehand,
// because the table is filled from index 0 and must match the list's positions.
int LoadMonitorProfile() {
    if (!FileExists(ProfilePath)) return 1;
    std::unique_ptr<Profile> profile = OpenProfile(ProfilePath);
    if (!profile) return 1;
    // A damaged or foreign file reads as a profile without our keys; like a
    // missing one it keeps the defaults.
    if (profile->ValueSize(ProgramName, "Opt1") < 0 && profile->ValueSize(ProgramName, "Opt2") < 0 &&
        profile->ValueSize(ProgramName, "Opt4") < 0)
        return 1;

    // Opt1 is read as far as it goes, up to its eighteen values.
    std::int16_t opt1[kOpt1Count] = {};
    // A 10-byte value fills the first five entries and leaves the rest 0. An odd size, or one
    // above 36 bytes, is ignored as a whole.
    const long size1 = profile->ValueSize(ProgramName, "Opt1");
    if (size1 > 0 && size1 % 2 == 0 && size1 / 2 <= kOpt1Count) {
        const std::vector<std::uint8_t> bytes = profile->Query(ProgramName, "Opt1");
        for (long i = 0; i < size1 / 2; ++i) opt1[i] = ReadLittleEndian<std::int16_t>(bytes.data() + 2 * i);
    }
    // Colours not stored stay the system's (-1), not black on black.
    std::int32_t opt2[2] = {-1, -1};
    ReadNumbers(*profile, "Opt2", opt2, 2);
    String opt4[kOpt4Count];
    for (String& text : opt4) text = String::Empty();
    profile->ReadStrings(ProgramName, "Opt4", opt4, kOpt4Count);

    // A profile not written here may give any count: 0 to 50 are taken.
    const int n = std::clamp<int>(opt1[2], 0, MAX_CONNECTIONS);
    String names[MAX_CONNECTIONS];
    String logFiles[MAX_CONNECTIONS];
    String programs[MAX_CONNECTIONS];
    // These zeros are what remains when Opt8, Opt9 or Opt10 does not hold exactly n numbers; a
    // type of 0 is PROGRAM_DEFAULT.
    std::int16_t types[MAX_CONNECTIONS] = {};
    std::int32_t totals[MAX_CONNECTIONS] = {};
    double resets[MAX_CONNECTIONS] = {};
    for (int i = 0; i < n; ++i) names[i] = logFiles[i] = programs[i] = String::Empty();
    if (n > 0) {
        profile->ReadStrings(ProgramName, "Opt5", names, n);
        profile->ReadStrings(ProgramName, "Opt6", logFiles, n);
        profile->ReadStrings(ProgramName, "Opt7", programs, n);
        ReadNumbers(*profile, "Opt8", types, n);
        ReadNumbers(*profile, "Opt9", totals, n);
        ReadNumbers(*profile, "Opt10", resets, n);
    }
    profile.reset();

    MonitorMainWindow.SetProperty(KIT_PROP_X, static_cast<long>(opt1[0]));
    MonitorMainWindow.SetProperty(KIT_PROP_Y, static_cast<long>(opt1[1]));
    // Provisional: the value is checked against n only after the list has been filled.
    CurrentConnection = opt1[3];
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE, opt1[4]);
    // A 0, as left by a short Opt1, or a negative number keeps the timer's present interval. A
    // stored 5 becomes 5000 milliseconds.
    if (opt1[5] > 0) SetMainControlProperty(kTimer, KIT_PROP_TIMER_INTERVAL, static_cast<long>(opt1[5]) * 1000);
    for (int i = 0; i < kMonitorFlagCount; ++i) MonitorSettings.flags[i] = opt1[6 + i];

    MonitorSettings.backgroundColour = opt2[0];
    MonitorSettings.foregroundColour = opt2[1];
    // Index 3 takes the background and index 1 the foreground. SaveMonitorProfile reads them back
    // in this order, so the two places must agree.
    MonitorMainWindow.SetColour(3, opt2[0]);
    MonitorMainWindow.SetColour(1, opt2[1]);

    // Entry 0 is skipped; it is only the filler that SaveMonitorProfile writes first.
    MonitorSettings.logPath = opt4[1];
    MonitorSettings.editor = opt4[2];
    MonitorSettings.alarmSound = opt4[3];
    MonitorSettings.reportingProgram = opt4[4];

    for (int i = 0; i < n; ++i) {
        ConnectionList().InsertItem(names[i]);
        ConnectionTable.logFile[i] = logFiles[i];
        ConnectionTable.program[i] = programs[i];
        ConnectionTable.programType[i] = types[i];
        ConnectionTable.totalSeconds[i] = totals[i];
        ConnectionTable.nextResetDate[i] = resets[i];
    }
    // A stored connection that is not in the list selects none.
    const int current = CurrentConnection;
    // With three connections 0 to 2 pass; with none, any stored value ends as -1.
    if (current < 0 || current >= n) {
        CurrentConnection = -1;
    } else {
        // The list's selection notice makes it current and redraws.
        ConnectionList().SelectItem(current);
    }
    return 1;
}

// Gathers the state from the main window's controls, the settings and the table. False means that
// the profile could not be opened or that the final Save failed.
bool SaveMonitorProfile() {
    std::unique_ptr<Profile> profile = OpenProfile(ProfilePath);
    if (!profile) return false;
    // The local arrays and the table hold 50 entries, so the count is bounded before it is used as
    // a loop limit.
    const int n = std::clamp(static_cast<int>(ConnectionList().GetProperty(KIT_PROP_ITEM_COUNT)), 0, MAX_CONNECTIONS);

    std::int16_t opt1[kOpt1Count] = {};
    opt1[0] = static_cast<std::int16_t>(MonitorMainWindow.GetProperty(KIT_PROP_X));
    opt1[1] = static_cast<std::int16_t>(MonitorMainWindow.GetProperty(KIT_PROP_Y));
    opt1[2] = static_cast<std::int16_t>(n);
    opt1[3] = CurrentConnection;
    opt1[4] = static_cast<std::int16_t>(MainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE));
    // Whole seconds only: 5000 is stored as 5, and an interval under a second as 0, which loading
    // ignores.
    opt1[5] = static_cast<std::int16_t>(MainControlProperty(kTimer, KIT_PROP_TIMER_INTERVAL) / 1000);
    // The flags take entries 6 to 17, which makes up the 18 of kOpt1Count. Their enum order is
    // thus part of the file format, and renumbering MonitorFlag would misread existing profiles.
    for (int i = 0; i < kMonitorFlagCount; ++i) opt1[6 + i] = MonitorSettings.flags[i];
    WriteNumbers(*profile, "Opt1", opt1, kOpt1Count);

    // Taken from the window and not from MonitorSettings, so the colours it has at this moment are
    // the ones kept.
    const std::int32_t opt2[2] = {static_cast<std::int32_t>(MonitorMainWindow.GetColour(3)),
                                  static_cast<std::int32_t>(MonitorMainWindow.GetColour(1))};
    WriteNumbers(*profile, "Opt2", opt2, 2);

    const String opt4[kOpt4Count] = {kNone, MonitorSettings.logPath, MonitorSettings.editor,
                                     MonitorSettings.alarmSound, MonitorSettings.reportingProgram};
    profile->WriteStrings(ProgramName, "Opt4", opt4, kOpt4Count);

    // Without connections the keys Opt5 to Opt10 are not written. Whatever they still hold does no
    // harm, since the count of 0 in Opt1 makes loading skip them.
    if (n > 0) {
        String names[MAX_CONNECTIONS];
        String logFiles[MAX_CONNECTIONS];
        String programs[MAX_CONNECTIONS];
        for (int i = 0; i < n; ++i) {
            names[i] = NoneWhenEmpty(ConnectionList().GetItemText(i));
            logFiles[i] = NoneWhenEmpty(ConnectionTable.logFile[i]);
            programs[i] = NoneWhenEmpty(ConnectionTable.program[i]);
        }
        profile->WriteStrings(ProgramName, "Opt5", names, n);
        profile->WriteStrings(ProgramName, "Opt6", logFiles, n);
        profile->WriteStrings(ProgramName, "Opt7", programs, n);
        // Only the first n entries are stored, not all 50, because loading accepts these keys only
        // when their size fits the count in Opt1.
        WriteNumbers(*profile, "Opt8", ConnectionTable.programType, n);
        WriteNumbers(*profile, "Opt9", ConnectionTable.totalSeconds, n);
        WriteNumbers(*profile, "Opt10", ConnectionTable.nextResetDate, n);
    }
    // Written through a temporary file, so a full disk leaves the old
    // profile whole.
    return profile->Save();
}

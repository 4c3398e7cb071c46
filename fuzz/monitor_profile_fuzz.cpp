// Sentrel.INI as it may come: any values of Opt1, Opt2 and Opt4 to Opt10
// (or any bytes as the whole file) load into the main window offscreen
// with at most 50 connections and a current one inside the list, and what
// was loaded saves and loads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/app.h"
#include "kit/profile.h"
#include "kit/window.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/monitor_settings.h"
#include "monitor/port_monitor.h"
#include "monitor/window_objects.h"

namespace {

constexpr const char* kKeys[] = {"Opt1", "Opt2", "Opt4", "Opt5", "Opt6", "Opt7", "Opt8", "Opt9", "Opt10"};
constexpr int kKeyCount = 9;

// First byte: bit 7 the rest is the whole file; else the next bytes give
// the lengths of the first eight values, the rest is Opt10. A second byte
// says which keys are written (bit i: key i; Opt10 always).
void WriteInput(const std::uint8_t* data, std::size_t size) {
    std::remove("Sentrel.INI");
    if (size < 2) return;
    const std::uint8_t mode = data[0];
    const std::uint8_t present = data[1];
    data += 2;
    size -= 2;
    if ((mode & 0x80) != 0) {
        if (std::FILE* file = std::fopen("Sentrel.INI", "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return;
    }
    std::size_t lengths[kKeyCount - 1] = {};
    for (std::size_t& length : lengths) {
        if (size == 0) break;
        length = data[0];
        ++data;
        --size;
    }
    auto profile = OpenProfile("Sentrel.INI");
    if (!profile) return;
    for (int i = 0; i < kKeyCount; ++i) {
        const std::size_t length = i < kKeyCount - 1 ? std::min(lengths[i], size) : size;
        if (i == kKeyCount - 1 || (present & (1 << i)) != 0) profile->Write("Sentrel", kKeys[i], data, length);
        data += length;
        size -= length;
    }
    profile->Save();
}

_WINDOW& List() {
    static _WINDOW list;
    list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
    return list;
}

void Reset() {
    List().ClearItems();
    ClearConnectionTable();
    CurrentConnection = -1;
}

void CheckLoaded() {
    const long n = List().GetProperty(KIT_PROP_ITEM_COUNT);
    if (n < 0 || n > MAX_CONNECTIONS) std::abort();
    const int current = CurrentConnection;
    if (current < -1 || current >= n) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("sentrel-profile-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::current_path(dir);
    // Sentrel.INI, the logs and their folder go when the fuzzer ends.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(dir, ignored);
    });
    GuiInitApp("SENTREL", "Sentrel");
    GuiInitWindows(&GuiAppInfo());
    static MonitorModule module(0, "SENTREL.hlp", String::Empty());
    MonitorMainWindow.Set(0, monitor_ids::kMainWindow, "Frame", MonitorMainWindowProc);
    if (MonitorMainWindow.Load(GuiDesktopWindow()) == 0) std::abort();
    StopCarrierThread();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    WriteInput(data, size);
    Reset();
    LoadMonitorProfile();
    CheckLoaded();

    const long n = List().GetProperty(KIT_PROP_ITEM_COUNT);
    const int current = CurrentConnection;
    String names[MAX_CONNECTIONS];
    ConnectionTableRecord before;
    for (int i = 0; i < n; ++i) {
        names[i] = List().GetItemText(i);
        before.logFile[i] = ConnectionTable.logFile[i];
        before.totalSeconds[i] = ConnectionTable.totalSeconds[i];
        before.programType[i] = ConnectionTable.programType[i];
    }
    std::int16_t flags[kMonitorFlagCount];
    for (int i = 0; i < kMonitorFlagCount; ++i) flags[i] = MonitorSettings.flags[i];

    SaveMonitorProfile();
    Reset();
    LoadMonitorProfile();
    CheckLoaded();
    if (List().GetProperty(KIT_PROP_ITEM_COUNT) != n || CurrentConnection != current) std::abort();
    for (int i = 0; i < n; ++i) {
        // Empty texts are written as "<NONE>" so that the lists read back whole.
        const String name = names[i].IsEmpty() ? String("<NONE>") : names[i];
        const String log = before.logFile[i].IsEmpty() ? String("<NONE>") : before.logFile[i];
        if (List().GetItemText(i) != name || ConnectionTable.logFile[i] != log ||
            ConnectionTable.totalSeconds[i] != before.totalSeconds[i] ||
            ConnectionTable.programType[i] != before.programType[i])
            std::abort();
    }
    for (int i = 0; i < kMonitorFlagCount; ++i)
        if (MonitorSettings.flags[i] != flags[i]) std::abort();
    return 0;
}

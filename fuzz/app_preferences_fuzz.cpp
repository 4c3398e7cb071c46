// QUORVANT.INI as it may come: any values of Pref1, Pref3 and Pref4 (or any
// bytes as the whole file) must load without reading or writing past the
// arrays, and what was loaded must save and load back unchanged.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/preferences_file.h"
#include "app/string_table.h"
#include "engine/display_texts.h"
#include "engine/format_file.h"
#include "engine/preferences.h"
#include "kit/date.h"
#include "kit/profile.h"

namespace {

// First byte: bit 0..2 which keys are written, bit 3 the rest is the whole
// file instead; then the lengths of the Pref1 and Pref3 values; the rest
// is Pref4.
void WriteInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::remove(path.c_str());
    if (size == 0) return;
    const std::uint8_t mode = data[0];
    ++data;
    --size;
    if ((mode & 8) != 0) {
        if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
            std::fwrite(data, 1, size, file);
            std::fclose(file);
        }
        return;
    }
    std::size_t lengths[2] = {0, 0};
    for (std::size_t& length : lengths) {
        if (size == 0) break;
        length = data[0];
        ++data;
        --size;
    }
    auto profile = OpenProfile(String(path));
    if (!profile) return;
    const char* keys[3] = {"Pref1", "Pref3", "Pref4"};
    for (int i = 0; i < 3; ++i) {
        const std::size_t length = i < 2 ? std::min(lengths[i], size) : size;
        if ((mode & (1 << i)) != 0) profile->Write("Quorvant", keys[i], data, length);
        data += length;
        size -= length;
    }
    profile->Save();
}

bool Same(const StoredWindowSettings& a, const StoredWindowSettings& b) {
    for (int i = 0; i < 8; ++i)
        if (a.colours[i] != b.colours[i]) return false;
    return a.summaryFont == b.summaryFont && a.detailFont == b.detailFont && a.notebookFont == b.notebookFont &&
           a.containerFont == b.containerFont && a.x == b.x && a.y == b.y && a.width == b.width &&
           a.height == b.height && a.chartPoints == b.chartPoints && a.chartUnit == b.chartUnit &&
           a.chartKind == b.chartKind;
}

bool Same(const PreferencesRecord& a, const PreferencesRecord& b) {
    return a.LoadFileStatistics == b.LoadFileStatistics && a.OpenLastFile == b.OpenLastFile &&
           a.DefaultReport == b.DefaultReport && a.Confirmations == b.Confirmations &&
           a.DateFormat == b.DateFormat && a.IncludeDayOfWeek == b.IncludeDayOfWeek &&
           a.DisableButtonBar == b.DisableButtonBar && a.DisableHelpMessages == b.DisableHelpMessages &&
           a.CurrencySymbol == b.CurrencySymbol;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        RegisterProgramStrings();
        return true;
    }();
    (void)registered;
    static const std::string path = "/tmp/app_preferences_fuzz-" + std::to_string(getpid()) + ".INI";
    WriteInput(path, data, size);

    SetDefaultPreferences();
    CurrentFormatFile = "UNTITLED.CFG";
    StoredWindowSettings loaded;
    ReadPreferencesProfile(String(path), loaded);
    // What the main window does next with the values read.
    (void)FormatDisplayDate(CurrentDateValue());
    (void)FormatDisplayDate(0.0);

    const PreferencesRecord kept = Preferences;
    const String keptFile = CurrentFormatFile;
    const std::string copy = path + ".saved";
    std::remove(copy.c_str());
    if (WritePreferencesProfile(String(copy), loaded)) {
        SetDefaultPreferences();
        CurrentFormatFile = "UNTITLED.CFG";
        StoredWindowSettings again;
        if (!ReadPreferencesProfile(String(copy), again) || !Same(again, loaded) || !Same(Preferences, kept) ||
            CurrentFormatFile != keptFile)
            std::abort();
    }
    std::remove(copy.c_str());
    std::remove(path.c_str());
    // A damaged input is kept aside by the profile layer; nothing may stay.
    for (const ProfileSetAside& damaged : TakeProfilesSetAside()) std::remove(damaged.keptAs.c_str());
    return 0;
}

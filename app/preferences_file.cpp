/*
 * Carries the program options and window settings between QUORVANT.INI, the global Preferences
 * record and the live controls. A StoredWindowSettings is the carrier: LoadPreferences fills one
 * from the profile and sets the windows from it, and SavePreferences fills one from the windows
 * and writes it. The options themselves skip the carrier, as the two profile functions read and
 * write Preferences and CurrentFormatFile directly. The keys Pref1, Pref3 and Pref4 are lists
 * known only by position, so reader and writer must keep the same order.
 */
#include "app/preferences_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/control_access.h"
#include "app/resource_ids.h"
#include "engine/format_file.h"
#include "engine/preferences.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/profile.h"
#include "kit/window.h"

namespace {

// Lengths of the three stored lists. Entries are found by position alone, so a new one belongs at
// the end: put in earlier, it would shift the meaning of the entries in profiles already written.
constexpr int kPref1Count = 7;
constexpr int kPref3Count = 15;
constexpr int kPref4Count = 8;
constexpr const char* kNoFont = "defaultfnt";

String ProductName() { return GuiStrTable(1004); }
// ApplyLook compares with this same text and the writer stores it, so it stands for "leave the
// control's font alone" on both sides.
String NoFontText() {
    String text = GuiStrTable(1035);
    return text.IsNull() ? String(kNoFont) : text;
}

// A stored array of item-sized numbers; only whole items count, at most
// count of them. Gives the number taken.
template <typename T>
int ReadNumbers(const Profile& profile, const String& app, const char* key, T* out, int count) {
    // With 2-byte items a value of 9 bytes gives 4 numbers and drops the odd byte, and one of 40
    // bytes gives 15 when count is 15. The bytes are copied as they lie, so they are in the
    // machine's own byte order.
    const std::vector<std::uint8_t> bytes = profile.Query(app, key);
    const int stored = std::min(static_cast<int>(bytes.size() / sizeof(T)), count);
    if (stored > 0) std::memcpy(out, bytes.data(), stored * sizeof(T));
    return stored;
}

// Chart kind code <-> radio button id (codes and ids run in different orders).
int KindButton(int code) {
    // Code 3 shares the default with every unknown code, so a stray number in the profile still
    // checks a button. SavePreferences holds the reverse mapping and must change together with
    // this one.
    switch (code) {
        case 0: return ids::kChartSummary;
        case 1: return ids::kChartDetail;
        case 2: return ids::kChartTransfers;
        default: return ids::kChartCosts;
    }
}
int UnitButton(int code) {
    switch (code) {
        case 0: return ids::kUnitHrs;
        case 1: return ids::kUnitMins;
        default: return ids::kUnitSecs;
    }
}


// Indexes 3 and 1 must stay the same as in CollectLook, or background and foreground would swap at
// each save and load.
void ApplyLook(const _WINDOW& parent, int id, std::int32_t background, std::int32_t foreground, const String& font) {
    _WINDOW window;
    window.Set(parent, id);
    window.SetColour(3, background);
    window.SetColour(1, foreground);
    // With an empty font or the no-font text nothing is set, and the control keeps the font it
    // has.
    if (!font.IsEmpty() && font != NoFontText()) GuiSetFont(window, font);
}

void CollectLook(const _WINDOW& parent, int id, std::int32_t& background, std::int32_t& foreground, String& font) {
    _WINDOW window;
    window.Set(parent, id);
    background = static_cast<std::int32_t>(window.GetColour(3));
    foreground = static_cast<std::int32_t>(window.GetColour(1));
    font = GuiGetFont(window);
    // Makes the result fit for storing, and lets ApplyLook recognise it at the next load.
    if (font.IsEmpty()) font = NoFontText();
}

}  // namespace

// Sets the record only. The window defaults come from the initialisers of StoredWindowSettings,
// and CurrentFormatFile is left alone.
void SetDefaultPreferences() {
    Preferences.LoadFileStatistics = 1;
    Preferences.OpenLastFile = 0;
    Preferences.DefaultReport = 2;
    Preferences.Confirmations = 1;
    Preferences.DateFormat = 4;
    Preferences.IncludeDayOfWeek = 1;
    Preferences.DisableButtonBar = 0;
    Preferences.DisableHelpMessages = 0;
    Preferences.CurrencySymbol = "$";
}

String PreferencesProfilePath() {
    // Worked out anew at each call, so a change of the current directory between loading and
    // saving also changes which profile is meant.
    return FullPath(ResolveNameIgnoringCase(CurrentDirectory(), "QUORVANT.INI"));
}

bool ReadPreferencesProfile(const String& path, StoredWindowSettings& settings) {
    // Returns before anything is assigned, so the caller's settings and the record stay as they
    // were.
    if (!FileExists(path)) return false;
    std::unique_ptr<Profile> profile = OpenProfile(path);
    if (!profile) return false;
    const String app = ProductName();

    String texts[kPref1Count];
    const int textCount = ReadProfileStrings(*profile, app, "Pref1", texts, kPref1Count);
    std::int16_t shorts[kPref3Count] = {};
    const int shortCount = ReadNumbers(*profile, app, "Pref3", shorts, kPref3Count);
    std::int32_t longs[kPref4Count] = {};
    const int longCount = ReadNumbers(*profile, app, "Pref4", longs, kPref4Count);
    CloseProfile(profile);

    // An entry counts only when the file holds it, so a missing or short key
    // keeps the defaults of what it lacks.
    if (textCount > 1) CurrentFormatFile = texts[1];
    // A count of 3 covers texts[0] to texts[2]: the format file and the symbol are taken and the
    // four fonts keep their values. texts[0] is the writer's "." and is not used.
    if (textCount > 2) Preferences.CurrencySymbol = texts[2];
    if (textCount > 3) settings.summaryFont = texts[3];
    if (textCount > 4) settings.detailFont = texts[4];
    if (textCount > 5) settings.notebookFont = texts[5];
    if (textCount > 6) settings.containerFont = texts[6];

    // Entry i of Pref3 goes to target i, in the order of the writer's shorts array. With 4 stored
    // numbers only the window's place and size change.
    std::int16_t* const shortTargets[kPref3Count] = {
        &settings.x, &settings.y, &settings.width, &settings.height,
        &Preferences.Confirmations, &Preferences.OpenLastFile, &Preferences.DefaultReport,
        &Preferences.DateFormat, &Preferences.IncludeDayOfWeek, &Preferences.DisableButtonBar,
        &Preferences.DisableHelpMessages, &settings.chartPoints, &settings.chartUnit, &settings.chartKind,
        &Preferences.LoadFileStatistics,
    };
    for (int i = 0; i < shortCount; ++i) *shortTargets[i] = shorts[i];

    // In the first six colours 0 is an ordinary value, as in the notebook's default foreground, so
    // they are taken as stored.
    for (int i = 0; i < longCount && i < 6; ++i) settings.colours[i] = longs[i];
    // A stored 0 keeps the container's default colours.
    for (int i = 6; i < longCount; ++i)
        if (longs[i] != 0) settings.colours[i] = longs[i];
    return true;
}

bool WritePreferencesProfile(const String& path, const StoredWindowSettings& settings) {
    std::unique_ptr<Profile> profile = OpenProfile(path);
    if (!profile) return false;
    const String app = ProductName();
    // An empty currency symbol thus comes back as one blank, and an empty font as the no-font
    // text.
    auto nonEmpty = [](const String& text, const String& instead) { return text.IsEmpty() ? instead : text; };
    // No text of the list may be empty: the reader stops at the first one.
    const String texts[kPref1Count] = {
        ".",
        CurrentFormatFile,
        nonEmpty(Preferences.CurrencySymbol, " "),
        nonEmpty(settings.summaryFont, NoFontText()),
        nonEmpty(settings.detailFont, NoFontText()),
        nonEmpty(settings.notebookFont, NoFontText()),
        nonEmpty(settings.containerFont, NoFontText()),
    };
    const std::int16_t shorts[kPref3Count] = {
        settings.x, settings.y, settings.width, settings.height,
        Preferences.Confirmations, Preferences.OpenLastFile, Preferences.DefaultReport,
        Preferences.DateFormat, Preferences.IncludeDayOfWeek, Preferences.DisableButtonBar,
        Preferences.DisableHelpMessages, settings.chartPoints, settings.chartUnit, settings.chartKind,
        Preferences.LoadFileStatistics,
    };
    // Each call stands before "&& ok", so the later keys are still written after a failure, while
    // one failure is enough to make the result false.
    bool ok = WriteProfileStrings(*profile, app, "Pref1", texts, kPref1Count);
    // The 2 here and the 4 below are the item sizes in bytes, matching the 16-bit and 32-bit items
    // that ReadNumbers expects.
    ok = WriteProfileArray(*profile, app, "Pref3", shorts, 2, kPref3Count) && ok;
    ok = WriteProfileArray(*profile, app, "Pref4", settings.colours, 4, kPref4Count) && ok;
    ok = profile->Save() && ok;
    CloseProfile(profile);
    return ok;
}

void LoadPreferences() {
    StoredWindowSettings settings;
    // The result can be ignored: without a profile, settings still holds its initial values and
    // these go to the windows.
    ReadPreferencesProfile(PreferencesProfilePath(), settings);

    MainWindow.SetProperty(KIT_PROP_X, settings.x);
    MainWindow.SetProperty(KIT_PROP_Y, settings.y);
    MainWindow.SetProperty(KIT_PROP_WIDTH, settings.width);
    MainWindow.SetProperty(KIT_PROP_HEIGHT, settings.height);
    ApplyLook(MainWindow, ids::kReportNotebook, settings.colours[4], settings.colours[5], settings.notebookFont);
    ApplyLook(FormatFilesPage, ids::kFormatFileList, settings.colours[6], settings.colours[7],
              settings.containerFont);
    ApplyLook(SummaryPage, ids::kReportList, settings.colours[0], settings.colours[1], settings.summaryFont);
    ApplyLook(DetailPage, ids::kReportList, settings.colours[2], settings.colours[3], settings.detailFont);

    _WINDOW kind;
    kind.Set(ChartPage, KindButton(settings.chartKind));
    kind.SetProperty(KIT_PROP_CHECKED, 1);
    _WINDOW points;
    points.Set(ChartPage, ids::kPointsSpin);
    points.SetProperty(KIT_PROP_SPIN_VALUE, settings.chartPoints);
    _WINDOW unit;
    unit.Set(ChartPage, UnitButton(settings.chartUnit));
    unit.SetProperty(KIT_PROP_CHECKED, 1);
}

// Reads the live controls, so it has to run while the main window and its pages still exist.
void SavePreferences() {
    StoredWindowSettings settings;
    CollectLook(SummaryPage, ids::kReportList, settings.colours[0], settings.colours[1], settings.summaryFont);
    CollectLook(DetailPage, ids::kReportList, settings.colours[2], settings.colours[3], settings.detailFont);
    CollectLook(MainWindow, ids::kReportNotebook, settings.colours[4], settings.colours[5], settings.notebookFont);
    CollectLook(FormatFilesPage, ids::kFormatFileList, settings.colours[6], settings.colours[7],
                settings.containerFont);
    settings.x = MainWindow.GetShort(KIT_PROP_X);
    settings.y = MainWindow.GetShort(KIT_PROP_Y);
    settings.width = MainWindow.GetShort(KIT_PROP_WIDTH);
    settings.height = MainWindow.GetShort(KIT_PROP_HEIGHT);
    _WINDOW points;
    points.Set(ChartPage, ids::kPointsSpin);
    settings.chartPoints = static_cast<std::int16_t>(points.GetProperty(KIT_PROP_SPIN_VALUE));
    // Seconds and, below, costs are what remains when no other button is checked, so a valid code
    // is stored even if none is.
    settings.chartUnit =
        ControlChecked(ChartPage, ids::kUnitHrs) ? 0 : ControlChecked(ChartPage, ids::kUnitMins) ? 1 : 2;
    settings.chartKind = ControlChecked(ChartPage, ids::kChartSummary)     ? 0
                         : ControlChecked(ChartPage, ids::kChartDetail)    ? 1
                         : ControlChecked(ChartPage, ids::kChartTransfers) ? 2
                                                                           : 3;
    const String path = PreferencesProfilePath();
    if (!WritePreferencesProfile(path, settings)) ProfileWriteFailed("settings", path);
}

// The text in what completes the sentence, so "settings" gives "The settings could not be saved
// in" and the path.
void ProfileWriteFailed(const String& what, const String& path) {
    GuiSetMsgFile(String());
    GuiSetHlpFile(0, nullptr);
    GuiShowMsg(MSG_PROFILE_WRITE_FAILED, MB_MOVEABLE | MB_ERROR | MB_OK, MainWindow, GuiStrTable(1002),
               "The " + what + " could not be saved in " + path +
                   ".  Check that the disk is not full and that you may write there.");
}

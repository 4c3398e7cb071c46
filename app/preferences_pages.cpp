/*
 * Builds the five preference pages of the settings notebook and carries values between their
 * controls and the global Preferences record. The dialogs are registered first;
 * InsertPreferencesPages then loads the pages and hands them to the notebook, and the Init
 * functions fill the controls from Preferences. Edits stay in the controls until
 * StorePreferencesPages copies them back, which has to happen while the pages are loaded, so
 * before RemovePreferencesPages. SettingsNotebookMode is the shared mark of whether the notebook
 * holds pages.
 */
#include "app/preferences_pages.h"

#include <array>
#include <cstdint>
#include <iterator>

#include "app/control_access.h"
#include "app/frame_pattern.h"
#include "app/settings_notebook.h"
#include "engine/preferences.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/messages.h"
#include "kit/resources.h"

using namespace prefs_ids;

namespace {

using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;

// The report buttons take consecutive ids from kDefaultNone, and ShowChoice and StoredChoice find
// them by adding an offset, so order and ids must follow the DefaultReport codes 0 to 3. They sit
// 11 units apart, from 68 down to 35, inside a group box that spans 30 to 92.
const ControlResource kFileControls[] = {
    {WC_BUTTON, kLoadFileStatistics, "~Load file statitistics", 10, 112, 150, 10, kCheck | WS_GROUP},
    {WC_BUTTON, kOpenLastFile, "~Open last file at start", 10, 99, 150, 10, kCheck},
    {WC_STATIC, kDefaultReportGroup, "Default Report", 10, 30, 120, 62, kGroupBox},
    {WC_BUTTON, kDefaultNone, "~None", 20, 68, 90, 10, kFirstRadio},
    {WC_BUTTON, kDefaultNone + 1, "~Summary", 20, 57, 90, 10, kRadio},
    {WC_BUTTON, kDefaultNone + 2, "~Detail", 20, 46, 90, 10, kRadio},
    {WC_BUTTON, kDefaultNone + 3, "~Chart", 20, 35, 90, 10, kRadio},
};
const ControlResource kSaveControls[] = {
    {WC_BUTTON, kConfirmations, "~Confirmations", 10, 112, 150, 10, kCheck | WS_GROUP},
};
// The four formats have ids kDateFormat1 to kDateFormat1 + 3 for DateFormat 1 to 4. WS_GROUP on
// the day-of-week box starts a new control group, so it doesn't belong to the radio row above it.
const ControlResource kDateControls[] = {
    {WC_STATIC, kDateFormatGroup, "Date format", 10, 52, 150, 70, kGroupBox},
    {WC_BUTTON, kDateFormat1, "~January the 31st, 1990", 20, 98, 130, 10, kFirstRadio},
    {WC_BUTTON, kDateFormat1 + 1, "~31st Jan, 1990", 20, 87, 130, 10, kRadio},
    {WC_BUTTON, kDateFormat1 + 2, "3~1/01/1990", 20, 76, 130, 10, kRadio},
    {WC_BUTTON, kDateFormat1 + 3, "~01/31/1990", 20, 65, 130, 10, kRadio},
    {WC_BUTTON, kIncludeDayOfWeek, "Include ~day of week", 10, 36, 150, 10, kCheck | WS_GROUP},
};
// The entry field starts empty here; InitCountryPreferencesPage puts the current symbol in.
const ControlResource kCountryControls[] = {
    {WC_STATIC, kCurrencyLabel, "Currency symbol", 10, 112, 70, 10, kText},
    {WC_ENTRYFIELD, kCurrencySymbol, "", 85, 112, 40, 10, kEntry},
};
const ControlResource kProgramControls[] = {
    {WC_BUTTON, kDisableButtonBar, "Disable ~button bar", 10, 112, 150, 10, kCheck | WS_GROUP},
    {WC_BUTTON, kDisableHelpMessages, "Disable ~help messages", 10, 99, 150, 10, kCheck},
};

// Takes the array by reference so that N is deduced from it; a pointer would not compile, and a
// table can grow without a count to update.
template <std::size_t N>
constexpr int Count(const ControlResource (&)[N]) {
    return static_cast<int>(N);
}

// Pages take the notebook's page size once inserted.
const DialogResource kPageDialogs[] = {
    {kFilePage, "", 0, 0, 270, 130, 0, 0, "8.Helv", kFileControls, Count(kFileControls)},
    {kSavePage, "", 0, 0, 270, 130, 0, 0, "8.Helv", kSaveControls, Count(kSaveControls)},
    {kDatePage, "", 0, 0, 270, 130, 0, 0, "8.Helv", kDateControls, Count(kDateControls)},
    {kCountryPage, "", 0, 0, 270, 130, 0, 0, "8.Helv", kCountryControls, Count(kCountryControls)},
    {kProgramPage, "", 0, 0, 270, 130, 0, 0, "8.Helv", kProgramControls, Count(kProgramControls)},
};


// Only a field of exactly 1 shows checked; a check box stores 1 or 0.
void ShowFlag(const _WINDOW& page, int id, std::int16_t field) {
    SetControlProperty(page, id, KIT_PROP_CHECKED, field == 1 ? 1 : 0);
}
// Whatever non-1 value a field held, storing the page brings it back to 0, because ShowFlag had
// shown it unchecked.
std::int16_t StoredFlag(const _WINDOW& page, int id) { return ControlChecked(page, id) ? 1 : 0; }

// The button of value in a row of count radio buttons from first (whose
// value is firstValue); a value outside the row checks none.
void ShowChoice(const _WINDOW& page, int first, int firstValue, int count, int value) {
    // DefaultReport 2 checks id 3259 + 2 - 0 = 3261, Detail; DateFormat 4 checks 3245 + 4 - 1 =
    // 3248. No other button is cleared here.
    if (value >= firstValue && value < firstValue + count)
        SetControlProperty(page, first + value - firstValue, KIT_PROP_CHECKED, 1);
}
// The value of the first checked button; the last one's when none is.
std::int16_t StoredChoice(const _WINDOW& page, int first, int firstValue, int count) {
    // The last button is taken for granted, not queried. A DateFormat of 7 checks no button, so
    // storing the untouched page gives 1 + 4 - 1 = 4.
    for (int index = 0; index < count - 1; ++index)
        if (ControlChecked(page, first + index)) return static_cast<std::int16_t>(firstValue + index);
    return static_cast<std::int16_t>(firstValue + count - 1);
}

// The pages' controls only hold state that StorePreferencesPages reads later, so these two stand
// in for command and control handling and do nothing.
void NoCommand(int) {}
bool NoControl(int, int, MPARAM) { return false; }

// The shared body of the five page procedures; they differ only in the page object and the Init
// function passed on to PageProcedure.
template <typename Init>
MRESULT PreferencesPageProcedure(_WINDOW& page, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, Init init) {
    return PageProcedure(page, window, message, mp1, mp2, init, NoCommand, NoControl);
}

// Ties a global page object to its dialog id and window procedure. The pointer is not owned: the
// same objects are loaded, unloaded and loaded again.
struct PageEntry {
    _WINDOW* page;
    int dialog;
    FrameProc procedure;
};
// Loading order; the notebook shows Date before Country.
const std::array<PageEntry, 5> kLoadOrder = {{
    {&FilePreferencesPage, kFilePage, FilePreferencesPageProc},
    {&SavePreferencesPage, kSavePage, SavePreferencesPageProc},
    {&CountryPreferencesPage, kCountryPage, CountryPreferencesPageProc},
    {&DatePreferencesPage, kDatePage, DatePreferencesPageProc},
    {&ProgramPreferencesPage, kProgramPage, ProgramPreferencesPageProc},
}};

}  // namespace

void RegisterPreferencesPagesResources() {
    // Has to run before InsertPreferencesPages, which names these dialogs by id.
    GuiRegisterDialogs(kPageDialogs, static_cast<int>(std::size(kPageDialogs)));
}

void InitFilePreferencesPage() {
    ShowFlag(FilePreferencesPage, kLoadFileStatistics, Preferences.LoadFileStatistics);
    ShowFlag(FilePreferencesPage, kOpenLastFile, Preferences.OpenLastFile);
    // The row starts at value 0, whereas the date formats start at 1; StorePreferencesPages must
    // pass the same first value and count for each row.
    ShowChoice(FilePreferencesPage, kDefaultNone, 0, 4, Preferences.DefaultReport);
}
void InitSavePreferencesPage() { ShowFlag(SavePreferencesPage, kConfirmations, Preferences.Confirmations); }
void InitDatePreferencesPage() {
    ShowChoice(DatePreferencesPage, kDateFormat1, 1, 4, Preferences.DateFormat);
    ShowFlag(DatePreferencesPage, kIncludeDayOfWeek, Preferences.IncludeDayOfWeek);
}
// The symbol is text, so it goes through a temporary window object bound to the entry field and
// not through the flag and choice helpers.
void InitCountryPreferencesPage() {
    _WINDOW entry;
    entry.Set(CountryPreferencesPage, kCurrencySymbol);
    entry.SetProperty(KIT_PROP_TEXT, Preferences.CurrencySymbol);
}
void InitProgramPreferencesPage() {
    ShowFlag(ProgramPreferencesPage, kDisableButtonBar, Preferences.DisableButtonBar);
    ShowFlag(ProgramPreferencesPage, kDisableHelpMessages, Preferences.DisableHelpMessages);
}

// This and the four procedures below have the plain signature that PageEntry needs, and each binds
// one global page to its Init function.
MRESULT FilePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PreferencesPageProcedure(FilePreferencesPage, window, message, mp1, mp2, InitFilePreferencesPage);
}
MRESULT SavePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PreferencesPageProcedure(SavePreferencesPage, window, message, mp1, mp2, InitSavePreferencesPage);
}
MRESULT DatePreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PreferencesPageProcedure(DatePreferencesPage, window, message, mp1, mp2, InitDatePreferencesPage);
}
MRESULT CountryPreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PreferencesPageProcedure(CountryPreferencesPage, window, message, mp1, mp2, InitCountryPreferencesPage);
}
MRESULT ProgramPreferencesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return PreferencesPageProcedure(ProgramPreferencesPage, window, message, mp1, mp2, InitProgramPreferencesPage);
}

void InsertPreferencesPages() {
    // A non-zero mode means the notebook is already in use; loading again would set up the same
    // global page objects a second time.
    if (SettingsNotebookMode != 0) return;
    for (const PageEntry& entry : kLoadOrder) {
        entry.page->Set(0, entry.dialog, "Dialog", entry.procedure);
        entry.page->Load(GuiNullWindow());
    }
    // Any non-zero value blocks another insertion and tells RemovePreferencesPages that there are
    // pages to unload.
    SettingsNotebookMode = 3;
    // This array sets the order of the tabs, independently of kLoadOrder: here Date comes before
    // Country. A new page needs an entry in both.
    const SettingsPage pages[] = {
        {&FilePreferencesPage, "~File", "File Preferences "},
        {&SavePreferencesPage, "~Save", "Save Preferences "},
        {&DatePreferencesPage, "~Date", "Date Preferences "},
        {&CountryPreferencesPage, "~Country", "Country Preferences "},
        {&ProgramPreferencesPage, "~Program", "Program Preferences "},
    };
    InsertSettingsPages(pages, static_cast<int>(std::size(pages)));
}

void RemovePreferencesPages() {
    if (SettingsNotebookMode != 0) {
        // Goes through the same table as the loading, so each page that was loaded is unloaded.
        // Resetting the mode then lets the notebook be filled again.
        for (const PageEntry& entry : kLoadOrder) entry.page->Unload();
        SettingsNotebookMode = 0;
    }
    // Done in either case, so the notebook closes even when no pages were inserted.
    SettingsNotebook.Dismiss(0);
}

// Reads the live controls, so the pages must still be loaded. It changes only the record in
// memory; writing the profile is a separate step.
void StorePreferencesPages() {
    Preferences.LoadFileStatistics = StoredFlag(FilePreferencesPage, kLoadFileStatistics);
    Preferences.OpenLastFile = StoredFlag(FilePreferencesPage, kOpenLastFile);
    Preferences.DefaultReport = StoredChoice(FilePreferencesPage, kDefaultNone, 0, 4);
    Preferences.Confirmations = StoredFlag(SavePreferencesPage, kConfirmations);
    _WINDOW entry;
    entry.Set(CountryPreferencesPage, kCurrencySymbol);
    const String symbol = entry.GetString(KIT_PROP_TEXT);
    // Never empty, so that the profile entries after it still load.
    Preferences.CurrencySymbol = symbol.IsEmpty() ? String(" ") : symbol;
    // First value and count match InitDatePreferencesPage: button 3245 gives 1, and none of the
    // first three checked gives 4.
    Preferences.DateFormat = StoredChoice(DatePreferencesPage, kDateFormat1, 1, 4);
    Preferences.IncludeDayOfWeek = StoredFlag(DatePreferencesPage, kIncludeDayOfWeek);
    Preferences.DisableButtonBar = StoredFlag(ProgramPreferencesPage, kDisableButtonBar);
    Preferences.DisableHelpMessages = StoredFlag(ProgramPreferencesPage, kDisableHelpMessages);
}

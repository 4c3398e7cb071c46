/*
 * Lets the user edit the global ProviderTable and ServiceLinks through five notebook pages that
 * work directly on those tables. InsertCostPages loads the pages, whose init handlers fill the
 * lists, and then places them in the notebook; a select notice from a list leads to ShowProvider
 * or ShowServiceLink. Charges and rates are stored at each change notice, while names and links
 * change only through the Add, Modify and Remove buttons. A list position is also the table index,
 * and for providers the combo box position too, so insertions and deletions must keep them all in
 * step. RemoveCostPages unloads the pages and dismisses the notebook.
 */
#include "app/cost_setup_pages.h"

#include <cmath>
#include <iterator>
#include <vector>

#include "app/control_access.h"
#include "app/frame_pattern.h"
#include "app/notebook_pages.h"
#include "app/settings_notebook.h"
#include "engine/cost_tables.h"
#include "engine/log_reader.h"
#include "engine/window_objects.h"
#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/messages.h"
#include "kit/resources.h"

namespace {

using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;
constexpr unsigned long kCentredText = 0UL | SS_TEXT | DT_CENTER | DT_VCENTER | DT_MNEMONIC | V;
constexpr unsigned long kXEntry = 0UL | ES_AUTOSCROLL | ES_MARGIN | WS_TABSTOP | V;
constexpr unsigned long kList = 0UL | WS_TABSTOP | WS_GROUP | V;
constexpr unsigned long kDropDownList = 0UL | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | V;

constexpr short kPageWidth = 270;
constexpr short kPageHeight = 140;

// ---- ProvidersPage (3049) ----
const ControlResource kProvidersControls[] = {
    {WC_LISTBOX, kProviderList, "", 10, 10, 130, 120, kList},
    {WC_STATIC, 3051, "Provider", 150, 120, 110, 10, kText},
    {WC_ENTRYFIELD, kProviderNameEntry, "", 150, 108, 110, 10, kEntry},
    {WC_BUTTON, kAddProviderButton, "~Add", 150, 70, 50, 14, kButton | WS_GROUP},
    {WC_BUTTON, kModifyProviderButton, "~Modify", 150, 52, 50, 14, kButton},
    {WC_BUTTON, kRemoveProviderButton, "~Remove", 150, 34, 50, 14, kButton},
};

// ---- ProviderChargesPage (3270) ----
const ControlResource kProviderChargesControls[] = {
    {WC_STATIC, 3271, "Monthly ~charge", 10, 110, 84, 10, kText},
    {WC_ENTRYFIELD, kMonthlyChargeEntry, "", 98, 110, 60, 10, kEntry},
    {WC_STATIC, 3273, "Monthly ~free hours", 10, 92, 84, 10, kText},
    {WC_ENTRYFIELD, kFreeHoursEntry, "", 98, 92, 60, 10, kEntry},
    {WC_STATIC, 3275, "Month ~begin date", 10, 74, 84, 10, kText},
    {WC_ENTRYFIELD, kMonthBeginEntry, "", 98, 74, 20, 10, kEntry},
};

// ---- The rate-period pages (3277, 3313): a heading row, four periods ----
constexpr int kRateControlsPerPage = 5 + 4 * RatePeriod::kFieldCount;

// The entries keep the kit's text limit: a shorter one would cut a longer
// stored text when it is shown, and the cut text would be stored back.
struct RateColumn {
    // Left edge and width of the column; the vertical position depends on the period and is worked
    // out in MakeRatePage.
    short x, cx;
    const char* className;
    unsigned long style;
};
// By offset within a period: M-F, Sa, Su, from, to, cost, secs, apply free.
constexpr RateColumn kRateColumns[RatePeriod::kFieldCount] = {
    {10, 12, WC_BUTTON, kCheck | WS_GROUP},
    {24, 12, WC_BUTTON, kCheck},
    {38, 12, WC_BUTTON, kCheck},
    {58, 40, WC_XENTRYFIELD_KIT, kXEntry | WS_GROUP},
    {102, 40, WC_XENTRYFIELD_KIT, kXEntry},
    {148, 36, WC_XENTRYFIELD_KIT, kXEntry},
    {190, 28, WC_XENTRYFIELD_KIT, kXEntry},
    {234, 12, WC_BUTTON, kCheck | WS_GROUP},
};

// A function cannot return a bare array, so this wrapper lets MakeRatePage build the whole control
// table at compile time. With eight fields to a period it holds 5 + 4 * 8 = 37 controls.
struct RatePageControls {
    ControlResource controls[kRateControlsPerPage];
};

// firstId is the id of the first period's M-F check box.
constexpr RatePageControls MakeRatePage(int firstId) {
    // The filling order below must produce exactly kRateControlsPerPage entries, since the dialog
    // table passes that number as the control count.
    RatePageControls page{};
    int n = 0;
    page.controls[n++] = {WC_STATIC, 3089, "M-F  Sa  Su", 8, 118, 46, 10, kText};
    page.controls[n++] = {WC_STATIC, 3155, "Time of day", 58, 118, 84, 10, kCentredText};
    page.controls[n++] = {WC_STATIC, 3278, "Cost", 148, 118, 36, 10, kCentredText};
    page.controls[n++] = {WC_STATIC, 3279, "Secs.", 190, 118, 28, 10, kCentredText};
    page.controls[n++] = {WC_STATIC, 3280, "Apply Free", 220, 118, 44, 10, kCentredText};
    for (int period = 0; period < 4; ++period) {
        // Positions count upwards from the bottom of the page, so the four periods lie at 98, 78,
        // 58 and 38, below the headings at 118.
        const short y = static_cast<short>(98 - 20 * period);
        for (int offset = 0; offset < RatePeriod::kFieldCount; ++offset) {
            const RateColumn& column = kRateColumns[offset];
            // The ids run without a gap, period by period and in field order, which lets
            // ProviderFieldOfControl turn an id into a field number with one subtraction. The cost
            // entry (offset 5) of the third period (period 2) gets firstId + 8 * 2 + 5 = firstId +
            // 21.
            page.controls[n++] = {column.className,
                                  firstId + RatePeriod::kFieldCount * period + offset,
                                  "",
                                  column.x,
                                  y,
                                  column.cx,
                                  10,
                                  column.style,
                                  nullptr,
                                  -1,
                                  -1,
                                  nullptr};
        }
    }
    return page;
}

// The two pages differ only in their first id; layout, headings and column order are shared, so a
// change in MakeRatePage alters both.
constexpr RatePageControls kRatePeriods1To4Controls = MakeRatePage(kFirstRate1To4Control);
constexpr RatePageControls kRatePeriods5To8Controls = MakeRatePage(kFirstRate5To8Control);

// ---- ServiceLinksPage (3040) ----
const ControlResource kServiceLinksControls[] = {
    {WC_LISTBOX, kServiceList, "", 10, 10, 130, 120, kList},
    {WC_STATIC, 3042, "Service", 150, 120, 110, 10, kText},
    {WC_ENTRYFIELD, kServiceNameEntry, "", 150, 108, 110, 10, kEntry},
    {WC_STATIC, 3044, "Provider", 150, 94, 110, 10, kText},
    // The height holds the opened list; the closed box sits at its top.
    {WC_COMBOBOX, kServiceProviderCombo, "", 150, 22, 110, 70, kDropDownList},
    {WC_BUTTON, kAddServiceButton, "~Add", 150, 56, 50, 14, kButton | WS_GROUP},
    {WC_BUTTON, kModifyServiceButton, "~Modify", 150, 38, 50, 14, kButton},
    {WC_BUTTON, kRemoveServiceButton, "~Remove", 150, 20, 50, 14, kButton},
};

// Takes the array by reference, so the count follows the table when a control is added, and
// passing a plain pointer does not compile.
template <std::size_t N>
constexpr int Count(const ControlResource (&)[N]) {
    return static_cast<int>(N);
}

const DialogResource kCostDialogs[] = {
    {kProvidersPageDialog, "", 0, 0, kPageWidth, kPageHeight, 0, 0, "8.Helv", kProvidersControls,
     Count(kProvidersControls)},
    {kProviderChargesPageDialog, "", 0, 0, kPageWidth, kPageHeight, 0, 0, "8.Helv", kProviderChargesControls,
     Count(kProviderChargesControls)},
    {kRatePeriods1To4PageDialog, "", 0, 0, kPageWidth, kPageHeight, 0, 0, "8.Helv",
     kRatePeriods1To4Controls.controls, kRateControlsPerPage},
    {kRatePeriods5To8PageDialog, "", 0, 0, kPageWidth, kPageHeight, 0, 0, "8.Helv",
     kRatePeriods5To8Controls.controls, kRateControlsPerPage},
    {kServiceLinksPageDialog, "", 0, 0, kPageWidth, kPageHeight, 0, 0, "8.Helv", kServiceLinksControls,
     Count(kServiceLinksControls)},
};

// ---- Controls of the pages ----

// A control of a page, bound for the length of one use.
struct Control : _WINDOW {
    Control(const _WINDOW& page, int id) { Set(page, id); }
};

// Callers treat a negative result as no selection.
short Selected(const _WINDOW& page, int id) { return Control(page, id).GetShort(KIT_PROP_SELECTED); }
void Select(const _WINDOW& page, int id, int index) {
    Control(page, id).SetProperty(KIT_PROP_SELECTED, static_cast<long>(index));
}

// The top item of a list selected; nothing when the list is empty.
void SelectTopItem(const _WINDOW& page, int id) {
    // The position comes from the list itself instead of being assumed to be 0.
    Control list(page, id);
    if (list.GetProperty(KIT_PROP_ITEM_COUNT) <= 0) return;
    const long top = list.GetProperty(KIT_PROP_TOP_INDEX);
    if (top >= 0) list.SetProperty(KIT_PROP_SELECTED, top);
}

// The notebook control is bound anew for each message, so no window object has to be kept in step
// with the notebook's lifetime.
MRESULT NotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2) {
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    return notebook.SendMsg(message, mp1, mp2);
}

// One row serves two steps: dialog and procedure are used to load the page, while style, tab and
// status are used to insert it into the notebook.
struct CostPage {
    _WINDOW* page;
    int dialog;
    FrameProc procedure;
    USHORT style;
    const char* tab;  // nullptr: a page without a tab
    const char* status;
};

// Status text is switched on for all the pages because each row gives one; the rows that start a
// new tab add BKA_MAJOR.
constexpr USHORT kPageStyle = BKA_AUTOPAGESIZE | BKA_STATUSTEXTON;

// Notebook order.
const CostPage kCostPages[] = {
    {&ProvidersPage, kProvidersPageDialog, ProvidersPageProc, kPageStyle | BKA_MAJOR, "~Provider",
     "Providers - Page 1 of 4 "},
    {&ProviderChargesPage, kProviderChargesPageDialog, ProviderChargesPageProc, kPageStyle, nullptr,
     "Providers - Page 2 of 4 "},
    {&RatePeriods1To4Page, kRatePeriods1To4PageDialog, RatePeriods1To4PageProc, kPageStyle, nullptr,
     "Providers - Page 3 of 4 "},
    {&RatePeriods5To8Page, kRatePeriods5To8PageDialog, RatePeriods5To8PageProc, kPageStyle, nullptr,
     "Providers - Page 4 of 4 "},
    {&ServiceLinksPage, kServiceLinksPageDialog, ServiceLinksPageProc, kPageStyle | BKA_MAJOR, "~Service",
     "Service/Provider Links "},
};

// Loading order: the provider pages that ShowProvider fills come before the
// list whose initialisation may show a provider.
_WINDOW* const kLoadOrder[] = {&ProviderChargesPage, &RatePeriods1To4Page, &RatePeriods5To8Page, &ProvidersPage,
                               &ServiceLinksPage};
// Must name the same pages as kLoadOrder, as a page left out would stay loaded after the mode has
// gone back to 0.
_WINDOW* const kUnloadOrder[] = {&ProvidersPage, &ProviderChargesPage, &RatePeriods1To4Page, &RatePeriods5To8Page,
                                 &ServiceLinksPage};

// The pages looked up come from kLoadOrder and all have a row, so the first row at the end serves
// only to give the function a result on every path.
const CostPage& EntryOf(const _WINDOW* page) {
    for (const CostPage& entry : kCostPages)
        if (entry.page == page) return entry;
    return kCostPages[0];
}

// A reading still running prices calls from the tables these pages are
// about to change; it is stopped and waited for (closing reads again).
void StopRunningReader() {
    // Without a reader, or with one that has ended, StopFlag is left as it was. Otherwise the flag
    // is raised before the wait, since waiting first would last until the reading finished by
    // itself.
    const Thread reader = NewestNotifyingReader();
    if (reader.IsEmpty() || reader.HasEnded()) return;
    StopFlag = 1;
    reader.Wait();
}

// The five pages' WM_CONTROL notices are all answered 0.
template <typename Init, typename Command, typename Notice>
MRESULT CostPageProcedure(_WINDOW& page, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, Init init,
                          Command command, Notice notice) {
    // The adapter drops the third argument, which no page here uses, and returns true even for
    // notices that the page's own handler ignores.
    return PageProcedure(page, window, message, mp1, mp2, init, command, [&](int id, int code, MPARAM) {
        notice(id, code);
        return true;
    });
}

// A field read as a number and truncated to 16 bits, as a check state.
long CheckStateOf(const String& text) {
    // The remainder is taken before the conversion because turning a double that is too large into
    // a long is undefined. "0.9" gives 0, "65537" gives 1 and "65535" wraps to -1; infinities and
    // NaN give 0.
    const double value = std::trunc(GuiVal(text));
    if (!std::isfinite(value)) return 0;
    return static_cast<short>(static_cast<long>(std::fmod(value, 65536.0)));
}

// Stand in for the pages without lists and push buttons: ShowProvider fills their controls and
// change notices store them, so they have nothing to do at init or on a command.
void NoInit() {}
void NoCommand(int) {}

// Rate-period pages: clicks of check boxes and changes of the extended
// entry fields, except the fields' own rewrites on focus changes.
void RatePageNotice(const _WINDOW& page, int id, int code) {
    // Controls that hold no provider field, such as the headings, map to -1 and are ignored.
    const int field = ProviderFieldOfControl(page.Id(), id);
    if (field < 0) return;
    if (IsRateFlagField(field)) {
        if (code == BN_CLICKED) OnProviderFieldChanged(page, id);
        return;
    }
    if (code != EN_CHANGE) return;
    // A field that is reformatting its own text also sends a change notice; storing then would
    // record the rewrite as if the user had typed it.
    if ((Control(page, id).GetProperty(KIT_PROP_STATE) & XENTRY_STATE_REFORMATTING) != 0) return;
    OnProviderFieldChanged(page, id);
}

void SetStatusTexts(const String& name) {
    // Walks the notebook from its first page, relying on the provider pages being the first four;
    // the service page keeps its own status text. For a provider named "Local" the second page
    // reads "Local - Page 2 of 4 ". An id of 0 ends the walk early.
    std::uint32_t pageId = static_cast<std::uint32_t>(NotebookMsg(BKM_QUERYPAGEID, 0, MPFROM2SHORT(BKA_FIRST, 0)));
    for (int n = 1; n <= 4 && pageId != 0; ++n) {
        const String status = name + " - Page " + GuiStr(n) + " of 4 ";
        NotebookMsg(BKM_SETSTATUSLINETEXT, static_cast<MPARAM>(pageId), reinterpret_cast<MPARAM>(status.c_str()));
        pageId = static_cast<std::uint32_t>(
            NotebookMsg(BKM_QUERYPAGEID, static_cast<MPARAM>(pageId), MPFROM2SHORT(BKA_NEXT, 0)));
    }
}

}  // namespace

// InsertCostPages loads the pages by these dialog ids, so the registration has to come first.
void RegisterCostSetupResources() {
    GuiRegisterDialogs(kCostDialogs, static_cast<int>(std::size(kCostDialogs)));
}

void InsertCostPages() {
    // Mode 0 means that the pages are not loaded. In any other mode the loaded windows are kept
    // and only inserted into the notebook again.
    if (SettingsNotebookMode == 0) {
        // Comes before the first load, because the pages may store into the tables as soon as
        // their controls change.
        StopRunningReader();
        for (_WINDOW* page : kLoadOrder) {
            const CostPage& entry = EntryOf(page);
            page->Set(0, entry.dialog, "Dialog", entry.procedure);
            page->Load(GuiNullWindow());
        }
        // A nonzero mode is what tells RemoveCostPages that there are pages to unload.
        SettingsNotebookMode = 2;
    }

    std::vector<NotebookPage> pages;
    for (const CostPage& entry : kCostPages) pages.push_back({entry.page, entry.style, entry.tab, entry.status});
    _WINDOW notebook;
    notebook.Set(SettingsNotebook, kSettingsNotebookControl);
    InsertNotebookPages(notebook, pages);

    // Selecting comes after the insertion because the select notice leads to ShowProvider, which
    // writes status lines to pages that must already be in the notebook. With an empty list
    // nothing is selected and the status texts from kCostPages stay.
    SelectTopItem(ProvidersPage, kProviderList);
    SelectTopItem(ServiceLinksPage, kServiceList);
}

void RemoveCostPages() {
    // Setting the mode back to 0 makes the next InsertCostPages load the pages afresh and fill the
    // lists from the tables. The notebook is dismissed whether or not pages were loaded.
    if (SettingsNotebookMode != 0) {
        for (_WINDOW* page : kUnloadOrder) page->Unload();
        SettingsNotebookMode = 0;
    }
    SettingsNotebook.Dismiss(0);
}

// ---- Provider pages ----

void ShowProvider(std::int16_t provider) {
    // Fills the controls of the four provider pages from one record and puts the provider's name
    // in their status lines. An index outside the table changes nothing.
    if (provider < 0 || provider >= kProviderCapacity) return;
    // Points into the table itself, so the placeholders replaced here are really gone from the
    // record until the loop near the end puts them back. A return between the two loops would
    // leave the record with empty fields.
    String* field = ProviderTable.records[provider].field;
    for (int i = 0; i < kProviderFieldCount; ++i)
        if (field[i] == kEmptyFieldPlaceholder) field[i] = String::Empty();

    // The stores that the entries' change notices make go to the selected
    // provider; the text is read here so that they cannot alter it.
    const String name = ProviderTable.names[provider];
    SetControlText(ProvidersPage, kProviderNameEntry, name);
    SetControlText(ProviderChargesPage, kMonthlyChargeEntry, field[PROVIDER_MONTHLY_CHARGE]);
    SetControlText(ProviderChargesPage, kFreeHoursEntry, field[PROVIDER_FREE_HOURS]);
    for (_WINDOW* page : {&RatePeriods1To4Page, &RatePeriods5To8Page}) {
        const bool first = page == &RatePeriods1To4Page;
        const int from = first ? kFirstRate1To4Control : kFirstRate5To8Control;
        const int to = first ? kLastRate1To4Control : kLastRate5To8Control;
        for (int id = from; id <= to; ++id) {
            // The mapping needs the page's dialog id as well as the control id, since each rate
            // page subtracts its own offset.
            const int number = ProviderFieldOfControl(page->Id(), id);
            if (number < 0) continue;
            // Copied before the control is set, because the change notice may store into the same
            // field while the text is still in use.
            const String text = field[number];
            if (IsRateFlagField(number))
                Control(*page, id).SetProperty(KIT_PROP_CHECKED, CheckStateOf(text));
            else
                SetControlText(*page, id, text);
        }
    }
    SetControlText(ProviderChargesPage, kMonthBeginEntry, field[PROVIDER_MONTH_BEGIN_DAY]);

    // Every field that is empty by now gets the placeholder, including one that was already empty
    // on entry.
    for (int i = 0; i < kProviderFieldCount; ++i)
        if (field[i].IsEmpty()) field[i] = kEmptyFieldPlaceholder;

    SetStatusTexts(name);
}

// Stores a check box as text: any state other than 0, even a negative one, becomes "1". With no
// provider selected the change is dropped, which matters when RemoveProvider shows a record while
// nothing is selected.
void StoreRateFlag(std::int16_t field, std::int16_t state) {
    const short selected = Selected(ProvidersPage, kProviderList);
    if (selected < 0) return;
    StoreProviderRecordField(selected, field, state != 0 ? "1" : "0");
}

// Reverses the numbering of MakeRatePage and gives -1 for a control that holds no provider field.
// Because ids and fields run in the same order, one range check and one subtraction cover all 32
// controls of a rate page.
int ProviderFieldOfControl(int dialogId, int controlId) {
    switch (dialogId) {
        case kProviderChargesPageDialog:
            switch (controlId) {
                case kMonthlyChargeEntry: return PROVIDER_MONTHLY_CHARGE;
                case kFreeHoursEntry: return PROVIDER_FREE_HOURS;
                case kMonthBeginEntry: return PROVIDER_MONTH_BEGIN_DAY;
                default: return -1;
            }
        case kRatePeriods1To4PageDialog:
            if (controlId >= kFirstRate1To4Control && controlId <= kLastRate1To4Control)
                return controlId - kRate1To4FieldOffset;
            return -1;
        case kRatePeriods5To8PageDialog:
            if (controlId >= kFirstRate5To8Control && controlId <= kLastRate5To8Control)
                return controlId - kRate5To8FieldOffset;
            return -1;
        default: return -1;
    }
}

bool IsRateFlagField(int field) {
    // The range is checked first because the remainder below has a meaning only inside the block
    // of rate periods.
    if (field < PROVIDER_FIRST_RATE_PERIOD || field >= PROVIDER_FIRST_RATE_PERIOD + 8 * RatePeriod::kCount)
        return false;
    // Reduces the field to its place within a period. Counted from the first rate field, 13 gives
    // 13 % 8 = 5, the cost, which is text; 15 gives 7, apply free, which is a check box.
    const int offset = (field - PROVIDER_FIRST_RATE_PERIOD) % RatePeriod::kFieldCount;
    return offset == RatePeriod::kWeekdays || offset == RatePeriod::kSaturday || offset == RatePeriod::kSunday ||
           offset == RatePeriod::kApplyFreeHours;
}

// Copies a control into the record as soon as it changes, so the record follows the typing and no
// separate save step is needed for charges and rates.
void OnProviderFieldChanged(const _WINDOW& page, int controlId) {
    const int field = ProviderFieldOfControl(page.Id(), controlId);
    if (field < 0) return;
    if (IsRateFlagField(field))
        StoreRateFlag(static_cast<std::int16_t>(field), Control(page, controlId).GetShort(KIT_PROP_CHECKED));
    else
        SetProviderRecordField(static_cast<std::int16_t>(field), ControlText(page, controlId));
}

void FillProvidersPage() {
    Control list(ProvidersPage, kProviderList);
    // Inserted in table order, since later code uses the selected position directly as the index
    // into names and records. A lastIndex of -1 leaves the list empty.
    for (int i = 0; i <= ProviderTable.lastIndex && i < kProviderCapacity; ++i) list.InsertItem(ProviderTable.names[i]);
}

void OnProviderSelected() {
    const short selected = Selected(ProvidersPage, kProviderList);
    // A cleared selection is ignored, so the controls keep what they show when RemoveProvider sets
    // the selection to -1.
    if (selected >= 0) ShowProvider(selected);
}

void AddProvider() {
    // lastIndex is the last slot in use, so the table is full at kProviderCapacity - 1; the beep
    // comes before anything has changed.
    if (ProviderTable.lastIndex >= kProviderCapacity - 1) {
        GuiBeep(2);
        return;
    }
    const auto index = static_cast<std::int16_t>(ProviderTable.lastIndex + 1);
    ProviderTable.lastIndex = index;
    // Read before the new item is selected, because the select notice makes ShowProvider rewrite
    // this entry.
    const String name = ControlText(ProvidersPage, kProviderNameEntry);
    ProviderTable.names[index] = name;
    // A new provider starts with every field marked empty, which also clears what a removed
    // provider may have left in the slot. ShowProvider displays such fields as blank.
    for (String& field : ProviderTable.records[index].field) field = kEmptyFieldPlaceholder;

    Control list(ProvidersPage, kProviderList);
    const int item = list.InsertItem(name);
    // The table entry is complete by now, as selecting the item shows that record at once.
    list.SetProperty(KIT_PROP_SELECTED, static_cast<long>(item));
    // The combo box on the service page gets the same name at its end, so its positions keep
    // matching the provider indexes.
    Control(ServiceLinksPage, kServiceProviderCombo).InsertItem(name);
}

// Changes only the name, in the table, the list and the combo box; the other fields were stored as
// they were edited. Service links refer to a provider by index, so renaming does not disturb them.
void ModifyProvider() {
    const short selected = Selected(ProvidersPage, kProviderList);
    if (selected < 0) {
        GuiBeep(2);
        return;
    }
    const String name = ControlText(ProvidersPage, kProviderNameEntry);
    ProviderTable.names[selected] = name;
    Control(ProvidersPage, kProviderList).SetItemText(selected, name);
    Control(ServiceLinksPage, kServiceProviderCombo).SetItemText(selected, name);
}

void RemoveProvider() {
    Control list(ProvidersPage, kProviderList);
    const short selected = list.GetShort(KIT_PROP_SELECTED);
    if (selected < 0) {
        GuiBeep(2);
        return;
    }
    const int count = static_cast<int>(list.GetProperty(KIT_PROP_ITEM_COUNT));
    // Closes the gap by moving each later provider down one slot, name and fields together. With 4
    // providers and number 1 removed, 2 goes to 1 and 3 to 2. The count must be taken before the
    // list item is deleted, or the last move would be missed.
    for (int i = selected; i <= count - 2 && i + 1 < kProviderCapacity; ++i) {
        ProviderTable.names[i] = ProviderTable.names[i + 1];
        for (int f = 0; f < kProviderFieldCount; ++f)
            ProviderTable.records[i].field[f] = ProviderTable.records[i + 1].field[f];
    }
    // Does not go below -1, the value at which the fill loops find nothing and the next Add uses
    // slot 0.
    if (ProviderTable.lastIndex >= 0) --ProviderTable.lastIndex;
    list.DeleteItem(selected);
    Control(ServiceLinksPage, kServiceProviderCombo).DeleteItem(selected);

    if (selected == 0) {
        // No provider stays selected; the one moved to the front is shown.
        list.SetProperty(KIT_PROP_SELECTED, -1L);
        SetControlText(ProvidersPage, kProviderNameEntry, String::Empty());
        ShowProvider(0);
    } else {
        // The provider before the removed one did not move, so its index is still right and its
        // record is shown by the select notice.
        list.SetProperty(KIT_PROP_SELECTED, static_cast<long>(selected - 1));
    }
}

// ---- ServiceLinksPage ----

void FillServiceLinksPage() {
    // The combo box takes the providers in table order, so a position chosen in it can be stored
    // as the provider index without a lookup.
    Control combo(ServiceLinksPage, kServiceProviderCombo);
    for (int i = 0; i <= ProviderTable.lastIndex && i < kProviderCapacity; ++i)
        combo.InsertItem(ProviderTable.names[i]);
    Control list(ServiceLinksPage, kServiceList);
    for (int i = 0; i <= ServiceLinks.lastIndex && i < kServiceLinkCapacity; ++i) list.InsertItem(ServiceLinks.names[i]);
}

void ShowServiceLink() {
    Control list(ServiceLinksPage, kServiceList);
    const short selected = list.GetShort(KIT_PROP_SELECTED);
    if (selected < 0) return;
    SetControlText(ServiceLinksPage, kServiceNameEntry, list.GetItemText(selected));
    // The stored provider index serves directly as the combo box position; the capacity check
    // keeps a list position outside the table from being used as an index.
    if (selected < kServiceLinkCapacity)
        Select(ServiceLinksPage, kServiceProviderCombo, ServiceLinks.providerIndex[selected]);
}

void AddService() {
    if (ServiceLinks.lastIndex >= kServiceLinkCapacity - 1) {
        GuiBeep(2);
        return;
    }
    // A service cannot exist without a provider, so this is checked before lastIndex moves and a
    // refusal leaves the table untouched.
    const short provider = Selected(ServiceLinksPage, kServiceProviderCombo);
    if (provider < 0) {
        GuiBeep(2);
        return;
    }
    const auto index = static_cast<std::int16_t>(ServiceLinks.lastIndex + 1);
    ServiceLinks.lastIndex = index;
    const String name = ControlText(ServiceLinksPage, kServiceNameEntry);
    ServiceLinks.names[index] = name;
    ServiceLinks.providerIndex[index] = provider;

    Control list(ServiceLinksPage, kServiceList);
    list.InsertItem(name);
    // Selected last, because the select notice reads the provider link of this slot. The table
    // index is used as the list position, which holds as long as new items go to the end.
    list.SetProperty(KIT_PROP_SELECTED, static_cast<long>(index));
}

// Replaces both the name and the provider link of the selected service. It needs a selection in
// the list and in the combo box, and beeps without changing anything when either is missing.
void ModifyService() {
    const short selected = Selected(ServiceLinksPage, kServiceList);
    if (selected < 0) {
        GuiBeep(2);
        return;
    }
    const short provider = Selected(ServiceLinksPage, kServiceProviderCombo);
    if (provider < 0) {
        GuiBeep(2);
        return;
    }
    if (selected >= kServiceLinkCapacity) return;
    const String name = ControlText(ServiceLinksPage, kServiceNameEntry);
    ServiceLinks.names[selected] = name;
    ServiceLinks.providerIndex[selected] = provider;
    Control(ServiceLinksPage, kServiceList).SetItemText(selected, name);
}

void RemoveService() {
    Control list(ServiceLinksPage, kServiceList);
    const short selected = list.GetShort(KIT_PROP_SELECTED);
    if (selected < 0) {
        GuiBeep(2);
        return;
    }
    const int count = static_cast<int>(list.GetProperty(KIT_PROP_ITEM_COUNT));
    // Name and link move together, otherwise a service would take over its neighbour's provider.
    // With 3 services and number 0 removed, 1 goes to 0 and 2 to 1.
    for (int i = selected; i <= count - 2 && i + 1 < kServiceLinkCapacity; ++i) {
        ServiceLinks.names[i] = ServiceLinks.names[i + 1];
        ServiceLinks.providerIndex[i] = ServiceLinks.providerIndex[i + 1];
    }
    if (ServiceLinks.lastIndex >= 0) --ServiceLinks.lastIndex;
    list.DeleteItem(selected);

    // After the first service is removed nothing is selected and both fields are blank, whereas
    // RemoveProvider shows the record that moved to the front.
    if (selected == 0) {
        list.SetProperty(KIT_PROP_SELECTED, -1L);
        SetControlText(ServiceLinksPage, kServiceNameEntry, String::Empty());
        SetControlText(ServiceLinksPage, kServiceProviderCombo, String::Empty());
    } else {
        // The select notice fills both fields again from the service before the removed one, whose
        // index has not changed.
        list.SetProperty(KIT_PROP_SELECTED, static_cast<long>(selected - 1));
    }
}

// ---- Frame procedures ----

MRESULT ProvidersPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // The fill function runs as the page's init, the first lambda receives button commands and the
    // second receives control notices.
    return CostPageProcedure(
        ProvidersPage, window, message, mp1, mp2, FillProvidersPage,
        [](int id) {
            switch (id) {
                case kAddProviderButton: AddProvider(); break;
                case kModifyProviderButton: ModifyProvider(); break;
                case kRemoveProviderButton: RemoveProvider(); break;
                default: break;
            }
        },
        [](int id, int code) {
            // Only a selection shows a provider; other list notices pass without effect.
            if (id == kProviderList && code == LN_SELECT) OnProviderSelected();
        });
}

MRESULT ProviderChargesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // The three entries store on every text change; the field lookup keeps out notices from
    // controls without a field.
    return CostPageProcedure(ProviderChargesPage, window, message, mp1, mp2, NoInit, NoCommand, [](int id, int code) {
        if (code == EN_CHANGE && ProviderFieldOfControl(kProviderChargesPageDialog, id) >= 0)
            OnProviderFieldChanged(ProviderChargesPage, id);
    });
}

MRESULT RatePeriods1To4PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    // All rate controls share RatePageNotice, which finds the field from the page and control ids,
    // so the two rate pages differ only in the window they pass.
    return CostPageProcedure(RatePeriods1To4Page, window, message, mp1, mp2, NoInit, NoCommand,
                             [](int id, int code) { RatePageNotice(RatePeriods1To4Page, id, code); });
}

MRESULT RatePeriods5To8PageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return CostPageProcedure(RatePeriods5To8Page, window, message, mp1, mp2, NoInit, NoCommand,
                             [](int id, int code) { RatePageNotice(RatePeriods5To8Page, id, code); });
}

MRESULT ServiceLinksPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return CostPageProcedure(
        ServiceLinksPage, window, message, mp1, mp2, FillServiceLinksPage,
        [](int id) {
            switch (id) {
                case kAddServiceButton: AddService(); break;
                case kModifyServiceButton: ModifyService(); break;
                case kRemoveServiceButton: RemoveService(); break;
                default: break;
            }
        },
        [](int id, int code) {
            // Reached by a click as well as by the selections that AddService, RemoveService and
            // InsertCostPages make, so these need no call of their own to refresh the fields.
            if (id == kServiceList && code == LN_SELECT) ShowServiceLink();
        });
}

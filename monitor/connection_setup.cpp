/*
 * Fills a dialog from one connection and writes it back on a button press. A connection is split
 * over two places: its name is the text of item i in the main window's list, the rest is row i of
 * ConnectionTable, so what adds or removes one must do the same to the other. Opening the dialog
 * copies the current connection into the fields; Add and Change copy them back through
 * StoreFields. Add, Change and Delete refuse while a session is online. A snapshot of the total,
 * taken at filling, lets Change notice time added meanwhile.
 */
#include "monitor/connection_setup.h"

#include <algorithm>
#include <iterator>

#include "engine/log_fields.h"
#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/date.h"
#include "kit/messages.h"
#include "kit/resources.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/program_launching.h"
#include "monitor/window_objects.h"

using namespace setup_ids;

namespace {

using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;

// The ranges at the end of the spin rows are the ones InitConnectionSetupDialog sets again by
// property; keep the two in step.
const ControlResource kSetupControls[] = {
    {WC_STATIC, kNameLabel, "Connection ~name", 6, 106, 100, 8, kText},
    {WC_ENTRYFIELD, kName, "", 112, 106, 128, 8, kEntry},
    {WC_STATIC, kLogFileLabel, "Connection ~log file", 6, 92, 100, 8, kText},
    {WC_ENTRYFIELD, kLogFile, "", 112, 92, 90, 8, kEntry},
    {WC_BUTTON, kView, "~View", 206, 90, 36, 12, kButton},
    {WC_STATIC, kProgramLabel, "Communication ~program", 6, 76, 100, 8, kText},
    {WC_ENTRYFIELD, kProgram, "", 112, 76, 128, 8, kEntry},
    {WC_STATIC, kProgramTypeLabel, "Program ~type", 6, 62, 100, 8, kText},
    {WC_COMBOBOX, kProgramType, "", 112, 14, 90, 56, 0UL | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | V},
    {WC_BUTTON, kFind, "~Find...", 206, 60, 36, 12, kButton},
    {WC_STATIC, kTotalLabel, "Total ~online time (hhh:mm:ss)", 6, 44, 120, 8, kText},
    {WC_SPINBUTTON_KIT, kHours, "", 130, 43, 38, 10, kSpin, nullptr, -1, -1, "0 999"},
    {WC_SPINBUTTON_KIT, kMinutes, "", 172, 43, 32, 10, kSpin, nullptr, -1, -1, "0 59"},
    {WC_SPINBUTTON_KIT, kSeconds, "", 208, 43, 32, 10, kSpin, nullptr, -1, -1, "0 59"},
    {WC_STATIC, kResetDayLabel, "Reset da~y", 6, 28, 100, 8, kText},
    {WC_SPINBUTTON_KIT, kResetDay, "", 130, 27, 32, 10, kSpin, nullptr, -1, -1, "1 28"},
    {WC_BUTTON, kReset, "~Reset", 172, 26, 40, 12, kButton},
    {WC_BUTTON, kAdd, "~Add", 6, 6, 42, 14, kButton | WS_GROUP},
    {WC_BUTTON, kDelete, "~Delete", 53, 6, 42, 14, kButton},
    {WC_BUTTON, kChange, "~Change", 100, 6, 42, 14, kButton},
    // Alt+C belongs to Change: two buttons on one letter would answer neither.
    {WC_BUTTON, kCancel, "Canc~el", 147, 6, 42, 14, kButton},
    {WC_BUTTON, kHelp, "~Help", 194, 6, 42, 14, kButton},
};

const DialogResource kSetupDialogs[] = {
    {3024, "Connection Setup", 0, 0, 248, 120, V, 0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, "8.Helv",
     kSetupControls, static_cast<int>(std::size(kSetupControls))},
};

constexpr const char* kNone = "<NONE>";

// Returns the same static object each time, aimed at the control asked for last. Use the reference
// before the next call with another id, or it acts on that other control.
_WINDOW& Control(int id) {
    static _WINDOW control;
    control.Set(ConnectionSetupDialog, id);
    return control;
}
// Has its own static object, so a call such as ConnectionList().InsertItem(TextOrNone(kName)) can
// read a dialog field without turning the list reference elsewhere.
_WINDOW& ConnectionList() {
    static _WINDOW list;
    list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
    return list;
}

String TextOrNone(int id) {
    const String text = Control(id).GetString(KIT_PROP_TEXT);
    return text.IsEmpty() ? String(kNone) : text;
}
long SpinValue(int id) { return Control(id).GetProperty(KIT_PROP_SPIN_VALUE); }
void SetSpinValue(int id, long value) { Control(id).SetProperty(KIT_PROP_SPIN_VALUE, value); }
void SetSpinLimits(int id, long low, long high) {
    Control(id).SetProperty(KIT_PROP_SPIN_LOW, low);
    Control(id).SetProperty(KIT_PROP_SPIN_HIGH, high);
}

// The total the fields were filled from and the total they show. A session
// that ends while the dialog is open adds to the table's total; Change keeps
// that time unless the user entered a total of their own.
struct FilledTotal {
    // -1 means that no connection filled the fields; Change then keeps the total just as entered.
    int connection = -1;
    // The table's value unclamped, for example 3600000 for 1000 hours, where shown holds 3599999
    // (999:59:59).
    std::int32_t stored = 0;
    std::int32_t shown = 0;
};
FilledTotal filledTotal;

// Log file, program, program type, total and next reset date of entry i
// from the dialog's fields.
void StoreFields(int i) {
    ConnectionTable.logFile[i] = TextOrNone(kLogFile);
    ConnectionTable.program[i] = TextOrNone(kProgram);
    const long type = Control(kProgramType).GetProperty(KIT_PROP_SELECTED);
    // A negative index means no choice and is stored as type 0.
    ConnectionTable.programType[i] = static_cast<std::int16_t>(type < 0 ? 0 : type);
    // The parts are joined without padding: 10, 5 and 7 give 10:5:7, stored as 36307 seconds.
    const String total = GuiStr(SpinValue(kHours)) + ":" + GuiStr(SpinValue(kMinutes)) + ":" + GuiStr(SpinValue(kSeconds));
    ConnectionTable.totalSeconds[i] = TimeToSeconds(total);
    // The user enters only a day of the month; the date is worked out from today. On 15 March, day
    // 20 becomes 20 March.
    ConnectionTable.nextResetDate[i] = NextResetDate(static_cast<short>(SpinValue(kResetDay)));
}

// Selects item index of list 3001 so that the main window's selection
// handler makes it current; it runs itself when the list's choice was
// already there (a deleted item's neighbour moves into its place).
void SelectListItem(int index) {
    ConnectionList().SelectItem(index);
    // An index that already matches shows that the handler has run, so it is not run twice.
    if (CurrentConnection != index) SelectConnection();
}

// The Launch button redraws with the picture of the current connection.
void RedrawLaunchPicture() {
    _WINDOW launch;
    launch.Set(MonitorMainWindow, monitor_ids::kLaunchButton);
    launch.SetItemHandle(static_cast<int>(launch.GetProperty(KIT_PROP_PICTURE_INDEX)), 0);
}

void OnSetupCommand(int id) {
    switch (id) {
        case kCancel: ConnectionSetupDialog.Dismiss(0); break;
        // Takes the text in the field, not the stored name, so a log can be viewed before it is
        // added.
        case kView: ViewConnectionLog(Control(kLogFile).GetString(KIT_PROP_TEXT)); break;
        case kFind: FindCommProgram(); break;
        case kReset: ResetConnectionTotal(); break;
        case kAdd: AddConnection(); break;
        case kDelete: DeleteConnection(); break;
        case kChange: ChangeConnection(); break;
        case kHelp:
            GuiSetHlpFile(0, nullptr);
            GuiShowHelp(kHelpPanel);
            break;
        default: break;
    }
}

}  // namespace

void RegisterConnectionSetupResources() {
    GuiRegisterDialogs(kSetupDialogs, static_cast<int>(std::size(kSetupDialogs)));
}

void InitConnectionSetupDialog() {
    CentreOnScreen(ConnectionSetupDialog);
    _WINDOW& types = Control(kProgramType);
    types.ClearItems();
    for (const char* text : ProgramTypeTexts) types.InsertItem(text);
    types.SelectItem(0);
    SetSpinLimits(kHours, 0, 999);
    SetSpinLimits(kMinutes, 0, 59);
    SetSpinLimits(kSeconds, 0, 59);
    SetSpinLimits(kResetDay, 1, 28);
    // Cleared ahead of the early return, so that a dialog opened without a current connection
    // holds no snapshot from an earlier opening.
    filledTotal = {};
    const int c = CurrentConnection;
    if (c < 0 || c >= MAX_CONNECTIONS) return;
    Control(kName).SetProperty(KIT_PROP_TEXT, ConnectionList().GetItemText(c));
    Control(kLogFile).SetProperty(KIT_PROP_TEXT, ConnectionTable.logFile[c]);
    Control(kProgram).SetProperty(KIT_PROP_TEXT, ConnectionTable.program[c]);
    const int type = ConnectionTable.programType[c];
    // A stored type outside the list falls back to item 0 instead of selecting nothing valid.
    Control(kProgramType).SelectItem(type >= 0 && type < kProgramTypeCount ? type : 0);
    // A total the three fields cannot show (1000 hours and more, below 0)
    // shows as their ends; it is stored again only by Add or Change.
    const std::int32_t total = std::clamp<std::int32_t>(ConnectionTable.totalSeconds[c], 0, 999 * 3600 + 59 * 60 + 59);
    filledTotal = {c, ConnectionTable.totalSeconds[c], total};
    const String t = MonitorDurationText(total);
    // The fixed positions need three digits of hours, which the clamp above ensures: 010:05:07 is
    // cut into 010, 05 and 07.
    SetSpinValue(kHours, static_cast<long>(GuiVal(t.Mid(0, 3))));
    SetSpinValue(kMinutes, static_cast<long>(GuiVal(t.Mid(4, 2))));
    SetSpinValue(kSeconds, static_cast<long>(GuiVal(t.Mid(7, 2))));
    SetSpinValue(kResetDay, DateDay(ConnectionTable.nextResetDate[c]));
}

// Appends: the count before the insertion is the index of the new item and of its row. With 49
// connections, row 49 is filled; with 50, it beeps. The dialog closes in either case, and a
// refused entry is lost.
void AddConnection() {
    const int n = static_cast<int>(ConnectionList().GetProperty(KIT_PROP_ITEM_COUNT));
    if (n >= MAX_CONNECTIONS || SessionOnline()) {
        GuiBeep(2);
    } else {
        ConnectionList().InsertItem(TextOrNone(kName));
        StoreFields(n);
        SelectListItem(n);
    }
    ConnectionSetupDialog.Dismiss(1);
}

// A refusal leaves the dialog open with its fields, unlike Add and Delete.
void ChangeConnection() {
    const int c = CurrentConnection;
    if (c < 0 || c >= MAX_CONNECTIONS || SessionOnline()) {
        GuiBeep(2);
        return;
    }
    ConnectionList().SetItemText(c, TextOrNone(kName));
    ConnectionList().SetProperty(KIT_PROP_TEXT, ConnectionList().GetItemText(c));
    // Must be read before StoreFields overwrites the row.
    const std::int32_t current = ConnectionTable.totalSeconds[c];
    StoreFields(c);
    // If the fields were filled from 100 and a session added 600, the row held 700 and the
    // untouched fields store 100 again, so 700 is put back. After Reset the fields store 0, which
    // differs from 100, and 0 stays.
    if (filledTotal.connection == c && current != filledTotal.stored &&
        ConnectionTable.totalSeconds[c] == filledTotal.shown)
        ConnectionTable.totalSeconds[c] = current;
    RedrawLaunchPicture();
    UpdateMonitorDisplay();
    ConnectionSetupDialog.Dismiss(1);
}

void DeleteConnection() {
    const int c = CurrentConnection;
    if (c < 0 || c >= MAX_CONNECTIONS || SessionOnline()) {
        GuiBeep(2);
        ConnectionSetupDialog.Dismiss(1);
        return;
    }
    const int n = static_cast<int>(ConnectionList().GetProperty(KIT_PROP_ITEM_COUNT));
    // Closes the gap in the table; DeleteItem does so for the names. With three rows and c = 1,
    // row 2 is copied to row 1. The old last row keeps its contents, but lies past the list's
    // count until Add overwrites it. A new table column must be moved here and written in
    // StoreFields.
    for (int i = c; i <= n - 2; ++i) {
        ConnectionTable.logFile[i] = ConnectionTable.logFile[i + 1];
        ConnectionTable.program[i] = ConnectionTable.program[i + 1];
        ConnectionTable.programType[i] = ConnectionTable.programType[i + 1];
        ConnectionTable.totalSeconds[i] = ConnectionTable.totalSeconds[i + 1];
        ConnectionTable.nextResetDate[i] = ConnectionTable.nextResetDate[i + 1];
    }
    ConnectionList().DeleteItem(c);
    // The connection before the deleted one becomes current. Deleting the first leaves none
    // current, even when others remain.
    if (c - 1 >= 0) {
        SelectListItem(c - 1);
    } else {
        // The list moves its choice to the next item by itself: none stays.
        ConnectionList().SetProperty(KIT_PROP_SELECTED, -1);
        CurrentConnection = -1;
        ConnectionList().SetProperty(KIT_PROP_TEXT, String::Empty());
        RedrawLaunchPicture();
    }
    UpdateMonitorDisplay();
    ConnectionSetupDialog.Dismiss(1);
}

// Changes the fields only: the table keeps its total until Add or Change, and Cancel drops the
// reset.
void ResetConnectionTotal() {
    SetSpinValue(kHours, 0);
    SetSpinValue(kMinutes, 0);
    SetSpinValue(kSeconds, 0);
    // The 29th to the 31st show as 28, the day they are reset on.
    SetSpinValue(kResetDay, std::min(DateDay(MonitorNow()), 28));
}

void FindCommProgram() { FindInto(ConnectionSetupDialog, kProgram, "Find Communication Program"); }

MRESULT ConnectionSetupDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(ConnectionSetupDialog, InitConnectionSetupDialog, OnSetupCommand, window, message, mp1,
                            mp2);
}

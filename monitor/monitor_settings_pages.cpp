// The Properties notebook (3057), its four pages and the Product
// Information dialog (3048).
#include <algorithm>
#include <iterator>

#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/messages.h"
#include "kit/resources.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/monitor_settings.h"
#include "monitor/port_monitor.h"
#include "monitor/program_launching.h"
#include "monitor/window_objects.h"

using namespace settings_ids;

namespace {

using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;
constexpr unsigned long kCentred = 0UL | SS_TEXT | DT_CENTER | DT_VCENTER | V;

const ControlResource kNotebookControls[] = {
    {WC_NOTEBOOK_KIT, kNotebook, "", 4, 4, 252, 150,
     0UL | BKS_MAJORTABTOP | BKS_TABTEXTCENTER | BKS_STATUSTEXTRIGHT | WS_TABSTOP | V},
};

// WS_GROUP starts a new keyboard group, so the arrow keys move among the eight title boxes while
// the minimize box stands alone. The order of the rows is not that of the stored flags;
// kWindowBoxes links the two by id.
const ControlResource kWindowPageControls[] = {
    {WC_BUTTON, kMinimiseOnConnect, "~Minimize on connect", 10, 96, 150, 10, kCheck | WS_GROUP},
    {WC_STATIC, kTitleGroup, "Title contents", 10, 16, 220, 74, kGroupBox},
    {WC_BUTTON, kTitleName, "C~onnection name", 18, 66, 100, 10, kCheck | WS_GROUP},
    {WC_BUTTON, kTitleCurrent, "~Current time", 18, 52, 100, 10, kCheck},
    {WC_BUTTON, kTitleTotal, "~Total time", 18, 38, 100, 10, kCheck},
    {WC_BUTTON, kTitleDays, "~Days", 18, 24, 100, 10, kCheck},
    {WC_BUTTON, kTitleRecvBytes, "~Receive bytes", 124, 66, 100, 10, kCheck},
    {WC_BUTTON, kTitleRecvCps, "Recei~ve CPS", 124, 52, 100, 10, kCheck},
    {WC_BUTTON, kTitleSendBytes, "~Send bytes", 124, 38, 100, 10, kCheck},
    {WC_BUTTON, kTitleSendCps, "Se~nd CPS", 124, 24, 100, 10, kCheck},
};

// The range "1 60" is the one InitMonitorTimePage sets again, so a change of limits belongs in
// both places.
const ControlResource kTimePageControls[] = {
    {WC_STATIC, kUpdateLabel, "~Update time every", 10, 96, 80, 10, kText},
    {WC_SPINBUTTON_KIT, kUpdateSeconds, "", 92, 96, 32, 10, kSpin, nullptr, -1, -1, "1 60"},
    {WC_STATIC, kSecondsLabel, "seconds", 128, 96, 50, 10, kText},
    {WC_BUTTON, kResetMonthly, "~Reset total times monthly", 10, 78, 160, 10, kCheck | WS_GROUP},
    {WC_STATIC, kAlarmLabel, "~Alarm", 10, 58, 40, 10, kText},
    {WC_ENTRYFIELD, kAlarmSound, "", 52, 58, 110, 8, kEntry},
    {WC_BUTTON, kFindSound, "Find", 168, 56, 30, 12, kButton | WS_GROUP},
    {WC_BUTTON, kTestSound, "Test", 202, 56, 30, 12, kButton},
};

// The log path has no Find button, so its field runs on to where the other rows' buttons end: 52 +
// 146 = 168 + 30.
const ControlResource kLogPageControls[] = {
    {WC_STATIC, kLogPathLabel, "~Log path", 10, 96, 40, 10, kText},
    {WC_ENTRYFIELD, kLogPath, "", 52, 96, 146, 8, kEntry},
    {WC_STATIC, kEditorLabel, "~Editor", 10, 76, 40, 10, kText},
    {WC_ENTRYFIELD, kEditor, "", 52, 76, 110, 8, kEntry},
    {WC_BUTTON, kFindEditor, "Find", 168, 74, 30, 12, kButton | WS_GROUP},
    {WC_STATIC, kReportLabel, "~Quorvant", 10, 56, 40, 10, kText},
    {WC_ENTRYFIELD, kReportProgram, "", 52, 56, 110, 8, kEntry},
    {WC_BUTTON, kFindReport, "Find", 168, 54, 30, 12, kButton | WS_GROUP},
};

// The two radio buttons form one choice: InitMonitorPortPage checks one of them, and
// ApplyMonitorProperties reads only the Disable button. The upper limit of 4 is the usual one and
// is raised when the stored port is higher.
const ControlResource kPortPageControls[] = {
    {WC_STATIC, kCarrierGroup, "Carrier detection", 10, 56, 100, 50, kGroupBox},
    {WC_BUTTON, kCarrierDisable, "~Disable", 18, 80, 80, 10, kFirstRadio},
    {WC_BUTTON, kCarrierEnable, "~Enable", 18, 66, 80, 10, kRadio},
    {WC_STATIC, kPortLabel, "COM ~port", 124, 80, 44, 10, kText},
    {WC_SPINBUTTON_KIT, kComPort, "", 170, 80, 28, 10, kSpin, nullptr, -1, -1, "1 4"},
};

// The Ok button's id 1 is the command that MonitorProductInfoDialogProc waits for. The icon text
// "#3000" refers to the main window's icon.
const ControlResource kProductInfoControls[] = {
    {WC_STATIC, kInfoGroup, "", 4, 22, 226, 82, kGroupBox},
    {WC_STATIC, kInfoTitle, "Sentrel", 12, 76, 130, 18, kCentred, "24.Helv Bold"},
    {WC_STATIC, kInfoVersion, "Version 2.0 for Linux", 12, 64, 130, 10, kCentred},
    {WC_STATIC, kInfoIcon, "#3000", 160, 62, 40, 36, 0UL | SS_ICON | V},
    {WC_STATIC, kInfoDescription, "Times, logs and totals your modem connections.", 8, 36, 218, 12, kCentred,
     "10.Helv"},
    {WC_BUTTON, 1, "~Ok", 98, 4, 38, 14, kButton | BS_DEFAULT},
};

// Takes the array by reference so that its length is deduced at compile time. A plain pointer
// would not compile, where a sizeof division would give a wrong count.
template <std::size_t N>
constexpr int Count(const ControlResource (&)[N]) {
    return static_cast<int>(N);
}

// For the two free-standing dialogs only. The pages pass 0 for both style and frame, as they are
// shown inside the notebook, which makes the selected one visible.
constexpr unsigned long kDialogFrame = 0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER;
// Pages take the notebook's page size once inserted.
const DialogResource kSettingsDialogs[] = {
    {monitor_ids::kPropertiesNotebook, "Properties", 0, 0, 260, 158, V, kDialogFrame, "8.Helv", kNotebookControls,
     Count(kNotebookControls)},
    {monitor_ids::kWindowPage, "", 0, 0, 240, 110, 0, 0, "8.Helv", kWindowPageControls, Count(kWindowPageControls)},
    {monitor_ids::kTimePage, "", 0, 0, 240, 110, 0, 0, "8.Helv", kTimePageControls, Count(kTimePageControls)},
    {monitor_ids::kLogPage, "", 0, 0, 240, 110, 0, 0, "8.Helv", kLogPageControls, Count(kLogPageControls)},
    {monitor_ids::kPortPage, "", 0, 0, 240, 110, 0, 0, "8.Helv", kPortPageControls, Count(kPortPageControls)},
    {monitor_ids::kProductInfo, "Product Information", 0, 0, 234, 108, V, kDialogFrame, "8.Helv",
     kProductInfoControls, Count(kProductInfoControls)},
};

// The Window page's check boxes and the flags they stand for.
struct TitleBox {
    // The check box's control id on the Window page.
    int id;
    // A MonitorFlag value, used as index into MonitorSettings.flags.
    int flag;
};
// Filling the page and applying it both walk this table, so a new box needs one row here besides
// its control and its flag. The pairs are needed because the orders differ: the page shows current
// time before total time, while the flags store the total as 2 and the current time as 3.
constexpr TitleBox kWindowBoxes[] = {
    {kMinimiseOnConnect, FLAG_MINIMISE_ON_CONNECT}, {kTitleName, FLAG_TITLE_NAME},
    {kTitleCurrent, FLAG_TITLE_CURRENT},           {kTitleTotal, FLAG_TITLE_TOTAL},
    {kTitleDays, FLAG_TITLE_DAYS},                 {kTitleRecvBytes, FLAG_TITLE_RECV_BYTES},
    {kTitleRecvCps, FLAG_TITLE_RECV_CPS},          {kTitleSendBytes, FLAG_TITLE_SEND_BYTES},
    {kTitleSendCps, FLAG_TITLE_SEND_CPS},
};

// What InsertMonitorPages needs to load one page dialog and to label its notebook page.
struct PageEntry {
    // One of the global window objects. The pointer is also stored as the notebook page's data and
    // cast back on selection, so it must stay valid as long as the page is shown.
    _WINDOW* page;
    int id;
    FrameProc proc;
    const char* tab;
    // The texts end in a blank, which keeps them off the edge, as the notebook's status line is
    // right-aligned.
    const char* status;
};
// The row order is the order of the tabs, since each page is inserted behind the one before it.
const PageEntry kPages[] = {
    {&MonitorWindowPage, monitor_ids::kWindowPage, MonitorWindowPageProc, "~Window", "Window Properties "},
    {&MonitorTimePage, monitor_ids::kTimePage, MonitorTimePageProc, "~Time", "Time Properties "},
    {&MonitorLogPage, monitor_ids::kLogPage, MonitorLogPageProc, "~Log", "Log File Properties "},
    {&MonitorPortPage, monitor_ids::kPortPage, MonitorPortPageProc, "~Port", "Port Properties "},
};

// True from InsertMonitorPages until RemoveMonitorPages. It keeps a second insert from loading
// dialogs into window objects already in use.
bool pagesLoaded = false;
// The port as the Port page showed it. A port given on the command line (or
// stored) may lie outside 1..4: the spin is widened to it, and a field the
// user did not change leaves the port as it is.
long shownComPort = 0;

// Clearing a field thus means going back to the default: an emptied alarm field gives "<BEEP>". It
// also keeps empty texts from these fields out of the profile's string list, where one would end
// the list.
String TextOr(const _WINDOW& page, int id, const String& otherwise) {
    const String text = ControlText(page, id);
    return text.IsEmpty() ? otherwise : text;
}

// The control is looked up from the notebook window at each call, so nothing has to be refreshed
// when the notebook is closed and opened again.
MRESULT NotebookMsg(ULONG message, MPARAM mp1, MPARAM mp2) {
    _WINDOW notebook;
    notebook.Set(MonitorPropertiesNotebook, kNotebook);
    return notebook.SendMsg(message, mp1, mp2);
}

// Receives each command id of the page; those other than the two buttons do nothing.
void TimePageCommand(int id) {
    if (id == kFindSound) FindSoundFile();
    if (id == kTestSound) TestAlarmSound();
}
void LogPageCommand(int id) {
    if (id == kFindEditor) FindEditorProgram();
    if (id == kFindReport) FindReportProgram();
}

}  // namespace

void RegisterMonitorSettingsResources() {
    GuiRegisterDialogs(kSettingsDialogs, static_cast<int>(std::size(kSettingsDialogs)));
}

// Runs in two passes. All page dialogs are loaded first, because a notebook page can only be given
// a window that exists, and then one notebook page is inserted and furnished for each.
void InsertMonitorPages() {
    if (!pagesLoaded) {
        for (const PageEntry& entry : kPages) {
            entry.page->Set(0, entry.id, "Dialog", entry.proc);
            entry.page->Load(GuiNullWindow());
        }
        pagesLoaded = true;
    }
    std::uint32_t previous = 0;
    for (const PageEntry& entry : kPages) {
        // With no page in place yet the new one goes in as first. After that BKA_NEXT puts it
        // behind the page whose id is in previous: Window first, Time behind Window, and so on.
        const USHORT order = previous == 0 ? BKA_FIRST : BKA_NEXT;
        const auto pageId = static_cast<std::uint32_t>(
            NotebookMsg(BKM_INSERTPAGE, static_cast<MPARAM>(previous),
                        MPFROM2SHORT(BKA_MAJOR | BKA_STATUSTEXTON | BKA_AUTOPAGESIZE, order)));
        // A refused page is left out and previous keeps its value, so the next one is linked to
        // the last page that succeeded, or is tried as first.
        if (pageId == 0) continue;
        NotebookMsg(BKM_SETPAGEWINDOWHWND, pageId, static_cast<MPARAM>(entry.page->Handle()));
        // The WM_CONTROL branch of MonitorPropertiesNotebookProc gets this pointer back when the
        // page is selected; the types in the two casts must agree.
        NotebookMsg(BKM_SETPAGEDATA, pageId, reinterpret_cast<MPARAM>(entry.page));
        NotebookMsg(BKM_SETTABTEXT, pageId, reinterpret_cast<MPARAM>(entry.tab));
        NotebookMsg(BKM_SETSTATUSLINETEXT, pageId, reinterpret_cast<MPARAM>(entry.status));
        previous = pageId;
    }
}

// The IsLoaded test lets this run after a partial load or a second time without unloading anything
// twice. Clearing the flag makes the next opening load the pages afresh.
void RemoveMonitorPages() {
    for (const PageEntry& entry : kPages)
        if (entry.page->IsLoaded()) entry.page->Unload();
    pagesLoaded = false;
}

// Any value other than 0 counts as set, so a profile holding 5 for a flag shows a checked box;
// applying the page then stores it as 1.
void InitMonitorWindowPage() {
    for (const TitleBox& box : kWindowBoxes)
        SetControlProperty(MonitorWindowPage, box.id, KIT_PROP_CHECKED, MonitorSettings.flags[box.flag] != 0 ? 1 : 0);
}

// The limits are set before the value so that it meets the right range. The interval has no copy
// in the settings, so it is taken from the timer itself: 5000 milliseconds show as 5.
void InitMonitorTimePage() {
    SetControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_LOW, 1);
    SetControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_HIGH, 60);
    SetControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_VALUE,
        MainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL) / 1000);
    SetControlText(MonitorTimePage, kAlarmSound, MonitorSettings.alarmSound);
    SetControlProperty(MonitorTimePage, kResetMonthly, KIT_PROP_CHECKED,
                       MonitorSettings.flags[FLAG_RESET_MONTHLY] != 0 ? 1 : 0);
}

void InitMonitorLogPage() {
    SetControlText(MonitorLogPage, kLogPath, MonitorSettings.logPath);
    SetControlText(MonitorLogPage, kEditor, MonitorSettings.editor);
    SetControlText(MonitorLogPage, kReportProgram, MonitorSettings.reportingProgram);
}

void InitMonitorPortPage() {
    SetControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_LOW, 1);
    const long port = MonitorSettings.flags[FLAG_COM_PORT];
    // A stored port 2 gives the range 1 to 4, and a port 6 gives 1 to 6. This has to come before
    // the value is set, or the spin would receive a number outside its range.
    SetControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_HIGH, std::max(4L, port));
    const bool on = MonitorSettings.flags[FLAG_CARRIER_DETECTION] != 0;
    SetControlProperty(MonitorPortPage, on ? kCarrierEnable : kCarrierDisable, KIT_PROP_CHECKED, 1);
    SetControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE, port);
    // Read back from the control and not copied from port, because the spin may show another
    // number when the port is below 1. ApplyMonitorProperties compares against what the user
    // really saw.
    shownComPort = ControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE);
}

// The three Find functions differ only in page, field and caption. They leave MonitorSettings
// alone; the field's text is taken over when the notebook closes.
void FindEditorProgram() { FindInto(MonitorLogPage, kEditor, "Find Editor"); }
void FindReportProgram() { FindInto(MonitorLogPage, kReportProgram, "Find Quorvant"); }
void FindSoundFile() { FindInto(MonitorTimePage, kAlarmSound, "Find Multimedia File"); }

// The sound is set before the thread starts, because the thread is given no text of its own. A
// separate thread keeps the window answering while the alarm plays. The field is used as typed,
// without the default that applying puts in for an empty one.
void TestAlarmSound() {
    SetAlarmSound(ControlText(MonitorTimePage, kAlarmSound));
    GuiCreateThread(SoundAlarm, kAlarmStackBytes, GuiNullWindow());
}

// Moves the pages' values into the running program, and always returns 1. Nothing is written to
// disk here; that is left to SaveMonitorProfile.
int ApplyMonitorProperties() {
    for (const TitleBox& box : kWindowBoxes)
        MonitorSettings.flags[box.flag] = ControlProperty(MonitorWindowPage, box.id, KIT_PROP_CHECKED) != 0 ? 1 : 0;

    const long seconds = ControlProperty(MonitorTimePage, kUpdateSeconds, KIT_PROP_SPIN_VALUE);
    // A spin value of 0 or less leaves the timer as it is, so the interval cannot become zero from
    // here.
    if (seconds > 0) SetMainControlProperty(monitor_ids::kTimer, KIT_PROP_TIMER_INTERVAL, seconds * 1000);
    SetAlarmSound(TextOr(MonitorTimePage, kAlarmSound, kDefaultAlarmSound));
    MonitorSettings.flags[FLAG_RESET_MONTHLY] =
        ControlProperty(MonitorTimePage, kResetMonthly, KIT_PROP_CHECKED) != 0 ? 1 : 0;

    // The fallback is the profile's own directory, which already has the trailing "/" that a log
    // path needs.
    MonitorSettings.logPath = TextOr(MonitorLogPage, kLogPath, ProfileDrive + ProfileDirectory);
    MonitorSettings.editor = TextOr(MonitorLogPage, kEditor, DefaultEditor());
    MonitorSettings.reportingProgram = TextOr(MonitorLogPage, kReportProgram, DefaultReportingProgram());

    // A session that began while the notebook was open keeps its port.
    if (SessionOnline()) {
        // Only the carrier mode and the port are passed over in this case. The values taken from
        // the other three pages above stay in effect.
        GuiBeep(2);
    } else {
        // The flag is tested twice on purpose: here it tells the old mode, and after
        // ApplyCarrierMode the new one. If detection was on and stays on, the thread is stopped
        // and started again, with the port changed in between.
        if (MonitorSettings.flags[FLAG_CARRIER_DETECTION] != 0) StopCarrierThread();
        ApplyCarrierMode(ControlProperty(MonitorPortPage, kCarrierDisable, KIT_PROP_CHECKED) != 0 ? 0 : 1);
        const long port = ControlProperty(MonitorPortPage, kComPort, KIT_PROP_SPIN_VALUE);
        // With port 6 shown and left alone the two numbers are equal and nothing is stored.
        // Choosing 2 differs from 6 and is stored.
        if (port > 0 && port != shownComPort) MonitorSettings.flags[FLAG_COM_PORT] = static_cast<std::int16_t>(port);
        if (MonitorSettings.flags[FLAG_CARRIER_DETECTION] != 0) StartCarrierThread();
    }

    // Comes after the last read of a page control, since unloading destroys the controls, and
    // before the notebook that displays the pages is dismissed.
    RemoveMonitorPages();
    MonitorPropertiesNotebook.Dismiss(1);
    // The title flags may have changed, so the display is refreshed at once instead of at the next
    // timer tick.
    UpdateMonitorDisplay();
    return 1;
}

// CommonDialogMessage sees each message first, and its result is final when it sets handled. What
// neither it nor the switch takes goes to the kit's default procedure.
MRESULT MonitorPropertiesNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    bool handled = false;
    const MRESULT result = CommonDialogMessage(MonitorPropertiesNotebook, window, message, mp1, mp2, handled);
    if (handled) return result;
    switch (message) {
        case KIT_MSG_INIT_WINDOW:
            CentreOnScreen(MonitorPropertiesNotebook);
            InsertMonitorPages();
            return 0;
        case WM_COMMAND:
            // No key or button closes the notebook; its Close applies it.
            return 0;
        case WM_CONTROL:
            // The first parameter carries the control's id in its low half and the notification
            // code in its high half. The second is a pointer to the notice and is tested before it
            // is used.
            if (SHORT1FROMMP(mp1) == kNotebook && SHORT2FROMMP(mp1) == BKN_PAGESELECTED && mp2 != 0) {
                const auto* notice = reinterpret_cast<const PAGESELECTNOTIFY*>(mp2);
                auto* page = reinterpret_cast<_WINDOW*>(
                    NotebookMsg(BKM_QUERYPAGEDATA, static_cast<MPARAM>(notice->ulPageIdNew), 0));
                // The data is null for a page that is selected before InsertMonitorPages has
                // stored its pointer, so such a notice is ignored.
                if (page != nullptr && !page->IsNull()) page->Activate();
            }
            return 0;
        case WM_CLOSE:
            // There is no way to cancel: closing stores the values. The default handling is not
            // needed, as ApplyMonitorProperties dismisses the window itself.
            ApplyMonitorProperties();
            return 0;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// No command function is passed, as this page has check boxes only and they are read when the
// notebook closes.
MRESULT MonitorWindowPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(MonitorWindowPage, InitMonitorWindowPage, nullptr, window, message, mp1, mp2);
}
MRESULT MonitorTimePageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(MonitorTimePage, InitMonitorTimePage, TimePageCommand, window, message, mp1, mp2);
}
MRESULT MonitorLogPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(MonitorLogPage, InitMonitorLogPage, LogPageCommand, window, message, mp1, mp2);
}
// Like the Window page it has no push buttons, so there is no command function here either.
MRESULT MonitorPortPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(MonitorPortPage, InitMonitorPortPage, nullptr, window, message, mp1, mp2);
}

// Neither lambda captures anything; both reach the dialog through its global window object. The
// dialog has no values to load, so its start-up step only centres it.
MRESULT MonitorProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return SimpleDialogProc(
        MonitorProductInfoDialog, [] { CentreOnScreen(MonitorProductInfoDialog); },
        [](int id) {
            // Only the Ok button's id closes the dialog; other commands are ignored.
            if (id == 1) MonitorProductInfoDialog.Dismiss(1);
        },
        window, message, mp1, mp2);
}

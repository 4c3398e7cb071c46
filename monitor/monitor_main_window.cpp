/*
 * Registers the window classes, builds the main window, runs its message loop and routes each
 * message to a handler. Menu commands, control notices and timer ticks reach those handlers
 * through the window procedure, so session changes, closing and launching share one path. The
 * handlers share state such as the current connection, the launched program and the alarm flag,
 * which the window shows or acts on. Other threads reach the window by posting messages, and their
 * notices wait in a locked queue. Start-up sets defaults before the profile is read, and closing
 * ends the session before the profile is written.
 */
#include "monitor/monitor_main_window.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "kit/app.h"
#include "kit/components.h"
#include "kit/image.h"
#include "kit/messages.h"
#include "kit/profile.h"
#include "kit/resources.h"
#include "monitor/connection_session.h"
#include "monitor/connection_setup.h"
#include "monitor/monitor_records.h"
#include "monitor/monitor_resources.h"
#include "monitor/monitor_settings.h"
#include "monitor/port_monitor.h"
#include "monitor/program_launching.h"
#include "monitor/window_objects.h"

using namespace monitor_ids;

namespace {

// Every dialog of the menu is bound to its resource id and procedure just before it is invoked, so
// one window object can be used again each time its command is chosen.
void ShowDialog(_WINDOW& dialog, int id, FrameProc proc) {
    dialog.Set(0, id, "Dialog", proc);
    dialog.Invoke(MonitorMainWindow);
}

void OnMonitorCommand(int id) {
    switch (id) {
        case kMenuProperties:
            ShowDialog(MonitorPropertiesNotebook, kPropertiesNotebook, MonitorPropertiesNotebookProc);
            break;
        case kMenuLaunch: LaunchCommProgram(); break;
        case kMenuOnline: SetOnline(1); break;
        case kMenuOffline: SetOnline(0); break;
        case kMenuSetup: ShowDialog(ConnectionSetupDialog, kConnectionSetup, ConnectionSetupDialogProc); break;
        case kMenuView: {
            // The index is copied once, so the range check and the table lookup use the same value
            // even if the current connection changes in between. With nothing chosen it is -1,
            // which beeps instead of reading outside the table.
            const int c = CurrentConnection;
            if (c < 0 || c >= MAX_CONNECTIONS) {
                GuiBeep(2);
                break;
            }
            ViewConnectionLog(ConnectionTable.logFile[c]);
            break;
        }
        case kMenuQuorvant: LaunchReportProgram(); break;
        case kMenuHelpIndex: GuiShowHelpIndex(); break;
        case kMenuHelpContents: GuiShowHelpContents(); break;
        case kMenuUsingHelp: GuiShowHelpForHelp(); break;
        case kMenuProductInfo:
            ShowDialog(MonitorProductInfoDialog, kProductInfo, MonitorProductInfoDialogProc);
            break;
        default: break;
    }
}

void OnMonitorControl(int id, int notice) {
    switch (id) {
        case kTimer:
            if (notice == KIT_NOTIFY_TIMER_TICK) MonitorTimerTick();
            break;
        case kConnectionList:
            if (notice == LN_SELECT) {
                SelectConnection();
            } else if (notice == LN_ENTER) {
                // Enter has no disabled state of its own, so the Launch menu item's is asked.
                // UpdateLaunchState keeps that item in step with the button, which makes either
                // one a valid source.
                if (MainControlProperty(kMenuLaunch, KIT_PROP_ENABLED) != 0) LaunchCommProgram();
            }
            break;
        case kLaunchButton:
            if (notice == PICBUTTON_CLICKED) LaunchCommProgram();
            break;
        case kOnlineButton:
            if (notice == PICBUTTON_CLICKED) SetOnline(1);
            break;
        case kOfflineButton:
            if (notice == PICBUTTON_CLICKED) SetOnline(0);
            break;
        case kAlarmSpin:
            // A changed value arms the alarm again, so MonitorTimerTick can fire it a second time
            // within the same session.
            if (notice == SPBN_CHANGE) AlarmFired = 0;
            break;
        default: break;
    }
}

// Guards waitingNotices, which any thread may add to through ShowNoticeLater while the main thread
// takes from it.
std::mutex noticeMutex;
std::deque<String> waitingNotices;

// Empties the queue one notice at a time, oldest first. Several posts may be waiting for one
// queue: the first can show every notice, and the later ones then find it empty and return.
void ShowWaitingNotices() {
    for (;;) {
        String text;
        {
            // The lock covers only the removal. Held across the message box, it would block every
            // thread calling ShowNoticeLater until the user answered.
            std::lock_guard<std::mutex> lock(noticeMutex);
            if (waitingNotices.empty()) return;
            text = waitingNotices.front();
            waitingNotices.pop_front();
        }
        WinMessageBox(&GuiDesktopWindow(), &MonitorMainWindow, text, ProgramName, 0,
                      MB_OK | MB_WARNING | MB_MOVEABLE);
    }
}

// DrawLaunchButton picks its picture from CurrentConnection, so SelectConnection calls this after
// changing that value. The picture index is read from the button and set again as it stands.
void RedrawLaunchButton() {
    _WINDOW launch;
    launch.Set(MonitorMainWindow, kLaunchButton);
    launch.SetItemHandle(static_cast<int>(launch.GetProperty(KIT_PROP_PICTURE_INDEX)), 0);
}

}  // namespace

// The classes must be registered before RunSentrel loads the main window, whose controls are made
// from them. ProgramName is set here too, because InitMonitorMainWindow uses it for the window
// list entry.
MonitorModule::MonitorModule(int module, const String& helpFile, const String& messageFile)
    : GuiResourceModule(module, helpFile, messageFile) {
    RegisterMonitorResources();
    HAB anchor = static_cast<HAB>(GuiAppInfo().anchorBlock);
    GuiRegisterButton(anchor);
    GuiRegisterEntry(anchor);
    GuiRegisterCombobox(anchor);
    GuiRegisterStatic(anchor);
    GuiRegisterSpinButton(anchor);
    GuiRegisterNotebook(anchor);
    WinRegisterClass(anchor, WC_TIMER_KIT, GuiTimerWndProc, CS_SIZEREDRAW, 0);
    GuiRegisterPicButton(anchor);
    WinRegisterClass(anchor, "FrameMain", MonitorMainWindowProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0);
    ProgramName = "Sentrel";
    ClearConnectionTable();
}

MonitorModule::~MonitorModule() = default;

void CreateMonitorHelpInstance() {
    _APPINFO& app = GuiAppInfo();
    HELPINIT help;
    help.cb = 44;
    // A high word of 0xFFFF tells the help manager that the low word is a resource id and not part
    // of a pointer.
    help.phtHelpTable = 0xFFFF0000u | static_cast<unsigned>(kHelpTable);
    help.hmodHelpTableModule = 0;
    // The string is kept in a local because the help structure holds only a pointer to its
    // characters, which must stay valid during the create call.
    const std::string title = app.title.Std();
    help.pszHelpWindowTitle = title.c_str();
    help.fShowPanelId = CMIC_HIDE_PANEL_ID;
    help.pszHelpLibraryName = "SENTREL.HLP";
    void* instance = WinCreateHelpInstance(static_cast<HAB>(app.anchorBlock), &help);
    // A nonzero return code leaves the instance null, and RunSentrel then has nothing to destroy.
    // The program runs on without help.
    app.helpInstance = help.ulReturnCode != 0 ? nullptr : instance;
}

int RunSentrel(int argc, char** argv) {
    GuiInitApp("SENTREL", "Sentrel");
    GuiSaveCmdLine(argc, argv);
    _APPINFO& app = GuiAppInfo();
    app.helpFileName = "SENTREL.HLP";
    app.programName = "sentrel";
    GuiInitWindows(&app);
    short exitCode = 0;
    {
        // The module lives in its own block, so it is built before the window loads and destroyed
        // only after GuiExitWindows has run.
        MonitorModule module(0, "SENTREL.hlp", String::Empty());
        CreateMonitorHelpInstance();
        MonitorMainWindow.Set(0, kMainWindow, "Frame", MonitorMainWindowProc);
        if (MonitorMainWindow.Load(GuiDesktopWindow()) == 0) {
            GuiMainWindowNotLoaded();
        } else {
            app.mainWindow = MonitorMainWindow.Handle();
            MonitorMainWindow.Process();
            MonitorMainWindow.Unload();
        }
        if (app.helpInstance != nullptr) WinDestroyHelpInstance(app.helpInstance);
        exitCode = app.exitCode;
        GuiExitWindows();
    }
    return exitCode;
}

// The text is queued before the message is posted, so the main thread finds it when the message
// arrives. Without a window nobody would collect it, and the queue is emptied instead.
void ShowNoticeLater(const String& text) {
    {
        std::lock_guard<std::mutex> lock(noticeMutex);
        waitingNotices.push_back(text);
    }
    if (MonitorMainWindow.Handle() != 0) {
        MonitorMainWindow.PostMsg(kMsgShowNotices);
    } else {
        std::lock_guard<std::mutex> lock(noticeMutex);
        waitingNotices.clear();
    }
}

void InitMonitorMainWindow() {
    {
        std::lock_guard<std::mutex> lock(noticeMutex);
        waitingNotices.clear();  // for a window that is gone
    }
    AddSwitchEntry();
    // Must come before the default log path below, which is put together from the profile's drive
    // and directory.
    SetProfilePath();
    CurrentConnection = -1;
    AlarmFired = 0;
    // These stand when the profile has no value of its own. They are written before
    // LoadMonitorProfile, since writing them later would undo what the user saved.
    static constexpr std::int16_t kDefaultFlags[kMonitorFlagCount] = {0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2};
    for (int i = 0; i < kMonitorFlagCount; ++i) MonitorSettings.flags[i] = kDefaultFlags[i];
    MonitorSettings.logPath = ProfileDrive + ProfileDirectory;
    MonitorSettings.editor = DefaultEditor();
    MonitorSettings.alarmSound = kDefaultAlarmSound;
    MonitorSettings.reportingProgram = DefaultReportingProgram();
    MonitorSettings.backgroundColour = -1;
    MonitorSettings.foregroundColour = -1;
    MonitorMainWindow.SetProperty(KIT_PROP_X, 10);
    MonitorMainWindow.SetProperty(KIT_PROP_Y, 10);
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_HIGH, 999);
    // Zero is within the range because it means no alarm: MonitorTimerTick ignores that value.
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_LOW, 0);
    SetMainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE, 0);
    SetMainControlProperty(kTimer, KIT_PROP_TIMER_INTERVAL, 1000);
    UpdateOnlineControls(1);
    LoadMonitorProfile();
    TellProfilesSetAside(&MonitorMainWindow);
    UpdateMonitorDisplay();
    ApplyCarrierMode(MonitorSettings.flags[FLAG_CARRIER_DETECTION]);
    PortFromCommandLine();
    ForgetPortTroubles();
    // The thread starts last, once the profile and command line have been read, so its first poll
    // already works with the settled settings.
    if (MonitorSettings.flags[FLAG_CARRIER_DETECTION] != 0) StartCarrierThread();
}

void MonitorTimerTick() {
    std::int32_t utcOffset = 0;
    const DateValue now = MonitorNow(utcOffset);
    ElapsedSeconds = SessionSecondsAt(now, utcOffset);
    UpdateMonitorDisplay();
    const long alarm = MainControlProperty(kAlarmSpin, KIT_PROP_SPIN_VALUE);
    // Whole minutes are compared: with the alarm at 1, 59 s gives 0 and stays silent, while 60 s
    // gives 1 and fires. The comparison is "at least", so a late tick that skips the exact second
    // still sounds it.
    if (alarm != 0 && AlarmFired == 0 && ElapsedSeconds / 60 >= alarm) {
        // Set before the thread is made, so the next tick cannot start a second alarm. The sound
        // has its own thread and does not hold up the message loop.
        AlarmFired = 1;
        GuiCreateThread(SoundAlarm, 20480, GuiNullWindow());
    }
}

void SelectConnection() {
    _WINDOW list;
    list.Set(MonitorMainWindow, kConnectionList);
    // The list's selection becomes the index into the connection tables. It is stored before the
    // button and display are refreshed, as both depend on it.
    CurrentConnection = static_cast<std::int16_t>(list.GetProperty(KIT_PROP_SELECTED));
    RedrawLaunchButton();
    UpdateMonitorDisplay();
}

// Returns 0 when closing is refused because a launched program still runs, and 1 when the window
// may go. It does not dismiss the window itself; the WM_CLOSE case does that on 1.
int CloseMonitorMainWindow() {
    if (LaunchedProgram != 0) {
        GuiBeep(2);
        return 0;
    }
    if (MonitorSettings.flags[FLAG_CARRIER_DETECTION] != 0) StopCarrierThread();
    // Going offline adds the running session to the connection's total, so it must precede the
    // save. A stored 5 s and a session of 65 s are then written as 70.
    SetOnline(0);
    // A failed save is reported but does not stop the closing, so a full disk cannot keep the
    // window open.
    if (!SaveMonitorProfile())
        GuiShowMsg(0, MB_OK | MB_ERROR | MB_MOVEABLE, &MonitorMainWindow, GuiAppInfo().title,
                   "The settings, connections and online times could not be written to " + ProfilePath +
                       ".  Check that the disk is not full and that you may write there.");
    WinRemoveSwitchEntry(SwitchEntryHandle);
    return 1;
}

// Returns 1 for every termination notice, including those of other programs, so the window
// procedure handles them no further. Only the handle in LaunchedProgram changes any state; zero
// there means that nothing is running.
int CommProgramEnded(ULONG message, MPARAM applicationHandle) {
    if (message != WM_APPTERMINATENOTIFY) return 0;
    const auto handle = static_cast<std::uint32_t>(applicationHandle);
    if (handle != 0 && handle == LaunchedProgram) {
        SetOnline(0);
        QueueMonitorStop = 1;
        LaunchedProgram = 0;
        UpdateLaunchState(1);
    }
    return 1;
}

// Returns false when no icon can be had, and the button then keeps its own picture. Each pointer
// obtained here is freed after drawing.
bool DrawLaunchButton(HPS ps, long x, long y, bool enabled) {
    const int c = CurrentConnection;
    const ULONG flags = enabled ? DP_NORMAL : DP_HALFTONED;
    if (c < 0 || c >= MAX_CONNECTIONS) {
        const HPOINTER own = GuiPointerFromImage(GuiLoadIcon(0, kLaunchPicture));
        if (own == 0) return false;
        WinDrawPointer(ps, x, y, own, flags);
        WinFreeFileIcon(own);
        return true;
    }
    // The table holds a whole command line, so "/bin/sh -c true" is first cut down to its
    // executable.
    const HPOINTER icon = WinLoadFileIcon(ProgramExecutable(ConnectionTable.program[c]), false);
    if (icon == 0) return false;
    WinDrawPointer(ps, x, y, icon, flags);
    WinFreeFileIcon(icon);
    return true;
}

// Stores the mode and shows the manual buttons for any value but 1. It neither starts nor stops
// the carrier thread; callers do that themselves.
void ApplyCarrierMode(short on) {
    MonitorSettings.flags[FLAG_CARRIER_DETECTION] = on;
    SetMainControlProperty(kOnlineButton, KIT_PROP_VISIBLE, on != 1 ? 1 : 0);
    SetMainControlProperty(kOfflineButton, KIT_PROP_VISIBLE, on != 1 ? 1 : 0);
}

void UpdateLaunchState(short enabled) {
    SetMainControlProperty(kLaunchButton, KIT_PROP_ENABLED, enabled);
    SetMainControlProperty(kMenuLaunch, KIT_PROP_ENABLED, enabled);
}

// Button and menu item change together, and exactly one of the two directions is enabled: a
// nonzero argument offers Online, zero offers Offline.
void UpdateOnlineControls(short offline) {
    SetMainControlProperty(kOnlineButton, KIT_PROP_ENABLED, offline != 0 ? 1 : 0);
    SetMainControlProperty(kMenuOnline, KIT_PROP_ENABLED, offline != 0 ? 1 : 0);
    SetMainControlProperty(kOfflineButton, KIT_PROP_ENABLED, offline == 0 ? 1 : 0);
    SetMainControlProperty(kMenuOffline, KIT_PROP_ENABLED, offline == 0 ? 1 : 0);
}

namespace {

// The main window's entry in the window list, under title.
SWCNTRL MainSwitchEntry(const String& title) {
    SWCNTRL entry;
    entry.hwnd = MonitorMainWindow.Handle();
    entry.idProcess = GuiAppInfo().processId;
    entry.uchVisibility = SWL_VISIBLE;
    entry.fbJump = SWL_JUMPABLE;
    // The copy is cut to the size of the field and stays terminated, so a long title cannot run
    // past the entry.
    std::snprintf(entry.szSwtitle, sizeof entry.szSwtitle, "%s", title.c_str());
    return entry;
}

}  // namespace

void AddSwitchEntry() {
    const SWCNTRL entry = MainSwitchEntry(ProgramName);
    SwitchEntryTitle = ProgramName;
    // The handle is kept for SetSwitchTitle to change the entry and for CloseMonitorMainWindow to
    // remove it.
    SwitchEntryHandle = WinAddSwitchEntry(&entry);
}

void SetSwitchTitle(const String& title) {
    SwitchEntryTitle = title;
    // The entry is the window's own title here; a title longer than the
    // entry holds is left as the frame shows it.
    if (title.Length() >= static_cast<int>(sizeof(SWCNTRL::szSwtitle))) return;
    const SWCNTRL entry = MainSwitchEntry(title);
    WinChangeSwitchEntry(SwitchEntryHandle, &entry);
}

MRESULT MonitorMainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (CommProgramEnded(message, mp1) != 0) return 0;
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&MonitorMainWindow);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(MonitorMainWindow.Module());
        default: break;
    }
    // Messages that arrive before the window object has its handle go to the default procedure.
    // The two queries above are answered earlier because they need no handle.
    if (MonitorMainWindow.Handle() == 0) return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
    switch (message) {
        case kMsgSetOnline:
            SetOnline(static_cast<short>(mp1));
            return 0;
        case kMsgShowNotices:
            ShowWaitingNotices();
            return 0;
        case WM_PAINT:
            return GuiPaintBackground(window);
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(window, true);
            return 0;
        case WM_CHAR:
            if (GuiTabbing(window, mp1, mp2)) return 1;
            break;
        case KIT_MSG_SELECT_HELP:
            GuiSetHlpFile(0, nullptr);
            return 1;
        case KIT_MSG_GET_PROPERTY:
        case KIT_MSG_SET_PROPERTY:
            return GuiDefFrameProc(MonitorMainWindow.Handle(), message, mp1, mp2, WinDefWindowProc);
        case WM_WINDOWPOSCHANGED:
            // A mere move leaves the layout alone; only a new size makes the controls lay
            // themselves out again.
            if (WindowSizeChanged(mp1)) GuiBroadcastMsg(MonitorMainWindow, KIT_MSG_RELAYOUT, 0, 0);
            break;
        case WM_COMMAND:
            OnMonitorCommand(SHORT1FROMMP(mp1));
            return 0;
        case KIT_MSG_INIT_WINDOW:
            InitMonitorMainWindow();
            return 0;
        case WM_CONTROL:
            OnMonitorControl(SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            return 0;
        case WM_CLOSE:
            if (CloseMonitorMainWindow() == 1) MonitorMainWindow.Dismiss(0);
            return 0;
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const OWNERITEM*>(mp2);
            if (SHORT1FROMMP(mp1) != kLaunchButton || item == nullptr || item->idItem != PICBUTTON_ITEM_PICTURE)
                break;
            // The colour table is switched to RGB for the drawing, and the saved state is restored
            // afterwards so the button's own painting goes on as before.
            const long saved = GpiSavePS(item->hps);
            GpiCreateLogColorTable(item->hps, LCOL_RESET, LCOLF_RGB, 0, 0, nullptr);
            const bool drew = DrawLaunchButton(item->hps, item->x, item->y, (item->fsState & 1) != 0);
            GpiRestorePS(item->hps, saved);
            // Zero tells the button that nothing was drawn.
            return drew ? 1 : 0;
        }
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

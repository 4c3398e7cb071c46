// Resource tables and a recording procedure shared by the window tests.
#pragma once

#include <mutex>
#include <vector>

#include "kit/resources.h"
#include "kit/window.h"
#include "test_support.h"

namespace testres {

// Describes a few small windows as tables and records each message their procedures receive.
// Register enters the tables once per program, after which a test loads a window by its id with
// DialogProc or FrameWindowProc. Both procedures append to a single log guarded by a mutex and
// then hand the message to the default handling. Tests call ClearLog, act, and read the result
// through Heard. The ids tie the tables together: kFrame names a dialog, a menu and an accelerator
// table alike.
inline constexpr int kDialog = 100;
inline constexpr int kFrame = 200;
inline constexpr int kSecondDialog = 300;
inline constexpr int kBadClassDialog = 400;

// WS_GROUP starts a new radio group, so 106 and 107 exclude each other while 108 stands alone. The
// "8" at the end of entry 102 is its text limit, and ids 1 and 2 are what Enter and Esc send as
// commands.
inline const ControlResource kDialogControls[] = {
    {WC_STATIC, 101, "~Name:", 5, 100, 40, 8, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_ENTRYFIELD, 102, "", 50, 100, 100, 8, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr, -1, -1, "8"},
    {WC_LISTBOX, 103, "", 5, 30, 90, 60, LS_HORZSCROLL | WS_VISIBLE},
    {WC_LISTBOX, 104, "", 100, 30, 90, 60, LS_MULTIPLESEL | LS_EXTENDEDSEL | WS_VISIBLE, "5.System VIO"},
    {WC_BUTTON, 105, "~Check", 5, 18, 50, 10, BS_AUTOCHECKBOX | WS_VISIBLE},
    {WC_BUTTON, 106, "One", 60, 18, 30, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE},
    {WC_BUTTON, 107, "Two", 92, 18, 30, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, 108, "Three", 124, 18, 34, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_VISIBLE},
    {WC_COMBOBOX, 109, "", 160, 60, 38, 30, CBS_DROPDOWNLIST | WS_VISIBLE},
    {WC_BUTTON, 1, "~OK", 5, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE},
    {WC_BUTTON, 2, "Cancel", 50, 2, 40, 12, BS_PUSHBUTTON | WS_VISIBLE},
    {WC_STATIC, 110, "Group", 155, 2, 43, 50, SS_GROUPBOX | WS_VISIBLE},
    {WC_STATIC, 111, "Disabled", 160, 100, 38, 8, SS_TEXT | WS_DISABLED | WS_VISIBLE, nullptr, 0x000080, 0xFFFFFF},
};

inline const ControlResource kFrameControls[] = {
    {"GUISTATUSBAR", 3011, "", 0, 0, 200, 12, WS_VISIBLE},
    {"GUISTATUSFIELD", 3013, "", 2, 2, 100, 8, WS_VISIBLE, "8.Helv", -1, -1, nullptr, 3011},
    {WC_LISTBOX, 3264, "", 0, 12, 200, 80, LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL | WS_VISIBLE},
};

inline const ControlResource kSecondControls[] = {
    {WC_ENTRYFIELD, 301, "", 5, 20, 80, 8, WS_VISIBLE},
    {WC_BUTTON, 1, "OK", 5, 2, 40, 12, BS_PUSHBUTTON | BS_DEFAULT | WS_VISIBLE},
};

// The unknown class comes second, after a control that can be built.
inline const ControlResource kBadControls[] = {
    {WC_STATIC, 401, "x", 5, 20, 80, 8, WS_VISIBLE},
    {"NOSUCHCLASS", 402, "", 5, 2, 40, 12, WS_VISIBLE},
};

inline const DialogResource kDialogs[] = {
    {kDialog, "Test Dialog", 10, 10, 200, 112, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, "10.Helv",
     kDialogControls, static_cast<int>(std::size(kDialogControls))},
    {kFrame, "Test Frame", 0, 0, 200, 100, 0, FCF_TITLEBAR | FCF_SIZEBORDER | FCF_MENU, nullptr, kFrameControls,
     static_cast<int>(std::size(kFrameControls))},
    {kSecondDialog, "Second", 20, 20, 100, 40, 0, FCF_TITLEBAR, nullptr, kSecondControls,
     static_cast<int>(std::size(kSecondControls))},
    {kBadClassDialog, "Bad", 20, 20, 100, 40, 0, FCF_TITLEBAR, nullptr, kBadControls,
     static_cast<int>(std::size(kBadControls))},
};

// The first number is the depth: an item of depth 1 belongs to the nearest depth 0 row above it,
// so the order of rows matters. Text after the tab is only shown; the key itself works through
// kAccelEntries.
inline const MenuItemResource kMenuItems[] = {
    {0, 2000, "~File", MIS_TEXT | MIS_SUBMENU},
    {1, 2001, "~Open\tCtrl+O"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, 2002, "~Save\tCtrl+S", MIS_TEXT, MIA_DISABLED},
    {0, 2010, "~Help", MIS_TEXT | MIS_SUBMENU},
    {1, 2011, "Help ~Index"},
};
inline const MenuResource kMenus[] = {{kFrame, kMenuItems, static_cast<int>(std::size(kMenuItems))}};

inline const AcceleratorResource kAccelEntries[] = {
    {AF_CHAR | AF_CONTROL, 'O', 2001}, {AF_CHAR | AF_CONTROL, 'o', 2001},
    {AF_CHAR | AF_CONTROL, 'S', 2002}, {AF_CHAR | AF_CONTROL, '/', 2011},
    {AF_VIRTUALKEY, VK_F2, 2011},
};
inline const AcceleratorTableResource kAccels[] = {{kFrame, kAccelEntries, static_cast<int>(std::size(kAccelEntries))}};

// The panel number must match the one in the help file that a test writes.
inline const HelpTableEntry kHelpEntries[] = {{kDialog, 0, 5011}, {kSecondDialog, 0, 0}};
inline const HelpTableResource kHelpTables[] = {{4000, kHelpEntries, static_cast<int>(std::size(kHelpEntries))}};

inline void Register() {
    // The initializer of a static local runs once, so every fixture may call this. The first call
    // must come from the thread that is to be the GUI thread, because EnsureGui takes the
    // caller's.
    static const bool done = [] {
        kit::test::EnsureGui();
        GuiRegisterDialogs(kDialogs, static_cast<int>(std::size(kDialogs)));
        GuiRegisterMenus(kMenus, 1);
        GuiRegisterAccelerators(kAccels, 1);
        GuiRegisterHelpTables(kHelpTables, 1);
        return true;
    }();
    (void)done;
}

// Parameters are kept as raw values. A pointer among them may be dead by the time a test reads the
// log, so only numbers and ids should be taken from it.
struct Message {
    HWND window;
    ULONG message;
    MPARAM mp1;
    MPARAM mp2;
};

// What the recording procedures heard.
inline std::mutex& LogMutex() {
    static std::mutex m;
    return m;
}
// Hands out the list itself without locking; the caller must hold LogMutex for as long as it uses
// the reference.
inline std::vector<Message>& Log() {
    static std::vector<Message> log;
    return log;
}
inline void ClearLog() {
    std::lock_guard lock(LogMutex());
    Log().clear();
}
// Returns a copy in order of arrival, so a test can walk through it without the lock while further
// messages come in.
inline std::vector<Message> Heard(ULONG message) {
    std::lock_guard lock(LogMutex());
    std::vector<Message> out;
    for (const Message& m : Log())
        if (m.message == message) out.push_back(m);
    return out;
}

inline MRESULT DialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    {
        // The inner block frees the lock before the default handling, which can send further
        // messages to this same procedure. The mutex is not recursive, so holding it longer would
        // block the thread on itself.
        std::lock_guard lock(LogMutex());
        Log().push_back({window, message, mp1, mp2});
    }
    // Tab keys are tried first; 1 reports the key as handled and keeps it from the default
    // procedure.
    if (message == WM_CHAR && GuiTabbing(window, mp1, mp2)) return 1;
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// WM_WINDOWPOSCHANGED is recorded with the flags of its new position as mp1.
inline MRESULT FrameWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    {
        std::lock_guard lock(LogMutex());
        // Here mp1 points to an SWP that need not outlive the message, so its flags are copied out
        // while it is still valid.
        MPARAM first = message == WM_WINDOWPOSCHANGED ? static_cast<MPARAM>(reinterpret_cast<const SWP*>(mp1)->fl) : mp1;
        Log().push_back({window, message, first, mp2});
    }
    // Both are recorded and then go no further, so a chosen command has no other effect and a
    // close request leaves the frame open.
    if (message == WM_COMMAND || message == WM_CLOSE) return 0;
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

}  // namespace testres

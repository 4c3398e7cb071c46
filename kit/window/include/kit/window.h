// Window objects, messages and properties. No Qt type appears here.
#pragma once

#include <cstdint>
#include <functional>

#include "kit/messages.h"
#include "kit/string.h"
#include "kit/thread.h"

using HWND = std::uintptr_t;
using ULONG = unsigned long;
using USHORT = unsigned short;
using MPARAM = std::intptr_t;
using MRESULT = std::intptr_t;
using FrameProc = MRESULT (*)(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

inline constexpr HWND HWND_DESKTOP = 1;
inline constexpr MPARAM MPFROM2SHORT(int low, int high) {
    return static_cast<MPARAM>((static_cast<std::uint32_t>(static_cast<USHORT>(high)) << 16) |
                               static_cast<USHORT>(low));
}
inline constexpr USHORT SHORT1FROMMP(MPARAM mp) { return static_cast<USHORT>(mp & 0xFFFF); }
inline constexpr USHORT SHORT2FROMMP(MPARAM mp) { return static_cast<USHORT>((mp >> 16) & 0xFFFF); }

// Kit messages.
enum : ULONG {
    KIT_MSG_GET_PROPERTY = 0x1003,
    KIT_MSG_SET_PROPERTY = 0x1004,
    KIT_MSG_INIT_WINDOW = 0x1005,
    KIT_MSG_RELAYOUT = 0x1006,
    KIT_MSG_THREAD_ENDED = 0x1007,
    KIT_MSG_QUERY_QUIT = 0x1008,
    KIT_MSG_SELECT_HELP = 0x1009,
    KIT_MSG_QUERY_WINDOW = 0x100A,
    KIT_MSG_QUERY_MODULE = 0x100B,
    KIT_NOTIFY_TIMER_TICK = 0x100C,
    KIT_MSG_SET_PICTURE = 0x100D,
};

// System messages the programs handle.
enum : ULONG {
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_ENABLE = 0x0004,
    WM_SHOW = 0x0005,
    WM_ACTIVATE = 0x000D,
    WM_COMMAND = 0x0020,
    WM_CONTROL = 0x0030,
    WM_CLOSE = 0x0029,
    WM_PAINT = 0x0023,
    WM_CHAR = 0x007A,
    WM_MENUSELECT = 0x0034,
    WM_WINDOWPOSCHANGED = 0x0055,
    WM_PRESPARAMCHANGED = 0x00F6,
    WM_DRAWITEM = 0x0037,
    WM_APPTERMINATENOTIFY = 0x0111,
    WM_TIMER = 0x0024,
};
inline constexpr ULONG SWP_SIZE = 0x0001;

// Notification codes (WM_CONTROL: mp1 = id | code << 16).
enum : USHORT {
    BN_CLICKED = 1,
    LN_SELECT = 1,
    LN_ENTER = 5,
    EN_CHANGE = 4,
    SPBN_CHANGE = 0x0020,
    BKN_PAGESELECTED = 130,
    BKN_NEWPAGESIZE = 131,
    CN_ENTER = 0x0010,
    CN_REALLOCPSZ = 0x0020,
    PICBUTTON_CLICKED = 0,
    PICBUTTON_POINTER_OVER = 4,
};

// Properties by number.
enum : int {
    KIT_PROP_X = 4,
    KIT_PROP_Y = 5,
    KIT_PROP_WIDTH = 6,
    KIT_PROP_HEIGHT = 7,
    KIT_PROP_TEXT = 10,
    KIT_PROP_VISIBLE = 11,
    KIT_PROP_ENABLED = 12,
    KIT_PROP_CHECKED = 15,
    KIT_PROP_ITEM_COUNT = 15,
    KIT_PROP_TIMER_INTERVAL = 15,
    KIT_PROP_GRAPH_COLOUR = 15,
    KIT_PROP_SELECTED = 16,
    KIT_PROP_SPIN_LOW = 16,
    KIT_PROP_GRAPH_TYPE = 16,
    KIT_PROP_TOP_INDEX = 17,
    KIT_PROP_SPIN_HIGH = 17,
    KIT_PROP_GRAPH_COUNT = 17,
    KIT_PROP_GRAPH_SCALE = 18,
    KIT_PROP_SPIN_VALUE = 19,
    KIT_PROP_GRAPH_XTITLE = 19,
    KIT_PROP_GRAPH_YTITLE = 20,
    KIT_PROP_PAGE = 22,
    KIT_PROP_PICTURE_INDEX = 26,
    KIT_PROP_STATE = 30,             // extended entry field state word
    KIT_PROP_CNR_SELECTED = 36,
    KIT_PROP_CNR_CURSORED = 37,
    KIT_PROP_CNR_INUSE = 38,
};
inline constexpr int XENTRY_STATE_REFORMATTING = 0x200;

class GuiModule;

// A handle object for a dialog, window or control. Bound with Set, then
// Load or Invoke. Every call works from any thread: calls from other threads
// run on the GUI thread while the caller waits.
class _WINDOW {
public:
    _WINDOW();
    ~_WINDOW();
    _WINDOW(const _WINDOW&) = delete;
    _WINDOW& operator=(const _WINDOW&) = delete;

    // Binds to dialog resource id of module (0: the program's own) as kind
    // "Frame" or "Dialog", driven by proc.
    void Set(const GuiModule* module, int dialogId, const String& kind, FrameProc proc);
    void Set(int module, int dialogId, const String& kind, FrameProc proc);
    // Binds to control id of a loaded window (also a menu item id of a frame).
    void Set(const _WINDOW& parent, int controlId);

    // Creates the window (and for "Frame" its menu, accelerators and icon of
    // the same id) and sends KIT_MSG_INIT_WINDOW. 0 on failure (reason in
    // GUIKIT.DBG).
    int Load(const _WINDOW& parent);
    void Unload();
    int Process();                          // loop until dismissed
    int Invoke(const _WINDOW& owner);       // modal run over owner; the dismiss code
    void Dismiss(int code);
    void Activate();
    void Minimise();
    void Restore();

    bool IsNull() const;                    // the null window, or not bound
    bool IsLoaded() const;
    HWND Handle() const;                    // 0 until loaded
    int Id() const;
    const String& Kind() const;
    FrameProc Procedure() const;
    const GuiModule* Module() const;

    void SetProperty(int property, long value);
    void SetProperty(int property, const String& text);
    void SetProperty(int property, const char* text) { SetProperty(property, String(text)); }
    // Plain numbers (SetProperty(KIT_PROP_ENABLED, 0)) are values, not texts.
    void SetProperty(int property, int value) { SetProperty(property, static_cast<long>(value)); }
    long GetProperty(int property) const;
    short GetShort(int property) const { return static_cast<short>(GetProperty(property)); }
    String GetString(int property) const;

    struct Rect {
        long x, y, width, height;
    };
    Rect GetClientRect() const;

    // Presentation colours: 1 foreground, 3 background; -1 not set.
    void SetColour(int which, long rgb);
    long GetColour(int which) const;

    // List and drop-down items.
    int InsertItem(const String& text, int index = -1);  // -1 appends; the index inserted
    void ClearItems();
    void DeleteItem(int index);
    void SetItemText(int index, const String& text);
    String GetItemText(int index) const;  // null outside
    void SelectItem(int index, int on = 1);
    int NextSelection(int after) const;   // -1 at the end

    // Picture buttons: set the current picture again so the button redraws.
    void SetItemHandle(int index, long handle);

    // Sends a message to this window (on the GUI thread).
    MRESULT SendMsg(ULONG message, MPARAM mp1 = 0, MPARAM mp2 = 0) const;
    void PostMsg(ULONG message, MPARAM mp1 = 0, MPARAM mp2 = 0) const;

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_;
};

// The kit's window object of a window handle, or nullptr.
_WINDOW* WindowFromHandle(HWND window);

const _WINDOW& GuiDesktopWindow();
const _WINDOW& GuiNullWindow();

// Application lifecycle.
int GuiInitWindows(struct _APPINFO* app);
void GuiInitDLLs();
void GuiExitDLLs();
void GuiExitWindows();
void GuiExitApp(int code);

class GuiModule {
public:
    GuiModule();
    virtual ~GuiModule();
};
class GuiResourceModule : public GuiModule {
public:
    GuiResourceModule(int module, const String& helpFile, const String& messageFile);
    ~GuiResourceModule() override;
    const String& HelpFile() const { return helpFile_; }
    const String& MessageFile() const { return messageFile_; }

private:
    String helpFile_;
    String messageFile_;
};

// Default processing.
MRESULT GuiDefFrameProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2, FrameProc defaultProc);
MRESULT WinDefDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT WinDefWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
bool WinPostMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
HWND WinWindowFromID(HWND parent, int id);
void GuiBroadcastMsg(const _WINDOW& window, ULONG message, MPARAM mp1, MPARAM mp2);
bool GuiTabbing(HWND window, MPARAM mp1, MPARAM mp2);
void GuiFillBackground(HWND window);
// A frame's WM_PAINT: the background filled while the window shows; answers 0.
MRESULT GuiPaintBackground(HWND window);
// The box a program shows over the desktop when its main window cannot be
// loaded.
void GuiMainWindowNotLoaded();
bool WinIsWindowShowing(HWND window);
void WinInvalidateRect(HWND window, bool includeChildren);
void WinShowWindow(HWND window, bool show);

// Owner-reference forms of the runtime's message calls.
inline int GuiInvokeMsg(int number, int style, const _WINDOW& owner) {
    return GuiInvokeMsg(number, style, &owner);
}
inline int GuiShowMsg(int number, int style, const _WINDOW& owner, const String& title, const String& text) {
    return GuiShowMsg(number, style, &owner, title, text);
}
inline Thread GuiCreateThread(void (*body)(), unsigned stackBytes, const _WINDOW& owner) {
    return GuiCreateThread(std::function<void()>(body), stackBytes, owner.IsNull() ? nullptr : &owner);
}

// Fonts "points.face" ("8.Helv", "5.System VIO"); null when no own font.
void GuiSetFont(const _WINDOW& window, const String& font);
String GuiGetFont(const _WINDOW& window);

// Help.
void GuiSetHlpFile(int module, const char* file);
void GuiShowHelpIndex();
void GuiShowHelpContents();
void GuiShowHelpForHelp();
void GuiShowHelp(int panel);

// File dialog: the full name chosen, or null on Cancel.
enum : int { FDS_OPEN_DIALOG = 0, FDS_SAVEAS_DIALOG = 1, FDS_CENTER = 2, FDS_ENABLEFILELB = 4 };
String FileDialog(const _WINDOW& owner, const String& title, const String& initial, int flags);

// Clipboard text; failures are silent.
void CopyTextToClipboard(const String& text);

// Graph control items.
void GraphSetValue(const _WINDOW& graph, int item, int value);
void GraphSetLabel(const _WINDOW& graph, int item, const String& text);
void GraphShow(const _WINDOW& graph);

// ---- Further window-system calls of the programs ----

using HAB = void*;
using HPS = std::uintptr_t;

// Class entries. The standard controls and the kit's components are built
// into the loader once their entry function has run; results are not tested.
bool GuiRegisterButton(HAB anchor);
bool GuiRegisterEntry(HAB anchor);
bool GuiRegisterListbox(HAB anchor);
bool GuiRegisterCombobox(HAB anchor);
bool GuiRegisterStatic(HAB anchor);
inline constexpr ULONG CS_SIZEREDRAW = 0x00000004UL;
inline constexpr ULONG CS_MOVENOTIFY = 0x00000001UL;
inline constexpr ULONG CS_SYNCPAINT = 0x02000000UL;
// A client class ("FrameMain") with its procedure; a name the kit already
// knows as a control class keeps that control.
bool WinRegisterClass(HAB anchor, const char* className, FrameProc proc, ULONG style, ULONG windowWords);

// Help manager.
struct HELPINIT {
    ULONG cb = 44;
    ULONG ulReturnCode = 0;
    const char* pszTutorialName = nullptr;
    std::uintptr_t phtHelpTable = 0;       // 0xFFFF0000 | help table resource id
    std::uintptr_t hmodHelpTableModule = 0;
    std::uintptr_t hmodAccelActionBarModule = 0;
    ULONG idAccelTable = 0;
    ULONG idActionBar = 0;
    const char* pszHelpWindowTitle = nullptr;
    ULONG fShowPanelId = 0;
    const char* pszHelpLibraryName = nullptr;
};
inline constexpr ULONG CMIC_HIDE_PANEL_ID = 0;
// A help instance for the help file of init (the instance handle, 0 on
// failure with ulReturnCode set). A missing help file is a failure.
void* WinCreateHelpInstance(HAB anchor, HELPINIT* init);
bool WinDestroyHelpInstance(void* helpInstance);

// Window list entry: the window's title.
struct SWCNTRL {
    HWND hwnd = 0;
    HWND hwndIcon = 0;
    std::uintptr_t hprog = 0;
    long idProcess = 0;
    ULONG idSession = 0;
    ULONG uchVisibility = 0;
    ULONG fbJump = 0;
    char szSwtitle[64] = {};
    ULONG bProgType = 0;
};
inline constexpr ULONG SWL_VISIBLE = 4;
inline constexpr ULONG SWL_JUMPABLE = 2;
using HSWITCH = std::uintptr_t;
HSWITCH WinAddSwitchEntry(const SWCNTRL* entry);
bool WinChangeSwitchEntry(HSWITCH entry, const SWCNTRL* update);
bool WinRemoveSwitchEntry(HSWITCH entry);

// Painting in WM_PAINT.
HPS WinBeginPaint(HWND window, HPS ps, void* rect);
bool WinEndPaint(HPS ps);

// Alarms: WA_NOTE, WA_ERROR (through GuiBeep).
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;
bool WinAlarm(HWND desktop, ULONG kind);

// Focus to a control of a loaded window.
bool WinSetFocus(HWND desktop, HWND window);
HWND WinQueryFocus(HWND desktop);
// The window's title text (frames and dialogs) or a control's text.
String WinQueryWindowText(HWND window);

// WM_WINDOWPOSCHANGED: mp1 points to two SWP records (new, old position),
// mp2 holds the new record's flags.
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
struct SWP {
    ULONG fl;
    long cy, cx, y, x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

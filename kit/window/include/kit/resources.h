// Window resources as C++ tables: dialogs, menus, accelerators and help
// tables. Each program registers its tables once before loading windows.
// Positions and sizes are in dialog units with the origin at the bottom left.
#pragma once

#include <cstdint>

// Window classes of the standard controls.
inline constexpr const char* WC_FRAME = "#1";
inline constexpr const char* WC_COMBOBOX = "#2";
inline constexpr const char* WC_BUTTON = "#3";
inline constexpr const char* WC_STATIC = "#5";
inline constexpr const char* WC_ENTRYFIELD = "#6";
inline constexpr const char* WC_LISTBOX = "#7";

// Window styles.
enum : unsigned long {
    WS_VISIBLE = 0x80000000UL,
    WS_DISABLED = 0x40000000UL,
    WS_TABSTOP = 0x00020000UL,
    WS_GROUP = 0x00010000UL,
};
// Static styles (low byte: kind) and text alignment.
enum : unsigned long {
    SS_TEXT = 0x0001,
    SS_GROUPBOX = 0x0005,
    SS_ICON = 0x0003,
    SS_HALFTONEFRAME = 0x000C,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0100,
    DT_RIGHT = 0x0200,
    DT_VCENTER = 0x0400,
    DT_WORDBREAK = 0x4000,
    DT_MNEMONIC = 0x2000,
};
// Button styles (low bits: kind).
enum : unsigned long {
    BS_PUSHBUTTON = 0,
    BS_CHECKBOX = 1,
    BS_AUTOCHECKBOX = 2,
    BS_RADIOBUTTON = 3,
    BS_AUTORADIOBUTTON = 4,
    BS_DEFAULT = 0x0400,
    BS_NOPOINTERFOCUS = 0x0800,
};
// Entry field styles.
enum : unsigned long {
    ES_LEFT = 0x0000,
    ES_CENTER = 0x0001,
    ES_RIGHT = 0x0002,
    ES_AUTOSCROLL = 0x0004,
    ES_MARGIN = 0x0008,
    ES_READONLY = 0x0040,
    ES_UNREADABLE = 0x0100,
};
// List box styles.
enum : unsigned long {
    LS_MULTIPLESEL = 0x0001,
    LS_OWNERDRAW = 0x0002,
    LS_NOADJUSTPOS = 0x0004,
    LS_HORZSCROLL = 0x0008,
    LS_EXTENDEDSEL = 0x0010,
};
// Combo box styles.
enum : unsigned long {
    CBS_SIMPLE = 0x0001,
    CBS_DROPDOWN = 0x0002,
    CBS_DROPDOWNLIST = 0x0004,
};
// Frame creation flags of dialogs (DialogResource::frameFlags).
enum : unsigned long {
    FCF_TITLEBAR = 0x0001,
    FCF_SYSMENU = 0x0002,
    FCF_MENU = 0x0004,
    FCF_SIZEBORDER = 0x0008,
    FCF_MINBUTTON = 0x0010,
    FCF_MAXBUTTON = 0x0020,
    FCF_MINMAX = 0x0030,
    FCF_DLGBORDER = 0x0200,
    FCF_BORDER = 0x0100,
    FCF_ICON = 0x4000,
    FCF_ACCELTABLE = 0x8000,
    FCF_NOBYTEALIGN = 0x1000,
};

// Most items a list box holds.
inline constexpr int kListBoxMaxItems = 32767;

// One control of a dialog. parentId names a control of the same dialog
// that holds this one (0: the dialog's client); x and y are then relative
// to that control. data is class-specific control data: the text limit of
// an entry field ("32"), the interval of a timer ("4000"), free otherwise.
struct ControlResource {
    const char* className;
    int id;
    const char* text;
    short x, y, cx, cy;
    unsigned long style;
    const char* font = nullptr;   // "8.Helv"; nullptr: the dialog's font
    long foreground = -1;         // 0xRRGGBB, -1 none
    long background = -1;
    const char* data = nullptr;
    int parentId = 0;
};

// A dialog or frame window. The size is the size of its client area.
struct DialogResource {
    int id;
    const char* text;             // title
    short x, y, cx, cy;
    unsigned long style;          // WS_VISIBLE etc.
    unsigned long frameFlags;     // FCF_*
    const char* font;             // dialog font, nullptr: the kit's default
    const ControlResource* controls;
    int controlCount;
    long foreground = -1;
    long background = -1;
};

// Menus: a flat table in which submenus follow their item. level 0 items
// make the menu bar; an item with children (the following rows of level + 1)
// opens a submenu. Texts keep their "~" mnemonic and "\t" key text.
enum : unsigned { MIS_TEXT = 0x0001, MIS_SEPARATOR = 0x0004, MIS_SUBMENU = 0x0010 };
enum : unsigned { MIA_CHECKED = 0x2000, MIA_DISABLED = 0x4000 };
struct MenuItemResource {
    int level;
    int id;
    const char* text;
    unsigned style = MIS_TEXT;
    unsigned attributes = 0;
};
struct MenuResource {
    int id;
    const MenuItemResource* items;
    int count;
};

// Accelerators: character keys (AF_CHAR, the character in key) or virtual
// keys (AF_VIRTUALKEY, a VK_* code), with shift states.
enum : unsigned short {
    AF_CHAR = 0x0001,
    AF_VIRTUALKEY = 0x0002,
    AF_SCANCODE = 0x0004,
    AF_SHIFT = 0x0008,
    AF_CONTROL = 0x0010,
    AF_ALT = 0x0020,
};
enum : unsigned short {
    VK_BACKSPACE = 0x05,
    VK_TAB = 0x06,
    VK_BACKTAB = 0x07,
    VK_NEWLINE = 0x08,
    VK_SHIFT = 0x09,
    VK_ESC = 0x0F,
    VK_SPACE = 0x10,
    VK_PAGEUP = 0x11,
    VK_PAGEDOWN = 0x12,
    VK_END = 0x13,
    VK_HOME = 0x14,
    VK_LEFT = 0x15,
    VK_UP = 0x16,
    VK_RIGHT = 0x17,
    VK_DOWN = 0x18,
    VK_INSERT = 0x1A,
    VK_DELETE = 0x1B,
    VK_ENTER = 0x1E,
    VK_F1 = 0x20,
    VK_F2 = 0x21,
    VK_F3 = 0x22,
    VK_F4 = 0x23,
    VK_F5 = 0x24,
    VK_F6 = 0x25,
    VK_F7 = 0x26,
    VK_F8 = 0x27,
    VK_F9 = 0x28,
    VK_F10 = 0x29,
    VK_F11 = 0x2A,
    VK_F12 = 0x2B,
};
struct AcceleratorResource {
    unsigned short flags;
    unsigned short key;
    unsigned short command;
};
struct AcceleratorTableResource {
    int id;
    const AcceleratorResource* entries;
    int count;
};

// Help tables: each dialog id maps to its extended help panel (0: none) and
// a help subtable id.
struct HelpTableEntry {
    int dialogId;
    int subtableId;
    int extendedPanel;
};
struct HelpTableResource {
    int id;
    const HelpTableEntry* entries;
    int count;
};

// Registration of a program's tables (module 0: the program's own). Later
// registrations of the same id replace earlier ones. The tables must outlive
// every window loaded from them (static tables).
void GuiRegisterDialogs(const DialogResource* dialogs, int count, int module = 0);
void GuiRegisterMenus(const MenuResource* menus, int count, int module = 0);
void GuiRegisterAccelerators(const AcceleratorTableResource* tables, int count, int module = 0);
void GuiRegisterHelpTables(const HelpTableResource* tables, int count, int module = 0);

// WM_CHAR parameters: mp1 = flags | repeat << 16 (low), scan << 24;
// mp2 = character | virtual key << 16.
enum : unsigned short {
    KC_CHAR = 0x0001,
    KC_VIRTUALKEY = 0x0002,
    KC_SCANCODE = 0x0004,
    KC_SHIFT = 0x0008,
    KC_CTRL = 0x0010,
    KC_ALT = 0x0020,
    KC_KEYUP = 0x0040,
};

// Command sources (WM_COMMAND mp2 low half).
enum : unsigned short { CMDSRC_PUSHBUTTON = 1, CMDSRC_MENU = 2, CMDSRC_ACCELERATOR = 3, CMDSRC_OTHER = 0 };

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
inline constexpr unsigned long WS_VISIBLE = 0x80000000UL;
inline constexpr unsigned long WS_DISABLED = 0x40000000UL;
inline constexpr unsigned long WS_TABSTOP = 0x00020000UL;
inline constexpr unsigned long WS_GROUP = 0x00010000UL;
// Static styles (low byte: kind) and text alignment.
inline constexpr unsigned long SS_TEXT = 0x0001;
inline constexpr unsigned long SS_GROUPBOX = 0x0005;
inline constexpr unsigned long SS_ICON = 0x0003;
inline constexpr unsigned long SS_HALFTONEFRAME = 0x000C;
inline constexpr unsigned long DT_LEFT = 0x0000;
inline constexpr unsigned long DT_CENTER = 0x0100;
inline constexpr unsigned long DT_RIGHT = 0x0200;
inline constexpr unsigned long DT_VCENTER = 0x0400;
inline constexpr unsigned long DT_WORDBREAK = 0x4000;
inline constexpr unsigned long DT_MNEMONIC = 0x2000;
// Button styles (low bits: kind).
inline constexpr unsigned long BS_PUSHBUTTON = 0;
inline constexpr unsigned long BS_CHECKBOX = 1;
inline constexpr unsigned long BS_AUTOCHECKBOX = 2;
inline constexpr unsigned long BS_RADIOBUTTON = 3;
inline constexpr unsigned long BS_AUTORADIOBUTTON = 4;
inline constexpr unsigned long BS_DEFAULT = 0x0400;
inline constexpr unsigned long BS_NOPOINTERFOCUS = 0x0800;
// Entry field styles.
inline constexpr unsigned long ES_LEFT = 0x0000;
inline constexpr unsigned long ES_CENTER = 0x0001;
inline constexpr unsigned long ES_RIGHT = 0x0002;
inline constexpr unsigned long ES_AUTOSCROLL = 0x0004;
inline constexpr unsigned long ES_MARGIN = 0x0008;
inline constexpr unsigned long ES_READONLY = 0x0040;
inline constexpr unsigned long ES_UNREADABLE = 0x0100;
// List box styles.
inline constexpr unsigned long LS_MULTIPLESEL = 0x0001;
inline constexpr unsigned long LS_OWNERDRAW = 0x0002;
inline constexpr unsigned long LS_NOADJUSTPOS = 0x0004;
inline constexpr unsigned long LS_HORZSCROLL = 0x0008;
inline constexpr unsigned long LS_EXTENDEDSEL = 0x0010;
// Combo box styles.
inline constexpr unsigned long CBS_SIMPLE = 0x0001;
inline constexpr unsigned long CBS_DROPDOWN = 0x0002;
inline constexpr unsigned long CBS_DROPDOWNLIST = 0x0004;
// Frame creation flags of dialogs (DialogResource::frameFlags).
inline constexpr unsigned long FCF_TITLEBAR = 0x0001;
inline constexpr unsigned long FCF_SYSMENU = 0x0002;
inline constexpr unsigned long FCF_MENU = 0x0004;
inline constexpr unsigned long FCF_SIZEBORDER = 0x0008;
inline constexpr unsigned long FCF_MINBUTTON = 0x0010;
inline constexpr unsigned long FCF_MAXBUTTON = 0x0020;
inline constexpr unsigned long FCF_MINMAX = 0x0030;
inline constexpr unsigned long FCF_DLGBORDER = 0x0200;
inline constexpr unsigned long FCF_BORDER = 0x0100;
inline constexpr unsigned long FCF_ICON = 0x4000;
inline constexpr unsigned long FCF_ACCELTABLE = 0x8000;
inline constexpr unsigned long FCF_NOBYTEALIGN = 0x1000;

// Most items a list box holds.
inline constexpr int kListBoxMaxItems = 32767;

// One control of a dialog. parentId names a control of the same dialog
// that holds this one (0: the dialog's client); x and y are then relative
// to that control. data is class-specific control data: the text limit of
// an entry field ("32"; without it 32767), the interval of a timer
// ("4000"), free otherwise.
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
inline constexpr unsigned MIS_TEXT = 0x0001;
inline constexpr unsigned MIS_SEPARATOR = 0x0004;
inline constexpr unsigned MIS_SUBMENU = 0x0010;
inline constexpr unsigned MIA_CHECKED = 0x2000;
inline constexpr unsigned MIA_DISABLED = 0x4000;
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
inline constexpr unsigned short AF_CHAR = 0x0001;
inline constexpr unsigned short AF_VIRTUALKEY = 0x0002;
inline constexpr unsigned short AF_SCANCODE = 0x0004;
inline constexpr unsigned short AF_SHIFT = 0x0008;
inline constexpr unsigned short AF_CONTROL = 0x0010;
inline constexpr unsigned short AF_ALT = 0x0020;
inline constexpr unsigned short VK_BACKSPACE = 0x05;
inline constexpr unsigned short VK_TAB = 0x06;
inline constexpr unsigned short VK_BACKTAB = 0x07;
inline constexpr unsigned short VK_NEWLINE = 0x08;
inline constexpr unsigned short VK_SHIFT = 0x09;
inline constexpr unsigned short VK_ESC = 0x0F;
inline constexpr unsigned short VK_SPACE = 0x10;
inline constexpr unsigned short VK_PAGEUP = 0x11;
inline constexpr unsigned short VK_PAGEDOWN = 0x12;
inline constexpr unsigned short VK_END = 0x13;
inline constexpr unsigned short VK_HOME = 0x14;
inline constexpr unsigned short VK_LEFT = 0x15;
inline constexpr unsigned short VK_UP = 0x16;
inline constexpr unsigned short VK_RIGHT = 0x17;
inline constexpr unsigned short VK_DOWN = 0x18;
inline constexpr unsigned short VK_INSERT = 0x1A;
inline constexpr unsigned short VK_DELETE = 0x1B;
inline constexpr unsigned short VK_ENTER = 0x1E;
inline constexpr unsigned short VK_F1 = 0x20;
inline constexpr unsigned short VK_F2 = 0x21;
inline constexpr unsigned short VK_F3 = 0x22;
inline constexpr unsigned short VK_F4 = 0x23;
inline constexpr unsigned short VK_F5 = 0x24;
inline constexpr unsigned short VK_F6 = 0x25;
inline constexpr unsigned short VK_F7 = 0x26;
inline constexpr unsigned short VK_F8 = 0x27;
inline constexpr unsigned short VK_F9 = 0x28;
inline constexpr unsigned short VK_F10 = 0x29;
inline constexpr unsigned short VK_F11 = 0x2A;
inline constexpr unsigned short VK_F12 = 0x2B;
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
inline constexpr unsigned short KC_CHAR = 0x0001;
inline constexpr unsigned short KC_VIRTUALKEY = 0x0002;
inline constexpr unsigned short KC_SCANCODE = 0x0004;
inline constexpr unsigned short KC_SHIFT = 0x0008;
inline constexpr unsigned short KC_CTRL = 0x0010;
inline constexpr unsigned short KC_ALT = 0x0020;
inline constexpr unsigned short KC_KEYUP = 0x0040;

// Command sources (WM_COMMAND mp2 low half).
inline constexpr unsigned short CMDSRC_PUSHBUTTON = 1;
inline constexpr unsigned short CMDSRC_MENU = 2;
inline constexpr unsigned short CMDSRC_ACCELERATOR = 3;
inline constexpr unsigned short CMDSRC_OTHER = 0;

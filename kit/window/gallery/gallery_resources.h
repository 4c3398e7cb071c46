// The gallery's tables: a frame with a menu and a dialog with one control of
// every standard kind. Shared by the gallery program and its tests.
#pragma once

#include <iterator>

#include "kit/resources.h"
#include "kit/window.h"

namespace gallery {

// Describes the gallery's windows as constant tables and adds two helpers that put them to use.
// Register hands the dialogs, menu and accelerators to the kit and must run before a window is
// loaded from them. Fill supplies the list contents, which the tables do not carry, once the
// dialog is loaded. Shared ids tie the tables together: the frame's id also keys its menu and its
// accelerator table.
inline constexpr int kControlsDialog = 900;
inline constexpr int kFrame = 950;

enum : int {
    kNameLabel = 901,
    kNameEntry = 902,
    kRepeatGroup = 903,
    kWrapCheck = 904,
    kDaily = 905,
    kWeekly = 906,
    kMonthly = 907,
    kColourList = 908,
    kLineList = 909,
    kLevelCombo = 910,
    kApply = 911,
    kResult = 912,
    kLinesLabel = 913,
};
// These arrive as the command id in the frame's procedure, so each value must stay distinct within
// the menu.
enum : int {
    kMenuFile = 960,
    kMenuControls = 961,
    kMenuExit = 962,
    kMenuView = 965,
    kMenuSort = 966,
    kSortByName = 967,
    kSortByDate = 968,
    kMenuHelp = 970,
    kMenuAbout = 971,
};

// Coordinates count upwards from the bottom left: the push buttons sit at y 6 and the name row at
// 144 in a dialog 160 high. The combo box starts at 96 and is 56 high, so its top edge, 152, lines
// up with that of the entry field, 144 plus 8. Only Daily carries WS_GROUP, and Weekly and Monthly
// belong to its group by following it, so keep the three rows together.
inline const ControlResource kControls[] = {
    {WC_STATIC, kNameLabel, "~Name:", 8, 144, 40, 8, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_ENTRYFIELD, kNameEntry, "", 50, 144, 110, 8, ES_MARGIN | WS_TABSTOP | WS_VISIBLE, nullptr, -1, -1, "20"},
    {WC_COMBOBOX, kLevelCombo, "", 168, 96, 64, 56, CBS_DROPDOWNLIST | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, kWrapCheck, "~Wrap lines", 116, 122, 50, 10, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE},
    {WC_STATIC, kRepeatGroup, "Repeat", 8, 88, 100, 50, SS_GROUPBOX | WS_VISIBLE},
    {WC_BUTTON, kDaily, "~Daily", 14, 116, 80, 10, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, kWeekly, "W~eekly", 14, 104, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_BUTTON, kMonthly, "~Monthly", 14, 92, 80, 10, BS_AUTORADIOBUTTON | WS_VISIBLE},
    {WC_LISTBOX, kColourList, "", 8, 26, 100, 56, WS_TABSTOP | WS_VISIBLE},
    {WC_STATIC, kLinesLabel, "Lines:", 116, 84, 60, 8, SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_LISTBOX, kLineList, "", 116, 26, 116, 56,
     LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, 1, "~OK", 8, 6, 50, 14, BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, 2, "Cancel", 62, 6, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    {WC_BUTTON, kApply, "~Apply", 116, 6, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE},
    {WC_STATIC, kResult, "", 172, 8, 64, 10, SS_TEXT | DT_LEFT | WS_VISIBLE},
};

// The gallery program writes its log to list 952 by that bare number, so a change here must be
// made there too.
inline const ControlResource kFrameControls[] = {
    {WC_STATIC, 951, "File > Controls opens a dialog of every standard control.", 8, 70, 220, 10,
     SS_TEXT | DT_LEFT | WS_VISIBLE},
    {WC_LISTBOX, 952, "", 8, 8, 220, 56, LS_HORZSCROLL | WS_VISIBLE},
};

// The counts come from std::size, so a row added to a control table is picked up without further
// edits.
inline const DialogResource kDialogs[] = {
    {kControlsDialog, "Standard Controls", 40, 20, 240, 160, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER, "8.Helv",
     kControls, static_cast<int>(std::size(kControls))},
    {kFrame, "Kit Gallery", 10, 200, 240, 84, 0, FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_MENU,
     nullptr, kFrameControls, static_cast<int>(std::size(kFrameControls))},
};

// The first value is the nesting depth, and a row belongs to the nearest earlier row of lower
// depth, so order matters. "By ~name" at depth 2 falls under Sort, which at depth 1 falls under
// View. The text after the tab only displays the shortcut; the accelerator table makes it work.
inline const MenuItemResource kMenuItems[] = {
    {0, kMenuFile, "~File", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuControls, "~Controls...\tCtrl+K"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, kMenuExit, "E~xit"},
    {0, kMenuView, "~View", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuSort, "~Sort", MIS_TEXT | MIS_SUBMENU},
    {2, kSortByName, "By ~name"},
    {2, kSortByDate, "By ~date"},
    {0, kMenuHelp, "~Help", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuAbout, "~About"},
};
inline const MenuResource kMenus[] = {{kFrame, kMenuItems, static_cast<int>(std::size(kMenuItems))}};

// Carries the id of the Controls menu item, so the key and the menu share one case in the frame's
// procedure.
inline const AcceleratorResource kAccelEntries[] = {{AF_CHAR | AF_CONTROL, 'K', kMenuControls}};
inline const AcceleratorTableResource kAccels[] = {
    {kFrame, kAccelEntries, static_cast<int>(std::size(kAccelEntries))}};

// The tables have static storage, so pointers to them remain valid after this returns.
inline void Register() {
    GuiRegisterDialogs(kDialogs, static_cast<int>(std::size(kDialogs)));
    GuiRegisterMenus(kMenus, static_cast<int>(std::size(kMenus)));
    GuiRegisterAccelerators(kAccels, static_cast<int>(std::size(kAccels)));
}

inline constexpr int kLineCount = 30;
inline const char* const kColours[] = {"Red", "Orange", "Yellow", "Green", "Blue", "Indigo", "Violet"};
inline const char* const kLevels[] = {"Low", "Medium", "High"};

// Items of the dialog's lists; the lines are wider than their list.
inline void Fill(const _WINDOW& dialog) {
    // These are short-lived references to controls by dialog and id; the items stay in the
    // controls when they go. Nothing is cleared first, so a second call on the same loaded dialog
    // would add every item again.
    _WINDOW colours, lines, levels;
    colours.Set(dialog, kColourList);
    lines.Set(dialog, kLineList);
    levels.Set(dialog, kLevelCombo);
    for (const char* colour : kColours) colours.InsertItem(colour);
    for (int i = 0; i < kLineCount; ++i)
        lines.InsertItem("Line " + GuiStr(i + 1) + ": a long line that runs past the right edge of its list");
    for (const char* level : kLevels) levels.InsertItem(level);
}

}  // namespace gallery

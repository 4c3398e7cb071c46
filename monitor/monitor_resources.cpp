/*
 * Holds the main window's template, menu, accelerators, help table and pictures as constant data
 * and gives them to the kit through a single function. The tables are tied together by number
 * only: menu items and keys share command ids, and the dialog, menu, accelerator table and one
 * icon all carry the main window's id. Each table goes to the kit as a pointer with an element
 * count taken by std::size, so a new row needs no second edit. The pictures are the exception,
 * since their sizes are written by hand. The same function then calls the registrations of the
 * setup and settings dialogs.
 */
#include "monitor/monitor_resources.h"

#include <iterator>

#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/image.h"
#include "kit/resources.h"
#include "monitor/connection_setup.h"
#include "monitor/monitor_settings.h"
#include "monitor/window_objects.h"

namespace {

using namespace monitor_ids;
using namespace kit::styles;

constexpr unsigned long V = WS_VISIBLE;
// Right alignment keeps the last digit of a changing counter in place while the text grows to the
// left. The leading 0UL makes the whole chain of ORs unsigned long, whatever types the style
// constants have.
constexpr unsigned long kRightText = 0UL | SS_TEXT | DT_RIGHT | DT_VCENTER | V;

// ---- Main window (3000) ----
// The fields are as wide as the largest value they can show: a total of
// 2147483647 seconds ("596523:14:07") and a count of 2147483647 bytes at
// 2097120 CPS (65535 characters in one poll), which the general format
// writes "2.09712e+06".
const ControlResource kMainControls[] = {
    {WC_TIMER_KIT, kTimer, "", 0, 0, 0, 0, 0UL | WS_DISABLED, nullptr, -1, -1, "1000"},
    {WC_COMBOBOX, kConnectionList, "", 4, 34, 160, 58, 0UL | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP | V},
    {WC_PICBUTTON_KIT, kLaunchButton, "1001", 168, 78, 16, 14, V},
    {WC_PICBUTTON_KIT, kOnlineButton, "1002", 186, 78, 16, 14, V},
    {WC_PICBUTTON_KIT, kOfflineButton, "1003", 204, 78, 16, 14, V},
    {WC_STATIC, kAlarmLabel, "~Alarm", 4, 64, 26, 10, kText},
    {WC_SPINBUTTON_KIT, kAlarmSpin, "", 32, 64, 34, 10, 0UL | WS_TABSTOP | WS_GROUP | V, nullptr, -1, -1, "0 999"},
    {WC_PICBUTTON_KIT, kOnlineLight, "1004 1005", 72, 64, 10, 10, V},
    {WC_STATIC, kTimeGroup, "Time", 4, 4, 84, 56, kGroupBox},
    {WC_STATIC, kCurrentLabel, "Current", 8, 38, 30, 8, kText},
    {WC_STATIC, kCurrentText, "000:00:00", 38, 38, 46, 8, kRightText},
    {WC_STATIC, kTotalLabel, "Total", 8, 26, 30, 8, kText},
    {WC_STATIC, kTotalText, "000:00:00", 38, 26, 46, 8, kRightText},
    {WC_STATIC, kDaysLabel, "Days", 8, 14, 30, 8, kText},
    {WC_STATIC, kDaysText, "0", 38, 14, 46, 8, kRightText},
    {WC_STATIC, kConnectionGroup, "Connection", 92, 4, 128, 56, kGroupBox},
    {WC_STATIC, kBytesHeading, "Bytes / CPS", 116, 40, 92, 8, kRightText},
    {WC_STATIC, kRecvLabel, "Recv", 96, 28, 20, 8, kText},
    {WC_STATIC, kRecvText, "0/0", 116, 28, 92, 8, kRightText},
    {WC_PICBUTTON_KIT, kReceiveLight, "1004 1005", 209, 28, 8, 8, V},
    {WC_STATIC, kSendLabel, "Send", 96, 14, 20, 8, kText},
    {WC_STATIC, kSendText, "0/0", 116, 14, 92, 8, kRightText},
    {WC_PICBUTTON_KIT, kSendLight, "1004 1005", 209, 14, 8, 8, V},
};

// FCF_MENU, FCF_ACCELTABLE and FCF_ICON make a frame load a menu, an accelerator table and an icon
// under its own id. That is why kMenus, kAccelerators and kIcons each have an entry for
// kMainWindow; without it the flag has nothing to load. FCF_DLGBORDER gives a border that cannot
// be dragged, which suits controls at fixed positions.
const DialogResource kDialogs[] = {
    {kMainWindow, "Sentrel", 10, 10, 224, 96, V,
     0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_MINBUTTON | FCF_ICON | FCF_ACCELTABLE | FCF_DLGBORDER,
     "8.Helv", kMainControls, static_cast<int>(std::size(kMainControls))},
};

// ---- Menu 3000 ----
const MenuItemResource kMainMenu[] = {
    {0, kMenuFile, "~File", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuProperties, "~Properties...\tCtrl+P"},
    {0, kMenuConnection, "~Connection", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuLaunch, "~Launch\tCtrl+L"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, kMenuOnline, "O~nline\tCtrl+N"},
    {1, kMenuOffline, "O~ffline\tCtrl+F"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, kMenuSetup, "~Setup...\tCtrl+S"},
    {0, kMenuLog, "~Log", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuView, "~View\tCtrl+V"},
    {1, kMenuQuorvant, "~Quorvant\tCtrl+I"},
    {0, kMenuHelp, "~Help", MIS_TEXT | MIS_SUBMENU},
    {1, kMenuHelpIndex, "Help ~Index"},
    {1, kMenuHelpContents, "Help ~Contents"},
    {1, kMenuUsingHelp, "~Using Help"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, kMenuProductInfo, "~Product Information..."},
};
// The first number of a kMainMenu row is its depth: a 0 row opens a submenu and the 1 rows after
// it belong to it, so moving a row can move it to another menu. The text after the tab is only
// shown; the key itself works through kMainKeys, and the two must be changed together.
const MenuResource kMenus[] = {
    {kMainWindow, kMainMenu, static_cast<int>(std::size(kMainMenu))},
};

// ---- Accelerator table 3000: each letter in both cases ----
constexpr unsigned short kCtrlChar = AF_CHAR | AF_CONTROL;
// AF_CHAR compares the character that was typed, so one entry would miss the key under Caps Lock
// or Shift. The commands are those of the menu items, so a key and its item reach the same
// handling.
const AcceleratorResource kMainKeys[] = {
    {kCtrlChar, 'P', kMenuProperties}, {kCtrlChar, 'p', kMenuProperties},
    {kCtrlChar, 'L', kMenuLaunch},     {kCtrlChar, 'l', kMenuLaunch},
    {kCtrlChar, 'N', kMenuOnline},     {kCtrlChar, 'n', kMenuOnline},
    {kCtrlChar, 'F', kMenuOffline},    {kCtrlChar, 'f', kMenuOffline},
    {kCtrlChar, 'S', kMenuSetup},      {kCtrlChar, 's', kMenuSetup},
    {kCtrlChar, 'V', kMenuView},       {kCtrlChar, 'v', kMenuView},
    {kCtrlChar, 'I', kMenuQuorvant},   {kCtrlChar, 'i', kMenuQuorvant},
};
const AcceleratorTableResource kAccelerators[] = {
    {kMainWindow, kMainKeys, static_cast<int>(std::size(kMainKeys))},
};

// ---- Help table 4000 ----
const HelpTableEntry kHelpEntries[] = {
    {kMainWindow, 0, 5001},  {kConnectionSetup, 0, 5002}, {kPropertiesNotebook, 0, 5003},
    {kProductInfo, 0, 5006}, {kWindowPage, 0, 5009},      {kTimePage, 0, 5010},
    {kLogPage, 0, 5011},     {kPortPage, 0, 5012},
};
// The entries give one help number to each listed window, with the notebook and its four pages
// listed separately. Help is therefore chosen by window here, not by single control.
const HelpTableResource kHelpTables[] = {
    {kHelpTable, kHelpEntries, static_cast<int>(std::size(kHelpEntries))},
};

// ---- Pictures ----
const char* const kLaunch[] = {
    "................",
    ".kkkkkkkkkkkkkk.",
    ".kaaaaaaaaaaaak.",
    ".kaBBBBBBBBBBak.",
    ".kaBgBBBBBBBBak.",
    ".kaBggBBBBBBBak.",
    ".kaBgBgggBBBBak.",
    ".kaBBBBBBBBBBak.",
    ".kaBBBBBBBBBBak.",
    ".kaaaaaaaaaaaak.",
    ".kkkkkkkkkkkkkk.",
    "......kaak......",
    "....kkkkkkkk....",
    "...kaaaaaaaak...",
    "...kkkkkkkkkk...",
    "................",
};
// Each string is one row and each character one pixel. The picture has to be exactly 16 rows of 16
// characters, because kIcons passes only a pointer and the two sizes; a missing row would let a
// reader run past the array.
const char* const kOnline[] = {
    "................",
    "................",
    "..........k.k...",
    "..........k.k...",
    "......kkkkkkkk..",
    ".....kgggggggk..",
    "kkkkkgggggggk...",
    "gggggggggggk....",
    "gggggggggggk....",
    "kkkkkgggggggk...",
    ".....kgggggggk..",
    "......kkkkkkkk..",
    "..........k.k...",
    "..........k.k...",
    "................",
    "................",
};
// The connector of kOnline pulled apart: two empty columns separate the halves, and r stands where
// the other has g. The two states therefore differ in shape as well as in colour.
const char* const kOffline[] = {
    "................",
    "................",
    "............k.k.",
    "............k.k.",
    "........kkkkkkk.",
    ".......krrrrrrk.",
    "kkkkk..krrrrrk..",
    "rrrrk..krrrrk...",
    "rrrrk..krrrrk...",
    "kkkkk..krrrrrk..",
    ".......krrrrrrk.",
    "........kkkkkkk.",
    "............k.k.",
    "............k.k.",
    "................",
    "................",
};
// The three lights of the main window (online, receive and send) name the same pair of pictures in
// their control text, so a change here shows on all of them.
const char* const kLightOff[] = {
    ".....kk.....",
    "...kkkkkk...",
    "..kkddddkk..",
    ".kkddddddkk.",
    ".kddddddddk.",
    "kkddddddddkk",
    "kkddddddddkk",
    ".kddddddddk.",
    ".kkddddddkk.",
    "..kkddddkk..",
    "...kkkkkk...",
    ".....kk.....",
};
// Has the same outline as kLightOff, cell for cell, so a light that switches changes colour
// without seeming to move.
const char* const kLightOn[] = {
    ".....GG.....",
    "...GGGGGG...",
    "..GGggggGG..",
    ".GGgwwgggGG.",
    ".GgwggggggG.",
    "GGggggggggGG",
    "GGggggggggGG",
    ".GggggggggG.",
    ".GGggggggGG.",
    "..GGggggGG..",
    "...GGGGGG...",
    ".....GG.....",
};
const char* const kProgram[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...........kkkkkkkkkk...........",
    "..........kaaaaaaaaaak..........",
    ".........kaaaaaaaaaaaak.........",
    "........kaaaaaaaaaaaaaak........",
    ".......kaaaaaaaaaaaaaaaak.......",
    "......kaaaaaaaaaaaaaaaaaak......",
    ".....kkkkkkkkkkkkkkkkkkkkkk.....",
    "....kaaaaaaaaaaaaaaaaaaaaaaak...",
    "....kaagggaaryyaaaagggaaaaaak...",
    "....kaagggaaryyaaaagggaaaaaak...",
    "....kaaaaaaaaaaaaaaaaaaaaaaak...",
    "....kddddddddddddddddddddddk....",
    "....kkkkkkkkkkkkkkkkkkkkkkkk....",
    "......kk................kk......",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Width and height are typed by hand and must match the drawings above. kProgram is entered twice:
// under 1, and under the main window's id, where the frame finds it and where the Product
// Information dialog's "#3000" points.
const IconResource kIcons[] = {
    {1, 32, 32, kProgram},
    {kLaunchPicture, 16, 16, kLaunch},
    {kOnlinePicture, 16, 16, kOnline},
    {kOfflinePicture, 16, 16, kOffline},
    {kLightOffPicture, 12, 12, kLightOff},
    {kLightOnPicture, 12, 12, kLightOn},
    {kMainWindow, 32, 32, kProgram},  // the main window's icon
};

}  // namespace

// The tables have static storage, so the pointers handed over stay valid until the program ends,
// whether or not the kit copies what they point to.
void RegisterMonitorResources() {
    GuiRegisterDialogs(kDialogs, static_cast<int>(std::size(kDialogs)));
    GuiRegisterMenus(kMenus, static_cast<int>(std::size(kMenus)));
    GuiRegisterAccelerators(kAccelerators, static_cast<int>(std::size(kAccelerators)));
    GuiRegisterHelpTables(kHelpTables, static_cast<int>(std::size(kHelpTables)));
    GuiRegisterIcons(kIcons, static_cast<int>(std::size(kIcons)));
    // The setup dialog and the settings dialogs live with their code.
    RegisterConnectionSetupResources();
    // Brings in the Properties notebook, its four pages and the Product Information dialog, whose
    // tables are local to their own source file and cannot be named here.
    RegisterMonitorSettingsResources();
}

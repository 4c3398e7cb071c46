/*
 * Describes the main window, the product information box and the report notebook's pages as
 * constant tables and hands them to the kit, which finds a window's description by its id. Control
 * rows hang from a dialog row by pointer and count, and menu items, accelerator keys and help
 * entries hang from their own table rows in the same way. Nothing here creates a window or handles
 * a message: the tables only say what exists and which command id a button, menu item or key
 * stands for. RegisterProgramResources passes on the outer tables, then calls the registrars of
 * the modules that keep their own dialogs.
 */
#include "app/resources.h"

#include <iterator>

#include "app/cost_setup_pages.h"
#include "app/format_properties_pages.h"
#include "app/predefined_formats.h"
#include "app/preferences_pages.h"
#include "app/report_output.h"
#include "app/resource_ids.h"
#include "app/settings_notebook.h"
#include "kit/components.h"
#include "kit/control_styles.h"
#include "kit/resources.h"

namespace {

using namespace kit::styles;

// A control row carries this bit when the control is to show as soon as its window does. The hint
// timer, the graph and the File page's Cancel button leave it out, so they are created without the
// visible bit but are still children that code can reach by id.
constexpr unsigned long V = WS_VISIBLE;
// The chain is evaluated from the left, so starting at 0UL turns it into unsigned long arithmetic
// before the first flag is combined. DT_MNEMONIC makes a tilde in the text mark the next letter as
// a mnemonic; the graph caption spells out the other flags without it, so a tilde in a caption
// stays an ordinary character.
constexpr unsigned long kCentredText = 0UL | SS_TEXT | DT_CENTER | DT_VCENTER | DT_MNEMONIC | V;
// WS_GROUP is left to the rows. The Ok buttons that follow radio buttons or check boxes add it,
// because a group runs until the next control with WS_GROUP and the button would otherwise belong
// to the group before it. The product information box has no such group and uses the style as it
// is.
constexpr unsigned long kDefaultButton = 0UL | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | V;
// Spin buttons are numeric (digits only, right-aligned, no leading zeros,
// fast when held); the control data gives the limits, which the pages set
// again when they fill them.
constexpr const char* kSpinData = "0 99";
// Shared by the summary and detail lists, so the report commands meet the same behaviour on both.
// Several lines can be selected at once, which means code must walk the selection rather than read
// one index. LS_NOADJUSTPOS keeps the list at the exact height it is given instead of shrinking it
// to whole lines, and LS_HORZSCROLL lets report lines run wider than the page.
constexpr unsigned long kReportListStyle = 0UL | LS_MULTIPLESEL | LS_EXTENDEDSEL | LS_HORZSCROLL | LS_NOADJUSTPOS | WS_TABSTOP | V;

// ---- Main window (3000) ----
const ControlResource kMainControls[] = {
    {"GUITOOLBAR", ids::kToolBar, "", 0, 119, 289, 19, V},
    {"GUIPICBUTTON", ids::kOpenButton, "1012", 0, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kSaveFormatButton, "1010", 25, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kDeleteButton, "1011", 50, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kNewButton, "1009", 75, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kPrintButton, "1008", 110, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kSaveReportButton, "1006", 135, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kCopyButton, "1007", 160, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    {"GUIPICBUTTON", ids::kFindButton, "1005", 185, 1, 24, 17, V, nullptr, -1, -1, nullptr, ids::kToolBar},
    // Major tabs on top, 85 x 30 pixels, polygon tabs, centred tab texts,
    // status text at the right.
    {"GUINOTEBOOK", ids::kReportNotebook, "", 0, 10, 198, 104,
     0UL | BKS_MAJORTABTOP | BKS_POLYGONTABS | BKS_TABTEXTCENTER | BKS_STATUSTEXTRIGHT | WS_TABSTOP | V, nullptr, -1,
     -1, "85 30"},
    {"GUISTATUSBAR", ids::kStatusBar, "", 0, 0, 289, 12, V},
    {"GUISTATUSFIELD", ids::kFileNameField, "", 2, 2, 93, 8, V, "8.Helv", -1, -1, nullptr, ids::kStatusBar},
    {"GUISTATUSFIELD", ids::kMessageField, "", 97, 2, 94, 8, V, "8.Helv", -1, -1, nullptr, ids::kStatusBar},
    {"GUISTATUSFIELD", ids::kDateField, "", 193, 2, 93, 8, V, "8.Helv", -1, -1, nullptr, ids::kStatusBar},
    {"GUITIMER", ids::kHintTimer, "", 0, 0, 0, 0, 0UL | WS_DISABLED, nullptr, -1, -1, "4000"},
};

// ---- Product information (3016) ----
const ControlResource kProductInfoControls[] = {
    {WC_STATIC, ids::kInfoGroup, "", 4, 22, 194, 105, kGroupBox},
    {WC_STATIC, ids::kInfoTitle, "Quorvant", 14, 102, 106, 15, kCentredText, "24.Helv Bold"},
    {WC_STATIC, ids::kInfoVersion, "Version 2.0 for Linux", 14, 92, 104, 10, kText},
    {WC_STATIC, ids::kInfoNotice1, "Written by the Quorvant developers.", 8, 77, 186, 10, kText},
    {WC_STATIC, ids::kInfoNotice2, "Free to use, copy and share; no warranty.", 8, 67, 186, 10, kText},
    {WC_STATIC, ids::kInfoDescription, "Reports of connect time, costs and transfers.", 8, 52, 186, 10,
     kText, "10.Helv"},
    {"GUIPICBUTTON", ids::kInfoPicture, "1 1002 1003 1004", 138, 87, 40, 30, V},
    {WC_BUTTON, 1, "~Ok", 84, 2, 36, 14, kDefaultButton},
};

// ---- File page (3346) ----
const ControlResource kFormatFilesControls[] = {
    {"GUICONTAINER", ids::kFormatFileList, "", 0, 0, 48, 40, 0UL | WS_TABSTOP | V},
    {WC_BUTTON, 2, "~Cancel", 56, 2, 40, 14, BS_PUSHBUTTON},
};

// ---- Summary (3263) and detail (3265) pages ----
const ControlResource kSummaryControls[] = {
    {WC_LISTBOX, ids::kReportList, "", 0, 0, 354, 99, kReportListStyle},
};
// The list has the same control id here as on the summary page, so an id alone does not tell which
// list is meant: it has to be bound together with its page window, as CurrentReportList is. The
// width of 350 is that of the detail page in kDialogs (354 for summary), so the list fills its
// page; change both together.
const ControlResource kDetailControls[] = {
    {WC_LISTBOX, ids::kReportList, "", 0, 0, 350, 99, kReportListStyle},
};

// ---- Chart page (3139) ----
const ControlResource kChartControls[] = {
    {WC_BUTTON, ids::kChartSummary, "~Summary", 174, 85, 50, 10, kFirstRadio},
    {WC_BUTTON, ids::kChartDetail, "~Detail", 224, 85, 36, 10, kRadio},
    {WC_BUTTON, ids::kChartCosts, "~Costs", 174, 75, 36, 10, kRadio},
    {WC_BUTTON, ids::kChartTransfers, "~Transfers", 209, 75, 50, 10, kRadio},
    {WC_STATIC, ids::kChartOptions, "Chart options", 174, 25, 90, 45, kGroupBox},
    {WC_STATIC, ids::kPointsLabel, "~Points", 179, 46, 30, 10, kText},
    {"GUISPINBUTTON", ids::kPointsSpin, "", 179, 31, 32, 10, kSpin, nullptr, -1, -1, "1 100"},
    {WC_BUTTON, ids::kUnitSecs, "S~ecs.", 219, 30, 35, 10, kFirstRadio},
    {WC_BUTTON, ids::kUnitMins, "~Mins.", 219, 40, 35, 10, kRadio},
    {WC_BUTTON, ids::kUnitHrs, "~Hrs.", 219, 50, 35, 10, kRadio},
    {WC_BUTTON, 1, "~Ok", 199, 1, 40, 14, kDefaultButton | WS_GROUP},
    {"GUIGRAPH", ids::kGraph, "", 3, 12, 160, 95, 0},
    {WC_STATIC, ids::kGraphCaption, "", 3, 2, 160, 8, 0UL | SS_TEXT | DT_CENTER | DT_VCENTER | V, "8.Helv"},
};

// ---- Report criteria page (3072) ----
const ControlResource kCriteriaControls[] = {
    {WC_STATIC, 3073, "Dates", 2, 56, 110, 40, kGroupBox},
    {WC_STATIC, 3074, "From", 7, 76, 22, 10, kText},
    {"GUISPINBUTTON", ids::kFirstDateSpin1, "", 32, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kFirstDateSpin2, "", 57, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kFirstDateSpin3, "", 82, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {WC_STATIC, 3078, "To", 7, 61, 22, 10, kText},
    {"GUISPINBUTTON", ids::kLastDateSpin1, "", 32, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kLastDateSpin2, "", 57, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kLastDateSpin3, "", 82, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {WC_STATIC, 3082, "Times", 117, 56, 110, 40, kGroupBox},
    {WC_STATIC, -1, "From", 122, 76, 22, 10, kText},
    {WC_STATIC, -1, "To", 122, 61, 22, 10, kText},
    {"GUISPINBUTTON", ids::kFromHours, "", 147, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kFromMinutes, "", 172, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kFromSeconds, "", 197, 76, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kToHours, "", 147, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kToMinutes, "", 172, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {"GUISPINBUTTON", ids::kToSeconds, "", 197, 61, 25, 10, kSpin, nullptr, -1, -1, kSpinData},
    {WC_STATIC, 3089, "Include/Exclude", 2, 1, 225, 50, kGroupBox},
    {WC_STATIC, 3090, "~Services", 7, 26, 38, 10, kText},
    {WC_ENTRYFIELD, ids::kServicesEntry, "", 47, 26, 115, 10, kEntry, nullptr, -1, -1, "32"},
    {WC_BUTTON, ids::kServicesYes, "Yes", 167, 26, 28, 10, kFirstRadio},
    {WC_BUTTON, ids::kServicesNo, "No", 197, 26, 28, 10, kRadio},
    {WC_STATIC, 3094, "~Transfers", 5, 11, 40, 10, kText},
    {WC_ENTRYFIELD, ids::kFilesEntry, "", 47, 11, 115, 10, kEntry, nullptr, -1, -1, "32"},
    {WC_BUTTON, ids::kFilesYes, "Yes", 167, 11, 28, 10, kFirstRadio},
    {WC_BUTTON, ids::kFilesNo, "No", 197, 11, 28, 10, kRadio},
    {WC_BUTTON, ids::kResetButton, "~Reset", 230, 75, 40, 14, kButton | WS_GROUP},
    {WC_BUTTON, 1, "~Ok", 232, 1, 40, 14, kDefaultButton | WS_GROUP},
};

// ---- Detail report format page (3056) ----
const ControlResource kDetailFormatControls[] = {
    {WC_STATIC, 3057, "Show", 4, 56, 96, 48, kGroupBox},
    {WC_BUTTON, 3058, "~Connections", 10, 84, 84, 10, kCheck | WS_GROUP},
    {WC_BUTTON, 3059, "~Uploads", 10, 73, 84, 10, kCheck},
    {WC_BUTTON, 3060, "~Downloads", 10, 62, 84, 10, kCheck},
    {WC_STATIC, 3061, "Format", 4, 8, 96, 44, kGroupBox},
    {WC_BUTTON, 3062, "~Blank lines", 10, 30, 84, 10, kCheck | WS_GROUP},
    {WC_BUTTON, 3063, "~Totals only", 10, 19, 84, 10, kCheck},
    {WC_STATIC, 3064, "Total", 106, 8, 100, 96, kGroupBox},
    {WC_BUTTON, 3065, "~Session", 112, 84, 84, 10, kCheck | WS_GROUP},
    {WC_BUTTON, 3066, "D~aily", 112, 73, 84, 10, kCheck},
    {WC_BUTTON, 3067, "~Weekly", 112, 62, 84, 10, kCheck},
    {WC_BUTTON, 3068, "~Monthly", 112, 51, 84, 10, kCheck},
    {WC_BUTTON, 3069, "~Yearly", 112, 40, 84, 10, kCheck},
    {WC_BUTTON, 3070, "~Grand total", 112, 19, 84, 10, kCheck},
    {WC_BUTTON, 1, "~Ok", 220, 3, 40, 14, kDefaultButton | WS_GROUP},
};

// Takes the array by reference so that N is deduced from the table itself; a pointer would not
// compile, which rules out a wrong count. A row added to a control table is therefore counted
// without any other edit.
template <std::size_t N>
constexpr int Count(const ControlResource (&)[N]) {
    // The cast turns std::size_t into the int that the dialog row holds. For example
    // kSummaryControls has one row and gives 1, while kProductInfoControls has eight and gives 8.
    return static_cast<int>(N);
}

// Positions and sizes are in dialog units with y growing upward from the bottom edge, as in
// Presentation Manager: in the 147 high main window the status bar lies at 0 and the toolbar at
// 119. The notebook pages have neither a visible style nor frame flags, since the notebook shows
// them and they need no title bar of their own. FCF_MENU and FCF_ACCELTABLE make the main window's
// frame ask for a menu and a key table, which is why kMenus and kAccelerators use the window's own
// id.
const DialogResource kDialogs[] = {
    {ids::kMainWindow, "Quorvant", 8, 20, 289, 147, V,
     0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_ICON | FCF_ACCELTABLE, "8.Helv",
     kMainControls, Count(kMainControls)},
    {ids::kProductInfo, "Product Information", 0, 0, 203, 129, V, 0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER,
     "8.Helv", kProductInfoControls, Count(kProductInfoControls)},
    {ids::kFormatFilesPage, "", 0, 0, 280, 110, 0, 0, "8.Helv", kFormatFilesControls, Count(kFormatFilesControls)},
    {ids::kSummaryPage, "", 0, 0, 354, 99, 0, 0, "8.Helv", kSummaryControls, Count(kSummaryControls)},
    {ids::kDetailPage, "", 0, 0, 350, 99, 0, 0, "8.Helv", kDetailControls, Count(kDetailControls)},
    {ids::kChartPage, "", 0, 0, 270, 110, 0, 0, "8.Helv", kChartControls, Count(kChartControls)},
    {ids::kCriteriaPage, "", 0, 0, 275, 100, 0, 0, "8.Helv", kCriteriaControls, Count(kCriteriaControls)},
    {ids::kDetailFormatPage, "", 0, 0, 265, 108, 0, 0, "8.Helv", kDetailFormatControls,
     Count(kDetailFormatControls)},
};

// ---- Menu 3000 ----
const MenuItemResource kMainMenu[] = {
    {0, ids::kMenuFile, "~File", MIS_TEXT | MIS_SUBMENU},
    {1, ids::kMenuNew, "~New..."},
    {1, ids::kMenuOpen, "~Open\tCtrl+O"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuSave, "~Save\tCtrl+S"},
    {1, ids::kMenuSaveAs, "Save ~As..."},
    {1, ids::kMenuDelete, "~Delete..."},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuProperties, "~Properties..."},
    {0, ids::kMenuEdit, "~Edit", MIS_TEXT | MIS_SUBMENU},
    {1, ids::kMenuCopy, "~Copy\tCtrl+Insert"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuSelectAll, "~Select All\tCtrl+/"},
    {1, ids::kMenuDeselectAll, "D~eselect All\tCtrl+\\"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuFind, "~Find...\tCtrl+F"},
    {1, ids::kMenuFindNext, "Find ~Next\tCtrl+N"},
    {0, ids::kMenuReport, "~Report", MIS_TEXT | MIS_SUBMENU},
    {1, ids::kMenuSummary, "~Summary"},
    {1, ids::kMenuDetail, "~Detail"},
    {1, ids::kMenuChart, "~Chart"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuCriteria, "~Report Criteria..."},
    {1, ids::kMenuDetailFormat, "Detail ~Format..."},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuPrint, "~Print...\tCtrl+P"},
    {1, ids::kMenuReportSaveAs, "Save ~As..."},
    {0, ids::kMenuSetup, "~Setup", MIS_TEXT | MIS_SUBMENU},
    {1, ids::kMenuCosts, "~Costs..."},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuPreferences, "~Preferences..."},
    {0, ids::kMenuHelp, "~Help", MIS_TEXT | MIS_SUBMENU},
    {1, ids::kMenuHelpIndex, "Help ~Index"},
    {1, ids::kMenuGeneralHelp, "~General Help"},
    {1, ids::kMenuUsingHelp, "~Using Help"},
    {1, 0, nullptr, MIS_SEPARATOR},
    {1, ids::kMenuProductInfo, "~Product Information"},
};
// The menu tree is stored flat, with the depth in the first column: a row of depth 0 opens a
// submenu, and the rows of depth 1 after it belong to it until the next 0. Edit thus owns the
// seven rows from Copy to Find Next, separators included, and moving a row across a depth 0 row
// moves it to another menu. The text after a tab is only a label; the key itself works through
// kMainKeys, so a changed shortcut must be changed in both tables.
const MenuResource kMenus[] = {
    {ids::kMainWindow, kMainMenu, static_cast<int>(std::size(kMainMenu))},
};

// ---- Accelerator table 3000: letters in both cases as character keys ----
constexpr unsigned short kCtrlChar = AF_CHAR | AF_CONTROL;
// AF_CHAR compares the character typed, so Ctrl+O with Shift or Caps Lock on arrives as a
// different character and needs its own row; the slash and backslash have no case and need one.
// Insert and F1 produce no character and are matched as virtual keys. The commands are the ids of
// the menu items, so a key and its menu item reach the same handler.
const AcceleratorResource kMainKeys[] = {
    {kCtrlChar, 'O', ids::kMenuOpen},       {kCtrlChar, 'o', ids::kMenuOpen},
    {kCtrlChar, 'S', ids::kMenuSave},       {kCtrlChar, 's', ids::kMenuSave},
    {AF_VIRTUALKEY | AF_CONTROL, VK_INSERT, ids::kMenuCopy},
    {kCtrlChar, '/', ids::kMenuSelectAll},  {kCtrlChar, '\\', ids::kMenuDeselectAll},
    {kCtrlChar, 'F', ids::kMenuFind},       {kCtrlChar, 'f', ids::kMenuFind},
    {kCtrlChar, 'N', ids::kMenuFindNext},   {kCtrlChar, 'n', ids::kMenuFindNext},
    {kCtrlChar, 'P', ids::kMenuPrint},      {kCtrlChar, 'p', ids::kMenuPrint},
    {AF_VIRTUALKEY, VK_F1, ids::kMenuGeneralHelp},
};
// The id must stay that of the main window, whose frame looks its keys up by it. The count is that
// of the key rows, not of the tables.
const AcceleratorTableResource kAccelerators[] = {
    {ids::kMainWindow, kMainKeys, static_cast<int>(std::size(kMainKeys))},
};

// ---- Help table 4000: each window's extended help panel ----
const HelpTableEntry kHelpEntries[] = {
    {ids::kProductInfo, 0, 5011},
    {ids::kCreateReportFormat, 4027, 0},
    {ids::kCriteriaPage, 0, 5002},
    {ids::kDetailFormatPage, 0, 5003},
    {3160, 0, 0},     // settings notebook: its pages carry the panels
    {3129, 0, 5026},  // log file
    {3266, 0, 5027},  // log contents
    {3182, 0, 5029},  // date coordinates
    {3348, 0, 5029},  // offline date coordinates
    {3026, 0, 5028},  // connect messages
    {3162, 0, 5029},  // connect coordinates
    {3031, 0, 5028},  // transfer messages
    {3214, 0, 5029},  // transfer coordinates
    {3255, 0, 5013},  // file preferences
    {3253, 0, 5014},  // save preferences
    {3243, 0, 5015},  // date preferences
    {3250, 0, 5016},  // country preferences
    {3240, 0, 5017},  // program preferences
    {3049, 0, 5019},  // providers
    {3270, 0, 5020},  // provider charges
    {3277, 0, 5021},  // rate periods 1 to 4
    {3313, 0, 5021},  // rate periods 5 to 8
    {3040, 0, 5022},  // service links
    {3109, 0, 5006},  // print report
    {3118, 0, 5008},  // find text
};
// Registered under an id of its own rather than a window's, because one table serves many windows.
// It reaches beyond kDialogs: the print, find and settings windows have rows here although their
// dialogs are registered elsewhere, so a new window with help needs its row in kHelpEntries
// wherever its dialog lives. Windows may share a panel, as the two rate period pages share 5021.
const HelpTableResource kHelpTables[] = {
    {ids::kHelpTable, kHelpEntries, static_cast<int>(std::size(kHelpEntries))},
};

}  // namespace

// Hands over pointers and counts only. The tables are constants at namespace scope and last as
// long as the program, so the pointers stay valid whenever a window is loaded later.
void RegisterProgramResources() {
    // The count here is that of the dialogs, eight; the number of controls travels inside each
    // row.
    GuiRegisterDialogs(kDialogs, static_cast<int>(std::size(kDialogs)));
    // One menu is registered, so the count is 1 however many items kMainMenu has.
    GuiRegisterMenus(kMenus, static_cast<int>(std::size(kMenus)));
    GuiRegisterAccelerators(kAccelerators, static_cast<int>(std::size(kAccelerators)));
    GuiRegisterHelpTables(kHelpTables, static_cast<int>(std::size(kHelpTables)));
    // The dialogs of the settings notebook, its page sets and the output and
    // new-format commands live with the code that runs them.
    RegisterSettingsNotebookResources();
    // A module that gains dialogs of its own needs its registrar added to this run of calls, since
    // a window is looked up by id and an unregistered id has no description to load.
    RegisterPreferencesPagesResources();
    RegisterFormatPropertiesResources();
    RegisterCostSetupResources();
    RegisterReportOutputResources();
    RegisterPredefinedFormatResources();
}

/*
 * Holds the installer's window layout, icon drawings and message texts as constant tables and
 * hands them to the kit's registries. RegisterInstallerResources does the handing over; the
 * InstallerModule constructor calls it, so that the window can be loaded by number afterwards. The
 * tables lean on one another: the dialog points at the control table, and a picture control names
 * its icon by number. The ids are constants shared with the window's code, but the icon numbers
 * inside the control texts are written out by hand.
 */
#include "install/installer_resources.h"

#include <iterator>

#include "kit/app.h"
#include "kit/control_styles.h"
#include "kit/image.h"
#include "kit/resources.h"

namespace {

using namespace install_ids;
using namespace kit::styles;

// Without WS_VISIBLE a control would be created hidden, so the styles below include it.
constexpr unsigned long V = WS_VISIBLE;
// The leading 0UL makes the whole OR an unsigned long, whatever integer type the style macros
// have. DT_VCENTER centres the text within the control's height, which matters for the program
// names, whose boxes are 12 units high beside icons of 20.
constexpr unsigned long kTitle = 0UL | SS_TEXT | DT_LEFT | DT_VCENTER | V;
constexpr unsigned long kIcon = 0UL | SS_ICON | V;
constexpr unsigned long kPlainGroupBox = 0UL | SS_GROUPBOX | V;
// BS_DEFAULT lets Enter press this button from elsewhere in the dialog. WS_GROUP starts a new
// group here, so the arrow keys do not run on from the check boxes into the buttons.
constexpr unsigned long kDefaultButton = 0UL | BS_PUSHBUTTON | BS_DEFAULT | WS_TABSTOP | WS_GROUP | V;

// A row is class, id, text, x, y, width, height, style and, where it differs from the dialog's
// 8.Helv, a font. y counts upwards from the bottom: the status line at 3 is the lowest, and the
// group box reaches from 66 to 66 + 80 = 146 in a window 152 high. "#1002" and "#1003" must equal
// kQuorvantPicture and kSentrelPicture. The letters after "~" (D, v, r, I, x) are the keyboard
// shortcuts and must stay distinct.
const ControlResource kInstallerControls[] = {
    {WC_STATIC, kFrame, "", 4, 66, 232, 80, kPlainGroupBox},
    {WC_STATIC, kQuorvantIcon, "#1002", 12, 122, 22, 20, kIcon},
    {WC_STATIC, kQuorvantName, "Quorvant", 38, 126, 72, 12, kTitle, "12.Helv Bold"},
    {WC_STATIC, kSentrelIcon, "#1003", 124, 122, 22, 20, kIcon},
    {WC_STATIC, kSentrelName, "Sentrel", 150, 126, 72, 12, kTitle, "12.Helv Bold"},
    {WC_STATIC, kTextLine1, "Copies the programs into the directory named below", 10, 104, 220, 9, kTitle},
    {WC_STATIC, kTextLine2, "and puts their launchers in a folder on the desktop.", 10, 95, 220, 9, kTitle},
    {WC_STATIC, kDescription, "Connect time and cost reports, and a modem line monitor.", 10, 74, 220, 10, kTitle,
     "9.Helv"},
    {WC_STATIC, kDestinationLabel, "~Destination", 6, 50, 46, 10, kText},
    {WC_ENTRYFIELD, kDestination, "", 54, 50, 180, 10, kEntry},
    {WC_BUTTON, kInstallQuorvant, "Install Quor~vant", 6, 36, 100, 10, kCheck},
    {WC_BUTTON, kInstallSentrel, "Install Sent~rel", 120, 36, 100, 10, kCheck},
    {WC_BUTTON, kInstallButton, "~Install", 6, 16, 48, 14, kDefaultButton},
    {WC_BUTTON, kExitButton, "E~xit", 60, 16, 48, 14, kButton},
    {WC_STATIC, kStatusLine, "", 6, 3, 228, 10, kTitle},
};

// The position 0, 0 is only a start: InitInstallerWindow centres the window once it is loaded. The
// dialog border has no sizing edge, so the control positions above need to suit just this one
// size. The control count is taken from the array, which therefore has to be defined first.
const DialogResource kDialogs[] = {
    {kInstallerWindow, "Quorvant and Sentrel Install", 0, 0, 240, 152, V,
     0UL | FCF_TITLEBAR | FCF_SYSMENU | FCF_DLGBORDER | FCF_MINBUTTON, "8.Helv", kInstallerControls,
     static_cast<int>(std::size(kInstallerControls))},
};

// A report sheet with bars.
const char* const kQuorvantRows[] = {
    "................................",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkk....",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwkk...",
    "..kwBBBBBBBBBBBBBBBBBBBBBwwkwk..",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwkkkk.",
    "..kwddddddddddddwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwddddddddddwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwkkkwwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwkgkwwwk.",
    "..kwwwwwwwwwwwwwwwwkkkwwkgkwwwk.",
    "..kwwwwwwwwwwwwwwwwkrkwwkgkwwwk.",
    "..kwwwwwwwwwwwwwwwwkrkwwkgkwwwk.",
    "..kwwwwwwwwwwkkkwwwkrkwwkgkwwwk.",
    "..kwwwwwwwwwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwwwwwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwkkkwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwkykwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwkykwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwkykwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwwwkykwwkbkwwwkrkwwkgkwwwk.",
    "..kwwwkkkkkkkkkkkkkkkkkkkkkkwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwddddddwwwwwwwwwwwwddddddwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kwddddddddwwwwwwwwwwddddddwwk.",
    "..kwwwwwwwwwwwwwwwwwwwwwwwwwwwk.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
    "................................",
    "................................",
    "................................",
};

// A modem with its lights.
const char* const kSentrelRows[] = {
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "...........k.........k..........",
    "...........k.........k..........",
    "...........k.........k..........",
    "...........k.........k..........",
    "...........k.........k..........",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "..kaaaaaaaaaaaaaaaaaaaaaaaaaak..",
    ".kaawwwwwwwwwwwwwwwwwwwwwwwwaak.",
    ".kawaaaaaaaaaaaaaaaaaaaaaaaawak.",
    ".kawaaaaaaaaaaaaaaaaaaaaaaaawak.",
    ".kawadddddddddddddddddddddaawak.",
    ".kawadkkkkkkkkkkkkkkkkkkkdaawak.",
    ".kawadkgkakrkakykakakakakdaawak.",
    ".kawadkkkkkkkkkkkkkkkkkkkdaawak.",
    ".kawadddddddddddddddddddddaawak.",
    ".kawaaaaaaaaaaaaaaaaaaaaaaaawak.",
    ".kaddddddddddddddddddddddddddak.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkkkk..",
    "...kdk....................kdk...",
    "...kkk....................kkk...",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The installer's own: a diskette with an arrow out of it.
const char* const kInstallerRows[] = {
    "................................",
    "................................",
    "................................",
    ".kkkkkkkkkkkkkkkkkkkkkkkkk......",
    ".kBBBBBkaaaaaaaaaaakBBBBBkk.....",
    ".kBBBBBkaaaaaadddaakBBBBBBk.....",
    ".kBBBBBkaaaaaadddaakBBBBBBk.....",
    ".kBBBBBkaaaaaadddaakBBBBBBk.....",
    ".kBBBBBkaaaaaadddaakBBBBBBk.....",
    ".kBBBBBkaaaaaadddaakBBkkkkkkkk..",
    ".kBBBBBkaaaaaaaaaaakBBkggggggk..",
    ".kBBBBBkkkkkkkkkkkkkBBkggggggk..",
    ".kBBBBBBBBBBBBBBBBBBBBkggggggk..",
    ".kBBBBBBBBBBBBBBBBBBBBkggggggk..",
    ".kBBBBBBBBBBBBBBBBBBBBkggggggk..",
    ".kBBkkkkkkkkkkkkkkkkkkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwwkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwwkkggggggk..",
    ".kBBkwwddddddddddddwwkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwwkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwwkkggggggk..",
    ".kBBkwwddddddddddddwwkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwkkkggggggkkk",
    ".kBBkwwwwwwwwwwwwwwwwkggggggggk.",
    ".kBBkwwddddddddddddwwkkggggggk..",
    ".kBBkwwwwwwwwwwwwwwwwkBkggggk...",
    ".kBBkwwwwwwwwwwwwwwwwkBBkggk....",
    ".kBBkwwwwwwwwwwwwwwwwkBBBkk.....",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkk.....",
    "................................",
    "................................",
    "................................",
};

// Width and height must match the drawings, 32 strings of 32 characters. The installer's own
// drawing is registered twice from the same rows, as icon 1 and under the window's number 3000.
const IconResource kIcons[] = {
    {1, 32, 32, kInstallerRows},
    {kInstallerWindow, 32, 32, kInstallerRows},  // the window's icon
    {kQuorvantPicture, 32, 32, kQuorvantRows},
    {kSentrelPicture, 32, 32, kSentrelRows},
};

// INSTALL.MSG, bound into the program. Stored types: 1 and 2 P, 3, 4, 6 and
// 7 E, 5 I, 8 W.
const StringTableEntry kMessages[] = {
    {QSM0001, "Destination directory exists. Continue with install to this directory?"},
    {QSM0002, "Create destination directory?"},
    {QSM0003, "Error creating destination directory."},
    {QSM0004, "Error copying file."},
    {QSM0005, "Installation complete."},
    {QSM0006, "Source and destination directories can not be the same."},
    {QSM0007, "Error creating desktop icon."},
    {QSM0008,
     "A problem occurred during install, most likely insufficient disk space or missing files.  You should run "
     "Install again after correcting the problem."},
};

}  // namespace

// Must run before InstallerWindow.Load, which finds the dialog by its number. The tables have
// static storage, so pointers to them stay valid until the program ends. The counts follow the
// arrays: a row added to a table is registered without another change.
void RegisterInstallerResources() {
    GuiRegisterDialogs(kDialogs, static_cast<int>(std::size(kDialogs)));
    GuiRegisterIcons(kIcons, static_cast<int>(std::size(kIcons)));
    GuiRegisterMessages(kMessages, static_cast<int>(std::size(kMessages)));
}

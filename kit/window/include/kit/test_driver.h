// Drives loaded windows through their real widgets as a person would, for
// tests: clicks, typing, keys, list choices, menus and pictures.
//
// Every call works from any thread (it runs on the GUI thread) and, after
// its input, runs the events that input queued (menu commands arrive then).
// A call returns false when a person could not have done it: no such
// control or item, hidden, disabled, or behind a modal window; DriverError()
// then says why.
#pragma once

#include "kit/string.h"
#include "kit/window.h"

namespace kit::test {

// Modifier keys held during a key or click.
inline constexpr unsigned kShift = 1;
inline constexpr unsigned kCtrl = 2;
inline constexpr unsigned kAlt = 4;

enum class Key {
    Enter,        // the main Enter key (VK_NEWLINE)
    PadEnter,     // Enter of the number pad (VK_ENTER)
    Escape,
    Tab,
    BackTab,
    Space,
    Backspace,
    Delete,
    Insert,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// A control of a loaded window, as far as a person can tell.
struct ControlInfo {
    bool found = false;
    String className;    // the resource's class ("#3", "GUINOTEBOOK")
    String kind;         // "push button", "check box", "radio button", "entry", "list box",
                         // "drop-down", "static", "group box", else "other"
    bool visible = false;  // on screen (its window shown)
    bool enabled = false;
    bool focused = false;  // holds the keyboard focus of its window
};
ControlInfo FindControl(const _WINDOW& window, int id);
// The id of the control that holds the keyboard focus of window; 0 none.
int FocusedControl(const _WINDOW& window);

// A left click in the middle of a button (on the box of a check box or radio
// button) or of any other control.
bool Click(const _WINDOW& window, int id);
// Puts the focus into the entry (or editable drop-down) and types text, one
// key per character.
bool TypeText(const _WINDOW& window, int id, const String& text);
// A key on control id; id 0: on the control with the focus, else the window.
bool PressKey(const _WINDOW& window, int id, Key key, unsigned modifiers = 0);
// A character key ('o' with kCtrl is Ctrl+O), on control id as PressKey.
bool PressChar(const _WINDOW& window, int id, char character, unsigned modifiers = 0);

// List box: a click on the item's row (scrolled into view first), with
// kCtrl or kShift for extended selection. Drop-down: opens the list with a
// click, moves its cursor to the item and takes it with Enter.
bool SelectListItem(const _WINDOW& window, int id, int index, unsigned modifiers = 0);
// Drop-down: opens the list with a click, moves the pointer onto the item
// and clicks it (the mouse's pick, no Enter).
bool PickListItem(const _WINDOW& window, int id, int index);
// List box: a double click on the item's row.
bool DoubleClickListItem(const _WINDOW& window, int id, int index);

// Moves the highlight of frame's menu onto item id: the pointer over a bar
// item, or the bar item's menu opened with a click and the cursor keys on
// the way down. The menus stay open.
bool HighlightMenuItem(const _WINDOW& frame, int id);
// Highlights item id as above and takes it with Enter (a bar item without
// a menu: a click).
bool ChooseMenuItem(const _WINDOW& frame, int id);
// Closes every open menu and drop-down list with Esc.
void CloseMenus();

// A right click on control id (0: on the window's own background) and a
// choice in the context menu that opens, by its labels from the top, "/"
// between levels: "Font...", "Colours/Background..." (mnemonics ignored).
bool ChooseContextMenuItem(const _WINDOW& window, int id, const String& item);

// The real message box on screen (when no TestHook takes boxes): its text,
// null when none is shown; a click on its button with the given label
// ("Yes", "Cancel"; mnemonics ignored).
String ShownMessageBoxText();
bool ClickMessageBoxButton(const String& label);

// The real file dialog on screen (see TestHook::ShowNextFileDialog): the
// folder it shows, null when none is shown.
String ShownFileDialogFolder();
// A click and a double click on the row of name in the file dialog's list,
// once the folder has been read: a folder opens, a file is taken.
bool OpenInFileDialog(const String& name);
// Types name into the file dialog's name field, in place of what it holds,
// one key per character, and presses Enter.
bool TypeInFileDialog(const String& name);

// Saves a picture of a loaded window or control as PNG.
bool GrabPng(const _WINDOW& window, const String& path);

// Window frames on a display without a window manager: windows shown from
// now on are framed with these decorations (pixels: left, top, right,
// bottom), told at once or, with knownAtOnce false, only after
// TellWindowFrames() (as a window manager tells them after mapping).
void SimulateWindowFrames(int left, int top, int right, int bottom, bool knownAtOnce = true);
void TellWindowFrames();
void EndWindowFrames();

// Runs queued events (posted messages, commands).
void PumpEvents(int rounds = 3);

// Why the last call of the driver failed; null after a success.
String DriverError();

}  // namespace kit::test

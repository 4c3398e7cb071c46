// Kit gallery: a frame with a menu and the dialog of every standard control,
// open until the frame is closed. What the controls report is listed in the
// frame.
#include "gallery_resources.h"
#include "kit/app.h"
#include "kit/messages.h"
#include "kit/window.h"

namespace {

// Runs the gallery: main registers the tables, loads the frame, opens the controls dialog and
// processes the frame until it is dismissed. Both windows are file-level objects because the
// procedures and Note reach them without being passed them. Events from either window end up in
// Note, which adds a line to the frame's list, so the frame has to be loaded before the dialog can
// report anything.
_WINDOW frame;
_WINDOW controls;

void Note(const String& text) {
    _WINDOW log;
    log.Set(frame, 952);
    int row = log.InsertItem(text);
    // Scrolls to the new row, so the latest entry is in view however long the log grows.
    log.SetProperty(KIT_PROP_TOP_INDEX, row);
}

MRESULT ControlsProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case KIT_MSG_INIT_WINDOW:
            if (_WINDOW* dialog = WindowFromHandle(window)) {
                gallery::Fill(*dialog);
                _WINDOW daily;
                daily.Set(*dialog, gallery::kDaily);
                daily.SetProperty(KIT_PROP_CHECKED, 1);
            }
            return 0;
        case WM_CONTROL:
            Note("Control " + GuiStr(static_cast<int>(SHORT1FROMMP(mp1))) + " notice " +
                 GuiStr(static_cast<int>(SHORT2FROMMP(mp1))));
            return 0;
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == gallery::kApply) {
                _WINDOW name, result;
                name.Set(controls, gallery::kNameEntry);
                result.Set(controls, gallery::kResult);
                result.SetProperty(KIT_PROP_TEXT, "Hello " + name.GetString(KIT_PROP_TEXT));
                Note("Apply");
                // Returning here keeps Apply away from the default dialog handling; other commands
                // are logged and then passed on to it.
                return 0;
            }
            Note("Dialog ended with " + GuiStr(static_cast<int>(SHORT1FROMMP(mp1))));
            break;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefDlgProc);
}

// An open dialog is unloaded first, so choosing the menu item again gives a freshly filled one. If
// Load returns 0, nothing is activated.
void OpenControls() {
    if (controls.IsLoaded()) controls.Unload();
    controls.Set(0, gallery::kControlsDialog, "Dialog", ControlsProc);
    if (controls.Load(frame) != 0) controls.Activate();
}

MRESULT GalleryFrameProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case gallery::kMenuControls: OpenControls(); return 0;
                case gallery::kMenuExit: frame.Dismiss(0); return 0;
                case gallery::kSortByName: Note("Sort by name"); return 0;
                case gallery::kSortByDate: Note("Sort by date"); return 0;
                case gallery::kMenuAbout:
                    GuiShowMsg(0, MB_OK | MB_INFORMATION | MB_MOVEABLE, &frame, "Kit Gallery",
                               "Every standard control of the window kit.");
                    return 0;
                // Unlisted commands stop here and do not reach the default procedure.
                default: return 0;
            }
        // Only observes: the break lets the default procedure handle the selection as well.
        case WM_MENUSELECT: Note("Menu item " + GuiStr(static_cast<int>(SHORT1FROMMP(mp1)))); break;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

}  // namespace

int main(int argc, char** argv) {
    GuiSaveCmdLine(argc, argv);
    GuiInitApp("KITGALRY", "Kit Gallery");
    GuiInitWindows(&GuiAppInfo());
    gallery::Register();
    frame.Set(0, gallery::kFrame, "Frame", GalleryFrameProc);
    if (frame.Load(GuiDesktopWindow()) == 0) return 1;
    GuiAppInfo().mainWindow = frame.Handle();
    frame.Activate();
    OpenControls();
    int code = frame.Process();
    // The dialog was loaded into the frame, so it is unloaded before it.
    controls.Unload();
    frame.Unload();
    GuiExitWindows();
    return code;
}

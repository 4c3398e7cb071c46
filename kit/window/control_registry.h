// Control classes of dialog resources and the base of every control object.
// Internal to kit/window (Qt allowed here, never in include/kit).
//
// How a component plugs in:
//   1. Derive from kit::Control. The constructor receives the ControlContext
//      (resource row, parent widget, owner window, pixel geometry already in
//      Qt's top-left space) and must create its QWidget as a child of
//      context.parent and hand it to Control through SetWidget(). The base
//      places the widget at context.geometry, applies visibility, enabled
//      state, font and colours from the resource after construction.
//   2. Override what the control has: Get/SetProperty, Get/SetText, item
//      operations, Message (messages sent to the control's handle with
//      WinSendMsg or _WINDOW::SendMsg, e.g. the notebook's BKM_*). Return
//      false / leave the default for what it does not handle; the base then
//      serves position, size, TEXT, VISIBLE, ENABLED generically.
//   3. Register the class name with a factory, once, from a public entry
//      function that the programs call before loading windows (for example
//      GuiRegisterNotebook(), declared in a public header of the component):
//          kit::RegisterControlClass("GUINOTEBOOK",
//              [](const kit::ControlContext& c) -> std::unique_ptr<kit::Control> {
//                  return std::make_unique<NotebookControl>(c); });
//      Registering the same name again replaces the factory (idempotent).
//      Because SENTREL and INSTALL link the kit statically, an entry function
//      the program calls is what pulls the component into the program; a
//      static registrar object alone would be dropped by the linker.
//   4. Notify the owner with Notify(code, mp2): it sends WM_CONTROL with
//      mp1 = MPFROM2SHORT(id, code) to the procedure of the owner window
//      (the dialog or frame the control was loaded into), on the GUI thread.
//      Command(id) sends WM_COMMAND the same way (push-button style).
//   5. Everything of a control runs on the GUI thread; the kit marshals calls
//      from other threads before they reach the control.
#pragma once

#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "kit/resources.h"
#include "kit/window.h"

namespace kit {

class Control;

// What a factory gets to build one control of a loaded window.
struct ControlContext {
    const ControlResource* resource = nullptr;  // the resource row (never null)
    QWidget* parent = nullptr;                  // the Qt parent of the new widget
    HWND owner = 0;                             // the window whose procedure hears notifications
    HWND handle = 0;                            // the handle given to this control
    QRect geometry;                             // pixels, Qt space (top-left origin) in parent
    QFont font;                                 // the resource font, else the dialog font
    int avgCharWidth = 6;                       // dialog font metrics (dialog units)
    int charHeight = 13;
};

using ControlFactory = std::function<std::unique_ptr<Control>(const ControlContext&)>;

// Registers (or replaces) the factory of a class name. Any thread, any time
// before the first Load that needs it.
void RegisterControlClass(const char* className, ControlFactory factory);
bool IsControlClassRegistered(const char* className);

class Control {
public:
    explicit Control(const ControlContext& context);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    int Id() const { return id_; }
    HWND Handle() const { return handle_; }
    HWND Owner() const { return owner_; }
    QWidget* Widget() const { return widget_; }

    // Numbered properties. Return true when handled. The base handles
    // X, Y, WIDTH, HEIGHT (pixels, bottom-left origin in the parent),
    // VISIBLE, ENABLED, and TEXT through Get/SetText.
    virtual bool GetProperty(int property, long& value) const;
    virtual bool SetProperty(int property, long value);
    virtual bool GetText(int property, String& text) const;
    virtual bool SetText(int property, const String& text);

    // Items of list-like controls (index -1 appends; the index inserted).
    virtual int InsertItem(const String& text, int index);
    virtual void ClearItems() {}
    virtual void DeleteItem(int /*index*/) {}
    virtual void SetItemText(int /*index*/, const String& /*text*/) {}
    virtual String GetItemText(int /*index*/) const { return String(); }
    virtual void SelectItem(int /*index*/, int /*on*/) {}
    virtual int NextSelection(int /*after*/) const { return -1; }
    virtual void SetItemHandle(int /*index*/, long /*handle*/) {}

    // A message sent to the control's handle; set handled when taken.
    virtual MRESULT Message(ULONG message, MPARAM mp1, MPARAM mp2, bool& handled);

    // Colours (1 foreground, 3 background, 0xRRGGBB, -1 unset) and font;
    // the base applies them to the widget's palette and font.
    virtual void SetColour(int which, long rgb);
    long GetColour(int which) const;
    virtual void SetKitFont(const String& name);
    const String& KitFont() const { return fontName_; }

    // The control takes part in dialog keys: Enter on it is its own
    // (list boxes: LN_ENTER) rather than the dialog's default button.
    virtual bool WantsEnter() const { return false; }
    // Push buttons: the default button of a dialog (Enter presses it).
    virtual bool IsDefaultButton() const { return false; }

    // Sends WM_CONTROL (mp1 = id | code << 16) to the owner's procedure.
    MRESULT Notify(USHORT code, MPARAM mp2 = 0) const;
    // Sends WM_COMMAND (mp1 = id) to the owner's procedure.
    MRESULT Command(int id) const;

    // Called once by the loader after the whole window is built, in resource
    // order (e.g. radio groups can find their members).
    virtual void Loaded() {}

protected:
    void SetWidget(QWidget* widget);
    // Pixel height of the parent, for the bottom-left conversion.
    int ParentHeight() const;

private:
    int id_;
    HWND handle_;
    HWND owner_;
    QWidget* widget_ = nullptr;
    long colours_[4] = {-1, -1, -1, -1};
    String fontName_;
};

// The kit's font of a "points.face" name ("8.Helv", "5.System VIO",
// "24.Helv Bold", or an installed face such as "12.DejaVu Sans Mono");
// an empty or unknown name gives the default dialog font. Helv is a face
// with Helvetica's metrics; System VIO a fixed-pitch face, never smaller
// than the desktop's fixed-pitch font (DesktopFixedPoints).
QFont FontFromKitName(const String& name);
// The "points.face" name of a font picked in the font dialog.
String KitNameOfFont(const QFont& font);
double DesktopFixedPoints();

// The control of a handle, or nullptr (GUI thread).
Control* ControlFromHandle(HWND handle);
// Sends a message to any kit handle on the GUI thread (window procedures,
// or Control::Message for controls).
MRESULT SendKitMessage(HWND handle, ULONG message, MPARAM mp1, MPARAM mp2);

// Runs fn on the GUI thread and waits for it; inline when already there.
void RunOnGuiThread(const std::function<void()>& fn);

// Messages the kit's graph calls send to a GUIGRAPH control's handle:
// set value (mp1 item, mp2 value), set label (mp1 item, mp2 const String*),
// show (when hidden).
enum : ULONG { KIT_GRAPH_SET_VALUE = 0x1100, KIT_GRAPH_SET_LABEL = 0x1101, KIT_GRAPH_SHOW = 0x1102 };

// The widget of a kit handle (a loaded window or a control), or nullptr;
// a notebook puts a page's window into itself with it (GUI thread).
QWidget* WidgetFromHandle(HWND handle);

// Icons of resources: the components library installs a painter for the
// frame icon of "Frame" windows (id = the dialog id). nullptr: no icon.
using IconProvider = std::function<QIcon(int module, int iconId)>;
void SetIconProvider(IconProvider provider);

}  // namespace kit

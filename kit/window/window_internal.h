// Internals shared by the window library's files (Qt allowed).
#pragma once

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMargins>
#include <QMenuBar>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "control_registry.h"
#include "kit/resources.h"
#include "kit/window.h"

class QAction;
class QKeyEvent;
class QShortcut;
class QTimer;

namespace kit {

class HostWidget;

// What a _WINDOW object is bound to.
enum class Binding { None, Dialog, Control, Desktop, Null };

}  // namespace kit

struct _WINDOW::Impl {
    _WINDOW* self = nullptr;
    kit::Binding binding = kit::Binding::None;
    // Dialog binding.
    const GuiModule* module = nullptr;
    int moduleNumber = 0;
    int id = 0;
    String kind;
    FrameProc proc = nullptr;
    // Control binding.
    const _WINDOW* parentObject = nullptr;
    // Loaded state (dialog binding).
    HWND handle = 0;
    QPointer<kit::HostWidget> host;
    bool dismissed = false;
    int dismissCode = 0;
    std::vector<QEventLoop*> loops;
};

namespace kit {

// The Qt side of a loaded frame or dialog: an optional menu bar over the
// client, which holds the controls.
class HostWidget : public QWidget {
    Q_OBJECT
public:
    HostWidget(_WINDOW::Impl* window, const DialogResource* resource, QWidget* parent);
    ~HostWidget() override;

    _WINDOW::Impl* Window() const { return window_; }
    // The window object is gone while its widget lives on (process end).
    void DetachWindow() { window_ = nullptr; }
    HWND Handle() const { return handle_; }
    void SetHandle(HWND handle) { handle_ = handle; }
    QWidget* Client() const { return client_; }
    const DialogResource* Resource() const { return resource_; }
    bool IsDialog() const;
    // Menu bar (frames with a menu) and its items by id.
    void SetMenuBar(QMenuBar* bar);
    QMenuBar* MenuBar() const { return menuBar_; }
    void AddMenuAction(int id, QAction* action) { actions_[id] = action; }
    QAction* MenuAction(int id) const;
    void SetClientSize(int width, int height);
    void CreatePlatformWindow() { create(); }

    // Controls in resource order; lookup by id walks them all.
    void AddControl(std::unique_ptr<Control> control);
    Control* FindControl(int id) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }
    // Widget of a control id (resource parents).
    QWidget* ControlWidget(int id) const;

    // Keys: Enter, Esc, Tab, F1 arrive as WM_CHAR at the window procedure.
    bool HandleKey(QObject* watched, class QKeyEvent* event);
    long colours[4] = {-1, -1, -1, -1};
    String fontName;
    bool sizeKnown = false;

    // Place of a top-level window's frame (frame_placement.cpp): kept as
    // given until the window manager has framed the window.
    struct FramePlace {
        long x = 0;
        long y = 0;
        std::optional<long> width;  // none: follows the client
        std::optional<long> height;
    };
    std::optional<FramePlace> wantedPlace;
    QMargins frameMargins;
    bool frameKnown = false;
    QTimer* frameWait = nullptr;
    QElapsedTimer frameWaitStarted;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayoutChildren();
    _WINDOW::Impl* window_;
    const DialogResource* resource_;
    HWND handle_ = 0;
    QWidget* client_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    std::map<int, QAction*> actions_;
    int lastClientHeight_ = 0;
    std::vector<std::unique_ptr<Control>> controls_;
};

// Handles.
HWND NewHandle();
void RegisterHandle(HWND handle, HostWidget* host);
void RegisterHandle(HWND handle, Control* control);
void ForgetHandle(HWND handle);
HostWidget* HostFromHandle(HWND handle);

// Sends a message to a window's procedure (GUI thread).
MRESULT CallProcedure(HostWidget* host, ULONG message, MPARAM mp1, MPARAM mp2);
// Posts a call to the GUI thread without waiting.
void PostToGuiThread(std::function<void()> fn);
bool GuiReady();

// Resources.
const DialogResource* FindDialog(int module, int id);
const MenuResource* FindMenu(int module, int id);
const AcceleratorTableResource* FindAccelerators(int module, int id);
const HelpTableResource* FindHelpTable(int module, int id);
int ModuleNumber(const GuiModule* module);
// Appends a line to GUIKIT.DBG in the current directory.
void WriteDebugLine(const String& line);

// Dialog units and coordinates, in one place.
struct DialogMetrics {
    int avgCharWidth;
    int charHeight;
};
DialogMetrics MetricsOf(const QFont& font);
QRect DialogUnitsToQt(const DialogMetrics& metrics, int x, int y, int cx, int cy, int parentHeight);
// Bottom-left pixel position of a widget in its parent (or on the screen).
int ParentHeightOf(const QWidget* widget);
long BottomLeftY(const QWidget* widget);
void MoveBottomLeft(QWidget* widget, long x, long y);

// Top-level windows: the frame's place and size, decorations included, with
// y up from the screen's bottom edge.
long FrameProperty(HostWidget* host, int property);
void SetFrameProperty(HostWidget* host, int property, long value);
// Before a top-level window is shown: its place applied and brought on screen.
void PlaceOnShow(HostWidget* host);
// The window became a child (a notebook page): no place of its own.
void ForgetPlace(HostWidget* host);
// Tests without a window manager: frames of the given size.
void SimulateWindowFrames(bool on, int left, int top, int right, int bottom);
void SimulatedFramesKnown(bool known);

// Keys of the menu bar: Alt+letter, F10 (menu_keys.cpp). ShortcutOverride:
// true when the key is the menu's (Qt's own shortcuts then keep out of it);
// KeyPress: true when it was taken.
bool MenuKeyClaimed(QWidget* receiver, const QKeyEvent* event);
bool HandleMenuKey(QWidget* receiver, const QKeyEvent* event);
// The underlined letter of a Qt label ("&File": F), upper case; none: null.
QChar MnemonicOf(const QString& text);
// A shown notebook of window with a tab underlining c; turned to when turn.
bool NotebookTabWithMnemonic(QWidget* window, QChar c, bool turn);

// "~" mnemonics to Qt ("&", with literal "&" doubled).
QString MnemonicText(const String& text);
QString ToQt(const String& text);
String FromQt(const QString& text);

// The built-in classes (standard controls and stand-ins).
ControlFactory FindControlFactory(const char* className);

// Loading and windows.
int LoadWindow(_WINDOW::Impl* window, const _WINDOW& parent);
void UnloadWindow(_WINDOW::Impl* window);

// Menus and accelerators of frames.
void AttachMenu(HostWidget* host, const MenuResource* menu);
void AttachAccelerators(HostWidget* host, const AcceleratorTableResource* table);

// Help: F1 in a window shows its extended panel.
void ShowHelpForWindow(HostWidget* host);
void ShowHelpPanel(int panel);

// Applies the kit colours to a widget's palette.
void ApplyColours(QWidget* widget, const long colours[4]);

// Runs a modal Qt dialog over an owner that may be unloaded while it waits
// (a thread's end, a timer) and then takes the dialog with it: no code then,
// and the dialog is not deleted a second time.
template <typename Dialog>
std::optional<int> ExecUnlessTakenByOwner(std::unique_ptr<Dialog>& dialog) {
    const QPointer<Dialog> alive(dialog.get());
    const int code = dialog->exec();
    if (alive.isNull()) {
        (void)dialog.release();  // deleted with its owner
        return std::nullopt;
    }
    return code;
}

}  // namespace kit

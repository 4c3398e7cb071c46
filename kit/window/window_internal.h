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
#include <string_view>
#include <vector>

#include "control_registry.h"
#include "kit/resources.h"
#include "kit/window.h"

class QAction;
class QComboBox;
class QLineEdit;
class QListWidgetItem;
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
// Texts across the Qt boundary (qt_text.cpp): UTF-8 both ways; a byte that
// starts no UTF-8 sequence shows as one character of its own.
QString ToQt(const String& text);
String FromQt(const QString& text);  // what the user typed: UTF-8
// A text shown from original and perhaps edited since: the head and tail
// the user left keep original's bytes, the rest is UTF-8.
String FromQt(const QString& shown, const String& original);
// True when FromQt gives the text back from ToQt's: valid UTF-8 without the
// control bytes that show as symbols.
bool ShowsAsUtf8(std::string_view text);
// File names for Qt's file calls and back: the file system's bytes as UTF-8
// (Qt itself cannot name a file whose name is not UTF-8).
QString QtPath(const String& path);
String PathFromQt(const QString& path);
// Widgets and items keep the bytes of a text the program set, so that
// reading it back gives those bytes (see FromQt with original).
void SetShownText(QWidget* widget, const String& text);
String ShownText(const QWidget* widget, const QString& shown);
void SetTitle(QWidget* window, const String& title);
String Title(const QWidget* window);
void SetEditText(QLineEdit* edit, const String& text);
String EditText(const QLineEdit* edit);
void KeepItemBytes(QListWidgetItem* item, const String& text);
String ItemText(const QListWidgetItem* item);
void KeepItemBytes(QComboBox* combo, int index, const String& text);
String ItemText(const QComboBox* combo, int index);
// The text of a combination box's entry: the bytes set, of the item picked,
// or typed.
String ComboText(const QComboBox* combo);
// Gives every window without an icon of its own the program's icon.
void UseProgramIcon();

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
// The panels a help file gives for the keys ("5011", "index", "contents",
// "using"), as the help window would show them, without a window; false when
// the file cannot be read. For tests and fuzzing.
bool HelpPanelsOfFile(const QString& path, const std::vector<QString>& keys, std::vector<QString>& panels);

// Applies the kit colours to a widget's palette.
void ApplyColours(QWidget* widget, const long colours[4]);

// Presentation parameters of a loaded window (host) or one of its controls,
// as GuiSetFont and _WINDOW::SetColour give them: kept, shown, and told with
// WM_PRESPARAMCHANGED (GUI thread).
void SetPresFont(HostWidget* host, Control* control, const String& font);
void SetPresColour(HostWidget* host, Control* control, int which, long rgb);
// "Font..." and "Colours" in every kit window's context menu.
void InstallPresParamMenus();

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

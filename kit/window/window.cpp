// Window objects: binding, loading, loops, properties and messages.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

#include <mutex>
#include <set>
#include <unordered_map>

#include "kit/app.h"
#include "window_internal.h"

namespace kit {
bool ProcessEnding();
void GroupRadioButtons(HostWidget* host);
QIcon FrameIcon(int module, int id);
}  // namespace kit

namespace {

// An entry names either a window or a control: each RegisterHandle overload fills one pointer and
// nulls the other. A lookup of the wrong sort therefore gives null, just as an unknown handle
// does, and callers that accept both sorts ask for the host first and the control second.
struct HandleEntry {
    kit::HostWidget* host = nullptr;
    kit::Control* control = nullptr;
};

// Numbers only count up from 0x10000, so a forgotten handle is not given to a later window: a
// message still queued for a destroyed window finds no entry instead of reaching a stranger. The
// mutex covers the table alone, not the objects the entries point to.
struct Handles {
    std::mutex mutex;
    std::unordered_map<HWND, HandleEntry> entries;
    HWND next = 0x10000;
};

// A static inside the function is built at first use, so the table exists even when it is needed
// while other static objects are still being constructed.
Handles& HandleTable() {
    static Handles handles;
    return handles;
}

// Holds the window objects that have at least one loop open in RunLoop, so that EndAllLoops can
// reach them. No lock guards the set; RunLoop fills and empties it on the GUI thread.
std::set<_WINDOW::Impl*>& RunningLoops() {
    static std::set<_WINDOW::Impl*> loops;
    return loops;
}

// Guards ModuleNumbers, which constructors and destructors of GuiResourceModule change on whatever
// thread they run.
std::mutex moduleMutex;
std::unordered_map<const GuiModule*, int>& ModuleNumbers() {
    static std::unordered_map<const GuiModule*, int> numbers;
    return numbers;
}

const String kDefaultDialogFont = "10.Helv";

}  // namespace

namespace kit {

// Only reserves a number. Until RegisterHandle enters it, lookups of the handle find nothing;
// LoadWindow relies on this to give controls their owner's handle while the owner is still being
// built.
HWND NewHandle() {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    return h.next++;
}
void RegisterHandle(HWND handle, HostWidget* host) {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    h.entries[handle] = {host, nullptr};
}
void RegisterHandle(HWND handle, Control* control) {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    h.entries[handle] = {nullptr, control};
}
// Erasing a handle that is not in the table does nothing, so UnloadWindow may forget a host's
// handle and the host's destructor may do it again later.
void ForgetHandle(HWND handle) {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    h.entries.erase(handle);
}
// The lock ends with the lookup, so the pointer is good only as long as the widget lives. Use it
// on the GUI thread, where widgets are deleted, and do not keep it across calls that may run a
// window procedure.
HostWidget* HostFromHandle(HWND handle) {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    auto it = h.entries.find(handle);
    return it == h.entries.end() ? nullptr : it->second.host;
}
Control* ControlFromHandle(HWND handle) {
    Handles& h = HandleTable();
    std::lock_guard lock(h.mutex);
    auto it = h.entries.find(handle);
    return it == h.entries.end() ? nullptr : it->second.control;
}

// A null module and one that is not entered both give 0. _WINDOW::Set asks once, when it binds, so
// the module object must have been constructed by then.
int ModuleNumber(const GuiModule* module) {
    if (module == nullptr) return 0;
    std::lock_guard lock(moduleMutex);
    auto it = ModuleNumbers().find(module);
    return it == ModuleNumbers().end() ? 0 : it->second;
}

// The window's own procedure comes first and decides whether to pass a message on. Without one, or
// once the host has no window object, the message goes straight to GuiDefFrameProc with the
// default that fits the kind: only a frame gets WinDefWindowProc.
MRESULT CallProcedure(HostWidget* host, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (host == nullptr) return 0;
    _WINDOW::Impl* w = host->Window();
    HWND handle = host->Handle();
    if (w != nullptr && w->proc != nullptr) return w->proc(handle, message, mp1, mp2);
    return GuiDefFrameProc(handle, message, mp1, mp2, host->IsDialog() ? &WinDefDlgProc : &WinDefWindowProc);
}

// The caller waits until the GUI thread has run the call, which is why the lambda may capture by
// reference. The handle is looked up there, at delivery. A handle that is no longer known gives 0,
// which cannot be told from a procedure that answered 0.
MRESULT SendKitMessage(HWND handle, ULONG message, MPARAM mp1, MPARAM mp2) {
    MRESULT result = 0;
    RunOnGuiThread([&] {
        if (HostWidget* host = HostFromHandle(handle)) {
            result = CallProcedure(host, message, mp1, mp2);
        } else if (Control* control = ControlFromHandle(handle)) {
            bool handled = false;
            result = control->Message(message, mp1, mp2, handled);
        }
    });
    return result;
}

void EndAllLoops() {
    for (_WINDOW::Impl* w : RunningLoops()) {
        // The flag must be set before the loops are told to exit: RunLoop starts its loop again as
        // long as the window is not dismissed. exit() only asks a loop to return; RunLoop takes
        // the window out of the set after that, so the set stays unchanged during this walk.
        w->dismissed = true;
        for (QEventLoop* loop : w->loops) loop->exit(0);
    }
}

// ---- HostWidget ----

HostWidget::HostWidget(_WINDOW::Impl* window, const DialogResource* resource, QWidget* parent)
    : QWidget(parent), window_(window), resource_(resource) {
    // Controls are children of this inner widget rather than of the host, so their coordinates do
    // not depend on whether a menu bar takes room above them.
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("client"));
    // Closing must not delete the widget: the window object still points to it, and the procedure
    // decides what WM_CLOSE does. The widget goes with UnloadWindow or with its Qt parent.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

HostWidget::~HostWidget() {
    // Still bound: deleted with the window it was loaded over, not unloaded.
    // Its loops end and the window object is left unloaded.
    if (window_ != nullptr && window_->handle == handle_) {
        // The handle comparison above keeps a failed load from touching the window object:
        // LoadWindow stores the handle in it only at the end, so a half-built host with handle
        // 0x10005 meets a stored 0 and skips this block.
        window_->dismissed = true;
        for (QEventLoop* loop : window_->loops) loop->exit(0);
        window_->handle = 0;
    }
    // Handles are forgotten and signals blocked before anything is destroyed, so that a control
    // losing its items or focus during teardown does not notify a procedure about a window that is
    // already going.
    for (auto& control : controls_) {
        ForgetHandle(control->Handle());
        if (control->Widget() != nullptr) control->Widget()->blockSignals(true);
    }
    if (menuBar_ != nullptr) menuBar_->blockSignals(true);
    ForgetHandle(handle_);
    // The control objects go here, while the host's other members still exist; the QWidget base,
    // which deletes the remaining child widgets, is destroyed only after this body.
    controls_.clear();
}

// Any kind other than FRAME, in upper or lower case, counts as a dialog, the empty kind included.
// So does a host without a window object.
bool HostWidget::IsDialog() const {
    return window_ == nullptr || !(window_->kind.Upper() == "FRAME");
}

void HostWidget::SetMenuBar(QMenuBar* bar) {
    menuBar_ = bar;
    LayoutChildren();
}

QAction* HostWidget::MenuAction(int id) const {
    auto it = actions_.find(id);
    return it == actions_.end() ? nullptr : it->second;
}

// The size asked for is that of the client area; the menu bar's height comes on top. For a client
// of 300 by 200 and a bar 20 high the host becomes 300 by 220.
void HostWidget::SetClientSize(int width, int height) {
    int bar = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    client_->setGeometry(0, bar, width, height);
    // Must be recorded before the resize below: LayoutChildren then computes 220 - 20 - 200 = 0
    // and leaves the controls alone. With an older height it would shift them by the difference.
    lastClientHeight_ = height;
    resize(width, height + bar);
}

void HostWidget::AddControl(std::unique_ptr<Control> control) { controls_.push_back(std::move(control)); }

// Searches in the order the controls were added; if two share an id, the first one is found and
// the second cannot be reached by id.
Control* HostWidget::FindControl(int id) const {
    for (const auto& control : controls_)
        if (control->Id() == id) return control.get();
    return nullptr;
}

QWidget* HostWidget::ControlWidget(int id) const {
    Control* control = FindControl(id);
    return control != nullptr ? control->Widget() : nullptr;
}

void HostWidget::LayoutChildren() {
    int bar = 0;
    // The bar's height is taken from its size hint, as in SetClientSize; both must use the same
    // measure or the client height would appear to change without a resize.
    if (menuBar_ != nullptr) {
        bar = menuBar_->sizeHint().height();
        menuBar_->setGeometry(0, 0, width(), bar);
    }
    int height = this->height() - bar;
    client_->setGeometry(0, bar, width(), height);
    // Children keep their distance from the bottom edge.
    int delta = height - lastClientHeight_;
    // Qt measures y from the top, so keeping the distance from the bottom means moving by the
    // change in height. When the client grows from 200 to 260, a control at y 150 goes to 210 and
    // is still 50 above the bottom edge.
    if (delta != 0) {
        // Only direct children are moved; controls nested in another control travel with it.
        // Children that are windows of their own have screen positions and are skipped.
        for (QObject* child : client_->children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            if (widget != nullptr && !widget->isWindow()) widget->move(widget->x(), widget->y() + delta);
        }
    }
    lastClientHeight_ = height;
}

void HostWidget::closeEvent(QCloseEvent* event) {
    // The event is refused whatever the procedure does, so Qt does not hide the window by itself.
    // The window goes only if the handling of WM_CLOSE dismisses, hides or unloads it.
    event->ignore();
    CallProcedure(this, WM_CLOSE, 0, 0);
}

namespace {
// Place of a window as its procedure sees it.
void FillSwp(HostWidget* host, SWP& swp) {
    // A top-level window reports the values of its frame properties, the same ones GetProperty
    // gives. A dialog inside another window has no frame, so its widget's own size serves, with y
    // taken through BottomLeftY instead of Qt's top-based y.
    if (host->isWindow()) {
        swp.cx = FrameProperty(host, KIT_PROP_WIDTH);
        swp.cy = FrameProperty(host, KIT_PROP_HEIGHT);
        swp.x = FrameProperty(host, KIT_PROP_X);
        swp.y = FrameProperty(host, KIT_PROP_Y);
    } else {
        swp.cx = host->width();
        swp.cy = host->height();
        swp.x = host->x();
        swp.y = BottomLeftY(host);
    }
}
}  // namespace

void HostWidget::resizeEvent(QResizeEvent*) {
    // The layout comes first, so that a procedure that asks for the client rectangle or moves
    // controls on this message already finds the new arrangement.
    LayoutChildren();
    SWP swp[2] = {};
    swp[0].fl = SWP_SIZE;
    FillSwp(this, swp[0]);
    swp[0].hwnd = handle_;
    // Both entries get the same values; the previous size is not passed. The array lives on this
    // stack frame, so a procedure may read it during the call but must not keep the pointer or
    // post it on.
    swp[1] = swp[0];
    CallProcedure(this, WM_WINDOWPOSCHANGED, reinterpret_cast<MPARAM>(swp), SWP_SIZE);
}

void HostWidget::moveEvent(QMoveEvent*) {
    SWP swp[2] = {};
    swp[0].fl = SWP_MOVE;
    FillSwp(this, swp[0]);
    swp[0].hwnd = handle_;
    swp[1] = swp[0];
    CallProcedure(this, WM_WINDOWPOSCHANGED, reinterpret_cast<MPARAM>(swp), SWP_MOVE);
}

void HostWidget::showEvent(QShowEvent* event) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored; the user's placement must then stay. Only a show made by the program places the
    // window, and it does so before the procedure hears WM_SHOW.
    if (!event->spontaneous()) PlaceOnShow(this);
    CallProcedure(this, WM_SHOW, 1, 0);
}
// The background is already filled from the palette; the procedure paints
// over it with WinBeginPaint / GuiFillBackground / WinEndPaint.
void HostWidget::paintEvent(QPaintEvent*) { CallProcedure(this, WM_PAINT, 0, 0); }
void HostWidget::hideEvent(QHideEvent*) { CallProcedure(this, WM_SHOW, 0, 0); }

void HostWidget::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ParentChange && !isWindow()) ForgetPlace(this);
    // Qt sends an activation change to the widgets inside a window as well, so the isWindow test
    // keeps an embedded dialog from reporting the activation of its outer window. Such a dialog
    // gets WM_ACTIVATE from _WINDOW::Activate instead.
    if (event->type() == QEvent::ActivationChange && isWindow())
        CallProcedure(this, WM_ACTIVATE, isActiveWindow() ? 1 : 0, static_cast<MPARAM>(handle_));
    QWidget::changeEvent(event);
}

bool HostWidget::eventFilter(QObject* watched, QEvent* event) { return QWidget::eventFilter(watched, event); }

namespace {

// The WM_CHAR form of a key press, or false for keys that stay with Qt.
bool CharParameters(const QKeyEvent* event, MPARAM& mp1, MPARAM& mp2) {
    unsigned short flags = 0;
    unsigned short virtualKey = 0;
    // Return is the key of the main block and Enter that of the number pad; they keep separate
    // virtual keys but share the character 13 below. Keys not listed here never reach a procedure
    // as WM_CHAR by this path.
    switch (event->key()) {
        case Qt::Key_Return: virtualKey = VK_NEWLINE; break;
        case Qt::Key_Enter: virtualKey = VK_ENTER; break;
        case Qt::Key_Escape: virtualKey = VK_ESC; break;
        case Qt::Key_Tab: virtualKey = VK_TAB; break;
        case Qt::Key_Backtab: virtualKey = VK_BACKTAB; break;
        case Qt::Key_F1: virtualKey = VK_F1; break;
        default: return false;
    }
    flags |= KC_VIRTUALKEY;
    Qt::KeyboardModifiers mods = event->modifiers();
    if (mods & Qt::ShiftModifier) flags |= KC_SHIFT;
    if (mods & Qt::ControlModifier) flags |= KC_CTRL;
    if (mods & Qt::AltModifier) flags |= KC_ALT;
    // mp1 carries the flags and a repeat count of 1, mp2 the character and the virtual key. Shift
    // with Return gives KC_VIRTUALKEY | KC_SHIFT in mp1, and 13 with VK_NEWLINE in mp2; Tab and F1
    // have the character 0. KC_KEYUP is not set, since only presses are converted.
    mp1 = MPFROM2SHORT(flags, 1);
    int character = virtualKey == VK_NEWLINE || virtualKey == VK_ENTER ? '\r' : virtualKey == VK_ESC ? 27 : 0;
    mp2 = MPFROM2SHORT(character, virtualKey);
    return true;
}

HostWidget* HostOf(QObject* object) {
    // The search starts at the object itself and stops at the nearest host, so for a dialog inside
    // a notebook page it finds that dialog and not the outer window.
    for (QObject* o = object; o != nullptr; o = o->parent())
        if (auto* host = qobject_cast<HostWidget*>(o)) return host;
    return nullptr;
}

Control* ControlOfWidget(HostWidget* host, QWidget* widget) {
    // Climbs from the widget towards the host, because the focus is often on an inner part of a
    // control, such as the edit field of a drop-down list. The host itself or a widget of no
    // control gives null.
    for (QWidget* w = widget; w != nullptr && w != host; w = w->parentWidget())
        for (const auto& control : host->Controls())
            if (control->Widget() == w) return control.get();
    return nullptr;
}

// Key presses of every window pass here first (installed on the application).
class KeyRouter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType() &&
            MenuKeyClaimed(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event))) {
            // Accepting this event tells Qt that the key is wanted as an ordinary press, so no
            // shortcut fires for it. The KeyPress that follows comes through this filter again and
            // is handled by HandleMenuKey.
            event->accept();
            return true;
        }
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        // A key the receiver ignores travels on to its parents: it is routed
        // once, at its first receiver.
        auto* key = static_cast<QKeyEvent*>(event);
        // Qt passes the same event object to the parents, so a repeat shows the same address, time
        // and key. The address alone would not do: a later key press can be created at the same
        // place in memory.
        if (key == lastEvent_ && key->timestamp() == lastTimestamp_ && key->key() == lastKey_) return false;
        lastEvent_ = key;
        lastTimestamp_ = key->timestamp();
        lastKey_ = key->key();
        // Menu keys are tried before the window's procedure, so a key the menu takes is not also
        // seen as WM_CHAR.
        if (HandleMenuKey(static_cast<QWidget*>(watched), key)) return true;
        HostWidget* host = HostOf(watched);
        if (host == nullptr) return false;
        // Popups (an open menu or drop-down list) keep their own keys.
        if (static_cast<QWidget*>(watched)->window() != host->window()) return false;
        // True ends the delivery of the key, so the focused widget does not see it; false lets Qt
        // continue as usual.
        return host->HandleKey(watched, key);
    }

private:
    const QKeyEvent* lastEvent_ = nullptr;
    quint64 lastTimestamp_ = 0;
    int lastKey_ = 0;
};

}  // namespace

bool HostWidget::HandleKey(QObject* watched, QKeyEvent* event) {
    MPARAM mp1 = 0, mp2 = 0;
    if (!CharParameters(event, mp1, mp2)) return false;
    USHORT vk = SHORT2FROMMP(mp2);
    Control* focus = ControlOfWidget(this, qobject_cast<QWidget*>(watched));
    // A control that wants Enter for itself, say to start a new line, must get it before the
    // dialog could press its default button.
    if ((vk == VK_NEWLINE || vk == VK_ENTER) && focus != nullptr && focus->WantsEnter()) return false;
    // A nonzero answer uses up the key. For Tab the default procedures answer 0, so the key goes
    // on to Qt, which moves the focus.
    return CallProcedure(this, WM_CHAR, mp1, mp2) != 0;
}

void InstallKeyRouter() {
    static KeyRouter* router = nullptr;
    // Each load calls this, but one filter serves the whole application; a second would route
    // every key twice. Without an application nothing is stored, so a later call can still install
    // it. The application owns the router.
    if (router == nullptr && QApplication::instance() != nullptr) {
        router = new KeyRouter(QApplication::instance());
        QApplication::instance()->installEventFilter(router);
    }
}

// ---- Loading ----

int LoadWindow(_WINDOW::Impl* w, const _WINDOW& parent) {
    // Only dialog bindings can be loaded. A window that is loaded already answers 1 at once, with
    // no second KIT_MSG_INIT_WINDOW. Until the host is complete a unique_ptr holds it and the
    // window object is not changed, so each early return of 0 destroys what was built and leaves
    // the object unloaded.
    if (w->binding != Binding::Dialog) return 0;
    if (w->host) return 1;
    InstallKeyRouter();
    UseProgramIcon();
    InstallPresParamMenus();
    const DialogResource* resource = FindDialog(w->moduleNumber, w->id);
    if (resource == nullptr) {
        WriteDebugLine("Load of dialog " + GuiStr(w->id) + " of module " + GuiStr(w->moduleNumber) +
                       " failed: no such dialog resource");
        return 0;
    }
    QWidget* parentWidget = nullptr;
    bool child = false;
    // A loaded dialog as parent becomes the owner of a window that is still separate. A bound
    // control as parent, such as a notebook page, takes the new dialog in as a plain child without
    // frame or window flags. The desktop or an unloaded parent leaves the window without an owner.
    if (const _WINDOW::Impl* p = parent.impl()) {
        if (p->binding == Binding::Dialog && p->host) {
            parentWidget = p->host;
        } else if (p->binding == Binding::Control) {
            if (Control* control = ControlFromHandle(parent.Handle())) {
                parentWidget = control->Widget();
                child = true;
            }
        }
    }
    auto host = std::make_unique<HostWidget>(w, resource, parentWidget);
    bool frame = w->kind.Upper() == "FRAME";
    if (!child) {
        // A frame stays an independent window even when it has an owner; a dialog with an owner
        // becomes a Qt::Dialog.
        Qt::WindowFlags flags = frame || parentWidget == nullptr ? Qt::Window : Qt::Dialog;
        unsigned long fcf = resource->frameFlags;
        if (fcf != 0) {
            // The frame controls the resource names, and no others.
            flags |= Qt::CustomizeWindowHint;
            if (fcf & (FCF_TITLEBAR | FCF_SYSMENU)) flags |= Qt::WindowTitleHint;
            if (fcf & FCF_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (fcf & FCF_MINBUTTON) flags |= Qt::WindowMinimizeButtonHint;
            // Maximising needs a sizable window, so the button appears only together with the size
            // border. FCF_TITLEBAR with FCF_MAXBUTTON alone gives a title and no maximise button.
            if ((fcf & FCF_MAXBUTTON) && (fcf & FCF_SIZEBORDER)) flags |= Qt::WindowMaximizeButtonHint;
        }
        host->setWindowFlags(flags);
    }
    // The number is taken early because every control context names its owner, but it is
    // registered only when the host is complete; a lookup of it before then finds nothing.
    HWND handle = NewHandle();
    host->SetHandle(handle);
    // The name is kept as the resource gives it, empty if there is none, while the widget gets the
    // default font. GuiGetFont can so tell a chosen font from the default one.
    host->fontName = String(resource->font != nullptr ? resource->font : "");
    QFont font = FontFromKitName(resource->font != nullptr ? String(resource->font) : kDefaultDialogFont);
    host->setFont(font);
    // Dialog units depend on the font, so the font must be settled before any size or position
    // below is computed.
    DialogMetrics metrics = MetricsOf(font);
    SetTitle(host.get(), String(resource->text != nullptr ? resource->text : ""));

    // Menus, accelerators and icons are looked up for frames only, under the dialog's own id. This
    // has to come before SetClientSize, which adds the menu bar's height to the window.
    if (frame) {
        if (const MenuResource* menu = FindMenu(w->moduleNumber, w->id)) AttachMenu(host.get(), menu);
        if (const AcceleratorTableResource* table = FindAccelerators(w->moduleNumber, w->id))
            AttachAccelerators(host.get(), table);
        QIcon icon = FrameIcon(w->moduleNumber, w->id);
        if (!icon.isNull()) host->setWindowIcon(icon);
    }
    QRect client = DialogUnitsToQt(metrics, 0, 0, resource->cx, resource->cy, 0);
    host->SetClientSize(client.width(), client.height());
    // Fixing the size makes minimum and maximum equal; HostResize later recognises such a window
    // by that.
    if (!(resource->frameFlags & FCF_SIZEBORDER) && !child) host->setFixedSize(host->size());

    for (int i = 0; i < resource->controlCount; ++i) {
        const ControlResource& row = resource->controls[i];
        ControlFactory factory = FindControlFactory(row.className);
        // One bad row fails the whole load: a window with a control missing would break code that
        // addresses it by id. The reason goes to the debug log and the controls made so far are
        // destroyed with the host.
        if (!factory) {
            WriteDebugLine("Load of dialog " + GuiStr(w->id) + " failed: control " + GuiStr(row.id) +
                           " has the unregistered class " + String(row.className ? row.className : "(none)"));
            return 0;
        }
        QWidget* controlParent = host->Client();
        // The parent is searched among the controls added so far, so its row must stand before the
        // rows of its children. An id of 0 means the client area.
        if (row.parentId != 0) {
            controlParent = host->ControlWidget(row.parentId);
            if (controlParent == nullptr) {
                WriteDebugLine("Load of dialog " + GuiStr(w->id) + " failed: control " + GuiStr(row.id) +
                               " names the missing parent " + GuiStr(row.parentId));
                return 0;
            }
        }
        ControlContext context;
        context.resource = &row;
        context.parent = controlParent;
        context.owner = handle;
        context.handle = NewHandle();
        // The conversion needs the parent's height, so the parent must already have its size: the
        // client got it from SetClientSize, a parent control from setGeometry in its own turn of
        // this loop.
        context.geometry = DialogUnitsToQt(metrics, row.x, row.y, row.cx, row.cy, controlParent->height());
        context.font = row.font != nullptr ? FontFromKitName(row.font) : font;
        context.avgCharWidth = metrics.avgCharWidth;
        context.charHeight = metrics.charHeight;
        std::unique_ptr<Control> control = factory(context);
        if (control == nullptr || control->Widget() == nullptr) {
            WriteDebugLine("Load of dialog " + GuiStr(w->id) + " failed: control " + GuiStr(row.id) +
                           " of class " + String(row.className) + " could not be created");
            return 0;
        }
        QWidget* widget = control->Widget();
        widget->setGeometry(context.geometry);
        // Font and colours are set only where the row names them; a negative colour means none.
        // Slot 1 holds the foreground and slot 3 the background, here as in the host's colours.
        if (row.font != nullptr) control->SetKitFont(row.font);
        if (row.foreground >= 0) control->SetColour(1, row.foreground);
        if (row.background >= 0) control->SetColour(3, row.background);
        widget->setEnabled(!(row.style & WS_DISABLED));
        // A row without WS_VISIBLE is hidden explicitly, since Qt would otherwise show the child
        // together with its window.
        widget->setVisible((row.style & WS_VISIBLE) != 0);
        // The plain pointer is entered before the ownership moves to the host. Moving a unique_ptr
        // leaves the object where it is, so the entry stays right until the host's destructor
        // forgets it.
        RegisterHandle(context.handle, control.get());
        host->AddControl(std::move(control));
    }
    GroupRadioButtons(host.get());
    // Called in a pass of its own, after all rows are built, so that a control may rely on its
    // siblings, geometry and styles being in place. The timer control starts here and the tool bar
    // docks itself.
    for (const auto& control : host->Controls()) control->Loaded();
    if (resource->foreground >= 0) host->colours[1] = resource->foreground;
    if (resource->background >= 0) host->colours[3] = resource->background;
    if (resource->foreground >= 0 || resource->background >= 0) ApplyColours(host.get(), host->colours);

    // Position: bottom-left origin in the parent (the desktop for windows).
    QRect position = DialogUnitsToQt(metrics, resource->x, resource->y, 0, 0, 0);
    // With a parent height of 0 the conversion yields a negative Qt y, so -position.y() is again
    // the distance from the bottom edge that both setters expect.
    if (host->isWindow()) {
        SetFrameProperty(host.get(), KIT_PROP_X, position.x());
        SetFrameProperty(host.get(), KIT_PROP_Y, -position.y());
    } else {
        MoveBottomLeft(host.get(), position.x(), -position.y());
    }

    // The platform window, so that its frame may be known before it is shown.
    if (host->isWindow()) host->CreatePlatformWindow();
    RegisterHandle(handle, host.get());
    // The window object must be complete before the init message: the procedure will usually fill
    // controls through it. The flags are cleared first as well, so that a Dismiss made during
    // KIT_MSG_INIT_WINDOW still counts when RunLoop looks.
    w->host = host.release();
    w->handle = handle;
    w->dismissed = false;
    w->dismissCode = 0;
    CallProcedure(w->host, KIT_MSG_INIT_WINDOW, 0, 0);
    // The procedure may have unloaded the window during the init message, so the host is tested
    // again before it is shown and for the result.
    if (w->host && (resource->style & WS_VISIBLE)) w->host->show();
    return w->host ? 1 : 0;
}

void UnloadWindow(_WINDOW::Impl* w) {
    if (!w->host) {
        w->handle = 0;
        return;
    }
    // The window object is marked as unloaded and the handle forgotten before hide(), because
    // hiding sends WM_SHOW to the procedure. Code called from there finds the window gone, and a
    // second Unload returns at the top.
    HostWidget* host = w->host;
    w->dismissed = true;
    for (QEventLoop* loop : w->loops) loop->exit(0);
    w->host = nullptr;
    w->handle = 0;
    ForgetHandle(host->Handle());
    host->hide();
    // Events still reach the widget until it is deleted (an activation
    // change, say), and the window object may be gone by then.
    host->DetachWindow();
    // Unloading may be asked for from one of the host's own events, a button click for example.
    // Deleting it at once would destroy a widget whose methods are still running, so it waits for
    // the event loop.
    host->deleteLater();
}

}  // namespace kit

using kit::Binding;
using kit::RunOnGuiThread;

namespace {

// At most one member is set. With none set, the window object is unbound or not loaded, or names
// an id its window does not have; callers then do nothing or return their default.
struct Target {
    kit::HostWidget* host = nullptr;
    kit::Control* control = nullptr;
    QAction* action = nullptr;
    bool desktop = false;
};

// What a window object stands for at this moment (GUI thread).
Target Resolve(const _WINDOW::Impl* w) {
    // Nothing is cached: each call looks the control up afresh. An object may thus be bound to a
    // control before its window is loaded, and stays usable after the window was unloaded and
    // loaded again.
    Target t;
    if (w == nullptr) return t;
    switch (w->binding) {
        case Binding::Desktop: t.desktop = true; break;
        case Binding::Dialog: t.host = w->host; break;
        case Binding::Control: {
            if (w->parentObject == nullptr) break;
            Target parent = Resolve(w->parentObject->impl());
            kit::HostWidget* host = parent.host;
            // The parent object may itself stand for a control, such as a group holding others.
            // Ids are kept per host, so the search climbs to the host that contains that control.
            if (host == nullptr && parent.control != nullptr) {
                for (QObject* o = parent.control->Widget(); o != nullptr; o = o->parent())
                    if ((host = qobject_cast<kit::HostWidget*>(o)) != nullptr) break;
            }
            if (host == nullptr) break;
            t.control = host->FindControl(w->id);
            // Menu items share the id space with controls, and a control wins. Ids of menu items
            // must therefore differ from those of the controls if both are to be reached.
            if (t.control == nullptr) t.action = host->MenuAction(w->id);
            break;
        }
        default: break;
    }
    return t;
}

QWidget* TargetWidget(const Target& t) {
    // Null for menu items and the desktop, which have no widget of their own here.
    if (t.control != nullptr) return t.control->Widget();
    return t.host;
}

QRect ScreenRect() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect(0, 0, 0, 0);
}

bool HostGet(kit::HostWidget* host, int property, long& value) {
    // The range test relies on the place and size properties having consecutive numbers from
    // KIT_PROP_X to KIT_PROP_HEIGHT.
    if (host->isWindow() && property >= KIT_PROP_X && property <= KIT_PROP_HEIGHT) {
        value = kit::FrameProperty(host, property);
        return true;
    }
    switch (property) {
        case KIT_PROP_X: value = host->x(); return true;
        case KIT_PROP_Y: value = kit::BottomLeftY(host); return true;
        case KIT_PROP_WIDTH: value = host->width(); return true;
        case KIT_PROP_HEIGHT: value = host->height(); return true;
        case KIT_PROP_VISIBLE: value = host->isVisible() ? 1 : 0; return true;
        case KIT_PROP_ENABLED: value = host->isEnabled() ? 1 : 0; return true;
        default: return false;
    }
}

void HostResize(kit::HostWidget* host, int width, int height) {
    // Equal limits mark a window of fixed size, on which a plain resize would be cut back to the
    // old size. Setting the fixed size moves the limits along.
    if (host->minimumSize() == host->maximumSize())
        host->setFixedSize(width, height);
    else
        host->resize(width, height);
}

bool HostSet(kit::HostWidget* host, int property, long value) {
    if (host->isWindow() && property >= KIT_PROP_X && property <= KIT_PROP_HEIGHT) {
        kit::SetFrameProperty(host, property, value);
        return true;
    }
    switch (property) {
        case KIT_PROP_X: host->move(static_cast<int>(value), host->y()); return true;
        case KIT_PROP_Y: kit::MoveBottomLeft(host, host->x(), value); return true;
        case KIT_PROP_WIDTH: HostResize(host, static_cast<int>(value), host->height()); return true;
        case KIT_PROP_HEIGHT: {
            // Qt keeps the top edge when a widget grows, while positions here count from the
            // bottom. Growing from 50 to 80 would push the lower edge down by 30, so the bottom is
            // noted first and restored afterwards.
            long bottom = kit::BottomLeftY(host);
            HostResize(host, host->width(), static_cast<int>(value));
            kit::MoveBottomLeft(host, host->x(), bottom);
            return true;
        }
        case KIT_PROP_VISIBLE: host->setVisible(value != 0); return true;
        case KIT_PROP_ENABLED: host->setEnabled(value != 0); return true;
        default: return false;
    }
}

// A text from a menu item label: "&" back to "~".
String KitLabel(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        // A doubled mark stands for a real ampersand: "&Open" becomes "~Open", and "Cut && Paste"
        // becomes "Cut & Paste". The second mark is skipped, or it would turn into a mnemonic.
        if (text[i] == u'&') {
            if (i + 1 < text.size() && text[i + 1] == u'&') {
                out += u'&';
                ++i;
            } else {
                out += u'~';
            }
        } else {
            out += text[i];
        }
    }
    return kit::FromQt(out);
}

int RunLoop(_WINDOW::Impl* w) {
    // Without a window there is nothing to wait for; the code of the last Dismiss is returned, or
    // 0 if none came since the load.
    if (!w->host) return w->dismissCode;
    // A window dismissed before its loop (in KIT_MSG_INIT_WINDOW, say) stays hidden.
    if (w->dismissed) return w->dismissCode;
    if (!w->host->isVisible()) w->host->show();
    QEventLoop loop;
    // The loop object lives on this stack frame and is listed so that Dismiss, UnloadWindow and
    // EndAllLoops can end it. The same window may be processed again from inside its loop; inner
    // loops return first, so removing the last entry removes this one.
    w->loops.push_back(&loop);
    RunningLoops().insert(w);
    while (!w->dismissed) loop.exec();
    w->loops.pop_back();
    // The window leaves the set only with its outermost loop, so EndAllLoops still reaches the
    // outer loops while an inner one ends.
    if (w->loops.empty()) RunningLoops().erase(w);
    return w->dismissCode;
}

}  // namespace

// ---- _WINDOW ----

// The public header fixes a raw pointer to the implementation.
_WINDOW::_WINDOW() : impl_(new Impl) { impl_->self = this; }

_WINDOW::~_WINDOW() {
    // At process exit the kit's tables may already be gone: leave the
    // windows to the ending process then.
    if (!kit::ProcessEnding() && impl_->host && kit::IsGuiThread()) kit::UnloadWindow(impl_);
    if (!kit::ProcessEnding() && !impl_->loops.empty()) RunningLoops().erase(impl_);
    // A widget left behind must not call back into this object.
    if (impl_->host) impl_->host->DetachWindow();
    delete impl_;
}

void _WINDOW::Set(const GuiModule* module, int dialogId, const String& kind, FrameProc proc) {
    // Binding creates nothing; Load does. The module's number is looked up now, and a null
    // procedure leaves the window to the defaults in CallProcedure.
    RunOnGuiThread([&] {
        impl_->binding = Binding::Dialog;
        impl_->module = module;
        impl_->moduleNumber = kit::ModuleNumber(module);
        impl_->id = dialogId;
        impl_->kind = kind;
        impl_->proc = proc;
        impl_->parentObject = nullptr;
    });
}

void _WINDOW::Set(int module, int dialogId, const String& kind, FrameProc proc) {
    RunOnGuiThread([&] {
        impl_->binding = Binding::Dialog;
        impl_->module = nullptr;
        impl_->moduleNumber = module;
        impl_->id = dialogId;
        impl_->kind = kind;
        impl_->proc = proc;
        impl_->parentObject = nullptr;
    });
}

void _WINDOW::Set(const _WINDOW& parent, int controlId) {
    RunOnGuiThread([&] {
        impl_->binding = Binding::Control;
        // The parent is kept by address, so it must outlive this object and stay in place. It need
        // not be loaded yet, since Resolve follows the pointer on every call.
        impl_->parentObject = &parent;
        impl_->id = controlId;
        impl_->kind = String();
        impl_->proc = nullptr;
        impl_->module = parent.impl()->module;
        impl_->moduleNumber = parent.impl()->moduleNumber;
    });
}

int _WINDOW::Load(const _WINDOW& parent) {
    int result = 0;
    RunOnGuiThread([&] { result = kit::LoadWindow(impl_, parent); });
    return result;
}

void _WINDOW::Unload() {
    RunOnGuiThread([&] { kit::UnloadWindow(impl_); });
}

int _WINDOW::Process() {
    int code = 0;
    RunOnGuiThread([&] { code = RunLoop(impl_); });
    return code;
}

int _WINDOW::Invoke(const _WINDOW& owner) {
    int code = 0;
    RunOnGuiThread([&] {
        // Only a window loaded by this call is unloaded at the end; one the caller loaded
        // beforehand stays loaded, so its controls can still be read. A failed load returns 0, the
        // same as Dismiss(0).
        bool loadedHere = false;
        if (!impl_->host) {
            if (kit::LoadWindow(impl_, owner) == 0) return;
            loadedHere = true;
        }
        const Impl* o = owner.impl();
        // Only a loaded dialog or frame as owner makes the window modal, and it then blocks that
        // owner's window rather than the whole application.
        bool modal = o != nullptr && o->binding == Binding::Dialog && o->host;
        if (impl_->host) impl_->host->setWindowModality(modal ? Qt::WindowModal : Qt::NonModal);
        code = RunLoop(impl_);
        if (loadedHere) kit::UnloadWindow(impl_);
    });
    return code;
}

void _WINDOW::Dismiss(int code) {
    RunOnGuiThread([&] {
        if (impl_->binding != Binding::Dialog) return;
        // The flag and the code are set before the loops are ended, because RunLoop tests the one
        // and returns the other. A Dismiss before any loop runs is remembered too: the next
        // Process returns at once.
        impl_->dismissed = true;
        impl_->dismissCode = code;
        for (QEventLoop* loop : impl_->loops) loop->exit(0);
        // The window is hidden but stays loaded, so entries can still be read after Process
        // returns. Frames and dialogs embedded in another window are not hidden.
        if (impl_->host && impl_->host->IsDialog() && impl_->host->isWindow()) impl_->host->hide();
    });
}

void _WINDOW::Activate() {
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        QWidget* widget = TargetWidget(t);
        if (widget == nullptr) return;
        if (widget->isWindow()) {
            // A hidden window cannot be raised or activated, so it is shown first.
            if (!widget->isVisible()) widget->show();
            widget->raise();
            widget->activateWindow();
        } else {
            widget->setFocus(Qt::OtherFocusReason);
            // A dialog placed inside another window (a notebook page) hears
            // of its activation as a frame does.
            if (t.host != nullptr) kit::CallProcedure(t.host, WM_ACTIVATE, 1, static_cast<MPARAM>(t.host->Handle()));
        }
    });
}

void _WINDOW::Minimise() {
    RunOnGuiThread([&] {
        if (impl_->host) impl_->host->showMinimized();
    });
}

void _WINDOW::Restore() {
    RunOnGuiThread([&] {
        if (impl_->host) impl_->host->showNormal();
    });
}

bool _WINDOW::IsNull() const {
    // Asks only about the binding. An object bound to a dialog that is not loaded is not null;
    // IsLoaded answers that question.
    return impl_->binding == Binding::Null || impl_->binding == Binding::None;
}

bool _WINDOW::IsLoaded() const {
    bool loaded = false;
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        loaded = t.desktop || t.host != nullptr || t.control != nullptr || t.action != nullptr;
    });
    return loaded;
}

HWND _WINDOW::Handle() const {
    switch (impl_->binding) {
        case Binding::Desktop: return HWND_DESKTOP;
        // Read directly from the object, without a turn of the GUI thread; it is 0 while the
        // window is not loaded. Controls must be resolved there, and a menu item gives 0 because
        // it has no handle.
        case Binding::Dialog: return impl_->handle;
        case Binding::Control: {
            HWND handle = 0;
            RunOnGuiThread([&] {
                Target t = Resolve(impl_);
                if (t.control != nullptr) handle = t.control->Handle();
            });
            return handle;
        }
        default: return 0;
    }
}

int _WINDOW::Id() const { return impl_->id; }
const String& _WINDOW::Kind() const { return impl_->kind; }
FrameProc _WINDOW::Procedure() const { return impl_->proc; }
const GuiModule* _WINDOW::Module() const { return impl_->module; }

void _WINDOW::SetProperty(int property, long value) {
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        if (t.control != nullptr) {
            // The number is offered as such first. Only a text property the control does not take
            // as a number is written as digits, so 42 becomes the text "42".
            if (!t.control->SetProperty(property, value) && property == KIT_PROP_TEXT)
                t.control->SetText(property, GuiStr(value));
        } else if (t.action != nullptr) {
            if (property == KIT_PROP_ENABLED) t.action->setEnabled(value != 0);
            if (property == KIT_PROP_CHECKED) {
                // A QAction ignores setChecked unless it is checkable, so the first use of the
                // property makes it so.
                t.action->setCheckable(true);
                t.action->setChecked(value != 0);
            }
            if (property == KIT_PROP_VISIBLE) t.action->setVisible(value != 0);
        } else if (t.host != nullptr) {
            HostSet(t.host, property, value);
        }
    });
}

void _WINDOW::SetProperty(int property, const String& text) {
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        if (t.control != nullptr) {
            // The reverse order of the numeric form: text first, then the number it spells, so the
            // text "250" can set an interval of 250.
            if (!t.control->SetText(property, text)) t.control->SetProperty(property, static_cast<long>(GuiVal(text)));
        } else if (t.action != nullptr) {
            if (property == KIT_PROP_TEXT) t.action->setText(kit::MnemonicText(text));
        } else if (t.host != nullptr) {
            if (property == KIT_PROP_TEXT)
                kit::SetTitle(t.host, text);
            else
                HostSet(t.host, property, static_cast<long>(GuiVal(text)));
        }
    });
}

long _WINDOW::GetProperty(int property) const {
    long value = 0;
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        if (t.desktop) {
            QRect screen = ScreenRect();
            if (property == KIT_PROP_WIDTH) value = screen.width();
            if (property == KIT_PROP_HEIGHT) value = screen.height();
        } else if (t.control != nullptr) {
            // A property that exists only as text is converted to a number. Properties the target
            // does not know give 0, which cannot be told from a real 0.
            if (!t.control->GetProperty(property, value)) {
                String text;
                if (t.control->GetText(property, text)) value = static_cast<long>(GuiVal(text));
            }
        } else if (t.action != nullptr) {
            if (property == KIT_PROP_ENABLED) value = t.action->isEnabled() ? 1 : 0;
            if (property == KIT_PROP_CHECKED) value = t.action->isChecked() ? 1 : 0;
            if (property == KIT_PROP_VISIBLE) value = t.action->isVisible() ? 1 : 0;
        } else if (t.host != nullptr) {
            HostGet(t.host, property, value);
        }
    });
    return value;
}

String _WINDOW::GetString(int property) const {
    String text;
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        if (t.control != nullptr) {
            // Mirrors GetProperty: the text is asked for first, and a property that is only a
            // number comes back as its digits.
            if (!t.control->GetText(property, text)) {
                long value = 0;
                if (t.control->GetProperty(property, value)) text = GuiStr(value);
            }
        } else if (t.action != nullptr) {
            if (property == KIT_PROP_TEXT) text = KitLabel(t.action->text());
        } else if (t.host != nullptr) {
            if (property == KIT_PROP_TEXT) {
                text = kit::Title(t.host);
            } else {
                long value = 0;
                if (HostGet(t.host, property, value)) text = GuiStr(value);
            }
        }
    });
    return text;
}

_WINDOW::Rect _WINDOW::GetClientRect() const {
    Rect rect{0, 0, 0, 0};
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        if (t.desktop) {
            QRect screen = ScreenRect();
            rect = {0, 0, screen.width(), screen.height()};
        } else if (t.host != nullptr) {
            // The client area leaves out the menu bar and frame, unlike KIT_PROP_WIDTH and
            // KIT_PROP_HEIGHT of a top-level window. The origin is 0, 0 in each case.
            rect = {0, 0, t.host->Client()->width(), t.host->Client()->height()};
        } else if (t.control != nullptr) {
            rect = {0, 0, t.control->Widget()->width(), t.control->Widget()->height()};
        }
    });
    return rect;
}

namespace kit {

void SetPresColour(HostWidget* host, Control* control, int which, long rgb) {
    // The host has four colour slots, 0 to 3, and the number indexes that array directly, so
    // others are refused here.
    if (which < 0 || which > 3) return;
    if (control != nullptr) {
        control->SetColour(which, rgb);
        // The message is sent after the new colour is in place, so that its receiver reads the new
        // value.
        SendKitMessage(control->Handle(), WM_PRESPARAMCHANGED, which, 0);
    } else if (host != nullptr) {
        host->colours[which] = rgb;
        ApplyColours(host, host->colours);
        CallProcedure(host, WM_PRESPARAMCHANGED, which, 0);
    }
}

void SetPresFont(HostWidget* host, Control* control, const String& font) {
    if (control != nullptr) {
        control->SetKitFont(font);
        SendKitMessage(control->Handle(), WM_PRESPARAMCHANGED, 0, 0);
    } else if (host != nullptr) {
        host->fontName = font;
        // An empty name brings the default font back, while fontName stays empty and so still says
        // that no font was chosen.
        host->setFont(FontFromKitName(font.IsEmpty() ? kDefaultDialogFont : font));
        CallProcedure(host, WM_PRESPARAMCHANGED, 0, 0);
    }
}

}  // namespace kit

void _WINDOW::SetColour(int which, long rgb) {
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        kit::SetPresColour(t.host, t.control, which, rgb);
    });
}

long _WINDOW::GetColour(int which) const {
    long rgb = -1;
    RunOnGuiThread([&] {
        Target t = Resolve(impl_);
        // Returns from the lambda only; the result is then the initial -1, as it is for an object
        // without a window or control.
        if (which < 0 || which > 3) return;
        if (t.control != nullptr)
            rgb = t.control->GetColour(which);
        else if (t.host != nullptr)
            rgb = t.host->colours[which];
    });
    return rgb;
}

namespace {
// Runs fn with the control a window object is bound to, on the GUI thread;
// without a control the call does nothing and gives fallback.
template <class R, class F>
R WithBoundControl(const _WINDOW::Impl* impl, R fallback, F fn) {
    R result = fallback;
    RunOnGuiThread([&] {
        Target t = Resolve(impl);
        if (t.control != nullptr) result = fn(*t.control);
    });
    return result;
}
template <class F>
void WithBoundControl(const _WINDOW::Impl* impl, F fn) {
    RunOnGuiThread([&] {
        Target t = Resolve(impl);
        if (t.control != nullptr) fn(*t.control);
    });
}
}  // namespace

int _WINDOW::InsertItem(const String& text, int index) {
    return WithBoundControl(impl_, -1, [&](kit::Control& c) { return c.InsertItem(text, index); });
}

void _WINDOW::ClearItems() {
    WithBoundControl(impl_, [](kit::Control& c) { c.ClearItems(); });
}

void _WINDOW::DeleteItem(int index) {
    WithBoundControl(impl_, [&](kit::Control& c) { c.DeleteItem(index); });
}

void _WINDOW::SetItemText(int index, const String& text) {
    WithBoundControl(impl_, [&](kit::Control& c) { c.SetItemText(index, text); });
}

String _WINDOW::GetItemText(int index) const {
    return WithBoundControl(impl_, String(), [&](kit::Control& c) { return c.GetItemText(index); });
}

void _WINDOW::SelectItem(int index, int on) {
    WithBoundControl(impl_, [&](kit::Control& c) { c.SelectItem(index, on); });
}

int _WINDOW::NextSelection(int after) const {
    return WithBoundControl(impl_, -1, [&](kit::Control& c) { return c.NextSelection(after); });
}

void _WINDOW::SetItemHandle(int index, long handle) {
    WithBoundControl(impl_, [&](kit::Control& c) { c.SetItemHandle(index, handle); });
}

MRESULT _WINDOW::SendMsg(ULONG message, MPARAM mp1, MPARAM mp2) const {
    // The handle of an unloaded window or unknown control is 0, which has no entry, so the answer
    // is 0. PostMsg likewise fixes the handle when posting, not at delivery.
    return WinSendMsg(Handle(), message, mp1, mp2);
}

void _WINDOW::PostMsg(ULONG message, MPARAM mp1, MPARAM mp2) const { WinPostMsg(Handle(), message, mp1, mp2); }

_WINDOW* WindowFromHandle(HWND window) {
    if (window == HWND_DESKTOP) return const_cast<_WINDOW*>(&GuiDesktopWindow());
    _WINDOW* result = nullptr;
    RunOnGuiThread([&] {
        // Only windows lead back to an object. For a control's handle the result is null, since
        // the objects bound to controls are not recorded anywhere.
        if (kit::HostWidget* host = kit::HostFromHandle(window))
            if (host->Window() != nullptr) result = host->Window()->self;
    });
    return result;
}

namespace {
// A window object that stands for one of the kit's fixed windows.
_WINDOW* MakeFixedWindow(Binding binding) {
    static _WINDOW desktop;
    static _WINDOW null;
    _WINDOW& window = binding == Binding::Desktop ? desktop : null;
    window.impl()->binding = binding;
    return &window;
}
}  // namespace

const _WINDOW& GuiDesktopWindow() {
    static _WINDOW* const desktop = MakeFixedWindow(Binding::Desktop);
    return *desktop;
}

const _WINDOW& GuiNullWindow() {
    static _WINDOW* const null = MakeFixedWindow(Binding::Null);
    return *null;
}

GuiModule::GuiModule() = default;
GuiModule::~GuiModule() = default;

GuiResourceModule::GuiResourceModule(int module, const String& helpFile, const String& messageFile)
    : helpFile_(helpFile), messageFile_(messageFile) {
    std::lock_guard lock(moduleMutex);
    // The number is entered under the object's address, so the module must not be copied or moved
    // to be recognised. The destructor removes it, or a later module at the same address would
    // inherit the number.
    ModuleNumbers()[this] = module;
}

GuiResourceModule::~GuiResourceModule() {
    std::lock_guard lock(moduleMutex);
    ModuleNumbers().erase(this);
}

// ---- Messages ----

MRESULT GuiDefFrameProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2, FrameProc defaultProc) {
    switch (message) {
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(WindowFromHandle(window));
        case KIT_MSG_QUERY_MODULE: {
            _WINDOW* object = WindowFromHandle(window);
            return object != nullptr ? reinterpret_cast<MRESULT>(object->Module()) : 0;
        }
        case KIT_MSG_QUERY_QUIT: return 1;
        case KIT_MSG_SELECT_HELP: return 0;
        case KIT_MSG_GET_PROPERTY:
        case KIT_MSG_SET_PROPERTY: {
            // mp1: control id (0: the window itself) and property number;
            // mp2: the value to set. The answer of a get is the value.
            _WINDOW* object = WindowFromHandle(window);
            if (object == nullptr) return 0;
            // A short-lived object bound to the id lets one path serve windows, controls and menu
            // items. With id 101 and KIT_PROP_ENABLED in mp1 and 0 in mp2, a set disables control
            // 101; with id 0 the window itself is the target.
            _WINDOW control;
            const _WINDOW* target = object;
            if (SHORT1FROMMP(mp1) != 0) {
                control.Set(*object, SHORT1FROMMP(mp1));
                target = &control;
            }
            if (message == KIT_MSG_GET_PROPERTY) return target->GetProperty(SHORT2FROMMP(mp1));
            const_cast<_WINDOW*>(target)->SetProperty(SHORT2FROMMP(mp1), static_cast<long>(mp2));
            return 1;
        }
        // These messages end here, so a default procedure passed in does not see them. A window
        // that wants them must handle them before calling this function.
        case KIT_MSG_INIT_WINDOW:
        case KIT_MSG_RELAYOUT:
        case KIT_MSG_THREAD_ENDED:
            return 0;
        default: break;
    }
    if (defaultProc != nullptr) return defaultProc(window, message, mp1, mp2);
    return WinDefWindowProc(window, message, mp1, mp2);
}

namespace {

// Enter: the focused push button, else the default button.
bool PressDefaultButton(kit::HostWidget* host) {
    // A focused push button wins even if another is the default. If the focus is elsewhere, or on
    // a disabled button, the first enabled default button is pressed; with none the key is not
    // used and travels on to Qt.
    QWidget* focus = QApplication::focusWidget();
    for (const auto& control : host->Controls())
        if (control->Widget() == focus && qobject_cast<QPushButton*>(focus) != nullptr && focus->isEnabled()) {
            control->Command(control->Id());
            return true;
        }
    for (const auto& control : host->Controls())
        if (control->IsDefaultButton() && control->Widget()->isEnabled()) {
            control->Command(control->Id());
            return true;
        }
    return false;
}

}  // namespace

MRESULT WinDefDlgProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    kit::HostWidget* host = kit::HostFromHandle(window);
    switch (message) {
        case WM_COMMAND:
            // The command's id becomes the result of the loop: a dialog whose button 5 is pressed
            // returns 5 from Process, unless its own procedure handles the command and does not
            // pass it on.
            if (host != nullptr && host->Window() != nullptr) host->Window()->self->Dismiss(SHORT1FROMMP(mp1));
            return 0;
        case WM_CLOSE:
            // Closing is turned into command 2, sent through the window's own procedure, which may
            // refuse it. If it passes the command on, the dialog is dismissed and its loop returns
            // 2. Escape below takes the same way, with a push button as the source.
            return kit::SendKitMessage(window, WM_COMMAND, MPFROM2SHORT(2, 0), MPFROM2SHORT(CMDSRC_OTHER, 0));
        case WM_CHAR: {
            if (host == nullptr || (SHORT1FROMMP(mp1) & KC_KEYUP)) return 0;
            USHORT vk = SHORT2FROMMP(mp2);
            if (vk == VK_NEWLINE || vk == VK_ENTER) return PressDefaultButton(host) ? 1 : 0;
            if (vk == VK_ESC) {
                kit::SendKitMessage(window, WM_COMMAND, MPFROM2SHORT(2, 0), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
                return 1;
            }
            return WinDefWindowProc(window, message, mp1, mp2);
        }
        default: return WinDefWindowProc(window, message, mp1, mp2);
    }
}

MRESULT WinDefWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    (void)mp1;
    switch (message) {
        case WM_CLOSE:
            // A frame's loop ends with code 0; since Dismiss hides dialogs only, the frame stays
            // on screen until it is unloaded or hidden.
            if (kit::HostWidget* host = kit::HostFromHandle(window))
                if (host->Window() != nullptr) host->Window()->self->Dismiss(0);
            return 0;
        case WM_CHAR:
            if (SHORT2FROMMP(mp2) == VK_F1 && !(SHORT1FROMMP(mp1) & KC_KEYUP)) {
                if (kit::HostWidget* host = kit::HostFromHandle(window)) kit::ShowHelpForWindow(host);
                return 1;
            }
            return 0;
        case WM_MENUSELECT: return 1;
        case KIT_MSG_QUERY_QUIT: return 1;
        default: return 0;
    }
}

MRESULT WinSendMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    return kit::SendKitMessage(window, message, mp1, mp2);
}

bool WinPostMsg(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    if (window == 0 || window == HWND_DESKTOP) return false;
    if (!kit::GuiReady()) return false;
    // The lambda copies its values because the caller has long returned when it runs; memory that
    // mp1 or mp2 point to must last until then. True means queued, not delivered: if the window is
    // gone by then, the message is dropped.
    kit::PostToGuiThread([=] { kit::SendKitMessage(window, message, mp1, mp2); });
    return true;
}

HWND WinWindowFromID(HWND parent, int id) {
    HWND result = 0;
    RunOnGuiThread([&] {
        if (kit::HostWidget* host = kit::HostFromHandle(parent))
            if (kit::Control* control = host->FindControl(id)) result = control->Handle();
    });
    return result;
}

void GuiBroadcastMsg(const _WINDOW& window, ULONG message, MPARAM mp1, MPARAM mp2) {
    RunOnGuiThread([&] {
        Target t = Resolve(window.impl());
        if (t.host == nullptr) return;
        // Handles are collected before the first message, because a receiver may destroy controls
        // or dialogs and so invalidate the lists being walked. A handle that dies on the way is
        // simply not found. Nested hosts of any depth get the message, but their controls do not.
        std::vector<HWND> handles;
        for (const auto& control : t.host->Controls()) handles.push_back(control->Handle());
        for (kit::HostWidget* child : t.host->findChildren<kit::HostWidget*>()) handles.push_back(child->Handle());
        for (HWND handle : handles) kit::SendKitMessage(handle, message, mp1, mp2);
    });
}

// Tab, back tab, arrows and mnemonics are the toolkit's own; nothing left.
bool GuiTabbing(HWND, MPARAM, MPARAM) { return false; }

// The background is filled from the window's colours before WM_PAINT.
void GuiFillBackground(HWND) {}

MRESULT GuiPaintBackground(HWND window) {
    const HPS ps = WinBeginPaint(window, 0, nullptr);
    if (WinIsWindowShowing(window)) GuiFillBackground(window);
    WinEndPaint(ps);
    return 0;
}

void GuiMainWindowNotLoaded() {
    WinMessageBox(&GuiDesktopWindow(), &GuiDesktopWindow(),
                  "The application main window could not be loaded.  See GUIKIT.DBG for details.",
                  "GUI kit runtime error", 0, MB_MOVEABLE | MB_ERROR | MB_CANCEL);
}

bool WinIsWindowShowing(HWND window) {
    bool showing = false;
    RunOnGuiThread([&] {
        // isVisible is false when a parent is hidden, even if the widget itself was shown. An
        // unknown handle counts as not showing.
        if (kit::HostWidget* host = kit::HostFromHandle(window))
            showing = host->isVisible();
        else if (kit::Control* control = kit::ControlFromHandle(window))
            showing = control->Widget()->isVisible();
    });
    return showing;
}

void WinInvalidateRect(HWND window, bool includeChildren) {
    RunOnGuiThread([&] {
        QWidget* widget = kit::HostFromHandle(window);
        if (widget == nullptr)
            if (kit::Control* control = kit::ControlFromHandle(window)) widget = control->Widget();
        if (widget == nullptr) return;
        // update() only marks the widget; painting happens later in the event loop, and several
        // calls are merged into one WM_PAINT.
        widget->update();
        if (includeChildren)
            for (QWidget* child : widget->findChildren<QWidget*>()) child->update();
    });
}

void WinShowWindow(HWND window, bool show) {
    RunOnGuiThread([&] {
        if (kit::HostWidget* host = kit::HostFromHandle(window))
            host->setVisible(show);
        else if (kit::Control* control = kit::ControlFromHandle(window))
            control->Widget()->setVisible(show);
    });
}

// Nothing is recorded here: LoadWindow finds its classes through FindControlFactory, which
// RegisterControlClass feeds.
bool WinRegisterClass(HAB, const char*, FrameProc, ULONG, ULONG) { return true; }

HPS WinBeginPaint(HWND window, HPS, void*) { return window; }
bool WinEndPaint(HPS) { return true; }

bool WinAlarm(HWND, ULONG kind) {
    GuiBeep(kind == WA_ERROR ? 2 : 1);
    return true;
}

bool WinSetFocus(HWND, HWND window) {
    bool done = false;
    RunOnGuiThread([&] {
        QWidget* widget = kit::HostFromHandle(window);
        if (widget == nullptr)
            if (kit::Control* control = kit::ControlFromHandle(window)) widget = control->Widget();
        if (widget == nullptr) return;
        widget->setFocus(Qt::OtherFocusReason);
        // True says that the widget exists and was asked to take the focus, not that it has it; a
        // hidden or disabled widget does not get it.
        done = true;
    });
    return done;
}

HWND WinQueryFocus(HWND) {
    HWND result = 0;
    RunOnGuiThread([&] {
        QWidget* focus = QApplication::focusWidget();
        // Runs at most once, as the step sets host to null. The innermost control that contains
        // the focus is reported, otherwise its window; with no focus in the kit's windows the
        // result is 0.
        for (kit::HostWidget* host = kit::HostOf(focus); host != nullptr; host = nullptr) {
            if (kit::Control* control = kit::ControlOfWidget(host, focus))
                result = control->Handle();
            else
                result = host->Handle();
        }
    });
    return result;
}

String WinQueryWindowText(HWND window) {
    String text;
    RunOnGuiThread([&] {
        if (kit::HostWidget* host = kit::HostFromHandle(window))
            text = kit::Title(host);
        else if (kit::Control* control = kit::ControlFromHandle(window))
            control->GetText(KIT_PROP_TEXT, text);
    });
    return text;
}

void GuiSetFont(const _WINDOW& window, const String& font) {
    RunOnGuiThread([&] {
        Target t = Resolve(window.impl());
        kit::SetPresFont(t.host, t.control, font);
    });
}

String GuiGetFont(const _WINDOW& window) {
    String font;
    RunOnGuiThread([&] {
        Target t = Resolve(window.impl());
        if (t.control != nullptr)
            font = t.control->KitFont();
        else if (t.host != nullptr)
            font = t.host->fontName;
        if (font.IsEmpty()) font = String();
    });
    return font;
}

HSWITCH WinAddSwitchEntry(const SWCNTRL* entry) {
    if (entry == nullptr) return 0;
    // The length is limited to the array's size, since a title that fills it has no closing zero.
    String title(entry->szSwtitle, strnlen(entry->szSwtitle, sizeof entry->szSwtitle));
    HWND window = entry->hwnd;
    RunOnGuiThread([&] {
        if (kit::HostWidget* host = kit::HostFromHandle(window)) kit::SetTitle(host, title);
    });
    // The window's handle doubles as the handle of the entry, which lets WinChangeSwitchEntry find
    // the window again. Without a window 1 is returned, because 0 means failure.
    return window != 0 ? window : 1;
}

bool WinChangeSwitchEntry(HSWITCH entry, const SWCNTRL* update) {
    if (update == nullptr) return false;
    SWCNTRL copy = *update;
    // The update may leave the window out; the entry itself then names it. For entry 0x10005 and
    // an update with hwnd 0, the title of window 0x10005 changes.
    if (copy.hwnd == 0) copy.hwnd = entry;
    WinAddSwitchEntry(&copy);
    return true;
}

// The entry is the window's title: nothing to remove.
bool WinRemoveSwitchEntry(HSWITCH) { return true; }

#include "moc_window_internal.cpp"

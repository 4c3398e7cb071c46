// The test driver: input a person would give, sent as real Qt events to the
// real widgets of loaded windows.
#include "kit/test_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QThread>
#include <QtTest/QTest>

#include <algorithm>
#include <mutex>
#include <vector>

#include "window_internal.h"

namespace kit::test {

namespace {

// Carries out each action inside OnGui, which runs it on the GUI thread and turns the outcome into
// a bool, with the reason for a failure kept for DriverError. An action on a window first finds
// its target and refuses one a person could not use: hidden, disabled or behind a modal window. It
// then sends mouse and key events and, for menus and lists, checks that each step took effect
// before the next. The reason is a single text shared by all threads, so read it before the next
// action replaces it. Queries and event pumping go straight to the GUI thread and leave it alone.
std::mutex errorMutex;
String lastError;

void SetError(const String& text) {
    std::lock_guard lock(errorMutex);
    lastError = text;
}

// Returns false so that an action can record its reason and give up in one return statement.
bool Fail(const String& text) {
    SetError(text);
    return false;
}

Qt::KeyboardModifiers QtModifiers(unsigned modifiers) {
    Qt::KeyboardModifiers out;
    if (modifiers & kShift) out |= Qt::ShiftModifier;
    if (modifiers & kCtrl) out |= Qt::ControlModifier;
    if (modifiers & kAlt) out |= Qt::AltModifier;
    return out;
}

void Pump(int rounds) {
    for (int i = 0; i < rounds; ++i) QApplication::processEvents(QEventLoop::AllEvents);
}

// Key presses and releases as the window system delivers them. Each event
// gets a timestamp of its own: the kit's key router tells events apart by it.
void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // Counts up across all calls, so a press and its release differ too: the first pair gets 2 and
    // 3. It needs no lock because keys are sent from the GUI thread only.
    static quint64 stamp = 1;
    // sendEvent runs the handlers before it returns, so the press may already have deleted the
    // target. The QPointer turns null then, where the plain pointer would dangle.
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    press.setTimestamp(++stamp);
    QCoreApplication::sendEvent(target, &press);
    if (!guard) return;  // the key closed its window
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    release.setTimestamp(++stamp);
    QCoreApplication::sendEvent(target, &release);
}

struct KeyCode {
    int key;
    QString text;
};

// Pairs a key with the text it types. Keys that give no character carry an empty text, so an entry
// does not insert anything for them.
KeyCode CodeOf(Key key) {
    switch (key) {
        case Key::Enter: return {Qt::Key_Return, QStringLiteral("\r")};
        case Key::PadEnter: return {Qt::Key_Enter, QStringLiteral("\r")};
        case Key::Escape: return {Qt::Key_Escape, QString(QChar(27))};
        case Key::Tab: return {Qt::Key_Tab, QStringLiteral("\t")};
        case Key::BackTab: return {Qt::Key_Backtab, QString()};
        case Key::Space: return {Qt::Key_Space, QStringLiteral(" ")};
        case Key::Backspace: return {Qt::Key_Backspace, QString(QChar(8))};
        case Key::Delete: return {Qt::Key_Delete, QString()};
        case Key::Insert: return {Qt::Key_Insert, QString()};
        case Key::Up: return {Qt::Key_Up, QString()};
        case Key::Down: return {Qt::Key_Down, QString()};
        case Key::Left: return {Qt::Key_Left, QString()};
        case Key::Right: return {Qt::Key_Right, QString()};
        case Key::Home: return {Qt::Key_Home, QString()};
        case Key::End: return {Qt::Key_End, QString()};
        case Key::PageUp: return {Qt::Key_PageUp, QString()};
        case Key::PageDown: return {Qt::Key_PageDown, QString()};
        // The remaining keys are taken as function keys by their distance from F1: two places
        // after Key::F1 gives Qt::Key_F3. This relies on the function keys standing in a row in
        // Key, and any other new key needs a case of its own above.
        default: return {Qt::Key_F1 + (static_cast<int>(key) - static_cast<int>(Key::F1)), QString()};
    }
}

// The Qt key of a character: Latin-1 keys are their upper-case code.
int KeyOfChar(QChar c) {
    if (c == u'\r' || c == u'\n') return Qt::Key_Return;
    if (c == u'\t') return Qt::Key_Tab;
    if (c.unicode() < 0x20) return 0;
    return c.toUpper().unicode();
}

HostWidget* HostOf(const _WINDOW& window) { return HostFromHandle(window.Handle()); }

// A modal window over this one keeps a person's input away from it.
bool BlockedByModal(QWidget* widget) {
    QWidget* top = widget->window();
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || modal == top) return false;
    // This comes before the application-modal test, which would otherwise also block a dialog
    // opened by the modal window itself.
    for (QWidget* w = top; w != nullptr; w = w->parentWidget())
        if (w == modal) return false;  // a window of the modal one
    if (modal->windowModality() == Qt::ApplicationModal) return true;
    for (QWidget* w = modal->parentWidget(); w != nullptr; w = w->parentWidget())
        if (w->window() == top) return true;  // window-modal over this one
    return false;
}

String Describe(const _WINDOW& window, int id) {
    return "control " + GuiStr(id) + " of window " + GuiStr(static_cast<long>(window.Id()));
}

// The widget of control id that a person could reach, or nullptr with the
// reason set.
QWidget* Reachable(const _WINDOW& window, int id, Control** controlOut = nullptr) {
    HostWidget* host = HostOf(window);
    if (host == nullptr) {
        SetError("window " + GuiStr(static_cast<long>(window.Id())) + " is not loaded");
        return nullptr;
    }
    QWidget* widget = host;
    if (id != 0) {
        Control* control = host->FindControl(id);
        if (control == nullptr || control->Widget() == nullptr) {
            SetError("no " + Describe(window, id));
            return nullptr;
        }
        if (controlOut != nullptr) *controlOut = control;
        widget = control->Widget();
    }
    // Qt counts a widget as visible or enabled only if its parents are too, so a control in a
    // hidden or disabled window is caught here and below.
    if (!widget->isVisible()) {
        SetError(Describe(window, id) + " is not on screen");
        return nullptr;
    }
    if (!widget->isEnabled()) {
        SetError(Describe(window, id) + " is disabled");
        return nullptr;
    }
    if (BlockedByModal(widget)) {
        SetError(Describe(window, id) + " lies behind a modal window");
        return nullptr;
    }
    return widget;
}

// Goes by the Qt class, derived classes included: a status field is a QLabel underneath and so
// reports "static".
String KindOf(const QWidget* widget) {
    if (widget == nullptr) return "other";
    if (qobject_cast<const QPushButton*>(widget)) return "push button";
    if (qobject_cast<const QCheckBox*>(widget)) return "check box";
    if (qobject_cast<const QRadioButton*>(widget)) return "radio button";
    if (qobject_cast<const QLineEdit*>(widget)) return "entry";
    if (qobject_cast<const QListWidget*>(widget)) return "list box";
    if (qobject_cast<const QComboBox*>(widget)) return "drop-down";
    if (qobject_cast<const QGroupBox*>(widget)) return "group box";
    if (qobject_cast<const QLabel*>(widget)) return "static";
    return "other";
}

// Where a click hits a button: on the box of check boxes and radio buttons.
QPoint ClickPoint(QWidget* widget) {
    QPoint centre = widget->rect().center();
    if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
        bool radio = qobject_cast<QRadioButton*>(widget) != nullptr;
        int box = widget->style()->pixelMetric(radio ? QStyle::PM_ExclusiveIndicatorWidth : QStyle::PM_IndicatorWidth,
                                               nullptr, widget);
        return QPoint(std::min(box / 2 + 1, widget->width() / 2), centre.y());
    }
    return centre;
}

void GiveFocus(QWidget* widget) {
    QWidget* target = widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
    // The mouse reason matters for entries: focus by Tab makes a QLineEdit select its whole text,
    // and the first typed character would then replace it.
    target->setFocus(Qt::MouseFocusReason);
}

// The widget a key on control id (0: the focus) goes to.
QWidget* KeyTarget(const _WINDOW& window, int id) {
    QWidget* widget = Reachable(window, id);
    if (widget == nullptr) return nullptr;
    if (id == 0) {
        // The window's own record of its focus widget is used, which holds even while the window
        // is not the active one.
        QWidget* focus = widget->focusWidget();
        return focus != nullptr ? focus : widget;
    }
    GiveFocus(widget);
    return widget->focusProxy() != nullptr ? widget->focusProxy() : widget;
}

// Every open popup (menus, drop-down lists), innermost first.
void ClosePopups() {
    // The limit keeps a popup that refuses to close from hanging the caller.
    for (int guard = 0; guard < 20; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        if (popup == nullptr) break;
        SendKey(popup, Qt::Key_Escape, {}, QString(QChar(27)));
        // Escape may have closed or deleted the popup. It is touched again only if it is still the
        // active one, and is then closed directly.
        if (QApplication::activePopupWidget() == popup) popup->close();
    }
    Pump(1);
}

// Gives a point in viewport coordinates for a click on the row. An index out of range has no item
// and returns false, which DoubleClickListItem relies on as its range check.
bool ListRowPoint(QListWidget* list, int index, QPoint& point) {
    QListWidgetItem* item = list->item(index);
    if (item == nullptr) return false;
    // Scrolling comes first because the item's rectangle depends on the scroll position.
    list->scrollToItem(item);
    QRect rect = list->visualItemRect(item);
    QWidget* viewport = list->viewport();
    // Four pixels into the row, kept inside the viewport: a row scrolled sideways to left = -50
    // would give -46, which becomes 0.
    point = QPoint(std::clamp(rect.left() + 4, 0, viewport->width() - 1), rect.center().y());
    // The click must land on this very item, so the point is looked up again rather than trusted.
    return viewport->rect().contains(point) && list->itemAt(point) == item;
}

// The path of menu actions from the bar down to the item.
std::vector<QAction*> MenuPath(QMenuBar* bar, QAction* item) {
    std::vector<QAction*> path;
    QList<QMenu*> menus = bar->findChildren<QMenu*>();
    QAction* current = item;
    for (int depth = 0; depth < 16 && current != nullptr; ++depth) {
        path.insert(path.begin(), current);
        if (bar->actions().contains(current)) return path;
        QAction* up = nullptr;
        for (QMenu* menu : menus)
            if (menu->actions().contains(current)) up = menu->menuAction();
        current = up;
    }
    return {};
}

// Moves the highlight of an open menu onto action with the cursor keys.
bool CursorTo(QMenu* menu, QAction* action) {
    int steps = static_cast<int>(menu->actions().size()) + 1;
    for (int i = 0; i <= steps; ++i) {
        if (menu->activeAction() == action) return true;
        SendKey(menu, Qt::Key_Down, {}, QString());
    }
    return menu->activeAction() == action;
}

// Opens the menus on the way to an item and leaves it highlighted but not triggered. lastMenu is
// the open menu that holds the item, or null when the item sits in the bar itself; ChooseMenuItem
// decides by this between a click and Return. Both results are set only after the checks for the
// item and its path have passed, so callers start them at null.
bool Highlight(const _WINDOW& frame, int id, QAction** target, QMenu** lastMenu) {
    QWidget* reachable = Reachable(frame, 0);
    if (reachable == nullptr) return false;
    HostWidget* host = HostOf(frame);
    QMenuBar* bar = host->MenuBar();
    QAction* item = host->MenuAction(id);
    if (bar == nullptr || item == nullptr) return Fail("window " + GuiStr(static_cast<long>(frame.Id())) +
                                                       " has no menu item " + GuiStr(id));
    std::vector<QAction*> path = MenuPath(bar, item);
    if (path.empty()) return Fail("menu item " + GuiStr(id) + " is not in the menu bar");
    // A disabled title anywhere on the path makes the item unreachable, even if the item itself is
    // enabled.
    for (QAction* step : path)
        if (!step->isEnabled()) return Fail("menu item " + GuiStr(id) + " is disabled");
    // A popup left open would take the coming mouse input in place of the menu bar.
    ClosePopups();
    *target = item;
    *lastMenu = nullptr;
    QRect title = bar->actionGeometry(path[0]);
    if (title.isEmpty()) return Fail("the menu bar does not show menu item " + GuiStr(id));
    // A bar item without a menu is only pointed at, since a click would already give its command.
    if (path.size() == 1 && path[0]->menu() == nullptr) {
        // The pointer rests on a bar item.
        QMouseEvent move(QEvent::MouseMove, title.center(), bar->mapToGlobal(title.center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        return bar->activeAction() == path[0] ? true : Fail("the menu bar did not highlight item " + GuiStr(id));
    }
    QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, title.center());
    QMenu* menu = path[0]->menu();
    if (menu == nullptr || !menu->isVisible()) return Fail("the menu of item " + GuiStr(id) + " did not open");
    if (path.size() == 1) return true;  // a bar item with a menu: its title is highlighted
    // Level 0 is the bar title that was just clicked. For a path of three, level 1 moves to the
    // submenu title and opens it with Right, and level 2 moves to the item and stops there.
    for (std::size_t level = 1; level < path.size(); ++level) {
        if (!CursorTo(menu, path[level])) return Fail("the cursor keys do not reach menu item " + GuiStr(id));
        if (level + 1 == path.size()) break;
        SendKey(menu, Qt::Key_Right, {}, QString());  // opens the submenu
        QMenu* sub = path[level]->menu();
        if (sub == nullptr || !sub->isVisible()) return Fail("a submenu on the way to item " + GuiStr(id) + " did not open");
        menu = sub;
    }
    *lastMenu = menu;
    return true;
}

// Runs an action on the GUI thread and returns its result. The lambda works on this call's locals
// by reference, so RunOnGuiThread has to finish it before returning.
template <typename Fn>
bool OnGui(Fn fn) {
    bool ok = false;
    RunOnGuiThread([&] {
        SetError(String());
        ok = fn();
        // A helper may have recorded a reason although the action went through in the end, so
        // success clears it again. After a failure it stays.
        if (ok) SetError(String());
        // Delivers what the action has posted, after failures as well, so the caller sees the
        // windows settled.
        Pump(3);
    });
    return ok;
}

}  // namespace

// Reports hidden, disabled and blocked controls too, unlike the actions, which refuse them. If the
// window is not loaded or has no such control, found stays unset and no reason is recorded.
ControlInfo FindControl(const _WINDOW& window, int id) {
    ControlInfo info;
    RunOnGuiThread([&] {
        HostWidget* host = HostOf(window);
        if (host == nullptr) return;
        Control* control = host->FindControl(id);
        if (control == nullptr || control->Widget() == nullptr) return;
        QWidget* widget = control->Widget();
        info.found = true;
        if (const DialogResource* resource = host->Resource())
            for (int i = 0; i < resource->controlCount; ++i)
                if (resource->controls[i].id == id) info.className = resource->controls[i].className;
        info.kind = KindOf(widget);
        info.visible = widget->isVisible();
        info.enabled = widget->isEnabled();
        QWidget* focus = widget->window()->focusWidget();
        // The focus may sit on an inner part, such as the line edit of a drop-down, and still
        // counts as the control's.
        info.focused = focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
    });
    return info;
}

// Walks up from the focus widget until it meets a control's widget, so a focused inner part leads
// to its control and the innermost of nested controls wins. Gives 0 if the window is not loaded or
// no control has the focus.
int FocusedControl(const _WINDOW& window) {
    int id = 0;
    RunOnGuiThread([&] {
        HostWidget* host = HostOf(window);
        if (host == nullptr) return;
        QWidget* focus = host->window()->focusWidget();
        for (QWidget* w = focus; w != nullptr && id == 0; w = w->parentWidget())
            for (const auto& control : host->Controls())
                if (control->Widget() == w) {
                    id = control->Id();
                    break;
                }
    });
    return id;
}

bool Click(const _WINDOW& window, int id) {
    return OnGui([&] {
        QWidget* widget = Reachable(window, id);
        if (widget == nullptr) return false;
        if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit() != nullptr)
            widget = combo->lineEdit();  // the text part opens a drop-down list
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, ClickPoint(widget));
        return true;
    });
}

// Types at the entry's cursor and keeps the text already there. A line break in the text presses
// Return and may close the window. That fails only if characters are left to type, as the check
// stands before each one.
bool TypeText(const _WINDOW& window, int id, const String& text) {
    return OnGui([&] {
        QWidget* widget = KeyTarget(window, id);
        if (widget == nullptr) return false;
        auto* edit = qobject_cast<QLineEdit*>(widget);
        if (edit == nullptr) return Fail(Describe(window, id) + " takes no typing");
        if (edit->isReadOnly()) return Fail(Describe(window, id) + " is read-only");
        QPointer<QWidget> guard(widget);
        for (QChar c : ToQt(text)) {
            if (!guard) return Fail(Describe(window, id) + " went away while typing");
            SendKey(widget, KeyOfChar(c), {}, QString(c));
        }
        return true;
    });
}

bool PressKey(const _WINDOW& window, int id, Key key, unsigned modifiers) {
    return OnGui([&] {
        QWidget* widget = KeyTarget(window, id);
        if (widget == nullptr) return false;
        KeyCode code = CodeOf(key);
        // With Ctrl or Alt held the key is a command, so it carries no text that an entry could
        // insert.
        QString text = (modifiers & (kCtrl | kAlt)) ? QString() : code.text;
        // Qt reports Shift+Tab as a key of its own, Backtab, with Shift still among the modifiers.
        if (key == Key::Tab && (modifiers & kShift)) code.key = Qt::Key_Backtab;
        SendKey(widget, code.key, QtModifiers(modifiers), text);
        return true;
    });
}

// Shift changes letters only: 'a' types "A", but '5' stays "5". For a shifted symbol pass the
// symbol itself.
bool PressChar(const _WINDOW& window, int id, char character, unsigned modifiers) {
    return OnGui([&] {
        QWidget* widget = KeyTarget(window, id);
        if (widget == nullptr) return false;
        QChar c = QChar::fromLatin1(character);
        int key = KeyOfChar(c);
        if (key == 0) return Fail("no key gives character " + GuiStr(static_cast<long>(character)));
        QString text;
        if (modifiers & kCtrl) {
            // Ctrl+C, for example, gives 'C' - 'A' + 1 = 3. With Ctrl held, characters that are
            // not letters carry no text.
            if (c.isLetter()) text = QString(QChar(c.toUpper().unicode() - 'A' + 1));  // the control character
        } else if (!(modifiers & kAlt)) {
            text = (modifiers & kShift) ? QString(c.toUpper()) : QString(c);
        }
        SendKey(widget, key, QtModifiers(modifiers), text);
        return true;
    });
}

// Selects in a list box with the mouse and in a drop-down with the cursor keys. The modifiers
// apply to list boxes only, where they can extend or toggle a selection; a drop-down ignores them.
bool SelectListItem(const _WINDOW& window, int id, int index, unsigned modifiers) {
    return OnGui([&] {
        QWidget* widget = Reachable(window, id);
        if (widget == nullptr) return false;
        if (auto* list = qobject_cast<QListWidget*>(widget)) {
            QPoint point;
            if (index < 0 || index >= list->count()) return Fail(Describe(window, id) + " has no item " + GuiStr(index));
            if (!ListRowPoint(list, index, point)) return Fail("item " + GuiStr(index) + " cannot be reached");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, QtModifiers(modifiers), point);
            return true;
        }
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (index < 0 || index >= combo->count()) return Fail(Describe(window, id) + " has no item " + GuiStr(index));
            ClosePopups();
            QWidget* opener = combo;
            if (combo->lineEdit() != nullptr) opener = combo->lineEdit();
            QTest::mouseClick(opener, Qt::LeftButton, Qt::NoModifier, opener->rect().center());
            if (!combo->view()->isVisible()) combo->showPopup();  // an editable one opens at its arrow
            QWidget* view = combo->view();
            if (!view->isVisible()) return Fail("the list of " + Describe(window, id) + " did not open");
            // Home makes the count independent of the item selected before: index 2 is then two
            // presses of Down.
            SendKey(view, Qt::Key_Home, {}, QString());
            for (int i = 0; i < index; ++i) SendKey(view, Qt::Key_Down, {}, QString());
            // The keys may pass over rows that cannot be selected, so the row reached is compared
            // before Return accepts it.
            if (combo->view()->currentIndex().row() != index)
                return Fail("the cursor keys do not reach item " + GuiStr(index));
            SendKey(view, Qt::Key_Return, {}, QStringLiteral("\r"));
            return true;
        }
        return Fail(Describe(window, id) + " is no list");
    });
}

void SimulateWindowFrames(int left, int top, int right, int bottom, bool knownAtOnce) {
    RunOnGuiThread([&] {
        // The kit:: is needed. Without it the name would mean this very function, whose parameters
        // accept these arguments by conversion, and the call would compile and recurse without
        // end.
        kit::SimulateWindowFrames(true, left, top, right, bottom);
        kit::SimulatedFramesKnown(knownAtOnce);
    });
}

// Completes a simulation started with knownAtOnce false, then runs events so that windows can
// react to the frame sizes.
void TellWindowFrames() {
    RunOnGuiThread([] { kit::SimulatedFramesKnown(true); });
    PumpEvents();
}

void EndWindowFrames() {
    RunOnGuiThread([] { kit::SimulateWindowFrames(false, 0, 0, 0, 0); });
}

// The mouse counterpart of SelectListItem for drop-downs.
bool PickListItem(const _WINDOW& window, int id, int index) {
    return OnGui([&] {
        QWidget* widget = Reachable(window, id);
        if (widget == nullptr) return false;
        auto* combo = qobject_cast<QComboBox*>(widget);
        if (combo == nullptr) return Fail(Describe(window, id) + " is no drop-down");
        if (index < 0 || index >= combo->count()) return Fail(Describe(window, id) + " has no item " + GuiStr(index));
        ClosePopups();
        // The cast gives both branches one type; the line edit and the drop-down pointers do not
        // convert to each other.
        QWidget* opener = combo->lineEdit() != nullptr ? static_cast<QWidget*>(combo->lineEdit()) : combo;
        QTest::mouseClick(opener, Qt::LeftButton, Qt::NoModifier, opener->rect().center());
        QAbstractItemView* view = combo->view();
        // SelectListItem calls showPopup when the click opens nothing; here the click has to open
        // the list, or the action fails.
        if (!view->isVisible()) return Fail("the list of " + Describe(window, id) + " did not open");
        // Uses the drop-down's own column and root, so the index names the row the list shows even
        // in a model with several columns or levels.
        const QModelIndex item = combo->model()->index(index, combo->modelColumn(), combo->rootModelIndex());
        view->scrollTo(item);
        const QPoint point = view->visualRect(item).center();
        if (!view->viewport()->rect().contains(point)) return Fail("item " + GuiStr(index) + " cannot be reached");
        // The pointer moves onto the item, then clicks it.
        QMouseEvent move(QEvent::MouseMove, point, view->viewport()->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(view->viewport(), &move);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // Choosing an item closes the list, so one still open means that the click did not count
        // as a choice.
        if (view->isVisible()) return Fail("the list of " + Describe(window, id) + " stayed open after the click");
        return true;
    });
}

bool DoubleClickListItem(const _WINDOW& window, int id, int index) {
    return OnGui([&] {
        QWidget* widget = Reachable(window, id);
        if (widget == nullptr) return false;
        auto* list = qobject_cast<QListWidget*>(widget);
        if (list == nullptr) return Fail(Describe(window, id) + " is no list box");
        QPoint point;
        if (!ListRowPoint(list, index, point)) return Fail(Describe(window, id) + " has no reachable item " + GuiStr(index));
        // A double-click reaches a widget as press, release, double-click, release. The plain
        // click supplies the first two and the last call the final release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        return true;
    });
}

// Leaves the menu open on success, so that the highlighted state can be examined; CloseMenus ends
// it.
bool HighlightMenuItem(const _WINDOW& frame, int id) {
    return OnGui([&] {
        QAction* item = nullptr;
        QMenu* menu = nullptr;
        return Highlight(frame, id, &item, &menu);
    });
}

bool ChooseMenuItem(const _WINDOW& frame, int id) {
    return OnGui([&] {
        QAction* item = nullptr;
        QMenu* menu = nullptr;
        if (!Highlight(frame, id, &item, &menu)) return false;
        // Such an item is refused only after it has been highlighted, so its menus are still open
        // when this fails.
        if (item->menu() != nullptr) return Fail("menu item " + GuiStr(id) + " opens a menu, it gives no command");
        if (menu == nullptr) {
            QMenuBar* bar = HostOf(frame)->MenuBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(item).center());
        } else {
            SendKey(menu, Qt::Key_Return, {}, QStringLiteral("\r"));
        }
        ClosePopups();
        return true;
    });
}

void CloseMenus() {
    RunOnGuiThread([] { ClosePopups(); });
}

namespace {

// A point of the window's client that no control covers.
bool BackgroundPoint(QWidget* client, QPoint& point) {
    for (int y = 2; y < client->height(); y += 3)
        for (int x = 2; x < client->width(); x += 3)
            if (client->childAt(x, y) == nullptr) {
                point = QPoint(x, y);
                return true;
            }
    return false;
}

// Compares without the ampersands that mark shortcut letters, so "&Open" is found as "Open". The
// first match wins.
QAction* ActionLabelled(QMenu* menu, const QString& label) {
    for (QAction* action : menu->actions()) {
        QString text = action->text();
        text.remove(u'&');
        if (text == label) return action;
    }
    return nullptr;
}

}  // namespace

// The item may be a path through submenus, with '/' between the labels: "View/Zoom" opens View and
// chooses Zoom in it. A label that itself contains a slash cannot be named.
bool ChooseContextMenuItem(const _WINDOW& window, int id, const String& item) {
    return OnGui([&] {
        QWidget* widget = Reachable(window, id);
        if (widget == nullptr) return false;
        ClosePopups();
        QWidget* hit = nullptr;
        QPoint at;
        if (id == 0) {
            // The client is searched rather than the whole window, which keeps the click off parts
            // such as the menu bar.
            widget = HostOf(window)->Client();
            if (!BackgroundPoint(widget, at)) return Fail("window " + GuiStr(static_cast<long>(window.Id())) +
                                                         " shows no background between its controls");
            hit = widget;
        } else {
            // The innermost part under the pointer gets the click (a list's viewport).
            const QPoint centre = widget->rect().center();
            hit = widget->childAt(centre);
            if (hit == nullptr) hit = widget;
            at = hit->mapFrom(widget, centre);
        }
        QTest::mousePress(hit, Qt::RightButton, Qt::NoModifier, at);
        // Platforms differ in whether the press or the release asks for a context menu. The
        // request is sent by hand only if the press opened nothing, so the menu is not asked for
        // twice.
        if (QApplication::activePopupWidget() == nullptr) {
            // Where the press alone does not ask for the menu, the release does.
            QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, hit->mapToGlobal(at));
            QApplication::sendEvent(hit, &menuEvent);
        }
        QTest::mouseRelease(hit, Qt::RightButton, Qt::NoModifier, at);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) return Fail("no context menu opened on " + Describe(window, id));
        const QStringList labels = ToQt(item).split(u'/');
        // Each round handles one menu level. A failure part way leaves the menus open; the next
        // action that works with menus or drop-downs closes them before it starts.
        for (int level = 0; level < labels.size(); ++level) {
            QAction* action = ActionLabelled(menu, labels[level]);
            if (action == nullptr) return Fail("the context menu has no item \"" + FromQt(labels[level]) + "\"");
            if (!action->isEnabled()) return Fail("the context menu item \"" + FromQt(labels[level]) + "\" is disabled");
            if (!CursorTo(menu, action)) return Fail("the cursor keys do not reach \"" + FromQt(labels[level]) + "\"");
            if (level + 1 == labels.size()) {
                if (action->menu() != nullptr) return Fail("\"" + item + "\" opens a menu, it gives no command");
                SendKey(menu, Qt::Key_Return, {}, QStringLiteral("\r"));
                break;
            }
            SendKey(menu, Qt::Key_Right, {}, QString());
            if (action->menu() == nullptr || !action->menu()->isVisible())
                return Fail("\"" + FromQt(labels[level]) + "\" opens no submenu");
            menu = action->menu();
        }
        ClosePopups();
        return true;
    });
}

namespace {
QMessageBox* ShownBox() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) return box;
    return nullptr;
}
}  // namespace

// Gives a null String when no message box is shown, and leaves the driver's reason unchanged.
String ShownMessageBoxText() {
    String text;
    RunOnGuiThread([&] {
        if (QMessageBox* box = ShownBox()) text = ShownText(box, box->text());
    });
    return text;
}

// The label is compared in full, without the button's ampersands.
bool ClickMessageBoxButton(const String& label) {
    return OnGui([&] {
        QMessageBox* box = ShownBox();
        if (box == nullptr) return Fail("no message box is shown");
        for (QAbstractButton* button : box->buttons()) {
            QString text = button->text();
            text.remove(u'&');
            if (text == ToQt(label)) {
                // The click may close the box and destroy its buttons, so the loop is left at
                // once.
                QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
                return true;
            }
        }
        return Fail("the message box has no button \"" + label + "\"");
    });
}

namespace {
QFileDialog* ShownFileDialog() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QFileDialog*>(top); dialog != nullptr && dialog->isVisible()) return dialog;
    return nullptr;
}

// The view of the dialog's folder that is on screen (list or details).
QAbstractItemView* FileDialogView(QFileDialog* dialog) {
    // These are the object names inside Qt's own file dialog. A native dialog of the platform has
    // no such widgets and cannot be driven this way.
    for (const char* name : {"listView", "treeView"})
        if (auto* view = dialog->findChild<QAbstractItemView*>(QLatin1String(name)); view != nullptr && view->isVisible())
            return view;
    return nullptr;
}
}  // namespace

String ShownFileDialogFolder() {
    String folder;
    RunOnGuiThread([&] {
        if (QFileDialog* dialog = ShownFileDialog()) folder = PathFromQt(dialog->directory().absolutePath());
    });
    return folder;
}

// Opens the entry whose shown name equals the given one exactly, by a double-click on its row. It
// fails if the row does not appear within five seconds.
bool OpenInFileDialog(const String& name) {
    return OnGui([&] {
        QFileDialog* dialog = ShownFileDialog();
        if (dialog == nullptr) return Fail("no file dialog is shown");
        QAbstractItemView* view = FileDialogView(dialog);
        if (view == nullptr) return Fail("the file dialog shows no folder");
        const QString wanted = QtPath(name);
        // The folder is read on a thread of Qt's: wait for its row.
        QModelIndex row;
        QElapsedTimer waited;
        waited.start();
        while (!row.isValid() && waited.elapsed() < 5000) {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()) && !row.isValid(); ++r) {
                const QModelIndex index = model->index(r, 0, view->rootIndex());
                if (model->data(index, Qt::DisplayRole).toString() == wanted) row = index;
            }
            if (!row.isValid()) {
                // This loop holds the GUI thread, and the rows found by the reading thread arrive
                // there as events. Without pumping here the list would never fill.
                Pump(1);
                QThread::msleep(10);
            }
        }
        if (!row.isValid()) return Fail("the file dialog lists no \"" + name + "\"");
        // No events are pumped between finding the row and using it: a plain QModelIndex is not
        // kept up to date when the model changes.
        view->scrollTo(row);
        const QPoint point = view->visualRect(row).center();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        return true;
    });
}

bool TypeInFileDialog(const String& name) {
    return OnGui([&] {
        QFileDialog* dialog = ShownFileDialog();
        if (dialog == nullptr) return Fail("no file dialog is shown");
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (edit == nullptr || !edit->isVisible()) return Fail("the file dialog has no name field");
        edit->setFocus(Qt::OtherFocusReason);
        // Ctrl+A and Backspace clear a name the dialog may have filled in, so the typed one does
        // not join onto it.
        SendKey(edit, Qt::Key_A, Qt::ControlModifier, QString());
        SendKey(edit, Qt::Key_Backspace, {}, QString(QChar(8)));
        QPointer<QLineEdit> guard(edit);
        for (QChar c : QtPath(name)) {
            if (!guard) return Fail("the file dialog went away while typing");
            SendKey(edit, KeyOfChar(c), {}, QString(c));
        }
        // The name completer's list goes as a click elsewhere takes it (Esc
        // would also empty the field).
        if (QCompleter* completer = edit->completer(); completer != nullptr && completer->popup() != nullptr)
            completer->popup()->hide();
        Pump(1);
        // The pump may have let the dialog close, so the field is checked once more before Return
        // goes to it.
        if (!guard) return Fail("the file dialog went away while typing");
        SendKey(edit, Qt::Key_Return, {}, QStringLiteral("\r"));
        return true;
    });
}

// The widget paints itself into the picture rather than being copied from the screen, so a window
// that is covered or behind a modal one can be saved too.
bool GrabPng(const _WINDOW& window, const String& path) {
    return OnGui([&] {
        QWidget* widget = WidgetFromHandle(window.Handle());
        if (widget == nullptr) return Fail("window " + GuiStr(static_cast<long>(window.Id())) + " is not loaded");
        if (!widget->grab().save(QtPath(path), "PNG")) return Fail("cannot write " + path);
        return true;
    });
}

void PumpEvents(int rounds) {
    RunOnGuiThread([rounds] { Pump(rounds); });
}

// Can be called from any thread, since the lock alone guards the text, and the result is built
// before the lock is released. After a successful action it is a null String.
String DriverError() {
    std::lock_guard lock(errorMutex);
    return lastError;
}

}  // namespace kit::test

// Keys of a frame's menu bar, as on PM: Alt+letter opens the menu title
// underlining that letter before any control of the window hears it, F10
// opens the menu bar's first menu, and a notebook
// tab's letter turns to its page where neither a title nor a control of the
// page on view claims it.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

#include "window_internal.h"

namespace kit {

namespace {

// The letter of Alt+letter; null for any other key.
QChar AltLetter(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (!(mods & Qt::AltModifier) || (mods & (Qt::ControlModifier | Qt::MetaModifier))) return {};
    // Qt's codes of letters and digits are their upper-case Latin-1 characters.
    const int key = event->key();
    if (key > 0 && key < 0x100 && QChar(static_cast<char16_t>(key)).isLetterOrNumber())
        return QChar(static_cast<char16_t>(key)).toUpper();
    return {};
}

bool IsF10(const QKeyEvent* event) {
    return event->key() == Qt::Key_F10 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The frame a key was pressed in (its pages included), when it has a menu bar.
QMenuBar* MenuBarOf(QWidget* receiver) {
    auto* frame = qobject_cast<HostWidget*>(receiver->window());
    if (frame == nullptr || frame->MenuBar() == nullptr || !frame->MenuBar()->isVisible()) return nullptr;
    return frame->MenuBar();
}

QAction* TitleWithMnemonic(QMenuBar* bar, QChar c) {
    if (bar == nullptr) return nullptr;
    for (QAction* title : bar->actions())
        if (title->isVisible() && !title->isSeparator() && MnemonicOf(title->text()) == c) return title;
    return nullptr;
}

// A control on view that Qt's own mnemonics would reach with c.
bool ControlWithMnemonic(QWidget* window, QChar c) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible() || !widget->isEnabled()) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            text = button->text();
        else if (auto* label = qobject_cast<QLabel*>(widget); label != nullptr && label->buddy() != nullptr)
            text = label->text();
        else if (auto* box = qobject_cast<QGroupBox*>(widget); box != nullptr && box->isCheckable())
            text = box->title();
        if (!text.isEmpty() && MnemonicOf(text) == c) return true;
    }
    return false;
}

bool TabClaims(QWidget* receiver, QChar c) {
    QWidget* window = receiver->window();
    return qobject_cast<HostWidget*>(window) != nullptr && !ControlWithMnemonic(window, c) &&
           NotebookTabWithMnemonic(window, c, false);
}

// Opens a title's menu with its first item highlighted, as the bar does
// for its own letter keys.
bool forwarding = false;
void OpenTitle(QMenuBar* bar, QAction* title) {
    const QChar c = MnemonicOf(title->text());
    QKeyEvent letter(QEvent::KeyPress, c.isNull() ? 0 : c.unicode(), Qt::AltModifier,
                     c.isNull() ? QString() : QString(c.toLower()));
    forwarding = true;
    if (!c.isNull()) QCoreApplication::sendEvent(bar, &letter);
    forwarding = false;
    if (bar->activeAction() != title) bar->setActiveAction(title);
}

// F10: the first menu of the bar (F10 in an open menu closes it).
void OpenFirstMenu(QMenuBar* bar) {
    for (QAction* title : bar->actions())
        if (title->isVisible() && !title->isSeparator() && title->isEnabled()) {
            OpenTitle(bar, title);
            return;
        }
}

}  // namespace

QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] == u'&') {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

bool MenuKeyClaimed(QWidget* receiver, const QKeyEvent* event) {
    const QChar c = AltLetter(event);
    if (c.isNull()) return false;
    if (auto* bar = qobject_cast<QMenuBar*>(receiver)) return TitleWithMnemonic(bar, c) != nullptr;
    if (TitleWithMnemonic(MenuBarOf(receiver), c) != nullptr) return true;
    return TabClaims(receiver, c);
}

bool HandleMenuKey(QWidget* receiver, const QKeyEvent* event) {
    if (forwarding) return false;
    QMenuBar* bar = qobject_cast<QMenuBar*>(receiver);
    if (bar == nullptr) bar = MenuBarOf(receiver);
    if (IsF10(event)) {
        if (qobject_cast<QMenu*>(receiver->window()) != nullptr) {
            // F10 in an open menu leaves the menu bar.
            for (int guard = 0; guard < 20 && QApplication::activePopupWidget() != nullptr; ++guard)
                QApplication::activePopupWidget()->close();
            return true;
        }
        if (bar == nullptr) return false;
        OpenFirstMenu(bar);
        return true;
    }
    const QChar c = AltLetter(event);
    if (c.isNull()) return false;
    if (QAction* title = TitleWithMnemonic(bar, c)) {
        OpenTitle(bar, title);
        return true;
    }
    if (qobject_cast<QMenuBar*>(receiver) != nullptr) return false;
    if (TabClaims(receiver, c)) return NotebookTabWithMnemonic(receiver->window(), c, true);
    return false;
}

}  // namespace kit

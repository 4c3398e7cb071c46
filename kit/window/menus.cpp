// Menu bars with highlight notices, and accelerator tables, of frames.
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPointer>
#include <QShortcut>

#include <cctype>
#include <map>
#include <vector>

#include "window_internal.h"

namespace kit {

namespace {

// Commands arrive after the menu or key has finished, as posted messages do.
void PostCommand(HostWidget* host, int id, USHORT source) {
    // The guard reads null once the frame is gone, so a command still queued at that moment
    // reaches no procedure.
    QPointer<HostWidget> guard(host);
    QMetaObject::invokeMethod(
        host,
        [guard, id, source] {
            if (guard) CallProcedure(guard, WM_COMMAND, MPFROM2SHORT(id, 0), MPFROM2SHORT(source, 0));
        },
        Qt::QueuedConnection);
}

// Sends WM_MENUSELECT when an item of this menu is highlighted, by pointer or by cursor keys. The
// notice goes out at once, unlike commands, which PostCommand queues.
void ConnectHighlight(HostWidget* host, QMenu* menu) {
    QObject::connect(menu, &QMenu::hovered, host, [host](QAction* action) {
        // An action without the property reads as 0. Separators never get one, and an item whose
        // id is 0 sends no notice.
        int id = action->property("kitId").toInt();
        if (id != 0) CallProcedure(host, WM_MENUSELECT, MPFROM2SHORT(id, 0), 0);
    });
}

int KeyOfVirtual(unsigned short vk) {
    // Relies on the function keys being consecutive on both sides: VK_F5 is VK_F1 + 4 and gives
    // Qt::Key_F1 + 4, which is Qt::Key_F5.
    if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
    switch (vk) {
        case VK_BACKSPACE: return Qt::Key_Backspace;
        case VK_TAB: return Qt::Key_Tab;
        case VK_BACKTAB: return Qt::Key_Backtab;
        case VK_NEWLINE: return Qt::Key_Return;
        case VK_ENTER: return Qt::Key_Enter;
        case VK_ESC: return Qt::Key_Escape;
        case VK_SPACE: return Qt::Key_Space;
        case VK_PAGEUP: return Qt::Key_PageUp;
        case VK_PAGEDOWN: return Qt::Key_PageDown;
        case VK_END: return Qt::Key_End;
        case VK_HOME: return Qt::Key_Home;
        case VK_LEFT: return Qt::Key_Left;
        case VK_UP: return Qt::Key_Up;
        case VK_RIGHT: return Qt::Key_Right;
        case VK_DOWN: return Qt::Key_Down;
        case VK_INSERT: return Qt::Key_Insert;
        case VK_DELETE: return Qt::Key_Delete;
        // Zero means no Qt key. AcceleratorSequence turns it into an empty sequence, and
        // AttachAccelerators skips that entry.
        default: return 0;
    }
}

}  // namespace

// The key sequence of an accelerator entry; empty when it has none.
QKeySequence AcceleratorSequence(const AcceleratorResource& entry) {
    int key = 0;
    if (entry.flags & AF_VIRTUALKEY) {
        key = KeyOfVirtual(entry.key);
    } else if (entry.key >= 0x20 && entry.key < 0x7F) {
        // Qt's codes of the printable characters are their upper-case ASCII.
        key = std::toupper(entry.key);
    }
    if (key == 0) return QKeySequence();
    int modifiers = 0;
    if (entry.flags & AF_CONTROL) modifiers |= Qt::CTRL;
    if (entry.flags & AF_ALT) modifiers |= Qt::ALT;
    // Shift counts for virtual keys alone. A character entry was upper-cased above, so 's' and 'S'
    // with AF_CONTROL both become Ctrl+S, and a Shift flag on them adds nothing.
    if ((entry.flags & AF_SHIFT) && (entry.flags & AF_VIRTUALKEY)) modifiers |= Qt::SHIFT;
    return QKeySequence(key | modifiers);
}

// Builds the menu bar from a flat list in which each item carries its depth. Levels 0, 1, 1, 0
// give a title with two items under it, then a second title.
void AttachMenu(HostWidget* host, const MenuResource* menu) {
    auto* bar = new QMenuBar(host);
    QObject::connect(bar, &QMenuBar::hovered, host, [host](QAction* action) {
        int id = action->property("kitId").toInt();
        if (id != 0) CallProcedure(host, WM_MENUSELECT, MPFROM2SHORT(id, 0), 0);
    });
    std::vector<QMenu*> open;  // the submenu of each level
    for (int i = 0; i < menu->count; ++i) {
        const MenuItemResource& item = menu->items[i];
        int level = item.level < 0 ? 0 : item.level;
        // At this point open holds one submenu for each level above the current one, so an item
        // may go at most one level deeper than that.
        if (level > static_cast<int>(open.size())) continue;  // a child without its submenu
        // Closes the submenus at this depth and below. The check above keeps level within the
        // size, so this can shrink the list but never add null entries.
        open.resize(level);
        // An item is a submenu if its style says so or if the next entry lies one level deeper. An
        // empty submenu therefore needs MIS_SUBMENU.
        bool hasChildren = (item.style & MIS_SUBMENU) ||
                           (i + 1 < menu->count && menu->items[i + 1].level == level + 1);
        QAction* action = nullptr;
        // Separators leave the loop early: they get no id, no command and no entry in the host's
        // table of actions.
        if (item.style & MIS_SEPARATOR) {
            if (level == 0)
                action = bar->addSeparator();
            else
                action = open.back()->addSeparator();
            continue;
        }
        QString text = MnemonicText(String(item.text != nullptr ? item.text : ""));
        if (hasChildren) {
            QMenu* sub = level == 0 ? bar->addMenu(text) : open.back()->addMenu(text);
            ConnectHighlight(host, sub);
            action = sub->menuAction();
            open.push_back(sub);
        } else {
            action = level == 0 ? bar->addAction(text) : open.back()->addAction(text);
            int id = item.id;
            // The id is copied into the handler, which outlives the loop's reference to the
            // resource entry.
            QObject::connect(action, &QAction::triggered, host, [host, id] { PostCommand(host, id, CMDSRC_MENU); });
        }
        action->setProperty("kitId", item.id);
        if (item.attributes & MIA_DISABLED) action->setEnabled(false);
        if (item.attributes & MIA_CHECKED) {
            action->setCheckable(true);
            action->setChecked(true);
        }
        // Filed by id so that accelerators can later find the item through MenuAction and see
        // whether it is enabled.
        host->AddMenuAction(item.id, action);
    }
    host->SetMenuBar(bar);
}

void AttachAccelerators(HostWidget* host, const AcceleratorTableResource* table) {
    // Upper and lower case of a letter are one Qt key: keep the first.
    std::map<QKeySequence, int> commands;
    for (int i = 0; i < table->count; ++i) {
        QKeySequence sequence = AcceleratorSequence(table->entries[i]);
        if (!sequence.isEmpty() && commands.find(sequence) == commands.end())
            commands[sequence] = table->entries[i].command;
    }
    for (const auto& [sequence, command] : commands) {
        auto* shortcut = new QShortcut(sequence, host);
        shortcut->setContext(Qt::WindowShortcut);
        int id = command;
        // The item is looked up at each key press, not when the table is attached, so enabling or
        // disabling it later takes effect. A command without a menu item is always sent.
        const auto send = [host, id] {
            // A disabled menu item of the same id takes no key either.
            if (QAction* item = host->MenuAction(id); item != nullptr && !item->isEnabled()) return;
            PostCommand(host, id, CMDSRC_ACCELERATOR);
        };
        QObject::connect(shortcut, &QShortcut::activated, host, send);
        // Qt emits this signal instead of activated when several shortcuts share the key, so both
        // are connected to the same handler.
        QObject::connect(shortcut, &QShortcut::activatedAmbiguously, host, send);
    }
}

}  // namespace kit

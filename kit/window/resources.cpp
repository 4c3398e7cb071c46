// Resource tables, dialog units, the bottom-left origin and GUIKIT.DBG.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

#include "window_internal.h"

namespace {

// Keeps pointers to the rows, not copies: registered arrays have to stay in place and unchanged
// for as long as anything may look them up. The module is part of the key, so two modules can use
// the same id.
template <typename T>
struct Table {
    // Guards the map alone; a row found is read after the lock is released.
    std::mutex mutex;
    std::map<std::pair<int, int>, const T*> byId;

    void Add(const T* rows, int count, int module) {
        std::lock_guard lock(mutex);
        // A row with a module and id already present replaces the earlier one, so registering the
        // same table twice does no harm.
        for (int i = 0; i < count; ++i) byId[{module, rows[i].id}] = &rows[i];
    }
    const T* Find(int module, int id) {
        std::lock_guard lock(mutex);
        auto it = byId.find({module, id});
        return it == byId.end() ? nullptr : it->second;
    }
};

// Built at the first call, so registering works even from the constructor of a static object in
// another source file.
Table<DialogResource>& Dialogs() {
    static Table<DialogResource> table;
    return table;
}
Table<MenuResource>& Menus() {
    static Table<MenuResource> table;
    return table;
}
Table<AcceleratorTableResource>& Accelerators() {
    static Table<AcceleratorTableResource> table;
    return table;
}

Table<HelpTableResource>& HelpTables() {
    static Table<HelpTableResource> table;
    return table;
}

}  // namespace

void GuiRegisterDialogs(const DialogResource* dialogs, int count, int module) {
    Dialogs().Add(dialogs, count, module);
}
void GuiRegisterMenus(const MenuResource* menus, int count, int module) { Menus().Add(menus, count, module); }
void GuiRegisterAccelerators(const AcceleratorTableResource* tables, int count, int module) {
    Accelerators().Add(tables, count, module);
}
void GuiRegisterHelpTables(const HelpTableResource* tables, int count, int module) {
    HelpTables().Add(tables, count, module);
}

namespace kit {

const DialogResource* FindDialog(int module, int id) { return Dialogs().Find(module, id); }
const MenuResource* FindMenu(int module, int id) { return Menus().Find(module, id); }
const AcceleratorTableResource* FindAccelerators(int module, int id) { return Accelerators().Find(module, id); }
const HelpTableResource* FindHelpTable(int module, int id) { return HelpTables().Find(module, id); }

// Opened and closed for every line, so each line is handed over before the next step of the
// program. If the file can't be opened, the line is dropped without a word.
void WriteDebugLine(const String& line) {
    std::FILE* file = std::fopen("GUIKIT.DBG", "a");
    if (file == nullptr) return;
    std::fprintf(file, "%s\n", line.c_str());
    std::fclose(file);
}

DialogMetrics MetricsOf(const QFont& font) {
    QFontMetrics metrics(font);
    static const QString sample = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Adding half the sample's 52 letters rounds to the nearest pixel: a width of 390 gives (390 +
    // 26) / 52 = 8, where plain division would give 7.
    int average = (metrics.horizontalAdvance(sample) + sample.size() / 2) / static_cast<int>(sample.size());
    return {average > 0 ? average : 6, metrics.height() > 0 ? metrics.height() : 13};
}

// Horizontal units are quarters of the character width, vertical ones eighths of its height, and y
// counts up from the parent's bottom. With a character height of 16 and a parent of 400, y 8 and
// cy 16 become 16 and 32 pixels, so the top is 400 - 16 - 32 = 352.
QRect DialogUnitsToQt(const DialogMetrics& m, int x, int y, int cx, int cy, int parentHeight) {
    int px = x * m.avgCharWidth / 4;
    int py = y * m.charHeight / 8;
    int width = cx * m.avgCharWidth / 4;
    int height = cy * m.charHeight / 8;
    return QRect(px, parentHeight - py - height, width, height);
}

// A window is measured against the whole primary screen even if it has a parent widget.
int ParentHeightOf(const QWidget* widget) {
    if (widget->isWindow() || widget->parentWidget() == nullptr) {
        QScreen* screen = QGuiApplication::primaryScreen();
        return screen != nullptr ? screen->geometry().height() : 0;
    }
    return widget->parentWidget()->height();
}

long BottomLeftY(const QWidget* widget) {
    return ParentHeightOf(widget) - (widget->y() + widget->height());
}

// Uses the present height, so size the widget first: a later resize keeps the top edge and shifts
// the bottom one.
void MoveBottomLeft(QWidget* widget, long x, long y) {
    widget->move(static_cast<int>(x), static_cast<int>(ParentHeightOf(widget) - y - widget->height()));
}

// "~Save & Exit" becomes "&Save && Exit"; a single & would be taken by Qt as a mnemonic mark.
QString MnemonicText(const String& text) {
    QString in = ToQt(text);
    QString out;
    out.reserve(in.size());
    for (QChar c : in) {
        if (c == u'~')
            out += u'&';
        else if (c == u'&')
            out += QStringLiteral("&&");
        else
            out += c;
    }
    return out;
}

}  // namespace kit

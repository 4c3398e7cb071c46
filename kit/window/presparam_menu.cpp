// "Font..." and "Colours" in the context menu of every window and control:
// what PM's font and colour palettes gave by dropping, applied as a
// presentation-parameter change (WM_PRESPARAMCHANGED), so the programs keep
// them where they keep fonts and colours set any other way.
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

#include <cstdlib>
#include <memory>
#include <optional>

#include "kit/test_hook.h"
#include "window_internal.h"

namespace kit {

namespace {

struct PresTarget {
    HostWidget* host = nullptr;  // a loaded window...
    Control* control = nullptr;  // ...or one of its controls
    QWidget* Widget() const { return control != nullptr ? control->Widget() : host; }
};

// The window or control whose own widget this is; none for the inner parts
// of a control (a list's viewport), which hand the event on to it.
PresTarget TargetOf(QWidget* widget) {
    PresTarget target;
    if (widget == nullptr) return target;
    if (auto* host = qobject_cast<HostWidget*>(widget)) {
        target.host = host;
        return target;
    }
    HostWidget* host = nullptr;
    for (QWidget* up = widget->parentWidget(); up != nullptr && host == nullptr; up = up->parentWidget())
        host = qobject_cast<HostWidget*>(up);
    if (host == nullptr || host->Window() == nullptr) return target;
    if (widget == host->Client()) {
        target.host = host;
        return target;
    }
    for (const auto& control : host->Controls())
        if (control->Widget() == widget) target.control = control.get();
    return target;
}

// Text controls keep their own menu (cut, copy, paste).
bool HasOwnMenu(const QWidget* widget) {
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    return combo != nullptr && combo->isEditable();
}

String FontNameOf(const PresTarget& target) {
    return target.control != nullptr ? target.control->KitFont() : target.host->fontName;
}

long ColourOf(const PresTarget& target, int which) {
    return target.control != nullptr ? target.control->GetColour(which) : target.host->colours[which];
}

// Where the widget shows text: lists and other scrolled views on their base.
QColor ShownColour(const QWidget* widget, int which) {
    const bool view = qobject_cast<const QAbstractScrollArea*>(widget) != nullptr;
    if (which == 3) return widget->palette().color(view ? QPalette::Base : QPalette::Window);
    return widget->palette().color(view ? QPalette::Text : QPalette::WindowText);
}

// The dialog finds a font's style by name, and the generic name ("Normal")
// is not among those of most faces ("Book", "Regular"): it would start on
// the face's first style, often an italic one.
QFont WithStyleName(const QFont& font) {
    const QString family = QFontInfo(font).family();
    QFont named = font;
    int best = -1;
    for (const QString& style : QFontDatabase::styles(family)) {
        // Oblique styles are not italic to the database, but slanted all the same.
        const QFont styled = QFontDatabase::font(family, style, 10);
        if ((styled.style() != QFont::StyleNormal) != font.italic()) continue;
        const int distance = std::abs(static_cast<int>(styled.weight()) - static_cast<int>(font.weight()));
        if (best < 0 || distance < best) {
            best = distance;
            named.setFamily(family);
            named.setStyleName(style);
        }
    }
    return named;
}

// The dialogs answer null / -1 for Cancel.
String PickFont(QWidget* owner, const QFont& current, const String& currentName) {
    if (TestHook* hook = TestHook::Active()) return hook->TakeFontDialog(currentName);
    auto dialog = std::make_unique<QFontDialog>(owner->window());
    dialog->setOption(QFontDialog::DontUseNativeDialog, true);
    // A fixed-pitch text (a report) keeps its columns with any face offered.
    // The faces are listed when the font is set, so the option comes first.
    if (QFontInfo(current).fixedPitch()) dialog->setOption(QFontDialog::MonospacedFonts, true);
    dialog->setCurrentFont(WithStyleName(current));
    dialog->setWindowTitle(QStringLiteral("Font"));
    const std::optional<int> code = ExecUnlessTakenByOwner(dialog);
    if (code != QDialog::Accepted) return String();
    return KitNameOfFont(dialog->selectedFont());
}

long PickColour(QWidget* owner, const QColor& current, const String& title) {
    if (TestHook* hook = TestHook::Active()) return hook->TakeColourDialog(title);
    auto dialog = std::make_unique<QColorDialog>(current, owner->window());
    dialog->setOption(QColorDialog::DontUseNativeDialog, true);
    dialog->setWindowTitle(ToQt(title));
    const std::optional<int> code = ExecUnlessTakenByOwner(dialog);
    if (code != QDialog::Accepted) return -1;
    const QColor colour = dialog->selectedColor();
    return (static_cast<long>(colour.red()) << 16) | (colour.green() << 8) | colour.blue();
}

// The window may go while the menu or a dialog is open: it is looked up
// again from its widget each time.
void ChangeFont(const QPointer<QWidget>& widget) {
    PresTarget target = TargetOf(widget.data());
    if (target.Widget() == nullptr) return;
    const String name = PickFont(target.Widget(), target.Widget()->font(), FontNameOf(target));
    target = TargetOf(widget.data());
    if (name.IsNull() || target.Widget() == nullptr) return;
    SetPresFont(target.host, target.control, name);
}

void ChangeColour(const QPointer<QWidget>& widget, int which) {
    PresTarget target = TargetOf(widget.data());
    if (target.Widget() == nullptr) return;
    const long own = ColourOf(target, which);
    QColor current = ShownColour(target.Widget(), which);
    if (own >= 0) current = QColor((own >> 16) & 0xFF, (own >> 8) & 0xFF, own & 0xFF);
    const long rgb = PickColour(target.Widget(), current, which == 3 ? "Background Colour" : "Foreground Colour");
    target = TargetOf(widget.data());
    if (rgb < 0 || target.Widget() == nullptr) return;
    SetPresColour(target.host, target.control, which, rgb);
}

// The right button only asks for the menu: in a list it does not select
// the line under it, so a selection made for Copy stays.
bool KeepsSelection(QWidget* widget, const QMouseEvent* event) {
    if (event->button() != Qt::RightButton) return false;
    auto* view = qobject_cast<QAbstractItemView*>(widget->parentWidget());
    if (view == nullptr || view->viewport() != widget) return false;
    return TargetOf(view).control != nullptr;
}

class PresParamMenus : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return KeepsSelection(static_cast<QWidget*>(watched), static_cast<QMouseEvent*>(event));
        if (event->type() != QEvent::ContextMenu) return false;
        auto* widget = static_cast<QWidget*>(watched);
        const PresTarget target = TargetOf(widget);
        if (target.Widget() == nullptr || HasOwnMenu(widget)) return false;
        auto* menu = new QMenu(widget);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The dialogs open after the menu has gone, not inside its signal.
        const QPointer<QWidget> guard(widget);
        auto later = [](auto fn) { return [fn] { QTimer::singleShot(0, QApplication::instance(), fn); }; };
        menu->addAction(QStringLiteral("&Font..."), later([guard] { ChangeFont(guard); }));
        QMenu* colours = menu->addMenu(QStringLiteral("&Colours"));
        colours->addAction(QStringLiteral("&Background..."), later([guard] { ChangeColour(guard, 3); }));
        colours->addAction(QStringLiteral("&Foreground..."), later([guard] { ChangeColour(guard, 1); }));
        menu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        event->accept();
        return true;
    }
};

}  // namespace

void InstallPresParamMenus() {
    static PresParamMenus* menus = nullptr;
    if (menus == nullptr && QApplication::instance() != nullptr) {
        menus = new PresParamMenus(QApplication::instance());
        QApplication::instance()->installEventFilter(menus);
    }
}

}  // namespace kit

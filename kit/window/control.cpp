// The control base, the class registry and kit fonts and colours.
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QPalette>

#include <initializer_list>
#include <map>
#include <mutex>
#include <string>

#include "image_control.h"
#include "kit/image.h"
#include "window_internal.h"

namespace kit {

// Holds what the kit's controls share: a registry from class names to factories, the source of
// frame icons, the translation between kit font names and Qt fonts, and the base class that maps
// kit properties onto a QWidget. The registry and the icon provider each have their own mutex, and
// lookups copy the entry out so that it runs without the lock. Font families are resolved once and
// cached. Control works on the widget given to SetWidget and sends its notifications to the owner
// window.
void RegisterStandardControls(std::map<std::string, ControlFactory>& classes);

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ControlFactory> classes;
    // Fills the map directly. Going through RegisterControlClass would enter Classes() again while
    // its static is still being built.
    Registry() { RegisterStandardControls(classes); }
};

// Built on first use, so a registration made during static initialisation also finds the standard
// classes in place.
Registry& Classes() {
    static Registry registry;
    return registry;
}

// Guards the provider returned by Icons(); callers take it before touching the reference.
std::mutex iconMutex;
IconProvider& Icons() {
    static IconProvider provider;
    return provider;
}

}  // namespace

// A later registration under the same name replaces the earlier one, and this includes the
// standard controls.
void RegisterControlClass(const char* className, ControlFactory factory) {
    Registry& r = Classes();
    std::lock_guard lock(r.mutex);
    r.classes[className] = std::move(factory);
}

// A class registered with an empty factory counts as not registered.
bool IsControlClassRegistered(const char* className) { return static_cast<bool>(FindControlFactory(className)); }

// Returns a copy, so the caller can run the factory after the lock is released. An unknown name
// gives an empty factory, and a null name is looked up as the empty one.
ControlFactory FindControlFactory(const char* className) {
    Registry& r = Classes();
    std::lock_guard lock(r.mutex);
    auto it = r.classes.find(className != nullptr ? className : "");
    return it == r.classes.end() ? ControlFactory() : it->second;
}

// An empty provider switches FrameIcon back to the kit's own icon resources.
void SetIconProvider(IconProvider provider) {
    std::lock_guard lock(iconMutex);
    Icons() = std::move(provider);
}

// The icon resource of an id: the installed provider, else the kit's icon
// resources.
QIcon FrameIcon(int module, int id) {
    // Copied under the lock and called outside it, so a provider may itself call SetIconProvider
    // without deadlock.
    IconProvider provider;
    {
        std::lock_guard lock(iconMutex);
        provider = Icons();
    }
    // An installed provider has the last word: even a null icon from it is returned, with no
    // fallback to the resources.
    if (provider) return provider(module, id);
    Image image = GuiLoadIcon(module, id);
    if (image.IsNull()) return QIcon();
    return QIcon(PixmapOf(image));
}

namespace {

// The order of names is the order of preference. If none is installed, the family of the given
// system font is used.
QString FirstFamily(std::initializer_list<const char*> names, QFontDatabase::SystemFont fallback) {
    const QStringList families = QFontDatabase::families();
    for (const char* name : names)
        if (families.contains(QString::fromLatin1(name))) return QString::fromLatin1(name);
    return QFontDatabase::systemFont(fallback).family();
}

// Helv: a face with Helvetica's widths, which the dialog layouts were made for.
// Liberation Sans comes first: its line height is Helv's, Nimbus Sans's is a
// third taller.
const QString& HelvFamily() {
    static const QString family =
        FirstFamily({"Liberation Sans", "Nimbus Sans", "Arial", "Helvetica"}, QFontDatabase::GeneralFont);
    return family;
}

const QString& RomanFamily() {
    static const QString family =
        FirstFamily({"Liberation Serif", "Nimbus Roman", "Times New Roman", "DejaVu Serif"}, QFontDatabase::GeneralFont);
    return family;
}

// The desktop's fixed-pitch font, when it is one; some systems map
// "monospace" to a face that does not claim a fixed pitch, so known fixed
// faces stand in then.
QFont DesktopFixedFont() {
    QFont desktop = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // QFontInfo describes the face actually matched, not the one requested.
    if (QFontInfo(desktop).fixedPitch()) return desktop;
    const QStringList families = QFontDatabase::families();
    for (const char* name : {"DejaVu Sans Mono", "Liberation Mono", "Noto Mono", "Nimbus Mono PS"})
        if (families.contains(QString::fromLatin1(name)) && QFontDatabase::isFixedPitch(QString::fromLatin1(name))) {
            QFont fixed(QString::fromLatin1(name));
            // A desktop font given in pixels has no point size (Qt reports -1), so the substitute
            // then keeps its default size.
            if (desktop.pointSizeF() > 0) fixed.setPointSizeF(desktop.pointSizeF());
            return fixed;
        }
    // Last resort: the desktop's choice, although it does not report a fixed pitch.
    return desktop;
}

// The desktop's fixed-pitch font in points (it may be given in pixels).
double PointsOf(const QFont& font) {
    if (font.pointSizeF() > 0) return font.pointSizeF();
    if (font.pixelSize() > 0) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const double dpi = screen != nullptr && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : 96.0;
        // 16 pixels at 96 dpi make 16 * 72 / 96 = 12 points. Without a usable screen value, 96 dpi
        // is assumed.
        return font.pixelSize() * 72.0 / dpi;
    }
    // 0 means the size is unknown. KitNameOfFont then writes 10, and the minimum in
    // FontFromKitName has no effect.
    return 0;
}

// Only the family is cached; each call builds a fresh font and the caller sets the size.
QFont FixedFont() {
    static const QString family = QFontInfo(DesktopFixedFont()).family();
    QFont font(family);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// Compares case exactly, so callers pass upper-case text. The length test comes first so that Mid
// is not given a negative start.
bool EndsWith(const String& text, const char* tail) {
    const String end(tail);
    return text.Length() >= end.Length() && text.Mid(text.Length() - end.Length()) == end;
}

}  // namespace

double DesktopFixedPoints() {
    static const double points = PointsOf(DesktopFixedFont());
    return points;
}

// Reads "points.face styles": "12.Helv Bold" gives 12 points, the Helv family and bold. An empty
// name, one without a dot or one starting with a dot gives plain Helv at 10 points.
QFont FontFromKitName(const String& name) {
    QFont font(HelvFamily(), 10);
    font.setStyleHint(QFont::SansSerif);
    if (name.IsEmpty()) return font;
    const int dot = name.Find('.');
    if (dot <= 0) return font;
    const int points = static_cast<int>(GuiVal(name.Left(dot)));
    // "Helv Bold", "Tms Rmn Italic": the style words follow the face.
    String face = name.Mid(dot + 1);
    bool bold = false;
    bool italic = false;
    // Strips one style word per pass, in either order: "Helv Bold Italic" loses " Italic", then "
    // Bold", and leaves "Helv". The lengths 5 and 7 include the leading space, so a face such as
    // "Semibold" stays whole.
    for (bool more = true; more;) {
        more = false;
        if (EndsWith(face.Upper(), " BOLD")) {
            bold = more = true;
            face = face.Left(face.Length() - 5);
        } else if (EndsWith(face.Upper(), " ITALIC")) {
            italic = more = true;
            face = face.Left(face.Length() - 7);
        }
    }
    const String upper = face.Upper();
    double size = points;
    // The kit's own names are tested before the installed families, so "Courier" gives the fixed
    // font even where a face of that name exists.
    if (upper == "HELV" || upper == "HELVETICA") {
        font = QFont(HelvFamily());
        font.setStyleHint(QFont::SansSerif);
    } else if (upper == "SYSTEM VIO" || upper == "SYSTEM MONOSPACED" || upper == "COURIER") {
        // PM's bitmap cells were never smaller than a readable screen font.
        font = FixedFont();
        // With a desktop fixed font of 10 points, "8.System VIO" becomes 10 and "12.System VIO"
        // stays 12. The other fixed names keep the size they ask for.
        if (upper == "SYSTEM VIO" && size < DesktopFixedPoints()) size = DesktopFixedPoints();
    } else if (upper == "TMS RMN" || upper == "TIMES NEW ROMAN" || upper == "TIMES") {
        font = QFont(RomanFamily());
        font.setStyleHint(QFont::Serif);
    } else if (QFontDatabase::hasFamily(ToQt(face))) {
        // A face the user picked in the font dialog.
        font = QFont(ToQt(face));
        if (QFontDatabase::isFixedPitch(ToQt(face))) font.setFixedPitch(true);
    } else if (upper.Contains("MONO") || upper.Contains("VIO") || upper.Contains("COURIER")) {
        // Guesses from part of the name, and only once the face is known not to be installed.
        font = FixedFont();
    } else {
        font = QFont(HelvFamily());
        font.setStyleHint(QFont::SansSerif);
    }
    // Size and style come last because the branches above replace the whole font. A size of 0
    // leaves Qt's default.
    if (size > 0) font.setPointSizeF(size);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

String KitNameOfFont(const QFont& font) {
    double points = PointsOf(font);
    if (points <= 0) points = 10;
    String name = GuiStr(static_cast<long>(points + 0.5)) + "." + FromQt(font.family());
    if (font.bold()) name += " Bold";
    if (font.italic()) name += " Italic";
    return name;
}

// Entry 1 is the foreground and entry 3 the background; the other two are not used here. A
// negative value means not set and leaves the palette's colours alone.
void ApplyColours(QWidget* widget, const long colours[4]) {
    QPalette palette = widget->palette();
    // Colours are packed as 0xRRGGBB: 0xFF8000 gives red 255, green 128, blue 0.
    auto colour = [](long rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); };
    QPalette base = widget->parentWidget() ? widget->parentWidget()->palette() : QPalette();
    if (colours[1] >= 0) {
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, colour(colours[1]));
    }
    if (colours[3] >= 0) {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, colour(colours[3]));
        // A plain child widget does not paint its Window colour unless this is on.
        widget->setAutoFillBackground(true);
    }
    widget->setPalette(palette);
}

Control::Control(const ControlContext& context)
    : id_(context.resource->id), handle_(context.handle), owner_(context.owner) {}

Control::~Control() = default;

void Control::SetWidget(QWidget* widget) { widget_ = widget; }

int Control::ParentHeight() const { return widget_ != nullptr ? ParentHeightOf(widget_) : 0; }

// Returns false and leaves value untouched for a property it does not know or while there is no
// widget.
bool Control::GetProperty(int property, long& value) const {
    if (widget_ == nullptr) return false;
    switch (property) {
        case KIT_PROP_X: value = widget_->x(); return true;
        case KIT_PROP_Y: value = BottomLeftY(widget_); return true;
        case KIT_PROP_WIDTH: value = widget_->width(); return true;
        case KIT_PROP_HEIGHT: value = widget_->height(); return true;
        // Asks relative to the parent, so a control counts as visible while its dialog is still
        // hidden.
        case KIT_PROP_VISIBLE: value = widget_->isVisibleTo(widget_->parentWidget()) ? 1 : 0; return true;
        case KIT_PROP_ENABLED: value = widget_->isEnabled() ? 1 : 0; return true;
        default: return false;
    }
}

bool Control::SetProperty(int property, long value) {
    if (widget_ == nullptr) return false;
    switch (property) {
        case KIT_PROP_X: widget_->move(static_cast<int>(value), widget_->y()); return true;
        case KIT_PROP_Y: MoveBottomLeft(widget_, widget_->x(), value); return true;
        case KIT_PROP_WIDTH:
            widget_->resize(static_cast<int>(value), widget_->height());
            return true;
        case KIT_PROP_HEIGHT: {
            // The bottom edge stays where it is.
            long bottom = BottomLeftY(widget_);
            widget_->resize(widget_->width(), static_cast<int>(value));
            MoveBottomLeft(widget_, widget_->x(), bottom);
            return true;
        }
        case KIT_PROP_VISIBLE: widget_->setVisible(value != 0); return true;
        case KIT_PROP_ENABLED: widget_->setEnabled(value != 0); return true;
        default: return false;
    }
}

// The base holds no text or items; false and -1 tell the caller that nothing was done.
bool Control::GetText(int, String&) const { return false; }
bool Control::SetText(int, const String&) { return false; }

int Control::InsertItem(const String&, int) { return -1; }

// With handled set to false, the returned 0 is not an answer to the message.
MRESULT Control::Message(ULONG, MPARAM, MPARAM, bool& handled) {
    handled = false;
    return 0;
}

// Without a widget the colour is only stored. An index outside 0 to 3 is ignored.
void Control::SetColour(int which, long rgb) {
    if (which < 0 || which > 3) return;
    colours_[which] = rgb;
    if (widget_ != nullptr) ApplyColours(widget_, colours_);
}

long Control::GetColour(int which) const { return which >= 0 && which <= 3 ? colours_[which] : -1; }

// An empty name is remembered but leaves the widget's current font in place.
void Control::SetKitFont(const String& name) {
    fontName_ = name;
    if (widget_ != nullptr && !name.IsEmpty()) widget_->setFont(FontFromKitName(name));
}

// Packs the control id low and the code high, the layout a window procedure unpacks from
// WM_CONTROL. The result is the owner's answer.
MRESULT Control::Notify(USHORT code, MPARAM mp2) const {
    return SendKitMessage(owner_, WM_CONTROL, MPFROM2SHORT(id_, code), mp2);
}

// Sends the id passed in, which need not be the control's own, and marks the source as a push
// button.
MRESULT Control::Command(int id) const {
    return SendKitMessage(owner_, WM_COMMAND, MPFROM2SHORT(id, 0), MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
}

}  // namespace kit

// Texts across the Qt boundary. The kit's texts are bytes; Linux texts are
// UTF-8, so valid UTF-8 converts both ways. A byte that starts no UTF-8
// sequence (a log line of an old DOS or Latin-1 code page) shows as one
// character of its own and is never dropped. Text the program set comes
// back as its own bytes while the user leaves it as it is, whatever they
// were; what the user types comes back as UTF-8.
#include <QByteArray>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidgetItem>
#include <QVariant>
#include <QWidget>

#include <string>
#include <vector>

#include "window_internal.h"

namespace kit {

namespace {

// The control range shows the system code page's symbols (the arrows 0x18,
// 0x19, 0x1E and 0x1F of titles), except tab, line ends and the two symbols
// that Latin-1 has elsewhere (0x14, 0x15).
constexpr char16_t kLowGlyphs[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0,      0,
    0x2642, 0x2640, 0,      0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0,      0,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

// Bytes 0x80 to 0x9F have no character in Latin-1: they show as the DOS
// code page 850's letters there (0x81 is its "ü"). 0xA0 to 0xFF show as
// Latin-1.
constexpr char16_t kHighGlyphs[32] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2,
    0x00FB, 0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
};

// One character of a byte that is not part of a UTF-8 sequence.
char16_t ByteGlyph(unsigned char byte) {
    if (byte < 32) return kLowGlyphs[byte] != 0 ? kLowGlyphs[byte] : byte;
    if (byte >= 0x80 && byte < 0xA0) return kHighGlyphs[byte - 0x80];
    return byte;
}

// The text as shown; starts (when given) gets the byte offset at which each
// QChar's character begins, -1 for the second half of a surrogate pair, and
// the text's length at the end.
// True for a byte that shows as itself in Latin-1 and in UTF-8.
bool Plain(unsigned char byte) { return byte < 0x80 && (byte >= 32 || kLowGlyphs[byte] == 0); }

QString Decode(std::string_view bytes, std::vector<int>* starts) {
    std::size_t plain = 0;
    while (plain < bytes.size() && Plain(static_cast<unsigned char>(bytes[plain]))) ++plain;
    if (starts == nullptr) {
        if (plain == bytes.size())  // most texts: ASCII only
            return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
        if (ShowsAsUtf8(bytes.substr(plain)))
            return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // No more characters than bytes.
    QString out(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    char16_t* next = reinterpret_cast<char16_t*>(out.data());
    if (starts != nullptr) starts->reserve(bytes.size() + 1);
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (starts != nullptr) starts->push_back(static_cast<int>(i));
        const int sequence = byte < 0x80 ? 0 : Utf8SequenceLength(bytes, i);
        if (sequence == 0) {
            *next++ = ByteGlyph(byte);
            ++i;
            continue;
        }
        char32_t code = byte & (0x7F >> sequence);
        for (int k = 1; k < sequence; ++k) code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        if (code > 0xFFFF) {
            *next++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            *next++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
            if (starts != nullptr) starts->push_back(-1);
        } else {
            *next++ = static_cast<char16_t>(code);
        }
        i += static_cast<std::size_t>(sequence);
    }
    if (starts != nullptr) starts->push_back(static_cast<int>(bytes.size()));
    out.truncate(static_cast<qsizetype>(next - reinterpret_cast<const char16_t*>(out.constData())));
    return out;
}

std::string Utf8Of(QStringView text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

constexpr char kBytesProperty[] = "kitBytes";
constexpr int kBytesRole = Qt::UserRole + 0x6B74;

QByteArray BytesOf(const String& text) { return QByteArray(text.c_str(), text.Length()); }
String StringOf(const QByteArray& bytes) { return String(bytes.constData(), static_cast<std::size_t>(bytes.size())); }

}  // namespace

bool ShowsAsUtf8(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80 && !Plain(byte)) return false;
    }
    return IsValidUtf8(text);
}

QString ToQt(const String& text) { return Decode(text.View(), nullptr); }

String FromQt(const QString& text) { return String(Utf8Of(text)); }

String FromQt(const QString& shown, const String& original) {
    std::vector<int> starts;
    const QString before = Decode(original.View(), &starts);
    if (shown == before) return original;
    // The head and tail the user left as they were keep their bytes; what
    // lies between is what was typed.
    const qsizetype n = before.size();
    const qsizetype m = shown.size();
    qsizetype head = 0;
    while (head < n && head < m && before[head] == shown[head]) ++head;
    while (head > 0 && starts[static_cast<std::size_t>(head)] < 0) --head;
    qsizetype tail = 0;
    while (tail < n - head && tail < m - head && before[n - 1 - tail] == shown[m - 1 - tail]) ++tail;
    while (tail > 0 && starts[static_cast<std::size_t>(n - tail)] < 0) --tail;
    const std::string_view bytes = original.View();
    const auto headEnd = static_cast<std::size_t>(starts[static_cast<std::size_t>(head)]);
    const auto tailStart = static_cast<std::size_t>(starts[static_cast<std::size_t>(n - tail)]);
    std::string out(bytes.substr(0, headEnd));
    out += Utf8Of(QStringView(shown).mid(head, m - head - tail));
    out += bytes.substr(tailStart);
    return String(std::move(out));
}

QString QtPath(const String& path) { return QString::fromUtf8(path.c_str(), path.Length()); }

String PathFromQt(const QString& path) { return String(Utf8Of(path)); }

void SetShownText(QWidget* widget, const String& text) {
    widget->setProperty(kBytesProperty, ShowsAsUtf8(text.View()) ? QVariant() : QVariant(BytesOf(text)));
}

String ShownText(const QWidget* widget, const QString& shown) {
    const QVariant bytes = widget->property(kBytesProperty);
    return bytes.isValid() ? FromQt(shown, StringOf(bytes.toByteArray())) : FromQt(shown);
}

void SetTitle(QWidget* window, const String& title) {
    SetShownText(window, title);
    window->setWindowTitle(ToQt(title));
}

String Title(const QWidget* window) { return ShownText(window, window->windowTitle()); }

void SetEditText(QLineEdit* edit, const String& text) {
    SetShownText(edit, text);
    edit->setText(ToQt(text));
}

String EditText(const QLineEdit* edit) { return ShownText(edit, edit->text()); }

void KeepItemBytes(QListWidgetItem* item, const String& text) {
    // Only where they are needed: a report list holds 32,000 lines.
    if (!ShowsAsUtf8(text.View()))
        item->setData(kBytesRole, QVariant(BytesOf(text)));
    else if (item->data(kBytesRole).isValid())
        item->setData(kBytesRole, QVariant());
}

String ItemText(const QListWidgetItem* item) {
    const QVariant bytes = item->data(kBytesRole);
    return bytes.isValid() ? FromQt(item->text(), StringOf(bytes.toByteArray())) : FromQt(item->text());
}

void KeepItemBytes(QComboBox* combo, int index, const String& text) {
    combo->setItemData(index, ShowsAsUtf8(text.View()) ? QVariant() : QVariant(BytesOf(text)), kBytesRole);
}

String ItemText(const QComboBox* combo, int index) {
    const QVariant bytes = combo->itemData(index, kBytesRole);
    const QString shown = combo->itemText(index);
    return bytes.isValid() ? FromQt(shown, StringOf(bytes.toByteArray())) : FromQt(shown);
}

String ComboText(const QComboBox* combo) {
    const QLineEdit* edit = combo->lineEdit();
    const QString shown = edit->text();
    const QVariant bytes = edit->property(kBytesProperty);
    if (bytes.isValid() && Decode(bytes.toByteArray().toStdString(), nullptr) == shown)
        return StringOf(bytes.toByteArray());
    // A pick in the list shows the item's text.
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current) == shown) return ItemText(combo, current);
    return EditText(edit);
}

}  // namespace kit

// Images, icon resources, icon files and owner-drawing pointers.
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "image_control.h"
#include "kit/files.h"
#include "window_internal.h"

// An image without data measures 0 by 0.
int Image::Width() const { return data_ ? data_->image.width() : 0; }
int Image::Height() const { return data_ ? data_->image.height() : 0; }

namespace kit {

// Pixels are brought to ARGB32, so code that takes an Image built here can rely on one layout. A
// null QImage becomes an empty Image, which lets callers pass on a failed decode unchecked.
Image ImageFromQImage(const QImage& image) {
    if (image.isNull()) return Image();
    auto data = std::make_shared<Image::Data>();
    data->image = image.convertToFormat(QImage::Format_ARGB32);
    return Image(std::move(data));
}

// The pointer leads into the data the Image shares, so an Image must be kept alive for as long as
// the pointer is used.
const QImage* QImageOf(const Image& image) { return image.IsNull() ? nullptr : &image.Shared()->image; }

// A size of 0 or less keeps the natural size. Otherwise the picture is fitted into a square with
// its proportions kept: 32 by 16 at size 16 becomes 16 by 8.
QPixmap PixmapOf(const Image& image, int size) {
    const QImage* q = QImageOf(image);
    if (q == nullptr) return QPixmap();
    QImage scaled = size > 0 && (q->width() != size || q->height() != size)
                        ? q->scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                        : *q;
    return QPixmap::fromImage(scaled);
}

QImage Halftoned(const QImage& image) {
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // Every other pixel dropped, the rest lightened to grey.
            if ((x + y) % 2 != 0) {
                line[x] = qRgba(0, 0, 0, 0);
                continue;
            }
            // Moves the grey into the upper half of the range: black (0) becomes 128 and white
            // (255) becomes 128 + 127 = 255. Alpha is kept, so transparent parts stay transparent.
            const int grey = 128 + qGray(p) / 2;
            line[x] = qRgba(grey, grey, grey, qAlpha(p));
        }
    }
    return out;
}

namespace {

// ---- Icon resources ----

constexpr IconPaletteEntry kKitPalette[] = {
    {'k', 0x000000}, {'w', 0xFFFFFF}, {'a', 0xC0C0C0}, {'d', 0x808080}, {'r', 0xFF0000}, {'R', 0x800000},
    {'g', 0x00C000}, {'G', 0x006000}, {'b', 0x0000FF}, {'B', 0x000080}, {'y', 0xFFFF00}, {'Y', 0x808000},
    {'c', 0x00FFFF}, {'C', 0x008080}, {'m', 0xFF00FF}, {'M', 0x800080}, {'o', 0xFF8000}, {'n', 0x804000},
};

// The defaulted comparison orders by module, then id, which std::map needs for its keys.
struct IconKey {
    int module;
    int id;
    auto operator<=>(const IconKey&) const = default;
};

// Guards both the table of resources and the cache of drawn images, which have to change together.
std::mutex iconMutex;
// Holds pointers to the registered resources, not copies, so those must stay alive while they are
// in the table.
std::map<IconKey, const IconResource*>& IconTable() {
    static std::map<IconKey, const IconResource*> table;
    return table;
}
std::map<IconKey, Image>& IconCache() {
    static std::map<IconKey, Image> cache;
    return cache;
}

// The icon's own palette is searched first and so can redefine a kit letter. Case matters: r is
// 0xFF0000 and R is 0x800000. The top byte is set to 0xFF to make the colour opaque. An unknown
// letter returns false and leaves rgb unset.
bool PaletteColour(const IconResource& icon, char letter, QRgb& rgb) {
    for (int i = 0; i < icon.paletteCount; ++i) {
        if (icon.palette[i].letter == letter) {
            rgb = 0xFF000000u | static_cast<QRgb>(icon.palette[i].rgb & 0xFFFFFF);
            return true;
        }
    }
    for (const IconPaletteEntry& e : kKitPalette) {
        if (e.letter == letter) {
            rgb = 0xFF000000u | static_cast<QRgb>(e.rgb);
            return true;
        }
    }
    return false;
}

// Sides must be from 1 to 256. Letters without a colour, the rest of a short row and the rows
// after a null one stay transparent; a null row ends the drawing.
QImage DrawIconResource(const IconResource& icon) {
    if (icon.width <= 0 || icon.height <= 0 || icon.width > 256 || icon.height > 256 || icon.rows == nullptr)
        return QImage();
    QImage image(icon.width, icon.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < icon.height; ++y) {
        const char* row = icon.rows[y];
        if (row == nullptr) break;
        const int length = static_cast<int>(std::strlen(row));
        for (int x = 0; x < icon.width && x < length; ++x) {
            QRgb rgb;
            if (PaletteColour(icon, row[x], rgb)) image.setPixel(x, y, rgb);
        }
    }
    return image;
}

// The kit's own program icon: a framed window with a bar chart.
QImage DrawProgramIcon() {
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x20, 0x30, 0x60), 1.5));
    p.setBrush(QColor(0xF4, 0xF6, 0xFA));
    p.drawRoundedRect(QRectF(2.5, 3.5, 27, 25), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2B, 0x4F, 0x9E));
    p.drawRect(QRectF(3.5, 4.5, 25, 5));
    const QColor bars[] = {QColor(0x2E, 0xA0, 0x44), QColor(0x2B, 0x6C, 0xD0), QColor(0xE0, 0x8A, 0x1E)};
    const int heights[] = {9, 14, 6};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        // The bars stand on y = 25 and are 6 apart: the second, 14 high, starts at x = 14 and y =
        // 11.
        p.drawRect(QRectF(8 + i * 6, 25 - heights[i], 4, heights[i]));
    }
    p.setPen(QPen(QColor(0x20, 0x30, 0x60), 1));
    p.drawLine(QPointF(6.5, 25.5), QPointF(26, 25.5));
    return image;
}

// ---- OS/2 icon and bitmap files ----

// The largest side of an icon read from a file.
constexpr int kMaxIconSide = 1024;

// Little-endian, so the bytes 34 12 give 0x1234. Reading outside the data gives 0 instead of
// failing; ReadBitmapHeader relies on this for files cut short, as a header size of 0 is refused
// there.
unsigned U16(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 2 > b.size()) return 0;
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
quint32 U32(const QByteArray& b, qsizetype at) {
    if (at < 0 || at + 4 > b.size()) return 0;
    return U16(b, at) | (static_cast<quint32>(U16(b, at + 2)) << 16);
}

// The fields may be partly filled when a header is refused; use them after ok has been found true.
// bitsAt counts from the start of the whole data, not from this header.
struct Os2Bitmap {
    int width = 0, height = 0, bits = 0;
    QVector<QRgb> colours;
    qsizetype bitsAt = 0;
    bool ok = false;
};

// A BITMAPFILEHEADER (1.x or 2.x) at offset at.
Os2Bitmap ReadBitmapHeader(const QByteArray& b, qsizetype at) {
    Os2Bitmap bm;
    const quint32 offBits = U32(b, at + 10);
    const qsizetype info = at + 14;
    const quint32 cbFix = U32(b, info);
    qsizetype paletteAt = 0;
    int entrySize = 3;
    // The 12-byte header has 16-bit sizes and 3-byte palette entries; the longer ones have 32-bit
    // sizes and 4-byte entries.
    if (cbFix == 12) {
        bm.width = static_cast<int>(U16(b, info + 4));
        bm.height = static_cast<int>(U16(b, info + 6));
        bm.bits = static_cast<int>(U16(b, info + 10));
        paletteAt = info + 12;
    } else if (cbFix >= 16 && cbFix <= 64) {
        bm.width = static_cast<int>(U32(b, info + 4));
        bm.height = static_cast<int>(U32(b, info + 8));
        bm.bits = static_cast<int>(U16(b, info + 14));
        paletteAt = info + cbFix;
        entrySize = 4;
        if (cbFix >= 20 && U32(b, info + 16) != 0) return bm;  // compressed: not handled
    } else {
        return bm;
    }
    // A 32-bit size too large for int turns negative and is refused here as well. The height may
    // be twice the largest side because a mask bitmap stacks two masks.
    if (bm.width <= 0 || bm.height <= 0 || bm.width > kMaxIconSide || bm.height > 2 * kMaxIconSide) return bm;
    if (bm.bits != 1 && bm.bits != 4 && bm.bits != 8 && bm.bits != 24) return bm;
    // Depths up to 8 carry a full palette, for example 16 entries for 4 bits; 24-bit pixels hold
    // their colour directly. Entries are stored blue, green, red.
    if (bm.bits <= 8) {
        const int count = 1 << bm.bits;
        for (int i = 0; i < count; ++i) {
            const qsizetype e = paletteAt + static_cast<qsizetype>(i) * entrySize;
            if (e + 3 > b.size()) return bm;
            bm.colours.push_back(qRgb(static_cast<unsigned char>(b[e + 2]), static_cast<unsigned char>(b[e + 1]),
                                      static_cast<unsigned char>(b[e])));
        }
    }
    bm.bitsAt = static_cast<qsizetype>(offBits);
    // Rows are padded to 4 bytes: 20 pixels of 1 bit take (20 + 31) / 32 * 4 = 4 bytes, and 10
    // pixels of 24 bits take 271 / 32 * 4 = 32.
    const qsizetype stride = ((static_cast<qsizetype>(bm.width) * bm.bits + 31) / 32) * 4;
    // All rows must lie within the data, since PixelOf reads without a bounds check.
    if (bm.bitsAt <= 0 || bm.bitsAt + stride * bm.height > b.size()) return bm;
    bm.ok = true;
    return bm;
}

// Pixel (x, row from the bottom) of a bitmap: a palette index or RGB.
QRgb PixelOf(const QByteArray& b, const Os2Bitmap& bm, int x, int row, int* index) {
    const qsizetype stride = ((static_cast<qsizetype>(bm.width) * bm.bits + 31) / 32) * 4;
    const qsizetype line = bm.bitsAt + stride * row;
    const auto byte = [&](qsizetype at) { return static_cast<unsigned char>(b[line + at]); };
    int i = 0;
    switch (bm.bits) {
        // The leftmost pixel is in the highest bit: x = 10 is in byte 1, shifted right by 5.
        case 1: i = (byte(x / 8) >> (7 - x % 8)) & 1; break;
        // Two pixels to a byte with the left one in the high half, so x = 3 is the low half of
        // byte 1.
        case 4: i = (byte(x / 2) >> (x % 2 == 0 ? 4 : 0)) & 0xF; break;
        case 8: i = byte(x); break;
        default: {
            if (index) *index = 0;
            return qRgb(byte(x * 3 + 2), byte(x * 3 + 1), byte(x * 3));
        }
    }
    if (index) *index = i;
    return i < bm.colours.size() ? bm.colours[i] : qRgb(0, 0, 0);
}

// One icon, pointer or bitmap of a file header at offset at.
QImage DecodeOne(const QByteArray& b, qsizetype at) {
    const QByteArray type = b.mid(at, 2);
    Os2Bitmap first = ReadBitmapHeader(b, at);
    if (!first.ok) return QImage();
    if (type == "BM") {
        QImage image(first.width, first.height, QImage::Format_ARGB32);
        // Rows are stored bottom first, so row 0 goes to the last line of the image.
        for (int y = 0; y < first.height; ++y)
            for (int x = 0; x < first.width; ++x)
                image.setPixel(x, first.height - 1 - y, PixelOf(b, first, x, y, nullptr));
        return image;
    }
    if (type != "IC" && type != "PT" && type != "CI" && type != "CP") return QImage();
    // The first bitmap holds the masks, twice as high: the lower half is the
    // XOR mask, the upper half the AND mask.
    const int h = first.height / 2;
    const int w = first.width;
    if (h <= 0 || first.bits != 1) return QImage();
    Os2Bitmap colour;
    const bool coloured = type == "CI" || type == "CP";
    if (coloured) {
        const qsizetype cbFix = U32(b, at + 14);
        // The colour bitmap's header follows the mask's header and its two palette entries: 14 +
        // 12 + 6 = 32 bytes on with a 12-byte header, 14 + 40 + 8 = 62 with a 40-byte one.
        const qsizetype next = at + 14 + cbFix + (cbFix == 12 ? 6 : 8);
        colour = ReadBitmapHeader(b, next);
        // The loop below reads the colour bitmap with the same x and y as the masks, so its size
        // must match.
        if (!colour.ok || colour.width != w || colour.height != h) return QImage();
    }
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int xorBit = 0, andBit = 0;
            PixelOf(b, first, x, y, &xorBit);
            PixelOf(b, first, x, y + h, &andBit);
            QRgb out;
            // AND 0 is an opaque pixel, coloured from the second bitmap, or white or black by the
            // XOR bit when there is none. AND 1 is transparent unless the XOR bit is set.
            if (andBit == 0) {
                out = coloured ? PixelOf(b, colour, x, y, nullptr) : (xorBit ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            } else {
                out = xorBit ? qRgba(0, 0, 0, 255) : qRgba(0, 0, 0, 0);  // inverted screen shown as black
            }
            image.setPixel(x, h - 1 - y, out);
        }
    }
    return image;
}

}  // namespace

// 26 bytes is a 14-byte file header plus the shortest info header of 12. Data in another format
// gives a null image, and GuiReadIconFile then tries Qt's readers.
QImage DecodeOs2Icon(const QByteArray& bytes) {
    if (bytes.size() < 26) return QImage();
    if (bytes.left(2) != "BA") return DecodeOne(bytes, 0);
    // A bitmap array: the largest of its members.
    QImage best;
    qsizetype at = 0;
    // Follows the chain of array headers, each 14 bytes long with its member right behind it. At
    // most 64 are visited.
    for (int guard = 0; guard < 64 && at >= 0 && at + 14 < bytes.size(); ++guard) {
        if (bytes.mid(at, 2) != "BA") break;
        QImage one = DecodeOne(bytes, at + 14);
        // A null best measures 0, so the first readable member is taken; of equal sizes the
        // earlier one stays.
        if (!one.isNull() && one.width() * one.height() > best.width() * best.height()) best = one;
        const quint32 next = U32(bytes, at + 6);
        // The offset of the next header must grow, so a chain that points back to itself or to an
        // earlier header ends here.
        if (next == 0 || next <= static_cast<quint32>(at)) break;
        at = static_cast<qsizetype>(next);
    }
    return best;
}

// ---- Paint spaces ----

namespace {
// Guards the set of living paint spaces, against which FromHandle checks a handle.
std::mutex spaceMutex;
std::set<const PaintSpace*>& Spaces() {
    static std::set<const PaintSpace*> spaces;
    return spaces;
}
}  // namespace

// Keeps a reference to the painter, which must therefore outlive the paint space.
PaintSpace::PaintSpace(QPainter& painter, int height) : painter_(painter), height_(height) {
    std::lock_guard lock(spaceMutex);
    Spaces().insert(this);
}
PaintSpace::~PaintSpace() {
    std::lock_guard lock(spaceMutex);
    Spaces().erase(this);
}
// The handle is the object's address. It is looked up in the set before anything is read through
// it, so 0 or the handle of a destroyed space gives null.
PaintSpace* PaintSpace::FromHandle(HPS ps) {
    std::lock_guard lock(spaceMutex);
    auto* space = reinterpret_cast<PaintSpace*>(ps);
    return Spaces().count(space) != 0 ? space : nullptr;
}

}  // namespace kit

using namespace kit;

// The array must outlive its registration, as the table points into it. Registering an id again
// replaces the resource, and dropping the cached image makes the next GuiLoadIcon draw the new
// one.
void GuiRegisterIcons(const IconResource* icons, int count, int module) {
    std::lock_guard lock(iconMutex);
    for (int i = 0; i < count; ++i) {
        IconTable()[{module, icons[i].id}] = &icons[i];
        IconCache().erase({module, icons[i].id});
    }
}

Image GuiLoadIcon(int module, int id) {
    std::lock_guard lock(iconMutex);
    auto cached = IconCache().find({module, id});
    if (cached != IconCache().end()) return cached->second;
    auto it = IconTable().find({module, id});
    if (it == IconTable().end()) return Image();
    // A resource that cannot be drawn is cached as an empty image too, and is not tried again
    // until it is registered anew. Unknown ids are not cached, so a later registration is found.
    Image image = ImageFromQImage(DrawIconResource(*it->second));
    IconCache()[{module, id}] = image;
    return image;
}

// Icon 1 of module 0 is the program's own; without it the kit's icon is used, drawn once.
// GuiLoadIcon takes iconMutex, so do not call this with that lock held.
Image GuiProgramIcon() {
    Image own = GuiLoadIcon(0, 1);
    if (!own.IsNull()) return own;
    static const Image kit = ImageFromQImage(DrawProgramIcon());
    return kit;
}

namespace kit {
void UseProgramIcon() {
    // Kept so that a program icon registered later still reaches new windows.
    static Image applied;
    const Image icon = GuiProgramIcon();
    if (icon == applied) return;
    applied = icon;
    QGuiApplication::setWindowIcon(QIcon(PixmapOf(icon)));
}
}  // namespace kit

// Writes PNG whatever the ending of the path, since the format is named explicitly.
bool GuiWriteIconFile(const Image& image, const String& path) {
    const QImage* q = QImageOf(image);
    if (q == nullptr || path.IsEmpty()) return false;
    return q->save(QtPath(path), "PNG");
}

Image GuiReadIconFile(const String& path) {
    // Opened by the name's own bytes: Qt cannot name a file whose name is
    // not UTF-8.
    const int descriptor = path.IsEmpty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) return Image();
    struct stat info {};
    QFile file;
    // The descriptor is closed by hand if one of these steps fails. Once the open has succeeded,
    // AutoCloseHandle passes it to file, and the later returns need no close.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
        !file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return Image();
    }
    // Icon files are small; a huge file is not one.
    if (file.size() > 4 * 1024 * 1024) return Image();
    const QByteArray bytes = file.readAll();
    QImage os2 = DecodeOs2Icon(bytes);
    if (!os2.isNull()) return ImageFromQImage(os2);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A few bytes can claim a picture of any size (the reader fills what the
    // file lacks); an icon is never larger than this.
    reader.setAllocationLimit(16);
    QImage best;
    // The count may be 0 when a format cannot tell it; one read is tried all the same.
    const int count = std::max(1, reader.imageCount());
    for (int i = 0; i < count && i < 64; ++i) {
        // The first picture is read without a jump, because not every format supports jumping.
        if (i > 0 && !reader.jumpToImage(i)) break;
        const QSize claimed = reader.size();
        // The claimed size is checked before the costly decoding. A format that does not report
        // its size passes here, so the decoded picture is measured again below.
        if (claimed.width() > kMaxIconSide || claimed.height() > kMaxIconSide) continue;
        QImage one = reader.read();
        if (one.width() > kMaxIconSide || one.height() > kMaxIconSide) continue;
        if (!one.isNull() && one.width() * one.height() > best.width() * best.height()) best = one;
    }
    return ImageFromQImage(best);
}

Image GuiLoadIconFile(const String& path) {
    Image image = GuiReadIconFile(path);
    return image.IsNull() ? GuiProgramIcon() : image;
}

// ---- Pointers ----

namespace {
std::mutex pointerMutex;
std::map<HPOINTER, Image>& Pointers() {
    static std::map<HPOINTER, Image> pointers;
    return pointers;
}
// Incremented before use, so the first handle is 0x10001. 0 stands for no pointer.
HPOINTER nextPointer = 0x10000;
}  // namespace

// Makes a new handle on each call, even for the same image. The entry stays until WinFreeFileIcon
// removes it.
HPOINTER GuiPointerFromImage(const Image& image) {
    if (image.IsNull()) return 0;
    std::lock_guard lock(pointerMutex);
    const HPOINTER handle = ++nextPointer;
    Pointers()[handle] = image;
    return handle;
}

// Returns the Image by value, so the caller's stays usable if another thread frees the handle
// meanwhile.
Image GuiImageFromPointer(HPOINTER pointer) {
    std::lock_guard lock(pointerMutex);
    auto it = Pointers().find(pointer);
    return it == Pointers().end() ? Image() : it->second;
}

HPOINTER WinLoadFileIcon(const String& file, bool) {
    // The file's own bytes throughout: Qt cannot name a file whose name is
    // not UTF-8.
    String path = file;
    // A bare program name is looked for where it would be started from.
    if (!FileExists(path) && !file.View().empty() && file.View().find('/') == std::string_view::npos) {
        const QString found = QStandardPaths::findExecutable(QtPath(file));
        if (!found.isEmpty()) path = PathFromQt(found);
    }
    // No file, no icon: a program that is not there shows none.
    if (path.IsEmpty() || !FileExists(path)) return 0;
    const int slash = path.FindLastOf("/");
    const String name = path.Mid(slash + 1);
    const int dot = name.FindLastOf(".");
    // The path without its extension: /opt/app.d/run.exe gives /opt/app.d/run, and run.exe gives
    // ./run. The dot is sought in the name alone, so one in a directory does not cut the path.
    const String stem = (slash >= 0 ? path.Left(slash + 1) : String("./")) + (dot < 0 ? name : name.Left(dot));
    // Tried in this order. A candidate that exists but cannot be decoded does not end the search.
    for (const char* ext : {".ico", ".ICO", ".Ico", ".png", ".PNG"}) {
        const String candidate = stem + ext;
        if (FileExists(candidate)) {
            Image image = GuiReadIconFile(candidate);
            if (!image.IsNull()) return GuiPointerFromImage(image);
        }
    }
    return GuiPointerFromImage(GuiProgramIcon());
}

bool WinFreeFileIcon(HPOINTER pointer) {
    std::lock_guard lock(pointerMutex);
    return Pointers().erase(pointer) != 0;
}

// The point gives the lower left corner, with y counted from the bottom, while QPainter counts
// from the top: in a space 100 high, y = 10 with a picture 32 high is drawn from 100 - 10 - 32 =
// 58.
bool WinDrawPointer(HPS ps, long x, long y, HPOINTER pointer, ULONG flags) {
    PaintSpace* space = PaintSpace::FromHandle(ps);
    const Image image = GuiImageFromPointer(pointer);
    const QImage* q = QImageOf(image);
    if (space == nullptr || q == nullptr) return false;
    const QImage shown = (flags & DP_HALFTONED) ? Halftoned(*q) : *q;
    space->Painter().drawImage(QPoint(static_cast<int>(x), space->Height() - static_cast<int>(y) - shown.height()),
                               shown);
    return true;
}

namespace {
std::mutex stateMutex;
// One stack per paint space. Its depth is what counts, as the id of the latest save; the stored
// values are not read.
std::map<HPS, std::vector<int>>& SavedStates() {
    static std::map<HPS, std::vector<int>> saved;
    return saved;
}
}  // namespace

// Returns the new depth as the id, 1 for the first save, or 0 for an unknown handle.
long GpiSavePS(HPS ps) {
    PaintSpace* space = PaintSpace::FromHandle(ps);
    if (space == nullptr) return 0;
    space->Painter().save();
    std::lock_guard lock(stateMutex);
    auto& stack = SavedStates()[ps];
    stack.push_back(1);
    return static_cast<long>(stack.size());
}

// After three saves, id 2 undoes the third and the second and leaves one; a negative id undoes
// one. An id above the depth restores nothing and returns false.
bool GpiRestorePS(HPS ps, long id) {
    PaintSpace* space = PaintSpace::FromHandle(ps);
    if (space == nullptr) return false;
    std::lock_guard lock(stateMutex);
    auto& stack = SavedStates()[ps];
    // id n restores to the state saved n-th; -1 the last one.
    long target = id < 0 ? static_cast<long>(stack.size()) : id;
    bool restored = false;
    while (!stack.empty() && static_cast<long>(stack.size()) >= target) {
        // The stack and the painter must step back together, or the ids would no longer match the
        // painter's states.
        stack.pop_back();
        space->Painter().restore();
        restored = true;
    }
    // The lookup above creates an entry even where nothing was saved, so empty stacks are removed
    // again.
    if (stack.empty()) SavedStates().erase(ps);
    return restored;
}

bool GpiCreateLogColorTable(HPS ps, ULONG, long, long, long, const long*) {
    // Colours are RGB throughout; nothing to switch.
    return PaintSpace::FromHandle(ps) != nullptr;
}

// Images: icon resources, Windows and OS/2 icon files written byte by byte,
// and files that are no icon giving the program's icon.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <string>
#include <vector>

#include "image_control.h"
#include "kit/image.h"
#include "test_resources.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits of v in little-endian order and drops anything higher: 0x1234 becomes
// 0x34, 0x12.
void Put16(Bytes& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so 290 (0x122) is stored as 22 01 00 00.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// Returns the full path in the local 8-bit encoding, or a default String when the file cannot be
// opened. The QFile closes as it goes out of scope, so the bytes are on disk before the caller
// reads them.
String Write(const QTemporaryDir& dir, const char* name, const Bytes& bytes) {
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return String();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return String(path.toLocal8Bit().constData());
}

// A null image gives 0, which is also a fully transparent pixel. Tests therefore assert that the
// image is not null before they check for alpha 0. y counts from the top.
QRgb PixelAt(const Image& image, int x, int y) {
    const QImage* q = kit::QImageOf(image);
    return q != nullptr ? q->pixel(x, y) : 0;
}

// A Windows icon of square 32-bit images, each of one colour (0xRRGGBB).
Bytes WindowsIcon(const std::vector<std::pair<int, std::uint32_t>>& images) {
    Bytes out;
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, static_cast<unsigned>(images.size()));
    // Picture data starts after the 6-byte header and one 16-byte entry per image: 6 + 16 * 3 = 54
    // for three images.
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    std::vector<Bytes> bodies;
    for (const auto& [size, rgb] : images) {
        Bytes body;
        Put32(body, 40);
        Put32(body, static_cast<std::uint32_t>(size));
        Put32(body, static_cast<std::uint32_t>(size * 2));  // colour and mask
        Put16(body, 1);
        Put16(body, 32);
        // Six zero fields complete the 40 bytes announced above (16 written so far, 24 here).
        for (int i = 0; i < 6; ++i) Put32(body, 0);
        for (int p = 0; p < size * size; ++p) {
            // Pixels are stored blue, green, red, alpha, so the low byte of 0xRRGGBB goes first.
            body.push_back(rgb & 0xFF);
            body.push_back((rgb >> 8) & 0xFF);
            body.push_back((rgb >> 16) & 0xFF);
            body.push_back(0xFF);
        }
        // Mask rows hold one bit per pixel, padded to 4 bytes: sizes 16, 24 and 32 all give a
        // stride of 4.
        const int maskStride = ((size + 31) / 32) * 4;
        body.insert(body.end(), static_cast<size_t>(maskStride * size), 0);  // all opaque
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(static_cast<std::uint8_t>(size));
        out.push_back(0);
        out.push_back(0);
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(body.size()));
        Put32(out, offset);
        // The next entry points just past this body. A 16-pixel body takes 40 + 1024 + 64 = 1128
        // bytes, so a second image after an offset of 54 starts at 1182.
        offset += static_cast<std::uint32_t>(body.size());
        bodies.push_back(std::move(body));
    }
    for (const Bytes& body : bodies) out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An OS/2 1.x colour icon ("CI"), 16 x 16, 4 bits: the left half red with a
// blue top band, the right half transparent.
Bytes Os2ColourIcon() {
    constexpr int w = 16;
    constexpr int h = 16;
    constexpr std::uint32_t maskHeader = 14 + 12 + 2 * 3;
    constexpr std::uint32_t colourHeader = 14 + 12 + 16 * 3;
    // Both headers with their palettes come before any pixels: 32 + 74 = 106. The masks take 128
    // bytes, so the colour rows start at 234 and the file ends at 362. These sums must match what
    // is pushed below.
    constexpr std::uint32_t maskBits = maskHeader + colourHeader;
    constexpr std::uint32_t maskSize = 4 * 2 * h;  // 1 bit, rows of 4 bytes, both masks
    constexpr std::uint32_t colourBits = maskBits + maskSize;
    Bytes b;
    // Writes 14 bytes of file header and 12 of bitmap header, 26 together; the caller must append
    // the palette straight after.
    auto header = [&](std::uint32_t offBits, int height, int bits) {
        b.push_back('C');
        b.push_back('I');
        Put32(b, 26);
        Put16(b, 0);
        Put16(b, 0);
        Put32(b, offBits);
        Put32(b, 12);
        Put16(b, w);
        Put16(b, static_cast<unsigned>(height));
        Put16(b, 1);
        Put16(b, static_cast<unsigned>(bits));
    };
    // The mask bitmap is twice as tall as the icon because it stacks the XOR and AND masks.
    header(maskBits, 2 * h, 1);
    for (int i : {0x00, 0xFF}) b.insert(b.end(), 3, static_cast<std::uint8_t>(i));
    header(colourBits, h, 4);
    // All 16 entries are written, the unnamed ones as black, since colourHeader counts 48 palette
    // bytes.
    const std::uint8_t palette[16][3] = {{0, 0, 0}, {0, 0, 0xFF}, {0xFF, 0, 0}};  // blue, green, red order
    for (const auto& entry : palette) b.insert(b.end(), entry, entry + 3);
    // XOR mask rows (from the bottom): 0; AND rows: 0 on the left, 1 on the right.
    for (int row = 0; row < h; ++row) Put32(b, 0);
    // Two bytes cover the 16 pixels and two pad the row to 4 bytes. An AND bit of 1 over an XOR
    // bit of 0 means transparent.
    for (int row = 0; row < h; ++row) {
        b.push_back(0x00);
        b.push_back(0xFF);
        b.push_back(0);
        b.push_back(0);
    }
    // Colour rows from the bottom: the top four (rows 12..15) blue (2), the rest red (1).
    for (int row = 0; row < h; ++row) {
        // Each byte holds two 4-bit palette indexes. Rows 12 to 15 from the bottom are y 3 to 0
        // from the top.
        const std::uint8_t pair = row >= 12 ? 0x22 : 0x11;
        for (int x = 0; x < 8; ++x) b.push_back(x < 4 ? pair : 0);
    }
    return b;
}

const char* const kArrowRows[] = {
    "r.......",
    "rr......",
    "rrr.....",
    "rrrr....",
};
const IconPaletteEntry kOwnPalette[] = {{'r', 0x123456}};
// Both icons share the same rows, so any difference in colour comes from the second one's own
// palette.
const IconResource kResourceIcons[] = {
    {9901, 8, 4, kArrowRows},
    {9902, 8, 4, kArrowRows, kOwnPalette, 1},
};

class ImageTest : public ::testing::Test {
protected:
    // A failed assertion here keeps the test body from running without a usable directory.
    void SetUp() override {
        testres::Register();
        ASSERT_TRUE(dir.isValid());
    }
    QTemporaryDir dir;
};

TEST_F(ImageTest, IconResourcesDrawTheirTablesWithPalettes) {
    GuiRegisterIcons(kResourceIcons, 2);
    const Image kit = GuiLoadIcon(0, 9901);
    ASSERT_FALSE(kit.IsNull());
    EXPECT_EQ(kit.Width(), 8);
    EXPECT_EQ(kit.Height(), 4);
    EXPECT_EQ(PixelAt(kit, 0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(PixelAt(kit, 1, 0)), 0);  // '.' is transparent
    EXPECT_EQ(PixelAt(kit, 3, 3), qRgb(255, 0, 0));
    EXPECT_EQ(PixelAt(GuiLoadIcon(0, 9902), 0, 0), qRgb(0x12, 0x34, 0x56));  // its own palette first
    EXPECT_TRUE(GuiLoadIcon(0, 9903).IsNull());
    EXPECT_TRUE(GuiLoadIcon(7, 9901).IsNull());  // another module
    // Image equality compares the shared pointer, not pixels, so a second decoding of the same
    // table would fail here.
    EXPECT_EQ(GuiLoadIcon(0, 9901), kit);       // loaded once, shared
}

TEST_F(ImageTest, WindowsIconFileGivesItsLargestImage) {
    // The largest image stands in the middle, so taking the first or last entry would give the
    // wrong size and colour.
    const String path = Write(dir, "two.ico", WindowsIcon({{16, 0x00C000}, {32, 0x0000FF}, {24, 0xFF0000}}));
    const Image image = GuiReadIconFile(path);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.Width(), 32);
    EXPECT_EQ(image.Height(), 32);
    EXPECT_EQ(PixelAt(image, 16, 16), qRgb(0, 0, 255));
    EXPECT_EQ(GuiLoadIconFile(path).Width(), 32);
}

TEST_F(ImageTest, Os2ColourIconFileWithTransparency) {
    const String path = Write(dir, "colour.ico", Os2ColourIcon());
    const Image image = GuiReadIconFile(path);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);
    // y 1 is row 14 from the bottom, inside the blue band; y 10 below is row 5, which is red.
    EXPECT_EQ(PixelAt(image, 2, 1), qRgb(0, 0, 255));    // top band
    EXPECT_EQ(PixelAt(image, 2, 10), qRgb(255, 0, 0));
    EXPECT_EQ(qAlpha(PixelAt(image, 12, 10)), 0);        // the masked half
}

TEST_F(ImageTest, FilesThatAreNoIconGiveTheProgramIcon) {
    // The signature is valid but the size field after it reads 0x7FFFFFFF, in a file of 30 bytes.
    const Bytes garbage = {'C', 'I', 0xFF, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,
                           15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    Bytes truncated = Os2ColourIcon();
    // Half of 362 is 181 bytes: the cut falls inside the masks, and the colour rows at 234 are
    // gone.
    truncated.resize(truncated.size() / 2);
    Bytes icoCut = WindowsIcon({{32, 0x0000FF}});
    // The directory ends at 22 and the bitmap header at 62, so this cuts off the header's last two
    // bytes.
    icoCut.resize(60);
    const String cases[] = {
        Write(dir, "garbage.ico", garbage),
        Write(dir, "half.ico", truncated),
        Write(dir, "cut.ico", icoCut),
        Write(dir, "empty.ico", {}),
        String(dir.filePath("missing.ico").toLocal8Bit().constData()),
        String(dir.path().toLocal8Bit().constData()),  // a directory
        String(""),
    };
    const Image program = GuiProgramIcon();
    ASSERT_FALSE(program.IsNull());
    for (const String& path : cases) {
        EXPECT_TRUE(GuiReadIconFile(path).IsNull()) << path.c_str();
        // This holds only if the fallback hands out the same shared picture as GuiProgramIcon, not
        // a copy.
        EXPECT_EQ(GuiLoadIconFile(path), program) << path.c_str();
    }
}

// A bitmap header claiming a picture far taller than its bytes: the reader
// would fill the rest in and hand back a picture megabytes large.
TEST_F(ImageTest, AFewBytesClaimingAHugePictureGiveNone) {
    // Builds a 290-byte file whatever size it claims: 26 bytes of headers, 6 of palette and 258 of
    // pixels.
    const auto bitmap = [](unsigned width, unsigned height) {
        Bytes b = {'B', 'M'};
        Put32(b, 290);  // file size
        Put32(b, 0);    // reserved
        Put32(b, 32);   // bits at
        Put32(b, 12);   // 1.x header
        Put16(b, width);
        Put16(b, height);
        Put16(b, 1);  // planes
        Put16(b, 1);  // bits per pixel
        for (int i = 0; i < 6; ++i) b.push_back(i % 2 == 0 ? 0x00 : 0xFF);  // palette
        while (b.size() < 290) b.push_back(0xF0);
        return b;
    };
    // Rows of 32 pixels take 4 bytes, so 16388 rows need 65552 bytes. The wide one needs 3752 for
    // its single row.
    EXPECT_TRUE(GuiReadIconFile(Write(dir, "tall.bmp", bitmap(32, 16388))).IsNull());
    EXPECT_TRUE(GuiReadIconFile(Write(dir, "wide.bmp", bitmap(30000, 1))).IsNull());
    // The same bytes with a size that fits (128 of the 258 pixel bytes) must load, which shows
    // that the claimed size caused the refusals above.
    const Image small = GuiReadIconFile(Write(dir, "small.bmp", bitmap(32, 32)));
    ASSERT_FALSE(small.IsNull());
    EXPECT_EQ(small.Height(), 32);
}

TEST_F(ImageTest, FileIconsOfProgramsAndPointers) {
    const String program = Write(dir, "monitor.exe", {'M', 'Z'});
    // The icon file must exist before the lookup below; the program file itself is two bytes and
    // holds no picture.
    Write(dir, "monitor.ico", WindowsIcon({{16, 0x00C000}}));
    const HPOINTER own = WinLoadFileIcon(program, false);
    EXPECT_EQ(GuiImageFromPointer(own).Width(), 16);
    // No icon file lies beside this program, so its handle leads to the program's icon, yet it
    // still has to be freed like the other.
    const HPOINTER generic = WinLoadFileIcon(Write(dir, "other.exe", {'M', 'Z'}), false);
    EXPECT_EQ(GuiImageFromPointer(generic), GuiProgramIcon());
    EXPECT_TRUE(WinFreeFileIcon(own));
    EXPECT_FALSE(WinFreeFileIcon(own));  // freed once
    EXPECT_TRUE(GuiImageFromPointer(own).IsNull());
    EXPECT_TRUE(WinFreeFileIcon(generic));
    // A program that is not there has no icon; one found on the PATH has.
    EXPECT_EQ(WinLoadFileIcon(String((dir.path() + "/missing.exe").toStdString()), false), HPOINTER(0));
    EXPECT_EQ(WinLoadFileIcon(String("no-such-program-here"), false), HPOINTER(0));
    // A bare name without a directory is searched on the PATH, so this needs a machine with sh
    // installed.
    const HPOINTER onPath = WinLoadFileIcon(String("sh"), false);
    EXPECT_EQ(GuiImageFromPointer(onPath), GuiProgramIcon());
    EXPECT_TRUE(WinFreeFileIcon(onPath));
}

}  // namespace

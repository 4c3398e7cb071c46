// Images: shared, counted references to loaded bitmaps and icons; the
// programs' icon resources (pixel tables) and icon files.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/string.h"
#include "kit/window.h"

// A shared reference to a loaded picture; copies share it, the last one
// frees it. The default Image holds none.
class Image {
public:
    struct Data;  // the picture (kit/window only)
    Image() = default;
    explicit Image(std::shared_ptr<const Data> data) : data_(std::move(data)) {}

    bool IsNull() const { return !data_; }
    int Width() const;
    int Height() const;
    const std::shared_ptr<const Data>& Shared() const { return data_; }
    friend bool operator==(const Image& a, const Image& b) { return a.data_ == b.data_; }

private:
    std::shared_ptr<const Data> data_;
};

// Icon resources drawn as pixel tables: height rows of width characters.
// '.' or ' ' is transparent; other characters are colours of the palette
// (the kit's letters below, unless the resource's own palette names them):
//   k black  w white  a light grey  d dark grey  r red  R dark red
//   g green  G dark green  b blue  B dark blue  y yellow  Y dark yellow
//   c cyan  C dark cyan  m magenta  M dark magenta  o orange  n brown
struct IconPaletteEntry {
    char letter;
    long rgb;  // 0xRRGGBB
};
struct IconResource {
    int id;
    int width;
    int height;
    const char* const* rows;
    const IconPaletteEntry* palette = nullptr;  // optional, before the kit's letters
    int paletteCount = 0;
};
// Registers a program's icon resources (module 0: its own); later
// registrations of an id replace earlier ones. Tables must stay alive.
void GuiRegisterIcons(const IconResource* icons, int count, int module = 0);
// The icon resource id of module; a null Image when there is none.
Image GuiLoadIcon(int module, int id);
// The program's icon: icon resource 1 of the program, else the kit's own
// drawing of a program.
Image GuiProgramIcon();
// An icon file: Windows .ICO (the largest image), OS/2 icon and bitmap
// files ("IC", "CI", "BM" and "BA" arrays of them), or any image format
// Qt reads. A null Image when the file cannot be read.
Image GuiReadIconFile(const String& path);
// The same, with the program's icon when the file cannot be read.
Image GuiLoadIconFile(const String& path);
// Writes image as a PNG file (what desktops read for a launcher's icon);
// false when it cannot be written.
bool GuiWriteIconFile(const Image& image, const String& path);

// Pointers (icon handles) for owner drawing.
using HPOINTER = std::uintptr_t;
inline constexpr ULONG DP_NORMAL = 0x0000;
inline constexpr ULONG DP_HALFTONED = 0x0001;
// The icon of a program file: an icon file of the same name beside it
// (name.ico, name.ICO, name.png), else the kit's generic program icon. 0 never.
HPOINTER WinLoadFileIcon(const String& file, bool privateCopy);
bool WinFreeFileIcon(HPOINTER pointer);
// A handle for an Image (freed with WinFreeFileIcon) and back.
HPOINTER GuiPointerFromImage(const Image& image);
Image GuiImageFromPointer(HPOINTER pointer);
// Draws at x, y (left, bottom; y up) in the presentation space of a
// WM_DRAWITEM; DP_HALFTONED greys it out.
bool WinDrawPointer(HPS ps, long x, long y, HPOINTER pointer, ULONG flags);

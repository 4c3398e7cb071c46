// Icon files come from wherever a format file or a program names them: any
// bytes read as some picture of a sane size, or as none.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kit/image.h"
#include "kit/string.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/kit_icon_file_fuzz-" + std::to_string(::getpid()) + ".ico";
    static const bool cleanup = [] {
        std::atexit([] { std::remove(path.c_str()); });
        return true;
    }();
    (void)cleanup;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const Image image = GuiReadIconFile(String(path));
    if (!image.IsNull() && (image.Width() <= 0 || image.Height() <= 0)) std::abort();
    // No icon file gives a picture larger than the kit takes.
    if (image.Width() > 1024 || image.Height() > 1024) std::abort();
    if (GuiLoadIconFile(String(path)).IsNull()) std::abort();  // the program's icon at worst
    return 0;
}

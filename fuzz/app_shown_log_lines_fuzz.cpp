// Any bytes as a log on the Log page: every line comes back within the shown
// length, and the lines with their ends put back cover the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "app/shown_log_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::tmpfile();
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::rewind(file);
    ShownLineReader reader(file, [] { return false; });
    String line;
    std::size_t lines = 0;
    while (reader.Next(line)) {
        if (static_cast<std::size_t>(line.Length()) > kShownLogLineBytes) std::abort();
        ++lines;
    }
    std::size_t feeds = 0;
    for (std::size_t i = 0; i < size; ++i) feeds += data[i] == '\n' ? 1 : 0;
    // One line per line feed, and one more for text after the last one.
    const bool tail = size > 0 && data[size - 1] != '\n';
    if (lines != feeds + (tail ? 1 : 0)) std::abort();
    std::fclose(file);
    return 0;
}

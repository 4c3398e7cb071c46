// Lines of an outside file as the Log page shows them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>

#include "kit/string.h"

// At most this many bytes of a line are shown, so that a binary or endless
// line neither fills the memory nor stalls the list's drawing.
inline constexpr std::size_t kShownLogLineBytes = 4096;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// The file opened for reading; empty for an empty name, a directory or a
// file that cannot be opened.
FileHandle OpenShownLog(const String& name);

// Each line without its end (a CR before the LF taken off too), cut to
// kShownLogLineBytes. The rest of a long line is skipped in pieces with
// stop() asked between them, so that an endless line can be given up.
class ShownLineReader {
public:
    ShownLineReader(std::FILE* file, std::function<bool()> stop);
    // The next line; false at the end of the file or when stop() said so.
    bool Next(String& line);

private:
    bool Fill();
    std::FILE* file_;
    std::function<bool()> stop_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

#include "app/shown_log_lines.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace {
constexpr std::size_t kPieceBytes = 1 << 16;
}  // namespace

FileHandle OpenShownLog(const String& name) {
    if (name.IsEmpty()) return FileHandle();
    // Opened without waiting, so that a named pipe without a writer cannot
    // hold the lister in its open; reads then wait as usual.
    const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return FileHandle();
    struct stat info {};
    if (::fstat(descriptor, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(descriptor);
        return FileHandle();
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(descriptor, "rb");
    if (file == nullptr) ::close(descriptor);
    return FileHandle(file);
}

ShownLineReader::ShownLineReader(std::FILE* file, std::function<bool()> stop)
    : file_(file), stop_(std::move(stop)), buffer_(std::make_unique<char[]>(kPieceBytes)) {}

bool ShownLineReader::Fill() {
    if (ended_ || file_ == nullptr) return false;
    begin_ = 0;
    end_ = std::fread(buffer_.get(), 1, kPieceBytes, file_);
    if (end_ == 0) ended_ = true;
    return end_ > 0;
}

bool ShownLineReader::Next(String& line) {
    if (begin_ == end_ && !Fill()) return false;
    // One byte more than is shown, so that a CR of a CR LF just past the
    // shown part is still recognised.
    std::string text;
    std::size_t total = 0;
    char lastByte = 0;
    bool hadFeed = false;
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const char* feed = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take = feed != nullptr ? static_cast<std::size_t>(feed - start) : available;
        if (take > 0) {
            const std::size_t room = kShownLogLineBytes + 1 - std::min(text.size(), kShownLogLineBytes + 1);
            text.append(start, std::min(take, room));
            total += take;
            lastByte = start[take - 1];
        }
        if (feed != nullptr) {
            begin_ += take + 1;
            hadFeed = true;
            break;
        }
        begin_ = end_;
        if (stop_ && stop_()) return false;
        if (!Fill()) break;  // a last line without a line end
    }
    if (hadFeed && lastByte == '\r' && total == text.size()) text.pop_back();
    if (text.size() > kShownLogLineBytes) text.resize(kShownLogLineBytes);
    line = String(std::move(text));
    return true;
}

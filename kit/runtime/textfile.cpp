#include "kit/textfile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Log files are read in large blocks; a line is searched with memchr.
constexpr std::size_t kBufferBytes = 1 << 20;
}  // namespace

TextFile::~TextFile() { Close(); }

TextFile::TextFile(TextFile&& other) noexcept { *this = std::move(other); }

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        Close();
        file_ = std::exchange(other.file_, nullptr);
        mode_ = std::exchange(other.mode_, 0);
        buffer_ = std::move(other.buffer_);
        capacity_ = std::exchange(other.capacity_, 0);
        begin_ = std::exchange(other.begin_, 0);
        end_ = std::exchange(other.end_, 0);
        consumed_ = std::exchange(other.consumed_, 0);
        eof_ = std::exchange(other.eof_, false);
        writeFailed_ = std::exchange(other.writeFailed_, false);
    }
    return *this;
}

int TextFile::Open(const String& name, int mode) {
    Close();
    if (name.IsEmpty()) return ENOENT;
    const char* how = nullptr;
    switch (mode) {
        case TEXT_WRITE: how = "wb"; break;
        case TEXT_APPEND: how = "ab+"; break;
        case TEXT_READ: how = "rb"; break;
        default: return EINVAL;
    }
    struct stat info {};
    if (::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return EISDIR;
    errno = 0;
    file_ = std::fopen(name.c_str(), how);
    if (file_ == nullptr) return errno != 0 ? errno : -1;
    mode_ = mode;
    if (mode == TEXT_READ) {
        // Our own buffer does the buffering.
        std::setvbuf(file_, nullptr, _IONBF, 0);
    }
    begin_ = end_ = 0;
    consumed_ = 0;
    eof_ = false;
    writeFailed_ = false;
    return 0;
}

void TextFile::Close() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    mode_ = 0;
    begin_ = end_ = 0;
    consumed_ = 0;
    eof_ = false;
}

bool TextFile::Fill() {
    if (file_ == nullptr || eof_ || mode_ == TEXT_WRITE) return false;
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
        capacity_ = kBufferBytes;
    }
    begin_ = 0;
    end_ = 0;
    const std::size_t n = std::fread(buffer_.get(), 1, capacity_, file_);
    if (n == 0) {
        eof_ = true;
        return false;
    }
    end_ = n;
    return true;
}

bool TextFile::ReadTextLine(String& line) {
    if (file_ == nullptr || mode_ == TEXT_WRITE) return false;
    if (begin_ == end_ && !Fill()) return false;
    bool first = true;
    for (;;) {
        const char* start = buffer_.get() + begin_;
        const std::size_t available = end_ - begin_;
        const char* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take = newline ? static_cast<std::size_t>(newline - start) : available;
        if (first)
            line.Assign(start, take);
        else
            line += std::string_view(start, take);
        first = false;
        if (newline != nullptr) {
            begin_ += take + 1;
            consumed_ += static_cast<std::int64_t>(take + 1);
            if (line.Length() > 0 && line.View().back() == '\r')
                line.Truncate(line.Length() - 1);
            return true;
        }
        begin_ = end_;
        consumed_ += static_cast<std::int64_t>(take);
        if (!Fill()) return true;  // a last line without a line end
    }
}

String TextFile::ReadTextLine() {
    String line;
    if (!ReadTextLine(line)) return String();
    return line;
}

int TextFile::ReadTextLines(String* buffer, int n) {
    int read = 0;
    while (read < n && ReadTextLine(buffer[read])) ++read;
    return read;
}

namespace {

// The line feeds of [from, end) from the first, up to room of them, as
// offsets from base; gives how many were found and sets done to where the
// search stopped (end when it went through). Lines of a log are short, so
// 16 bytes are looked at in one step instead of one search per line.
int FindLineFeeds(const char* base, const char* from, const char* end, std::size_t* offsets, int room,
                  const char*& done) {
    int found = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    while (from + 16 <= end) {
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from)), feed)));
        while (mask != 0) {
            const char* at = from + __builtin_ctz(mask);
            offsets[found++] = static_cast<std::size_t>(at - base);
            if (found == room) {
                done = at + 1;
                return found;
            }
            mask &= mask - 1;
        }
        from += 16;
    }
#endif
    while (from < end) {
        const char* at = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
        if (at == nullptr) break;
        offsets[found++] = static_cast<std::size_t>(at - base);
        from = at + 1;
        if (found == room) break;
    }
    done = found == room ? from : end;
    return found;
}

}  // namespace

int TextFile::ReadTextLineViews(std::string_view* lines, int n) {
    if (file_ == nullptr || mode_ == TEXT_WRITE || n <= 0) return 0;
    if (lineEnds_.size() < static_cast<std::size_t>(n)) lineEnds_.resize(static_cast<std::size_t>(n));
    // Offsets from begin_, so that moving the data keeps them: the end of
    // each line found (at its line feed, or at the end of a last line
    // without one) and how far the search has gone.
    std::size_t* const ends = lineEnds_.data();
    int read = 0;
    std::size_t scan = 0;
    bool lastWithoutEnd = false;
    while (read < n) {
        if (end_ - begin_ > scan) {
            const char* const base = buffer_.get() + begin_;
            const char* done = nullptr;
            read += FindLineFeeds(base, base + scan, buffer_.get() + end_, ends + read, n - read, done);
            scan = static_cast<std::size_t>(done - base);
            if (read == n) break;
        }
        if (eof_) {
            // A last line without a line end.
            const std::size_t lineStart = read > 0 ? ends[read - 1] + 1 : 0;
            if (end_ - begin_ > lineStart) {
                ends[read++] = end_ - begin_;
                lastWithoutEnd = true;
            }
            break;
        }
        // More of the file is needed: what is kept moves to the front, into
        // a larger buffer when it fills the whole of it, and a smaller one
        // again once a long line has gone.
        const std::size_t kept = end_ - begin_;
        std::size_t capacity = capacity_ == 0 ? kBufferBytes : capacity_;
        if (kept == capacity) capacity *= 2;
        else if (capacity > kBufferBytes && kept < kBufferBytes / 2) capacity = kBufferBytes;
        if (capacity != capacity_) {
            auto grown = std::make_unique_for_overwrite<char[]>(capacity);
            if (kept > 0) std::memcpy(grown.get(), buffer_.get() + begin_, kept);
            buffer_ = std::move(grown);
            capacity_ = capacity;
        } else if (begin_ > 0 && kept > 0) {
            std::memmove(buffer_.get(), buffer_.get() + begin_, kept);
        }
        begin_ = 0;
        end_ = kept;
        const std::size_t got = std::fread(buffer_.get() + end_, 1, capacity_ - end_, file_);
        if (got == 0) eof_ = true;
        end_ += got;
    }
    const char* const base = buffer_ ? buffer_.get() + begin_ : nullptr;
    std::size_t start = 0;
    for (int i = 0; i < read; ++i) {
        std::size_t length = ends[i] - start;
        const bool hasEnd = !(lastWithoutEnd && i == read - 1);
        if (hasEnd && length > 0 && base[start + length - 1] == '\r') --length;
        lines[i] = std::string_view(base + start, length);
        start = hasEnd ? ends[i] + 1 : ends[i];
    }
    begin_ += start;
    consumed_ += static_cast<std::int64_t>(start);
    return read;
}

bool TextFile::WriteTextLine(const String& line) { return WriteTextLines(&line, 1); }

bool TextFile::WriteTextLines(const String* lines, int n) {
    if (file_ == nullptr || mode_ == TEXT_READ) return false;
    if (begin_ != end_ || eof_) {
        // Reading and writing share the stream: go to the end before writing.
        begin_ = end_ = 0;
        eof_ = false;
        std::fseek(file_, 0, SEEK_END);
    }
    bool ok = true;
    for (int i = 0; i < n; ++i) {
        const std::string_view text = lines[i].View();
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
            std::fwrite("\r\n", 1, 2, file_) != 2)
            ok = false;
    }
    // Flushed at once so that a full disk is reported for the line that hit it.
    if (std::fflush(file_) != 0) ok = false;
    if (!ok) {
        writeFailed_ = true;
        std::clearerr(file_);
    }
    return ok;
}

bool TextFile::Flush() {
    if (file_ == nullptr) return false;
    return std::fflush(file_) == 0 && !writeFailed_;
}

std::int64_t TextFile::FilePosition() const { return consumed_; }

std::int64_t TextFile::FileSize() const {
    if (file_ == nullptr) return 0;
    struct stat info {};
    if (::fstat(fileno(file_), &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_size);
}

bool TextFile::EndOfFile() {
    if (file_ == nullptr) return true;
    if (begin_ < end_) return false;
    return !Fill();
}

void TextFile::RewindFile() {
    if (file_ == nullptr) return;
    std::fflush(file_);
    std::rewind(file_);
    begin_ = end_ = 0;
    consumed_ = 0;
    eof_ = false;
}

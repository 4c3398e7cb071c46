#include "kit/textfile.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Log files are read in blocks that stay in the processor's second-level
// cache between the read and the line search (a 1 MiB block came back from
// memory and read 10% slower).
constexpr std::size_t kBufferBytes = 1 << 17;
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
        lineLimit_ = std::exchange(other.lineLimit_, 0);
        passingOver_ = std::exchange(other.passingOver_, false);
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
    passingOver_ = false;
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
    passingOver_ = false;
}

bool TextFile::Fill() {
    if (file_ == nullptr || eof_ || mode_ == TEXT_WRITE) return false;
    if (!buffer_) {
        buffer_ = std::make_unique_for_overwrite<char[]>(kBufferBytes);
        capacity_ = kBufferBytes;
    }
    begin_ = 0;
    end_ = 0;
    for (;;) {
        const std::size_t n = std::fread(buffer_.get(), 1, capacity_, file_);
        if (n == 0) {
            eof_ = true;
            return false;
        }
        end_ = PassOverCutLine(buffer_.get(), n);
        if (end_ > 0) return true;
    }
}

std::size_t TextFile::PassOverCutLine(char* at, std::size_t count) {
    if (!passingOver_) return count;
    const char* feed = static_cast<const char*>(std::memchr(at, '\n', count));
    if (feed == nullptr) {
        consumed_ += static_cast<std::int64_t>(count);
        return 0;
    }
    // The line feed stays, to end the cut line.
    const std::size_t gone = static_cast<std::size_t>(feed - at);
    std::memmove(at, feed, count - gone);
    consumed_ += static_cast<std::int64_t>(gone);
    passingOver_ = false;
    return count - gone;
}

void TextFile::CutUnendedLine(std::size_t lineStart) {
    if (lineLimit_ == 0 || passingOver_) return;
    const std::size_t kept = end_ - begin_;
    if (kept <= lineStart || kept - lineStart <= lineLimit_) return;
    const std::size_t cut = kept - lineStart - lineLimit_;
    end_ -= cut;
    consumed_ += static_cast<std::int64_t>(cut);
    passingOver_ = true;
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
        // Beyond the limit the line's bytes are passed over, not kept.
        std::size_t keep = take;
        if (lineLimit_ != 0) {
            const std::size_t held = first ? 0 : static_cast<std::size_t>(line.Length());
            keep = held >= lineLimit_ ? 0 : std::min(take, lineLimit_ - held);
        }
        if (first)
            line.Assign(start, keep);
        else if (keep > 0)
            line += std::string_view(start, keep);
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

// Bits set in a 16-bit mask (no popcount instruction is assumed).
int BitsSet(unsigned x) {
    x = x - ((x >> 1) & 0x5555u);
    x = (x & 0x3333u) + ((x >> 2) & 0x3333u);
    x = (x + (x >> 4)) & 0x0F0Fu;
    return static_cast<int>((x + (x >> 8)) & 0x1Fu);
}

// Counts the line feeds of [from, end), up to room of them; done is set to
// just past the last one when room of them were found, else to end. Only
// that last feed's place is worked out: 64 bytes at a time are only counted.
int CountLineFeeds(const char* from, const char* end, int room, const char*& done) {
    int found = 0;
#if defined(__SSE2__)
    const __m128i feed = _mm_set1_epi8('\n');
    const __m128i zero = _mm_setzero_si128();
    auto load = [](const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // 16 bytes: the wanted feed's place when it is among them.
    auto step16 = [&](const char* at) {
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(load(at), feed)));
        if (mask == 0) return false;
        const int bits = BitsSet(mask);
        if (bits < room - found) {
            found += bits;
            return false;
        }
        for (int k = room - found; k > 1; --k) mask &= mask - 1;
        done = at + __builtin_ctz(mask) + 1;
        found = room;
        return true;
    };
    // Steps of 64 bytes are only counted, unless they hold the wanted feed.
    while (from + 64 <= end) {
        __m128i count = _mm_sub_epi8(zero, _mm_cmpeq_epi8(load(from), feed));
        count = _mm_sub_epi8(count, _mm_cmpeq_epi8(load(from + 16), feed));
        count = _mm_sub_epi8(count, _mm_cmpeq_epi8(load(from + 32), feed));
        count = _mm_sub_epi8(count, _mm_cmpeq_epi8(load(from + 48), feed));
        const __m128i sums = _mm_sad_epu8(count, zero);
        const int feeds = _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
        if (feeds < room - found) {
            found += feeds;
            from += 64;
            continue;
        }
        for (int part = 0; part < 4; ++part)
            if (step16(from + 16 * part)) return room;
    }
    for (; from + 16 <= end; from += 16)
        if (step16(from)) return room;
#endif
    while (from < end) {
        const char* at = static_cast<const char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
        if (at == nullptr) break;
        from = at + 1;
        if (++found == room) {
            done = from;
            return room;
        }
    }
    done = end;
    return found;
}

}  // namespace

// More of the file after what is kept, which moves to the front: into a
// larger buffer when it fills the whole of it, and a smaller one again once
// a long line has gone.
void TextFile::ReadMore() {
    const std::size_t kept = end_ - begin_;
    std::size_t capacity = capacity_ == 0 ? kBufferBytes : capacity_;
    if (kept == capacity) capacity *= 2;
    else if (capacity > kBufferBytes && kept < kBufferBytes / 2) capacity = kBufferBytes;
    // Passing over a cut line goes at the pace of the room after what is kept.
    while (passingOver_ && capacity - kept < kBufferBytes / 2) capacity *= 2;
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
    end_ += PassOverCutLine(buffer_.get() + end_, got);
}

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
        CutUnendedLine(read > 0 ? ends[read - 1] + 1 : 0);
        scan = std::min(scan, end_ - begin_);
        ReadMore();
    }
    const char* const base = buffer_ ? buffer_.get() + begin_ : nullptr;
    std::size_t start = 0;
    for (int i = 0; i < read; ++i) {
        std::size_t length = ends[i] - start;
        if (lineLimit_ != 0) length = std::min(length, lineLimit_);
        const bool hasEnd = !(lastWithoutEnd && i == read - 1);
        if (hasEnd && length > 0 && base[start + length - 1] == '\r') --length;
        lines[i] = std::string_view(base + start, length);
        start = hasEnd ? ends[i] + 1 : ends[i];
    }
    begin_ += start;
    consumed_ += static_cast<std::int64_t>(start);
    return read;
}

std::string_view TextFile::ReadTextBlock(int n, int& lines) {
    lines = 0;
    if (file_ == nullptr || mode_ == TEXT_WRITE || n <= 0) return {};
    // Offsets from begin_, so that moving the data keeps them: the end of
    // the block (just past its last line feed) and how far the count has
    // gone.
    int read = 0;
    std::size_t blockEnd = 0;
    std::size_t scan = 0;
    while (read < n) {
        if (end_ - begin_ > scan) {
            const char* const base = buffer_.get() + begin_;
            const char* done = nullptr;
            read += CountLineFeeds(base + scan, buffer_.get() + end_, n - read, done);
            scan = static_cast<std::size_t>(done - base);
            if (read == n) {
                blockEnd = scan;
                break;
            }
        }
        if (eof_) {
            // Every line feed kept belongs to the block.
            const char* const base = buffer_ ? buffer_.get() + begin_ : nullptr;
            const void* lastFeed = end_ > begin_ ? ::memrchr(base, '\n', end_ - begin_) : nullptr;
            if (lastFeed != nullptr) blockEnd = static_cast<std::size_t>(static_cast<const char*>(lastFeed) - base) + 1;
            if (end_ - begin_ > blockEnd) {  // a last line without a line end
                ++read;
                blockEnd = end_ - begin_;
            }
            break;
        }
        if (lineLimit_ != 0 && end_ - begin_ > lineLimit_) {
            // Only a line longer than the limit can be cut: its start is
            // after the last line feed kept.
            const char* const base = buffer_.get() + begin_;
            const void* lastFeed = ::memrchr(base, '\n', end_ - begin_);
            CutUnendedLine(lastFeed != nullptr ? static_cast<std::size_t>(static_cast<const char*>(lastFeed) - base) + 1 : 0);
            scan = std::min(scan, end_ - begin_);
        }
        ReadMore();
    }
    if (read == 0) return {};
    const std::string_view block(buffer_.get() + begin_, blockEnd);
    begin_ += blockEnd;
    consumed_ += static_cast<std::int64_t>(blockEnd);
    lines = read;
    return block;
}

int TextFile::SplitTextBlock(std::string_view block, std::string_view* lines, int n, std::size_t lineLimit) {
    const std::size_t limit = lineLimit != 0 ? lineLimit : block.size();
    if (block.empty() || n <= 0) return 0;
    const char* const base = block.data();
    const char* const end = base + block.size();
    int read = 0;
    const char* start = base;
    std::size_t feeds[16];
    while (read < n && start < end) {
        const char* done = nullptr;
        const int room = std::min(n - read, 16);
        const int found = FindLineFeeds(start, start, end, feeds, room, done);
        const char* from = start;
        for (int i = 0; i < found; ++i) {
            const char* feed = start + feeds[i];
            std::size_t length = std::min(static_cast<std::size_t>(feed - from), limit);
            if (length > 0 && from[length - 1] == '\r') --length;
            lines[read++] = std::string_view(from, length);
            from = feed + 1;
        }
        if (found < room) {
            // No more line feeds: the rest is a last line without one.
            if (from < end && read < n)
                lines[read++] = std::string_view(from, std::min(static_cast<std::size_t>(end - from), limit));
            break;
        }
        start = from;
    }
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
    passingOver_ = false;
}

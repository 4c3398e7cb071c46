// Text files: lines written with CR LF, read with LF or CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

#include "kit/string.h"

enum TextFileMode : int {
    TEXT_WRITE = 1,    // "w": created or emptied
    TEXT_APPEND = 6,   // "a+": created when missing
    TEXT_READ = 32,    // read as text
};

// One open file. A carriage return in front of a line feed is not part of a
// line, a last line without a line end is still read, and lines of any
// length and any bytes (NUL included) are read whole, unless a line limit is
// set: then a longer line is read as its first limit bytes and the rest of it
// is passed over, so that memory stays bounded whatever the file holds.
class TextFile {
public:
    TextFile() = default;
    ~TextFile();
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;

    int Open(const String& name, int mode);  // 0 on success
    // The most bytes of a line that any read gives; 0 (the default) for none.
    void SetLineLimit(std::size_t bytes) { lineLimit_ = bytes; }
    bool IsOpen() const { return file_ != nullptr; }
    void Close();

    // The next line without its end; the null text at the end of the file.
    String ReadTextLine();
    // The same into a caller's buffer (keeps its capacity); false at the end.
    bool ReadTextLine(String& line);
    // Up to n lines into buffer[0..]; later entries keep their contents.
    // Gives the number of lines read.
    int ReadTextLines(String* buffer, int n);
    // Up to n lines as views of the file's own buffer, without copying them;
    // the views are good until the next read, rewind, end test or close.
    // Gives the number of lines read.
    int ReadTextLineViews(std::string_view* lines, int n);
    // Up to n lines in one piece of the file's own buffer, without looking
    // at each line: from the start of the first line to the end of the last,
    // its line feed included (the file's last line may have none). lines is
    // set to their number. Good as long as ReadTextLineViews' views are.
    std::string_view ReadTextBlock(int n, int& lines);
    // The lines of such a piece, up to n, their line ends taken off as the
    // other reads take them off, and each cut to lineLimit bytes unless it is
    // 0. Gives their number.
    static int SplitTextBlock(std::string_view block, std::string_view* lines, int n, std::size_t lineLimit = 0);

    // Each line is written with CR LF. False on a write error.
    bool WriteTextLine(const String& line);
    bool WriteTextLines(const String* lines, int n);
    bool Flush();

    std::int64_t FilePosition() const;  // bytes consumed so far
    std::int64_t FileSize() const;      // 0 for an empty file
    bool EndOfFile();
    void RewindFile();

private:
    bool Fill();
    void ReadMore();
    // The line that starts lineStart bytes after begin_ and has no line feed
    // among the bytes kept: cut to the limit when it is longer, the rest of
    // it passed over as it is read.
    void CutUnendedLine(std::size_t lineStart);
    // Bytes just read into [at, at + count) while a cut line is passed over:
    // those before its line feed go. Gives how many stay.
    std::size_t PassOverCutLine(char* at, std::size_t count);
    std::FILE* file_ = nullptr;
    int mode_ = 0;
    std::unique_ptr<char[]> buffer_;
    std::size_t capacity_ = 0;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::int64_t consumed_ = 0;
    bool eof_ = false;
    bool writeFailed_ = false;
    std::size_t lineLimit_ = 0;
    bool passingOver_ = false;  // the bytes read next belong to a cut line
    std::vector<std::size_t> lineEnds_;  // of ReadTextLineViews, scratch
};

// Kit call names over TextFile.
inline int OpenTextFile(TextFile& file, const String& name, int mode) { return file.Open(name, mode); }
inline void CloseTextFile(TextFile& file) { file.Close(); }

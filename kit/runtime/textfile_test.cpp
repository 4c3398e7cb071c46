/*
 * Writes small and very large files byte by byte and checks what TextFile makes of them. The same
 * bytes are read line by line, as views and as blocks, and the three ways must agree on the lines
 * and, after every call, on the file position. Plain line reading is the reference; the tests
 * compare it with literal lines or with the text they built. Further tests cover the line limit,
 * rewinding, moving, writing and failures.
 */
#include "kit/textfile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Gives each test a new folder of its own, so tests can run side by side. Within one test Write
// reuses a single file name, and a later call replaces the earlier file.
class TextFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char name[] = "/tmp/textfile_test-XXXXXX";
        // mkdtemp writes the final name over the X characters, so it needs a writable array and
        // not a literal.
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    String Write(const std::string& bytes) {
        const std::string path = dir_ + "/file.txt";
        // The temporary stream is closed at the end of this statement, so all bytes are in the
        // file before its path is returned. Binary mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << bytes;
        return String(path);
    }
    // A limit of 0 means lines are not cut.
    std::vector<std::string> ReadAll(const String& path, std::size_t limit = 0) {
        TextFile file;
        EXPECT_EQ(file.Open(path, TEXT_READ), 0);
        file.SetLineLimit(limit);
        std::vector<std::string> lines;
        String line;
        while (file.ReadTextLine(line)) lines.push_back(line.Std());
        // At the end the form that returns a String gives null.
        EXPECT_TRUE(file.ReadTextLine().IsNull());
        EXPECT_TRUE(file.EndOfFile());
        return lines;
    }
    // The same lines as views, perBlock at a time, at the same positions.
    std::vector<std::string> ReadAllAsViews(const String& path, int perBlock, std::size_t limit = 0) {
        TextFile file, byLine;
        EXPECT_EQ(file.Open(path, TEXT_READ), 0);
        EXPECT_EQ(byLine.Open(path, TEXT_READ), 0);
        file.SetLineLimit(limit);
        byLine.SetLineLimit(limit);
        std::vector<std::string> lines;
        std::vector<std::string_view> views(static_cast<std::size_t>(perBlock));
        for (;;) {
            const int n = file.ReadTextLineViews(views.data(), perBlock);
            for (int i = 0; i < n; ++i) {
                // The views point into the file's buffer, which the next read may move or refill,
                // so each line is copied here.
                lines.emplace_back(views[static_cast<std::size_t>(i)]);
                // Moves the second reader on by the same number of lines, so that its position is
                // the expected one below.
                byLine.ReadTextLine();
            }
            EXPECT_EQ(file.FilePosition(), byLine.FilePosition());
            // A short count occurs only at the end of the file, as the call refills its buffer
            // until it has enough lines. Two lines with perBlock 1 give counts of 1, 1 and 0.
            if (n < perBlock) break;
        }
        EXPECT_EQ(file.ReadTextLineViews(views.data(), perBlock), 0);
        EXPECT_TRUE(file.EndOfFile());
        return lines;
    }
    // The same lines as blocks, perBlock lines at a time, split afterwards.
    std::vector<std::string> ReadAllAsBlocks(const String& path, int perBlock, std::size_t limit = 0) {
        TextFile file, byLine;
        EXPECT_EQ(file.Open(path, TEXT_READ), 0);
        EXPECT_EQ(byLine.Open(path, TEXT_READ), 0);
        file.SetLineLimit(limit);
        byLine.SetLineLimit(limit);
        std::vector<std::string> lines;
        std::vector<std::string_view> views(static_cast<std::size_t>(perBlock));
        for (;;) {
            // Starts at a value that is no valid count, so the test notices if the call leaves it
            // unset.
            int count = -1;
            const std::string_view block = file.ReadTextBlock(perBlock, count);
            // The limit is needed here again: reading a block cuts only a line whose end is not
            // yet in the buffer, so a block can still hold longer lines whole.
            EXPECT_EQ(TextFile::SplitTextBlock(block, views.data(), perBlock, limit), count);
            for (int i = 0; i < count; ++i) {
                lines.emplace_back(views[static_cast<std::size_t>(i)]);
                byLine.ReadTextLine();
            }
            EXPECT_EQ(file.FilePosition(), byLine.FilePosition());
            if (count < perBlock) break;
        }
        int none = -1;
        EXPECT_TRUE(file.ReadTextBlock(perBlock, none).empty());
        EXPECT_EQ(none, 0);
        return lines;
    }
    std::string dir_;
};

using Lines = std::vector<std::string>;

}  // namespace

// Only a line feed ends a line, and just one CR directly before it is removed: "x\r\r\n" gives
// "x\r", and the CR inside "a\rb" stays. A lone line feed is one empty line, but an empty file has
// no lines. The case with NUL bytes states its lengths, as the literals would otherwise end early.
TEST_F(TextFileTest, LineEnds) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"last line", {"last line"}},
        {"a\rb\n", {"a\rb"}},
        {"x\r\r\n", {"x\r"}},
        {std::string("n\0ul\n\0", 6), {std::string("n\0ul", 4), std::string("\0", 1)}},
        {"", {}},
        {"\n", {""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadAll(Write(c.bytes)), c.lines) << c.bytes;
        // No case has more than three lines, so these sizes cover one line per call, a call that
        // ends midway, and a call that meets the end of the file.
        for (int perBlock : {1, 2, 100}) {
            EXPECT_EQ(ReadAllAsViews(Write(c.bytes), perBlock), c.lines) << c.bytes;
            EXPECT_EQ(ReadAllAsBlocks(Write(c.bytes), perBlock), c.lines) << c.bytes;
        }
    }
}

TEST_F(TextFileTest, VeryLongLinesAcrossTheBuffer) {
    // Longer than 24 fills of the 131072-byte buffer: ReadTextLine has to join the pieces, while
    // views and blocks need the buffer enlarged until the whole line fits.
    const std::string longLine(3 * 1024 * 1024 + 17, 'x');
    std::string bytes = "first\r\n" + longLine + "\r\n";
    // A CR at the very end of one buffer fill and its LF at the start of the next.
    bytes += std::string((1 << 20) * 4 - bytes.size() - 1, 'y') + "\r\nend";
    const Lines lines = ReadAll(Write(bytes));
    for (int perBlock : {1, 3, 100}) {
        EXPECT_EQ(ReadAllAsViews(Write(bytes), perBlock), lines);
        EXPECT_EQ(ReadAllAsBlocks(Write(bytes), perBlock), lines);
    }
    // Up to here the three ways have only been compared with each other; now the common result is
    // checked against the input.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], longLine);
    // The CR is at offset 4194303 and its line feed at 4194304, exactly 32 fills. Reading by line,
    // the CR is already in the String when the feed arrives and must still be removed.
    EXPECT_EQ(lines[2].back(), 'y');
    EXPECT_EQ(lines[3], "end");
}

// With a line limit every read gives each line's first bytes up to it and
// passes over the rest to the line end, wherever the buffer fills fall; the
// position still counts every byte.
TEST_F(TextFileTest, LinesBeyondTheLimitAreCut) {
    const std::size_t limit = 1000;
    // Takes more than 40 fills, so the passing over has to carry on from one fill to the next.
    const std::string huge(5 * 1024 * 1024 + 3, 'x');
    const std::string nearly(limit + 1, 'n');
    // Twelve bytes but fewer characters. The limit counts bytes, so 988 of the long run still fit
    // after it.
    const std::string u8 = "J\xc3\xbcrgen \xe2\x82\xac ";
    // The last two cases also try lines right at the limit. With 1000 bytes of text the CR is byte
    // 1001 and falls to the limit; with 999 it is byte 1000, is kept at first, and is then removed
    // as part of the line end.
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"a\n" + huge + "\nb\n", {"a", huge.substr(0, limit), "b"}},
        {"a\r\n" + huge + "\r\nb", {"a", huge.substr(0, limit), "b"}},
        {huge, {huge.substr(0, limit)}},  // no line end at all
        {u8 + huge + "\n" + nearly + "\r\n" + std::string(limit, 'e') + "\r\nlast",
         {u8 + huge.substr(0, limit - u8.size()), nearly.substr(0, limit), std::string(limit, 'e'), "last"}},
        {std::string(limit - 1, 'r') + "\r\n\n", {std::string(limit - 1, 'r'), ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        const String path = Write(c.bytes);
        EXPECT_EQ(ReadAll(path, limit), c.lines);
        for (int perBlock : {1, 2, 100}) {
            EXPECT_EQ(ReadAllAsViews(path, perBlock, limit), c.lines);
            EXPECT_EQ(ReadAllAsBlocks(path, perBlock, limit), c.lines);
        }
        TextFile file;
        ASSERT_EQ(file.Open(path, TEXT_READ), 0);
        file.SetLineLimit(limit);
        std::string_view views[100];
        while (file.ReadTextLineViews(views, 100) == 100) {
        }
        // The bytes passed over count as well: the file with only the huge line ends at 5242883,
        // not at 1000.
        EXPECT_EQ(file.FilePosition(), static_cast<std::int64_t>(c.bytes.size()));
    }
}

TEST_F(TextFileTest, PositionSizeAndRewind) {
    const String path = Write("ab\r\ncd\nef");
    TextFile file;
    ASSERT_EQ(file.Open(path, TEXT_READ), 0);
    EXPECT_EQ(file.FileSize(), 9);
    EXPECT_EQ(file.FilePosition(), 0);
    EXPECT_EQ(file.ReadTextLine(), "ab");
    // Two letters, CR and LF. The position counts what was handed out, although the whole file is
    // already in the buffer.
    EXPECT_EQ(file.FilePosition(), 4);
    EXPECT_FALSE(file.EndOfFile());
    String buffer[5] = {"keep", "keep", "keep", "keep", "keep"};
    EXPECT_EQ(file.ReadTextLines(buffer, 5), 2);
    EXPECT_EQ(buffer[0], "cd");
    EXPECT_EQ(buffer[1], "ef");
    // Entries beyond the returned count are left as they were.
    EXPECT_EQ(buffer[2], "keep");
    EXPECT_EQ(file.FilePosition(), 9);
    EXPECT_TRUE(file.EndOfFile());
    file.RewindFile();
    EXPECT_EQ(file.FilePosition(), 0);
    EXPECT_EQ(file.ReadTextLine(), "ab");
    // The move takes the buffered bytes and the place in them along, so reading goes on with the
    // second line, and the source is left closed.
    TextFile moved(std::move(file));
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(moved.ReadTextLine(), "cd");
}

TEST_F(TextFileTest, BlocksOfManyShortLines) {
    // Lines of 0 to 40 bytes, a line feed landing on every place of the
    // 16- and 64-byte steps, the block's last line at any of them.
    std::string bytes;
    // As 7 and 41 have no common factor, i * 7 % 41 takes on every length from 0 to 40. Every
    // third line ends in CR LF, the others in a bare line feed.
    for (int i = 0; i < 20000; ++i) bytes += std::string(static_cast<std::size_t>(i * 7 % 41), 'a' + i % 26) + (i % 3 ? "\n" : "\r\n");
    const String path = Write(bytes);
    const Lines lines = ReadAll(path);
    ASSERT_EQ(lines.size(), 20000u);
    // 20000 is a multiple of 1, 5, 100 and 1000, so those runs finish with a call that finds
    // nothing; 63, 64 and 65 finish with a partly filled one.
    for (int perBlock : {1, 5, 63, 64, 65, 100, 1000}) {
        EXPECT_EQ(ReadAllAsBlocks(path, perBlock), lines) << perBlock;
        EXPECT_EQ(ReadAllAsViews(path, perBlock), lines) << perBlock;
    }
}

TEST_F(TextFileTest, ViewsAndLinesReadInTurn) {
    // Many short lines over several buffer fills, then a line longer than a fill.
    std::string bytes;
    for (int i = 0; i < 300000; ++i) bytes += "line " + std::to_string(i) + "\r\n";
    const std::string longLine(2 * 1024 * 1024, 'z');
    bytes += longLine + "\nafter\n";
    TextFile file;
    ASSERT_EQ(file.Open(Write(bytes), TEXT_READ), 0);
    std::string_view views[100];
    // Number of the next line expected, whichever way it is read.
    int next = 0;
    while (next < 300000) {
        // Both ways take from the same buffer, so neither may skip or repeat a line after the
        // other. The steps run 0, 1, 101, 201, 301, and 301 is again a multiple of 7.
        if (next % 7 == 0) {
            EXPECT_EQ(file.ReadTextLine(), String("line " + std::to_string(next)));
            ++next;
            continue;
        }
        const int n = file.ReadTextLineViews(views, 100);
        ASSERT_GT(n, 0);
        for (int i = 0; i < n; ++i)
            if (next < 300000) EXPECT_EQ(views[i], "line " + std::to_string(next++));
            else EXPECT_EQ(views[i], next++ == 300000 ? std::string_view(longLine) : "after");
    }
    EXPECT_EQ(file.ReadTextLineViews(views, 100), 0);
    EXPECT_EQ(file.FilePosition(), static_cast<std::int64_t>(bytes.size()));
    file.RewindFile();
    // Rewinding must also drop what was buffered, or reading would not start again at the first
    // line.
    ASSERT_EQ(file.ReadTextLineViews(views, 2), 2);
    EXPECT_EQ(views[1], "line 1");
}

TEST_F(TextFileTest, ReadingIntoACallersBufferKeepsIt) {
    const String path = Write("a fairly long first line that does not fit in a small string\nb\nc\n");
    TextFile file;
    ASSERT_EQ(file.Open(path, TEXT_READ), 0);
    String line;
    ASSERT_TRUE(file.ReadTextLine(line));
    const char* storage = line.c_str();
    ASSERT_TRUE(file.ReadTextLine(line));
    EXPECT_EQ(line, "b");
    // Compares addresses, not text: the short line was put into the memory the long one had
    // needed.
    EXPECT_EQ(line.c_str(), storage);
}

TEST_F(TextFileTest, WritesEndEachLineWithCrLf) {
    const String path(dir_ + "/out.txt");
    {
        // The inner scope closes the file through the destructor before it is opened again.
        TextFile file;
        ASSERT_EQ(file.Open(path, TEXT_WRITE), 0);
        EXPECT_TRUE(file.WriteTextLine("one"));
        // An empty String still writes its line end.
        const String more[] = {"", "three"};
        EXPECT_TRUE(file.WriteTextLines(more, 2));
    }
    {
        TextFile file;
        ASSERT_EQ(file.Open(path, TEXT_APPEND), 0);
        EXPECT_TRUE(file.WriteTextLine("four"));
    }
    // Looks at the raw bytes, since ReadAll removes the line ends and would not show whether a CR
    // was written.
    std::ifstream in(path.Std(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, "one\r\n\r\nthree\r\nfour\r\n");
    EXPECT_EQ(ReadAll(path), (Lines{"one", "", "three", "four"}));
}

TEST_F(TextFileTest, WriteErrorsAreReported) {
    TextFile full;
    // On Linux this device can be opened, but every write to it fails as if the disk were full.
    ASSERT_EQ(full.Open("/dev/full", TEXT_WRITE), 0);
    EXPECT_FALSE(full.WriteTextLine("no space"));
    // The earlier failure is remembered, so Flush reports it even with nothing left to write.
    EXPECT_FALSE(full.Flush());
    TextFile reader;
    ASSERT_EQ(reader.Open(Write("x"), TEXT_READ), 0);
    EXPECT_FALSE(reader.WriteTextLine("read only"));
}

TEST_F(TextFileTest, OpenFailures) {
    TextFile file;
    EXPECT_NE(file.Open(String(dir_ + "/missing.txt"), TEXT_READ), 0);
    EXPECT_FALSE(file.IsOpen());
    // The C library can open a folder for reading, so Open looks for one itself before it calls
    // fopen.
    EXPECT_NE(file.Open(String(dir_), TEXT_READ), 0);
    EXPECT_NE(file.Open(String(dir_ + "/no/such/dir/x"), TEXT_WRITE), 0);
    // After a failed Open the object holds no file: reading gives null, the size is 0, and Open
    // may be tried again.
    EXPECT_TRUE(file.ReadTextLine().IsNull());
    EXPECT_EQ(file.FileSize(), 0);
}

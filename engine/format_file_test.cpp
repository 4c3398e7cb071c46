/*
 * Checks saving, loading and line parsing of the global ReportFormat by writing real files and
 * comparing bytes, or by walking FormatKeys and comparing fields. The fixture gives a test its own
 * directory and a reset record, and puts the shared globals back afterwards. Failures are observed
 * as message boxes through the hook, successful saves as recorded status texts. The stored
 * RESET.CFG is the expected output for a reset record, so a change to the defaults or the layout
 * must be matched there.
 */
#include "engine/format_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/report_format.h"
#include "engine/status_text.h"
#include "engine/test_support.h"
#include "kit/test_hook.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps CR LF as it is on disk, which the byte comparisons rely on. A file that cannot
// be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The stream is closed on return, so the bytes are in the file before a test loads it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class FormatFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The record, the file name and the flag are globals of the process; without these copies
        // one test's values would reach the next.
        savedFormat_ = ReportFormat;
        savedFile_ = CurrentFormatFile;
        savedFlag_ = FormatModifiedFlag;
        // Process id and test name keep test processes running side by side apart. The directory
        // is emptied first because an earlier run with the same id may have left files, and some
        // tests count the entries.
        dir_ = fs::temp_directory_path() /
               ("format_file_test_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        ResetReportFormat();
        RecordStatusTexts(true);
    }
    void TearDown() override {
        RecordStatusTexts(false);
        ReportFormat = savedFormat_;
        CurrentFormatFile = savedFile_;
        FormatModifiedFlag = savedFlag_;
        std::error_code ignored;
        // Removing entries needs write permission on the directory. The error code overloads keep
        // a failed cleanup from throwing out of TearDown.
        fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(dir_, ignored);
    }
    String PathOf(const char* name) const { return String((dir_ / name).string()); }

    // A record with every key set to a distinct, awkward value.
    static void FillEveryKey() {
        int i = 0;
        for (const FormatKey& key : FormatKeys) {
            // Blanks at both ends, quotes and an equals sign inside the value would expose a
            // parser that trims or searches for the closing quote. The key name and the index make
            // the values differ, so a mixed-up field shows.
            if (key.text)
                ReportFormat.*key.text = String(" 'x' = " + std::string(key.name) + std::to_string(i) + "  ");
            else
                ReportFormat.*key.number = static_cast<std::int16_t>(i * 331 - 16000);
            ++i;
        }
        // These replace four of the generated values with edge cases: quotes next to the
        // delimiters, an empty text and both ends of the 16-bit range.
        ReportFormat.logdescrip = "it's = 'quoted'";
        ReportFormat.logfile = "";
        ReportFormat.timeformat = -32768;
        ReportFormat.sizeformat = 32767;
    }

    fs::path dir_;
    kit::TestHook hook_;
    ReportFormatRecord savedFormat_;
    String savedFile_;
    std::int16_t savedFlag_ = 0;
};

TEST_F(FormatFileTest, SavingAResetRecordGivesTheFileByteForByte) {
    CurrentFormatFile = PathOf("RESET.CFG");
    FormatModifiedFlag = 1;
    SaveFormatFile();
    EXPECT_EQ(ReadBytes(CurrentFormatFile.Std()), ReadBytes(fs::path(QV_SOURCE_DIR) / "engine/testdata/RESET.CFG"));
    EXPECT_EQ(FormatModifiedFlag, 0);
    EXPECT_TRUE(hook_.Boxes().empty());
    const auto texts = RecordedStatusTexts();
    // Stops the test here when the count is wrong, as the next lines index the first element.
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].fieldId, 0);
    EXPECT_EQ(texts[0].text, String("Format file saved"));
    // no temporary file is left behind
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FormatFileTest, EveryKeySavedAndLoadedComesBackUnchanged) {
    FillEveryKey();
    const ReportFormatRecord saved = ReportFormat;
    CurrentFormatFile = PathOf("ALL.CFG");
    SaveFormatFile();
    // A file without keys brings the defaults back, so the second load cannot pass merely because
    // the old values were still in the record.
    WriteBytes(dir_ / "OTHER.CFG", "*\r\n");
    LoadFormatFile(PathOf("OTHER.CFG"));  // back to defaults in between
    EXPECT_EQ(ReportFormat.logdescrip, String::Empty());
    LoadFormatFile(CurrentFormatFile);
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            EXPECT_EQ(ReportFormat.*key.text, saved.*key.text) << key.name;
        else
            EXPECT_EQ(ReportFormat.*key.number, saved.*key.number) << key.name;
    }
    // The empty text and the null text are distinct states; an empty value between quotes must
    // come back as the former.
    EXPECT_FALSE(ReportFormat.logfile.IsNull());
    EXPECT_TRUE(hook_.Boxes().empty());
}

TEST_F(FormatFileTest, SaveReplacesAnOldFileWhole) {
    CurrentFormatFile = PathOf("OLD.CFG");
    // Were the old file written over without being cut, leftover x bytes would follow a shorter
    // new text.
    WriteBytes(CurrentFormatFile.Std(), std::string(10000, 'x'));
    // A file of the user's named like an old temporary file is not touched.
    WriteBytes(dir_ / "OLD.CFG.$$$", "mine");
    SaveFormatFile();
    EXPECT_EQ(ReadBytes(CurrentFormatFile.Std()), ReadBytes(fs::path(QV_SOURCE_DIR) / "engine/testdata/RESET.CFG"));
    EXPECT_EQ(ReadBytes(dir_ / "OLD.CFG.$$$"), "mine");
    // The two entries are the saved file and the user's file, so the save left nothing else
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

TEST_F(FormatFileTest, SavingThroughALinkWritesTheFileItNames) {
    const fs::path target = dir_ / "shared" / "REAL.CFG";
    fs::create_directories(target.parent_path());
    WriteBytes(target, "old");
    const fs::path link = dir_ / "LINK.CFG";
    fs::create_symlink(target, link);
    CurrentFormatFile = String(link.string());
    SaveFormatFile();
    // Renaming a finished file over the link's own path would turn the link into a regular file
    // and leave the target old.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadBytes(target), ReadBytes(fs::path(QV_SOURCE_DIR) / "engine/testdata/RESET.CFG"));
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()), 1);
}

// The expected values follow from fixed positions around the first equals sign: the key is what
// precedes it less one character, the value what follows it less two characters in front and one
// at the end. For "logdescrip = value" the rest is " value", which gives "alu". A rest of three
// characters gives the empty text, a shorter one the null text.
TEST_F(FormatFileTest, ParseFormatLineTakesTheLineApartByPosition) {
    const struct {
        const char* line;
        const char* logdescrip;  // nullptr: the null text
    } texts[] = {
        {"logdescrip = 'Term Link'", "Term Link"},
        {"logdescrip = ''", ""},
        {"logdescrip = '  a = 'b'  '", "  a = 'b'  "},
        {"logdescrip = 'value' ", "value'"},   // a blank after the closing quote
        {"logdescrip = value", "alu"},          // no quotes: first and last lost
        {"logdescrip = ", nullptr},             // negative length: null
        {"logdescrip =   ", ""},
        {"logdescrip='x'", "unchanged"},        // key loses its last letter
        {"logdescripp= 'x'", "x"},              // the character before "=" is dropped
        {"Logdescrip = 'x'", "unchanged"},
        {" logdescrip = 'x'", "unchanged"},
        {"logdescrip  = 'x'", "unchanged"},
        {"logdescrip 'x'", "unchanged"},
        {"= 'x'", "unchanged"},
        {"logdescrip = 'a=b'", "a=b"},
    };
    for (const auto& c : texts) {
        // The marker tells a line that stored nothing from one that stored an empty or null text.
        ReportFormat.logdescrip = "unchanged";
        ParseFormatLine(c.line);
        if (c.logdescrip)
            EXPECT_EQ(ReportFormat.logdescrip, String(c.logdescrip)) << c.line;
        else
            EXPECT_TRUE(ReportFormat.logdescrip.IsNull()) << c.line;
    }

    // Numbers are cut toward zero, stop at the first character that does not fit, and saturate at
    // the 16-bit limits, so 70000 becomes 32767. The unquoted 1 gives 0 because the positional cut
    // leaves no digit of it.
    const struct {
        const char* value;
        int stored;
    } shorts[] = {{"' 1'", 1},      {"'1.9'", 1}, {"'1'", 1},     {"'-1'", -1},      {"'x'", 0},
                  {"''", 0},        {"'12abc'", 12}, {"1", 0},    {"'-1.9'", -1},    {"'1e2'", 100},
                  {"'70000'", 32767}, {"'-70000'", -32768}, {"'32767'", 32767}, {"'-32768'", -32768}};
    for (const auto& c : shorts) {
        // No case expects 99, so a line that was not stored cannot pass.
        ReportFormat.timeformat = 99;
        ParseFormatLine(String("timeformat = ") + c.value);
        EXPECT_EQ(ReportFormat.timeformat, c.stored) << c.value;
    }
}

TEST_F(FormatFileTest, ReadingIsLenient) {
    // LF only, comment and short lines anywhere, keys in any order, the last
    // of a twice given key wins, unknown keys ignored, no final line end.
    WriteBytes(dir_ / "LF.CFG",
               "*\n*anything\nprefsubgra = '0'\n\nx\n*logfile = 'no'\nlogfile = 'first'\n"
               "unknown = 'y'\nlogfile = 'second'\r\nfiltdatef = '01/02/97'");
    // The file has no connectmsg line, so this value disappears only if loading resets the record
    // first.
    ReportFormat.connectmsg = "stale";
    FormatModifiedFlag = 1;
    LoadFormatFile(PathOf("LF.CFG"));
    EXPECT_EQ(FormatModifiedFlag, 1);  // loading leaves it alone
    EXPECT_EQ(ReportFormat.prefsubgra, 0);
    EXPECT_EQ(ReportFormat.logfile, String("second"));
    EXPECT_EQ(ReportFormat.filtdatef, String("01/02/97"));
    EXPECT_EQ(ReportFormat.connectmsg, String::Empty());  // reset before reading
    EXPECT_EQ(ReportFormat.filttimet, String("23:59:59"));

    // The same file with CR LF loads alike.
    FillEveryKey();
    CurrentFormatFile = PathOf("CRLF.CFG");
    SaveFormatFile();
    const ReportFormatRecord crlf = ReportFormat;
    // Dropping the CR bytes from a saved file gives the same lines with LF ends; the fill values
    // add no CR of their own.
    std::string bytes = ReadBytes(CurrentFormatFile.Std());
    std::string lf;
    for (char c : bytes)
        if (c != '\r') lf += c;
    WriteBytes(dir_ / "LF2.CFG", lf);
    ResetReportFormat();
    LoadFormatFile(PathOf("LF2.CFG"));
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            EXPECT_EQ(ReportFormat.*key.text, crlf.*key.text) << key.name;
        else
            EXPECT_EQ(ReportFormat.*key.number, crlf.*key.number) << key.name;
    }
}

TEST_F(FormatFileTest, HeaderOnlyFileResetsTheRecord) {
    WriteBytes(dir_ / "HEAD.CFG", "*\r\n*Quorvant Report Format File\r\n*\r\n");
    FillEveryKey();
    LoadFormatFile(PathOf("HEAD.CFG"));
    ReportFormatRecord defaults;
    // ResetReportFormat works on the global, so the loaded record is moved aside before the
    // reference defaults are built there.
    std::swap(defaults, ReportFormat);
    ResetReportFormat();
    for (const FormatKey& key : FormatKeys) {
        if (key.text)
            EXPECT_EQ(defaults.*key.text, ReportFormat.*key.text) << key.name;
        else
            EXPECT_EQ(defaults.*key.number, ReportFormat.*key.number) << key.name;
    }
}

TEST_F(FormatFileTest, AFileThatCannotBeOpenedLeavesTheRecordAndShowsMessage3) {
    FillEveryKey();
    // One filled field stands for the record: had a failed load reset it, this text would be gone.
    const String before = ReportFormat.connectmsg;
    LoadFormatFile(PathOf("MISSING.CFG"));
    LoadFormatFile(String((dir_).string()));  // a directory
    EXPECT_EQ(ReportFormat.connectmsg, before);
    const auto boxes = hook_.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.id, MSG_FORMAT_OPEN_FAILED);
        EXPECT_EQ(box.style, 0x4040);
    }
}

TEST_F(FormatFileTest, AFileThatCannotBeWrittenShowsMessage4AndKeepsEverything) {
    FormatModifiedFlag = 1;
    // The first target lies in a directory that does not exist, the second is itself a directory.
    const String targets[] = {PathOf("no/such/dir/X.CFG"), String(dir_.string())};
    for (const String& target : targets) {
        CurrentFormatFile = target;
        SaveFormatFile();
    }
    // a read-only file keeps its contents
    const fs::path readOnly = dir_ / "RO.CFG";
    WriteBytes(readOnly, "old");
    fs::permissions(readOnly, fs::perms::owner_read);
    // Root may write to a file despite its read-only mode, so that save is skipped for root and
    // two boxes are expected instead of three.
    const bool privileged = ::geteuid() == 0;
    CurrentFormatFile = String(readOnly.string());
    if (!privileged) SaveFormatFile();

    EXPECT_EQ(FormatModifiedFlag, 1);
    const auto boxes = hook_.Boxes();
    ASSERT_EQ(boxes.size(), privileged ? 2u : 3u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.id, MSG_FORMAT_WRITE_FAILED);
        EXPECT_EQ(box.style, 0x4040);
    }
    EXPECT_EQ(ReadBytes(readOnly), "old");
    // A failed save must not announce success, and the flag checked above must still report
    // unsaved changes.
    EXPECT_TRUE(RecordedStatusTexts().empty());
}

TEST_F(FormatFileTest, AFullDiskLosesNeitherTheOldFileNorTheChangesFlag) {
    CurrentFormatFile = PathOf("FULL.CFG");
    WriteBytes(CurrentFormatFile.Std(), "old contents");
    FillEveryKey();
    FormatModifiedFlag = 1;
    // Writes beyond 1000 bytes fail as on a full disk.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process when a write passes the limit; ignored, it lets the
    // write fail with an error that the save can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering just the soft limit lets an unprivileged process raise it again. It is restored
    // straight after the save, before the expectations, so that other output of the process is not
    // cut short.
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveFormatFile();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Opening succeeds here and the failure comes during writing, so the old contents survive only
    // if they are not replaced before the new file is complete.
    EXPECT_EQ(ReadBytes(CurrentFormatFile.Std()), "old contents");
    EXPECT_EQ(FormatModifiedFlag, 1);
    ASSERT_EQ(hook_.Boxes().size(), 1u);
    EXPECT_EQ(hook_.Boxes()[0].id, MSG_FORMAT_WRITE_FAILED);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(FormatFileTest, DamagedFilesLoadWithoutACrash) {
    // The fixed seed yields the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::string binary(64 * 1024, '\0');
    for (char& c : binary) c = static_cast<char>(random());
    std::string good = ReadBytes(fs::path(QV_SOURCE_DIR) / "engine/testdata/RESET.CFG");
    // The explicit length 36 carries the NUL bytes into the string: 20 bytes for the first line,
    // 15 for the second and one trailing NUL. Built from the bare literal, the text would end at
    // the first NUL.
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"BINARY.CFG", binary},
        {"TRUNC.CFG", good.substr(0, good.size() / 2 + 7)},
        {"NUL.CFG", std::string("logdescrip = 'a\0b'\r\nlogfile = '\0'\r\n\0\0\0", 36)},
        {"LONG.CFG", "logdescrip = '" + std::string(1 << 20, 'L') + "'\r\nlogfile = 'after'\r\n"},
        {"QUOTE.CFG", "logdescrip = 'no closing quote\r\nlogfile = '\r\nlogicon = \r\n"},
        {"EMPTY.CFG", ""},
        {"CR.CFG", std::string(1 << 20, '\r')},
    };
    for (const auto& f : files) {
        WriteBytes(dir_ / f.name, f.bytes);
        LoadFormatFile(PathOf(f.name));
    }
    // Damaged contents are not an open failure, so no message is expected for these files, the
    // empty one included.
    EXPECT_TRUE(hook_.Boxes().empty());
    // The last file is the CR one: nothing but defaults.
    EXPECT_EQ(ReportFormat.logdescrip, String::Empty());

    LoadFormatFile(PathOf("LONG.CFG"));
    // A value of 1048576 characters must arrive whole, and the line after it must still be read.
    EXPECT_EQ(ReportFormat.logdescrip.Length(), 1 << 20);
    EXPECT_EQ(ReportFormat.logfile, String("after"));

    LoadFormatFile(PathOf("NUL.CFG"));
    // The view is given its length so that the expected text keeps the NUL and what follows it.
    EXPECT_EQ(ReportFormat.logdescrip, String(std::string_view("a\0b", 3)));
    EXPECT_EQ(ReportFormat.logfile, String(std::string_view("\0", 1)));

    LoadFormatFile(PathOf("QUOTE.CFG"));
    // The last character is dropped whether or not it is a quote, so the final letter is lost
    // here.
    EXPECT_EQ(ReportFormat.logdescrip, String("no closing quot"));
    EXPECT_TRUE(ReportFormat.logfile.IsNull());  // "logfile = '": one character short
    EXPECT_TRUE(ReportFormat.logicon.IsNull());
}

}  // namespace

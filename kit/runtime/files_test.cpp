/*
 * Exercises the file, path and mask functions of kit/files.h against real files, mostly in a
 * temporary folder made for the test and removed afterwards. The replace tests follow one path:
 * CreateTemporaryBeside makes a file next to the target, a stream fills and closes it, and
 * ReplaceWithTemporary moves it into place. They then check the target's bytes and which names
 * remain in the folder. Saves and copies that are cut short or run side by side are produced with
 * threads, forked children and pipes, and the pipes also fix the order of events.
 */
#include "kit/files.h"

#include <fcntl.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The test framework builds a new fixture object for every test, so files with the same name in
// two tests never meet. TearDown also runs after a failed SetUp; dir_ is still empty then and
// there is nothing to remove.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen letters over the X's, so this must be a writable array, and it
        // holds the real path only after the call.
        char name[] = "/tmp/files_test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir_ = name;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // The stream is a temporary object that is closed at the end of its statement, so the bytes
    // are on file before the path is returned. An existing file of that name is emptied first,
    // which lets a test call this again to change the contents.
    String Make(const std::string& name, const std::string& bytes = "x") {
        std::ofstream(dir_ + "/" + name, std::ios::binary) << bytes;
        return String(dir_ + "/" + name);
    }
    std::string dir_;
};

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing with non-empty expected text
// also catches a missing file.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Directory order is unspecified; the set sorts the names, so a test can compare the whole folder
// with an expected list and notice both missing and surplus files.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::vector<fs::path> Temporaries(const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos) found.push_back(entry.path());
    return found;
}

// Two copies from pipes held open, so that each waits with part of its file
// written: one over an older file, one to a new name. The program's end is
// then simulated; the problems found are returned.
std::string AbandonCopiesInProgress() {
    char name[] = "/tmp/files_test-XXXXXX";
    if (::mkdtemp(name) == nullptr) return "no folder\n";
    const fs::path dir = name;
    const std::string old = "the older file, whole\n";
    std::ofstream(dir / "old.bin", std::ios::binary) << old;
    const std::string part = "part of the file";
    // The result starts at -1, which is neither success (0) nor ECANCELED, so a result that was
    // never stored shows up as a problem.
    struct Copy {
        fs::path source, target;
        int writer = -1;
        int result = -1;
    };
    // The vector must be complete before the threads start: they keep references to its elements,
    // and growing it could move them.
    std::vector<Copy> copies{{dir / "pipe1", dir / "old.bin"}, {dir / "pipe2", dir / "new.bin"}};
    for (Copy& copy : copies) {
        if (::mkfifo(copy.source.c_str(), 0600) != 0) return "no pipe\n";
        // Read and write: open at once, and the copy's reads wait on it.
        copy.writer = ::open(copy.source.c_str(), O_RDWR | O_CLOEXEC);
        // The 16 bytes fit in the pipe's buffer, so this write returns before any copy is reading.
        if (copy.writer < 0 || ::write(copy.writer, part.data(), part.size()) != static_cast<ssize_t>(part.size()))
            return "pipe not written\n";
    }
    std::vector<std::thread> threads;
    for (Copy& copy : copies)
        threads.emplace_back([&copy] { copy.result = CopyFile(String(copy.source.string()), String(copy.target.string())); });

    std::string problems;
    // Both temporary files hold what the pipes gave so far.
    bool started = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!started && std::chrono::steady_clock::now() < giveUp) {
        const std::vector<fs::path> found = Temporaries(dir);
        // The error_code form does not throw if a file vanishes between listing and measuring. It
        // returns the largest possible value instead, which is not 16, so the loop simply tries
        // again.
        std::error_code error;
        started = found.size() == 2 && fs::file_size(found[0], error) == part.size() &&
                  fs::file_size(found[1], error) == part.size();
        if (!started) std::this_thread::yield();
    }
    if (!started) problems += "the copies did not start\n";

    // This must come after the wait above: only when both temporary files hold their 16 bytes are
    // the copies known to be in the middle of their work.
    AbandonFileCopies();
    if (!Temporaries(dir).empty()) problems += "a temporary file stayed\n";
    // The copies go on to their end, and must make nothing.
    for (Copy& copy : copies) {
        // The write wakes the waiting copy, and closing this end then gives it the end of file.
        // While this descriptor stayed open for writing, the copy would go on waiting and the join
        // below would not return.
        if (::write(copy.writer, "the rest", 8) != 8) problems += "pipe not written\n";
        ::close(copy.writer);
    }
    // Joining comes before the results are read, since each thread stores its result as its last
    // step.
    for (std::thread& thread : threads) thread.join();
    for (const Copy& copy : copies)
        if (copy.result != ECANCELED) problems += "a copy gave " + std::to_string(copy.result) + "\n";
    // Later copies fail without making a file.
    if (CopyFile(String((dir / "old.bin").string()), String((dir / "later.bin").string())) != ECANCELED)
        problems += "a later copy did not fail\n";
    // The pipes are still listed because the test made them; new.bin and later.bin must be absent.
    if (Names(dir) != std::set<std::string>{"old.bin", "pipe1", "pipe2"}) problems += "files were made\n";
    if (ReadAll(dir / "old.bin") != old) problems += "the older file changed\n";
    fs::remove_all(dir);
    return problems;
}

}  // namespace

TEST_F(FilesTest, ExistenceAndSize) {
    const String file = Make("a.txt", "12345");
    EXPECT_TRUE(FileExists(file));
    EXPECT_TRUE(FileExists(String(dir_)));  // a directory counts
    EXPECT_TRUE(DirectoryExists(String(dir_)));
    EXPECT_FALSE(DirectoryExists(file));
    EXPECT_FALSE(FileExists(String(dir_ + "/none")));
    EXPECT_FALSE(FileExists(String()));
    EXPECT_EQ(FileSize(file), 5);
    // -1 keeps a missing file apart from an empty one, whose size is 0.
    EXPECT_EQ(FileSize(String(dir_ + "/none")), -1);
    EXPECT_EQ(DeleteFile(file), 0);
    EXPECT_FALSE(FileExists(file));
    EXPECT_NE(DeleteFile(file), 0);
}

TEST_F(FilesTest, CopyReplacesAndLeavesNoTemporaryFile) {
    // The length is given because the text holds a zero byte: 4 + 1 + 4 = 9. Without it the string
    // would end after "data". The old target is 28 bytes long, so a size of 9 after the copy also
    // shows that no old tail remains.
    const String source = Make("src.bin", std::string("data\0more", 9));
    const String target = Make("dst.bin", "old contents that are longer");
    EXPECT_EQ(CopyFile(source, target), 0);
    EXPECT_EQ(FileSize(target), 9);
    EXPECT_NE(CopyFile(String(dir_ + "/missing"), target), 0);
    EXPECT_EQ(FileSize(target), 9);  // a failed copy keeps the old target
    EXPECT_NE(CopyFile(source, String(dir_ + "/no/dir/x")), 0);
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        ++entries;
    }
    // Just src.bin and dst.bin: neither the good copy nor the two failed ones may leave another
    // file.
    EXPECT_EQ(entries, 2);
}

// Run in a child: copies stay abandoned for the rest of the process.
TEST(FilesDeathTest, AbandonedCopiesLoseTheirTemporaryFilesAndLeaveTheirTargets) {
    // In this style the child starts the test program afresh and runs just this test, so it does
    // not inherit a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child prints its problems and turns them into exit code 1. _Exit skips exit handlers and
    // static destructors, hence the explicit flush. The empty pattern accepts any output, so the
    // exit code alone decides.
    EXPECT_EXIT(
        {
            const std::string problems = AbandonCopiesInProgress();
            std::fputs(problems.c_str(), stderr);
            std::fflush(stderr);
            std::_Exit(problems.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(FilesTest, TemporaryFilesBesideAPathAreNewAndTakeItsPlace) {
    const String target = Make("report.txt", "old");
    ::chmod(target.c_str(), 0640);
    const String first = CreateTemporaryBeside(target);
    const String second = CreateTemporaryBeside(target);
    ASSERT_FALSE(first.IsNull());
    ASSERT_FALSE(second.IsNull());
    EXPECT_NE(first, second);
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(first.Std().rfind(target.Std() + ".tmp-", 0), 0u);
    EXPECT_EQ(FileSize(first), 0);
    // A new file gets the permissions a file written in place would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    // The mask can be read only by setting it, so it was set to 0 and put back at once. With a
    // mask of 022, for example, the expected bits are 0666 & ~022 = 0644.
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);

    std::ofstream(first.Std(), std::ios::binary) << "new";
    EXPECT_EQ(ReplaceWithTemporary(first, target), 0);
    EXPECT_FALSE(FileExists(first));
    ASSERT_EQ(::stat(target.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);  // the old file's permissions
    EXPECT_EQ(FileSize(target), 3);
    // A failed move deletes the temporary file and keeps the target.
    EXPECT_NE(ReplaceWithTemporary(second, String(dir_ + "/no/dir/x")), 0);
    EXPECT_FALSE(FileExists(second));
    EXPECT_TRUE(CreateTemporaryBeside(String(dir_ + "/no/dir/x")).IsNull());
}

TEST_F(FilesTest, CreateDirectoryPath) {
    // A backslash separates folders just as a slash does, so this makes a, b, c and d. Repeating
    // the call on an existing path succeeds, with or without a trailing slash, but a plain file in
    // the middle of the path is an error.
    const String deep(dir_ + "/a/b\\c/d");
    EXPECT_EQ(CreateDirectoryPath(deep), 0);
    EXPECT_TRUE(DirectoryExists(String(dir_ + "/a/b/c/d")));
    EXPECT_EQ(CreateDirectoryPath(deep), 0);
    EXPECT_EQ(CreateDirectoryPath(String(dir_ + "/a/b/c/d/")), 0);
    const String file = Make("plain");
    EXPECT_NE(CreateDirectoryPath(file + "/sub"), 0);
}

TEST(Paths, Parts) {
    // The parts are split at the last separator of either kind, and the directory comes without
    // it, so "/x" has an empty directory. The extension starts at the last dot of the name alone:
    // "file.tar.gz" gives ".gz", while the dot in "a/b.c/d" belongs to the directory and gives
    // none.
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* base;
        const char* extension;
    } cases[] = {
        {"/logs/comm.log", "/logs", "comm.log", "comm", ".log"},
        {"/x", "", "x", "x", ""},
        {"c:\\logs\\comm.log", "c:\\logs", "comm.log", "comm", ".log"},
        {"a/b.c/d", "a/b.c", "d", "d", ""},
        {"file.tar.gz", "", "file.tar.gz", "file.tar", ".gz"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathDirectory(c.path), c.directory) << c.path;
        EXPECT_EQ(PathFileName(c.path), c.name) << c.path;
        EXPECT_EQ(PathBaseName(c.path), c.base) << c.path;
        EXPECT_EQ(PathExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(PathDrive(c.path), "");
    }
    EXPECT_EQ(CurrentDrive(), "");
    EXPECT_EQ(BootDrive(), "");
}

TEST(Paths, FullAndCurrent) {
    const String current = CurrentDirectory();
    ASSERT_FALSE(current.IsEmpty());
    // Callers can append a name directly because the separator is already there, as the next check
    // does.
    EXPECT_EQ(current.Right(1), "/");
    EXPECT_EQ(FullPath("COST.INI"), current + "COST.INI");
    EXPECT_EQ(FullPath("/etc/../tmp/x"), "/tmp/x");
    EXPECT_EQ(FullPath("\\tmp\\y"), "/tmp/y");
    const String program = ProgramDirectory();
    EXPECT_EQ(program.Right(1), "/");
    EXPECT_TRUE(DirectoryExists(program));
}

TEST(Masks, MatchWithoutRegardToCase) {
    // "*.*" matches "readme" although it has no dot, yet "*.CFG" does not match "cfg", so the dot
    // counts there. In "abbbc" against "a*b*c" the first star must be able to take "bb" and leave
    // the last b for the mask.
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"home.cfg", "*.CFG", true},  {"HOME.CFG", "*.cfg", true}, {"home.cfg.bak", "*.CFG", false},
        {"a.cfg", "?.cfg", true},     {"ab.cfg", "?.cfg", false},  {"readme", "*.*", true},
        {"x.y", "*", true},           {"abc", "a*c", true},        {"abbbc", "a*b*c", true},
        {"abd", "a*c", false},        {"", "*", true},             {"cfg", "*.CFG", false},
    };
    for (const auto& c : cases) EXPECT_EQ(MaskMatches(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST_F(FilesTest, FindFilesListsFilesOnly) {
    Make("home.cfg");
    Make("WORK.CFG");
    Make("notes.txt");
    std::filesystem::create_directory(dir_ + "/dir.cfg");
    std::vector<String> found = FindFiles(String(dir_), "*.CFG");
    // This sort is by bytes, so capitals come first and "WORK.CFG" precedes "home.cfg". The folder
    // dir.cfg fits the mask but must not be listed.
    std::sort(found.begin(), found.end());
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "WORK.CFG");
    EXPECT_EQ(found[1], "home.cfg");
    EXPECT_TRUE(FindFiles(String(dir_ + "/missing"), "*").empty());
}

TEST_F(FilesTest, FindFilesSortsWithoutRegardToCase) {
    // Made in an order of their own, as a directory's raw order would be.
    for (const char* name : {"zeta.CFG", "\xc3\xa4rger.cfg", "beta.CFG", "home.cfg", "Alpha.cfg", "Home.cfg",
                             "\xc3\x84pfel.CFG", "apfel.cfg", "j\xfcrgen.cfg"})
        Make(name);
    // A plain byte sort would put "Home.cfg" before "apfel.cfg". Names that differ only in case
    // still have a fixed order, "Home.cfg" first. Names starting with a non-ASCII letter come
    // after "zeta.CFG", and the lone byte \xfc, which is not valid UTF-8, must come through
    // unchanged.
    EXPECT_EQ(FindFiles(String(dir_), "*.CFG"),
              (std::vector<String>{"Alpha.cfg", "apfel.cfg", "beta.CFG", "Home.cfg", "home.cfg", "j\xfcrgen.cfg",
                                   "zeta.CFG", "\xc3\x84pfel.CFG", "\xc3\xa4rger.cfg"}));
}

TEST_F(FilesTest, ResolveNameIgnoringCase) {
    Make("quorvant.ins");
    EXPECT_EQ(ResolveNameIgnoringCase(String(dir_), "QUORVANT.INS"), "quorvant.ins");
    EXPECT_EQ(ResolveNameIgnoringCase(String(dir_), "quorvant.ins"), "quorvant.ins");
    // With no match the name comes back as it was asked for, so the caller still has a name to
    // use.
    EXPECT_EQ(ResolveNameIgnoringCase(String(dir_), "OTHER.INS"), "OTHER.INS");
}

TEST_F(FilesTest, AReplaceTakesTheLeftoversOfKilledSavesOfItsFileOnly) {
    // A leftover is the full target name, ".tmp-" and exactly six letters or digits. The names
    // that must stay each break one part of this: three or seven characters, an underscore among
    // six, another file's name, or a different ending.
    const String target = Make("Bericht für.txt", "old");
    // What killed saves leave: the temporary file pattern of this name.
    const std::vector<std::string> leftovers = {"Bericht für.txt.tmp-a1B2c3", "Bericht für.txt.tmp-ZZZZZZ"};
    for (const std::string& name : leftovers) Make(name, "half");
    // Names that only look alike, and another file's leftover, stay.
    const std::vector<std::string> others = {"Bericht für.txt.tmp-abc", "Bericht für.txt.tmp-abcdefg",
                                             "Bericht für.txt.tmp-ab_def", "other.txt.tmp-a1B2c3",
                                             "Bericht für.txt.damaged"};
    for (const std::string& name : others) Make(name, "keep");
    // A save still being written by another thread keeps its file.
    const String writing = CreateTemporaryBeside(target);
    ASSERT_FALSE(writing.IsNull());

    // Two temporary files of the same target are now in use. Replacing with this one must clear
    // the two leftovers but spare the other, which has the same name pattern.
    const String temporary = CreateTemporaryBeside(target);
    std::ofstream(temporary.Std(), std::ios::binary) << "new";
    ASSERT_EQ(ReplaceWithTemporary(temporary, target), 0);

    EXPECT_EQ(ReadAll(target.Std()), "new");
    for (const std::string& name : leftovers) EXPECT_FALSE(fs::exists(dir_ + "/" + name)) << name;
    for (const std::string& name : others) EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << name;
    EXPECT_TRUE(FileExists(writing));
    EXPECT_EQ(ReplaceWithTemporary(writing, target), 0);
}

// Run under strace by the ctest ReplaceSyncsTheFileAndItsFolder, which reads
// the order of the calls back.
TEST_F(FilesTest, ReplaceForTheSyncCheck) {
    const String target = Make("DURABLE.CFG", "old");
    const String temporary = CreateTemporaryBeside(target);
    std::ofstream(temporary.Std(), std::ios::binary) << "new";
    ASSERT_EQ(ReplaceWithTemporary(temporary, target), 0);
    EXPECT_EQ(ReadAll(target.Std()), "new");
}

TEST_F(FilesTest, ADamagedFileIsSetAsideUnderAFreeName) {
    const String path = Make("Sentrel.INI", "first");
    EXPECT_EQ(SetAsideDamagedFile(path), path + ".damaged");
    // The first damaged file was moved away, so the path is free again. The second one must not
    // overwrite it, and numbering starts at 2.
    Make("Sentrel.INI", "second");
    EXPECT_EQ(SetAsideDamagedFile(path), path + ".damaged-2");
    EXPECT_FALSE(FileExists(path));
    EXPECT_EQ(ReadAll(dir_ + "/Sentrel.INI.damaged"), "first");
    EXPECT_EQ(ReadAll(dir_ + "/Sentrel.INI.damaged-2"), "second");
    EXPECT_TRUE(SetAsideDamagedFile(path).IsNull());  // nothing there
}

// Saves killed at random points leave temporary files; the next save of the
// same file takes them all away, and the file is always one whole version.
TEST_F(FilesTest, SavesKilledAtRandomLeaveNothingAfterTheNextSave) {
    // Every version is 65536 copies of one letter, so a mixture of two versions or a short file is
    // easy to recognise.
    const String target = Make("QUORVANT.INI", std::string(65536, 'a'));
    auto save = [&target](char fill) {
        const String temporary = CreateTemporaryBeside(target);
        if (temporary.IsNull()) return false;
        std::ofstream(temporary.Std(), std::ios::binary) << std::string(65536, fill);
        return ReplaceWithTemporary(temporary, target) == 0;
    };
    // The fixed seed repeats the same delays in every run, though where a kill lands still depends
    // on scheduling.
    std::mt19937 random(42);
    int leftBehind = 0;
    for (int kill = 0; kill < 40; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child saves without end until it is killed, going from b to z and round again.
            // It never returns, so it cannot run on into the parent's checks.
            for (char fill = 'b';; fill = fill == 'z' ? 'b' : static_cast<char>(fill + 1)) save(fill);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // waitpid has returned, so the child is gone and nothing is writing while the folder is
        // examined.
        const std::string bytes = ReadAll(target.Std());
        ASSERT_EQ(bytes.size(), 65536u);
        // Finding no byte that differs from the first means the file is a single version; the size
        // check above ensures there is a first byte.
        EXPECT_EQ(bytes.find_first_not_of(bytes[0]), std::string::npos);
        for (const auto& entry : fs::directory_iterator(dir_))
            leftBehind += entry.path().filename().string() != "QUORVANT.INI" ? 1 : 0;
    }
    // A leftover that survives several rounds is counted in each of them, so the sum is not a
    // number of files; it only shows that some kill left one.
    EXPECT_GT(leftBehind, 0);  // the kills did hit between make and rename
    ASSERT_TRUE(save('!'));
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"QUORVANT.INI"});
}

// Two programs saving the same file at once: the one that finishes first
// takes no temporary file that the other is still writing, so the other's
// save goes through too.
TEST_F(FilesTest, AReplaceLeavesTheTemporaryFileOfAnotherProgramsSave) {
    const String target = Make("QUORVANT.INI", "old");
    // ready tells the parent that the child's temporary file is written; go tells the child that
    // the parent's replace is done. Each read blocks until its byte arrives, so the parent's
    // replace always falls between the child's write and the child's replace.
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const String temporary = CreateTemporaryBeside(target);
        std::ofstream(temporary.Std(), std::ios::binary) << "jürgen's €";
        char c = 1;
        if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(2);
        ::_exit(ReplaceWithTemporary(temporary, target) == 0 ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const String temporary = CreateTemporaryBeside(target);
    std::ofstream(temporary.Std(), std::ios::binary) << "first";
    EXPECT_EQ(ReplaceWithTemporary(temporary, target), 0);
    EXPECT_EQ(::write(go[1], &c, 1), 1);
    int status = -1;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The child replaces last, so its text is the one that remains.
    EXPECT_EQ(ReadAll(target.Std()), "jürgen's €");
    EXPECT_EQ(Names(dir_), std::set<std::string>{"QUORVANT.INI"});
}

// The same file named two ways by two threads of one program.
TEST_F(FilesTest, AReplaceLeavesATemporaryFileMadeUnderAnotherSpelling) {
    const String target = Make("COST.INI", "old");
    // The "/./" makes a different path string for the same file, so temporary files in use cannot
    // be recognised by comparing target paths as text alone.
    const String writing = CreateTemporaryBeside(String(dir_ + "/./COST.INI"));
    ASSERT_FALSE(writing.IsNull());
    std::ofstream(writing.Std(), std::ios::binary) << "second";
    const String temporary = CreateTemporaryBeside(target);
    std::ofstream(temporary.Std(), std::ios::binary) << "first";
    ASSERT_EQ(ReplaceWithTemporary(temporary, target), 0);
    EXPECT_TRUE(FileExists(writing));
    EXPECT_EQ(ReplaceWithTemporary(writing, String(dir_ + "/./COST.INI")), 0);
    EXPECT_EQ(ReadAll(target.Std()), "second");
}

// A folder one may write in but not read (a drop box) takes the new file;
// that its listing cannot be opened to sync it makes the save no failure.
// Run in a user namespace, where permission bits count even for root.
TEST_F(FilesTest, AReplaceInAFolderThatCannotBeReadIsDone) {
    const std::string box = dir_ + "/Ablage für €";
    ASSERT_EQ(::mkdir(box.c_str(), 0777), 0);
    std::ofstream(box + "/report.txt", std::ios::binary) << "old";
    // 0333 allows writing and entering but not listing. It is set with chmod because the mode
    // given to mkdir is reduced by the umask.
    ASSERT_EQ(::chmod(box.c_str(), 0333), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWUSER) != 0) ::_exit(77);
        if (::opendir(box.c_str()) != nullptr) ::_exit(77);  // still not bound by the bits
        const String target(box + "/report.txt");
        const String temporary = CreateTemporaryBeside(target);
        if (temporary.IsNull()) ::_exit(3);
        std::ofstream(temporary.Std(), std::ios::binary) << "new";
        const int error = ReplaceWithTemporary(temporary, target);
        // The copy to a new name has to succeed under the same limits. Exit code 1 stands for a
        // failed replace, 2 for a failed copy and 3 for no temporary file.
        const int copied = CopyFile(target, String(box + "/copy.txt"));
        ::_exit(error == 0 && copied == 0 ? 0 : error != 0 ? 1 : 2);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ::chmod(box.c_str(), 0755);
    // The folder's permissions are restored before this point, so TearDown can list and remove it
    // even when the test is skipped.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no user namespace here";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(ReadAll(box + "/report.txt"), "new");
    EXPECT_EQ(ReadAll(box + "/copy.txt"), "new");
    EXPECT_EQ(Names(box), (std::set<std::string>{"copy.txt", "report.txt"}));
}

// Launchers on Linux: the desktop folder's place, the Exec line's quoting,
// setup strings, and that nothing existing is replaced. HOME and
// XDG_CONFIG_HOME point into a temporary folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "install/desktop_objects.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary mode so the comparisons below see the exact bytes on disk. A file that cannot be
// opened gives an empty string, so a missing launcher shows up as a failed comparison and not as
// an exception.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The optional keeps a refusal apart from a value that is merely short: the single empty argument
// has a real value, a pair of quotes.
struct ExecCase {
    std::vector<std::string> arguments;
    std::optional<std::string> value;  // nullopt: cannot be written
};

// Two passes decide each expected value. For /opt/a\b/q, quoting turns the one backslash into two
// and the string escape turns those into four, which the C++ literal spells as eight. A newline
// has no quoting escape, so it goes through the first pass unchanged inside the quotes and becomes
// backslash-n with one backslash in the second. A percent sign is doubled whether or not the
// argument needs quotes.
TEST(DesktopObjects, ExecValuesAreQuotedAndEscaped) {
    const std::vector<ExecCase> cases{
        {{"/opt/q/quorvant"}, "/opt/q/quorvant"},
        {{"/opt/my apps/quorvant"}, "\"/opt/my apps/quorvant\""},
        // Inside quotes ", `, $ and \ take a backslash; then the string
        // escape doubles every backslash.
        {{"/opt/a\"b/q"}, "\"/opt/a\\\\\"b/q\""},
        {{"/opt/a`b/q"}, "\"/opt/a\\\\`b/q\""},
        {{"/opt/$HOME/q"}, "\"/opt/\\\\$HOME/q\""},
        {{"/opt/a\\b/q"}, "\"/opt/a\\\\\\\\b/q\""},
        {{"/opt/a'b;c&d|e/q"}, "\"/opt/a'b;c&d|e/q\""},
        {{"/opt/100%/q"}, "/opt/100%%/q"},
        {{"/opt/a b%/q"}, "\"/opt/a b%%/q\""},
        {{"/opt/new\nline"}, "\"/opt/new\\nline\""},
        {{"/opt/tab\there"}, "\"/opt/tab\\there\""},
        {{"xdg-open", "/home/u/Quorvant/README.TXT"}, "xdg-open /home/u/Quorvant/README.TXT"},
        {{"xdg-open", "/home/u/Mes programmes/LISEZ.TXT"}, "xdg-open \"/home/u/Mes programmes/LISEZ.TXT\""},
        {{"/opt/gr\xC3\xBC\xC3\x9F/q"}, "/opt/gr\xC3\xBC\xC3\x9F/q"},
        {{""}, "\"\""},
        {{"/opt/\xFF/q"}, std::nullopt},          // not UTF-8
        {{"/opt/\xC0\xAF/q"}, std::nullopt},      // an overlong "/"
        {{"/opt/\xED\xA0\x80/q"}, std::nullopt},  // a surrogate
        {{"/opt/\xE2\x82"}, std::nullopt},        // cut short
        {{"/opt/bell\a/q"}, std::nullopt},        // a control character
        {{"xdg-open", "/opt/\x7F"}, std::nullopt},
    };
    for (const ExecCase& c : cases) {
        std::vector<String> arguments;
        for (const std::string& a : c.arguments) arguments.emplace_back(a);
        const String value = desktop::ExecValue(arguments);
        // The last argument labels the case because the first is often just xdg-open. back() needs
        // a non-empty list, so a new case must hold at least one argument.
        SCOPED_TRACE(c.arguments.back());
        if (!c.value) {
            // Refusal has to be a null string; partly written text would become a launcher that
            // starts something else.
            EXPECT_TRUE(value.IsNull()) << value.Std();
        } else {
            // The exact text is checked as well as the round trip: a writer and a reader sharing
            // the same mistake would still agree with each other.
            EXPECT_EQ(value.Std(), *c.value);
            // A desktop reads back the arguments that were written.
            EXPECT_EQ(desktop::ExecArguments(value), arguments);
        }
    }
}

// Covers values that ExecValue does not write itself but a launcher edited by hand may hold: runs
// of blanks, field codes, a quote left open. A lone %U drops out entirely instead of leaving an
// empty argument, and an unclosed quote runs to the end of the value.
TEST(DesktopObjects, ExecArgumentsAreReadAsADesktopStartsThem) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"/opt/q/quorvant", {"/opt/q/quorvant"}},
        {"  /opt/q/quorvant   3 ", {"/opt/q/quorvant", "3"}},
        {"\"/opt/my apps/quorvant\" COM3", {"/opt/my apps/quorvant", "COM3"}},
        // "\s" is a blank before the arguments are split, as GLib reads it.
        {"/opt/my\\sapps/quorvant", {"/opt/my", "apps/quorvant"}},
        {"quorvant %U", {"quorvant"}},
        {"quorvant %f --x", {"quorvant", "--x"}},
        {"/opt/100%%/q", {"/opt/100%/q"}},
        {"xdg-open \"/home/j\xC3\xBCrgen/\xE2\x82\xAC.TXT\"", {"xdg-open", "/home/j\xC3\xBCrgen/\xE2\x82\xAC.TXT"}},
        {"\"/unclosed quote", {"/unclosed quote"}},
        {"", {}},
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        std::vector<String> arguments;
        for (const std::string& a : expected) arguments.emplace_back(a);
        // Comparing whole vectors also checks the count, so a stray empty argument from leading or
        // trailing blanks fails the case.
        EXPECT_EQ(desktop::ExecArguments(String(value)), arguments);
    }
}

// A true answer lets creation overwrite an existing launcher, so each doubtful text must give
// false. The nice example shows that the target may stand anywhere among the arguments:
// /usr/bin/nice comes first, yet the launcher still counts as this installation's. Exec has to be
// the plain key inside the [Desktop Entry] group; a localized key, a Name value containing "Exec="
// or another group's Exec does not count.
TEST(DesktopObjects, ALauncherOfAnotherInstallationIsToldFromTheUsersOwn) {
    // Ends in a newline inside the [Desktop Entry] group, so whatever a case appends starts a
    // fresh line of that group.
    const std::string head = "[Desktop Entry]\nType=Application\nName=Quorvant\n";
    const struct {
        std::string text;
        const char* target;
        bool another;
    } cases[] = {
        {head + "Exec=/A/quorvant\nPath=/A\n", "/B with blanks/quorvant", true},
        {head + "Exec = /A/quorvant\r\n", "/B/quorvant", true},
        {head + "Exec=xdg-open \"/A dir/README.TXT\"\n", "/B/README.TXT", true},
        // Edited by the user, and still this installation's.
        {head + "Exec=\"/B with blanks/quorvant\" home.cfg\n", "/B with blanks/quorvant", false},
        {head + "Exec=/usr/bin/nice \"/B with blanks/quorvant\"\n", "/B with blanks/quorvant", false},
        // Not a launcher of ours at all.
        {"mine\n", "/B/quorvant", false},
        {head + "Exec=/opt/other/program\n", "/B/quorvant", false},
        {head + "Exec=quorvant\n", "/B/quorvant", false},  // from the search path
        {head + "Exec[de]=/A/quorvant\n", "/B/quorvant", false},
        {head + "Name=Exec=/A/quorvant\n", "/B/quorvant", false},
        {head + "[Desktop Action old]\nExec=/A/quorvant\n", "/B/quorvant", false},
        {"", "/B/quorvant", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(desktop::NamesAnotherInstallation(String(c.text), c.target), c.another);
    }
}

// nullopt means the text names no usable directory, which leaves the caller to fall back to
// another place.
struct UserDirsCase {
    std::string text;
    std::optional<std::string> desktop;
};

// The value must be quoted, closed and absolute once $HOME is replaced, and $HOME counts only as a
// whole path component: "$HOME/Bureau" would become /home/u/Bureau, while "$HOMEWORK/Desktop" is
// refused. The case with a NUL passes its length, 22, because a std::string built from the bare
// literal would stop at the NUL and test an unclosed quote instead.
TEST(DesktopObjects, TheDesktopDirectoryComesFromUserDirs) {
    const std::vector<UserDirsCase> cases{
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", "/home/u/Desktop"},
        {"# written by xdg-user-dirs-update\nXDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
         "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_MUSIC_DIR=\"$HOME/Musik\"\n",
         "/home/u/Schreibtisch"},
        {"XDG_DESKTOP_DIR=\"$HOME\"", "/home/u"},
        {"XDG_DESKTOP_DIR=\"/srv/desk top\"\r\n", "/srv/desk top"},
        {"  XDG_DESKTOP_DIR=\"$HOME/a \\\"b\\\"\"\n", "/home/u/a \"b\""},
        {"XDG_DESKTOP_DIR=\"$HOME/one\"\nXDG_DESKTOP_DIR=\"$HOME/two\"\n", "/home/u/two"},  // the last wins
        {"XDG_DESKTOP_DIR=\"relative/Desktop\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOMEWORK/Desktop\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=$HOME/Desktop\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"$HOME/unclosed\n", std::nullopt},
        {"#XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n", std::nullopt},
        {"XDG_DESKTOP_DIR=\"\"\n", std::nullopt},
        {std::string("XDG_DESKTOP_DIR=\"/a\0b\"", 22), std::nullopt},
        {"", std::nullopt},
    };
    for (const UserDirsCase& c : cases) {
        SCOPED_TRACE(c.text);
        const String dir = desktop::DesktopDirFromUserDirs(String(c.text), "/home/u");
        if (!c.desktop) {
            EXPECT_TRUE(dir.IsEmpty()) << dir.Std();
        } else {
            EXPECT_EQ(dir.Std(), *c.desktop);
        }
    }
}

// In "EXENAME=/a;b/quorvant;PARAMETERS=" the first semicolon is followed by "b/quorvant", which is
// no known key, so it stays in the path; the second precedes PARAMETERS= and ends it. Even "b=c"
// does not split, though it looks like a key. Text before the first known key is dropped.
TEST(DesktopObjects, SetupStringsSplitOnlyBeforeKnownKeys) {
    const struct {
        const char* setup;
        const char* objectId;
        const char* exeName;
        const char* parameters;
    } cases[] = {
        {"OBJECTID=<QUORVANTFOLDER>", "<QUORVANTFOLDER>", "", ""},
        {"EXENAME=E.EXE;PARAMETERS=/d/README.TXT", "", "E.EXE", "/d/README.TXT"},
        {"EXENAME=/d/quorvant;PARAMETERS=", "", "/d/quorvant", ""},
        {"EXENAME=/a;b/quorvant;PARAMETERS=", "", "/a;b/quorvant", ""},
        {"EXENAME=E.EXE;PARAMETERS=/a;b=c/READ ME", "", "E.EXE", "/a;b=c/READ ME"},
        {"", "", "", ""},
        {";;;", "", "", ""},
        {"JUNK;EXENAME=x", "", "x", ""},
        // A key again or out of order can only come from inside a value (a
        // destination holding ";PARAMETERS="): no way to tell where it ends.
        {"EXENAME=/d;PARAMETERS=x/sentrel;PARAMETERS=", "", "", ""},
        {"EXENAME=/d;EXENAME=/bin/sh;PARAMETERS=", "", "", ""},
        {"EXENAME=/d;OBJECTID=x/sentrel;PARAMETERS=", "", "", ""},
        {"EXENAME=E.EXE;PARAMETERS=/d;EXENAME=/bin/sh", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setup);
        const desktop::SetupKeys keys = desktop::ParseSetup(c.setup);
        // All three fields are compared in each case, because a repeated or misplaced key must
        // empty the ones parsed before it too. A key that is absent and a key with an empty value
        // both compare as an empty string.
        EXPECT_EQ(keys.objectId.Std(), c.objectId);
        EXPECT_EQ(keys.exeName.Std(), c.exeName);
        EXPECT_EQ(keys.parameters.Std(), c.parameters);
    }
}

// Letters go to lower case, each run of other characters becomes one dash, and dashes at the ends
// are dropped: "  Revision  History! " gives revision-history. A title such as "../.." leaves
// nothing, so a fixed name takes over and the result cannot step out of the folder.
TEST(DesktopObjects, LauncherFileNamesComeFromTheTitles) {
    EXPECT_EQ(desktop::LauncherFileName("Sentrel Read Me"), String("sentrel-read-me.desktop"));
    EXPECT_EQ(desktop::LauncherFileName("Quorvant"), String("quorvant.desktop"));
    EXPECT_EQ(desktop::LauncherFileName("  Revision  History! "), String("revision-history.desktop"));
    EXPECT_EQ(desktop::LauncherFileName("../.."), String("program.desktop"));
}

// Changes the environment and the object service, both shared by the whole process, so these tests
// must not run on parallel threads.
class LinuxObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders;
        // the removal below clears what an aborted run with the same id left behind.
        root_ = fs::temp_directory_path() / ("qv-desktop-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        // The config folder is deliberately not made here. Until a test creates user-dirs.dirs in
        // it, the desktop is $HOME/Desktop.
        fs::create_directories(root_ / "home");
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            // Copied into a std::string before setenv runs, since the pointer from getenv may not
            // survive the change. nullopt records a variable that was not set.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", (root_ / "home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        // Drops any test double an earlier test may have installed, so that WinCreateObject works
        // on real files.
        desktop::SetObjectService(nullptr);
    }
    // Runs after a failed assertion too, and puts back variables that a test has removed itself.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A variable that was unset before is unset again; setting it to an empty string would
            // be a different state.
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        fs::remove_all(root_);
    }
    fs::path root_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(LinuxObjectsTest, TheFolderGoesWhereUserDirsSaysAndIsNotReplaced) {
    fs::create_directories(root_ / "config");
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // DesktopDirectory reads it.
    std::ofstream(root_ / "config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n";
    // Bureau does not exist yet: asking for the path makes nothing, and creating the folder below
    // has to make the missing parent as well.
    EXPECT_EQ(desktop::DesktopDirectory(), String((root_ / "home" / "Bureau").string()));
    const fs::path folder = root_ / "home" / "Bureau" / "Quorvant and Sentrel";
    // The OBJECTID given here is the name by which later calls pass this folder as their location.
    EXPECT_NE(WinCreateObject("WPFolder", "Quorvant and Sentrel", "OBJECTID=<QUORVANTFOLDER>", "<WP_DESKTOP>", 0), 0u);
    EXPECT_TRUE(fs::is_directory(folder));
    // Made again: it exists, so it fails, yet still takes the objects.
    EXPECT_EQ(WinCreateObject("WPFolder", "Quorvant and Sentrel", "OBJECTID=<QUORVANTFOLDER>", "<WP_DESKTOP>", 0), 0u);
    const fs::path program = root_ / "q";
    std::ofstream(program) << "x";
    EXPECT_NE(WinCreateObject("WPProgram", "Quorvant", "EXENAME=" + String(program.string()) + ";PARAMETERS=",
                              "<QUORVANTFOLDER>", 0),
              0u);
    // The whole text is pinned, including the order of the keys. The window class q comes from the
    // program's file name while the launcher's name comes from the title, and the icon is generic
    // because no q.png lies beside the program.
    EXPECT_EQ(ReadAll(folder / "quorvant.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Quorvant\nExec=" + program.string() +
                  "\nPath=" + root_.string() + "\nIcon=application-x-executable\nStartupWMClass=q\nTerminal=false\n");
    // Some desktops start a launcher only when its file is marked executable.
    EXPECT_NE(fs::status(folder / "quorvant.desktop").permissions() & fs::perms::owner_exec, fs::perms::none);
    // A launcher that exists stays as it is.
    EXPECT_EQ(WinCreateObject("WPProgram", "Quorvant", "EXENAME=/elsewhere;PARAMETERS=", "<QUORVANTFOLDER>", 0), 0u);
    // The refused request named /elsewhere, whose file name differs from q, so the existing
    // launcher did not count as another copy of the same program.
    EXPECT_NE(ReadAll(folder / "quorvant.desktop").find(program.string()), std::string::npos);
    // Nothing else is left in the folder (no temporary files).
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(LinuxObjectsTest, ALauncherOfAnotherCopyIsReplacedWithOneShowingTheProgramsIcon) {
    WinCreateObject("WPFolder", "Quorvant and Sentrel", "OBJECTID=<QUORVANTFOLDER>", "<WP_DESKTOP>", 0);
    const fs::path folder = root_ / "home" / "Desktop" / "Quorvant and Sentrel";
    const fs::path old = root_ / "old" / "sentrel";
    // The blank forces quotes around the Exec value, while Path and Icon take the same folder
    // unquoted; the umlauts must pass through unchanged.
    const fs::path now = root_ / "Programme für jürgen" / "sentrel";
    for (const fs::path& program : {old, now}) {
        fs::create_directories(program.parent_path());
        std::ofstream(program) << "x";
    }
    // Lies beside the new copy only, so the first launcher gets the generic icon and a changed
    // Icon line shows that the text was really rewritten.
    std::ofstream(now.parent_path() / "sentrel.png") << "png";
    const String setup = "EXENAME=" + String(old.string()) + ";PARAMETERS=";
    EXPECT_NE(WinCreateObject("WPProgram", "Sentrel", setup, "<QUORVANTFOLDER>", 0), 0u);
    EXPECT_NE(ReadAll(folder / "sentrel.desktop").find("\nIcon=application-x-executable\n"), std::string::npos);
    // Same file name, sentrel, in a different folder: the launcher just written for the old copy
    // counts as another installation's, so this call replaces it and returns an object instead of
    // failing.
    EXPECT_NE(WinCreateObject("WPProgram", "Sentrel", "EXENAME=" + String(now.string()) + ";PARAMETERS=",
                              "<QUORVANTFOLDER>", 0),
              0u);
    EXPECT_EQ(ReadAll(folder / "sentrel.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Sentrel\nExec=\"" + now.string() +
                  "\"\nPath=" + now.parent_path().string() + "\nIcon=" + now.parent_path().string() +
                  "/sentrel.png\nStartupWMClass=sentrel\nTerminal=false\n");
    // The same copy again: what is there stays.
    EXPECT_EQ(WinCreateObject("WPProgram", "Sentrel", "EXENAME=" + String(now.string()) + ";PARAMETERS=",
                              "<QUORVANTFOLDER>", 0),
              0u);
    // One entry means the replacement took the old launcher's place, with no second launcher or
    // temporary file beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

// The steps build on each other, each changing the environment and expecting a new answer, so
// DesktopDirectory has to read the environment and the file on each call and must not keep an
// earlier result.
TEST_F(LinuxObjectsTest, WithoutUserDirsTheDesktopIsHomeDesktop) {
    EXPECT_EQ(desktop::DesktopDirectory(), String((root_ / "home" / "Desktop").string()));
    ::unsetenv("XDG_CONFIG_HOME");
    fs::create_directories(root_ / "home" / ".config");
    std::ofstream(root_ / "home" / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n";
    EXPECT_EQ(desktop::DesktopDirectory(), String((root_ / "home" / "Escritorio").string()));
    ::unsetenv("HOME");
    EXPECT_TRUE(desktop::DesktopDirectory().IsNull());
}

TEST_F(LinuxObjectsTest, WhatCannotBeMadeGivesNoObject) {
    WinCreateObject("WPFolder", "Quorvant and Sentrel", "OBJECTID=<QUORVANTFOLDER>", "<WP_DESKTOP>", 0);
    const fs::path folder = root_ / "home" / "Desktop" / "Quorvant and Sentrel";
    // ASSERT, because without the folder the zeros below would prove nothing and fs::is_empty
    // would throw.
    ASSERT_TRUE(fs::is_directory(folder));
    const struct {
        const char* className;
        const char* title;
        std::string setup;
        const char* location;
    } cases[] = {
        {"WPProgram", "Quorvant", "EXENAME=/opt/q;PARAMETERS=", "<NOWHERE>"},
        {"WPProgram", "Read Me", "EXENAME=E.EXE;PARAMETERS=/opt/\xFF.TXT", "<QUORVANTFOLDER>"},
        {"WPProgram", "Quorvant", "PARAMETERS=", "<QUORVANTFOLDER>"},
        {"WPProgram", "../../evil", "EXENAME=/opt/q;PARAMETERS=", "<QUORVANTFOLDER>"},
        {"WPShadow", "Quorvant", "EXENAME=/opt/q;PARAMETERS=", "<QUORVANTFOLDER>"},
        // Destinations "/opt/q;PARAMETERS=--x" and "/opt/q;OBJECTID=a": no
        // launcher that would start "/opt/q".
        {"WPProgram", "Sentrel", "EXENAME=/opt/q;PARAMETERS=--x/sentrel;PARAMETERS=", "<QUORVANTFOLDER>"},
        {"WPProgram", "Quorvant", "EXENAME=/opt/q;OBJECTID=a/quorvant;PARAMETERS=", "<QUORVANTFOLDER>"},
        {"WPProgram", "Read Me", "EXENAME=E.EXE;PARAMETERS=/opt/q;PARAMETERS=--x/README.TXT", "<QUORVANTFOLDER>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(WinCreateObject(c.className, c.title, String(c.setup), c.location, 0), 0u);
    }
    // A zero return alone does not show that nothing was written; this catches a launcher or
    // temporary file left by a refused request.
    EXPECT_TRUE(fs::is_empty(folder));
    // A folder where a file stands cannot be made.
    std::ofstream(root_ / "home" / "Desktop" / "Other") << "x";
    EXPECT_EQ(WinCreateObject("WPFolder", "Other", "OBJECTID=<OTHER>", "<WP_DESKTOP>", 0), 0u);
    // A folder that already exists still takes objects, but here a plain file holds the name, so
    // the failed call must not leave <OTHER> usable as a location.
    EXPECT_EQ(WinCreateObject("WPProgram", "Quorvant", "EXENAME=/opt/q;PARAMETERS=", "<OTHER>", 0), 0u);
}

}  // namespace

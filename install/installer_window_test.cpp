// The installer offscreen: its window loaded as main loads it, in a medium
// folder holding every file of both programs, driven through its widgets.
// HOME and the XDG folders point into the test's own folder, so the real
// desktop is never touched.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "install/desktop_objects.h"
#include "install/installer_module.h"
#include "install/installer_resources.h"
#include "install/installer_window.h"
#include "kit/app.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"

namespace fs = std::filesystem;

// Lets gtest show a String as quoted text in a failure. It stands outside the unnamed namespace
// because gtest finds it through the namespace of its argument.
void PrintTo(const String& text, std::ostream* out) { *out << '"' << text.Std() << '"'; }

namespace {

using namespace install_ids;

// Quorvant's ten files, then Sentrel's four. "quorvant" has to stay first:
// AFileThatDoesNotFitLeavesTheOldOneWhole skips the first entry to get the files that do fit.
const char* const kAllFiles[] = {"quorvant",       "QUORVANT.HLP",   "QUORVANT.MSG",   "QUORVANT.INS",
                                 "libzedero2z.so", "libz21adi2r.so", "librazuvu2r.so", "README.TXT",
                                 "HISTORY.TXT",    "quorvant.png",   "sentrel",        "SENTREL.HLP",
                                 "SENTREL.TXT",    "sentrel.png"};
// Written out here and not taken from QuorvantFiles, so a name changed or lost in the installer's
// table makes a test fail.
const char* const kQuorvantFiles[] = {"quorvant",       "QUORVANT.HLP",   "QUORVANT.MSG", "QUORVANT.INS",
                                      "libzedero2z.so", "libz21adi2r.so", "librazuvu2r.so", "README.TXT",
                                      "HISTORY.TXT",    "quorvant.png"};
const char* const kSentrelFiles[] = {"sentrel", "SENTREL.HLP", "SENTREL.TXT", "sentrel.png"};
constexpr const char* kFolderName = "Quorvant and Sentrel";

// Binary, so that line ends and zero bytes compare exactly. A missing file reads as an empty
// string, which is why ExpectCopied checks for existence first.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
// The stream is a temporary: it is flushed and closed at the end of the statement, so the next
// line already finds the whole file. An existing file is replaced.
void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using kit::test::WaitUntil;

// What desktop-file-validate says of a launcher: empty when it passes;
// nullopt when the validator is not installed.
std::optional<std::string> ValidatorComplaints(const fs::path& launcher) {
    std::string validator;
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
        if (::access((std::string(dir) + "/desktop-file-validate").c_str(), X_OK) == 0) {
            validator = std::string(dir) + "/desktop-file-validate";
            break;
        }
    if (validator.empty()) return std::nullopt;
    // Two levels up from the launcher, beside its folder and not in it. A file written into the
    // folder would turn up in the directory loop of ExpectValidLaunchers.
    const fs::path output = launcher.parent_path().parent_path() / (launcher.filename().string() + ".validated");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The order matters: descriptor 1 is opened on the file first, then 2 is made a copy of it, so
    // both streams of the validator end up in the same file.
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::string path = launcher.string();
    char* argv[] = {validator.data(), path.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, validator.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error instead of setting a status, and there is no child to wait for
    // then.
    if (spawned != 0) return "could not start " + validator;
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::string said = ReadAll(output);
    fs::remove(output);
    // Exit status 0 with some output still counts as a complaint, so mere warnings are reported as
    // well.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && said.empty()) return std::string();
    // A failure without a word becomes "failed", since an empty answer would mean the launcher
    // passed.
    return said.empty() ? std::string("failed") : said;
}

// Every launcher in folder passes the validator, when there is one.
void ExpectValidLaunchers(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::optional<std::string> complaints = ValidatorComplaints(entry.path());
        // No validator for one launcher means none for the others, so the check ends quietly here.
        if (!complaints) return;
        EXPECT_EQ(*complaints, "") << entry.path();
    }
}

// The arguments of a launcher's Exec line.
std::vector<String> ExecOf(const std::string& launcher) {
    // The leading line break keeps a key such as "TryExec=" from matching. The pattern has 6
    // characters, so the value starts at at + 6: in "A\nExec=x y\n" at is 1 and end is 10, and
    // substr(7, 3) gives "x y".
    const std::size_t at = launcher.find("\nExec=");
    if (at == std::string::npos) return {};
    const std::size_t end = launcher.find('\n', at + 1);
    return desktop::ExecArguments(String(launcher.substr(at + 6, end - at - 6)));
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    // directory_iterator throws on a missing folder; here a folder that was not made simply has no
    // names.
    if (!fs::is_directory(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Gives a test a fresh medium, a fresh home and a loaded installer window. The window, the error
// flag and the copy thread are globals of the program, so SetUp puts them back to their starting
// state and TearDown ends what a test left running.
class InstallerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        kit::test::EnsureGui();
        GuiInitApp("INSTALL", "Quorvant and Sentrel Install");
        // Static, so the resources and window classes are registered once and the module outlives
        // the window of every test in the suite.
        static InstallerModule module(0, "INSTALL.msg");
    }

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id and test name together keep parallel runs apart. A folder left by an earlier
        // process with the same id is removed next.
        root_ = fs::temp_directory_path() / ("qv-install-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(root_);
        medium_ = root_ / "medium";
        home_ = root_ / "home";
        fs::create_directories(medium_);
        fs::create_directories(home_);
        // Each file different, every byte value in each, the program large.
        std::mt19937 random(7);
        // The seed is fixed, so the bytes are the same in each run. "sentrel" has 7 letters and
        // gets 2000 + 37 * 7 = 2259 bytes; the longest names, of 14 letters, get 2518. "quorvant"
        // with 300000 is the one file above the limit of 100000 set in the full-disk test.
        for (const char* name : kAllFiles) {
            std::string bytes(name == std::string("quorvant") ? 300000 : 2000 + 37 * std::string(name).size(), '\0');
            for (std::size_t i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>(i < 256 ? i : random() & 0xFF);
            WriteAll(medium_ / name, bytes);
            contents_[name] = bytes;
        }
        // The copy has to keep the owner's execute bit, which the first install test looks for.
        fs::permissions(medium_ / "quorvant", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = std::getenv(name);
            // nullopt records that the variable was not set, so TearDown can unset it again
            // instead of leaving it empty.
            saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
        }
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
        previous_ = fs::current_path();
        // Before the window is loaded: InitInstallerWindow takes the current directory as the
        // source.
        fs::current_path(medium_);
        // The installer itself does not clear the flag, so without this a copy that failed in one
        // test would end the next one with QSM0008.
        InstallErrorFlag = 0;  // a new run of the program
        CopyThread.Release();
        desktop::SetObjectService(nullptr);

        InstallerWindow.Set(0, kInstallerWindow, "Frame", InstallerWindowProc);
        // Loading runs InitInstallerWindow, so after this the destination, the check boxes and
        // SourceDirectory hold their defaults.
        ASSERT_NE(InstallerWindow.Load(GuiDesktopWindow()), 0);
        kit::test::ProcessEvents();
    }

    void TearDown() override {
        // First of all, because the copy thread reads the check boxes and the medium, both of
        // which go away below.
        if (CopyThread) CopyThread.Wait();
        // Lets the message of the thread's end arrive while the window is still loaded.
        kit::test::ProcessEvents(10);
        if (InstallerWindow.IsLoaded()) InstallerWindow.Unload();
        kit::test::ProcessEvents();
        // A RecordingObjects of the test body is already destroyed here, so the pointer to it must
        // not stay installed.
        desktop::SetObjectService(nullptr);
        // Out of the test's folder before it is removed.
        fs::current_path(previous_);
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        // The error code keeps a failed clean-up from throwing out of TearDown.
        fs::remove_all(root_, ignored);
    }

    // Clears the entry and then types the text through the widget, as a user would. An ASSERT that
    // fails in here leaves only this helper; the test itself goes on.
    void SetDestination(const std::string& text) {
        _WINDOW entry;
        entry.Set(InstallerWindow, kDestination);
        entry.SetProperty(KIT_PROP_TEXT, String::Empty());
        ASSERT_TRUE(kit::test::TypeText(InstallerWindow, kDestination, String(text))) << kit::test::DriverError().Std();
    }

    // Install pressed; true once the end box (5 or 8) has been shown.
    bool Install() {
        // The boxes already shown are skipped, so a second Install in the same test does not take
        // the first one's end box for its own.
        const std::size_t before = hook_->Boxes().size();
        if (!kit::test::Click(InstallerWindow, kInstallButton)) return false;
        // The newest box decides when no end box has come. QSM0001 and QSM0002 are questions and
        // QSM0004 comes from a copy that goes on, so the wait continues; QSM0003 or QSM0006 last
        // means that StartInstall has returned, and the wait is over.
        return WaitUntil([&] {
            const auto boxes = hook_->Boxes();
            for (std::size_t i = before; i < boxes.size(); ++i)
                if (boxes[i].id == QSM0005 || boxes[i].id == QSM0008) return true;
            // Stopped before the copy thread: no end box will come.
            return boxes.size() > before && boxes.back().id != QSM0001 && boxes.back().id != QSM0002 &&
                   boxes.back().id != QSM0004;
        });
    }
    // Install pressed when it must stop before the copy thread.
    void PressInstall() {
        // Does not wait for a box, so it also suits a press that shows none.
        ASSERT_TRUE(kit::test::Click(InstallerWindow, kInstallButton));
        kit::test::ProcessEvents(10);
    }

    std::vector<int> BoxIds() const {
        std::vector<int> ids;
        for (const auto& box : hook_->Boxes()) ids.push_back(box.id);
        return ids;
    }

    // The contents are compared inside EXPECT_TRUE and not with EXPECT_EQ, which would print up to
    // 300000 bytes on a difference. A name that is not in contents_ would be compared with an
    // empty string.
    void ExpectCopied(const fs::path& destination, const std::vector<const char*>& names) {
        for (const char* name : names) {
            ASSERT_TRUE(fs::exists(destination / name)) << name;
            EXPECT_TRUE(ReadAll(destination / name) == contents_[name]) << name << " differs";
        }
    }

    // Where the launchers land: below the test's HOME, on its Desktop, in a folder with the title
    // CreateProductFolder gives it.
    fs::path Folder() const { return home_ / "Desktop" / kFolderName; }

    fs::path root_, medium_, home_, previous_;
    // What each medium file holds, by name. A test that rewrites a medium file has to change the
    // entry too, or ExpectCopied compares with the old bytes.
    std::map<std::string, std::string> contents_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    // Records the message boxes and answers them. It is an optional so that one test can drop it
    // and face the real boxes; Install and BoxIds must not be used after that.
    std::optional<kit::TestHook> hook_{std::in_place};
};

TEST_F(InstallerTest, StartsWithItsDefaults) {
    EXPECT_EQ(WinQueryWindowText(InstallerWindow.Handle()), String("Quorvant and Sentrel Install"));
    EXPECT_EQ(ControlText(kDestination), String("/Quorvant"));
    EXPECT_EQ(ControlProperty(kInstallQuorvant, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(ControlProperty(kInstallSentrel, KIT_PROP_CHECKED), 1);
    EXPECT_EQ(kit::test::FocusedControl(InstallerWindow), kDestination);
    EXPECT_EQ(SourceDirectory, String(medium_.string()));
    const long width = InstallerWindow.GetProperty(KIT_PROP_WIDTH);
    const long height = InstallerWindow.GetProperty(KIT_PROP_HEIGHT);
    // The same halves as in InitInstallerWindow, rounded separately: (a / 2) - (b / 2) can differ
    // by one from (a - b) / 2.
    EXPECT_EQ(InstallerWindow.GetProperty(KIT_PROP_X), GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH) / 2 - width / 2);
    EXPECT_EQ(InstallerWindow.GetProperty(KIT_PROP_Y), GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT) / 2 - height / 2);
    for (const auto& [id, text] : std::vector<std::pair<int, const char*>>{
             {kQuorvantName, "Quorvant"}, {kSentrelName, "Sentrel"}, {kDestinationLabel, "~Destination"},
             {kInstallQuorvant, "Install Quor~vant"}, {kInstallSentrel, "Install Sent~rel"},
             {kInstallButton, "~Install"}, {kExitButton, "E~xit"}, {kStatusLine, ""}})
        EXPECT_EQ(ControlText(id), String(text)) << id;
    for (int id : {kFrame, kQuorvantIcon, kSentrelIcon, kTextLine1, kTextLine2, kDescription})
        EXPECT_TRUE(kit::test::FindControl(InstallerWindow, id).found) << id;
    // With QV_SHOTS_DIR set, the test also leaves a picture of the window there; nothing is
    // checked on it.
    if (const char* shots = std::getenv("QV_SHOTS_DIR"))
        kit::test::GrabPng(InstallerWindow, String(std::string(shots) + "/installer.png"));
}

TEST_F(InstallerTest, InstallsBothIntoANewNestedDirectoryWithLaunchers) {
    // Blanks, a "$" and a "%" in the path test the launchers' quoting.
    const fs::path destination = root_ / "apps" / "Comm $1 100%" / "Quorvant";
    // None of the three levels below the test's folder exists yet, so the installer has to ask
    // once and then make them all.
    SetDestination(destination.string());
    ASSERT_TRUE(Install());

    const auto boxes = hook_->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].id, QSM0002);
    // The value of MB_MOVEABLE | MB_QUERY | MB_YESNO, as StartInstall passes it; 0x4030 below is
    // MB_MOVEABLE | MB_INFORMATION.
    EXPECT_EQ(boxes[0].style, 0x4014);
    EXPECT_EQ(boxes[0].text, String("Create destination directory?"));
    EXPECT_EQ(boxes[0].title, String("Quorvant and Sentrel Install"));
    EXPECT_EQ(boxes[1].id, QSM0005);
    EXPECT_EQ(boxes[1].style, 0x4030);
    EXPECT_EQ(boxes[1].text, String("Installation complete."));
    EXPECT_EQ(ControlText(kStatusLine), String("Installation Complete."));
    EXPECT_EQ(InstallErrorFlag, 0);

    ExpectCopied(destination, std::vector<const char*>(std::begin(kAllFiles), std::end(kAllFiles)));
    EXPECT_EQ(Names(destination).size(), std::size(kAllFiles));  // no temporary file left
    EXPECT_NE(fs::status(destination / "quorvant").permissions() & fs::perms::owner_exec, fs::perms::none);

    // The launchers' file names are their titles in lower case with hyphens for blanks: "Sentrel
    // Read Me" becomes "sentrel-read-me.desktop".
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"quorvant.desktop", "sentrel.desktop", "read-me.desktop",
                                                      "revision-history.desktop", "sentrel-read-me.desktop"}));
    // Inside the quotes of an Exec line "$" needs a backslash, and that backslash is doubled again
    // as part of a string value, so the file holds two of them before "$1". A literal "%" is
    // written "%%", since a single one starts a field code.
    const std::string quoted = "\"" + (root_ / "apps").string() + "/Comm \\\\$1 100%%/Quorvant";
    // The programs start in their directory (a string value: not quoted).
    const std::string path = "\nPath=" + destination.string();
    // Each shows the program's own icon file and names its window class.
    EXPECT_EQ(ReadAll(Folder() / "quorvant.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Quorvant\nExec=" + quoted + "/quorvant\"" +
                  path + "\nIcon=" + destination.string() + "/quorvant.png\nStartupWMClass=quorvant\nTerminal=false\n");
    EXPECT_EQ(ReadAll(Folder() / "sentrel.desktop"),
              "[Desktop Entry]\nType=Application\nVersion=1.0\nName=Sentrel\nExec=" + quoted + "/sentrel\"" +
                  path + "\nIcon=" + destination.string() + "/sentrel.png\nStartupWMClass=sentrel\nTerminal=false\n");
    for (const auto& [file, title, text] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"read-me.desktop", "Read Me", "README.TXT"},
             {"revision-history.desktop", "Revision History", "HISTORY.TXT"},
             {"sentrel-read-me.desktop", "Sentrel Read Me", "SENTREL.TXT"}})
        EXPECT_EQ(ReadAll(Folder() / file), std::string("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") +
                                                title + "\nExec=xdg-open " + quoted + "/" + text +
                                                "\"\nIcon=text-x-generic\nTerminal=false\n");
    ExpectValidLaunchers(Folder());
}

TEST_F(InstallerTest, InstallingElsewhereMovesTheLaunchersAndKeepsTheUsersOwn) {
    const fs::path first = root_ / "A";
    const fs::path second = root_ / "B with blanks";
    SetDestination(first.string());
    ASSERT_TRUE(Install());
    // Install returns when the end box has been shown. The wait makes sure the first copy thread
    // is done before the second Install puts a new one in CopyThread.
    CopyThread.Wait();
    kit::test::ProcessEvents();
    // Launcher file and the file it opens, used for both destinations below.
    const std::map<std::string, std::string> started{
        {"quorvant.desktop", "quorvant"},      {"sentrel.desktop", "sentrel"},
        {"read-me.desktop", "README.TXT"},     {"revision-history.desktop", "HISTORY.TXT"},
        {"sentrel-read-me.desktop", "SENTREL.TXT"}};
    for (const auto& [launcher, file] : started) {
        const std::vector<String> exec = ExecOf(ReadAll(Folder() / launcher));
        ASSERT_FALSE(exec.empty()) << launcher;
        // The last argument is the file in both kinds of launcher: a program's line holds nothing
        // else, and a text's line is xdg-open and the path.
        EXPECT_EQ(exec.back(), String((first / file).string())) << launcher;
    }
    // The user makes Sentrel's launcher start the copy about to be made in
    // B, on COM3, and adds a launcher of their own to the folder.
    const std::string edited = "[Desktop Entry]\nType=Application\nName=Sentrel on COM3 (jürgen)\nExec=\"" +
                               (second / "sentrel").string() + "\" 3\nIcon=modem\n";
    WriteAll(Folder() / "sentrel.desktop", edited);
    const std::string own = "[Desktop Entry]\nType=Application\nName=Notes\nExec=xdg-open /srv/notes.txt\n";
    WriteAll(Folder() / "notes.desktop", own);

    hook_->Clear();
    SetDestination(second.string());
    ASSERT_TRUE(Install());
    // The second directory is new, so it is asked about as QSM0002, and the launchers already
    // there do not count as an error.
    EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0002, QSM0005}));
    EXPECT_EQ(ReadAll(Folder() / "sentrel.desktop"), edited);
    EXPECT_EQ(ReadAll(Folder() / "notes.desktop"), own);
    EXPECT_EQ(Names(Folder()).size(), started.size() + 1);  // no temporary file left
    for (const auto& [launcher, file] : started) {
        const std::string text = ReadAll(Folder() / launcher);
        const std::vector<String> exec = ExecOf(text);
        ASSERT_FALSE(exec.empty()) << launcher;
        // The edited launcher ends in the argument "3", not in a path; its whole text was compared
        // above.
        if (launcher != "sentrel.desktop") {
            EXPECT_EQ(exec.back(), String((second / file).string())) << launcher;
        }
        // The slash after the first directory keeps the search to paths inside it, not to names
        // that merely begin with the same letter.
        EXPECT_EQ(text.find(first.string() + "/"), std::string::npos) << text;
    }
    EXPECT_NE(ReadAll(Folder() / "quorvant.desktop").find("\nPath=" + second.string() + "\n"), std::string::npos);
    EXPECT_NE(ReadAll(Folder() / "quorvant.desktop").find("\nIcon=" + second.string() + "/quorvant.png\n"),
              std::string::npos);
    // The first copy can go: nothing on the desktop needs it.
    fs::remove_all(first);
    for (const auto& [launcher, file] : started) EXPECT_TRUE(fs::exists(second / file)) << launcher;
    ExpectValidLaunchers(Folder());
}

struct HomeCase {
    std::string typed;
    std::string below;  // the folder used, below HOME
    // The question expected: QSM0002 when the folder has to be made, QSM0001 when it is there
    // already.
    int firstBox;
};

TEST_F(InstallerTest, ATildeMeansTheHomeFolder) {
    // The order counts. The second row expects QSM0001 because the first has made ~/Quorvant by
    // then; "~" and "~/" are the home folder, which SetUp created.
    const std::vector<HomeCase> cases{
        {"~/Quorvant", "/Quorvant", QSM0002},
        {"~/Quorvant/", "/Quorvant", QSM0001},
        {"~/Programme für jürgen", "/Programme für jürgen", QSM0002},
        {"~", "", QSM0001},
        {"~/", "", QSM0001},
    };
    for (const HomeCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Launchers of the round before would be kept or changed instead of made new, so each
        // round starts without the folder.
        fs::remove_all(Folder());
        hook_->Clear();
        SetDestination(c.typed);
        ASSERT_TRUE(Install());
        // Joined as strings. With the path operator "/", a right side that begins with "/" would
        // replace the home folder instead of being added to it.
        const fs::path destination = home_.string() + c.below;
        EXPECT_EQ(DestinationDirectory, String(destination.string()));
        EXPECT_EQ(BoxIds(), (std::vector<int>{c.firstBox, QSM0005}));
        ExpectCopied(destination, {"quorvant", "sentrel"});
        const std::vector<String> exec = ExecOf(ReadAll(Folder() / "quorvant.desktop"));
        ASSERT_FALSE(exec.empty());
        EXPECT_EQ(exec.back(), String((destination / "quorvant").string()));
        CopyThread.Wait();
        kit::test::ProcessEvents();
    }
    // No folder "~" beside the installer, which "rm -r ~" there would take
    // for the home folder.
    EXPECT_FALSE(fs::exists(medium_ / "~"));
    // The medium is the current directory here, so a stray folder made from a relative name would
    // raise this count.
    EXPECT_EQ(Names(medium_).size(), std::size(kAllFiles));
}

TEST_F(InstallerTest, ObjectsAreAskedForInTheirOrderWithTheirSetupStrings) {
    desktop::RecordingObjects objects;
    // From here on WinCreateObject's requests are recorded, and the test can compare the setup
    // strings themselves instead of the launcher files.
    desktop::SetObjectService(&objects);
    const fs::path destination = root_ / "dest";
    SetDestination(destination.string());
    ASSERT_TRUE(Install());
    const std::string d = destination.string();
    const auto requests = objects.Requests();
    // One folder and five programs. The folder must be first, because the others name it as their
    // location.
    ASSERT_EQ(requests.size(), 6u);
    const std::vector<std::vector<std::string>> expected{
        {"WPFolder", "Quorvant and Sentrel", "OBJECTID=<QUORVANTFOLDER>", "<WP_DESKTOP>"},
        {"WPProgram", "Sentrel Read Me", "EXENAME=E.EXE;PARAMETERS=" + d + "/SENTREL.TXT", "<QUORVANTFOLDER>"},
        {"WPProgram", "Revision History", "EXENAME=E.EXE;PARAMETERS=" + d + "/HISTORY.TXT", "<QUORVANTFOLDER>"},
        {"WPProgram", "Read Me", "EXENAME=E.EXE;PARAMETERS=" + d + "/README.TXT", "<QUORVANTFOLDER>"},
        {"WPProgram", "Sentrel", "EXENAME=" + d + "/sentrel;PARAMETERS=", "<QUORVANTFOLDER>"},
        {"WPProgram", "Quorvant", "EXENAME=" + d + "/quorvant;PARAMETERS=", "<QUORVANTFOLDER>"},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(requests[i].className, String(expected[i][0])) << i;
        EXPECT_EQ(requests[i].title, String(expected[i][1])) << i;
        EXPECT_EQ(requests[i].setup, String(expected[i][2])) << i;
        EXPECT_EQ(requests[i].location, String(expected[i][3])) << i;
        // CO_FAILIFEXISTS has the value 0.
        EXPECT_EQ(requests[i].flags, 0u) << i;
    }
}

// One round with a single program ticked: the box to clear, the files that must and must not
// arrive, and the launchers expected.
struct OnlyOneCase {
    int clearedBox;
    std::vector<const char*> copied;
    std::vector<const char*> absent;
    std::set<std::string> launchers;
};

TEST_F(InstallerTest, OneProgramAloneGetsOnlyItsFilesAndObjects) {
    const std::vector<OnlyOneCase> cases{
        {kInstallSentrel, std::vector<const char*>(std::begin(kQuorvantFiles), std::end(kQuorvantFiles)),
         std::vector<const char*>(std::begin(kSentrelFiles), std::end(kSentrelFiles)),
         {"read-me.desktop", "revision-history.desktop", "quorvant.desktop"}},
        {kInstallQuorvant, std::vector<const char*>(std::begin(kSentrelFiles), std::end(kSentrelFiles)),
         std::vector<const char*>(std::begin(kQuorvantFiles), std::end(kQuorvantFiles)),
         {"sentrel-read-me.desktop", "sentrel.desktop"}},
    };
    int round = 0;
    for (const OnlyOneCase& c : cases) {
        SCOPED_TRACE(round);
        // An empty directory that exists: asked to continue.
        const fs::path destination = root_ / ("only" + std::to_string(round++));
        fs::create_directories(destination);
        // Without this the second round would still see the launchers of the first, and the exact
        // comparison of names would fail.
        fs::remove_all(Folder());
        hook_->Clear();
        // Clicks a box only when its state differs from the one wanted. Round one clears
        // Sentrel's; round two has to tick Sentrel's again and clear Quorvant's, so it clicks
        // both.
        for (int box : {kInstallQuorvant, kInstallSentrel})
            if ((ControlProperty(box, KIT_PROP_CHECKED) != 0) != (box != c.clearedBox)) {
                ASSERT_TRUE(kit::test::Click(InstallerWindow, box));
            }
        ASSERT_EQ(ControlProperty(c.clearedBox, KIT_PROP_CHECKED), 0);
        // The sum of both ids less the cleared one is the other one: 3011 + 3012 - 3012 = 3011.
        ASSERT_EQ(ControlProperty(kInstallQuorvant + kInstallSentrel - c.clearedBox, KIT_PROP_CHECKED), 1);
        SetDestination(destination.string());
        ASSERT_TRUE(Install());
        // One end box and no QSM0004: files of the program not chosen are not even tried, and
        // their missing launchers are no error.
        EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0001, QSM0005}));
        EXPECT_EQ(hook_->Boxes()[0].style, 0x4014);
        EXPECT_EQ(hook_->Boxes()[0].text, String("Destination directory exists. Continue with install to this directory?"));
        ExpectCopied(destination, c.copied);
        for (const char* name : c.absent) EXPECT_FALSE(fs::exists(destination / name)) << name;
        EXPECT_EQ(Names(Folder()), c.launchers);
        CopyThread.Wait();
        kit::test::ProcessEvents();
    }
}

struct SpellingCase {
    std::string typed;        // after the test's folder
    std::string destination;  // what Install uses
};

TEST_F(InstallerTest, OneTrailingSeparatorIsDropped) {
    const std::string base = (root_ / "spelt").string();
    // With "//" one slash goes and one stays, so the path ends in "spelt/"; the files still land
    // in the same directory.
    const std::vector<SpellingCase> cases{
        {"/", ""}, {"\\", ""}, {"//", "/"}, {"", ""},
    };
    for (const SpellingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        hook_->Clear();
        SetDestination(base + c.typed);
        ASSERT_TRUE(Install());
        EXPECT_EQ(DestinationDirectory, String(base + c.destination));
        // Just the last box is checked, because the first differs: the first round creates the
        // directory, the later ones find it there.
        EXPECT_EQ(BoxIds().back(), QSM0005);
        CopyThread.Wait();
        kit::test::ProcessEvents();
    }
    ExpectCopied(base, {"quorvant", "SENTREL.TXT"});
}

TEST_F(InstallerTest, TheSourceDirectoryIsRefusedHoweverItIsSpelt) {
    fs::create_symlink(medium_, root_ / "link");
    std::string upper = medium_.string();
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The first two spellings are caught by comparing the text in lower case. The others, among
    // them ".", the link and the backslashes, differ as text and are caught by SameDirectory.
    for (const std::string& typed :
         {medium_.string() + "/", upper, std::string("."), std::string("./"), (root_ / "link").string(),
          (root_ / "medium" / ".." / "medium").string(), root_.string() + "\\medium\\"}) {
        SCOPED_TRACE(typed);
        hook_->Clear();
        SetDestination(typed);
        PressInstall();
        // Exactly one box: the check comes before the question whether the directory exists, so
        // neither QSM0001 nor QSM0002 is shown.
        ASSERT_EQ(BoxIds(), std::vector<int>{QSM0006});
        EXPECT_EQ(hook_->Boxes()[0].style, 0x4040);
        EXPECT_EQ(hook_->Boxes()[0].text, String("Source and destination directories can not be the same."));
        EXPECT_EQ(ControlText(kStatusLine), String(""));
        // An empty CopyThread proves that StartInstall returned before it created a thread.
        EXPECT_TRUE(CopyThread.IsEmpty());
    }
    EXPECT_EQ(Names(medium_).size(), std::size(kAllFiles));
}

TEST_F(InstallerTest, NothingHappensWithBothBoxesClear) {
    ASSERT_TRUE(kit::test::Click(InstallerWindow, kInstallQuorvant));
    ASSERT_TRUE(kit::test::Click(InstallerWindow, kInstallSentrel));
    SetDestination((root_ / "none").string());
    // PressInstall and not Install, which would wait for a box that does not come.
    PressInstall();
    EXPECT_TRUE(hook_->Boxes().empty());
    EXPECT_TRUE(CopyThread.IsEmpty());
    EXPECT_FALSE(fs::exists(root_ / "none"));
    EXPECT_EQ(ControlText(kStatusLine), String(""));
}

TEST_F(InstallerTest, AnsweringNoStopsBeforeAnythingIsCopied) {
    // Exists, asked to continue: No.
    fs::create_directories(root_ / "there");
    SetDestination((root_ / "there").string());
    // Applies to the next box alone, so it has to be set again for the second half of the test.
    hook_->AnswerNextBox(MBID_NO);
    PressInstall();
    EXPECT_EQ(BoxIds(), std::vector<int>{QSM0001});
    EXPECT_TRUE(fs::is_empty(root_ / "there"));
    EXPECT_EQ(ControlText(kStatusLine), String(""));
    // Missing, asked to create it: No.
    hook_->Clear();
    // Two missing levels: the check below on the upper one shows that not even part of the path is
    // made before the answer.
    SetDestination((root_ / "new" / "deeper").string());
    hook_->AnswerNextBox(MBID_NO);
    PressInstall();
    EXPECT_EQ(BoxIds(), std::vector<int>{QSM0002});
    EXPECT_FALSE(fs::exists(root_ / "new"));
    EXPECT_TRUE(CopyThread.IsEmpty());
    EXPECT_FALSE(fs::exists(Folder()));
}

TEST_F(InstallerTest, ADestinationThatCannotBeMadeIsReported) {
    // A path through a plain file cannot be made, root or not.
    WriteAll(root_ / "plain", "x");
    // The empty text takes the same course as the impossible path: the question, then the error
    // from CreateDirectoryPath.
    for (const std::string& typed : {(root_ / "plain" / "Quorvant").string(), std::string()}) {
        SCOPED_TRACE(typed);
        hook_->Clear();
        SetDestination(typed);
        PressInstall();
        // The hook answers Yes to the question, so the attempt is made and fails; the second box
        // is the report.
        ASSERT_EQ(BoxIds(), (std::vector<int>{QSM0002, QSM0003}));
        EXPECT_EQ(hook_->Boxes()[1].style, 0x4040);
        EXPECT_EQ(hook_->Boxes()[1].text, String("Error creating destination directory."));
        EXPECT_TRUE(CopyThread.IsEmpty());
    }
    EXPECT_EQ(ControlText(kStatusLine), String(""));
}

TEST_F(InstallerTest, AMissingFileIsReportedTheOthersCopiedAndTheFlagStays) {
    fs::remove(medium_ / "README.TXT");
    const fs::path destination = root_ / "dest";
    SetDestination(destination.string());
    ASSERT_TRUE(Install());
    // QSM0004 comes once, for the one missing file, while the copy is running; QSM0008 comes from
    // InstallEnded instead of QSM0005.
    EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0002, QSM0004, QSM0008}));
    EXPECT_EQ(hook_->Boxes()[1].style, 0x4040);
    EXPECT_EQ(hook_->Boxes()[1].text, String("Error copying file."));
    EXPECT_EQ(hook_->Boxes()[2].style, 0x4020);
    EXPECT_EQ(hook_->Boxes()[2].text,
              String("A problem occurred during install, most likely insufficient disk space or missing files.  "
                     "You should run Install again after correcting the problem."));
    // "Installation Complete." is set on success alone, so the text from the start of the copy is
    // still there.
    EXPECT_EQ(ControlText(kStatusLine), String("Installing Files, Please Wait..."));
    std::vector<const char*> others;
    for (const char* name : kAllFiles)
        if (std::string(name) != "README.TXT") others.push_back(name);
    ExpectCopied(destination, others);
    EXPECT_FALSE(fs::exists(destination / "README.TXT"));
    // CreateProgramObject found no README.TXT in the destination and left the launcher out.
    EXPECT_FALSE(fs::exists(Folder() / "read-me.desktop"));
    EXPECT_TRUE(fs::exists(Folder() / "quorvant.desktop"));

    // With every file there, the same run still ends with the warning.
    CopyThread.Wait();
    kit::test::ProcessEvents();
    WriteAll(medium_ / "README.TXT", contents_["README.TXT"]);
    hook_->Clear();
    ASSERT_TRUE(Install());
    // No QSM0004 this time, yet QSM0008 again: InstallErrorFlag is still set from the first run.
    EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0001, QSM0008}));
    ExpectCopied(destination, {"README.TXT"});
}

TEST_F(InstallerTest, MediumNamesMatchWithoutRegardToCase) {
    // One name is turned to lower case and one to upper, so the lookup is tested in both
    // directions. The copies must carry the names from the installer's table, not those on the
    // medium.
    fs::rename(medium_ / "QUORVANT.INS", medium_ / "quorvant.ins");
    fs::rename(medium_ / "sentrel", medium_ / "SENTREL");
    const fs::path destination = root_ / "dest";
    SetDestination(destination.string());
    ASSERT_TRUE(Install());
    EXPECT_EQ(BoxIds().back(), QSM0005);
    ExpectCopied(destination, {"QUORVANT.INS", "sentrel"});
}

// A full disk, as a file-size limit: a file that does not fit is reported,
// and the older copy in its place stays whole.
TEST_F(InstallerTest, AFileThatDoesNotFitLeavesTheOldOneWhole) {
    const fs::path destination = root_ / "dest";
    fs::create_directories(destination);
    const std::string old(1000, 'o');
    // The old program file is short and of one letter, so a partly written new one could not be
    // mistaken for it.
    WriteAll(destination / "quorvant", old);
    SetDestination(destination.string());

    struct sigaction ignore {};
    struct sigaction previous {};
    // By default SIGXFSZ ends the process. Ignored, it lets the write that passes the limit fail
    // with an error, which is what the copy has to handle.
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Only the soft limit is lowered, so the process may raise it again afterwards.
    rlimit limit = saved;
    limit.rlim_cur = 100000;  // below the program, above every other file
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    // The result is kept and asserted after the limit and the signal are restored; an ASSERT here
    // would leave both changed for the tests that follow.
    const bool ended = Install();
    CopyThread.Wait();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::sigaction(SIGXFSZ, &previous, nullptr);
    ASSERT_TRUE(ended);

    EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0001, QSM0004, QSM0008}));
    EXPECT_EQ(ReadAll(destination / "quorvant"), old);
    EXPECT_NE(ControlText(kStatusLine), String("Installation Complete."));
    // Begins one past "quorvant", the file that does not fit.
    std::vector<const char*> others(std::begin(kAllFiles) + 1, std::end(kAllFiles));
    ExpectCopied(destination, others);
    // The old "quorvant" and the 13 new files make 14.
    EXPECT_EQ(Names(destination).size(), std::size(kAllFiles));  // no temporary file left
}

TEST_F(InstallerTest, AReadOnlyDestinationGetsEveryFileReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not hold for root";
    const fs::path destination = root_ / "locked";
    fs::create_directories(destination);
    // Readable and searchable but not writable: the directory is found to exist, and then no file
    // can be created in it.
    fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_exec);
    SetDestination(destination.string());
    ASSERT_TRUE(Install());
    std::vector<int> expected{QSM0001};
    // One QSM0004 for each of the 14 files, with the question before and the warning after: 16
    // boxes in all.
    expected.insert(expected.end(), std::size(kAllFiles), QSM0004);
    expected.push_back(QSM0008);
    EXPECT_EQ(BoxIds(), expected);
    EXPECT_FALSE(fs::exists(Folder() / "quorvant.desktop"));
}

TEST_F(InstallerTest, ExistingLaunchersAreNotReplaced) {
    fs::create_directories(Folder());
    // Not even a valid launcher, which makes it plain that the installer leaves whatever stands
    // under that name.
    WriteAll(Folder() / "quorvant.desktop", "mine\n");
    const fs::path destination = root_ / "dest";
    SetDestination(destination.string());
    ASSERT_TRUE(Install());
    EXPECT_EQ(BoxIds().back(), QSM0005);
    EXPECT_EQ(ReadAll(Folder() / "quorvant.desktop"), "mine\n");
    // The four launchers made now and the one that was there.
    EXPECT_EQ(Names(Folder()).size(), 5u);
    // A second install into the same place replaces the files, not the launchers.
    CopyThread.Wait();
    kit::test::ProcessEvents();
    const std::string before = ReadAll(Folder() / "sentrel.desktop");
    // The carriage return shows that a text file is copied byte for byte.
    contents_["SENTREL.TXT"] = "new text\r\n";
    WriteAll(medium_ / "SENTREL.TXT", contents_["SENTREL.TXT"]);
    hook_->Clear();
    ASSERT_TRUE(Install());
    EXPECT_EQ(BoxIds(), (std::vector<int>{QSM0001, QSM0005}));
    ExpectCopied(destination, {"SENTREL.TXT"});
    EXPECT_EQ(ReadAll(Folder() / "sentrel.desktop"), before);
    EXPECT_EQ(Names(Folder()).size(), 5u);
}

TEST_F(InstallerTest, ARelativeDestinationGivesAbsoluteLaunchers) {
    // Relative to the current directory, which is the medium. A launcher is started from
    // elsewhere, so its Exec and Path lines must hold the full path.
    SetDestination("sub/dir");
    ASSERT_TRUE(Install());
    EXPECT_EQ(BoxIds().back(), QSM0005);
    ExpectCopied(medium_ / "sub" / "dir", {"quorvant"});
    const std::string text = ReadAll(Folder() / "quorvant.desktop");
    // No quotes here: the path holds none of the characters that need them, unlike the one in the
    // first install test.
    EXPECT_NE(text.find("\nExec=" + (medium_ / "sub" / "dir" / "quorvant").string() + "\nPath=" +
                        (medium_ / "sub" / "dir").string() + "\n"),
              std::string::npos)
        << text;
}

// Without the test hook: the real boxes, the copy thread's held until it
// is answered.
TEST_F(InstallerTest, TheRealBoxesAreAnsweredInTurn) {
    // Without the hook a box runs its own event loop and blocks its caller until it is answered.
    hook_.reset();
    fs::remove(medium_ / "HISTORY.TXT");
    const fs::path destination = root_ / "dest";
    fs::create_directories(destination);
    SetDestination(destination.string());
    std::vector<std::string> seen;
    QTimer answer;
    // The click on Install does not return while the question is open, so the answers come from a
    // timer, which keeps firing inside the box's event loop.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        const String text = kit::test::ShownMessageBoxText();
        // Null means that no box is open at this tick.
        if (text.IsNull()) return;
        seen.push_back(text.Std());
        // "Continue" occurs in QSM0001's text and not in the other two expected here, so it picks
        // out the one box that has a Yes button.
        EXPECT_TRUE(kit::test::ClickMessageBoxButton(text.Contains("Continue") ? "Yes" : "OK"))
            << kit::test::DriverError().Std();
    });
    answer.start(5);
    ASSERT_TRUE(kit::test::Click(InstallerWindow, kInstallButton));
    // rfind with position 0 tests whether the text begins with these words, the start of QSM0008.
    const bool ended = WaitUntil([&] { return !seen.empty() && seen.back().rfind("A problem occurred", 0) == 0; });
    answer.stop();
    ASSERT_TRUE(ended);
    // Three boxes, one at a time: the question, the error for HISTORY.TXT and the warning at the
    // end. A box seen twice would make the count larger.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], "Destination directory exists. Continue with install to this directory?");
    EXPECT_EQ(seen[1], "Error copying file.");
    EXPECT_TRUE(kit::test::ShownMessageBoxText().IsNull());
    ExpectCopied(destination, {"quorvant", "README.TXT", "SENTREL.TXT"});
    EXPECT_FALSE(fs::exists(Folder() / "revision-history.desktop"));
}

TEST_F(InstallerTest, CloseAndExitEndTheLoop) {
    // A zero timer fires once the loop has started, so the window is closed from inside Process.
    QTimer::singleShot(0, [] { kit::test::WidgetOf(InstallerWindow)->close(); });
    EXPECT_EQ(InstallerWindow.Process(), 0);
    // Closing dismisses the window without unloading it, which is what allows Process to be called
    // a second time.
    EXPECT_TRUE(InstallerWindow.IsLoaded());
    QTimer::singleShot(0, [] { kit::test::Click(InstallerWindow, kExitButton); });
    EXPECT_EQ(InstallerWindow.Process(), 0);
    EXPECT_EQ(GuiAppInfo().exitCode, 0);
}

// The whole program, as main runs it, ended (Exit pressed or the window
// closed) while the program file comes from a pipe that gave only part of
// it. Returns only when the installer did: no copy was running then.
void EndWhileCopying(const fs::path& root, bool close) {
    const fs::path medium = root / "medium", destination = root / "dest", home = root / "home";
    // Set here because this runs in a child process of its own, without the fixture's SetUp.
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) ::setenv(name, home.c_str(), 1);
    fs::current_path(medium);
    const std::string part = "part of the program";
    // Read and write: open at once, and the copy's reads wait on it.
    const int writer = ::open((medium / "quorvant").c_str(), O_RDWR | O_CLOEXEC);
    if (writer < 0 || ::write(writer, part.data(), part.size()) != static_cast<ssize_t>(part.size())) {
        std::fputs("the pipe could not be written\n", stderr);
        // Any status but 0 makes the parent's ExitedWithCode(0) fail, so a broken setup is not
        // taken for a good end.
        std::_Exit(2);
    }
    kit::test::EnsureGui();  // for the driver's timer; the installer takes the application as it is
    kit::TestHook hook;      // "exists, continue?" is answered Yes
    bool installing = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        // The timer starts before RunInstaller has loaded the window, so the early ticks find
        // nothing to work on.
        if (!InstallerWindow.IsLoaded() || InstallerWindow.Handle() == 0) return;
        if (!installing) {
            SetControlText(kDestination, String(destination.string()));
            // A click that fails leaves installing false, and the next tick tries again.
            installing = kit::test::Click(InstallerWindow, kInstallButton);
            return;
        }
        std::error_code error;
        // The temporary file at exactly the 19 bytes put into the pipe shows that the copy has
        // read and written them and now waits for the rest.
        for (const auto& entry : fs::directory_iterator(destination))
            if (entry.path().filename().string().rfind("quorvant.tmp-", 0) == 0 &&
                fs::file_size(entry.path(), error) == part.size()) {
                // Stopped before the window is ended, so that no later tick ends it a second time.
                driver.stop();
                if (close) kit::test::WidgetOf(InstallerWindow)->close();
                else kit::test::Click(InstallerWindow, kExitButton);
                return;
            }
    });
    driver.start(1);
    char program[] = "quorvant-install";
    char* argv[] = {program, nullptr};
    // With the copy still waiting, RunInstaller has to leave through std::_Exit; the lines below
    // are reached only if it returned, and a statement that returns fails EXPECT_EXIT.
    RunInstaller(1, argv);
    std::fputs("the installer returned: no copy was running\n", stderr);
    std::fflush(stderr);
}

TEST(InstallerEndDeathTest, EndingDuringACopyLeavesNoTemporaryFileAndTheOldFileWhole) {
    // This style starts the test program afresh for the child instead of going on in a forked
    // copy, which matters as threads may already be running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Each child runs this test again from the start: it finds the folder
    // made here in the environment.
    constexpr const char* kFolder = "QV_INSTALL_END_TEST_FOLDER";
    const char* given = std::getenv(kFolder);
    // The variable is set by the parent below, so a child finds it and neither makes nor removes
    // the folders.
    const bool parent = given == nullptr;
    const fs::path root =
        parent ? fs::temp_directory_path() / ("qv-install-end-" + std::to_string(::getpid())) : fs::path(given);
    const std::string old(5000, 'o');
    if (parent) {
        fs::remove_all(root);
        for (const char* way : {"exit", "close"}) {
            for (const char* folder : {"medium", "dest", "home"}) fs::create_directories(root / way / folder);
            // A pipe in the place of the program file, one for each way of ending.
            ASSERT_EQ(::mkfifo((root / way / "medium" / "quorvant").c_str(), 0700), 0);
            WriteAll(root / way / "dest" / "quorvant", old);
        }
        ::setenv(kFolder, root.c_str(), 1);
    }
    for (const bool close : {false, true}) {
        const fs::path folder = root / (close ? "close" : "exit");
        SCOPED_TRACE(folder.filename().string());
        // In the parent this starts a child and checks its end. In that child the statement runs
        // at its own round, and the other round is passed over. Status 0 is the exit code
        // RunInstaller hands to std::_Exit.
        EXPECT_EXIT(EndWhileCopying(folder, close), ::testing::ExitedWithCode(0), "");
        // The state of the folders is judged by the parent, once the child has ended.
        if (!parent) continue;
        // The temporary file is gone, removed by AbandonFileCopies, and the older program file is
        // the one name left.
        EXPECT_EQ(Names(folder / "dest"), std::set<std::string>{"quorvant"});
        EXPECT_TRUE(ReadAll(folder / "dest" / "quorvant") == old);
    }
    // A child must not remove the folder the parent still works in.
    if (!parent) return;
    ::unsetenv(kFolder);
    fs::remove_all(root);
}

}  // namespace

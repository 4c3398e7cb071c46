/*
 * Turns requests to create desktop objects into folders and launcher files on disk.
 * WinCreateObject passes a request to the service set by SetObjectService or, when none is set, to
 * the one XdgObjects instance. That instance parses the setup string, resolves the location to a
 * folder, and either makes a directory or builds a launcher text and writes it through a temporary
 * file. Object ids of folders live in memory only, so a folder has to be requested before the
 * programs placed in it, in the same process. A handle of 0 means that nothing was created.
 */
#include "install/desktop_objects.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

#include "kit/files.h"
#include "kit/string.h"

namespace desktop {
namespace {

// The order matters: ParseSetup picks the target field by position here and refuses setups whose
// keys come in another order.
constexpr std::string_view kSetupKeys[] = {"OBJECTID=", "EXENAME=", "PARAMETERS="};
constexpr const char* kEditorProgram = "E.EXE";
// The system editor: whatever the desktop opens the file with.
constexpr const char* kEditorCommand = "xdg-open";
// user-dirs.dirs is a few lines; anything far larger is not one.
constexpr std::streamsize kMaxUserDirsBytes = 1 << 20;

// An empty variable counts as unset: both come back as a null String, which is what the callers
// test for.
String Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && value[0] != '\0' ? String(value) : String();
}

// Writable in a launcher: UTF-8 without control characters other than the
// ones a string value can escape.
bool Writable(std::string_view text) {
    // Tab, line feed and carriage return pass because AppendEscaped has an escape for each. Any
    // other control byte would land raw in the file.
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7F) return false;
    }
    return IsValidUtf8(text);
}

// The escapes of a string value.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
}

// An empty argument needs quotes, or it would vanish between the separating spaces. "%" is not in
// the set because ExecValue doubles it with or without quotes.
bool NeedsQuotes(std::string_view argument) {
    if (argument.empty()) return true;
    return argument.find_first_of(" \t\n\"'\\><~|&;$*?#()`") != std::string_view::npos;
}

// Writes a file whole or not at all: a new one, leaving an existing file
// alone, or over the existing one when replace is set.
bool WriteWholeFile(const String& path, const String& text, mode_t mode, bool replace) {
    const std::string target = path.Std();
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    // The temporary file sits in the target's own folder because rename and link work only within
    // one file system.
    std::string temp = folder + "/." + name + ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    const std::string& bytes = text.Std();
    std::size_t done = 0;
    while (ok && done < bytes.size()) {
        // write may take fewer bytes than asked, so the loop goes on from done. An interrupted
        // call is tried again, and any other error or a zero count ends the loop as a failure.
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only, so the mode is set here. The data is synced
    // before the final name exists, so a crash should not leave that name on a file with missing
    // content.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first so that the descriptor is released even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok && replace) {
        // After a rename the temporary name is already gone and the unlink below finds nothing.
        // After a link it removes the second name, and after a failure the leftover.
        ok = ::rename(temp.c_str(), target.c_str()) == 0;
    } else if (ok) {
        // link fails when the name exists, so nothing is replaced.
        ok = ::link(temp.c_str(), target.c_str()) == 0;
        // Some file systems have no hard links. There a rename that refuses to replace does the
        // same job, while EEXIST is already the final answer.
        if (!ok && errno != EEXIST)
            ok = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
    }
    ::unlink(temp.c_str());
    if (ok) {
        // The new name lasts only once the folder is on disk too.
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A folder that can't be opened or synced does not change the result, since the file is in
        // place by then.
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return ok;
}

// Launchers are a few lines; a far larger file is not one of ours.
constexpr std::streamsize kMaxLauncherBytes = 64 * 1024;

// Reads one byte more than the limit to tell the cases apart: 65536 bytes are accepted, while a
// 65537th byte makes the result false.
bool ReadSmallFile(const String& path, std::string& text) {
    std::ifstream file(path.Std(), std::ios::binary);
    if (!file) return false;
    text.assign(static_cast<std::size_t>(kMaxLauncherBytes) + 1, '\0');
    file.read(text.data(), kMaxLauncherBytes + 1);
    text.resize(static_cast<std::size_t>(file.gcount()));
    return text.size() <= static_cast<std::size_t>(kMaxLauncherBytes);
}

// A path that ends in "/" gives an empty name, which NamesAnotherInstallation checks for.
std::string_view LastComponent(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// The line that starts at offset at, without its '\n'; at moves to the next.
std::string_view NextLine(std::string_view text, std::size_t& at) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    // After a last line without '\n' this is one past the size, so callers must loop while at is
    // less than the size; substr throws for a start beyond the end. For "a\nb", at goes 0, 2, 4.
    at = end + 1;
    return line;
}

// The icon a desktop shows for a program: its own icon file beside it, as
// the file icon of an executable is found.
String ProgramIconFile(const String& program) {
    const std::string_view text = program.View();
    const std::size_t slash = text.rfind('/');
    const std::size_t dot = text.rfind('.');
    // Only a dot after the last slash starts an extension: "/opt/q/run.exe" looks for
    // "/opt/q/run.png", but "/opt/q.d/run" looks for "/opt/q.d/run.png".
    const std::string_view stem = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)
                                      ? text.substr(0, dot)
                                      : text;
    for (const char* extension : {".png", ".PNG"}) {
        const String candidate = String(stem) + extension;
        if (FileExists(candidate)) return candidate;
    }
    return String();
}

class XdgObjects : public ObjectService {
public:
    HOBJECT Create(const String& className, const String& title, const String& setup, const String& location,
                   unsigned long flags) override {
        (void)flags;  // existing objects are never replaced
        // The title becomes a path component for folders, so a slash or a dot name would lead out
        // of the chosen folder.
        if (title.IsEmpty() || title.Contains("/") || title == "." || title == "..") return 0;
        const String folder = LocationPath(location);
        if (folder.IsEmpty()) return 0;
        const SetupKeys keys = ParseSetup(setup);
        if (className == "WPFolder") return CreateFolder(folder + "/" + title, keys.objectId);
        if (className == "WPProgram") return CreateProgram(folder, title, keys);
        return 0;
    }

private:
    // A location is either the desktop or the exact object id a folder was registered under by
    // CreateFolder. An unknown id gives a null String, and Create then returns 0.
    String LocationPath(const String& location) {
        if (location == "<WP_DESKTOP>") return DesktopDirectory();
        std::lock_guard lock(mutex_);
        const auto it = folders_.find(location.Std());
        return it == folders_.end() ? String() : it->second;
    }

    HOBJECT CreateFolder(const String& path, const String& objectId) {
        // Taken before the directory is made, because afterwards a new folder and an old one look
        // the same.
        const bool existed = FileExists(path);
        if (!existed && CreateDirectoryPath(path) != 0) return 0;
        // A plain file of this name also counts as existing. It can't hold objects, so its id is
        // not registered.
        if (!DirectoryExists(path)) return 0;
        // An existing folder still takes the objects meant for it.
        if (!objectId.IsEmpty()) {
            std::lock_guard lock(mutex_);
            // The same id used again points to the newer path from then on.
            folders_[objectId.Std()] = path;
        }
        return existed ? 0 : NextHandle();
    }

    HOBJECT CreateProgram(const String& folder, const String& title, const SetupKeys& keys) {
        String program;
        String parameters;
        if (keys.exeName == kEditorProgram) {
            program = kEditorCommand;
            // The document's path is made full because the launcher may be started from any
            // directory. The command itself stays a bare name, to be found through PATH.
            if (!keys.parameters.IsEmpty()) parameters = FullPath(keys.parameters);
        } else {
            if (keys.exeName.IsEmpty()) return 0;
            program = FullPath(keys.exeName);
            if (!keys.parameters.IsEmpty()) parameters = keys.parameters;
        }
        const bool editor = keys.exeName == kEditorProgram;
        // A program starts in its own directory, where it keeps its files,
        // and shows its own icon; its windows' class is its file name.
        const String directory = editor ? String() : PathDirectory(program);
        const String icon = editor ? String() : ProgramIconFile(program);
        const String windowClass = editor ? String() : String(LastComponent(program.View()));
        const String text = LauncherText(title, program, parameters, directory, icon, windowClass);
        // Null means that some value holds characters a launcher can't carry; nothing is written
        // then.
        if (text.IsNull()) return 0;
        const String path = folder + "/" + LauncherFileName(title);
        // A launcher of another installation would start that one: it is
        // replaced. Any other existing file (the user's, or ours edited by
        // the user) stays.
        bool replace = false;
        // Each editor launcher runs the same command, so the opened document tells installations
        // apart there, and the program's path elsewhere. A file that is too large or unreadable
        // leaves replace false, and the write below then fails on the existing name.
        std::string existing;
        if (FileExists(path) && ReadSmallFile(path, existing))
            replace = NamesAnotherInstallation(String(std::move(existing)), editor ? parameters : program);
        return WriteWholeFile(path, text, 0755, replace) ? NextHandle() : 0;
    }

    // The first handle is 1, which keeps 0 free for failure. Handles are only counted, not kept
    // with the object they stand for.
    HOBJECT NextHandle() { return ++handles_; }

    std::mutex mutex_;
    std::map<std::string, String> folders_;
    std::atomic<HOBJECT> handles_{0};
};

// Null selects LinuxObjects.
std::atomic<ObjectService*> current{nullptr};

}  // namespace

// Walks the string from one known key to the next. "EXENAME=/opt/a;b;PARAMETERS=x" gives exeName
// "/opt/a;b", since the first ";" is not followed by a known key, and parameters "x". Keys that
// are absent leave their fields as they were constructed.
SetupKeys ParseSetup(const String& setup) {
    SetupKeys keys;
    const std::string_view text = setup.View();
    std::size_t at = 0;
    std::size_t keysSeen = 0;
    while (at < text.size()) {
        std::string_view key;
        // 1 to 3 for the matched key's place in kSetupKeys, 0 when no known key starts here.
        std::size_t order = 0;
        for (std::size_t k = 0; k < std::size(kSetupKeys); ++k)
            if (text.substr(at, kSetupKeys[k].size()) == kSetupKeys[k]) {
                key = kSetupKeys[k];
                order = k + 1;
            }
        // Keys come once each and in this order; another one can only stand
        // inside a value ("EXENAME=/d;PARAMETERS=x/sentrel;PARAMETERS="),
        // which then has no telling end: nothing is taken.
        if (order != 0) {
            if (order <= keysSeen) return SetupKeys{};
            keysSeen = order;
        }
        // A value ends at the ";" before the next known key, so paths may hold ";".
        std::size_t end = text.size();
        // Without a known key here, key is empty and start equals at. The text up to the next
        // known key is then stepped over, and none of the fields takes it.
        const std::size_t start = at + key.size();
        for (const std::string_view candidate : kSetupKeys) {
            const std::string separator = ";" + std::string(candidate);
            const std::size_t found = text.find(separator, start);
            if (found != std::string_view::npos && found < end) end = found;
        }
        const String value(text.substr(start, end - start));
        if (key == kSetupKeys[0]) keys.objectId = value;
        if (key == kSetupKeys[1]) keys.exeName = value;
        if (key == kSetupKeys[2]) keys.parameters = value;
        at = end + 1;
    }
    return keys;
}

// The last usable line wins, and a malformed later one leaves the earlier result alone. With home
// "/home/u", the value "$HOME/Bureau" in quotes gives "/home/u/Bureau". Null when no line fits.
String DesktopDirFromUserDirs(const String& text, const String& home) {
    constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
    String found;
    const std::string_view all = text.View();
    std::size_t lineStart = 0;
    while (lineStart < all.size()) {
        std::string_view line = NextLine(all, lineStart);
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
        if (line.substr(0, kKey.size()) != kKey) continue;
        line.remove_prefix(kKey.size());
        if (line.empty() || line.front() != '"') continue;
        std::string value;
        bool closed = false;
        for (std::size_t i = 1; i < line.size(); ++i) {
            // A backslash takes the next character literally, so an escaped quote does not end the
            // value.
            if (line[i] == '\\' && i + 1 < line.size()) {
                value += line[++i];
            } else if (line[i] == '"') {
                closed = true;
                break;
            } else {
                value += line[i];
            }
        }
        // No path holds a NUL byte.
        if (!closed || value.find('\0') != std::string::npos) continue;
        // Only "$HOME/..." and absolute paths are allowed there.
        constexpr std::string_view kHome = "$HOME";
        // The character after "$HOME" is checked so that a longer variable name such as "$HOMEDIR"
        // is not taken for it.
        if (value.compare(0, kHome.size(), kHome) == 0 && (value.size() == kHome.size() || value[kHome.size()] == '/')) {
            if (home.IsEmpty()) continue;
            found = home + String(value.substr(kHome.size()));
        } else if (!value.empty() && value.front() == '/') {
            found = String(value);
        }
    }
    return found;
}

String DesktopDirectory() {
    const String home = Environment("HOME");
    String config = Environment("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as if it were unset.
    if (config.IsNull() || config[0] != '/') config = home.IsNull() ? String() : home + "/.config";
    if (!config.IsNull()) {
        std::ifstream file(config.Std() + "/user-dirs.dirs", std::ios::binary);
        if (file) {
            std::string text(static_cast<std::size_t>(kMaxUserDirsBytes), '\0');
            file.read(text.data(), kMaxUserDirsBytes);
            // A file shorter than the buffer puts the stream in a failed state, but gcount still
            // tells how many bytes arrived.
            text.resize(static_cast<std::size_t>(file.gcount()));
            const String dir = DesktopDirFromUserDirs(String(std::move(text)), home);
            if (!dir.IsEmpty()) return dir;
        }
    }
    if (home.IsNull()) return String();
    // The fallback is returned without a check that it exists.
    return home + "/Desktop";
}

// Applies two layers, the argument quoting first and the string escapes over it; ExecArguments
// undoes them in reverse. The argument a$b becomes "a\$b" with its quotes, then "a\\$b" in the
// file. One unwritable argument makes the whole result null.
String ExecValue(const std::vector<String>& arguments) {
    std::string line;
    for (const String& argument : arguments) {
        if (!Writable(argument.View())) return String();
        // Even an empty argument adds two quotes, so an empty line means that this is the first
        // one.
        if (!line.empty()) line += ' ';
        std::string quoted;
        const bool quote = NeedsQuotes(argument.View());
        if (quote) quoted += '"';
        for (const char c : argument.View()) {
            if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) quoted += '\\';
            // A literal "%" is written twice, or it would start a field code.
            if (c == '%') quoted += '%';
            quoted += c;
        }
        if (quote) quoted += '"';
        AppendEscaped(line, quoted);
    }
    return String(std::move(line));
}

std::vector<String> ExecArguments(const String& value) {
    // The string escapes first, then the quoting of the arguments.
    std::string line;
    const std::string_view text = value.View();
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to escape and is kept.
        if (text[i] != '\\' || i + 1 == text.size()) {
            line += text[i];
            continue;
        }
        switch (text[++i]) {
            case 's': line += ' '; break;
            case 'n': line += '\n'; break;
            case 't': line += '\t'; break;
            case 'r': line += '\r'; break;
            // Covers the doubled backslash, which becomes one. An unknown escape loses its
            // backslash.
            default: line += text[i]; break;
        }
    }
    std::vector<String> arguments;
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string argument;
        // Tells an argument that was only a field code, such as %U, from a quoted empty one. The
        // first is dropped and the second kept.
        bool fieldCode = false;
        // Quoted and bare pieces that touch form one argument: a"b c"d gives "ab cd".
        while (i < line.size() && line[i] != ' ') {
            if (line[i] == '"') {
                // A quote that is not closed runs to the end of the line.
                for (++i; i < line.size() && line[i] != '"'; ++i) {
                    if (line[i] == '\\' && i + 1 < line.size()) ++i;
                    if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') ++i;
                    argument += line[i];
                }
                if (i < line.size()) ++i;  // the closing quote
            } else if (line[i] == '%' && i + 1 < line.size()) {
                if (line[i + 1] == '%') argument += '%';
                else fieldCode = true;
                // The code is cut out of its argument, so "--open=%f" leaves "--open=".
                i += 2;
            } else {
                argument += line[i++];
            }
        }
        // A field code stands for what the desktop passes: none here.
        if (!fieldCode || !argument.empty()) arguments.emplace_back(argument);
    }
    return arguments;
}

// True when an Exec line holds an absolute path with the target's file name in another place, and
// none holds the target itself. For target "/opt/q/sentrel", "Exec=/home/u/old/sentrel" gives
// true. A launcher for a program of another name gives false and so is kept.
bool NamesAnotherInstallation(const String& launcherText, const String& target) {
    const std::string_view all = launcherText.View();
    const std::string_view name = LastComponent(target.View());
    if (name.empty()) return false;
    bool inEntry = false;
    bool other = false;
    std::size_t lineStart = 0;
    while (lineStart < all.size()) {
        std::string_view line = NextLine(all, lineStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && line.front() == '[') {
            // Other groups, such as those for extra actions, can have Exec lines of their own,
            // which don't count.
            inEntry = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntry || line.substr(0, 4) != "Exec") continue;
        std::string_view rest = line.substr(4);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // Rejects longer keys that merely begin with "Exec", while spaces around "=" are allowed.
        if (rest.empty() || rest.front() != '=') continue;
        rest.remove_prefix(1);
        while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
        // Looks at each argument and not just the command, because an editor launcher has its
        // document in second place.
        for (const String& argument : ExecArguments(String(rest))) {
            if (argument == target) return false;
            const std::string_view path = argument.View();
            if (!path.empty() && path.front() == '/' && LastComponent(path) == name) other = true;
        }
    }
    return other;
}

String LauncherText(const String& title, const String& program, const String& parameters,
                    const String& directory, const String& icon, const String& windowClass) {
    // Program and parameters are not tested here because ExecValue does that and returns null for
    // them.
    if (!Writable(title.View()) || !Writable(directory.View()) || !Writable(icon.View()) ||
        !Writable(windowClass.View()))
        return String();
    std::vector<String> arguments{program};
    // The parameters go in as a single argument, so a value with spaces is quoted as a whole and
    // not split.
    if (!parameters.IsEmpty()) arguments.push_back(parameters);
    const String exec = ExecValue(arguments);
    if (exec.IsNull()) return String();
    const bool editor = program == kEditorCommand;
    std::string text = "[Desktop Entry]\nType=Application\nVersion=1.0\nName=";
    // Escaping keeps a line feed in the title from starting a new line, which would be read as
    // another key.
    AppendEscaped(text, title.View());
    text += "\nExec=";
    text += exec.Std();
    if (!directory.IsEmpty()) {
        text += "\nPath=";
        AppendEscaped(text, directory.View());
    }
    text += "\nIcon=";
    if (!icon.IsEmpty()) AppendEscaped(text, icon.View());
    else text += editor ? "text-x-generic" : "application-x-executable";
    if (!windowClass.IsEmpty()) {
        text += "\nStartupWMClass=";
        AppendEscaped(text, windowClass.View());
    }
    text += "\nTerminal=false\n";
    return String(std::move(text));
}

// Lower-cases ASCII letters, keeps digits and turns each run of other bytes into one "-", with
// none at either end: "My App (2)" gives "my-app-2.desktop". Different titles can meet in one
// name, as "A B" and "a-b" do, and the existing-file rules in CreateProgram then decide.
String LauncherFileName(const String& title) {
    std::string name;
    for (const char c : title.View()) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) name += c;
        else if (c >= 'A' && c <= 'Z') name += static_cast<char>(c - 'A' + 'a');
        else if (!name.empty() && name.back() != '-') name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    if (name.empty()) name = "program";
    return String(name + ".desktop");
}

// One instance serves the whole process, so folder ids registered by one call are found by later
// ones. It is built on first use.
ObjectService& LinuxObjects() {
    static XdgObjects objects;
    return objects;
}

// The pointer is not owned: the service must outlive its use here. Null brings back the Linux
// service.
void SetObjectService(ObjectService* service) { current.store(service); }

// Touches no disk. The handle is the request's position counted from 1, so each request appears to
// succeed.
HOBJECT RecordingObjects::Create(const String& className, const String& title, const String& setup,
                                 const String& location, unsigned long flags) {
    std::lock_guard lock(mutex_);
    requests_.push_back({className, title, setup, location, flags});
    return static_cast<HOBJECT>(requests_.size());
}

// Returns a copy made under the lock, so a later Create does not change what the caller holds.
std::vector<RecordingObjects::Request> RecordingObjects::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace desktop

HOBJECT WinCreateObject(const String& className, const String& title, const String& setup, const String& location,
                        unsigned long flags) {
    // Loaded once, so that the null test and the call see the same pointer even if another thread
    // changes the service.
    desktop::ObjectService* service = desktop::current.load();
    return (service != nullptr ? *service : desktop::LinuxObjects()).Create(className, title, setup, location, flags);
}

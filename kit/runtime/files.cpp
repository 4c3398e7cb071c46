#include "kit/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include "posix_io.h"

namespace {

// Because every "\" becomes "/", a file whose real name holds a backslash cannot be reached
// through this.
std::string Native(const String& path) {
    std::string text = path.Std();
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

// Folds ASCII letters only and ignores the locale; bytes above 127 must match exactly.
char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// A name's sort key without regard to case: ASCII letters and the UTF-8
// capitals of Latin-1 (U+00C0 to U+00DE but the sign U+00D7) folded.
std::string CaselessKey(std::string_view name) {
    std::string key(name);
    for (std::size_t i = 0; i < key.size(); ++i) {
        key[i] = Fold(key[i]);
        if (static_cast<unsigned char>(key[i]) == 0xC3 && i + 1 < key.size()) {
            const auto next = static_cast<unsigned char>(key[i + 1]);
            if (next >= 0x80 && next <= 0x9E && next != 0x97) key[i + 1] = static_cast<char>(next + 0x20);
            ++i;
        }
    }
    return key;
}

// unique_ptr skips its deleter for null, so a failed opendir never reaches closedir.
struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using Directory = std::unique_ptr<DIR, DirCloser>;

// Closes on every early return. Code that closes fd itself must set it back to -1, or the
// destructor closes that number again.
struct FdCloser {
    int fd = -1;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

using kit::posix::WriteAll;

// The temporary files CopyFile is writing, so that the program's end can
// delete those its copy threads leave. A name is made, renamed and unlinked
// only under the lock, so a copy either finishes whole or loses its
// temporary file to AbandonFileCopies, never both.
// Temporary files made by CreateTemporaryBeside are recorded too, until they
// replace their file or are deleted, each with a descriptor that holds a lock
// on it: the clearing of leftovers after a save takes only files whose lock
// is free, so never one that another thread or program is still writing.
struct CopiesInProgress {
    std::mutex mutex;
    std::set<std::string> temporaries;
    std::map<std::string, int> replacements;
    bool abandoned = false;
};
CopiesInProgress& Copies() {
    static CopiesInProgress copies;
    return copies;
}

constexpr char kTemporaryMark[] = ".tmp-";
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr std::size_t kTemporaryLetterCount = 6;

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename is only durable once the folder that records it is on disk.
// A folder that cannot be opened (one may write in it but not read it)
// cannot be synced: the rename is done all the same, and no failure.
int SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    int error = 0;
    // Some file systems cannot sync a folder; the file itself is safe there.
    if (::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) error = errno;
    ::close(fd);
    return error;
}

int SyncFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    return error;
}

// Marks a new temporary file as being written for as long as fd is open.
// False when a clearing of leftovers has it (it is gone or about to go); a
// file system without locks gives no mark, and then nothing is cleared.
bool HoldWhileWritten(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno != EWOULDBLOCK && errno != EINTR;
    struct stat info {};
    return ::fstat(fd, &info) == 0 && info.st_nlink > 0;
}

void ReleaseReplacement(CopiesInProgress& copies, const std::string& name) {
    const auto held = copies.replacements.find(name);
    if (held == copies.replacements.end()) return;
    ::close(held->second);
    copies.replacements.erase(held);
}

// A leftover is a file no one holds: a save still running holds its file
// from making it to renaming it, and a killed one holds nothing.
void RemoveIfLeftOver(const std::string& name) {
    const int fd = ::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino)
        ::unlink(name.c_str());
    ::close(fd);
}

bool IsTemporaryOf(std::string_view name, std::string_view target) {
    const std::size_t prefix = target.size() + sizeof kTemporaryMark - 1;
    if (name.size() != prefix + kTemporaryLetterCount) return false;
    if (name.substr(0, target.size()) != target) return false;
    if (name.substr(target.size(), sizeof kTemporaryMark - 1) != kTemporaryMark) return false;
    for (char c : name.substr(prefix))
        if (std::string_view(kTemporaryLetters).find(c) == std::string_view::npos) return false;
    return true;
}

// A save killed between making its temporary file and renaming it leaves the
// file behind; the next save of the same file takes such leftovers away.
void RemoveLeftoverTemporaries(const std::string& path) {
    const std::string folder = FolderOf(path);
    const std::string target = path.substr(path.rfind('/') + 1);
    Directory dir(::opendir(folder.c_str()));
    if (!dir) return;
    CopiesInProgress& copies = Copies();
    std::lock_guard lock(copies.mutex);
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsTemporaryOf(entry->d_name, target)) continue;
        const std::string name = (folder == "/" ? folder : folder + "/") + entry->d_name;
        const std::string asGiven = path.rfind('/') == std::string::npos ? std::string(entry->d_name) : name;
        if (copies.temporaries.count(asGiven) != 0 || copies.replacements.count(asGiven) != 0) continue;
        RemoveIfLeftOver(name);
    }
}

}  // namespace

bool FileExists(const String& path) {
    if (path.IsEmpty()) return false;
    struct stat info {};
    // stat follows links, so a dangling link counts as missing, and so does a path that may not be
    // searched.
    return ::stat(Native(path).c_str(), &info) == 0;
}

bool DirectoryExists(const String& path) {
    if (path.IsEmpty()) return false;
    struct stat info {};
    return ::stat(Native(path).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::int64_t FileSize(const String& path) {
    if (path.IsEmpty()) return -1;
    struct stat info {};
    if (::stat(Native(path).c_str(), &info) != 0) return -1;
    return static_cast<std::int64_t>(info.st_size);
}

int DeleteFile(const String& path) {
    if (path.IsEmpty()) return ENOENT;
    const std::string native = Native(path);
    const int error = ::unlink(native.c_str()) == 0 ? 0 : errno;
    CopiesInProgress& copies = Copies();
    std::lock_guard lock(copies.mutex);
    ReleaseReplacement(copies, native);
    return error;
}

int CopyFile(const String& source, const String& target) {
    if (source.IsEmpty() || target.IsEmpty()) return ENOENT;
    FdCloser in;
    in.fd = ::open(Native(source).c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) return errno;
    struct stat info {};
    if (::fstat(in.fd, &info) != 0) return errno;
    if (S_ISDIR(info.st_mode)) return EISDIR;

    std::string temp = Native(target) + ".tmp-XXXXXX";
    FdCloser out;
    // Holds the lock until the rename, past the close that checks the writes.
    FdCloser hold;
    CopiesInProgress& copies = Copies();
    {
        std::lock_guard lock(copies.mutex);
        if (copies.abandoned) return ECANCELED;
        for (int attempt = 0; attempt < 100 && out.fd < 0; ++attempt) {
            temp = Native(target) + ".tmp-XXXXXX";
            out.fd = ::mkstemp(temp.data());
            if (out.fd < 0) return errno;
            if (!HoldWhileWritten(out.fd)) {
                ::close(out.fd);
                out.fd = -1;
            }
        }
        if (out.fd < 0) return EEXIST;
        hold.fd = ::fcntl(out.fd, F_DUPFD_CLOEXEC, 0);
        copies.temporaries.insert(temp);
    }
    int error = 0;
    std::unique_ptr<char[]> buffer = std::make_unique<char[]>(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer.get(), 1 << 16);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            break;
        }
        if (n == 0) break;
        if (!WriteAll(out.fd, buffer.get(), static_cast<std::size_t>(n))) {
            error = errno;
            break;
        }
    }
    if (error == 0 && ::fchmod(out.fd, info.st_mode & 07777) != 0) error = errno;
    if (error == 0 && ::fsync(out.fd) != 0) error = errno;
    if (::close(out.fd) != 0 && error == 0) error = errno;
    out.fd = -1;
    std::lock_guard lock(copies.mutex);
    // Gone from the record: deleted already, and the name may be another's now.
    if (copies.temporaries.erase(temp) == 0) return error != 0 ? error : ECANCELED;
    if (error == 0 && ::rename(temp.c_str(), Native(target).c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        return error;
    }
    return SyncFolder(FolderOf(Native(target)));
}

void AbandonFileCopies() {
    CopiesInProgress& copies = Copies();
    std::lock_guard lock(copies.mutex);
    copies.abandoned = true;
    for (const std::string& temp : copies.temporaries) ::unlink(temp.c_str());
    copies.temporaries.clear();
}

String CreateTemporaryBeside(const String& path) {
    if (path.IsEmpty()) return String();
    // Made with O_EXCL and the usual permissions (less the umask), which a
    // new file written in place would have had; mkstemp would give 0600.
    thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    const std::string base = Native(path) + kTemporaryMark;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = base;
        for (std::size_t i = 0; i < kTemporaryLetterCount; ++i)
            name += kTemporaryLetters[random() % (sizeof kTemporaryLetters - 1)];
        CopiesInProgress& copies = Copies();
        std::lock_guard lock(copies.mutex);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            if (!HoldWhileWritten(fd)) {
                ::close(fd);
                continue;
            }
            ReleaseReplacement(copies, name);  // a stale record of the same name
            copies.replacements.emplace(name, fd);
            return String(name);
        }
        if (errno != EEXIST) return String();
    }
    return String();
}

int ReplaceWithTemporary(const String& temporary, const String& path) {
    const std::string from = Native(temporary), to = Native(path);
    struct stat info {};
    int error = 0;
    if (::stat(to.c_str(), &info) == 0 && ::chmod(from.c_str(), info.st_mode & 07777) != 0) error = errno;
    // Without the sync a power cut after the rename can leave an empty file:
    // the new data not yet written, the old already gone.
    if (error == 0) error = SyncFile(from);
    if (error == 0 && ::rename(from.c_str(), to.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(from.c_str());
    {
        CopiesInProgress& copies = Copies();
        std::lock_guard lock(copies.mutex);
        ReleaseReplacement(copies, from);
    }
    if (error != 0) return error;
    RemoveLeftoverTemporaries(to);
    return SyncFolder(FolderOf(to));
}

String SetAsideDamagedFile(const String& path) {
    const std::string from = Native(path);
    if (from.empty()) return String();
    for (int n = 1; n <= 100; ++n) {
        const std::string to = from + ".damaged" + (n == 1 ? std::string() : "-" + std::to_string(n));
        // link, unlike rename, never replaces a file kept aside before.
        if (::link(from.c_str(), to.c_str()) == 0) {
            if (::unlink(from.c_str()) != 0) {
                ::unlink(to.c_str());
                return String();
            }
            SyncFolder(FolderOf(from));
            return String(to);
        }
        if (errno == EEXIST) continue;
        // A file system without hard links: a rename to a name not taken.
        struct stat info {};
        if (::lstat(to.c_str(), &info) != 0 && errno == ENOENT && ::rename(from.c_str(), to.c_str()) == 0) {
            SyncFolder(FolderOf(from));
            return String(to);
        }
        break;
    }
    return String();
}

String SaveTarget(const String& path) {
    std::error_code error;
    const std::filesystem::path given(path.Std());
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(given, error))) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(given, error);
    return error ? path : String(target.string());
}

int CreateDirectoryPath(const String& path) {
    const std::string native = Native(path);
    if (native.empty()) return ENOENT;
    std::string partial;
    std::size_t i = 0;
    // Each pass takes a longer prefix. "/a//b" gives "", "/a", "/a/" and "/a//b"; the empty one
    // and the one ending in "/" are skipped, which also covers a trailing slash.
    while (i <= native.size()) {
        const std::size_t slash = native.find('/', i);
        const std::size_t end = slash == std::string::npos ? native.size() : slash;
        partial = native.substr(0, end);
        i = end + 1;
        if (partial.empty() || partial.back() == '/') continue;
        if (::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return errno;
        struct stat info {};
        // EEXIST is also what mkdir reports for a plain file, so stat must confirm a directory
        // before going deeper.
        if (::stat(partial.c_str(), &info) != 0) return errno;
        if (!S_ISDIR(info.st_mode)) return ENOTDIR;
    }
    return 0;
}

String FullPath(const String& name) {
    std::error_code error;
    const std::string native = Native(name);
    const std::filesystem::path absolute =
        std::filesystem::absolute(native.empty() ? std::string(".") : native, error);
    if (error) return name;
    // Normalising works on the text alone: ".." removes the name before it even if that is a link,
    // and nothing need exist. An empty name became ".", which normalises to a trailing "/" that is
    // cut below; the root keeps its slash.
    std::string text = absolute.lexically_normal().string();
    if (text.size() > 1 && text.back() == '/') text.pop_back();
    return String(std::move(text));
}

String CurrentDrive() { return String::Empty(); }

String CurrentDirectory(const String& drive) {
    (void)drive;
    std::error_code error;
    std::string text = std::filesystem::current_path(error).string();
    if (error) text = "/";
    if (text.empty() || text.back() != '/') text += '/';
    return String(std::move(text));
}

String BootDrive() { return String::Empty(); }

String PathDrive(const String& path) {
    (void)path;
    return String::Empty();
}

String PathDirectory(const String& path) {
    const int last = path.FindLastOf("/\\");
    // -1 means no separator and 0 means only the root one; both give the empty text.
    if (last <= 0) return String::Empty();
    return path.Left(last);
}

String PathFileName(const String& path) {
    const int last = path.FindLastOf("/\\:");
    // A null path finds no separator and would be returned as null below; callers get the empty
    // text instead.
    if (path.IsNull()) return String::Empty();
    return last < 0 ? path : path.Mid(last + 1);
}

String PathBaseName(const String& path) {
    const String name = PathFileName(path);
    // A dot in a directory name cannot count, as only the file name is searched. For ".profile"
    // the dot is at 0, so the base is empty and the whole name is the extension.
    const int dot = name.FindLastOf(".");
    return dot < 0 ? name : name.Left(dot);
}

String PathExtension(const String& path) {
    const String name = PathFileName(path);
    const int dot = name.FindLastOf(".");
    return dot < 0 ? String::Empty() : name.Mid(dot);
}

bool MaskMatches(const String& name, const String& mask) {
    const std::string_view n = name.View();
    const std::string_view m = mask.View();
    // "*.*" stands for every name, with or without an extension.
    if (m == "*.*") return true;
    std::size_t ni = 0, mi = 0;
    // Only the latest "*" is remembered, with the name position where its run ends. On a mismatch
    // that run grows by one byte and matching resumes after the star. For "abbbc" and "a*b*c" the
    // second star starts empty at position 2, grows over two b's, and then "c" matches.
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (ni < n.size()) {
        if (mi < m.size() && (m[mi] == '?' || Fold(m[mi]) == Fold(n[ni]))) {
            ++ni;
            ++mi;
        } else if (mi < m.size() && m[mi] == '*') {
            starMask = mi++;
            starName = ni;
        } else if (starMask != std::string_view::npos) {
            mi = starMask + 1;
            ni = ++starName;
        } else {
            return false;
        }
    }
    while (mi < m.size() && m[mi] == '*') ++mi;
    return mi == m.size();
}

std::vector<String> FindFiles(const String& directory, const String& mask) {
    std::vector<String> names;
    std::string folder = Native(directory);
    if (folder.empty()) folder = ".";
    Directory dir(::opendir(folder.c_str()));
    if (!dir) return names;
    if (folder.back() != '/') folder += '/';
    while (const dirent* entry = ::readdir(dir.get())) {
        const String name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (!MaskMatches(name, mask)) continue;
        struct stat info {};
        if (::stat((folder + entry->d_name).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
        names.push_back(name);
    }
    // Sorted as the original file system returned them; names that differ
    // only in case keep one fixed order.
    std::vector<std::pair<std::string, String>> keyed;
    keyed.reserve(names.size());
    for (String& name : names) keyed.emplace_back(CaselessKey(name.View()), std::move(name));
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto& entry : keyed) names.push_back(std::move(entry.second));
    return names;
}

String ResolveNameIgnoringCase(const String& directory, const String& name) {
    std::string folder = Native(directory);
    if (folder.empty()) folder = ".";
    if (folder.back() != '/') folder += '/';
    struct stat info {};
    // An exact name wins without a scan. Otherwise the first entry in directory order is taken
    // when several differ only in case.
    if (::stat((folder + name.Std()).c_str(), &info) == 0) return name;
    Directory dir(::opendir(folder.c_str()));
    if (!dir) return name;
    const String wanted = name.Lower();
    while (const dirent* entry = ::readdir(dir.get())) {
        const String candidate(entry->d_name);
        if (candidate.Lower() == wanted) return candidate;
    }
    return name;
}

String ProgramDirectory() {
    std::error_code error;
    // On Linux this link names the running executable, wherever the program was started from.
    // Without it the current directory is used.
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return CurrentDirectory();
    std::string text = exe.parent_path().string();
    if (text.empty() || text.back() != '/') text += '/';
    return String(std::move(text));
}

/*
 * Keeps a program's settings as byte values under an application and key pair, held in memory and
 * stored in one checksummed file. OpenProfile reads the whole file into values_; queries and
 * writes then work on that map alone, and changed_ records whether Save has anything to do. Save
 * builds a complete new file beside the old one and swaps it in, at the latest when the Profile is
 * destroyed. A damaged file is moved aside before an empty profile is handed out, and noted in a
 * process-wide list until TakeProfilesSetAside or TellProfilesSetAside collects it.
 */
#include "kit/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <string_view>

#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "posix_io.h"

// File layout (all numbers little-endian):
//   "QVPROFL1"                      8 bytes
//   record count                    uint32
//   records: app length, app bytes, key length, key bytes, value length,
//            value bytes            (lengths uint32)
//   checksum of everything above    uint32 (FNV-1a)
namespace {

constexpr char kMagic[8] = {'Q', 'V', 'P', 'R', 'O', 'F', 'L', '1'};
// Profiles hold a few kilobytes; anything far larger is not one of ours.
constexpr std::size_t kMaxFileBytes = 64u << 20;

// The multiplication wraps modulo 2^32 by design. Xor and an odd multiplier are both reversible,
// so changing a single byte always changes the result.
std::uint32_t Checksum(const std::uint8_t* data, std::size_t size) {
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= data[i];
        hash *= 16777619u;
    }
    return hash;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    // Shifting instead of copying memory keeps the file the same on any machine: 0x01020304 is
    // stored as 04 03 02 01.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBytes(std::vector<std::uint8_t>& out, const void* data, std::size_t size) {
    PutU32(out, static_cast<std::uint32_t>(size));
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

// Walks the records of a file image without copying. pos_ never passes size_, so size_ - pos_
// cannot wrap, and a failed read returns false instead of touching bytes beyond the end. The data
// must outlive the pointers Bytes hands out.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool U32(std::uint32_t& v) {
        if (size_ - pos_ < 4) return false;
        v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(data_[pos_ + i]) << (8 * i);
        pos_ += 4;
        return true;
    }
    bool Bytes(const std::uint8_t*& p, std::size_t& n) {
        std::uint32_t length = 0;
        // Compared with what is left rather than added to pos_, so a huge length from a damaged
        // file cannot overflow the test.
        if (!U32(length) || size_ - pos_ < length) return false;
        p = data_ + pos_;
        n = length;
        pos_ += length;
        return true;
    }
    bool AtEnd() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    // Starts behind the eight bytes of kMagic, which Read has compared by then; the size given
    // must be at least that.
    std::size_t pos_ = 8;
};

// Guards setAside, which is shared by all profiles of the process.
std::mutex setAsideMutex;
std::vector<ProfileSetAside> setAside;

// Too large a file is not one of ours: it counts as damaged.
bool ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& out, bool& missing, bool& tooLarge) {
    missing = false;
    tooLarge = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a file that does not exist counts as missing. One that exists but may not be opened
        // leaves both flags false, and OpenProfile then refuses it.
        missing = errno == ENOENT;
        return false;
    }
    struct stat info {};
    // Asked of the open descriptor, since the path may lead to something else than it did at the
    // check in OpenProfile.
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (ok && static_cast<std::size_t>(info.st_size) > kMaxFileBytes) {
        ok = false;
        tooLarge = true;
    }
    if (ok) {
        out.resize(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        while (done < out.size()) {
            const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        // A file that shrank while being read ends early; only the bytes really read are kept.
        out.resize(done);
    }
    ::close(fd);
    return ok;
}

using kit::posix::WriteAll;

// The two names stay separate, so "AB" with "C" and "A" with "BC" are different entries.
std::pair<std::string, std::string> KeyOf(const String& app, const String& key) {
    return {app.Std(), key.Std()};
}

}  // namespace

std::unique_ptr<Profile> OpenProfile(const String& path) {
    if (path.IsEmpty()) return nullptr;
    struct stat info {};
    // A folder or device is refused, but a failing stat is not: a profile that does not exist yet
    // opens empty and is created by the first Save.
    if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return nullptr;
    std::unique_ptr<Profile> profile(new Profile(path));
    bool damaged = false;
    if (!profile->Read(damaged)) return nullptr;
    if (damaged) {
        // Must happen before the profile is handed out, because its next Save replaces whatever
        // lies at path. If the file cannot be moved, no profile is opened and the file stays as it
        // is.
        const String keptAs = SetAsideDamagedFile(path);
        if (keptAs.IsNull()) return nullptr;
        std::lock_guard lock(setAsideMutex);
        setAside.push_back({path, keptAs});
    }
    return profile;
}

std::vector<ProfileSetAside> TakeProfilesSetAside() {
    std::lock_guard lock(setAsideMutex);
    return std::exchange(setAside, {});
}

void TellProfilesSetAside(const _WINDOW* owner) {
    const String program = GuiAppInfo().title;
    // The list is taken first and its lock released, so no lock is held while a box waits for its
    // answer, and each file is reported once.
    for (const ProfileSetAside& kept : TakeProfilesSetAside())
        GuiShowMsg(0, MB_OK | MB_WARNING | MB_MOVEABLE, owner, program,
                   "The profile " + kept.path + " could not be read.  It has been kept as " + kept.keptAs +
                       ", and " + program + " goes on with the settings it has without it.");
}

Profile::~Profile() {
    // A destructor cannot report a failed save; a caller who needs the result calls Save first.
    if (changed_) Save();
}

// False only when an existing file cannot be read at all (saving over it
// would lose it); a damaged or foreign file reads as empty and sets damaged.
// An empty file holds nothing to lose and reads as missing.
bool Profile::Read(bool& damaged) {
    values_.clear();
    damaged = false;
    std::vector<std::uint8_t> bytes;
    bool missing = false;
    if (!ReadWholeFile(path_.Std(), bytes, missing, damaged)) return missing || damaged;
    if (bytes.empty()) return true;
    // Set before the checks and cleared only after the last one, so every early return below
    // reports damage.
    damaged = true;
    // The shortest valid file has 16 bytes: magic 8, count 4 and checksum 4. This also keeps the
    // subtraction below from wrapping.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return true;
    const std::size_t body = bytes.size() - 4;
    std::uint32_t stored = 0;
    for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(bytes[body + i]) << (8 * i);
    if (stored != Checksum(bytes.data(), body)) return true;

    Reader reader(bytes.data(), body);
    std::uint32_t count = 0;
    if (!reader.U32(count)) return true;
    // Filled apart from values_, so a file that breaks off halfway leaves no half of its settings
    // behind.
    decltype(values_) values;
    // A false count cannot run on for long: each record takes at least 12 bytes for its three
    // lengths, and the first one that does not fit ends the loop.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint8_t *app = nullptr, *key = nullptr, *value = nullptr;
        std::size_t appSize = 0, keySize = 0, valueSize = 0;
        if (!reader.Bytes(app, appSize) || !reader.Bytes(key, keySize) ||
            !reader.Bytes(value, valueSize))
            return true;
        values[{std::string(reinterpret_cast<const char*>(app), appSize),
                std::string(reinterpret_cast<const char*>(key), keySize)}] =
            std::vector<std::uint8_t>(value, value + valueSize);
    }
    // Bytes left over after the counted records mean that count and contents disagree.
    if (!reader.AtEnd()) return true;
    values_ = std::move(values);
    damaged = false;
    return true;
}

// Returns -1 for a missing entry, which sets it apart from an entry with an empty value, whose
// size is 0. Query returns an empty vector for both.
long Profile::ValueSize(const String& app, const String& key) const {
    const auto it = values_.find(KeyOf(app, key));
    return it == values_.end() ? -1 : static_cast<long>(it->second.size());
}

std::vector<std::uint8_t> Profile::Query(const String& app, const String& key) const {
    const auto it = values_.find(KeyOf(app, key));
    return it == values_.end() ? std::vector<std::uint8_t>() : it->second;
}

bool Profile::Write(const String& app, const String& key, const void* data, std::size_t size) {
    if (app.IsEmpty() || key.IsEmpty() || (data == nullptr && size > 0)) return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::vector<std::uint8_t> value(bytes, bytes + size);
    auto& slot = values_[KeyOf(app, key)];
    // operator[] has just made an empty slot if the entry was new, and that equals an empty value.
    // The second test makes sure such a new entry is still marked for saving.
    if (slot != value || slot.empty()) {
        slot = std::move(value);
        changed_ = true;
    }
    return true;
}

bool Profile::Remove(const String& app, const String& key) {
    if (values_.erase(KeyOf(app, key)) == 0) return false;
    changed_ = true;
    return true;
}

// Splits the value at its zero bytes and returns how many texts were stored in out; elements past
// that number keep their contents.
int Profile::ReadStrings(const String& app, const String& key, String* out, int count) const {
    const auto it = values_.find(KeyOf(app, key));
    if (it == values_.end() || out == nullptr) return 0;
    const std::string_view value(reinterpret_cast<const char*>(it->second.data()), it->second.size());
    int read = 0;
    std::size_t pos = 0;
    while (read < count && pos < value.size()) {
        std::size_t end = value.find('\0', pos);
        // The last text may lack its zero byte: "x\0yz" gives "x" and "yz".
        if (end == std::string_view::npos) end = value.size();
        if (end == pos) break;  // the first empty text ends the list
        out[read++] = String(value.substr(pos, end - pos));
        pos = end + 1;
    }
    return read;
}

bool Profile::WriteStrings(const String& app, const String& key, const String* texts, int count) {
    if (count <= 0) return true;  // the old value stays
    if (texts == nullptr) return false;
    std::vector<std::uint8_t> value;
    // Each text is followed by one zero byte. An empty text is stored too, but ends the list on
    // reading: "a", "", "b" reads back as one text.
    for (int i = 0; i < count; ++i) {
        const std::string_view text = texts[i].View();
        value.insert(value.end(), text.begin(), text.end());
        value.push_back(0);
    }
    return Write(app, key, value.data(), value.size());
}

bool Profile::ReadArray(const String& app, const String& key, void* out, int itemSize,
                        int count) const {
    if (out == nullptr || itemSize <= 0 || count <= 0) return false;
    const auto it = values_.find(KeyOf(app, key));
    if (it == values_.end()) return false;
    const std::size_t wanted = static_cast<std::size_t>(itemSize) * static_cast<std::size_t>(count);
    // Only the total is compared, so two items of 4 bytes can be read as four of 2. On a mismatch
    // out is not touched.
    if (it->second.size() != wanted) return false;
    std::memcpy(out, it->second.data(), wanted);
    return true;
}

bool Profile::WriteArray(const String& app, const String& key, const void* data, int itemSize,
                         int count) {
    if (count <= 0) return true;  // the old value stays
    if (data == nullptr || itemSize <= 0) return false;
    return Write(app, key, data,
                 static_cast<std::size_t>(itemSize) * static_cast<std::size_t>(count));
}

bool Profile::Save() {
    if (!changed_) return true;
    std::vector<std::uint8_t> bytes(kMagic, kMagic + sizeof kMagic);
    PutU32(bytes, static_cast<std::uint32_t>(values_.size()));
    for (const auto& [name, value] : values_) {
        PutBytes(bytes, name.first.data(), name.first.size());
        PutBytes(bytes, name.second.data(), name.second.size());
        PutBytes(bytes, value.data(), value.size());
    }
    // Computed over all bytes so far, before the four bytes of the checksum itself are appended.
    PutU32(bytes, Checksum(bytes.data(), bytes.size()));

    // Through a symbolic link the profile is saved where the link leads.
    const String target = SaveTarget(path_);
    // The old file is left alone until the new one is completely written, so a full disk costs the
    // change but not the stored settings.
    const String temporary = CreateTemporaryBeside(target);
    if (temporary.IsNull()) return false;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && WriteAll(fd, bytes.data(), bytes.size());
    // Closes even after a failed write, and counts a failing close as a failed save, since some
    // file systems report write errors only then.
    if (fd >= 0) ok = (::close(fd) == 0) && ok;
    if (!ok) {
        DeleteFile(temporary);
        return false;
    }
    // On failure changed_ stays true, so a later Save or the destructor tries again.
    if (ReplaceWithTemporary(temporary, target) != 0) return false;
    changed_ = false;
    return true;
}

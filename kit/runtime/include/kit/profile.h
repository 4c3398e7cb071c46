// Profiles: application name + key -> binary value, kept in our own file.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "kit/string.h"

class _WINDOW;

// An open profile. Values live in memory while it is open; Close (or the
// destructor) writes a changed profile through a temporary file in the same
// folder, synced and renamed over the old one. A damaged or foreign file
// reads as an empty profile, never a crash, and is moved aside (see
// TakeProfilesSetAside) so that no save writes over it.
class Profile {
public:
    ~Profile();
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;

    // Stored size in bytes, or -1 when the key is missing.
    long ValueSize(const String& app, const String& key) const;
    // The stored bytes (empty when missing).
    std::vector<std::uint8_t> Query(const String& app, const String& key) const;
    bool Write(const String& app, const String& key, const void* data, std::size_t size);
    bool Remove(const String& app, const String& key);

    // Reads up to count texts stored NUL-terminated back to back, stopping at
    // the first empty text or the end of the value. Gives the number read.
    int ReadStrings(const String& app, const String& key, String* out, int count) const;
    // Writes count texts each followed by NUL; count 0 writes nothing.
    bool WriteStrings(const String& app, const String& key, const String* texts, int count);
    // Reads only when the stored size equals itemSize * count.
    bool ReadArray(const String& app, const String& key, void* out, int itemSize, int count) const;
    bool WriteArray(const String& app, const String& key, const void* data, int itemSize, int count);

    // Writes a changed profile now; false when that failed (the old file stays).
    bool Save();
    const String& FileName() const { return path_; }

private:
    friend std::unique_ptr<Profile> OpenProfile(const String& path);
    explicit Profile(String path) : path_(std::move(path)) {}
    bool Read(bool& damaged);
    String path_;
    std::map<std::pair<std::string, std::string>, std::vector<std::uint8_t>> values_;
    bool changed_ = false;
};

// Opens (creating when missing on save) a profile; null when the path cannot
// be used (a directory, say), or when a damaged file there cannot be moved
// aside.
std::unique_ptr<Profile> OpenProfile(const String& path);

// A damaged profile found on opening, and the name it was kept under.
struct ProfileSetAside {
    String path;
    String keptAs;
};
// The profiles set aside since the last call, so that the program tells the
// user of each once.
std::vector<ProfileSetAside> TakeProfilesSetAside();
// Tells the user, in a message box each, of the profiles set aside since the
// last call.
void TellProfilesSetAside(const _WINDOW* owner);
inline void CloseProfile(std::unique_ptr<Profile>& profile) { profile.reset(); }

// The kit's helper names.
inline long ProfileValueSize(const Profile& p, const String& app, const String& key) {
    return p.ValueSize(app, key);
}
inline int ReadProfileStrings(const Profile& p, const String& app, const String& key, String* out,
                              int count) {
    return p.ReadStrings(app, key, out, count);
}
inline bool WriteProfileStrings(Profile& p, const String& app, const String& key,
                                const String* texts, int count) {
    return p.WriteStrings(app, key, texts, count);
}
inline bool ReadProfileArray(const Profile& p, const String& app, const String& key, void* out,
                             int itemSize, int count) {
    return p.ReadArray(app, key, out, itemSize, count);
}
inline bool WriteProfileArray(Profile& p, const String& app, const String& key, const void* data,
                              int itemSize, int count) {
    return p.WriteArray(app, key, data, itemSize, count);
}

// Profile files and message files are read from disk as they come: any bytes
// must read as some profile (empty when damaged) or some messages.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "kit/app.h"
#include "kit/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/profile_fuzz-" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    if (auto profile = OpenProfile(String(path))) {
        String texts[8];
        (void)profile->ReadStrings("Quorvant", "Pref1", texts, 8);
        std::int16_t values[15];
        (void)profile->ReadArray("Quorvant", "Pref3", values, 2, 15);
        (void)profile->ValueSize("Sentrel", "Opt1");
    }
    GuiSetMsgFile(String(path));
    (void)GuiMessageText(1);
    std::remove(path.c_str());
    // A damaged input is kept aside by the profile layer; nothing may stay.
    for (const ProfileSetAside& damaged : TakeProfilesSetAside()) std::remove(damaged.keptAs.c_str());
    return 0;
}

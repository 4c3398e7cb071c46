// The sound library (GStreamer), loaded at run time so that the programs
// start and run where it is missing; each user resolves the calls it needs.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

inline constexpr const char* kSoundLibraryFile = "libgstreamer-1.0.so.0";

// The named library, null when it cannot be loaded. It stays mapped after
// CloseSoundLibrary: it registers types that must outlive one play.
void* OpenSoundLibrary(const std::string& fileName);
void CloseSoundLibrary(void* module);

// The library's call of that name, null when it has none.
void* SoundLibraryCall(void* module, const char* name);

template <typename F>
bool ResolveSoundCall(void* module, const char* name, F& function) {
    function = reinterpret_cast<F>(SoundLibraryCall(module, name));
    return function != nullptr;
}

// The library's element states, the failed state change, and the bus
// messages waited for.
inline constexpr int kSoundStateNull = 1;
inline constexpr int kSoundStateReady = 2;
inline constexpr int kSoundStatePlaying = 4;
inline constexpr int kSoundStateChangeFailure = 0;
inline constexpr unsigned kSoundMessageEos = 1u << 0;
inline constexpr unsigned kSoundMessageError = 1u << 1;

}  // namespace kit

// For tests of sounds: records each sounding of the tone thread, and sends
// the sound library's samples (16-bit, 48 kHz, mono) to a file in place of
// the sound device, in real time. Usable by every folder's tests.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "kit/sound_library.h"
#include "kit/tones.h"

namespace kit::test {

class ToneRecording {
public:
    static constexpr int kRate = 48000;

    explicit ToneRecording(const std::filesystem::path& samples) : samples_(samples) {
        std::filesystem::remove(samples_);
        SetAudioSinks({String("filesink sync=true append=true location=\"") + samples_.string() + "\""});
        SetToneRecorder([this](const SoundedTone& tone) {
            std::lock_guard lock(mutex_);
            tones_.push_back(tone);
        });
    }
    ~ToneRecording() {
        WaitForTones();
        SetToneRecorder({});
        SetAudioSinks({});
    }
    ToneRecording(const ToneRecording&) = delete;
    ToneRecording& operator=(const ToneRecording&) = delete;

    // The sound library is there to be loaded.
    static bool LibraryThere() {
        void* library = OpenSoundLibrary(kSoundLibraryFile);
        if (library == nullptr) return false;
        CloseSoundLibrary(library);
        return true;
    }

    std::vector<SoundedTone> Tones() const {
        std::lock_guard lock(mutex_);
        return tones_;
    }

    std::vector<std::int16_t> Samples() const {
        std::ifstream file(samples_, std::ios::binary);
        std::vector<std::int16_t> samples;
        unsigned char pair[2];
        while (file.read(reinterpret_cast<char*>(pair), 2))
            samples.push_back(static_cast<std::int16_t>(pair[0] | (pair[1] << 8)));
        return samples;
    }

    // Pitch of a stretch of samples from its rising zero crossings.
    static double Hertz(const std::int16_t* samples, std::size_t count) {
        int rising = 0;
        for (std::size_t i = 1; i < count; ++i)
            if (samples[i - 1] < 0 && samples[i] >= 0) ++rising;
        return rising * static_cast<double>(kRate) / static_cast<double>(count);
    }

    static long Milliseconds(std::chrono::steady_clock::duration d) {
        return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count());
    }

private:
    std::filesystem::path samples_;
    mutable std::mutex mutex_;
    std::vector<SoundedTone> tones_;
};

}  // namespace kit::test

// Tones and the system alarms through the sound library (GStreamer, loaded
// at run time), one after another on a thread of their own; the display's
// or terminal's bell where the library cannot sound them.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "kit/string.h"

namespace kit {

// The alarms' tones (GuiBeep 1 note, 2 error) and the silence after each,
// so that two or three alarms in a row are heard as two or three.
inline constexpr int kNoteHz = 880;
inline constexpr int kNoteMs = 100;
inline constexpr int kErrorHz = 440;
inline constexpr int kErrorMs = 150;
inline constexpr int kAlarmGapMs = 200;

// Kind 0 sounds hertz for milliseconds and returns when it has sounded, as
// DosBeep does; kinds 1 and 2 (the alarms) are queued and return at once, so
// the window thread never waits for a sound. bell() rings instead when the
// library cannot play; the tone's length is kept then too.
void SoundTone(int kind, int hertz, int milliseconds, std::function<void()> bell);

// Everything SoundTone queued has sounded.
void WaitForTones();

// One sounding, as the tone thread saw it.
struct SoundedTone {
    int kind;
    int hertz;
    int milliseconds;
    bool throughLibrary;  // false: the bell rang
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point end;
};
// Called on the tone thread after each sounding (tests); empty: none.
void SetToneRecorder(std::function<void(const SoundedTone&)> recorder);

// The sound library's file name; null restores libgstreamer-1.0.so.0.
void SetToneLibrary(const String& libraryName);

// The audio outputs tried, in order, as pipeline element descriptions:
// the desktop's sound server, then the sound devices; when none opens the
// bell rings. Tests put a null sink in ("fakesink sync=true"); empty
// restores.
void SetAudioSinks(std::vector<String> sinks);
std::vector<String> AudioSinks();

}  // namespace kit

/*
 * Sounds tones one after another on a single worker thread, through a GStreamer library loaded at
 * run time, and rings the caller's bell when that does not work. SoundTone packs a request into a
 * Job and queues it in TonePlayer, whose thread fetches the library calls, tries the configured
 * sinks in order and hands the outcome to the recorder. A tone of kind 0 holds its caller until it
 * has sounded; other kinds return once queued. Settings have a mutex of their own and are read
 * afresh for each job, so a change reaches tones still queued.
 */
#include "kit/tones.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "kit/sound_library.h"

namespace kit {

namespace {

// DosBeep's range of pitches.
constexpr int kLowestHz = 37;
constexpr int kHighestHz = 32767;
constexpr int kSampleRate = 48000;
// Beyond the tone's own length: how long a sink may take to start and drain.
constexpr std::uint64_t kSlackMs = 3000;

// The desktop's sound server (PulseAudio, or PipeWire through its PulseAudio
// side), PipeWire itself, then the devices. Not the library's automatic
// choice: without any device it plays into nothing, and the bell stays
// silent.
std::vector<String> DefaultSinks() { return {"pulsesink", "pipewiresink", "alsasink", "oss4sink", "osssink"}; }

// The mutex is held just long enough to copy or replace a value, so a setter does not wait for a
// sounding tone.
struct Settings {
    std::mutex mutex;
    std::string library = kSoundLibraryFile;
    std::vector<String> sinks = DefaultSinks();
    std::function<void(const SoundedTone&)> recorder;
};

Settings& CurrentSettings() {
    static Settings settings;
    return settings;
}

// The few calls of the sound library a tone needs.
struct ToneCalls {
    // Library types appear as void* and int, so these signatures must match the library's C
    // functions by hand.
    int (*initCheck)(int*, char***, void**) = nullptr;
    void* (*parseLaunch)(const char*, void**) = nullptr;
    void* (*refSink)(void*) = nullptr;
    int (*setState)(void*, int) = nullptr;
    void* (*getBus)(void*) = nullptr;
    void* (*timedPopFiltered)(void*, std::uint64_t, unsigned) = nullptr;
    const void* (*messageStructure)(void*) = nullptr;
    void (*miniObjectUnref)(void*) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    void (*errorFree)(void*) = nullptr;
};

// The library as the tone thread loaded it (only that thread touches it).
class ToneLibrary {
public:
    // The calls of the named library, null when it or one of them is missing
    // or it does not start.
    const ToneCalls* Calls(const std::string& name) {
        // Failure is remembered like success: a name that did not load is not tried again until
        // another name has been asked for.
        if (name != name_) {
            name_ = name;
            ready_ = Load();
        }
        return ready_ ? &calls_ : nullptr;
    }

private:
    bool Load() {
        void* module = OpenSoundLibrary(name_);
        if (module == nullptr) return false;
        ToneCalls c;
        const bool found = ResolveSoundCall(module, "gst_init_check", c.initCheck) &&
                           ResolveSoundCall(module, "gst_parse_launch", c.parseLaunch) &&
                           ResolveSoundCall(module, "gst_object_ref_sink", c.refSink) &&
                           ResolveSoundCall(module, "gst_element_set_state", c.setState) &&
                           ResolveSoundCall(module, "gst_element_get_bus", c.getBus) &&
                           ResolveSoundCall(module, "gst_bus_timed_pop_filtered", c.timedPopFiltered) &&
                           ResolveSoundCall(module, "gst_message_get_structure", c.messageStructure) &&
                           ResolveSoundCall(module, "gst_mini_object_unref", c.miniObjectUnref) &&
                           ResolveSoundCall(module, "gst_object_unref", c.objectUnref) &&
                           ResolveSoundCall(module, "g_error_free", c.errorFree);
        CloseSoundLibrary(module);
        // The library is started only when every call was found, and calls_ is filled only after
        // it started.
        if (!found || c.initCheck(nullptr, nullptr, nullptr) == 0) return false;
        calls_ = c;
        return true;
    }

    std::string name_;
    bool ready_ = false;
    ToneCalls calls_;
};

// Both branches divide without remainder. 500 ms gives 480 samples a buffer and 50 buffers, 24000
// samples; 37 ms gives 48 a buffer and 37 buffers, 1776 samples.
std::string TonePipeline(int hertz, int milliseconds, const String& sink) {
    // Buffers of 10 ms where the length allows, so a tone ends on time.
    const int samplesPerBuffer = milliseconds % 10 == 0 ? kSampleRate / 100 : kSampleRate / 1000;
    const int buffers = milliseconds * (kSampleRate / 1000) / samplesPerBuffer;
    return "audiotestsrc wave=sine volume=0.3 freq=" + std::to_string(hertz) +
           " samplesperbuffer=" + std::to_string(samplesPerBuffer) + " num-buffers=" + std::to_string(buffers) +
           " ! audio/x-raw,format=S16LE,rate=" + std::to_string(kSampleRate) +
           ",channels=1 ! audioconvert ! audioresample ! " + sink.Std();
}

// Plays the tone on the first sink that opens; true when it sounded.
bool PlayThrough(const ToneCalls& calls, const std::vector<String>& sinks, int hertz, int milliseconds) {
    for (const String& sink : sinks) {
        void* error = nullptr;
        void* pipeline = calls.parseLaunch(TonePipeline(hertz, milliseconds, sink).c_str(), &error);
        // A description with a fault may still give a pipeline: not ours.
        const bool faulty = error != nullptr;
        if (faulty) calls.errorFree(error);
        if (pipeline == nullptr) continue;
        // A parsed pipeline comes with a floating reference. Taking it here makes the later
        // objectUnref the release that frees the pipeline.
        calls.refSink(pipeline);
        if (faulty || calls.setState(pipeline, kSoundStatePlaying) == kSoundStateChangeFailure) {
            // A pipeline must be back in the null state before its last reference goes, even when
            // it failed to start.
            calls.setState(pipeline, kSoundStateNull);
            calls.objectUnref(pipeline);
            continue;
        }
        bool played = false;
        if (void* bus = calls.getBus(pipeline); bus != nullptr) {
            // Nanoseconds: 500 ms waits at most (500 + 3000) * 1000000 = 3500000000, which needs
            // the 64-bit type. On a timeout the message is null, the tone counts as not played and
            // the next sink is tried.
            const std::uint64_t wait = (static_cast<std::uint64_t>(milliseconds) + kSlackMs) * 1000000u;
            void* message = calls.timedPopFiltered(bus, wait, kSoundMessageEos | kSoundMessageError);
            // The end-of-stream message carries no structure, an error one does.
            played = message != nullptr && calls.messageStructure(message) == nullptr;
            if (message != nullptr) calls.miniObjectUnref(message);
            calls.objectUnref(bus);
        }
        calls.setState(pipeline, kSoundStateNull);
        calls.objectUnref(pipeline);
        if (played) return true;
    }
    return false;
}

// For kinds other than 0, hertz and milliseconds stay 0 and Sound takes the fixed alarm values;
// done stays null, so nobody waits.
struct Job {
    int kind = 0;
    int hertz = 0;
    int milliseconds = 0;
    std::function<void()> bell;
    std::shared_ptr<bool> done;  // set under the player's mutex
};

class TonePlayer {
public:
    // The settings outlive the player, whose thread reads them to the end.
    TonePlayer() { (void)CurrentSettings(); }
    // The tone being sounded is finished before join returns; those still queued are dropped.
    ~TonePlayer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        if (worker_.joinable()) worker_.join();
    }

    void Add(Job job) {
        std::unique_lock lock(mutex_);
        if (stopping_) return;
        // Copied before the job is moved into the queue, since the move empties job.done.
        const std::shared_ptr<bool> done = job.done;
        queue_.push_back(std::move(job));
        if (!worker_.joinable()) worker_ = std::thread([this] { Run(); });
        wake_.notify_all();
        if (done != nullptr) finished_.wait(lock, [&] { return *done || stopping_; });
    }

    void WaitIdle() {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough: the job last taken from it may still be sounding. busy_ is
        // set under the same lock as the removal, so no gap shows between the two.
        finished_.wait(lock, [&] { return (queue_.empty() && !busy_) || stopping_; });
    }

private:
    void Run() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
                busy_ = true;
            }
            // Sounded without the lock, so other threads can queue tones meanwhile.
            Sound(job);
            {
                std::lock_guard lock(mutex_);
                busy_ = false;
                if (job.done != nullptr) *job.done = true;
            }
            finished_.notify_all();
        }
        finished_.notify_all();
    }

    void Sound(const Job& job) {
        const int hertz = job.kind == 0 ? job.hertz : job.kind == 1 ? kNoteHz : kErrorHz;
        const int milliseconds = job.kind == 0 ? job.milliseconds : job.kind == 1 ? kNoteMs : kErrorMs;
        std::string library;
        std::vector<String> sinks;
        {
            Settings& settings = CurrentSettings();
            std::lock_guard lock(settings.mutex);
            library = settings.library;
            sinks = settings.sinks;
        }
        const auto start = std::chrono::steady_clock::now();
        const ToneCalls* calls = library_.Calls(library);
        const bool played = calls != nullptr && PlayThrough(*calls, sinks, hertz, milliseconds);
        // The bell has no length of its own, so the thread sleeps for the tone's length to keep
        // the rhythm.
        if (!played) {
            if (job.bell) job.bell();
            std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        }
        const auto end = std::chrono::steady_clock::now();
        // Called from a copy, outside the lock. The copy can still run after the setting was
        // cleared, so whoever owns what the recorder uses must call WaitForTones first, as
        // ToneRecording's destructor does.
        std::function<void(const SoundedTone&)> recorder;
        {
            Settings& settings = CurrentSettings();
            std::lock_guard lock(settings.mutex);
            recorder = settings.recorder;
        }
        if (recorder) recorder(SoundedTone{job.kind, hertz, milliseconds, played, start, end});
        // The gap comes after the recorded end but before the job counts as done, so WaitForTones
        // also waits out the gap of the last alarm.
        if (job.kind != 0) std::this_thread::sleep_for(std::chrono::milliseconds(kAlarmGapMs));
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::deque<Job> queue_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
    ToneLibrary library_;  // the worker's
};

TonePlayer& Player() {
    static TonePlayer player;
    return player;
}

}  // namespace

void SoundTone(int kind, int hertz, int milliseconds, std::function<void()> bell) {
    Job job;
    job.kind = kind;
    job.bell = std::move(bell);
    if (kind == 0) {
        // 37 and 32767 Hz are still accepted. Anything outside, or a length of 0 or less, is
        // dropped with neither tone nor bell.
        if (milliseconds <= 0 || hertz < kLowestHz || hertz > kHighestHz) return;
        job.hertz = hertz;
        job.milliseconds = milliseconds;
        job.done = std::make_shared<bool>(false);
    }
    Player().Add(std::move(job));
}

void WaitForTones() { Player().WaitIdle(); }

void SetToneRecorder(std::function<void(const SoundedTone&)> recorder) {
    Settings& settings = CurrentSettings();
    std::lock_guard lock(settings.mutex);
    settings.recorder = std::move(recorder);
}

void SetToneLibrary(const String& libraryName) {
    Settings& settings = CurrentSettings();
    std::lock_guard lock(settings.mutex);
    // A null name brings the default library back; the change counts from the next job that
    // starts.
    settings.library = libraryName.IsNull() ? kSoundLibraryFile : libraryName.Std();
}

void SetAudioSinks(std::vector<String> sinks) {
    Settings& settings = CurrentSettings();
    std::lock_guard lock(settings.mutex);
    settings.sinks = sinks.empty() ? DefaultSinks() : std::move(sinks);
}

std::vector<String> AudioSinks() {
    Settings& settings = CurrentSettings();
    std::lock_guard lock(settings.mutex);
    return settings.sinks;
}

}  // namespace kit

// Tones and alarms through the sound library, its samples recorded in place
// of a sound device; and the bell when the library cannot sound them.
#include "kit/tones.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

#include "kit/messages.h"
#include "temp_folder_fixture.h"
#include "tone_recording.h"
#include "kit/test_hook.h"

namespace {

using kit::test::ToneRecording;

class ToneTest : public kit::test::TempFolderFixture {
protected:
    ToneTest() : TempFolderFixture("qv-tones-") {}
    void SetUp() override {
        TempFolderFixture::SetUp();
        ASSERT_EQ(kit::TestHook::Active(), nullptr);
        if (!ToneRecording::LibraryThere()) GTEST_SKIP() << "no sound library here";
    }
    // Waits first, so that no tone is still sounding when the library setting changes and the
    // folder's own cleanup runs.
    void TearDown() override {
        kit::WaitForTones();
        kit::SetToneLibrary(String());
        TempFolderFixture::TearDown();
    }
};

TEST_F(ToneTest, TonesSoundAtTheirPitchForTheirLength) {
    struct Case {
        int hertz;
        int milliseconds;
    };
    // 37 ms is no multiple of 10, so it takes the path with 1 ms buffers; the other three use 10
    // ms buffers.
    const Case cases[] = {{523, 500}, {1000, 120}, {262, 250}, {440, 37}};
    std::vector<std::int16_t> samples;
    {
        ToneRecording recording(dir_ / "tones.raw");
        for (const Case& c : cases) DosBeep(c.hertz, c.milliseconds);
        // No WaitForTones is needed: the recorder runs before the waiting caller is released.
        const std::vector<kit::SoundedTone> tones = recording.Tones();
        ASSERT_EQ(tones.size(), std::size(cases));
        for (std::size_t i = 0; i < tones.size(); ++i) {
            SCOPED_TRACE(cases[i].hertz);
            EXPECT_TRUE(tones[i].throughLibrary);
            EXPECT_EQ(tones[i].kind, 0);
            EXPECT_EQ(tones[i].hertz, cases[i].hertz);
            // DosBeep returned only after its tone had sounded, in real time.
            EXPECT_GE(ToneRecording::Milliseconds(tones[i].end - tones[i].start), cases[i].milliseconds - 15);
        }
        samples = recording.Samples();
    }
    // The tones are appended to one file without silence between them, so each case starts where
    // the last ended: 24000, 5760, 12000 and 1776 samples, 43536 in all.
    std::size_t at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hertz);
        const std::size_t count = static_cast<std::size_t>(c.milliseconds) * ToneRecording::kRate / 1000;
        ASSERT_LE(at + count, samples.size());
        // One zero crossing more or less shifts the result by 1000 / milliseconds Hz. For 440 Hz
        // over 37 ms, 16 crossings in 1776 samples give about 432 Hz, well within the allowed 8.8
        // + 27 Hz.
        EXPECT_NEAR(ToneRecording::Hertz(samples.data() + at, count), c.hertz, c.hertz * 0.02 + 1000.0 / c.milliseconds);
        int loudest = 0;
        // Shows that the stretch is not near silence: a sine at volume 0.3 peaks near 9800 of
        // 32767.
        for (std::size_t i = at; i < at + count; ++i) loudest = std::max(loudest, std::abs(int{samples[i]}));
        EXPECT_GT(loudest, 3000);
        at += count;
    }
    EXPECT_EQ(at, samples.size());
}

TEST_F(ToneTest, AlarmsInARowAreHeardApartAndDoNotHoldTheCaller) {
    ToneRecording recording(dir_ / "alarms.raw");
    GuiBeep(2);
    GuiBeep(2);
    GuiBeep(2);
    GuiBeep(1);
    // Queued: the caller goes on before the first has sounded.
    EXPECT_TRUE(recording.Tones().empty());
    kit::WaitForTones();
    const std::vector<kit::SoundedTone> tones = recording.Tones();
    ASSERT_EQ(tones.size(), 4u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tones[i].throughLibrary);
        EXPECT_EQ(tones[i].kind, i < 3 ? 2 : 1);
        EXPECT_EQ(tones[i].hertz, i < 3 ? kit::kErrorHz : kit::kNoteHz);
        // The gap is slept after the recorder has run, so it lies between one tone's end and the
        // next one's start.
        if (i > 0) {
            EXPECT_GE(ToneRecording::Milliseconds(tones[i].start - tones[i - 1].end), kit::kAlarmGapMs - 5);
        }
    }
    const std::vector<std::int16_t> samples = recording.Samples();
    // The gaps are slept, not played, so they add no samples to the file.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(3 * kit::kErrorMs + kit::kNoteMs) * ToneRecording::kRate / 1000);
    EXPECT_NEAR(ToneRecording::Hertz(samples.data(), samples.size() / 4), kit::kErrorHz, 12);
}

TEST_F(ToneTest, AnOutputThatDoesNotOpenGivesWayToTheNext) {
    ToneRecording recording(dir_ / "next.raw");
    // The recording's own sink stays last in the list, so the tone must pass over both failures to
    // reach it.
    std::vector<String> sinks = kit::AudioSinks();
    // A sink that is not there, and one that cannot open its device.
    sinks.insert(sinks.begin(), {"no-such-sink-element", "filesink location=/dev/null/not-a-folder/x"});
    kit::SetAudioSinks(sinks);
    DosBeep(700, 100);
    ASSERT_EQ(recording.Tones().size(), 1u);
    EXPECT_TRUE(recording.Tones()[0].throughLibrary);
    // Exactly 4800 samples: the failed outputs added nothing and the tone was played once.
    EXPECT_EQ(recording.Samples().size(), 100u * ToneRecording::kRate / 1000);
}

TEST_F(ToneTest, WithoutTheLibraryTheBellRingsInTheSameRhythm) {
    // Timing and counts come from the tone thread, which also rings the
    // bell: a backend that counts the rings stands for the display.
    class Bells : public kit::MessageBackend {
    public:
        int ShowMessageBox(const MessageBoxRequest&) override { return MBID_OK; }
        void Beep(int kind, int hertz, int milliseconds) override {
            kit::SoundTone(kind, hertz, milliseconds, [this] { ++rings; });
        }
        // Raised on the tone thread and read on the test's. The object is declared before the
        // recording, whose destructor waits for the tones, so it outlives the bells that point to
        // it.
        std::atomic<int> rings{0};
    } bells;
    kit::SetMessageBackend(&bells);
    ToneRecording recording(dir_ / "none.raw");
    // The first name cannot be opened; the second is the C math library, which opens but lacks the
    // sound calls. Either way Calls gives null.
    for (const char* library : {"libno-such-sound-library.so.9", "libm.so.6"}) {
        SCOPED_TRACE(library);
        kit::SetToneLibrary(library);
        // The recording keeps the tones of both rounds, so the second round starts at index 3.
        const int before = static_cast<int>(recording.Tones().size());
        GuiBeep(2);
        GuiBeep(2);
        // Queued behind the two alarms and waited for, so all three are recorded once it returns.
        DosBeep(523, 200);
        const std::vector<kit::SoundedTone> tones = recording.Tones();
        ASSERT_EQ(tones.size(), static_cast<std::size_t>(before + 3));
        for (int i = before; i < before + 3; ++i) EXPECT_FALSE(tones[static_cast<std::size_t>(i)].throughLibrary);
        const kit::SoundedTone& first = tones[static_cast<std::size_t>(before)];
        const kit::SoundedTone& second = tones[static_cast<std::size_t>(before + 1)];
        const kit::SoundedTone& tone = tones[static_cast<std::size_t>(before + 2)];
        EXPECT_GE(ToneRecording::Milliseconds(first.end - first.start), kit::kErrorMs - 5);
        EXPECT_GE(ToneRecording::Milliseconds(second.start - first.end), kit::kAlarmGapMs - 5);
        EXPECT_GE(ToneRecording::Milliseconds(tone.end - tone.start), 195);
    }
    kit::SetMessageBackend(nullptr);
    EXPECT_EQ(bells.rings.load(), 6);
    // No pipeline was ever built, so no file was created and reading it yields nothing.
    EXPECT_TRUE(recording.Samples().empty());
}

}  // namespace

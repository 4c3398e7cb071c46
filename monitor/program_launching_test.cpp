// Starting programs (through a recording starter and for real, a script
// that writes what it was given) and the alarm sound.
#include <dlfcn.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>

#include "engine/file_paths.h"
#include "monitor/monitor_test_support.h"
#include "kit/runtime/tone_recording.h"
#include "monitor/program_launching.h"

using namespace monitor_test;

namespace {

// Only the first blank cuts, and just that one is dropped, so "term  -a" keeps a leading blank in
// its parameters. A line without a blank is all executable, which also holds for "<NONE>".
TEST(CommandLine, SplitsAtTheFirstBlank) {
    struct Case {
        const char* line;
        const char* executable;
        const char* parameters;
    };
    const Case cases[] = {
        {"/comm/term /d COM2", "/comm/term", "/d COM2"},
        {"/comm/term", "/comm/term", ""},
        {"term  -a", "term", " -a"},
        {"", "", ""},
        {"<NONE>", "<NONE>", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(ProgramExecutable(c.line), c.executable);
        EXPECT_EQ(ProgramParameters(c.line), c.parameters);
    }
}

TEST(CommandLine, ParametersBecomeArgumentsBlanksSeparateQuotesGroup) {
    // Covers blanks at both ends, a quoted group, quotes opening in the middle of a word, and
    // single quotes, which stay as two ordinary characters.
    const std::vector<String> words = ProgramArguments("/bin/prog", "  -a  \"two words\" x\"y z\" ''  ");
    const std::vector<String> expected = {"/bin/prog", "-a", "two words", "xy z", "''"};
    EXPECT_EQ(words, expected);
    EXPECT_EQ(ProgramArguments("p", "\"\"").size(), 2u);  // an empty quoted argument stays
}

TEST(FileDialogStart, DirectoryOfTheFieldOrTheProfilesRoot) {
    ProfileDrive = String::Empty();
    EXPECT_EQ(FileDialogMask("TERM.EXE"), "/*.*");
    EXPECT_EQ(FileDialogMask(""), "/*.*");
    EXPECT_EQ(FileDialogMask("/comm/term.exe"), "/comm/*.*");
    EXPECT_EQ(FileDialogMask("/term.exe"), "/*.*");
    EXPECT_EQ(DirectoryOfPath("/logs/comm.log"), "/logs");
    // The directory ends at the last separator of the whole text, blanks or not, so a command line
    // has to be split before its program's directory is asked for.
    EXPECT_EQ(DirectoryOfPath("/comm/term -x /a/b"), "/comm/term -x /a");
}

TEST(SessionCategories, OnePerProgramTypeDefaultOutside) {
    // Indexed by program type, so the order of this list ties the numbers 0 to 7 to their
    // categories.
    const SessionCategory expected[] = {PROG_DEFAULT,  PROG_PM,        PROG_WINDOWABLEVIO, PROG_FULLSCREEN,
                                        PROG_31_ENHSEAMLESSCOMMON, PROG_31_ENH, PROG_WINDOWEDVDM, PROG_VDM};
    for (int type = 0; type < 8; ++type) EXPECT_EQ(SessionCategoryOf(type), expected[type]) << type;
    // The first values beyond either end of the range fall back to the default.
    EXPECT_EQ(SessionCategoryOf(8), PROG_DEFAULT);
    EXPECT_EQ(SessionCategoryOf(-1), PROG_DEFAULT);
    EXPECT_TRUE(IsTextModeSession(PROG_WINDOWEDVDM));
    EXPECT_FALSE(IsTextModeSession(PROG_PM));
}

// Fixture for starts and alarms with the monitor's test hook in place. The starter and the sound
// library name are global to the process, so each test's changes are undone in TearDown.
class LaunchTest : public MonitorTest {
protected:
    void TearDown() override {
        // The braces make an empty function, which brings SystemStartProgram back. The recording
        // starter captures this fixture and must not outlive it.
        SetProgramStarter({});
        SetSoundLibrary(String());
        MonitorTest::TearDown();
    }
    // Starts are recorded and given handles 100, 101, ...
    void RecordStarts(bool succeed = true) {
        SetProgramStarter([this, succeed](const ProgramStart& start) {
            // Recorded before the size is read, so the first handle is 99 + 1 = 100. A start told
            // to fail is recorded too and returns 0.
            starts_.push_back(start);
            return succeed ? static_cast<std::uint32_t>(99 + starts_.size()) : 0u;
        });
    }
    // A script that writes its directory and arguments, one a line, to
    // out.txt beside it.
    fs::path WriteScript(const char* name) {
        const fs::path script = dir_ / "bin" / name;
        fs::create_directories(script.parent_path());
        // The text goes to out.tmp and is then renamed to out.txt, so a test that waits for
        // out.txt never reads half of it. The quoted "$@" keeps each argument whole: one with a
        // blank stays on one line.
        std::ofstream(script) << "#!/bin/sh\n{ pwd; for a in \"$@\"; do echo \"$a\"; done; } > \"" << (dir_ / "out.tmp").string()
                              << "\"\nmv \"" << (dir_ / "out.tmp").string() << "\" \"" << (dir_ / "out.txt").string()
                              << "\"\n";
        ::chmod(script.c_str(), 0755);
        return script;
    }
    // The child runs on its own, so its file has to be waited for. A test that reads a second
    // output must remove out.txt first, or the old one satisfies the wait.
    std::string ScriptOutput() {
        EXPECT_TRUE(WaitUntil([&] { return fs::exists(dir_ / "out.txt"); }));
        return ReadBytes(dir_ / "out.txt");
    }
    // Counts the recorded beeps of one kind: 0 is a DosBeep tone, 1 the note that GuiBeep(1)
    // sounds.
    int Beeps(int kind) const {
        int n = 0;
        for (const kit::RecordedBeep& beep : hook_.Beeps()) n += beep.kind == kind ? 1 : 0;
        return n;
    }
    // True only while both the button and the menu item are enabled; one disabled control is
    // enough for false.
    bool LaunchEnabled() {
        return MainControlProperty(monitor_ids::kLaunchButton, KIT_PROP_ENABLED) == 1 &&
               MainControlProperty(monitor_ids::kMenuLaunch, KIT_PROP_ENABLED) == 1;
    }
    std::vector<ProgramStart> starts_;
};

TEST_F(LaunchTest, LaunchSplitsTheCommandLineAndStartsInTheProgramsDirectoryWithItsType) {
    RecordStarts();
    Start();
    AddConnection("Office", "office.log");
    // Split at the first blank into "/comm/term" and "/d COM2"; the start directory is that of the
    // executable alone.
    ConnectionTable.program[0] = "/comm/term /d COM2";
    ConnectionTable.programType[0] = PROGRAM_DOS_WINDOW;
    Select(0);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuLaunch));
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].executable, "/comm/term");
    EXPECT_EQ(starts_[0].parameters, "/d COM2");
    EXPECT_EQ(starts_[0].startDirectory, "/comm");
    EXPECT_EQ(starts_[0].category, PROG_WINDOWEDVDM);
    EXPECT_EQ(LaunchedProgram, 100u);
    EXPECT_FALSE(LaunchEnabled());
    ASSERT_EQ(hook_.StartedPrograms().size(), 1u);
    // The hook gets the two parts joined again with one blank.
    EXPECT_EQ(hook_.StartedPrograms()[0], "/comm/term /d COM2");

    // A second launch while it runs beeps; its end allows the next one.
    LaunchCommProgram();
    // LaunchedProgram is still 100, so this call beeps and returns before it reaches the starter,
    // and the list of starts stays at one.
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_EQ(starts_.size(), 1u);
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 55, 0);  // another program's end
    // Handle 55 does not match, so the launched program still counts as running.
    EXPECT_EQ(LaunchedProgram, 100u);
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 100, 0);
    EXPECT_EQ(LaunchedProgram, 0u);
    EXPECT_TRUE(LaunchEnabled());
    // Without a blank there are no parameters, and the second recorded start gets handle 99 + 2 =
    // 101.
    ConnectionTable.program[0] = "/comm/term";
    LaunchCommProgram();
    ASSERT_EQ(starts_.size(), 2u);
    EXPECT_EQ(starts_[1].parameters, "");
    EXPECT_EQ(LaunchedProgram, 101u);
}

// Two ways to the same beep: without a connection the starter is not asked at all, with one it is
// asked and returns 0. Neither may leave a handle behind or disable Launch.
TEST_F(LaunchTest, NothingToLaunchOrAStartThatFailsBeeps) {
    RecordStarts(false);
    Start();
    LaunchCommProgram();  // no connection
    EXPECT_EQ(ErrorBeeps(), 1);
    EXPECT_TRUE(starts_.empty());
    AddConnection("Office", "office.log");
    Select(0);
    LaunchCommProgram();
    // The count runs on through the test, one beep for each of the two attempts.
    EXPECT_EQ(ErrorBeeps(), 2);
    EXPECT_EQ(LaunchedProgram, 0u);
    EXPECT_TRUE(LaunchEnabled());
}

// The whole way without a recording starter: command line, split, spawn, child and end notice.
TEST_F(LaunchTest, TheSystemStarterRunsTheProgramWithItsArgumentsInItsDirectoryAndReportsItsEnd) {
    const fs::path script = WriteScript("term.sh");
    Start();
    AddConnection("Office", "office.log");
    // The quotes are part of the stored command line; they pass the first split untouched and are
    // dropped only when the arguments are made.
    ConnectionTable.program[0] = String(script.string() + " /d COM2 \"a b\"");
    Select(0);
    LaunchCommProgram();
    EXPECT_NE(LaunchedProgram, 0u);
    EXPECT_EQ(ErrorBeeps(), 0);
    // The folder comes first, then one line per argument: "/d COM2" became two, the quoted "a b"
    // one.
    EXPECT_EQ(ScriptOutput(), (dir_ / "bin").string() + "\n/d\nCOM2\na b\n");
    // Its end notice takes the monitor offline and allows Launch again.
    ASSERT_TRUE(WaitUntil([] { return LaunchedProgram == 0; }));
    EXPECT_TRUE(LaunchEnabled());
}

TEST_F(LaunchTest, TheEndOfTheLaunchedProgramTakesTheMonitorOffline) {
    const fs::path script = WriteScript("term.sh");
    Start();
    StopCarrierThread();
    ApplyCarrierMode(0);
    AddConnection("Office", "<NONE>");
    ConnectionTable.program[0] = String(script.string());
    Select(0);
    SetOnline(1);
    // Makes sure there is an online state to lose, so the last check shows a change and not the
    // state the test began with.
    ASSERT_TRUE(Online());
    LaunchCommProgram();
    // The end notice is posted from the thread that waits for the child, so it arrives some time
    // after the launch has returned.
    ASSERT_TRUE(WaitUntil([] { return LaunchedProgram == 0; }));
    EXPECT_FALSE(Online());
}

// The recording script plays the terminal here and writes down the command it is given. The
// program itself is not run by it.
TEST_F(LaunchTest, TextModeProgramsRunInTheTerminal) {
    const fs::path terminal = WriteScript("terminal.sh");
    const fs::path program = dir_ / "bin" / "term";
    // Has to exist and be executable all the same, because the program is resolved before a
    // terminal is looked for.
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);
    ::setenv("TERMINAL", terminal.c_str(), 1);
    // TERMINAL is read inside this call, before the spawn, so it can be unset as soon as the call
    // returns.
    EXPECT_NE(StartProgram(program.string(), "/d COM2", (dir_ / "bin").string(), PROGRAM_OS2_FULLSCREEN), 0u);
    ::unsetenv("TERMINAL");
    // The terminal runs in the program's start directory and gets -e, the program's path and then
    // its parameters one by one.
    EXPECT_EQ(ScriptOutput(), (dir_ / "bin").string() + "\n-e\n" + program.string() + "\n/d\nCOM2\n");
}

TEST_F(LaunchTest, WithoutTerminalSetXtermComesBeforeTheDesktopsChoice) {
    // Two terminals in a folder first on the PATH; only xterm writes.
    const fs::path terminals = dir_ / "terminals";
    fs::create_directories(terminals);
    const fs::path xterm = WriteScript("xterm");
    // The script still writes beside the bin folder after the move, since it names its output
    // files by the paths of the test folder.
    fs::rename(xterm, terminals / "xterm");
    // Ends without writing anything, so if it were chosen before xterm, no output would appear and
    // the wait would fail.
    std::ofstream(terminals / "x-terminal-emulator") << "#!/bin/sh\nexit 0\n";
    ::chmod((terminals / "x-terminal-emulator").c_str(), 0755);
    const fs::path program = dir_ / "bin" / "term";
    std::ofstream(program) << "#!/bin/sh\n";
    ::chmod(program.c_str(), 0755);
    // Copied, because the text that getenv points to may not survive the change of the variable.
    // The old folders stay on the PATH behind the new one, as the script needs mv.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::unsetenv("TERMINAL");
    ::setenv("PATH", (terminals.string() + ":" + savedPath).c_str(), 1);
    EXPECT_NE(StartProgram(program.string(), "", (dir_ / "bin").string(), PROGRAM_OS2_FULLSCREEN), 0u);
    ::setenv("PATH", savedPath.c_str(), 1);
    // Empty parameters add no argument, so the program's path is the last line.
    EXPECT_EQ(ScriptOutput(), (dir_ / "bin").string() + "\n-e\n" + program.string() + "\n");
}

// Tells choosing from launching: a pick with the mouse changes the current connection only, while
// Enter on the closed list and in the opened one also starts the program.
TEST_F(LaunchTest, AMousePickInTheConnectionListStartsNothingAndEnterLaunches) {
    RecordStarts();
    StartManual();
    AddConnection("Office", "<NONE>");
    AddConnection("Nürnberg Online", "<NONE>");
    ConnectionTable.program[0] = "/comm/term /d COM2";
    ConnectionTable.program[1] = "/comm/dialer";
    ASSERT_TRUE(kit::test::PickListItem(MonitorMainWindow, monitor_ids::kConnectionList, 1))
        << kit::test::DriverError().Std();
    kit::test::ProcessEvents();
    EXPECT_EQ(CurrentConnection.load(), 1);
    EXPECT_TRUE(starts_.empty());  // a pick only chooses
    EXPECT_EQ(LaunchedProgram, 0u);
    EXPECT_TRUE(LaunchEnabled());
    // Enter on the closed list takes the chosen connection.
    ASSERT_TRUE(kit::test::PressKey(MonitorMainWindow, monitor_ids::kConnectionList, kit::test::Key::Enter));
    kit::test::ProcessEvents();
    ASSERT_EQ(starts_.size(), 1u);
    // The second connection's program, so the launch followed the pick and not the first entry.
    EXPECT_EQ(starts_[0].executable, "/comm/dialer");
    EXPECT_EQ(LaunchedProgram, 100u);
    // The program's end lets the window close again.
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 100, 0);
    // Enter in the opened list takes the item too.
    ASSERT_TRUE(kit::test::SelectListItem(MonitorMainWindow, monitor_ids::kConnectionList, 0));
    kit::test::ProcessEvents();
    // Possible only because the notice for handle 100 cleared LaunchedProgram; otherwise the
    // launch would have beeped and started nothing.
    ASSERT_EQ(starts_.size(), 2u);
    EXPECT_EQ(starts_[1].executable, "/comm/term");
}

TEST_F(LaunchTest, MissingProgramsAreNotStarted) {
    Start();
    // The first and last names have no separator and are searched on the PATH, the second is
    // checked as the path it is, and the empty one is turned down before any search.
    for (const char* program : {"<NONE>", "/no/such/program -x", "", "no-such-program-anywhere"}) {
        SCOPED_TRACE(program);
        EXPECT_EQ(StartProgram(ProgramExecutable(program), ProgramParameters(program), String(), 0), 0u);
    }
}

TEST_F(LaunchTest, TheReportingProgramAndTheEditorAreStartedNotKept) {
    const fs::path script = WriteScript("quorvant.sh");
    Start();
    // Everything after the first blank reaches the program as its parameters.
    MonitorSettings.reportingProgram = String(script.string() + " /data/home.cfg");
    LaunchReportProgram();
    // The start directory comes from the whole text, which is not there.
    EXPECT_EQ(ScriptOutput(), dir_.string() + "\n/data/home.cfg\n");
    // A start took place, yet no handle is kept and Launch stays enabled.
    EXPECT_EQ(LaunchedProgram, 0u);
    EXPECT_TRUE(LaunchEnabled());

    // Takes away the first program's output, so that the next wait is for the editor's.
    fs::remove(dir_ / "out.txt");
    MonitorSettings.editor = String(script.string());
    MonitorSettings.logPath = "/logs/";
    ViewConnectionLog("office.log");
    // The bare log name was put behind the log path before the editor got it.
    EXPECT_EQ(ScriptOutput(), dir_.string() + "\n/logs/office.log\n");
    ViewConnectionLog("<NONE>");
    EXPECT_EQ(ErrorBeeps(), 1);
    MonitorSettings.editor = "/no/such/editor";
    ViewConnectionLog("office.log");
    MonitorSettings.reportingProgram = "/no/such/quorvant";
    LaunchReportProgram();
    // One beep for "<NONE>", one for the missing editor and one for the missing reporting program.
    EXPECT_EQ(ErrorBeeps(), 3);
}

TEST_F(LaunchTest, TheEditorGetsALogNameWithBlanksOrQuotesAsOneArgument) {
    const fs::path script = WriteScript("editor.sh");
    Start();
    MonitorSettings.editor = String(script.string());
    MonitorSettings.logPath = "/home/me/My Logs/";
    // Split like ordinary parameters, this path would become three arguments and lose its quotes:
    // "/home/me/My", "Logs/office" and "new.log". Passed as one argument it arrives unchanged.
    ViewConnectionLog("office \"new\".log");
    EXPECT_EQ(ScriptOutput(), dir_.string() + "\n/home/me/My Logs/office \"new\".log\n");
    EXPECT_EQ(ErrorBeeps(), 0);
}

TEST_F(LaunchTest, ViewFromTheMenuNeedsAConnection) {
    RecordStarts();
    Start();
    MonitorSettings.editor = "/usr/bin/editor";
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuView));
    // No connection is chosen yet, so the menu item beeps and no start is recorded.
    EXPECT_EQ(ErrorBeeps(), 1);
    AddConnection("Office", "/var/log/office.log");
    Select(0);
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, monitor_ids::kMenuView));
    ASSERT_EQ(starts_.size(), 1u);
    EXPECT_EQ(starts_[0].executable, "/usr/bin/editor");
    // A log name that already has a full path is handed on as it stands.
    EXPECT_EQ(starts_[0].parameters, "/var/log/office.log");
    // The editor is started with a null directory and so runs in the monitor's current one.
    EXPECT_TRUE(starts_[0].startDirectory.IsNull());
}

TEST_F(LaunchTest, CentringUsesHalvesOfTheDesktop) {
    const long width = GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH);
    const long height = GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT);
    ASSERT_GT(width, 0);
    EXPECT_EQ(CentreX(200), width / 2 - 100);
    // 201 / 2 is rounded down to 100, the same half as for a width of 200.
    EXPECT_EQ(CentreX(201), width / 2 - 100);
    // A dialog two pixels taller than the desktop: with a height of 1080 this is 540 - 541 = -1,
    // so its top lies just above the screen.
    EXPECT_EQ(CentreY(height + 2), height / 2 - (height + 2) / 2);
}

TEST_F(LaunchTest, TheBeepAlarmIsFourHalfSecondTones) {
    MonitorSettings.alarmSound = "<BEEP>";
    SoundAlarm();
    std::vector<kit::RecordedBeep> beeps = hook_.Beeps();
    std::erase_if(beeps, [](const kit::RecordedBeep& beep) { return beep.kind != 0; });
    // The numbers are written out here instead of using the alarm constants, so a change of those
    // constants makes the test fail.
    ASSERT_EQ(beeps.size(), 4u);
    for (const kit::RecordedBeep& beep : beeps) {
        EXPECT_EQ(beep.kind, 0);
        EXPECT_EQ(beep.hertz, 523);
        EXPECT_EQ(beep.milliseconds, 500);
    }
}

TEST_F(LaunchTest, TheDefaultAlarmIsTheNoteAlarm) {
    MonitorSettings.alarmSound = "<DEFAULT>";
    SoundAlarm();
    // One note and nothing else: this keyword neither repeats nor touches the sound library.
    ASSERT_EQ(hook_.Beeps().size(), 1u);
    EXPECT_EQ(hook_.Beeps()[0].kind, 1);
}

TEST_F(LaunchTest, ErrorBeepsTellWhichStepOfASoundFileFailed) {
    MonitorSettings.alarmSound = "/sounds/ring.wav";
    // Cannot be opened, so the play ends with one beep before any function is looked up.
    SetSoundLibrary("libno-such-sound-library.so.9");
    SoundAlarm();
    EXPECT_EQ(ErrorBeeps(), 1);
    hook_.Clear();
    // A library that opens but has none of the needed functions, which gives two beeps. The sound
    // file need not exist, since neither case gets as far as looking at it.
    SetSoundLibrary("libm.so.6");  // there, without the calls
    SoundAlarm();
    EXPECT_EQ(ErrorBeeps(), 2);
}

TEST_F(LaunchTest, AFileTheSoundLibraryCannotPlayGivesThreeBeeps) {
    SetSoundLibrary(String());
    // A probe for the library; RTLD_NODELETE keeps it loaded after dlclose. Where it is missing
    // the test is skipped, as the beeps would then be one and not three.
    if (void* library = ::dlopen("libgstreamer-1.0.so.0", RTLD_NOW | RTLD_NODELETE); library != nullptr)
        ::dlclose(library);
    else
        GTEST_SKIP() << "no sound library here";
    std::ofstream(dir_ / "noise.wav") << "not a sound at all";
    // The keyword in lower case is a file name.
    for (const char* sound : {"<beep>", "noise.wav", ""}) {
        SCOPED_TRACE(sound);
        hook_.Clear();
        MonitorSettings.alarmSound = sound;
        SoundAlarm();
        EXPECT_EQ(ErrorBeeps(), 3);
        // The total equals the error beeps, so no alarm tone was mixed in.
        EXPECT_EQ(hook_.Beeps().size(), 3u);
    }
}

TEST_F(LaunchTest, TheAlarmSoundsOnceAfterItsMinutesOnItsOwnThread) {
    Start();
    StopCarrierThread();
    ApplyCarrierMode(0);
    MonitorSettings.alarmSound = "<DEFAULT>";
    // One minute: nothing may sound at 59 seconds, and the next second makes it 60.
    SetMainControlProperty(monitor_ids::kAlarmSpin, KIT_PROP_SPIN_VALUE, 1);
    SetOnline(1);
    clock_.Advance(59);
    Tick();
    kit::test::ProcessEvents();
    EXPECT_TRUE(hook_.Beeps().empty());
    clock_.Advance(1);
    Tick();
    // The sound comes from a thread of its own, so it is waited for instead of being expected
    // right after the tick.
    ASSERT_TRUE(WaitUntil([&] { return Beeps(1) == 1; }));
    clock_.Advance(120);
    Tick();
    kit::test::ProcessEvents();
    // Two further minutes pass without a second alarm.
    EXPECT_EQ(Beeps(1), 1);
}

// The alarm as it sounds: through the sound library, its samples recorded
// in place of a sound device (no test hook takes the beeps here).
class AlarmSoundTest : public kit::test::TempFolderFixture {
protected:
    AlarmSoundTest() : TempFolderFixture("qv-alarm-") {}
    void SetUp() override {
        TempFolderFixture::SetUp();
        // An active hook would take the beeps for itself, and there would be no samples to check.
        ASSERT_EQ(kit::TestHook::Active(), nullptr);
        if (!kit::test::ToneRecording::LibraryThere()) GTEST_SKIP() << "no sound library here";
    }
    void TearDown() override {
        // A tone may still be sounding, so the library name and the folder that holds the
        // recording are left alone until it has ended.
        kit::WaitForTones();
        SetSoundLibrary(String());
        TempFolderFixture::TearDown();
    }
    // The tones of the error beep only, which has kind 2; the alarm's own tones and the notes are
    // dropped.
    static std::vector<kit::SoundedTone> ErrorAlarms(const kit::test::ToneRecording& recording) {
        std::vector<kit::SoundedTone> tones = recording.Tones();
        std::erase_if(tones, [](const kit::SoundedTone& tone) { return tone.kind != 2; });
        return tones;
    }
    // A sine of the given pitch as a 16-bit mono WAV file at 48 kHz.
    void WriteWave(const fs::path& file, int hertz, int milliseconds) {
        // 48000 samples a second are 48 per millisecond, so 300 ms need 14400.
        const std::uint32_t samples = static_cast<std::uint32_t>(milliseconds) * 48;
        std::ofstream out(file, std::ios::binary);
        // The format wants the low byte first; writing byte by byte gives that order on any
        // machine.
        auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i))); };
        auto u16 = [&](std::uint16_t v) { out.put(static_cast<char>(v)); out.put(static_cast<char>(v >> 8)); };
        out << "RIFF";
        // The size counts what follows this field: 36 bytes of header and two bytes per sample, so
        // 36 + 28800 = 28836 for 300 ms.
        u32(36 + samples * 2);
        out << "WAVEfmt ";
        u32(16);
        // Plain PCM, then one channel. The fields after the rate follow from it: 48000 samples of
        // 2 bytes are 96000 bytes a second, in blocks of 2 bytes with 16 bits a sample.
        u16(1);
        u16(1);
        u32(48000);
        u32(96000);
        u16(2);
        u16(16);
        out << "data";
        u32(samples * 2);
        for (std::uint32_t i = 0; i < samples; ++i)
            u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * hertz * i / 48000.0))));
    }
};

TEST_F(AlarmSoundTest, TheBeepAlarmIsFourTonesOfHalfASecondEachFollowedByHalfASecondOfSilence) {
    using kit::test::ToneRecording;
    ToneRecording recording(dir_ / "alarm.raw");
    MonitorSettings.alarmSound = "<BEEP>";
    SoundAlarm();
    const std::vector<kit::SoundedTone> tones = recording.Tones();
    ASSERT_EQ(tones.size(), 4u);
    for (std::size_t i = 0; i < tones.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(tones[i].throughLibrary);
        EXPECT_EQ(tones[i].hertz, 523);
        EXPECT_EQ(tones[i].milliseconds, 500);
        // A little less than 500 is allowed for the inexact clock. The upper bound on the silence
        // below is wide, so a busy machine does not fail the test.
        EXPECT_GE(ToneRecording::Milliseconds(tones[i].end - tones[i].start), 485);
        if (i > 0) {
            // The silence between two tones is the half second's sleep.
            EXPECT_GE(ToneRecording::Milliseconds(tones[i].start - tones[i - 1].end), 495);
            EXPECT_LT(ToneRecording::Milliseconds(tones[i].start - tones[i - 1].end), 2000);
        }
    }
    // What the sound library played: four half seconds at 523 Hz.
    const std::vector<std::int16_t> samples = recording.Samples();
    // The sleeps between the tones leave no samples, so the recording is four half seconds end to
    // end.
    ASSERT_EQ(samples.size(), 4u * ToneRecording::kRate / 2);
    for (std::size_t tone = 0; tone < 4; ++tone) {
        SCOPED_TRACE(tone);
        // Tone number n therefore begins at n half seconds of samples, and its pitch is measured
        // over exactly its own part.
        EXPECT_NEAR(ToneRecording::Hertz(samples.data() + tone * ToneRecording::kRate / 2, ToneRecording::kRate / 2),
                    523.0, 4.0);
    }
}

TEST_F(AlarmSoundTest, TheErrorBeepsOfAFailedSoundFileAreHeardApart) {
    kit::test::ToneRecording recording(dir_ / "beeps.raw");
    std::ofstream(dir_ / "noise.wav") << "not a sound at all";
    struct Case {
        const char* library;  // of the sound file player; null: the real one
        const char* sound;
        std::size_t beeps;
    };
    const Case cases[] = {
        {"libno-such-sound-library.so.9", "ring.wav", 1},
        {"libm.so.6", "ring.wav", 2},
        {nullptr, "noise.wav", 3},
    };
    // The recording runs through all three cases, so each looks only at what it added: the totals
    // are 1, 3 and 6.
    std::size_t before = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        SetSoundLibrary(c.library != nullptr ? String(c.library) : String());
        MonitorSettings.alarmSound = c.sound;
        SoundAlarm();
        kit::WaitForTones();
        const std::vector<kit::SoundedTone> beeps = ErrorAlarms(recording);
        ASSERT_EQ(beeps.size(), before + c.beeps);
        // Begins at the second beep of the case, because the gap before the first belongs to the
        // change between cases. A case with one beep has nothing to measure.
        for (std::size_t i = before + 1; i < beeps.size(); ++i) {
            EXPECT_TRUE(beeps[i].throughLibrary);
            EXPECT_GE(kit::test::ToneRecording::Milliseconds(beeps[i].start - beeps[i - 1].end), kit::kAlarmGapMs - 5);
        }
        before = beeps.size();
    }
}

TEST_F(AlarmSoundTest, ASoundFilePlaysThroughTheFirstOutputThatOpens) {
    kit::test::ToneRecording recording(dir_ / "file.raw");
    std::vector<String> outputs = kit::AudioSinks();
    // /dev/null is not a folder, so no file can be opened below it. This output can be built but
    // does not open, and the player has to go on to the next.
    outputs.insert(outputs.begin(), String("filesink location=/dev/null/not-a-folder/x"));
    kit::SetAudioSinks(outputs);
    WriteWave(dir_ / "ring.wav", 660, 300);
    MonitorSettings.alarmSound = (dir_ / "ring.wav").string();
    SoundAlarm();
    kit::WaitForTones();
    EXPECT_TRUE(ErrorAlarms(recording).empty());
    const std::vector<std::int16_t> samples = recording.Samples();
    // All 300 ms arrived, so the play waited for the end of the file and the failed output took
    // nothing from it.
    ASSERT_EQ(samples.size(), 300u * 48);
    EXPECT_NEAR(kit::test::ToneRecording::Hertz(samples.data(), samples.size()), 660.0, 5.0);
}

}  // namespace

/*
 * Starts programs as child processes and sounds the alarm. The launch functions take a command
 * line apart and call StartProgram, which hands a ProgramStart to the installed starter or, when
 * that is empty, to SystemStartProgram; this finds the file, spawns it and leaves a detached
 * thread to post its end to the main window. SoundAlarm beeps or passes a file to PlaySoundFile,
 * which loads the sound library for one play. The starter, the library name and the alarm sound
 * each have a mutex and are copied out under it, so a start or a play holds none of them.
 */
#include "monitor/program_launching.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/file_paths.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/sound_library.h"
#include "kit/test_hook.h"
#include "kit/thread.h"
#include "kit/tones.h"
#include "kit/window.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/window_objects.h"

extern char** environ;

namespace {

std::mutex starterMutex;
// Holds an empty function until SetProgramStarter is called; StartProgram reads empty as "use the
// system's starter". Touch it only with starterMutex held.
ProgramStarter& InstalledStarter() {
    static ProgramStarter starter;
    return starter;
}

std::mutex soundLibraryMutex;
std::mutex alarmSoundMutex;
std::string& SoundLibraryName() {
    static std::string name = kit::kSoundLibraryFile;
    return name;
}

// Either slash makes the text a path, so a name written with backslashes is not searched on PATH
// either.
bool HasSeparator(const String& text) { return text.Find('/') >= 0 || text.Find('\\') >= 0; }

// Folders usually carry the execute bit too, so access alone would let them pass; the regular-file
// test keeps them out. stat follows links, so a link to a program counts as the program.
bool IsExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The file to execute: a name with a separator as it is (qualified against
// the current directory), else the first match on PATH; empty when none.
std::string ResolveExecutable(const String& executable) {
    if (executable.IsEmpty()) return std::string();
    if (HasSeparator(executable)) {
        const std::string full = FullPath(executable).Std();
        return IsExecutableFile(full) ? full : std::string();
    }
    const char* path = std::getenv("PATH");
    // Only an unset PATH takes the three standard folders. One that is set but empty yields a
    // single empty entry, which means the current directory.
    std::string_view rest = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::string_view directory = rest.substr(0, colon);
        // An empty entry stands for the current directory: "/a::/b" tries /a/name, ./name and
        // /b/name in that order.
        std::string candidate(directory.empty() ? std::string_view(".") : directory);
        candidate += '/';
        candidate += executable.Std();
        if (IsExecutableFile(candidate)) return candidate;
        // Must come before the step to the next entry: npos + 1 wraps to 0, so the last entry
        // would be tried again without end.
        if (colon == std::string_view::npos) return std::string();
        rest.remove_prefix(colon + 1);
    }
}

// The terminal for text-mode programs, empty when there is none. The whole of TERMINAL is taken as
// one program name, and a value that resolves to no executable falls through to the fixed names.
std::string TerminalProgram() {
    if (const char* terminal = std::getenv("TERMINAL"); terminal != nullptr && *terminal != '\0') {
        const std::string found = ResolveExecutable(terminal);
        if (!found.empty()) return found;
    }
    // xterm before the desktop's choice: some terminals hand their window to
    // a server and end at once, and the program's end is watched by its
    // terminal's.
    for (const char* name : {"xterm", "x-terminal-emulator"}) {
        const std::string found = ResolveExecutable(name);
        if (!found.empty()) return found;
    }
    return std::string();
}

// Waits for the child and posts its end to the main window, as the program
// starter's end notice does.
void ReapWhenEnded(pid_t pid) {
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait while the child still runs, so EINTR waits again. The
        // wait also clears the ended child from the process table; how it ended is not looked at.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (MonitorMainWindow.IsLoaded())
            MonitorMainWindow.PostMsg(WM_APPTERMINATENOTIFY, static_cast<MPARAM>(static_cast<std::uint32_t>(pid)), 0);
    }).detach();
}

}  // namespace

// A type outside the seven named ones, such as the 0 passed for the reporting program and the
// editor, gives PROG_DEFAULT and so a start without a terminal.
SessionCategory SessionCategoryOf(int programType) {
    switch (programType) {
        case PROGRAM_OS2_PM: return PROG_PM;
        case PROGRAM_OS2_WINDOW: return PROG_WINDOWABLEVIO;
        case PROGRAM_OS2_FULLSCREEN: return PROG_FULLSCREEN;
        case PROGRAM_WIN_WINDOW: return PROG_31_ENHSEAMLESSCOMMON;
        case PROGRAM_WIN_FULLSCREEN: return PROG_31_ENH;
        case PROGRAM_DOS_WINDOW: return PROG_WINDOWEDVDM;
        case PROGRAM_DOS_FULLSCREEN: return PROG_VDM;
        default: return PROG_DEFAULT;
    }
}

bool IsTextModeSession(SessionCategory category) {
    return category == PROG_WINDOWABLEVIO || category == PROG_FULLSCREEN || category == PROG_WINDOWEDVDM ||
           category == PROG_VDM;
}

// A one-pass split in which a double quote only switches grouping and is dropped: -a "two words"
// x"y z" gives -a, two words and xy z. There is no escape character, single quotes are ordinary
// text, and an unclosed quote groups up to the end.
std::vector<String> ProgramArguments(const String& executable, const String& parameters) {
    std::vector<String> arguments{executable};
    std::string word;
    // Kept apart from the word's text because a word can exist and be empty: "" sets this flag
    // without adding a character and still becomes an argument.
    bool inWord = false;
    bool quoted = false;
    for (const char c : parameters.View()) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if ((c == ' ' || c == '\t') && !quoted) {
            // Between words the flag is false, so a run of blanks adds no empty arguments.
            if (inWord) arguments.emplace_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank after it to push it inside the loop.
    if (inWord) arguments.emplace_back(word);
    return arguments;
}

// Returns the child's process id as the handle, or 0 when the program or a needed terminal is not
// found or the spawn fails. The program is looked up before the terminal, so a missing program
// does not open an empty terminal window.
std::uint32_t SystemStartProgram(const ProgramStart& start) {
    const std::string executable = ResolveExecutable(start.executable);
    if (executable.empty()) return 0;
    // With oneArgument the parameters bypass the split, so blanks and quotes in a file name arrive
    // unchanged. The resolved path, not the name as typed, becomes the first word.
    std::vector<String> words = start.oneArgument ? std::vector<String>{String(executable), start.parameters}
                                                  : ProgramArguments(String(executable), start.parameters);
    if (IsTextModeSession(start.category)) {
        const std::string terminal = TerminalProgram();
        if (terminal.empty()) return 0;
        // The terminal becomes the program that is spawned and the rest its arguments: terminal,
        // -e, program, parameters. The handle and the end notice then belong to the terminal's
        // process.
        words.insert(words.begin(), {String(terminal), String("-e")});
    }
    // These pointers borrow the buffers of the words, so the words must stay unchanged until the
    // spawn has returned. The closing null tells posix_spawn where the list ends.
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (const String& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A start directory that is not there does not keep the program from
    // starting; it then starts in the current directory.
    if (!start.startDirectory.IsEmpty() && DirectoryExists(start.startDirectory))
        posix_spawn_file_actions_addchdir_np(&actions, start.startDirectory.c_str());
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program gets a process group of its own, so that signals meant for
    // the monitor (Ctrl+C in its terminal) do not reach it.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    // Group 0 means a new group whose id is the child's own process id.
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    // posix_spawn does no PATH search, which is why the words carry resolved paths. It returns the
    // error number instead of setting errno.
    const int rc = ::posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // Leaves before a reaper starts: waitpid with process id 0 would wait for any child of the
    // monitor's own group.
    if (rc != 0 || pid <= 0) return 0;
    ReapWhenEnded(pid);
    return static_cast<std::uint32_t>(pid);
}

void SetProgramStarter(ProgramStarter starter) {
    std::lock_guard lock(starterMutex);
    InstalledStarter() = std::move(starter);
}

// Gathers the request, maps the type to a category and picks the starter. An active test hook is
// told of the attempt before it is made, so it also sees starts that fail.
std::uint32_t StartProgram(const String& executable, const String& parameters, const String& startDirectory,
                           int programType, bool oneArgument) {
    ProgramStart start;
    start.executable = executable;
    start.parameters = parameters;
    start.startDirectory = startDirectory;
    start.category = SessionCategoryOf(programType);
    start.oneArgument = oneArgument;
    if (kit::TestHook* hook = kit::TestHook::Active())
        hook->TakeStartedProgram(parameters.IsEmpty() ? executable : executable + " " + parameters);
    // The copy is called after the lock is released, so a slow starter does not block
    // SetProgramStarter, and one that calls it does not deadlock.
    ProgramStarter starter;
    {
        std::lock_guard lock(starterMutex);
        starter = InstalledStarter();
    }
    return starter ? starter(start) : SystemStartProgram(start);
}

// Starts the current connection's program and keeps its handle in LaunchedProgram, which must be 0
// beforehand: one such program runs at a time. A failed start stores 0 and so leaves the way open
// for another try.
void LaunchCommProgram() {
    // Read once, so the value that passes the range check is the one that indexes the table.
    const int c = CurrentConnection;
    if (c < 0 || c >= MAX_CONNECTIONS || LaunchedProgram != 0) {
        GuiBeep(2);
        return;
    }
    const String& program = ConnectionTable.program[c];
    const String executable = ProgramExecutable(program);
    const String parameters = ProgramParameters(program);
    // For "/comm/term /d COM2" this starts /comm/term with "/d COM2" in /comm.
    LaunchedProgram = StartProgram(executable, parameters, DirectoryOfPath(executable), ConnectionTable.programType[c]);
    if (LaunchedProgram != 0)
        UpdateLaunchState(0);
    else
        GuiBeep(2);
}

// The handle is only compared with 0 and then dropped, so this program neither blocks a launch nor
// counts as the launched one. ViewConnectionLog treats the editor the same way.
void LaunchReportProgram() {
    const String r = MonitorSettings.reportingProgram;
    if (StartProgram(ProgramExecutable(r), ProgramParameters(r), DirectoryOfPath(r), 0) == 0) GuiBeep(2);
}

void ViewConnectionLog(const String& logFileText) {
    if (logFileText == "<NONE>") {
        GuiBeep(2);
        return;
    }
    const String name = ResolveLogFileName(logFileText);
    // A log name with blanks is still one file.
    if (StartProgram(MonitorSettings.editor, name, String(), 0, true) == 0) GuiBeep(2);
}

// Shares its cut with ProgramParameters: exactly one blank, the first, goes. "term  -a" gives
// "term" and " -a", and ProgramArguments skips the blank that is left.
String ProgramExecutable(const String& commandLine) {
    const int blank = commandLine.Find(' ');
    return blank < 0 ? commandLine : commandLine.Left(blank);
}

String ProgramParameters(const String& commandLine) {
    const int blank = commandLine.Find(' ');
    return blank < 0 ? String::Empty() : commandLine.Mid(blank + 1);
}

String FileDialogMask(const String& path) {
    if (!HasSeparator(path)) return ProfileDrive + "/*.*";
    return DirectoryOfPath(path) + "/*.*";
}

void FindInto(const _WINDOW& dialog, int field, const char* title) {
    const String chosen =
        FileDialog(dialog, title, FileDialogMask(ControlText(dialog, field)), FDS_OPEN_DIALOG | FDS_CENTER);
    // An empty result means no file was chosen, and the field keeps its text.
    if (!chosen.IsEmpty()) SetControlText(dialog, field, chosen);
}

// Each half is rounded down before the subtraction, so widths 200 and 201 give the same position.
// A dialog wider than the desktop gets a negative one.
short CentreX(long width) {
    const long desktop = GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH);
    return static_cast<short>(static_cast<short>(desktop) / 2 - static_cast<short>(width) / 2);
}

short CentreY(long height) {
    const long desktop = GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT);
    return static_cast<short>(static_cast<short>(desktop) / 2 - static_cast<short>(height) / 2);
}

void CentreOnScreen(_WINDOW& dialog) {
    dialog.SetProperty(KIT_PROP_X, CentreX(dialog.GetProperty(KIT_PROP_WIDTH)));
    dialog.SetProperty(KIT_PROP_Y, CentreY(dialog.GetProperty(KIT_PROP_HEIGHT)));
}

void SetAlarmSound(const String& sound) {
    std::lock_guard lock(alarmSoundMutex);
    MonitorSettings.alarmSound = sound;
}

// Copies the sound first, since a file may play for long and SetAlarmSound would have to wait for
// its end. The two keywords must match exactly; any other text, "<beep>" or an empty one included,
// is taken as a file name.
void SoundAlarm() {
    String sound;
    {
        std::lock_guard lock(alarmSoundMutex);
        sound = MonitorSettings.alarmSound;
    }
    if (sound == "<BEEP>") {
        for (int i = 0; i < ALARM_BEEP_COUNT; ++i) {
            DosBeep(ALARM_BEEP_HZ, ALARM_BEEP_MS);
            // Makes the silence after each tone, so the four tones are heard apart.
            DosSleep(ALARM_BEEP_MS);
        }
    } else if (sound == "<DEFAULT>") {
        GuiBeep(1);
    } else {
        PlaySoundFile(sound);
    }
}

void SetSoundLibrary(const String& libraryName) {
    std::lock_guard lock(soundLibraryMutex);
    // Only a null name restores the default; an empty one that is not null is stored as it is.
    SoundLibraryName() = libraryName.IsNull() ? kit::kSoundLibraryFile : libraryName.Std();
}

namespace {

// The few calls of the sound library a play needs.
struct SoundCalls {
    int (*initCheck)(int*, char***, void**) = nullptr;
    void* (*factoryMake)(const char*, const char*) = nullptr;
    void (*objectSet)(void*, const char*, ...) = nullptr;
    int (*setState)(void*, int) = nullptr;
    void* (*getBus)(void*) = nullptr;
    void* (*timedPopFiltered)(void*, std::uint64_t, unsigned) = nullptr;
    void (*miniObjectUnref)(void*) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    char* (*filenameToUri)(const char*, void**) = nullptr;
    void (*free)(void*) = nullptr;
    const void* (*messageStructure)(void*) = nullptr;
    void* (*parseBin)(const char*, int, void**) = nullptr;
    void* (*refSink)(void*) = nullptr;
    void (*errorFree)(void*) = nullptr;
};

// Stops at the first missing function. The members may be called without a null check only after
// this returned true.
bool ResolveSoundCalls(void* module, SoundCalls& calls) {
    return kit::ResolveSoundCall(module, "gst_init_check", calls.initCheck) &&
           kit::ResolveSoundCall(module, "gst_element_factory_make", calls.factoryMake) &&
           kit::ResolveSoundCall(module, "g_object_set", calls.objectSet) &&
           kit::ResolveSoundCall(module, "gst_element_set_state", calls.setState) &&
           kit::ResolveSoundCall(module, "gst_element_get_bus", calls.getBus) &&
           kit::ResolveSoundCall(module, "gst_bus_timed_pop_filtered", calls.timedPopFiltered) &&
           kit::ResolveSoundCall(module, "gst_mini_object_unref", calls.miniObjectUnref) &&
           kit::ResolveSoundCall(module, "gst_object_unref", calls.objectUnref) &&
           kit::ResolveSoundCall(module, "gst_filename_to_uri", calls.filenameToUri) &&
           kit::ResolveSoundCall(module, "g_free", calls.free) &&
           kit::ResolveSoundCall(module, "gst_message_get_structure", calls.messageStructure) &&
           kit::ResolveSoundCall(module, "gst_parse_bin_from_description", calls.parseBin) &&
           kit::ResolveSoundCall(module, "gst_object_ref_sink", calls.refSink) &&
           kit::ResolveSoundCall(module, "g_error_free", calls.errorFree);
}

constexpr std::uint64_t kWaitForever = ~std::uint64_t{0};

// The first of the kit's audio outputs that opens, as the tones use them:
// without a sound device the library's own choice may fail only once the
// file plays, or play into nothing.
void* OpenAudioSink(const SoundCalls& calls) {
    for (const String& description : kit::AudioSinks()) {
        void* error = nullptr;
        void* sink = calls.parseBin(description.c_str(), 1, &error);
        // The parser can return an element and an error together, so both are looked at: the error
        // is freed, and a faulty element is released below without being used.
        const bool faulty = error != nullptr;
        if (faulty) calls.errorFree(error);
        if (sink == nullptr) continue;
        // A new element has a floating reference; sinking it makes it ours, which the later unref
        // balances.
        calls.refSink(sink);
        // Going to the ready state is what opens the device. The step back to null closes it for
        // the player to reopen, and an element must be in the null state before its last reference
        // goes.
        const bool opens = !faulty && calls.setState(sink, kit::kSoundStateReady) != kit::kSoundStateChangeFailure;
        calls.setState(sink, kit::kSoundStateNull);
        if (opens) return sink;
        calls.objectUnref(sink);
    }
    return nullptr;
}

// Plays the file to its end; 0 when it played.
int PlayWith(const SoundCalls& calls, const String& fileName) {
    if (calls.initCheck(nullptr, nullptr, nullptr) == 0) return 1;
    if (fileName.IsEmpty() || !FileExists(fileName) || DirectoryExists(fileName)) return 2;
    char* uri = calls.filenameToUri(fileName.c_str(), nullptr);
    if (uri == nullptr) return 3;
    void* player = calls.factoryMake("playbin", nullptr);
    if (player == nullptr) {
        calls.free(uri);
        return 4;
    }
    calls.refSink(player);
    calls.objectSet(player, "uri", uri, nullptr);
    // The property keeps its own copy of the text, so this one can go at once.
    calls.free(uri);
    void* sink = OpenAudioSink(calls);
    if (sink == nullptr) {
        calls.objectUnref(player);
        return 7;
    }
    calls.objectSet(player, "audio-sink", sink, nullptr);
    // The player holds its own reference to the sink by now, so ours is dropped here and the sink
    // goes with the player.
    calls.objectUnref(sink);
    int rc = 0;
    if (calls.setState(player, kit::kSoundStatePlaying) == kit::kSoundStateChangeFailure) {
        rc = 5;
    } else {
        void* bus = calls.getBus(player);
        // Other messages on the bus are passed over; only the end of the stream or an error ends
        // the wait, which has no time limit.
        constexpr unsigned kEnds = kit::kSoundMessageEos | kit::kSoundMessageError;
        void* message = bus != nullptr ? calls.timedPopFiltered(bus, kWaitForever, kEnds) : nullptr;
        // The end-of-stream message carries no structure, an error one does.
        if (message == nullptr || calls.messageStructure(message) != nullptr) rc = 6;
        if (message != nullptr) calls.miniObjectUnref(message);
        if (bus != nullptr) calls.objectUnref(bus);
    }
    // Needed after a failed start as well: the player must be back in the null state before it is
    // released.
    calls.setState(player, kit::kSoundStateNull);
    calls.objectUnref(player);
    return rc;
}

}  // namespace

void PlaySoundFile(const String& fileName) {
    std::string library;
    {
        std::lock_guard lock(soundLibraryMutex);
        library = SoundLibraryName();
    }
    void* module = kit::OpenSoundLibrary(library);
    if (module == nullptr) {
        GuiBeep(2);
        return;
    }
    SoundCalls calls;
    if (!ResolveSoundCalls(module, calls)) {
        GuiBeep(2);
        GuiBeep(2);
    } else if (PlayWith(calls, fileName) != 0) {
        GuiBeep(2);
        GuiBeep(2);
        GuiBeep(2);
    }
    // Comes last on both paths, because the pointers in calls lead into the module and are of no
    // use once it is closed.
    kit::CloseSoundLibrary(module);
}

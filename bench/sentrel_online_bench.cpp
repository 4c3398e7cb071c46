// Sentrel's own processor time while online: the real program on a display
// (run it under Xvfb), watching a pseudo-terminal whose carrier is present
// (its TIOCMGET answered by the preloaded carrier shim), for 60 s after the
// session began. online_cpu_percent is the share of one core from utime and
// stime; scheduled_cpu_percent the same from the scheduler's own count.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "kit/profile.h"

// Starts the program in a scratch folder with a profile written here, a pseudo-terminal as its
// port and a file that tells the shim the carrier is up. The program's own log is the only sign of
// its state: the benchmark polls it for the connection, and searches it again after the
// measurement for a disconnection. Processor use is the difference between two readings from
// /proc, divided by the time that passed between them. The profile, the carrier file and the
// terminal must therefore exist before the program is spawned.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kMeasuredSeconds = 60;

// Appends each value as 16 bits, low byte first: 258 becomes the bytes 2 and 1. Higher bits are
// dropped.
void AppendShorts(std::vector<std::uint8_t>& bytes, std::initializer_list<int> values) {
    for (int v : values) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
}
// Joins the texts, each with its closing zero byte: "a" and "bc" give the five bytes a, 0, b, c,
// 0. The size() + 1 is what takes the zero along.
std::vector<std::uint8_t> Texts(std::initializer_list<std::string> texts) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& t : texts) bytes.insert(bytes.end(), t.c_str(), t.c_str() + t.size() + 1);
    return bytes;
}

// One connection, chosen, with a log; the title shows its name and the time.
bool WriteProfile(const fs::path& folder) {
    std::unique_ptr<Profile> profile = OpenProfile((folder / "Sentrel.INI").string());
    if (!profile) return false;
    std::vector<std::uint8_t> opt1;
    // The values carry no names, only their order; these 18 make 36 bytes.
    AppendShorts(opt1, {10, 10, 1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 2});
    profile->Write("Sentrel", "Opt1", opt1.data(), opt1.size());
    const std::vector<std::uint8_t> opt4 =
        Texts({"<NONE>", folder.string() + "/", "/bin/true", "<BEEP>", "/bin/true"});
    profile->Write("Sentrel", "Opt4", opt4.data(), opt4.size());
    // This name comes back in the log line "Connected Office" that the benchmark waits for, so the
    // two must be changed together.
    const std::vector<std::uint8_t> names = Texts({"Office"});
    profile->Write("Sentrel", "Opt5", names.data(), names.size());
    // The benchmark polls a file of this same name in the folder.
    const std::vector<std::uint8_t> logs = Texts({"office.log"});
    profile->Write("Sentrel", "Opt6", logs.data(), logs.size());
    const std::vector<std::uint8_t> programs = Texts({"<NONE>"});
    profile->Write("Sentrel", "Opt7", programs.data(), programs.size());
    return profile->Save();
}

// utime + stime of a process, in clock ticks.
long ProcessorTicks(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name stands in parentheses and may itself hold spaces or a ')', so fields are
    // counted from the last one. Without any, as when the file cannot be read, the result is -1.
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos) return -1;
    // Skips the ')' and the space after it. The next field is number 3, the process state, which
    // is why the count below starts at 3 and reaches utime at 14 and stime at 15.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stol(field);
        if (i == 15) stime = std::stol(field);
    }
    return utime + stime;
}

// Time the process's threads have run, in nanoseconds, as the scheduler
// counts it (exact, where utime and stime are sampled at clock ticks).
double RunNanoseconds(pid_t pid) {
    double total = 0;
    // Each thread has its own folder under task. The first number in its schedstat is the time it
    // has run; a file that cannot be read adds nothing.
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream in(task.path() / "schedstat");
        double ran = 0;
        if (in >> ran) total += ran;
    }
    return total;
}

// A log that does not exist yet reads as empty and gives false, so this can be polled from the
// moment the program is started.
bool LogSays(const fs::path& log, const char* text) {
    std::ifstream in(log);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}

void BM_SentrelOnline(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under Xvfb (bench/sentrel-online-cpu.sh)");
        return;
    }
    // The process id keeps benchmarks running at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("sentrel-online-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    const std::string slave = ::ptsname(master);
    const int held = ::open(slave.c_str(), O_RDWR | O_NOCTTY);  // the communication program's hold
    // The temporary stream is closed at the end of this statement, so the 1 is in the file before
    // the program starts.
    std::ofstream(folder / "carrier") << "1";
    if (master < 0 || held < 0 || !WriteProfile(folder)) {
        state.SkipWithError("no pseudo-terminal or profile");
        return;
    }

    // These strings own the text that env points into, so the vector must stay unchanged and alive
    // until the spawn.
    std::vector<std::string> variables = {"LD_PRELOAD=" SENTREL_CARRIER_SHIM,
                                          "SENTREL_CARRIER_FILE=" + (folder / "carrier").string(),
                                          "SENTREL_COM2=" + slave};
    std::vector<char*> env;
    for (std::string& v : variables) env.push_back(v.data());
    // Passes on the inherited environment except for two variables: a Qt platform setting could
    // keep the program off the display, and a second LD_PRELOAD would compete with the one above.
    // rfind with position 0 tests only the start of the text.
    for (char** e = environ; *e != nullptr; ++e)
        if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0 && std::string(*e).rfind("LD_PRELOAD=", 0) != 0)
            env.push_back(*e);
    // posix_spawn finds the end of the list by this null pointer.
    env.push_back(nullptr);
    std::string program = SENTREL_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    for (auto _ : state) {
        const fs::path before = fs::current_path();
        // The child inherits the current folder at the spawn, so it is switched just for that call
        // and put back even when the spawn fails.
        fs::current_path(folder);
        pid_t pid = 0;
        // The error comes back as the return value, 0 meaning success; errno is not used.
        const int spawned = ::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data());
        fs::current_path(before);
        if (spawned != 0) {
            state.SkipWithError("sentrel did not start");
            break;
        }
        const fs::path log = folder / "office.log";
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!LogSays(log, "Connected Office") && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The wait also ends when the 30 s are over, so the log is asked once more to tell the two
        // cases apart. A program that never connected is killed and reaped before the loop is
        // left, and the folder is then still cleared away below.
        if (!LogSays(log, "Connected Office")) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            state.SkipWithError("sentrel did not go online");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));  // past the start
        const long startTicks = ProcessorTicks(pid);
        const double startRun = RunNanoseconds(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(kMeasuredSeconds));
        const long endTicks = ProcessorTicks(pid);
        const double endRun = RunNanoseconds(pid);
        // Measured and not taken as 60, since a sleep may last longer than asked for.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Still online: the carrier never dropped.
        const bool stayedOnline = !LogSays(log, "Disconnected");
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
        // Ticks become seconds: at 100 ticks a second, 30 ticks are 0.3 s, which over 60 s is 0.5
        // percent.
        const double cpu = static_cast<double>(endTicks - startTicks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
        state.counters["online_cpu_percent"] = cpu / seconds * 100.0;
        state.counters["cpu_seconds"] = cpu;
        // The same share from nanoseconds: 300,000,000 of them are 0.3 s, again 0.5 percent over
        // 60 s.
        state.counters["scheduled_cpu_percent"] = (endRun - startRun) / 1e9 / seconds * 100.0;
        // With 0 here the percentages also cover time spent offline and do not stand for the
        // online state.
        state.counters["stayed_online"] = stayedOnline ? 1 : 0;
    }
    ::close(held);
    ::close(master);
    fs::remove_all(folder);
}
// One iteration, as each takes over a minute. Real time is used because the benchmark itself
// mostly sleeps while the work is done in another process, so its own processor time would say
// nothing.
BENCHMARK(BM_SentrelOnline)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();

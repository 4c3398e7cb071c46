// For Sentrel's tests: a scripted COM port, a settable clock, and the main
// window loaded as main loads it in a folder of its own, offscreen.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <algorithm>
#include <iterator>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

#include "kit/app.h"
#include "kit/components.h"
#include "kit/date.h"
#include "kit/runtime/temp_folder_fixture.h"
#include "kit/test_driver.h"
#include "kit/test_hook.h"
#include "kit/window/test_support.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/port_monitor.h"
#include "monitor/serial_port.h"
#include "monitor/window_objects.h"

// Replaces what Sentrel takes from the machine, its COM port and its clock, and gives each test a
// freshly loaded main window in a temporary folder. SetUp installs the fakes and resets the shared
// globals, a test calls Start or StartManual and drives the window through the helpers, and
// TearDown stops the threads before it removes the fakes. The port and clock are used by the test
// while the program's threads run, so they are guarded by atomics and a mutex. Strings are printed
// in quotes so that blanks show in failure messages.
inline void PrintTo(const String& text, std::ostream* out) { *out << '"' << text.Std() << '"'; }

namespace monitor_test {

namespace fs = std::filesystem;

// A port whose modem status and queue counts the test sets; every sleep is
// recorded and lasts a millisecond.
class FakePort : public SerialPort {
public:
    std::atomic<bool> opens{true};
    std::atomic<bool> answers{true};
    std::atomic<bool> carrier{false};
    std::atomic<int> modemPolls{0};
    // The system's error of an open that fails or a question not answered
    // (the device missing, or one unplugged, unless a test sets another).
    std::atomic<int> error{0};

    ModemPoll PollModemInput(const String& device, std::uint8_t& status) override {
        Record(device);
        ++modemPolls;
        ModemPoll poll;
        if (!opens) {
            poll.error = error != 0 ? error.load() : ENOENT;
            poll.trouble = OpenTrouble(poll.error);
            return poll;
        }
        poll.opened = true;
        if (answers) {
            status = carrier ? static_cast<std::uint8_t>(DCD_ON | 0x10) : 0x10;
        } else {
            poll.error = error != 0 ? error.load() : EIO;
            poll.trouble = QuestionTrouble(poll.error);
        }
        return poll;
    }
    bool PollQueueCount(const String& device, bool receive, std::uint32_t& count) override {
        Record(device);
        if (!opens) return false;
        std::lock_guard<std::mutex> lock(mutex_);
        std::deque<std::uint32_t>& script = receive ? receive_ : send_;
        if (script.empty()) {
            count = 0;
            if (stopWhenEmpty_) QueueMonitorStop = 1;
        } else {
            count = script.front();
            script.pop_front();
        }
        return true;
    }
    void Sleep(unsigned milliseconds) override {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            sleeps_.push_back(milliseconds);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void SetPriority(bool timeCritical) override {
        std::lock_guard<std::mutex> lock(mutex_);
        priorities_.push_back(timeCritical);
    }

    // Counts the queue polls give, in order; then 0 (and, when asked, the
    // queue monitors are told to stop).
    void ScriptQueue(bool receive, std::vector<std::uint32_t> counts, bool stopWhenEmpty = false) {
        std::lock_guard<std::mutex> lock(mutex_);
        (receive ? receive_ : send_).assign(counts.begin(), counts.end());
        // One setting serves both directions, so the latest call decides for both.
        stopWhenEmpty_ = stopWhenEmpty;
    }
    // Hands out a copy made under the lock, so a test can search it while threads go on adding
    // sleeps.
    std::vector<unsigned> Sleeps() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return sleeps_;
    }
    std::vector<bool> Priorities() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return priorities_;
    }
    std::vector<std::string> Devices() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return devices_;
    }

private:
    void Record(const String& device) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Repeats in a row are dropped: COM2, COM2, COM3 is kept as COM2, COM3.
        if (devices_.empty() || devices_.back() != device.Std()) devices_.push_back(device.Std());
    }
    mutable std::mutex mutex_;
    std::deque<std::uint32_t> receive_;
    std::deque<std::uint32_t> send_;
    bool stopWhenEmpty_ = false;
    std::vector<unsigned> sleeps_;
    std::vector<bool> priorities_;
    std::vector<std::string> devices_;
};

// A pseudo-terminal standing for a modem's port; its slave end is held open
// as the communication program holds the port.
struct PseudoTerminal {
    int master = -1;
    int held = -1;
    std::string slave;
    PseudoTerminal() {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        if (const char* name = ::ptsname(master)) slave = name;
        held = ::open(slave.c_str(), O_RDWR | O_NOCTTY);
    }
    ~PseudoTerminal() {
        if (held >= 0) ::close(held);
        if (master >= 0) ::close(master);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;
    bool Ready() const { return held >= 0; }
};

// A clock the test moves, with local time's distance from UTC in seconds.
struct TestClock {
    std::atomic<DateValue> now{MakeDateValue(1997, 12, 19, 9, 5, 3, 0)};
    std::atomic<std::int32_t> utcOffset{0};
    void Set(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        now = MakeDateValue(year, month, day, hour, minute, second, 0);
    }
    void Advance(int seconds) { now = now.load() + seconds / 86400.0; }
};

using kit::test::WaitUntil;

// A file that cannot be opened gives an empty string, the same as an empty file.
inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The offline button is enabled while online, so its state tells which mode the window shows.
inline bool Online() { return MainControlProperty(monitor_ids::kOfflineButton, KIT_PROP_ENABLED) == 1; }

class MonitorTest : public kit::test::TempFolderFixture {
protected:
    MonitorTest() : TempFolderFixture("sentrel-") {}

    static void SetUpTestSuite() {
        kit::test::EnsureGui();
        GuiInitApp("SENTREL", "Sentrel");
        // Static, so one module serves all suites in the process, however often this runs.
        static MonitorModule module(0, "SENTREL.hlp", String::Empty());
        SetNationalDateSeparator("/");
    }

    void SetUp() override {
        TempFolderFixture::SetUp();
        port_ = std::make_shared<FakePort>();
        SetActiveSerialPort(port_);
        SetMonitorClock([this] { return clock_.now.load(); }, [this] { return clock_.utcOffset.load(); });
        ClearConnectionTable();
        ElapsedSeconds = 0;  // a new process has timed no session yet
        LaunchedProgram = 0;
        TrafficCounters.receiveBytes = 0;
        TrafficCounters.sendBytes = 0;
        TrafficCounters.receiveCps = 0.0;
        TrafficCounters.sendCps = 0.0;
        TrafficCounters.receiveActive = 0;
        TrafficCounters.sendActive = 0;
    }

    void TearDown() override {
        // Comes first: the threads must have ended before their clock and port are taken away.
        Stop();
        SetMonitorClock({});
        SetActiveSerialPort(nullptr);
        TempFolderFixture::TearDown();
    }

    // What main does up to its message loop, with the given argument.
    void Start(const char* argument = nullptr) {
        kit::test::SaveCommandLine("sentrel", argument);
        MonitorMainWindow.Set(0, monitor_ids::kMainWindow, "Frame", MonitorMainWindowProc);
        ASSERT_NE(MonitorMainWindow.Load(GuiDesktopWindow()), 0);
        kit::test::ProcessEvents();
    }

    // Started with carrier detection off: the user goes online and offline.
    void StartManual() {
        Start();
        // The thread is ended before the mode changes, so it cannot report a carrier while the
        // window switches to manual.
        StopCarrierThread();
        ApplyCarrierMode(0);
        kit::test::ProcessEvents();
    }

    void Stop() {
        StopCarrierThread();
        // The flag is set before the waits, as the monitors would otherwise have no signal to end.
        // The window is unloaded after that. A second call finds no window and skips that part, so
        // a test may stop before TearDown does.
        QueueMonitorStop = 1;
        for (Thread& monitor : QueueMonitorThreads)
            if (monitor) monitor.Wait();
        if (MonitorMainWindow.IsLoaded()) {
            // Cleared first, so that going offline finds no launched program to deal with.
            LaunchedProgram = 0;
            SetOnline(0);
            MonitorMainWindow.Unload();
        }
        kit::test::ProcessEvents();
    }

    // A connection in list 3001 and the table.
    void AddConnection(const char* name, const char* logFile, std::int32_t total = 0, DateValue nextReset = 0.0) {
        _WINDOW list;
        list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
        // The list index is also the index into the table's arrays, so both must be filled
        // together.
        const int index = list.InsertItem(name);
        ConnectionTable.logFile[index] = logFile;
        ConnectionTable.program[index] = "<NONE>";
        ConnectionTable.totalSeconds[index] = total;
        ConnectionTable.nextResetDate[index] = nextReset;
    }
    // As a click on an item would, without the Enter that takes it (which
    // launches the connection's program).
    void Select(int index) {
        _WINDOW list;
        list.Set(MonitorMainWindow, monitor_ids::kConnectionList);
        list.SelectItem(index);
        kit::test::ProcessEvents();
    }
    // Waits until the carrier thread has ended n online phases.
    bool WaitForRearms(int n) {
        return WaitUntil([this, n] {
            const std::vector<unsigned> sleeps = port_->Sleeps();
            // Counts rearm sleeps since the port was made, so n is a total for the whole test, not
            // a number of new ones.
            return std::count(sleeps.begin(), sleeps.end(), CARRIER_REARM_MS) >= n;
        });
    }
    void Tick() {
        // Delivers the tick directly, without waiting for the interval. It does not move the test
        // clock.
        MonitorMainWindow.SendMsg(WM_CONTROL, MPFROM2SHORT(monitor_ids::kTimer, KIT_NOTIFY_TIMER_TICK), 0);
    }
    String Text(int id) { return MainControlText(id); }
    String Title() { return MonitorMainWindow.GetString(KIT_PROP_TEXT); }
    int ErrorBeeps() const {
        int n = 0;
        // Beeps of other kinds are recorded too but not counted.
        for (const kit::RecordedBeep& beep : hook_.Beeps()) n += beep.kind == 2 ? 1 : 0;
        return n;
    }

    kit::TestHook hook_;
    TestClock clock_;
    std::shared_ptr<FakePort> port_;
};

}  // namespace monitor_test

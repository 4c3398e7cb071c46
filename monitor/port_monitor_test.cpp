// The carrier thread and the queue monitors on a scripted port; the port
// from the command line; a port that cannot be watched, told once.
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>

#include "monitor/monitor_test_support.h"

namespace monitor_test {
namespace {

using namespace monitor_ids;

class PortMonitorTest : public MonitorTest {
protected:
    std::vector<kit::RecordedBox> Boxes() {
        kit::test::ProcessEvents();
        return hook_.Boxes();
    }
};

// Clears the calling thread's effective capabilities while it lives, so
// that root meets the permission bits and TIOCEXCL as a user does.
class WithoutPrivileges {
public:
    WithoutPrivileges() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, saved_) != 0) return;
        __user_cap_data_struct cleared[2] = {saved_[0], saved_[1]};
        cleared[0].effective = cleared[1].effective = 0;
        dropped_ = ::syscall(SYS_capset, &header, cleared) == 0;
    }
    ~WithoutPrivileges() {
        if (!dropped_) return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, saved_);
    }
    WithoutPrivileges(const WithoutPrivileges&) = delete;
    WithoutPrivileges& operator=(const WithoutPrivileges&) = delete;
    bool Dropped() const { return dropped_; }

private:
    __user_cap_data_struct saved_[2] = {};
    bool dropped_ = false;
};

// The Linux port, opened as a user without privileges; its sleeps last a
// millisecond.
class UserPort : public SerialPort {
public:
    std::atomic<int> modemPolls{0};
    ModemPoll PollModemInput(const String& device, std::uint8_t& status) override {
        WithoutPrivileges user;
        const ModemPoll poll = linux_->PollModemInput(device, status);
        ++modemPolls;
        return poll;
    }
    bool PollQueueCount(const String& device, bool receive, std::uint32_t& count) override {
        WithoutPrivileges user;
        return linux_->PollQueueCount(device, receive, count);
    }
    void Sleep(unsigned) override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }
    void SetPriority(bool) override {}

private:
    std::unique_ptr<SerialPort> linux_ = MakeLinuxSerialPort();
};

// An environment variable set for one test.
struct ScopedVariable {
    std::string name;
    ScopedVariable(std::string variable, const std::string& value) : name(std::move(variable)) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    ~ScopedVariable() { ::unsetenv(name.c_str()); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;
};

// How an open of path as a user without privileges ends: 0 or its error.
int OpenAsUser(const std::string& path) {
    int error = -1;
    std::thread([&] {
        WithoutPrivileges user;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
        error = fd >= 0 ? 0 : errno;
        if (fd >= 0) ::close(fd);
    }).join();
    return error;
}

// One command line argument and the port number it must produce.
struct ArgumentCase {
    const char* argument;
    short port;
};
// The setting is preset to 9, so that a port read as 0 can be told from a setting left alone.
// "COM" without digits stores 0, while an argument without "COM", or no argument, keeps the 9.
TEST_F(PortMonitorTest, ThePortFromTheCommandLine) {
    const ArgumentCase cases[] = {
        {"com3", 3}, {"COM12", 12}, {"/PORT=COM2", 2}, {"COM", 0}, {"COMX", 0}, {"xCom4y", 4}, {"COM123", 12},
    };
    for (const ArgumentCase& c : cases) {
        MonitorSettings.flags[FLAG_COM_PORT] = 9;
        kit::test::SaveCommandLine("sentrel", c.argument);
        PortFromCommandLine();
        EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], c.port) << c.argument;
    }
    MonitorSettings.flags[FLAG_COM_PORT] = 9;
    kit::test::SaveCommandLine("sentrel", "/quiet");
    PortFromCommandLine();
    EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 9);
    kit::test::SaveCommandLine("sentrel");
    PortFromCommandLine();
    EXPECT_EQ(MonitorSettings.flags[FLAG_COM_PORT], 9);
}

TEST_F(PortMonitorTest, TheCommandLinePortIsWatched) {
    Start("com3");
    // The devices are looked at only after a first poll, since the carrier thread asks about its
    // port on its own time.
    ASSERT_TRUE(WaitUntil([this] { return port_->modemPolls > 0; }));
    EXPECT_EQ(port_->Devices().front(), "COM3");
}

// Two sessions run one after the other. The first has no connection selected and must leave no
// log; the second is logged and also checked for the order of the three polling intervals.
TEST_F(PortMonitorTest, CarrierComesAndGoesAndTheThreadWaitsAgain) {
    port_->carrier = true;  // present when the thread starts
    Start();
    AddConnection("Office", "office.log");
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    // Connected before the connection was chosen: the session counts for none.
    port_->carrier = false;
    ASSERT_TRUE(WaitForRearms(1));
    EXPECT_FALSE(Online());
    // The carrier thread waits for both queue threads before its rearm pause, so they have ended
    // once that pause is seen.
    EXPECT_TRUE(QueueMonitorThreads[0].HasEnded() && QueueMonitorThreads[1].HasEnded());
    EXPECT_FALSE(fs::exists(dir_ / "office.log"));

    Select(0);
    clock_.Set(1997, 12, 19, 9, 5, 3);
    // Sleeps recorded up to here belong to the first session and must not satisfy the waits below.
    const std::size_t before = port_->Sleeps().size();
    const auto sleptAfter = [&](unsigned milliseconds) {
        return WaitUntil([&] {
            // One snapshot supplies both begin and end, since the threads go on sleeping during
            // the search.
            const std::vector<unsigned> sleeps = port_->Sleeps();
            return std::find(sleeps.begin() + static_cast<long>(before), sleeps.end(), milliseconds) != sleeps.end();
        });
    };
    // Waiting for carrier: 1500 ms between polls.
    ASSERT_TRUE(sleptAfter(CARRIER_POLL_MS));
    port_->carrier = true;
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    // Online: 250 ms between polls.
    ASSERT_TRUE(sleptAfter(ONLINE_POLL_MS));
    // The clock moves while the session is open: from 09:05:03 to 10:15:43 is the 001:10:40
    // expected in the log.
    clock_.Set(1997, 12, 19, 10, 15, 43);
    port_->carrier = false;
    // After the session: 1000 ms before waiting again.
    ASSERT_TRUE(WaitForRearms(2));
    EXPECT_FALSE(Online());
    EXPECT_EQ(ReadBytes(dir_ / "office.log"),
              "19/12/97 09:05:03 Connected Office\r\n19/12/97 10:15:43 Disconnected, Online 001:10:40\r\n");
    // The 1 ms sleeps of the queue threads are dropped and repeats are merged, so 1500, 1500, 250,
    // 250, 1000 becomes 1500, 250, 1000.
    std::vector<unsigned> carrierSleeps;
    const std::vector<unsigned> sleeps = port_->Sleeps();
    for (std::size_t i = before; i < sleeps.size(); ++i)
        if (sleeps[i] != QUEUE_POLL_MS && (carrierSleeps.empty() || carrierSleeps.back() != sleeps[i]))
            carrierSleeps.push_back(sleeps[i]);
    // Only the first three are compared, because the thread is already waiting for carrier again
    // and may have slept more.
    EXPECT_EQ(std::vector<unsigned>(carrierSleeps.begin(), carrierSleeps.begin() + 3),
              (std::vector<unsigned>{CARRIER_POLL_MS, ONLINE_POLL_MS, CARRIER_REARM_MS}));
    EXPECT_EQ(MainControlProperty(kOnlineLight, KIT_PROP_PICTURE_INDEX), 0);
}

TEST_F(PortMonitorTest, TheLightsFollowTheQueuesWhileOnline) {
    Start();
    // A long run of 10-byte polls keeps the receive queue busy while the light is checked; the
    // send queue gets no script and its light must stay 0.
    port_->ScriptQueue(true, std::vector<std::uint32_t>(100000, 10));
    port_->carrier = true;
    ASSERT_TRUE(WaitUntil([] { return MainControlProperty(kReceiveLight, KIT_PROP_PICTURE_INDEX) == 1; }));
    EXPECT_EQ(MainControlProperty(kSendLight, KIT_PROP_PICTURE_INDEX), 0);
    // 10 bytes times CPS_FACTOR 32 is 320.
    EXPECT_EQ(TrafficCounters.receiveCps.load(), 320.0);
    // Five polls of 10 bytes reach 50.
    ASSERT_TRUE(WaitUntil([] { return TrafficCounters.receiveBytes >= 50; }));
    // A picture of the online window is written only when this variable names a directory.
    if (const char* out = std::getenv("QV_SHOTS_DIR")) {
        UpdateMonitorDisplay();
        EXPECT_TRUE(kit::test::SavePicture(MonitorMainWindow, (fs::path(out) / "sentrel-online.png").c_str()));
    }
    port_->carrier = false;
    ASSERT_TRUE(WaitForRearms(1));
    EXPECT_FALSE(Online());
    EXPECT_EQ(MainControlProperty(kReceiveLight, KIT_PROP_PICTURE_INDEX), 0);
    // Each counted poll adds 10, so any other remainder would mean a torn or lost count.
    EXPECT_EQ(TrafficCounters.receiveBytes.load() % 10, 0);
}

// The carrier never drops here. The end notice of the launched program closes the session, and the
// thread then finds the same carrier again and opens a second one.
TEST_F(PortMonitorTest, TheLaunchedProgramsEndStartsANewSessionWhileTheCarrierStays) {
    Start();
    AddConnection("Office", "office.log");
    Select(0);
    port_->carrier = true;
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    // The notice below carries the same 7, which ties it to the launched program.
    LaunchedProgram = 7;
    // Five seconds of session time, logged as 000:00:05; the clock then stands still, so the
    // second session starts at 09:05:08 too.
    clock_.Advance(5);
    MonitorMainWindow.SendMsg(WM_APPTERMINATENOTIFY, 7, 0);
    EXPECT_FALSE(Online());
    // The online phase ends, and after the pause the carrier is found again.
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    const std::string log = ReadBytes(dir_ / "office.log");
    EXPECT_EQ(log,
              "19/12/97 09:05:03 Connected Office\r\n19/12/97 09:05:08 Disconnected, Online 000:00:05\r\n"
              "19/12/97 09:05:08 Connected Office\r\n");
    // The rearm pause in the list shows that the thread left its online phase and did not merely
    // go online again within it.
    const std::vector<unsigned> sleeps = port_->Sleeps();
    EXPECT_NE(std::find(sleeps.begin(), sleeps.end(), CARRIER_REARM_MS), sleeps.end());
}

// Going offline from the menu ends the session but not the thread's online phase, as the carrier
// is still up. A new session needs the carrier to drop first.
TEST_F(PortMonitorTest, GoingOfflineByHandKeepsTheThreadOnlineUntilTheCarrierDrops) {
    Start();
    AddConnection("Office", "office.log");
    Select(0);
    port_->carrier = true;
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    ASSERT_TRUE(kit::test::ChooseMenuItem(MonitorMainWindow, kMenuOffline));
    EXPECT_FALSE(Online());
    const int polls = port_->modemPolls;
    // Several more polls with the carrier present give the thread the chance to go online again,
    // which it must not take.
    ASSERT_TRUE(WaitUntil([&] { return port_->modemPolls > polls + 3; }));
    EXPECT_FALSE(Online());  // still the same online phase: no new session
    port_->carrier = false;
    ASSERT_TRUE(WaitForRearms(1));
    const std::string log = ReadBytes(dir_ / "office.log");
    // One line for connecting and one for disconnecting; the later carrier drop must not log a
    // second end.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2);
}

TEST_F(PortMonitorTest, APortThatDoesNotOpenIsPolledForEver) {
    port_->opens = false;
    port_->carrier = true;
    Start();
    ASSERT_TRUE(WaitUntil([this] { return port_->modemPolls > 5; }));
    EXPECT_FALSE(Online());
    const std::vector<unsigned> sleeps = port_->Sleeps();
    // Only the waiting interval appears, so the thread never entered an online phase, although the
    // scripted carrier is on.
    EXPECT_TRUE(std::all_of(sleeps.begin(), sleeps.end(), [](unsigned s) { return s == CARRIER_POLL_MS; }));
}

// An unanswered poll changes nothing in either phase: it does not bring the monitor online, and
// later it does not take it offline.
TEST_F(PortMonitorTest, AFailedQuestionKeepsTheLastStatus) {
    port_->answers = false;
    port_->carrier = true;
    Start();
    const int polls = port_->modemPolls;
    ASSERT_TRUE(WaitUntil([&] { return port_->modemPolls > polls + 5; }));
    EXPECT_FALSE(Online());  // no answer yet counts as no carrier
    port_->answers = true;
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    port_->answers = false;
    // The carrier is gone, but with answers off the thread cannot learn of it.
    port_->carrier = false;
    const int online = port_->modemPolls;
    ASSERT_TRUE(WaitUntil([&] { return port_->modemPolls > online + 5; }));
    EXPECT_TRUE(Online());  // the carrier is still taken as present
}

// The counters are zeroed at the start of an online phase, not at its end, so the last figures
// survive the stop.
TEST_F(PortMonitorTest, StoppingTheCarrierThreadKeepsTheCounters) {
    Start();
    port_->ScriptQueue(false, {7, 7});
    port_->carrier = true;
    ASSERT_TRUE(WaitUntil([] { return TrafficCounters.sendBytes == 14; }));
    StopCarrierThread();
    EXPECT_TRUE(CarrierThread.HasEnded());
    EXPECT_EQ(TrafficCounters.sendBytes.load(), 14);
    // The last packet of 7 times 32 is 224, and the empty polls after it do not reset the rate.
    EXPECT_EQ(TrafficCounters.sendCps.load(), 224.0);
}

// A port the user may not open, one held by another program and one that
// is not a serial port: each is told once, naming the port and its device,
// and polled on quietly; a missing device is not worth a word.
struct TroubleCase {
    const char* name;
    int error;      // the open's error, 0 when the question fails
    const char* says;  // nullptr: nothing
};
TEST_F(PortMonitorTest, APortThatCannotBeWatchedIsToldOnce) {
    const TroubleCase cases[] = {
        {"not allowed", EACCES, "dialout"},
        {"held", EBUSY, "holds the device for itself"},
        {"not a serial port", 0, "does not tell whether a modem has a carrier"},
        {"missing", ENOENT, nullptr},
        {"unplugged", ENODEV, nullptr},
    };
    for (const TroubleCase& c : cases) {
        SCOPED_TRACE(c.name);
        hook_.Clear();
        port_->opens = c.error == 0;
        port_->answers = false;
        port_->error = c.error != 0 ? c.error : ENOTTY;
        Start();
        ASSERT_TRUE(WaitUntil([this] { return port_->modemPolls > 20; }));
        const std::vector<kit::RecordedBox> boxes = Boxes();
        if (c.says == nullptr) {
            EXPECT_TRUE(boxes.empty());
        } else {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_NE(boxes[0].text.Find("COM2 (/dev/ttyS1)"), -1) << boxes[0].text.Std();
            EXPECT_NE(boxes[0].text.Find(c.says), -1) << boxes[0].text.Std();
            EXPECT_EQ(boxes[0].title, String("Sentrel"));
        }
        EXPECT_FALSE(Online());
        Stop();
        port_->modemPolls = 0;
    }
}

TEST_F(PortMonitorTest, ATroubleIsToldAgainOnlyAfterAnotherOne) {
    port_->opens = false;
    port_->error = EBUSY;
    Start();
    const auto pollsFurther = [this] {
        const int polls = port_->modemPolls;
        return WaitUntil([this, polls] { return port_->modemPolls > polls + 5; });
    };
    ASSERT_TRUE(pollsFurther());
    // The communication program lets go of the port and takes it again.
    port_->opens = true;
    ASSERT_TRUE(pollsFurther());
    port_->opens = false;
    ASSERT_TRUE(pollsFurther());
    EXPECT_EQ(Boxes().size(), 1u);
    // Another trouble is told, and then the first one again.
    port_->error = EACCES;
    ASSERT_TRUE(pollsFurther());
    port_->error = EBUSY;
    ASSERT_TRUE(pollsFurther());
    const std::vector<kit::RecordedBox> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_NE(boxes[1].text.Find("dialout"), -1);
    EXPECT_NE(boxes[2].text.Find("holds"), -1);
    // Closing the notebook starts the carrier thread again: nothing new.
    StopCarrierThread();
    StartCarrierThread();
    ASSERT_TRUE(pollsFurther());
    EXPECT_EQ(Boxes().size(), 3u);
}

// The real port on a pseudo-terminal, opened without privileges (root may
// open any device and ignores TIOCEXCL).
class RealPortTroubleTest : public PortMonitorTest {
protected:
    void SetUp() override {
        PortMonitorTest::SetUp();
        userPort_ = std::make_shared<UserPort>();
        SetActiveSerialPort(userPort_);
    }
    void TearDown() override {
        PortMonitorTest::TearDown();
        ::unsetenv("SENTREL_COM2");
    }
    // Starts on device and gives what was told once the port has been
    // polled a while.
    std::vector<kit::RecordedBox> WatchAWhile(const std::string& device) {
        ::setenv("SENTREL_COM2", device.c_str(), 1);
        Start();
        EXPECT_TRUE(WaitUntil([this] { return userPort_->modemPolls > 20; }));
        return Boxes();
    }
    std::shared_ptr<UserPort> userPort_;
};

TEST_F(RealPortTroubleTest, ADeviceTheUserMayNotOpenIsToldOnce) {
    PseudoTerminal modem;
    ASSERT_TRUE(modem.Ready());
    ASSERT_EQ(::chmod(modem.slave.c_str(), 0), 0);
    if (OpenAsUser(modem.slave) != EACCES) GTEST_SKIP() << "privileges cannot be dropped here";
    const std::vector<kit::RecordedBox> boxes = WatchAWhile(modem.slave);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("COM2 (" + modem.slave + ")"), -1) << boxes[0].text.Std();
    EXPECT_NE(boxes[0].text.Find("you may not open the device"), -1) << boxes[0].text.Std();
    EXPECT_FALSE(Online());
}

TEST_F(RealPortTroubleTest, ADeviceHeldByAnotherProgramIsToldOnce) {
    PseudoTerminal modem;
    ASSERT_TRUE(modem.Ready());
    // The communication program takes the port for itself.
    ASSERT_EQ(::ioctl(modem.held, TIOCEXCL), 0);
    if (OpenAsUser(modem.slave) != EBUSY) GTEST_SKIP() << "privileges cannot be dropped here";
    const std::vector<kit::RecordedBox> boxes = WatchAWhile(modem.slave);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("COM2 (" + modem.slave + ")"), -1) << boxes[0].text.Std();
    EXPECT_NE(boxes[0].text.Find("holds the device for itself"), -1) << boxes[0].text.Std();
}

TEST_F(RealPortTroubleTest, ADeviceThatIsNotASerialPortIsToldOnce) {
    const std::vector<kit::RecordedBox> boxes = WatchAWhile("/dev/null");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.Find("COM2 (/dev/null)"), -1) << boxes[0].text.Std();
    EXPECT_NE(boxes[0].text.Find("not the serial port of a modem"), -1) << boxes[0].text.Std();
}

TEST_F(RealPortTroubleTest, AMissingDeviceIsNotWorthAWord) {
    EXPECT_TRUE(WatchAWhile((dir_ / "jürgen's modem").string()).empty());
}

// A whole session on the Linux port: a pseudo-terminal whose carrier the
// test raises and drops (its TIOCMGET answered from a file), with the
// modem's characters in its receive queue.
TEST_F(PortMonitorTest, ASessionOnARealPortLogsItsTwoLinesByteForByte) {
    PseudoTerminal modem;
    ASSERT_TRUE(modem.Ready());
    const fs::path carrierFile = dir_ / "carrier";
    const auto setCarrier = [&](const char* state) { std::ofstream(carrierFile) << state; };
    setCarrier("0");
    const ScopedVariable carrier("SENTREL_CARRIER_FILE", carrierFile.string());
    const ScopedVariable device("SENTREL_COM2", modem.slave);
    SetActiveSerialPort(nullptr);
    Start();
    AddConnection("Büro €", "office.log");
    Select(0);
    kit::test::ProcessEvents(20);
    EXPECT_FALSE(Online());

    clock_.Set(1997, 12, 19, 9, 5, 3);
    setCarrier("1");
    ASSERT_TRUE(WaitUntil([] { return Online(); }));
    // The modem answers: its characters wait in the receive queue (a
    // pseudo-terminal's own output never waits, so nothing is sent).
    ASSERT_EQ(::write(modem.master, "CONNECT 33600\r\n", 15), 15);
    // Nothing reads them, so every poll finds all fifteen.
    ASSERT_TRUE(WaitUntil([] { return TrafficCounters.receiveCps == 15.0 * CPS_FACTOR; }));
    EXPECT_GE(TrafficCounters.receiveBytes.load(), 15);

    clock_.Set(1997, 12, 19, 10, 15, 43);
    setCarrier("0");
    ASSERT_TRUE(WaitUntil([] { return !Online(); }));
    EXPECT_EQ(ReadBytes(dir_ / "office.log"),
              "19/12/97 09:05:03 Connected Büro €\r\n19/12/97 10:15:43 Disconnected, Online 001:10:40\r\n");
    EXPECT_EQ(ConnectionTable.totalSeconds[0], 4240);
    kit::test::ProcessEvents();
    EXPECT_TRUE(hook_.Boxes().empty());
    EXPECT_EQ(ErrorBeeps(), 0);
    Stop();
}

TEST_F(PortMonitorTest, TheLinuxPortWithoutADeviceStaysOfflineAndStopsWhenAsked) {
    ::setenv("SENTREL_COM2", (dir_ / "no-such-tty").c_str(), 1);
    // Replaced before Start, because the thread fetches its port once, when it begins.
    SetActiveSerialPort(nullptr);
    Start();
    kit::test::ProcessEvents(20);
    // Closing must end the carrier thread even though it has never seen a carrier.
    EXPECT_EQ(CloseMonitorMainWindow(), 1);
    EXPECT_TRUE(CarrierThread.HasEnded());
    EXPECT_FALSE(Online());
    ::unsetenv("SENTREL_COM2");
}

// The queue monitor alone, on a script that stops it when it runs out.
TEST(QueueMonitorTest, CountsRatesAndLowersItsPriorityAfterAQuietSpell) {
    // No carrier thread takes part: the queue loop runs on the test's own thread and returns when
    // the script has run out.
    auto port = std::make_shared<FakePort>();
    SetActiveSerialPort(port);
    std::vector<std::uint32_t> script = {10};
    script.insert(script.end(), QUEUE_IDLE_POLLS, 0);  // 160 empty: still time-critical
    script.push_back(0x10005);                         // the low 16 bits count: 5
    script.insert(script.end(), QUEUE_IDLE_POLLS + 1, 0);  // the 161st lowers it
    script.push_back(3);
    port->ScriptQueue(true, script, true);
    // The counters are global and may hold values from an earlier test.
    TrafficCounters.receiveBytes = 0;
    TrafficCounters.receiveCps = 0.0;
    // Left at 1 by an earlier stop, this flag would make the loop return without a poll.
    QueueMonitorStop = 0;
    MonitorReceiveQueue();
    // 10 + 5 + 3 bytes; the rate below comes from the last packet alone, 3 times 32.
    EXPECT_EQ(TrafficCounters.receiveBytes.load(), 18);
    EXPECT_EQ(TrafficCounters.receiveCps.load(), 96.0);
    EXPECT_EQ(TrafficCounters.receiveActive.load(), 0);  // the last poll was empty
    // Raised at the start, lowered in the second quiet spell and raised again by the packet of 3.
    // The first spell, one poll shorter, leaves no entry.
    EXPECT_EQ(port->Priorities(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(port->Devices().front(), "COM" + std::to_string(MonitorSettings.flags[FLAG_COM_PORT]));
    SetActiveSerialPort(nullptr);
}

TEST(QueueMonitorTest, ASendQueueThatDoesNotOpenCountsNothing) {
    auto port = std::make_shared<FakePort>();
    port->opens = false;
    SetActiveSerialPort(port);
    // A value other than 0 shows that the total is left alone, not merely still empty.
    TrafficCounters.sendBytes = 3;
    QueueMonitorStop = 0;
    // MonitorSendQueue blocks this thread until the flag is set, so another thread has to set it.
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        QueueMonitorStop = 1;
    });
    MonitorSendQueue();
    stopper.join();
    EXPECT_EQ(TrafficCounters.sendBytes.load(), 3);
    // Failed polls do not count as idle, so the priority is never lowered.
    EXPECT_EQ(port->Priorities(), (std::vector<bool>{true}));
    SetActiveSerialPort(nullptr);
}

}  // namespace
}  // namespace monitor_test

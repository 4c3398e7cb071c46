#include "monitor/serial_port.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "kit/thread.h"
#include "monitor/port_monitor.h"

namespace {

// The original timer ticks every 32 ms: a shorter sleep lasts one tick,
// which CPS_FACTOR relies on.
constexpr unsigned kTimerTickMs = 32;

std::mutex sleepMutex;
std::condition_variable sleepEnds;

class LinuxSerialPort final : public SerialPort {
public:
    ModemPoll PollModemInput(const String& device, std::uint8_t& status) override {
        ModemPoll poll;
        const int fd = Open(device);
        if (fd < 0) {
            poll.error = errno;
            poll.trouble = OpenTrouble(poll.error);
            return poll;
        }
        poll.opened = true;
        int lines = 0;
        if (::ioctl(fd, TIOCMGET, &lines) == 0) {
            status = (lines & TIOCM_CD) != 0 ? DCD_ON : 0;
        } else {
            poll.error = errno;
            poll.trouble = QuestionTrouble(poll.error);
        }
        ::close(fd);
        return poll;
    }

    bool PollQueueCount(const String& device, bool receive, std::uint32_t& count) override {
        const int fd = Open(device);
        if (fd < 0) return false;
        int queued = 0;
        count = ::ioctl(fd, receive ? TIOCINQ : TIOCOUTQ, &queued) == 0 ? static_cast<std::uint32_t>(queued) : 0;
        ::close(fd);
        return true;
    }

    // At least one tick. A longer sleep ends early when the carrier thread
    // is asked to stop, so that closing the window need not wait out a
    // whole 1.5 s poll interval; it wakes for nothing else (a thread that
    // looked at the flag every tick cost more than its polls).
    void Sleep(unsigned milliseconds) override {
        DosSleep(kTimerTickMs);
        if (milliseconds <= kTimerTickMs) return;
        std::unique_lock<std::mutex> lock(sleepMutex);
        sleepEnds.wait_for(lock, std::chrono::milliseconds(milliseconds - kTimerTickMs),
                           [] { return CarrierStop != 0; });
    }

    // Time-critical +2 is nice -2, idle time nice 19. Going back up from 19
    // needs the privilege to raise priority; without it the thread keeps
    // its normal priority throughout rather than staying low for good.
    void SetPriority(bool timeCritical) override {
        const auto self = static_cast<id_t>(::gettid());
        if (timeCritical) {
            SetThreadNice(-2);
        } else {
            errno = 0;
            const int nice = ::getpriority(PRIO_PROCESS, self);
            if (errno == 0 && nice < 0) SetThreadNice(19);
        }
    }

private:
    // Read-only, no controlling terminal, never waiting for carrier.
    // The path is worked out once per thread and device, not at every poll.
    static int Open(const String& device) {
        thread_local String cachedDevice;
        thread_local String cachedPath;
        if (!(device == cachedDevice)) {
            cachedDevice = device;
            cachedPath = SerialDevicePath(device);
        }
        if (cachedPath.IsEmpty()) {
            errno = ENOENT;
            return -1;
        }
        return ::open(cachedPath.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    }
};

std::mutex portMutex;
std::shared_ptr<SerialPort> activePort;

}  // namespace

void EndPortSleeps() {
    std::lock_guard<std::mutex> lock(sleepMutex);
    sleepEnds.notify_all();
}

std::unique_ptr<SerialPort> MakeLinuxSerialPort() { return std::make_unique<LinuxSerialPort>(); }

String SerialDevicePath(const String& device) {
    const String upper = device.Upper();
    if (upper.Left(3) != String("COM")) return String::Empty();
    const String number = device.Mid(3);
    if (number.IsEmpty()) return String::Empty();
    const std::string variable = "SENTREL_COM" + number.Std();
    if (const char* named = std::getenv(variable.c_str()); named != nullptr && *named != '\0') return String(named);
    long n = 0;
    for (int i = 0; i < number.Length(); ++i) {
        if (number[i] < '0' || number[i] > '9') return String::Empty();
        n = n * 10 + (number[i] - '0');
        if (n > 32767) return String::Empty();  // no port number is longer than a short
    }
    if (n < 1) return String::Empty();
    return String("/dev/ttyS") + GuiStr(n - 1);
}

PortTrouble OpenTrouble(int error) {
    switch (error) {
        case 0: return PortTrouble::kNone;
        // No such file, or a device file with no driver or hardware behind it.
        case ENOENT:
        case ENODEV:
        case ENXIO:
        case EIO: return PortTrouble::kAbsent;
        case EACCES:
        case EPERM: return PortTrouble::kDenied;
        case EBUSY: return PortTrouble::kHeld;
        default: return PortTrouble::kFailed;
    }
}

PortTrouble QuestionTrouble(int error) {
    switch (error) {
        case 0: return PortTrouble::kNone;
        // A serial device whose hardware is missing or was unplugged.
        case EIO:
        case ENODEV:
        case ENXIO: return PortTrouble::kAbsent;
        default: return PortTrouble::kRefused;
    }
}

std::shared_ptr<SerialPort> ActiveSerialPort() {
    std::lock_guard<std::mutex> lock(portMutex);
    if (!activePort) activePort = MakeLinuxSerialPort();
    return activePort;
}

void SetActiveSerialPort(std::shared_ptr<SerialPort> port) {
    std::lock_guard<std::mutex> lock(portMutex);
    activePort = std::move(port);
}

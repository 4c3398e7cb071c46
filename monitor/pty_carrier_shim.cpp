// For tests and benchmarks: a pseudo-terminal has no modem lines, so its
// TIOCMGET fails. While SENTREL_CARRIER_FILE names a file, this ioctl
// answers TIOCMGET on a pseudo-terminal's slave end with the carrier that
// file holds ("1": carrier present, anything else: none) and passes every
// other call on. Linked into the monitor's tests; built as a library to be
// preloaded into sentrel for a benchmark.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>

namespace {

// Majors of the slave ends of Unix 98 pseudo-terminals.
constexpr unsigned kFirstPtySlaveMajor = 136;
constexpr unsigned kLastPtySlaveMajor = 143;

bool IsPseudoTerminalSlave(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISCHR(info.st_mode)) return false;
    const unsigned major = ::major(info.st_rdev);
    return major >= kFirstPtySlaveMajor && major <= kLastPtySlaveMajor;
}

// Whether the carrier file says "1"; false (no answer) when none is named.
bool CarrierFileNamed(bool& carrier) {
    const char* name = std::getenv("SENTREL_CARRIER_FILE");
    if (name == nullptr || *name == '\0') return false;
    carrier = false;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return true;
    char first = 0;
    carrier = ::read(fd, &first, 1) == 1 && first == '1';
    ::close(fd);
    return true;
}

using IoctlFunction = int (*)(int, unsigned long, ...);

IoctlFunction RealIoctl() {
    static const auto real = reinterpret_cast<IoctlFunction>(::dlsym(RTLD_NEXT, "ioctl"));
    return real;
}

}  // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
    va_list arguments;
    va_start(arguments, request);
    void* argument = va_arg(arguments, void*);
    va_end(arguments);
    bool carrier = false;
    if (request == TIOCMGET && argument != nullptr && CarrierFileNamed(carrier) && IsPseudoTerminalSlave(fd)) {
        *static_cast<int*>(argument) = TIOCM_DSR | TIOCM_CTS | (carrier ? TIOCM_CD : 0);
        return 0;
    }
    return RealIoctl()(fd, request, argument);
}

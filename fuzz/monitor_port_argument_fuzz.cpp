// Sentrel's outside inputs that are not files: the first command-line
// argument (the COM port), the device a SENTREL_COMn variable names, and
// the numbers of a connection read back from a damaged profile (a total and
// a next reset date), shown as the main window shows them.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/app.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_records.h"
#include "monitor/port_monitor.h"
#include "monitor/serial_port.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::int32_t total = 0;
    double nextReset = 0.0;
    short day = 0;
    if (size >= 14) {
        std::memcpy(&total, data, 4);
        std::memcpy(&nextReset, data + 4, 8);
        std::memcpy(&day, data + 12, 2);
        data += 14;
        size -= 14;
    }
    std::string argument(reinterpret_cast<const char*>(data), size);
    argument = argument.substr(0, argument.find('\0'));

    char program[] = "sentrel";
    char* argv[] = {program, argument.data(), nullptr};
    GuiSaveCmdLine(2, argv);
    MonitorSettings.flags[FLAG_COM_PORT] = 2;
    PortFromCommandLine();
    const String device = "COM" + GuiStr(MonitorSettings.flags[FLAG_COM_PORT]);
    const String path = SerialDevicePath(device);
    if (!path.IsEmpty() && path.Left(9) != String("/dev/ttyS")) std::abort();
    (void)SerialDevicePath(String(argument));

    SetMonitorClock([] { return MakeDateValue(1997, 3, 15, 12, 0, 0, 0); });
    const String duration = MonitorDurationText(total);
    if (duration.Length() < 9) std::abort();
    (void)ZeroPadSigned(String(argument), day);
    const DateValue next = NextResetDate(day);
    if (DateDay(next) < 1 || DateDay(next) > 28) std::abort();
    (void)DaysSinceReset(nextReset);
    (void)NextResetDate(static_cast<short>(DateDay(nextReset)));
    MonitorSettings.logPath = "/tmp/";
    (void)ResolveLogFileName(String(argument));
    return 0;
}

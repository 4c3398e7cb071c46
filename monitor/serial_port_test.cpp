// The Linux port on a pseudo-terminal: the device names and the queue count.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <sys/resource.h>

#include <cstdlib>
#include <thread>

#include "monitor/serial_port.h"

namespace {

// COMn maps to ttyS(n-1), so COM0 has no device. The minus sign is refused as a non-digit, and the
// long number is given up at its sixth digit, when 110221 exceeds 32767, well before the sum could
// overflow.
TEST(SerialPortTest, DeviceNames) {
    ::unsetenv("SENTREL_COM2");
    EXPECT_EQ(SerialDevicePath("COM2"), String("/dev/ttyS1"));
    EXPECT_EQ(SerialDevicePath("COM1"), String("/dev/ttyS0"));
    EXPECT_EQ(SerialDevicePath("COM12"), String("/dev/ttyS11"));
    EXPECT_EQ(SerialDevicePath("COM0"), String::Empty());
    EXPECT_EQ(SerialDevicePath("COM-1"), String::Empty());
    EXPECT_EQ(SerialDevicePath("COM"), String::Empty());
    EXPECT_EQ(SerialDevicePath("COM110221021022100221021"), String::Empty());
    EXPECT_EQ(SerialDevicePath("com3"), String("/dev/ttyS2"));
    ::setenv("SENTREL_COM2", "/dev/ttyUSB0", 1);
    // A set variable wins over the numbering.
    EXPECT_EQ(SerialDevicePath("COM2"), String("/dev/ttyUSB0"));
    ::unsetenv("SENTREL_COM2");
}

TEST(SerialPortTest, APseudoTerminalAnswersItsQueueAndAMissingDeviceDoesNotOpen) {
    // The slave side can be opened only after grantpt and unlockpt have succeeded on the master.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const char* slave = ::ptsname(master);
    ASSERT_NE(slave, nullptr);
    // Kept open, as the communication program keeps the port open.
    const int held = ::open(slave, O_RDWR | O_NOCTTY);
    ASSERT_GE(held, 0);
    ::setenv("SENTREL_COM7", slave, 1);
    auto port = MakeLinuxSerialPort();

    // The newline matters: in the terminal's default line mode the queue count covers finished
    // lines only.
    ASSERT_EQ(::write(master, "hello\n", 6), 6);
    std::uint32_t count = 99;
    // The bytes may reach the slave side a little after the write, so the poll is repeated, up to
    // 1000 times with a millisecond between.
    for (int tries = 0; tries < 1000 && count != 6; ++tries) {
        ASSERT_TRUE(port->PollQueueCount("COM7", true, count));
        if (count != 6) ::usleep(1000);
    }
    EXPECT_EQ(count, 6u);
    // A pseudo-terminal has no modem lines: the question fails and the
    // status stays as it was.
    std::uint8_t status = 0x5A;
    EXPECT_TRUE(port->PollModemInput("COM7", status));
    // 0x5A has bits outside DCD_ON, so an untouched status can be told from an answered one, which
    // is 0 or 0x80.
    EXPECT_TRUE(status == 0x5A || (status & ~DCD_ON) == 0);

    ::setenv("SENTREL_COM8", "/nonexistent/tty", 1);
    EXPECT_FALSE(port->PollModemInput("COM8", status));
    EXPECT_FALSE(port->PollQueueCount("COM8", false, count));
    ::unsetenv("SENTREL_COM8");
    ::unsetenv("SENTREL_COM7");
    ::close(held);
    ::close(master);
}

// Priorities on a thread of its own: low only where it can come back.
TEST(SerialPortTest, ThePriorityGoesDownOnlyWhereItCanComeBackUp) {
    // Nice values belong to a single thread on Linux, so whatever is left behind ends with this
    // one.
    std::thread([] {
        auto port = MakeLinuxSerialPort();
        const auto self = static_cast<id_t>(::gettid());
        port->SetPriority(true);
        const int raised = ::getpriority(PRIO_PROCESS, self);
        port->SetPriority(false);
        const int lowered = ::getpriority(PRIO_PROCESS, self);
        port->SetPriority(true);
        const int again = ::getpriority(PRIO_PROCESS, self);
        // A negative value shows that raising is permitted. Otherwise SetPriority(false) finds
        // nice not below 0 and changes nothing, so all three readings agree.
        if (raised < 0) {  // privileged
            EXPECT_EQ(raised, -2);
            EXPECT_EQ(lowered, 19);
            EXPECT_EQ(again, -2);
        } else {
            EXPECT_EQ(lowered, raised);
            EXPECT_EQ(again, raised);
        }
    }).join();
}

}  // namespace

// The COM port as the port monitor sees it: each poll opens the device,
// asks one question and closes it again. Tests put a fake in its place.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/string.h"

inline constexpr std::uint8_t DCD_ON = 0x80;

// Why a poll of the modem signals told nothing.
enum class PortTrouble : std::uint8_t {
    kNone,     // answered
    kAbsent,   // no device of that name, or none behind it: nothing to tell
    kDenied,   // the user may not open it
    kHeld,     // another program holds it for itself
    kRefused,  // it opens but does not tell its modem signals
    kFailed,   // it does not open for another reason
};

// What a poll of the modem signals came to; true when the device opened.
struct ModemPoll {
    bool opened = false;
    PortTrouble trouble = PortTrouble::kNone;
    int error = 0;  // the system's error number behind the trouble
    explicit operator bool() const { return opened; }
};

class SerialPort {
public:
    virtual ~SerialPort() = default;
    // Modem input signals of device ("COM2"); status changes only when the
    // question was answered.
    virtual ModemPoll PollModemInput(const String& device, std::uint8_t& status) = 0;
    // Characters in the receive (receive true) or transmit queue, in the
    // low 16 bits. False when the device does not open; the count is 0
    // when the question was not answered.
    virtual bool PollQueueCount(const String& device, bool receive, std::uint32_t& count) = 0;
    // The thread's sleep between polls (milliseconds of the original timer).
    virtual void Sleep(unsigned milliseconds) = 0;
    // The calling thread's priority: true time-critical, false idle time.
    virtual void SetPriority(bool timeCritical) = 0;
};

// The Linux port: COMn is the device named by the environment variable
// SENTREL_COMn, else /dev/ttyS(n-1).
std::unique_ptr<SerialPort> MakeLinuxSerialPort();
String SerialDevicePath(const String& device);
// The trouble an open that failed with error, or a question about the modem
// signals that failed with error, stands for.
PortTrouble OpenTrouble(int error);
PortTrouble QuestionTrouble(int error);

// Ends the Linux port's sleeps that wait for CarrierStop (once it is set).
void EndPortSleeps();

// The port in use (the Linux port unless a test set another).
std::shared_ptr<SerialPort> ActiveSerialPort();
void SetActiveSerialPort(std::shared_ptr<SerialPort> port);  // null: the Linux port

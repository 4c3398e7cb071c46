/*
 * Polls one COM port for a modem's carrier and, while it is there, measures the traffic in the
 * port's two queues. StartCarrierThread runs WatchCarrier, which goes online when the carrier
 * appears, starts a receive and a send monitor, and waits for both to end before it looks for a
 * carrier again. The threads steer each other through two stop flags and pass their figures on in
 * TrafficCounters. A port that cannot be watched is reported from the carrier poll, with the last
 * report remembered under a mutex.
 */
#include "monitor/port_monitor.h"

#include <limits>
#include <mutex>
#include <system_error>

#include "kit/app.h"
#include "kit/window.h"
#include "monitor/connection_session.h"
#include "monitor/monitor_main_window.h"
#include "monitor/monitor_records.h"
#include "monitor/serial_port.h"
#include "monitor/window_objects.h"

using namespace monitor_ids;

std::atomic<std::int16_t> CarrierStop{0};
// Nonzero ends both queue monitors and also WatchCarrier's online loop, so another thread can
// close the online phase while the carrier stays.
std::atomic<std::int16_t> QueueMonitorStop{0};
Thread CarrierThread;
Thread QueueMonitorThreads[2];
TrafficCountersRecord TrafficCounters;

namespace {

String DeviceName() { return "COM" + GuiStr(MonitorSettings.flags[FLAG_COM_PORT]); }

void ZeroTrafficCounters() {
    TrafficCounters.receiveBytes = 0;
    TrafficCounters.receiveCps = 0.0;
    TrafficCounters.sendBytes = 0;
    TrafficCounters.sendCps = 0.0;
}

// The trouble last told for a device: a trouble is told once, and again
// only after another one was told.
std::mutex troubleMutex;
// Read and written together with toldTrouble under troubleMutex. Held, denied, held gives three
// notices; held, working, held gives one.
String toldDevice;
PortTrouble toldTrouble = PortTrouble::kNone;

String ErrorText(int error) { return String(std::generic_category().message(error)); }

String PortTroubleText(const String& device, const String& path, const ModemPoll& poll) {
    const String port = device + " (" + path + ")";
    const String untilThen = " Until then Sentrel sees no connection on this port, so none is timed or logged.";
    switch (poll.trouble) {
        case PortTrouble::kDenied:
            return "Sentrel cannot watch " + port +
                   ": you may not open the device. Ask for your user to be added to the group the device "
                   "belongs to (usually \"dialout\"), then log in again." + untilThen;
        case PortTrouble::kHeld:
            return "Sentrel cannot watch " + port +
                   ": another program, probably your communication program, holds the device for itself." +
                   " Sentrel sees no connection on this port while it does, so none is timed or logged.";
        case PortTrouble::kRefused:
            return "Sentrel cannot watch " + port + ": the device does not tell whether a modem has a carrier (" +
                   ErrorText(poll.error) + "), so it is not the serial port of a modem. Choose your modem's port " +
                   "under File > Properties > Port, or name its device with SENTREL_" + device.Upper() + ".";
        default:
            return "Sentrel cannot watch " + port + ": the device cannot be opened (" + ErrorText(poll.error) + ")." +
                   untilThen;
    }
}

// Tells the user once why the port cannot be watched; a device that is not
// there is not worth a word (most machines have no modem on most ports).
void TellPortTrouble(const String& device, const ModemPoll& poll) {
    // A poll without trouble returns before the memory is touched, so a port that recovers and
    // then fails in the same way stays silent.
    if (poll.trouble == PortTrouble::kNone || poll.trouble == PortTrouble::kAbsent) return;
    {
        std::lock_guard<std::mutex> lock(troubleMutex);
        if (toldTrouble == poll.trouble && toldDevice == device) return;
        toldDevice = device;
        toldTrouble = poll.trouble;
    }
    // The lock is already released here, so building and queuing the notice holds up no other user
    // of the memory.
    ShowNoticeLater(PortTroubleText(device, SerialDevicePath(device), poll));
}

ModemPoll PollCarrier(SerialPort& port, const String& device, std::uint8_t& status) {
    const ModemPoll poll = port.PollModemInput(device, status);
    TellPortTrouble(device, poll);
    return poll;
}

// The device name is read once, so a changed port setting counts from the next start of the
// thread. A failed poll leaves counters and idle count as they were.
void MonitorQueue(bool receive) {
    const std::shared_ptr<SerialPort> port = ActiveSerialPort();
    const String device = DeviceName();
    std::atomic<std::int32_t>& bytes = receive ? TrafficCounters.receiveBytes : TrafficCounters.sendBytes;
    std::atomic<double>& cps = receive ? TrafficCounters.receiveCps : TrafficCounters.sendCps;
    std::atomic<std::int16_t>& active = receive ? TrafficCounters.receiveActive : TrafficCounters.sendActive;
    port->SetPriority(true);
    std::int16_t idle = 0;  // -1: the priority has been lowered
    while (QueueMonitorStop == 0) {
        std::uint32_t packet = 0;
        if (port->PollQueueCount(device, receive, packet)) {
            const std::uint16_t n = static_cast<std::uint16_t>(packet & 0xFFFF);
            if (n > 0) {
                // Ten characters waiting give 10 * 32 = 320. Empty polls do not reset the rate, so
                // it keeps the last nonzero reading.
                cps = static_cast<double>(n) * CPS_FACTOR;
                // A very long session stops at the largest count instead of wrapping.
                const std::int32_t before = bytes;
                // Compares by subtraction because before + n could itself overflow. With n = 10, a
                // count above 2147483637 becomes 2147483647.
                bytes = before > std::numeric_limits<std::int32_t>::max() - n ? std::numeric_limits<std::int32_t>::max()
                                                                               : before + n;
                active = 1;
                if (idle == -1) port->SetPriority(true);
                idle = 0;
            } else {
                active = 0;
                // The 161st empty poll in a row lowers the priority; -1 then stops the counting
                // until characters arrive.
                if (idle != -1 && ++idle > QUEUE_IDLE_POLLS) {
                    port->SetPriority(false);
                    idle = -1;
                }
            }
        }
        port->Sleep(QUEUE_POLL_MS);
    }
}

}  // namespace

void PortFromCommandLine() {
    if (GuiCmdLineCnt() < 2) return;
    const String argument = GuiCmdLineArg(1).Upper();
    const int at = argument.Find("COM");
    if (at < 0) return;
    // Takes at most two characters after COM, wherever it stands: "/PORT=COM2" gives 2, "COM123"
    // gives 12 and "COMX" gives 0.
    const double number = GuiVal(argument.Mid(at + 3, 2));
    MonitorSettings.flags[FLAG_COM_PORT] = static_cast<std::int16_t>(static_cast<short>(number));
}

// Each pass of the outer loop is one wait for a carrier plus the online phase that follows it.
void WatchCarrier() {
    const std::shared_ptr<SerialPort> port = ActiveSerialPort();
    const String device = DeviceName();
    // Kept between polls, so a poll that leaves it unwritten is judged by the last answer.
    std::uint8_t status = 0;  // no carrier until a poll answers
    while (CarrierStop == 0) {
        bool carrier = false;
        while (CarrierStop == 0) {
            if (PollCarrier(*port, device, status) && (status & DCD_ON) != 0) {
                // Cleared before going online, so that the end of the launched
                // program, which may come while SetOnline runs, is not lost.
                QueueMonitorStop = 0;
                SetOnline(1);
                carrier = true;
                break;
            }
            port->Sleep(CARRIER_POLL_MS);
        }
        if (!carrier) continue;

        ZeroTrafficCounters();
        // A stop may have arrived while SetOnline ran; no queue monitors are started then.
        if (CarrierStop == 1) continue;
        QueueMonitorThreads[0] = GuiCreateThread(MonitorReceiveQueue, 0, GuiNullWindow());
        QueueMonitorThreads[1] = GuiCreateThread(MonitorSendQueue, 0, GuiNullWindow());

        // Only a dropped carrier calls SetOnline(0) here; when a stop flag ends the loop, this
        // thread leaves the online state alone.
        while (CarrierStop == 0 && QueueMonitorStop == 0) {
            if (PollCarrier(*port, device, status)) {
                if ((status & DCD_ON) == 0) {
                    SetOnline(0);
                    break;
                }
                SetMainControlProperty(kReceiveLight, KIT_PROP_PICTURE_INDEX, TrafficCounters.receiveActive != 0 ? 1 : 0);
                SetMainControlProperty(kSendLight, KIT_PROP_PICTURE_INDEX, TrafficCounters.sendActive != 0 ? 1 : 0);
            }
            port->Sleep(ONLINE_POLL_MS);
        }

        // Both monitors must have ended before the next pass clears this flag and the counters;
        // one still running would miss the stop and count on.
        QueueMonitorStop = 1;
        QueueMonitorThreads[1].Wait();
        QueueMonitorThreads[0].Wait();
        port->Sleep(CARRIER_REARM_MS);
    }
}

void ForgetPortTroubles() {
    std::lock_guard<std::mutex> lock(troubleMutex);
    // No told trouble is ever kNone, so the next one to be reported differs from the memory and is
    // told.
    toldDevice = String::Empty();
    toldTrouble = PortTrouble::kNone;
}

void MonitorReceiveQueue() { MonitorQueue(true); }
void MonitorSendQueue() { MonitorQueue(false); }

void StopCarrierThread() {
    // Set before the sleeps are ended, so that the thread finds it on waking instead of starting
    // another pause. As WatchCarrier waits for its queue monitors, they have ended too when this
    // returns.
    CarrierStop = 1;
    EndPortSleeps();
    if (CarrierThread) CarrierThread.Wait();
}

void StartCarrierThread() {
    // Cleared before the thread exists, or WatchCarrier could see the old stop and return at once.
    // An earlier carrier thread must have been stopped first, since its handle is overwritten.
    CarrierStop = 0;
    CarrierThread = GuiCreateThread(WatchCarrier, 0, GuiNullWindow());
}

// The threads that poll the COM port: the carrier thread and the two queue
// monitors, the counters they fill, and the port from the command line.
#pragma once

#include <atomic>
#include <cstdint>

#include "kit/thread.h"

inline constexpr unsigned CARRIER_POLL_MS = 1500;
inline constexpr unsigned ONLINE_POLL_MS = 250;
inline constexpr unsigned CARRIER_REARM_MS = 1000;
inline constexpr unsigned QUEUE_POLL_MS = 1;
inline constexpr int QUEUE_IDLE_POLLS = 160;
inline constexpr int CPS_FACTOR = 32;

extern std::atomic<std::int16_t> CarrierStop;
extern std::atomic<std::int16_t> QueueMonitorStop;
extern Thread CarrierThread;
extern Thread QueueMonitorThreads[2];  // receive, send

struct TrafficCountersRecord {
    std::atomic<std::int32_t> receiveBytes{0};
    std::atomic<std::int32_t> sendBytes{0};
    std::atomic<double> receiveCps{0.0};
    std::atomic<double> sendCps{0.0};
    std::atomic<std::int16_t> receiveActive{0};
    std::atomic<std::int16_t> sendActive{0};
};
extern TrafficCountersRecord TrafficCounters;

void PortFromCommandLine();
void WatchCarrier();
void MonitorReceiveQueue();
void MonitorSendQueue();
// Stops the carrier thread and waits for it (the wait serves the window
// calls the thread makes meanwhile).
void StopCarrierThread();
void StartCarrierThread();
// The carrier thread tells why the port cannot be watched once per trouble
// and device; a new start of the program tells it again.
void ForgetPortTroubles();

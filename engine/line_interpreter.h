// The line interpreter: turns accepted log lines into events and totals.
#pragma once

#include <cstdint>
#include <string_view>

#include "kit/date.h"
#include "kit/string.h"

// The most bytes of a service text a connect line puts into the service
// table; a longer one (a damaged log) is cut there.
inline constexpr int kServiceTextLimit = 1024;

// Transfer states.
enum : std::int16_t {
    TRANSFER_NONE = 0,
    TRANSFER_UPLOAD_ANNOUNCED = -1,
    TRANSFER_DOWNLOAD_ANNOUNCED = -2,
    TRANSFER_UPLOAD_RUNNING = 1,
    TRANSFER_DOWNLOAD_RUNNING = 2,
};

// The interpreter's state between lines; reset by the log reader before each
// read.
struct InterpreterStateRecord {
    std::int16_t connected = 0;
    std::int16_t transferState = TRANSFER_NONE;
    DateValue connectDate = 0.0;
    std::int32_t connectTime = 0;    // seconds since midnight of the connect line
    std::int32_t transferStart = 0;  // seconds since midnight when the transfer began
    std::int32_t transferSize = 0;   // bytes of the running transfer
    String transferFileName;
    // Presence flags, set 1: the keys are not the empty text.
    std::int16_t hasConnectMsg = 0;   // connectmsg
    std::int16_t hasDconnectMsg = 0;  // dconnectmsg
    std::int16_t hasEtimeCor = 0;     // etimecor1
    std::int16_t hasDurCor = 0;       // durcor1
    std::int16_t hasCostCor = 0;      // costcor1
    // Presence flags, set 2.
    std::int16_t hasUpMsg = 0;        // upmsg
    std::int16_t hasDownMsg = 0;      // downmsg
    std::int16_t hasBeginMsg = 0;     // beginmsg
    std::int16_t hasEndMsg = 0;       // endmsg
    std::int16_t hasTransTimeCor = 0; // transtimecor1
};

extern InterpreterStateRecord InterpreterState;

// The ten presence flags from the report format in use. The messages and
// the coordinates of the report format are taken with them, for the lines
// that follow.
void SetPresenceFlags();
// Everything the log reader resets before a read: the interpreter state,
// ReportDateRange, the tables (ServiceTotals current index -1 and last index
// 0, EventTable last index -1 and open connection 0), the presence flags, the
// next billing start of FreeTimeAllowance, and the once-per-read notices of
// call pricing.
void ResetInterpreterForRead();

// One accepted line, in log order: its date, its time of day in seconds
// (12-hour times already corrected), the line with its tabs expanded, and the
// size multiplier (1 or 1024).
void InterpretLogLine(DateValue date, std::int32_t time, const String& line, std::int16_t multiplier);
// The same for a line that is not a String (the reader's view of its block).
void InterpretLogLine(DateValue date, std::int32_t time, std::string_view line, std::int16_t multiplier);
// Closes the running transfer at the line's date and end time.
void RecordTransfer(DateValue date, std::int32_t endTime, const String& line);
// 1 (accept) or 0 (reject): a list of up to 10 comma-separated words, each
// matching when the upper-cased text contains the upper-cased word; include
// non-zero accepts on the first match, 0 rejects on it. An empty list accepts.
std::int16_t MatchesWordList(const String& list, const String& text, std::int16_t include);

// The event table, the per-service totals and the date range of a log read.
#pragma once

#include <cstdint>

#include "kit/date.h"
#include "kit/scaled.h"
#include "kit/string.h"

// Room of the arrays. The capacity values the interpreter honours are the
// fields below, set at start-up by InitAnalysisTables (never above the room).
inline constexpr int kEventTableSize = 3500;
inline constexpr int kServiceTotalsSize = 50;

// Event kinds.
enum : std::int16_t { EVENT_CONNECTION = 0, EVENT_UPLOAD = 1, EVENT_DOWNLOAD = 2 };

// One event per connection and per transfer, in log order.
struct EventTableRecord {
    std::int16_t service[kEventTableSize];   // index into ServiceTotals
    DateValue date[kEventTableSize];         // connection: connect line; transfer: closing line
    std::int32_t start[kEventTableSize];     // seconds since midnight
    std::int32_t duration[kEventTableSize];  // seconds; 0 until the connection is closed
    float cost[kEventTableSize];             // connections only; 0.0 until closed
    std::int16_t kind[kEventTableSize];      // EVENT_CONNECTION, EVENT_UPLOAD, EVENT_DOWNLOAD
    String text[kEventTableSize];            // transferred file's name; empty for connections
    std::int32_t bytes[kEventTableSize];     // bytes transferred; 0 for connections
    std::int16_t lastIndex = -1;             // -1: empty
    std::int16_t openConnection = 0;         // event of the connection most recently appended
    std::int16_t capacity = kEventTableSize;
};

// Sums per service seen in the log.
struct ServiceTotalsRecord {
    String name[kServiceTotalsSize];  // as first seen in a connect line
    std::int32_t connections[kServiceTotalsSize];
    std::int32_t connectSeconds[kServiceTotalsSize];
    float cost[kServiceTotalsSize];
    std::int32_t transfers[kServiceTotalsSize];
    std::int32_t transferSeconds[kServiceTotalsSize];
    std::int32_t transferBytes[kServiceTotalsSize];
    std::int16_t currentIndex = -1;  // service of the connection being read; -1: table empty
    std::int16_t lastIndex = 0;      // meaningful only while currentIndex is not -1
    std::int16_t capacity = kServiceTotalsSize;
};

// The exact running sums of a service or of a report block. The 32-bit
// fields of the records lose cents and clamp bytes on a long log; these are
// what the reports show, converted once per line.
struct ExactSums {
    std::int64_t calls = 0;
    std::int64_t connectSeconds = 0;
    Scaled cost;
    std::int64_t files = 0;
    std::int64_t transferSeconds = 0;
    std::int64_t transferBytes = 0;
    // A cost no decimal holds (no number, or beyond cents' reach of a float)
    // makes the sum the float one, as the 32-bit record has it.
    float binaryCost = 0.0f;
    bool costBeyondDecimals = false;

    void AddCost(float amount);
    void Add(const ExactSums& other);
};

// First and last connection date of the log read; 0.0 means none.
struct ReportDateRangeRecord {
    DateValue first = 0.0;  // from the first accepted connect line
    DateValue last = 0.0;   // connect date of the connection closed most recently
};

extern EventTableRecord EventTable;
extern ServiceTotalsRecord ServiceTotals;
extern ReportDateRangeRecord ReportDateRange;
// The exact sums of each service of ServiceTotals, by the same index; kept
// beside its 32-bit fields by the interpreter.
extern ExactSums ServiceExactSums[kServiceTotalsSize];

// What the application module does at start: capacities 3500 and 50, every
// numeric array 0 (texts untouched).
void InitAnalysisTables();
// Empties both tables (ServiceTotals current index and EventTable last index
// -1), as the main window's initialisation and the format-file list do.
void EmptyAnalysisTables();

// Days covered by ReportDateRange: |last - first| + 1, as a 16-bit number.
// Equal dates, and two empty dates, give 1. When only one of the dates is set
// (connections opened but none closed) the range is that one day: 1.
std::int16_t DaysBetweenEvents();

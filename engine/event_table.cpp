/*
 * Holds the tables shared by log reading and the reports, and the sums that keep costs in exact
 * decimals. InitAnalysisTables zeroes the numbers in the rows, while EmptyAnalysisTables marks the
 * tables as having no rows; neither does the other's work.
 */
#include "engine/event_table.h"

#include <algorithm>
#include <cmath>
#include <limits>

EventTableRecord EventTable;
ServiceTotalsRecord ServiceTotals;
ReportDateRangeRecord ReportDateRange;
ExactSums ServiceExactSums[kServiceTotalsSize];

namespace {

// Beyond this a float has no cents left to keep.
constexpr float kDecimalRange = 1.0e15f;

}  // namespace

// The binary sum takes every amount. The exact one stops for good at the first amount that is too
// large, infinite or NaN, and the flag records that it is no longer complete.
void ExactSums::AddCost(float amount) {
    binaryCost += amount;
    // Negated so that NaN, for which every comparison is false, also sets the flag.
    if (!(std::fabs(amount) < kDecimalRange)) costBeyondDecimals = true;
    if (!costBeyondDecimals && amount != 0.0f) cost += Scaled::FromFloat(amount);
}

void ExactSums::Add(const ExactSums& other) {
    calls += other.calls;
    connectSeconds += other.connectSeconds;
    cost += other.cost;
    files += other.files;
    transferSeconds += other.transferSeconds;
    transferBytes += other.transferBytes;
    binaryCost += other.binaryCost;
    // One incomplete part makes the whole sum incomplete.
    costBeyondDecimals = costBeyondDecimals || other.costBeyondDecimals;
}

// The row indexes, like the service names, keep their values here.
void InitAnalysisTables() {
    ServiceTotals.capacity = kServiceTotalsSize;
    std::fill(std::begin(ServiceTotals.connections), std::end(ServiceTotals.connections), 0);
    std::fill(std::begin(ServiceTotals.connectSeconds), std::end(ServiceTotals.connectSeconds), 0);
    std::fill(std::begin(ServiceTotals.cost), std::end(ServiceTotals.cost), 0.0f);
    std::fill(std::begin(ServiceTotals.transfers), std::end(ServiceTotals.transfers), 0);
    std::fill(std::begin(ServiceTotals.transferSeconds), std::end(ServiceTotals.transferSeconds), 0);
    std::fill(std::begin(ServiceTotals.transferBytes), std::end(ServiceTotals.transferBytes), 0);
    std::fill(std::begin(ServiceExactSums), std::end(ServiceExactSums), ExactSums{});

    EventTable.capacity = kEventTableSize;
    std::fill(std::begin(EventTable.service), std::end(EventTable.service), std::int16_t{0});
    std::fill(std::begin(EventTable.date), std::end(EventTable.date), 0.0);
    std::fill(std::begin(EventTable.start), std::end(EventTable.start), 0);
    std::fill(std::begin(EventTable.duration), std::end(EventTable.duration), 0);
    std::fill(std::begin(EventTable.cost), std::end(EventTable.cost), 0.0f);
    std::fill(std::begin(EventTable.kind), std::end(EventTable.kind), std::int16_t{0});
    std::fill(std::begin(EventTable.bytes), std::end(EventTable.bytes), 0);
}

void EmptyAnalysisTables() {
    // Old values stay in the rows; readers must stop at the index.
    ServiceTotals.currentIndex = -1;
    EventTable.lastIndex = -1;
}

std::int16_t DaysBetweenEvents() {
    DateValue first = ReportDateRange.first;
    DateValue last = ReportDateRange.last;
    // With only one end known (no connection closed yet) the count from 0.0
    // would be the days since 1900; the range is then that one day.
    if (first == 0.0) first = last;
    if (last == 0.0) last = first;
    // Counts both ends: 03/04 to 03/05 is 1 + 1 = 2 days. Two unknown ends give 1.
    const double days = std::fabs(last - first) + 1.0;
    // Capped before the conversion, as the result has 16 bits.
    if (!(days < 32767.0)) return std::numeric_limits<std::int16_t>::max();  // also NaN
    return static_cast<std::int16_t>(days);
}

// Call pricing: a connection's cost from the cost tables, and the monthly
// charges of the providers.
#pragma once

#include <cstdint>

#include "kit/date.h"
#include "kit/string.h"

// One allowance for the whole program, consumed in log order.
struct FreeTimeAllowanceRecord {
    std::int32_t remainingSeconds = 0;  // goes negative once used up
    std::int16_t exhausted = 0;
    DateValue nextBillingStart = 0.0;   // 0.0 forces a renewal at the next call using free hours
};

extern FreeTimeAllowanceRecord FreeTimeAllowance;
// Two-digit provider numbers, each followed by ",", already charged in the
// report being built. Per thread: the costs chart may be drawn on the main
// thread while the summary is built on its own.
extern thread_local String ChargedProviderList;

// The box that tells about a rate period without seconds per unit (shown at
// most once per read of a log).
inline constexpr int MSG_NO_SECONDS_PER_UNIT = 12;

// Cost of a call from the rate periods of every provider linked to service;
// 0.0 when no rate applies. The weekday comes from date.
float PriceCall(const String& service, std::int32_t start, std::int32_t duration, DateValue date);
// Units of a call under rate period (0..7) of provider; consumes the free time.
float BillableUnits(DateValue date, std::int32_t duration, std::int16_t period, std::int16_t provider);
// Start of the next billing month after date for a month begin day (below 1
// counts as 1, above 28 as 28).
DateValue NextBillingStart(std::int16_t day, DateValue date);
// Billing months from first to last for the provider's month begin day.
std::int16_t CountBillingMonths(DateValue first, DateValue last, std::int16_t provider);
// Monthly charges of the providers of service not yet in ChargedProviderList,
// over ReportDateRange; adds them to the list.
float ProviderMonthlyCharges(const String& service);
// a + b added in decimal and stored back as a float: summed one by one in
// binary, a long log's costs drift by cents (3000 calls of 0.10 give 300.01).
float CostSum(float a, float b);
// Lets the next read tell again about a rate period without seconds per unit.
void ResetPricingNotices();

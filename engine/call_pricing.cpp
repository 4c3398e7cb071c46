#include "engine/call_pricing.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/cost_tables.h"
#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/log_fields.h"
#include "engine/window_objects.h"
#include "kit/messages.h"
#include "kit/scaled.h"

FreeTimeAllowanceRecord FreeTimeAllowance;
thread_local String ChargedProviderList;

namespace {

constexpr int kWarningStyle = MB_MOVEABLE | MB_WARNING;  // 0x4020
constexpr long long kMaxMonths = std::numeric_limits<std::int16_t>::max();
// Dates beyond this many days from 1901 are not real calendar dates.
constexpr double kDateLimit = 4.0e6;

std::atomic<bool> toldNoSecondsPerUnit{false};

std::int32_t Clamp32(long long value) {
    return static_cast<std::int32_t>(std::clamp<long long>(value, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()));
}

// GuiVal's number truncated toward zero into 16 bits (saturating).
std::int16_t ShortOf(const String& text) {
    const double value = GuiVal(text);
    if (!(value > -32768.0)) return value != value ? 0 : std::numeric_limits<std::int16_t>::min();
    if (!(value < 32768.0)) return std::numeric_limits<std::int16_t>::max();
    return static_cast<std::int16_t>(value);
}

bool IsValidProvider(int provider) {
    return provider >= 0 && provider <= ProviderTable.lastIndex && provider < kProviderCapacity;
}

const String& Field(int provider, int field) { return ProviderTable.records[provider].field[field]; }

bool IsOn(const String& flag) { return !flag.IsNull() && flag.View() == "1"; }

// The upper-cased index, rebuilt only when the index text changes. Per thread:
// the reader prices calls while a chart may add monthly charges.
// Each rebuild counts up the generation, so that lookups made from an
// older index are dropped.
const String& UpperIndex(unsigned* generation = nullptr) {
    thread_local String source;
    thread_local String upper;
    thread_local unsigned built = 0;
    if (source.IsNull() || source.View() != ServiceProviderIndex.View()) {
        source = ServiceProviderIndex.IsNull() ? String::Empty() : ServiceProviderIndex;
        upper = GuiStrUpper(source);
        ++built;
    }
    if (generation != nullptr) *generation = built;
    return upper;
}

// The provider numbers the index gives a service, in order, looked up once
// per service and index: a read prices every call of a few services.
const std::vector<std::int16_t>& ProvidersInIndex(const String& service) {
    struct Entry {
        std::string service;
        std::vector<std::int16_t> providers;
    };
    constexpr std::size_t kMaxEntries = 64;
    thread_local std::vector<Entry> entries;
    thread_local unsigned entriesGeneration = 0;
    unsigned generation = 0;
    const String& index = UpperIndex(&generation);
    if (generation != entriesGeneration) {
        entries.clear();
        entriesGeneration = generation;
    }
    for (const Entry& e : entries)
        if (e.service == service.View()) return e.providers;
    if (entries.size() >= kMaxEntries) entries.clear();
    Entry& entry = entries.emplace_back();
    entry.service.assign(service.View());
    String key = GuiStrUpper(service);
    key += ',';
    for (int p = index.Find(key.View()); p >= 0; p = index.Find(key.View(), p + 1)) {
        const int comma = index.Find(',', p);
        entry.providers.push_back(ShortOf(index.Mid(comma + 1, 2)));
    }
    return entry.providers;
}

// Calls visit(provider) for every occurrence of the service in the index,
// in order; the occurrence may end a longer name (NET is found in INTERNET).
template <typename Visit>
void ForEachProvider(const String& service, Visit visit) {
    const std::vector<std::int16_t>& found = ProvidersInIndex(service);
    for (std::size_t i = 0; i < found.size(); ++i) {
        const std::int16_t provider = found[i];
        if (IsValidProvider(provider)) visit(provider);
    }
}

void TellNoSecondsPerUnit(int provider, int period) {
    if (toldNoSecondsPerUnit.exchange(true)) return;
    String text = "Rate period ";
    text += GuiStr(period + 1);
    text += " of the provider \"";
    text += ProviderTable.names[provider];
    text += "\" has no seconds per unit, so it charges nothing. Enter its seconds per unit on the Costs pages.";
    GuiShowMsg(MSG_NO_SECONDS_PER_UNIT, kWarningStyle, &MainWindow, "Call Pricing", text);
}

// seconds / seconds per unit, raised to a whole number. A period without
// seconds per unit charges nothing; the division by zero is not attempted
// (it would bring up the kit's error box for every call).
float UnitsOf(long long seconds, int period, int provider) {
    const Scaled perUnit = Scaled::FromText(Field(provider, RatePeriod::Field(period, RatePeriod::kSecondsPerUnit)).View());
    if (perUnit.IsZero()) {
        TellNoSecondsPerUnit(provider, period);
        return 0.0f;
    }
    return GuiCeil(Scaled(seconds) / perUnit).ToFloat();
}

}  // namespace

void ResetPricingNotices() { toldNoSecondsPerUnit = false; }

float CostSum(float a, float b) {
    // A float read back from its shortest decimal is itself: adding 0 (a
    // free call) changes nothing.
    if (b == 0.0f) return a;
    if (a == 0.0f) return b;
    // Beyond cents' reach of a float (and for no number at all) the binary
    // sum is as good.
    constexpr float kDecimalRange = 1.0e15f;
    if (!(std::fabs(a) < kDecimalRange && std::fabs(b) < kDecimalRange)) return a + b;
    return (Scaled::FromFloat(a) + Scaled::FromFloat(b)).ToFloat();
}

DateValue NextBillingStart(std::int16_t day, DateValue date) {
    // Below 1 (0 or a negative day) counts as 1.
    const int begin = std::clamp<int>(day, 1, 28);
    if (!(std::fabs(date) < kDateLimit)) return date + 31.0;  // no calendar there; still later
    int year = DateYear(date);
    int month = DateMonth(date);
    if (DateDay(date) >= begin) ++month;
    if (month == 13) {
        month = 1;
        ++year;
    }
    return MakeDateValue(year, month, begin);
}

std::int16_t CountBillingMonths(DateValue first, DateValue last, std::int16_t provider) {
    if (!IsValidProvider(provider)) return 0;
    const std::int16_t day = ShortOf(Field(provider, PROVIDER_MONTH_BEGIN_DAY));
    long long count = 0;
    for (DateValue d = first; d <= last && count < kMaxMonths; d = NextBillingStart(day, d)) ++count;
    return static_cast<std::int16_t>(count);
}

float BillableUnits(DateValue date, std::int32_t duration, std::int16_t period, std::int16_t provider) {
    if (!IsValidProvider(provider) || period < 0 || period >= RatePeriod::kCount) return 0.0f;
    if (!IsOn(Field(provider, RatePeriod::Field(period, RatePeriod::kApplyFreeHours))))
        return UnitsOf(duration, period, provider);

    FreeTimeAllowanceRecord& free = FreeTimeAllowance;
    // 0.0 renews also for a date before day 0 (a year below 1901); no
    // billing start is ever 0.0, the begin day being at most 28.
    if (free.nextBillingStart == 0.0 || !(date < free.nextBillingStart)) {
        const Scaled seconds = Scaled(3600) * Scaled::FromText(Field(provider, PROVIDER_FREE_HOURS).View());
        free.remainingSeconds = Clamp32(seconds.ToLong());
        free.exhausted = 0;
        free.nextBillingStart = NextBillingStart(ShortOf(Field(provider, PROVIDER_MONTH_BEGIN_DAY)), date);
    }
    free.remainingSeconds = Clamp32(static_cast<long long>(free.remainingSeconds) - duration);
    if (free.remainingSeconds >= 0) return 0.0f;
    if (free.exhausted) return UnitsOf(duration, period, provider);
    free.exhausted = 1;
    // Only the part of the call beyond the free time is charged.
    return UnitsOf(-static_cast<long long>(free.remainingSeconds), period, provider);
}

float PriceCall(const String& service, std::int32_t start, std::int32_t duration, DateValue date) {
    float total = 0.0f;
    const int weekday = DateWeekday(date);
    int dayFlag;
    if (weekday >= 1 && weekday <= 5) dayFlag = RatePeriod::kWeekdays;
    else if (weekday == 6) dayFlag = RatePeriod::kSaturday;
    else if (weekday == 0) dayFlag = RatePeriod::kSunday;
    else return 0.0f;

    ForEachProvider(service, [&](int provider) {
        for (int k = 0; k < RatePeriod::kCount; ++k) {
            if (!IsOn(Field(provider, RatePeriod::Field(k, dayFlag)))) continue;
            const std::int32_t from = TimeToSeconds(Field(provider, RatePeriod::Field(k, RatePeriod::kFrom)));
            const std::int32_t to = TimeToSeconds(Field(provider, RatePeriod::Field(k, RatePeriod::kTo)));
            if (start < from || start > to) continue;
            // Only the start decides: the whole call is priced at this period.
            const float units = BillableUnits(date, duration, static_cast<std::int16_t>(k),
                                              static_cast<std::int16_t>(provider));
            const Scaled rate = Scaled::FromText(Field(provider, RatePeriod::Field(k, RatePeriod::kCostPerUnit)).View());
            total = (Scaled::FromFloat(total) + Scaled::FromFloat(units) * rate).ToFloat();
        }
    });
    return total;
}

float ProviderMonthlyCharges(const String& service) {
    float total = 0.0f;
    ForEachProvider(service, [&](int provider) {
        String key = ZeroPad(GuiStr(provider), 2);
        key += ',';
        if (ChargedProviderList.Contains(key.View())) return;
        ChargedProviderList += key;
        const Scaled charge = Scaled::FromText(Field(provider, PROVIDER_MONTHLY_CHARGE).View());
        const int months = CountBillingMonths(ReportDateRange.first, ReportDateRange.last,
                                              static_cast<std::int16_t>(provider));
        total = (Scaled::FromFloat(total) + charge * Scaled(months)).ToFloat();
    });
    return total;
}

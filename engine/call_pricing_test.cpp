/*
 * Prices calls and monthly charges against small cost tables built by hand in the program's global
 * records. A test writes provider and rate period fields as text, links services to provider
 * numbers, which rebuilds the index the pricing searches, and then compares costs, units, months
 * or dates. The order matters: writing a provider blanks its rate periods, so they are set after
 * it, and links must exist before a service is priced. The free time allowance, the charged list
 * and the once-per-read notice outlive a call, so the fixture resets them before each test, and
 * several tests check that very carry-over.
 */
#include "engine/call_pricing.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/line_interpreter.h"
#include "engine/report_format.h"
#include "kit/date.h"
#include "kit/test_hook.h"

namespace {

// Sets provider p's rate period k; the other periods stay ".".
void SetPeriod(int p, int k, const char* weekdays, const char* saturday, const char* sunday, const char* from,
               const char* to, const char* rate, const char* seconds, const char* applyFree) {
    // A pointer into the global table, so the assignments below change what the next priced call
    // reads.
    String* f = ProviderTable.records[p].field;
    // A day flag counts as on only when its text is exactly "1"; "0" and "." both leave the period
    // out for that day.
    f[RatePeriod::Field(k, RatePeriod::kWeekdays)] = weekdays;
    f[RatePeriod::Field(k, RatePeriod::kSaturday)] = saturday;
    f[RatePeriod::Field(k, RatePeriod::kSunday)] = sunday;
    f[RatePeriod::Field(k, RatePeriod::kFrom)] = from;
    f[RatePeriod::Field(k, RatePeriod::kTo)] = to;
    f[RatePeriod::Field(k, RatePeriod::kCostPerUnit)] = rate;
    f[RatePeriod::Field(k, RatePeriod::kSecondsPerUnit)] = seconds;
    f[RatePeriod::Field(k, RatePeriod::kApplyFreeHours)] = applyFree;
}

// Overwrites the whole record of provider p, rate periods included, so call it before SetPeriod
// for the same provider.
void SetProvider(int p, const char* name, const char* charge, const char* freeHours, const char* day) {
    ProviderTable.names[p] = name;
    // Has to come before the three assignments below, which it would otherwise wipe. With "." in
    // their day flags, the unset periods are skipped by PriceCall.
    for (String& f : ProviderTable.records[p].field) f = ".";
    ProviderTable.records[p].field[PROVIDER_MONTHLY_CHARGE] = charge;
    ProviderTable.records[p].field[PROVIDER_FREE_HOURS] = freeHours;
    ProviderTable.records[p].field[PROVIDER_MONTH_BEGIN_DAY] = day;
}

// Replaces the links of an earlier call instead of adding to them. A service may appear several
// times, and provider numbers go in unchecked, so a test can link one that the table lacks.
void LinkServices(std::initializer_list<std::pair<const char*, int>> links) {
    ServiceLinks.lastIndex = -1;
    for (const auto& [name, provider] : links) {
        ++ServiceLinks.lastIndex;
        ServiceLinks.names[ServiceLinks.lastIndex] = name;
        ServiceLinks.providerIndex[ServiceLinks.lastIndex] = static_cast<std::int16_t>(provider);
    }
    // Pricing searches the index text and not the links, so without this step it would go on using
    // the former providers.
    BuildServiceProviderIndex();
}

// Gives each test two providers, 0 and 1, with no rate periods and no links of its own making; a
// test adds those it needs.
class CallPricingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetReportFormat();
        ClearCostTables();
        // Pricing takes provider numbers from 0 to lastIndex as valid, so 1 admits just the two
        // providers written below.
        ProviderTable.lastIndex = 1;
        SetProvider(0, "Alpha", "9.95", "0", "1");
        SetProvider(1, "Beta", "5", "0", "1");
        // Makes the next call that uses free hours renew the allowance, and lets the notice about
        // missing seconds per unit appear again.
        ResetInterpreterForRead();
        // The list belongs to the thread, so providers charged by an earlier test on this thread
        // would otherwise cost nothing here.
        ChargedProviderList = String::Empty();
    }
    // Records the message boxes raised during a test, so that their number and text can be
    // checked.
    kit::TestHook hook;
    const DateValue monday = MakeDateValue(1997, 3, 3);
    const DateValue saturday = MakeDateValue(1997, 3, 8);
    const DateValue sunday = MakeDateValue(1997, 3, 9);
};

// The two periods meet without a gap or overlap. A call starting at 64799, the last second of the
// day rate, gets 7200 / 60 = 120 units at 1, although nearly all of it runs in the evening, where
// it would cost 60.
TEST_F(CallPricingTest, OnlyTheStartTimeChoosesThePeriod) {
    SetPeriod(0, 0, "1", "0", "0", "08:00:00", "17:59:59", "1", "60", "0");
    SetPeriod(0, 1, "1", "0", "0", "18:00:00", "23:59:59", "0.5", "60", "0");
    LinkServices({{"MAIL", 0}});
    struct Case {
        std::int32_t start, duration;
        float cost;
    } cases[] = {
        {8 * 3600, 60, 1.0f},           // from is inclusive
        {17 * 3600 + 3599, 7200, 120.0f},  // to is inclusive; the whole call at day rate
        {18 * 3600, 7200, 60.0f},       // evening rate
        {7 * 3600, 60, 0.0f},           // no period
        {8 * 3600, 61, 2.0f},           // units are raised to whole numbers
        {8 * 3600, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(PriceCall("MAIL", c.start, c.duration, monday), c.cost) << c.start << " " << c.duration;
}

// The rates 1, 2 and 4 have distinct sums, so a wrong total shows which periods were added: 3
// would mean the weekday and Saturday periods together.
TEST_F(CallPricingTest, DayFlags) {
    SetPeriod(0, 0, "1", "0", "0", "00:00:00", "23:59:59", "1", "60", "0");
    SetPeriod(0, 1, "0", "1", ".", "00:00:00", "23:59:59", "2", "60", "0");
    SetPeriod(0, 2, ".", "0", "1", "00:00:00", "23:59:59", "4", "60", "0");
    LinkServices({{"MAIL", 0}});
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 100, 60, monday), 1.0f);
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 100, 60, MakeDateValue(1997, 3, 7)), 1.0f);  // Friday
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 100, 60, saturday), 2.0f);
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 100, 60, sunday), 4.0f);
}

// The name in lower case matches because the service and the index are both upper-cased before the
// search.
TEST_F(CallPricingTest, OverlappingPeriodsAndProvidersAddUp) {
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "0.05", "60", "0");
    SetPeriod(0, 3, "1", "1", "1", "10:00:00", "11:00:00", "0.10", "30", "0");
    SetPeriod(1, 7, "1", "1", "1", "00:00:00", "23:59:59", "0.01", "1", "0");
    LinkServices({{"MAIL", 0}, {"MAIL", 1}});
    // 0.05 x 2 + 0.10 x 4 + 0.01 x 120
    EXPECT_FLOAT_EQ(PriceCall("mail", 10 * 3600, 120, monday), 1.7f);
    // At 12:00 the second period is over, which leaves 0.05 x 2 + 0.01 x 120 = 1.30.
    EXPECT_FLOAT_EQ(PriceCall("mail", 12 * 3600, 120, monday), 1.3f);
}

// The search key is the upper-cased name plus a comma. "NET," is also found at the end of
// "INTERNET,", so both providers charge: 1 + 10. The longer key "INTERNET," matches once, and "NET
// ," matches nothing, since the index holds the linked name without its trailing blanks.
TEST_F(CallPricingTest, ServiceMatchesTheEndOfLongerNames) {
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "0");
    SetPeriod(1, 0, "1", "1", "1", "00:00:00", "23:59:59", "10", "60", "0");
    LinkServices({{"Internet", 0}, {"NET  ", 1}});
    EXPECT_FLOAT_EQ(PriceCall("NET", 0, 60, monday), 11.0f);  // INTERNET and NET
    EXPECT_FLOAT_EQ(PriceCall("Internet", 0, 60, monday), 1.0f);
    EXPECT_FLOAT_EQ(PriceCall("NET ", 0, 60, monday), 0.0f);  // not trimmed
    EXPECT_FLOAT_EQ(PriceCall("Other", 0, 60, monday), 0.0f);
}

TEST_F(CallPricingTest, ProvidersOutsideTheTableCostNothing) {
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "0");
    LinkServices({{"MAIL", 0}, {"MAIL", 5}, {"MAIL", -1}, {"MAIL", 123}});
    // Two characters are read after each comma, giving 0, 5, -1 and 12 (from 123). With lastIndex
    // 1 just provider 0 passes the range check.
    EXPECT_EQ(ServiceProviderIndex, "MAIL,00MAIL,05MAIL,-1MAIL,123");
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 0, 60, monday), 1.0f);
}

// Calls BillableUnits directly, so the results are units and not costs. The balance runs 3600 -
// 3000 = 600, then 600 - 1200 = -600, then -600 - 120 = -720; the middle call pays for 600 / 60 =
// 10 units.
TEST_F(CallPricingTest, FreeHoursSequence) {
    SetProvider(0, "Alpha", "9.95", "1", "1");
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "1");
    const DateValue d = MakeDateValue(1997, 3, 10);
    struct Case {
        std::int32_t duration;
        float units;
        std::int32_t remaining;
    } cases[] = {
        {3000, 0.0f, 600},
        {1200, 10.0f, -600},   // only the 600 seconds beyond the free hour
        {120, 2.0f, -720},     // exhausted: the whole call
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(BillableUnits(d, c.duration, 0, 0), c.units) << c.duration;
        EXPECT_EQ(FreeTimeAllowance.remainingSeconds, c.remaining);
    }
    EXPECT_EQ(FreeTimeAllowance.nextBillingStart, MakeDateValue(1997, 4, 1));

    // The first call of the next billing month renews the hour first.
    EXPECT_FLOAT_EQ(BillableUnits(MakeDateValue(1997, 4, 1), 3660, 0, 0), 1.0f);
    // The renewed 3600 seconds fall 60 short of the 3660 used, which is the one unit charged above
    // and marks the new month's allowance as used up too.
    EXPECT_EQ(FreeTimeAllowance.exhausted, 1);
    EXPECT_EQ(FreeTimeAllowance.nextBillingStart, MakeDateValue(1997, 5, 1));
}

// A log whose years are written as years since 1900 (100 for 2000) is read
// as dated before day 0; its first call of a read must still renew the free
// time instead of using up what an earlier read left.
TEST_F(CallPricingTest, FirstFreeHoursCallOfAReadRenewsWhateverItsDate) {
    SetProvider(0, "Alpha", "0", "1", "1");
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "1");
    const DateValue early = MakeDateValue(100, 3, 10);
    ASSERT_LT(early, 0.0);
    FreeTimeAllowance.remainingSeconds = -500;  // left by an earlier read
    FreeTimeAllowance.exhausted = 1;
    // Sets the next billing start to 0.0, which renews by itself. Comparing dates would not do it,
    // as a negative date is still before 0.0.
    ResetInterpreterForRead();
    EXPECT_FLOAT_EQ(BillableUnits(early, 600, 0, 0), 0.0f);
    EXPECT_EQ(FreeTimeAllowance.remainingSeconds, 3000);
    EXPECT_EQ(FreeTimeAllowance.exhausted, 0);
    EXPECT_EQ(FreeTimeAllowance.nextBillingStart, MakeDateValue(100, 4, 1));
    // Later calls of that billing month go on from there.
    EXPECT_FLOAT_EQ(BillableUnits(early + 1, 3060, 0, 0), 1.0f);
    // 3000 seconds were left and 3060 used. A second renewal would have left 540 and charged
    // nothing.
    EXPECT_EQ(FreeTimeAllowance.remainingSeconds, -60);
}

TEST_F(CallPricingTest, FreeHoursOnlyForPeriodsThatApplyThem) {
    SetProvider(0, "Alpha", "9.95", "1", "1");
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "11:59:59", "1", "60", "1");
    SetPeriod(0, 1, "1", "1", "1", "12:00:00", "23:59:59", "1", "60", ".");
    LinkServices({{"MAIL", 0}});
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 13 * 3600, 600, monday), 10.0f);
    // The afternoon period does not apply free hours, so the call is charged its full 600 / 60 =
    // 10 units and the allowance is not even renewed. The morning call below is the first to renew
    // it.
    EXPECT_EQ(FreeTimeAllowance.nextBillingStart, 0.0);  // untouched
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 3600, 600, monday), 0.0f);
    EXPECT_EQ(FreeTimeAllowance.remainingSeconds, 3000);
}

// The start stays in the same month while the date's day is below the begin day: 15 January with
// day 20 gives 20 January. Otherwise it moves on a month: day 31 counts as 28, which 30 December
// has passed, so the year changes as well.
TEST_F(CallPricingTest, NextBillingStart) {
    struct Case {
        std::int16_t day;
        DateValue date, next;
    } cases[] = {
        {1, MakeDateValue(1997, 1, 15), MakeDateValue(1997, 2, 1)},
        {20, MakeDateValue(1997, 1, 15), MakeDateValue(1997, 1, 20)},
        {31, MakeDateValue(1997, 12, 30), MakeDateValue(1998, 1, 28)},
        {0, MakeDateValue(1997, 3, 1), MakeDateValue(1997, 4, 1)},
        {15, MakeDateValue(1997, 3, 15), MakeDateValue(1997, 4, 15)},  // the day itself is reached
        {15, MakeDateValue(1997, 3, 15) + 0.75, MakeDateValue(1997, 4, 15)},
        {-3, MakeDateValue(1997, 3, 1), MakeDateValue(1997, 4, 1)},    // below 1 counts as 1
        {28, MakeDateValue(2000, 2, 29), MakeDateValue(2000, 3, 28)},
    };
    for (const Case& c : cases) EXPECT_EQ(NextBillingStart(c.day, c.date), c.next) << c.day << " " << c.date;
}

// The first date counts as one month, and each billing start up to and including the last date
// adds one: 5 January to 1 February gives 2. A last date before the first gives 0. The "." day
// counts as 1, so a year from 5 January has twelve more starts, 13 in all.
TEST_F(CallPricingTest, CountBillingMonths) {
    struct Case {
        const char* day;
        DateValue first, last;
        std::int16_t months;
    } cases[] = {
        {"1", MakeDateValue(1997, 1, 5), MakeDateValue(1997, 1, 20), 1},
        {"1", MakeDateValue(1997, 1, 5), MakeDateValue(1997, 2, 3), 2},
        {"1", MakeDateValue(1997, 1, 5), MakeDateValue(1997, 2, 1), 2},
        {"10", MakeDateValue(1997, 1, 5), MakeDateValue(1997, 1, 9), 1},
        {"10", MakeDateValue(1997, 1, 5), MakeDateValue(1997, 1, 10), 2},
        {"1", MakeDateValue(1997, 1, 5), MakeDateValue(1996, 1, 5), 0},
        {"1", 0.0, 0.0, 1},
        {".", MakeDateValue(1997, 1, 5), MakeDateValue(1998, 1, 4), 13},
        {"1", MakeDateValue(1901, 1, 1), MakeDateValue(9999, 12, 31), 32767},  // at most 16 bits
    };
    for (const Case& c : cases) {
        // The begin day is read from the provider's record as text, so each case is put there
        // instead of being passed as an argument.
        ProviderTable.records[0].field[PROVIDER_MONTH_BEGIN_DAY] = c.day;
        EXPECT_EQ(CountBillingMonths(c.first, c.last, 0), c.months) << c.day << " " << c.first << " " << c.last;
    }
    EXPECT_EQ(CountBillingMonths(0.0, 100.0, 7), 0);  // no such provider
}

// The range touches two billing months, so provider 0 costs 2 x 9.95 = 19.90. NEWS shares that
// provider and finds "00," already listed, so it adds nothing; WEB brings provider 1 at 2 x 5.
TEST_F(CallPricingTest, MonthlyChargesCountEachProviderOnce) {
    LinkServices({{"MAIL", 0}, {"NEWS", 0}, {"WEB", 1}});
    ReportDateRange.first = MakeDateValue(1997, 1, 5);
    ReportDateRange.last = MakeDateValue(1997, 2, 3);
    EXPECT_FLOAT_EQ(ProviderMonthlyCharges("MAIL"), 19.9f);
    EXPECT_EQ(ChargedProviderList, "00,");
    EXPECT_FLOAT_EQ(ProviderMonthlyCharges("NEWS"), 0.0f);
    EXPECT_EQ(ChargedProviderList, "00,");
    EXPECT_FLOAT_EQ(ProviderMonthlyCharges("WEB"), 10.0f);
    EXPECT_EQ(ChargedProviderList, "00,01,");
    EXPECT_FLOAT_EQ(ProviderMonthlyCharges("NOTHING"), 0.0f);
}

// The costs chart, drawn on the main thread when an option changes, may run
// while the summary is built on its own thread: the chart's providers must
// not count as charged in the summary (nor the two write one text at once).
TEST_F(CallPricingTest, EachThreadsReportKeepsItsOwnChargedProviders) {
    LinkServices({{"MAIL", 0}, {"WEB", 1}});
    ReportDateRange.first = MakeDateValue(1997, 1, 5);
    ReportDateRange.last = MakeDateValue(1997, 1, 20);
    ChargedProviderList = String::Empty();  // the summary starts
    std::thread chart([] {
        ChargedProviderList = String::Empty();
        EXPECT_FLOAT_EQ(ProviderMonthlyCharges("MAIL"), 9.95f);
        EXPECT_FLOAT_EQ(ProviderMonthlyCharges("WEB"), 5.0f);
    });
    // Joining before this thread charges anything makes the check definite: with a shared list,
    // MAIL would now cost 0 and the list would also hold "01,".
    chart.join();
    EXPECT_FLOAT_EQ(ProviderMonthlyCharges("MAIL"), 9.95f);
    EXPECT_EQ(ChargedProviderList, "00,");
}

TEST_F(CallPricingTest, MissingSecondsPerUnitChargesNothingAndTellsOncePerRead) {
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", ".", "0");
    SetPeriod(0, 1, "1", "1", "1", "00:00:00", "23:59:59", "1", "0", "0");
    SetPeriod(0, 2, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "0");
    LinkServices({{"MAIL", 0}});
    // Each call meets two periods without seconds per unit, so ten chances to tell must still give
    // a single box. The third period goes on charging 120 / 60 = 2 units.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(PriceCall("MAIL", 0, 120, monday), 2.0f);
    ASSERT_EQ(hook.Boxes().size(), 1u);
    EXPECT_EQ(hook.Boxes()[0].id, 12);
    EXPECT_EQ(hook.Boxes()[0].style, 0x4020);  // a warning with OK
    EXPECT_NE(hook.Boxes()[0].text.Find("Alpha"), -1);
    // The zero is caught before the division, so the box is the pricing notice and not the kit's
    // error box for a division by zero.
    EXPECT_EQ(hook.Boxes()[0].text.Find("Divide"), -1);
    ResetInterpreterForRead();  // a new read may tell again
    PriceCall("MAIL", 0, 120, monday);
    EXPECT_EQ(hook.Boxes().size(), 2u);
}

// While free time is left (3600 - 120 = 3480), BillableUnits returns 0 before it looks at the
// seconds per unit, so nothing is told.
TEST_F(CallPricingTest, FreeTimeAbsorbsCallsWithoutSecondsPerUnitSilently) {
    SetProvider(0, "Alpha", "0", "1", "1");
    SetPeriod(0, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", ".", "1");
    LinkServices({{"MAIL", 0}});
    EXPECT_FLOAT_EQ(PriceCall("MAIL", 0, 120, monday), 0.0f);
    EXPECT_TRUE(hook.Boxes().empty());
}

}  // namespace

namespace {

// Binary floats would miss these by a little: the sums are decimal.
TEST_F(CallPricingTest, PricesAndChargesAreDecimal) {
    // Summing the same price eight times gives rounding errors room to build up, and the exact
    // comparison below, unlike EXPECT_FLOAT_EQ, would show them.
    for (int k = 0; k < RatePeriod::kCount; ++k)
        SetPeriod(0, k, "1", "1", "1", "00:00:00", "23:59:59", "0.07", "60", "0");
    LinkServices({{"MAIL", 0}});
    EXPECT_EQ(PriceCall("MAIL", 0, 180, monday), 1.68f);  // 8 x 3 x 0.07

    ReportDateRange.first = MakeDateValue(1997, 1, 5);
    ReportDateRange.last = MakeDateValue(1997, 3, 3);
    EXPECT_EQ(ProviderMonthlyCharges("MAIL"), 29.85f);  // 3 x 9.95

    SetProvider(1, "Beta", "0", "4.35", "1");
    SetPeriod(1, 0, "1", "1", "1", "00:00:00", "23:59:59", "1", "60", "1");
    // A call of no length still renews the allowance and takes nothing from it, which leaves the
    // full 4.35 x 3600 seconds to check. The product is cut to whole seconds, so even a tiny
    // binary shortfall would lose one.
    EXPECT_EQ(BillableUnits(monday, 0, 0, 1), 0.0f);
    EXPECT_EQ(FreeTimeAllowance.remainingSeconds, 15660);  // not 15659
}

}  // namespace

// Between calls of one read the links and the table may change: each call
// follows the index and the table as they are then.
TEST_F(CallPricingTest, LaterCallsFollowAChangedIndexAndTable) {
    SetPeriod(0, 0, "1", "0", "0", "00:00:00", "23:59:59", "1", "60", "0");
    SetPeriod(1, 0, "1", "0", "0", "00:00:00", "23:59:59", "3", "60", "0");
    LinkServices({{"MAIL", 0}});
    EXPECT_FLOAT_EQ(PriceCall("Mail", 3600, 60, monday), 1.0f);
    // The providers found for a service are remembered per thread; a changed index text must drop
    // them, or this call would still cost 1.
    LinkServices({{"MAIL", 1}});
    EXPECT_FLOAT_EQ(PriceCall("Mail", 3600, 60, monday), 3.0f);
    LinkServices({{"MAIL", 0}, {"MAIL", 1}});
    EXPECT_FLOAT_EQ(PriceCall("Mail", 3600, 60, monday), 4.0f);
    // The index text stays the same here, so the remembered providers are still 0 and 1. The price
    // drops to 1 because each number is checked against lastIndex on every call, not when it is
    // remembered.
    ProviderTable.lastIndex = 0;  // provider 1 leaves the table
    EXPECT_FLOAT_EQ(PriceCall("Mail", 3600, 60, monday), 1.0f);
    EXPECT_FLOAT_EQ(PriceCall("News", 3600, 60, monday), 0.0f);
}

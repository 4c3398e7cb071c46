/*
 * Checks the day count and the two ways of resetting the tables. Both tests write straight to the
 * global records, so each sets the fields it relies on before calling the function.
 */
#include "engine/event_table.h"

#include <gtest/gtest.h>

#include "kit/date.h"

namespace {

TEST(DaysBetweenEvents, Cases) {
    struct Case {
        DateValue first, last;
        std::int16_t days;
    } cases[] = {
        {MakeDateValue(1997, 3, 1), MakeDateValue(1997, 3, 31), 31},
        {MakeDateValue(1997, 3, 31), MakeDateValue(1997, 3, 1), 31},  // absolute difference
        {MakeDateValue(1997, 3, 1), MakeDateValue(1997, 3, 1), 1},
        {0.0, 0.0, 1},
        {MakeDateValue(1997, 3, 1), 0.0, 1},  // no connection closed yet
        {0.0, MakeDateValue(1997, 3, 1), 1},
        {MakeDateValue(1997, 3, 1) + 0.9, MakeDateValue(1997, 3, 2) + 0.1, 1},  // truncated
        {MakeDateValue(1901, 1, 1), MakeDateValue(2099, 12, 31), 32767},       // beyond 16 bits
    };
    // Covers both orders of the dates, a missing end and fractions: 0.9 on one day to 0.1 on the
    // next is 0.2 apart and counts as 1.
    for (const Case& c : cases) {
        ReportDateRange.first = c.first;
        ReportDateRange.last = c.last;
        EXPECT_EQ(DaysBetweenEvents(), c.days) << c.first << " " << c.last;
    }
    // Puts the global range back to no dates for whatever runs next.
    ReportDateRange = {};
}

TEST(AnalysisTables, StartAndEmptyStates) {
    // Values unlike the defaults are planted first, so the checks show that the call really
    // changed or kept them.
    EventTable.capacity = 7;
    EventTable.duration[12] = 5;
    EventTable.text[12] = "kept";
    ServiceTotals.capacity = 3;
    ServiceTotals.cost[4] = 2.5f;
    ServiceTotals.name[4] = "kept";
    InitAnalysisTables();
    EXPECT_EQ(EventTable.capacity, 3500);
    EXPECT_EQ(ServiceTotals.capacity, 50);
    EXPECT_EQ(EventTable.duration[12], 0);
    EXPECT_EQ(ServiceTotals.cost[4], 0.0f);
    EXPECT_EQ(EventTable.text[12], "kept");  // texts are not touched
    EXPECT_EQ(ServiceTotals.name[4], "kept");

    EventTable.lastIndex = 10;
    ServiceTotals.currentIndex = 2;
    EmptyAnalysisTables();
    EXPECT_EQ(EventTable.lastIndex, -1);
    EXPECT_EQ(ServiceTotals.currentIndex, -1);
}

}  // namespace

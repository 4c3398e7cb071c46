#include "kit/date.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

TEST(Date, DayNumbersOfKnownDates) {
    EXPECT_EQ(DaysFromCalendar(1901, 1, 1), 1);
    EXPECT_EQ(DaysFromCalendar(1900, 12, 31), 0);
    EXPECT_EQ(DaysFromCalendar(1900, 3, 1), -305);   // 1900 is no leap year
    // 89 years of 365 days and 22 leap days make 32507, plus 31 days of January.
    EXPECT_EQ(DaysFromCalendar(1990, 1, 31), 32538);
    EXPECT_EQ(DaysFromCalendar(2000, 3, 1) - DaysFromCalendar(2000, 2, 28), 2);  // 2000 is
    const CalendarDate zero = DateToCalendar(0.0);
    EXPECT_EQ(zero.year, 1900);
    EXPECT_EQ(zero.month, 12);
    EXPECT_EQ(zero.day, 31);
}

TEST(Date, CalendarRoundTripOverManyDays) {
    // Day by day from 1890 to 2110 the calendar date goes forward by one day.
    long day = DaysFromCalendar(1890, 1, 1);
    int year = 1890, month = 1, dayOfMonth = 1, dayOfYear = 1;
    for (; year < 2110; ++day) {
        // The added 18 hours must not move the date, also for the negative day numbers before
        // 1901.
        const CalendarDate c = DateToCalendar(static_cast<DateValue>(day) + 0.75);
        ASSERT_EQ(c.year, year) << day;
        ASSERT_EQ(c.month, month) << day;
        ASSERT_EQ(c.day, dayOfMonth) << day;
        ASSERT_EQ(DateDayOfYear(static_cast<DateValue>(day)), dayOfYear) << day;
        ASSERT_EQ(DaysFromCalendar(year, month, dayOfMonth), day);
        ++dayOfYear;
        // The expected date advances with DaysInMonth alone, so a mistake there or in the
        // conversion breaks the agreement.
        if (++dayOfMonth > DaysInMonth(year, month)) {
            dayOfMonth = 1;
            if (++month > 12) {
                month = 1;
                ++year;
                dayOfYear = 1;
            }
        }
    }
}

TEST(Date, ProlepticCalendarForAnyYear) {
    for (int year : {-4713, -1, 0, 1, 4, 100, 1582, 9999, 123456}) {
        for (int month : {1, 2, 3, 12}) {
            // The last day of a month tests the boundaries: the end of February is where the
            // internal year, counted from March, ends. The negative years need the rounding down
            // in FloorDiv.
            const long day = DaysFromCalendar(year, month, DaysInMonth(year, month));
            const CalendarDate c = DateToCalendar(static_cast<DateValue>(day));
            EXPECT_EQ(c.year, year);
            EXPECT_EQ(c.month, month);
            EXPECT_EQ(c.day, DaysInMonth(year, month));
        }
    }
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(0));
    EXPECT_TRUE(IsLeapYear(-4));
    EXPECT_EQ(DaysInMonth(2023, 2), 28);
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    EXPECT_EQ(DaysInMonth(2024, 13), 0);
}

TEST(Date, HugeAndInvalidValuesDoNotCrash) {
    // Infinities and NaN read as day 0, while the finite values lie outside the supported days and
    // are clamped. Reaching the end is the whole check.
    for (double v : {1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e15}) {
        (void)DateToCalendar(v);
        (void)DateWeekday(v);
        (void)DateDayOfYear(v);
        (void)DateHour(v);
        (void)GuiDate(v);
        (void)GuiLongDate(v);
    }
    (void)MakeDateValue(2000, 13, 45);
    (void)MakeDateValue(2000000000, -5, -100);
    SUCCEED();
}

TEST(Date, WeekdaysAndTimes) {
    EXPECT_EQ(DateWeekday(MakeDateValue(1901, 1, 1)), 2);   // Tuesday
    EXPECT_EQ(DateWeekday(0.0), 1);                          // Monday
    EXPECT_EQ(DateWeekday(MakeDateValue(1990, 1, 31)), 3);  // Wednesday
    EXPECT_EQ(DateWeekday(MakeDateValue(2000, 1, 1)), 6);   // Saturday
    // Lies before day 0, so the weekday comes from a negative remainder.
    EXPECT_EQ(DateWeekday(MakeDateValue(1850, 6, 2)), 0);   // Sunday
    // The last hundredth of a second before 23:59:59; the fraction is not exact in binary, so
    // reading back 99 depends on TimeOfDay rounding and not cutting off.
    const DateValue t = MakeDateValue(1995, 7, 14, 23, 59, 58, 99);
    EXPECT_EQ(DateDay(t), 14);
    EXPECT_EQ(DateHour(t), 23);
    EXPECT_EQ(DateMinute(t), 59);
    EXPECT_EQ(DateSecond(t), 58);
    EXPECT_EQ(DateHundredths(t), 99);
    const DateValue noon = MakeDateValue(1995, 7, 14, 12, 0, 1);
    EXPECT_EQ(DateHour(noon), 12);
    EXPECT_EQ(DateSecond(noon), 1);
    // Compared with a tolerance, as both sides carry rounding errors; 1e-9 of a day is less than a
    // tenth of a millisecond.
    EXPECT_NEAR(noon - MakeDateValue(1995, 7, 14), 0.5 + 1.0 / 86400, 1e-9);
}

TEST(Date, CurrentDateIsToday) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    const DateValue today = CurrentDateValue();
    // Taken a moment apart; only a midnight in between could differ.
    if (local.tm_hour == 23 && local.tm_min == 59) GTEST_SKIP();
    EXPECT_EQ(DateYear(today), local.tm_year + 1900);
    EXPECT_EQ(DateMonth(today), local.tm_mon + 1);
    EXPECT_EQ(DateDay(today), local.tm_mday);
}

TEST(Date, Names) {
    EXPECT_STREQ(MonthName(1), "January");
    EXPECT_STREQ(MonthName(12), "December");
    EXPECT_STREQ(MonthName(13), "");
    EXPECT_STREQ(WeekdayName(0), "Sunday");
    EXPECT_STREQ(WeekdayName(7), "");
    const struct {
        int day;
        const char* suffix;
    } cases[] = {{1, "st"}, {2, "nd"}, {3, "rd"},  {4, "th"},  {11, "th"}, {12, "th"},
                 {13, "th"}, {19, "th"}, {21, "st"}, {22, "nd"}, {23, "rd"}, {31, "st"}};
    for (const auto& c : cases) EXPECT_STREQ(OrdinalSuffix(c.day), c.suffix) << c.day;
}

TEST(Date, ShortDateUsesTheNationalSeparator) {
    const DateValue date = MakeDateValue(1990, 1, 31);
    // Drops any override, so the next line sees the locale's separator. That expectation holds
    // where the environment's LC_TIME gives "/".
    SetNationalDateSeparator(String());
    EXPECT_EQ(NationalDateSeparator(), "/");  // the C locale's %m/%d/%y
    EXPECT_EQ(GuiDate(date), "31/01/90");
    SetNationalDateSeparator(".");
    EXPECT_EQ(GuiDate(date), "31.01.90");
    EXPECT_EQ(GuiDate(MakeDateValue(2005, 3, 7)), "07.03.05");
    // Separators are cut to two characters.
    SetNationalDateSeparator("-/-");
    EXPECT_EQ(NationalDateSeparator(), "-/");
    // Leaves no override behind for later tests.
    SetNationalDateSeparator(String());
    // Day 0 falls in 1900, whose last two digits are printed as "00".
    EXPECT_EQ(GuiDate(0.0), "31/12/00");
}

TEST(Date, NationalOrderComesFromTheLocaleDateFormat) {
    const struct {
        const char* format;
        int order;
    } cases[] = {
        {"%m/%d/%y", DATE_ORDER_MDY},  // C, en_US
        {"%d.%m.%Y", DATE_ORDER_DMY},  // de_DE
        {"%d/%m/%y", DATE_ORDER_DMY},  // en_GB
        {"%Y-%m-%d", DATE_ORDER_YMD},  // sv_SE
        {"%Y\xe5\xb9\xb4%m\xe6\x9c\x88%d\xe6\x97\xa5", DATE_ORDER_YMD},  // ja_JP
        {"%e. %B %Y", DATE_ORDER_DMY},
        {"%D", DATE_ORDER_MDY},
        {"%F", DATE_ORDER_YMD},
        {"%Ey", DATE_ORDER_YMD},
        {"", DATE_ORDER_MDY},
        {"%", DATE_ORDER_MDY},
    };
    for (const auto& c : cases) EXPECT_EQ(DateOrderOfFormat(c.format), c.order) << c.format;
    EXPECT_EQ(DateOrderOfFormat(nullptr), DATE_ORDER_MDY);
    SetNationalDateOrder(-1);
    EXPECT_EQ(NationalDateOrder(), DATE_ORDER_MDY);  // the C locale's %m/%d/%y
}

TEST(Date, NationalDateTextFollowsTheOrderWithTheSeparator) {
    SetNationalDateSeparator(String());
    SetNationalDateOrder(-1);
    EXPECT_EQ(NationalDateText(6, 12, 1996), "12/06/1996");
    SetNationalDateOrder(DATE_ORDER_DMY);
    SetNationalDateSeparator(".");
    EXPECT_EQ(NationalDateText(6, 12, 1996), "06.12.1996");
    SetNationalDateOrder(DATE_ORDER_YMD);
    SetNationalDateSeparator("-");
    EXPECT_EQ(NationalDateText(6, 12, 1996), "1996-12-06");
    EXPECT_EQ(NationalDateText(1, 2, 33), "0033-02-01");
    SetNationalDateOrder(-1);
    SetNationalDateSeparator(String());
}

TEST(Date, LongDate) {
    EXPECT_EQ(GuiLongDate(MakeDateValue(1990, 1, 31)), "Wednesday January the 31st, 1990");
    EXPECT_EQ(GuiLongDate(MakeDateValue(2001, 3, 12)), "Monday March the 12th, 2001");
    // Years with fewer than four digits are padded with zeros.
    EXPECT_EQ(GuiLongDate(MakeDateValue(33, 4, 3)), "Sunday April the 3rd, 0033");
    EXPECT_EQ(GuiLongDate(MakeDateValue(-43, 3, 15)), "Friday March the 15th, 0043 BC");
    // Year 0 exists in this calendar and counts as BC, since the suffix is added for years below
    // 1.
    EXPECT_EQ(GuiLongDate(MakeDateValue(0, 1, 1)), "Saturday January the 1st, 0000 BC");
    EXPECT_EQ(GuiLongDate(0.0), "Monday December the 31st, 1900");
}

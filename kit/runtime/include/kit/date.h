// Dates as day counts: 1 January 1901 is day 1, the fraction is the time of day.
#pragma once

#include <cstdint>

#include "kit/string.h"

using DateValue = double;  // 0.0 is 31 December 1900 and means "no date"

// Midnight (or the given time) of a calendar date. Months and days out of
// range are not normalised; the result of an invalid date is unspecified but
// never a crash.
DateValue MakeDateValue(int year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0, int hundredths = 0);
// Local date and time, hundredths included.
DateValue CurrentDateValue();
// The same, with local time's distance from UTC at that moment in seconds,
// from one reading of the clock.
DateValue CurrentDateValue(std::int32_t& utcOffset);

int DateYear(DateValue date);
int DateMonth(DateValue date);      // 1..12
int DateDay(DateValue date);        // 1..31
int DateWeekday(DateValue date);    // 0 Sunday .. 6 Saturday
int DateDayOfYear(DateValue date);  // 1..366
int DateHour(DateValue date);
int DateMinute(DateValue date);
int DateSecond(DateValue date);
int DateHundredths(DateValue date);

// Day, month and year of a day number (floor of a DateValue).
struct CalendarDate {
    int year;
    int month;
    int day;
};
CalendarDate DateToCalendar(DateValue date);
long DaysFromCalendar(int year, int month, int day);  // day number of a date

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);

const char* MonthName(int month);      // "January".."December", "" outside
const char* WeekdayName(int weekday);  // "Sunday".."Saturday", "" outside
const char* OrdinalSuffix(int day);    // st, nd, rd, th (11..19 th)

// The national date separator: from LC_TIME's date format, "/" when it has
// none; at most two characters. Tests and callers may override it.
String NationalDateSeparator();
void SetNationalDateSeparator(const String& separator);  // null restores the locale's

// The national order of day, month and year, as a country setting numbers
// them; from LC_TIME's date format, month first when it has none. Tests and
// callers may override it.
enum DateOrder : int { DATE_ORDER_MDY = 0, DATE_ORDER_DMY = 1, DATE_ORDER_YMD = 2 };
int DateOrderOfFormat(const char* format);  // of a strftime date format ("%d.%m.%Y")
int NationalDateOrder();
void SetNationalDateOrder(int order);  // -1 restores the locale's
// Day and month in two digits and the year in four, in the national order
// with the national separator ("31/01/1990" for DMY and "/").
String NationalDateText(int day, int month, int year);

// dd<sep>mm<sep>yy with the national separator.
String GuiDate(DateValue date);
// "Wednesday January the 31st, 1990": weekday, a blank, month name, " the ",
// day and suffix, ", ", the year zero-padded to four digits (below 1: its
// absolute value and " BC").
String GuiLongDate(DateValue date);

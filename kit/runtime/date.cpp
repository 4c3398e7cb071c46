#include "kit/date.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>

namespace {

// 24 * 60 * 60 * 100.
constexpr long long kHundredthsPerDay = 8640000;
// Far beyond any real date; keeps every intermediate value inside long long.
constexpr long long kMaxYear = 5000000;
constexpr long long kMaxDay = kMaxYear * 366;

// Plain division rounds towards zero, which would put year -1 in the same 400-year era as year 1;
// FloorDiv(-1, 400) is -1.
constexpr long long FloorDiv(long long a, long long b) {
    long long q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// Days since 1 March of year 0 style civil calculation (proleptic Gregorian),
// valid for negative years too.
constexpr long long DaysFromCivil(long long y, long long m, long long d) {
    // Years are counted from March, so that the leap day comes last; January and February belong
    // to the year before.
    y -= m <= 2 ? 1 : 0;
    const long long era = FloorDiv(y, 400);
    const long long yoe = y - era * 400;
    const long long mp = (m + 9) % 12;
    // (153 * mp + 2) / 5 is the number of days before month mp, with March as 0: 0, 31, 61, 92 and
    // so on. The day is simply added, so day 0 means the last day of the month before.
    const long long doy = (153 * mp + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years; 719468 moves day 0 from 1 March of year 0 to 1
    // January 1970. For 1 January 1901 this is 4 * 146097 + 109878 - 719468 = -25202.
    return era * 146097 + doe - 719468;
}

// The inverse of DaysFromCivil. For -25203 the era is 4, the day of the era 109877, the year 1900
// and the day of the year 305, which gives mp 9 and so 31 December 1900.
CalendarDate CivilFromDays(long long z) {
    z += 719468;
    const long long era = FloorDiv(z, 146097);
    const long long doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on the final day of an
    // era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = yoe + era * 400;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long d = doy - (153 * mp + 2) / 5 + 1;
    const long long m = mp < 10 ? mp + 3 : mp - 9;
    return CalendarDate{static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// -25203; subtracting it makes 31 December 1900 day 0.
constexpr long long kEpoch = DaysFromCivil(1900, 12, 31);

long long DayNumber(DateValue date) {
    if (!std::isfinite(date)) return 0;
    // Rounds down for dates before day 0 too: -0.25 is 18:00 on day -1. The clamp has to come
    // before the cast, because converting a double outside the integer's range is undefined.
    const double day = std::floor(date);
    return static_cast<long long>(std::clamp(day, -static_cast<double>(kMaxDay),
                                             static_cast<double>(kMaxDay)));
}

// Hundredths since midnight, rounded so that values a hair below a whole
// hundredth (from float arithmetic) read as intended, but never past the day.
long long TimeOfDay(DateValue date) {
    if (!std::isfinite(date)) return 0;
    const double fraction = date - std::floor(date);
    const long long t = std::llround(fraction * static_cast<double>(kHundredthsPerDay));
    // A fraction of 0.9999999999 rounds to 8640000, which would read as hour 24; it becomes
    // 23:59:59.99.
    return std::clamp(t, 0LL, kHundredthsPerDay - 1);
}

// Guards both optionals below.
std::mutex separatorMutex;
std::optional<String> separatorOverride;
std::optional<String> localeSeparator;

// Takes the characters between the first two fields of a strftime format, at most two: "%m/%d/%y"
// gives "/", and "%d. %m. %Y" gives ". ". Without any, the answer is "/".
String SeparatorFromFormat(const char* format) {
    if (format == nullptr) return String("/");
    std::string separator;
    bool afterField = false;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p == '%') {
            if (!separator.empty()) break;
            ++p;
            // Skips flags and modifiers such as the "-" in "%-d"; the loop's own step then passes
            // the conversion letter.
            while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' ||
                   *p == '#')
                ++p;
            // A format ending in a bare "%" has to stop here, or the loop's step would move beyond
            // the terminator.
            if (*p == '\0') break;
            afterField = true;
            continue;
        }
        const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
        if (afterField && !letter) {
            separator += *p;
            if (separator.size() == 2) break;
        } else if (!separator.empty()) {
            break;
        }
    }
    return separator.empty() ? String("/") : String(separator);
}

std::optional<int> orderOverride;
std::optional<int> localeOrder;

// The environment's LC_TIME date format, without touching the process locale.
template <typename Read>
auto WithLocaleDateFormat(Read read) {
    locale_t locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (locale == static_cast<locale_t>(nullptr)) return read(nullptr);
    auto result = read(nl_langinfo_l(D_FMT, locale));
    freelocale(locale);
    return result;
}

String ReadLocaleSeparator() {
    return WithLocaleDateFormat([](const char* format) { return SeparatorFromFormat(format); });
}

String TwoDigits(int n) {
    n = std::abs(n) % 100;
    const char text[2] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    return String(text, 2);
}

}  // namespace

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

long DaysFromCalendar(int year, int month, int day) {
    // The clamps keep the arithmetic in DaysFromCivil from overflowing on extreme arguments.
    const long long y = std::clamp<long long>(year, -kMaxYear, kMaxYear);
    const long long m = std::clamp(month, -1000, 1000);
    const long long d = std::clamp(day, -1000000, 1000000);
    return static_cast<long>(DaysFromCivil(y, m, d) - kEpoch);
}

DateValue MakeDateValue(int year, int month, int day, int hour, int minute, int second,
                        int hundredths) {
    const double days = static_cast<double>(DaysFromCalendar(year, month, day));
    // The time parts are added up without a range check, so hour 24 is 8640000 hundredths, exactly
    // one day, and lands on the next date.
    const double time = static_cast<double>(hour) * 360000.0 + static_cast<double>(minute) * 6000.0 +
                        static_cast<double>(second) * 100.0 + static_cast<double>(hundredths);
    return days + time / static_cast<double>(kHundredthsPerDay);
}

DateValue CurrentDateValue() {
    std::int32_t utcOffset;
    return CurrentDateValue(utcOffset);
}

DateValue CurrentDateValue(std::int32_t& utcOffset) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    utcOffset = static_cast<std::int32_t>(local.tm_gmtoff);
    return MakeDateValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                         local.tm_min, std::min(local.tm_sec, 59),
                         static_cast<int>(now.tv_nsec / 10000000));
}

CalendarDate DateToCalendar(DateValue date) { return CivilFromDays(DayNumber(date) + kEpoch); }

int DateYear(DateValue date) { return DateToCalendar(date).year; }
int DateMonth(DateValue date) { return DateToCalendar(date).month; }
int DateDay(DateValue date) { return DateToCalendar(date).day; }

int DateWeekday(DateValue date) {
    // Day 1, 1 January 1901, was a Tuesday.
    return static_cast<int>(((DayNumber(date) + 1) % 7 + 7) % 7);
}

int DateDayOfYear(DateValue date) {
    const long long day = DayNumber(date);
    const CalendarDate c = CivilFromDays(day + kEpoch);
    return static_cast<int>(day - DaysFromCalendar(c.year, 1, 1) + 1);
}

int DateHour(DateValue date) { return static_cast<int>(TimeOfDay(date) / 360000); }
int DateMinute(DateValue date) { return static_cast<int>(TimeOfDay(date) / 6000 % 60); }
int DateSecond(DateValue date) { return static_cast<int>(TimeOfDay(date) / 100 % 60); }
int DateHundredths(DateValue date) { return static_cast<int>(TimeOfDay(date) % 100); }

const char* MonthName(int month) {
    static constexpr const char* kNames[12] = {"January", "February", "March",     "April",
                                               "May",     "June",     "July",      "August",
                                               "September", "October", "November", "December"};
    return month >= 1 && month <= 12 ? kNames[month - 1] : "";
}

const char* WeekdayName(int weekday) {
    static constexpr const char* kNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
    return weekday >= 0 && weekday <= 6 ? kNames[weekday] : "";
}

const char* OrdinalSuffix(int day) {
    const int n = std::abs(day) % 100;
    // Looks at the last two digits first, so 11, 12 and 13 don't get the endings of 1, 2 and 3.
    if (n >= 11 && n <= 19) return "th";
    switch (n % 10) {
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

String NationalDateSeparator() {
    std::lock_guard lock(separatorMutex);
    if (separatorOverride) return *separatorOverride;
    // The locale is read at most once; a later change of the environment has no effect.
    if (!localeSeparator) localeSeparator = ReadLocaleSeparator();
    return *localeSeparator;
}

void SetNationalDateSeparator(const String& separator) {
    std::lock_guard lock(separatorMutex);
    // A null string removes the override and brings the locale's separator back.
    if (separator.IsNull())
        separatorOverride.reset();
    else
        separatorOverride = separator.Left(2);
}

int DateOrderOfFormat(const char* format) {
    if (format == nullptr) return DATE_ORDER_MDY;
    int day = -1, month = -1, year = -1;
    int position = 0;
    for (const char* p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        ++p;
        while (*p == 'E' || *p == 'O' || *p == '-' || *p == '_' || *p == '0' || *p == '^' || *p == '#') ++p;
        switch (*p) {
            case 'd': case 'e': if (day < 0) day = position; break;
            case 'm': case 'b': case 'B': case 'h': if (month < 0) month = position; break;
            case 'y': case 'Y': case 'C': case 'G': case 'g': if (year < 0) year = position; break;
            case 'D': return DATE_ORDER_MDY;  // %m/%d/%y
            case 'F': return DATE_ORDER_YMD;  // %Y-%m-%d
            case '\0': --p; break;
            default: break;
        }
        ++position;
    }
    if (year >= 0 && (day < 0 || year < day) && (month < 0 || year < month)) return DATE_ORDER_YMD;
    if (day >= 0 && month >= 0 && day < month) return DATE_ORDER_DMY;
    return DATE_ORDER_MDY;
}

int NationalDateOrder() {
    std::lock_guard lock(separatorMutex);
    if (orderOverride) return *orderOverride;
    if (!localeOrder) localeOrder = WithLocaleDateFormat([](const char* format) { return DateOrderOfFormat(format); });
    return *localeOrder;
}

void SetNationalDateOrder(int order) {
    std::lock_guard lock(separatorMutex);
    if (order < DATE_ORDER_MDY || order > DATE_ORDER_YMD)
        orderOverride.reset();
    else
        orderOverride = order;
}

String NationalDateText(int day, int month, int year) {
    const String separator = NationalDateSeparator();
    const String d = TwoDigits(day);
    const String m = TwoDigits(month);
    String y = GuiStr(static_cast<long>(std::abs(year)));
    if (y.Length() < 4) y = String::Repeat('0', 4 - y.Length()) + y;
    switch (NationalDateOrder()) {
        case DATE_ORDER_DMY: return d + separator + m + separator + y;
        case DATE_ORDER_YMD: return y + separator + m + separator + d;
        default: return m + separator + d + separator + y;
    }
}

String GuiDate(DateValue date) {
    const CalendarDate c = DateToCalendar(date);
    const String separator = NationalDateSeparator();
    // The order is day, month, year whatever the locale; just the separator follows it.
    return TwoDigits(c.day) + separator + TwoDigits(c.month) + separator + TwoDigits(c.year);
}

String GuiLongDate(DateValue date) {
    const CalendarDate c = DateToCalendar(date);
    String text(WeekdayName(DateWeekday(date)));
    text += ' ';
    text += MonthName(c.month);
    text += " the ";
    text += GuiStr(c.day);
    text += OrdinalSuffix(c.day);
    text += ", ";
    // Years below 1 are shown without their sign and with " BC" behind: -43 becomes "0043 BC", and
    // year 0 becomes "0000 BC".
    const long long year = c.year < 1 ? -static_cast<long long>(c.year) : c.year;
    const String digits = GuiStr(year);
    if (digits.Length() < 4) text += String::Repeat('0', 4 - digits.Length()).View();
    text += digits;
    if (c.year < 1) text += " BC";
    return text;
}

/*
 * Builds the texts for durations, dates and amounts out of number texts padded with zeros. ZeroPad
 * serves both the durations and the dates, while FormatDisplayDate takes its form from Preferences
 * at each call, so a changed preference affects the next text.
 */
#include "engine/display_texts.h"

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/preferences.h"
#include "kit/mask.h"

namespace {

// The result points into the argument and must not outlive it. Blanks alone give an empty view.
std::string_view TrimBlanks(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

String Padded(std::string_view trimmed, std::int16_t width) {
    String result = String::Empty();
    for (int i = static_cast<int>(trimmed.size()); i < width; ++i) result += '0';
    result += trimmed;
    return result;
}

// A year with at least four digits; below 1 its absolute value and " BC".
String YearText(int year) {
    // Year -43 becomes "0043 BC".
    if (year < 1) return ZeroPad(GuiStr(static_cast<long>(std::labs(year))), 4) + " BC";
    return ZeroPad(GuiStr(static_cast<long>(year)), 4);
}

}  // namespace

String ZeroPad(String& text, std::int16_t width) {
    if (!text.IsNull()) {
        // Copied first, because the trimmed view points into the very text that is assigned next.
        const String trimmed(TrimBlanks(text.View()));
        text = trimmed;
    }
    return Padded(text.View(), width);
}

String ZeroPad(const String& text, std::int16_t width) { return Padded(TrimBlanks(text.View()), width); }

String DurationText(std::int32_t seconds) {
    // Each unit takes what the larger ones leave: 3900 seconds give h = 1, m = 65 - 60 = 5 and s =
    // 0, or "0001:05:00".
    const std::int32_t h = (seconds / 60) / 60;
    const std::int32_t m = seconds / 60 - h * 60;
    const std::int32_t s = seconds - h * 3600 - m * 60;
    return ZeroPad(GuiStr(static_cast<long>(h)), 4) + ":" + ZeroPad(GuiStr(static_cast<long>(m)), 2) + ":" +
           ZeroPad(GuiStr(static_cast<long>(s)), 2);
}

String FormatDisplayDate(DateValue date) {
    const CalendarDate calendar = DateToCalendar(date);
    String text;
    switch (Preferences.DateFormat) {
    case 1: {
        // The long date without its leading weekday.
        const String longDate = GuiLongDate(date);
        text = longDate.Mid(longDate.Find(' ') + 1);
        break;
    }
    case 2:
        text = GuiStr(static_cast<long>(calendar.day)) + OrdinalSuffix(calendar.day) + " " +
               String(MonthName(calendar.month)).Left(3) + ", " + YearText(calendar.year);
        break;
    case 3:
        text = GuiDate(date);
        break;
    case 4:
        // The width is a minimum, so a four-digit year stays whole: "03/04/1996".
        text = ZeroPad(GuiStr(static_cast<long>(calendar.month)), 2) + "/" +
               ZeroPad(GuiStr(static_cast<long>(calendar.day)), 2) + "/" +
               ZeroPad(GuiStr(static_cast<long>(calendar.year)), 2);
        break;
    default:
        // Returns before the weekday is added, so an unknown format gives no text at all.
        return String::Empty();
    }
    if (Preferences.IncludeDayOfWeek != 0) return String(WeekdayName(DateWeekday(date))) + " " + text;
    return text;
}

String FormatMoney(const float& amount) {
    return FormatDoubleWithMask(static_cast<double>(amount), "####0.00;####0.00;0");
}

String FormatMoney(const Scaled& amount) {
    if (amount.IsZero()) return String("0");
    // The sign goes before rounding, so -0.125 and 0.125 both give "0.13". An amount that merely
    // rounds to zero reads "0.00", unlike an exact zero.
    std::string text = (amount.Sign() < 0 ? -amount : amount).Round(2).ToText().Std();
    const std::size_t point = text.find('.');
    // Rounding left at most two decimals, so the count of missing zeros cannot go negative: "2.5"
    // gets one.
    if (point == std::string::npos) text += ".00";
    else text.append(2 - (text.size() - point - 1), '0');
    return String(std::move(text));
}

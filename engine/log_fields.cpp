#include "engine/log_fields.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/display_texts.h"
#include "engine/report_format.h"

std::int16_t TruncateToShort(double value) {
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<std::int16_t>(value);
}

std::int32_t TruncateToLong(double value) {
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

namespace {

constexpr std::ptrdiff_t kNotFound = -1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// GuiVal with a short cut for the usual case, a plain whole number (a
// column, a day, a year) or a text that does not begin with a number.
double NumberOf(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (n == 0) return 0.0;
    const char c0 = text[0];
    if (!IsDigit(c0) && c0 != '+' && c0 != '-' && c0 != '.' && c0 != ' ' && c0 != '\t') return 0.0;
    bool negative = false;
    if (c0 == '+' || c0 == '-') {
        negative = c0 == '-';
        i = 1;
    }
    long value = 0;
    const std::size_t begin = i;
    while (i < n && i - begin < 9 && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
    if (i == begin || (i < n && (IsDigit(text[i]) || text[i] == '.' || text[i] == 'e' || text[i] == 'E')))
        return GuiVal(text);
    return static_cast<double>(negative ? -value : value);
}

std::ptrdiff_t FindAt(std::string_view line, std::string_view pattern, std::ptrdiff_t start) {
    if (start < 0) start = 0;
    if (static_cast<std::size_t>(start) > line.size()) return kNotFound;
    const std::size_t at = line.find(pattern, static_cast<std::size_t>(start));
    return at == std::string_view::npos ? kNotFound : static_cast<std::ptrdiff_t>(at);
}

// The n-th occurrence: n - 1 searches, each starting one past the last hit,
// a miss starting again at the beginning. The searches repeat with a period
// of (occurrences + 1), so a large n costs at most two passes.
std::ptrdiff_t FindOccurrence(std::string_view line, std::string_view marker, int n) {
    long steps = n < 2 ? 0 : n - 1;
    std::ptrdiff_t s = 0;
    for (long done = 0; done < steps; ++done) {
        const std::ptrdiff_t hit = FindAt(line, marker, s);
        if (hit == kNotFound) {
            const long period = done + 1;
            steps = (steps - done - 1) % period;
            s = 0;
            for (long again = 0; again < steps; ++again) s = FindAt(line, marker, s) + 1;
            break;
        }
        s = hit + 1;
    }
    return FindAt(line, marker, s);
}

struct Marker {
    std::string_view text;
    int occurrence = 1;
    int offset = 0;
};

Marker SplitMarker(std::string_view coordinate) {
    Marker marker;
    const std::size_t brace = coordinate.find('{');
    if (brace != std::string_view::npos) {
        // The offset runs to the character before the last one (the "}").
        const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(coordinate.size()) - 2 -
                                      static_cast<std::ptrdiff_t>(brace);
        if (length > 0) marker.offset = TruncateToShort(NumberOf(coordinate.substr(brace + 1, length)));
        coordinate = coordinate.substr(0, brace);
    }
    const std::size_t hash = coordinate.find("@#");
    if (hash != std::string_view::npos) {
        marker.occurrence = TruncateToShort(NumberOf(coordinate.substr(hash + 2)));
        coordinate = coordinate.substr(0, hash);
    }
    marker.text = coordinate;
    return marker;
}

// The field of columns first to last inclusive, clipped to the line: columns
// before the first character are not there, like those past the last.
std::string_view ColumnRange(std::string_view line, long long first, long long last) {
    const long long size = static_cast<long long>(line.size());
    if (last - first + 1 <= 0) return {};
    if (first < 1) first = 1;
    if (last > size) last = size;
    if (first > size || last < first) return {};
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string_view FieldOf(std::string_view first, std::string_view last, std::string_view line) {
    long long from;
    if (const std::int16_t column = TruncateToShort(NumberOf(first)); column != 0) {
        from = column;
    } else {
        const Marker marker = SplitMarker(first);
        const std::ptrdiff_t at = FindOccurrence(line, marker.text, marker.occurrence);
        from = static_cast<long long>(at) + static_cast<long long>(marker.text.size()) + marker.offset + 1;
    }
    long long to;
    if (const std::int16_t column = TruncateToShort(NumberOf(last)); column != 0) {
        to = column;
    } else {
        const Marker marker = SplitMarker(last);
        const std::ptrdiff_t at = FindOccurrence(line, marker.text, marker.occurrence);
        to = static_cast<long long>(at) + marker.offset;
    }
    return ColumnRange(line, from, to);
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    const std::size_t end = text.find_last_not_of(' ');
    return text.substr(begin, end - begin + 1);
}

// ZeroPad's layout to width 2, appended to out.
void AppendPadded2(String& out, std::string_view text) {
    text = Trimmed(text);
    for (std::size_t i = text.size(); i < 2; ++i) out += '0';
    out += text;
}

constexpr std::array<const char*, 12> kMonths = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                 "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
constexpr std::array<const char*, 13> kMonthNumbers = {"00", "01", "02", "03", "04", "05", "06",
                                                       "07", "08", "09", "10", "11", "12"};

int MonthIndex(std::string_view text) {
    if (text.size() < 3) return 0;
    char upper[3];
    for (int i = 0; i < 3; ++i) {
        const char c = text[i];
        upper[i] = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    for (int m = 0; m < 12; ++m)
        if (std::string_view(upper, 3) == kMonths[m]) return m + 1;
    return 0;
}

}  // namespace

void ExtractField(std::string_view first, std::string_view last, std::string_view before,
                  std::string_view after, std::string_view line, String& result) {
    const std::string_view field = FieldOf(first, last, line);
    result.Assign(before);
    result += field;
    result += after;
}

String ExtractField(const String& first, const String& last, const String& before,
                    const String& after, const String& line) {
    String result;
    ExtractField(first.View(), last.View(), before.View(), after.View(), line.View(), result);
    return result;
}

void ExtractLineDate(std::string_view line, String& result) {
    thread_local String month, day, year;
    const ReportFormatRecord& f = ReportFormat;
    ExtractField(f.monthcor1.View(), f.monthcorL.View(), f.monthcorB.View(), f.monthcorE.View(), line, month);
    ExtractField(f.datecor1.View(), f.datecorL.View(), f.datecorB.View(), f.datecorE.View(), line, day);
    ExtractField(f.yearcor1.View(), f.yearcorL.View(), f.yearcorB.View(), f.yearcorE.View(), line, year);
    std::string_view monthText = month.View();
    if (monthText.size() > 2) monthText = kMonthNumbers[MonthIndex(monthText)];
    if (NumberOf(monthText) == 0.0 || NumberOf(day.View()) == 0.0 || NumberOf(year.View()) == 0.0) {
        result.Assign("00/00/00");
        return;
    }
    result.Assign({});
    AppendPadded2(result, day.View());
    result += '/';
    AppendPadded2(result, monthText);
    result += '/';
    AppendPadded2(result, year.View());
}

String ExtractLineDate(const String& line) {
    String result;
    ExtractLineDate(line.View(), result);
    return result;
}

String MonthNumber(const String& text) { return String(kMonthNumbers[MonthIndex(text.View())]); }

std::int32_t TimeToSeconds(std::string_view text) {
    const std::ptrdiff_t i = FindAt(text, ":", 0);
    const std::ptrdiff_t j = FindAt(text, ":", i + 1);
    auto part = [&](std::ptrdiff_t start, std::ptrdiff_t length) -> std::string_view {
        if (length <= 0 || start < 0 || static_cast<std::size_t>(start) >= text.size()) return {};
        return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    };
    const double hours = NumberOf(part(0, i));
    const double minutes = NumberOf(part(i + 1, j - i - 1));
    const double seconds = NumberOf(part(j + 1, 2));
    const std::int32_t a = TruncateToLong(hours * 3600.0);
    const std::int32_t b = TruncateToLong(static_cast<double>(a) + minutes * 60.0);
    return TruncateToLong(static_cast<double>(b) + seconds);
}

std::int32_t TimeToSeconds(const String& text) { return TimeToSeconds(text.View()); }
std::int32_t TimeToSeconds(const char* text) { return TimeToSeconds(std::string_view(text ? text : "")); }

void ExpandTabsInPlace(String& line) {
    const std::string_view view = line.View();
    const std::size_t tabs = static_cast<std::size_t>(std::count(view.begin(), view.end(), '\t'));
    if (tabs == 0) return;
    thread_local std::string expanded;
    expanded.clear();
    for (const char c : view) {
        if (c == '\t')
            expanded += "  ";
        else
            expanded += c;
    }
    line.Assign(expanded);
}

String ExpandTabs(const String& line) {
    String result = line;
    ExpandTabsInPlace(result);
    return result;
}

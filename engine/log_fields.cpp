/*
 * Cuts fields out of log lines and reads them as dates, seconds and numbers. A coordinate is
 * either a column counted from 1 or a marker text, which may carry "@#n" for its n-th occurrence
 * and "{k}" for an offset. Both ends of a field are turned into columns, clipped to the line, and
 * the piece is joined with its fixed texts before and after. FieldCutter keeps coordinates already
 * taken apart for use on many lines, and the date fields hold three of them, which have to be
 * taken again when the report format changes. Input that does not fit leads to empty fields, zeros
 * or limit values instead of errors.
 */
#include "engine/log_fields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/display_texts.h"
#include "engine/report_format.h"
#include "engine/same_bytes.h"

// Drops the fraction toward zero and stops at the limits: -2.9 gives -2, 40000 gives 32767, and
// NaN gives 0. The checks stand before the cast because casting a double that is out of range is
// undefined.
std::int16_t TruncateToShort(double value) {
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= 32767.0) return 32767;
    if (value <= -32768.0) return -32768;
    return static_cast<std::int16_t>(value);
}

// The same for 32 bits; both limits are exact in a double, so the comparisons are exact too.
std::int32_t TruncateToLong(double value) {
    if (std::isnan(value)) return 0;
    value = std::trunc(value);
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Gives the leftmost place at or after start, or npos. An empty pattern is found at start itself,
// even at the very end of the text. Longer patterns are tried by their first and last byte, and
// the bytes between are compared only where both fit.
std::size_t FindInLine(std::string_view text, std::string_view pattern, std::size_t start) {
    constexpr std::size_t npos = std::string_view::npos;
    const std::size_t n = text.size();
    const std::size_t m = pattern.size();
    // Has to come before n - start is formed, which would wrap round for a start past the end.
    if (start > n) return npos;
    if (m == 0) return start;
    if (m > n - start) return npos;
    const char* const s = text.data();
    const char* const p = pattern.data();
    // Besides being quick, this leaves at least two bytes for the code below, so m - 2 cannot
    // wrap.
    if (m == 1) {
        const void* at = std::memchr(s + start, p[0], n - start);
        return at == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(at) - s);
    }
    const std::size_t last = n - m;  // the last place the pattern can begin
    std::size_t i = start;
#if defined(__SSE2__)
    // Sixteen places or more mean that last - 15 is not before start, so the final step may go
    // back without leaving the range.
    if (last - start + 1 >= 16) {
        const __m128i firstByte = _mm_set1_epi8(p[0]);
        const __m128i lastByte = _mm_set1_epi8(p[m - 1]);
        // Places i..i+15; the last step goes back to end at the last place,
        // leaving out those already tried.
        for (;;) {
            std::size_t at = i;
            unsigned skip = 0;
            // With start 0 and last 20 the first step tries 0 to 15. The second would run to 31,
            // so it begins at 5 instead, and skip = 11 leaves out 5 to 15.
            if (at + 15 > last) {
                at = last - 15;
                skip = static_cast<unsigned>(i - at);
            }
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
            // The load reads up to s + at + m + 14. As at is at most last - 15, that is at most
            // the last byte of the text.
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at + m - 1));
            // Bit k is set when the place at + k has both the first and the last byte of the
            // pattern.
            unsigned mask = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, firstByte), _mm_cmpeq_epi8(b, lastByte))));
            mask = (mask >> skip) << skip;
            while (mask != 0) {
                const std::size_t place = at + static_cast<std::size_t>(__builtin_ctz(mask));
                if (SameBytes(s + place + 1, p + 1, m - 2)) return place;
                // Clears the lowest bit, so the places are tried from left to right and the first
                // full match is the leftmost.
                mask &= mask - 1;
            }
            if (at + 15 >= last) return npos;
            i = at + 16;
        }
    }
#endif
    // Handles ranges of fewer than 16 places, and all of them in builds without SSE2.
    for (; i <= last; ++i)
        if (s[i] == p[0] && s[i + m - 1] == p[m - 1] && SameBytes(s + i + 1, p + 1, m - 2)) return i;
    return npos;
}

namespace {

// A number and not npos, because the callers go on calculating with it: a miss plus one is 0, the
// beginning of the line.
constexpr std::ptrdiff_t kNotFound = -1;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// GuiVal with a short cut for the usual case, a plain whole number (a
// column, a day, a year) or a text that does not begin with a number.
double NumberOf(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (n == 0) return 0.0;
    const char c0 = text[0];
    // A text that begins with none of these holds no number at its start, so the general reading
    // is not needed.
    if (!IsDigit(c0) && c0 != '+' && c0 != '-' && c0 != '.' && c0 != ' ' && c0 != '\t') return 0.0;
    bool negative = false;
    if (c0 == '+' || c0 == '-') {
        negative = c0 == '-';
        i = 1;
    }
    // Nine digits at most, which fit even a long of 32 bits.
    long value = 0;
    const std::size_t begin = i;
    while (i < n && i - begin < 9 && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
    // Without a digit, or with a tenth digit, a fraction or an exponent, the general reading takes
    // over. Other text behind the digits is ignored, so "12abc" is 12.
    if (i == begin || (i < n && (IsDigit(text[i]) || text[i] == '.' || text[i] == 'e' || text[i] == 'E')))
        return GuiVal(text);
    return static_cast<double>(negative ? -value : value);
}

// A negative start counts as 0, and a start past the end is a miss. Callers may therefore pass a
// former result plus one without checking it.
std::ptrdiff_t FindAt(std::string_view line, std::string_view pattern, std::ptrdiff_t start) {
    if (start < 0) start = 0;
    if (static_cast<std::size_t>(start) > line.size()) return kNotFound;
    const std::size_t at = FindInLine(line, pattern, static_cast<std::size_t>(start));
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
            // With two hits in the line and n = 5, the third search misses, so the period is 3 and
            // (4 - 2 - 1) % 3 = 1 step is left. The final search then gives the second hit, as
            // counting hit, hit, miss, hit, hit does.
            const long period = done + 1;
            steps = (steps - done - 1) % period;
            s = 0;
            for (long again = 0; again < steps; ++again) s = FindAt(line, marker, s) + 1;
            break;
        }
        // One past the hit and not past the whole marker, so overlapping occurrences count: "aa"
        // occurs twice in "aaa".
        s = hit + 1;
    }
    return FindAt(line, marker, s);
}

// A coordinate's number truncated to 16 bits, without a double for the
// usual whole numbers.
std::int16_t CoordinateNumber(std::string_view text) {
    // 0 stands for "no column", and the callers then take the coordinate as a marker text.
    if (text.empty()) return 0;
    const char c0 = text[0];
    if (IsDigit(c0)) {
        long value = 0;
        std::size_t i = 0;
        while (i < text.size() && i < 5 && IsDigit(text[i])) value = value * 10 + (text[i++] - '0');
        // Five digits are enough to see that a number is above 32767. A sixth digit, a fraction or
        // an exponent is left to the general reading. A coordinate that begins with a digit other
        // than zero is a column, whatever follows: "5|" is column 5.
        if (i == text.size() || (!IsDigit(text[i]) && text[i] != '.' && text[i] != 'e' && text[i] != 'E'))
            return static_cast<std::int16_t>(value > 32767 ? 32767 : value);
    } else if (c0 != '+' && c0 != '-' && c0 != '.' && c0 != ' ' && c0 != '\t') {
        return 0;  // a marker text
    }
    return TruncateToShort(GuiVal(text));
}

// The text is a view into the coordinate and must not outlive it. Without "@#" or braces the first
// occurrence and no offset apply.
struct Marker {
    std::string_view text;
    int occurrence = 1;
    int offset = 0;
};

// Takes "FILE=@#2{3}" apart into the text "FILE=", occurrence 2 and offset 3. The brace part goes
// first, so that the number behind "@#" is read without it.
Marker SplitMarker(std::string_view coordinate) {
    Marker marker;
    const std::size_t brace = coordinate.find('{');
    if (brace != std::string_view::npos) {
        // The offset runs to the character before the last one (the "}").
        const std::ptrdiff_t length = static_cast<std::ptrdiff_t>(coordinate.size()) - 2 -
                                      static_cast<std::ptrdiff_t>(brace);
        // For "{3}" the length is 1; for "{}" it is 0 and the offset stays 0.
        if (length > 0) marker.offset = CoordinateNumber(coordinate.substr(brace + 1, length));
        coordinate = coordinate.substr(0, brace);
    }
    const std::size_t hash = coordinate.find("@#");
    if (hash != std::string_view::npos) {
        marker.occurrence = CoordinateNumber(coordinate.substr(hash + 2));
        coordinate = coordinate.substr(0, hash);
    }
    marker.text = coordinate;
    return marker;
}

// The field of columns first to last inclusive, clipped to the line: columns
// before the first character are not there, like those past the last.
std::string_view ColumnRange(std::string_view line, long long first, long long last) {
    const long long size = static_cast<long long>(line.size());
    // Both ends are inclusive, so an end just before the beginning is already an empty field.
    if (last - first + 1 <= 0) return {};
    // Clipping keeps the part that exists: columns -2 to 3 of "ABCDE" give "ABC".
    if (first < 1) first = 1;
    if (last > size) last = size;
    if (first > size || last < first) return {};
    return line.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

// Where the field begins (a column from 1) and where it ends, by a column
// or by the given occurrence of a marker with an offset.
long long FromOf(long long column, std::string_view marker, int occurrence, int offset, std::string_view line) {
    // A column other than 0 wins over the marker. Otherwise the field begins behind the marker: in
    // "X FILE=A|" the place is 2, and 2 + 5 + 0 + 1 gives column 8, the "A".
    if (column != 0) return column;
    const std::ptrdiff_t at = FindOccurrence(line, marker, occurrence);
    return static_cast<long long>(at) + static_cast<long long>(marker.size()) + offset + 1;
}

long long ToOf(long long column, std::string_view marker, int occurrence, int offset, std::string_view line) {
    if (column != 0) return column;
    // A place counted from 0 equals the column just before the marker, so the marker itself stays
    // out: the "|" of "X FILE=A|" is at place 8, which is the column of "A". The search begins at
    // the start of the line, so a marker standing before the field gives an empty field. So does a
    // marker that is missing, unless an offset moves the end.
    const std::ptrdiff_t at = FindOccurrence(line, marker, occurrence);
    return static_cast<long long>(at) + offset;
}

// Done once per coordinate, so that cutting a line needs no parsing. The marker text is copied and
// does not depend on the coordinate afterwards.
FieldCutter::End EndOf(std::string_view coordinate) {
    FieldCutter::End end;
    end.column = CoordinateNumber(coordinate);
    if (end.column == 0) {
        const Marker marker = SplitMarker(coordinate);
        end.marker.assign(marker.text);
        end.occurrence = marker.occurrence;
        end.offset = marker.offset;
    }
    return end;
}

std::string_view FieldOf(const FieldCutter::End& from, const FieldCutter::End& to, std::string_view line) {
    return ColumnRange(line, FromOf(from.column, from.marker, from.occurrence, from.offset, line),
                       ToOf(to.column, to.marker, to.occurrence, to.offset, line));
}

// For a single use, without copying the markers. It has to give the same field as the overload
// above, which works from ends already taken apart.
std::string_view FieldOf(std::string_view first, std::string_view last, std::string_view line) {
    long long from;
    if (const std::int16_t column = CoordinateNumber(first); column != 0) {
        from = column;
    } else {
        const Marker marker = SplitMarker(first);
        from = FromOf(0, marker.text, marker.occurrence, marker.offset, line);
    }
    long long to;
    if (const std::int16_t column = CoordinateNumber(last); column != 0) {
        to = column;
    } else {
        const Marker marker = SplitMarker(last);
        to = ToOf(0, marker.text, marker.occurrence, marker.offset, line);
    }
    return ColumnRange(line, from, to);
}

// Only blanks go, not tabs; a text of nothing but blanks becomes empty.
std::string_view Trimmed(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') ++begin;
    while (end > begin && text[end - 1] == ' ') --end;
    return text.substr(begin, end - begin);
}

// ZeroPad's layout to width 2, written at out; gives the end.
char* PutPadded2(char* out, std::string_view text) {
    // " 5 " becomes "05", an empty text "00", and "1997" stays as it is. The caller must provide
    // room for the longer of the text and two characters.
    text = Trimmed(text);
    for (std::size_t i = text.size(); i < 2; ++i) *out++ = '0';
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

using namespace std::string_view_literals;
constexpr std::array<std::string_view, 12> kMonths = {"JAN"sv, "FEB"sv, "MAR"sv, "APR"sv, "MAY"sv, "JUN"sv,
                                                      "JUL"sv, "AUG"sv, "SEP"sv, "OCT"sv, "NOV"sv, "DEC"sv};
// Entry 0 is for a month that was not recognised; its "00" leads Format to the empty date.
constexpr std::array<std::string_view, 13> kMonthNumbers = {"00"sv, "01"sv, "02"sv, "03"sv, "04"sv,
                                                            "05"sv, "06"sv, "07"sv, "08"sv, "09"sv,
                                                            "10"sv, "11"sv, "12"sv};

// Three letters in one number, so that a month is found by a single comparison for each entry. The
// casts to unsigned char keep bytes above 127 from spreading sign bits over the other letters.
constexpr std::uint32_t MonthKey(char a, char b, char c) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(a)) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b)) << 8 | static_cast<unsigned char>(c);
}

// Looks at the first three letters only, in either case: "March" gives 3. Shorter or unknown texts
// give 0.
int MonthIndex(std::string_view text) {
    if (text.size() < 3) return 0;
    auto upper = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::uint32_t key = MonthKey(upper(text[0]), upper(text[1]), upper(text[2]));
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (key == MonthKey(kMonths[m][0], kMonths[m][1], kMonths[m][2])) return static_cast<int>(m) + 1;
    return 0;
}

}  // namespace

namespace {

void PutTogether(std::string_view before, std::string_view field, std::string_view after, String& result) {
    if (before.empty() && after.empty()) {
        result.Assign(field);
        return;
    }
    const std::string_view own = result.View();
    // Two ranges overlap when each begins before the other ends. An empty part has no bytes that
    // could be overwritten.
    auto inside = [own](std::string_view text) {
        return !text.empty() && text.data() < own.data() + own.size() && own.data() < text.data() + text.size();
    };
    if (inside(before) || inside(field) || inside(after)) {
        // Parts of the result itself: put together apart first.
        std::string joined;
        joined.reserve(before.size() + field.size() + after.size());
        joined.append(before).append(field).append(after);
        result.Assign(joined);
        return;
    }
    // Only for parts that lie outside the result: this assignment replaces its text, and a part
    // inside it would be lost before it was appended.
    result.Assign(before);
    result += field;
    result += after;
}

}  // namespace

void ExtractField(std::string_view first, std::string_view last, std::string_view before,
                  std::string_view after, std::string_view line, String& result) {
    PutTogether(before, FieldOf(first, last, line), after, result);
}

FieldCutter::FieldCutter(std::string_view first, std::string_view last, std::string_view before,
                         std::string_view after)
    : first_(first), last_(last), before_(before), after_(after), from_(EndOf(first)), to_(EndOf(last)) {
    // With two columns and no fixed texts the borders are the same for every line, so they are
    // worked out here once. Columns -3 to 5 become 1 to 5. The upper end stays unclipped, because
    // the length of the line is not known yet.
    if (from_.column != 0 && to_.column != 0 && before_.empty() && after_.empty()) {
        columnsOnly_ = true;
        // As ColumnRange clips them.
        const long long from = std::max<long long>(from_.column, 1);
        if (to_.column - from_.column + 1 <= 0 || to_.column < from) {
            // A first column greater than the last marks the empty field, and ColumnSpan tests for
            // just that.
            columnFirst_ = std::numeric_limits<std::size_t>::max();  // empty for every line
            columnLast_ = 0;
        } else {
            columnFirst_ = static_cast<std::size_t>(from);
            columnLast_ = static_cast<std::size_t>(to_.column);
        }
    }
}

// The view points into the line when there are no fixed texts, and into scratch otherwise. It is
// valid only as long as both stay unchanged.
std::string_view FieldCutter::CutByCoordinates(std::string_view line, std::string& scratch) const {
    const std::string_view field = FieldOf(from_, to_, line);
    if (before_.empty() && after_.empty()) return field;
    scratch.assign(before_);
    scratch += field;
    scratch += after_;
    return scratch;
}

void FieldCutter::Extract(std::string_view line, String& result) const {
    PutTogether(before_, FieldOf(from_, to_, line), after_, result);
}

// Copies the state of twelve format texts, four for each field. Current compares the same twelve
// in the same order, so a change to one of the two functions needs the same change in the other.
void LineDateFields::Take() {
    const ReportFormatRecord& f = ReportFormat;
    month_ = FieldCutter(f.monthcor1.View(), f.monthcorL.View(), f.monthcorB.View(), f.monthcorE.View());
    day_ = FieldCutter(f.datecor1.View(), f.datecorL.View(), f.datecorB.View(), f.datecorE.View());
    year_ = FieldCutter(f.yearcor1.View(), f.yearcorL.View(), f.yearcorB.View(), f.yearcorE.View());
}

bool LineDateFields::Current() const {
    const ReportFormatRecord& f = ReportFormat;
    return month_.MadeFrom(f.monthcor1.View(), f.monthcorL.View(), f.monthcorB.View(), f.monthcorE.View()) &&
           day_.MadeFrom(f.datecor1.View(), f.datecorL.View(), f.datecorB.View(), f.datecorE.View()) &&
           year_.MadeFrom(f.yearcor1.View(), f.yearcorL.View(), f.yearcorB.View(), f.yearcorE.View());
}

// Gives the stretch of the line that holds all three fields, from 0 and with the end exclusive.
// Month 1 to 2, day 4 to 5 and year 7 to 10 give 0 and 10. It is false when a field has no fixed
// columns or is empty in every line.
bool LineDateFields::ColumnSpan(std::size_t& begin, std::size_t& end) const {
    std::size_t first[3], last[3];
    if (!month_.Columns(first[0], last[0]) || !day_.Columns(first[1], last[1]) || !year_.Columns(first[2], last[2]))
        return false;
    begin = std::numeric_limits<std::size_t>::max();
    end = 0;
    for (int i = 0; i < 3; ++i) {
        if (first[i] > last[i]) return false;  // a field empty in every line
        begin = std::min(begin, first[i] - 1);
        end = std::max(end, last[i]);
    }
    return true;
}

LineDateParts LineDateFields::Parts(std::string_view line) {
    // Three buffers, because the three views are in use together and a shared one would be
    // overwritten by the next cut.
    return {month_.Cut(line, monthScratch_), day_.Cut(line, dayScratch_), year_.Cut(line, yearScratch_)};
}

String ExtractField(const String& first, const String& last, const String& before,
                    const String& after, const String& line) {
    String result;
    ExtractField(first.View(), last.View(), before.View(), after.View(), line.View(), result);
    return result;
}

void LineDateFields::Format(LineDateParts parts, String& result) {
    std::string_view month = parts.month;
    const std::string_view day = parts.day;
    const std::string_view year = parts.year;
    // More than two characters are taken for a month name, and an unknown name becomes "00".
    if (month.size() > 2) month = kMonthNumbers[static_cast<std::size_t>(MonthIndex(month))];
    // One part that is zero or no number spoils the whole date, so no half-read date comes out.
    if (NumberOf(month) == 0.0 || NumberOf(day) == 0.0 || NumberOf(year) == 0.0) {
        result.Assign("00/00/00"sv);
        return;
    }
    // An upper limit, since the sizes are taken before trimming: "5", "Mar" and "1997" need 2 + 2
    // + 4 + 2 = 10 characters and give "05/03/1997".
    const std::size_t length = std::max<std::size_t>(day.size(), 2) + std::max<std::size_t>(month.size(), 2) +
                               std::max<std::size_t>(year.size(), 2) + 2;
    char shortDate[64];
    std::string longDate;
    // The comma first makes the string long enough and only then takes its address; the other way
    // round the pointer could be stale.
    char* const begin = length <= sizeof shortDate ? shortDate : (longDate.resize(length), longDate.data());
    char* out = PutPadded2(begin, day);
    *out++ = '/';
    out = PutPadded2(out, month);
    *out++ = '/';
    out = PutPadded2(out, year);
    // Trimmed parts may have needed less room, so the real end decides the length.
    result.Assign(std::string_view(begin, static_cast<std::size_t>(out - begin)));
}

void ExtractLineDate(std::string_view line, String& result) {
    // Taken apart again only when the format's date coordinates change.
    thread_local LineDateFields fields;
    thread_local bool taken = false;
    if (!taken || !fields.Current()) {
        fields.Take();
        taken = true;
    }
    fields.Extract(line, result);
}

String ExtractLineDate(const String& line) {
    String result;
    ExtractLineDate(line.View(), result);
    return result;
}

String MonthNumber(const String& text) { return String(kMonthNumbers[static_cast<std::size_t>(MonthIndex(text.View()))]); }

namespace {

// "h:m:ss" with one to four digits of hours and of minutes and two of
// seconds: exact in whole numbers, so the same as the general reading.
// "hh:mm:ss" as eight bytes at once: the colons in place and every other
// byte a digit (a byte below '0' or above '9' sets its top bit in one of the
// two sums).
bool EightByteTime(std::string_view text, std::int32_t& seconds) {
    // Looks at the first eight bytes only, so anything behind the seconds is ignored. The shifts
    // below take byte i of the text from bits 8 * i up, which holds only on little-endian
    // machines.
    if (text.size() < 8 || std::endian::native != std::endian::little) return false;
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data(), 8);
    constexpr std::uint64_t kColons = 0x00003A00003A0000ULL;
    constexpr std::uint64_t kColonBytes = 0x0000FF0000FF0000ULL;
    constexpr std::uint64_t kDigitBytes = ~kColonBytes;
    if ((bytes & kColonBytes) != kColons) return false;
    const std::uint64_t digits = bytes & kDigitBytes;
    // '9' is 0x39 and gives 0x7F, while the next byte value gives 0x80 and so sets the top bit.
    const std::uint64_t aboveNine = digits + (0x4646464646464646ULL & kDigitBytes);
    // A byte below '0' borrows and sets its top bit. The borrow may spoil the next byte, but then
    // the text is turned down anyway. When the test passes, each of the digit bytes holds its own
    // value from 0 to 9.
    const std::uint64_t belowZero = digits - (0x3030303030303030ULL & kDigitBytes);
    if (((aboveNine | belowZero) & (0x8080808080808080ULL & kDigitBytes)) != 0) return false;
    const auto d = [&](int i) { return static_cast<std::int32_t>((belowZero >> (8 * i)) & 0xFF); };
    // No ranges are checked: "99:99:99" gives 356400 + 5940 + 99 = 362439.
    seconds = (d(0) * 10 + d(1)) * 3600 + (d(3) * 10 + d(4)) * 60 + d(6) * 10 + d(7);
    return true;
}

// Whole numbers of any width, "h:m:ss".
bool PlainTime(std::string_view text, std::int32_t& seconds) {
    // Reads "1:5:30" as 3600 + 300 + 30 = 3930. Four digits at most keep the sum far within 32
    // bits; longer numbers fail at the colon test and go to the general reading. Seconds need two
    // digits, and what follows them is ignored.
    const std::size_t n = text.size();
    std::size_t i = 0;
    std::int32_t hours = 0;
    while (i < n && i < 4 && IsDigit(text[i])) hours = hours * 10 + (text[i++] - '0');
    if (i == 0 || i >= n || text[i] != ':') return false;
    const std::size_t minutesBegin = ++i;
    std::int32_t minutes = 0;
    while (i < n && i - minutesBegin < 4 && IsDigit(text[i])) minutes = minutes * 10 + (text[i++] - '0');
    if (i == minutesBegin || i + 2 >= n || text[i] != ':') return false;
    if (!IsDigit(text[i + 1]) || !IsDigit(text[i + 2])) return false;
    seconds = hours * 3600 + minutes * 60 + (text[i + 1] - '0') * 10 + (text[i + 2] - '0');
    return true;
}

// Any other text, part by part as numbers.
[[gnu::noinline]] std::int32_t TimeByParts(std::string_view text) {
    if (std::int32_t seconds; PlainTime(text, seconds)) return seconds;
    const std::ptrdiff_t i = FindAt(text, ":", 0);
    const std::ptrdiff_t j = FindAt(text, ":", i + 1);
    // Turns a negative start or length, as a missing colon can produce, and a start past the end
    // into an empty part, which reads as 0.
    auto part = [&](std::ptrdiff_t start, std::ptrdiff_t length) -> std::string_view {
        if (length <= 0 || start < 0 || static_cast<std::size_t>(start) >= text.size()) return {};
        return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
    };
    const double hours = NumberOf(part(0, i));
    const double minutes = NumberOf(part(i + 1, j - i - 1));
    const double seconds = NumberOf(part(j + 1, 2));
    // Cut to a whole number and held within 32 bits after each step, while the additions
    // themselves are done in double and cannot overflow. "1:2.5:30" gives 3600, then 3750, then
    // 3780.
    const std::int32_t a = TruncateToLong(hours * 3600.0);
    const std::int32_t b = TruncateToLong(static_cast<double>(a) + minutes * 60.0);
    return TruncateToLong(static_cast<double>(b) + seconds);
}

}  // namespace

std::int32_t TimeToSeconds(std::string_view text) {
    // The quick reading may take only texts for which the general one gives the same result; all
    // others fall through.
    if (std::int32_t seconds; EightByteTime(text, seconds)) return seconds;
    return TimeByParts(text);
}

std::int32_t TimeToSeconds(const String& text) { return TimeToSeconds(text.View()); }
// A null pointer reads as the empty text and gives 0.
std::int32_t TimeToSeconds(const char* text) { return TimeToSeconds(std::string_view(text ? text : "")); }

void ExpandTabsInPlace(String& line) {
    const std::string_view view = line.View();
    const std::size_t tabs = static_cast<std::size_t>(std::count(view.begin(), view.end(), '\t'));
    // Lines without tabs are left untouched and cost no copy.
    if (tabs == 0) return;
    // The view still points into the line, so the longer text is built in a buffer of its own and
    // assigned at the end. The buffer stays with the thread and keeps its memory for the next
    // line.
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

void ExpandTabs(std::string_view line, String& result) {
    // Emptied before the line is read, so the line must not be a view into result.
    result.Assign(std::string_view());
    std::size_t from = 0;
    while (from < line.size()) {
        const void* tab = std::memchr(line.data() + from, '\t', line.size() - from);
        if (tab == nullptr) break;
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(tab) - line.data());
        result += line.substr(from, at - from);
        // Always two blanks, whatever column the tab stands in: "a\tb" becomes four characters.
        // Column coordinates count in this expanded text.
        result += "  ";
        from = at + 1;
    }
    // The rest behind the last tab; after a tab at the very end, from equals the size and the
    // piece is empty.
    result += line.substr(from);
}

String ExpandTabs(const String& line) {
    String result = line;
    ExpandTabsInPlace(result);
    return result;
}

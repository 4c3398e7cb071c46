// Cutting fields out of a log line by the coordinates of the report format.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "kit/string.h"

// The before text, the field of the line between the first coordinate
// (suffix 1) and the last (suffix L), then the after text. A coordinate is a
// 1-based column number, or a marker "text[@#n][{k}]".
String ExtractField(const String& first, const String& last, const String& before,
                    const String& after, const String& line);
// The same into result, which keeps its buffer: no allocation once it has
// grown to the size of the field (the log reader's form).
void ExtractField(std::string_view first, std::string_view last, std::string_view before,
                  std::string_view after, std::string_view line, String& result);

// std::string_view::find, quicker for the short patterns and lines of a log:
// 16 places are tried at once for the pattern's first and last bytes.
std::size_t FindInLine(std::string_view text, std::string_view pattern, std::size_t start = 0);

// One field's coordinates and before and after texts taken apart once, for
// cutting the same field out of many lines: gives what ExtractField gives.
class FieldCutter {
public:
    FieldCutter() = default;
    FieldCutter(std::string_view first, std::string_view last, std::string_view before, std::string_view after);

    // The field alone when there is neither a before nor an after text (a
    // view of line), else the three put together in scratch.
    std::string_view Cut(std::string_view line, std::string& scratch) const {
        if (columnsOnly_) {
            // Two columns and no before or after text: the usual field.
            if (columnFirst_ > line.size()) return {};
            return line.substr(columnFirst_ - 1, std::min(columnLast_, line.size()) - columnFirst_ + 1);
        }
        return CutByCoordinates(line, scratch);
    }
    void Extract(std::string_view line, String& result) const;

    // The columns of a field cut by columns alone, from 1, both included;
    // false when a marker, a before or an after text takes part.
    bool Columns(std::size_t& first, std::size_t& last) const {
        first = columnFirst_;
        last = columnLast_;
        return columnsOnly_;
    }

    // Whether the cutter was made from these texts.
    bool MadeFrom(std::string_view first, std::string_view last, std::string_view before,
                  std::string_view after) const {
        return first == first_ && last == last_ && before == before_ && after == after_;
    }

    // A coordinate: a column, or (column 0) a marker, its occurrence and offset.
    struct End {
        long long column = 0;
        std::string marker;
        int occurrence = 1;
        int offset = 0;
    };

private:
    std::string_view CutByCoordinates(std::string_view line, std::string& scratch) const;

    std::string first_, last_, before_, after_;
    End from_, to_;
    // Both ends columns, first <= last, first >= 1 and no before or after
    // text; an empty field then is columnFirst_ past any line.
    bool columnsOnly_ = false;
    std::size_t columnFirst_ = 1;
    std::size_t columnLast_ = 0;
};

// The month, day and year fields of a line as cut, before the month name is
// turned into its number.
struct LineDateParts {
    std::string_view month, day, year;
};

// The date coordinates of ReportFormat taken apart once.
class LineDateFields {
public:
    // From ReportFormat as it is now.
    void Take();
    // Whether ReportFormat's date coordinates are still those taken.
    bool Current() const;
    // The parts may lie in this object's scratch texts until the next call.
    LineDateParts Parts(std::string_view line);
    // ExtractLineDate's text of the parts.
    static void Format(LineDateParts parts, String& result);
    // The bytes [begin, end) of every line that hold all three fields, when
    // they are cut by columns alone: lines of at least end bytes that agree
    // there have the same parts.
    bool ColumnSpan(std::size_t& begin, std::size_t& end) const;
    void Extract(std::string_view line, String& result) {
        Format(Parts(line), result);
    }

private:
    FieldCutter month_, day_, year_;
    std::string monthScratch_, dayScratch_, yearScratch_;
};

// The date of a line by the month, day and year coordinates of ReportFormat:
// "dd/mm/yy" (a longer day, month or year stays whole) or "00/00/00".
String ExtractLineDate(const String& line);
void ExtractLineDate(std::string_view line, String& result);

// "01".."12" for a text beginning with a month's first three letters (any
// case), else "00".
String MonthNumber(const String& text);

// Seconds of "hours:minutes:seconds" (two characters of seconds are read).
std::int32_t TimeToSeconds(const String& text);
std::int32_t TimeToSeconds(std::string_view text);
std::int32_t TimeToSeconds(const char* text);

// Truncated toward zero to 16 bits; values beyond the range stop at its ends.
std::int16_t TruncateToShort(double value);
// The same to 32 bits.
std::int32_t TruncateToLong(double value);

// Every tab becomes two blanks.
String ExpandTabs(const String& line);
void ExpandTabsInPlace(String& line);
// The same from a line into result (which must not hold the line).
void ExpandTabs(std::string_view line, String& result);

// Cutting fields out of a log line by the coordinates of the report format.
#pragma once

#include <cstdint>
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

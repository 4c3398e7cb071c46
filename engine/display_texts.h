// The fixed texts of the reports, charts and status bar.
#pragma once

#include <cstdint>

#include "kit/date.h"
#include "kit/scaled.h"
#include "kit/string.h"

// Trims the blanks at both ends of text (in place), then puts "0"s in front
// until it is width long; a longer text is kept whole.
String ZeroPad(String& text, std::int16_t width);
// For a temporary or a constant: the same without changing the argument.
String ZeroPad(const String& text, std::int16_t width);

// Seconds as hhhh:mm:ss ("0000:00:00"; more hours are shown in full).
String DurationText(std::int32_t seconds);

// A date in the form of Preferences.DateFormat (1 to 4, else empty), with the
// weekday in front when Preferences.IncludeDayOfWeek is set.
String FormatDisplayDate(DateValue date);

// The amount with two decimals and no sign ("####0.00;####0.00;0"); 0 gives "0".
String FormatMoney(const float& amount);
// The same for an exact amount, rounded half-up to cents.
String FormatMoney(const Scaled& amount);

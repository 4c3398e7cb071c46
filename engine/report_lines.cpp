/*
 * Turns counters, dates and names into indented lines with fixed columns and appends them to a
 * ReportList, which writes to a list box or a vector. The 32-bit and the exact-sum calls both end
 * in CallsLine and FilesLine, so their columns agree; blocks given ReportCounters go through
 * SumsOf first. Besides the arguments, the text depends on Preferences, ReportFormat and
 * ReportDateRange. These must be set beforehand, because an appended line is finished text and
 * does not follow later changes.
 */
#include "engine/report_lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/preferences.h"
#include "engine/report_format.h"

// Each constructor sets one of the two pointers, so a null box_ means that lines_ can be used. The
// methods are const because they change the target, not the ReportList; a temporary made from a
// list box can therefore be passed as the list. The target is not owned and must outlive it.
void ReportList::Append(const String& line) const {
    if (box_ != nullptr) {
        box_->InsertItem(line, -1);
    } else {
        lines_->push_back(line);
    }
}

int ReportList::Count() const {
    if (box_ != nullptr) return static_cast<int>(box_->GetProperty(KIT_PROP_ITEM_COUNT));
    return static_cast<int>(lines_->size());
}

void ReportList::Clear() const {
    if (box_ != nullptr) {
        box_->ClearItems();
    } else {
        lines_->clear();
    }
}

// A plain list has no scroll position, so nothing happens there.
void ReportList::ShowEnd() const {
    if (box_ != nullptr) box_->SetProperty(KIT_PROP_TOP_INDEX, box_->GetProperty(KIT_PROP_ITEM_COUNT));
}

namespace {

// Callers rely on a negative count giving no blanks: a ten-digit count in CallsLine asks for 9 -
// 10 = -1.
String Blanks(int count) { return String::Repeat(' ', count > 0 ? count : 0); }

// The text after width minus its length blanks; a wider text is kept whole.
// Lengths are characters as the screen shows them, so that a name or a
// currency symbol of more than one UTF-8 byte keeps the columns.
String RightAligned(const String& text, int width) { return Blanks(width - ShownLength(text)) + text; }
String Padded(const String& text, int width) { return text + Blanks(width - ShownLength(text)); }

String Money(float cost) { return Preferences.CurrencySymbol + FormatMoney(cost); }

// Hours, minutes and seconds of two digits each.
String ClockText(std::int32_t seconds) { return DurationText(seconds).Right(8); }

// A count of 64 bits where a 32-bit one is shown (a duration's seconds).
std::int32_t Shown32(std::int64_t value) {
    // The clamp must come before the cast: 3000000000 seconds become 2147483647 instead of a
    // negative number.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Characters per second of a transfer; 0 without time.
std::int32_t CharactersPerSecond(std::int64_t bytes, std::int64_t seconds) {
    // The test keeps a transfer without time from dividing by zero. The division drops the
    // fraction, so 5 bytes in 2 seconds give 2.
    return seconds > 0 ? Shown32(bytes / seconds) : 0;
}

bool BlankLinesOn() { return ReportFormat.prefdetbla != 0; }

// Half the length is rounded down: 15 characters get 30 - 7 = 23 blanks. From 60 characters on
// there are none left, and the text starts at column 0.
String Centred(const String& text) {
    return Blanks(30 - ShownLength(text) / 2) + text;
}

}  // namespace

std::int32_t CounterSum(std::int32_t counter, std::int32_t amount) {
    // Added in 64 bits, because a 32-bit sum could overflow before the clamp sees it.
    const std::int64_t sum = static_cast<std::int64_t>(counter) + amount;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void AddReportLine(const String& text, const ReportList& list) {
    list.Append(Blanks(kReportIndent) + text);
}

void AddCallsHeader(const ReportList& list) {
    AddReportLine("  CALLS          TIME/AVERAGE          DURATION          COST", list);
}

void AddFilesHeader(const ReportList& list) {
    AddReportLine("    FILES               SIZE   DURATION      CPS", list);
}

void AddDateHeader(const ReportList& list) { AddReportLine("DATE", list); }

void AddServiceHeader(const ReportList& list) { AddReportLine("SERVICE", list); }

namespace {

// The calls line of any counters, the cost already a money text.
void CallsLine(std::int64_t calls, std::int64_t seconds, const String& money, const ReportList& list) {
    // Also keeps the average below from dividing by zero.
    if (calls < 1) return;
    const String count = GuiStr(static_cast<long long>(calls));
    String line = "  " + count + " Calls";
    // Without connect time the line ends after the count, and the cost is left out too.
    if (seconds >= 1) {
        // The text so far is 8 columns plus the digits, so up to nine digits put the average at
        // column 17. The duration follows at 39 and the money ends at column 61, as in the calls
        // header.
        line += Blanks(9 - count.Length());
        line += ClockText(Shown32(seconds / calls));
        line += Blanks(14);
        line += DurationText(Shown32(seconds));
        line += RightAligned(money, 12);
    }
    AddReportLine(line, list);
}

void FilesLine(std::int64_t files, std::int64_t bytes, std::int64_t seconds, const ReportList& list) {
    const std::int32_t cps = CharactersPerSecond(bytes, seconds);
    if (files < 1) return;
    const String count = GuiStr(static_cast<long long>(files));
    String line = "    " + count + " Files";
    // One of the two is enough for all fields: 0 bytes in 5 seconds show a size of 0 and a rate of
    // 0.
    if (bytes > 0 || seconds > 0) {
        line += Blanks(9 - count.Length());
        line += RightAligned(GuiStr(static_cast<long long>(bytes)), 9);
        line += Blanks(3);
        line += DurationText(Shown32(seconds));
        line += RightAligned(GuiStr(cps), 7);
    }
    AddReportLine(line, list);
}

// The flag decides which of the two costs held in the sums is shown; the average in AddTotalsBlock
// makes the same choice.
String Money(const ExactSums& sums) {
    if (sums.costBeyondDecimals) return Money(sums.binaryCost);
    return Preferences.CurrencySymbol + FormatMoney(sums.cost);
}

// The record's counters as exact sums, for the lines they share.
ExactSums SumsOf(const ReportCounters& counters) {
    ExactSums sums;
    sums.calls = counters.calls;
    sums.connectSeconds = counters.connectSeconds;
    sums.AddCost(counters.cost);
    sums.files = counters.files;
    sums.transferSeconds = counters.transferSeconds;
    sums.transferBytes = counters.transferBytes;
    return sums;
}

}  // namespace

void AddCallsLine(std::int32_t calls, std::int32_t seconds, float cost, const ReportList& list) {
    CallsLine(calls, seconds, Money(cost), list);
}

void AddFilesLine(std::int32_t files, std::int32_t bytes, std::int32_t seconds, const ReportList& list) {
    FilesLine(files, bytes, seconds, list);
}

void AddCallsLine(const ExactSums& sums, const ReportList& list) {
    CallsLine(sums.calls, sums.connectSeconds, Money(sums), list);
}

void AddFilesLine(const ExactSums& sums, const ReportList& list) {
    FilesLine(sums.files, sums.transferBytes, sums.transferSeconds, list);
}

// The widths repeat those of CallsLine, so the start time stands in the average's column. A
// session of 0 seconds still shows all its fields.
void AddSessionLines(const String& name, std::int32_t start, std::int32_t duration, float cost,
                     const ReportList& list) {
    if (BlankLinesOn()) AddReportLine("", list);
    AddReportLine("  " + name, list);
    AddReportLine(Blanks(17) + ClockText(start) + Blanks(14) + DurationText(duration) +
                      RightAligned(Money(cost), 12),
                  list);
}

void AddTransferLine(const String& name, std::int32_t bytes, std::int32_t seconds, std::int16_t kind,
                     const ReportList& list) {
    // Counted in 32 bits: a fast link's rate above 32767 is shown as it is.
    const std::int32_t cps = CharactersPerSecond(bytes, seconds);
    const char* direction = kind == 1 ? "Sent" : "Recv";
    if (BlankLinesOn()) AddReportLine("", list);
    // Indent and name take 19 columns, which puts the size field where FilesLine has it.
    String line = "    " + Padded(name, 15);
    if (bytes > 0 || seconds > 0) {
        line += RightAligned(GuiStr(bytes), 9);
        line += Blanks(3);
        line += DurationText(seconds);
        line += RightAligned(GuiStr(cps), 7);
        line += Blanks(3);
    } else {
        line += Blanks(31);
    }
    AddReportLine(line + direction, list);
}

void AddSubtotalBlock(SubtotalKind kind, DateValue date, ReportCounters& counters, const ReportList& list) {
    ExactSums sums = SumsOf(counters);
    AddSubtotalBlock(kind, date, sums, list);
    // The call above clears only the local sums, so the caller's counters need their own reset.
    counters = ReportCounters{};
}

void AddSubtotalBlock(SubtotalKind kind, DateValue date, ExactSums& sums, const ReportList& list) {
    if (BlankLinesOn()) AddReportLine("", list);
    switch (kind) {
    case SUBTOTAL_DAY:
        AddReportLine(FormatDisplayDate(date), list);
        break;
    case SUBTOTAL_WEEK:
        AddReportLine("WEEK " + FormatDisplayDate(date), list);
        break;
    case SUBTOTAL_MONTH:
        // The month has no leading zero, the year is filled to four digits: "MONTH 3/1996".
        AddReportLine("MONTH " + GuiStr(DateMonth(date)) + "/" + ZeroPad(GuiStr(DateYear(date)), 4), list);
        break;
    case SUBTOTAL_YEAR:
        AddReportLine("YEAR " + ZeroPad(GuiStr(DateYear(date)), 4), list);
        break;
    default:
        break;
    }
    AddCallsLine(sums, list);
    AddFilesLine(sums, list);
    // Reset only after both lines are written; the caller can go on adding to the same object for
    // the next block.
    sums = ExactSums{};
}

ShownDateRange ShownReportDates() {
    ShownDateRange range{ReportDateRange.first, ReportDateRange.last};
    // Works on a copy, so ReportDateRange keeps its missing date. If both dates are 0.0, both stay
    // 0.0.
    if (range.last == 0.0) range.last = range.first;
    if (range.first == 0.0) range.first = range.last;
    return range;
}

std::int32_t DaysCovered(DateValue first, DateValue last) {
    // Both end days count and their order does not matter: 1 to 31 March is 30 + 1 = 31 days.
    return static_cast<std::int32_t>(std::floor(std::fabs(last - first))) + 1;
}

void AddTotalsBlock(const ReportCounters& counters, const ReportList& list) { AddTotalsBlock(SumsOf(counters), list); }

void AddTotalsBlock(const ExactSums& sums, const ReportList& list) {
    const ShownDateRange range = ShownReportDates();
    const std::int32_t days = DaysCovered(range.first, range.last);
    // Whole periods plus one: 45 days give 45 / 7 + 1 = 7 weeks and 45 / 30 + 1 = 2 months, and 7
    // days already give 2 weeks.
    const std::int32_t weeks = days / 7 + 1;
    const std::int32_t months = days / 30 + 1;

    const String stars = String::Repeat('*', 61);
    AddReportLine(stars, list);
    AddReportLine(FormatDisplayDate(range.first) + " - " + FormatDisplayDate(range.last), list);
    AddReportLine(GuiStr(months) + " Months, " + GuiStr(weeks) + " Weeks, " + GuiStr(days) + " Days", list);
    AddCallsLine(sums, list);
    AddFilesLine(sums, list);
    // The cost is divided by the month count shown above, so $10.00 over 45 days averages $5.00. A
    // cost of zero or less adds no average line.
    if (sums.costBeyondDecimals) {
        const float average = months > 0 ? sums.binaryCost / static_cast<float>(months) : 0.0f;
        if (average > 0.0f) AddReportLine("Average Monthly Cost " + Money(average), list);
    } else if (months > 0 && sums.cost.Sign() > 0) {
        AddReportLine("Average Monthly Cost " + Preferences.CurrencySymbol + FormatMoney(sums.cost / Scaled(months)),
                      list);
    }
    AddReportLine(stars, list);
}

void AddReportTitle(const ReportList& list) {
    const ShownDateRange range = ShownReportDates();
    // Trimmed before centring, since outer blanks would shift the visible text.
    AddReportLine(Centred(ReportFormat.logdescrip.Trim()), list);
    AddReportLine(Centred(FormatDisplayDate(range.first) + " to " + FormatDisplayDate(range.last)), list);
    AddReportLine("", list);
}

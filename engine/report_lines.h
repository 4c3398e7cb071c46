// The fixed-column lines of the summary and detail reports.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/event_table.h"
#include "kit/date.h"
#include "kit/string.h"
#include "kit/window.h"

// Every report line starts with this many blanks; columns count after them.
inline constexpr int kReportIndent = 10;

// Where report lines go: the list box of a report page, or a plain list of
// texts (the same lines, for tools and tests). A list box converts to it, so
// each operation takes the page's list box as its list.
class ReportList {
public:
    ReportList(_WINDOW& listBox) : box_(&listBox) {}  // NOLINT: implicit on purpose
    explicit ReportList(std::vector<String>& lines) : lines_(&lines) {}

    void Append(const String& line) const;  // inserted as the last item
    int Count() const;                      // KIT_PROP_ITEM_COUNT of a list box
    void Clear() const;
    void ShowEnd() const;                   // KIT_PROP_TOP_INDEX = KIT_PROP_ITEM_COUNT

private:
    _WINDOW* box_ = nullptr;
    std::vector<String>* lines_ = nullptr;
};

// The six counters of one report block, in this order.
struct ReportCounters {
    std::int32_t calls = 0;
    std::int32_t connectSeconds = 0;
    float cost = 0.0f;
    std::int32_t files = 0;
    std::int32_t transferSeconds = 0;
    std::int32_t transferBytes = 0;
};

// counter + amount, held at the limits of 32 bits instead of wrapping, so a
// long log's byte total cannot turn negative.
std::int32_t CounterSum(std::int32_t counter, std::int32_t amount);

// Heading of a subtotal block.
using SubtotalKind = std::int16_t;
enum : SubtotalKind {
    SUBTOTAL_SESSION = 0,  // no heading line
    SUBTOTAL_DAY = 1,
    SUBTOTAL_WEEK = 2,
    SUBTOTAL_MONTH = 3,
    SUBTOTAL_YEAR = 4,
};

void AddReportLine(const String& text, const ReportList& list);
void AddCallsHeader(const ReportList& list);
void AddFilesHeader(const ReportList& list);
void AddDateHeader(const ReportList& list);
void AddServiceHeader(const ReportList& list);
// Nothing for calls below 1.
void AddCallsLine(std::int32_t calls, std::int32_t seconds, float cost, const ReportList& list);
// Nothing for files below 1.
void AddFilesLine(std::int32_t files, std::int32_t bytes, std::int32_t seconds, const ReportList& list);
// One connection of the detail report: name line and time line.
void AddSessionLines(const String& name, std::int32_t start, std::int32_t duration, float cost,
                     const ReportList& list);
// One transfer of the detail report; kind 1 upload ("Sent"), else "Recv".
void AddTransferLine(const String& name, std::int32_t bytes, std::int32_t seconds, std::int16_t kind,
                     const ReportList& list);
// Heading, calls and files lines of counters, which are then zeroed.
void AddSubtotalBlock(SubtotalKind kind, DateValue date, ReportCounters& counters, const ReportList& list);
void AddTotalsBlock(const ReportCounters& counters, const ReportList& list);

// The same lines of exact running sums, which the summary and the detail
// report keep: a long log's cost and bytes are shown as they add up, not as
// their 32-bit records hold them.
void AddCallsLine(const ExactSums& sums, const ReportList& list);
void AddFilesLine(const ExactSums& sums, const ReportList& list);
void AddSubtotalBlock(SubtotalKind kind, DateValue date, ExactSums& sums, const ReportList& list);
void AddTotalsBlock(const ExactSums& sums, const ReportList& list);
// Description and date range, centred on column 30, and an empty line.
void AddReportTitle(const ReportList& list);

// The dates of ReportDateRange as the reports show them: a missing date
// (0.0, for instance no connection closed yet) is taken as the other one, so
// the range never reaches back to 1900.
struct ShownDateRange {
    DateValue first;
    DateValue last;
};
ShownDateRange ShownReportDates();
// Days covered, |last - first| + 1, counted in 32 bits.
std::int32_t DaysCovered(DateValue first, DateValue last);

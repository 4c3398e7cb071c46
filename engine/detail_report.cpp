/*
 * Turns the event table into report lines in one forward pass. WriteDetailReport writes the title
 * and headers, then shows and counts each event the format enables, and closes a session, day,
 * week, month or year block when the next event lies beyond it. The last event closes every
 * enabled level and adds the grand total. Events must already be in date order, since a block ends
 * by comparing neighbours, and ReportDateRange must be set before the first week is computed.
 * StopFlag is shared with whoever wants to end the run early.
 */
#include "engine/detail_report.h"

#include <cmath>

#include "engine/call_pricing.h"
#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/log_reader.h"
#include "engine/report_format.h"
#include "engine/window_objects.h"

namespace {

constexpr int kReportListId = 3264;

bool On(std::int16_t key) { return key != 0; }

bool SameDay(DateValue a, DateValue b) { return std::floor(a) == std::floor(b); }

// The counters of one run, one per level.
struct DetailCounters {
    ExactSums session, day, week, month, year, grand;
};

// The grand counter runs whatever the switches say; a lower level is counted only while its
// subtotal is enabled, because nothing else would read it.
void CountConnection(DetailCounters& c, int i) {
    const auto add = [i](ExactSums& r) {
        r.calls += 1;
        r.connectSeconds += EventTable.duration[i];
        // Costs go through AddCost rather than a plain float sum, so thousands of calls still add
        // up to the cent.
        r.AddCost(EventTable.cost[i]);
    };
    add(c.grand);
    if (On(ReportFormat.prefsubses)) add(c.session);
    if (On(ReportFormat.prefsubday)) add(c.day);
    if (On(ReportFormat.prefsubwee)) add(c.week);
    if (On(ReportFormat.prefsubmon)) add(c.month);
    if (On(ReportFormat.prefsubyea)) add(c.year);
}

void CountTransfer(DetailCounters& c, int i) {
    const auto add = [i](ExactSums& r) {
        r.files += 1;
        r.transferSeconds += EventTable.duration[i];
        r.transferBytes += EventTable.bytes[i];
    };
    add(c.grand);
    if (On(ReportFormat.prefsubses)) add(c.session);
    if (On(ReportFormat.prefsubday)) add(c.day);
    if (On(ReportFormat.prefsubwee)) add(c.week);
    if (On(ReportFormat.prefsubmon)) add(c.month);
    if (On(ReportFormat.prefsubyea)) add(c.year);
}

const String& ServiceName(int i) {
    static const String none;
    const int service = EventTable.service[i];
    // An index outside the totals table gives an empty name; the static string keeps the returned
    // reference valid.
    if (service < 0 || service >= kServiceTotalsSize) return none;
    return ServiceTotals.name[service];
}

// The heading of a session block: service, date and start of its last event.
void AddSessionHeading(int i, const ReportList& list) {
    AddReportLine(ServiceName(i) + " " + FormatDisplayDate(EventTable.date[i]) + " " +
                      DurationText(EventTable.start[i]),
                  list);
}

}  // namespace

DateValue WeekStart(DateValue date) {
    date = std::floor(date);
    // Weekday 0 is Sunday, which belongs to the week begun six days earlier: Sunday 03/31/1996
    // gives 03/25/1996. Wednesday is 3, so two days come off.
    const int weekday = DateWeekday(date);
    return weekday == 0 ? date - 6 : date - (weekday - 1);
}

void BuildDetailReport() {
    StopFlag = 0;
    _WINDOW listBox;
    listBox.Set(DetailPage, kReportListId);
    WriteDetailReport(listBox);
}

void WriteDetailReport(const ReportList& list) {
    const ReportFormatRecord& f = ReportFormat;
    DetailCounters c;
    DateValue weekStart = WeekStart(ReportDateRange.first);
    bool newDate = false;

    list.Clear();
    AddReportTitle(list);
    AddDateHeader(list);
    if (On(f.prefdetser)) AddCallsHeader(list);
    if (On(f.prefdetupl) || On(f.prefdetdow)) AddFilesHeader(list);

    const auto dateLine = [&](int i) {
        // The flag outlives events that are not shown, so the date is written just before the
        // first visible line of that date and not repeated after it.
        if (!newDate) return;
        newDate = false;
        if (On(f.prefdetbla)) AddReportLine("", list);
        AddReportLine(FormatDisplayDate(EventTable.date[i]), list);
    };

    const int last = EventTable.lastIndex;
    for (int i = 0; i <= last; ++i) {
        // Checked between events, so the lines of one event may run past the limit. Leaving here
        // also skips the closing blocks, which are written at the last event.
        if (StopFlag != 0 || list.Count() > kDetailReportLineLimit) break;
        const DateValue date = EventTable.date[i];
        if (i == 0 || date != EventTable.date[i - 1]) newDate = true;

        const std::int16_t kind = EventTable.kind[i];
        if (kind == EVENT_CONNECTION && On(f.prefdetser)) {
            // Totals only drops the event's own lines but still counts it. An event whose kind is
            // switched off reaches neither step and is absent from all totals.
            if (!On(f.prefdettot)) {
                dateLine(i);
                AddSessionLines(ServiceName(i), EventTable.start[i], EventTable.duration[i], EventTable.cost[i],
                                list);
            }
            CountConnection(c, i);
        } else if ((kind == EVENT_UPLOAD && On(f.prefdetupl)) || (kind == EVENT_DOWNLOAD && On(f.prefdetdow))) {
            if (!On(f.prefdettot)) {
                dateLine(i);
                AddTransferLine(EventTable.text[i], EventTable.bytes[i], EventTable.duration[i], kind, list);
            }
            CountTransfer(c, i);
        }

        if (i == last) {
            if (On(f.prefsubses)) {
                AddSessionHeading(i, list);
                AddSubtotalBlock(SUBTOTAL_SESSION, date, c.session, list);
            }
            if (On(f.prefsubday)) AddSubtotalBlock(SUBTOTAL_DAY, date, c.day, list);
            if (On(f.prefsubwee)) AddSubtotalBlock(SUBTOTAL_WEEK, weekStart, c.week, list);
            if (On(f.prefsubmon)) AddSubtotalBlock(SUBTOTAL_MONTH, date, c.month, list);
            if (On(f.prefsubyea)) AddSubtotalBlock(SUBTOTAL_YEAR, date, c.year, list);
            if (On(f.prefsubgra)) {
                if (On(f.prefdetbla)) AddReportLine("", list);
                AddTotalsBlock(c.grand, list);
            }
        } else {
            const DateValue next = EventTable.date[i + 1];
            // A session is a connection with the transfers after it, so the next connection ends
            // it.
            if (On(f.prefsubses) && EventTable.kind[i + 1] == EVENT_CONNECTION) {
                AddSessionHeading(i, list);
                AddSubtotalBlock(SUBTOTAL_SESSION, date, c.session, list);
            }
            if (On(f.prefsubday) && !SameDay(next, date)) AddSubtotalBlock(SUBTOTAL_DAY, date, c.day, list);
            if (On(f.prefsubwee) && next > weekStart + 6) {
                AddSubtotalBlock(SUBTOTAL_WEEK, weekStart, c.week, list);
                // Jumps straight to the week of the next event; weeks without events get no block.
                weekStart = WeekStart(next);
            }
            // The year is compared too, or March 1995 followed by March 1996 would merge into one
            // block.
            if (On(f.prefsubmon) && (DateMonth(next) != DateMonth(date) || DateYear(next) != DateYear(date))) {
                AddSubtotalBlock(SUBTOTAL_MONTH, date, c.month, list);
            }
            if (On(f.prefsubyea) && DateYear(next) != DateYear(date)) {
                AddSubtotalBlock(SUBTOTAL_YEAR, date, c.year, list);
            }
        }
    }
    list.ShowEnd();
}

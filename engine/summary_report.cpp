/*
 * Writes the summary report from the service totals and runs it, the chart and the detail report
 * in sequence. ReportWorker gives each list builder a thread and waits for it, drawing the chart
 * in between. WriteSummaryReport adds monthly charges to each service's exact sums, and the same
 * figures feed the totals block, so the totals agree with the lines above them.
 */
#include "engine/summary_report.h"

#include "engine/call_pricing.h"
#include "engine/charts.h"
#include "engine/detail_report.h"
#include "engine/event_table.h"
#include "engine/window_objects.h"
#include "kit/thread.h"

namespace {

constexpr int kReportListId = 3264;

void RunAndWait(void (*body)()) {
    const Thread thread = GuiCreateThread(body, 0, GuiNullWindow());
    thread.Wait();
}

}  // namespace

void ReportWorker() {
    if (ServiceTotals.currentIndex != -1) RunAndWait(BuildSummaryReport);
    DrawChart();
    if (EventTable.lastIndex != -1) RunAndWait(BuildDetailReport);
}

void BuildSummaryReport() {
    _WINDOW listBox;
    listBox.Set(SummaryPage, kReportListId);
    WriteSummaryReport(listBox);
}

void WriteSummaryReport(const ReportList& list) {
    ExactSums sums;
    // Remembers which providers were already charged; entries left from an earlier report would
    // drop their charges from this one.
    ChargedProviderList = String::Empty();

    const int last = ServiceTotals.lastIndex;
    // Settled before any output, since the files heading precedes the first service.
    bool anyTransfers = false;
    for (int i = 0; i <= last; ++i) {
        if (ServiceTotals.transfers[i] > 0) anyTransfers = true;
    }

    list.Clear();
    AddReportTitle(list);
    AddServiceHeader(list);
    AddCallsHeader(list);
    if (anyTransfers) AddFilesHeader(list);
    AddReportLine("", list);

    for (int i = 0; i <= last; ++i) {
        // A provider's monthly charge goes to the first service linked to it.
        ExactSums service;
        service.AddCost(ProviderMonthlyCharges(ServiceTotals.name[i]));
        service.Add(ServiceExactSums[i]);
        AddReportLine(ServiceTotals.name[i], list);
        AddCallsLine(service, list);
        if (anyTransfers) AddFilesLine(service, list);
        AddReportLine("", list);
        sums.Add(service);
    }

    AddTotalsBlock(sums, list);
    list.ShowEnd();
}

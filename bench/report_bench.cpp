// Building the reports of a full event table into a plain list of lines.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/detail_report.h"
#include "engine/event_table.h"
#include "engine/preferences.h"
#include "engine/report_format.h"
#include "engine/summary_report.h"

namespace {

// Rows come in pairs that share a day: i = 0 and 1 fall on 2 January 1995, i = 2 and 3 on the next
// day. The even row is a connection, the odd one a download.
void FillFullTable() {
    InitAnalysisTables();
    EmptyAnalysisTables();
    ServiceTotals.currentIndex = 0;
    ServiceTotals.lastIndex = 1;
    ServiceTotals.name[0] = "ALPHANET";
    ServiceTotals.name[1] = "BETANET";
    const DateValue first = MakeDateValue(1995, 1, 2);
    ReportDateRange.first = first;
    for (int i = 0; i < kEventTableSize; ++i) {
        const bool transfer = i % 2 == 1;
        // Rows 0, 3, 6 and so on go to BETANET. Since 3 and 2 share no factor, both services get
        // connections and downloads.
        EventTable.service[i] = static_cast<std::int16_t>(i % 3 == 0 ? 1 : 0);
        EventTable.date[i] = first + i / 2;
        // The download runs from 3700 to 3760, inside the 3600 to 4200 of its pair's connection.
        EventTable.start[i] = 3600 + (transfer ? 100 : 0);
        EventTable.duration[i] = transfer ? 60 : 600;
        EventTable.cost[i] = transfer ? 0.0f : 0.5f;
        EventTable.kind[i] = transfer ? EVENT_DOWNLOAD : EVENT_CONNECTION;
        EventTable.text[i] = transfer ? "DAILY.ZIP" : "";
        EventTable.bytes[i] = transfer ? 60000 : 0;
    }
    EventTable.lastIndex = kEventTableSize - 1;
    // With an even table size the last row has i / 2 = size / 2 - 1, so the range ends on that
    // row's day.
    ReportDateRange.last = first + kEventTableSize / 2 - 1;
    Preferences.DateFormat = 4;
    Preferences.IncludeDayOfWeek = 1;
    Preferences.CurrencySymbol = "$";
    ReportFormat.logdescrip = "Full table";
    for (std::int16_t* key : {&ReportFormat.prefdetser, &ReportFormat.prefdetupl, &ReportFormat.prefdetdow,
                              &ReportFormat.prefsubses, &ReportFormat.prefsubday, &ReportFormat.prefsubwee,
                              &ReportFormat.prefsubmon, &ReportFormat.prefsubyea, &ReportFormat.prefsubgra}) {
        *key = 1;
    }
}

void BM_DetailReportFullTable(benchmark::State& state) {
    // Filled before the loop, so only the report building is timed.
    FillFullTable();
    std::vector<String> lines;
    for (auto _ : state) {
        WriteDetailReport(ReportList(lines));
        benchmark::DoNotOptimize(lines.data());
    }
    state.counters["lines"] = static_cast<double>(lines.size());
}
BENCHMARK(BM_DetailReportFullTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

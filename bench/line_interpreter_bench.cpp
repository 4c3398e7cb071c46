// Lines per second through the line interpreter, on a log shaped like a
// typical communications program's: mostly lines that mark nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/line_interpreter.h"
#include "engine/report_format.h"
#include "kit/date.h"

namespace {

// Fits the format to the lines of Session. In its connect line, for example, "CONNECT to " and "
// at" enclose INTERNET, the name entered in ServiceLinks below.
void SetUpFormat() {
    // Comes first, so that fields not named here have their reset values.
    ResetReportFormat();
    ReportFormatRecord& f = ReportFormat;
    f.connectmsg = "CONNECT to ";
    f.dconnectmsg = "Disconnected";
    f.servicecor1 = "CONNECT to ";
    f.servicecorL = " at";
    f.upmsg = "Sending";
    f.downmsg = "Receiving";
    f.beginmsg = "Transfer begins";
    f.endmsg = "Transfer complete";
    f.namecor1 = "file ";
    f.namecorL = ",";
    f.namecorM = "file ";
    f.sizecor1 = "size ";
    f.sizecorL = " bytes";
    f.sizecorM = "size ";
    f.filtserv = "MAIL,NEWS,NET";
    ClearCostTables();
    SetupDefaultCosts();
    ServiceLinks.names[0] = "INTERNET";
    // Built after the costs and the service name are in place, as it indexes what is there when
    // called.
    BuildServiceProviderIndex();
    InitAnalysisTables();
}

// Gives 85 lines: five carry one of the format's messages, and two runs of 40 carry none.
std::vector<String> Session() {
    std::vector<String> lines;
    lines.emplace_back("03/10/97 10:00:00 CONNECT to INTERNET at 28800 baud");
    for (int i = 0; i < 40; ++i) lines.emplace_back("03/10/97 10:00:05 Modem status: carrier OK, line quality 97");
    lines.emplace_back("03/10/97 10:10:00 Receiving file README.TXT, size 12345 bytes");
    lines.emplace_back("03/10/97 10:10:01 Transfer begins");
    for (int i = 0; i < 40; ++i) lines.emplace_back("03/10/97 10:10:05 Block 17 acknowledged, 2400 cps");
    lines.emplace_back("03/10/97 10:12:00 Transfer complete");
    lines.emplace_back("03/10/97 10:20:00 Disconnected after 00:20:00");
    return lines;
}

void BM_InterpretLogLine(benchmark::State& state) {
    SetUpFormat();
    const std::vector<String> lines = Session();
    const DateValue date = MakeDateValue(1997, 3, 10);
    std::size_t count = 0;
    for (auto _ : state) {
        // Each pass starts from a reset interpreter, so passes do not pile up events. One pass is
        // 20 * 85 = 1700 lines, timed from 36000 seconds, which is 10:00:00, one second apart
        // within a session.
        ResetInterpreterForRead();
        // 20 sessions a read: the tables never fill.
        for (int s = 0; s < 20; ++s)
            for (std::size_t i = 0; i < lines.size(); ++i) InterpretLogLine(date, 36000 + static_cast<int>(i), lines[i], 1);
        count += 20 * lines.size();
    }
    // Counting lines, not passes, makes the reported rate lines per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(count));
}
BENCHMARK(BM_InterpretLogLine);

}  // namespace

BENCHMARK_MAIN();

// Arbitrary report formats and log lines through the line interpreter, with
// call pricing on the default cost tables.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/call_pricing.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/line_interpreter.h"
#include "engine/report_format.h"
#include "kit/date.h"
#include "kit/test_hook.h"

namespace {

// The format keys the interpreter reads, filled from the first pieces of the
// input in this order.
String ReportFormatRecord::*const kTexts[] = {
    &ReportFormatRecord::connectmsg,   &ReportFormatRecord::dconnectmsg,   &ReportFormatRecord::servicecor1,
    &ReportFormatRecord::servicecorL,  &ReportFormatRecord::servicecorB,   &ReportFormatRecord::servicecorE,
    &ReportFormatRecord::upmsg,        &ReportFormatRecord::downmsg,       &ReportFormatRecord::beginmsg,
    &ReportFormatRecord::endmsg,       &ReportFormatRecord::namecor1,      &ReportFormatRecord::namecorL,
    &ReportFormatRecord::namecorM,     &ReportFormatRecord::sizecor1,      &ReportFormatRecord::sizecorL,
    &ReportFormatRecord::sizecorM,     &ReportFormatRecord::durcor1,       &ReportFormatRecord::durcorL,
    &ReportFormatRecord::etimecor1,    &ReportFormatRecord::etimecorL,     &ReportFormatRecord::eampmcor1,
    &ReportFormatRecord::eampmcorL,    &ReportFormatRecord::costcor1,      &ReportFormatRecord::costcorL,
    &ReportFormatRecord::transtimecor1, &ReportFormatRecord::transtimecorL, &ReportFormatRecord::filtserv,
    &ReportFormatRecord::filtfile,
};

void SetUpCosts(std::uint8_t flags) {
    ClearCostTables();
    SetupDefaultCosts();
    ServiceLinks.names[0] = (flags & 1) ? "" : "A";
    // Sometimes a rate period without seconds per unit, and a second provider.
    if (flags & 2) ProviderTable.records[0].field[RatePeriod::Field(0, RatePeriod::kSecondsPerUnit)] = ".";
    if (flags & 4) {
        ProviderTable.lastIndex = 1;
        ProviderTable.records[1] = ProviderTable.records[0];
        ServiceLinks.lastIndex = 1;
        ServiceLinks.names[1] = "B";
        ServiceLinks.providerIndex[1] = 1;
    }
    BuildServiceProviderIndex();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kit::TestHook hook;  // boxes are recorded, not shown
    hook.Clear();
    if (size < 2) return 0;
    const std::uint8_t flags = data[0];
    const std::uint8_t shorts = data[1];
    std::string_view input(reinterpret_cast<const char*>(data + 2), size - 2);

    std::vector<std::string_view> pieces;
    while (!input.empty() && pieces.size() < 400) {
        const std::size_t end = input.find('\n');
        pieces.push_back(input.substr(0, end));
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }

    ResetReportFormat();
    std::size_t next = 0;
    for (String ReportFormatRecord::*key : kTexts) {
        if (next >= pieces.size()) break;
        ReportFormat.*key = String(pieces[next++]);
    }
    ReportFormat.etimeformat = shorts & 1;
    ReportFormat.filtservinc = (shorts >> 1) & 1;
    ReportFormat.filtfileinc = (shorts >> 2) & 1;

    SetUpCosts(flags);
    // Sometimes the next pieces are the numbers of the cost model.
    if (flags & 64) {
        const int fields[] = {RatePeriod::Field(0, RatePeriod::kFrom),
                              RatePeriod::Field(0, RatePeriod::kTo),
                              RatePeriod::Field(0, RatePeriod::kCostPerUnit),
                              RatePeriod::Field(0, RatePeriod::kSecondsPerUnit),
                              PROVIDER_FREE_HOURS,
                              PROVIDER_MONTH_BEGIN_DAY,
                              RatePeriod::Field(0, RatePeriod::kApplyFreeHours)};
        for (int field : fields) {
            if (next >= pieces.size()) break;
            ProviderTable.records[0].field[field] = String(pieces[next++]);
        }
        ProviderTable.records[1] = ProviderTable.records[0];
    }
    InitAnalysisTables();
    // Small capacities reach the full-table cases quickly.
    if (flags & 8) EventTable.capacity = static_cast<std::int16_t>(1 + (flags >> 4));
    if (flags & 16) ServiceTotals.capacity = static_cast<std::int16_t>(1 + (flags >> 5));
    ResetInterpreterForRead();

    const std::int16_t multiplier = (shorts & 8) ? 1024 : 1;
    DateValue date = MakeDateValue(1997, 1 + (shorts >> 4) % 12, 1);
    std::int32_t time = 0;
    for (; next < pieces.size(); ++next) {
        std::string_view line = pieces[next];
        // The first byte of a line moves the clock on; the rest is the line.
        if (!line.empty()) {
            const auto step = static_cast<std::uint8_t>(line[0]);
            time += step * 97;
            if (time >= 86400 || (step & 0x80)) {
                time %= 86400;
                date += 1.0 + (step & 0x0F);
            }
            line.remove_prefix(1);
        }
        InterpretLogLine(date, time, String(line), multiplier);
    }

    // The tables stay inside their capacities.
    if (EventTable.lastIndex >= kEventTableSize || ServiceTotals.lastIndex >= kServiceTotalsSize) __builtin_trap();
    for (int i = 0; i <= EventTable.lastIndex; ++i)
        if (EventTable.service[i] < 0 || EventTable.service[i] > ServiceTotals.lastIndex) __builtin_trap();
    if (hook.Boxes().size() > 1) __builtin_trap();  // at most one notice per read
    (void)DaysBetweenEvents();
    // The monthly charges over the dates read, as the summary report adds them.
    ChargedProviderList = String::Empty();
    if (ServiceTotals.currentIndex != -1)
        for (int i = 0; i <= ServiceTotals.lastIndex; ++i) (void)ProviderMonthlyCharges(ServiceTotals.name[i]);
    EventTable.capacity = kEventTableSize;
    ServiceTotals.capacity = kServiceTotalsSize;
    return 0;
}

/*
 * Draws the chart page's graph from the event and service tables. DrawChart hides the graph, reads
 * the radio buttons and hands over to one of four drawing functions. These collect their values in
 * wide integers, take a power-of-ten scale from ChartScaleFor, fill caption, titles and items, and
 * show the graph as the last step. When there is nothing to draw they return early, so the graph
 * stays hidden and the caption keeps its old text. The unit buttons are read again for every value
 * and title, so a chart follows the page as it stands while drawing.
 */
#include "engine/charts.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/call_pricing.h"
#include "engine/display_texts.h"
#include "engine/event_table.h"
#include "engine/preferences.h"
#include "engine/report_lines.h"
#include "engine/window_objects.h"
#include "kit/window.h"

namespace {

enum : int {
    kSummaryRadio = 3141,
    kDetailRadio = 3142,
    kTransfersRadio = 3144,
    kPointsSpin = 3146,
    kSecsRadio = 3147,
    kMinsRadio = 3148,
    kHrsRadio = 3149,
    kGraph = 3151,
    kCaption = 3152,
};

// Upper limit for the recent charts, whatever the spin control asks for.
constexpr int kMostItems = 100;
// Services beyond this number get no value or label in the pie.
constexpr int kPieItems = 20;
constexpr std::int64_t kLargestValue = 32767;

bool Checked(int id) {
    _WINDOW button;
    button.Set(ChartPage, id);
    return button.GetProperty(KIT_PROP_CHECKED) != 0;
}

void SetCaption(DateValue earlier, DateValue later) {
    _WINDOW caption;
    caption.Set(ChartPage, kCaption);
    caption.SetProperty(KIT_PROP_TEXT, FormatDisplayDate(earlier) + " - " + FormatDisplayDate(later) + " (" +
                                           GuiStr(DaysCovered(earlier, later)) + " days)");
}

// Values divided by scale, to the nearest whole number.
int Scaled16(std::int64_t value, std::int32_t scale) {
    // Adding half the scale before dividing rounds to the nearest: 327674 at scale 10 gives 32767.
    // ChartScaleFor tests with the same rounding, so the two must change together.
    if (scale <= 1) return static_cast<int>(value);
    return static_cast<int>((value + scale / 2) / scale);
}

std::int64_t Largest(const std::vector<std::int64_t>& values) {
    // Starting at 0 means an empty list, or one with only negative values, gives 0 and so a scale
    // of 1.
    std::int64_t largest = 0;
    for (const std::int64_t v : values) largest = std::max(largest, v);
    return largest;
}

// One bar chart of the most recent connections (transfers false) or
// transfers: item 0 the newest.
void DrawRecentChart(bool transfers) {
    if (EventTable.lastIndex == -1) return;
    _WINDOW spin;
    spin.Set(ChartPage, kPointsSpin);
    const long points = spin.GetProperty(KIT_PROP_SPIN_VALUE);

    // Three parallel lists: the same position in each belongs to one event and becomes the item
    // number in the graph.
    std::vector<std::int64_t> values;
    std::vector<String> labels;
    std::vector<DateValue> dates;
    // Backwards from the last table entry, so the limit below drops the oldest events.
    for (int i = EventTable.lastIndex; i >= 0; --i) {
        const std::int16_t kind = EventTable.kind[i];
        const bool wanted = transfers ? (kind == EVENT_UPLOAD || kind == EVENT_DOWNLOAD) : kind == EVENT_CONNECTION;
        if (!wanted) continue;
        values.push_back(SecondsToChartUnit(EventTable.duration[i]));
        if (transfers) {
            // The bar shows how long the transfer took, its label bytes per second: 190000 bytes
            // in 95 seconds give 2000. Below one second the label is 0, which also avoids dividing
            // by zero.
            const std::int32_t seconds = EventTable.duration[i];
            // The rate in 32 bits, so a fast transfer's label stays true.
            labels.push_back(GuiStr(seconds >= 1 ? EventTable.bytes[i] / seconds : 0));
        } else {
            String label = GuiDate(EventTable.date[i]);
            // The currency symbol in front of the date marks a connection that cost something.
            if (EventTable.cost[i] > 0.0f) label = Preferences.CurrencySymbol + label;
            labels.push_back(label);
        }
        dates.push_back(EventTable.date[i]);
        const long taken = static_cast<long>(values.size());
        // At least one item is taken by now, so a spin value of 0 never matches and the limit of
        // 100 applies.
        if (taken == kMostItems || taken == points) break;
    }
    if (values.empty()) return;

    const std::int32_t scale = ChartScaleFor(Largest(values));
    _WINDOW graph;
    graph.Set(ChartPage, kGraph);
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0L);
    graph.SetProperty(KIT_PROP_GRAPH_COLOUR, transfers ? 4L : 2L);
    graph.SetProperty(KIT_PROP_GRAPH_XTITLE, transfers ? "CPS" : "");
    SetDurationAxisTitle(scale);
    // The list runs from newest to oldest, so its back is the earlier date.
    SetCaption(dates.back(), dates.front());
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, static_cast<long>(values.size()));
    for (std::size_t item = 0; item < values.size(); ++item) {
        GraphSetValue(graph, static_cast<int>(item), Scaled16(values[item], scale));
        GraphSetLabel(graph, static_cast<int>(item), labels[item]);
    }
    GraphShow(graph);
}

}  // namespace

// Tries 1, 10, 100 and so on. 327675 needs 100, since at 10 it would round to 32768. Callers here
// pass at most 2147483647, which ends at 100000, so the 32-bit scale can't overflow.
std::int32_t ChartScaleFor(std::int64_t largest) {
    std::int32_t scale = 1;
    // Rounded to the nearest, so the scaled largest must stay within range too.
    while ((largest + scale / 2) / scale > kLargestValue) scale *= 10;
    return scale;
}

// Whole units, cut off: 119 seconds are 1 minute and 59 seconds are 0.
std::int32_t SecondsToChartUnit(std::int32_t seconds) {
    if (Checked(kSecsRadio)) return seconds;
    if (Checked(kMinsRadio)) return seconds / 60;
    if (Checked(kHrsRadio)) return seconds / 60 / 60;
    return 0;
}

void SetDurationAxisTitle(std::int32_t scale) {
    const char* unit = nullptr;
    if (Checked(kSecsRadio)) {
        unit = "Secs.";
    } else if (Checked(kMinsRadio)) {
        unit = "Mins.";
    } else if (Checked(kHrsRadio)) {
        unit = "Hrs.";
    }
    if (unit == nullptr) return;
    String title = String("Duration (") + unit;
    // The bracket is closed only when the title is set, so the scale stands inside it.
    if (scale > 1) title += " x " + GuiStr(scale);
    _WINDOW graph;
    graph.Set(ChartPage, kGraph);
    graph.SetProperty(KIT_PROP_GRAPH_YTITLE, title + ")");
}

void DrawChart() {
    _WINDOW graph;
    graph.Set(ChartPage, kGraph);
    // Hidden, the values set next are stored without painting.
    WinShowWindow(graph.Handle(), false);
    graph.SetProperty(KIT_PROP_GRAPH_SCALE, 1L);
    if (Checked(kSummaryRadio)) {
        DrawSummaryChart();
    } else if (Checked(kDetailRadio)) {
        DrawDetailChart();
    } else if (Checked(kTransfersRadio)) {
        DrawTransferChart();
    } else {
        // Also reached when none of the four buttons is checked.
        DrawCostsChart();
    }
}

void DrawSummaryChart() {
    if (ServiceTotals.currentIndex == -1) return;
    const int count = ServiceTotals.lastIndex + 1;
    std::vector<std::int64_t> values;
    for (int i = 0; i < count; ++i) values.push_back(SecondsToChartUnit(ServiceTotals.connectSeconds[i]));
    const std::int32_t scale = ChartScaleFor(Largest(values));

    const ShownDateRange range = ShownReportDates();
    SetCaption(range.first, range.last);
    _WINDOW graph;
    graph.Set(ChartPage, kGraph);
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 0L);
    graph.SetProperty(KIT_PROP_GRAPH_COLOUR, 0L);
    graph.SetProperty(KIT_PROP_GRAPH_XTITLE, "");
    SetDurationAxisTitle(scale);
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, static_cast<long>(count));
    for (int i = 0; i < count; ++i) {
        GraphSetValue(graph, i, Scaled16(values[i], scale));
        GraphSetLabel(graph, i, ServiceTotals.name[i]);
    }
    GraphShow(graph);
}

void DrawDetailChart() { DrawRecentChart(false); }

void DrawTransferChart() { DrawRecentChart(true); }

void DrawCostsChart() {
    if (ServiceTotals.currentIndex == -1) return;
    // Must be emptied before the loop: ProviderMonthlyCharges works with this list, and names left
    // from an earlier drawing would keep a charge out of this one.
    ChargedProviderList = String::Empty();
    const ShownDateRange range = ShownReportDates();
    SetCaption(range.first, range.last);

    const int count = ServiceTotals.lastIndex + 1;
    const int shown = std::min(count, kPieItems);
    std::vector<std::int64_t> values;
    for (int i = 0; i < shown; ++i) {
        // Rounded up from the cents the reports show: ten calls of 0.10 summed
        // in float are a hair above 1.00, and still make a slice of 1.
        const double cents =
            std::round(static_cast<double>(ProviderMonthlyCharges(ServiceTotals.name[i]) + ServiceTotals.cost[i]) *
                       100.0);
        double cost = GuiCeil(cents / 100.0);
        // Logged costs beyond float range can add up to no number at all.
        if (std::isnan(cost)) cost = 0.0;
        // Clamped before the cast, because converting a double outside the integer's range is
        // undefined. An infinite cost becomes 2147483647.
        values.push_back(static_cast<std::int64_t>(std::clamp(cost, -2147483648.0, 2147483647.0)));
    }
    // Whole slices keep their proportions when the costs must be scaled down.
    const std::int32_t scale = ChartScaleFor(Largest(values));

    _WINDOW graph;
    graph.Set(ChartPage, kGraph);
    graph.SetProperty(KIT_PROP_GRAPH_TYPE, 1L);
    // The full number of services, even when only the first 20 are filled in below.
    graph.SetProperty(KIT_PROP_GRAPH_COUNT, static_cast<long>(count));
    for (int i = 0; i < shown; ++i) {
        // The scale is chosen from the largest value and says nothing about negative ones, so
        // these all become -1 and stay within 16 bits.
        GraphSetValue(graph, i, values[i] < 0 ? -1 : Scaled16(values[i], scale));
        // The label takes the unscaled amount: a slice of 5000 can read $50000.
        GraphSetLabel(graph, i, ShownLeft(ServiceTotals.name[i], 12) + " " + Preferences.CurrencySymbol + GuiStr(values[i]));
    }
    GraphShow(graph);
}

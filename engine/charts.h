// The charts of the chart page: connect time per service, the most recent
// connections and transfers, and the cost per service as a pie.
#pragma once

#include <cstdint>

// The chart chosen on ChartPage, into its graph 3151 with the caption in 3152.
void DrawChart();
void DrawSummaryChart();
void DrawDetailChart();
void DrawCostsChart();
void DrawTransferChart();

// Seconds in the unit checked on the page (seconds, minutes, hours; 0 when
// none is checked). Kept in 32 bits; the charts fit the values to the graph.
std::int32_t SecondsToChartUnit(std::int32_t seconds);
// "Duration (Secs.)", "(Mins.)" or "(Hrs.)" by the checked unit; unchanged
// when none is. A scale above 1 says that the bars show the values divided
// by it ("Duration (Secs. x 10)").
void SetDurationAxisTitle(std::int32_t scale = 1);

// The graph holds 16-bit values: the power of ten by which the largest value
// must be divided to fit (1 when everything fits).
std::int32_t ChartScaleFor(std::int64_t largest);

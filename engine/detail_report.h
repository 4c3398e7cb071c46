// The detail report: every event under its date, with the subtotals and the
// grand total chosen by the report format.
#pragma once

#include "engine/report_lines.h"

// The list stops growing once it holds more than this many items.
inline constexpr int kDetailReportLineLimit = 32747;

// Thread body: the detail report into list box 3264 of DetailPage. Clears
// StopFlag at its start and stops before the next event once it is set.
void BuildDetailReport();
// The same into any report list.
void WriteDetailReport(const ReportList& list);

// The Monday on or before date.
DateValue WeekStart(DateValue date);

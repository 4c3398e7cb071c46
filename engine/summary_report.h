// The summary report and the worker that builds every report after a read.
#pragma once

#include "engine/report_lines.h"

// Thread body: the summary report (when a connection was accepted), the
// chart, then the detail report (when there are events), one after another.
void ReportWorker();

// Thread body: the summary report into list box 3264 of SummaryPage.
void BuildSummaryReport();
// The same lines into any report list.
void WriteSummaryReport(const ReportList& list);

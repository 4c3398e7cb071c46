// The report list the user is looking at, for the commands on reports.
#pragma once

#include <cstdint>

#include "kit/window.h"

enum : int { MSG_NO_REPORT_PAGE = 17 };

// Bound to list 3264 of SummaryPage or DetailPage, whichever is on top.
extern _WINDOW CurrentReportList;
// The Find Text dialog is open.
extern std::int16_t FindDialogOpen;

// 1 when a report page is on top and CurrentReportList is bound to its
// list; else MSG_NO_REPORT_PAGE and 0.
short SelectCurrentReportList();

// The six pages of the report notebook: format files, summary, detail,
// chart, report criteria and detail report format.
#pragma once

#include <cstdint>

#include "kit/window.h"

// Notebook page ids of the pages other than the File page.
struct ReportPageIdsRecord {
    std::uint32_t detailFormat = 0;
    std::uint32_t criteria = 0;
    std::uint32_t summary = 0;
    std::uint32_t detail = 0;
    std::uint32_t chart = 0;
};
extern ReportPageIdsRecord ReportPageIds;

void InsertReportPages();
void RemoveReportPages();
void LayoutReportNotebookPages();

// Between the pages' controls and the ReportFormat keys.
void ShowDetailFormat();
void StoreDetailFormat();
void ShowCriteria();
void StoreCriteria();
void ResetCriteria();
void DrillDownSummarySelection();

// The page window of a notebook page id, or nullptr.
_WINDOW* ReportPageWindow(std::uint32_t pageId);

MRESULT FormatFilesPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT SummaryPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT DetailPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT ChartPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT CriteriaPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT DetailFormatPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

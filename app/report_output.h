// Printing, finding, copying and saving the text of the report on top.
#pragma once

void RegisterReportOutputResources();
void RunPrintReportDialog();
void RunFindTextDialog();
void CopyReportSelection();
void FindNextInReport();
void SaveReportText();

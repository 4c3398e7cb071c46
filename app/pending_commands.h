// Commands whose windows are not part of this program yet: each does
// nothing until its dialog arrives (settings notebook, print and find
// dialogs, copying and saving report text).
#pragma once

void RunSettingsNotebook(int mode);  // 1 properties, 2 costs, 3 preferences
void RunPrintReportDialog();
void RunFindTextDialog();
void CopyReportSelection();
void FindNextInReport();
void SaveReportText();

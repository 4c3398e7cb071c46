/*
 * Defines commands with empty bodies, so calling one changes nothing.
 */
#include "app/pending_commands.h"

void RunSettingsNotebook(int) {}
void RunPrintReportDialog() {}
void RunFindTextDialog() {}
void CopyReportSelection() {}
void FindNextInReport() {}
void SaveReportText() {}

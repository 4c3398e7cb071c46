#include "app/report_output.h"

void RegisterReportOutputResources() {}
void RunPrintReportDialog() {}
void RunFindTextDialog() {}
void CopyReportSelection() {}
void FindNextInReport() {}
void SaveReportText() {}

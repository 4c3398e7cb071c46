// The eight pages of the settings notebook that edit the report format's
// properties: log file, log contents, coordinates and message texts.
#pragma once

void RegisterFormatPropertiesResources();
void InsertPropertiesPages();
void FillPropertiesPages();
void RemovePropertiesPages();
void StorePropertiesPages();  // the pages into ReportFormat

#include "app/format_properties_pages.h"

void RegisterFormatPropertiesResources() {}
void InsertPropertiesPages() {}
void FillPropertiesPages() {}
void RemovePropertiesPages() {}
void StorePropertiesPages() {}

#include "app/cost_setup_pages.h"

void RegisterCostSetupResources() {}
void InsertCostPages() {}
void RemoveCostPages() {}

// The five pages of the settings notebook that edit providers, their
// charges and rate periods, and the services linked to them.
#pragma once

void RegisterCostSetupResources();
void InsertCostPages();
void RemoveCostPages();

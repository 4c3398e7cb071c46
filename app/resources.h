// Quorvant's window resources: dialogs, menu, accelerators and help table.
#pragma once

// Registers every table with the kit; call once before any window is loaded.
void RegisterProgramResources();

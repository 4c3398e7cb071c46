// Quorvant's string table: the texts the program reads by number.
#pragma once

// Registers the table with the kit; call once before any window is loaded.
void RegisterProgramStrings();

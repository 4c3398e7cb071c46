// Quorvant's icons and tool bar pictures, drawn as pixel tables.
#pragma once

// Registers them with the kit; call once before any window is loaded.
void RegisterProgramIcons();

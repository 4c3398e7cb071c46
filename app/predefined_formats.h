// File > New: a report format begun from one of the predefined formats
// of QUORVANT.INS.
#pragma once

void RegisterPredefinedFormatResources();

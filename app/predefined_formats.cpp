#include "app/predefined_formats.h"

void RegisterPredefinedFormatResources() {}

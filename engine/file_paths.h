// Paths as both programs qualify them for dialogs and started programs.
#pragma once

#include "kit/files.h"  // SaveTarget, where a save of a path writes
#include "kit/string.h"

// The directory of path once fully qualified, without its final separator;
// empty for a file in the root ("/logs/comm.log" -> "/logs", "/comm.log" ->
// ""). An empty path gives the current directory.
String DirectoryOfPath(const String& path);

// Paths as both programs qualify them for dialogs and started programs.
#pragma once

#include "kit/string.h"

// The directory of path once fully qualified, without its final separator;
// empty for a file in the root ("/logs/comm.log" -> "/logs", "/comm.log" ->
// ""). An empty path gives the current directory.
String DirectoryOfPath(const String& path);

// Where a save of path writes: the file a symbolic link names, so that the
// replacing rename updates it instead of replacing the link; path itself
// otherwise, or when the link cannot be followed.
String SaveTarget(const String& path);

// Raw text jobs on the default print queue.
#pragma once

#include "kit/string.h"

// Opens a raw job on the default destination; -1 when there is none or it
// cannot be opened. The argument is the queue (0: the default).
int OpenPrinter(int queue);
// Appends text to the job; false on failure.
bool PrintText(int printer, const String& text);
// Sends the job.
int ClosePrinter(int printer);

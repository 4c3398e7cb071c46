// What the log reader tells the format-file list at the end of a read. The
// list itself lives in the shell; it installs its own functions here so that
// the engine does not depend on it.
#pragma once

#include <cstdint>

#include "kit/date.h"
#include "kit/string.h"

// A record of the format-file list; defined by the list's owner.
struct FormatFileRecord;

// The record of a format file path, or nullptr.
FormatFileRecord* FindFormatFileRecord(const String& path);
// Sets the given parts of a record: a text or icon file name only when it is
// not the null text, the date only when not 0.0, the days only when not 0.
// Nothing happens without a record.
void UpdateFormatFileRecord(FormatFileRecord* record, const String& iconFile,
                            const String& fileText, const String& totalTimeText,
                            DateValue lastConnect, std::uint32_t days);

using FindFormatFileRecordFunction = FormatFileRecord* (*)(const String& path);
using UpdateFormatFileRecordFunction = void (*)(FormatFileRecord* record, const String& iconFile,
                                                const String& fileText,
                                                const String& totalTimeText,
                                                DateValue lastConnect, std::uint32_t days);
// Installs the list's functions; nullptr restores the default, which finds no
// record (there is no list without the shell).
void SetFormatFileRecordFunctions(FindFormatFileRecordFunction find,
                                  UpdateFormatFileRecordFunction update);

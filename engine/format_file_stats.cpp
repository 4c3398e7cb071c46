/*
 * Passes record lookups and updates on through two atomic function pointers, which hold do-nothing
 * defaults until the setter replaces them.
 */
#include "engine/format_file_stats.h"

#include <atomic>

namespace {

FormatFileRecord* FindNoRecord(const String&) { return nullptr; }
void UpdateNothing(FormatFileRecord*, const String&, const String&, const String&, DateValue,
                   std::uint32_t) {}

// Installed once by the shell at start; read by reader threads.
std::atomic<FindFormatFileRecordFunction> findFunction{FindNoRecord};
std::atomic<UpdateFormatFileRecordFunction> updateFunction{UpdateNothing};

}  // namespace

FormatFileRecord* FindFormatFileRecord(const String& path) { return findFunction.load()(path); }

void UpdateFormatFileRecord(FormatFileRecord* record, const String& iconFile,
                            const String& fileText, const String& totalTimeText,
                            DateValue lastConnect, std::uint32_t days) {
    // The default finder returns nullptr, so a caller may pass its result straight on; the
    // installed function is not called without a record.
    if (record == nullptr) return;
    updateFunction.load()(record, iconFile, fileText, totalTimeText, lastConnect, days);
}

void SetFormatFileRecordFunctions(FindFormatFileRecordFunction find,
                                  UpdateFormatFileRecordFunction update) {
    // A null argument becomes the default, so the calls through load() have a function to go to.
    findFunction.store(find ? find : FindNoRecord);
    updateFunction.store(update ? update : UpdateNothing);
}

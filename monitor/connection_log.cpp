/*
 * Appends time-stamped lines to a log file, opening and closing it for each line. The file's size
 * is taken before opening, so a line that fails in writing or flushing can be cut off again.
 * Failures give the caller an error number, or EIO when the system supplies none.
 */
#include "monitor/connection_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kit/textfile.h"
#include "monitor/connection_session.h"

String ConnectionLogStamp(DateValue moment) {
    return GuiDate(moment) + " " + ZeroPadSigned(GuiStr(DateHour(moment)), 2) + ":" +
           ZeroPadSigned(GuiStr(DateMinute(moment)), 2) + ":" + ZeroPadSigned(GuiStr(DateSecond(moment)), 2) + " ";
}

bool AppendConnectionLogLine(const String& fileName, DateValue moment, const String& text, int* error) {
    struct stat before {};
    const bool existed = ::stat(fileName.c_str(), &before) == 0;
    const off_t size = existed ? before.st_size : 0;
    TextFile file;
    if (const int opened = OpenTextFile(file, fileName, TEXT_APPEND); opened != 0) {
        if (error != nullptr) *error = opened > 0 ? opened : EIO;
        return false;
    }
    // Cleared first, so a failure that sets no errno is not reported with an older error.
    errno = 0;
    const bool written = file.WriteTextLine(ConnectionLogStamp(moment) + text) && file.Flush();
    const int writeError = errno != 0 ? errno : EIO;
    CloseTextFile(file);
    if (written) return true;
    if (error != nullptr) *error = writeError;
    // A full disk may have taken part of the line: cut it off, or the next
    // line would be glued to it.
    if (!existed || S_ISREG(before.st_mode)) (void)::truncate(fileName.c_str(), size);
    return false;
}

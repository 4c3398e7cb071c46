#include "monitor/connection_log.h"

#include <sys/stat.h>
#include <unistd.h>

#include "kit/textfile.h"
#include "monitor/connection_session.h"

String ConnectionLogStamp(DateValue moment) {
    return GuiDate(moment) + " " + ZeroPadSigned(GuiStr(DateHour(moment)), 2) + ":" +
           ZeroPadSigned(GuiStr(DateMinute(moment)), 2) + ":" + ZeroPadSigned(GuiStr(DateSecond(moment)), 2) + " ";
}

bool AppendConnectionLogLine(const String& fileName, DateValue moment, const String& text) {
    struct stat before {};
    const off_t size = ::stat(fileName.c_str(), &before) == 0 ? before.st_size : 0;
    TextFile file;
    if (OpenTextFile(file, fileName, TEXT_APPEND) != 0) return false;
    const bool written = file.WriteTextLine(ConnectionLogStamp(moment) + text) && file.Flush();
    CloseTextFile(file);
    // A full disk may have taken part of the line: cut it off, or the next
    // line would be glued to it.
    if (!written) (void)::truncate(fileName.c_str(), size);
    return written;
}

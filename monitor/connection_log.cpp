/*
 * Stamps a text with date and time and appends it to a log file, opening and closing the file for
 * each line.
 */
#include "monitor/connection_log.h"

#include "kit/textfile.h"
#include "monitor/connection_session.h"

String ConnectionLogStamp(DateValue moment) {
    return GuiDate(moment) + " " + ZeroPadSigned(GuiStr(DateHour(moment)), 2) + ":" +
           ZeroPadSigned(GuiStr(DateMinute(moment)), 2) + ":" + ZeroPadSigned(GuiStr(DateSecond(moment)), 2) + " ";
}

bool AppendConnectionLogLine(const String& fileName, DateValue moment, const String& text) {
    TextFile file;
    if (OpenTextFile(file, fileName, TEXT_APPEND) != 0) return false;
    // The flush counts towards the result, so a line that was accepted but could not be flushed is
    // reported as a failure.
    const bool written = file.WriteTextLine(ConnectionLogStamp(moment) + text) && file.Flush();
    CloseTextFile(file);
    return written;
}

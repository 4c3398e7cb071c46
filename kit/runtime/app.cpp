/*
 * Holds the process-wide state of an application: its info record, the command line, the string
 * table and the numbered messages. Messages come in two layers, built-in ones registered by the
 * program and those read from a message file, and a lookup asks the file layer first. GuiInitApp
 * works out the default message file name, so it has to run before GuiSetMsgFile is called with an
 * empty path. One mutex guards the command line and the three maps.
 */
#include "kit/app.h"

#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

#include "kit/files.h"
#include "kit/textfile.h"

namespace {

std::mutex appMutex;
std::vector<String> commandLine;
std::map<int, String> stringTable;
std::map<int, String> builtInMessages;
std::map<int, String> fileMessages;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "<number>:" at the start of a line; the number and where the text begins.
bool MessageStart(const String& line, int& number, int& textStart) {
    int i = 0;
    long value = 0;
    while (i < line.Length() && IsDigit(line[i])) {
        // Stops growing once nine digits are reached, so the value stays within int: a run of
        // twenty nines gives 999999999. The remaining digits are still skipped to find the colon.
        if (value < 100000000) value = value * 10 + (line[i] - '0');
        ++i;
    }
    if (i == 0 || line[i] != ':') return false;
    number = static_cast<int>(value);
    textStart = i + 1;
    return true;
}

String FinishMessage(String text) {
    // A type letter and a colon lead the text; the line ends do not belong to it.
    int begin = 0;
    while (text[begin] == ' ' || text[begin] == '\n' || text[begin] == '\r') ++begin;
    String trimmed = text.Mid(begin);
    const char type = trimmed[0];
    // "Q: Save the changes?" becomes "Save the changes?", while "Plain text" keeps its first
    // letter because no colon follows it.
    if (((type >= 'A' && type <= 'Z') || (type >= 'a' && type <= 'z')) && trimmed[1] == ':')
        trimmed = trimmed.Mid(2).LTrim();
    // Blank lines at the end of a message are dropped here; those between its lines stay.
    int end = trimmed.Length();
    while (end > 0 && (trimmed[end - 1] == '\n' || trimmed[end - 1] == '\r' || trimmed[end - 1] == ' '))
        --end;
    return trimmed.Left(end);
}

}  // namespace

_APPINFO& GuiAppInfo() {
    static _APPINFO info;
    return info;
}

void GuiInitApp(const String& moduleName, const String& title) {
    _APPINFO& info = GuiAppInfo();
    info.processId = static_cast<long>(getpid());
    info.moduleName = moduleName;
    info.title = title;
    info.helpFileName = moduleName + ".hlp";
    const String directory = ProgramDirectory();
    // The name is just recorded here; GuiSetMsgFile opens the file.
    info.messageFileName = directory + ResolveNameIgnoringCase(directory, moduleName + ".msg");
    info.exitCode = 0;
}

void GuiSaveCmdLine(int argc, char** argv) {
    std::lock_guard lock(appMutex);
    // A second call replaces the saved arguments instead of adding to them.
    commandLine.clear();
    for (int i = 0; i < argc && argv != nullptr; ++i)
        if (argv[i] != nullptr) commandLine.emplace_back(argv[i]);
}

int GuiCmdLineCnt() {
    std::lock_guard lock(appMutex);
    return static_cast<int>(commandLine.size());
}

String GuiCmdLineArg(int i) {
    std::lock_guard lock(appMutex);
    if (i < 0 || i >= static_cast<int>(commandLine.size())) return String();
    return commandLine[static_cast<std::size_t>(i)];
}

void GuiRegisterStringTable(const StringTableEntry* entries, int count) {
    std::lock_guard lock(appMutex);
    // Tables add up over several calls; an id that is already present takes the newer text.
    for (int i = 0; i < count; ++i) stringTable[entries[i].id] = String(entries[i].text);
}

String GuiStrTable(int id, int module) {
    (void)module;
    std::lock_guard lock(appMutex);
    const auto it = stringTable.find(id);
    return it == stringTable.end() ? String() : it->second;
}

int GuiSetMsgFile(const String& path) {
    const String name = path.IsEmpty() ? GuiAppInfo().messageFileName : path;
    // The file is parsed into a local map without the lock and swapped in at the end, so a reader
    // sees the old set or the new one, not a mixture. When the file can't be opened the empty map
    // is still swapped in, which drops the earlier file's messages.
    std::map<int, String> messages;
    TextFile file;
    const int rc = file.Open(name, TEXT_READ);
    if (rc == 0) {
        String line;
        int number = -1;
        String text;
        while (file.ReadTextLine(line)) {
            int next = 0;
            int start = 0;
            if (line[0] == '#') continue;
            if (MessageStart(line, next, start)) {
                // A message is complete once the next number or the end of the file is reached,
                // hence the same step after the loop. If a number occurs twice, the later text
                // wins.
                if (number >= 0) messages[number] = FinishMessage(text);
                number = next;
                text = line.Mid(start);
                continue;
            }
            // Text before the first number belongs to no message.
            if (number < 0) continue;
            text += '\n';
            text += line;
        }
        if (number >= 0) messages[number] = FinishMessage(text);
    }
    std::lock_guard lock(appMutex);
    fileMessages = std::move(messages);
    return rc;
}

String GuiMessageText(int number) {
    std::lock_guard lock(appMutex);
    // A message that the file defines as empty still hides the built-in one.
    if (const auto it = fileMessages.find(number); it != fileMessages.end()) return it->second;
    if (const auto it = builtInMessages.find(number); it != builtInMessages.end()) return it->second;
    return String();
}

void GuiRegisterMessages(const StringTableEntry* entries, int count) {
    std::lock_guard lock(appMutex);
    for (int i = 0; i < count; ++i) builtInMessages[entries[i].id] = String(entries[i].text);
}

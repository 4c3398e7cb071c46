// The application record, command line, string tables and message files.
#pragma once

#include <cstdint>

#include "kit/string.h"

struct _APPINFO {
    void* anchorBlock = nullptr;  // set by the window library
    long processId = 0;
    String moduleName;            // "QUORVANT"
    String title;                 // "Quorvant"
    String helpFileName;          // "QUORVANT.HLP"
    String messageFileName;       // full path of the message file
    // The program's name on the desktop ("quorvant"): its application name
    // and window class; set before GuiInitWindows. Empty: "kit".
    String programName;
    void* helpInstance = nullptr; // 0 = no help
    std::uintptr_t mainWindow = 0;
    short exitCode = 0;
};

// Sets the module name and title, the message file (program directory +
// module + ".msg"), the help file (module + ".hlp") and exit code 0.
void GuiInitApp(const String& moduleName, const String& title);
_APPINFO& GuiAppInfo();

void GuiSaveCmdLine(int argc, char** argv);
int GuiCmdLineCnt();           // words including the program name
String GuiCmdLineArg(int i);   // null when absent

// String tables are C++ tables registered by each program.
struct StringTableEntry {
    int id;
    const char* text;
};
void GuiRegisterStringTable(const StringTableEntry* entries, int count);
String GuiStrTable(int id, int module = 0);  // null when the id is unknown

// Message files: text files of numbered messages. A message starts at a line
// "<number>:" (optionally followed by text) and runs until the next such line
// or the end; a leading type letter and a colon ("E: ", "W: ") and the
// trailing line ends are not part of the text. Lines starting with "#" are
// comments.
int GuiSetMsgFile(const String& path);  // 0 ok; null or empty path: the app's own file
// The text of a message number from the selected file; null when missing.
String GuiMessageText(int number);
// Built-in messages (compiled into a program); used for numbers the selected
// file does not hold (or when no file could be read).
void GuiRegisterMessages(const StringTableEntry* entries, int count);

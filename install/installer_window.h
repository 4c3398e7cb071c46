// The installer window and its copy thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "kit/string.h"
#include "kit/thread.h"
#include "kit/window.h"

extern _WINDOW InstallerWindow;  // dialog 3000

// The directory the installer was started in, without a trailing "/"
// except at the root.
extern String SourceDirectory;
// The directory to install into; the entry's text from Install on.
extern String DestinationDirectory;
// A file could not be copied; cleared only at program start. Copy threads
// write it while the window reads it, so it is atomic.
extern std::atomic<std::int16_t> InstallErrorFlag;
// The copy thread started last (empty before the first Install).
extern Thread CopyThread;
// Whether any copy thread is still copying.
bool CopyThreadsRunning();

// One file of a program: its name on the medium's list and the file it is
// on this system, both with a leading "/".
struct InstallFile {
    const char* listName;
    const char* fileName;
};
// Quorvant's files (check box 3011) and Sentrel's (3012), in copy order.
extern const InstallFile QuorvantFiles[10];
extern const InstallFile SentrelFiles[4];
// The system file name of a list name ("/QUORVANT.EXE" -> "/quorvant").
const char* SystemFileName(const char* listName);

// Properties of control id of the installer window.
long ControlProperty(int id, int property);
String ControlText(int id);
void SetControlProperty(int id, int property, long value);
void SetControlText(int id, const String& text);

MRESULT InstallerWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

void InitInstallerWindow();
void StartInstall();
// The copy thread's body, on the directories Install was pressed with.
void CopyInstallFiles(const String& source, const String& destination);
// Copies source + name to destination + name, replacing; false (with
// InstallErrorFlag set and QSM0004 shown) when it fails.
bool CopyInstallFile(const String& source, const String& destination, const String& name);
void CreateProductFolder();
void CreateProgramObject(const String& title, const String& program, const String& parameters);
void InstallEnded();
void ExitInstaller();

/*
 * Runs the installer window: takes the destination and the two check boxes, checks the directory,
 * and copies the files on a second thread. InstallerWindowProc receives the messages; the Install
 * button leads to StartInstall, which asks its questions and starts CopyInstallFiles, and the end
 * of that thread comes back as KIT_MSG_THREAD_ENDED to InstallEnded. Copy failures pass between
 * the threads in the atomic InstallErrorFlag. InitInstallerWindow has to run first, since it sets
 * the source directory the later steps use.
 */
#include "install/installer_window.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "install/desktop_objects.h"
#include "install/installer_resources.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"

_WINDOW InstallerWindow;
String SourceDirectory;
String DestinationDirectory;
std::atomic<std::int16_t> InstallErrorFlag{0};
Thread CopyThread;

// The medium's names and the names the programs have here. Each program's
// icon file comes last: the launchers show it (OS/2 took a program's icon
// from the program file itself).
const InstallFile QuorvantFiles[10] = {
    {"/QUORVANT.EXE", "/quorvant"},       {"/QUORVANT.HLP", "/QUORVANT.HLP"},
    {"/QUORVANT.MSG", "/QUORVANT.MSG"},   {"/QUORVANT.INS", "/QUORVANT.INS"},
    {"/ZEDERO2Z.DLL", "/libzedero2z.so"}, {"/Z21ADI2R.DLL", "/libz21adi2r.so"},
    {"/RAZUVU2R.DLL", "/librazuvu2r.so"}, {"/README.TXT", "/README.TXT"},
    {"/HISTORY.TXT", "/HISTORY.TXT"},     {"/quorvant.png", "/quorvant.png"},
};
const InstallFile SentrelFiles[4] = {
    {"/SENTREL.EXE", "/sentrel"},
    {"/SENTREL.HLP", "/SENTREL.HLP"},
    {"/SENTREL.TXT", "/SENTREL.TXT"},
    {"/sentrel.png", "/sentrel.png"},
};

// Addresses the control by parent and id through a local _WINDOW, so no object per control has to
// be kept. The three helpers below work the same way.
long ControlProperty(int id, int property) {
    _WINDOW control;
    control.Set(InstallerWindow, id);
    return control.GetProperty(property);
}

String ControlText(int id) {
    _WINDOW control;
    control.Set(InstallerWindow, id);
    return control.GetString(KIT_PROP_TEXT);
}

void SetControlProperty(int id, int property, long value) {
    _WINDOW control;
    control.Set(InstallerWindow, id);
    control.SetProperty(property, value);
}

void SetControlText(int id, const String& text) {
    _WINDOW control;
    control.Set(InstallerWindow, id);
    control.SetProperty(KIT_PROP_TEXT, text);
}

namespace {

using namespace install_ids;

// Not a path: CreateProgramObject compares against it to skip the existence check.
constexpr const char* kEditor = "E.EXE";
// The folder's OBJECTID and the location given for the launchers; the two must stay equal.
constexpr const char* kFolderId = "<QUORVANTFOLDER>";

// A count and not a flag, because a second Install may start while the first still copies.
std::atomic<int> runningCopyThreads{0};

// Null when the list lacks the name; SystemFileName relies on that to go on to the second list.
const char* SystemFileNameIn(const InstallFile* files, std::size_t count, const char* listName) {
    for (std::size_t i = 0; i < count; ++i)
        if (String(files[i].listName) == listName) return files[i].fileName;
    return nullptr;
}

// Returns the id of the button pressed, such as MBID_NO. Called on the window's thread and,
// through CopyInstallFile, on the copy thread.
int ShowInstallMessage(int number, int style) {
    GuiSetMsgFile(String());
    GuiSetHlpFile(0, nullptr);
    return GuiInvokeMsg(number, style, InstallerWindow);
}

bool Checked(int id) { return ControlProperty(id, KIT_PROP_CHECKED) != 0; }
void SetStatusLine(const String& text) { SetControlText(kStatusLine, text); }

// The same directory under another spelling ("dist/.", a link to it).
std::string NativePath(const String& path) {
    std::string text = path.Std();
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}
bool SameDirectory(const String& a, const String& b) {
    struct stat first {};
    struct stat second {};
    if (a.IsEmpty() || b.IsEmpty()) return false;
    // stat follows links, and fails for a directory not made yet; that counts as different, so a
    // new destination passes.
    if (::stat(NativePath(a).c_str(), &first) != 0 || ::stat(NativePath(b).c_str(), &second) != 0) return false;
    // Device and inode together identify a directory. One S_ISDIR check is enough, as equal pairs
    // are the same object.
    return S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

String HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return String(home);
    // Without HOME, the account's own, as a shell finds it.
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr)
        return String(found->pw_dir);
    return String();
}

// "~" and "~/..." are the user's home, as every shell reads them; a folder
// named "~" made beside the installer would be a trap.
String ExpandHome(const String& typed) {
    // "~other/x" is returned as typed: "~" is expanded only when it stands alone or before "/".
    if (typed.IsEmpty() || typed[0] != '~' || (typed.Length() > 1 && typed[1] != '/')) return typed;
    String home = HomeDirectory();
    while (home.Length() > 1 && home[home.Length() - 1] == '/') home = home.Left(home.Length() - 1);
    if (home.IsEmpty()) return typed;
    const String rest = typed.Mid(1);
    // With HOME "/home/u/" the last slash is cut first, so "~/apps" gives "/home/u/apps". With
    // HOME "/" the rest stands alone, "/apps" and not "//apps", while a bare "~" gives "/".
    return home == "/" && !rest.IsEmpty() ? rest : home + rest;
}

bool WindowSizeChanged(MPARAM mp1) {
    const auto* swp = reinterpret_cast<const SWP*>(mp1);
    // mp1 points to the new position first; a mere move lacks SWP_SIZE and needs no new layout.
    return swp != nullptr && (swp[0].fl & SWP_SIZE) != 0;
}

}  // namespace

bool CopyThreadsRunning() { return runningCopyThreads > 0; }

const char* SystemFileName(const char* listName) {
    if (const char* name = SystemFileNameIn(QuorvantFiles, std::size(QuorvantFiles), listName)) return name;
    return SystemFileNameIn(SentrelFiles, std::size(SentrelFiles), listName);
}

void InitInstallerWindow() {
    // The current directory, as the drive's root and path.
    SourceDirectory = CurrentDrive() + CurrentDirectory(CurrentDrive());
    // The length test spares the root: "/" stays, while "/cd/" becomes "/cd".
    if (SourceDirectory.Length() > 1 && SourceDirectory[SourceDirectory.Length() - 1] == '/')
        SourceDirectory = SourceDirectory.Left(SourceDirectory.Length() - 1);
    DestinationDirectory = BootDrive() + "/Quorvant";

    const long width = InstallerWindow.GetProperty(KIT_PROP_WIDTH);
    const long height = InstallerWindow.GetProperty(KIT_PROP_HEIGHT);
    // Half the desktop less half the window: widths of 1024 and 400 give 512 - 200 = 312.
    InstallerWindow.SetProperty(KIT_PROP_X, GuiDesktopWindow().GetProperty(KIT_PROP_WIDTH) / 2 - width / 2);
    InstallerWindow.SetProperty(KIT_PROP_Y, GuiDesktopWindow().GetProperty(KIT_PROP_HEIGHT) / 2 - height / 2);

    SetControlText(kDestination, DestinationDirectory);
    SetControlProperty(kInstallQuorvant, KIT_PROP_CHECKED, 1);
    SetControlProperty(kInstallSentrel, KIT_PROP_CHECKED, 1);
    WinSetFocus(HWND_DESKTOP, WinWindowFromID(InstallerWindow.Handle(), kDestination));
}

void StartInstall() {
    if (!Checked(kInstallQuorvant) && !Checked(kInstallSentrel)) return;

    String destination = ControlText(kDestination);
    const char last = destination.Length() > 0 ? destination[destination.Length() - 1] : '\0';
    // One separator goes, not more: "/a//" becomes "/a/". It is cut before ExpandHome, so "~/"
    // arrives there as "~".
    if (last == '\\' || last == '/') destination = destination.Left(destination.Length() - 1);
    destination = ExpandHome(destination);
    DestinationDirectory = destination;

    // Two checks: the text without regard to case, then the directories themselves, which finds
    // links and ".." spellings. Otherwise the files would be copied onto themselves.
    if (SourceDirectory.Lower() == DestinationDirectory.Lower() ||
        SameDirectory(SourceDirectory, DestinationDirectory)) {
        ShowInstallMessage(QSM0006, MB_MOVEABLE | MB_ERROR);
        return;
    }
    if (FileExists(DestinationDirectory)) {
        if (ShowInstallMessage(QSM0001, MB_MOVEABLE | MB_QUERY | MB_YESNO) == MBID_NO) return;
    } else {
        if (ShowInstallMessage(QSM0002, MB_MOVEABLE | MB_QUERY | MB_YESNO) == MBID_NO) return;
        if (CreateDirectoryPath(DestinationDirectory) != 0) {
            ShowInstallMessage(QSM0003, MB_MOVEABLE | MB_ERROR);
            return;
        }
    }

    SetStatusLine("Installing Files, Please Wait...");
    // The thread keeps its own copies: a second Install may change the
    // globals while it runs.
    const String source = SourceDirectory;
    // Counted before the thread exists. Counted inside it, CopyThreadsRunning could still answer
    // false just after the start, and RunInstaller would destroy the module under the thread.
    ++runningCopyThreads;
    CopyThread = GuiCreateThread(
        [source, destination] {
            CopyInstallFiles(source, destination);
            --runningCopyThreads;
        },
        0, &InstallerWindow);
}

// Goes on after a failed file, so one missing file costs only itself. The folder comes before the
// launchers, which are placed in it by its id. All five launchers are asked for whichever boxes
// are ticked; CreateProgramObject leaves out those whose files are absent.
void CopyInstallFiles(const String& source, const String& destination) {
    if (Checked(kInstallQuorvant))
        for (const InstallFile& file : QuorvantFiles) CopyInstallFile(source, destination, file.fileName);
    if (Checked(kInstallSentrel))
        for (const InstallFile& file : SentrelFiles) CopyInstallFile(source, destination, file.fileName);

    CreateProductFolder();
    CreateProgramObject("Sentrel Read Me", kEditor, destination + SystemFileName("/SENTREL.TXT"));
    CreateProgramObject("Revision History", kEditor, destination + SystemFileName("/HISTORY.TXT"));
    CreateProgramObject("Read Me", kEditor, destination + SystemFileName("/README.TXT"));
    CreateProgramObject("Sentrel", destination + SystemFileName("/SENTREL.EXE"), "");
    CreateProgramObject("Quorvant", destination + SystemFileName("/QUORVANT.EXE"), "");
}

bool CopyInstallFile(const String& source, const String& destination, const String& name) {
    // The medium's names match without regard to case.
    const String found = ResolveNameIgnoringCase(source.IsEmpty() ? String("/") : source, name.Mid(1));
    // For name "/quorvant" the lookup takes "quorvant", may find "QUORVANT" on the medium, and the
    // copy is still written as destination + "/quorvant".
    if (CopyFile(source + "/" + found, destination + name) == 0) return true;
    InstallErrorFlag = 1;
    ShowInstallMessage(QSM0004, MB_MOVEABLE | MB_ERROR);
    return false;
}

void CreateProductFolder() {
    WinCreateObject("WPFolder", "Quorvant and Sentrel", String("OBJECTID=") + kFolderId, "<WP_DESKTOP>",
                    CO_FAILIFEXISTS);
}

// What decides is the file's presence in the destination, not the check boxes: a file left from an
// earlier install gets its launcher too.
void CreateProgramObject(const String& title, const String& program, const String& parameters) {
    if (program != kEditor && !FileExists(program)) return;
    if (!parameters.IsEmpty() && !FileExists(parameters)) return;
    WinCreateObject("WPProgram", title, "EXENAME=" + program + ";PARAMETERS=" + parameters, kFolderId,
                    CO_FAILIFEXISTS);
}

// Reached on the window's thread. After a failure the status line keeps its "Please Wait" text,
// and as the flag stays set, later runs in the same session end with the warning too.
void InstallEnded() {
    if (InstallErrorFlag != 0) {
        ShowInstallMessage(QSM0008, MB_MOVEABLE | MB_WARNING);
        return;
    }
    SetStatusLine("Installation Complete.");
    ShowInstallMessage(QSM0005, MB_MOVEABLE | MB_INFORMATION);
}

void ExitInstaller() { GuiExitApp(0); }

MRESULT InstallerWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2) {
    switch (message) {
        // These two queries are answered before the handle check below, so they also work while
        // Handle() is still 0.
        case KIT_MSG_QUERY_WINDOW: return reinterpret_cast<MRESULT>(&InstallerWindow);
        case KIT_MSG_QUERY_MODULE: return reinterpret_cast<MRESULT>(InstallerWindow.Module());
        default: break;
    }
    if (InstallerWindow.Handle() == 0) return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
    switch (message) {
        case KIT_MSG_INIT_WINDOW:
            InitInstallerWindow();
            return 0;
        case WM_COMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case kInstallButton: StartInstall(); break;
                case kExitButton: ExitInstaller(); break;
                default: break;
            }
            return 0;
        case WM_CLOSE:
            // Ends InstallerWindow.Process with 0; the window stays loaded until RunInstaller
            // unloads it.
            InstallerWindow.Dismiss(0);
            return 0;
        case KIT_MSG_THREAD_ENDED:
            InstallEnded();
            return 0;
        case WM_PAINT:
            return GuiPaintBackground(window);
        case WM_PRESPARAMCHANGED:
            WinInvalidateRect(window, true);
            return 0;
        case WM_WINDOWPOSCHANGED:
            // Breaks instead of returning, so the default procedure still gets the message.
            if (WindowSizeChanged(mp1)) GuiBroadcastMsg(InstallerWindow, KIT_MSG_RELAYOUT, 0, 0);
            break;
        case WM_CHAR:
            if (GuiTabbing(window, mp1, mp2)) return 1;
            break;
        default: break;
    }
    return GuiDefFrameProc(window, message, mp1, mp2, WinDefWindowProc);
}

#include "install/installer_module.h"

#include <cstdio>
#include <cstdlib>

#include "install/installer_resources.h"
#include "install/installer_window.h"
#include "kit/app.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/resources.h"

InstallerModule::InstallerModule(int module, const String& messageFile)
    : GuiResourceModule(module, String(), messageFile) {
    RegisterInstallerResources();
    HAB anchor = static_cast<HAB>(GuiAppInfo().anchorBlock);
    GuiRegisterButton(anchor);
    GuiRegisterEntry(anchor);
    GuiRegisterStatic(anchor);
    WinRegisterClass(anchor, "FrameMain", InstallerWindowProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0);
}

InstallerModule::~InstallerModule() = default;

int RunInstaller(int argc, char** argv) {
    GuiInitApp("INSTALL", "Quorvant and Sentrel Install");
    GuiSaveCmdLine(argc, argv);
    _APPINFO& app = GuiAppInfo();
    // The installer has no help; the name is only recorded.
    app.helpFileName = "INSTALL.HLP";
    app.programName = "quorvant-install";
    GuiInitWindows(&app);
    short exitCode = 0;
    {
        InstallerModule module(0, "INSTALL.msg");
        InstallerWindow.Set(0, install_ids::kInstallerWindow, "Frame", InstallerWindowProc);
        if (InstallerWindow.Load(GuiDesktopWindow()) == 0) {
            GuiMainWindowNotLoaded();
        } else {
            SWCNTRL entry;
            std::snprintf(entry.szSwtitle, sizeof entry.szSwtitle, "%s", app.title.c_str());
            entry.hwnd = InstallerWindow.Handle();
            entry.idProcess = app.processId;
            entry.uchVisibility = SWL_VISIBLE;
            entry.fbJump = SWL_JUMPABLE;
            WinAddSwitchEntry(&entry);
            app.mainWindow = InstallerWindow.Handle();
            InstallerWindow.Process();
            InstallerWindow.Unload();
        }
        exitCode = app.exitCode;
        GuiExitWindows();
        // A copy thread still running ends with the program, before the
        // objects it uses are destroyed under it. The file it is writing
        // goes now (the older one in its place stays); after the GUI has
        // ended, so that no box of a copy failed by this is shown.
        AbandonFileCopies();
        if (CopyThreadsRunning()) std::_Exit(exitCode);
    }  // the module object ends here
    return exitCode;
}

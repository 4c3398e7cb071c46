/*
 * Brings the program up, runs its main window and takes it down again. RunQuorvant fills the
 * shared application info first, because the later steps read it: the AppModule constructor takes
 * the anchor block from it, CreateHelpInstance the title and help file name. The module must exist
 * before the main window loads, since its constructor registers the resources and window classes
 * and resets the engine's tables. Teardown then goes from the help instance through the kit's DLLs
 * and windows to the module object.
 */
#include "app/app_module.h"

#include <cstdio>

#include "app/format_file_list.h"
#include "app/icons.h"
#include "app/main_window.h"
#include "app/resources.h"
#include "app/string_table.h"
#include "engine/cost_tables.h"
#include "engine/event_table.h"
#include "engine/format_file.h"
#include "engine/status_text.h"
#include "engine/window_objects.h"
#include "kit/app.h"
#include "kit/components.h"
#include "kit/files.h"
#include "kit/messages.h"
#include "kit/resources.h"

AppModule::AppModule(int module, const String& helpFile, const String& messageFile)
    : GuiResourceModule(module, helpFile, messageFile) {
    // The program's own resources, compiled in.
    RegisterProgramStrings();
    RegisterProgramResources();
    RegisterProgramIcons();
    // The program's message file, beside the program.
    GuiSetMsgFile(String());

    // Every class below is registered on this anchor block, so the application info must already
    // hold it when an AppModule is constructed.
    HAB anchor = static_cast<HAB>(GuiAppInfo().anchorBlock);
    GuiRegisterButton(anchor);
    GuiRegisterEntry(anchor);
    GuiRegisterListbox(anchor);
    GuiRegisterCombobox(anchor);
    GuiRegisterStatic(anchor);
    GuiRegisterSpinButton(anchor);
    GuiRegisterContainer(anchor);
    GuiRegisterNotebook(anchor);
    WinRegisterClass(anchor, WC_GRAPH_KIT, GuiGraphWndProc, CS_SYNCPAINT | CS_SIZEREDRAW, 24);
    WinRegisterClass(anchor, WC_TIMER_KIT, GuiTimerWndProc, CS_SYNCPAINT | CS_SIZEREDRAW, 24);
    GuiRegisterPicButton(anchor);
    GuiRegisterStatusBar(anchor);
    GuiRegisterStatusField(anchor);
    GuiRegisterToolBar(anchor);
    GuiRegisterXEntryField(anchor);
    WinRegisterClass(anchor, "FrameMain", MainWindowProc, CS_SIZEREDRAW | CS_MOVENOTIFY, 0);

    for (std::int16_t& provider : ServiceLinks.providerIndex) provider = 0;
    InitAnalysisTables();
    InitFormatFileColumnSlots();

    // The engine's hooks into this program's windows.
    SetStatusHintHandler(ShowMainWindowHint);
    InstallFormatFileList();
}

AppModule::~AppModule() = default;

void ReadCommandLine() {
    // Without an argument, or with one that names no existing file, CurrentFormatFile keeps the
    // value it had.
    if (GuiCmdLineCnt() <= 0) return;
    const String argument = GuiCmdLineArg(1);
    if (!argument.IsNull() && FileExists(argument)) CurrentFormatFile = argument;
}

void CreateHelpInstance() {
    _APPINFO& app = GuiAppInfo();
    HELPINIT help;
    help.cb = 44;
    help.ulReturnCode = 0;
    help.pszTutorialName = nullptr;
    // A high word of 0xFFFF marks the low word as a resource id instead of a pointer: 0xFFFF0FA0
    // carries 0x0FA0, which is 4000.
    help.phtHelpTable = 0xFFFF0000u | 4000u;  // resource 4000 of the program
    help.hmodHelpTableModule = 0;
    help.hmodAccelActionBarModule = 0;
    help.idAccelTable = 0;
    help.idActionBar = 0;
    // Named copies keep the characters alive until WinCreateHelpInstance has returned; HELPINIT
    // holds bare pointers into them.
    const std::string title = app.title.Std();
    const std::string library = app.helpFileName.Std();
    help.pszHelpWindowTitle = title.c_str();
    help.fShowPanelId = CMIC_HIDE_PANEL_ID;
    help.pszHelpLibraryName = library.c_str();
    void* instance = WinCreateHelpInstance(static_cast<HAB>(app.anchorBlock), &help);
    // Without help the program runs on; its help commands then do nothing.
    app.helpInstance = help.ulReturnCode != 0 ? nullptr : instance;
}

int RunQuorvant(int argc, char** argv) {
    GuiInitApp("QUORVANT", "Quorvant");
    GuiSaveCmdLine(argc, argv);
    _APPINFO& app = GuiAppInfo();
    app.helpFileName = "QUORVANT.HLP";
    app.programName = "quorvant";
    GuiInitWindows(&app);
    short exitCode = 0;
    {
        AppModule module(0, "QUORVANT.hlp", "QUORVANT.msg");
        GuiInitDLLs();

        CreateHelpInstance();

        MainWindow.Set(0, 3000, "Frame", MainWindowProc);
        // A result of 0 means there is no window: the user is told, the switch entry and message
        // loop are skipped, and the cleanup below still runs.
        if (MainWindow.Load(GuiDesktopWindow()) == 0) {
            GuiMainWindowNotLoaded();
        } else {
            SWCNTRL entry;
            // Cuts a long title to the entry's fixed buffer and still ends it with a null.
            std::snprintf(entry.szSwtitle, sizeof entry.szSwtitle, "%s", app.title.c_str());
            entry.hwnd = MainWindow.Handle();
            entry.hwndIcon = 0;
            entry.hprog = 0;
            entry.idProcess = app.processId;
            entry.idSession = 0;
            entry.uchVisibility = SWL_VISIBLE;
            entry.fbJump = SWL_JUMPABLE;
            entry.bProgType = 0;
            WinAddSwitchEntry(&entry);
            app.mainWindow = MainWindow.Handle();  // StoreMainWindow
            MainWindow.Process();
            MainWindow.Unload();
        }
        if (app.helpInstance != nullptr) WinDestroyHelpInstance(app.helpInstance);
        // Copied before the kit shuts down, into a variable that outlives the module's block.
        exitCode = app.exitCode;
        GuiExitDLLs();
        GuiExitWindows();
    }  // the module object ends here
    return exitCode;
}

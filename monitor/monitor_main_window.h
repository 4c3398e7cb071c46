// Sentrel's start-up, its application object and its main window (3000).
#pragma once

#include "kit/string.h"
#include "kit/window.h"

class MonitorModule : public GuiResourceModule {
public:
    MonitorModule(int module, const String& helpFile, const String& messageFile);
    ~MonitorModule() override;
};

MRESULT MonitorMainWindowProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
void InitMonitorMainWindow();
void MonitorTimerTick();
void SelectConnection();
int CloseMonitorMainWindow();
int CommProgramEnded(ULONG message, MPARAM applicationHandle);
bool DrawLaunchButton(HPS ps, long x, long y, bool enabled);
void ApplyCarrierMode(short on);
void UpdateLaunchState(short enabled);
void UpdateOnlineControls(short offline);
void AddSwitchEntry();
void SetSwitchTitle(const String& title);

// The help instance on help table 4000 (none when it cannot be made).
void CreateMonitorHelpInstance();
// What main runs.
int RunSentrel(int argc, char** argv);

// Our own message: SetOnline(mp1) carried out on the main thread for
// another thread.
inline constexpr ULONG kMsgSetOnline = 0x1100;
// Our own message: the notices waiting for ShowNoticeLater are shown.
inline constexpr ULONG kMsgShowNotices = 0x1101;

// A notice shown in a message box over the main window once the main thread
// gets to it, so that the caller (a polling thread, a session change) goes
// on at once. From any thread; nothing when the main window is not loaded.
void ShowNoticeLater(const String& text);

// One window object per dialog of the monitor, bound when the dialog is shown.
#pragma once

#include "kit/window.h"

extern _WINDOW MonitorMainWindow;           // 3000
extern _WINDOW ConnectionSetupDialog;       // 3024
extern _WINDOW MonitorLogPage;              // 3043
extern _WINDOW MonitorProductInfoDialog;    // 3048
extern _WINDOW MonitorPropertiesNotebook;   // 3057
extern _WINDOW MonitorPortPage;             // 3059
extern _WINDOW MonitorWindowPage;           // 3063
extern _WINDOW MonitorTimePage;             // 3073

// Dialog ids.
namespace monitor_ids {
inline constexpr int kMainWindow = 3000;
inline constexpr int kConnectionSetup = 3024;
inline constexpr int kLogPage = 3043;
inline constexpr int kProductInfo = 3048;
inline constexpr int kPropertiesNotebook = 3057;
inline constexpr int kPortPage = 3059;
inline constexpr int kWindowPage = 3063;
inline constexpr int kTimePage = 3073;
inline constexpr int kHelpTable = 4000;

// Controls of the main window.
inline constexpr int kTimer = 1;
inline constexpr int kConnectionList = 3001;
inline constexpr int kLaunchButton = 3002;
inline constexpr int kOnlineButton = 3003;
inline constexpr int kOfflineButton = 3004;
inline constexpr int kAlarmLabel = 3005;
inline constexpr int kAlarmSpin = 3006;
inline constexpr int kTimeGroup = 3007;
inline constexpr int kCurrentLabel = 3008;
inline constexpr int kCurrentText = 3009;
inline constexpr int kTotalLabel = 3010;
inline constexpr int kTotalText = 3011;
inline constexpr int kDaysLabel = 3012;
inline constexpr int kDaysText = 3013;
inline constexpr int kConnectionGroup = 3014;
inline constexpr int kBytesHeading = 3015;
inline constexpr int kRecvLabel = 3016;
inline constexpr int kRecvText = 3017;
inline constexpr int kSendLabel = 3018;
inline constexpr int kSendText = 3019;
inline constexpr int kOnlineLight = 3020;
inline constexpr int kReceiveLight = 3021;
inline constexpr int kSendLight = 3022;

// Menu 3000.
inline constexpr int kMenuFile = 2000;
inline constexpr int kMenuProperties = 2001;
inline constexpr int kMenuConnection = 2002;
inline constexpr int kMenuLaunch = 2003;
inline constexpr int kMenuOnline = 2004;
inline constexpr int kMenuOffline = 2005;
inline constexpr int kMenuSetup = 2006;
inline constexpr int kMenuLog = 2007;
inline constexpr int kMenuView = 2008;
inline constexpr int kMenuQuorvant = 2009;
inline constexpr int kMenuHelp = 2010;
inline constexpr int kMenuHelpIndex = 2011;
inline constexpr int kMenuHelpContents = 2012;
inline constexpr int kMenuUsingHelp = 2013;
inline constexpr int kMenuProductInfo = 2014;

// Pictures.
inline constexpr int kLaunchPicture = 1001;
inline constexpr int kOnlinePicture = 1002;
inline constexpr int kOfflinePicture = 1003;
inline constexpr int kLightOffPicture = 1004;
inline constexpr int kLightOnPicture = 1005;
}  // namespace monitor_ids

// Properties of control id of a window, from any thread.
long ControlProperty(const _WINDOW& window, int id, int property);
void SetControlProperty(const _WINDOW& window, int id, int property, long value);
String ControlText(const _WINDOW& window, int id);
void SetControlText(const _WINDOW& window, int id, const String& text);

// Properties of a control or menu item of the main window, from any thread.
long MainControlProperty(int id, int property);
void SetMainControlProperty(int id, int property, long value);
void SetMainControlText(int id, const String& text);
String MainControlText(int id);

// WM_WINDOWPOSCHANGED: does the new position (the first SWP) change the size?
bool WindowSizeChanged(MPARAM mp1);
// The frame pattern every dialog and page shares: the kit's queries, default
// processing until the object holds its window, help from the program's
// file and a size change relayed to the children. handled is false when
// the message is the dialog's own.
MRESULT CommonDialogMessage(_WINDOW& dialog, HWND window, ULONG message, MPARAM mp1, MPARAM mp2, bool& handled);
// The procedure of a dialog or page whose own messages are init() at
// KIT_MSG_INIT_WINDOW and command(id) for WM_COMMAND (none: null), answered
// 0 so that no button closes it by default.
MRESULT SimpleDialogProc(_WINDOW& dialog, void (*init)(), void (*command)(int), HWND window, ULONG message,
                         MPARAM mp1, MPARAM mp2);

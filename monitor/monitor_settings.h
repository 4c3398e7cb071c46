// Sentrel.INI, the Properties notebook (3057) with its Window, Time, Log and
// Port pages, and the Product Information dialog (3048).
#pragma once

#include <cstdint>
#include <vector>

#include "kit/string.h"
#include "kit/window.h"

namespace settings_ids {
inline constexpr int kNotebook = 3058;
// Window page 3063.
inline constexpr int kMinimiseOnConnect = 3064;
// The number 3025 is used again for a label on each of the other three pages, and 3014 and 3007
// recur as well. That works because a control is looked up within its own page; an id has to be
// unique only there.
inline constexpr int kTitleGroup = 3025;
inline constexpr int kTitleName = 3065;
inline constexpr int kTitleCurrent = 3066;
inline constexpr int kTitleTotal = 3067;
inline constexpr int kTitleDays = 3068;
inline constexpr int kTitleRecvBytes = 3069;
inline constexpr int kTitleRecvCps = 3070;
inline constexpr int kTitleSendBytes = 3071;
inline constexpr int kTitleSendCps = 3072;
// Time page 3073.
inline constexpr int kUpdateLabel = 3014;
inline constexpr int kUpdateSeconds = 3074;
inline constexpr int kSecondsLabel = 3007;
inline constexpr int kResetMonthly = 3075;
inline constexpr int kAlarmLabel = 3025;
inline constexpr int kAlarmSound = 3076;
inline constexpr int kFindSound = 3077;
inline constexpr int kTestSound = 3078;
// Log page 3043.
inline constexpr int kLogPathLabel = 3025;
inline constexpr int kLogPath = 3028;
inline constexpr int kEditorLabel = 3014;
inline constexpr int kEditor = 3044;
inline constexpr int kFindEditor = 3045;
inline constexpr int kReportLabel = 3007;
inline constexpr int kReportProgram = 3046;
inline constexpr int kFindReport = 3047;
// Port page 3059.
inline constexpr int kCarrierGroup = 3015;
inline constexpr int kCarrierDisable = 3060;
inline constexpr int kCarrierEnable = 3061;
inline constexpr int kPortLabel = 3025;
inline constexpr int kComPort = 3062;
// Product Information 3048.
inline constexpr int kInfoGroup = 3049;
inline constexpr int kInfoTitle = 3050;
inline constexpr int kInfoVersion = 3051;
inline constexpr int kInfoIcon = 3052;
inline constexpr int kInfoDescription = 3053;
}  // namespace settings_ids

// Profile layout: application "Sentrel", keys Opt1, Opt2, Opt4 to Opt10.
inline constexpr int kOpt1Count = 18;
// The filler, log path, editor, alarm sound and reporting program, in that order.
inline constexpr int kOpt4Count = 5;

// Needs ProfilePath set and the main window created. Without a usable profile it changes nothing,
// so the defaults must be in place before the call.
int LoadMonitorProfile();
// Call it while the main window's controls still exist, since the position, alarm minutes,
// interval and connection names are read from them.
bool SaveMonitorProfile();  // false when the file could not be written

// Closing the notebook is what applies the values of all its pages; the page procedures below do
// not store settings themselves.
MRESULT MonitorPropertiesNotebookProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorWindowPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorTimePageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorLogPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorPortPageProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
MRESULT MonitorProductInfoDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);

// Insert loads the page dialogs and puts them into the notebook, and Remove unloads them. Each
// opening of the notebook needs the pair.
void InsertMonitorPages();
void RemoveMonitorPages();
// Reads the controls of all four pages, so it must run while they are loaded.
int ApplyMonitorProperties();
// The four Init functions copy the current settings into the controls of their page and are passed
// to the page procedures as start-up step.
void InitMonitorWindowPage();
void InitMonitorTimePage();
void InitMonitorLogPage();
void InitMonitorPortPage();
void FindEditorProgram();
void FindReportProgram();
void FindSoundFile();
void TestAlarmSound();

// Registers the dialogs' resources with the kit.
void RegisterMonitorSettingsResources();

// The Connection Setup dialog (3024): adds, changes and deletes the
// connections of ConnectionTable and the items of the main window's list.
#pragma once

#include "kit/window.h"

namespace setup_ids {
inline constexpr int kNameLabel = 3025;
inline constexpr int kName = 3026;
inline constexpr int kLogFileLabel = 3027;
inline constexpr int kLogFile = 3028;
inline constexpr int kView = 3029;
inline constexpr int kProgramLabel = 3014;
inline constexpr int kProgram = 3030;
inline constexpr int kProgramTypeLabel = 3005;
inline constexpr int kProgramType = 3031;
inline constexpr int kFind = 3032;
inline constexpr int kTotalLabel = 3007;
inline constexpr int kHours = 3033;
inline constexpr int kMinutes = 3034;
inline constexpr int kSeconds = 3035;
inline constexpr int kResetDayLabel = 3015;
inline constexpr int kResetDay = 3036;
inline constexpr int kReset = 3037;
inline constexpr int kAdd = 3038;
inline constexpr int kDelete = 3039;
inline constexpr int kChange = 3040;
inline constexpr int kCancel = 2;
inline constexpr int kHelp = 3042;
inline constexpr int kHelpPanel = 5002;
}  // namespace setup_ids

MRESULT ConnectionSetupDialogProc(HWND window, ULONG message, MPARAM mp1, MPARAM mp2);
void InitConnectionSetupDialog();
void AddConnection();
void ChangeConnection();
void DeleteConnection();
void ResetConnectionTotal();
void FindCommProgram();
// Registers the dialog's resources with the kit.
void RegisterConnectionSetupResources();

// INSTALL's compiled-in resources: the installer window, its icons and the
// installer's messages.
#pragma once

namespace install_ids {
inline constexpr int kInstallerWindow = 3000;
inline constexpr int kFrame = 3001;
inline constexpr int kQuorvantName = 3002;
inline constexpr int kQuorvantIcon = 3003;
inline constexpr int kSentrelName = 3004;
inline constexpr int kSentrelIcon = 3005;
inline constexpr int kTextLine1 = 3006;
inline constexpr int kTextLine2 = 3007;
inline constexpr int kDescription = 3008;
inline constexpr int kDestinationLabel = 3009;
inline constexpr int kDestination = 3010;
inline constexpr int kInstallQuorvant = 3011;
inline constexpr int kInstallSentrel = 3012;
inline constexpr int kInstallButton = 1;
inline constexpr int kExitButton = 3014;
inline constexpr int kStatusLine = 3015;

// Icon resources.
inline constexpr int kQuorvantPicture = 1002;
inline constexpr int kSentrelPicture = 1003;
}  // namespace install_ids

// Message numbers of INSTALL.MSG (component QSM).
enum : int {
    QSM0001 = 1,  // destination exists
    QSM0002 = 2,  // create destination?
    QSM0003 = 3,  // destination not created
    QSM0004 = 4,  // a file not copied
    QSM0005 = 5,  // installation complete
    QSM0006 = 6,  // source and destination the same
    QSM0007 = 7,  // desktop icon (never shown)
    QSM0008 = 8,  // problem during install
};

// Registers the dialogs, icons and messages; call once before loading.
void RegisterInstallerResources();

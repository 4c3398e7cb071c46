// Desktop objects: the folder and the program objects INSTALL makes. On
// Linux a folder in the desktop directory holding freedesktop launchers.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "kit/string.h"

using HOBJECT = std::uintptr_t;
inline constexpr unsigned long CO_FAILIFEXISTS = 0;

// Creates an object of class ("WPFolder", "WPProgram") with title and setup
// string ("OBJECTID=...", "EXENAME=...;PARAMETERS=...") in location
// ("<WP_DESKTOP>" or an object id). 0 when it was not made (already there,
// unknown location, a name that cannot be written).
HOBJECT WinCreateObject(const String& className, const String& title, const String& setup,
                        const String& location, unsigned long flags);

namespace desktop {

// The setup keys the installer passes, split at ";" before a known key;
// all empty when a key comes twice or out of the order below.
struct SetupKeys {
    String objectId;
    String exeName;
    String parameters;
};
SetupKeys ParseSetup(const String& setup);

// The desktop directory: XDG_DESKTOP_DIR of user-dirs.dirs (in
// $XDG_CONFIG_HOME, else ~/.config), else $HOME/Desktop; null without HOME.
String DesktopDirectory();
// XDG_DESKTOP_DIR of a user-dirs.dirs text; null when it gives none.
String DesktopDirFromUserDirs(const String& text, const String& home);

// An Exec value of the Desktop Entry format: each argument quoted, then the
// value escaped as a string. Null when an argument cannot be written
// (bytes that are not UTF-8, control characters).
String ExecValue(const std::vector<String>& arguments);
// The arguments of an Exec value as a desktop starts them: string escapes
// undone, quotes taken off, "%%" as "%" and other field codes left out.
std::vector<String> ExecArguments(const String& value);
// The launcher file text, started in directory when one is given, with the
// icon file and window class when given (else a generic icon); null when a
// value cannot be written.
String LauncherText(const String& title, const String& program, const String& parameters,
                    const String& directory = String(), const String& icon = String(),
                    const String& windowClass = String());
// Whether a launcher's text starts another copy of target: its Exec names a
// file of target's name in another folder, and not target itself. A file
// that names neither is the user's own.
bool NamesAnotherInstallation(const String& launcherText, const String& target);
// The launcher's file name for a title ("Sentrel Read Me" ->
// "sentrel-read-me.desktop").
String LauncherFileName(const String& title);

// What makes the objects; replaced in tests.
class ObjectService {
public:
    virtual ~ObjectService() = default;
    virtual HOBJECT Create(const String& className, const String& title, const String& setup,
                           const String& location, unsigned long flags) = 0;
};
// The Linux one (launchers in the desktop directory).
ObjectService& LinuxObjects();
// nullptr restores the Linux one.
void SetObjectService(ObjectService* service);

// A test double: records every request and makes nothing.
class RecordingObjects : public ObjectService {
public:
    struct Request {
        String className, title, setup, location;
        unsigned long flags;
    };
    HOBJECT Create(const String& className, const String& title, const String& setup,
                   const String& location, unsigned long flags) override;
    std::vector<Request> Requests() const;

private:
    mutable std::mutex mutex_;
    std::vector<Request> requests_;
};

}  // namespace desktop

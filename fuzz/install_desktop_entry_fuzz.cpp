// Any bytes as a user-dirs.dirs file, a setup string and a launcher's
// path: the desktop folder found is absolute or none, setup values are
// pieces of the setup, and a written Exec value holds no control character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "install/desktop_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const String text(reinterpret_cast<const char*>(data), size);

    const String desktop = desktop::DesktopDirFromUserDirs(text, "/home/u");
    if (!desktop.IsEmpty() && (desktop[0] != '/' || desktop.Std().find('\0') != std::string::npos)) std::abort();

    const desktop::SetupKeys keys = desktop::ParseSetup(text);
    for (const String* value : {&keys.objectId, &keys.exeName, &keys.parameters})
        if (!value->IsEmpty() && text.Find(value->View()) < 0) std::abort();

    const String exec = desktop::ExecValue({String("/opt/q"), text});
    for (const char c : exec.View())
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    const String launcher = desktop::LauncherText(text, "/opt/q", "");
    if (!launcher.IsNull() && launcher.Std().find("\nExec=/opt/q\n") == std::string::npos) std::abort();
    return 0;
}

// Help files are read as they come: any bytes load as some panels, every
// panel and the index built from them come out, and the help window shows
// the index offscreen.
#include <unistd.h>

#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/app.h"
#include "kit/string.h"
#include "kit/window.h"
#include "kit/window/test_support.h"
#include "kit/window/window_internal.h"

namespace {

const std::string& ScratchPath() {
    static const std::string path = "/tmp/kit_help_file_fuzz-" + std::to_string(::getpid()) + ".hlp";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});  // "does not support raise()"
    GuiInitApp("HELPFUZZ", "HelpFuzz");
    GuiInitWindows(&GuiAppInfo());
    ScratchPath();  // made before the clean-up is registered, so it outlives it
    std::atexit([] { std::remove(ScratchPath().c_str()); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(ScratchPath().c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    const QString path = QString::fromStdString(ScratchPath());
    std::vector<QString> panels;
    const std::vector<QString> keys = {QStringLiteral("index"), QStringLiteral("contents"), QStringLiteral("using"),
                                       QStringLiteral("5001"), QStringLiteral("1")};
    if (!kit::HelpPanelsOfFile(path, keys, panels) || panels.size() != keys.size()) std::abort();

    HELPINIT init;
    init.phtHelpTable = 0xFFFF0000u | 4000;
    init.pszHelpWindowTitle = "Help";
    init.pszHelpLibraryName = ScratchPath().c_str();
    void* instance = WinCreateHelpInstance(nullptr, &init);
    if (instance == nullptr) std::abort();  // any file that opens is a help file
    GuiAppInfo().helpInstance = instance;
    GuiShowHelpIndex();
    if (kit::ShownHelpPanel() != String("index")) std::abort();
    GuiAppInfo().helpInstance = nullptr;
    if (!WinDestroyHelpInstance(instance)) std::abort();
    return 0;
}

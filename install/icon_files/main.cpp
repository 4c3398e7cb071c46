// Writes the programs' icons, drawn in their resources, as the PNG files the
// medium carries beside them: program_icon_files QUORVANT_PNG SENTREL_PNG
#include <cstdio>

#include "app/icons.h"
#include "kit/image.h"
#include "monitor/monitor_resources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: program_icon_files QUORVANT_PNG SENTREL_PNG\n", stderr);
        return 2;
    }
    // Both register their program icon as resource 1; each is written
    // before the next replaces it.
    RegisterProgramIcons();
    if (!GuiWriteIconFile(GuiLoadIcon(0, 1), argv[1])) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    RegisterMonitorResources();
    if (!GuiWriteIconFile(GuiLoadIcon(0, 1), argv[2])) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}

// INSTALL's application module and its start-up.
#pragma once

#include "kit/string.h"
#include "kit/window.h"

// Registers the program's resources and the window classes its window uses.
class InstallerModule : public GuiResourceModule {
public:
    InstallerModule(int module, const String& messageFile);
    ~InstallerModule() override;
};

// The whole program: what main runs (kept apart so tests can start it).
int RunInstaller(int argc, char** argv);

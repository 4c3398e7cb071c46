// The application module object and the start-up helpers of QUORVANT.
#pragma once

#include "kit/string.h"
#include "kit/window.h"

// Registers the window classes the dialogs use and brings the engine's
// global tables to their empty state.
class AppModule : public GuiResourceModule {
public:
    AppModule(int module, const String& helpFile, const String& messageFile);
    ~AppModule() override;
};

// A report format file named as the first command-line argument becomes
// the current file when it exists.
void ReadCommandLine();

// The help instance on help table 4000 (none when it cannot be made).
void CreateHelpInstance();

// The whole program: what main runs (kept apart so tests can start it).
int RunQuorvant(int argc, char** argv);

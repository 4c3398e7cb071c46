// INSTALL: the installer's program entry.
#include "install/installer_module.h"

int main(int argc, char** argv) { return RunInstaller(argc, argv); }

// QUORVANT: the log analyser's program entry.
#include "app/app_module.h"

int main(int argc, char** argv) { return RunQuorvant(argc, argv); }

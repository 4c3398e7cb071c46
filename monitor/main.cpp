// SENTREL: the modem monitor's program entry.
#include "monitor/monitor_main_window.h"

int main(int argc, char** argv) { return RunSentrel(argc, argv); }

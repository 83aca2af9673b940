#pragma once
// For the start-up benchmark: when CLEFSTORM_STARTUP_PROBE is set, the program
// reports the moment its main window first appeared and its resident memory
// once idle, then quits. Without the variable it does nothing.
class mainFrm;

void attach_startup_probe(mainFrm &window);

#include "CommandLine.h"
int RunProgram(int, char**) { return 0; }

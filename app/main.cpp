// 総勘定元帳: with no arguments the ledger window opens on the data folder
// beside the program; the command-line modes run without any display.
#include "CommandLine.h"

int main(int argc, char** argv) {
    return RunProgram(argc, argv);
}

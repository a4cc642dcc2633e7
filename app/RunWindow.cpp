#include "CommandLine.h"

#include <cstdio>

int RunWindow(int, char**, const QString&) {
    std::fprintf(stderr, "ウィンドウはまだありません\n");
    return 1;
}

#pragma once
// The program's start: the command-line modes (no display needed) or the
// ledger window, chosen by the tables of CommandLineTable.h.

#include <QByteArray>

// Runs the program; returns its exit status (0 done, 1 an output or a file
// could not be written, 2 refused arguments or books, or no display).
int RunProgram(int argc, char** argv);

// Whether a window can be shown: a display (DISPLAY or WAYLAND_DISPLAY), or a
// Qt platform (QT_QPA_PLATFORM) that needs no display server, such as offscreen.
bool HasDisplay(const QByteArray& platform, const QByteArray& display, const QByteArray& waylandDisplay);

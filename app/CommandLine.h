#pragma once
#include <QString>

// Chooses between the command-line modes (no display needed) and the window.
int RunProgram(int argc, char** argv);

// Opens the ledger window on the data folder (empty: the folder beside the program).
int RunWindow(int argc, char** argv, const QString& dataFolder);

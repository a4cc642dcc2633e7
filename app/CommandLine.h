#pragma once
// The program's start: the command-line modes (no display needed) or the
// ledger window, chosen by the tables of CommandLineTable.h.
//
// The program is two executables built from these tables. `mototyou` holds
// the text modes (Qt Core and the books only, so that a CSV costs no more
// than reading the books); the window and every mode that prints a PDF run in
// `mototyou-window` beside it, which `mototyou` becomes (execv, the same
// arguments) once it knows the arguments ask for one.

#include <QByteArray>

struct ModeSpec;
class Arguments;

// Runs the program; returns its exit status (0 done, 1 an output or a file
// could not be written, 2 refused arguments or books, or no display).
int RunProgram(int argc, char** argv);

// Whether a window can be shown: a display (DISPLAY or WAYLAND_DISPLAY), or a
// Qt platform (QT_QPA_PLATFORM) that needs no display server, such as offscreen.
bool HasDisplay(const QByteArray& platform, const QByteArray& display, const QByteArray& waylandDisplay);

// Whether the chosen row shows the window or prints (--pdf, --archive): then
// it needs Qt Gui and runs in the window program.
bool ShowsOrPrints(const ModeSpec& mode, const Arguments& arguments);

// The window program's name, beside `mototyou`.
inline constexpr char kWindowProgramName[] = "mototyou-window";

// Runs a row that ShowsOrPrints. In `mototyou` this hands the whole run to the
// window program and returns only by throwing CommandLineError (it could not
// be started); in the window program it makes the application the row needs
// and runs it.
int RunShownOrPrinted(const ModeSpec& mode, const Arguments& arguments, int& argc, char** argv);

// The steps every row takes once its application exists: the data folder,
// the chart when the row needs it, the page options, then the row's function.
int RunMode(const ModeSpec& mode, const Arguments& arguments);

// Qt's own remarks kept off standard error (only a fatal one is shown): the
// modes report failures in their own words.
void QuietenQtMessages();

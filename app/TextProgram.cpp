// `mototyou` itself: the text modes run here, on Qt Core alone; a row that
// shows the window or prints becomes the window program beside this one.
#include "CommandLine.h"

#include "CommandLineContext.h"
#include "CommandLineTable.h"
#include "modes/Modes.h"
#include "modes/PrintedModes.h"

#include <QFile>
#include <QString>

#include <cerrno>
#include <climits>
#include <cstring>
#include <unistd.h>

namespace {

// The window program in the folder of this one (links resolved, as the data
// folder beside the program is).
QByteArray WindowProgramPath() {
    char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    QByteArray folder = length > 0 ? QByteArray(self, length) : QByteArray();
    const qsizetype slash = folder.lastIndexOf('/');
    folder.truncate(slash < 0 ? 0 : slash + 1);
    return folder + kWindowProgramName;
}

// The printing steps of the rows that also write text: never reached here,
// since RunProgram hands every printing run over first.
[[noreturn]] void NotInTextProgram() {
    throw CommandLineError{
        kExitFailed,
        QStringLiteral("印刷とウィンドウは %1 が受け持ちます").arg(QString::fromLatin1(kWindowProgramName))};
}

} // namespace

int RunShownOrPrinted(const ModeSpec&, const Arguments&, int&, char** argv) {
    // Nothing has been read or written yet: the window program starts the run
    // afresh with the same arguments, and its messages and status are the run's.
    const QByteArray program = WindowProgramPath();
    ::execv(program.constData(), argv);
    const int error = errno;
    throw CommandLineError{
        kExitFailed, QStringLiteral("ウィンドウと印刷のプログラムを起動できませんでした: %1 (%2)")
                         .arg(QFile::decodeName(program), QString::fromLocal8Bit(std::strerror(error)))};
}

int RunWindowMode(CommandLineContext&) {
    NotInTextProgram();
}
int RunPdfMode(CommandLineContext&) {
    NotInTextProgram();
}
int RunArchiveMode(CommandLineContext&) {
    NotInTextProgram();
}
void SetPrintedPageStyle(CommandLineContext&) {
    NotInTextProgram();
}
void PrintTrialBalancePdf(CommandLineContext&, const QString&, const ledger::TrialBalance&, const QString&) {
    NotInTextProgram();
}
void PrintTrendPdf(CommandLineContext&, const QString&, const ledger::Trend&, ledger::TrendForm) {
    NotInTextProgram();
}
void PrintStatementPdf(CommandLineContext&, const QString&, const ledger::Statement&) {
    NotInTextProgram();
}
void PrintJournalPdf(CommandLineContext&, const QString&, const ledger::Report&) {
    NotInTextProgram();
}

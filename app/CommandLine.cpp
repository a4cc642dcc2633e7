#include "CommandLine.h"

#include "CommandLineContext.h"
#include "CommandLineTable.h"
#include "CsvEncoding.h"
#include "modes/Modes.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <new>

namespace {

// Qt's own start-up remarks (XDG_RUNTIME_DIR, fonts, a painter that could not
// begin) are not for a user of the command line: the modes report failures in
// their own words. Only a fatal message, which ends the program, is shown.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        Complain(message);
}

int WriteToStandardOutput(const QString& text) {
    OutputFile out(QStringLiteral("-"));
    if (out.open() && out.write(text.toUtf8()) && out.commit())
        return kExitOk;
    Complain(WriteFailure(out, out.errorString()));
    return kExitFailed;
}

} // namespace

bool HasDisplay(const QByteArray& platform, const QByteArray& display, const QByteArray& waylandDisplay) {
    // "wayland;xcb" lists fall-backs; "offscreen:fontengine=…" carries options.
    for (const QByteArray& entry : platform.split(';')) {
        const QByteArray name = entry.split(':').first().trimmed();
        if (!name.isEmpty() && name != "xcb" && !name.startsWith("wayland"))
            return true;
    }
    return !display.isEmpty() || !waylandDisplay.isEmpty();
}

void QuietenQtMessages() {
    qInstallMessageHandler(QuietQtMessages);
}

bool ShowsOrPrints(const ModeSpec& mode, const Arguments& arguments) {
    // A row that may print writes text unless a PDF or an archive is asked for.
    return mode.app == ModeApp::Window ||
           (mode.app != ModeApp::Core &&
            (arguments.has(QStringLiteral("pdf")) || arguments.has(QStringLiteral("archive"))));
}

int RunMode(const ModeSpec& mode, const Arguments& arguments) {
    CommandLineContext cx(arguments, mode);
    cx.dataFolder();
    if (mode.needsChart)
        cx.chart();
    if (mode.app == ModeApp::Printing || mode.app == ModeApp::Charts)
        ApplyPageStyle(cx, arguments.has(QStringLiteral("pdf")) || arguments.has(QStringLiteral("archive")));
    return mode.run(cx);
}

int RunProgram(int argc, char** argv) {
    // A reader that goes away (`| head`, a closed pipe) makes the write fail
    // with EPIPE, which every output reports in its own words, instead of
    // ending the program without one.
    std::signal(SIGPIPE, SIG_IGN);
    // So does a file-size limit (ulimit -f): the write fails with EFBIG and
    // is said as "ファイルの大きさの上限を超えました", the old file kept.
    std::signal(SIGXFSZ, SIG_IGN);
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    try {
        commandline::Request request = commandline::Request::Run;
        const Arguments arguments = commandline::Parse(args, &request);
        if (request == commandline::Request::Help)
            return WriteToStandardOutput(commandline::HelpText());
        if (request == commandline::Request::Version)
            return WriteToStandardOutput(commandline::VersionText() + QLatin1Char('\n'));
        const ModeSpec& mode = commandline::ChooseMode(arguments);
        // Refused before any books are read, not after a year has been searched.
        if (const QString encoding = arguments.value(QStringLiteral("encoding"));
            !encoding.isEmpty() && !ledger::CsvEncodingNamed(encoding))
            throw CommandLineError{kExitUsage, UnknownEncodingMessage(encoding), true};

        if (ShowsOrPrints(mode, arguments))
            return RunShownOrPrinted(mode, arguments, argc, argv);
        QuietenQtMessages();
        const QCoreApplication app(argc, argv);
        return RunMode(mode, arguments);
    } catch (const CommandLineError& e) {
        Complain(e.message);
        if (e.showHelpHint)
            Complain(QStringLiteral("使い方は mototyou --help で表示します。"));
        return e.status;
    } catch (const std::bad_alloc&) {
        // Said once everything on the way has been let go: the outputs
        // under way removed their temporary files and working folders.
        Complain(QStringLiteral("メモリが足りません"));
        return kExitFailed;
    }
}

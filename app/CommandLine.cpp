#include "CommandLine.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "CommandLineTable.h"
#include "CsvEncoding.h"
#include "Grobal.h"
#include "modes/Modes.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

// Qt's own start-up remarks (XDG_RUNTIME_DIR, fonts, a painter that could not
// begin) are not for a user of the command line: the modes report failures in
// their own words. Only a fatal message, which ends the program, is shown.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtFatalMsg)
        Complain(message);
}

QString DisplayMissingMessage() {
    QStringList modes;
    for (const ModeSpec& m : commandline::Modes())
        if (m.app != ModeApp::Window && !modes.contains(QStringLiteral("--") + m.selector))
            modes << QStringLiteral("--") + m.selector;
    return QStringLiteral(
               "ウィンドウを開くにはディスプレイが必要です (DISPLAY も WAYLAND_DISPLAY もありません)。"
               "ディスプレイなしで使えるのは %1 です。")
        .arg(modes.join(QStringLiteral(", ")));
}

std::unique_ptr<QCoreApplication> WindowApplication(int& argc, char** argv) {
    if (!HasDisplay(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")))
        throw CommandLineError{kExitUsage, DisplayMissingMessage(), true};
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("総勘定元帳"));
    QApplication::setApplicationVersion(QString::fromLatin1(Grobal::kVersionText));
    // The installed menu entry and icon (packaging/): the desktop ties the
    // window to its entry by this name, and the icon comes from the theme.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.minasel.Mototyou"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("jp.minasel.Mototyou")));

    // Qt's own dialogs and buttons in Japanese.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    auto* qtbase = new QTranslator(app.get());
    if (qtbase->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                     QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(qtbase);

    InstallFontSubstitutions();
    QApplication::setFont(ResolveFont(QStringLiteral("System"), 13, false));
    return app;
}

std::unique_ptr<QCoreApplication> MakeApplication(ModeApp kind, int& argc, char** argv) {
    if (kind == ModeApp::Window)
        return WindowApplication(argc, argv);
    qInstallMessageHandler(QuietQtMessages);
    if (kind == ModeApp::Core)
        return std::make_unique<QCoreApplication>(argc, argv);
    // Fonts and the PDF writer need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind == ModeApp::Charts)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QGuiApplication>(argc, argv);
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

int RunProgram(int argc, char** argv) {
    // A reader that goes away (`| head`, a closed pipe) makes the write fail
    // with EPIPE, which every output reports in its own words, instead of
    // ending the program without one.
    std::signal(SIGPIPE, SIG_IGN);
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

        const std::unique_ptr<QCoreApplication> app = MakeApplication(mode.app, argc, argv);
        CommandLineContext cx(arguments, mode);
        cx.dataFolder();
        if (mode.needsChart)
            cx.chart();
        if (mode.app == ModeApp::Printing)
            ApplyPageStyle(cx,
                           arguments.has(QStringLiteral("pdf")) || arguments.has(QStringLiteral("archive")));
        return mode.run(cx);
    } catch (const CommandLineError& e) {
        Complain(e.message);
        if (e.showHelpHint)
            Complain(QStringLiteral("使い方は mototyou --help で表示します。"));
        return e.status;
    }
}

// The window program's side of RunShownOrPrinted: the application a printing
// or window row needs, then the row itself.
#include "CommandLine.h"

#include "Canvas.h"
#include "CommandLineContext.h"
#include "CommandLineTable.h"
#include "Grobal.h"

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace {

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
    QuietenQtMessages();
    // Fonts and the PDF writer need a GUI application, but never a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (kind == ModeApp::Charts)
        return std::make_unique<QApplication>(argc, argv);
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int RunShownOrPrinted(const ModeSpec& mode, const Arguments& arguments, int& argc, char** argv) {
    const std::unique_ptr<QCoreApplication> app = MakeApplication(mode.app, argc, argv);
    return RunMode(mode, arguments);
}

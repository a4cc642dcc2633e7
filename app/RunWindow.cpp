#include "CommandLine.h"

#include "Canvas.h"
#include "Grobal.h"
#include "Mototyou.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int RunWindow(int argc, char** argv, const QString& dataFolder) {
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("総勘定元帳"));
    QApplication::setApplicationVersion(QString::fromLatin1(Grobal::kVersionText));
    // The installed menu entry and icon (packaging/): the desktop ties the
    // window to its entry by this name, and the icon comes from the theme.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.minasel.Mototyou"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("jp.minasel.Mototyou")));

    // Qt's own dialogs and buttons in Japanese.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator qtbase;
    if (qtbase.load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtbase);

    InstallFontSubstitutions();
    QApplication::setFont(ResolveFont(QStringLiteral("System"), 13, false));

    Mototyou window(dataFolder);
    window.show();
    window.Event_Opening();
    return app.exec();
}

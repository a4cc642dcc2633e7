#include "UserSettings.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace UserSettings {

QString FilePath() {
    // Where QSettings keeps the program's user settings on this system.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/mototyou/mototyou.conf");
}

QString Problem() {
    const QString path = FilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString(); // not there yet (or a link to nowhere: written anew)
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("設定ファイルが普通のファイルではないため、読まずに既定の設定を使います: %1")
            .arg(path);
    if (st.st_size > kLargestFile)
        return QStringLiteral("設定ファイルが大きすぎる (%1 バイト) ため、読まずに既定の設定を使います: %2")
            .arg(static_cast<qint64>(st.st_size))
            .arg(path);
    return QString();
}

std::unique_ptr<QSettings> Open() {
    if (!Problem().isEmpty())
        return nullptr;
    // The one file, without the system-wide fall-backs QSettings would also read.
    return std::make_unique<QSettings>(FilePath(), QSettings::IniFormat);
}

} // namespace UserSettings

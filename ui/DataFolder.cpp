#include "DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace DataFolder {

namespace {
const char* kSettingsKey = "dataFolder";

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mototyou"),
                     QStringLiteral("mototyou"));
}
} // namespace

QString Normalised(const QString& folder) {
    if (folder.isEmpty())
        return QString();
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString ChartPath(const QString& basicPath) {
    return basicPath + QStringLiteral("設定/勘定科目");
}

State StateOf(const QString& basicPath) {
    if (basicPath.isEmpty())
        return State::NotChosen;
    if (!QFileInfo(basicPath).isDir())
        return State::Missing;
    return QFileInfo(ChartPath(basicPath)).isFile() ? State::Books : State::NoChart;
}

bool HoldsBooks(const QString& basicPath) {
    if (basicPath.isEmpty())
        return false;
    const QFileInfo chart(ChartPath(basicPath));
    return chart.exists() || chart.isSymLink() ||
           QFileInfo(basicPath + QStringLiteral("振替伝票データ")).isDir();
}

QString ChartProblem(const QString& basicPath) {
    const QString chart = ChartPath(basicPath);
    const QFileInfo info(chart);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("勘定科目のファイルがありません");
    QFile file(chart);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return QStringLiteral("勘定科目のファイルを読めませんでした: %1")
            .arg(QDir::toNativeSeparators(chart));
    return QString();
}

Choice ForOpening(const QString& dataArgument, const QString& saved, const QString& programFolder) {
    for (const QString& folder : {dataArgument, saved}) {
        if (folder.isEmpty())
            continue;
        const QString path = Normalised(folder);
        return {path, StateOf(path)};
    }
    const QString beside = Normalised(programFolder);
    if (StateOf(beside) == State::Books)
        return {beside, State::Books};
    return {QString(), State::NotChosen};
}

QString Saved() {
    return settings().value(QLatin1String(kSettingsKey)).toString();
}

void Save(const QString& basicPath) {
    QSettings s = settings();
    s.setValue(QLatin1String(kSettingsKey), basicPath);
    s.sync();
}

} // namespace DataFolder

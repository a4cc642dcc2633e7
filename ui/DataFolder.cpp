/*
 * Decides which data folder to open, and what state that folder is in. A folder is normalised to
 * an absolute path ending in one slash. It is then judged by whether it exists and holds a chart
 * of accounts. The folder chosen last is kept in the user settings under a single key.
 */
#include "DataFolder.h"

#include "BooksMonth.h"
#include "UserSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace DataFolder {

namespace {
const char* kSettingsKey = "dataFolder";

} // namespace

// An empty folder stays empty, which ForOpening reads as no choice. cleanPath drops any trailing
// slash and any ".." before one slash is added, so "books" run from /home/a gives
// "/home/a/books/". For "/", cleanPath already ends with the slash, so none is added.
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
    // Only a regular file counts as a chart. A folder in its place gives NoChart.
    return QFileInfo(ChartPath(basicPath)).isFile() ? State::Books : State::NoChart;
}

bool HoldsBooks(const QString& basicPath) {
    if (basicPath.isEmpty())
        return false;
    const QFileInfo chart(ChartPath(basicPath));
    // exists() is false for a dangling link, so isSymLink is checked too. That way a broken chart
    // link still marks the folder as holding books.
    return chart.exists() || chart.isSymLink() ||
           QFileInfo(basicPath + QStringLiteral("振替伝票データ")).isDir();
}

QString ChartProblem(const QString& basicPath) {
    const QString chart = ChartPath(basicPath);
    const QFileInfo info(chart);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("勘定科目のファイルがありません");
    QByteArray bytes;
    int why = 0;
    if (ledger::ReadBooksFile(chart, bytes, nullptr, &why) == ledger::FileState::Read)
        return QString();
    // A file that kept changing while it was read gets its own message. Every other failure names
    // the file and the reason.
    if (why == ledger::kKeptChanging)
        return ledger::UnreadableFileMessage(QDir::toNativeSeparators(chart), why);
    return QStringLiteral("勘定科目のファイルを読めませんでした: %1 (%2)")
        .arg(QDir::toNativeSeparators(chart), ledger::ReadReasonText(why));
}

Choice ForOpening(const QString& dataArgument, const QString& saved, const QString& programFolder) {
    // The first non-empty folder of the argument and the saved folder wins whatever its state,
    // even Missing. Only the program's folder must actually hold books.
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
    const auto s = UserSettings::Open();
    // Without a settings store, this answers no saved folder, and Save does nothing.
    return s ? s->value(QLatin1String(kSettingsKey)).toString() : QString();
}

void Save(const QString& basicPath) {
    const auto s = UserSettings::Open();
    if (!s)
        return;
    s->setValue(QLatin1String(kSettingsKey), basicPath);
    s->sync();
}

} // namespace DataFolder

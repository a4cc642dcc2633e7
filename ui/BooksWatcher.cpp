#include "BooksWatcher.h"

#include "Ledger.h"

#include <QDateTime>
#include <QFileInfo>

BooksWatcher::BooksWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &BooksWatcher::BooksChanged);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BooksWatcher::FileTouched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BooksWatcher::FolderTouched);
}

QStringList BooksWatcher::MonthFiles() const {
    if (m_basic.isEmpty() || m_month.isEmpty())
        return {};
    // The whole-company carried-forward file: the ledger always shows all divisions.
    return {ledger::SlipFilePath(m_basic, m_month),
            ledger::CarriedForwardFilePath(m_basic, m_month, QString())};
}

void BooksWatcher::Watch(const QString& basicPath, const QString& monthText) {
    if (basicPath == m_basic && monthText == m_month)
        return;
    m_basic = basicPath;
    m_month = monthText;
    m_settle.stop();
    Rewatch();
    m_signature = Signature();
}

void BooksWatcher::Rewatch() {
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (m_basic.isEmpty() || m_month.isEmpty())
        return;
    for (const QString& file : MonthFiles())
        if (QFileInfo(file).isFile())
            m_watcher.addPath(file);
    // The year folder, or the first folder above it that exists (a new year's
    // folder is made by the slip-entry program when its first month is written).
    for (const QString& folder :
         {ledger::YearFolder(m_basic, m_month), m_basic + QStringLiteral("振替伝票データ/"), m_basic})
        if (QFileInfo(folder).isDir()) {
            m_watcher.addPath(folder);
            break;
        }
}

QString BooksWatcher::Signature() const {
    QString signature;
    for (const QString& file : MonthFiles()) {
        const QFileInfo info(file);
        signature +=
            info.exists()
                ? QStringLiteral("%1@%2;").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                : QStringLiteral("-;");
    }
    return signature;
}

// One of the month's files was written (or replaced, or removed).
void BooksWatcher::FileTouched() {
    Rewatch();
    m_signature = Signature();
    m_settle.start();
}

// Something in the folder changed: a file of another month, or one of ours
// made anew; only ours count.
void BooksWatcher::FolderTouched() {
    Rewatch();
    const QString now = Signature();
    if (now == m_signature)
        return;
    m_signature = now;
    m_settle.start();
}

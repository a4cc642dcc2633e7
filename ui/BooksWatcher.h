#pragma once
// Tells the ledger window when the books of the shown month change on disk:
// the slip-entry program writes the month's 振伝 and 繰越 files while the
// ledger is open. Writes that come together (a file written in pieces, the
// slips and the carried-forward balances one after the other) are reported
// once, a moment after the last of them.

#include <QFileSystemWatcher>
#include <QObject>
#include <QTimer>

class BooksWatcher : public QObject {
    Q_OBJECT

  public:
    explicit BooksWatcher(QObject* parent = nullptr);

    // Quiet time after the last write before BooksChanged is raised.
    static constexpr int kSettleMilliseconds = 300;

    // Watches the files of the month "2014年04月現在" in the data folder
    // (ending with "/"); an empty folder stops watching.
    void Watch(const QString& basicPath, const QString& monthText);
    // The files that make the month's ledger, watched or not yet written.
    QStringList MonthFiles() const;

  signals:
    void BooksChanged();

  private:
    // Watches the month's files that exist and the nearest existing folder
    // above them, where a new or replaced file shows up.
    void Rewatch();
    QString Signature() const;
    void FileTouched();
    void FolderTouched();

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QString m_basic;
    QString m_month;
    QString m_signature; // sizes and times of the month's files when last seen
};

#pragma once
// Tells the ledger window, and every open view built from the books, when
// the books they show change on disk: the slip-entry program writes a
// month's 振伝 and 繰越 files while they are open. Writes that come together
// (a file written in pieces, the slips and the carried-forward balances one
// after the other) are reported once, a moment after the last of them.

#include <QFileSystemWatcher>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class BooksWatcher : public QObject {
    Q_OBJECT

  public:
    explicit BooksWatcher(QObject* parent = nullptr);

    // Quiet time after the last write before BooksChanged is raised.
    static constexpr int kSettleMilliseconds = 300;

    // Watches the files of the month "2014年04月現在" in the data folder
    // (ending with "/") for the ledger window; an empty folder stops watching.
    void Watch(const QString& basicPath, const QString& monthText);
    // The files that make the month's ledger, watched or not yet written.
    QStringList MonthFiles() const;

    // A view built from months of the books follows them too: `changed` is
    // called once the writes to any of their files settle. A new call for
    // the same view replaces its months; the view's end ends the watch.
    void Follow(QObject* view, const QString& basicPath, const QStringList& monthTexts,
                std::function<void()> changed);
    void Unfollow(QObject* view);
    // The files watched for the view (empty when it follows nothing).
    QStringList FilesFollowed(const QObject* view) const;

    // The watcher of the ledger window the object belongs to (itself or a
    // window opened over it, at any depth); nullptr for none.
    static BooksWatcher* Of(const QObject* object);

  signals:
    void BooksChanged();

  private:
    struct Follower {
        QPointer<QObject> view;
        QString basic;
        QStringList months;
        std::function<void()> changed;
        QString signature; // sizes and times of the files when last seen
        bool touched = false;
    };
    // Watches the followed files that exist and, for each month, the nearest
    // existing folder above them, where a new or replaced file shows up.
    void Rewatch();
    static QStringList FilesOf(const Follower& follower);
    static QString Signature(const Follower& follower);
    void FileTouched(const QString& path);
    void FolderTouched();
    void Settled();
    Follower* FollowerOf(const QObject* view);

    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    std::vector<Follower> m_followers; // the ledger window's month is followed by the watcher itself
};

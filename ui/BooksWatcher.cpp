#include "BooksWatcher.h"

#include "Ledger.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

BooksWatcher::BooksWatcher(QObject* parent) : QObject(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &BooksWatcher::Settled);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &BooksWatcher::FileTouched);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &BooksWatcher::FolderTouched);
}

BooksWatcher* BooksWatcher::Of(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent()) {
        if (auto* self = qobject_cast<BooksWatcher*>(const_cast<QObject*>(o)))
            return self;
        if (auto* watcher = o->findChild<BooksWatcher*>(QString(), Qt::FindDirectChildrenOnly))
            return watcher;
    }
    return nullptr;
}

QStringList BooksWatcher::FilesOf(const Follower& follower) {
    QStringList files;
    if (follower.basic.isEmpty())
        return files;
    // The whole-company carried-forward file: the views show all divisions.
    for (const QString& month : follower.months)
        if (!month.isEmpty())
            files << ledger::SlipFilePath(follower.basic, month)
                  << ledger::CarriedForwardFilePath(follower.basic, month, QString());
    return files;
}

QStringList BooksWatcher::MonthFiles() const {
    for (const Follower& f : m_followers)
        if (f.view == this)
            return FilesOf(f);
    return {};
}

QStringList BooksWatcher::FilesFollowed(const QObject* view) const {
    for (const Follower& f : m_followers)
        if (f.view == view)
            return FilesOf(f);
    return {};
}

BooksWatcher::Follower* BooksWatcher::FollowerOf(const QObject* view) {
    for (Follower& f : m_followers)
        if (f.view == view)
            return &f;
    return nullptr;
}

void BooksWatcher::Watch(const QString& basicPath, const QString& monthText) {
    if (basicPath.isEmpty() || monthText.isEmpty())
        return Unfollow(this);
    Follow(this, basicPath, {monthText}, [this] { emit BooksChanged(); });
}

void BooksWatcher::Follow(QObject* view, const QString& basicPath, const QStringList& monthTexts,
                          std::function<void()> changed) {
    if (!view)
        return;
    if (Follower* f = FollowerOf(view)) {
        f->changed = std::move(changed);
        if (f->basic == basicPath && f->months == monthTexts)
            return; // the same books: a write already seen stays seen
        f->basic = basicPath;
        f->months = monthTexts;
        f->touched = false;
        f->signature = Signature(*f);
    } else {
        if (view != this)
            connect(view, &QObject::destroyed, this, [this, view] { Unfollow(view); });
        Follower added{view, basicPath, monthTexts, std::move(changed), {}, false};
        added.signature = Signature(added);
        m_followers.push_back(std::move(added));
    }
    Rewatch();
}

void BooksWatcher::Unfollow(QObject* view) {
    const auto gone = std::remove_if(m_followers.begin(), m_followers.end(),
                                     [view](const Follower& f) { return f.view == view || f.view.isNull(); });
    if (gone == m_followers.end())
        return;
    m_followers.erase(gone, m_followers.end());
    Rewatch();
}

void BooksWatcher::Rewatch() {
    QSet<QString> files, folders;
    for (const Follower& f : m_followers) {
        if (f.view.isNull() || f.basic.isEmpty())
            continue;
        for (const QString& file : FilesOf(f))
            if (QFileInfo(file).isFile())
                files.insert(file);
        // The year folder, or the first folder above it that exists (a new
        // year's folder is made by the slip-entry program when its first
        // month is written).
        for (const QString& month : f.months)
            for (const QString& folder :
                 {ledger::YearFolder(f.basic, month), f.basic + QStringLiteral("振替伝票データ/"), f.basic})
                if (QFileInfo(folder).isDir()) {
                    folders.insert(folder);
                    break;
                }
    }
    // Each path is watched anew: a file replaced under its name is another file.
    if (!m_watcher.files().isEmpty())
        m_watcher.removePaths(m_watcher.files());
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (!files.isEmpty())
        m_watcher.addPaths(QStringList(files.begin(), files.end()));
    if (!folders.isEmpty())
        m_watcher.addPaths(QStringList(folders.begin(), folders.end()));
}

QString BooksWatcher::Signature(const Follower& follower) {
    QString signature;
    for (const QString& file : FilesOf(follower)) {
        const QFileInfo info(file);
        signature +=
            info.exists()
                ? QStringLiteral("%1@%2;").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch())
                : QStringLiteral("-;");
    }
    return signature;
}

// One of the watched files was written (or replaced, or removed): its
// followers hear of it however little it changed.
void BooksWatcher::FileTouched(const QString& path) {
    Rewatch();
    for (Follower& f : m_followers)
        if (FilesOf(f).contains(path)) {
            f.touched = true;
            f.signature = Signature(f);
        }
    m_settle.start();
}

// Something in a folder changed: a file of another month, or one of the
// followed made anew; only those count.
void BooksWatcher::FolderTouched() {
    Rewatch();
    bool any = false;
    for (Follower& f : m_followers) {
        const QString now = Signature(f);
        if (now == f.signature)
            continue;
        f.signature = now;
        f.touched = true;
        any = true;
    }
    if (any)
        m_settle.start();
}

void BooksWatcher::Settled() {
    // A follower rebuilt here may follow other months, or close: each is
    // looked up again before it is told.
    std::vector<QPointer<QObject>> told;
    for (Follower& f : m_followers)
        if (f.touched && !f.view.isNull()) {
            f.touched = false;
            told.push_back(f.view);
        }
    for (const QPointer<QObject>& view : told)
        if (!view.isNull())
            if (Follower* f = FollowerOf(view); f && f->changed) {
                const std::function<void()> changed = f->changed;
                changed();
            }
}

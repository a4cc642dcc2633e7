#include "OutputFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Writes straight to the file descriptor, through a buffer of its own, and
// keeps the first failure with its errno. Qt's file device takes a short
// write (a disk that fills in the middle of a large write) for a smaller
// success without an error, and writers such as QPdfWriter never look at what
// a write returns: so every byte is checked here, below every writer.
class OutputFile::Sink final : public QIODevice {
  public:
    explicit Sink(int fd) : m_fd(fd) {
        m_buffer.reserve(kChunk);
        QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    int errorNumber() const { return m_errno; }

    // Writes out what is held; false once anything has failed.
    bool drain() {
        if (m_errno != 0 || !put(m_buffer.constData(), m_buffer.size()))
            return false;
        m_buffer.resize(0); // keeps the room
        return true;
    }
    void drop() { m_buffer.clear(); }
    void failWith(int errorNumber) {
        if (m_errno == 0) {
            m_errno = errorNumber;
            setErrorString(ReasonText(errorNumber));
        }
        m_buffer.clear();
    }

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 len) override {
        if (m_errno != 0)
            return -1;
        if (m_buffer.size() + len > kChunk) {
            if (!drain())
                return -1;
            if (len >= kChunk) // a large piece (an embedded font) goes out as it is
                return put(data, len) ? len : -1;
        }
        m_buffer.append(data, len);
        return len;
    }

  private:
    static constexpr qsizetype kChunk = 1 << 16;

    bool put(const char* data, qint64 len) {
        while (len > 0) {
            const ssize_t n = ::write(m_fd, data, static_cast<size_t>(len));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                // A short write is followed by the one that says why (ENOSPC).
                failWith(n < 0 ? errno : EIO);
                return false;
            }
            data += n;
            len -= n;
        }
        return true;
    }

    int m_fd;
    int m_errno = 0;
    QByteArray m_buffer;
};

OutputFile::OutputFile(const QString& path)
    : m_path(path),
      m_kind(path.isEmpty() || path == QLatin1String("-") ? Kind::StandardOutput : Kind::Replace) {}

OutputFile::~OutputFile() {
    cancel();
}

QString OutputFile::ResolvedTarget(const QString& path) {
    QFileInfo info(path);
    if (info.exists()) {
        // /dev/stdout on a pipe leads to "pipe:[…]", no name on disk: the
        // path itself is what is written.
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    }
    // A link to a file not yet made: the write lands at the link's end.
    for (int depth = 0; depth < 64 && info.isSymLink(); ++depth)
        info.setFile(info.symLinkTarget());
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder.endsWith(QLatin1Char('/')) ? folder + info.fileName()
                                             : folder + QLatin1Char('/') + info.fileName();
}

bool OutputFile::IsInside(const QString& target, const QString& folder) {
    if (folder.isEmpty())
        return false;
    const QString prefix = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    return target == folder || target.startsWith(prefix);
}

bool OutputFile::LiesWithin(const QString& path, const QString& folder) {
    struct stat wanted {};
    if (::stat(QFile::encodeName(folder).constData(), &wanted) != 0)
        return false;
    QString at = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (int depth = 0; depth < 4096 && !at.isEmpty(); ++depth) {
        struct stat st {};
        if (::stat(QFile::encodeName(at).constData(), &st) == 0 && st.st_dev == wanted.st_dev &&
            st.st_ino == wanted.st_ino)
            return true;
        if (at == QLatin1String("/"))
            break;
        const qsizetype slash = at.lastIndexOf(QLatin1Char('/'));
        at = slash <= 0 ? QStringLiteral("/") : at.left(slash);
    }
    return false;
}

QString OutputFile::RefusalInBooks(const QString& path, const QString& basicPath) {
    if (path.isEmpty() || path == QLatin1String("-") || basicPath.isEmpty())
        return {};
    const QString target = ResolvedTarget(path);
    const QString base = basicPath.endsWith(QLatin1Char('/')) ? basicPath : basicPath + QLatin1Char('/');
    for (const QString& folder : {QStringLiteral("設定"), QStringLiteral("振替伝票データ")})
        if (IsInside(target, ResolvedTarget(base + folder)) || LiesWithin(target, base + folder))
            return QStringLiteral("帳簿のフォルダ (%1) の中には書き出しません: %2").arg(folder, path);
    return {};
}

QString OutputFile::ReasonText(int errorNumber) {
    switch (errorNumber) {
    case ENOSPC:
        return QStringLiteral("ディスクの空きがありません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限に達しました");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えました");
    case EPIPE:
        return QStringLiteral("出力先が閉じられました");
    case ENXIO:
        return QStringLiteral("出力先を受け取る相手がいません");
    case EBADF:
        return QStringLiteral("出力先が開かれていません");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case EROFS:
        return QStringLiteral("読み取り専用のディスクです");
    case EACCES:
    case EPERM:
        return QStringLiteral("書き込む権限がありません");
    case ENOENT:
        return QStringLiteral("書き出し先のフォルダがありません");
    case ENOTDIR:
        return QStringLiteral("書き出し先の途中にフォルダでないものがあります");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    default:
        return QStringLiteral("書き込めませんでした (エラー番号 %1: %2)")
            .arg(errorNumber)
            .arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

void OutputFile::fail(int errorNumber) {
    m_errno = errorNumber;
    m_error = ReasonText(errorNumber);
}

bool OutputFile::open() {
    m_error.clear();
    m_errno = 0;
    if (m_kind == Kind::StandardOutput) {
        m_fd = STDOUT_FILENO;
        m_sink = std::make_unique<Sink>(m_fd);
        return true;
    }
    const QString target = ResolvedTarget(m_path);
    const QFileInfo info(target);
    if (info.isDir()) {
        fail(EISDIR);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        // A device or a pipe: renaming a file over it would replace the device itself.
        m_kind = Kind::Direct;
        return openDirect(target);
    }
    m_kind = Kind::Replace;
    auto save = std::make_unique<QSaveFile>(target);
    errno = 0;
    if (!save->open(QIODevice::WriteOnly)) {
        const int number = errno;
        if (number != 0)
            fail(number);
        else
            m_error = save->errorString();
        return false;
    }
    m_fd = save->handle();
    m_save = std::move(save);
    m_sink = std::make_unique<Sink>(m_fd);
    return true;
}

bool OutputFile::openDirect(const QString& target) {
    // A pipe whose reader has gone opens all the same (a named pipe waits for
    // its reader, as for any program): its first write says EPIPE.
    const QByteArray name = QFile::encodeName(target);
    int fd;
    do
        fd = ::open(name.constData(), O_WRONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        fail(errno);
        return false;
    }
    m_fd = fd;
    m_sink = std::make_unique<Sink>(m_fd);
    return true;
}

void OutputFile::closeDirect() {
    if (m_kind != Kind::Direct || m_fd < 0)
        return;
    // A close that reports a lost write (a network disk) fails the output.
    if (::close(m_fd) != 0 && errno != EINTR && m_error.isEmpty())
        fail(errno);
    m_fd = -1;
}

QIODevice* OutputFile::device() const {
    return m_sink.get();
}

bool OutputFile::write(const QByteArray& bytes) {
    if (!m_sink || failed())
        return false;
    return m_sink->write(bytes) == bytes.size();
}

bool OutputFile::failed() const {
    return !m_error.isEmpty() || (m_sink && m_sink->errorNumber() != 0);
}

QString OutputFile::errorString() const {
    if (m_error.isEmpty() && m_sink && m_sink->errorNumber() != 0)
        return m_sink->errorString();
    return m_error;
}

int OutputFile::errorNumber() const {
    if (m_error.isEmpty() && m_sink)
        return m_sink->errorNumber();
    return m_errno;
}

bool OutputFile::commit() {
    if (!m_sink)
        return false;
    bool ok = m_error.isEmpty() && m_sink->drain();
    // Some disks (a quota, a network disk) report a failed write only when
    // the file is synced: that counts as well.
    if (ok && m_kind == Kind::Replace && ::fsync(m_fd) != 0 && errno != EINVAL) {
        m_sink->failWith(errno);
        ok = false;
    }
    if (!ok && m_error.isEmpty()) {
        m_errno = m_sink->errorNumber();
        m_error = m_sink->errorString();
    }
    m_sink.reset();
    if (m_kind == Kind::Replace) {
        if (!ok) {
            cancel(); // removes the temporary file and leaves the target alone
            return false;
        }
        errno = 0;
        if (!m_save->commit()) {
            const int number = errno;
            if (number != 0)
                fail(number);
            else
                m_error = m_save->errorString();
            ok = false;
        }
        m_save.reset();
        m_fd = -1;
        return ok;
    }
    closeDirect();
    m_fd = -1;
    return ok && m_error.isEmpty();
}

void OutputFile::cancel() {
    if (m_sink)
        m_sink->drop();
    m_sink.reset();
    if (m_save) {
        m_save->cancelWriting();
        m_save->commit(); // removes the temporary file and leaves the target alone
        m_save.reset();
        m_fd = -1;
    }
    if (m_kind == Kind::Direct && m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (m_kind == Kind::StandardOutput)
        m_fd = -1;
}

namespace {

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Puts a file (or a folder) written by others onto the disk; 0 or the cause.
int syncPath(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}

QString workName(const QString& targetName, const char* kind, qint64 pid, int n) {
    return QStringLiteral(".%1.%2-%3-%4").arg(targetName, QLatin1String(kind)).arg(pid).arg(n);
}

bool processIsGone(qint64 pid) {
    return pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

// Puts the finished folder in the target's place. An earlier folder is
// swapped with it in one step where the file system can (the old one then
// stands under the working name and goes with it); elsewhere it is renamed
// aside first and removed only once the new one stands. 0 or the cause.
int placeFolder(const QString& work, const QString& target) {
    const QByteArray from = nativePath(work), to = nativePath(target);
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    QString old;
    for (int n = 0; old.isEmpty() && n < 1000; ++n) {
        const QString candidate = info.absoluteDir().absoluteFilePath(
            workName(info.fileName(), "old", QCoreApplication::applicationPid(), n));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            old = candidate;
    }
    if (old.isEmpty())
        return EEXIST;
    if (std::rename(to.constData(), nativePath(old).constData()) != 0)
        return errno;
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int code = errno;
        std::rename(nativePath(old).constData(), to.constData());
        return code;
    }
    QDir(old).removeRecursively();
    return 0;
}

} // namespace

OutputFolder::OutputFolder(const QString& target, Writer writer)
    : m_target(target), m_writer(writer ? std::move(writer) : Writer(&OutputFolder::WriteWhole)) {
    const QFileInfo info(target);
    QStringList missing; // outermost first
    for (QString folder = info.absolutePath(); !QFileInfo::exists(folder);
         folder = QFileInfo(folder).absolutePath()) {
        if (QFileInfo(folder).isSymLink()) { // a link to nowhere cannot be made
            m_error = ENOENT;
            m_failedAt = folder;
            m_parentFailed = true;
            return;
        }
        missing.prepend(folder);
    }
    for (const QString& folder : missing) {
        if (::mkdir(nativePath(folder).constData(), 0777) == 0) {
            m_made << folder;
        } else if (errno != EEXIST) {
            m_error = errno;
            m_failedAt = folder;
            m_parentFailed = true;
            return;
        }
    }
    const QDir parent = info.absoluteDir();
    for (int n = 0; n < 1000; ++n) {
        const QString path =
            parent.absoluteFilePath(workName(info.fileName(), "part", QCoreApplication::applicationPid(), n));
        if (::mkdir(nativePath(path).constData(), 0777) == 0) {
            m_path = path;
            return;
        }
        if (errno != EEXIST) {
            m_error = errno;
            // A name too long for the working folder is the target's own name.
            m_failedAt = errno == ENAMETOOLONG ? info.absoluteFilePath() : info.absolutePath();
            return;
        }
    }
    m_error = EEXIST;
    m_failedAt = info.absolutePath();
}

OutputFolder::~OutputFolder() {
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively(); // after a swap it holds the earlier folder
    if (!m_placed)
        for (auto it = m_made.crbegin(); it != m_made.crend(); ++it)
            ::rmdir(nativePath(*it).constData());
}

void OutputFolder::ClearStaleWork(const QString& target) {
    const QFileInfo info(target);
    const QDir parent = info.absoluteDir();
    if (!parent.exists())
        return;
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.%1\\.(part|old)-(\\d+)-\\d+").arg(QRegularExpression::escape(info.fileName()))));
    QStringList olds, parts;
    // Real folders only: a link of that name is never followed into.
    for (const QString& name :
         parent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch m = form.match(name);
        if (m.hasMatch() && processIsGone(m.captured(2).toLongLong()))
            (m.captured(1) == QLatin1String("old") ? olds : parts) << parent.absoluteFilePath(name);
    }
    for (const QString& old : olds) {
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink() &&
            std::rename(nativePath(old).constData(), nativePath(target).constData()) == 0)
            continue;
        QDir(old).removeRecursively();
    }
    for (const QString& part : parts)
        QDir(part).removeRecursively();
}

bool OutputFolder::WriteWhole(const QString& path, const QByteArray& bytes) {
    OutputFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    errno = file.errorNumber() != 0 ? file.errorNumber() : EIO;
    return false;
}

bool OutputFolder::add(const QString& name, const QByteArray& bytes, int* cause) {
    errno = 0;
    if (!m_writer(file(name), bytes)) {
        *cause = errno != 0 ? errno : trialWriteProblem();
        return false;
    }
    m_files.push_back({name, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
    return true;
}

bool OutputFolder::adopt(const QString& name, int* cause, bool* readBack) {
    *readBack = true;
    *cause = syncPath(file(name));
    if (*cause != 0)
        return false;
    QFile written(file(name));
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!written.open(QIODevice::ReadOnly) || !hash.addData(&written)) {
        *readBack = false;
        return false;
    }
    m_files.push_back({name, hash.result().toHex()});
    return true;
}

int OutputFolder::trialWriteProblem() const {
    const QString probe = file(QStringLiteral(".probe"));
    const bool written = WriteWhole(probe, QByteArray(64 * 1024, '\0'));
    const int code = written ? 0 : errno;
    ::unlink(nativePath(probe).constData());
    return code;
}

int OutputFolder::sync() const {
    return syncPath(m_path);
}

int OutputFolder::commit() {
    if (const int code = placeFolder(m_path, m_target))
        return code;
    m_placed = true;
    syncPath(QFileInfo(m_target).absolutePath()); // the new name onto the disk
    return 0;
}

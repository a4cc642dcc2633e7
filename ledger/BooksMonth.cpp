#include "BooksMonth.h"

#include "Ledger.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ledger {

const QString& TextCache::operator()(std::string_view bytes) {
    auto it = m_texts.find(bytes);
    if (it == m_texts.end())
        it = m_texts.emplace(bytes, m_padWidth > 0 ? PadAmountText(DecodeText(bytes)) : DecodeText(bytes))
                 .first;
    return it->second;
}

namespace {
FileStamp stampFrom(const struct stat& st) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.size = static_cast<qint64>(st.st_size);
    stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<quint64>(st.st_ino);
    stamp.device = static_cast<quint64>(st.st_dev);
    return stamp;
}
} // namespace

FileStamp StampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return stampFrom(st);
}

namespace {

// Why a books file could not be found: no file there at all (Missing), or
// something in its place or in its folders' places that cannot be read.
FileState stateOfAbsentFile(const QByteArray& native, int error) {
    // A dangling link or a link loop exists without a file behind it.
    struct stat lst {};
    if (error != ENOENT || ::lstat(native.constData(), &lst) == 0)
        return FileState::Unreadable;
    // A year folder that is not there holds no books; one that is there but
    // is no folder (a plain file, a link to nowhere or to itself) hides them.
    QByteArray folder = native;
    for (;;) {
        const qsizetype slash = folder.lastIndexOf('/');
        if (slash <= 0)
            return FileState::Missing;
        folder.truncate(slash);
        if (::lstat(folder.constData(), &lst) != 0) {
            if (errno == ENOENT)
                continue;
            return FileState::Unreadable;
        }
        struct stat st {};
        return ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? FileState::Missing
                                                                           : FileState::Unreadable;
    }
}

} // namespace

FileState ProbeBooksFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return stateOfAbsentFile(native, errno);
    return S_ISREG(st.st_mode) ? FileState::Read : FileState::Unreadable;
}

namespace {

// The reason of each books file whose last read failed, by path: the results
// of the readers list only the paths, and the messages name the reason.
class ReadFailures {
  public:
    void set(const QString& path, int why) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (why == 0)
            m_why.remove(path);
        else
            m_why.insert(path, why);
    }
    int get(const QString& path) const {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_why.value(path, 0);
    }

  private:
    mutable std::mutex m_mutex;
    QHash<QString, int> m_why;
};

ReadFailures& readFailures() {
    static ReadFailures failures;
    return failures;
}

qint64 nanoseconds(const struct timespec& t) {
    return static_cast<qint64>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

qint64 nowNs() {
    struct timespec t {};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanoseconds(t);
}

// A write may have begun before its change time was set, or the slip-entry
// program may be between emptying the file and writing it again: a file
// changed within this time is read only once it has rested that long.
constexpr qint64 kRestNs = 50 * 1000000;
// An emptied file is most likely one about to be written again (the writer
// may be slow to begin): it must rest longer.
constexpr qint64 kEmptyRestNs = 1000 * 1000000;
// How long a file that keeps changing is tried before it is given up.
constexpr qint64 kPatienceNs = 1500 * 1000000LL;

bool sameState(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           nanoseconds(a.st_mtim) == nanoseconds(b.st_mtim) &&
           nanoseconds(a.st_ctim) == nanoseconds(b.st_ctim);
}

// The rest in nanoseconds: MOTOTYOU_BOOKS_REST_MS sets it (an emptied file
// twenty times as long); the test suite, whose fixtures are all freshly
// written, sets 0 except where the rest itself is tested.
qint64 restFor(const struct stat& st) {
    bool ok = false;
    const qint64 ms = qEnvironmentVariableIntValue("MOTOTYOU_BOOKS_REST_MS", &ok);
    if (ok && ms >= 0)
        return (st.st_size == 0 ? 20 : 1) * ms * 1000000;
    return st.st_size == 0 ? kEmptyRestNs : kRestNs;
}

// How long the file must still rest (0: it has). A change time in the future
// (another machine's clock) says nothing: then only the stamps count.
qint64 restLeft(const struct stat& st) {
    const qint64 changed = std::max(nanoseconds(st.st_mtim), nanoseconds(st.st_ctim));
    const qint64 age = nowNs() - changed;
    const qint64 rest = restFor(st);
    return age >= 0 && age < rest ? rest - age : 0;
}

void pause(qint64 ns) {
    struct timespec t {
        ns / 1000000000, ns % 1000000000
    };
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

enum class Attempt { Done, Changed, Failed };

// One read: the bytes of the file as it was from before opening it to after
// reading it, or Changed when it was not the same throughout.
Attempt readOnce(const QByteArray& native, const struct stat& before, QByteArray& bytes, int& why) {
    int fd;
    do
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        why = errno;
        return errno == ENOENT ? Attempt::Changed : Attempt::Failed;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !sameState(before, opened)) {
        ::close(fd);
        return Attempt::Changed;
    }
    // One byte more than the file holds tells that it grew while it was read.
    const qint64 size = static_cast<qint64>(before.st_size);
    bytes.resize(size + 1);
    qint64 got = 0;
    while (got < size + 1) {
        const ssize_t n = ::read(fd, bytes.data() + got, static_cast<size_t>(size + 1 - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            why = errno;
            ::close(fd);
            bytes.clear();
            return Attempt::Failed;
        }
        if (n == 0)
            break;
        got += n;
    }
    struct stat after {};
    const bool same = ::fstat(fd, &after) == 0 && sameState(before, after) && got == size;
    ::close(fd);
    // The path must still name the file read (not one renamed over it since).
    struct stat named {};
    if (!same || ::stat(native.constData(), &named) != 0 || !sameState(before, named) ||
        restLeft(after) > 0) {
        bytes.clear();
        return Attempt::Changed;
    }
    bytes.resize(size);
    return Attempt::Done;
}

FileState readSnapshot(const QString& path, QByteArray& bytes, FileStamp* stampOut, int& why) {
    const QByteArray native = QFile::encodeName(path);
    const qint64 giveUp = nowNs() + kPatienceNs;
    qint64 wait = 2 * 1000000;
    for (;;) {
        struct stat st {};
        if (::stat(native.constData(), &st) != 0) {
            why = errno;
            return stateOfAbsentFile(native, errno);
        }
        // A folder, a FIFO or a device where a file should be is not books.
        if (!S_ISREG(st.st_mode)) {
            why = S_ISDIR(st.st_mode) ? EISDIR : kNotARegularFile;
            return FileState::Unreadable;
        }
        if (const qint64 rest = restLeft(st); rest > 0 && nowNs() + rest < giveUp) {
            pause(rest);
            continue;
        }
        switch (readOnce(native, st, bytes, why)) {
        case Attempt::Done:
            // The stamp of the bytes kept: a write after them makes them out of date.
            if (stampOut)
                *stampOut = stampFrom(st);
            why = 0;
            return FileState::Read;
        case Attempt::Failed:
            return FileState::Unreadable;
        case Attempt::Changed:
            break;
        }
        if (nowNs() + wait >= giveUp) {
            why = kKeptChanging;
            return FileState::Unreadable;
        }
        pause(wait);
        wait = std::min<qint64>(wait * 2, 100 * 1000000);
    }
}

} // namespace

FileState ReadBooksFile(const QString& path, QByteArray& bytes, FileStamp* stampOut, int* whyOut) {
    bytes.clear();
    int why = 0;
    const FileState state = readSnapshot(path, bytes, stampOut, why);
    if (state != FileState::Unreadable)
        why = 0;
    readFailures().set(path, why);
    if (whyOut)
        *whyOut = why;
    return state;
}

QString ReadReasonText(int why) {
    switch (why) {
    case kKeptChanging:
        return QStringLiteral("読み込み中に書き換えられました");
    case kNotARegularFile:
        return QStringLiteral("普通のファイルではありません");
    case EISDIR:
        return QStringLiteral("フォルダです");
    case EACCES:
    case EPERM:
        return QStringLiteral("読む権限がありません");
    case ENOENT:
        return QStringLiteral("リンク先がありません");
    case ENOTDIR:
        return QStringLiteral("途中にフォルダでないものがあります");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが循環しています");
    case ENAMETOOLONG:
        return QStringLiteral("名前が長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリが足りません");
    case 0:
        return QStringLiteral("読めませんでした");
    default:
        return QStringLiteral("読めませんでした (エラー番号 %1: %2)")
            .arg(why)
            .arg(QString::fromLocal8Bit(std::strerror(why)));
    }
}

QString UnreadableFileMessage(const QString& path, int why) {
    if (why == kKeptChanging)
        return QStringLiteral("帳簿が読み込み中に書き換えられました: %1").arg(path);
    if (why == 0)
        return QStringLiteral("帳簿のファイルを読めませんでした: %1").arg(path);
    return QStringLiteral("帳簿のファイルを読めませんでした: %1 (%2)").arg(path, ReadReasonText(why));
}

QString UnreadableFileMessage(const QString& path) {
    return UnreadableFileMessage(path, readFailures().get(path));
}

int LastReadProblem(const QString& path) {
    return readFailures().get(path);
}

bool KeptChanging(const QString& path) {
    return readFailures().get(path) == kKeptChanging;
}

std::shared_ptr<const ParsedMonth> ParsedMonth::Load(const QString& basicPath, const QString& monthText,
                                                     int divisionIndex, const QString& divisionName) {
    std::shared_ptr<ParsedMonth> month(new ParsedMonth);
    month->m_basicPath = basicPath;
    month->m_monthText = monthText;
    month->m_divisionIndex = divisionIndex;
    month->m_divisionName = divisionName;
    // Reading never makes anything in the books: a month without books has
    // no year folder, and it is left so.
    month->m_slipPath = SlipFilePath(basicPath, monthText);
    month->m_carriedPath =
        CarriedForwardFilePath(basicPath, monthText, divisionIndex == 0 ? QString() : divisionName);
    int slipWhy = 0, carriedWhy = 0;
    month->m_slipState = ReadBooksFile(month->m_slipPath, month->m_slipBytes, &month->m_slipStamp, &slipWhy);
    month->m_carriedState =
        ReadBooksFile(month->m_carriedPath, month->m_carriedBytes, &month->m_carriedStamp, &carriedWhy);
    month->m_changing = slipWhy == kKeptChanging || carriedWhy == kKeptChanging;
    month->m_slips = ParseSlips(month->m_slipBytes, divisionIndex);
    month->m_carried = ParseCarriedForward(month->m_carriedBytes);
    return month;
}

std::shared_ptr<const ParsedMonth> ParsedMonth::FromBytes(const QString& monthText,
                                                          const QByteArray& slipBytes,
                                                          const QByteArray& carriedBytes, int divisionIndex) {
    std::shared_ptr<ParsedMonth> month(new ParsedMonth);
    month->m_monthText = monthText;
    month->m_divisionIndex = divisionIndex;
    month->m_slipBytes = slipBytes;
    month->m_carriedBytes = carriedBytes;
    month->m_slipState = month->m_carriedState = FileState::Read;
    month->m_slips = ParseSlips(month->m_slipBytes, divisionIndex);
    month->m_carried = ParseCarriedForward(month->m_carriedBytes);
    return month;
}

QStringList ParsedMonth::unreadableFiles() const {
    QStringList files;
    if (m_slipState == FileState::Unreadable)
        files << m_slipPath;
    if (m_carriedState == FileState::Unreadable)
        files << m_carriedPath;
    return files;
}

bool ParsedMonth::isCurrent() const {
    return !m_changing && StampOf(m_slipPath) == m_slipStamp && StampOf(m_carriedPath) == m_carriedStamp;
}

const std::vector<int>& ParsedMonth::slipsNaming(std::string_view accountBytes) const {
    std::call_once(m_indexOnce, [this] {
        const std::vector<SlipRecord>& slips = m_slips.slips;
        for (int i = 0; i < static_cast<int>(slips.size()); ++i) {
            for (const SlipLineRecord& l : m_slips.linesOf(slips[static_cast<size_t>(i)])) {
                for (BookText account : {l.debitAccount, l.creditAccount}) {
                    if (account.empty())
                        continue;
                    std::vector<int>& list = m_slipsByAccount[account];
                    if (list.empty() || list.back() != i)
                        list.push_back(i);
                }
            }
        }
    });
    static const std::vector<int> none;
    const auto it = m_slipsByAccount.find(accountBytes);
    return it == m_slipsByAccount.end() ? none : it->second;
}

std::shared_ptr<const ParsedMonth> MonthCache::Month(const QString& basicPath, const QString& monthText,
                                                     int divisionIndex, const QString& divisionName) {
    const Key key{basicPath, monthText, divisionIndex, divisionIndex == 0 ? QString() : divisionName};
    auto it = m_months.find(key);
    if (it != m_months.end() && it->second.month->isCurrent()) {
        it->second.lastUse = ++m_clock;
        return it->second.month;
    }
    auto month = ParsedMonth::Load(basicPath, monthText, divisionIndex, divisionName);
    if (it != m_months.end()) {
        it->second = {month, ++m_clock};
        return month;
    }
    if (m_months.size() >= m_capacity) {
        auto oldest = m_months.begin();
        for (auto i = m_months.begin(); i != m_months.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse)
                oldest = i;
        m_months.erase(oldest);
    }
    m_months.emplace(key, Entry{month, ++m_clock});
    return month;
}

} // namespace ledger

#include "BooksMonth.h"

#include "Ledger.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

namespace ledger {

const QString& TextCache::operator()(std::string_view bytes) {
    auto it = m_texts.find(bytes);
    if (it == m_texts.end())
        it = m_texts.emplace(bytes, m_padWidth > 0 ? PadAmountText(DecodeText(bytes)) : DecodeText(bytes))
                 .first;
    return it->second;
}

FileStamp StampOf(const QString& path) {
    FileStamp stamp;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return stamp;
    stamp.exists = true;
    stamp.size = static_cast<qint64>(st.st_size);
    stamp.modifiedNs = static_cast<qint64>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.inode = static_cast<quint64>(st.st_ino);
    stamp.device = static_cast<quint64>(st.st_dev);
    return stamp;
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

FileState ReadBooksFile(const QString& path, QByteArray& bytes, FileStamp* stampOut) {
    bytes.clear();
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0)
        return stateOfAbsentFile(native, errno);
    if (stampOut)
        *stampOut = StampOf(path);
    // A folder, a FIFO or a device where a file should be is not books.
    if (!S_ISREG(st.st_mode))
        return FileState::Unreadable;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Unreadable;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return FileState::Unreadable;
    }
    return FileState::Read;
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
    month->m_slipState = ReadBooksFile(month->m_slipPath, month->m_slipBytes, &month->m_slipStamp);
    month->m_carriedState =
        ReadBooksFile(month->m_carriedPath, month->m_carriedBytes, &month->m_carriedStamp);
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
    return StampOf(m_slipPath) == m_slipStamp && StampOf(m_carriedPath) == m_carriedStamp;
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

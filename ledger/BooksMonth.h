#pragma once
// A month's books read and parsed once: its transfer slips and its
// carried-forward records, for one division. The window, the print walk, the
// command line and every view build their ledgers from it; MonthCache keeps
// the months a window has read while their files stay unchanged.

#include "BooksParser.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <unordered_map>

namespace ledger {

// What became of a books file.
enum class FileState {
    Missing,    // no such file: not an error, the month simply has nothing there
    Read,       // read whole
    Unreadable, // it exists but cannot be read (no permission, not a regular file, ...),
                // or its year folder is there but is no folder (a plain file, a link loop)
};

// Identity of a file on disk as last seen: a changed size, modification time
// or inode (a file replaced by rename) means the file was written again.
struct FileStamp {
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp StampOf(const QString& path);

// Why a books file that is there could not be read: a system error number
// (errno) or one of these.
inline constexpr int kNotARegularFile = -1; // a folder, a pipe or a device in its place
inline constexpr int kKeptChanging = -2;    // written again every time it was read

// Reads a books file whole into memory (never mapped: a file cut while it is
// read must not take the program down). Only regular files are read.
//
// The slip-entry program rewrites a month's file in place, so a read can
// overlap a write. The bytes are kept only as one consistent snapshot: the
// file's identity, size and change times are the same before it is opened
// and after it is read, and it was not written in the moment before (50 ms,
// a second for an emptied file: a write still under way). Otherwise it is
// read again, briefly apart; a file that keeps changing for a second and a
// half is Unreadable with kKeptChanging. (A writer that stops for longer than
// that rest in the middle of a rewrite cannot be told from one that is done.)
// why, when given, receives the reason of an Unreadable file (0 otherwise).
FileState ReadBooksFile(const QString& path, QByteArray& bytes, FileStamp* stamp = nullptr,
                        int* why = nullptr);

// The message for a books file that could not be read, as every front end
// says it: "帳簿のファイルを読めませんでした: PATH (読む権限がありません)", or
// "帳簿が読み込み中に書き換えられました: PATH". Results list such files by
// their paths; the reason is that of the file's last read in this program.
QString UnreadableFileMessage(const QString& path);
// The same for a reason given (ReadBooksFile's why).
QString UnreadableFileMessage(const QString& path, int why);
// True when the last read of path failed because the file kept changing:
// such books are neither the old nor the new ones, and nothing may be made of them.
bool KeptChanging(const QString& path);
// The reason of the last failed read of path (0: it was read, or is missing).
int LastReadProblem(const QString& path);
// The reason in plain Japanese ("読む権限がありません", ...).
QString ReadReasonText(int why);
// What ReadBooksFile would say, without reading: Read for a regular file
// (which may still fail to open), Missing or Unreadable as it would. A month
// is skipped as one without books only when its files are Missing.
FileState ProbeBooksFile(const QString& path);

// Decoded books texts by their bytes: descriptions, accounts and amounts
// repeat, and a repeated text then shares one string.
class TextCache {
  public:
    // padWidth > 0: the text right-aligned to that width (amount cells).
    explicit TextCache(int padWidth = 0) : m_padWidth(padWidth) {}
    const QString& operator()(std::string_view bytes);

  private:
    int m_padWidth;
    std::unordered_map<std::string_view, QString> m_texts;
};

class ParsedMonth {
  public:
    // Reads and parses the month's slip file and the division's carried-forward
    // file (divisionIndex 0: all divisions, the file without a division name).
    // Nothing is created: a month without books reads as two Missing files.
    static std::shared_ptr<const ParsedMonth> Load(const QString& basicPath, const QString& monthText,
                                                   int divisionIndex = 0, const QString& divisionName = {});

    // The same from bytes already in memory (tests, fuzzing); nothing is read
    // or created, and the files count as read.
    static std::shared_ptr<const ParsedMonth> FromBytes(const QString& monthText, const QByteArray& slipBytes,
                                                        const QByteArray& carriedBytes,
                                                        int divisionIndex = 0);

    const QString& basicPath() const { return m_basicPath; }
    const QString& monthText() const { return m_monthText; } // "2014年04月現在"
    int divisionIndex() const { return m_divisionIndex; }
    const QString& divisionName() const { return m_divisionName; }

    const SlipFile& slips() const { return m_slips; }
    const std::vector<CarriedForwardRecord>& carriedForward() const { return m_carried; }

    FileState slipFileState() const { return m_slipState; }
    FileState carriedForwardFileState() const { return m_carriedState; }
    const QString& slipFilePath() const { return m_slipPath; }
    const QString& carriedForwardFilePath() const { return m_carriedPath; }
    // Files that exist but could not be read.
    QStringList unreadableFiles() const;

    // True while both files are as they were when read (never for a file
    // that kept changing: it is read again at the next use).
    bool isCurrent() const;

    // Indices (into slips().slips) of the slips whose lines name the account,
    // given as its MacJapanese bytes, on either side; ascending. Built on first use.
    const std::vector<int>& slipsNaming(std::string_view accountBytes) const;

    // The month's decoded texts, kept for every ledger built from it (a later
    // click decodes nothing). Use them only while holding the lock.
    struct Texts {
        TextCache text;
        TextCache amount{13};
    };
    std::unique_lock<std::mutex> lockTexts() const { return std::unique_lock<std::mutex>(m_textsMutex); }
    Texts& texts() const { return m_texts; }

  private:
    ParsedMonth() = default;
    QString m_basicPath, m_monthText, m_divisionName;
    int m_divisionIndex = 0;
    QString m_slipPath, m_carriedPath;
    QByteArray m_slipBytes, m_carriedBytes; // the parsed records point into these
    FileStamp m_slipStamp, m_carriedStamp;
    FileState m_slipState = FileState::Missing, m_carriedState = FileState::Missing;
    bool m_changing = false; // a file kept changing while it was read
    SlipFile m_slips;
    std::vector<CarriedForwardRecord> m_carried;

    mutable std::mutex m_textsMutex;
    mutable Texts m_texts;
    mutable std::once_flag m_indexOnce;
    mutable std::unordered_map<std::string_view, std::vector<int>> m_slipsByAccount;
};

// The parsed months of one reader (a window, a command-line run), reused while
// their files are unchanged; a month whose file changed is read again.
class MonthCache {
  public:
    explicit MonthCache(size_t capacity = 24) : m_capacity(capacity) {}
    std::shared_ptr<const ParsedMonth> Month(const QString& basicPath, const QString& monthText,
                                             int divisionIndex = 0, const QString& divisionName = {});
    void clear() { m_months.clear(); }

  private:
    using Key = std::tuple<QString, QString, int, QString>;
    struct Entry {
        std::shared_ptr<const ParsedMonth> month;
        quint64 lastUse = 0;
    };
    size_t m_capacity;
    quint64 m_clock = 0;
    std::map<Key, Entry> m_months;
};

} // namespace ledger

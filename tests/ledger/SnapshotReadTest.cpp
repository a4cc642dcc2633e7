// A books file read while the slip-entry program writes it: the bytes kept
// are the old books or the new ones, whole, or the read says that the file
// kept changing — never half of each. And a file that cannot be read says why.
#include "BooksFixture.h"
#include "BooksMonth.h"
#include "CashSales.h"
#include "Ledger.h"

#include <QDir>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using ledger::FileState;

// Writes bytes over the file in place, as the slip-entry program does: the
// file emptied (or not), then written in pieces with a moment between them.
void WriteInPlace(const QByteArray& path, const QByteArray& bytes, bool truncate) {
    const int fd = ::open(path.constData(), O_WRONLY | (truncate ? O_TRUNC : 0));
    ASSERT_GE(fd, 0);
    const qsizetype piece = std::max<qsizetype>(bytes.size() / 4, 1);
    for (qsizetype at = 0; at < bytes.size(); at += piece) {
        const size_t n = static_cast<size_t>(std::min(piece, bytes.size() - at));
        ASSERT_EQ(::pwrite(fd, bytes.constData() + at, n, at), static_cast<ssize_t>(n));
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    ::close(fd);
}

// Rewrites the file with old and new books in turn until stopped, resting
// `rest` between rewrites.
class Writer {
  public:
    Writer(const QString& path, const QByteArray& a, const QByteArray& b, bool truncate,
           std::chrono::milliseconds rest)
        : m_thread([=, this] {
              const QByteArray native = QFile::encodeName(path);
              for (int n = 0; !m_stop; ++n) {
                  WriteInPlace(native, n % 2 ? a : b, truncate);
                  ++m_rewrites;
                  std::this_thread::sleep_for(rest);
              }
          }) {}
    ~Writer() {
        m_stop = true;
        m_thread.join();
    }
    int rewrites() const { return m_rewrites; }

  private:
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_rewrites{0};
    std::thread m_thread; // last: started once the flags are there
};

class SnapshotRead : public BooksFixture {
  protected:
    // The rest after a change as the program has it (the suite turns it off).
    void SetUp() override {
        qunsetenv("MOTOTYOU_BOOKS_REST_MS");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(slipPath()).absolutePath()));
    }
    QString slipPath() const { return ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在")); }
};

// Old and new books of other sizes (emptied and written again) and of the
// same size (written over in place), with the writer resting long enough for
// reads to get through, and not at all.
TEST_F(SnapshotRead, AReadDuringARewriteKeepsTheOldOrTheNewBooksWhole) {
    const QByteArray small = books::SlipBytes(CashSales(300, QStringLiteral("100")));
    const QByteArray large = books::SlipBytes(CashSales(600, QStringLiteral("700")));
    const QByteArray sameSize = books::SlipBytes(CashSales(300, QStringLiteral("900")));
    ASSERT_EQ(small.size(), sameSize.size());
    struct Case {
        const char* name;
        QByteArray a, b;
        bool truncate;
        int restMs;
    } cases[] = {
        {"emptied and written again", small, large, true, 100},
        {"written over in place", small, sameSize, false, 100},
        {"emptied and written without rest", small, large, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(books::WriteFile(slipPath(), c.a));
        int read = 0, changing = 0;
        {
            Writer writer(slipPath(), c.a, c.b, c.truncate, std::chrono::milliseconds(c.restMs));
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(2000);
            while (std::chrono::steady_clock::now() < until) {
                QByteArray bytes;
                int why = 0;
                const FileState state = ledger::ReadBooksFile(slipPath(), bytes, nullptr, &why);
                if (state == FileState::Read) {
                    ++read;
                    ASSERT_TRUE(bytes == c.a || bytes == c.b)
                        << "a third state of the books: " << bytes.size() << " bytes";
                } else {
                    ++changing;
                    ASSERT_EQ(state, FileState::Unreadable);
                    ASSERT_EQ(why, ledger::kKeptChanging);
                    EXPECT_TRUE(ledger::KeptChanging(slipPath()));
                    EXPECT_EQ(ledger::UnreadableFileMessage(slipPath()),
                              QStringLiteral("帳簿が読み込み中に書き換えられました: ") + slipPath());
                }
            }
            EXPECT_GT(writer.rewrites(), 5);
        }
        EXPECT_GT(read + changing, 0);
        if (c.restMs == 0) {
            EXPECT_GT(changing, 0) << "a file rewritten without rest keeps changing";
        }
        // Once the writer has stopped, the file reads again, and the month is read anew.
        const auto month = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"));
        EXPECT_EQ(month->slipFileState(), FileState::Read);
        EXPECT_FALSE(ledger::KeptChanging(slipPath()));
    }
}

// A month whose file kept changing is never taken for current: the next use reads it again.
TEST_F(SnapshotRead, AMonthThatKeptChangingIsReadAgain) {
    const QByteArray a = books::SlipBytes(CashSales(200, QStringLiteral("100")));
    const QByteArray b = books::SlipBytes(CashSales(400, QStringLiteral("100")));
    ASSERT_TRUE(books::WriteFile(slipPath(), a));
    ledger::MonthCache cache;
    std::shared_ptr<const ledger::ParsedMonth> during;
    {
        Writer writer(slipPath(), a, b, true, std::chrono::milliseconds(0));
        during = cache.Month(basic(), QStringLiteral("2014年05月現在"));
    }
    ASSERT_EQ(during->slipFileState(), FileState::Unreadable) << "rewritten without rest throughout";
    EXPECT_EQ(during->unreadableFiles(), QStringList{slipPath()});
    EXPECT_FALSE(during->isCurrent());
    const auto after = cache.Month(basic(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(after->slipFileState(), FileState::Read);
    EXPECT_TRUE(after->unreadableFiles().isEmpty());
}

// Each thing that can stand where a books file should is named with its reason.
TEST_F(SnapshotRead, AFileThatCannotBeReadSaysWhy) {
    const QString slips = slipPath();
    const QString year = QFileInfo(slips).absolutePath();
    struct Case {
        const char* name;
        std::function<bool()> make;
        const char* reason;
    } cases[] = {
        {"a folder", [&] { return QDir().mkpath(slips); }, "フォルダです"},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(slips).constData(), 0600) == 0; },
         "普通のファイルではありません"},
        {"a link to itself", [&] { return QFile::link(slips, slips); }, "シンボリックリンクが循環しています"},
        {"a link to nowhere", [&] { return QFile::link(slips + QStringLiteral(".gone"), slips); },
         "リンク先がありません"},
        {"a year folder that is a file",
         [&] { return QDir(year).removeRecursively() && books::WriteFile(year, "x"); },
         "途中にフォルダでないものがあります"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(year).removeRecursively();
        QFile::remove(year);
        ASSERT_TRUE(QDir().mkpath(year));
        ASSERT_TRUE(c.make());
        QByteArray bytes;
        int why = 0;
        EXPECT_EQ(ledger::ReadBooksFile(slips, bytes, nullptr, &why), FileState::Unreadable);
        const QString expected = QStringLiteral("帳簿のファイルを読めませんでした: %1 (%2)")
                                     .arg(slips, QString::fromUtf8(c.reason));
        EXPECT_EQ(ledger::UnreadableFileMessage(slips, why), expected);
        // The month names it by its path; the message keeps the reason of its read.
        const auto month = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"));
        EXPECT_EQ(month->slipFileState(), FileState::Unreadable);
        EXPECT_EQ(ledger::UnreadableFileMessage(month->slipFilePath()), expected);
        QFile::remove(slips);
    }
    QFile::remove(year);
}

} // namespace

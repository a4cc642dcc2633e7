#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

bool IsCharacterDevice(const char* path) {
    struct stat st {};
    return ::stat(path, &st) == 0 && S_ISCHR(st.st_mode);
}

class OutputFileTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    QStringList entries() const {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    }
};

} // namespace

TEST_F(OutputFileTest, OldFileStaysUntilCommitAndNothingElseIsLeft) {
    const QString target = path("ledger.csv");
    Write(target, "old");
    OutputFile out(target);
    ASSERT_TRUE(out.open());
    ASSERT_TRUE(out.write("new"));
    EXPECT_EQ(Read(target), "old") << "written beside the target, not into it";
    ASSERT_TRUE(out.commit()) << out.errorString().toStdString();
    EXPECT_EQ(Read(target), "new");
    EXPECT_EQ(entries(), QStringList{"ledger.csv"});
}

TEST_F(OutputFileTest, CancelKeepsTheOldFileAndRemovesTheTemporaryOne) {
    const QString target = path("ledger.pdf");
    Write(target, "old");
    {
        OutputFile out(target);
        ASSERT_TRUE(out.open());
        ASSERT_TRUE(out.write("half a PDF"));
        out.cancel();
    }
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(entries(), QStringList{"ledger.pdf"});
    {
        OutputFile dropped(path("never.pdf")); // destroyed without a commit
        ASSERT_TRUE(dropped.open());
        dropped.write("x");
    }
    EXPECT_EQ(entries(), QStringList{"ledger.pdf"});
}

// A disk that fills while the last bytes leave the device's buffer (a small
// file: all of it) fails the commit and keeps the old file.
TEST_F(OutputFileTest, BytesThatNeverReachTheDiskFailTheCommit) {
    const QString target = path("trial.pdf");
    Write(target, "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN); // EFBIG instead of the signal
    const rlimit small{1024, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool committed = true;
    {
        OutputFile out(target);
        if (out.open()) {
            out.device()->write(QByteArray(8000, 'x')); // held in the buffer, as a PDF writer leaves it
            committed = out.commit();
        }
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(committed);
    EXPECT_EQ(Read(target), "old");
    EXPECT_EQ(entries(), QStringList{"trial.pdf"});
}

// Writes beyond a file size limit fail as on a full disk (EFBIG instead of the
// signal); the limit is lifted when the scope ends.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_previous = std::signal(SIGXFSZ, SIG_IGN);
        const rlimit small{bytes, m_saved.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_previous);
    }
    bool set() const { return m_set; }

  private:
    rlimit m_saved{};
    void (*m_previous)(int) = nullptr;
    bool m_set = false;
};

// Every way the bytes can meet the limit: held until the commit, cut short in
// the middle of one large write with nothing after it (the write Qt's own
// file device counted as a smaller success), and many small writes going out
// in pieces. Each fails the commit with the cause and keeps the old file.
TEST_F(OutputFileTest, AWriteCutShortAnywhereFailsTheCommit) {
    struct Case {
        const char* name;
        rlim_t limit;
        int pieces;
        int pieceSize;
    };
    const Case cases[] = {
        {"held until the commit", 1024, 1, 8000},
        {"one large write cut short", 100000, 2, 70000},
        {"small writes", 100000, 1500, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = path("ledger.pdf");
        Write(target, "old");
        bool committed = true;
        int number = 0;
        QString reason;
        {
            OutputFile out(target);
            ASSERT_TRUE(out.open());
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.set());
            for (int i = 0; i < c.pieces; ++i)
                out.device()->write(QByteArray(c.pieceSize, 'x')); // as a PDF writer: results unread
            committed = out.commit();
            number = out.errorNumber();
            reason = out.errorString();
        }
        EXPECT_FALSE(committed);
        EXPECT_EQ(number, EFBIG);
        EXPECT_EQ(reason, QStringLiteral("ファイルの大きさの上限を超えました"));
        EXPECT_EQ(Read(target), "old");
        EXPECT_EQ(entries(), QStringList{"ledger.pdf"});
    }
}

TEST_F(OutputFileTest, AFailedWriteIsSeenAtOnceAndNothingMoreIsWritten) {
    const QString target = path("ledger.csv");
    OutputFile out(target);
    ASSERT_TRUE(out.open());
    {
        FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.set());
        EXPECT_FALSE(out.failed());
        EXPECT_FALSE(out.write(QByteArray(200000, 'x')));
        EXPECT_TRUE(out.failed());
        EXPECT_EQ(out.device()->write("more"), -1);
        EXPECT_FALSE(out.write("more"));
    }
    EXPECT_FALSE(out.commit());
    EXPECT_EQ(out.errorNumber(), EFBIG);
    EXPECT_TRUE(entries().isEmpty());
}

TEST(OutputFile, ReasonsAreSaidInJapanese) {
    struct Case {
        int number;
        const char* reason;
    };
    const Case cases[] = {
        {ENOSPC, "ディスクの空きがありません"},        {EPIPE, "出力先が閉じられました"},
        {EFBIG, "ファイルの大きさの上限を超えました"}, {EDQUOT, "ディスクの使用量の上限に達しました"},
        {EACCES, "書き込む権限がありません"},          {EROFS, "読み取り専用のディスクです"},
        {ENOENT, "書き出し先のフォルダがありません"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFile::ReasonText(c.number), QString::fromUtf8(c.reason)) << c.number;
    // A number without words of its own still says what it is.
    EXPECT_TRUE(OutputFile::ReasonText(EXDEV).contains(QString::number(EXDEV)));
}

// The two ends of a pipe, closed with the scope; SIGPIPE ignored meanwhile,
// as the program ignores it.
class Pipe {
  public:
    Pipe() {
        m_ok = ::pipe(m_fds) == 0;
        m_previous = std::signal(SIGPIPE, SIG_IGN);
    }
    ~Pipe() {
        closeReader();
        if (m_fds[1] >= 0)
            ::close(m_fds[1]);
        std::signal(SIGPIPE, m_previous);
    }
    bool ok() const { return m_ok; }
    void closeReader() {
        if (m_fds[0] >= 0)
            ::close(m_fds[0]);
        m_fds[0] = -1;
    }
    // The writing end by a name, as /dev/stdout names a program's standard output.
    QString writerPath() const { return QStringLiteral("/proc/self/fd/%1").arg(m_fds[1]); }
    QByteArray readAll() {
        QByteArray bytes;
        char buffer[4096];
        ::fcntl(m_fds[0], F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = ::read(m_fds[0], buffer, sizeof buffer)) > 0;)
            bytes.append(buffer, n);
        return bytes;
    }

  private:
    int m_fds[2] = {-1, -1};
    bool m_ok = false;
    void (*m_previous)(int) = nullptr;
};

TEST(OutputFile, APipeIsWrittenByItsNameAndAClosedOneSaysSo) {
    {
        Pipe pipe;
        ASSERT_TRUE(pipe.ok());
        EXPECT_EQ(OutputFile::ResolvedTarget(pipe.writerPath()), pipe.writerPath())
            << "a pipe has no other name on disk";
        OutputFile out(pipe.writerPath());
        ASSERT_TRUE(out.open()) << out.errorString().toStdString();
        EXPECT_TRUE(out.write("%PDF-1.4"));
        EXPECT_TRUE(out.commit()) << out.errorString().toStdString();
        EXPECT_EQ(pipe.readAll(), "%PDF-1.4");
    }
    // The reader gone before the output is opened, and while it is written.
    for (const bool beforeOpening : {true, false}) {
        Pipe pipe;
        ASSERT_TRUE(pipe.ok());
        if (beforeOpening)
            pipe.closeReader();
        OutputFile out(pipe.writerPath());
        ASSERT_TRUE(out.open()) << out.errorString().toStdString();
        pipe.closeReader();
        out.write("%PDF-1.4");
        EXPECT_FALSE(out.commit());
        EXPECT_EQ(out.errorNumber(), EPIPE);
        EXPECT_EQ(out.errorString(), QStringLiteral("出力先が閉じられました"));
    }
}

// Renaming a file over a device would replace the device (as root even /dev/full):
// a device is written in place, and its errors still count.
TEST_F(OutputFileTest, DevicesAreWrittenInPlaceAndTheirErrorsCount) {
    OutputFile null(QStringLiteral("/dev/null"));
    ASSERT_TRUE(null.open());
    EXPECT_TRUE(null.write(QByteArray(100000, 'x')));
    EXPECT_TRUE(null.commit());

    OutputFile full(QStringLiteral("/dev/full"));
    ASSERT_TRUE(full.open());
    full.write(QByteArray(100000, 'x'));
    EXPECT_FALSE(full.commit());
    EXPECT_FALSE(full.errorString().isEmpty());
    EXPECT_TRUE(IsCharacterDevice("/dev/null"));
    EXPECT_TRUE(IsCharacterDevice("/dev/full"));
}

TEST_F(OutputFileTest, FoldersAndMissingFoldersCannotBeOpened) {
    for (const QString& target : {dir.path(), path("no/such/folder/x.pdf")}) {
        OutputFile out(target);
        EXPECT_FALSE(out.open()) << target.toStdString();
        EXPECT_FALSE(out.errorString().isEmpty());
        EXPECT_FALSE(out.commit());
    }
    EXPECT_TRUE(entries().isEmpty());
}

TEST_F(OutputFileTest, AWriteThroughALinkReplacesTheLinkedFileAndKeepsTheLink) {
    QDir(dir.path()).mkdir("books");
    Write(path("books/chart"), "chart");
    ASSERT_TRUE(QFile::link(path("books/chart"), path("link")));
    OutputFile out(path("link"));
    ASSERT_TRUE(out.open());
    out.write("new");
    ASSERT_TRUE(out.commit());
    EXPECT_TRUE(QFileInfo(path("link")).isSymLink());
    EXPECT_EQ(Read(path("books/chart")), "new");
}

TEST_F(OutputFileTest, ResolvedTargetFollowsLinksAndDotDot) {
    QDir(dir.path()).mkpath("books/settings");
    Write(path("books/settings/chart"), "chart");
    const QString real = QFileInfo(dir.path()).canonicalFilePath();
    ASSERT_TRUE(QFile::link(path("books/settings"), path("settings-link")));
    ASSERT_TRUE(QFile::link(path("books/settings/chart"), path("chart-link")));
    ASSERT_TRUE(QFile::link(path("books/settings/new-file"), path("dangling")));
    ASSERT_TRUE(QFile::link(path("loop"), path("loop")));
    struct Case {
        const char* given;
        const char* resolved;
    };
    const Case cases[] = {
        {"books/settings/chart", "books/settings/chart"},
        {"books/settings/../settings/chart", "books/settings/chart"},
        {"settings-link/chart", "books/settings/chart"},
        {"settings-link/../books/x.pdf", "books/x.pdf"}, // ".." of a linked folder is the real parent's
        {"chart-link", "books/settings/chart"},
        {"dangling", "books/settings/new-file"},
        {"settings-link/new.pdf", "books/settings/new.pdf"},
        {"books/settings", "books/settings"},
        {"no-folder/../x.pdf", "x.pdf"},
        {"loop", "loop"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OutputFile::ResolvedTarget(path(QString::fromUtf8(c.given))),
                  real + QLatin1Char('/') + QString::fromUtf8(c.resolved))
            << c.given;
}

TEST(OutputFile, IsInsideComparesWholeFolderNames) {
    EXPECT_TRUE(OutputFile::IsInside("/d/設定", "/d/設定"));
    EXPECT_TRUE(OutputFile::IsInside("/d/設定/勘定科目", "/d/設定"));
    EXPECT_TRUE(OutputFile::IsInside("/d/設定/勘定科目", "/d/設定/"));
    EXPECT_FALSE(OutputFile::IsInside("/d/設定2/x", "/d/設定"));
    EXPECT_FALSE(OutputFile::IsInside("/d/x.pdf", "/d/設定"));
    EXPECT_FALSE(OutputFile::IsInside("/d/x.pdf", ""));
}

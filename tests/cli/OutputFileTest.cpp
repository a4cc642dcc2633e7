#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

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

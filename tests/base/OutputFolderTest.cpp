#include "OutputFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(OutputFolder, ReplacesAnEarlierFolderWholeWithItsFilesSummedInOrder) {
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(target));
    ASSERT_TRUE(OutputFolder::WriteWhole(target + QStringLiteral("/old.csv"), "old\n"));
    {
        OutputFolder folder(target);
        ASSERT_TRUE(folder.isOpen());
        int cause = -1;
        ASSERT_TRUE(folder.add(QStringLiteral("b.csv"), "b\n", &cause));
        // A file another writer made is taken in as it stands on the disk.
        ASSERT_TRUE(OutputFolder::WriteWhole(folder.file(QStringLiteral("a.pdf")), "%PDF"));
        bool readBack = false;
        ASSERT_TRUE(folder.adopt(QStringLiteral("a.pdf"), &cause, &readBack));
        ASSERT_EQ(folder.files().size(), 2u);
        EXPECT_EQ(folder.files()[0].name, QStringLiteral("b.csv"));
        EXPECT_EQ(folder.files()[0].sha256,
                  QCryptographicHash::hash("b\n", QCryptographicHash::Sha256).toHex());
        EXPECT_EQ(folder.files()[1].sha256,
                  QCryptographicHash::hash("%PDF", QCryptographicHash::Sha256).toHex());
        // Nothing shows at the target until the commit.
        EXPECT_EQ(entries(target), QStringList{QStringLiteral("old.csv")});
        EXPECT_EQ(folder.sync(), 0);
        EXPECT_EQ(folder.commit(), 0);
    }
    EXPECT_EQ(entries(target), (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.csv")}));
    EXPECT_EQ(readAll(target + QStringLiteral("/b.csv")), QByteArray("b\n"));
    // The earlier folder and the working folder are gone.
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("out")});
}

TEST(OutputFolder, WithoutACommitNothingIsLeftNotEvenTheFoldersMadeForIt) {
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("made/for/it/out"));
    {
        // A writer that fails says why; the files before it stay taken in.
        OutputFolder folder(target, [](const QString& path, const QByteArray& bytes) {
            if (path.endsWith(QStringLiteral("full.csv"))) {
                errno = ENOSPC;
                return false;
            }
            return OutputFolder::WriteWhole(path, bytes);
        });
        ASSERT_TRUE(folder.isOpen());
        EXPECT_TRUE(QDir(tmp.filePath(QStringLiteral("made/for/it"))).exists());
        int cause = 0;
        EXPECT_TRUE(folder.add(QStringLiteral("one.csv"), "1\n", &cause));
        EXPECT_FALSE(folder.add(QStringLiteral("full.csv"), "2\n", &cause));
        EXPECT_EQ(cause, ENOSPC);
        EXPECT_EQ(folder.files().size(), 1u);
        // A file that is not there cannot be taken in.
        bool readBack = true;
        EXPECT_FALSE(folder.adopt(QStringLiteral("missing.pdf"), &cause, &readBack));
        EXPECT_EQ(cause, ENOENT);
    }
    EXPECT_TRUE(entries(tmp.path()).isEmpty());
}

TEST(OutputFolder, WorkOfAKilledRunIsClearedAndAnEarlierFolderPutBack) {
    QTemporaryDir tmp;
    const QString target = tmp.filePath(QStringLiteral("out"));
    // No process has this number: its work was left by a run that died
    // between setting the earlier folder aside and putting the new one in place.
    const QString old = tmp.filePath(QStringLiteral(".out.old-2147483646-0"));
    const QString part = tmp.filePath(QStringLiteral(".out.part-2147483646-0"));
    ASSERT_TRUE(QDir().mkpath(old) && QDir().mkpath(part));
    ASSERT_TRUE(OutputFolder::WriteWhole(old + QStringLiteral("/kept.csv"), "kept\n"));
    OutputFolder::ClearStaleWork(target);
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("out")});
    EXPECT_EQ(readAll(target + QStringLiteral("/kept.csv")), QByteArray("kept\n"));
}

#pragma once
// A temporary data folder with books written by the books writer.

#include "BooksWriter.h"
#include "Ledger.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Every path under root with a digest of its bytes (links and folders by
// kind): what a refused or failed run must leave exactly as it was.
inline QStringList FolderSnapshot(const QString& root) {
    QStringList entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QString kind = QStringLiteral("folder");
        if (info.isSymLink()) {
            kind = QStringLiteral("link ") + info.symLinkTarget();
        } else if (info.isFile()) {
            QFile file(path);
            kind = file.open(QIODevice::ReadOnly)
                       ? QString::fromLatin1(
                             QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex())
                       : QStringLiteral("unreadable");
        }
        entries << path + QLatin1Char(' ') + kind;
    }
    entries.sort();
    return entries;
}

class BooksFixture : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString basic() const { return dir.path() + QLatin1Char('/'); }

    // The ledger of one account for "yyyy年mm月現在".
    struct Built {
        TextTable Cell{ledger::kGridRows, ledger::kGridColumns};
        TextTable records{2000, 8};
        ledger::LedgerTotals totals;
        QString cell(int row, int col) const { return Cell.at(row, col).trimmed(); }
        int lines() const { return Cell.usedRows() - 1; }
    };
    Built build(const QString& month, const QString& account, qint64 color = 1) const {
        Built b;
        ledger::BuildLedger(*ledger::ParsedMonth::Load(basic(), month), account, color, b.Cell, b.records,
                            b.totals);
        return b;
    }
};

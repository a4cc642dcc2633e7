#pragma once
// A temporary data folder with books written by the books writer.

#include "BooksWriter.h"
#include "Ledger.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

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
        ledger::BuildLedger(basic(), month, account, color, 0, QString(), b.Cell, b.records, b.totals);
        return b;
    }
};

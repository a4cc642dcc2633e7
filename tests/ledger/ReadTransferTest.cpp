/*
 * Checks ledger::ReadTransfer, which writes an account's carried-forward line for a month into the
 * first grid row. The label goes in column 4, the debit in 6, the credit in 7 and the balance in
 * 8, with amounts padded to 13 characters. The fixture clears the grid, loads the month through
 * ParsedMonth::Load with an optional division and division name, and passes the account with its
 * colour code, which decides the balance's sign. The cases cover that sign, the first matching
 * record, the label for April against other months, division files, an empty name and damaged
 * files.
 */
#include "BooksFixture.h"
#include "BooksWriter.h"
#include "FunctionM.h"
#include "Ledger.h"

#include <QDir>
#include <QFileInfo>

using books::CarriedForward;

class ReadTransferTest : public BooksFixture {
  protected:
    TextTable Cell{ledger::kGridRows, ledger::kGridColumns};
    void read(const QString& month, const QString& account, qint64 color, int division = 0,
              const QString& divisionName = QString()) {
        // Cleared so that a case expecting empty cells is neither satisfied nor spoiled by the
        // previous read.
        Cell.clear(0, Cell.rowBound(), 0, 32);
        ledger::ReadTransfer(*ledger::ParsedMonth::Load(basic(), month, division, divisionName), account,
                             color, Cell);
    }
    QString cell(int col) const { return Cell.at(1, col); }
};

TEST_F(ReadTransferTest, BalanceFollowsTheAccountsSide) {
    struct Case {
        qint64 color;
        const char* debit;
        const char* credit;
        const char* balance;
    };
    // 貸方残 accounts (2, 3, 5, 7) carry credit minus debit, shown "-" on the debit side.
    const Case cases[] = {
        {1, "1000", "300", "700"}, {1, "300", "1000", "-700"}, {4, "0", "0", "0"},
        {2, "300", "1000", "700"}, {3, "1000", "300", "-700"}, {5, "", "1500", "1,500"},
        {7, "2000", "", "-2,000"}, {10, "5", "2", "3"},        {99, "5", "2", "3"},
    };
    for (const Case& c : cases) {
        // Each case rewrites May's file with a single record. Colours outside 2, 3, 5 and 7, even
        // 10 or 99, take debit minus credit, and a blank amount counts as 0: colour 7 with 2000
        // and a blank credit gives -2,000.
        books::WriteCarriedForward(
            basic(), "2014", "05",
            {{QStringLiteral("現金"), QString::fromUtf8(c.debit), QString::fromUtf8(c.credit)}});
        read(QStringLiteral("2014年05月現在"), QStringLiteral("現金"), c.color);
        EXPECT_EQ(cell(8), FunctionM::SpaceSup(QString::fromUtf8(c.balance), 13))
            << c.color << " " << c.debit << "/" << c.credit;
    }
}

TEST_F(ReadTransferTest, ReadsTheFirstRecordOfTheNameAndPadsAmounts) {
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("売上"), QStringLiteral("1"), QStringLiteral("2")},
                                {QStringLiteral("現金"), QStringLiteral("1234567"), QStringLiteral("1,500")},
                                {QStringLiteral("現金"), QStringLiteral("9"), QStringLiteral("9")}});
    read(QStringLiteral("2014年05月現在"), QStringLiteral("現金"), 1);
    EXPECT_EQ(cell(6), QStringLiteral("    1,234,567"));
    EXPECT_EQ(cell(7), QStringLiteral("            1")); // the comma ends a carried-forward amount
    // The balance is 1234567 minus the credit read as 1, which gives 1,234,566. The later 現金
    // record of 9 and 9 is never used.
    EXPECT_EQ(cell(8), QStringLiteral("    1,234,566"));
    EXPECT_EQ(cell(4), QStringLiteral("前　月　繰　越"));
}

TEST_F(ReadTransferTest, LabelIsWrittenEvenWithoutAFileAndAprilOpensThePeriod) {
    read(QStringLiteral("2015年04月現在"), QStringLiteral("現金"), 1);
    EXPECT_EQ(cell(4), QStringLiteral("前　期　繰　越"));
    EXPECT_TRUE(cell(6).isEmpty());
    EXPECT_TRUE(cell(8).isEmpty());
    // Reading makes nothing in the books, not even the year's folder.
    EXPECT_FALSE(QFileInfo::exists(basic() + QStringLiteral("振替伝票データ/2015")));
    // Only April opens the period; January still carries forward from the previous month.
    read(QStringLiteral("2015年01月現在"), QStringLiteral("現金"), 1);
    EXPECT_EQ(cell(4), QStringLiteral("前　月　繰　越"));
}

TEST_F(ReadTransferTest, DivisionFileCarriesTheDivisionName) {
    books::WriteCarriedForward(basic(), "2014", "06",
                               {{QStringLiteral("現金"), QStringLiteral("10"), QString()}},
                               QStringLiteral("管理"));
    // Division 4 with its name 管理 reads the division's file. Without them the general file is
    // read, and since it was never written, the cells stay empty.
    read(QStringLiteral("2014年06月現在"), QStringLiteral("現金"), 1, 4, QStringLiteral("管理"));
    EXPECT_EQ(cell(6).trimmed(), QStringLiteral("10"));
    read(QStringLiteral("2014年06月現在"), QStringLiteral("現金"), 1);
    EXPECT_TRUE(cell(6).isEmpty());
}

TEST_F(ReadTransferTest, EmptyNameMatchesNothingAndDamagedFilesDoNotCrash) {
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QString(), QStringLiteral("5"), QStringLiteral("0")}});
    read(QStringLiteral("2014年05月現在"), QString(), 1);
    EXPECT_TRUE(cell(6).isEmpty());
    // The empty-named record is not matched, yet the label is still written.
    EXPECT_FALSE(cell(4).isEmpty());

    const QString path = ledger::CarriedForwardFilePath(basic(), QStringLiteral("2014年05月現在"), QString());
    QByteArray cut =
        books::CarriedForwardBytes({{QStringLiteral("売上"), QStringLiteral("1"), QStringLiteral("2")},
                                    {QStringLiteral("現金"), QStringLiteral("77"), QStringLiteral("0")}});
    books::WriteFile(path, cut.left(cut.size() - 64)); // cut right after the debit of 現金
    read(QStringLiteral("2014年05月現在"), QStringLiteral("現金"), 1);
    // The credit cut off by the file's end reads as 0 rather than as a blank.
    EXPECT_EQ(cell(6).trimmed(), QStringLiteral("77"));
    EXPECT_EQ(cell(7).trimmed(), QStringLiteral("0"));

    QFile::remove(path);
    QDir().mkpath(path); // a folder where the file should be
    read(QStringLiteral("2014年05月現在"), QStringLiteral("現金"), 1);
    EXPECT_TRUE(cell(6).isEmpty());
}

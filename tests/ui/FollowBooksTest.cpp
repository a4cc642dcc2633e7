// The shown ledger follows the books: when the slip-entry program writes the
// shown month's files while the window is open, the list is built again by
// itself, for the same account and at the same place in the list.

#include "BooksWatcher.h"
#include "LedgerWindowFixture.h"

#include <QDir>
#include <QScrollBar>

class FollowBooksTest : public LedgerWindowFixture {
  protected:
    // 40 lines of 現金 in May, and one more when `extra` is set.
    void writeMay(bool extra) {
        QVector<books::SlipLine> slips;
        for (int i = 0; i < 40; ++i)
            slips << slip(1 + i % 28, QStringLiteral("現金"), QStringLiteral("売上"), 100 + i,
                          QStringLiteral("売上%1").arg(i));
        if (extra)
            slips << slip(28, QStringLiteral("仕入"), QStringLiteral("現金"), 9999,
                          QStringLiteral("追加の仕入"));
        books::WriteSlips(basic(), "2014", "05", slips);
    }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

TEST_F(FollowBooksTest, RewrittenSlipsShowWithoutAClickAtTheSamePlace) {
    writeMay(false);
    auto w = open();
    clickButton(*w, 1, 1);
    ASSERT_EQ(w->MainList->Cell.usedRows(), 41);
    w->MainListScrollBar->setValue(20);

    writeMay(true); // as the slip-entry program writes the month
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.usedRows() == 42; }));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    EXPECT_EQ(shownCsv(*w), booksCsv(QStringLiteral("現金"), 1));
    EXPECT_TRUE(shownCsv(*w).contains(QStringLiteral("追加の仕入")));
    EXPECT_EQ(w->MainListScrollBar->value(), 20);
    EXPECT_EQ(w->MainList->TopIndex, 20);
}

TEST_F(FollowBooksTest, NewCarriedForwardBalancesShow) {
    auto w = open();
    clickButton(*w, 1, 1);
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), QStringLiteral("400000"), QStringLiteral("0")}});
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.at(1, 6).trimmed() == QStringLiteral("400,000"); }));
    EXPECT_EQ(shownCsv(*w), booksCsv(QStringLiteral("現金"), 1));
}

// Writers that put a new file in place of the old one (write, then rename).
TEST_F(FollowBooksTest, ReplacedFileIsFollowed) {
    writeMay(false);
    auto w = open();
    clickButton(*w, 1, 1);
    const QString slips = ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"));
    const QString fresh = basic() + QStringLiteral("fresh");
    writeMay(true);
    ASSERT_TRUE(QFile::copy(slips, fresh));
    writeMay(false);
    // Wait for the window to settle on the 40 lines before the replacement.
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.usedRows() == 41; }));
    ASSERT_TRUE(QFile::remove(slips));
    ASSERT_TRUE(QFile::rename(fresh, slips));
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.usedRows() == 42; }));
}

// The first slips of a month not yet begun: the year folder is made then.
TEST_F(FollowBooksTest, FirstSlipsOfANewYearShow) {
    auto w = open();
    ASSERT_FALSE(QFileInfo::exists(basic() + QStringLiteral("振替伝票データ/2015")));
    // 2015 has no folder yet; the watch is on the folder above it. (The
    // month picker writes the month through this same call.)
    w->SetDateFieldText(QStringLiteral("2015年01月現在"));
    clickButton(*w, 1, 1);
    ASSERT_EQ(w->MainList->Cell.usedRows(), 1); // only the carried-forward row
    books::WriteSlips(basic(), "2015", "01",
                      {{QStringLiteral("2015/01/05"),
                        QStringLiteral("800"),
                        QStringLiteral("現金"),
                        QStringLiteral("初売り"),
                        {},
                        QStringLiteral("売上"),
                        QStringLiteral("800")}});
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.usedRows() == 2; }));
    EXPECT_EQ(w->MainList->Cell.at(2, 4).trimmed(), QStringLiteral("初売り"));
}

TEST_F(FollowBooksTest, ListEmptiedByAMonthChangeStaysEmpty) {
    auto w = open();
    clickButton(*w, 1, 1);
    answeringModals([&] { w->Rectangle10_MouseDown(0, 0); }); // picks the same month: the list empties
    ASSERT_EQ(w->MainList->Cell.usedRows(), 0);
    w->RefreshShownLedger();
    EXPECT_EQ(w->MainList->Cell.usedRows(), 0);
    EXPECT_TRUE(w->KariTotal->text().isEmpty());
}

TEST_F(FollowBooksTest, WatchFollowsTheShownMonthAndFolder) {
    auto w = open();
    EXPECT_TRUE(w->booksWatcher()->MonthFiles().contains(
        ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"))));
    w->SetDateFieldText(QStringLiteral("2014年06月現在"));
    const QStringList files = w->booksWatcher()->MonthFiles();
    EXPECT_TRUE(files.contains(ledger::SlipFilePath(basic(), QStringLiteral("2014年06月現在"))));
    EXPECT_TRUE(
        files.contains(ledger::CarriedForwardFilePath(basic(), QStringLiteral("2014年06月現在"), QString())));
    EXPECT_FALSE(files.contains(ledger::SlipFilePath(basic(), QStringLiteral("2014年05月現在"))));
}

// A shorter month after the rewrite: the list does not stay scrolled past its end.
TEST_F(FollowBooksTest, ListScrolledPastTheNewEndComesBack) {
    writeMay(false);
    auto w = open();
    clickButton(*w, 1, 1);
    w->MainListScrollBar->setValue(30);
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(2, QStringLiteral("現金"), QStringLiteral("売上"), 100, QStringLiteral("一件だけ"))});
    EXPECT_TRUE(waitFor([&] { return w->MainList->Cell.usedRows() == 2; }));
    EXPECT_EQ(w->MainListScrollBar->value(), 1);
}

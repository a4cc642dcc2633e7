// ファイル → 仕訳帳...: the journal of the ledger window's month, another
// period on 表示, a refused period, and Esc.
#include "JournalWindow.h"
#include "BooksFixture.h"
#include "LedgerWindowFixture.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"
#include "ViewList.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using books::SlipLine;

namespace {
// Builds one slip line with the same amount on both sides, a fixed 摘要, and an empty field between
// the debit and credit accounts.
SlipLine line(const char* date, const char* amount, const char* debit, const char* credit) {
    const QString a = QString::fromUtf8(amount);
    return {QString::fromUtf8(date),   a, QString::fromUtf8(debit), QStringLiteral("摘要"), {},
            QString::fromUtf8(credit), a};
}
} // namespace

class JournalWindowTest : public BooksFixture {
  protected:
    void SetUp() override {
        // Pinning today to 2014-05-20 opens the ledger window on May 2014. TearDown restores the
        // real date.
        MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")}});
        books::WriteSlips(basic(), "2014", "04", {line("2014/04/03", "500", "現金", "売上")});
        // The May slips are written out of date order (the 9th before the 2nd), so the journal's
        // ordering is tested.
        books::WriteSlips(
            basic(), "2014", "05",
            {line("2014/05/09", "1,000", "現金", "売上"), line("2014/05/02", "200", "現金", "売上")});
    }
    void TearDown() override {
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }
};

TEST_F(JournalWindowTest, MenuEntryOpensTheLedgerMonthAndShowShowsAnotherPeriod) {
    auto w = OpenLedgerWindow(basic());
    QAction* entry = Menu::Instance()->Entry(QStringLiteral("Journal"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("仕訳帳(&J)..."));
    EXPECT_TRUE(entry->isEnabled());
    entry->trigger();
    QPointer<JournalWindow> j = w->findChild<JournalWindow*>();
    ASSERT_FALSE(j.isNull());
    EXPECT_TRUE(j->isVisible());
    // May: two lines by day, then 月計 and 累計; the 合計 in the band.
    ASSERT_EQ(j->JournalList->Cell.usedRows(), 4);
    // The 05/02 slip, written second, is listed first: rows follow the date, not the file order.
    EXPECT_EQ(j->JournalList->Cell.at(1, 2).trimmed(), QStringLiteral("2014-05-2/1"));
    EXPECT_EQ(j->JournalList->Cell.at(2, 2).trimmed(), QStringLiteral("2014-05-1/1"));
    EXPECT_EQ(j->JournalList->Cell.at(3, 1).trimmed(), QStringLiteral("5月 月計"));
    EXPECT_EQ(j->JournalList->Cell.at(4, 1).trimmed(), QStringLiteral("5月 累計"));
    // 1,200 is 1,000 + 200, May's two amounts.
    EXPECT_EQ(j->JournalList->FooterCell[4].trimmed(), QStringLiteral("1,200"));

    j->FromMonth->setDate(QDate(2014, 4, 1));
    QTest::mouseClick(j->ShowButton, Qt::LeftButton);
    // Seven rows: April's line with its 月計 and 累計, then May's four. The footer becomes 500 + 1,200
    // = 1,700.
    EXPECT_EQ(j->JournalList->Cell.usedRows(), 7); // April's line and sums, then May's
    EXPECT_EQ(j->JournalList->FooterCell[4].trimmed(), QStringLiteral("1,700"));

    // A first month after the last is refused in words; the journal stays.
    EXPECT_FALSE(j->ShowPeriod({2014, 6}, {2014, 5}));
    EXPECT_FALSE(j->Note->text().isEmpty());
    EXPECT_EQ(j->JournalList->Cell.usedRows(), 7);

    QTest::keyClick(j, Qt::Key_Escape);
    // Esc closes the journal, and the window is deleted; the QPointer turns null once that
    // happens, waited for up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&j] { return j.isNull(); }, 5000));
}

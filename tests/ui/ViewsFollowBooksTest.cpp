// Every open view built from the books follows them as the ledger does: when
// the slip-entry program writes a month the views show, each is built again by
// itself, keeping its place; F5 (再表示) does the same by hand.

#include "BooksCheck.h"
#include "BooksCheckWindow.h"
#include "BooksWatcher.h"
#include "JournalWindow.h"
#include "LedgerWindowFixture.h"
#include "MonthViews.h"
#include "PeriodLedgerWindow.h"
#include "SearchWindow.h"
#include "SlipWindow.h"
#include "TrialBalance.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"

#include <QDateEdit>
#include <QLabel>

namespace {

const QString kMay = QStringLiteral("2014年05月現在");

} // namespace

class ViewsFollowBooksTest : public LedgerWindowFixture {
  protected:
    // The month as the fixture writes it, and two slips more: 現金 500 from
    // 売上, and 仕入 4,000 against 現金 3,999 that does not balance.
    void appendTwoSlips() {
        books::WriteSlips(
            basic(), "2014", "05",
            {slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"), "1"),
             slip(9, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"), "2"),
             slip(12, QStringLiteral("現金"), QStringLiteral("売上"), 700, QStringLiteral("教室"), "1"),
             slip(20, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("追加の売上")),
             {QStringLiteral("2014/05/28"),
              QStringLiteral("4000"),
              QStringLiteral("仕入"),
              QStringLiteral("追加の仕入"),
              {},
              QStringLiteral("現金"),
              QStringLiteral("3999")}});
    }
    // What the command line says of the month now.
    ledger::TrialBalance booksBalance() const {
        return ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basic(), kMay), ledger::Chart(basic()));
    }
    ledger::BooksCheckResult booksCheck() const {
        ledger::MonthCache months;
        return ledger::CheckBooks(basic(), ledger::Chart(basic()), {kMay}, months);
    }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
};

TEST_F(ViewsFollowBooksTest, TrialBalanceAndBooksCheckShowTheAppendedSlips) {
    auto w = open();
    TrialBalanceWindow* balance = OpenTrialBalance(*w);
    BooksCheckWindow* check = OpenBooksCheck(*w);
    ASSERT_EQ(balance->Balance().total.debit, 3200);
    ASSERT_TRUE(check->Result().findings.empty());
    balance->BalanceList->MarkRow(2);

    appendTwoSlips();
    const qint64 debit = booksBalance().total.debit;
    ASSERT_EQ(debit, 3200 + 500 + 4000);
    EXPECT_TRUE(waitFor([&] { return balance->Balance().total.debit == debit; }));
    EXPECT_EQ(balance->Balance().total.credit, booksBalance().total.credit);
    EXPECT_EQ(balance->BalanceList->FooterCell[3].trimmed(), QStringLiteral("7,700"));
    EXPECT_EQ(balance->BalanceList->ClickPosY, 2); // the marked row stays marked

    EXPECT_TRUE(waitFor([&] { return !check->Result().findings.empty(); }));
    EXPECT_EQ(check->Result().findings.size(), booksCheck().findings.size());
    EXPECT_EQ(check->Summary->text(), BooksCheckWindow::SummaryText(booksCheck()));
}

// A view keeps following its own month when the ledger window shows another.
TEST_F(ViewsFollowBooksTest, ViewFollowsItsMonthAfterTheWindowMovesOn) {
    auto w = open();
    TrialBalanceWindow* balance = OpenTrialBalance(*w);
    w->SetDateFieldText(QStringLiteral("2014年06月現在"));
    BooksWatcher* watcher = w->booksWatcher();
    EXPECT_TRUE(watcher->FilesFollowed(balance).contains(ledger::SlipFilePath(basic(), kMay)));
    EXPECT_FALSE(watcher->MonthFiles().contains(ledger::SlipFilePath(basic(), kMay)));

    appendTwoSlips();
    EXPECT_TRUE(waitFor([&] { return balance->Balance().total.debit == booksBalance().total.debit; }));
    balance->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watcher->FilesFollowed(balance).isEmpty()); // a closed view is no longer followed
}

// The slip window, the journal and the search follow the books as well.
TEST_F(ViewsFollowBooksTest, SlipJournalAndSearchFollowTheBooks) {
    auto w = open();
    SlipWindow* slipWindow = ShowSlipWindow(w.get(), w->CurrentMonth(), 3, 1);
    ASSERT_NE(slipWindow, nullptr);
    JournalWindow* journal = OpenJournalWindow(w.get(), basic(), kMay);
    const qint64 journalRows = journal->JournalList->Cell.usedRows();
    auto* search = new SearchWindow(basic(), kMay, w.get());
    search->setAttribute(Qt::WA_DeleteOnClose);
    search->show();
    ASSERT_TRUE(search->StartSearch());
    ASSERT_TRUE(waitFor([&] { return !search->isSearching(); }));
    ASSERT_EQ(search->Result().hits.size(), 3u);

    // Slip 3 (教室 700) becomes 1,700 in the rewritten month.
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"), "1"),
         slip(9, QStringLiteral("仕入"), QStringLiteral("現金"), 2000, QStringLiteral("材料"), "2"),
         slip(12, QStringLiteral("現金"), QStringLiteral("売上"), 1700, QStringLiteral("教室"), "1"),
         slip(20, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("追加の売上"))});
    EXPECT_TRUE(waitFor([&] { return slipWindow->DebitSum->text() == QStringLiteral("1,700"); }));
    EXPECT_EQ(slipWindow->SlipList->ClickPosY, 1);
    EXPECT_TRUE(waitFor([&] { return journal->JournalList->Cell.usedRows() == journalRows + 1; }));
    EXPECT_TRUE(waitFor([&] { return search->Result().hits.size() == 4u; }));

    // A slip that is no longer there is not shown as if it were.
    books::WriteSlips(
        basic(), "2014", "05",
        {slip(3, QStringLiteral("現金"), QStringLiteral("売上"), 500, QStringLiteral("店頭売上"))});
    EXPECT_TRUE(waitFor([&] { return slipWindow->SlipList->Cell.usedRows() == 0; }));
    EXPECT_TRUE(slipWindow->EndNote->text().contains(QStringLiteral("ありません")));
}

// 再表示 (F5) rebuilds a view by hand, also where no ledger window watches
// the books for it.
TEST_F(ViewsFollowBooksTest, F5RebuildsEveryViewByHand) {
    struct View {
        const char* name;
        std::function<ReportWindow*()> make;
        std::function<qint64(ReportWindow*)> figure; // something the two slips change
    };
    const auto month = [this] { return ledger::ParsedMonth::Load(basic(), kMay); };
    const std::vector<View> views = {
        {"試算表", [&] { return new TrialBalanceWindow(month(), ledger::Chart(basic())); },
         [](ReportWindow* v) { return static_cast<TrialBalanceWindow*>(v)->Balance().total.debit; }},
        {"帳簿チェック", [&] { return new BooksCheckWindow(basic(), kMay); },
         [](ReportWindow* v) {
             return static_cast<qint64>(static_cast<BooksCheckWindow*>(v)->Result().findings.size());
         }},
        {"仕訳帳", [&] { return new JournalWindow(basic(), kMay); },
         [](ReportWindow* v) {
             return static_cast<qint64>(static_cast<JournalWindow*>(v)->Lines().hits.size());
         }},
        {"期間元帳",
         [&] {
             auto* p = new PeriodLedgerWindow(basic(), kMay);
             p->SelectAccount(QStringLiteral("現金"));
             return p;
         },
         [](ReportWindow* v) {
             return static_cast<qint64>(static_cast<PeriodLedgerWindow*>(v)->Ledger().rows.size());
         }},
    };
    std::vector<std::unique_ptr<ReportWindow>> open;
    std::vector<qint64> before;
    for (const View& v : views) {
        open.emplace_back(v.make());
        open.back()->show();
        before.push_back(v.figure(open.back().get()));
    }
    appendTwoSlips();
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(views[i].name);
        ReportWindow* view = open[i].get();
        EXPECT_EQ(views[i].figure(view), before[i]); // no watcher: nothing moves by itself
        QApplication::setActiveWindow(view); // the offscreen platform does not activate windows itself
        QTest::keyClick(view, Qt::Key_F5);
        EXPECT_NE(views[i].figure(view), before[i]);
    }
}

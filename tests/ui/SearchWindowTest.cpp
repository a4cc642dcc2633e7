// Presses go through the window, as a user's do.
#define QTEST_QPA_MOUSE_HANDLING
#include "SearchWindow.h"
#include "BooksFixture.h"
#include "Grobal.h"
#include "LedgerWindowFixture.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"
#include "SlipWindow.h"
#include "ViewList.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

using books::SlipLine;

namespace {
// Builds a balanced slip line: the one amount string fills both amount positions, and the slot
// given {} stays empty.
SlipLine line(const char* date, const char* amount, const char* debit, const char* description,
              const char* credit) {
    const QString a = QString::fromUtf8(amount);
    return {QString::fromUtf8(date),   a, QString::fromUtf8(debit), QString::fromUtf8(description), {},
            QString::fromUtf8(credit), a};
}
} // namespace

class SearchWindowTest : public BooksFixture {
  protected:
    void SetUp() override {
        // Pins today to 2014-04-20, so the window opens on April 2014 (1st to 30th). TearDown
        // restores the real date.
        MonthCalendarClass::today = [] { return QDate(2014, 4, 20); };
        // The chart holds a "***" entry. The account list must leave it out and put "すべて" first.
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("普通預金"), QStringLiteral("0")},
                                    {QStringLiteral("売掛金"), QStringLiteral("0")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("買掛金"), QStringLiteral("1")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")}});
        // Slip numbers follow the order written: the 20th is 1, the 9th is 2, the 10th is 3. Hits
        // are listed by date, so the 9th's "2014-04-2/1" comes first.
        books::WriteSlips(basic(), "2014", "04",
                          {line("2014/04/20", "1,000", "現金", "コーヒー豆 販売", "売上"),
                           line("2014/04/09", "126,600", "普通預金", "売掛金入金 東和工業", "売掛金"),
                           line("2014/04/10", "126,600", "仕入", "陶土 仕入", "買掛金")});
        // A June month and no May one, so a search to June 30 reads three months.
        books::WriteSlips(basic(), "2014", "06",
                          {line("2014/06/01", "126,600", "売掛金", "作品販売 東和工業", "売上")});
    }
    // Without this, later tests would keep the pinned date.
    void TearDown() override {
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }

    // The search window as ファイル → 検索... opens it.
    static SearchWindow* openSearch(Mototyou& w) {
        // Opens the window through the same menu action a user triggers. The window is found as a
        // child of the ledger window.
        Menu::Instance()->Entry(QStringLiteral("Search"))->trigger();
        auto* s = w.findChild<SearchWindow*>();
        // Presses go through the window system: the window must be on screen.
        if (s && QTest::qWaitForWindowExposed(s))
            s->ResultList->grab(); // painted once: the grid knows its line pitch
        // Null when no search window was created.
        return s;
    }
    static void run(SearchWindow& s) {
        // The spy is made before the click, so a signal sent during the click itself is counted. A
        // failure returns from run only, and the test goes on.
        QSignalSpy finished(&s, &SearchWindow::searchFinished);
        QTest::mouseClick(s.SearchButton, Qt::LeftButton);
        ASSERT_TRUE(finished.count() == 1 || finished.wait(10000));
    }
    static QString cell(const SearchWindow& s, int row, int col) {
        // Rows and columns count from 1. The text is trimmed because amounts are padded to stand
        // right-aligned.
        return s.ResultList->Cell.at(row, col).trimmed();
    }
    // A point inside line `row` (from 1) of the result grid.
    static QPoint rowPoint(const SearchWindow& s, int row) {
        // x 30 lies in the first column; y is the middle of the line. This needs the line pitch
        // that openSearch's first paint sets.
        return {30, static_cast<int>(s.ResultList->LineTop(row - 1) + s.ResultList->LinePitch() / 2)};
    }
};

TEST_F(SearchWindowTest, MenuEntryOpensTheWindowOnTheLedgerMonthWithTheChartsAccounts) {
    auto w = OpenLedgerWindow(basic());
    QAction* entry = Menu::Instance()->Entry(QStringLiteral("Search"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), QStringLiteral("検索(&S)..."));
    // Ctrl+F is the shortcut the entry carries.
    EXPECT_EQ(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
    EXPECT_TRUE(entry->isEnabled());
    SearchWindow* s = openSearch(*w);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->FromDate->date(), QDate(2014, 4, 1));
    EXPECT_EQ(s->ToDate->date(), QDate(2014, 4, 30));
    QStringList accounts;
    for (int i = 0; i < s->AccountList->count(); ++i)
        accounts << s->AccountList->itemText(i);
    // "すべて" comes first, then the chart's accounts in order, without "***".
    EXPECT_EQ(accounts, QStringList({"すべて", "現金", "普通預金", "売掛金", "買掛金", "売上", "仕入"}));
    EXPECT_EQ(s->ResultList->Header[1], QStringLiteral("年月日"));
    EXPECT_EQ(s->ResultList->Header[9], QStringLiteral("部門"));
    // A second use brings the same window forward.
    EXPECT_EQ(openSearch(*w), s);
}

TEST_F(SearchWindowTest, HitsShowInTheGridWithTheirCountAndSums) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    // With min and max both 126,600 (max in full-width digits), three lines match: April 9, April
    // 10 and June 1. The 1,000 line is left out. Each sum is 3 × 126,600 = 379,800.
    s->ToDate->setDate(QDate(2014, 6, 30));
    s->MinAmount->setText(QStringLiteral("126,600"));
    s->MaxAmount->setText(QStringLiteral("１２６６００")); // full-width digits as typed with the input method
    run(*s);
    EXPECT_EQ(s->Message->text(), QStringLiteral("3 件"));
    EXPECT_EQ(s->DebitSum->text(), QStringLiteral("借方合計　379,800"));
    EXPECT_EQ(s->CreditSum->text(), QStringLiteral("貸方合計　379,800"));
    const QStringList first = {cell(*s, 1, 1), cell(*s, 1, 2), cell(*s, 1, 3), cell(*s, 1, 4), cell(*s, 1, 5),
                               cell(*s, 1, 6), cell(*s, 1, 7), cell(*s, 1, 8), cell(*s, 1, 9)};
    // The columns are date, slip reference (month-slip/line), debit account and amount, credit
    // account and amount, description, empty second description, and department 0.
    EXPECT_EQ(first, QStringList({"2014-04-09", "2014-04-2/1", "普通預金", "126,600", "売掛金", "126,600",
                                  "売掛金入金 東和工業", "", "0"}));
    EXPECT_EQ(cell(*s, 2, 2), QStringLiteral("2014-04-3/1"));
    EXPECT_EQ(cell(*s, 3, 2), QStringLiteral("2014-06-1/1"));
    // No fourth hit, so the fourth row stays empty.
    EXPECT_EQ(cell(*s, 4, 2), QString());
    // Amounts stand right-aligned in their column, as in the ledger list.
    EXPECT_TRUE(s->ResultList->Cell.at(1, 4).endsWith(QStringLiteral("126,600")));
    EXPECT_GT(s->ResultList->Cell.at(1, 4).size(), 7);
}

TEST_F(SearchWindowTest, TextAndAccountConditionsAndAWrongAmount) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    s->ToDate->setDate(QDate(2014, 6, 30));
    // Both words must match. Only the April 9 line has 東和 and 入金; the June line has 東和 alone.
    s->TextField->setText(QStringLiteral("東和　入金")); // two words, a full-width space between
    run(*s);
    EXPECT_EQ(s->Message->text(), QStringLiteral("1 件"));
    EXPECT_EQ(cell(*s, 1, 2), QStringLiteral("2014-04-2/1"));
    s->TextField->setText(QStringLiteral("ｺｰﾋｰ"));
    run(*s);
    EXPECT_EQ(s->Message->text(), QStringLiteral("1 件"));
    EXPECT_EQ(cell(*s, 1, 2), QStringLiteral("2014-04-1/1"));

    s->TextField->clear();
    s->AccountList->setCurrentText(QStringLiteral("売上"));
    run(*s);
    EXPECT_EQ(s->Message->text(), QStringLiteral("2 件"));
    EXPECT_EQ(cell(*s, 1, 2), QStringLiteral("2014-04-1/1"));
    EXPECT_EQ(cell(*s, 2, 2), QStringLiteral("2014-06-1/1"));

    // An amount that is not a number refuses the search, and the message names the typed text.
    s->MinAmount->setText(QStringLiteral("12a"));
    EXPECT_FALSE(s->StartSearch());
    EXPECT_EQ(s->Message->text(), QStringLiteral("金額の指定が正しくありません: 12a"));
    s->MinAmount->setText(QStringLiteral("2000"));
    // A lower bound above the upper bound is refused the same way.
    s->MaxAmount->setText(QStringLiteral("1000"));
    EXPECT_FALSE(s->StartSearch());
    EXPECT_EQ(s->Message->text(), QStringLiteral("金額の下限が上限より大きくなっています"));
}

TEST_F(SearchWindowTest, DoubleClickOpensTheSlipWithItsLineSelected) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    run(*s);
    ASSERT_EQ(s->Message->text(), QStringLiteral("3 件"));
    // With the default April range, row 2 is the April 10 hit on slip 3. MarkedHit counts from 0,
    // so it reads 1.
    QTest::mouseDClick(s->ResultList, Qt::LeftButton, {}, rowPoint(*s, 2));
    EXPECT_EQ(s->MarkedHit(), 1);
    SlipWindow* slip = s->findChild<SlipWindow*>();
    ASSERT_NE(slip, nullptr);
    EXPECT_TRUE(slip->isVisible());
    EXPECT_EQ(slip->windowTitle(), QStringLiteral("振替伝票 2014-04 No.3"));
    ASSERT_EQ(slip->SlipList->Cell.usedRows(), 1);
    EXPECT_EQ(slip->SlipList->Cell.at(1, 2).trimmed(), QStringLiteral("仕入"));
    EXPECT_EQ(slip->SlipList->Cell.at(1, 3).trimmed(), QStringLiteral("126,600"));
    EXPECT_EQ(slip->SlipList->ClickPosY, 1) << "the hit's line is marked";
    slip->close();
}

TEST_F(SearchWindowTest, ToTheLedgerShowsTheAccountAndMonthWithTheLineMarked) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    s->ToDate->setDate(QDate(2014, 6, 30));
    s->AccountList->setCurrentText(QStringLiteral("売掛金"));
    run(*s);
    // April 9 (売掛金 credit) and June 1 (売掛金 debit) match, listed by date.
    ASSERT_EQ(s->Message->text(), QStringLiteral("2 件"));
    // The June hit: 売掛金 on the debit side.
    QTest::mouseClick(s->ResultList, Qt::LeftButton, {}, rowPoint(*s, 2));
    ASSERT_EQ(s->MarkedHit(), 1);
    QTest::mouseClick(s->LedgerButton, Qt::LeftButton);
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年06月現在"));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("売掛金"));
    ASSERT_GT(w->MainList->ClickPosY, 1);
    EXPECT_EQ(w->RowSources().at(static_cast<size_t>(w->MainList->ClickPosY)), (ledger::SlipRef{1, 1}));

    // The April hit: 売掛金 is on the credit side, and the searched account is the one shown.
    QTest::mouseClick(s->ResultList, Qt::LeftButton, {}, rowPoint(*s, 1));
    QTest::mouseClick(s->LedgerButton, Qt::LeftButton);
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年04月現在"));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("売掛金"));
    EXPECT_EQ(w->RowSources().at(static_cast<size_t>(w->MainList->ClickPosY)), (ledger::SlipRef{2, 1}));

    // With any account, the debit account's ledger.
    s->AccountList->setCurrentIndex(0);
    run(*s);
    ASSERT_EQ(cell(*s, 1, 2), QStringLiteral("2014-04-2/1"));
    QTest::mouseClick(s->ResultList, Qt::LeftButton, {}, rowPoint(*s, 1));
    QTest::mouseClick(s->LedgerButton, Qt::LeftButton);
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("普通預金"));
    EXPECT_EQ(w->RowSources().at(static_cast<size_t>(w->MainList->ClickPosY)), (ledger::SlipRef{2, 1}));
}

TEST_F(SearchWindowTest, CsvIsTheCommandLinesCsvWithAByteOrderMark) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    s->ToDate->setDate(QDate(2014, 6, 30));
    s->TextField->setText(QStringLiteral("東和"));
    run(*s);
    // The file name is joined straight to basic(), so that path already ends in a separator.
    const QString path = basic() + QStringLiteral("hits.csv");
    ASSERT_TRUE(s->SaveCsv(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file starts with the UTF-8 byte order mark. Amounts are written without thousands
    // separators, and the total row sums the two hits: 2 × 126,600 = 253,200.
    EXPECT_EQ(
        file.readAll(),
        QByteArray("\xEF\xBB\xBF") +
            QStringLiteral("年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門\n"
                           "2014-04-09,2014-04-2/1,普通預金,126600,売掛金,126600,売掛金入金 東和工業,,0\n"
                           "2014-06-01,2014-06-1/1,売掛金,126600,売上,126600,作品販売 東和工業,,0\n"
                           "合計,,,253200,,253200,,,\n")
                .toUtf8());
}

TEST_F(SearchWindowTest, CsvIntoTheBooksIsRefusedAndTheChartStays) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    run(*s);
    const QString chart = basic() + QStringLiteral("設定/勘定科目");
    QFile file(chart);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // Saving over the chart file in the books' 設定 folder is refused. The problem text names that
    // folder, and the file's bytes stay the same.
    EXPECT_FALSE(s->SaveCsv(chart));
    EXPECT_TRUE(s->SaveCsvProblem().contains(QStringLiteral("帳簿のフォルダ (設定)")))
        << s->SaveCsvProblem().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

TEST_F(SearchWindowTest, ProgressAndCancelWhileASearchRuns) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    s->ToDate->setDate(QDate(2014, 6, 30));
    QSemaphore entered, proceed;
    // Runs on the search's loader. It signals that a month has begun, then blocks until the test
    // lets it go, which holds the search inside April.
    s->loadMonth = [&](const QString& basicPath, const QString& monthText) {
        entered.release();
        proceed.acquire();
        return ledger::ParsedMonth::Load(basicPath, monthText);
    };
    // Shows the progress bar and 中止 button without waiting.
    s->progressDelayMs = 0;
    QSignalSpy finished(s, &SearchWindow::searchFinished);
    ASSERT_TRUE(s->StartSearch());
    EXPECT_FALSE(s->SearchButton->isEnabled());
    EXPECT_FALSE(s->StartSearch()); // one search at a time
    entered.acquire();              // the search is reading April
    EXPECT_TRUE(QTest::qWaitFor([s] { return s->CancelButton->isVisible(); }, 5000));
    EXPECT_TRUE(s->Progress->isVisible());
    // Three months to read: April, May and June.
    EXPECT_EQ(s->Progress->maximum(), 3);
    QTest::mouseClick(s->CancelButton, Qt::LeftButton);
    // Permits for all three months, so no load stays blocked. The cancel then ends the search
    // after April, keeping its three hits.
    proceed.release(3);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_TRUE(s->Result().cancelled);
    EXPECT_EQ(s->Result().hits.size(), 3u); // April's lines, found before 中止
    EXPECT_EQ(s->Message->text(), QStringLiteral("3 件（中止しました。それまでに見つかった分です）"));
    EXPECT_FALSE(s->CancelButton->isVisible());
    EXPECT_FALSE(s->Progress->isVisible());
    EXPECT_TRUE(s->SearchButton->isEnabled());
}

TEST_F(SearchWindowTest, LongResultScrollsAndTheMarkFollowsItsHit) {
    // Sixty 100 lines in May: 60 hits, summing to 60 × 100 = 6,000 on each side.
    QVector<SlipLine> lines;
    for (int i = 1; i <= 60; ++i)
        lines << line("2014/05/02", "100", "現金", "小口", "売上");
    books::WriteSlips(basic(), "2014", "05", lines);
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    s->FromDate->setDate(QDate(2014, 5, 1));
    s->ToDate->setDate(QDate(2014, 5, 31));
    run(*s);
    ASSERT_EQ(s->Message->text(), QStringLiteral("60 件"));
    // Every hit is a row of the grid; the scroll bar's value is the top row.
    const int visible = static_cast<int>(s->ResultList->VisibleRows());
    ASSERT_GT(visible, 5);
    // The scroll value is the top row, so 1 shows rows 1 to visible and the maximum shows row 60
    // last.
    EXPECT_EQ(s->ResultScrollBar->maximum(), 60 - visible + 1);
    EXPECT_EQ(cell(*s, 60, 2), QStringLiteral("2014-05-60/1"));
    s->ResultScrollBar->setValue(11);
    EXPECT_EQ(s->ResultList->TopIndex, 11);
    // With row 11 on top, the third visible line is row 13 (ClickPosY) and zero-based hit 12.
    QTest::mouseClick(s->ResultList, Qt::LeftButton, {}, rowPoint(*s, 3));
    EXPECT_EQ(s->MarkedHit(), 12);
    EXPECT_EQ(s->ResultList->ClickPosY, 13);
    s->ResultScrollBar->setValue(1);
    EXPECT_EQ(s->MarkedHit(), 12); // the mark stays on its hit out of view
    // The sums stand in the band under the grid, under their columns.
    EXPECT_TRUE(s->ResultList->HasFooter);
    EXPECT_EQ(s->ResultList->FooterCell[4].trimmed(), QStringLiteral("6,000"));
    EXPECT_EQ(s->ResultList->FooterCell[6].trimmed(), QStringLiteral("6,000"));
}

TEST_F(SearchWindowTest, ReturnInTheQuerySearchesEscAndCtrlWAndCloseButtonPutTheWindowAway) {
    auto w = OpenLedgerWindow(basic());
    SearchWindow* s = openSearch(*w);
    ASSERT_NE(s->CloseButton, nullptr);
    EXPECT_EQ(s->CloseButton->text(), QStringLiteral("閉じる(&C)"));
    s->ToDate->setDate(QDate(2014, 6, 30));
    s->TextField->setText(QStringLiteral("東和"));
    s->TextField->setFocus();
    QSignalSpy finished(s, &SearchWindow::searchFinished);
    // Return in the text field starts the search and opens no slip window.
    QTest::keyClick(s->TextField, Qt::Key_Return);
    ASSERT_TRUE(finished.count() == 1 || finished.wait(10000));
    EXPECT_EQ(s->Message->text(), QStringLiteral("2 件"));
    EXPECT_EQ(s->findChild<SlipWindow*>(), nullptr);

    // Each way closes the window, which goes with its results.
    const std::function<void(SearchWindow*)> closers[] = {
        [](SearchWindow* window) { QTest::keyClick(window, Qt::Key_Escape); },
        [](SearchWindow* window) { QTest::keyClick(window, Qt::Key_W, Qt::ControlModifier); },
        [](SearchWindow* window) { QTest::mouseClick(window->CloseButton, Qt::LeftButton); },
    };
    for (const auto& close : closers) {
        // The previous closer deleted the window, so a fresh one is opened.
        if (!s)
            s = openSearch(*w);
        ASSERT_NE(s, nullptr);
        QPointer<SearchWindow> gone(s);
        close(s);
        // The QPointer becomes null once the window is deleted, which shows each way closes and
        // destroys it.
        EXPECT_TRUE(QTest::qWaitFor([&gone] { return gone.isNull(); }, 5000));
        s = nullptr;
    }
}

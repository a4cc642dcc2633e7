// The month views as a user meets them: the menu entries, double-clicks on
// ledger lines, trial balance rows and findings, and what each window shows.
#define QTEST_QPA_MOUSE_HANDLING
#include "MonthViews.h"
#include "BooksCheckWindow.h"
#include "BooksFixture.h"
#include "CellButton.h"
#include "LedgerWindowFixture.h"
#include "Menu.h"
#include "MonthCalendarClass.h"
#include "Mototyou.h"
#include "PageStyle.h"
#include "SlipWindow.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"
#include "aList.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTest>

using books::SlipLine;

namespace {

// The colour the slip list is expected to paint behind its marked line; the first test compares
// single pixels against it exactly.
const QColor kMarked(0, 0, 64);

// Builds one slip line from UTF-8 literals in the order date, debit amount, debit account,
// description, memo, credit account, credit amount, with the memo always fixed to "メモ", so tests
// only spell out the fields they check.
SlipLine slipLine(const char* date, const char* debitAmount, const char* debit, const char* description,
                  const char* credit, const char* creditAmount) {
    return {QString::fromUtf8(date),        QString::fromUtf8(debitAmount), QString::fromUtf8(debit),
            QString::fromUtf8(description), QStringLiteral("メモ"),         QString::fromUtf8(credit),
            QString::fromUtf8(creditAmount)};
}

// Pixels of a grid line: y in the middle of visible line i.
int lineMiddle(const aList& list, qint64 i) {
    // LineTop and LinePitch come from the list's own layout, so the point stays inside line i at
    // any font metrics; i counts visible lines from 0, while the Cell rows the tests check count
    // from 1.
    return static_cast<int>(list.LineTop(i) + list.LinePitch() / 2);
}

// Scans every pixel of area, both edges included, and stops at the first one the predicate
// accepts; an area whose bottom lies above its top scans nothing and yields false.
bool hasPixel(const QImage& image, const QRect& area, const std::function<bool(const QColor&)>& wanted) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                return true;
    return false;
}
bool isRed(const QColor& c) {
    // A loose test for red, so anti-aliased text edges still count: red above 150 with green and
    // blue both under 90, e.g. (204, 0, 0) passes while black and the grid's greys do not.
    return c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

} // namespace

// Each test starts from the same May 2014 books: a chart with a "***" entry, carried-forward
// balances for 現金 and 売上, and three slips, one of which never balances.
class MonthViewsTest : public BooksFixture {
  protected:
    void SetUp() override {
        // Pins today's date so that a freshly opened window lands on 2014年05月現在, the month the
        // books below are written for.
        MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")}});
        // 現金 carries 500 on the debit side and 売上 1000 on the credit side; the trial balance
        // figures below start from these two amounts.
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), QStringLiteral("500"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("1000")}});
        // Slip 1: 売上 / 現金 (a refund that takes 売上 below zero); slip 2: two
        // lines, 仕入 and 現金 on line 2; slip 3 never balances.
        books::WriteSlips(basic(), "2014", "05",
                          {slipLine("2014/05/20", "3,000", "売上", "返品", "現金", "3000"),
                           slipLine("2014/05/03", "700", "仕入", "材料", "", ""),
                           slipLine("", "", "", "材料 送料", "現金", "700"),
                           slipLine("2014/05/25", "90", "現金", "未収", "売上", "80")});
    }
    // Puts back the real clock so the pinned date does not leak into other suites.
    void TearDown() override {
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }

    // Returns the last visible direct child of type W, or nullptr when none is visible, so a
    // hidden or closed window counts as not shown.
    template <typename W> static W* child(QWidget& parent) {
        W* found = nullptr;
        for (W* w : parent.findChildren<W*>(QString(), Qt::FindDirectChildrenOnly))
            if (w->isVisible())
                found = w;
        return found;
    }
};

// The click lands on ledger rows by visible line, which map to rows 1 to 4 because the list sits
// at its top after the account click.
TEST_F(MonthViewsTest, DoubleClickOnALedgerLineOpensItsSlipWithTheLineMarked) {
    auto w = OpenLedgerWindow(basic());
    // 現金: carried-forward row, then 05/03 (slip 2 line 2), 05/20 (slip 1), 05/25 (slip 3)
    ClickAccountButton(*w, 1, 1);
    // Four rows: the carried-forward row, then the three 現金 lines sorted by date, so the 05/03
    // line of slip 2 comes before slip 1's 05/20 line.
    ASSERT_EQ(w->MainList->Cell.usedRows(), 4);
    // grab() forces a paint, so LineTop and LinePitch return laid-out values before lineMiddle
    // uses them.
    w->MainList->grab(); // the metrics of a first paint
    // The carried-forward row has no slip.
    QTest::mouseDClick(w->MainList, Qt::LeftButton, {}, QPoint(200, lineMiddle(*w->MainList, 0)));
    EXPECT_EQ(child<SlipWindow>(*w), nullptr);

    QTest::mouseDClick(w->MainList, Qt::LeftButton, {}, QPoint(200, lineMiddle(*w->MainList, 1)));
    SlipWindow* slip = child<SlipWindow>(*w);
    ASSERT_NE(slip, nullptr);
    // Both lists count rows from 1, so the ledger marks row 2 and the slip marks its second line.
    EXPECT_EQ(w->MainList->ClickPosY, 2); // the click still marks the ledger row
    EXPECT_EQ(slip->Sheet().number, 2);
    EXPECT_EQ(slip->NumberField->text(), QStringLiteral("伝票 No.2"));
    EXPECT_EQ(slip->DateField->text(), QStringLiteral("日付　2014/05/03"));
    EXPECT_EQ(slip->SlipList->Cell.usedRows(), 2);
    EXPECT_EQ(slip->SlipList->Cell.at(1, 2), QStringLiteral("仕入"));
    EXPECT_EQ(slip->SlipList->Cell.at(1, 3).trimmed(), QStringLiteral("700"));
    EXPECT_EQ(slip->SlipList->Cell.at(2, 4), QStringLiteral("材料 送料"));
    EXPECT_EQ(slip->SlipList->Cell.at(2, 6), QStringLiteral("現金"));
    EXPECT_EQ(slip->SlipList->ClickPosY, 2);
    EXPECT_EQ(slip->DebitSum->text(), QStringLiteral("700"));
    EXPECT_EQ(slip->CreditSum->text(), QStringLiteral("700"));
    EXPECT_EQ(slip->EndNote->text(), QStringLiteral("貸借一致"));
    // The marked line is drawn in the cursor's colour, the other one is not.
    const QImage image = slip->SlipList->grab().toImage();
    // Two pixels into the description column, clear of the grid line, where the row background
    // shows.
    const int x = static_cast<int>(slip->SlipList->ColumnLeft(4) + 2);
    EXPECT_EQ(image.pixelColor(x, lineMiddle(*slip->SlipList, 1)), kMarked);
    EXPECT_NE(image.pixelColor(x, lineMiddle(*slip->SlipList, 0)), kMarked);

    // Another line reuses the same window; the unbalanced slip says so in red.
    QTest::mouseDClick(w->MainList, Qt::LeftButton, {}, QPoint(200, lineMiddle(*w->MainList, 3)));
    EXPECT_EQ(child<SlipWindow>(*w), slip);
    // Counting every SlipWindow child, hidden ones included, shows the first window was reused
    // rather than hidden and replaced.
    EXPECT_EQ(w->findChildren<SlipWindow*>().size(), 1);
    EXPECT_EQ(slip->Sheet().number, 3);
    EXPECT_EQ(slip->SlipList->ClickPosY, 1);
    // Slip 3 has 90 on the debit side and 80 on the credit side, so its sums never meet before the
    // end of the file.
    EXPECT_EQ(slip->EndNote->text(), QStringLiteral("貸借不一致（ファイル末尾まで合いません）"));
    EXPECT_TRUE(isRed(slip->EndNote->palette().color(QPalette::WindowText)));
}

TEST_F(MonthViewsTest, ShowSlipWindowRefusesASlipTheMonthDoesNotHave) {
    // Loads the month the fixture wrote, which holds slips 1 to 3.
    const auto month = ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"));
    QWidget parent;
    // Slip 4 is not in the month, so nothing is created under the parent.
    EXPECT_EQ(ShowSlipWindow(&parent, month, 4, 1), nullptr);
    EXPECT_EQ(parent.findChild<SlipWindow*>(), nullptr);
    SlipWindow* own = ShowSlipWindow(nullptr, month, 1, 0); // a window of its own
    ASSERT_NE(own, nullptr);
    // Closing this window deletes it, so the test needs no cleanup after close().
    EXPECT_TRUE(own->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_EQ(own->SlipList->ClickPosY, 0);
    own->close();
}

// A 500 on a debit side that names no account: the window says why its sums
// differ, in red under the note.
TEST_F(MonthViewsTest, TrialBalanceWindowNamesAmountsBesideNoAccount) {
    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/10", "1000", "現金", "入金", "売上", "1500"),
                       slipLine("", "500", "", "値引", "", "")});
    auto w = OpenLedgerWindow(basic());
    // Opens the trial balance through the application menu entry, as a user would.
    Menu::Instance()->Entry(QStringLiteral("TrialBalance"))->trigger();
    TrialBalanceWindow* tb = child<TrialBalanceWindow>(*w);
    ASSERT_NE(tb, nullptr);
    // Footer cells 3 and 4 hold the debit and credit sums: 1,000 and 1,500, unequal by the 500
    // that names no account.
    EXPECT_EQ(tb->BalanceList->FooterCell[3].trimmed(), QStringLiteral("1,000"));
    EXPECT_EQ(tb->BalanceList->FooterCell[4].trimmed(), QStringLiteral("1,500"));
    EXPECT_EQ(tb->SumsNote->text(), QStringLiteral("科目のない金額があります（借方 500 / 貸方 0）"));
    EXPECT_TRUE(isRed(tb->SumsNote->palette().color(QPalette::WindowText)));
    // The extra note must sit below the ordinary note and still fit inside the window.
    EXPECT_GT(tb->SumsNote->geometry().top(), tb->Note->geometry().bottom());
    EXPECT_LE(tb->SumsNote->geometry().bottom(), tb->height());
}

TEST_F(MonthViewsTest, TrialBalanceWindowShowsTheMonthAndLeadsToTheLedger) {
    auto w = OpenLedgerWindow(basic());
    Menu::Instance()->Entry(QStringLiteral("TrialBalance"))->trigger();
    TrialBalanceWindow* tb = child<TrialBalanceWindow>(*w);
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->windowTitle(), QStringLiteral("合計残高試算表"));
    EXPECT_EQ(tb->DateField->text(), QStringLiteral("2014年05月現在"));
    const TextTable& cell = tb->BalanceList->Cell;
    // Three rows, one per account that moves: 現金, 売上 and 仕入; "***" has none.
    ASSERT_EQ(cell.usedRows(), 3);
    // 現金 500 - 700 - 3,000 + 90; 売上 1,000 - 3,000 + 80 lies on the debit side.
    const QStringList cash{
        QStringLiteral("現金"), "500", "90", "3,700", "-3,110", "0", "3,110", "590", "3,700"};
    // 売上: 1,000 carried on the credit side, 3,000 debit, 80 credit, so 1,000 - 3,000 + 80 =
    // -1,920, a debit balance of 1,920; the accumulated credit is 1,000 + 80 = 1,080.
    const QStringList sales{
        QStringLiteral("売上"), "1,000", "3,000", "80", "-1,920", "1,920", "0", "3,000", "1,080"};
    for (int j = 1; j <= 9; ++j) {
        EXPECT_EQ(cell.at(1, j).trimmed(), cash[j - 1]) << j;
        EXPECT_EQ(cell.at(2, j).trimmed(), sales[j - 1]) << j;
    }
    // The untrimmed cell is padded to 13 characters, which shows the number is right-aligned
    // within its column.
    EXPECT_EQ(cell.at(1, 4).size(), 13); // right-aligned in the column
    // Debit sum 700 + 90 + 3,000 = 3,790 against credit sum 3,700 + 80 = 3,780; slip 3's 90
    // against 80 leaves them 10 apart.
    EXPECT_EQ(tb->BalanceList->FooterCell[3].trimmed(), QStringLiteral("3,790"));
    EXPECT_EQ(tb->BalanceList->FooterCell[4].trimmed(), QStringLiteral("3,780"));
    EXPECT_EQ(tb->Note->text(),
              QStringLiteral("借方合計と貸方合計、借方残高合計と貸方残高合計が一致しません"));
    // The unequal sums are red in the pinned 合計 band; the 科目 caption is not.
    const QImage image = tb->BalanceList->grab().toImage();
    // The band runs from FooterTop to the bottom of the list, inset 3 pixels at top and bottom so
    // the frame lines are not sampled.
    const int top = static_cast<int>(tb->BalanceList->FooterTop()) + 3;
    const int bottom = tb->BalanceList->height() - 3;
    // Insets each column by 2 pixels on either side so the vertical grid lines stay outside the
    // scanned area.
    auto column = [&](int j) {
        return QRect(static_cast<int>(tb->BalanceList->ColumnLeft(j)) + 2, top,
                     static_cast<int>(tb->BalanceList->ColumnPixels(j)) - 4, bottom - top);
    };
    EXPECT_TRUE(hasPixel(image, column(3), isRed));
    EXPECT_TRUE(hasPixel(image, column(7), isRed));
    EXPECT_FALSE(hasPixel(image, column(1), isRed));
    EXPECT_FALSE(hasPixel(image, column(8), isRed)); // 累計 is not compared
    // The caption column does hold dark text, so its lack of red is not just an empty band.
    EXPECT_TRUE(hasPixel(image, column(1), [](const QColor& c) { return c == QColor(Qt::black); }));

    // A double-click on 売上's row shows its ledger in the main window.
    QTest::mouseDClick(tb->BalanceList, Qt::LeftButton, {}, QPoint(30, lineMiddle(*tb->BalanceList, 1)));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("売上"));
    EXPECT_EQ(w->MainList->Cell.usedRows(), 3);
    EXPECT_EQ(w->KariTotal->text(), QStringLiteral("3,000"));
    // The band is not a row.
    w->MainButton_MouseClick(1, 1);
    QTest::mouseDClick(tb->BalanceList, Qt::LeftButton, {}, QPoint(30, top + 5));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));

    // 印刷... asks the page options first (a cancel prints nothing), keeps
    // those chosen, then goes through the print dialog to the printer.
    const QString pdf = basic() + QStringLiteral("tb.pdf");
    QStringList asked;
    // The hook replaces the print dialog and sends the output to a PDF file, so no real printer is
    // involved.
    tb->choosePrinter = [&](QPrinter& printer) {
        asked << QStringLiteral("printer");
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    };
    // Saved so the page options this test stores can be put back at its end.
    const PageStyle::Style before = PageStyle::Current();
    QStringList done;
    tb->reportDone = [&done](const QString& message) { done << message; };
    bool answer = false;
    // The returned answer decides whether printing goes on; the option it sets lets the test see
    // whether chosen options are kept.
    tb->choosePageOptions = [&](PageStyle::Options& options) {
        asked << QStringLiteral("options");
        options.pageNumbers = true;
        return answer;
    };
    // The first press is cancelled in the options step: the printer is never asked, no file
    // appears and the options stay as they were.
    tb->PrintButton->click();
    EXPECT_EQ(asked, QStringList{QStringLiteral("options")});
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(PageStyle::Current().options, before.options);
    answer = true;
    tb->PrintButton->click();
    EXPECT_EQ(asked,
              (QStringList{QStringLiteral("options"), QStringLiteral("options"), QStringLiteral("printer")}));
    // More than 1000 bytes shows a real page was rendered, not just an empty file.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(done,
              QStringList{QStringLiteral("PDF を書き出しました: ") + QFileInfo(pdf).absoluteFilePath()});
    EXPECT_TRUE(PageStyle::Current().options.pageNumbers);
    // Restores both the stored and the current page style so the pageNumbers choice does not reach
    // later tests.
    PageStyle::SaveOptions(before.options);
    PageStyle::SetCurrent(before);

    // Esc puts the window away.
    QApplication::setActiveWindow(tb); // the offscreen platform does not activate windows itself
    QTest::keyClick(tb, Qt::Key_Escape);
    EXPECT_FALSE(tb->isVisible());

    // A second 試算表... replaces the first window.
    Menu::Instance()->Entry(QStringLiteral("TrialBalance"))->trigger();
    // Lets pending events run before the count, so only windows still alive are counted.
    QApplication::processEvents();
    EXPECT_EQ(w->findChildren<TrialBalanceWindow*>().size(), 1);
}

TEST_F(MonthViewsTest, TrialBalanceDoubleClickBringsTheWindowBackToItsMonth) {
    auto w = OpenLedgerWindow(basic());
    TrialBalanceWindow* tb = OpenTrialBalance(*w);
    // Moves the main window to June before the trial balance, which still shows May, sends its
    // choice.
    w->SetDateFieldText(QStringLiteral("2014年06月現在"));
    // Emits the same signal a double-click on the first row would, here 現金.
    emit tb->AccountChosen(tb->Balance().lines[0].account);
    EXPECT_EQ(w->DateField->text(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(w->KamokuName->text(), QStringLiteral("現金"));
    // The main window is back on May and shows 現金's four rows.
    EXPECT_EQ(w->MainList->Cell.usedRows(), 4);
}

TEST_F(MonthViewsTest, BooksCheckListsTheFindingsAndOpensTheirSlips) {
    auto w = OpenLedgerWindow(basic());
    Menu::Instance()->Entry(QStringLiteral("BooksCheck"))->trigger();
    BooksCheckWindow* check = child<BooksCheckWindow>(*w);
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->DateField->text(), QStringLiteral("2014年05月現在"));
    // Slip 3 is the month's only problem.
    EXPECT_EQ(check->Summary->text(), QStringLiteral("貸借不一致 1件"));
    EXPECT_TRUE(isRed(check->Summary->palette().color(QPalette::WindowText)));
    const TextTable& cell = check->FindingList->Cell;
    ASSERT_EQ(cell.usedRows(), 1);
    EXPECT_EQ(cell.at(1, 1), QStringLiteral("貸借不一致"));
    // Column 2 holds slip number 3, columns 5 and 6 its unequal debit and credit sums of 90 and
    // 80.
    EXPECT_EQ(cell.at(1, 2).trimmed(), QStringLiteral("3"));
    EXPECT_EQ(cell.at(1, 5).trimmed(), QStringLiteral("90"));
    EXPECT_EQ(cell.at(1, 6).trimmed(), QStringLiteral("80"));
    EXPECT_EQ(cell.at(1, 7), QStringLiteral("ファイル末尾"));

    QTest::mouseDClick(check->FindingList, Qt::LeftButton, {},
                       QPoint(40, lineMiddle(*check->FindingList, 0)));
    SlipWindow* slip = child<SlipWindow>(*check);
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->Sheet().number, 3);
    // The finding concerns the whole slip, so the opened slip marks none of its lines.
    EXPECT_EQ(slip->SlipList->ClickPosY, 0); // a slip-level finding marks no line
    // Below the findings nothing opens.
    slip->close();
    QTest::mouseDClick(check->FindingList, Qt::LeftButton, {},
                       QPoint(40, lineMiddle(*check->FindingList, 3)));
    EXPECT_FALSE(slip->isVisible());
}

TEST_F(MonthViewsTest, CleanMonthSaysSoAndMarksANamedLine) {
    // 雑収入 is on both sides of slip 2 but not in the chart, so it is the month's one finding.
    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/20", "3,000", "売上", "返品", "現金", "3000"),
                       slipLine("2014/05/21", "40", "現金", "雑収入", "雑収入", "40")});
    BooksCheckWindow check(basic(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(check.Summary->text(), QStringLiteral("未登録科目 1件"));
    ASSERT_EQ(check.FindingList->Cell.usedRows(), 1);
    EXPECT_TRUE(check.OpenFinding(1));
    SlipWindow* slip = check.findChild<SlipWindow*>();
    ASSERT_NE(slip, nullptr);
    EXPECT_EQ(slip->Sheet().number, 2);
    EXPECT_EQ(slip->SlipList->ClickPosY, 1);

    books::WriteSlips(basic(), "2014", "05",
                      {slipLine("2014/05/20", "3,000", "売上", "返品", "現金", "3000")});
    BooksCheckWindow clean(basic(), QStringLiteral("2014年05月現在"));
    EXPECT_EQ(clean.Summary->text(), QStringLiteral("問題は見つかりませんでした"));
    EXPECT_EQ(clean.FindingList->Cell.usedRows(), 0);
    // With no findings, row 1 names nothing and nothing is opened.
    EXPECT_FALSE(clean.OpenFinding(1));
    // A month without any books is clean too, and says why.
    BooksCheckWindow empty(basic(), QStringLiteral("2014年09月現在"));
    EXPECT_EQ(empty.Summary->text(),
              QStringLiteral("問題は見つかりませんでした（この月の振替伝票も繰越もありません）"));
}

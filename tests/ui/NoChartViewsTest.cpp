// Books with slips but no chart of accounts (設定/勘定科目): the trial
// balance and the books check say so, as the command line does, in place of
// an empty table or a finding for every account, and printing says why before
// any dialog opens.

#include "BooksCheckWindow.h"
#include "DataFolder.h"
#include "LedgerWindowFixture.h"
#include "MonthViews.h"
#include "TrialBalanceWindow.h"
#include "ViewList.h"

#include <QPushButton>

class NoChartViewsTest : public BooksFixture {
  protected:
    void SetUp() override {
        MonthCalendarClass::today = [] { return QDate(2014, 5, 20); };
        books::WriteSlips(basic(), "2014", "05",
                          {{QStringLiteral("2014/05/03"),
                            QStringLiteral("500"),
                            QStringLiteral("現金"),
                            QStringLiteral("店頭売上"),
                            {},
                            QStringLiteral("売上"),
                            QStringLiteral("500")}});
        ASSERT_EQ(DataFolder::StateOf(basic()), DataFolder::State::NoChart);
        window = OpenLedgerWindow(basic());
        window->showProblem = [this](const QString& message) { told << message; };
    }
    void TearDown() override {
        MonthCalendarClass::today = [] { return QDate::currentDate(); };
    }
    // Runs the action, closing (and naming) any modal dialog that opens.
    static QStringList dialogsDuring(const std::function<void()>& action) {
        QStringList seen;
        QTimer closer;
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&seen] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                seen << modal->windowTitle();
                modal->close();
            }
        });
        closer.start();
        action();
        return seen;
    }
    const QString problem = QStringLiteral("勘定科目のファイルがありません");
    std::unique_ptr<Mototyou> window;
    QStringList told;
};

TEST_F(NoChartViewsTest, ViewsSayTheChartIsMissing) {
    ASSERT_EQ(DataFolder::ChartProblem(basic()), problem);
    TrialBalanceWindow* balance = OpenTrialBalance(*window);
    BooksCheckWindow* check = OpenBooksCheck(*window);
    for (ReportWindow* view : std::initializer_list<ReportWindow*>{balance, check}) {
        SCOPED_TRACE(view->objectName().toStdString());
        EXPECT_EQ(view->BooksProblem(), problem);
        ASSERT_NE(view->ProblemNotice, nullptr);
        EXPECT_TRUE(view->ProblemNotice->isVisible());
        EXPECT_EQ(view->ProblemNotice->text(), problem);
        EXPECT_FALSE(view->Grid->isVisible());
    }
    EXPECT_TRUE(balance->Balance().lines.empty());
    EXPECT_TRUE(check->Result().findings.empty()); // no 未登録科目 for every account
    EXPECT_TRUE(check->Summary->text().isEmpty());
}

// 印刷 and CSV保存 say why before their dialogs: none opens.
TEST_F(NoChartViewsTest, PrintingSaysWhyBeforeAnyDialog) {
    TrialBalanceWindow* balance = OpenTrialBalance(*window);
    QStringList reported;
    bool printerAsked = false, fileAsked = false;
    balance->reportError = [&](const QString& message) { reported << message; };
    balance->choosePrinter = [&](QPrinter&) { return printerAsked = true; };
    balance->chooseCsvFile = [&](const QString&) {
        fileAsked = true;
        return std::optional<ReportWindow::CsvTarget>();
    };
    balance->PrintButton->click();
    balance->CsvButton->click();
    EXPECT_FALSE(printerAsked);
    EXPECT_FALSE(fileAsked);
    EXPECT_EQ(reported, (QStringList{problem, problem}));

    // The ledger window's 印刷 tells it before its print dialog opens.
    EXPECT_TRUE(dialogsDuring([&] { window->PushButton2->click(); }).isEmpty());
    EXPECT_EQ(told, QStringList{problem});
}

// The chart written later: 再表示 brings the table.
TEST_F(NoChartViewsTest, ChartWrittenLaterShowsOnReload) {
    TrialBalanceWindow* balance = OpenTrialBalance(*window);
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")}});
    balance->ReloadBooks();
    EXPECT_TRUE(balance->BooksProblem().isEmpty());
    EXPECT_FALSE(balance->ProblemNotice->isVisible());
    EXPECT_TRUE(balance->Grid->isVisible());
    EXPECT_EQ(balance->Balance().total.debit, 500);
}

/*
 * Shows one month's trial balance in a report window. The constructor copies what it needs from
 * the parsed month (its text, folder and division), so ReloadBooks can fetch the month again
 * through the one-entry MonthCache. Both paths fill the grid through ShowBalance. ShowBalance
 * checks the chart first; when the chart has a problem, it shows an empty balance and blank notes.
 * Grid rows map to m_balance.lines by subtracting one for the double-click.
 */
#include "TrialBalanceWindow.h"

#include "DataFolder.h"
#include "MonthReports.h"

#include <QLabel>

namespace {
constexpr int kGridLeft = 20, kGridTop = 58, kGridWidth = 1144, kGridHeight = 560;
} // namespace

TrialBalanceWindow::TrialBalanceWindow(std::shared_ptr<const ledger::ParsedMonth> month,
                                       const ledger::Chart& chart, QWidget* parent)
    : ReportWindow(QStringLiteral("TrialBalanceWindow"), ledger::TrialBalanceTitle(), QSize(1200, 680),
                   parent),
      m_monthText(month->monthText()), m_basicPath(month->basicPath()),
      m_divisionIndex(month->divisionIndex()), m_divisionName(month->divisionName()) {
    SetBooksFolder(m_basicPath);
    AddLabel(QStringLiteral("Title"), ledger::TrialBalanceTitle(), {20, 16, 300, 34}, 24);
    AddBox(QStringLiteral("DateBox"), {425, 14, 265, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), m_monthText, {431, 16, 250, 26}, 24);
    AddCsvButton({756, 14, 128, 36});
    AddPrintButton({896, 14, 128, 36});
    OfferPageOptions();
    AddCloseButton({1036, 14, 128, 36});
    AddGrid(QStringLiteral("BalanceList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::InBand);
    BalanceList = Grid;
    BalanceListScrollBar = GridScrollBar;

    Note = AddLabel(QStringLiteral("Note"), QString(), {20, kGridTop + kGridHeight + 10, 700, 24}, 16,
                    Qt::AlignLeft, AlarmColor());
    // Under the note: the amounts no ledger holds, which the 合計 row leaves out.
    SumsNote = AddLabel(QStringLiteral("SumsNote"), QString(), {20, kGridTop + kGridHeight + 36, 1144, 22},
                        14, Qt::AlignLeft, AlarmColor());
    AddLabel(QStringLiteral("Hint"), QStringLiteral("科目の行をダブルクリックすると元帳を表示します"),
             {744, kGridTop + kGridHeight + 10, 420, 24}, 14, Qt::AlignRight, QColor(89, 89, 89));
    // Fills m_balance before the double-click handler, which reads it, is connected.
    ShowBalance(*month, chart);

    // The rows are the chart's accounts in order.
    connect(this, &ReportWindow::SourceChosen, this, [this](const ledger::ReportSource&, qint64 r) {
        // Rows outside the balance's lines emit nothing.
        if (r >= 1 && static_cast<size_t>(r) <= m_balance.lines.size())
            emit AccountChosen(m_balance.lines[static_cast<size_t>(r) - 1].account);
    });
    FollowBooks(m_basicPath, {m_monthText});
}

void TrialBalanceWindow::ShowBalance(const ledger::ParsedMonth& month, const ledger::Chart& chart) {
    // Without a chart there are no accounts to sum: the window says so, as the command line does.
    ShowBooksProblem(m_basicPath.isEmpty() ? QString() : DataFolder::ChartProblem(m_basicPath));
    // An empty path skips the chart check, so ShowBooksProblem gets an empty text and the balance
    // is built.
    m_balance = BooksProblem().isEmpty() ? ledger::BuildTrialBalance(month, chart) : ledger::TrialBalance();
    ShowReport(ledger::TrialBalanceReport(m_balance, m_monthText));
    Note->setText(BooksProblem().isEmpty() ? ledger::TrialBalanceAlarm(m_balance) : QString());
    SumsNote->setText(BooksProblem().isEmpty() ? ledger::TrialBalanceSumsAlarm(m_balance) : QString());
}

void TrialBalanceWindow::ReloadBooks() {
    const GridPlace place = Place();
    const std::shared_ptr<const ledger::ParsedMonth> month =
        m_months.Month(m_basicPath, m_monthText, m_divisionIndex, m_divisionName);
    // A fresh Chart is read from the folder, so changes to the chart show as well as changes to
    // the books.
    ShowBalance(*month, ledger::Chart(m_basicPath));
    RestorePlace(place);
}

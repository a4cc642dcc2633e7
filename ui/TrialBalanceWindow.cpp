#include "TrialBalanceWindow.h"

#include "AmountCells.h"
#include "FunctionM.h"
#include "Grobal.h"
#include "Ledger.h"
#include "PrintSettings.h"
#include "TrialBalancePrint.h"
#include "ViewList.h"

#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>

namespace {
constexpr int kGridLeft = 20, kGridTop = 58, kGridWidth = 1144, kGridHeight = 560;
constexpr int kAmountWidth = 13;

QString amountCell(qint64 v) {
    return ledger::PadAmountText(ledger::FormatYen(v), kAmountWidth);
}
} // namespace

TrialBalanceWindow::TrialBalanceWindow(std::shared_ptr<const ledger::ParsedMonth> month,
                                       const ledger::Chart& chart, QWidget* parent)
    : ViewWindow(QStringLiteral("TrialBalanceWindow"), TrialBalancePrint::Title(), QSize(1200, 680), parent),
      m_monthText(month->monthText()), m_balance(ledger::BuildTrialBalance(*month, chart)) {
    AddLabel(QStringLiteral("Title"), TrialBalancePrint::Title(), {20, 16, 300, 34}, 24);
    AddBox(QStringLiteral("DateBox"), {425, 14, 265, 32}, QColor(242, 242, 242));
    DateField = AddLabel(QStringLiteral("DateField"), m_monthText, {431, 16, 250, 26}, 24);
    PrintButton = AddButton(QStringLiteral("PrintButton"), QStringLiteral("印刷..."), {896, 14, 128, 36});
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる"), {1036, 14, 128, 36});

    BalanceList = new ViewList(this);
    BalanceList->setObjectName(QStringLiteral("BalanceList"));
    BalanceList->setGeometry(kGridLeft, kGridTop, kGridWidth, kGridHeight);
    BalanceList->HasFooter = true;
    ConfigureViewList(
        *BalanceList, QStringLiteral("14,13,13,13,13,13,13,13,13"),
        QStringLiteral("科　目,前月繰越,借　方,貸　方,残　高,借方残高,貸方残高,累計借方,累計貸方"),
        QStringLiteral("l,r0,r0,r0,r0,r0,r0,r0,r0"));
    KeepAmountsWhole(*BalanceList, {2, 3, 4, 5, 6, 7, 8, 9});
    BalanceListScrollBar = new QScrollBar(Qt::Vertical, this);
    BalanceListScrollBar->setObjectName(QStringLiteral("BalanceListScrollBar"));
    BalanceListScrollBar->setGeometry(kGridLeft + kGridWidth, kGridTop, 16, kGridHeight);
    BalanceList->AttachScrollBar(BalanceListScrollBar);

    TextTable& cell = BalanceList->Cell;
    int row = 0;
    for (const ledger::TrialBalanceLine& l : m_balance.lines) {
        ++row;
        cell(row, 1) = l.account.name;
        const qint64 figures[] = {l.carried,      l.debit,         l.credit,          l.balance,
                                  l.debitBalance, l.creditBalance, l.cumulativeDebit, l.cumulativeCredit};
        for (int j = 0; j < 8; ++j)
            cell(row, j + 2) = amountCell(figures[j]);
    }
    cell.setUsedRows(row);
    BalanceList->FitScrollBar();

    const ledger::TrialBalanceLine& t = m_balance.total;
    BalanceList->FooterCell = {};
    BalanceList->FooterCell[1] = QStringLiteral("合　　計");
    const std::pair<int, qint64> totals[] = {{3, t.debit},           {4, t.credit},
                                             {6, t.debitBalance},    {7, t.creditBalance},
                                             {8, t.cumulativeDebit}, {9, t.cumulativeCredit}};
    for (const auto& [column, value] : totals)
        BalanceList->FooterCell[static_cast<size_t>(column)] = amountCell(value);
    const bool sumsDiffer = t.debit != t.credit;
    const bool balancesDiffer = t.debitBalance != t.creditBalance;
    BalanceList->FooterAlarm = {};
    BalanceList->FooterAlarm[3] = BalanceList->FooterAlarm[4] = sumsDiffer;
    BalanceList->FooterAlarm[6] = BalanceList->FooterAlarm[7] = balancesDiffer;

    Note = AddLabel(QStringLiteral("Note"), TrialBalancePrint::UnbalancedNote(m_balance),
                    {20, kGridTop + kGridHeight + 10, 700, 24}, 16, Qt::AlignLeft, AlarmColor());
    // Under the note: the amounts no ledger holds, which the 合計 row leaves out.
    SumsNote = AddLabel(QStringLiteral("SumsNote"), TrialBalancePrint::SumsNote(m_balance),
                        {20, kGridTop + kGridHeight + 36, 1144, 22}, 14, Qt::AlignLeft, AlarmColor());
    AddLabel(QStringLiteral("Hint"), QStringLiteral("科目の行をダブルクリックすると元帳を表示します"),
             {744, kGridTop + kGridHeight + 10, 420, 24}, 14, Qt::AlignRight, QColor(89, 89, 89));

    connect(BalanceList, &ViewList::RowDoubleClicked, this, [this](qint64 r) {
        if (r >= 1 && static_cast<size_t>(r) <= m_balance.lines.size())
            emit AccountChosen(m_balance.lines[static_cast<size_t>(r) - 1].account);
    });
    connect(PrintButton, &QPushButton::clicked, this, &TrialBalanceWindow::PrintButton_Pressed);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);

    choosePrinter = [this](QPrinter& printer) {
        QPrintDialog dialog(&printer, this);
        return dialog.exec() == QDialog::Accepted;
    };
}

void TrialBalanceWindow::PrintButton_Pressed() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(TrialBalancePrint::Title());
    PrintSettings::ApplyToPrinter(printer, Grobal::gPrintSettings);
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    if (!PrintTrialBalanceToPrinter(printer, m_balance, m_monthText)) {
        QMessageBox box(QMessageBox::NoIcon, windowTitle(), QStringLiteral("プリンタが開けませんでした"),
                        QMessageBox::Ok, this);
        box.exec();
    }
}

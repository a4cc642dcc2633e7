#pragma once
// 合計残高試算表 of one month: a row per account with the figures of its
// ledger, the 合計 row pinned under them (its unequal pairs in red), printing
// through the ledgers' print path, and a double-click that asks for the
// account's ledger.

#include "TrialBalance.h"
#include "ViewWindow.h"

#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class ViewList;

class TrialBalanceWindow : public ViewWindow {
    Q_OBJECT

  public:
    TrialBalanceWindow(std::shared_ptr<const ledger::ParsedMonth> month, const ledger::Chart& chart,
                       QWidget* parent = nullptr);

    const ledger::TrialBalance& Balance() const { return m_balance; }
    const QString& MonthText() const { return m_monthText; }

    QLabel* DateField;
    QPushButton* PrintButton;
    QPushButton* CloseButton;
    ViewList* BalanceList;
    QScrollBar* BalanceListScrollBar;
    QLabel* Note;     // what does not agree, in red; empty when all agree
    QLabel* SumsNote; // amounts beside no account, or beyond what can be added; empty when none

    // 印刷...: the print dialog (replaceable for tests), then the print job.
    std::function<bool(QPrinter&)> choosePrinter;
    void PrintButton_Pressed();

  signals:
    // A double-click on the account's row.
    void AccountChosen(const ledger::ChartAccount& account);

  private:
    QString m_monthText;
    ledger::TrialBalance m_balance;
};

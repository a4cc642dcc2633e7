#pragma once
// 合計残高試算表 of one month: its report in a report window, the 合計 row
// pinned under the rows (its unequal pairs in red), 印刷... and CSV保存...,
// and a double-click that asks for the account's ledger. It follows the
// month's books while open; without a chart it says so in place of the table.

#include "ReportWindow.h"
#include "TrialBalance.h"

#include <memory>

class QLabel;

class TrialBalanceWindow : public ReportWindow {
    Q_OBJECT

  public:
    TrialBalanceWindow(std::shared_ptr<const ledger::ParsedMonth> month, const ledger::Chart& chart,
                       QWidget* parent = nullptr);

    const ledger::TrialBalance& Balance() const { return m_balance; }
    const QString& MonthText() const { return m_monthText; }

    QLabel* DateField;
    ViewList* BalanceList;
    QScrollBar* BalanceListScrollBar;
    QLabel* Note;     // what does not agree, in red; empty when all agree
    QLabel* SumsNote; // amounts beside no account, or beyond what can be added; empty when none

    // The month's books and the chart read again, at the same place.
    void ReloadBooks() override;

  signals:
    // A double-click on the account's row.
    void AccountChosen(const ledger::ChartAccount& account);

  private:
    void ShowBalance(const ledger::ParsedMonth& month, const ledger::Chart& chart);
    QString m_monthText, m_basicPath;
    int m_divisionIndex = 0;
    QString m_divisionName;
    ledger::MonthCache m_months{1};
    ledger::TrialBalance m_balance;
};

#pragma once
// 合計残高試算表: for every account of the chart, the month's figures of its
// ledger exactly as a click on its button builds it.

#include "Chart.h"

#include <vector>

namespace ledger {

struct TrialBalanceLine {
    ChartAccount account;
    qint64 carried = 0;      // 前月繰越 (前期繰越 in April): the carried-forward row's balance
    qint64 debit = 0;        // 当月合計 借方
    qint64 credit = 0;       // 当月合計 貸方
    qint64 balance = 0;      // after the last line (the carried balance when there is none)
    qint64 debitBalance = 0; // the balance on the debit side, as a positive number
    qint64 creditBalance = 0;
    qint64 cumulativeDebit = 0; // 累計
    qint64 cumulativeCredit = 0;
};

struct TrialBalance {
    std::vector<TrialBalanceLine> lines; // chart order, each account once
    TrialBalanceLine total;              // column sums (carried and balance left 0)
    // True when the debit and credit sums, or the two balance sums, differ.
    bool unbalanced() const {
        return total.debit != total.credit || total.debitBalance != total.creditBalance;
    }
};

TrialBalance BuildTrialBalance(const ParsedMonth& month, const Chart& chart);

// Shown, written as CSV and printed as TrialBalanceReport (MonthReports.h).

} // namespace ledger

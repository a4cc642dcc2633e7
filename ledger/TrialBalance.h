#pragma once
// 合計残高試算表: for every account of the chart, the month's figures of its
// ledger exactly as a click on its button builds it.

#include "Chart.h"

#include <QStringList>

#include <optional>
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
    // Amounts of the month's slips that no ledger holds, so that the 合計 row
    // differs by them from the slips' (the journal's) sums: those on a side
    // that names no account, and all of a slip with no account on a whole
    // side (現金 700 / no account 700), which no ledger reads.
    qint64 unbookedDebit = 0;
    qint64 unbookedCredit = 0;
    int slipsInNoLedger = 0; // slips with no account on a whole side
    // False when a figure or a sum ran beyond 64 bits: it stops at
    // ±kAmountLimit, and the books check names the amount.
    bool fits = true;
    // Books files of the month that are there but could not be read.
    QStringList unreadableFiles;
    // True when the debit and credit sums, or the two balance sums, differ.
    bool unbalanced() const {
        return total.debit != total.credit || total.debitBalance != total.creditBalance;
    }
    bool hasUnbooked() const { return unbookedDebit != 0 || unbookedCredit != 0; }
};

// The amount of a slip line's side when it names no account (nothing when it
// names one, or the amount is 0): the ledgers show it nowhere.
std::optional<Amount> UnbookedAmount(BookText account, const Amount& value);

TrialBalance BuildTrialBalance(const ParsedMonth& month, const Chart& chart);

// "桁の多すぎる金額があり、合計は正しくありません": what every view says when a
// figure or a sum ran beyond 64 bits (fits is false).
QString SumsBeyondRangeText();

// Shown, written as CSV and printed as TrialBalanceReport (MonthReports.h);
// its CSV ends with 科目なし金額,,D,C,,,,, when the month has amounts without
// an account.

} // namespace ledger

#pragma once
// The month views as reports: the 合計残高試算表, the findings of a books
// check and one 振替伝票, each with its one column list, which the window's
// grid, the CSV and the paper all read.

#include "BooksCheck.h"
#include "Report.h"
#include "SlipSheet.h"
#include "TrialBalance.h"

namespace ledger {

// "合計残高試算表"
QString TrialBalanceTitle();
// "借方合計と貸方合計が一致しません" and the like; empty when the sums agree.
QString TrialBalanceAlarm(const TrialBalance& balance);
// Why the sums may differ although every account adds up: "科目のない金額が
// あります（借方 500 / 貸方 0）" when slips hold amounts beside no account, and
// a word when an amount or a sum ran beyond what can be added. Empty when neither.
QString TrialBalanceSumsAlarm(const TrialBalance& balance);
// A row per account (leading to its ledger of the month), then the 合計 row
// whose unequal pairs are marked, then (for CSV only: screen and paper say it
// in words) 科目なし金額 with the amounts beside no account, when there are any.
Report TrialBalanceReport(const TrialBalance& balance, const QString& monthText);

// A row per finding in order (a finding that names a slip leads to it; its
// line is marked when it names one). 年月 is for CSV only.
Report FindingsReport(const std::vector<Finding>& findings, const QString& monthText);

// "貸借一致", or why the slip does not balance.
QString SlipEndText(const SlipSheet& sheet);
// A row per slip line (leading to that line), then the 合計 row of the two
// sums, marked when the slip does not balance.
Report SlipReport(const SlipSheet& sheet, const QString& monthText);

} // namespace ledger

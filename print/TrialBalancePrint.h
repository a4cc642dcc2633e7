#pragma once
// The 合計残高試算表 on paper: its report (MonthReports.h) through the one
// print path of reports (ReportPrint.h), under the names the callers know.

#include "Canvas.h"
#include "TrialBalance.h"

#include <QSizeF>
#include <QString>

namespace TrialBalancePrint {

QString Title(); // "合計残高試算表"
// "借方合計と貸方合計が一致しません" and the like; empty when the sums agree.
QString UnbalancedNote(const ledger::TrialBalance& balance);
// Why the sums may differ although every account adds up: "科目のない金額が
// あります（借方 500 / 貸方 0）" when slips hold amounts beside no account, and
// a word when an amount or a sum ran beyond what can be added (the figures
// stop at the end of the range). Empty when neither.
QString SumsNote(const ledger::TrialBalance& balance);

// Prints the table from the current page of g: one row per account, a rule,
// the 合計 row, and under the table in red what does not agree when the
// debit and credit sums or the two balance sums differ, and the SumsNote
// under that. The page header is
// drawn on every page the table reaches. Returns the number of pages used;
// resets the engine's origin shift.
int Print(Canvas& g, const ledger::TrialBalance& balance, const QString& monthText);

// What a page must hold at 100 %, in page units: the table with the engine's
// shift on both sides, the header's company name and the foot.
QSizeF LayoutExtent(Canvas& g);

} // namespace TrialBalancePrint

// A PDF with the page setup of printSettings (the saved text form; empty for
// A4 portrait), replaced whole or not at all. False (error says why) when the
// PDF could not be written.
bool PrintTrialBalanceToPdf(const QString& file, const ledger::TrialBalance& balance,
                            const QString& monthText, const QString& printSettings, QString* error = nullptr);

/*
 * Thin wrappers: each builds the trial balance's report with ledger::TrialBalanceReport and passes
 * it to ReportPrint. The table, the notes under it and the PDF writing are therefore those of
 * every other report.
 */
#include "TrialBalancePrint.h"

#include "MonthReports.h"
#include "ReportPrint.h"

namespace TrialBalancePrint {

QString Title() {
    return ledger::TrialBalanceTitle();
}

QString UnbalancedNote(const ledger::TrialBalance& tb) {
    return ledger::TrialBalanceAlarm(tb);
}

QString SumsNote(const ledger::TrialBalance& tb) {
    return ledger::TrialBalanceSumsAlarm(tb);
}

int Print(Canvas& g, const ledger::TrialBalance& tb, const QString& monthText) {
    return ReportPrint::Print(g, ledger::TrialBalanceReport(tb, monthText));
}

QSizeF LayoutExtent(Canvas& g) {
    // Measured on an empty balance and month, so the extent does not depend on any month's
    // figures.
    return ReportPrint::LayoutExtent(g, ledger::TrialBalanceReport({}, {}));
}

} // namespace TrialBalancePrint

bool PrintTrialBalanceToPdf(const QString& file, const ledger::TrialBalance& balance,
                            const QString& monthText, const QString& printSettings, QString* error) {
    return PrintReportToPdf(file, ledger::TrialBalanceReport(balance, monthText), printSettings, error);
}

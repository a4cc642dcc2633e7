/*
 * Builds a month's trial balance against the chart, then writes it as CSV on standard output or
 * prints it into a PDF with the saved print settings, with a note on standard error.
 */
#include "TrialBalanceCommand.h"

#include "CommandOutput.h"

#include "PrintSettings.h"
#include "TrialBalance.h"
#include "TrialBalancePrint.h"

int RunTrialBalance(const QString& basicPath, const QString& monthText, const QString& pdfFile) {
    const ledger::Chart chart(basicPath);
    const ledger::TrialBalance balance =
        ledger::BuildTrialBalance(*ledger::ParsedMonth::Load(basicPath, monthText), chart);
    if (pdfFile.isEmpty()) {
        WriteOut(ledger::TrialBalanceCsv(balance));
        return 0;
    }
    QString settings;
    PrintSettings::Load(basicPath, settings);
    // A failed PDF write is status 1. A written PDF is 0 with only a note on standard error, so
    // standard output stays empty.
    if (!PrintTrialBalanceToPdf(pdfFile, balance, monthText, settings)) {
        WriteError(QStringLiteral("PDF を書き出せませんでした: %1").arg(pdfFile));
        return 1;
    }
    WriteError(QStringLiteral("%1を印刷しました: %2").arg(TrialBalancePrint::Title(), pdfFile));
    return 0;
}

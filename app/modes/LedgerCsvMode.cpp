#include "Modes.h"

#include "CommandLineContext.h"
#include "Grobal.h"
#include "Ledger.h"
#include "LedgerCsv.h"

// The account's ledger built exactly as a click on its button builds it.
int RunLedgerCsvMode(CommandLineContext& cx) {
    const QString month = cx.monthLabel();
    const QString account = cx.args.value(QStringLiteral("account"));
    const qint64 color = cx.accountColor(account);

    TextTable cell(ledger::kGridRows, ledger::kGridColumns);
    TextTable records(Grobal::kRecordRows, Grobal::kRecordFields);
    ledger::LedgerTotals totals;
    const auto books = ledger::ParsedMonth::Load(cx.dataFolder(), month);
    ledger::BuildLedger(*books, account, color, cell, records, totals);

    TextOutput out(cx);
    ledger::LedgerCsvLines(cell, totals, [&out](const QString& line) { out.write(line); });
    out.finish();
    return ReportUnreadable(*books);
}

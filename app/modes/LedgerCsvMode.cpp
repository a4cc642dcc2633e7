/*
 * Writes one account's ledger of a month as CSV. The month is loaded and refused if it changed
 * while being read. It is then built into the account's ledger and streamed line by line to the
 * output, and the exit status comes from the unreadable files.
 */
#include "Modes.h"

#include "CommandLineContext.h"
#include "Ledger.h"
#include "LedgerCsv.h"
#include "Month.h"

// The account's ledger built exactly as a click on its button builds it.
int RunLedgerCsvMode(CommandLineContext& cx) {
    const QString month = cx.monthLabel();
    const QString account = cx.args.value(QStringLiteral("account"));
    const qint64 color = cx.accountColor(account);

    const ledger::Month m = cx.month();
    // The same first day is given as both ends, so only this one month's heap is prepared.
    UseHugePagesForBigMonths(cx.dataFolder(), QDate(m.year, m.month, 1), QDate(m.year, m.month, 1));
    const auto books = ledger::ParsedMonth::Load(cx.dataFolder(), month);
    StopIfChanged(*books);
    const ledger::AccountLedger ledger = ledger::BuildAccountLedger(*books, account, color);

    TextOutput out(cx);
    ledger::LedgerCsvLines(ledger, [&out](const QString& line) { out.write(line); });
    out.finish();
    return ReportUnreadable(*books);
}

/*
 * Turns either one --month or a --from/--to pair into a list of month texts. It runs the books
 * check over them with the data folder's chart and writes every finding as CSV on standard output.
 * Then it names each unreadable books file on standard error.
 */
#include "BooksCheckCommand.h"

#include "CommandOutput.h"

#include "BooksCheck.h"

int RunBooksCheck(const QString& basicPath, const QString& month, const QString& from, const QString& to) {
    QStringList months;
    // --month excludes both --from and --to. Mixing them is refused with status 2 before any books
    // are read.
    if (!month.isEmpty()) {
        if (!from.isEmpty() || !to.isEmpty())
            return RefuseArguments(
                QStringLiteral("--check には --month か --from と --to のどちらかを指定してください"));
        const QString text = ledger::MonthTextOfArgument(month);
        if (text.isEmpty())
            return RefuseArguments(QStringLiteral("月の指定が正しくありません (YYYY-MM): %1").arg(month));
        months << text;
    } else {
        if (from.isEmpty() || to.isEmpty())
            return RefuseArguments(
                QStringLiteral("--check には --month か --from と --to のどちらかを指定してください"));
        QString first = ledger::MonthTextOfArgument(from);
        const QString last = ledger::MonthTextOfArgument(to);
        // A bad month is named by the argument as the user typed it, and --from is checked before
        // --to.
        for (const auto& [text, argument] : {std::pair{first, from}, std::pair{last, to}})
            if (text.isEmpty())
                return RefuseArguments(
                    QStringLiteral("月の指定が正しくありません (YYYY-MM): %1").arg(argument));
        if (from > to)
            return RefuseArguments(QStringLiteral("--from の月が --to の月より後です: %1 %2").arg(from, to));
        // Appends months from first, stepping with NextMonthText, until the text equals last, so
        // both ends are included. A range of one month gives one entry.
        for (QString m = first;; m = ledger::NextMonthText(m)) {
            months << m;
            if (m == last)
                break;
        }
    }

    ledger::MonthCache cache(4);
    const ledger::BooksCheckResult result =
        ledger::CheckBooks(basicPath, ledger::Chart(basicPath), months, cache);
    // The header is written even when there are no findings, so a check that finds nothing still
    // prints a header line.
    QString out = ledger::FindingsCsvHeader();
    for (const ledger::Finding& f : result.findings)
        out += ledger::FindingCsvLine(f);
    WriteOut(out);
    for (const QString& path : result.unreadableFiles)
        WriteError(QStringLiteral("読めないファイルがあります: %1").arg(path));
    // Findings and unreadable files each give status 1 on their own.
    return result.findings.empty() && result.unreadableFiles.isEmpty() ? 0 : 1;
}

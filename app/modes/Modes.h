#pragma once
// One function per command-line mode, each a row of commandline::Modes().
// A function runs after the table's rules have passed: the arguments are
// those its row takes, the data folder exists, and the chart too when the row
// needs it. It returns the exit status or throws CommandLineError.

#include <QDate>
#include <QStringList>

class CommandLineContext;

// The ledger window (no mode option): --month and --account open it on that ledger.
int RunWindowMode(CommandLineContext& cx);
// --accounts: the chart as CSV, one line per filled button.
int RunAccountsMode(CommandLineContext& cx);
// --month M --account A --csv: one account's ledger of the month as CSV.
int RunLedgerCsvMode(CommandLineContext& cx);
// --month M --pdf FILE [--mode ...] [--account A]: the print job into a PDF.
int RunPdfMode(CommandLineContext& cx);
// --month M --trial-balance [--pdf FILE]: the month's 合計残高試算表.
int RunTrialBalanceMode(CommandLineContext& cx);
// --check (--month M | --from M --to M): the books check, status 1 on findings.
int RunBooksCheckMode(CommandLineContext& cx);
// --month M --slip N: one slip as CSV.
int RunSlipMode(CommandLineContext& cx);
// --from M --to M --account A --csv: the period ledger.
int RunPeriodLedgerMode(CommandLineContext& cx);
// --archive DIR --year Y [--force]: the fiscal year's archive.
int RunArchiveMode(CommandLineContext& cx);
// --search --from D --to D [...]: slip lines that meet every condition.
int RunSearchMode(CommandLineContext& cx);
// --export hledger|yayoi --from M --to M [--out FILE], --export yayoi-opening --year Y:
// the books for other programs.
int RunExportMode(CommandLineContext& cx);
// --trend --year Y [--of balance|movement] [--pdf FILE]: the fiscal year's 月次推移表.
int RunTrendMode(CommandLineContext& cx);
// --journal --from M --to M [--pdf FILE]: the 仕訳帳 of the months.
int RunJournalMode(CommandLineContext& cx);

// --balance-sheet --month M / --income-statement --month M [--from M] [--compare]
// [--classes FILE] [--pdf FILE]: the 決算書; --classes-export [--out FILE]: the 科目区分.
int RunBalanceSheetMode(CommandLineContext& cx);
int RunIncomeStatementMode(CommandLineContext& cx);
int RunClassesExportMode(CommandLineContext& cx);

// Makes the heap ready for the big months between the dates (see BooksViewModes.cpp).
void UseHugePagesForBigMonths(const QString& basicPath, const QDate& from, const QDate& to);

// The page template's options of the printing modes (--company, --company-latin,
// --page-numbers, --page-carry, --fill-page), each an optional option of their rows.
const QStringList& PageStyleOptionNames();
// Sets the printed pages' company (the one kept for the data folder unless
// --company names one) and page options from the arguments. printing false:
// the mode prints nothing this time (a trial balance as CSV), and any of them
// is refused.
void ApplyPageStyle(CommandLineContext& cx, bool printing);

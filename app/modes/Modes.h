#pragma once
// One function per command-line mode, each a row of commandline::Modes().
// A function runs after the table's rules have passed: the arguments are
// those its row takes, the data folder exists, and the chart too when the row
// needs it. It returns the exit status or throws CommandLineError.

class CommandLineContext;

// The ledger window (no mode option): --month and --account open it on that ledger.
int RunWindowMode(CommandLineContext& cx);
// --accounts: the chart as CSV, one line per filled button.
int RunAccountsMode(CommandLineContext& cx);
// --month M --account A --csv: one account's ledger of the month as CSV.
int RunLedgerCsvMode(CommandLineContext& cx);
// --month M --pdf FILE [--mode ...] [--account A]: the print job into a PDF.
int RunPdfMode(CommandLineContext& cx);

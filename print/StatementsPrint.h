#pragma once
// 決算書 on paper through the shared report print path: the 貸借対照表 in
// 勘定式 (資産 left, 負債・純資産 right) on A4 landscape, the 損益計算書 in
// 報告式 on A4 portrait, each with the company and its date in the header and
// the page options in force.

#include "Statements.h"

#include <QString>

#include <vector>

class QPrinter;

// The report a statement prints.
ledger::Report StatementPaper(const ledger::Statement& statement, const ledger::StatementLook& look = {});
// The saved page setup turned to the statement's sheet: A4 landscape for the
// 貸借対照表, A4 portrait for the 損益計算書, the saved margins kept.
QString StatementPageSetup(ledger::StatementKind kind, const QString& savedSetup);
// The statements into one PDF, each from a new sheet of its own orientation,
// replaced whole or not at all. False (error says why) when it was not written.
bool PrintStatementsToPdf(const QString& file, const std::vector<const ledger::Statement*>& statements,
                          const QString& savedSetup, const ledger::StatementLook& look = {},
                          QString* error = nullptr);
// On a printer as the caller set it up (its page is the one the dialog chose).
bool PrintStatementToPrinter(QPrinter& printer, const ledger::Statement& statement,
                             const ledger::StatementLook& look = {});

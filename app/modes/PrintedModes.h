#pragma once
// The printing halves of the rows that write text or, with --pdf, print it.
// They live in the window program (Qt Gui, the printer); the text halves and
// everything before the printing stay in the rows' functions.

#include "Report.h"
#include "Statements.h"
#include "Trend.h"
#include "TrialBalance.h"

#include <QString>

class CommandLineContext;

// The company and page options of a printing run (see ApplyPageStyle).
void SetPrintedPageStyle(CommandLineContext& cx);
// The trial balance printed into the PDF; said on standard error.
void PrintTrialBalancePdf(CommandLineContext& cx, const QString& pdf, const ledger::TrialBalance& balance,
                          const QString& monthText);
// The trend table and the charts of the accounts that moved, into the PDF.
void PrintTrendPdf(CommandLineContext& cx, const QString& pdf, const ledger::Trend& trend,
                   ledger::TrendForm form);
// The 決算書 printed into the PDF: the 貸借対照表 勘定式 on A4 landscape, the
// 損益計算書 報告式 on A4 portrait.
void PrintStatementPdf(CommandLineContext& cx, const QString& pdf, const ledger::Statement& statement);
// The journal printed into the PDF.
void PrintJournalPdf(CommandLineContext& cx, const QString& pdf, const ledger::Report& journal);

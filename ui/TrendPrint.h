#pragma once
// The 月次推移表 on paper: its table through the reports' one print path, then
// a page per chosen account with that account's chart under the same header
// and foot. The charts are Qt's (a widget module), so this lives beside the
// windows; the command line's --pdf comes here too, under a widget application.

#include "Trend.h"

#include <QString>

#include <vector>

class QPrinter;

// The lines (by their place in trend.lines) of the accounts with a debit or a
// credit in some month of the year: whose charts "every account with movement" prints.
std::vector<size_t> LinesWithMovement(const ledger::Trend& trend);

// The page the trend prints on unless the print dialog chooses another: A4
// landscape, which holds the thirteen amount columns at a readable size, with
// the saved setup's printer and margins.
QString TrendPageSetup(const QString& savedSetup);

// The table, then the chart of each line of chartLines on a page of its own,
// on a printer as the caller set it up. False when painting cannot begin.
bool PrintTrendToPrinter(QPrinter& printer, const ledger::Trend& trend, ledger::TrendForm form,
                         const std::vector<size_t>& chartLines);
// The same into a PDF written whole or not at all (error says why not).
bool PrintTrendToPdf(const QString& file, const ledger::Trend& trend, ledger::TrendForm form,
                     const std::vector<size_t>& chartLines, const QString& printSettings,
                     QString* error = nullptr);

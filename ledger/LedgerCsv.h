#pragma once
// A built ledger as UTF-8 CSV (RFC 4180 quoting): the header, one line per
// present grid row from the carried-forward row, then 当月合計 and 累計.
// Amounts are whole numbers without separators; empty stays empty.

#include "Ledger.h"

#include <functional>

namespace ledger {

QString LedgerCsv(const TextTable& Cell, const LedgerTotals& totals);
// The same, one line (with its "\n") at a time, for writing as it is made.
void LedgerCsvLines(const TextTable& Cell, const LedgerTotals& totals,
                    const std::function<void(const QString&)>& line);

// The same from the typed ledger: its figures as counted, no cell read back.
QString LedgerCsv(const AccountLedger& ledger);
void LedgerCsvLines(const AccountLedger& ledger, const std::function<void(const QString&)>& line);

// One text cell (a name, 摘要, 部門, a date text) as a CSV field, quoted when
// it holds a comma, a quote or a line break. A text that a spreadsheet would
// open as a formula (starting with = + - @, a tab or a carriage return) gets
// a leading ' inside the quotes. Amounts never go through here: a negative
// amount is a number (CsvAmount).
QString CsvField(const QString& text);
// Whether a spreadsheet would take the text for a formula.
bool StartsLikeAFormula(const QString& text);
// An amount cell as a CSV field: the whole number it reads as, without
// separators; an empty cell stays empty.
QString CsvAmount(const QString& text);

} // namespace ledger

#pragma once
// 振替伝票: one slip of the month as the slip-entry program holds it, line by
// line, for the slip window and the command line. Every ledger line comes
// from one slip line; SlipRef names it.

#include "BooksMonth.h"

#include <optional>
#include <vector>

namespace ledger {

struct SlipSheetLine {
    int number = 0; // line in the slip from 1
    QString debitAccount;
    std::optional<qint64> debitAmount; // whole yen as the ledger reads it; none when the text is empty
    QString description;               // 摘要
    QString text2;                     // 摘要2
    QString creditAccount;
    std::optional<qint64> creditAmount;
    QString division; // 部門
    bool operator==(const SlipSheetLine&) const = default;
};

struct SlipSheet {
    int number = 0;                   // place in the month's file
    QString date;                     // its first line's date text, as written
    std::vector<SlipSheetLine> lines; // the lines the file holds
    qint64 debitSum = 0;              // whole yen
    qint64 creditSum = 0;
    SlipEnd end = SlipEnd::Balanced;
};

// Slip `number` (1, 2, 3, ... in file order) of the month; nothing when the
// month has no such slip.
std::optional<SlipSheet> ReadSlipSheet(const ParsedMonth& month, int number);

// Shown and written as CSV as SlipReport (MonthReports.h).

} // namespace ledger

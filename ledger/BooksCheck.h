#pragma once
// 帳簿チェック: what in the books the ledger cannot show faithfully. A slip
// whose sums never agree, an account the chart does not hold, a date outside
// the month or an amount that is not a number all vanish from the ledgers or
// land in the wrong place without a word; a month whose 累計 is not what the
// next month carries forward breaks the chain of 繰越. The checks read the
// parsed month and the chart exactly as the ledger does.

#include "Chart.h"
#include "MonthText.h"

#include <optional>
#include <vector>

namespace ledger {

enum class FindingKind {
    Unbalanced,       // 貸借不一致
    UnknownAccount,   // 未登録科目
    BadDate,          // 日付不正
    BadAmount,        // 金額不正
    CarriedMismatch,  // 繰越不一致
    DuplicateAccount, // 重複科目
    NoAccountAmount,  // 科目なし金額
};
inline constexpr int kFindingKinds = 7;

// The kind's name as the CSV and the window show it ("貸借不一致", ...).
QString FindingKindName(FindingKind kind);

struct Finding {
    FindingKind kind = FindingKind::Unbalanced;
    QString month; // "2014-04"; empty for a finding of the chart
    int slip = 0;  // the slip's number in the month's file; 0: none
    int line = 0;  // line in the slip from 1; 0: none
    QString account;
    std::optional<qint64> debit, credit; // whole yen
    QString detail;                      // 内容
    // A slip's sums that carry a fraction (1.5 against 2): shown unrounded,
    // for rounded they could look equal. None: whole yen.
    std::optional<Amount> debitExact, creditExact;
    bool operator==(const Finding&) const = default;
};

// ---- the checks --------------------------------------------------------------

// 重複科目: every button after the first that holds a name already on an
// earlier button (column by column; "***" and empty buttons are not names).
// 内容 gives both buttons.
std::vector<Finding> CheckChart(const Chart& chart);

// The month's carried-forward amounts that the ledger reads otherwise than
// they show (金額不正: "1,500" counts as 1, "12.5" as 13; 伝票 and 行 empty,
// 内容 繰越「1,500」), in chart order; then the month's slips in file order.
// Per slip: 日付不正 (its first line's date), then per line the texts in
// file order (借方金額, 借方科目, 貸方科目, 貸方金額: 金額不正, and 未登録科目
// or 科目なし金額 where the account stands), then 金額不正 when a side's sum
// runs beyond 64 bits, then 貸借不一致 when the slip ran to the end of the
// file or was cut at the line limit. Only lines the file holds.
std::vector<Finding> CheckSlips(const ParsedMonth& month, const Chart& chart);

// 繰越不一致: per account of the chart (chart order), the month's 累計 as its
// ledger builds it against what the next month's ledger carries forward
// (0 when the next month has no record of the account). Differences are next
// minus this.
std::vector<Finding> CheckCarriedForward(const ParsedMonth& month, const ParsedMonth& next,
                                         const Chart& chart);

// What a check of the books found, and the files it could not read.
struct BooksCheckResult {
    std::vector<Finding> findings;
    QStringList unreadableFiles;
    int monthsChecked = 0; // months that had a slip or carried-forward file
};

// Checks the chart once, then each month in turn (all divisions): its slips,
// and its 繰越 against the next month when that lies in the same fiscal year
// and has a carried-forward file. A month with neither a slip file nor a
// carried-forward file has no books and gives no finding. A month with a file
// that cannot be read is listed in unreadableFiles and gives no finding, nor
// does its 繰越 against either neighbour. Months come from `months`, which
// reads each one at most once.
BooksCheckResult CheckBooks(const QString& basicPath, const Chart& chart, const QStringList& monthTexts,
                            MonthCache& months);

// Shown and written as CSV as FindingsReport (MonthReports.h).

} // namespace ledger

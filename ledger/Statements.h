#pragma once
// 決算書: the 貸借対照表 as at a month's end and the 損益計算書 of months of one
// fiscal year, from the months' trial balances and the 科目区分 in force. Each
// account's figure is taken on its 区分's side (a deduction such as
// 減価償却累計額 is negative, △), summed by 区分 and group, and the stages of
// the 損益計算書 follow from the sums. With 前期比較 every figure also has the
// same month of the previous fiscal year. The window's grid, the CSV and the
// paper are made from one Statement.

#include "AccountClasses.h"
#include "Month.h"
#include "Report.h"
#include "Trend.h"

#include <optional>
#include <vector>

namespace ledger {

enum class StatementKind { BalanceSheet, IncomeStatement };

enum class StatementRowKind {
    Account,    // one account: its 区分 and its figure
    ClassTotal, // "流動負債合計": the sum of a 区分
    GroupTotal, // "流動資産合計", "資産合計", "負債純資産合計"
    Memo,       // "(うち当期純利益)": inside 利益剰余金, not added
    Stage,      // "売上総利益" … "当期純利益": a stage of the 損益計算書
};

struct StatementFigure {
    qint64 current = 0;
    std::optional<qint64> previous; // with 前期比較 where the previous year has books
};

struct StatementRow {
    StatementRowKind kind = StatementRowKind::Account;
    // An account's 区分 ("現金及び預金"), or the total's or stage's name ("流動資産合計",
    // "売上総利益"; a stage keeps its 利益 name whatever its sign).
    QString label;
    QString account; // an account row's account
    AccountClass cls = AccountClass::Unclassified;
    StatementFigure figure;
    bool contra = false;    // an account kept on the other side of its 区分 (a deduction)
    bool rightSide = false; // the 貸借対照表's 負債・純資産 side
    bool booked = true; // false: a row no account stands behind (繰越利益剰余金 without its account)
};

struct Statement {
    StatementKind kind = StatementKind::BalanceSheet;
    Month from, to;             // the 貸借対照表: the fiscal year's April and the month
    bool compared = false;      // 前期比較 was asked for
    bool previousBooks = false; // and the previous year's books were found
    std::vector<StatementRow> rows;
    StatementFigure assets;                  // 資産合計
    StatementFigure liabilitiesAndNetAssets; // 負債純資産合計
    StatementFigure liabilities;             // 負債合計
    StatementFigure netAssets;               // 純資産合計
    StatementFigure netIncome;    // 当期純利益 (of the year to the month for the 貸借対照表)
    QStringList unsettled;        // UnsettledMessages of the classification, every name
    QStringList unsettledShort;   // the same with the first names only (a line on a page)
    QStringList excludedBalances; // 対象外 accounts with a balance: "諸口 1,000"
    QStringList unreadableFiles;  // such a month counts as one without books
    bool fits = true;             // false: a figure ran beyond what can be added
    // 資産合計 − 負債純資産合計 (0 for a 損益計算書).
    qint64 difference() const;
    // The row of a total, stage or memo by its label; nullptr when there is none.
    const StatementRow* total(const QString& label) const;
    // Anything a reader must be told: unsettled classes, a difference, 対象外
    // balances, unreadable books, figures too big.
    bool hasAlarms() const;
};

// The months' figures the statements read: the trial balances of the fiscal
// year's months up to the month (and with 前期比較 the previous year's up to
// the same month), each month read once.
struct StatementBooks {
    Trend current;
    std::optional<Trend> previous;
};
StatementBooks LoadStatementBooks(const QString& basicPath, const Chart& chart, Month to, bool compare);

// 貸借対照表 as at the end of `month`.
Statement BuildBalanceSheet(const StatementBooks& books, const Classification& classes, Month month);
// 損益計算書 of from .. to (one fiscal year; from at or after its April).
Statement BuildIncomeStatement(const StatementBooks& books, const Classification& classes, Month from,
                               Month to);

// "貸借対照表", "損益計算書"
QString StatementTitle(StatementKind kind);
// "2015年3月31日現在", "自 2014年4月1日 至 2015年3月31日"
QString StatementDateText(const Statement& statement);
// The name a negative stage is shown by: "売上総損失" for "売上総利益"; the
// same name for anything else.
QString LossName(const QString& stageName);
// "12.5": the change on the previous amount in percent, one decimal; empty
// when the previous amount is 0 or not there.
QString ChangeRate(const StatementFigure& figure);

struct StatementLook {
    // A negative stage keeps its 利益 name with △ instead of its 損失 name.
    bool triangleLosses = false;
};
// The statement as a report: 区分,科目,金額 (前期比較: 区分,科目,当期,前期,増減,増減率);
// an account row leads to its ledger. CSV holds plain signed numbers and the
// stages' 利益 names; screen and paper show deductions with △ and losses by
// name. The alarms say in red what is unsettled or does not agree.
Report StatementReport(const Statement& statement, const StatementLook& look = {});
// The red lines under a statement: what is unsettled (everyName false: the
// first names only), a difference, 対象外 balances, unreadable books.
QStringList StatementAlarms(const Statement& statement, bool everyName);
// The 貸借対照表 in 勘定式 for paper: 資産 on the left, 負債・純資産 on the right.
Report BalanceSheetAccountForm(const Statement& statement);
// The archive's and CSV保存's names: 貸借対照表_2014.csv / 貸借対照表_2015-03.csv.
QString StatementCsvName(StatementKind kind, const QString& period);

} // namespace ledger

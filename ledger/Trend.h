#pragma once
// 月次推移表: every account's figure for each month of a fiscal year (April to
// March) side by side, taken from the twelve months' 合計残高試算表 — the
// closing balance (残高) or the month's movement (発生額), each on the
// account's own side. A month without books is a month without movement: its
// balance is the month before's. Every month is read, parsed and summed once.

#include "Chart.h"
#include "Month.h"
#include "Report.h"
#include "TrialBalance.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace ledger {

class ParsedMonth;

inline constexpr int kTrendMonths = 12;

enum class TrendForm {
    Balance,  // 残高: 前期繰越, then each month's closing balance
    Movement, // 発生額: each month's own side minus the other side, then their sum
};

struct TrendLine {
    ChartAccount account;
    qint64 opening = 0;                         // 前期繰越: April's carried-forward balance
    std::array<qint64, kTrendMonths> balance{}; // closing balance, April first
    std::array<qint64, kTrendMonths> movement{}; // 借方−貸方 (貸方−借方 for a credit-balance account)
    qint64 movementTotal = 0;                    // the twelve movements added up
    bool moved = false;                          // a debit or a credit in some month of the year
};

struct Trend {
    int fiscalYear = 0;
    std::array<Month, kTrendMonths> months{};  // April first
    std::array<bool, kTrendMonths> hasBooks{}; // a slip or a carried-forward file that was read
    std::vector<TrendLine> lines;              // chart order, each account once
    QStringList unreadableFiles;               // such a month counts as one without books
    bool fits = true;                          // false: a figure ran beyond what can be added
};

// The months of a fiscal year, April first.
std::array<Month, kTrendMonths> FiscalYearMonths(int fiscalYear);

// The trend from each month's trial balance (nothing: the month has no books).
Trend TrendFromTrialBalances(int fiscalYear, const std::vector<ChartAccount>& accounts,
                             const std::array<std::optional<TrialBalance>, kTrendMonths>& months);
// From months already parsed (any of the year's, in any order; a month not
// given, or without books, counts as one without movement).
Trend BuildTrend(int fiscalYear, const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                 const Chart& chart);
// Reads the year's books: each month read, parsed and summed once (two months
// at a time where the machine has the cores) and let go before the next.
Trend LoadTrend(const QString& basicPath, int fiscalYear, const Chart& chart);

// "月次推移表（残高）", "月次推移表（発生額）"
QString TrendTitle(TrendForm form);
// The archive's and CSV保存's file names: 月次推移表_2026.csv, 月次発生額_2026.csv.
QString TrendCsvName(int fiscalYear, TrendForm form);
// "2026年04月〜2027年03月"
QString TrendPeriodText(int fiscalYear);
// The grid's, the paper's and the CSV's heading of a month: "2026-04".
QString TrendMonthHeading(const Month& month);
// A row per account, leading to its ledger of a month's column (前期繰越 to
// April's). 残高: 科目,前期繰越,YYYY-04,…,YYYY+1-03; 発生額: 科目,YYYY-04,…,合計.
// The alarms name unreadable books and figures beyond what can be added.
Report TrendReport(const Trend& trend, TrendForm form);
// The twelve monthly figures of a line in the form (the chart draws these).
std::array<qint64, kTrendMonths> TrendFigures(const TrendLine& line, TrendForm form);

} // namespace ledger

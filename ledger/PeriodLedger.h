#pragma once
// 期間元帳: one account's ledger over a period of months within one fiscal
// year (April to March), made of the months' own ledgers as a click on the
// account's button builds them. In order: the first month's carried-forward
// row (前期繰越 in April, 前月繰越 otherwise); then for each month its ledger
// lines, a 月計 row with the month's 当月合計 and a 累計 row with its 累計.
// The balance runs on from the carried-forward balance through every line of
// every month, with the month ledger's sign rules; where the books agree with
// their 繰越 files this is each month's own balance, where they do not the
// period ledger keeps running rather than starting again from the month's 繰越.

#include "Chart.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ledger {

// ---- The period ------------------------------------------------------------

// "2014年04月現在": the month text of the window and the readers.
QString MonthTextOf(int year, int month);
// The fiscal year (the year of its April) that holds the month.
inline int FiscalYearOf(int year, int month) {
    return month >= 4 ? year : year - 1;
}

struct Period {
    int firstYear = 0, firstMonth = 0; // calendar year and month
    int lastYear = 0, lastMonth = 0;
    int fiscalYear() const { return FiscalYearOf(firstYear, firstMonth); }
    int monthCount() const { return (lastYear - firstYear) * 12 + lastMonth - firstMonth + 1; }
    // The month texts from the first month to the last.
    QStringList monthTexts() const;
    // "2014年04月〜2015年03月" (a single month: "2014年04月").
    QString label() const;
    bool operator==(const Period&) const = default;
};

// A period from its first and last month; refused (nothing, and the reason in
// problem) when a month lies outside Month's range, when it runs backwards or
// when it does not lie within one fiscal year.
std::optional<Period> MakePeriod(int firstYear, int firstMonth, int lastYear, int lastMonth,
                                 QString* problem);
// The same from "YYYY-MM" texts, as the command line takes them.
std::optional<Period> PeriodFromArguments(const QString& from, const QString& to, QString* problem);
// The whole fiscal year: April of the year to March of the next.
Period FiscalYearPeriod(int fiscalYear);

// The months of the period, each read and parsed once through the cache.
std::vector<std::shared_ptr<const ParsedMonth>> LoadPeriod(MonthCache& cache, const QString& basicPath,
                                                           const Period& period);

// ---- The ledger ------------------------------------------------------------

enum class PeriodRowKind : unsigned char {
    CarriedForward, // the first month's 前期繰越 / 前月繰越 row
    Line,           // a ledger line of a month
    MonthTotal,     // 月計: the month's 当月合計
    Cumulative,     // 累計: the month's 累計
};

// Grid columns: the month ledger's eight, then the slip the line comes from.
inline constexpr int kPeriodDate = 1, kPeriodContra = 2, kPeriodDivision = 3, kPeriodDescription = 4,
                     kPeriodText2 = 5, kPeriodDebit = 6, kPeriodCredit = 7, kPeriodBalance = 8,
                     kPeriodSlip = 9;
inline constexpr int kPeriodColumns = 9;

struct PeriodLedger {
    QString account;
    qint64 colorCode = 0;
    QString label; // the period as the print header shows it, "2014年04月〜2015年03月"
    // Rows 1..Cell.usedRows() in the month ledger's text forms (amounts padded
    // with spaces, read back with FunctionM::ChangeSequence); 伝票 "MM-N/L".
    TextTable Cell{kGridRows, kGridColumns};
    std::vector<PeriodRowKind> kinds; // index = row; [0] unused
    std::vector<SlipRef> sources;     // index = row; 0, 0 on every row that is not a line
    int lineCount = 0;                // ledger lines of every month
    qint64 debitTotal = 0;            // the 月計 rows added up, in yen
    qint64 creditTotal = 0;
    qint64 closingBalance = 0; // the balance after the last line (the carried balance when there is none)
    qint64 carriedBalance = 0; // the carried-forward row's balance

    PeriodRowKind kind(int row) const { return kinds.at(static_cast<size_t>(row)); }
};

// The account's ledger over the months given, oldest first (all of one fiscal
// year; a month without files holds nothing but its carried-forward row).
// label: the period's text for the print header.
void BuildPeriodLedger(const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                       const QString& accountName, qint64 colorCode, const QString& label, PeriodLedger& out);

// The labels of the total rows, as the CSV and the grid show them.
QString PeriodMonthTotalText(); // "月計"
QString PeriodCumulativeText(); // "累計"

// ---- CSV -------------------------------------------------------------------

// 日付,科目,部門,摘要,摘要2,借方,貸方,残高,伝票 — with a leading 科目 column when
// withAccount (the year archive's one CSV of every account).
QString PeriodLedgerCsvHeader(bool withAccount);
// Every row of the ledger, one line (with its "\n") at a time; amounts as
// whole numbers, the total rows ",,,月計,,D,C,," and ",,,累計,,D,C,,".
void PeriodLedgerCsvLines(const PeriodLedger& ledger, bool withAccount,
                          const std::function<void(const QString&)>& line);
// Header and rows.
QString PeriodLedgerCsv(const PeriodLedger& ledger);

} // namespace ledger

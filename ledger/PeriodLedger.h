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
#include "Report.h"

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

// One row of the period ledger, in whole yen. The amounts of a line count as
// the month ledger counts them; its balance is the one before carried on by
// the month ledger's rule, each balance counting as it is shown (whole yen).
struct PeriodRow {
    PeriodRowKind kind = PeriodRowKind::Line;
    QString monthText; // the month of the row ("2014年05月現在")
    // A line's texts as its month ledger shows them; the carried-forward
    // row's label (前　期　繰　越) stands in its description.
    QString date, contra, division, description, text2;
    // A line's amounts as the books write them, padded as the grid shows them
    // ("0" on the side that does not apply); empty on the other rows.
    QString debitText, creditText;
    // None where the row shows nothing: a line's amount the books leave blank,
    // the carried-forward row of an account the month does not carry, the
    // balance of a total row.
    std::optional<qint64> debit, credit, balance;
    bool debitOdd = false, creditOdd = false; // a line's amount text that is not a plain amount
    bool debitFits = true, creditFits = true; // a line's amount within 64 bits
    SlipRef source;                           // a line's slip and line in its month
};

struct PeriodLedger {
    QString account;
    qint64 colorCode = 0;
    QString label; // the period as the print header shows it, "2014年04月〜2015年03月"
    std::vector<PeriodRow> rows;
    int lineCount = 0;     // ledger lines of every month
    qint64 debitTotal = 0; // the 月計 rows added up, in yen
    qint64 creditTotal = 0;
    qint64 closingBalance = 0;   // the balance after the last line (the carried balance when there is none)
    qint64 carriedBalance = 0;   // the carried-forward row's balance
    QStringList unreadableFiles; // books files of its months that could not be read
};

// The ledger made a month at a time, oldest first, so that a long period can
// be written out while it is read and each month let go once its rows are:
// addMonth appends the month's rows to out.rows (the carried-forward row
// before the first month's) and brings the totals and the closing balance up
// to that month. Rows taken out of out.rows between months are not missed.
class PeriodLedgerBuilder {
  public:
    // Starts out afresh for the account; monthCount: the months to come, for room.
    PeriodLedgerBuilder(PeriodLedger& out, const QString& accountName, qint64 colorCode, const QString& label,
                        size_t monthCount = 1);
    void addMonth(const ParsedMonth& month);

  private:
    PeriodLedger& m_out;
    bool m_credit;
    size_t m_monthCount;
    bool m_first = true;
    Amount m_previous; // the balance after the last row added
};

// The account's ledger over the months given, oldest first (all of one fiscal
// year; a month without files holds nothing but its carried-forward row).
// label: the period's text for the print header.
void BuildPeriodLedger(const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                       const QString& accountName, qint64 colorCode, const QString& label, PeriodLedger& out);

// The labels of the total rows, as the CSV writes them.
QString PeriodMonthTotalText(); // "月計"
QString PeriodCumulativeText(); // "累計"
// A month's total row as the grid shows it, the month before the label:
// MonthRowCaption(4, "月計") is "4月 月計". The journal's month rows say the same.
QString MonthRowCaption(int month, const QString& label);
// The same as the page prints them, indented inside the description column
// like the month ledger's totals, 月　　計 where the month ledger has it.
QString PeriodMonthTotalPaperText(int month); // "　　　　　 4月　月　　計"
QString PeriodCumulativePaperText(int month); // "　　　　　 4月　累　　計"

// ---- The report --------------------------------------------------------------

// "期間元帳"
QString PeriodLedgerTitle();
// The ledger as a report: 日付,科目,部門,摘要,摘要2,借方,貸方,残高,伝票 (伝票
// "MM-N/L", leading to the slip's line), the 月計 rows as subtotals and the 累計
// rows as totals ("4月 月計" on screen and paper, "月計" in CSV). The page
// prints the month ledger's table (no 部門, no 伝票) under the account's name
// and the period; CSV dates carry the year ("2014/04/02"). withAccount: a
// leading 科目 column for CSV only (the year archive's one CSV of every
// account), the contra account's column then headed 相手科目.
Report PeriodLedgerReport(const PeriodLedger& ledger, bool withAccount = false);

// ---- CSV -------------------------------------------------------------------

// The report's CSV header, with a leading 科目 column when withAccount.
QString PeriodLedgerCsvHeader(bool withAccount);
// Every row of the ledger, one line (with its "\n") at a time; amounts as
// whole numbers, the total rows ",,,月計,,D,C,," and ",,,累計,,D,C,,".
void PeriodLedgerCsvLines(const PeriodLedger& ledger, bool withAccount,
                          const std::function<void(const QString&)>& line);
// Header and rows.
QString PeriodLedgerCsv(const PeriodLedger& ledger);

} // namespace ledger

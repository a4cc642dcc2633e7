#pragma once
// The ledger data subsystem: the data folder, the chart of accounts, the
// carried-forward balances, the account ledger builder and the ordering with
// balances and totals. Works on plain tables only, so the window, the print
// job, the command line and the tests all run the same code.

#include "BooksMonth.h"
#include "Table2D.h"

#include <QString>

#include <vector>

namespace ledger {

inline constexpr int kGridRows = 2000;   // design size of the grid's cell table (grows)
inline constexpr int kGridColumns = 32;  // columns of the grid's cell table
inline constexpr int kChartColumns = 96; // bounds of the button grid's tables
inline constexpr int kChartRows = 32;

// The four totals labels of the ledger window, in the "-,#" form.
struct LedgerTotals {
    QString KariTotal;    // 当月合計 借方
    QString KasiTotal;    // 当月合計 貸方
    QString AllKariTotal; // 累計 借方
    QString AllKasiTotal; // 累計 貸方
};

// Where a ledger row comes from: slip `slip` (its number in the month's file)
// and line `line` in it; 0, 0 for the carried-forward row.
struct SlipRef {
    int slip = 0;
    int line = 0;
    bool operator==(const SlipRef&) const = default;
};

// The ledger grid's amount cells are 13 characters wide.
inline constexpr int kAmountWidth = 13;

// An amount cell's text: right-aligned to width characters with spaces; a
// longer amount keeps every character (it is never cut to fit).
QString PadAmountText(const QString& text, int width = kAmountWidth);

// Colour codes 2, 3, 5 and 7 are credit-balance (貸方残) accounts.
bool IsCreditBalance(qint64 colorCode);
// The balance after a line, carried on with its sign from the one before: for
// 貸方残 accounts credit minus debit, so that a debit-side balance is negative.
Amount NextBalance(bool creditBalance, const Amount& previous, const Amount& debit, const Amount& credit);

// "2014年01月現在" -> year "2014", month "01" (characters 1-4 and 6-7).
QString MonthYear(const QString& monthText);
QString MonthMonth(const QString& monthText);
// Folder of the month's files: <basic>振替伝票データ/<yyyy>/ (not created).
QString YearFolder(const QString& basicPath, const QString& monthText);
QString SlipFilePath(const QString& basicPath, const QString& monthText);
QString CarriedForwardFilePath(const QString& basicPath, const QString& monthText,
                               const QString& divisionName);

// Chart of accounts "設定/勘定科目" into the button grid's tables, column by
// column, colCount x rowCount, the bottom-right button never filled.
// Buttons without a record keep what they held. Returns the records read.
int ReadKamoku(const QString& basicPath, int colCount, int rowCount, TextTable& ButtonName,
               IntTable& ButtonColor);

// Empties rows 1.. and columns 1-8 of the grid cells and the ledger rows table.
void ClearLedgerTables(TextTable& Cell, TextTable& records);

// The month's books are read once into a ParsedMonth (ParsedMonth::Load, with
// the division whose carried-forward file counts); the ledger is built from it.

// Carried-forward row (grid row 1) of the account from the month's
// carried-forward records.
void ReadTransfer(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell);
// The account's ledger rows of the month, fields 1-7 from row 1, in slip-file
// order; records.usedRows() is set to their number, which is also returned.
// sources (when given) receives the slip and line of each row, index = row.
int ReadAccount(const ParsedMonth& month, const QString& accountName, TextTable& records,
                std::vector<SlipRef>* sources = nullptr);
// One account's whole ledger from the parsed month, exactly as a click builds
// it. cellSources (when given) receives the slip and line of each grid row.
void BuildLedger(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell,
                 TextTable& records, LedgerTotals& totals, std::vector<SlipRef>* cellSources = nullptr);

// ---- The typed ledger ---------------------------------------------------------

// The carried-forward row: the first carried-forward record of the account.
// Its amounts are what the row's cells show (whole yen); a month without a
// record for the account shows the row's label only.
struct CarriedRow {
    bool present = false;
    qint64 debit = 0, credit = 0; // cumulative from the start of the fiscal year
    qint64 balance = 0;           // on the account's side (貸方残: credit minus debit)
    bool fits = true;             // the amounts and the balance within 64 bits
};

// One ledger line: one side of a slip line that names the account.
struct LedgerLine {
    int day = 32;      // 1-31 from the date's last two characters; 32 for any other date
    int fileOrder = 0; // place among the account's lines in slip-file order, from 1
    QString date;      // as shown: the slip's first line's date, its last five characters
    QString contra;    // the account on the other side, or 諸口
    QString division, description, text2;
    QString debitText,
        creditText;       // the slip's own amount texts as the grid shows them ("0" on the other side)
    Amount debit, credit; // what the ledger counts
    qint64 balance = 0;   // the running balance as shown
    bool odd = false;     // the amount text is not a plain amount (it counts as something else)
    SlipRef source;
};

// One account's month ledger, built once; the grid, the totals labels, the
// CSV and the trial balance are all filled from it.
struct AccountLedger {
    QString carriedLabel; // 前期繰越 in April, 前月繰越 otherwise
    CarriedRow carried;
    std::vector<LedgerLine> lines;                    // ledger order: by day, then file order
    qint64 debitTotal = 0, creditTotal = 0;           // 当月合計
    qint64 cumulativeDebit = 0, cumulativeCredit = 0; // 累計
    qint64 balance = 0; // the last running balance (the carried balance without lines)
    bool fits = true;   // every figure and running balance within 64 bits
    int lineCount() const { return static_cast<int>(lines.size()); }
};

// The account's ledger of the parsed month.
AccountLedger BuildAccountLedger(const ParsedMonth& month, const QString& accountName, qint64 colorCode);

// The grid and the tables of the ledger window from a typed ledger:
// row 1 (the label; the amounts when the month carries a record), the rows
// table in slip-file order (sources, when given, index = row), and grid rows
// 2.. with the totals labels (cellSources, when given, index = grid row).
void FillCarriedRow(const AccountLedger& ledger, TextTable& Cell);
void FillRecords(const AccountLedger& ledger, TextTable& records, std::vector<SlipRef>* sources = nullptr);
void FillLedgerRows(const AccountLedger& ledger, TextTable& Cell, LedgerTotals& totals,
                    std::vector<SlipRef>* cellSources = nullptr);

// The figures alone, without the lines' texts, for the views that sum every
// account (the trial balance, the archive index): equal to the typed ledger's
// figures, and kept beside it because building every account's lines costs
// the trial balance half as much again.
// The figures of one account's month ledger, computed from the parsed month
// without building its rows: equal to what BuildLedger's grid and labels read
// back as (the carried-forward row, the last balance and the four totals).
// Whole yen; a figure beyond 64 bits stops at ±kAmountLimit and fits is false.
struct LedgerFigures {
    qint64 carriedDebit = 0, carriedCredit = 0, carriedBalance = 0; // row 1, columns 6-8
    qint64 balance = 0;                                             // column 8 of the last row
    qint64 debitTotal = 0;                                          // 当月合計
    qint64 creditTotal = 0;
    qint64 cumulativeDebit = 0; // 累計
    qint64 cumulativeCredit = 0;
    int lines = 0;    // ledger lines under the carried-forward row
    bool fits = true; // every figure and running balance within 64 bits
};
LedgerFigures ComputeLedgerFigures(const ParsedMonth& month, const QString& accountName, qint64 colorCode);

} // namespace ledger

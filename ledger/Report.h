#pragma once
// A view of the books as rows of typed cells under one list of columns: what
// the trial balance, the books check and the slip give to be shown. The window's
// grid, the CSV and the paper each render the same report in their own form, so
// that they cannot disagree; a view's headings and widths are typed once, in
// its column list. Nothing here is formatted: amounts are whole yen, and "-,#",
// padding and spaced captions belong to the renderers.

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace ledger {

enum class ColumnKind {
    Text,   // names, 摘要, 内容
    Amount, // whole yen: "-,#" on screen and paper, a plain number in CSV
    Number, // a slip or line number: plain digits everywhere
};

enum class ColumnAlign { Left, Right, Center };

struct ReportColumn {
    QString heading; // as the grid and the paper head it ("科　目"); CSV drops the spacing
    ColumnKind kind = ColumnKind::Text;
    int gridWidth = 0;  // characters of the grid; 0: not on screen
    int printWidth = 0; // units of the page's table; 0: not on paper
    ColumnAlign align = ColumnAlign::Left;
    bool inCsv = true;
    // A month's column ("2014年05月現在"): a double-click on a row's cell leads
    // to the row's account in this month. Empty: the row's own source.
    QString monthText = {};
    // Where the grid or the page words the heading otherwise (the ledger's
    // "摘　　　要" on screen, "摘　　要" on paper, nothing over 部門; the
    // journal's "日付" over 年月日).
    std::optional<QString> gridHeading = std::nullopt, printHeading = std::nullopt;
    // Account names spaced out on paper to fill the column, as the ledgers print them.
    bool spreadOnPaper = false;
    // On paper only on the first row of a group (a slip's date and number).
    bool onceForGroup = false;
    // A running figure (a balance): a page's 頁繰越 row carries its last line's
    // figure instead of a sum.
    bool running = false;

    // The heading without the full-width spacing ("科目").
    QString csvHeading() const;
    const QString& shownGridHeading() const { return gridHeading ? *gridHeading : heading; }
    const QString& shownPrintHeading() const { return printHeading ? *printHeading : heading; }
};

struct ReportCell {
    QString text;                // a text cell, or a caption in a figure's column ("合計")
    std::optional<qint64> value; // an amount or a number; none: the cell is empty
    bool alarm = false;          // a figure that does not agree, drawn in red
    bool odd = false;            // an amount whose text the books hold is not a plain number
    QString shown;               // a caption as screen and paper spread it ("合　　計"); empty: text
    // Where one renderer says the cell otherwise; empty: as the others do.
    QString paper; // the page's caption ("　　　　　　　　月　　計" under the ledger's 摘要)
    QString csv;   // the CSV field as written (an amount beyond 64 bits, with every digit its text has)

    // An amount cell may hold the books' own text beside its value: screen and
    // paper show that text (a line's "5000円" as written), CSV the value.

    static ReportCell Text(const QString& text) { return {text, std::nullopt, false, false, {}, {}, {}}; }
    static ReportCell Value(std::optional<qint64> v, bool alarm = false) {
        return {{}, v, alarm, false, {}, {}, {}};
    }
    static ReportCell Caption(const QString& text, const QString& shown) {
        return {text, std::nullopt, false, false, shown, {}, {}};
    }
    // The text a screen or a page shows for a text cell.
    const QString& shownText() const { return shown.isEmpty() ? text : shown; }
    bool empty() const { return text.isEmpty() && !value; }
};

enum class RowKind {
    Carried,  // 前月繰越 and the like: the row a period starts from
    Line,     // one line of the books
    Subtotal, // 当月合計
    Total,    // 合計, 累計
};

// Where a double-click on a row leads: a slip's line (slip > 0), or an
// account's ledger of the month (account not empty).
struct ReportSource {
    QString monthText; // "2014年05月現在"
    int slip = 0;      // the slip's place in the month's file from 1; 0: none
    int line = 0;      // line in the slip from 1; 0: the slip as a whole
    QString account;
    bool leadsToSlip() const { return slip > 0; }
    bool leadsToAccount() const { return !account.isEmpty(); }
};

struct ReportRow {
    RowKind kind = RowKind::Line;
    std::vector<ReportCell> cells; // one per column of the report
    ReportSource source;
    // A row only the CSV holds: the window and the paper say it in words
    // (one of the report's alarms).
    bool csvOnly = false;
    // A row the screen and the paper show and the CSV leaves out (a running 累計).
    bool inCsv = true;
    // A row the paper leaves out, as a row printed before it says the same
    // (the 合計 that equals the last 累計).
    bool onPaper = true;
    // Rows of one group (the lines of one slip) share a number above 0: the
    // paper keeps a group on one page where it fits and rules between groups.
    int group = 0;
};

struct Report {
    QString title;      // "合計残高試算表"
    QString heading;    // the page header's title where it is not the title (a ledger's account)
    QString monthText;  // the month of a month's report ("2014年05月現在"); empty for a period
    QString periodText; // the period as the page header prints it, when not a month
    std::vector<ReportColumn> columns;
    std::vector<ReportRow> rows;
    // On paper each totals row under a rule of its own, as a ledger's 当月合計
    // and 累計; otherwise one rule above each run of them.
    bool ruleEachTotal = false;
    // What does not agree or cannot be trusted, each said on a line of its own
    // under the table in red; empty when all agree. Empty texts are skipped.
    QStringList alarms;
    // What every page says in red above its foot (books that could not be read,
    // so that no page passes for one of a month without books); empty: nothing.
    QString pageWarning;

    // The rows of a kind, in order.
    std::vector<const ReportRow*> rowsOf(RowKind kind) const;
    // The first row of a kind; nullptr when there is none.
    const ReportRow* firstOf(RowKind kind) const;
};

// The words for books files that are there but could not be read: their
// months count as months without books. Empty when there are none.
QString UnreadableBooksWarning(const QStringList& files);

// The report as CSV (RFC 4180 quoting), one line with its "\n" at a time: the
// header from the columns' headings, then every row. Text through CsvField,
// amounts and numbers as plain whole numbers, an empty cell empty. Columns
// that are not for CSV are left out.
void WriteCsv(const Report& report, const std::function<void(const QString&)>& line);
// The rows alone, without the header line (one CSV of several reports).
void WriteCsvRows(const Report& report, const std::function<void(const QString&)>& line);
// The header line alone, with its "\n".
QString CsvHeader(const Report& report);
// The same as one text.
QString ReportCsv(const Report& report);
// The header line and one row's line (each with its "\n") as WriteCsv writes
// them, for a long report written while its rows are made.
QString CsvHeaderLine(const std::vector<ReportColumn>& columns);
QString CsvRowLine(const std::vector<ReportColumn>& columns, const ReportRow& row);

} // namespace ledger

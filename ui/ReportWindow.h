#pragma once
// A report on screen: the grid in the ledger list's look with its scroll bar,
// the totals in the grey band under it, 印刷... and CSV保存... where the view
// has them, 閉じる, Esc and Ctrl+W to put it away, and a double-click (or
// Return on the marked row) that leads to the row's source: a slip's line or
// an account's ledger. The window fits the screen and opens over the window
// that asked for it. A view is a report window that places its own labels
// around the grid and says where a row leads.

#include "OutputDialogs.h"
#include "PageStyle.h"
#include "Report.h"
#include "ViewWindow.h"

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPrinter;
class QPushButton;
class QScrollBar;
class ScreenFit;
class ViewList;

// Where a report's totals rows are shown.
enum class ReportTotals {
    InBand,   // pinned in the grey band under the grid
    ByWindow, // the window shows them itself (the slip's sum boxes)
    InRows,   // among the rows, each on a grey of its own (a period's 月計 and 累計)
};

// The backgrounds of totals rows among the rows: subtotals in the band's
// grey, totals lighter.
QColor SubtotalRowColor();
QColor TotalRowColor();

// The grid renderer: a cell as the grid shows it. Amounts "-,#" and numbers
// right-aligned to the column's width, texts as shown.
QString GridCellText(const ledger::ReportColumn& column, const ledger::ReportCell& cell);
// The grid's name for a screen reader: 「合計残高試算表 2014年05月」.
QString GridReading(const ledger::Report& report);
// Columns, headings and alignments of the grid from the report's columns.
void ConfigureReportGrid(ViewList& list, const ledger::Report& report);
// Fills the grid (and its band) with the report's rows; returns the report
// row of each grid row (index 0 unused).
std::vector<size_t> FillReportGrid(ViewList& list, const ledger::Report& report, ReportTotals totals);

class ReportWindow : public ViewWindow {
    Q_OBJECT

  public:
    ReportWindow(const QString& objectName, const QString& title, const QSize& size, QWidget* parent);

    const ledger::Report& ShownReport() const { return m_report; }
    ReportTotals TotalsShown() const { return m_totals; }
    // The report row shown on grid row `row` (from 1); nullptr for none.
    const ledger::ReportRow* RowOfGrid(qint64 row) const;

    ViewList* Grid = nullptr;
    QScrollBar* GridScrollBar = nullptr;
    QPushButton* PrintButton = nullptr; // none where the view is not printed
    QPushButton* CsvButton = nullptr;   // none where the view has no CSV
    QPushButton* CloseButton = nullptr;

    // The print dialog and the CSV file dialog, replaceable for tests.
    std::function<bool(QPrinter&)> choosePrinter;
    using CsvTarget = ::CsvTarget;
    std::function<std::optional<CsvTarget>(const QString& suggestedName)> chooseCsvFile;
    std::function<void(const QString& message)> reportError;
    // Told what was written (a PDF file) when a print to a file is done.
    std::function<void(const QString& message)> reportDone;

    // Asked by 印刷... before the print dialog where the view offers them: the
    // page options (頁番号, 頁繰越, 用紙いっぱい) as the ledger's print dialog
    // has them, starting from those last chosen; false when the user cancels.
    // Replaceable for tests.
    std::function<bool(PageStyle::Options& options)> choosePageOptions;

    // 印刷...: the page options where offered (kept for every later print),
    // the print dialog, then the report on the printer.
    void PrintButton_Pressed();
    // CSV保存...: the file dialog, then the report's CSV in the chosen encoding.
    void CsvButton_Pressed();
    // Goes to the source of grid row `row`, as a double-click does; false
    // when the row leads nowhere. The marked column counts as ChooseCell's.
    bool ChooseRow(qint64 row);
    // The same for the cell in grid column `column` (from 1): a month's
    // column leads to the row's account in that month.
    bool ChooseCell(qint64 row, qint64 column);

    // 再表示 (F5), and what the books watcher calls when the view's books
    // change on disk: the view built again from the books, keeping its place
    // (the marked row and the scroll) where the rows are still there.
    virtual void ReloadBooks() {}
    // Why the view cannot be made from the books (no chart of accounts), in
    // place of the grid; empty when there is nothing to say.
    const QString& BooksProblem() const { return m_booksProblem; }
    QLabel* ProblemNotice = nullptr;

    // Fits the window to the anchor's screen and centres it over the anchor's window.
    void PlaceOver(const QWidget* anchor);
    // Shrinks the layout by one factor when `available` (of `screen`) is
    // smaller than the window, as the ledger window does. Returns the factor.
    double FitInto(const QRect& available, const QRect& screen);

  signals:
    // A row that leads somewhere was chosen; `row` is its grid row.
    void SourceChosen(const ledger::ReportSource& source, qint64 row);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The grid with its scroll bar right of it.
    void AddGrid(const QString& name, const QRect& geometry, ReportTotals totals);
    QPushButton* AddPrintButton(const QRect& geometry);
    // 印刷... asks the page options first (the views printed as ledgers are).
    void OfferPageOptions();
    QPushButton* AddCsvButton(const QRect& geometry);
    QPushButton* AddCloseButton(const QRect& geometry);
    // Shows the report from its first row, nothing marked.
    void ShowReport(ledger::Report report);
    // The file name CSV保存... offers ("合計残高試算表_2014-05.csv").
    virtual QString SuggestedCsvName() const;
    // The data folder whose books CSV保存... never writes into.
    void SetBooksFolder(const QString& basicPath) { m_basicPath = basicPath; }
    // The view follows these months of the books while it is open: the
    // ledger window's books watcher calls ReloadBooks when they are written.
    void FollowBooks(const QString& basicPath, const QStringList& monthTexts);
    // Shows the message over the grid in place of the rows, and 印刷... and
    // CSV保存... say it before any dialog opens; an empty message gives the grid back.
    void ShowBooksProblem(const QString& message);
    // Where the grid stands: its top row and the marked row.
    struct GridPlace {
        int top = 1;
        qint64 marked = 0;
    };
    GridPlace Place() const;
    // Back to the place after the rows were made anew: a shorter report shows
    // its end, and a marked row that is gone is no longer marked.
    void RestorePlace(const GridPlace& place, bool keepMark = true);

  private:
    ledger::Report m_report;
    QString m_basicPath;
    QString m_booksProblem;
    ReportTotals m_totals = ReportTotals::InBand;
    std::vector<size_t> m_gridRows;
    ScreenFit* m_fit = nullptr;
};

/*
 * Turns a ledger::Report into a ViewList grid: the visible columns, cell texts, the footer band,
 * and red and grey cell callbacks. ReportWindow holds the shown report, the grid, its scroll bar
 * and the print, CSV and close buttons. ShowReport stores the report, rebuilds the columns only
 * when headings or widths change, and refills the grid. It keeps m_gridRows, which maps each grid
 * row to its report row; RowOfGrid, ChooseCell and the colour callbacks all read through that map.
 * The dialogs sit in std::function members that the constructor fills, and a books problem stops
 * printing and CSV before any dialog opens.
 */
#include "ReportWindow.h"

#include "AmountCells.h"
#include "BooksParser.h"
#include "BooksWatcher.h"
#include "FunctionM.h"
#include "Grobal.h"
#include "Ledger.h"
#include "MonthText.h"
#include "PrintSettings.h"
#include "ReportPrint.h"
#include "ScreenFit.h"
#include "ViewList.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>

namespace {

// The 頁 box of the ledger's print dialog on its own: the page options
// before the print dialog, with 印刷... and キャンセル.
bool askPageOptions(QWidget* parent, PageStyle::Options& options) {
    QDialog dialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    dialog.setObjectName(QStringLiteral("PageOptionsDialog"));
    dialog.setWindowTitle(QStringLiteral("印刷"));
    auto* box = new QGroupBox(QStringLiteral("頁"), &dialog);
    box->setObjectName(QStringLiteral("PageBox"));
    auto* boxLayout = new QVBoxLayout(box);
    // Each check box goes into the 頁 group, under an object name, and starts from the option
    // passed in.
    auto check = [&](const char* name, const QString& text, bool on) {
        auto* c = new QCheckBox(text, box);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(on);
        boxLayout->addWidget(c);
        return c;
    };
    QCheckBox* numbers = check("PageNumbers", QStringLiteral("頁番号を印刷(&N)"), options.pageNumbers);
    QCheckBox* carry = check("PageCarry", QStringLiteral("頁繰越の行を印刷(&K)"), options.pageCarry);
    QCheckBox* fill = check("FillPage", QStringLiteral("用紙いっぱいに印刷(&F)"), options.fillPage);
    auto* print = new QPushButton(QStringLiteral("印刷(&P)..."), &dialog);
    print->setObjectName(QStringLiteral("PrintButton"));
    // The default button, so Return in the dialog prints.
    print->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), &dialog);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    QObject::connect(print, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(print);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(box);
    layout->addLayout(buttons);
    // On cancel the caller's options are left as they were.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The brace order numbers, carry, fill must match the member order of PageStyle::Options.
    options = {numbers->isChecked(), carry->isChecked(), fill->isChecked()};
    return true;
}

bool isTotals(ledger::RowKind kind) {
    return kind == ledger::RowKind::Subtotal || kind == ledger::RowKind::Total;
}

// The report's columns that the grid shows, in order.
std::vector<size_t> gridColumns(const ledger::Report& report) {
    // Columns with a gridWidth of 0 stay out of the grid. For example, widths 10, 0, 8 give {0,
    // 2}.
    std::vector<size_t> out;
    for (size_t j = 0; j < report.columns.size(); ++j)
        if (report.columns[j].gridWidth > 0)
            out.push_back(j);
    return out;
}

// A row shorter than the report's columns yields nullptr, and that cell is left blank.
const ledger::ReportCell* cellOf(const ledger::ReportRow& row, size_t j) {
    return j < row.cells.size() ? &row.cells[j] : nullptr;
}

} // namespace

// A cell without a value shows its text. An amount prefers its own text over the formatted value,
// and either is padded to the column's grid width.
QString GridCellText(const ledger::ReportColumn& column, const ledger::ReportCell& cell) {
    if (!cell.value)
        return cell.shownText();
    if (column.kind == ledger::ColumnKind::Amount)
        return ledger::PadAmountText(cell.text.isEmpty() ? ledger::FormatYen(*cell.value) : cell.text,
                                     column.gridWidth);
    return FunctionM::SpaceSup(QString::number(*cell.value), column.gridWidth);
}

QColor SubtotalRowColor() {
    return QColor(216, 216, 216);
}
QColor TotalRowColor() {
    return QColor(242, 242, 242);
}

void ConfigureReportGrid(ViewList& list, const ledger::Report& report) {
    QStringList widths, headings, drawUps;
    std::vector<int> amounts;
    // g counts grid columns from 1, which is how the list indexes its columns.
    int g = 0;
    for (size_t j : gridColumns(report)) {
        const ledger::ReportColumn& c = report.columns[j];
        ++g;
        widths << QString::number(c.gridWidth);
        headings << c.shownGridHeading();
        // Right-aligned columns get "r0" and all others "l".
        drawUps << (c.align == ledger::ColumnAlign::Right ? QStringLiteral("r0") : QStringLiteral("l"));
        if (c.kind == ledger::ColumnKind::Amount)
            amounts.push_back(g);
    }
    ConfigureViewList(list, widths.join(QLatin1Char(',')), headings.join(QLatin1Char(',')),
                      drawUps.join(QLatin1Char(',')));
    // An amount is never cut to its column.
    for (int a : amounts)
        if (a < static_cast<int>(list.WholeText.size()))
            list.WholeText[static_cast<size_t>(a)] = true;
}

std::vector<size_t> FillReportGrid(ViewList& list, const ledger::Report& report, ReportTotals totals) {
    const std::vector<size_t> columns = gridColumns(report);
    TextTable& cell = list.Cell;
    // Only rows from 1 and the grid's columns are cleared, before the footer and colour state is
    // reset.
    cell.clear(1, cell.rowBound(), 1, static_cast<int>(columns.size()));
    list.FooterCell = {};
    list.FooterAlarm = {};
    // The band holds one row: the report's last shown row when it is a totals
    // row (or the window shows that row itself). Totals before it (a month's
    // 月計 and 累計) are rows of the grid, set apart by their background.
    // Shown among the rows (a period ledger's), every totals row is a grid row.
    size_t banded = report.rows.size();
    // Walks back from the end past csvOnly rows and stops at the first shown row, which is banded
    // only if it is a totals row. For example, rows [A, 月計, 累計, csv-only X] band index 2. With
    // InRows the loop never runs, so nothing is banded.
    for (size_t i = report.rows.size(); totals != ReportTotals::InRows && i-- > 0;)
        if (!report.rows[i].csvOnly) {
            if (isTotals(report.rows[i].kind))
                banded = i;
            break;
        }
    // The 0 is a placeholder, so rows[r] is the report index of grid row r.
    std::vector<size_t> rows{0};
    int row = 0;
    bool totalsInBody = false;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        const ledger::ReportRow& r = report.rows[i];
        if (r.csvOnly)
            continue;
        // The banded row never becomes a grid row. Under ByWindow its values are not put in the
        // band either.
        if (i == banded) {
            if (totals == ReportTotals::InBand)
                for (size_t g = 0; g < columns.size() && g + 1 < list.FooterCell.size(); ++g)
                    if (const ledger::ReportCell* c = cellOf(r, columns[g])) {
                        list.FooterCell[g + 1] = GridCellText(report.columns[columns[g]], *c);
                        list.FooterAlarm[g + 1] = c->alarm;
                    }
            continue;
        }
        totalsInBody = totalsInBody || isTotals(r.kind);
        ++row;
        rows.push_back(i);
        for (size_t g = 0; g < columns.size(); ++g)
            if (const ledger::ReportCell* c = cellOf(r, columns[g]))
                cell(row, static_cast<int>(g) + 1) = GridCellText(report.columns[columns[g]], *c);
    }
    cell.setUsedRows(row);
    // The band is shown only under InBand, and only when a totals row was found.
    list.HasFooter = totals == ReportTotals::InBand && banded < report.rows.size();
    list.RowsChanged();
    // A cell the report marks (a figure that does not agree, an odd amount) is red.
    list.CellColor = [&list, &report, columns, rows](qint64 r, qint64 c) {
        // Rows from 1 and columns 1 to columns.size() only; anything else gets the default colour.
        if (r < 1 || static_cast<size_t>(r) >= rows.size() || c < 1 ||
            static_cast<size_t>(c) > columns.size())
            return QColor();
        const ledger::ReportCell* cell =
            cellOf(report.rows[rows[static_cast<size_t>(r)]], columns[static_cast<size_t>(c) - 1]);
        return cell && (cell->alarm || cell->odd) ? AlarmColor() : QColor();
    };
    // 月計 rows grey and 累計 rows light grey, as the ledger's totals boxes.
    if (totalsInBody)
        list.RowBackground = [&report, rows](qint64 r) {
            if (r < 1 || static_cast<size_t>(r) >= rows.size())
                return QColor();
            switch (report.rows[rows[static_cast<size_t>(r)]].kind) {
            case ledger::RowKind::Subtotal:
                return SubtotalRowColor();
            case ledger::RowKind::Total:
                return TotalRowColor();
            default:
                return QColor();
            }
        };
    else
        list.RowBackground = nullptr;
    return rows;
}

// Built from the title, then the heading when it differs, then the month or else the period. A
// month text ending in 現在 loses those two characters, so "2014年05月現在" reads "2014年05月".
QString GridReading(const ledger::Report& report) {
    QStringList parts{report.title};
    if (!report.heading.isEmpty() && report.heading != report.title)
        parts << report.heading;
    QString when = report.monthText.isEmpty() ? report.periodText : report.monthText;
    if (when.endsWith(QStringLiteral("現在")))
        when.chop(2);
    if (!when.isEmpty())
        parts << when;
    return parts.join(QLatin1Char(' '));
}

ReportWindow::ReportWindow(const QString& objectName, const QString& title, const QSize& size,
                           QWidget* parent)
    : ViewWindow(objectName, title, size, parent) {
    // 再表示: the view built again from the books as they are now.
    auto* reload = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // ReloadBooks does nothing here; views override it.
    connect(reload, &QShortcut::activated, this, [this] { ReloadBooks(); });

    // The real dialogs by default; each can be replaced before use.
    choosePrinter = [this](QPrinter& printer) { return AskPrinter(this, printer); };
    chooseCsvFile = [this](const QString& suggested) { return AskCsvTarget(this, suggested); };
    reportError = [this](const QString& message) { ShowProblem(this, message); };
    reportDone = [this](const QString& message) { ShowDone(this, message); };
}

void ReportWindow::keyPressEvent(QKeyEvent* event) {
    // A key no control took. Where the keyboard is on the window itself, the
    // list or its scroll bar, the list's keys are the list's; a field's Return
    // or a button's is never the list's.
    const QWidget* focus = focusWidget();
    // A null focus also counts as the list.
    const bool onList = !focus || focus == this || focus == Grid || focus == GridScrollBar;
    // Only unmodified keys, keypad aside, go to the list. Ctrl+Down, for example, falls through to
    // the base window.
    if (Grid && Grid->isVisible() && onList && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
        (Grid->PageKey(event->key()) || Grid->RowKey(event->key())))
        return event->accept();
    ViewWindow::keyPressEvent(event);
}

// Must run before ShowReport, which dereferences Grid and GridScrollBar.
void ReportWindow::AddGrid(const QString& name, const QRect& geometry, ReportTotals totals) {
    m_totals = totals;
    Grid = new ViewList(this);
    Grid->setObjectName(name);
    Grid->setGeometry(geometry);
    Grid->HasFooter = totals == ReportTotals::InBand;
    GridScrollBar = new QScrollBar(Qt::Vertical, this);
    GridScrollBar->setObjectName(name + QStringLiteral("ScrollBar"));
    GridScrollBar->setAccessibleName(QStringLiteral("一覧のスクロール"));
    // The scroll bar is 16 pixels wide, one pixel right of the grid and as tall as it.
    GridScrollBar->setGeometry(geometry.right() + 1, geometry.top(), 16, geometry.height());
    Grid->AttachScrollBar(GridScrollBar);
    connect(Grid, &ViewList::RowDoubleClicked, this, [this](qint64 r) { ChooseRow(r); });
    // A double-click and a row chosen from the keyboard both go through ChooseRow.
    connect(Grid, &aList::RowChosen, this, [this](qint64 r) { ChooseRow(r); });
    Grid->setFocus(); // the arrows move the mark as soon as the window opens
}

QPushButton* ReportWindow::AddPrintButton(const QRect& geometry) {
    PrintButton = AddButton(QStringLiteral("PrintButton"), QStringLiteral("印刷(&P)..."), geometry);
    connect(PrintButton, &QPushButton::clicked, this, &ReportWindow::PrintButton_Pressed);
    return PrintButton;
}

void ReportWindow::OfferPageOptions() {
    // Without this call choosePageOptions stays empty, and 印刷... goes straight to the print
    // dialog.
    choosePageOptions = [this](PageStyle::Options& options) { return askPageOptions(this, options); };
}

QPushButton* ReportWindow::AddCsvButton(const QRect& geometry) {
    CsvButton = AddButton(QStringLiteral("CsvButton"), QStringLiteral("CSV保存(&S)..."), geometry);
    connect(CsvButton, &QPushButton::clicked, this, &ReportWindow::CsvButton_Pressed);
    return CsvButton;
}

QPushButton* ReportWindow::AddCloseButton(const QRect& geometry) {
    CloseButton = AddButton(QStringLiteral("CloseButton"), QStringLiteral("閉じる(&C)"), geometry);
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    return CloseButton;
}

void ReportWindow::ShowReport(ledger::Report report) {
    // Only headings and grid widths are compared, and this happens before m_report is replaced.
    const bool sameColumns = [&] {
        if (report.columns.size() != m_report.columns.size())
            return false;
        for (size_t j = 0; j < report.columns.size(); ++j)
            if (report.columns[j].heading != m_report.columns[j].heading ||
                report.columns[j].gridWidth != m_report.columns[j].gridWidth)
                return false;
        return true;
    }();
    m_report = std::move(report);
    if (!sameColumns)
        ConfigureReportGrid(*Grid, m_report);
    m_gridRows = FillReportGrid(*Grid, m_report, m_totals);
    Grid->setAccessibleName(GridReading(m_report));
    // Back to the first row with nothing marked, since ClickPosY 0 means no mark.
    Grid->TopIndex = 1;
    GridScrollBar->setValue(1);
    Grid->FitScrollBar();
    Grid->ClickPosY = 0;
    Grid->update();
}

const ledger::ReportRow* ReportWindow::RowOfGrid(qint64 row) const {
    // Row 0 and rows past the map give nullptr.
    if (row < 1 || static_cast<size_t>(row) >= m_gridRows.size())
        return nullptr;
    return &m_report.rows[m_gridRows[static_cast<size_t>(row)]];
}

bool ReportWindow::ChooseRow(qint64 row) {
    // The marked column decides which month an account row leads to.
    return ChooseCell(row, Grid ? Grid->ClickPosX : 0);
}

bool ReportWindow::ChooseCell(qint64 row, qint64 column) {
    const ledger::ReportRow* r = RowOfGrid(row);
    if (!r)
        return false;
    // This is a copy, so a column's month never changes the stored report.
    ledger::ReportSource source = r->source;
    const std::vector<size_t> columns = gridColumns(m_report);
    // When the source leads to an account and the cell's column carries a month, that month
    // replaces the row's own.
    if (source.leadsToAccount() && column >= 1 && static_cast<size_t>(column) <= columns.size())
        if (const QString& month = m_report.columns[columns[static_cast<size_t>(column) - 1]].monthText;
            !month.isEmpty())
            source.monthText = month;
    // An account's ledger is of a month: a row without one leads nowhere.
    if (!source.leadsToSlip() && !(source.leadsToAccount() && !source.monthText.isEmpty()))
        return false;
    emit SourceChosen(source, row);
    return true;
}

void ReportWindow::FollowBooks(const QString& basicPath, const QStringList& monthTexts) {
    // Without a books watcher nothing is followed.
    if (BooksWatcher* watcher = BooksWatcher::Of(this))
        watcher->Follow(this, basicPath, monthTexts, [this] { ReloadBooks(); });
}

void ReportWindow::ShowBooksProblem(const QString& message) {
    m_booksProblem = message;
    // The notice label is made once, over the grid's rectangle, and only when there is a grid and
    // a message to show.
    if (!ProblemNotice && !message.isEmpty() && Grid) {
        ProblemNotice = AddLabel(QStringLiteral("ProblemNotice"), QString(), Grid->geometry(), 24,
                                 Qt::AlignHCenter, QColor(89, 89, 89));
        ProblemNotice->setWordWrap(true);
    }
    if (ProblemNotice) {
        ProblemNotice->setText(message);
        ProblemNotice->setVisible(!message.isEmpty());
    }
    if (Grid)
        Grid->setVisible(message.isEmpty());
    if (GridScrollBar)
        GridScrollBar->setVisible(message.isEmpty());
}

ReportWindow::GridPlace ReportWindow::Place() const {
    // Without a grid the place is top 1, nothing marked.
    return {GridScrollBar ? GridScrollBar->value() : 1, Grid ? Grid->ClickPosY : 0};
}

void ReportWindow::RestorePlace(const GridPlace& place, bool keepMark) {
    if (!Grid || !GridScrollBar)
        return;
    // The scroll bar clamps the value to its range, and the grid's top row is then read back from
    // it. For example, a top of 120 against a maximum of 80 gives 80.
    GridScrollBar->setValue(place.top); // within the new range
    Grid->TopIndex = GridScrollBar->value();
    if (keepMark)
        Grid->ClickPosY = place.marked <= Grid->Cell.usedRows() ? place.marked : 0;
    Grid->update();
}

void ReportWindow::PrintButton_Pressed() {
    // Nothing to print: said before the print dialog, not after it.
    if (!m_booksProblem.isEmpty()) {
        if (reportError)
            reportError(m_booksProblem);
        return;
    }
    // The page options chosen hold from this print on; a print given up keeps the old ones.
    std::optional<PageStyle::Options> options;
    if (choosePageOptions) {
        // Starts from the options in force. Cancelling returns before anything is kept.
        options = PageStyle::Current().options;
        if (!choosePageOptions(*options))
            return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportDocumentName(m_report));
    PrintSettings::ApplyToPrinter(printer, Grobal::gPrintSettings);
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    // Kept only once the print dialog is accepted, so a print given up there keeps the old
    // options.
    if (options)
        PageStyle::KeepOptions(*options);
    if (!PrintReportToPrinter(printer, m_report)) {
        if (reportError)
            reportError(QStringLiteral("プリンタが開けませんでした"));
        return;
    }
    // The message is non-empty only when the print went to a PDF file.
    if (const QString done = PdfWrittenMessage(printer); !done.isEmpty() && reportDone)
        reportDone(done);
}

QString ReportWindow::SuggestedCsvName() const {
    const QString month = ledger::MonthArgument(m_report.monthText);
    // With no month the name is the title alone. Otherwise it is title_month, as in
    // 合計残高試算表_2014-05.csv.
    return month.isEmpty() ? m_report.title + QStringLiteral(".csv")
                           : QStringLiteral("%1_%2.csv").arg(m_report.title, month);
}

void ReportWindow::CsvButton_Pressed() {
    if (!m_booksProblem.isEmpty()) {
        if (reportError)
            reportError(m_booksProblem);
        return;
    }
    if (!chooseCsvFile)
        return;
    const std::optional<CsvTarget> target = chooseCsvFile(SuggestedCsvName());
    if (!target)
        return;
    // m_basicPath is passed along, and errors go to reportError.
    SaveCsv(ledger::ReportCsv(m_report), *target, m_basicPath, reportError);
}

double ReportWindow::FitInto(const QRect& available, const QRect& screen) {
    // Made once every control is in place: their rectangles are the layout.
    if (!m_fit)
        m_fit = new ScreenFit(this, this);
    m_fit->FitInto(available, screen);
    return m_fit->Factor();
}

void ReportWindow::PlaceOver(const QWidget* anchor) {
    // The anchor's screen, or else this window's own. Without a screen the window is only placed,
    // not fitted.
    if (const QScreen* screen = anchor ? anchor->window()->screen() : this->screen())
        FitInto(screen->availableGeometry(), screen->geometry());
    ViewWindow::PlaceOver(anchor);
}

/*
 * Builds and runs the monthly trend window. The constructor lays out the year box, the two form
 * buttons, the report grid and a chart under it, then loads the fiscal year's trend and marks a
 * first row. All state is m_trend and m_form: ShowYear reloads the trend, ShowForm switches the
 * form, and both call Rebuild to refill the grid before MarkAccount marks a row and DrawChart
 * redraws the chart for MarkedLine. Grid rows count from 1 and map to m_trend.lines by subtracting
 * one. PrintTrend asks which charts to add, sets up a printer and hands the pages to
 * PrintTrendToPrinter, while OpenTrendWindow keeps one trend window per ledger window.
 */
#include "TrendWindow.h"

#include "Canvas.h"
#include "Grobal.h"
#include "Menu.h"
#include "MonthViews.h"
#include "Mototyou.h"
#include "PrintSettings.h"
#include "TrendChart.h"
#include "TrendPrint.h"
#include "ViewList.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The window's size. The grid spans the width under the header row, and the chart takes what is
// left below it.
constexpr int kWidth = 1604, kHeight = 812;
constexpr int kGridLeft = 20, kGridTop = 58, kGridWidth = 1548, kGridHeight = 380;
// The chart starts 40 below the grid's foot, leaving room for the note labels, and ends 14 above
// the window's bottom: 58+380+40 = 478 at the top, and 812-478-14 = 320 tall.
constexpr int kChartTop = kGridTop + kGridHeight + 40, kChartHeight = kHeight - kChartTop - 14;

// Shows the wait cursor for the lifetime of a scope. Because the destructor restores it, the
// cursor comes back even if the load in that scope throws. Copying is deleted so that each object
// matches exactly one override push.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// The print choice: the table alone, the marked account's chart, or every
// moving account's chart, each on a page of its own after the table.
std::optional<TrendCharts> askCharts(QWidget* parent, const QString& marked) {
    QDialog dialog(parent);
    dialog.setWindowTitle(QStringLiteral("月次推移表の印刷"));
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("表のあとに印刷するグラフ:"), &dialog));
    auto* markedButton =
        new QRadioButton(marked.isEmpty() ? QStringLiteral("選択中の科目のグラフ（科目が選ばれていません）")
                                          : QStringLiteral("選択中の科目のグラフ（%1）").arg(marked),
                         &dialog);
    auto* moving = new QRadioButton(QStringLiteral("変動のある全科目のグラフ（1科目1ページ）"), &dialog);
    auto* none = new QRadioButton(QStringLiteral("グラフなし（表のみ）"), &dialog);
    // With no marked account the first choice cannot be taken, so the default falls to every
    // moving account's charts.
    markedButton->setEnabled(!marked.isEmpty());
    (marked.isEmpty() ? moving : markedButton)->setChecked(true);
    for (QRadioButton* b : {markedButton, moving, none})
        layout->addWidget(b);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("印刷..."));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // Cancel or closing the dialog gives nothing, and PrintTrend takes that as no print at all.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The three radio buttons share the dialog as their parent, so they are auto-exclusive; when
    // neither of the first two is checked, the answer is None.
    return markedButton->isChecked() ? TrendCharts::Marked
           : moving->isChecked()     ? TrendCharts::Moving
                                     : TrendCharts::None;
}

} // namespace

TrendWindow::TrendWindow(const QString& basicPath, int fiscalYear, const QString& account, QWidget* parent)
    : ReportWindow(QStringLiteral("TrendWindow"), QStringLiteral("月次推移表"), QSize(kWidth, kHeight),
                   parent),
      m_basicPath(basicPath) {
    SetBooksFolder(basicPath);
    AddLabel(QStringLiteral("Title"), QStringLiteral("月次推移表"), {20, 14, 180, 34}, 24);
    YearBox = AddYearBox({210, 15, 130, 32}, 18, fiscalYear);
    YearLabel =
        AddLabel(QStringLiteral("YearLabel"), ledger::TrendPeriodText(fiscalYear), {352, 16, 300, 30}, 18);

    BalanceButton = new QRadioButton(QStringLiteral("残高(&Z)"), this);
    BalanceButton->setObjectName(QStringLiteral("BalanceButton"));
    BalanceButton->setGeometry(680, 16, 90, 30);
    MovementButton = new QRadioButton(QStringLiteral("発生額(&H)"), this);
    MovementButton->setObjectName(QStringLiteral("MovementButton"));
    MovementButton->setGeometry(775, 16, 110, 30);
    for (QRadioButton* b : {BalanceButton, MovementButton})
        b->setFont(ResolveFont(QStringLiteral("System"), 18, false));
    // The group makes the two form buttons exclusive. Only BalanceButton's toggled signal is
    // connected, because it fires for every change of form in either direction.
    auto* forms = new QButtonGroup(this);
    forms->addButton(BalanceButton);
    forms->addButton(MovementButton);
    // Checked before the toggled connection is made, so ShowForm is not called here; m_form
    // already starts at Balance.
    BalanceButton->setChecked(true);

    // Buttons are right-aligned to the grid's right edge plus 16, each 128 wide with 12 between
    // them. That gives right = 20+1548+16 = 1584, so the close button is at 1456, print at 1316
    // and CSV at 1176.
    const int right = kGridLeft + kGridWidth + 16;
    AddCsvButton({right - 3 * 128 - 24, 14, 128, 36});
    // The trend prints its own way (the charts after the table): the same button, its own handler.
    PrintButton = AddButton(QStringLiteral("PrintButton"), QStringLiteral("印刷(&P)..."),
                            {right - 2 * 128 - 12, 14, 128, 36});
    connect(PrintButton, &QPushButton::clicked, this, &TrendWindow::PrintTrend);
    AddCloseButton({right - 128, 14, 128, 36});

    AddGrid(QStringLiteral("TrendList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::InBand);
    TrendList = Grid;
    // Note and EmptyNote share one place. Rebuild empties EmptyNote whenever Note has alarms, so
    // at most one of them shows text.
    Note = AddLabel(QStringLiteral("Note"), {}, {20, kGridTop + kGridHeight + 6, 1000, 26}, 14, Qt::AlignLeft,
                    AlarmColor());
    EmptyNote = AddLabel(QStringLiteral("EmptyNote"), {}, {20, kGridTop + kGridHeight + 6, 1000, 26}, 14,
                         Qt::AlignLeft, QColor(89, 89, 89));
    AddLabel(QStringLiteral("Hint"), QStringLiteral("月の金額をダブルクリックするとその月の元帳を表示します"),
             {right - 560, kGridTop + kGridHeight + 6, 560, 26}, 14, Qt::AlignRight, QColor(89, 89, 89));

    // The chart is created without a parent; the QChartView constructed with it takes ownership.
    Chart = new QChart;
    ChartView = new QChartView(Chart, this);
    ChartView->setObjectName(QStringLiteral("ChartView"));
    ChartView->setGeometry(kGridLeft, kChartTop, right - kGridLeft, kChartHeight);
    ChartView->setRenderHint(QPainter::Antialiasing);
    ChartView->setFrameShape(QFrame::Box);

    // A year the window already shows is skipped, so the box being set from inside ShowYear does
    // not start a second load.
    connect(YearBox, &QSpinBox::valueChanged, this, [this](int year) {
        if (year != m_trend.fiscalYear)
            ShowYear(year);
    });
    connect(BalanceButton, &QRadioButton::toggled, this,
            [this](bool on) { ShowForm(on ? ledger::TrendForm::Balance : ledger::TrendForm::Movement); });
    // The chart follows the mark: a click, or ↑ and ↓.
    connect(TrendList, &aList::CellChange, this, [this] { DrawChart(); });
    // Up and Down move the mark one row, clamped to rows 1..usedRows. For example, Up on row 1
    // stays on row 1.
    for (const auto& [key, step] : {std::pair{Qt::Key_Up, -1}, std::pair{Qt::Key_Down, 1}}) {
        auto* move = new QShortcut(QKeySequence(key), this);
        connect(move, &QShortcut::activated, this, [this, s = step] {
            MarkAccount(std::clamp<qint64>(TrendList->ClickPosY + s, 1, TrendList->Cell.usedRows()));
        });
    }
    // A double-click's source carries the month and the account; the row number is not needed
    // here.
    connect(this, &ReportWindow::SourceChosen, this, [this](const ledger::ReportSource& source, qint64) {
        emit LedgerChosen(source.monthText, source.account);
    });

    // This first load has no busy cursor of its own; OpenTrendWindow wraps the whole construction
    // in one.
    m_trend = ledger::LoadTrend(m_basicPath, fiscalYear, ledger::Chart(m_basicPath));
    Rebuild();
    // The account asked for, else the first that moved in the year.
    qint64 first = 0;
    // Stops at the first match, and line i becomes row i+1. With no match, row 1 is marked if the
    // grid has rows; otherwise row 0 is passed, which MarkAccount leaves unmarked while still
    // drawing the chart.
    for (size_t i = 0; i < m_trend.lines.size() && first == 0; ++i)
        if (account.isEmpty() ? m_trend.lines[i].moved : m_trend.lines[i].account.name == account)
            first = static_cast<qint64>(i) + 1;
    MarkAccount(first > 0 ? first : std::min<qint64>(1, TrendList->Cell.usedRows()));
}

std::optional<size_t> TrendWindow::MarkedLine() const {
    // ClickPosY counts grid rows from 1. Rows beyond m_trend.lines give nothing.
    const qint64 row = TrendList->ClickPosY;
    if (row < 1 || static_cast<size_t>(row) > m_trend.lines.size())
        return std::nullopt;
    return static_cast<size_t>(row) - 1;
}

void TrendWindow::ShowYear(int fiscalYear) {
    // The marked account is kept by name before the reload, because its line position may differ
    // in the other year.
    const std::optional<size_t> marked = MarkedLine();
    const QString account = marked ? m_trend.lines[*marked].account.name : QString();
    {
        const BusyCursor busy; // twelve months of books take a moment
        m_trend = ledger::LoadTrend(m_basicPath, fiscalYear, ledger::Chart(m_basicPath));
    }
    // Setting the box fires valueChanged, whose handler does nothing because m_trend already holds
    // this year.
    if (YearBox->value() != fiscalYear)
        YearBox->setValue(fiscalYear);
    Rebuild();
    // When the account is found, MarkAccount marks it and draws its chart. Otherwise only the
    // chart is redrawn, for whatever row MarkedLine now reads.
    for (size_t i = 0; i < m_trend.lines.size(); ++i)
        if (m_trend.lines[i].account.name == account)
            return MarkAccount(static_cast<qint64>(i) + 1);
    DrawChart();
}

void TrendWindow::ShowForm(ledger::TrendForm form) {
    // Returning here also ends the re-entry from setChecked below, which fires BalanceButton's
    // toggled handler with the form just stored.
    if (form == m_form)
        return;
    m_form = form;
    if ((form == ledger::TrendForm::Balance) != BalanceButton->isChecked())
        (form == ledger::TrendForm::Balance ? BalanceButton : MovementButton)->setChecked(true);
    // The row number is kept across Rebuild. MarkedLine maps rows to m_trend.lines whatever the
    // form, so the same row keeps the same account.
    const qint64 row = TrendList->ClickPosY;
    Rebuild();
    MarkAccount(row);
}

void TrendWindow::ReloadBooks() {
    // The grid's place is saved before ShowYear rebuilds the grid and is restored afterwards.
    const GridPlace place = Place();
    ShowYear(m_trend.fiscalYear); // the marked account stays marked
    RestorePlace(place, false);
}

// Refills the grid from m_trend in m_form and resets the title, the year label and both notes;
// marking a row and drawing the chart are left to the caller.
void TrendWindow::Rebuild() {
    QStringList months;
    for (const ledger::Month& m : m_trend.months)
        months << m.label();
    FollowBooks(m_basicPath, months);
    const ledger::Report report = ledger::TrendReport(m_trend, m_form);
    setWindowTitle(report.title);
    YearLabel->setText(ledger::TrendPeriodText(m_trend.fiscalYear));
    Note->setText(report.alarms.join(QStringLiteral("。")));
    // Months without books are listed only when there are no alarms. If all twelve are missing, 全月
    // is shown instead of the whole list.
    QStringList empty;
    for (int i = 0; i < ledger::kTrendMonths; ++i)
        if (!m_trend.hasBooks[static_cast<size_t>(i)])
            empty << ledger::TrendMonthHeading(m_trend.months[static_cast<size_t>(i)]);
    EmptyNote->setText(empty.isEmpty() || !report.alarms.isEmpty()
                           ? QString()
                           : QStringLiteral("帳簿のない月（%1）は記帳なしとして表示しています")
                                 .arg(empty.size() == ledger::kTrendMonths
                                          ? QStringLiteral("全月")
                                          : empty.join(QStringLiteral("、"))));
    ShowReport(report);
}

void TrendWindow::MarkAccount(qint64 row) {
    // A row outside 1..usedRows leaves the grid's mark untouched, but the chart is still redrawn;
    // it shows no account when MarkedLine gives nothing.
    if (row >= 1 && row <= TrendList->Cell.usedRows())
        TrendList->MarkRow(row);
    DrawChart();
}

void TrendWindow::DrawChart() {
    const std::optional<size_t> line = MarkedLine();
    // With no marked line, a null pointer is passed, so the chart shows no account.
    ShowTrendOnChart(*Chart, m_trend, line ? &m_trend.lines[*line] : nullptr, m_form);
}

QString TrendWindow::SuggestedCsvName() const {
    return ledger::TrendCsvName(m_trend.fiscalYear, m_form);
}

void TrendWindow::PrintTrend() {
    const std::optional<size_t> marked = MarkedLine();
    // When chooseCharts is set, it replaces the dialog.
    const std::optional<TrendCharts> charts =
        chooseCharts ? chooseCharts()
                     : askCharts(this, marked ? m_trend.lines[*marked].account.name : QString());
    if (!charts)
        return;
    std::vector<size_t> lines;
    // A Marked choice with no marked row leaves lines empty, so only the table prints, as with
    // None.
    if (*charts == TrendCharts::Marked && marked)
        lines = {*marked};
    else if (*charts == TrendCharts::Moving)
        lines = LinesWithMovement(m_trend);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ledger::TrendTitle(m_form));
    // The saved print settings pass through TrendPageSetup first, so the print dialog opens on the
    // trend's page setup.
    PrintSettings::ApplyToPrinter(printer, TrendPageSetup(Grobal::gPrintSettings));
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    // PdfWrittenMessage is asked only after a successful print, and an empty text shows nothing.
    // Either report is skipped if its callback is unset.
    if (!PrintTrendToPrinter(printer, m_trend, m_form, lines)) {
        if (reportError)
            reportError(QStringLiteral("プリンタが開けませんでした"));
    } else if (const QString done = PdfWrittenMessage(printer); !done.isEmpty() && reportDone) {
        reportDone(done);
    }
}

void InstallTrendWindow(Mototyou& window) {
    // The entry is enabled and connected only when the menu has it.
    if (QAction* a = Menu::Instance()->Entry(QStringLiteral("Trend"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &window, [&window] { OpenTrendWindow(window); });
    }
}

TrendWindow* OpenTrendWindow(Mototyou& window) {
    // The fiscal year comes from the ledger window's date text; when that text does not read as a
    // month, today's month decides.
    const std::optional<ledger::Month> month = ledger::Month::FromLabel(window.DateField->text());
    const QDate today = QDate::currentDate();
    const int year = month ? month->fiscalYear() : ledger::Month{today.year(), today.month()}.fiscalYear();
    TrendWindow* view = nullptr;
    {
        const BusyCursor busy;
        // Construction reads the year's books, so the wait cursor covers it.
        view = new TrendWindow(window.session().dataFolder(), year, window.KamokuName->text().trimmed(),
                               &window);
    }
    QObject::connect(view, &TrendWindow::LedgerChosen, &window,
                     [&window](const QString& monthText, const QString& account) {
                         ShowAccountLedger(window, monthText, account);
                     });
    // Earlier trend windows of this ledger window are closed. The new window is also a direct
    // child, which is why it is skipped.
    for (TrendWindow* old : window.findChildren<TrendWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (old != view)
            old->close();
    // Each trend window deletes itself when closed, including the old ones closed just above.
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->PlaceOver(&window);
    view->show();
    view->raise();
    view->activateWindow();
    // Neither the year nor the form takes the arrow keys: they move the mark.
    view->setFocus();
    return view;
}

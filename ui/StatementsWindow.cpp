/*
 * Builds the 決算書 window: a fiscal-year spin box, two month combos in April-first order, the 前期比較
 * and △ check boxes, a tab per statement, and the statement grid. Each control change runs
 * Rebuild. Rebuild reads the chart, the classification and the books, builds the balance sheet or
 * the income statement into m_statement, and shows its report. m_building lets ShowStatement set
 * several controls and still rebuild once. The free functions hook the ledger window's menu
 * entries, keep one statements window per ledger window, and route double-clicks and
 * classification changes to period ledgers and reloads.
 */
#include "StatementsWindow.h"

#include "AccountClasses.h"
#include "ClassesWindow.h"
#include "Grobal.h"
#include "Menu.h"
#include "Mototyou.h"
#include "PeriodLedgerWindow.h"
#include "PrintSettings.h"
#include "ReportPrint.h"
#include "StatementsPrint.h"
#include "ViewList.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

namespace {

constexpr int kWidth = 1000, kHeight = 820;
// The grid's place in window pixels; the red note sits 6 pixels under it, and the buttons line up
// with its right edge.
constexpr int kGridLeft = 20, kGridTop = 104, kGridWidth = 944, kGridHeight = 600;

// Shows the wait cursor for the scope it lives in. The destructor restores the cursor on every
// exit from that scope, exceptions included.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Item i is labelled (i + 3) % 12 + 1: 0 gives 4月, 8 gives 12月, 9 gives 1月, 11 gives 3月.
QComboBox* monthBox(QWidget* parent, const QString& name, const QRect& geometry) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setFont(ResolveFont(QStringLiteral("System"), 16, false));
    for (int i = 0; i < ledger::kTrendMonths; ++i)
        box->addItem(QStringLiteral("%1月").arg((i + 3) % 12 + 1));
    return box;
}

// The inverse of the combo labels: 4月 gives (4 + 8) % 12 = 0, 12月 gives 8, 1月 gives 9, 3月 gives
// 11.
int monthIndex(const ledger::Month& m) {
    return (m.month + 8) % 12; // April first
}

} // namespace

StatementsWindow::StatementsWindow(const QString& basicPath, const ledger::Month& month, QWidget* parent)
    : ReportWindow(QStringLiteral("StatementsWindow"), QStringLiteral("決算書"), QSize(kWidth, kHeight),
                   parent),
      m_basicPath(basicPath) {
    SetBooksFolder(basicPath);
    YearBox = AddYearBox({20, 14, 120, 32}, 16, month.fiscalYear());
    FromBox = monthBox(this, QStringLiteral("FromBox"), {150, 14, 80, 32});
    AddLabel(QStringLiteral("Through"), QStringLiteral("〜"), {234, 16, 24, 30}, 16);
    MonthBox = monthBox(this, QStringLiteral("MonthBox"), {258, 14, 80, 32});
    // The controls are set before any signal is connected, so building the window rebuilds only
    // once, at the end. FromBox stays at 4月.
    MonthBox->setCurrentIndex(monthIndex(month));
    CompareBox = new QCheckBox(QStringLiteral("前期比較(&H)"), this);
    CompareBox->setObjectName(QStringLiteral("CompareBox"));
    CompareBox->setGeometry(356, 16, 110, 30);
    TriangleBox = new QCheckBox(QStringLiteral("損失を△で表示(&D)"), this);
    TriangleBox->setObjectName(QStringLiteral("TriangleBox"));
    TriangleBox->setGeometry(470, 16, 170, 30);
    for (QCheckBox* b : {CompareBox, TriangleBox})
        b->setFont(ResolveFont(QStringLiteral("System"), 16, false));

    Tabs = new QTabBar(this);
    Tabs->setObjectName(QStringLiteral("Tabs"));
    Tabs->addTab(QStringLiteral("貸借対照表"));
    Tabs->addTab(QStringLiteral("損益計算書"));
    Tabs->setGeometry(20, 62, 300, 38);
    Tabs->setFont(ResolveFont(QStringLiteral("System"), 16, false));

    const int right = kGridLeft + kGridWidth + 16;
    ClassesButton = AddButton(QStringLiteral("ClassesButton"), QStringLiteral("科目区分(&K)..."),
                              {right - 4 * 120 - 24, 62, 120, 36});
    AddCsvButton({right - 3 * 120 - 16, 62, 120, 36});
    PrintButton = AddButton(QStringLiteral("PrintButton"), QStringLiteral("印刷(&P)..."),
                            {right - 2 * 120 - 8, 62, 120, 36});
    connect(PrintButton, &QPushButton::clicked, this, &StatementsWindow::PrintStatement);
    AddCloseButton({right - 120, 62, 120, 36});
    AddLabel(QStringLiteral("DateLabel"), {}, {650, 16, right - 650, 30}, 16, Qt::AlignRight);

    AddGrid(QStringLiteral("StatementList"), {kGridLeft, kGridTop, kGridWidth, kGridHeight},
            ReportTotals::InRows);
    Note = AddLabel(QStringLiteral("Note"), {}, {20, kGridTop + kGridHeight + 6, right - 20, 80}, 14,
                    Qt::AlignLeft | Qt::AlignTop, AlarmColor());
    Note->setWordWrap(true);
    AddLabel(QStringLiteral("Hint"), QStringLiteral("科目をダブルクリックするとその期間元帳を表示します"),
             {right - 520, kHeight - 26, 520, 22}, 13, Qt::AlignRight, QColor(89, 89, 89));

    // Every control that changes what is shown runs the same full rebuild.
    auto rebuild = [this] { Rebuild(); };
    connect(YearBox, &QSpinBox::valueChanged, this, rebuild);
    connect(FromBox, &QComboBox::currentIndexChanged, this, rebuild);
    connect(MonthBox, &QComboBox::currentIndexChanged, this, rebuild);
    connect(CompareBox, &QCheckBox::toggled, this, rebuild);
    connect(TriangleBox, &QCheckBox::toggled, this, rebuild);
    connect(Tabs, &QTabBar::currentChanged, this, rebuild);
    connect(ClassesButton, &QPushButton::clicked, this, &StatementsWindow::ClassesChosen);
    // A double-click on an account asks for its 期間元帳 over the months of the statement last built.
    connect(this, &ReportWindow::SourceChosen, this, [this](const ledger::ReportSource& source, qint64) {
        emit PeriodLedgerChosen(source.account, m_statement.from, m_statement.to);
    });
    Rebuild();
}

ledger::StatementKind StatementsWindow::Kind() const {
    return Tabs->currentIndex() == 1 ? ledger::StatementKind::IncomeStatement
                                     : ledger::StatementKind::BalanceSheet;
}

// The combo index picks the month from the chosen fiscal year's months; an index of -1 from an
// empty combo is read as 0.
ledger::Month StatementsWindow::chosenMonth(const QComboBox* box) const {
    return ledger::FiscalYearMonths(YearBox->value())[static_cast<size_t>(std::max(0, box->currentIndex()))];
}

void StatementsWindow::ShowStatement(ledger::StatementKind kind, const ledger::Month& from,
                                     const ledger::Month& to, bool compare) {
    // While the flag is set, the rebuilds that each setter's signal asks for return at once; the
    // single Rebuild at the end does the work.
    m_building = true;
    Tabs->setCurrentIndex(kind == ledger::StatementKind::IncomeStatement ? 1 : 0);
    YearBox->setValue(to.fiscalYear());
    MonthBox->setCurrentIndex(monthIndex(to));
    // The first month is kept only when it lies in the same fiscal year and is not after the last
    // month; otherwise the statement starts at 4月.
    FromBox->setCurrentIndex(from.fiscalYear() == to.fiscalYear() && from <= to ? monthIndex(from) : 0);
    CompareBox->setChecked(compare);
    m_building = false;
    Rebuild();
}

void StatementsWindow::Rebuild() {
    if (m_building)
        return;
    const bool income = Kind() == ledger::StatementKind::IncomeStatement;
    FromBox->setEnabled(income);
    TriangleBox->setEnabled(income);
    // The first month is never after the month.
    if (FromBox->currentIndex() > MonthBox->currentIndex()) {
        // The signal is blocked, so moving the first month does not start a second Rebuild inside
        // this one.
        const QSignalBlocker quiet(FromBox);
        FromBox->setCurrentIndex(MonthBox->currentIndex());
    }
    const ledger::Month to = chosenMonth(MonthBox);
    // A balance sheet always runs from April of the fiscal year; only the income statement takes
    // its first month from FromBox.
    const ledger::Month from = income ? chosenMonth(FromBox) : ledger::Month{to.fiscalYear(), 4};
    const bool compare = CompareBox->isChecked();
    const ledger::Chart chart(m_basicPath);
    const ledger::Classification classes =
        ledger::Classify(chart.Accounts(), ledger::SavedClasses(m_basicPath));
    {
        const BusyCursor busy; // a year of months takes a moment
        const ledger::StatementBooks books = ledger::LoadStatementBooks(m_basicPath, chart, to, compare);
        m_statement = income ? ledger::BuildIncomeStatement(books, classes, from, to)
                             : ledger::BuildBalanceSheet(books, classes, to);
    }
    QStringList months;
    // The books followed are every month from April through the last month, plus the same month a
    // year earlier when comparing, unless that year is before kFirstYear. To 6月 with 前期比較 gives
    // six labels.
    for (ledger::Month m{to.fiscalYear(), 4}; m <= to; m = m.next()) {
        months << m.label();
        if (compare && m.year > ledger::Month::kFirstYear)
            months << ledger::Month{m.year - 1, m.month}.label();
    }
    FollowBooks(m_basicPath, months);

    ledger::StatementLook look;
    look.triangleLosses = TriangleBox->isChecked();
    const ledger::Report report = ledger::StatementReport(m_statement, look);
    setWindowTitle(QStringLiteral("決算書 — %1").arg(report.title));
    if (auto* date = findChild<QLabel*>(QStringLiteral("DateLabel")))
        date->setText(report.periodText);
    // The report's own alarms come first, then a note when a comparison was asked for but the
    // previous year's books are missing.
    QStringList notes = report.alarms;
    if (m_statement.compared && !m_statement.previousBooks)
        notes << QStringLiteral("前期の帳簿がないため、前期の欄は空です");
    Note->setText(notes.join(QLatin1Char('\n')));
    // An empty chart becomes the window's books problem; PrintStatement refuses to print while a
    // problem is set. Otherwise the problem is cleared.
    if (chart.recordCount() == 0)
        ShowBooksProblem(QStringLiteral("勘定科目のファイルがありません"));
    else
        ShowBooksProblem({});
    ShowReport(report);
}

// Rebuilding replaces the grid's rows, so the scroll and mark are saved first and put back
// afterwards.
void StatementsWindow::ReloadBooks() {
    const GridPlace place = Place();
    Rebuild();
    RestorePlace(place);
}

QString StatementsWindow::SuggestedCsvName() const {
    return ledger::StatementCsvName(m_statement.kind, m_statement.to.argument());
}

void StatementsWindow::PrintStatement() {
    // While the books have a problem, the message goes to reportError, if one is set, and nothing
    // is printed.
    if (!BooksProblem().isEmpty()) {
        if (reportError)
            reportError(BooksProblem());
        return;
    }
    // Page options are asked only when a chooser is set; declining it cancels printing, and
    // accepting keeps the options as the current style.
    if (choosePageOptions) {
        PageStyle::Options options = PageStyle::Current().options;
        if (!choosePageOptions(options))
            return;
        PageStyle::KeepOptions(options);
    }
    ledger::StatementLook look;
    look.triangleLosses = TriangleBox->isChecked();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(ReportDocumentName(StatementPaper(m_statement, look)));
    PrintSettings::ApplyToPrinter(printer, StatementPageSetup(m_statement.kind, Grobal::gPrintSettings));
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    // A printer that does not open is reported only when reportError is set.
    if (!PrintStatementToPrinter(printer, m_statement, look) && reportError)
        reportError(QStringLiteral("プリンタが開けませんでした"));
}

// Each menu entry is enabled and connected only if the menu has it.
void InstallStatementsWindow(Mototyou& window) {
    if (QAction* a = Menu::Instance()->Entry(QStringLiteral("Statements"))) {
        a->setEnabled(true);
        QObject::connect(a, &QAction::triggered, &window, [&window] { OpenStatementsWindow(window); });
    }
    if (QAction* a = Menu::Instance()->Entry(QStringLiteral("AccountClasses"))) {
        a->setEnabled(true);
        // A classification change from the menu reloads every statements window that is a direct
        // child of the ledger window.
        QObject::connect(a, &QAction::triggered, &window, [&window] {
            // The open statements follow the classes as they are confirmed.
            ClassesWindow* classes = OpenClassesWindow(&window, window.session().dataFolder());
            QObject::connect(classes, &ClassesWindow::ClassesChanged, &window, [&window] {
                for (StatementsWindow* view :
                     window.findChildren<StatementsWindow*>(QString(), Qt::FindDirectChildrenOnly))
                    view->ReloadBooks();
            });
        });
    }
}

StatementsWindow* OpenStatementsWindow(Mototyou& window) {
    const QDate today = QDate::currentDate();
    // The statements run to the ledger window's month; if its date field holds no month label,
    // today's month is used.
    const ledger::Month month = ledger::Month::FromLabel(window.DateField->text())
                                    .value_or(ledger::Month{today.year(), today.month()});
    StatementsWindow* view = nullptr;
    {
        const BusyCursor busy;
        // The constructor already loads the books for its first Rebuild, so the wait cursor covers
        // it.
        view = new StatementsWindow(window.session().dataFolder(), month, &window);
    }
    QObject::connect(view, &StatementsWindow::PeriodLedgerChosen, &window,
                     [&window](const QString& account, const ledger::Month& from, const ledger::Month& to) {
                         PeriodLedgerWindow* ledgerView =
                             OpenPeriodLedgerWindow(&window, window.session().dataFolder(), to.label());
                         if (!ledgerView)
                             return;
                         ledgerView->SelectPeriod(from.year, from.month, to.year, to.month);
                         ledgerView->SelectAccount(account);
                     });
    // A classification opened from the statements window reloads only that window when the classes
    // change.
    QObject::connect(view, &StatementsWindow::ClassesChosen, &window, [view, &window] {
        ClassesWindow* classes = OpenClassesWindow(view, window.session().dataFolder());
        QObject::connect(classes, &ClassesWindow::ClassesChanged, view, &StatementsWindow::ReloadBooks);
    });
    // Any earlier statements window of this ledger window is closed, so only the new one stays
    // open.
    for (StatementsWindow* old :
         window.findChildren<StatementsWindow*>(QString(), Qt::FindDirectChildrenOnly))
        if (old != view)
            old->close();
    view->setAttribute(Qt::WA_DeleteOnClose);
    view->PlaceOver(&window);
    view->show();
    view->raise();
    view->activateWindow();
    return view;
}

#include "PeriodLedgerWindow.h"

#include "AmountCells.h"
#include "Canvas.h"
#include "Grobal.h"
#include "Month.h"
#include "OutputFile.h"
#include "PeriodPrint.h"
#include "PrintSettings.h"
#include "aList.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace {

QFont systemFont(int size) {
    return ResolveFont(QStringLiteral("System"), size, false);
}

int monthKey(int year, int month) {
    return year * 100 + month;
}

// The fiscal years the data folder holds books for.
std::set<int> fiscalYearsWithBooks(const QString& basicPath) {
    std::set<int> years;
    static const QRegularExpression fileName(QStringLiteral("^(振伝|繰越)(\\d{4}):(\\d{2})$"));
    const QDir books(basicPath + QStringLiteral("振替伝票データ"));
    for (const QString& year : books.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : QDir(books.filePath(year)).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = fileName.match(file);
            const int month = m.hasMatch() ? m.captured(3).toInt() : 0;
            if (month >= 1 && month <= 12)
                years.insert(ledger::FiscalYearOf(m.captured(2).toInt(), month));
        }
    }
    return years;
}

} // namespace

QColor PeriodLedgerWindow::MonthTotalColor() {
    return QColor(216, 216, 216);
}
QColor PeriodLedgerWindow::CumulativeColor() {
    return QColor(242, 242, 242);
}

PeriodLedgerWindow::PeriodLedgerWindow(const QString& basicPath, const QString& monthText, QWidget* parent)
    : QWidget(parent, Qt::Window), m_basicPath(basicPath) {
    setObjectName(QStringLiteral("PeriodLedgerWindow"));
    setWindowTitle(QStringLiteral("期間元帳"));
    setFixedSize(1236, 700);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    KamokuName = new QLabel(this);
    KamokuName->setObjectName(QStringLiteral("KamokuName"));
    KamokuName->setGeometry(20, 16, 400, 34);
    KamokuName->setFont(systemFont(24));

    FirstMonth = new QComboBox(this);
    FirstMonth->setObjectName(QStringLiteral("FirstMonth"));
    FirstMonth->setGeometry(470, 17, 150, 30);
    FirstMonth->setFont(systemFont(16));
    auto* between = new QLabel(QStringLiteral("〜"), this);
    between->setGeometry(624, 17, 24, 30);
    between->setAlignment(Qt::AlignCenter);
    between->setFont(systemFont(16));
    LastMonth = new QComboBox(this);
    LastMonth->setObjectName(QStringLiteral("LastMonth"));
    LastMonth->setGeometry(652, 17, 150, 30);
    LastMonth->setFont(systemFont(16));

    PrintButton = new QPushButton(QStringLiteral("印刷..."), this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setGeometry(950, 14, 128, 36);
    PrintButton->setFont(systemFont(18));
    CsvButton = new QPushButton(QStringLiteral("CSV保存..."), this);
    CsvButton->setObjectName(QStringLiteral("CsvButton"));
    CsvButton->setGeometry(1088, 14, 128, 36);
    CsvButton->setFont(systemFont(18));

    AccountList = new QListWidget(this);
    AccountList->setObjectName(QStringLiteral("AccountList"));
    AccountList->setGeometry(20, 58, 170, 600);
    AccountList->setFont(systemFont(16));

    // The grid as the ledger window's list has it, with the slip column after the balance.
    PeriodList = new aList(this);
    PeriodList->setObjectName(QStringLiteral("PeriodList"));
    PeriodList->setGeometry(200, 58, 1000, 600);
    PeriodList->setFocusPolicy(Qt::NoFocus);
    PeriodList->TextFont = QStringLiteral("アニト-Ｌ等幅");
    PeriodList->TextSize = 18;
    PeriodList->ColumnCount = ledger::kPeriodColumns;
    PeriodList->ColumnWidths(QStringLiteral("5,12,1,29,6,13,13,13,9"));
    PeriodList->ColumnHeaders(QStringLiteral("日付,科目,,摘　　　要,,借方,貸方,残高,伝票"));
    PeriodList->ColumnMasks(QStringLiteral("@,@,@,@,@,@,@,@,@"));
    PeriodList->EditMode = 1;
    KeepAmountsWhole(*PeriodList, {6, 7, 8});
    MarkOddAmounts(*PeriodList, {6, 7});
    PeriodList->RowBackground = [this](qint64 row) {
        if (row < 1 || row > m_ledger.Cell.usedRows())
            return QColor();
        switch (m_ledger.kind(static_cast<int>(row))) {
        case ledger::PeriodRowKind::MonthTotal:
            return MonthTotalColor();
        case ledger::PeriodRowKind::Cumulative:
            return CumulativeColor();
        default:
            return QColor();
        }
    };

    PeriodListScrollBar = new QScrollBar(Qt::Vertical, this);
    PeriodListScrollBar->setObjectName(QStringLiteral("PeriodListScrollBar"));
    PeriodListScrollBar->setGeometry(1200, 58, 16, 600);
    PeriodListScrollBar->setRange(1, 1);
    PeriodListScrollBar->setSingleStep(1);
    PeriodListScrollBar->setPageStep(10);
    PeriodListScrollBar->setTracking(false); // as the ledger window's list: follows when let go
    PeriodList->ScrollBar = PeriodListScrollBar;

    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("Message"));
    Message->setGeometry(200, 664, 1016, 24);
    Message->setFont(systemFont(16));
    QPalette red = Message->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    Message->setPalette(red);

    m_accounts = ledger::Chart(basicPath).Accounts();
    for (const ledger::ChartAccount& a : m_accounts)
        AccountList->addItem(a.name);
    FillMonths(monthText);
    if (!m_accounts.empty()) // the first account of the chart to begin with
        AccountList->setCurrentRow(0);

    connect(AccountList, &QListWidget::currentRowChanged, this, &PeriodLedgerWindow::Rebuild);
    connect(FirstMonth, &QComboBox::currentIndexChanged, this, &PeriodLedgerWindow::Rebuild);
    connect(LastMonth, &QComboBox::currentIndexChanged, this, &PeriodLedgerWindow::Rebuild);
    connect(PrintButton, &QPushButton::clicked, this, &PeriodLedgerWindow::PrintButton_Pressed);
    connect(CsvButton, &QPushButton::clicked, this, &PeriodLedgerWindow::CsvButton_Pressed);
    connect(PeriodList, &aList::MouseWheel, this,
            [this](int deltaY) { PeriodListScrollBar->setValue(PeriodListScrollBar->value() + deltaY); });
    connect(PeriodListScrollBar, &QScrollBar::valueChanged, this,
            &PeriodLedgerWindow::PeriodListScrollBar_ValueChanged);

    choosePrinter = [this](QPrinter& printer) { return AskPrinter(this, printer); };
    chooseCsvFile = [this](const QString& suggested) { return AskCsvTarget(this, suggested); };
    reportError = [this](const QString& message) { ShowProblem(this, message); };
    Rebuild();
}

void PeriodLedgerWindow::FillMonths(const QString& monthText) {
    const int year = ledger::MonthYear(monthText).toInt();
    const int month = ledger::MonthMonth(monthText).toInt();
    const bool known = year > 0 && month >= 1 && month <= 12;
    std::set<int> years = fiscalYearsWithBooks(m_basicPath);
    if (known)
        years.insert(ledger::FiscalYearOf(year, month));
    for (const int fiscalYear : years)
        for (const QString& text : ledger::FiscalYearPeriod(fiscalYear).monthTexts()) {
            const int y = ledger::MonthYear(text).toInt(), m = ledger::MonthMonth(text).toInt();
            if (!ledger::Month::InRange(y, m))
                continue; // 1919's April to December, before the first month of any ledger
            const int key = monthKey(y, m);
            FirstMonth->addItem(text.left(8), key);
            LastMonth->addItem(text.left(8), key);
        }
    // From April of the window's fiscal year to the window's month.
    if (known) {
        FirstMonth->setCurrentIndex(FirstMonth->findData(std::max(
            monthKey(ledger::FiscalYearOf(year, month), 4), monthKey(ledger::Month::kFirstYear, 1))));
        LastMonth->setCurrentIndex(LastMonth->findData(monthKey(year, month)));
    }
}

bool PeriodLedgerWindow::SelectAccount(const QString& name) {
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].name == name) {
            AccountList->setCurrentRow(static_cast<int>(i));
            return true;
        }
    return false;
}

bool PeriodLedgerWindow::SelectPeriod(int firstYear, int firstMonth, int lastYear, int lastMonth) {
    const int first = FirstMonth->findData(monthKey(firstYear, firstMonth));
    const int last = LastMonth->findData(monthKey(lastYear, lastMonth));
    if (first < 0 || last < 0)
        return false;
    {
        const QSignalBlocker blockFirst(FirstMonth), blockLast(LastMonth);
        FirstMonth->setCurrentIndex(first);
        LastMonth->setCurrentIndex(last);
    }
    Rebuild();
    return true;
}

void PeriodLedgerWindow::Rebuild() {
    const int row = AccountList->currentRow();
    const int first = FirstMonth->currentData().toInt(), last = LastMonth->currentData().toInt();
    QString problem;
    m_period = first > 0 && last > 0
                   ? ledger::MakePeriod(first / 100, first % 100, last / 100, last % 100, &problem)
                   : std::nullopt;
    Message->setText(problem);
    if (m_period && row >= 0 && row < static_cast<int>(m_accounts.size())) {
        const ledger::ChartAccount& account = m_accounts[static_cast<size_t>(row)];
        ledger::BuildPeriodLedger(ledger::LoadPeriod(m_cache, m_basicPath, *m_period), account.name,
                                  account.colorCode, m_period->label(), m_ledger);
        KamokuName->setText(account.name);
    } else {
        ledger::BuildPeriodLedger({}, QString(), 0, QString(), m_ledger);
        KamokuName->setText(row >= 0 && row < static_cast<int>(m_accounts.size())
                                ? m_accounts[static_cast<size_t>(row)].name
                                : QString());
    }
    ShowLedger();
}

void PeriodLedgerWindow::ShowLedger() {
    PeriodList->Cell = m_ledger.Cell;
    PeriodList->ClickPosY = 0;
    const bool shown = m_ledger.Cell.usedRows() > 0;
    PrintButton->setEnabled(shown);
    CsvButton->setEnabled(shown);
    // The grid learns how many lines it shows when it paints.
    if (PeriodList->RowCount <= 0)
        PeriodList->grab();
    // Every row can be brought into view: the last row may become the last visible line.
    const int lastTop =
        m_ledger.Cell.usedRows() - static_cast<int>(std::max<qint64>(PeriodList->RowCount, 0));
    PeriodListScrollBar->setMaximum(std::max(1, lastTop));
    PeriodListScrollBar->setValue(1);
    PeriodList->TopIndex = 1;
    PeriodList->aListRefresh();
}

void PeriodLedgerWindow::PeriodListScrollBar_ValueChanged() {
    PeriodList->TopIndex = PeriodListScrollBar->value();
    PeriodList->aListRefresh();
}

void PeriodLedgerWindow::PrintButton_Pressed() {
    if (m_ledger.Cell.usedRows() < 1)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("期間元帳 %1 %2").arg(m_ledger.account, m_ledger.label));
    PrintSettings::ApplyToPrinter(printer, Grobal::gPrintSettings);
    // A cancelled print dialog is the user's answer, not a fault.
    if (!choosePrinter || !choosePrinter(printer))
        return;
    if (!PrintPeriodLedgerToPrinter(printer, m_ledger) && reportError)
        reportError(QStringLiteral("プリンタが開けませんでした"));
}

void PeriodLedgerWindow::CsvButton_Pressed() {
    if (m_ledger.Cell.usedRows() < 1 || !m_period || !chooseCsvFile)
        return;
    const QString suggested = QStringLiteral("期間元帳_%1_%2-%3_%4-%5.csv")
                                  .arg(m_ledger.account)
                                  .arg(m_period->firstYear)
                                  .arg(m_period->firstMonth, 2, 10, QLatin1Char('0'))
                                  .arg(m_period->lastYear)
                                  .arg(m_period->lastMonth, 2, 10, QLatin1Char('0'));
    const std::optional<CsvTarget> target = chooseCsvFile(suggested);
    if (!target)
        return;
    SaveCsv(ledger::PeriodLedgerCsv(m_ledger), *target, m_basicPath, reportError);
}

PeriodLedgerWindow* OpenPeriodLedgerWindow(QWidget* parent, const QString& basicPath,
                                           const QString& monthText) {
    auto* window = new PeriodLedgerWindow(basicPath, monthText, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return window;
}

/*
 * Builds the period ledger window on top of ReportWindow: an account list, two month boxes and the
 * shared grid, with the ledger recomputed whenever any of them changes. FillMonths fills both
 * boxes with the months of every fiscal year that has books, and each item carries a
 * year*100+month key that KeepInOneYear and Rebuild read back. Rebuild turns the chosen keys into
 * a Period, loads those months through m_cache, builds m_ledger for the selected account, shows it
 * and hands the months to FollowBooks. A chosen grid line opens its slip from the same cache.
 */
#include "PeriodLedgerWindow.h"

#include "Canvas.h"
#include "Month.h"
#include "SlipWindow.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>

#include <algorithm>
#include <set>

namespace {

QFont systemFont(int size) {
    return ResolveFont(QStringLiteral("System"), size, false);
}

// The key is year*100+month, so 2023 and 4 give 202304. Dividing by 100 and taking %100 recovers
// both parts, and keys sort in calendar order.
int monthKey(int year, int month) {
    return year * 100 + month;
}

// The fiscal years the data folder holds books for.
std::set<int> fiscalYearsWithBooks(const QString& basicPath) {
    std::set<int> years;
    // Matches names such as 振伝2024:05 or 繰越2024:05; capture 2 is the year and capture 3 the month.
    static const QRegularExpression fileName(QStringLiteral("^(振伝|繰越)(\\d{4}):(\\d{2})$"));
    const QDir books(basicPath + QStringLiteral("振替伝票データ"));
    // Every subfolder of 振替伝票データ is searched, whatever its name; the fiscal year is taken from the
    // file name, not from the folder.
    for (const QString& year : books.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QString& file : QDir(books.filePath(year)).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = fileName.match(file);
            // A name that does not match gives month 0, which the range check then skips.
            const int month = m.hasMatch() ? m.captured(3).toInt() : 0;
            if (month >= 1 && month <= 12)
                years.insert(ledger::FiscalYearOf(m.captured(2).toInt(), month));
        }
    }
    return years;
}

} // namespace

PeriodLedgerWindow::PeriodLedgerWindow(const QString& basicPath, const QString& monthText, QWidget* parent,
                                       const QString& account)
    : ReportWindow(QStringLiteral("PeriodLedgerWindow"), ledger::PeriodLedgerTitle(), QSize(1236, 700),
                   parent),
      m_basicPath(basicPath) {
    SetBooksFolder(basicPath);
    KamokuName = AddLabel(QStringLiteral("KamokuName"), QString(), {20, 16, 400, 34}, 24);

    FirstMonth = new QComboBox(this);
    FirstMonth->setObjectName(QStringLiteral("FirstMonth"));
    FirstMonth->setGeometry(470, 17, 150, 30);
    FirstMonth->setFont(systemFont(16));
    AddLabel(QStringLiteral("Between"), QStringLiteral("〜"), {624, 17, 24, 30}, 16, Qt::AlignHCenter);
    LastMonth = new QComboBox(this);
    LastMonth->setObjectName(QStringLiteral("LastMonth"));
    LastMonth->setGeometry(652, 17, 150, 30);
    LastMonth->setFont(systemFont(16));

    AddPrintButton({812, 14, 128, 36});
    OfferPageOptions();
    AddCsvButton({950, 14, 128, 36});
    AddCloseButton({1088, 14, 128, 36});

    AccountList = new QListWidget(this);
    AccountList->setObjectName(QStringLiteral("AccountList"));
    AccountList->setGeometry(20, 58, 170, 600);
    AccountList->setFont(systemFont(16));

    // The grid as the ledger window's list has it, with the slip column after
    // the balance and each month's totals among the lines.
    AddGrid(QStringLiteral("PeriodList"), {200, 58, 1000, 600}, ReportTotals::InRows);
    // PeriodList and its scroll bar are the grid that AddGrid made, kept under this window's own
    // names.
    PeriodList = Grid;
    PeriodListScrollBar = GridScrollBar;
    PeriodListScrollBar->setTracking(false); // as the ledger window's list: follows when let go

    Message = AddLabel(QStringLiteral("Message"), QString(), {200, 664, 1016, 24}, 16, Qt::AlignLeft,
                       QColor(192, 0, 0));

    // m_accounts and the list rows share one order, so a row number indexes m_accounts directly in
    // Rebuild and SelectAccount.
    m_accounts = ledger::Chart(basicPath).Accounts();
    for (const ledger::ChartAccount& a : m_accounts)
        AccountList->addItem(a.name);
    // The boxes are filled before any signal is connected, so their setCurrentIndex calls start
    // neither KeepInOneYear nor Rebuild.
    FillMonths(monthText);
    // The account the ledger window shows, else the first of the chart, to begin with.
    if (!m_accounts.empty() && (account.isEmpty() || !SelectAccount(account)))
        AccountList->setCurrentRow(0);

    // A line leads to its slip, as a ledger line in the ledger window does.
    connect(this, &ReportWindow::SourceChosen, this, [this](const ledger::ReportSource& source, qint64) {
        // Only a source that leads to a slip opens one, with the month read from the same cache
        // the ledger was built from.
        if (source.leadsToSlip())
            ShowSlipWindow(this, m_cache.Month(m_basicPath, source.monthText), source.slip, source.line);
    });
    // A month of another fiscal year takes the other end of the period there too.
    connect(FirstMonth, &QComboBox::currentIndexChanged, this,
            [this] { KeepInOneYear(FirstMonth, LastMonth); });
    connect(LastMonth, &QComboBox::currentIndexChanged, this,
            [this] { KeepInOneYear(LastMonth, FirstMonth); });
    connect(AccountList, &QListWidget::currentRowChanged, this, &PeriodLedgerWindow::Rebuild);
    // Slots run in connection order, so a box change first moves the other box (with its signals
    // blocked) and then rebuilds once with both ends in one fiscal year.
    connect(FirstMonth, &QComboBox::currentIndexChanged, this, &PeriodLedgerWindow::Rebuild);
    connect(LastMonth, &QComboBox::currentIndexChanged, this, &PeriodLedgerWindow::Rebuild);
    // One build at the end shows the starting account and period.
    Rebuild();
}

void PeriodLedgerWindow::FillMonths(const QString& monthText) {
    // A month text that does not parse gives 0 here, so known is false and no starting period is
    // chosen.
    const int year = ledger::MonthYear(monthText).toInt();
    const int month = ledger::MonthMonth(monthText).toInt();
    const bool known = year > 0 && month >= 1 && month <= 12;
    std::set<int> years = fiscalYearsWithBooks(m_basicPath);
    // The fiscal year of monthText is offered even when no book for it exists yet.
    if (known)
        years.insert(ledger::FiscalYearOf(year, month));
    // std::set yields the fiscal years in ascending order, so the boxes list their months in
    // calendar order.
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
        // The first month is April of the starting month's fiscal year, but it is raised to
        // January of Month::kFirstYear when that April falls earlier.
        FirstMonth->setCurrentIndex(FirstMonth->findData(std::max(
            monthKey(ledger::FiscalYearOf(year, month), 4), monthKey(ledger::Month::kFirstYear, 1))));
        LastMonth->setCurrentIndex(LastMonth->findData(monthKey(year, month)));
    }
}

void PeriodLedgerWindow::KeepInOneYear(QComboBox* chosen, QComboBox* other) {
    const int key = chosen->currentData().toInt(), otherKey = other->currentData().toInt();
    // A box without a current item gives data 0, and then nothing is moved.
    if (key <= 0 || otherKey <= 0)
        return;
    // Splits the key back into its parts, so 202502 becomes year 2025, month 2.
    const int year = ledger::FiscalYearOf(key / 100, key % 100);
    if (year == ledger::FiscalYearOf(otherKey / 100, otherKey % 100))
        return;
    // The same month of the chosen year; where that would turn the period
    // round, the year's end (3月) or start (4月).
    const int month = otherKey % 100;
    // April and later fall in the fiscal year's own calendar year, January to March in the next.
    // For example, with FirstMonth chosen at 202306 and LastMonth at 202502, month 2 maps to
    // 202402; that is not before the key, so the period becomes 2023-06 to 2024-02.
    int moved = monthKey(month >= 4 ? year : year + 1, month);
    // A reversed period is clamped instead. For example, FirstMonth at 202402 with LastMonth at
    // 202301 maps to 202401, which is before the key, so LastMonth takes 202403.
    if (chosen == FirstMonth && moved < key)
        moved = monthKey(year + 1, 3);
    else if (chosen == LastMonth && moved > key)
        moved = monthKey(year, 4);
    int index = other->findData(moved);
    if (index < 0) // a month outside the range of any ledger: the chosen one itself
        index = other->findData(key);
    // Blocking keeps the other box from calling KeepInOneYear back or rebuilding; the Rebuild
    // connected to the chosen box still runs once.
    const QSignalBlocker block(other);
    other->setCurrentIndex(index);
}

bool PeriodLedgerWindow::SelectAccount(const QString& name) {
    for (size_t i = 0; i < m_accounts.size(); ++i)
        if (m_accounts[i].name == name) {
            // setCurrentRow emits currentRowChanged when the row changes, so a match rebuilds as a
            // click would; the first account of that name wins.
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
        // Both boxes change with signals blocked, so KeepInOneYear moves neither end and only the
        // explicit Rebuild below runs; whether a period across fiscal years is accepted is left to
        // MakePeriod.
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
    // A zero key from an empty box gives no period. Otherwise MakePeriod may fill problem with its
    // refusal, which Message shows; an empty problem clears the message.
    m_period = first > 0 && last > 0
                   ? ledger::MakePeriod(first / 100, first % 100, last / 100, last % 100, &problem)
                   : std::nullopt;
    Message->setText(problem);
    // A row of -1, meaning nothing is selected, counts as no account.
    const bool chosen = row >= 0 && row < static_cast<int>(m_accounts.size());
    if (m_period && chosen) {
        const ledger::ChartAccount& account = m_accounts[static_cast<size_t>(row)];
        ledger::BuildPeriodLedger(ledger::LoadPeriod(m_cache, m_basicPath, *m_period), account.name,
                                  account.colorCode, m_period->label(), m_ledger);
    } else {
        // With no period or no account, the ledger is built from nothing, so the grid and buttons
        // below reflect an empty ledger instead of the previous account's rows.
        ledger::BuildPeriodLedger({}, QString(), 0, QString(), m_ledger);
    }
    KamokuName->setText(chosen ? m_accounts[static_cast<size_t>(row)].name : QString());
    // Print and CSV are offered only while the ledger has rows.
    const bool shown = !m_ledger.rows.empty();
    PrintButton->setEnabled(shown);
    CsvButton->setEnabled(shown);
    ShowReport(ledger::PeriodLedgerReport(m_ledger));
    // FollowBooks gets the period's month texts, or an empty list when there is no period.
    FollowBooks(m_basicPath, m_period ? m_period->monthTexts() : QStringList());
}

void PeriodLedgerWindow::ReloadBooks() {
    // The grid place is taken before Rebuild replaces the rows, and put back afterwards.
    const GridPlace place = Place();
    Rebuild();
    RestorePlace(place);
}

QString PeriodLedgerWindow::SuggestedCsvName() const {
    if (!m_period)
        return ReportWindow::SuggestedCsvName();
    // For example, account 現金 from 2023-04 to 2024-03 gives 期間元帳_現金_2023-04_2024-03.csv. The
    // account comes from the built ledger, and months are zero-padded to two digits.
    return QStringLiteral("期間元帳_%1_%2-%3_%4-%5.csv")
        .arg(m_ledger.account)
        .arg(m_period->firstYear)
        .arg(m_period->firstMonth, 2, 10, QLatin1Char('0'))
        .arg(m_period->lastYear)
        .arg(m_period->lastMonth, 2, 10, QLatin1Char('0'));
}

PeriodLedgerWindow* OpenPeriodLedgerWindow(QWidget* parent, const QString& basicPath,
                                           const QString& monthText, const QString& account) {
    auto* window = new PeriodLedgerWindow(basicPath, monthText, parent, account);
    // The window frees itself when closed, so the returned pointer must not be used past that.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->PlaceOver(parent);
    window->show();
    return window;
}

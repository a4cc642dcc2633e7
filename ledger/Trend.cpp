/*
 * Builds the 月次推移表 of one fiscal year from up to twelve trial balances and turns it into a report.
 * LoadTrend reads each month from disk on one or two threads, and BuildTrend takes months already
 * parsed. Both turn each month into an optional TrialBalance through monthBalance and pass the
 * twelve slots to TrendFromTrialBalances, which walks every chart account across them. A sum that
 * runs out of range only clears the shared fits flag, which TrendReport shows as an alarm beside
 * the unreadable-books warning.
 */
#include "Trend.h"

#include "BooksMonth.h"

#include <QtNumeric>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace ledger {

namespace {

// Whole yen that stop at the end of the range; `fits` turns false when they would not.
qint64 add(qint64 a, qint64 b, bool& fits) {
    // qAddOverflow gives the exact sum. fits clears when that sum overflows qint64 or falls below
    // −kAmountLimit; the value returned still comes from AddYen.
    qint64 exact;
    if (qAddOverflow(a, b, &exact) || exact < -kAmountLimit)
        fits = false;
    return AddYen(a, b);
}
qint64 subtract(qint64 a, qint64 b, bool& fits) {
    qint64 exact;
    if (qSubOverflow(a, b, &exact) || exact < -kAmountLimit)
        fits = false;
    return SubtractYen(a, b);
}

int monthIndex(int fiscalYear, const Month& m) {
    // Months are counted from April. For fiscal year 2026, 2027-03 gives 12 + 3 − 4 = 11. 2026-03
    // gives −1 and 2027-04 gives 12, so both return −1.
    const int index = (m.year - fiscalYear) * 12 + m.month - 4;
    return index >= 0 && index < kTrendMonths ? index : -1;
}

bool hasBooks(const ParsedMonth& month) {
    return month.slipFileState() != FileState::Missing ||
           month.carriedForwardFileState() != FileState::Missing;
}

// A month's trial balance, or nothing when it has no books or they cannot be
// read (those files are added to `unreadable`).
std::optional<TrialBalance> monthBalance(const ParsedMonth& month, const Chart& chart,
                                         QStringList& unreadable) {
    // Unreadable files are checked before hasBooks. A month with any unreadable file therefore
    // gives no balance, even if its other file was read, and its files are reported.
    const QStringList files = month.unreadableFiles();
    if (!files.isEmpty()) {
        unreadable << files;
        return std::nullopt;
    }
    if (!hasBooks(month))
        return std::nullopt;
    return BuildTrialBalance(month, chart);
}

ReportColumn amountColumn(const QString& heading, const QString& monthText = {}) {
    ReportColumn c{heading, ColumnKind::Amount, 11, 11, ColumnAlign::Right, true};
    c.monthText = monthText;
    return c;
}

} // namespace

std::array<Month, kTrendMonths> FiscalYearMonths(int fiscalYear) {
    std::array<Month, kTrendMonths> months;
    Month m{fiscalYear, 4};
    for (Month& out : months) {
        out = m;
        m = m.next();
    }
    return months;
}

Trend TrendFromTrialBalances(int fiscalYear, const std::vector<ChartAccount>& accounts,
                             const std::array<std::optional<TrialBalance>, kTrendMonths>& months) {
    Trend t;
    t.fiscalYear = fiscalYear;
    t.months = FiscalYearMonths(fiscalYear);
    for (int i = 0; i < kTrendMonths; ++i) {
        // A month has books only when its trial balance is present. fits turns false if any
        // present month's trial balance did not fit.
        t.hasBooks[static_cast<size_t>(i)] = months[static_cast<size_t>(i)].has_value();
        if (months[static_cast<size_t>(i)])
            t.fits = t.fits && months[static_cast<size_t>(i)]->fits;
    }
    t.lines.reserve(accounts.size());
    // Trial balance lines are matched to chart accounts by position, so each month's lines must
    // follow the chart's order. When a month has fewer lines, the remaining accounts get no
    // movement that month.
    for (size_t a = 0; a < accounts.size(); ++a) {
        TrendLine line;
        line.account = accounts[a];
        const bool creditSide = IsCreditBalance(line.account.colorCode);
        // 前期繰越 is April's carried-forward row; without April's books there is none.
        if (const auto& april = months.front(); april && a < april->lines.size())
            line.opening = april->lines[a].carried;
        // The running balance starts at 前期繰越 and is replaced by each booked month's closing
        // balance. Opening 1,000, no April books and a May closing of 1,500 give April 1,000 and
        // May 1,500.
        qint64 balance = line.opening;
        for (size_t i = 0; i < kTrendMonths; ++i) {
            const std::optional<TrialBalance>& tb = months[i];
            // A month without books moves nothing: the balance stays as it was.
            if (tb && a < tb->lines.size()) {
                const TrialBalanceLine& l = tb->lines[a];
                balance = l.balance;
                // Movement is taken on the account's own side: a credit-balance account with debit
                // 200 and credit 500 moves +300.
                line.movement[i] =
                    creditSide ? subtract(l.credit, l.debit, t.fits) : subtract(l.debit, l.credit, t.fits);
                line.moved = line.moved || l.debit != 0 || l.credit != 0;
            }
            line.balance[i] = balance;
            // A month without books adds its movement of 0, so movementTotal sums the booked
            // months only.
            line.movementTotal = add(line.movementTotal, line.movement[i], t.fits);
        }
        t.lines.push_back(std::move(line));
    }
    return t;
}

Trend BuildTrend(int fiscalYear, const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                 const Chart& chart) {
    std::array<std::optional<TrialBalance>, kTrendMonths> balances;
    QStringList unreadable;
    // Null entries, labels that do not parse and months outside the fiscal year are skipped. A
    // month given twice keeps the later one.
    for (const auto& month : months) {
        if (!month)
            continue;
        const std::optional<Month> m = Month::FromLabel(month->monthText());
        const int i = m ? monthIndex(fiscalYear, *m) : -1;
        if (i >= 0)
            balances[static_cast<size_t>(i)] = monthBalance(*month, chart, unreadable);
    }
    Trend t = TrendFromTrialBalances(fiscalYear, chart.Accounts(), balances);
    t.unreadableFiles = unreadable;
    return t;
}

Trend LoadTrend(const QString& basicPath, int fiscalYear, const Chart& chart) {
    const std::array<Month, kTrendMonths> months = FiscalYearMonths(fiscalYear);
    std::array<std::optional<TrialBalance>, kTrendMonths> balances;
    std::array<QStringList, kTrendMonths> unreadable;
    // Each worker takes the next month, reads and sums it, and lets it go: a
    // year of big months is never held in memory at once.
    std::atomic<int> next{0};
    // A failure in a worker (memory running out) stops the others and is
    // raised again once they have ended.
    std::mutex failureMutex;
    std::exception_ptr failure;
    // Each next++ hands out a distinct index, so a month is loaded by at most one thread. Each
    // balances and unreadable slot therefore has a single writer and needs no lock.
    auto work = [&] {
        try {
            for (int i = next++; i < kTrendMonths; i = next++) {
                const auto month = ParsedMonth::Load(basicPath, months[static_cast<size_t>(i)].label());
                balances[static_cast<size_t>(i)] =
                    monthBalance(*month, chart, unreadable[static_cast<size_t>(i)]);
            }
        } catch (...) {
            // Moving next to the end makes every other worker stop after the month it is on. Only
            // the first exception is kept.
            next = kTrendMonths;
            const std::lock_guard<std::mutex> lock(failureMutex);
            if (!failure)
                failure = std::current_exception();
        }
    };
    // This thread plus at most one more. A hardware_concurrency of 0 or 1 leaves this thread
    // working alone.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> threads;
    for (unsigned w = 1; w < workers; ++w)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    // The failure is raised only after every thread has joined, because destroying a joinable
    // std::thread terminates the program.
    if (failure)
        std::rethrow_exception(failure);
    Trend t = TrendFromTrialBalances(fiscalYear, chart.Accounts(), balances);
    // The per-month lists are joined here, so unreadable files come out in April-to-March order
    // whichever thread read them.
    for (const QStringList& files : unreadable)
        t.unreadableFiles << files;
    return t;
}

QString TrendTitle(TrendForm form) {
    return form == TrendForm::Balance ? QStringLiteral("月次推移表（残高）")
                                      : QStringLiteral("月次推移表（発生額）");
}

QString TrendCsvName(int fiscalYear, TrendForm form) {
    return (form == TrendForm::Balance ? QStringLiteral("月次推移表_%1.csv")
                                       : QStringLiteral("月次発生額_%1.csv"))
        .arg(fiscalYear);
}

QString TrendPeriodText(int fiscalYear) {
    const std::array<Month, kTrendMonths> months = FiscalYearMonths(fiscalYear);
    // The period is made from the first eight characters of April's and March's labels.
    return QStringLiteral("%1〜%2").arg(months.front().label().left(8), months.back().label().left(8));
}

QString TrendMonthHeading(const Month& month) {
    return month.argument();
}

std::array<qint64, kTrendMonths> TrendFigures(const TrendLine& line, TrendForm form) {
    return form == TrendForm::Balance ? line.balance : line.movement;
}

Report TrendReport(const Trend& t, TrendForm form) {
    Report r;
    r.title = TrendTitle(form);
    r.periodText = TrendPeriodText(t.fiscalYear);
    // Row cells must follow the column order below. 残高 is 科目, 前期繰越 tied to April, then twelve
    // months; 発生額 is 科目, twelve months, then 合計 with no month.
    const bool balances = form == TrendForm::Balance;
    ReportColumn account{QStringLiteral("科　目"), ColumnKind::Text, 14, 14, ColumnAlign::Left, true};
    r.columns.push_back(account);
    // 前期繰越 is the first row of April's ledger.
    if (balances)
        r.columns.push_back(amountColumn(QStringLiteral("前期繰越"), t.months.front().label()));
    for (const Month& m : t.months)
        r.columns.push_back(amountColumn(TrendMonthHeading(m), m.label()));
    if (!balances)
        r.columns.push_back(amountColumn(QStringLiteral("合　計")));
    r.rows.reserve(t.lines.size());
    for (const TrendLine& l : t.lines) {
        ReportRow row;
        // The account name lets a row lead to its ledger; the column's monthText picks the month.
        row.source.account = l.account.name;
        row.cells.reserve(r.columns.size());
        row.cells.push_back(ReportCell::Text(l.account.name));
        if (balances)
            row.cells.push_back(ReportCell::Value(l.opening));
        for (const qint64 v : TrendFigures(l, form))
            row.cells.push_back(ReportCell::Value(v));
        if (!balances)
            row.cells.push_back(ReportCell::Value(l.movementTotal));
        r.rows.push_back(std::move(row));
    }
    // The unreadable-books warning both heads the page and stands among the alarms; an empty
    // warning adds nothing.
    r.pageWarning = UnreadableBooksWarning(t.unreadableFiles);
    if (!r.pageWarning.isEmpty())
        r.alarms << r.pageWarning;
    if (!t.fits)
        r.alarms << SumsBeyondRangeText();
    return r;
}

} // namespace ledger

/*
 * Builds the balance sheet and the income statement from a fiscal year's monthly trends and lays
 * them out as reports. LoadStatementBooks reads each month from April up to the chosen month, and
 * the same months of the year before when comparing; it turns each month into a trial balance,
 * then the year into a Trend. The builders walk the classification in chart order through Figures
 * and sum with an Adder that records overflow. They push account, 区分 total, group total, stage and
 * memo rows into the Statement. StatementReport and BalanceSheetAccountForm turn those rows into
 * report rows and add the alarms.
 */
#include "Statements.h"

#include "BooksMonth.h"
#include "TrialBalance.h"

#include <QDate>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

namespace ledger {

namespace {

using C = AccountClass;
using Kind = StatementRowKind;

int monthIndex(int fiscalYear, const Month& m) {
    // Index 0 is April of the fiscal year: for fiscal 2014, 2015-03 gives 12 + 3 - 4 = 11.
    return (m.year - fiscalYear) * 12 + m.month - 4;
}

// Whole yen that stop at the end of the range; fits turns false when they would not.
struct Adder {
    // Once a sum lands on plus or minus kAmountLimit this stays false, so a later sum cannot make
    // the figures look right again.
    bool fits = true;
    qint64 add(qint64 a, qint64 b) {
        const qint64 sum = AddYen(a, b);
        if (sum == kAmountLimit || sum == -kAmountLimit)
            fits = false;
        return sum;
    }
    // The lowest qint64 has no positive counterpart, so it becomes kAmountLimit instead of
    // overflowing.
    qint64 negate(qint64 a) { return a == std::numeric_limits<qint64>::min() ? kAmountLimit : -a; }
    StatementFigure add(const StatementFigure& a, const StatementFigure& b) {
        StatementFigure f{add(a.current, b.current), std::nullopt};
        // A previous figure appears when either side has one, and a missing one counts as 0.
        if (a.previous || b.previous)
            f.previous = add(a.previous.value_or(0), b.previous.value_or(0));
        return f;
    }
    StatementFigure subtract(const StatementFigure& a, const StatementFigure& b) {
        // Subtraction is the sum with the negation, so its overflow is recorded by the same add.
        StatementFigure minus{negate(b.current), std::nullopt};
        if (b.previous)
            minus.previous = negate(*b.previous);
        return add(a, minus);
    }
};

bool zero(const StatementFigure& f) {
    // A row is left out only when both figures are 0; a missing previous figure counts as 0.
    return f.current == 0 && f.previous.value_or(0) == 0;
}

// A figure of an account's own side (a TrendLine's) on its 区分's side.
qint64 onClassSide(qint64 ownSide, const ClassifiedAccount& a) {
    // For example, a credit-balance account with own-side 100 is debit -100; in a credit-side 区分
    // that shows as 100 again.
    const bool accountCredit = IsCreditBalance(a.account.colorCode);
    const qint64 debit = accountCredit ? -ownSide : ownSide;
    return ClassIsCreditSide(a.cls) ? -debit : debit;
}

// What a 損益 account adds to the profit: revenue up, expense down.
qint64 toProfit(qint64 classSide, AccountClass c) {
    // A credit-side (revenue) figure of 300 adds 300; a debit-side (expense) figure of 300 gives
    // -300.
    return ClassIsCreditSide(c) ? classSide : -classSide;
}

bool hasBooksUpTo(const Trend& t, int last) {
    // Months beyond kTrendMonths are never read, even when last is larger.
    for (int i = 0; i <= last && i < kTrendMonths; ++i)
        if (t.hasBooks[static_cast<size_t>(i)])
            return true;
    return false;
}

// Reads the statement's data out of the year's lines (and the previous
// year's): an account's balance at a month, or its movement over months.
class Figures {
  public:
    Figures(const StatementBooks& books, const Classification& classes, int first, int last, bool compare)
        : m_books(books), m_first(first), m_last(last) {
        // The previous year is used only when comparing, when it was loaded, and when it had books
        // in some month up to the same month. Otherwise no figure carries a previous value at all.
        m_previous = compare && books.previous && hasBooksUpTo(*books.previous, last);
        for (const TrendLine& l : books.current.lines)
            m_current.insert(l.account.name, &l);
        if (m_previous)
            for (const TrendLine& l : books.previous->lines)
                m_before.insert(l.account.name, &l);
        for (const ClassifiedAccount& a : classes.accounts)
            m_accounts.push_back(&a);
    }
    bool previous() const { return m_previous; }
    const std::vector<const ClassifiedAccount*>& accounts() const { return m_accounts; }
    // When comparing, previous starts at 0 so that sums keep a previous column even where an
    // account has no line in that year.
    StatementFigure empty() const {
        StatementFigure f;
        if (m_previous)
            f.previous = 0;
        return f;
    }
    // The account's closing balance at the last month, on its 区分's side.
    StatementFigure balance(const ClassifiedAccount& a) const {
        StatementFigure f = empty();
        // An account without a trend line keeps 0.
        if (const TrendLine* l = m_current.value(a.account.name))
            f.current = onClassSide(l->balance[static_cast<size_t>(m_last)], a);
        if (m_previous)
            if (const TrendLine* l = m_before.value(a.account.name))
                f.previous = onClassSide(l->balance[static_cast<size_t>(m_last)], a);
        return f;
    }
    // The account's movement over the months, on its 区分's side.
    StatementFigure movement(const ClassifiedAccount& a, Adder& adder) const {
        StatementFigure f = empty();
        // The months are summed through the adder, so overflow is noted, and only the total is
        // turned to the 区分's side.
        auto sum = [&](const TrendLine* l) {
            qint64 s = 0;
            for (int i = m_first; i <= m_last; ++i)
                s = adder.add(s, l->movement[static_cast<size_t>(i)]);
            return onClassSide(s, a);
        };
        if (const TrendLine* l = m_current.value(a.account.name))
            f.current = sum(l);
        if (m_previous)
            if (const TrendLine* l = m_before.value(a.account.name))
                f.previous = sum(l);
        return f;
    }

  private:
    const StatementBooks& m_books;
    int m_first, m_last;
    bool m_previous = false;
    QHash<QString, const TrendLine*> m_current, m_before;
    std::vector<const ClassifiedAccount*> m_accounts;
};

// The label is the 区分's name, and the contra flag is copied from the classification.
StatementRow accountRow(const ClassifiedAccount& a, const StatementFigure& f, bool right) {
    StatementRow row;
    row.kind = Kind::Account;
    row.label = ClassName(a.cls);
    row.account = a.account.name;
    row.cls = a.cls;
    row.figure = f;
    row.contra = a.contra;
    row.rightSide = right;
    return row;
}

// Total rows carry a label and figure but no account or 区分.
StatementRow totalRow(Kind kind, const QString& label, const StatementFigure& f, bool right = false) {
    StatementRow row;
    row.kind = kind;
    row.label = label;
    row.figure = f;
    row.rightSide = right;
    return row;
}

QString classTotalName(AccountClass c) {
    // The 区分's name followed by 合計.
    return ClassName(c) + QStringLiteral("合計");
}

// The accounts of a 区分 with a figure, in chart order, and their sum.
template <typename FigureOf>
StatementFigure addClass(Statement& s, const Figures& figures, AccountClass c, bool right, Adder& adder,
                         FigureOf figureOf, const std::function<void(StatementRow&)>& each = {}) {
    // Zero figures still go into the total, where they add nothing. A row is listed only if it is
    // non-zero after each has changed it, so each can bring in an account whose own figure is 0.
    StatementFigure total = figures.empty();
    for (const ClassifiedAccount* a : figures.accounts()) {
        if (a->cls != c)
            continue;
        const StatementFigure f = figureOf(*a);
        total = adder.add(total, f);
        StatementRow row = accountRow(*a, f, right);
        if (each)
            each(row);
        if (!zero(row.figure))
            s.rows.push_back(row);
    }
    return total;
}

// The books' part of a statement that is not about its 区分: the accounts
// without one, 対象外 accounts with a balance, unreadable months.
void addNotes(Statement& s, const StatementBooks& books, const Classification& classes, int last) {
    // The full list and a short form; StatementAlarms picks between them by everyName.
    s.unsettled = UnsettledMessages(classes);
    s.unsettledShort = UnsettledMessages(classes, 8);
    for (const ClassifiedAccount& a : classes.accounts) {
        if (a.cls != C::Excluded)
            continue;
        // Each trend line of a 対象外 account that has a non-zero balance at the last month is listed
        // as "name amount".
        for (const TrendLine& l : books.current.lines)
            if (l.account.name == a.account.name && l.balance[static_cast<size_t>(last)] != 0)
                s.excludedBalances << QStringLiteral("%1 %2").arg(
                    a.account.name, FormatYen(l.balance[static_cast<size_t>(last)]));
    }
    s.unreadableFiles = books.current.unreadableFiles;
    // The previous year's unreadable files count only when that year's figures were used.
    if (books.previous && s.previousBooks)
        s.unreadableFiles << books.previous->unreadableFiles;
    // Only the trends' fits is used here; each builder then combines it with its own adder's.
    s.fits = books.current.fits && (!s.previousBooks || books.previous->fits);
}

// The profit of the months first..last from the 損益 accounts' movements.
StatementFigure profitOf(const Figures& figures, Adder& adder) {
    // Movements over first..last of every 損益 account, turned so revenue adds and expense
    // subtracts.
    StatementFigure profit = figures.empty();
    for (const ClassifiedAccount* a : figures.accounts()) {
        if (PartOf(a->cls) != StatementPart::ProfitAndLoss)
            continue;
        const StatementFigure f = figures.movement(*a, adder);
        StatementFigure p{toProfit(f.current, a->cls), std::nullopt};
        if (f.previous)
            p.previous = toProfit(*f.previous, a->cls);
        profit = adder.add(profit, p);
    }
    return profit;
}

// Each month read once, two at a time where the machine has the cores, and
// let go as soon as its trial balance is made.
void loadMonths(const QString& basicPath, const Chart& chart, const std::vector<Month>& months,
                std::vector<std::optional<TrialBalance>>& balances, std::vector<QStringList>& unreadable) {
    // Each month has its own slot, so the workers never write the same element; the atomic counter
    // is the only shared state.
    balances.assign(months.size(), std::nullopt);
    unreadable.assign(months.size(), {});
    std::atomic<size_t> next{0};
    auto work = [&] {
        // Each post-increment of the atomic counter hands out a distinct index, so every month is
        // loaded exactly once.
        for (size_t i = next++; i < months.size(); i = next++) {
            const auto month = ParsedMonth::Load(basicPath, months[i].label());
            const QStringList files = month->unreadableFiles();
            // An unreadable month gets no trial balance: it counts as a month without books, and
            // its files are reported.
            if (!files.isEmpty()) {
                unreadable[i] = files;
                continue;
            }
            // A month with neither a slip file nor a carried-forward file stays without a trial
            // balance.
            if (month->slipFileState() == FileState::Missing &&
                month->carriedForwardFileState() == FileState::Missing)
                continue;
            balances[i] = BuildTrialBalance(*month, chart);
        }
    };
    // At most two workers; hardware_concurrency may return 0, which the clamp turns into 1.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 2u);
    std::vector<std::thread> threads;
    // The calling thread is one of the workers, so at most one extra thread is started, and none
    // for a single month.
    for (unsigned w = 1; w < workers && w < months.size(); ++w)
        threads.emplace_back(work);
    work();
    // Joined before returning, because work refers to this function's locals.
    for (std::thread& t : threads)
        t.join();
}

QString dateText(const Month& m, bool lastDay) {
    // Month 2015-02 with lastDay gives "2015年2月28日".
    const int day = lastDay ? QDate(m.year, m.month, 1).daysInMonth() : 1;
    return QStringLiteral("%1年%2月%3日").arg(m.year).arg(m.month).arg(day);
}

} // namespace

qint64 Statement::difference() const {
    if (kind != StatementKind::BalanceSheet)
        return 0;
    // Assets minus liabilities and net assets for the current year only; 0 for an income
    // statement.
    return SubtractYen(assets.current, liabilitiesAndNetAssets.current);
}

const StatementRow* Statement::total(const QString& label) const {
    // The first non-account row with that label; nullptr when there is none.
    for (const StatementRow& row : rows)
        if (row.kind != Kind::Account && row.label == label)
            return &row;
    return nullptr;
}

bool Statement::hasAlarms() const {
    // True under the same conditions that make StatementAlarms add a line.
    return difference() != 0 || !unsettled.isEmpty() || !excludedBalances.isEmpty() ||
           !unreadableFiles.isEmpty() || !fits;
}

StatementBooks LoadStatementBooks(const QString& basicPath, const Chart& chart, Month to, bool compare) {
    const int year = to.fiscalYear();
    // A statement to 2015-01 is fiscal 2014 with last = 9: ten months, 2014-04 to 2015-01, then
    // the same ten months of 2013 after them.
    const int last = monthIndex(year, to);
    std::vector<Month> months;
    for (int i = 0; i <= last; ++i)
        months.push_back(FiscalYearMonths(year)[static_cast<size_t>(i)]);
    // The previous year is loaded only if it is not before Month::kFirstFiscalYear.
    const bool before = compare && year - 1 >= Month::kFirstFiscalYear;
    if (before)
        for (int i = 0; i <= last; ++i)
            months.push_back(FiscalYearMonths(year - 1)[static_cast<size_t>(i)]);
    std::vector<std::optional<TrialBalance>> balances;
    std::vector<QStringList> unreadable;
    loadMonths(basicPath, chart, months, balances, unreadable);

    auto trendOf = [&](int fiscalYear, size_t offset) {
        // Months after last stay empty in the array.
        std::array<std::optional<TrialBalance>, kTrendMonths> year;
        QStringList files;
        for (int i = 0; i <= last; ++i) {
            // Each slice is moved out of balances.
            year[static_cast<size_t>(i)] = std::move(balances[offset + static_cast<size_t>(i)]);
            files << unreadable[offset + static_cast<size_t>(i)];
        }
        Trend t = TrendFromTrialBalances(fiscalYear, chart.Accounts(), year);
        t.unreadableFiles = files;
        return t;
    };
    StatementBooks books;
    books.current = trendOf(year, 0);
    if (before)
        books.previous = trendOf(year - 1, static_cast<size_t>(last + 1));
    return books;
}

Statement BuildBalanceSheet(const StatementBooks& books, const Classification& classes, Month month) {
    Statement s;
    s.kind = StatementKind::BalanceSheet;
    s.to = month;
    // A balance sheet always covers the fiscal year from April.
    s.from = Month{month.fiscalYear(), 4};
    const int last = monthIndex(month.fiscalYear(), month);
    s.compared = books.previous.has_value();
    // Figures span April..last, so the profit below is year-to-date.
    const Figures figures(books, classes, 0, last, s.compared);
    s.previousBooks = figures.previous();
    Adder adder;
    auto balance = [&](const ClassifiedAccount& a) { return figures.balance(a); };
    // Each 区分's accounts, then its 区分合計 row, summed into the group's figure.
    auto addGroup = [&](std::initializer_list<AccountClass> group, bool right) {
        StatementFigure sum = figures.empty();
        for (AccountClass c : group) {
            const StatementFigure t = addClass(s, figures, c, right, adder, balance);
            s.rows.push_back(totalRow(Kind::ClassTotal, classTotalName(c), t, right));
            sum = adder.add(sum, t);
        }
        return sum;
    };

    // 資産の部
    const StatementFigure current =
        addGroup({C::CashAndDeposits, C::TradeReceivables, C::Inventories, C::OtherCurrentAssets}, false);
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("流動資産合計"), current));
    const StatementFigure fixed =
        addGroup({C::TangibleFixed, C::IntangibleFixed, C::InvestmentsAndOther}, false);
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("固定資産合計"), fixed));
    const StatementFigure deferred = addGroup({C::DeferredAssets}, false);
    // 繰延資産 has no group total row; it enters 資産合計 directly.
    s.assets = adder.add(adder.add(current, fixed), deferred);
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("資産合計"), s.assets));

    // 負債の部: each group is one 区分, its total the group's.
    StatementFigure liabilities = figures.empty();
    // A liability 区分's total is a group total, so it shows as 流動負債合計 and 固定負債合計 with no extra
    // group row.
    for (AccountClass c : {C::CurrentLiabilities, C::FixedLiabilities}) {
        const StatementFigure t = addClass(s, figures, c, true, adder, balance);
        s.rows.push_back(totalRow(Kind::GroupTotal, classTotalName(c), t, true));
        liabilities = adder.add(liabilities, t);
    }
    s.liabilities = liabilities;
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("負債合計"), liabilities, true));

    // 純資産の部: 株主資本. The year's results stand in the 損益 accounts until
    // the year is closed: they are part of 繰越利益剰余金, and the year's
    // 当期純利益 is shown inside it.
    StatementFigure pl = figures.empty();
    // pl uses the 損益 accounts' balances at the last month, not their movements.
    for (const ClassifiedAccount* a : figures.accounts()) {
        if (PartOf(a->cls) != StatementPart::ProfitAndLoss)
            continue;
        const StatementFigure f = figures.balance(*a);
        StatementFigure p{toProfit(f.current, a->cls), std::nullopt};
        if (f.previous)
            p.previous = toProfit(*f.previous, a->cls);
        pl = adder.add(pl, p);
    }
    // The 当期純利益 memo comes from movements over April..last.
    s.netIncome = profitOf(figures, adder);

    StatementFigure equity = figures.empty();
    for (AccountClass c : {C::CapitalStock, C::CapitalSurplus}) {
        const StatementFigure t = addClass(s, figures, c, true, adder, balance);
        s.rows.push_back(totalRow(Kind::ClassTotal, classTotalName(c), t, true));
        equity = adder.add(equity, t);
    }
    bool carried = false;
    const size_t firstRetained = s.rows.size();
    StatementFigure retained =
        addClass(s, figures, C::RetainedEarnings, true, adder, balance, [&](StatementRow& row) {
            if (carried || !row.account.contains(QStringLiteral("繰越利益")))
                return;
            carried = true;
            row.figure = adder.add(row.figure, pl);
        });
    // The 区分 total takes pl whether or not an account row carried it.
    retained = adder.add(retained, pl);
    // Where 繰越利益剰余金 is, its 当期純利益 follows; without the account the
    // year's results still stand under its name.
    auto at =
        std::find_if(s.rows.begin() + static_cast<std::ptrdiff_t>(firstRetained), s.rows.end(),
                     [](const StatementRow& r) { return r.account.contains(QStringLiteral("繰越利益")); });
    // When no such row is listed, an unbooked 繰越利益剰余金 row carrying pl is appended, so the memo
    // always has a row to follow.
    if (!carried || at == s.rows.end()) {
        StatementRow row;
        row.kind = Kind::Account;
        row.label = ClassName(C::RetainedEarnings);
        row.account = QStringLiteral("繰越利益剰余金");
        row.cls = C::RetainedEarnings;
        row.figure = pl;
        row.rightSide = true;
        // Not booked: the reports give this row no source leading to the account.
        row.booked = false;
        at = s.rows.insert(s.rows.end(), row);
    }
    // The memo is inserted directly after the 繰越利益 row, before the 区分 total.
    s.rows.insert(at + 1, totalRow(Kind::Memo, QStringLiteral("当期純利益"), s.netIncome, true));
    s.rows.push_back(totalRow(Kind::ClassTotal, classTotalName(C::RetainedEarnings), retained, true));
    equity = adder.add(equity, retained);
    const StatementFigure treasury = addClass(s, figures, C::TreasuryStock, true, adder, balance);
    s.rows.push_back(totalRow(Kind::ClassTotal, classTotalName(C::TreasuryStock), treasury, true));
    equity = adder.add(equity, treasury);
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("株主資本合計"), equity, true));
    s.netAssets = equity;
    // Net assets are shareholders' equity alone, so both rows show the same figure.
    s.rows.push_back(totalRow(Kind::GroupTotal, QStringLiteral("純資産合計"), equity, true));
    // difference() compares this figure with assets.
    s.liabilitiesAndNetAssets = adder.add(liabilities, equity);
    s.rows.push_back(
        totalRow(Kind::GroupTotal, QStringLiteral("負債純資産合計"), s.liabilitiesAndNetAssets, true));

    addNotes(s, books, classes, last);
    // The statement fits only if both the trends and every sum here stayed in range.
    s.fits = s.fits && adder.fits;
    return s;
}

Statement BuildIncomeStatement(const StatementBooks& books, const Classification& classes, Month from,
                               Month to) {
    Statement s;
    s.kind = StatementKind::IncomeStatement;
    s.from = from;
    s.to = to;
    const int year = to.fiscalYear();
    // first is clamped to April: from 2014-02 to 2014-06 gives monthIndex -2, so first is 0.
    const int first = std::max(0, monthIndex(year, from)), last = monthIndex(year, to);
    s.compared = books.previous.has_value();
    const Figures figures(books, classes, first, last, s.compared);
    s.previousBooks = figures.previous();
    Adder adder;
    // The lambda shares the adder, so overflow inside the monthly sums counts too.
    auto movement = [&](const ClassifiedAccount& a) { return figures.movement(a, adder); };
    auto section = [&](AccountClass c) {
        const StatementFigure t = addClass(s, figures, c, false, adder, movement);
        s.rows.push_back(totalRow(Kind::ClassTotal, classTotalName(c), t));
        return t;
    };
    auto stage = [&](const char* name, const StatementFigure& f) {
        s.rows.push_back(totalRow(Kind::Stage, QString::fromUtf8(name), f));
        return f;
    };
    const StatementFigure sales = section(C::Sales);
    const StatementFigure cost = section(C::CostOfSales);
    // Sales 1000 and cost 600 give a 売上総利益 of 400; a negative stage may later be shown as a loss.
    const StatementFigure gross = stage("売上総利益", adder.subtract(sales, cost));
    const StatementFigure sga = section(C::SellingAndAdmin);
    const StatementFigure operating = stage("営業利益", adder.subtract(gross, sga));
    const StatementFigure income = section(C::NonOperatingIncome);
    const StatementFigure expenses = section(C::NonOperatingExpenses);
    const StatementFigure ordinary =
        stage("経常利益", adder.subtract(adder.add(operating, income), expenses));
    const StatementFigure gains = section(C::ExtraordinaryGains);
    const StatementFigure losses = section(C::ExtraordinaryLosses);
    const StatementFigure beforeTax =
        stage("税引前当期純利益", adder.subtract(adder.add(ordinary, gains), losses));
    const StatementFigure taxes = section(C::IncomeTaxes);
    s.netIncome = stage("当期純利益", adder.subtract(beforeTax, taxes));

    addNotes(s, books, classes, last);
    s.fits = s.fits && adder.fits;
    return s;
}

QString StatementTitle(StatementKind kind) {
    return kind == StatementKind::BalanceSheet ? QStringLiteral("貸借対照表") : QStringLiteral("損益計算書");
}

QString StatementDateText(const Statement& s) {
    // A balance sheet to 2015-03 gives "2015年3月31日現在"; an income statement gives "自 2014年4月1日 至
    // 2015年3月31日".
    if (s.kind == StatementKind::BalanceSheet)
        return dateText(s.to, true) + QStringLiteral("現在");
    return QStringLiteral("自 %1 至 %2").arg(dateText(s.from, false), dateText(s.to, true));
}

QString LossName(const QString& stageName) {
    // "営業利益" becomes "営業損失"; a name that does not end in 利益 is kept.
    if (!stageName.endsWith(QStringLiteral("利益")))
        return stageName;
    return stageName.chopped(2) + QStringLiteral("損失");
}

QString ChangeRate(const StatementFigure& f) {
    // Empty when there is no previous figure or it is 0.
    if (!f.previous || *f.previous == 0)
        return {};
    const double change = static_cast<double>(f.current) - static_cast<double>(*f.previous);
    // Change over the magnitude of the previous figure: current 150 with previous -100 gives 250 /
    // 100 * 100 = 250.0.
    const double rate = change / std::abs(static_cast<double>(*f.previous)) * 100.0;
    const double rounded = std::round(rate * 10.0) / 10.0;
    // A rate that rounds to zero is shown as "0.0" rather than "-0.0".
    return QString::number(rounded == 0 ? 0.0 : rounded, 'f', 1);
}

namespace {

// An amount as screen and paper show it: a negative one as △ and its magnitude.
ReportCell amountCell(std::optional<qint64> value, bool flip = false) {
    // No value gives an empty cell.
    if (!value)
        return ReportCell::Value(std::nullopt);
    ReportCell cell = ReportCell::Value(*value);
    // When flipped, the text shows the negation while the cell's value stays signed: a -300 stage
    // named as a loss shows 300.
    const qint64 shown =
        flip ? (*value == std::numeric_limits<qint64>::min() ? kAmountLimit : -*value) : *value;
    // A negative shown value becomes △ and its magnitude: -1200 shows as △ followed by
    // FormatYen(1200). An unflipped non-negative value keeps ReportCell::Value's text.
    if (shown < 0)
        cell.text = QStringLiteral("△") +
                    FormatYen(shown == std::numeric_limits<qint64>::min() ? kAmountLimit : -shown);
    else if (flip)
        cell.text = FormatYen(shown);
    return cell;
}

ReportColumn textColumn(const QString& heading, int width) {
    return ReportColumn{heading, ColumnKind::Text, width, width, ColumnAlign::Left, true};
}
ReportColumn amountColumn(const QString& heading, int width = 14) {
    return ReportColumn{heading, ColumnKind::Amount, width, width, ColumnAlign::Right, true};
}
ReportColumn rateColumn() {
    ReportColumn c{QStringLiteral("増減率"), ColumnKind::Text, 9, 8, ColumnAlign::Right, true};
    // The grid and printed headings add a % that the plain heading lacks.
    c.gridHeading = c.printHeading = QStringLiteral("増減率%");
    return c;
}

// The figure's cells: 金額, or 当期, 前期, 増減, 増減率. flip: a loss shown by name.
void addFigureCells(ReportRow& row, const Statement& s, const StatementFigure& f, bool flip) {
    // Always the current amount; with a comparison also the previous amount, the difference (empty
    // when there is no previous figure) and the rate.
    row.cells.push_back(amountCell(f.current, flip));
    if (!s.compared)
        return;
    row.cells.push_back(amountCell(f.previous, flip));
    if (f.previous)
        row.cells.push_back(amountCell(SubtractYen(f.current, *f.previous), flip));
    else
        row.cells.push_back(ReportCell::Value(std::nullopt));
    // A number, not a text a spreadsheet could take for a formula.
    ReportCell rate = ReportCell::Text(ChangeRate(f));
    rate.csv = rate.text;
    row.cells.push_back(rate);
}

std::vector<ReportColumn> figureColumns(const Statement& s, int width) {
    // One 金額 column, or four when the statement is compared.
    if (!s.compared)
        return {amountColumn(QStringLiteral("金　額"), width)};
    return {amountColumn(QStringLiteral("当　期"), width), amountColumn(QStringLiteral("前　期"), width),
            amountColumn(QStringLiteral("増　減"), width), rateColumn()};
}

// The red lines under a statement.
} // namespace

QStringList StatementAlarms(const Statement& s, bool everyName) {
    // everyName picks the full list of unsettled accounts over the short form, and the other
    // alarms follow in a fixed order.
    QStringList alarms = everyName ? s.unsettled : s.unsettledShort;
    if (const qint64 d = s.difference(); d != 0)
        alarms << QStringLiteral("資産合計と負債純資産合計が一致しません（差額 %1）").arg(FormatYen(d));
    if (!s.excludedBalances.isEmpty())
        alarms << QStringLiteral("対象外の科目に残高があります: %1")
                      .arg(s.excludedBalances.join(QStringLiteral("、")));
    if (!s.unreadableFiles.isEmpty())
        alarms << QStringLiteral("読めない帳簿のファイルがあり、その月は記帳なしとして扱いました: %1")
                      .arg(s.unreadableFiles.join(QStringLiteral(", ")));
    if (!s.fits)
        alarms << QStringLiteral("桁の多すぎる金額があり、合計は正しくありません");
    return alarms;
}

namespace {

// How a row's label is shown: a loss by its name (or △), 当期純利益 inside
// 利益剰余金 in parentheses.
QString shownLabel(const StatementRow& row, bool flip) {
    // A 当期純利益 memo with a negative figure becomes "(うち当期純損失)" when losses are named.
    QString label = flip ? LossName(row.label) : row.label;
    if (row.kind == Kind::Memo)
        return QStringLiteral("(うち%1)").arg(label);
    return label;
}

bool namedAsLoss(const StatementRow& row, const StatementLook& look) {
    // Only stages and memos with a negative current figure are named as losses, and only when the
    // look does not ask for △. Accounts and totals keep △.
    return !look.triangleLosses && (row.kind == Kind::Stage || row.kind == Kind::Memo) &&
           row.figure.current < 0;
}

} // namespace

Report StatementReport(const Statement& s, const StatementLook& look) {
    Report r;
    r.title = StatementTitle(s.kind);
    r.periodText = StatementDateText(s);
    // Two text columns, then the figure columns, so cells[2] below is the first figure.
    r.columns = {textColumn(QStringLiteral("区　分"), 26), textColumn(QStringLiteral("科　目"), 18)};
    for (ReportColumn& c : figureColumns(s, 16))
        r.columns.push_back(std::move(c));
    for (const StatementRow& row : s.rows) {
        ReportRow out;
        const bool flip = namedAsLoss(row, look);
        if (row.kind == Kind::Account) {
            out.cells = {ReportCell::Text(row.label), ReportCell::Text(row.account)};
            // Only booked account rows lead to the account's ledger, at the statement's last
            // month.
            if (row.booked) {
                out.source.account = row.account;
                out.source.monthText = s.to.label();
            }
        } else {
            ReportCell label = ReportCell::Text(row.label);
            const QString shown = shownLabel(row, flip);
            if (shown != row.label)
                label.shown = shown;
            out.cells = {label, ReportCell::Text({})};
            // A 区分 total becomes a subtotal and the memo an ordinary line; stages and group totals
            // are totals.
            out.kind = row.kind == Kind::ClassTotal ? RowKind::Subtotal
                       : row.kind == Kind::Memo     ? RowKind::Line
                                                    : RowKind::Total;
        }
        addFigureCells(out, s, row.figure, flip);
        // When the sheet does not balance, the first figure of 負債純資産合計 is marked.
        if (row.kind == Kind::GroupTotal && row.label == QStringLiteral("負債純資産合計") &&
            s.difference() != 0)
            out.cells[2].alarm = true;
        r.rows.push_back(std::move(out));
    }
    r.alarms = StatementAlarms(s, false);
    return r;
}

Report BalanceSheetAccountForm(const Statement& s) {
    Report r;
    r.title = StatementTitle(s.kind);
    r.periodText = StatementDateText(s);
    // Amount columns are narrower when four figure columns must fit on each side.
    const int amountWidth = s.compared ? 12 : 14;
    for (int side = 0; side < 2; ++side) {
        r.columns.push_back(textColumn(QStringLiteral("科　目"), s.compared ? 18 : 22));
        for (ReportColumn& c : figureColumns(s, amountWidth))
            r.columns.push_back(std::move(c));
    }
    // half is the number of columns on one side.
    const size_t half = r.columns.size() / 2;

    // Each side's lines: the part's heading, then accounts indented under
    // their 区分's total.
    auto sideRows = [&](bool right) {
        std::vector<ReportRow> rows;
        auto heading = [&](const QString& text) {
            ReportRow h;
            h.cells.push_back(ReportCell::Text(text));
            // Padding to half cells keeps the heading aligned with its side.
            h.cells.resize(half, ReportCell::Text({}));
            rows.push_back(std::move(h));
        };
        heading(right ? QStringLiteral("【負債の部】") : QStringLiteral("【資産の部】"));
        for (const StatementRow& row : s.rows) {
            if (row.rightSide != right)
                continue;
            ReportRow out;
            // A default StatementLook decides here whether a loss is named.
            const bool flip = namedAsLoss(row, {});
            // Accounts and memos are indented by two full-width spaces, 区分 totals by one, and
            // group totals not at all.
            QString label = row.kind == Kind::Account      ? QStringLiteral("　　") + row.account
                            : row.kind == Kind::Memo       ? QStringLiteral("　　") + shownLabel(row, flip)
                            : row.kind == Kind::ClassTotal ? QStringLiteral("　") + row.label
                                                           : row.label;
            out.cells.push_back(ReportCell::Text(label));
            addFigureCells(out, s, row.figure, flip);
            out.kind = row.kind == Kind::GroupTotal ? RowKind::Total : RowKind::Line;
            if (row.kind == Kind::Account && row.booked) {
                out.source.account = row.account;
                out.source.monthText = s.to.label();
            }
            rows.push_back(std::move(out));
            // The 純資産 heading goes right after 負債合計 on the right side.
            if (right && row.label == QStringLiteral("負債合計"))
                heading(QStringLiteral("【純資産の部】"));
        }
        return rows;
    };
    std::vector<ReportRow> left = sideRows(false), right = sideRows(true);
    // The two sides end on one line: 資産合計 beside 負債純資産合計.
    const size_t n = std::max(left.size(), right.size());
    auto pad = [&](std::vector<ReportRow>& rows) {
        ReportRow blank;
        blank.cells.assign(half, ReportCell::Text({}));
        // Blanks go before each side's last row, so 資産合計 and 負債純資産合計 share the final line. With 20
        // left rows and 25 right, 5 blanks precede 資産合計; each side has at least its heading.
        rows.insert(rows.end() - 1, n - rows.size(), blank);
    };
    pad(left);
    pad(right);
    for (size_t i = 0; i < n; ++i) {
        ReportRow row;
        row.cells = left[i].cells;
        row.cells.insert(row.cells.end(), right[i].cells.begin(), right[i].cells.end());
        // Only the final combined line is a total.
        row.kind = i + 1 == n ? RowKind::Total : RowKind::Line;
        // The left half's account link wins; otherwise the right half's link, if any, is used.
        row.source = left[i].source.leadsToAccount() ? left[i].source : right[i].source;
        r.rows.push_back(std::move(row));
    }
    r.alarms = StatementAlarms(s, false);
    return r;
}

QString StatementCsvName(StatementKind kind, const QString& period) {
    // The title and the period: "貸借対照表_" followed by the period and ".csv".
    return QStringLiteral("%1_%2.csv").arg(StatementTitle(kind), period);
}

} // namespace ledger

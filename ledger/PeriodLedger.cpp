#include "PeriodLedger.h"

#include "FunctionM.h"
#include "LedgerCsv.h"
#include "Month.h"

#include <cstdlib>

namespace ledger {

namespace {

QString argumentOf(int year, int month) {
    return QStringLiteral("%1-%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

QString MonthTextOf(int year, int month) {
    return QStringLiteral("%1年%2月現在")
        .arg(year, 4, 10, QLatin1Char('0'))
        .arg(month, 2, 10, QLatin1Char('0'));
}

QStringList Period::monthTexts() const {
    QStringList texts;
    int y = firstYear, m = firstMonth;
    for (int i = 0; i < monthCount(); ++i) {
        texts << MonthTextOf(y, m);
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    return texts;
}

QString Period::label() const {
    const QString first = MonthTextOf(firstYear, firstMonth).left(8);
    if (monthCount() == 1)
        return first;
    return first + QStringLiteral("〜") + MonthTextOf(lastYear, lastMonth).left(8);
}

std::optional<Period> MakePeriod(int firstYear, int firstMonth, int lastYear, int lastMonth,
                                 QString* problem) {
    auto refuse = [&](const QString& why) -> std::optional<Period> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    const QString from = argumentOf(firstYear, firstMonth), to = argumentOf(lastYear, lastMonth);
    if (!Month::InRange(firstYear, firstMonth) || !Month::InRange(lastYear, lastMonth))
        return refuse(BadMonthMessage(from + QStringLiteral("〜") + to));
    if (lastYear * 12 + lastMonth < firstYear * 12 + firstMonth)
        return refuse(QStringLiteral("期間の終わり %1 が始まり %2 より前です").arg(to, from));
    // Balances run on only within a fiscal year: April starts again from 前期繰越.
    if (FiscalYearOf(firstYear, firstMonth) != FiscalYearOf(lastYear, lastMonth))
        return refuse(
            QStringLiteral(
                "期間 %1〜%2 は4月をまたいでいます。期間は同じ年度 (4月〜翌年3月) の中で指定してください")
                .arg(from, to));
    return Period{firstYear, firstMonth, lastYear, lastMonth};
}

std::optional<Period> PeriodFromArguments(const QString& from, const QString& to, QString* problem) {
    const std::optional<Month> first = Month::Parse(from), last = Month::Parse(to);
    for (const auto& [month, text] : {std::pair{first, from}, std::pair{last, to}}) {
        if (!month) {
            if (problem)
                *problem = BadMonthMessage(text);
            return std::nullopt;
        }
    }
    return MakePeriod(first->year, first->month, last->year, last->month, problem);
}

Period FiscalYearPeriod(int fiscalYear) {
    return Period{fiscalYear, 4, fiscalYear + 1, 3};
}

std::vector<std::shared_ptr<const ParsedMonth>> LoadPeriod(MonthCache& cache, const QString& basicPath,
                                                           const Period& period) {
    std::vector<std::shared_ptr<const ParsedMonth>> months;
    for (const QString& monthText : period.monthTexts())
        months.push_back(cache.Month(basicPath, monthText));
    return months;
}

QString PeriodMonthTotalText() {
    return QStringLiteral("月計");
}
QString PeriodCumulativeText() {
    return QStringLiteral("累計");
}
QString MonthRowCaption(int month, const QString& label) {
    return QStringLiteral("%1月 %2").arg(month).arg(label);
}

namespace {

// The month in the indent before 月　　計: a one-digit month one half-width
// space further in, so that the label stands where the month ledger's does.
QString paperCaption(int month, const QString& spaced) {
    return QStringLiteral("　　　　　%1%2月　%3")
        .arg(month < 10 ? QStringLiteral(" ") : QString())
        .arg(month)
        .arg(spaced);
}

} // namespace

QString PeriodMonthTotalPaperText(int month) {
    return paperCaption(month, QStringLiteral("月　　計"));
}
QString PeriodCumulativePaperText(int month) {
    return paperCaption(month, QStringLiteral("累　　計"));
}

namespace {

// Whether a text shown in a cell is only padding (a line's amount the books leave blank).
bool blank(const QString& text) {
    for (const QChar c : text)
        if (c != QLatin1Char(' '))
            return false;
    return true;
}

// A line's amount: what it counts as, unless the books leave it blank.
std::optional<qint64> lineAmount(const QString& text, const Amount& value) {
    return blank(text) ? std::nullopt : std::optional<qint64>(value.rounded());
}

} // namespace

PeriodLedgerBuilder::PeriodLedgerBuilder(PeriodLedger& out, const QString& accountName, qint64 colorCode,
                                         const QString& label, size_t monthCount)
    : m_out(out), m_credit(IsCreditBalance(colorCode)), m_monthCount(monthCount) {
    out.account = accountName;
    out.colorCode = colorCode;
    out.label = label;
    out.rows.clear();
    out.lineCount = 0;
    out.debitTotal = out.creditTotal = out.closingBalance = out.carriedBalance = 0;
    out.unreadableFiles.clear();
}

void PeriodLedgerBuilder::addMonth(const ParsedMonth& month) {
    PeriodLedger& out = m_out;
    const QString& monthText = month.monthText();
    AccountLedger ledger = BuildAccountLedger(month, out.account, out.colorCode);
    out.unreadableFiles << month.unreadableFiles();
    if (m_first) {
        m_first = false;
        out.rows.reserve(static_cast<size_t>(ledger.lineCount() + 3) * m_monthCount);
        PeriodRow& row = out.rows.emplace_back();
        row.kind = PeriodRowKind::CarriedForward;
        row.monthText = monthText;
        row.description = ledger.carriedLabel;
        if (ledger.carried.present) {
            row.debit = ledger.carried.debit;
            row.credit = ledger.carried.credit;
            row.balance = ledger.carried.balance;
        }
        out.carriedBalance = row.balance.value_or(0);
        m_previous = Amount::Whole(out.carriedBalance);
    }
    for (LedgerLine& l : ledger.lines) {
        PeriodRow& row = out.rows.emplace_back();
        row.kind = PeriodRowKind::Line;
        row.monthText = monthText;
        row.date = std::move(l.date);
        row.contra = std::move(l.contra);
        row.division = std::move(l.division);
        row.description = std::move(l.description);
        row.text2 = std::move(l.text2);
        row.debit = lineAmount(l.debitText, l.debit);
        row.credit = lineAmount(l.creditText, l.credit);
        // The month ledger's balance rule, carried on from the row above;
        // the balance counts as it is shown, in whole yen.
        m_previous = Amount::Whole(NextBalance(m_credit, m_previous, l.debit, l.credit).rounded());
        row.balance = m_previous.yen;
        // Only the account's side can be odd: the other shows a plain "0".
        row.debitOdd = l.odd && row.debit && !IsPlainAmount(l.debitText);
        row.creditOdd = l.odd && row.credit && !IsPlainAmount(l.creditText);
        row.debitFits = l.debit.fits;
        row.creditFits = l.credit.fits;
        row.debitText = std::move(l.debitText);
        row.creditText = std::move(l.creditText);
        row.source = l.source;
        ++out.lineCount;
    }
    // The month closes with its 月計 and the fiscal year's 累計.
    auto totals = [&](PeriodRowKind kind, const QString& text, qint64 debit, qint64 credit) {
        PeriodRow& row = out.rows.emplace_back();
        row.kind = kind;
        row.monthText = monthText;
        row.description = text;
        row.debit = debit;
        row.credit = credit;
    };
    totals(PeriodRowKind::MonthTotal, PeriodMonthTotalText(), ledger.debitTotal, ledger.creditTotal);
    out.debitTotal = AddYen(out.debitTotal, ledger.debitTotal);
    out.creditTotal = AddYen(out.creditTotal, ledger.creditTotal);
    totals(PeriodRowKind::Cumulative, PeriodCumulativeText(), ledger.cumulativeDebit,
           ledger.cumulativeCredit);
    out.closingBalance = m_previous.yen;
}

void BuildPeriodLedger(const std::vector<std::shared_ptr<const ParsedMonth>>& months,
                       const QString& accountName, qint64 colorCode, const QString& label,
                       PeriodLedger& out) {
    PeriodLedgerBuilder build(out, accountName, colorCode, label, months.size());
    for (const auto& month : months)
        build.addMonth(*month);
}

QString PeriodLedgerTitle() {
    return QStringLiteral("期間元帳");
}

namespace {

ReportColumn column(const QString& heading, ColumnKind kind, int gridWidth, int printWidth,
                    ColumnAlign align) {
    ReportColumn c;
    c.heading = heading;
    c.kind = kind;
    c.gridWidth = gridWidth;
    c.printWidth = printWidth;
    c.align = align;
    return c;
}

// A text as the grid shows it; CSV and paper leave out spaces at its ends (a
// date's last five characters can begin with one).
ReportCell textCell(const QString& text) {
    ReportCell cell = ReportCell::Text(text);
    if (!text.isEmpty() && (text.front() == QLatin1Char(' ') || text.back() == QLatin1Char(' '))) {
        const QString trimmed = FunctionM::TrimSpaces(text);
        if (trimmed.isEmpty())
            return ReportCell::Text(QString()); // padding alone shows as nothing
        cell.paper = trimmed;
        cell.csv = CsvField(trimmed);
    }
    return cell;
}

// A line's date: as the month ledger shows it on screen and paper ("04/02",
// " 4/ 2"), in CSV a whole date with the year of its month ("2014/04/02"),
// so that a row stands on its own. A date of a neighbouring month takes the
// year nearest its row's month (December's date among January's lines is the
// year before); a text that is no month and day is written as shown.
ReportCell dateCell(const QString& date, const QString& monthText) {
    ReportCell cell = textCell(date);
    const QString& shown = cell.paper.isEmpty() ? cell.text : cell.paper;
    const QStringList parts = shown.split(QLatin1Char('/'));
    bool monthOk = false, dayOk = false;
    const int mm = parts.size() == 2 ? parts[0].trimmed().toInt(&monthOk) : 0;
    const int dd = parts.size() == 2 ? parts[1].trimmed().toInt(&dayOk) : 0;
    if (!monthOk || !dayOk || mm < 1 || mm > 12 || dd < 1 || dd > 99)
        return cell;
    const int rowYear = MonthYear(monthText).toInt(), rowMonth = MonthMonth(monthText).toInt();
    int year = rowYear;
    for (const int candidate : {rowYear - 1, rowYear + 1})
        if (std::abs(candidate * 12 + mm - (rowYear * 12 + rowMonth)) <
            std::abs(year * 12 + mm - (rowYear * 12 + rowMonth)))
            year = candidate;
    cell.csv = QStringLiteral("%1/%2/%3")
                   .arg(year, 4, 10, QLatin1Char('0'))
                   .arg(mm, 2, 10, QLatin1Char('0'))
                   .arg(dd, 2, 10, QLatin1Char('0'));
    return cell;
}

// A line's amount: the books' own text on screen and paper, the whole yen it
// counts as in CSV (every digit of a text beyond 64 bits).
ReportCell lineAmountCell(const QString& text, std::optional<qint64> value, bool odd, bool fits) {
    if (!value)
        return ReportCell::Value(std::nullopt);
    ReportCell cell = ReportCell::Value(value);
    cell.text = text;
    cell.odd = odd;
    if (!fits)
        cell.csv = CsvAmount(text);
    return cell;
}

} // namespace

Report PeriodLedgerReport(const PeriodLedger& ledger, bool withAccount) {
    Report r;
    r.title = PeriodLedgerTitle();
    r.heading = ledger.account;
    r.periodText = ledger.label;
    r.ruleEachTotal = true;
    r.pageWarning = UnreadableBooksWarning(ledger.unreadableFiles);
    using K = ColumnKind;
    using A = ColumnAlign;
    // The month ledger's grid with the slip after the balance; on paper the
    // month ledger's table.
    ReportColumn account = column(QStringLiteral("科目"), K::Text, 0, 0, A::Left);
    ReportColumn date = column(QStringLiteral("日付"), K::Text, 5, 4, A::Left);
    // In the archive's CSV the first 科目 is the ledger's own account.
    ReportColumn contra =
        column(withAccount ? QStringLiteral("相手科目") : QStringLiteral("科目"), K::Text, 12, 9, A::Center);
    contra.spreadOnPaper = true;
    // 部門 and 摘要2 are headed like every other column, the grid's 部門 wide
    // enough for its heading.
    ReportColumn division = column(QStringLiteral("部門"), K::Text, 4, 0, A::Left);
    ReportColumn description = column(QStringLiteral("摘　　　要"), K::Text, 29, 31, A::Left);
    description.printHeading = QStringLiteral("摘　　要");
    ReportColumn text2 = column(QStringLiteral("摘要2"), K::Text, 6, 5, A::Left);
    // A page's 頁繰越 rows carry the balance as it stands, not a sum of balances.
    ReportColumn balance = column(QStringLiteral("残高"), K::Amount, kAmountWidth, 11, A::Right);
    balance.running = true;
    r.columns = {date,
                 contra,
                 division,
                 description,
                 text2,
                 column(QStringLiteral("借方"), K::Amount, kAmountWidth, 11, A::Right),
                 column(QStringLiteral("貸方"), K::Amount, kAmountWidth, 11, A::Right),
                 balance,
                 column(QStringLiteral("伝票"), K::Text, 9, 0, A::Left)};
    if (withAccount)
        r.columns.insert(r.columns.begin(), account);

    const ReportCell none = ReportCell::Text(QString());
    const ReportCell accountCell = ReportCell::Text(ledger.account);
    r.rows.reserve(ledger.rows.size());
    for (const PeriodRow& p : ledger.rows) {
        ReportRow& row = r.rows.emplace_back();
        row.cells.reserve(r.columns.size());
        if (withAccount)
            row.cells.push_back(accountCell);
        switch (p.kind) {
        case PeriodRowKind::CarriedForward:
            row.kind = RowKind::Carried;
            row.cells.insert(row.cells.end(),
                             {none, none, none, textCell(p.description), none, ReportCell::Value(p.debit),
                              ReportCell::Value(p.credit), ReportCell::Value(p.balance), none});
            break;
        case PeriodRowKind::Line:
            row.kind = RowKind::Line;
            row.source = {p.monthText, p.source.slip, p.source.line, {}};
            row.cells.insert(row.cells.end(),
                             {dateCell(p.date, p.monthText), textCell(p.contra), textCell(p.division),
                              textCell(p.description), textCell(p.text2),
                              lineAmountCell(p.debitText, p.debit, p.debitOdd, p.debitFits),
                              lineAmountCell(p.creditText, p.credit, p.creditOdd, p.creditFits),
                              ReportCell::Value(p.balance),
                              ReportCell::Text(QStringLiteral("%1-%2/%3")
                                                   .arg(MonthMonth(p.monthText))
                                                   .arg(p.source.slip)
                                                   .arg(p.source.line))});
            break;
        case PeriodRowKind::MonthTotal:
        case PeriodRowKind::Cumulative: {
            const bool month = p.kind == PeriodRowKind::MonthTotal;
            row.kind = month ? RowKind::Subtotal : RowKind::Total;
            const int monthNumber = MonthMonth(p.monthText).toInt();
            ReportCell caption = ReportCell::Text(MonthRowCaption(monthNumber, p.description));
            caption.paper =
                month ? PeriodMonthTotalPaperText(monthNumber) : PeriodCumulativePaperText(monthNumber);
            caption.csv = CsvField(p.description);
            row.cells.insert(row.cells.end(),
                             {none, none, none, caption, none, ReportCell::Value(p.debit),
                              ReportCell::Value(p.credit), ReportCell::Value(std::nullopt), none});
            break;
        }
        }
    }
    return r;
}

QString PeriodLedgerCsvHeader(bool withAccount) {
    return CsvHeader(PeriodLedgerReport(PeriodLedger{}, withAccount));
}

void PeriodLedgerCsvLines(const PeriodLedger& ledger, bool withAccount,
                          const std::function<void(const QString&)>& line) {
    WriteCsvRows(PeriodLedgerReport(ledger, withAccount), line);
}

QString PeriodLedgerCsv(const PeriodLedger& ledger) {
    return ReportCsv(PeriodLedgerReport(ledger));
}

} // namespace ledger

#include "Journal.h"

#include "LedgerCsv.h"
#include "PeriodLedger.h"

namespace ledger {

namespace {

// A month's closing row: 月計 or 累計, the month, the two sums. Screen and
// paper name the month before the label ("4月 月計"); CSV keeps the label.
ReportRow monthRow(RowKind kind, const QString& caption, const Month& month, const Amount& debit,
                   const Amount& credit) {
    ReportRow row = SearchTotalRow(debit.rounded(), credit.rounded());
    row.kind = kind;
    row.cells[0] = ReportCell::Text(MonthRowCaption(month.month, caption));
    row.cells[0].csv = CsvField(caption);
    row.cells[1] = ReportCell::Text(month.argument());
    return row;
}

} // namespace

QString JournalTitle() {
    return QStringLiteral("仕訳帳");
}

QString JournalPeriodText(const Month& first, const Month& last) {
    const auto shown = [](const Month& m) {
        return QStringLiteral("%1年%2月")
            .arg(m.year, 4, 10, QLatin1Char('0'))
            .arg(m.month, 2, 10, QLatin1Char('0'));
    };
    return shown(first) + QStringLiteral("〜") + shown(last);
}

SearchResult ReadJournal(const QString& basicPath, const Month& first, const Month& last,
                         const SearchOptions& options) {
    SearchQuery everything;
    everything.from = QDate(first.year, first.month, 1);
    const QDate lastMonth(last.year, last.month, 1);
    everything.to = lastMonth.addDays(lastMonth.daysInMonth() - 1);
    return SearchBooks(basicPath, everything, options);
}

Report JournalReport(const SearchResult& lines, const Month& first, const Month& last) {
    Report r;
    r.title = JournalTitle();
    r.periodText = JournalPeriodText(first, last);
    r.columns = SearchColumns();
    r.rows.reserve(lines.hits.size() + 64);
    size_t next = 0; // the next hit to list
    int group = 0, slip = -1, slipMonth = -1;
    Amount cumulativeDebit, cumulativeCredit;
    SearchRowMaker rowOf(lines);
    for (Month m = first; m <= last; m = m.next()) {
        // Exact sums, rounded where shown, as the search's 合計.
        Amount debit, credit;
        const QString label = m.label();
        for (; next < lines.hits.size() && MonthTextOf(lines, lines.hits[next]) == label; ++next) {
            const SearchHit& hit = lines.hits[next];
            if (hit.slip != slip || hit.month != slipMonth)
                ++group;
            slip = hit.slip;
            slipMonth = hit.month;
            ReportRow row = SearchReportRow(rowOf(hit));
            row.group = group;
            r.rows.push_back(std::move(row));
            if (!hit.line.debitAmount.empty())
                debit += hit.line.debitValue;
            if (!hit.line.creditAmount.empty())
                credit += hit.line.creditValue;
        }
        cumulativeDebit += debit;
        cumulativeCredit += credit;
        r.rows.push_back(monthRow(RowKind::Subtotal, QStringLiteral("月計"), m, debit, credit));
        ReportRow cumulative =
            monthRow(RowKind::Total, QStringLiteral("累計"), m, cumulativeDebit, cumulativeCredit);
        cumulative.inCsv = false;
        r.rows.push_back(std::move(cumulative));
        if (m == last)
            break; // the last month of the range has no next
    }
    ReportRow total = SearchTotalRow(lines.debitSum, lines.creditSum);
    total.onPaper = false;
    r.rows.push_back(std::move(total));
    return r;
}

} // namespace ledger

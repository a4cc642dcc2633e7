/*
 * Builds the 仕訳帳 report from search hits. JournalBuilder takes hits in month order, turns them
 * into line rows grouped by slip, and closes each month with a 月計 and a 累計 row before moving to
 * the next. JournalReport feeds it hits already held. ReadJournalReport and WriteJournalCsv
 * instead feed it one month at a time through the search's monthSearched callback, dropping each
 * month's hits once they are used. The builder either appends rows to the Report or hands each row
 * to a sink, which the CSV writer uses so that no rows are stored.
 */
#include "Journal.h"

#include "LedgerCsv.h"
#include "PeriodLedger.h"

#include <algorithm>

namespace ledger {

namespace {

// A month's closing row: 月計 or 累計, the month, the two sums. Screen and
// paper name the month before the label ("4月 月計"); CSV keeps the label.
ReportRow monthRow(RowKind kind, const QString& caption, const Month& month, const Amount& debit,
                   const Amount& credit) {
    // The sums stay exact in Amount and are rounded to whole yen only here, where the row shows
    // them.
    ReportRow row = SearchTotalRow(debit.rounded(), credit.rounded());
    row.kind = kind;
    // Screen and paper get the caption with the month in front; the csv text set next replaces it
    // with the bare label.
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
    // The last day of the last month: for 2015/02, 2015-02-01 plus 27 days gives 2015-02-28.
    everything.to = lastMonth.addDays(lastMonth.daysInMonth() - 1);
    return SearchBooks(basicPath, everything, options);
}

JournalBuilder::JournalBuilder(Report& out, const Month& first, const Month& last,
                               std::function<void(const ReportRow&)> sink)
    : m_out(out), m_sink(std::move(sink)), m_month(first), m_last(last), m_label(first.label()) {
    out.title = JournalTitle();
    out.periodText = JournalPeriodText(first, last);
    out.columns = SearchColumns();
}

void JournalBuilder::put(ReportRow&& row) {
    if (m_sink)
        m_sink(row);
    else
        m_out.rows.push_back(std::move(row));
}

void JournalBuilder::closeMonth() {
    // The month's sums join the running totals before either row is made, so the 累計 row already
    // includes this month.
    m_cumulativeDebit += m_debit;
    m_cumulativeCredit += m_credit;
    put(monthRow(RowKind::Subtotal, QStringLiteral("月計"), m_month, m_debit, m_credit));
    ReportRow cumulative =
        monthRow(RowKind::Total, QStringLiteral("累計"), m_month, m_cumulativeDebit, m_cumulativeCredit);
    // A CSV sink skips rows not marked inCsv, so only 月計 and 合計 rows reach the file.
    cumulative.inCsv = false;
    put(std::move(cumulative));
    m_debit = m_credit = Amount();
    if (m_month == m_last) { // the last month of the range has no next
        m_open = false;
        return;
    }
    m_month = m_month.next();
    m_label = m_month.label();
}

void JournalBuilder::add(const SearchResult& lines) {
    // Room for the lines and the month rows, grown by doubling over many months.
    if (const size_t needed = m_out.rows.size() + lines.hits.size() + 2;
        !m_sink && needed > m_out.rows.capacity())
        m_out.rows.reserve(std::max(needed, 2 * m_out.rows.capacity()));
    SearchRowMaker rowOf(lines);
    for (const SearchHit& hit : lines.hits) {
        const QString& label = MonthTextOf(lines, hit);
        // Every month before the hit's month, including months with no hits, gets its closing rows
        // here. Hits must come in month order: a label that is not reached by m_last closes every
        // remaining month and ends the loop.
        while (m_open && label != m_label)
            closeMonth();
        if (!m_open)
            break; // beyond the period
        // A new group starts when either the slip index or its month changes, so equal slip
        // indices in two months stay separate groups.
        if (hit.slip != m_slip || label != m_slipMonth)
            ++m_group;
        m_slip = hit.slip;
        m_slipMonth = label;
        ReportRow row = SearchReportRow(rowOf(hit));
        row.group = m_group;
        put(std::move(row));
        // Only a side that has amount text counts toward the month's sums.
        if (!hit.line.debitAmount.empty())
            m_debit += hit.line.debitValue;
        if (!hit.line.creditAmount.empty())
            m_credit += hit.line.creditValue;
    }
}

void JournalBuilder::finish(qint64 debitSum, qint64 creditSum) {
    // Months after the last hit, up to last, still get their 月計 and 累計 rows.
    while (m_open)
        closeMonth();
    ReportRow total = SearchTotalRow(debitSum, creditSum);
    // 合計 is left off paper, where the last 累計 row already shows the same sums.
    total.onPaper = false;
    put(std::move(total));
}

Report JournalReport(const SearchResult& lines, const Month& first, const Month& last) {
    Report r;
    JournalBuilder build(r, first, last);
    build.add(lines);
    build.finish(lines.debitSum, lines.creditSum);
    r.pageWarning = UnreadableBooksWarning(lines.unreadableFiles);
    return r;
}

namespace {

// Reads the journal's months, each month's lines handed to `month` and then let go.
SearchResult readByMonth(const QString& basicPath, const Month& first, const Month& last,
                         SearchOptions options, const std::function<void(const SearchResult&)>& month) {
    // The lambda holds month by reference and is called only inside ReadJournal below, while month
    // is alive. Dropping the hits after each month keeps only one month's lines in memory.
    options.monthSearched = [&month](SearchResult& lines) {
        month(lines);
        lines.dropHits();
    };
    return ReadJournal(basicPath, first, last, options);
}

} // namespace

Report ReadJournalReport(const QString& basicPath, const Month& first, const Month& last,
                         SearchOptions options, SearchResult* read) {
    Report journal;
    JournalBuilder build(journal, first, last);
    SearchResult lines = readByMonth(basicPath, first, last, std::move(options),
                                     [&build](const SearchResult& month) { build.add(month); });
    build.finish(lines.debitSum, lines.creditSum);
    journal.pageWarning = UnreadableBooksWarning(lines.unreadableFiles);
    // The hits were dropped month by month, so this carries only the sums and the unreadable
    // files.
    if (read)
        *read = std::move(lines);
    return journal;
}

SearchResult WriteJournalCsv(const QString& basicPath, const Month& first, const Month& last,
                             const std::function<void(const QString&)>& line, SearchOptions options) {
    // Row by row, as the search writes its hits: a month of a million lines
    // is never held as rows.
    Report journal;
    const std::vector<ReportColumn> columns = SearchColumns();
    // The sink writes only rows marked inCsv, so journal.rows stays empty and the 累計 rows never
    // reach the CSV.
    JournalBuilder build(journal, first, last, [&](const ReportRow& row) {
        if (row.inCsv)
            line(CsvRowLine(columns, row));
    });
    // The header goes first, before any row the sink writes.
    line(CsvHeaderLine(columns));
    SearchResult lines = readByMonth(basicPath, first, last, std::move(options),
                                     [&](const SearchResult& month) { build.add(month); });
    build.finish(lines.debitSum, lines.creditSum);
    return lines;
}

} // namespace ledger

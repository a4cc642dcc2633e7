#pragma once
// 仕訳帳: every line of every slip of a run of months, in the search's order
// (day, then slip in the file, then line; a slip whose date is no day of its
// month after the month's last day), each month closed by its 月計 and 累計,
// the whole by 合計. Its lines are those of the search with no condition, read
// by the same code.

#include "Month.h"
#include "Report.h"
#include "Search.h"

namespace ledger {

// "仕訳帳"
QString JournalTitle();
// "2014年04月〜2015年03月"
QString JournalPeriodText(const Month& first, const Month& last);

// The lines of the months from first to last (first not after last): the
// search with no condition. options as for SearchBooks.
SearchResult ReadJournal(const QString& basicPath, const Month& first, const Month& last,
                         const SearchOptions& options = {});

// The journal of lines read by ReadJournal over the same months. Each month
// of the period, with or without slips, ends with a 月計 row (月計, YYYY-MM,
// the month's debit and credit sums) and a 累計 row (the sums from the first
// month; screen and paper only); last the 合計 row (CSV and screen: on paper
// the last 累計 says it). A slip's lines share a group, so that the paper
// prints its date and number once and keeps it on one page.
Report JournalReport(const SearchResult& lines, const Month& first, const Month& last);

// The same report made as its lines are read: add() appends the rows of the
// hits given (read in order, from first to last), closing the months before
// theirs; finish() closes the rest and adds the 合計 of the sums given. Rows
// taken out of out.rows in between are not missed.
class JournalBuilder {
  public:
    // With a sink, each row goes to it as it is made and out.rows stays
    // empty: a stream (the CSV) never holds a month's rows.
    JournalBuilder(Report& out, const Month& first, const Month& last,
                   std::function<void(const ReportRow&)> sink = {});
    void add(const SearchResult& lines);
    void finish(qint64 debitSum, qint64 creditSum);

  private:
    void closeMonth();
    void put(ReportRow&& row);
    Report& m_out;
    std::function<void(const ReportRow&)> m_sink;
    Month m_month, m_last;
    QString m_label;    // of m_month
    bool m_open = true; // m_month not closed yet
    int m_group = 0, m_slip = -1;
    QString m_slipMonth;                                             // of the last line added
    Amount m_debit, m_credit, m_cumulativeDebit, m_cumulativeCredit; // exact, rounded where shown
};

// The journal over the months made as they are read, each month's lines let
// go once they are rows: JournalReport without the lines ever held together.
// read, when given, receives what was read (the sums, the unreadable files),
// without its hits.
Report ReadJournalReport(const QString& basicPath, const Month& first, const Month& last,
                         SearchOptions options = {}, SearchResult* read = nullptr);

// The journal over the months written as CSV lines (with their "\n") while
// it is read, as WriteCsv writes JournalReport: a month's rows once the month
// is read, then let go. Returns what was read, without its hits.
SearchResult WriteJournalCsv(const QString& basicPath, const Month& first, const Month& last,
                             const std::function<void(const QString&)>& line, SearchOptions options = {});

} // namespace ledger

/*
 * Searches the books month by month for journal lines that meet a query (a day range, amount
 * bounds, an account, words in the 摘要 texts) and renders the hits as a report or as CSV.
 * ParseSearchRequest checks the typed fields and builds a SearchQuery. SearchBooks walks the
 * months from SearchMonthTexts, loads each month's slip file and calls searchMonth, which filters
 * lines through one LineConditions and copies each hit's texts into result.texts so that the hits
 * stop pointing into the month's bytes. SearchRowMaker decodes hits into rows for SearchReport,
 * while WriteSearchCsv writes each month's rows as soon as that month has been searched. The text
 * cache in LineConditions points into the month in hand, so it must be forgotten after each month.
 */
#include "Search.h"

#include "Chart.h"
#include "FunctionM.h"
#include "JournalOrder.h"
#include "LedgerCsv.h"
#include "MacJapanese.h"
#include "Month.h"
#include "SlipRules.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace ledger {

namespace {

// Orders days as plain integers. For example, 2014-05-12 gives 20140512, and because month and day
// are both below 100 the integer order matches the calendar order.
int dayKey(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}
int dayKey(const QDate& d) {
    return dayKey(d.year(), d.month(), d.day());
}

// The text conditions: which of the words a 摘要 text holds. A text seen
// before in the month is not looked at again while texts repeat (templated
// descriptions); when most are new the lookup is given up as useless.
class TextCondition {
  public:
    // Words are folded before they are compared. Empty and repeated words are dropped, and the
    // list stops at kMaxSearchTexts.
    explicit TextCondition(const QStringList& words) {
        for (const QString& w : words) {
            const QString folded = FoldSearchText(w);
            if (!folded.isEmpty() && !m_words.contains(folded) && m_words.size() < kMaxSearchTexts)
                m_words << folded;
        }
        // There is one bit for each kept word, so three words give 0b111. A line matches only when
        // its texts together set every one of those bits.
        m_all = m_words.size() == kMaxSearchTexts ? ~quint64(0) : (quint64(1) << m_words.size()) - 1;
    }
    bool active() const { return !m_words.isEmpty(); }
    // The texts seen point into a month's bytes: forgotten with the month.
    void forgetTexts() {
        // Called after every month, because the keys in m_seen and the view in m_last point into
        // that month's bytes. It also resets the hit and miss counts, so caching is tried again
        // for each month.
        m_seen.clear();
        m_remember = true;
        m_found = m_missed = 0;
        m_last = {};
    }
    bool matches(BookText description, BookText text2) {
        // A word may be found in either text. text2 is read only when the description lacks some
        // word, so "家賃" found in the 摘要 and "5月" found in 摘要2 together make a match.
        quint64 found = wordsIn(description);
        if (found != m_all)
            found |= wordsIn(text2);
        return found == m_all;
    }

  private:
    quint64 wordsIn(BookText bytes) {
        if (bytes.empty())
            return 0;
        // The lines of a slip often share their 摘要.
        if (bytes == m_last)
            return m_lastWords;
        if (m_remember) {
            if (const auto it = m_seen.find(bytes); it != m_seen.end()) {
                ++m_found;
                return it->second;
            }
            // Caching is given up only after more than 4096 misses and when misses outnumber hits
            // four to one. For example, 5000 misses against 1000 hits stops it, because 5000 is
            // more than 4000. It stays off until forgetTexts is called.
            if (++m_missed > 4096 && m_missed > 4 * m_found) {
                m_remember = false;
                m_seen.clear();
            }
        }
        // The folded text is a view into m_folder's buffer and holds only until the next fold, so
        // the mask is built before that happens.
        const QStringView text = m_folder.fold(bytes);
        quint64 mask = 0;
        for (int i = 0; i < m_words.size(); ++i)
            if (text.contains(m_words[i]))
                mask |= quint64(1) << i;
        if (m_remember)
            m_seen.emplace(bytes, mask);
        // Updated even when caching is off, so that repeated texts on consecutive lines stay
        // cheap.
        m_last = bytes;
        m_lastWords = mask;
        return mask;
    }
    QStringList m_words;
    quint64 m_all = 0;
    // Keys point into the bytes of the month in hand.
    std::unordered_map<std::string_view, quint64> m_seen;
    bool m_remember = true;
    qint64 m_found = 0, m_missed = 0;
    BookText m_last;
    quint64 m_lastWords = 0;
    SearchTextFolder m_folder;
};

// Combines the query's amount bounds, account and words. A line must pass every condition that was
// given.
class LineConditions {
  public:
    explicit LineConditions(const SearchQuery& q)
        : m_min(q.minAmount), m_max(q.maxAmount), m_account(q.account), m_hasAccount(!q.account.isEmpty()),
          m_texts(q.texts) {}

    // Slips to look at when the account narrows them down (nullptr: all).
    const std::vector<int>* candidates(const ParsedMonth& month) const {
        // The month's list of slips naming the account is used only when the matcher matches by
        // bytes. Otherwise every slip is read and each line is tested.
        return m_hasAccount && m_account.byBytes() ? &month.slipsNaming(m_account.bytes()) : nullptr;
    }

    void forgetTexts() { m_texts.forgetTexts(); }

    bool matches(const SlipLineRecord& l) {
        // Either side is enough: a line passes if its debit amount or its credit amount lies
        // within the bounds.
        if (m_min || m_max) {
            // A side without an amount text has no amount.
            if (!(inRange(l.debitAmount, l.debitValue) || inRange(l.creditAmount, l.creditValue)))
                return false;
        }
        if (m_hasAccount && !m_account.matches(l.debitAccount) && !m_account.matches(l.creditAccount))
            return false;
        return !m_texts.active() || m_texts.matches(l.description, l.text2);
    }

  private:
    // Exact: the fraction a text such as "12.5" carries has the sign of its whole yen.
    static bool atLeast(const Amount& a, qint64 bound) {
        // For example, "12.5" has yen 12 and a positive fraction, so it is at least 12 but not at
        // most 12. "-12.5" has yen -12 and a negative fraction, so it is not at least -12.
        return a.yen > bound || (a.yen == bound && a.fraction >= 0);
    }
    static bool atMost(const Amount& a, qint64 bound) {
        return a.yen < bound || (a.yen == bound && a.fraction <= 0);
    }
    bool inRange(BookText text, const Amount& value) const {
        // An empty amount text never falls in range, whatever its value holds.
        return !text.empty() && (!m_min || atLeast(value, *m_min)) && (!m_max || atMost(value, *m_max));
    }
    std::optional<qint64> m_min, m_max;
    AccountMatcher m_account;
    bool m_hasAccount;
    TextCondition m_texts;
};

bool cancelled(const SearchOptions& options) {
    // This is only a polled flag, so a relaxed load is enough.
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// The month's matching lines appended to result.hits, in the journal's order.
void searchMonth(const ParsedMonth& month, int monthIndex, LineConditions& conditions,
                 const SearchQuery& query, const SearchOptions& options, SearchResult& result) {
    const int year = MonthYear(month.monthText()).toInt();
    const int mon = MonthMonth(month.monthText()).toInt();
    const int lastDay = LastDayOf(month);
    const int fromKey = dayKey(query.from), toKey = dayKey(query.to);
    // When the query covers the month from its first day to its last, the per-slip day test is
    // skipped. For example, the range 2014-05-10..2014-06-30 tests each slip's day in May but none
    // in June.
    const bool wholeMonth = fromKey <= dayKey(year, mon, 1) && dayKey(year, mon, lastDay) <= toKey;

    const SlipFile& file = month.slips();
    SearchTexts& texts = result.texts;
    size_t linesSinceCheck = 0;
    for (const JournalSlip& js : JournalSlipOrder(month, conditions.candidates(month))) {
        const SlipRecord& slip = file.slips[static_cast<size_t>(js.index)];
        // Cancellation is checked about every 4096 lines rather than at every slip. On cancel, the
        // hits already found are kept.
        if ((linesSinceCheck += static_cast<size_t>(slip.lineCount)) > 4096) {
            linesSinceCheck = 0;
            if (cancelled(options)) {
                result.cancelled = true;
                break;
            }
        }
        if (!wholeMonth) {
            const int key = dayKey(year, mon, js.day);
            if (key < fromKey || key > toKey)
                continue;
        }
        // The slip's first line supplies the date stored with every hit from that slip.
        const BookText date = file.lines[static_cast<size_t>(slip.firstLine)].date;
        for (const SlipLineRecord& l : file.linesOf(slip)) {
            if (!conditions.matches(l))
                continue;
            SearchHit hit{monthIndex, slip.number, js.sortDay(), texts.keep(date), l};
            // Each text view on the copied line is replaced by a kept copy, so the hit no longer
            // points into the month's bytes.
            for (BookText* t :
                 {&hit.line.date, &hit.line.debitAmount, &hit.line.debitAccount, &hit.line.description,
                  &hit.line.text2, &hit.line.creditAccount, &hit.line.creditAmount, &hit.line.division})
                *t = texts.keep(*t);
            result.hits.push_back(hit);
            // Whole yen add up exactly however many lines are listed.
            if (!l.debitAmount.empty())
                result.debitTotal += l.debitValue;
            if (!l.creditAmount.empty())
                result.creditTotal += l.creditValue;
            // The rounded sums are refreshed after every hit, so they match the exact totals
            // whenever monthSearched or the total row reads them.
            result.debitSum = result.debitTotal.rounded();
            result.creditSum = result.creditTotal.rounded();
        }
    }
    // Also reached after a cancel, because break only leaves the slip loop.
    conditions.forgetTexts();
    // Counts every line in the file, including lines skipped for their day or their slip and lines
    // left after a cancel.
    result.linesSearched += static_cast<qint64>(file.lines.size());
}

ReportColumn column(const QString& heading, ColumnKind kind, int gridWidth, int printWidth) {
    // Amount columns are right-aligned and all others left-aligned. Every column is included in
    // the CSV.
    return {heading,
            kind,
            gridWidth,
            printWidth,
            kind == ColumnKind::Amount ? ColumnAlign::Right : ColumnAlign::Left,
            true};
}

} // namespace

bool SearchTextFolder::isLead(unsigned char b) {
    // The lead-byte ranges of the double-byte encoding that DecodeText reads.
    return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

SearchTextFolder::Unit SearchTextFolder::unitOf(BookText bytes) {
    const QString decoded = DecodeText(bytes);
    const QString folded = FoldSearchText(decoded);
    // A double-byte character decodes to one character; a pair that does not
    // (a broken one) is read differently within a text.
    const qsizetype characters =
        isLead(static_cast<unsigned char>(bytes[0])) ? 1 : static_cast<qsizetype>(bytes.size());
    // A pair whose first byte is a lead byte should decode to one character; any other unit should
    // decode to one character per byte. For example, a kana followed by ﾞ decodes to two
    // characters, which NFKC then composes.
    Unit unit{folded.toStdU16String(), decoded.size() == characters};
    for (QChar c : folded) {
        const char16_t u = c.unicode();
        // Combining marks and Hangul jamo or syllables can combine with neighbouring characters
        // under NFKC. For such units, folding one unit at a time could differ from folding the
        // whole text.
        if (c.combiningClass() != 0 || c.isMark() || (u >= 0x1100 && u <= 0x11FF) ||
            (u >= 0x3130 && u <= 0x318F) || (u >= 0xAC00 && u <= 0xD7AF))
            unit.alone = false;
    }
    return unit;
}

bool SearchTextFolder::foldByCharacter(BookText bytes) {
    m_text.clear();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        // A lead byte takes the next byte with it, as the decoder reads it; so
        // does a half-width kana followed by its ﾞ or ﾟ, which NFKC composes
        // into one kana. Neither pair's first byte is a lead byte.
        const bool pair = i + 1 < n && (isLead(b) || p[i + 1] == 0xDE || p[i + 1] == 0xDF);
        // A pair's key is its first byte times 256 plus its second byte. A lead byte in the last
        // position is taken alone.
        const size_t code = pair ? static_cast<size_t>(b << 8 | p[i + 1]) : b;
        // An m_index entry of 0 means the unit has not been seen yet. Other entries hold the
        // unit's position in m_units plus 1.
        if (m_index[code] == 0) {
            m_units.push_back(unitOf(bytes.substr(i, pair ? 2 : 1)));
            m_index[code] = static_cast<quint32>(m_units.size());
        }
        const Unit& unit = m_units[m_index[code] - 1];
        if (!unit.alone)
            return false;
        m_text += unit.folded;
        i += pair ? 2 : 1;
    }
    return true;
}

QStringView SearchTextFolder::fold(BookText bytes) {
    // Both paths return a view into the folder's own storage, which holds only until the next
    // call.
    if (foldByCharacter(bytes))
        return QStringView(m_text.data(), static_cast<qsizetype>(m_text.size()));
    m_whole = FoldSearchText(DecodeText(bytes));
    return m_whole;
}

std::optional<QDate> ParseSearchDate(const QString& text, bool endOfRange) {
    // Anchored on the whole text: "$" alone would let a final line break through.
    static const QRegularExpression form(
        QRegularExpression::anchoredPattern(QStringLiteral("([0-9]{4})-([0-9]{2})(?:-([0-9]{2}))?")));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int year = m.captured(1).toInt(), month = m.captured(2).toInt();
    // The months any ledger may be asked for, as for every other month given.
    if (!Month::InRange(year, month))
        return std::nullopt;
    // A month alone gives its first day, or its last day at the end of a range. For example,
    // "2014-02" as the end gives 2014-02-28.
    const QDate first(year, month, 1);
    if (!m.hasCaptured(3))
        return endOfRange ? QDate(year, month, first.daysInMonth()) : first;
    const QDate day(year, month, m.captured(3).toInt());
    // A day the month does not have, such as 2014-02-30, is rejected.
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

std::optional<qint64> ParseSearchAmount(const QString& text) {
    // Either digits in comma groups of three with at least one comma, or up to 15 plain digits.
    // "1,234" and "1234" pass, while "1234,567" and "12,34" do not.
    static const QRegularExpression form(QStringLiteral("^-?(?:[0-9]{1,3}(?:,[0-9]{3})+|[0-9]{1,15})$"));
    if (!form.match(text).hasMatch())
        return std::nullopt;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok);
    // A comma form too long for qint64 fails in toLongLong and is rejected here.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

SearchFault ParseSearchRequest(const SearchRequest& request, const Chart* chart, SearchQuery& query) {
    // Faults are checked in order and the first one is returned. The caller's query is assigned
    // only after every check has passed.
    SearchQuery q;
    const std::optional<QDate> from = ParseSearchDate(request.from, false);
    if (!from)
        return SearchFault::BadFrom;
    const std::optional<QDate> to = ParseSearchDate(request.to, true);
    if (!to)
        return SearchFault::BadTo;
    if (*from > *to)
        return SearchFault::FromAfterTo;
    q.from = *from;
    q.to = *to;
    // An empty bound means no bound. The assignment inside the test both stores the parsed bound
    // and detects a failed parse.
    if (!request.min.isEmpty() && !(q.minAmount = ParseSearchAmount(request.min)))
        return SearchFault::BadMin;
    if (!request.max.isEmpty() && !(q.maxAmount = ParseSearchAmount(request.max)))
        return SearchFault::BadMax;
    if (q.minAmount && q.maxAmount && *q.minAmount > *q.maxAmount)
        return SearchFault::MinAboveMax;
    // The account is checked against the chart only when a chart is given.
    if (chart && !request.account.isEmpty() && !chart->Find(request.account))
        return SearchFault::UnknownAccount;
    q.account = request.account;
    // Counts the words as typed, before TextCondition drops empty or repeated ones.
    if (request.texts.size() > kMaxSearchTexts)
        return SearchFault::TooManyTexts;
    q.texts = request.texts;
    query = q;
    return SearchFault::None;
}

QString FoldSearchText(const QString& text) {
    // NFKC followed by case folding makes "ＡＢＣ" and "abc" fold to the same text.
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QStringList SearchMonthTexts(const QDate& from, const QDate& to) {
    QStringList months;
    if (!from.isValid() || !to.isValid())
        return months;
    // Lists the months from the month of from through the month of to. For example,
    // 2014-11-15..2015-01-10 gives 2014年11月, 2014年12月 and 2015年01月.
    for (QDate m(from.year(), from.month(), 1); m <= to; m = m.addMonths(1))
        months << QStringLiteral("%1年%2月現在")
                      .arg(m.year(), 4, 10, QLatin1Char('0'))
                      .arg(m.month(), 2, 10, QLatin1Char('0'));
    return months;
}

BookText SearchTexts::keep(BookText text) {
    if (text.empty())
        return {};
    // A text equal to one kept before returns the earlier copy, so repeated texts are stored once.
    if (const auto it = m_kept.find(text); it != m_kept.end())
        return *it;
    constexpr size_t kBlock = 1 << 16;
    // When the current block lacks room, a new block starts and the rest of the old block stays
    // unused. A text longer than 64 KiB gets a block of exactly its own size.
    if (m_free < text.size()) {
        const size_t size = std::max(kBlock, text.size());
        m_blocks.push_back(std::make_unique<char[]>(size));
        m_at = m_blocks.back().get();
        m_free = size;
    }
    char* at = m_at;
    std::copy(text.begin(), text.end(), at);
    m_at += text.size();
    m_free -= text.size();
    // Blocks never move, so kept views hold for as long as this SearchTexts lives.
    const BookText kept(at, text.size());
    m_kept.insert(kept);
    return kept;
}

SearchResult SearchBooks(const QString& basicPath, const SearchQuery& query, const SearchOptions& options) {
    SearchResult result;
    const QStringList months = SearchMonthTexts(query.from, query.to);
    LineConditions conditions(query);
    for (int i = 0; i < months.size(); ++i) {
        if (cancelled(options)) {
            result.cancelled = true;
            break;
        }
        const QString path = SlipFilePath(basicPath, months[i]);
        // A month without a slip file is skipped without reading anything; a
        // year folder that is no folder is no month without slips.
        if (ProbeBooksFile(path) != FileState::Missing) {
            auto month =
                options.load ? options.load(basicPath, months[i]) : ParsedMonth::Load(basicPath, months[i]);
            if (month && month->slipFileState() == FileState::Unreadable)
                result.unreadableFiles << month->slipFilePath();
            else if (month && month->slipFileState() == FileState::Read) {
                result.monthTexts << months[i];
                if (options.keepMonths)
                    result.months.push_back(month);
                // A hit's month index counts the months that were read, so it points into
                // monthTexts rather than into months.
                searchMonth(*month, static_cast<int>(result.monthTexts.size()) - 1, conditions, query,
                            options, result);
                // Called for every month that was read, including one cut short by a cancel.
                if (options.monthSearched)
                    options.monthSearched(result);
                if (result.cancelled)
                    break;
            }
        }
        // Called for every month, including those skipped or unreadable, but not for a month that
        // ended in a cancel.
        if (options.progress)
            options.progress(i + 1, static_cast<int>(months.size()));
    }
    return result;
}

// Each distinct text is decoded once (account names, divisions and
// descriptions repeat from line to line).
SearchRow SearchRowMaker::operator()(const SearchHit& hit) {
    // kLateDay hits take their day from the slip's date text, and row.day is left unset.
    const QString& monthText = m_result.monthTexts[hit.month];
    const SlipLineRecord& l = hit.line;
    SearchRow row;
    row.month = Month::FromLabel(monthText).value_or(Month{});
    const QString yyyy = MonthYear(monthText), mm = MonthMonth(monthText);
    if (hit.sortDay == kLateDay) {
        row.date = yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + text(hit.slipDate);
    } else {
        row.day = hit.sortDay;
        row.date = yyyy + QLatin1Char('-') + mm + QLatin1Char('-') + FunctionM::ZeroSup(hit.sortDay, 2);
    }
    row.slip = QStringLiteral("%1-%2-%3/%4").arg(yyyy, mm).arg(hit.slip).arg(l.number);
    row.debitAccount = text(l.debitAccount);
    row.creditAccount = text(l.creditAccount);
    row.description = text(l.description);
    row.text2 = text(l.text2);
    row.division = text(l.division);
    // An amount counts as the ledger reads its text, and shows rounded to whole yen.
    if (!l.debitAmount.empty())
        row.debit = l.debitValue.rounded();
    if (!l.creditAmount.empty())
        row.credit = l.creditValue.rounded();
    // A double-click on the row leads to this slip's line. The account is left empty.
    row.source = {monthText, hit.slip, l.number, {}};
    return row;
}

const QString& SearchRowMaker::text(BookText bytes) {
    auto it = m_texts.find(bytes);
    if (it == m_texts.end())
        it = m_texts.emplace(bytes, DecodeText(bytes)).first;
    return it->second;
}

SearchRow RowOf(const SearchResult& result, const SearchHit& hit) {
    // Each call builds a new maker, so nothing decoded is reused between calls.
    return SearchRowMaker(result)(hit);
}

const QString& MonthTextOf(const SearchResult& result, const SearchHit& hit) {
    return result.monthTexts[hit.month];
}

QString SearchTitle() {
    return QStringLiteral("仕訳検索");
}

std::vector<ReportColumn> SearchColumns() {
    // 伝票 holds "2014-04-12345/12" for a month of many slips. On paper the
    // date is the journal's 日付, printed on a slip's first line.
    ReportColumn date = column(QStringLiteral("年月日"), ColumnKind::Text, 10, 11);
    date.printHeading = QStringLiteral("日付");
    date.onceForGroup = true;
    ReportColumn slip = column(QStringLiteral("伝票"), ColumnKind::Text, 16, 13);
    slip.onceForGroup = true;
    // Nine columns, in the cell order that SearchReportRow and SearchTotalRow use. 部門 has a print
    // width of 0, so it does not appear on paper.
    return {date,
            slip,
            column(QStringLiteral("借方科目"), ColumnKind::Text, 14, 12),
            column(QStringLiteral("借方金額"), ColumnKind::Amount, 12, 11),
            column(QStringLiteral("貸方科目"), ColumnKind::Text, 14, 12),
            column(QStringLiteral("貸方金額"), ColumnKind::Amount, 12, 11),
            column(QStringLiteral("摘　　要"), ColumnKind::Text, 29, 22), // as wide as the ledger's
            column(QStringLiteral("摘要2"), ColumnKind::Text, 12, 10),
            column(QStringLiteral("部門"), ColumnKind::Text, 4, 0)};
}

ReportRow SearchReportRow(const SearchRow& r) {
    ReportRow row;
    row.source = r.source;
    // A side without an amount has no value, so its cell is empty.
    row.cells = {
        ReportCell::Text(r.date),        ReportCell::Text(r.slip),          ReportCell::Text(r.debitAccount),
        ReportCell::Value(r.debit),      ReportCell::Text(r.creditAccount), ReportCell::Value(r.credit),
        ReportCell::Text(r.description), ReportCell::Text(r.text2),         ReportCell::Text(r.division)};
    return row;
}

ReportRow SearchTotalRow(qint64 debitSum, qint64 creditSum) {
    ReportRow row;
    row.kind = RowKind::Total;
    row.cells = {ReportCell::Caption(QStringLiteral("合計"), QStringLiteral("合　　計")),
                 ReportCell::Text({}),
                 ReportCell::Text({}),
                 ReportCell::Value(debitSum),
                 ReportCell::Text({}),
                 ReportCell::Value(creditSum),
                 ReportCell::Text({}),
                 ReportCell::Text({}),
                 ReportCell::Text({})};
    return row;
}

Report SearchReport(const SearchResult& result) {
    Report r;
    r.title = SearchTitle();
    r.columns = SearchColumns();
    // Reserves one row per hit plus the total row.
    r.rows.reserve(result.hits.size() + 1);
    SearchRowMaker rowOf(result);
    for (const SearchHit& hit : result.hits)
        r.rows.push_back(SearchReportRow(rowOf(hit)));
    r.rows.push_back(SearchTotalRow(result.debitSum, result.creditSum));
    return r;
}

SearchResult WriteSearchCsv(const QString& basicPath, const SearchQuery& query,
                            const std::function<void(const QString&)>& line, SearchOptions options) {
    // Row by row and month by month: a search over a year of big months lists
    // hundreds of thousands of lines.
    const std::vector<ReportColumn> columns = SearchColumns();
    line(CsvHeaderLine(columns));
    // The options were taken by value, so this replaces any monthSearched the caller set without
    // affecting the caller's copy. Each month's rows are written as soon as that month is
    // searched, and its hits are then dropped, so rows from a month cut short by a cancel are
    // written too.
    options.monthSearched = [&](SearchResult& result) {
        SearchRowMaker rowOf(result);
        for (const SearchHit& hit : result.hits)
            line(CsvRowLine(columns, SearchReportRow(rowOf(hit))));
        result.dropHits();
    };
    SearchResult result = SearchBooks(basicPath, query, options);
    // The total row is written last, from the sums that SearchBooks returns.
    line(CsvRowLine(columns, SearchTotalRow(result.debitSum, result.creditSum)));
    return result;
}

} // namespace ledger

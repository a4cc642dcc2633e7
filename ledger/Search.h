#pragma once
// 仕訳検索: the slip lines of a range of months that meet every given
// condition — the slip's date, an amount on either side, an account on either
// side, words in 摘要 or 摘要2. Each month is parsed once; months without a
// slip file are skipped. The lines searched are the lines the file holds,
// numbered as ParseSlips numbers them (slip in the file, line in the slip).

#include "BooksMonth.h"
#include "Ledger.h"
#include "Month.h"
#include "Report.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ledger {

// "YYYY-MM" (the whole month: its first day, or its last day when endOfRange)
// or "YYYY-MM-DD", in the months of Month (1920-01..2100-12). Nothing when
// malformed, out of that range or not a day of the calendar.
std::optional<QDate> ParseSearchDate(const QString& text, bool endOfRange);
// A whole amount in yen: "126600", "126,600" (thousands grouped), "-500".
// Nothing when malformed or beyond what an amount can be.
std::optional<qint64> ParseSearchAmount(const QString& text);

struct SearchQuery {
    QDate from, to;                             // the slip's date lies between them, both ends included
    std::optional<qint64> minAmount, maxAmount; // whole yen: the debit or the credit amount
    QString account;                            // the debit or the credit account; empty: any
    QStringList texts; // each in 摘要 or 摘要2 (NFKC, case ignored); at most kMaxSearchTexts
};
inline constexpr int kMaxSearchTexts = 64;

class Chart;

// A search as the user states it, in texts: the command line's options or
// the window's fields.
struct SearchRequest {
    QString from, to; // "YYYY-MM" (the whole month) or "YYYY-MM-DD"
    QString min, max; // empty: no bound
    QString account;  // empty: any account
    QStringList texts;
};

// What is wrong with a request: each front end says it in its own words.
enum class SearchFault {
    None,
    BadFrom,
    BadTo,
    FromAfterTo,
    BadMin,
    BadMax,
    MinAboveMax,
    UnknownAccount, // only when a chart is given to check the account against
    TooManyTexts,
};

// The query of a request, or the first fault found in the order of the
// enumeration (query is then left as it is).
SearchFault ParseSearchRequest(const SearchRequest& request, const Chart* chart, SearchQuery& query);

// How a text condition compares: Unicode NFKC, then case folded.
QString FoldSearchText(const QString& text);

// Books texts folded as the text conditions compare them: the same as
// FoldSearchText(DecodeText(bytes)), put together a character at a time (each
// distinct character decoded and folded once) wherever that gives the same
// text. A text with a character that folds to a combining mark, such as a ﾞ
// after a full-width kana, is folded whole.
class SearchTextFolder {
  public:
    // The folded text; valid until the next call.
    QStringView fold(BookText bytes);

  private:
    struct Unit {
        std::u16string folded;
        bool alone = false; // folds the same on its own as within any text
    };
    static bool isLead(unsigned char b);
    static Unit unitOf(BookText bytes);
    bool foldByCharacter(BookText bytes);
    std::vector<quint32> m_index =
        std::vector<quint32>(1 << 16); // by byte or byte pair: 1 + unit; 0 not yet seen
    std::vector<Unit> m_units;
    std::u16string m_text;
    QString m_whole;
};

// "YYYY年MM月現在" of every month from `from`'s to `to`'s, in order.
QStringList SearchMonthTexts(const QDate& from, const QDate& to);

// Copies of the texts of the hits, each distinct text once: the result
// outlives the months it was found in.
class SearchTexts {
  public:
    SearchTexts() = default;
    SearchTexts(SearchTexts&&) = default;
    SearchTexts& operator=(SearchTexts&&) = default;
    BookText keep(BookText text);

  private:
    std::vector<std::unique_ptr<char[]>> m_blocks;
    char* m_at = nullptr; // the free room of the last block
    size_t m_free = 0;
    std::unordered_set<std::string_view> m_kept; // views into the blocks
};

// One matching line.
struct SearchHit {
    int month = 0;     // index into SearchResult::monthTexts
    int slip = 0;      // slip number in the month's file
    int sortDay = 0;   // the slip's day; kLateDay (32) when it is not a day of its month
    BookText slipDate; // the date text of the slip's first line
    SlipLineRecord line;
};

struct SearchResult {
    QStringList monthTexts; // the months searched that have a slip file
    // The same months as parsed, when SearchOptions::keepMonths.
    std::vector<std::shared_ptr<const ParsedMonth>> months;
    std::vector<SearchHit> hits; // in date order, then file order
    qint64 debitSum = 0;         // of the listed debit and credit amounts, whole yen
    qint64 creditSum = 0;
    Amount debitTotal, creditTotal; // the same sums with their fractions, exact
    qint64 linesSearched = 0;       // lines the files hold, in the searched months
    QStringList unreadableFiles;    // slip files that exist but could not be read
    bool cancelled = false;         // stopped early: the hits are those found until then
    SearchTexts texts;              // what the hits' texts point into

    // Lets go of the hits listed so far and their texts (once written out).
    void dropHits() {
        hits.clear();
        texts = SearchTexts();
    }
};

struct SearchOptions {
    // Reads a month's books (ParsedMonth::Load when not given). Called only
    // for months whose slip file exists, one month at a time, in order.
    std::function<std::shared_ptr<const ParsedMonth>(const QString& basicPath, const QString& monthText)>
        load;
    // After each month: months done, months in the range.
    std::function<void(int done, int total)> progress;
    // Set from anywhere to stop; checked between months and inside long ones.
    const std::atomic<bool>* cancel = nullptr;
    // Keep the parsed months in the result (a window that opens slips);
    // otherwise each month is let go once searched.
    bool keepMonths = false;
    // After each month searched (or stopped in), its hits last in
    // result.hits. A caller that writes the hits as they come may take them
    // out, with the texts they point into, so that a long search holds no
    // more than a month's hits.
    std::function<void(SearchResult& result)> monthSearched;
};

// Every line of the months from query.from to query.to that meets the query.
// A slip's date is the month of its file with the day taken from the last
// two characters of its first line's date; a day that is not a day of the
// month counts as the month's last day and is listed after it.
SearchResult SearchBooks(const QString& basicPath, const SearchQuery& query,
                         const SearchOptions& options = {});

// A hit, typed.
struct SearchRow {
    Month month; // of the slip file
    int day = 0; // the slip's day; 0 when its date is no day of the month (listed after the last)
    // "2014-04-05"; when the day is not a day of the month, "2014-04-" and
    // the date text as it stands.
    QString date;
    QString slip; // "2014-04-12/3": slip 12 of the month's file, line 3 of it
    QString debitAccount, creditAccount, description, text2, division;
    // Whole yen, rounded as the ledger shows an amount; none for a side without an amount text.
    std::optional<qint64> debit, credit;
    ReportSource source; // the slip's line
};
SearchRow RowOf(const SearchResult& result, const SearchHit& hit);
// RowOf for many hits of one result: each distinct text decoded once.
class SearchRowMaker {
  public:
    explicit SearchRowMaker(const SearchResult& result) : m_result(result) {}
    SearchRow operator()(const SearchHit& hit);

  private:
    const QString& text(BookText bytes);
    const SearchResult& m_result;
    std::unordered_map<std::string_view, QString> m_texts;
};
// The month of a hit, "YYYY年MM月現在".
const QString& MonthTextOf(const SearchResult& result, const SearchHit& hit);

// "仕訳検索"
QString SearchTitle();
// 年月日, 伝票, 借方科目, 借方金額, 貸方科目, 貸方金額, 摘要, 摘要2, 部門: the
// columns of the search and of the journal.
std::vector<ReportColumn> SearchColumns();
// A hit as a report row, leading to its slip line.
ReportRow SearchReportRow(const SearchRow& row);
// The 合計 row of the listed debit and credit amounts.
ReportRow SearchTotalRow(qint64 debitSum, qint64 creditSum);
// A row per hit, in order, then the 合計 row.
Report SearchReport(const SearchResult& result);

// The search written as CSV lines (with their "\n") while it runs, as
// WriteCsv writes SearchReport of its result: the header
// 年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門, a month's
// hits once the month is searched, then 合計,,,D,,C,,,. The hits are let go
// as they are written: the result returned holds the sums and the months, no
// hits. options as for SearchBooks (its monthSearched is taken).
SearchResult WriteSearchCsv(const QString& basicPath, const SearchQuery& query,
                            const std::function<void(const QString&)>& line, SearchOptions options = {});

} // namespace ledger

/*
 * Checks ledger::SearchBooks and the CSV it can stream, using slip files the fixture writes for
 * April, June and July 2014; May has none. Each Condition becomes a SearchQuery: date texts go
 * through ParseSearchDate as a range start and end, amount texts become bounds only when given,
 * and every text must match. hitList renders each hit through RowOf as its date and a slip label
 * made of the month, the slip's number within the file and the line within the slip, such as
 * 2014-04-3/2. Further tests cover loading and progress per month, cancellation, unreadable files,
 * argument parsing, and the per-character folder.
 */
#include "Search.h"
#include "BooksFixture.h"
#include "BooksWriter.h"

#include <QDir>

using books::SlipLine;

namespace {

// Fields follow the slip line's order; the second text is given here, and the division is always
// "0".
SlipLine line(const char* date, const char* debitAmount, const char* debitAccount, const char* description,
              const char* text2, const char* creditAccount, const char* creditAmount) {
    return {QString::fromUtf8(date),         QString::fromUtf8(debitAmount),
            QString::fromUtf8(debitAccount), QString::fromUtf8(description),
            QString::fromUtf8(text2),        QString::fromUtf8(creditAccount),
            QString::fromUtf8(creditAmount), QStringLiteral("0")};
}

// Hits as "年月日 伝票", in the order listed.
QStringList hitList(const ledger::SearchResult& result) {
    QStringList out;
    for (const ledger::SearchHit& hit : result.hits) {
        // Each hit is turned back into its shown row through the result it came from.
        const ledger::SearchRow row = ledger::RowOf(result, hit);
        out << row.date + QLatin1Char(' ') + row.slip;
    }
    return out;
}

// A search together with the hits it must produce, in order. An empty min, max or account means no
// bound or any account, and every text has to match.
struct Condition {
    const char* name;
    const char* from;
    const char* to;
    const char* min = "";
    const char* max = "";
    const char* account = "";
    std::vector<const char*> texts = {};
    std::vector<const char*> expected = {};
};

} // namespace

class SearchTest : public BooksFixture {
  protected:
    void SetUp() override {
        // April: slips out of date order, a three-line slip, a slip dated in
        // another month, and an unbalanced last slip that runs off the file.
        books::WriteSlips(
            basic(), "2014", "04",
            {
                line("2014/04/20", "1,000", "現金", "コーヒー豆 販売", "ＡＢＣ商事", "売上", "1,000"),
                line("2014/04/09", "126,600", "普通預金", "売掛金入金 東和工業", "", "売掛金", "126,600"),
                line("2014/04/10", "130,000", "仕入", "陶土 仕入", "", "", ""),
                line("", "", "", "陶土 運賃", "", "普通預金", "3,400"),
                line("", "", "", "陶土 仕入", "", "買掛金", "126,600"),
                line("2014/04/21", "500", "消耗品費", "ｺｰﾋｰ代", "", "現金", "500"),
                line("2013/12/15", "2,000", "現金", "前受 abc", "", "売上", "2,000"),
                line("2014/04/30", "700", "雑費", "コーヒー 会議", "東和", "", ""),
            });
        // May has no slip file. June: a slip dated the 31st, which June has not.
        books::WriteSlips(
            basic(), "2014", "06",
            {
                line("2014/06/31", "300", "現金", "コーヒー", "", "売上", "300"),
                line("2014/06/30", "400", "現金", "コーヒー", "", "売上", "400"),
                line("2014/06/01", "126,600", "売掛金", "作品販売, 東和工業", "ABC", "売上", "126,600"),
            });
        // July: characters that fold together with their neighbour, or into several.
        books::WriteSlips(basic(), "2014", "07",
                          {
                              line("2014/07/01", "5,000", "水道光熱費", "ｶﾞｽ代 ①月分", "", "現金", "5,000"),
                              line("2014/07/02", "8,000", "支払手数料", "㈱東和 ﾊﾟｰﾂ", "", "現金", "8,000"),
                              line("2014/07/03", "9,000", "支払手数料", "カス取り", "", "現金", "9,000"),
                          });
    }

    ledger::SearchResult search(const Condition& c, const ledger::SearchOptions& options = {}) {
        return ledger::SearchBooks(basic(), query(c), options);
    }
    // The search written as CSV while it runs.
    QString csvOf(const Condition& c, ledger::SearchResult* result = nullptr) {
        QString csv;
        ledger::SearchResult r =
            ledger::WriteSearchCsv(basic(), query(c), [&csv](const QString& l) { csv += l; });
        // The result is moved out only when asked, so a test can compare the streamed sums with
        // those of a whole search.
        if (result)
            *result = std::move(r);
        return csv;
    }
    static ledger::SearchQuery query(const Condition& c) {
        ledger::SearchQuery q;
        // Every Condition's from and to must parse, because the value is taken directly. A bare
        // month starts on its first day and ends on its last, so 2014-04 as an end reaches
        // 2014-04-30.
        q.from = *ledger::ParseSearchDate(QString::fromUtf8(c.from), false);
        q.to = *ledger::ParseSearchDate(QString::fromUtf8(c.to), true);
        if (*c.min)
            q.minAmount = ledger::ParseSearchAmount(QString::fromUtf8(c.min));
        if (*c.max)
            q.maxAmount = ledger::ParseSearchAmount(QString::fromUtf8(c.max));
        q.account = QString::fromUtf8(c.account);
        for (const char* t : c.texts)
            q.texts << QString::fromUtf8(t);
        return q;
    }
};

TEST_F(SearchTest, EachConditionFindsExactlyItsLines) {
    // The 2013/12/15 slip is listed on April 15, in the month of its file, and continuation lines
    // take their slip's date. A 31 June stays as the raw text 2014/06/31, sorts after the 30th,
    // and drops out of a range ending on the 29th. An exact amount matches either side: 126,600
    // and 126600 both parse to 126600, so 3/3 matches on its credit while 3/1's 130,000 does not.
    // A blank side has no amount, so 3/2's empty debit does not pass the 400 bound.
    const Condition conditions[] = {
        {"a whole month lists every line the file holds, by day, the foreign date on the file's month",
         "2014-04",
         "2014-04",
         "",
         "",
         "",
         {},
         {"2014-04-09 2014-04-2/1", "2014-04-10 2014-04-3/1", "2014-04-10 2014-04-3/2",
          "2014-04-10 2014-04-3/3", "2014-04-15 2014-04-5/1", "2014-04-20 2014-04-1/1",
          "2014-04-21 2014-04-4/1", "2014-04-30 2014-04-6/1"}},
        {"date bounds are included at both ends, every line of a slip by the slip's date",
         "2014-04-10",
         "2014-04-20",
         "",
         "",
         "",
         {},
         {"2014-04-10 2014-04-3/1", "2014-04-10 2014-04-3/2", "2014-04-10 2014-04-3/3",
          "2014-04-15 2014-04-5/1", "2014-04-20 2014-04-1/1"}},
        {"an exact amount on the debit or the credit side",
         "2014-04",
         "2014-06",
         "126,600",
         "126600",
         "",
         {},
         {"2014-04-09 2014-04-2/1", "2014-04-10 2014-04-3/3", "2014-06-01 2014-06-3/1"}},
        {"a lower bound alone", "2014-04", "2014-06", "130000", "", "", {}, {"2014-04-10 2014-04-3/1"}},
        {"an upper bound alone: an empty side has no amount",
         "2014-04",
         "2014-06",
         "",
         "400",
         "",
         {},
         {"2014-06-30 2014-06-2/1", "2014-06-2014/06/31 2014-06-1/1"}},
        {"an account on the debit or the credit side",
         "2014-04",
         "2014-06",
         "",
         "",
         "普通預金",
         {},
         {"2014-04-09 2014-04-2/1", "2014-04-10 2014-04-3/2"}},
        {"half-width katakana finds full-width and back (NFKC)",
         "2014-04",
         "2014-06",
         "",
         "",
         "",
         {"ｺｰﾋｰ"},
         {"2014-04-20 2014-04-1/1", "2014-04-21 2014-04-4/1", "2014-04-30 2014-04-6/1",
          "2014-06-30 2014-06-2/1", "2014-06-2014/06/31 2014-06-1/1"}},
        {"full-width capitals find lower case, in 摘要 or 摘要2",
         "2014-04",
         "2014-06",
         "",
         "",
         "",
         {"ＡＢＣ"},
         {"2014-04-15 2014-04-5/1", "2014-04-20 2014-04-1/1", "2014-06-01 2014-06-3/1"}},
        {"lower case finds capitals and full-width",
         "2014-04",
         "2014-06",
         "",
         "",
         "",
         {"abc"},
         {"2014-04-15 2014-04-5/1", "2014-04-20 2014-04-1/1", "2014-06-01 2014-06-3/1"}},
        {"two texts must both match, across 摘要 and 摘要2",
         "2014-04",
         "2014-06",
         "",
         "",
         "",
         {"コーヒー", "東和"},
         {"2014-04-30 2014-04-6/1"}},
        {"conditions combined",
         "2014-04",
         "2014-06",
         "",
         "1000",
         "売上",
         {"コーヒー"},
         {"2014-04-20 2014-04-1/1", "2014-06-30 2014-06-2/1", "2014-06-2014/06/31 2014-06-1/1"}},
        {"a day its month has not counts as the last day and follows it",
         "2014-06-30",
         "2014-06-30",
         "",
         "",
         "",
         {},
         {"2014-06-30 2014-06-2/1", "2014-06-2014/06/31 2014-06-1/1"}},
        {"a day its month has not is outside a range ending before the last day",
         "2014-06-01",
         "2014-06-29",
         "",
         "",
         "",
         {},
         {"2014-06-01 2014-06-3/1"}},
        {"a month without a file is skipped",
         "2014-04-21",
         "2014-06-01",
         "",
         "",
         "",
         {},
         {"2014-04-21 2014-04-4/1", "2014-04-30 2014-04-6/1", "2014-06-01 2014-06-3/1"}},
        {"only a month without a file", "2014-05", "2014-05", "", "", "", {}, {}},
        {"nothing matches", "2014-04", "2014-06", "", "", "現金", {"運賃"}, {}},
        {"half-width voiced kana compose with the kana before them",
         "2014-07",
         "2014-07",
         "",
         "",
         "",
         {"ガス"},
         {"2014-07-01 2014-07-1/1"}},
        {"full-width voiced kana find the half-width pair",
         "2014-07",
         "2014-07",
         "",
         "",
         "",
         {"ﾊﾟｰﾂ"},
         {"2014-07-02 2014-07-2/1"}},
        {"a voiced kana is not its plain kana",
         "2014-07",
         "2014-07",
         "",
         "",
         "",
         {"カス"},
         {"2014-07-03 2014-07-3/1"}},
        {"characters that fold into several", "2014-07", "2014-07", "", "", "", {"(株)東和", "1月"}, {}},
        {"characters that fold into several, each found",
         "2014-07",
         "2014-07",
         "",
         "",
         "",
         {"(株)東和"},
         {"2014-07-02 2014-07-2/1"}},
        {"a circled number is its digit",
         "2014-07",
         "2014-07",
         "",
         "",
         "",
         {"1月分"},
         {"2014-07-01 2014-07-1/1"}},
    };
    // Whole ordered lists are compared, so an extra, missing or misplaced hit fails. The two-text
    // case finds only 6/1, where コーヒー is in 摘要 and 東和 in 摘要2.
    for (const Condition& c : conditions) {
        QStringList expected;
        for (const char* e : c.expected)
            expected << QString::fromUtf8(e);
        EXPECT_EQ(hitList(search(c)), expected) << c.name;
    }
}

TEST_F(SearchTest, CsvListsTheHitsThenTheSums) {
    // The debit sum is 126600 + 126600 = 253200, since the blank debit of 3/3 adds nothing. The
    // credit sum is three times 126600, which is 379800. Amounts lose their separators, and the
    // description containing a comma is quoted.
    const Condition sums{"", "2014-04", "2014-06", "126600", "126600"};
    ledger::SearchResult streamed;
    const QString csv = csvOf(sums, &streamed);
    EXPECT_EQ(csv,
              QStringLiteral("年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門\n"
                             "2014-04-09,2014-04-2/1,普通預金,126600,売掛金,126600,売掛金入金 東和工業,,0\n"
                             "2014-04-10,2014-04-3/3,,,買掛金,126600,陶土 仕入,,0\n"
                             "2014-06-01,2014-06-3/1,売掛金,126600,売上,126600,\"作品販売, 東和工業\",ABC,0\n"
                             "合計,,,253200,,379800,,,\n"));

    // Written month by month, the hits let go once written: the same CSV as
    // the report of the whole result, and the same sums.
    EXPECT_TRUE(streamed.hits.empty());
    const ledger::SearchResult whole = search(sums);
    EXPECT_EQ(csv, ledger::ReportCsv(ledger::SearchReport(whole)));
    EXPECT_EQ(streamed.debitSum, whole.debitSum);
    EXPECT_EQ(streamed.creditSum, whole.creditSum);
    // The range 2013-11 to 2014-08 spans fileless months before and after, as well as July, so the
    // stream must match where months are skipped too.
    const Condition everything{"", "2013-11", "2014-08"};
    EXPECT_EQ(csvOf(everything), ledger::ReportCsv(ledger::SearchReport(search(everything))));

    // A month without a file still gives the header and a sums line of zeros.
    EXPECT_EQ(
        csvOf({"", "2014-05", "2014-05"}),
        QStringLiteral("年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門\n合計,,,0,,0,,,\n"));
}

TEST_F(SearchTest, EachMonthIsReadOnceAndMonthsWithoutFilesAreNotTouched) {
    QStringList loaded;
    ledger::SearchOptions options;
    // The hook records each month it is asked for and then loads it as usual.
    options.load = [&loaded](const QString& basicPath, const QString& monthText) {
        loaded << monthText;
        return ledger::ParsedMonth::Load(basicPath, monthText);
    };
    QList<int> progress;
    // Each call is packed as done × 100 + total, so 108 means the first of eight months.
    options.progress = [&progress](int done, int total) { progress << done * 100 + total; };
    const ledger::SearchResult result = search({"", "2013-11", "2014-06", "", "", "", {"東和"}}, options);
    EXPECT_EQ(loaded, QStringList({QStringLiteral("2014年04月現在"), QStringLiteral("2014年06月現在")}));
    // The range 2013-11 to 2014-06 covers eight months. Progress comes once for each, loaded or
    // not, while only April and June are loaded.
    EXPECT_EQ(progress, QList<int>({108, 208, 308, 408, 508, 608, 708, 808}));
    EXPECT_EQ(result.monthTexts,
              QStringList({QStringLiteral("2014年04月現在"), QStringLiteral("2014年06月現在")}));
    EXPECT_TRUE(result.months.empty()); // let go once searched
    // That is April's eight lines plus June's three. 東和 hits April 2/1 and 6/1 and June 3/1.
    EXPECT_EQ(result.linesSearched, 11);
    EXPECT_EQ(result.hits.size(), 3u);
    // No year folder is made for a year without books.
    EXPECT_FALSE(QDir(basic() + QStringLiteral("振替伝票データ/2013")).exists());
}

TEST_F(SearchTest, CancelStopsAfterTheMonthInHand) {
    std::atomic<bool> cancel{false};
    ledger::SearchOptions options;
    options.cancel = &cancel;
    options.progress = [&cancel](int, int) { cancel = true; };
    const ledger::SearchResult result = search({"", "2014-04", "2014-06"}, options);
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.hits.size(), 8u); // April's lines only
    // Cancel is raised at the first progress report, yet April is searched to the end. Its debits
    // give 1000 + 126600 + 130000 + 500 + 2000 + 700 = 260800, and its credits give 1000 + 126600
    // + 3400 + 126600 + 500 + 2000 = 260100.
    EXPECT_EQ(result.debitSum, 260800);
    EXPECT_EQ(result.creditSum, 260100);
}

TEST_F(SearchTest, AnUnreadableSlipFileIsReportedNotSearched) {
    // A folder takes May's slip file path. It is reported once, and June's lines are still
    // searched.
    QDir().mkpath(basic() +
                  QStringLiteral("振替伝票データ/2014/振伝2014:05")); // a folder where the file should be
    const ledger::SearchResult result = search({"", "2014-05", "2014-06"});
    ASSERT_EQ(result.unreadableFiles.size(), 1);
    EXPECT_TRUE(result.unreadableFiles[0].endsWith(QStringLiteral("振伝2014:05")));
    EXPECT_EQ(result.hits.size(), 3u);
}

TEST(SearchArguments, DatesAndAmounts) {
    struct DateCase {
        const char* text;
        bool end;
        QDate expected; // invalid: rejected
    };
    const DateCase dates[] = {
        {"2014-04", false, QDate(2014, 4, 1)},
        {"2014-04", true, QDate(2014, 4, 30)},
        {"2016-02", true, QDate(2016, 2, 29)},
        {"2014-04-15", true, QDate(2014, 4, 15)},
        {"2014-4", false, {}},
        {"2014-13", false, {}},
        {"2014-04-31", false, {}},
        {"2014/04/01", false, {}},
        {"", false, {}},
        {"0000-01", false, {}},
        {"2014-04-1", false, {}},
        {" 2014-04", false, {}},
    };
    for (const DateCase& d : dates) {
        const std::optional<QDate> parsed = ledger::ParseSearchDate(QString::fromUtf8(d.text), d.end);
        // value_or turns a rejected text into an invalid QDate, so it compares with the expected
        // invalid one. Rejected forms include a single-digit month or day, month 13, 31 April,
        // slashes, a leading space and year 0000.
        EXPECT_EQ(parsed.value_or(QDate()), d.expected) << d.text;
    }
    struct AmountCase {
        const char* text;
        std::optional<double> expected;
    };
    const AmountCase amounts[] = {
        {"126600", 126600}, {"126,600", 126600},     {"-500", -500},
        {"0", 0},           {"12,60", std::nullopt}, {"12a", std::nullopt},
        {"", std::nullopt}, {"1.5", std::nullopt},   {"１００", std::nullopt},
    };
    // Commas must fall in groups of three, so 12,60 fails. A minus sign is allowed, but decimals,
    // letters and full-width digits are not.
    for (const AmountCase& a : amounts)
        EXPECT_EQ(ledger::ParseSearchAmount(QString::fromUtf8(a.text)), a.expected) << a.text;
}

// Folding a character at a time must give what folding the decoded text
// gives, for every byte and byte pair in the places where neighbours matter:
// alone, before a ﾞ, after a half-width kana, between ASCII, doubled.
TEST(SearchTextFolder, FoldsEveryCharacterAsTheWholeTextFolds) {
    ledger::SearchTextFolder folder;
    std::vector<std::string> characters;
    for (int b = 0; b < 256; ++b)
        characters.push_back(std::string(1, static_cast<char>(b)));
    // The loop condition also bounds the lead, so leads from 0xA0 to 0xDF add no pairs. Every
    // other lead in the range is paired with all 256 trail values.
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0; trail <= 0xFF && (lead <= 0x9F || lead >= 0xE0); ++trail)
            characters.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    int differing = 0;
    for (const std::string& c : characters) {
        // Each character is tried in six texts: alone, before and after fixed bytes, between
        // ASCII, doubled, and with another byte between two copies.
        for (const std::string& text : {c, c + "\xDE", "\xB6" + c, "A" + c + "1", c + c, c + "\xDF" + c}) {
            const QString whole = ledger::FoldSearchText(ledger::DecodeText(text));
            // Only the first ten differences are reported, but every one is counted for the final
            // check.
            if (folder.fold(text) != whole && ++differing <= 10)
                ADD_FAILURE() << QByteArray::fromStdString(text).toHex(' ').toStdString() << " folds to "
                              << folder.fold(text).toString().toStdString() << ", whole text "
                              << whole.toStdString();
        }
    }
    EXPECT_EQ(differing, 0);
}

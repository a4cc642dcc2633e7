/*
 * Tests the books check: each test writes a chart, slips and carried-forward records through
 * BooksFixture, runs CheckBooks with a new MonthCache and compares the whole findings vector, so
 * both the findings and their order count. The helpers line(), plain() and finding() build slip
 * lines and expected findings, with May 2014 as the default month. PrintTo renders a finding as
 * its CSV row so failures read as the report would. Other tests cover how FormatAmount prints
 * fractional amounts and run the check over the demo generator's whole fiscal year before and
 * after faults are planted in it.
 */
#include "BooksCheck.h"
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "MonthReports.h"

#include <cmath>

#include <QFile>

using books::SlipLine;
using ledger::Finding;
using ledger::FindingKind;

namespace {

// The arguments come in the order the slip reads (date, debit amount, debit account, credit
// account, credit amount); the fixed 摘要 text and the empty fifth field are filled in here.
SlipLine line(const QString& date, const QString& debitAmount, const QString& debitAccount,
              const QString& creditAccount, const QString& creditAmount) {
    return {date, debitAmount, debitAccount, QStringLiteral("摘要"), {}, creditAccount, creditAmount};
}
// A one-line slip of May that balances.
SlipLine plain(int amount = 100) {
    const QString a = QString::number(amount);
    return line(QStringLiteral("2014/05/10"), a, QStringLiteral("現金"), QStringLiteral("売上"), a);
}

// month defaults to May; the last two Finding fields stay empty. CarriedMismatch findings put the
// month carried into in detail and the month the totals came from in month.
Finding finding(FindingKind kind, int slip, int line, const QString& account, std::optional<qint64> debit,
                std::optional<qint64> credit, const QString& detail,
                const QString& month = QStringLiteral("2014-05")) {
    return {kind, month, slip, line, account, debit, credit, detail, {}, {}};
}

} // namespace

// Findings print as "種類,年月,伝票,行,科目,借方,貸方,内容".
void PrintTo(const Finding& f, std::ostream* os) {
    *os << ledger::ReportCsv(ledger::FindingsReport({f}, {})).section(QLatin1Char('\n'), 1, 1).toStdString();
}

class BooksCheckTest : public BooksFixture {
  protected:
    void SetUp() override {
        // "***" stands in the chart as a button, so it counts as a chart entry without being an
        // account name.
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("***"), QStringLiteral("0")},
                                    {QStringLiteral("仕入"), QStringLiteral("5")}});
    }
    // Defaults to May only; the month texts are in the form "2014年05月現在".
    std::vector<Finding> check(const QStringList& months = {QStringLiteral("2014年05月現在")}) {
        ledger::MonthCache cache;
        return ledger::CheckBooks(basic(), ledger::Chart(basic()), months, cache).findings;
    }
    void writeMay(const QVector<SlipLine>& lines) { books::WriteSlips(basic(), "2014", "05", lines); }
};

TEST_F(BooksCheckTest, CleanBooksAndMonthsWithoutBooksHaveNoFinding) {
    // Two balanced slips of 100 and 250 must give no finding.
    writeMay({plain(), plain(250)});
    EXPECT_EQ(check(), std::vector<Finding>{});
    // No files at all: nothing to check, and no year folder is made for it.
    EXPECT_EQ(check({QStringLiteral("2031年07月現在")}), std::vector<Finding>{});
    EXPECT_FALSE(QFile::exists(basic() + QStringLiteral("振替伝票データ/2031")));
}

// Slip 1 has 499 debit lines of 1 and no credit, reported with its line count; the dated plain()
// line starts slip 2, which balances, and slip 3 is still 1,000 against 900 when the file ends.
TEST_F(BooksCheckTest, SlipsWhoseSumsNeverAgree) {
    // A slip cut at 499 lines (credit side never written), then one that ends
    // the file unbalanced after one held line.
    QVector<SlipLine> lines;
    lines << line(QStringLiteral("2014/05/01"), QStringLiteral("1"), QStringLiteral("現金"), {}, {});
    for (int i = 2; i <= 499; ++i)
        lines << line({}, QStringLiteral("1"), QStringLiteral("現金"), {}, {});
    lines << plain()
          << line(QStringLiteral("2014/05/20"), QStringLiteral("1,000"), QStringLiteral("現金"),
                  QStringLiteral("売上"), QStringLiteral("900"));
    writeMay(lines);
    EXPECT_EQ(check(),
              (std::vector<Finding>{
                  finding(FindingKind::Unbalanced, 1, 0, {}, 499, 0, QStringLiteral("499行")),
                  finding(FindingKind::Unbalanced, 3, 0, {}, 1000, 900, QStringLiteral("ファイル末尾")),
              }));
}

TEST_F(BooksCheckTest, AccountsTheChartDoesNotHoldOnEitherSide) {
    writeMay({plain(),
              line(QStringLiteral("2014/05/02"), QStringLiteral("800"), QStringLiteral("交際費"),
                   QStringLiteral("現金"), QStringLiteral("800")),
              // Two lines: "***" is a button, not an account; an empty side is no account.
              line(QStringLiteral("2014/05/03"), QStringLiteral("300"), QStringLiteral("仕入"), {}, {}),
              line({}, {}, {}, QStringLiteral("***"), QStringLiteral("300"))});
    EXPECT_EQ(check(), (std::vector<Finding>{
                           finding(FindingKind::UnknownAccount, 2, 1, QStringLiteral("交際費"), 800, {},
                                   QStringLiteral("借方")),
                           finding(FindingKind::UnknownAccount, 3, 2, QStringLiteral("***"), {}, 300,
                                   QStringLiteral("貸方")),
                       }));
}

TEST_F(BooksCheckTest, DatesMustBeADayOfTheFilesMonth) {
    struct Case {
        const char* month;
        const char* date;
        bool fine;
    };
    // Accepted: zero-padded days of the file's month, with or without the year, and with '-' as
    // the separator. Rejected: unpadded "2014/5/1", day 00 or a day past the month's end (06/31,
    // and 02/29 because 2014 is not a leap year), another month, an empty date and forms without
    // separators.
    const Case cases[] = {
        {"05", "2014/05/01", true},  {"05", "2014/05/31", true},  {"05", "05/31", true},
        {"05", "2014-05-09", true},  {"05", "2014/05/32", false}, {"05", "2014/05/00", false},
        {"05", "2014/04/30", false}, {"05", "2014/5/1", false},   {"05", "", false},
        {"05", "20140501", false},   {"05", "2014/05101", false}, {"06", "2014/06/31", false},
        {"06", "2014/06/30", true},  {"02", "2014/02/29", false}, {"02", "2014/02/28", true},
    };
    for (const Case& c : cases) {
        const QString mm = QString::fromLatin1(c.month);
        const QString date = QString::fromUtf8(c.date);
        // The second slip's second line has a date the ledger never reads.
        books::WriteSlips(basic(), "2014", mm,
                          {line(QStringLiteral("2014/%1/10").arg(mm), QStringLiteral("5"),
                                QStringLiteral("現金"), QStringLiteral("売上"), QStringLiteral("5")),
                           line(date, QStringLiteral("5"), QStringLiteral("現金"), {}, {}),
                           line(QStringLiteral("x"), {}, {}, QStringLiteral("売上"), QStringLiteral("5"))});
        const QString month = QStringLiteral("2014年%1月現在").arg(mm);
        std::vector<Finding> expected;
        if (!c.fine)
            expected.push_back(
                finding(FindingKind::BadDate, 2, 0, {}, {}, {}, date, QStringLiteral("2014-") + mm));
        EXPECT_EQ(check({month}), expected) << c.month << " " << c.date;
    }
}

TEST_F(BooksCheckTest, AmountsThatAreNotNumbers) {
    // raw: what the ledger reads; the CSV shows it as whole yen.
    struct Case {
        const char* text;
        bool fine;
        double raw;
        qint64 read;
    };
    // clang-format off
    const Case cases[] = {
        {"1,000", true, 1000, 1000},
        {"-500", true, -500, -500},
        {"1,2,3", true, 123, 123},
        {"12.5", false, 12.5, 13},
        {"1e308", false, 1, 1},
        {"0x10", false, 0, 0},
        {"NaN", false, 0, 0},
        {"5000円", false, 5000, 5000},
        {"１０００", false, 0, 0},
        {"1 000", false, 1, 1},
        {"+5", false, 5, 5},
        {"5.", false, 5, 5},
        {".5", false, 0.5, 1},
        {"-", false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        // On the debit side of slip 2 and the credit side of slip 4, each
        // slip made to balance.
        writeMay({plain(),
                  line(QStringLiteral("2014/05/10"), text, QStringLiteral("現金"), QStringLiteral("売上"),
                       QString::number(c.raw)),
                  plain(),
                  line(QStringLiteral("2014/05/11"), QStringLiteral("10000"), QStringLiteral("仕入"),
                       QStringLiteral("現金"), text),
                  line({}, {}, {}, QStringLiteral("売上"), QString::number(10000 - c.raw))});
        // A fraction leaves the balancing amounts fractions too, reported as well.
        const bool fraction = c.raw != std::floor(c.raw);
        // A fractional balancing amount is itself 金額不正 on 売上's credit side: for 12.5 the texts are
        // "12.5" (read 13) and "9987.5" (read 9988, as llround rounds halves away from zero).
        auto balancing = [](int slip, int line, double raw) {
            return finding(FindingKind::BadAmount, slip, line, QStringLiteral("売上"), {}, std::llround(raw),
                           QString::number(raw));
        };
        std::vector<Finding> expected;
        if (!c.fine)
            expected.push_back(
                finding(FindingKind::BadAmount, 2, 1, QStringLiteral("現金"), c.read, {}, text));
        if (fraction)
            expected.push_back(balancing(2, 1, c.raw));
        if (!c.fine)
            expected.push_back(
                finding(FindingKind::BadAmount, 4, 1, QStringLiteral("現金"), {}, c.read, text));
        if (fraction)
            expected.push_back(balancing(4, 2, 10000 - c.raw));
        EXPECT_EQ(check(), expected) << c.text;
    }
}

// An amount on a side that names no account is in no ledger: the check names
// it where that side's account would stand among the line's findings.
TEST_F(BooksCheckTest, AmountsBesideNoAccount) {
    const QString may1 = QStringLiteral("2014/05/01");
    const QString cash = QStringLiteral("現金"), sales = QStringLiteral("売上");
    struct Case {
        const char* name;
        QVector<SlipLine> lines;
        std::vector<Finding> expected;
    };
    // In the first two cases the side without an account still counts towards the slip's sums:
    // 1,000 + 500 against 1,500 raises no 貸借不一致. A zero beside no account raises nothing. In the
    // last case "500円" reads 500, and the findings follow the line's columns: debit amount,
    // missing debit account, then the unknown credit account.
    const Case cases[] = {
        {"debit_500_without_account",
         {line(may1, QStringLiteral("1000"), cash, sales, QStringLiteral("1500")),
          line({}, QStringLiteral("500"), {}, {}, {})},
         {finding(FindingKind::NoAccountAmount, 1, 2, {}, 500, {}, QStringLiteral("借方"))}},
        {"credit_500_without_account",
         {line(may1, QStringLiteral("1,500"), cash, sales, QStringLiteral("1,000")),
          line({}, {}, {}, {}, QStringLiteral("500"))},
         {finding(FindingKind::NoAccountAmount, 1, 2, {}, {}, 500, QStringLiteral("貸方"))}},
        {"zero_beside_no_account_is_nothing",
         {line(may1, QStringLiteral("100"), cash, {}, QStringLiteral("0")),
          line({}, QStringLiteral("0"), {}, sales, QStringLiteral("100"))},
         {}},
        {"in_order_with_the_line's_other_findings",
         {line(may1, QStringLiteral("500円"), {}, QStringLiteral("仮受"), QStringLiteral("500"))},
         {finding(FindingKind::BadAmount, 1, 1, {}, 500, {}, QStringLiteral("500円")),
          finding(FindingKind::NoAccountAmount, 1, 1, {}, 500, {}, QStringLiteral("借方")),
          finding(FindingKind::UnknownAccount, 1, 1, QStringLiteral("仮受"), {}, 500,
                  QStringLiteral("貸方"))}},
    };
    for (const Case& c : cases) {
        writeMay(c.lines);
        EXPECT_EQ(check(), c.expected) << c.name;
    }
    // section(…, 1) drops the header row; the empty account and empty credit columns stay as empty
    // fields.
    EXPECT_EQ(
        ledger::ReportCsv(ledger::FindingsReport({cases[0].expected[0]}, {})).section(QLatin1Char('\n'), 1),
        QStringLiteral("科目なし金額,2014-05,1,2,,500,,借方\n"));
}

// A carried-forward amount is read without dropping commas: "1,500" counts
// as 1 in the ledger while it shows 1,500. Each amount the ledgers read
// otherwise than it shows is 金額不正, as in the slips (only the record a
// ledger reads: the first with a chart account's name).
TEST_F(BooksCheckTest, CarriedForwardAmountsTheLedgerReadsOtherwise) {
    struct Case {
        const char* name;
        QString debit, credit;
        std::vector<Finding> expected;
    };
    auto bad = [](std::optional<qint64> debit, std::optional<qint64> credit, const QString& text) {
        Finding f = finding(FindingKind::BadAmount, 0, 0, QStringLiteral("現金"), debit, credit,
                            QStringLiteral("繰越「%1」").arg(text));
        return f;
    };
    const Case cases[] = {
        {"plain_digits", QStringLiteral("1500"), QStringLiteral("-20"), {}},
        {"empty_is_nothing", QString(), QString(), {}},
        {"thousands_separator", QStringLiteral("1,500"), QStringLiteral("0"), {bad(1, {}, "1,500")}},
        {"fraction_and_suffix",
         QStringLiteral("12.5"),
         QStringLiteral("300円"),
         {bad(13, {}, "12.5"), bad({}, 300, "300円")}},
        {"full_width_digits", QStringLiteral("0"), QStringLiteral("１２３"), {bad({}, 0, "１２３")}},
        {"beyond_64_bits",
         QStringLiteral("12345678901234567890123"),
         QStringLiteral("0"),
         {bad(ledger::kAmountLimit, {}, "12345678901234567890123")}},
    };
    // May's slips are written once; each case rewrites only the carried-forward file.
    writeMay({plain()});
    for (const Case& c : cases) {
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), c.debit, c.credit},
                                    // neither a chart account's nor the first record: no ledger reads them
                                    {QStringLiteral("交際費"), QStringLiteral("1,000"), QStringLiteral("0")},
                                    {QStringLiteral("現金"), QStringLiteral("2,000"), QStringLiteral("0")}});
        EXPECT_EQ(check(), c.expected) << c.name;
    }
    EXPECT_EQ(
        ledger::ReportCsv(ledger::FindingsReport({bad(1, {}, "1,500")}, {})).section(QLatin1Char('\n'), 1),
        QStringLiteral("金額不正,2014-05,,,現金,1,,\"繰越「1,500」\"\n"));
}

// Sums with a fraction are shown as they are: 1.5 against 2 does not look
// like 2 against 2.
TEST_F(BooksCheckTest, UnbalancedSumsAreShownUnrounded) {
    writeMay({line(QStringLiteral("2014/05/20"), QStringLiteral("1.5"), QStringLiteral("現金"),
                   QStringLiteral("売上"), QStringLiteral("2"))});
    const std::vector<Finding> found = check();
    // The debit "1.5" is 金額不正 first; the slip's sums 1.5 against 2 then stay unequal to the end of
    // the file.
    ASSERT_EQ(found.size(), 2u); // 金額不正 of "1.5", then 貸借不一致
    EXPECT_EQ(found[1].kind, FindingKind::Unbalanced);
    const QString csv = ledger::ReportCsv(ledger::FindingsReport(found, {}));
    EXPECT_TRUE(csv.endsWith(QStringLiteral("貸借不一致,2014-05,1,,,1.5,2,ファイル末尾\n")))
        << csv.toStdString();
    const ledger::Report report = ledger::FindingsReport(found, {});
    EXPECT_EQ(report.rows[1].cells[5].text, QStringLiteral("1.5")); // what screen and paper show
    EXPECT_TRUE(report.rows[1].cells[6].text.isEmpty());
}

// An amount with its fraction, unrounded: grouped for screen and paper, plain for CSV.
TEST(AmountText, FractionsAreShownAsTheyAre) {
    struct Case {
        ledger::Amount amount;
        QString grouped, plain;
    };
    // The brace cases give a whole part, a fraction and a true flag, as their texts show: 1234 and
    // 0.5 print 1,234.5, and −1 with −0.25 prints −1.25. A zero whole part keeps the fraction's
    // sign, 0.1 + 0.2 prints 0.3, and 7 + 0.99999999999 prints 8, so tiny fraction errors never
    // show.
    const Case cases[] = {
        {ledger::Amount::Whole(1000), QStringLiteral("1,000"), QStringLiteral("1000")},
        {{1234, 0.5, true}, QStringLiteral("1,234.5"), QStringLiteral("1234.5")},
        {{-1, -0.25, true}, QStringLiteral("-1.25"), QStringLiteral("-1.25")},
        {{0, -0.5, true}, QStringLiteral("-0.5"), QStringLiteral("-0.5")},
        {ledger::Amount{0, 0.1, true} + ledger::Amount{0, 0.2, true}, QStringLiteral("0.3"),
         QStringLiteral("0.3")},
        {{7, 0.99999999999, true}, QStringLiteral("8"), QStringLiteral("8")},
        {{1234567, 0.125, true}, QStringLiteral("1,234,567.125"), QStringLiteral("1234567.125")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ledger::FormatAmount(c.amount), c.grouped) << c.plain.toStdString();
        EXPECT_EQ(ledger::FormatAmount(c.amount, false), c.plain);
    }
}

TEST_F(BooksCheckTest, CumulativeTotalsMustBeWhatTheNextMonthCarries) {
    // May opens with 現金 1,000 debit and 売上 400 credit; plain(500) moves 500 to each, so May ends
    // at 現金 1,500/0 and 売上 0/900.
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), QStringLiteral("1000"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("400")}});
    writeMay({plain(500)});
    // 現金 carries on right (1,500 / 0); 売上 carries 600 where May ends at 900;
    // 仕入 is carried with 70 that May never had.
    books::WriteCarriedForward(basic(), "2014", "06",
                               {{QStringLiteral("現金"), QStringLiteral("1500"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("0"), QStringLiteral("600")},
                                {QStringLiteral("仕入"), QStringLiteral("70"), QStringLiteral("0")}});
    // The amounts are June's carried figures less May's closing ones: 売上 600 − 900 = −300 on the
    // credit side, and 仕入 70 − 0 = 70 on the debit side. 現金's 1,500 matches and raises nothing.
    const std::vector<Finding> expected{
        finding(FindingKind::CarriedMismatch, 0, 0, QStringLiteral("売上"), 0, -300,
                QStringLiteral("2014-06")),
        finding(FindingKind::CarriedMismatch, 0, 0, QStringLiteral("仕入"), 70, 0, QStringLiteral("2014-06")),
    };
    EXPECT_EQ(check(), expected);

    // Without June's carried-forward file there is nothing to carry into.
    QFile::remove(basic() + QStringLiteral("振替伝票データ/2014/繰越2014:06"));
    // Removing the only carried-forward record of June leaves nothing to compare May against.
    EXPECT_EQ(check(), std::vector<Finding>{});

    // March's totals do not carry into April: a new fiscal year begins.
    books::WriteSlips(basic(), "2015", "03",
                      {line(QStringLiteral("2015/03/10"), QStringLiteral("5"), QStringLiteral("現金"),
                            QStringLiteral("売上"), QStringLiteral("5"))});
    books::WriteCarriedForward(basic(), "2015", "04",
                               {{QStringLiteral("現金"), QStringLiteral("9"), QStringLiteral("9")}});
    // April's 9/9 for 現金 would disagree with March's 5/0, yet nothing is raised, because April
    // begins a new fiscal year.
    EXPECT_EQ(check({QStringLiteral("2015年03月現在")}), std::vector<Finding>{});
}

TEST_F(BooksCheckTest, NamesOnSeveralButtonsAndFindingsInOrder) {
    // 現金 again at column 1 row 5, "***" twice (not a name); then a month
    // whose slip shows every slip-level kind in file order.
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")},
                                {QStringLiteral("***"), QStringLiteral("0")},
                                {QStringLiteral("***"), QStringLiteral("0")},
                                {QStringLiteral("現金"), QStringLiteral("0")}});
    // One line that raises every line-level kind: the unpadded date, "7円" and "7x" (both read 7),
    // and two accounts missing from the chart.
    writeMay({line(QStringLiteral("2014/5/1"), QStringLiteral("7円"), QStringLiteral("雑費"),
                   QStringLiteral("仮受"), QStringLiteral("7x"))});
    // Chart findings come first, then the slip's date, then the line's findings in column order:
    // debit amount, debit account, credit account, credit amount.
    EXPECT_EQ(
        check(),
        (std::vector<Finding>{
            finding(FindingKind::DuplicateAccount, 0, 0, QStringLiteral("現金"), {}, {},
                    QStringLiteral("1列5行（最初は1列1行）"), {}),
            finding(FindingKind::BadDate, 1, 0, {}, {}, {}, QStringLiteral("2014/5/1")),
            finding(FindingKind::BadAmount, 1, 1, QStringLiteral("雑費"), 7, {}, QStringLiteral("7円")),
            finding(FindingKind::UnknownAccount, 1, 1, QStringLiteral("雑費"), 7, {}, QStringLiteral("借方")),
            finding(FindingKind::UnknownAccount, 1, 1, QStringLiteral("仮受"), {}, 7, QStringLiteral("貸方")),
            finding(FindingKind::BadAmount, 1, 1, QStringLiteral("仮受"), {}, 7, QStringLiteral("7x")),
        }));
    // The CSV starts with the header row; fields with a comma, like "雑,費", are quoted, and a chart
    // finding leaves month, slip, line and amounts empty.
    EXPECT_EQ(
        ledger::ReportCsv(ledger::FindingsReport(
            {finding(FindingKind::BadAmount, 1, 1, QStringLiteral("雑,費"), 7, {}, QStringLiteral("7円")),
             finding(FindingKind::DuplicateAccount, 0, 0, QStringLiteral("現金"), {}, {},
                     QStringLiteral("1列5行（最初は1列1行）"), {})},
            QStringLiteral("2014年05月現在"))),
        QStringLiteral("種類,年月,伝票,行,科目,借方,貸方,内容\n"
                       "金額不正,2014-05,1,1,\"雑,費\",7,,7円\n"
                       "重複科目,,,,現金,,,1列5行（最初は1列1行）\n"));
}

// The demo generator's books check clean over the whole fiscal year; one
// fault of each kind planted in them is found, and nothing else.
TEST(BooksCheckDemo, DemoBooksCheckCleanAndPlantedFaultsAreFoundExactly) {
    QTemporaryDir dir;
    const QString basic = dir.path() + QLatin1Char('/');
    demo::Options options;
    options.fiscalYear = 2014;
    // The test needs the generator to report more than 500.
    ASSERT_GT(demo::WriteDemoBooks(basic, options), 500);
    QStringList year;
    // Twelve months from April 2014 through March 2015, stepped by NextMonthText.
    for (QString m = QStringLiteral("2014年04月現在"); year.size() < 12; m = ledger::NextMonthText(m))
        year << m;
    ledger::MonthCache cache;
    const ledger::BooksCheckResult clean = ledger::CheckBooks(basic, ledger::Chart(basic), year, cache);
    EXPECT_EQ(clean.findings, std::vector<Finding>{});
    EXPECT_EQ(clean.monthsChecked, 12);
    EXPECT_TRUE(clean.unreadableFiles.isEmpty());

    // Plant: a second 現金 button, February's 現金 carried one yen short into
    // March, and after March's last slip four slips with a bad date, an
    // unknown account, a bad amount and sums that never agree.
    QFile chartFile(basic + QStringLiteral("設定/勘定科目"));
    // Appending a second 現金 to the chart's file puts it at column 4, row 10 in the finding
    // expected below.
    ASSERT_TRUE(chartFile.open(QIODevice::Append));
    chartFile.write(books::ChartBytes({{QStringLiteral("現金"), QStringLiteral("0")}}));
    chartFile.close();

    const QString march = QStringLiteral("2015年03月現在");
    const auto marchBooks = ledger::ParsedMonth::Load(basic, march);
    QVector<books::CarriedForward> carried;
    // March's carried-forward records are decoded and written back with only 現金's debit one lower,
    // so February's closing totals no longer match: the finding carries −1 on the debit side.
    for (const ledger::CarriedForwardRecord& r : marchBooks->carriedForward()) {
        books::CarriedForward c{ledger::DecodeText(r.name), ledger::DecodeText(r.debit),
                                ledger::DecodeText(r.credit)};
        if (c.name == QStringLiteral("現金"))
            c.debit = QString::number(c.debit.toLongLong() - 1);
        carried << c;
    }
    ASSERT_TRUE(books::WriteCarriedForward(basic, "2015", "03", carried));

    // March's slip count before the append, so the four planted slips are numbered slips + 1
    // through slips + 4.
    const int slips = static_cast<int>(marchBooks->slips().slips.size());
    auto slip = [](const char* date, const char* debitAmount, const char* debit, const char* credit,
                   const char* creditAmount) {
        return line(QString::fromUtf8(date), QString::fromUtf8(debitAmount), QString::fromUtf8(debit),
                    QString::fromUtf8(credit), QString::fromUtf8(creditAmount));
    };
    QFile slipFile(basic + QStringLiteral("振替伝票データ/2015/振伝2015:03"));
    ASSERT_TRUE(slipFile.open(QIODevice::Append));
    // Planted in March's file: an April date (BadDate), an account missing from the chart, "5000円"
    // (read 5000), and 100 against 90, still unequal when the file ends.
    slipFile.write(books::SlipBytes({slip("2015/04/01", "1000", "現金", "売上高", "1000"),
                                     slip("2015/03/02", "500", "陶芸材料", "現金", "500"),
                                     slip("2015/03/03", "5000円", "現金", "売上高", "5000"),
                                     slip("2015/03/04", "100", "現金", "売上高", "90")}));
    slipFile.close();

    // A new cache rather than the one the clean run filled, since the chart, March's carried
    // figures and its slips have changed since then.
    ledger::MonthCache fresh;
    const ledger::BooksCheckResult planted = ledger::CheckBooks(basic, ledger::Chart(basic), year, fresh);
    const QString m3 = QStringLiteral("2015-03");
    const ledger::Chart chart(basic);
    EXPECT_EQ(
        planted.findings,
        (std::vector<Finding>{
            finding(FindingKind::DuplicateAccount, 0, 0, QStringLiteral("現金"), {}, {},
                    QStringLiteral("4列10行（最初は1列1行）"), {}),
            finding(FindingKind::CarriedMismatch, 0, 0, QStringLiteral("現金"), -1, 0,
                    QStringLiteral("2015-03"), QStringLiteral("2015-02")),
            finding(FindingKind::BadDate, slips + 1, 0, {}, {}, {}, QStringLiteral("2015/04/01"), m3),
            finding(FindingKind::UnknownAccount, slips + 2, 1, QStringLiteral("陶芸材料"), 500, {},
                    QStringLiteral("借方"), m3),
            finding(FindingKind::BadAmount, slips + 3, 1, QStringLiteral("現金"), 5000, {},
                    QStringLiteral("5000円"), m3),
            finding(FindingKind::Unbalanced, slips + 4, 0, {}, 100, 90, QStringLiteral("ファイル末尾"), m3),
        }));
}

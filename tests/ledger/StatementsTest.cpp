// 貸借対照表 and 損益計算書: a small company's April worked out by hand (every
// stage, a loss, a deduction, 前期比較 with a previous amount of 0), and the
// identity 資産合計 = 負債純資産合計 on every month of the demo year.
#include "Statements.h"

#include "BooksFixture.h"
#include "DemoBooks.h"

#include <ostream>

// Failures name the texts, not their bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
// Both printers sit in Qt's namespace, where QString and QStringList are declared, so googletest
// finds them by argument-dependent lookup; a failed list prints one text per line.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << texts.join(QLatin1Char('\n')).toStdString();
}
QT_END_NAMESPACE

using books::SlipLine;
using ledger::Month;

namespace {

// Builds a one-line slip that balances on its own: the same amount text is both the debit and the
// credit amount. Amount texts may carry separators, as "400,000".
SlipLine slip(const char* date, const char* debit, const char* credit, const char* amount) {
    return {QString::fromUtf8(date),
            QString::fromUtf8(amount),
            QString::fromUtf8(debit),
            QStringLiteral("摘要"),
            {},
            QString::fromUtf8(credit),
            QString::fromUtf8(amount)};
}

QStringList csvLines(const ledger::Report& report) {
    // SkipEmptyParts drops the empty piece after the CSV's final newline, leaving the header and
    // one entry per row.
    return ledger::ReportCsv(report).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Every account of the chart confirmed as proposed.
ledger::Classification confirmedAsProposed(const ledger::Chart& chart) {
    // Classify runs twice: with an empty map it proposes a class for each account, and those
    // proposals are then fed back as the confirmed map.
    ledger::ConfirmedClasses confirmed;
    for (const ledger::ClassifiedAccount& a : ledger::Classify(chart.Accounts(), {}).accounts)
        confirmed.insert(a.account.name, a.cls);
    return ledger::Classify(chart.Accounts(), confirmed);
}

} // namespace

// Each test calls writeBooks before building anything; it fills the fixture's basic() books with a
// chart, carried-forward balances and slips.
class StatementsTest : public BooksFixture {
  protected:
    // A shop's April of 2014 at a gross loss, and its April of 2013.
    void writeBooks() {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売掛金"), QStringLiteral("0")},
                                    {QStringLiteral("建物"), QStringLiteral("3")},
                                    {QStringLiteral("減価償却累計額"), QStringLiteral("1")},
                                    {QStringLiteral("買掛金"), QStringLiteral("1")},
                                    {QStringLiteral("長期借入金"), QStringLiteral("1")},
                                    {QStringLiteral("資本金"), QStringLiteral("2")},
                                    {QStringLiteral("繰越利益剰余金"), QStringLiteral("2")},
                                    {QStringLiteral("売上高"), QStringLiteral("4")},
                                    {QStringLiteral("仕入高"), QStringLiteral("5")},
                                    {QStringLiteral("給料手当"), QStringLiteral("7")},
                                    {QStringLiteral("受取利息"), QStringLiteral("6")},
                                    {QStringLiteral("支払利息"), QStringLiteral("8")},
                                    {QStringLiteral("固定資産売却損"), QStringLiteral("8")},
                                    {QStringLiteral("法人税等"), QStringLiteral("7")},
                                    {QStringLiteral("諸口"), QStringLiteral("0")}});
        // April 2013 opens at 3,000,000 on each side. Its slips make 400,000 − 100,000 = 300,000
        // and leave 現金 at 1,300,000, so assets are 1,300,000 + 2,000,000 − 300,000 = 3,000,000,
        // the previous figures expected later.
        books::WriteCarriedForward(basic(), "2013", "04",
                                   {{QStringLiteral("現金"), "1000000", "0"},
                                    {QStringLiteral("建物"), "2000000", "0"},
                                    {QStringLiteral("減価償却累計額"), "0", "300000"},
                                    {QStringLiteral("資本金"), "0", "1000000"},
                                    {QStringLiteral("繰越利益剰余金"), "0", "1700000"}});
        books::WriteSlips(basic(), "2013", "04",
                          {slip("2013/04/05", "現金", "売上高", "400,000"),
                           slip("2013/04/25", "給料手当", "現金", "100000")});
        // April 2014 opens at 3,500,000 on each side. The balance sheet lowers 繰越利益剰余金 from
        // 1,000,000 by the month's loss, to 721,000.
        books::WriteCarriedForward(basic(), "2014", "04",
                                   {{QStringLiteral("現金"), "1000000", "0"},
                                    {QStringLiteral("売掛金"), "500000", "0"},
                                    {QStringLiteral("建物"), "2000000", "0"},
                                    {QStringLiteral("減価償却累計額"), "0", "400000"},
                                    {QStringLiteral("買掛金"), "0", "300000"},
                                    {QStringLiteral("長期借入金"), "0", "800000"},
                                    {QStringLiteral("資本金"), "0", "1000000"},
                                    {QStringLiteral("繰越利益剰余金"), "0", "1000000"}});
        // 現金 1,000,000 − 150,000 + 1,000 − 3,000 − 20,000 − 7,000 + 200,000 = 1,021,000. 売掛金
        // 500,000 + 600,000 − 200,000 = 900,000. The result is 600,000 − 700,000 − 150,000 + 1,000
        // − 3,000 − 20,000 − 7,000 = −279,000.
        books::WriteSlips(
            basic(), "2014", "04",
            {slip("2014/04/02", "売掛金", "売上高", "600,000"),
             slip("2014/04/03", "仕入高", "買掛金", "700000"),
             slip("2014/04/25", "給料手当", "現金", "150000"), slip("2014/04/26", "現金", "受取利息", "1000"),
             slip("2014/04/27", "支払利息", "現金", "3000"),
             slip("2014/04/28", "固定資産売却損", "現金", "20000"),
             slip("2014/04/29", "法人税等", "現金", "7000"), slip("2014/04/30", "現金", "売掛金", "200000")});
    }
};

TEST_F(StatementsTest, BalanceSheetOfAMonthByHand) {
    writeBooks();
    const ledger::Chart chart(basic());
    const ledger::Classification classes = confirmedAsProposed(chart);
    const Month april{2014, 4};
    // false loads only the current year, so the statement has no previous column; it stands at the
    // end of April 2014.
    const ledger::Statement bs =
        ledger::BuildBalanceSheet(ledger::LoadStatementBooks(basic(), chart, april, false), classes, april);
    // Empty groups still print a zero total. Assets of 3,521,000 equal 1,800,000 + 1,721,000. The
    // −279,000 当期純利益 row is already inside 繰越利益剰余金's 721,000 and is not added again to 利益剰余金合計.
    EXPECT_EQ(csvLines(ledger::StatementReport(bs)), (QStringList{"区分,科目,金額",
                                                                  "現金及び預金,現金,1021000",
                                                                  "現金及び預金合計,,1021000",
                                                                  "売上債権,売掛金,900000",
                                                                  "売上債権合計,,900000",
                                                                  "棚卸資産合計,,0",
                                                                  "その他の流動資産合計,,0",
                                                                  "流動資産合計,,1921000",
                                                                  "有形固定資産,建物,2000000",
                                                                  "有形固定資産,減価償却累計額,-400000",
                                                                  "有形固定資産合計,,1600000",
                                                                  "無形固定資産合計,,0",
                                                                  "投資その他の資産合計,,0",
                                                                  "固定資産合計,,1600000",
                                                                  "繰延資産合計,,0",
                                                                  "資産合計,,3521000",
                                                                  "流動負債,買掛金,1000000",
                                                                  "流動負債合計,,1000000",
                                                                  "固定負債,長期借入金,800000",
                                                                  "固定負債合計,,800000",
                                                                  "負債合計,,1800000",
                                                                  "資本金,資本金,1000000",
                                                                  "資本金合計,,1000000",
                                                                  "資本剰余金合計,,0",
                                                                  "利益剰余金,繰越利益剰余金,721000",
                                                                  "当期純利益,,-279000",
                                                                  "利益剰余金合計,,721000",
                                                                  "自己株式合計,,0",
                                                                  "株主資本合計,,1721000",
                                                                  "純資産合計,,1721000",
                                                                  "負債純資産合計,,3521000"}));
    EXPECT_EQ(bs.difference(), 0);
    EXPECT_FALSE(bs.hasAlarms());
    EXPECT_EQ(ledger::StatementDateText(bs), QStringLiteral("2014年4月30日現在"));

    // On screen and paper the deduction is △, and the year's loss is named inside 利益剰余金.
    const ledger::Report report = ledger::StatementReport(bs);
    // rows leave out the header, so rows[8] is the 減価償却累計額 line. The CSV keeps −400000, while the
    // text has separators and △ for the minus.
    EXPECT_EQ(report.rows[8].cells[2].text, QStringLiteral("△400,000"));
    // rows[24] is the −279,000 当期純利益 line, named as a loss in parentheses with the magnitude.
    EXPECT_EQ(report.rows[24].cells[0].shownText(), QStringLiteral("(うち当期純損失)"));
    EXPECT_EQ(report.rows[24].cells[2].text, QStringLiteral("279,000"));
    // rows[7] is the 建物 account line.
    EXPECT_TRUE(report.rows[7].source.leadsToAccount());
    EXPECT_TRUE(report.alarms.isEmpty());
}

TEST_F(StatementsTest, IncomeStatementWithEveryStageALossAndThePreviousYear) {
    writeBooks();
    const ledger::Chart chart(basic());
    const ledger::Classification classes = confirmedAsProposed(chart);
    const Month april{2014, 4};
    // true also loads April 2013 for the 前期 column; the period runs from April to April.
    const ledger::Statement is = ledger::BuildIncomeStatement(
        ledger::LoadStatementBooks(basic(), chart, april, true), classes, april, april);
    ASSERT_TRUE(is.previousBooks);
    // 増減率 is the change over the absolute previous amount, to one decimal, and blank where the
    // previous amount is 0. 営業利益 falls 550,000 from 300,000, giving −183.3.
    EXPECT_EQ(csvLines(ledger::StatementReport(is)),
              (QStringList{"区分,科目,当期,前期,増減,増減率",
                           "売上高,売上高,600000,400000,200000,50.0",
                           "売上高合計,,600000,400000,200000,50.0",
                           "売上原価,仕入高,700000,0,700000,",
                           "売上原価合計,,700000,0,700000,",
                           "売上総利益,,-100000,400000,-500000,-125.0",
                           "販売費及び一般管理費,給料手当,150000,100000,50000,50.0",
                           "販売費及び一般管理費合計,,150000,100000,50000,50.0",
                           "営業利益,,-250000,300000,-550000,-183.3",
                           "営業外収益,受取利息,1000,0,1000,",
                           "営業外収益合計,,1000,0,1000,",
                           "営業外費用,支払利息,3000,0,3000,",
                           "営業外費用合計,,3000,0,3000,",
                           "経常利益,,-252000,300000,-552000,-184.0",
                           "特別利益合計,,0,0,0,",
                           "特別損失,固定資産売却損,20000,0,20000,",
                           "特別損失合計,,20000,0,20000,",
                           "税引前当期純利益,,-272000,300000,-572000,-190.7",
                           "法人税等,法人税等,7000,0,7000,",
                           "法人税等合計,,7000,0,7000,",
                           "当期純利益,,-279000,300000,-579000,-193.0"}));
    EXPECT_EQ(ledger::StatementDateText(is), QStringLiteral("自 2014年4月1日 至 2014年4月30日"));

    // A negative stage is named as a loss with its magnitude; or kept with △.
    const ledger::Report named = ledger::StatementReport(is);
    // rows[4] is 売上総利益. By default a negative stage takes its loss name and shows the magnitude,
    // and the last row is named the same way.
    EXPECT_EQ(named.rows[4].cells[0].shownText(), QStringLiteral("売上総損失"));
    EXPECT_EQ(named.rows[4].cells[2].text, QStringLiteral("100,000"));
    EXPECT_EQ(named.rows.back().cells[0].shownText(), QStringLiteral("当期純損失"));
    // With the option true, the stage keeps its profit name and the amount carries △.
    const ledger::Report triangles = ledger::StatementReport(is, {true});
    EXPECT_EQ(triangles.rows[4].cells[0].shownText(), QStringLiteral("売上総利益"));
    EXPECT_EQ(triangles.rows[4].cells[2].text, QStringLiteral("△100,000"));

    // The previous year's balance sheet stands beside this one's.
    const ledger::Statement bs =
        ledger::BuildBalanceSheet(ledger::LoadStatementBooks(basic(), chart, april, true), classes, april);
    // With the previous year loaded, both totals show 3,000,000 and the profit shows 300,000 on
    // the previous side, as traced in writeBooks.
    EXPECT_EQ(bs.assets.current, 3521000);
    EXPECT_EQ(bs.assets.previous, 3000000);
    EXPECT_EQ(bs.liabilitiesAndNetAssets.previous, 3000000);
    EXPECT_EQ(bs.netIncome.previous, 300000);
}

// A balance left on 諸口 and an account without a class: the two totals
// differ, and the statement says so in red with the amount.
TEST_F(StatementsTest, AnUnclassifiedAccountAndAClearingBalanceShowTheDifference) {
    writeBooks();
    // Replaces April 2014's slips: 売掛金 becomes 500,000 + 600,000 = 1,100,000, and 5,000 moves from
    // 現金 to 諸口.
    books::WriteSlips(
        basic(), "2014", "04",
        {slip("2014/04/02", "売掛金", "売上高", "600000"), slip("2014/04/10", "諸口", "現金", "5000")});
    const ledger::Chart chart(basic());
    ledger::ConfirmedClasses confirmed;
    for (const ledger::ClassifiedAccount& a : confirmedAsProposed(chart).accounts)
        if (a.account.name != QStringLiteral("売掛金"))
            confirmed.insert(a.account.name, a.cls);
    confirmed.remove(QStringLiteral("売掛金"));
    // With 売掛金 left unconfirmed, Classify still proposes a class for it, so the loop below
    // overrides both class and origin.
    ledger::Classification classes = ledger::Classify(chart.Accounts(), confirmed);
    // 売掛金 is proposed: make it unknown as a user's own name would be.
    for (ledger::ClassifiedAccount& a : classes.accounts)
        if (a.account.name == QStringLiteral("売掛金")) {
            a.cls = ledger::AccountClass::Unclassified;
            a.origin = ledger::ClassOrigin::Unclassified;
        }
    const Month april{2014, 4};
    // Assets are 995,000 + 1,600,000 = 2,595,000. The other side is 1,100,000 + 1,000,000 +
    // 1,600,000 = 3,700,000. difference() is assets minus that: −1,105,000.
    const ledger::Statement bs =
        ledger::BuildBalanceSheet(ledger::LoadStatementBooks(basic(), chart, april, false), classes, april);
    // Assets lack 売掛金 1,100,000 and 諸口's 5,000.
    EXPECT_EQ(bs.difference(), -1105000);
    const ledger::Report report = ledger::StatementReport(bs);
    // Three alarms come in this order: the unclassified accounts, the difference with its amount,
    // and the balance on 諸口. The last row, 負債純資産合計, is marked as an alarm.
    ASSERT_EQ(report.alarms.size(), 3);
    EXPECT_TRUE(report.alarms[0].contains(QStringLiteral("未分類の科目があります")));
    EXPECT_TRUE(report.alarms[0].contains(QStringLiteral("売掛金")));
    EXPECT_EQ(report.alarms[1], QStringLiteral("資産合計と負債純資産合計が一致しません（差額 -1,105,000）"));
    EXPECT_EQ(report.alarms[2], QStringLiteral("対象外の科目に残高があります: 諸口 5,000"));
    EXPECT_TRUE(report.rows.back().cells[2].alarm);
}

// Each rate is (current − previous) over the absolute previous amount, as a percentage to one
// decimal. For example, −150 against −100 is −50 / 100 = −50.0, and 1 against 3 is −66.7. A
// previous amount of 0 or none gives an empty text.
TEST(StatementChangeRate, OneDecimalAndBlankWithoutAPreviousAmount) {
    struct Case {
        qint64 current;
        std::optional<qint64> previous;
        const char* rate;
    };
    const Case cases[] = {{150, 100, "50.0"},   {100, 0, ""},          {100, std::nullopt, ""},
                          {-50, 100, "-150.0"}, {-150, -100, "-50.0"}, {1, 3, "-66.7"},
                          {100, 100, "0.0"},    {2, 3, "-33.3"}};
    for (const Case& c : cases)
        EXPECT_EQ(ledger::ChangeRate({c.current, c.previous}), QString::fromUtf8(c.rate))
            << c.current << " " << c.previous.value_or(-1);
}

class DemoStatementsTest : public BooksFixture {};

// Every month of the demo year: 資産合計 = 負債純資産合計, and the 貸借対照表's
// 当期純利益 is the 損益計算書's of April to the month.
TEST_F(DemoStatementsTest, AssetsEqualLiabilitiesAndNetAssetsEveryMonth) {
    demo::Options options;
    options.monthLines = 120;
    demo::WriteDemoBooks(basic(), options);
    const ledger::Chart chart(basic());
    // The demo chart is classified with no confirmations, and the next line checks that every
    // account still gets a class.
    const ledger::Classification classes = ledger::Classify(chart.Accounts(), {});
    EXPECT_TRUE(classes.unclassified().isEmpty()) << classes.unclassified().join(',').toStdString();
    for (const Month& m : ledger::FiscalYearMonths(2014)) {
        const ledger::StatementBooks books = ledger::LoadStatementBooks(basic(), chart, m, false);
        const ledger::Statement bs = ledger::BuildBalanceSheet(books, classes, m);
        // The income statement runs from April 2014 up to m, so its net income is the year to date
        // the balance sheet carries.
        const ledger::Statement is = ledger::BuildIncomeStatement(books, classes, Month{2014, 4}, m);
        EXPECT_EQ(bs.difference(), 0) << m.argument().toStdString();
        EXPECT_NE(bs.assets.current, 0);
        EXPECT_EQ(bs.netIncome.current, is.netIncome.current) << m.argument().toStdString();
        // total() finds a total row by its name and holds the same net income.
        EXPECT_EQ(bs.total(QStringLiteral("当期純利益"))->figure.current, is.netIncome.current);
    }
}

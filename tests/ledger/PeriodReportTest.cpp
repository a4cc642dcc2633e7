// The period ledger's lines as a report: each amount shown as the books write
// it and written to CSV as the whole yen it counts as, and a text's padding
// left to the screen.
#include "BooksFixture.h"
#include "FunctionM.h"
#include "LedgerCsv.h"
#include "PeriodLedger.h"

namespace {

class PeriodReportTest : public BooksFixture {};

} // namespace

TEST_F(PeriodReportTest, LineAmountsShowTheBooksTextAndCountInCsv) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上"), QStringLiteral("4")}});
    const QString huge = QStringLiteral("12345678901234567890123");
    struct Case {
        QString text; // the books' debit amount of 現金
        QString csv;  // the CSV's 借方
        bool odd;     // shown in red
    };
    const Case cases[] = {
        {QStringLiteral("1,200"), QStringLiteral("1200"), false},
        {QStringLiteral("5000円"), QStringLiteral("5000"), true},
        {QStringLiteral("12.5"), QStringLiteral("13"), true},
        {QString(), QString(), false}, // the books leave it blank: nothing shown, nothing written
        {huge, ledger::CsvAmount(huge), false},
    };
    QVector<books::SlipLine> slips;
    for (const Case& c : cases)
        slips << books::SlipLine{
            QStringLiteral("2014/ 4/ 3"), c.text, QStringLiteral("現金"), QStringLiteral("入金"), {},
            QStringLiteral("売上"),       c.text};
    books::WriteSlips(basic(), "2014", "04", slips);
    ledger::MonthCache cache;
    ledger::PeriodLedger cash;
    ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basic(), {2014, 4, 2014, 4}), QStringLiteral("現金"),
                              1, QStringLiteral("2014年04月"), cash);
    const ledger::Report report = ledger::PeriodLedgerReport(cash);
    const QStringList csv = ledger::ReportCsv(report).split(QLatin1Char('\n'));
    ASSERT_EQ(report.rows.size(), 1 + std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.text.toStdString());
        const ledger::ReportCell& debit = report.rows[i + 1].cells[5];
        EXPECT_EQ(FunctionM::TrimSpaces(debit.text), c.text);
        EXPECT_EQ(debit.value.has_value(), !c.text.isEmpty());
        EXPECT_EQ(debit.odd, c.odd);
        EXPECT_FALSE(report.rows[i + 1].cells[6].odd); // the other side's "0"
        // The date's last five characters as the grid shows them; CSV the whole date with its year.
        EXPECT_EQ(report.rows[i + 1].cells[0].text, QStringLiteral(" 4/ 3"));
        EXPECT_TRUE(csv[static_cast<qsizetype>(i) + 2].startsWith(
            QStringLiteral("2014/04/03,売上,0,入金,,%1,0,").arg(c.csv)))
            << csv[static_cast<qsizetype>(i) + 2].toStdString();
    }
}

// Every column the period ledger's grid and paper show has a heading, 部門 and
// 摘要2 included, in the ledger's own and in the archive's form.
TEST(PeriodReportHeadings, EveryShownColumnIsHeaded) {
    for (const bool withAccount : {false, true})
        for (const ledger::ReportColumn& c :
             ledger::PeriodLedgerReport(ledger::PeriodLedger{}, withAccount).columns) {
            if (c.gridWidth > 0) {
                EXPECT_FALSE(c.shownGridHeading().trimmed().isEmpty()) << c.heading.toStdString();
                // The grid's column is wide enough for its heading (a kanji is two).
                EXPECT_GE(c.gridWidth, 2 * c.shownGridHeading().size() - c.shownGridHeading().count('2'))
                    << c.heading.toStdString();
            }
            if (c.printWidth > 0)
                EXPECT_FALSE(c.shownPrintHeading().trimmed().isEmpty()) << c.heading.toStdString();
        }
}

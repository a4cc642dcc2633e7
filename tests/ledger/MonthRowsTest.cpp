// The month rows of the period ledger and the journal name their month on
// screen and paper ("12月 月計"), while the CSV keeps the bare label; the
// period ledger's CSV dates carry the year of their own month, across the
// turn of the calendar year.
#include "BooksFixture.h"
#include "Journal.h"
#include "LedgerCsv.h"
#include "PeriodLedger.h"

#include <gtest/gtest.h>

namespace {

// A text's width in half-width characters: what the page's fixed-pitch body
// font gives a full-width character twice.
int halfWidths(const QString& text) {
    int n = 0;
    for (const QChar c : text)
        n += c.unicode() < 0x80 ? 1 : 2;
    return n;
}

class MonthRows : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")}});
        books::WriteSlips(basic(), "2014", "12",
                          {{"2014/12/26", "300", "現金", "年末売上", "", "売上", "300"}});
        books::WriteSlips(basic(), "2015", "01",
                          {{"2015/01/05", "200", "現金", "初売り", "", "売上", "200"}});
    }
};

} // namespace

TEST_F(MonthRows, PeriodLedgerNamesTheMonthOnScreenAndPaperAndDatesCarryTheirYearInCsv) {
    ledger::MonthCache cache;
    const ledger::Period period{2014, 12, 2015, 1};
    ledger::PeriodLedger cash;
    ledger::BuildPeriodLedger(ledger::LoadPeriod(cache, basic(), period), QStringLiteral("現金"), 0,
                              period.label(), cash);
    const ledger::Report report = ledger::PeriodLedgerReport(cash);
    const int description = 3;
    struct Expected {
        size_t row;
        QString screen, csv, spaced;
    };
    const Expected rows[] = {{2, "12月 月計", "月計", "月　　計"},
                             {3, "12月 累計", "累計", "累　　計"},
                             {5, "1月 月計", "月計", "月　　計"},
                             {6, "1月 累計", "累計", "累　　計"}};
    for (const Expected& e : rows) {
        SCOPED_TRACE(e.screen.toStdString());
        ASSERT_LT(e.row, report.rows.size());
        const ledger::ReportCell& cell = report.rows[e.row].cells[description];
        EXPECT_EQ(cell.text, e.screen);
        EXPECT_EQ(cell.csv, e.csv);
        // On paper the month stands in the indent: 月　　計 where the month ledger has it.
        EXPECT_TRUE(
            cell.paper.endsWith(e.screen.section(QLatin1Char(' '), 0, 0) + QStringLiteral("　") + e.spaced))
            << cell.paper.toStdString();
        EXPECT_EQ(halfWidths(cell.paper.chopped(e.spaced.size())), 16) << cell.paper.toStdString();
    }
    // After the header and the carried-forward row.
    EXPECT_EQ(ledger::PeriodLedgerCsv(cash).section(QLatin1Char('\n'), 2),
              QStringLiteral("2014/12/26,売上,0,年末売上,,300,0,300,12-1/1\n"
                             ",,,月計,,300,0,,\n"
                             ",,,累計,,300,0,,\n"
                             "2015/01/05,売上,0,初売り,,200,0,500,01-1/1\n"
                             ",,,月計,,200,0,,\n"
                             ",,,累計,,200,0,,\n")) // January's own 累計: no 繰越 file before it
        << ledger::PeriodLedgerCsv(cash).toStdString();
    // The archive's CSV of every account: the contra account under 相手科目.
    EXPECT_EQ(ledger::PeriodLedgerCsvHeader(true),
              QStringLiteral("科目,日付,相手科目,部門,摘要,摘要2,借方,貸方,残高,伝票\n"));
}

TEST_F(MonthRows, JournalNamesTheMonthOnScreenAndPaperAndKeepsItsCsvRow) {
    const ledger::Month first{2014, 12}, last{2015, 1};
    const ledger::Report journal =
        ledger::JournalReport(ledger::ReadJournal(basic(), first, last), first, last);
    QStringList shown;
    for (const ledger::ReportRow& row : journal.rows)
        if (row.kind != ledger::RowKind::Line && row.onPaper)
            shown << row.cells[0].text;
    EXPECT_EQ(shown, (QStringList{"12月 月計", "12月 累計", "1月 月計", "1月 累計"}));
    const QString csv = ledger::ReportCsv(journal);
    // December's 月計 row, then January's line: the 累計 is not in the CSV.
    EXPECT_TRUE(csv.contains(QStringLiteral("\n月計,2014-12,,300,,300,,,\n2015-01-05,")))
        << csv.toStdString();
    EXPECT_TRUE(csv.endsWith(QStringLiteral("月計,2015-01,,200,,200,,,\n合計,,,500,,500,,,\n")))
        << csv.toStdString();
}

// Written a month at a time and let go, the journal and the period ledger
// are the CSVs of the whole reports, months without slips included.
TEST_F(MonthRows, WrittenMonthByMonthTheCsvIsTheWholeReports) {
    const ledger::Month first{2014, 11}, last{2015, 2};
    QString journalCsv;
    const ledger::SearchResult read =
        ledger::WriteJournalCsv(basic(), first, last, [&journalCsv](const QString& l) { journalCsv += l; });
    EXPECT_TRUE(read.hits.empty());
    EXPECT_EQ(journalCsv, ledger::ReportCsv(
                              ledger::JournalReport(ledger::ReadJournal(basic(), first, last), first, last)));
    EXPECT_TRUE(journalCsv.contains(QStringLiteral("\n月計,2015-02,,0,,0,,,\n合計,,,500,,500,,,\n")))
        << journalCsv.toStdString();
    ledger::SearchResult readForReport;
    EXPECT_EQ(ledger::ReportCsv(ledger::ReadJournalReport(basic(), first, last, {}, &readForReport)),
              journalCsv);
    EXPECT_EQ(readForReport.debitSum, 500);

    const ledger::Period period = *ledger::MakePeriod(2014, 11, 2015, 2, nullptr);
    ledger::MonthCache cache;
    const auto months = ledger::LoadPeriod(cache, basic(), period);
    ledger::PeriodLedger whole;
    ledger::BuildPeriodLedger(months, QStringLiteral("現金"), 0, period.label(), whole);
    ledger::PeriodLedger part;
    ledger::PeriodLedgerBuilder build(part, QStringLiteral("現金"), 0, period.label());
    QString ledgerCsv = ledger::PeriodLedgerCsvHeader(false);
    for (const auto& month : months) {
        build.addMonth(*month);
        ledger::PeriodLedgerCsvLines(part, false, [&ledgerCsv](const QString& l) { ledgerCsv += l; });
        part.rows.clear();
    }
    EXPECT_EQ(ledgerCsv, ledger::PeriodLedgerCsv(whole));
    EXPECT_EQ(part.closingBalance, whole.closingBalance);
    EXPECT_EQ(part.debitTotal, 500);
}

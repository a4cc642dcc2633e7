// The parsed month against the file readers, the parsers on cut files, and
// the month cache.
#include "BooksFixture.h"
#include "BooksParser.h"
#include "BooksWriter.h"
#include "Chart.h"
#include "DemoBooks.h"
#include "FunctionM.h"
#include "Ledger.h"
#include "LedgerCsv.h"

#include <QFile>
#include <QThread>

using books::SlipLine;
using FunctionM::ChangeSequence;

namespace {

SlipLine line(const char* date, const char* debitAmount, const char* debitAccount, const char* creditAccount,
              const char* creditAmount, const char* description = "摘要", const char* division = "0") {
    return {QString::fromUtf8(date),         QString::fromUtf8(debitAmount), QString::fromUtf8(debitAccount),
            QString::fromUtf8(description),  QStringLiteral("メモ"),         QString::fromUtf8(creditAccount),
            QString::fromUtf8(creditAmount), QString::fromUtf8(division)};
}

struct Ledger {
    const TextTable& Cell;
    const ledger::LedgerTotals& totals;
};
void expectSameLedger(const Ledger& a, const TextTable& cell, const ledger::LedgerTotals& totals,
                      const QString& what) {
    ASSERT_EQ(a.Cell.usedRows(), cell.usedRows()) << what.toStdString();
    for (int r = 1; r <= cell.usedRows(); ++r)
        for (int c = 1; c <= 8; ++c)
            ASSERT_EQ(a.Cell.at(r, c), cell.at(r, c)) << what.toStdString() << " row " << r << " col " << c;
    EXPECT_EQ(a.totals.KariTotal, totals.KariTotal) << what.toStdString();
    EXPECT_EQ(a.totals.KasiTotal, totals.KasiTotal);
    EXPECT_EQ(a.totals.AllKariTotal, totals.AllKariTotal);
    EXPECT_EQ(a.totals.AllKasiTotal, totals.AllKasiTotal);
}

// The figures must be what the built grid and labels read back as.
void expectFiguresOf(const ledger::ParsedMonth& month, const QString& account, qint64 color,
                     const TextTable& cell, const ledger::LedgerTotals& totals) {
    const ledger::LedgerFigures f = ledger::ComputeLedgerFigures(month, account, color);
    const std::string what = account.toStdString();
    EXPECT_EQ(f.carriedDebit, ChangeSequence(cell.at(1, 6))) << what;
    EXPECT_EQ(f.carriedCredit, ChangeSequence(cell.at(1, 7))) << what;
    EXPECT_EQ(f.carriedBalance, ChangeSequence(cell.at(1, 8))) << what;
    EXPECT_EQ(f.balance, ChangeSequence(cell.at(cell.usedRows(), 8))) << what;
    EXPECT_EQ(f.debitTotal, ChangeSequence(totals.KariTotal)) << what;
    EXPECT_EQ(f.creditTotal, ChangeSequence(totals.KasiTotal)) << what;
    EXPECT_EQ(f.cumulativeDebit, ChangeSequence(totals.AllKariTotal)) << what;
    EXPECT_EQ(f.cumulativeCredit, ChangeSequence(totals.AllKasiTotal)) << what;
    EXPECT_EQ(f.lines, cell.usedRows() - 1) << what;
}

// The typed ledger must be the grid it fills: every text as the cell shows
// it, every figure as the cell reads back, and the CSV written from its
// values equal to the one read from the cells.
void expectTypedLedgerIs(const ledger::ParsedMonth& month, const QString& account, qint64 color,
                         const TextTable& cell, const ledger::LedgerTotals& totals,
                         const std::vector<ledger::SlipRef>& sources) {
    const ledger::AccountLedger typed = ledger::BuildAccountLedger(month, account, color);
    const std::string what = account.toStdString();
    const auto shown = [](qint64 value) { return ledger::PadAmountText(ledger::FormatYen(value)); };
    EXPECT_EQ(typed.carriedLabel, cell.at(1, 4)) << what;
    EXPECT_EQ(typed.carried.present, !cell.at(1, 6).isEmpty()) << what;
    if (typed.carried.present) {
        EXPECT_EQ(shown(typed.carried.debit), cell.at(1, 6)) << what;
        EXPECT_EQ(shown(typed.carried.credit), cell.at(1, 7)) << what;
        EXPECT_EQ(shown(typed.carried.balance), cell.at(1, 8)) << what;
    }
    ASSERT_EQ(typed.lineCount(), cell.usedRows() - 1) << what;
    for (int r = 2; r <= cell.usedRows(); ++r) {
        const ledger::LedgerLine& l = typed.lines[static_cast<size_t>(r - 2)];
        const QString texts[] = {l.date,  l.contra,    l.division,  l.description,
                                 l.text2, l.debitText, l.creditText};
        for (int c = 1; c <= 7; ++c)
            ASSERT_EQ(texts[c - 1], cell.at(r, c)) << what << " row " << r << " col " << c;
        EXPECT_EQ(l.debit, ledger::CellAmountValue(cell.at(r, 6))) << what << " row " << r;
        EXPECT_EQ(l.credit, ledger::CellAmountValue(cell.at(r, 7))) << what << " row " << r;
        EXPECT_EQ(shown(l.balance), cell.at(r, 8)) << what << " row " << r;
        // The mark is the window's: the booked side is not a plain amount (the other side shows "0").
        EXPECT_EQ(l.odd, !ledger::IsPlainAmount(cell.at(r, 6)) || !ledger::IsPlainAmount(cell.at(r, 7)))
            << what << " row " << r;
        EXPECT_EQ(l.source, sources[static_cast<size_t>(r)]) << what << " row " << r;
    }
    EXPECT_EQ(shown(typed.balance), cell.at(cell.usedRows(), 8)) << what;
    EXPECT_EQ(ledger::FormatYen(typed.debitTotal), totals.KariTotal) << what;
    EXPECT_EQ(ledger::FormatYen(typed.creditTotal), totals.KasiTotal) << what;
    EXPECT_EQ(ledger::FormatYen(typed.cumulativeDebit), totals.AllKariTotal) << what;
    EXPECT_EQ(ledger::FormatYen(typed.cumulativeCredit), totals.AllKasiTotal) << what;
    EXPECT_EQ(ledger::LedgerCsv(typed), ledger::LedgerCsv(cell, totals)) << what;

    // The figures builder kept for the trial balance agrees with the typed ledger.
    const ledger::LedgerFigures f = ledger::ComputeLedgerFigures(month, account, color);
    EXPECT_EQ(f.carriedBalance, typed.carried.balance) << what;
    EXPECT_EQ(f.balance, typed.balance) << what;
    EXPECT_EQ(f.cumulativeDebit, typed.cumulativeDebit) << what;
    EXPECT_EQ(f.cumulativeCredit, typed.cumulativeCredit) << what;
    EXPECT_EQ(f.fits, typed.fits) << what;
}

} // namespace

class BooksEngineTest : public BooksFixture {
  protected:
    // Every account of the chart: the ledger from the parsed month equals the
    // one the file readers build, and the figures equal what it reads back as.
    void checkEveryAccount(const QString& monthText) {
        const auto month = ledger::ParsedMonth::Load(basic(), monthText);
        TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
        ledger::LedgerTotals totals;
        std::vector<ledger::SlipRef> sources;
        const ledger::Chart chart(basic());
        ASSERT_FALSE(chart.Accounts().empty());
        for (const ledger::ChartAccount& a : chart.Accounts()) {
            ledger::BuildLedger(*month, a.name, a.colorCode, cell, records, totals, &sources);
            const auto fromFiles = build(monthText, a.name, a.colorCode);
            expectSameLedger({fromFiles.Cell, fromFiles.totals}, cell, totals, monthText + a.name);
            expectFiguresOf(*month, a.name, a.colorCode, cell, totals);
            expectTypedLedgerIs(*month, a.name, a.colorCode, cell, totals, sources);
            // Each line knows its slip and line, and that slip line names the account.
            ASSERT_EQ(sources.size(), static_cast<size_t>(cell.usedRows()) + 1);
            for (int r = 2; r <= cell.usedRows(); ++r) {
                const ledger::SlipRef ref = sources[static_cast<size_t>(r)];
                ASSERT_GE(ref.slip, 1);
                const ledger::SlipRecord& slip = month->slips().slips[static_cast<size_t>(ref.slip - 1)];
                const ledger::SlipLineRecord& l =
                    month->slips().linesOf(slip)[static_cast<size_t>(ref.line - 1)];
                EXPECT_TRUE(ledger::DecodeText(l.debitAccount) == a.name ||
                            ledger::DecodeText(l.creditAccount) == a.name);
                EXPECT_EQ(ledger::DecodeText(l.description), cell.at(r, 4));
            }
        }
    }
};

TEST_F(BooksEngineTest, ParsedMonthBuildsWhatTheFileReadersBuildOnDemoBooks) {
    demo::Options options;
    demo::WriteDemoBooks(basic(), options);
    for (const char* month : {"2014年04月現在", "2014年09月現在", "2015年03月現在"})
        checkEveryAccount(QString::fromUtf8(month));
}

// Fractions, days out of order, amounts too long for their cells, a balance
// that crosses zero, dates that give no day: the figures still agree.
TEST_F(BooksEngineTest, ParsedMonthAgreesOnAwkwardBooks) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上高"), QStringLiteral("4")},
                                {QStringLiteral("借入金"), QStringLiteral("2")}});
    books::WriteCarriedForward(
        basic(), "2014", "05",
        {{QStringLiteral("現金"), QStringLiteral("1000.5"), QStringLiteral("0")},
         {QStringLiteral("借入金"), QStringLiteral("0"), QStringLiteral("12345678901")}});
    books::WriteSlips(basic(), "2014", "05",
                      {line("2014/05/20", "12.5", "現金", "売上高", "12.5"),
                       line("2014/05/03", "1,000", "現金", "売上高", "1,000"),
                       line("2014/5/x", "7", "現金", "売上高", "7"),
                       line("2014/05/03", "99999999999999", "借入金", "現金", "99999999999999"),
                       line("2014/05/31", "0.5", "現金", "売上高", "0.5"),
                       line("2014/05/31", "0.5", "現金", "売上高", "0.5")});
    checkEveryAccount(QStringLiteral("2014年05月現在"));
}

// Amount texts the ledger reads as something else than they show: a unit
// after the figure, full-width digits (0), separators, a figure beyond 64
// bits (it stops at the end of the range), an empty amount.
TEST_F(BooksEngineTest, TypedLedgerCountsOddAmountTextsAsTheGridReadsThem) {
    books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                {QStringLiteral("売上高"), QStringLiteral("4")},
                                {QStringLiteral("借入金"), QStringLiteral("2")}});
    books::WriteCarriedForward(basic(), "2014", "06",
                               {{QStringLiteral("現金"), QStringLiteral("2,000"), QStringLiteral("12.5")}});
    books::WriteSlips(
        basic(), "2014", "06",
        {line("2014/06/10", "5000円", "現金", "売上高", "5000円"),
         line("2014/06/02", "１２３", "現金", "売上高", "１２３"),
         line("2014/06/02", "-1,500", "借入金", "現金", "-1,500"),
         line("2014/06/30", "99999999999999999999999", "現金", "借入金", "99999999999999999999999"),
         line("2014/06/15", "", "現金", "売上高", "")});
    const QString june = QStringLiteral("2014年06月現在");
    const auto month = ledger::ParsedMonth::Load(basic(), june);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
    ledger::LedgerTotals totals;
    std::vector<ledger::SlipRef> sources;
    for (const ledger::ChartAccount& a : ledger::Chart(basic()).Accounts()) {
        ledger::BuildLedger(*month, a.name, a.colorCode, cell, records, totals, &sources);
        const auto fromFiles = build(june, a.name, a.colorCode);
        expectSameLedger({fromFiles.Cell, fromFiles.totals}, cell, totals, june + a.name);
        expectTypedLedgerIs(*month, a.name, a.colorCode, cell, totals, sources);
    }
    const ledger::AccountLedger cash = ledger::BuildAccountLedger(*month, QStringLiteral("現金"), 1);
    ASSERT_EQ(cash.lineCount(), 5);
    // By day: 02 (twice, in file order), 10, 15, 30.
    EXPECT_EQ(cash.lines[0].day, 2);
    EXPECT_TRUE(cash.lines[0].odd) << "１２３";
    EXPECT_FALSE(cash.lines[1].odd) << "-1,500";
    EXPECT_EQ(cash.lines[1].credit, ledger::Amount::Whole(-1500));
    EXPECT_EQ(cash.lines[2].debit, ledger::Amount::Whole(5000));
    EXPECT_TRUE(cash.lines[2].odd) << "5000円";
    EXPECT_EQ(cash.lines[4].debit.yen, ledger::kAmountLimit);
    EXPECT_FALSE(cash.fits);
    // A carried-forward amount keeps its comma (reads as 2); 12.5 is shown, and counted, as 13.
    EXPECT_EQ(cash.carried.balance, 2 - 13);
}

TEST_F(BooksEngineTest, SlipsAreNumberedAndEndedAsTheLedgerGroupsThem) {
    using ledger::SlipEnd;
    const QByteArray bytes = books::SlipBytes({
        line("2014/05/01", "10", "現金", "", ""),       // slip 1: line 1 unbalanced,
        line("", "", "", "売上高", "10"),               // line 2 balances it
        line("2014/05/02", "5", "現金", "売上高", "5"), // slip 2
        line("2014/05/03", "9", "現金", "売上高", "1"), // slip 3 runs to the end of the file
    });
    const ledger::SlipFile file = ledger::ParseSlips(bytes);
    ASSERT_EQ(file.slips.size(), 3u);
    EXPECT_EQ(file.lines.size(), 4u) << "lines past the end of the file are not kept";
    const struct {
        int number, lineCount, readLines;
        SlipEnd end;
    } expected[] = {{1, 2, 2, SlipEnd::Balanced},
                    {2, 1, 1, SlipEnd::Balanced},
                    {3, 1, ledger::kSlipLineLimit, SlipEnd::EndOfFile}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(file.slips[i].number, expected[i].number);
        EXPECT_EQ(file.slips[i].lineCount, expected[i].lineCount);
        EXPECT_EQ(file.slips[i].readLines, expected[i].readLines);
        EXPECT_EQ(file.slips[i].end, expected[i].end);
    }
    EXPECT_EQ(file.linesOf(file.slips[0])[1].number, 2);
    EXPECT_EQ(file.slips[2].debitSum, ledger::Amount::Whole(9));
    EXPECT_EQ(file.slips[2].creditSum, ledger::Amount::Whole(1));

    QVector<SlipLine> long_;
    for (int i = 0; i < 600; ++i)
        long_ << line("2014/05/01", "1", "現金", "", "");
    const QByteArray longBytes = books::SlipBytes(long_);
    const ledger::SlipFile cut = ledger::ParseSlips(longBytes);
    ASSERT_EQ(cut.slips.size(), 2u);
    EXPECT_EQ(cut.slips[0].end, SlipEnd::LineLimit);
    EXPECT_EQ(cut.slips[0].lineCount, ledger::kSlipLineLimit);

    const QByteArray dividedBytes =
        books::SlipBytes({line("2014/05/01", "5", "現金", "売上高", "5", "x", "2"),
                          line("2014/05/02", "5", "現金", "売上高", "5", "x", "3")});
    const ledger::SlipFile divided = ledger::ParseSlips(dividedBytes, 2);
    ASSERT_EQ(divided.slips.size(), 2u);
    EXPECT_EQ(divided.slips[0].end, SlipEnd::Balanced);
    EXPECT_EQ(divided.slips[1].end, SlipEnd::OtherDivision);
}

// Cutting a file anywhere keeps every record before the last one read whole.
TEST_F(BooksEngineTest, FileCutAtEveryByteGivesAPrefixOfTheWholeFilesRecords) {
    const QByteArray slips = books::SlipBytes({line("2014/05/01", "10", "現金", "売上高", "10"),
                                               line("2014/05/02", "20", "普通預金", "現金", "20", "二"),
                                               line("2014/05/03", "30", "現金", "売上高", "30", "三")});
    const ledger::SlipFile whole = ledger::ParseSlips(slips);
    const QByteArray carried =
        books::CarriedForwardBytes({{QStringLiteral("現金"), QStringLiteral("100"), QStringLiteral("0")},
                                    {QStringLiteral("売上高"), QStringLiteral("0"), QStringLiteral("50")}});
    const auto wholeCarried = ledger::ParseCarriedForward(carried);
    const QByteArray chart = books::ChartBytes(
        {{QStringLiteral("現金"), QStringLiteral("0")}, {QStringLiteral("売上高"), QStringLiteral("4")}});
    const auto wholeChart = ledger::ParseChart(chart);

    auto sameLine = [](const ledger::SlipLineRecord& a, const ledger::SlipLineRecord& b) {
        return a.date == b.date && a.debitAmount == b.debitAmount && a.debitAccount == b.debitAccount &&
               a.description == b.description && a.text2 == b.text2 && a.creditAccount == b.creditAccount &&
               a.creditAmount == b.creditAmount && a.division == b.division;
    };
    for (qsizetype cut = 0; cut <= slips.size(); ++cut) {
        const QByteArray cutBytes = slips.left(cut); // the records point into it
        const ledger::SlipFile part = ledger::ParseSlips(cutBytes);
        ASSERT_LE(part.lines.size(), whole.lines.size()) << cut;
        for (size_t i = 0; i + 1 < part.lines.size(); ++i)
            EXPECT_TRUE(sameLine(part.lines[i], whole.lines[i])) << "cut " << cut << " line " << i;
    }
    for (qsizetype cut = 0; cut <= carried.size(); ++cut) {
        const QByteArray cutBytes = carried.left(cut);
        const auto part = ledger::ParseCarriedForward(cutBytes);
        ASSERT_LE(part.size(), wholeCarried.size());
        for (size_t i = 0; i + 1 < part.size(); ++i) {
            EXPECT_EQ(part[i].name, wholeCarried[i].name);
            EXPECT_EQ(part[i].debit, wholeCarried[i].debit);
            EXPECT_EQ(part[i].credit, wholeCarried[i].credit);
        }
    }
    for (qsizetype cut = 0; cut <= chart.size(); ++cut) {
        const auto part = ledger::ParseChart(chart.left(cut));
        ASSERT_LE(part.size(), wholeChart.size());
        for (size_t i = 0; i + 1 < part.size(); ++i) {
            EXPECT_EQ(part[i].name, wholeChart[i].name);
            EXPECT_EQ(part[i].colorCode, wholeChart[i].colorCode);
        }
    }
}

TEST_F(BooksEngineTest, CacheKeepsAMonthUntilItsFilesChange) {
    books::WriteSlips(basic(), "2014", "05", {line("2014/05/01", "10", "現金", "売上高", "10")});
    ledger::MonthCache cache;
    const QString may = QStringLiteral("2014年05月現在");
    const auto first = cache.Month(basic(), may);
    EXPECT_EQ(cache.Month(basic(), may), first) << "an unchanged month is not read again";
    EXPECT_NE(cache.Month(basic(), QStringLiteral("2014年06月現在")), first);

    // Written again, same size: the slip-entry program saved the month.
    QThread::msleep(5);
    books::WriteSlips(basic(), "2014", "05", {line("2014/05/02", "20", "現金", "売上高", "20")});
    const auto second = cache.Month(basic(), may);
    EXPECT_NE(second, first);
    EXPECT_EQ(ledger::DecodeText(second->slips().lines.at(0).date), QStringLiteral("2014/05/02"));
    // A carried-forward file appearing counts as a change too.
    books::WriteCarriedForward(basic(), "2014", "05",
                               {{QStringLiteral("現金"), QStringLiteral("1"), QStringLiteral("0")}});
    EXPECT_NE(cache.Month(basic(), may), second);
}

TEST_F(BooksEngineTest, UnreadableFilesAreToldApartFromMissingOnes) {
    const QString may = QStringLiteral("2014年05月現在");
    auto month = ledger::ParsedMonth::Load(basic(), may);
    EXPECT_EQ(month->slipFileState(), ledger::FileState::Missing);
    EXPECT_TRUE(month->unreadableFiles().isEmpty());

    QDir().mkpath(ledger::SlipFilePath(basic(), may)); // a folder where the file should be
    month = ledger::ParsedMonth::Load(basic(), may);
    EXPECT_EQ(month->slipFileState(), ledger::FileState::Unreadable);
    EXPECT_EQ(month->unreadableFiles(), QStringList{ledger::SlipFilePath(basic(), may)});
    EXPECT_TRUE(month->slips().slips.empty());

    const QString carried = ledger::CarriedForwardFilePath(basic(), may, QString());
    QFile::link(carried + QStringLiteral(".loop"), carried); // a link to nowhere
    month = ledger::ParsedMonth::Load(basic(), may);
    EXPECT_EQ(month->carriedForwardFileState(), ledger::FileState::Unreadable);
}

// The month is read into memory, never mapped: the slip-entry program
// cutting the file short while a window holds the month must not bring it down.
TEST_F(BooksEngineTest, FileCutShortAfterReadingDoesNotTakeTheReaderDown) {
    QVector<SlipLine> lines;
    for (int i = 0; i < 2000; ++i)
        lines << line("2014/05/01", "10", "現金", "売上高", "10");
    books::WriteSlips(basic(), "2014", "05", lines);
    const QString may = QStringLiteral("2014年05月現在");
    const auto month = ledger::ParsedMonth::Load(basic(), may);
    QFile(ledger::SlipFilePath(basic(), may)).resize(0);
    TextTable cell(ledger::kGridRows, ledger::kGridColumns), records(2000, 8);
    ledger::LedgerTotals totals;
    ledger::BuildLedger(*month, QStringLiteral("現金"), 1, cell, records, totals);
    EXPECT_EQ(cell.usedRows(), 2001);
}

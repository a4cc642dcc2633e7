// --journal as a user runs it, against the slip files read here on their own:
// every line of every slip of each month in date order, each month's 月計,
// the 合計.
#include "BooksFixture.h"
#include "BooksParser.h"
#include "DemoBooks.h"
#include "LedgerCsv.h"
#include "ProgramRun.h"

#include <QDate>
#include <QFile>

#include <algorithm>

namespace {

// The journal of the months, read straight from the slip files: a slip's day
// is the last two characters of its first line's date; a date that is no day
// of its month goes after the month's last day, keeping file order.
QString expectedJournal(const QString& basic, const QDate& first, const QDate& last, int* lines) {
    // The expected CSV begins with the header the journal prints. Each month then adds its lines
    // sorted by day and a 月計 row, and one 合計 row closes the text.
    QString csv = QStringLiteral("年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門\n");
    qint64 totalDebit = 0, totalCredit = 0;
    *lines = 0;
    // Both ends are the 1st of a month, so stepping by addMonths(1) reaches the last month
    // exactly. For example, 2014-04-01 to 2015-03-01 gives 12 months, matching the twelve 月計 rows
    // the first test counts.
    for (QDate m = first; m <= last; m = m.addMonths(1)) {
        const QString yyyy = QString::number(m.year()),
                      mm = QStringLiteral("%1").arg(m.month(), 2, 10, QLatin1Char('0'));
        // The slip file is named by year and zero-padded month: month 4 of 2014 gives
        // "2014年04月現在".
        QFile file(ledger::SlipFilePath(basic, QStringLiteral("%1年%2月現在").arg(yyyy, mm)));
        QByteArray bytes;
        // When the file cannot be opened, the bytes stay empty and the month still gets its 月計
        // row; the second test expects 0 and 0 for April 2015, which has no file.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        const ledger::SlipFile slips = ledger::ParseSlips(bytes);
        struct Line {
            int day;
            QString text;
        };
        std::vector<Line> month;
        qint64 debit = 0, credit = 0;
        for (const ledger::SlipRecord& slip : slips.slips) {
            // A slip with no lines adds nothing to the month and has no first line to take its
            // date from.
            if (slip.lineCount == 0)
                continue;
            const QString date = ledger::DecodeText(slips.lines[static_cast<size_t>(slip.firstLine)].date);
            // "2015/03/32" gives 32, which is more than March's 31 days, so ofMonth is false. Text
            // that is not a number gives 0 from toInt and is also out of the month.
            const int day = date.right(2).toInt();
            const bool ofMonth = day >= 1 && day <= m.daysInMonth();
            for (const ledger::SlipLineRecord& l : slips.linesOf(slip)) {
                // An amount whose text is empty prints as a blank column rather than 0. The month
                // sums below follow the same rule.
                const auto amount = [](ledger::BookText text, const ledger::Amount& value) {
                    return text.empty() ? QString() : QString::number(value.rounded());
                };
                const auto field = [](ledger::BookText text) {
                    return ledger::CsvField(ledger::DecodeText(text));
                };
                // A line outside the month gets sort key 99, after any real day, and keeps its raw
                // date after the year and month, as in "2015-03-2015/03/32". The slip column is
                // year-month-slip/line, as in "2015-03-2/1".
                month.push_back(
                    {ofMonth ? day : 99,
                     QStringList{
                         ofMonth ? QStringLiteral("%1-%2-%3").arg(yyyy, mm).arg(day, 2, 10, QLatin1Char('0'))
                                 : QStringLiteral("%1-%2-%3").arg(yyyy, mm, date),
                         QStringLiteral("%1-%2-%3/%4").arg(yyyy, mm).arg(slip.number).arg(l.number),
                         field(l.debitAccount), amount(l.debitAmount, l.debitValue), field(l.creditAccount),
                         amount(l.creditAmount, l.creditValue), field(l.description), field(l.text2),
                         field(l.division)}
                         .join(QLatin1Char(','))});
                debit += l.debitAmount.empty() ? 0 : l.debitValue.rounded();
                credit += l.creditAmount.empty() ? 0 : l.creditValue.rounded();
            }
        }
        // stable_sort keeps file order among equal keys, so slips of one day, and all out-of-month
        // lines, stay in the order they were read.
        std::stable_sort(month.begin(), month.end(),
                         [](const Line& a, const Line& b) { return a.day < b.day; });
        for (const Line& l : month)
            csv += l.text + QLatin1Char('\n');
        *lines += static_cast<int>(month.size());
        // The 月計 row puts the month's debit sum in the fourth column and its credit sum in the
        // sixth, leaving the others empty.
        csv += QStringLiteral("月計,%1-%2,,%3,,%4,,,\n").arg(yyyy, mm).arg(debit).arg(credit);
        totalDebit += debit;
        totalCredit += credit;
    }
    return csv + QStringLiteral("合計,,,%1,,%2,,,\n").arg(totalDebit).arg(totalCredit);
}

} // namespace

class JournalProcessTest : public BooksFixture {};

TEST_F(JournalProcessTest, AFiscalYearOfTheDemoBooksIsEverySlipLineInOrderWithMonthAndYearSums) {
    demo::WriteDemoBooks(basic(), demo::Options{});
    int lines = 0;
    const QString expected = expectedJournal(basic(), QDate(2014, 4, 1), QDate(2015, 3, 1), &lines);
    // More than 1000 lines keeps the comparison from passing on books that came out nearly empty.
    ASSERT_GT(lines, 1000);
    const RunResult run =
        RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--journal"), QStringLiteral("--from"),
                     QStringLiteral("2014-04"), QStringLiteral("--to"), QStringLiteral("2015-03")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.text(), expected);
    // Matching after a newline counts only rows that start with 月計: one for each of the 12 months.
    EXPECT_EQ(run.text().count(QStringLiteral("\n月計,")), 12);

    // The search with no condition lists the same lines.
    const RunResult search =
        RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--search"), QStringLiteral("--from"),
                     QStringLiteral("2014-04"), QStringLiteral("--to"), QStringLiteral("2015-03")});
    QStringList journalLines = run.text().split(QLatin1Char('\n'));
    // Only the 月計 rows are removed, so the search output must still match the header and the 合計
    // row.
    journalLines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("月計,")); });
    EXPECT_EQ(search.text().split(QLatin1Char('\n')), journalLines);
}

TEST_F(JournalProcessTest, MonthsAcrossYearsOneWithoutSlipsAndARefusedPeriod) {
    // Each helper line uses one amount for both debit and credit, so every slip balances.
    const auto line = [](const char* date, const char* amount, const char* debit, const char* credit) {
        return books::SlipLine{QString::fromUtf8(date),
                               QString::fromUtf8(amount),
                               QString::fromUtf8(debit),
                               QStringLiteral("摘要"),
                               {},
                               QString::fromUtf8(credit),
                               QString::fromUtf8(amount)};
    };
    // March 2015 has a slip dated the 32nd, April 2015 no slip file.
    books::WriteSlips(
        basic(), "2015", "03",
        {line("2015/03/32", "300", "現金", "売上"), line("2015/03/02", "1,000", "普通預金", "現金")});
    books::WriteSlips(basic(), "2015", "05", {line("2015/05/01", "50", "現金", "売上")});
    const RunResult run =
        RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--journal"), QStringLiteral("--from"),
                     QStringLiteral("2015-03"), QStringLiteral("--to"), QStringLiteral("2015-05")});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The slip dated the 32nd is slip 1 but sorts after slip 2 on the 2nd. "1,000" is read as
    // 1000. April, with no file, still gets a 月計 row of 0 and 0. 合計 is 1300 + 50 = 1350.
    EXPECT_EQ(run.text(), QStringLiteral("年月日,伝票,借方科目,借方金額,貸方科目,貸方金額,摘要,摘要2,部門\n"
                                         "2015-03-02,2015-03-2/1,普通預金,1000,現金,1000,摘要,,0\n"
                                         "2015-03-2015/03/32,2015-03-1/1,現金,300,売上,300,摘要,,0\n"
                                         "月計,2015-03,,1300,,1300,,,\n"
                                         "月計,2015-04,,0,,0,,,\n"
                                         "2015-05-01,2015-05-1/1,現金,50,売上,50,摘要,,0\n"
                                         "月計,2015-05,,50,,50,,,\n"
                                         "合計,,,1350,,1350,,,\n"));

    const RunResult refused =
        RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--journal"), QStringLiteral("--from"),
                     QStringLiteral("2015-05"), QStringLiteral("--to"), QStringLiteral("2015-03")});
    // A --from month after the --to month ends with status 2 and writes nothing to standard
    // output.
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains(QStringLiteral("--from の月が --to の月より後です")))
        << refused.err.toStdString();
}

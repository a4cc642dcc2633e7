// For every account of a demo month, what the window shows after a click, what
// --csv prints and what the print job draws agree.
#include "BooksFixture.h"
#include "Chart.h"
#include "DemoBooks.h"
#include "LedgerCsv.h"
#include "Mototyou.h"
#include "PrintJob.h"
#include "ProgramRun.h"
#include "aList.h"

#include <QApplication>
#include <QLabel>
#include <QRegularExpression>

namespace {

// Turns each recorded drawing operation into one line of text. Text operations become "T x y page
// text" and the others become their kind with two corner points. Two canvases can then be compared
// as plain lists, and a description can be found by a regular expression.
QStringList drawnTexts(const RecordingCanvas& g) {
    QStringList out;
    for (const RecordingCanvas::Op& op : g.ops)
        out << (op.kind == RecordingCanvas::Op::Text
                    ? QStringLiteral("T %1 %2 %3 %4").arg(op.x1).arg(op.y1).arg(op.page).arg(op.text)
                    : QStringLiteral("%1 %2 %3 %4 %5")
                          .arg(op.kind)
                          .arg(op.x1)
                          .arg(op.y1)
                          .arg(op.x2)
                          .arg(op.y2));
    return out;
}

} // namespace

class AgreementTest : public BooksFixture {};

TEST_F(AgreementTest, WindowCsvAndPrintAgreeForEveryAccountOfADemoMonth) {
    demo::Options options;
    demo::WriteDemoBooks(basic(), options);
    Mototyou w(basic());
    w.pickMonthAtOpening = false;
    w.show();
    w.Event_Opening();
    // The window is set to May 2014, the same month the --csv run below is given as 2014-05.
    w.SetDateFieldText(QStringLiteral("2014年05月現在"));

    const ledger::Chart chart(basic());
    const std::vector<ledger::ChartAccount> accounts = chart.Walk();
    // More than 40 accounts keeps the loop from passing trivially over an empty or tiny chart.
    ASSERT_GT(accounts.size(), 40u);
    int withLines = 0;
    for (const ledger::ChartAccount& a : accounts) {
        SCOPED_TRACE(a.name.toStdString());
        w.MainButton_MouseClick(a.column, a.row);
        QApplication::processEvents();
        const ledger::LedgerTotals shown{w.KariTotal->text(), w.KasiTotal->text(), w.AllKariTotal->text(),
                                         w.AllKasiTotal->text()};
        // Counts the accounts whose grid holds more than its first row. The final check requires
        // over 10, so the agreement is not shown only on empty ledgers.
        withLines += w.MainList->Cell.usedRows() > 1;

        // --csv, as the user runs it.
        const RunResult csv = RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--month"),
                                           QStringLiteral("2014-05"), QStringLiteral("--account"), a.name,
                                           QStringLiteral("--csv")});
        ASSERT_TRUE(csv.finished);
        // The separate process must print exactly the CSV built from the window's grid and from
        // the four totals read off its labels.
        EXPECT_EQ(csv.text(), ledger::LedgerCsv(w.MainList->Cell, shown));

        // The displayed ledger printed, and the same account printed by the walk.
        const LedgerPrintRequest source = w.PrintRequestOfWindow();
        RecordingCanvas displayed(700, 1000), walked(700, 1000);
        ASSERT_EQ(PrintLedger(displayed, source, PrintMode::Displayed), 1);
        LedgerPrintRequest walk = source;
        // The walk is cut down to this one account, so PrintMode::All prints a single page. That
        // page must draw exactly what printing the displayed ledger drew.
        walk.walk = {ledger::ChartAccount{1, 1, a.name, a.colorCode}};
        ASSERT_EQ(PrintLedger(walked, walk, PrintMode::All), 1);
        EXPECT_EQ(drawnTexts(displayed), drawnTexts(walked));
        // Every line's description is drawn, in the grid's order.
        const QStringList texts = drawnTexts(displayed).join(QLatin1Char('\n')).split(QLatin1Char('\n'));
        qsizetype from = 0;
        for (int r = 2; r <= w.MainList->Cell.usedRows(); ++r) {
            const QString description = w.MainList->Cell.at(r, 4).trimmed();
            if (description.isEmpty())
                continue;
            // The search starts just after the previous match, so the descriptions must appear in
            // the drawing in the same order as the grid's rows. Rows with an empty description are
            // skipped above.
            const qsizetype at = texts.indexOf(
                QRegularExpression(QStringLiteral("^T .* ") + QRegularExpression::escape(description) + "$"),
                from);
            ASSERT_GE(at, 0) << "row " << r;
            from = at + 1;
        }
    }
    EXPECT_GT(withLines, 10);
}

// The journal on paper: a slip's date and number on its first line only, a
// slip kept on one page where it fits, the 合計 left to the last 累計.
#include "LayoutEngine.h"
#include "Report.h"
#include "ReportPrint.h"
#include "Search.h"

#include <QMap>
#include <gtest/gtest.h>

namespace {

// Slips of 1 to 5 lines ("S<n>" in 伝票, "S<n>-L<k>" as the debit account), then a 合計 row.
ledger::Report journalOf(int slips) {
    ledger::Report r;
    r.title = QStringLiteral("仕訳帳");
    r.periodText = QStringLiteral("2014年04月〜2014年04月");
    r.columns = ledger::SearchColumns();
    for (int s = 1; s <= slips; ++s)
        for (int k = 1; k <= s % 5 + 1; ++k) {
            ledger::SearchRow line;
            line.date = QStringLiteral("2014-04-01");
            line.slip = QStringLiteral("S%1").arg(s);
            line.debitAccount = QStringLiteral("S%1-L%2").arg(s).arg(k);
            line.debit = 100;
            line.source.slip = s;
            line.source.line = k;
            ledger::ReportRow row = ledger::SearchReportRow(line);
            row.group = s;
            r.rows.push_back(row);
        }
    ledger::ReportRow total = ledger::SearchTotalRow(1, 1);
    total.onPaper = false;
    r.rows.push_back(total);
    return r;
}

} // namespace

TEST(JournalPrint, ASlipStaysOnOnePageAndShowsItsDateAndNumberOnce) {
    const ledger::Report report = journalOf(40); // about 120 lines: several pages
    RecordingCanvas g(700, 1000);
    const int pages = ReportPrint::Print(g, report);
    ASSERT_GE(pages, 3);
    QMap<QString, QList<int>> pagesOfSlip; // by slip: the page of each of its lines
    QMap<QString, int> numbersPrinted;
    for (const RecordingCanvas::Op& op : g.texts()) {
        if (op.text.startsWith(QLatin1Char('S')) && op.text.contains(QStringLiteral("-L")))
            pagesOfSlip[op.text.section(QLatin1Char('-'), 0, 0)] << op.page;
        else if (op.text.startsWith(QLatin1Char('S')))
            ++numbersPrinted[op.text];
        EXPECT_NE(op.text, QStringLiteral("合　　計")) << "the 合計 is the last 累計's on paper";
    }
    ASSERT_EQ(pagesOfSlip.size(), 40);
    int breaksInsideSlips = 0;
    for (auto it = pagesOfSlip.begin(); it != pagesOfSlip.end(); ++it) {
        breaksInsideSlips += it.value().front() != it.value().back();
        EXPECT_EQ(numbersPrinted.value(it.key()), 1) << it.key().toStdString();
    }
    EXPECT_EQ(breaksInsideSlips, 0);
}

// The journal on paper: a slip's date and number on its first line only, a
// slip kept on one page where it fits, the 合計 left to the last 累計.
#include "LayoutEngine.h"
#include "PageStyle.h"
#include "Report.h"
#include "ReportPrint.h"
#include "Search.h"

#include <QMap>
#include <gtest/gtest.h>

#include <algorithm>

using Op = RecordingCanvas::Op;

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

namespace {

// Slips of the given sizes ("S<n>-L<k>" as the debit account, 100 yen a line).
ledger::Report journalOfSizes(const std::vector<int>& sizes) {
    ledger::Report r;
    r.title = QStringLiteral("仕訳帳");
    r.periodText = QStringLiteral("2014年04月〜2014年04月");
    r.columns = ledger::SearchColumns();
    for (size_t s = 1; s <= sizes.size(); ++s)
        for (int k = 1; k <= sizes[s - 1]; ++k) {
            ledger::SearchRow line;
            line.date = QStringLiteral("2014-04-01");
            line.slip = QStringLiteral("S%1").arg(s);
            line.debitAccount = QStringLiteral("S%1-L%2").arg(s).arg(k);
            line.debit = 100;
            ledger::ReportRow row = ledger::SearchReportRow(line);
            row.group = static_cast<int>(s);
            r.rows.push_back(row);
        }
    ledger::ReportRow month = ledger::SearchTotalRow(1, 1);
    month.kind = ledger::RowKind::Subtotal;
    r.rows.push_back(month);
    return r;
}

// The texts drawn on a body line of a page, left to right, joined.
QString lineText(const RecordingCanvas& g, int page, double y) {
    QVector<Op> ops;
    for (const Op& op : g.texts())
        if (op.page == page && op.y1 == y)
            ops << op;
    std::sort(ops.begin(), ops.end(), [](const Op& a, const Op& b) { return a.x1 < b.x1; });
    QString text;
    for (const Op& op : ops)
        text += op.text;
    return text;
}

} // namespace

// With 頁繰越 every page but the last ends with 次頁へ繰越 and every page but
// the first opens with 前頁より繰越, with the same figures, also where a slip
// fills the rest of a page or a page of its own; a slip that does not fit with
// the carry row goes to the next page whole.
TEST(JournalPrint, TheCarryRowsChainEveryPageWhateverTheSlipsSizes) {
    // Slips that end a page exactly, fill it to one line short, need a page of
    // their own (34 lines with both carry rows) and run over a page.
    const std::vector<int> sizes{3, 30, 2, 1, 34, 5, 33, 12, 34, 35, 40, 1, 20, 17, 29, 8, 2, 36, 4};
    const ledger::Report report = journalOfSizes(sizes);
    for (const double height : {1000.0, 700.0}) {
        for (const bool fill : {false, true}) {
            SCOPED_TRACE(testing::Message() << "height " << height << (fill ? " filled" : ""));
            PageStyle::Style style;
            style.options.pageCarry = true;
            style.options.fillPage = fill;
            const PageStyle::Scope scope(style);
            RecordingCanvas g(700, height);
            const int pages = ReportPrint::Print(g, report);
            ASSERT_GE(pages, 4);
            QMap<int, double> toNext, fromPrevious; // page → the row's y
            QMap<int, double> lowest, highest;      // page → the body's last and first line
            QMap<QString, QList<int>> pagesOfSlip;
            for (const Op& op : g.texts()) {
                if (op.text == QStringLiteral("次頁へ繰越")) {
                    EXPECT_FALSE(toNext.contains(op.page)) << op.page;
                    toNext[op.page] = op.y1;
                } else if (op.text == QStringLiteral("前頁より繰越")) {
                    EXPECT_FALSE(fromPrevious.contains(op.page)) << op.page;
                    fromPrevious[op.page] = op.y1;
                }
                if (op.size == 10 && !op.bold && op.font == FunctionM::BodyFontName() &&
                    op.y1 > FunctionM::lPrintData[7] + FunctionM::lPrintData[4] &&
                    op.y1 < FunctionM::lPrintData[7] + FunctionM::lPrintData[4] * 200 &&
                    op.color == Qt::black && !op.text.contains(QStringLiteral(" / "))) {
                    lowest[op.page] = std::max(lowest.value(op.page, 0), op.y1);
                    highest[op.page] = std::min(highest.value(op.page, 1e9), op.y1);
                }
                if (op.text.startsWith(QLatin1Char('S')) && op.text.contains(QStringLiteral("-L")))
                    pagesOfSlip[op.text.section(QLatin1Char('-'), 0, 0)] << op.page;
            }
            for (int p = 1; p <= pages; ++p) {
                SCOPED_TRACE(testing::Message() << "page " << p);
                EXPECT_EQ(toNext.contains(p), p < pages);
                EXPECT_EQ(fromPrevious.contains(p), p > 1);
                if (p < pages && toNext.contains(p)) {
                    EXPECT_EQ(toNext[p], lowest[p]) << "次頁へ繰越 is the page's last line";
                    if (fromPrevious.contains(p + 1)) {
                        EXPECT_EQ(fromPrevious[p + 1], highest[p + 1]) << "前頁より繰越 is its first";
                        QString next = lineText(g, p, toNext[p]),
                                previous = lineText(g, p + 1, fromPrevious[p + 1]);
                        next.remove(QStringLiteral("次頁へ繰越"));
                        previous.remove(QStringLiteral("前頁より繰越"));
                        EXPECT_EQ(next, previous);
                        EXPECT_FALSE(next.isEmpty());
                    }
                }
            }
            // Slips that fit on a page with both carry rows are never split.
            const qint64 room = FunctionM::lMaxPage[1] - 3;
            for (size_t s = 1; s <= sizes.size(); ++s) {
                const QList<int> on = pagesOfSlip.value(QStringLiteral("S%1").arg(s));
                ASSERT_EQ(on.size(), sizes[s - 1]);
                if (sizes[s - 1] <= room) {
                    EXPECT_EQ(on.front(), on.back()) << "S" << s;
                }
            }
        }
    }
}

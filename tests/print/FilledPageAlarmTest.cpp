// On a filled page the table reaches down to the foot's room: the red lines a
// report prints under its table (a trial balance that does not agree) must
// still stand clear of the foot and on the paper, whatever the table's length.
#include "PageStyle.h"

#include "FunctionM.h"
#include "ReportPrint.h"

#include <gtest/gtest.h>

using Op = RecordingCanvas::Op;

namespace {

const QColor kRed(204, 0, 0);

ledger::Report reportOf(int lines) {
    ledger::Report report;
    report.title = QStringLiteral("合計残高試算表");
    report.monthText = QStringLiteral("2014年04月現在");
    report.columns = {
        {QStringLiteral("科目"), ledger::ColumnKind::Text, 20, 31},
        {QStringLiteral("借方"), ledger::ColumnKind::Amount, 10, 11, ledger::ColumnAlign::Right}};
    for (int i = 1; i <= lines; ++i)
        report.rows.push_back(
            {ledger::RowKind::Line,
             {ledger::ReportCell::Text(QStringLiteral("科目%1").arg(i)), ledger::ReportCell::Value(1000 * i)},
             {}});
    report.alarms = {QStringLiteral("借方合計と貸方合計が一致しません"),
                     QStringLiteral("桁の多すぎる金額があり、合計は正しくありません")};
    return report;
}

} // namespace

TEST(FilledPageAlarms, RedLinesStayAboveTheFootOnThePaperForEveryTableLength) {
    const PageStyle::Scope scope({PageStyle::Style::DefaultCompany(), {true, false, true}});
    const QString latin = PageStyle::Style::DefaultCompany().latin;
    // From a table of one page to one of two full pages: every place the table can end.
    for (int lines = 30; lines <= 130; ++lines) {
        SCOPED_TRACE(lines);
        RecordingCanvas g(728, 1030);
        const int pages = ReportPrint::Print(g, reportOf(lines));
        std::map<int, double> footTop; // the Latin name's top, by page
        for (const Op& op : g.texts())
            if (op.text == latin)
                footTop[op.page] = op.y1 - g.textAscent();
        int red = 0;
        for (const Op& op : g.texts()) {
            if (op.color != kRed)
                continue;
            ++red;
            ASSERT_TRUE(footTop.count(op.page)) << "a page with red lines has its foot";
            EXPECT_LE(op.y1 + g.textHeight() - g.textAscent(), footTop[op.page]) << op.text.toStdString();
            EXPECT_LE(op.page, pages);
        }
        EXPECT_EQ(red, 2) << "both red lines printed";
        for (const auto& [page, top] : footTop)
            EXPECT_LE(top + g.textHeight(), g.height()) << page;
    }
}

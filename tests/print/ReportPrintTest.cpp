// Any report on paper: the period in the header, a rule above the run of
// totals rows, columns not for paper left out, the alarms in red under the table.
#include "ReportPrint.h"
#include "LayoutEngine.h"

#include <gtest/gtest.h>

using ledger::ReportCell;
using Op = RecordingCanvas::Op;

namespace {

ledger::Report periodReport() {
    ledger::Report r;
    r.title = QStringLiteral("期間元帳");
    r.periodText = QStringLiteral("2014年04月〜2014年06月");
    r.columns = {
        {QStringLiteral("摘　要"), ledger::ColumnKind::Text, 20, 20, ledger::ColumnAlign::Left, true},
        {QStringLiteral("年月"), ledger::ColumnKind::Text, 0, 0, ledger::ColumnAlign::Left, true},
        {QStringLiteral("借　方"), ledger::ColumnKind::Amount, 13, 11, ledger::ColumnAlign::Right, true}};
    auto row = [](ledger::RowKind kind, ReportCell text, std::optional<qint64> v) {
        return ledger::ReportRow{
            kind, {text, ReportCell::Text(QStringLiteral("2014-05")), ReportCell::Value(v)}, {}};
    };
    r.rows = {row(ledger::RowKind::Carried, ReportCell::Text(QStringLiteral("前期繰越")), 0),
              row(ledger::RowKind::Line, ReportCell::Text(QStringLiteral("家賃")), 180000),
              row(ledger::RowKind::Subtotal,
                  ReportCell::Caption(QStringLiteral("当月合計"), QStringLiteral("当　月　合　計")), 180000),
              row(ledger::RowKind::Total,
                  ReportCell::Caption(QStringLiteral("累計"), QStringLiteral("累　　計")), -1234567)};
    r.alarms = {QStringLiteral("一つ目"), QString(), QStringLiteral("二つ目")};
    return r;
}

} // namespace

TEST(ReportPrint, PeriodHeaderOneRuleAboveTheTotalsAndTheAlarmsInRed) {
    RecordingCanvas g(700, 1000);
    const ledger::Report report = periodReport();
    EXPECT_EQ(ReportPrint::Print(g, report), 1);
    EXPECT_EQ(FunctionM::lSegmentNumber, 2); // 年月 is not for paper

    QStringList body, header, red;
    for (const Op& op : g.texts()) {
        if (op.color == QColor(204, 0, 0))
            red << op.text;
        else if (op.size == FunctionM::kBodyFontSize)
            body << op.text;
        else
            header << op.text;
    }
    EXPECT_TRUE(header.contains(QStringLiteral("期間元帳")));
    EXPECT_TRUE(header.contains(QStringLiteral("2014年04月〜2014年06月")));
    EXPECT_EQ(red, (QStringList{QStringLiteral("一つ目"), QStringLiteral("二つ目")}));
    const QString drawn = body.join(QString());
    for (const char* text : {"前期繰越", "家賃", "180,000", "当　月　合　計", "累　　計", "-1,234,567"})
        EXPECT_TRUE(drawn.contains(QString::fromUtf8(text))) << text;
    EXPECT_FALSE(drawn.contains(QStringLiteral("2014-05")));

    // Rules across the whole table: the heading band's top and foot, the
    // body's top (on the band's foot) and foot, and one rule above the run of
    // totals, not one between 当月合計 and 累計.
    const double left = FunctionM::lPrintData[6] + 30, right = FunctionM::lPrintData[8] + 30;
    int across = 0;
    for (const Op& op : g.lines())
        across += op.y1 == op.y2 && op.x1 == left && op.x2 >= right - 1;
    EXPECT_EQ(across, 5);
}

// A table wider than the trial balance (a year's months side by side): the
// company's name ends at the table's right end, clear of the centred title,
// instead of standing where the ledgers' seventh column would put it.
TEST(ReportPrint, OnAWideTableTheCompanyKeepsClearOfTheTitle) {
    RecordingCanvas g(1400, 1000);
    ledger::Report report;
    report.title = QStringLiteral("月次推移表（残高）");
    report.periodText = QStringLiteral("2014年04月〜2015年03月");
    report.columns.push_back(
        {QStringLiteral("科　目"), ledger::ColumnKind::Text, 16, 16, ledger::ColumnAlign::Left, true});
    for (int m = 0; m < 13; ++m)
        report.columns.push_back({QStringLiteral("2014-%1").arg(m + 1), ledger::ColumnKind::Amount, 13, 11,
                                  ledger::ColumnAlign::Right, true});
    ledger::ReportRow row;
    row.cells.push_back(ReportCell::Text(QStringLiteral("現金")));
    for (int m = 0; m < 13; ++m)
        row.cells.push_back(ReportCell::Value(1000));
    report.rows = {row};
    ReportPrint::Print(g, report);
    const QList<Op> texts = g.texts();
    const Op* title = nullptr;
    const Op* company = nullptr;
    for (const Op& op : texts) {
        if (op.text == report.title)
            title = &op;
        if (op.text.contains(QStringLiteral("楠野彩陶舎")))
            company = &op;
    }
    ASSERT_NE(title, nullptr);
    ASSERT_NE(company, nullptr);
    EXPECT_GT(company->x1, title->x1 + g.textWidth(title->text)) << "the company overlaps the title";
}

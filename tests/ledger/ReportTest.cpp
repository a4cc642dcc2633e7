// The CSV of a report: the header from its columns, a cell as its kind writes it.
#include "Report.h"

#include <gtest/gtest.h>

using ledger::ReportCell;

namespace {

// Builds a one-row report with a left-aligned text column and a right-aligned amount column, each
// with two widths. The last flag says whether the amount column goes into the CSV. The headings
// carry full-width spaces, which the CSV header drops, giving 摘要,借方.
ledger::Report twoColumns(std::vector<ReportCell> cells, bool secondInCsv = true) {
    ledger::Report r;
    r.columns = {
        {QStringLiteral("摘　　要"), ledger::ColumnKind::Text, 20, 20, ledger::ColumnAlign::Left, true},
        {QStringLiteral("借　方"), ledger::ColumnKind::Amount, 13, 11, ledger::ColumnAlign::Right,
         secondInCsv}};
    r.rows.push_back({ledger::RowKind::Line, std::move(cells), {}});
    return r;
}

} // namespace

TEST(ReportCsv, EachCellAsItsKindWritesIt) {
    struct Case {
        const char* what;
        std::vector<ReportCell> cells;
        const char* line;
    };
    const Case cases[] = {
        {"a plain text and an amount",
         {ReportCell::Text(QStringLiteral("家賃")), ReportCell::Value(180000)},
         "家賃,180000"},
        {"zero is written, empty stays empty", {ReportCell::Value(0), ReportCell::Value(std::nullopt)}, "0,"},
        {"a negative amount has no separators",
         {ReportCell::Text({}), ReportCell::Value(-1234567)},
         ",-1234567"},
        {"comma, quote and line break are quoted",
         {ReportCell::Text(QStringLiteral("a,\"b\"\nc")), ReportCell::Value(1, true)},
         "\"a,\"\"b\"\"\nc\",1"},
        {"a caption is its text, not its spacing",
         {ReportCell::Caption(QStringLiteral("合計"), QStringLiteral("合　　計")), ReportCell::Value(5)},
         "合計,5"},
        {"a missing cell is empty", {ReportCell::Text(QStringLiteral("x"))}, "x,"},
    };
    // Each case is one Line row after the header. A cell missing from the row still yields an
    // empty field, and Value's second argument leaves the written number unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(ledger::ReportCsv(twoColumns(c.cells)),
                  QStringLiteral("摘要,借方\n") + QString::fromUtf8(c.line) + QLatin1Char('\n'))
            << c.what;
}

TEST(ReportCsv, AColumnNotForCsvIsLeftOutAndTheLinesComeOneAtATime) {
    const ledger::Report r =
        twoColumns({ReportCell::Text(QStringLiteral("家賃")), ReportCell::Value(9)}, false);
    QStringList lines;
    // WriteCsv hands each line to the callback, header first, each ending in its own line break.
    // The left-out column leaves no trailing comma.
    ledger::WriteCsv(r, [&lines](const QString& line) { lines << line; });
    EXPECT_EQ(lines, (QStringList{QStringLiteral("摘要\n"), QStringLiteral("家賃\n")}));
    // With no Total row, firstOf gives nullptr, while rowsOf finds the single Line row.
    EXPECT_EQ(r.firstOf(ledger::RowKind::Total), nullptr);
    EXPECT_EQ(r.rowsOf(ledger::RowKind::Line).size(), 1u);
}

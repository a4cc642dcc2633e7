/*
 * Checks ledger::ReadKamoku, which fills grids of button names and colour codes from the chart of
 * accounts and returns how many buttons it filled. The fixture reads into a layout of 9 columns
 * and 15 rows. The tables are indexed at(column, row) from 1, and filling runs down a column
 * before moving right. The cases cover a missing or empty chart, the fill order and its cap,
 * trimming and the kind-to-colour conversion, and a record cut by the file's end.
 */
#include "BooksFixture.h"
#include "BooksWriter.h"
#include "Ledger.h"

using books::ChartEntry;

class ReadKamokuTest : public BooksFixture {
  protected:
    TextTable names{ledger::kChartColumns, ledger::kChartRows};
    IntTable colors{ledger::kChartColumns, ledger::kChartRows};
    // 9 × 15 gives 135 places. The bottom-right one is never filled, so at most 134 are used, as
    // the 200-name case shows.
    int read() { return ledger::ReadKamoku(basic(), 9, 15, names, colors); }
    void writeNumbered(int n) {
        QVector<ChartEntry> chart;
        for (int i = 1; i <= n; ++i)
            chart.push_back({QStringLiteral("科目%1").arg(i), QStringLiteral("0")});
        books::WriteChart(basic(), chart);
    }
};

TEST_F(ReadKamokuTest, MissingOrEmptyChartLeavesButtonsEmpty) {
    EXPECT_EQ(read(), 0);
    books::WriteChart(basic(), {});
    EXPECT_EQ(read(), 0);
    EXPECT_TRUE(names.at(1, 1).isEmpty());
    EXPECT_EQ(colors.at(1, 1), 0);
}

TEST_F(ReadKamokuTest, FillsColumnByColumnAndNeverTheBottomRightButton) {
    writeNumbered(16);
    EXPECT_EQ(read(), 16);
    EXPECT_EQ(names.at(1, 15), QStringLiteral("科目15"));
    EXPECT_EQ(names.at(2, 1), QStringLiteral("科目16"));
    EXPECT_TRUE(names.at(2, 2).isEmpty());

    writeNumbered(200);
    EXPECT_EQ(read(), 134);
    EXPECT_EQ(names.at(9, 14), QStringLiteral("科目134"));
    EXPECT_TRUE(names.at(9, 15).isEmpty());
}

TEST_F(ReadKamokuTest, TrimsNamesAndTurnsKindsIntoColourCodes) {
    books::WriteChart(basic(), {{QStringLiteral("  現金 "), QStringLiteral(" 4 ")},
                                {QStringLiteral("***"), QStringLiteral("2.7")},
                                {QStringLiteral("売上"), QStringLiteral("abc")},
                                {QStringLiteral("雑"), QStringLiteral("-3")}});
    read();
    EXPECT_EQ(names.at(1, 1), QStringLiteral("現金"));
    // The kind is trimmed and one is added: " 4 " gives 5, 2.7 loses its fraction to give 3, and a
    // non-number counts as 0.
    EXPECT_EQ(colors.at(1, 1), 5);
    EXPECT_EQ(names.at(1, 2), QStringLiteral("***"));
    EXPECT_EQ(colors.at(1, 2), 3);
    EXPECT_EQ(colors.at(1, 3), 1);  // not a number
    EXPECT_EQ(colors.at(1, 4), -2); // outside the colour tables: kept, the controls cope
}

TEST_F(ReadKamokuTest, RecordCutByTheEndStillGetsAButton) {
    QByteArray bytes = books::ChartBytes({{QStringLiteral("現金"), QStringLiteral("0")}});
    bytes += books::LengthPrefixed(QStringLiteral("売掛金")).left(4); // length says 6 bytes, 3 remain
    books::WriteChart(basic(), {});
    books::WriteFile(basic() + QStringLiteral("設定/勘定科目"), bytes);
    // Both records count. The cut one decodes to 売 followed by a replacement character, and its
    // missing kind gives colour 1, as a non-number does.
    EXPECT_EQ(read(), 2);
    EXPECT_EQ(names.at(1, 2), QStringLiteral("売\uFFFD"));
    EXPECT_EQ(colors.at(1, 2), 1);
}

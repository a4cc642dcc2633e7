/*
 * Tests the two-dimensional tables and the version text. A TextTable built with 2000 rows reads
 * any cell outside its area as empty. A write below the last row raises the row bound instead of
 * failing. A write outside the columns or above row zero throws std::out_of_range even in release
 * builds, and nothing is stored.
 */
#include "Table2D.h"
#include "Grobal.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Table2D, ReadsOutsideAsEmptyAndGrowsOnWrite) {
    TextTable t(2000, 8);
    EXPECT_EQ(t.rowBound(), 2000);
    EXPECT_TRUE(t.at(2500, 3).isEmpty());
    EXPECT_TRUE(t.at(1, 9).isEmpty());
    // Row 2600 is past the bound of 2000, so this write lifts rowBound to 2600. The clear below
    // must reach it even though it spans rows up to 5000.
    t(2600, 4) = "x";
    EXPECT_EQ(t.rowBound(), 2600);
    EXPECT_EQ(t.at(2600, 4), "x");
    t.clear(1, 5000, 1, 8);
    EXPECT_TRUE(t.at(2600, 4).isEmpty());
}

// Writes outside the table are refused in release builds too; reads outside
// stay empty, and nothing refused is stored.
TEST(Table2D, WriteOutsideTheColumnsOrAboveRowZeroThrows) {
    struct Case {
        int row, col;
    };
    // Each case breaks an edge: a negative row, a negative column, a column past the last one (8),
    // or both at once.
    const Case outside[] = {{-1, 1}, {1, -1}, {1, 9}, {-5, 20}, {0, 1000}};
    TextTable t(10, 8);
    IntTable n(10, 8);
    for (const Case& c : outside) {
        EXPECT_THROW(t(c.row, c.col) = "x", std::out_of_range) << c.row << "," << c.col;
        EXPECT_THROW(n(c.row, c.col) = 1, std::out_of_range) << c.row << "," << c.col;
        EXPECT_TRUE(t.at(c.row, c.col).isEmpty());
        EXPECT_EQ(n.at(c.row, c.col), 0);
    }
    // Column 0 and column 8 are both empty after the refused writes, so no refused write landed on
    // a neighbouring cell.
    for (int c = 0; c <= 8; ++c)
        EXPECT_TRUE(t.at(1, c).isEmpty()) << c;
    // The edges themselves are inside.
    t(0, 0) = "a";
    t(0, 8) = "b";
    EXPECT_EQ(t.at(0, 0), "a");
    EXPECT_EQ(t.at(0, 8), "b");
}

TEST(Grobal, StartsEmptyAndNamesTheVersion) {
    EXPECT_TRUE(Grobal::gVersionString.isEmpty());
    EXPECT_EQ(Grobal::VersionString(), QString::fromUtf8("総勘定元帳 3.0.0"));
}

#include "Table2D.h"
#include "Grobal.h"

#include <gtest/gtest.h>

TEST(Table2D, ReadsOutsideAsEmptyAndGrowsOnWrite) {
    TextTable t(2000, 8);
    EXPECT_EQ(t.rowBound(), 2000);
    EXPECT_TRUE(t.at(2500, 3).isEmpty());
    EXPECT_TRUE(t.at(1, 9).isEmpty());
    t(2600, 4) = "x";
    EXPECT_EQ(t.rowBound(), 2600);
    EXPECT_EQ(t.at(2600, 4), "x");
    t.clear(1, 5000, 1, 8);
    EXPECT_TRUE(t.at(2600, 4).isEmpty());
}

TEST(Grobal, StartsEmptyWithFullSizeRecordTable) {
    EXPECT_TRUE(Grobal::gBasicPath.isEmpty());
    EXPECT_TRUE(Grobal::gVersionString.isEmpty());
    EXPECT_EQ(Grobal::gFileReadRecord.rowBound(), 2000);
    EXPECT_EQ(Grobal::gFileReadRecord.colBound(), 8);
    EXPECT_TRUE(Grobal::gFileReadRecord.at(2000, 8).isEmpty());
    EXPECT_EQ(Grobal::VersionString(), QString::fromUtf8("総勘定元帳 3.0.0"));
}

#include "FunctionM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace FunctionM;

TEST(FunctionM, ZeroSupPadsAndCutsOnTheLeft) {
    struct Case {
        double value;
        int digits;
        const char* expected;
    };
    const Case cases[] = {
        {4, 2, "04"},
        {12, 2, "12"},
        {2014, 2, "14"},
        {-5, 3, "0-5"},
        {7, 0, ""},
        {1, 2, "01"},
        {5, 30, "00000000000000000000005"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZeroSup(c.value, c.digits), QString::fromUtf8(c.expected)) << c.value << "," << c.digits;
}

TEST(FunctionM, SpaceSupRightAlignsByWidth) {
    EXPECT_EQ(SpaceSup("", 13), QString(13, ' '));
    EXPECT_EQ(SpaceSup("1,234", 13), QString(8, ' ') + "1,234");
    EXPECT_EQ(SpaceSup("12345678901234", 13), "2345678901234");
}

TEST(FunctionM, RemoveStringAndChangeSequence) {
    EXPECT_EQ(RemoveString("1,234,567", ","), "1234567");
    EXPECT_EQ(RemoveString("", ","), "");
    EXPECT_EQ(RemoveString(",", ","), "");
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"        -1,234", -1234},
        {"", 0},
        {"             ", 0},
        {"abc", 0},
        {"12abc", 12},
        {"1,500", 1500},
        {"-0.5", -0.5},
        {"+7", 7},
        {"  3.25x", 3.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ChangeSequence(QString::fromUtf8(c.text)), c.expected) << c.text;
    // The plain conversion stops at the comma.
    EXPECT_DOUBLE_EQ(TextToNumber(u"1,500"), 1);
}

TEST(FunctionM, NumberPatterns) {
    struct Case {
        double value;
        int decimals;
        const char* expected;
    };
    const Case cases[] = {
        {1234567, 0, "1,234,567"},   {-1234, 0, "-1,234"}, {0, 0, "0"},      {999, 0, "999"},
        {1000, 0, "1,000"},          {-0.4, 0, "0"},       {2.5, 0, "3"},    {1234.5, 1, "1,234.5"},
        {-1234.567, 2, "-1,234.57"}, {0.05, 1, "0.1"},     {12, 2, "12.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals), QString::fromUtf8(c.expected)) << c.value;
    // The padded "-,#" form reads back as the rounded value.
    EXPECT_DOUBLE_EQ(ChangeSequence(SpaceSup(FormatAmount(-9876543), 13)), -9876543);
}

TEST(FunctionM, TrimTakesOnlyAsciiSpaces) {
    EXPECT_EQ(TrimSpaces("  売上　 "), QString::fromUtf8("売上　"));
    EXPECT_EQ(RemoveSpaces(" 4 "), "4");
}

TEST(FunctionM, MakeFolderCreatesAndLeavesExistingContents) {
    QTemporaryDir tmp;
    const QString path = tmp.path() + "/設定/深い";
    MakeFolder(path);
    ASSERT_TRUE(QDir(path).exists());
    QFile f(path + "/keep");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    MakeFolder(path);
    EXPECT_TRUE(QFile::exists(path + "/keep"));
}

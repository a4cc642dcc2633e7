/*
 * Checks FunctionM's text, number and path helpers against tables of cases: zero and space padding
 * that cut on the left, reading amounts that contain commas, formatting with thousands separators
 * and rounding, trimming, folder making, the month field text, data-folder paths and truncation to
 * qint64. Each table case prints its input on failure, so the failing row shows. The tests share
 * no state, and the folder tests each work in their own QTemporaryDir.
 */
#include "FunctionM.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

using namespace FunctionM;

// The cut keeps the rightmost characters, so 2014 at two digits gives "14". A minus sign counts as
// one character, so -5 at three gives "0-5".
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

// Width counts characters: "1,234" is five, so eight spaces lead it to 13, and a 14-character text
// loses its first character.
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
    // ChangeSequence drops commas and reads the leading number up to the first other character, so
    // "12abc" is 12, and text with no number, even empty text, is 0.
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
    // Rounding at the given decimals is half away from zero (2.5 to 3, -1234.567 to -1,234.57),
    // and -0.4 rounded to 0 shows as "0" with no minus sign.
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
    // Only ASCII spaces are removed, so the full-width space at the end survives.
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
    // A second call on an existing folder must succeed quietly and keep what the folder holds.
    MakeFolder(path);
    EXPECT_TRUE(QFile::exists(path + "/keep"));
}

// The month label, the calendar's pick and the command line's --month all
// make the ledger month through this one helper; the readers cut the year and
// the month out of it by position.
TEST(FunctionM, MonthFieldTextHasFixedPositions) {
    struct Case {
        int year, month;
        const char* expected;
    };
    // Year 999 pads to "0999", so the month still sits at position 5 for the readers.
    const Case cases[] = {
        {2014, 1, "2014年01月現在"},  {2014, 12, "2014年12月現在"}, {1920, 4, "1920年04月現在"},
        {2100, 11, "2100年11月現在"}, {999, 5, "0999年05月現在"},
    };
    for (const Case& c : cases) {
        const QString text = MonthFieldText(c.year, c.month);
        EXPECT_EQ(text, QString::fromUtf8(c.expected)) << c.year << "-" << c.month;
        EXPECT_EQ(text.mid(0, 4).toInt(), c.year);
        EXPECT_EQ(text.mid(5, 2).toInt(), c.month);
    }
}

TEST(FunctionM, DataFolderPathIsAbsoluteWithOneTrailingSlash) {
    QTemporaryDir tmp;
    const QString abs = QDir(tmp.path()).absolutePath();
    struct Case {
        QString folder, expected;
    };
    // The path is made absolute against the current folder and cleaned of ".." without touching
    // the disk, and the root keeps its single slash.
    const Case cases[] = {
        {abs, abs + "/"},
        {abs + "/", abs + "/"},
        {abs + "/設定/../books", abs + "/books/"}, // need not exist
        {QStringLiteral("relative/books"), QDir::currentPath() + "/relative/books/"},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DataFolderPath(c.folder), c.expected) << c.folder.toStdString();

    // DataFolderForProgram gives the folder that the program file lies in, with its trailing
    // slash.
    EXPECT_EQ(DataFolderForProgram(abs + "/mototyou"), abs + "/");
    EXPECT_EQ(DataFolderForProgram(QStringLiteral("/mototyou")), QStringLiteral("/"));
}

TEST(FunctionM, TruncGoesTowardsZeroAndSurvivesAnyDouble) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    struct Case {
        double value;
        qint64 expected;
    };
    // NaN and both infinities give 0, while finite values beyond qint64 clamp to its limits.
    const Case cases[] = {
        {2.9, 2},
        {-2.9, -2},
        {-0.5, 0},
        {10.5, 10},
        {-10.5, -10}, // not floor's -11
        {0, 0},
        {9007199254740993.0, 9007199254740992}, // beyond 2^53: as the double holds it
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {-std::numeric_limits<double>::infinity(), 0},
        {1e300, kMax},
        {-1e300, kMin},
        {9223372036854775808.0, kMax}, // 2^63, one past the largest qint64
    };
    for (const Case& c : cases)
        EXPECT_EQ(Trunc(c.value), c.expected) << c.value;
}

/*
 * Checks the archive print's progress reporting: SecondsLeft estimates the time left from lines
 * done, total lines and seconds elapsed; TimeLeftText turns that estimate into words; ProgressText
 * builds the one progress line from a LineProgress stage by stage, with Percent giving its leading
 * figure.
 */
#include "ArchiveProgress.h"

#include <gtest/gtest.h>

using YearArchive::LineProgress;

// The time left at an even pace, and nothing claimed before there is a pace to go by.
TEST(ArchiveProgress, SecondsLeftFromThePaceSoFar) {
    struct Case {
        qint64 done, total;
        double elapsed, expected;
    };
    // The estimate is elapsed × (total - done) / done, so 150,000 of 600,000 in 10 s gives 10 ×
    // 450,000 / 150,000 = 30; -1 means no estimate.
    const Case cases[] = {
        {150'000, 600'000, 10, 30}, // a quarter in 10 s: 30 s to go
        {300'000, 600'000, 20, 20}, // half way
        {599'999, 600'000, 40, 40.0 / 599'999},
        {600'000, 600'000, 60, 0},   // done
        {5'000, 600'000, 10, -1},    // under 1 %: no pace yet
        {300'000, 600'000, 0.5, -1}, // under a second
        {0, 600'000, 10, -1},
        {10, 0, 10, -1}, // nothing to print
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(YearArchive::SecondsLeft(c.done, c.total, c.elapsed), c.expected)
            << c.done << " / " << c.total << " in " << c.elapsed;
}

TEST(ArchiveProgress, TimeLeftInWords) {
    // Under 5 s reads as soon; otherwise seconds round to the nearest 5 (23 to 25, 59 to 60, 124
    // to 120), whole minutes drop their seconds, and there are no hours.
    const std::pair<double, const char*> cases[] = {
        {-1, "残り時間を見積もっています"},
        {0, "まもなく終わります"},
        {4.9, "まもなく終わります"},
        {5, "残り 約 5 秒"},
        {23, "残り 約 25 秒"},
        {57, "残り 約 55 秒"},
        {59, "残り 約 1 分"},
        {80, "残り 約 1 分 20 秒"},
        {124, "残り 約 2 分"},
        {3600, "残り 約 60 分"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(YearArchive::TimeLeftText(seconds), QString::fromUtf8(text)) << seconds;
}

// The percent is padded to three places and line counts get thousands separators; 222,000 of
// 600,000 is 37 %, and Percent(5, 0) gives 0 rather than dividing by zero.
TEST(ArchiveProgress, OneLineForEachStage) {
    LineProgress p;
    EXPECT_EQ(YearArchive::ProgressText(p), QStringLiteral("  0% 帳簿を読んでいます"));
    p.stage = LineProgress::Stage::Counting;
    EXPECT_EQ(YearArchive::ProgressText(p), QStringLiteral("  0% 頁数を数えています"));
    p.stage = LineProgress::Stage::Printing;
    p.lines = 600'000;
    p.linesDone = 222'000;
    p.account = QStringLiteral("現金");
    p.secondsLeft = 25;
    EXPECT_EQ(YearArchive::ProgressText(p), QStringLiteral(" 37% 222,000 / 600,000 行 現金 (残り 約 25 秒)"));
    p.account.clear();
    p.linesDone = 600'000;
    p.secondsLeft = 0;
    EXPECT_EQ(YearArchive::ProgressText(p), QStringLiteral("100% 600,000 / 600,000 行 (まもなく終わります)"));
    p.stage = LineProgress::Stage::Finishing;
    EXPECT_EQ(YearArchive::ProgressText(p), QStringLiteral("100% ファイルを仕上げています"));
    EXPECT_EQ(YearArchive::Percent(1, 3), 33);
    EXPECT_EQ(YearArchive::Percent(5, 0), 0);
}

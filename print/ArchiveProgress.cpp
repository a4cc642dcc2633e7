/*
 * Counts of printed ledger lines become a whole percent, an estimate of the seconds left at an
 * even pace, and one line of text that joins them with the stage and the account.
 */
#include "ArchiveProgress.h"

#include "GroupedDigits.h"

#include <algorithm>
#include <cmath>

namespace YearArchive {

double SecondsLeft(qint64 done, qint64 total, double elapsed) {
    if (total > 0 && done >= total)
        return 0;
    // There is no estimate before 1 % is done or within the first second. For example, 200 of 600
    // lines done in 30 s gives 30 × 400 / 200 = 60 s.
    if (total <= 0 || done <= 0 || elapsed < 1 || done * 100 < total)
        return -1;
    return elapsed * static_cast<double>(total - done) / static_cast<double>(done);
}

QString TimeLeftText(double seconds) {
    if (seconds < 0)
        return QStringLiteral("残り時間を見積もっています");
    if (seconds < 5)
        return QStringLiteral("まもなく終わります");
    // A value of 57.6 s rounds to 60 in fives, so it falls through to the minute form, where 60 in
    // tens reads as "1 分".
    if (seconds < 60) {
        const int fives = static_cast<int>(std::lround(seconds / 5)) * 5;
        if (fives < 60)
            return QStringLiteral("残り 約 %1 秒").arg(fives);
    }
    const long tens = std::lround(seconds / 10) * 10;
    const long minutes = tens / 60, rest = tens % 60;
    return rest == 0 ? QStringLiteral("残り 約 %1 分").arg(minutes)
                     : QStringLiteral("残り 約 %1 分 %2 秒").arg(minutes).arg(rest);
}

int Percent(qint64 done, qint64 total) {
    // Before any total is known, the progress shows as 0 %.
    if (total <= 0)
        return 0;
    return static_cast<int>(std::clamp<qint64>(done * 100 / total, 0, 100));
}

QString ProgressText(const LineProgress& p) {
    switch (p.stage) {
    case LineProgress::Stage::Reading:
        return QStringLiteral("  0% 帳簿を読んでいます");
    case LineProgress::Stage::Counting:
        return QStringLiteral("  0% 頁数を数えています");
    case LineProgress::Stage::Finishing:
        return QStringLiteral("100% ファイルを仕上げています");
    case LineProgress::Stage::Printing:
        break;
    }
    auto grouped = [](qint64 n) {
        return FunctionM::GroupedDigits(static_cast<quint64>(std::max<qint64>(n, 0)), false);
    };
    QString text = QStringLiteral("%1% %2 / %3 行")
                       .arg(Percent(p.linesDone, p.lines), 3)
                       .arg(grouped(p.linesDone), grouped(p.lines));
    if (!p.account.isEmpty())
        text += QLatin1Char(' ') + p.account;
    return text + QStringLiteral(" (%1)").arg(TimeLeftText(p.secondsLeft));
}

} // namespace YearArchive

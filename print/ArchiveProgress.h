#pragma once
// How far a year archive is: the ledger lines its PDF has printed of all it
// prints, and an estimate of the time left from the pace so far. The archive
// dialog and the command line show it in the same words.

#include <QString>
#include <QtGlobal>

namespace YearArchive {

struct LineProgress {
    enum class Stage {
        Reading,   // the books are read, checked and summed
        Counting,  // the pages are laid out once to number them
        Printing,  // the ledgers are printed
        Finishing, // the outline, the files, the checksums
    };
    Stage stage = Stage::Reading;
    qint64 linesDone = 0;
    qint64 lines = 0;        // every archived account's ledger lines (0 while the books are read)
    int pagesDone = 0;       // pages printed so far
    QString account;         // the account being printed; empty before the printing and after it
    double secondsLeft = -1; // the estimate; below 0 while too little is done to tell
};

// The seconds left when `done` of `total` took `elapsed` seconds at an even
// pace; -1 until at least 1 % of the work and a second have gone by.
double SecondsLeft(qint64 done, qint64 total, double elapsed);

// The estimate in words: "残り 約 1 分 20 秒", "残り 約 40 秒", "まもなく終わります",
// "残り時間を見積もっています" (unknown). Minutes and tens of seconds above a
// minute, fives of seconds below it.
QString TimeLeftText(double seconds);

// Whole percent of the lines done (0..100).
int Percent(qint64 done, qint64 total);

// One line for the command line and the dialog:
// " 37% 222,000 / 600,000 行 現金 (残り 約 25 秒)", "  0% 帳簿を読んでいます",
// "  0% 頁数を数えています", "100% ファイルを仕上げています".
QString ProgressText(const LineProgress& progress);

} // namespace YearArchive

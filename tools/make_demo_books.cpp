// make_demo_books --out DIR [--year YYYY] [--lines N [--every-month]] [--month-lines N]
// Writes the demo company's books into the data folder DIR. The fiscal year
// defaults to the one that holds today (April to March).
#include "DemoBooks.h"
#include "FunctionM.h"

#include <QDate>
#include <QDir>
#include <cstdio>
#include <cstring>

// The fiscal year runs April to March, so from January to March today belongs to the year that
// began the previous April; for example, a run in month 2 of year Y gives Y−1.
int main(int argc, char** argv) {
    QString out;
    demo::Options options;
    const QDate today = QDate::currentDate();
    options.fiscalYear = today.month() >= 4 ? today.year() : today.year() - 1;
    for (int i = 1; i < argc; ++i) {
        // A value-taking option matches only when another argument follows it. Otherwise it falls
        // through to the usage message below.
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--out") && hasValue)
            out = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(argv[i], "--year") && hasValue)
            options.fiscalYear = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--lines") && hasValue)
            options.bigMonthLines = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--month-lines") && hasValue)
            options.monthLines = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--every-month"))
            options.everyMonthBig = true;
        else {
            // An unknown argument, or a value-taking option left at the end, stops the program
            // with exit code 2 before anything is written.
            std::fprintf(stderr,
                         "使い方: make_demo_books --out フォルダ [--year 年] [--lines 行数 [--every-month]]"
                         " [--month-lines 行数]\n");
            return 2;
        }
    }
    // Nothing is written without --out or with a year outside the accepted range. atoi turns a
    // non-number into 0, which this check also rejects.
    if (out.isEmpty() || options.fiscalYear < 1920 || options.fiscalYear > 2099) {
        std::fprintf(stderr,
                     "使い方: make_demo_books --out フォルダ [--year 年] [--lines 行数 [--every-month]]"
                     " [--month-lines 行数]\n");
        return 2;
    }
    // The folder is created first. The books go under the path FunctionM::DataFolderPath returns
    // for it.
    QDir().mkpath(out);
    const QString basic = FunctionM::DataFolderPath(out);
    const int lines = demo::WriteDemoBooks(basic, options);
    std::printf("%s: %d 行の振替伝票 (%d年4月〜%d年3月)\n", qPrintable(basic), lines, options.fiscalYear,
                options.fiscalYear + 1);
    // Exits with 1 when no slip line was written.
    return lines > 0 ? 0 : 1;
}

#pragma once
// The command-line search of the books (仕訳検索):
//   mototyou [--data DIR] --search --from YYYY-MM[-DD] --to YYYY-MM[-DD]
//            [--min N] [--max N] [--account NAME] [--text WORD]...
// prints the matching slip lines as UTF-8 CSV with a 合計 line.

#include <QString>
#include <QStringList>

// The search's own arguments as given (validated by RunSearch).
struct SearchArguments {
    QString from, to;
    QString min, max; // empty: not given
    QString account;  // empty: not given
    bool accountGiven = false;
    QStringList texts;
};

// Searches the books of the data folder (ending with "/") and writes the CSV
// to standard output. Returns 0 (with or without matches), or 2 with a
// message on standard error when an argument is bad (a malformed date or
// amount, --from after --to, an unknown account).
int RunSearch(const QString& basicPath, const SearchArguments& arguments);

// The whole mode from the program's arguments (--data and --search included);
// makes its own QCoreApplication.
int RunSearchCommand(int argc, char** argv);

#pragma once
// Which data folder the ledger window opens on. The folder given on the
// command line (--data) comes first, then the folder last chosen in the
// window (kept between runs), then the folder that holds the program — but
// only when it holds a chart of accounts: an installed program lies in a
// folder of programs, where no books are kept, and then the user is asked.

#include <QString>

namespace DataFolder {

enum class State {
    Books,     // the folder exists and holds 設定/勘定科目
    NoChart,   // the folder exists, without a chart of accounts
    Missing,   // the folder does not exist (mistyped, or moved away)
    NotChosen, // no folder to open: the user is to choose one
};

struct Choice {
    QString path; // absolute, ending with "/"; empty when NotChosen
    State state = State::NotChosen;
};

// "/home/a/books" or "books" -> "/home/a/books/" (absolute, one trailing "/").
QString Normalised(const QString& folder);
// The chart of accounts of a data folder (basicPath ends with "/").
QString ChartPath(const QString& basicPath);
State StateOf(const QString& basicPath);
// A folder that holds books: a chart of accounts (readable or not) or the
// slips' folder. Only such a folder gets a settings folder and is kept for
// the next run; any other folder is left as it is.
bool HoldsBooks(const QString& basicPath);
// What stands in for the account buttons of an opened folder: empty when its
// chart reads, "勘定科目のファイルがありません" when there is none, and a
// message naming the file when it is there but cannot be read (no
// permission, a folder or a link loop in its place).
QString ChartProblem(const QString& basicPath);

// dataArgument: --data or empty; saved: the folder kept from the last run
// or empty; programFolder: the folder that holds the program.
Choice ForOpening(const QString& dataArgument, const QString& saved, const QString& programFolder);

// The folder last chosen in the window (empty when none), kept with
// QSettings in the user's configuration.
QString Saved();
void Save(const QString& basicPath);

} // namespace DataFolder

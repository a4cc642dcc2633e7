#pragma once
// 年度アーカイブ: the fiscal year's books in one folder, for the tax accountant
// and for keeping: the period ledger of every account as one PDF with an
// outline, the same ledgers as one CSV, the year's 仕訳帳 as a PDF with an
// outline of its months and as CSV, each month's 合計残高試算表, the year's
// 月次推移表 (残高 and 発生額), an index and SHA256SUMS. The archive is
// written into a working folder beside the target and put into place only
// when every file is complete and on the disk, so a failure or a stop leaves
// no half archive behind. The archive never touches the books: a folder that
// is the data folder, lies inside it or contains it is refused, and --force
// replaces only an earlier archive.

#include "ArchiveProgress.h"
#include "BooksCheck.h"
#include "CsvEncoding.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace YearArchive {

// The file names inside the archive.
QString PdfName(int fiscalYear);                    // 総勘定元帳_2014.pdf
QString LedgerCsvName(int fiscalYear);              // 総勘定元帳_2014.csv
QString TrialBalanceName(const QString& monthText); // 試算表_2014-04.csv
QString JournalPdfName(int fiscalYear);             // 仕訳帳_2014.pdf
QString JournalCsvName(int fiscalYear);             // 仕訳帳_2014.csv
QString JournalDocumentTitle(int fiscalYear);       // 仕訳帳 2014年度
QString IndexName();                                // 索引.csv
QString BooksCheckName(int fiscalYear);             // 帳簿チェック_2014.csv
QString ChecksumsName();                            // SHA256SUMS
QString StatementsPdfName(int fiscalYear);          // 決算書_2014.pdf
QString ClassesCsvName(int fiscalYear);             // 科目区分_2014.csv
QString DocumentTitle(int fiscalYear);              // 総勘定元帳 2014年度
QString IndexHeader(); // 科目,開始頁,頁数,行数,借方合計,貸方合計,期末残高

// The months of the fiscal year whose slip or carried-forward file exists, in order.
QStringList MonthsWithBooks(const QString& basicPath, int fiscalYear);

struct Options {
    QString basicPath; // the data folder, ending with "/"
    int fiscalYear = 0;
    QString folder;     // the archive folder to make
    bool force = false; // replace an earlier archive (or an empty folder)
    // Archive books that fail the books check, with the findings kept in the
    // archive (帳簿チェック_YYYY.csv); without it such books are not archived.
    bool forceCheck = false;
    ledger::CsvEncoding encoding = ledger::CsvEncoding::Utf8Bom;
    QString printSettings; // the saved page setup (empty: A4 portrait)
    // Writes one finished CSV or checksum file; by default a plain file write.
    // Replaceable, so that a test can make a write in the middle fail.
    // A failing writer may leave the cause in errno (0 when it has none).
    std::function<bool(const QString& path, const QByteArray& bytes)> writeFile;
    // Asked between the steps (and with each account's pages): true stops the
    // archive as the progress callback's false does. For a stop asked from
    // outside, such as a signal's flag.
    std::function<bool()> stopRequested;
    // How far the archive is in ledger lines printed, with the time left:
    // asked when the books have been read, as each account's pages begin and
    // every few tenths of a second within them, and once more when the pages
    // are done. Returning false stops the archive as the progress callback's false does.
    std::function<bool(const LineProgress&)> lineProgress;
};

enum class Status {
    Written,
    Refused,     // nothing to do as asked: the folder exists or is not an archive, it overlaps
                 // the data folder, a text CP932 cannot hold, no books
    Failed,      // a file could not be written
    Stopped,     // the progress callback asked to stop
    CheckFailed, // the books fail the books check (findings), and forceCheck was not given
};

struct Result {
    Status status = Status::Failed;
    QString message; // why, in the program's words (empty when written)
    int accounts = 0;
    int pages = 0;
    // What the books check found in the year: the reason for CheckFailed,
    // and with forceCheck what 帳簿チェック_YYYY.csv holds.
    std::vector<ledger::Finding> findings;
};

// Called before each account's pages with the accounts done, the accounts in
// the PDF and the account's name, and once at the end (done == total, name
// empty). Returning false stops the archive: nothing is left behind.
using Progress = std::function<bool(int done, int total, const QString& account)>;

// The first entry of folder that an archive of this program does not hold
// (a foreign file, a sub-folder, a link), in name order; empty when folder
// holds only an archive's files, or nothing. *isArchive: SHA256SUMS is there too.
QString ForeignEntry(const QString& folder, bool* isArchive = nullptr);

// Writes the archive. Needs a QGuiApplication (fonts and the PDF printer).
// Work left beside the target by an earlier run that was killed is cleared
// first: a working folder of a process that no longer runs is removed, and an
// old archive set aside is put back when the target is missing.
Result Write(const Options& options, const Progress& progress = {});

} // namespace YearArchive

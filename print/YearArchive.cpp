#include "YearArchive.h"

#include "Chart.h"
#include "Journal.h"
#include "LayoutEngine.h"
#include "LedgerCsv.h"
#include "MonthReports.h"
#include "MonthText.h"
#include "OutputFile.h"
#include "PageStyle.h"
#include "PdfOutline.h"
#include "PdfPainter.h"
#include "PeriodLedger.h"
#include "PeriodPrint.h"
#include "PrintSettings.h"
#include "ReportPrint.h"
#include "StatementsPrint.h"
#include "Trend.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>

#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace YearArchive {

namespace {

QString withReason(const QString& message, int code) {
    return code == 0 ? message : QStringLiteral("%1 (%2)").arg(message, OutputFile::ReasonText(code));
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// Writes a new file whole and onto the disk; false with the cause in errno.
bool writeWhole(const QString& path, const QByteArray& bytes) {
    OutputFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    errno = file.errorNumber() != 0 ? file.errorNumber() : EIO;
    return false;
}

// Puts a file (or a folder) written by others onto the disk; 0 or the cause.
int syncPath(const QString& path) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int code = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return code;
}

// A writer that keeps its errors to itself (the PDF engine) leaves a file cut
// short; what stopped it is found by writing again where it wrote: a full disk
// answers ENOSPC. 0 when a trial write goes through.
int trialWriteProblem(const QString& folder) {
    const QString probe = folder + QStringLiteral("/.probe");
    const bool written = writeWhole(probe, QByteArray(64 * 1024, '\0'));
    const int code = written ? 0 : errno;
    ::unlink(nativePath(probe).constData());
    return code;
}

// A complete PDF ends with its trailer's %%EOF; one cut short does not.
bool endsLikePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
}

QByteArray sha256OfFile(const QString& path, bool* ok) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result().toHex();
}

QString workName(const QString& targetName, const char* kind, qint64 pid, int n) {
    return QStringLiteral(".%1.%2-%3-%4").arg(targetName, QLatin1String(kind)).arg(pid).arg(n);
}

// The working folder beside the target, and the folders above it that had to
// be made for it. Unless placed, all of it is removed again: a failure leaves
// no empty folder behind either.
class WorkFolder {
  public:
    explicit WorkFolder(const QString& target) {
        const QFileInfo info(target);
        QStringList missing; // outermost first
        for (QString folder = info.absolutePath(); !QFileInfo::exists(folder);
             folder = QFileInfo(folder).absolutePath()) {
            if (QFileInfo(folder).isSymLink()) { // a link to nowhere cannot be made
                m_error = ENOENT;
                m_failedAt = folder;
                m_parentFailed = true;
                return;
            }
            missing.prepend(folder);
        }
        for (const QString& folder : missing) {
            if (::mkdir(nativePath(folder).constData(), 0777) == 0) {
                m_made << folder;
            } else if (errno != EEXIST) {
                m_error = errno;
                m_failedAt = folder;
                m_parentFailed = true;
                return;
            }
        }
        const QDir parent = info.absoluteDir();
        for (int n = 0; n < 1000; ++n) {
            const QString path = parent.absoluteFilePath(
                workName(info.fileName(), "part", QCoreApplication::applicationPid(), n));
            if (::mkdir(nativePath(path).constData(), 0777) == 0) {
                m_path = path;
                return;
            }
            if (errno != EEXIST) {
                m_error = errno;
                // A name too long for the working folder is the archive's own name.
                m_failedAt = errno == ENAMETOOLONG ? info.absoluteFilePath() : info.absolutePath();
                return;
            }
        }
        m_error = EEXIST;
        m_failedAt = info.absolutePath();
    }
    ~WorkFolder() {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively(); // after a swap it holds the old archive
        if (!m_placed)
            for (auto it = m_made.crbegin(); it != m_made.crend(); ++it)
                ::rmdir(nativePath(*it).constData());
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool valid() const { return !m_path.isEmpty(); }
    // Why it could not be made: errno's cause and where.
    int error() const { return m_error; }
    QString failedAt() const { return m_failedAt; }
    // A folder above that could not be made (not the working folder itself).
    bool parentFailed() const { return m_parentFailed; }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    const QString& path() const { return m_path; }
    // The archive stands: the folders made above it stay.
    void placed() { m_placed = true; }

  private:
    QString m_path, m_failedAt;
    QStringList m_made;
    int m_error = 0;
    bool m_parentFailed = false, m_placed = false;
};

bool processIsGone(qint64 pid) {
    return pid > 0 && pid != QCoreApplication::applicationPid() && ::kill(static_cast<pid_t>(pid), 0) != 0 &&
           errno == ESRCH;
}

// Work a killed run left beside the target: its working folder (after a swap
// it holds the replaced archive) is removed; an old archive it set aside is
// put back where the target is missing (the run died between its two
// renames), otherwise removed. Work of a process still running is left alone.
void clearStaleWork(const QString& target) {
    const QFileInfo info(target);
    const QDir parent = info.absoluteDir();
    if (!parent.exists())
        return;
    const QRegularExpression form(QRegularExpression::anchoredPattern(
        QStringLiteral("\\.%1\\.(part|old)-(\\d+)-\\d+").arg(QRegularExpression::escape(info.fileName()))));
    QStringList olds, parts;
    // Real folders only: a link of that name is never followed into.
    for (const QString& name :
         parent.entryList(QDir::Dirs | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot, QDir::Name)) {
        const QRegularExpressionMatch m = form.match(name);
        if (m.hasMatch() && processIsGone(m.captured(2).toLongLong()))
            (m.captured(1) == QLatin1String("old") ? olds : parts) << parent.absoluteFilePath(name);
    }
    for (const QString& old : olds) {
        if (!QFileInfo::exists(target) && !QFileInfo(target).isSymLink() &&
            std::rename(nativePath(old).constData(), nativePath(target).constData()) == 0)
            continue;
        QDir(old).removeRecursively();
    }
    for (const QString& part : parts)
        QDir(part).removeRecursively();
}

// Puts the finished folder in the target's place. An earlier archive is
// swapped with it in one step where the file system can (the old one then
// stands under the working name and goes with it); elsewhere it is renamed
// aside first and removed only once the new one stands. 0 or the cause.
int placeFolder(const QString& work, const QString& target) {
    const QByteArray from = nativePath(work), to = nativePath(target);
    const QFileInfo info(target);
    if (!info.exists() && !info.isSymLink())
        return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
#ifdef RENAME_EXCHANGE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return errno;
#endif
    QString old;
    for (int n = 0; old.isEmpty() && n < 1000; ++n) {
        const QString candidate = info.absoluteDir().absoluteFilePath(
            workName(info.fileName(), "old", QCoreApplication::applicationPid(), n));
        if (!QFileInfo::exists(candidate) && !QFileInfo(candidate).isSymLink())
            old = candidate;
    }
    if (old.isEmpty())
        return EEXIST;
    if (std::rename(to.constData(), nativePath(old).constData()) != 0)
        return errno;
    if (std::rename(from.constData(), to.constData()) != 0) {
        const int code = errno;
        std::rename(nativePath(old).constData(), to.constData());
        return code;
    }
    QDir(old).removeRecursively();
    return 0;
}

struct Account {
    QString name;
    qint64 colorCode = 0;
    int lines = 0;
    qint64 debit = 0, credit = 0, closing = 0;
};

// The lines a page of the journal holds, near enough for its progress.
constexpr qint64 kJournalRowsPerPage = 36;

// The fiscal year's months, April to March, as --journal reads them.
std::pair<ledger::Month, ledger::Month> journalMonths(int fiscalYear) {
    return {ledger::Month{fiscalYear, 4}, ledger::Month{fiscalYear + 1, 3}};
}

// The fiscal year's 仕訳帳 as --journal reads it, from the months the archive
// has read already: each is taken out of `months` as its lines are listed,
// so that the year's books are let go while the journal is made.
ledger::Report yearJournal(const QString& basicPath, int fiscalYear,
                           std::vector<std::shared_ptr<const ledger::ParsedMonth>>& months) {
    const auto [first, last] = journalMonths(fiscalYear);
    ledger::SearchOptions options;
    // A month without books when the year was read stays without them.
    options.load = [&months](const QString&, const QString& monthText) {
        for (auto& month : months)
            if (month && month->monthText() == monthText)
                return std::shared_ptr<const ledger::ParsedMonth>(std::move(month));
        return ledger::ParsedMonth::FromBytes(monthText, {}, {});
    };
    return ledger::ReadJournalReport(basicPath, first, last, options);
}

// The journal on paper into `printed` (the archive's page setup, its pages
// numbered through the file as the page options ask), then with its outline
// into `finished`: one entry per month, opening the page of the month's first
// row (its first line, or its 月計 where it has none). Empty when written;
// otherwise why not (*writeProblem: the PDF itself could not be written).
QString writeJournalPdf(const ledger::Report& journal, int fiscalYear, const QString& printSettings,
                        const QString& printed, const QString& finished, int* pageCount, bool* writeProblem,
                        const std::function<void(int pagesDone)>& pageDone) {
    *writeProblem = false;
    std::vector<int> rowPages;
    QString error;
    const bool written = WritePdf(
        printed, JournalDocumentTitle(fiscalYear), printSettings,
        [&](QPagedPaintDevice& device, int resolution, const QRectF& area) {
            PdfPainter painter;
            if (!painter.begin(&device))
                return false;
            PaintReportPages(painter, device, resolution, area, journal, &rowPages, pageDone);
            painter.end();
            return true;
        },
        &error);
    if (!written || !endsLikePdf(printed)) {
        *writeProblem = true;
        return error;
    }
    std::vector<PdfOutline::Entry> outline;
    int firstPage = 0; // of the month's first line or, without lines, its 月計
    for (size_t i = 0; i < journal.rows.size() && i < rowPages.size(); ++i) {
        const ledger::ReportRow& row = journal.rows[i];
        if (row.kind != ledger::RowKind::Line && row.kind != ledger::RowKind::Subtotal)
            continue; // 累計 and 合計 close a month, they never open one
        if (firstPage == 0)
            firstPage = rowPages[i];
        if (row.kind == ledger::RowKind::Subtotal && row.cells.size() > 1) {
            outline.push_back({ledger::MonthTextOfArgument(row.cells[1].text).left(8), firstPage});
            firstPage = 0;
        }
    }
    // Appended as an update, as the ledgers' outline: a year's journal runs to
    // thousands of pages that need not be written twice.
    QString why;
    if (!PdfOutline::AppendOutline(printed, outline, JournalDocumentTitle(fiscalYear), &why, pageCount,
                                   PageStyle::Current().company.name))
        return why;
    if (std::rename(nativePath(printed).constData(), nativePath(finished).constData()) != 0) {
        *writeProblem = true;
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    return QString();
}

} // namespace

QString PdfName(int fiscalYear) {
    return QStringLiteral("総勘定元帳_%1.pdf").arg(fiscalYear);
}
QString LedgerCsvName(int fiscalYear) {
    return QStringLiteral("総勘定元帳_%1.csv").arg(fiscalYear);
}
QString TrialBalanceName(const QString& monthText) {
    return QStringLiteral("試算表_%1.csv").arg(ledger::MonthArgument(monthText));
}
QString JournalPdfName(int fiscalYear) {
    return QStringLiteral("仕訳帳_%1.pdf").arg(fiscalYear);
}
QString JournalCsvName(int fiscalYear) {
    return QStringLiteral("仕訳帳_%1.csv").arg(fiscalYear);
}
QString JournalDocumentTitle(int fiscalYear) {
    return QStringLiteral("仕訳帳 %1年度").arg(fiscalYear);
}
QString BooksCheckName(int fiscalYear) {
    return QStringLiteral("帳簿チェック_%1.csv").arg(fiscalYear);
}

QString IndexName() {
    return QStringLiteral("索引.csv");
}
QString StatementsPdfName(int fiscalYear) {
    return QStringLiteral("決算書_%1.pdf").arg(fiscalYear);
}

QString ClassesCsvName(int fiscalYear) {
    return QStringLiteral("科目区分_%1.csv").arg(fiscalYear);
}

QString ChecksumsName() {
    return QStringLiteral("SHA256SUMS");
}
QString DocumentTitle(int fiscalYear) {
    return QStringLiteral("総勘定元帳 %1年度").arg(fiscalYear);
}
QString IndexHeader() {
    return QStringLiteral("科目,開始頁,頁数,行数,借方合計,貸方合計,期末残高\n");
}

QStringList MonthsWithBooks(const QString& basicPath, int fiscalYear) {
    QStringList months;
    for (const QString& monthText : ledger::FiscalYearPeriod(fiscalYear).monthTexts())
        if (ledger::ProbeBooksFile(ledger::SlipFilePath(basicPath, monthText)) !=
                ledger::FileState::Missing ||
            ledger::ProbeBooksFile(ledger::CarriedForwardFilePath(basicPath, monthText, QString())) !=
                ledger::FileState::Missing)
            months << monthText;
    return months;
}

QString ForeignEntry(const QString& folder, bool* isArchive) {
    static const QRegularExpression ours(QRegularExpression::anchoredPattern(QStringLiteral(
        "総勘定元帳_\\d{4}\\.(pdf|csv)|試算表_\\d{4}-\\d{2}\\.csv|月次(推移表|発生額)_\\d{4}\\.csv|"
        "仕訳帳_\\d{4}\\.(pdf|csv)|帳簿チェック_\\d{4}\\.csv|決算書_\\d{4}\\.pdf|"
        "(貸借対照表|損益計算書|科目区分)_\\d{4}\\.csv|索引\\.csv|SHA256SUMS")));
    bool sums = false;
    const QDir dir(folder);
    for (const QFileInfo& entry : dir.entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink() || !entry.isFile() || !ours.match(entry.fileName()).hasMatch()) {
            if (isArchive)
                *isArchive = false;
            return entry.fileName();
        }
        sums = sums || entry.fileName() == ChecksumsName();
    }
    if (isArchive)
        *isArchive = sums;
    return QString();
}

Result Write(const Options& o, const Progress& progress) {
    Result result;
    auto end = [&result](Status status, const QString& message) {
        result.status = status;
        result.message = message;
        return result;
    };
    const int year = o.fiscalYear;
    if (year < 1000 || year > 9998)
        return end(Status::Refused, QStringLiteral("年度の指定が正しくありません (YYYY): %1").arg(year));
    if (o.folder.isEmpty())
        return end(Status::Refused, QStringLiteral("アーカイブのフォルダが指定されていません"));
    const QString target = QFileInfo(o.folder).absoluteFilePath();

    // Never onto the books: the folders compared as the file system resolves
    // them (links and ".." followed), so "." in the data folder is the data folder.
    const QString books = QDir(o.basicPath).canonicalPath();
    const QString resolved = OutputFile::ResolvedTarget(o.folder);
    if (!books.isEmpty()) {
        // By identity too: the same folder reached another way (a bind
        // mount, a share mounted twice) is the same books.
        const bool sameFolder =
            resolved == books || (QFileInfo::exists(resolved) && OutputFile::LiesWithin(resolved, books) &&
                                  OutputFile::LiesWithin(books, resolved));
        if (sameFolder)
            return end(
                Status::Refused,
                QStringLiteral("データフォルダそのものにはアーカイブを書き出しません: %1").arg(o.folder));
        if (OutputFile::IsInside(resolved, books) || OutputFile::LiesWithin(resolved, books))
            return end(Status::Refused,
                       QStringLiteral("データフォルダ (%1) の中にはアーカイブを書き出しません: %2")
                           .arg(books, o.folder));
        if (OutputFile::IsInside(books, resolved) ||
            (QFileInfo::exists(resolved) && OutputFile::LiesWithin(books, resolved)))
            return end(Status::Refused,
                       QStringLiteral("データフォルダ (%1) を含むフォルダにはアーカイブを書き出しません: %2")
                           .arg(books, o.folder));
    }

    // Into a folder that is there, as every output: a mistyped parent is
    // said, never made.
    if (const QFileInfo parent(QFileInfo(target).absolutePath()); !parent.isDir())
        return end(Status::Failed, withReason(QStringLiteral("「%1」を書き出せませんでした").arg(target),
                                              parent.exists() ? ENOTDIR : ENOENT));
    clearStaleWork(target);
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        if (!o.force)
            return end(Status::Refused,
                       QStringLiteral("「%1」は既にあります。置き換えるには --force を指定してください")
                           .arg(target));
        if (!targetInfo.isDir() || targetInfo.isSymLink())
            return end(Status::Refused,
                       QStringLiteral("「%1」はフォルダではないため置き換えられません").arg(target));
        // Only an earlier archive (or an empty folder) is replaced: nothing
        // else the folder holds is ever deleted.
        if (!targetInfo.isReadable() || !targetInfo.isExecutable())
            return end(Status::Refused, QStringLiteral("「%1」の中を読めないため置き換えません").arg(target));
        bool isArchive = false;
        const QString foreign = ForeignEntry(target, &isArchive);
        if (!foreign.isEmpty())
            return end(
                Status::Refused,
                QStringLiteral("「%1」は年度アーカイブではないため置き換えません (アーカイブにないもの: %2)")
                    .arg(target, foreign));
        if (!isArchive &&
            !QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            return end(Status::Refused,
                       QStringLiteral("「%1」には %2 がないため、年度アーカイブとして置き換えません")
                           .arg(target, ChecksumsName()));
    }
    auto stopAsked = [&o] { return o.stopRequested && o.stopRequested(); };
    const QString stopMessage = QStringLiteral("年度アーカイブを中止しました。何も書き出していません");
    // Progress in ledger lines: told before the books are read, then while
    // the pages are printed (at most a few times a second), then once at the end.
    LineProgress lineProgress;
    QElapsedTimer printingClock, sinceTold;
    auto tellLines = [&](bool always) {
        if (!o.lineProgress || (!always && sinceTold.isValid() && sinceTold.elapsed() < 200))
            return true;
        sinceTold.start();
        if (lineProgress.stage == LineProgress::Stage::Printing && printingClock.isValid())
            lineProgress.secondsLeft =
                SecondsLeft(lineProgress.linesDone, lineProgress.lines, printingClock.elapsed() / 1000.0);
        return o.lineProgress(lineProgress);
    };
    if (!tellLines(true))
        return end(Status::Stopped, stopMessage);

    // The months of the year that have books, read once.
    const QStringList monthTexts = MonthsWithBooks(o.basicPath, year);
    if (monthTexts.isEmpty())
        return end(Status::Refused,
                   QStringLiteral("%1年度 (%1年04月〜%2年03月) の帳簿がありません").arg(year).arg(year + 1));
    const ledger::Chart chart(o.basicPath);
    // The books checked first, on the months the archive then reads: an
    // archive is kept as the year's record, and books that fail the check
    // are archived only when asked, with the findings beside them.
    ledger::MonthCache cache(static_cast<size_t>(monthTexts.size()) + 1);
    ledger::BooksCheckResult check = ledger::CheckBooks(o.basicPath, chart, monthTexts, cache);
    std::vector<std::shared_ptr<const ledger::ParsedMonth>> months;
    QStringList unreadable;
    for (const QString& monthText : monthTexts) {
        months.push_back(cache.Month(o.basicPath, monthText));
        unreadable << months.back()->unreadableFiles();
    }
    // A file that kept changing while it was read is said first: the year
    // is then no one state of the books, and nothing is written.
    for (const QString& file : unreadable)
        if (ledger::KeptChanging(file))
            return end(Status::Failed, ledger::UnreadableFileMessage(file));
    if (!unreadable.isEmpty()) {
        QStringList messages;
        for (const QString& file : unreadable)
            messages << ledger::UnreadableFileMessage(file);
        return end(Status::Failed, messages.join(QStringLiteral("、")));
    }
    result.findings = std::move(check.findings);
    if (!result.findings.empty() && !o.forceCheck)
        return end(Status::CheckFailed,
                   QStringLiteral(
                       "%1年度の帳簿に帳簿チェックで %2 件の問題があります。"
                       "問題を直すか、問題の一覧 (%3) を含めて書き出すには --force-check を指定してください")
                       .arg(year)
                       .arg(result.findings.size())
                       .arg(BooksCheckName(year)));
    const QString label =
        monthTexts.first().left(8) +
        (monthTexts.size() > 1 ? QStringLiteral("〜") + monthTexts.last().left(8) : QString());

    // Every CSV in the chosen encoding before anything is written: a text the
    // encoding cannot hold refuses the whole archive. The long ones are
    // encoded a piece at a time as they are made, never held whole as text.
    std::vector<std::pair<QString, QByteArray>> csvFiles;
    auto encoded = [&](const QString& name, ledger::EncodedCsv csv) {
        if (!csv.ok()) {
            end(Status::Refused, ledger::CsvEncodingProblem(csv, name));
            return false;
        }
        csvFiles.emplace_back(name, std::move(csv.bytes));
        return true;
    };
    auto encode = [&](const QString& name, const QString& text) {
        return encoded(name, ledger::EncodeCsv(text, o.encoding));
    };

    // Every account with a line in the year or a carried-forward balance, in
    // chart order; its rows go to the year's CSV as they are made.
    std::vector<Account> accounts;
    ledger::CsvEncoder yearCsv(o.encoding);
    yearCsv.add(ledger::PeriodLedgerCsvHeader(true));
    ledger::PeriodLedger period;
    QString rows;
    for (const ledger::ChartAccount& a : chart.Accounts()) {
        ledger::BuildPeriodLedger(months, a.name, a.colorCode, label, period);
        if (period.lineCount == 0 && period.carriedBalance == 0)
            continue;
        accounts.push_back({a.name, a.colorCode, period.lineCount, period.debitTotal, period.creditTotal,
                            period.closingBalance});
        rows.clear();
        ledger::PeriodLedgerCsvLines(period, true, [&rows](const QString& line) { rows += line; });
        if (!yearCsv.add(rows))
            break; // refused below
    }
    rows = QString();
    if (accounts.empty())
        return end(Status::Refused,
                   QStringLiteral("%1年度には記帳も繰越残高もある科目がありません").arg(year));
    if (!encoded(LedgerCsvName(year), yearCsv.take()))
        return result;
    if (!result.findings.empty() &&
        !encode(BooksCheckName(year), ledger::ReportCsv(ledger::FindingsReport(result.findings, QString()))))
        return result;
    for (const auto& month : months)
        if (!encode(TrialBalanceName(month->monthText()),
                    ledger::ReportCsv(ledger::TrialBalanceReport(ledger::BuildTrialBalance(*month, chart),
                                                                 month->monthText()))))
            return result;
    // The year's months side by side, from the months read above.
    const ledger::Trend trend = ledger::BuildTrend(year, months, chart);
    for (const ledger::TrendForm form : {ledger::TrendForm::Balance, ledger::TrendForm::Movement})
        if (!encode(ledger::TrendCsvName(year, form), ledger::ReportCsv(ledger::TrendReport(trend, form))))
            return result;
    // The 決算書 at March from the months read above (the previous year's read
    // for 前期比較 where it has books), and the 科目区分 they were made with.
    const ledger::Classification classes =
        ledger::Classify(chart.Accounts(), ledger::SavedClasses(o.basicPath));
    ledger::StatementBooks statementBooks{trend, std::nullopt};
    if (year - 1 >= ledger::Month::kFirstFiscalYear) {
        ledger::Trend before = ledger::LoadTrend(o.basicPath, year - 1, chart);
        if (std::find(before.hasBooks.begin(), before.hasBooks.end(), true) != before.hasBooks.end())
            statementBooks.previous = std::move(before);
    }
    const ledger::Month april{year, 4}, march{year + 1, 3};
    const ledger::Statement balanceSheet = ledger::BuildBalanceSheet(statementBooks, classes, march);
    const ledger::Statement incomeStatement =
        ledger::BuildIncomeStatement(statementBooks, classes, april, march);
    const QString yearText = QString::number(year);
    if (!encode(ledger::StatementCsvName(ledger::StatementKind::BalanceSheet, yearText),
                ledger::ReportCsv(ledger::StatementReport(balanceSheet))) ||
        !encode(ledger::StatementCsvName(ledger::StatementKind::IncomeStatement, yearText),
                ledger::ReportCsv(ledger::StatementReport(incomeStatement))) ||
        !encode(ClassesCsvName(year), ledger::ClassesCsv(classes)))
        return result;
    // The year's 仕訳帳, its CSV as --journal writes it over the fiscal year
    // (the report itself is made for its PDF, once the ledgers are printed).
    qint64 journalLines = 0;
    {
        const auto [first, last] = journalMonths(year);
        ledger::SearchOptions options;
        // The months as checked and read above, never read again: the
        // archive is one state of the books even while they are written.
        options.load = [&months](const QString&, const QString& monthText) {
            for (const auto& month : months)
                if (month->monthText() == monthText)
                    return month;
            return ledger::ParsedMonth::FromBytes(monthText, {}, {});
        };
        ledger::CsvEncoder journalCsv(o.encoding);
        QString piece;
        const auto add = [&journalCsv, &piece](const QString& line) {
            piece += line;
            if (piece.size() >= (1 << 20)) {
                journalCsv.add(piece);
                piece.clear();
            }
        };
        journalLines = ledger::WriteJournalCsv(o.basicPath, first, last, add, options).linesSearched;
        journalCsv.add(piece);
        if (!encoded(JournalCsvName(year), journalCsv.take()))
            return result;
    }

    // The working folder beside the target.
    if (stopAsked())
        return end(Status::Stopped, stopMessage);
    WorkFolder work(target);
    if (!work.valid())
        return end(Status::Failed,
                   withReason((work.parentFailed() ? QStringLiteral("フォルダを作れません: %1")
                                                   : QStringLiteral("作業フォルダを作れません: %1"))
                                  .arg(work.failedAt()),
                              work.error()));
    // Where each file is named in messages: its place in the archive.
    auto inTarget = [&target](const QString& name) { return target + QLatin1Char('/') + name; };
    auto writeFailed = [&](const QString& name, int code) {
        return end(Status::Failed,
                   withReason(QStringLiteral("「%1」を書き出せませんでした").arg(inTarget(name)),
                              code ? code : trialWriteProblem(work.path())));
    };

    // The CSVs go into the working folder now, their checksums kept for the
    // end: a year's CSVs need not be held while the PDFs are printed.
    const auto write = o.writeFile ? o.writeFile : writeWhole;
    QByteArray csvSums;
    auto writeCsvFiles = [&] {
        for (auto& [name, bytes] : csvFiles) {
            if (stopAsked()) {
                end(Status::Stopped, stopMessage);
                return false;
            }
            errno = 0;
            if (!write(work.file(name), bytes)) {
                writeFailed(name, errno);
                return false;
            }
            csvSums += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " +
                       name.toUtf8() + '\n';
        }
        csvFiles.clear();
        return true;
    };
    if (!writeCsvFiles())
        return result;

    // The PDF through the month ledgers' print path, then its outline.
    const QString printed = work.file(QStringLiteral(".qt-") + PdfName(year));
    std::vector<PeriodPages> pages;
    bool stopped = false, painted = false;
    int ledgersPrinted = 0;
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        printer.setDocName(DocumentTitle(year));
        printer.setCreator(QStringLiteral("総勘定元帳"));
        printer.setPageLayout(PrintSettings::DefaultPageLayout());
        PrintSettings::ApplyToPrinter(printer, o.printSettings);
        const int total = static_cast<int>(accounts.size());
        // The journal's lines are printed after the ledgers'.
        lineProgress.lines = journalLines;
        for (const Account& a : accounts)
            lineProgress.lines += a.lines;
        qint64 linesBefore = 0, linesInAccount = 0, breaksInAccount = 0;
        const bool opened = RunOnPrinter(
            printer,
            [&](const CanvasProvider& canvas) {
                auto ledgerAt = [&](int i) {
                    const Account& a = accounts[static_cast<size_t>(i)];
                    ledger::BuildPeriodLedger(months, a.name, a.colorCode, label, period);
                    return &period;
                };
                // Numbered across the whole file, in the outline's order: the
                // pages are laid out once without drawing to learn where each
                // account begins and how many there are.
                std::vector<PeriodPages> planned;
                PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
                // The printer is opened once, by whichever pass asks first.
                Canvas* real = nullptr;
                const CanvasProvider opened = [&]() -> Canvas* {
                    if (real)
                        return real;
                    real = canvas();
                    // Each new page moves the progress on by a page's lines.
                    if (auto* painted = dynamic_cast<QPainterCanvas*>(real)) {
                        painted->onNextPage = [next = painted->onNextPage, &tellLines, &lineProgress,
                                               &linesBefore, &linesInAccount, &breaksInAccount] {
                            const bool ok = next ? next() : false;
                            ++lineProgress.pagesDone;
                            ++breaksInAccount;
                            // A page holds its lines less the headings' band.
                            const qint64 rows = std::max<qint64>(FunctionM::lMaxPage[1] - 1, 1);
                            lineProgress.linesDone =
                                linesBefore + std::min<qint64>(linesInAccount, breaksInAccount * rows);
                            tellLines(false);
                            return ok;
                        };
                    }
                    return real;
                };
                if (PageStyle::Current().options.pageNumbers) {
                    if (!opened())
                        return 0;
                    lineProgress.stage = LineProgress::Stage::Counting;
                    if (!tellLines(true))
                        return 0;
                    PageStyle::DryRunCanvas dry(*real);
                    numbering = {0, 0, true};
                    PrintPeriodLedgers([&dry]() -> Canvas* { return &dry; }, total, ledgerAt, {}, &planned);
                    if (planned.size() != static_cast<size_t>(total))
                        planned.clear();
                }
                const int filePages =
                    planned.empty() ? 0 : planned.back().firstPage + planned.back().pages - 1;
                const int ledgers = PrintPeriodLedgers(
                    opened, total,
                    [&](int i) {
                        if (!planned.empty())
                            numbering = {planned[static_cast<size_t>(i)].firstPage - 1, filePages, true};
                        return ledgerAt(i);
                    },
                    [&](int done, int all) {
                        if (!printingClock.isValid())
                            printingClock.start();
                        lineProgress.stage = LineProgress::Stage::Printing;
                        linesBefore = 0;
                        for (int i = 0; i < done; ++i)
                            linesBefore += accounts[static_cast<size_t>(i)].lines;
                        linesInAccount = done < all ? accounts[static_cast<size_t>(done)].lines : 0;
                        // The new page an account starts on is its own, not the one before's.
                        breaksInAccount = done > 0 ? -1 : 0;
                        lineProgress.linesDone = linesBefore;
                        // After the last account the journal is next.
                        lineProgress.account =
                            done < all ? accounts[static_cast<size_t>(done)].name : ledger::JournalTitle();
                        if ((progress &&
                             !progress(done, all,
                                       done < all ? accounts[static_cast<size_t>(done)].name : QString())) ||
                            !tellLines(true) || stopAsked())
                            stopped = true;
                        return !stopped;
                    },
                    &pages);
                numbering = {};
                return ledgers;
            },
            &ledgersPrinted);
        if (stopped)
            return end(Status::Stopped, stopMessage);
        painted = opened && ledgersPrinted == total && printer.printerState() != QPrinter::Error;
    }
    // The PDF engine does not report a write that failed: a file cut short
    // (no trailer) is one, and a trial write tells why (a full disk).
    if (!painted || !endsLikePdf(printed))
        return end(Status::Failed,
                   withReason(QStringLiteral("PDF を書き出せませんでした: %1").arg(inTarget(PdfName(year))),
                              trialWriteProblem(work.path())));
    // The journal is next: its lines are what is left to print.
    lineProgress.account = ledger::JournalTitle();
    lineProgress.linesDone = lineProgress.lines - journalLines;
    if (!tellLines(true) || stopAsked())
        return end(Status::Stopped, stopMessage);
    std::vector<PdfOutline::Entry> outline;
    for (size_t i = 0; i < accounts.size(); ++i)
        outline.push_back({accounts[i].name, pages[i].firstPage});
    QString why;
    int pageCount = 0;
    // The books' owner as the document's author.
    if (!PdfOutline::AppendOutline(printed, outline, DocumentTitle(year), &why, &pageCount,
                                   PageStyle::Current().company.name)) {
        if (const int code = trialWriteProblem(work.path()))
            return writeFailed(PdfName(year), code);
        return end(Status::Failed, QStringLiteral("PDF に目次を付けられませんでした: %1").arg(why));
    }
    if (std::rename(nativePath(printed).constData(), nativePath(work.file(PdfName(year))).constData()) != 0)
        return writeFailed(PdfName(year), errno);
    if (const int code = syncPath(work.file(PdfName(year))))
        return writeFailed(PdfName(year), code);
    const int pagesPlanned = pages.back().firstPage + pages.back().pages - 1;
    if (pageCount != pagesPlanned)
        return end(
            Status::Failed,
            QStringLiteral("PDF の頁数 %1 が印刷した頁数 %2 と合いません").arg(pageCount).arg(pagesPlanned));

    // The journal's PDF beside the ledgers'.
    if (stopAsked())
        return end(Status::Stopped, stopMessage);
    {
        // The months are the journal's alone from here.
        cache.clear();
        period = {};
        const ledger::Report journal = yearJournal(o.basicPath, year, months);
        // Its lines go on from the ledgers' in the progress, a page's rows at a time.
        const qint64 ledgerLines = lineProgress.lines - journalLines;
        const auto journalPages = [&](int pagesDone) {
            lineProgress.pagesDone = pagesPlanned + pagesDone;
            lineProgress.linesDone =
                ledgerLines + std::min<qint64>(journalLines, qint64(pagesDone) * kJournalRowsPerPage);
            tellLines(false);
        };
        bool pdfProblem = false;
        const QString why = writeJournalPdf(
            journal, year, o.printSettings, work.file(QStringLiteral(".qt-") + JournalPdfName(year)),
            work.file(JournalPdfName(year)), nullptr, &pdfProblem, journalPages);
        lineProgress.stage = LineProgress::Stage::Finishing;
        lineProgress.account.clear();
        lineProgress.linesDone = lineProgress.lines;
        tellLines(true);
        if (pdfProblem)
            return end(
                Status::Failed,
                withReason(
                    QStringLiteral("PDF を書き出せませんでした: %1").arg(inTarget(JournalPdfName(year))),
                    trialWriteProblem(work.path())));
        if (!why.isEmpty()) {
            if (const int code = trialWriteProblem(work.path()))
                return writeFailed(JournalPdfName(year), code);
            return end(Status::Failed, QStringLiteral("PDF に目次を付けられませんでした: %1").arg(why));
        }
        if (const int code = syncPath(work.file(JournalPdfName(year))))
            return writeFailed(JournalPdfName(year), code);
    }

    // Both statements in one PDF: the 貸借対照表 on A4 landscape, the 損益計算書 on A4 portrait.
    {
        QString why;
        if (!PrintStatementsToPdf(work.file(StatementsPdfName(year)), {&balanceSheet, &incomeStatement},
                                  o.printSettings, {}, &why)) {
            if (const int code = trialWriteProblem(work.path()))
                return writeFailed(StatementsPdfName(year), code);
            return end(Status::Failed, QStringLiteral("PDF を書き出せませんでした: %1 (%2)")
                                           .arg(inTarget(StatementsPdfName(year)), why));
        }
        if (const int code = syncPath(work.file(StatementsPdfName(year))))
            return writeFailed(StatementsPdfName(year), code);
    }

    // The index: where each account stands in the PDF and what it adds up to.
    QString index = IndexHeader();
    for (size_t i = 0; i < accounts.size(); ++i) {
        const Account& a = accounts[i];
        index += QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                     .arg(ledger::CsvField(a.name))
                     .arg(pages[i].firstPage)
                     .arg(pages[i].pages)
                     .arg(a.lines)
                     .arg(a.debit)
                     .arg(a.credit)
                     .arg(a.closing);
    }
    if (!encode(IndexName(), index))
        return result;

    // The files, then their checksums in `sha256sum -c` form.
    bool hashed = false;
    QByteArray sums = sha256OfFile(work.file(PdfName(year)), &hashed) + "  " + PdfName(year).toUtf8() + '\n';
    if (!hashed)
        return end(Status::Failed,
                   QStringLiteral("PDF を読み直せませんでした: %1").arg(inTarget(PdfName(year))));
    const QByteArray journalSum = sha256OfFile(work.file(JournalPdfName(year)), &hashed);
    if (!hashed)
        return end(Status::Failed,
                   QStringLiteral("PDF を読み直せませんでした: %1").arg(inTarget(JournalPdfName(year))));
    sums += journalSum + "  " + JournalPdfName(year).toUtf8() + '\n';
    const QByteArray statementsSum = sha256OfFile(work.file(StatementsPdfName(year)), &hashed);
    if (!hashed)
        return end(Status::Failed,
                   QStringLiteral("PDF を読み直せませんでした: %1").arg(inTarget(StatementsPdfName(year))));
    sums += statementsSum + "  " + StatementsPdfName(year).toUtf8() + '\n';
    if (!writeCsvFiles())
        return result;
    sums += csvSums;
    errno = 0;
    if (!write(work.file(ChecksumsName()), sums))
        return writeFailed(ChecksumsName(), errno);
    if (const int code = syncPath(work.path()))
        return end(
            Status::Failed,
            withReason(QStringLiteral("作業フォルダをディスクに書き込めませんでした: %1").arg(work.path()),
                       code));

    if (stopAsked())
        return end(Status::Stopped, stopMessage);
    if (const int code = placeFolder(work.path(), target))
        return end(Status::Failed, withReason(QStringLiteral("「%1」を置けませんでした").arg(target), code));
    work.placed();
    syncPath(targetInfo.absolutePath()); // the new name onto the disk
    result.accounts = static_cast<int>(accounts.size());
    result.pages = pageCount;
    return end(Status::Written, QString());
}

} // namespace YearArchive

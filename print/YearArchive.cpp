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

// A complete PDF ends with its trailer's %%EOF; one cut short does not.
bool endsLikePdf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 8)
        return false;
    file.seek(std::max<qint64>(0, file.size() - 1024));
    return file.readAll().contains("%%EOF");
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

namespace {

// One run of the archive, a stage at a time: each stage returns false once
// the run ends (the result then says why), and a file of the archive is one
// stage. The tables are encoded before anything is written, so that a text
// the encoding cannot hold refuses the whole archive; the documents are
// printed into the working folder afterwards.
class Archive {
  public:
    Archive(const Options& options, const Progress& progress)
        : o(options), m_progress(progress), m_year(options.fiscalYear) {}

    Result result;

    bool refusals();
    bool replaceable();
    bool check();
    bool ledgerTable();
    bool booksCheckTable();
    bool trialBalanceTables();
    bool trendTables();
    bool statementTables();
    bool journalTable();
    bool openFolder();
    bool writeTables();
    bool ledgerPdf();
    bool journalPdf();
    bool statementsPdf();
    bool index();
    bool checksums();
    bool swap();

  private:
    bool end(Status status, const QString& message) {
        result.status = status;
        result.message = message;
        return status == Status::Written;
    }
    bool stopped() { return end(Status::Stopped, kStopMessage); }
    bool stopAsked() const { return o.stopRequested && o.stopRequested(); }
    bool tellLines(bool always);
    // A table of the archive, encoded now and written with the others.
    bool table(const QString& name, ledger::EncodedCsv csv);
    bool table(const QString& name, const QString& text) {
        return table(name, ledger::EncodeCsv(text, o.encoding));
    }
    // Where each file is named in messages: its place in the archive.
    QString inTarget(const QString& name) const { return m_target + QLatin1Char('/') + name; }
    bool writeFailed(const QString& name, int code) {
        return end(Status::Failed,
                   withReason(QStringLiteral("「%1」を書き出せませんでした").arg(inTarget(name)),
                              code ? code : m_folder->trialWriteProblem()));
    }
    bool pdfFailed(const QString& name) {
        return end(Status::Failed,
                   withReason(QStringLiteral("PDF を書き出せませんでした: %1").arg(inTarget(name)),
                              m_folder->trialWriteProblem()));
    }
    // A finished document taken into the folder.
    bool adopt(const QString& name);
    bool printLedgers(const QString& printed, bool* painted);
    void followPages(Canvas* canvas);
    bool accountBegins(int done, int all);
    ledger::SearchOptions readMonths() const;

    static inline const QString kStopMessage =
        QStringLiteral("年度アーカイブを中止しました。何も書き出していません");

    const Options& o;
    const Progress& m_progress;
    const int m_year;
    QString m_target;
    // Progress in ledger lines: told before the books are read, then while
    // the pages are printed (at most a few times a second), then once at the end.
    LineProgress m_lines;
    QElapsedTimer m_printingClock, m_sinceTold;

    // The year's books, read once.
    QStringList m_monthTexts;
    ledger::Chart m_chart;
    ledger::MonthCache m_cache;
    std::vector<std::shared_ptr<const ledger::ParsedMonth>> m_months;
    QString m_label;
    std::vector<Account> m_accounts;
    ledger::PeriodLedger m_period;
    ledger::Trend m_trend;
    ledger::Statement m_balanceSheet, m_incomeStatement;
    qint64 m_journalLines = 0;

    // The tables encoded and not yet written.
    std::vector<std::pair<QString, QByteArray>> m_tables;
    std::unique_ptr<OutputFolder> m_folder;
    std::vector<PeriodPages> m_pages;
    int m_pagesPlanned = 0, m_pageCount = 0;
    // Where the ledgers' printing stands, for the line progress.
    qint64 m_linesBefore = 0, m_linesInAccount = 0, m_breaksInAccount = 0;
    bool m_stop = false;
};

bool Archive::tellLines(bool always) {
    if (!o.lineProgress || (!always && m_sinceTold.isValid() && m_sinceTold.elapsed() < 200))
        return true;
    m_sinceTold.start();
    if (m_lines.stage == LineProgress::Stage::Printing && m_printingClock.isValid())
        m_lines.secondsLeft =
            SecondsLeft(m_lines.linesDone, m_lines.lines, m_printingClock.elapsed() / 1000.0);
    return o.lineProgress(m_lines);
}

bool Archive::table(const QString& name, ledger::EncodedCsv csv) {
    if (!csv.ok())
        return end(Status::Refused, ledger::CsvEncodingProblem(csv, name));
    m_tables.emplace_back(name, std::move(csv.bytes));
    return true;
}

// What is asked and where it would go: a year, a folder that is not the
// books, and only an earlier archive (or an empty folder) replaced.
bool Archive::refusals() {
    if (m_year < 1000 || m_year > 9998)
        return end(Status::Refused, QStringLiteral("年度の指定が正しくありません (YYYY): %1").arg(m_year));
    if (o.folder.isEmpty())
        return end(Status::Refused, QStringLiteral("アーカイブのフォルダが指定されていません"));
    m_target = QFileInfo(o.folder).absoluteFilePath();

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
    if (const QFileInfo parent(QFileInfo(m_target).absolutePath()); !parent.isDir())
        return end(Status::Failed, withReason(QStringLiteral("「%1」を書き出せませんでした").arg(m_target),
                                              parent.exists() ? ENOTDIR : ENOENT));
    OutputFolder::ClearStaleWork(m_target);
    return replaceable();
}

// A folder already there is replaced only with --force, and only when it
// holds an earlier archive or nothing: nothing else it holds is ever deleted.
bool Archive::replaceable() {
    const QFileInfo targetInfo(m_target);
    if (!targetInfo.exists() && !targetInfo.isSymLink())
        return true;
    if (!o.force)
        return end(
            Status::Refused,
            QStringLiteral("「%1」は既にあります。置き換えるには --force を指定してください").arg(m_target));
    if (!targetInfo.isDir() || targetInfo.isSymLink())
        return end(Status::Refused,
                   QStringLiteral("「%1」はフォルダではないため置き換えられません").arg(m_target));
    if (!targetInfo.isReadable() || !targetInfo.isExecutable())
        return end(Status::Refused, QStringLiteral("「%1」の中を読めないため置き換えません").arg(m_target));
    bool isArchive = false;
    const QString foreign = ForeignEntry(m_target, &isArchive);
    if (!foreign.isEmpty())
        return end(
            Status::Refused,
            QStringLiteral("「%1」は年度アーカイブではないため置き換えません (アーカイブにないもの: %2)")
                .arg(m_target, foreign));
    if (!isArchive &&
        !QDir(m_target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return end(Status::Refused,
                   QStringLiteral("「%1」には %2 がないため、年度アーカイブとして置き換えません")
                       .arg(m_target, ChecksumsName()));
    return true;
}

// The months of the year that have books, read once and checked: an archive
// is kept as the year's record, and books that fail the check are archived
// only when asked, with the findings beside them.
bool Archive::check() {
    if (!tellLines(true))
        return stopped();
    m_monthTexts = MonthsWithBooks(o.basicPath, m_year);
    if (m_monthTexts.isEmpty())
        return end(
            Status::Refused,
            QStringLiteral("%1年度 (%1年04月〜%2年03月) の帳簿がありません").arg(m_year).arg(m_year + 1));
    m_chart = ledger::Chart(o.basicPath);
    m_cache = ledger::MonthCache(static_cast<size_t>(m_monthTexts.size()) + 1);
    ledger::BooksCheckResult check = ledger::CheckBooks(o.basicPath, m_chart, m_monthTexts, m_cache);
    QStringList unreadable;
    for (const QString& monthText : m_monthTexts) {
        m_months.push_back(m_cache.Month(o.basicPath, monthText));
        unreadable << m_months.back()->unreadableFiles();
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
                       .arg(m_year)
                       .arg(result.findings.size())
                       .arg(BooksCheckName(m_year)));
    m_label = m_monthTexts.first().left(8) +
              (m_monthTexts.size() > 1 ? QStringLiteral("〜") + m_monthTexts.last().left(8) : QString());
    return true;
}

// Every account with a line in the year or a carried-forward balance, in
// chart order; its rows go to the year's CSV as they are made, a piece at a
// time, never held whole as text.
bool Archive::ledgerTable() {
    ledger::CsvEncoder yearCsv(o.encoding);
    yearCsv.add(ledger::PeriodLedgerCsvHeader(true));
    QString rows;
    for (const ledger::ChartAccount& a : m_chart.Accounts()) {
        ledger::BuildPeriodLedger(m_months, a.name, a.colorCode, m_label, m_period);
        if (m_period.lineCount == 0 && m_period.carriedBalance == 0)
            continue;
        m_accounts.push_back({a.name, a.colorCode, m_period.lineCount, m_period.debitTotal,
                              m_period.creditTotal, m_period.closingBalance});
        rows.clear();
        ledger::PeriodLedgerCsvLines(m_period, true, [&rows](const QString& line) { rows += line; });
        if (!yearCsv.add(rows))
            break; // refused below
    }
    if (m_accounts.empty())
        return end(Status::Refused,
                   QStringLiteral("%1年度には記帳も繰越残高もある科目がありません").arg(m_year));
    return table(LedgerCsvName(m_year), yearCsv.take());
}

// With --force-check, what the books check found.
bool Archive::booksCheckTable() {
    return result.findings.empty() ||
           table(BooksCheckName(m_year),
                 ledger::ReportCsv(ledger::FindingsReport(result.findings, QString())));
}

bool Archive::trialBalanceTables() {
    for (const auto& month : m_months)
        if (!table(TrialBalanceName(month->monthText()),
                   ledger::ReportCsv(ledger::TrialBalanceReport(ledger::BuildTrialBalance(*month, m_chart),
                                                                month->monthText()))))
            return false;
    return true;
}

// The year's months side by side, from the months read above.
bool Archive::trendTables() {
    m_trend = ledger::BuildTrend(m_year, m_months, m_chart);
    for (const ledger::TrendForm form : {ledger::TrendForm::Balance, ledger::TrendForm::Movement})
        if (!table(ledger::TrendCsvName(m_year, form), ledger::ReportCsv(ledger::TrendReport(m_trend, form))))
            return false;
    return true;
}

// The 決算書 at March from the year's trend (the previous year's read for
// 前期比較 where it has books), and the 科目区分 they were made with.
bool Archive::statementTables() {
    const ledger::Classification classes =
        ledger::Classify(m_chart.Accounts(), ledger::SavedClasses(o.basicPath));
    ledger::StatementBooks statementBooks{m_trend, std::nullopt};
    if (m_year - 1 >= ledger::Month::kFirstFiscalYear) {
        ledger::Trend before = ledger::LoadTrend(o.basicPath, m_year - 1, m_chart);
        if (std::find(before.hasBooks.begin(), before.hasBooks.end(), true) != before.hasBooks.end())
            statementBooks.previous = std::move(before);
    }
    const ledger::Month april{m_year, 4}, march{m_year + 1, 3};
    m_balanceSheet = ledger::BuildBalanceSheet(statementBooks, classes, march);
    m_incomeStatement = ledger::BuildIncomeStatement(statementBooks, classes, april, march);
    const QString yearText = QString::number(m_year);
    return table(ledger::StatementCsvName(ledger::StatementKind::BalanceSheet, yearText),
                 ledger::ReportCsv(ledger::StatementReport(m_balanceSheet))) &&
           table(ledger::StatementCsvName(ledger::StatementKind::IncomeStatement, yearText),
                 ledger::ReportCsv(ledger::StatementReport(m_incomeStatement))) &&
           table(ClassesCsvName(m_year), ledger::ClassesCsv(classes));
}

// The months as checked and read above, never read again: the archive is
// one state of the books even while they are written.
ledger::SearchOptions Archive::readMonths() const {
    ledger::SearchOptions options;
    options.load = [this](const QString&, const QString& monthText) {
        for (const auto& month : m_months)
            if (month->monthText() == monthText)
                return month;
        return ledger::ParsedMonth::FromBytes(monthText, {}, {});
    };
    return options;
}

// The year's 仕訳帳, its CSV as --journal writes it over the fiscal year (the
// report itself is made for its PDF, once the ledgers are printed).
bool Archive::journalTable() {
    const auto [first, last] = journalMonths(m_year);
    ledger::CsvEncoder journalCsv(o.encoding);
    QString piece;
    const auto add = [&journalCsv, &piece](const QString& line) {
        piece += line;
        if (piece.size() >= (1 << 20)) {
            journalCsv.add(piece);
            piece.clear();
        }
    };
    m_journalLines = ledger::WriteJournalCsv(o.basicPath, first, last, add, readMonths()).linesSearched;
    journalCsv.add(piece);
    return table(JournalCsvName(m_year), journalCsv.take());
}

// The working folder beside the target.
bool Archive::openFolder() {
    if (stopAsked())
        return stopped();
    m_folder = std::make_unique<OutputFolder>(m_target, o.writeFile);
    if (!m_folder->isOpen())
        return end(Status::Failed,
                   withReason((m_folder->parentFailed() ? QStringLiteral("フォルダを作れません: %1")
                                                        : QStringLiteral("作業フォルダを作れません: %1"))
                                  .arg(m_folder->failedAt()),
                              m_folder->error()));
    return true;
}

// The tables encoded so far go into the working folder: a year's CSVs need
// not be held while the PDFs are printed.
bool Archive::writeTables() {
    for (const auto& [name, bytes] : m_tables) {
        if (stopAsked())
            return stopped();
        int code = 0;
        if (!m_folder->add(name, bytes, &code))
            return writeFailed(name, code);
    }
    m_tables.clear();
    return true;
}

bool Archive::adopt(const QString& name) {
    int code = 0;
    bool readBack = true;
    if (m_folder->adopt(name, &code, &readBack))
        return true;
    if (!readBack)
        return end(Status::Failed, QStringLiteral("PDF を読み直せませんでした: %1").arg(inTarget(name)));
    return writeFailed(name, code);
}

// The ledgers through the period ledgers' print path into `printed`, numbered
// across the whole file in the outline's order; m_pages: where each begins.
// False when asked to stop; *painted: every ledger went to the printer.
bool Archive::printLedgers(const QString& printed, bool* painted) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setDocName(DocumentTitle(m_year));
    printer.setCreator(QStringLiteral("総勘定元帳"));
    printer.setPageLayout(PrintSettings::DefaultPageLayout());
    PrintSettings::ApplyToPrinter(printer, o.printSettings);
    const int total = static_cast<int>(m_accounts.size());
    // The journal's lines are printed after the ledgers'.
    m_lines.lines = m_journalLines;
    for (const Account& a : m_accounts)
        m_lines.lines += a.lines;
    m_stop = false;
    int ledgersPrinted = 0;
    const auto ledgerAt = [this](int i) {
        const Account& a = m_accounts[static_cast<size_t>(i)];
        ledger::BuildPeriodLedger(m_months, a.name, a.colorCode, m_label, m_period);
        return &m_period;
    };
    const bool opened = RunOnPrinter(
        printer,
        [&](const CanvasProvider& canvas) {
            // Numbered across the whole file, in the outline's order: the
            // pages are laid out once without drawing to learn where each
            // account begins and how many there are.
            std::vector<PeriodPages> planned;
            PageStyle::Numbering& numbering = PageStyle::CurrentNumbering();
            // The printer is opened once, by whichever pass asks first.
            Canvas* real = nullptr;
            const CanvasProvider opened = [&]() -> Canvas* {
                if (!real && (real = canvas()))
                    followPages(real);
                return real;
            };
            if (PageStyle::Current().options.pageNumbers) {
                if (!opened())
                    return 0;
                m_lines.stage = LineProgress::Stage::Counting;
                if (!tellLines(true))
                    return 0;
                PageStyle::DryRunCanvas dry(*real);
                numbering = {0, 0, true};
                PrintPeriodLedgers([&dry]() -> Canvas* { return &dry; }, total, ledgerAt, {}, &planned);
                if (planned.size() != static_cast<size_t>(total))
                    planned.clear();
            }
            const int filePages = planned.empty() ? 0 : planned.back().firstPage + planned.back().pages - 1;
            const int ledgers = PrintPeriodLedgers(
                opened, total,
                [&](int i) {
                    if (!planned.empty())
                        numbering = {planned[static_cast<size_t>(i)].firstPage - 1, filePages, true};
                    return ledgerAt(i);
                },
                [this](int done, int all) { return accountBegins(done, all); }, &m_pages);
            numbering = {};
            return ledgers;
        },
        &ledgersPrinted);
    *painted = opened && ledgersPrinted == total && printer.printerState() != QPrinter::Error;
    return !m_stop;
}

// Each new page moves the progress on by a page's lines.
void Archive::followPages(Canvas* canvas) {
    auto* painted = dynamic_cast<QPainterCanvas*>(canvas);
    if (!painted)
        return;
    painted->onNextPage = [this, next = painted->onNextPage] {
        const bool ok = next ? next() : false;
        ++m_lines.pagesDone;
        ++m_breaksInAccount;
        // A page holds its lines less the headings' band.
        const qint64 rows = std::max<qint64>(FunctionM::lMaxPage[1] - 1, 1);
        m_lines.linesDone = m_linesBefore + std::min<qint64>(m_linesInAccount, m_breaksInAccount * rows);
        tellLines(false);
        return ok;
    };
}

// Before each account's pages (and once after the last): where the progress
// stands, and whether to go on.
bool Archive::accountBegins(int done, int all) {
    if (!m_printingClock.isValid())
        m_printingClock.start();
    m_lines.stage = LineProgress::Stage::Printing;
    m_linesBefore = 0;
    for (int i = 0; i < done; ++i)
        m_linesBefore += m_accounts[static_cast<size_t>(i)].lines;
    m_linesInAccount = done < all ? m_accounts[static_cast<size_t>(done)].lines : 0;
    // The new page an account starts on is its own, not the one before's.
    m_breaksInAccount = done > 0 ? -1 : 0;
    m_lines.linesDone = m_linesBefore;
    const QString name = done < all ? m_accounts[static_cast<size_t>(done)].name : QString();
    // After the last account the journal is next.
    m_lines.account = done < all ? name : ledger::JournalTitle();
    if ((m_progress && !m_progress(done, all, name)) || !tellLines(true) || stopAsked())
        m_stop = true;
    return !m_stop;
}

// The ledgers' PDF, then its outline: one entry per account.
bool Archive::ledgerPdf() {
    const QString printed = m_folder->file(QStringLiteral(".qt-") + PdfName(m_year));
    bool painted = false;
    if (!printLedgers(printed, &painted))
        return stopped();
    // The PDF engine does not report a write that failed: a file cut short
    // (no trailer) is one, and a trial write tells why (a full disk).
    if (!painted || !endsLikePdf(printed))
        return pdfFailed(PdfName(m_year));
    // The journal is next: its lines are what is left to print.
    m_lines.account = ledger::JournalTitle();
    m_lines.linesDone = m_lines.lines - m_journalLines;
    if (!tellLines(true) || stopAsked())
        return stopped();
    std::vector<PdfOutline::Entry> outline;
    for (size_t i = 0; i < m_accounts.size(); ++i)
        outline.push_back({m_accounts[i].name, m_pages[i].firstPage});
    QString why;
    // The books' owner as the document's author.
    if (!PdfOutline::AppendOutline(printed, outline, DocumentTitle(m_year), &why, &m_pageCount,
                                   PageStyle::Current().company.name)) {
        if (const int code = m_folder->trialWriteProblem())
            return writeFailed(PdfName(m_year), code);
        return end(Status::Failed, QStringLiteral("PDF に目次を付けられませんでした: %1").arg(why));
    }
    if (std::rename(nativePath(printed).constData(),
                    nativePath(m_folder->file(PdfName(m_year))).constData()) != 0)
        return writeFailed(PdfName(m_year), errno);
    if (!adopt(PdfName(m_year)))
        return false;
    m_pagesPlanned = m_pages.back().firstPage + m_pages.back().pages - 1;
    if (m_pageCount != m_pagesPlanned)
        return end(Status::Failed, QStringLiteral("PDF の頁数 %1 が印刷した頁数 %2 と合いません")
                                       .arg(m_pageCount)
                                       .arg(m_pagesPlanned));
    return true;
}

// The journal's PDF beside the ledgers'.
bool Archive::journalPdf() {
    if (stopAsked())
        return stopped();
    // The months are the journal's alone from here.
    m_cache.clear();
    m_period = {};
    const ledger::Report journal = yearJournal(o.basicPath, m_year, m_months);
    // Its lines go on from the ledgers' in the progress, a page's rows at a time.
    const qint64 ledgerLines = m_lines.lines - m_journalLines;
    const auto journalPages = [&](int pagesDone) {
        m_lines.pagesDone = m_pagesPlanned + pagesDone;
        m_lines.linesDone =
            ledgerLines + std::min<qint64>(m_journalLines, qint64(pagesDone) * kJournalRowsPerPage);
        tellLines(false);
    };
    bool pdfProblem = false;
    const QString why = writeJournalPdf(
        journal, m_year, o.printSettings, m_folder->file(QStringLiteral(".qt-") + JournalPdfName(m_year)),
        m_folder->file(JournalPdfName(m_year)), nullptr, &pdfProblem, journalPages);
    m_lines.stage = LineProgress::Stage::Finishing;
    m_lines.account.clear();
    m_lines.linesDone = m_lines.lines;
    tellLines(true);
    if (pdfProblem)
        return pdfFailed(JournalPdfName(m_year));
    if (!why.isEmpty()) {
        if (const int code = m_folder->trialWriteProblem())
            return writeFailed(JournalPdfName(m_year), code);
        return end(Status::Failed, QStringLiteral("PDF に目次を付けられませんでした: %1").arg(why));
    }
    return adopt(JournalPdfName(m_year));
}

// Both statements in one PDF: the 貸借対照表 on A4 landscape, the 損益計算書 on A4 portrait.
bool Archive::statementsPdf() {
    QString why;
    if (!PrintStatementsToPdf(m_folder->file(StatementsPdfName(m_year)),
                              {&m_balanceSheet, &m_incomeStatement}, o.printSettings, {}, &why)) {
        if (const int code = m_folder->trialWriteProblem())
            return writeFailed(StatementsPdfName(m_year), code);
        return end(Status::Failed, QStringLiteral("PDF を書き出せませんでした: %1 (%2)")
                                       .arg(inTarget(StatementsPdfName(m_year)), why));
    }
    return adopt(StatementsPdfName(m_year));
}

// The index: where each account stands in the PDF and what it adds up to.
bool Archive::index() {
    QString index = IndexHeader();
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        const Account& a = m_accounts[i];
        index += QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                     .arg(ledger::CsvField(a.name))
                     .arg(m_pages[i].firstPage)
                     .arg(m_pages[i].pages)
                     .arg(a.lines)
                     .arg(a.debit)
                     .arg(a.credit)
                     .arg(a.closing);
    }
    return table(IndexName(), index) && writeTables();
}

// Every file's checksum in `sha256sum -c` form: the documents first, then the
// tables, each in the order written.
bool Archive::checksums() {
    QByteArray sums;
    for (const bool documents : {true, false})
        for (const OutputFolder::Entry& file : m_folder->files())
            if (file.name.endsWith(QLatin1String(".pdf")) == documents)
                sums += file.sha256 + "  " + file.name.toUtf8() + '\n';
    int code = 0;
    if (!m_folder->add(ChecksumsName(), sums, &code))
        return writeFailed(ChecksumsName(), code);
    if (const int code = m_folder->sync())
        return end(
            Status::Failed,
            withReason(
                QStringLiteral("作業フォルダをディスクに書き込めませんでした: %1").arg(m_folder->path()),
                code));
    return true;
}

// The finished folder in the target's place.
bool Archive::swap() {
    if (stopAsked())
        return stopped();
    if (const int code = m_folder->commit())
        return end(Status::Failed,
                   withReason(QStringLiteral("「%1」を置けませんでした").arg(m_target), code));
    result.accounts = static_cast<int>(m_accounts.size());
    result.pages = m_pageCount;
    return end(Status::Written, QString());
}

} // namespace

Result Write(const Options& options, const Progress& progress) {
    Archive archive(options, progress);
    // Each stage ends the run when it fails; the archive's files are the
    // stages between the check and the swap.
    archive.refusals() && archive.check() && archive.ledgerTable() && archive.booksCheckTable() &&
        archive.trialBalanceTables() && archive.trendTables() && archive.statementTables() &&
        archive.journalTable() && archive.openFolder() && archive.writeTables() && archive.ledgerPdf() &&
        archive.journalPdf() && archive.statementsPdf() && archive.index() && archive.checksums() &&
        archive.swap();
    return archive.result;
}

} // namespace YearArchive

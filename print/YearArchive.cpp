#include "YearArchive.h"

#include "Chart.h"
#include "LedgerCsv.h"
#include "OutputFile.h"
#include "PdfOutline.h"
#include "PeriodLedger.h"
#include "PeriodPrint.h"
#include "PrintSettings.h"
#include "TrialBalance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace YearArchive {

namespace {

// "2014年04月現在" -> "2014-04".
QString monthArgument(const QString& monthText) {
    return ledger::MonthYear(monthText) + QLatin1Char('-') + ledger::MonthMonth(monthText);
}

bool writeWhole(const QString& path, const QByteArray& bytes) {
    OutputFile file(path);
    return file.open() && file.write(bytes) && file.commit();
}

QByteArray sha256OfFile(const QString& path, bool* ok) {
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    *ok = file.open(QIODevice::ReadOnly) && hash.addData(&file);
    return hash.result().toHex();
}

// The working folder beside the target; removed with everything in it unless kept.
class WorkFolder {
  public:
    explicit WorkFolder(const QString& target) {
        const QFileInfo info(target);
        const QDir parent = info.absoluteDir();
        for (int n = 0; n < 1000; ++n) {
            const QString name = QStringLiteral(".%1.part-%2-%3")
                                     .arg(info.fileName())
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(n);
            if (!parent.exists(name) && parent.mkdir(name)) {
                m_path = parent.absoluteFilePath(name);
                return;
            }
        }
    }
    ~WorkFolder() {
        if (!m_path.isEmpty() && !m_kept)
            QDir(m_path).removeRecursively();
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    bool valid() const { return !m_path.isEmpty(); }
    QString file(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    const QString& path() const { return m_path; }
    void keep() { m_kept = true; }

  private:
    QString m_path;
    bool m_kept = false;
};

bool renamePath(const QString& from, const QString& to, QString* why) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    *why = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

// Puts the finished folder in the target's place; an old target is moved
// aside first and removed only once the new one stands.
bool placeFolder(const QString& work, const QString& target, QString* why) {
    QString old;
    if (QFileInfo(target).exists()) {
        const QFileInfo info(target);
        for (int n = 0; old.isEmpty() && n < 1000; ++n) {
            const QString candidate =
                info.absoluteDir().absoluteFilePath(QStringLiteral(".%1.old-%2-%3")
                                                        .arg(info.fileName())
                                                        .arg(QCoreApplication::applicationPid())
                                                        .arg(n));
            if (!QFileInfo(candidate).exists() && !QFileInfo(candidate).isSymLink())
                old = candidate;
        }
        if (old.isEmpty() || !renamePath(target, old, why))
            return false;
    }
    if (!renamePath(work, target, why)) {
        if (!old.isEmpty()) {
            QString ignored;
            renamePath(old, target, &ignored);
        }
        return false;
    }
    if (!old.isEmpty())
        QDir(old).removeRecursively();
    return true;
}

struct Account {
    QString name;
    qint64 colorCode = 0;
    int lines = 0;
    qint64 debit = 0, credit = 0, closing = 0;
};

} // namespace

QString PdfName(int fiscalYear) {
    return QStringLiteral("総勘定元帳_%1.pdf").arg(fiscalYear);
}
QString LedgerCsvName(int fiscalYear) {
    return QStringLiteral("総勘定元帳_%1.csv").arg(fiscalYear);
}
QString TrialBalanceName(const QString& monthText) {
    return QStringLiteral("試算表_%1.csv").arg(monthArgument(monthText));
}
QString IndexName() {
    return QStringLiteral("索引.csv");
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
    const QFileInfo targetInfo(target);
    if (targetInfo.exists() || targetInfo.isSymLink()) {
        if (!o.force)
            return end(Status::Refused,
                       QStringLiteral("「%1」は既にあります。置き換えるには --force を指定してください")
                           .arg(target));
        if (!targetInfo.isDir() || targetInfo.isSymLink())
            return end(Status::Refused,
                       QStringLiteral("「%1」はフォルダではないため置き換えられません").arg(target));
    }

    // The months of the year that have books, read once.
    const QStringList monthTexts = MonthsWithBooks(o.basicPath, year);
    if (monthTexts.isEmpty())
        return end(Status::Refused,
                   QStringLiteral("%1年度 (%1年04月〜%2年03月) の帳簿がありません").arg(year).arg(year + 1));
    const ledger::Chart chart(o.basicPath);
    std::vector<std::shared_ptr<const ledger::ParsedMonth>> months;
    QStringList unreadable;
    for (const QString& monthText : monthTexts) {
        months.push_back(ledger::ParsedMonth::Load(o.basicPath, monthText));
        unreadable << months.back()->unreadableFiles();
    }
    if (!unreadable.isEmpty())
        return end(
            Status::Failed,
            QStringLiteral("読めないファイルがあります: %1").arg(unreadable.join(QStringLiteral(", "))));
    const QString label =
        monthTexts.first().left(8) +
        (monthTexts.size() > 1 ? QStringLiteral("〜") + monthTexts.last().left(8) : QString());

    // Every account with a line in the year or a carried-forward balance, in
    // chart order; its rows go to the year's CSV as they are made.
    std::vector<Account> accounts;
    QString yearCsv = ledger::PeriodLedgerCsvHeader(true);
    ledger::PeriodLedger period;
    for (const ledger::ChartAccount& a : chart.Accounts()) {
        ledger::BuildPeriodLedger(months, a.name, a.colorCode, label, period);
        if (period.lineCount == 0 && period.carriedBalance == 0)
            continue;
        accounts.push_back({a.name, a.colorCode, period.lineCount, period.debitTotal, period.creditTotal,
                            period.closingBalance});
        ledger::PeriodLedgerCsvLines(period, true, [&yearCsv](const QString& line) { yearCsv += line; });
    }
    if (accounts.empty())
        return end(Status::Refused,
                   QStringLiteral("%1年度には記帳も繰越残高もある科目がありません").arg(year));

    // Every CSV in the chosen encoding before anything is written: a text the
    // encoding cannot hold refuses the whole archive.
    std::vector<std::pair<QString, QByteArray>> csvFiles;
    auto encode = [&](const QString& name, const QString& text) {
        ledger::EncodedCsv encoded = ledger::EncodeCsv(text, o.encoding);
        if (!encoded.ok()) {
            end(Status::Refused, ledger::CsvEncodingProblem(encoded, name));
            return false;
        }
        csvFiles.emplace_back(name, std::move(encoded.bytes));
        return true;
    };
    if (!encode(LedgerCsvName(year), yearCsv))
        return result;
    yearCsv.clear();
    for (const auto& month : months)
        if (!encode(TrialBalanceName(month->monthText()),
                    ledger::TrialBalanceCsv(ledger::BuildTrialBalance(*month, chart))))
            return result;

    // The working folder beside the target.
    if (!QDir().mkpath(targetInfo.absolutePath()))
        return end(Status::Failed, QStringLiteral("フォルダを作れません: %1").arg(targetInfo.absolutePath()));
    WorkFolder work(target);
    if (!work.valid())
        return end(Status::Failed,
                   QStringLiteral("作業フォルダを作れません: %1").arg(targetInfo.absolutePath()));

    // The PDF through the month ledgers' print path, then its outline.
    const QString printed = work.file(QStringLiteral(".qt-") + PdfName(year));
    std::vector<PeriodPages> pages;
    bool stopped = false;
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
        const bool opened = RunOnPrinter(
            printer,
            [&](const CanvasProvider& canvas) {
                return PrintPeriodLedgers(
                    canvas, total,
                    [&](int i) {
                        const Account& a = accounts[static_cast<size_t>(i)];
                        ledger::BuildPeriodLedger(months, a.name, a.colorCode, label, period);
                        return &period;
                    },
                    [&](int done, int all) {
                        if (progress &&
                            !progress(done, all,
                                      done < all ? accounts[static_cast<size_t>(done)].name : QString()))
                            stopped = true;
                        return !stopped;
                    },
                    &pages);
            },
            &ledgersPrinted);
        if (stopped)
            return end(Status::Stopped,
                       QStringLiteral("年度アーカイブを中止しました。何も書き出していません"));
        if (!opened || ledgersPrinted != total || printer.printerState() == QPrinter::Error)
            return end(Status::Failed, QStringLiteral("PDF を書き出せませんでした: %1").arg(printed));
    }
    std::vector<PdfOutline::Entry> outline;
    for (size_t i = 0; i < accounts.size(); ++i)
        outline.push_back({accounts[i].name, pages[i].firstPage});
    QString why;
    int pageCount = 0;
    if (!PdfOutline::AddOutline(printed, work.file(PdfName(year)), outline, DocumentTitle(year), &why,
                                &pageCount))
        return end(Status::Failed, QStringLiteral("PDF に目次を付けられませんでした: %1").arg(why));
    QFile::remove(printed);
    const int pagesPlanned = pages.back().firstPage + pages.back().pages - 1;
    if (pageCount != pagesPlanned)
        return end(
            Status::Failed,
            QStringLiteral("PDF の頁数 %1 が印刷した頁数 %2 と合いません").arg(pageCount).arg(pagesPlanned));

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
    const auto write = o.writeFile ? o.writeFile : writeWhole;
    bool hashed = false;
    QByteArray sums = sha256OfFile(work.file(PdfName(year)), &hashed) + "  " + PdfName(year).toUtf8() + '\n';
    if (!hashed)
        return end(Status::Failed,
                   QStringLiteral("PDF を読み直せませんでした: %1").arg(work.file(PdfName(year))));
    for (const auto& [name, bytes] : csvFiles) {
        if (!write(work.file(name), bytes))
            return end(Status::Failed, QStringLiteral("「%1」を書き出せませんでした").arg(work.file(name)));
        sums +=
            QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " + name.toUtf8() + '\n';
    }
    if (!write(work.file(ChecksumsName()), sums))
        return end(Status::Failed,
                   QStringLiteral("「%1」を書き出せませんでした").arg(work.file(ChecksumsName())));

    if (!placeFolder(work.path(), target, &why))
        return end(Status::Failed, QStringLiteral("「%1」を置けませんでした: %2").arg(target, why));
    work.keep();
    result.accounts = static_cast<int>(accounts.size());
    result.pages = pageCount;
    return end(Status::Written, QString());
}

} // namespace YearArchive

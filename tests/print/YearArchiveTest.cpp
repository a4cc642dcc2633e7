#include "YearArchive.h"
#include "MonthReports.h"

#include "BooksFixture.h"
#include "Chart.h"
#include "DemoBooks.h"
#include "Journal.h"
#include "PdfOutline.h"
#include "PeriodLedger.h"
#include "Statements.h"
#include "Trend.h"
#include "TrialBalance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Rows of a CSV written without quoted line breaks, its byte-order mark off.
QList<QStringList> csvRows(const QByteArray& bytes) {
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(bytes.startsWith(kBom) ? bytes.mid(3) : bytes);
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        rows << line.split(QLatin1Char(','));
    return rows;
}

// Each page's words with their boxes, as pdftotext finds them.
struct PageWord {
    double x, height;
    QString text;
};
QVector<QVector<PageWord>> pageWords(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"});
    p.waitForFinished(120000);
    static const QRegularExpression word(
        R"re(<word xMin="([-\d.]+)" yMin="([-\d.]+)" xMax="[-\d.]+" yMax="([-\d.]+)">([^<]*)</word>)re");
    QVector<QVector<PageWord>> pages;
    const QStringList html = QString::fromUtf8(p.readAllStandardOutput()).split(QStringLiteral("<page "));
    for (qsizetype i = 1; i < html.size(); ++i) {
        QVector<PageWord>& words = pages.emplace_back();
        for (auto it = word.globalMatch(html[i]); it.hasNext();) {
            const auto m = it.next();
            words.push_back({m.captured(1).toDouble(), m.captured(3).toDouble() - m.captured(2).toDouble(),
                             m.captured(4)});
        }
        std::sort(words.begin(), words.end(), [](const PageWord& a, const PageWord& b) { return a.x < b.x; });
    }
    return pages;
}

// The page's title: the words set in the title's large type (pdftotext may
// split a name where kana meets kanji).
QString titleOf(const QVector<PageWord>& words) {
    double tallest = 0;
    for (const PageWord& w : words)
        tallest = std::max(tallest, w.height);
    QString title;
    for (const PageWord& w : words)
        if (w.height > tallest - 0.5)
            title += w.text;
    return title;
}

bool pageHas(const QVector<PageWord>& words, const QString& text) {
    for (const PageWord& w : words)
        if (w.text == text)
            return true;
    return false;
}

// The data folder of the demo year, written once; archives go to a folder of their own.
class DemoArchive : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        books = new QTemporaryDir;
        demo::Options options;
        options.fiscalYear = 2014;
        demo::WriteDemoBooks(basic(), options);
    }
    static void TearDownTestSuite() {
        delete books;
        books = nullptr;
    }
    static QString basic() { return books->path() + QLatin1Char('/'); }
    static QTemporaryDir* books;

    QTemporaryDir out;
    QString target() const { return out.path() + QStringLiteral("/総勘定元帳_2014"); }
    YearArchive::Options options() const {
        YearArchive::Options o;
        o.basicPath = basic();
        o.fiscalYear = 2014;
        o.folder = target();
        return o;
    }
    // What lies beside the archive: the archive alone, or nothing at all.
    QStringList beside() const {
        return QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
};
QTemporaryDir* DemoArchive::books = nullptr;

} // namespace

// The files of the archive agree with each other: the index with the outline
// and the PDF's pages, the year CSV with the index, every checksum with its file.
TEST_F(DemoArchive, FilesOutlineIndexAndChecksumsAgree) {
    int calls = 0, lastDone = -1;
    QStringList progressed;
    const YearArchive::Result r =
        YearArchive::Write(options(), [&](int done, int total, const QString& account) {
            EXPECT_EQ(done, lastDone + 1);
            lastDone = done;
            ++calls;
            if (done < total)
                progressed << account;
            return true;
        });
    ASSERT_EQ(r.status, YearArchive::Status::Written) << r.message.toStdString();
    EXPECT_EQ(beside(), QStringList{QStringLiteral("総勘定元帳_2014")});

    const QDir dir(target());
    QStringList expectedFiles{"SHA256SUMS", "総勘定元帳_2014.pdf", "総勘定元帳_2014.csv", "索引.csv"};
    for (const QString& month : ledger::FiscalYearPeriod(2014).monthTexts())
        expectedFiles << YearArchive::TrialBalanceName(month);
    expectedFiles << "月次推移表_2014.csv"
                  << "月次発生額_2014.csv"
                  << "仕訳帳_2014.pdf"
                  << "仕訳帳_2014.csv"
                  << "決算書_2014.pdf"
                  << "貸借対照表_2014.csv"
                  << "損益計算書_2014.csv"
                  << "科目区分_2014.csv";
    QStringList files = dir.entryList(QDir::Files | QDir::Hidden);
    files.sort();
    expectedFiles.sort();
    EXPECT_EQ(files, expectedFiles);
    // The year's trend in both forms, as --trend writes it (with the archive's byte-order mark).
    const ledger::Trend trend = ledger::LoadTrend(basic(), 2014, ledger::Chart(basic()));
    for (const ledger::TrendForm form : {ledger::TrendForm::Balance, ledger::TrendForm::Movement})
        EXPECT_EQ(readAll(dir.filePath(ledger::TrendCsvName(2014, form))),
                  kBom + ledger::ReportCsv(ledger::TrendReport(trend, form)).toUtf8());
    // The 決算書 at March as --balance-sheet and --income-statement write them (no
    // previous year here: no 前期比較), and the 科目区分 they were made with.
    {
        const ledger::Chart chart(basic());
        const ledger::Classification classes = ledger::Classify(chart.Accounts(), {});
        const ledger::Month march{2015, 3};
        const ledger::StatementBooks books = ledger::LoadStatementBooks(basic(), chart, march, false);
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("貸借対照表_2014.csv"))),
                  kBom + ledger::ReportCsv(
                             ledger::StatementReport(ledger::BuildBalanceSheet(books, classes, march)))
                             .toUtf8());
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("損益計算書_2014.csv"))),
                  kBom + ledger::ReportCsv(ledger::StatementReport(ledger::BuildIncomeStatement(
                                               books, classes, {2014, 4}, march)))
                             .toUtf8());
        EXPECT_EQ(readAll(dir.filePath(QStringLiteral("科目区分_2014.csv"))),
                  kBom + ledger::ClassesCsv(classes).toUtf8());
    }

    // Accounts: every chart account with a line or a carried balance, in chart order.
    const ledger::Chart chart(basic());
    ledger::MonthCache cache;
    const auto months = ledger::LoadPeriod(cache, basic(), ledger::FiscalYearPeriod(2014));
    QStringList accounts;
    QMap<QString, ledger::PeriodLedger> ledgers;
    for (const ledger::ChartAccount& a : chart.Accounts()) {
        ledger::PeriodLedger l;
        ledger::BuildPeriodLedger(months, a.name, a.colorCode, QString(), l);
        if (l.lineCount > 0 || l.carriedBalance != 0) {
            accounts << a.name;
            ledgers.insert(a.name, l);
        }
    }
    EXPECT_GT(accounts.size(), 30);
    EXPECT_FALSE(accounts.contains(QStringLiteral("仮払金"))); // no line, nothing carried
    EXPECT_TRUE(accounts.contains(QStringLiteral("資本金")));  // no line, a balance carried
    EXPECT_EQ(progressed, accounts);
    EXPECT_EQ(calls, accounts.size() + 1);

    // The index.
    const QByteArray indexBytes = readAll(dir.filePath("索引.csv"));
    ASSERT_TRUE(indexBytes.startsWith(kBom));
    const QList<QStringList> index = csvRows(indexBytes);
    ASSERT_EQ(index.size(), accounts.size() + 1);
    EXPECT_EQ(index[0].join(','), QStringLiteral("科目,開始頁,頁数,行数,借方合計,貸方合計,期末残高"));
    int nextPage = 1;
    for (int i = 0; i < accounts.size(); ++i) {
        const QStringList& row = index[i + 1];
        const ledger::PeriodLedger& l = ledgers[accounts[i]];
        EXPECT_EQ(row[0], accounts[i]);
        EXPECT_EQ(row[1].toInt(), nextPage) << row[0].toStdString();
        EXPECT_GE(row[2].toInt(), 1);
        nextPage += row[2].toInt();
        EXPECT_EQ(row[3].toInt(), l.lineCount);
        EXPECT_EQ(row[4].toLongLong(), l.debitTotal);
        EXPECT_EQ(row[5].toLongLong(), l.creditTotal);
        EXPECT_EQ(row[6].toLongLong(), l.closingBalance);
    }
    EXPECT_EQ(r.pages, nextPage - 1);

    // The PDF: its title, and one outline entry per account opening its first page.
    const QString pdf = dir.filePath("総勘定元帳_2014.pdf");
    QString why;
    const PdfOutline::Contents contents = PdfOutline::Read(pdf, &why);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(contents.title, QStringLiteral("総勘定元帳 2014年度"));
    EXPECT_EQ(contents.pageCount, nextPage - 1);
    ASSERT_EQ(static_cast<int>(contents.outline.size()), accounts.size());
    for (int i = 0; i < accounts.size(); ++i) {
        EXPECT_EQ(contents.outline[static_cast<size_t>(i)].title, accounts[i]);
        EXPECT_EQ(contents.outline[static_cast<size_t>(i)].page, index[i + 1][1].toInt())
            << accounts[i].toStdString();
    }
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        // Each account's first page and last page carry its title and the
        // year; the page before its first belongs to the account before.
        const QVector<QVector<PageWord>> words = pageWords(pdf);
        ASSERT_EQ(words.size(), nextPage - 1);
        for (int i = 0; i < accounts.size(); ++i) {
            const int first = index[i + 1][1].toInt(), last = first + index[i + 1][2].toInt() - 1;
            for (int page : {first, last}) {
                EXPECT_EQ(titleOf(words[page - 1]), accounts[i]) << page;
                EXPECT_TRUE(pageHas(words[page - 1], QStringLiteral("2014年04月〜2015年03月"))) << page;
            }
            if (i > 0) {
                EXPECT_EQ(titleOf(words[first - 2]), accounts[i - 1]);
            }
        }
    }

    // The year CSV: the 科目 column, each account's ledger rows in index order.
    const QByteArray yearBytes = readAll(dir.filePath("総勘定元帳_2014.csv"));
    ASSERT_TRUE(yearBytes.startsWith(kBom));
    const QList<QStringList> year = csvRows(yearBytes);
    EXPECT_EQ(year[0].join(','), QStringLiteral("科目,日付,相手科目,部門,摘要,摘要2,借方,貸方,残高,伝票"));
    QString expectedYear = ledger::PeriodLedgerCsvHeader(true);
    for (const QString& a : accounts)
        ledger::PeriodLedgerCsvLines(ledgers[a], true, [&](const QString& line) { expectedYear += line; });
    EXPECT_EQ(yearBytes, kBom + expectedYear.toUtf8());

    // Trial balances: the month's 合計残高試算表.
    for (const auto& month : months)
        EXPECT_EQ(readAll(dir.filePath(YearArchive::TrialBalanceName(month->monthText()))),
                  kBom + ledger::ReportCsv(ledger::TrialBalanceReport(
                                               ledger::BuildTrialBalance(*month, chart), month->monthText()))
                             .toUtf8());

    // SHA256SUMS: every other file once, in `sha256sum -c` form.
    QStringList summed;
    for (const QString& line :
         QString::fromUtf8(readAll(dir.filePath("SHA256SUMS"))).split('\n', Qt::SkipEmptyParts)) {
        ASSERT_EQ(line.indexOf(QStringLiteral("  ")), 64) << line.toStdString();
        const QString name = line.mid(66);
        summed << name;
        EXPECT_EQ(line.left(64).toLatin1(),
                  QCryptographicHash::hash(readAll(dir.filePath(name)), QCryptographicHash::Sha256).toHex());
    }
    summed.sort();
    expectedFiles.removeOne("SHA256SUMS");
    EXPECT_EQ(summed, expectedFiles);
    if (!QStandardPaths::findExecutable("sha256sum").isEmpty()) {
        QProcess check;
        check.setWorkingDirectory(target());
        check.start(QStringLiteral("sha256sum"), {"--check", "--strict", "SHA256SUMS"});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
}

// A write that fails after the PDF and some of the CSV files, and a stop in
// the middle of the PDF, leave neither the archive nor the working folder.
// The progress counts the ledgers' lines, then the journal's as its pages
// print, and never goes back; the files are finished at the whole.
TEST_F(DemoArchive, ProgressRunsThroughTheLedgersAndTheJournal) {
    YearArchive::Options o = options();
    std::vector<YearArchive::LineProgress> told;
    o.lineProgress = [&told](const YearArchive::LineProgress& p) {
        told.push_back(p);
        return true;
    };
    ASSERT_EQ(YearArchive::Write(o).status, YearArchive::Status::Written);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back().stage, YearArchive::LineProgress::Stage::Finishing);
    const qint64 lines = told.back().lines;
    EXPECT_EQ(told.back().linesDone, lines);
    qint64 done = 0;
    std::optional<qint64> journalFrom; // the lines done as the journal begins
    for (const YearArchive::LineProgress& p : told) {
        EXPECT_GE(p.linesDone, done);
        done = p.linesDone;
        if (p.stage != YearArchive::LineProgress::Stage::Printing)
            continue;
        EXPECT_EQ(p.lines, lines);
        if (p.account == QStringLiteral("仕訳帳")) {
            if (!journalFrom)
                journalFrom = p.linesDone;
        } else {
            EXPECT_FALSE(journalFrom) << "an account after the journal: " << p.account.toStdString();
        }
    }
    // What is left as the journal begins is the journal's own lines.
    const ledger::SearchResult year =
        ledger::ReadJournal(basic(), ledger::Month{2014, 4}, ledger::Month{2015, 3});
    ASSERT_TRUE(journalFrom);
    EXPECT_EQ(lines - *journalFrom, static_cast<qint64>(year.hits.size()));
}

TEST_F(DemoArchive, FailureOrStopInTheMiddleLeavesNothing) {
    YearArchive::Options o = options();
    int writes = 0;
    QStringList written;
    o.writeFile = [&](const QString& path, const QByteArray& bytes) {
        if (++writes == 6)
            return false;
        QFile f(path);
        written << path;
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    const YearArchive::Result failed = YearArchive::Write(o);
    EXPECT_EQ(failed.status, YearArchive::Status::Failed);
    EXPECT_TRUE(failed.message.contains(QStringLiteral("書き出せませんでした")))
        << failed.message.toStdString();
    EXPECT_EQ(written.size(), 5);
    for (const QString& path : written)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();

    const YearArchive::Result stopped =
        YearArchive::Write(options(), [](int done, int, const QString&) { return done < 5; });
    EXPECT_EQ(stopped.status, YearArchive::Status::Stopped);
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();
}

class SmallArchive : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")},
                                    {QStringLiteral("雑費"), QStringLiteral("7")}});
        books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "5000", "0"}});
        books::WriteSlips(basic(), "2014", "04",
                          {{"2014/04/03", "300", "現金", "店頭売上", "", "売上", "300"},
                           {"2014/04/09", "108", "雑費", "値引 ¥8 込", "", "現金", "108"}});
        // May carries April forward whole, so that the books pass the books check.
        books::WriteCarriedForward(basic(), "2014", "05",
                                   {{QStringLiteral("現金"), "5300", "108"},
                                    {QStringLiteral("売上"), "0", "300"},
                                    {QStringLiteral("雑費"), "108", "0"}});
    }
    QTemporaryDir outside; // archives never go into the data folder
    // The archive's parent is there, as for every output.
    const bool parentMade = QDir(outside.path()).mkdir(QStringLiteral("out"));
    QString target() const { return outside.path() + QStringLiteral("/out/arch"); }
};

// The books in a folder of their own, the archives beside them.
class ArchiveBesideBooks : public SmallArchive {
  protected:
    QTemporaryDir out;
    QString target() const { return out.path() + QStringLiteral("/arch"); }
    YearArchive::Options options(bool force = true) const {
        YearArchive::Options o;
        o.basicPath = basic();
        o.fiscalYear = 2014;
        o.folder = target();
        o.force = force;
        return o;
    }
    QStringList beside() const {
        return QDir(out.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
};

// CP932 cannot hold MacJapanese's ¥: the archive is refused naming the file
// and the row, and nothing is written; in UTF-8 the same books archive.
TEST_F(SmallArchive, Cp932RefusalNamesTheRowAndWritesNothing) {
    YearArchive::Options o;
    o.basicPath = basic();
    o.fiscalYear = 2014;
    o.folder = target();
    o.encoding = ledger::CsvEncoding::Cp932;
    const YearArchive::Result refused = YearArchive::Write(o);
    EXPECT_EQ(refused.status, YearArchive::Status::Refused);
    // Header, 現金's carried row and first line, then the line with ¥.
    EXPECT_TRUE(refused.message.contains(QStringLiteral("総勘定元帳_2014.csv の 4 行目")))
        << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QStringLiteral("「¥」"))) << refused.message.toStdString();
    EXPECT_TRUE(refused.message.contains(QStringLiteral("値引 ¥8 込"))) << refused.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
    EXPECT_TRUE(QDir(outside.path() + QStringLiteral("/out"))
                    .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    o.encoding = ledger::CsvEncoding::Utf8;
    const YearArchive::Result written = YearArchive::Write(o);
    ASSERT_EQ(written.status, YearArchive::Status::Written) << written.message.toStdString();
    // Only the months with books: April and May.
    QStringList files = QDir(target()).entryList(QDir::Files);
    files.sort();
    EXPECT_EQ(files,
              (QStringList{"SHA256SUMS", "仕訳帳_2014.csv", "仕訳帳_2014.pdf", "損益計算書_2014.csv",
                           "月次推移表_2014.csv", "月次発生額_2014.csv", "決算書_2014.pdf",
                           "科目区分_2014.csv", "索引.csv", "総勘定元帳_2014.csv", "総勘定元帳_2014.pdf",
                           "試算表_2014-04.csv", "試算表_2014-05.csv", "貸借対照表_2014.csv"}));
    const QByteArray year = readAll(target() + QStringLiteral("/総勘定元帳_2014.csv"));
    EXPECT_FALSE(year.startsWith(kBom));
    EXPECT_EQ(QString::fromUtf8(year).split('\n')[3],
              QStringLiteral("現金,2014/04/09,雑費,0,値引 ¥8 込,,0,108,5192,04-2/1"));
    EXPECT_EQ(QString::fromUtf8(readAll(target() + QStringLiteral("/索引.csv"))),
              QStringLiteral("科目,開始頁,頁数,行数,借方合計,貸方合計,期末残高\n"
                             "現金,1,1,2,300,108,5192\n"
                             "売上,2,1,1,0,300,300\n"
                             "雑費,3,1,1,108,0,108\n"));
}

TEST_F(SmallArchive, RefusedWithoutBooksForTheYear) {
    YearArchive::Options o;
    o.basicPath = basic();
    o.fiscalYear = 2016;
    o.folder = target();
    const YearArchive::Result r = YearArchive::Write(o);
    EXPECT_EQ(r.status, YearArchive::Status::Refused);
    EXPECT_TRUE(r.message.contains(QStringLiteral("2016年度"))) << r.message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(target()));
}

// The archive never lands on the books: the data folder itself (however it is
// spelt), a folder inside it or one that contains it is refused even with
// --force, and not one file of the books changes.
TEST_F(ArchiveBesideBooks, FoldersOverlappingTheBooksAreRefusedAndTouchNothing) {
    const QString link = out.path() + QStringLiteral("/books-link");
    ASSERT_TRUE(QFile::link(dir.path(), link));
    const struct {
        const char* name;
        QString folder;
        const char* message;
        bool fromBooks = false; // run with the data folder as the working folder
    } cases[] = {
        {"the data folder", dir.path(), "データフォルダそのものには"},
        {"the data folder with a slash", basic(), "データフォルダそのものには"},
        {"the data folder through a link", link, "データフォルダそのものには"},
        {"the data folder through ..", basic() + QStringLiteral("設定/.."), "データフォルダそのものには"},
        {". in the data folder", QStringLiteral("."), "データフォルダそのものには", true},
        {"a new folder inside", basic() + QStringLiteral("アーカイブ/2014"),
         "の中にはアーカイブを書き出しません"},
        {"the slips' folder", basic() + QStringLiteral("振替伝票データ"),
         "の中にはアーカイブを書き出しません"},
        {"inside through a link", link + QStringLiteral("/設定"), "の中にはアーカイブを書き出しません"},
        {"the folder above", dir.path() + QStringLiteral("/.."),
         "を含むフォルダにはアーカイブを書き出しません"},
        {".. in the data folder", QStringLiteral(".."), "を含むフォルダにはアーカイブを書き出しません", true},
        {"the root", QStringLiteral("/"), "を含むフォルダにはアーカイブを書き出しません"},
    };
    const QString workingFolder = QDir::currentPath();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList books = FolderSnapshot(dir.path()), outside = FolderSnapshot(out.path());
        YearArchive::Options o = options();
        o.folder = c.folder;
        if (c.fromBooks) {
            ASSERT_TRUE(QDir::setCurrent(dir.path()));
        }
        const YearArchive::Result r = YearArchive::Write(o);
        QDir::setCurrent(workingFolder);
        EXPECT_EQ(r.status, YearArchive::Status::Refused);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_EQ(FolderSnapshot(dir.path()), books);
        EXPECT_EQ(FolderSnapshot(out.path()), outside);
    }
}

// --force replaces an earlier archive (or an empty folder) and nothing else:
// a folder holding anything an archive does not is refused, naming it, and
// every file in it and in the books stays as it was.
TEST_F(ArchiveBesideBooks, ForceReplacesOnlyAnEarlierArchive) {
    ASSERT_EQ(YearArchive::Write(options(false)).status, YearArchive::Status::Written);
    const QString index = target() + QStringLiteral("/索引.csv");
    const QByteArray written = readAll(index);
    ASSERT_TRUE(books::WriteFile(index, "an older index"));
    const YearArchive::Result replaced = YearArchive::Write(options());
    ASSERT_EQ(replaced.status, YearArchive::Status::Written) << replaced.message.toStdString();
    EXPECT_EQ(readAll(index), written);
    EXPECT_EQ(beside(), QStringList{"arch"}); // the earlier archive is gone, no work left

    const struct {
        const char* name;
        QString entry; // made inside the archive
        std::function<bool(const QString&)> make;
    } intruders[] = {
        {"a document", QStringLiteral("決算書.txt"),
         [](const QString& p) { return books::WriteFile(p, "keep me"); }},
        {"a hidden file", QStringLiteral(".メモ"),
         [](const QString& p) { return books::WriteFile(p, "note"); }},
        {"a folder", QStringLiteral("写真"),
         [](const QString& p) {
             return QDir().mkpath(p) && books::WriteFile(p + QStringLiteral("/1.jpg"), "jpg");
         }},
        {"a link to the books", QStringLiteral("設定"),
         [this](const QString& p) { return QFile::link(basic() + QStringLiteral("設定"), p); }},
        {"a folder with an archive's name", QStringLiteral("索引.csv.d"),
         [](const QString& p) { return QDir().mkpath(p); }},
        {"a year's PDF under another name", QStringLiteral("総勘定元帳_2014 (1).pdf"),
         [](const QString& p) { return books::WriteFile(p, "%PDF"); }},
    };
    for (const auto& intruder : intruders) {
        SCOPED_TRACE(intruder.name);
        const QString path = target() + QLatin1Char('/') + intruder.entry;
        ASSERT_TRUE(intruder.make(path));
        const QStringList archive = FolderSnapshot(target()), books = FolderSnapshot(dir.path());
        const YearArchive::Result r = YearArchive::Write(options());
        EXPECT_EQ(r.status, YearArchive::Status::Refused);
        EXPECT_TRUE(r.message.contains(intruder.entry)) << r.message.toStdString();
        EXPECT_EQ(FolderSnapshot(target()), archive);
        EXPECT_EQ(FolderSnapshot(dir.path()), books);
        EXPECT_EQ(beside(), QStringList{"arch"});
        QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? QDir(path).removeRecursively()
                                                                : QFile::remove(path);
    }

    // The archive's names without its SHA256SUMS are not known to be an archive.
    ASSERT_TRUE(QFile::remove(target() + QStringLiteral("/SHA256SUMS")));
    const QStringList withoutSums = FolderSnapshot(target());
    const YearArchive::Result unsure = YearArchive::Write(options());
    EXPECT_EQ(unsure.status, YearArchive::Status::Refused);
    EXPECT_TRUE(unsure.message.contains(QStringLiteral("SHA256SUMS"))) << unsure.message.toStdString();
    EXPECT_EQ(FolderSnapshot(target()), withoutSums);

    // An empty folder holds nothing to lose.
    ASSERT_TRUE(QDir(target()).removeRecursively() && QDir().mkpath(target()));
    const YearArchive::Result intoEmpty = YearArchive::Write(options());
    ASSERT_EQ(intoEmpty.status, YearArchive::Status::Written) << intoEmpty.message.toStdString();
    EXPECT_TRUE(QFile::exists(target() + QStringLiteral("/SHA256SUMS")));
}

// What a killed run leaves beside the target is cleared by the next: the
// working folder of a process that is gone is removed, and an earlier archive
// it had set aside (killed between its two renames) is put back whole. Work of
// a running process, and a link that only looks like work, are left alone.
TEST_F(ArchiveBesideBooks, TheNextRunClearsWhatAKilledRunLeft) {
    ASSERT_EQ(YearArchive::Write(options(false)).status, YearArchive::Status::Written);
    const QStringList archive = FolderSnapshot(target());
    QProcess gone;
    gone.start(QStringLiteral("true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 dead = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    ASSERT_GT(dead, 1);
    const QString old = out.path() + QStringLiteral("/.arch.old-%1-0").arg(dead);
    const QString part = out.path() + QStringLiteral("/.arch.part-%1-0").arg(dead);
    const QString running = out.path() + QStringLiteral("/.arch.part-1-0"); // init runs
    QTemporaryDir elsewhere;
    ASSERT_TRUE(books::WriteFile(elsewhere.path() + QStringLiteral("/keep"), "keep"));
    const QString lookalike = out.path() + QStringLiteral("/.arch.part-%1-1").arg(dead);
    ASSERT_TRUE(QFile::link(elsewhere.path(), lookalike));
    ASSERT_TRUE(QDir().rename(target(), old));
    ASSERT_TRUE(QDir().mkpath(part));
    ASSERT_TRUE(books::WriteFile(part + QStringLiteral("/総勘定元帳_2014.pdf"), "half a PDF"));
    ASSERT_TRUE(QDir().mkpath(running));

    // Without --force the restored archive is simply there already.
    const YearArchive::Result r = YearArchive::Write(options(false));
    EXPECT_EQ(r.status, YearArchive::Status::Refused);
    EXPECT_TRUE(r.message.contains(QStringLiteral("既にあります"))) << r.message.toStdString();
    EXPECT_EQ(FolderSnapshot(target()), archive);
    QStringList left = beside();
    left.sort();
    EXPECT_EQ(left, (QStringList{".arch.part-1-0", QStringLiteral(".arch.part-%1-1").arg(dead), "arch"}));
    EXPECT_TRUE(QFile::exists(elsewhere.path() + QStringLiteral("/keep")));

    // With the target standing, an old archive set aside is the one to go.
    QFile::remove(lookalike);
    QDir(running).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(old) && books::WriteFile(old + QStringLiteral("/SHA256SUMS"), ""));
    ASSERT_EQ(YearArchive::Write(options()).status, YearArchive::Status::Written);
    EXPECT_EQ(beside(), QStringList{"arch"});
}

// A stop asked from outside (a signal's flag) between the steps leaves nothing.
TEST_F(ArchiveBesideBooks, AStopAskedFromOutsideLeavesNothing) {
    int asks = 0;
    YearArchive::Options counted = options();
    counted.stopRequested = [&] { return ++asks < 0; };
    ASSERT_EQ(YearArchive::Write(counted).status, YearArchive::Status::Written);
    ASSERT_TRUE(QDir(target()).removeRecursively());
    ASSERT_GT(asks, 3);
    // Before the working folder, within the PDF, and just before the archive is put in place.
    for (int at : {1, 2, asks}) {
        SCOPED_TRACE(at);
        int asked = 0;
        YearArchive::Options o = options();
        o.stopRequested = [&] { return ++asked >= at; };
        const YearArchive::Result r = YearArchive::Write(o);
        EXPECT_EQ(r.status, YearArchive::Status::Stopped);
        EXPECT_TRUE(r.message.contains(QStringLiteral("中止しました")));
        EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();
    }
}

// A folder that cannot be made says why, and leaves no folder it made on the way.
TEST_F(ArchiveBesideBooks, AWorkFolderThatCannotBeMadeSaysWhyAndLeavesNoFolder) {
    YearArchive::Options o = options();
    // A name the file system takes, but too long for its working folder beside it.
    o.folder = out.path() + QStringLiteral("/") + QString(250, QLatin1Char('a'));
    const YearArchive::Result tooLong = YearArchive::Write(o);
    EXPECT_EQ(tooLong.status, YearArchive::Status::Failed);
    EXPECT_TRUE(tooLong.message.contains(QStringLiteral("作業フォルダを作れません: ") + o.folder + " ("))
        << "names the archive folder, not its parent: " << tooLong.message.toStdString();
    EXPECT_TRUE(tooLong.message.contains(QStringLiteral("名前が長すぎます")))
        << tooLong.message.toStdString();
    EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();
}

// A parent that is not there is said as every output says it, and never made.
TEST_F(ArchiveBesideBooks, AMissingParentIsSaidAndNotMade) {
    YearArchive::Options o = options();
    o.folder = out.path() + QStringLiteral("/mistyped/arch");
    const YearArchive::Result r = YearArchive::Write(o);
    EXPECT_EQ(r.status, YearArchive::Status::Failed);
    EXPECT_TRUE(r.message.contains(QStringLiteral("書き出し先のフォルダがありません")))
        << r.message.toStdString();
    EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();
}

TEST_F(ArchiveBesideBooks, AFolderWithoutWritePermissionSaysSo) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into a read-only folder";
    const QString locked = out.path() + QStringLiteral("/locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    YearArchive::Options o = options();
    o.folder = locked + QStringLiteral("/arch");
    const YearArchive::Result denied = YearArchive::Write(o);
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(denied.status, YearArchive::Status::Failed);
    EXPECT_TRUE(denied.message.contains(QStringLiteral("書き込む権限がありません")))
        << denied.message.toStdString();
}

// Books that fail the books check are not archived as they are: the findings
// are the reason, and nothing is written. Asked to, the archive is written
// with the findings in 帳簿チェック_YYYY.csv (as --check writes them, in
// SHA256SUMS), and --force replaces such an archive again.
TEST_F(ArchiveBesideBooks, BooksThatFailTheCheckAreArchivedOnlyWhenAsked) {
    // May carries 売上 and 雑費 forward as nothing: 繰越不一致.
    books::WriteCarriedForward(basic(), "2014", "05", {{QStringLiteral("現金"), "5300", "108"}});
    const QStringList booksBefore = FolderSnapshot(dir.path());
    const YearArchive::Result refused = YearArchive::Write(options(false));
    EXPECT_EQ(refused.status, YearArchive::Status::CheckFailed);
    EXPECT_TRUE(refused.message.contains(QStringLiteral("--force-check"))) << refused.message.toStdString();
    ASSERT_FALSE(refused.findings.empty());
    EXPECT_TRUE(beside().isEmpty()) << beside().join(' ').toStdString();

    YearArchive::Options o = options(false);
    o.forceCheck = true;
    o.encoding = ledger::CsvEncoding::Utf8;
    const YearArchive::Result written = YearArchive::Write(o);
    ASSERT_EQ(written.status, YearArchive::Status::Written) << written.message.toStdString();
    const QString checkFile = YearArchive::BooksCheckName(2014);
    EXPECT_EQ(checkFile, QStringLiteral("帳簿チェック_2014.csv"));
    const QString findings = QString::fromUtf8(readAll(target() + QLatin1Char('/') + checkFile));
    EXPECT_EQ(findings, ledger::ReportCsv(ledger::FindingsReport(written.findings, QString())));
    EXPECT_TRUE(findings.contains(QStringLiteral("繰越不一致"))) << findings.toStdString();
    EXPECT_TRUE(QString::fromUtf8(readAll(target() + QStringLiteral("/SHA256SUMS"))).contains(checkFile));

    o.force = true;
    EXPECT_EQ(YearArchive::Write(o).status, YearArchive::Status::Written);
    EXPECT_EQ(FolderSnapshot(dir.path()), booksBefore);
}

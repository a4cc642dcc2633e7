// The year archive's 仕訳帳 as a user gets it: --archive beside --journal on
// the same books. The CSV is the one --journal writes over the fiscal year,
// the PDF prints the same pages with an outline entry for each month, and
// both are in SHA256SUMS.
#include "BooksFixture.h"
#include "DemoBooks.h"
#include "Ledger.h"
#include "PdfOutline.h"
#include "ProgramRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One page's text as pdftotext reads it.
QString pageText(const QString& pdf, int page) {
    return RunProgram(QStringLiteral("pdftotext"),
                      {"-f", QString::number(page), "-l", QString::number(page), "-layout", pdf, "-"})
        .text();
}

// The 伝票 of each month's first line in a --journal CSV, by month ("2014-04").
QMap<QString, QString> firstSlipOfEachMonth(const QByteArray& csv) {
    QMap<QString, QString> first;
    const QStringList lines = QString::fromUtf8(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString slip = lines[i].section(QLatin1Char(','), 1, 1);
        if (slip.size() > 8 && slip[7] == QLatin1Char('-') && !first.contains(slip.left(7)))
            first.insert(slip.left(7), slip);
    }
    return first;
}

class ArchiveJournal : public BooksFixture {
  protected:
    void SetUp() override {
        BooksFixture::SetUp();
        demo::Options options;
        options.fiscalYear = 2014;
        ASSERT_GT(demo::WriteDemoBooks(basic(), options), 0);
    }
    QTemporaryDir out;
    QString target() const { return out.path() + QStringLiteral("/arch"); }
    QStringList archiveArguments() const {
        return {"--data", basic(), "--archive", target(), "--year", "2014", "--company", "株式会社 試験陶房"};
    }
};

const QStringList kFiscal2014{"2014-04", "2014-05", "2014-06", "2014-07", "2014-08", "2014-09",
                              "2014-10", "2014-11", "2014-12", "2015-01", "2015-02", "2015-03"};

} // namespace

TEST_F(ArchiveJournal, CsvIsTheJournalModesAndThePdfHasAnEntryPerMonth) {
    const RunResult archived = RunMototyou(archiveArguments());
    ASSERT_EQ(archived.status, 0) << archived.err.toStdString();
    const QDir dir(target());

    // The CSV: --journal over the fiscal year, with the archive's byte-order mark.
    const RunResult journal =
        RunMototyou({"--data", basic(), "--journal", "--from", "2014-04", "--to", "2015-03"});
    ASSERT_EQ(journal.status, 0) << journal.err.toStdString();
    ASSERT_TRUE(journal.out.startsWith("年月日,伝票,"));
    EXPECT_EQ(readAll(dir.filePath("仕訳帳_2014.csv")), QByteArray("\xEF\xBB\xBF") + journal.out);

    // Both files in SHA256SUMS with their own hashes.
    const QString sums = QString::fromUtf8(readAll(dir.filePath("SHA256SUMS")));
    for (const QString name : {"仕訳帳_2014.pdf", "仕訳帳_2014.csv"}) {
        const QByteArray hash =
            QCryptographicHash::hash(readAll(dir.filePath(name)), QCryptographicHash::Sha256).toHex();
        EXPECT_TRUE(
            sums.contains(QString::fromLatin1(hash) + QStringLiteral("  ") + name + QLatin1Char('\n')))
            << name.toStdString();
    }

    // The PDF: the year's title, the company as author, one entry per month in
    // order, and the pages the journal prints on its own.
    const QString pdf = dir.filePath("仕訳帳_2014.pdf");
    QString why;
    const PdfOutline::Contents contents = PdfOutline::Read(pdf, &why);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(contents.title, QStringLiteral("仕訳帳 2014年度"));
    EXPECT_EQ(contents.author, QStringLiteral("株式会社 試験陶房"));
    const QString alone = out.path() + QStringLiteral("/alone.pdf");
    ASSERT_EQ(RunMototyou({"--data", basic(), "--journal", "--from", "2014-04", "--to", "2015-03", "--pdf",
                           alone, "--company", "株式会社 試験陶房"})
                  .status,
              0);
    EXPECT_EQ(contents.pageCount, PdfOutline::Read(alone).pageCount);
    ASSERT_EQ(contents.outline.size(), static_cast<size_t>(kFiscal2014.size()));
    EXPECT_EQ(contents.outline.front().page, 1);
    for (qsizetype m = 0; m < kFiscal2014.size(); ++m) {
        const PdfOutline::Entry& entry = contents.outline[static_cast<size_t>(m)];
        EXPECT_EQ(entry.title, kFiscal2014[m].left(4) + QStringLiteral("年") + kFiscal2014[m].mid(5) +
                                   QStringLiteral("月"));
        if (m > 0) {
            EXPECT_GE(entry.page, contents.outline[static_cast<size_t>(m - 1)].page);
        }
    }
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        // Each entry opens the page of its month's first line, the company on it.
        const QMap<QString, QString> firstSlips = firstSlipOfEachMonth(journal.out);
        ASSERT_EQ(firstSlips.keys(), kFiscal2014);
        for (qsizetype m = 0; m < kFiscal2014.size(); ++m) {
            const int page = contents.outline[static_cast<size_t>(m)].page;
            const QString text = pageText(pdf, page);
            EXPECT_TRUE(text.contains(firstSlips[kFiscal2014[m]] + QLatin1Char(' ')))
                << kFiscal2014[m].toStdString() << " page " << page;
            EXPECT_TRUE(text.contains(QStringLiteral("株式会社 試験陶房")));
            if (page > 1) {
                EXPECT_FALSE(pageText(pdf, page - 1).contains(firstSlips[kFiscal2014[m]] + QLatin1Char(' ')));
            }
        }
    }

    // An archive holding the journal is replaced by --force like any other.
    const RunResult again = RunMototyou(archiveArguments() << "--force");
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
}

// A month without slips has its entry too, opening the page of its 月計.
TEST_F(ArchiveJournal, AMonthWithoutSlipsOpensAtItsMonthTotal) {
    ASSERT_TRUE(QFile::remove(ledger::SlipFilePath(basic(), QStringLiteral("2014年08月現在"))));
    // The months after August no longer agree with their 繰越: archived with the findings.
    const RunResult archived = RunMototyou(archiveArguments() << "--force-check");
    ASSERT_EQ(archived.status, 0) << archived.err.toStdString();
    const QString pdf = QDir(target()).filePath("仕訳帳_2014.pdf");
    const PdfOutline::Contents contents = PdfOutline::Read(pdf);
    ASSERT_EQ(contents.outline.size(), static_cast<size_t>(kFiscal2014.size()));
    const PdfOutline::Entry& august = contents.outline[4];
    EXPECT_EQ(august.title, QStringLiteral("2014年08月"));
    EXPECT_GE(august.page, contents.outline[3].page);
    EXPECT_LE(august.page, contents.outline[5].page);
    if (!QStandardPaths::findExecutable("pdftotext").isEmpty()) {
        EXPECT_TRUE(pageText(pdf, august.page).contains(QStringLiteral("2014-08")));
    }
}

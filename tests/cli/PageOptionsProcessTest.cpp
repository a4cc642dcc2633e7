// The printing modes' company and page options, as a user gives them.
#include "BooksFixture.h"
#include "PageStyle.h"
#include "ProgramRun.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class PageOptionsProcessTest : public BooksFixture {
  protected:
    QTemporaryDir config; // the user's settings, apart from the real ones
    QTemporaryDir out;

    void SetUp() override {
        // qputenv sets the variable for the test's own process, and Run also passes the same path
        // to each program run, so both use the temporary settings.
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        // Every test starts from one balanced slip of 12000 dated 2014/04/05, from 現金 to 売上, with
        // a chart that holds both accounts.
        books::SlipLine l;
        l.date = QStringLiteral("2014/04/05");
        l.debitAccount = QStringLiteral("現金");
        l.creditAccount = QStringLiteral("売上");
        l.debitAmount = l.creditAmount = QStringLiteral("12000");
        l.description = QStringLiteral("売上入金");
        ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                                {QStringLiteral("売上"), QStringLiteral("4")}}));
        ASSERT_TRUE(books::WriteSlips(basic(), "2014", "04", {l}));
    }

    // --data and the folder come first; the caller's arguments follow.
    RunResult Run(const QStringList& arguments) const {
        return RunMototyou(QStringList{"--data", basic()} + arguments,
                           RunOptions().with("XDG_CONFIG_HOME", config.path()));
    }
};

} // namespace

TEST_F(PageOptionsProcessTest, TheCompanyAndPageNumbersReachThePdfAndItsTitleNamesTheView) {
    struct Case {
        QStringList arguments;
        QStringList printed;
        QString title;
    };
    // The first case checks that the Latin company name and "1 / 1" for a single page are printed.
    // In the second case, the control character inside the company name is expected to come out as
    // a space.
    const Case cases[] = {
        {{"--month", "2014-04", "--mode", "account", "--account", "現金", "--company", "合同会社 海辺",
          "--company-latin", "Umibe LLC", "--page-numbers"},
         {"合同会社", "海辺", "Umibe LLC", "1 / 1"},
         "総勘定元帳 2014年04月 現金"},
        {{"--month", "2014-04", "--trial-balance", "--company", "海辺\x01商店", "--fill-page"},
         {"海辺 商店"},
         "合計残高試算表 2014年04月"},
        {{"--journal", "--from", "2014-04", "--to", "2014-04", "--company", "海辺", "--page-numbers"},
         {"海辺", "1 / 1"},
         "仕訳帳 2014年04月〜2014年04月"},
    };
    for (const Case& c : cases) {
        const QString pdf = out.path() + QStringLiteral("/out.pdf");
        const RunResult r = Run(c.arguments + QStringList{"--pdf", pdf});
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        // pdftotext with "-" prints the PDF's text to standard output, where the printed words are
        // searched for.
        const QString text = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).text();
        for (const QString& expected : c.printed)
            EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("楠野")));
        // A company named without its Latin form has none: never the kept one's.
        EXPECT_FALSE(text.contains(QStringLiteral("Kusuno")));
        // pdfinfo pads its "Title:" label with spaces. The title names the view and its month or
        // range of months.
        EXPECT_TRUE(RunProgram(QStringLiteral("pdfinfo"), {pdf})
                        .text()
                        .contains(QStringLiteral("Title:           ") + c.title))
            << c.title.toStdString();
    }
}

TEST_F(PageOptionsProcessTest, TheCompanyKeptForTheFolderIsPrintedUnlessTheCommandLineNamesOne) {
    PageStyle::SaveCompany(basic(), {QStringLiteral("株式会社 丘の上"), QStringLiteral("Okanoue K.K.")});
    const QString pdf = out.path() + QStringLiteral("/kept.pdf");
    // No --company is given here, so the company kept for the folder is the one printed.
    ASSERT_EQ(Run({"--month", "2014-04", "--pdf", pdf}).status, 0);
    const QString text = RunProgram(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}).text();
    EXPECT_TRUE(text.contains(QStringLiteral("丘の上")));
    EXPECT_TRUE(text.contains(QStringLiteral("Okanoue K.K.")));
    EXPECT_FALSE(text.contains(QStringLiteral(" / "))) << "no page numbers unless asked for";
}

TEST_F(PageOptionsProcessTest, PageOptionsWithoutAPageAreRefused) {
    // Each set is refused with status 2 and a message: a company on the trial balance with no
    // --pdf, page numbers with --csv, a company that is only a full-width space, and page numbers
    // on a journal with no --pdf.
    const QStringList refused[] = {
        {"--month", "2014-04", "--trial-balance", "--company", "海辺"},
        {"--month", "2014-04", "--account", "現金", "--csv", "--page-numbers"},
        {"--month", "2014-04", "--pdf", "x.pdf", "--company", "　"},
        {"--journal", "--from", "2014-04", "--to", "2014-04", "--page-numbers"},
    };
    for (const QStringList& arguments : refused) {
        const RunResult r = Run(arguments);
        EXPECT_EQ(r.status, 2) << arguments.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
}

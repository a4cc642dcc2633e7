// --trend as a user runs it: what is refused, and the PDF with its charts.
#include "BooksFixture.h"
#include "CsvEncoding.h"
#include "ProgramRun.h"

#include <QFile>

// Every run of these tests reads books holding two accounts, 現金 and 売上, and a single slip dated
// 2014/05/10 for 500 between them, so exactly these two accounts move in the year 2014.
class TrendMode : public BooksFixture {
  protected:
    void SetUp() override {
        books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                    {QStringLiteral("売上"), QStringLiteral("4")}});
        books::WriteSlips(basic(), "2014", "05",
                          {{QStringLiteral("2014/05/10"),
                            QStringLiteral("500"),
                            QStringLiteral("現金"),
                            QStringLiteral("売上"),
                            {},
                            QStringLiteral("売上"),
                            QStringLiteral("500")}});
    }
    // Each run starts with --data pointing at the fixture's books and --trend, so a case lists
    // only the arguments it adds.
    QStringList args(const QStringList& more) const {
        return QStringList{QStringLiteral("--data"), basic(), QStringLiteral("--trend")} + more;
    }
};

// Each refused run must exit with status 2, print nothing on stdout and write no PDF; stderr must
// name the reason.
TEST_F(TrendMode, RefusedArgumentsSayWhyAndWriteNothing) {
    const QString pdf = basic() + QStringLiteral("t.pdf");
    const struct {
        QStringList arguments;
        // This is the text stderr must contain: the option at fault, or the rejected value itself,
        // such as "14" for a two-digit --year.
        const char* said;
    } cases[] = {
        {{}, "--year"},
        {{"--year", "14"}, "14"},
        {{"--year", "2014", "--of", "total"}, "--of"},
        {{"--year", "2014", "--month", "2014-05"}, "--month"},
        {{"--year", "2014", "--pdf", pdf, "--encoding", "cp932"}, "--encoding"},
        {{"--year", "2014", "--pdf", basic() + QStringLiteral("設定/t.pdf")}, "設定"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const RunResult r = RunMototyou(args(c.arguments));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        // The PDF path is the same for every case, so a refusal that still wrote the file would
        // fail here and in every case after it.
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(TrendMode, ThePdfHoldsTheTableAndAChartPerMovingAccount) {
    const QString pdf = basic() + QStringLiteral("t.pdf");
    // The report goes to the file, so stdout stays empty and the only output is the confirmation
    // on stderr.
    const RunResult r = RunMototyou(args({"--year", "2014", "--of", "movement", "--pdf", pdf}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("月次推移表（発生額）を印刷しました"))) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Page objects are counted as "/Type /Page" followed by a newline or a space, which leaves out
    // the "/Type /Pages" tree node.
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // One page of table, then the charts of 現金 and 売上.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 3);
}

TEST_F(TrendMode, TheCsvIsTheMovementByItsSideInTheEncodingAsked) {
    const RunResult utf8 = RunMototyou(args({"--year", "2014", "--of", "movement"}));
    ASSERT_EQ(utf8.status, 0) << utf8.err.toStdString();
    // Row 1, after the header, is 現金: the columns run April 2014 to March 2015 and then the total,
    // so the May slip gives 0, 500, ten zeros, and 500.
    EXPECT_EQ(QString::fromUtf8(utf8.out).split('\n')[1],
              QStringLiteral("現金,0,500,0,0,0,0,0,0,0,0,0,0,500"));
    const RunResult cp932 = RunMototyou(args({"--year", "2014", "--encoding", "cp932"}));
    EXPECT_EQ(cp932.status, 0);
    // The cp932 output must equal, byte for byte, the UTF-8 output of the same arguments
    // re-encoded with ledger::EncodeCsv, so the encoding is the only difference.
    EXPECT_EQ(cp932.out, ledger::EncodeCsv(QString::fromUtf8(RunMototyou(args({"--year", "2014"})).out),
                                           ledger::CsvEncoding::Cp932)
                             .bytes);
}

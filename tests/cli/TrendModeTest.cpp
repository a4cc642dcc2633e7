// --trend as a user runs it: what is refused, and the PDF with its charts.
#include "BooksFixture.h"
#include "CsvEncoding.h"

#include <QFile>
#include <QProcess>

namespace {

struct TrendRun {
    int status = -1;
    QByteArray out;
    QString err;
};

TrendRun mototyou(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LANG", "C.UTF-8");
    env.insert("LC_ALL", "C.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MOTOTYOU_PROGRAM), arguments);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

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
    QStringList args(const QStringList& more) const {
        return QStringList{QStringLiteral("--data"), basic(), QStringLiteral("--trend")} + more;
    }
};

TEST_F(TrendMode, RefusedArgumentsSayWhyAndWriteNothing) {
    const QString pdf = basic() + QStringLiteral("t.pdf");
    const struct {
        QStringList arguments;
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
        const TrendRun r = mototyou(args(c.arguments));
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

TEST_F(TrendMode, ThePdfHoldsTheTableAndAChartPerMovingAccount) {
    const QString pdf = basic() + QStringLiteral("t.pdf");
    const TrendRun r = mototyou(args({"--year", "2014", "--of", "movement", "--pdf", pdf}));
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.contains(QStringLiteral("月次推移表（発生額）を印刷しました"))) << r.err.toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // One page of table, then the charts of 現金 and 売上.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 3);
}

TEST_F(TrendMode, TheCsvIsTheMovementByItsSideInTheEncodingAsked) {
    const TrendRun utf8 = mototyou(args({"--year", "2014", "--of", "movement"}));
    ASSERT_EQ(utf8.status, 0) << utf8.err.toStdString();
    EXPECT_EQ(QString::fromUtf8(utf8.out).split('\n')[1],
              QStringLiteral("現金,0,500,0,0,0,0,0,0,0,0,0,0,500"));
    const TrendRun cp932 = mototyou(args({"--year", "2014", "--encoding", "cp932"}));
    EXPECT_EQ(cp932.status, 0);
    EXPECT_EQ(cp932.out, ledger::EncodeCsv(QString::fromUtf8(mototyou(args({"--year", "2014"})).out),
                                           ledger::CsvEncoding::Cp932)
                             .bytes);
}

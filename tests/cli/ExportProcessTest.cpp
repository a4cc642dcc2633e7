// --export as a user runs it: a refusal or an unreadable books file writes
// nothing (an old file stays as it was); a slip whose sides do not agree
// gives a complete file and status 1.
#include "BooksFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

struct ProgramRun {
    int status = -1;
    QByteArray out;
    QString err;
};

ProgramRun mototyou(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MOTOTYOU_PROGRAM), arguments);
    ProgramRun r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.status = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

class ExportProcess : public BooksFixture {
  protected:
    QTemporaryDir outside;
    QString target() const { return outside.filePath(QStringLiteral("out.txt")); }

    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                                {QStringLiteral("売上高"), QStringLiteral("4")}}));
        ASSERT_TRUE(books::WriteFile(target(), "old file\n"));
    }
    void april(const QVector<books::SlipLine>& lines) {
        ASSERT_TRUE(books::WriteSlips(basic(), QStringLiteral("2026"), QStringLiteral("04"), lines));
    }
    ProgramRun exportApril(const QString& format) {
        return mototyou({QStringLiteral("--data"), basic(), QStringLiteral("--export"), format,
                         QStringLiteral("--from"), QStringLiteral("2026-04"), QStringLiteral("--to"),
                         QStringLiteral("2026-04"), QStringLiteral("--out"), target()});
    }
    QByteArray written() const {
        QFile file(target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

TEST_F(ExportProcess, RefusalWritesNothing) {
    april({{QStringLiteral("2026/04/25"),
            QStringLiteral("1000"),
            QStringLiteral("現金"),
            QStringLiteral("売上"),
            {},
            {},
            {}},
           {QStringLiteral("2026/04/25"),
            {},
            {},
            QStringLiteral("返品"),
            {},
            QStringLiteral("売上高"),
            QStringLiteral("-1000")}});
    const ProgramRun r = exportApril(QStringLiteral("yayoi"));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("2026-04 の伝票 1 の 2 行目: 貸方金額 -1000 は負の金額")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("何も書き出していません")));
    EXPECT_EQ(written(), QByteArray("old file\n"));
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.txt")});
}

TEST_F(ExportProcess, UnbalancedSlipGivesACompleteFileAndStatusOne) {
    april({{QStringLiteral("2026/04/25"),
            QStringLiteral("1000"),
            QStringLiteral("現金"),
            QStringLiteral("売上"),
            {},
            QStringLiteral("売上高"),
            QStringLiteral("900")}});
    const ProgramRun r = exportApril(QStringLiteral("hledger"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("2026-04 の伝票 1 の借方と貸方が一致しません")))
        << r.err.toStdString();
    EXPECT_TRUE(written().endsWith(QStringLiteral("    現金  1000 JPY  ; 摘要: 売上, 部門: 0\n"
                                                  "    売上高  -900 JPY  ; 摘要: 売上, 部門: 0\n"
                                                  "    貸借差額  -100 JPY\n\n")
                                       .toUtf8()))
        << written().toStdString();
}

TEST_F(ExportProcess, UnreadableBooksWriteNothing) {
    // A folder where the month's slip file should be: there, but unreadable.
    ASSERT_TRUE(QDir().mkpath(ledger::SlipFilePath(basic(), QStringLiteral("2026年04月現在"))));
    for (const QString& format : {QStringLiteral("hledger"), QStringLiteral("yayoi")}) {
        const ProgramRun r = exportApril(format);
        EXPECT_EQ(r.status, 1) << format.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした")))
            << r.err.toStdString();
        EXPECT_EQ(written(), QByteArray("old file\n"));
    }
}

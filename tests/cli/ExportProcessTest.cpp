// --export as a user runs it: a refusal or an unreadable books file writes
// nothing (an old file stays as it was); a slip whose sides do not agree
// gives a complete file and status 1.
#include "BooksFixture.h"
#include "CsvEncoding.h"
#include "ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <map>

namespace {

// Each test has books in basic() and a target outside them. The target is pre-filled with "old
// file\n", so an unchanged file shows that nothing was written.
class ExportProcess : public BooksFixture {
  protected:
    // The target lives in its own temporary folder. A directory listing there then shows any file
    // an export left behind beside out.txt.
    QTemporaryDir outside;
    QString target() const { return outside.filePath(QStringLiteral("out.txt")); }

    // The chart holds two accounts, 現金 and 売上高, for the slips to use. The old target file is
    // written last.
    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                                {QStringLiteral("売上高"), QStringLiteral("4")}}));
        ASSERT_TRUE(books::WriteFile(target(), "old file\n"));
    }
    // Writes the given lines as the slips of 2026-04 in basic().
    void april(const QVector<books::SlipLine>& lines) {
        ASSERT_TRUE(books::WriteSlips(basic(), QStringLiteral("2026"), QStringLiteral("04"), lines));
    }
    // Exports only April 2026, since --from and --to are both 2026-04, into target().
    RunResult exportApril(const QString& format) {
        return RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--export"), format,
                            QStringLiteral("--from"), QStringLiteral("2026-04"), QStringLiteral("--to"),
                            QStringLiteral("2026-04"), QStringLiteral("--out"), target()});
    }
    // An unopenable or missing file reads as empty bytes, which never equals "old file\n".
    QByteArray written() const {
        QFile file(target());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

// The second line of slip 1 has a credit amount of -1000. The refusal's message names the month,
// the slip and the line.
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
    // The yayoi format is refused with status 2.
    const RunResult r = exportApril(QStringLiteral("yayoi"));
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("2026-04 の伝票 1 の 2 行目: 貸方金額 -1000 は負の金額")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("何も書き出していません")));
    // The old contents are untouched.
    EXPECT_EQ(written(), QByteArray("old file\n"));
    // Hidden files are listed too, so a leftover temporary file beside out.txt would fail the
    // test.
    EXPECT_EQ(QDir(outside.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("out.txt")});
}

// One line with debit 1000 and credit 900. The file is still written, closed by a 貸借差額 posting of
// -100, since 1000 - 900 = 100 must be taken back out.
TEST_F(ExportProcess, UnbalancedSlipGivesACompleteFileAndStatusOne) {
    april({{QStringLiteral("2026/04/25"),
            QStringLiteral("1000"),
            QStringLiteral("現金"),
            QStringLiteral("売上"),
            {},
            QStringLiteral("売上高"),
            QStringLiteral("900")}});
    // The hledger format gives status 1 here, not the refusal's 2.
    const RunResult r = exportApril(QStringLiteral("hledger"));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("2026-04 の伝票 1 の借方と貸方が一致しません")))
        << r.err.toStdString();
    EXPECT_TRUE(written().endsWith(QStringLiteral("    現金  1000 JPY  ; 摘要: 売上, 部門: 0\n"
                                                  "    売上高  -900 JPY  ; 摘要: 売上, 部門: 0\n"
                                                  "    貸借差額  -100 JPY\n\n")
                                       .toUtf8()))
        << written().toStdString();
}

// mkpath makes a directory at the path where the April slip file is read from. The file is there,
// but reading it fails.
TEST_F(ExportProcess, UnreadableBooksWriteNothing) {
    // A folder where the month's slip file should be: there, but unreadable.
    ASSERT_TRUE(QDir().mkpath(ledger::SlipFilePath(basic(), QStringLiteral("2026年04月現在"))));
    // Both formats must fail with status 1 and leave the old file.
    for (const QString& format : {QStringLiteral("hledger"), QStringLiteral("yayoi")}) {
        const RunResult r = exportApril(format);
        EXPECT_EQ(r.status, 1) << format.toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("帳簿のファイルを読めませんでした")))
            << r.err.toStdString();
        EXPECT_EQ(written(), QByteArray("old file\n"));
    }
}

// The journal of books whose names and texts the engines would misread, as a
// user checks it: hledger's strict check passes, and hledger's and ledger's
// balances at the end of April are the trial balance's (残高 on the debit
// side), each account of the chart under its own name, none moved out of April.
TEST_F(ExportProcess, HostileNamesAndTextsPassTheStrictCheckAndAgreeWithTheTrialBalance) {
    // Both programs must be on PATH; otherwise the test is skipped, not failed.
    if (QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty())
        GTEST_SKIP() << "hledger or ledger is not installed (apt-get install hledger ledger)";
    // The ideographic space (U+3000) and the no-break space (U+00A0), used in account names below.
    const QString ideographic(QChar(0x3000)), nbsp(QChar(0x00A0));
    struct Account {
        QString books, journal;
    };
    // Each books name is paired with the name the journal must use. Expected: leading * and !
    // become full-width; a run of U+3000 or U+00A0 becomes one space. 未払:金 becomes 未払：金 and then
    // collides with the existing 未払：金, so it gets （2）; 現金 followed by U+3000 collides with 現金 and
    // also gets （2）.
    const Account accounts[] = {
        {QStringLiteral("現金"), QStringLiteral("現金")},
        {QStringLiteral("*現金"), QStringLiteral("＊現金")},
        {QStringLiteral("!現金"), QStringLiteral("！現金")},
        {QStringLiteral("科") + ideographic + ideographic + QStringLiteral("目"), QStringLiteral("科 目")},
        {QStringLiteral("現金") + ideographic + ideographic + QStringLiteral(";x"),
         QStringLiteral("現金 ;x")},
        {QStringLiteral("普通") + nbsp + nbsp + QStringLiteral("預金"), QStringLiteral("普通 預金")},
        {QStringLiteral("未払:金"), QStringLiteral("未払：金（2）")},
        {QStringLiteral("未払：金"), QStringLiteral("未払：金")},
        {QStringLiteral("現金") + ideographic, QStringLiteral("現金（2）")},
        {QStringLiteral("売上高"), QStringLiteral("売上高")},
    };
    // 売上高 is written with "4" and every other account with "0".
    QVector<books::ChartEntry> chart;
    for (const Account& a : accounts)
        chart.push_back(
            {a.books, a.books == QStringLiteral("売上高") ? QStringLiteral("4") : QStringLiteral("0")});
    ASSERT_TRUE(books::WriteChart(basic(), chart));
    // April's carried-forward balances: *現金 and 売上高, with 5000 on opposite sides, so they balance.
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("*現金"), QStringLiteral("5000"), QStringLiteral("0")},
         {QStringLiteral("売上高"), QStringLiteral("0"), QStringLiteral("5000")}}));
    // 雑費-like postings whose texts carry dates: March, December, 2031.
    QVector<books::SlipLine> slips;
    // Evaluation inside a braced list runs left to right, so the debit string is computed before
    // QString::number(amount) reads amount. Each line is balanced: the nine accounts other than
    // 売上高 get 200, 300, … 1000.
    int amount = 100;
    for (const Account& a : accounts) {
        if (a.books == QStringLiteral("売上高"))
            continue;
        // The descriptions and the division below hold text shaped like dates. If the export let
        // any of them through as a posting date, that posting would leave April and drop out of
        // the balances below.
        books::SlipLine l{QStringLiteral("2026/04/15"),
                          QString::number(amount += 100),
                          a.books,
                          QStringLiteral("3月分 [3/31]"),
                          QStringLiteral("[2026-12-31], date:2030-01-01"),
                          QStringLiteral("売上高"),
                          QString::number(amount)};
        l.division = QStringLiteral("[=2031/02/03]");
        slips.push_back(l);
    }
    april(slips);

    // The export must succeed and report the renaming of 未払:金.
    const RunResult exported = exportApril(QStringLiteral("hledger"));
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    EXPECT_TRUE(exported.err.contains(
        QStringLiteral("「未払:金」→「未払：金（2）」 (「未払：金」と同じ名前になるため)")))
        << exported.err.toStdString();
    // hledger's strict check must accept the written journal.
    const RunResult strict =
        RunProgram(QStringLiteral("hledger"),
                   {QStringLiteral("-f"), target(), QStringLiteral("check"), QStringLiteral("-s")});
    EXPECT_EQ(strict.status, 0) << strict.err.toStdString();

    // The trial balance as the command line writes it: 科目, ..., 借方残高, 貸方残高, ...
    const RunResult tb = RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--month"),
                                      QStringLiteral("2026-04"), QStringLiteral("--trial-balance")});
    ASSERT_EQ(tb.status, 0) << tb.err.toStdString();
    std::map<QString, qint64> expected; // journal name -> balance on the debit side
    // mid(1) skips the trial balance's header row, and the 合計 row is skipped below. Each other row
    // must name an account of the list.
    for (const QString& row : QString::fromUtf8(tb.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        const QStringList cells = row.split(QLatin1Char(','));
        ASSERT_EQ(cells.size(), 9) << row.toStdString();
        if (cells[0] == QStringLiteral("合計"))
            continue;
        const auto a = std::find_if(std::begin(accounts), std::end(accounts),
                                    [&](const Account& a) { return a.books == cells[0]; });
        ASSERT_NE(a, std::end(accounts)) << cells[0].toStdString();
        // The debit-side balance is 借方残高 minus 貸方残高.
        expected[a->journal] = cells[5].toLongLong() - cells[6].toLongLong();
    }
    // Every account of the chart must appear in the trial balance, including *現金, which has a
    // carried-forward balance.
    ASSERT_EQ(expected.size(), std::size(accounts));

    // Only April's postings: one moved to March 31 or to 2030 would be missing.
    const RunResult hledger =
        RunProgram(QStringLiteral("hledger"),
                   {QStringLiteral("-f"), target(), QStringLiteral("balance"), QStringLiteral("-N"),
                    QStringLiteral("-b"), QStringLiteral("2026-04-01"), QStringLiteral("-e"),
                    QStringLiteral("2026-05-01"), QStringLiteral("-O"), QStringLiteral("csv")});
    ASSERT_EQ(hledger.status, 0) << hledger.err.toStdString();
    std::map<QString, qint64> hledgerBalances;
    for (const QString& row : hledger.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1)) {
        // hledger's CSV quotes every cell, so the outer quotes are cut off and the row is split on
        // "\",\"". " JPY" is then removed from the amount.
        const QStringList cells = row.mid(1, row.size() - 2).split(QStringLiteral("\",\""));
        hledgerBalances[cells.value(0)] = cells.value(1).remove(QStringLiteral(" JPY")).toLongLong();
    }
    const RunResult ledger =
        RunProgram(QStringLiteral("ledger"),
                   {QStringLiteral("-f"), target(), QStringLiteral("balance"), QStringLiteral("--flat"),
                    QStringLiteral("--no-total"), QStringLiteral("-b"), QStringLiteral("2026/04/01"),
                    QStringLiteral("-e"), QStringLiteral("2026/05/01")});
    ASSERT_EQ(ledger.status, 0) << ledger.err.toStdString();
    std::map<QString, qint64> ledgerBalances;
    // Each --flat row of ledger is a signed integer amount, " JPY", two spaces, then the full
    // account name.
    static const QRegularExpression ledgerRow(QStringLiteral("^\\s*(-?[0-9]+) JPY  (.+)$"));
    for (const QString& row : ledger.text().split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = ledgerRow.match(row);
        // A row that fails the pattern fails the test.
        EXPECT_TRUE(m.hasMatch()) << row.toStdString();
        ledgerBalances[m.captured(2)] = m.captured(1).toLongLong();
    }
    // operator[] reads a name that is absent as 0, so a missing account fails unless its expected
    // balance is 0.
    for (const auto& [name, balance] : expected) {
        EXPECT_EQ(hledgerBalances[name], balance) << "hledger " << name.toStdString();
        EXPECT_EQ(ledgerBalances[name], balance) << "ledger " << name.toStdString();
    }
    // Run after the lookups, this catches accounts that hledger shows but the trial balance does
    // not have.
    EXPECT_EQ(hledgerBalances.size(), expected.size()) << hledger.out.toStdString();
}

// Books that give an export nothing to write: said, status 1, the old file
// kept (an empty file with status 0 would pass for an export).
TEST_F(ExportProcess, NothingToWriteIsSaidAndTheOldFileStays) {
    // The books have no slips for 2026-05 or 2026-06, and no carried-forward file, which
    // yayoi-opening needs for 2026-04.
    struct Case {
        QStringList arguments;
        QString message;
    };
    const QString out = target();
    const Case cases[] = {
        {{QStringLiteral("hledger"), QStringLiteral("--from"), QStringLiteral("2026-05"),
          QStringLiteral("--to"), QStringLiteral("2026-06")},
         QStringLiteral("2026-05 〜 2026-06 には帳簿がありません (何も書き出していません)")},
        {{QStringLiteral("yayoi"), QStringLiteral("--from"), QStringLiteral("2026-05"),
          QStringLiteral("--to"), QStringLiteral("2026-05")},
         QStringLiteral("2026-05 には帳簿がありません (何も書き出していません)")},
        {{QStringLiteral("yayoi-opening"), QStringLiteral("--year"), QStringLiteral("2026")},
         QStringLiteral("2026 年度の期首残高 (2026-04 の繰越) がありません (何も書き出していません)")},
    };
    // Every case must give status 1 and its message, and leave the old file in place.
    for (const Case& c : cases) {
        const RunResult r =
            RunMototyou(QStringList{QStringLiteral("--data"), basic(), QStringLiteral("--export")} +
                        c.arguments + QStringList{QStringLiteral("--out"), out});
        EXPECT_EQ(r.status, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(written(), QByteArray("old file\n"));
    }
}

// 期首残高 whose sides do not agree: the file is complete with a 貸借差額 row,
// the difference is said and the status is 1, as the hledger export of the
// same books says it.
TEST_F(ExportProcess, OpeningBalancesThatDoNotAgreeAreSaidWithStatusOne) {
    // The 2026-04 carried-forward balances are 1500 and 1000, which differ by 500.
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("1500"), QStringLiteral("0")},
         {QStringLiteral("売上高"), QStringLiteral("0"), QStringLiteral("1000")}}));
    const RunResult opening = RunMototyou({QStringLiteral("--data"), basic(), QStringLiteral("--export"),
                                           QStringLiteral("yayoi-opening"), QStringLiteral("--year"),
                                           QStringLiteral("2026"), QStringLiteral("--out"), target()});
    EXPECT_EQ(opening.status, 1);
    EXPECT_TRUE(opening.err.contains(QStringLiteral("2026-04 の繰越残高の借方と貸方が一致しません")))
        << opening.err.toStdString();
    // The file ends with a CRLF row on 2026/04/01 putting 貸借差額 500 on the 貸方 side. The row is
    // CP932-encoded, as the opening export writes it.
    EXPECT_TRUE(written().endsWith(
        ledger::EncodeCsv(QStringLiteral("2026/04/01,貸借差額,貸方,,,500\r\n"), ledger::CsvEncoding::Cp932)
            .bytes));
    // The hledger export of the same month reports the same disagreement with status 1.
    const RunResult journal = exportApril(QStringLiteral("hledger"));
    EXPECT_EQ(journal.status, 1);
    EXPECT_TRUE(journal.err.contains(QStringLiteral("2026-04 の繰越残高の借方と貸方が一致しません")));
}

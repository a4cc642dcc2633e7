// The journal export checked by the peers themselves: hledger and ledger read
// the file, and their balances per account and month are this program's
// trial balance (残高 on the debit side), on the demo year and on books with
// quirks. Skipped only where the peer program is not installed.
#include "BooksWriter.h"
#include "DemoBooks.h"
#include "Export.h"
#include "MonthText.h"
#include "TrialBalance.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

namespace {

using Balances = std::map<QString, qint64>; // account -> debit-side balance

struct PeerRun {
    int status = -1;
    QString out, err;
};
PeerRun run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    PeerRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The trial balance's 残高 on the debit side, per account name as the journal
// writes it; the difference of its two balance sums on 貸借差額.
Balances trialBalance(const QString& basic, const ledger::Chart& chart, ledger::Month m,
                      const QHash<QString, QString>& journalNames) {
    const auto month = ledger::ParsedMonth::Load(basic, m.label());
    Balances out;
    const ledger::TrialBalance tb = ledger::BuildTrialBalance(*month, chart);
    for (const ledger::TrialBalanceLine& line : tb.lines) {
        EXPECT_TRUE(journalNames.contains(line.account.name)) << line.account.name.toStdString();
        out[journalNames.value(line.account.name)] = line.debitBalance - line.creditBalance;
    }
    return out;
}

// `hledger balance -M -H -O csv`: every month's closing balances.
std::map<QString, Balances> hledgerMonths(const QString& journal) {
    const PeerRun r =
        run(QStringLiteral("hledger"),
            {QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("-M"),
             QStringLiteral("-H"), QStringLiteral("-N"), QStringLiteral("-O"), QStringLiteral("csv")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    std::map<QString, Balances> out;
    QStringList header;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QStringList cells = line.mid(1, line.size() - 2).split(QStringLiteral("\",\""));
        if (header.isEmpty()) {
            header = cells;
            continue;
        }
        for (int i = 1; i < cells.size() && i < header.size(); ++i) {
            QString amount = cells[i];
            amount.remove(QStringLiteral(" JPY"));
            out[header[i]][cells[0]] = amount.toLongLong();
        }
    }
    return out;
}

// `ledger balance --flat -e NEXT-01`: the balances at the end of a month.
Balances ledgerBalances(const QString& journal, ledger::Month m) {
    const ledger::Month next = m.next();
    const PeerRun r =
        run(QStringLiteral("ledger"),
            {QStringLiteral("-f"), journal, QStringLiteral("balance"), QStringLiteral("--flat"),
             QStringLiteral("--no-total"), QStringLiteral("-e"), next.argument() + QStringLiteral("-01")});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    static const QRegularExpression row(QStringLiteral("^\\s*(-?[0-9]+) JPY\\s+(.+)$"));
    Balances out;
    for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = row.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        out[match.captured(2).trimmed()] = match.captured(1).toLongLong();
    }
    return out;
}

// Every account of the trial balance has the peer's balance (0 when the peer lists none).
void expectSame(const Balances& expected, const Balances& peer, const QString& what) {
    for (const auto& [account, balance] : expected) {
        const auto it = peer.find(account);
        EXPECT_EQ(it == peer.end() ? 0 : it->second, balance)
            << what.toStdString() << " " << account.toStdString();
    }
}

class ExportPeer : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString basic() const { return dir.path() + QLatin1Char('/'); }
    QString journal() const { return dir.path() + QStringLiteral("/books.journal"); }

    void SetUp() override {
        if (QStandardPaths::findExecutable(QStringLiteral("hledger")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("ledger")).isEmpty())
            GTEST_SKIP() << "hledger or ledger is not installed (apt-get install hledger ledger)";
    }

    // Exports the months and checks the file with both peers against every
    // month that has books.
    // The export is kept in `exported` when given.
    void checkWithPeers(ledger::Month from, ledger::Month to, bool expectDifferences,
                        ledger::ExportResult* exported = nullptr) {
        const ledger::Chart chart(basic());
        const ledger::ExportResult result = ledger::ExportHledger(basic(), chart, from, to);
        if (exported)
            *exported = result;
        ASSERT_TRUE(result.ok()) << result.refusal.toStdString();
        EXPECT_EQ(result.differences, expectDifferences)
            << result.notes.join(QLatin1Char('\n')).toStdString();
        QFile file(journal());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(result.bytes());
        file.close();

        // Strict: every account and commodity declared.
        const PeerRun check =
            run(QStringLiteral("hledger"), {QStringLiteral("-f"), journal(), QStringLiteral("check"),
                                            QStringLiteral("-s"), QStringLiteral("accounts")});
        ASSERT_EQ(check.status, 0) << check.err.toStdString();
        const std::map<QString, Balances> hledger = hledgerMonths(journal());
        int months = 0;
        for (ledger::Month m = from; m <= to; m = m.next()) {
            const auto month = ledger::ParsedMonth::Load(basic(), m.label());
            if (month->slipFileState() == ledger::FileState::Missing &&
                month->carriedForwardFileState() == ledger::FileState::Missing)
                continue; // a month without books has no trial balance to agree with
            const Balances expected = trialBalance(basic(), chart, m, result.accountNames);
            const auto column = hledger.find(m.argument());
            ASSERT_NE(column, hledger.end()) << m.argument().toStdString();
            expectSame(expected, column->second, QStringLiteral("hledger ") + m.argument());
            expectSame(expected, ledgerBalances(journal(), m), QStringLiteral("ledger ") + m.argument());
            ++months;
        }
        EXPECT_GT(months, 0);
    }
};

} // namespace

TEST_F(ExportPeer, DemoYearAgreesWithTheTrialBalanceEveryMonth) {
    demo::Options options;
    options.fiscalYear = 2026;
    ASSERT_GT(demo::WriteDemoBooks(basic(), options), 500);
    checkWithPeers({2026, 4}, {2027, 3}, false);
}

// The export across a fiscal year's end starts the new year from its own
// carried-forward balances, as the trial balance of April does.
TEST_F(ExportPeer, TwoFiscalYearsAgreeAcrossApril) {
    for (int year : {2025, 2026}) {
        demo::Options options;
        options.fiscalYear = year;
        ASSERT_GT(demo::WriteDemoBooks(basic(), options), 500);
    }
    checkWithPeers({2025, 10}, {2026, 6}, false);
}

// An unbalanced last slip, odd amount texts, a month without books, an
// account name with a colon: the file is complete, the peers agree, the
// difference stands on 貸借差額.
TEST_F(ExportPeer, QuirkBooksAgreeWithTheTrialBalance) {
    using books::SlipLine;
    ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                            {QStringLiteral("普通預金"), QStringLiteral("0")},
                                            {QStringLiteral("材料:陶土"), QStringLiteral("0")},
                                            {QStringLiteral("買掛金"), QStringLiteral("2")},
                                            {QStringLiteral("売上高"), QStringLiteral("4")}}));
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("100000"), QStringLiteral("0")},
         {QStringLiteral("普通預金"), QStringLiteral("500000"), QStringLiteral("0")},
         {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("600000")}}));
    const QVector<SlipLine> april = {
        {QStringLiteral("2026/04/03"), QStringLiteral("5000円"), QStringLiteral("現金"),
         QStringLiteral("販売; 店頭"), QString(), QStringLiteral("売上高"), QStringLiteral("5000円")},
        {QStringLiteral("2026/04/31"), QStringLiteral("2,500円"), QStringLiteral("材料:陶土"),
         QStringLiteral("陶土, 赤"), QStringLiteral("a:b"), QStringLiteral("現金"),
         QStringLiteral("2,500円")},
        {QStringLiteral("2026/04/02"), QStringLiteral("1,200"), QStringLiteral("買掛金"),
         QStringLiteral("支払"), QString(), QStringLiteral("普通預金"), QStringLiteral("1,200")},
        {QStringLiteral("2026/04/20"), QStringLiteral("１２３"), QStringLiteral("現金"),
         QStringLiteral("全角の金額"), QString(), QStringLiteral("売上高"), QStringLiteral("１２３")},
        // The last slip never balances: it runs to the end of the file.
        {QStringLiteral("2026/04/25"), QStringLiteral("1000"), QStringLiteral("現金"), QStringLiteral("売上"),
         QString(), QStringLiteral("売上高"), QStringLiteral("900")},
    };
    ASSERT_TRUE(books::WriteSlips(basic(), QStringLiteral("2026"), QStringLiteral("04"), april));
    // May has no books at all; June carries April's 累計 forward.
    const ledger::Chart chart(basic());
    const auto aprilBooks = ledger::ParsedMonth::Load(basic(), ledger::Month{2026, 4}.label());
    QVector<books::CarriedForward> june;
    for (const ledger::TrialBalanceLine& line : ledger::BuildTrialBalance(*aprilBooks, chart).lines)
        june.push_back({line.account.name, QString::number(line.cumulativeDebit),
                        QString::number(line.cumulativeCredit)});
    ASSERT_TRUE(books::WriteCarriedForward(basic(), QStringLiteral("2026"), QStringLiteral("06"), june));
    ASSERT_TRUE(books::WriteSlips(
        basic(), QStringLiteral("2026"), QStringLiteral("06"),
        {{QStringLiteral("2026/06/10"), QStringLiteral("30000"), QStringLiteral("普通預金"),
          QStringLiteral("入金"), QString(), QStringLiteral("売上高"), QStringLiteral("30000")}}));

    checkWithPeers({2026, 4}, {2026, 6}, true);
    QFile file(journal());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("    貸借差額  -100 JPY\n"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("2026-04-30 (2026-04-2) 陶土, 赤  ; 日付: 2026/04/31\n    材料：陶土  "
                                     "2500 JPY  ; 摘要: 陶土， 赤, 摘要2: a:b, 部門: 0\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026-04-03 (2026-04-1) 販売； 店頭\n")));
}

// Carried-forward balances that do not sum to zero: the opening transaction
// balances on 貸借差額 (hledger refuses it otherwise), and the peers' 貸借差額
// is the trial balance's difference of its 借方残高 and 貸方残高 sums.
TEST_F(ExportPeer, CarriedBalancesThatDoNotAgreeStandOnTheDifferenceAccount) {
    ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                            {QStringLiteral("買掛金"), QStringLiteral("2")},
                                            {QStringLiteral("売上高"), QStringLiteral("4")}}));
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("150000"), QStringLiteral("0")},
         {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("100000")}}));
    ASSERT_TRUE(books::WriteSlips(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("2026/04/10"), QStringLiteral("3000"), QStringLiteral("現金"),
          QStringLiteral("売上"), QString(), QStringLiteral("売上高"), QStringLiteral("3000")}}));
    checkWithPeers({2026, 4}, {2026, 4}, true);

    const ledger::TrialBalance tb = ledger::BuildTrialBalance(
        *ledger::ParsedMonth::Load(basic(), ledger::Month{2026, 4}.label()), ledger::Chart(basic()));
    const qint64 difference = tb.total.debitBalance - tb.total.creditBalance;
    ASSERT_EQ(difference, 50000);
    EXPECT_EQ(hledgerMonths(journal())[QStringLiteral("2026-04")][ledger::DifferenceAccount()], -difference);
    EXPECT_EQ(ledgerBalances(journal(), {2026, 4})[ledger::DifferenceAccount()], -difference);
}

// Names and texts the engines would misread (status marks, runs of Unicode
// spaces, names that come out alike, bracketed dates and a date tag in the
// texts): both peers agree with the trial balance, account by account, and
// every posting stays in its month.
TEST_F(ExportPeer, HostileNamesAndTextsAgreeWithTheTrialBalance) {
    const QString ideographic(QChar(0x3000)), nbsp(QChar(0x00A0));
    const QStringList names = {QStringLiteral("現金"),
                               QStringLiteral("*現金"),
                               QStringLiteral("!現金"),
                               QStringLiteral("科") + ideographic + ideographic + QStringLiteral("目"),
                               QStringLiteral("現金") + ideographic + ideographic + QStringLiteral(";x"),
                               QStringLiteral("普通") + nbsp + nbsp + QStringLiteral("預金"),
                               QStringLiteral("未払:金"),
                               QStringLiteral("未払：金"),
                               QStringLiteral("仮 払"),
                               QStringLiteral("仮  払"),
                               QStringLiteral("現金") + ideographic,
                               QStringLiteral("貸借差額")};
    QVector<books::ChartEntry> chart;
    for (const QString& name : names)
        chart.push_back({name, QStringLiteral("0")});
    chart.push_back({QStringLiteral("売上高"), QStringLiteral("4")});
    ASSERT_TRUE(books::WriteChart(basic(), chart));
    QVector<books::SlipLine> slips;
    int amount = 1;
    for (const QString& name : names) {
        books::SlipLine l{QStringLiteral("2026/04/15"),
                          QString::number(amount *= 2),
                          name,
                          QStringLiteral("3月分 [3/31]"),
                          QStringLiteral("[2026-12-31], date:2030-01-01"),
                          QStringLiteral("売上高"),
                          QString::number(amount)};
        l.division = QStringLiteral("[=2031/02/03]");
        slips.push_back(l);
    }
    ASSERT_TRUE(books::WriteSlips(basic(), QStringLiteral("2026"), QStringLiteral("04"), slips));
    ledger::ExportResult result;
    checkWithPeers({2026, 4}, {2026, 4}, false, &result);
    EXPECT_EQ(QSet<QString>(result.accountNames.begin(), result.accountNames.end()).size(), names.size() + 1);

    // Every posting is dated in April, for hledger and for ledger.
    const PeerRun hledger =
        run(QStringLiteral("hledger"), {QStringLiteral("-f"), journal(), QStringLiteral("register"),
                                        QStringLiteral("-O"), QStringLiteral("csv")});
    ASSERT_EQ(hledger.status, 0) << hledger.err.toStdString();
    const QStringList rows = hledger.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(1);
    EXPECT_EQ(rows.size(), 2 * names.size());
    for (const QString& row : rows)
        EXPECT_TRUE(row.section(QLatin1Char(','), 1, 1) == QStringLiteral("\"2026-04-15\""))
            << row.toStdString();
    const PeerRun ledgerDates =
        run(QStringLiteral("ledger"), {QStringLiteral("-f"), journal(), QStringLiteral("register"),
                                       QStringLiteral("--format"), QStringLiteral("%(date)\n")});
    ASSERT_EQ(ledgerDates.status, 0) << ledgerDates.err.toStdString();
    EXPECT_EQ(ledgerDates.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList(2 * names.size(), QStringLiteral("2026/04/15")));
    const PeerRun effective =
        run(QStringLiteral("ledger"),
            {QStringLiteral("-f"), journal(), QStringLiteral("register"), QStringLiteral("--effective"),
             QStringLiteral("--format"), QStringLiteral("%(date)\n")});
    EXPECT_EQ(effective.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts),
              QStringList(2 * names.size(), QStringLiteral("2026/04/15")));
}

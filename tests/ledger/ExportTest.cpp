// The exports' own rules on small books: the journal's order, 弥生's rows
// exactly as the format wants them (flags, columns, CP932 bytes), what the
// format cannot hold refused with nothing written, and the opening balances.
#include "Export.h"
#include "BooksFixture.h"
#include "CsvEncoding.h"

namespace {

using books::SlipLine;

SlipLine line(const QString& date, const QString& debitAmount, const QString& debitAccount,
              const QString& description, const QString& creditAccount, const QString& creditAmount,
              const QString& text2 = {}) {
    return {date, debitAmount, debitAccount, description, text2, creditAccount, creditAmount};
}

class ExportBooks : public BooksFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                                {QStringLiteral("普通預金"), QStringLiteral("0")},
                                                {QStringLiteral("買掛金"), QStringLiteral("2")},
                                                {QStringLiteral("売上高"), QStringLiteral("4")}}));
    }
    void april(const QVector<SlipLine>& lines) {
        ASSERT_TRUE(books::WriteSlips(basic(), QStringLiteral("2026"), QStringLiteral("04"), lines));
    }
    ledger::ExportResult yayoi() {
        return ledger::ExportYayoi(basic(), ledger::Chart(basic()), {2026, 4}, {2026, 4});
    }
    static QByteArray cp932(const QString& text) {
        return ledger::EncodeCsv(text, ledger::CsvEncoding::Cp932).bytes;
    }
};

} // namespace

// By day, then the slip's number; a day its month does not have (4/31, no
// date) after the last day, booked on it.
TEST_F(ExportBooks, JournalOrderIsDayThenSlipWithStrayDatesLast) {
    const QString d = QStringLiteral("100");
    april({line(QStringLiteral("2026/04/05"), d, QStringLiteral("現金"), {}, QStringLiteral("売上高"), d),
           line(QStringLiteral("2026/04/31"), d, QStringLiteral("現金"), {}, QStringLiteral("売上高"), d),
           line(QStringLiteral("2026/04/03"), d, QStringLiteral("現金"), {}, QStringLiteral("売上高"), d),
           line(QString(), d, QStringLiteral("現金"), {}, QStringLiteral("売上高"), d),
           line(QStringLiteral("2026/04/03"), d, QStringLiteral("現金"), {}, QStringLiteral("売上高"), d)});
    const auto month = ledger::ParsedMonth::Load(basic(), ledger::Month{2026, 4}.label());
    const std::vector<ledger::JournalSlip> order = ledger::JournalSlipOrder(*month);
    struct Expected {
        int slip, day;
        bool late;
    };
    const Expected expected[] = {{3, 3, false}, {5, 3, false}, {1, 5, false}, {2, 30, true}, {4, 30, true}};
    ASSERT_EQ(order.size(), std::size(expected));
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(month->slips().slips[static_cast<size_t>(order[i].index)].number, expected[i].slip) << i;
        EXPECT_EQ(order[i].day, expected[i].day) << i;
        EXPECT_EQ(order[i].late, expected[i].late) << i;
    }
}

// One, two and five lines, with lines that carry one side only: 2111 alone,
// 2110 / 2100 / 2101 for first, middle and last; an empty side is an empty
// account with 0; 摘要 and 摘要2 together.
TEST_F(ExportBooks, YayoiRowsOfOneTwoAndFiveLineSlips) {
    const QString d26 = QStringLiteral("2026/04/26");
    april({line(QStringLiteral("2026/04/10"), QStringLiteral("1,000"), QStringLiteral("現金"),
                QStringLiteral("現金売上"), QStringLiteral("売上高"), QStringLiteral("1000"),
                QStringLiteral("店頭")),
           line(QStringLiteral("2026/04/12"), QStringLiteral("2000"), QStringLiteral("現金"),
                QStringLiteral("仕入 \"土\""), QStringLiteral("買掛金"), QStringLiteral("3000")),
           line(QString(), QStringLiteral("1000"), QStringLiteral("普通預金"), QStringLiteral("同, 振込"), {},
                {}),
           line(d26, QStringLiteral("300000"), QStringLiteral("現金"), QStringLiteral("給与"),
                QStringLiteral("買掛金"), QStringLiteral("20000")),
           line(d26, {}, {}, QStringLiteral("給与"), QStringLiteral("買掛金"), QStringLiteral("10000")),
           line(d26, {}, {}, QStringLiteral("給与"), QStringLiteral("普通預金"), QStringLiteral("260000")),
           line(d26, QStringLiteral("5000"), QStringLiteral("普通預金"), QStringLiteral("給与"),
                QStringLiteral("現金"), QStringLiteral("5000")),
           line(d26, {}, {}, QStringLiteral("給与"), QStringLiteral("現金"), QStringLiteral("10000"))});
    const ledger::ExportResult result = yayoi();
    ASSERT_TRUE(result.ok()) << result.refusal.toStdString();
    EXPECT_FALSE(result.differences);
    EXPECT_EQ(result.slips, 3);
    const QString expected =
        QStringLiteral("2111,1,,2026/04/10,現金,,,,1000,,売上高,,,,1000,,現金売上 店頭,,,0,,,0,0,no\r\n"
                       "2110,2,,2026/04/12,現金,,,,2000,,買掛金,,,,3000,,\"仕入 \"\"土\"\"\",,,0,,,0,0,no\r\n"
                       "2101,2,,2026/04/12,普通預金,,,,1000,,,,,,0,,\"同, 振込\",,,0,,,0,0,no\r\n"
                       "2110,3,,2026/04/26,現金,,,,300000,,買掛金,,,,20000,,給与,,,0,,,0,0,no\r\n"
                       "2100,3,,2026/04/26,,,,,0,,買掛金,,,,10000,,給与,,,0,,,0,0,no\r\n"
                       "2100,3,,2026/04/26,,,,,0,,普通預金,,,,260000,,給与,,,0,,,0,0,no\r\n"
                       "2100,3,,2026/04/26,普通預金,,,,5000,,現金,,,,5000,,給与,,,0,,,0,0,no\r\n"
                       "2101,3,,2026/04/26,,,,,0,,現金,,,,10000,,給与,,,0,,,0,0,no\r\n");
    EXPECT_EQ(result.bytes(), cp932(expected));
    // The bytes themselves: 現金 in CP932, 25 columns, CRLF.
    EXPECT_TRUE(result.bytes().startsWith(QByteArrayLiteral("2111,1,,2026/04/10,\x8C\xBB\x8B\xE0,")));
    EXPECT_EQ(result.bytes().left(result.bytes().indexOf('\n') + 1).count(','), 24);
    EXPECT_TRUE(result.bytes().endsWith("0,0,no\r\n"));
}

// A slip whose sides never agree gets a 貸借差額 line on its short side; the
// export says so and is still complete.
TEST_F(ExportBooks, YayoiUnbalancedSlipGetsADifferenceLine) {
    april({line(QStringLiteral("2026/04/25"), QStringLiteral("1000"), QStringLiteral("現金"),
                QStringLiteral("売上"), QStringLiteral("売上高"), QStringLiteral("900"))});
    const ledger::ExportResult result = yayoi();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.differences);
    EXPECT_EQ(result.bytes(),
              cp932(QStringLiteral("2110,1,,2026/04/25,現金,,,,1000,,売上高,,,,900,,売上,,,0,,,0,0,no\r\n"
                                   "2101,1,,2026/04/25,,,,,0,,貸借差額,,,,100,,貸借差額,,,0,,,0,0,no\r\n")));
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes[0].contains(QStringLiteral("2026-04 の伝票 1 の借方と貸方が一致しません")));
}

// 摘要 and 摘要2 are cut to the column's 64 bytes, never inside a character,
// and the cut is said.
TEST_F(ExportBooks, YayoiDescriptionIsCutToItsColumn) {
    april({line(QStringLiteral("2026/04/25"), QStringLiteral("1000"), QStringLiteral("現金"),
                QString(30, QChar(u'あ')), QStringLiteral("売上高"), QStringLiteral("1000"),
                QString(5, QChar(u'い')))});
    const ledger::ExportResult result = yayoi();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.bytes().contains(
        cp932(QStringLiteral(",,") + QString(30, QChar(u'あ')) + QStringLiteral(" い,,,0,"))));
    ASSERT_EQ(result.notes.size(), 1);
    EXPECT_TRUE(result.notes[0].contains(QStringLiteral("伝票 1 の 1 行目: 摘要を 64 バイトで切りました")));
}

// What the format cannot hold refuses the export with the slip and line named.
TEST_F(ExportBooks, YayoiRefusesWhatTheFormatCannotHold) {
    const QString ok = QStringLiteral("1000");
    const QString longName = QStringLiteral("あいうえおかきくけこさしす"); // 26 bytes
    struct Case {
        const char* what;
        SlipLine second; // the slip's second line; the first is 現金 1000 on the debit side alone
        QString message;
    } cases[] = {
        {"negative amount", line({}, {}, {}, {}, QStringLiteral("売上高"), QStringLiteral("-1000")),
         QStringLiteral("貸方金額 -1000 は負の金額")},
        {"twelve digits", line({}, {}, {}, {}, QStringLiteral("売上高"), QStringLiteral("100000000000")),
         QStringLiteral("貸方金額 100,000,000,000 が 11 桁を超えます")},
        {"long account", line({}, {}, {}, {}, longName, ok),
         QStringLiteral("貸方科目「%1」が 24 バイト").arg(longName)},
        {"outside CP932", line({}, {}, {}, QStringLiteral("商標™"), QStringLiteral("売上高"), ok),
         QStringLiteral("CP932 で表せない文字「™」")},
    };
    for (const Case& c : cases) {
        april({line(QStringLiteral("2026/04/25"), ok, QStringLiteral("現金"), {}, {}, {}), c.second});
        const ledger::ExportResult result = yayoi();
        EXPECT_TRUE(result.bytes().isEmpty()) << c.what;
        EXPECT_TRUE(result.refusal.contains(QStringLiteral("2026-04 の伝票 1 の 2 行目"))) << c.what;
        EXPECT_TRUE(result.refusal.contains(c.message)) << c.what << ": " << result.refusal.toStdString();
    }
}

// 期首残高: the balances carried into April, each on its side (one that went
// to the other side is written there), 期首日 on every row.
TEST_F(ExportBooks, YayoiOpeningBalances) {
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("150000"), QStringLiteral("0")},
         {QStringLiteral("普通預金"), QStringLiteral("0"), QStringLiteral("5000")},
         {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("145000")}}));
    const ledger::ExportResult result = ledger::ExportYayoiOpening(basic(), ledger::Chart(basic()), 2026);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.bytes(), cp932(QStringLiteral("2026/04/01,現金,借方,,,150000\r\n"
                                                   "2026/04/01,普通預金,貸方,,,5000\r\n"
                                                   "2026/04/01,買掛金,貸方,,,145000\r\n")));
}

// The journal names every account it had to rename and every difference.
TEST_F(ExportBooks, HledgerNotesRenamedAccountsAndDifferences) {
    ASSERT_TRUE(books::WriteChart(basic(), {{QStringLiteral("現金"), QStringLiteral("0")},
                                            {QStringLiteral("前払:保険  年払"), QStringLiteral("0")}}));
    april({line(QStringLiteral("2026/04/25"), QStringLiteral("1000"), QStringLiteral("前払:保険  年払"),
                QStringLiteral("保険料"), QStringLiteral("現金"), QStringLiteral("900"))});
    const ledger::ExportResult result =
        ledger::ExportHledger(basic(), ledger::Chart(basic()), {2026, 4}, {2026, 4});
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.differences);
    const QString text = QString::fromUtf8(result.bytes());
    EXPECT_TRUE(text.contains(QStringLiteral("2026-04-25 (2026-04-1) 保険料\n"
                                             "    前払：保険 年払  1000 JPY  ; 摘要: 保険料, 部門: 0\n"
                                             "    現金  -900 JPY  ; 摘要: 保険料, 部門: 0\n"
                                             "    貸借差額  -100 JPY\n")))
        << text.toStdString();
    EXPECT_TRUE(result.notes.contains(
        QStringLiteral("勘定科目名を書き換えました: 「前払:保険  年払」→「前払：保険 年払」")));
    EXPECT_EQ(result.notes.filter(QStringLiteral("貸借差額")).size(), 1);
}

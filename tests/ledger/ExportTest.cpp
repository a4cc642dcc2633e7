// The exports' own rules on small books: the journal's order, 弥生's rows
// exactly as the format wants them (flags, columns, CP932 bytes), what the
// format cannot hold refused with nothing written, and the opening balances.
#include "Export.h"
#include "BooksFixture.h"
#include "CsvEncoding.h"
#include "JournalOrder.h"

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

namespace {

// A one-line slip of April: the account debited against 現金.
SlipLine debitOf(const QString& account, int amount) {
    const QString a = QString::number(amount);
    return line(QStringLiteral("2026/04/10"), a, account, QStringLiteral("振替"), QStringLiteral("現金"), a);
}

ledger::ExportResult hledgerApril(const QString& basic) {
    return ledger::ExportHledger(basic, ledger::Chart(basic), {2026, 4}, {2026, 4});
}

} // namespace

// Names hledger or ledger would read otherwise: a status mark, runs of
// Unicode spaces (which end a name in hledger), and names that come out the
// same once made safe. Every name of the books is its own account in the
// journal; a name that needs no change keeps it, and each change is said.
TEST_F(ExportBooks, HledgerWritesEveryAccountApartUnderANameTheEnginesRead) {
    const QString nbsp(QChar(0x00A0)), ideographic(QChar(0x3000));
    struct Case {
        QString books, journal;
    };
    const Case cases[] = {
        {QStringLiteral("現金"), QStringLiteral("現金")},
        {QStringLiteral("*現金"), QStringLiteral("＊現金")},
        {QStringLiteral("!前払金"), QStringLiteral("！前払金")},
        {QStringLiteral("科") + ideographic + ideographic + QStringLiteral("目"), QStringLiteral("科 目")},
        {QStringLiteral("預り") + ideographic + ideographic + QStringLiteral(";x"),
         QStringLiteral("預り ;x")},
        {QStringLiteral("普通") + nbsp + nbsp + QStringLiteral("預金"), QStringLiteral("普通 預金")},
        {QStringLiteral("未払:金"), QStringLiteral("未払：金（2）")}, // gives way to the name as it stands
        {QStringLiteral("未払：金"), QStringLiteral("未払：金")},
        {QStringLiteral("仮 払"), QStringLiteral("仮 払")},
        {QStringLiteral("仮  払"), QStringLiteral("仮 払（2）")},
        {QStringLiteral("現金") + ideographic, QStringLiteral("現金（2）")},
        {QStringLiteral("貸借差額"), QStringLiteral("貸借差額（2）")}, // the differences keep their own
    };
    QVector<books::ChartEntry> chart;
    QVector<SlipLine> slips;
    int amount = 1;
    for (const Case& c : cases) {
        chart.push_back({c.books, QStringLiteral("0")});
        slips.push_back(debitOf(c.books, amount *= 2));
    }
    ASSERT_TRUE(books::WriteChart(basic(), chart));
    // A slip whose sides differ, so that 貸借差額 itself is used.
    slips.push_back(
        line(QStringLiteral("2026/04/20"), QStringLiteral("5"), QStringLiteral("現金"), {}, {}, {}));
    april(slips);
    const ledger::ExportResult result = hledgerApril(basic());
    ASSERT_TRUE(result.ok());
    const QString text = QString::fromUtf8(result.bytes());
    QSet<QString> written;
    for (const Case& c : cases) {
        EXPECT_EQ(result.accountNames.value(c.books), c.journal) << c.books.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\naccount %1\n").arg(c.journal)))
            << c.journal.toStdString();
        written.insert(c.journal);
        if (c.books != c.journal) {
            EXPECT_EQ(result.notes.filter(QStringLiteral("「%1」→「%2」").arg(c.books, c.journal)).size(), 1)
                << c.books.toStdString() << "\n"
                << result.notes.join(QLatin1Char('\n')).toStdString();
        }
    }
    EXPECT_EQ(written.size(), static_cast<qsizetype>(std::size(cases)));
    EXPECT_TRUE(result.notes.contains(QStringLiteral(
        "勘定科目名を書き換えました: 「未払:金」→「未払：金（2）」 (「未払：金」と同じ名前になるため)")));
    EXPECT_TRUE(
        result.notes.contains(QStringLiteral("勘定科目名を書き換えました: 「貸借差額」→「貸借差額（2）」 "
                                             "(差額を計上する「貸借差額」と同じ名前になるため)")));
    // The chart's order in the declarations, the differences' account after it.
    EXPECT_TRUE(text.contains(QStringLiteral("account 現金\naccount ＊現金\naccount ！前払金\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("account 貸借差額（2）\naccount 貸借差額\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    ＊現金  4 JPY  ;")));
    EXPECT_TRUE(text.contains(QStringLiteral("    貸借差額  -5 JPY\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("    貸借差額（2）  4096 JPY  ;")));
}

// A bracketed date anywhere in a posting's comment is that posting's date
// for hledger ("[3/31]", "[2026-12-31]", "[=2031/02/03]"), a comma starts a
// tag of its own ("date:" moves the posting): texts are written so that
// neither engine reads them, in posting comments and in the date comment.
TEST_F(ExportBooks, HledgerCommentsHoldNoDateTheEnginesRead) {
    SlipLine sale = line(QStringLiteral("2026/04/10"), QStringLiteral("100"), QStringLiteral("現金"),
                         QStringLiteral("3月分 [3/31]"), QStringLiteral("売上高"), QStringLiteral("100"),
                         QStringLiteral("[2026-12-31], date:2030-01-01"));
    sale.division = QStringLiteral("[=2031/02/03]");
    // A date that is no day of April: written as the comment 日付.
    const SlipLine late = line(QStringLiteral("[=2031/02/03] 4/31"), QStringLiteral("100"),
                               QStringLiteral("現金"), {}, QStringLiteral("売上高"), QStringLiteral("100"));
    april({sale, late});
    const ledger::ExportResult result = hledgerApril(basic());
    ASSERT_TRUE(result.ok());
    const QString text = QString::fromUtf8(result.bytes());
    EXPECT_TRUE(text.contains(QStringLiteral("2026-04-10 (2026-04-1) 3月分 [3/31]\n"
                                             "    現金  100 JPY  ; 摘要: 3月分 ［3/31］, 摘要2: "
                                             "［2026-12-31］， date:2030-01-01, 部門: ［=2031/02/03］\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2026-04-30 (2026-04-2)  ; 日付: ［=2031/02/03］ 4/31\n")))
        << text.toStdString();
    // The file starts by declaring its one commodity, as hledger's strict check wants.
    EXPECT_TRUE(text.contains(QStringLiteral(")\n\ncommodity JPY\n\naccount 現金\n"))) << text.toStdString();
}

// A rounded amount is said once per amount, with its side, in both formats.
TEST_F(ExportBooks, RoundingIsSaidOncePerAmountWithItsSide) {
    april({line(QStringLiteral("2026/04/10"), QStringLiteral("12.5"), QStringLiteral("現金"), {},
                QStringLiteral("売上高"), QStringLiteral("12.5"))});
    for (const ledger::ExportResult& result : {hledgerApril(basic()), yayoi()}) {
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.notes,
                  QStringList({QStringLiteral("2026-04 の伝票 1 の 1 行目: 借方金額「12.5」を 13 円として"
                                              "書き出しました (1 円未満は四捨五入)"),
                               QStringLiteral("2026-04 の伝票 1 の 1 行目: 貸方金額「12.5」を 13 円として"
                                              "書き出しました (1 円未満は四捨五入)")}));
    }
}

// The 貸借差額 row is an amount like every other: 11 digits at most.
TEST_F(ExportBooks, YayoiRefusesADifferenceBeyondElevenDigits) {
    const QString most = QStringLiteral("99,999,999,999");
    april({line(QStringLiteral("2026/04/25"), most, QStringLiteral("現金"), {}, {}, {}),
           line({}, most, QStringLiteral("普通預金"), {}, {}, {})});
    const ledger::ExportResult result = yayoi();
    EXPECT_TRUE(result.bytes().isEmpty());
    EXPECT_EQ(result.refusal, QStringLiteral("弥生インポート形式に書き出せません: 2026-04 の伝票 1: 貸借差額 "
                                             "199,999,999,998 が 11 桁を超えます"));
}

// Opening balances whose sides do not agree are written with their
// difference on 貸借差額's row, said, as the journal export does.
TEST_F(ExportBooks, YayoiOpeningBalancesThatDoNotAgreeGetADifferenceRow) {
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("150000"), QStringLiteral("0")},
         {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("100000")}}));
    const ledger::ExportResult result = ledger::ExportYayoiOpening(basic(), ledger::Chart(basic()), 2026);
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.differences);
    EXPECT_EQ(result.bytes(), cp932(QStringLiteral("2026/04/01,現金,借方,,,150000\r\n"
                                                   "2026/04/01,買掛金,貸方,,,100000\r\n"
                                                   "2026/04/01,貸借差額,貸方,,,50000\r\n")));
    EXPECT_EQ(result.notes,
              QStringList{QStringLiteral("2026-04 の繰越残高の借方と貸方が一致しません (借方 "
                                         "150,000、貸方 100,000): 差額を 貸借差額 の行にしました")});
}

// Books that give a format nothing to write: said, and no bytes (an empty
// file would pass for an export).
TEST_F(ExportBooks, NothingToWriteIsSaidAndWritesNothing) {
    const QString basic = this->basic();
    auto hledger = [&] { return ledger::ExportHledger(basic, ledger::Chart(basic), {2026, 5}, {2026, 6}); };
    auto yayoiMay = [&] { return ledger::ExportYayoi(basic, ledger::Chart(basic), {2026, 5}, {2026, 6}); };
    auto opening = [&] { return ledger::ExportYayoiOpening(basic, ledger::Chart(basic), 2026); };
    struct Case {
        const char* what;
        std::function<ledger::ExportResult()> run;
        QString nothing; // empty: a file is written
    };
    const std::vector<Case> noBooks = {
        {"hledger over months without books", hledger,
         QStringLiteral("2026-05 〜 2026-06 には帳簿がありません")},
        {"yayoi over months without books", yayoiMay,
         QStringLiteral("2026-05 〜 2026-06 には帳簿がありません")},
        {"opening balances without April's", opening,
         QStringLiteral("2026 年度の期首残高 (2026-04 の繰越) がありません")},
    };
    for (const Case& c : noBooks) {
        const ledger::ExportResult result = c.run();
        EXPECT_EQ(result.nothing, c.nothing) << c.what;
        EXPECT_FALSE(result.ok()) << c.what;
        EXPECT_TRUE(result.bytes().isEmpty()) << c.what;
    }
    // June carries balances forward and holds no slip: the journal starts
    // from them, 弥生's journal has nothing.
    ASSERT_TRUE(
        books::WriteCarriedForward(basic, QStringLiteral("2026"), QStringLiteral("06"),
                                   {{QStringLiteral("現金"), QStringLiteral("100"), QStringLiteral("0")},
                                    {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("100")}}));
    EXPECT_TRUE(hledger().ok());
    EXPECT_EQ(yayoiMay().nothing, QStringLiteral("2026-05 〜 2026-06 の帳簿には伝票がありません"));
    EXPECT_TRUE(yayoiMay().bytes().isEmpty());
}

// Carried-forward balances that do not sum to zero: the opening
// transaction balances on 貸借差額, said once.
TEST_F(ExportBooks, HledgerCarriedBalancesThatDoNotAgreePostTheirDifference) {
    ASSERT_TRUE(books::WriteCarriedForward(
        basic(), QStringLiteral("2026"), QStringLiteral("04"),
        {{QStringLiteral("現金"), QStringLiteral("150000"), QStringLiteral("0")},
         {QStringLiteral("買掛金"), QStringLiteral("0"), QStringLiteral("100000")}}));
    const ledger::ExportResult result = hledgerApril(basic());
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result.differences);
    EXPECT_TRUE(QString::fromUtf8(result.bytes())
                    .endsWith(QStringLiteral("2026-04-01 前期繰越\n"
                                             "    現金  150000 JPY\n"
                                             "    買掛金  -100000 JPY\n"
                                             "    貸借差額  -50000 JPY\n\n")))
        << result.bytes().toStdString();
    EXPECT_EQ(result.notes,
              QStringList{QStringLiteral(
                  "2026-04 の繰越残高の借方と貸方が一致しません: 差額 50,000 を 貸借差額 に計上しました")});
}

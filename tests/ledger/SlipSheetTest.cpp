/*
 * Writes three May 2014 slips into the fixture's books, loads the month, and reads the slips back
 * one at a time as sheets. Each sheet holds its number, date, end state and lines, with amounts
 * parsed from texts such as "12,000" and "5000円". SlipReport turns a sheet into rows, and
 * ReportCsv writes them with a closing 合計 row.
 */
#include "SlipSheet.h"
#include "BooksFixture.h"
#include "MonthReports.h"

using books::SlipLine;

class SlipSheetTest : public BooksFixture {
  protected:
    // Loads the month by its folder name on each call, so it must run after WriteSlips for the
    // load to see the written file.
    std::shared_ptr<const ledger::ParsedMonth> may() {
        return ledger::ParsedMonth::Load(basic(), QStringLiteral("2014年05月現在"));
    }
};

TEST_F(SlipSheetTest, EverySlipLineWithAmountsAsTheLedgerReadsThem) {
    books::WriteSlips(
        basic(), "2014", "05",
        {{QStringLiteral("2014/05/01"),
          QStringLiteral("100"),
          QStringLiteral("現金"),
          QStringLiteral("一枚目"),
          {},
          QStringLiteral("売上"),
          QStringLiteral("100")},
         // Slip 2: one debit, two credits, one of them "5000円" (read as 5000).
         {QStringLiteral("2014/05/09"), QStringLiteral("12,000"), QStringLiteral("給料"),
          QStringLiteral("5月分, 3名"), QStringLiteral("\"総務\""), QStringLiteral("預り金"),
          QStringLiteral("5000円"), QStringLiteral("12")},
         {{}, {}, {}, QStringLiteral("振込"), {}, QStringLiteral("普通預金"), QStringLiteral("7,000")},
         // Slip 3 never balances: the file holds one line of it.
         {QStringLiteral("2014/05/20"), QStringLiteral("3"), QStringLiteral("現金"), {}, {}, {}, {}}});
    const auto month = may();

    // Slips are numbered from 1 in file order. Slip 2 is the two file lines from 2014/05/09, the
    // second of which has no date and continues it.
    const std::optional<ledger::SlipSheet> two = ledger::ReadSlipSheet(*month, 2);
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(two->number, 2);
    EXPECT_EQ(two->date, QStringLiteral("2014/05/09"));
    EXPECT_EQ(two->end, ledger::SlipEnd::Balanced);
    ASSERT_EQ(two->lines.size(), 2u);
    // The continuation line has no debit account, so its debit amount is nullopt rather than 0.
    // Its credit "7,000" reads as 7000, and with no eighth field its 部門 shows as "0".
    EXPECT_EQ(two->lines[1], (ledger::SlipSheetLine{2,
                                                    {},
                                                    std::nullopt,
                                                    QStringLiteral("振込"),
                                                    {},
                                                    QStringLiteral("普通預金"),
                                                    7000,
                                                    QStringLiteral("0")}));
    // A field holding a comma or a quote is quoted, with inner quotes doubled. The 合計 row sets
    // 12000 against 5000 + 7000 = 12000, and the missing debit amount of row 2 stays blank.
    EXPECT_EQ(ledger::ReportCsv(ledger::SlipReport(*two, {})),
              QStringLiteral("行,借方科目,借方金額,摘要,摘要2,貸方科目,貸方金額,部門\n"
                             "1,給料,12000,\"5月分, 3名\",\"\"\"総務\"\"\",預り金,5000,12\n"
                             "2,,,振込,,普通預金,7000,0\n"
                             "合計,,12000,,,,12000,\n"));

    const std::optional<ledger::SlipSheet> three = ledger::ReadSlipSheet(*month, 3);
    ASSERT_TRUE(three.has_value());
    // Slip 3 has a debit of 3 and no credit before the file ends, so it ends with EndOfFile and
    // its credit total is 0.
    EXPECT_EQ(three->end, ledger::SlipEnd::EndOfFile);
    EXPECT_EQ(ledger::ReportCsv(ledger::SlipReport(*three, {})),
              QStringLiteral("行,借方科目,借方金額,摘要,摘要2,貸方科目,貸方金額,部門\n"
                             "1,現金,3,,,,,0\n"
                             "合計,,3,,,,0,\n"));
    // Numbers below 1 and past the third slip find no sheet.
    for (int missing : {0, -1, 4, 1000})
        EXPECT_FALSE(ledger::ReadSlipSheet(*month, missing).has_value()) << missing;
}

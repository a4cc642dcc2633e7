#include "LedgerCsv.h"
#include "BooksFixture.h"

class LedgerCsvTest : public BooksFixture {};

TEST_F(LedgerCsvTest, WholeLedgerWithQuotingAndPlainAmounts) {
    books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1200000", "0"}});
    books::WriteSlips(basic(), "2014", "04",
                      {{"2014/04/02", "1,500", "現金", "売上, 店頭", "A社", "売上", "1,500"},
                       {"2014/04/03", "2,000", "仕入", "仕入 \"特価\"", "", "現金", "2,000"},
                       {"2014/04/04", "12", "消耗品費", "", "", "現金", "12"}});
    const Built b = build(QStringLiteral("2014年04月現在"), QStringLiteral("現金"));
    EXPECT_EQ(ledger::LedgerCsv(b.Cell, b.totals),
              QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"
                             ",,,前　期　繰　越,,1200000,0,1200000\n"
                             "04/02,売上,0,\"売上, 店頭\",A社,1500,0,1201500\n"
                             "04/03,仕入,0,\"仕入 \"\"特価\"\"\",,0,2000,1199500\n"
                             "04/04,消耗品費,0,,,0,12,1199488\n"
                             ",,,当月合計,,1500,2012,\n"
                             ",,,累計,,1201500,2012,\n"));
}

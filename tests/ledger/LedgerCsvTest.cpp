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

// A text cell that a spreadsheet would open as a formula keeps its text behind
// a leading ' inside the quotes; anything else is written as before.
TEST(CsvFieldTest, FormulaStartsAreKeptAsText) {
    struct Case {
        QString text;
        QString field;
    };
    const Case cases[] = {
        {"=2+3", "\"'=2+3\""},
        {"=HYPERLINK(\"http://example.invalid\",\"押す\")",
         "\"'=HYPERLINK(\"\"http://example.invalid\"\",\"\"押す\"\")\""},
        {"+81 3 1234", "\"'+81 3 1234\""},
        {"-5000", "\"'-5000\""}, // a text cell (a 摘要) that looks like an amount stays text
        {"@SUM(A1:A9)", "\"'@SUM(A1:A9)\""},
        {"\t=1+1", "\"'\t=1+1\""},
        {"\r=1+1", "\"'\r=1+1\""},
        {"-", "\"'-\""},
        // Not formula starts: as before.
        {"", ""},
        {"売上, 店頭", "\"売上, 店頭\""},
        {"a=b", "a=b"},
        {" =1+1", " =1+1"},
        {"\n=1+1", "\"\n=1+1\""},
        {"'既に", "'既に"},
        // Full-width forms open as text in a spreadsheet: a 摘要 "＠1,200×3" stays as written.
        {"＝2+3", "＝2+3"},
        {"＠1,200×3", "\"＠1,200×3\""},
        {"－5000", "－5000"},
        {"＋手数料", "＋手数料"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ledger::CsvField(c.text), c.field) << c.text.toStdString();
    // Amount cells never go through the guard: a negative amount is a number.
    EXPECT_EQ(ledger::CsvAmount(QStringLiteral("-5000")), QStringLiteral("-5000"));
    EXPECT_EQ(ledger::CsvAmount(QStringLiteral("-1,500")), QStringLiteral("-1500"));
}

TEST_F(LedgerCsvTest, FormulaTextsFromTheBooksAreGuardedAndAmountsStayNumbers) {
    books::WriteCarriedForward(basic(), "2014", "04", {{QStringLiteral("現金"), "1000", "0"}});
    books::SlipLine hostile{"2014/04/02", "-5000", "現金", "=2+3", "@外部", "+売上", "-5000"};
    hostile.division = QStringLiteral("-1");
    books::WriteSlips(basic(), "2014", "04", {hostile});
    const Built b = build(QStringLiteral("2014年04月現在"), QStringLiteral("現金"));
    EXPECT_EQ(ledger::LedgerCsv(b.Cell, b.totals),
              QStringLiteral("日付,科目,部門,摘要,摘要2,借方,貸方,残高\n"
                             ",,,前　期　繰　越,,1000,0,1000\n"
                             "04/02,\"'+売上\",\"'-1\",\"'=2+3\",\"'@外部\",-5000,0,-4000\n"
                             ",,,当月合計,,-5000,0,\n"
                             ",,,累計,,-4000,0,\n"));
}

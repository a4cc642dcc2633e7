/*
 * Checks ledger::ReadAccount, which turns one month's parsed slips into rows for a single account
 * in a TextTable. Each read clears the table, loads May 2014 afresh through ParsedMonth::Load with
 * a division, and reads one account. rows() then renders every used row as its contra account,
 * debit and credit. The cases cover how the contra is chosen (諸口 when the other side has more than
 * one account), slips spread over several lines, which line each field comes from, an unbalanced
 * slip, an empty name, the division filter, and cut or damaged files.
 */
#include "BooksFixture.h"
#include "BooksWriter.h"
#include "Ledger.h"

#include <QDir>

using books::SlipLine;

namespace {
const QString kMay = QStringLiteral("2014年05月現在");

// Arguments follow the slip line's field order. The second text is always メモ, which column 5 later
// shows, and the division defaults to "0".
SlipLine line(const char* date, const char* debitAmount, const char* debitAccount, const char* description,
              const char* creditAccount, const char* creditAmount, const char* division = "0") {
    return {QString::fromUtf8(date),         QString::fromUtf8(debitAmount), QString::fromUtf8(debitAccount),
            QString::fromUtf8(description),  QStringLiteral("メモ"),         QString::fromUtf8(creditAccount),
            QString::fromUtf8(creditAmount), QString::fromUtf8(division)};
}

// "contra|debit|credit" per ledger row of the account, in slip-file order.
QStringList rows(const TextTable& records) {
    QStringList out;
    // Rows start at 1 and stop at usedRows. The amounts are trimmed because the table holds them
    // padded to 13 characters, as the "        1,000" checked in column 7 shows.
    for (int r = 1; r <= records.usedRows(); ++r)
        out << records.at(r, 2) + "|" + records.at(r, 6).trimmed() + "|" + records.at(r, 7).trimmed();
    return out;
}
} // namespace

class ReadAccountTest : public BooksFixture {
  protected:
    TextTable records{2000, 8};
    QStringList read(const QString& account, int division = 0) {
        // Cleared first because several tests read twice into the same table, and the second
        // account must not inherit the first one's rows.
        records.clear(0, records.rowBound(), 0, 8);
        ledger::ReadAccount(*ledger::ParsedMonth::Load(basic(), kMay, division), account, records);
        return rows(records);
    }
    void write(const QVector<SlipLine>& lines) { books::WriteSlips(basic(), "2014", "05", lines); }
};

TEST_F(ReadAccountTest, ContraAccountsForEachShapeOfSlip) {
    write({
        // one line: A / B
        line("2014/05/01", "1,000", "現金", "売上入金", "売上", "1,000"),
        // one debit, two credits, the single debit on line 1
        line("2014/05/02", "1,000", "現金", "入金", "売上", "600"),
        line("", "", "", "入金内訳", "雑収入", "400"),
        // two debits on line 1 and 2, one credit on line 1
        line("2014/05/03", "600", "仕入", "仕入", "買掛金", "1,000"),
        line("", "400", "消耗品費", "仕入", "", ""),
        // two and two
        line("2014/05/04", "500", "現金", "振替", "売上", "700"),
        line("", "200", "預金", "振替", "雑収入", ""),
        // not involving 現金 or 売上
        line("2014/05/05", "10", "通信費", "切手", "預金", "10"),
    });
    // Slip 5 touches neither account, so 現金 gets rows only from slips 1, 2 and 4, in file order.
    // The side the account is not on reads 0.
    EXPECT_EQ(read(QStringLiteral("現金")), QStringList({"売上|1,000|0", "諸口|1,000|0", "諸口|500|0"}));
    EXPECT_EQ(read(QStringLiteral("売上")), QStringList({"現金|0|1,000", "現金|0|600", "諸口|0|700"}));
    // The second line of slip 4 names 雑収入 with no amount, so its credit stays blank rather than
    // becoming 0.
    EXPECT_EQ(read(QStringLiteral("雑収入")), QStringList({"現金|0|400", "諸口|0|"}));
    EXPECT_EQ(read(QStringLiteral("買掛金")), QStringList({"諸口|0|1,000"}));
    EXPECT_EQ(read(QStringLiteral("消耗品費")), QStringList({"買掛金|400|0"}));
    EXPECT_EQ(read(QStringLiteral("通信費")), QStringList({"預金|10|0"}));
}

TEST_F(ReadAccountTest, SlipsWrittenOnSeveralLinesKeepBothSides) {
    write({
        // one debit and one credit on separate lines
        line("2014/05/06", "300", "現金", "小口入金", "", ""),
        line("", "", "", "小口入金", "預金", "300"),
        // the single credit account on a later line
        line("2014/05/07", "100", "旅費", "出張", "", ""),
        line("", "200", "旅費", "出張", "", ""),
        line("", "", "", "出張精算", "現金", "300"),
    });
    EXPECT_EQ(read(QStringLiteral("現金")),
              QStringList({"預金|300|0", "諸口|0|300"})); // two debit lines: 諸口
    EXPECT_EQ(read(QStringLiteral("預金")), QStringList({"現金|0|300"}));
    EXPECT_EQ(read(QStringLiteral("旅費")), QStringList({"現金|100|0", "現金|200|0"}));
}

TEST_F(ReadAccountTest, RowFieldsComeFromTheirLineAndTheDateFromTheSlipsFirstLine) {
    write({line("2014/05/09", "1,000", "現金", "   入金  ", "", "", "12"),
           line("2099/12/31", "", "", "", "売上", "1,000", "3")});
    read(QStringLiteral("売上"));
    ASSERT_EQ(records.usedRows(), 1);
    EXPECT_EQ(records.at(1, 1), QStringLiteral("05/09"));
    EXPECT_EQ(records.at(1, 3), QStringLiteral("3"));
    EXPECT_EQ(records.at(1, 4), QString()); // a blank description is an ordinary line
    EXPECT_EQ(records.at(1, 5), QStringLiteral("メモ"));
    EXPECT_EQ(records.at(1, 7), QStringLiteral("        1,000"));
    read(QStringLiteral("現金"));
    EXPECT_EQ(records.at(1, 3), QStringLiteral("12")); // two characters: the long filler follows
    // Read for 現金, the description comes back without its surrounding spaces.
    EXPECT_EQ(records.at(1, 4), QStringLiteral("入金"));
}

TEST_F(ReadAccountTest, UnbalancedSlipEndsAfter499Lines) {
    QVector<SlipLine> lines;
    // This debit has no credit anywhere, so the slip never balances and runs on through the blank
    // continuation lines.
    lines.push_back(line("2014/05/10", "1", "現金", "不一致", "", ""));
    for (int i = 2; i <= 499; ++i)
        lines.push_back(line("", "", "", "続き", "", ""));
    lines.push_back(line("2014/05/11", "5", "現金", "次の伝票", "売上", "5")); // line 500 starts a new slip
    write(lines);
    // The unbalanced slip gives 現金 no row. The only row comes from the line-500 slip, and its date
    // 05/11 shows that line was read as a new slip.
    EXPECT_EQ(read(QStringLiteral("現金")), QStringList({"売上|5|0"}));
    EXPECT_EQ(records.at(1, 1), QStringLiteral("05/11"));
}

TEST_F(ReadAccountTest, EmptyNameMatchesNoEmptySide) {
    // Each side sits on a line whose other account is blank, and reading the empty name must not
    // match those blanks.
    write({line("2014/05/01", "1,000", "現金", "入金", "", ""), line("", "", "", "入金", "売上", "1,000")});
    EXPECT_TRUE(read(QString()).isEmpty());
}

TEST_F(ReadAccountTest, DivisionOtherThanAllDiscardsSlipsOfOtherDivisions) {
    write({line("2014/05/01", "10", "現金", "一", "売上", "10", "1"),
           line("2014/05/02", "20", "現金", "二", "売上", "20", "2")});
    // Division 0 keeps both slips, while division 2 keeps only the slip whose line says "2".
    EXPECT_EQ(read(QStringLiteral("現金"), 0).size(), 2);
    EXPECT_EQ(read(QStringLiteral("現金"), 2), QStringList({"売上|20|0"}));
}

TEST_F(ReadAccountTest, DamagedSlipFilesNeverCrash) {
    const QByteArray whole = books::SlipBytes({line("2014/05/01", "10", "現金", "一", "売上", "10"),
                                               line("2014/05/02", "20", "現金", "二", "売上", "20")});
    const QString path = ledger::SlipFilePath(basic(), kMay);
    // The year folder is made so that the raw bytes can go straight to the slip file's path.
    ASSERT_TRUE(QDir().mkpath(ledger::YearFolder(basic(), kMay)));
    // Every cut, from empty to whole, is read; whatever partial slips come back, there are never
    // more than the two that were written.
    for (int cut = 0; cut <= whole.size(); ++cut) {
        books::WriteFile(path, whole.left(cut));
        const QStringList got = read(QStringLiteral("現金"));
        EXPECT_LE(got.size(), 2);
    }
    QByteArray lying = whole;
    lying[lying.size() - 3] = '\xff'; // a length byte that runs past the end
    books::WriteFile(path, lying);
    // The first slip lies before the altered byte, so it still reads.
    EXPECT_GE(read(QStringLiteral("現金")).size(), 1);
}

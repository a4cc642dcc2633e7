// 科目区分: the proposal from the usual names (the most specific name wins,
// known deductions, the kind's side), the classification in force, its CSV
// both ways and the user's settings per data folder.
#include "AccountClasses.h"

#include "DemoBooks.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ledger::AccountClass;
using ledger::ClassOrigin;

namespace {

// Colour codes: 1 a debit-balance asset, 2 a credit-balance liability, 5 a
// credit-balance revenue, 8 a debit-balance expense (kind + 1).
constexpr qint64 kDebit = 1, kCredit = 2;

struct ProposalCase {
    const char* name;
    qint64 colorCode;
    const char* cls;
    bool contra;
    bool mismatch;
};

const ProposalCase kProposals[] = {
    // the usual names
    {"現金", kDebit, "現金及び預金", false, false},
    {"小口現金", kDebit, "現金及び預金", false, false},
    {"普通預金", kDebit, "現金及び預金", false, false},
    {"当座預金", kDebit, "現金及び預金", false, false},
    {"売掛金", kDebit, "売上債権", false, false},
    {"受取手形", kDebit, "売上債権", false, false},
    {"商品", kDebit, "棚卸資産", false, false},
    {"原材料", kDebit, "棚卸資産", false, false},
    {"仕掛品", kDebit, "棚卸資産", false, false},
    {"前払費用", kDebit, "その他の流動資産", false, false},
    {"仮払金", kDebit, "その他の流動資産", false, false},
    {"建物", kDebit, "有形固定資産", false, false},
    {"車両運搬具", kDebit, "有形固定資産", false, false},
    {"工具器具備品", kDebit, "有形固定資産", false, false},
    {"窯炉設備", kDebit, "有形固定資産", false, false},
    {"ソフトウェア", kDebit, "無形固定資産", false, false},
    {"敷金", kDebit, "投資その他の資産", false, false},
    {"創立費", kDebit, "繰延資産", false, false},
    {"買掛金", kCredit, "流動負債", false, false},
    {"支払手形", kCredit, "流動負債", false, false},
    {"未払金", kCredit, "流動負債", false, false},
    {"預り金", kCredit, "流動負債", false, false},
    {"短期借入金", kCredit, "流動負債", false, false},
    {"仮受金", kCredit, "流動負債", false, false},
    {"長期借入金", kCredit, "固定負債", false, false},
    {"資本金", 3, "資本金", false, false},
    {"資本準備金", 3, "資本剰余金", false, false},
    {"繰越利益剰余金", 3, "利益剰余金", false, false},
    {"自己株式", kDebit, "自己株式", false, false},
    {"売上高", 5, "売上高", false, false},
    {"教室収入", 5, "売上高", false, false},
    {"仕入高", 6, "売上原価", false, false},
    {"材料費", 6, "売上原価", false, false},
    {"外注加工費", 6, "売上原価", false, false},
    {"給料手当", 8, "販売費及び一般管理費", false, false},
    {"減価償却費", 8, "販売費及び一般管理費", false, false},
    {"新聞図書費", 8, "販売費及び一般管理費", false, false},
    {"雑費", 8, "販売費及び一般管理費", false, false},
    {"受取利息", 7, "営業外収益", false, false},
    {"雑収入", 7, "営業外収益", false, false},
    {"支払利息", 9, "営業外費用", false, false},
    {"雑損失", 9, "営業外費用", false, false},
    {"固定資産売却益", 7, "特別利益", false, false},
    {"固定資産除却損", 9, "特別損失", false, false},
    {"法人税等", 8, "法人税等", false, false},
    {"法人税、住民税及び事業税", 8, "法人税等", false, false},
    {"諸口", kDebit, "対象外", false, false},
    // traps: the most specific name wins
    {"減価償却累計額", kCredit, "有形固定資産", true, false},   // not 減価償却費
    {"未払法人税等", kCredit, "流動負債", false, false},        // not 法人税等
    {"未収入金", kDebit, "その他の流動資産", false, false},     // not 収入
    {"長期前払費用", kDebit, "投資その他の資産", false, false}, // not 前払費用
    {"原材料費", 6, "売上原価", false, false},                  // not 原材料
    {"商品仕入高", 6, "売上原価", false, false},                // not 商品
    {"商品売上高", 5, "売上高", false, false},                  // not 商品
    {"受取手数料", 7, "営業外収益", false, false},              // not 手数料
    {"支払手数料", 8, "販売費及び一般管理費", false, false},
    {"車両費", 8, "販売費及び一般管理費", false, false},         // not 車両
    {"貸倒引当金繰入", 8, "販売費及び一般管理費", false, false}, // not 貸倒引当金
    {"建物附属設備", kDebit, "有形固定資産", false, false},
    {"  普通預金  ", kDebit, "現金及び預金", false, false}, // spaces around the name
    // contra accounts stay in their asset 区分 as deductions
    {"貸倒引当金", kCredit, "その他の流動資産", true, false},
    {"建物減価償却累計額", kCredit, "有形固定資産", true, false},
    // the kind's side checks the proposal
    {"売掛金", kCredit, "売上債権", false, true},
    {"買掛金", kDebit, "流動負債", false, true},
    {"売上高", 8, "売上高", false, true},
    {"減価償却累計額", kDebit, "有形固定資産", true, true}, // a deduction kept on the debit side
    {"諸口", kCredit, "対象外", false, false},              // no side to check
    // names the table does not know
    {"仮勘定", kDebit, "未分類", false, false},
    {"ＡＢＣ", kDebit, "未分類", false, false},
    {"", kDebit, "未分類", false, false},
};

class ProposalTable : public ::testing::TestWithParam<ProposalCase> {};

} // namespace

TEST_P(ProposalTable, ProposesTheClassOfTheMostSpecificUsualName) {
    const ProposalCase& c = GetParam();
    const ledger::ClassProposal p = ledger::ProposeClass(QString::fromUtf8(c.name), c.colorCode);
    EXPECT_EQ(ledger::ClassName(p.cls), QString::fromUtf8(c.cls)) << c.name;
    EXPECT_EQ(p.contra, c.contra) << c.name;
    EXPECT_EQ(p.sideMismatch, c.mismatch) << c.name;
}

INSTANTIATE_TEST_SUITE_P(UsualNames, ProposalTable, ::testing::ValuesIn(kProposals));

// The demo company's chart is classified by the proposals alone, every
// account on its kind's side.
TEST(AccountClasses, EveryDemoAccountIsProposedOnItsSide) {
    QTemporaryDir dir;
    const QString basic = dir.path() + QLatin1Char('/');
    demo::Options options;
    options.monthLines = 10;
    demo::WriteDemoBooks(basic, options);
    const ledger::Chart chart(basic);
    ASSERT_FALSE(chart.Accounts().empty());
    for (const ledger::ChartAccount& a : chart.Accounts()) {
        const ledger::ClassProposal p = ledger::ProposeClass(a.name, a.colorCode);
        EXPECT_NE(p.cls, AccountClass::Unclassified) << a.name.toStdString();
        EXPECT_NE(p.cls, AccountClass::Excluded) << a.name.toStdString();
        EXPECT_FALSE(p.sideMismatch) << a.name.toStdString();
    }
}

TEST(AccountClasses, ConfirmedBeforeProposedBeforeUnclassified) {
    const std::vector<ledger::ChartAccount> chart = {{1, 1, QStringLiteral("現金"), 1},
                                                     {1, 2, QStringLiteral("窯炉設備"), 4},
                                                     {1, 3, QStringLiteral("仮勘定"), 1},
                                                     {1, 4, QStringLiteral("減価償却累計額"), 2}};
    ledger::ConfirmedClasses confirmed;
    confirmed.insert(QStringLiteral("窯炉設備"), AccountClass::InvestmentsAndOther);
    confirmed.insert(QStringLiteral("減価償却累計額"), AccountClass::TangibleFixed);
    const ledger::Classification c = ledger::Classify(chart, confirmed);
    ASSERT_EQ(c.accounts.size(), 4u);
    EXPECT_EQ(c.accounts[0].origin, ClassOrigin::Proposed);
    EXPECT_EQ(c.accounts[1].origin, ClassOrigin::Confirmed);
    EXPECT_EQ(c.accounts[1].cls, AccountClass::InvestmentsAndOther);
    EXPECT_EQ(c.accounts[2].origin, ClassOrigin::Unclassified);
    // A confirmed asset kept on the credit side is a deduction in it.
    EXPECT_TRUE(c.accounts[3].contra);
    EXPECT_FALSE(c.accounts[0].contra);
    EXPECT_EQ(c.proposed(), QStringList{QStringLiteral("現金")});
    EXPECT_EQ(c.unclassified(), QStringList{QStringLiteral("仮勘定")});
    EXPECT_FALSE(c.settled());
    EXPECT_EQ(ledger::UnsettledMessages(c).size(), 2);

    EXPECT_EQ(ledger::ClassesCsv(c),
              QStringLiteral("科目,区分\n現金,現金及び預金\n窯炉設備,投資その他の資産\n"
                             "仮勘定,未分類\n減価償却累計額,有形固定資産\n"));
}

// What the CSV export writes, the import reads back: 未分類 stays unconfirmed,
// a name a spreadsheet would take for a formula comes back as it was.
TEST(AccountClasses, CsvRoundTripsTheClassesInForce) {
    const std::vector<ledger::ChartAccount> chart = {{1, 1, QStringLiteral("=1+2 現金"), 1},
                                                     {1, 2, QStringLiteral("売上, \"特\""), 5},
                                                     {1, 3, QStringLiteral("仮勘定"), 1}};
    ledger::ConfirmedClasses confirmed;
    confirmed.insert(QStringLiteral("=1+2 現金"), AccountClass::CashAndDeposits);
    const ledger::Classification c = ledger::Classify(chart, confirmed);
    const ledger::ClassesFile back = ledger::ParseClassesCsv(ledger::ClassesCsv(c).toUtf8());
    ASSERT_TRUE(back.error.isEmpty()) << back.error.toStdString();
    EXPECT_EQ(back.classes.size(), 2);
    EXPECT_EQ(back.classes.value(QStringLiteral("=1+2 現金")), AccountClass::CashAndDeposits);
    EXPECT_EQ(back.classes.value(QStringLiteral("売上, \"特\"")), AccountClass::Sales);
    EXPECT_FALSE(back.classes.contains(QStringLiteral("仮勘定")));
}

TEST(AccountClasses, CsvImportReadsWhatATaxAccountantSends) {
    struct Case {
        const char* bytes;
        int count;
        const char* error; // part of the message; empty: accepted
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF科目,区分\r\n現金,現金及び預金\r\n売上高,売上高\r\n", 2, ""},
        {"現金,現金及び預金\n\n\"普通預金\",\"現金及び預金\"", 2, ""},
        {"科目,区分\n現金, 現金及び預金 \n", 1, ""},
        {"科目,区分\n現金,現金預金\n", 0, "不明な区分です: 現金預金"},
        {"科目,区分\n現金,現金及び預金,余分\n", 0, "2 列ではありません"},
        {"科目,区分\n,現金及び預金\n", 0, "科目がありません"},
        {"科目,区分\n現金,現金及び預金\n現金,売上債権\n", 0, "二つの区分"},
        {"科目,区分\n現金,現金及び預金\n現金,現金及び預金\n", 1, ""},
        {"科目,区分\n\"現金,現金及び預金\n", 0, "引用符が閉じていません"},
    };
    for (const Case& c : cases) {
        const ledger::ClassesFile f = ledger::ParseClassesCsv(QByteArray(c.bytes));
        EXPECT_EQ(f.classes.size(), c.count) << c.bytes;
        if (*c.error)
            EXPECT_TRUE(f.error.contains(QString::fromUtf8(c.error))) << f.error.toStdString();
        else
            EXPECT_TRUE(f.error.isEmpty()) << f.error.toStdString();
    }
}

// Kept per data folder in the user's settings, never in the data folder.
TEST(AccountClasses, KeptPerDataFolderInTheUsersSettings) {
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir a, b;
    const QString folderA = a.path() + QLatin1Char('/'), folderB = b.path() + QLatin1Char('/');
    ledger::ConfirmedClasses classes;
    classes.insert(QStringLiteral("窯炉設備"), AccountClass::TangibleFixed);
    classes.insert(QStringLiteral("諸口"), AccountClass::Excluded);
    ledger::SaveClasses(folderA, classes);
    EXPECT_EQ(ledger::SavedClasses(folderA), classes);
    EXPECT_TRUE(ledger::SavedClasses(folderB).isEmpty());
    EXPECT_TRUE(QDir(a.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    ledger::SaveClasses(folderA, {});
    EXPECT_TRUE(ledger::SavedClasses(folderA).isEmpty());
}

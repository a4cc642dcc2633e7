#pragma once
// 科目区分: which part of the 貸借対照表 or the 損益計算書 each account belongs
// to. The chart gives an account only a name and a kind whose number tells the
// side of its balance; the 区分 the statements need is either confirmed by the
// user (kept per data folder in the user's own settings, never in the data
// folder; imported from a tax accountant's CSV) or, until then, proposed from
// the account's name by a table of the usual names.

#include "Chart.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ledger {

// In the order the statements show them.
enum class AccountClass {
    // 資産
    CashAndDeposits,     // 現金及び預金
    TradeReceivables,    // 売上債権
    Inventories,         // 棚卸資産
    OtherCurrentAssets,  // その他の流動資産
    TangibleFixed,       // 有形固定資産
    IntangibleFixed,     // 無形固定資産
    InvestmentsAndOther, // 投資その他の資産
    DeferredAssets,      // 繰延資産
    // 負債
    CurrentLiabilities, // 流動負債
    FixedLiabilities,   // 固定負債
    // 純資産
    CapitalStock,     // 資本金
    CapitalSurplus,   // 資本剰余金
    RetainedEarnings, // 利益剰余金
    TreasuryStock,    // 自己株式
    // 損益
    Sales,                // 売上高
    CostOfSales,          // 売上原価
    SellingAndAdmin,      // 販売費及び一般管理費
    NonOperatingIncome,   // 営業外収益
    NonOperatingExpenses, // 営業外費用
    ExtraordinaryGains,   // 特別利益
    ExtraordinaryLosses,  // 特別損失
    IncomeTaxes,          // 法人税等
    Excluded,             // 対象外: a clearing account (諸口) whose balance should be zero
    Unclassified,         // 未分類: the table does not know the name
};

inline constexpr int kAccountClassCount = static_cast<int>(AccountClass::Unclassified) + 1;

enum class StatementPart { Assets, Liabilities, NetAssets, ProfitAndLoss, None };

// "現金及び預金" … "法人税等", "対象外", "未分類".
QString ClassName(AccountClass c);
// The class of an exact name (surrounding spaces ignored); nothing for an unknown one.
std::optional<AccountClass> ClassNamed(const QString& name);
// Every class a user may give an account, in order (未分類 last).
std::vector<AccountClass> AllClasses();
StatementPart PartOf(AccountClass c);
// The side an account of the class normally keeps its balance on: 貸方 for
// liabilities, net assets (自己株式 apart) and revenue.
bool ClassIsCreditSide(AccountClass c);
// hledger's account type: 'A', 'L', 'E', 'R' or 'X'; 0 for 対象外 and 未分類.
char HledgerType(AccountClass c);

// ---- the proposal -----------------------------------------------------------

struct ClassProposal {
    AccountClass cls = AccountClass::Unclassified;
    // A known deduction in its 区分 (減価償却累計額, 貸倒引当金): its balance is
    // on the other side and shows as △.
    bool contra = false;
    // The kind's side contradicts the proposed class (an asset whose kind is
    // 貸方残), and it is not a known contra account: the user should look.
    bool sideMismatch = false;
};

// The 区分 the table of usual names gives the account: the most specific name
// the account's name contains wins (減価償却累計額 over 減価償却費, 未払法人税等
// over 法人税等), checked against the kind's side.
ClassProposal ProposeClass(const QString& accountName, qint64 colorCode);

// ---- the classification in force --------------------------------------------

// The user's confirmed classes, by account name (未分類 never stored).
using ConfirmedClasses = QHash<QString, AccountClass>;

enum class ClassOrigin { Confirmed, Proposed, Unclassified };

struct ClassifiedAccount {
    ChartAccount account;
    AccountClass cls = AccountClass::Unclassified;
    ClassOrigin origin = ClassOrigin::Unclassified;
    // The account keeps its balance on the other side of its class's (a
    // deduction, △).
    bool contra = false;
    bool sideMismatch = false; // of a proposal; see ClassProposal
};

struct Classification {
    std::vector<ClassifiedAccount> accounts; // chart order, each account once
    // Accounts only proposed, and accounts without a class, by name.
    QStringList proposed() const;
    QStringList unclassified() const;
    bool settled() const { return proposed().isEmpty() && unclassified().isEmpty(); }
    // The account's entry; nullptr for a name the chart does not hold.
    const ClassifiedAccount* find(const QString& name) const;
};

// Every account of the chart: its confirmed class, else the proposal, else 未分類.
Classification Classify(const std::vector<ChartAccount>& accounts, const ConfirmedClasses& confirmed);

// "未分類の科目があります: 仮勘定、…" and "科目区分が提案のままの科目があります: …";
// empty when every account is confirmed.
// namesShown >= 0: at most that many names, then "ほか N 科目" (a line on a page).
QStringList UnsettledMessages(const Classification& classes, int namesShown = -1);

// ---- the CSV `科目,区分` -------------------------------------------------------

// The classification in force: the header, then a row per account in chart
// order (the proposed ones included, 未分類 as 未分類), UTF-8, "\n" line ends.
QString ClassesCsv(const Classification& classes);

struct ClassesFile {
    ConfirmedClasses classes;
    QString error; // not empty: the file cannot be used (an unknown 区分, a broken line)
};
// Reads `科目,区分` (UTF-8, a byte-order mark and the header line optional,
// RFC 4180 quoting, CRLF or LF). 未分類 leaves the account unconfirmed. A
// name given twice with two classes, or a 区分 that is not one of the names,
// refuses the whole file.
ClassesFile ParseClassesCsv(const QByteArray& bytes);
// The same from a file; error says when it cannot be read.
ClassesFile ReadClassesFile(const QString& path);

// ---- kept per data folder ----------------------------------------------------

// The confirmed classes kept for the data folder in the user's settings.
ConfirmedClasses SavedClasses(const QString& basicPath);
// Replaces them; an empty set forgets them.
void SaveClasses(const QString& basicPath, const ConfirmedClasses& classes);

} // namespace ledger

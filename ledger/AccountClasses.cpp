/*
 * Decides each chart account's statement class: a class the user confirmed wins, otherwise a
 * proposal from the longest usual name found inside the account's name, otherwise 未分類. Classify
 * joins the two sources and, for every class that appears on a statement, marks an account as a
 * deduction when its kind's balance side is opposite to the class's normal side. Confirmed classes
 * go out and come back as a two-column CSV, read by a small RFC 4180 record reader that refuses
 * the whole file on any bad row. They are also kept in the user's settings under a key derived
 * from the data folder's path. PartOf and the name table both depend on the enum's declared order.
 */
#include "AccountClasses.h"

#include "LedgerCsv.h"

#include <QFile>
#include <QSettings>
#include <QUrl>

#include <array>

namespace ledger {

namespace {

using C = AccountClass;

// Indexed by the AccountClass value, so the names must follow the enum's order exactly; ClassName
// and ClassNamed rely on that.
const std::array<const char*, kAccountClassCount> kNames = {
    "現金及び預金",
    "売上債権",
    "棚卸資産",
    "その他の流動資産",
    "有形固定資産",
    "無形固定資産",
    "投資その他の資産",
    "繰延資産",
    "流動負債",
    "固定負債",
    "資本金",
    "資本剰余金",
    "利益剰余金",
    "自己株式",
    "売上高",
    "売上原価",
    "販売費及び一般管理費",
    "営業外収益",
    "営業外費用",
    "特別利益",
    "特別損失",
    "法人税等",
    "対象外",
    "未分類",
};

// The usual names of a small company's chart. A name is matched where the
// account's name contains it; the longest match wins, so a specific name
// (未払法人税等, 減価償却累計額, 雑収入) is listed beside the general one it
// contains (法人税等, 減価償却費, 収入).
struct UsualName {
    const char* name;
    AccountClass cls;
    // True for a name whose balance sits opposite its class's usual side, such as an allowance or
    // a returns account.
    bool contra = false;
};
// ProposeClass replaces its pick only on a strictly longer pattern, so the order here matters only
// between patterns of equal length: the earlier one wins.
const UsualName kUsualNames[] = {
    // 現金及び預金
    {"現金", C::CashAndDeposits},
    {"預金", C::CashAndDeposits},
    {"貯金", C::CashAndDeposits},
    // 売上債権
    {"売掛金", C::TradeReceivables},
    {"受取手形", C::TradeReceivables},
    {"電子記録債権", C::TradeReceivables},
    {"クレジット売掛金", C::TradeReceivables},
    // 棚卸資産
    {"商品", C::Inventories},
    {"製品", C::Inventories},
    {"原材料", C::Inventories},
    {"材料", C::Inventories},
    {"仕掛品", C::Inventories},
    {"半製品", C::Inventories},
    {"貯蔵品", C::Inventories},
    // その他の流動資産
    {"前払費用", C::OtherCurrentAssets},
    {"前払金", C::OtherCurrentAssets},
    {"前渡金", C::OtherCurrentAssets},
    {"未収入金", C::OtherCurrentAssets},
    {"未収金", C::OtherCurrentAssets},
    {"未収収益", C::OtherCurrentAssets},
    {"仮払金", C::OtherCurrentAssets},
    {"仮払消費税", C::OtherCurrentAssets},
    {"立替金", C::OtherCurrentAssets},
    {"現金過不足", C::OtherCurrentAssets},
    {"短期貸付金", C::OtherCurrentAssets},
    {"有価証券", C::OtherCurrentAssets},
    {"貸倒引当金", C::OtherCurrentAssets, true},
    // 有形固定資産
    {"建物", C::TangibleFixed},
    {"附属設備", C::TangibleFixed},
    {"設備", C::TangibleFixed},
    {"構築物", C::TangibleFixed},
    {"機械", C::TangibleFixed},
    {"装置", C::TangibleFixed},
    {"車両運搬具", C::TangibleFixed},
    {"車両", C::TangibleFixed},
    {"工具器具備品", C::TangibleFixed},
    {"器具備品", C::TangibleFixed},
    {"備品", C::TangibleFixed},
    {"土地", C::TangibleFixed},
    {"建設仮勘定", C::TangibleFixed},
    {"一括償却資産", C::TangibleFixed},
    {"減価償却累計額", C::TangibleFixed, true},
    // 無形固定資産
    {"ソフトウェア", C::IntangibleFixed},
    {"ソフトウエア", C::IntangibleFixed},
    {"電話加入権", C::IntangibleFixed},
    {"のれん", C::IntangibleFixed},
    {"商標権", C::IntangibleFixed},
    {"特許権", C::IntangibleFixed},
    {"借地権", C::IntangibleFixed},
    // 投資その他の資産
    {"敷金", C::InvestmentsAndOther},
    {"保証金", C::InvestmentsAndOther},
    {"投資有価証券", C::InvestmentsAndOther},
    {"関係会社株式", C::InvestmentsAndOther},
    {"出資金", C::InvestmentsAndOther},
    {"長期貸付金", C::InvestmentsAndOther},
    {"長期前払費用", C::InvestmentsAndOther},
    {"保険積立金", C::InvestmentsAndOther},
    // 繰延資産
    {"創立費", C::DeferredAssets},
    {"開業費", C::DeferredAssets},
    {"開発費", C::DeferredAssets},
    {"株式交付費", C::DeferredAssets},
    {"社債発行費", C::DeferredAssets},
    // 流動負債
    {"買掛金", C::CurrentLiabilities},
    {"支払手形", C::CurrentLiabilities},
    {"電子記録債務", C::CurrentLiabilities},
    {"短期借入金", C::CurrentLiabilities},
    {"借入金", C::CurrentLiabilities},
    {"未払金", C::CurrentLiabilities},
    {"未払費用", C::CurrentLiabilities},
    {"未払法人税等", C::CurrentLiabilities},
    {"未払法人税", C::CurrentLiabilities},
    {"未払消費税", C::CurrentLiabilities},
    {"未払事業税", C::CurrentLiabilities},
    {"未払配当金", C::CurrentLiabilities},
    {"前受金", C::CurrentLiabilities},
    {"前受収益", C::CurrentLiabilities},
    {"預り金", C::CurrentLiabilities},
    {"仮受金", C::CurrentLiabilities},
    {"仮受消費税", C::CurrentLiabilities},
    {"賞与引当金", C::CurrentLiabilities},
    // 固定負債
    {"長期借入金", C::FixedLiabilities},
    {"役員借入金", C::FixedLiabilities},
    {"長期未払金", C::FixedLiabilities},
    {"社債", C::FixedLiabilities},
    {"退職給付引当金", C::FixedLiabilities},
    // 純資産
    {"資本金", C::CapitalStock},
    {"資本準備金", C::CapitalSurplus},
    {"資本剰余金", C::CapitalSurplus},
    {"利益準備金", C::RetainedEarnings},
    {"別途積立金", C::RetainedEarnings},
    {"利益剰余金", C::RetainedEarnings},
    {"繰越利益", C::RetainedEarnings},
    {"自己株式", C::TreasuryStock},
    // 売上高
    {"売上", C::Sales},
    {"売上高", C::Sales},
    {"収入", C::Sales},
    {"売上値引", C::Sales, true},
    {"売上戻り", C::Sales, true},
    {"売上割戻", C::Sales, true},
    // 売上原価
    {"売上原価", C::CostOfSales},
    {"仕入", C::CostOfSales},
    {"仕入高", C::CostOfSales},
    {"材料費", C::CostOfSales},
    {"原材料費", C::CostOfSales},
    {"外注加工費", C::CostOfSales},
    {"外注費", C::CostOfSales},
    {"労務費", C::CostOfSales},
    {"製造経費", C::CostOfSales},
    {"期首商品棚卸高", C::CostOfSales},
    {"期首製品棚卸高", C::CostOfSales},
    {"期末商品棚卸高", C::CostOfSales, true},
    {"期末製品棚卸高", C::CostOfSales, true},
    {"仕入値引", C::CostOfSales, true},
    {"仕入戻し", C::CostOfSales, true},
    {"仕入割戻", C::CostOfSales, true},
    // 販売費及び一般管理費: an account whose name ends in 費 is one unless a
    // longer name says otherwise.
    {"費", C::SellingAndAdmin},
    {"役員報酬", C::SellingAndAdmin},
    {"給料", C::SellingAndAdmin},
    {"給与", C::SellingAndAdmin},
    {"手当", C::SellingAndAdmin},
    {"賞与", C::SellingAndAdmin},
    {"雑給", C::SellingAndAdmin},
    {"車両費", C::SellingAndAdmin},
    {"退職金", C::SellingAndAdmin},
    {"地代家賃", C::SellingAndAdmin},
    {"賃借料", C::SellingAndAdmin},
    {"リース料", C::SellingAndAdmin},
    {"支払手数料", C::SellingAndAdmin},
    {"手数料", C::SellingAndAdmin},
    {"支払報酬", C::SellingAndAdmin},
    {"荷造運賃", C::SellingAndAdmin},
    {"運賃", C::SellingAndAdmin},
    {"租税公課", C::SellingAndAdmin},
    {"保険料", C::SellingAndAdmin},
    {"減価償却費", C::SellingAndAdmin},
    {"貸倒引当金繰入", C::SellingAndAdmin},
    {"貸倒損失", C::SellingAndAdmin},
    {"寄付金", C::SellingAndAdmin},
    {"寄附金", C::SellingAndAdmin},
    // 営業外収益
    {"受取利息", C::NonOperatingIncome},
    {"受取配当金", C::NonOperatingIncome},
    {"受取手数料", C::NonOperatingIncome},
    {"雑収入", C::NonOperatingIncome},
    {"為替差益", C::NonOperatingIncome},
    {"有価証券売却益", C::NonOperatingIncome},
    // 営業外費用
    {"支払利息", C::NonOperatingExpenses},
    {"割引料", C::NonOperatingExpenses},
    {"手形売却損", C::NonOperatingExpenses},
    {"雑損失", C::NonOperatingExpenses},
    {"雑損", C::NonOperatingExpenses},
    {"為替差損", C::NonOperatingExpenses},
    {"売上割引", C::NonOperatingExpenses},
    {"有価証券売却損", C::NonOperatingExpenses},
    // 特別利益
    {"売却益", C::ExtraordinaryGains},
    {"固定資産売却益", C::ExtraordinaryGains},
    {"貸倒引当金戻入", C::ExtraordinaryGains},
    {"前期損益修正益", C::ExtraordinaryGains},
    {"受贈益", C::ExtraordinaryGains},
    // 特別損失
    {"売却損", C::ExtraordinaryLosses},
    {"除却損", C::ExtraordinaryLosses},
    {"固定資産売却損", C::ExtraordinaryLosses},
    {"減損損失", C::ExtraordinaryLosses},
    {"災害損失", C::ExtraordinaryLosses},
    {"前期損益修正損", C::ExtraordinaryLosses},
    // 法人税等
    {"法人税等", C::IncomeTaxes},
    {"法人税", C::IncomeTaxes},
    {"住民税", C::IncomeTaxes},
    {"事業税", C::IncomeTaxes},
    // 対象外
    {"諸口", C::Excluded},
};

// A per-user native store under one organisation and application name; every data folder's classes
// share it and are told apart by key.
QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("mototyou"),
                     QStringLiteral("mototyou"));
}

// One key per data folder, as the company's: the folder's path escaped so
// that its "/" do not become groups of the settings.
QString classesKey(const QString& basicPath) {
    // The percent-encoded path is plain ASCII, so fromLatin1 reads it back exactly, and distinct
    // paths give distinct keys.
    return QStringLiteral("classes/%1").arg(QString::fromLatin1(QUrl::toPercentEncoding(basicPath)));
}

// ParseClassesCsv skips the first record only when its first field equals this.
QString headerName() {
    return QStringLiteral("科目");
}

// The fields of one CSV record from `at`, RFC 4180; at moves past the record's
// line end. False when a quoted field is not closed.
bool readRecord(const QString& text, qsizetype& at, QStringList& fields) {
    fields.clear();
    QString field;
    // quoted: currently inside quotes. wasQuoted: this field began with a quote, so any later
    // quote in the same field is kept as a literal character instead of opening a second quoted
    // part.
    bool quoted = false, wasQuoted = false;
    while (at < text.size()) {
        const QChar c = text[at++];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one quote character; a single one
                // closes the quoted part. Example: "a""b" gives a"b.
                if (at < text.size() && text[at] == QLatin1Char('"')) {
                    field += c;
                    ++at;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"') && field.isEmpty() && !wasQuoted) {
            quoted = wasQuoted = true;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            wasQuoted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && at < text.size() && text[at] == QLatin1Char('\n'))
                ++at;
            fields << field;
            return true;
        } else {
            field += c;
        }
    }
    // Text ending inside quotes leaves the record incomplete; otherwise the last record may lack a
    // line end.
    if (quoted)
        return false;
    fields << field;
    return true;
}

// A name as CsvField wrote it: the ' that keeps a spreadsheet from taking it
// for a formula is not part of the name.
QString unguarded(const QString& field) {
    // Trimmed first so the guard is seen even with spaces around it; the leading ' is removed only
    // when the rest starts like a formula, so any other name beginning with ' stays as written.
    const QString name = field.trimmed();
    if (name.startsWith(QLatin1Char('\'')) && StartsLikeAFormula(name.mid(1)))
        return name.mid(1);
    return name;
}

} // namespace

QString ClassName(AccountClass c) {
    return QString::fromUtf8(kNames[static_cast<size_t>(c)]);
}

std::optional<AccountClass> ClassNamed(const QString& name) {
    // A linear search that trims only the given name; 未分類 resolves to Unclassified, and each
    // caller decides whether to keep it.
    const QString wanted = name.trimmed();
    for (int i = 0; i < kAccountClassCount; ++i)
        if (wanted == QString::fromUtf8(kNames[static_cast<size_t>(i)]))
            return static_cast<AccountClass>(i);
    return std::nullopt;
}

std::vector<AccountClass> AllClasses() {
    std::vector<AccountClass> all;
    for (int i = 0; i < kAccountClassCount; ++i)
        all.push_back(static_cast<AccountClass>(i));
    return all;
}

StatementPart PartOf(AccountClass c) {
    // Relies on the enum order: each part is a run of consecutive values, so one upper bound per
    // part decides. Excluded and Unclassified come after IncomeTaxes and fall into None.
    if (c <= C::DeferredAssets)
        return StatementPart::Assets;
    if (c <= C::FixedLiabilities)
        return StatementPart::Liabilities;
    if (c <= C::TreasuryStock)
        return StatementPart::NetAssets;
    if (c <= C::IncomeTaxes)
        return StatementPart::ProfitAndLoss;
    return StatementPart::None;
}

// TreasuryStock is a debit-side class even though it sits in net assets, like the asset and
// expense classes; Excluded and Unclassified also give false.
bool ClassIsCreditSide(AccountClass c) {
    switch (c) {
    case C::CurrentLiabilities:
    case C::FixedLiabilities:
    case C::CapitalStock:
    case C::CapitalSurplus:
    case C::RetainedEarnings:
    case C::Sales:
    case C::NonOperatingIncome:
    case C::ExtraordinaryGains:
        return true;
    default:
        return false;
    }
}

char HledgerType(AccountClass c) {
    switch (PartOf(c)) {
    case StatementPart::Assets:
        return 'A';
    case StatementPart::Liabilities:
        return 'L';
    case StatementPart::NetAssets:
        return 'E';
    case StatementPart::ProfitAndLoss:
        // Profit and loss splits by side: the credit-side classes (Sales, NonOperatingIncome,
        // ExtraordinaryGains) become revenue 'R', the other five become expense 'X'.
        return ClassIsCreditSide(c) ? 'R' : 'X';
    case StatementPart::None:
        break;
    }
    // Reached only for None, that is Excluded and Unclassified.
    return 0;
}

ClassProposal ProposeClass(const QString& accountName, qint64 colorCode) {
    // Trimmed so that spaces around the name do not affect which patterns it contains.
    const QString name = accountName.trimmed();
    const UsualName* best = nullptr;
    qsizetype bestLength = 0;
    for (const UsualName& usual : kUsualNames) {
        const QString pattern = QString::fromUtf8(usual.name);
        // Keeps the longest pattern the name contains. Example: 未払法人税等 contains 法人税 (3), 法人税等 (4),
        // 未払法人税 (5) and 未払法人税等 (6), so the pick ends at 未払法人税等 and the proposal is
        // CurrentLiabilities, not IncomeTaxes.
        if (pattern.size() > bestLength && name.contains(pattern)) {
            best = &usual;
            bestLength = pattern.size();
        }
    }
    ClassProposal p;
    // No pattern matched: the default proposal, Unclassified with both flags false.
    if (!best)
        return p;
    p.cls = best->cls;
    p.contra = best->contra;
    // Excluded has no normal side, so no mismatch is ever reported for it.
    if (p.cls != C::Excluded) {
        // A contra account is expected on the opposite side. Example: 減価償却累計額 is TangibleFixed
        // (debit side) with contra true, so a credit-balance kind gives no mismatch and a
        // debit-balance kind gives one.
        const bool expectedCredit = ClassIsCreditSide(p.cls) != p.contra;
        p.sideMismatch = IsCreditBalance(colorCode) != expectedCredit;
    }
    return p;
}

QStringList Classification::proposed() const {
    QStringList names;
    for (const ClassifiedAccount& a : accounts)
        if (a.origin == ClassOrigin::Proposed)
            names << a.account.name;
    return names;
}

QStringList Classification::unclassified() const {
    QStringList names;
    for (const ClassifiedAccount& a : accounts)
        if (a.origin == ClassOrigin::Unclassified)
            names << a.account.name;
    return names;
}

// Returns the first match in chart order; the pointer is into accounts and stays valid only while
// that vector is not changed.
const ClassifiedAccount* Classification::find(const QString& name) const {
    for (const ClassifiedAccount& a : accounts)
        if (a.account.name == name)
            return &a;
    return nullptr;
}

Classification Classify(const std::vector<ChartAccount>& accounts, const ConfirmedClasses& confirmed) {
    Classification out;
    out.accounts.reserve(accounts.size());
    for (const ChartAccount& account : accounts) {
        ClassifiedAccount a;
        a.account = account;
        const auto it = confirmed.find(account.name);
        // A stored Unclassified counts as unconfirmed, so the account gets a fresh proposal.
        if (it != confirmed.end() && *it != C::Unclassified) {
            a.cls = *it;
            a.origin = ClassOrigin::Confirmed;
        } else {
            const ClassProposal p = ProposeClass(account.name, account.colorCode);
            a.cls = p.cls;
            a.sideMismatch = p.sideMismatch;
            // A proposal of Unclassified (no pattern matched) is marked as such rather than as
            // proposed; Excluded counts as a proposal.
            a.origin = p.cls == C::Unclassified ? ClassOrigin::Unclassified : ClassOrigin::Proposed;
        }
        // Whatever the class, a balance kept on the other side is a deduction in it.
        if (PartOf(a.cls) != StatementPart::None)
            a.contra = IsCreditBalance(account.colorCode) != ClassIsCreditSide(a.cls);
        out.accounts.push_back(std::move(a));
    }
    return out;
}

QStringList UnsettledMessages(const Classification& classes, int namesShown) {
    QStringList messages;
    auto named = [namesShown](QStringList names) {
        // A negative namesShown, or a list that already fits, is shown whole. Example: five names
        // with namesShown 3 give the first three, then ほか 2 科目.
        if (namesShown < 0 || names.size() <= namesShown)
            return names;
        const qsizetype rest = names.size() - namesShown;
        names = names.mid(0, namesShown);
        names << QStringLiteral("ほか %1 科目").arg(rest);
        return names;
    };
    const QStringList none = named(classes.unclassified()), proposed = named(classes.proposed());
    // The unclassified message comes first, then the proposed one; each appears only when it has
    // names.
    if (!none.isEmpty())
        messages << QStringLiteral("未分類の科目があります（決算書に載りません）: %1")
                        .arg(none.join(QStringLiteral("、")));
    if (!proposed.isEmpty())
        messages << QStringLiteral("科目区分が提案のままの科目があります: %1")
                        .arg(proposed.join(QStringLiteral("、")));
    return messages;
}

QString ClassesCsv(const Classification& classes) {
    QString out = QStringLiteral("科目,区分\n");
    // Each account appears in chart order, proposed ones included and Unclassified written as 未分類,
    // which ParseClassesCsv reads back as unconfirmed; only the name goes through CsvField, since
    // class names hold no comma or quote.
    for (const ClassifiedAccount& a : classes.accounts)
        out += CsvField(a.account.name) + QLatin1Char(',') + ClassName(a.cls) + QLatin1Char('\n');
    return out;
}

ClassesFile ParseClassesCsv(const QByteArray& bytes) {
    ClassesFile file;
    QString text = QString::fromUtf8(bytes);
    // A UTF-8 byte-order mark decodes to U+FEFF, which would otherwise cling to the first field
    // and hide the header.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    qsizetype at = 0;
    int line = 0;
    QStringList fields;
    while (at < text.size()) {
        // Counts records, not physical lines: a quoted field that holds a line end advances it
        // only once.
        ++line;
        if (!readRecord(text, at, fields)) {
            file.error = QStringLiteral("%1 行目: 引用符が閉じていません").arg(line);
            break;
        }
        if (fields.size() == 1 && fields.front().trimmed().isEmpty())
            continue; // an empty line
        // Only the first record may be a header, and it is recognised by its first field alone.
        if (line == 1 && fields.value(0).trimmed() == headerName())
            continue;
        if (fields.size() != 2) {
            file.error = QStringLiteral("%1 行目: 「科目,区分」の 2 列ではありません").arg(line);
            break;
        }
        const QString name = unguarded(fields[0]);
        if (name.isEmpty()) {
            file.error = QStringLiteral("%1 行目: 科目がありません").arg(line);
            break;
        }
        const std::optional<AccountClass> cls = ClassNamed(fields[1]);
        if (!cls) {
            file.error = QStringLiteral("%1 行目: 不明な区分です: %2").arg(line).arg(fields[1].trimmed());
            break;
        }
        // The same name repeated with the same class is accepted; a different class refuses the
        // file.
        const auto it = file.classes.constFind(name);
        const bool given = it != file.classes.constEnd();
        if (given && *it != *cls) {
            file.error = QStringLiteral("%1 行目: 科目「%2」に二つの区分があります").arg(line).arg(name);
            break;
        }
        // 未分類 is what an export says of an account without a class.
        if (*cls != C::Unclassified)
            file.classes.insert(name, *cls);
    }
    // Any error discards everything read so far, so a file is used whole or not at all.
    if (!file.error.isEmpty())
        file.classes.clear();
    return file;
}

ClassesFile ReadClassesFile(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        ClassesFile file;
        file.error = QStringLiteral("科目区分のファイルを読めません: %1 (%2)").arg(path, f.errorString());
        return file;
    }
    return ParseClassesCsv(f.readAll());
}

ConfirmedClasses SavedClasses(const QString& basicPath) {
    ConfirmedClasses classes;
    // An empty path has no key, so nothing is read from the settings.
    if (basicPath.isEmpty())
        return classes;
    // Stored as name, 区分, name, 区分, …: a 区分 renamed or unknown is dropped
    // (that account is proposed again), never guessed.
    const QStringList pairs = settings().value(classesKey(basicPath)).toStringList();
    // Walks the list in pairs; a trailing name without its 区分 is ignored.
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
        if (const auto cls = ClassNamed(pairs[i + 1]); cls && *cls != C::Unclassified)
            classes.insert(pairs[i], *cls);
    return classes;
}

void SaveClasses(const QString& basicPath, const ConfirmedClasses& classes) {
    if (basicPath.isEmpty())
        return;
    QSettings s = settings();
    // An empty set removes the key instead of storing an empty list, so SavedClasses then finds
    // nothing.
    if (classes.isEmpty()) {
        s.remove(classesKey(basicPath));
        return;
    }
    QStringList names = classes.keys();
    // Sorted by name so the same classes are always stored as the same list, whatever order the
    // hash iterates in.
    names.sort();
    QStringList pairs;
    for (const QString& name : names)
        pairs << name << ClassName(classes.value(name));
    s.setValue(classesKey(basicPath), pairs);
}

} // namespace ledger

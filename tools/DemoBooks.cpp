#include "DemoBooks.h"

#include "BooksWriter.h"
#include "FunctionM.h"

#include <QDate>
#include <QMap>
#include <cstring>
#include <random>
#include <vector>

namespace demo {

namespace {

using books::SlipLine;

// Kinds: the colour code is kind + 1; colour codes 2, 3, 5 and 7 are 貸方残.
struct Account {
    const char* name;
    int kind;
    qint64 opening;
};
const Account kChart[] = {
    // 0 流動資産
    {"現金", 0, 1'250'000},
    {"小口現金", 0, 50'000}, // 定額資金前渡: topped up to 50,000 at every month's end
    {"普通預金", 0, 8'400'000},
    {"当座預金", 0, 2'100'000},
    {"売掛金", 0, 3'260'000}, // March's deliveries, paid in April
    {"受取手形", 0, 800'000}, // 京都陶苑's notes of January to March
    {"商品", 0, 1'900'000},
    {"原材料", 0, 640'000},
    {"前払費用", 0, 120'000}, // the year's fire insurance, paid in March
    {"仮払金", 0, 0},
    // 1 負債
    {"買掛金", 1, 1'480'000},     // March's purchases, paid at the end of April
    {"支払手形", 1, 300'000},     // 瀬戸窯材's notes due in April and May
    {"未払金", 1, 96'800},        // March's card charges
    {"預り金", 1, 153'000},       // 源泉所得税 withheld from January to March
    {"短期借入金", 1, 3'000'000}, // repaid 100,000 a month
    {"未払法人税等", 1, 350'000}, // last year's, paid in May
    {"仮受金", 1, 0},
    // 2 純資産: 繰越利益剰余金 closes the opening balance sheet (資産 27,850,000 =
    // 負債 5,379,800 + 純資産 22,470,200), so that every trial balance balances.
    {"資本金", 2, 10'000'000},
    {"繰越利益剰余金", 2, 12'470'200},
    {"***", 2, 0},
    // 3 固定資産
    {"建物", 3, 4'800'000}, // the rented workshop's fitting-out
    {"窯炉設備", 3, 2'600'000},
    {"車両運搬具", 3, 900'000},
    {"工具器具備品", 3, 430'000},
    {"敷金", 3, 600'000},
    // 4 売上
    {"売上高", 4, 0},
    {"教室収入", 4, 0},
    // 5 原価
    {"仕入高", 5, 0},
    {"外注加工費", 5, 0},
    {"材料費", 5, 0},
    // 6 営業外収益
    {"受取利息", 6, 0},
    {"雑収入", 6, 0},
    // 7 販売費及び一般管理費
    {"役員報酬", 7, 0},
    {"給料手当", 7, 0},
    {"法定福利費", 7, 0},
    {"福利厚生費", 7, 0},
    {"旅費交通費", 7, 0},
    {"通信費", 7, 0},
    {"消耗品費", 7, 0},
    {"水道光熱費", 7, 0},
    {"地代家賃", 7, 0},
    {"支払手数料", 7, 0},
    {"広告宣伝費", 7, 0},
    {"接待交際費", 7, 0},
    {"荷造運賃", 7, 0},
    {"修繕費", 7, 0},
    {"租税公課", 7, 0},
    {"保険料", 7, 0},
    {"減価償却費", 7, 0},
    {"新聞図書費", 7, 0},
    {"雑費", 7, 0},
    // 8 営業外費用, and the year's taxes on income (added to the chart last, as a
    // company adds an account it finds it needs)
    {"支払利息", 8, 0},
    {"雑損失", 8, 0},
    {"法人税等", 8, 0},
};

bool creditSide(int kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 6;
}

class Generator {
  public:
    Generator(unsigned seed) : m_rng(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    qint64 amount(qint64 low, qint64 high, qint64 step = 100) {
        return std::uniform_int_distribution<qint64>(low / step, high / step)(m_rng) * step;
    }
    // Some amounts carry thousands separators, as the slip-entry program allows.
    QString text(qint64 value) {
        return pick(3) == 0 ? QString::number(value) : FunctionM::FormatAmount(static_cast<double>(value));
    }

  private:
    std::mt19937 m_rng;
};

struct Month {
    int year, month;
    QString yyyy() const { return QString::number(year); }
    QString mm() const { return FunctionM::ZeroSup(month, 2); }
};

using Sums = QMap<QString, std::pair<qint64, qint64>>; // debit, credit

class Books {
  public:
    Books(Generator& g, Month m, int days, const Sums& carried) : g(g), m(m), days(days), carried(carried) {}
    QVector<SlipLine> lines;
    Sums movement; // debit, credit of the month

    QString date(int day) const {
        return QStringLiteral("%1/%2/%3").arg(m.yyyy(), m.mm(), FunctionM::ZeroSup(day, 2));
    }
    // A slip: debits and credits as (account, amount); both sides add up.
    void slip(int day, const QVector<std::pair<QString, qint64>>& debits,
              const QVector<std::pair<QString, qint64>>& credits, const QString& description,
              const QString& text2 = QString()) {
        const int n = std::max(debits.size(), credits.size());
        for (int i = 0; i < n; ++i) {
            SlipLine l;
            l.date = i == 0 ? date(day) : QString();
            l.description = description;
            l.text2 = text2;
            l.division = QStringLiteral("0");
            if (i < debits.size()) {
                l.debitAccount = debits[i].first;
                l.debitAmount = g.text(debits[i].second);
                movement[debits[i].first].first += debits[i].second;
            }
            if (i < credits.size()) {
                l.creditAccount = credits[i].first;
                l.creditAmount = g.text(credits[i].second);
                movement[credits[i].first].second += credits[i].second;
            }
            lines.push_back(l);
        }
    }
    void simple(int day, const char* debit, const char* credit, qint64 amount, const QString& description,
                const QString& text2 = QString()) {
        slip(day, {{QString::fromUtf8(debit), amount}}, {{QString::fromUtf8(credit), amount}}, description,
             text2);
    }

    // Debit minus credit: carried into the month and written since.
    qint64 balance(const char* name) const {
        const QString key = QString::fromUtf8(name);
        const auto in = carried.value(key), now = movement.value(key);
        return in.first - in.second + now.first - now.second;
    }
    // What may still be paid out of a cash account this month, whatever the
    // days of the slips: the balance carried in, less every payment so far,
    // less what must stay in it.
    qint64 spendable(const char* name, qint64 keep) const {
        const QString key = QString::fromUtf8(name);
        const auto in = carried.value(key);
        return in.first - in.second - movement.value(key).second - keep;
    }

    Generator& g;
    Month m;
    int days;
    const Sums& carried;
};

// How a customer pays a month's deliveries in the next month.
enum class Pays { Transfer, TransferLessFee, Note };

struct Customer {
    const char* name;
    const char* shortName;
    Pays pays;
    int payDay;               // 0: the month's last day
    int deliveries;           // 1 to this many a month
    qint64 low, high;         // one delivery, before the season
    qint64 openingReceivable; // March's deliveries, in 売掛金's opening
};
const Customer kCustomers[] = {
    {"丸栄百貨店", "丸栄", Pays::TransferLessFee, 0, 2, 180'000, 520'000, 980'000},
    {"京都陶苑", "京都", Pays::Note, 10, 2, 130'000, 400'000, 560'000},
    {"ギャラリー葵", "葵", Pays::Transfer, 10, 2, 90'000, 350'000, 520'000},
    {"器の店こより", "こより", Pays::Transfer, 20, 2, 70'000, 250'000, 330'000},
    {"料亭しら梅", "しら梅", Pays::Transfer, 0, 1, 130'000, 480'000, 720'000},
    {"道の駅あさぎり", "あさぎり", Pays::Transfer, 15, 1, 70'000, 200'000, 150'000},
};
constexpr int kCustomerCount = sizeof kCustomers / sizeof kCustomers[0];

// Suppliers are paid at the end of the month after the purchase; 瀬戸窯材 with a
// note due two months later.
struct Supplier {
    const char* name;
    bool note;
    qint64 openingPayable; // March's purchases, in 買掛金's opening
};
const Supplier kSuppliers[] = {
    {"信楽土産業", false, 620'000},
    {"美濃釉薬店", false, 310'000},
    {"瀬戸窯材", true, 350'000},
    {"丹波木箱製作所", false, 200'000},
};
constexpr int kSupplierCount = sizeof kSuppliers / sizeof kSuppliers[0];
enum SupplierIndex { Shigaraki, Mino, Seto, Tanba };

// Sales by month from April: the Golden Week, the summer and winter gift
// seasons and the quiet months after them.
const double kSeason[12] = {1.0, 1.1, 0.9, 1.05, 0.8, 0.9, 1.0, 1.1, 1.3, 0.8, 0.85, 1.05};

// Withheld from each month's pay; 源泉所得税 is paid twice a year (納期の特例),
// 社会保険料 at the month's end with the company's share.
constexpr qint64 kStaffPay = 820'000, kStaffTax = 38'400, kStaffSocial = 120'000;
constexpr qint64 kOfficerPay = 400'000, kOfficerTax = 12'600, kOfficerSocial = 56'000;
constexpr qint64 kCompanySocial = 180'000;
constexpr qint64 kBonus = 600'000, kBonusTax = 24'000, kBonusSocial = 90'000;
constexpr qint64 kPettyCash = 50'000;

struct Note {
    int dueMonth; // 0 = April
    qint64 amount;
    const char* who;
};

// What a month leaves to the next: deliveries and purchases to be paid, card
// charges to be drawn, notes that fall due, 源泉所得税 not yet paid.
struct Carry {
    qint64 receivable[kCustomerCount] = {};
    qint64 payable[kSupplierCount] = {};
    qint64 card = 96'800;
    qint64 withheld = 153'000;
    std::vector<Note> notesReceivable{
        {0, 240'000, "京都陶苑"}, {1, 260'000, "京都陶苑"}, {2, 300'000, "京都陶苑"}};
    std::vector<Note> notesPayable{{0, 140'000, "瀬戸窯材"}, {1, 160'000, "瀬戸窯材"}};
    Carry() {
        for (int k = 0; k < kCustomerCount; ++k)
            receivable[k] = kCustomers[k].openingReceivable;
        for (int k = 0; k < kSupplierCount; ++k)
            payable[k] = kSuppliers[k].openingPayable;
    }
};

// This month's deliveries, purchases and card charges, paid next month.
struct Owed {
    qint64 sales[kCustomerCount] = {};
    qint64 purchases[kSupplierCount] = {};
    qint64 card = 0;
};

qint64 dueIn(const std::vector<Note>& notes, int month) {
    qint64 sum = 0;
    for (const Note& n : notes)
        sum += n.dueMonth == month ? n.amount : 0;
    return sum;
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

void delivery(Books& b, Owed& owed, int c, qint64 amount) {
    b.simple(1 + b.g.pick(b.days), "売掛金", "売上高", amount,
             QStringLiteral("作品販売 %1").arg(u(kCustomers[c].name)), u(kCustomers[c].shortName));
    owed.sales[c] += amount;
}

// One ordinary business day's small slips: the shop's till, postage, the
// workshop's supplies, paid from 現金 or 小口現金 while they hold enough.
void businessDay(Books& b, Owed& owed, int day) {
    Generator& g = b.g;
    const int c = g.pick(kCustomerCount);
    auto fromCash = [&b, day](const char* debit, qint64 amount, const QString& description) {
        if (b.spendable("現金", 300'000) < amount)
            return false;
        b.simple(day, debit, "現金", amount, description);
        return true;
    };
    auto fromPetty = [&b, day](const char* debit, qint64 amount, const QString& description) {
        if (b.spendable("小口現金", 5'000) < amount)
            return false;
        b.simple(day, debit, "小口現金", amount, description);
        return true;
    };
    bool written = true;
    switch (g.pick(20)) {
    case 0:
    case 1:
    case 2:
    case 3:
        written = false; // the till, below
        break;
    case 4:
    case 5: // 掛売上: a small order between the regular deliveries
        delivery(b, owed, c, g.amount(20'000, 160'000));
        break;
    case 6:
    case 7:
        written = fromCash("荷造運賃", g.amount(800, 9'000, 10), QStringLiteral("作品発送 宅配便"));
        break;
    case 8:
    case 9:
        written = fromCash("消耗品費", g.amount(300, 25'000, 10), QStringLiteral("工房用品 購入"));
        break;
    case 10:
        written = fromCash("接待交際費", g.amount(3'000, 30'000),
                           QStringLiteral("得意先 会食 %1").arg(u(kCustomers[c].name)));
        break;
    case 11:
    case 12:
        written = fromPetty("旅費交通費", g.amount(300, 3'000, 10), QStringLiteral("搬入 交通費"));
        break;
    case 13:
        written = fromPetty("通信費", g.amount(80, 1'400, 10), QStringLiteral("切手・はがき"));
        break;
    case 14:
        written = fromPetty("雑費", g.amount(300, 3'000, 10), QStringLiteral("ごみ処理券"));
        break;
    case 15:
        written = fromPetty("新聞図書費", g.amount(500, 2'500, 10), QStringLiteral("新聞・図録"));
        break;
    case 16:
        written = fromCash("福利厚生費", g.amount(1'000, 8'000, 10), QStringLiteral("茶菓 工房"));
        break;
    case 17:
        written = fromPetty("租税公課", g.amount(200, 2'000, 200), QStringLiteral("収入印紙"));
        break;
    case 18:
        b.simple(day, "現金", "雑収入", g.amount(5'000, 20'000, 1'000), QStringLiteral("窯 貸出 使用料"));
        break;
    default:
        written = false;
        break;
    }
    if (!written) { // 現金売上と教室収入: one debit, two credits
        const qint64 sales = g.amount(3'000, 60'000), lesson = g.amount(5'000, 30'000, 500);
        b.slip(day, {{"現金", sales + lesson}}, {{"売上高", sales}, {"教室収入", lesson}},
               QStringLiteral("工房売店・陶芸教室 売上"));
    }
}

// The month's regular slips: rent, payroll, utilities, the loan, collections
// and payments of the month before's business, this month's deliveries and
// purchases, and what falls in this month of the year (taxes, insurance,
// 決算整理 in March). i is the month of the fiscal year, 0 for April.
void monthlySlips(Books& b, int i, Carry& carry, Owed& owed) {
    Generator& g = b.g;
    const int last = b.days;
    b.simple(1, "地代家賃", "普通預金", 180'000, QStringLiteral("工房 家賃"));

    // 当座預金 pays the kiln's gas and power, the loan and 瀬戸窯材's notes:
    // the month's need is moved from 普通預金 first, a surplus back.
    const qint64 gas = g.amount(40'000, 160'000, 10), power = g.amount(20'000, 60'000, 10);
    const qint64 loan = -b.balance("短期借入金");
    const qint64 principal = std::min<qint64>(100'000, loan), interest = (loan + 600) / 1200; // 年1%
    const qint64 checking = b.balance("当座預金");
    const qint64 need = gas + power + principal + interest + dueIn(carry.notesPayable, i);
    if (checking < need + 500'000)
        b.simple(1, "当座預金", "普通預金", (need + 500'000 - checking + 99'999) / 100'000 * 100'000,
                 QStringLiteral("資金移動"));
    else if (checking > need + 2'500'000)
        b.simple(1, "普通預金", "当座預金", (checking - need - 1'500'000) / 100'000 * 100'000,
                 QStringLiteral("資金移動"));

    b.simple(5, "通信費", "普通預金", g.amount(8'000, 14'000, 10), QStringLiteral("電話・インターネット"));
    b.slip(10, {{"水道光熱費", gas}, {"水道光熱費", power}}, {{"当座預金", gas + power}},
           QStringLiteral("窯 ガス代・電気代"));
    for (const Note& n : carry.notesReceivable)
        if (n.dueMonth == i)
            b.simple(10, "当座預金", "受取手形", n.amount, QStringLiteral("手形期日 入金 %1").arg(u(n.who)));

    // 源泉所得税 of January to June by 10 July, of July to December by 20 January.
    if (i == 3 || i == 9) {
        b.simple(i == 3 ? 10 : 20, "預り金", "普通預金", carry.withheld,
                 QStringLiteral("源泉所得税 納付 %1").arg(i == 3 ? u("1月-6月分") : u("7月-12月分")));
        carry.withheld = 0;
    }

    // Last month's deliveries are paid.
    for (int c = 0; c < kCustomerCount; ++c) {
        const Customer& k = kCustomers[c];
        const qint64 x = carry.receivable[c];
        if (x == 0)
            continue;
        const int day = k.payDay ? k.payDay : last;
        switch (k.pays) {
        case Pays::Transfer:
            b.simple(day, "普通預金", "売掛金", x, QStringLiteral("売掛金入金 %1").arg(u(k.name)),
                     u(k.shortName));
            break;
        case Pays::TransferLessFee: // the customer takes the bank's fee off
            b.slip(day, {{"普通預金", x - 660}, {"支払手数料", 660}}, {{"売掛金", x}},
                   QStringLiteral("売掛金入金 %1 振込手数料差引").arg(u(k.name)), u(k.shortName));
            break;
        case Pays::Note: // due three months on
            b.simple(day, "受取手形", "売掛金", x, QStringLiteral("手形受取 %1").arg(u(k.name)),
                     u(k.shortName));
            carry.notesReceivable.push_back({i + 3, x, k.name});
            break;
        }
    }

    // 給料: one debit, several credits
    b.slip(
        25, {{"給料手当", kStaffPay}},
        {{"預り金", kStaffTax}, {"預り金", kStaffSocial}, {"普通預金", kStaffPay - kStaffTax - kStaffSocial}},
        QStringLiteral("%1月分 給料").arg(b.m.month), QStringLiteral("3名"));
    b.slip(25, {{"役員報酬", kOfficerPay}},
           {{"預り金", kOfficerTax},
            {"預り金", kOfficerSocial},
            {"普通預金", kOfficerPay - kOfficerTax - kOfficerSocial}},
           QStringLiteral("%1月分 役員報酬").arg(b.m.month));
    carry.withheld += kStaffTax + kOfficerTax;
    if (i == 3 || i == 8) { // 賞与 in July and December; its 社会保険料 goes with next month's
        b.slip(10, {{"給料手当", kBonus}},
               {{"預り金", kBonusTax},
                {"預り金", kBonusSocial},
                {"普通預金", kBonus - kBonusTax - kBonusSocial}},
               i == 3 ? QStringLiteral("夏季賞与") : QStringLiteral("冬季賞与"), QStringLiteral("3名"));
        carry.withheld += kBonusTax;
    }
    b.simple(25, "支払手数料", "普通預金", 33'000, QStringLiteral("税理士 顧問料"));
    if (carry.card > 0)
        b.simple(27, "未払金", "普通預金", carry.card, QStringLiteral("カード代金 引落"));
    const int students = 22 + g.pick(9);
    b.simple(27, "普通預金", "教室収入", students * 9'000, QStringLiteral("陶芸教室 月謝 口座振替"),
             QStringLiteral("%1名").arg(students));

    // The month's end: 社会保険料 of the month before (withheld from this
    // month's pay), the loan, depreciation, prepaid insurance, suppliers.
    const qint64 bonusSocial = i == 4 || i == 9 ? kBonusSocial : 0;
    b.slip(last,
           {{"預り金", kStaffSocial + kOfficerSocial + bonusSocial},
            {"法定福利費", kCompanySocial + bonusSocial}},
           {{"普通預金", kStaffSocial + kOfficerSocial + kCompanySocial + 2 * bonusSocial}},
           QStringLiteral("社会保険料 %1月分").arg(b.m.month == 1 ? 12 : b.m.month - 1));
    if (principal > 0)
        b.slip(last, {{"短期借入金", principal}, {"支払利息", interest}},
               {{"当座預金", principal + interest}}, QStringLiteral("借入金返済・利息"));
    b.slip(last, {{"減価償却費", 70'500}},
           {{"建物", 26'700}, {"窯炉設備", 21'600}, {"車両運搬具", 15'000}, {"工具器具備品", 7'200}},
           QStringLiteral("月次 減価償却"));
    b.simple(last, "保険料", "前払費用", 10'000, QStringLiteral("前払保険料 振替"));
    for (int s = 0; s < kSupplierCount; ++s) {
        const qint64 x = carry.payable[s];
        if (x == 0)
            continue;
        const QString name = u(kSuppliers[s].name);
        if (kSuppliers[s].note) {
            b.simple(last, "買掛金", "支払手形", x, QStringLiteral("手形振出 %1").arg(name));
            carry.notesPayable.push_back({i + 2, x, kSuppliers[s].name});
        } else {
            b.slip(last, {{"買掛金", x}, {"支払手数料", 660}}, {{"普通預金", x + 660}},
                   QStringLiteral("買掛金支払 %1").arg(name));
        }
    }
    for (const Note& n : carry.notesPayable)
        if (n.dueMonth == i)
            b.simple(last, "支払手形", "当座預金", n.amount,
                     QStringLiteral("支払手形 決済 %1").arg(u(n.who)));

    // This month's deliveries and purchases.
    for (int c = 0; c < kCustomerCount; ++c) {
        const Customer& k = kCustomers[c];
        for (int n = 1 + g.pick(k.deliveries); n > 0; --n)
            delivery(
                b, owed, c,
                g.amount(static_cast<qint64>(k.low * kSeason[i]), static_cast<qint64>(k.high * kSeason[i])));
    }
    auto purchase = [&](int s, const QVector<std::pair<QString, qint64>>& debits, const char* what) {
        qint64 sum = 0;
        for (const auto& d : debits)
            sum += d.second;
        b.slip(1 + g.pick(last), debits, {{"買掛金", sum}},
               QStringLiteral("%1 %2").arg(u(what), u(kSuppliers[s].name)));
        owed.purchases[s] += sum;
    };
    for (int n = 1 + g.pick(2); n > 0; --n) // 仕入: two debits, one credit
        purchase(Shigaraki, {{"材料費", g.amount(60'000, 200'000)}, {"荷造運賃", g.amount(1'100, 4'400, 10)}},
                 "陶土 仕入");
    purchase(Shigaraki, {{"仕入高", g.amount(20'000, 60'000)}}, "教室販売用 粘土・道具 仕入");
    purchase(Mino, {{"材料費", g.amount(20'000, 90'000)}}, "釉薬 仕入");
    purchase(Seto, {{"消耗品費", g.amount(30'000, 120'000)}}, "窯道具 仕入");
    for (int n = 1 + g.pick(2); n > 0; --n)
        purchase(Tanba, {{"外注加工費", g.amount(30'000, 90'000)}}, "桐箱 製作");
    auto card = [&](const char* debit, qint64 amount, const char* what) {
        b.simple(1 + g.pick(last), debit, "未払金", amount, u(what));
        owed.card += amount;
    };
    card("広告宣伝費", g.amount(11'000, 44'000), "ウェブ広告 カード");
    card("通信費", 1'320, "サーバー利用料 カード");
    card("消耗品費", g.amount(5'000, 40'000, 10), "工房用品 通販 カード");
    if (g.pick(2))
        card("新聞図書費", g.amount(1'500, 4'000, 10), "陶芸誌・図録 カード");
    if (g.pick(2))
        card("旅費交通費", g.amount(26'000, 32'000, 10), "京都 納品 新幹線 カード");

    // What falls in this month of the year.
    switch (i) {
    case 1: // May: last year's taxes
        b.simple(20, "租税公課", "普通預金", 34'500, QStringLiteral("自動車税"));
        b.simple(last, "未払法人税等", "普通預金", -b.balance("未払法人税等"),
                 QStringLiteral("法人税等 確定納付"));
        b.simple(last, "租税公課", "普通預金", 446'000, QStringLiteral("消費税等 確定納付"));
        break;
    case 3: // July
        b.simple(10, "法定福利費", "普通預金", 72'000, QStringLiteral("労働保険料 年度更新"));
        break;
    case 4: // August: the kiln's lining, paid with 瀬戸窯材's next note
        b.simple(20, "修繕費", "買掛金", 165'000, QStringLiteral("窯 炉壁 補修 瀬戸窯材"));
        owed.purchases[Seto] += 165'000;
        break;
    case 6: // October
        b.simple(8, "広告宣伝費", "普通預金", 55'000, QStringLiteral("陶器市 出展料"));
        b.simple(20, "普通預金", "雑収入", 33'000, QStringLiteral("陶芸体験 出張講師 謝礼"));
        break;
    case 7: // November
        b.simple(last, "租税公課", "普通預金", 223'000, QStringLiteral("消費税等 中間納付"));
        b.simple(last, "雑損失", "現金", g.amount(1'000, 3'000, 10), QStringLiteral("現金過不足"));
        break;
    case 8: // December
        b.simple(26, "福利厚生費", "現金", 45'000, QStringLiteral("忘年会"));
        break;
    case 11: // March: next year's fire insurance, the stocktaking
        b.simple(25, "前払費用", "普通預金", 120'000, QStringLiteral("火災保険料 1年分"));
        b.simple(last, "仕入高", "商品", b.balance("商品"), QStringLiteral("期首商品棚卸高 振替"));
        b.simple(last, "商品", "仕入高", g.amount(1'750'000, 2'150'000, 10'000),
                 QStringLiteral("期末商品棚卸高"));
        b.simple(last, "材料費", "原材料", b.balance("原材料"), QStringLiteral("期首原材料棚卸高 振替"));
        b.simple(last, "原材料", "材料費", g.amount(560'000, 760'000, 10'000),
                 QStringLiteral("期末原材料棚卸高"));
        break;
    default:
        break;
    }
    if (i == 2 || i == 5 || i == 8 || i == 10) // 償却資産の固定資産税, four instalments
        b.simple(last, "租税公課", "普通預金", 12'300, QStringLiteral("固定資産税 償却資産"));
    if (i == 5 || i == 11) { // 普通預金's interest, less 源泉所得税 (15.315%), which counts against 法人税等
        const qint64 gross = g.amount(300, 900, 1), tax = gross * 15'315 / 100'000;
        b.slip(last, {{"普通預金", gross - tax}, {"法人税等", tax}}, {{"受取利息", gross}},
               QStringLiteral("普通預金 利息"));
    }
}

// The month's last slips, after the day-to-day ones: 小口現金 topped up to its
// float, the till's surplus banked, and in March the year's 法人税等.
void monthEnd(Books& b, int i) {
    const int last = b.days;
    const qint64 spent = kPettyCash - b.balance("小口現金");
    if (spent > 0)
        b.simple(last, "小口現金", "普通預金", spent, QStringLiteral("小口現金 補充"));
    const qint64 cash = b.balance("現金");
    if (cash > 800'000)
        b.simple(last, "普通預金", "現金", (cash - 500'000) / 10'000 * 10'000,
                 QStringLiteral("売上金 預け入れ"));
    if (i == 11) {
        // 税引前当期純利益 from the year's 損益 accounts; 法人税, 地方法人税,
        // 住民税 and 事業税 of a small company come to about 22.4 % of it, with
        // 均等割 of 70,000 even in a year of loss. What was withheld from the
        // interest is already in 法人税等.
        qint64 profit = 0;
        for (const Account& a : kChart)
            if (a.kind >= 4 && std::strcmp(a.name, "法人税等") != 0)
                profit -= b.balance(a.name);
        const qint64 tax = 70'000 + std::max<qint64>(0, profit) * 224 / 1000 / 100 * 100;
        b.simple(last, "法人税等", "未払法人税等", tax - b.balance("法人税等"),
                 QStringLiteral("法人税等 当期分"));
    }
}

} // namespace

int WriteDemoBooks(const QString& basicPath, const Options& options) {
    QVector<books::ChartEntry> chart;
    Sums cumulative; // 累計 debit, credit including the opening
    for (const Account& a : kChart) {
        const QString name = QString::fromUtf8(a.name);
        chart.push_back({name, QString::number(a.kind), QStringLiteral("0")});
        if (name != QLatin1String("***"))
            cumulative[name] = creditSide(a.kind) ? std::pair<qint64, qint64>{0, a.opening}
                                                  : std::pair<qint64, qint64>{a.opening, 0};
    }
    books::WriteChart(basicPath, chart);

    Generator g(options.seed);
    Carry carry;
    int written = 0;
    for (int i = 0; i < 12; ++i) {
        const Month m{options.fiscalYear + (i >= 9 ? 1 : 0), (3 + i) % 12 + 1};
        const int days = QDate(m.year, m.month, 1).daysInMonth();
        Books b(g, m, days, cumulative);
        Owed owed;
        monthlySlips(b, i, carry, owed);
        int target = 0;
        if (options.bigMonthLines > 0 && (i == 0 || options.everyMonthBig))
            target = options.bigMonthLines;
        else if (options.monthLines > 0)
            target = options.monthLines;
        else
            target = 70 + g.pick(40);
        while (b.lines.size() < target)
            businessDay(b, owed, 1 + g.pick(days));
        monthEnd(b, i);

        QVector<books::CarriedForward> carried;
        for (auto it = cumulative.begin(); it != cumulative.end(); ++it)
            carried.push_back({it.key(), QString::number(it->first), QString::number(it->second)});
        books::WriteCarriedForward(basicPath, m.yyyy(), m.mm(), carried);
        books::WriteSlips(basicPath, m.yyyy(), m.mm(), b.lines);
        written += b.lines.size();
        for (auto it = b.movement.begin(); it != b.movement.end(); ++it) {
            cumulative[it.key()].first += it->first;
            cumulative[it.key()].second += it->second;
        }
        std::copy(std::begin(owed.sales), std::end(owed.sales), std::begin(carry.receivable));
        std::copy(std::begin(owed.purchases), std::end(owed.purchases), std::begin(carry.payable));
        carry.card = owed.card;
    }
    return written;
}

} // namespace demo

#include "DemoBooks.h"

#include "BooksWriter.h"
#include "FunctionM.h"

#include <QDate>
#include <QMap>
#include <random>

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
    {"小口現金", 0, 50'000},
    {"普通預金", 0, 8'400'000},
    {"当座預金", 0, 2'100'000},
    {"売掛金", 0, 3'260'000},
    {"受取手形", 0, 800'000},
    {"商品", 0, 1'900'000},
    {"原材料", 0, 640'000},
    {"前払費用", 0, 120'000},
    {"仮払金", 0, 0},
    // 1 負債
    {"買掛金", 1, 1'480'000},
    {"支払手形", 1, 300'000},
    {"未払金", 1, 420'000},
    {"預り金", 1, 96'000},
    {"短期借入金", 1, 3'000'000},
    {"未払法人税等", 1, 350'000},
    {"仮受金", 1, 0},
    // 2 純資産: 繰越利益剰余金 closes the opening balance sheet (資産 27,850,000 =
    // 負債 5,646,000 + 純資産 22,204,000), so that every trial balance balances.
    {"資本金", 2, 10'000'000},
    {"繰越利益剰余金", 2, 12'204'000},
    {"***", 2, 0},
    // 3 固定資産
    {"建物", 3, 4'800'000},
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
    // 8 営業外費用
    {"支払利息", 8, 0},
    {"雑損失", 8, 0},
};

bool creditSide(int kind) {
    return kind == 1 || kind == 2 || kind == 4 || kind == 6;
}

class Generator {
  public:
    Generator(unsigned seed) : m_rng(seed) {}

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    template <typename T, size_t N> const T& pick(const T (&items)[N]) {
        return items[pick(static_cast<int>(N))];
    }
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

class Books {
  public:
    Books(Generator& g, Month m) : g(g), m(m) {}
    QVector<SlipLine> lines;
    QMap<QString, std::pair<qint64, qint64>> movement; // debit, credit of the month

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

    Generator& g;
    Month m;
};

const char* const kCustomers[] = {"丸栄百貨店",   "京都陶苑",   "ギャラリー葵",
                                  "器の店こより", "料亭しら梅", "道の駅あさぎり"};
const char* const kSuppliers[] = {"信楽土産業", "美濃釉薬店", "瀬戸窯材", "丹波木箱製作所"};
const char* const kCustomersShort[] = {"丸栄", "京都", "葵", "こより", "しら梅", "あさぎり"};

// One ordinary business day's worth of slips, of every shape.
void businessDay(Books& b, int day, int days) {
    Generator& g = b.g;
    const int c = g.pick(6);
    switch (g.pick(12)) {
    case 0:
    case 1: { // 掛売上
        b.simple(day, "売掛金", "売上高", g.amount(20'000, 480'000),
                 QStringLiteral("作品販売 %1").arg(kCustomers[c]), QString::fromUtf8(kCustomersShort[c]));
        break;
    }
    case 2: // 現金売上と教室収入: one debit, two credits
    {
        const qint64 sales = g.amount(3'000, 60'000), lesson = g.amount(5'000, 30'000, 500);
        b.slip(day, {{"現金", sales + lesson}}, {{"売上高", sales}, {"教室収入", lesson}},
               QStringLiteral("工房売店・陶芸教室 売上"));
    } break;
    case 3: { // 仕入: two debits, one credit
        const qint64 clay = g.amount(30'000, 200'000), glaze = g.amount(5'000, 40'000);
        b.slip(day, {{"原材料", clay}, {"消耗品費", glaze}}, {{"買掛金", clay + glaze}},
               QStringLiteral("陶土・釉薬 仕入 %1").arg(kSuppliers[g.pick(4)]));
        break;
    }
    case 4: // 売掛金回収
        b.simple(day, "普通預金", "売掛金", g.amount(50'000, 400'000),
                 QStringLiteral("売掛金入金 %1").arg(kCustomers[c]), QString::fromUtf8(kCustomersShort[c]));
        break;
    case 5: { // 振込手数料込みの支払: one debit pair, several on both sides
        const qint64 pay = g.amount(40'000, 300'000), fee = 660;
        b.slip(day, {{"買掛金", pay}, {"支払手数料", fee}}, {{"普通預金", pay + fee - 110}, {"現金", 110}},
               QStringLiteral("買掛金支払 %1").arg(kSuppliers[g.pick(4)]));
        break;
    }
    case 6:
        b.simple(day, "旅費交通費", "小口現金", g.amount(500, 12'000, 10), QStringLiteral("搬入 交通費"));
        break;
    case 7:
        b.simple(day, "荷造運賃", "現金", g.amount(800, 9'000, 10), QStringLiteral("作品発送 宅配便"));
        break;
    case 8:
        b.simple(day, "消耗品費", "現金", g.amount(300, 25'000, 10), QStringLiteral("工房用品 購入"));
        break;
    case 9:
        b.simple(day, "接待交際費", "現金", g.amount(3'000, 30'000),
                 QStringLiteral("得意先 会食 %1").arg(kCustomers[c]));
        break;
    case 10: // 受取手形
        b.simple(day, "受取手形", "売掛金", g.amount(100'000, 500'000, 10'000),
                 QStringLiteral("手形受取 %1").arg(kCustomers[c]));
        break;
    default:
        b.simple(day, "小口現金", "普通預金", 30'000, QStringLiteral("小口現金 補充"));
        break;
    }
    (void)days;
}

// The month's fixed slips: rent, payroll, utilities, loan.
void monthlySlips(Books& b, int days) {
    Generator& g = b.g;
    b.simple(1, "地代家賃", "普通預金", 180'000, QStringLiteral("工房 家賃"));
    b.simple(5, "通信費", "普通預金", g.amount(8'000, 14'000, 10), QStringLiteral("電話・インターネット"));
    const qint64 gas = g.amount(40'000, 160'000, 10), power = g.amount(20'000, 60'000, 10);
    b.slip(10, {{"水道光熱費", gas}, {"水道光熱費", power}}, {{"当座預金", gas + power}},
           QStringLiteral("窯 ガス代・電気代"));
    // 給料: one debit, several credits
    const qint64 pay = 820'000, tax = 38'400, social = 104'000;
    b.slip(25, {{"給料手当", pay}}, {{"預り金", tax}, {"預り金", social}, {"普通預金", pay - tax - social}},
           QStringLiteral("%1月分 給料").arg(b.m.month), QStringLiteral("3名"));
    b.simple(25, "役員報酬", "普通預金", 400'000, QStringLiteral("%1月分 役員報酬").arg(b.m.month));
    b.simple(days, "法定福利費", "普通預金", 104'000, QStringLiteral("社会保険料"));
    b.slip(days, {{"短期借入金", 100'000}, {"支払利息", 2'500}}, {{"当座預金", 102'500}},
           QStringLiteral("借入金返済・利息"));
    b.simple(days, "減価償却費", "窯炉設備", 21'600, QStringLiteral("月次 減価償却"));
    b.simple(days, "当座預金", "普通預金", 150'000, QStringLiteral("資金移動"));
    if (b.m.month == 7 || b.m.month == 12)
        b.simple(10, "預り金", "普通預金", 230'400, QStringLiteral("源泉所得税 納付"));
}

} // namespace

int WriteDemoBooks(const QString& basicPath, const Options& options) {
    QVector<books::ChartEntry> chart;
    QMap<QString, std::pair<qint64, qint64>> cumulative; // 累計 debit, credit including the opening
    for (const Account& a : kChart) {
        const QString name = QString::fromUtf8(a.name);
        chart.push_back({name, QString::number(a.kind), QStringLiteral("0")});
        if (name != QLatin1String("***"))
            cumulative[name] = creditSide(a.kind) ? std::pair<qint64, qint64>{0, a.opening}
                                                  : std::pair<qint64, qint64>{a.opening, 0};
    }
    books::WriteChart(basicPath, chart);

    Generator g(options.seed);
    int written = 0;
    for (int i = 0; i < 12; ++i) {
        const Month m{options.fiscalYear + (i >= 9 ? 1 : 0), (3 + i) % 12 + 1};
        const int days = QDate(m.year, m.month, 1).daysInMonth();
        Books b(g, m);
        monthlySlips(b, days);
        int target = 0;
        if (options.bigMonthLines > 0 && (i == 0 || options.everyMonthBig))
            target = options.bigMonthLines;
        else if (options.monthLines > 0)
            target = options.monthLines;
        else
            target = 70 + g.pick(40);
        while (b.lines.size() < target)
            businessDay(b, 1 + g.pick(days), days);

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
    }
    return written;
}

} // namespace demo

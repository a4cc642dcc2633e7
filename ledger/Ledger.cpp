#include "Ledger.h"

#include "FunctionM.h"
#include "MacJapanese.h"
#include "Month.h"
#include "SlipRules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

using FunctionM::SpaceSup;

namespace ledger {

namespace {

const QString kSundry = QStringLiteral("諸口");

// An amount cell shows whole yen: the fraction a text such as "12.5" carries is rounded off.
QString padAmount(const Amount& value) {
    return PadAmountText(FormatYen(value.rounded()));
}

// What an amount written into a cell in the "-,#" form reads back as: the
// rounded amount (whether it ran beyond 64 bits is kept).
Amount readBack(const Amount& value) {
    Amount whole = Amount::Whole(value.rounded());
    whole.fits = value.fits;
    return whole;
}

// The ledger's day of a date as shown: its last two characters read as a
// number. A date that gives no day 1-31 is placed after day 31, in file order.
constexpr int kLateDay = 32;
int dayOfDate(const QString& date) {
    const int day = DayOfDateText(date);
    return day > 0 ? day : kLateDay;
}

QString carriedLabelOf(const QString& monthText) {
    const std::optional<Month> month = Month::FromLabel(monthText);
    const bool april = month ? month->opensFiscalYear() : MonthMonth(monthText) == QLatin1String("04");
    return april ? QStringLiteral("前　期　繰　越") : QStringLiteral("前　月　繰　越");
}

// The carried-forward row as its cells read: the first record with the
// account's name gives the debit and the credit (read without dropping
// commas); the balance is what those two cells give on the account's side.
struct CarriedAmounts {
    Amount debit, credit, balance;
};
CarriedRow carriedRowOf(const std::vector<CarriedForwardRecord>& carried, const QString& accountName,
                        qint64 colorCode, CarriedAmounts* amounts = nullptr) {
    CarriedRow row;
    const AccountMatcher account(accountName);
    for (const CarriedForwardRecord& record : carried) {
        if (!account.matches(record.name))
            continue;
        const Amount d = readBack(PlainAmountValue(record.debit));
        const Amount c = readBack(PlainAmountValue(record.credit));
        // 貸方残 accounts carry credit minus debit; a debit-side balance shows "-".
        const Amount balance = readBack(IsCreditBalance(colorCode) ? c - d : d - c);
        row.present = true;
        row.debit = d.rounded();
        row.credit = c.rounded();
        row.balance = balance.rounded();
        row.fits = d.fits && c.fits && balance.fits;
        if (amounts)
            *amounts = {d, c, balance};
        break;
    }
    return row;
}

void fillCarried(const QString& label, const CarriedRow& carried, TextTable& Cell) {
    if (carried.present) {
        Cell(1, 6) = padAmount(Amount::Whole(carried.debit));
        Cell(1, 7) = padAmount(Amount::Whole(carried.credit));
        Cell(1, 8) = padAmount(Amount::Whole(carried.balance));
    }
    Cell(1, 4) = label;
    Cell.setUsedRows(std::max(Cell.usedRows(), 1));
}

// The account's lines from the slips, in file order. candidates: the slips to
// look at (all when null).
std::vector<LedgerLine> collectLines(const SlipFile& file, const std::vector<int>* candidates,
                                     const QString& accountName, TextCache& text, TextCache& amount) {
    std::vector<LedgerLine> out;
    const AccountMatcher account(accountName);
    const size_t slipCount = candidates ? candidates->size() : file.slips.size();
    out.reserve(std::min<size_t>(candidates ? slipCount * 2 : 64, 1 << 22));
    for (size_t i = 0; i < slipCount; ++i) {
        const SlipRecord& slip = file.slips[candidates ? static_cast<size_t>((*candidates)[i]) : i];
        // A slip ended by a line of another division is discarded.
        if (slip.end == SlipEnd::OtherDivision || slip.debitSides == 0 || slip.creditSides == 0)
            continue;
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        bool involved = false;
        for (const SlipLineRecord& l : lines)
            if (account.matches(l.debitAccount) || account.matches(l.creditAccount)) {
                involved = true;
                break;
            }
        if (!involved)
            continue;

        // The account on the other side: the one account that side carries,
        // on whichever line it stands, or 諸口 when that side has several.
        std::string_view singleDebit, singleCredit;
        for (const SlipLineRecord& l : lines) {
            if (!l.debitAccount.empty())
                singleDebit = l.debitAccount;
            if (!l.creditAccount.empty())
                singleCredit = l.creditAccount;
        }
        const QString& contraOfDebit = slip.creditSides == 1 ? text(singleCredit) : kSundry;
        const QString& contraOfCredit = slip.debitSides == 1 ? text(singleDebit) : kSundry;
        QString date = text(lines.front().date);
        if (date.size() > 5)
            date = date.right(5);
        const int day = dayOfDate(date);

        // The side that does not apply shows "0" and counts nothing.
        const QString& zero = amount("0");
        auto addLine = [&](const SlipLineRecord& l, bool debitSide) {
            LedgerLine& line = out.emplace_back();
            line.day = day;
            line.fileOrder = static_cast<int>(out.size());
            const BookText shown = debitSide ? l.debitAmount : l.creditAmount;
            line.date = date;
            line.contra = debitSide ? contraOfDebit : contraOfCredit;
            line.division = text(l.division);
            line.description = text(l.description);
            line.text2 = text(l.text2);
            line.debitText = debitSide ? amount(shown) : zero;
            line.creditText = debitSide ? zero : amount(shown);
            (debitSide ? line.debit : line.credit) = debitSide ? l.debitValue : l.creditValue;
            line.odd = !IsPlainAmount(shown);
            line.source = {slip.number, l.number};
        };
        for (const SlipLineRecord& l : lines) {
            if (account.matches(l.debitAccount))
                addLine(l, true);
            if (account.matches(l.creditAccount))
                addLine(l, false);
        }
    }
    return out;
}

// Puts the lines (in file order, each with its day 1..kLateDay) into ledger
// order, by day, keeping file order within a day.
template <class Line> std::vector<Line> inLedgerOrder(std::vector<Line>&& lines) {
    // Slips are mostly written day after day: then the file order is the ledger order.
    if (std::is_sorted(lines.begin(), lines.end(),
                       [](const Line& a, const Line& b) { return a.day < b.day; }))
        return std::move(lines);
    std::array<int, kLateDay + 2> start{};
    for (const Line& l : lines)
        ++start[static_cast<size_t>(l.day) + 1];
    for (int d = 1; d <= kLateDay + 1; ++d)
        start[static_cast<size_t>(d)] += start[static_cast<size_t>(d) - 1];
    std::vector<Line> ordered(lines.size());
    for (Line& l : lines)
        ordered[static_cast<size_t>(start[static_cast<size_t>(l.day)]++)] = std::move(l);
    return ordered;
}

// The running balances and the totals over lines in ledger order (each with
// debit and credit), the one balance rule of the ledger. The balance is
// carried with its sign; for 貸方残 accounts a balance on the debit side shows
// as negative. Each balance counts as its shown text reads back (whole yen);
// the sums keep a fraction until they are shown. shown(line, balance) gets
// each line's balance as shown.
struct Settled {
    qint64 debitTotal = 0, creditTotal = 0, cumulativeDebit = 0, cumulativeCredit = 0, balance = 0;
    bool fits = true;
};
template <class Lines, class Shown>
Settled settleLines(Lines& lines, qint64 colorCode, const CarriedAmounts& carried, bool carriedFits,
                    Shown shown) {
    const bool credit = IsCreditBalance(colorCode);
    Amount debitSum, creditSum, previous = carried.balance;
    bool fits = carriedFits;
    for (auto& l : lines) {
        debitSum += l.debit;
        creditSum += l.credit;
        const Amount balance = NextBalance(credit, previous, l.debit, l.credit);
        shown(l, balance.rounded());
        previous = readBack(balance);
        fits = fits && previous.fits;
    }
    const Amount cumulativeDebit = carried.debit + debitSum, cumulativeCredit = carried.credit + creditSum;
    return {debitSum.rounded(),        creditSum.rounded(),
            cumulativeDebit.rounded(), cumulativeCredit.rounded(),
            previous.rounded(),        fits && cumulativeDebit.fits && cumulativeCredit.fits};
}

void settle(AccountLedger& ledger, qint64 colorCode, const CarriedAmounts& carried, bool carriedFits) {
    const Settled s = settleLines(ledger.lines, colorCode, carried, carriedFits,
                                  [](LedgerLine& l, qint64 balance) { l.balance = balance; });
    ledger.balance = s.balance;
    ledger.debitTotal = s.debitTotal;
    ledger.creditTotal = s.creditTotal;
    ledger.cumulativeDebit = s.cumulativeDebit;
    ledger.cumulativeCredit = s.cumulativeCredit;
    ledger.fits = s.fits;
}

} // namespace

QString PadAmountText(const QString& text, int width) {
    return text.size() >= width ? text : SpaceSup(text, width);
}

bool IsCreditBalance(qint64 colorCode) {
    return colorCode == 2 || colorCode == 3 || colorCode == 5 || colorCode == 7;
}

Amount NextBalance(bool creditBalance, const Amount& previous, const Amount& debit, const Amount& credit) {
    return creditBalance ? previous + credit - debit : debit + previous - credit;
}

QString MonthYear(const QString& monthText) {
    return monthText.mid(0, 4);
}
QString MonthMonth(const QString& monthText) {
    return monthText.mid(5, 2);
}

// The names come from the Month; a text that is no month label (the window's
// label before a month is picked) names its files by the label's places.
QString YearFolder(const QString& basicPath, const QString& monthText) {
    const std::optional<Month> month = Month::FromLabel(monthText);
    return basicPath + QStringLiteral("振替伝票データ/") +
           (month ? month->folderName() : MonthYear(monthText)) + QLatin1Char('/');
}

QString SlipFilePath(const QString& basicPath, const QString& monthText) {
    if (const std::optional<Month> month = Month::FromLabel(monthText))
        return YearFolder(basicPath, monthText) + month->slipFileName();
    return YearFolder(basicPath, monthText) + QStringLiteral("振伝") + MonthYear(monthText) +
           QLatin1Char(':') + MonthMonth(monthText);
}

QString CarriedForwardFilePath(const QString& basicPath, const QString& monthText,
                               const QString& divisionName) {
    if (const std::optional<Month> month = Month::FromLabel(monthText))
        return YearFolder(basicPath, monthText) + month->carriedForwardFileName(divisionName);
    return YearFolder(basicPath, monthText) + divisionName + QStringLiteral("繰越") + MonthYear(monthText) +
           QLatin1Char(':') + MonthMonth(monthText);
}

int ReadKamoku(const QString& basicPath, int colCount, int rowCount, TextTable& ButtonName,
               IntTable& ButtonColor) {
    QByteArray bytes;
    if (colCount < 1 || rowCount < 1 ||
        ReadBooksFile(basicPath + QStringLiteral("設定/勘定科目"), bytes) != FileState::Read)
        return 0;
    // Column by column; the bottom-right button is never filled.
    const int places = colCount * rowCount - 1;
    const std::vector<ChartRecord> chart = ParseChart(bytes, std::max(places, 1));
    int c = 1, r = 1;
    for (const ChartRecord& record : chart) {
        ButtonName(c, r) = record.name;
        ButtonColor(c, r) = record.colorCode;
        if (++r > rowCount) {
            r = 1;
            ++c;
        }
    }
    return static_cast<int>(chart.size());
}

void ClearLedgerTables(TextTable& Cell, TextTable& records) {
    Cell.clear(1, Cell.rowBound(), 1, 8);
    Cell.setUsedRows(0);
    records.clear(1, records.rowBound(), 1, 8);
    records.setUsedRows(0);
}

void ReadTransfer(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell) {
    fillCarried(carriedLabelOf(month.monthText()),
                carriedRowOf(month.carriedForward(), accountName, colorCode), Cell);
}

namespace {
std::vector<LedgerLine> linesOfMonth(const ParsedMonth& month, const QString& accountName) {
    const AccountMatcher account(accountName);
    // Names that compare as bytes are looked up in the month's index.
    const std::vector<int>* candidates = account.byBytes() ? &month.slipsNaming(account.bytes()) : nullptr;
    const auto lock = month.lockTexts();
    return collectLines(month.slips(), candidates, accountName, month.texts().text, month.texts().amount);
}
} // namespace

int ReadAccount(const ParsedMonth& month, const QString& accountName, TextTable& records,
                std::vector<SlipRef>* sources) {
    AccountLedger ledger;
    ledger.lines = linesOfMonth(month, accountName);
    FillRecords(ledger, records, sources);
    return ledger.lineCount();
}

AccountLedger BuildAccountLedger(const ParsedMonth& month, const QString& accountName, qint64 colorCode) {
    AccountLedger ledger;
    ledger.carriedLabel = carriedLabelOf(month.monthText());
    CarriedAmounts carried;
    ledger.carried = carriedRowOf(month.carriedForward(), accountName, colorCode, &carried);
    ledger.lines = inLedgerOrder(linesOfMonth(month, accountName));
    settle(ledger, colorCode, carried, ledger.carried.fits);
    return ledger;
}

void FillCarriedRow(const AccountLedger& ledger, TextTable& Cell) {
    fillCarried(ledger.carriedLabel, ledger.carried, Cell);
}

namespace {
// A ledger line's texts as the rows table and the grid hold them, fields 1-7.
void putLineTexts(TextTable& table, int row, const LedgerLine& l) {
    table(row, 1) = l.date;
    table(row, 2) = l.contra;
    table(row, 3) = l.division;
    table(row, 4) = l.description;
    table(row, 5) = l.text2;
    table(row, 6) = l.debitText;
    table(row, 7) = l.creditText;
}
} // namespace

void FillRecords(const AccountLedger& ledger, TextTable& records, std::vector<SlipRef>* sources) {
    const int n = ledger.lineCount();
    records.reserveRows(std::min(n, 1 << 22), 1, 7);
    if (sources)
        sources->assign(static_cast<size_t>(n) + 1, SlipRef{});
    for (const LedgerLine& l : ledger.lines) {
        const int r = l.fileOrder;
        putLineTexts(records, r, l);
        if (sources)
            (*sources)[static_cast<size_t>(r)] = l.source;
    }
    records.setUsedRows(n);
}

void FillLedgerRows(const AccountLedger& ledger, TextTable& Cell, LedgerTotals& totals,
                    std::vector<SlipRef>* cellSources) {
    const int n = ledger.lineCount();
    Cell.reserveRows(n + 1, 1, 8);
    if (cellSources)
        cellSources->assign(static_cast<size_t>(n) + 2, SlipRef{});
    int row = 1;
    for (const LedgerLine& l : ledger.lines) {
        ++row;
        putLineTexts(Cell, row, l);
        Cell(row, 8) = padAmount(Amount::Whole(l.balance));
        if (cellSources)
            (*cellSources)[static_cast<size_t>(row)] = l.source;
    }
    totals.KariTotal = FormatYen(ledger.debitTotal);
    totals.KasiTotal = FormatYen(ledger.creditTotal);
    totals.AllKariTotal = FormatYen(ledger.cumulativeDebit);
    totals.AllKasiTotal = FormatYen(ledger.cumulativeCredit);
    Cell.setUsedRows(n + 1);
}

void BuildLedger(const ParsedMonth& month, const QString& accountName, qint64 colorCode, TextTable& Cell,
                 TextTable& records, LedgerTotals& totals, std::vector<SlipRef>* cellSources) {
    ClearLedgerTables(Cell, records);
    totals = LedgerTotals{};
    const AccountLedger ledger = BuildAccountLedger(month, accountName, colorCode);
    FillCarriedRow(ledger, Cell);
    FillRecords(ledger, records);
    FillLedgerRows(ledger, Cell, totals, cellSources);
}

LedgerFigures ComputeLedgerFigures(const ParsedMonth& month, const QString& accountName, qint64 colorCode) {
    LedgerFigures f;
    CarriedAmounts carried;
    const CarriedRow carriedRow = carriedRowOf(month.carriedForward(), accountName, colorCode, &carried);
    f.carriedDebit = carriedRow.debit;
    f.carriedCredit = carriedRow.credit;
    f.carriedBalance = carriedRow.balance;
    // The amounts alone, in ledger order: by day, then file order.
    struct Row {
        int day;
        Amount debit, credit;
    };
    std::vector<Row> rows;
    const AccountMatcher account(accountName);
    const SlipFile& file = month.slips();
    const std::vector<int>* candidates = account.byBytes() ? &month.slipsNaming(account.bytes()) : nullptr;
    const size_t slipCount = candidates ? candidates->size() : file.slips.size();
    for (size_t i = 0; i < slipCount; ++i) {
        const SlipRecord& slip = file.slips[candidates ? static_cast<size_t>((*candidates)[i]) : i];
        if (slip.end == SlipEnd::OtherDivision || slip.debitSides == 0 || slip.creditSides == 0)
            continue;
        const std::span<const SlipLineRecord> lines = file.linesOf(slip);
        // The ledger's day of a slip (see dayOfDate): 1-31, or 32 for any other date.
        const int day = slip.day > 0 ? slip.day : kLateDay;
        for (const SlipLineRecord& l : lines) {
            if (account.matches(l.debitAccount))
                rows.push_back({day, l.debitValue, {}});
            if (account.matches(l.creditAccount))
                rows.push_back({day, {}, l.creditValue});
        }
    }
    rows = inLedgerOrder(std::move(rows));
    const Settled s = settleLines(rows, colorCode, carried, carriedRow.fits, [](const Row&, qint64) {});
    f.balance = s.balance;
    f.lines = static_cast<int>(rows.size());
    f.debitTotal = s.debitTotal;
    f.creditTotal = s.creditTotal;
    f.cumulativeDebit = s.cumulativeDebit;
    f.cumulativeCredit = s.cumulativeCredit;
    f.fits = s.fits;
    return f;
}

} // namespace ledger
